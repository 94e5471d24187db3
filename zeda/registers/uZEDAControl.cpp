/*
 * Records daily inspection results per employee and reports on them as a cross-tab by employee and
 * ordinance. On the input side, district, employee and day select the rows that LoadDayRecords
 * copies into infoRows_; editing and deleting find their record through the grid's current row in
 * that copy. On the report side, btnExecuteClick builds a condition, runs a five-part union, keeps
 * the result in reportRows_, and lets BuildPivot rebuild the grid from it whenever a filter tick
 * changes, without a new query. Init has to run before the data handlers can work, since it
 * supplies the database, the user and the edit right. A user without that right is held to his own
 * records on both sides.
 */
#include "zeda/registers/uZEDAControl.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/kit/TIntEdit.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/PlugRights.h"
#include "platform/ui/CrossTab.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "zeda/common/DeptFilter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <map>

namespace zeda {

using namespace tbx;

namespace {
// The id Init passes to UserCanEdit; the answer, canEdit_, decides whether the user may work with
// other employees' records.
constexpr int ControlPlugId = 22;
const QString SaveFailure = QStringLiteral("Грешка при запис на данните :\r");
const QString ReportFailure = QStringLiteral("Грешка при изготвяне на справка \r\n");
// The lowest year offered in the report's year box. The list runs down from the current year with
// both ends included, so in 2024 it has 13 entries.
constexpr int FirstYear = 2012;

// The measures of the report, in the order the cross-tab shows them.
const std::pair<const char*, const char*> Measures[] = {
    {"zc_kvitcount", "Квит. бр."}, {"zc_kvitsum", "Квит. Сума"}, {"cpcount", "КП"}, {"actcount", "АУАН"},
    {"fishcount", "Фиш бр."}, {"fishsum", "Фиш Сума"}, {"fishmovecount", "Фиш (ОД) бр."}, {"fishmovesum", "Фиш (ОД) Сума"},
};

// One branch of the report: the relation joined to one source on the
// relation's whole key, grouped by that key, counting only its own measures.
QString branch(const QString& measures, const QString& join)
{
    // The joined columns follow the eight measures, so each caller must pass exactly eight
    // expressions in the same order: the parts of a union are matched by position. %cond is a
    // plain text marker that ReportSql replaces after the parts are put together.
    return QStringLiteral("select vdate, vnaredba, vcreator, ") + measures
           + QStringLiteral(", res_txt, fcval_text, objk_text, sd_text, vsubd, vobjkind\n"
                            "from usernaredbadates ")
           + join
           + QStringLiteral("\nleft join resolutors_nom on res_id = vCreator left join subdev on Vsubd = sd_id\n"
                            "left join fclfvalues on fcval_id = vNaredba  left join objectkind_nom on Vobjkind = objk_id\n"
                            "%cond\n"
                            "group by vDate, vNaredba, vCreator, vsubd, vobjkind, res_txt, fcval_text, sd_text, objk_text\n");
}
} // namespace

// infoRows_ starts as an empty table rather than null, because the edit and delete handlers ask it
// IsEmpty() even when no day has been loaded yet.
TfrmZEDAControl::TfrmZEDAControl(QWidget* parent) : TDocForm(parent), infoRows_(std::make_shared<TMemTable>())
{
    buildUi();
    SetLentParts(tsInputInfo, nullptr);
}

TfrmZEDAControl::~TfrmZEDAControl() = default;

// Builds both pages, then sets texts and ranges, then connects signals. Nothing here touches the
// database; lists that come from tables are filled in Init and in the district handlers.
void TfrmZEDAControl::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmZEDAControl"));
    setWindowTitle(QStringLiteral("Контролно-санкционна дейност"));
    resize(900, 650);
    // The control pointers are filled by TBX_NEW inside this expression, so it must stay ahead of
    // the setText, SetRange and connect calls that use them.
    Apply(this, Pages(TBX_NEW(pgc), {
        Page(TBX_NEW(tsInputInfo), QStringLiteral("Въвеждане на данни"), Column({
            Group(TBX_NEW(gbInput), QStringLiteral("Въвеждане на данни"), Column({
                Grid(2, {
                    Field(QStringLiteral("Район/Сектор"), TBX_NEW(cbnRajon)),
                    Field(QStringLiteral("Служител"), TBX_NEW(cbnResolutor)),
                    Field(QStringLiteral("Дата"), TBX_NEW(dtpDate1)),
                    Field(QStringLiteral("Наредба"), TBX_NEW(cbnNaredba)),
                    Field(QStringLiteral("Вид обект"), TBX_NEW(cbnObjectKind)),
                    Field(QStringLiteral("Бр. квитанции"), TBX_NEW(ieCount)),
                    Field(QStringLiteral("Стойност"), TBX_NEW(ieSum)),
                }),
                Row({Stretch(), TBX_NEW(sbSave), TBX_NEW(sbEdit), TBX_NEW(sbDelete), TBX_NEW(sbClearData)}),
            })),
            Item(TBX_NEW(cxgtblInfo)).Stretch(1),
        })),
        Page(TBX_NEW(tsReport), QStringLiteral("Справки за контролно санкционната дейност"), Column({
            Row({
                Group(TBX_NEW(GroupBox3), QStringLiteral("Ограничения по служители"), Form({
                    Field(QStringLiteral("Район/Сектор"), TBX_NEW(srccbSubd)),
                    Field(QStringLiteral("Служител"), TBX_NEW(srccbRes)),
                })).Stretch(1),
                Group(TBX_NEW(GroupBox2), QStringLiteral("Ограничения по време"), Column({
                    Grid(2, {
                        Field(QStringLiteral("От дата"), TBX_NEW(dtpFrom)),
                        Field(QStringLiteral("До дата"), TBX_NEW(dtpTo)),
                        Field(QStringLiteral("За месец"), TBX_NEW(srccbMonth)),
                        Field(QStringLiteral("За година"), TBX_NEW(srccbYear)),
                    }),
                    TBX_NEW(chkUseDate),
                })).Stretch(1),
            }),
            Group(TBX_NEW(gbPivotFilter), QStringLiteral("Показани редове"), Grid(3, {
                Field(QStringLiteral("Дата"), TBX_NEW(cbFltDate)),
                Field(QStringLiteral("Район/Отдел"), TBX_NEW(cbFltSubd)),
                Field(QStringLiteral("Вид обект"), TBX_NEW(cbFltObjKind)),
            })),
            Item(TBX_NEW(cxDBPivotGrid1)).Stretch(1),
            Row({Stretch(), TBX_NEW(btnExport), TBX_NEW(btnTune), TBX_NEW(btnExecute)}),
        })),
    }));

