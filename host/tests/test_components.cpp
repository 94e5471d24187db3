// The smaller host components: the three-state button, the collapsible box,
// the whole-number edit, the key filters, the check-list routines, the blink
// hint, the grid and its exports, the lending of sheets to the host, the
// wheel in a scrolled form and the look of a field locked by a show mode.
#include "host/common/Blink.h"
#include "host/common/CheckLists.h"
#include "host/common/KeyFilters.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TDBHintGrid.h"
#include "host/comps/TNewB.h"
#include "host/kit/DsStrings.h"
#include "host/kit/TIntEdit.h"
#include "platform/data/MemTable.h"
#include "platform/ui/BlinkHint.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WheelGuard.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"

#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QWheelEvent>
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
// The events go straight to the widget and are handled before sendEvent returns, so the text can
// be read right after. The key code is 0: a filter has just the character to go by.
void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

// Three rows in the order 12, 4, 30. Sorting by id moves them, while sorting by beds downwards
// (120.5, 8, 3) leaves them as they are. The second name holds "<", ">" and "&" for the HTML
// export. Changing a row here changes the expected orders in the grid and export tests.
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
        // The third row has a zero date and its field is left unset, which gives the date sort an
        // empty value to place.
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

// Needs the unzip program on the path. When it is absent, fails or takes longer than ten seconds,
// the text may be empty or cut short, so callers should assert on it before they search in it.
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
    // Counts the changes made by clicks and by SetState alike, so that the last check can tell the
    // two apart.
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
    // Setting the state from code changes the text but sends no signal: the count stays at the
    // three clicks.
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
    // The caption is changed from within the folding itself, the moment at which a form puts a
    // summary of the box's content into its title.
    QObject::connect(box, &TBetterGroupBox::Minimized, [box] {
        box->SetCaption("Адрес на нарушение : гр. Варна, ул. Шипка 5");
    });
    box->SetMinimized(true);
    EXPECT_TRUE(box->IsMinimized());
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(box->Caption(), "Адрес на нарушение : гр. Варна, ул. Шипка 5");
    // Compared by its end, because the title may carry something in front of the caption.
    EXPECT_TRUE(box->title().endsWith(box->Caption()));
    EXPECT_LT(box->maximumHeight(), 60);
    box->SetMinimized(false);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_FALSE(hiddenOne->isVisible());   // was hidden before folding, stays hidden
}

TEST(TBetterGroupBox, FoldedItTakesTheFocusAndSpaceOpensIt)
{
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* before = new QLineEdit;
    lay->addWidget(before);
    auto* box = new TBetterGroupBox("Място на нарушението");
    lay->addWidget(box);
    auto* inner = new QVBoxLayout(box);
    auto* ed = new QLineEdit;
    inner->addWidget(ed);
    form.resize(400, 300);
    form.show();
    // Qt gives the keyboard focus to widgets of the active window, so without this the hasFocus
    // checks below would fail.
    QApplication::setActiveWindow(&form);
    box->SetMinimized(true);
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);   // unless asked, Tab passes a folded box by
    box->SetMinimized(false);
    box->SetFocusWhenFolded(true);
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);   // open, its controls take the focus
    box->SetMinimized(true);
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    // Tab is pressed from the field before the box: the folded box has to be the next stop, since
    // the edit inside it is hidden.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());
    // other keys leave it folded
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_TRUE(box->IsMinimized());
    // Space does three things at once: it unfolds the box, moves the focus on to the edit inside
    // and takes the box itself out of the Tab order again.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->IsMinimized());
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->hasFocus());
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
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
    // The letter is dropped and the digits around it are kept, so "1a2" leaves 12 and not 1.
    typeText(&ed, "1a2");
    EXPECT_EQ(ed.text(), "12");
}

TEST(KeyFilters, LetThroughOnlyTheirCharacters)
{
    // A "?" in kept stands for the decimal separator of the running system, which is put in before
    // the comparison.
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
        // The filter turns a typed point into the system's separator: with a comma in use,
        // "-12a.5" has to come out as "-12,5".
        want.replace('?', sep);
        // The blank in the table's kept text is taken out for this filter, so "8001a2-3 4" is
        // expected to leave 8001234.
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
    // Items 0 and 2 were ticked, so now 1 and 3 are: id 5, and position 3 for the item added
    // without an id.
    clbReverseChecks(&clb);
    EXPECT_EQ(clbGetCheckedIds(&clb), "5,3");   // the item without an id counts by its position
    clbSelectAllChecks(&clb);
    // The 3 appears twice: first as the id of "Номер на акт", then as the position of the last
    // item.
    EXPECT_EQ(clbGetCheckedIds(&clb), "3,5,7,3");
    clbClearSelectedChecks(&clb);
    EXPECT_EQ(clbGetCheckedIds(&clb), "");
}

