/*
 * Books receipt movements into zedavouchers and reports on them, with amounts held in the form as
 * whole stotinki. buildUi creates the pages, rows and signal links, after which Init loads the
 * lists and defaults from the database. Edits in the entry grid pass through EditValueChanged,
 * which refills dependent lists and recalculates count and total. The two save buttons check the
 * rows, insert inside one transaction and reset their half of the grid only on success. The report
 * button runs the report of the page in view, built on the shared ReportCondition, and the export
 * writes that page's grid to Excel.
 */
#include "zeda/registers/frmZEDAVoucher.h"

#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/CrossTab.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/VerticalGrid.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <cmath>

namespace zeda {

using namespace tbx;

namespace {
const QString SaveFailure = QStringLiteral("Грешка при запис в БД.\r");
const QString ReportFailure = QStringLiteral("Грешка при изготвяне на справка \r\n");

// An amount cell as the reports show it: an empty one reads "0.00 лв.".
QString moneyCell(const TDataSet& ds, int row, int field)
{
    // The column holds leva as a fraction, so it is rounded to whole stotinki rather than cut:
    // 1.15 * 100 comes out just under 115 as a double, and truncation would show 1.14.
    const double v = ds.IsNullAt(row, field) ? 0.0 : ds.ValueAt(row, field).toDouble();
    return StotinkiText(std::llround(v * 100)) + QStringLiteral(" лв.");
}

// An amount with two decimals.
QString sumCell(const TDataSet& ds, int row, int field)
{
    // Unlike moneyCell, a null stays blank here. In the month table that keeps a cell without a
    // value apart from a real 0.00.
    return ds.IsNullAt(row, field) ? QString() : Format(QStringLiteral("%.2f"), {ds.ValueAt(row, field).toDouble()});
}

// Every amount of a grid with two decimals.
void showSums(TDataGrid* grid)
{
    // Reads the columns from the data set already in the grid, so call it after SetDataSet; with
    // no data set the loop does nothing. The formatter is registered by field name, one for each
    // float column.
    TDataSet* ds = grid->DataSet();
    for (int f = 0; ds && f < ds->FieldCount(); ++f)
        if (IsFloatType(ds->FieldDef(f).DataType))
            grid->Model()->SetCellText(ds->FieldDef(f).Name, sumCell);
}

// Gives the caller rows of its own that no longer depend on the named query. Init reuses one query
// name for three lists, and the overlap rows have to outlive the transaction that read them.
std::unique_ptr<TMemTable> copyOf(TDataSet& ds)
{
    auto t = std::make_unique<TMemTable>();
    t->LoadFromDataSet(ds);
    return t;
}

// Field names are passed in lower case even where the SQL writes YearOutcome, because PostgreSQL
// folds unquoted aliases: the column arrives as yearoutcome.
void label(TMemTable& t, const QString& field, const QString& caption)
{
    t.FieldByName(field).SetDisplayLabel(caption);
}

} // namespace

// kinds_ starts as an empty table, so there is an object to search even before Init replaces it
// with the loaded receipt kinds.
TVoucherForm::TVoucherForm(QWidget* parent) : TDocForm(parent), kinds_(std::make_unique<TMemTable>())
{
    // Has to run first: cxVoucherPage, handed over on the next line, is created in it.
    buildUi();
    SetLentParts(cxVoucherPage, nullptr);
}

TVoucherForm::~TVoucherForm() = default;

// Runs once, from the constructor, and touches no database. The row pointers assigned here are
// later compared by identity in the signal handlers, so a row that needs a reaction must be kept
// in a member.
void TVoucherForm::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("VoucherForm"));
    setWindowTitle(QStringLiteral("Разписки"));
    resize(900, 650);
    // The page tree comes before everything else in this method, since the grids, labels and pages
    // it creates are configured and connected further down.
    Apply(this, Pages(TBX_NEW(cxPageControl), {
        Page(TBX_NEW(cxVoucherPage), QStringLiteral("Квитанции"), Column({TBX_NEW(cxVGVoucher)})),
        Page(TBX_NEW(cxReportPage), QStringLiteral("Справки"), Column({
            Item(TBX_NEW(cxVGCriteria)).Height(128),
            Item(Pages(TBX_NEW(cxReportPages), {
                Page(TBX_NEW(tsYear), QStringLiteral("Постъпления от квитанции"), Column({
                    Item(TBX_NEW(cxGridYear)).Stretch(1),
                    Item(TBX_NEW(cxGridYearDetail)).Stretch(2),
                })),
                Page(TBX_NEW(tsInterval), QStringLiteral("Постъпления в интервал от време"), Column({
                    Row({TBX_NEW(lblSector), TBX_NEW(lblStartSaldo), TBX_NEW(lblCurrent), Stretch()}),
                    Item(TBX_NEW(cxGridInterval)).Stretch(1),
                })),
                Page(TBX_NEW(tsMonth), QStringLiteral("Месечна справка"), Column({TBX_NEW(cxGridMonth)})),
            })).Stretch(1),
        })),
    }));

    // The entry grid: the rows in the order a clerk fills them.
    TcxVerticalGrid& g = *cxVGVoucher;
    g.SetRowHeaderWidth(280);
    // Stands outside both categories because it switches the meaning of the first one: "T" turns
    // the hand-out into an opening amount, see setInitMode.
    vgInit = g.AddEditorRow(QStringLiteral("vgInit"), QStringLiteral("Инициализация"), ekCheck);
    catOutcome = g.AddCategory(QStringLiteral("catOutcome"), QStringLiteral("Предаване на квитации"));
    vgOutDate = g.AddEditorRow(QStringLiteral("vgOutDate"), QStringLiteral("Дата на предаване"), ekDate, catOutcome);
    vgOutKind = g.AddEditorRow(QStringLiteral("vgOutKind"), QStringLiteral("Вид на квитанцията"), ekList, catOutcome);
    vgOutYear = g.AddEditorRow(QStringLiteral("vgOutYear"), QStringLiteral("Година на квитанциите"), ekSpin, catOutcome);
    vgOutPerson = g.AddEditorRow(QStringLiteral("vgOutPerson"), QStringLiteral("Служител предал квитанцията"), ekList, catOutcome);
    vgOutSubdev = g.AddEditorRow(QStringLiteral("vgOutSubdev"), QStringLiteral("Район/Сектор"), ekList, catOutcome);
    vgOutSubdevPerson = g.AddEditorRow(QStringLiteral("vgOutSubdevPerson"), QStringLiteral("Служител приел квитанцията"), ekList, catOutcome);
    // One line holding three cells: first number, last number and count. setInitMode hides this
    // parent row to take all three away together.
    vgOutNumbers = g.AddEditorRow(QStringLiteral("vgOutNumbers"), QString(), ekMulti, catOutcome);
    vgOutFrom = g.AddSubEditorRow(vgOutNumbers, QStringLiteral("vgOutFrom"), QStringLiteral("Номер от"), ekText);
    vgOutTo = g.AddSubEditorRow(vgOutNumbers, QStringLiteral("vgOutTo"), QStringLiteral("Номер до"), ekText);
    vgOutCount = g.AddSubEditorRow(vgOutNumbers, QStringLiteral("vgOutCount"), QStringLiteral("Брой"), ekSpin);
    vgOutPrice = g.AddEditorRow(QStringLiteral("vgOutPrice"), QStringLiteral("Ед. Цена"), ekMoney, catOutcome);
    vgOutTotal = g.AddEditorRow(QStringLiteral("vgOutTotal"), QStringLiteral("Крайна Цена"), ekMoney, catOutcome);
    vgOutSave = g.AddEditorRow(QStringLiteral("vgOutSave"), QStringLiteral("Запис"), ekButton, catOutcome);
    catIncome = g.AddCategory(QStringLiteral("catIncome"), QStringLiteral("Приемане на квитанции"));
    vgInDate = g.AddEditorRow(QStringLiteral("vgInDate"), QStringLiteral("Дата на приемане"), ekDate, catIncome);
    vgInPerson = g.AddEditorRow(QStringLiteral("vgInPerson"), QStringLiteral("Служител приел квитанцията"), ekList, catIncome);
    vgInSubdev = g.AddEditorRow(QStringLiteral("vgInSubdev"), QStringLiteral("Район/Сектор"), ekList, catIncome);
    vgInSubdevPerson = g.AddEditorRow(QStringLiteral("vgInSubdevPerson"), QStringLiteral("Служител върнал квитанцията"), ekList, catIncome);
    vgInDocDate = g.AddEditorRow(QStringLiteral("vgInDocDate"), QStringLiteral("Дата на платежното нарежедане"), ekDate, catIncome);
    vgInDocNum = g.AddEditorRow(QStringLiteral("vgInDocNum"), QStringLiteral("Номер на платежно нареждане"), ekText, catIncome);
    vgInPrice = g.AddEditorRow(QStringLiteral("vgInPrice"), QStringLiteral("Цена"), ekMoney, catIncome);
    vgInSave = g.AddEditorRow(QStringLiteral("vgInSave"), QStringLiteral("Запис"), ekButton, catIncome);
    vgOutYear->SetSpinRange(0, 9999);
    // The range has to admit negatives, because a last number below the first gives a negative
    // count: 100 to 50 yields -49. checkOutcome relies on seeing that value to refuse the range.
    vgOutCount->SetSpinRange(-2147483647, 2147483647);
    // Count and total are results of numbersEdited and recomputeTotal, so the clerk cannot type
    // over them. The total is opened for typing only in the initialisation mode.
    vgOutCount->SetReadOnly(true);
    vgOutTotal->SetReadOnly(true);
    // Nine digits keep each number within a 32-bit integer. The widest range, 0 to 999999999,
    // counts 1000000000 and still fits the count row's spin range.
    for (TcxEditorRow* r : {vgOutFrom, vgOutTo}) {
        r->SetDigitsOnly(true);
        r->SetMaxLength(9);
    }
    vgInDocNum->SetMaxLength(50);
    for (TcxEditorRow* r : {vgOutDate, vgInDate, vgInDocDate})
        r->DateFormat = QStringLiteral("dd.mm.yyyy");

    // The criteria of the reports.
    TcxVerticalGrid& c = *cxVGCriteria;
    c.SetRowHeaderWidth(180);
    TcxCategoryRow* crit = c.AddCategory(QStringLiteral("catCriteria"), QStringLiteral("Критерии за търсене на заявки"));
    vgRepType = c.AddEditorRow(QStringLiteral("vgRepType"), QStringLiteral("Тип на заявката"), ekList, crit);
    vgRepSubdev = c.AddEditorRow(QStringLiteral("vgRepSubdev"), QStringLiteral("Район/Сектор"), ekList, crit);
    vgRepDates = c.AddEditorRow(QStringLiteral("vgRepDates"), QString(), ekMulti, crit);
    vgRepFrom = c.AddSubEditorRow(vgRepDates, QStringLiteral("vgRepFrom"), QStringLiteral("Дата от"), ekDate);
    vgRepTo = c.AddSubEditorRow(vgRepDates, QStringLiteral("vgRepTo"), QStringLiteral("до дата"), ekDate);
    vgRepRun = c.AddEditorRow(QStringLiteral("vgRepRun"), QStringLiteral("Спарвка"), ekButton, crit);
    // These ids are one higher than the stored zv_actiontype, leaving 0 free for "all";
    // ReportCondition subtracts the one again. Changing an id here means changing that method too.
    vgRepType->Properties()->SetItems({{0, QStringLiteral("Всички")}, {1, QStringLiteral("Приети")}, {2, QStringLiteral("Отдадени")}});

    lblSector->setText(QStringLiteral("Район/Сектор: "));
    lblStartSaldo->setText(QStringLiteral("Начално Сладо:"));
    lblCurrent->setText(QStringLiteral("Текущо състояние:"));
    for (QLabel* l : {lblSector, lblStartSaldo, lblCurrent}) {
        l->setMinimumWidth(220);
        l->setObjectName(l->objectName());
    }

    // "Запис" on the report pages and their grids, also from the menu key.
    miExport = new QAction(QStringLiteral("Запис"), this);
    miExport->setObjectName(QStringLiteral("miExport"));
    for (QWidget* w : std::initializer_list<QWidget*>{cxReportPages, cxGridYear, cxGridYearDetail, cxGridInterval, cxGridMonth}) {
        w->addAction(miExport);
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(miExport, &QAction::triggered, this, [this] { miExportClick(); });

    pmExport = new QMenu(this);
    pmExport->setObjectName(QStringLiteral("pmExport"));
    pmExport->addAction(miExport);
    // The filter does two jobs on these widgets: it catches Shift+F10, and it notes which of the
    // two year grids last had the focus, which the export depends on.
    for (QWidget* w : std::initializer_list<QWidget*>{cxReportPages, cxGridYear, cxGridYearDetail, cxGridInterval, cxGridMonth})
        w->installEventFilter(this);

    connect(cxVGVoucher, &TcxVerticalGrid::EditValueChanged, this, [this](TcxEditorRow* r) { EditValueChanged(r); });
    // Both save buttons arrive through the same signal and are told apart only by their row
    // pointer.
    connect(cxVGVoucher, &TcxVerticalGrid::ButtonClicked, this, [this](TcxEditorRow* r) {
        if (r == vgOutSave) vgOutSaveClick();
        else if (r == vgInSave) vgInSaveClick();
    });
    connect(cxVGCriteria, &TcxVerticalGrid::ButtonClicked, this, [this](TcxEditorRow* r) {
        if (r == vgRepRun) vgRepRunClick();
    });
    // Moving through the interval report recalculates the balances shown above it. IntervalReport
    // blocks this signal while it refills the grid, so that the queries do not run for passing
    // focus changes.
    connect(cxGridInterval, &TDataGrid::FocusedRowChanged, this,
            [this](int row, bool groupRow) { cxGridIntervalFocusedRowChanged(row, groupRow); });
}

