#include "zeda/registers/uZEDABlanks.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/kit/TIntEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "zeda/common/UserInfo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <climits>

namespace zeda {

using namespace tbx;

TfrmZEDABlanks* frmZEDABlanks = nullptr;

namespace {
const QString SaveFailure = QStringLiteral("Грешка при запис на данни. Данните не са записани \r\n");
const QString ReportFailure = QStringLiteral("Грешка при изготвяне на справка \r\n");
constexpr int MaxAgeDays = 1825;

// A copy of a query's rows that outlives the query name, with its captions.
std::shared_ptr<TMemTable> copyRows(TDataSet& ds, const QStringList& captions)
{
    auto t = std::make_shared<TMemTable>();
    t->LoadFromDataSet(ds);
    for (int i = 0; i < t->FieldCount() && i < captions.size(); ++i)
        t->Fields(i).SetDisplayLabel(captions[i]);
    for (int i = int(captions.size()); i < t->FieldCount(); ++i)
        t->Fields(i).SetVisible(false);
    t->First();
    return t;
}
} // namespace

QString BlankNumberText(const QString& prefix, int length, long long number)
{
    const QString digits = QString::number(number);
    return prefix + digits.rightJustified(std::max<int>(length, int(digits.size())), QLatin1Char('0'));
}

TfrmZEDABlanks::TfrmZEDABlanks(QWidget* parent)
    : TDocForm(parent), rxmdBlankTypes_(std::make_unique<TMemTable>())
{
    buildUi();
    SetLentParts(tsGiven, nullptr);
}

TfrmZEDABlanks::~TfrmZEDABlanks()
{
    if (frmZEDABlanks == this) frmZEDABlanks = nullptr;
}

void TfrmZEDABlanks::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmZEDABlanks"));
    setWindowTitle(QStringLiteral("Бланки"));
    resize(900, 650);
    Apply(this, Pages(TBX_NEW(pc), {
        Page(TBX_NEW(tsGiven), QStringLiteral("Предадени бланки"), Column({
            Group(TBX_NEW(gbGiven), QStringLiteral("Предаване на празни бланки на служители от районите"), Column({
                Grid(3, {
                    Field(QStringLiteral("Вид Бланка"), TBX_NEW(cbnGivenType)),
                    Field(QStringLiteral("Бланка - Година"), TBX_NEW(ieGivenYear)),
                    Field(QStringLiteral("Дата на предаване"), TBX_NEW(dtpGivenDate)),
                    Field(QStringLiteral("Служител, прeдал бланките"), TBX_NEW(cbnGivenByPerson)),
                    Field(QStringLiteral("Район/Сектор"), TBX_NEW(cbnGivenSubDev)),
                    Field(QStringLiteral("Служител, приел бланките"), TBX_NEW(cbnGivenToPerson)),
                    Field(QStringLiteral("Префикс"), Row({TBX_NEW(edGivenPrefix), TBX_NEW(chbGivenPrefix)})),
                    Field(QStringLiteral("Номер от"), TBX_NEW(inGivenFromNumber)),
                    Field(QStringLiteral("До"), TBX_NEW(inGivenToNumber)),
                }),
                Row({Stretch(), TBX_NEW(SpeedButton1)}),
            })),
            Group(TBX_NEW(gbReturn), QStringLiteral("Връщане на бланки от райони"), Column({
                Grid(3, {
                    Field(QStringLiteral("Вид Бланка"), TBX_NEW(cbnBlankType)),
                    Field(QStringLiteral("Бланка - Година"), TBX_NEW(ieYear)),
                    Field(QStringLiteral("Дата на връщане"), TBX_NEW(dtpReturnDate)),
                    Field(QStringLiteral("Служител, приел бланките"), TBX_NEW(cbnReturnedToPerson)),
                    Field(QStringLiteral("Район/Сектор"), TBX_NEW(cbnSubDev)),
                    Field(QStringLiteral("Служител, върнал бланките"), TBX_NEW(cbnReturnByPerson)),
                    Field(QStringLiteral("Префикс"), Row({TBX_NEW(edtPref), TBX_NEW(chbChangePrefix)})),
                    Field(QStringLiteral("Номер От "), TBX_NEW(inFromNumber)),
                    Field(QStringLiteral("До"), TBX_NEW(inToNumber)),
                }),
                Row({Stretch(), TBX_NEW(btnSaveGiven)}),
            })),
            Stretch(),
        })),
        Page(TBX_NEW(tsReport), QStringLiteral("Справки"), Column({
            Row({
                Group(TBX_NEW(gbLimits), QStringLiteral("Ограничения по служители"), Form({
                    Field(QStringLiteral("Район/Сектор"), TBX_NEW(srccbSubd)),
                    Field(QStringLiteral("Служител"), TBX_NEW(srccbRes)),
                    Field(QStringLiteral("Тип бланка"), TBX_NEW(srccbBlankType)),
                })).Stretch(1),
                Group(TBX_NEW(gbTime), QStringLiteral("Ограничения по време"), Column({
                    Grid(2, {
                        Field(QStringLiteral("От дата"), TBX_NEW(dtpFrom)),
                        Field(QStringLiteral("До дата"), TBX_NEW(dtpTo)),
                    }),
                    Row({TBX_NEW(chkUseDate), TBX_NEW(cbUnreturned)}),
                    Row({Stretch(), TBX_NEW(btnReport), TBX_NEW(btnSave)}),
                })).Stretch(1),
            }),
            Item(TBX_NEW(cxGridReport)).Stretch(1),
        })),
    }));

