// The tourist-object form's show modes and flags, the criteria mode of the
// report that writes nothing, the quick send, the certificate number rule,
// the type editor on Ctrl+Enter, the boxes it lends, and its pictures.
#include "vnobjects/tests/vnobject_fixture.h"

#include "host/comps/ShowLock.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/PageControl.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "vnobjects/VNOAddressEditor.h"
#include "vnobjects/exchange/toexchangexsd.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace vnobjects;
using namespace vnotest;

namespace {

using ObjectModes = ObjectFormTest;

} // namespace

// Takes one form through the new mode and another from view to edit, because the same controls
// must be right both on a fresh form and after a change of mode.
TEST_F(ObjectModes, EachShowModeHasItsCaptionPanelsAndEditState)
{
    {
        TfrmVNObject& f = NewForm(osmNew);
        EXPECT_EQ(f.ShowMode(), osmNew);
        EXPECT_EQ(f.lblMode->text(), "Въвеждане на нов Туристически обект");
        EXPECT_EQ(f.windowTitle(), "Въвеждане на нов Туристически обект");
        EXPECT_TRUE(f.InEdit());
        EXPECT_EQ(f.CorEditKind(), cekNew);
        // EditMode of the object container follows the form's mode: 0 here on a new form, 1 in
        // view and 2 in edit.
        EXPECT_EQ(f.wcObj->EditMode(), 0);
        EXPECT_EQ(f.wcCor->EditMode(), 0);
        EXPECT_FALSE(tbx::IsShowLocked(f.edCorName));
        // The background marks the identifier on a new form, where Enter in it searches for
        // objects by holder. The view, edit and search modes leave the style sheet empty.
        EXPECT_TRUE(f.edCorEIK->styleSheet().contains("#00FFFF"));
        EXPECT_FALSE(f.pnlObjEdit->isVisibleTo(&f));
        EXPECT_FALSE(f.pnlCorEdit->isVisibleTo(&f));
        EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
        EXPECT_FALSE(f.grpProtocols->isVisibleTo(&f));
        // The date picker stays hidden until its check box is ticked, so an object without a date
        // does not seem to have one.
        EXPECT_FALSE(f.dtpCategDocDate->isVisibleTo(&f));
        EXPECT_FALSE(f.chkCategDocDate->isChecked());
        EXPECT_FALSE(f.AddressEditor()->ShowButtons());
        EXPECT_TRUE(f.AddressEditor()->InInsert());
        // the default municipality of a new address
        EXPECT_EQ(ValueOf(f.AddressEditor()->editorMun), 217);
        EXPECT_TRUE(f.btnSave->isVisibleTo(&f));
        // an empty holder list, with its columns
        ASSERT_NE(f.HoldersDS(), nullptr);
        EXPECT_TRUE(f.HoldersDS()->IsEmpty());
        EXPECT_EQ(f.grdHolders->ColumnCaptions().size(), 5);
    }
    {
        TfrmVNObject& f = ShownForm(kObjId);
        EXPECT_EQ(f.lblMode->text(), "Преглед на Туристически обект");
        EXPECT_EQ(f.windowTitle(), "Преглед на Туристически обект");
        EXPECT_TRUE(f.edCorEIK->styleSheet().isEmpty());
        EXPECT_FALSE(f.InEdit());
        EXPECT_EQ(f.wcObj->EditMode(), 1);
        EXPECT_EQ(f.wcCor->EditMode(), 1);
        EXPECT_TRUE(f.pnlObjEdit->isVisibleTo(&f));
        EXPECT_TRUE(f.pnlCorEdit->isVisibleTo(&f));
        EXPECT_TRUE(f.sbObjEdit->isVisibleTo(&f));
        // The panel itself is visible in view mode, but its save button appears only once an edit
        // has been opened.
        EXPECT_FALSE(f.sbObjSave->isVisibleTo(&f));
        EXPECT_FALSE(f.sbCorSave->isVisibleTo(&f));
        EXPECT_TRUE(f.btnEdit->isVisibleTo(&f));
        EXPECT_TRUE(f.grpProtocols->isVisibleTo(&f));
        EXPECT_TRUE(f.AddressEditor()->ShowButtons());
        EXPECT_FALSE(f.AddressEditor()->InEdit());
        EXPECT_FALSE(f.AddressEditor()->InInsert());

        // Switches the mode on a form that already shows an object; nothing is loaded again, so
        // the data must survive the switch.
        f.SetShowMode(osmEdit);
        EXPECT_EQ(f.lblMode->text(), "Редактиране на Туристически обект");
        EXPECT_TRUE(f.InEdit());
        EXPECT_EQ(f.wcObj->EditMode(), 2);
        // Editing the whole form leaves the holder's kind at cekNew even though the object has
        // holders; cekEdit comes from the holder's own edit button.
        EXPECT_EQ(f.CorEditKind(), cekNew);
        EXPECT_TRUE(f.edCorEIK->styleSheet().isEmpty());
        EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
        EXPECT_FALSE(f.grpProtocols->isVisibleTo(&f));
        // Unlike on a new form, the address buttons remain in edit mode, since there is a stored
        // object to which addresses belong.
        EXPECT_TRUE(f.AddressEditor()->ShowButtons());
        EXPECT_FALSE(tbx::IsShowLocked(f.edObjName));
        // the object shown stays
        EXPECT_EQ(f.ObjectID(), kObjId);
        EXPECT_EQ(f.edObjName->text(), "Хотел \"Родина\" & Ко");
    }
}

