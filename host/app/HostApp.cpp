/*
 * Starts the program in one of two ways: RunShell opens the main window, and RunCheck creates each
 * plug once and reports on it without a user. Both use Connect for the database and the employee,
 * then load the plug-in libraries, call InitAll, read the kinds and finish with StopAll. The
 * session and the plugins object are locals declared in that order, so plugins is destroyed while
 * the connection still exists. Exceptions from event handlers end in THostApplication::notify.
 */
#include "host/app/HostApp.h"

#include "host/app/HostGuard.h"
#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"
#include "host/comps/Dialogs.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/context/HQExpBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WheelGuard.h"

#include <exception>
#include <memory>
#include <utility>

namespace tbxhost {

THostApplication::THostApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Every form of every plug-in, also one made of plain Qt fields.
    tbx::InstallWheelGuard();
}

bool THostApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowHostError(QStringLiteral("Грешка"), tbx::ExceptionText(e));
    } catch (...) {
        ShowHostError(QStringLiteral("Грешка"), QStringLiteral("Неочаквана грешка"));
    }
    // False tells Qt that the event was not handled; a value is needed because the handler never
    // returned one.
    return false;
}

QString HostConnInfo()
{
    return qEnvironmentVariable("TOBRIX_DB");
}

// Matches the login against the session's own role in the database, so no name is passed in. If
// several working employees share the login, the lowest res_id wins.
int FindWorkingUser(tbx::TDBBaseMan& db)
{
    // An employee who left keeps his login row but may not work any more.
    auto ds = db.GetDS(QString(), QStringLiteral("select res_id from resolutors_nom where res_login = session_user::text "
                                                 "and res_state = 'T' order by res_id limit 1"));
    return ds->IsEmpty() ? 0 : ds->Fields(0).AsInteger();
}

QString NoEmployeeMessage(const QString& role)
{
    return QStringLiteral("Ролята „%1“, с която сте свързани с базата данни, не е вход на служител.\n"
                          "Помолете администратора да въведе служител с този вход.")
        .arg(role);
}

namespace {

// Either hqe is set or error says why not. Members are destroyed in reverse order, so hqe, which
// was built on *db, goes before db.
struct TStart {
    std::unique_ptr<tbx::TDBBaseMan> db;
    std::unique_ptr<tbx::tHQExpBase> hqe;
    QString error;
};

TStart Connect()
{
    TStart s;
    try {
        s.db = std::make_unique<tbx::TDBBaseMan>(HostConnInfo());
        const int userId = FindWorkingUser(*s.db);
        if (userId <= 0) {
            s.error = NoEmployeeMessage(s.db->CurrentRole());
            // The role name has to be read before this reset, since the connection goes with it.
            s.db.reset();
            return s;
        }
        s.hqe = std::make_unique<tbx::tHQExpBase>(*s.db, userId);
    } catch (const std::exception& e) {
        s.error = tbx::ExceptionText(e);
        // hqe is dropped first because it was built on the connection.
        s.hqe.reset();
        s.db.reset();
    }
    return s;
}

} // namespace

namespace {

// Nobody sits at the check: a message a plug shows while it is made (a
// missing outside program, say) is answered with its first button and
// reported; any other dialog is cancelled and reported.
class TCheckDialogs : public tbx::TDialogService {
public:
    // Replaces the dialog service for as long as the object lives and restores the old one at the
    // end, so nested replacements must end in reverse order.
    TCheckDialogs() : previous_(tbx::SetDialogService(this)) {}
    ~TCheckDialogs() override { tbx::SetDialogService(previous_); }
    tbx::TDialogAnswer Run(const tbx::TDialogRequest& request) override
    {
        said_ << request.Text.simplified();
        tbx::TDialogAnswer a;
        if (request.Kind == tbx::TDialogKind::Message)
            for (unsigned b = 1; b && a.Result == tbx::mrCancel; b <<= 1)
                if (request.Buttons & b)
                    a.Result = tbx::ModalResultOf(tbx::TMsgDlgBtn(b));
        return a;
    }
    void Blink(QWidget*, const QString& text, int, int) override { said_ << text.simplified(); }
    // Hands over the collected texts and leaves the list empty, so the next plug does not inherit
    // them.
    QStringList Take() { return std::exchange(said_, {}); }

private:
    tbx::TDialogService* previous_;
    QStringList said_;
};

} // namespace