    chbGivenPrefix->setText(QStringLiteral("Промяна префикси"));
    chbChangePrefix->setText(QStringLiteral("Промяна префикси"));
    chkUseDate->setText(QStringLiteral("Използвай ограничение по дата"));
    cbUnreturned->setText(QStringLiteral("Невърнати"));
    SpeedButton1->setText(QStringLiteral("&Запис"));
    btnSaveGiven->setText(QStringLiteral("За&пис"));
    btnReport->setText(QStringLiteral("&Справки"));
    btnSave->setText(QStringLiteral("&Запис"));
    for (TComboBoxNew* cb : {srccbSubd, srccbRes, srccbBlankType})
        cb->SetCheckBoxes(true);
    for (TIntEdit* ie : {ieGivenYear, ieYear})
        ie->SetRange(0, 9999);
    for (TIntEdit* ie : {inGivenFromNumber, inGivenToNumber, inFromNumber, inToNumber})
        ie->SetRange(0, INT_MAX);
    for (QLineEdit* ed : {edGivenPrefix, edtPref}) {
        ed->setMaxLength(20);
        ed->setMinimumWidth(70);
    }

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnSaveGiven, &QPushButton::clicked, this, [this] { btnSaveGivenClick(); });
    connect(btnReport, &QPushButton::clicked, this, [this] { btnReportClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(cbnGivenType, &TComboBoxNew::Changed, this, [this] { cbnGivenTypeChange(); });
    connect(cbnBlankType, &TComboBoxNew::Changed, this, [this] { cbnBlankTypeChange(); });
    connect(cbnGivenToPerson, &TComboBoxNew::Changed, this, [this] { cbnGivenToPersonChange(); });
    connect(cbnReturnByPerson, &TComboBoxNew::Changed, this, [this] { cbnReturnByPersonChange(); });
    connect(cbnGivenSubDev, &TComboBoxNew::Changed, this, [this] { cbnGivenSubDevChange(); });
    connect(cbnSubDev, &TComboBoxNew::Changed, this, [this] { cbnSubDevChange(); });
    connect(chbGivenPrefix, &QCheckBox::toggled, edGivenPrefix, &QWidget::setEnabled);
    connect(chbChangePrefix, &QCheckBox::toggled, edtPref, &QWidget::setEnabled);
}

void TfrmZEDABlanks::Init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
    chbChangePrefix->setChecked(false);
    chbGivenPrefix->setChecked(false);

    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wqZBln"), QStringLiteral("Select * from zedablanktypes where zbt_usetype is null order by zbt_id"));
    rxmdBlankTypes_->LoadFromDataSet(*ds);
    cbnBlankType->Init(*ds, 0, 1);
    cbnGivenType->Init(*ds, 0, 1);

    ds = fDBMan->GetDS(QStringLiteral("wqZBln"), QStringLiteral("Select res_id, res_txt from resolutors_nom where res_state='T' order by res_txt"));
    cbnGivenByPerson->Init(*ds, 0, 1);
    cbnGivenToPerson->Init(*ds, 0, 1);
    cbnReturnedToPerson->SetItems(cbnGivenByPerson->IdItems());
    cbnReturnByPerson->SetItems(cbnGivenByPerson->IdItems());

    cbnGivenByPerson->setidx(fHQE->GetUserId());
    cbnReturnedToPerson->setidx(fHQE->GetUserId());

    ds = fDBMan->GetDS(QStringLiteral("wqZBln"), QStringLiteral("Select SD_ID, sd_text from SUBDEV where sd_id > 1 order by sd_id"));
    cbnSubDev->Init(*ds, 0, 1);
    cbnGivenSubDev->Init(*ds, 0, 1);
    fDBMan->freeDS(QStringLiteral("wqZBln"));

    const int year = YearOf(Date());
    ieGivenYear->SetIntValue(year);
    ieYear->SetIntValue(year);
    edGivenPrefix->setEnabled(chbGivenPrefix->isChecked());
    edtPref->setEnabled(chbChangePrefix->isChecked());
    dtpGivenDate->SetDate(Date());
    dtpReturnDate->SetDate(Date());

    srccbSubd->SetItems(cbnSubDev->IdItems());
    srccbRes->SetItems(cbnGivenToPerson->IdItems());
    srccbBlankType->SetItems(cbnBlankType->IdItems());
    dtpFrom->SetDate(TDateTime(Now().Value - 7));
    dtpTo->SetDate(Now());

    pc->setCurrentWidget(tsGiven);
}