// Sets the flags directly, without the buttons, to show that visibility follows the state itself
// and not the click that usually changes it.
TEST_F(ObjectModes, InEditAndTheHolderIdDriveTheButtons)
{
    TfrmVNObject& f = ShownForm(kObjId);
    f.SetInEdit(true);
    EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
    EXPECT_TRUE(f.ObjInEdit());
    // SetInEdit opens the object's part alone; the holder's part has a separate flag, so one can
    // be edited while the other stays locked.
    EXPECT_FALSE(f.CorInEdit());
    f.SetInEdit(false);
    EXPECT_TRUE(f.btnEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.ObjInEdit());
    // Setting the id is enough to swap the buttons. Zero means no holder, which leaves input as
    // the one action offered.
    f.SetCurCorid(0);
    EXPECT_TRUE(f.sbCorInput->isVisibleTo(&f));
    EXPECT_FALSE(f.sbCorEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.sbCorRemove->isVisibleTo(&f));
    f.SetCurCorid(12);
    EXPECT_FALSE(f.sbCorInput->isVisibleTo(&f));
    EXPECT_TRUE(f.sbCorEdit->isVisibleTo(&f));
    EXPECT_TRUE(f.sbCorRemove->isVisibleTo(&f));
    f.SetCorInEdit(true);
    EXPECT_TRUE(f.sbCorSave->isVisibleTo(&f));
    EXPECT_TRUE(f.sbCorCancel->isVisibleTo(&f));
    // Cancel must also end an edit that was opened from code, with no earlier click on the edit
    // button.
    f.sbCorCancel->click();
    EXPECT_FALSE(f.CorInEdit());
    EXPECT_FALSE(f.sbCorSave->isVisibleTo(&f));
}

