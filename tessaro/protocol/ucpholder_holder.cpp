// The protocol's object and its holder: loaded from the register when a new
// protocol is drawn up, the object's holder links, and the handlers of the
// holder panel (search by identifier, remove, edit, rename, Ctrl+Enter).
#include "tessaro/protocol/ucpholder.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KeyConventions.h"
#include "vnobjects/VNOAddressEditor.h"
#include "vnobjects/object/frmuVNObject.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

using namespace tbx;

namespace tessaro {

namespace {

// The identifier field is aqua while no holder is set: typing there searches.
void markEik(QLineEdit* edit, bool searching)
{
    // Only the Base role changes, on a copy of the field's own palette. The normal colour comes
    // from the application's palette, because the field's own Base may still be aqua from the
    // previous call.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, searching ? QColor(0, 255, 255) : QApplication::palette().color(QPalette::Base));
    edit->setPalette(p);
}

} // namespace

// Loads an object together with what hangs on it: its fields, its holder links and its address.
// fObjId has to be set first, because loadHolderLinks and the address query both read it.
void TfrmCPHolder::SetObject(int objId)
{
    // Ids that are not positive are folded into 0, so -1 ends up as "no object" and takes the
    // clearing path. Code elsewhere can therefore test either == 0 or > 0.
    fObjId = objId > 0 ? objId : 0;
    if (fObjId == 0) {
        clearObject();
        return;
    }
    wcObj->FillCtrls(fObjId);
    wcObj->setEditMode(1);
    // This also picks the holder: the object's first link goes to SetHolder, so whatever holder
    // the panel showed before is replaced.
    loadHolderLinks();
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wqConstProc"),
                                   FormatSql(QStringLiteral("select vnobj_addressid from vnobjects where vnobj_id=%d"), {fObjId}));
    // An object without a row counts as address 0, and only a positive id is loaded into the
    // editor. The value is copied to a plain int before the data set's name is released.
    const int addressId = ds->IsEmpty() ? 0 : ds->Fields(0).AsInteger();
    fDBMan->freeDS(QStringLiteral("wqConstProc"));
    if (addressId > 0 && fAddress)
        fAddress->LoadAddress(addressId);
    setObjectSearch(false);
}

// Leaves fObjId alone, since SetObject has already zeroed it before calling here.
void TfrmCPHolder::clearObject()
{
    if (wcObj) {
        wcObj->ClearControls();
        wcObj->setEditMode(0);
    }
    // The holder goes with the object, because it may have come from the links of the object being
    // dropped.
    SetHolder(0);
    // The pointer and the grid are emptied together. grdLinksDblClick then finds a null data set
    // and returns instead of choosing a holder of the former object.
    fLinksDS.reset();
    grdLinks->SetDataSet(TDataSetPtr());
    setObjectSearch(true);
}

void TfrmCPHolder::setObjectSearch(bool on)
{
    fObjSearch = on;
    NameKeyInHint(grpObject, on ? QStringLiteral("Ctrl+Enter – търсене на обект") : QString());
}

// Lists the object's holders and shows the first as the current one. The inner join drops a link
// whose correspondent does not exist, while the left join keeps a link without a relation and
// leaves its text empty. The order by decides the choice: with links 12 and 15, the correspondent
// of 12 becomes the holder.
void TfrmCPHolder::loadHolderLinks()
{
    fLinksDS = fDBMan->GetDS(
        QStringLiteral("dsCPLinks"),
        FormatSql(QStringLiteral("select r.vnocr_id, r.vnocr_corid, c.cor_name, c.cor_egn, k.fcval_text as relation "
                                 "from vnocorsrelation r join coresp c on c.cor_id=r.vnocr_corid "
                                 "left join fclfvalues k on k.fcval_id=r.vnocr_relation "
                                 "where r.vnocr_vnoid=%d order by r.vnocr_id"),
                  {fObjId}));
    // From here on the rows are reached through fLinksDS, not by name; the grid shares that data
    // set and the double click reads it later.
    fDBMan->freeDS(QStringLiteral("dsCPLinks"));
    // The two ids are hidden, not left out of the query, because vnocr_corid is the value that
    // SetHolder needs.
    fLinksDS->FieldByName(QStringLiteral("vnocr_id")).SetVisible(false);
    fLinksDS->FieldByName(QStringLiteral("vnocr_corid")).SetVisible(false);
    fLinksDS->FieldByName(QStringLiteral("cor_name")).SetDisplayLabel(QStringLiteral("Име"));
    fLinksDS->FieldByName(QStringLiteral("cor_egn")).SetDisplayLabel(QStringLiteral("ЕИК(Булстат)"));
    fLinksDS->FieldByName(QStringLiteral("relation")).SetDisplayLabel(QStringLiteral("Вид"));
    grdLinks->SetDataSet(fLinksDS);
    if (fLinksDS->IsEmpty()) {
        SetHolder(0);
        return;
    }
    fLinksDS->First();
    SetHolder(fLinksDS->FieldByName(QStringLiteral("vnocr_corid")).AsInteger());
}

