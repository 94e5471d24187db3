// The dataset synchroniser on a scratch table: what it writes for equal,
// changed, new and removed rows, and how a failing row stands to the others.
#include "ombrels/udssynx.h"

#include "platform/data/MemTable.h"
#include "tests/support/TestDb.h"

#include <QStringList>

using namespace ombrels;
using namespace tbx;

namespace {

// The constant flg column gives the memory table a field to mark edited rows with; synx_t itself
// has no such column. The order by id fixes the record numbers: record 1 is id 1, record 2 is id
// 2.
const QString kRows = QStringLiteral("select id, name, note, qty, guid, 0 as flg from synx_t order by id");

class Synx : public tbxtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("create table synx_t (id serial primary key, name varchar(10), note text, qty integer, "
                     "guid varchar(40) default 'by-default')");
        Db().ExecSql("insert into synx_t (name, note, qty) values ('първи', 'бележка', 1), ('втори', null, 2)");
        load();
    }
    // The memory table as a form would hold it: the stored rows, then edited.
    void load()
    {
        mt = std::make_unique<TMemTable>();
        auto ds = Db().GetDS(QString(), kRows);
        mt->LoadFromDataSet(*ds);
    }
    void editRow(int recNo, const QString& field, const QVariant& value)
    {
        mt->SetRecNo(recNo);
        mt->Edit();
        if (value.isValid())
            mt->FieldByName(field).SetValue(value);
        else
            mt->FieldByName(field).Clear();
        mt->FieldByName("flg").SetAsInteger(1);
        mt->Post();
    }
    std::unique_ptr<TMemTable> mt;
};

} // namespace

TEST_F(Synx, EqualRowsWriteNothing)
{
    tdsSynx s(&Db(), "synx_t", "id");
    int calls = 0;
    // The hooks run only when a statement has been composed, so no calls means that no update or
    // insert was even built.
    s.BeforeUpdate = [&](TDataSet&, TDataSet&, QString&, TParams&) { ++calls; };
    s.BeforeInsert = [&](TDataSet&, TDataSet&, QString&, TParams&) { ++calls; };
    EXPECT_TRUE(s.SynxData(*mt, kRows));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Count("synx_t"), 2);
}

TEST_F(Synx, ChangedFieldOnlyIsUpdated)
{
    tdsSynx s(&Db(), "synx_t", "id");
    QString seen;
    s.BeforeUpdate = [&](TDataSet&, TDataSet&, QString& sql, TParams&) { seen = sql; };
    editRow(1, "qty", 7);
    EXPECT_TRUE(s.SynxEdited(*mt, kRows, "flg"));
    // The changed fields are bound first and the key last, hence qty as $1 and id as $2. The blank
    // at the end is part of the composed text.
    EXPECT_EQ(seen.toStdString(), "update synx_t set qty=$1 where id=$2 ");
    EXPECT_EQ(s.Params()[0].Value.toLongLong(), 7);
    EXPECT_EQ(Scalar("select qty from synx_t where name='първи'"), "7");
    EXPECT_EQ(Scalar("select note from synx_t where name='първи'"), "бележка");
    // Clearing a stored value writes NULL.
    load();
    editRow(1, "note", QVariant());
    EXPECT_TRUE(s.SynxEdited(*mt, kRows, "flg"));
    EXPECT_EQ(Count("synx_t", "name='първи' and note is null"), 1);
}

TEST_F(Synx, UnflaggedRowsAreLeftAlone)
{
    tdsSynx s(&Db(), "synx_t", "id");
    mt->SetRecNo(2);
    mt->Edit();
    mt->FieldByName("qty").SetAsInteger(99);
    mt->Post();   // no flag
    // Row 2 differs from the table but its flg is still 0, so SynxEdited passes over it. SynxData
    // does not look at the flag and writes the 99.
    EXPECT_TRUE(s.SynxEdited(*mt, kRows, "flg"));
    EXPECT_EQ(Scalar("select qty from synx_t where name='втори'"), "2");
    EXPECT_TRUE(s.SynxData(*mt, kRows));
    EXPECT_EQ(Scalar("select qty from synx_t where name='втори'"), "99");
}

