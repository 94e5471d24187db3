// The grid's quick column fit against Qt's own: the same widths where the
// longest text of a column is its widest, rows beyond those Qt measures left
// out alike, the caption's width kept, and the fit from the rows in sight.
#include "platform/data/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <gtest/gtest.h>

using namespace tbx;

namespace {

// Texts of one letter repeated, so that the longest is the widest; column
// "far" has its longest text only past the first thousand rows.
std::unique_ptr<TMemTable> texts(int rows)
{
    auto t = std::make_unique<TMemTable>();
    t->AddField("short", ftString, 20);
    t->AddField("mixed", ftString, 80);
    t->AddField("far", ftString, 80);
    t->AddField("num", ftInteger);
    t->AddField("caption_wider_than_its_texts", ftString, 5);
    t->Open();
    for (int r = 0; r < rows; ++r) {
        t->Append();
        t->FieldByName("short").SetAsString(QString(1 + r % 3, QChar(0x0436)));
        t->FieldByName("mixed").SetAsString(QString(1 + (r * 37) % 50, QChar('m')));
        t->FieldByName("far").SetAsString(QString(r == rows - 1 ? 70 : 5, QChar('w')));
        if (r % 5)
            t->FieldByName("num").SetAsInteger(r * 13);
        t->FieldByName("caption_wider_than_its_texts").SetAsString("а");
        t->Post();
    }
    return t;
}

std::vector<int> widths(TDataGrid& g)
{
    std::vector<int> out;
    for (int c = 0; c < g.model()->columnCount() - 1; ++c)   // the last one stretches
        out.push_back(g.columnWidth(c));
    return out;
}

} // namespace

TEST(DataGridFit, QuickFitGivesQtsWidthsWhereTheLongestIsTheWidest)
{
    for (int rows : {0, 1, 7, 1500}) {
        SCOPED_TRACE(rows);
        auto t = texts(rows);
        TDataGrid qt, quick;
        quick.SetQuickColumnFit(true);
        for (TDataGrid* g : {&qt, &quick}) {
            g->resize(900, 400);
            g->SetDataSet(t.get());
        }
        EXPECT_EQ(widths(quick), widths(qt));
        if (rows == 1500)
            EXPECT_LT(quick.columnWidth(2), quick.fontMetrics().horizontalAdvance(QString(20, QChar('w'))));
    }
}

TEST(DataGridFit, ADoubleClickedSeparatorFitsFromTheRowsInSight)
{
    auto t = texts(3000);
    TDataGrid qt, quick;
    quick.SetQuickColumnFit(true);
    for (TDataGrid* g : {&qt, &quick}) {
        g->resize(900, 400);
        g->show();
        g->SetDataSet(t.get());
        g->scrollToBottom();
        g->resizeColumnToContents(2);
    }
    // the last row's long text is in sight now
    EXPECT_EQ(quick.columnWidth(2), qt.columnWidth(2));
    EXPECT_GT(quick.columnWidth(2), quick.fontMetrics().horizontalAdvance(QString(60, QChar('w'))));
}
