// The tourist-object form showing a stored object with its holders,
// protocols and address, and the holder's buttons: input, edit, replace and
// remove; the search of objects by their holder.
#include "vnobjects/tests/vnobject_fixture.h"

#include "host/comps/ShowLock.h"
#include "vnobjects/VNOAddressEditor.h"

#include <QGroupBox>

using namespace vnobjects;
using namespace vnotest;

namespace {

// Adds a database lookup to the shared form fixture, so a test can compare the holder the form
// shows with the one the link table holds.
class ObjectHolder : public ObjectFormTest {
protected:
    // Goes from the link row to its correspondent by key. The query sets no order, so the name is
    // definite only while the object has a single link; the tests call it right after expecting a
    // link count of 1.
    QString HolderOf(int objId)
    {
        return Scalar(QString("select c.cor_name from vnocorsrelation r join coresp c on c.cor_id=r.vnocr_corid "
                              "where r.vnocr_vnoid=%1").arg(objId));
    }
};

} // namespace

// Covers plain viewing, with no edit. Object 501 has two holders and one protocol, so the lists,
// the current holder's fields and the address can all be checked against known rows.
TEST_F(ObjectHolder, AStoredObjectShowsItsDataHoldersProtocolsAndAddress)
{
    TfrmVNObject& f = ShownForm(kObjId);
    // Loading an object that has holders must raise no dialog. The recorded texts are streamed
    // into the failure output, so an unexpected message can be read there.
    EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join(" | ").toStdString();
    EXPECT_EQ(f.ObjectID(), kObjId);
    EXPECT_EQ(f.lblMode->text(), "Преглед на Туристически обект");
    EXPECT_EQ(f.edObjName->text(), "Хотел \"Родина\" & Ко");
    EXPECT_EQ(f.cmbObjType->Text(), "Хотел");
    EXPECT_EQ(f.cmbCategory->Text(), "3 звезди");
    EXPECT_EQ(f.cmbStatus->Text(), "Действащ");
    // Compared as text because the leading zero belongs to the number: passed through an integer,
    // 0457 would come back as 457.
    EXPECT_EQ(f.edUdNum->text(), "0457");
    EXPECT_EQ(f.edCapacity->text(), "120");
    EXPECT_EQ(f.edObjCity->text(), "София");
    EXPECT_TRUE(tbx::IsShowLocked(f.edObjName));
    EXPECT_TRUE(tbx::IsShowLocked(f.edCorName));

    // the holders, the first link's correspondent current
    ASSERT_EQ(f.grdHolders->RowCount(), 2);
    EXPECT_EQ(f.grdHolders->ColumnCaptions(),
              QStringList({"Собств/Ползвател име", "ЕГН/ЕИК", "Вид кореспондент", "Коментар", "Подразбиращ се"}));
    EXPECT_EQ(f.grpHolders->title(), "Намерени собственици/ползватели за обекта");
    EXPECT_EQ(f.edCorName->text(), "Родина Турс ЕООД");
    EXPECT_EQ(f.edCorEIK->text(), "204567890");
    EXPECT_EQ(f.edCorMOL->text(), "Петър Петров");
    // The key is looked up by identifier instead of being written out, so the test does not depend
    // on the order in which correspondents were inserted.
    EXPECT_EQ(f.CurCorid(), Scalar("select cor_id from coresp where cor_egn='204567890'").toInt());
    // These buttons follow CurCorid: with a holder current, edit and remove are offered and input
    // is hidden; with 0 it is the other way round.
    EXPECT_FALSE(f.sbCorInput->isVisibleTo(&f));
    EXPECT_TRUE(f.sbCorEdit->isVisibleTo(&f));
    EXPECT_TRUE(f.sbCorRemove->isVisibleTo(&f));

    // moving in the list shows the other holder
    f.grdHolders->SetCurrentDataRow(1);
    EXPECT_EQ(f.edCorName->text(), "Стар Собственик ООД");
    // This holder has no phone, and an empty column has to empty its field too; otherwise a value
    // from the row shown before could pass for this holder's.
    EXPECT_EQ(f.edCorPhone->text(), "");
    EXPECT_EQ(f.CurCorid(), Scalar("select cor_id from coresp where cor_egn='111222333'").toInt());

    // the protocols of the object
    ASSERT_TRUE(f.grpProtocols->isVisibleTo(&f));
    EXPECT_EQ(f.grpProtocols->title(), "Констативни протоколи, свързани с този обект");
    ASSERT_EQ(f.grdProtocols->RowCount(), 1);
    EXPECT_EQ(f.grdProtocols->ColumnCaptions(), QStringList({"КП Номер", "КП - Дата", "Краен срок", "Статут"}));
    EXPECT_EQ(f.grdProtocols->DataSet()->FieldByName("doc_idtxt").AsString(), "КП-7");
    EXPECT_EQ(f.grdProtocols->DataSet()->FieldByName("tts_statuttxt").AsString(), "Действащ");

    // the address
    EXPECT_EQ(f.AddressEditor()->CurrentAddressId(), 701);
    EXPECT_EQ(ValueOf(f.AddressEditor()->editorStreet), 651);
    EXPECT_EQ(f.AddressEditor()->editorNumber->Value().toString(), "12");
    // Viewing shows the address editor's buttons without opening the address for editing; the two
    // flags are independent.
    EXPECT_FALSE(f.AddressEditor()->InEdit());
    EXPECT_TRUE(f.AddressEditor()->ShowButtons());

    EXPECT_TRUE(f.btnSend2Register->isVisibleTo(&f));
    EXPECT_TRUE(f.btnEdit->isVisibleTo(&f));
}