// Handles the widgets registered at the end of buildUi. Only the Shift+F10 key press is consumed;
// focus events are merely noted and go on to the base class, so the grids behave as usual.
bool TVoucherForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Shift+F10 opens "Запис" where the menu key does.
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_F10 && ke->modifiers() == Qt::ShiftModifier) {
            // The cast holds because buildUi installs this filter on widgets only. The menu opens
            // a third of the way into the widget, as a key press brings no mouse position.
            auto* w = static_cast<QWidget*>(watched);
            pmExport->popup(w->mapToGlobal(QPoint(w->width() / 3, w->height() / 3)));
            return true;
        }
    }
    // The last focused year grid is remembered instead of asked for at export time, because the
    // menu and the save dialog can take the focus away before the export picks its grid. 1 is the
    // upper grid, 2 the detail.
    if (event->type() == QEvent::FocusIn) {
        if (watched == cxGridYear) lastYearGrid_ = 1;
        else if (watched == cxGridYearDetail) lastYearGrid_ = 2;
    }
    return TDocForm::eventFilter(watched, event);
}

// InitDocForm comes first, since the lists below need fDBMan and the defaults need the current
// user from fHQE. The defaults come last, when the lists they refer to are filled.
void TVoucherForm::Init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wqZBln"), QStringLiteral("Select zbt_id, zbt_name, zbt_blankprice from zedablanktypes where zbt_usetype = 2 order by zbt_id"));
    // Kept for the unit prices: the list row takes only id and name, while EditValueChanged looks
    // up zbt_blankprice here when a kind is chosen. A price changed in the database is seen only
    // after the next Init.
    kinds_ = copyOf(*ds);
    vgOutKind->Properties()->LoadItemsFromDataSet(*ds, 0, 1);
    ds = fDBMan->GetDS(QStringLiteral("wqZBln"), QStringLiteral("Select res_id, res_txt from resolutors_nom where res_state='T' order by res_txt"));
    vgOutPerson->Properties()->LoadItemsFromDataSet(*ds, 0, 1);
    // The receiving side takes the same employees from the filled list instead of asking the
    // database a second time.
    vgInPerson->Properties()->SetItems(vgOutPerson->Properties()->GetRealItems());
    ds = fDBMan->GetDS(QStringLiteral("wqZBln"), QStringLiteral("Select SD_ID, sd_text from SUBDEV where sd_id > 1 order by sd_id"));
    vgOutSubdev->Properties()->LoadItemsFromDataSet(*ds, 0, 1);
    vgInSubdev->Properties()->SetItems(vgOutSubdev->Properties()->GetRealItems());
    // Id 0 stands for all sectors in the report criteria. It cannot collide with a real one, as
    // the query takes only sd_id above 1, and ReportCondition adds a sector condition only for ids
    // above 0.
    QVector<TcxListItem> sectors{{0, QStringLiteral("Всички")}};
    sectors += vgOutSubdev->Properties()->GetRealItems();
    vgRepSubdev->Properties()->SetItems(sectors);
    fDBMan->freeDS(QStringLiteral("wqZBln"));

    cxPageControl->setCurrentWidget(cxVoucherPage);
    cxReportPages->setCurrentWidget(tsInterval);
    const QDate today = Date().ToQDate();
    // The default period reaches one calendar month back and includes today. Qt clamps a day the
    // earlier month lacks, so 31 March goes back to the last day of February.
    vgRepFrom->SetValue(TDateTime::FromQDate(today.addMonths(-1)).Value);
    vgRepTo->SetValue(TDateTime::FromQDate(today).Value);
    vgRepType->SetValue(0);
    vgRepSubdev->SetValue(0);
    vgInit->SetValue(QStringLiteral("F"));
    // Both halves are brought to their empty state here and after their own successful saves, so a
    // new row needs its default in the matching reset method.
    ResetOutcome();
    ResetIncome();
}

