/*
 * Edits the articles of an ordinance that a document cites, and in search mode offers the articles
 * already stored as a tree of check boxes that becomes an SQL condition. Init comes first, since
 * it supplies the database manager and opens the memory table behind the grid. In input mode
 * LoadDocArticles fills that table, the grid and buttons change it, and SaveDocArticles or
 * UpdateData writes it out; the sign of a row's id tells what has to be done with it. Both saves
 * leave the table alone until settleWrites learns that the transaction was committed. In search
 * mode InitSearchTree builds the nodes and GetSearchCondition reads the checked ones.
 */
#include "zeda/subforms/frmDocArticles.h"

#include "host/comps/TComboBoxNew.h"
#include "host/comps/Dialogs.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/Params.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/MemTableModel.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tbx;

namespace zeda {

namespace {

// Under this role a tree item keeps a plain pointer to its TArticleNodeData; the object itself
// belongs to nodeData_.
constexpr int kNodeDataRole = Qt::UserRole + 1;

const QString kChlen = QStringLiteral("artChlen");
const QString kAlineq = QStringLiteral("artAlineq");
const QString kTochka = QStringLiteral("artTochka");
const QString kParagraph = QStringLiteral("artParagraph");
const QString kNaredba = QStringLiteral("artNaredba");
// Null for a row not yet stored, the da_id for a stored one, and the negated da_id for a stored
// one marked removed: 57 becomes -57.
const QString kId = QStringLiteral("artId");
// Marks a stored row whose ordinance text was replaced after loading, so that UpdateData rewrites
// it. Cleared again once the write is committed.
const QString kChanged = QStringLiteral("Changed");

bool isBlank(const QString& s) { return Trim(s).isEmpty(); }

} // namespace

// The memory table as the grid edits it: a typed cell is posted at once (so the
// caption counts it), texts are kept to the field's size, and the ordinance
// column follows the combo, never the keyboard.
// The cell editor takes no more characters than the field holds.
class TArticlesDelegate : public QStyledItemDelegate {
public:
    TArticlesDelegate(TMemTable& t, TMemTableModel& m, QObject* parent) : QStyledItemDelegate(parent), t_(t), m_(m) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* ed = QStyledItemDelegate::createEditor(parent, option, index);
        // Grid columns and table fields are numbered separately, so the column is translated
        // before the field's size is looked up. Fields without a size set no limit; an article
        // cell stops at 10 characters.
        const int field = m_.FieldOfColumn(index.column());
        if (auto* le = qobject_cast<QLineEdit*>(ed); le && field >= 0 && t_.FieldDef(field).Size > 0)
            le->setMaxLength(t_.FieldDef(field).Size);
        return ed;
    }

private:
    // Both are borrowed. The delegate is a child of the grid, which the form's destructor deletes
    // before the model and the table.
    TMemTable& t_;
    TMemTableModel& m_;
};

TfrmArticles::TfrmArticles()
    : QWidget(nullptr), mtArticles(std::make_unique<TMemTable>())
{
    setObjectName(QStringLiteral("frmArticles"));
    // The four short parts come first because buildUi gives columns 0 to 3 the same narrow width
    // and lets the last visible column, the ordinance, take the rest.
    mtArticles->AddField(kChlen, ftString, 10);
    mtArticles->AddField(kAlineq, ftString, 10);
    mtArticles->AddField(kTochka, ftString, 10);
    mtArticles->AddField(kParagraph, ftString, 10);
    mtArticles->AddField(kNaredba, ftString, 100);
    mtArticles->AddField(kId, ftInteger);
    mtArticles->AddField(kChanged, ftBoolean);
    mtArticles->FieldByName(kChlen).SetDisplayLabel(QStringLiteral("Чл."));
    mtArticles->FieldByName(kAlineq).SetDisplayLabel(QStringLiteral("Ал."));
    mtArticles->FieldByName(kTochka).SetDisplayLabel(QStringLiteral("Т."));
    mtArticles->FieldByName(kParagraph).SetDisplayLabel(QStringLiteral("Пар."));
    mtArticles->FieldByName(kNaredba).SetDisplayLabel(QStringLiteral("Наредба"));
    mtArticles->FieldByName(kId).SetVisible(false);
    mtArticles->FieldByName(kChanged).SetVisible(false);
    // A stored row marked removed keeps its negated id until UpdateData deletes it;
    // rows not yet stored (no id) stay visible.
    mtArticles->SetOnFilterRecord([](const TMemRow& r) { return r.IsNull(kId) || r.AsInteger(kId) > 0; });
    buildUi();
}

TfrmArticles::~TfrmArticles()
{
    // With the guard empty the group box is left alone, and neither the tree nor the panel is
    // touched.
    if (grpGuard_) {
        DeInitSearchTree();
        ReturnInfoPanel();
        // The grid and an editor still open in it write into the memory table:
        // they go before it does.
        delete grpOsonovanie;
    }
    // The model is a child of this widget, so left to ~QWidget it would go only after the members,
    // when the memory table it refers to no longer exists.
    delete model_;
    nodeData_.clear();
}

