#include "zeda/constation/uConstationDoc.h"

#include "host/context/HQExpBase.h"

#include <QGroupBox>
#include "platform/ui/PageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zeda {

TfrmConstationDoc::TfrmConstationDoc(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

TfrmConstationDoc::~TfrmConstationDoc() = default;

void TfrmConstationDoc::buildUi()
{
    setObjectName(QStringLiteral("frmConstationDoc"));
    setWindowTitle(QStringLiteral("Констативни протоколи"));
    resize(900, 650);
    auto* lay = new QVBoxLayout(this);
    pgc = new tbx::TPageControl(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    lay->addWidget(pgc);

    tsNewProt = new QWidget;
    tsNewProt->setObjectName(QStringLiteral("tsNewProt"));
    new QVBoxLayout(tsNewProt);
    pgc->AddSheet(tsNewProt, QStringLiteral("Въвеждане на нов констативен протокол"));

    tsSearchProt = new QWidget;
    tsSearchProt->setObjectName(QStringLiteral("tsSearchProt"));
    auto* searchLay = new QVBoxLayout(tsSearchProt);
    pgc->AddSheet(tsSearchProt, QStringLiteral("Търсене на протокол"));
    grpSearch = new QGroupBox(QStringLiteral("Търсене на констативни протоколи"), tsSearchProt);
    grpSearch->setObjectName(QStringLiteral("grpSearch"));
    new QVBoxLayout(grpSearch);
    searchLay->addWidget(grpSearch);
    searchLay->addStretch();
}

void TfrmConstationDoc::Init(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
}

void TfrmConstationDoc::SetShowMode(int mode)
{
    fShowMode = mode;
    const int i = pgc->indexOf(tsNewProt);
    if (i >= 0) {
        pgc->setTabText(i, mode == 2 ? QStringLiteral("Въвеждане на нов констативен протокол")
                                     : QStringLiteral("Данни Констативен протокол"));
        pgc->setTabVisible(i, true);
    }
    if (mode == 2) fDocId = 0;
    // Only a new document hides the search sheet; the display leaves the tabs as they are.
    const int s = pgc->indexOf(tsSearchProt);
    if (mode == 2 && s >= 0) pgc->setTabVisible(s, false);
}

void TfrmConstationDoc::ShowPlug(int docId)
{
    fDocId = docId;
}

void TfrmConstationDoc::PrepareSearchPan() {}

bool TfrmConstationDoc::GetAddCond(QString&, QString&, QString&)
{
    return false;
}

void TfrmConstationDoc::ClearConditions() {}

} // namespace zeda
