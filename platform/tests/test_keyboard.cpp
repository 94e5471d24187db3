// The keyboard alone: the order of a form's fields, the page keys, grids that
// let Tab go, and the blank date field, each as a table of key sequences.
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusOrder.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/VerticalGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace tbx;
using tbx::ui::Item;

namespace {

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A lost focus shows up as a name of its own in a compared list instead of a null pointer being
// followed.
QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("<none>"); }

// The object name is what the tests compare and search by. The field has no parent yet; the caller
// places it in a window.
QLineEdit* edit(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton* button(const char* name)
{
    auto* b = new QPushButton(QString::fromLatin1(name));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Shows the window active, as the clerk sees it.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    // An application has no focus widget until one of its windows is active, so the keys sent
    // through focused() depend on this wait. ASSERT_TRUE returns without a value, which is why the
    // helper is void.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

QWidget* focused() { return QApplication::focusWidget(); }

// Sends each key to whatever holds the focus at that moment and notes where the focus is
// afterwards. The starting widget is therefore not in the path, and something must have the focus
// before the call. For the way back, pass Key_Backtab with Shift, the pair Qt reports for
// Shift+Tab.
QStringList tabPath(int presses, Qt::Key key = Qt::Key_Tab, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QStringList path;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(focused(), key, mods);
        path << nameOf(focused());
    }
    return path;
}

// A form whose widgets were created in an order unlike the one it shows:
// the kit's order follows the layout, not the creation.
struct Sample {
    QWidget w;
    QLineEdit *edLast, *edFirst, *edRight, *edBelow, *edHidden, *edPage1, *edPage2, *edScrolled;
    QGroupBox* grpHidden;
    QTabWidget* pages;
    QScrollArea* area;
    QPushButton* btnSave;
    // The creation order is mixed on purpose: edLast comes first, edFirst fifth, and edPage2
    // before edPage1. An order that followed creation would fail at the first name.
    Sample()
    {
        using namespace tbx::ui;
        edLast = edit("edLast");
        btnSave = button("btnSave");
        edBelow = edit("edBelow");
        edRight = edit("edRight");
        edFirst = edit("edFirst");
        edHidden = edit("edHidden");
        edPage2 = edit("edPage2");
        edPage1 = edit("edPage1");
        edScrolled = edit("edScrolled");
        grpHidden = new QGroupBox;
        pages = new QTabWidget;
        pages->setObjectName("pages");
        area = new QScrollArea;
        area->setObjectName("area");
        auto* inner = new QWidget;
        // The inner widget gets its layout before setWidget, as QScrollArea expects of its
        // content.
        Apply(inner, Column({Item(edScrolled)}));
        area->setWidget(inner);
        area->setWidgetResizable(true);
        Apply(&w, Column({Grid(2, {Field("Първо", edFirst), Field("Вдясно", edRight), Field("Отдолу", edBelow)}),
                          Group(grpHidden, "Скрита", Form({Field("Скрито", edHidden)})),
                          Pages(pages, {Page("Първа", Form({Field("Поле 1", edPage1)})),
                                        Page("Втора", Form({Field("Поле 2", edPage2)}))}),
                          Item(area), Item(edLast), Row({Stretch(), Item(btnSave)})}));
        w.setObjectName("sample");
        grpHidden->hide();
        // Comes last, when all widgets are in the window and the group is already hidden.
        ArrangeTabOrder(&w);
    }
};

} // namespace

TEST(FocusOrder, FollowsTheLayoutNotTheCreation)
{
    Sample s;
    QStringList order;
    for (QWidget* x : VisualTabStops(&s.w))
        order << nameOf(x);
    EXPECT_EQ(order, (QStringList{"edFirst", "edRight", "edBelow", "edHidden", "edPage1", "edPage2", "edScrolled",
                                  "edLast", "btnSave"}));
    // The window is never shown in this test, so isVisible() is false for all its fields and
    // cannot be what decides. Only two names drop out against the list above: edHidden, whose
    // group is hidden, and edPage2, whose page is not the current one.
    QStringList reachable;
    for (QWidget* x : ReachableTabStops(&s.w))
        reachable << nameOf(x);
    EXPECT_EQ(reachable, (QStringList{"edFirst", "edRight", "edBelow", "edPage1", "edScrolled", "edLast", "btnSave"}));
}

