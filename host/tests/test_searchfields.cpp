/*
 * Checks the parts that turn what a user picks in a search form into SQL pieces, a readable
 * summary and grid columns. The join list, ticked fields and grid columns are tested in memory
 * with plain list widgets, while the SearchPRM tests run the generated conditions against a small
 * table. There the condition and its TParams belong together: the builder adds parameters as it
 * writes the condition, and ids() must execute it with the same object. The readable text is built
 * up alongside, and one string can pass through several calls.
 */
#include "host/grid/GridColumns.h"
#include "host/plugrt/SearchFields.h"
#include "platform/data/MemTable.h"
#include "tests/support/TestDb.h"

#include <QListWidget>

using namespace tbx;
using tbxtest::DbTest;

// The joins come out in the order they were added, not the order of selection: NMOrderType is
// selected first here, yet the join of Docs stands before it.
TEST(TblList, AliasesWithoutRegardToCaseAndJoinsInOrder)
{
    ttbllist tl;
    tl.addtr("Docs", "inner join Documents on OM_ID=DOC_Id", 0);
    tl.addtr("OrdersR", "left join OMBRELS on OM_ID=d.DOC_Id", 0);
    tl.addtr("NMOrderType", "left join fclfvalues NMOrderType on NMOrderType.FCVal_ID=OM_TYPE", 0);
    EXPECT_EQ(tl.gettbls(), "");
    EXPECT_TRUE(tl.Select("nmordertype"));
    EXPECT_TRUE(tl.setselected("DOCS", true));
    EXPECT_FALSE(tl.Select("nosuch"));
    EXPECT_TRUE(tl.getSelected("docs"));
    EXPECT_FALSE(tl.getSelected("OrdersR"));
    EXPECT_EQ(tl.gettbls(), " inner join Documents on OM_ID=DOC_Id left join fclfvalues NMOrderType on NMOrderType.FCVal_ID=OM_TYPE ");
    tl.setselected("Docs", false);
    EXPECT_EQ(tl.gettbls(), " left join fclfvalues NMOrderType on NMOrderType.FCVal_ID=OM_TYPE ");
    tl.ClearSelection();
    EXPECT_EQ(tl.gettbls(), "");
}

// An entry reads caption=expression@alias, and the alias part is optional. Ticking an entry must
// also select its alias in the join list, or the expression would name a table the query does not
// join.
TEST(AddFields, TickedEntriesGiveExpressionsAndSelectTheirJoins)
{
    ttbllist tl;
    tl.addtr("NMObjType", "left join fclfvalues NMObjType on NMObjType.FCVal_ID=srcto.vnobj_type");
    tl.addtr("NMVnoCateg", "left join fclfvalues NMVnoCateg on NMVnoCateg.FCVal_ID=srcto.vnobj_categ");
    const QStringList entries = {"Име на Обект=vnobj_name", "Населено място=vnobj_city",
                                 "Тип обект=NMObjType.FCVal_Text as ObjType@NMObjType",
                                 "Категория=NMVnoCateg.FCVal_Text as ObjCateg@NMVnoCateg"};
    QListWidget clb;
    for (const QString& e : entries) {
        auto* it = new QListWidgetItem(e.section('=', 0, 0), &clb);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // The old text shows that the output is overwritten even when nothing is ticked.
    QString fields = "старо";
    EXPECT_EQ(getAddFields(&clb, entries, tl, fields), "");
    EXPECT_EQ(fields, "");
    clb.item(0)->setCheckState(Qt::Checked);
    clb.item(2)->setCheckState(Qt::Checked);
    getAddFields(&clb, entries, tl, fields);
    EXPECT_EQ(fields, " vnobj_name=Име на Обект;NMObjType.FCVal_Text as ObjType=Тип обект");
    EXPECT_TRUE(tl.getSelected("nmobjtype"));
    EXPECT_FALSE(tl.getSelected("NMVnoCateg"));
}

namespace {
class SearchPRM : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().ExecSql("create table t_obj (o_id integer, o_name varchar(60), o_date timestamp)");
        // Row 2 at 23:30 and row 3 at the next midnight stand on either side of a range ending on
        // 3 May, and row 4 has no date at all.
        Db().ExecSql("insert into t_obj values (1,'Хотел \"Бор\"','2026-05-01 00:00'),(2,'хотел Бор-2','2026-05-03 23:30'),"
                     "(3,'Къща за гости Бор','2026-05-04 00:00'),(4,'Бор 50%',null)");
    }
    // Expects a condition that starts with AND. An empty one would leave the where clause without
    // a condition, so callers check the prefix first.
    QList<int> ids(const QString& cond, TParams& p)
    {
        QString where = cond.mid(3);   // without the leading AND
        auto ds = Db().GetDS("q", "select o_id from t_obj where " + where + " order by o_id", &p);
        QList<int> out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->Fields(0).AsInteger();
        return out;
    }
};
}

