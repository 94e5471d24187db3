// The address editor: its layout, its states and modes, and what it stores.
#include "zeda/subforms/ufrmAddress.h"

#include "host/grid/cxVGMan.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/comps/Dialogs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Layout.h"
#include "platform/ui/VerticalGrid.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tbx;

// Edits one row of the addresses table, or collects search criteria over it, through a vertical
// grid whose rows are bound to table columns. The constructor only builds the widgets. Loading and
// storing work once init has created vgMan_, the binder between rows and columns, and filled
// lists_, the in-memory reference lists behind the pick rows. currentId_ tells which stored
// address the rows stand for and so decides between insert and update. The panel and the grid may
// be docked on a foreign control and freed with it, so many methods test a widget or vgMan_ for
// null first.
TfrmAddress::TfrmAddress(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

TfrmAddress::~TfrmAddress()
{
    // The owner should have taken its panel back; if it did not, the panel (and
    // the grid, which may sit apart from it) still belongs to this editor.
    vgMan_.reset();
    // A grid still inside the panel is deleted with it and this pointer turns null, so the second
    // delete runs only for a grid that was docked elsewhere.
    QPointer<TcxVerticalGrid> grid(gridGuard_);
    if (panelGuard_)
        delete panelGuard_.data();
    if (grid)
        delete grid.data();
}

void TfrmAddress::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmAddress"));

    TBX_NEW(vgAddress);
    gridGuard_ = vgAddress;
    auto row = [this](const char* name, const QString& caption, TcxEditorKind kind, int limit = 0) {
        TcxEditorRow* r = vgAddress->AddEditorRow(QString::fromLatin1(name), caption, kind);
        if (limit)
            r->SetMaxLength(limit);
        return r;
    };
    editorDistr = row("editorDistr", QStringLiteral("Област"), ekList);
    editorMun = row("editorMun", QStringLiteral("Община"), ekList);
    // The fourth letter of this caption is a Latin e, as the system spells it.
    editorCity = row("editorCity", QStringLiteral("Насeлено място"), ekList);
    editorRajon = row("editorRajon", QStringLiteral("Район"), ekList);
    editorZone = row("editorZone", QStringLiteral("Зона"), ekList);
    editorNeighboor = row("editorNeighboor", QStringLiteral("Квартал/Ж.К."), ekList);
    editorStreet = row("editorStreet", QStringLiteral("Улица/Булевард"), ekList);
    editorStreet4Search = row("editorStreet4Search", QStringLiteral("Улица/Булевард"), ekList);
    editorNumber = row("editorNumber", QStringLiteral("№ /Улица, Булевард/"), ekText, 24);
    editorBlock = row("editorBlock", QStringLiteral("Блок №"), ekText, 50);
    editorEntrance = row("editorEntrance", QStringLiteral("Вход"), ekText, 24);
    editorFloor = row("editorFloor", QStringLiteral("Етаж"), ekText, 24);
    editorApartment = row("editorApartment", QStringLiteral("Ап. №/№ по схема "), ekText, 24);
    editorPostCode = row("editorPostCode", QStringLiteral("Пощенски код"), ekText, 24);
    editorComment = row("editorComment", QStringLiteral("Коментар"), ekText);
    editorStreet4Search->SetVisible(false);
    // An empty row asks to be filled with a light red cell; a filled one shows
    // its value in maroon on the normal light cell. Both keep the text readable.
    // Search criteria require nothing: there an empty cell looks neutral.
    vgAddress->OnDrawValue = [this](const TcxEditorRow& r) {
        if (QWidget* ed = r.Editor()) {
            QPalette p = ed->palette();
            const QColor text = r.IsNull() ? QColor(Qt::black) : FilledTextColor();
            p.setColor(QPalette::Text, text);
            p.setColor(QPalette::ButtonText, text);
            ed->setPalette(p);
            ed->setToolTip(r.DisplayText());   // a street's text is longer than its cell
        }
        return QBrush(r.IsNull() && showMode_ != asmSearch ? EmptyCellColor() : FilledCellColor());
    };
    int captionWidth = 0;
    for (const auto& r : vgAddress->Rows()) {
        r->SetValue(r->Value());   // paints the rows made before the colours were set
        captionWidth = qMax(captionWidth, vgAddress->fontMetrics().horizontalAdvance(r->Caption()));
    }
    vgAddress->SetRowHeaderWidth(captionWidth + 36);   // the tree's indent and the cell's margins

    TBX_NEW(chkFilterStreets)->setText(QStringLiteral("Филтриране на улици при избор на район"));
    chkFilterStreets->setChecked(true);
    TBX_NEW(chkAutoFill)->setText(QStringLiteral("При възможност попълвай автоматично район, квартал, зона"));
    chkAutoFill->setChecked(true);
    TBX_NEW(btnClear)->setText(QStringLiteral("Изчистване"));
    TBX_NEW(btnEdit)->setText(QStringLiteral("Редакция"));
    TBX_NEW(btnSave)->setText(QStringLiteral("Запази"));
    TBX_NEW(btnCancel)->setText(QStringLiteral("Отказ"));
    Apply(TBX_NEW(pnlbuttons), Row({btnClear, btnEdit, btnSave, btnCancel, Stretch()}));
    Apply(TBX_NEW(pnlAddress), Column({Item(vgAddress).Stretch(1), chkFilterStreets, chkAutoFill, pnlbuttons}));
    panelGuard_ = pnlAddress;
    // An owner that frees its control with the panel or the grid still on it
    // takes them along: the editor then works on nothing rather than on freed rows.
    connect(pnlAddress, &QObject::destroyed, this, [this] {
        pnlAddress = nullptr;
        pnlbuttons = nullptr;
        btnClear = btnEdit = btnSave = btnCancel = nullptr;
        chkFilterStreets = chkAutoFill = nullptr;
    });
    connect(vgAddress, &QObject::destroyed, this, [this] {
        vgMan_.reset();
        vgAddress = nullptr;
        for (TcxEditorRow** r : {&editorDistr, &editorMun, &editorCity, &editorRajon, &editorZone, &editorNeighboor,
                                 &editorStreet, &editorStreet4Search, &editorNumber, &editorBlock, &editorEntrance,
                                 &editorFloor, &editorApartment, &editorPostCode, &editorComment})
            *r = nullptr;
    });
    pnlbuttons->layout()->setContentsMargins(0, 2, 0, 2);
    pnlAddress->layout()->setContentsMargins(0, 0, 0, 0);
    Apply(this, Column({pnlAddress}));
    panelHome_ = tbx::PlaceOf(pnlAddress);
    gridHome_ = tbx::PlaceOf(vgAddress);
    layout()->setContentsMargins(0, 0, 0, 0);

    connect(btnClear, &QPushButton::clicked, this, &TfrmAddress::btnClearClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmAddress::btnEditClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmAddress::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAddress::btnCancelClick);
    // Hidden boxes (search mode, or no checks shown) switch nothing.
    connect(chkFilterStreets, &QCheckBox::toggled, this, [this](bool on) { filterStreets_ = on && showAddressChecks_; });
    connect(chkAutoFill, &QCheckBox::toggled, this, [this](bool on) { autoFill_ = on && showAddressChecks_; });
    connect(vgAddress, &TcxVerticalGrid::FocusedRowChanged, this, [this](TcxEditorRow* prev, TcxEditorRow*) {
        guarded([&] { vgAddressLeaveRow(prev); });
    });
    connect(vgAddress, &TcxVerticalGrid::EditValueChanged, this, [this](TcxEditorRow* r) {
        guarded([&] {
            if (r == editorMun && rowValue(editorMun) != lastMunicipality_)
                municipalityChanged();
        });
    });
    connect(vgAddress, &TcxVerticalGrid::EditorKeyDown, this, [this](TcxEditorRow* r, QKeyEvent* e) {
        if (r == editorCity && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (e->modifiers() & Qt::ControlModifier)) {
            e->accept();
            guarded([this] { editorCityKeyCtrlEnter(); });
        }
    });
    // Grid and buttons start enabled: a search editor is used without ever
    // being put into the edit or the insert state.
}

