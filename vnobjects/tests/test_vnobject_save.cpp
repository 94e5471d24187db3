// The tourist-object form saving a new object with its address and holder,
// and the changes of a stored one: the type check, the holder check and its
// question, one transaction for the whole new object, the exchange place
// columns that follow the address.
#include "vnobjects/tests/vnobject_fixture.h"

#include "host/hqbase/TbxCommon.h"
#include "platform/ui/DateEdit.h"
#include "vnobjects/VNOAddressEditor.h"

#include <QCheckBox>

using namespace vnobjects;
using namespace vnotest;

namespace {

using ObjectSave = ObjectFormTest;

} // namespace

// Drives the tourist-object form through its own widgets against a real database and compares
// rows, row counts, dialogs and blinks around a save. A test takes a form from NewForm or
// ShownForm, fills it, queues the reply to an expected dialog with dlg.Answer, clicks, and then
// reads the tables with Scalar. The reply has to be queued first because the dialog comes up
// inside the click. Now() takes a snapshot of the row counts, so two equal snapshots mean that no
// row was added. Two tests attach a trigger that refuses writes, to show that a half-done save is
// rolled back and that the same form can be saved afterwards.
TEST_F(ObjectSave, ANewObjectWithoutATypeBlinksAndSavesNothing)
{
    TfrmVNObject& f = NewForm(osmNew);
    const Counts before = Now();
    Type(f.edObjName, "Хотел без вид");
    // The name and the holder are complete here, which leaves the missing type as the one thing
    // the save can stop at.
    FillHolder(f, "Звезда Турс ООД", "203040506", "София", "ул. Раковски 3");
    f.btnSave->click();
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Control, "cmbObjType");
    EXPECT_EQ(dlg.Blinks()[0].Text, "Изберете вид обект");
    EXPECT_EQ(dlg.Blinks()[0].Colour, 255);
    // The missing type is reported by the blink alone. A dialog on top of it would show up in
    // Calls().
    EXPECT_TRUE(dlg.Calls().empty());
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(f.ObjectID(), 0);
    EXPECT_EQ(f.edObjName->text(), "Хотел без вид");
    // mrNone leaves the form open, so the clerk can pick the type and press again.
    EXPECT_EQ(tbx::ModalResult(&f), tbx::mrNone);
}

// Each field the holder check asks for, left short, stops the save at the
// question; "Не" keeps everything as typed and stores nothing.
TEST_F(ObjectSave, AHalfFilledHolderAsksAndNoStoresNothing)
{
    // Every row spoils one holder field and keeps the other three valid, so the control that
    // blinks shows which check stopped the save. The values show what counts as short: a name of
    // two letters, four digits padded with blanks to six characters, a city of three blanks, and
    // an empty address.
    struct Case {
        const char* name; const char* eik; const char* city; const char* address; const char* field; const char* control;
    } cases[] = {
        {"Ив", "203040506", "София", "ул. Раковски 3", "Име", "edCorName"},
        {"Звезда Турс ООД", " 1234 ", "София", "ул. Раковски 3", "ЕГН/ЕИК", "edCorEIK"},
        {"Звезда Турс ООД", "203040506", "   ", "ул. Раковски 3", "Нас.място", "edCorCity"},
        {"Звезда Турс ООД", "203040506", "София", "", "Адрес", "edCorAddr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The dialog object is shared by the passes of the loop. Without clearing it the second
        // pass would find two blinks and two calls where one of each is expected.
        dlg.ClearRecords();
        TfrmVNObject& f = NewForm(osmNew);
        const Counts before = Now();
        Type(f.edObjName, "Хотел Ела");
        Choose(f.cmbObjType, kTypeHotel);
        FillHolder(f, c.name, c.eik, c.city, c.address);
        dlg.Answer(tbx::mrNo, "Не са въведени всички данни за ползвател. Желаетe ли да регистрирате обект без данни "
                              "за ползвател");
        f.btnSave->click();
        ASSERT_EQ(dlg.Blinks().size(), 1u);
        EXPECT_EQ(dlg.Blinks()[0].Control, c.control);
        // The message is a fixed opening followed by the label of the field, so the second row
        // ends in "ЕГН/ЕИК".
        EXPECT_EQ(dlg.Blinks()[0].Text,
                  QString("За регистрация на нов кореспондент е необходимо да се въведе ") + c.field);
        ASSERT_EQ(dlg.Calls().size(), 1u);
        EXPECT_EQ(dlg.Calls()[0].Buttons, tbx::mbYesNo);
        EXPECT_TRUE(Now() == before);
        EXPECT_EQ(f.ObjectID(), 0);
        EXPECT_EQ(f.edCorName->text(), c.name);
    }
}

// Uses the same two-letter name as the first row of the test above, now answered with "Да". The
// holder is then dropped as a whole: no coresp row, no link and no current holder id, while the
// object itself is stored.
TEST_F(ObjectSave, AHalfFilledHolderAnsweredYesSavesTheObjectAlone)
{
    TfrmVNObject& f = NewForm(osmNew);
    const Counts before = Now();
    Type(f.edObjName, "Хотел Ела");
    Choose(f.cmbObjType, kTypeHotel);
    FillHolder(f, "Ив", "203040506", "София", "ул. Раковски 3");
    dlg.Answer(tbx::mrYes, "Желаетe ли да регистрирате обект без данни за ползвател");
    f.btnSave->click();
    // "Да" stores an object without its holder: Enter answers "Не".
    ASSERT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(dlg.Calls()[0].DefaultButton, tbx::mbNo);
    const int id = f.ObjectID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Objects(), before.objects + 1);
    EXPECT_EQ(Count("coresp"), before.coresp);
    EXPECT_EQ(Links(id), 0);
    EXPECT_EQ(Scalar(QString("select vnobj_name from vnobjects where vnobj_id=%1").arg(id)), "Хотел Ела");
    EXPECT_EQ(Scalar(QString("select vnobj_type from vnobjects where vnobj_id=%1").arg(id)), QString::number(kTypeHotel));
    EXPECT_EQ(f.CurCorid(), 0);
    // mrYes tells the caller that something was stored. The refused saves above leave mrNone.
    EXPECT_EQ(tbx::ModalResult(&f), tbx::mrYes);
}

