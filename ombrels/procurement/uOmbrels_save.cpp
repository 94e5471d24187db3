// The procurement form's save: the checks with the winner's lookup, the
// registration of a new procurement with its row, its data and its lots in
// one transaction, the edit save of a stored one (asked before it begins),
// and the lots.
#include "ombrels/procurement/uOmbrels.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/WctrExtender.h"
#include "ombrels/procurement/uOmbrelLots.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DateEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace tbx;

namespace ombrels {

namespace {

// The four headings tell the user which part of a save failed: the document, the procurement's
// data, the edit or the lots. During a registration the inner ones word their own steps.
const QString kDocFailure = QStringLiteral("Грешка при запис на документ :\r");
const QString kDataFailure = QStringLiteral("Грешка при запис на данни за обществена поръчка \r");
const QString kEditFailure = QStringLiteral("Грешка при промяна на характеристики на обществена поръчка !\r");
const QString kLotsFailure = QStringLiteral("Грешка при запис на данни\r");
// Compared with the id of each changed control in UpdateOM to notice that the winner was edited.
// It must agree with the id under which that control is bound.
constexpr int kWinnerCtrl = 14000005;

// The documentation price as typed: a number with '.' or ',' ("" = none).
bool parsePrice(const QString& typed, double& value)
{
    // "12,50" gives 12.5. Grouped digits fail: "1.200,50" becomes "1.200.50", which is no number.
    // An empty text fails too, so callers who allow an empty price test for it first.
    QString t = typed.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

} // namespace

// ------------------------------------------------------------------ checks

bool TfrmOmbrels::CheckOM()
{
    // Stops at the first failing check and blinks that control, so the user is led through the
    // missing data one at a time.
    if (cbnType->Get_ID() < 0) {
        BlinkControl(cbnType, QStringLiteral("Изберете тип на обществена поръчка"), 255, 3);
        return false;
    }
    if (mmoProcName->toPlainText().trimmed().isEmpty()) {
        BlinkControl(mmoProcName, QStringLiteral("Въведете име на процедура"), 255, 3);
        return false;
    }
    double price = 0;
    // A pasted text passes the key filter.
    if (!edDocumentationPrice->text().trimmed().isEmpty() && !parsePrice(edDocumentationPrice->text(), price)) {
        BlinkControl(edDocumentationPrice, QStringLiteral("Въведете цена на документацията като число"), 255, 3);
        return false;
    }
    // A winner already found is not looked up again. Finding none is no failure, since a
    // procurement may be registered before it has a winner.
    if (fWinnerId <= 0)
        lookupWinner();
    if (cbnState->Get_ID() < 0) {
        BlinkControl(cbnState, QStringLiteral("Изберете състояние на обществената поръчка"), 255, 3);
        return false;
    }
    return true;
}

// By the EGN when one is typed, else by the name: one lookup.
void TfrmOmbrels::lookupWinner()
{
    // The second argument tells GetCoresp what the text is: 1 goes with the EGN, 0 with a name.
    // With both boxes empty there is no lookup.
    const QString egn = edtAEGN->text().trimmed();
    int id = 0;
    if (!egn.isEmpty())
        id = fHQE->GetCoresp(egn, 1);
    else if (!edtWinner->text().trimmed().isEmpty())
        id = fHQE->GetCoresp(edtWinner->text().trimmed(), 0);
    // A lookup without a result leaves the earlier winner id as it was.
    if (id > 0)
        fWinnerId = id;
}

void TfrmOmbrels::btnSaveClick()
{
    guarded(kDocFailure, [&] {
        // Tested first because a procurement being edited has an id and would be turned away by
        // the next condition.
        if (fInEdit) {
            UpdateOM();
            return;
        }
        // Registers in the input mode and while there is no id yet, so a second press after a
        // registration cannot create another document.
        if (ShowMode() != smInput || DocId() > 0)
            return;
        if (!CheckOM())
            return;
        registerNewOM();
    });
}

// ------------------------------------------------------------------ a new procurement

bool TfrmOmbrels::registerNewOM()
{
    // Checked before anything is written: without these parameters registerDoc could not set up
    // the document.
    const QString dii = fNoms->GetdiiById(cbnType->Get_ID());
    if (dii.isEmpty()) {
        ShowMessage(QStringLiteral("Грешка при извличане на параметри за регистрация"));
        return false;
    }
    // The host document, its row, its data and its lots stand together or
    // not at all: a failure leaves no procurement and keeps what was typed.
    if (!RegisterNew(kDocFailure, [&] { return registerDoc(); },
                     [&] {
                         // DocId() already holds the id returned by registerDoc. The row must be
                         // inserted first, because SetOM is an update by OM_ID and would otherwise
                         // match nothing.
                         fDBMan->ExecSql(FormatSql(QStringLiteral("insert into OMBRELS(OM_ID,OM_TYPE,OM_STATE) values(%d,%d,%d)"),
                                                   {DocId(), cbnType->Get_ID(), cbnState->Get_ID()}));
                         WordFailure(kDataFailure, [&] { SetOM(); });
                         WordFailure(kLotsFailure, [&] { UpdateLots(); });
                     }))
        return false;
    const int id = DocId();
    // The marks left by typing are cleared before the stored procurement is shown, so that the
    // values just registered do not count as edits.
    fExt->ClearEditFlg();
    ShowPlug(id);
    // What the form shows now is what was stored: filling it again is no
    // input of the clerk's, and closing it asks nothing.
    DiscardInput();
    btnNewOM->show();
    return true;
}

int TfrmOmbrels::registerDoc()
{
    auto cor = fDBMan->GetDS(QStringLiteral("wqOM"), QStringLiteral("Select COR_NAME from CORESP where COR_ID = 1"));
    fDBMan->freeDS(QStringLiteral("wqOM"));
    tHQDocbase* doc = fHQE->GetHQDoc();
    // The document object belongs to the host and is asked for on each registration; parameters
    // left from an earlier one must not slip into this document.
    doc->ClearParams();
    doc->setUserId(fHQE->GetUserId());
    doc->setPlugId(14);
    doc->setAbout(mmoProcName->toPlainText());
    doc->SetAcor(1, cor->IsEmpty() ? QString() : cor->Fields(0).AsString());
    doc->SetFromDii(fNoms->GetdiiById(cbnType->Get_ID()));
    // The typed number and date are handed over only while the hand-number button is pressed.
    if (btnHandNumber->isChecked()) {
        doc->setIdTXT(edtNumber->text());
        doc->setdtzav(dtpRegDate->Date());
        doc->setfUse4Imp(true);
    }
    const int id = doc->insertDoc(true);
    // Throwing, rather than returning 0, makes RegisterNew treat it as a failure, so that no
    // procurement row is written for a document that does not exist.
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Документът не е регистриран"));
    return id;
}

// The procurement's data: only what is filled, each value a typed parameter.
void TfrmOmbrels::SetOM()
{
    // Meant for the row just inserted: a blank box is left out and its column keeps what the
    // insert gave it. It cannot empty a column, which is why an edit goes through UpdateOM.
    TParams p;
    QStringList sets;
    auto text = [&](const QString& column, const QString& value) {
        // The test ignores surrounding spaces, but the value is stored as typed.
        if (!value.trimmed().isEmpty())
            sets << fDBMan->addprmval(p, column, ftString, value);
    };
    text(QStringLiteral("om_procname"), mmoProcName->toPlainText());
    text(QStringLiteral("om_lawreason"), edtLawReason->text());
    text(QStringLiteral("om_comment"), edtComment->text());
    if (chkOfferEnd->isChecked() && dtpEndDate->HasDate())
        sets << fDBMan->addprmval(p, QStringLiteral("om_dtofferend"), ftDateTime, dtpEndDate->Date().Value);
    text(QStringLiteral("om_procres"), mmoRes->toPlainText());
    text(QStringLiteral("om_winner"), edtWinner->text());
    if (fWinnerId > 0)
        sets << fDBMan->addprmval(p, QStringLiteral("om_winnerid"), ftInteger, fWinnerId);
    text(QStringLiteral("om_url"), edtUrl->text());
    text(QStringLiteral("om_savnum"), edtSavetNumber->text());
    text(QStringLiteral("om_zapnum"), edtZapovedNumber->text());
    text(QStringLiteral("om_contract"), edtContract->text());
    double price = 0;
    // An empty price fails to parse and is simply left out; a text that is no number was already
    // stopped by CheckOM.
    if (parsePrice(edDocumentationPrice->text(), price))
        sets << fDBMan->addprmval(p, QStringLiteral("om_docprice"), ftFloat, price);
    if (chkDocEnd->isChecked() && dtpDocumentationEndDate->HasDate())
        sets << fDBMan->addprmval(p, QStringLiteral("om_docterm"), ftDateTime, dtpDocumentationEndDate->Date().Value);
    // Without this an empty list would produce an update with nothing after "set".
    if (sets.isEmpty())
        return;
    fDBMan->ExecSql(FormatSql(QStringLiteral("Update OMBRELS set %s where OM_ID= %d"), {sets.join(QLatin1Char(',')), DocId()}), &p);
}

// ------------------------------------------------------------------ a stored procurement

void TfrmOmbrels::UpdateOM()
{
    const int id = DocId();
    if (id <= 0)
        return;
    // CheckOM does not run for an edit, so the price is checked here, before the question and
    // before the transaction. The parsed value is used again below.
    double price = 0;
    if (!edDocumentationPrice->text().trimmed().isEmpty() && !parsePrice(edDocumentationPrice->text(), price)) {
        BlinkControl(edDocumentationPrice, QStringLiteral("Въведете цена на документацията като число"), 255, 3);
        return;
    }
    // What the user changed, in the order the controls were bound.
    std::vector<int> changed;
    QStringList captions;
    for (int i = 0; i < fExt->Count(); ++i) {
        TWCExtRec* r = fExt->Getwcextender(i);
        // Controls bound without a column cannot go into the update and are passed over.
        if (r->Column.isEmpty() || !fExt->IsChanged(i))
            continue;
        fExt->ControlExit(r->Control);
        changed.push_back(i);
        captions << r->Caption;
    }
    // Asked before the transaction begins.
    if (!changed.empty() &&
        MessageDlg(QStringLiteral("Ще бъдат редактирани следните полета :\r") + captions.join(QLatin1Char(';')) +
                       QStringLiteral("\r") + QStringLiteral("Сигурни ли сте ?"),
                   mtConfirmation, mbYesNo) != mrYes) {
        fExt->ClearEditFlg();
        return;
    }
    bool winnerChanged = false;
    const bool saved = SaveStored(kEditFailure, [&] {
        if (!changed.empty()) {
            TParams p;
            QStringList sets;
            for (int i : changed) {
                TWCExtRec* r = fExt->Getwcextender(i);
                if (r->CtrlId == kWinnerCtrl)
                    winnerChanged = true;
                // The price is written as a parsed number, not as the control's text, so "12,50"
                // reaches the float column as 12.5. An emptied box writes null, which clears the
                // stored price.
                if (r->Control == edDocumentationPrice) {
                    sets << fDBMan->addprmval(p, r->Column, ftFloat,
                                              edDocumentationPrice->text().trimmed().isEmpty() ? QVariant() : QVariant(price));
                    continue;
                }
                sets << fDBMan->addprmval(p, r->Column, fExt->CtrlFieldType(i), fExt->CtrlValue(i));
            }
            fDBMan->ExecSql(QStringLiteral("update OMBRELS set ") + sets.join(QLatin1Char(',')) +
                                FormatSql(QStringLiteral(" where OM_ID=%d"), {id}),
                            &p);
            // Deleting the pair before inserting it leaves one link between the document and this
            // winner, even if the link was there already. A winner without a known id changes the
            // text column alone.
            if (winnerChanged && fWinnerId > 0) {
                fDBMan->ExecSql(FormatSql(QStringLiteral("Update OMBRELS set OM_WINNERID = %d where OM_ID = %d"), {fWinnerId, id}));
                fDBMan->ExecSql(FormatSql(QStringLiteral("Delete from DOCCOR where DC_DOCID = %d and DC_CORID = %d"), {id, fWinnerId}));
                fDBMan->ExecSql(FormatSql(QStringLiteral("Insert into DOCCOR(DC_DOCID,DC_CORID) values(%d,%d)"), {id, fWinnerId}));
            }
            // Logged inside the save, after the updates, so an update that fails leaves no log
            // entry for its fields.
            for (int i : changed) {
                TWCExtRec* r = fExt->Getwcextender(i);
                fHQE->LogOperation(id, r->CtrlId, r->Text);
            }
        }
        WordFailure(kLotsFailure, [&] { UpdateLots(); });
    });
    // On failure the marks and the edit state stay, so the same changes can be saved again.
    if (!saved)
        return;
    fExt->ClearEditFlg();
    SetEditState(false);
}

// ------------------------------------------------------------------ lots

// The stored lots give way to the lots of the memory table, in their order.
void TfrmOmbrels::UpdateLots()
{
    const int id = DocId();
    // Joins the transaction of the caller, either the registration or the edit save. The delete
    // below is thus undone with the rest if an insert fails, and the old lots survive.
    TTransactionGuard tx(*fDBMan, txJoin);
    // Removing all lots first also covers those the user deleted from the table; an empty table
    // leaves the procurement without lots.
    fDBMan->ExecSql(FormatSql(QStringLiteral("delete from OMLOTS where OML_ID=%d"), {id}));
    TMemTable& t = *mtLots;
    for (int r = 0; r < t.RecordCount(); ++r) {
        t.SetRecNo(r + 1);
        TParams p;
        QString cols, vals;
        TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("oml_id"), ftInteger, id);
        TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("oml_num"), ftInteger,
                                 t.FieldByName(QStringLiteral("oml_num")).AsInteger());
        for (const char* name : {"oml_desc", "oml_winner", "oml_winnername", "oml_result"}) {
            TField& f = t.FieldByName(QString::fromLatin1(name));
            // An empty field is left out of the insert altogether, so the columns and the
            // parameters always stay in step.
            if (!f.IsNull())
                TDBBaseMan::addUpdParams(p, cols, vals, QString::fromLatin1(name), f.DataType(), f.Value());
        }
        // Each added piece begins with a comma, and mid(1) drops the first one: ",oml_id,oml_num"
        // becomes "oml_id,oml_num".
        fDBMan->ExecSql(FormatSql(QStringLiteral("insert into OMLOTS(%s) values (%s)"), {cols.mid(1), vals.mid(1)}), &p);
    }
    tx.Commit();
}