void TfrmAddress::init(TDBBaseMan* dbMan)
{
    db_ = dbMan;
    // The binder and the lists need live rows, so an editor whose grid or panel was already freed
    // cannot be initialised and the caller gets an exception.
    if (!vgAddress || !chkAutoFill)
        throw EProgramError(QStringLiteral("Адресът е освободен заедно с панела си"));
    filterStreets_ = chkFilterStreets->isChecked();
    autoFill_ = chkAutoFill->isChecked();
    // A second init replaces the binder, so the table and the row bindings have to be set on the
    // new one before any load or save.
    vgMan_ = std::make_unique<TcxVGMan>(vgAddress);
    vgMan_->InitDBPart(db_, QStringLiteral("addresses"), QStringLiteral("adr_id"), QStringLiteral("GEN_ADDRESSES_ID"));
    bindRows();
    // Pairs of column name and caption, kept for labelling the fields of a dataset.
    captions_ = {
        {QStringLiteral("mun_txt"), QStringLiteral("Община")},
        {QStringLiteral("city_txt"), QStringLiteral("Населено място")},
        {QStringLiteral("rj_text"), QStringLiteral("Район")},
        {QStringLiteral("nbh_txt"), QStringLiteral("Квартал")},
        {QStringLiteral("zn_txt"), QStringLiteral("Зона")},
        {QStringLiteral("strt_txt"), QStringLiteral("Улица/Площад/Алея")},
        {QStringLiteral("adr_strtnameid"), QStringLiteral("Улица/Площад/Алея")},
        {QStringLiteral("adr_number"), QStringLiteral("Номер ")},
        {QStringLiteral("adr_block"), QStringLiteral("Блок ")},
        {QStringLiteral("adr_floor"), QStringLiteral("Етаж ")},
        {QStringLiteral("adr_entr"), QStringLiteral("Вход ")},
        {QStringLiteral("adr_apart"), QStringLiteral("Апарт/№ схема ")},
        {QStringLiteral("adr_postcode"), QStringLiteral("Пощенски код ")},
        {QStringLiteral("adr_comment"), QStringLiteral("Коментар ")},
        {QStringLiteral("strt_type"), QStringLiteral("Вид Улица ")},
    };
    // The reference lists are read once here; later filtering works on these copies and does not
    // query the database again.
    lists_.Load(*db_);
    setItems(editorDistr, adrlists::TAddressLists::Items(lists_.districts));
    setItems(editorMun, lists_.MunicipalityItems(0));
    // An id of 0 means no filter for municipalities, cities and streets, so these rows start with
    // their full lists.
    setItems(editorCity, lists_.CityItems(0, 0));
    setItems(editorZone, adrlists::TAddressLists::Items(lists_.zones));
    setItems(editorNeighboor, adrlists::TAddressLists::Items(lists_.quarters));
    setItems(editorStreet4Search, adrlists::TAddressLists::Items(lists_.streetNames));
    setItems(editorStreet, lists_.StreetItems(0));
    // Here 0 works the other way: without a municipality the list of city districts is empty,
    // which is why the row is hidden on the next line.
    setItems(editorRajon, lists_.RajonItems(0));
    editorRajon->SetVisible(false);
    SetCanChangeDefaultMunicipalty(true);
    // Runs last because it also sets the street rows, the buttons, the check boxes and the two
    // filter flags to match the mode.
    SetShowMode(asmOther);
}

