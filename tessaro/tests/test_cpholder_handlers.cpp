// The protocol form's small handlers as a clerk meets them: the date boxes
// and their pickers, the required-documents rule, the inspection time, the
// employee buttons by their tag, the quick texts on their key, the holder
// links, removing the holder, the search by identifier, "Виж" and the object
// search by Ctrl+Enter when no object is set.
#include "tessaro/tests/cp_fixture.h"

#include "vnobjects/object/frmuVNObject.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimeEdit>

using namespace tessaro;
using namespace cptest;

namespace {

// Adds key presses to the shared register, for the actions that the form starts from the keyboard.
class CPHandlers : public CPTest {
protected:
    // The modifiers can be replaced: the tests also send plain Enter and Ctrl+Shift+Enter through
    // this.
    static void CtrlEnter(QWidget* w, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        w->setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, mods);
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack, and a dialog opened by the key has closed when this returns.
        QApplication::sendEvent(w, &key);
    }
};

} // namespace

TEST_F(CPHandlers, TheDateBoxesShowTheirPickersAndTheRequiredDocumentsTickTheDeadline)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, kObjId);
    EXPECT_FALSE(f.chkDeadline->isChecked());
    // isHidden() reads the widget's own state, so it gives the right answer even for a control on
    // a page that is not in front.
    EXPECT_TRUE(f.dtpDeadline->isHidden());
    f.chkDeadline->click();
    // Ticking the box both shows the picker and gives it a date; unticking must undo both.
    EXPECT_FALSE(f.dtpDeadline->isHidden());
    EXPECT_TRUE(f.dtpDeadline->HasDate());
    f.chkDeadline->click();
    EXPECT_TRUE(f.dtpDeadline->isHidden());
    EXPECT_FALSE(f.dtpDeadline->HasDate()) << "an unticked deadline is no deadline";

    tbxtest::Tick(f.cbnReqDocs, 3);
    // The rule runs on UserChanged, which is sent by hand here after the tick.
    emit f.cbnReqDocs->UserChanged();
    EXPECT_TRUE(f.chkDeadline->isChecked());
    EXPECT_FALSE(f.dtpDeadline->isHidden());
    tbxtest::Tick(f.cbnReqDocs, 0);
    emit f.cbnReqDocs->UserChanged();
    EXPECT_FALSE(f.chkDeadline->isChecked()) << "\"Не са изискани документи\" unticks it";
    EXPECT_TRUE(f.dtpDeadline->isHidden());

    // The inspection time goes into the inspection date.
    EXPECT_TRUE(f.tmInspTime->isHidden());
    f.chkInspDate->click();
    EXPECT_FALSE(f.tmInspTime->isHidden());
    // Only the time is set here. The two checks below show that 14:30 is put into the date box's
    // value while the day stays today's.
    f.tmInspTime->setTime(QTime(14, 30));
    EXPECT_EQ(f.dtpInspDate->Date().ToQDateTime().time(), QTime(14, 30));
    EXPECT_EQ(f.dtpInspDate->Date().ToQDateTime().date(), QDate::currentDate());
}

TEST_F(CPHandlers, TheEmployeeButtonsFillTheirOwnCombo)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, kObjId);
    // The employee list is answered by id, and the answer must be waiting before the click that
    // opens it.
    dlg.ChooseId(witness, "Служител");
    f.btnWitness2->click();
    EXPECT_EQ(f.cbnWitness2->Get_ID(), witness);
    // -1 is what a combo with nothing chosen returns. The other two combos must keep it, or the
    // button has filled the wrong one.
    EXPECT_EQ(f.cbnWitness1->Get_ID(), -1);
    EXPECT_EQ(f.cbnAuthor->Get_ID(), -1);
    dlg.ChooseId(userId, "Служител");
    f.btnAuthor->click();
    EXPECT_EQ(f.cbnAuthor->Get_ID(), userId);
}

