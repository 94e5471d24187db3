/*
 * Lists receivables in an upper grid and the payments of the current one in a lower grid, and lets
 * the user add or reverse a payment through tbx::TCashDesk. Refresh fills the upper grid and ends
 * in ShowPayments, which takes the id from the current row and fills the lower one. The button
 * handlers read ids, sums and states back from the cells, so the column numbers and some cell
 * texts are shared between the filling and the reading code. After a write the window queries
 * again instead of patching a row. The payment dialog collects and checks input but writes nothing
 * itself.
 */
#include "host/app/CashDeskWindow.h"

#include "host/app/HostGuard.h"
#include "host/app/HostTable.h"
#include "host/app/TakeKindsEditor.h"
#include "host/common/Blink.h"
#include "host/common/KeyFilters.h"
#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/Layout.h"

#include <QKeyEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tbxhost {

using namespace tbx::ui;

namespace {

// Takes leva, not stotinki: a caller that holds 12345 stotinki passes 123.45.
QString Money(double sum) { return tbx::Format(QStringLiteral("%.2f"), {sum}); }

// Columns as wide as their texts, the last one to the grid's edge (set
// again, since a grid that keeps its size does not stretch it by itself).
void FitColumns(QTableWidget* g)
{
    g->resizeColumnsToContents();
    // The cap comes after the fit and before the stretch: a 500 pixel name column shrinks to 320,
    // and the last column can still grow to the edge.
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->columnWidth(c) > 320) g->setColumnWidth(c, 320);
    g->horizontalHeader()->setStretchLastSection(false);
    g->horizontalHeader()->setStretchLastSection(true);
}

QTableWidgetItem* Cell(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A null date gives an empty cell instead of a formatted zero date.
QString DateCell(tbx::TField& f)
{
    return f.IsNull() ? QString() : tbx::FormatDateTime(QStringLiteral("dd.mm.yyyy"), f.AsDateTime());
}

// A button that Enter presses while it has the focus, as Space does.
QPushButton* EnterButton(QPushButton* b, const QString& caption)
{
    b->setText(caption);
    b->setAutoDefault(true);
    return b;
}

} // namespace

// ---------------------------------------------------------------- payment dialog

TCashPaymentDialog::TCashPaymentDialog(const QString& info, long long rest, QWidget* parent) : QDialog(parent), rest_(rest)
{
    buildUi(info);
}