void TfrmArticles::buildUi()
{
    using namespace tbx::ui;
    TBX_NEW(lblNaredba)->setText(QStringLiteral("Наредба"));
    TBX_NEW(cbnNaredba)->setMinimumContentsLength(30);
    lblNaredba->setBuddy(cbnNaredba);
    Apply(TBX_NEW(pnlNaredba), Row({lblNaredba, Item(cbnNaredba).Stretch(1)}));

    model_ = new TMemTableModel(*mtArticles, this);
    // The ordinance is chosen in the tree, never typed; an emptied part stays an empty text.
    model_->ReadOnlyFields = {kNaredba.toLower()};
    model_->EmptyTextIsNull = false;
    // A cell typed in the grid is posted by the model, not by the methods here, so this hook is
    // what keeps the count in the caption current.
    model_->AfterPost = [this](int) { mtArticlesAfterPost(); };
    TBX_NEW(dbhntgrdArticles)->setModel(model_);
    dbhntgrdArticles->setItemDelegate(new TArticlesDelegate(*mtArticles, *model_, dbhntgrdArticles));
    dbhntgrdArticles->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbhntgrdArticles->setSelectionMode(QAbstractItemView::SingleSelection);
    dbhntgrdArticles->verticalHeader()->setDefaultSectionSize(dbhntgrdArticles->fontMetrics().height() + 8);
    dbhntgrdArticles->verticalHeader()->hide();
    dbhntgrdArticles->setMinimumHeight(110);
    for (int c = 0; c < 4; ++c)
        dbhntgrdArticles->setColumnWidth(c, 60);
    dbhntgrdArticles->horizontalHeader()->setStretchLastSection(true);

    TBX_NEW(btnAdd)->setText(QStringLiteral("Добави"));
    TBX_NEW(btnRemove)->setText(QStringLiteral("Премахни"));
    Apply(TBX_NEW(pnlButtons), Row({btnAdd, btnRemove, Stretch()}));

    TBX_NEW(srcTree)->setHeaderHidden(true);
    srcTree->setExpandsOnDoubleClick(false);
    TBX_NEW(btnClear)->setText(QStringLiteral("Изчиства избраните криетерии"));

    // Everything visible sits inside the one group box, because that box alone moves into a
    // document's panel while this widget stays behind as its home.
    Apply(this, Column({
        Group(TBX_NEW(grpOsonovanie), QStringLiteral("Нарушена наредба и точки"), Column({
            pnlNaredba,
            Item(dbhntgrdArticles).Stretch(1),
            pnlButtons,
            Item(srcTree).Stretch(1),
            btnClear,
        })).Stretch(1),
    }));
    grpGuard_ = grpOsonovanie;
    // The home place is recorded once the layout has been applied and the box has a place in it;
    // ReturnInfoPanel puts it back there.
    infoHome_ = tbx::PlaceOf(grpOsonovanie);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(cbnNaredba, &TComboBoxNew::Changed, this, [this] { cbnNaredbaChange(); });
    connect(dbhntgrdArticles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { syncCurrentRow(); });
    connect(srcTree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { srcTreeItemChanged(item, column); });
    // The filter sees key presses before the combo does, which lets Ctrl+Enter be taken away from
    // it.
    cbnNaredba->installEventFilter(this);
    NameKeyInHint(cbnNaredba, QStringLiteral("Ctrl+Enter – редакция на наредбите"));

    showModeParts();
    SetInEdit(false);
    refreshCaption();
}

void TfrmArticles::Init(tHQExpBase* HQE, TShowMode mode)
{
    HQE_ = HQE;
    // Without an HQE there is no database manager; the methods that load, save or build the tree
    // use dbMan_ without checking it, so they need a real one.
    dbMan_ = HQE ? HQE->GetDBManager() : nullptr;
    mode_ = mode;
    if (!mtArticles->Active())
        mtArticles->Open();
    // The filter hides the rows marked removed. Code that has to reach them switches it off and on
    // again.
    mtArticles->SetFiltered(true);
    showModeParts();
    // Lifts any restriction by doc_plugid: treeSql adds that condition only for a value above 0.
    // SetPlugId therefore belongs after Init.
    plugId_ = -1;
    refreshCaption();
}

void TfrmArticles::SetMode(TShowMode mode)
{
    mode_ = mode;
    showModeParts();
    refreshCaption();
}

void TfrmArticles::showModeParts()
{
    // The parts of both modes live in the same group box and exist from the start; switching the
    // mode only shows one set and hides the other, so rows and check marks survive it.
    const bool search = mode_ == daSearch;
    pnlNaredba->setVisible(!search);
    dbhntgrdArticles->setVisible(!search);
    pnlButtons->setVisible(!search);
    srcTree->setVisible(search);
    btnClear->setVisible(search);
}

void TfrmArticles::GetInfoPanel(QWidget* parent)
{
    if (!parent)
        return;
    // Only the group box changes its parent. The combo, grid and tree go with it, and their
    // signals still arrive here.
    tbx::PlaceOnto(grpOsonovanie, parent);
}

void TfrmArticles::ReturnInfoPanel()
{
    // A second call does nothing, because the box is already back under this widget. The
    // destructor relies on that when the owner has returned the panel before.
    if (!grpGuard_ || grpOsonovanie->parentWidget() == this)
        return;
    tbx::PutBack(grpOsonovanie, infoHome_);
}

