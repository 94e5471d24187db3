// Saving an object and its holder, and the buttons of both panels.
#include "vnobjects/object/frmuVNObject.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/common/Blink.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/SaveRoad.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/VerticalGrid.h"
#include "vnobjects/VNOAddressEditor.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vnobjects {

namespace {

// Each prefix is joined straight onto the failure text, so its trailing space or carriage return
// is what separates the two in the message.
const QString kObjInsertError = QStringLiteral("Грешка при запис на данни за обект ! \r");
const QString kObjDataError = QStringLiteral("Грешка при запазване на данни за обект ");
const QString kObjChangesError = QStringLiteral("Грешка при запазване на промени за обект ");
const QString kHolderError = QStringLiteral("Грешка при запис на собственик/ползвател ");
const QString kAddressError = QStringLiteral("Грешка при запис на адрес :\r");

// The saves of this form run on the kit's road; their work gives no result of its own.
bool inOneTransaction(tbx::TDBBaseMan& db, const QString& prefix, const std::function<void()>& work)
{
    // The lambda reports success whenever work returns, so work can fail the save only by
    // throwing. An early plain return inside work, as addressSaved has, still counts as saved.
    return tbx::SaveInOneTransaction(db, prefix, [&] {
        work();
        return true;
    });
}

// The placeholder of a chosen id, NULL when none is chosen.
QString idParam(tbx::TParams& p, const QString& name, int id)
{
    // Gives back the placeholder text to put into the SQL, while the value itself goes into p. An
    // id of 7 is bound as 7; both 0 and -1 are bound as NULL, so a combo box with nothing chosen
    // stores no reference.
    return tbx::TDBBaseMan::addprmvalPNM(p, name, tbx::ftInteger, id > 0 ? QVariant(id) : QVariant());
}

// A text parameter that is never NULL (the name column is not null).
QString notNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

} // namespace

// ------------------------------------------------------------------ the object

int TfrmVNObject::SaveObj()
{
    // The criteria panel of a report writes nothing.
    if (fShowMode == osmSearch || !fDBMan)
        return 0;
    // Checked ahead of both branches, so neither a new nor an existing object is written without a
    // kind. Only negative ids are refused here.
    if (cmbObjType->Get_ID() < 0) {
        tbx::BlinkControl(cmbObjType, QStringLiteral("Изберете вид обект"));
        return 0;
    }
    if (fObjectID > 0) {
        // An existing object: its changed columns; the address has its own buttons
        if (!writeObjChanges())
            return 0;
        // Edit mode ends only after the write has succeeded; on failure the panel stays open with
        // what the clerk typed.
        SetObjInEdit(false);
        return fObjectID;
    }
    // A new object takes the holder typed with it, or none when the clerk agrees.
    bool withHolder = fCurCorid == 0;
    // With a current holder (fCurCorid not 0) the check is skipped and no holder is written.
    // Otherwise an incomplete panel has its first failing field blinked and focused before the
    // question below appears.
    if (withHolder && !CheckCorData()) {
        if (tbx::MessageDlg(QStringLiteral("Не са въведени всички данни за ползвател. Желаетe ли да регистрирате "
                                           "обект без данни за ползвател"),
                            tbx::mtConfirmation, tbx::mbYesNo, 0, tbx::mbNo) != tbx::mrYes)
            return 0;
        withHolder = false;
    }
    // The row, its columns, its address and its holder stand or fall together:
    // a failure leaves nothing behind and the form keeps what was typed.
    int id = 0;
    // Both ids live outside the lambda so that they can be moved into the form's fields once the
    // transaction has succeeded.
    int corId = 0;
    int addressId = 0;
    const bool saved = inOneTransaction(*fDBMan, kObjInsertError, [&] {
        // The order matters: the row must exist before the binder can update it by id, and
        // fillHiddenPlace must run before that update so that the hidden settlement, address and
        // zone controls already hold the values to be stored.
        id = insertObject();
        fillHiddenPlace();
        QString text;
        // A false result is turned into an exception, because only a throw makes the whole
        // transaction fail; text carries the reason.
        if (!wcObj->update(id, text, false))
            throw tbx::EWordedFailure(kObjDataError + text);
        tbx::WordFailure(kObjDataError, [&] {
            // The address is stored first to obtain its id, then the object is pointed at it. When
            // the editor gives no positive id, vnobj_addressid is left untouched and the object is
            // still saved.
            addressId = fAddress->SaveAddress();
            if (addressId > 0)
                fDBMan->ExecSql(tbx::FormatSql(QStringLiteral("update vnobjects set vnobj_addressid=%d where vnobj_id=%d"),
                                               {addressId, id}));
        });
        if (withHolder)
            tbx::WordFailure(kHolderError, [&] { corId = writeHolder(id); });
    });
    if (!saved)
        return 0;
    // The form's state changes only from here on. After a failure fObjectID is still 0, so the
    // next press takes the new-object branch again instead of updating a row that was rolled back.
    fAddressId = addressId;
    fObjectID = id;
    fAddress->SetInInsert(false);
    // The list is read again before the new holder is made current, so the grid already contains
    // the row. corId stays 0 when the object was registered without a holder.
    if (corId > 0) {
        loadHolders(id, false);
        SetCurCorid(corId);
    }
    SetCorInEdit(false);
    wcObj->setEditMode(1);
    updateSend2Register();
    return id;
}

