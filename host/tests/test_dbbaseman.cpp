/*
 * Checks the database manager against a live PostgreSQL session, using a small table that the
 * fixture builds anew for each test. Values travel through a TParams object: the manager adds a
 * parameter and returns SQL text holding its placeholder, and both must then go to the same query
 * call. Later tests read the server's own catalogue to see which statements are prepared, so they
 * depend on the exact SQL text and on how often it has already run.
 */
#include "tests/support/TestDb.h"

using namespace tbx;
using tbxtest::DbTest;

namespace {
// The four rows are chosen to separate the cases: 1 and 2 differ only in letter case, 3 holds the
// same name further in, and 4 carries a quote and a semicolon. Rows 2 and 4 have null in born and
// sum. Changing a row changes the expected ids and counts in most tests.
class DBBaseManTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("create table t_people (id integer primary key, name varchar(100), born timestamp, sum numeric(10,2))");
        Db().ExecSql("insert into t_people values (1,'Иванов','2026-01-05 10:00',12.5),(2,'ИВАНОВ',null,null),"
                     "(3,'Петър Иванов','2026-02-01',0.1),(4,'O''Brien; drop table t_people',null,null)");
    }
    // Here cond becomes part of the SQL text while its values stay in p, so p must be the object
    // that cond was built with. The fixed order by lets the result be compared as a list.
    QList<int> ids(const QString& cond, TParams& p)
    {
        auto ds = Db().GetDS("q", "select id from t_people where " + cond + " order by id", &p);
        QList<int> out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName("ID").AsInteger();
        return out;
    }
};
}

TEST_F(DBBaseManTest, MatchModesOverRealRows)
{
    struct Case { QString value; int mode; QList<int> want; };
    // Begins and contains ignore case, while equals does not: "Ив" as a beginning finds 1 and 2,
    // as a part it also finds 3, but "Иванов" with mmEquals finds 1 and not 2.
    const Case cases[] = {
        {"Ив", mmBegins, {1, 2}},
        {"ив", mmBegins, {1, 2}},
        {"Ив", mmContains, {1, 2, 3}},
        {"Иванов", mmEquals, {1}},
        {"%", mmContains, {}},             // a typed wildcard is data
        {"O'Brien; drop table t_people", mmBegins, {4}},
        {"'; drop table t_people; --", mmEquals, {}},
    };
    for (const Case& c : cases) {
        TParams p;
        QString cond = Db().addprmval(p, "name", ftString, c.value, c.mode);
        EXPECT_EQ(ids(cond, p), c.want) << c.value.toStdString() << " mode " << c.mode;
    }
    // The values containing a drop statement were only compared as text, so the table still has
    // its four rows.
    EXPECT_EQ(Count("t_people"), 4);
    TParams p;
    // Argument order does not matter here: ids takes p by reference and reads it only after
    // addprmval has filled it.
    EXPECT_EQ(ids(Db().addprmval(p, "id", ftInteger, 3, mmBegins), p), QList<int>{3});
}

TEST_F(DBBaseManTest, EqualsServesAsAssignment)
{
    TParams p;
    // The mmEquals fragment is pasted into a set list below, so it must remain a plain column =
    // placeholder. Wrapping the column in a function or parentheses would still suit a where
    // clause but break the update.
    QString a = Db().addprmval(p, "name", ftString, "Ново име", mmEquals);
    QString b = Db().addprmval(p, "born", ftDateTime, QVariant::fromValue(EncodeDate(2026, 3, 1).Value), mmEquals);
    EXPECT_EQ(Db().ExecSql(QString("update t_people set %1,%2 where id=2").arg(a, b), &p), 1);
    auto ds = Db().GetDS("q", "select name, born from t_people where id=2");
    EXPECT_EQ(ds->FieldByName("name").AsString(), "Ново име");
    EXPECT_EQ(ds->FieldByName("born").AsDateTime().Value, EncodeDate(2026, 3, 1).Value);
}

