// The buyer profile of a procurement: its entries in an editable grid, saved
// through the dataset synchroniser in one transaction, their files in the
// host's file store, the procurement's visibility in the public register and
// its public address.
#include "ombrels/procurement/uOmbrels.h"

#include "host/comm/Storage.h"
#include "host/comps/Dialogs.h"
#include "host/comps/HostDialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/SaveRoad.h"
#include "ombrels/udssynx.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/Cp1251.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemTableModel.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

using namespace tbx;

namespace ombrels {

namespace {

// The public buyer-profile site, when the installation names none (text 102).
const QString kDefaultBPBase = QStringLiteral("https://profil.sofia.bg/bp/");
// Heads the message when a save through the synchroniser fails; its three users are the grid save,
// the adding of a file and the removal of one.
const QString kSynxFailure = QStringLiteral("Грешка при синхронизация на данни :\r\n");
// The same text serves twice: it fills the grid and is handed to the synchroniser when saving, so
// a column added here has to suit both and needs its field in buildBuyerProfileUi. The left join
// keeps entries that have no file. flgedited comes as the constant 0, so each load starts with no
// entry marked as edited.
const QString kEntryQuery = QStringLiteral(
    "SELECT bp_id, bp_datepost, bp_number, bp_typeid, bp_omid,  bp_comment, cast(bp_guid as varchar(40)) as bp_guid, "
    "bp_price, bp_orgid, 0 as flgedited,fs_name as ftps_org_name  FROM buyerprofile  left join filestore on fs_id=bp_orgid  "
    "WHERE bp_omid = %d  ORDER BY bp_id");

} // namespace

// The entries' grid model: the type shown by its text from list 2, its column
// without a header.
class TBuyerProfileModel : public TMemTableModel {
public:
    using TMemTableModel::TMemTableModel;
    // Filled by loadBPTypes. The delegate reads this same list when it opens a type editor, so the
    // grid and the drop-down offer the same types.
    TIdItemList Types;