// Inserts just the id, kind, name and clear name; the remaining columns come from the binder
// update that SaveObj runs next. It must be called inside the caller's transaction, since its
// failure is a throw and it undoes nothing itself.
int TfrmVNObject::insertObject()
{
    const int id = int(fDBMan->SequenceNextVal(QStringLiteral("GEN_VNObj_ID")));
    tbx::TParams p;
    const QString name = notNull(edObjName->text());
    const QString phName = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("name"), tbx::ftString, name);
    // The clear name is derived from the name and stored beside it, so every write of the name has
    // to refresh it too; writeObjChanges does this for later edits.
    const QString phClear = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("clear"), tbx::ftString, tbx::AClearStr(name));
    try {
        fDBMan->ExecSql(tbx::FormatSql(QStringLiteral("insert into vnobjects (vnobj_id, vnobj_type, vnobj_name, "
                                                      "vnobj_clearname) values (%d, %d, %s, %s)"),
                                       {id, cmbObjType->Get_ID(), phName, phClear}),
                        &p);
    } catch (const std::exception& e) {
        // The database manager's own error text is preferred; the exception's text is used only
        // when that is empty.
        throw tbx::EWordedFailure(kObjInsertError + (fDBMan->FLastErr.isEmpty() ? tbx::ExceptionText(e) : fDBMan->FLastErr));
    }
    return id;
}

// The settlement, the one-line address and the zone travel in the exchange
// file from the object's own columns; they follow the address so that the
// register sees where the object is. A part the address does not give keeps
// what the object had.
void TfrmVNObject::fillHiddenPlace()
{
    if (!fAddress)
        return;
    // A null editor value is mapped to 0, so "nothing chosen" and id 0 both skip the lookup and
    // leave edObjCity as it was.
    const int cityId = fAddress->editorCity->IsNull() ? 0 : fAddress->editorCity->Value().toInt();
    if (cityId > 0) {
        // The dataset is registered under this form instance's query name plus a suffix and must
        // be released under the same name. Its text is copied into the edit before that.
        tbx::TDataSetPtr ds = fDBMan->GetDS(fQName + QStringLiteral("city"),
                                            tbx::FormatSql(QStringLiteral("select city_txt from city where city_id=%d"), {cityId}));
        if (!ds->IsEmpty())
            edObjCity->setText(ds->Fields(0).AsString());
        fDBMan->freeDS(fQName + QStringLiteral("city"));
    }
    const QString line = fAddress->GetAddrString();
    if (!line.isEmpty())
        edObjAddress->setText(line);
    const int zoneId = fAddress->editorZone->IsNull() ? 0 : fAddress->editorZone->Value().toInt();
    // The zone is selected only if the combo box lists it; an id missing from the list leaves the
    // present selection alone.
    if (zoneId > 0 && cmbZone->IndexOfId(zoneId) >= 0)
        cmbZone->setidx(zoneId);
}

