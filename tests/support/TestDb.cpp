/*
 * Creates and drops PostgreSQL databases through short-lived admin connections and opens the
 * sessions that tests work on. DbTest holds one database and one session for the length of a test;
 * Scalar and Count use that session, while WaitsForALock opens another. The server's host comes
 * from the environment, and without it no connection string can be built.
 */
#include "TestDb.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <atomic>
#include <libpq-fe.h>
#include <unistd.h>

namespace tbxtest {

namespace {

QString serverHost()
{
    QString host = qEnvironmentVariable("TOBRIX_TEST_PGHOST");
    if (host.isEmpty())
        throw tbx::EDatabaseError(QStringLiteral(
            "TOBRIX_TEST_PGHOST is not set: run the tests through ctest, which starts the test server"));
    return host;
}

// An empty USER is accepted: ServerConnInfo then leaves the user out.
QString serverUser() { return geteuid() == 0 ? QStringLiteral("postgres") : qEnvironmentVariable("USER"); }

void adminExec(const QString& sql)
{
    PGconn* c = PQconnectdb(ServerConnInfo().toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // The text belongs to the connection, so it is copied before PQfinish frees it.
        QString err = QString::fromUtf8(PQerrorMessage(c));
        PQfinish(c);
        throw tbx::EDatabaseError(err);
    }
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    // The error is kept until result and connection are released, and thrown only then.
    QString err;
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        err = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(c);
    if (!err.isEmpty())
        throw tbx::EDatabaseError(err);
}

} // namespace

QString ServerConnInfo(const QString& dbname)
{
    QString user = serverUser();
    return QStringLiteral("host=%1 dbname=%2%3").arg(serverHost(), dbname,
                                                     user.isEmpty() ? QString() : QStringLiteral(" user=") + user);
}

TestDatabase::TestDatabase()
{
    static std::atomic<int> serial{0};
    // The process id separates parallel test programs and the counter separates databases within
    // one: process 4711 makes t_4711_0, then t_4711_1.
    name_ = QStringLiteral("t_%1_%2").arg(getpid()).arg(serial++);
    QString tpl = qEnvironmentVariable("TOBRIX_TEST_TEMPLATE", QStringLiteral("tobrix_template"));
    // Copying the template needs it free of other sessions; parallel tests may
    // briefly collide, so try again a few times.
    for (int attempt = 0;; ++attempt) {
        try {
            adminExec(QStringLiteral("create database %1 template %2").arg(name_, tpl));
            break;
        } catch (const tbx::EDatabaseError& e) {
            // Other errors are passed on at once. A busy template is tried 51 times with 0.1 s
            // between, about 5 s of waiting.
            if (attempt >= 50 || !e.Message().contains(QStringLiteral("being accessed by other users")))
                throw;
            usleep(100000);
        }
    }
}

TestDatabase::~TestDatabase()
{
    // Force ends sessions still open on the database, and no exception may leave the destructor.
    try {
        adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
    } catch (...) {
    }
}

std::unique_ptr<tbx::TDBBaseMan> TestDatabase::Connect() const
{
    return std::make_unique<tbx::TDBBaseMan>(ConnInfo());
}

bool WaitsForALock(const TestDatabase& database, int pid)
{
    auto watcher = database.Connect();
    // 2000 rounds with pauses of 10 ms make the 20 s, plus the time of the queries.
    for (int i = 0; i < 2000; ++i) {
        if (watcher->GetDS(QString(), QStringLiteral("select count(*) from pg_locks where pid = %1 and not granted").arg(pid))
                ->Fields(0).AsInteger() > 0)
            return true;
        usleep(10000);
    }
    return false;
}

void DbTest::SetUp()
{
    database_ = std::make_unique<TestDatabase>();
    db_ = database_->Connect();
}

void DbTest::TearDown()
{
    // The session closes before its database is dropped.
    db_.reset();
    database_.reset();
}

QString DbTest::Scalar(const QString& sql)
{
    auto ds = db_->GetDS(QString(), sql);
    if (ds->IsEmpty())
        return QString();
    return ds->Fields(0).AsString();
}

long long DbTest::Count(const QString& table, const QString& where)
{
    QString sql = QStringLiteral("select count(*) from ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    // count(*) gives a row even for an empty table, so no IsEmpty check is needed.
    return db_->GetDS(QString(), sql)->Fields(0).AsLargeInt();
}

} // namespace tbxtest
