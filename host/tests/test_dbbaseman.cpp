/*
 * Runs the database manager against a real PostgreSQL table: match conditions, typed fields and
 * nulls, errors, named datasets, transactions, parameters and sequences. The condition builders
 * store the value in a TParams and return text with a placeholder for it, so that text and the
 * same TParams must reach GetDS or ExecSql together. Each test starts from the four people that
 * SetUp inserts.
 */
#include "tests/support/TestDb.h"

using namespace tbx;
using tbxtest::DbTest;

namespace {
class DBBaseManTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("create table t_people (id integer primary key, name varchar(100), born timestamp, sum numeric(10,2))");
        // Rows 1 and 2 differ only in letter case, row 3 has the name at its end, and row 4 holds
        // a quote and a semicolon. Rows 2 and 4 leave born and sum null.
        Db().ExecSql("insert into t_people values (1,'Иванов','2026-01-05 10:00',12.5),(2,'ИВАНОВ',null,null),"
                     "(3,'Петър Иванов','2026-02-01',0.1),(4,'O''Brien; drop table t_people',null,null)");
    }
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
    // Begins and contains ignore case, equals does not: "Иванов" finds row 1 but not the capitals
    // of row 2.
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
    EXPECT_EQ(Count("t_people"), 4);
    TParams p;
    // For an integer the begins mode is a plain comparison, so 3 finds id 3.
    EXPECT_EQ(ids(Db().addprmval(p, "id", ftInteger, 3, mmBegins), p), QList<int>{3});
}

TEST_F(DBBaseManTest, EqualsServesAsAssignment)
{
    TParams p;
    QString a = Db().addprmval(p, "name", ftString, "Ново име", mmEquals);
    // Shares p with the name above, so this value takes the next placeholder and both fragments
    // fit into one statement. Equals yields a form that is valid after "set" as well as after
    // "where".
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
    // The dataset opens on its first row, so one step reaches id 2, whose born and sum are null.
    ds->Next();
    EXPECT_TRUE(ds->FieldByName("born").IsNull());
    // A null reads as zero or as empty text, so only IsNull tells it from a real 0.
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
    // A statement that succeeds clears the last error, so its text has to be read before the next
    // call.
    Db().ExecSql("select 1");
    EXPECT_TRUE(Db().FLastErr.isEmpty());
}

TEST_F(DBBaseManTest, ReplacedDatasetStaysValidForItsHolder)
{
    auto held = Db().GetDS("shared", "select id from t_people order by id");
    // Reusing the name replaces the manager's entry, while the first dataset lives on through the
    // pointer in held and can still be moved and read.
    auto replaced = Db().GetDS("shared", "select name from t_people where id=3");
    EXPECT_EQ(Db().FindDS("SHARED"), replaced);
    held->Last();
    EXPECT_EQ(held->FieldByName("id").AsInteger(), 4);
    // Drops the name only; replaced still owns its rows, as the last check reads from them.
    Db().freeDS("shared");
    EXPECT_EQ(Db().FindDS("shared"), nullptr);
    EXPECT_EQ(replaced->FieldByName("name").AsString(), "Петър Иванов");
}

TEST_F(DBBaseManTest, TransactionGuardRollsBackAndRefusesNesting)
{
    try {
        TTransactionGuard tx(Db());
        Db().ExecSql("delete from t_people where id=1");
        // The refused second start leaves the outer transaction open, so the delete is still
        // undone when the exception destroys the guard without a Commit.
        EXPECT_THROW(Db().starttransaction(), EDatabaseError);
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
    // Two parameters are found: the double colon in the trailing comment does not count as one.
    auto p = Db().GetQueryParams("insert into t_people (id, name) values (:id, :nm) -- ::cast stays");
    ASSERT_EQ(p->Count(), 2);
    EXPECT_EQ((*p)[0].Name, "id");
    p->ParamByName("id").SetAsInteger(10);
    // A colon inside a value is data and is not taken for a parameter.
    p->ParamByName("nm").SetAsString("Нов: човек");
    Db().ExecSql("insert into t_people (id, name) values (:id, :nm)", p.get());
    EXPECT_EQ(Scalar("select name from t_people where id=10"), "Нов: човек");
    TParams q;
    EXPECT_EQ(TDBBaseMan::addprmvalPNM(q, "mindtzav", ftDateTime, QVariant::fromValue(EncodeDate(2026, 1, 1).Value)), "$1");
    EXPECT_EQ(TDBBaseMan::addprmvalPNM(q, "maxdtzav", ftDateTime, QVariant::fromValue(EncodeDate(2026, 12, 31).Value)), "$2");
    // A name already present, in any case, gives back its first placeholder, so one value can be
    // used several times in a statement.
    EXPECT_EQ(TDBBaseMan::addprmvalPNM(q, "MINDTZAV", ftDateTime, QVariant::fromValue(EncodeDate(2026, 1, 1).Value)), "$1");
    QString cond = TDBBaseMan::SQLBetween("born", "$1", "$2");
    // Both bounds lie in 2026, so rows 1 and 3 count, and the two null dates fall outside the
    // range.
    EXPECT_EQ(Db().GetDS("q", "select count(*) from t_people where " + cond, &q)->Fields(0).AsInteger(), 2);
}

TEST_F(DBBaseManTest, SequencesAndSearchHitTable)
{
    Db().ExecSql("create sequence GEN_TEST_ID");
    EXPECT_EQ(Db().SequenceNextVal("GEN_TEST_ID"), 1);
    // PostgreSQL folds unquoted names to lower case, so both spellings reach one sequence and the
    // numbers go on from 1 to 2.
    EXPECT_EQ(Db().SequenceNextVal("gen_test_id"), 2);
    EXPECT_THROW(Db().SequenceNextVal("gen_test_id; drop table t_people"), EDatabaseError);
    EXPECT_FALSE(Db()._USHUsed);
    Db().ExecSql("insert into " + Db()._USHName + " (did) values (5)");
    // Each connection has its own search-hit table: the other one counts 0 while the row inserted
    // here remains.
    auto other = database_->Connect();   // another user's connection sees none of it
    EXPECT_EQ(other->GetDS("", "select count(*) from " + other->_USHName)->Fields(0).AsInteger(), 0);
    EXPECT_EQ(Count(Db()._USHName), 1);
}
