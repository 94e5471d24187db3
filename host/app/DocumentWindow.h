#pragma once
// A stored document: the plug's sheet docked into a window of the host. The
// sheet goes back to its plug (BackDTS) before anything of the window is
// destroyed.

#include <QPointer>
#include <QWidget>

namespace tbx { class tPlugBase; }

namespace tbxhost {

class THostPlugins;

class TDocumentWindow : public QWidget {
    Q_OBJECT
public:
    // The plug has had SetDTSBeforeShow; the window docks its DisplayTS.
    TDocumentWindow(THostPlugins& plugins, tbx::tPlugBase* plug, int docId, const QString& title,
                    QWidget* parent = nullptr);
    ~TDocumentWindow() override;

    int DocId() const { return docId_; }
    tbx::tPlugBase* Plug() const { return plug_; }
    QWidget* Sheet() const { return sheet_; }
    // Gives the sheet back to the plug and the plug back to the host; once.
    void GiveBack();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    THostPlugins& plugins_;
    tbx::tPlugBase* plug_ = nullptr;
    QPointer<QWidget> sheet_;
    int docId_ = 0;
    bool givenBack_ = false;
};

} // namespace tbxhost