// Switches the panel between its two states and writes nothing to the database. With 0 the fields
// are emptied and the panel searches; with a positive id they are filled and the remove and edit
// buttons appear. The save reads the same fCorId: 0 lets it enter a new correspondent, a positive
// id makes it update that one.
void TfrmCPHolder::SetHolder(int corId)
{
    fCorId = corId > 0 ? corId : 0;
    fCorEditKind = fCorId > 0 ? vnobjects::cekEdit : vnobjects::cekNew;
    if (fCorId == 0) {
        wcCor->ClearControls();
        wcCor->setEditMode(0);
        btnCorRemove->hide();
        btnCorEdit->hide();
        // Offered in input mode only, matching the handler, which does nothing in other modes.
        btnSearchEIK->setVisible(ShowMode() == smInput);
        markEik(edCorEIK, true);
        fCorName.clear();
        return;
    }
    wcCor->FillCtrls(fCorId);
    markEik(edCorEIK, false);
    wcCor->setEditMode(1);
    // Has to follow FillCtrls: this is the name as loaded, and edCorNameExit compares the typed
    // name with it to notice a change.
    fCorName = edCorName->text();
    btnCorRemove->show();
    btnCorEdit->show();
    btnSearchEIK->hide();
}

// ------------------------------------------------------------------ handlers

void TfrmCPHolder::btnSearchEIKClick()
{
    guarded(QStringLiteral("Грешка при търсене на обект "), [&] {
        // Searching applies only to a protocol not yet registered and without a holder; a set
        // holder must be removed first.
        if (ShowMode() != smInput || DocId() > 0 || fCorId > 0)
            return;
        const vnobjects::TObjectByHolder found =
            vnobjects::ChooseObjectByHolder(*fDBMan, *wcObj, *wcCor, edCorEIK->text(), QStringLiteral("wqConstProc"));
        if (found.CorId > 0)
            SetHolder(found.CorId);
    });
}

void TfrmCPHolder::btnCorRemoveClick()
{
    // Clears the panel only. The correspondent and its link to the object stay in the database.
    guarded(QString(), [&] { SetHolder(0); });
}

void TfrmCPHolder::btnCorEditClick()
{
    guarded(QString(), [&] {
        if (fCorId <= 0)
            return;
        // fCorId is kept after a yes, so the save will overwrite this correspondent's own data.
        // Entering a different person has to go through the remove button, hence the question.
        if (MessageDlg(QStringLiteral("Този бутон служи за редактиране при частично сгрешени данни. \r\nАко ползвателят е "
                                      "друго лице моля използвайте бутона за премахване (-) \r\nЖелаете ли да продължите с "
                                      "редактирането на данните"),
                       mtConfirmation, mbYesNo)
            != mrYes)
            return;
        wcCor->setEditMode(2);
        edCorName->setFocus();
    });
}

// Asks whether a changed name means another person. If a holder loaded as "A" is renamed "B" and
// the answer is yes, fCorId becomes 0 and the save inserts a new correspondent. On no, fCorId
// stays and the save renames the existing one.
void TfrmCPHolder::edCorNameExit()
{
    guarded(QString(), [&] {
        const QString name = edCorName->text();
        if (fCorId > 0 && ShowMode() == smInput && DocId() == 0 && name != fCorName) {
            const bool other = MessageDlg(QStringLiteral("Вие променихте името на собственика/ползвателя.\r\nНов "
                                                         "собственик ли искате да въведете? "),
                                          mtConfirmation, mbYesNo)
                               == mrYes;
            if (other) {
                // The other fields stay as they were typed; the save enters a new holder.
                QStringList typed;
                for (int i = 0; i < wcCor->Count(); ++i)
                    typed << wcCor->CtrlValue(i).toString();
                // The values had to be collected before this call, which clears the controls. Both
                // loops run over the same indexes, so typed[i] belongs to control i.
                SetHolder(0);
                for (int i = 0; i < wcCor->Count(); ++i)
                    if (auto* e = qobject_cast<QLineEdit*>(wcCor->Getwcextender(i)->Control.data()))
                        e->setText(typed[i]);
                edCorName->setText(name);
            }
        }
        // Runs whatever the answer was, so leaving the field again with the same name does not
        // repeat the question.
        fCorName = name;
    });
}