void TfrmAddress::bindRows()
{
    // List rows store the integer id of the chosen item, while the rows typed by hand are bound as
    // strings. The two street rows go to different columns: adr_street takes the street's id and
    // adr_strtnameid the id of its name.
    vgMan_->SetEditorFieldName(editorDistr, QStringLiteral("adr_distr"), ftInteger);
    vgMan_->SetEditorFieldName(editorMun, QStringLiteral("adr_mun"), ftInteger);
    vgMan_->SetEditorFieldName(editorCity, QStringLiteral("adr_city"), ftInteger);
    vgMan_->SetEditorFieldName(editorRajon, QStringLiteral("adr_rajon"), ftInteger);
    vgMan_->SetEditorFieldName(editorZone, QStringLiteral("adr_zone"), ftInteger);
    vgMan_->SetEditorFieldName(editorNeighboor, QStringLiteral("adr_nbh"), ftInteger);
    vgMan_->SetEditorFieldName(editorStreet, QStringLiteral("adr_street"), ftInteger);
    vgMan_->SetEditorFieldName(editorStreet4Search, QStringLiteral("adr_strtnameid"), ftInteger);
    vgMan_->SetEditorFieldName(editorNumber, QStringLiteral("adr_number"), ftString);
    vgMan_->SetEditorFieldName(editorBlock, QStringLiteral("adr_block"), ftString);
    vgMan_->SetEditorFieldName(editorEntrance, QStringLiteral("adr_entr"), ftString);
    vgMan_->SetEditorFieldName(editorFloor, QStringLiteral("adr_floor"), ftString);
    vgMan_->SetEditorFieldName(editorApartment, QStringLiteral("adr_apart"), ftString);
    vgMan_->SetEditorFieldName(editorPostCode, QStringLiteral("adr_postcode"), ftString);
    vgMan_->SetEditorFieldName(editorComment, QStringLiteral("adr_comment"), ftString);
}