TEST_F(CPHandlers, QuickTextsOpenOnTheirKeyWithTheFieldsCaption)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, kObjId);
    QString title;
    // Capturing title by reference is fine here, because the script runs while the key press below
    // is being handled.
    dlg.Modal(
        [&](QWidget& w) {
            title = w.windowTitle();
            // Cancelled, as the test is about the window's title and not about picking a text.
            return int(tbx::mrCancel);
        },
        "frmHintStr");
    // The memo opens its texts on Ctrl+Shift+Enter, not on Ctrl+Enter alone.
    CtrlEnter(f.mmNonconf, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_EQ(title, "Несъответствия със закона за туризма");
    dlg.Modal(
        [&](QWidget& w) {
            title = w.windowTitle();
            return int(tbx::mrCancel);
        },
        "frmHintStr");
    // The button opens the same kind of window, now titled after its own field; title is
    // overwritten by the second script.
    f.btnClothingHint->click();
    EXPECT_EQ(title, "Работно облекло");
}

TEST_F(CPHandlers, TheHolderLinksRemovingAndTheSearchByIdentifier)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, kObjId);
    const int later = Int("select cor_id from coresp where cor_name = 'Родина Турс ЕООД'");
    const int older = Int("select cor_id from coresp where cor_name = 'Стар Собственик ООД'");
    EXPECT_EQ(f.HolderId(), later) << "the first link is the holder";
    // Both links are listed, though one of them is the protocol's holder; row 1 below is the older
    // holder, linked second.
    ASSERT_EQ(f.grdLinks->RowCount(), 2);
    f.grdLinks->SetCurrentDataRow(1);
    // Moving the current row does not choose it, so the signal of a chosen row is sent as well.
    emit f.grdLinks->RowChosen(1);
    EXPECT_EQ(f.HolderId(), older);
    EXPECT_EQ(f.edCorEIK->text(), "111222333");

    // Takes the holder off the form only. The identifier field turns cyan and its search button
    // appears, so another holder can be looked up.
    f.btnCorRemove->click();
    EXPECT_EQ(f.HolderId(), 0);
    EXPECT_EQ(f.edCorName->text(), "");
    EXPECT_FALSE(f.btnSearchEIK->isHidden());
    EXPECT_TRUE(f.btnCorRemove->isHidden());
    EXPECT_EQ(f.edCorEIK->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(Count("vnocorsrelation", "vnocr_vnoid = 501"), 2) << "the links stay";

    // Enter in the identifier field finds the holder's objects; the chosen row's holder is the protocol's.
    Type(f.edCorEIK, "204567890");
    dlg.ChooseRow(0);
    // Plain Enter, without Ctrl. The identifier 204567890 belongs to the holder linked first,
    // whose object is 501, so row 0 brings back both.
    CtrlEnter(f.edCorEIK, Qt::NoModifier);
    EXPECT_EQ(dlg.Pending(), 0);
    // back() on an empty list is undefined, so this check must stop the test.
    ASSERT_FALSE(dlg.Calls().empty());
    EXPECT_EQ(dlg.Calls().back().Caption, "Изберете обект");
    EXPECT_EQ(f.HolderId(), later);
    EXPECT_EQ(f.ObjectId(), kObjId);
}

TEST_F(CPHandlers, ViewShowsTheObjectFormAndTheObjectIsReadAgain)
{
    auto plug = MakePlug();
    TfrmCPHolder& f = Start(*plug, kObjId);
    bool exported = false;
    // Runs while the object form is open, the one time at which VNObjects' variable can be seen
    // pointing to it.
    dlg.Modal(
        [&](QWidget& w) {
            exported = vnobjects::frmVNObject == &w;
            // A cast to a reference throws when the form is of another type, which fails the test.
            EXPECT_EQ(dynamic_cast<vnobjects::TfrmVNObject&>(w).ObjectID(), kObjId);
            // The phone is changed in the database behind the open form, so the new number can
            // reach the protocol only if the object is read again afterwards.
            Exec("update vnobjects set vnobj_phone = '02 000 00 00' where vnobj_id = 501");
            return int(tbx::mrOk);
        },
        "frmVNObject");
    f.btnShowObj->click();
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_TRUE(exported) << "the form stands in VNObjects' variable while it is shown";
    EXPECT_EQ(vnobjects::frmVNObject, nullptr);
    EXPECT_EQ(f.edObjPhone->text(), "02 000 00 00");
}