// One press has to write four tables: vnobjects, addresses, coresp and vnocorsrelation. The test
// follows the ids from row to row, because right counts alone would not show that the new rows
// point to one another.
TEST_F(ObjectSave, AFullNewObjectStoresItsRowAddressAndHolderTogether)
{
    TfrmVNObject& f = NewForm(osmNew);
    // A new object has no row to hand over yet, so the button stays hidden until the save. It is
    // checked again at the end.
    EXPECT_FALSE(f.btnSend2Register->isVisibleTo(&f));
    const Counts before = Now();
    FillNewHotel(f);
    // This zone is expected in two places below, vnobj_zone of the object and cor_zone of its
    // holder.
    ChooseAddress(f, f.AddressEditor()->editorZone, kZoneCentre);
    f.btnSave->click();
    EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join(" | ").toStdString();
    const int id = f.ObjectID();
    ASSERT_GT(id, 0);
    // The id held by the form is the last one its sequence gave, so the row was stored under the
    // number drawn for it and no further number was drawn.
    EXPECT_EQ(Scalar("select last_value from gen_vnobj_id"), QString::number(id));
    const Counts after = Now();
    EXPECT_EQ(after.objects, before.objects + 1);
    EXPECT_EQ(after.addresses, before.addresses + 1);
    EXPECT_EQ(after.coresp, before.coresp + 1);
    EXPECT_EQ(after.links, before.links + 1);

    const QString row = QString(" from vnobjects where vnobj_id=%1").arg(id);
    EXPECT_EQ(Scalar("select vnobj_name" + row), "Хотел Нова звезда");
    // The cleared name is derived from the typed one by AClearStr. The two columns have to be
    // written together or they drift apart.
    EXPECT_EQ(Scalar("select vnobj_clearname" + row), tbx::AClearStr("Хотел Нова звезда"));
    EXPECT_EQ(Scalar("select vnobj_categ" + row), QString::number(kCategory3));
    EXPECT_EQ(Scalar("select vnobj_phone" + row), "02 400 500");
    // The latitude and the categorised mark share a control id and keep their own columns.
    EXPECT_EQ(Scalar("select vnobj_gpslat" + row), "42.6977");
    EXPECT_EQ(Scalar("select vnobj_categorized" + row), "T");
    // The place the exchange file sends follows the address.
    EXPECT_EQ(Scalar("select vnobj_city" + row), "София");
    // The stored line is compared with the text the address editor builds itself, so a change of
    // that format needs no change here. The check for "№ 40" makes sure the line is not merely
    // equal but holds the number.
    EXPECT_EQ(Scalar("select vnobj_address" + row), f.AddressEditor()->GetAddrString());
    EXPECT_TRUE(Scalar("select vnobj_address" + row).contains("№ 40"));
    EXPECT_EQ(Scalar("select vnobj_zone" + row), QString::number(kZoneCentre));
    // Follows the object's own pointer to the address row, which proves the link as well as the
    // contents. Scalar returns text, so ids are compared as strings.
    const QString adr = Scalar("select vnobj_addressid" + row);
    EXPECT_EQ(Scalar("select adr_city from addresses where adr_id=" + adr), "611");
    EXPECT_EQ(Scalar("select adr_street from addresses where adr_id=" + adr), "651");
    EXPECT_EQ(Scalar("select adr_number from addresses where adr_id=" + adr), "40");

    const int corId = f.CurCorid();
    ASSERT_GT(corId, 0);
    const QString cor = QString(" from coresp where cor_id=%1").arg(corId);
    EXPECT_EQ(Scalar("select cor_name" + cor), "Звезда Турс ООД");
    EXPECT_EQ(Scalar("select cor_egn" + cor), "203040506");
    EXPECT_EQ(Scalar("select cor_city" + cor), "София");
    EXPECT_EQ(Scalar("select cor_addr" + cor), "ул. Раковски 3");
    EXPECT_EQ(Scalar("select cor_molname" + cor), "Георги Георгиев");
    EXPECT_EQ(Scalar("select cor_zone" + cor), QString::number(kZoneCentre));
    const QString link = QString(" from vnocorsrelation where vnocr_vnoid=%1").arg(id);
    EXPECT_EQ(Scalar("select vnocr_corid" + link), QString::number(corId));
    EXPECT_EQ(Scalar("select vnocr_relation" + link), QString::number(kRelTenant));
    // The link row has its own sequence, separate from the one for objects.
    EXPECT_EQ(Scalar("select vnocr_id" + link), Scalar("select last_value from gen_vnocorsrelation_id"));

    // The form's holder list must already contain the new link without the form being opened
    // again. The pointer is asserted first because the next lines dereference it.
    ASSERT_NE(f.HoldersDS(), nullptr);
    ASSERT_EQ(f.HoldersDS()->RecordCount(), 1);
    EXPECT_EQ(f.HoldersDS()->FieldByName("vnocr_corid").AsInteger(), corId);
    EXPECT_TRUE(f.btnSend2Register->isVisibleTo(&f));
    EXPECT_EQ(tbx::ModalResult(&f), tbx::mrYes);
}