void TfrmArticles::SetGroupCaption(const QString& caption)
{
    groupCaption_ = caption;
    refreshCaption();
}

void TfrmArticles::refreshCaption()
{
    if (mode_ == daSearch) {
        grpOsonovanie->setTitle(groupCaption_.isEmpty() ? QStringLiteral("Нарушена наредба и точки") : groupCaption_);
        return;
    }
    // In input mode a caption set by the owner wins over the count. With neither a caption nor an
    // open table the title stays as it is.
    if (!groupCaption_.isEmpty())
        grpOsonovanie->setTitle(groupCaption_);
    else if (mtArticles->Active())
        grpOsonovanie->setTitle(Format(QStringLiteral("Нарушени точки бр. - %d"), {ArticleCount()}));
}

int TfrmArticles::ArticleCount()
{
    if (!mtArticles->Active())
        return 0;
    // A row still being edited is posted first so that it counts; asking for the count, and so
    // refreshing the caption, can end an edit. While the filter is on, removed rows are left out:
    // three rows with one marked removed give 2.
    if (mtArticles->State() == dsEdit || mtArticles->State() == dsInsert)
        mtArticles->Post();
    return mtArticles->RecordCount();
}

TDataSetModel* TfrmArticles::ArticlesModel() const { return model_; }

void TfrmArticles::reloadGrid()
{
    // Records count from 1 and model rows from 0, so record 3 is row 2. The position is read
    // before the refresh and selected again after it; an empty table gives -1 and selects nothing.
    const int row = mtArticles->Active() && !mtArticles->IsEmpty() ? mtArticles->RecNo() - 1 : -1;
    model_->Refresh();
    if (row >= 0 && row < model_->rowCount())
        dbhntgrdArticles->setCurrentIndex(model_->index(row, 0));
}

// The row the user stands on in the grid is the memory table's current row.
void TfrmArticles::syncCurrentRow()
{
    const QModelIndex cur = dbhntgrdArticles->currentIndex();
    // Grid row 0 is record 1. An index past the last record is ignored, so a stale selection
    // cannot move the table.
    if (cur.isValid() && mtArticles->Active() && cur.row() < mtArticles->RecordCount())
        mtArticles->SetRecNo(cur.row() + 1);
}

int TfrmArticles::naredbaId() const { return cbnNaredba->Get_ID(); }

// A negative id means that nothing is chosen, and the rows then get an empty ordinance text.
QString TfrmArticles::naredbaText() const { return naredbaId() < 0 ? QString() : cbnNaredba->Text(); }

void TfrmArticles::LoadNaredba(int id)
{
    // Like a choice of the user: rows follow the ordinance and the owner hears of it.
    cbnNaredba->Set_ID(id);
}

void TfrmArticles::ClearData()
{
    if (mtArticles->Active())
        mtArticles->EmptyTable();
    {
        // Clearing the combo is not a choice of the user: with its signals blocked
        // cbnNaredbaChange does not run and the owner is not called.
        const QSignalBlocker block(cbnNaredba);
        cbnNaredba->SetItemIndex(-1);
    }
    // No ordinance counts as loaded now, so the next UpdateData with one chosen sees it as
    // changed.
    loadedNaredba_ = -1;
    if (mode_ == daSearch)
        btnClearClick();
    refreshCaption();
}

void TfrmArticles::SetInEdit(bool b)
{
    // The flag does more than the buttons show: btnRemoveClick does nothing without it, and a
    // change of the combo leaves the rows as they are.
    inEdit_ = b;
    btnAdd->setEnabled(b);
    btnRemove->setEnabled(b);
    // Both the model and the grid's edit triggers are switched, so that cells open for typing only
    // when the model takes the result.
    model_->Editable = b;
    dbhntgrdArticles->setEditTriggers(b ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                        : QAbstractItemView::NoEditTriggers);
}

// ----------------------------------------------------------------- input mode

void TfrmArticles::btnAddClick()
{
    try {
        if (!mtArticles->Active())
            mtArticles->Open();
        mtArticles->Append();
        // The parts start as empty texts, not nulls, the same as a cell emptied in the grid.
        mtArticles->FieldByName(kChlen).SetAsString(QString());
        mtArticles->FieldByName(kAlineq).SetAsString(QString());
        mtArticles->FieldByName(kTochka).SetAsString(QString());
        mtArticles->FieldByName(kParagraph).SetAsString(QString());
        mtArticles->FieldByName(kNaredba).SetAsString(naredbaText());
        // A new row needs no change mark: its null id alone makes UpdateData insert it.
        mtArticles->FieldByName(kChanged).SetAsBoolean(false);
        mtArticles->Post();
        // The row's position is taken before the reload, which moves the grid's selection and with
        // it the current record.
        const int row = mtArticles->RecNo() - 1;
        reloadGrid();
        const QModelIndex cell = model_->index(row, model_->ColumnOfField(mtArticles->FieldIndex(kChlen)));
        dbhntgrdArticles->setCurrentIndex(cell);
        // The cell editor opens only where the user can type at once; a row added while the grid
        // is hidden or read-only is just selected.
        if (inEdit_ && dbhntgrdArticles->isVisible())
            dbhntgrdArticles->edit(cell);
        mtArticlesAfterPost();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Грешка при добавяне на точка :\r") + ExceptionText(e));
    }
}

