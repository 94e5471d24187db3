/*
 * Builds Qt dialogs entirely in their constructors: those that need data query it there through
 * the TDBBaseMan they are given, and file-local helpers supply the shared button rows, date texts
 * and grids. A dialog ends through done() with mrOk or mrCancel, and the input dialogs write
 * nothing themselves, so a caller reads the widgets or Text() after mrOk. The classifier editor is
 * the exception: it writes to fclfvalues at once and rereads its list after each write. In the
 * SQL, whole numbers go in through FormatSql, while text typed by a user travels as a bound
 * parameter. The one piece of process-wide state is the file opener, which SetFileOpener swaps and
 * OpenWithAssociatedProgram consults.
 */
#include "host/comps/HostDialogs.h"

#include "host/comps/Dialogs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace tbx {

namespace {

// Hands both buttons back through the reference parameters, so a dialog can pass its own btnOK and
// btnCancel members. Only Cancel is connected here; the caller must connect OK, because what has
// to happen before closing differs between dialogs. The returned row has no parent until the
// caller adds it to a layout.
QHBoxLayout* OkCancelRow(QDialog* dlg, QPushButton*& ok, QPushButton*& cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), dlg);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Enter in a single-line field triggers OK.
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Отказ"), dlg);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dlg, [dlg] { dlg->done(mrCancel); });
    return row;
}

// A "Затвори" button at the right of the dialog's last row; it closes with mrOk.
void AddCloseRow(QDialog* dlg, QVBoxLayout* lay)
{
    auto* close = new QPushButton(QStringLiteral("Затвори"), dlg);
    close->setObjectName(QStringLiteral("btnClose"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    lay->addLayout(row);
    QObject::connect(close, &QPushButton::clicked, dlg, [dlg] { dlg->done(mrOk); });
}

// Gives an empty string for a null field, otherwise the date, with the time added only when there
// is one. A value of 45000.5 leaves 0.5 after its whole day is taken off and gets hours and
// minutes; 45000.0 leaves 0 and shows the date alone.
QString DateText(TField& f)
{
    if (f.IsNull()) return QString();
    const TDateTime d = f.AsDateTime();
    // The tolerance is a fraction of a day, under a tenth of a millisecond, so floating-point
    // noise doesn't count as a time. In this mask "nn" is minutes, since "mm" already means the
    // month.
    return FormatDateTime(d.Value - double(DateOf(d)) > 1e-9 ? QStringLiteral("dd.mm.yyyy hh:nn") : QStringLiteral("dd.mm.yyyy"), d);
}

// Makes a read-only grid that selects whole rows and takes its column count from the headings. It
// starts with no rows; the caller sets the row count before filling cells.
QTableWidget* NewGrid(QWidget* parent, const QString& name, const QStringList& heads)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setColumnCount(heads.size());
    g->setHorizontalHeaderLabels(heads);
    return g;
}

// States of a document of one type (0 every type), newest first, in a grid of their own.
QTableWidget* NewStatesGrid(QWidget* parent, TDBBaseMan& db, int docId, int stateType,
                            const std::vector<std::pair<int, QString>>& states)
{
    QTableWidget* g = NewGrid(parent, QStringLiteral("grdStates"),
                              {QStringLiteral("Дата"), QStringLiteral("Състояние"), QStringLiteral("Служител"), QStringLiteral("Коментар")});
    // The left join keeps a log entry whose stl_user matches no row in resolutors_nom; its
    // employee cell is then empty.
    QString sql = FormatSql(QStringLiteral("select stl_date, stl_type, stl_state, res_txt, stl_comment from statelog "
                                           "left join resolutors_nom on res_id = stl_user where stl_docid = %d"),
                            {docId});
    // Zero and negative types both leave the filter out.
    if (stateType > 0) sql += FormatSql(QStringLiteral(" and stl_type = %d"), {stateType});
    // stl_id settles the order of entries that carry the same date, so the later-numbered one
    // comes first.
    auto ds = db.GetDS(QString(), sql + QStringLiteral(" order by stl_date desc, stl_id desc"));
    // The rows must exist before the loop, because QTableWidget does not place an item outside its
    // current row count.
    g->setRowCount(ds->RecordCount());
    int r = 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++r) {
        const int state = ds->FieldByName(QStringLiteral("stl_state")).AsInteger();
        // The number itself is the fallback text, so a state without a pair in the list still
        // shows something: state 7 with no name appears as "7". If an id occurs twice in the list,
        // the later text wins, as the search runs to the end.
        QString stateText = QString::number(state);
        for (const auto& [id, text] : states)
            if (id == state) stateText = text;
        // The table takes ownership of the items set here and below.
        g->setItem(r, 0, new QTableWidgetItem(DateText(ds->FieldByName(QStringLiteral("stl_date")))));
        g->setItem(r, 1, new QTableWidgetItem(stateText));
        g->setItem(r, 2, new QTableWidgetItem(ds->FieldByName(QStringLiteral("res_txt")).AsString()));
        g->setItem(r, 3, new QTableWidgetItem(ds->FieldByName(QStringLiteral("stl_comment")).AsString()));
    }
    g->resizeColumnsToContents();
    return g;
}

