#pragma once
// The shell's main window: the document kinds of the loaded plug-ins, the
// registry of documents with its filter by kind, the registers, the search,
// the cash desk.

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tbx { class tHQExpBase; class TDBBaseMan; class tPlugBase; }

namespace tbxhost {

class THostPlugins;
class TCashDeskWindow;
class TDocumentWindow;
class TSearchWindow;

// Shrinks a window that would be larger than the free area of its screen.
void FitToScreen(QWidget* window);

class THostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    THostMainWindow(tbx::tHQExpBase& hqe, THostPlugins& plugins, QWidget* parent = nullptr);
    ~THostMainWindow() override;

    // The user's actions, each guarded by its caller.
    void NewDocument(const QString& regName);
    TDocumentWindow* OpenDocument(int docId, int plugId);
    QWidget* OpenRegister(const QString& regName);
    TSearchWindow* OpenSearch();
    TCashDeskWindow* OpenCashDesk();
    // The administrator's: the kinds of receivables, and whether the plug-ins
    // reach the receivables and the cash desk.
    void EditTakeKinds();
    void SetTakesConnected(bool on);
    void RefreshRegistry();
    // Every window of a plug is closed and every sheet given back.
    void CloseAll();

    QListWidget* lstKinds = nullptr;
    QPushButton* btnNewDoc = nullptr;
    QListWidget* lstRegisters = nullptr;
    QPushButton* btnOpenRegister = nullptr;
    QComboBox* cbKindFilter = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnOpenDoc = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnCashDesk = nullptr;
    QAction* aTakeKinds = nullptr;
    QAction* aTakesConnected = nullptr;
    QTableWidget* grdDocuments = nullptr;
    QLabel* lblCount = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void showPlugForm(tbx::tPlugBase* plug);
    void openSelectedDocument();

    tbx::tHQExpBase& hqe_;
    tbx::TDBBaseMan& db_;
    THostPlugins& plugins_;
    std::vector<QPointer<TDocumentWindow>> docWindows_;
    QPointer<TSearchWindow> search_;
    QPointer<TCashDeskWindow> cashDesk_;
    // Plug forms shown as windows of their own, and their plugs.
    std::map<QWidget*, tbx::tPlugBase*> shownForms_;
};

} // namespace tbxhost