// Nothing escapes a handler: what fails is shown with the editor's message.
void TfrmAddress::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Грешка в адреса :\r") + ExceptionText(e), mtError, mbOK);
    }
}

// ------------------------------------------------------------ rows

int TfrmAddress::rowValue(TcxEditorRow* row) const
{
    // A missing row and an empty row both give 0, so callers can use one test, id > 0, for a real
    // choice.
    return row && !row->IsNull() ? int(row->Value().toLongLong()) : 0;
}

void TfrmAddress::setRowValue(TcxEditorRow* row, int id)
{
    // The row pointers are null once the grid has been freed, and the call then does nothing.
    if (!row)
        return;
    if (id > 0)
        row->SetValue(id);
    else
        row->Clear();
    // The row already holds the new value here, so the rule sees the municipality just set;
    // clearing the row counts as a change to 0.
    if (row == editorMun && rowValue(editorMun) != lastMunicipality_)
        municipalityChanged();
}

QString TfrmAddress::rowText(TcxEditorRow* row) const
{
    return row ? Trim(row->DisplayText()) : QString();
}

void TfrmAddress::setItems(TcxEditorRow* row, const adrlists::TItems& items)
{
    // The grid has its own item type, so the list is copied item by item. The row must exist, as
    // no null test is made.
    QVector<TcxListItem> out;
    out.reserve(qsizetype(items.size()));
    for (const auto& i : items)
        out.push_back(TcxListItem{i.id, i.text});
    row->Properties()->SetItems(std::move(out));
}

void TfrmAddress::setRowVisible(TcxEditorRow* row, bool visible)
{
    row->SetVisible(visible);
}

void TfrmAddress::focusRow(TcxEditorRow* row)
{
    // Needs a live grid. SaveAddress and UpdateAddress make sure of it by testing vgMan_, which is
    // reset when the grid is destroyed.
    vgAddress->SetFocusedRow(row);
}

// ------------------------------------------------------------ modes and states

void TfrmAddress::SetCanChangeDefaultMunicipalty(bool b)
{
    // The flag is kept even when the grid is gone; with a grid, district and municipality are
    // locked or opened together.
    canChangeDefaultMunicipality_ = b;
    if (!vgAddress)
        return;
    editorDistr->SetReadOnly(!b);
    editorMun->SetReadOnly(!b);
}

void TfrmAddress::SetShowMode(TAddressShowMode mode)
{
    showMode_ = mode;
    const bool other = mode == asmOther;
    SetShowButtons(other);
    SetShowAddressChecks(other);
    if (!vgAddress)
        return;
    editorStreet->SetVisible(other);
    editorStreet4Search->SetVisible(!other);
    for (const auto& r : vgAddress->Rows())
        r->SetValue(r->Value());   // the empty cells take the look of the mode
}

void TfrmAddress::SetShowButtons(bool b)
{
    showButtons_ = b;
    if (pnlbuttons)
        pnlbuttons->setVisible(b);
}

