/*
 * Edits the rows of tk_kinds through a table and four buttons. The button handlers ask for a name
 * or a confirmation and pass it to AddKind, RenameKind or SetKindActive, which write to the
 * database and then call Reload. Reload reads the whole table again and restores the selection by
 * id, so the grid shows what is stored. The id and the active flag of a kind travel in the item
 * data of its name cell, where the handlers find them. EditTakeKinds is the way in that checks the
 * user class first.
 */
#include "host/app/TakeKindsEditor.h"

#include "host/app/HostGuard.h"
#include "host/app/HostTable.h"
#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tbxhost {

namespace {
constexpr int MaxKindNameLength = 150;   // characters, as the column holds them
}

TTakeKindsEditor::TTakeKindsEditor(tbx::TDBBaseMan& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("TakeKindsEditor"));
    setWindowTitle(QStringLiteral("Видове вземания"));
    resize(620, 420);
    auto* lay = new QHBoxLayout(this);
    grdKinds = NewHostTable(this, QStringLiteral("grdKinds"));
    // Tab leaves the grid for the buttons instead of walking through the cells.
    grdKinds->setTabKeyNavigation(false);
    grdKinds->setColumnCount(2);
    grdKinds->setHorizontalHeaderLabels({QStringLiteral("Вид вземане"), QStringLiteral("Активен")});
    // The name column takes the spare width; the last section would otherwise stretch too.
    grdKinds->horizontalHeader()->setStretchLastSection(false);
    grdKinds->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdKinds->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lay->addWidget(grdKinds, 1);
    auto* col = new QVBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("Добави"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnRename = new QPushButton(QStringLiteral("Преименувай"), this);
    btnRename->setObjectName(QStringLiteral("btnRename"));
    btnActive = new QPushButton(QStringLiteral("Деактивирай"), this);
    btnActive->setObjectName(QStringLiteral("btnActive"));
    btnClose = new QPushButton(QStringLiteral("Затвори"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    col->addWidget(btnAdd);
    col->addWidget(btnRename);
    col->addWidget(btnActive);
    col->addStretch();
    col->addWidget(btnClose);
    lay->addLayout(col);

    // Captured by value, since the handlers outlive this local.
    const QString failure = QStringLiteral("Грешка при запис на вид вземане");
    connect(btnAdd, &QPushButton::clicked, this, [this, failure] { Guarded(failure, [this] { btnAddClick(); }); });
    connect(btnRename, &QPushButton::clicked, this, [this, failure] { Guarded(failure, [this] { btnRenameClick(); }); });
    connect(btnActive, &QPushButton::clicked, this, [this, failure] { Guarded(failure, [this] { btnActiveClick(); }); });
    // Activating a row, with Enter for example, renames the kind just as the button does.
    connect(grdKinds, &QTableWidget::activated, this, [this, failure] { Guarded(failure, [this] { btnRenameClick(); }); });
    connect(grdKinds, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(tbx::mrOk); });
    // Last, because it ends in showCurrent, which needs the buttons to exist.
    Reload();
}

// Rebuilds the grid and selects the kind that was current before, or the first row if that kind is
// gone. Rows are sorted by name, so a renamed kind may move; that is why the selection is kept by
// id and not by row.
void TTakeKindsEditor::Reload()
{
    // Read before the rows are dropped, as dropping them loses the current row.
    const int keep = CurrentKindId();
    auto ds = db_.GetDS(QString(), QStringLiteral("select tkk_id, tkk_name, tkk_active from tk_kinds order by tkk_name, tkk_id"));
    grdKinds->setRowCount(0);
    grdKinds->setRowCount(ds->RecordCount());
    // -1 for an empty table, which leaves nothing selected.
    int r = 0, current = ds->IsEmpty() ? -1 : 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++r) {
        auto* name = new QTableWidgetItem(ds->Fields(1).AsString());
        name->setData(Qt::UserRole, ds->Fields(0).AsInteger());
        const bool active = ds->Fields(2).AsBoolean();
        // UserRole holds the id and the role after it the active flag; CurrentKindId and
        // CurrentKindActive read them back.
        name->setData(Qt::UserRole + 1, active);
        if (!active) name->setForeground(Qt::gray);
        grdKinds->setItem(r, 0, name);
        grdKinds->setItem(r, 1, new QTableWidgetItem(active ? QStringLiteral("да") : QStringLiteral("не")));
        if (ds->Fields(0).AsInteger() == keep) current = r;
    }
    if (current >= 0) grdKinds->selectRow(current);
    // With no kinds no row is selected and no signal comes, so the buttons are set from here.
    showCurrent();
}