TEST_F(ObjectModes, ToTheRegisterIsOfferedOnlyForAnObjectAndSendsIt)
{
    // A script takes the place of the register program, so a real process is started and the
    // arguments it received can be examined.
    const QString program = FakeProgram("varda-obj.sh", "exit 0");
    SetProgram(program);
    TfrmVNObject& f = NewForm(osmNew);
    EXPECT_EQ(f.ProgramPath(), program);
    EXPECT_FALSE(f.btnSend2Register->isVisibleTo(&f));
    f.SetObjectID(kObjId);
    ASSERT_TRUE(f.btnSend2Register->isVisibleTo(&f));
    EXPECT_EQ(f.btnSend2Register->text(), "Към регистър");
    dlg.Answer(tbx::mrOk, "Данните за обекта бяха изпратени към Регистър");
    f.btnSend2Register->click();
    // Waits for the script to record its call before the arguments are read. The second of the
    // three entries leads to the exchange document, which is loaded back to see what was sent.
    const QStringList call = WaitForCall(program);
    ASSERT_EQ(call.size(), 3);
    TXMLDocExchange x = LoadDocExchange(call[1]);
    EXPECT_EQ(x.object().ObjTobrixID(), kObjId);
    // The name contains quotes and an ampersand, which are special in XML; it has to come back
    // unchanged after being written and parsed.
    EXPECT_EQ(x.object().ObjName(), "Хотел \"Родина\" & Ко");
    // "Нов обект" starts afresh: nothing to send
    f.btnNewObj->click();
    EXPECT_EQ(f.ObjectID(), 0);
    EXPECT_EQ(f.ShowMode(), osmNew);
    EXPECT_EQ(f.edObjName->text(), "");
    EXPECT_EQ(f.grdHolders->RowCount(), 0);
    EXPECT_FALSE(f.btnSend2Register->isVisibleTo(&f));
    // pressed by code without an object
    dlg.Answer(tbx::mrOk, "Не сте избрали обект");
    // Calls the handler directly because the button is hidden without an object. The handler has
    // to check for itself, as hiding the button does not stop a call from code.
    f.btnSend2RegisterClick();
    // One message is from the send and one from the refusal, so starting a new object raised none.
    EXPECT_EQ(dlg.Calls().size(), 2u);
}

// As the object report uses it: criteria typed into both panels and the
// address, nothing of them ever written.
TEST_F(ObjectModes, TheCriteriaModeWritesNothing)
{
    // The calls down to osmSearch repeat the order in which the report prepares the form,
    // including the second osmNew, so flags set early must still give the right picture at the
    // end.
    TfrmVNObject& f = NewForm(osmNew);
    f.SetInEdit(false);
    f.SetShowAddressChecks(false);
    f.SetShowAddressButtons(true);
    f.SetShowMode(osmNew);
    f.SetShowClearButtons(true);
    f.SetShowMode(osmSearch);
    // Taken once the mode is set and compared after every attempt to write, so any row added or
    // removed in between shows up.
    const Counts before = Now();
    EXPECT_FALSE(f.pnlObjEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.pnlCorEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.btnSave->isVisibleTo(&f));
    EXPECT_FALSE(f.grpHolders->isVisibleTo(&f));
    EXPECT_TRUE(f.cmbZone->isVisibleTo(&f));
    EXPECT_TRUE(f.edCorEIK->styleSheet().isEmpty());
    EXPECT_EQ(f.AddressEditor()->ShowMode(), asmSearch);
    // The address buttons were switched on above, yet search mode hides them: the mode outweighs
    // the flag.
    EXPECT_FALSE(f.AddressEditor()->ShowButtons());
    EXPECT_FALSE(tbx::IsShowLocked(f.edObjName));
    EXPECT_FALSE(tbx::IsShowLocked(f.edCorEIK));

    Type(f.edObjName, "Хотел");
    Choose(f.cmbObjType, kTypeHotel);
    Choose(f.cmbZone, kZoneCentre);
    FillHolder(f, "Родина", "204567890", "София", "ул. Шипка");
    ChooseSettlement(f);
    // On a new form this key would open the chooser or a message; among criteria it must do
    // nothing, as the text typed is a filter.
    PressKey(f.edCorEIK, Qt::Key_Return);
    EXPECT_EQ(f.SaveObj(), 0);
    // A hidden Qt button still emits its signal on click(), so this reaches the save handler
    // although the clerk cannot see the button.
    f.btnSave->click();
    EXPECT_EQ(f.AddHolder(), -1);
    // These handlers are called directly since their panels are hidden. Each has to return before
    // it asks, checks or writes; the removal, for instance, may not even put its question.
    f.sbCorSaveClick();
    f.sbCorRemoveClick();
    f.sbObjSaveClick();
    EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join(" | ").toStdString();
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(f.ObjectID(), 0);

    tbx::TParams params;
    // Although nothing is written, the criteria must reach the caller. One params object is passed
    // to all three builders, so their conditions can be used in the same query.
    const QString objCond = f.wcObj->GetSearchCond(params);
    EXPECT_TRUE(objCond.contains("vnobj_name")) << objCond.toStdString();
    EXPECT_TRUE(objCond.contains("vnobj_type")) << objCond.toStdString();
    EXPECT_TRUE(objCond.contains("vnobj_zone")) << objCond.toStdString();
    EXPECT_TRUE(f.wcCor->GetSearchCond(params).contains("cor_egn"));
    QString adrCond;
    f.GetAddressCondition(params, adrCond);
    EXPECT_TRUE(adrCond.contains("adr_city", Qt::CaseInsensitive)) << adrCond.toStdString();
    // the criteria clear with the clear buttons
    ASSERT_TRUE(f.btnObjClear->isVisibleTo(f.grpObj));
    f.btnObjClear->click();
    f.btnCorClear->click();
    EXPECT_EQ(f.edObjName->text(), "");
    EXPECT_EQ(f.edCorEIK->text(), "");
    EXPECT_TRUE(f.AddressEditor()->btnClear->isEnabled());
}

