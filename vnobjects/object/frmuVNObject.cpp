// The tourist-object form: its layout, its init, its show modes and edit
// flags. Loading is in frmuVNObject_load.cpp, saving and the holder in
// frmuVNObject_save.cpp, the holder search, the quick send and the keys in
// frmuVNObject_search.cpp.
#include "vnobjects/object/frmuVNObject.h"

#include "host/comps/ShowLock.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/kit/TIntEdit.h"
#include "host/plugrt/HandlerEdge.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/VerticalGrid.h"
#include "vnobjects/VNOAddressEditor.h"
#include "vnobjects/exchange/VardaSend.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>

namespace vnobjects {

// Builds the tourist-object form, binds its edits to the vnobjects and Coresp tables and switches
// it between new, view, edit and search. The constructor creates the controls, and InitForm, given
// the host, adds the two binders, the lists and the docked address editor. SetShowMode then drives
// the rest: it stores the mode, which the edit setters, SetCurCorid and clearAddress read to
// decide what to show or lock. The object and the holder have separate edit flags, so one can be
// open while the other is closed.
TfrmVNObject* frmVNObject = nullptr;

namespace {

// Takes the member by reference and returns it, so a control can be named, captioned and used in
// one expression. An empty hint leaves the tooltip unset.
QPushButton* newButton(QPushButton*& member, const char* name, const QString& text, const QString& hint = QString())
{
    tbx::ui::Named(member, name);
    member->setText(text);
    if (!hint.isEmpty())
        member->setToolTip(hint);
    return member;
}
// Turning the member into a string gives the control the same object name as its C++ member. The
// ## drops the comma when no hint is passed.
#define VNO_BTN(m, text, ...) newButton(m, #m, text, ##__VA_ARGS__)

// A maxLength of 0 sets no limit of its own and leaves the one QLineEdit starts with; edCorComment
// is created that way.
QLineEdit* newEdit(QLineEdit*& member, const char* name, int maxLength = 0)
{
    tbx::ui::Named(member, name);
    if (maxLength > 0)
        member->setMaxLength(maxLength);
    return member;
}
#define VNO_EDIT(m, ...) newEdit(m, #m, ##__VA_ARGS__)

// A row of buttons on a plain frame.
void buttonRow(QFrame* panel, std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* b : buttons)
        row->addWidget(b);
    // The trailing stretch takes the spare width, so the buttons stay together on the left when
    // some of them are hidden.
    row->addStretch(1);
}

} // namespace

TfrmVNObject::TfrmVNObject(QWidget* parent) : QWidget(parent)
{
    // Each form gets its own prefix for its dataset names in the shared database manager: the
    // first uses vnobj1_, the second vnobj2_. Without it two open forms would ask for datasets
    // under the same names.
    static int serial = 0;
    fQName = QStringLiteral("vnobj%1_").arg(++serial);
    buildUi();
    connectHandlers();
    // The places can be noted only once buildUi has put both boxes into the layout. ReturnBoxes
    // brings them back to these places.
    fObjHome = tbx::PlaceOf(grpObj);
    fCorHome = tbx::PlaceOf(bgbCorDetail);
}

TfrmVNObject::~TfrmVNObject()
{
    // Whoever borrowed the boxes may still hold them: they come home first, and
    // the address panel goes back to its editor before the editor goes.
    ReturnBoxes();
    if (fAddress)
        fAddress->ReturnAddressPanel();
    fAddress.reset();
    // wcObj and wcCor merely point at what the two unique pointers own, so they are cleared before
    // the owners let go.
    wcObj = wcCor = nullptr;
    fWcObj.reset();
    fWcCor.reset();
    // fDBMan is set in InitForm. Each name is freed in its own try, because an exception leaving a
    // destructor ends the program, and because one failure should not keep the other datasets from
    // being freed. The zones dataset is not in the list, as loadLists frees it itself.
    if (fDBMan) {
        for (const char* q : {"holders", "protocols", "obj", "search"}) {
            try {
                fDBMan->freeDS(fQName + QLatin1String(q));
            } catch (...) {
            }
        }
    }
    // Another form may have taken the global pointer in the meantime, so it is cleared only if it
    // still points here.
    if (frmVNObject == this)
        frmVNObject = nullptr;
}

// ------------------------------------------------------------------ layout

