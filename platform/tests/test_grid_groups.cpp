// The grid's groups, footer sums, pinned totals row and column bands, their
// export, the cross-tab routine, and the vertical grid's spin, money,
// several-editors and button rows.
#include "platform/data/MemTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CrossTab.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/VerticalGrid.h"
#include "tests/support/XlsxRows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tbx;

namespace {

// Three rows whose order the tests rely on: dataset row 0 is Петър, 1 is Ана, 2 is Иван. The two
// rows of Люлин are not adjacent, so grouping by sector has to bring them together.
std::shared_ptr<TMemTable> movements()
{
    auto t = std::make_shared<TMemTable>();
    t->AddField("sector", ftString);
    t->AddField("name", ftString);
    t->AddField("amount", ftFloat);
    t->Open();
    const std::tuple<const char*, const char*, double> rows[] = {{"Люлин", "Петър", 0.1}, {"Витоша", "Ана", 0.2}, {"Люлин", "Иван", 10}};
    for (const auto& [s, n, a] : rows) {
        t->Append();
        t->FieldByName("sector").SetAsString(QString::fromUtf8(s));
        t->FieldByName("name").SetAsString(QString::fromUtf8(n));
        t->FieldByName("amount").SetAsFloat(a);
        t->Post();
    }
    t->FieldByName("sector").SetDisplayLabel("Район");
    t->FieldByName("name").SetDisplayLabel("Име");
    t->FieldByName("amount").SetDisplayLabel("Сума");
    // Appending leaves the cursor on the last row, so it is moved back to the start for whoever
    // takes the table.
    t->First();
    return t;
}

TEST(GridGroups, GroupRowsBeforeEachValueAndTheirSignal)
{
    TDataGrid g;
    g.SetDataSet(TDataSetPtr(movements()));
    g.SetGroupField("sector");
    // Three data rows and one group row for each of the two sectors. The groups are sorted by
    // value, so Витоша comes first although its row is second in the dataset.
    ASSERT_EQ(g.RowCount(), 5);
    EXPECT_TRUE(g.IsGroupRow(0));
    EXPECT_EQ(g.GroupText(0), "Район : Витоша");
    // A group row has no dataset row behind it and answers -1. Code that maps grid rows to records
    // must check for this.
    EXPECT_EQ(g.DataRowAt(0), -1);
    EXPECT_EQ(g.DataRowAt(1), 1);
    EXPECT_EQ(g.GroupText(2), "Район : Люлин");
    EXPECT_EQ(g.DataRowAt(3), 0);   // the dataset's order within a group
    EXPECT_EQ(g.DataRowAt(4), 2);
    // The grouped field leaves the columns, as its value already stands in the group rows.
    EXPECT_EQ(g.ColumnCaptions(), QStringList({"Име", "Сума"}));
    QSignalSpy spy(&g, &TDataGrid::FocusedRowChanged);
    // Row 2 is the Люлин group row and row 4 is Иван. The signal carries the dataset row, not the
    // grid row, and a flag for group rows: first -1 and true, then 2 and false.
    g.setCurrentIndex(g.model()->index(2, 0));
    g.setCurrentIndex(g.model()->index(4, 0));
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toInt(), -1);
    EXPECT_TRUE(spy[0][1].toBool());
    EXPECT_EQ(spy[1][0].toInt(), 2);
    EXPECT_FALSE(spy[1][1].toBool());
    // ungrouped again: the column comes back
    g.SetGroupField("");
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.ColumnCaptions().size(), 3);
}

TEST(GridGroups, FooterSumsAddInStotinki)
{
    TDataGrid g;
    auto t = movements();
    g.SetDataSet(TDataSetPtr(t));
    g.SetFooterSums({"amount"});
    EXPECT_DOUBLE_EQ(g.FooterSum("amount"), 10.3);
    // FooterText takes the field's index in the dataset. The expected text comes from Format, so
    // the test holds whichever decimal separator the process uses.
    EXPECT_EQ(g.FooterText(t->FieldIndex("amount")), Format("%.2f", {10.3}));   // in the process format
    // A column without a sum has an empty footer.
    EXPECT_EQ(g.FooterText(t->FieldIndex("name")), "");
}