TEST(FocusOrder, TabWalksTheShownFieldsAndSkipsStripAndScrollArea)
{
    Sample s;
    showActive(s.w);
    ASSERT_TRUE(FocusFirstInput(&s.w));
    EXPECT_EQ(nameOf(focused()), "edFirst");
    // Seven stops are reachable, so six presses lead from the first to the last, and six back
    // return to edFirst.
    EXPECT_EQ(tabPath(6), (QStringList{"edRight", "edBelow", "edPage1", "edScrolled", "edLast", "btnSave"}));
    EXPECT_EQ(tabPath(6, Qt::Key_Backtab, Qt::ShiftModifier),
              (QStringList{"edLast", "edScrolled", "edPage1", "edBelow", "edRight", "edFirst"}));
    // With NoFocus neither a Tab nor a click can give the focus to the tab strip or to the scroll
    // area itself; only the fields inside them are stops.
    EXPECT_EQ(s.pages->tabBar()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(s.area->focusPolicy(), Qt::NoFocus);
}

TEST(FocusOrder, CtrlTabTurnsThePageFromInsideAndOutside)
{
    struct Case {
        const char* start;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int page;
        const char* focus;
    };
    // With two pages, a step forward and a step back from page 0 both end on page 1, the latter by
    // wrapping round. The starts lie inside the pages, before them and after them; in each case
    // the focus must land in the field of the new page.
    const Case cases[] = {
        {"edPage1", Qt::Key_Tab, Qt::ControlModifier, 1, "edPage2"},
        {"edFirst", Qt::Key_Tab, Qt::ControlModifier, 1, "edPage2"},
        {"edPage1", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, "edPage2"},
        {"edLast", Qt::Key_Tab, Qt::ControlModifier, 1, "edPage2"},
    };
    for (const Case& c : cases) {
        // A new form for each case, so that it starts on page 0 whatever the case before did.
        Sample s;
        showActive(s.w);
        s.w.findChild<QWidget*>(c.start)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focused(), c.key, c.mods);
        EXPECT_EQ(s.pages->currentIndex(), c.page) << c.start;
        EXPECT_EQ(nameOf(focused()), c.focus) << c.start;
        // and back again
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(s.pages->currentIndex(), 0) << c.start;
        EXPECT_EQ(nameOf(focused()), "edPage1") << c.start;
    }
}

TEST(FocusOrder, AHiddenPageIsNoStopOfCtrlTab)
{
    Sample s;
    s.pages->addTab(new QWidget, "Скрита");
    // The added page has index 2. A turn that did not pass over it would go from 1 to 2, where the
    // check below expects the wrap to 0.
    s.pages->setTabVisible(2, false);
    showActive(s.w);
    s.edPage1->setFocus();
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(s.pages->currentIndex(), 1);
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(s.pages->currentIndex(), 0);
}

TEST(FocusOrder, APrefixFieldKeepsItsPrefixOnTab)
{
    Sample s;
    s.edRight->setText("АУАН-");
    KeepPrefixOnFocus(s.edRight);
    showActive(s.w);
    s.edFirst->setFocus();
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), s.edRight);
    // A QLineEdit normally selects its whole text when Tab enters it, and the first key typed
    // would then replace the prefix. The cursor must stand at 5, after the five characters of the
    // prefix, for the digits to be appended.
    EXPECT_FALSE(s.edRight->hasSelectedText());
    EXPECT_EQ(s.edRight->cursorPosition(), 5);
    QTest::keyClicks(focused(), "12");
    EXPECT_EQ(s.edRight->text(), "АУАН-12");
}