void TCashPaymentDialog::buildUi(const QString& info)
{
    setObjectName(QStringLiteral("CashPaymentDialog"));
    setWindowTitle(QStringLiteral("Плащане"));
    // TBX_NEW creates the member widgets while this layout is built, so nothing may use them above
    // this call.
    Apply(this, Column({
        TBX_NEW(lbInfo),
        Form({
            Field(QStringLiteral("Платена сума (лв.)"), TBX_NEW(edSum)),
            Field(QStringLiteral("Платежен документ"), TBX_NEW(edPayDoc)),
            Field(QStringLiteral("Дата на плащане"), TBX_NEW(dtpPayDate)),
        }),
        Row({Stretch(), TBX_NEW(btnOK), TBX_NEW(btnCancel)}),
    }));
    lbInfo->setText(info);
    lbInfo->setWordWrap(true);
    setMinimumWidth(460);
    // The whole rest is offered, so a full payment needs no typing; the text is selected below, so
    // that typing a smaller sum replaces it.
    edSum->setText(Money(double(rest_) / 100.0));
    tbx::SetKeyFilter(edSum, tbx::kfRealNumber);
    edPayDoc->setMaxLength(tbx::TCashDesk::MaxDocTextLength);
    edPayDoc->setMinimumWidth(220);
    dtpPayDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpPayDate->setCalendarPopup(true);
    dtpPayDate->setDate(QDate::currentDate());
    // Today is the upper bound, which keeps future dates out; btnOKClick therefore has no date
    // check.
    dtpPayDate->setMaximumDate(QDate::currentDate());
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel->setText(QStringLiteral("Отказ"));
    setTabOrder(edSum, edPayDoc);
    setTabOrder(edPayDoc, dtpPayDate);
    setTabOrder(dtpPayDate, btnOK);
    setTabOrder(btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded(QString(), [this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(tbx::mrCancel); });
    edSum->setFocus();
    edSum->selectAll();
}

// The checks go from the sum to the document number and stop at the first failure, so one field
// blinks at a time. Reaching done(mrOk) means that Amount and PayDoc will return usable values.
void TCashPaymentDialog::btnOKClick()
{
    const QString sum = tbx::Trim(edSum->text());
    double value = 0;
    if (sum.isEmpty()) {
        tbx::BlinkControl(edSum, QStringLiteral("Въведете платена сума!"));
        return;
    }
    // The sign is tested after the conversion to stotinki, so a positive sum that comes to 0
    // stotinki is refused too.
    if (!tbx::TryStrToFloat(sum, value) || tbx::TCashDesk::Stotinki(value) <= 0) {
        tbx::BlinkControl(edSum, QStringLiteral("Невалидна стойност за сума!"));
        return;
    }
    // Whole stotinki are compared, so the binary fraction of a double does not decide. With rest_
    // 5000, a typed 50 gives 5000 and passes, while 51 gives 5100 and is refused.
    if (tbx::TCashDesk::Stotinki(value) > rest_) {
        tbx::BlinkControl(edSum, QStringLiteral("Сумата надвишава дължимия остатък %1 лв.!").arg(Money(double(rest_) / 100.0)));
        return;
    }
    if (tbx::Trim(edPayDoc->text()).isEmpty()) {
        tbx::BlinkControl(edPayDoc, QStringLiteral("Въведете № на платежен документ!"));
        return;
    }
    done(tbx::mrOk);
}

// Parses the field again with the same trimming as btnOKClick, so after mrOk it gives the sum that
// was checked. Text that is not a number gives 0.
double TCashPaymentDialog::Amount() const
{
    double value = 0;
    return tbx::TryStrToFloat(tbx::Trim(edSum->text()), value) ? value : 0;
}

QString TCashPaymentDialog::PayDoc() const { return tbx::Trim(edPayDoc->text()); }

tbx::TDateTime TCashPaymentDialog::PayDate() const { return tbx::TDateTime::FromQDate(dtpPayDate->date()); }

// ---------------------------------------------------------------- the window

TCashDeskWindow::TCashDeskWindow(tbx::tHQExpBase& hqe, QWidget* parent)
    : QWidget(parent, Qt::Window), hqe_(hqe), desk_(*hqe.GetDBManager(), hqe.GetUserId())
{
    buildUi();
    // A failed first load shows its message and leaves the window open, so the user can try again
    // with the refresh button.
    Guarded(QStringLiteral("Грешка при зареждане на вземанията"), [this] { Refresh(); });
}

void TCashDeskWindow::buildUi()
{
    setObjectName(QStringLiteral("CashDeskWindow"));
    // The window deletes itself when closed, so it must be created with new, and a plain pointer
    // to it is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Каса"));
    resize(1100, 680);
    // Both grids must exist before Apply, which places them by pointer and does not create them as
    // TBX_NEW does for the others.
    grdTakes = NewHostTable(this, QStringLiteral("grdTakes"));
    grdPayments = NewHostTable(this, QStringLiteral("grdPayments"));
    // Tab leaves a grid for the next control; the arrows move inside it.
    grdTakes->setTabKeyNavigation(false);
    grdPayments->setTabKeyNavigation(false);
    Apply(this, Column({
        Group(QStringLiteral("Вземания"), Column({
            Row({Field(QStringLiteral("Търсене (номер, лице, ЕГН):"), TBX_NEW(edFind)), TBX_NEW(btnRefresh), Stretch()}),
            Item(grdTakes).Stretch(3),
            Row({TBX_NEW(btnPay), Stretch(), TBX_NEW(lblTotals)}),
        })).Stretch(3),
        Group(QStringLiteral("Плащания по избраното вземане"), Column({
            Item(grdPayments).Stretch(1),
            Row({TBX_NEW(btnStorno), Stretch()}),
        })).Stretch(2),
        Row({TBX_NEW(btnKinds), Stretch(), TBX_NEW(btnClose)}),
    }));
    edFind->setMinimumWidth(260);
    EnterButton(btnRefresh, QStringLiteral("Обнови"));
    EnterButton(btnPay, QStringLiteral("Плащане"));
    EnterButton(btnStorno, QStringLiteral("Сторно"));
    EnterButton(btnKinds, QStringLiteral("Видове вземания…"));
    EnterButton(btnClose, QStringLiteral("Затвори"));
    // A hidden button also drops out of the Tab order, so for other user classes Tab goes from
    // btnStorno on to btnClose.
    btnKinds->setVisible(hqe_.GetUserClass() == 1);

    setTabOrder(edFind, btnRefresh);
    setTabOrder(btnRefresh, grdTakes);
    setTabOrder(grdTakes, btnPay);
    setTabOrder(btnPay, grdPayments);
    setTabOrder(grdPayments, btnStorno);
    setTabOrder(btnStorno, btnKinds);
    setTabOrder(btnKinds, btnClose);

    const QString loadFailure = QStringLiteral("Грешка при зареждане на вземанията");
    const QString payFailure = QStringLiteral("Грешка при запис на плащане");
    // Each action is wrapped once and the wrapper is shared by its triggers: activating a row in a
    // grid does the same as the button below it, with the same error text.
    auto refresh = [this, loadFailure] { Guarded(loadFailure, [this] { btnRefreshClick(); }); };
    auto pay = [this, payFailure] { Guarded(payFailure, [this] { btnPayClick(); }); };
    auto storno = [this] { Guarded(QStringLiteral("Грешка при сторниране на плащане"), [this] { btnStornoClick(); }); };
    connect(btnRefresh, &QPushButton::clicked, this, refresh);
    connect(edFind, &QLineEdit::returnPressed, this, refresh);
    connect(btnPay, &QPushButton::clicked, this, pay);
    connect(grdTakes, &QTableWidget::activated, this, pay);
    connect(btnStorno, &QPushButton::clicked, this, storno);
    connect(grdPayments, &QTableWidget::activated, this, storno);
    connect(grdTakes, &QTableWidget::currentCellChanged, this,
            [this, loadFailure] { Guarded(loadFailure, [this] { ShowPayments(); }); });
    connect(btnKinds, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Грешка при редакция на видовете вземания"), [this] { btnKindsClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

// Rebuilds the upper grid from the database with the search text of edFind. A keepTakeId of 0 or
// less stands for the receivable that is current now.
void TCashDeskWindow::Refresh(int keepTakeId)
{
    // Must be read before clear(), which removes the item that holds the id.
    if (keepTakeId <= 0) keepTakeId = CurrentTakeId();
    // The query runs before the grid is touched, so if it throws, the old rows are still there.
    auto ds = desk_.LiveTakes(edFind->text());
    // Without the blocker, clear() and selectRow() could fire currentCellChanged and start
    // ShowPayments on a half-filled grid. It lasts to the end of the method and does not affect
    // grdPayments.
    const QSignalBlocker block(grdTakes);
    grdTakes->clear();
    grdTakes->setColumnCount(10);
    // clear() drops the header items as well, so the labels are set on each fill.
    grdTakes->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("Документ"), QStringLiteral("Вид"),
                                         QStringLiteral("Лице"), QStringLiteral("ЕГН/ЕИК"), QStringLiteral("Сума"),
                                         QStringLiteral("Платено"), QStringLiteral("Остатък"), QStringLiteral("Срок"),
                                         QStringLiteral("Създадено")});
    grdTakes->setColumnHidden(0, true);
    grdTakes->setRowCount(ds->RecordCount());
    long long owed = 0;
    // Row 0 is the fallback when the wanted receivable is not in the new result, and -1 means an
    // empty list. With ids 7, 9, 12 a keepTakeId of 9 ends at row 1, while 8 stays at row 0.
    int r = 0, keepRow = ds->IsEmpty() ? -1 : 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++r) {
        const int id = ds->FieldByName(QStringLiteral("tkr_id")).AsInteger();
        const double rest = ds->FieldByName(QStringLiteral("rest")).AsFloat();
        // Each rest is converted before it is added, so the total does not gather the rounding
        // errors of double.
        owed += tbx::TCashDesk::Stotinki(rest);
        auto* idItem = Cell(QString::number(id));
        // btnPayClick takes the rest from here as an integer and so need not parse the formatted
        // text of column 7.
        idItem->setData(Qt::UserRole, tbx::TCashDesk::Stotinki(rest));
        grdTakes->setItem(r, 0, idItem);
        grdTakes->setItem(r, 1, Cell(ds->FieldByName(QStringLiteral("docnum")).AsString()));
        grdTakes->setItem(r, 2, Cell(ds->FieldByName(QStringLiteral("kindname")).AsString()));
        grdTakes->setItem(r, 3, Cell(ds->FieldByName(QStringLiteral("cor_name")).AsString()));
        grdTakes->setItem(r, 4, Cell(ds->FieldByName(QStringLiteral("cor_egn")).AsString()));
        grdTakes->setItem(r, 5, Cell(Money(ds->FieldByName(QStringLiteral("tkr_price")).AsFloat()), true));
        grdTakes->setItem(r, 6, Cell(Money(ds->FieldByName(QStringLiteral("paid")).AsFloat()), true));
        grdTakes->setItem(r, 7, Cell(Money(rest), true));
        grdTakes->setItem(r, 8, Cell(DateCell(ds->FieldByName(QStringLiteral("tkr_duedate")))));
        grdTakes->setItem(r, 9, Cell(DateCell(ds->FieldByName(QStringLiteral("tkr_created")))));
        if (id == keepTakeId) keepRow = r;
    }
    FitColumns(grdTakes);
    // selectRow also makes the row current, which is what CurrentTakeId looks at.
    if (keepRow >= 0) grdTakes->selectRow(keepRow);
    lblTotals->setText(QStringLiteral("Вземания: %1; общ остатък: %2 лв.").arg(ds->RecordCount()).arg(Money(double(owed) / 100.0)));
    // Called directly because the blocked grid did not announce its new current row.
    ShowPayments();
}