// ---------------------------------------------------------------- defaults

void TVoucherForm::ResetOutcome()
{
    // vgInit is left as it is: after a save the clerk stays in the chosen mode, and setInitMode
    // need not run again.
    vgOutDate->SetValue(Date().Value);
    vgOutPerson->SetValue(fHQE->GetUserId());
    vgOutSubdev->SetValue(-1);
    // Sector -1 empties the employee list, matching the sector that was just cleared. The query
    // name differs from the one on the receiving side, so the two halves do not share a named data
    // set.
    fillSubdevPersons(vgOutSubdevPerson, -1, QStringLiteral("VoucherOutcome"));
    vgOutKind->SetValue(-1);
    vgOutFrom->SetValue(QStringLiteral("0"));
    vgOutTo->SetValue(QStringLiteral("0"));
    vgOutCount->SetValue(0);
    vgOutPrice->SetValue(0);
    vgOutTotal->SetValue(0);
    vgOutYear->SetValue(YearOf(Date()));
}

void TVoucherForm::ResetIncome()
{
    // Touches only the receiving rows, so a half-filled hand-out in the same grid survives the
    // saving of a return.
    vgInDate->SetValue(Date().Value);
    vgInDocDate->SetValue(Date().Value);
    vgInPerson->SetValue(fHQE->GetUserId());
    vgInSubdev->SetValue(-1);
    fillSubdevPersons(vgInSubdevPerson, -1, QStringLiteral("VoucherIncome"));
    vgInPrice->SetValue(0);
    // The document number goes back to null, not to "0" as the receipt numbers do, because it is
    // an optional text.
    vgInDocNum->SetValue(QVariant());
}