    sbSave->setText(QStringLiteral("&Запис"));
    sbEdit->setText(QStringLiteral("&Редакция"));
    // The pressed state of this button is the form's edit flag: Editing() reads it and nothing
    // else stores it.
    sbEdit->setCheckable(true);
    sbDelete->setText(QStringLiteral("&Изтриване"));
    sbClearData->setText(QStringLiteral("Из&чистване"));
    btnExport->setText(QStringLiteral("&Експорт"));
    btnTune->setText(QStringLiteral("&Настройки"));
    btnTune->setToolTip(QStringLiteral("настройва параметрите за работа"));
    btnExecute->setText(QStringLiteral("&Справка"));
    chkUseDate->setText(QStringLiteral("Използвай ограничение по дата"));
    ieCount->SetRange(0, 1000000);
    ieSum->SetRange(0, 100000000);
    // With check boxes the report can cover several employees at once; ReportCondition falls back
    // to the box's current item when none is ticked.
    srccbRes->SetCheckBoxes(true);
    for (TComboBoxNew* cb : {cbFltDate, cbFltSubd, cbFltObjKind})
        cb->SetCheckBoxes(true);
    const char* months[] = {"Януари", "Февруари,", "Март", "Април", "Май", "Юни", "Юли", "Август", "Септември", "Октомври", "Ноември", "Декември"};
    // The ids are 1 to 12 so that srccbMonthChange can hand them straight to QDate.
    for (int m = 0; m < 12; ++m)
        srccbMonth->AddItem(m + 1, QString::fromUtf8(months[m]));

    pmSetUp = new QMenu(this);
    pmSetUp->setObjectName(QStringLiteral("pmSetUp"));
    miFilterDests = pmSetUp->addAction(QStringLiteral("Отдели за филтриране"));
    miFilterDests->setObjectName(QStringLiteral("miFilterDests"));
    // The list is kept for the report's settings; the employee lists follow
    // the district alone.
    miFilterDests->setToolTip(QStringLiteral("Отделите се пазят в настройките; списъците със служители се определят от района"));
    for (QPushButton* b : {btnExport, btnTune, btnExecute}) {
        // A right click on any of the three report buttons opens the settings menu, but only while
        // btnTune is visible. Init hides that button by user class, so its visibility doubles as
        // the permission test here.
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& at) {
            if (btnTune->isVisible())
                pmSetUp->popup(b->mapToGlobal(at));
        });
    }

    connect(sbSave, &QPushButton::clicked, this, [this] { sbSaveClick(); });
    // clicked carries the state after the toggle, so true means the user has just pressed the
    // button in. A setChecked from code does not emit clicked, which lets setEditState change the
    // button without coming back here.
    connect(sbEdit, &QPushButton::clicked, this, [this](bool on) { sbEditClick(on); });
    connect(sbDelete, &QPushButton::clicked, this, [this] { sbDeleteClick(); });
    connect(sbClearData, &QPushButton::clicked, this, [this] { sbClearDataClick(); });
    connect(cbnRajon, &TComboBoxNew::Changed, this, [this] { cbnRajonChange(); });
    connect(cbnResolutor, &TComboBoxNew::Changed, this, [this] { cbnResolutorChange(); });
    // Both ways of choosing a day reload the list. The reload only reads and replaces the rows
    // shown, so running twice for one choice gives the same result.
    connect(dtpDate1, &TDateEdit::CloseUp, this, [this] { guarded(QString(), [&] { LoadDayRecords(); }); });
    connect(dtpDate1, &TDateEdit::UserChanged, this, [this] { guarded(QString(), [&] { LoadDayRecords(); }); });
    connect(srccbSubd, &TComboBoxNew::Changed, this, [this] { srccbSubdChange(); });
    connect(srccbMonth, &TComboBoxNew::UserChanged, this, [this] { srccbMonthChange(); });
    // Changing either end of the period by hand switches the date limit on; otherwise
    // ReportCondition would ignore the dates just entered.
    connect(dtpFrom, &TDateEdit::UserChanged, chkUseDate, [this] { chkUseDate->setChecked(true); });
    connect(dtpTo, &TDateEdit::UserChanged, chkUseDate, [this] { chkUseDate->setChecked(true); });
    // A tick only regroups the rows already fetched, so BuildPivot is enough and the query is not
    // repeated.
    for (TComboBoxNew* cb : {cbFltDate, cbFltSubd, cbFltObjKind})
        connect(cb, &TComboBoxNew::UserChanged, this, [this] { guarded(ReportFailure, [&] { BuildPivot(); }); });
    connect(btnExecute, &QPushButton::clicked, this, [this] { btnExecuteClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnTune, &QPushButton::clicked, this, [this] { btnTuneClick(); });
    connect(miFilterDests, &QAction::triggered, this, [this] { miFilterDestsClick(); });
}