TEST_F(DBBaseManTest, FieldsTypesAndNulls)
{
    SetDecimalSeparator(QChar('.'));
    auto ds = Db().GetDS("q", "select id, name, born, sum from t_people order by id");
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_EQ(ds->FieldByName("born").DataType(), ftDateTime);
    EXPECT_EQ(ds->FieldByName("sum").DataType(), ftFloat);
    EXPECT_EQ(ds->FieldByName("born").AsDateTime().ToQDateTime(), QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    EXPECT_DOUBLE_EQ(ds->FieldByName("SUM").AsFloat(), 12.5);
    ds->Next();
    EXPECT_TRUE(ds->FieldByName("born").IsNull());
    // A null reads as 0.0 or an empty string, so only IsNull tells it from a real zero.
    EXPECT_EQ(ds->FieldByName("born").AsDateTime().Value, 0.0);
    EXPECT_EQ(ds->FieldByName("sum").AsString(), "");
    EXPECT_EQ(ds->FieldByName("sum").AsFloat(), 0.0);
    EXPECT_TRUE(ds->Locate("id", 3));
    EXPECT_EQ(ds->FieldByName("name").AsString(), "Петър Иванов");
}

TEST_F(DBBaseManTest, FailureAlwaysRaisesAndKeepsText)
{
    EXPECT_FALSE(Db().ReraiseExceptions);
    EXPECT_THROW(Db().ExecSql("update no_such_table set x=1"), EDatabaseError);
    EXPECT_TRUE(Db().FLastErr.contains("no_such_table"));
    EXPECT_THROW(Db().GetDS("q", "select nothing from t_people"), EDatabaseError);
    EXPECT_FALSE(Db().FLastErr.isEmpty());
    // A successful statement clears the text left by the previous failure.
    Db().ExecSql("select 1");
    EXPECT_TRUE(Db().FLastErr.isEmpty());
}

TEST_F(DBBaseManTest, ReplacedDatasetStaysValidForItsHolder)
{
    auto held = Db().GetDS("shared", "select id from t_people order by id");
    auto replaced = Db().GetDS("shared", "select name from t_people where id=3");
    EXPECT_EQ(Db().FindDS("SHARED"), replaced);
    // The older dataset keeps its own rows and cursor although its name now belongs to another
    // one.
    held->Last();
    EXPECT_EQ(held->FieldByName("id").AsInteger(), 4);
    Db().freeDS("shared");
    EXPECT_EQ(Db().FindDS("shared"), nullptr);
    EXPECT_EQ(replaced->FieldByName("name").AsString(), "Петър Иванов");
}

TEST_F(DBBaseManTest, TransactionGuardRollsBackAndRefusesNesting)
{
    try {
        TTransactionGuard tx(Db());
        Db().ExecSql("delete from t_people where id=1");
        EXPECT_THROW(Db().starttransaction(), EDatabaseError);
        // Unwinding destroys the guard before the catch body runs, so the delete is already rolled
        // back when row 1 is counted. The refused nested start must not have ended the outer
        // transaction.
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Count("t_people", "id=1"), 1);
    {
        TTransactionGuard tx(Db());
        Db().ExecSql("delete from t_people where id=1");
        tx.Commit();
    }
    EXPECT_EQ(Count("t_people", "id=1"), 0);
}

TEST_F(DBBaseManTest, NamedParametersAndPlaceholders)
{
    // Two parameters are expected because ::cast, inside a trailing comment, is not one.
    auto p = Db().GetQueryParams("insert into t_people (id, name) values (:id, :nm) -- ::cast stays");
    ASSERT_EQ(p->Count(), 2);
    EXPECT_EQ((*p)[0].Name, "id");
    p->ParamByName("id").SetAsInteger(10);
    p->ParamByName("nm").SetAsString("Нов: човек");
    Db().ExecSql("insert into t_people (id, name) values (:id, :nm)", p.get());
    EXPECT_EQ(Scalar("select name from t_people where id=10"), "Нов: човек");
    TParams q;
    EXPECT_EQ(TDBBaseMan::addprmvalPNM(q, "mindtzav", ftDateTime, QVariant::fromValue(EncodeDate(2026, 1, 1).Value)), "$1");
    EXPECT_EQ(TDBBaseMan::addprmvalPNM(q, "maxdtzav", ftDateTime, QVariant::fromValue(EncodeDate(2026, 12, 31).Value)), "$2");
    // Names match without regard to case, so the repeated name gets $1 back instead of a third
    // placeholder.
    EXPECT_EQ(TDBBaseMan::addprmvalPNM(q, "MINDTZAV", ftDateTime, QVariant::fromValue(EncodeDate(2026, 1, 1).Value)), "$1");
    QString cond = TDBBaseMan::SQLBetween("born", "$1", "$2");
    // Rows 1 and 3 fall within 2026; the null dates of 2 and 4 satisfy no range, which gives 2.
    EXPECT_EQ(Db().GetDS("q", "select count(*) from t_people where " + cond, &q)->Fields(0).AsInteger(), 2);
}

TEST_F(DBBaseManTest, SequencesAndSearchHitTable)
{
    Db().ExecSql("create sequence GEN_TEST_ID");
    EXPECT_EQ(Db().SequenceNextVal("GEN_TEST_ID"), 1);
    EXPECT_EQ(Db().SequenceNextVal("gen_test_id"), 2);
    EXPECT_THROW(Db().SequenceNextVal("gen_test_id; drop table t_people"), EDatabaseError);
    EXPECT_FALSE(Db()._USHUsed);
    Db().ExecSql("insert into " + Db()._USHName + " (did) values (5)");
    auto other = database_->Connect();   // another user's connection sees none of it
    EXPECT_EQ(other->GetDS("", "select count(*) from " + other->_USHName)->Fields(0).AsInteger(), 0);
    EXPECT_EQ(Count(Db()._USHName), 1);
}

namespace {
// The statements the session holds prepared whose text starts so.
long long preparedLike(TDBBaseMan& db, const QString& start)
{
    // The start text is used as a LIKE pattern, so an underscore in it matches any one character.
    // The view lists only the current session's statements, so db must be the connection under
    // test.
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, "start", ftString, start + "%");
    return db.GetDS("", "select count(*) from pg_prepared_statements where statement like " + ph, &p)
        ->Fields(0).AsLargeInt();
}

QString nameOf(TDBBaseMan& db, int id)
{
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, "id", ftInteger, id);
    // The star matters: altering the table changes this statement's result columns, which the
    // stale statement test relies on.
    return db.GetDS("", "select * from t_people where id = " + ph, &p)->FieldByName("name").AsString();
}
} // namespace

