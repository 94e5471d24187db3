#include "zeda/pundec/uPunDec.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>

namespace zeda {

TfrmPunDec::TfrmPunDec(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    SetLentParts(tsPunDecree, bgbSearchPunDec);
}

TfrmPunDec::~TfrmPunDec() = default;

void TfrmPunDec::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmPunDec"));
    setWindowTitle(QStringLiteral("Наказателни постановления - регистрация"));
    resize(825, 625);
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsPunDecree), QStringLiteral("Наказателни постановления"), Column({})),
        Page(TBX_NEW(tsPDSearch), QStringLiteral("Наказателни постановления - търсене"), Column({
            Group(TBX_NEW(bgbSearchPunDec), QStringLiteral("Търсене върху данни свързани с наказателни постановления"), Column({})),
            Stretch(),
        })),
    }));
    bgbSearchPunDec->setToolTip(QStringLiteral("Име или егн на гражданина на който е съставен акта"));
}

void TfrmPunDec::init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
}

void TfrmPunDec::setShowMode(tShowMode mode)
{
    fShowMode = mode;
    KeepShowMode(mode);
    const int i = pcHolder->indexOf(tsPunDecree);
    if (i >= 0) {
        pcHolder->setCurrentIndex(i);
        pcHolder->setTabVisible(i, mode == smShow);
    }
    const int s = pcHolder->indexOf(tsPDSearch);
    if (s >= 0) pcHolder->setTabVisible(s, false);
    if (mode == smInput) { DocKey().Set(0); fParentId = 0; }
}

void TfrmPunDec::setparentId(int id)
{
    fParentId = id;
}

void TfrmPunDec::ShowPD(int id)
{
    DocKey().Set(id);
}

void TfrmPunDec::prepareSearchpan() {}

bool TfrmPunDec::GetAddCond(QString&, QString&, QString&)
{
    return false;
}

void TfrmPunDec::clearconditions() {}

} // namespace zeda
