// The database manager's connection under faults: the limits it sets for its
// session, a lost session found again on the next operation, a transaction
// lost with it, a server restarted under it (a private server of the test's
// own), a server that stops answering, a stuck statement, a lock held too
// long, the busy sign and the log of what went wrong.
#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/HandlerEdge.h"
#include "platform/rtl/Log.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tbx;
using tbxtest::DbTest;

namespace {

// Ends a session of the test server from outside, as an administrator would.
void Terminate(int pid)
{
    TDBBaseMan admin(tbxtest::ServerConnInfo());
    admin.ExecSql(QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(pid));
}

QString Show(TDBBaseMan& db, const QString& setting)
{
    return db.GetDS(QString(), QStringLiteral("select current_setting('%1')").arg(setting))->Fields(0).AsString();
}

// The text of the failure an operation raises ("" when it does not raise).
template <class E = EDatabaseError, class F>
QString FailureOf(F&& operation)
{
    try {
        operation();
    } catch (const E& e) {
        return e.Message();
    }
    return QString();
}

// A second PostgreSQL server in a folder of the test's own, made and started
// the way the test run's server is, so that stopping it disturbs no other test.
class PrivateServer {
public:
    bool Create()
    {
        if (!dir_.isValid())
            return false;
        return script(QStringLiteral("pg_cluster_create \"$2\" && pg_cluster_start \"$2\" \"-c fsync=off\""));
    }
    bool Start() { return script(QStringLiteral("pg_cluster_start \"$2\" \"-c fsync=off\"")); }
    bool Stop() { return script(QStringLiteral("pg_cluster_stop \"$2\"")); }
    ~PrivateServer() { Stop(); }
    QString ConnInfo() const
    {
        const QString user = geteuid() == 0 ? QStringLiteral("postgres") : qEnvironmentVariable("USER");
        return QStringLiteral("host=%1/socket dbname=postgres user=%2").arg(dir_.path(), user);
    }

private:
    bool script(const QString& body)
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral(". \"$1/scripts/pglib.sh\"; ") + body,
                                        QStringLiteral("pgtest"), qEnvironmentVariable("TOBRIX_SOURCE_DIR"), dir_.path()});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            ADD_FAILURE() << p.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }
    QTemporaryDir dir_;
};

class DbConn : public DbTest {
protected:
    std::unique_ptr<TDBBaseMan> Connect(const TDBLimits& limits)
    {
        return std::make_unique<TDBBaseMan>(database_->ConnInfo(), limits);
    }
};

} // namespace

TEST_F(DbConn, TheSessionCarriesTheLimitsAndTheConnectionItsKeepalives)
{
    EXPECT_EQ(Show(Db(), "lock_timeout"), "10s");
    EXPECT_EQ(Show(Db(), "statement_timeout"), "30s");
    EXPECT_EQ(Show(Db(), "idle_in_transaction_session_timeout"), "2min");
    EXPECT_EQ(Show(Db(), "client_connection_check_interval"), "2s");
    EXPECT_EQ(Show(Db(), "application_name"), "tobrix");
    EXPECT_EQ(Show(Db(), "DateStyle"), "ISO, YMD");
    auto options = [](TDBBaseMan& db) {
        QHash<QString, QString> out;
        PQconninfoOption* opts = PQconninfo(db.Connection());
        for (PQconninfoOption* o = opts; o && o->keyword; ++o)
            if (o->val)
                out.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
        PQconninfoFree(opts);
        return out;
    };
    const auto opts = options(Db());
    EXPECT_EQ(opts.value("keepalives"), "1");
    EXPECT_EQ(opts.value("keepalives_idle"), "10");
    EXPECT_EQ(opts.value("keepalives_interval"), "3");
    EXPECT_EQ(opts.value("keepalives_count"), "3");
    EXPECT_EQ(opts.value("tcp_user_timeout"), "20000");
    EXPECT_EQ(opts.value("connect_timeout"), "10");
    // What the connection string says wins over the manager's own values.
    TDBBaseMan own(database_->ConnInfo() + " keepalives_idle=60 application_name=reports");
    EXPECT_EQ(options(own).value("keepalives_idle"), "60");
    EXPECT_EQ(Show(own, "application_name"), "reports");

    // The limits are settings of the workstation, in seconds.
    qputenv("TOBRIX_DB_LOCK_TIMEOUT", "3");
    qputenv("TOBRIX_DB_STATEMENT_TIMEOUT", "45");
    qputenv("TOBRIX_DB_REPORT_TIMEOUT", "не е число");
    const TDBLimits env = TDBLimits::FromEnvironment();
    qunsetenv("TOBRIX_DB_LOCK_TIMEOUT");
    qunsetenv("TOBRIX_DB_STATEMENT_TIMEOUT");
    qunsetenv("TOBRIX_DB_REPORT_TIMEOUT");
    EXPECT_EQ(env.LockTimeoutMs, 3000);
    EXPECT_EQ(env.StatementTimeoutMs, 45000);
    EXPECT_EQ(env.LongStatementTimeoutMs, TDBLimits().LongStatementTimeoutMs);
    TDBBaseMan set(database_->ConnInfo(), env);
    EXPECT_EQ(Show(set, "lock_timeout"), "3s");
    EXPECT_EQ(Show(set, "statement_timeout"), "45s");
}