// Prepares the user, his rights, the lists and the starting selection. The order matters: rights
// and the user's name must be known before the district boxes are set, because their change
// handlers use them.
void TfrmZEDAControl::Init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
    userId_ = fHQE->GetUserId();
    fRights = std::make_unique<TPlugRights>(fHQE, userId_);
    fRights->Init();
    fSettings = std::make_unique<tdbputget>(fHQE, 22000000);

    // The period starts as the first of the current month up to now. The time in dtpTo does no
    // harm, since ReportCondition cuts both ends to whole days.
    const QDate today = Date().ToQDate();
    dtpFrom->SetDate(TDateTime::FromQDate(QDate(today.year(), today.month(), 1)));
    dtpTo->SetDate(Now());
    srccbYear->ClearItems();
    for (int y = today.year(); y >= FirstYear; --y)
        srccbYear->AddItem(y, QString::number(y));

    const int userClass = fHQE->GetUserClass();
    // The two limits differ by one class: a user of class 3 may change the district on the input
    // page but does not see the settings button, while a user of class 2 has both.
    btnTune->setVisible(userClass < 3);
    cbnRajon->setEnabled(userClass <= 3);

    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wqZCtrl"), QStringLiteral("Select sd_id, sd_text from subdev order by sd_id"));
    srccbSubd->Init(*ds, 0, 1);
    cbnRajon->Init(*ds, 0, 1);

    // Finds the user's own district through his group. The left joins can give a row with an empty
    // sd_id, so a missing row and a null district both become -1, which the handlers take as no
    // district.
    ds = fDBMan->GetDS(QStringLiteral("wqZCtrl"),
                       FormatSql(QStringLiteral("select res_id, res_txt, sd_id from resolutors_nom left join destination_nom on res_group = dest_id "
                                                "left join subdev on sd_id = dest_subd where res_state = 'T' and res_id = %d"),
                                 {userId_}));
    const int subdiv = ds->IsEmpty() || ds->Fields(2).IsNull() ? -1 : ds->Fields(2).AsInteger();
    // The name is read again without the res_state test, so it is found for a user the query above
    // left out. The handlers need it to add him to a list that does not contain him.
    ds = fDBMan->GetDS(QStringLiteral("wqZCtrl"), FormatSql(QStringLiteral("select res_txt from resolutors_nom where res_id = %d"), {userId_}));
    userName_ = ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
    fDBMan->freeDS(QStringLiteral("wqZCtrl"));
    // canEdit_ and userName_ are set before the district boxes, since cbnRajonChange and
    // fillReportPersons read them when they refill the employee lists.
    canEdit_ = fRights->UserCanEdit(ControlPlugId);
    cbnRajon->Set_ID(subdiv);
    // Chosen after the district, because a district change replaces the contents of the employee
    // list.
    cbnResolutor->setidx(userId_);
    srccbSubd->Set_ID(subdiv);

    // Without the edit right the employee boxes and the report's district are locked.
    // ReportCondition applies the same limit itself and does not depend on these controls.
    cbnResolutor->setEnabled(canEdit_);
    srccbSubd->setEnabled(canEdit_);
    srccbRes->setEnabled(canEdit_);
    if (!canEdit_)
        srccbRes->setidx(userId_);

    ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("SELECT objk_id, objk_text FROM objectkind_nom order by objk_text"));
    cbnObjectKind->Init(*ds, 0, 1);
    // The ordinances offered are the fclfvalues rows with fcval_cid 108. Their ids are what is
    // saved in zc_naredbaid, and the report resolves them to text from the same table.
    ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("SELECT fcval_id, fcval_text FROM fclfvalues WHERE fcval_cid = 108 order by fcval_id"));
    cbnNaredba->Init(*ds, 0, 1);
    fDBMan->freeDS(QStringLiteral("wq"));
    setEditState(false);
}

// Mode 1 moves the form to today's records and brings the input page forward; for other modes the
// number is just kept.
void TfrmZEDAControl::SetShowMode(int mode)
{
    KeepShowMode(mode);
    if (mode != 1) return;
    guarded(QString(), [&] {
        dtpDate1->SetDate(Date());
        LoadDayRecords();
    });
    // A negative index means the page is not in pgc at the moment, and then the current tab is
    // left alone.
    const int i = pgc->indexOf(tsInputInfo);
    if (i >= 0) pgc->setCurrentIndex(i);
}

// ---------------------------------------------------------------- input

