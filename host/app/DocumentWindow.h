#pragma once
// A stored document: the plug's sheet docked into a window of the host. The
// sheet goes back to its plug (BackDTS) before anything of the window is
// destroyed.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tbx { class tPlugBase; class tHQExpBase; }

namespace tbxhost {

class THostPlugins;

class TDocumentWindow : public QWidget {
    Q_OBJECT
public:
    // The plug has had SetDTSBeforeShow; the window docks its DisplayTS.
    TDocumentWindow(THostPlugins& plugins, tbx::tHQExpBase& hqe, tbx::tPlugBase* plug, int docId,
                    const QString& title, const QString& header, QWidget* parent = nullptr);
    ~TDocumentWindow() override;

    int DocId() const { return docId_; }
    tbx::tPlugBase* Plug() const { return plug_; }
    QWidget* Sheet() const { return sheet_; }
    // Gives the sheet back to the plug and the plug back to the host; once.
    void GiveBack();
    void btnCardClick();

    QLabel* lblHeader = nullptr;
    QPushButton* btnCard = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    THostPlugins& plugins_;
    tbx::tHQExpBase& hqe_;
    tbx::tPlugBase* plug_ = nullptr;
    QPointer<QWidget> sheet_;
    int docId_ = 0;
    bool givenBack_ = false;
};

} // namespace tbxhost
