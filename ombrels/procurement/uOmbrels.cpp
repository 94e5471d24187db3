// The procurement form's layout, its modes, the shown procurement, the winner
// lookup, the hand number, the types and the settings.
#include "ombrels/procurement/uOmbrels.h"

#include "host/common/KeyFilters.h"
#include "host/comps/Dialogs.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/WctrExtender.h"
#include "ombrels/procurement/uOmbrelLots.h"
#include "ombrels/procurement/uOmbrelTune.h"
#include "ombrels/udssynx.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

using namespace tbx;

namespace ombrels {

namespace {

// The id init hands to TPlugNoms, so the type and state lists and the settings dialog's editors,
// all reached through that one object, work under it.
constexpr int kPlugId = 14;

} // namespace

TfrmOmbrels::TfrmOmbrels(QWidget* parent)
    : TDocForm(parent), mtLots(std::make_unique<TMemTable>()), mtBP(std::make_unique<TMemTable>())
{
    // All lots of one procurement carry its document id in oml_id and are ordered by oml_num:
    // ShowPlug loads this table from the OMLOTS rows whose OML_ID is the document's id.
    mtLots->AddField(QStringLiteral("oml_id"), ftInteger);
    mtLots->AddField(QStringLiteral("oml_num"), ftInteger);
    mtLots->AddField(QStringLiteral("oml_desc"), ftString, 2048);
    mtLots->AddField(QStringLiteral("oml_winner"), ftInteger);
    mtLots->AddField(QStringLiteral("oml_winnername"), ftString, 150);
    mtLots->AddField(QStringLiteral("oml_result"), ftString, 2048);
    mtLots->AddField(QStringLiteral("oml_changed"), ftSmallint);
    mtLots->Open();
    // The lots table is open before the layout is built, as the strip made in buildUi keeps a
    // reference to it. The calls after this one use widgets that exist only once buildUi has run:
    // tsINShow, the date fields, the lots navigator.
    buildUi();
    SetLentParts(tsINShow, bgbSearch);
    dtpEndDate->SetDate(Now());
    dtpDocumentationEndDate->SetDate(Now());
    bindControls();
}

// C++ destroys the members after this body but before the QWidget base deletes the child widgets,
// so without the explicit deletes the strip would outlive the table it refers to. A deleted child
// leaves its parent's list, so Qt does not delete it a second time.
TfrmOmbrels::~TfrmOmbrels()
{
    // The grids and the strip read the memory tables: they go first.
    delete cxgtblBuyerProfile;
    // eventFilter compares the watched object with this pointer, so it is nulled rather than left
    // pointing at a deleted grid while the rest of the form goes down.
    cxgtblBuyerProfile = nullptr;
    delete cgLots;
    cgLots = nullptr;
}

// ------------------------------------------------------------------ layout

void TfrmOmbrels::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmOmbrels"));
    setWindowTitle(QStringLiteral("Обществени поръчки"));
    resize(980, 640);
    cgLots = new TLotsStrip(*mtLots);
    cgLots->setObjectName(QStringLiteral("cgLots"));
    // bgbSearch, the buyer-profile grid, its navigator and its two buttons enter the description
    // below without TBX_NEW, so they have to exist by then, just as cgLots does.
    buildSearchUi();
    buildBuyerProfileUi();
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsINShow), QStringLiteral("Обществена поръчка"), Column({
            Item(Pages(TBX_NEW(pgcLots), {
                Page(TBX_NEW(tsOMInfo), QStringLiteral("Обществена поръчка - данни"), Column({
                    Group(TBX_NEW(grpOMData), QStringLiteral("Данни за обществена поръчка"), Row({
                        Item(Form({
                            Field(QStringLiteral("Тип"), TBX_NEW(cbnType)),
                            Field(QStringLiteral("Име процедура"), Item(TBX_NEW(mmoProcName)).Height(54)),
                            Field(QStringLiteral("Правно основание"), TBX_NEW(edtLawReason)),
                            Field(QStringLiteral("Коментар"), TBX_NEW(edtComment)),
                            Field(QStringLiteral("Срок Оферта"), Row({Item(TBX_NEW(chkOfferEnd)), Item(TBX_NEW(dtpEndDate)), Stretch()})),
                        })).Stretch(3),
                        Spacing(12),
                        Item(Form({
                            Field(QStringLiteral("Номер"), Row({Item(TBX_NEW(edtNumber)).Stretch(1), Item(TBX_NEW(btnHandNumber))})),
                            Field(QStringLiteral("Регистрирана на"), TBX_NEW(dtpRegDate)),
                            Field(QStringLiteral("Срок документация"),
                                  Row({Item(TBX_NEW(chkDocEnd)), Item(TBX_NEW(dtpDocumentationEndDate)), Stretch()})),
                            Field(QStringLiteral("Цена документ."), TBX_NEW(edDocumentationPrice)),
                            Field(QStringLiteral("Състояние"), TBX_NEW(cbnState)),
                        })).Stretch(2),
                    })),
                    Group(TBX_NEW(grpOMResult), QStringLiteral("Резултати от обществена поръчка"), Row({
                        Item(Form({
                            Field(QStringLiteral("Резултат "), Item(TBX_NEW(mmoRes)).Height(54)),
                            Field(QStringLiteral("Спечелил"), Row({Item(TBX_NEW(edtWinner)).Stretch(1), Item(TBX_NEW(btnSetWinner))})),
                            Field(QStringLiteral("с ЕГН"), Row({Item(TBX_NEW(edtAEGN)).Width(150), Stretch()})),
                            Field(QStringLiteral("URL Адрес АОП"), TBX_NEW(edtUrl)),
                        })).Stretch(3),
                        Spacing(12),
                        Item(Form({
                            Field(QStringLiteral("№ заповед"), TBX_NEW(edtZapovedNumber)),
                            Field(QStringLiteral("Решение на\nобщ. съвет"), TBX_NEW(edtSavetNumber)),
                            Field(QStringLiteral("№ договор"), TBX_NEW(edtContract)),
                            Field(QStringLiteral("URL Адрес ПК"), Row({Item(TBX_NEW(edUrlBP)).Stretch(1), Item(TBX_NEW(btnCopyUrl))})),
                        })).Stretch(2),
                    })),
                    Stretch(),
                })),
                Page(TBX_NEW(tsLots), QStringLiteral("Обособени позиции"), Column({Item(cgLots).Stretch(1)})),
                Page(TBX_NEW(tsBuyerProfile), QStringLiteral("Профил на купувача"), Column({
                    Item(cxgtblBuyerProfile).Stretch(1),
                    Row({Item(navBuyerProfile), Stretch(), Item(btnBPSave), Item(btnBPEdit)}),
                })),
            })).Stretch(1),
            Item(TBX_NEW(pnlBottom)),
        })),
        Page(TBX_NEW(tsSearch), QStringLiteral("Критерий за търсене"), Column({Item(bgbSearch), Stretch()})),
    }));
    // The bottom panel gets its own layout in a second step, because pnlBottom itself is made by
    // the description above; its margins can be set only once that layout is there.
    Apply(pnlBottom, Row({Item(TBX_NEW(btnTune)), Stretch(), Item(TBX_NEW(btnEdit)), Item(TBX_NEW(btnVisibleBP)),
                          Item(TBX_NEW(btnSave)), Item(TBX_NEW(btnNewOM))}));
    pnlBottom->layout()->setContentsMargins(0, 0, 3, 0);
    // Both tabs stay hidden: the mode chooses the page.
    pcHolder->tabBar()->hide();

    chkOfferEnd->setToolTip(QStringLiteral("Срок за оферти"));
    chkDocEnd->setToolTip(QStringLiteral("Срок за закупуване на документация"));
    dtpEndDate->SetWithTime(true);
    dtpEndDate->setMinimumWidth(160);
    dtpDocumentationEndDate->SetWithTime(true);
    dtpDocumentationEndDate->setMinimumWidth(160);
    dtpRegDate->SetWithTime(true);
    dtpRegDate->setMinimumWidth(160);
    btnHandNumber->setText(QStringLiteral("#"));
    btnHandNumber->setCheckable(true);
    btnHandNumber->setToolTip(QStringLiteral("Ръчно задаване на номер"));
    btnSetWinner->setText(QStringLiteral("..."));
    btnSetWinner->setToolTip(QStringLiteral("Избор на спечелил участник"));
    edtAEGN->setMaxLength(15);
    btnCopyUrl->setText(QStringLiteral("Копирай"));
    btnCopyUrl->setToolTip(QStringLiteral("Копира адреса в профила на купувача"));
    // The address is not typed: ShowPlug has ShowBPAddress work it out from the document's guid,
    // and btnCopyUrlClick takes it from here.
    edUrlBP->setReadOnly(true);
    InstallKeyFilter(edDocumentationPrice, kfRealNumber);
    btnTune->setText(QStringLiteral("&Настройки"));
    btnTune->setToolTip(QStringLiteral("настройва параметрите за работа"));
    btnEdit->setText(QStringLiteral("&Редактиране"));
    // Qt flips a checkable button before it emits clicked, so btnEditClick and btnHandNumberClick
    // read the new state from isChecked, not the one before the press.
    btnEdit->setCheckable(true);
    btnVisibleBP->setText(QStringLiteral("&Вижда се в ПрК"));
    btnVisibleBP->setCheckable(true);
    btnVisibleBP->setToolTip(QStringLiteral("Ако е натиснат избраната общ. поръчка се вижда в профила на купувача."));
    btnSave->setText(QStringLiteral("&Запис"));
    btnNewOM->setText(QStringLiteral("Нова &ОП"));

    connect(btnSave, &QPushButton::clicked, this, &TfrmOmbrels::btnSaveClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmOmbrels::btnEditClick);
    connect(btnNewOM, &QPushButton::clicked, this, &TfrmOmbrels::btnNewOMClick);
    connect(btnTune, &QPushButton::clicked, this, &TfrmOmbrels::btnTuneClick);
    connect(btnSetWinner, &QToolButton::clicked, this, &TfrmOmbrels::btnSetWinnerClick);
    connect(btnHandNumber, &QToolButton::clicked, this, &TfrmOmbrels::btnHandNumberClick);
    connect(btnCopyUrl, &QToolButton::clicked, this, &TfrmOmbrels::btnCopyUrlClick);
    connect(btnVisibleBP, &QPushButton::clicked, this, &TfrmOmbrels::btnVisibleBPClick);
    // The box stands for "there is a deadline". Ticking it puts in the current time only if the
    // field is empty, so a date already there is kept; unticking clears the date. The handler
    // hangs on clicked, which setChecked does not emit, so ShowPlug and clearForm can set the box
    // without touching the date, but must see to the field's enabled state themselves.
    connect(chkOfferEnd, &QCheckBox::clicked, this, [this](bool on) {
        dtpEndDate->setEnabled(on);
        if (on && dtpEndDate->IsEmpty())
            dtpEndDate->UserSetDate(Now());
        else if (!on)
            dtpEndDate->Clear();
    });
    connect(chkDocEnd, &QCheckBox::clicked, this, [this](bool on) {
        dtpDocumentationEndDate->setEnabled(on);
        if (on && dtpDocumentationEndDate->IsEmpty())
            dtpDocumentationEndDate->UserSetDate(Now());
        else if (!on)
            dtpDocumentationEndDate->Clear();
    });
    // Connected after the pages are in place, because QTabWidget also emits currentChanged when
    // the first page is added, and pgcLotsChanging would then run on a half-built form.
    connect(pgcLots, &QTabWidget::currentChanged, this, [this] { pgcLotsChanging(); });
    cgLots->OnWinnerLookup = [this](int row, const QString& text) {
        guarded(QString(), [&] { LotWinnerLookup(row, text); });
    };
    // The strip only reports; the rules for looking up a winner and for accepting a lot stay in
    // the form. Both callbacks run inside guarded, as they are called from the strip's own event
    // and timer handling.
    cgLots->OnPost = [this](int row) { guarded(QString(), [&] { CheckLotPost(row); }); };
    // A key press goes to the combo box, not to the form, so Ctrl+Enter is seen in eventFilter
    // only through this registration.
    cbnType->installEventFilter(this);
}