TEST(CheckLists, AListInColumnsShowsEveryItemWithoutScrolling)
{
    // With three columns, 1 and 3 items fill one row at most, 4 begins a second one, and 11 leaves
    // the fourth row with two items.
    for (const int items : {1, 3, 4, 11}) {
        SCOPED_TRACE(items);
        TCheckListBox clb;
        clb.SetColumns(3);
        for (int i = 0; i < items; ++i)
            clb.AddItem(QString("Допълнително поле номер %1").arg(i + 1));
        clb.ShowEveryItem();
        // The narrowest width the list allows is the hardest case for showing all columns without
        // a scroll bar.
        clb.resize(clb.minimumWidth(), clb.height());
        clb.show();
        QApplication::processEvents();
        const QRect last = clb.visualItemRect(clb.item(items - 1));
        EXPECT_TRUE(clb.viewport()->rect().contains(last)) << "the last item is in sight";
        EXPECT_FALSE(clb.verticalScrollBar()->isVisible());
        // the last item's row is the last one: the rows take what they need and no more
        const int row = clb.gridSize().height();
        // Integer division gives the row of the last item: for 11 items 10 / 3 = 3, so its top
        // lies three row heights down.
        EXPECT_EQ(last.top(), ((items - 1) / 3) * row);
        EXPECT_GE(clb.viewport()->height(), last.top() + row);
        // The view has room for the last row but not for a whole empty one after it.
        EXPECT_LT(clb.viewport()->height(), last.top() + 2 * row);
    }
}

TEST(BlinkControl, IsRecordedUnderTheScriptedService)
{
    // While this object lives, hints are recorded instead of being shown, which is why the edit
    // needs neither a form nor to be visible.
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
    // 32768 is 0x008000. The low byte of these colours is red and the middle one green, so 255 is
    // pure red and this a half-bright green.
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
    // The form holds just a line edit, so any label found in it must be the hint.
    auto hints = form.findChildren<QLabel*>();
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0]->text(), "Изберете район");
    EXPECT_TRUE(hints[0]->isVisible());
    EXPECT_GE(hints[0]->y(), ed->geometry().bottom());
    // The colour 255 has its red in the low byte, and comes out as #ff0000 in the style sheet's
    // order.
    EXPECT_TRUE(hints[0]->styleSheet().contains("#ff0000"));
}

TEST(DsStrings, OneEntryPerRow)
{
    auto t = objects();
    // The list starts with an old entry. Three entries afterwards, not four, show that ds2strings
    // replaces the content instead of appending to it.
    TIdItemList list{{1, "старо"}};
    ds2strings(*t, list);
    ASSERT_EQ(list.size(), 3u);
    // The rows keep the dataset's order, so index 1 is the second row appended, with id 4.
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
    // The numbers are dataset rows in the order shown: id 4 is row 1, id 12 is row 0 and id 30 is
    // row 2. Sorting rearranges the view and leaves the dataset's own numbering alone.
    EXPECT_EQ(grid.DataRowsInViewOrder(), std::vector<int>({1, 0, 2}));
    grid.SortByField("vnobj_beds", Qt::DescendingOrder);
    EXPECT_EQ(grid.DataRowsInViewOrder(), std::vector<int>({0, 1, 2}));
    grid.SortByField("vnobj_date");
    EXPECT_EQ(grid.DataRowAt(2), 0);   // empty date first, then 2023, then 2024
    // Choosing a row by its dataset number also moves the dataset's cursor, so the field read next
    // belongs to row 1 whatever the sort order is.
    grid.SetCurrentDataRow(1);
    EXPECT_EQ(t->FieldByName("vnobj_id").AsInteger(), 4);
    // CellHint takes the row as shown while StringAt takes the dataset's, so the number has to go
    // through DataRowAt first.
    EXPECT_EQ(grid.CellHint(0, 1), t->StringAt(grid.DataRowAt(0), 1));
    t->FieldByName("vnobj_beds").SetVisible(false);
    // The grid is told to read the fields again after one was hidden; the captions are compared
    // after that.
    grid.Refresh();
    EXPECT_EQ(grid.ColumnCaptions(), QStringList({"Номер", "Обект-име", "Дата"}));
    // The hint is set under upper case and read under lower case: field names match without regard
    // to case.
    grid.SetColumnHint("VNOBJ_NAME", "Името на обекта");
    EXPECT_EQ(grid.ColumnHint("vnobj_name"), "Името на обекта");
}

