// The smaller host components: the three-state button, the collapsible box,
// the whole-number edit, the key filters, the check-list routines, the blink
// hint, the grid and its exports, and the lending of sheets to the host.
#include "host/common/Blink.h"
#include "host/common/CheckLists.h"
#include "host/common/KeyFilters.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TDBHintGrid.h"
#include "host/comps/TNewB.h"
#include "host/kit/DsStrings.h"
#include "host/kit/TIntEdit.h"
#include "platform/data/MemTable.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tbx;

namespace {
void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

std::shared_ptr<TMemTable> objects()
{
    auto t = std::make_shared<TMemTable>();
    t->AddField("vnobj_id", ftInteger);
    t->AddField("vnobj_name", ftString, 100);
    t->AddField("vnobj_beds", ftFloat);
    t->AddField("vnobj_date", ftDate);
    t->Open();
    struct R { int id; const char* name; double beds; TDateTime d; };
    const R rows[] = {{12, "Хотел „Черно море“", 120.5, EncodeDate(2024, 5, 1)},
                      {4, "Къща за гости <Бор> & син", 8, EncodeDate(2023, 1, 15)},
                      {30, "Апартамент", 3, TDateTime()}};
    for (const R& r : rows) {
        t->Append();
        t->FieldByName("vnobj_id").SetAsInteger(r.id);
        t->FieldByName("vnobj_name").SetAsString(QString::fromUtf8(r.name));
        t->FieldByName("vnobj_beds").SetAsFloat(r.beds);
        if (!r.d.IsZero())
            t->FieldByName("vnobj_date").SetAsDateTime(r.d);
        t->Post();
    }
    t->FieldByName("vnobj_id").SetDisplayLabel("Номер");
    t->FieldByName("vnobj_name").SetDisplayLabel("Обект-име");
    t->FieldByName("vnobj_beds").SetDisplayLabel("Легла");
    t->FieldByName("vnobj_date").SetDisplayLabel("Дата");
    return t;
}

QString unzipEntry(const QString& file, const QString& entry)
{
    QProcess p;
    p.start("unzip", {"-p", file, entry});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST(TNewB, MovesThroughItsThreeStates)
{
    TNewB nb;
    EXPECT_EQ(nb.State(), 0);
    EXPECT_EQ(nb.text(), "Започващ");
    EXPECT_EQ(nb.toolTip(), "Започващ");
    int signalled = 0;
    QObject::connect(&nb, &TNewB::StateChanged, [&](int) { ++signalled; });
    nb.click();
    EXPECT_EQ(nb.State(), 1);
    EXPECT_EQ(nb.Gets3text(), "Съдържащ");
    nb.click();
    EXPECT_EQ(nb.State(), 2);
    EXPECT_EQ(nb.Gets3text(), "Равен");
    nb.click();
    EXPECT_EQ(nb.State(), 0);
    EXPECT_EQ(signalled, 3);
    nb.SetState(2);
    EXPECT_EQ(nb.text(), "Равен");
    EXPECT_EQ(signalled, 3);
}

TEST(TBetterGroupBox, FoldsAndTheCaptionMayChangeWhileFolded)
{
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* box = new TBetterGroupBox("Адрес на нарушение");
    lay->addWidget(box);
    auto* inner = new QVBoxLayout(box);
    auto* ed = new QLineEdit;
    auto* hiddenOne = new QLabel("скрит");
    inner->addWidget(ed);
    inner->addWidget(hiddenOne);
    hiddenOne->hide();
    form.resize(400, 300);
    form.show();
    QObject::connect(box, &TBetterGroupBox::Minimized, [box] {
        box->SetCaption("Адрес на нарушение : гр. Варна, ул. Шипка 5");
    });
    box->SetMinimized(true);
    EXPECT_TRUE(box->IsMinimized());
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(box->Caption(), "Адрес на нарушение : гр. Варна, ул. Шипка 5");
    EXPECT_TRUE(box->title().endsWith(box->Caption()));
    EXPECT_LT(box->maximumHeight(), 60);
    box->SetMinimized(false);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_FALSE(hiddenOne->isVisible());   // was hidden before folding, stays hidden
}

TEST(TIntEdit, GivesTheNumberOrZero)
{
    TIntEdit ed;
    EXPECT_EQ(ed.GetIntValue(), 0);
    ed.SetIntValue(42);
    EXPECT_EQ(ed.text(), "42");
    EXPECT_EQ(ed.GetIntValue(), 42);
    ed.setText("");
    ed.show();
    ed.setFocus();
    typeText(&ed, "1a2");
    EXPECT_EQ(ed.text(), "12");
}

TEST(KeyFilters, LetThroughOnlyTheirCharacters)
{
    struct Case { void (*filter)(QChar&); const char* typed; const char* kept; };
    const QChar sep = DecimalSeparator();
    const Case cases[] = {
        {kfOnlyDigit, "8001a2-3 4", "800123 4"},
        {kfPhone, "+359 (52) 60-12/3x", "+359 (52) 60-12/3"},
        {kfRealNumber, "-12a.5", "-12?5"},
    };
    for (const Case& c : cases) {
        QLineEdit ed;
        SetKeyFilter(&ed, c.filter);
        ed.show();
        typeText(&ed, QString::fromUtf8(c.typed));
        QString want = QString::fromUtf8(c.kept);
        want.replace('?', sep);
        if (c.filter == kfOnlyDigit)
            want.remove(' ');
        EXPECT_EQ(ed.text(), want) << c.typed;
    }
}

TEST(CheckLists, SelectClearInvertAndTheCheckedIds)
{
    TCheckListBox clb;
    clb.AddItem("Номер на акт", 3);
    clb.AddItem("Дата", 5);
    clb.AddItem("Нарушител", 7);
    clb.AddItem("Без ид");
    EXPECT_EQ(clbGetCheckedIds(&clb), "");
    clb.SetChecked(0, true);
    clb.SetChecked(2, true);
    EXPECT_EQ(clbGetCheckedIds(&clb), "3,7");
    clbReverseChecks(&clb);
    EXPECT_EQ(clbGetCheckedIds(&clb), "5,3");   // the item without an id counts by its position
    clbSelectAllChecks(&clb);
    EXPECT_EQ(clbGetCheckedIds(&clb), "3,5,7,3");
    clbClearSelectedChecks(&clb);
    EXPECT_EQ(clbGetCheckedIds(&clb), "");
}

TEST(BlinkControl, IsRecordedUnderTheScriptedService)
{
    TScriptedDialogs dlg;
    QLineEdit ed;
    ed.setObjectName("edActNumber");
    BlinkControl(&ed, "Въведете номер на Акт!", 255, 3);
    BlinkControl(&ed, "Генерирано е задължение", clBlinkGreen, 4);
    ASSERT_EQ(dlg.Blinks().size(), 2u);
    EXPECT_EQ(dlg.Blinks()[0].Control, "edActNumber");
    EXPECT_EQ(dlg.Blinks()[0].Text, "Въведете номер на Акт!");
    EXPECT_EQ(dlg.Blinks()[0].Colour, 255);
    EXPECT_EQ(dlg.Blinks()[0].Count, 3);
    EXPECT_EQ(dlg.Blinks()[1].Colour, 32768);
    EXPECT_EQ(dlg.Blinks()[1].Count, 4);
    EXPECT_TRUE(dlg.Calls().empty());   // a hint is no dialog
}

TEST(BlinkControl, ShowsAVisibleRedHintInTheProgram)
{
    QWidget form;
    form.resize(400, 200);
    auto* ed = new QLineEdit(&form);
    ed->setGeometry(10, 10, 200, 24);
    form.show();
    BlinkControl(ed, "Изберете район", 255, 3);   // the real service
    auto hints = form.findChildren<QLabel*>();
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0]->text(), "Изберете район");
    EXPECT_TRUE(hints[0]->isVisible());
    EXPECT_GE(hints[0]->y(), ed->geometry().bottom());
    EXPECT_TRUE(hints[0]->styleSheet().contains("#ff0000"));
}