bool TfrmVNObject::writeObjChanges()
{
    return inOneTransaction(*fDBMan, kObjChangesError, [&] {
        // Asked before the update, so that the answer reflects the clerk's edit and not the state
        // after the write.
        const bool nameChanged = wcObj->IsChanged(edObjName);
        QString text;
        if (!wcObj->update(fObjectID, text, true))
            throw tbx::EWordedFailure(kObjChangesError + text);
        // The clear name has no control of its own in this update, so it is written separately, in
        // the same transaction, to keep it from drifting away from the name.
        if (nameChanged) {
            tbx::TParams p;
            const QString ph = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("clear"), tbx::ftString,
                                                             tbx::AClearStr(edObjName->text()));
            fDBMan->ExecSql(tbx::FormatSql(QStringLiteral("update vnobjects set vnobj_clearname=%s where vnobj_id=%d"),
                                           {ph, fObjectID}),
                            &p);
        }
    });
}

// The address editor's own "Запази" on a stored object: the address, the
// object's link to it and the settlement, address and zone that follow it are
// one transaction. A failure leaves the address, the object and the editor's
// state as they were; the clerk corrects and saves again.
void TfrmVNObject::addressSaved()
{
    if (!fAddress)
        return;
    if (fObjectID <= 0 || fShowMode == osmSearch) {
        // No stored object to point to: the address alone, as the editor stores it.
        fAddress->btnSaveClick();
        return;
    }
    // Read once and kept, because the same answer picks update or insert inside the transaction
    // and decides afterwards which editor state to close.
    const bool inEdit = fAddress->InEdit();
    // The editor is neither changing an address nor entering one, so there is nothing to store.
    if (!inEdit && !fAddress->InInsert())
        return;
    // fillHiddenPlace overwrites these controls inside the transaction, and a rollback restores
    // only the database. The old values are kept to put the controls back by hand.
    const QString oldCity = edObjCity->text();
    const QString oldAddress = edObjAddress->text();
    const int oldZone = cmbZone->Get_ID();
    int addressId = 0;
    const bool saved = inOneTransaction(*fDBMan, kAddressError, [&] {
        addressId = inEdit ? fAddress->UpdateAddress(fAddress->CurrentAddressId()) : fAddress->SaveAddress();
        if (addressId <= 0)
            return;
        tbx::WordFailure(kObjDataError, [&] {
            fillHiddenPlace();
            tbx::TParams p;
            const QString phCity = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("city"), tbx::ftString, edObjCity->text());
            const QString phAddr = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("addr"), tbx::ftString, edObjAddress->text());
            // Unlike the address id, the zone may be missing: with nothing chosen it is written as
            // NULL.
            const QString phZone = idParam(p, QStringLiteral("zone"), cmbZone->Get_ID());
            fDBMan->ExecSql(tbx::FormatSql(QStringLiteral("update vnobjects set vnobj_addressid=%d, vnobj_city=%s, "
                                                          "vnobj_address=%s, vnobj_zone=%s where vnobj_id=%d"),
                                           {addressId, phCity, phAddr, phZone, fObjectID}),
                            &p);
        });
    });
    if (!saved) {
        // The place shown is the one stored.
        edObjCity->setText(oldCity);
        edObjAddress->setText(oldAddress);
        // setidx takes an id, not a position. A former id of 4 is selected again; 0 or -1 clears
        // the selection.
        if (oldZone > 0)
            cmbZone->setidx(oldZone);
        else
            cmbZone->setidx(-1);
        return;
    }
    if (addressId > 0)
        fAddressId = addressId;
    if (inEdit)
        fAddress->SetInEdit(false);
    else
        fAddress->SetInInsert(false);
}