// The twelve bound controls; the lots navigator's edit buttons follow the
// edit state (its moves serve a procurement that is only shown as well).
void TfrmOmbrels::bindControls()
{
    // Each call ties a control to a column of the ombrels table, and these controls are then
    // cleared, filled and locked together through fExt. The type, the procedure's name, the
    // number, the registration date and the EGN are not tied, which is why clearForm, ShowPlug and
    // SetEditState handle them one by one; a new unbound field needs adding in all three.
    fExt = std::make_unique<tWctrExtender>(this);
    fExt->SetCtrldescr(cbnState, QStringLiteral("om_state"), 14000012, QStringLiteral("Състояние на обществена поръчка"));
    fExt->SetCtrldescr(edtLawReason, QStringLiteral("om_lawreason"), 14000001, QStringLiteral("Правно основание"));
    fExt->SetCtrldescr(edtComment, QStringLiteral("om_comment"), 14000002, QStringLiteral("Коментар"));
    fExt->SetCtrldescr(dtpEndDate, QStringLiteral("om_dtofferend"), 14000003, QStringLiteral("Краен срок за оферти"));
    fExt->SetCtrldescr(mmoRes, QStringLiteral("om_procres"), 14000004, QStringLiteral("Резултат от процедурата"));
    fExt->SetCtrldescr(edtWinner, QStringLiteral("om_winner"), 14000005, QStringLiteral("Спечелил"));
    fExt->SetCtrldescr(edtUrl, QStringLiteral("om_url"), 14000006, QStringLiteral("URL адрес"));
    fExt->SetCtrldescr(edtSavetNumber, QStringLiteral("om_savnum"), 14000007, QStringLiteral("Номер на решение на общински съвет"));
    fExt->SetCtrldescr(edtZapovedNumber, QStringLiteral("om_zapnum"), 14000008, QStringLiteral("Номер на заповед"));
    fExt->SetCtrldescr(edtContract, QStringLiteral("om_contract"), 14000009, QStringLiteral("Номер на сключен договор "));
    fExt->SetCtrldescr(edDocumentationPrice, QStringLiteral("om_docprice"), 14000010, QStringLiteral("Цена документация"));
    fExt->SetCtrldescr(dtpDocumentationEndDate, QStringLiteral("om_docterm"), 14000011,
                       QStringLiteral("Крайна дата закупуване на документация"));
    fExt->SetCtrldescr(cgLots->navLotsEdit, QString(), 0, QString());
}