void TfrmAddress::SetShowAddressChecks(bool b)
{
    showAddressChecks_ = b;
    if (!chkAutoFill)
        return;
    chkFilterStreets->setVisible(b);
    chkAutoFill->setVisible(b);
    // Hidden boxes switch nothing; shown again, they say what holds.
    filterStreets_ = b && chkFilterStreets->isChecked();
    autoFill_ = b && chkAutoFill->isChecked();
}

void TfrmAddress::SetInEdit(bool b)
{
    // Edit and insert exclude each other. Going from insert to edit, SetInInsert(false) finds
    // inEdit_ still false and does not call back here, so the two setters cannot loop. It also
    // means that SetInEdit(false) ends an insert.
    if (inInsert_)
        SetInInsert(false);
    inEdit_ = b;
    // Before init there is no binder, and only the flag and the enabled state change.
    if (vgMan_)
        vgMan_->SetInEdit(b);
    updateEnabled();
}

void TfrmAddress::SetInInsert(bool b)
{
    // The mirror of SetInEdit: the other state is ended before this flag is set, so at most one of
    // the two is true.
    if (inEdit_)
        SetInEdit(false);
    inInsert_ = b;
    if (vgMan_)
        vgMan_->SetInInsert(b);
    updateEnabled();
}

void TfrmAddress::updateEnabled()
{
    // The grid and the three buttons work only in one of the two states. btnEdit is left alone,
    // because it is the way into the edit state.
    const bool on = inEdit_ || inInsert_;
    if (btnClear) {
        btnClear->setEnabled(on);
        btnSave->setEnabled(on);
        btnCancel->setEnabled(on);
    }
    if (vgAddress)
        vgAddress->setEnabled(on);
}

// ------------------------------------------------------------ storing

void TfrmAddress::LoadAddress(int id)
{
    currentId_ = id;
    if (!vgMan_)
        return;
    // An id with no row (0 for an owner without an address) leaves no current
    // address, so that a later UpdateAddress stores what the user enters.
    if (!vgMan_->LoadData(id))
        currentId_ = 0;
    // The lists have to follow the values just loaded, so that each row offers what belongs to the
    // shown address.
    refilterAll();
}

int TfrmAddress::SaveAddress()
{
    if (!vgMan_)
        return 0;
    // Leaving the focused row posts the value being edited.
    focusRow(editorPostCode);
    // Must come before the insert, so that the name id is stored in the same row as the street.
    syncStreetNameId();
    // Remembered so that a rollback can return to the address that was current before this save.
    const int before = currentId_;
    const int id = vgMan_->InsertData();
    currentId_ = id;
    // A row that was rolled back is no current address: the next save stores it anew.
    db_->OnTransactionEnd(this, [this, before, id](bool committed) {
        // The id is compared because the user may have moved on before the transaction ends. If
        // the current address was 0 and the save gave 57, a rollback restores 0; but if address 80
        // was loaded in between, 80 stays.
        if (!committed && currentId_ == id)
            currentId_ = before;
    });
    return id;
}

int TfrmAddress::UpdateAddress(int)
{
    if (!vgMan_)
        return 0;
    // Nothing is stored yet to update, so the shown values become a new row and its id the current
    // one.
    if (currentId_ <= 0)
        return SaveAddress();
    // Moving the focus posts a value still being typed, as in SaveAddress; without it the last
    // entry could miss the update.
    focusRow(editorPostCode);
    syncStreetNameId();
    vgMan_->UpdateData(currentId_);
    return currentId_;
}

// A search by street name looks at adr_strtnameid, so every stored address
// keeps the name id of its street.
void TfrmAddress::syncStreetNameId()
{
    // A street with id 12 and name id 340 puts 340 into the search row. An empty street row or an
    // id not in the list finds nothing, and the 0 then clears the search row.
    const auto* s = lists_.Street(rowValue(editorStreet));
    setRowValue(editorStreet4Search, s ? s->nameid : 0);
}

void TfrmAddress::ClearAddress()
{
    if (!vgMan_)
        return;
    vgMan_->ClearData();
    // rowValue gives 0 for an empty row, so -1 differs even from no municipality and the next
    // comparison is sure to see a change.
    lastMunicipality_ = -1;
    refilterAll();
    // Comes after clearing and refiltering, since the default would otherwise be wiped again with
    // the other rows.
    applyDefaultMunicipality();
}