// ---------------------------------------------------------------- choices

bool TfrmZEDABlanks::locateKind(int kind)
{
    return kind > 0 && rxmdBlankTypes_->Locate(QStringLiteral("zbt_id"), kind);
}

void TfrmZEDABlanks::cbnGivenTypeChange()
{
    guarded(QString(), [&] {
        if (!locateKind(cbnGivenType->Get_ID()))
            return;
        edGivenPrefix->setText(rxmdBlankTypes_->FieldByName(QStringLiteral("zbt_prefix")).AsString());
        givenNumLength_ = rxmdBlankTypes_->FieldByName(QStringLiteral("zbt_numlength")).AsInteger();
    });
}

void TfrmZEDABlanks::cbnBlankTypeChange()
{
    guarded(QString(), [&] {
        if (!locateKind(cbnBlankType->Get_ID()))
            return;
        edtPref->setText(rxmdBlankTypes_->FieldByName(QStringLiteral("zbt_prefix")).AsString());
        returnNumLength_ = rxmdBlankTypes_->FieldByName(QStringLiteral("zbt_numlength")).AsInteger();
    });
}

void TfrmZEDABlanks::cbnGivenToPersonChange()
{
    guarded(QString(), [&] {
        const int id = cbnGivenToPerson->Get_ID();
        if (id <= 0)
            return;
        const TUserInfo u = ReadUserInfo(*fDBMan, id);
        reloadPersons_ = false;
        cbnGivenSubDev->Set_ID(u.Subdiv);
        reloadPersons_ = true;
    });
}

void TfrmZEDABlanks::cbnReturnByPersonChange()
{
    guarded(QString(), [&] {
        const int id = cbnReturnByPerson->Get_ID();
        if (id <= 0)
            return;
        const TUserInfo u = ReadUserInfo(*fDBMan, id);
        reloadPersons_ = false;
        cbnSubDev->Set_ID(u.Subdiv);
        reloadPersons_ = true;
    });
}