TEST_F(ObjectHolder, AnObjectWithoutHolderSaysSo)
{
    TfrmVNObject& f = ShownForm(kObjId);   // another object's holder on show first
    // Queued before SetObjectID because the message comes up inside that call, while the object is
    // loading. The single recorded call below also proves that the first object raised none.
    dlg.Answer(tbx::mrOk, "Текущият обект няма ползвател!!!");
    f.SetObjectID(kBareObjId);
    ASSERT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(dlg.Calls()[0].Text, "Текущият обект няма ползвател!!!");
    EXPECT_EQ(f.edObjName->text(), "Къща за гости Бор");
    EXPECT_EQ(f.edCorName->text(), "");
    EXPECT_EQ(f.edCorEIK->text(), "");
    EXPECT_EQ(f.CurCorid(), 0);
    EXPECT_EQ(f.grdHolders->RowCount(), 0);
    EXPECT_EQ(f.grdProtocols->RowCount(), 0);
    // no address: none shown, not the last object's
    EXPECT_EQ(ValueOf(f.AddressEditor()->editorStreet), 0);
    EXPECT_TRUE(f.sbCorInput->isVisibleTo(&f));
    EXPECT_FALSE(f.sbCorEdit->isVisibleTo(&f));
    EXPECT_FALSE(f.sbCorRemove->isVisibleTo(&f));
}

// Follows the panel from the input button to the save: input opens an edit of kind cekNew, and
// saving writes a correspondent together with its link to the object.
TEST_F(ObjectHolder, AHolderEnteredThroughThePanelBecomesTheOnlyLink)
{
    // Object 502 has no holder, so loading it raises the message about that. The answer names just
    // a part of the message text.
    dlg.Answer(tbx::mrOk, "няма ползвател");
    TfrmVNObject& f = ShownForm(kBareObjId);
    f.sbCorInput->click();
    EXPECT_TRUE(f.CorInEdit());
    EXPECT_EQ(f.CorEditKind(), cekNew);
    EXPECT_FALSE(tbx::IsShowLocked(f.edCorName));
    EXPECT_TRUE(f.sbCorSave->isVisibleTo(&f));
    EXPECT_EQ(f.sbCorSave->toolTip(), "Записва направените корекции на данните за кореспондент");
    EXPECT_EQ(f.sbCorInput->toolTip(), "Въвеждане/Избор на кореспондент");
    FillHolder(f, "Бор Инвест ЕООД", "130130130", "Банско", "ул. Пирин 1");
    Type(f.edCorComment, "наемател от 2024");
    Choose(f.cmbRelation, kRelTenant);
    f.sbCorSave->click();
    // The one recorded dialog is the message from loading, so the save itself raised nothing.
    EXPECT_TRUE(dlg.Calls().size() == 1u) << dlg.Texts().join(" | ").toStdString();
    EXPECT_FALSE(f.CorInEdit());
    EXPECT_EQ(Links(kBareObjId), 1);
    EXPECT_EQ(HolderOf(kBareObjId), "Бор Инвест ЕООД");
    // The comment and the relation describe the link between this object and this holder, so they
    // are read from vnocorsrelation and not from coresp.
    EXPECT_EQ(Scalar("select vnocr_comment from vnocorsrelation where vnocr_vnoid=502"), "наемател от 2024");
    EXPECT_EQ(Scalar("select vnocr_relation from vnocorsrelation where vnocr_vnoid=502"), QString::number(kRelTenant));
    // The form must move on to the stored correspondent without being reloaded; the edit and
    // remove buttons depend on this id.
    EXPECT_EQ(f.CurCorid(), Scalar("select vnocr_corid from vnocorsrelation where vnocr_vnoid=502").toInt());
    EXPECT_EQ(f.grdHolders->RowCount(), 1);
    EXPECT_TRUE(f.sbCorRemove->isVisibleTo(&f));
}