// Holds the replaceable opener in a function-local static, created on first use. It starts out
// empty, which OpenWithAssociatedProgram takes as "use the desktop's own program". Returning a
// reference lets SetFileOpener assign to it.
TFileOpener& FileOpener()
{
    static TFileOpener opener;
    return opener;
}

} // namespace

// ---------------------------------------------------------------- classifier editor

THostFCLFEditor::THostFCLFEditor(TDBBaseMan& db, int classId, int master, const QString& caption, QWidget* parent)
    : QDialog(parent), db_(db), classId_(classId), master_(master)
{
    setObjectName(QStringLiteral("HostFCLFEditor"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Номенклатура") : caption);
    resize(520, 420);
    auto* lay = new QHBoxLayout(this);
    lstValues = new QListWidget(this);
    lstValues->setObjectName(QStringLiteral("lstValues"));
    lay->addWidget(lstValues, 1);
    auto* col = new QVBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("Добави"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnRename = new QPushButton(QStringLiteral("Преименувай"), this);
    btnRename->setObjectName(QStringLiteral("btnRename"));
    btnDeactivate = new QPushButton(QStringLiteral("Деактивирай"), this);
    btnDeactivate->setObjectName(QStringLiteral("btnDeactivate"));
    btnClose = new QPushButton(QStringLiteral("Затвори"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    col->addWidget(btnAdd);
    col->addWidget(btnRename);
    col->addWidget(btnDeactivate);
    col->addStretch();
    col->addWidget(btnClose);
    lay->addLayout(col);

    // Turns a member function into a click handler that reports a std::exception in a message box.
    // Database errors from the three editing buttons would otherwise leave a Qt slot, which Qt
    // does not support. Code that calls AddValue, RenameValue or DeactivateValue directly gets the
    // exception itself.
    auto guard = [this](void (THostFCLFEditor::*fn)()) {
        return [this, fn] {
            try {
                (this->*fn)();
            } catch (const std::exception& e) {
                MessageDlg(QStringLiteral("Грешка при запис на номенклатура :\r") + ExceptionText(e), mtError, mbOK, 0);
            }
        };
    };
    connect(btnAdd, &QPushButton::clicked, this, guard(&THostFCLFEditor::btnAddClick));
    connect(btnRename, &QPushButton::clicked, this, guard(&THostFCLFEditor::btnRenameClick));
    connect(btnDeactivate, &QPushButton::clicked, this, guard(&THostFCLFEditor::btnDeactivateClick));
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Comes last, since it needs the list widget to exist.
    Reload();
}

// Rebuilds the list from the database and selects the same value again if it is still there.
void THostFCLFEditor::Reload()
{
    // Must be read before clear(), which drops the current item.
    const int keep = CurrentValueId();
    QString sql = FormatSql(QStringLiteral("select fcval_id, fcval_text from fclfvalues where fcval_cid = %d and fcval_uid = 0"),
                            {classId_});
    // Without a master value the list covers the class under all its masters.
    if (master_ > 0) sql += FormatSql(QStringLiteral(" and fcval_master = %d"), {master_});
    auto ds = db_.GetDS(QString(), sql + QStringLiteral(" order by fcval_id"));
    lstValues->clear();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Giving the list to the item's constructor already inserts it, so no addItem is needed,
        // and the list owns it.
        auto* item = new QListWidgetItem(ds->Fields(1).AsString(), lstValues);
        // The id travels with the item under UserRole; CurrentValueId and AddValue find values by
        // it, not by row or text.
        item->setData(Qt::UserRole, ds->Fields(0).AsInteger());
        if (ds->Fields(0).AsInteger() == keep) lstValues->setCurrentItem(item);
    }
}

// Returns 0 when nothing is selected, and the button handlers take 0 or less as "no choice".
int THostFCLFEditor::CurrentValueId() const
{
    auto* item = lstValues ? lstValues->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Checks a text before it is stored and tells the user why it is refused, so callers need no
// message of their own. exceptId leaves one value out of the duplicate search: renaming value 7
// from "abc" to "ABC" passes because row 7 is skipped, but is refused if value 9 already reads
// "Abc". AddValue passes 0, which stands for no value in this class.
bool THostFCLFEditor::textAllowed(const QString& text, int exceptId)
{
    if (Trim(text).isEmpty()) {
        MessageDlg(QStringLiteral("Въведете текст на стойността."), mtWarning, mbOK, 0);
        return false;
    }
    TParams p;
    // addprmvalPNM adds the text to the parameters and gives the placeholder to splice into the
    // SQL, so quotes in the text cannot change the statement.
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("t"), ftString, Trim(text));
    // The search has the same scope as the list: this class, active values and, if set, this
    // master. The text of a deactivated value can therefore be used again.
    QString sql = FormatSql(QStringLiteral("select count(*) from fclfvalues where fcval_cid = %d and fcval_uid = 0 and fcval_id <> %d"),
                            {classId_, exceptId});
    if (master_ > 0) sql += FormatSql(QStringLiteral(" and fcval_master = %d"), {master_});
    // Letter case and outer spaces are ignored. The parameter needs no trim in SQL because it was
    // trimmed before binding.
    sql += QStringLiteral(" and upper(trim(fcval_text)) = upper(") + ph + QStringLiteral(")");
    if (db_.GetDS(QString(), sql, &p)->Fields(0).AsInteger() > 0) {
        MessageDlg(QStringLiteral("Стойността \"%1\" вече съществува.").arg(Trim(text)), mtWarning, mbOK, 0);
        return false;
    }
    return true;
}

// Inserts the value, rereads the list and selects the new row. A refused text returns 0 before
// anything is written.
int THostFCLFEditor::AddValue(const QString& text)
{
    if (!textAllowed(text, 0)) return 0;
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("t"), ftString, Trim(text));
    // The insert goes through GetDS because "returning" yields a row with the new id. The key is
    // one above the highest in the whole class, counting deactivated values and other masters:
    // keys 1, 2 and 5 give 6, and an empty class gives 1. Without a master, fcval_master is stored
    // as 0.
    auto ds = db_.GetDS(QString(),
                        FormatSql(QStringLiteral("insert into fclfvalues (fcval_cid, fcval_key, fcval_master, fcval_uid, fcval_text) "
                                                 "values (%d, (select coalesce(max(fcval_key), 0) + 1 from fclfvalues where fcval_cid = %d), %d, 0, "),
                                  {classId_, classId_, master_ > 0 ? master_ : 0})
                            + ph + QStringLiteral(") returning fcval_id"),
                        &p);
    const int id = ds->Fields(0).AsInteger();
    Reload();
    // Reload has put the selection back on the former value, so it is moved to the new one here.
    for (int i = 0; i < lstValues->count(); ++i)
        if (lstValues->item(i)->data(Qt::UserRole).toInt() == id) lstValues->setCurrentRow(i);
    return id;
}

// True only if a row was changed. An id below 1 or a refused text returns false without touching
// the database or the list.
bool THostFCLFEditor::RenameValue(int valueId, const QString& text)
{
    if (valueId <= 0 || !textAllowed(text, valueId)) return false;
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("t"), ftString, Trim(text));
    // The class id in the condition keeps this editor from changing a value of another class; such
    // an id matches no row and the result is false.
    const int n = db_.ExecSql(QStringLiteral("update fclfvalues set fcval_text = ") + ph
                                  + FormatSql(QStringLiteral(" where fcval_id = %d and fcval_cid = %d"), {valueId, classId_}),
                              &p);
    Reload();
    return n > 0;
}

// Marks the value instead of deleting it. After the reload its id is no longer in the list, so the
// previous selection is not restored.
bool THostFCLFEditor::DeactivateValue(int valueId)
{
    if (valueId <= 0) return false;
    const int n = db_.ExecSql(FormatSql(QStringLiteral("update fclfvalues set fcval_uid = %d where fcval_id = %d and fcval_cid = %d"),
                                        {DeactivatedFCLFUid, valueId, classId_}));
    Reload();
    return n > 0;
}

void THostFCLFEditor::btnAddClick()
{
    QString text;
    // The new id is not needed here: textAllowed reports a refusal and AddValue selects the new
    // row.
    if (InputQueryBG(QStringLiteral("Нова стойност"), QStringLiteral("Текст на стойността:"), text)) AddValue(text);
}

void THostFCLFEditor::btnRenameClick()
{
    const int id = CurrentValueId();
    if (id <= 0) {
        MessageDlg(QStringLiteral("Изберете стойност."), mtWarning, mbOK, 0);
        return;
    }
    // The input box opens with the present text, so the user edits it instead of typing it anew.
    // currentItem() cannot be null here, as the id above came from it.
    QString text = lstValues->currentItem()->text();
    if (InputQueryBG(QStringLiteral("Преименуване"), QStringLiteral("Нов текст на стойността:"), text)) RenameValue(id, text);
}

void THostFCLFEditor::btnDeactivateClick()
{
    const int id = CurrentValueId();
    if (id <= 0) {
        MessageDlg(QStringLiteral("Изберете стойност."), mtWarning, mbOK, 0);
        return;
    }
    // Only mrYes goes ahead; any other answer leaves the value active.
    if (MessageDlg(QStringLiteral("Стойността \"%1\" няма да се предлага повече. Да се деактивира ли?")
                       .arg(lstValues->currentItem()->text()),
                   mtConfirmation, mbYesNo, 0, mbNo)
        == mrYes)
        DeactivateValue(id);
}

// ---------------------------------------------------------------- registration parameters

THostRegParamsEditor::THostRegParamsEditor(TDBBaseMan& db, const QString& current, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HostRegParamsEditor"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Параметри за регистрация") : caption);
    const TRegParams p = TRegParams::Parse(current);
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbnRegInd = new QComboBox(this);
    cbnRegInd->setObjectName(QStringLiteral("cbnRegInd"));
    // Added before the query rows so that it has index 0, the fallback used when the stored index
    // is not found.
    cbnRegInd->addItem(QStringLiteral("(няма)"), 0);
    auto ds = db.GetDS(QString(), QStringLiteral("select regind_id, ri_text, ri_prefix from regind_nom order by regind_id"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString prefix = ds->Fields(2).AsString();
        cbnRegInd->addItem(ds->Fields(1).AsString() + (prefix.isEmpty() ? QString() : QStringLiteral(" (") + prefix + QStringLiteral(")")),
                           ds->Fields(0).AsInteger());
    }
    // findData gives -1 for an id that is not in the list, and max turns that into 0, the "(няма)"
    // entry. The choice is made only after the entries are loaded.
    cbnRegInd->setCurrentIndex(std::max(0, cbnRegInd->findData(p.RegIndId)));
    form->addRow(QStringLiteral("Регистров индекс:"), cbnRegInd);
    auto* seriesRow = new QHBoxLayout;
    chbSeries = new QCheckBox(QStringLiteral("своя серия"), this);
    chbSeries->setObjectName(QStringLiteral("chbSeries"));
    chbSeries->setChecked(p.HasSeries);
    edSeries = new QLineEdit(p.Series, this);
    edSeries->setObjectName(QStringLiteral("edSeries"));
    // Sets the starting state by hand, because the toggled connection is made further down, after
    // setChecked has run.
    edSeries->setEnabled(p.HasSeries);
    seriesRow->addWidget(chbSeries);
    seriesRow->addWidget(edSeries, 1);
    form->addRow(QStringLiteral("Серия на номера:"), seriesRow);
    seService = new QSpinBox(this);
    seService->setObjectName(QStringLiteral("seService"));
    // The range must come before setValue: a spin box stops at 99 by default, so a stored 150
    // would be cut to 99.
    seService->setRange(0, 999999);
    seService->setValue(std::max(0, p.ServiceId));
    // Qt shows this text in place of the number at the minimum, here 0, so 0 reads as "no
    // service".
    seService->setSpecialValueText(QStringLiteral("(няма)"));
    form->addRow(QStringLiteral("Услуга:"), seService);
    chbLinked = new QCheckBox(QStringLiteral("свързва се с документа, от който е създаден"), this);
    chbLinked->setObjectName(QStringLiteral("chbLinked"));
    chbLinked->setChecked(p.Linked);
    form->addRow(QStringLiteral("Свързан документ:"), chbLinked);
    lay->addLayout(form);
    lay->addLayout(OkCancelRow(this, btnOK, btnCancel));
    connect(chbSeries, &QCheckBox::toggled, edSeries, &QWidget::setEnabled);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
}

// Builds the parameter text from the present state of the widgets, so it can be called after the
// dialog has closed, as long as the object lives.
QString THostRegParamsEditor::Text() const
{
    TRegParams p;
    p.RegIndId = cbnRegInd->currentData().toInt();
    p.HasSeries = chbSeries->isChecked();
    // A series typed before the box was cleared stays in the disabled field but is left out of the
    // result. A ticked box with an empty field still keeps HasSeries true.
    p.Series = p.HasSeries ? Trim(edSeries->text()) : QString();
    p.ServiceId = seService->value();
    p.Linked = chbLinked->isChecked();
    return p.ToText();
}

// ---------------------------------------------------------------- text

THostTextDialog::THostTextDialog(const QString& caption, const QString& label, const QString& text, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HostTextDialog"));
    setWindowTitle(caption);
    resize(520, 320);
    auto* lay = new QVBoxLayout(this);
    lblPrompt = new QLabel(label, this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    lay->addWidget(lblPrompt);
    mmText = new QPlainTextEdit(text, this);
    mmText->setObjectName(QStringLiteral("mmText"));
    lay->addWidget(mmText, 1);
    lay->addLayout(OkCancelRow(this, btnOK, btnCancel));
    // Accepts any text, an empty one included; the caller reads mmText afterwards.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
}

// ---------------------------------------------------------------- action dialog

THostActionDialog::THostActionDialog(QWidget* panel, const QString& caption, std::function<bool()> check,
                                     std::function<bool()> save, QWidget* parent)
    : QDialog(parent), panel_(panel), panelParent_(panel ? panel->parentWidget() : nullptr),
      panelVisible_(panel && !panel->isHidden()), check_(std::move(check)), save_(std::move(save))
{
    // The initialisers have already noted the panel's parent and whether it was hidden, before the
    // code below moves it; GiveBackPanel relies on both. The panel and its former parent must
    // outlive the loan, as only raw pointers are kept.
    setObjectName(QStringLiteral("HostActionDialog"));
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);
    if (panel_) {
        // Taken out of its old layout first, so that layout stops managing a widget that is about
        // to change parents.
        if (panelParent_ && panelParent_->layout()) panelParent_->layout()->removeWidget(panel_);
        // Adding the panel to this layout also makes the dialog its parent.
        lay->addWidget(panel_, 1);
        // Needed because the panel may have been hidden where it came from, and changing parents
        // hides a widget too.
        panel_->show();
        // At least 420 by 200 for the panel, plus room for margins and the button row. A size hint
        // of 300 by 250 becomes 420 by 250, and the dialog 444 by 310.
        resize(panel_->sizeHint().expandedTo(QSize(420, 200)) + QSize(24, 60));
    }
    lay->addLayout(OkCancelRow(this, btnOK, btnCancel));
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // If the check or the save throws, done() is never reached: the error is shown and the
        // dialog stays open with the user's input.
        try {
            btnOKClick();
        } catch (const std::exception& e) {
            MessageDlg(QStringLiteral("Грешка при запис :\r") + ExceptionText(e), mtError, mbOK, 0);
        }
    });
}