// A failure at any step of a new object's save takes every earlier step back
// with it, says what failed and leaves the form as typed; once the cause is
// gone the same press stores it all.
TEST_F(ObjectSave, AFailedStepLeavesNothingBehindAndTheNextPressStoresAll)
{
    // The last two tables share one message, so the table name given to SCOPED_TRACE is what tells
    // their failures apart.
    struct Case { const char* table; const char* message; } cases[] = {
        {"vnobjects", "Грешка при запис на данни за обект ! \r"},
        {"addresses", "Грешка при запазване на данни за обект "},
        {"coresp", "Грешка при запис на собственик/ползвател "},
        {"vnocorsrelation", "Грешка при запис на собственик/ползвател "},
    };
    // One function serves the whole loop, and the table its trigger is attached to decides which
    // step fails. The exception aborts the running PostgreSQL transaction, so nothing written
    // earlier in that transaction can be committed.
    Exec("create function t_refuse() returns trigger language plpgsql as "
         "$$ begin raise exception 'отказ на сървъра'; end $$");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dlg.ClearRecords();
        Exec(QString("create trigger t_refuse before insert on %1 for each row execute function t_refuse()").arg(c.table));
        TfrmVNObject& f = NewForm(osmNew);
        const Counts before = Now();
        FillNewHotel(f);
        dlg.Answer(tbx::mrOk, c.message);
        f.btnSave->click();
        ASSERT_EQ(dlg.Calls().size(), 1u);
        // The text must open with the form's own message and also carry the server's words, so the
        // clerk learns both what failed and why.
        EXPECT_TRUE(dlg.Calls()[0].Text.startsWith(c.message)) << dlg.Calls()[0].Text.toStdString();
        EXPECT_TRUE(dlg.Calls()[0].Text.contains("отказ на сървъра")) << dlg.Calls()[0].Text.toStdString();
        EXPECT_EQ(dlg.Calls()[0].MsgType, tbx::mtError);
        EXPECT_TRUE(Now() == before);
        // The rows are rolled back, so an id still held by the form would name a row that does not
        // exist.
        EXPECT_EQ(f.ObjectID(), 0);
        EXPECT_EQ(f.CurCorid(), 0);
        EXPECT_FALSE(f.btnSend2Register->isVisibleTo(&f));
        EXPECT_EQ(tbx::ModalResult(&f), tbx::mrNone);
        // what was typed is all there
        EXPECT_EQ(f.edObjName->text(), "Хотел Нова звезда");
        EXPECT_EQ(f.cmbObjType->Get_ID(), kTypeHotel);
        EXPECT_EQ(f.edCorName->text(), "Звезда Турс ООД");
        EXPECT_EQ(f.edCorMOL->text(), "Георги Георгиев");
        EXPECT_EQ(ValueOf(f.AddressEditor()->editorCity), 611);

        Exec(QString("drop trigger t_refuse on %1").arg(c.table));
        // Presses the same form again without refilling it and without a queued answer. The call
        // count staying at 1 shows that this press raised no dialog.
        f.btnSave->click();
        EXPECT_EQ(dlg.Calls().size(), 1u);
        const int id = f.ObjectID();
        ASSERT_GT(id, 0);
        // The snapshot dates from before the refused press. A difference of exactly one therefore
        // covers both presses: the first left nothing and the second stored a single row.
        EXPECT_EQ(Now().objects, before.objects + 1);
        EXPECT_EQ(Now().addresses, before.addresses + 1);
        EXPECT_EQ(Links(id), 1);
        EXPECT_EQ(Scalar(QString("select vnobj_phone from vnobjects where vnobj_id=%1").arg(id)), "02 400 500");
        EXPECT_EQ(Scalar(QString("select adr_number from addresses a join vnobjects o on o.vnobj_addressid=a.adr_id "
                                 "where o.vnobj_id=%1").arg(id)),
                  "40");
    }
}