// A library that fails to load or a plug that fails is reported and the check goes on; a missing
// session, no libraries at all or unreadable kinds end it at once. Each of these gives exit code
// 1.
int RunCheck(QTextStream& out)
{
    TCheckDialogs dialogs;
    // The dialog service is already replaced at this point, so a message during the start cannot
    // wait for an answer either.
    TStart s = Connect();
    if (!s.hqe) {
        out << "tobrix-host failed: " << s.error << Qt::endl;
        return 1;
    }
    bool allOk = true;
    THostPlugins plugins;
    plugins.LoadFolder(PluginFolder());
    for (const QString& e : plugins.LoadErrors()) {
        out << e << Qt::endl;
        allOk = false;
    }
    if (plugins.Libraries().empty()) {
        out << "tobrix-host failed: " << QStringLiteral("няма плъгини в ") << PluginFolder() << Qt::endl;
        return 1;
    }
    plugins.InitAll(s.hqe.get());
    try {
        plugins.ReadKinds(*s.db);
    } catch (const std::exception& e) {
        out << "tobrix-host failed: " << tbx::ExceptionText(e) << Qt::endl;
        plugins.StopAll();
        return 1;
    }
    for (const auto& lib : plugins.Libraries()) {
        const auto kinds = plugins.KindsOf(lib->FileName());
        if (kinds.empty()) {
            out << lib->FileName() << " failed: " << QStringLiteral("няма регистрирани видове") << Qt::endl;
            allOk = false;
        }
        for (const auto& k : kinds) {
            QString reason;
            try {
                if (!lib->Create(k.RegName, QString()))
                    reason = QStringLiteral("CreatePlugin не върна плъгин");
            } catch (const std::exception& e) {
                reason = tbx::ExceptionText(e);
            } catch (...) {
                reason = QStringLiteral("неочаквана грешка");
            }
            // Messages are fetched after each attempt, also a failed one, so they appear under the
            // plug that caused them. They do not make the check fail.
            for (const QString& said : dialogs.Take())
                out << k.RegName << QStringLiteral(" съобщава: ") << said << Qt::endl;
            if (reason.isEmpty()) {
                out << k.RegName << " ok" << Qt::endl;
            } else {
                out << k.RegName << " failed: " << reason.simplified() << Qt::endl;
                allOk = false;
            }
        }
    }
    plugins.StopAll();
    return allOk ? 0 : 1;
}

int RunShell()
{
    // A statement that keeps the clerk waiting shows the wait cursor.
    tbx::TDBBaseMan::SetBusyHook(tbx::ShowBusyCursor);
    TStart s = Connect();
    if (!s.hqe) {
        tbx::MessageDlg(s.error, tbx::mtError, tbx::mbOK, 0);
        return 1;
    }
    THostPlugins plugins;
    plugins.LoadFolder(PluginFolder());
    plugins.InitAll(s.hqe.get());
    int rc = 1;
    // If this fails, the user sees the message and the main window opens all the same.
    Guarded(QStringLiteral("Грешка при четене на видовете документи"), [&] { plugins.ReadKinds(*s.db); });
    if (!plugins.LoadErrors().isEmpty())
        tbx::MessageDlg(QStringLiteral("Някои плъгини не бяха заредени:\n") + plugins.LoadErrors().join(QChar('\n')),
                        tbx::mtWarning, tbx::mbOK, 0);
    {
        // The inner block destroys the window before StopAll below; CloseAll runs first, while the
        // window still exists.
        THostMainWindow w(*s.hqe, plugins);
        w.show();
        rc = QApplication::exec();
        w.CloseAll();
    }
    // Every sheet is back in its form: now the libraries may free their plugs.
    plugins.StopAll();
    return rc;
}

} // namespace tbxhost