void TfrmOmbrels::CheckLotPost(int lotRow)
{
    if (lotRow < 0 || lotRow >= mtLots->RecordCount())
        return;
    mtLots->SetRecNo(lotRow + 1);
    // A reminder and not a barrier: the lot stays in the table as posted. A row without a
    // description is not questioned, so an empty new lot raises no message.
    if (!mtLots->FieldByName(QStringLiteral("oml_desc")).AsString().isEmpty() &&
        mtLots->FieldByName(QStringLiteral("oml_num")).IsNull())
        ShowMessage(QStringLiteral("Въведете № позоция"));
}

void TfrmOmbrels::LotWinnerLookup(int lotRow, const QString& text)
{
    // The row is checked because it comes from the caller, and the lots are left alone while their
    // strip is not writable.
    if (lotRow < 0 || lotRow >= mtLots->RecordCount() || !cgLots->Writable())
        return;
    const int id = fHQE->GetCoresp(text, 0);
    if (id <= 0)
        return;
    // The name is read back by id, so the lot shows the winner's registered name in place of what
    // was typed.
    auto ds = fDBMan->GetDS(QStringLiteral("wqOM"), FormatSql(QStringLiteral("Select COR_NAME  from CORESP where COR_ID = %d"), {id}));
    fDBMan->freeDS(QStringLiteral("wqOM"));
    if (ds->IsEmpty())
        return;
    mtLots->SetRecNo(lotRow + 1);
    mtLots->Edit();
    mtLots->FieldByName(QStringLiteral("oml_winner")).SetAsInteger(id);
    // Cut to 150 characters; a longer name loses its end here, while the id still names the full
    // record.
    mtLots->FieldByName(QStringLiteral("oml_winnername")).SetAsString(ds->Fields(0).AsString().left(150));
    mtLots->FieldByName(QStringLiteral("oml_changed")).SetAsInteger(1);
    mtLots->Post();
    // The values were set in the table behind the strip, which has to be redrawn to show them.
    cgLots->Refresh();
}

} // namespace ombrels