TEST_F(Synx, NewRowLeavesItsNullsToTheDatabase)
{
    tdsSynx s(&Db(), "synx_t", "id");
    QString seen;
    s.BeforeInsert = [&](TDataSet&, TDataSet&, QString& sql, TParams&) { seen = sql; };
    // The new row has no id. A null key matches no stored row, so the run takes the insert branch.
    mt->Append();
    mt->FieldByName("name").SetAsString("трети");
    mt->FieldByName("qty").SetAsInteger(3);
    mt->FieldByName("flg").SetAsInteger(1);
    mt->Post();
    ASSERT_TRUE(s.SynxEdited(*mt, kRows, "flg"));
    // The null key and the null string stay out; the null memo goes in as null.
    EXPECT_EQ(seen.toStdString(), "insert into synx_t ( name,note,qty) values( $1,$2,$3)");
    // An explicit null for guid would override the column default; 'by-default' proves that the
    // field was left out. The serial gives the id.
    EXPECT_EQ(Count("synx_t", "name='трети' and id > 2 and note is null and guid='by-default'"), 1);
}

TEST_F(Synx, DeletesOnlyWhenAllowed)
{
    tdsSynx s(&Db(), "synx_t", "id");
    QStringList keys;
    s.BeforeDelete = [&](TDataSet&, TDataSet&, QStringList& k) { keys = k; };
    mt->SetRecNo(1);
    // Takes the row out of the memory table; the stored row stays until a run that may delete.
    mt->Delete();
    EXPECT_TRUE(s.SynxEdited(*mt, kRows, "flg"));
    EXPECT_EQ(Count("synx_t"), 2);
    s.SetAllowDelete(true);
    EXPECT_TRUE(s.SynxEdited(*mt, kRows, "flg"));
    EXPECT_EQ(Count("synx_t"), 1);
    EXPECT_EQ(Scalar("select name from synx_t"), "втори");
    EXPECT_EQ(keys, QStringList{"1"});
    // The key 1 reads as an integer, so it stands in the text unbound. The blank before it
    // replaces the list's leading comma.
    EXPECT_EQ(s.LastSql(), "delete from synx_t where id in ( 1)");
}

TEST_F(Synx, TextKeysOfDeletesAreBound)
{
    Db().ExecSql("create table synx_k (code varchar(40) primary key, name varchar(20))");
    // The first key holds a quote and a whole drop statement. Pasted into the text it could end
    // the literal and run, so synx_t keeping its two rows is part of the check.
    Db().ExecSql("insert into synx_k values ('a''); drop table synx_t; --', 'x'), ('Б', 'y')");
    const QString sql = QStringLiteral("select code, name from synx_k order by code");
    TMemTable t;
    t.LoadFromDataSet(*Db().GetDS(QString(), sql));
    t.First();
    t.Delete();   // the row with the quote in its key
    tdsSynx s(&Db(), "synx_k", "code");
    s.SetAllowDelete(true);
    EXPECT_TRUE(s.SynxData(t, sql));
    EXPECT_EQ(Count("synx_k"), 1);
    EXPECT_EQ(Count("synx_t"), 2);
    EXPECT_EQ(s.LastSql(), "delete from synx_k where code in ( $1)");
}

TEST_F(Synx, FailingRowFailsAloneAndIsReported)
{
    struct Case {
        const char* name;
        bool inTransaction;
    };
    for (const Case c : {Case{"alone", false}, Case{"inside the caller's transaction", true}}) {
        SCOPED_TRACE(c.name);
        load();
        tdsSynx s(&Db(), "synx_t", "id");
        QStringList told;
        s.OnError = [&](const Exception& e) { told << e.Message(); };
        editRow(1, "name", "много дълго име");   // longer than the column holds
        // The rounds use different values because the second one starts from 12: writing 12 again
        // would find equal rows and compose no update.
        editRow(2, "qty", c.inTransaction ? 22 : 12);
        std::unique_ptr<TTransactionGuard> tx;
        if (c.inTransaction)
            tx = std::make_unique<TTransactionGuard>(Db());
        EXPECT_FALSE(s.SynxEdited(*mt, kRows, "flg"));
        // The caller's commit keeps row 2; row 1 was undone at its own savepoint.
        if (tx)
            tx->Commit();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith("Грешка при синхронизация на данни :\r\n")) << told[0].toStdString();
        EXPECT_GT(told[0].size(), QString("Грешка при синхронизация на данни :\r\n").size());
        EXPECT_EQ(s.Errors(), told);
        EXPECT_EQ(Scalar("select qty from synx_t where id=2"), c.inTransaction ? "22" : "12");
        EXPECT_EQ(Scalar("select name from synx_t where id=1"), "първи");
    }
}