void TfrmZEDAControl::cbnRajonChange()
{
    // loading_ is true while sbEditClick copies a record into the controls. Without this test,
    // setting the district there would refill the employee list and replace infoRows_ while it is
    // being read.
    if (loading_)
        return;
    guarded(QString(), [&] {
        const int d = cbnRajon->Get_ID();
        // Remembered before Init replaces the list, so that the same employee can be chosen again
        // if he also appears under the new district.
        const int keep = cbnResolutor->Get_ID();
        // With a district the list holds its employees in state 'T'. Without one (a negative id)
        // it holds everyone in resolutors_nom, whatever their state.
        TDataSetPtr ds = fDBMan->GetDS(
            QStringLiteral("wqZCtrl"),
            d >= 0 ? FormatSql(QStringLiteral("select res_id, res_txt from resolutors_nom left join destination_nom on res_group = dest_id "
                                              "left join subdev on sd_id = dest_subd where  sd_id = %d and res_state = 'T' order by res_txt"),
                               {d})
                   : QStringLiteral("Select res_id, res_txt from resolutors_nom order by res_txt"));
        cbnResolutor->Init(*ds, 0, 1);
        fDBMan->freeDS(QStringLiteral("wqZCtrl"));
        if (!canEdit_) {
            // He records for himself only, whichever district he works in.
            if (cbnResolutor->IndexOfId(userId_) < 0)
                cbnResolutor->AddItem(userId_, userName_);
            cbnResolutor->setidx(userId_);
        } else if (cbnResolutor->IndexOfId(keep) >= 0) {
            cbnResolutor->setidx(keep);
        }
        // The district is part of the day list's condition, so the rows must be read again even if
        // the employee stayed the same.
        LoadDayRecords();
    });
}

void TfrmZEDAControl::cbnResolutorChange()
{
    if (loading_)
        return;
    guarded(QString(), [&] { LoadDayRecords(); });
}

void TfrmZEDAControl::LoadDayRecords()
{
    // The signals are connected in the constructor, so a change can arrive before Init has
    // supplied a database.
    if (!fDBMan)
        return;
    TParams p;
    // The time is cut off because the query compares zc_date for equality. sbSaveClick stores the
    // date cut the same way: a record entered at 14:35 is saved under midnight of that day and is
    // found here.
    const QString day = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zc_date"), ftDateTime, DateOf(dtpDate1->Date()).ToQDateTime());
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("wq"),
        FormatSql(QStringLiteral("SELECT zc_id, sd_text, res_txt, zc_date, fcval_text, objk_text, zc_kvitcount, zc_kvitsum, zc_resid, zc_subdevid, zc_objkind, zc_naredbaid "
                                 "FROM zedacontrol LEFT JOIN resolutors_nom ON res_id = zc_resid LEFT JOIN subdev ON sd_id = zc_subdevid "
                                 "LEFT JOIN fclfvalues ON fcval_id = zc_naredbaid LEFT JOIN objectkind_nom ON objk_id = zc_objkind "
                                 "WHERE zc_subdevid = %d AND zc_resid = %d AND zc_date = %s ORDER BY zc_id"),
                  {cbnRajon->Get_ID(), cbnResolutor->Get_ID(), day}),
        &p);
    auto rows = std::make_shared<TMemTable>();
    // The rows are copied so that they outlive the query, whose name "wq" is used again by the
    // next load. Edit and delete later read their ids from this copy.
    rows->LoadFromDataSet(*ds);
    fDBMan->freeDS(QStringLiteral("wq"));
    const std::pair<const char*, const char*> captions[] = {
        {"sd_text", "Район/Сектор"}, {"res_txt", "Служител"}, {"zc_date", "Дата"}, {"fcval_text", "Наредба"},
        {"objk_text", "Вид обект"}, {"zc_kvitcount", "Брой квитанции"}, {"zc_kvitsum", "Стойност"},
    };
    for (const auto& c : captions)
        rows->FieldByName(QString::fromLatin1(c.first)).SetDisplayLabel(QString::fromUtf8(c.second));
    // These columns are hidden, not left out: zc_id identifies the record to update or delete, and
    // the other ids set the combo boxes when a record is edited.
    for (const char* f : {"zc_id", "zc_resid", "zc_subdevid", "zc_objkind", "zc_naredbaid"})
        rows->FieldByName(QString::fromLatin1(f)).SetVisible(false);
    rows->First();
    infoRows_ = rows;
    // The grid gets the same table that infoRows_ holds, which is why a row number from
    // CurrentDataRow can be used directly on infoRows_. Replacing one without the other would make
    // edit and delete pick the wrong record.
    cxgtblInfo->SetDataSet(TDataSetPtr(infoRows_));
    cxgtblInfo->SetFooterSums({QStringLiteral("zc_kvitcount"), QStringLiteral("zc_kvitsum")});
    cxgtblInfo->SetCurrentDataRow(0);
}

// Stops at the first missing entry, blinks that control with the reason and returns false. The
// object kind is not required, so a record can be saved without one.
bool TfrmZEDAControl::CheckData()
{
    auto fail = [](QWidget* w, const QString& text) {
        BlinkControl(w, text, 255, 3);
        return false;
    };
    if (cbnRajon->Get_ID() < 0)
        return fail(cbnRajon, QStringLiteral("Не сте въвели Район\\Сектор!"));
    if (cbnResolutor->Get_ID() < 0)
        return fail(cbnResolutor, QStringLiteral("Не сте въвели служител!"));
    if (cbnNaredba->Get_ID() < 0)
        return fail(cbnNaredba, QStringLiteral("Не сте въвели наредба!"));
    // Tests the text and not the value, so a typed 0 is accepted while an empty box is refused.
    if (ieCount->text().trimmed().isEmpty())
        return fail(ieCount, QStringLiteral("Не сте въвели брой квитанции!"));
    if (ieSum->text().trimmed().isEmpty())
        return fail(ieSum, QStringLiteral("Не сте въвели стойност на квитанциите!"));
    return true;
}

bool TfrmZEDAControl::Editing() const
{
    return sbEdit->isChecked();
}