TEST(GridExport, WritesXlsxAndUtf8Html)
{
    QTemporaryDir dir;
    auto t = objects();
    TDataGrid grid;
    grid.SetDataSet(t);
    // Sorted before exporting, so that the files can show whether they follow the grid's order or
    // the dataset's.
    grid.SortByField("vnobj_id");
    const QString xlsx = dir.filePath("справка.xlsx");
    ExportGridToExcel(grid, xlsx, "Обекти");
    ASSERT_TRUE(QFile::exists(xlsx));
    const QString strings = unzipEntry(xlsx, "xl/sharedStrings.xml");
    const QString sheet = unzipEntry(xlsx, "xl/worksheets/sheet1.xml");
    const QString book = unzipEntry(xlsx, "xl/workbook.xml");
    // Stops here when the sheet could not be read; otherwise each check below would fail for a
    // reason that has nothing to do with the export.
    ASSERT_FALSE(sheet.isEmpty()) << "unzip could not read the workbook";
    EXPECT_TRUE(strings.contains("Обект-име"));
    EXPECT_TRUE(strings.contains("Хотел „Черно море“"));
    EXPECT_TRUE(book.contains("Обекти"));
    EXPECT_TRUE(sheet.contains("<v>120.5</v>"));   // a number stays a number
    // Rows in the grid's order: 4, 12, 30 in the first column.
    const int p4 = sheet.indexOf("<v>4</v>"), p12 = sheet.indexOf("<v>12</v>"), p30 = sheet.indexOf("<v>30</v>");
    // indexOf gives -1 for a missing value, so p4 > 0 makes sure that the first number was found
    // and the comparisons that follow cover the other two.
    EXPECT_TRUE(p4 > 0 && p4 < p12 && p12 < p30);
    // The date is stored as its whole day number, not as text, so a spreadsheet can calculate with
    // it.
    EXPECT_TRUE(sheet.contains(QString("<v>%1</v>").arg(int(EncodeDate(2024, 5, 1).Value))));

    const QString html = dir.filePath("справка.html");
    ExportGridToHTML(grid, html, "Справка обекти");
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(text.contains("<th>Обект-име</th>"));
    EXPECT_TRUE(text.contains("Къща за гости &lt;Бор&gt; &amp; син"));
    // "Къща" has id 4 and "Хотел" id 12: the HTML follows the sorted grid too, though the dataset
    // has them the other way round.
    EXPECT_LT(text.indexOf("Къща"), text.indexOf("Хотел"));

    // The target folder does not exist. Both exports must raise an error rather than return as
    // though a file had been written.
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
        // The sheet at index 1 gets a tooltip and a hidden tab, and the sheet after it is the
        // current one. Lending removes the tab, so all of this is lost unless it is remembered and
        // put back.
        pgc->setTabToolTip(1, "нов документ");
        pgc->SetSheetVisible(tsNew, false);
        pgc->setCurrentIndex(2);
        auto* sl = new QVBoxLayout(tsSearch);
        above = new QLabel("горе");
        pnSearch = new QWidget;
        pnSearch->setObjectName("pnSearch");
        below = new QLabel("долу");
        sl->addWidget(above);
        // The stretch of 2 and the place between two labels are what the box has to get back when
        // it returns.
        sl->addWidget(pnSearch, 2);
        sl->addWidget(below);
    }
    // One line per tab, then the current index. The lent sheet at rest gives "tsNew|Въвеждане на
    // нов АУАН|0|нов документ", so a single comparison of two lists covers order, caption,
    // visibility, tooltip and selection.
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
    // Taken before lending, as the list to compare with once the sheet is back.
    const QStringList before = f.state();
    QWidget host;
    new QVBoxLayout(&host);
    QWidget* holder = Lend(f.tsNew, &host);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(IsLent(f.tsNew));
    EXPECT_EQ(f.pgc->count(), 2);
    EXPECT_TRUE(host.isAncestorOf(f.tsNew));
    host.show();
    // Its tab was hidden in the page control, yet in the host the sheet is shown.
    EXPECT_TRUE(f.tsNew->isVisible());

    EXPECT_TRUE(TakeBack(f.tsNew));   // BackDTS
    EXPECT_FALSE(IsLent(f.tsNew));
    EXPECT_EQ(f.state(), before);
    // Taking back a sheet that is already home gives false and changes nothing further, so a
    // caller may ask twice.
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
    // The layout has let go of the box entirely; index 1 below therefore comes from TakeBack and
    // is not a leftover.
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
    // A QPointer turns null when its widget is destroyed, which lets the test ask whether the
    // sheet and the box outlived the host.
    QPointer<QWidget> sheet = f.tsNew;
    QPointer<QWidget> box = f.pnSearch;
    {
        // Qt deletes a widget's children together with it. Both lent widgets are inside the host
        // here, so they have to be returned before its children are destroyed.
        auto host = std::make_unique<QWidget>();
        new QVBoxLayout(host.get());
        Lend(f.tsNew, host.get());
        Lend(f.pnSearch, host.get());
        host->show();
    }   // the host's window goes while both are lent
    // Asserted first, because the checks below would otherwise reach into destroyed widgets.
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(box);
    EXPECT_EQ(f.state(), before);
    EXPECT_EQ(f.pnSearch->parentWidget(), f.tsSearch);
    EXPECT_FALSE(IsLent(f.tsNew));
}