void TfrmVNObject::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmVNObject"));
    setWindowTitle(QStringLiteral("Туристически обект"));
    resize(960, 700);

    // the object's own fields
    VNO_EDIT(edObjName, 250);
    VNO_EDIT(edObjCity, 100);
    VNO_EDIT(edObjAddress, 250);
    VNO_EDIT(edObjPhone, 50);
    VNO_EDIT(edObjGSM, 50);
    VNO_EDIT(edObjEmail, 100);
    VNO_EDIT(edObjMOL, 250);
    VNO_EDIT(edStatNum, 48);
    VNO_EDIT(edUdNum, 48);
    VNO_EDIT(edGPSLat, 30);
    VNO_EDIT(edGPSLong, 30);
    VNO_EDIT(edKZPLetter, 250);
    VNO_EDIT(edCategDoc, 250);
    Named(chkArticle56, "chkArticle56")->setText(QStringLiteral("по чл. 56 от ЗУТ"));
    Named(chkCategorized, "chkCategorized")->setText(QStringLiteral("Категоризиран"));
    Named(chkSignTaken, "chkSignTaken")->setText(QStringLiteral("Получена символика"));
    Named(chkCategDocDate, "chkCategDocDate")->setText(QStringLiteral("от дата"));
    Named(dtpCategDocDate, "dtpCategDocDate");
    Named(edCapacity, "edCapacity");
    edCapacity->SetRange(0, 1000000);
    Named(lblZone, "lblZone")->setText(QStringLiteral("Зона (Район)"));
    Named(lblMode, "lblMode");
    {
        QFont f = lblMode->font();
        f.setBold(true);
        // The mode line is enlarged relative to the current font, so it follows the user's
        // settings: 10 points become 11.5.
        f.setPointSizeF(f.pointSizeF() * 1.15);
        lblMode->setFont(f);
    }
    // The settlement and the address of the object travel in the exchange
    // file; the form fills them from the address editor, the clerk never types them.
    edObjCity->hide();
    edObjAddress->hide();

    VNO_BTN(sbObjEdit, QStringLiteral("Редактиране"), QStringLiteral("Редактиране на данни за обект"));
    VNO_BTN(sbObjSave, QStringLiteral("Запази"), QStringLiteral("Записва направените промени на данните за обект"));
    VNO_BTN(sbObjCancel, QStringLiteral("Отказ"), QStringLiteral("Отказ от промените на данните за обект"));
    VNO_BTN(btnObjClear, QStringLiteral("Изчисти"), QStringLiteral("Изчиства полетата за обект"));
    Named(pnlObjEdit, "pnlObjEdit");
    buttonRow(pnlObjEdit, {sbObjEdit, sbObjSave, sbObjCancel});

    // the holder's fields
    VNO_EDIT(edCorName, 250);
    VNO_EDIT(edCorCity, 100);
    VNO_EDIT(edCorAddr, 250);
    VNO_EDIT(edCorPhone, 50);
    VNO_EDIT(edCorMobPhone, 50);
    VNO_EDIT(edCorEmail, 100);
    VNO_EDIT(edCorEIK, 20);
    VNO_EDIT(edCorMOL, 250);
    VNO_EDIT(edCorComment);
    tbx::NameKeyInHint(edCorEIK, QStringLiteral("Enter – търсене на обект по собственик/ползвател"));

    VNO_BTN(sbCorInput, QStringLiteral("Нов ползвател"), QStringLiteral("Въвеждане/Избор на кореспондент"));
    VNO_BTN(sbCorEdit, QStringLiteral("Редактиране"), QStringLiteral("Редактиране на данни за собственик/ползвател"));
    VNO_BTN(sbCorSave, QStringLiteral("Запази"), QStringLiteral("Записва направените корекции на данните за кореспондент"));
    VNO_BTN(sbCorCancel, QStringLiteral("Отказ"), QStringLiteral("Отказ от промените на данните за кореспондент"));
    VNO_BTN(sbCorRemove, QStringLiteral("Премахни"), QStringLiteral("Премахване на ползвател"));
    VNO_BTN(btnCorClear, QStringLiteral("Изчисти"), QStringLiteral("Изчиства полетата за собственик/ползвател"));
    Named(pnlCorEdit, "pnlCorEdit");
    buttonRow(pnlCorEdit, {sbCorInput, sbCorEdit, sbCorSave, sbCorCancel, sbCorRemove});

    // Both grids have a lower and an upper height limit, so long lists scroll inside them instead
    // of pushing the rest of the form down.
    Named(grdHolders, "grdHolders");
    grdHolders->setMinimumHeight(90);
    grdHolders->setMaximumHeight(130);
    Named(grdProtocols, "grdProtocols");
    grdProtocols->setMinimumHeight(90);
    grdProtocols->setMaximumHeight(150);

    VNO_BTN(btnEdit, QStringLiteral("Редакция"));
    VNO_BTN(btnNewObj, QStringLiteral("Нов обект"));
    VNO_BTN(btnSend2Register, QStringLiteral("Към регистър"), QStringLiteral("Изпраща данните за обекта към ПП Регистър"));
    VNO_BTN(btnSave, QStringLiteral("Запис"));
    VNO_BTN(btnClose, QStringLiteral("Затвори"));
    // This panel stays outside the scroll area built at the end, so saving and closing remain in
    // reach however far the form is scrolled.
    Named(pnlButtons, "pnlButtons");
    {
        auto* row = new QHBoxLayout(pnlButtons);
        row->setContentsMargins(6, 4, 6, 6);
        row->addWidget(btnEdit);
        row->addWidget(btnNewObj);
        row->addWidget(btnSend2Register);
        row->addStretch(1);
        row->addWidget(btnSave);
        row->addWidget(btnClose);
    }

    Named(pnlMain, "pnlMain");
    // Item takes a pointer to an existing control, hence the edits and buttons are created above,
    // while boxes and combos come to life inside the expression. lblZone is passed as a control
    // and not as a text so that SetShowMode can hide it with its combo. grpAddress starts empty;
    // InitForm docks the address panel into it.
    Apply(pnlMain, Column({
        Item(lblMode),
        Group(TBX_NEW(grpObj), QStringLiteral("Туристически обект"), Column({
            Row({
                Column({
                    Grid(2, {
                        Field(QStringLiteral("Име"), Item(edObjName)),
                        Field(QStringLiteral("Вид обект"), TBX_NEW(cmbObjType)),
                        Field(QStringLiteral("Категория"), TBX_NEW(cmbCategory)),
                        Field(QStringLiteral("Тек. статут"), TBX_NEW(cmbStatus)),
                        Field(QStringLiteral("Стат. №"), Item(edStatNum)),
                        Field(QStringLiteral("Удост. №"), Item(edUdNum)),
                        Field(QStringLiteral("Управител"), Item(edObjMOL)),
                        Field(QStringLiteral("Капацитет"), Item(edCapacity)),
                        Field(QStringLiteral("Телефон"), Item(edObjPhone)),
                        Field(QStringLiteral("Моб.Телефон"), Item(edObjGSM)),
                        Field(QStringLiteral("Ел. поща"), Item(edObjEmail)),
                        Field(QStringLiteral("GPS La/Lon"), Row({Item(edGPSLat), Item(edGPSLong)})),
                        Field(QStringLiteral("Писмо КЗП"), Item(edKZPLetter)),
                        Field(lblZone, TBX_NEW(cmbZone)),
                    }),
                    Field(QStringLiteral("Док. категоризация"),
                          Row({Item(edCategDoc).Stretch(1), Item(chkCategDocDate), Item(dtpCategDocDate)})),
                    Row({Item(chkArticle56), Item(chkCategorized), Item(chkSignTaken), Stretch()}),
                    Stretch(),
                }).Stretch(3),
                Group(TBX_NEW(grpAddress), QStringLiteral("Обект - Адрес"), Column({})).Stretch(2),
            }),
            // the clear buttons serve the criteria too, where the edit panel is hidden
            Row({Item(pnlObjEdit).Stretch(1), Item(btnObjClear)}),
        })),
        Group(TBX_NEW(bgbCorDetail), QStringLiteral("Собственик/Ползвател"), Column({
            Grid(2, {
                Field(QStringLiteral("Име"), Item(edCorName)),
                Field(QStringLiteral("ЕИК"), Item(edCorEIK)),
                Field(QStringLiteral("Нас.място"), Item(edCorCity)),
                Field(QStringLiteral("Адрес"), Item(edCorAddr)),
                Field(QStringLiteral("Телефон"), Item(edCorPhone)),
                Field(QStringLiteral("Моб.Телефон"), Item(edCorMobPhone)),
                Field(QStringLiteral("Ел. поща"), Item(edCorEmail)),
                Field(QStringLiteral("Управител"), Item(edCorMOL)),
                Field(QStringLiteral("Зона (Район)"), TBX_NEW(cmbCorZone)),
                Field(QStringLiteral("Вид"), TBX_NEW(cmbRelation)),
                Field(QStringLiteral("Коментар"), Item(edCorComment)),
            }),
            Row({Item(pnlCorEdit).Stretch(1), Item(btnCorClear)}),
            Group(TBX_NEW(grpHolders), QStringLiteral("Намерени собственици/ползватели за обекта"),
                  Column({Item(grdHolders)})),
        })),
        Group(TBX_NEW(grpProtocols), QStringLiteral("Констативни протоколи, свързани с този обект"),
              Column({Item(grdProtocols)})),
        Stretch(),
    }));
    // The hidden settlement and address stand on the object box, outside its layout.
    edObjCity->setParent(grpObj);
    // As children of the box the two edits also move with it when another form borrows it.
    edObjAddress->setParent(grpObj);
    // Qt shows a child along with its parent unless the child was hidden explicitly. No layout
    // places these two, so they would appear over the other controls of the box.
    edObjCity->hide();
    edObjAddress->hide();

    // shown for the callers that ask for them
    btnObjClear->hide();
    btnCorClear->hide();

    Named(sbxMain, "sbxMain");
    HoldInSheetScroll(sbxMain, pnlMain);
    Apply(this, Column({Item(sbxMain).Stretch(1), Item(pnlButtons)}));
    layout()->setContentsMargins(0, 0, 0, 0);
}