// The one place that switches between entry and edit mode, keeping the button, the group's title
// and colour, and the grid in step.
void TfrmZEDAControl::setEditState(bool editing)
{
    {
        // The blocker keeps the button silent while its state is set from code, so nothing
        // listening to it takes this for an action of the user.
        QSignalBlocker b(sbEdit);
        sbEdit->setChecked(editing);
    }
    gbInput->setTitle(editing ? QStringLiteral("Редактиране на данни") : QStringLiteral("Въвеждане на данни"));
    gbInput->setStyleSheet(editing ? QStringLiteral("QGroupBox { color: #ff0000; }") : QString());
    // The record being edited stays the grid's focused row.
    cxgtblInfo->setEnabled(!editing);
}

// Clears what differs from record to record and leaves edit mode. District, employee and date
// stay, so several records for the same day can be entered one after another.
void TfrmZEDAControl::ClearInput()
{
    cbnNaredba->setidx(-1);
    cbnObjectKind->setidx(-1);
    ieCount->clear();
    ieSum->clear();
    setEditState(false);
}

void TfrmZEDAControl::sbClearDataClick()
{
    guarded(QString(), [&] { ClearInput(); });
}

void TfrmZEDAControl::sbEditClick(bool pressed)
{
    guarded(QString(), [&] {
        // Releasing the button drops the edit without saving and returns to entry mode.
        if (!pressed) {
            ClearInput();
            return;
        }
        const int row = cxgtblInfo->CurrentDataRow();
        if (infoRows_->IsEmpty() || row < 0) {
            setEditState(false);   // nothing to edit: the button does not stay pressed
            return;
        }
        // Keeps the district and employee handlers quiet while the boxes are filled, so infoRows_
        // is not replaced between two reads.
        loading_ = true;
        try {
            // Grid rows count from 0 and record numbers from 1, so grid row 0 is record 1.
            infoRows_->SetRecNo(row + 1);
            auto val = [&](const char* f) { return infoRows_->FieldByName(QString::fromLatin1(f)); };
            cbnObjectKind->setidx(val("zc_objkind").AsInteger());
            cbnNaredba->setidx(val("zc_naredbaid").AsInteger());
            ieCount->SetIntValue(val("zc_kvitcount").AsInteger());
            ieSum->SetIntValue(int(val("zc_kvitsum").AsFloat()));
            cbnRajon->setidx(val("zc_subdevid").AsInteger());
            cbnResolutor->setidx(val("zc_resid").AsInteger());
        } catch (...) {
            // The flag must also be cleared on failure, or later changes of district and employee
            // would no longer reload the list. The exception goes on to guarded.
            loading_ = false;
            throw;
        }
        loading_ = false;
        setEditState(true);
    });
}

// Saves the entry as a new record, or over the one being edited, in one transaction. The list is
// reloaded and the input cleared only after the save succeeded.
void TfrmZEDAControl::sbSaveClick()
{
    guarded(SaveFailure, [&] {
        if (!CheckData())
            return;
        const bool editing = Editing();
        const int row = cxgtblInfo->CurrentDataRow();
        // The grid is disabled during an edit, so its current row is still the record that was
        // loaded into the controls. A new record has no id yet and uses 0, which the insert does
        // not read.
        const int id = editing && row >= 0 ? int(infoRows_->ValueAt(row, infoRows_->FieldIndex(QStringLiteral("zc_id"))).toLongLong()) : 0;
        const bool saved = SaveInOneTransaction(*fDBMan, SaveFailure, [&] {
            // The date and the sum go as parameters and their placeholders are put into the SQL
            // text, so p has to be passed along with either statement.
            TParams p;
            const QString day = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zc_date"), ftDateTime, DateOf(dtpDate1->Date()).ToQDateTime());
            const QString sum = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zc_kvitsum"), ftFloat, double(ieSum->GetIntValue()));
            if (editing) {
                const int n = fDBMan->ExecSql(
                    FormatSql(QStringLiteral("UPDATE zedacontrol SET zc_date = %s, zc_resid = %d, zc_subdevid = %d, zc_objkind = %d, zc_naredbaid = %d, "
                                             "zc_kvitcount = %d, zc_kvitsum= %s WHERE zc_id = %d"),
                              {day, cbnResolutor->Get_ID(), cbnRajon->Get_ID(), cbnObjectKind->Get_ID(), cbnNaredba->Get_ID(), ieCount->GetIntValue(), sum, id}),
                    &p);
                // No row updated means the record was removed in the meantime, for example from
                // another workstation. Throwing inside the transaction makes the save fail, so the
                // typed values stay on the form.
                if (n == 0)
                    throw EDocRefusal(QStringLiteral("Записът вече не съществува."));
            } else {
                fDBMan->ExecSql(
                    FormatSql(QStringLiteral("INSERT INTO zedacontrol (zc_date,zc_resid,zc_subdevid,zc_objkind,zc_naredbaid,zc_kvitcount,zc_kvitsum)VALUES(%s,%d,%d,%d,%d,%d,%s)"),
                              {day, cbnResolutor->Get_ID(), cbnRajon->Get_ID(), cbnObjectKind->Get_ID(), cbnNaredba->Get_ID(), ieCount->GetIntValue(), sum}),
                    &p);
            }
            return true;
        });
        // A failed save keeps what was typed and the state it was typed in.
        if (!saved)
            return;
        LoadDayRecords();
        ClearInput();
    });
}