void TfrmZEDABlanks::loadPersons(TComboBoxNew* target, int district)
{
    // An inner join: a department with nobody in it gives no empty entry.
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("wqZBln"),
        FormatSql(QStringLiteral("select res_id , res_txt from destination_nom join  resolutors_nom on res_group = dest_id where dest_subd = %d order by res_txt"),
                  {district}));
    target->Init(*ds, 0, 1);
    fDBMan->freeDS(QStringLiteral("wqZBln"));
}

void TfrmZEDABlanks::cbnGivenSubDevChange()
{
    guarded(QString(), [&] {
        if (cbnGivenSubDev->Get_ID() >= 0 && reloadPersons_)
            loadPersons(cbnGivenToPerson, cbnGivenSubDev->Get_ID());
    });
}

void TfrmZEDABlanks::cbnSubDevChange()
{
    guarded(QString(), [&] {
        if (cbnSubDev->Get_ID() >= 0 && reloadPersons_)
            loadPersons(cbnReturnByPerson, cbnSubDev->Get_ID());
    });
}

// ---------------------------------------------------------------- hand-out

QString TfrmZEDABlanks::givenPrefix() const { return edGivenPrefix->text(); }
QString TfrmZEDABlanks::returnPrefix() const { return edtPref->text(); }

bool TfrmZEDABlanks::checkedPerDistrict(int kind)
{
    return locateKind(kind) && rxmdBlankTypes_->FieldByName(QStringLiteral("zbt_checkgiventosubdev")).AsString() == QLatin1String("T");
}

QString TfrmZEDABlanks::rangeCondition(int kind, int year, int first, int last, int district)
{
    const QString perDistrict = checkedPerDistrict(kind) ? FormatSql(QStringLiteral(" and zb_givensubdev = %d"), {district}) : QString();
    return FormatSql(QStringLiteral("zb_blanktype = %d and zb_blankyear=%d and zb_number >= %d and zb_number <=%d %s"),
                     {kind, year, first, last, perDistrict});
}

bool TfrmZEDABlanks::CheckGivenBlankInfo()
{
    auto fail = [](QWidget* w, const QString& text) {
        BlinkControl(w, text, 255, 3);
        return false;
    };
    if (cbnGivenType->Get_ID() < 0)
        return fail(cbnGivenType, QStringLiteral("Изберете вид бланка."));
    if (ieGivenYear->text().trimmed().isEmpty())
        return fail(ieGivenYear, QStringLiteral("Не сте въвели година, за която се отнася бланката"));
    if (cbnGivenByPerson->Get_ID() < 0)
        return fail(cbnGivenByPerson, QStringLiteral("Изберете служител предал бланките."));
    if (Now().Value - dtpGivenDate->Date().Value > MaxAgeDays)
        return fail(dtpGivenDate, QStringLiteral("Изберете дата на предаване на бланките."));
    if (cbnGivenSubDev->Get_ID() < 0)
        return fail(cbnGivenSubDev, QStringLiteral("Изберете район, на който са предадени бланките."));
    if (cbnGivenToPerson->Get_ID() < 0)
        return fail(cbnGivenToPerson, QStringLiteral("Изберете служител, на който са предадени бланките."));
    if (inGivenFromNumber->text().trimmed().isEmpty())
        return fail(inGivenFromNumber, QStringLiteral("Не сте въвели начален номер."));
    if (inGivenToNumber->text().trimmed().isEmpty())
        return fail(inGivenToNumber, QStringLiteral("Не сте въвели краен номер."));
    if (inGivenToNumber->GetIntValue() < inGivenFromNumber->GetIntValue())
        return fail(inGivenToNumber, QStringLiteral("Въвели сте по-малък краен номер от началния."));
    const QString q = QStringLiteral("Да се регистрират ли Номера от %1 до %2 като предадени на %3? ")
                          .arg(BlankNumberText(givenPrefix(), givenNumLength_, inGivenFromNumber->GetIntValue()),
                               BlankNumberText(givenPrefix(), givenNumLength_, inGivenToNumber->GetIntValue()),
                               cbnGivenSubDev->Text());
    return MessageDlg(q, mtConfirmation, mbYesNo) == mrYes;
}