// A change made from outside while the form is being edited shows which columns the save writes.
// The form loaded the old vnobj_mol, so writing back the full row would wipe out the newer value.
TEST_F(ObjectSave, AStoredObjectWritesOnlyItsChangesAfterRedakcia)
{
    TfrmVNObject& f = ShownForm(kObjId);
    // A stored object opens with its fields locked. "Редакция" unlocks them and hides its own
    // button.
    EXPECT_FALSE(f.InEdit());
    EXPECT_TRUE(tbx::IsShowLocked(f.edObjPhone));
    ASSERT_TRUE(f.btnEdit->isVisibleTo(&f));
    f.btnEdit->click();
    EXPECT_TRUE(f.InEdit());
    EXPECT_TRUE(f.ObjInEdit());
    EXPECT_FALSE(f.btnEdit->isVisibleTo(&f));
    EXPECT_FALSE(tbx::IsShowLocked(f.edObjPhone));
    // This has to run after the form has loaded the row and before the save. Earlier, the form
    // would load the new value and the check further down would prove nothing.
    Exec("update vnobjects set vnobj_mol='сменено отвън' where vnobj_id=501");
    Type(f.edObjPhone, "02 999 99 99");
    Type(f.edObjName, "Хотел Родина Нов");
    f.btnSave->click();
    EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join(" | ").toStdString();
    EXPECT_EQ(Scalar("select vnobj_phone from vnobjects where vnobj_id=501"), "02 999 99 99");
    EXPECT_EQ(Scalar("select vnobj_name from vnobjects where vnobj_id=501"), "Хотел Родина Нов");
    // The cleared name was not typed by anyone, yet it has to follow the new name.
    EXPECT_EQ(Scalar("select vnobj_clearname from vnobjects where vnobj_id=501"), tbx::AClearStr("Хотел Родина Нов"));
    // what was not touched is not written back
    EXPECT_EQ(Scalar("select vnobj_mol from vnobjects where vnobj_id=501"), "сменено отвън");
    EXPECT_EQ(Links(kObjId), 2);
    EXPECT_FALSE(f.ObjInEdit());
    EXPECT_EQ(tbx::ModalResult(&f), tbx::mrYes);
}

