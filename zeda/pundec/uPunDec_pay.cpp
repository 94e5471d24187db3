// The decree's money: the receipt date of its notice, its receivable in the
// receivables product and the later changes of fine and date there, the
// payments it shows, a payment entered by hand and the refill from the cash
// desk.
#include "zeda/pundec/uPunDec.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/context/CashDesk.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/TbxCommon.h"
#include "zeda/common/EntryRules.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/pundec/Ugetpayinfo.h"
#include "zeda/pundec/pdsynchtax.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

#include "host/comps/TComboBoxNew.h"
#include "platform/ui/DateEdit.h"

using namespace tbx;

namespace zeda {

namespace {

// Put in front of an error's own text; the closing \r makes that text start on a new line.
const QString kEditFailed = QStringLiteral("грешка при редакция на НП\r");

// Runs fn on every double click of the watched widget.
class TDblClickFilter : public QObject {
public:
    // The owner becomes the QObject parent, so the filter lives exactly as long as the form whose
    // handler it calls.
    TDblClickFilter(QObject* owner, std::function<void()> fn) : QObject(owner), fn_(std::move(fn)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            fn_();
            // Returning true swallows the event, so the field does not also select a word on the
            // double click.
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fn_;
};

// Works in whole stotinki so that sums can be subtracted without fractions of a float. Empty or
// unreadable text counts as 0; an amount of 12.5 gives 1250.
long long StotinkiOfText(const QString& text)
{
    double v = 0;
    return TryStrToFloat(Trim(text), v) ? TCashDesk::Stotinki(v) : 0;
}

} // namespace

void TfrmPunDec::connectPayHandlers()
{
    connect(tbbPayInfo, &QToolButton::clicked, this, [this] { tbbPayInfoClick(); });
    connect(tbbChangePrice, &QToolButton::clicked, this, [this] { tbbChangePriceClick(); });
    connect(tbbChangeDate, &QToolButton::clicked, this, [this] { tbbChangeDateClick(); });
    connect(tbbSynchTaxInfo, &QToolButton::clicked, this, [this] { tbbSynchTaxInfoClick(); });
    // QLineEdit has no double-click signal, hence the event filter.
    edPaySum->installEventFilter(new TDblClickFilter(this, [this] { edPaySumDblClick(); }));
}

// ------------------------------------------------------------------ the state actions

// One date column of the decree's row.
void TfrmPunDec::storeDate(const QString& column, TDateTime value)
{
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, column, ftDateTime, value.Value);
    fDBMan->ExecSql(FormatSql(QStringLiteral("update punitivedecree set %s=%s where pdec_id=%d"), {CheckedIdentifier(column), ph, CurrDocId}), &p);
}

void TfrmPunDec::_StActInAction(bool& allow)
{
    // A notice that was not received raises no receivable either: the decree
    // does not enter the state.
    _SetReceiveDate(allow);
    // _SetReceiveDate only ever clears allow and never sets it, so the caller has to pass it in as
    // true for the receivable to be reached.
    if (allow)
        _GenerateTaking(allow);
}

void TfrmPunDec::_SetReceiveDate(bool& allow)
{
    // The present moment is only the dialog's preset; the clerk's answer replaces it.
    TDateTime received = Now();
    if (!InputDateTimeBG(QStringLiteral("Въведете дата на получаване на известието"), QStringLiteral("Получено на :"), received)) {
        allow = false;
        return;
    }
    // Stored with the state it lets the decree into: a date that cannot be
    // stored keeps the decree out of it.
    stateWrite([this, received] {
        WordFailure(kEditFailed, [&] { storeDate(QStringLiteral("PDec_DTReceived"), received); });
        // The label waits for the commit, because a later write of the same state change can still
        // roll the date back.
        AfterSave([this, received] {
            LbPokanaDate->setText(strdt(received));
            SetTextColour(LbPokanaDate, QColor(0, 128, 0));
        }, TAfterSave::Committed);
    });
}

// The flag is left unnamed because none of the early returns here refuses the state: they just
// queue nothing, and the decree enters it without a new receivable. All questions are asked first;
// the work itself is queued at the end.
void TfrmPunDec::_GenerateTaking(bool&)
{
    const QString where = QStringLiteral("_GenerateTaking");
    // Taken before the dialogs, so the mark stored later bears the time the action began, not the
    // time of the write.
    const TDateTime generated = Now();
    ODS2S(where, QStringLiteral("Enter"));
    if (!fHQE->GetTakeOk())
        return;
    // A type without a receivable kind lets the clerk choose one for this
    // generation only
    int takeId = TypeSettings().TakeId;
    if (takeId <= 0) {
        QString takeName;
        if (!fHQE->TKSelectTake(takeId, takeName) || takeId <= 0)
            return;
    }
    ODS2S(where, QStringLiteral("tkid=") + IntToStr(takeId));
    bool hadTake = false;
    QString docNumber;
    {
        // The left join keeps the decree's row even when no document row matches; the number is
        // then empty.
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                       FormatSql(QStringLiteral("Select PDEC_TKGENDATE,doc_idtxt  from PUNITIVEDECREE left join documents on "
                                                                "pdec_id=doc_id where PDEC_ID = %d"),
                                                 {CurrDocId}));
        // A filled PDEC_TKGENDATE is the sign that a receivable was raised earlier; the write
        // below sets it.
        hadTake = !ds->IsEmpty() && !ds->Fields(0).IsNull();
        docNumber = ds->IsEmpty() ? QString() : ds->Fields(1).AsString();
        fDBMan->freeDS(QStringLiteral("pdwq"));
    }
    ODS2S(where, QStringLiteral("Check PDEC_TKGENDATE"));
    bool annul = false;
    QString reason;
    // Three outcomes: no new receivable, which ends here; a new one beside the old; or a new one
    // after the old is annulled, which needs a reason.
    if (hadTake) {
        if (MessageDlgBg(QStringLiteral("Вече е генерирано вземане. Желаете ли да генерираете ново?"), mtConfirmation, mbYesNo) != mrYes)
            return;
        if (MessageDlgBg(QStringLiteral("Желаете ли да анулирате вече генерираното вземане?"), mtConfirmation, mbYesNo) == mrYes) {
            if (!InputQuery(QStringLiteral("Въведете причина за анулиране на вземане"), QStringLiteral("Причина"), reason))
                reason.clear();
            // The reason needs five characters without outer spaces: "  abc " counts as 3 and is
            // refused. A cancelled query was emptied above and ends here too. Nothing is queued
            // then, so no new receivable is raised either.
            if (Trim(reason).size() < 5) {
                ShowMessage(QStringLiteral("Вземенето не е анулирано - липсва причина!"));
                return;
            }
            annul = true;
        }
    }
    // What the receivable is raised with, as the form shows it now.
    double price = 0;
    // An empty or unreadable fine is passed on as 0 and does not stop the generation.
    if (!TryStrToFloat(Trim(edPrice->text()), price))
        price = 0;
    const TDateTime regDate = StrToDateDef(Trim(edPDDate->text()), TDateTime());
    const QString kindText = cbnPDType->Text(), about = mmAbout->toPlainText().left(250), comment = mmComment->toPlainText().left(250);
    const TDateTime actDate = dtpActDate->Date();
    const QString actNumber = edActNum->text();
    const QString told = QStringLiteral("Генерирано е задължение в Ревента  на ") + edDName->text() + QStringLiteral("  за ") + edPrice->text();
    const int personId = fPerCorId;
    // Locals are copied because they are gone when the queue runs, and the fields were read above
    // so that the write does not depend on what the form shows by then. CurrDocId and fHQE are
    // still reached through the form.
    stateWrite([=, this] {
        // The old receivable's annulment, the new one and the decree's mark
        // stand together, apart from the state: whatever fails leaves the old
        // receivable and its mark, says so, and the decree enters the state
        // all the same.
        try {
            // Only the Commit at the end keeps this work; each return or exception before it falls
            // back to the savepoint, while the surrounding transaction with the state goes on.
            TTransactionGuard take(*fDBMan, txSavepoint);
            // the old receivable still stands: no second one beside it
            if (annul && !fHQE->TKAnul(CurrDocId, reason)) {
                // Messages are handed to AfterSave, since a dialog opened here would hold the
                // transaction until the clerk answers.
                AfterSave([] { ShowMessage(QStringLiteral("Грешка - Вземенето не е анулирано!")); });
                return;
            }
            // Preset to a failure value; anything not above 0 is treated below as no receivable.
            int result = -3;
            ODS2S(where, QStringLiteral("Before tkInsert"));
            try {
                // An inner savepoint, so that an exception in the insert undoes its partial work
                // and becomes an ordinary failed result. A result of 0 or less without an
                // exception is committed here, but the return below still undoes it through the
                // outer guard.
                TTransactionGuard insert(*fDBMan, txSavepoint);
                // TDateTime counts in days, so adding 7 gives the same hour one week after the
                // write runs.
                result = fHQE->TKInsert(CurrDocId, takeId, kindText, docNumber, regDate, about, price, TDateTime(Now().Value + 7), 0, 0,
                                        comment, actDate, actNumber, personId);
                insert.Commit();
            } catch (const std::exception& e) {
                ODSSE(where, e);
                result = -3;
            }
            ODS2S(where, QStringLiteral("After tkInsert"));
            if (result <= 0) {
                AfterSave([] { ShowMessage(QStringLiteral("Не е генерирано вземане ")); });
                return;
            }
            // Set only after a successful insert, in the same savepoint, so the mark cannot exist
            // without its receivable.
            storeDate(QStringLiteral("PDEC_TKGENDATE"), generated);
            take.Commit();
            AfterSave([this, told] {
                BlinkControl(edDName, told, clBlinkGreen, 4);
                pnTKActions->show();
            }, TAfterSave::Committed);
        } catch (const std::exception& e) {
            // The text is put together now, while the exception still exists, and moved into the
            // message shown later.
            AfterSave([text = kEditFailed + ExceptionText(e)] { ShowMessage(text); });
        }
    });
}

