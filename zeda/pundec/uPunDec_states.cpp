// The decree's states at run time: the algorithm of its type in the state
// component, the action of each state entered, the state log, the manual
// change, the history, the annulment and who may change states.
#include "zeda/pundec/uPunDec.h"

#include "host/comps/Dialogs.h"
#include "host/comps/StatMan.h"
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
    // A trace that cannot be read leaves the component without an algorithm.
    try {
        TTransactionGuard sp(*fHQE->GetHQDoc()->GetDbMan(), txSavepoint);
        fTrace = OpenPDStateTrace(*fHQE->GetHQDoc()->GetDbMan(), algId);
        fHQE->GetHQDoc()->GetDbMan()->freeDS(QStringLiteral("wq"));
        sp.Commit();
    } catch (const std::exception& e) {
        ODSSE(QStringLiteral("TfrmPunDec.getAlgTrace"), e);
        fTrace.reset();
    }
    PDState->SetStateDS(fTrace);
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

// The step of a state's action; allow false refuses the state.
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

int TfrmPunDec::actionOf(int state) const
{
    const int slot = PDState->Parser().FindState(state);
    return slot < 0 ? -1 : PDState->Parser().Slot(slot).Action;
}

void TfrmPunDec::PDStateStateChange(tstatman*, int, int newState, int actionId, int, bool& allow)
{
    allow = true;
    runStateAction(actionId, allow);
    // A state the log refuses is not entered
    if (allow && newState > 0) {
        try {
            insertStateRow(newState);
        } catch (const std::exception& e) {
            ShowMessage(QStringLiteral("Грешка при редактиране :") + ExceptionText(e));
            allow = false;
        }
    }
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
        // 3-5: the chosen state's action first; only when it allows are the
        // marker row and the state's row written, in that order and together.
        bool allow = true;
        runStateAction(actionOf(id), allow);
        if (!allow)
            return;
        {
            TTransactionGuard tr(*fDBMan, txJoin);
            insertStateRow(PDState->getManChngId());
            if (id > 0)
                insertStateRow(id);
            tr.Commit();
        }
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
        // Only who may change states, and only an open decree.
        if (PDState->ReadOnly() || fClosed || CurrDocId <= 0)
            return;
        QString reason;
        if (!InputQuery(QStringLiteral("Въведете причина за анулиране на НП"), QStringLiteral("Причина"), reason))
            reason.clear();
        if (reason.trimmed().size() < 5) {
            ShowMessage(QStringLiteral("НП не е анулирано - липсва причина!"));
            return;
        }
        // 3-6: the receivable, the two rows and the close stand together
        TTransactionGuard tr(*fDBMan, txJoin);
        if (!fHQE->TKAnul(CurrDocId, reason))
            return;
        // written twice: the annulment's own row, then the state's
        insertStateRow(PDState->getAnulId());
        bool allow = true;
        PDStateStateChange(PDState, PDState->statusId(), PDState->getAnulId(), actionOf(PDState->getAnulId()), 0, allow);
        fHQE->CloseDoc(CurrDocId);
        tr.Commit();
        ShowPD(CurrDocId);
    });
}

} // namespace zeda
