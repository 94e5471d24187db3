/*
 * Lists a document's stored originals together with files waiting to be stored. Attached files are
 * held only as paths in pending_, names read from docoriginals are in stored_, and refill rebuilds
 * the list from both. To store, the caller sets the database manager and the document id, then
 * calls FreeImages(true), which imports each file and links it in one transaction. The pending
 * paths are dropped only after that transaction commits.
 */
#include "host/originals/OriginalsView.h"

#include "host/comm/Storage.h"
#include "host/comps/Dialogs.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tbx {

TOriginalsView::TOriginalsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TOriginalsView"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lblCaption = new QLabel(QStringLiteral("Прикачени оригинали"), this);
    lay->addWidget(lblCaption);
    lbFiles = new QListWidget(this);
    lbFiles->setObjectName(QStringLiteral("lbFiles"));
    lay->addWidget(lbFiles, 1);
    auto* bar = new QHBoxLayout();
    btnAttach = new QPushButton(QStringLiteral("Прикачи"), this);
    btnAttach->setObjectName(QStringLiteral("btnAttach"));
    btnRemove = new QPushButton(QStringLiteral("Премахни"), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    bar->addWidget(btnAttach);
    bar->addWidget(btnRemove);
    bar->addStretch();
    lay->addLayout(bar);
    // The default chooser; a caller may replace it, as long as cancelling still gives an empty
    // string.
    OnChooseFile = [] {
        tOpenDialog dlg;
        dlg.Title = QStringLiteral("Прикачване на оригинал");
        dlg.Filter = QStringLiteral("Всички файлове|*.*");
        return dlg.Execute() ? dlg.FileName : QString();
    };
    connect(btnAttach, &QPushButton::clicked, this, [this] { btnAttachClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
}

TOriginalsView::~TOriginalsView() = default;

void TOriginalsView::SetReadOnly(bool ro)
{
    // The flag is kept besides disabling the buttons because AddFile can also be called directly.
    // LoadImages and FreeImages do not look at it.
    readOnly_ = ro;
    btnAttach->setEnabled(!ro);
    btnRemove->setEnabled(!ro);
}

void TOriginalsView::SetDocID(int docId, int docNum)
{
    docId_ = docId;
    docNum_ = docNum;
}

bool TOriginalsView::AddFile(const QString& path)
{
    if (readOnly_)
        return false;
    QFileInfo fi(path);
    if (!fi.isFile() || !fi.isReadable())
        return false;
    // The absolute path keeps the file reachable if the working directory changes before it is
    // stored. The same file attached twice is kept twice.
    pending_ << fi.absoluteFilePath();
    refill();
    return true;
}

void TOriginalsView::refill()
{
    lbFiles->clear();
    for (const QString& s : stored_)
        lbFiles->addItem(s);
    for (const QString& p : pending_) {
        auto* it = new QListWidgetItem(QFileInfo(p).fileName() + QStringLiteral(" (нов)"), lbFiles);
        // The path in UserRole marks an entry as pending; stored entries carry none, and
        // btnRemoveClick tells them apart by this.
        it->setData(Qt::UserRole, p);
    }
}

void TOriginalsView::LoadImages(int docId, int docNum)
{
    SetDocID(docId, docNum);
    // Switching to another document drops files attached but not yet stored. Without a database
    // manager the list just ends up empty.
    pending_.clear();
    stored_.clear();
    if (db_) {
        TDataSetPtr ds = db_->GetDS(QString(), QStringLiteral("select org_name from docoriginals where org_docid=%1 and "
                                                              "org_num=%2 order by org_id").arg(docId).arg(docNum));
        for (ds->First(); !ds->Eof(); ds->Next())
            stored_ << ds->Fields(0).AsString();
    }
    refill();
}

void TOriginalsView::FreeImages(bool store)
{
    // With nothing pending, a store needs neither a manager nor a document id and simply empties
    // the view.
    if (store && !pending_.isEmpty()) {
        if (!db_)
            throw EProgramError(QStringLiteral("Оригиналите нямат връзка с базата данни"));
        if (docId_ <= 0)
            throw EProgramError(QStringLiteral("Няма документ, към който да се запишат оригиналите"));
        // Both checks come before any file is imported, so a missing manager or id changes nothing
        // and the pending files remain.
        TStorage st(db_);
        // all attached files or none: a half-stored set would look complete
        TTransactionGuard guard(*db_, txJoin);
        for (const QString& p : pending_) {
            int fsid = 0;
            st.dbImportFileUid(docId_, docNum_, p, QString(), 0, 3, fsid);
            // A new parameter list for each file, so each insert binds just its own file name; the
            // ids go into the text as plain numbers.
            TParams prm;
            const QString ph = TDBBaseMan::addprmvalPNM(prm, QStringLiteral("org_name"), ftString,
                                                        TStorage::BaseName(QFileInfo(p).fileName()));
            db_->ExecSql(QStringLiteral("insert into docoriginals(org_docid,org_num,org_fsid,org_name) values(%1,%2,%3,%4)")
                             .arg(docId_).arg(docNum_).arg(fsid).arg(ph),
                         &prm);
        }
        guard.Commit();
        // The attached files stay attached until the store is committed: after
        // a rollback the next registration stores them again.
        const QStringList stored = pending_;
        // Works on a copy of the paths, so a different file attached before the transaction ends
        // stays pending.
        db_->OnTransactionEnd(this, [this, stored](bool committed) {
            if (!committed)
                return;
            for (const QString& p : stored)
                pending_.removeAll(p);
            stored_.clear();
            refill();
        });
        return;
    }
    pending_.clear();
    stored_.clear();
    refill();
}

void TOriginalsView::btnAttachClick()
{
    // The clerk must know when a file did not come with the document: a
    // silent miss would be found only when the original is looked for.
    const QString prefix = QStringLiteral("Грешка при прикачване на оригинал :\r");
    try {
        if (readOnly_ || !OnChooseFile)
            return;
        const QString path = OnChooseFile();
        // An empty path means the user cancelled, which needs no message; AddFile's false is what
        // gets reported.
        if (!path.isEmpty() && !AddFile(path))
            ShowMessage(prefix + QStringLiteral("файлът не може да бъде прочетен: ") + path);
    } catch (const std::exception& e) {
        ShowError(prefix + ExceptionText(e));
    }
}

void TOriginalsView::btnRemoveClick()
{
    if (readOnly_)
        return;
    QListWidgetItem* it = lbFiles->currentItem();
    if (!it)
        return;
    const QString p = it->data(Qt::UserRole).toString();
    if (!p.isEmpty()) {   // stored originals are not removed here
        // Removes by path, so a file attached twice loses both entries. The file on disk is
        // untouched.
        pending_.removeAll(p);
        refill();
    }
}

} // namespace tbx