void TfrmVNObject::connectHandlers()
{
    // The lambda drops the checked flag that clicked carries, so the handlers can be plain methods
    // without arguments. With this as context the connection ends when the form is destroyed.
    auto on = [this](QPushButton* b, void (TfrmVNObject::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(btnSave, &TfrmVNObject::btnSaveClick);
    on(btnEdit, &TfrmVNObject::btnEditClick);
    on(btnNewObj, &TfrmVNObject::btnNewObjClick);
    on(btnSend2Register, &TfrmVNObject::btnSend2RegisterClick);
    on(btnClose, &TfrmVNObject::btnCloseClick);
    on(sbObjEdit, &TfrmVNObject::sbObjEditClick);
    on(sbObjSave, &TfrmVNObject::sbObjSaveClick);
    on(sbObjCancel, &TfrmVNObject::sbObjCancelClick);
    on(btnObjClear, &TfrmVNObject::btnObjClearClick);
    on(sbCorInput, &TfrmVNObject::sbCorInputClick);
    on(sbCorEdit, &TfrmVNObject::sbCorEditClick);
    on(sbCorSave, &TfrmVNObject::sbCorSaveClick);
    on(sbCorCancel, &TfrmVNObject::sbCorCancelClick);
    on(sbCorRemove, &TfrmVNObject::sbCorRemoveClick);
    on(btnCorClear, &TfrmVNObject::btnCorClearClick);
    // clicked fires for the user only, not for setChecked. Code that changes the tick, such as
    // ClearForm and SetShowMode, therefore has to hide or show dtpCategDocDate itself.
    connect(chkCategDocDate, &QCheckBox::clicked, this, [this] { chkCategDocDateClick(); });
    // Listening to the current row and not to mouse clicks also catches moves made with the
    // keyboard or by code.
    connect(grdHolders->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { grdHoldersRowChanged(); });
    // The keys announced in the hints of these two controls reach the form through its event
    // filter.
    edCorEIK->installEventFilter(this);
    cmbObjType->installEventFilter(this);
}

void TfrmVNObject::guarded(const QString& prefix, const std::function<void()>& work)
{
    tbx::HandlerEdge(prefix, work);
}

// ------------------------------------------------------------------ init

void TfrmVNObject::InitForm(tbx::tHQExpBase* HQE)
{
    fHQE = HQE;
    // The binders, the lists and the address editor below all work through this manager, so it is
    // fetched first.
    fDBMan = HQE->GetDBManager();
    // Two sources of lists are kept: fStatusNoms serves the status combo alone, fNoms the types,
    // relations and categories.
    fNoms = std::make_unique<tbx::TPlugNoms>(HQE, 17);
    fStatusNoms = std::make_unique<tbx::TPlugNoms>(HQE, 13);
    if (HQE->GetUserClass() == 1)
        tbx::NameKeyInHint(cmbObjType, QStringLiteral("Ctrl+Enter – редакция на видовете обекти"));
    bindControls();
    loadLists();
    fProgramPath = ReadVardaProgramPath(*fDBMan);
    fAddress = std::make_unique<TfrmAddress>();
    fAddress->init(fDBMan);
    fAddress->SetInEdit(false);
    fAddress->DockAddressPanel(grpAddress);
    // The whole grid in view: the form scrolls, not the grid.
    fAddress->vgAddress->setMinimumHeight(330);
    fAddress->SetShowMode(asmOther);
    // The editor's own "Запази" stores the address of a stored object together
    // with the object's link to it.
    disconnect(fAddress->btnSave, &QPushButton::clicked, fAddress.get(), &TfrmAddress::btnSaveClick);
    // After the disconnect a click on this button runs addressSaved alone. Leaving the editor's
    // own slot connected would run both for one click.
    connect(fAddress->btnSave, &QPushButton::clicked, this, [this] { addressSaved(); });
    clearHolderList();
    // With no holder the form offers to enter one; edit and remove wait for an id other than 0.
    SetCurCorid(0);
    updateSend2Register();
}

// The shared list of id, column and caption from which BindVNOColumn binds a control. The list is
// built on the first call and returned by reference, so callers may keep the reference but cannot
// change it.
const std::vector<TVNOBoundColumn>& ObjectBoundColumns()
{
    static const std::vector<TVNOBoundColumn> columns{
        {17000001, "vnobj_name", "Име на Обект"},
        {17000002, "vnobj_city", "Населено място"},
        {17000003, "vnobj_address", "Адрес"},
        {17000004, "vnobj_phone", "Телефон"},
        {17000005, "vnobj_gsm", "Моб. Телефон"},
        {17000006, "vnobj_email", "Ел.Поща"},
        {17000007, "vnobj_mol", "МОЛ"},
        {17000008, "vnobj_type", "Тип обект"},
        {17000009, "vnobj_categ", "Категория"},
        {17000010, "vnobj_zone", "Зона(Район) на обект"},
        {17000011, "vnobj_statnum", "Статистически номер"},
        {17000012, "vnobj_udnum", "Удостоверение номер"},
        {17000013, "vnobj_currstatut", "Текущ статут"},
        {17000014, "vnobj_article56", "По член 56"},
        {17000015, "vnobj_gpslat", "Обект - GPS Lat"},
        {17000016, "vnobj_gpslong", "Обект - GPS Long"},
    };
    return columns;
}

// Holder ids start at 17000101, clear of the object ids that start at 17000001. They must not
// overlap, since BindVNOColumn searches both lists by id alone.
const std::vector<TVNOBoundColumn>& HolderBoundColumns()
{
    static const std::vector<TVNOBoundColumn> columns{
        {17000101, "cor_name", "Име"},
        {17000102, "cor_city", "Населено място"},
        {17000103, "cor_addr", "Адрес"},
        {17000104, "cor_phone", "Телефон"},
        {17000105, "cor_mobphone", "Моб. Телефон"},
        {17000106, "cor_email", "Ел.Поща"},
        {17000107, "cor_egn", "ЕИК(Булстат)"},
        {17000108, "cor_molname", "МОЛ"},
        {17000109, "cor_coment", "Коментар"},
        {17000110, "cor_zone", "Район"},
    };
    return columns;
}

// Looks the id up in the object list, then in the holder list, and binds the first match: 17000107
// gives the column cor_egn. The caller has to pass the binder of the right table, as the id alone
// does not tell the two apart here.
void BindVNOColumn(tbx::tWctrExtender& binder, QWidget* control, int id)
{
    for (const auto* list : {&ObjectBoundColumns(), &HolderBoundColumns()})
        for (const TVNOBoundColumn& c : *list)
            if (c.Id == id) {
                binder.AddSetCtrl2Arr(control, QString::fromUtf8(c.Column), QString::fromUtf8(c.Caption), id);
                return;
            }
    // An id in neither list stops the caller with an error, so a mistyped number does not leave a
    // control silently unbound.
    throw tbx::EProgramError(QStringLiteral("Непознато поле на обект %1").arg(id));
}

void TfrmVNObject::bindControls()
{
    fWcObj = std::make_unique<tbx::tdbwctrlext>(fDBMan);
    wcObj = fWcObj.get();
    // The %d stands for the row id and the %s for the list of assignments. Selecting every column
    // means a newly bound one needs no change to this text.
    wcObj->SetSelectFormat(QStringLiteral("select * from vnobjects where vnobj_id=%d"));
    wcObj->SetUpdateFormat(QStringLiteral("update vnobjects set %s where vnobj_id=%d"));
    // The columns every form that shows an object binds the same way.
    BindVNOColumn(*wcObj, edObjName, 17000001);
    BindVNOColumn(*wcObj, edObjCity, 17000002);
    BindVNOColumn(*wcObj, edObjAddress, 17000003);
    BindVNOColumn(*wcObj, edObjPhone, 17000004);
    BindVNOColumn(*wcObj, edObjGSM, 17000005);
    BindVNOColumn(*wcObj, edObjEmail, 17000006);
    BindVNOColumn(*wcObj, edObjMOL, 17000007);
    BindVNOColumn(*wcObj, cmbObjType, 17000008);
    BindVNOColumn(*wcObj, cmbCategory, 17000009);
    BindVNOColumn(*wcObj, cmbZone, 17000010);
    BindVNOColumn(*wcObj, edStatNum, 17000011);
    BindVNOColumn(*wcObj, edUdNum, 17000012);
    BindVNOColumn(*wcObj, cmbStatus, 17000013);
    // chkCategDocDate is not bound, only its date is. That is why its tick and its lock are
    // handled by hand throughout this form.
    BindVNOColumn(*wcObj, chkArticle56, 17000014);
    // Two controls share each of the ids 17000015 and 17000019; the binder
    // keeps one record per control, so their columns never mix.
    wcObj->AddSetCtrl2Arr(chkCategorized, QStringLiteral("vnobj_categorized"), QStringLiteral("Обектът е категоризиран"),
                          17000015);
    BindVNOColumn(*wcObj, edGPSLat, 17000015);
    BindVNOColumn(*wcObj, edGPSLong, 17000016);
    wcObj->AddSetCtrl2Arr(chkSignTaken, QStringLiteral("vnobj_signtaken"), QStringLiteral("Обект - получена символика"),
                          17000017);
    wcObj->AddSetCtrl2Arr(edKZPLetter, QStringLiteral("vnobj_kzpletter"), QStringLiteral("Обект - Писмо КЗП "), 17000018);
    wcObj->AddSetCtrl2Arr(edCategDoc, QStringLiteral("vnobj_categdoc"), QStringLiteral("Обект - КП (док. категор)"),
                          17000019);
    wcObj->AddSetCtrl2Arr(dtpCategDocDate, QStringLiteral("vnobj_categdocdate"), QStringLiteral("Обект - КП - дата "),
                          17000019);
    // This column and the others added directly with AddSetCtrl2Arr are not in the shared list, so
    // they are spelled out here with their own captions.
    wcObj->AddSetCtrl2Arr(edCapacity, QStringLiteral("vnobj_capacity"), QStringLiteral("Капацитет"), 17000020);

    // The holder gets a binder of its own, so the form can store or lock the Coresp row apart from
    // the object. cmbRelation is not among its controls; SetCorInEdit locks that combo separately.
    fWcCor = std::make_unique<tbx::tdbwctrlext>(fDBMan);
    wcCor = fWcCor.get();
    wcCor->SetSelectFormat(QStringLiteral("Select * from Coresp where cor_id=%d"));
    wcCor->SetUpdateFormat(QStringLiteral("update Coresp set %s where cor_id=%d"));
    BindVNOColumn(*wcCor, edCorName, 17000101);
    BindVNOColumn(*wcCor, edCorCity, 17000102);
    BindVNOColumn(*wcCor, edCorAddr, 17000103);
    BindVNOColumn(*wcCor, edCorPhone, 17000104);
    BindVNOColumn(*wcCor, edCorMobPhone, 17000105);
    BindVNOColumn(*wcCor, edCorEmail, 17000106);
    BindVNOColumn(*wcCor, edCorEIK, 17000107);
    BindVNOColumn(*wcCor, edCorMOL, 17000108);
    BindVNOColumn(*wcCor, edCorComment, 17000109);
    BindVNOColumn(*wcCor, cmbCorZone, 17000110);
}

// Fills the type combo alone, so the types can be read again without touching the other lists. As
// with the zones query below, column 0 holds the id and column 1 the text.
void TfrmVNObject::loadObjTypes()
{
    cmbObjType->Init(*fNoms->GetFCLFValues(1), 0, 1);
}

void TfrmVNObject::loadLists()
{
    loadObjTypes();
    cmbRelation->Init(*fNoms->GetFCLFValues(2), 0, 1);
    cmbCategory->Init(*fNoms->GetFCLFValues(3), 0, 1);
    cmbStatus->Init(*fStatusNoms->GetFCLFValues(5), 0, 1);
    // One query serves both zone combos. The dataset is freed by its full name as soon as they are
    // filled, so the destructor has nothing left to free for it.
    tbx::TDataSetPtr zones = fDBMan->GetDS(fQName + QStringLiteral("zones"), QStringLiteral("Select zn_id,zn_txt from zone_nom"));
    cmbZone->Init(*zones, 0, 1);
    cmbCorZone->Init(*zones, 0, 1);
    fDBMan->freeDS(fQName + QStringLiteral("zones"));
    // The first relation is preselected; an empty list leaves the combo without a choice.
    if (cmbRelation->Count() > 0)
        cmbRelation->SetItemIndex(0);
}

// ------------------------------------------------------------------ modes

void TfrmVNObject::SetShowMode(int mode)
{
    // Stored before anything else, because SetInEdit, SetCorInEdit, SetCurCorid, clearAddress and
    // updateSend2Register called below all decide by it.
    fShowMode = mode;
    const bool search = mode == osmSearch;
    // View mode does not reset fInEdit. When a caller comes back from editing, the button stays
    // hidden until SetInEdit(false) is called.
    btnEdit->setVisible(mode == osmView && !fInEdit);
    grpProtocols->setVisible(mode == osmView);
    // The zone is set by the address; only the criteria offer it.
    cmbZone->setVisible(search);
    lblZone->setVisible(search);
    switch (mode) {
    case osmNew:
        // Clearing comes first: it also drops the object id and, as the mode is already osmNew,
        // gives the address its default municipality.
        ClearForm();
        // Must be set before the holder goes into edit, since SetCorInEdit picks the binder's mode
        // from it.
        fCorEditKind = cekNew;
        // SetInEdit closes the holder part as its last step, so the holder is opened after it; the
        // other order would leave the holder locked.
        SetInEdit(true);
        // A new object is entered with its holder at once.
        SetCorInEdit(true);
        // The coloured field marks where entry of a new object's holder begins; the other modes
        // take the colour off again.
        edCorEIK->setStyleSheet(QStringLiteral("QLineEdit { background: #00FFFF; }"));
        if (fAddress) {
            fAddress->SetShowMode(asmOther);
            fAddress->SetShowButtons(false);
            fAddress->SetShowAddressChecks(fShowAddressChecks);
            fAddress->SetInInsert(true);
        }
        lblMode->setText(QStringLiteral("Въвеждане на нов Туристически обект"));
        pnlObjEdit->hide();
        pnlCorEdit->hide();
        // setChecked does not run the click handler, so the date is hidden in the next line by
        // hand.
        chkCategDocDate->setChecked(false);
        dtpCategDocDate->hide();
        break;
    case osmView:
        edCorEIK->setStyleSheet(QString());
        pnlObjEdit->show();
        pnlCorEdit->show();
        lblMode->setText(QStringLiteral("Преглед на Туристически обект"));
        if (fAddress) {
            fAddress->SetShowMode(asmOther);
            fAddress->SetShowButtons(true);
            fAddress->SetShowAddressChecks(fShowAddressChecks);
            fAddress->SetInEdit(false);
            fAddress->SetInInsert(false);
        }
        break;
    case osmEdit:
        // SetInEdit opens the object only. The kind is reset so that a holder opened later is not
        // taken for a change to a stored one.
        fCorEditKind = cekNew;
        SetInEdit(true);
        if (fAddress) {
            fAddress->SetShowMode(asmOther);
            fAddress->SetShowButtons(true);
            fAddress->SetShowAddressChecks(fShowAddressChecks);
        }
        edCorEIK->setStyleSheet(QString());
        lblMode->setText(QStringLiteral("Редактиране на Туристически обект"));
        break;
    case osmSearch:
        edCorEIK->setStyleSheet(QString());
        pnlObjEdit->hide();
        pnlCorEdit->hide();
        lblMode->setText(QString());
        // The criteria are typed into both panels; nothing of them is written.
        if (wcObj)
            wcObj->setEditMode(0);
        if (wcCor)
            wcCor->setEditMode(0);
        // In search mode SetObjInEdit returns before it reaches this lock, so a lock left over
        // from viewing an object is lifted here.
        tbx::SetShowLocked(chkCategDocDate, false);
        chkCategDocDate->setChecked(false);
        dtpCategDocDate->hide();
        if (fAddress) {
            fAddress->SetInEdit(false);
            fAddress->SetInInsert(false);
            fAddress->SetShowMode(asmSearch);
            fAddress->SetShowButtons(false);
            // In its search mode the grid takes criteria.
            fAddress->vgAddress->setEnabled(true);
        }
        // Comes after the editor has its search mode and, thanks to the mode stored at the top,
        // clears the municipality default as well.
        clearAddress();
        break;
    default:
        break;
    }
    grpHolders->setVisible(!search);
    btnSave->setVisible(!search);
    btnNewObj->setVisible(!search);
    pnlButtons->setVisible(!search);
    // Search mode leaves the caption empty, so the label disappears and the window falls back to
    // the general title.
    lblMode->setVisible(!lblMode->text().isEmpty());
    setWindowTitle(lblMode->text().isEmpty() ? QStringLiteral("Туристически обект") : lblMode->text());
    // The address editor's edit state moved with the mode; the clear rule holds over it.
    SetShowClearButtons(fShowClearButtons);
    updateSend2Register();
}

// Switches the form as a whole: the object follows v, while the holder is closed either way. A
// caller that wants both open calls SetCorInEdit(true) afterwards.
void TfrmVNObject::SetInEdit(bool v)
{
    fInEdit = v;
    updateEditButton();
    SetObjInEdit(v);
    SetCorInEdit(false);
}

void TfrmVNObject::updateEditButton()
{
    btnEdit->setVisible(fShowMode == osmView && !fInEdit);
}

void TfrmVNObject::SetObjInEdit(bool v)
{
    fObjInEdit = v;
    // The flag is remembered, but in search mode the buttons and the binder stay as SetShowMode
    // arranged them for typing criteria.
    if (fShowMode == osmSearch)
        return;
    // Closed gives 1. Open gives 0 for a new object, which has no stored row yet, and 2 for one
    // that is already stored.
    if (wcObj)
        wcObj->setEditMode(v ? (fShowMode == osmNew ? 0 : 2) : 1);
    sbObjEdit->setVisible(!v);
    sbObjSave->setVisible(v);
    sbObjCancel->setVisible(v);
    tbx::SetShowLocked(chkCategDocDate, !v);
}

void TfrmVNObject::SetCorInEdit(bool v)
{
    // Set before SetCurCorid is called further down, because that method leaves the buttons alone
    // while the flag is on.
    fCorInEdit = v;
    if (fShowMode == osmSearch)
        return;
    sbCorSave->setVisible(v);
    sbCorCancel->setVisible(v);
    // Same three modes as for the object, but chosen by fCorEditKind: cekEdit gives 2, otherwise
    // 0, and closed gives 1. Set the kind first, then call this method.
    if (wcCor)
        wcCor->setEditMode(v ? (fCorEditKind == cekEdit ? 2 : 0) : 1);
    tbx::SetShowLocked(cmbRelation, !v);
    // While a holder is typed, the buttons that would leave it wait.
    if (v) {
        sbCorInput->hide();
        sbCorEdit->hide();
        sbCorRemove->hide();
    } else {
        // Passing the current id again brings back the buttons that fit it, including a change of
        // id made while they were held back.
        SetCurCorid(fCurCorid);
    }
}

// An id of 0 means no holder, so only entering one is offered; otherwise edit and remove are.
// While a holder is being typed the new id is stored but the buttons wait for SetCorInEdit(false).
void TfrmVNObject::SetCurCorid(int id)
{
    fCurCorid = id;
    if (fCorInEdit && fShowMode != osmSearch)
        return;
    sbCorInput->setVisible(id == 0);
    sbCorEdit->setVisible(id != 0);
    sbCorRemove->setVisible(id != 0);
}

// A number of 1 or more is shown in red and cannot be typed over: 125 fills the field and locks
// it. Zero or less empties the field and opens it for typing in black.
void TfrmVNObject::SetUdNumber(int n)
{
    fUdNumber = n;
    QPalette p = edUdNum->palette();
    if (n < 1) {
        edUdNum->clear();
        edUdNum->setReadOnly(false);
        p.setColor(QPalette::Text, Qt::black);
    } else {
        edUdNum->setText(QString::number(n));
        edUdNum->setReadOnly(true);
        p.setColor(QPalette::Text, QColor(255, 0, 0));
    }
    // The palette was a copy, so the colour takes effect only when it is set back.
    edUdNum->setPalette(p);
}

void TfrmVNObject::SetShowClearButtons(bool v)
{
    fShowClearButtons = v;
    btnObjClear->setVisible(v);
    btnCorClear->setVisible(v);
    // Turning the clear buttons on leaves clearing as the only one of these four address actions
    // enabled. Turning them off does not enable the others again; that is left to the address
    // editor's own modes.
    if (v && fAddress) {
        fAddress->btnClear->setEnabled(true);
        fAddress->btnEdit->setEnabled(false);
        fAddress->btnSave->setEnabled(false);
        fAddress->btnCancel->setEnabled(false);
    }
}

void TfrmVNObject::SetShowAddressButtons(bool v)
{
    // SetShowMode sets the address buttons by mode and does not read this flag, so a call meant to
    // override the mode has to come after it.
    fShowAddressButtons = v;
    if (fAddress)
        fAddress->SetShowButtons(v);
}

void TfrmVNObject::SetShowAddressChecks(bool v)
{
    // Kept even while there is no editor yet; SetShowMode passes it on in the new, view and edit
    // modes.
    fShowAddressChecks = v;
    if (fAddress)
        fAddress->SetShowAddressChecks(v);
}

void TfrmVNObject::updateSend2Register()
{
    // Only an object with an id can be sent. Code that changes fObjectID or the mode calls this
    // again, as ClearForm and SetShowMode do.
    btnSend2Register->setVisible(fObjectID > 0 && fShowMode != osmSearch);
}

int TfrmVNObject::ShowObject(int id)
{
    // The object is set before the window opens, because ShowModal returns only when the user has
    // closed it.
    SetObjectID(id);
    return tbx::ShowModal(this);
}

// Empties both halves of the form, the lists and the address, and forgets the object id. The mode
// and the edit flags stay as they are, so the caller sets those.
void TfrmVNObject::ClearForm()
{
    if (wcObj)
        wcObj->ClearControls();
    if (wcCor)
        wcCor->ClearControls();
    chkCategDocDate->setChecked(false);
    dtpCategDocDate->hide();
    clearHolderList();
    fProtocolsDS.reset();
    // The cast gives the null a type, so the compiler can choose the overload that takes a dataset
    // pointer.
    grdProtocols->SetDataSet(static_cast<tbx::TDataSet*>(nullptr));
    // The id is dropped before updateSend2Register runs at the end, which then hides the button.
    fObjectID = 0;
    SetCurCorid(0);
    clearAddress();
    updateSend2Register();
}

// A new address starts in the municipality of the inspectorate; criteria carry
// no municipality of their own, since the default would leave out every object
// of another municipality and every object without an address.
void TfrmVNObject::clearAddress()
{
    if (!fAddress)
        return;
    // Depends on fShowMode being current. In search the default is taken away before the clearing;
    // in the other modes it is set after it, so the cleared address ends up with the municipality
    // filled in.
    if (fShowMode == osmSearch) {
        fAddress->SetDefaultMunicipality(0);
        fAddress->ClearAddress();
    } else {
        fAddress->ClearAddress();
        fAddress->SetDefaultMunicipality(217);
    }
}

void TfrmVNObject::GetAddressCondition(tbx::TParams& params, QString& condition)
{
    // The condition is replaced, not extended. Before InitForm has created the editor it comes
    // back empty and params is left as it was.
    condition = fAddress ? fAddress->GetSeachCondition(params) : QString();
}

// Puts both boxes back where the constructor found them. The null tests let it run when a box is
// not there.
void TfrmVNObject::ReturnBoxes()
{
    if (grpObj)
        tbx::GiveBackHome(grpObj, fObjHome);
    if (bgbCorDetail)
        tbx::GiveBackHome(bgbCorDetail, fCorHome);
}


} // namespace vnobjects