TEST(DsStrings, OneEntryPerRow)
{
    auto t = objects();
    TIdItemList list{{1, "старо"}};
    ds2strings(*t, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].Id, 4);
    EXPECT_EQ(list[1].Text, "Къща за гости <Бор> & син");
}

TEST(DataGrid, ShowsLabelsSortsAndKeepsTheCurrentRow)
{
    auto t = objects();
    TDBHintGrid grid;
    grid.SetDataSet(t);
    EXPECT_EQ(grid.ColumnCaptions(), QStringList({"Номер", "Обект-име", "Легла", "Дата"}));
    EXPECT_EQ(grid.RowCount(), 3);
    grid.SortByField("vnobj_id");
    EXPECT_EQ(grid.DataRowsInViewOrder(), std::vector<int>({1, 0, 2}));
    grid.SortByField("vnobj_beds", Qt::DescendingOrder);
    EXPECT_EQ(grid.DataRowsInViewOrder(), std::vector<int>({0, 1, 2}));
    grid.SortByField("vnobj_date");
    EXPECT_EQ(grid.DataRowAt(2), 0);   // empty date first, then 2023, then 2024
    grid.SetCurrentDataRow(1);
    EXPECT_EQ(t->FieldByName("vnobj_id").AsInteger(), 4);
    EXPECT_EQ(grid.CellHint(0, 1), t->StringAt(grid.DataRowAt(0), 1));
    t->FieldByName("vnobj_beds").SetVisible(false);
    grid.Refresh();
    EXPECT_EQ(grid.ColumnCaptions(), QStringList({"Номер", "Обект-име", "Дата"}));
    grid.SetColumnHint("VNOBJ_NAME", "Името на обекта");
    EXPECT_EQ(grid.ColumnHint("vnobj_name"), "Името на обекта");
}