TEST(FocusOrder, TheScrollAreaShowsTheFocusedField)
{
    QWidget w;
    auto* area = new QScrollArea;
    auto* inner = new QWidget;
    QLineEdit* top = edit("top");
    QLineEdit* bottom = edit("bottom");
    auto* spacer = new QWidget;
    // Far taller than the window's 300 pixels, so the lower field starts out of view and can be
    // seen only if the area scrolls to it.
    spacer->setFixedHeight(2000);
    ui::Apply(inner, ui::Column({Item(top), Item(spacer), Item(bottom)}));
    area->setWidget(inner);
    area->setWidgetResizable(true);
    ui::Apply(&w, ui::Column({Item(area)}));
    w.resize(300, 300);
    ArrangeTabOrder(&w);
    showActive(w);
    top->setFocus();
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), bottom);
    // The position in the viewport already takes the scrolling into account. Without a scroll, y
    // would be above 2000; a field in full view has its top at 0 or more and its bottom within the
    // viewport's height.
    const QPoint at = bottom->mapTo(area->viewport(), QPoint(0, 0));
    EXPECT_GE(at.y(), 0);
    EXPECT_LE(at.y() + bottom->height(), area->viewport()->height());
}

// ------------------------------------------------------------ a grid of cells

namespace {
// A grid of two rows and three columns between two fields. Each cell's text is its row and column,
// so the cell at 0,1 holds "01", and only columns 0 and 1 can be edited.
struct CellGrid {
    QWidget w;
    QLineEdit* edBefore = edit("edBefore");
    QTableView* grid = new QTableView;
    QLineEdit* edAfter = edit("edAfter");
    QStandardItemModel model{2, 3};
    CellGrid()
    {
        grid->setObjectName("grid");
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                auto* it = new QStandardItem(QString("%1%2").arg(r).arg(c));
                if (c == 2)
                    it->setFlags(it->flags() & ~Qt::ItemIsEditable);   // a column the keyboard does not edit
                model.setItem(r, c, it);
            }
        grid->setModel(&model);
        // AnyKeyPressed lets a typed letter open the editor, which is how the tests start an edit.
        grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
        ui::Apply(&w, ui::Column({Item(edBefore), Item(grid), Item(edAfter)}));
        ArrangeTabOrder(&w);
    }
    // Tells where the keyboard is, as one string to compare. The neighbouring fields are asked
    // first because the grid keeps its current cell after losing the focus. Otherwise the cell is
    // named, whether the grid itself or an editor open in it has the focus.
    QString where() const
    {
        if (focused() == edBefore || focused() == edAfter)
            return nameOf(focused());
        const QModelIndex ix = grid->currentIndex();
        return QString("%1,%2").arg(ix.row()).arg(ix.column());
    }
};
} // namespace

TEST(GridKeys, TabGoesThroughEditableCellsAndLeaves)
{
    struct Case {
        int row, col;          // the current cell at the start
        bool editing;          // an editor open on it
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* then;
    };
    // The editable cells form one path, row by row: 0,0 then 0,1 then 1,0 then 1,1. Tab past its
    // end and Shift+Tab before its start leave the grid, and an open editor must change nothing
    // about that.
    const Case cases[] = {
        {0, 0, false, Qt::Key_Tab, Qt::NoModifier, "0,1"},
        {0, 1, false, Qt::Key_Tab, Qt::NoModifier, "1,0"},   // the read-only column is passed
        {1, 1, false, Qt::Key_Tab, Qt::NoModifier, "edAfter"},
        {1, 1, true, Qt::Key_Tab, Qt::NoModifier, "edAfter"},
        {0, 1, true, Qt::Key_Tab, Qt::NoModifier, "1,0"},
        {1, 0, false, Qt::Key_Backtab, Qt::ShiftModifier, "0,1"},
        {0, 0, false, Qt::Key_Backtab, Qt::ShiftModifier, "edBefore"},
        {0, 0, true, Qt::Key_Backtab, Qt::ShiftModifier, "edBefore"},
    };
    for (const Case& c : cases) {
        CellGrid g;
        showActive(g.w);
        g.grid->setFocus();
        g.grid->setCurrentIndex(g.model.index(c.row, c.col));
        if (c.editing) {
            // Typing moves the focus from the grid to the new editor, so the key sent below goes
            // to the editor. The assertion keeps an editing case from passing as a plain one.
            QTest::keyClicks(focused(), "x");
            ASSERT_NE(focused(), g.grid) << "no editor opened";
        }
        QTest::keyClick(focused(), c.key, c.mods);
        EXPECT_EQ(g.where(), c.then) << c.row << "," << c.col << (c.editing ? " editing" : "");
        if (c.editing)
            EXPECT_EQ(g.model.item(c.row, c.col)->text(), "x") << "the typed cell is posted on leaving";
    }
}