void TfrmArticles::btnRemoveClick()
{
    try {
        if (!inEdit_ || !mtArticles->Active())
            return;
        // The open edit is posted before the record moves to the row selected in the grid, so that
        // the typed text stays with its own row.
        if (mtArticles->State() == dsEdit || mtArticles->State() == dsInsert)
            mtArticles->Post();
        syncCurrentRow();
        if (mtArticles->IsEmpty() || !dbhntgrdArticles->currentIndex().isValid())
            return;
        TField& id = mtArticles->FieldByName(kId);
        // A row the database has never seen can simply go. A stored one has to be remembered until
        // the save, so its id is negated: 57 becomes -57, the filter hides the row, and UpdateData
        // later deletes da_id 57. The absolute value keeps the result negative whatever the sign
        // was.
        if (id.IsNull()) {
            mtArticles->Delete();
        } else {
            const int stored = id.AsInteger();
            mtArticles->Edit();
            id.SetAsInteger(-qAbs(stored));
            mtArticles->Post();
        }
        reloadGrid();
        mtArticlesAfterPost();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Грешка при премахване на точка :\r") + ExceptionText(e));
    }
}

void TfrmArticles::mtArticlesAfterPost() { refreshCaption(); }

void TfrmArticles::cbnNaredbaChange()
{
    // While LoadDocArticles sets the combo from the database, rows must not be rewritten or marked
    // as changed, and the owner should not hear of a choice.
    if (loading_)
        return;
    try {
        if (inEdit_ && mtArticles->Active()) {
            const QString text = naredbaText();
            if (mtArticles->State() == dsEdit || mtArticles->State() == dsInsert)
                mtArticles->Post();
            // Removed rows follow as well: they are deleted by id, never rewritten.
            mtArticles->SetFiltered(false);
            for (mtArticles->First(); !mtArticles->Eof(); mtArticles->Next()) {
                // Rows that already carry the text are skipped, so picking the same ordinance
                // again marks nothing as changed.
                if (mtArticles->FieldByName(kNaredba).AsString() == text)
                    continue;
                mtArticles->Edit();
                mtArticles->FieldByName(kNaredba).SetAsString(text);
                // Only stored rows are marked; a row without an id is inserted with the combo's
                // ordinance anyway.
                if (!mtArticles->FieldByName(kId).IsNull())
                    mtArticles->FieldByName(kChanged).SetAsBoolean(true);
                mtArticles->Post();
            }
            mtArticles->SetFiltered(true);
            // The loop has left the table at its end, so the current record goes back to the first
            // visible row before the grid is reloaded from it.
            mtArticles->First();
            reloadGrid();
        }
        // Stands outside the edit check: the owner hears of a new ordinance even when the rows do
        // not follow it.
        if (OnNaredbaChange)
            OnNaredbaChange(cbnNaredba);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Грешка при смяна на наредба :\r") + ExceptionText(e));
    }
}

bool TfrmArticles::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbnNaredba && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            // Qt does not support exceptions that leave an event handler, so a failure in the
            // owner's code is reported here.
            try {
                if (OnNaredbaKeyDown)
                    OnNaredbaKeyDown(cbnNaredba);
            } catch (const std::exception& e) {
                ShowError(QStringLiteral("Грешка при редакция на наредбите :\r") + ExceptionText(e));
            }
            // The key counts as handled even with no handler set or after a failure; the combo
            // does not get Ctrl+Enter.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString TfrmArticles::CheckArticles()
{
    // An empty answer means that the rows may be saved. Rows without an ordinance are refused,
    // while a document with no rows passes without one.
    if (ArticleCount() > 0 && naredbaId() <= 0)
        return QStringLiteral("Изберете наредба, към която се отнасят нарушените точки !");
    return QString();
}