// Empties the lower grid and disables btnStorno before it queries. With no receivable chosen, or
// after a failed query, the payments of the previous one are thus not left on show.
void TCashDeskWindow::ShowPayments()
{
    const int takeId = CurrentTakeId();
    grdPayments->clear();
    grdPayments->setColumnCount(6);
    grdPayments->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("Платежен документ"), QStringLiteral("Дата"),
                                            QStringLiteral("Сума"), QStringLiteral("Сторно"), QStringLiteral("Служител")});
    grdPayments->setColumnHidden(0, true);
    // clear() keeps the row count, so the old rows have to be removed separately.
    grdPayments->setRowCount(0);
    btnPay->setEnabled(takeId > 0);
    btnStorno->setEnabled(false);
    if (takeId <= 0) return;
    auto ds = desk_.PaymentsOf(takeId);
    grdPayments->setRowCount(ds->RecordCount());
    int r = 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++r) {
        const bool isReversal = !ds->FieldByName(QStringLiteral("tkp_reversalof")).IsNull();
        const bool reversed = ds->FieldByName(QStringLiteral("reversed")).AsInteger() == 1;
        grdPayments->setItem(r, 0, Cell(QString::number(ds->FieldByName(QStringLiteral("tkp_id")).AsInteger())));
        grdPayments->setItem(r, 1, Cell(ds->FieldByName(QStringLiteral("tkp_doctext")).AsString()));
        grdPayments->setItem(r, 2, Cell(DateCell(ds->FieldByName(QStringLiteral("tkp_date")))));
        grdPayments->setItem(r, 3, Cell(Money(ds->FieldByName(QStringLiteral("tkp_amount")).AsFloat()), true));
        // btnStornoClick reads this text as the state of the row: empty means it can be reversed,
        // and "сторно" is compared literally there, so both places must change together. A row
        // that is itself a reversal shows "сторно" whatever its reversed field says.
        grdPayments->setItem(r, 4, Cell(isReversal ? QStringLiteral("сторно") : reversed ? QStringLiteral("сторнирано") : QString()));
        grdPayments->setItem(r, 5, Cell(ds->FieldByName(QStringLiteral("res_txt")).AsString()));
    }
    FitColumns(grdPayments);
    if (grdPayments->rowCount() > 0) {
        // Some row has to be current before btnStorno is enabled, so that CurrentPaymentId has an
        // id to return; the last one of the result is taken.
        grdPayments->selectRow(grdPayments->rowCount() - 1);
        btnStorno->setEnabled(true);
    }
}

