#include "zeda/registers/uZEDAControl.h"

#include "host/context/HQExpBase.h"

#include "platform/ui/PageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zeda {

TfrmZEDAControl::TfrmZEDAControl(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

TfrmZEDAControl::~TfrmZEDAControl() = default;

void TfrmZEDAControl::buildUi()
{
    setObjectName(QStringLiteral("frmZEDAControl"));
    setWindowTitle(QStringLiteral("Контролно-санкционна дейност"));
    resize(900, 650);
    auto* lay = new QVBoxLayout(this);
    pgc = new tbx::TPageControl(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    lay->addWidget(pgc);

    tsInputInfo = new QWidget;
    tsInputInfo->setObjectName(QStringLiteral("tsInputInfo"));
    new QVBoxLayout(tsInputInfo);
    pgc->AddSheet(tsInputInfo, QStringLiteral("Въвеждане на данни"));

    tsReport = new QWidget;
    tsReport->setObjectName(QStringLiteral("tsReport"));
    new QVBoxLayout(tsReport);
    pgc->AddSheet(tsReport, QStringLiteral("Справки за контролно санкционната дейност"));
}

void TfrmZEDAControl::Init(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
}

void TfrmZEDAControl::SetShowMode(int mode)
{
    fShowMode = mode;
    if (mode != 1) return;
    const int i = pgc->indexOf(tsInputInfo);
    if (i >= 0) pgc->setCurrentIndex(i);
}

} // namespace zeda