// 0 means no kind: no current row, or a row whose items are not yet set, as happens while Reload
// is filling the grid.
int TTakeKindsEditor::CurrentKindId() const
{
    const int row = grdKinds ? grdKinds->currentRow() : -1;
    auto* item = row >= 0 ? grdKinds->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Also false when there is no current row, so showCurrent tests the id before it trusts this
// answer.
bool TTakeKindsEditor::CurrentKindActive() const
{
    const int row = grdKinds->currentRow();
    auto* item = row >= 0 ? grdKinds->item(row, 0) : nullptr;
    return item && item->data(Qt::UserRole + 1).toBool();
}

// The button names the opposite of the present state. Without a current kind it reads as for an
// active one and is disabled.
void TTakeKindsEditor::showCurrent()
{
    btnActive->setText(CurrentKindId() > 0 && !CurrentKindActive() ? QStringLiteral("Активирай") : QStringLiteral("Деактивирай"));
    btnActive->setEnabled(CurrentKindId() > 0);
    btnRename->setEnabled(CurrentKindId() > 0);
}

// Checks the trimmed name for being empty, too long or already taken, and tells the user which.
// exceptId leaves the kind being renamed out of the comparison, so a change of letter case alone
// is accepted; 0 for a new kind leaves out none. Kinds out of use count as taken too.
bool TTakeKindsEditor::nameAllowed(const QString& name, int exceptId)
{
    const QString text = tbx::Trim(name);
    if (text.isEmpty()) {
        tbx::MessageDlg(QStringLiteral("Въведете наименование на вида вземане."), tbx::mtWarning, tbx::mbOK, 0);
        return false;
    }
    // Counts code points, not UTF-16 units, so a character outside the basic plane counts as one.
    if (text.toUcs4().size() > MaxKindNameLength) {
        tbx::MessageDlg(QStringLiteral("Наименованието на вида вземане е по-дълго от %1 знака.").arg(MaxKindNameLength),
                        tbx::mtWarning, tbx::mbOK, 0);
        return false;
    }
    tbx::TParams p;
    // The name travels as a parameter; ph is the text that stands for it in the statement.
    const QString ph = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("name"), tbx::ftString, text);
    auto ds = db_.GetDS(QString(),
                        tbx::FormatSql(QStringLiteral("select count(*) from tk_kinds where tkk_id <> %d and upper(btrim(tkk_name)) = upper("),
                                       {exceptId})
                            + ph + QStringLiteral(")"),
                        &p);
    if (ds->Fields(0).AsInteger() > 0) {
        tbx::MessageDlg(QStringLiteral("Видът вземане \"%1\" вече съществува.").arg(text), tbx::mtWarning, tbx::mbOK, 0);
        return false;
    }
    return true;
}

// Stores the trimmed name, so "  Глоби с фиш " becomes "Глоби с фиш". The other columns are left
// to their defaults in the table.
int TTakeKindsEditor::AddKind(const QString& name)
{
    if (!nameAllowed(name, 0)) return 0;
    tbx::TParams p;
    const QString ph = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("name"), tbx::ftString, tbx::Trim(name));
    const int id = db_.GetDS(QString(), QStringLiteral("insert into tk_kinds (tkk_name) values (") + ph + QStringLiteral(") returning tkk_id"), &p)
                       ->Fields(0)
                       .AsInteger();
    Reload();
    // Reload has restored the former selection; the new kind is looked up by id, as its row
    // depends on the sorting.
    for (int r = 0; r < grdKinds->rowCount(); ++r)
        if (grdKinds->item(r, 0)->data(Qt::UserRole).toInt() == id) grdKinds->selectRow(r);
    return id;
}

