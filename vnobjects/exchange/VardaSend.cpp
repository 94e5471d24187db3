/*
 * Carries a document or a single object to the outside register program and keeps the send log in
 * the document's own row. The exchange object writes an XML file into the temporary folder, the
 * configured program is given that file's name, and its exit code becomes the result. A full
 * hand-over waits for the program, with a modal notice under a window system, and logs through the
 * callback in TVardaHandOver; the quick send of an object does neither. SaveVardaSend and
 * GetVardaSendHistory share one line format, so a change to either must be matched in the other.
 */
#include "vnobjects/exchange/VardaSend.h"

#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/DBPutGet.h"
#include "platform/os/Process.h"
#include "vnobjects/exchange/TOExpImp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <thread>

namespace vnobjects {

namespace {

const QString kNoProgramText = QStringLiteral(
    "Не е намерено приложение за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратениm (Код -1)");
const QString kNotRunText = QStringLiteral(
    "Грешка при извикване на приложение за за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратени (Код -2) ");
const QString kFailedText = QStringLiteral(
    "Грешка при извикване на приложение за за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратени (Код -3) ");

// "Успешен ...", or the kind of failure a code stands for; the current
// state's internal-error text has two trailing blanks of its own.
QString statusText(int code, bool current)
{
    // The sign alone picks the text: 0 is success, -1 to -3 are the hand-over's own failures, and
    // anything above 0 counts as an error of the register. A history line with an unreadable code
    // arrives as 9999 and so takes the last text.
    if (code == 0)
        return QStringLiteral("Успешен обмен на данни");
    if (code < 0)
        return current ? QStringLiteral("Неуспешен обмен на данни - вътрешна грешка  ")
                       : QStringLiteral("Неуспешен обмен на данни - вътрешна грешка : ");
    return current ? QStringLiteral("Неуспешен обмен на данни - ВЪНШНА грешка (Регистър)")
                   : QStringLiteral("Неуспешен обмен на данни - ВЪНШНА грешка (Регистър) : ");
}

QString stateLine(const QString& date, const QString& status)
{
    return tbx::Format(QStringLiteral("Дата : %s  |  Статус : %s "), {date, status});
}

// The exchange object of one hand-over and its file, which stays in the
// temporary folder; empty when nothing could be written.
struct TWrittenFile {
    QString Name;
    bool Written = false;
};

// HQE and DBMan are used without a check, so both must be set in the road. Exceptions of the
// export pass through to the caller.
TWrittenFile writeExchangeFile(const TVardaHandOver& road, int DocID, int ObjID, int DocType)
{
    TOImpExp exchange;
    exchange.Init(road.HQE->GetHQDoc(), road.DBMan);
    TWrittenFile f;
    f.Name = road.HQE->GetUniqueFileName(road.HQE->GetTempDir(), QStringLiteral(".xml"));
    f.Written = !exchange.ExportTO(DocID, ObjID, DocType, f.Name).isEmpty();
    if (!f.Written)
        QFile::remove(f.Name);   // the empty name holder, never a file for the register
    return f;
}

// A folder at the path does not count as a program. The permission to execute is not looked at
// here.
bool programExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// The notice shown while the register program works: modal, so the rest of
// the host takes no input, and it cannot be closed; it ends with the wait.
class TWaitNotice : public QDialog {
public:
    explicit TWaitNotice(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("VardaWaitNotice"));
        setWindowTitle(QStringLiteral("Изпращане към ПП Регистър"));
        setWindowModality(Qt::ApplicationModal);
        auto* lay = new QVBoxLayout(this);
        text_ = new QLabel(this);
        text_->setObjectName(QStringLiteral("lblWait"));
        text_->setMinimumWidth(360);
        lay->setContentsMargins(24, 18, 24, 18);
        lay->addWidget(text_);
    }
    void ShowSeconds(qint64 seconds, std::uint32_t limitMs)
    {
        text_->setText(QStringLiteral("Изчаква се ПП Регистър да приеме данните...\nИзминали секунди: %1 (най-много %2)")
                           .arg(seconds)
                           .arg(limitMs / 1000));
    }
    // Escape in a dialog ends in reject, so an empty body keeps the notice open. done() is left as
    // it was, and the timer in callWaiting closes the notice through it.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }

private:
    QLabel* text_ = nullptr;
};

// CallWithExitCode with its wait and limit; under a window system the host
// keeps repainting meanwhile and shows that it waits, taking no other input.
bool callWaiting(const QString& exe, const QString& param, std::uint32_t& exitCode, std::uint32_t timeoutMs)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication there is no notice to show, and with a limit of 0 there is no wait to
    // show it for; the call then runs directly in the caller's thread.
    if (!app || timeoutMs == 0)
        return TOImpExp::CallWithExitCode(exe, param, exitCode, timeoutMs);
    // Only this flag is read while the worker runs. The plain variables below belong to the worker
    // until join, which makes its writes visible here.
    std::atomic<bool> done{false};
    bool result = false;
    std::uint32_t code = 0;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            result = TOImpExp::CallWithExitCode(exe, param, code, timeoutMs);
        } catch (...) {
            // An exception leaving a thread's function would end the whole process, so it is kept
            // and carried over to the calling thread.
            failure = std::current_exception();   // raised here, after the wait
        }
        // Set after success and after an exception alike; otherwise the notice would never close.
        done = true;
    });
    {
        TWaitNotice notice(QApplication::activeWindow());
        QElapsedTimer clock;
        clock.start();
        notice.ShowSeconds(0, timeoutMs);
        QTimer tick;
        // The flag is polled ten times a second, so the notice closes about 100 ms after the
        // worker's end at the latest, and the seconds shown stay current.
        tick.setInterval(100);
        QObject::connect(&tick, &QTimer::timeout, &notice, [&] {
            if (done) {
                notice.done(QDialog::Accepted);
                return;
            }
            notice.ShowSeconds(clock.elapsed() / 1000, timeoutMs);
        });
        tick.start();
        // Runs a nested event loop until the timer sees the flag. The braces end the notice and
        // its timer before the join.
        notice.exec();
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    // Reached only when nothing was thrown; after an exception the caller's exitCode keeps its old
    // value.
    exitCode = code;
    return result;
}

} // namespace

