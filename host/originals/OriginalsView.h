#pragma once
// The view of a document's scanned originals: the user attaches files while a
// document is being entered; after its registration the view is given the new
// document id and FreeImages(true) stores the attached files under it (in the
// file store, linked from docoriginals). A stored document's originals are
// listed by LoadImages.

#include "host/hqbase/DBBaseMan.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;
class QLabel;

namespace tbx {

class TOriginalsView : public QWidget {
    Q_OBJECT
public:
    explicit TOriginalsView(QWidget* parent = nullptr);
    ~TOriginalsView() override;

    void SetDBManager(TDBBaseMan* db) { db_ = db; }   // what the host context's InitOriginalView does
    TDBBaseMan* DBManager() const { return db_; }

    void SetReadOnly(bool ro);
    bool ReadOnly() const { return readOnly_; }
    void SetDocID(int docId, int docNum = 0);
    int DocID() const { return docId_; }
    int DocNum() const { return docNum_; }

    // Attaches a file (kept as a path until FreeImages(true)); false when it cannot be read.
    bool AddFile(const QString& path);
    QStringList AttachedFiles() const { return pending_; }
    // The originals stored under a document, shown in the list.
    void LoadImages(int docId, int docNum = 0);
    QStringList StoredNames() const { return stored_; }
    // false: forgets the attached files and empties the view. true: stores them under
    // the view's document id first (all or none), then empties the view; inside an open
    // transaction the view empties only when it commits. Failures raise.
    void FreeImages(bool store);

    // The file chooser of the "Прикачи" button; gives "" when cancelled.
    std::function<QString()> OnChooseFile;

    QListWidget* lbFiles = nullptr;
    QPushButton* btnAttach = nullptr;
    QPushButton* btnRemove = nullptr;

private:
    void btnAttachClick();
    void btnRemoveClick();
    void refill();

    TDBBaseMan* db_ = nullptr;
    bool readOnly_ = false;
    int docId_ = 0;
    int docNum_ = 0;
    QStringList pending_;
    QStringList stored_;
    QLabel* lblCaption = nullptr;
};

} // namespace tbx