void TfrmArticles::LoadDocArticles(int docId, int purpose)
{
    if (!mtArticles->Active())
        mtArticles->Open();
    mtArticles->EmptyTable();
    // Kept for UpdateData, which takes no purpose of its own and gives this one to the rows it
    // inserts.
    purpose_ = purpose;
    QString sql = FormatSql(QStringLiteral("Select *, fcval_text from DOCARTICLES Left join FCLFVALUES on fcval_id = "
                                        "da_naredba where da_docid = %d"),
                         {docId});
    // Purpose 0 means no restriction: the document's rows of every purpose are loaded.
    if (purpose != 0)
        sql += FormatSql(QStringLiteral(" and da_purpose=%d"), {purpose});
    sql += QStringLiteral(" order by da_id");
    TDataSetPtr ds = dbMan_->GetDS(QStringLiteral("wqCDoc"), sql);

    loading_ = true;
    try {
        ds->First();
        // The combo holds one ordinance for all rows, and the first row by da_id decides it, even
        // if that row is left out below for lack of a text. UpdateData compares the combo with
        // this value to see whether it was changed.
        loadedNaredba_ = ds->Eof() ? -1 : ds->FieldByName(QStringLiteral("da_naredba")).AsInteger();
        if (loadedNaredba_ > 0)
            cbnNaredba->Set_ID(loadedNaredba_);
        else
            cbnNaredba->SetItemIndex(-1);
        for (; !ds->Eof(); ds->Next()) {
            // A row whose ordinance has no text in the classifier cannot be shown
            // under the combo's ordinance: it is left out and the rest still loads.
            const QString naredba = ds->FieldByName(QStringLiteral("fcval_text")).AsString();
            if (naredba.isEmpty())
                continue;
            mtArticles->Append();
            mtArticles->FieldByName(kChlen).SetAsString(ds->FieldByName(QStringLiteral("da_chlen")).AsString());
            mtArticles->FieldByName(kAlineq).SetAsString(ds->FieldByName(QStringLiteral("da_alinej")).AsString());
            mtArticles->FieldByName(kTochka).SetAsString(ds->FieldByName(QStringLiteral("da_tochka")).AsString());
            mtArticles->FieldByName(kParagraph).SetAsString(ds->FieldByName(QStringLiteral("da_paragraf")).AsString());
            mtArticles->FieldByName(kNaredba).SetAsString(naredba);
            mtArticles->FieldByName(kId).SetAsInteger(ds->FieldByName(QStringLiteral("da_id")).AsInteger());
            mtArticles->FieldByName(kChanged).SetAsBoolean(false);
            mtArticles->Post();
        }
    } catch (...) {
        // The flag has to drop on failure too, or later choices in the combo would be ignored. The
        // rows read so far stay and are shown, and the caller gets the exception.
        loading_ = false;
        mtArticles->ClearChangeMarks();
        reloadGrid();
        refreshCaption();
        throw;
    }
    loading_ = false;
    // Filling the table counts as changing it. With the marks cleared, UpdateStatus reports only
    // what is edited from here on, and UpdateData does not rewrite untouched rows.
    mtArticles->ClearChangeMarks();
    mtArticles->First();
    reloadGrid();
    // A loaded document starts read-only; the owner calls SetInEdit(true) when editing begins.
    SetInEdit(false);
    refreshCaption();
}

int TfrmArticles::insertRow(int docId, int purpose)
{
    TParams params;
    // Writes the table's current record, so the caller positions it first. The column list and the
    // value list grow side by side and must keep the same order.
    QString cols = QStringLiteral("da_docid,da_naredba,da_chlen,da_alinej,da_tochka,da_paragraf");
    // The ordinance comes from the combo, not from the text in the row. The two numbers are
    // formatted into the statement, while the typed texts go in as parameters.
    QString vals = FormatSql(QStringLiteral("%d,%d"), {docId, naredbaId()});
    vals += QStringLiteral(",") + TDBBaseMan::addprmvalPNM(params, QStringLiteral("da_chlen"), ftString,
                                                         Trim(mtArticles->FieldByName(kChlen).AsString()));
    vals += QStringLiteral(",") + TDBBaseMan::addprmvalPNM(params, QStringLiteral("da_alinej"), ftString,
                                                         Trim(mtArticles->FieldByName(kAlineq).AsString()));
    vals += QStringLiteral(",") + TDBBaseMan::addprmvalPNM(params, QStringLiteral("da_tochka"), ftString,
                                                         Trim(mtArticles->FieldByName(kTochka).AsString()));
    vals += QStringLiteral(",") + TDBBaseMan::addprmvalPNM(params, QStringLiteral("da_paragraf"), ftString,
                                                         Trim(mtArticles->FieldByName(kParagraph).AsString()));
    // Purpose 0 leaves the column out of the insert, so the database gives it its default.
    if (purpose != 0) {
        cols += QStringLiteral(",da_purpose");
        vals += FormatSql(QStringLiteral(",%d"), {purpose});
    }
    // The insert is run as a query because of its returning clause: the one field that comes back
    // is the new row's da_id.
    TDataSetPtr ds = dbMan_->GetDS(
        QStringLiteral("wqDAIns"),
        QStringLiteral("insert into docarticles(%1) values (%2) returning da_id").arg(cols, vals), &params);
    return ds->Fields(0).AsInteger();
}

// The rows count as stored only when the writes are committed. Until then the
// table stays as the user left it, so after a rollback the next save writes
// every row again (new rows inserted, changed ones updated, removed ones deleted).
void TfrmArticles::settleWrites(TWrites w)
{
    // The record of writes is captured by value, since the callback may run after the saving
    // method has returned.
    dbMan_->OnTransactionEnd(this, [this, w](bool committed) {
        if (!committed)
            return;
        // Positions are valid only under the filter they were recorded with. For rows with ids 5,
        // -6 and 7, the last is record 3 unfiltered but record 2 filtered.
        mtArticles->SetFiltered(w.Filtered);
        for (const auto& [pos, id] : w.Inserted) {
            mtArticles->SetRecNo(pos);
            mtArticles->Edit();
            mtArticles->FieldByName(kId).SetAsInteger(id);
            mtArticles->FieldByName(kChanged).SetAsBoolean(false);
            mtArticles->Post();
        }
        // Giving ids and clearing marks leaves the recorded positions as they are; deleting shifts
        // them, so the deletions come last.
        for (int pos : w.Updated) {
            mtArticles->SetRecNo(pos);
            mtArticles->Edit();
            mtArticles->FieldByName(kChanged).SetAsBoolean(false);
            mtArticles->Post();
        }
        // What is deleted in the database leaves the table too, last first.
        for (auto it = w.Removed.rbegin(); it != w.Removed.rend(); ++it) {
            // With records 2 and 4 to delete, taking 4 first leaves 2 in place; the other way
            // round the old 4 would have become 3.
            mtArticles->SetRecNo(*it);
            mtArticles->Delete();
        }
        // From here on these are the stored values that the next UpdateData starts from and
        // compares with.
        purpose_ = w.Purpose;
        loadedNaredba_ = w.Naredba;
        // The edits made just above would otherwise count as changes by the user and be written
        // again with the next save.
        mtArticles->ClearChangeMarks();
        mtArticles->SetFiltered(true);
        mtArticles->First();
        reloadGrid();
        refreshCaption();
    });
}

