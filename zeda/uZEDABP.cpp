#include "zeda/uZEDABP.h"

#include "zeda/registers/frmZEDAVoucher.h"
#include "zeda/act/uAct.h"
#include "zeda/constation/uConstationDoc.h"
#include "zeda/fish/uFishDoc.h"
#include "zeda/pundec/uPunDec.h"
#include "zeda/registers/uZEDABlanks.h"
#include "zeda/registers/uZEDAControl.h"

#include "host/comps/Dialogs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/PageControl.h"

namespace zeda {

const QString FindProtPlugVersion = QStringLiteral("Ver_1.1");
const QString ActPlugVersion = QStringLiteral("Ver_1.1");
const QString BlanksPlugVersion = QStringLiteral("Ver_1.1");
const QString ControlPlugVersion = QStringLiteral("Ver_1.1");
const QString VoucherPlugVersion = QStringLiteral("Ver_1.1");
const QString PunDecPlugVersion = QStringLiteral("Ver_1.5");
const QString FishDocPlugVersion = QStringLiteral("Ver_1.1");
const QString FishMoveDocPlugVersion = QStringLiteral("Ver_1.1");

bool CheckPlugVersion(const QString& classVersion, const QString& title, const QString& version)
{
    if (tbx::SameText(classVersion, version)) return true;
    tbx::MessageDlg(QStringLiteral("Вероятно работите с по-стара версия на плугина \"") + title
                        + QStringLiteral("\".\r\nВерсия изисквана от програмата : ") + classVersion
                        + QStringLiteral(" Версия на базата данни : ") + version,
                    tbx::mtError, tbx::mbOK, 0);
    return false;
}

namespace {

// The forms write decimal numbers and dates into their texts with these.
void SetProcessFormats()
{
    tbx::SetDecimalSeparator(QChar('.'));
    tbx::SetShortDateFormat(QStringLiteral("dd.mm.yyyy"));
}

} // namespace

// ---------------------------------------------------------- docked sheets

void tZEDADockedPlug::rememberSheetHome()
{
    if (!tbx::IsLent(DisplayTS)) fSheetHome = tbx::PlaceOf(DisplayTS);
}

void tZEDADockedPlug::rememberSearchHome()
{
    if (!tbx::IsLent(SearchPan)) fSearchHome = tbx::PlaceOf(SearchPan);
}

void tZEDADockedPlug::BackDTS() { tbx::GiveBackHome(DisplayTS, fSheetHome); }
void tZEDADockedPlug::BackSPan() { tbx::GiveBackHome(SearchPan, fSearchHome); }

// ---------------------------------------------------------- constatation document

tZEDAFindProtPlug::tZEDAFindProtPlug() = default;
tZEDAFindProtPlug::~tZEDAFindProtPlug() = default;

bool tZEDAFindProtPlug::CheckVersion(const QString& version)
{
    return CheckPlugVersion(FindProtPlugVersion, QStringLiteral("Констативни протоколи"), version);
}

void tZEDAFindProtPlug::create(tbx::tHQExpBase* HQE)
{
    SetProcessFormats();
    auto form = std::make_unique<TfrmConstationDoc>();
    form->Init(HQE);
    fForm = std::move(form);
    Descr = QStringLiteral("Въвеждане на Констативни протоколи");
    InputForm = fForm.get();
    DisplayTS = fForm->tsNewProt;
    SearchPan = fForm->grpSearch;
}

void tZEDAFindProtPlug::SetFormBeforeShow(int, int) { fForm->SetShowMode(2); }

void tZEDAFindProtPlug::SetDTSBeforeShow(int docId, int)
{
    fForm->SetShowMode(1);
    fForm->ShowPlug(docId);
    rememberSheetHome();
}

void tZEDAFindProtPlug::SetSPanBeforeShow()
{
    fForm->PrepareSearchPan();
    rememberSearchHome();
}

bool tZEDAFindProtPlug::GetAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    addfields.clear();
    addfrom.clear();
    ttl.clear();
    return fForm->GetAddCond(addfields, addfrom, ttl);
}

QString tZEDAFindProtPlug::GetVer() { return FindProtPlugVersion; }
void tZEDAFindProtPlug::clearcond() { fForm->ClearConditions(); }