TEST(GridKeys, EscLeavesTheEditAndAReadOnlyGridLetsTabThrough)
{
    CellGrid g;
    showActive(g.w);
    g.grid->setFocus();
    g.grid->setCurrentIndex(g.model.index(0, 0));
    QTest::keyClicks(focused(), "zz");
    ASSERT_NE(focused(), g.grid);
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(focused(), g.grid);
    // Esc drops the typed text: the model still has what the constructor put there.
    EXPECT_EQ(g.model.item(0, 0)->text(), "00");

    // With no trigger left the keyboard cannot open any cell, so Tab does not walk to 0,1 but
    // leaves at once. Coming back, the grid is still one stop between the two fields.
    g.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), g.edAfter);
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), g.grid);
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), g.edBefore);
}

// ------------------------------------------------------------ the property grid

namespace {
struct PropGrid {
    QWidget w;
    QLineEdit* edBefore = edit("edBefore");
    TcxVerticalGrid* vg = new TcxVerticalGrid;
    QLineEdit* edAfter = edit("edAfter");
    TcxEditorRow *rA, *rB, *rFolded, *rC;
    TcxCategoryRow* folded;
    PropGrid()
    {
        TcxCategoryRow* first = vg->AddCategory("catFirst", "Първа");
        rA = vg->AddEditorRow("rA", "А", ekText, first);
        rB = vg->AddEditorRow("rB", "Б", ekDate, first);
        folded = vg->AddCategory("catFolded", "Сгъната");
        rFolded = vg->AddEditorRow("rFolded", "В", ekText, folded);
        TcxCategoryRow* last = vg->AddCategory("catLast", "Последна");
        rC = vg->AddEditorRow("rC", "Г", ekText, last);
        // The row of the folded category still exists and has an editor, but it must not be a
        // stop.
        folded->SetExpanded(false);
        // Each editor takes the name of its row, so tabPath() can report rows by name.
        for (TcxEditorRow* r : {rA, rB, rFolded, rC})
            r->Editor()->setObjectName(r->Name());
        ui::Apply(&w, ui::Column({Item(edBefore), Item(vg), Item(edAfter)}));
        w.resize(400, 500);
        ArrangeTabOrder(&w);
    }
};
} // namespace

TEST(PropertyGridKeys, TabPassesTheRowsOnceAndLeaves)
{
    PropGrid g;
    showActive(g.w);
    g.edBefore->setFocus();
    EXPECT_EQ(tabPath(4), (QStringList{"rA", "rB", "rC", "edAfter"}));
    EXPECT_EQ(tabPath(4, Qt::Key_Backtab, Qt::ShiftModifier), (QStringList{"rC", "rB", "rA", "edBefore"}));
    // The walk back ended on edBefore, so the last row is focused by hand before Enter is tried.
    g.rC->Editor()->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), g.edAfter) << "Enter on the last row leaves too";
}