// An empty row reads as -1, the same value the resets store for "nothing chosen". Callers can
// therefore test for a missing choice with a single comparison below 0.
long long TVoucherForm::idOf(TcxEditorRow* row) const
{
    return row->IsNull() ? -1 : row->Value().toLongLong();
}

// The value is in stotinki and an empty row counts as 0, so the checks for a price above 0 refuse
// it without a separate null test.
long long TVoucherForm::moneyOf(TcxEditorRow* row) const
{
    return row->IsNull() ? 0 : row->Value().toLongLong();
}

// ---------------------------------------------------------------- changes

void TVoucherForm::fillSubdevPersons(TcxEditorRow* target, long long sector, const QString& qname)
{
    // The old choice is dropped before the list changes; otherwise an employee of the previous
    // sector could stay selected and be stored with the new one.
    target->SetValue(-1);
    // No sector means no candidates: the list is emptied and the database is not asked.
    if (sector < 0) {
        target->Properties()->Clear();
        return;
    }
    // An inner join: a department with nobody in it gives no empty entry.
    TDataSetPtr ds = fDBMan->GetDS(
        qname, FormatSql(QStringLiteral("select res_id , res_txt from destination_nom join  resolutors_nom on res_group = dest_id where dest_subd = %d order by res_txt"),
                         {sector}));
    // Takes the first column as the id and the second as the text, so the select list above must
    // keep that order.
    target->Properties()->LoadItemsFromDataSet(*ds, 0, 1);
    fDBMan->freeDS(qname);
}

// Works in whole stotinki, so no rounding enters: 50 receipts at 250 stotinki give 12500. A
// missing price or a count of 0 or less gives 0, which checkOutcome then refuses.
void TVoucherForm::recomputeTotal()
{
    const long long count = vgOutCount->IsNull() ? 0 : vgOutCount->Value().toLongLong();
    const long long price = moneyOf(vgOutPrice);
    vgOutTotal->SetValue(vgOutPrice->IsNull() || count <= 0 ? 0 : count * price);
}

void TVoucherForm::numbersEdited(bool fromEdited)
{
    // Text that is no number, an empty cell included, counts as 0 while the clerk is still typing.
    long long from = 0, to = 0;
    if (!TryStrToInt(vgOutFrom->Value().toString(), from)) from = 0;
    if (!TryStrToInt(vgOutTo->Value().toString(), to)) to = 0;
    // "Номер до" follows only an edit of "Номер от".
    if (fromEdited && from > to) {
        to = from;
        vgOutTo->SetValue(QString::number(to));
    }
    // Both ends belong to the range: 101 to 150 is 50 receipts, and equal ends are one. If only
    // the first number has been entered as 101, the last is raised from 0 to 101 and the count
    // becomes 1.
    vgOutCount->SetValue(to - from + 1);
    recomputeTotal();
}

// An opening amount has no kind, numbers or unit price, so those rows disappear and the total
// becomes the one amount to type. checkOutcome and vgOutSaveClick read vgInit themselves, so all
// three places must agree on what the mode requires.
void TVoucherForm::setInitMode(bool on)
{
    vgOutKind->SetVisible(!on);
    vgOutPrice->SetVisible(!on);
    vgOutNumbers->SetVisible(!on);
    vgOutTotal->SetReadOnly(!on);
    catOutcome->SetCaption(on ? QStringLiteral("Инициализация") : QStringLiteral("Предаване на квитации"));
}

// Spreads one edit to the rows that depend on it: a sector reloads its employees, a kind brings
// its price, and numbers or price lead to a new total. Rows not named here have no dependants.
void TVoucherForm::EditValueChanged(TcxEditorRow* row)
{
    guarded(QString(), [&] {
        if (row == vgInit) {
            setInitMode(row->Value().toString() == QLatin1String("T"));
        } else if (row == vgOutSubdev) {
            fillSubdevPersons(vgOutSubdevPerson, idOf(vgOutSubdev), QStringLiteral("VoucherOutcome"));
        } else if (row == vgInSubdev) {
            fillSubdevPersons(vgInSubdevPerson, idOf(vgInSubdev), QStringLiteral("VoucherIncome"));
        } else if (row == vgOutKind) {
            const long long kind = idOf(vgOutKind);
            // Locate moves kinds_ to the chosen kind, and the price is then read from that current
            // row, so the two must stay together. An unknown kind leaves the price as it was. The
            // stored price of 2.50 becomes 250 stotinki.
            if (kind > 0 && kinds_->Locate(QStringLiteral("zbt_id"), kind)) {
                vgOutPrice->SetValue(std::llround(kinds_->FieldByName(QStringLiteral("zbt_blankprice")).AsFloat() * 100));
                recomputeTotal();
            }
        } else if (row == vgOutFrom || row == vgOutTo) {
            // Tells which end was edited, because only a change of the first number may pull the
            // other one along.
            numbersEdited(row == vgOutFrom);
        } else if (row == vgOutCount || row == vgOutPrice) {
            recomputeTotal();
        }
    });
}

// ---------------------------------------------------------------- saves

bool TVoucherForm::warnAt(TcxEditorRow* row, const QString& text)
{
    // The message is closed first and the focus set afterwards, so the clerk lands in the row that
    // needs attention. The row is focused before its editor is asked for, and the editor may be
    // absent.
    MessageDlg(text, mtWarning, mbOK);
    cxVGVoucher->SetFocusedRow(row);
    if (row->Editor())
        row->Editor()->setFocus(Qt::OtherFocusReason);
    // Constantly false, so that a check can show its warning and fail in one return statement.
    return false;
}