// Whatever links an object had, a holder added to it is then its only one.
TEST_F(ObjectHolder, AddingAHolderReplacesEveryLink)
{
    // The two objects are the two starting points: 501 goes from two links to one, 502 from none
    // to one.
    for (int objId : {kObjId, kBareObjId}) {
        SCOPED_TRACE(objId);
        if (objId == kBareObjId)
            dlg.Answer(tbx::mrOk, "няма ползвател");
        TfrmVNObject& f = ShownForm(objId);
        // Counted afresh in each pass, after loading, so that the expected growth of one belongs
        // to AddHolder alone.
        const long long coresp = Count("coresp");
        FillHolder(f, "Нов Ползвател АД", "999888777", "Пловдив", "ул. Главна 1");
        const int corId = f.AddHolder();
        // On success AddHolder returns the key of the correspondent, on refusal -1. Without a
        // valid key the checks that follow would mean nothing.
        ASSERT_GT(corId, 0);
        EXPECT_EQ(Links(objId), 1);
        EXPECT_EQ(HolderOf(objId), "Нов Ползвател АД");
        // A new correspondent is inserted even when the identifier is already known: the second
        // pass enters 999888777 again and the table still grows by one row.
        EXPECT_EQ(Count("coresp"), coresp + 1);
        EXPECT_EQ(f.CurCorid(), corId);
        EXPECT_EQ(f.HoldersDS()->RecordCount(), 1);
    }
    // the correspondents once linked stay in the host's list
    EXPECT_EQ(Count("coresp", "cor_egn in ('204567890', '111222333')"), 2);
}

// Covers the two refusals of AddHolder: a holder whose data fail the check, and a form that has no
// object yet.
TEST_F(ObjectHolder, AHolderThatFailsTheCheckIsNotAdded)
{
    TfrmVNObject& f = ShownForm(kObjId);
    FillHolder(f, "Ив", "999888777", "Пловдив", "ул. Главна 1");
    EXPECT_EQ(f.AddHolder(), -1);
    // A failed check points at the faulty control by blinking it; here the two-letter name is at
    // fault.
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Control, "edCorName");
    // Adding a holder replaces the old links, so the check has to come before their removal. Were
    // the order reversed, a refused holder would leave the object with none.
    EXPECT_EQ(Links(kObjId), 2);
    // a new form has no object to add a holder to
    TfrmVNObject& fresh = NewForm(osmNew);
    FillHolder(fresh, "Нов Ползвател АД", "999888777", "Пловдив", "ул. Главна 1");
    EXPECT_EQ(fresh.AddHolder(), -1);
    // The data are valid this time, yet without an object not even the correspondent may be
    // stored, or it would remain in the list linked to nothing.
    EXPECT_EQ(Count("coresp", "cor_egn='999888777'"), 0);
}