TfrmZEDABlanks::TRefusal TfrmZEDABlanks::CheckAlreadyGiven(int kind, int year, int first, int last, int district)
{
    TRefusal r;
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("wqZBln"),
        QStringLiteral("Select zb_textnumber,zb_givendate, sd_text from zedablanks   left join subdev on sd_id = zb_givensubdev  where ")
            + rangeCondition(kind, year, first, last, district) + QStringLiteral(" order by zb_number, sd_text"));
    if (!ds->IsEmpty()) {
        r.Caption = QStringLiteral("Бланки с тези номера са предоставени вече");
        r.Rows = copyRows(*ds, {QStringLiteral("Бланка - Номер"), QStringLiteral("Дата на връчване"), QStringLiteral("Район")});
    }
    fDBMan->freeDS(QStringLiteral("wqZBln"));
    return r;
}

void TfrmZEDABlanks::ShowRefusal(const TRefusal& r)
{
    if (!r.Message.isEmpty())
        MessageDlg(r.Message, mtWarning, mbOK);
    if (r.Rows)
        SimpleDTGridDLG(*r.Rows, r.Caption);
}

bool TfrmZEDABlanks::SaveGivenBlanks()
{
    const int kind = cbnGivenType->Get_ID();
    const int year = ieGivenYear->GetIntValue();
    const int first = inGivenFromNumber->GetIntValue();
    const int last = inGivenToNumber->GetIntValue();
    const int district = cbnGivenSubDev->Get_ID();
    TRefusal found;
    // The check and the batch stand under the kind's lock: a clerk handing out
    // the same kind at the same moment waits, then meets these numbers.
    const bool saved = SaveInOneTransaction(*fDBMan, SaveFailure, [&] {
        fDBMan->ExecSql(FormatSql(QStringLiteral("select zbt_id from zedablanktypes where zbt_id = %d for update"), {kind}));
        found = CheckAlreadyGiven(kind, year, first, last, district);
        if (found.Refused())
            return false;
        // The batch number is taken inside, yet a rolled-back batch still uses it up.
        const long long group = fDBMan->SequenceNextVal(QStringLiteral("gen_zedablanks_group"));
        TParams p;
        const QString date = TDBBaseMan::addprmvalPNM(p, QStringLiteral("givendate"), ftDateTime, DateOf(dtpGivenDate->Date()).ToQDateTime());
        const QString prefix = TDBBaseMan::addprmvalPNM(p, QStringLiteral("prefix"), ftString, givenPrefix());
        fDBMan->ExecSql(
            FormatSql(QStringLiteral("Insert into zedablanks (zb_blanktype, zb_blankyear,zb_givendate,zb_givensubdev, zb_giventoperson, zb_givenbyperson, zb_number, zb_textnumber, zb_group) "
                                     "select %d,%d,%s,%d,%d,%d,n, %s || lpad(n::text, greatest(%d, length(n::text)), '0'),%d "
                                     "from generate_series(%d, %d) n order by n"),
                      {kind, year, date, district, cbnGivenToPerson->Get_ID(), cbnGivenByPerson->Get_ID(), prefix, givenNumLength_,
                       group, first, last}),
            &p, true);
        return true;
    });
    if (found.Refused())
        ShowRefusal(found);
    return saved;
}

void TfrmZEDABlanks::SpeedButton1Click()
{
    guarded(SaveFailure, [&] {
        if (!CheckGivenBlankInfo())
            return;
        if (SaveGivenBlanks())
            ClearFields();
    });
}

// ---------------------------------------------------------------- return