bool TfrmOmbrels::eventFilter(QObject* watched, QEvent* event)
{
    // In the buyer-profile grid Enter edits the current cell while "Редакция" is down.
    if (watched == cxgtblBuyerProfile && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Each condition has to hold, or the key goes on to TDocForm::eventFilter: a plain Enter
        // without modifiers, the edit button down, and a current cell to open.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier &&
            btnBPEdit->isChecked() && cxgtblBuyerProfile->currentIndex().isValid()) {
            cxgtblBuyerProfile->edit(cxgtblBuyerProfile->currentIndex());
            // True ends the event here; passed on, the same Enter would also reach the grid's own
            // key handling.
            return true;
        }
    }
    if (watched == cbnType && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only the Ctrl bit is tested, so Ctrl+Shift+Enter counts as well. The key is swallowed
        // for all users; cbnTypeKeyCtrlEnter decides by user class whether anything opens.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            cbnTypeKeyCtrlEnter();
            return true;
        }
    }
    return TDocForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ init

void TfrmOmbrels::init(tHQExpBase* HQE)
{
    InitDocForm(HQE);
    // Has to stand before loadTypes and the state list, which read their values through fNoms.
    // List 0 holds the types and list 1 the states.
    fNoms = std::make_unique<TPlugNoms>(HQE, kPlugId);
    loadTypes();
    cbnState->Init(fNoms->GetFCLFValues(1), 0, 1);
    dtpEndDate->setEnabled(false);
    edtNumber->setEnabled(false);
    fBPSynx = std::make_unique<tdsSynx>(fDBMan, QStringLiteral("buyerprofile"), QStringLiteral("bp_id"));
    fBPSynx->SetExcludeFields(QStringLiteral("RecId,ftps_org_name"));
    fBPSynx->SetAllowDelete(true);
    loadBPTypes();
    // User class 1 alone may change the settings. Disabling the button covers the mouse only, so
    // cbnTypeKeyCtrlEnter and btnTuneClick test the class again.
    const bool admin = HQE->GetUserClass() == 1;
    btnTune->setEnabled(admin);
    if (admin)
        NameKeyInHint(cbnType, QStringLiteral("Ctrl+Enter – редакция на типовете обществени поръчки"));
    prepareSearchpan();
}

