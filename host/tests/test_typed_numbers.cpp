// Typed numbers: the documents that already hold one, the lock that makes the
// check and the registration one step for every clerk, eight clerks saving the
// same numbers at once, and a clerk's session that dies holding the lock.
#include "host/hqbase/HQDocbase.h"
#include "host/hqbase/TbxCommon.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QProcess>
#include <atomic>
#include <set>
#include <thread>

using namespace tbx;
using tbxtest::DbTest;

namespace {

// One clerk: a connection and a document object of his own.
struct Clerk {
    explicit Clerk(const QString& conninfo, const TDBLimits& limits = TDBLimits())
        : db(std::make_unique<TDBBaseMan>(conninfo, limits)), doc(*db)
    {
    }
    // The document object filled for a document of a kind; typed numbers
    // are registered as typed.
    tHQDocbase& Fill(const QString& number, int plugId = 21)
    {
        doc.ClearParams();
        doc.setPlugId(plugId);
        doc.SetFromDii(QStringLiteral("regind=7"));
        if (!number.isEmpty())
            doc.setIdTXT(number);
        return doc;
    }
    // The save of a form that takes typed numbers: the check and the
    // registration in one transaction, with a row of the form's own.
    // Gives the new id, or 0 when the number was already taken.
    int Save(const QString& number, int year)
    {
        TTransactionGuard tr(*db);
        if (!doc.TypedNumberHolders(number, year).empty())
            return 0;
        const int id = Fill(number).insertDoc(true);
        db->ExecSql(QStringLiteral("insert into t_rows(r_docid) values (%1)").arg(id));
        tr.Commit();
        return id;
    }
    std::unique_ptr<TDBBaseMan> db;
    tHQDocbase doc;
};

class TypedNumbers : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("insert into regind_nom(regind_id, ri_text, ri_prefix) values (7, 'Актове', 'ЗЕ-')");
        Db().ExecSql("create table t_rows (r_docid integer not null references documents(doc_id))");
        year = YearOf(Date());
    }
    int Doc(const QString& number, const QString& dtzav, int plugId = 3, int id = 0)
    {
        TParams p;
        p.Add("n", ftString, number);
        p.Add("s", ftString, ANum4Search(number));
        p.Add("d", ftString, dtzav);
        return Db().GetDS("", QString("insert into documents(%1doc_idtxt, doc_numsrc, doc_plugid, doc_txttype, doc_dtzav) "
                                      "values (%2$1, $2, %3, 'вид %3', $3::timestamp) returning doc_id")
                                  .arg(id ? "doc_id, " : "", id ? QString::number(id) + ", " : "")
                                  .arg(plugId),
                          &p)
            ->Fields(0).AsInteger();
    }
    bool WaitsForALock(int pid) { return tbxtest::WaitsForALock(*database_, pid); }
    int year = 0;
};

QString Ids(const TNumberHolders& held)
{
    QStringList out;
    for (const TNumberHolder& h : held)
        out << QString::number(h.DocId);
    return out.join(',');
}

} // namespace

TEST_F(TypedNumbers, TheHoldersOfANumberByItsSearchKey)
{
    const QString now = QString("%1-03-01 10:00").arg(year);
    const int a = Doc("ЗЕ-0099/2024", now, 3);
    const int b = Doc("зе 0099 2024", QString("%1-12-31 23:59:59.999").arg(year), 25);
    const int old = Doc("ЗЕ-0099/2024", QString("%1-06-01 10:00").arg(year - 1), 21);
    const int high = Doc("ЗЕ-0099/2024", now, 21, 999000001);
    Doc("ЗЕ-0098/2024", now, 21);
    Doc("ЗЕ-0099/20245", now, 21);
    // Every kind, lowest id first; with a year only that year's, to its last moment.
    tHQDocbase doc(Db());
    EXPECT_EQ(Ids(doc.TypedNumberHolders("ЗЕ-0099/2024", year)), QString("%1,%2,%3").arg(a).arg(b).arg(high));
    EXPECT_EQ(Ids(doc.TypedNumberHolders(" зе.0099.2024 ")), QString("%1,%2,%3,%4").arg(a).arg(b).arg(old).arg(high));
    EXPECT_EQ(Ids(doc.TypedNumberHolders("ЗЕ-0099/2024", year - 1)), QString::number(old));
    const TNumberHolders held = doc.TypedNumberHolders("ЗЕ-0099/2024", year);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[1].IdTXT, "зе 0099 2024");
    EXPECT_EQ(held[1].TxtType, "вид 25");
    EXPECT_EQ(strdttms(held[1].DtZav), QString("31.12.%1 23:59:59").arg(year));
    EXPECT_TRUE(doc.TypedNumberHolders("ЗЕ-0100/2024", year).empty());
    EXPECT_TRUE(doc.TypedNumberHolders("ZE-0099/2024", year).empty());   // Latin letters are other letters
    EXPECT_TRUE(doc.TypedNumberHolders("'; delete from documents; --", 0).empty());
    EXPECT_EQ(Count("documents"), 6);
}