// ------------------------------------------------ a field out of sight, the wheel, the locked look

namespace {

// The rectangle of w in the coordinates of in, which must be an ancestor of w, as QWidget::mapTo
// requires.
QRect rectIn(const QWidget* w, const QWidget* in) { return QRect(w->mapTo(in, QPoint(0, 0)), w->size()); }

// A scrolled form of two pages; the ordinance sits on the second page, in a
// folded group, far below the top, with a combo right under it and an edit
// to its right.
struct FarFieldForm {
    // Declared first because the scroll area takes it as parent in its own initializer. The other
    // widgets end up under it through the layouts and are deleted with it.
    QWidget form;
    QScrollArea* sbx = new QScrollArea(&form);
    QTabWidget* pages = new QTabWidget;
    QWidget* page1 = new QWidget;
    QWidget* page2 = new QWidget;
    TBetterGroupBox* grp = new TBetterGroupBox(QStringLiteral("Нарушена наредба"));
    TComboBoxNew* cbnNaredba = new TComboBoxNew;
    TComboBoxNew* cbnArticle = new TComboBoxNew;
    QLineEdit* edNote = new QLineEdit;
    QLineEdit* edFirst = new QLineEdit;

    FarFieldForm()
    {
        form.setObjectName("frmFar");
        pages->setUsesScrollButtons(false);
        cbnNaredba->setObjectName("cbnNaredba");
        cbnArticle->setObjectName("cbnArticle");
        edNote->setObjectName("edNote");
        edFirst->setObjectName("edFirst");
        cbnNaredba->SetItems({{1, "Наредба за обществения ред"}, {2, "Наредба за търговията"}});
        cbnArticle->SetItems({{5, "чл. 12, т. 3"}});
        auto* l1 = new QVBoxLayout(page1);
        l1->addWidget(edFirst);
        l1->addStretch();
        auto* filler = new QLabel(QStringLiteral("Описание на обстоятелствата"));
        // At 900 pixels in a form 360 high, the filler pushes the group well below what the scroll
        // area can show at first.
        filler->setMinimumHeight(900);
        filler->setAlignment(Qt::AlignTop);
        auto* grid = new QGridLayout(grp);
        grid->addWidget(new QLabel(QStringLiteral("Наредба")), 0, 0);
        grid->addWidget(cbnNaredba, 0, 1);
        grid->addWidget(edNote, 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Точка")), 1, 0);
        grid->addWidget(cbnArticle, 1, 1);
        grid->setVerticalSpacing(2);
        auto* l2 = new QVBoxLayout(page2);
        l2->addWidget(filler);
        l2->addWidget(grp);
        l2->addStretch();
        pages->addTab(page1, QStringLiteral("Акт - Първа Страница"));
        pages->addTab(page2, QStringLiteral("Акт - Втора Страница"));
        sbx->setWidget(pages);
        sbx->setWidgetResizable(true);
        tbx::ui::ScrollsDownOnly(sbx);
        auto* lay = new QVBoxLayout(&form);
        lay->addWidget(sbx);
        form.resize(560, 360);
        // Folded before the form is shown, so the combo starts out hidden by its page, by its
        // group and by its scroll position.
        grp->SetMinimized(true);
        form.show();
        form.activateWindow();
        // Lets the layouts settle; the positions the tests measure are not reliable before that.
        QApplication::processEvents();
    }
    // The field's rectangle within what the scroll area shows.
    bool inSight(const QWidget* w) const
    {
        // Both rectangles are brought into the form's coordinates. The field counts as in sight
        // when it lies in the viewport whole, not when a part of it shows.
        const QRect vp(sbx->viewport()->mapTo(&form, QPoint(0, 0)), sbx->viewport()->size());
        return vp.contains(rectIn(w, &form));
    }
};

} // namespace

TEST(BlinkControl, BringsAFarFieldIntoSightFocusesItAndHintsBesideIt)
{
    FarFieldForm f;
    // The starting position is asserted, since the later checks would prove nothing if the combo
    // had been in sight from the beginning.
    ASSERT_EQ(f.pages->currentWidget(), f.page1);
    ASSERT_TRUE(f.grp->IsMinimized());
    ASSERT_FALSE(f.cbnNaredba->isVisible());
    TScriptedDialogs dlg;
    // The hint is recorded and drawn as well, so that its place can be measured.
    dlg.SetShowBlinks(true);
    BlinkControl(f.cbnNaredba, "Изберете Наредба !", clBlinkRed, 3);
    QApplication::processEvents();

    // recorded as before
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Control, "cbnNaredba");
    EXPECT_EQ(dlg.Blinks()[0].Text, "Изберете Наредба !");
    // its page, its group, its place in the scroll area, the focus
    EXPECT_EQ(f.pages->currentWidget(), f.page2);
    EXPECT_FALSE(f.grp->IsMinimized());
    EXPECT_TRUE(f.cbnNaredba->isVisible());
    EXPECT_GT(f.sbx->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(f.inSight(f.cbnNaredba));
    EXPECT_TRUE(f.cbnNaredba->hasFocus());
    // the hint: beside the combo, over neither it nor its neighbours, inside the window
    QLabel* hint = nullptr;
    // Looks at direct children of the window alone: the hint belongs to the window, while the
    // labels of the pages lie deeper. The name prefix picks it out.
    for (QLabel* l : f.form.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName().startsWith("blinkhint_"))
            hint = l;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    const QRect h = hint->geometry();
    EXPECT_TRUE(f.form.rect().contains(h));
    const QRect own = rectIn(f.cbnNaredba, &f.form);
    EXPECT_FALSE(h.intersects(own));
    // Growing the hint by 6 pixels on each side must make it touch the combo, so the gap between
    // them is smaller than that. The check before it makes sure they do not overlap.
    EXPECT_TRUE(h.adjusted(-6, -6, 6, 6).intersects(own)) << "the hint stands beside its field";
    // The combo below and the edit to the right take the nearest places, so the hint has to find
    // one that covers neither.
    for (QWidget* w : std::initializer_list<QWidget*>{f.cbnArticle, f.edNote})
        EXPECT_FALSE(h.intersects(rectIn(w, &f.form))) << "the hint covers " << w->objectName().toStdString();
    EXPECT_TRUE(f.form.grab().save(tbxtest::ShotPath("blink_far_field.png")));
    tbxtest::ExpectLooksRight(&f.form);
}

TEST(BlinkControl, AFieldInSightStaysWhereItIs)
{
    FarFieldForm f;
    TScriptedDialogs dlg;
    BlinkControl(f.edFirst, "Въведете номер на Акт!");
    EXPECT_EQ(f.pages->currentWidget(), f.page1);
    // The scroll bar has room to move in this form, so a value of 0 means that the field was left
    // where it was.
    EXPECT_EQ(f.sbx->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(f.grp->IsMinimized()) << "a box the field is not in stays folded";
    EXPECT_TRUE(f.edFirst->hasFocus());
    EXPECT_EQ(dlg.Blinks().size(), 1u);
}

TEST(BlinkHint, GoesBelowWhenFreeAboveWhenBelowIsTakenAndCoversLeastOtherwise)
{
    QWidget form;
    form.resize(420, 300);
    auto* top = new QLineEdit(&form);
    top->setGeometry(10, 10, 200, 24);
    auto* mid = new QLineEdit(&form);
    mid->setGeometry(10, 120, 200, 24);
    auto* under = new QComboBox(&form);
    // The combo begins at y 146, exactly where a hint for the middle edit would go: 120 + 24 + a
    // gap of 2.
    under->setGeometry(10, 146, 200, 24);
    auto* left = new QLineEdit(&form);
    // Below this edit a hint would end at 250 + 24 + 2 + 26 = 302, past the form's height of 300.
    // The fields above and to the right take the other places, so some neighbour may have to be
    // covered.
    left->setGeometry(10, 250, 200, 24);
    auto* above = new QLineEdit(&form);
    above->setGeometry(10, 222, 400, 24);
    auto* right = new QLineEdit(&form);
    right->setGeometry(214, 250, 196, 24);
    form.show();
    QApplication::processEvents();
    const QSize size(150, 26);
    // nothing below the first edit
    EXPECT_EQ(HintPlace(top, size), QPoint(10, 10 + 24 + 2));
    // a combo right under the middle one: the hint goes above it
    const QPoint p = HintPlace(mid, size);
    EXPECT_FALSE(QRect(p, size).intersects(under->geometry()));
    EXPECT_FALSE(QRect(p, size).intersects(mid->geometry()));
    EXPECT_LT(p.y(), mid->y());
    // at the bottom edge with fields above and to the right: it stays in the window
    const QRect r(HintPlace(left, size), size);
    EXPECT_TRUE(form.rect().contains(r));
    // Whatever else has to be covered, the field that the hint speaks of stays free.
    EXPECT_FALSE(r.intersects(left->geometry()));
}

namespace {

// A scrolled form with every kind of field the wheel could change: the
// platform's combo and date field, and plain Qt combos and spin boxes.
struct WheelForm {
    QWidget form;
    QScrollArea* sbx = new QScrollArea(&form);
    QWidget* content = new QWidget;
    QComboBox* cbPlain = new QComboBox;
    TComboBoxNew* cbnRegion = new TComboBoxNew;
    QSpinBox* spCount = new QSpinBox;
    QDoubleSpinBox* spSum = new QDoubleSpinBox;
    TDateEdit* dtpDate = new TDateEdit;
    QDateEdit* dePlain = new QDateEdit;

    WheelForm()
    {
        cbPlain->addItems({"Област София", "Област Пловдив", "Област Варна"});
        cbnRegion->SetItems({{1, "Младост"}, {2, "Лозенец"}, {3, "Център"}});
        // The first item is chosen so that a notch down has a next one to go to. The plain combo
        // starts at its first item as well.
        cbnRegion->SetItemIndex(0);
        spCount->setValue(5);
        spSum->setValue(12.5);
        dtpDate->SetDate(EncodeDate(2024, 3, 15));
        dePlain->setDate(QDate(2024, 3, 15));
        auto* tall = new QLabel(QStringLiteral("Описание"));
        // Makes the content 1200 pixels high in a form of 300, which gives the scroll bar
        // something to scroll.
        tall->setMinimumHeight(1200);
        ui::Apply(content, ui::Column({ui::Item(cbPlain), ui::Item(cbnRegion), ui::Item(spCount), ui::Item(spSum),
                                       ui::Item(dtpDate), ui::Item(dePlain), ui::Item(tall)}));
        sbx->setWidget(content);
        sbx->setWidgetResizable(true);
        auto* lay = new QVBoxLayout(&form);
        lay->addWidget(sbx);
        form.resize(400, 300);
        form.show();
        form.activateWindow();
        QApplication::processEvents();
    }
    // Combos are compared by index, spin boxes and date fields by text. Any other type gives an
    // empty text, and the test with the focus would then fail because nothing seems to change.
    QString value(QWidget* w) const
    {
        if (auto* cb = qobject_cast<QComboBox*>(w))
            return QString::number(cb->currentIndex());
        if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
            return sb->text();
        return QString();
    }
};

// The wheel turned one notch down over w, as the program would pass it on.
void wheelDown(QWidget* w, QWidget* target = nullptr)
{
    // The target is the child that lies under the mouse, such as the line edit of an editable
    // combo; without one the field itself gets the event.
    QWidget* to = target ? target : w;
    const QPointF local(to->width() / 2.0, to->height() / 2.0);
    // 120 units are one notch of a usual wheel, and the minus sign turns it towards the user, that
    // is down.
    QWheelEvent e(local, to->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &e);
}

} // namespace

TEST(WheelGuard, AnUnfocusedFieldKeepsItsValueAndTheFormScrolls)
{
    WheelForm f;
    // Without the guard the fields would change under the wheel, so its presence is asserted apart
    // from its effect.
    ASSERT_TRUE(WheelGuardInstalled());
    QScrollBar* bar = f.sbx->verticalScrollBar();
    QWidget* fields[] = {f.cbPlain, f.cbnRegion, f.spCount, f.spSum, f.dtpDate, f.dePlain};
    for (QWidget* w : fields) {
        SCOPED_TRACE(w->metaObject()->className());
        // A wheel never gives these fields the focus (that would let it change them).
        EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus);
        // The focus is taken off the fields and the bar put back to the top on each round, so one
        // field's result does not carry over to the next.
        f.sbx->setFocus();
        bar->setValue(0);
        const QString before = f.value(w);
        wheelDown(w);
        EXPECT_EQ(f.value(w), before) << "the value stays";
        EXPECT_GT(bar->value(), 0) << "the form scrolls";
    }
    // over the text of an editable combo the same holds
    f.cbnRegion->SetAllowFreeText(true);
    ASSERT_NE(f.cbnRegion->lineEdit(), nullptr);
    f.sbx->setFocus();
    bar->setValue(0);
    // The event goes to the combo's inner line edit: the guard has to recognise the combo from its
    // child.
    wheelDown(f.cbnRegion, f.cbnRegion->lineEdit());
    EXPECT_EQ(f.cbnRegion->currentIndex(), 0);
    EXPECT_GT(bar->value(), 0);
}

TEST(WheelGuard, AFocusedFieldTakesTheWheel)
{
    WheelForm f;
    QScrollBar* bar = f.sbx->verticalScrollBar();
    QWidget* fields[] = {f.cbPlain, f.cbnRegion, f.spCount, f.spSum, f.dtpDate, f.dePlain};
    for (QWidget* w : fields) {
        SCOPED_TRACE(w->metaObject()->className());
        bar->setValue(0);
        w->setFocus();
        ASSERT_TRUE(w->hasFocus());
        const QString before = f.value(w);
        wheelDown(w);
        // Each start value leaves room to turn, for example the count goes from 5 and the combos
        // from index 0, so an unchanged value means that the wheel was not taken.
        EXPECT_NE(f.value(w), before) << "the clerk who works in the field turns its value";
        EXPECT_EQ(bar->value(), 0);
    }
}

TEST(WheelGuard, AFieldOutsideAScrolledFormTakesTheWheelAsUsual)
{
    // Installed by name, so that the combo's change shows how the guard treats a field without a
    // scrolled form, and not that the guard is absent.
    InstallWheelGuard();
    QWidget form;
    auto* cb = new QComboBox(&form);
    cb->addItems({"първи", "втори"});
    auto* lay = new QVBoxLayout(&form);
    lay->addWidget(cb);
    form.show();
    QApplication::processEvents();
    wheelDown(cb);
    EXPECT_EQ(cb->currentIndex(), 1);
}

namespace {

// The colour most pixels of the widget's picture have, and how dark its
// darkest pixel is (0 black .. 255 white).
struct Look {
    // The starting 255 is the lightest value, so the first pixel looked at can already lower it.
    QColor ground;
    int darkest = 255;
};
Look LookOf(QWidget* w)
{
    const QImage img = w->grab().toImage();
    QHash<QRgb, int> count;
    Look l;
    // Three pixels along each edge are left out to keep the frame and its shadow from counting. A
    // picture of six pixels or less in either direction gives no counts at all, and then ground is
    // black and darkest stays 255.
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x) {
            const QRgb c = img.pixel(x, y);
            ++count[c];
            l.darkest = std::min(l.darkest, qGray(c));
        }
    QRgb best = 0;
    int most = -1;
    // When two colours are equally frequent the one met first wins, and a hash has no fixed order.
    // The result is meaningful where one ground clearly prevails.
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    l.ground = QColor(best);
    return l;
}

struct LockForm {
    QWidget form;
    QLineEdit* edName = new QLineEdit("Петър Иванов");
    QPlainTextEdit* mmDescr = new QPlainTextEdit("Търговия без разрешение");
    TComboBoxNew* cbnRajon = new TComboBoxNew;
    QComboBox* cbCreator = new QComboBox;
    TDateEdit* dtpDate = new TDateEdit;
    QTimeEdit* dtpTime = new QTimeEdit(QTime(10, 30));
    QSpinBox* spCount = new QSpinBox;
    QCheckBox* chkWrong = new QCheckBox("Сгрешен/Непълен АУАН");
    QFrame* rgType = new QFrame;
    QRadioButton* rbPerson = new QRadioButton("Физическо лице");
    QLineEdit* edRed = new QLineEdit("в червено");   // a field with a palette of its own
    QLineEdit* edOpen = new QLineEdit("отворено поле");

