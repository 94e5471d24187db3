// The combo with ids: filled from a dataset, chosen by code with and without
// the change event, chosen by the user, and ticked with check boxes.
#include "host/comps/TComboBoxNew.h"
#include "platform/ui/TypeAhead.h"
#include "tests/support/TestShots.h"
#include "platform/data/MemTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tbx;

namespace {
// No id equals its row's position (position 1 has id 3, position 3 has id 7), so a test that mixes
// up ids and positions fails.
std::unique_ptr<TMemTable> kinds()
{
    auto t = std::make_unique<TMemTable>();
    t->AddField("fcval_id", ftInteger);
    t->AddField("fcval_text", ftString, 100);
    t->Open();
    const std::pair<int, const char*> rows[] = {
        {2, "Акт за нарушение"}, {3, "Констативен протокол"}, {5, "Наказателно постановление"},
        {7, "Фиш"}, {9, "Писмо"}};
    for (auto [id, text] : rows) {
        t->Append();
        t->FieldByName("fcval_id").SetAsInteger(id);
        t->FieldByName("fcval_text").SetAsString(QString::fromUtf8(text));
        t->Post();
    }
    return t;
}

// Counts the emissions of a signal.
struct Spy {
    int n = 0;
    template <class Obj, class Sig>
    Spy(Obj* o, Sig sig) { QObject::connect(o, sig, [this] { ++n; }); }
    int count() const { return n; }
};

// Keys go where the keyboard sends them: to the focused widget, which is the
// type-ahead finder once it opened.
QWidget* keyTarget(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    // Without a focused widget the keys go to the widget the test named.
    return f ? f : w;
}

// Sends one press and release per character. The target is looked up again before each event,
// because the first key may open the finder and move the focus, and the rest of the text then
// belongs there.
void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        // Only a space gets a key code, so that a widget which reacts to the space key sees a real
        // one; the other characters travel as text alone.
        const int key = ch == QLatin1Char(' ') ? int(Qt::Key_Space) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(keyTarget(w), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(keyTarget(w), &release);
        QApplication::processEvents();   // the event loop runs between two key strokes
    }
}

// For keys that act and type nothing: the events carry no text. The target is looked up for press
// and release separately, since the press may close the finder.
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(keyTarget(w), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(keyTarget(w), &release);
    QApplication::processEvents();
}
} // namespace

TEST(ComboBoxNew, NothingIsChosenAfterInit)
{
    TComboBoxNew cb;
    auto t = kinds();
    // Columns by position: 0 holds the ids, 1 the texts.
    cb.Init(*t, 0, 1);
    EXPECT_EQ(cb.Count(), 5);
    EXPECT_EQ(cb.Get_ID(), -1);
    EXPECT_EQ(cb.ItemIndex(), -1);
    EXPECT_EQ(cb.Text(), "");
    cb.Init(*t, "FCVAL_ID", "fcval_text");   // by names, without regard to case
    EXPECT_EQ(cb.IdAt(4), 9);
    EXPECT_EQ(cb.Get_ID(), -1);
}

