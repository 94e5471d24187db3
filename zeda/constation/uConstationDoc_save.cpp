// The constatation-document form's checks, registration, edit save,
// annulment, wrong mark, and the act drawn up from a document.
#include "zeda/constation/uConstationDoc.h"
#include "zeda/common/DocDate.h"
#include "zeda/common/WrongMark.h"
#include "zeda/common/EntryRules.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/grid/cxVGMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/act/uAct.h"
#include "zeda/common/TimeUtils.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

using namespace tbx;

namespace zeda {

namespace {

const QString kSaveFailure = QStringLiteral("Грешка при запис на документ :\r");

void blink(QWidget* control, const QString& text)
{
    BlinkControl(control, text, 255, 3);
}

// What a document that is not marked wrong must name, new or stored: the
// author, the district and the ordinance.
bool requiredListsChosen(TComboBoxNew* madeBy, TComboBoxNew* subd, TComboBoxNew* naredba)
{
    // An id below 0 is an empty list, while 0 counts as a choice. The tests stop at the first
    // empty list, so its field is the one that blinks.
    if (madeBy->Get_ID() < 0) {
        blink(madeBy, QStringLiteral("Не сте въвели данни в полето Изготвен от"));
        return false;
    }
    if (subd->Get_ID() < 0) {
        blink(subd, QStringLiteral("Не сте въвели район, за който се отнася Констативен протокол"));
        return false;
    }
    if (naredba->Get_ID() < 0) {
        blink(naredba, QStringLiteral("Не сте въвели Наредба"));
        return false;
    }
    return true;
}


} // namespace

// ------------------------------------------------------------------ save button

void TfrmConstationDoc::btnSaveClick()
{
    // Show mode 2 without an id registers, show mode 1 in edit updates. Once a document has an id,
    // another click cannot register it a second time.
    guarded(kSaveFailure, [&] {
        if (fShowMode == 2 && DocId() == 0) {
            // Leaving a field runs its exit handler first.
            cbnFPType->setFocus();
            if (!CheckBeforeInsert())
                return;
            saveNew();
        } else if (fShowMode == 1 && fInEdit) {
            saveStored();
        }
    });
}

void TfrmConstationDoc::WalkControls()
{
    const TFocusBack back(this);
    for (QWidget* w : std::initializer_list<QWidget*>{cbnMakerPost, cbnMadeBy, cbnCDSubd, edtWitn1Name, edtWitn1EGN,
                                                     edtWitn1Post, edtWitn2Name, edtWitn2EGN, edtWitn2Post,
                                                     edtFirmWitn1Name, edtfirmWitn1EGN, edtfirmWitn2Name, edtfirmWitn2EGN}) {
        if (w->isVisible() && w->isEnabled())
            w->setFocus();
        // The kit's commit of a pending edit: what the focus would have marked.
        fWctr->ControlExit(w);
    }
}

// The document's date with the time of the check: one value for the row and
// for the host document.
TDateTime TfrmConstationDoc::docDateTime() const
{
    return DateWithTime(dtpProtDate, dtpCheckTime);
}

// insertRow leaves cntd_datetime out, so a new document's row gets its date only through this
// call. Both save paths make it inside their transaction.
void TfrmConstationDoc::writeDocDate(int id)
{
    WriteDateColumn(fDBMan, QStringLiteral("constationdocs"), QStringLiteral("cntd_datetime"), QStringLiteral("cntd_id"), id,
                    docDateTime());
}

// RegisterNew takes two steps: SaveDoc registers the host document and yields its id, then the
// second lambda stores all that hangs on that id. DocId() is read inside the second lambda because
// there is no id before the first has run. An exception from either makes the whole registration
// fail.
bool TfrmConstationDoc::saveNew()
{
    // The walk comes before the transaction so that fWctr->update finds the pending edits
    // committed; run later, the last typed field could be missing from the stored row.
    WalkControls();
    QString originalsFailure;
    // A wrong document passes CheckBeforeInsert with its lists empty, and an empty list has the id
    // -1. After the other writes nullif turns that into NULL: nullif(-1,-1) is NULL, while
    // nullif(7,-1) stays 7.
    const bool wrong = cbWrong->isChecked();
    const bool registered = RegisterNew(kSaveFailure, [&] { return SaveDoc(); }, [&] {
        const int id = DocId();
        // The address is saved first because the new row carries its id. The row comes next: the
        // later updates by cntd_id would match nothing before it exists.
        const int addressId = fAddress->SaveAddress();
        insertRow(id, addressId);
        fArticles->SaveDocArticles(id, 0);
        QString text;
        // update tells of a failure by returning false and filling text, which alone would let the
        // registration go on to commit. The throw carries the text out and makes the registration
        // fail.
        if (!fWctr->update(id, text, false))
            throw EWordedFailure(QStringLiteral("Грешка при запис на допълнителни данни към Констативен протокол \r\n") + text);
        writeDocDate(id);
        fAddDocs->updatedata(id);
        fVGMan->UpdateData(id);
        // A wrong document's empty lists are NULL, never -1.
        if (wrong)
            fDBMan->ExecSql(FormatSql(QStringLiteral("update constationdocs set cntd_creator=nullif(cntd_creator,-1), cntd_creatotpos=nullif(cntd_creatotpos,-1), "
                                                     "cntd_subdevid=nullif(cntd_subdevid,-1), cntd_naredba=nullif(cntd_naredba,-1) where cntd_id=%d"),
                                      {id}));
        // The originals in a savepoint of their own: their failure undoes nothing else.
        try {
            TTransactionGuard originals(*fDBMan, txSavepoint);
            orgvCDoc->SetDocID(id);
            orgvCDoc->FreeImages(true);
            originals.Commit();
        } catch (const std::exception& e) {
            originalsFailure = ExceptionText(e);
        }
    });
    // No dialog opens while the transaction is open: the originals' failure is told now.
    if (registered && !originalsFailure.isEmpty())
        ShowMessage(originalsFailure);
    if (!registered)
        return false;
    btnShowCD->show();
    btnNewCDoc->show();
    btnSave->hide();
    if (btnNewCDoc->isVisible())
        btnNewCDoc->setFocus(Qt::OtherFocusReason);
    return true;
}

// Stores just the columns known here as plain numbers; the updates that follow in saveNew fill in
// others. An object without a correspondent is stored as 0: an id of 57 goes in as 57, while 0 or
// -1 goes in as 0.
void TfrmConstationDoc::insertRow(int id, int addressId)
{
    fDBMan->ExecSql(FormatSql(QStringLiteral("Insert into CONSTATIONDOCS (CNTD_ID, CNTD_TYPE, CNTD_ObjAddressID, cntd_wrong, cntd_checkobjid) values (%d,%d,%d,%d,%d)"),
                              {id, cbnFPType->Get_ID(), addressId, cbWrong->isChecked() ? 1 : 0, fCheckObjCorId > 0 ? fCheckObjCorId : 0}));
}

int TfrmConstationDoc::SaveDoc()
{
    // New correspondents are made first, since the loop below attaches only parties with an id
    // above 0; one typed by name would otherwise be left off.
    CheckCoresps();
    tHQDocbase* doc = fHQE->GetHQDoc();
    doc->ClearParams();
    doc->setUserId(fHQE->GetUserId());
    doc->SetFromDii(fNoms->GetdiiById(cbnFPType->Get_ID()));
    doc->setIdTXT(edPrNumber->text());
    doc->setdtCor(docDateTime());
    // GetAddCond finds these documents by doc_plugid = 20, so the two numbers must stay equal or
    // new documents drop out of the search.
    doc->setPlugId(20);
    const std::pair<int, QLineEdit*> parties[] = {
        {fCheckObjCorId, edtCheckObject}, {fFirmWitn1CorId, edtFirmWitn1Name}, {fFirmWitn2CorId, edtfirmWitn2Name}};
    for (const auto& [corId, name] : parties)
        if (corId > 0)
            doc->SetAcor(corId, name->text());
    const int id = doc->insertDoc(true);
    // insertDoc reports failure by an id of 0 or less. The throw stops the registration before
    // rows could be written under such an id.
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Документът не е регистриран"));
    return id;
}

// Gives an id to each party that has a name but no correspondent yet. TParty holds a reference to
// the form's field, so writing CorId changes the form itself, and a second call skips the parties
// already done.
void TfrmConstationDoc::CheckCoresps()
{
    struct TParty {
        int& CorId;
        QLineEdit* Name;
        QLineEdit* Egn;
    };
    TParty parties[] = {{fCheckObjCorId, edtCheckObject, edtCheckObjEIK},
                        {fFirmWitn1CorId, edtFirmWitn1Name, edtfirmWitn1EGN},
                        {fFirmWitn2CorId, edtfirmWitn2Name, edtfirmWitn2EGN}};
    for (TParty& p : parties) {
        if (p.CorId != 0 || p.Name->text().trimmed().isEmpty())
            continue;
        p.CorId = fHQE->InsCor(p.Name->text(), QStringLiteral("София"), QString(), QString(), QString(), p.Egn->text(),
                               QString(), QString(), QString(), QString());
        // A correspondent made inside a registration that rolls back is gone again.
        int* slot = &p.CorId;
        // The callback can run after parties is gone, so it keeps the address of the form's field
        // and a copy of the id. With id 812 made and then rolled back, the field returns to 0 and
        // the next save makes the correspondent anew; if the field holds another id by then, it is
        // left alone.
        const int made = p.CorId;
        fDBMan->OnTransactionEnd(this, [slot, made](bool committed) {
            if (!committed && *slot == made)
                *slot = 0;
        });
    }
}

bool TfrmConstationDoc::saveStored()
{
    // The author, the subdivision and the ordinance stay required; the date
    // rules hold again when the date changed.
    if (!fWrong && !requiredListsChosen(cbnMadeBy, cbnCDSubd, fArticles->cbnNaredba))
        return false;
    WalkControls();
    // Without a loaded row storedWhen is zero and counts as a changed date. For a row stored at 14
    // March 10:30 and shown as 14 March 11:00, dateChanged is false and whenChanged true: the
    // column is rewritten but the late-entry rule is not asked.
    const TDateTime storedWhen = fCD ? fCD->FieldByName(QStringLiteral("cntd_datetime")).AsDateTime() : TDateTime();
    // The day counts, not the time the check-time field copies into the picker.
    const bool dateChanged = !dtpProtDate->HasDate() || storedWhen.IsZero() || DateOf(storedWhen).ToQDate() != dtpProtDate->QDateValue();
    if (dateChanged && !dtpProtDate->HasDate()) {
        blink(dtpProtDate, QStringLiteral("Не сте въвели дата на въвеждане на Констативен протокол"));
        return false;
    }
    if (dateChanged && !CheckDate()) {
        blink(dtpProtDate, QStringLiteral("Не може да регистрирате КП от миналия месец!"));
        return false;
    }
    const int id = DocId();
    const bool whenChanged = dateChanged || storedWhen.IsZero() || storedWhen.ToQDateTime().time() != dtpCheckTime->time();
    // Both default to 0 without a loaded row, so a positive id from the form is then written. An
    // id of 0 on the form never overwrites a stored one.
    const int storedAddress = fCD ? fCD->FieldByName(QStringLiteral("cntd_objaddressid")).AsInteger() : 0;
    const int storedObj = fCD ? fCD->FieldByName(QStringLiteral("cntd_checkobjid")).AsInteger() : 0;
    const bool saved = SaveStored(kSaveFailure, [&] {
        QString text;
        if (!fWctr->update(id, text, true))
            throw EWordedFailure(QStringLiteral("Грешка при запис на допълнителни данни към Констативен протокол \r\n") + text);
        fAddDocs->updatedata(id);
        fVGMan->UpdateData(id);
        const int addressId = fAddress->UpdateAddress(storedAddress);
        if (addressId > 0 && addressId != storedAddress)
            fDBMan->ExecSql(FormatSql(QStringLiteral("update constationdocs set cntd_objaddressid=%d where cntd_id=%d"), {addressId, id}));
        if (fCheckObjCorId > 0 && fCheckObjCorId != storedObj)
            fDBMan->ExecSql(FormatSql(QStringLiteral("update constationdocs set cntd_checkobjid=%d where cntd_id=%d"), {fCheckObjCorId, id}));
        fArticles->UpdateData(id);
        if (whenChanged)
            writeDocDate(id);
    });
    // A failure has been shown; the form stays in edit with every change.
    if (!saved)
        return false;
    fWctr->setEditMode(1);
    SetInEdit(false);
    ShowPlug(id);
    return true;
}

// ------------------------------------------------------------------ checks

bool TfrmConstationDoc::CheckBeforeInsert()
{
    if (cbnFPType->Get_ID() < 0) {
        blink(cbnFPType, QStringLiteral("Не сте въвели вид на Констативен протокол"));
        return false;
    }
    // A number blank after trimming, or only its type's prefix, is no number.
    const QString number = edPrNumber->text();
    const QString prefix = typePrefix();
    // The length is taken before trimming, so 8 characters pass the first test even when some are
    // spaces. A type prefix of 9 characters would pass it too, which is why the number is also
    // compared with the prefix.
    if (number.size() < 8 || number.trimmed().isEmpty()
        || (!prefix.trimmed().isEmpty() && SameText(number.trimmed(), prefix.trimmed()))) {
        blink(edPrNumber, QStringLiteral("Въвели сте празен или недостатъчно дълъг номер на Констативен протокол"));
        return false;
    }
    if (!dtpProtDate->HasDate()) {
        blink(dtpProtDate, QStringLiteral("Не сте въвели дата на въвеждане на Констативен протокол"));
        return false;
    }
    if (!CheckDate()) {
        blink(dtpProtDate, QStringLiteral("Не може да регистрирате КП от миналия месец!"));
        return false;
    }
    // A wrong document needs its type, number and date but may leave the lists empty; saveNew then
    // stores NULL for them.
    if (cbWrong->isChecked())
        return true;
    return requiredListsChosen(cbnMadeBy, cbnCDSubd, fArticles->cbnNaredba);
}

bool TfrmConstationDoc::CheckDate()
{
    // Subdivision 1 and a negative fLateDay switch the rule off. Otherwise the document's day is
    // measured against the server's date, so the clock of the user's computer does not decide.
    if (fUser.Subdiv == 1 || fLateDay < 0)
        return true;
    return LateEntryAllows(TDateTime::FromQDate(dtpProtDate->QDateValue()), GetSrvDate(fDBMan), fLateDay, fUser.Subdiv);
}

bool TfrmConstationDoc::CheckCPExists(const QString& number)
{
    // The same minimum as in CheckBeforeInsert, so a number that could not be saved is not looked
    // up.
    if (number.size() < 8 || number.trimmed().isEmpty())
        return false;
    // Every holder of the number this year, to the end of 31 December; ids
    // from 999000000 up count for none.
    for (const TNumberHolder& h : fHQE->GetHQDoc()->TypedNumberHolders(number, YearOf(Date())))
        if (h.DocId < 999000000)
            return true;
    return false;
}

void TfrmConstationDoc::edPrNumberExit()
{
    // A stored document would find itself as a holder of its own number, so only a new one is
    // tested. The result is a warning: CheckBeforeInsert does not repeat the test.
    if (fShowMode != 2 || DocId() > 0)
        return;
    guarded(QString(), [&] {
        if (CheckCPExists(edPrNumber->text()))
            ShowMessage(QStringLiteral("Съществува Констативен протокол с този номер"));
    });
}

// ------------------------------------------------------------------ wrong mark, annulment

void TfrmConstationDoc::cbWrongClick()
{
    guarded(QString(), [&] {
        if (fShowMode != 2)
            return;
        ConfirmWrongMark(cbWrong, QStringLiteral("Констативният протокол ще бъде записан като сгрешен/непълен, без възможност за редакция.\r\nЖелаете ли да го запишете като сгрешен/непълен?"),
                         palette().color(QPalette::Window));
    });
}

void TfrmConstationDoc::sbRejectClick()
{
    guarded(QString(), [&] {
        const int id = DocId();
        if (id <= 0 || fAnul || fWrong)
            return;
        if (MessageDlg(QStringLiteral("Избраният Констативен протокол ще бъде анулиран (преписката ще бъде приключена). Да се продължи ли с операцията?"),
                       mtConfirmation, mbYesNo, 0, mbNo)
            != mrYes)
            return;
        QString reason;
        // A cancelled box and a short text end alike: the reason becomes empty, fails the length
        // test and nothing is written. Four characters are refused, five pass.
        if (!InputQuery(QStringLiteral("причина за анулиране"), QStringLiteral("причина"), reason))
            reason.clear();
        if (reason.size() < 5) {
            blink(sbReject, QStringLiteral("Къса причина"));
            return;
        }
        // The row and the host file close together, or neither does.
        const bool done = SaveStored(QStringLiteral("Грешка при анулиране на документ :\r"), [&] {
            TParams p;
            // addprmval binds the value in p and returns the text that equates the column with it,
            // which serves here as an assignment in the set list. ExecSql therefore needs p along
            // with the statement.
            const QString a = fDBMan->addprmval(p, QStringLiteral("CNTD_ANULREASON"), ftString, reason, mmEquals);
            const QString b = fDBMan->addprmval(p, QStringLiteral("CNTD_ANUL"), ftString, QStringLiteral("T"), mmEquals);
            fDBMan->ExecSql(FormatSql(QStringLiteral("update CONSTATIONDOCS set %s,%s where CNTD_ID=%d"), {a, b, id}), &p);
            fHQE->CloseDoc(id);
        });
        if (done)
            ShowPlug(id);
    });
}

// ------------------------------------------------------------------ the act

void TfrmConstationDoc::btnActClick()
{
    guarded(QStringLiteral("Грешка при създаване на прозорец за регистриране на акт "), [&] {
        if (DocId() <= 0 || fAnul || fWrong)
            return;
        if (fActId <= 0)
            PrepareAct();
        else
            ShowAct(fActId);
    });
}

void TfrmConstationDoc::PrepareAct()
{
    auto act = std::make_unique<TfrmAct>();
    // Qt::Window keeps the act a window of its own; without it setParent would place it inside the
    // parent. The unique_ptr destroys it when this method ends, and a destroyed QObject leaves its
    // parent's list.
    act->setParent(tsNewProt->window(), Qt::Window);
    act->setWindowModality(Qt::ApplicationModal);
    act->Init(fHQE);
    act->SetShowMode(2);
    act->edFirstWitnName->setText(edtWitn1Name->text());
    act->edFirstWitnEGN->setText(edtWitn1EGN->text());
    act->edSecWitnName->setText(edtFirmWitn1Name->text());
    act->edSecWitnEGN->setText(edtfirmWitn1EGN->text());
    // The correspondent first, and only a real one: it fills the offender's
    // fields, which then take the document's own texts.
    if (fCheckObjCorId > 0)
        act->setcorid(fCheckObjCorId);
    act->edActName->setText(edtCheckObject->text());
    act->edActEGN->setText(edtCheckObjEIK->text());
    act->dtpCommitDate->SetDate(TDateTime::FromQDate(dtpProtDate->QDateValue()));
    act->dtpCommitTime->setTime(dtpCheckTime->time());
    if (!editorCheckConstation->IsNull())
        act->mmViolDescr->setPlainText(editorCheckConstation->Value().toString());
    // The address and the ordinance come from the loaded row, not from the fields on screen, so
    // unsaved changes to them do not reach the act.
    if (fCD) {
        act->LoadAddress(fCD->FieldByName(QStringLiteral("cntd_objaddressid")).AsInteger());
        act->LoadDocArticles(DocId());
        act->LoadNaredba(fCD->FieldByName(QStringLiteral("cntd_naredba")).AsInteger());
    }
    ShowModal(act.get());
    linkAct(*act);
}

void TfrmConstationDoc::ShowAct(int actId)
{
    auto act = std::make_unique<TfrmAct>();
    act->setParent(tsNewProt->window(), Qt::Window);
    act->setWindowModality(Qt::ApplicationModal);
    act->Init(fHQE);
    act->SetShowMode(1);
    act->showplug(actId);
    ShowModal(act.get());
    linkAct(*act);
}

// An act registered (or shown) from the document is linked to it; the
// button then reads the act's number, and a second press shows that act.
void TfrmConstationDoc::linkAct(TfrmAct& act)
{
    const int actId = act.CurrentActId();
    if (actId <= 0)
        return;
    const int id = DocId();
    const bool linked = SaveStored(QStringLiteral("Грешка при връзката на акта с Констативния протокол :\r"), [&] {
        fDBMan->ExecSql(FormatSql(QStringLiteral("Update constationdocs set CNTD_ACTID = %d where CNTD_ID = %d"), {actId, id}));
    });
    if (!linked)
        return;
    // Set only after the update has been saved; earlier, a failed save would leave the button
    // leading to an act the stored row does not name.
    fActId = actId;
    refreshActButton();
}

} // namespace zeda