bool TfrmZEDABlanks::CheckReturnBlankInfo()
{
    auto fail = [](QWidget* w, const QString& text) {
        BlinkControl(w, text, 255, 3);
        return false;
    };
    if (cbnBlankType->Get_ID() < 0)
        return fail(cbnBlankType, QStringLiteral("Изберете вид бланка."));
    if (ieYear->text().trimmed().isEmpty())
        return fail(ieYear, QStringLiteral("Не сте въвели година, за която се отнася бланката"));
    if (cbnReturnedToPerson->Get_ID() < 0)
        return fail(cbnReturnedToPerson, QStringLiteral("Изберете служител приел бланките."));
    if (Now().Value - dtpReturnDate->Date().Value > MaxAgeDays)
        return fail(dtpReturnDate, QStringLiteral("Изберете дата на предаване на бланките."));
    if (cbnSubDev->Get_ID() < 0)
        return fail(cbnSubDev, QStringLiteral("Изберете район, на който са предадени бланките."));
    if (cbnReturnByPerson->Get_ID() < 0)
        return fail(cbnReturnByPerson, QStringLiteral("Изберете служител, на който са предадени бланките."));
    if (inFromNumber->text().trimmed().isEmpty())
        return fail(inFromNumber, QStringLiteral("Не сте въвели начален номер."));
    if (inToNumber->text().trimmed().isEmpty())
        return fail(inToNumber, QStringLiteral("Не сте въвели краен номер."));
    if (inToNumber->GetIntValue() < inFromNumber->GetIntValue())
        return fail(inToNumber, QStringLiteral("Въвели сте по-малък краен номер от началния."));
    return true;
}

TfrmZEDABlanks::TRefusal TfrmZEDABlanks::CheckReturnBlanks()
{
    const int kind = cbnBlankType->Get_ID();
    const int first = inFromNumber->GetIntValue();
    const int last = inToNumber->GetIntValue();
    const int district = cbnSubDev->Get_ID();
    const QStringList captions{QStringLiteral("Бланка - Номер"), QStringLiteral("Дата на връчване"), QStringLiteral("Район")};
    TRefusal r;
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("wqZBln"),
        QStringLiteral("Select zb_textnumber,zb_givendate, sd_text, zb_givensubdev, zb_returneddate from zedablanks   left join subdev on sd_id = zb_givensubdev  where ")
            + rangeCondition(kind, ieYear->GetIntValue(), first, last, district) + QStringLiteral(" order by zb_number, sd_text"));
    auto rows = copyRows(*ds, captions);
    fDBMan->freeDS(QStringLiteral("wqZBln"));
    if (rows->IsEmpty()) {
        r.Message = QStringLiteral("Не са намерени предадени бланки с въведените параметри !!!");
        return r;
    }
    if (rows->RecordCount() < last - first + 1) {
        r.Message = QStringLiteral("Не всички бланки с номера в диапозона от %1 до %2 са открити като предадени !!! ")
                        .arg(BlankNumberText(returnPrefix(), returnNumLength_, first), BlankNumberText(returnPrefix(), returnNumLength_, last));
        r.Caption = QStringLiteral("Открити са следните бланки !!!");
        r.Rows = rows;
        return r;
    }
    const int returnedCol = rows->FieldIndex(QStringLiteral("zb_returneddate"));
    rows->SetOnFilterRecord([district](const TMemRow& row) { return row.AsInteger(QStringLiteral("zb_givensubdev")) != district; });
    rows->SetFiltered(true);
    if (!rows->IsEmpty()) {
        r.Caption = QStringLiteral("Бланки с тези номера са предоставени на други райони !!!");
        r.Rows = rows;
        return r;
    }
    // A second return would overwrite the first one's data: the returned rows are listed instead.
    rows->SetOnFilterRecord([](const TMemRow& row) { return !row.IsNull(QStringLiteral("zb_returneddate")); });
    rows->Refilter();
    if (!rows->IsEmpty()) {
        auto back = std::make_shared<TMemTable>();
        back->AddField(QStringLiteral("zb_textnumber"), ftString);
        back->AddField(QStringLiteral("zb_returneddate"), ftDateTime);
        back->AddField(QStringLiteral("sd_text"), ftString);
        back->Open();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            back->Append();
            back->Fields(0).SetAsString(rows->Fields(0).AsString());
            back->Fields(1).SetAsDateTime(rows->Fields(returnedCol).AsDateTime());
            back->Fields(2).SetAsString(rows->Fields(2).AsString());
            back->Post();
        }
        back->Fields(0).SetDisplayLabel(QStringLiteral("Бланка - Номер"));
        back->Fields(1).SetDisplayLabel(QStringLiteral("Дата на връщане"));
        back->Fields(2).SetDisplayLabel(QStringLiteral("Район"));
        back->First();
        r.Caption = QStringLiteral("Бланките с тези номера вече са върнати !!!");
        r.Rows = back;
    }
    return r;
}