TEST(ComboBoxNew, SetIdRaisesTheChangeEventAndSetidxDoesNot)
{
    TComboBoxNew cb;
    auto t = kinds();
    cb.Init(*t, 0, 1);
    Spy changed(&cb, &TComboBoxNew::Changed);
    Spy user(&cb, &TComboBoxNew::UserChanged);

    // A choice made by code raises Changed but not UserChanged.
    cb.Set_ID(5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(user.count(), 0);
    EXPECT_EQ(cb.Get_ID(), 5);
    EXPECT_EQ(cb.Text(), "Наказателно постановление");

    // Five silent steps follow, and the count of 1 from Set_ID has to survive them. setidx takes
    // an id, so 7 is the fourth row; SetItemIndex takes a position, so 0 gives id 2. An unknown id
    // or a position past the end leaves nothing chosen.
    cb.setidx(7);
    EXPECT_EQ(cb.Get_ID(), 7);
    cb.SetItemIndex(0);
    EXPECT_EQ(cb.Get_ID(), 2);
    cb.setidx(-1);
    EXPECT_EQ(cb.Get_ID(), -1);
    cb.setidx(1234);   // no item has it
    EXPECT_EQ(cb.Get_ID(), -1);
    cb.SetItemIndex(99);
    EXPECT_EQ(cb.ItemIndex(), -1);
    EXPECT_EQ(changed.count(), 1);

    // Set_ID raises the event even for an unknown id, and even though nothing was chosen before or
    // after.
    cb.Set_ID(1234);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(cb.Get_ID(), -1);
}

TEST(ComboBoxNew, TheUsersChoiceRaisesBothEvents)
{
    TComboBoxNew cb;
    auto t = kinds();
    cb.Init(*t, 0, 1);
    Spy changed(&cb, &TComboBoxNew::Changed);
    Spy user(&cb, &TComboBoxNew::UserChanged);
    cb.show();
    cb.setFocus();
    // "Фи" occurs in one item only, the one with id 7, so Enter has a single candidate.
    typeText(&cb, "Фи");   // typing finds the item, Enter chooses it
    pressKey(&cb, Qt::Key_Return);
    EXPECT_EQ(cb.Get_ID(), 7);
    EXPECT_GE(user.count(), 1);
    // Equal counts show that a user's choice raises the two signals together.
    EXPECT_EQ(changed.count(), user.count());
}

TEST(ComboBoxNew, CheckedIdsComeBackAsACommaList)
{
    TComboBoxNew cb;
    auto t = kinds();
    cb.Init(*t, 0, 1);
    cb.SetCheckBoxes(true);
    EXPECT_EQ(cb.GetCheckedIds(), "");
    EXPECT_EQ(cb.Get_ID(), -1);
    // Ticks are set by position: 1 is id 3 and 3 is id 7.
    cb.SetCheckedItem(1, true);   // id 3
    cb.SetCheckedItem(3, true);   // id 7
    EXPECT_EQ(cb.GetCheckedIds(), "3,7");
    EXPECT_EQ(cb.GetCheckedItems(), "Констативен протокол, Фиш");
    EXPECT_EQ(cb.GetCheckedItemsQ(), "'Констативен протокол','Фиш'");
    // With several ticks Get_ID gives the first ticked item, while the text lists them all.
    EXPECT_EQ(cb.Get_ID(), 3);
    EXPECT_EQ(cb.Text(), "Констативен протокол, Фиш");

    // Blanks around a number are accepted and "x" is skipped. The result follows the order of the
    // items, not of the input: "9, 2,x" comes back as "2,9".
    cb.SetCheckedItemsbyids("9, 2,x");
    EXPECT_EQ(cb.GetCheckedIds(), "2,9");
    // Choosing nothing also takes away the ticks.
    cb.setidx(-1);
    EXPECT_EQ(cb.GetCheckedIds(), "");
    Spy changed(&cb, &TComboBoxNew::Changed);
    // In a check list Set_ID ticks that one item and raises a single event.
    cb.Set_ID(5);
    EXPECT_EQ(cb.GetCheckedIds(), "5");
    EXPECT_EQ(changed.count(), 1);
}

TEST(ComboBoxNew, TheUserTicksInThePopupWithoutClosingIt)
{
    TComboBoxNew cb;
    auto t = kinds();
    cb.Init(*t, 0, 1);
    cb.SetCheckBoxes(true);
    cb.show();
    // The popup has to be open before the rows are measured, or the click points would not match
    // what is on the screen.
    cb.showPopup();
    Spy user(&cb, &TComboBoxNew::UserChanged);
    QAbstractItemView* v = cb.view();
    for (int row : {1, 3}) {
        const QRect r = v->visualRect(cb.model()->index(row, 0));
        QMouseEvent rel(QEvent::MouseButtonRelease, r.center(), v->viewport()->mapToGlobal(r.center()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // An item view gets its mouse events through the viewport, and visualRect gives viewport
        // coordinates, so the event is sent there. The release alone does the ticking.
        QApplication::sendEvent(v->viewport(), &rel);
    }
    // An ordinary combo closes its list on this release; a check list stays open for the next
    // tick, with one UserChanged for each.
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->window()->grab().save(tbxtest::ShotPath("combo_popup.png")));
    EXPECT_EQ(user.count(), 2);
    EXPECT_EQ(cb.GetCheckedIds(), "3,7");
    cb.hidePopup();
}

TEST(ComboBoxNew, FreeTextIsNoItem)
{
    TComboBoxNew cb;
    auto t = kinds();
    cb.Init(*t, 0, 1);
    cb.SetAllowFreeText(true);
    cb.Set_ID(3);
    EXPECT_EQ(cb.Get_ID(), 3);
    Spy user(&cb, &TComboBoxNew::UserChanged);
    // Removes the text of item 3, so that the typed name does not join it.
    cb.lineEdit()->setText("");
    cb.show();
    cb.lineEdit()->setFocus();
    typeText(cb.lineEdit(), "Иван Иванов");
    EXPECT_EQ(cb.Get_ID(), -1);
    EXPECT_EQ(cb.Text(), "Иван Иванов");
    EXPECT_GE(user.count(), 1);
    // With everything selected, the first typed letter replaces the old name.
    cb.lineEdit()->selectAll();
    // Free text that equals an item's text counts as that item: "фиш" gives id 7 although the item
    // is written "Фиш".
    typeText(cb.lineEdit(), "фиш");   // the item's text, typed in any case
    EXPECT_EQ(cb.Get_ID(), 7);
}

TEST(ComboBoxDB, TheChosenItemsRowIsCurrent)
{
    TComboBoxDB cb;
    TDataSetPtr t = kinds();
    cb.Init(t, 0, 1);
    cb.Set_ID(7);
    // The dataset is read directly: choosing in the combo has moved its current row.
    EXPECT_EQ(t->FieldByName("fcval_text").AsString(), "Фиш");
    EXPECT_EQ(cb.DataSet(), t.get());
}

TEST(ComboBoxNew, ThirtyThousandItemsAreAllThere)
{
    TIdItemList items;
    // Ids start at 1, so id 29999 sits at position 29998; its text carries the same number, which
    // shows a shift by one at once.
    for (int i = 0; i < 30000; ++i)
        items.push_back({i + 1, QString("Служител %1").arg(i + 1)});
    TComboBoxNew cb;
    cb.SetItems(items);
    EXPECT_EQ(cb.Count(), 30000);
    cb.setidx(29999);
    EXPECT_EQ(cb.Text(), "Служител 29999");
    EXPECT_EQ(cb.Get_ID(), 29999);
}

namespace {
// The texts overlap on purpose for the finder: "гл" is in ids 3 and 4, "ул" in 3, 4 and 5, and ids
// 1 and 2 share their beginning up to the letter after "за ".
std::unique_ptr<TMemTable> longList()
{
    auto t = std::make_unique<TMemTable>();
    t->AddField("id", ftInteger);
    t->AddField("text", ftString, 100);
    t->Open();
    const std::pair<int, const char*> rows[] = {
        {1, "Наредба за управление на отпадъците"}, {2, "Наредба за опазване на обществения ред"},
        {3, "Главна, ул."}, {4, "Гладстон, ул."}, {5, "Цар Борис III, бул."}};
    for (auto [id, text] : rows) {
        t->Append();
        t->FieldByName("id").SetAsInteger(id);
        t->FieldByName("text").SetAsString(QString::fromUtf8(text));
        t->Post();
    }
    return t;
}

// One run of the finder: what was chosen, what is typed, which keys follow and what is chosen at
// the end.
struct TypeAheadCase {
    const char* name;
    int start;                // the id chosen before typing, -1 none
    const char* typed;
    std::vector<int> keys;    // pressed after the text
    int expected;             // the id chosen afterwards
};
} // namespace

class ComboTypeAhead : public ::testing::TestWithParam<TypeAheadCase> {};

TEST_P(ComboTypeAhead, TypingFiltersByAnyPartAndTheKeysChoose)
{
    const TypeAheadCase& c = GetParam();
    QWidget host;
    auto* cb = new TComboBoxNew(&host);
    auto t = longList();
    cb->Init(*t, 0, 1);
    cb->setidx(c.start);
    Spy user(cb, &TComboBoxNew::UserChanged);
    host.show();
    // The keys follow the application's focus widget, which exists only in an active window.
    host.activateWindow();
    cb->setFocus();
    typeText(cb, QString::fromUtf8(c.typed));
    QWidget* finder = TypeAheadPopup(cb);
    ASSERT_NE(finder, nullptr);
    // A space is part of the text: the combo's own list never opened.
    EXPECT_FALSE(cb->view()->isVisible());
    auto* ed = finder->findChild<QLineEdit*>("edTypeAhead");
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), QString::fromUtf8(c.typed));
    for (int k : c.keys)
        pressKey(cb, k);
    // Each listed key sequence ends by closing the finder, whether or not something was chosen.
    EXPECT_EQ(TypeAheadPopup(cb), nullptr);
    EXPECT_EQ(cb->Get_ID(), c.expected);
    // UserChanged comes exactly when the choice differs from the start; Esc and a search without a
    // result raise nothing.
    EXPECT_EQ(user.count() > 0, c.expected != c.start);
}

