#include "zeda/pundec/uPunDec.h"

#include "host/context/HQExpBase.h"

#include <QGroupBox>
#include "platform/ui/PageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zeda {

TfrmPunDec::TfrmPunDec(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

TfrmPunDec::~TfrmPunDec() = default;

void TfrmPunDec::buildUi()
{
    setObjectName(QStringLiteral("frmPunDec"));
    setWindowTitle(QStringLiteral("Наказателни постановления - регистрация"));
    resize(825, 625);
    auto* lay = new QVBoxLayout(this);
    pcHolder = new tbx::TPageControl(this);
    pcHolder->setObjectName(QStringLiteral("pcHolder"));
    lay->addWidget(pcHolder);

    tsPunDecree = new QWidget;
    tsPunDecree->setObjectName(QStringLiteral("tsPunDecree"));
    new QVBoxLayout(tsPunDecree);
    pcHolder->AddSheet(tsPunDecree, QStringLiteral("Наказателни постановления"));

    tsPDSearch = new QWidget;
    tsPDSearch->setObjectName(QStringLiteral("tsPDSearch"));
    auto* searchLay = new QVBoxLayout(tsPDSearch);
    pcHolder->AddSheet(tsPDSearch, QStringLiteral("Наказателни постановления - търсене"));
    bgbSearchPunDec = new QGroupBox(QStringLiteral("Търсене върху данни свързани с наказателни постановления"), tsPDSearch);
    bgbSearchPunDec->setObjectName(QStringLiteral("bgbSearchPunDec"));
    bgbSearchPunDec->setToolTip(QStringLiteral("Име или егн на гражданина на който е съставен акта"));
    new QVBoxLayout(bgbSearchPunDec);
    searchLay->addWidget(bgbSearchPunDec);
    searchLay->addStretch();
}

void TfrmPunDec::init(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    fDBMan = HQE->GetDBManager();
}

void TfrmPunDec::setShowMode(tShowMode mode)
{
    fShowMode = mode;
    const int i = pcHolder->indexOf(tsPunDecree);
    if (i >= 0) {
        pcHolder->setCurrentIndex(i);
        pcHolder->setTabVisible(i, mode == smShow);
    }
    const int s = pcHolder->indexOf(tsPDSearch);
    if (s >= 0) pcHolder->setTabVisible(s, false);
    if (mode == smInput) { fPDId = 0; fParentId = 0; }
}

void TfrmPunDec::setparentId(int id)
{
    fParentId = id;
}

void TfrmPunDec::ShowPD(int id)
{
    fPDId = id;
}

void TfrmPunDec::prepareSearchpan() {}

bool TfrmPunDec::GetAddCond(QString&, QString&, QString&)
{
    return false;
}

void TfrmPunDec::clearconditions() {}

} // namespace zeda
