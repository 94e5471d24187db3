/*
 * Builds a two-page form, data entry and reports, and lets the host choose a show mode.
 * SetShowMode hands every mode to KeepShowMode, but only mode 1 moves the user to the entry page;
 * other modes leave the current page alone. Pages are built before SetLentParts needs one.
 */
#include "zeda/registers/uZEDAControl.h"

#include "platform/ui/Layout.h"

namespace zeda {

TfrmZEDAControl::TfrmZEDAControl(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    SetLentParts(tsInputInfo, nullptr);
}

TfrmZEDAControl::~TfrmZEDAControl() = default;

void TfrmZEDAControl::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmZEDAControl"));
    setWindowTitle(QStringLiteral("Контролно-санкционна дейност"));
    resize(900, 650);
    Apply(this, Pages(TBX_NEW(pgc), {
        Page(TBX_NEW(tsInputInfo), QStringLiteral("Въвеждане на данни"), Column({})),
        Page(TBX_NEW(tsReport), QStringLiteral("Справки за контролно санкционната дейност"), Column({})),
    }));
}

void TfrmZEDAControl::Init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
}

void TfrmZEDAControl::SetShowMode(int mode)
{
    KeepShowMode(mode);
    if (mode != 1) return;
    const int i = pgc->indexOf(tsInputInfo);
    if (i >= 0) pgc->setCurrentIndex(i);
}

} // namespace zeda