TEST_F(DBBaseManTest, AStatementRunAgainIsPreparedOnceAndGivesEachRunsRows)
{
    const QString sql = "select name from t_people where id = :id";
    auto nameBy = [&](int id) {
        TParams p;
        p.Add("id", ftInteger, id);
        auto ds = Db().GetDS("", sql, &p);
        return ds->IsEmpty() ? QString("-") : ds->Fields(0).AsString();
    };
    EXPECT_EQ(nameBy(1), "Иванов");
    EXPECT_EQ(preparedLike(Db(), "select name from t_people"), 0);   // once is not yet again
    EXPECT_EQ(nameBy(3), "Петър Иванов");
    EXPECT_EQ(preparedLike(Db(), "select name from t_people"), 1);
    for (int id : {2, 4, 9})
        EXPECT_EQ(nameBy(id), id == 2 ? "ИВАНОВ" : id == 4 ? "O'Brien; drop table t_people" : "-");
    EXPECT_EQ(preparedLike(Db(), "select name from t_people"), 1);

    // A null and a value of the same text, and writes inside a transaction
    // that rolls back: the prepared statement serves them all.
    const QString upd = "update t_people set sum = :s where id = :id";
    // The rounds write 7.25, null and 9.25. No round commits, so each starts again from 12.50.
    for (int round = 0; round < 3; ++round) {
        TTransactionGuard tr(Db());
        TParams p;
        p.Add("s", ftFloat, round == 1 ? QVariant() : QVariant(7.25 + round));
        p.Add("id", ftInteger, 1);
        EXPECT_EQ(Db().ExecSql(upd, &p), 1);
        EXPECT_EQ(Scalar("select coalesce(sum::text, 'null') from t_people where id = 1"),
                  round == 1 ? "null" : QString::number(7.25 + round, 'f', 2));
    }   // rolled back
    EXPECT_EQ(Scalar("select sum::text from t_people where id = 1"), "12.50");
    EXPECT_EQ(preparedLike(Db(), "update t_people"), 1);
}