TEST(GridExport, WritesXlsxAndUtf8Html)
{
    QTemporaryDir dir;
    auto t = objects();
    TDataGrid grid;
    grid.SetDataSet(t);
    grid.SortByField("vnobj_id");
    const QString xlsx = dir.filePath("справка.xlsx");
    ExportGridToExcel(grid, xlsx, "Обекти");
    ASSERT_TRUE(QFile::exists(xlsx));
    const QString strings = unzipEntry(xlsx, "xl/sharedStrings.xml");
    const QString sheet = unzipEntry(xlsx, "xl/worksheets/sheet1.xml");
    const QString book = unzipEntry(xlsx, "xl/workbook.xml");
    ASSERT_FALSE(sheet.isEmpty()) << "unzip could not read the workbook";
    EXPECT_TRUE(strings.contains("Обект-име"));
    EXPECT_TRUE(strings.contains("Хотел „Черно море“"));
    EXPECT_TRUE(book.contains("Обекти"));
    EXPECT_TRUE(sheet.contains("<v>120.5</v>"));   // a number stays a number
    // Rows in the grid's order: 4, 12, 30 in the first column.
    const int p4 = sheet.indexOf("<v>4</v>"), p12 = sheet.indexOf("<v>12</v>"), p30 = sheet.indexOf("<v>30</v>");
    EXPECT_TRUE(p4 > 0 && p4 < p12 && p12 < p30);
    EXPECT_TRUE(sheet.contains(QString("<v>%1</v>").arg(int(EncodeDate(2024, 5, 1).Value))));

    const QString html = dir.filePath("справка.html");
    ExportGridToHTML(grid, html, "Справка обекти");
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(text.contains("<th>Обект-име</th>"));
    EXPECT_TRUE(text.contains("Къща за гости &lt;Бор&gt; &amp; син"));
    EXPECT_LT(text.indexOf("Къща"), text.indexOf("Хотел"));

    EXPECT_THROW(ExportGridToExcel(grid, dir.filePath("няма/папка/x.xlsx")), Exception);
    EXPECT_THROW(ExportGridToHTML(grid, dir.filePath("няма/папка/x.html")), Exception);
}

