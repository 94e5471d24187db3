/*
 * Drives an in-memory table through its row cycle: Append or Edit opens a row for entry, field
 * setters fill it, and Post or Cancel ends the entry. The cases then check the row count, the
 * cursor position and the change mark of the current row. Two of them start from the same three
 * posted rows; the last works on a table with no rows.
 */
#include "platform/data/MemTable.h"

#include <gtest/gtest.h>

using namespace tbx;

namespace {
// Leaves rows with id 1 to 3 and dt never set, so that column serves as the null case.
void fill(TMemTable& t)
{
    t.AddField("id", ftInteger);
    t.AddField("name", ftString, 50);
    t.AddField("dt", ftDateTime);
    t.Open();
    for (int i = 1; i <= 3; ++i) {
        t.Append();
        // The field was added as "id"; asking for "ID" relies on lookup by name ignoring case.
        t.FieldByName("ID").SetAsInteger(i);
        t.FieldByName("name").SetAsString(QString("ред %1").arg(i));
        t.Post();
    }
    // Without this the rows would still count as inserted, and the usUnmodified check could not
    // hold.
    t.ClearChangeMarks();
}
}

TEST(MemTable, AppendEditDeleteAndMarks)
{
    TMemTable t;
    fill(t);
    EXPECT_EQ(t.RecordCount(), 3);
    t.First();
    EXPECT_EQ(t.FieldByName("name").AsString(), "ред 1");
    EXPECT_TRUE(t.FieldByName("dt").IsNull());
    EXPECT_EQ(t.FieldByName("dt").AsDateTime().Value, 0.0);
    t.Next();
    t.Edit();
    t.FieldByName("name").SetAsString("променен");
    t.Post();
    EXPECT_EQ(t.UpdateStatus(), usModified);
    t.First();
    EXPECT_EQ(t.UpdateStatus(), usUnmodified);
    t.Append();
    t.FieldByName("id").SetAsInteger(4);
    EXPECT_EQ(t.RecordCount(), 4);   // the row being entered counts
    t.First();                       // moving posts it
    t.Last();
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 4);
    EXPECT_EQ(t.UpdateStatus(), usInserted);
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 3);
    // The third argument makes the search ignore case: the stored text is lower case, so the same
    // key is found with true and not with false.
    ASSERT_TRUE(t.Locate("name", "ПРОМЕНЕН", true));
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 2);
    EXPECT_FALSE(t.Locate("name", "ПРОМЕНЕН", false));
    EXPECT_THROW(t.FieldByName("missing"), EDatabaseError);
}

TEST(MemTable, FilterHidesRowsAndCancelKeepsThem)
{
    TMemTable t;
    fill(t);
    t.SetOnFilterRecord([](const TMemRow& r) { return r.AsInteger("id") > 1; });
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 2);
    t.Edit();
    // -2 fails the filter's id > 1, so of the visible ids 2 and 3 only 3 is left after Post.
    t.FieldByName("id").SetAsInteger(-2);   // hidden once posted
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 3);
    t.First();
    t.Edit();
    t.FieldByName("name").SetAsString("x");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("name").AsString(), "ред 1");
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
        ++n;
    EXPECT_EQ(n, 3);
}

TEST(MemTable, EmptyTableReadsNulls)
{
    TMemTable t;
    t.AddField("id", ftInteger);
    t.Open();
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.FieldByName("id").IsNull());
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("id").AsString(), "");
    // With no row being entered or edited there is nothing to write to, so the setter throws,
    // while reads of the same field give null, 0 and an empty text.
    EXPECT_THROW(t.FieldByName("id").SetAsInteger(1), EDatabaseError);
}