TVardaSendLog VNODocsSendLog()
{
    // The order must follow the fields of TVardaSendLog: table, key, date, result, history.
    return {QStringLiteral("vnodocs"), QStringLiteral("vnod_id"), QStringLiteral("vnod_sendvardadate"),
            QStringLiteral("vnod_sendvardares"), QStringLiteral("vnod_sendvardahist")};
}

void SaveVardaSend(tbx::TDBBaseMan& db, const TVardaSendLog& log, int Code, int DocID, tbx::TDateTime Time)
{
    tbx::TParams prm;
    prm.Add(QStringLiteral("dt"), tbx::ftDateTime, Time.Value);
    prm.Add(QStringLiteral("line"), tbx::ftString,
            tbx::strdttms(Time) + QChar(';') + QString::number(Code) + QStringLiteral("\r\n"));
    // Table and column names cannot be bound as parameters, so each passes CheckedIdentifier
    // before it enters the text; time and history line are bound. The coalesce is needed because a
    // null history joined with the line would give null and lose the entry.
    db.ExecSql(tbx::FormatSql(QStringLiteral("update %s set %s=:dt, %s=%d, %s=coalesce(%s,'')||:line where %s=%d"),
                              {tbx::CheckedIdentifier(log.Table), tbx::CheckedIdentifier(log.DateColumn),
                               tbx::CheckedIdentifier(log.ResultColumn), Code,
                               tbx::CheckedIdentifier(log.HistoryColumn), tbx::CheckedIdentifier(log.HistoryColumn),
                               tbx::CheckedIdentifier(log.KeyColumn), DocID}),
               &prm);
}

bool GetVardaSendHistory(tbx::TDBBaseMan& db, const TVardaSendLog& log, int DocID, QString& Text)
{
    auto ds = db.GetDS(QStringLiteral("wqCPInfo"),
                       tbx::FormatSql(QStringLiteral("select %s as sdate, %s as sres, %s as shist from %s where %s=%d"),
                                      {tbx::CheckedIdentifier(log.DateColumn), tbx::CheckedIdentifier(log.ResultColumn),
                                       tbx::CheckedIdentifier(log.HistoryColumn), tbx::CheckedIdentifier(log.Table),
                                       tbx::CheckedIdentifier(log.KeyColumn), DocID}));
    // The date column is written with every logged hand-over, so a null there means none was
    // logged, just as a missing row does.
    if (ds->IsEmpty() || ds->FieldByName(QStringLiteral("sdate")).IsNull()) {
        tbx::ShowMessage(QStringLiteral("Не е намерана информация за изпращане на данни на КП към ПП Регистър"));
        return false;
    }
    QStringList lines = ds->FieldByName(QStringLiteral("shist")).AsString().split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the line break that ends the last line
    for (QString& line : lines) {
        const int sc = line.indexOf(QChar(';'));
        // A line without a semicolon is not in the log's format and is shown as it stands.
        if (sc < 0)
            continue;
        const QString date = line.left(sc);
        // For a line ending in ";-2" this takes "-2", which reads as the internal-error text
        // followed by -2. Text that is no number is still shown, after the text for external
        // errors.
        const QString codeText = line.mid(sc + 1, 5);
        bool ok = false;
        int code = codeText.toInt(&ok);
        if (!ok)
            code = 9999;
        line = stateLine(date, statusText(code, false) + (code == 0 ? QString() : codeText));
    }
    const int result = ds->FieldByName(QStringLiteral("sres")).AsInteger();
    const QString current = stateLine(tbx::strdttms(ds->FieldByName(QStringLiteral("sdate")).AsDateTime()),
                                      statusText(result, true) + QChar(' ') + QString::number(result));
    QStringList out{QStringLiteral("Актуално състояние"), current, QString(35, QChar('-')), QString()};
    out += lines;
    // Text is assigned only here, after all reading is done, so an earlier return or exception
    // leaves the caller's string alone.
    Text = out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return true;
}