TEST_F(CPHandlers, CtrlEnterOnTheObjectPanelFindsAnObjectWhenNoneIsSet)
{
    auto plug = MakePlug();
    plug->SetFormBeforeShow(0, 0);   // not shown: no chooser, no object yet
    TfrmCPHolder& f = *plug->Form();
    ASSERT_EQ(f.ObjectId(), 0);
    // "Къща" matches the name of object 502 and not that of 501, so the first row found is the
    // bare object.
    Type(f.edObjName, "Къща");
    dlg.ChooseRow(0);
    CtrlEnter(f.edObjName);
    EXPECT_EQ(dlg.Pending(), 0);
    EXPECT_EQ(dlg.Calls().back().Caption, "Изберете обект");
    EXPECT_EQ(f.ObjectId(), kBareObjId);
    EXPECT_EQ(f.edObjName->text(), "Къща за гости Бор");
}

TEST_F(CPHandlers, WithoutAnObjectNothingIsWrittenAndTheFormCloses)
{
    auto plug = MakePlug();
    plug->SetFormBeforeShow(0, 0);
    TfrmCPHolder& f = *plug->Form();
    // Taken before the form is shown, so that a row written on the way through the dialogs would
    // show in the final comparison.
    const long long before = Written();
    // The dialogs come one after another: the chooser is left by btnCancelNew, the object form
    // that follows is cancelled, and the notice then says that an object is needed.
    dlg.Modal(
        [](QWidget& chooser) {
            chooser.findChild<QPushButton*>("btnCancelNew")->click();
            return int(tbx::mrNone);
        },
        "frmObjReport");
    dlg.Modal([](QWidget&) { return int(tbx::mrCancel); }, "frmVNObject");
    dlg.Answer(tbx::mrOk, "За да въведете констативен протокол трябва да изберете или въведете обект");
    f.show();
    EXPECT_TRUE(dlg.Calls().empty()) << "nothing opens inside the show";
    Settle();
    EXPECT_EQ(dlg.Pending(), 0);
    // The test does not close the form; it has closed itself for want of an object.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Written(), before);
}

TEST_F(CPHandlers, AClosedProtocolIsNotEdited)
{
    // Set before the protocol is shown, because the form takes the closing date as it loads:
    // 2024-06-01 appears as 01.06.2024.
    Exec("update documents set doc_dtclose = '2024-06-01' where doc_id = 9002");
    auto plug = MakePlug();
    plug->SetDTSBeforeShow(kProtId, 0);
    TfrmCPHolder& f = *plug->Form();
    EXPECT_TRUE(f.btnEdit->isHidden());
    EXPECT_EQ(f.lblClosed->text(), "Приключен на 01.06.2024");
    // Asks for editing directly, past the hidden button, to show that the form itself refuses it.
    f.SetInEdit(true);
    EXPECT_FALSE(f.InEdit());
    EXPECT_FALSE(f.btnSave->isEnabled());
    // An open one is.
    Exec("update documents set doc_dtclose = null where doc_id = 9002");
    // The same plug loads the protocol again, so the label and the edit button must follow the row
    // as it is now and not the earlier load.
    plug->SetDTSBeforeShow(kProtId, 0);
    EXPECT_EQ(f.lblClosed->text(), "Документът не е приключен");
    EXPECT_FALSE(f.btnEdit->isHidden());
}