void TfrmArticles::SaveDocArticles(int docId, int purpose)
{
    // Checked before the transaction begins, so a refusal writes nothing. The check also posts a
    // row still being edited.
    const QString refused = CheckArticles();
    if (!refused.isEmpty())
        throw EValidationError(refused);
    mtArticles->SetFiltered(true);
    // Every row is new to this document, also a row taken over from another one.
    TWrites w;
    // With the filter on, rows marked removed are not copied into the new document, and the
    // positions below count visible rows only.
    w.Filtered = true;
    w.Purpose = purpose;
    w.Naredba = naredbaId();
    TTransactionGuard tr(*dbMan_, txJoin);
    const int n = mtArticles->RecordCount();
    for (int i = 1; i <= n; ++i) {
        mtArticles->SetRecNo(i);
        // Only the new id is noted here; the row keeps its old id, or none, until the commit. If
        // an insert throws, settleWrites is not reached and the whole save can be repeated.
        w.Inserted.push_back({i, insertRow(docId, purpose)});
    }
    tr.Commit();
    settleWrites(std::move(w));
}

void TfrmArticles::UpdateData(int docId)
{
    if (mtArticles->State() == dsEdit || mtArticles->State() == dsInsert)
        mtArticles->Post();
    const QString refused = CheckArticles();
    if (!refused.isEmpty())
        throw EValidationError(refused);
    const int naredba = naredbaId();
    // Each stored row has its own da_naredba, so a different ordinance means updating all of them,
    // including those the user did not edit.
    const bool naredbaChanged = naredba != loadedNaredba_;
    TWrites w;
    w.Filtered = false;
    w.Purpose = purpose_;
    w.Naredba = naredba;
    // Rows marked removed must be seen here to be deleted. Positions are recorded over all rows,
    // which is what w.Filtered tells settleWrites.
    mtArticles->SetFiltered(false);
    try {
        TTransactionGuard tr(*dbMan_, txJoin);
        const int n = mtArticles->RecordCount();
        for (int i = 1; i <= n; ++i) {
            mtArticles->SetRecNo(i);
            TField& id = mtArticles->FieldByName(kId);
            // The id decides: -57 deletes da_id 57, null inserts, and a positive id is updated
            // only if there is something to write.
            if (!id.IsNull() && id.AsInteger() < 0) {
                dbMan_->ExecSql(FormatSql(QStringLiteral("Delete from docarticles where da_id = %d"), {-id.AsInteger()}));
                w.Removed.push_back(i);
            } else if (id.IsNull()) {
                // The rows added take the purpose the document was loaded with.
                w.Inserted.push_back({i, insertRow(docId, purpose_)});
            } else if (naredbaChanged || mtArticles->FieldByName(kChanged).AsBoolean() ||
                       mtArticles->UpdateStatus() == usModified) {
                TParams params;
                QStringList set;
                // Each call adds a parameter and gives one assignment for the set list, which are
                // joined with commas below.
                set << dbMan_->addprmval(params, QStringLiteral("da_naredba"), ftInteger, naredba, mmEquals);
                set << dbMan_->addprmval(params, QStringLiteral("da_chlen"), ftString,
                                         Trim(mtArticles->FieldByName(kChlen).AsString()), mmEquals);
                set << dbMan_->addprmval(params, QStringLiteral("da_alinej"), ftString,
                                         Trim(mtArticles->FieldByName(kAlineq).AsString()), mmEquals);
                set << dbMan_->addprmval(params, QStringLiteral("da_tochka"), ftString,
                                         Trim(mtArticles->FieldByName(kTochka).AsString()), mmEquals);
                set << dbMan_->addprmval(params, QStringLiteral("da_paragraf"), ftString,
                                         Trim(mtArticles->FieldByName(kParagraph).AsString()), mmEquals);
                dbMan_->ExecSql(FormatSql(QStringLiteral("Update docarticles set %s where da_id = %d"),
                                       {set.join(QStringLiteral(",")), id.AsInteger()}),
                                &params);
                w.Updated.push_back(i);
            }
        }
        tr.Commit();
    } catch (...) {
        // The removed rows are hidden again before the error goes on to the caller; ids and marks
        // were not touched, so the next attempt finds the same work to do.
        mtArticles->SetFiltered(true);
        reloadGrid();
        refreshCaption();
        throw;
    }
    // The user sees the filtered rows again at once, without waiting for the end of the
    // transaction; settleWrites sets the filter it needs itself.
    mtArticles->SetFiltered(true);
    reloadGrid();
    settleWrites(std::move(w));
}

