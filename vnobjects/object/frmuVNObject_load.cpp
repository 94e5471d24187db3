// Loading an object: its row, its holders, its protocols and its address.
#include "vnobjects/object/frmuVNObject.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "vnobjects/VNOAddressEditor.h"

#include <QCheckBox>
#include <QItemSelectionModel>

namespace vnobjects {

namespace {

// Captions of the shown columns; every other column is hidden.
void showColumns(tbx::TDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> shown)
{
    // Everything is hidden first, so a column added to a query later stays out of the grid until
    // the caller lists a caption for it.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i).SetVisible(false);
    for (const auto& [name, caption] : shown) {
        // A listed name that the dataset does not have is passed over without an error.
        if (tbx::TField* f = ds.FindField(QString::fromLatin1(name))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(caption));
        }
    }
}

void showHolderColumns(tbx::TDataSet& ds)
{
    showColumns(ds, {{"cor_name", "Собств/Ползвател име"},
                     {"cor_egn", "ЕГН/ЕИК"},
                     {"vnocr_reltxt", "Вид кореспондент"},
                     {"vnocr_comment", "Коментар"},
                     {"vnocr_default", "Подразбиращ се"}});
}

} // namespace

// No object, no holders: the list stays a list, with the columns the query gives.
void TfrmVNObject::clearHolderList()
{
    // This in-memory table repeats the column names of the query in loadHolders. Code that reads
    // the list by name finds the same fields whether or not an object is loaded, so keep the two
    // in step.
    auto empty = std::make_shared<tbx::TMemTable>();
    empty->AddField(QStringLiteral("vnocr_id"), tbx::ftInteger);
    empty->AddField(QStringLiteral("vnocr_corid"), tbx::ftInteger);
    empty->AddField(QStringLiteral("vnocr_relation"), tbx::ftInteger);
    empty->AddField(QStringLiteral("cor_name"), tbx::ftString, 250);
    empty->AddField(QStringLiteral("cor_egn"), tbx::ftString, 20);
    empty->AddField(QStringLiteral("vnocr_reltxt"), tbx::ftString, 200);
    empty->AddField(QStringLiteral("vnocr_comment"), tbx::ftString);
    empty->AddField(QStringLiteral("vnocr_default"), tbx::ftString, 1);
    empty->Open();
    showHolderColumns(*empty);
    // A new dataset can move the grid's current row. While the flag is up, grdHoldersRowChanged
    // returns at once and loads no correspondent.
    fLoadingHolders = true;
    fHoldersDS = empty;
    grdHolders->SetDataSet(fHoldersDS);
    fLoadingHolders = false;
}

// Zero and negative ids both become 0, which stands for no stored object: -5 gives 0 and nothing
// is loaded, so the controls keep what they show.
void TfrmVNObject::SetObjectID(int id)
{
    fObjectID = id > 0 ? id : 0;
    if (id > 0)
        loadObject(id);
    updateSend2Register();
}

void TfrmVNObject::loadObject(int id)
{
    // The object's own controls
    tbx::TDataSetPtr row = fDBMan->GetDS(fQName + QStringLiteral("obj"), tbx::FormatSql(wcObj->SelectFormat, {id}));
    wcObj->fillctrls(*row);
    // The address id has to be read before the dataset is given back on the next line. An id that
    // finds no row gives 0, and the address part is then cleared.
    fAddressId = row->IsEmpty() ? 0 : row->FieldByName(QStringLiteral("vnobj_addressid")).AsInteger();
    fDBMan->freeDS(fQName + QStringLiteral("obj"));
    // The check box is derived from the date just loaded: a filled date ticks it and shows the
    // editor, an empty one does the opposite.
    chkCategDocDate->setChecked(dtpCategDocDate->HasDate());
    dtpCategDocDate->setVisible(dtpCategDocDate->HasDate());
    // Holders, protocols
    loadHolders(id);
    loadProtocols(id);
    // The address; an object without one shows none, not the last object's
    if (fAddressId > 0) {
        fAddress->LoadAddress(fAddressId);
    } else {
        clearAddress();
    }
    SetInEdit(false);
}