// ------------------------------------------------------------------ the receivable's changes

void TfrmPunDec::tbbChangePriceClick()
{
    guarded(kEditFailed, [&] {
        if (CurrDocId <= 0)
            return;
        QString text;
        if (!InputQuery(QStringLiteral("Въведете нова стойност на глобата"), QStringLiteral("Глоба[лв.]"), text) || Trim(text).isEmpty())
            return;
        long long fine = 0;
        // ReadFine delivers stotinki, so the comparison with the paid sum below is between whole
        // numbers.
        if (!ReadFine(text, fine)) {
            ShowMessage(QStringLiteral("Некоректна стойност за глоба (") + text + QStringLiteral(")!"));
            return;
        }
        // The receivable and the document's fine change together, and never
        // below what the offender has paid already.
        const bool changed = SaveInOneTransaction(*fDBMan, kEditFailed, [&] {
            // "for update" locks the decree's row until the transaction ends, so no payment can be
            // added to it between this check and the new fine. A sum never filled counts as 0.
            TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                           FormatSql(QStringLiteral("select coalesce(pdec_paysum, 0) from punitivedecree where pdec_id=%d for update"),
                                                     {CurrDocId}));
            const long long paid = ds->IsEmpty() ? 0 : TCashDesk::Stotinki(ds->Fields(0).AsFloat());
            fDBMan->freeDS(QStringLiteral("pdwq"));
            // With 50.00 paid, a fine of 40.00 is refused (4000 < 5000), while exactly 50.00
            // passes. The exception leaves the transaction before anything has been changed.
            if (fine < paid)
                throw EDocRefusal(QStringLiteral("Новата стойност на глобата (") + TCashDesk::MoneyText(fine)
                                  + QStringLiteral(" лв.) е по-малка от вече платената сума (") + TCashDesk::MoneyText(paid)
                                  + QStringLiteral(" лв.). Глобата не е променена."));
            // The receivables product goes first: if it declines, the document's fine is not
            // touched and the form is not reloaded.
            if (!fHQE->TKChngPrice(CurrDocId, double(fine) / 100.0))
                return false;
            fDBMan->ExecSql(FormatSql(QStringLiteral("Update documents set doc_price=%s where doc_id=%d"), {TCashDesk::MoneyText(fine), CurrDocId}));
            return true;
        });
        if (changed)
            ShowPD(CurrDocId);
    });
}