QString ReadVardaProgramPath(tbx::TDBBaseMan& db)
{
    return tbx::tdbputget(&db, kVardaSettingsKey).dbgetvalues(1);
}

int HandOverToVarda(const TVardaHandOver& road, int DocID, int ObjID, int DocType)
{
    int code = vsFailed;
    try {
        const TWrittenFile file = writeExchangeFile(road, DocID, ObjID, DocType);
        // Caught by the handler further down in this same function, which turns it into code -3.
        if (!file.Written)
            throw tbx::EProgramError(QStringLiteral("Файлът за обмен не е записан: няма обект с № %1").arg(ObjID));
        // Checked after the export, so the exchange file is written and stays in the temporary
        // folder even when no program is found.
        if (!programExists(road.ProgramPath)) {
            tbx::ShowMessage(kNoProgramText);
            code = vsNoProgram;
            road.SaveVardaSend(code, DocID, tbx::Now());
            return code;
        }
        std::uint32_t exitCode = 0;
        // True means the program ran to its end, whatever its exit code; false covers both a
        // failed start and a forced end, logged together as -2.
        if (callWaiting(road.ProgramPath, file.Name, exitCode, road.TimeoutMs)) {
            code = int(exitCode);
            road.SaveVardaSend(code, DocID, tbx::Now());
            if (code == 0)
                tbx::ShowMessage(QStringLiteral("Данните са изпратени успешно към ПП Регистър"));
        } else {
            code = vsNotRun;
            road.SaveVardaSend(code, DocID, tbx::Now());
            tbx::ShowMessage(kNotRunText);
        }
        return code;
    } catch (const std::exception& e) {
        tbx::ODSSE(QStringLiteral("HandOverToVarda"), e);
    } catch (...) {
        tbx::ODS2S(QStringLiteral("HandOverToVarda"), QStringLiteral("неочаквана грешка"));
    }
    // Outside the handler above: a failure to log -3 goes to the form's own edge.
    code = vsFailed;
    // A log call that throws inside the try also arrives here, and -3 is then logged for the
    // hand-over.
    road.SaveVardaSend(code, DocID, tbx::Now());
    tbx::ShowMessage(kFailedText);
    return code;
}

// Has no handler of its own: what the export or the start throws goes to the caller. The callback
// SaveVardaSend and TimeoutMs of the road are not used.
void ExportObjectToVarda(const TVardaHandOver& road, int ObjID)
{
    if (ObjID <= 0) {
        tbx::ShowMessage(QStringLiteral("Не сте избрали обект"));
        return;
    }
    // Document number 0 stands for no document; only the object is exported.
    const TWrittenFile file = writeExchangeFile(road, 0, ObjID, edtObject);
    if (!file.Written) {
        tbx::ShowMessage(kFailedText);
        return;
    }
    if (!programExists(road.ProgramPath)) {
        tbx::ShowMessage(QStringLiteral(
            "Не е намерено приложение за комуникаия с ПП Регистър. Данните НЯМА да бъдат изпратени"));
        return;
    }
    // The program works in the exchange file's own folder. Only its start is checked, so the
    // success message says nothing of how it ended.
    const tbx::TProgramRun run =
        tbx::RunProgram(road.ProgramPath, {file.Name}, QFileInfo(file.Name).absolutePath(), 0);
    tbx::ShowMessage(run.Started ? QStringLiteral("Данните за обекта бяха изпратени към Регистър") : kNotRunText);
}

} // namespace vnobjects