// Fills the grid and shows the first holder through loadCorresp. Reloads after a save or a removal
// pass tellNone as false, so they bring no message about a missing holder. The inner join drops a
// link whose correspondent has no row, while the left join keeps a link without a relation kind.
void TfrmVNObject::loadHolders(int id, bool tellNone)
{
    fLoadingHolders = true;
    fHoldersDS = fDBMan->GetDS(
        fQName + QStringLiteral("holders"),
        tbx::FormatSql(QStringLiteral("select r.vnocr_id, r.vnocr_corid, r.vnocr_relation, c.cor_name, c.cor_egn, "
                                      "f.fcval_text as vnocr_reltxt, r.vnocr_comment, r.vnocr_default "
                                      "from vnocorsrelation r join coresp c on c.cor_id=r.vnocr_corid "
                                      "left join fclfvalues f on f.fcval_id=r.vnocr_relation "
                                      "where r.vnocr_vnoid=%d order by r.vnocr_id"),
                       {id}));
    showHolderColumns(*fHoldersDS);
    grdHolders->SetDataSet(fHoldersDS);
    if (fHoldersDS->IsEmpty()) {
        clearCorControls();
        SetCurCorid(0);
        // The flag must fall on this exit too, or later row changes would be ignored.
        fLoadingHolders = false;
        if (tellNone)
            tbx::ShowMessage(QStringLiteral("Текущият обект няма ползвател!!!"));
        return;
    }
    grdHolders->SetCurrentDataRow(0);
    // The grid row and the dataset's record are set separately, and the next line reads from the
    // record.
    fHoldersDS->First();
    loadCorresp(fHoldersDS->FieldByName(QStringLiteral("vnocr_corid")).AsInteger());
    fLoadingHolders = false;
}

// The correspondent's fields come from its id, but the relation comes from the current record of
// the holder list, so a caller that changes rows has to position the list first.
void TfrmVNObject::loadCorresp(int corId)
{
    wcCor->FillCtrls(corId);
    if (fHoldersDS && !fHoldersDS->IsEmpty()) {
        // The link's own kind, none when it has none.
        const int relation = fHoldersDS->FieldByName(QStringLiteral("vnocr_relation")).AsInteger();
        // A relation of 7 selects the entry with id 7; a relation of 0 gives -1.
        cmbRelation->setidx(relation > 0 ? relation : -1);
    }
    SetCurCorid(corId);
}

void TfrmVNObject::clearCorControls()
{
    wcCor->ClearControls();
    // The relation goes back to the first entry of its list, and an empty list is left alone.
    if (cmbRelation->Count() > 0)
        cmbRelation->SetItemIndex(0);
}

void TfrmVNObject::grdHoldersRowChanged()
{
    if (fLoadingHolders || !fHoldersDS)
        return;
    guarded(QString(), [&] {
        const int row = grdHolders->CurrentDataRow();
        if (row < 0 || fHoldersDS->IsEmpty())
            return;
        // Grid rows count from 0 and records from 1, so grid row 2 is record 3.
        fHoldersDS->SetRecNo(row + 1);
        // A holder being typed stays until the clerk saves or cancels it.
        if (fCorInEdit)
            SetCorInEdit(false);
        loadCorresp(fHoldersDS->FieldByName(QStringLiteral("vnocr_corid")).AsInteger());
    });
}

void TfrmVNObject::loadProtocols(int id)
{
    // The left joins keep a protocol in the list even when its document or its status text is not
    // found. The id is fetched but not shown.
    fProtocolsDS = fDBMan->GetDS(
        fQName + QStringLiteral("protocols"),
        tbx::FormatSql(QStringLiteral("select t.tts_id, d.doc_idtxt, d.doc_dtzav, t.tts_deadline, s.fcval_text as tts_statuttxt "
                                      "from TOTessaro t left join documents d on d.doc_id=t.tts_id "
                                      "left join fclfvalues s on s.fcval_id=t.tts_statut "
                                      "where t.tts_objid=%d order by d.doc_dtzav, t.tts_id"),
                       {id}));
    showColumns(*fProtocolsDS, {{"doc_idtxt", "КП Номер"},
                                {"doc_dtzav", "КП - Дата"},
                                {"tts_deadline", "Краен срок"},
                                {"tts_statuttxt", "Статут"}});
    grdProtocols->SetDataSet(fProtocolsDS);
}

} // namespace vnobjects