// Runs three rounds on one form: the question refused, an edit cancelled, and an edit saved. Every
// press of sbObjEdit asks again, while saving and cancelling ask nothing, which gives the three
// calls counted at the end.
TEST_F(ObjectSave, TheObjectEditButtonAsksThenSavesOrCancels)
{
    TfrmVNObject& f = ShownForm(kObjId);
    ASSERT_TRUE(f.sbObjEdit->isVisibleTo(&f));
    EXPECT_EQ(f.sbObjEdit->toolTip(), "Редактиране на данни за обект");
    dlg.Answer(tbx::mrNo, "Сигурни ли сте, че искате да редактирате данните на Туристическия обект");
    f.sbObjEdit->click();
    EXPECT_FALSE(f.ObjInEdit());
    EXPECT_TRUE(tbx::IsShowLocked(f.edStatNum));

    dlg.Answer(tbx::mrYes, "Сигурни ли сте, че искате да редактирате данните на Туристическия обект");
    f.sbObjEdit->click();
    ASSERT_TRUE(f.ObjInEdit());
    EXPECT_TRUE(f.sbObjSave->isVisibleTo(&f));
    EXPECT_TRUE(f.sbObjCancel->isVisibleTo(&f));
    EXPECT_FALSE(f.sbObjEdit->isVisibleTo(&f));
    Type(f.edStatNum, "СТ-99");
    f.sbObjCancel->click();
    // Cancelling puts the loaded value back on the screen. The row is read too, to show that the
    // typed "СТ-99" did not reach it.
    EXPECT_EQ(f.edStatNum->text(), "СТ-17");
    EXPECT_EQ(Scalar("select vnobj_statnum from vnobjects where vnobj_id=501"), "СТ-17");
    EXPECT_FALSE(f.ObjInEdit());

    dlg.Answer(tbx::mrYes);
    f.sbObjEdit->click();
    Type(f.edStatNum, "СТ-99");
    f.chkCategDocDate->click();
    f.dtpCategDocDate->UserSetDate(tbx::EncodeDate(2024, 6, 1));
    Leave(f.dtpCategDocDate);
    f.sbObjSave->click();
    EXPECT_EQ(Scalar("select vnobj_statnum from vnobjects where vnobj_id=501"), "СТ-99");
    EXPECT_EQ(Scalar("select to_char(vnobj_categdocdate, 'YYYY-MM-DD') from vnobjects where vnobj_id=501"), "2024-06-01");
    EXPECT_FALSE(f.ObjInEdit());
    EXPECT_EQ(dlg.Calls().size(), 3u);
}

// A stored object's address is stored by the address editor's own buttons;
// the object then points to it and its exchange place columns follow it.
TEST_F(ObjectSave, TheAddressEditorsOwnSaveLinksAStoredObjectToItsAddress)
{
    // This object has no holder and the form says so while it opens, so the answer must be queued
    // before ShownForm.
    dlg.Answer(tbx::mrOk, "няма ползвател");
    TfrmVNObject& f = ShownForm(kBareObjId);
    TfrmAddress& a = *f.AddressEditor();
    ASSERT_TRUE(a.btnEdit->isVisibleTo(&f));
    const long long addresses = Count("addresses");
    a.btnEdit->click();
    ChooseAddress(f, a.editorStreet, 651);
    ChooseSettlement(f);
    ChooseAddress(f, a.editorZone, kZoneCentre);
    TypeAddress(f, a.editorNumber, "7");
    a.btnSave->click();
    // The one call is the message from opening the form. The address save itself raised no dialog.
    EXPECT_EQ(dlg.Calls().size(), 1u) << dlg.Texts().join(" | ").toStdString();
    EXPECT_EQ(Count("addresses"), addresses + 1);
    const QString row = " from vnobjects where vnobj_id=502";
    const QString adr = Scalar("select vnobj_addressid" + row);
    // Compares the object's pointer with the id the editor holds, so the row just added is also
    // the one linked.
    ASSERT_EQ(adr, QString::number(a.CurrentAddressId()));
    EXPECT_EQ(Scalar("select adr_number from addresses where adr_id=" + adr), "7");
    EXPECT_EQ(Scalar("select vnobj_city" + row), "София");
    EXPECT_EQ(Scalar("select vnobj_address" + row), a.GetAddrString());
    EXPECT_EQ(Scalar("select vnobj_zone" + row), QString::number(kZoneCentre));

    // a later change of the same address: no new row, the one-line address follows
    a.btnEdit->click();
    // Changing "7" to "9" updates the address row in place: the count and the id stay, and the
    // copy of the address line in the object is rewritten.
    TypeAddress(f, a.editorNumber, "9");
    a.btnSave->click();
    EXPECT_EQ(Count("addresses"), addresses + 1);
    EXPECT_EQ(Scalar("select vnobj_addressid" + row), adr);
    EXPECT_TRUE(Scalar("select vnobj_address" + row).endsWith("№ 9")) << Scalar("select vnobj_address" + row).toStdString();
}