// False for a refused name, and also when the update touches no row because the kind no longer
// exists.
bool TTakeKindsEditor::RenameKind(int kindId, const QString& name)
{
    if (kindId <= 0 || !nameAllowed(name, kindId)) return false;
    tbx::TParams p;
    const QString ph = tbx::TDBBaseMan::addprmvalPNM(p, QStringLiteral("name"), tbx::ftString, tbx::Trim(name));
    const int n = db_.ExecSql(QStringLiteral("update tk_kinds set tkk_name = ") + ph
                                  + tbx::FormatSql(QStringLiteral(" where tkk_id = %d"), {kindId}),
                              &p);
    Reload();
    return n > 0;
}

// Sets the given state rather than switching it, so repeating the present state still finds the
// row and returns true.
bool TTakeKindsEditor::SetKindActive(int kindId, bool active)
{
    if (kindId <= 0) return false;
    const int n = db_.ExecSql(tbx::FormatSql(QStringLiteral("update tk_kinds set tkk_active = %s where tkk_id = %d"),
                                             {active ? QStringLiteral("true") : QStringLiteral("false"), kindId}));
    Reload();
    return n > 0;
}

// A cancelled input box leaves everything as it was.
void TTakeKindsEditor::btnAddClick()
{
    QString name;
    if (tbx::InputQueryBG(QStringLiteral("Нов вид вземане"), QStringLiteral("Наименование:"), name)) AddKind(name);
}

void TTakeKindsEditor::btnRenameClick()
{
    // The grid's activation also leads here, so the disabled button alone does not rule out a
    // missing kind.
    const int id = CurrentKindId();
    if (id <= 0) {
        tbx::MessageDlg(QStringLiteral("Изберете вид вземане."), tbx::mtWarning, tbx::mbOK, 0);
        return;
    }
    // The present name is offered for editing. A current id above 0 means that the row and its
    // item exist.
    QString name = grdKinds->item(grdKinds->currentRow(), 0)->text();
    if (tbx::InputQueryBG(QStringLiteral("Преименуване на вид вземане"), QStringLiteral("Наименование:"), name)) RenameKind(id, name);
}

void TTakeKindsEditor::btnActiveClick()
{
    const int id = CurrentKindId();
    if (id <= 0) {
        tbx::MessageDlg(QStringLiteral("Изберете вид вземане."), tbx::mtWarning, tbx::mbOK, 0);
        return;
    }
    const QString name = grdKinds->item(grdKinds->currentRow(), 0)->text();
    // Putting a kind back into use needs no confirmation; taking it out does.
    if (!CurrentKindActive()) {
        SetKindActive(id, true);
        return;
    }
    if (tbx::MessageDlg(QStringLiteral("Видът вземане \"%1\" няма да се предлага повече. Да се деактивира ли?").arg(name),
                        tbx::mtConfirmation, tbx::mbYesNo, 0, tbx::mbNo)
        == tbx::mrYes)
        SetKindActive(id, false);
}

// The class is checked here, so the rule holds whichever window asks for the editor. True says
// that the editor was shown, not that something was changed.
bool EditTakeKinds(tbx::tHQExpBase& hqe, QWidget* parent)
{
    if (hqe.GetUserClass() != 1) {
        tbx::MessageDlg(QStringLiteral("Видовете вземания се редактират само от администратор."), tbx::mtWarning, tbx::mbOK, 0);
        return false;
    }
    TTakeKindsEditor dlg(*hqe.GetDBManager(), parent);
    tbx::ShowModal(&dlg);
    return true;
}

} // namespace tbxhost
