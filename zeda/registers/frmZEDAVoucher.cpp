#include "zeda/registers/frmZEDAVoucher.h"

#include "host/context/HQExpBase.h"

#include "platform/ui/PageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zeda {

TVoucherForm::TVoucherForm(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

TVoucherForm::~TVoucherForm() = default;

void TVoucherForm::buildUi()
{
    setObjectName(QStringLiteral("VoucherForm"));
    setWindowTitle(QStringLiteral("Разписки"));
    resize(900, 650);
    auto* lay = new QVBoxLayout(this);
    cxPageControl = new tbx::TPageControl(this);
    cxPageControl->setObjectName(QStringLiteral("cxPageControl"));
    lay->addWidget(cxPageControl);

    cxVoucherPage = new QWidget;
    cxVoucherPage->setObjectName(QStringLiteral("cxVoucherPage"));
    new QVBoxLayout(cxVoucherPage);
    cxPageControl->AddSheet(cxVoucherPage, QStringLiteral("Квитанции"));

    cxReportPage = new QWidget;
    cxReportPage->setObjectName(QStringLiteral("cxReportPage"));
    new QVBoxLayout(cxReportPage);
    cxPageControl->AddSheet(cxReportPage, QStringLiteral("Справки"));
}

void TVoucherForm::Init(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
}

} // namespace zeda