bool TfrmZEDABlanks::SaveReturnInfo()
{
    const int kind = cbnBlankType->Get_ID();
    const int first = inFromNumber->GetIntValue();
    const int last = inToNumber->GetIntValue();
    TRefusal found;
    const bool saved = SaveInOneTransaction(*fDBMan, SaveFailure, [&] {
        fDBMan->ExecSql(FormatSql(QStringLiteral("select zbt_id from zedablanktypes where zbt_id = %d for update"), {kind}));
        // What was checked before the question is checked again under the lock.
        found = CheckReturnBlanks();
        if (found.Refused())
            return false;
        TParams p;
        const QString date = TDBBaseMan::addprmvalPNM(p, QStringLiteral("returndate"), ftDateTime, DateOf(dtpReturnDate->Date()).ToQDateTime());
        fDBMan->ExecSql(
            FormatSql(QStringLiteral("Update ZEDABlanks set zb_returneddate = %s, zb_returnedtoperson=%d, zb_returnedbyperson=%d where zb_blanktype = %d and zb_blankyear=%d and zb_number >= %d and zb_number <=%d and zb_givensubdev = %d "),
                      {date, cbnReturnedToPerson->Get_ID(), cbnReturnByPerson->Get_ID(), kind, ieYear->GetIntValue(), first, last,
                       cbnSubDev->Get_ID()}),
            &p, false);
        return true;
    });
    if (found.Refused())
        ShowRefusal(found);
    return saved;
}

void TfrmZEDABlanks::btnSaveGivenClick()
{
    guarded(SaveFailure, [&] {
        if (!CheckReturnBlankInfo())
            return;
        const TRefusal r = CheckReturnBlanks();
        if (r.Refused()) {
            ShowRefusal(r);
            return;
        }
        const QString q = QStringLiteral("Да се регистрират ли Номера от %1 до %2 като приети от %3? ")
                              .arg(BlankNumberText(returnPrefix(), returnNumLength_, inFromNumber->GetIntValue()),
                                   BlankNumberText(returnPrefix(), returnNumLength_, inToNumber->GetIntValue()), cbnSubDev->Text());
        if (MessageDlg(q, mtConfirmation, mbYesNo) != mrYes)
            return;
        if (SaveReturnInfo())
            ClearFields();
    });
}

void TfrmZEDABlanks::ClearFields()
{
    for (TComboBoxNew* cb : {cbnGivenType, cbnGivenSubDev, cbnGivenToPerson, cbnBlankType, cbnSubDev, cbnReturnByPerson})
        cb->setidx(-1);
    for (QLineEdit* ed : std::initializer_list<QLineEdit*>{edGivenPrefix, inGivenFromNumber, inGivenToNumber, edtPref, inFromNumber, inToNumber})
        ed->clear();
}

// ---------------------------------------------------------------- report