void TfrmOmbrels::loadTypes()
{
    // Runs again after each edit of the list, so the chosen id is read before the refill and asked
    // for afterwards. Without this, editing the types while entering a procurement could change
    // the type already picked.
    const int keep = cbnType->Get_ID();
    cbnType->Init(fNoms->GetFCLFValues(0), 0, 1);
    cbnType->setidx(keep);
}

// ------------------------------------------------------------------ modes

void TfrmOmbrels::clearForm()
{
    // Covers the bound controls only; the unbound ones follow by hand.
    fExt->ClearControls();
    mmoProcName->clear();
    edtNumber->clear();
    edtAEGN->clear();
    edUrlBP->clear();
    // A new procurement starts with the current time as its registration date; for a stored one
    // ShowPlug overwrites it with doc_dtzav.
    dtpRegDate->SetDate(Now());
    dtpEndDate->Clear();
    dtpDocumentationEndDate->Clear();
    // setChecked does not emit clicked, so the handlers that disable the dates do not run and the
    // two fields are disabled explicitly below.
    chkOfferEnd->setChecked(false);
    chkDocEnd->setChecked(false);
    dtpEndDate->setEnabled(false);
    dtpDocumentationEndDate->setEnabled(false);
    // The table is emptied first and the strip moved to the top after it, so that the cards do not
    // go on showing lots of the previous procurement.
    mtLots->EmptyTable();
    cgLots->SetTop(0);
    // SetItemIndex takes a position, unlike setidx, which takes an id: the first type is
    // preselected whatever its id, and an empty list is left alone. The state below gets id -1,
    // that is, none.
    if (cbnType->Count() > 0)
        cbnType->SetItemIndex(0);
    cbnState->setidx(-1);
    fWinnerId = 0;
    btnVisibleBP->setChecked(false);
    mtBP->EmptyTable();
    // The form can be cleared before the grid has a model, hence the test.
    if (fBPModel)
        LoadBuyerProfile();
    // Stands last, so that the clearing above is not left counted as the user's edits.
    fExt->ClearEditFlg();
}