TEST_F(TypedNumbers, TheCheckInATransactionWaitsForARegistrationOfTheSameNumber)
{
    // The second clerk's check runs while the first one's registration of the
    // number is not yet committed: it waits for it and then sees it, whether
    // the number was typed or given by the host's numbering.
    struct Case {
        const char* name;
        QString registered;   // "" = numbered by the host ("ЗЕ-1")
        QString checked;
    };
    const Case cases[] = {
        {"typed", "АУ-777", "ау 777"},
        {"numbered by the host", "", "ЗЕ-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().ExecSql("delete from documents");
        Db().ExecSql("delete from regind_counters");
        Clerk first(database_->ConnInfo());
        Clerk second(database_->ConnInfo());
        first.db->starttransaction();
        if (!c.registered.isEmpty())
            ASSERT_TRUE(first.doc.TypedNumberHolders(c.registered, year).empty());
        const int id = first.Fill(c.registered).insertDoc(true);
        ASSERT_EQ(first.doc.GetIdTXT(), c.registered.isEmpty() ? QString("ЗЕ-1") : c.registered);

        TNumberHolders seen;
        std::thread t([&] {
            TTransactionGuard tr(*second.db);
            seen = second.doc.TypedNumberHolders(c.checked, year);
        });
        const bool waited = WaitsForALock(second.db->BackendPid());
        first.db->commit();
        t.join();
        EXPECT_TRUE(waited);
        EXPECT_EQ(Ids(seen), QString::number(id));
    }
}

TEST_F(TypedNumbers, EightClerksSavingTheSameNumbersAtOnceStoreEachOnce)
{
    const int clerks = 8, numbers = 40;
    QStringList list;
    for (int i = 1; i <= numbers; ++i)
        list << QString("АУ-%1").arg(1000 + i);
    std::vector<std::unique_ptr<Clerk>> all;
    for (int c = 0; c < clerks; ++c)
        all.push_back(std::make_unique<Clerk>(database_->ConnInfo()));
    std::atomic<int> stored{0}, refused{0}, failed{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clerks; ++c)
        threads.emplace_back([&, c] {
            // each clerk starts elsewhere in the list and goes through all of it
            for (int k = 0; k < numbers; ++k) {
                try {
                    if (all[size_t(c)]->Save(list[(k + c * 5) % numbers], year) > 0)
                        ++stored;
                    else
                        ++refused;
                } catch (const std::exception&) {
                    ++failed;
                }
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(stored.load(), numbers);
    EXPECT_EQ(refused.load(), clerks * numbers - numbers);
    EXPECT_EQ(Count("documents"), numbers);
    EXPECT_EQ(Count("(select doc_numsrc from documents group by doc_numsrc having count(*) > 1) d"), 0);
    // nothing half saved: every document has its row and every row its document
    EXPECT_EQ(Count("t_rows"), numbers);
    EXPECT_EQ(Count("documents", "doc_id not in (select r_docid from t_rows)"), 0);
}

TEST_F(TypedNumbers, ARegistrationWhoseSessionIsKilledHoldingTheLockFreesIt)
{
    // The other registration goes through as soon as the killed session is
    // gone, well inside the lock limit; the host's numbering has no gap.
    struct Case {
        const char* name;
        QString number;   // "" = numbered by the host
        QString stored;
    };
    const Case cases[] = {
        {"typed", "АУ-555", "АУ-555"},
        {"numbered by the host", "", "ЗЕ-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().ExecSql("delete from t_rows");
        Db().ExecSql("delete from documents");
        Db().ExecSql("delete from regind_counters");
        Clerk killed(database_->ConnInfo());
        Clerk other(database_->ConnInfo());
        killed.db->starttransaction();
        if (!c.number.isEmpty())
            killed.doc.TypedNumberHolders(c.number, year);
        killed.Fill(c.number).insertDoc(true);

        int id = 0;
        QString error;
        std::thread t([&] {
            try {
                if (c.number.isEmpty()) {
                    id = other.Fill(QString()).insertDoc(true);
                } else {
                    id = other.Save(c.number, year);
                }
            } catch (const std::exception& e) {
                error = ExceptionText(e);
            }
        });
        const bool waited = WaitsForALock(other.db->BackendPid());
        TDBBaseMan admin(tbxtest::ServerConnInfo());
        admin.ExecSql(QString("select pg_terminate_backend(%1, 10000)").arg(killed.db->BackendPid()));
        t.join();
        EXPECT_TRUE(waited);
        EXPECT_EQ(error.toStdString(), "");
        ASSERT_GT(id, 0);
        EXPECT_EQ(Scalar("select string_agg(doc_idtxt, ',') from documents"), c.stored);
        EXPECT_EQ(Scalar(QString("select doc_id from documents")).toInt(), id);
    }
}

TEST_F(TypedNumbers, AClientKilledInTheMiddleOfAStatementLosesItsLockWithinTheCheckInterval)
{
    // The other clerk's program is killed while its session runs a long
    // statement holding the number's lock; the server sees the client gone and
    // ends the session, so this clerk's registration gets through before its
    // lock limit, long before the statement would have ended.
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + "/tobrix_dbprobe", {database_->ConnInfo(), "АУ-999"});
    ASSERT_TRUE(probe.waitForStarted(20000)) << probe.errorString().toStdString();
    QByteArray said;
    for (int i = 0; i < 200 && !said.contains('\n'); ++i) {
        probe.waitForReadyRead(100);
        said += probe.readAllStandardOutput();
    }
    ASSERT_TRUE(said.startsWith("locked ")) << said.toStdString() << probe.readAllStandardError().toStdString();
    const int probePid = said.mid(7).trimmed().toInt();

    TDBLimits limits;
    limits.LockTimeoutMs = 15000;
    Clerk me(database_->ConnInfo(), limits);
    int id = 0;
    QString error;
    std::thread t([&] {
        try {
            id = me.Save("ау 999", year);
        } catch (const std::exception& e) {
            error = ExceptionText(e);
        }
    });
    const bool waited = WaitsForALock(me.db->BackendPid());
    probe.kill();
    probe.waitForFinished(10000);
    t.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(error.toStdString(), "");
    EXPECT_GT(id, 0);
    EXPECT_EQ(Scalar("select string_agg(doc_idtxt, ',') from documents"), "ау 999");
    // the killed client's session is gone
    EXPECT_EQ(Count("pg_stat_activity", QString("pid = %1").arg(probePid)), 0);
}