TEST(PropertyGridKeys, EscPutsBackWhatTheRowHad)
{
    PropGrid g;
    // Set before the signal is connected below, so this change is not counted as an edit.
    g.rA->SetValue("staro");
    showActive(g.w);
    g.edBefore->setFocus();
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), g.rA->Editor());
    int edits = 0;
    QObject::connect(g.vg, &TcxVerticalGrid::EditValueChanged, [&] { ++edits; });
    QTest::keyClicks(focused(), "novo");   // Tab selected the text: typing replaces it
    EXPECT_EQ(g.rA->Value().toString(), "novo");
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(g.rA->Value().toString(), "staro");
    EXPECT_EQ(qobject_cast<QLineEdit*>(g.rA->Editor())->text(), "staro");
    // Four letters account for four changes when each one is told once; a count above four shows
    // that Esc was told as well.
    EXPECT_GT(edits, 4) << "the way back is the user's change too";
}

TEST(PropertyGridKeys, CodeThatMovesTheRowLeavesTheFocusAlone)
{
    PropGrid g;
    showActive(g.w);
    g.edAfter->setFocus();
    // Each move is kept as the names of the row left and the row entered, with an empty string
    // where there is none.
    std::vector<std::pair<QString, QString>> moves;
    QObject::connect(g.vg, &TcxVerticalGrid::FocusedRowChanged, [&](TcxEditorRow* p, TcxEditorRow* c) {
        moves.emplace_back(p ? p->Name() : QString(), c ? c->Name() : QString());
    });
    g.vg->SetFocusedRow(g.rB);
    g.vg->SetFocusedRow(g.rC);
    EXPECT_EQ(focused(), g.edAfter);
    // An ASSERT, because moves[1] is read next and must exist.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], std::make_pair(QString("rB"), QString("rC")));
    EXPECT_EQ(g.vg->FocusedRow(), g.rC);
    // With the focus in the grid, code moves it along.
    g.rA->Editor()->setFocus();
    // The same call as above, but now the focus starts on rA's editor inside the grid, so it has
    // to follow the row to rC's editor.
    g.vg->SetFocusedRow(g.rC);
    EXPECT_EQ(focused(), g.rC->Editor());
}

// ------------------------------------------------------------ the date field

TEST(DateKeys, TheBlankDateAsTyped)
{
    // Read once, so the typed keys and the expected texts are built from the same day.
    const QDate today = QDate::currentDate();
    const QString t = today.toString("dd.MM.yyyy");
    const QString past = today.addDays(-1).toString("dd.MM.yyyy");
    struct Case {
        bool blank;           // the field starts blank (else on 05.03.2026)
        std::function<void(QWidget*)> keys;
        QString text;         // what it shows then (" " blank)
        bool user;            // a user change was told
    };
    // On a blank field the first Up or Down gives today and does not step from it; only a second
    // Down reaches yesterday. Delete on a field that is already blank changes nothing, so no user
    // change may be told.
    const std::vector<Case> cases = {
        {true, [&](QWidget* w) { QTest::keyClicks(w, past); }, past, true},
        {true, [](QWidget* w) { QTest::keyClicks(w, "01.02.2025"); }, "01.02.2025", true},
        {true, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, t, true},
        {true, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Down); }, t, true},
        {true, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Down); QTest::keyClick(w, Qt::Key_Down); },
         today.addDays(-1).toString("dd.MM.yyyy"), true},
        {false, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Delete); }, " ", true},
        {true, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Delete); }, " ", false},
        {false, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Delete); QTest::keyClicks(w, "03.04.2024"); },
         "03.04.2024", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        QWidget w;
        auto* de = new TDateEdit;
        de->setObjectName("de");
        ui::Apply(&w, ui::Column({Item(de), Item(edit("edNext"))}));
        if (!c.blank)
            de->SetDate(EncodeDate(2026, 3, 5));
        showActive(w);
        de->setFocus(Qt::TabFocusReason);
        int user = 0;
        // Connected after SetDate() and after the focus arrives, so only what the keys do is
        // counted.
        QObject::connect(de, &TDateEdit::UserChanged, [&] { ++user; });
        c.keys(de);
        // The shown text is compared only where a date is expected; a blank case is judged by
        // HasDate() on the next line.
        EXPECT_EQ(c.text == " " ? QString(" ") : de->text(), c.text) << "case " << n;
        EXPECT_EQ(de->HasDate(), c.text != " ") << "case " << n;
        // Only whether a change was told is checked, not how often, since typing a date takes
        // several keys.
        EXPECT_EQ(user > 0, c.user) << "case " << n;
        ++n;
    }
}

