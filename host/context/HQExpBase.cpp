/*
 * Gives one employee's view of the host: who the user is, the connection, temporary files, and the
 * writing of correspondents, tasks, log entries and closing dates. The constructor reads the
 * employee once and points the shared Storage at this connection; the destructor undoes that. The
 * inserts bind free text as parameters and put numbers straight into the SQL, and tasks and log
 * entries carry the user id given at construction. No method opens a transaction, so a caller who
 * needs several writes to stand or fall together must open one.
 */
#include "HQExpBase.h"

#include "host/comm/Storage.h"
#include "platform/rtl/Log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tbx {

// The employee must exist, or construction fails with EDatabaseError. The log user and Storage are
// set only after that check, so a failed construction leaves both as they were. The class is read
// once; a later change in resolutors_nom is not seen by this object.
tHQExpBase::tHQExpBase(TDBBaseMan& db, int userId)
    : db_(db), doc_(std::make_unique<tHQDocbase>(db)), userId_(userId)
{
    auto ds = db_.GetDS(QString(), FormatSql(QStringLiteral("select res_id, res_class from resolutors_nom where res_id=%d"), {userId}));
    if (ds->IsEmpty())
        throw EDatabaseError(QStringLiteral("Няма служител с номер %1").arg(userId));
    userClass_ = ds->FieldByName(QStringLiteral("res_class")).AsInteger();
    SetLogUser(QStringLiteral("%1 #%2").arg(db_.SessionUser()).arg(userId));
    // The host's file store works over the context's connection.
    Storage.SetDBManager(&db_);
}

tHQExpBase::~tHQExpBase()
{
    // Storage is shared, so it is cleared only if it still points at this connection; one set
    // since then to another connection is left alone.
    if (Storage.DBManager() == &db_)
        Storage.SetDBManager(nullptr);
}

// Matches the login name of the database session, which SET ROLE does not change. If several
// employees share the login the lowest id wins; 0 means none was found.
int tHQExpBase::FindUserByRole(TDBBaseMan& db)
{
    auto ds = db.GetDS(QString(), QStringLiteral("select res_id from resolutors_nom where res_login = session_user::text order by res_id limit 1"));
    return ds->IsEmpty() ? 0 : ds->Fields(0).AsInteger();
}

int tHQExpBase::GetUserId() { return userId_; }
int tHQExpBase::GetUserClass() { return userClass_; }
// The document object belongs to this context and dies with it, so callers must not delete it or
// keep the pointer longer.
tHQDocbase* tHQExpBase::GetHQDoc() { return doc_.get(); }
TDBBaseMan* tHQExpBase::GetDBManager() { return &db_; }

// The host's base colour: a light steel blue behind the penal-decree form.
QColor tHQExpBase::GetBaseColor() { return QColor(0xDC, 0xE6, 0xF0); }

// TEMP is read on each call and used only if the folder exists; otherwise Qt's temporary folder is
// taken. The result ends in '/', so a file name can be appended directly.
QString tHQExpBase::GetTempDir()
{
    QString dir = qEnvironmentVariable("TEMP");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    if (!dir.endsWith(QChar('/')))
        dir += QChar('/');
    return dir;
}

// Creates an empty file and returns its path; removing it is left to the caller. An extension may
// come with or without its dot: "pdf" and ".pdf" give the same name.
QString tHQExpBase::GetUniqueFileName(const QString& folder, const QString& ext)
{
    QString dir = folder.isEmpty() ? GetTempDir() : folder;
    if (!dir.endsWith(QChar('/')))
        dir += QChar('/');
    QString suffix = ext;
    if (!suffix.isEmpty() && !suffix.startsWith(QChar('.')))
        suffix.prepend(QChar('.'));
    // Shared by all contexts and threads of the process, so two calls within the same millisecond
    // still get different names.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = dir + QStringLiteral("tbx_%1_%2_%3%4")
                                       .arg(getpid())
                                       .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                                       .arg(serial++)
                                       .arg(suffix);
        // O_EXCL: the name is ours only when this call created the file.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::close(fd);
            // The file stays on disk after the close; that is what keeps the name taken until the
            // caller writes to it.
            return name;
        }
        // Only a name already taken is worth another try. A missing folder or a denied right would
        // fail for every name, so it ends the loop at once.
        if (errno != EEXIST)
            throw EProgramError(QStringLiteral("Не може да се създаде файл в %1").arg(dir));
    }
    throw EProgramError(QStringLiteral("Не може да се създаде файл в %1").arg(dir));
}

