/*
 * Builds a form of two pages, receipts and reports, both still empty. The constructor calls
 * buildUi before SetLentParts because the page pointer it passes is null until the pages exist.
 */
#include "zeda/registers/frmZEDAVoucher.h"

#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"

namespace zeda {

TVoucherForm::TVoucherForm(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    SetLentParts(cxVoucherPage, nullptr);
}

TVoucherForm::~TVoucherForm() = default;

void TVoucherForm::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("VoucherForm"));
    setWindowTitle(QStringLiteral("Разписки"));
    resize(900, 650);
    Apply(this, Pages(TBX_NEW(cxPageControl), {
        Page(TBX_NEW(cxVoucherPage), QStringLiteral("Квитанции"), Column({})),
        Page(TBX_NEW(cxReportPage), QStringLiteral("Справки"), Column({})),
    }));
}

void TVoucherForm::Init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
}

} // namespace zeda