// Stops at the first row that fails, in the order the clerk fills them, so one message appears at
// a time. It runs before the transaction is opened.
bool TVoucherForm::checkOutcome()
{
    const bool init = vgInit->Value().toString() == QLatin1String("T");
    if (vgOutDate->IsNull())
        return warnAt(vgOutDate, QStringLiteral("Моля, въведете валидна дата."));
    if (!init && idOf(vgOutKind) < 0)
        return warnAt(vgOutKind, QStringLiteral("Моля, вид на квитанцията."));
    if (idOf(vgOutPerson) < 0)
        return warnAt(vgOutPerson, QStringLiteral("Моля, въведете служител предал квитанцията."));
    if (idOf(vgOutSubdev) < 0)
        return warnAt(vgOutSubdev, QStringLiteral("Моля, въведете район/сектор."));
    if (idOf(vgOutSubdevPerson) < 0)
        return warnAt(vgOutSubdevPerson, QStringLiteral("Моля, въведете служител приел квитанцията."));
    // A reversed range shows up as a negative count. In the initialisation mode the numbers are
    // hidden and may hold leftovers, so they are not looked at.
    if (!init && (vgOutCount->IsNull() || vgOutCount->Value().toLongLong() < 0))
        return warnAt(vgOutFrom, QStringLiteral("Моля, въведете валиден интервал за номера на фактурите."));
    // Covers the price and the count at once, since recomputeTotal leaves 0 when either is
    // missing. The focus goes to the row the clerk can edit: the total itself in the
    // initialisation mode, otherwise the unit price.
    if (moneyOf(vgOutTotal) <= 0)
        return warnAt(init ? vgOutTotal : vgOutPrice, QStringLiteral("Моля, въведете валидна цена по-голяма от 0."));
    return true;
}

void TVoucherForm::vgOutSaveClick()
{
    // Stores either an opening amount (zv_actiontype 2) or a hand-out of numbered receipts
    // (zv_actiontype 1). Both add to zv_outcomesum, so the reports count them alike as money the
    // sector has to account for.
    guarded(SaveFailure, [&] {
        if (!checkOutcome())
            return;
        const bool init = vgInit->Value().toString() == QLatin1String("T");
        const long long kind = idOf(vgOutKind);
        // The numeric forms serve only the overlap query; the insert further down binds the typed
        // texts.
        const long long from = StrToIntDef(vgOutFrom->Value().toString(), 0);
        const long long to = StrToIntDef(vgOutTo->Value().toString(), 0);
        const long long year = vgOutYear->IsNull() ? 0 : vgOutYear->Value().toLongLong();
        // Lives outside the transaction on purpose: the overlap rows are copied into it inside and
        // shown afterwards, so the kind's lock is not held while the clerk reads the list.
        std::unique_ptr<TMemTable> met;
        const bool saved = SaveInOneTransaction(*fDBMan, SaveFailure, [&] {
            TParams p;
            // Adds the date to p and returns the text that stands for it in the statement, which
            // is why the same p must go with the SQL that uses regdate.
            const QString regdate = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_regdate"), ftDate, TDateTime(vgOutDate->Value().toDouble()).ToQDate());
            if (init) {
                // The opening row carries no kind, numbers, count or unit price; only the typed
                // total matters. It skips the lock and the overlap check, having no range that
                // could collide.
                fDBMan->ExecSql(
                    FormatSql(QStringLiteral("insert into zedavouchers (zv_regdate, zv_personid, zv_subdev, zv_subdevperson, zv_incomesum, zv_outcomesum, zv_actiontype) "
                                             "values (%s, %d, %d, %d, 0, %s, 2)"),
                              {regdate, idOf(vgOutPerson), idOf(vgOutSubdev), idOf(vgOutSubdevPerson), StotinkiText(moneyOf(vgOutTotal))}),
                    &p);
                return true;
            }
            // The ranges of one kind and year are checked under the kind's lock:
            // a second clerk handing out the same books waits, then meets them.
            fDBMan->ExecSql(FormatSql(QStringLiteral("select zbt_id from zedablanktypes where zbt_id = %d for update"), {kind}));
            // Two ranges meet when each starts no later than the other ends. Against stored 100 to
            // 149, a new 140 to 160 is caught (100 <= 160 and 149 >= 140), while 150 to 199 passes
            // because 149 >= 150 fails. The numbers are stored as text, so the pattern test leaves
            // out rows that are not plain digits and the casts make the comparison numeric instead
            // of alphabetical.
            TDataSetPtr ds = fDBMan->GetDS(
                QStringLiteral("VoucherOverlap"),
                FormatSql(QStringLiteral("select zv_startnumber, zv_endnumber, zv_regdate, sd_text from zedavouchers left join subdev on sd_id = zv_subdev "
                                         "where zv_actiontype = 1 and zv_blanktype = %d and zv_voucheryear = %d "
                                         "and zv_startnumber ~ '^[0-9]+$' and zv_endnumber ~ '^[0-9]+$' "
                                         "and zv_startnumber::bigint <= %d and zv_endnumber::bigint >= %d order by zv_startnumber::bigint"),
                          {kind, year, to, from}));
            if (!ds->IsEmpty()) {
                // Copied before the named query is released, with captions for the dialog.
                // Returning false then ends the transaction without an insert.
                met = copyOf(*ds);
                label(*met, QStringLiteral("zv_startnumber"), QStringLiteral("Номер от"));
                label(*met, QStringLiteral("zv_endnumber"), QStringLiteral("Номер до"));
                label(*met, QStringLiteral("zv_regdate"), QStringLiteral("Дата на предаване"));
                label(*met, QStringLiteral("sd_text"), QStringLiteral("Район/Сектор"));
                fDBMan->freeDS(QStringLiteral("VoucherOverlap"));
                return false;
            }
            fDBMan->freeDS(QStringLiteral("VoucherOverlap"));
            // Stored as typed, so leading zeros are kept: "000123" stays that text, while the
            // overlap query compares it as 123.
            const QString start = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_startnumber"), ftString, vgOutFrom->Value().toString());
            const QString end = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_endnumber"), ftString, vgOutTo->Value().toString());
            fDBMan->ExecSql(
                FormatSql(QStringLiteral("insert into zedavouchers (zv_blanktype, zv_regdate, zv_personid, zv_subdev, zv_subdevperson, zv_singleprice, zv_outcomesum, "
                                         "zv_incomesum, zv_actiontype, zv_startnumber, zv_endnumber, zv_vouchercount, zv_voucheryear) "
                                         "values (%d, %s, %d, %d, %d, %s, %s, 0, 1, %s, %s, %d, %d)"),
                          {kind, regdate, idOf(vgOutPerson), idOf(vgOutSubdev), idOf(vgOutSubdevPerson), StotinkiText(moneyOf(vgOutPrice)),
                           StotinkiText(moneyOf(vgOutTotal)), start, end, vgOutCount->Value().toLongLong(), year}),
                &p);
            return true;
        });
        if (met) {
            met->First();
            SimpleDTGridDLG(*met, QStringLiteral("Квитанции с тези номера са предадени вече"));
            return;
        }
        // The reset depends on success. After a refused or failed save the rows keep what the
        // clerk entered, ready to be corrected.
        if (saved)
            ResetOutcome();
    });
}