// The editor's own save on a stored object is whole or nothing: a refused
// address writes no place into the object, a refused link keeps no address;
// the editor stays in its state and the next press stores both.
TEST_F(ObjectSave, TheAddressAndTheObjectsLinkToItAreOneTransaction)
{
    Exec("create function t_refuse() returns trigger language plpgsql as "
         "$$ begin raise exception 'отказ на сървъра'; end $$");
    // The two rows break the save at different points. In the first the address itself is refused.
    // In the second the address insert passes and the object's link to it is refused, so the
    // address must be undone as well.
    struct Case { const char* table; const char* message; } cases[] = {
        {"addresses", "Грешка при запис на адрес :\r"},
        {"vnobjects", "Грешка при запазване на данни за обект "},
    };
    for (const Case& c : cases) {
        const char* table = c.table;
        SCOPED_TRACE(table);
        const QString row = " from vnobjects where vnobj_id=502";
        // Folds the four place columns into one string for a single comparison. In SQL a null
        // joined with || makes the result null, hence the coalesce calls. An object with no place
        // at all reads as "|||".
        const QString placeBefore = Scalar("select coalesce(vnobj_addressid::text,'') || '|' || coalesce(vnobj_city,'') || '|' || "
                                           "coalesce(vnobj_address,'') || '|' || coalesce(vnobj_zone::text,'')" + row);
        dlg.ClearRecords();
        dlg.Answer(tbx::mrOk, "няма ползвател");
        TfrmVNObject& f = ShownForm(kBareObjId);
        TfrmAddress& a = *f.AddressEditor();
        const QString cityShown = f.edObjCity->text();
        const long long addresses = Count("addresses");
        a.btnEdit->click();
        ChooseAddress(f, a.editorStreet, 651);
        ChooseSettlement(f);
        ChooseAddress(f, a.editorZone, kZoneCentre);
        TypeAddress(f, a.editorNumber, "7");
        // Attached after the form is filled, right before the save. It covers insert and update
        // because the new address is an insert while the link changes the object row that already
        // exists.
        Exec(QString("create trigger t_refuse before insert or update on %1 for each row execute function t_refuse()").arg(table));
        dlg.Answer(tbx::mrOk, c.message);
        a.btnSave->click();
        // The first call is the message about the missing holder at opening, so the error of the
        // save is Calls()[1].
        ASSERT_EQ(dlg.Calls().size(), 2u) << dlg.Texts().join(" | ").toStdString();
        EXPECT_EQ(dlg.Calls()[1].MsgType, tbx::mtError);
        EXPECT_TRUE(dlg.Calls()[1].Text.contains("отказ на сървъра")) << dlg.Calls()[1].Text.toStdString();
        // nothing of it stays
        EXPECT_EQ(Count("addresses"), addresses);
        EXPECT_EQ(Scalar("select coalesce(vnobj_addressid::text,'') || '|' || coalesce(vnobj_city,'') || '|' || "
                         "coalesce(vnobj_address,'') || '|' || coalesce(vnobj_zone::text,'')" + row),
                  placeBefore);
        EXPECT_EQ(f.edObjCity->text(), cityShown);
        // The editor stays open for another try and holds no address id, since the row that id
        // would name was rolled back.
        EXPECT_TRUE(a.InEdit());
        EXPECT_EQ(a.CurrentAddressId(), 0);

        Exec(QString("drop trigger t_refuse on %1").arg(table));
        // The typed address is still in the editor, so this press stores it without new input. The
        // call count stays at 2.
        a.btnSave->click();
        EXPECT_EQ(dlg.Calls().size(), 2u) << dlg.Texts().join(" | ").toStdString();
        EXPECT_EQ(Count("addresses"), addresses + 1);
        const QString adr = Scalar("select vnobj_addressid" + row);
        ASSERT_EQ(adr, QString::number(a.CurrentAddressId()));
        EXPECT_EQ(Scalar("select adr_number from addresses where adr_id=" + adr), "7");
        EXPECT_EQ(Scalar("select vnobj_city" + row), "София");
        EXPECT_FALSE(a.InEdit());
        // back to the object without an address for the next case
        Exec("update vnobjects set vnobj_addressid=null, vnobj_city=null, vnobj_address=null, vnobj_zone=null "
             "where vnobj_id=502");
    }
}