TEST(DateKeys, TabMovesOnBlankOrNot)
{
    for (bool blank : {true, false}) {
        QWidget w;
        auto* before = edit("edBefore");
        auto* de = new TDateEdit;
        auto* after = edit("edAfter");
        ui::Apply(&w, ui::Column({Item(before), Item(de), Item(after)}));
        if (!blank)
            de->SetDate(EncodeDate(2026, 3, 5));
        ArrangeTabOrder(&w);
        showActive(w);
        before->setFocus();
        QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused(), de) << blank;
        // A single Tab must leave the field, with no stops at day, month and year, whether it is
        // blank or has a date.
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), after) << blank;
        // The first step back returns to the date field and the second to the field before it;
        // only the end is checked.
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), before) << blank;
    }
}

// Alt with a letter's key presses its button whatever layout the keyboard is
// in: a Cyrillic accelerator by the Latin key it lies on under the phonetic
// or the standard layout, a Latin one by the Cyrillic letters on its key.
TEST(LayoutFreeAccelerators, AltWithTheKeyOfTheLetterPressesItsButton)
{
    struct Case {
        const char* name;
        // An int, as the Cyrillic cases use the letter's Unicode value, the way Qt reports a key
        // with no Latin name: 0x0421 is С and 0x0418 is И.
        int key;
        const char* pressed;
    };
    const Case cases[] = {
        {"phonetic З on Z", Qt::Key_Z, "btnSave"},
        {"standard З on P", Qt::Key_P, "btnSave"},
        {"phonetic О on O", Qt::Key_O, "btnCancel"},  // Отказ: О (a Latin O never named it)
        {"Cyrillic С of the standard layout on the key of the Latin I", 0x0421, "btnInfo"},
        {"Cyrillic И of the phonetic layout on the key of the Latin I", 0x0418, "btnInfo"},
        {"a key no accelerator lies on", Qt::Key_Q, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        // Starts empty for each case, so an empty name at the end means that no button was
        // clicked.
        QString pressed;
        for (auto [name, text] : {std::pair{"btnSave", "&Запис"}, {"btnCancel", "&Отказ"}, {"btnInfo", "&Info"}}) {
            auto* b = new QPushButton(QString::fromUtf8(text), &w);
            b->setObjectName(QString::fromLatin1(name));
            QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed = b->objectName(); });
            l->addWidget(b);
        }
        auto* e = edit("edNote");
        l->addWidget(e);
        ApplyKeyConventions(&w);
        showActive(w);
        // The focus is in a text field, so the key has to reach the buttons from there, as it does
        // while someone is typing.
        e->setFocus();
        // As the platform hands the key over: its code and the letter it types.
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key(c.key), QString(QChar(c.key)).toLower(), Qt::AltModifier);
        EXPECT_EQ(pressed, QString::fromLatin1(c.pressed));
    }
}

// Accelerators are chosen on keys of their own: no two buttons of a window
// lie on one key under any of the three layouts, where their captions allow.
TEST(LayoutFreeAccelerators, NoTwoButtonsShareAKeyUnderAnyLayout)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    // "Вход" would take В (phonetic W), "Уведоми" then avoids У (standard W).
    for (const char* text : {"Вход", "Уведоми", "Ден"})
        l->addWidget(new QPushButton(QString::fromUtf8(text), &w));
    ApplyKeyConventions(&w);
    QStringList letters;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        letters << QString(AcceleratorOf(b->text()));
    // "Вход" takes В. "Уведоми" cannot use У, which shares a key with В, nor В itself, so it falls
    // to its third letter, Е. "Ден" then gets its first letter, Д.
    EXPECT_EQ(letters, QStringList({"В", "Е", "Д"})) << letters.join(",").toStdString();
}