// ---------------------------------------------------------- control records

tZEDAControlPlug::tZEDAControlPlug() = default;
tZEDAControlPlug::~tZEDAControlPlug() = default;

bool tZEDAControlPlug::CheckVersion(const QString& version)
{
    return CheckPlugVersion(ControlPlugVersion, QStringLiteral("Контролно санкционна дейност"), version);
}

void tZEDAControlPlug::create(tbx::tHQExpBase* HQE)
{
    auto form = std::make_unique<TfrmZEDAControl>();
    form->Init(HQE);
    fForm = std::move(form);
    Descr = QStringLiteral("Контролно санкционна дейност");
    InputForm = fForm.get();
    DisplayTS = fForm->tsInputInfo;
}

void tZEDAControlPlug::SetFormBeforeShow(int, int) { fForm->SetShowMode(1); }
void tZEDAControlPlug::SetDTSBeforeShow(int, int) { fForm->SetShowMode(1); }
bool tZEDAControlPlug::GetAddCond(QString&, QString&, QString&) { return false; }
QString tZEDAControlPlug::GetVer() { return QString(); }

// ---------------------------------------------------------- act of violation

tZEDAActPlug::tZEDAActPlug() = default;
tZEDAActPlug::~tZEDAActPlug() = default;

bool tZEDAActPlug::CheckVersion(const QString& version)
{
    return CheckPlugVersion(ActPlugVersion, QStringLiteral("АУАН"), version);
}

void tZEDAActPlug::create(tbx::tHQExpBase* HQE)
{
    auto form = std::make_unique<TfrmAct>();
    form->Init(HQE);
    fForm = std::move(form);
    Descr = QStringLiteral("Въвеждане на АУАН");
    InputForm = fForm.get();
    DisplayTS = fForm->tsNewAct;
    SearchPan = fForm->bgbActSearch;
}

void tZEDAActPlug::SetFormBeforeShow(int, int) { fForm->SetShowMode(2); }

void tZEDAActPlug::SetDTSBeforeShow(int docId, int)
{
    fForm->SetShowMode(1);
    fForm->showplug(docId);
    rememberSheetHome();
}

void tZEDAActPlug::SetSPanBeforeShow()
{
    fForm->preparesearchpan();
    rememberSearchHome();
}

bool tZEDAActPlug::GetAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    return fForm->getAddCond(addfields, addfrom, ttl);
}

QString tZEDAActPlug::GetVer() { return QString(); }
void tZEDAActPlug::clearcond() { fForm->ClearConditions(); }

// ---------------------------------------------------------- penal decree

tHQPunDec::tHQPunDec() = default;
tHQPunDec::~tHQPunDec() = default;

bool tHQPunDec::CheckVersion(const QString& version)
{
    return CheckPlugVersion(PunDecPlugVersion, QStringLiteral("Наказателни постановления"), version);
}

void tHQPunDec::create(tbx::tHQExpBase* HQE)
{
    SetProcessFormats();
    auto form = std::make_unique<TfrmPunDec>();
    form->init(HQE);
    fForm = std::move(form);
    InputForm = fForm.get();
    DisplayTS = fForm->tsPunDecree;
    SearchPan = fForm->bgbSearchPunDec;
}

void tHQPunDec::SetFormBeforeShow(int parent, int)
{
    fForm->setShowMode(smInput);
    fForm->setparentId(parent);
}

void tHQPunDec::SetDTSBeforeShow(int docId, int)
{
    fForm->setShowMode(smShow);
    fForm->ShowPD(docId);
    rememberSheetHome();
}

void tHQPunDec::SetSPanBeforeShow()
{
    fForm->prepareSearchpan();
    rememberSearchHome();
}

bool tHQPunDec::GetAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    return fForm->GetAddCond(addfields, addfrom, ttl);
}

QString tHQPunDec::GetVer() { return PunDecPlugVersion; }
void tHQPunDec::clearcond() { fForm->clearconditions(); }

// ---------------------------------------------------------- blank forms

tZEDABlanksPlug::tZEDABlanksPlug() = default;
tZEDABlanksPlug::~tZEDABlanksPlug() = default;   // the form clears frmZEDABlanks when it is the last one

