// The per-type settings dialog opened from the decree form: the button for
// user class 1, and what the form takes up again once the dialog closed.
#include "zeda/pundec/uPunDec.h"

#include "host/comps/StatMan.h"
#include "host/context/HQExpBase.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/pundec/uPDTune.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>

using namespace tbx;

namespace zeda {

void TfrmPunDec::sbTuneClick()
{
    guarded(QString(), [&] {
        // The per-type settings reach every workstation: user class 1 only,
        // whoever reaches the handler.
        if (fHQE->GetUserClass() != 1)
            return;
        sbTune->setEnabled(false);
        // Also when the dialog failed.
        const auto enableAgain = qScopeGuard([this] { sbTune->setEnabled(true); });
        const TfrmPDTune::TResult r = TfrmPDTune::Execute(
            fPDAIMan.get(), fHQE, &diilist, [this](TIdTextList& list) { savedii(list, 0); },
            [this](int id) {
                QString text;
                getdiibyid(id, text);
                return text;
            });
        // The rights as the dialog read them from the database.
        fUAllow = r.UAllow;
        applyStateRights(fUAllow);
        // Without any algorithm there is nothing the states could follow.
        if (!CheckDefAlg()) {
            PDState->SetReadOnly(true);
            miChangeState->setEnabled(false);
        }
        // The type's registration parameters, receivable and algorithm as they
        // stand now.
        cbnPDTypeChange();
    });
}

} // namespace zeda
