// The item model over datasets: the texts a grid shows and the keys it sorts by.
#include "platform/data/MemTable.h"
#include "platform/ui/DataSetModel.h"

#include <gtest/gtest.h>

using namespace tbx;

TEST(FloatText, WholeAndFractionalNumbersReadPlainly)
{
    // Whole numbers up to 1e6 are expected in plain digits, and only 1e20 turns to exponent form.
    const struct { double v; const char* sql; } cases[] = {
        {50, "50"}, {150, "150"}, {1e6, "1000000"}, {0.1, "0.1"}, {-2.25, "-2.25"}, {120.5, "120.5"},
        {0, "0"}, {1e20, "1e+20"}};
    for (const auto& c : cases)
        EXPECT_EQ(SqlFloat(c.v), c.sql) << c.v;
    // The separator is shared by the whole program, so the old one is kept here and put back at
    // the end; otherwise later tests would read the comma. 150 shows no separator at all, 1.5
    // shows the one just set.
    const QChar keep = DecimalSeparator();
    SetDecimalSeparator(',');
    EXPECT_EQ(FloatToStr(150), "150");
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    SetDecimalSeparator(keep);
}

TEST(DataSetModel, ShowsVisibleFieldsUnderTheirLabels)
{
    TMemTable t;
    t.AddField("id", ftInteger);
    t.AddField("name", ftString, 20);
    t.AddField("sum", ftFloat);
    t.Open();
    t.Append();
    t.FieldByName("id").SetAsInteger(7);
    t.FieldByName("name").SetAsString("Фиш");
    t.FieldByName("sum").SetAsFloat(150);
    t.Post();
    t.Append();
    t.FieldByName("id").SetAsInteger(8);
    t.Post();
    // Hiding id shifts the columns against the fields: field 1 (name) becomes column 0 and field 2
    // (sum) column 1. That is why FieldOfColumn(1) gives 2 and the hidden field 0 gives -1.
    t.FieldByName("id").SetVisible(false);
    t.FieldByName("sum").SetDisplayLabel("Сума");
    TDataSetModel m;
    m.SetDataSet(&t);
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Сума");
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "name");
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), FloatToStr(150));
    EXPECT_EQ(m.data(m.index(0, 1), TDataSetModel::SortRole).toDouble(), 150.0);
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "");
    EXPECT_LT(m.data(m.index(1, 1), TDataSetModel::SortRole).toDouble(), -1e100);   // empty sorts first
    EXPECT_EQ(m.FieldOfColumn(1), 2);
    EXPECT_EQ(m.ColumnOfField(0), -1);
}