void TfrmPunDec::tbbChangeDateClick()
{
    guarded(kEditFailed, [&] {
        if (CurrDocId <= 0)
            return;
        QString text;
        if (!InputQuery(QStringLiteral("Въведете нова дата на влизане в сила на НП"), QStringLiteral("Дата(dd.mm.yyyy)"), text)
            || Trim(text).isEmpty())
            return;
        TDateTime date;
        // An unreadable date is shown back as typed, and nothing is sent on.
        if (!TryStrToDate(Trim(text), date)) {
            ShowMessage(QStringLiteral("Невалидна дата (") + text + QStringLiteral("). Датата трябва да е във формат dd.mm.yyyy"));
            return;
        }
        // what the receivables product answers is its own; the decree keeps nothing of it
        fHQE->TKChngDate(CurrDocId, date);
    });
}

// ------------------------------------------------------------------ payments

void TfrmPunDec::applyPayButton(bool closed)
{
    // A dynamic property of the field; while it is not set it reads as false, so the decree counts
    // as not fully paid.
    const bool paid = edPaySum->property("paidInFull").toBool();
    // Payments are entered by hand only for a stored, displayed, open decree whose type has no
    // receivable kind.
    tbbPayInfo->setVisible(fShowMode == smShow && CurrDocId > 0 && !closed && TypeSettings().TakeId <= 0 && !paid);
}

