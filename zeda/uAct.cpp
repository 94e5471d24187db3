/*
 * Builds the act form with its entry and search tabs and switches it between entering a new act
 * and displaying an existing one. The constructor makes the widgets; Init then stores the host and
 * its database manager and zeroes the act id. SetShowMode sets captions and tab visibility, and
 * showplug records the id. Mode 2 zeroes that id, so showplug must follow the switch, not precede
 * it.
 */
#include "zeda/uAct.h"

#include "host/hqbase/HQExpBase.h"

#include <QGroupBox>
#include "platform/ui/PageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zeda {

TfrmAct::TfrmAct(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

TfrmAct::~TfrmAct() = default;

void TfrmAct::buildUi()
{
    setObjectName(QStringLiteral("frmAct"));
    setWindowTitle(QStringLiteral("Въвеждане на АУАН"));
    resize(900, 650);
    auto* lay = new QVBoxLayout(this);
    pgc = new tbx::TPageControl(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    lay->addWidget(pgc);

    tsNewAct = new QWidget;
    tsNewAct->setObjectName(QStringLiteral("tsNewAct"));
    new QVBoxLayout(tsNewAct);
    pgc->AddSheet(tsNewAct, QStringLiteral("Въвеждане на нов АУАН"));

    tsSearchAct = new QWidget;
    tsSearchAct->setObjectName(QStringLiteral("tsSearchAct"));
    auto* searchLay = new QVBoxLayout(tsSearchAct);
    pgc->AddSheet(tsSearchAct, QStringLiteral("Търсене на Акт"));
    bgbActSearch = new QGroupBox(QStringLiteral("Търсене на АУАН"), tsSearchAct);
    bgbActSearch->setObjectName(QStringLiteral("bgbActSearch"));
    new QVBoxLayout(bgbActSearch);
    searchLay->addWidget(bgbActSearch);
    // The stretch takes the spare height, so the search box stays at the top.
    searchLay->addStretch();
}

void TfrmAct::Init(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
    fActId = 0;
}

void TfrmAct::SetShowMode(int mode)
{
    fShowMode = mode;
    // The index is -1 while the sheet is docked elsewhere; the tab calls are then skipped, but
    // mode and id still change.
    const int i = pgc->indexOf(tsNewAct);
    if (mode == 2) {
        if (i >= 0) pgc->setTabText(i, QStringLiteral("Въвеждане на нов АУАН"));
        fActId = 0;
    } else if (i >= 0) {
        pgc->setTabText(i, QStringLiteral("Данни за АУАН"));
    }
    if (i >= 0) pgc->setTabVisible(i, true);
    // Only a new document hides the search sheet; the display leaves the tabs as they are.
    const int s = pgc->indexOf(tsSearchAct);
    if (mode == 2 && s >= 0) pgc->setTabVisible(s, false);
}

void TfrmAct::showplug(int id)
{
    fActId = id;
}

void TfrmAct::preparesearchpan() {}

bool TfrmAct::getAddCond(QString&, QString&, QString&)
{
    return false;
}

void TfrmAct::ClearConditions() {}

} // namespace zeda