    QString TypeText(int id) const
    {
        // An id that is not in the list gives an empty text, so an entry whose type has left the
        // list shows a blank cell while its stored id stays untouched.
        for (const auto& it : Types)
            if (it.Id == id)
                return it.Text;
        return QString();
    }
    bool isTypeColumn(int column) const
    {
        // Grid columns and table fields are numbered separately, hence the step through
        // FieldOfColumn and the test by name. Moving or hiding a field does not break the check.
        const int f = FieldOfColumn(column);
        return f >= 0 && Table().FieldDef(f).Name == QLatin1String("bp_typeid");
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Just the display text is replaced. The other roles go to the base model, so the cell's
        // underlying value remains the numeric id and not the caption.
        if (isTypeColumn(index.column()) && role == Qt::DisplayRole) {
            const int f = FieldOfColumn(index.column());
            return Table().IsNullAt(index.row(), f) ? QString() : TypeText(Table().ValueAt(index.row(), f).toInt());
        }
        // The cell holds an integer but shows words, so it is aligned as text.
        if (isTypeColumn(index.column()) && role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return TMemTableModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && isTypeColumn(section))
            return QString();
        return TMemTableModel::headerData(section, o, role);
    }
};

namespace {

// The type as a drop-down of list 2; the date of publication with a date editor.
class TBPDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the model, not a copy; the model must outlive the delegate. Both are
    // created with the grid as their parent.
    TBPDelegate(TBuyerProfileModel& m, QObject* parent) : QStyledItemDelegate(parent), m_(m) {}
    // Chooses the editor by field name. setEditorData and setModelData cast the widget back by the
    // same names without checking, so a change of editor class here must be repeated in both.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString name = fieldName(index);
        if (name == QLatin1String("bp_typeid")) {
            auto* cb = new TComboBoxNew(parent);
            cb->SetItems(m_.Types);
            return cb;
        }
        if (name == QLatin1String("bp_datepost")) {
            auto* de = new TDateEdit(parent);
            return de;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const int f = m_.FieldOfColumn(index.column());
        const QString name = fieldName(index);
        if (name == QLatin1String("bp_typeid")) {
            // A missing type is passed as -1; setModelData goes the opposite way and turns a
            // negative id into null, so an untouched blank type stays blank.
            static_cast<TComboBoxNew*>(editor)->setidx(m_.Table().IsNullAt(index.row(), f) ? -1 : m_.Table().ValueAt(index.row(), f).toInt());
            return;
        }
        if (name == QLatin1String("bp_datepost")) {
            auto* de = static_cast<TDateEdit*>(editor);
            // An entry without a publication date opens on the current day, so leaving the editor
            // with a commit stores that day.
            if (m_.Table().IsNullAt(index.row(), f))
                de->SetDate(Now());
            else
                de->SetDate(TDateTime(m_.Table().ValueAt(index.row(), f).toDouble()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString name = fieldName(index);
        if (name == QLatin1String("bp_typeid")) {
            const int id = static_cast<TComboBoxNew*>(editor)->Get_ID();
            model->setData(index, id < 0 ? QVariant() : QVariant(id), Qt::EditRole);
            return;
        }
        if (name == QLatin1String("bp_datepost")) {
            auto* de = static_cast<TDateEdit*>(editor);
            // The date travels as a day count with the time of day cut off: 45000.75 is stored as
            // 45000. A cleared date editor is stored as null, not as day 0.
            model->setData(index, de->HasDate() ? QVariant(double(int(de->Date().Value))) : QVariant(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QString fieldName(const QModelIndex& index) const
    {
        // Gives an empty name for a column without a field, which matches neither special case, so
        // such a cell falls through to the standard delegate.
        const int f = m_.FieldOfColumn(index.column());
        return f < 0 ? QString() : m_.Table().FieldDef(f).Name;
    }
    TBuyerProfileModel& m_;
};

// Creates the button and stores it in the form's member through the reference, and also returns
// it, so that one call can both set the member and fill the layout. The button has no parent until
// the layout takes it.
QToolButton* navButton(QToolButton*& member, const char* name, const QString& text, const QString& hint)
{
    member = new QToolButton;
    member->setObjectName(QString::fromLatin1(name));
    member->setText(text);
    member->setToolTip(hint);
    return member;
}

} // namespace

// Builds the memory table first, then the grid over it, then the buttons and the menu. The order
// matters: the model and the delegate refer to the table's fields, and the connections need the
// widgets made before them.
void TfrmOmbrels::buildBuyerProfileUi()
{
    TMemTable& t = *mtBP;
    // All fields but RecId bear the names of the columns in kEntryQuery. The fields the grid shows
    // stand first, in the order of display.
    t.AddField(QStringLiteral("RecId"), ftInteger);
    t.AddField(QStringLiteral("bp_number"), ftMemo);
    t.AddField(QStringLiteral("bp_typeid"), ftInteger);
    t.AddField(QStringLiteral("bp_datepost"), ftDate);
    t.AddField(QStringLiteral("bp_price"), ftFloat);
    t.AddField(QStringLiteral("bp_comment"), ftMemo);
    t.AddField(QStringLiteral("ftps_org_name"), ftString, 255);
    t.AddField(QStringLiteral("bp_id"), ftInteger);
    t.AddField(QStringLiteral("bp_omid"), ftInteger);
    t.AddField(QStringLiteral("bp_guid"), ftString, 40);
    t.AddField(QStringLiteral("bp_orgid"), ftInteger);
    t.AddField(QStringLiteral("flgedited"), ftInteger);
    t.Open();
    // Hidden but needed: bp_id tells a stored entry from a new one, bp_orgid points to its file,
    // bp_omid ties it to the procurement and flgedited marks it for saving.
    for (const char* hidden : {"RecId", "bp_id", "bp_omid", "bp_guid", "bp_orgid", "flgedited"})
        t.FieldByName(QString::fromLatin1(hidden)).SetVisible(false);
    t.FieldByName(QStringLiteral("bp_number")).SetDisplayLabel(QStringLiteral("Номер"));
    t.FieldByName(QStringLiteral("bp_typeid")).SetDisplayLabel(QStringLiteral("Тип"));
    t.FieldByName(QStringLiteral("bp_datepost")).SetDisplayLabel(QStringLiteral("Дата на публикация"));
    t.FieldByName(QStringLiteral("bp_price")).SetDisplayLabel(QStringLiteral("Стойност"));
    t.FieldByName(QStringLiteral("bp_comment")).SetDisplayLabel(QStringLiteral("Коментар"));
    t.FieldByName(QStringLiteral("ftps_org_name")).SetDisplayLabel(QStringLiteral("Файл"));

    cxgtblBuyerProfile = new QTableView;
    cxgtblBuyerProfile->setObjectName(QStringLiteral("cxgtblBuyerProfile"));
    fBPModel = new TBuyerProfileModel(t, cxgtblBuyerProfile);
    // The file name comes from the joined file store and is no column of buyerprofile. It changes
    // through the menu's file actions, not by typing.
    fBPModel->ReadOnlyFields = {QStringLiteral("ftps_org_name")};
    cxgtblBuyerProfile->setModel(fBPModel);
    cxgtblBuyerProfile->setItemDelegate(new TBPDelegate(*fBPModel, cxgtblBuyerProfile));
    cxgtblBuyerProfile->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxgtblBuyerProfile->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is left out of the triggers on purpose of use: it is connected below to open
    // the attached file, and must not start an editor as well.
    cxgtblBuyerProfile->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                        QAbstractItemView::SelectedClicked);
    cxgtblBuyerProfile->horizontalHeader()->setStretchLastSection(true);
    cxgtblBuyerProfile->verticalHeader()->hide();
    cxgtblBuyerProfile->setContextMenuPolicy(Qt::CustomContextMenu);
    cxgtblBuyerProfile->installEventFilter(this);
    // Marks a row as edited once the grid has posted it; the save passes over rows without this
    // mark. While LoadBuyerProfile fills the table the handler stays out, or freshly read entries
    // would count as edits.
    fBPModel->AfterPost = [this](int row) {
        if (fLoadingBP)
            return;
        // Model rows count from 0 and record numbers from 1: row 2 is record 3. The same shift is
        // made wherever a grid row is turned into the table's current record.
        mtBP->SetRecNo(row + 1);
        mtBP->Edit();
        mtBP->FieldByName(QStringLiteral("flgedited")).SetAsInteger(1);
        mtBP->Post();
    };
    // A new entry gets the procurement's id at once, together with its mark, and the form goes
    // into editing so that the save button is visible. Its bp_id stays empty until it is saved and
    // read back.
    fBPModel->OnNewRow = [this](int row) {
        if (fLoadingBP)
            return;
        mtBP->SetRecNo(row + 1);
        mtBP->Edit();
        mtBP->FieldByName(QStringLiteral("flgedited")).SetAsInteger(1);
        mtBP->FieldByName(QStringLiteral("bp_omid")).SetAsInteger(DocId());
        mtBP->Post();
        SetBPEditing(true);
    };

    navBuyerProfile = new QWidget;
    navBuyerProfile->setObjectName(QStringLiteral("navBuyerProfile"));
    auto* nav = new QHBoxLayout(navBuyerProfile);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(navButton(btnBPFirst, "btnBPFirst", QStringLiteral("|<"), QStringLiteral("Първи запис")));
    nav->addWidget(navButton(btnBPPrior, "btnBPPrior", QStringLiteral("<"), QStringLiteral("Предишен запис")));
    nav->addWidget(navButton(btnBPDelete, "btnBPDelete", QStringLiteral("-"), QStringLiteral("Изтрива записа")));
    nav->addWidget(navButton(btnBPCancel, "btnBPCancel", QStringLiteral("x"), QStringLiteral("Отказ от промените")));
    btnBPSave = new QPushButton(QStringLiteral("Запис"));
    btnBPSave->setObjectName(QStringLiteral("btnBPSave"));
    btnBPEdit = new QPushButton(QStringLiteral("Редакция"));
    btnBPEdit->setObjectName(QStringLiteral("btnBPEdit"));
    // Checkable, so that the button itself shows the editing state; a click has already flipped it
    // when btnBPEditClick runs.
    btnBPEdit->setCheckable(true);

    pmBuyerProfile = new QMenu(this);
    pmBuyerProfile->setObjectName(QStringLiteral("pmBuyerProfile"));
    actRemoveFile = pmBuyerProfile->addAction(QStringLiteral("Премахни файл"));
    actAddFile = pmBuyerProfile->addAction(QStringLiteral("Добави файл"));
    actViewFile = pmBuyerProfile->addAction(QStringLiteral("Преглед файл"));

    // The point arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the table, whose header would shift the menu.
    connect(cxgtblBuyerProfile, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& p) { pmBuyerProfile->popup(cxgtblBuyerProfile->viewport()->mapToGlobal(p)); });
    connect(cxgtblBuyerProfile, &QTableView::doubleClicked, this, [this] { cxgtblBuyerProfileDblClick(); });
    connect(btnBPFirst, &QToolButton::clicked, this, [this] {
        if (fBPModel->rowCount() > 0)
            cxgtblBuyerProfile->setCurrentIndex(fBPModel->index(0, 0));
    });
    connect(btnBPPrior, &QToolButton::clicked, this, [this] {
        // On the first entry, and in an empty grid where the row is -1, the button does nothing.
        const int r = currentBPRow();
        if (r > 0)
            cxgtblBuyerProfile->setCurrentIndex(fBPModel->index(r - 1, 0));
    });
    connect(btnBPDelete, &QToolButton::clicked, this, &TfrmOmbrels::btnBPDeleteClick);
    connect(btnBPCancel, &QToolButton::clicked, this, &TfrmOmbrels::btnBPCancelClick);
    connect(btnBPSave, &QPushButton::clicked, this, &TfrmOmbrels::btnBPSaveClick);
    connect(btnBPEdit, &QPushButton::clicked, this, &TfrmOmbrels::btnBPEditClick);
    connect(actRemoveFile, &QAction::triggered, this, &TfrmOmbrels::actRemoveFileClick);
    connect(actAddFile, &QAction::triggered, this, &TfrmOmbrels::actAddFileClick);
    connect(actViewFile, &QAction::triggered, this, &TfrmOmbrels::actViewFileClick);
}

void TfrmOmbrels::loadBPTypes()
{
    // Must run before types can be shown or chosen. The refresh redraws cells already on screen,
    // whose texts depend on this list.
    fBPModel->Types = IdItemsOf(*fNoms->GetFCLFValues(2));
    fBPModel->Refresh();
}

// ------------------------------------------------------------------ entries

void TfrmOmbrels::LoadBuyerProfile()
{
    // Raised around the filling so that AfterPost and OnNewRow take no loaded row for user input.
    // All unsaved entries in the table are replaced, so callers save first or mean to drop them.
    fLoadingBP = true;
    // The rows are still read through the local pointer after the name "wq" is given back;
    // ShowBPAddress uses the same name for its own query.
    auto ds = fDBMan->GetDS(QStringLiteral("wq"), FormatSql(kEntryQuery, {DocId()}));
    fDBMan->freeDS(QStringLiteral("wq"));
    mtBP->LoadFromDataSet(*ds);
    fBPModel->Refresh();
    cxgtblBuyerProfile->resizeColumnsToContents();
    fLoadingBP = false;
}

int TfrmOmbrels::currentBPRow() const
{
    // With no current cell, or one beyond the table's records, the first entry stands in: among 3
    // entries a current row 5 gives 0. The result is -1 for an empty table, and callers must test
    // for it.
    const QModelIndex i = cxgtblBuyerProfile->currentIndex();
    return i.isValid() && i.row() < mtBP->RecordCount() ? i.row() : (mtBP->RecordCount() > 0 ? 0 : -1);
}

int TfrmOmbrels::currentBPId() const
{
    // Gives 0 both for an empty table and for an entry not stored yet, whose bp_id is null. The
    // file actions treat 0 as nothing to work on, so a new entry must be saved before it can take
    // a file.
    const int r = currentBPRow();
    if (r < 0)
        return 0;
    const int f = mtBP->FieldIndex(QStringLiteral("bp_id"));
    return mtBP->IsNullAt(r, f) ? 0 : mtBP->ValueAt(r, f).toInt();
}

void TfrmOmbrels::SetBPEditing(bool on)
{
    // The single switch of the editing state: the model's permission, the save button and the
    // pressed look of btnBPEdit move together. Setting the check from code emits no click, so
    // btnBPEditClick is not called again from here. Without a stored procurement, the edit button
    // and the navigator are disabled.
    fBPModel->Editable = on;
    btnBPSave->setVisible(on);
    btnBPEdit->setChecked(on);
    btnBPEdit->setEnabled(DocId() > 0);
    navBuyerProfile->setEnabled(DocId() > 0);
}

void TfrmOmbrels::btnBPEditClick()
{
    guarded(QString(), [&] {
        // The click has already pressed the button; with no stored procurement to hang entries on,
        // it is released again.
        if (DocId() <= 0) {
            btnBPEdit->setChecked(false);
            return;
        }
        if (!btnBPEdit->isChecked()) {
            // Released: what was edited is saved, as "Запис" does.
            btnBPEdit->setChecked(true);
            // The button is pressed back first because the save may fail. A successful save
            // releases it through SetBPEditing(false); a failed one leaves it pressed, in step
            // with the grid that is still being edited.
            SaveBuyerProfile();
            return;
        }
        // Comes before the cell is opened: a view opens an editor only in a cell its model reports
        // as editable.
        SetBPEditing(true);
        // An empty profile gets its first row right away, so the user has a cell to type in.
        // Otherwise the current cell is kept, or the first one taken if there is none.
        if (mtBP->IsEmpty()) {
            const int row = fBPModel->AppendRow();
            cxgtblBuyerProfile->setCurrentIndex(fBPModel->index(row, 0));
        } else if (!cxgtblBuyerProfile->currentIndex().isValid()) {
            cxgtblBuyerProfile->setCurrentIndex(fBPModel->index(0, 0));
        }
        cxgtblBuyerProfile->setFocus();
        cxgtblBuyerProfile->edit(cxgtblBuyerProfile->currentIndex());
    });
}

void TfrmOmbrels::btnBPSaveClick()
{
    guarded(QString(), [&] { SaveBuyerProfile(); });
}

// The marked entries are updated or inserted and the removed ones deleted,
// all in one transaction: a row that fails rolls back the whole, and the grid
// keeps what was typed.
void TfrmOmbrels::SaveBuyerProfile()
{
    // The entries need the id of a stored procurement, so nothing is written before registration.
    const int id = DocId();
    if (id <= 0)
        return;
    // Taking the focus from the open editor makes the delegate commit its text. This must come
    // before the loop: the commit posts the row and AfterPost marks it, and a mark set later would
    // miss the save.
    if (QWidget* ed = cxgtblBuyerProfile->indexWidget(cxgtblBuyerProfile->currentIndex()))
        ed->clearFocus();
    cxgtblBuyerProfile->setFocus();   // an open cell editor hands its text over
    TMemTable& t = *mtBP;
    for (int r = 0; r < t.RecordCount(); ++r) {
        t.SetRecNo(r + 1);
        // Unmarked rows are left as they are; marked ones are stamped with the procurement's id
        // again, so that none reaches the synchroniser without its owner.
        if (t.FieldByName(QStringLiteral("flgedited")).AsInteger() != 1)
            continue;
        t.Edit();
        t.FieldByName(QStringLiteral("bp_omid")).SetAsInteger(id);
        t.Post();
    }
    const bool saved = SaveInOneTransaction(*fDBMan, kSynxFailure, [&] {
        // The synchroniser reports failure by its result, which alone would not undo anything. It
        // is turned into an exception carrying all its messages, one per line, so that the
        // transaction is rolled back.
        if (!fBPSynx->SynxEdited(t, FormatSql(kEntryQuery, {id}), QStringLiteral("flgedited")))
            throw EWordedFailure(fBPSynx->Errors().join(QStringLiteral("\r\n")));
        return true;
    });
    // After a failure the editing state and the marks stay, so the user can correct the row and
    // save again.
    if (!saved)
        return;
    SetBPEditing(false);
    // Reading back gives new entries their stored bp_id and resets every mark to 0. Without it a
    // new entry would still look unstored to the file actions.
    LoadBuyerProfile();
}

void TfrmOmbrels::btnBPCancelClick()
{
    guarded(QString(), [&] {
        // What was not saved goes: the entries as stored.
        LoadBuyerProfile();
        // Follows the reload: should reading fail, the exception skips this line and the form
        // stays in editing with its save button.
        SetBPEditing(false);
    });
}

// The navigator deletes without a question; the save deletes the stored entry.
void TfrmOmbrels::btnBPDeleteClick()
{
    guarded(QString(), [&] {
        const int r = currentBPRow();
        if (r < 0 || DocId() <= 0)
            return;
        // The row leaves the memory table alone at this point. Cancel can still bring it back by
        // reading the entries again.
        mtBP->SetRecNo(r + 1);
        mtBP->Delete();
        fBPModel->Refresh();
        // Shows the save button, without which the removal could not be stored, even if the user
        // had not been editing before.
        SetBPEditing(true);
    });
}

void TfrmOmbrels::pgcLotsChanging()
{
    guarded(QString(), [&] {
        // Leaving the page while editing saves as the button does. When nothing is being edited no
        // write takes place.
        if (btnBPEdit->isChecked() && DocId() > 0)
            SaveBuyerProfile();
    });
}

// ------------------------------------------------------------------ files

void TfrmOmbrels::cxgtblBuyerProfileDblClick()
{
    guarded(QString(), [&] {
        const QModelIndex i = cxgtblBuyerProfile->currentIndex();
        const int f = fBPModel->FieldOfColumn(i.column());
        // Reacts in the file column alone; a double click on a number or a price does nothing.
        if (!i.isValid() || f < 0 || mtBP->FieldDef(f).Name != QLatin1String("ftps_org_name"))
            return;
        // Without a file the double click is silently ignored, whereas the menu action says that
        // there is none.
        const int org = mtBP->ValueAt(i.row(), mtBP->FieldIndex(QStringLiteral("bp_orgid"))).toInt();
        if (org <= 0)
            return;
        actViewFileClick();
    });
}

void TfrmOmbrels::actViewFileClick()
{
    guarded(QString(), [&] {
        const int r = currentBPRow();
        if (r < 0 || currentBPId() <= 0)
            return;
        const int org = mtBP->ValueAt(r, mtBP->FieldIndex(QStringLiteral("bp_orgid"))).toInt();
        if (org <= 0) {
            ShowMessage(QStringLiteral("Няма прикачен файл"));
            return;
        }
        // The store names its copy by the stored name's base name only.
        const QString path = Storage.dbExportFile(org);
        // The exported copy is made read-only (mode 444), since it is a copy: changes made to it
        // in the opened program would not return to the file store. It must happen before the
        // program opens it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        OpenWithAssociatedProgram(path);
    });
}

void TfrmOmbrels::actAddFileClick()
{
    guarded(QString(), [&] {
        const int r = currentBPRow();
        const int entry = currentBPId();
        // Requires a stored entry. A row just typed in has no bp_id yet and is passed over until
        // the profile is saved.
        if (r < 0 || entry <= 0)
            return;
        tOpenDialog dlg;
        dlg.Title = QStringLiteral("Добави файл");
        // The file is chosen before the transaction begins, so none is held open while the user
        // browses.
        if (!dlg.Execute() || dlg.FileName.isEmpty())
            return;
        const int id = DocId();
        TMemTable& t = *mtBP;
        // Remembered because a rollback restores the database but not the memory table. Without
        // them a failed import would leave the entry pointing to a file id that was never stored.
        const QVariant oldOrg = t.ValueAt(r, t.FieldIndex(QStringLiteral("bp_orgid")));
        const QVariant oldFlag = t.ValueAt(r, t.FieldIndex(QStringLiteral("flgedited")));
        // The file, its entry and the edits pending stand together.
        const bool saved = SaveInOneTransaction(*fDBMan, kSynxFailure, [&] {
            int fileId = 0;
            // Hands back the new file's id through its last argument; that id becomes the entry's
            // bp_orgid just below.
            Storage.dbImportFileUid(0, 0, dlg.FileName, QString(), 0, 3, fileId);
            t.SetRecNo(r + 1);
            t.Edit();
            t.FieldByName(QStringLiteral("bp_orgid")).SetAsInteger(fileId);
            t.FieldByName(QStringLiteral("flgedited")).SetAsInteger(1);
            t.FieldByName(QStringLiteral("bp_omid")).SetAsInteger(id);
            t.Post();
            if (!fBPSynx->SynxEdited(t, FormatSql(kEntryQuery, {id}), QStringLiteral("flgedited")))
                throw EWordedFailure(fBPSynx->Errors().join(QStringLiteral("\r\n")));
            return true;
        });
        // Puts back the file id and the mark as they were. An entry that was already edited keeps
        // its mark, so its other changes are still saved later.
        if (!saved) {
            t.SetRecNo(r + 1);
            t.Edit();
            t.FieldByName(QStringLiteral("bp_orgid")).SetValue(oldOrg);
            t.FieldByName(QStringLiteral("flgedited")).SetValue(oldFlag);
            t.Post();
            return;
        }
        SetBPEditing(false);
        LoadBuyerProfile();
    });
}

void TfrmOmbrels::actRemoveFileClick()
{
    guarded(QString(), [&] {
        // The entry is fixed before the question is asked, and the same id is used in the update,
        // whatever the grid's current row is by then.
        const int entry = currentBPId();
        if (entry <= 0)
            return;
        if (MessageDlg(QStringLiteral("Сигурни ли сте, че искате да премахнете файла?"), mtConfirmation, mbYesNo) != mrYes)
            return;
        const int id = DocId();
        // The edits pending are saved with it; the file stays in the store.
        const bool saved = SaveInOneTransaction(*fDBMan, kSynxFailure, [&] {
            // The pending edits go first and the file link is cleared last. In the opposite order
            // a marked row, which still holds the old bp_orgid in memory, could write the link
            // back.
            if (!fBPSynx->SynxEdited(*mtBP, FormatSql(kEntryQuery, {id}), QStringLiteral("flgedited")))
                throw EWordedFailure(fBPSynx->Errors().join(QStringLiteral("\r\n")));
            fDBMan->ExecSql(FormatSql(QStringLiteral("UPDATE buyerprofile SET bp_orgid = null WHERE bp_id = %d"), {entry}));
            return true;
        });
        if (!saved)
            return;
        SetBPEditing(false);
        LoadBuyerProfile();
    });
}

// ------------------------------------------------------------------ the public register

void TfrmOmbrels::btnVisibleBPClick()
{
    guarded(QString(), [&] {
        const int id = DocId();
        if (id <= 0) {
            btnVisibleBP->setChecked(false);
            return;
        }
        // The click has already flipped the button, so this is the state wished for and not the
        // stored one.
        const bool down = btnVisibleBP->isChecked();
        const bool saved = SaveInOneTransaction(*fDBMan, QString(), [&] {
            auto reg = fDBMan->GetDS(QStringLiteral("wqReg"),
                                     FormatSql(QStringLiteral("Select RD_DOCID, RD_REGID from REGISTERSDOCS where RD_DOCID = %d and RD_REGID = %d"),
                                               {id, 10}));
            fDBMan->freeDS(QStringLiteral("wqReg"));
            // The row is created when the procurement is first made visible and afterwards just
            // changes its flag: 1 for visible, 2 for hidden. Hiding one that has no row runs an
            // update that matches nothing, which leaves it without a row.
            if (down && reg->IsEmpty())
                fDBMan->ExecSql(FormatSql(QStringLiteral("Insert into REGISTERSDOCS(RD_DOCID,RD_REGID,RD_FLAG) values (%d,%d,%d)"),
                                          {id, 10, 1}));
            else
                fDBMan->ExecSql(FormatSql(QStringLiteral("Update REGISTERSDOCS set RD_FLAG = %d where RD_DOCID = %d and RD_REGID = %d"),
                                          {down ? 1 : 2, id, 10}));
            return true;
        });
        // The stored flag did not change, so the button goes back to the state before the click.
        if (!saved)
            btnVisibleBP->setChecked(!down);
    });
}

QString TfrmOmbrels::EncodeUrl(const QString& address)
{
    // Digits are upper case. The address must come in unencoded: a percent sign is itself encoded,
    // so "%20" would turn into "%2520".
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char ch : ToCp1251(address)) {
        // Plain char may be signed. Cyrillic bytes lie above 127 and would become negative, giving
        // a wrong index into the digit table after the shift.
        const auto b = static_cast<unsigned char>(ch);
        // Besides letters, digits and - . _ ~ the slash and the colon pass, as they build the
        // address itself. The question mark, the ampersand and the space are encoded, so this
        // suits an address without a query part.
        if (b == '-' || b == '.' || b == '/' || (b >= '0' && b <= '9') || b == ':' || (b >= 'A' && b <= 'Z') ||
            b == '_' || (b >= 'a' && b <= 'z') || b == '~') {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('%');
            // High half first: the Cyrillic small "а" is byte E0 in windows-1251, so 14 gives E, 0
            // gives 0 and the result is %E0. A space becomes %20.
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        }
    }
    return out;
}

void TfrmOmbrels::ShowBPAddress(const QString& docGuid)
{
    auto ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("select sys_str from system_strings where sys_id = 102"));
    fDBMan->freeDS(QStringLiteral("wq"));
    // The built-in base is used only when row 102 is missing; a row that is there wins whatever it
    // holds. "Document/" is joined on directly, so the stored base has to end with a slash.
    const QString base = ds->IsEmpty() ? kDefaultBPBase : ds->Fields(0).AsString();
    edUrlBP->setText(EncodeUrl(base + QStringLiteral("Document/") + docGuid));
    // Brings the beginning of a long address into view; setting the text leaves the cursor at its
    // end.
    edUrlBP->setCursorPosition(0);
}

} // namespace ombrels