// ---------------------------------------------------------------- search mode

QString TfrmArticles::treeSql(const QString& columns, const QString& where, const QString& order) const
{
    // Reading from docarticles offers only values that some document uses, and distinct gives each
    // of them once however many documents share it.
    QString sql = QStringLiteral("select distinct ") + columns +
                  QStringLiteral(" from docarticles left join fclfvalues on fcval_id = da_naredba");
    // The documents table is joined only for the condition on doc_plugid and left out when there
    // is none.
    if (plugId_ > 0)
        sql += QStringLiteral(" left join documents on doc_id = da_docid");
    sql += QStringLiteral(" where ") + where;
    if (plugId_ > 0)
        sql += FormatSql(QStringLiteral(" and (doc_plugid = %d)"), {plugId_});
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order;
    return sql;
}

QTreeWidgetItem* TfrmArticles::findNode(TNodeType kind, int naredbaId, const QString& chlen,
                                        const QString& alineq) const
{
    for (QTreeWidgetItemIterator it(srcTree); *it; ++it) {
        auto* d = static_cast<TArticleNodeData*>((*it)->data(0, kNodeDataRole).value<void*>());
        if (!d || d->NodeType != kind || d->NaredbaId != naredbaId)
            continue;
        // The comparisons rely on the node types being ordered from ordinance down to point:
        // deeper kinds also have to match the parts above them. A paragraph directly under an
        // ordinance matches with an empty article. Points are not told apart, as they are looked
        // up by nobody.
        if (kind >= ntChlen && d->Chlen != chlen)
            continue;
        if (kind >= ntAlineq && d->Alineq != alineq)
            continue;
        return *it;
    }
    return nullptr;
}

QTreeWidgetItem* TfrmArticles::addNode(QTreeWidgetItem* parent, const QString& text, const TArticleNodeData& data)
{
    // Every node's data is allocated on its own, so the pointer stored in the item stays valid
    // when the vector grows.
    nodeData_.push_back(std::make_unique<TArticleNodeData>(data));
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(srcTree);
    item->setText(0, text);
    item->setData(0, kNodeDataRole, QVariant::fromValue(static_cast<void*>(nodeData_.back().get())));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_FileLinkIcon,
                                                   QStyle::SP_ArrowRight};
    // The icon is picked by the node type, so the list above has to follow the order of TNodeType.
    item->setIcon(0, style()->standardIcon(icons[data.NodeType]));
    return item;
}

void TfrmArticles::InitSearchTree()
{
    DeInitSearchTree();
    // The tree signals itemChanged for changes made by code as well; the flag keeps
    // srcTreeItemChanged out while the nodes are built.
    treeUpdating_ = true;
    try {
        // The levels are read from the top down, because each node looks for a parent that must
        // already be there. A stored row with article 5, paragraph 2 and point 1 gives one node on
        // each level, nested in that order.
        TDataSetPtr ds = dbMan_->GetDS(QStringLiteral("dsArt"),
                                       treeSql(QStringLiteral("fcval_id, fcval_text"),
                                               QStringLiteral("(fcval_cid = 108) and (fcval_uid = 0)"),
                                               QStringLiteral("fcval_text")));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TArticleNodeData d;
            d.NodeType = ntNaredba;
            d.NaredbaId = ds->FieldByName(QStringLiteral("fcval_id")).AsInteger();
            addNode(nullptr, ds->FieldByName(QStringLiteral("fcval_text")).AsString(), d);
        }

        ds = dbMan_->GetDS(QStringLiteral("dsArt"),
                           treeSql(QStringLiteral("da_naredba, da_chlen"), QStringLiteral("(coalesce(da_chlen, '') <> '')"),
                                   QStringLiteral("da_chlen")));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TArticleNodeData d;
            d.NodeType = ntChlen;
            d.NaredbaId = ds->FieldByName(QStringLiteral("da_naredba")).AsInteger();
            d.Chlen = ds->FieldByName(QStringLiteral("da_chlen")).AsString();
            // An article whose ordinance was not listed by the first query has no parent and is
            // left out.
            if (QTreeWidgetItem* parent = findNode(ntNaredba, d.NaredbaId, QString(), QString()))
                addNode(parent, QStringLiteral("Чл. ") + d.Chlen, d);
        }

        ds = dbMan_->GetDS(QStringLiteral("dsArt"),
                           treeSql(QStringLiteral("da_naredba, da_chlen, da_alinej"),
                                   QStringLiteral("(coalesce(da_alinej, '') <> '')"), QStringLiteral("da_alinej")));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TArticleNodeData d;
            d.NodeType = ntAlineq;
            d.NaredbaId = ds->FieldByName(QStringLiteral("da_naredba")).AsInteger();
            d.Chlen = ds->FieldByName(QStringLiteral("da_chlen")).AsString();
            d.Alineq = ds->FieldByName(QStringLiteral("da_alinej")).AsString();
            // A paragraph stored without an article hangs directly under its ordinance.
            QTreeWidgetItem* parent = d.Chlen.isEmpty() ? findNode(ntNaredba, d.NaredbaId, QString(), QString())
                                                        : findNode(ntChlen, d.NaredbaId, d.Chlen, QString());
            if (parent)
                addNode(parent, QStringLiteral("ал. ") + d.Alineq, d);
        }

        ds = dbMan_->GetDS(QStringLiteral("dsArt"),
                           treeSql(QStringLiteral("da_naredba, da_chlen, da_alinej, da_tochka"),
                                   QStringLiteral("(coalesce(da_tochka, '') <> '')"), QStringLiteral("da_tochka")));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TArticleNodeData d;
            d.NodeType = ntTochka;
            d.NaredbaId = ds->FieldByName(QStringLiteral("da_naredba")).AsInteger();
            d.Chlen = ds->FieldByName(QStringLiteral("da_chlen")).AsString();
            d.Alineq = ds->FieldByName(QStringLiteral("da_alinej")).AsString();
            d.Tochka = ds->FieldByName(QStringLiteral("da_tochka")).AsString();
            // The parent is the deepest part that is filled in: with article 12, no paragraph and
            // point 3, the point goes under article 12.
            QTreeWidgetItem* parent = nullptr;
            if (!d.Alineq.isEmpty())
                parent = findNode(ntAlineq, d.NaredbaId, d.Chlen, d.Alineq);
            else if (!d.Chlen.isEmpty())
                parent = findNode(ntChlen, d.NaredbaId, d.Chlen, QString());
            else
                parent = findNode(ntNaredba, d.NaredbaId, QString(), QString());
            if (parent)
                addNode(parent, QStringLiteral("т. ") + d.Tochka, d);
        }
        dbMan_->freeDS(QStringLiteral("dsArt"));
    } catch (...) {
        // If the flag stayed set, clicks in the tree would no longer be followed.
        treeUpdating_ = false;
        throw;
    }
    // Qt draws a check box only for an item that has a check state, so each node gets one here,
    // still under the flag.
    for (QTreeWidgetItemIterator it(srcTree); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    srcTree->expandAll();
    treeUpdating_ = false;
}