// The panel must leave before the base destructor runs, because Qt deletes a widget's remaining
// children and would destroy the caller's panel.
THostActionDialog::~THostActionDialog()
{
    GiveBackPanel();
}

// An empty check or save counts as passed. The save never runs after a failed check, and a false
// from either keeps the dialog open without a message from here, so the callbacks have to explain
// the refusal.
void THostActionDialog::btnOKClick()
{
    if (check_ && !check_()) return;
    if (save_ && !save_()) return;
    done(mrOk);
}

// Can be called early by the owner and again by the destructor; clearing panel_ at the end makes
// the second call do nothing.
void THostActionDialog::GiveBackPanel()
{
    if (!panel_) return;
    if (layout()) layout()->removeWidget(panel_);
    // setParent hides the widget, so the remembered visibility is restored only after the move. A
    // panel that had no parent becomes parentless again and is not deleted with the dialog.
    panel_->setParent(panelParent_);
    if (panelParent_ && panelParent_->layout()) panelParent_->layout()->addWidget(panel_);
    panel_->setVisible(panelVisible_);
    panel_ = nullptr;
}

// ---------------------------------------------------------------- state log

THostStateLogDialog::THostStateLogDialog(TDBBaseMan& db, int docId, int stateType,
                                         const std::vector<std::pair<int, QString>>& states, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HostStateLogDialog"));
    setWindowTitle(QStringLiteral("История на състоянията"));
    resize(640, 360);
    auto* lay = new QVBoxLayout(this);
    // The caller supplies the state names, so they can fit the chosen state type.
    grdStates = NewStatesGrid(this, db, docId, stateType, states);
    lay->addWidget(grdStates);
    AddCloseRow(this, lay);
}