TEST_F(ObjectModes, TheCertificateNumberGivenFromOutsideIsRedAndReadOnly)
{
    TfrmVNObject& f = NewForm(osmNew);
    f.SetUdNumber(57);
    EXPECT_EQ(f.UdNumber(), 57);
    EXPECT_EQ(f.edUdNum->text(), "57");
    EXPECT_TRUE(f.edUdNum->isReadOnly());
    EXPECT_EQ(f.edUdNum->palette().color(QPalette::Text), QColor(255, 0, 0));
    // Zero means that no number was given: the field becomes empty instead of showing 0, and can
    // be typed in again with normal colours.
    f.SetUdNumber(0);
    EXPECT_EQ(f.edUdNum->text(), "");
    EXPECT_FALSE(f.edUdNum->isReadOnly());
    EXPECT_EQ(f.edUdNum->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(f.edUdNum->maxLength(), 48);
    EXPECT_EQ(f.edStatNum->maxLength(), 48);
}

TEST_F(ObjectModes, CtrlEnterOnTheTypeOpensTheClassifierEditor)
{
    TfrmVNObject& f = NewForm(osmNew);
    Choose(f.cmbObjType, kTypeGuestHouse);
    // The lambda runs in place of the editor's window, so the new type appears in the database
    // while the form is still waiting for the dialog to close.
    dlg.Modal([&](QWidget&) {
        // what the clerk adds in the host's editor
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values (880009, 17000001, 9, 'Хостел')");
        return tbx::mrOk;
    });
    PressKey(f.cmbObjType, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(dlg.Calls()[0].Kind, tbx::TDialogKind::Modal);
    EXPECT_EQ(dlg.Calls()[0].Caption, "Въведете/редактирайте стойности за вид обект");
    // The combo has to read its list again after the editor closes, or the type just added would
    // be missing.
    EXPECT_GE(f.cmbObjType->IndexOfId(880009), 0);
    // Reading the list again must not lose the type chosen before the editor was opened.
    EXPECT_EQ(f.cmbObjType->Get_ID(), kTypeGuestHouse);
    EXPECT_TRUE(f.cmbObjType->toolTip().contains("Ctrl+Enter"));
}

// Only an administrator edits the object types, and only on the form: a
// clerk's Ctrl+Enter and the report's criteria open nothing.
TEST_F(ObjectModes, CtrlEnterOnTheTypeIsForAnAdministratorOnTheFormOnly)
{
    // A user of class 2 is not an administrator here. The returned key is needed to build a
    // context that acts as this user.
    const int clerk = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Служител', 2) returning res_id").toInt();
    tbx::tHQExpBase clerkContext(Db(), clerk);
    struct Case { const char* name; tbx::tHQExpBase* context; int mode; };
    // The rows separate the two conditions: a clerk is refused in each mode tried, and an
    // administrator is refused in the criteria. The test above shows the one combination that
    // opens the editor.
    const Case cases[] = {
        {"a clerk on a new object", &clerkContext, osmNew},
        {"a clerk on a stored object", &clerkContext, osmView},
        {"an administrator in the report's criteria", hqe.get(), osmSearch},
        {"a clerk in the report's criteria", &clerkContext, osmSearch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand because each case needs its own context, whereas the other tests use the
        // administrator's. The form lives for a single pass, so no state carries over.
        vnobjects::TfrmVNObject f;
        f.InitForm(c.context);
        f.SetShowMode(c.mode);
        PressKey(f.cmbObjType, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(dlg.Calls().empty());
        // The hint must not promise a clerk a shortcut that does nothing.
        if (c.context == &clerkContext)
            EXPECT_FALSE(f.cmbObjType->toolTip().contains("Ctrl+Enter"));
    }
}

TEST_F(ObjectModes, TheDateCheckBoxShowsThePicker)
{
    dlg.Answer(tbx::mrOk, "няма ползвател");
    TfrmVNObject& f = ShownForm(kBareObjId);
    // The check box is used after the form goes into edit; at first the object has no date, so the
    // picker is hidden.
    f.btnEdit->click();
    EXPECT_FALSE(f.dtpCategDocDate->isVisibleTo(&f));
    f.chkCategDocDate->click();
    EXPECT_TRUE(f.dtpCategDocDate->isVisibleTo(&f));
    f.dtpCategDocDate->UserSetDate(tbx::EncodeDate(2023, 2, 3));
    // The second click unticks the box. The date must go with it, otherwise a save could store a
    // value the clerk no longer sees.
    f.chkCategDocDate->click();
    EXPECT_FALSE(f.dtpCategDocDate->isVisibleTo(&f));
    // a date taken away is not stored hidden
    EXPECT_FALSE(f.dtpCategDocDate->HasDate());
    // Writes the date straight into the table, so the form can learn of it only by reading the
    // object again.
    Exec("update vnobjects set vnobj_categdocdate='2022-01-15' where vnobj_id=502");
    dlg.Answer(tbx::mrOk, "няма ползвател");
    // The id is the one already on show, yet setting it must load the object anew. The message
    // about the absent holder comes up again too, hence the second queued answer.
    f.SetObjectID(kBareObjId);
    EXPECT_TRUE(f.chkCategDocDate->isChecked());
    EXPECT_TRUE(f.dtpCategDocDate->isVisibleTo(&f));
}

// Covers lending the form's group boxes to another window: they can be called back, and they never
// outlive the form.
TEST_F(ObjectModes, TheLentBoxesComeHome)
{
    // Held by a pointer so the form can be destroyed in the middle of the test, while the
    // borrowing widget is still alive.
    auto f = std::make_unique<TfrmVNObject>();
    f->InitForm(hqe.get());
    f->SetShowMode(osmView);
    QWidget holder;
    // The constructor installs the layout on the holder, which is all that is needed; the variable
    // is not used further.
    auto* col = new QVBoxLayout(&holder);
    (void)col;
    tbx::Lend(f->grpObj, &holder);
    tbx::Lend(f->bgbCorDetail, &holder);
    EXPECT_FALSE(f->pnlMain->isAncestorOf(f->grpObj));
    EXPECT_TRUE(holder.isAncestorOf(f->bgbCorDetail));
    f->ReturnBoxes();
    EXPECT_TRUE(f->pnlMain->isAncestorOf(f->grpObj));
    EXPECT_TRUE(f->pnlMain->isAncestorOf(f->bgbCorDetail));
    // lent again and the form goes first: the boxes go with it, not with the holder
    QPointer<QGroupBox> box = f->grpObj;
    tbx::Lend(f->grpObj, &holder);
    // While lent, the box is a child of the holder, so Qt's parent ownership alone would let it
    // survive. The form has to delete it itself, and the QPointer turns null once that has
    // happened.
    f.reset();
    EXPECT_TRUE(box.isNull());
}

TEST_F(ObjectModes, TheFormScrollsAtANormalWindowSize)
{
    TfrmVNObject& f = ShownForm(kObjId);
    f.resize(1024, 700);
    f.show();
    // Lets the pending resize and layout events run; read earlier, the scroll ranges would not yet
    // match the new size.
    QApplication::processEvents();
    // everything reachable by scrolling down, nothing hidden to the right
    EXPECT_GT(f.sbxMain->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(f.sbxMain->horizontalScrollBar()->maximum(), 0);
    // The button row must stay on screen however far the contents scroll, so its lower edge is
    // measured against the height of the form.
    EXPECT_TRUE(f.pnlButtons->isVisible());
    EXPECT_LE(f.pnlButtons->geometry().bottom(), f.height());
}

TEST_F(ObjectModes, Pictures)
{
    {
        TfrmVNObject& f = NewForm(osmNew);
        f.resize(1024, 700);
        f.show();
        QApplication::processEvents();
        ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("vnobject-new.png")));
        tbxtest::ExpectLooksRight(&f);
        // The scroll area clips what can be seen, so the inner panel is enlarged to take it whole.
        // expandedTo keeps the larger value in each direction: a hint of 900x1400 over a current
        // 1000x700 gives 1000x1400.
        f.pnlMain->resize(f.pnlMain->sizeHint().expandedTo(f.pnlMain->size()));
        ASSERT_TRUE(f.pnlMain->grab().save(tbxtest::ShotPath("vnobject-new-whole.png")));
    }
    {
        TfrmVNObject& f = ShownForm(kObjId);
        f.resize(1024, 700);
        f.show();
        QApplication::processEvents();
        ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("vnobject-view.png")));
        tbxtest::ExpectLooksRight(&f);
        ASSERT_TRUE(f.pnlMain->grab().save(tbxtest::ShotPath("vnobject-view-whole.png")));
    }
}

// As Tessaro and the report show an object: modally, in the exported
// variable, which is cleared when the form goes.
TEST_F(ObjectModes, AnObjectShownModallyClosesWithYesAfterASave)
{
    frmVNObject = new TfrmVNObject();
    frmVNObject->InitForm(hqe.get());
    frmVNObject->SetShowMode(osmView);
    // The lambda plays the clerk while ShowObject is running. The object is already loaded by
    // then, so it can be edited and saved at once.
    dlg.Modal([&](QWidget& w) {
        EXPECT_EQ(&w, frmVNObject);
        EXPECT_EQ(frmVNObject->edObjName->text(), "Хотел \"Родина\" & Ко");
        frmVNObject->btnEdit->click();
        Type(frmVNObject->edObjGSM, "0877 000 000");
        frmVNObject->btnSave->click();
        // Returns no result of its own, so the mrYes expected below has to come from the form
        // after its save.
        return tbx::mrNone;
    }, "frmVNObject");
    EXPECT_EQ(frmVNObject->ShowObject(kObjId), tbx::mrYes);
    EXPECT_EQ(Scalar("select vnobj_gsm from vnobjects where vnobj_id=501"), "0877 000 000");
    delete frmVNObject;
    // Deleting through a pointer does not clear it, so the form must reset the exported variable
    // as it goes; callers can then test it for null.
    EXPECT_EQ(frmVNObject, nullptr);

    // closed without a save: the caller reads ObjectID for the object shown
    TfrmVNObject& f = NewForm(osmView);
    dlg.Answer(tbx::mrOk, "няма ползвател");
    // Queued after the answer to the holder message because ShowObject loads the object first and
    // then opens the form.
    dlg.Modal([&](QWidget&) {
        f.btnClose->click();
        return tbx::mrNone;
    });
    EXPECT_EQ(f.ShowObject(kBareObjId), tbx::mrCancel);
    // The result says that nothing was saved, but the id stays readable after closing, so the
    // caller still learns which object was shown.
    EXPECT_EQ(f.ObjectID(), kBareObjId);
    TfrmVNObject& g = NewForm(osmNew);
    dlg.Modal([&](QWidget&) {
        g.btnClose->click();
        return tbx::mrNone;
    });
    // Opened without ShowObject, so no object is ever loaded and the id stays 0 after closing.
    EXPECT_EQ(tbx::ShowModal(&g), tbx::mrCancel);
    EXPECT_EQ(g.ObjectID(), 0);
}
