// The vertical grid's search rows: two dates in one row, and a check box with
// a third state for "not given".
#include "platform/ui/VerticalGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>

using namespace tbx;

// An edit by the user raises EditValueChanged, while SetValue from code changes the editors
// silently. Either end may stay empty; the row is null only when both are.
TEST(VGridKinds, ADateRangeHoldsTwoDatesOrNone)
{
    TcxVerticalGrid vg;
    TcxEditorRow* r = vg.AddEditorRow("range", "Срок : Начална дата", ekDateRange);
    EXPECT_TRUE(r->IsNull());
    std::vector<TcxEditorRow*> edited;
    QObject::connect(&vg, &TcxVerticalGrid::EditValueChanged, [&](TcxEditorRow* row) { edited.push_back(row); });
    vg.show();
    QApplication::processEvents();
    const QList<TDateEdit*> eds = r->Editor()->findChildren<TDateEdit*>();
    // Stops the test here, as the editors are indexed below: the first is the start date, the
    // second the end.
    ASSERT_EQ(eds.size(), 2);
    // the clerk picks the end only
    eds[1]->UserSetDate(EncodeDate(2026, 3, 5));
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_TRUE(r->RangeFrom().isNull());
    EXPECT_DOUBLE_EQ(r->RangeTo().toDouble(), EncodeDate(2026, 3, 5).Value);
    eds[0]->UserSetDate(EncodeDate(2026, 3, 1));
    EXPECT_DOUBLE_EQ(r->RangeFrom().toDouble(), EncodeDate(2026, 3, 1).Value);
    EXPECT_EQ(r->DisplayText(), "01.03.2026 - 05.03.2026");
    // set by code, the time of day goes; both empty is null
    r->SetValue(QVariantList{EncodeDate(2026, 4, 2).Value + 0.5, QVariant()});
    EXPECT_DOUBLE_EQ(r->RangeFrom().toDouble(), EncodeDate(2026, 4, 2).Value);
    EXPECT_FALSE(eds[1]->HasDate());
    r->SetValue(QVariantList{QVariant(), QVariant()});
    EXPECT_TRUE(r->IsNull());
    EXPECT_FALSE(eds[0]->HasDate());
    // Still the two edits made through UserSetDate; neither SetValue call above added one.
    EXPECT_EQ(edited.size(), 2u);
}

TEST(VGridKinds, AThreeStateCheckGoesRoundNotGivenTickedUnticked)
{
    TcxVerticalGrid vg;
    TcxEditorRow* r = vg.AddEditorRow("done", "Изпълнено", ekCheck3);
    vg.show();
    QApplication::processEvents();
    auto* ch = r->Editor()->findChild<QCheckBox*>();
    ASSERT_NE(ch, nullptr);
    EXPECT_TRUE(r->IsNull());
    // Null shows as the partial state. Each click then moves one step: null to T, T to F, F back
    // to null.
    EXPECT_EQ(ch->checkState(), Qt::PartiallyChecked);
    ch->click();
    EXPECT_EQ(r->Value().toString(), "T");
    ch->click();
    EXPECT_EQ(r->Value().toString(), "F");
    ch->click();
    EXPECT_TRUE(r->IsNull());
    // Setting from code must reach the box too, and F has to look different from null.
    r->SetValue("F");
    EXPECT_EQ(ch->checkState(), Qt::Unchecked);
    r->Clear();
    EXPECT_EQ(ch->checkState(), Qt::PartiallyChecked);
}

TEST(VGridKinds, ADateRowTakesADateGivenAsADate)
{
    TcxVerticalGrid vg;
    TcxEditorRow* r = vg.AddEditorRow("term", "Срок", ekDate);
    r->SetValue(QDate(2026, 3, 1));
    EXPECT_DOUBLE_EQ(r->Value().toDouble(), EncodeDate(2026, 3, 1).Value);
    // A single date row keeps the time of day, noon being half a day, though its text shows the
    // date alone; the range row drops the time.
    r->SetValue(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    EXPECT_DOUBLE_EQ(r->Value().toDouble(), EncodeDate(2026, 3, 2).Value + 0.5);
    EXPECT_EQ(r->DisplayText(), "02.03.2026");
}