// ---------------------------------------------------------------- document card

THostDocumentCard::THostDocumentCard(TDBBaseMan& db, int docId, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HostDocumentCard"));
    resize(720, 680);
    // The document is joined to its own table for the parent, and the left join keeps a document
    // without one. The kind is the first caption by pk_order among the plugin's rows with register
    // 'F'.
    auto ds = db.GetDS(QString(),
                       FormatSql(QStringLiteral("select d.doc_idtxt, d.doc_dtzav, d.doc_dtcor, d.doc_dtend, d.doc_dtclose, d.doc_about, "
                                                "d.doc_plugid, p.doc_idtxt as parent_idtxt, p.doc_dtzav as parent_dtzav, "
                                                "(select pk_caption from hq_plugkinds where pk_plugid = d.doc_plugid and pk_register = 'F' "
                                                "order by pk_order limit 1) as kind "
                                                "from documents d left join documents p on p.doc_id = d.doc_parent where d.doc_id = %d"),
                                 {docId}));
    // Thrown from the constructor, so no card exists for an unknown document and the caller has to
    // handle the exception.
    if (ds->IsEmpty()) throw EDatabaseError(QStringLiteral("Няма документ с номер %1").arg(docId));
    const QString number = ds->FieldByName(QStringLiteral("doc_idtxt")).AsString();
    setWindowTitle(QStringLiteral("Документ № ") + number);
    auto* lay = new QVBoxLayout(this);
    auto* grp = new QGroupBox(QStringLiteral("Регистрация"), this);
    auto* form = new QFormLayout(grp);
    // Creates one value label, stores it in the member passed by reference and adds its form row.
    // The text can be selected with the mouse for copying.
    auto label = [&](QLabel*& l, const QString& name, const QString& text, const QString& caption) {
        l = new QLabel(text, grp);
        l->setObjectName(name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, l);
    };
    QString kind = ds->FieldByName(QStringLiteral("kind")).AsString();
    // Falls back to the plugin number when no caption is found: plugin 12 shows as "вид 12".
    if (kind.isEmpty()) kind = QStringLiteral("вид %1").arg(ds->FieldByName(QStringLiteral("doc_plugid")).AsInteger());
    label(lblNumber, QStringLiteral("lblNumber"), number, QStringLiteral("Номер:"));
    label(lblRegDate, QStringLiteral("lblRegDate"), DateText(ds->FieldByName(QStringLiteral("doc_dtzav"))), QStringLiteral("Регистриран на:"));
    label(lblDocDate, QStringLiteral("lblDocDate"), DateText(ds->FieldByName(QStringLiteral("doc_dtcor"))), QStringLiteral("Дата на документа:"));
    label(lblEndDate, QStringLiteral("lblEndDate"), DateText(ds->FieldByName(QStringLiteral("doc_dtend"))), QStringLiteral("Срок:"));
    label(lblCloseDate, QStringLiteral("lblCloseDate"), DateText(ds->FieldByName(QStringLiteral("doc_dtclose"))), QStringLiteral("Приключен на:"));
    label(lblKind, QStringLiteral("lblKind"), kind, QStringLiteral("Вид:"));
    QString parentText = ds->FieldByName(QStringLiteral("parent_idtxt")).AsString();
    // The date is added only when there is a parent number, so a document without a parent gets an
    // empty label, not a stray "от".
    if (!parentText.isEmpty())
        parentText += QStringLiteral(" от ") + DateText(ds->FieldByName(QStringLiteral("parent_dtzav")));
    label(lblParent, QStringLiteral("lblParent"), parentText, QStringLiteral("Към документ:"));
    lay->addWidget(grp);

    auto* grpCors = new QGroupBox(QStringLiteral("Кореспонденти"), this);
    auto* cl = new QVBoxLayout(grpCors);
    lstCors = new QListWidget(grpCors);
    lstCors->setObjectName(QStringLiteral("lstCors"));
    // A name stored with the document goes before the one in coresp; nullif makes an empty dc_name
    // count as missing.
    auto cors = db.GetDS(QString(),
                         FormatSql(QStringLiteral("select coalesce(nullif(dc_name, ''), cor_name) as name, cor_egn, cor_city, cor_addr "
                                                  "from doccor left join coresp on cor_id = dc_corid where dc_docid = %d order by dc_order, dc_id"),
                                   {docId}));
    for (cors->First(); !cors->Eof(); cors->Next()) {
        // Only filled parts are joined, so no empty commas appear. A name with no identifier, a
        // city and no street gives "name, city", as Trim removes the space left by the missing
        // street.
        QStringList parts{cors->Fields(0).AsString()};
        if (!cors->Fields(1).AsString().isEmpty()) parts << QStringLiteral("ЕГН/ЕИК ") + cors->Fields(1).AsString();
        const QString addr = Trim(cors->Fields(2).AsString() + QChar(' ') + cors->Fields(3).AsString());
        if (!addr.isEmpty()) parts << addr;
        lstCors->addItem(parts.join(QStringLiteral(", ")));
    }
    lstCors->setMaximumHeight(70);
    cl->addWidget(lstCors);
    // Together with the height limit this keeps the group small, so spare height goes to the state
    // history, added last with stretch 1.
    grpCors->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    lay->addWidget(grpCors);

    auto* grpAbout = new QGroupBox(QStringLiteral("Относно"), this);
    auto* al = new QVBoxLayout(grpAbout);
    mmAbout = new QPlainTextEdit(ds->FieldByName(QStringLiteral("doc_about")).AsString(), grpAbout);
    mmAbout->setObjectName(QStringLiteral("mmAbout"));
    mmAbout->setReadOnly(true);
    mmAbout->setMaximumHeight(70);
    al->addWidget(mmAbout);
    grpAbout->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    lay->addWidget(grpAbout);

    auto* grpStates = new QGroupBox(QStringLiteral("История на състоянията"), this);
    auto* sl = new QVBoxLayout(grpStates);
    // Type 0 takes in all state types, and with no names given the states appear as their numbers.
    grdStates = NewStatesGrid(grpStates, db, docId, 0, {});
    sl->addWidget(grdStates);
    lay->addWidget(grpStates, 1);

    AddCloseRow(this, lay);
}

