#pragma once
// The collapsible group box: a click on its caption (or SetMinimized) folds
// it to its caption line and back. A form may change the caption while it is
// folded (to show a one-line summary) through the Minimized signal. A box that
// asks for it (SetFocusWhenFolded) takes the keyboard focus itself while folded
// (its controls are hidden) and opens on Space or Enter, the focus going on to
// its first control; otherwise Tab passes a folded box by.

#include <QGroupBox>
#include <QPointer>
#include <vector>

namespace tbx {

class TBetterGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TBetterGroupBox(QWidget* parent = nullptr);
    explicit TBetterGroupBox(const QString& caption, QWidget* parent = nullptr);
    ~TBetterGroupBox() override;

    void SetMinimized(bool minimized);
    bool IsMinimized() const { return minimized_; }
    // The caption without the fold mark.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetFocusWhenFolded(bool on);
    bool FocusWhenFolded() const { return focusWhenFolded_; }

signals:
    // After folding (a handler may set a summary caption) and after unfolding.
    void Minimized();
    void Restored();
    void MinimizedChanged(bool minimized);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void childEvent(QChildEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showCaption();
    QString caption_;
    void applyFocusPolicy();
    bool minimized_ = false;
    bool focusWhenFolded_ = false;
    int restoreMaxHeight_ = QWIDGETSIZE_MAX;
    std::vector<QPointer<QWidget>> hidden_;
};

} // namespace tbx