TEST_F(DbConn, ALostSessionIsReportedAndTheNextOperationConnectsAgain)
{
    Db().ExecSql("insert into tmp_ush values (7)");
    Db()._USHUsed = true;
    const QString user = Db().SessionUser();
    const int pid = Db().BackendPid();
    Terminate(pid);

    bool transactionLost = true;
    const QString text = FailureOf<EConnectionLost>([&] {
        try {
            Db().ExecSql("select 1");
        } catch (const EConnectionLost& e) {
            transactionLost = e.TransactionLost();
            throw;
        }
    });
    EXPECT_TRUE(text.startsWith("Няма връзка с базата данни. Операцията не е изпълнена")) << text.toStdString();
    EXPECT_TRUE(text.contains("terminating connection due to administrator command")) << text.toStdString();
    EXPECT_FALSE(transactionLost);
    EXPECT_EQ(Db().FLastErr, text);

    // The next operation runs on a new session of the same user, set up the same way.
    EXPECT_EQ(Db().GetDS("", "select 6*7")->Fields(0).AsInteger(), 42);
    EXPECT_NE(Db().BackendPid(), pid);
    EXPECT_EQ(Db().CurrentRole(), user);
    EXPECT_EQ(Show(Db(), "lock_timeout"), "10s");
    EXPECT_EQ(Show(Db(), "client_connection_check_interval"), "2s");
    // the search-hit table is there again, empty, and counts as not filled
    EXPECT_EQ(Db().GetDS("", "select count(*) from tmp_ush")->Fields(0).AsInteger(), 0);
    EXPECT_FALSE(Db()._USHUsed);
}

TEST_F(DbConn, ATransactionLostWithItsSessionWritesNothingAndSaysSo)
{
    Db().ExecSql("create table t_saved (n integer)");
    {
        TTransactionGuard tr(Db());
        Db().ExecSql("insert into t_saved values (1)");
        Terminate(Db().BackendPid());
        const QString text = FailureOf<EConnectionLost>([&] { Db().ExecSql("insert into t_saved values (2)"); });
        EXPECT_TRUE(text.startsWith("Няма връзка с базата данни. Записът е прекъснат и нищо от него не е съхранено"))
            << text.toStdString();
        // Nothing more of the transaction runs on a new session, where it would stand alone.
        EXPECT_FALSE(FailureOf<EConnectionLost>([&] { Db().ExecSql("insert into t_saved values (3)"); }).isEmpty());
        EXPECT_TRUE(Db().InTransaction());
    }
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Count("t_saved"), 0);
    EXPECT_EQ(Db().ExecSql("insert into t_saved values (4)"), 1);
    EXPECT_EQ(Scalar("select string_agg(n::text, ',') from t_saved"), "4");
}

TEST_F(DbConn, ASessionLostAtTheCommitSaysItIsUnknownWhetherItWasStored)
{
    Db().ExecSql("create table t_saved (n integer)");
    // The session ends itself while it commits.
    Db().ExecSql("create function end_at_commit() returns trigger language plpgsql as $$ "
                 "begin perform pg_terminate_backend(pg_backend_pid()); return null; end $$");
    Db().ExecSql("create constraint trigger t_saved_end after insert on t_saved deferrable initially deferred "
                 "for each row execute function end_at_commit()");
    QString text;
    bool lost = false;
    {
        TTransactionGuard tr(Db());
        Db().ExecSql("insert into t_saved values (1)");
        try {
            tr.Commit();
        } catch (const EConnectionLost& e) {
            text = e.Message();
            lost = e.TransactionLost();
        }
    }
    EXPECT_TRUE(lost);
    EXPECT_TRUE(text.contains("не е известно дали е съхранен")) << text.toStdString();
    EXPECT_FALSE(Db().InTransaction());
    Db().ExecSql("drop trigger t_saved_end on t_saved");
    EXPECT_EQ(Count("t_saved"), 0);
}

