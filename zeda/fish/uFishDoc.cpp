#include "zeda/fish/uFishDoc.h"

#include "host/context/HQExpBase.h"

#include <QGroupBox>
#include "platform/ui/PageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zeda {

TfrmFishDoc::TfrmFishDoc(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

TfrmFishDoc::~TfrmFishDoc() = default;

void TfrmFishDoc::buildUi()
{
    setObjectName(QStringLiteral("frmFishDoc"));
    setWindowTitle(QStringLiteral("Глоби с фиш"));
    resize(900, 650);
    auto* lay = new QVBoxLayout(this);
    pc = new tbx::TPageControl(this);
    pc->setObjectName(QStringLiteral("pc"));
    lay->addWidget(pc);

    tsNewFDoc = new QWidget;
    tsNewFDoc->setObjectName(QStringLiteral("tsNewFDoc"));
    new QVBoxLayout(tsNewFDoc);
    pc->AddSheet(tsNewFDoc, QStringLiteral("Въвеждане на глоба с фиш"));

    tsSrcFDoc = new QWidget;
    tsSrcFDoc->setObjectName(QStringLiteral("tsSrcFDoc"));
    auto* searchLay = new QVBoxLayout(tsSrcFDoc);
    pc->AddSheet(tsSrcFDoc, QStringLiteral("Търсене на глоба с фиш"));
    gbSearch = new QGroupBox(QStringLiteral("Търсене - Глоби с фиш"), tsSrcFDoc);
    gbSearch->setObjectName(QStringLiteral("gbSearch"));
    new QVBoxLayout(gbSearch);
    searchLay->addWidget(gbSearch);
    searchLay->addStretch();
}

void TfrmFishDoc::Init(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
}

void TfrmFishDoc::SetShowMode(int mode)
{
    fShowMode = mode;
    const int i = pc->indexOf(tsNewFDoc);
    if (i >= 0) {
        pc->setTabText(i, mode == 2 ? QStringLiteral("Въвеждане на нова глоба с фиш")
                                    : QStringLiteral("Данни глоба с фиш"));
        pc->setTabVisible(i, true);
    }
    if (mode == 2) fDocId = 0;
    // Only a new document hides the search sheet; the display leaves the tabs as they are.
    const int s = pc->indexOf(tsSrcFDoc);
    if (mode == 2 && s >= 0) pc->setTabVisible(s, false);
}

void TfrmFishDoc::ShowPlug(int docId)
{
    fDocId = docId;
}

void TfrmFishDoc::PrepareSearchPan() {}

bool TfrmFishDoc::GetAddCond(QString&, QString&, QString&)
{
    return false;
}

} // namespace zeda