namespace {
// A form with a page control and a search box on a sheet, as the plug forms have.
struct LendingForm : QWidget {
    TPageControl* pgc;
    QWidget* tsSearch;
    QWidget* tsNew;
    QWidget* tsThird;
    QWidget* pnSearch;
    QLabel* above;
    QLabel* below;
    LendingForm()
    {
        auto* lay = new QVBoxLayout(this);
        pgc = new TPageControl;
        lay->addWidget(pgc);
        tsSearch = new QWidget;
        tsSearch->setObjectName("tsSearch");
        tsNew = new QWidget;
        tsNew->setObjectName("tsNew");
        tsThird = new QWidget;
        pgc->AddSheet(tsSearch, "Търсене");
        pgc->AddSheet(tsNew, "Въвеждане на нов АУАН");
        pgc->AddSheet(tsThird, "Трета");
        pgc->setTabToolTip(1, "нов документ");
        pgc->SetSheetVisible(tsNew, false);
        pgc->setCurrentIndex(2);
        auto* sl = new QVBoxLayout(tsSearch);
        above = new QLabel("горе");
        pnSearch = new QWidget;
        pnSearch->setObjectName("pnSearch");
        below = new QLabel("долу");
        sl->addWidget(above);
        sl->addWidget(pnSearch, 2);
        sl->addWidget(below);
    }
    QStringList state() const
    {
        QStringList s;
        for (int i = 0; i < pgc->count(); ++i)
            s << QString("%1|%2|%3|%4").arg(pgc->widget(i)->objectName(), pgc->tabText(i))
                     .arg(pgc->isTabVisible(i)).arg(pgc->tabToolTip(i));
        s << QString("current=%1").arg(pgc->currentIndex());
        return s;
    }
};
} // namespace

TEST(Lending, ASheetLentAndTakenBackLeavesThePageControlAsItWas)
{
    LendingForm f;
    f.show();
    const QStringList before = f.state();
    QWidget host;
    new QVBoxLayout(&host);
    QWidget* holder = Lend(f.tsNew, &host);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(IsLent(f.tsNew));
    EXPECT_EQ(f.pgc->count(), 2);
    EXPECT_TRUE(host.isAncestorOf(f.tsNew));
    host.show();
    EXPECT_TRUE(f.tsNew->isVisible());

    EXPECT_TRUE(TakeBack(f.tsNew));   // BackDTS
    EXPECT_FALSE(IsLent(f.tsNew));
    EXPECT_EQ(f.state(), before);
    EXPECT_FALSE(TakeBack(f.tsNew));   // not lent any more
}

TEST(Lending, ABoxGoesBackOntoItsSheetInItsPlace)
{
    LendingForm f;
    f.show();
    auto* sl = qobject_cast<QBoxLayout*>(f.tsSearch->layout());
    QWidget host;
    new QVBoxLayout(&host);
    Lend(f.pnSearch, &host);
    EXPECT_EQ(sl->indexOf(f.pnSearch), -1);
    EXPECT_TRUE(TakeBack(f.pnSearch));   // BackSPan
    EXPECT_EQ(f.pnSearch->parentWidget(), f.tsSearch);
    EXPECT_EQ(sl->indexOf(f.pnSearch), 1);
    EXPECT_EQ(sl->stretch(1), 2);
    EXPECT_FALSE(f.pnSearch->isHidden());
}

TEST(Lending, DestroyingTheHostWindowFirstNeverDestroysTheLentSheet)
{
    LendingForm f;
    const QStringList before = f.state();
    QPointer<QWidget> sheet = f.tsNew;
    QPointer<QWidget> box = f.pnSearch;
    {
        auto host = std::make_unique<QWidget>();
        new QVBoxLayout(host.get());
        Lend(f.tsNew, host.get());
        Lend(f.pnSearch, host.get());
        host->show();
    }   // the host's window goes while both are lent
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(box);
    EXPECT_EQ(f.state(), before);
    EXPECT_EQ(f.pnSearch->parentWidget(), f.tsSearch);
    EXPECT_FALSE(IsLent(f.tsNew));
}