void TfrmOmbrels::setShowMode(tShowMode mode)
{
    KeepShowMode(mode);
    // The key is zeroed before anything else looks at it: SetEditState further down asks DocId()
    // and must find no document. Callers that show a stored one set the key after this method, as
    // ShowPlug does.
    DocKey().Set(0);
    fInEdit = false;
    pcHolder->SetActivePage(tsINShow);
    pgcLots->setCurrentIndex(0);
    clearForm();
    btnEdit->setChecked(false);
    if (mode == smInput) {
        btnSave->show();
        btnHandNumber->show();
        btnHandNumber->setChecked(false);
        btnEdit->hide();
        btnNewOM->hide();
        btnVisibleBP->setEnabled(false);
        // The extender's modes as used here are 0 for a new procurement, 1 for one only shown and
        // 2 for one in edit. The deadlines are bound controls, so they are disabled after this
        // call, not before; their boxes start unticked and a tick enables them.
        fExt->setEditMode(0);
        dtpEndDate->setEnabled(false);
        dtpDocumentationEndDate->setEnabled(false);
        edtNumber->setEnabled(false);
        dtpRegDate->setEnabled(false);
        chkOfferEnd->setEnabled(true);
        chkDocEnd->setEnabled(true);
        cgLots->SetWritable(true);
        btnSetWinner->setEnabled(true);
        cbnType->setEnabled(true);
        SetShowLocked(mmoProcName, false);
        SetShowLocked(edtAEGN, false);
    } else {
        btnSave->hide();
        btnNewOM->hide();
        btnHandNumber->hide();
        btnEdit->show();
        SetEditState(false);
    }
    // The buyer-profile page is offered only in show mode, as a procurement being entered has no
    // document id yet.
    pgcLots->SetSheetVisible(tsBuyerProfile, mode == smShow);
    SetBPEditing(false);
}