void TfrmZEDABlanks::CreateReport()
{
    TParams p;
    QString cond;
    if (chkUseDate->isChecked()) {
        const QString lo = TDBBaseMan::addprmvalPNM(p, QStringLiteral("MinDate"), ftDateTime, DateOf(dtpFrom->Date()).ToQDateTime());
        const QString hi = TDBBaseMan::addprmvalPNM(p, QStringLiteral("MaxDate"), ftDateTime, DateOf(dtpTo->Date()).ToQDateTime());
        cond += QStringLiteral("and(") + TDBBaseMan::SQLBetween(QStringLiteral("zb_givendate"), lo, hi) + QStringLiteral(")");
    }
    if (!srccbRes->GetCheckedIds().isEmpty())
        cond += FormatSql(QStringLiteral("and (zb_giventoperson in (%s))"), {IdsToCommaText(srccbRes->CheckedIdList())});
    else if (!srccbSubd->GetCheckedIds().isEmpty())
        cond += FormatSql(QStringLiteral("and (zb_givensubdev in (%s))"), {IdsToCommaText(srccbSubd->CheckedIdList())});
    if (!srccbBlankType->GetCheckedIds().isEmpty())
        cond += FormatSql(QStringLiteral("and (zb_blanktype in (%s))"), {IdsToCommaText(srccbBlankType->CheckedIdList())});
    if (cbUnreturned->isChecked())
        cond += QStringLiteral("and zb_returneddate is null");
    if (!cond.isEmpty())
        cond = QStringLiteral(" where ") + cond.mid(3);
    // The shown columns first, in the grid's order.
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("wqZB"),
        QStringLiteral("select zb_textnumber, zbt.zbt_name, sd_text, zb_givendate, rngivento.res_txt as giventoperson, zb_returneddate, "
                       "rn1.res_txt as returnedbyperson, rn2.res_txt as givenbyperson, zb_blankyear, zb_group "
                       "from zedablanks left join resolutors_nom rn1 on rn1.res_id = zb_returnedbyperson left join resolutors_nom rn2 on rn2.res_id = zb_givenbyperson "
                       "left join subdev sd on sd_id = zb_givensubdev left join resolutors_nom rngivento on rngivento.res_id = zb_giventoperson "
                       "left join zedablanktypes zbt on zbt.zbt_id = zb_blanktype ")
            + cond + QStringLiteral(" order by zb_blanktype, zb_blankyear, zb_number, sd_text"),
        &p);
    fDBMan->freeDS(QStringLiteral("wqZB"));
    TDataSetPtr previous = std::move(dxMemBlanksReport_);   // goes once the grid left it
    dxMemBlanksReport_ = ds;
    const QStringList captions{QStringLiteral("Номер на бланка"), QStringLiteral("Вид бланка"), QStringLiteral("Район"),
                               QStringLiteral("Дата на предаване"), QStringLiteral("Предадена на"), QStringLiteral("Дата на връщане"),
                               QStringLiteral("Върната от")};
    for (int i = 0; i < dxMemBlanksReport_->FieldCount(); ++i) {
        if (i < captions.size())
            dxMemBlanksReport_->Fields(i).SetDisplayLabel(captions[i]);
        else
            dxMemBlanksReport_->Fields(i).SetVisible(false);
    }
    dxMemBlanksReport_->First();
    cxGridReport->SetDataSet(dxMemBlanksReport_);
    cxGridReport->SetCurrentDataRow(0);
}

void TfrmZEDABlanks::btnReportClick()
{
    guarded(ReportFailure, [&] { CreateReport(); });
}

void TfrmZEDABlanks::btnSaveClick()
{
    guarded(QString(), [&] {
        tSaveDialog svdlg;
        svdlg.Title = QStringLiteral("Запис на справката");
        svdlg.Filter = QStringLiteral("Excel|*.xlsx");
        svdlg.DefaultExt = QStringLiteral(".xlsx");
        if (!svdlg.Execute())
            return;
        ExportGridToExcel(*cxGridReport, svdlg.FileName, QStringLiteral("Бланки"));
    });
}

} // namespace zeda
