// The decree's states at run time: the algorithm of its type in the state
// component, the action of each state entered, the state log, the manual
// change, the history, the annulment and who may change states.
#include "zeda/pundec/uPunDec.h"

#include "host/comps/Dialogs.h"
#include "host/comps/StatMan.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/TbxCommon.h"
#include "zeda/states/PDStateTrace.h"

#include <QAction>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace tbx;

namespace zeda {

namespace {

TIdTextList idTexts(const TIdItemList& items)
{
    TIdTextList out;
    for (const TIdItem& i : items)
        out.push_back({i.Id, i.Text});
    return out;
}

} // namespace

// ------------------------------------------------------------------ algorithm and rights

void TfrmPunDec::getAlgTrace(int algId)
{
    // A trace that cannot be read leaves the component without an algorithm;
    // the registration says why before it stores anything.
    fTraceAlgId = algId;
    fTraceFailure.clear();
    fTrace.reset();
    if (algId != 0) {
        try {
            TTransactionGuard sp(*fHQE->GetHQDoc()->GetDbMan(), txSavepoint);
            fTrace = OpenPDStateTrace(*fHQE->GetHQDoc()->GetDbMan(), algId);
            fHQE->GetHQDoc()->GetDbMan()->freeDS(QStringLiteral("wq"));
            sp.Commit();
        } catch (const std::exception& e) {
            ODSSE(QStringLiteral("TfrmPunDec.getAlgTrace"), e);
            fTrace.reset();
            fTraceFailure = ExceptionText(e);
        }
    }
    PDState->SetStateDS(fTrace);
}

bool TfrmPunDec::checkAlgorithm()
{
    const QString type = cbnPDType->currentText().trimmed();
    if (fTraceAlgId == 0) {
        ShowMessage(QStringLiteral("Типът „") + type
                    + QStringLiteral("“ няма алгоритъм на състоянията. Изберете алгоритъм в настройките на НП. "
                                     "Наказателното постановление не е регистрирано."));
        return false;
    }
    if (!fTrace) {
        ShowError(QStringLiteral("Алгоритъмът на състоянията на типа „") + type
                  + QStringLiteral("“ не може да бъде прочетен. Наказателното постановление не е регистрирано.\r") + fTraceFailure);
        return false;
    }
    return true;
}

bool TfrmPunDec::CheckDefAlg()
{
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"), FormatSql(QStringLiteral("Select count(*) from FCLFVALUES where FCVAL_CID = %d"), {3000002}));
    fDBMan->freeDS(QStringLiteral("pdwq"));
    return ds->Fields(0).AsInteger() > 0;
}

bool TfrmPunDec::UserMayChangeStates(const QString& uallow, int userId)
{
    if (uallow.trimmed().isEmpty())
        return true;
    // whole ids only: "12" never lets user 1 in
    for (const QString& part : uallow.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        if (part.toInt(&ok) == userId && ok)
            return true;
    }
    return false;
}

void TfrmPunDec::applyStateRights(const QString& uallow)
{
    PDState->SetReadOnly(!UserMayChangeStates(uallow, fHQE->GetUserId()));
    miChangeState->setEnabled(!PDState->ReadOnly());
}

// ------------------------------------------------------------------ a state entered

void TfrmPunDec::insertStateRow(int state)
{
    fDBMan->ExecSql(FormatSql(QStringLiteral("Insert into StateLog (STL_Docid,STL_Type,STL_User,STL_State)Values(%d,%d,%d,%d)"),
                              {CurrDocId, 1003, fHQE->GetUserId(), state}));
}

// The step of a state's action; allow false refuses the state. What the step
// stores it queues (stateWrite) for the state's transaction.
void TfrmPunDec::runStateAction(int actionId, bool& allow)
{
    switch (actionId) {
    case 1:
        _StActInAction(allow);
        break;
    case 2:
        _StActSetCase(allow);
        break;
    case 3:
        sbADVLetter->show();
        break;
    case 7:
        _SetReceiveDate(allow);
        break;
    case 8:
        _GenerateTaking(allow);
        break;
    default:
        // 0 none, 4-6 the service's own, any other id nothing
        break;
    }
}

void TfrmPunDec::stateWrite(std::function<void()> write)
{
    if (fStateWrites) {
        fStateWrites->push_back(std::move(write));
        return;
    }
    SaveInOneTransaction(*fDBMan, QStringLiteral("грешка при редакция на НП\r"), [&] {
        write();
        return true;
    });
}

// Inside the caller's transaction: the action's writes, then the state's row.
void TfrmPunDec::writeState(int newState, const std::vector<std::function<void()>>& writes)
{
    for (const auto& w : writes)
        w();
    if (newState > 0)
        WordFailure(QStringLiteral("Грешка при редактиране :"), [&] { insertStateRow(newState); });
}

int TfrmPunDec::actionOf(int state) const
{
    const int slot = PDState->Parser().FindState(state);
    return slot < 0 ? -1 : PDState->Parser().Slot(slot).Action;
}

void TfrmPunDec::PDStateStateChange(tstatman*, int, int newState, int actionId, int, bool& allow)
{
    allow = true;
    std::vector<std::function<void()>> writes;
    {
        struct TCollect {
            std::vector<std::function<void()>>*& slot;
            std::vector<std::function<void()>>* keep;
            ~TCollect() { slot = keep; }
        } collect{fStateWrites, fStateWrites};
        fStateWrites = &writes;
        runStateAction(actionId, allow);
    }
    if (!allow)
        return;
    // The action's writes and the state's row stand together: a state the
    // log refuses is not entered and keeps none of its action's writes.
    allow = SaveInOneTransaction(*fDBMan, QStringLiteral("Грешка при редактиране :"), [&] {
        writeState(newState, writes);
        return true;
    });
}

void TfrmPunDec::PDStateAfterSetState(tstatman*, int actionId)
{
    sbADVLetter->setVisible(actionId == 3);
}

// ------------------------------------------------------------------ manual change, history, annulment

void TfrmPunDec::ppmStatesPopup()
{
    miChangeState->setEnabled(lbCloseDate->isHidden() && !PDState->ReadOnly());
}

void TfrmPunDec::miChangeStateClick()
{
    guarded(QStringLiteral("грешка при редакция на НП\r"), [&] {
        if (PDState->ReadOnly() || !lbCloseDate->isHidden() || CurrDocId <= 0)
            return;
        const int previous = PDState->statusId();
        int id = previous;
        QString text;
        if (!fHQE->getSLIdval(idTexts(PDState->getItemsList()), QStringLiteral("Състояние"), QStringLiteral("Изберете ново състояние"), id, text))
            return;
        // The chosen state's action asks first; only when it allows are the
        // marker row, its writes and the state's row written, together.
        std::vector<std::function<void()>> writes;
        bool allow = true;
        {
            struct TCollect {
                std::vector<std::function<void()>>*& slot;
                ~TCollect() { slot = nullptr; }
            } collect{fStateWrites};
            fStateWrites = &writes;
            runStateAction(actionOf(id), allow);
        }
        if (!allow)
            return;
        const bool stored = SaveInOneTransaction(*fDBMan, QStringLiteral("грешка при редакция на НП\r"), [&] {
            insertStateRow(PDState->getManChngId());
            writeState(id, writes);
            return true;
        });
        if (!stored)
            return;
        PDState->SetstatusId(id);
        PDStateAfterSetState(PDState, PDState->StateAction());
    });
}

void TfrmPunDec::N1Click()
{
    guarded(QString(), [&] { fHQE->ShowStateLog(CurrDocId, 0, 1003, idTexts(PDState->getItemsList())); });
}

void TfrmPunDec::tbbAnulClick()
{
    guarded(QStringLiteral("грешка при редакция на НП\r"), [&] {
        // Open to whoever sees the receivables panel, whether or not he may
        // move the decree's states by hand; only an open decree.
        if (fClosed || CurrDocId <= 0)
            return;
        QString reason;
        if (!InputQuery(QStringLiteral("Въведете причина за анулиране на НП"), QStringLiteral("Причина"), reason))
            reason.clear();
        if (reason.trimmed().size() < 5) {
            ShowMessage(QStringLiteral("НП не е анулирано - липсва причина!"));
            return;
        }
        // The annulled state's action asks before anything is written.
        const int anulId = PDState->getAnulId();
        std::vector<std::function<void()>> writes;
        bool allow = true;
        {
            struct TCollect {
                std::vector<std::function<void()>>*& slot;
                ~TCollect() { slot = nullptr; }
            } collect{fStateWrites};
            fStateWrites = &writes;
            runStateAction(actionOf(anulId), allow);
        }
        // The receivable, the two rows and the close stand together: a
        // failure leaves all of them as they were, with one message.
        const bool annulled = SaveInOneTransaction(*fDBMan, QStringLiteral("грешка при редакция на НП\r"), [&] {
            if (!fHQE->TKAnul(CurrDocId, reason))
                return false;
            // written twice: the annulment's own row, then the state's
            insertStateRow(anulId);
            if (allow)
                writeState(anulId, writes);
            fHQE->CloseDoc(CurrDocId);
            return true;
        });
        if (annulled)
            ShowPD(CurrDocId);
    });
}

} // namespace zeda