QString TfrmAddress::GetSeachCondition(TParams& params)
{
    // Without a binder there are no criteria: the condition is empty and params stays untouched.
    if (!vgMan_)
        return QString();
    return vgMan_->GetSearchConditions(params, 2);
}

// ------------------------------------------------------------ buttons

void TfrmAddress::btnClearClick()
{
    guarded([this] { ClearAddress(); });
}

void TfrmAddress::btnEditClick()
{
    SetInEdit(true);
}

void TfrmAddress::btnSaveClick()
{
    try {
        // A failed write keeps the state, so the user can correct and save again.
        if (inEdit_) {
            // UpdateAddress inserts when there is no current address, so editing also works for an
            // owner that has none yet.
            UpdateAddress(currentId_);
            SetInEdit(false);
        } else if (inInsert_) {
            SaveAddress();
            SetInInsert(false);
        }
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Грешка при запис на адрес :\r") + ExceptionText(e), mtError, mbOK);
    }
}

void TfrmAddress::btnCancelClick()
{
    // Only the states end here; this handler does not reload the stored address itself.
    SetInEdit(false);
    SetInInsert(false);
}

// ------------------------------------------------------------ new settlement

void TfrmAddress::editorCityKeyCtrlEnter()
{
    if (!db_ || !vgMan_)
        return;
    QString name;
    if (!InputQuery(QStringLiteral("Въведете име на населено място"), QStringLiteral("Име"), name))
        return;
    // A name made of blanks counts as no name, and nothing is written.
    if (Trim(name).isEmpty())
        return;
    // The transaction opens only now: held across the input box it could take
    // in another form's statements.
    try {
        TTransactionGuard tr(*db_);
        TParams p;
        // Each call adds a value to p and returns the placeholder that FormatSql puts into the
        // statement, so the typed name never becomes part of the SQL text.
        const QString txt = TDBBaseMan::addprmvalPNM(p, QStringLiteral("city_txt"), ftString, name);
        // With no municipality chosen an invalid QVariant is passed in place of the id 0; the
        // district below is treated alike.
        const QString mun = TDBBaseMan::addprmvalPNM(p, QStringLiteral("city_munid"), ftInteger,
                                                     rowValue(editorMun) > 0 ? QVariant(rowValue(editorMun)) : QVariant());
        const QString dst = TDBBaseMan::addprmvalPNM(p, QStringLiteral("city_dstid"), ftInteger,
                                                     rowValue(editorDistr) > 0 ? QVariant(rowValue(editorDistr)) : QVariant());
        db_->ExecSql(FormatSql("insert into city (city_txt, city_munid, city_dstid) values (%s, %s, %s)", {txt, mun, dst}), &p);
        // Reached only when the insert did not throw.
        tr.Commit();
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Грешка при запис на населено място :\r") + ExceptionText(e), mtError, mbOK);
    }
}

// ------------------------------------------------------------ panels

void TfrmAddress::DockAddressPanel(QWidget* target)
{
    // A null target or a panel already freed makes this a no-op.
    if (target && pnlAddress)
        tbx::PlaceOnto(pnlAddress, target);
}

void TfrmAddress::DockAddressGrid(QWidget* target)
{
    if (target && vgAddress)
        tbx::PlaceOnto(vgAddress, target);
}

void TfrmAddress::ReturnAddressPanel()
{
    // The grid's home is inside the panel, so it can return only while both exist. It goes first,
    // and the panel then moves back with the grid in it.
    if (gridGuard_ && panelGuard_)
        tbx::PutBack(vgAddress, gridHome_);
    if (panelGuard_)
        tbx::PutBack(pnlAddress, panelHome_);
}

// The colour is a function-local static, so the returned reference stays valid for as long as the
// program runs.
const QColor& TfrmAddress::EmptyCellColor()
{
    static const QColor c(255, 224, 224);   // red, lightened so that a caret and typed text stay visible
    return c;
}

const QColor& TfrmAddress::FilledCellColor()
{
    static const QColor c(255, 255, 255);
    return c;
}

const QColor& TfrmAddress::FilledTextColor()
{
    static const QColor c(128, 0, 0);   // maroon
    return c;
}