// "Гл" finds ids 3 and 4 with the first one current, so Enter gives 3, and Down then Enter gives
// 4. "Глав" finds only 3; two backspaces bring back "Гл" and with it id 4. "Наредба за у" tells id
// 1 from id 2 by its last letter, and would fail if spaces were lost.
INSTANTIATE_TEST_SUITE_P(
    Keys, ComboTypeAhead,
    ::testing::Values(TypeAheadCase{"BeginningOfTheName", -1, "Гл", {Qt::Key_Return}, 3},
                      TypeAheadCase{"DownToTheSecondFound", -1, "гл", {Qt::Key_Down, Qt::Key_Return}, 4},
                      TypeAheadCase{"SpacesAreTyped", -1, "Наредба за у", {Qt::Key_Return}, 1},
                      TypeAheadCase{"PartInTheMiddle", 3, "обществ", {Qt::Key_Enter}, 2},
                      TypeAheadCase{"TabChoosesAndMovesOn", -1, "борис", {Qt::Key_Tab}, 5},
                      TypeAheadCase{"EscKeepsTheChoice", 5, "Гл", {Qt::Key_Escape}, 5},
                      TypeAheadCase{"NothingFoundKeepsTheChoice", 2, "xyz", {Qt::Key_Return}, 2},
                      TypeAheadCase{"BackspaceWidensAgain", -1, "Глав", {Qt::Key_Backspace, Qt::Key_Backspace,
                                                                        Qt::Key_Down, Qt::Key_Return}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComboTypeAhead, AFoundItemIsTickedInACheckList)
{
    QWidget host;
    auto* cb = new TComboBoxNew(&host);
    // Check boxes are switched on before Init here and after it in the tests above; both orders
    // have to work.
    cb->SetCheckBoxes(true);
    auto t = longList();
    cb->Init(*t, 0, 1);
    host.show();
    host.activateWindow();
    cb->setFocus();
    typeText(cb, "отпад");
    pressKey(cb, Qt::Key_Return);
    // The focus must be back on the combo, or the second text would not open a new finder there.
    // The second tick is added to the first, hence "1,5".
    EXPECT_EQ(QApplication::focusWidget(), cb);
    typeText(cb, "борис");
    pressKey(cb, Qt::Key_Return);
    EXPECT_EQ(cb->GetCheckedIds(), "1,5");
}

TEST(ComboTypeAhead, TheFinderIsDrawnUnderTheCombo)
{
    QWidget host;
    host.resize(420, 320);
    auto* cb = new TComboBoxNew(&host);
    cb->setGeometry(10, 10, 300, 26);
    auto t = longList();
    cb->Init(*t, 0, 1);
    host.show();
    cb->setFocus();
    typeText(cb, "ул");
    QWidget* finder = TypeAheadPopup(cb);
    ASSERT_NE(finder, nullptr);
    auto* lv = finder->findChild<QAbstractItemView*>("lvTypeAhead");
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->model()->rowCount(), 3);   // the two streets and the boulevard
    // The finder's position is in screen coordinates, so the combo's top edge is mapped to the
    // screen before they are compared.
    EXPECT_GT(finder->geometry().top(), cb->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(finder->grab().save(tbxtest::ShotPath("combo_typeahead.png")));
    pressKey(cb, Qt::Key_Escape);
}