// The id is the text of hidden column 0. The result is 0 when there is no grid, no current row or
// no item, and callers treat 0 or less as nothing chosen.
int TCashDeskWindow::CurrentTakeId() const
{
    const int row = grdTakes ? grdTakes->currentRow() : -1;
    auto* item = row >= 0 ? grdTakes->item(row, 0) : nullptr;
    return item ? item->text().toInt() : 0;
}

int TCashDeskWindow::CurrentPaymentId() const
{
    const int row = grdPayments ? grdPayments->currentRow() : -1;
    auto* item = row >= 0 ? grdPayments->item(row, 0) : nullptr;
    return item ? item->text().toInt() : 0;
}

// Signals stay on here, unlike in Refresh, so a move to another row loads its payments through
// currentCellChanged. It relies on Refresh having put an id item into each row.
bool TCashDeskWindow::SelectTake(int takeId)
{
    for (int r = 0; r < grdTakes->rowCount(); ++r)
        if (grdTakes->item(r, 0)->text().toInt() == takeId) {
            grdTakes->selectRow(r);
            return true;
        }
    return false;
}

// The row must be one that Refresh has filled, since the items are used without a null test. The
// column numbers are those set in Refresh: 2 kind, 1 document, 3 person, 5 to 7 the sums.
QString TCashDeskWindow::takeInfo(int row) const
{
    return grdTakes->item(row, 2)->text() + QStringLiteral(" № ") + grdTakes->item(row, 1)->text() + QStringLiteral(", ")
           + grdTakes->item(row, 3)->text() + QStringLiteral("\nСума ") + grdTakes->item(row, 5)->text()
           + QStringLiteral(" лв., платено ") + grdTakes->item(row, 6)->text() + QStringLiteral(" лв., остатък ")
           + grdTakes->item(row, 7)->text() + QStringLiteral(" лв.");
}

void TCashDeskWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the window, as it closes a dialog; nothing here is unsaved.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TCashDeskWindow::btnRefreshClick() { Refresh(); }

void TCashDeskWindow::btnPayClick()
{
    const int row = grdTakes->currentRow();
    const int takeId = CurrentTakeId();
    if (takeId <= 0) {
        tbx::MessageDlg(QStringLiteral("Изберете вземане."), tbx::mtWarning, tbx::mbOK, 0);
        return;
    }
    // This is the rest as of the last Refresh, and it becomes the upper limit in the dialog.
    const long long rest = grdTakes->item(row, 0)->data(Qt::UserRole).toLongLong();
    if (rest <= 0) {
        tbx::MessageDlg(QStringLiteral("Вземането е изплатено."), tbx::mtInformation, tbx::mbOK, 0);
        return;
    }
    TCashPaymentDialog dlg(takeInfo(row), rest, this);
    if (tbx::ShowModal(&dlg) != tbx::mrOk) return;
    // If this throws, Refresh is skipped and the Guarded wrapper of the button shows the error;
    // the dialog's input is gone by then.
    desk_.RecordPayment(takeId, dlg.PayDoc(), dlg.PayDate(), dlg.Amount());
    // The id is passed on so that the same receivable stays chosen if it is still listed.
    Refresh(takeId);
}

void TCashDeskWindow::btnStornoClick()
{
    const int paymentId = CurrentPaymentId();
    const int row = grdPayments->currentRow();
    if (paymentId <= 0) {
        tbx::MessageDlg(QStringLiteral("Изберете плащане."), tbx::mtWarning, tbx::mbOK, 0);
        return;
    }
    // An id above 0 proves that row is valid, so the items can be used from here on. Any text in
    // column 4 rules out a reversal, and the text itself picks the message.
    if (!grdPayments->item(row, 4)->text().isEmpty()) {
        tbx::MessageDlg(grdPayments->item(row, 4)->text() == QStringLiteral("сторно")
                            ? QStringLiteral("Избраният ред е сторно и не може да бъде сторниран.")
                            : QStringLiteral("Плащането вече е сторнирано."),
                        tbx::mtWarning, tbx::mbOK, 0);
        return;
    }
    const QString what = grdPayments->item(row, 1)->text() + QStringLiteral(" от ") + grdPayments->item(row, 2)->text()
                         + QStringLiteral(" за ") + grdPayments->item(row, 3)->text() + QStringLiteral(" лв.");
    // No is the preset answer, so a hasty Enter does not reverse a payment.
    if (tbx::MessageDlg(QStringLiteral("Плащането с документ %1 ще бъде сторнирано.\rДа се продължи ли с операцията?").arg(what),
                        tbx::mtConfirmation, tbx::mbYesNo, 0, tbx::mbNo)
        != tbx::mrYes)
        return;
    desk_.RecordReversal(paymentId, tbx::Now());
    Refresh(CurrentTakeId());
}

void TCashDeskWindow::btnKindsClick()
{
    // The list shows the kind names, so it is loaded again when the editor returns true.
    if (EditTakeKinds(hqe_, this)) Refresh();
}

} // namespace tbxhost
