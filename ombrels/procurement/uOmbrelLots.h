#pragma once
// The lots of a procurement as a strip of two lot cards over the lots memory
// table, with a navigator under them. A card writes what is typed into its
// lot at once; leaving a card's field posts the lot (the form checks it). The
// winner of a lot is looked up by a double-click on its "Спечелил" field or
// 1500 ms after the last key typed in it, for the lot it was typed in.

#include <QWidget>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace tbx { class TMemTable; }

namespace ombrels {

class TLotsStrip : public QWidget {
public:
    explicit TLotsStrip(tbx::TMemTable& lots, QWidget* parent = nullptr);
    ~TLotsStrip() override;

    struct Card {
        QGroupBox* box = nullptr;
        QLineEdit* edNum = nullptr;
        QLineEdit* edWinner = nullptr;
        QPlainTextEdit* mmDesc = nullptr;
        QPlainTextEdit* mmResult = nullptr;
        int row = -1;   // the lot shown (0-based), -1 none
    };
    Card cards[2];
    QWidget* navLots = nullptr;
    // The navigator's buttons that change the lots: they follow the edit state.
    QWidget* navLotsEdit = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrior = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QToolButton* btnInsert = nullptr;
    QToolButton* btnDelete = nullptr;
    QTimer* tmrWinner = nullptr;

    // The first lot shown; the strip shows it and the next one.
    int Top() const { return top_; }
    void SetTop(int row);
    void Refresh();
    void SetWritable(bool on);
    bool Writable() const { return writable_; }
    // The lot whose winner the timer will look up (-1 none).
    int TimerRow() const { return timerRow_; }

    std::function<void(int row, const QString& text)> OnWinnerLookup;
    std::function<void(int row)> OnPost;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void write(int card, const QString& field, const QString& text);
    void fillCard(Card& c);
    int cardOf(QObject* o) const;
    tbx::TMemTable& t_;
    int top_ = 0;
    int timerRow_ = -1;
    bool writable_ = true;
    bool filling_ = false;
};

} // namespace ombrels