// Runs the same button twice, answered No and then Yes, so that the refusal is proved to change
// neither the links nor the fields shown.
TEST_F(ObjectHolder, RemovingTheHolderAsksFirst)
{
    TfrmVNObject& f = ShownForm(kObjId);
    const QString question = "Сигурни ли сте, че искате да премахнете собственика/ползвателя на обекта?";
    EXPECT_EQ(f.sbCorRemove->toolTip(), "Премахване на ползвател");
    dlg.Answer(tbx::mrNo, question);
    f.sbCorRemove->click();
    ASSERT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(dlg.Calls()[0].Text, question);
    EXPECT_EQ(dlg.Calls()[0].Buttons, tbx::mbYesNo);
    // No is the default button, so pressing Enter by reflex does not remove the holder.
    EXPECT_EQ(dlg.Calls()[0].DefaultButton, tbx::mbNo);
    EXPECT_EQ(Links(kObjId), 2);
    EXPECT_EQ(f.edCorName->text(), "Родина Турс ЕООД");
    EXPECT_GT(f.CurCorid(), 0);

    dlg.Answer(tbx::mrYes, question);
    // Although one of the two holders is current, Yes removes both links: the count goes from 2 to
    // 0.
    f.sbCorRemove->click();
    // at once, without a save
    EXPECT_EQ(Links(kObjId), 0);
    EXPECT_EQ(f.edCorName->text(), "");
    EXPECT_EQ(f.CurCorid(), 0);
    EXPECT_EQ(f.grdHolders->RowCount(), 0);
    EXPECT_TRUE(f.sbCorInput->isVisibleTo(&f));
    EXPECT_FALSE(f.sbCorRemove->isVisibleTo(&f));
    // Removal deletes links, not correspondents; the same correspondent may be a holder of other
    // objects.
    EXPECT_EQ(Count("coresp", "cor_egn='204567890'"), 1);
}

TEST_F(ObjectHolder, EditingTheHolderWritesItsChangedColumns)
{
    TfrmVNObject& f = ShownForm(kObjId);
    const int corId = f.CurCorid();
    f.sbCorEdit->click();
    ASSERT_TRUE(f.CorInEdit());
    EXPECT_EQ(f.CorEditKind(), cekEdit);
    EXPECT_FALSE(tbx::IsShowLocked(f.edCorPhone));
    // Changes the e-mail behind the form's back, after the form has read the holder. A save that
    // wrote every column would put the old e-mail back; one that writes just the changed phone
    // leaves this value alone.
    Exec(QString("update coresp set cor_email='сменен@отвън.bg' where cor_id=%1").arg(corId));
    Type(f.edCorPhone, "02 777 777");
    // The relation is stored in the link row, so this one save has to write to two tables.
    Choose(f.cmbRelation, kRelOwner);
    f.sbCorSave->click();
    EXPECT_TRUE(dlg.Calls().empty()) << dlg.Texts().join(" | ").toStdString();
    EXPECT_FALSE(f.CorInEdit());
    EXPECT_TRUE(tbx::IsShowLocked(f.edCorPhone));
    const QString cor = QString(" from coresp where cor_id=%1").arg(corId);
    EXPECT_EQ(Scalar("select cor_phone" + cor), "02 777 777");
    EXPECT_EQ(Scalar("select cor_email" + cor), "сменен@отвън.bg");
    // Both keys are needed in the condition, since object 501 has two link rows and only the
    // edited holder's may be read.
    EXPECT_EQ(Scalar(QString("select vnocr_relation from vnocorsrelation where vnocr_vnoid=501 and vnocr_corid=%1").arg(corId)),
              QString::number(kRelOwner));
    EXPECT_EQ(f.CurCorid(), corId);
    EXPECT_EQ(f.edCorPhone->text(), "02 777 777");

    // a holder left short by the edit is not written; cancel shows it as stored
    f.sbCorEdit->click();
    // A lone blank counts as empty, so it must not get past the check for a required address.
    Type(f.edCorAddr, " ");
    f.sbCorSave->click();
    ASSERT_EQ(dlg.Blinks().size(), 1u);
    EXPECT_EQ(dlg.Blinks()[0].Text, "За регистрация на нов кореспондент е необходимо да се въведе Адрес");
    // A refused save keeps the edit open, so what was typed can be corrected or cancelled.
    EXPECT_TRUE(f.CorInEdit());
    EXPECT_EQ(Scalar("select cor_addr" + cor), "ул. Шипка 5");
    f.sbCorCancel->click();
    EXPECT_FALSE(f.CorInEdit());
    EXPECT_EQ(f.edCorAddr->text(), "ул. Шипка 5");
}