void TfrmCPHolder::holderKeyCtrlEnter()
{
    guarded(QString(), [&] {
        if (ShowMode() != smInput || DocId() > 0)
            return;
        TParams params;
        const QString cond = wcCor->GetSearchCond(params);
        TDataSetPtr ds;
        // With no search condition the query is not run at all, which avoids listing the whole
        // correspondent table; ds stays null and the case shares the "nothing found" message
        // below.
        if (!cond.isEmpty())
            ds = fDBMan->GetDS(QStringLiteral("objSRC"),
                               QStringLiteral("select Cor_id,Cor_name,cor_egn,cor_city,cor_addr from coresp where ") + cond, &params);
        if (!ds || ds->IsEmpty()) {
            fDBMan->freeDS(QStringLiteral("objSRC"));
            BlinkControl(grpHolder, QStringLiteral("Няма открити кореспонденти!"));
            return;
        }
        ds->FieldByName(QStringLiteral("cor_id")).SetVisible(false);
        ds->FieldByName(QStringLiteral("cor_name")).SetDisplayLabel(QStringLiteral("Име"));
        ds->FieldByName(QStringLiteral("cor_egn")).SetDisplayLabel(QStringLiteral("ЕИК(Булстат)"));
        ds->FieldByName(QStringLiteral("cor_city")).SetDisplayLabel(QStringLiteral("Населено място"));
        ds->FieldByName(QStringLiteral("cor_addr")).SetDisplayLabel(QStringLiteral("Адрес"));
        const bool chosen = SimpleDTGridDLG(*ds, QStringLiteral("Изберете Кореспондент"));
        // The id must be read before freeDS, and a cancelled dialog gives 0, which leaves the
        // panel as it was.
        const int id = chosen ? ds->FieldByName(QStringLiteral("cor_id")).AsInteger() : 0;
        fDBMan->freeDS(QStringLiteral("objSRC"));
        if (id <= 0)
            return;
        // SetHolder puts the panel in edit mode 1, so mode 2 has to be set after it or it would be
        // lost.
        SetHolder(id);
        wcCor->setEditMode(2);
    });
}

void TfrmCPHolder::objectKeyCtrlEnter()
{
    guarded(QString(), [&] {
        // Unlike the button search by identifier, this one depends on the object: once one is set,
        // the key does nothing until the object is cleared.
        if (ShowMode() != smInput || DocId() > 0 || fObjId > 0)
            return;
        TParams params;
        const QString cond = wcObj->GetSearchCond(params);
        if (cond.isEmpty())
            return;
        TDataSetPtr ds = fDBMan->GetDS(
            QStringLiteral("objSRC"),
            QStringLiteral("select o.vnobj_id, t.fcval_text as vnobj_typetxt, o.vnobj_name, o.vnobj_city, o.vnobj_address, "
                           "o.vnobj_statnum, o.vnobj_udnum, o.vnobj_mol from vnobjects o "
                           "left join fclfvalues t on t.fcval_id=o.vnobj_type where ")
                + cond + QStringLiteral(" order by o.vnobj_name"),
            &params);
        if (ds->IsEmpty()) {
            fDBMan->freeDS(QStringLiteral("objSRC"));
            BlinkControl(grpObject, QStringLiteral("Няма открити обекти!"));
            return;
        }
        ds->FieldByName(QStringLiteral("vnobj_id")).SetVisible(false);
        ds->FieldByName(QStringLiteral("vnobj_typetxt")).SetDisplayLabel(QStringLiteral("Вид обект"));
        // Headings are looked up by column name in the shared list of bound columns, so they
        // follow the captions kept there. A column without a match keeps its default heading.
        for (const auto* c : {"vnobj_name", "vnobj_city", "vnobj_address", "vnobj_statnum", "vnobj_udnum", "vnobj_mol"})
            for (const vnobjects::TVNOBoundColumn& b : vnobjects::ObjectBoundColumns())
                if (QString::fromLatin1(c) == QString::fromUtf8(b.Column))
                    ds->FieldByName(QString::fromLatin1(c)).SetDisplayLabel(QString::fromUtf8(b.Caption));
        const bool chosen = SimpleDTGridDLG(*ds, QStringLiteral("Изберете обект"));
        const int id = chosen ? ds->FieldByName(QStringLiteral("vnobj_id")).AsInteger() : 0;
        fDBMan->freeDS(QStringLiteral("objSRC"));
        // SetObject also loads the address and the first holder, so one choice here fills the
        // whole page.
        if (id > 0)
            SetObject(id);
    });
}

void TfrmCPHolder::grdLinksDblClick()
{
    guarded(QString(), [&] {
        if (!fLinksDS || fLinksDS->IsEmpty() || !grdLinks->isEnabled())
            return;
        // A negative row means that no data row is current, so there is nothing to choose.
        const int row = grdLinks->CurrentDataRow();
        if (row < 0)
            return;
        const int col = fLinksDS->FieldIndex(QStringLiteral("vnocr_corid"));
        SetHolder(fLinksDS->ValueAt(row, col).toInt());
    });
}

} // namespace tessaro