// Deletes the current row's record after a confirmation that defaults to No.
void TfrmZEDAControl::sbDeleteClick()
{
    guarded(QString(), [&] {
        const int row = cxgtblInfo->CurrentDataRow();
        if (row >= 0 && !infoRows_->IsEmpty()
            && MessageDlg(QStringLiteral("Избраният запис ще бъде изтрит. Сигурни ли сте, че искате да продължите с операцията?"), mtConfirmation,
                          mbYesNo, 0, mbNo)
                   == mrYes) {
            // The id is taken after the question is answered, from the row number read before it.
            const int id = int(infoRows_->ValueAt(row, infoRows_->FieldIndex(QStringLiteral("zc_id"))).toLongLong());
            SaveInOneTransaction(*fDBMan, SaveFailure, [&] {
                fDBMan->ExecSql(FormatSql(QStringLiteral("DELETE FROM zedacontrol WHERE zc_id = %d"), {id}));
                return true;
            });
        }
        // Runs after a refusal or a failed delete too, so the list shows what the table now holds.
        LoadDayRecords();
    });
}

// ---------------------------------------------------------------- report

void TfrmZEDAControl::fillReportPersons(int district)
{
    // Unlike the input page's list, this one has no res_state test for a district, so the report
    // can still be run for employees who are no longer offered for entry.
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("wqZCtrl"),
        district >= 0 ? FormatSql(QStringLiteral("select res_id, res_txt from resolutors_nom left join destination_nom on res_group = dest_id "
                                                 "left join subdev on sd_id = dest_subd where  sd_id = %d order by res_txt"),
                                  {district})
                      : QStringLiteral("Select res_id, res_txt from resolutors_nom order by res_txt"));
    srccbRes->Init(*ds, 0, 1);
    fDBMan->freeDS(QStringLiteral("wqZCtrl"));
    // A user without the edit right is added if the district's list lacks him, and then selected.
    if (!canEdit_) {
        if (srccbRes->IndexOfId(userId_) < 0)
            srccbRes->AddItem(userId_, userName_);
        srccbRes->setidx(userId_);
    }
}

void TfrmZEDAControl::srccbSubdChange()
{
    guarded(QString(), [&] { fillReportPersons(srccbSubd->Get_ID()); });
}

void TfrmZEDAControl::srccbMonthChange()
{
    // Turns the month and year boxes into a period. Without a chosen year the current one is used,
    // and without a month the period is the whole year.
    guarded(QString(), [&] {
        const int year = srccbYear->Get_ID() > 0 ? srccbYear->Get_ID() : YearOf(Date());
        const int month = srccbMonth->Get_ID();
        const QDate from = month > 0 ? QDate(year, month, 1) : QDate(year, 1, 1);
        // Going to the next month's first day and back by one finds the month's end whatever its
        // length: for February 2024 that is 1 March less a day, 29 February.
        const QDate to = month > 0 ? from.addMonths(1).addDays(-1) : QDate(year, 12, 31);
        dtpFrom->SetDate(TDateTime::FromQDate(from));
        dtpTo->SetDate(TDateTime::FromQDate(to));
        // Set here explicitly so that the new period takes effect in the next report.
        chkUseDate->setChecked(true);
    });
}

// Returns the where clause, or an empty string when nothing limits the report. Values for the
// dates are added to p, so the caller must run the query with the same p.
QString TfrmZEDAControl::ReportCondition(TParams& p)
{
    QString c;
    if (chkUseDate->isChecked()) {
        // Both ends are cut to whole days because vDate is a whole day: ReportSql joins it to
        // date_trunc('day', ...) of the documents.
        const QString lo = TDBBaseMan::addprmvalPNM(p, QStringLiteral("MinDate"), ftDateTime, DateOf(dtpFrom->Date()).ToQDateTime());
        const QString hi = TDBBaseMan::addprmvalPNM(p, QStringLiteral("MaxDate"), ftDateTime, DateOf(dtpTo->Date()).ToQDateTime());
        c += QStringLiteral("and(") + TDBBaseMan::SQLBetween(QStringLiteral("vdate"), lo, hi) + QStringLiteral(")");
    }
    // The ticked employees, else the one the box stands on, else the district;
    // a user without the edit right reports on himself, whatever the box shows.
    std::vector<int> persons;
    if (!canEdit_) {
        persons = {userId_};
    } else {
        persons = srccbRes->CheckedIdList();
        if (persons.empty() && srccbRes->ItemIndex() >= 0)
            persons = {srccbRes->IdAt(srccbRes->ItemIndex())};
    }
    // Chosen employees take precedence and the district is then not added, so their work counts in
    // whichever district it was recorded.
    if (!persons.empty())
        c += FormatSql(QStringLiteral("and (vCreator in (%s))"), {IdsToCommaText(persons)});
    else if (srccbSubd->Get_ID() >= 0)
        c += FormatSql(QStringLiteral("and (vSubd = %d)"), {srccbSubd->Get_ID()});
    // Each part begins with "and", and mid(3) drops the first one. For district 3 alone, "and
    // (vSubd = 3)" becomes " where  (vSubd = 3)". A new part must start with the same three
    // letters.
    return c.isEmpty() ? QString() : QStringLiteral(" where ") + c.mid(3);
}

