// The fine-ticket form's validation, registration and save, the wrong mark,
// the annulment and the ticket's receivable.
#include "zeda/fish/uFishDoc.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/CashDesk.h"
#include "host/context/HQExpBase.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/SaveRoad.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "zeda/common/DocDate.h"
#include "zeda/common/WrongMark.h"
#include "zeda/common/EntryRules.h"
#include "zeda/common/TimeUtils.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

using namespace tbx;

namespace zeda {

namespace {

const QString kSaveFailed = QStringLiteral("Грешка при запис на документ :\r");
const QString kBoundFailed = QStringLiteral("Грешка при запис на допълнителни данни към Глоба с фиш \r\n");
const QString kEditFailed = QStringLiteral("Грешка при редакция на Глоба с фиш \r");

void blink(QWidget* control, const QString& text)
{
    BlinkControl(control, text, 255, 3);
}

QString idOrNull(int id)
{
    // The result is put into SQL text as it stands: 17 gives 17, while 0 or -1, as for a combo
    // with nothing chosen, gives a null column.
    return id > 0 ? QString::number(id) : QStringLiteral("null");
}


} // namespace

// ------------------------------------------------------------------ save button

void TfrmFishDoc::WalkControls()
{
    // Each move of the focus gives the control being left a focus-out event, so that exit handling
    // has run for the fields before fWctr->update writes the bound columns.
    const TFocusBack back(this);
    std::vector<QWidget*> walk{cbnMakerPost, cbnMadeBy, cbnSubd, edtCheckObject, edtCheckObjEGN, edAddr, mmDescr};
    if (fMPSData)
        walk.insert(walk.end(), {edKindMps, edMPSRegNum, edMarkaMPS, edModelMPS});
    // Hidden or disabled controls cannot take the focus and are passed over.
    for (QWidget* w : walk)
        if (w->isVisible() && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
}

void TfrmFishDoc::btnSaveClick()
{
    guarded(kSaveFailed, [&] {
        // Takes the focus away from the field being typed in, so that its exit handling runs
        // before validation.
        cbnFDType->setFocus(Qt::OtherFocusReason);
        if (fShowMode == 2 && !fInEdit)
            saveNew();
        else if (fInEdit)
            saveEdit();
    });
}

long long TfrmFishDoc::fineStotinki() const
{
    long long fine = 0;
    // Unreadable text counts as 0. CheckBeforeInsert refuses such text first, except on a new
    // ticket marked wrong, which is therefore stored with a fine of 0.
    return ReadFine(edgloba->text(), fine) ? fine : 0;
}

// The ticket's date with the time of the check.
TDateTime TfrmFishDoc::ticketDateTime() const
{
    return DateWithTime(dtpFDocDate, dtpCheckTime);
}

// The date and the time go together into the one column, whatever the date
// picker itself holds.
void TfrmFishDoc::writeTicketDate(int id)
{
    WriteDateColumn(fDBMan, QStringLiteral("fishdoc"), QStringLiteral("fd_date"), QStringLiteral("fd_id"), id, ticketDateTime());
}

bool TfrmFishDoc::saveNew()
{
    // Validation comes before the transaction, so a refused ticket has written nothing.
    if (!CheckBeforeInsert())
        return false;
    WalkControls();
    // Registration, address, row, articles and bound columns are one
    // transaction: a failure leaves nothing behind, the form keeps what was
    // typed and a second press starts again from it.
    const bool registered = RegisterNew(kSaveFailed, [this] { return registerDoc(); }, [this] {
        // Runs after registerDoc. The row, the articles and the bound columns all use the
        // document's id as their key, so registration has to come first.
        const int id = fFDocID;
        // The address is saved before the row, because the row stores its id.
        const int addressId = fAddress->SaveAddress();
        // Has to precede fWctr->update, which fills further columns of this same row.
        insertRow(id, addressId);
        fArticles->SaveDocArticles(id, 1);
        fArticles2->SaveDocArticles(id, 2);
        QString text;
        if (!fWctr->update(id, text, false))
            throw EWordedFailure(kBoundFailed + text);
        // Written after the bound columns, so the combined date and time is the value that
        // remains.
        writeTicketDate(id);
    });
    if (!registered)
        return false;
    // Hidden after success so that a second press cannot register the same ticket again. On
    // failure the method has already returned and the button stays available.
    btnSave->hide();
    SetFDocID(fFDocID);
    // A ticket marked wrong is never charged.
    if (!cbWrong->isChecked())
        SaveTK();
    if (btnShowFD->isVisible())
        btnShowFD->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmFishDoc::insertRow(int id, int addressId)
{
    // The ticket's own date is not among these columns; writeTicketDate adds it later in the same
    // transaction. A ticket marked wrong may lack an ordinance or a basis, and idOrNull then
    // stores null.
    TParams p;
    const QString reg = TDBBaseMan::addprmvalPNM(p, QStringLiteral("reg_date"), ftDateTime, Now().Value);
    fDBMan->ExecSql(
        FormatSql(QStringLiteral("Insert into fishdoc (fD_ID,fD_TYPE,fd_violplaceid,fd_globa,fd_regdate,fd_naredba,fd_reason, fd_wrong)  values (%d,%d,%s,%s,%s,%s,%s, %d)"),
                  {id, cbnFDType->Get_ID(), idOrNull(addressId), TCashDesk::MoneyText(fineStotinki()), reg,
                   idOrNull(fArticles->cbnNaredba->Get_ID()), idOrNull(fArticles2->cbnNaredba->Get_ID()), cbWrong->isChecked() ? 1 : 0}),
        &p);
}

bool TfrmFishDoc::saveEdit()
{
    const TDateTime newDate = ticketDateTime();
    // The day and the full moment are compared separately. Moving the check from 10:00 to 11:30 on
    // the same day sets only timeMoved, so fd_date is rewritten and the document's date is not;
    // moving it to the next day sets both.
    const bool dateMoved = DateOf(newDate).Value != DateOf(fShownDate).Value;
    const bool timeMoved = newDate.Value != fShownDate.Value;
    if (!CheckBeforeInsert())
        return false;
    // CheckBeforeInsert skips the date for a stored ticket, so it is checked here, and only if the
    // day has changed. An older ticket can thus still be corrected in its other fields after the
    // limit for its date has passed.
    if (dateMoved && !CheckDate()) {
        blink(dtpFDocDate, QStringLiteral("Не може да регистрирате Фиш от миналия месец!"));
        return false;
    }
    WalkControls();
    const long long fine = fineStotinki();
    // SaveTK fills fd_tkgendate together with the receivable, so a value there means that a
    // receivable exists and has to follow the fine.
    const bool hasTake = fCD && !fCD->IsEmpty() && !fCD->FieldByName(QStringLiteral("fd_tkgendate")).IsNull();
    const int placeId = fCD ? fCD->FieldByName(QStringLiteral("fd_violplaceid")).AsInteger() : 0;
    // A copy, because the id is needed again for the reload after the transaction.
    const int id = fFDocID;
    // The receivable's price is changed before any update runs, and only if the fine differs. A
    // fine of 5000 is passed on as 50.00. Each failure inside throws, so a partly finished edit is
    // not committed.
    const bool saved = SaveStored(kSaveFailed, [&] {
        // A receivable that stands follows the new fine, or nothing is saved.
        if (hasTake && fine != fShownFine && !fHQE->TKChngPrice(id, double(fine) / 100.0))
            throw EDocRefusal(QStringLiteral("Вземането в Ревента не прие новата стойност на глобата. Промените не са записани."));
        fDBMan->ExecSql(FormatSql(QStringLiteral("update fishdoc set fd_globa=%s,fd_naredba=%s,fd_reason=%s where fd_id=%d"),
                                  {TCashDesk::MoneyText(fine), idOrNull(fArticles->cbnNaredba->Get_ID()),
                                   idOrNull(fArticles2->cbnNaredba->Get_ID()), id}));
        QString text;
        if (!fWctr->update(id, text, true))
            throw EWordedFailure(kBoundFailed + text);
        // Comes after fWctr->update for the same reason as in saveNew: the combined date and time
        // must be the last value written.
        if (timeMoved)
            writeTicketDate(id);
        // The document carries the day without the time, just as registerDoc sets it, so it
        // changes only when the day does.
        if (dateMoved) {
            TParams p;
            const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("doc_dtcor"), ftDateTime, DateOf(newDate).Value);
            fDBMan->ExecSql(QStringLiteral("update documents set doc_dtcor=") + ph + FormatSql(QStringLiteral(" where doc_id=%d"), {id}), &p);
        }
        const int addressId = fAddress->UpdateAddress(placeId);
        // The row is linked again only if the address has a new id. A ticket without an address
        // has placeId 0, so a returned 42 is written; if 42 comes back for 42, the link already
        // holds.
        if (addressId > 0 && addressId != placeId)
            fDBMan->ExecSql(FormatSql(QStringLiteral("update fishdoc set fd_violplaceid=%d where fd_id=%d"), {addressId, id}));
        fArticles->UpdateData(id);
        fArticles2->UpdateData(id);
    });
    if (!saved)
        return false;
    // Edit mode ends before the reload, which then shows the stored ticket and takes new
    // comparison values for the next edit.
    SetInEdit(false);
    ShowPlug(id);
    return true;
}

// ------------------------------------------------------------------ checks

bool TfrmFishDoc::CheckBeforeInsert()
{
    // The checks run from top to bottom and stop at the first failure, so the user gets one
    // message at a time, tied to the field it concerns.
    const bool stored = fShowMode == 1;
    // a stored ticket's kind, number and date were checked when it was registered
    if (!stored) {
        if (cbnFDType->Get_ID() < 0) {
            blink(cbnFDType, QStringLiteral("Не сте въвели вид на фиша"));
            return false;
        }
        // Counted without surrounding spaces: seven digits and a trailing space make 7 characters
        // and are refused.
        if (Trim(edFDocNumber->text()).size() < 8) {
            blink(edFDocNumber, QStringLiteral("Въвели сте празен или недостатъчно дълъг номер на фиша!"));
            return false;
        }
        if (dtpFDocDate->DisplayFormat() == QLatin1String(" ")) {
            blink(dtpFDocDate, QStringLiteral("Не сте въвели дата на въвеждане на фиша"));
            return false;
        }
        if (!CheckDate()) {
            blink(dtpFDocDate, QStringLiteral("Не може да регистрирате Фиш от миналия месец!"));
            return false;
        }
        // A new ticket marked wrong needs only the kind, number and date checked above. This
        // return sits inside the block for new tickets, so editing a stored one still goes through
        // every check below.
        if (cbWrong->isChecked())
            return true;
    }
    // From here on the checks apply to new and stored tickets alike. A negative id means that
    // nothing is selected in the combo.
    if (cbnMadeBy->Get_ID() < 0) {
        blink(cbnMadeBy, QStringLiteral("Не сте въвели данни в полето \"Изготвен от\""));
        return false;
    }
    if (cbnSubd->Get_ID() < 0) {
        blink(cbnSubd, QStringLiteral("Не сте въвели район, за който се отнася фиша"));
        return false;
    }
    if (Trim(edtCheckObject->text()).isEmpty()) {
        blink(edtCheckObject, QStringLiteral("Не сте въвели данни в полето \"Проверено лице\""));
        return false;
    }
    if (Trim(mmDescr->toPlainText()).size() < 10) {
        blink(mmDescr, QStringLiteral("Въвели сте празно или недостатъчно дълго описание на нарушението!"));
        return false;
    }
    if (fArticles->cbnNaredba->Get_ID() < 0) {
        ShowMessage(QStringLiteral("Не сте въвели Наредба"));
        fArticles->cbnNaredba->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (fArticles2->cbnNaredba->Get_ID() < 0) {
        ShowMessage(QStringLiteral("Не сте въвели Основание"));
        fArticles2->cbnNaredba->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (fMPSData && Trim(edMPSRegNum->text()).isEmpty()) {
        blink(edMPSRegNum, QStringLiteral("Не сте въвели регистрационен номер на МПС-то"));
        return false;
    }
    // Tested apart from the parsing below, so that a missing fine and an unreadable one get
    // different messages.
    if (Trim(edgloba->text()).isEmpty()) {
        blink(edgloba, QStringLiteral("Не сте въвели стойност на глобата"));
        return false;
    }
    long long fine = 0;
    // Uses the same reader as fineStotinki, so text accepted here is not turned into 0 when the
    // ticket is saved.
    if (!ReadFine(edgloba->text(), fine)) {
        blink(edgloba, QStringLiteral("Некоректна стойност за глоба (") + edgloba->text() + QStringLiteral(")!"));
        return false;
    }
    return true;
}

bool TfrmFishDoc::CheckDate()
{
    // Two cases pass without looking at the date: a user of subdivision 1 and a limit that is
    // switched off by a negative day.
    if (fUser.Subdiv == 1 || fLateDay < 0)
        return true;
    // Today's date comes through the database connection and not from the workstation's clock, so
    // a wrong local clock does not shift the limit.
    return LateEntryAllows(TDateTime::FromQDate(dtpFDocDate->QDateValue()), GetSrvDate(fDBMan), fLateDay, fUser.Subdiv);
}

bool TfrmFishDoc::CheckFDExists()
{
    const QString number = edFDocNumber->text();
    // A number still being typed, for example a short prefix alone, is not looked up and gives no
    // warning.
    if (number.size() < 8 || Trim(number).isEmpty())
        return false;
    const TNumberHolders held = fHQE->GetHQDoc()->TypedNumberHolders(number, YearOf(Date()));
    return !held.empty() && held.front().DocId < 999000000;
}

// ------------------------------------------------------------------ registration

int TfrmFishDoc::registerDoc()
{
    // Comes first because it may set fCorId, which is attached to the document further down.
    CheckCoresps();
    tHQDocbase* doc = fHQE->GetHQDoc();
    // The document object belongs to fHQE and is also loaded when a kind is chosen, so values from
    // earlier use are cleared before the new ones are set.
    doc->ClearParams();
    doc->setUserId(fHQE->GetUserId());
    // The parameters are fetched again by the kind's id, so registration does not depend on what
    // fRegParams held when the kind was chosen.
    doc->SetFromDii(fNoms->GetdiiById(cbnFDType->Get_ID()));
    doc->setIdTXT(edFDocNumber->text());
    doc->setdtCor(TDateTime::FromQDate(dtpFDocDate->QDateValue()));
    doc->setPlugId(fPlugID);
    // A ticket marked wrong may have no checked person; it is then registered without a
    // correspondent.
    if (fCorId > 0)
        doc->SetAcor(fCorId, edtCheckObject->text());
    const int id = doc->insertDoc(true);
    // An id of 0 or less is turned into an exception, so that the surrounding transaction fails
    // instead of going on to write a row without a document.
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Документът не е регистриран"));
    storeOriginals(id);
    return id;
}

int TfrmFishDoc::SaveDoc()
{
    // Registers the document and nothing more. The ticket's row, address, articles and receivable
    // are written by saveNew, which also supplies the transaction.
    return registerDoc();
}

// The originals attached in the view go under the new document; a failure
// there undoes nothing of the registration (a savepoint of their own) and is
// not shown while the registration's transaction is open.
void TfrmFishDoc::storeOriginals(int id)
{
    try {
        TTransactionGuard originals(*fDBMan, txSavepoint);
        orgvFDoc->SetDocID(id, 0);
        orgvFDoc->FreeImages(true);
        originals.Commit();
    } catch (const std::exception&) {
    }
}

void TfrmFishDoc::CheckCoresps()
{
    // A known correspondent is kept, and a blank name creates none.
    if (fCorId != 0 || Trim(edtCheckObject->text()).isEmpty())
        return;
    fCorId = fHQE->InsCor(edtCheckObject->text(), QStringLiteral("София"), edAddr->text(), QString(), QString(),
                          edtCheckObjEGN->text(), QString(), QString(), QString(), QString());
    // A correspondent made inside a registration that rolls back is gone again.
    const int made = fCorId;
    // Without this reset a second press of Save would find fCorId set, skip the creation and
    // register the ticket for a correspondent that was rolled back. The comparison with the
    // captured id leaves alone a person chosen in the meantime.
    fDBMan->OnTransactionEnd(this, [this, made](bool committed) {
        if (!committed && fCorId == made)
            fCorId = 0;
    });
}

// ------------------------------------------------------------------ receivable

void TfrmFishDoc::SaveTK()
{
    // Runs after the ticket is committed, so a receivable that fails leaves a registered ticket
    // without one. It does nothing without a chosen kind or a document id.
    const int pos = cbnFDTypeIndex();
    if (pos < 0 || fFDocID <= 0)
        return;
    fPDAIMan->ReadfromDB(cbnFDType->Count());
    const tPDAddInfo rec = fPDAIMan->Getaddinfo(pos);
    // The kind has no receivable type set, so the ticket stands without one.
    if (rec.TakeId <= 0)
        return;
    const int id = fFDocID;
    QString docNumber;
    TDateTime regDate;
    {
        // Number and registration time are read back as stored, not taken from the controls. The
        // left join still returns the ticket's row if no document matches it.
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                       FormatSql(QStringLiteral("Select fd_TKGENDATE,doc_idtxt,fd_regdate from fishdoc left join documents on fd_id=doc_id where fd_ID = %d"),
                                                 {id}));
        if (!ds->IsEmpty()) {
            docNumber = ds->Fields(1).AsString();
            regDate = ds->Fields(2).AsDateTime();
        }
        fDBMan->freeDS(QStringLiteral("pdwq"));
    }
    const double price = double(fineStotinki()) / 100.0;
    // The receivable and the ticket's mark of it are one step.
    const bool made = SaveInOneTransaction(*fDBMan, kEditFailed, [&] {
        int result = 0;
        // An exception here is treated like a refusal: both end as result 0 and give the user the
        // same message below.
        try {
            result = fHQE->TKInsert(id, rec.TakeId, cbnFDType->Text(), docNumber, regDate, QString(), price,
                                    TDateTime(Now().Value + 7), 0, 0, mmDescr->toPlainText().left(250), ticketDateTime(),
                                    edFDocNumber->text(), fCorId);
        } catch (const std::exception&) {
            result = 0;
        }
        if (result <= 0)
            throw EDocRefusal(QStringLiteral("Не е генерирано вземане "));
        // This mark is what saveEdit later looks for. Because it shares the transaction with the
        // insert, a failed update rolls back and throws no half-finished state into the ticket's
        // row.
        TParams p;
        const QString set = fDBMan->addprmval(p, QStringLiteral("fd_tkgendate"), ftDateTime, Now().Value, mmEquals);
        fDBMan->ExecSql(FormatSql(QStringLiteral("Update fishdoc set %s where fd_id = %d"), {set, id}), &p);
        return true;
    });
    if (made)
        BlinkControl(edtCheckObject,
                     QStringLiteral("Генерирано е задължение в Ревента  на ") + edtCheckObject->text() + QStringLiteral("  за ") + edgloba->text(),
                     clBlinkGreen, 4);
}

// ------------------------------------------------------------------ wrong mark, annulment

void TfrmFishDoc::cbWrongClick()
{
    guarded(QString(), [&] {
        // The question is put only for a new ticket, so ticking the box while a stored one is
        // displayed does not ask again.
        if (fShowMode != 2)
            return;
        ConfirmWrongMark(cbWrong, QStringLiteral("Фишът ще бъде записан като сгрешен/непълен, без възможност за редакция.\r\nЖелаете ли да го запишете като сгрешен/непълен?"),
                         palette().color(QPalette::Window));
    });
}

void TfrmFishDoc::sbAnulClick()
{
    guarded(kEditFailed, [&] {
        if (fFDocID <= 0)
            return;
        if (MessageDlg(QStringLiteral("Избраният Фиш ще бъде анулиран! Да се продължи ли с операцията?"), mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
            return;
        QString reason;
        // Cancelling the question counts as an empty reason and ends in the same message as one
        // that is too short. Four characters are refused and five are enough, not counting
        // surrounding spaces.
        if (!InputQuery(QStringLiteral("Причина за анулиране"), QStringLiteral("причина"), reason))
            reason.clear();
        if (Trim(reason).size() < 5) {
            ShowMessage(QStringLiteral("Глобата с фиш не е анулирана - липсва(кратка) причина!"));
            return;
        }
        const int id = fFDocID;
        // The receivable, the ticket and its document are annulled together, or none is.
        const bool done = SaveInOneTransaction(*fDBMan, kEditFailed, [&] {
            // The receivable goes first: if it cannot be annulled, the exception leaves the ticket
            // and its document as they were.
            if (!fHQE->TKAnul(id, reason))
                throw EDocRefusal(QStringLiteral("Вземането в Ревента не е анулирано. Глобата с фиш не е анулирана!"));
            TParams p;
            // The reason is free text typed by the user, so it is bound as a parameter and not
            // written into the SQL text.
            const QString r = fDBMan->addprmval(p, QStringLiteral("fd_anulreason"), ftString, reason, mmEquals);
            const QString a = fDBMan->addprmval(p, QStringLiteral("fd_anul"), ftString, QStringLiteral("T"), mmEquals);
            fDBMan->ExecSql(FormatSql(QStringLiteral("update fishdoc set %s,%s where fd_id=%d"), {r, a, id}), &p, true);
            fHQE->CloseDoc(id);
            return true;
        });
        if (!done)
            return;
        // The ticket is reloaded to show its annulled state, and the label is switched on
        // afterwards so that the reload cannot hide it again.
        ShowPlug(id);
        lblAnul->show();
    });
}

} // namespace zeda