TEST_F(SearchPRM, TextConditionsByOptionAndMatchState)
{
    struct Case { QString text; int option; int state; QList<int> want; };
    const Case cases[] = {
        {"хотел", 0, mmBegins, {1, 2}},
        {"Бор", 0, mmContains, {1, 2, 3, 4}},
        {"хотел бор-2", 0, mmEquals, {}},             // equals is exact
        {"хотел Бор-2", 0, mmEquals, {2}},
        {"50%", 0, mmContains, {4}},                 // a typed % is a character
        {"хотел бор", 1, mmBegins, {1, 2}},          // a blank stands for any run
        {"къща бор", 1, mmContains, {3}},
        {"ХОТЕЛ БОР", 2, mmBegins, {1, 2}},          // search form: quotes and dashes do not count
        {"хотелбор2", 2, mmEquals, {2}},
        {"гости", 2, mmContains, {3}},
    };
    for (const Case& c : cases) {
        TParams p;
        QString readable;
        const QString cond = GetSrcStringPRM(c.text, p, &Db(), c.option, ";Обект име ", "o_name", readable, c.state);
        ASSERT_TRUE(cond.startsWith("AND(")) << cond.toStdString();
        // The typed text must travel as a parameter and not appear in the SQL.
        EXPECT_FALSE(cond.contains(c.text));
        EXPECT_EQ(readable, ";Обект име " + c.text);
        EXPECT_EQ(ids(cond, p), c.want) << c.text.toStdString() << " option " << c.option;
    }
    TParams p;
    QString readable = "; преди";
    // Blank input counts as no condition: no SQL, no parameter, and the readable text keeps what
    // it had.
    EXPECT_EQ(GetSrcStringPRM("   ", p, &Db(), 0, ";x ", "o_name", readable, 0), "");
    EXPECT_EQ(readable, "; преди");
    EXPECT_EQ(p.Count(), 0);
    // A caption with %s takes the typed text in that place; without it the text is appended, as in
    // the cases above.
    GetSrcStringPRM("12", p, &Db(), 0, ";Проект № %s", "o_name", readable, 0);
    EXPECT_EQ(readable, "; преди;Проект № 12");
}

TEST_F(SearchPRM, TwoConditionsOnOneColumnKeepTheirOwnParameters)
{
    TParams p;
    QString readable;
    QString cond = GetSrcStringPRM("хотел", p, &Db(), 0, ";a ", "o_name", readable, mmBegins);
    // The second condition needs parameter names of its own. If it reused the first one's, its
    // value would replace the first and the result would no longer be row 2 alone.
    cond += GetSrcStringPRM("2", p, &Db(), 1, ";b ", "o_name", readable, mmContains);
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(ids(cond, p), QList<int>{2});
}

TEST_F(SearchPRM, DateRangeEndsAtTheEndOfItsLastDay)
{
    TParams p;
    QString readable = ";Вид";
    // The start carries noon as its time, yet row 1 at midnight of that day is still found, so
    // only the day counts.
    const QString cond = GetDateConditionPRM(EncodeDate(2026, 5, 1) + 0.5, EncodeDate(2026, 5, 3), "o_date",
                                             "Регистриран между %s и %s", &Db(), p, readable);
    ASSERT_TRUE(cond.startsWith("AND("));
    EXPECT_EQ(ids(cond, p), (QList<int>{1, 2}));
    EXPECT_EQ(readable, ";Вид;Регистриран между 01.05.2026 и 03.05.2026");
}

TEST(GridColumns, TickedFieldsShowUnderTheirCaptions)
{
    TMemTable t;
    t.AddField("vnobj_name", ftString, 50);
    t.AddField("vnobj_zone", ftInteger);
    t.AddField("cor_egn", ftString, 20);
    t.AddField("extra", ftString, 20);
    t.Open();
    TGridColumns gc;
    gc.AddFieldDescription("vnobj_name", "Име на обекта ");
    gc.AddFieldDescription("vnobj_zone", "Район Номер");
    gc.AddFieldDescription("cor_egn", "EИК");
    gc.AddFieldDescription("vnobj_zone", "№ район");
    QListWidget clb;
    gc.FillCheckListBox(&clb);
    ASSERT_EQ(clb.count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(clb.item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(clb.item(3)->text(), "№ район");
    clb.item(2)->setCheckState(Qt::Unchecked);
    // Index 1 is the first of two entries for vnobj_zone. The second, at index 3, stays ticked and
    // supplies the caption.
    clb.item(1)->setCheckState(Qt::Unchecked);
    gc.SetGridColumVisibily(t);
    EXPECT_TRUE(t.FieldByName("vnobj_name").Visible());
    EXPECT_EQ(t.FieldByName("vnobj_name").DisplayLabel(), "Име на обекта ");
    EXPECT_TRUE(t.FieldByName("vnobj_zone").Visible());   // its second entry is ticked
    EXPECT_EQ(t.FieldByName("vnobj_zone").DisplayLabel(), "№ район");
    EXPECT_FALSE(t.FieldByName("cor_egn").Visible());
    // A field without a description is hidden as well.
    EXPECT_FALSE(t.FieldByName("extra").Visible());
}