QString TfrmZEDAControl::ReportSql(const QString& where)
{
    // Each source is summed in its own branch and the results are stacked. Joined together they
    // would multiply: two receipt rows and three acts under one key would give six rows and triple
    // the receipt sum. The union takes its column names from the first branch, and these must
    // match the names in Measures, which are in lower case because PostgreSQL folds unquoted
    // names. The fishdoc branches accept only kind -1, so a document is not counted again under
    // the key's other object kinds.
    const QString sql =
        branch(QStringLiteral("sum(zc_kvitcount)::integer as zc_kvitcount, sum(zc_kvitsum)::numeric(14,2) as zc_kvitsum, 0 as CPCount, 0 as ACtCount, "
                              "0 as FishCount, 0::numeric(14,2) as FishSum, 0 as FishMoveCount, 0::numeric(14,2) as FishMoveSum"),
               QStringLiteral("join zedacontrol on zc_naredbaid = vNaredba and zc_resid = vCreator and  date_trunc('day', zc_date)  = vDate and  "
                              "zc_subdevid = VSubd and coalesce(zc_objkind, -1) = Vobjkind"))
        + QStringLiteral("union all\n")
        + branch(QStringLiteral("0, 0, count(cntd_id)::integer, 0, 0, 0, 0, 0"),
                 QStringLiteral("join constationdocs on cntd_naredba = vNaredba and cntd_creator = vCreator and date_trunc('day', cntd_datetime) = vDate "
                                "and cntd_subdevid = VSubd and coalesce(cntd_objkind, -1) = Vobjkind and cntd_anulreason is null and cntd_wrong <> 1"))
        + QStringLiteral("union all\n")
        + branch(QStringLiteral("0, 0, 0, count(actd_id)::integer, 0, 0, 0, 0"),
                 QStringLiteral("join actdoc on actd_creatorid = vCreator and  actd_naredba = vNaredba and date_trunc('day', actd_datetime) = vDate and "
                                "ActD_Rajonid = VSubd and coalesce(actd_objkind, -1) = Vobjkind and actd_wrong <> 1 and actd_rejectreason is null"))
        + QStringLiteral("union all\n")
        + branch(QStringLiteral("0, 0, 0, 0, count(fd_id)::integer, sum(fd_globa), 0, 0"),
                 QStringLiteral("join fishdoc on fd_creator = vCreator and  fd_naredba = vNaredba and date_trunc('day', fd_date) = vDate and "
                                "fd_subdevid = VSubd and Vobjkind = -1 and fd_type in (select fcval_id from fclfvalues where fcval_cid = 25000000)"))
        + QStringLiteral("union all\n")
        + branch(QStringLiteral("0, 0, 0, 0, 0, 0, count(fd_id)::integer, sum(fd_globa)"),
                 QStringLiteral("join fishdoc on fd_creator = vCreator and  fd_naredba = vNaredba and date_trunc('day', fd_date) = vDate and "
                                "fd_subdevid = VSubd and Vobjkind = -1 and fd_type in (select fcval_id from fclfvalues where fcval_cid = 26000000)"));
    QString out = sql;
    // Puts the same condition into all five branches. The date placeholders are therefore repeated
    // in the text, while p holds each value once. With an empty condition the marker simply
    // disappears.
    out.replace(QStringLiteral("%cond"), where);
    return out;
}

void TfrmZEDAControl::btnExecuteClick()
{
    guarded(ReportFailure, [&] {
        // The order of the dates matters only when the limit is in use. Equal dates pass and give
        // a report for one day.
        if (chkUseDate->isChecked() && DateOf(dtpFrom->Date()).Value > DateOf(dtpTo->Date()).Value) {
            BlinkControl(dtpFrom, QStringLiteral("Началната дата е след крайната."), 255, 3);
            return;
        }
        TParams p;
        const QString where = ReportCondition(p);
        TDataSetPtr ds;
        {
            // The inner block ends the long statement as soon as the query is done, before the
            // filters and the grid are built.
            TLongStatement longOne(*fDBMan);
            ds = fDBMan->GetDS(QStringLiteral("wqZCtrl"), ReportSql(where), &p);
        }
        // Frees the query's name only; ds still holds the rows, and reportRows_ takes them over.
        fDBMan->freeDS(QStringLiteral("wqZCtrl"));
        // Only a report that ran replaces the rows shown.
        reportRows_ = ds;
        // The filter lists must be renewed first, because BuildPivot reads its ticks from them.
        fillFilters();
        BuildPivot();
    });
}

namespace {
// A day as the filters show it.
QString dayText(const TDataSet& ds, int row, int field)
{
    // An empty date gives an empty text. The filter list and the row test in BuildPivot both use
    // this function, so their texts match.
    return ds.IsNullAt(row, field) ? QString() : ds.ValueAt(row, field).toDate().toString(QStringLiteral("dd.MM.yyyy"));
}
} // namespace

void TfrmZEDAControl::fillFilters()
{
    TDataSet& ds = *reportRows_;
    // The distinct days in their order, the distinct texts by name.
    const int fDate = ds.FieldIndex(QStringLiteral("vdate"));
    // Keyed by Julian day so that the list runs in calendar order. Sorted as text, 01.02.2024
    // would come before 02.01.2024. Rows without a date get key 0 and stand first.
    std::map<qint64, QString> days;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const qint64 jd = ds.IsNullAt(r, fDate) ? 0 : ds.ValueAt(r, fDate).toDate().toJulianDay();
        if (!days.count(jd))
            days.emplace(jd, dayText(ds, r, fDate));
    }
    TIdItemList items;
    // The ids are just positions in the list, since BuildPivot compares the texts.
    for (const auto& d : days)
        items.push_back({int(items.size()), d.second});
    cbFltDate->SetItems(items);
    // Collects each different text once and sorts by the user's language rules, which plain
    // character codes would not follow.
    auto distinct = [&](TComboBoxNew* cb, const QString& field) {
        const int f = ds.FieldIndex(field);
        QSet<QString> has;
        for (int r = 0; r < ds.RecordCount(); ++r)
            has.insert(ds.StringAt(r, f));
        QStringList texts(has.begin(), has.end());
        std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        TIdItemList list;
        for (const QString& t : texts)
            list.push_back({int(list.size()), t});
        cb->SetItems(list);
    };
    distinct(cbFltSubd, QStringLiteral("sd_text"));
    distinct(cbFltObjKind, QStringLiteral("objk_text"));
}