void TfrmArticles::DeInitSearchTree()
{
    // The items go first, since they point into the data freed next.
    if (srcTree)
        srcTree->clear();
    nodeData_.clear();
}

void TfrmArticles::srcTreeItemChanged(QTreeWidgetItem* item, int column)
{
    // Only a new check mark matters. Unchecking a node leaves the others alone, and so do the
    // changes made by the loop below.
    if (treeUpdating_ || column != 0 || item->checkState(0) != Qt::Checked)
        return;
    // A checked node stands for its whole branch.
    treeUpdating_ = true;
    std::vector<QTreeWidgetItem*> stack;
    for (int i = 0; i < item->childCount(); ++i)
        stack.push_back(item->child(i));
    while (!stack.empty()) {
        QTreeWidgetItem* n = stack.back();
        stack.pop_back();
        // The condition of the checked node already covers everything under it, so marks further
        // down would only repeat it.
        n->setCheckState(0, Qt::Unchecked);
        for (int i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    treeUpdating_ = false;
}

void TfrmArticles::btnClearClick()
{
    treeUpdating_ = true;
    for (QTreeWidgetItemIterator it(srcTree); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    treeUpdating_ = false;
}

QString TfrmArticles::GetSearchCondition(TParams& params)
{
    QString result;
    int i = 0;
    // Each checked node gives one group, and the groups are joined with or. Ordinance 7 with
    // article 12 and ordinance 9 alone give ((da_naredba=7)and(da_chlen=12))or((da_naredba=9)),
    // with parameters in place of the values. A caller that adds further conditions has to put
    // brackets around the whole.
    for (QTreeWidgetItemIterator it(srcTree); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Checked)
            continue;
        auto* d = static_cast<TArticleNodeData*>((*it)->data(0, kNodeDataRole).value<void*>());
        if (d && d->NaredbaId > 0) {
            // The running number keeps the parameter names of the groups apart: da_naredba0,
            // da_naredba1 and so on.
            const QString n = QString::number(i);
            QString group = QStringLiteral("and(da_naredba=") +
                            TDBBaseMan::addprmvalPNM(params, QStringLiteral("da_naredba") + n, ftInteger, d->NaredbaId) +
                            QStringLiteral(")");
            // Parts the node does not have are left out, so an ordinance node finds all its
            // articles.
            if (!isBlank(d->Chlen))
                group += QStringLiteral("and(da_chlen=") +
                         TDBBaseMan::addprmvalPNM(params, QStringLiteral("da_chlen") + n, ftString, d->Chlen) +
                         QStringLiteral(")");
            if (!isBlank(d->Alineq))
                group += QStringLiteral("and(da_alinej=") +
                         TDBBaseMan::addprmvalPNM(params, QStringLiteral("da_alinej") + n, ftString, d->Alineq) +
                         QStringLiteral(")");
            if (!isBlank(d->Tochka))
                group += QStringLiteral("and(da_tochka=") +
                         TDBBaseMan::addprmvalPNM(params, QStringLiteral("da_tochka") + n, ftString, d->Tochka) +
                         QStringLiteral(")");
            // Each condition begins with "and"; mid(3) drops the first one of the group.
            result += QStringLiteral("or(%1)").arg(group.mid(3));
        }
        ++i;
    }
    // Drops the leading "or". With nothing checked the result is empty, and no parameter has been
    // added.
    return result.mid(2);
}

} // namespace zeda