void TfrmVNObject::btnSaveClick()
{
    guarded(kObjInsertError, [&] {
        // SaveObj gives 0 when the clerk declines, a check fails or the write fails, and the
        // window then stays open. The modal result is set only when the form is a window of its
        // own; placed inside a host it just saves.
        if (SaveObj() > 0 && isWindow())
            tbx::SetModalResult(this, tbx::mrYes);
    });
}

void TfrmVNObject::btnEditClick()
{
    guarded(QString(), [&] { SetInEdit(true); });
}

void TfrmVNObject::btnNewObjClick()
{
    guarded(QString(), [&] { SetShowMode(osmNew); });
}

void TfrmVNObject::btnCloseClick()
{
    guarded(QString(), [&] {
        if (isWindow())
            tbx::SetModalResult(this, tbx::mrCancel);
    });
}

void TfrmVNObject::sbObjEditClick()
{
    guarded(QString(), [&] {
        // Only a stored object can be edited this way; a new one is typed in directly and saved
        // through SaveObj.
        if (fObjectID <= 0 || fShowMode == osmSearch)
            return;
        if (tbx::MessageDlg(QStringLiteral("Сигурни ли сте, че искате да редактирате данните на Туристическия обект"),
                            tbx::mtConfirmation, tbx::mbYesNo, 0) != tbx::mrYes)
            return;
        SetObjInEdit(true);
    });
}

void TfrmVNObject::sbObjSaveClick()
{
    guarded(kObjChangesError, [&] {
        if (fObjectID <= 0 || fShowMode == osmSearch)
            return;
        // writeObjChanges gives false after a failed transaction, and the panel then remains in
        // edit so that the typed values can be corrected.
        if (writeObjChanges())
            SetObjInEdit(false);
    });
}

void TfrmVNObject::sbObjCancelClick()
{
    guarded(QString(), [&] {
        if (fObjectID > 0) {
            // Reads the stored values back over what was typed. The check box and the visibility
            // of the date are not restored by that call's data alone, so both are derived from
            // whether a date is present.
            wcObj->FillCtrls(fObjectID);
            chkCategDocDate->setChecked(dtpCategDocDate->HasDate());
            dtpCategDocDate->setVisible(dtpCategDocDate->HasDate());
        }
        SetObjInEdit(false);
    });
}

void TfrmVNObject::btnObjClearClick()
{
    guarded(QString(), [&] {
        wcObj->ClearControls();
        // The check box and the date field move together: no date means unticked and hidden.
        chkCategDocDate->setChecked(false);
        dtpCategDocDate->hide();
    });
}

void TfrmVNObject::chkCategDocDateClick()
{
    guarded(QString(), [&] {
        const bool on = chkCategDocDate->isChecked();
        // A date the clerk took away is not stored hidden.
        if (!on)
            dtpCategDocDate->Clear();
        dtpCategDocDate->setVisible(on);
    });
}

// ------------------------------------------------------------------ the holder

bool CheckHolderFields(QLineEdit* name, QLineEdit* eik, QLineEdit* city, QLineEdit* address)
{
    const QString prefix = QStringLiteral("За регистрация на нов кореспондент е необходимо да се въведе ");
    auto fail = [&](QLineEdit* field, const QString& what) {
        tbx::BlinkControl(field, prefix + what);
        field->setFocus();
        return false;
    };
    // The name is measured as typed, spaces included: 2 characters fail, 3 pass. The identifier
    // below is trimmed first, so "1234 " counts as 4 and fails while "12345" passes.
    if (name->text().length() <= 2)
        return fail(name, QStringLiteral("Име"));
    if (eik->text().trimmed().length() <= 4)
        return fail(eik, QStringLiteral("ЕГН/ЕИК"));
    if (city->text().trimmed().isEmpty())
        return fail(city, QStringLiteral("Нас.място"));
    if (address->text().trimmed().isEmpty())
        return fail(address, QStringLiteral("Адрес"));
    return true;
}