bool tZEDABlanksPlug::CheckVersion(const QString& version)
{
    return CheckPlugVersion(BlanksPlugVersion, QStringLiteral("Бланки"), version);
}

void tZEDABlanksPlug::create(tbx::tHQExpBase* HQE)
{
    auto form = std::make_unique<TfrmZEDABlanks>();
    form->Init(HQE);
    fForm = std::move(form);
    frmZEDABlanks = fForm.get();
    Descr = QStringLiteral("Регистър Бланки");
    InputForm = fForm.get();
    DisplayTS = fForm->tsGiven;
}

bool tZEDABlanksPlug::GetAddCond(QString&, QString&, QString&) { return false; }
QString tZEDABlanksPlug::GetVer() { return QString(); }

// ---------------------------------------------------------- receipt books

TZEDAVoucherPlug::TZEDAVoucherPlug() = default;
TZEDAVoucherPlug::~TZEDAVoucherPlug() = default;

bool TZEDAVoucherPlug::CheckVersion(const QString& version)
{
    return CheckPlugVersion(VoucherPlugVersion, QStringLiteral("Квитанции"), version);
}

void TZEDAVoucherPlug::create(tbx::tHQExpBase* HQE)
{
    auto form = std::make_unique<TVoucherForm>();
    form->Init(HQE);
    fForm = std::move(form);
    Descr = QStringLiteral("Регистър квитанции");
    InputForm = fForm.get();
    DisplayTS = fForm->cxVoucherPage;
}

bool TZEDAVoucherPlug::GetAddCond(QString&, QString&, QString&) { return true; }
QString TZEDAVoucherPlug::GetVer() { return QString(); }

// ---------------------------------------------------------- fine tickets

tZEDAFishDocPlug::tZEDAFishDocPlug() = default;
tZEDAFishDocPlug::~tZEDAFishDocPlug() = default;

bool tZEDAFishDocPlug::CheckVersion(const QString& version)
{
    return CheckPlugVersion(FishDocPlugVersion, QStringLiteral("Глоби с фиш"), version);
}

void tZEDAFishDocPlug::createForm(tbx::tHQExpBase* HQE, bool withMPS, int plugId, const QString& descr)
{
    auto form = std::make_unique<TfrmFishDoc>();
    form->SetMPSData(withMPS);
    form->SetPlugID(plugId);
    form->Init(HQE);
    fForm = std::move(form);
    Descr = descr;
    InputForm = fForm.get();
    DisplayTS = fForm->tsNewFDoc;
    SearchPan = fForm->gbSearch;
}

void tZEDAFishDocPlug::create(tbx::tHQExpBase* HQE)
{
    createForm(HQE, false, 25, QStringLiteral("Въвеждане на Глоби с фиш"));
}

void tZEDAFishDocPlug::SetFormBeforeShow(int, int) { fForm->SetShowMode(2); }

void tZEDAFishDocPlug::SetDTSBeforeShow(int docId, int)
{
    fForm->SetShowMode(1);
    fForm->ShowPlug(docId);
    rememberSheetHome();
}

void tZEDAFishDocPlug::SetSPanBeforeShow()
{
    fForm->PrepareSearchPan();
    rememberSearchHome();
}

bool tZEDAFishDocPlug::GetAddCond(QString& addfields, QString& addfrom, QString& ttl)
{
    addfields.clear();
    addfrom.clear();
    ttl.clear();
    return fForm->GetAddCond(addfields, addfrom, ttl);
}

QString tZEDAFishDocPlug::GetVer() { return FishDocPlugVersion; }

tZEDAFishMoveDocPlug::tZEDAFishMoveDocPlug() = default;
tZEDAFishMoveDocPlug::~tZEDAFishMoveDocPlug() = default;

bool tZEDAFishMoveDocPlug::CheckVersion(const QString& version)
{
    return CheckPlugVersion(FishMoveDocPlugVersion, QStringLiteral("Глоба с фиш (ОД)"), version);
}

void tZEDAFishMoveDocPlug::create(tbx::tHQExpBase* HQE)
{
    createForm(HQE, true, 26, QStringLiteral("Въвеждане на Глоби с фиш (ОД)"));
}

QString tZEDAFishMoveDocPlug::GetVer() { return FishMoveDocPlugVersion; }

} // namespace zeda