// Enter in the holder's identifier finds the objects of every holder with
// that identifier, even when the other holder fields typed match nothing.
TEST_F(ObjectHolder, EnterInTheIdentifierFindsTheHoldersObjects)
{
    // Adds two objects to the fixture's 501 and 502. Object 503 gets a second correspondent with
    // the searched identifier, while 504 gets an unrelated one and must stay out of the result.
    Exec("insert into vnobjects (vnobj_id, vnobj_name, vnobj_type, vnobj_city) values "
         "(503, 'Вила Родина', 880005, 'Банско'), (504, 'Друг хотел', 880001, 'Варна')");
    // The returned key is text, ready to be joined into the insert of the links below.
    const QString same = Scalar("insert into coresp (cor_name, cor_egn, cor_city) values "
                                "('Родина Турс (клон)', '204567890', 'Банско') returning cor_id");
    const QString other = Scalar("insert into coresp (cor_name, cor_egn) values ('Друг ООД', '555444333') returning cor_id");
    Exec("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) values (503, " + same + "), (504, " + other + ")");

    TfrmVNObject& f = NewForm(osmNew);
    EXPECT_EQ(f.edCorEIK->styleSheet().contains("#00FFFF"), true);
    Type(f.edCorName, "Име, което никой няма");
    Type(f.edCorCity, "Никъде");
    Type(f.edCorEIK, "204567890");
    // Rows are counted from 0, so 1 picks the second one. The choice is queued before the key
    // press because the chooser opens during it.
    dlg.ChooseRow(1, "");
    PressKey(f.edCorEIK, Qt::Key_Return);
    ASSERT_EQ(dlg.Calls().size(), 1u);
    const tbx::TDialogRecord& chooser = dlg.Calls()[0];
    EXPECT_EQ(chooser.Kind, tbx::TDialogKind::ChooseRow);
    EXPECT_EQ(chooser.Caption, "Изберете обект");
    EXPECT_EQ(chooser.RowCount, 2);   // 501 and 503, each once
    EXPECT_EQ(chooser.Items.value(0), "Вид обект");
    EXPECT_TRUE(chooser.Items.contains("Име на Обект"));
    EXPECT_TRUE(chooser.Items.contains("ЕИК(Булстат)"));
    EXPECT_TRUE(chooser.Items.contains("Удостоверение номер"));
    // the two addresses say whose they are
    EXPECT_TRUE(chooser.Items.contains("Адрес на обекта"));
    EXPECT_TRUE(chooser.Items.contains("Адрес на ползвателя"));
    EXPECT_FALSE(chooser.Items.contains("Адрес"));
    // the second row, object 503, is loaded and shown
    EXPECT_EQ(f.ObjectID(), 503);
    EXPECT_EQ(f.ShowMode(), osmView);
    EXPECT_EQ(f.edObjName->text(), "Вила Родина");
    // Two correspondents share this identifier, so the holder shown has to come from the object's
    // own link and not from a lookup by identifier.
    EXPECT_EQ(f.edCorName->text(), "Родина Турс (клон)");
    EXPECT_TRUE(f.btnSend2Register->isVisibleTo(&f));
    // The search starts on a form for a new object with fields filled in, but must not store any
    // of it: 501 to 504 are still the only objects.
    EXPECT_EQ(Objects(), 4);

    // an identifier nobody has
    dlg.ClearRecords();
    TfrmVNObject& g = NewForm(osmNew);
    Type(g.edCorEIK, "000000000");
    dlg.Answer(tbx::mrOk, "Не е намерен обект с такъв собственик/ползвател");
    // Key_Enter is the keypad key and Key_Return the main one; the search has to answer to both.
    PressKey(g.edCorEIK, Qt::Key_Enter);
    EXPECT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(g.ObjectID(), 0);
}

TEST_F(ObjectHolder, TheFilledHolderFieldsAloneAlsoFindObjects)
{
    TfrmVNObject& f = NewForm(osmNew);
    // The identifier stays empty here, and the beginning of a name is enough: "Стар Собств" finds
    // "Стар Собственик ООД", a holder of object 501.
    Type(f.edCorName, "Стар Собств");
    dlg.Cancel();
    PressKey(f.edCorEIK, Qt::Key_Return);
    ASSERT_EQ(dlg.Calls().size(), 1u);
    // Even a single match is offered in the chooser and not loaded at once, which is why
    // cancelling can still leave the form untouched.
    EXPECT_EQ(dlg.Calls()[0].RowCount, 1);
    // cancelled: nothing loaded
    EXPECT_EQ(f.ObjectID(), 0);
    EXPECT_EQ(f.ShowMode(), osmNew);
}