TEST(GridGroups, PinnedRowStaysLast)
{
    TDataGrid g;
    auto t = movements();
    g.SetDataSet(TDataSetPtr(t));
    // The argument is a dataset row, here Ана with 0.2. Sorting alone would put her first by name
    // ascending and in the middle by amount, so staying last shows that the pin overrides the sort
    // in both directions.
    g.SetPinnedLastRow(1);
    for (auto order : {Qt::AscendingOrder, Qt::DescendingOrder})
        for (const char* f : {"name", "amount", "sector"}) {
            g.SortByField(f, order);
            EXPECT_EQ(g.DataRowAt(g.RowCount() - 1), 1) << f;
        }
}

TEST(GridGroups, ExportWritesGroupRowsSumsAndBands)
{
    QTemporaryDir dir;
    TDataGrid g;
    auto t = movements();
    g.SetDataSet(TDataSetPtr(t));
    g.SetGroupField("sector");
    g.SetFooterSums({"amount"});
    const QString file = dir.filePath("g.xlsx");
    ExportGridToExcel(g, file);
    auto rows = tbxtest::XlsxRows(file);
    // In order: captions, Витоша, Ана, Люлин, Петър, Иван, sums. The sums are therefore row 6, and
    // the amount is column 1 because the grouped field is left out.
    ASSERT_EQ(rows.size(), 7u);   // captions, two groups with their rows, the sums
    EXPECT_EQ(rows[0], QStringList({"Име", "Сума"}));
    EXPECT_EQ(rows[1].at(0), "Район : Витоша");
    EXPECT_EQ(rows[2].at(0), "Ана");
    // The sum reads back as 10.3, without the two fixed decimals of the footer on screen.
    EXPECT_EQ(rows[6].at(1), "10.3");

    TDataGrid b;
    b.SetDataSet(TDataSetPtr(movements()));
    b.SetColumnBands({{"Данни", {"name", "amount"}}});
    EXPECT_FALSE(b.horizontalHeader()->isHidden());
    const QString file2 = dir.filePath("b.xlsx");
    ExportGridToExcel(b, file2);
    rows = tbxtest::XlsxRows(file2);
    // Bands add a second heading line: the bands, the captions, then three data rows. Without
    // grouping the data keep the dataset's order, so row 2 is Петър.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].at(0), "Район");   // outside the bands: over both lines
    EXPECT_EQ(rows[0].at(1), "Данни");
    EXPECT_EQ(rows[1].at(1), "Име");
    EXPECT_EQ(rows[1].at(2), "Сума");
    EXPECT_EQ(rows[2].at(1), "Петър");
}

