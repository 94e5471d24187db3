// The combo with ids: filled from a dataset, chosen by code with and without
// the change event, chosen by the user, and ticked with check boxes.
#include "host/comps/TComboBoxNew.h"
#include "tests/support/TestShots.h"
#include "platform/data/MemTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tbx;

namespace {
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

void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}
} // namespace

TEST(ComboBoxNew, NothingIsChosenAfterInit)
{
    TComboBoxNew cb;
    auto t = kinds();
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

    cb.Set_ID(5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(user.count(), 0);
    EXPECT_EQ(cb.Get_ID(), 5);
    EXPECT_EQ(cb.Text(), "Наказателно постановление");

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
    typeText(&cb, "Фи");   // typing finds the item
    EXPECT_EQ(cb.Get_ID(), 7);
    EXPECT_GE(user.count(), 1);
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
    cb.SetCheckedItem(1, true);   // id 3
    cb.SetCheckedItem(3, true);   // id 7
    EXPECT_EQ(cb.GetCheckedIds(), "3,7");
    EXPECT_EQ(cb.GetCheckedItems(), "Констативен протокол, Фиш");
    EXPECT_EQ(cb.GetCheckedItemsQ(), "'Констативен протокол','Фиш'");
    EXPECT_EQ(cb.Get_ID(), 3);
    EXPECT_EQ(cb.Text(), "Констативен протокол, Фиш");

    cb.SetCheckedItemsbyids("9, 2,x");
    EXPECT_EQ(cb.GetCheckedIds(), "2,9");
    cb.setidx(-1);
    EXPECT_EQ(cb.GetCheckedIds(), "");
    Spy changed(&cb, &TComboBoxNew::Changed);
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
    cb.showPopup();
    Spy user(&cb, &TComboBoxNew::UserChanged);
    QAbstractItemView* v = cb.view();
    for (int row : {1, 3}) {
        const QRect r = v->visualRect(cb.model()->index(row, 0));
        QMouseEvent rel(QEvent::MouseButtonRelease, r.center(), v->viewport()->mapToGlobal(r.center()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &rel);
    }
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
    cb.lineEdit()->setText("");
    cb.show();
    cb.lineEdit()->setFocus();
    typeText(cb.lineEdit(), "Иван Иванов");
    EXPECT_EQ(cb.Get_ID(), -1);
    EXPECT_EQ(cb.Text(), "Иван Иванов");
    EXPECT_GE(user.count(), 1);
    cb.lineEdit()->selectAll();
    typeText(cb.lineEdit(), "фиш");   // the item's text, typed in any case
    EXPECT_EQ(cb.Get_ID(), 7);
}

TEST(ComboBoxDB, TheChosenItemsRowIsCurrent)
{
    TComboBoxDB cb;
    TDataSetPtr t = kinds();
    cb.Init(t, 0, 1);
    cb.Set_ID(7);
    EXPECT_EQ(t->FieldByName("fcval_text").AsString(), "Фиш");
    EXPECT_EQ(cb.DataSet(), t.get());
}

TEST(ComboBoxNew, ThirtyThousandItemsAreAllThere)
{
    TIdItemList items;
    for (int i = 0; i < 30000; ++i)
        items.push_back({i + 1, QString("Служител %1").arg(i + 1)});
    TComboBoxNew cb;
    cb.SetItems(items);
    EXPECT_EQ(cb.Count(), 30000);
    cb.setidx(29999);
    EXPECT_EQ(cb.Text(), "Служител 29999");
    EXPECT_EQ(cb.Get_ID(), 29999);
}
