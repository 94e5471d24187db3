/*
 * Builds a two-page form for blanks, with a hand-over page and a report page, and Init brings the
 * first to the front. The destructor clears the global pointer only when it still names this form,
 * so an older form's end leaves a newer one reachable.
 */
#include "zeda/registers/uZEDABlanks.h"

#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"

namespace zeda {

TfrmZEDABlanks* frmZEDABlanks = nullptr;

TfrmZEDABlanks::TfrmZEDABlanks(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    SetLentParts(tsGiven, nullptr);
}

TfrmZEDABlanks::~TfrmZEDABlanks()
{
    if (frmZEDABlanks == this) frmZEDABlanks = nullptr;
}

void TfrmZEDABlanks::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmZEDABlanks"));
    setWindowTitle(QStringLiteral("Бланки"));
    resize(900, 650);
    Apply(this, Pages(TBX_NEW(pc), {
        Page(TBX_NEW(tsGiven), QStringLiteral("Предадени бланки"), Column({})),
        Page(TBX_NEW(tsReport), QStringLiteral("Справки"), Column({})),
    }));
}

void TfrmZEDABlanks::Init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
    pc->setCurrentWidget(tsGiven);
}

} // namespace zeda
