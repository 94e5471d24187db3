#include "zeda/registers/uZEDABlanks.h"

#include "host/context/HQExpBase.h"

#include "platform/ui/PageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zeda {

TfrmZEDABlanks* frmZEDABlanks = nullptr;

TfrmZEDABlanks::TfrmZEDABlanks(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

TfrmZEDABlanks::~TfrmZEDABlanks()
{
    if (frmZEDABlanks == this) frmZEDABlanks = nullptr;
}

void TfrmZEDABlanks::buildUi()
{
    setObjectName(QStringLiteral("frmZEDABlanks"));
    setWindowTitle(QStringLiteral("Бланки"));
    resize(900, 650);
    auto* lay = new QVBoxLayout(this);
    pc = new tbx::TPageControl(this);
    pc->setObjectName(QStringLiteral("pc"));
    lay->addWidget(pc);

    tsGiven = new QWidget;
    tsGiven->setObjectName(QStringLiteral("tsGiven"));
    new QVBoxLayout(tsGiven);
    pc->AddSheet(tsGiven, QStringLiteral("Предадени бланки"));

    tsReport = new QWidget;
    tsReport->setObjectName(QStringLiteral("tsReport"));
    new QVBoxLayout(tsReport);
    pc->AddSheet(tsReport, QStringLiteral("Справки"));
}

void TfrmZEDABlanks::Init(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
    pc->setCurrentWidget(tsGiven);
}

} // namespace zeda