TEST(CrossTabRoutine, KeysDownValuesAcrossAndTotals)
{
    TMemTable src;
    src.AddField("who", ftString);
    src.AddField("month", ftInteger);
    src.AddField("n", ftInteger);
    src.AddField("s", ftFloat);
    src.Open();
    const std::tuple<const char*, int, int, double> rows[] = {{"Ана", 3, 1, 0.1}, {"Иван", 1, 2, 0.2}, {"Ана", 1, 4, 1}, {"Ана", 3, 1, 0.2}};
    for (const auto& [w, m, n, s] : rows) {
        src.Append();
        src.FieldByName("who").SetAsString(QString::fromUtf8(w));
        src.FieldByName("month").SetAsInteger(m);
        src.FieldByName("n").SetAsInteger(n);
        src.FieldByName("s").SetAsFloat(s);
        src.Post();
    }
    // RowCaptions goes with RowFields and MeasureCaptions with Measures, position by position, so
    // the lists of a pair must keep the same order and length.
    TCrossTabShape shape;
    shape.RowFields = {"who"};
    shape.RowCaptions = {"Служител"};
    shape.ColumnField = "month";
    shape.ColumnCaption = [](const QVariant& v) { return QString("м.%1").arg(v.toInt()); };
    shape.Measures = {"n", "s"};
    shape.MeasureCaptions = {"Брой", "Сума"};
    shape.TotalsFirst = true;
    TCrossTab ct = CrossTab(src, shape);
    // The reference points into ct, which has to live as long as t is used.
    TMemTable& t = *ct.Table;
    // The totals, then one band for each month that occurs. The months are sorted, so 1 precedes 3
    // although the first source row has month 3.
    ASSERT_EQ(ct.Bands.size(), 3u);
    EXPECT_EQ(ct.Bands[0].Caption, "Общо");
    EXPECT_EQ(ct.Bands[1].Caption, "м.1");
    EXPECT_EQ(ct.Bands[2].Caption, "м.3");
    ASSERT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(ct.TotalRowIndex, 2);
    t.First();
    EXPECT_EQ(t.FieldByName("who").AsString(), "Ана");
    // The number in c1 counts the distinct months from 0 and is neither the month nor the band's
    // index. c1 is month 3, where Ана has 1 + 1 = 2; her 4 of month 1 belongs to c0.
    EXPECT_EQ(t.FieldByName("c1_n").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(t.FieldByName("c1_s").AsFloat(), 0.3);
    // Ана over all months: 1 + 4 + 1 = 6. With Иван's 2 the totals row below reaches 8.
    EXPECT_EQ(t.FieldByName("total_n").AsInteger(), 6);
    EXPECT_EQ(t.FieldByName("c1_n").DisplayLabel(), "Брой");
    t.Last();
    EXPECT_EQ(t.FieldByName("who").AsString(), "Общо");
    EXPECT_EQ(t.FieldByName("total_n").AsInteger(), 8);
    EXPECT_DOUBLE_EQ(t.FieldByName("total_s").AsFloat(), 1.5);
    // rows left out by the predicate count nowhere
    shape.Include = [&](int r) { return src.StringAt(r, 0) != "Иван"; };
    // The predicate gets a source row number and reads field 0, who. Without Иван one person and
    // the totals row remain, and the total falls from 8 to 6.
    TCrossTab only = CrossTab(src, shape);
    EXPECT_EQ(only.Table->RecordCount(), 2);
    only.Table->Last();
    EXPECT_EQ(only.Table->FieldByName("total_n").AsInteger(), 6);
}

TEST(VerticalGridRows, SpinMoneyManyEditorsAndButtons)
{
    TcxVerticalGrid g;
    TcxEditorRow* spin = g.AddEditorRow("spin", "Година", ekSpin);
    TcxEditorRow* money = g.AddEditorRow("money", "Цена", ekMoney);
    TcxEditorRow* multi = g.AddEditorRow("multi", "", ekMulti);
    TcxEditorRow* from = g.AddSubEditorRow(multi, "from", "Номер от", ekText);
    TcxEditorRow* to = g.AddSubEditorRow(multi, "to", "Номер до", ekText);
    TcxEditorRow* button = g.AddEditorRow("save", "Запис", ekButton);
    g.resize(500, 300);
    // The grid must be shown, as isVisible() is false for any editor in a hidden window and the
    // check on the hidden row would then prove nothing.
    g.show();
    QSignalSpy edits(&g, &TcxVerticalGrid::EditValueChanged);
    QSignalSpy presses(&g, &TcxVerticalGrid::ButtonClicked);

    spin->SetSpinRange(0, 9999);
    spin->SetValue(2026);
    EXPECT_EQ(spin->Value().toLongLong(), 2026);
    // Money is held in whole stotinki: 2550 is shown as 25.50.
    money->SetValue(2550);
    EXPECT_EQ(money->DisplayText(), "25.50");
    auto* le = qobject_cast<QLineEdit*>(money->Editor());
    ASSERT_NE(le, nullptr);
    le->setText("12,5");
    // QLineEdit emits textEdited for typing but not for setText, so the test emits it itself.
    // "12,5" is read with its comma as 12.50, thus 1250.
    emit le->textEdited("12,5");
    EXPECT_EQ(money->Value().toLongLong(), 1250);
    // One change in all: the two SetValue calls above did not count as edits.
    EXPECT_EQ(edits.size(), 1);
    EXPECT_EQ(g.RowByName("to"), to);
    EXPECT_EQ(to->OwnerRow(), multi);
    from->SetDigitsOnly(true);
    EXPECT_NE(qobject_cast<QLineEdit*>(from->Editor())->validator(), nullptr);
    // hidden with its row, and Tab passes through the row's editors in order
    g.SetFocusedRow(money);
    money->Editor()->setFocus();
    ASSERT_TRUE(g.FocusNextRow());
    // Focus goes from the money row straight to the first editor inside multi. The row that holds
    // the editors is no stop of its own.
    EXPECT_EQ(g.FocusedRow(), from);
    ASSERT_TRUE(g.FocusNextRow());
    EXPECT_EQ(g.FocusedRow(), to);
    to->SetVisible(false);
    EXPECT_FALSE(to->Editor()->isVisible());
    // Enter on a button row presses it
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button->Editor(), &enter);
    ASSERT_EQ(presses.size(), 1);
    EXPECT_EQ(qobject_cast<QPushButton*>(button->Editor())->text(), "Запис");
    // -5 / 100 is 0 in whole numbers and loses the sign, so amounts between -1 and -99 are the
    // case where the minus could vanish.
    EXPECT_EQ(StotinkiText(-5), "-0.05");
}

} // namespace