void TfrmOmbrels::SetEditState(bool on)
{
    // Editing needs a stored document. With the key at 0 and on true, fInEdit stays false, the
    // extender gets mode 1, and the last step lets the pressed button up again.
    fInEdit = on && DocId() > 0;
    fExt->setEditMode(fInEdit ? 2 : 1);
    btnSetWinner->setEnabled(fInEdit);
    btnSave->setVisible(fInEdit);
    SetShowLocked(edtAEGN, !fInEdit);
    cgLots->SetWritable(fInEdit);
    chkOfferEnd->setEnabled(fInEdit);
    chkDocEnd->setEnabled(fInEdit);
    // Shown, a deadline stands locked as every bound field; in edit its box enables it.
    dtpEndDate->setEnabled(!fInEdit || chkOfferEnd->isChecked());
    // In edit with the box unticked this gives false or false, so the field is disabled; with the
    // box ticked it is enabled. Outside edit it is enabled whatever the box says, and the lock
    // comes from the extender's mode 1.
    dtpDocumentationEndDate->setEnabled(!fInEdit || chkDocEnd->isChecked());
    // The type and the procedure's name stand as registered.
    cbnType->setEnabled(false);
    SetShowLocked(mmoProcName, true);
    edtNumber->setEnabled(false);
    dtpRegDate->setEnabled(false);
    // Depends on the document alone, not on the edit state: visibility in the buyer profile can be
    // switched while the procurement is only shown.
    btnVisibleBP->setEnabled(DocId() > 0);
    // Brings the button into line when the request was refused or the state was changed from code.
    // setChecked emits no clicked, so btnEditClick is not entered again.
    if (btnEdit->isChecked() != fInEdit)
        btnEdit->setChecked(fInEdit);
}

void TfrmOmbrels::ShowPlug(int docId)
{
    // Has to come first: it empties the form and sets the key to 0, so the id is stored only after
    // it.
    setShowMode(smShow);
    DocKey().Set(docId);
    // Left joins keep the procurement's row even if it has no winner on file or no entry in
    // register 10; inner joins would report it as not found. For document 57 the parameters read
    // rd_docid=57, rd_regid=10 and om_id=57.
    auto ds = fDBMan->GetDS(
        QStringLiteral("currOM"),
        FormatSql(QStringLiteral("select o.*, d.doc_idtxt, d.doc_dtzav, d.doc_guid, c.cor_egn, r.rd_flag from ombrels o "
                                 "left join documents d on d.doc_id=o.om_id left join coresp c on c.cor_id=o.om_winnerid "
                                 "left join registersdocs r on r.rd_docid=%d and r.rd_regid=%d where o.om_id=%d"),
                  {docId, 10, docId}));
    fDBMan->freeDS(QStringLiteral("currOM"));
    SetEditState(false);
    if (ds->IsEmpty()) {
        // The id was stored before the row was known to exist. It is taken back and the edit state
        // worked out again, so the visibility button, enabled a moment ago for an id above 0, is
        // disabled.
        DocKey().Set(0);
        SetEditState(false);
        // No document asked for (id 0): an empty sheet, nothing to tell.
        if (docId > 0)
            ShowMessage(QStringLiteral("Не са намерени данните за обществена поръчка"));
        return;
    }
    auto f = [&](const char* name) -> TField& { return ds->FieldByName(QString::fromLatin1(name)); };
    cbnType->setidx(f("om_type").AsInteger());
    // Fills the bound controls from the columns named in bindControls; the assignments after it
    // serve the unbound ones, partly from the joined tables.
    fExt->fillctrls(*ds);
    mmoProcName->setPlainText(f("om_procname").AsString());
    edtNumber->setText(f("doc_idtxt").AsString());
    dtpRegDate->SetDate(f("doc_dtzav").AsDateTime());
    edtAEGN->setText(f("cor_egn").AsString());
    // The winner's name is a bound text and the id is held apart in fWinnerId, so both have to be
    // kept in step, here and in btnSetWinnerClick.
    fWinnerId = f("om_winnerid").AsInteger();
    // Whether a deadline exists is not stored on its own; it follows from the column being null or
    // not. SetEditState later reads these boxes to decide if the dates can be edited.
    chkOfferEnd->setChecked(!f("om_dtofferend").IsNull());
    chkDocEnd->setChecked(!f("om_docterm").IsNull());
    btnVisibleBP->setChecked(f("rd_flag").AsInteger() == 1);
    ShowBPAddress(f("doc_guid").AsString());
    // What was just loaded is not an edit, so the marks are dropped once the controls are filled.
    fExt->ClearEditFlg();

    // The lots come in the order of their numbers, so row 0 of the table, the strip's first card,
    // is the lowest one.
    mtLots->LoadFromDataSet(*fDBMan->GetDS(
        QString(), FormatSql(QStringLiteral("Select * from OMLOTS where OML_ID = %d order by OML_NUM"), {docId})));
    cgLots->SetTop(0);
    LoadBuyerProfile();
    SetBPEditing(false);
    SetEditState(false);
}