// The tests run in the order name, identifier, settlement, address and stop at the first failure,
// so one field is blinked at a time.
bool TfrmVNObject::CheckCorData() { return CheckHolderFields(edCorName, edCorEIK, edCorCity, edCorAddr); }

int InsertHolder(tbx::tHQExpBase* HQE, tbx::TDBBaseMan& db, int objId, const THolderInput& h)
{
    // The correspondent
    const int corId = HQE->InsCor(h.Name, h.City, h.Address, h.Phone, QString(), h.EIK.trimmed(), QString(), h.Comment,
                                  h.MobPhone, h.EMail);
    // Its zone, and its manager, which the host's insert does not take
    if (corId > 0) {
        // A zone of 0 or -1 means none was chosen, and no update is sent.
        if (h.Zone > 0)
            db.ExecSql(tbx::FormatSql(QStringLiteral("update coresp set cor_zone=%d where cor_id=%d"), {h.Zone, corId}));
        if (!h.MOL.trimmed().isEmpty()) {
            tbx::TParams p;
            const QString ph = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("mol"), tbx::ftString, h.MOL);
            db.ExecSql(tbx::FormatSql(QStringLiteral("update coresp set cor_molname=%s where cor_id=%d"), {ph, corId}), &p);
        }
    }
    // One holder per object
    db.ExecSql(tbx::FormatSql(QStringLiteral("delete from vnocorsrelation where vnocr_vnoid=%d"), {objId}));
    // The link
    const int linkId = int(db.SequenceNextVal(QStringLiteral("gen_vnocorsrelation_id")));
    // The comment goes both to the correspondent and to this link row. An unchosen relation (-1)
    // becomes NULL through idParam.
    tbx::TParams p;
    const QString phComment = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("comment"), tbx::ftString, h.Comment);
    const QString phRelation = idParam(p, QStringLiteral("relation"), h.Relation);
    db.ExecSql(tbx::FormatSql(QStringLiteral("insert into vnocorsrelation (vnocr_id, vnocr_vnoid, vnocr_corid, "
                                             "vnocr_comment, vnocr_relation) values (%d, %d, %d, %s, %s)"),
                              {linkId, objId, corId, phComment, phRelation}),
               &p);
    return corId;
}

// Steps of a holder's addition; the caller holds the transaction.
int TfrmVNObject::writeHolder(int objId)
{
    // The values are matched to THolderInput by position: nine strings, then zone and relation.
    // Reordering the struct's strings without reordering this list would still compile and put
    // data in the wrong columns.
    return InsertHolder(fHQE, *fDBMan, objId,
                        {edCorName->text(), edCorCity->text(), edCorAddr->text(), edCorPhone->text(), edCorEIK->text(),
                         edCorComment->text(), edCorMobPhone->text(), edCorEmail->text(), edCorMOL->text(),
                         cmbCorZone->Get_ID(), cmbRelation->Get_ID()});
}

int TfrmVNObject::AddHolder()
{
    // The field check comes last, so nothing is blinked when there is no object to attach a holder
    // to.
    if (fObjectID <= 0 || fShowMode == osmSearch || !CheckCorData())
        return -1;
    int corId = -1;
    if (!inOneTransaction(*fDBMan, kHolderError, [&] { corId = writeHolder(fObjectID); }))
        return -1;
    // Runs after the transaction, so the list shows the stored links; the new correspondent is
    // then made current.
    loadHolders(fObjectID, false);
    SetCurCorid(corId);
    return corId;
}