TEST_F(DBBaseManTest, APreparedStatementThatFailsRaisesAndTheNextRunWorks)
{
    const QString ins = "insert into t_people (id, name) values (:id, :name)";
    auto insert = [&](int id) {
        TParams p;
        p.Add("id", ftInteger, id);
        p.Add("name", ftString, QString("Лице %1").arg(id));
        return Db().ExecSql(ins, &p);
    };
    EXPECT_EQ(insert(10), 1);
    EXPECT_EQ(insert(11), 1);   // prepared now
    EXPECT_THROW(insert(11), EDatabaseError);
    EXPECT_TRUE(Db().FLastErr.contains("t_people_pkey")) << Db().FLastErr.toStdString();
    {
        TTransactionGuard tr(Db());
        // PostgreSQL refuses further work in a transaction after an error, so the guard's rollback
        // is what lets the next insert run.
        EXPECT_THROW(insert(10), EDatabaseError);
    }
    EXPECT_EQ(insert(12), 1);
    // Ids 10, 11 and 12 remain; both duplicates left nothing behind.
    EXPECT_EQ(Count("t_people", "id >= 10"), 3);

    // A statement that cannot run fails the same the first time and later.
    for (int i = 0; i < 3; ++i) {
        TParams p;
        p.Add("id", ftInteger, i);
        EXPECT_THROW(Db().GetDS("", "select no_such_column from t_people where id = :id", &p), EDatabaseError);
        EXPECT_TRUE(Db().FLastErr.contains("no_such_column")) << Db().FLastErr.toStdString();
    }
}

TEST_F(DBBaseManTest, AChangedTableOrALostSessionNeverLeavesAStaleStatement)
{
    EXPECT_EQ(nameOf(Db(), 1), "Иванов");
    EXPECT_EQ(nameOf(Db(), 3), "Петър Иванов");   // prepared, with the table's columns as they were
    Db().ExecSql("alter table t_people add column nick varchar(20)");
    // Outside a transaction the changed statement runs at once.
    EXPECT_EQ(nameOf(Db(), 1), "Иванов");
    EXPECT_EQ(nameOf(Db(), 2), "ИВАНОВ");
    EXPECT_EQ(nameOf(Db(), 3), "Петър Иванов");   // prepared again, with the new column
    Db().ExecSql("alter table t_people drop column nick");
    {
        // Inside one the transaction is undone with it; the next run works.
        TTransactionGuard tr(Db());
        // The failed statement has aborted the transaction, so it cannot be repeated in place and
        // the error must reach the caller.
        EXPECT_THROW(nameOf(Db(), 1), EDatabaseError);
    }
    EXPECT_EQ(nameOf(Db(), 3), "Петър Иванов");

    // A new session prepares anew.
    const int pid = Db().BackendPid();
    auto admin = database_->Connect();
    admin->ExecSql(QString("select pg_terminate_backend(%1)").arg(pid));
    // The loss is reported once, to the call that meets it; the following call already runs on a
    // new session, where the old prepared statements do not exist.
    EXPECT_THROW(Db().ExecSql("select 1"), EConnectionLost);
    EXPECT_EQ(nameOf(Db(), 1), "Иванов");
    EXPECT_EQ(nameOf(Db(), 4), "O'Brien; drop table t_people");
    EXPECT_NE(Db().BackendPid(), pid);
}