// The payment order's date and number are not checked and may stay empty; everything else in this
// half is required.
bool TVoucherForm::checkIncome()
{
    if (vgInDate->IsNull())
        return warnAt(vgInDate, QStringLiteral("Моля, въведете валидна дата."));
    if (idOf(vgInPerson) < 0)
        return warnAt(vgInPerson, QStringLiteral("Моля, въведете служител приел квитанцията."));
    if (idOf(vgInSubdev) < 0)
        return warnAt(vgInSubdev, QStringLiteral("Моля, въведете район/сектор."));
    if (idOf(vgInSubdevPerson) < 0)
        return warnAt(vgInSubdevPerson, QStringLiteral("Моля, въведете служител врънал квитанцията."));
    if (moneyOf(vgInPrice) <= 0)
        return warnAt(vgInPrice, QStringLiteral("Моля, въведете валидна цена по-голяма от 0."));
    return true;
}

// A return is a row with zv_actiontype 0 whose amount goes into zv_incomesum, with zv_outcomesum
// at 0. It names no kind or number range, so it settles a sector's balance by amount and not by
// particular receipts.
void TVoucherForm::vgInSaveClick()
{
    guarded(SaveFailure, [&] {
        if (!checkIncome())
            return;
        const bool saved = SaveInOneTransaction(*fDBMan, SaveFailure, [&] {
            TParams p;
            const QString regdate = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_regdate"), ftDate, TDateTime(vgInDate->Value().toDouble()).ToQDate());
            // An empty date is bound as a null value. Converting the empty cell to a date instead
            // would store a day the clerk never entered.
            const QString docdate = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_docdate"), ftDate,
                                                             vgInDocDate->IsNull() ? QVariant() : QVariant(TDateTime(vgInDocDate->Value().toDouble()).ToQDate()));
            const QString docnum = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_docnum"), ftString, vgInDocNum->Value().toString());
            fDBMan->ExecSql(
                FormatSql(QStringLiteral("insert into zedavouchers (zv_regdate, zv_personid, zv_subdev, zv_subdevperson, zv_incomesum, zv_outcomesum, zv_actiontype, "
                                         "zv_docdate, zv_docnum) values (%s, %d, %d, %d, %s, 0, 0, %s, %s)"),
                          {regdate, idOf(vgInPerson), idOf(vgInSubdev), idOf(vgInSubdevPerson), StotinkiText(moneyOf(vgInPrice)), docdate, docnum}),
                &p);
            return true;
        });
        if (saved)
            ResetIncome();
    });
}

// ---------------------------------------------------------------- reports