void TfrmPunDec::tbbPayInfoClick()
{
    guarded(QStringLiteral("Грешка при запис на плащане : "), [&] {
        // Repeats the button's conditions, except full payment, in case the form's state changed
        // since the button was last updated.
        if (CurrDocId <= 0 || fShowMode != smShow || fClosed || TypeSettings().TakeId > 0)
            return;
        // What is still owed, and the earliest date a payment can bear
        double sum = double(StotinkiOfText(edPrice->text()) - StotinkiOfText(edPaySum->text())) / 100.0;
        TDateTime date = StrToDateDef(Trim(edPDDate->text()), Date());
        QString payDoc;
        // The sum and the date go in as presets and come back as the clerk left them. If the
        // dialog is cancelled nothing is written, but the decree is still reloaded below.
        if (getpayinfo(QStringLiteral("Ръчно въвеждане на информация за плащания по НП № ") + edPDNum->text() + QStringLiteral(" към ")
                           + edDName->text(),
                       sum, payDoc, date)) {
            // The line is added to what is stored, so that nothing written
            // meanwhile is lost
            const long long st = TCashDesk::Stotinki(sum);
            // One payment per line: the amount is padded to seven places, so 69.90 gets two
            // leading spaces, and the newline lets the next payment start its own line.
            const QString line = Format(QStringLiteral("%s/%s %7.2f"), {payDoc, FormatDateTime(QStringLiteral("dd.mm.yy"), date), double(st) / 100.0})
                                 + QChar('\n');
            TParams p;
            const QString dt = TDBBaseMan::addprmvalPNM(p, QStringLiteral("pdec_paydate"), ftDateTime, date.Value);
            const QString info = TDBBaseMan::addprmvalPNM(p, QStringLiteral("pdec_payinfo"), ftString, line);
            try {
                // The database does the appending and adding in one statement, so text and total
                // change together. Without the coalesce a first payment would be lost, as joining
                // text to null gives null.
                fDBMan->ExecSql(FormatSql(QStringLiteral("Update punitivedecree set pdec_paydate=%s,pdec_payinfo=coalesce(pdec_payinfo,'')||%s,"
                                                         "pdec_paysum=pdec_paysum+(%s) where pdec_id=%d"),
                                          {dt, info, TCashDesk::MoneyText(st), CurrDocId}),
                                &p);
            } catch (const std::exception& e) {
                ShowMessage(QStringLiteral("Грешка при запис на плащане : ") + ExceptionText(e));
                // Leaves before the reload, so the form keeps showing what it showed before the
                // failed write.
                return;
            }
        }
        ShowPD(CurrDocId);
    });
}

void TfrmPunDec::edPaySumDblClick()
{
    guarded(QString(), [&] {
        // An empty edInv stands for no known payments; otherwise the details are taken from the
        // tooltip of the sum field.
        ShowMessage(edInv->text().isEmpty() ? QStringLiteral("Не са извършени плащания по наказателното постановление или липсва информация")
                                            : edPaySum->toolTip());
    });
}

void TfrmPunDec::tbbSynchTaxInfoClick()
{
    guarded(kEditFailed, [&] {
        if (CurrDocId <= 0)
            return;
        // Asked only when payment information is already shown, as there is otherwise nothing to
        // replace.
        if (!edInv->text().isEmpty()
            && MessageDlgBg(QStringLiteral("Информацията за извършени плащания ще бъде обновена, изтеглена от Калвера\rДа се продължи ли с операцията?"),
                            mtConfirmation, mbYesNo)
                   != mrYes)
            return;
        // Has to come before the query, which reads back what the refill stored.
        pdsynchtax(*fDBMan, *fHQE, CurrDocId, true);
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                       FormatSql(QStringLiteral("select Pdec_paysum,Pdec_payinfo,doc_price,pdec_paydate from punitivedecree left join "
                                                                "documents on doc_id=pdec_id where pdec_id=%d"),
                                                 {CurrDocId}));
        // Gives up the query's name only; the rows are still read through ds below.
        fDBMan->freeDS(QStringLiteral("pdwq"));
        if (ds->IsEmpty())
            return;
        // The query returns sum, text, fine, date, while the call takes sum, fine, text, hence the
        // order 0, 2, 1.
        fillPayInfo(ds->Fields(0).AsFloat(), ds->Fields(2).AsFloat(), ds->Fields(1).AsString());
        lbLastPay->setText(strdt(ds->Fields(3).AsDateTime()));
        // Comes last, since the refreshed payments can decide whether a payment by hand is still
        // offered.
        applyPayButton(fClosed);
    });
}

} // namespace zeda