    LockForm()
    {
        cbnRajon->SetItems({{1, "Младост"}, {2, "Лозенец"}});
        cbnRajon->SetItemIndex(0);
        cbCreator->setEditable(true);
        cbCreator->setEditText("Иван Петров");
        dtpDate->SetDate(EncodeDate(2024, 3, 15));
        dtpTime->setDisplayFormat("HH:mm");
        spCount->setValue(5);
        chkWrong->setChecked(true);
        rbPerson->setChecked(true);
        auto* rl = new QHBoxLayout(rgType);
        rl->addWidget(rbPerson);
        rl->addWidget(new QRadioButton("Юридическо лице"));
        // A copy of the palette is changed and set, which gives this edit a palette of its own
        // that unlocking must bring back.
        QPalette red = edRed->palette();
        red.setColor(QPalette::Text, Qt::red);
        edRed->setPalette(red);
        mmDescr->setMaximumHeight(60);
        ui::Apply(&form, ui::Form({ui::Field("Име", edName), ui::Field("Описание", mmDescr), ui::Field("Район", cbnRajon),
                                   ui::Field("Изготвен от", cbCreator), ui::Field("Дата", dtpDate),
                                   ui::Field("Около", dtpTime), ui::Field("Брой", spCount), ui::Field("", chkWrong),
                                   ui::Field("Лице", rgType), ui::Field("Бележка", edRed),
                                   ui::Field("Отворено", edOpen)}));
        form.resize(420, 380);
        form.show();
        QApplication::processEvents();
    }
    // Leaves out edOpen, which stays open for comparison, and rbPerson, which is locked through
    // its frame rgType.
    std::vector<QWidget*> Locked() const
    {
        return {edName, mmDescr, cbnRajon, cbCreator, dtpDate, dtpTime, spCount, chkWrong, rgType, edRed};
    }
};

} // namespace