TEST_F(DbConn, AServerRestartedUnderARunningManager)
{
    PrivateServer server;
    ASSERT_TRUE(server.Create());
    TDBBaseMan db(server.ConnInfo());
    db.ExecSql("create table t_saved (n integer)");
    const int pid = db.BackendPid();

    ASSERT_TRUE(server.Stop());
    // The first operation after the stop: a clear message, in Bulgarian first.
    const QString first = FailureOf<EConnectionLost>([&] { db.ExecSql("insert into t_saved values (1)"); });
    EXPECT_TRUE(first.startsWith("Няма връзка с базата данни. Операцията не е изпълнена")) << first.toStdString();
    // While the server is down, every operation tries to connect and says why it cannot.
    const QString down = FailureOf<EConnectionLost>([&] { db.ExecSql("insert into t_saved values (2)"); });
    EXPECT_TRUE(down.startsWith("Няма връзка с базата данни: ")) << down.toStdString();
    EXPECT_TRUE(down.contains("socket")) << down.toStdString();

    ASSERT_TRUE(server.Start());
    EXPECT_EQ(db.ExecSql("insert into t_saved values (3)"), 1);
    EXPECT_NE(db.BackendPid(), pid);
    EXPECT_EQ(Show(db, "lock_timeout"), "10s");

    // Restarted in the middle of a transaction: reported, nothing half written.
    {
        TTransactionGuard tr(db);
        db.ExecSql("insert into t_saved values (4)");
        ASSERT_TRUE(server.Stop());
        ASSERT_TRUE(server.Start());
        bool transactionLost = false;
        try {
            db.ExecSql("insert into t_saved values (5)");
            ADD_FAILURE() << "the insert went through";
        } catch (const EConnectionLost& e) {
            transactionLost = e.TransactionLost();
        }
        EXPECT_TRUE(transactionLost);
    }
    EXPECT_EQ(db.GetDS("", "select string_agg(n::text, ',' order by n) from t_saved")->Fields(0).AsString(), "3");
}

TEST_F(DbConn, AServerThatStopsAnsweringDoesNotHoldTheClerkBeyondTheLimit)
{
    TDBLimits limits;
    limits.StatementTimeoutMs = 400;
    limits.ServerGraceMs = 400;
    auto db = Connect(limits);
    const int pid = db->BackendPid();
    // The server process of the session stops, as a frozen server would.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    struct Resume {
        int pid;
        ~Resume() { kill(pid, SIGCONT); }
    } resume{pid};
    const QString text = FailureOf<EConnectionLost>([&] { db->ExecSql("select 1"); });
    kill(pid, SIGCONT);
    EXPECT_TRUE(text.startsWith("Няма връзка с базата данни")) << text.toStdString();
    EXPECT_TRUE(text.contains("сървърът не отговори за 1 с")) << text.toStdString();
    EXPECT_EQ(db->GetDS("", "select 6*7")->Fields(0).AsInteger(), 42);
    EXPECT_NE(db->BackendPid(), pid);
}

TEST_F(DbConn, TheStatementLimitEndsAStuckStatementAndReportsMayTakeLonger)
{
    TDBLimits limits;
    limits.StatementTimeoutMs = 300;
    limits.LongStatementTimeoutMs = 5000;
    auto db = Connect(limits);
    const QString text = FailureOf([&] { db->ExecSql("select pg_sleep(5)"); });
    EXPECT_TRUE(text.startsWith("Операцията в базата данни продължи повече от 1 с и беше прекратена.\r")) << text.toStdString();
    EXPECT_EQ(db->ExecSql("select 1"), 1);   // the session is the same and works
    {
        TLongStatement longer(*db);
        EXPECT_EQ(Show(*db, "statement_timeout"), "5s");
        EXPECT_EQ(db->ExecSql("select pg_sleep(0.6)"), 1);
    }
    EXPECT_EQ(Show(*db, "statement_timeout"), "300ms");
    // A longer limit asked for inside a transaction that fails goes with it.
    {
        TTransactionGuard tr(*db);
        TLongStatement longer(*db);
        EXPECT_FALSE(FailureOf([&] { db->ExecSql("select * from no_such_table"); }).isEmpty());
    }
    EXPECT_EQ(Show(*db, "statement_timeout"), "300ms");
}