QString TVoucherForm::ReportCondition(TParams& p) const
{
    // Adds the bound dates to the caller's p and returns the where clause that refers to them, so
    // clause and parameters must go into the same query. Without criteria it returns an empty
    // string and the report covers the whole table.
    QStringList conds;
    const long long type = vgRepType->IsNull() ? 0 : vgRepType->Value().toLongLong();
    // Type 1 selects zv_actiontype 0 (returned) and type 2 selects 1 (handed out). Opening
    // amounts, stored as 2, therefore appear only when the type is "all".
    if (type > 0)
        conds << FormatSql(QStringLiteral("(zv_actiontype = %d) and "), {type - 1});
    const long long sector = idOf(vgRepSubdev);
    if (sector > 0)
        conds << FormatSql(QStringLiteral("(zv_subdev = %d) and"), {sector});
    // Each date given is a bound of its own, both inclusive: equal dates report that day.
    if (!vgRepFrom->IsNull())
        conds << FormatSql(QStringLiteral("(zv_regdate >= %s) and"),
                           {TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_regdatestart"), ftDate, TDateTime(vgRepFrom->Value().toDouble()).ToQDate())});
    if (!vgRepTo->IsNull())
        conds << FormatSql(QStringLiteral("(zv_regdate <= %s) and"),
                           {TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_regdatestop"), ftDate, TDateTime(vgRepTo->Value().toDouble()).ToQDate())});
    if (conds.isEmpty())
        return QString();
    // Each condition ends in "and", so this always-true one closes the chain. A new criterion can
    // be added above without caring whether it is the last.
    conds << QStringLiteral("(1 = 1)");
    return QStringLiteral("where \r") + conds.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TVoucherForm::IntervalReport()
{
    // One line per movement group, with both sums side by side. The case expression uses only
    // zv_actiontype and the kind's own zbt_name, and both are in the group by; dropping either
    // there would make PostgreSQL refuse the query.
    TParams p;
    const QString cond = ReportCondition(p);
    // The columns in the order the grid shows them; the type's text for the
    // movements that have no kind.
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("voucherReports"),
        QStringLiteral("select zv_regdate, case zv_actiontype when 0 then 'Върнати квитанции' when 2 then 'Инициализация' else zbt_name end as zbt_name, "
                       "sum(zv_outcomesum) as VoucherOutcome, sum(zv_incomesum) as VoucherIncome, zv_subdev, zv_actiontype, "
                       "zv_startnumber, zv_endnumber, zv_voucheryear, zv_docdate, zv_docnum, sd_text "
                       "from zedavouchers left join zedablanktypes on zbt_id = zv_blanktype left join subdev on sd_id = zv_subdev\n")
            + cond
            + QStringLiteral("group by zv_actiontype, zbt_name, sd_text, zv_regdate, zv_subdev, zv_startnumber, zv_endnumber, zv_voucheryear, zv_docdate, zv_docnum "
                             "order by sd_text, zv_regdate, zv_actiontype"),
        &p);
    // Only the name is released; ds is still used below and is then held by intervalRows_, which
    // the focus handler reads as well.
    fDBMan->freeDS(QStringLiteral("voucherReports"));
    TDataSet& t = *ds;
    // The keys are the column names as the database returns them, in lower case, and must match
    // the select list.
    const std::pair<const char*, const char*> captions[] = {
        {"zv_regdate", "Дата"}, {"zbt_name", "Тип разписка"}, {"voucheroutcome", "Сума отдадени"}, {"voucherincome", "Сума приети"},
        {"zv_startnumber", "Стартов номер"}, {"zv_endnumber", "Краен Номер"}, {"zv_voucheryear", "Година"},
        {"zv_docdate", "Дата на документа"}, {"zv_docnum", "Номер на документ"}, {"sd_text", "Район"},
    };
    for (const auto& c : captions)
        t.FieldByName(QString::fromLatin1(c.first)).SetDisplayLabel(QString::fromUtf8(c.second));
    // These two columns stay in the data though the grid does not show them:
    // cxGridIntervalFocusedRowChanged needs zv_subdev to know whose balance to ask for.
    t.FieldByName(QStringLiteral("zv_subdev")).SetVisible(false);
    t.FieldByName(QStringLiteral("zv_actiontype")).SetVisible(false);
    t.First();
    {
        // refilled in one batch; the focus comes to the first row once it stands
        QSignalBlocker quiet(cxGridInterval);
        intervalRows_ = ds;
        cxGridInterval->Model()->SetCellText(QStringLiteral("voucheroutcome"), moneyCell);
        cxGridInterval->Model()->SetCellText(QStringLiteral("voucherincome"), moneyCell);
        cxGridInterval->SetGroupField(QStringLiteral("sd_text"));
        cxGridInterval->SetFooterSums({QStringLiteral("voucherincome"), QStringLiteral("voucheroutcome")});
        cxGridInterval->SetDataSet(intervalRows_);
    }
    if (cxGridInterval->RowCount() > 0)
        cxGridInterval->setCurrentIndex(cxGridInterval->model()->index(0, 0));
}

// Shows the balance of the focused row's sector before the period and over all bookings. The sign
// is returned minus handed out: 500 handed out and 300 returned give -200, money still to be
// accounted for.
void TVoucherForm::cxGridIntervalFocusedRowChanged(int dataRow, bool groupRow)
{
    guarded(ReportFailure, [&] {
        TDataSet* ds = intervalRows_.get();
        // Group headers, a cleared focus and a row outside the present data have no movement
        // behind them, so the labels stay as they are.
        if (groupRow || dataRow < 0 || !ds || dataRow >= ds->RecordCount())
            return;
        const int sectorCol = ds->FieldIndex(QStringLiteral("zv_subdev"));
        // Without a sector there is no balance to ask for.
        if (ds->IsNullAt(dataRow, sectorCol))
            return;
        const long long sector = ds->ValueAt(dataRow, sectorCol).toLongLong();
        const QString sectorText = ds->StringAt(dataRow, ds->FieldIndex(QStringLiteral("sd_text")));
        TParams p;
        // The comparison is strictly below the start date, so bookings of the first day belong to
        // the period and not to the opening balance. An empty date is taken as TDateTime 0.
        const QString from = TDBBaseMan::addprmvalPNM(p, QStringLiteral("zv_regdate"), ftDate,
                                                      TDateTime(vgRepFrom->IsNull() ? 0.0 : vgRepFrom->Value().toDouble()).ToQDate());
        TDataSetPtr s = fDBMan->GetDS(QStringLiteral("StartSaldo"),
                                      FormatSql(QStringLiteral("select (sum(zv_incomesum) - sum(zv_outcomesum)) as StartSaldo from zedavouchers "
                                                               "where (zv_subdev = %d) and (zv_regdate < %s)"),
                                                {sector, from}),
                                      &p);
        const double start = s->IsEmpty() ? 0.0 : s->Fields(0).AsFloat();
        // Deliberately without a date: the current balance covers every booking of the sector,
        // including those after the report's end date. The type criterion plays no part in either
        // balance.
        s = fDBMan->GetDS(QStringLiteral("StartSaldo"),
                          FormatSql(QStringLiteral("select (sum(zv_incomesum) - sum(zv_outcomesum)) as StartSaldo from zedavouchers where (zv_subdev = %d)"),
                                    {sector}));
        const double current = s->IsEmpty() ? 0.0 : s->Fields(0).AsFloat();
        fDBMan->freeDS(QStringLiteral("StartSaldo"));
        // The labels are written only after both queries have returned, so a query that throws
        // cannot leave a mixture of two sectors on screen.
        lblStartSaldo->setText(Format(QStringLiteral("Начално салдо: %.2f лв."), {start}));
        lblCurrent->setText(Format(QStringLiteral("Текущо състояние: %.2f лв."), {current}));
        lblSector->setText(QStringLiteral("Район/Сектор: ") + sectorText);
    });
}

// Fills two grids from the same criteria: totals by sector above, and by receiving employee below.
// The period is whatever the criteria say, not a fixed year. The difference is handed out minus
// returned, the opposite sign of the interval page's balance: 500 and 300 give 200 unreported.
void TVoucherForm::YearReport()
{
    TParams p;
    const QString cond = ReportCondition(p);
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("yearReport"),
        QStringLiteral("select sd_text, sum(zv_outcomesum) as YearOutcome, sum(zv_incomesum) as YearIncome, "
                       "(sum(zv_outcomesum) - sum(zv_incomesum)) as YearDiff from zedavouchers left join subdev on sd_id = zv_subdev\n")
            + cond + QStringLiteral("group by sd_text, zv_subdev order by sd_text"),
        &p);
    auto upper = copyOf(*ds);
    // The second query binds its own parameters, so the condition is built anew instead of adding
    // to the first set. Both queries group by zv_subdev too, which keeps two sectors of the same
    // name apart.
    TParams p2;
    const QString cond2 = ReportCondition(p2);
    ds = fDBMan->GetDS(
        QStringLiteral("yearReportDetail"),
        QStringLiteral("select res_txt, sum(zv_outcomesum) as EmployeeOutcome, sum(zv_incomesum) as EmployeeIncome, "
                       "(sum(zv_outcomesum) - sum(zv_incomesum)) as EmployeeDiff, sd_text from zedavouchers left join subdev on sd_id = zv_subdev "
                       "left join resolutors_nom on zv_subdevperson = res_id\n")
            + cond2 + QStringLiteral("group by sd_text, zv_subdev, res_txt order by sd_text, res_txt"),
        &p2);
    auto lower = copyOf(*ds);
    fDBMan->freeDS(QStringLiteral("yearReport"));
    fDBMan->freeDS(QStringLiteral("yearReportDetail"));
    label(*upper, QStringLiteral("sd_text"), QStringLiteral("Район"));
    label(*upper, QStringLiteral("yearoutcome"), QStringLiteral("Получени квитанции /лв./"));
    label(*upper, QStringLiteral("yearincome"), QStringLiteral("Отчетени квитанции /лв./"));
    label(*upper, QStringLiteral("yeardiff"), QStringLiteral("Неотчетени квитанции /лв./"));
    label(*lower, QStringLiteral("res_txt"), QStringLiteral("Служител"));
    label(*lower, QStringLiteral("employeeoutcome"), QStringLiteral("Получени квитанции /лв./"));
    label(*lower, QStringLiteral("employeeincome"), QStringLiteral("Отчетени квитанции /лв./"));
    label(*lower, QStringLiteral("employeediff"), QStringLiteral("Неотчетени квитанции /лв./"));
    label(*lower, QStringLiteral("sd_text"), QStringLiteral("Район"));
    // The stored tables are replaced only when both queries and all captions have succeeded; an
    // error before this point leaves the previous report in place.
    yearRows_ = std::move(upper);
    yearDetailRows_ = std::move(lower);
    cxGridYear->SetDataSet(TDataSetPtr(yearRows_));
    cxGridYear->SetFooterSums({QStringLiteral("yearoutcome"), QStringLiteral("yearincome"), QStringLiteral("yeardiff")});
    cxGridYearDetail->SetDataSet(TDataSetPtr(yearDetailRows_));
    cxGridYearDetail->SetGroupField(QStringLiteral("sd_text"));
    cxGridYearDetail->SetFooterSums({QStringLiteral("employeeoutcome"), QStringLiteral("employeeincome"), QStringLiteral("employeediff")});
    // Has to follow the SetDataSet calls, because the amount columns are found through the grid's
    // data set.
    showSums(cxGridYear);
    showSums(cxGridYearDetail);
    cxGridYear->SetCurrentDataRow(0);
    if (cxGridYearDetail->RowCount() > 0)
        cxGridYearDetail->setCurrentIndex(cxGridYearDetail->model()->index(0, 0));
}

// Turns returned amounts into a table with a row for each sector and employee and a column for
// each month. Handed-out amounts are not summed here, so with the type set to "handed out" the
// amounts are 0.
void TVoucherForm::MonthReport()
{
    TParams p;
    const QString cond = ReportCondition(p);
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("yearRepByMonth"),
        QStringLiteral("select sum(zv_incomesum) as MonthIncome, sd_text, res_txt, date_trunc('month', zv_regdate)::date as monthName "
                       "from zedavouchers left join subdev on sd_id = zv_subdev left join resolutors_nom on zv_subdevperson = res_id\n")
            + cond + QStringLiteral("group by sd_text, zv_subdev, res_txt, date_trunc('month', zv_regdate) order by sd_text, res_txt"),
        &p);
    // date_trunc brings each booking to the first of its month, so 5 and 17 March share one
    // column, headed by month and year. The shape names fields in the lower case PostgreSQL
    // returns, hence monthname for the alias monthName.
    TCrossTabShape shape;
    shape.RowFields = {QStringLiteral("sd_text"), QStringLiteral("res_txt")};
    shape.RowCaptions = {QStringLiteral("Район/Сектор"), QStringLiteral("Служител")};
    shape.ColumnField = QStringLiteral("monthname");
    shape.ColumnCaption = [](const QVariant& v) { return v.toDate().toString(QStringLiteral("MM.yyyy")); };
    shape.Measures = {QStringLiteral("monthincome")};
    TCrossTab ct = CrossTab(*ds, shape);
    fDBMan->freeDS(QStringLiteral("yearRepByMonth"));
    // The member keeps the finished table alongside the grid. As in YearReport, the amount
    // formatting comes after the grid has its data.
    monthRows_ = std::move(ct.Table);
    cxGridMonth->SetDataSet(TDataSetPtr(monthRows_));
    showSums(cxGridMonth);
    cxGridMonth->SetCurrentDataRow(0);
}

void TVoucherForm::vgRepRunClick()
{
    // Only the page in view is recalculated; the other pages keep the rows of their own last run,
    // even if the criteria have changed since.
    guarded(ReportFailure, [&] {
        QWidget* page = cxReportPages->currentWidget();
        if (page == tsYear) YearReport();
        else if (page == tsInterval) IntervalReport();
        else MonthReport();
    });
}

void TVoucherForm::miExportClick()
{
    guarded(QString(), [&] {
        QWidget* page = cxReportPages->currentWidget();
        // The year page has two grids, and the one last focused is exported: 1 means the upper,
        // any other value the detail. The other pages have one grid each.
        TDataGrid* grid = page == tsYear ? (lastYearGrid_ == 1 ? cxGridYear : cxGridYearDetail)
                          : page == tsInterval ? cxGridInterval
                                               : cxGridMonth;
        tSaveDialog svdlg;
        svdlg.Title = QStringLiteral("Запис на справката");
        svdlg.Filter = QStringLiteral("Excel|*.xlsx");
        svdlg.DefaultExt = QStringLiteral(".xlsx");
        if (!svdlg.Execute())
            return;
        // A page whose report has not been run has no data set. The exception leaves through
        // guarded, so nothing is exported.
        if (!grid->DataSet())
            throw EValidationError(QStringLiteral("Няма изготвена справка за запис."));
        ExportGridToExcel(*grid, svdlg.FileName, cxReportPages->tabText(cxReportPages->currentIndex()));
    });
}

} // namespace zeda