// ------------------------------------------------------------------ buttons

void TfrmOmbrels::btnEditClick()
{
    guarded(QString(), [&] {
        if (!btnEdit->isChecked() && fInEdit) {
            // Released without "Запис": the procurement as stored.
            fExt->ClearEditFlg();
            // The id is passed by value, so it survives the zeroing of the key inside setShowMode.
            // The reload throws away typed text and changed lots alike.
            ShowPlug(DocId());
            return;
        }
        // Reached when the button goes down, or when it goes up with no edit under way;
        // SetEditState may still refuse and release it.
        SetEditState(btnEdit->isChecked());
    });
}

void TfrmOmbrels::btnNewOMClick()
{
    guarded(QString(), [&] {
        // The mode comes before the focus, since a disabled field cannot take it.
        setShowMode(smInput);
        FocusFirstInput();
    });
}

void TfrmOmbrels::btnHandNumberClick()
{
    guarded(QString(), [&] {
        // Number and registration date are opened together for a hand-given registration. Letting
        // the button up only disables them; what was typed stays.
        const bool down = btnHandNumber->isChecked();
        edtNumber->setEnabled(down);
        dtpRegDate->setEnabled(down);
        if (down)
            edtNumber->setFocus();
    });
}

void TfrmOmbrels::btnSetWinnerClick()
{
    guarded(QString(), [&] {
        const QString egn = edtAEGN->text().trimmed();
        // A filled EGN takes precedence over the name: with both typed in, GetCoresp gets the EGN
        // and 1; only with the EGN blank does it get the name and 0.
        const int id = egn.isEmpty() ? fHQE->GetCoresp(edtWinner->text(), 0) : fHQE->GetCoresp(egn, 1);
        // Without a correspondent found or picked, the winner stays as it was.
        if (id <= 0)
            return;
        fWinnerId = id;
        auto ds = fDBMan->GetDS(QStringLiteral("wqOM"),
                                FormatSql(QStringLiteral("Select COR_NAME, COR_EGN from CORESP where COR_ID = %d"), {id}));
        fDBMan->freeDS(QStringLiteral("wqOM"));
        if (ds->IsEmpty())
            return;
        edtWinner->setText(ds->Fields(0).AsString());
        edtAEGN->setText(ds->Fields(1).AsString());
        // As if the user left the field: the extender marks the winner changed.
        fExt->ControlExit(edtWinner);
    });
}

void TfrmOmbrels::btnCopyUrlClick()
{
    guarded(QString(), [&] { QApplication::clipboard()->setText(edUrlBP->text()); });
}

void TfrmOmbrels::cbnTypeKeyCtrlEnter()
{
    guarded(QString(), [&] {
        // fHQE is tested first, as a key press may come before init has set the context, and fNoms
        // is made there too.
        if (!fHQE || fHQE->GetUserClass() != 1)
            return;
        fNoms->EditFCLFValues(0, QStringLiteral("Тип Обществена поръчка"));
        loadTypes();
    });
}

void TfrmOmbrels::btnTuneClick()
{
    guarded(QString(), [&] {
        // Per-type settings every workstation follows.
        if (!fHQE || fHQE->GetUserClass() != 1)
            return;
        {
            // The dialog lives only in this block and borrows fNoms, which the form keeps owning.
            TfrmOmbrelTune tune;
            tune.Init(fNoms.get());
            ShowModal(&tune);
        }
        // The dialog can change both lists, and its editors run at once without waiting for it to
        // be accepted, so both are reloaded however it was closed.
        loadTypes();
        loadBPTypes();
    });
}

} // namespace ombrels