TEST_F(DbConn, ALockHeldTooLongEndsTheWaitWithAMessage)
{
    Db().ExecSql("create table t_locked (n integer primary key)");
    Db().ExecSql("insert into t_locked values (1)");
    TDBLimits limits;
    limits.LockTimeoutMs = 300;
    auto other = Connect(limits);
    Db().starttransaction();
    Db().ExecSql("update t_locked set n = n where n = 1");
    const QString text = FailureOf([&] { other->ExecSql("update t_locked set n = 2 where n = 1"); });
    EXPECT_TRUE(text.startsWith("Данните са заети от друга работна станция повече от 1 с; операцията не е изпълнена.")) << text.toStdString();
    Db().rollback();
    EXPECT_EQ(other->ExecSql("update t_locked set n = 2 where n = 1"), 1);
}

TEST_F(DbConn, ALongStatementShowsTheBusyCursorUntilItEnds)
{
    std::vector<int> shapes;   // the override cursor at each call of the hook, -1 for none
    TDBBaseMan::SetBusyHook([&](bool busy) {
        ShowBusyCursor(busy);
        shapes.push_back(QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
    });
    struct Unhook {
        ~Unhook() { TDBBaseMan::SetBusyHook({}); }
    } unhook;
    TDBLimits limits;
    limits.BusyDelayMs = 100;
    limits.StatementTimeoutMs = 1500;
    auto db = Connect(limits);
    db->ExecSql("select pg_sleep(0.6)");
    EXPECT_EQ(shapes, (std::vector<int>{int(Qt::WaitCursor), -1}));
    // a statement the limit ends gives the cursor back too
    shapes.clear();
    EXPECT_FALSE(FailureOf([&] { db->ExecSql("select pg_sleep(5)"); }).isEmpty());
    EXPECT_EQ(shapes, (std::vector<int>{int(Qt::WaitCursor), -1}));
    // a short one shows nothing
    shapes.clear();
    limits.BusyDelayMs = 60000;
    auto quick = Connect(limits);
    quick->ExecSql("select 1");
    EXPECT_TRUE(shapes.empty());
}

TEST_F(DbConn, WhatTheClerkIsShownIsLoggedWithItsTechnicalTextTimeAndUser)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    struct Restore {
        QByteArray value;
        ~Restore() { qputenv("XDG_DATA_HOME", value); }
    } restore{oldHome};
    const QString path = LogFilePath();
    EXPECT_EQ(path, QDir(home.path()).filePath("tobrix/tobrix.log"));

    const int user = Scalar("insert into resolutors_nom (res_txt, res_login, res_class) values ('Мария Петрова', 'mpetrova', 2) "
                            "returning res_id").toInt();
    tHQExpBase hqe(Db(), user);
    TScriptedDialogs dlg;
    dlg.Answer(mrOk, "Грешка при опит :\r");
    EXPECT_FALSE(HandlerEdge("Грешка при опит :\r", [&] { Db().ExecSql("select * from no_such_table"); }));
    Terminate(Db().BackendPid());
    dlg.Answer(mrOk, "Грешка при опит :\rНяма връзка с базата данни");
    EXPECT_FALSE(HandlerEdge("Грешка при опит :\r", [&] { Db().ExecSql("select 1"); }));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    const QString who = QString("%1 #%2: ").arg(Db().SessionUser()).arg(user);
    auto has = [&](const QString& category, const QString& part) {
        for (const QString& l : lines)
            if (l.contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ")) && l.contains("[" + category + "] " + who)
                && l.contains(part))
                return true;
        return false;
    };
    EXPECT_TRUE(has("tbx.db", "технически: ERROR: relation \"no_such_table\" does not exist")) << lines.join("\n").toStdString();
    EXPECT_TRUE(has("tbx.db", "заявка: select * from no_such_table"));
    EXPECT_TRUE(has("tbx.ui", "Грешка при опит : | ERROR:  relation \"no_such_table\" does not exist"));
    EXPECT_TRUE(has("tbx.db", "Няма връзка с базата данни. Операцията не е изпълнена"));
    EXPECT_TRUE(has("tbx.db", "технически: FATAL: terminating connection due to administrator command"));
    EXPECT_TRUE(has("tbx.ui", "Грешка при опит : | Няма връзка с базата данни."));

    // The folder and the file are the user's alone.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A link planted in the place of the log is not written through.
    const QString victim = QDir(home.path()).filePath("victim.txt");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("непипнат");
    v.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(victim, path));
    dlg.Answer(mrOk, "през връзка");
    ShowMessage("през връзка");
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(v.readAll()), "непипнат");
}