// Adds a new correspondent on each call without looking for an existing one with the same name or
// EGN. Only the name is trimmed; the other texts are passed on as given.
int tHQExpBase::InsCor(const QString& name, const QString& city, const QString& address, const QString& phone,
                       const QString& postCode, const QString& egn, const QString& idCard, const QString& comment,
                       const QString& mobilePhone, const QString& email)
{
    TParams p;
    QString cols, vals;
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_name"), ftString, Trim(name));
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_city"), ftString, city);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_addr"), ftString, address);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_phone"), ftString, phone);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_pcode"), ftString, postCode);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_egn"), ftString, egn);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_paspdata"), ftString, idCard);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_coment"), ftString, comment);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_mobphone"), ftString, mobilePhone);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("cor_email"), ftString, email);
    // Each addUpdParams call puts a comma before its piece, so mid(1) drops the leading one from
    // both lists.
    auto ds = db_.GetDS(QString(), QStringLiteral("insert into coresp(") + cols.mid(1) + QStringLiteral(") values(")
                            + vals.mid(1) + QStringLiteral(") returning cor_id"),
                        &p);
    return ds->Fields(0).AsInteger();
}

int tHQExpBase::InsResol(int docId, int parentResId, int employeeId, int termDays, const QString& text,
                         const QString& note, bool needAnswer, bool isInfo)
{
    // Without an employee no task is written, and 0 tells the caller so.
    if (employeeId <= 0)
        return 0;
    TParams p;
    const QString phText = TDBBaseMan::addprmvalPNM(p, QStringLiteral("text"), ftString, text);
    const QString phNote = TDBBaseMan::addprmvalPNM(p, QStringLiteral("note"), ftString, note);
    // The term counts from the database's clock and keeps the time of day: termDays 3 at 14:30
    // falls due three days later at 14:30, and 0 falls due at once.
    auto ds = db_.GetDS(QString(),
                        FormatSql(QStringLiteral("insert into hq_tasks(tsk_docid, tsk_parent, tsk_resid, tsk_fromres, tsk_term, "
                                                 "tsk_text, tsk_note, tsk_needans, tsk_info) values(%d, %d, %d, %d, "
                                                 "localtimestamp + interval '1 day' * %d, "),
                                  {docId, parentResId, employeeId, userId_, termDays})
                            + phText + QStringLiteral(",") + phNote
                            + (needAnswer ? QStringLiteral(",'T'") : QStringLiteral(",'F'"))
                            + (isInfo ? QStringLiteral(",'T'") : QStringLiteral(",'F'"))
                            + QStringLiteral(") returning tsk_id"),
                        &p);
    return ds->Fields(0).AsInteger();
}

void tHQExpBase::LogOperation(int docId, int controlId, const QString& text)
{
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("text"), ftString, text);
    db_.ExecSql(FormatSql(QStringLiteral("insert into hq_oplog(ol_docid, ol_ctrlid, ol_user, ol_text) values(%d, %d, %d, "),
                          {docId, controlId, userId_})
                    + ph + QStringLiteral(")"),
                &p);
}

// Closing a document again moves its closing time to now. The row count is 0 only when no document
// has this id, as a closed one is still matched.
void tHQExpBase::CloseDoc(int docId)
{
    const int n = db_.ExecSql(FormatSql(QStringLiteral("update documents set doc_dtclose = localtimestamp where doc_id=%d"), {docId}));
    if (n == 0)
        throw EDatabaseError(QStringLiteral("Документ %1 не е намерен").arg(docId));
}

} // namespace tbx