// ---------------------------------------------------------------- follow-up document

THostFollowUpDialog::THostFollowUpDialog(TDBBaseMan& db, int parentId, int docKind, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HostFollowUpDialog"));
    setWindowTitle(QStringLiteral("Регистриране на свързан документ"));
    resize(520, 180);
    auto ds = db.GetDS(QString(), FormatSql(QStringLiteral("select doc_idtxt, doc_dtzav from documents where doc_id = %d"), {parentId}));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // An unknown parent leaves the label empty and does not throw, unlike the document card.
    lblParent = new QLabel(ds->IsEmpty() ? QString()
                                         : ds->Fields(0).AsString() + QStringLiteral(" от ") + DateText(ds->Fields(1)),
                           this);
    lblParent->setObjectName(QStringLiteral("lblParent"));
    form->addRow(QStringLiteral("Към документ:"), lblParent);
    form->addRow(QStringLiteral("Вид:"), new QLabel(QString::number(docKind), this));
    edAbout = new QLineEdit(this);
    edAbout->setObjectName(QStringLiteral("edAbout"));
    form->addRow(QStringLiteral("Относно:"), edAbout);
    dtpDocDate = new QDateEdit(QDate::currentDate(), this);
    dtpDocDate->setObjectName(QStringLiteral("dtpDocDate"));
    // This is a Qt mask, where "MM" is the month and "mm" would be minutes, unlike the masks given
    // to FormatDateTime.
    dtpDocDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpDocDate->setCalendarPopup(true);
    form->addRow(QStringLiteral("Дата на документа:"), dtpDocDate);
    lay->addLayout(form);
    lay->addLayout(OkCancelRow(this, btnOK, btnCancel));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// Closes with mrOk only when the subject has more than spaces in it. Nothing is registered here;
// the caller takes edAbout and dtpDocDate from the closed dialog.
void THostFollowUpDialog::btnOKClick()
{
    if (Trim(edAbout->text()).isEmpty()) {
        MessageDlg(QStringLiteral("Въведете относно на документа."), mtWarning, mbOK, 0);
        return;
    }
    done(mrOk);
}

// ---------------------------------------------------------------- templates

QString ComposeTemplateText(TDBBaseMan& db, int docId, int templateId, int userId)
{
    // A missing template or document throws, while a missing user only leaves its field empty.
    auto tpl = db.GetDS(QString(), FormatSql(QStringLiteral("select tpl_body from hq_templates where tpl_id = %d"), {templateId}));
    if (tpl->IsEmpty()) throw EDatabaseError(QStringLiteral("Няма шаблон с номер %1").arg(templateId));
    // The correspondents are gathered into one comma-separated value, with the same name choice
    // and order as on the document card.
    auto doc = db.GetDS(QString(),
                        FormatSql(QStringLiteral("select doc_idtxt, doc_dtzav, doc_dtcor, doc_about, "
                                                 "(select pk_caption from hq_plugkinds where pk_plugid = doc_plugid and pk_register = 'F' "
                                                 "order by pk_order limit 1) as kind, "
                                                 "(select string_agg(coalesce(nullif(dc_name, ''), cor_name), ', ' order by dc_order, dc_id) "
                                                 "from doccor left join coresp on cor_id = dc_corid where dc_docid = doc_id) as cors "
                                                 "from documents where doc_id = %d"),
                                  {docId}));
    if (doc->IsEmpty()) throw EDatabaseError(QStringLiteral("Няма документ с номер %1").arg(docId));
    auto user = db.GetDS(QString(), FormatSql(QStringLiteral("select res_txt from resolutors_nom where res_id = %d"), {userId}));
    // The Fields() indexes follow the column order of the select above, so a column added or moved
    // there must be matched here.
    const std::vector<std::pair<QString, QString>> fields = {
        {QStringLiteral("{doc_idtxt}"), doc->Fields(0).AsString()},
        {QStringLiteral("{doc_dtzav}"), DateText(doc->Fields(1))},
        {QStringLiteral("{doc_dtcor}"), DateText(doc->Fields(2))},
        {QStringLiteral("{doc_about}"), doc->Fields(3).AsString()},
        {QStringLiteral("{doc_kind}"), doc->Fields(4).AsString()},
        {QStringLiteral("{correspondents}"), doc->Fields(5).AsString()},
        {QStringLiteral("{user}"), user->IsEmpty() ? QString() : user->Fields(0).AsString()},
        {QStringLiteral("{today}"), FormatDateTime(QStringLiteral("dd.mm.yyyy"), Date())},
    };
    QString body = tpl->Fields(0).AsString();
    // Replaces each occurrence of a key. Values are escaped because the body is HTML: an ampersand
    // or angle bracket in doc_about shows as a character and cannot break the page. A name in
    // braces that is not in the list stays in the text as it is.
    for (const auto& [key, value] : fields) body.replace(key, value.toHtmlEscaped());
    return body;
}

// Returns the former opener so the caller can put it back later. An empty function restores the
// desktop's own handling.
TFileOpener SetFileOpener(TFileOpener opener)
{
    TFileOpener previous = FileOpener();
    FileOpener() = std::move(opener);
    return previous;
}

// An installed opener takes over completely and its result is returned. Otherwise fromLocalFile
// turns the path into a file URL, which openUrl needs to treat it as a local file.
bool OpenWithAssociatedProgram(const QString& path)
{
    if (FileOpener()) return FileOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tbx