// The changed columns of the current holder, and its kind of relation to the object.
bool TfrmVNObject::saveCorChanges()
{
    // An edited holder must meet the same minimum as a new one.
    if (!CheckCorData())
        return false;
    const bool saved = inOneTransaction(*fDBMan, kHolderError, [&] {
        QString text;
        if (!wcCor->update(fCurCorid, text, true))
            throw tbx::EWordedFailure(kHolderError + text);
        // The relation belongs to the link between object and holder, not to the correspondent, so
        // it is written to vnocorsrelation. With nothing chosen the stored relation stays.
        const int relation = cmbRelation->Get_ID();
        if (relation > 0 && fObjectID > 0)
            fDBMan->ExecSql(tbx::FormatSql(QStringLiteral("update vnocorsrelation set vnocr_relation=%d "
                                                          "where vnocr_vnoid=%d and vnocr_corid=%d"),
                                           {relation, fObjectID, fCurCorid}));
    });
    if (!saved)
        return false;
    // Copied before the reload, so that the same holder can be found and made current again
    // whatever the reload does to fCurCorid.
    const int corId = fCurCorid;
    loadHolders(fObjectID, false);
    // RecNo counts from 1 and the grid's rows from 0, hence the subtraction: record 3 is row 2.
    if (fHoldersDS && fHoldersDS->Locate(QStringLiteral("vnocr_corid"), corId))
        grdHolders->SetCurrentDataRow(fHoldersDS->RecNo() - 1);
    SetCurCorid(corId);
    return true;
}

void TfrmVNObject::sbCorInputClick()
{
    guarded(QString(), [&] {
        if (fShowMode == osmSearch)
            return;
        clearCorControls();
        // The kind set here is what sbCorSaveClick later uses to choose between adding a holder
        // and changing the current one.
        fCorEditKind = cekNew;
        SetCorInEdit(true);
        edCorName->setFocus();
    });
}

void TfrmVNObject::sbCorEditClick()
{
    guarded(QString(), [&] {
        // Editing needs a current holder and a list that contains rows.
        if (fShowMode == osmSearch || fCurCorid <= 0 || !fHoldersDS || fHoldersDS->IsEmpty())
            return;
        fCorEditKind = cekEdit;
        SetCorInEdit(true);
    });
}

void TfrmVNObject::sbCorSaveClick()
{
    guarded(kHolderError, [&] {
        if (fShowMode == osmSearch || !fCorInEdit)
            return;
        bool done = false;
        // The two branches exclude each other: a change needs a current holder, an addition needs
        // none (fCurCorid exactly 0). In any other combination done stays false, nothing is
        // written and the panel stays in edit.
        if (fCorEditKind == cekEdit && fCurCorid > 0)
            done = saveCorChanges();
        else if (fCorEditKind == cekNew && fCurCorid == 0)
            done = AddHolder() > 0;
        if (done)
            SetCorInEdit(false);
    });
}

void TfrmVNObject::sbCorCancelClick()
{
    guarded(QString(), [&] {
        SetCorInEdit(false);
        // What was typed and not saved does not stay on show as the holder's data.
        if (fCurCorid > 0)
            loadCorresp(fCurCorid);
        else
            clearCorControls();
    });
}

void TfrmVNObject::sbCorRemoveClick()
{
    guarded(kHolderError, [&] {
        if (fShowMode == osmSearch || fObjectID <= 0)
            return;
        if (tbx::MessageDlg(QStringLiteral("Сигурни ли сте, че искате да премахнете собственика/ползвателя на обекта?"),
                            tbx::mtConfirmation, tbx::mbYesNo, 0, tbx::mbNo) != tbx::mrYes)
            return;
        // Removes every holder link of the object but not the correspondent, whose row in coresp
        // remains.
        fDBMan->ExecSql(tbx::FormatSql(QStringLiteral("delete from vnocorsrelation where vnocr_vnoid=%d"), {fObjectID}));
        if (fCorInEdit)
            SetCorInEdit(false);
        // The controls, the list and the current id are all reset after the delete, so the form no
        // longer shows or refers to the removed holder.
        clearCorControls();
        loadHolders(fObjectID, false);
        SetCurCorid(0);
    });
}

void TfrmVNObject::btnCorClearClick()
{
    // Empties the bound controls only; no statement is sent to the database here.
    guarded(QString(), [&] { wcCor->ClearControls(); });
}

} // namespace vnobjects