TEST_F(Synx, WithoutErrorEventTheRunKeepsItsErrors)
{
    tdsSynx s(&Db(), "synx_t", "id");
    editRow(1, "name", "много дълго име");
    EXPECT_FALSE(s.SynxEdited(*mt, kRows, "flg"));
    ASSERT_EQ(s.Errors().size(), 1);
    // The next run starts with none.
    load();
    // The reloaded rows carry flg 0, so this run writes nothing and succeeds.
    EXPECT_TRUE(s.SynxEdited(*mt, kRows, "flg"));
    EXPECT_TRUE(s.Errors().isEmpty());
}

TEST_F(Synx, MissingFlagFieldWritesNothing)
{
    tdsSynx s(&Db(), "synx_t", "id");
    // With deletes allowed and a row missing, a run that got past the field check would remove a
    // stored row. The count of 2 at the end shows that it stopped before.
    s.SetAllowDelete(true);
    mt->SetRecNo(1);
    mt->Delete();
    try {
        s.SynxEdited(*mt, kRows, "flgedited");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), " tdsSynx.SynxEdited : missing Filed with name flgedited");
    }
    EXPECT_EQ(Count("synx_t"), 2);
}

TEST_F(Synx, ExcludedAndMappedFields)
{
    tdsSynx s(&Db(), "synx_t", "id");
    s.SetExcludeFields("name,note");
    EXPECT_EQ(s.getfldNmsMap(), "");
    s.setFldNmsmap("amount=qty");
    EXPECT_EQ(s.getfldNmsMap(), "amount=qty");
    // The source has amount in place of qty and holds only id 2. Row 1 is not deleted, since
    // deletes are off unless allowed.
    TMemTable t;
    t.AddField("id", ftInteger);
    t.AddField("name", ftString, 10);
    t.AddField("amount", ftInteger);
    t.Open();
    t.Append();
    t.FieldByName("id").SetAsInteger(2);
    t.FieldByName("name").SetAsString("друго");
    t.FieldByName("amount").SetAsInteger(40);
    t.Post();
    EXPECT_TRUE(s.SynxData(t, kRows));
    // The name stays because it is excluded; 40 reached qty through the map.
    EXPECT_EQ(Scalar("select name || ':' || qty from synx_t where id=2"), "втори:40");
    s.setFldNmsmap("");
    EXPECT_EQ(s.getfldNmsMap(), "");
}

TEST_F(Synx, EachSynchroniserHasItsOwnSnapshot)
{
    tdsSynx a(&Db(), "synx_t", "id");
    tdsSynx b(&Db(), "synx_t", "id");
    EXPECT_TRUE(a.QueryName().startsWith("dssynxWQ"));
    EXPECT_NE(a.QueryName(), b.QueryName());
    // The prefix dssynxWQ has 8 characters, so mid(8) is the running number. The two are made one
    // after the other, hence a step of 1.
    EXPECT_EQ(b.QueryName().mid(8).toInt(), a.QueryName().mid(8).toInt() + 1);
    a.SynxData(*mt, kRows);
    // b's select leaves out id 1, so that row is tried as an insert, which fails on the unknown
    // column flg. The result is not asserted; the snapshot is loaded before any write.
    b.SynxData(*mt, "select id, name from synx_t where id=2");
    EXPECT_EQ(a.Snapshot().RecordCount(), 2);
    EXPECT_EQ(b.Snapshot().RecordCount(), 1);
}

TEST(SynxCreate, NeedsItsParameters)
{
    try {
        tdsSynx s;
        FAIL() << "created";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "tdsSynx - Do not call create without params !!!");
    }
}