TEST(ShowLock, EveryLockedFieldHasTheOneLookAndKeepsItsTextReadable)
{
    LockForm f;
    EXPECT_TRUE(f.form.grab().save(tbxtest::ShotPath("show_lock_open.png")));
    tbxtest::ExpectLooksRight(&f.form);
    // Remembered because locking draws this combo in another style; after unlocking it must be
    // this very style object again.
    QStyle* ownComboStyle = f.cbnRajon->style();
    for (QWidget* w : f.Locked())
        SetShowLocked(w, true);
    QApplication::processEvents();
    EXPECT_TRUE(f.form.grab().save(tbxtest::ShotPath("show_lock_locked.png")));
    tbxtest::ExpectLooksRight(&f.form);

    const QColor text = f.form.palette().color(QPalette::Active, QPalette::Text);
    const QColor shade = LockedFieldColor(&f.form);
    EXPECT_NE(shade, f.form.palette().color(QPalette::Active, QPalette::Base)) << "locked is not the open white";
    for (QWidget* w : f.Locked()) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_TRUE(IsShowLocked(w));
        const bool textField = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        // Text fields stay enabled and turn read-only, so their text can still be marked and
        // copied. The other kinds have no such state and are disabled.
        if (textField) {
            EXPECT_TRUE(w->isEnabled()) << "text stays selectable";
            EXPECT_TRUE(qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->isReadOnly()
                                                    : qobject_cast<QPlainTextEdit*>(w)->isReadOnly());
        } else {
            EXPECT_FALSE(w->isEnabled());
        }
        // whichever colour group the field draws with, the same shade and a normal text colour
        const QPalette::ColorGroup g = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        EXPECT_EQ(w->palette().color(g, QPalette::Base), shade);
        // This edit brings its own red text, so the form's normal text colour is not expected of
        // it.
        if (w != f.edRed) {
            EXPECT_EQ(w->palette().color(g, QPalette::Text), text);
            EXPECT_EQ(w->palette().color(g, QPalette::WindowText), f.form.palette().color(QPalette::Active, QPalette::WindowText));
        }
    }
    // as drawn: the fields one types in show the shade as their ground, and every text is dark
    for (QWidget* w : std::initializer_list<QWidget*>{f.edName, f.mmDescr, f.cbCreator, f.dtpDate, f.dtpTime, f.spCount}) {
        SCOPED_TRACE(w->metaObject()->className());
        // Palettes say what a field should use and the picture what it did use: a style may ignore
        // the palette, so both are checked.
        const Look l = LookOf(w);
        EXPECT_EQ(l.ground, shade);
        EXPECT_LT(l.darkest, 90) << "the text reads as dark as in an open field";
    }
    // Here just the text is measured, as a check box or a radio button has no field ground of its
    // own.
    for (QWidget* w : std::initializer_list<QWidget*>{f.cbnRajon, f.chkWrong, f.rbPerson})
        EXPECT_LT(LookOf(w).darkest, 90) << w->metaObject()->className();
    EXPECT_EQ(LookOf(f.edOpen).ground, f.form.palette().color(QPalette::Active, QPalette::Base)) << "an open field stays white";

    // a combo one only picks from is drawn as a field, like the locked edits
    const Look combo = LookOf(f.cbnRajon);
    EXPECT_EQ(combo.ground, shade);

    // unlocked: usable again and as it looked before
    for (QWidget* w : f.Locked())
        SetShowLocked(w, false);
    for (QWidget* w : f.Locked()) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_FALSE(IsShowLocked(w));
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), f.form.palette().color(QPalette::Active, QPalette::Base));
    }
    EXPECT_FALSE(f.edName->isReadOnly());
    EXPECT_FALSE(f.mmDescr->isReadOnly());
    // The attribute marks a widget that was given its own palette. Equal colours alone would not
    // show that the edit follows its parent again.
    EXPECT_FALSE(f.edName->testAttribute(Qt::WA_SetPalette)) << "an inherited palette is inherited again";
    EXPECT_EQ(f.cbnRajon->style(), ownComboStyle) << "the platform combo has its own style back";
    // A widget without a style of its own reports the application's, so this shows that the lock
    // left none behind.
    EXPECT_EQ(f.cbCreator->style(), QApplication::style());
    EXPECT_NE(LookOf(f.cbnRajon).ground, shade) << "drawn as a button again";
    EXPECT_EQ(f.edRed->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red)) << "its own palette is back";
    // locking twice and unlocking once leaves nothing behind
    SetShowLocked(f.edName, true);
    SetShowLocked(f.edName, true);
    SetShowLocked(f.edName, false);
    EXPECT_FALSE(f.edName->testAttribute(Qt::WA_SetPalette));
    // buttons only turn disabled
    QPushButton btn("Запис");
    SetShowLocked(&btn, true);
    EXPECT_FALSE(btn.isEnabled());
    // A button can be disabled through the same call but does not count as locked, so IsShowLocked
    // cannot be used to ask whether a button was switched off.
    EXPECT_FALSE(IsShowLocked(&btn));
}