void TfrmZEDAControl::BuildPivot()
{
    // A filter can be ticked before the first report has run, and then there is nothing to
    // regroup.
    if (!reportRows_)
        return;
    TDataSet& ds = *reportRows_;
    // A row counts when its date, district and kind are ticked (nothing ticked: all).
    auto ticked = [](TComboBoxNew* cb) {
        QSet<QString> s;
        // Gathers the ticked texts of one filter; an empty set means that filter does not limit
        // the rows.
        for (int i = 0; i < cb->Count(); ++i)
            if (cb->Checked(i))
                s.insert(cb->IdItems()[size_t(i)].Text);
        return s;
    };
    const QSet<QString> dates = ticked(cbFltDate), subds = ticked(cbFltSubd), kinds = ticked(cbFltObjKind);
    const int fDate = ds.FieldIndex(QStringLiteral("vdate")), fSubd = ds.FieldIndex(QStringLiteral("sd_text")),
              fKind = ds.FieldIndex(QStringLiteral("objk_text"));
    // Maps ordinance ids to their texts for the column headings. The columns are grouped by id, so
    // two ordinances with the same text stay apart.
    std::map<long long, QString> ordinances;
    for (int r = 0; r < ds.RecordCount(); ++r)
        ordinances[ds.ValueAt(r, ds.FieldIndex(QStringLiteral("vnaredba"))).toLongLong()] = ds.StringAt(r, ds.FieldIndex(QStringLiteral("fcval_text")));
    TCrossTabShape shape;
    // Grouping starts with the employee's id, so two employees with the same name get separate
    // rows. The id column is hidden once the table is built.
    shape.RowFields = {QStringLiteral("vcreator"), QStringLiteral("res_txt")};
    shape.RowCaptions = {QStringLiteral("Служител"), QStringLiteral("Служител")};
    shape.ColumnField = QStringLiteral("vnaredba");
    // The caption and the row test refer to local variables, so shape must not be kept beyond this
    // call.
    shape.ColumnCaption = [&](const QVariant& v) { return ordinances[v.toLongLong()]; };
    for (const auto& m : Measures) {
        shape.Measures << QString::fromLatin1(m.first);
        shape.MeasureCaptions << QString::fromUtf8(m.second);
    }
    shape.TotalsFirst = true;
    // Include is left unset when nothing is ticked, and then every row counts.
    if (!dates.isEmpty() || !subds.isEmpty() || !kinds.isEmpty())
        shape.Include = [&](int r) {
            // Ticks within one filter are alternatives, while the three filters must hold
            // together. With 01.03.2024 and 02.03.2024 ticked along with one district, a row needs
            // either of those dates and that district.
            return (dates.isEmpty() || dates.contains(dayText(ds, r, fDate))) && (subds.isEmpty() || subds.contains(ds.StringAt(r, fSubd)))
                   && (kinds.isEmpty() || kinds.contains(ds.StringAt(r, fKind)));
        };
    TCrossTab ct = CrossTab(ds, shape);
    ct.Table->FieldByName(QStringLiteral("vcreator")).SetVisible(false);
    // The form keeps the table and the grid shares it; the next rebuild replaces both.
    pivotRows_ = std::move(ct.Table);
    cxDBPivotGrid1->SetDataSet(TDataSetPtr(pivotRows_));
    cxDBPivotGrid1->SetColumnBands(ct.Bands);
    cxDBPivotGrid1->SetPinnedLastRow(ct.TotalRowIndex);
    // Picks the money columns by the ending of their names: zc_kvitsum, fishsum and fishmovesum
    // end in "sum", while the counters end in "count". A new money measure needs the same ending
    // to be shown with two decimals.
    for (int f = 0; f < pivotRows_->FieldCount(); ++f)
        if (pivotRows_->FieldDef(f).Name.endsWith(QLatin1String("sum")))
            cxDBPivotGrid1->Model()->SetCellText(pivotRows_->FieldDef(f).Name, [](const TDataSet& d, int row, int field) {
                return d.IsNullAt(row, field) ? QString() : Format(QStringLiteral("%.2f"), {d.ValueAt(row, field).toDouble()});
            });
}

void TfrmZEDAControl::btnExportClick()
{
    guarded(QString(), [&] {
        tSaveDialog svdlg;
        svdlg.Title = QStringLiteral("Експорт на справката");
        svdlg.Filter = QStringLiteral("Excel|*.xlsx");
        svdlg.DefaultExt = QStringLiteral(".xlsx");
        if (!svdlg.Execute())
            return;
        // Without a report the grid has no data set. The exception carries the message to guarded
        // and no file is written.
        if (!cxDBPivotGrid1->DataSet())
            throw EValidationError(QStringLiteral("Няма изготвена справка за експорт."));
        // Exports the grid as it stands, so the filters ticked at that moment shape the file as
        // well.
        ExportGridToExcel(*cxDBPivotGrid1, svdlg.FileName, QStringLiteral("Контролна дейност"));
    });
}

void TfrmZEDAControl::btnTuneClick()
{
    guarded(QString(), [&] {
        if (fHQE->GetUserClass() < 3)
            pmSetUp->popup(btnTune->mapToGlobal(QPoint(0, btnTune->height())));
    });
}

void TfrmZEDAControl::miFilterDestsClick()
{
    guarded(QString(), [&] {
        // Repeats the class limit that hides btnTune, so the list stays closed to other users
        // however this handler is reached.
        if (fHQE->GetUserClass() >= 3)
            return;
        EditFilterDepts(*fHQE, *fDBMan, *fSettings);
    });
}

} // namespace zeda
