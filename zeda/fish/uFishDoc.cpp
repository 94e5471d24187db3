/*
 * Builds the form for a fine ticket, with one page for entry and display and one for searching,
 * and moves it between a blank new ticket and a stored one. The widgets exist after construction,
 * but Init must run before any mode is set, because the modes use the sub-forms, bindings and
 * rights created there. SetShowMode clears the input and prepares the controls, ShowPlug then
 * loads a stored row into them, and SetInEdit switches them between reading and editing. The
 * loaded row stays in fCD, and the edit buttons are decided from it.
 */
#include "zeda/fish/uFishDoc.h"

#include "zeda/subforms/SubFormKit.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/common/KeyFilters.h"
#include "host/context/HQExpBase.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/HQCor.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/PlugRights.h"
#include "host/plugrt/WctrExtender.h"
#include "host/plugrt/SearchFields.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusOrder.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/common/CDAddInfo.h"
#include "zeda/common/FormWidgets.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace tbx;

namespace zeda {

namespace {

const QColor kRed(255, 0, 0);

// Works on a copy of the widget's palette and changes a single role, so the other colours stay as
// they were. WindowText is the role a QLabel draws its text with.
void setTextColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QLabel* caption(const QString& text) { return FormCaption(text); }

// The fine box takes what the host's real-number filter lets through.
class TRealKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only key presses that yield a single printable character are tested. Arrows, Backspace
        // and control chords carry no such text and go on to the edit box.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (t.size() == 1 && t[0].isPrint()) {
                QChar c = t[0];
                // kfRealNumber answers by changing c in place: a null character means the key is
                // refused, a different one means it is to be replaced.
                kfRealNumber(c);
                if (c.isNull())
                    return true;
                // The replacement is inserted by hand and the original key press is swallowed,
                // otherwise both characters would end up in the box.
                if (c != t[0]) {
                    if (auto* ed = qobject_cast<QLineEdit*>(o))
                        ed->insert(QString(c));
                    return true;
                }
            }
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

TfrmFishDoc::TfrmFishDoc(QWidget* parent) : TDocForm(parent)
{
    // The controls must exist before connectHandlers runs, since it connects to the pointers that
    // buildUi fills.
    buildUi();
    connectHandlers();
    SetLentParts(tsNewFDoc, gbSearch);
}

TfrmFishDoc::~TfrmFishDoc()
{
    // The sub-forms are released here in the destructor body, while this form's child widgets
    // still exist; Qt deletes those children only afterwards, in the base class destructor.
    ReturnPanelsAndFree(fAddress, fSrcAddress, fArticles, fArticles2, fSrcArticles);
    fWctr.reset();
    // The host is only forgotten, not deleted: this form does not own it.
    fHQE = nullptr;
}

// ------------------------------------------------------------------ layout

void TfrmFishDoc::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmFishDoc"));
    setWindowTitle(QStringLiteral("Глоби с фиш"));

    // registration data
    Named(dtpCheckTime, "dtpCheckTime");
    dtpCheckTime->setDisplayFormat(QStringLiteral("HH:mm"));
    Named(lblWrong, "lblWrong");
    lblWrong->setText(QStringLiteral(" Сгрешен/Непълен фиш "));
    setTextColor(lblWrong, kRed);
    // Both red labels start hidden. ShowPlug turns them on from the stored row, and ClearData
    // hides them again.
    lblWrong->hide();
    Named(lblAnul, "lblAnul");
    lblAnul->setText(QStringLiteral("  АНУЛИРАН  "));
    setTextColor(lblAnul, kRed);
    {
        QFont f = lblAnul->font();
        f.setBold(true);
        lblAnul->setFont(f);
    }
    lblAnul->hide();
    NEW_TOOL(btnGetMadeBy, QStringLiteral("..."), QStringLiteral("Избор на служител"));
    NEW_BTN(btnCheckObject, QStringLiteral("Проверено лице"));
    NEW_CHECK(cbWrong, QStringLiteral("Сгрешен/Непълен фиш"));
    cbWrong->setAutoFillBackground(true);

    // The grid has four columns, caption and field twice. Rows that need the full width start in
    // column 1 and span three columns.
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->addWidget(caption(QStringLiteral("Вид")), 0, 0);
    g->addLayout(Build(Row({Item(TBX_NEW(cbnFDType)).Stretch(3), Item(caption(QStringLiteral("№"))),
                            Item(NEW_EDIT(edFDocNumber, 50)).Stretch(2), Item(caption(QStringLiteral("от"))),
                            Item(TBX_NEW(dtpFDocDate)), Item(caption(QStringLiteral("/"))), Item(dtpCheckTime)})),
                 0, 1, 1, 3);
    KeepPrefixOnFocus(edFDocNumber);
    g->addLayout(Build(Row({Item(lblWrong), Item(lblAnul), Stretch()})), 1, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Изготвен от")), 2, 0);
    g->addLayout(Build(Row({Item(TBX_NEW(cbnMadeBy)).Stretch(1), Item(btnGetMadeBy)})), 2, 1);
    g->addWidget(caption(QStringLiteral("Длъжност")), 2, 2);
    g->addWidget(TBX_NEW(cbnMakerPost), 2, 3);
    g->addWidget(caption(QStringLiteral("Район")), 3, 0);
    g->addWidget(TBX_NEW(cbnSubd), 3, 1);
    g->addWidget(btnCheckObject, 4, 0);
    g->addLayout(Build(Row({Item(NEW_EDIT(edtCheckObject, 250)).Stretch(3), Item(caption(QStringLiteral("EГН"))),
                            Item(NEW_EDIT(edtCheckObjEGN, 20)).Stretch(1)})),
                 4, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Адрес на лицето")), 5, 0);
    g->addWidget(NEW_EDIT(edAddr, 250), 5, 1, 1, 3);
    g->addWidget(cbWrong, 6, 1, 1, 3);
    Named(gbMPS, "gbMPS");
    Apply(gbMPS, Grid(2, {Field(QStringLiteral("Вид МПС"), NEW_EDIT(edKindMps, 100)),
                          Field(QStringLiteral("Марка МПС"), NEW_EDIT(edMarkaMPS, 100)),
                          Field(QStringLiteral("Модел МПС"), NEW_EDIT(edModelMPS, 100)),
                          Field(QStringLiteral("Рег. номер на МПС"), NEW_EDIT(edMPSRegNum, 20))}));
    gbMPS->setTitle(QStringLiteral("Данни за МПС"));
    g->addWidget(gbMPS, 7, 0, 1, 4);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    Named(bgbRegData, "bgbRegData");
    bgbRegData->setTitle(QStringLiteral("Регистрационни данни"));
    bgbRegData->setLayout(g);

    Named(bgbAddress, "bgbAddress");
    bgbAddress->SetCaption(QStringLiteral("Място на нарушението"));
    // folded on a stored ticket, the place still takes the focus and opens on Space
    bgbAddress->SetFocusWhenFolded(true);
    // The layout stays empty here; Init hands this box to NewEntryAddress for the address editor.
    new QVBoxLayout(bgbAddress);
    Named(gbDescr, "gbDescr");
    Apply(gbDescr, Item(NEW_MEMO(mmDescr, 3)));
    gbDescr->setTitle(QStringLiteral("Описание на нарушението"));
    Named(pnlArticles, "pnlArticles");
    // This panel and the next are empty holders, which Init passes to GetInfoPanel of the two
    // article sub-forms. The margins are zeroed so that the nesting adds no extra indent.
    new QVBoxLayout(pnlArticles);
    pnlArticles->layout()->setContentsMargins(0, 0, 0, 0);
    Named(pnlArticles2, "pnlArticles2");
    new QVBoxLayout(pnlArticles2);
    pnlArticles2->layout()->setContentsMargins(0, 0, 0, 0);

    // buttons
    NEW_BTN(btnEdit, QStringLiteral("Редакция"));
    // The checked state tells whether editing is on: btnEditClick reads it and SetInEdit writes
    // it.
    btnEdit->setCheckable(true);
    NEW_BTN(btnSave, QStringLiteral("&Запис"));
    NEW_BTN(btnTune, QStringLiteral("Настройки"), QStringLiteral("настройва параметрите за работа"));
    NEW_EDIT(edgloba, 14);
    edgloba->setMaximumWidth(110);
    // The filter is a child of the edit box, so it is deleted together with it.
    edgloba->installEventFilter(new TRealKeyFilter(edgloba));
    NEW_BTN(btnShowFD, QStringLiteral("Виж Фиш"));
    NEW_BTN(btnNewFDoc, QStringLiteral("Нов Фиш"));
    NEW_BTN(sbAnul, QStringLiteral("Анулиране"));
    btnShowFD->hide();
    Named(pnlBott, "pnlBott");
    Apply(pnlBott, Row({Item(btnEdit), Item(btnSave), Item(btnTune), Spacing(12), Item(caption(QStringLiteral("Глоба"))),
                        Item(edgloba), Item(caption(QStringLiteral("лв"))), Stretch(), Item(btnShowFD), Item(btnNewFDoc),
                        Item(sbAnul)}));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pnFDocContent"));
    Apply(content, Column({Item(bgbRegData), Item(bgbAddress), Item(gbDescr), Item(pnlArticles), Item(pnlArticles2), Stretch()}));
    content->layout()->setContentsMargins(4, 4, 4, 4);
    Named(sbxFDoc, "sbxFDoc");
    HoldInSheetScroll(sbxFDoc, content);
    Named(orgvFDoc, "orgvFDoc");
    orgvFDoc->setMaximumHeight(130);
    orgvFDoc->setToolTip(QStringLiteral("Прикачени оригинали"));
    Named(tsNewFDoc, "tsNewFDoc");
    Apply(tsNewFDoc, Column({Item(orgvFDoc), Item(sbxFDoc).Stretch(1), Item(pnlBott)}));
    tsNewFDoc->layout()->setContentsMargins(4, 4, 4, 4);

    // the settings menu
    NewSettingsMenu(pmSetUp, this, miRegParam, "miRegParam", miFilterDests);
    NEW_ITEM(miTKSelect, pmSetUp, QStringLiteral("Избор на вземане"));
    NEW_ITEM(miNaredba, pmSetUp, QStringLiteral("Избор на наредби"));
    NEW_ITEM(N1, pmSetUp, QStringLiteral("Въвеждане на закъснели документи"));

    Named(tsSrcFDoc, "tsSrcFDoc");
    buildSearchUi();
    // Ignored in both directions makes the layout disregard this page's size hint, so the search
    // fields do not force the whole form to grow.
    tsSrcFDoc->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    Named(pc, "pc");
    pc->addTab(tsNewFDoc, QStringLiteral("Въвеждане на глоба с фиш"));
    pc->addTab(tsSrcFDoc, QStringLiteral("Търсене на глоба с фиш"));
    Apply(this, Item(pc));
    resize(900, 720);
}

// Each lambda has this form as its context object, so Qt drops the connections when the form is
// destroyed.
void TfrmFishDoc::connectHandlers()
{
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnNewFDoc, &QPushButton::clicked, this, [this] { btnNewFDocClick(); });
    connect(btnShowFD, &QPushButton::clicked, this, [this] { btnShowFDClick(); });
    connect(sbAnul, &QPushButton::clicked, this, [this] { sbAnulClick(); });
    // clicked is emitted for the user's action but not for setChecked, so ClearData can reset the
    // box without running cbWrongClick. The same holds for btnEdit, which SetInEdit checks and
    // unchecks from code.
    connect(cbWrong, &QCheckBox::clicked, this, [this] { cbWrongClick(); });
    connect(cbnFDType, &TComboBoxNew::Changed, this, [this] { cbnFDTypeChange(); });
    connect(cbnMadeBy, &TComboBoxNew::Changed, this, [this] { cbnMadeByChange(); });
    connect(btnGetMadeBy, &QToolButton::clicked, this, [this] { btnGetMadeByClick(); });
    connect(btnCheckObject, &QPushButton::clicked, this, [this] { btnCheckObjectClick(); });
    // timeChanged is also emitted when code sets the time, which is why ClearData and ShowPlug
    // block the signals of this control while they fill it.
    connect(dtpCheckTime, &QTimeEdit::timeChanged, this, [this] { dtpCheckTimeChange(); });
    connect(dtpFDocDate, &TDateEdit::UserChanged, this, [this] { dtpFDocDateChange(); });
    connect(dtpFDocDate, &TDateEdit::CloseUp, this, [this] { dtpFDocDateCloseUp(); });
    connect(edFDocNumber, &QLineEdit::editingFinished, this, [this] { edFDocNumberExit(); });
    connect(bgbAddress, &TBetterGroupBox::Minimized, this, [this] { bgbAddressMinimize(); });
    // The argument is true when the mouse is not over the button, as when it is pressed from the
    // keyboard.
    connect(btnTune, &QPushButton::clicked, this, [this] { btnTuneClick(!btnTune->underMouse()); });
    connect(miRegParam, &QAction::triggered, this, [this] { miRegParamClick(); });
    connect(miFilterDests, &QAction::triggered, this, [this] { miFilterDestsClick(); });
    connect(miTKSelect, &QAction::triggered, this, [this] { miTKSelectClick(); });
    connect(miNaredba, &QAction::triggered, this, [this] { miNaredbaClick(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    cbnFDType->installEventFilter(this);

    connect(cbnSrcFDType, &TComboBoxNew::Changed, this, [this] { cbnSrcFDTypeChange(); });
    connect(sbLoadNaredbi, &QToolButton::clicked, this, [this] { sbLoadNaredbiClick(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ClearCond_SB, &QToolButton::clicked, this, [this] { ClearConditions(); });
    // toggled also reports changes made from code, so the two date boxes follow the check box
    // however it is changed.
    connect(srccbCreatedDate, &QCheckBox::toggled, this, [this](bool on) {
        srcFDDateMin->setEnabled(on);
        srcFDDateMax->setEnabled(on);
    });
    connect(sbSelectAll, &QToolButton::clicked, this, [this] { clbFields->SetAllChecked(true); });
    connect(sbDeselectAll, &QToolButton::clicked, this, [this] { clbFields->SetAllChecked(false); });
    connect(sbReverseSelect, &QToolButton::clicked, this, [this] { clbFields->InvertChecked(); });
}

bool TfrmFishDoc::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Enter on the kind box, from the main keys or the keypad, is consumed here. Enter
    // without Ctrl takes the normal path.
    if (event->type() == QEvent::KeyPress && watched == cbnFDType) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            cbnFDTypeKeyDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ init

void TfrmFishDoc::Init(tHQExpBase* HQE)
{
    SetTblList();
    InitDocForm(HQE);
    fUser = GetUserInfo(fHQE->GetUserId());
    fHQE->InitOriginalView(orgvFDoc);
    // Settings keys are spaced a million apart per plug-in: plug-in 7 uses 7000000 here and
    // 7000001 for fCDAIMan below, so the two do not share a key.
    fSettings = std::make_unique<tdbputget>(fDBMan, fPlugID * 1000000);
    fRights = std::make_unique<TPlugRights>(fDBMan, fHQE->GetUserId());
    fRights->Init();

    // The ticket's save stores its address; the editor's own buttons would store it twice.
    fAddress = NewEntryAddress(fDBMan, bgbAddress, 300);

    // Two instances of the same editor serve the two ordinance blocks. ShowPlug loads them with
    // the group numbers 1 and 2, so their order matters.
    fArticles = std::make_unique<TfrmArticles>();
    fArticles->Init(fHQE, daInsert);
    fArticles->GetInfoPanel(pnlArticles);
    fArticles->OnNaredbaKeyDown = [this](TComboBoxNew* sender) { cbnNaredbaKeyDown(sender); };
    fArticles2 = std::make_unique<TfrmArticles>();
    fArticles2->SetGroupCaption(QStringLiteral("Наредба - Основание"));
    fArticles2->Init(fHQE, daInsert);
    fArticles2->GetInfoPanel(pnlArticles2);
    fArticles2->OnNaredbaKeyDown = [this](TComboBoxNew* sender) { cbnNaredbaKeyDown(sender); };

    fNoms = std::make_unique<TPlugNoms>(fHQE, fPlugID);
    fillKinds(*fNoms->GetFCLFValues(0));
    {
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("Select PST_ID, PST_TXT from POSITIONS"));
        // Columns 0 and 1 of the query are the id and the text. One result fills both the entry
        // box and the search box, so the two offer the same positions.
        cbnMakerPost->Init(*ds, 0, 1);
        cbnSrcPost->Init(*ds, 0, 1);
    }
    bool ok = false;
    const int day = fSettings->dbgetvalues(2).trimmed().toInt(&ok);
    // An empty or non-numeric setting gives -1, while " 5 " is trimmed and gives 5. This keeps a
    // missing value distinct from a stored 0.
    fLateDay = ok ? day : -1;
    fillAuthors();
    {
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("Select sd_id, sd_text from subdev"));
        cbnSubd->Init(*ds, 0, 1);
        cbnSrcSubd->Init(*ds, 0, 1);
    }
    srccbNaredba->Init(*fNoms->GetFCLFValues(1), 0, 1);
    fDBMan->freeDS(QStringLiteral("wq"));

    fWctr = std::make_unique<tdbwctrlext>(fDBMan);
    fCor = std::make_unique<THQCor>(fDBMan);
    // The bindings are registered on fWctr, so it has to be created first.
    InitFDocWCE();

    gbMPS->setVisible(fMPSData);
    gbSrcMPS->setVisible(fMPSData);

    fPDAIMan = std::make_unique<tPDAIMan>(fDBMan, fPlugID);
    // The number of kinds is taken from the combo box, so fillKinds must already have run.
    fPDAIMan->ReadfromDB(cbnFDType->Count());
    fCDAIMan = std::make_unique<tCDAIMan>(fDBMan, fPlugID * 1000000 + 1);

    btnTune->setVisible(fHQE->GetUserClass() == 1);
    // Being in user class 1 shows the settings button, but this item also needs GetTakeOk from the
    // host.
    miTKSelect->setEnabled(fHQE->GetUserClass() == 1 && fHQE->GetTakeOk());
    if (fHQE->GetUserClass() == 1)
        NameKeyInHint(cbnFDType, QStringLiteral("Ctrl+Enter – редакция на видовете фишове"));

    const QStringList entries = SearchFieldEntries();
    ListExtraFields(clbFields, entries);
    DocKey().Set(0);
}

void TfrmFishDoc::InitFDocWCE()
{
    // In both formats %d is the ticket id, and %s receives the list of assignments.
    fWctr->SetUpdateFormat(QStringLiteral("update FishDoc set %s where fd_id=%d"));
    fWctr->SetSelectFormat(QStringLiteral("Select * from fishDoc where fd_id=%d"));
    // Each call ties a control to a column of the ticket row, with a caption and a number. The
    // kind, ticket number, fine, ordinances and place are not bound here; ShowPlug fills those
    // itself. A new simple field needs a line in this list to be loaded by fillctrls.
    fWctr->AddSetCtrl2Arr(dtpFDocDate, QStringLiteral("fd_date"), QStringLiteral("Дата на нарушение"), 20000002);
    fWctr->AddSetCtrl2Arr(cbnMadeBy, QStringLiteral("fd_creator"), QStringLiteral("Изготвен от"), 20000003);
    fWctr->AddSetCtrl2Arr(cbnMakerPost, QStringLiteral("fd_creatorpos"), QStringLiteral("Длъжност"), 20000004);
    fWctr->AddSetCtrl2Arr(edtCheckObject, QStringLiteral("fd_checkobj"), QStringLiteral("Проверено лице"), 20000005);
    fWctr->AddSetCtrl2Arr(edtCheckObjEGN, QStringLiteral("fd_checkobjegn"), QStringLiteral("ЕГН на лицето"), 20000006);
    fWctr->AddSetCtrl2Arr(edAddr, QStringLiteral("fd_checkobjaddr"), QStringLiteral("Адрес на лицето"), 20000007);
    fWctr->AddSetCtrl2Arr(cbnSubd, QStringLiteral("fd_subdevid"), QStringLiteral("Фиш - Подразделение"), 20000009);
    fWctr->AddSetCtrl2Arr(edKindMps, QStringLiteral("fd_mps_kind"), QStringLiteral("МПС -Вид"), 200000010);
    fWctr->AddSetCtrl2Arr(edMarkaMPS, QStringLiteral("fd_mps_marka"), QStringLiteral("МПС - Марка"), 200000011);
    fWctr->AddSetCtrl2Arr(edModelMPS, QStringLiteral("fd_mps_model"), QStringLiteral("МПС - Модел"), 20000012);
    fWctr->AddSetCtrl2Arr(edMPSRegNum, QStringLiteral("fd_mps_regnum"), QStringLiteral("МПС - Рег. Номер"), 20000013);
    fWctr->AddSetCtrl2Arr(mmDescr, QStringLiteral("fd_violdesc"), QStringLiteral("Описание на нарушение"), 20000015);
}

TfrmFishDoc::TUserInfo TfrmFishDoc::GetUserInfo(int userId)
{
    return ReadUserInfo(*fDBMan, userId);
}

// ------------------------------------------------------------------ modes

void TfrmFishDoc::SetShowMode(int mode)
{
    // The mode is recorded first because SetInEdit, called next, tests fShowMode. The branches
    // below then override part of what SetInEdit and ClearData leave behind.
    KeepShowMode(mode);
    SetInEdit(false);
    ClearData();
    sbxFDoc->verticalScrollBar()->setValue(0);
    const int iNew = pc->indexOf(tsNewFDoc);
    if (mode == 2) {
        // A negative index means the page is not among the tabs at the moment, and it is then left
        // alone.
        if (iNew >= 0) {
            pc->setTabText(iNew, QStringLiteral("Въвеждане на нова глоба с фиш"));
            pc->setTabVisible(iNew, true);
        }
        const int iSrc = pc->indexOf(tsSrcFDoc);
        if (iSrc >= 0)
            pc->setTabVisible(iSrc, false);
        // The edit modes used in this form are 0 for a new ticket, 1 for a shown one and 2 for one
        // being edited. SetInEdit(false) above has just set 1, so it is replaced here.
        fWctr->setEditMode(0);
        fAddress->SetInInsert(true);
        for (TfrmArticles* a : {fArticles.get(), fArticles2.get()}) {
            a->SetMode(daInsert);
            // SetInEdit(false) above also locked the article editors, so they are opened again for
            // the new ticket.
            a->SetInEdit(true);
            // With a single ordinance on offer there is nothing to choose, so it is selected at
            // once.
            if (a->cbnNaredba->Count() == 1)
                a->cbnNaredba->SetItemIndex(0);
        }
        SetFDocID(0);
        cbnFDTypeChange();
        bgbAddress->SetMinimized(false);
        bgbAddress->SetCaption(QStringLiteral("Място на нарушението"));
        edgloba->setReadOnly(false);
        cbWrong->show();
        lblWrong->hide();
        lblAnul->hide();
        // SetInEdit(false) disabled the whole group; without this line a new ticket could not be
        // filled in.
        bgbRegData->setEnabled(true);
        setDateChosen(false);
    } else {
        bgbRegData->setEnabled(false);
        if (iNew >= 0)
            pc->setTabText(iNew, QStringLiteral("Данни глоба с фиш"));
        fWctr->setEditMode(1);
        for (TfrmArticles* a : {fArticles.get(), fArticles2.get()})
            a->SetMode(daShow);
        cbWrong->hide();
        edgloba->setReadOnly(true);
        setDateChosen(true);
    }
    btnSave->setVisible(mode == 2);
    // This goes by the user's right alone, as no row is loaded yet. When ShowPlug has read the
    // ticket, applyEditButtons decides again from its contents.
    const bool may = mode == 1 && fRights->UserCanEdit(fPlugID);
    btnEdit->setVisible(may);
    sbAnul->setVisible(may);
    cbnFDType->setEnabled(mode == 2);
    edFDocNumber->setEnabled(mode == 2);
    btnNewFDoc->setVisible(mode == 2);
    orgvFDoc->setVisible(mode == 2);
    orgvFDoc->SetReadOnly(mode == 1);
    // The kind rule runs after the buttons are shown, so that a kind without
    // registration parameters really disables "Запис".
    if (mode == 2)
        cbnFDTypeChange();
}

void TfrmFishDoc::setDateChosen(bool chosen)
{
    // Only false has an effect: it clears the date that ClearData has just set to today. With true
    // the date stays as it is.
    if (!chosen)
        dtpFDocDate->Clear();
}

void TfrmFishDoc::ClearData()
{
    fWctr->ClearControls();
    fCorId = 0;
    // Without a row mayEdit returns false, so nothing of the previous ticket can keep the edit
    // buttons on.
    fCD.reset();
    fShownFine = 0;
    fShownDate = TDateTime();
    dtpFDocDate->SetDate(Date());
    {
        // Blocked so that resetting the time to 08:00 does not run dtpCheckTimeChange.
        const QSignalBlocker block(dtpCheckTime);
        dtpCheckTime->setTime(QTime(8, 0));
    }
    SetFDocID(0);
    // The first kind is the default; an empty list gives -1, meaning no selection.
    cbnFDType->SetItemIndex(cbnFDType->Count() > 0 ? 0 : -1);
    cbnFDTypeChange();
    fAddress->ClearAddress();
    fArticles->ClearData();
    fArticles2->ClearData();
    orgvFDoc->FreeImages(false);
    // A new ticket starts with the current user as its author, and the handler is then called
    // directly to bring what depends on the author into line.
    cbnMadeBy->setidx(fHQE->GetUserId());
    cbnMadeByChange();
    edgloba->clear();
    edFDocNumber->setCursorPosition(edFDocNumber->text().size());
    cbWrong->setChecked(false);
    // Puts the form's own palette back, removing any colour set on the check box alone.
    cbWrong->setPalette(palette());
    lblWrong->hide();
    lblAnul->hide();
}

void TfrmFishDoc::SetFDocID(int id)
{
    // An id of 0 stands for a ticket that is not stored yet, and the button that opens the stored
    // document is hidden for it.
    DocKey().Set(id);
    btnShowFD->setVisible(id > 0);
}

void TfrmFishDoc::SetInEdit(bool b)
{
    fInEdit = b;
    // The null checks let this method run before Init has created the bindings and sub-forms.
    if (fWctr) {
        fWctr->setEditMode(b ? 2 : 1);
        fWctr->ClearEditFlg();
    }
    if (fAddress)
        fAddress->SetInEdit(b);
    for (TfrmArticles* a : {fArticles.get(), fArticles2.get()})
        if (a)
            a->SetInEdit(b);
    btnSave->setVisible(b);
    btnEdit->setChecked(b);
    btnShowFD->hide();
    mmDescr->setReadOnly(!b);
    bgbRegData->setEnabled(b);
    // Enabling bgbRegData above would also open the kind and number boxes, so for a stored ticket
    // they are disabled one by one afterwards. The order of these steps matters.
    if (fShowMode == 1) {
        edgloba->setReadOnly(!b);
        // a stored ticket keeps its kind and number
        cbnFDType->setEnabled(false);
        edFDocNumber->setEnabled(false);
    }
    if (fMPSData)
        for (QLineEdit* e : {edKindMps, edMarkaMPS, edModelMPS, edMPSRegNum})
            e->setReadOnly(!b);
}

void TfrmFishDoc::btnEditClick()
{
    guarded(QString(), [&] {
        // Qt flips a checkable button before it emits clicked, so isChecked already gives the new
        // state.
        btnSave->setVisible(btnEdit->isChecked());
        SetInEdit(btnEdit->isChecked());
        if (!btnEdit->isChecked() && fFDocID > 0) {
            // leaving the edit without saving shows the stored ticket again
            DiscardInput();
            ShowPlug(fFDocID);
        }
    });
}

void TfrmFishDoc::btnNewFDocClick()
{
    guarded(QString(), [&] {
        SetShowMode(2);
        btnSave->show();
        FocusFirstInput();
    });
}

void TfrmFishDoc::btnShowFDClick()
{
    guarded(QString(), [&] {
        // The id is copied before close(), so the call after it does not depend on what closing
        // leaves in fFDocID.
        const int id = fFDocID;
        close();
        if (id > 0)
            fHQE->ShowDocumentInfo(id);
    });
}

// ------------------------------------------------------------------ display

void TfrmFishDoc::showOrdinance(TComboBoxNew* combo, int id)
{
    // Zero or less means the ticket has no ordinance, and the selection is cleared so that the
    // previous one does not linger.
    if (id <= 0) {
        combo->setidx(-1);
        return;
    }
    if (combo->IndexOfId(id) < 0) {
        // an ordinance no longer offered for the kind still shows on its ticket
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"),
                                       FormatSql(QStringLiteral("select FCVal_TEXT from fclfvalues where fcval_id = %d"), {id}));
        // If id 57 is missing from the list, its text is fetched and added under 57; if the query
        // finds no row, the box shows "57" itself. Either way setidx below has an entry to select.
        combo->AddItem(id, ds->IsEmpty() ? QString::number(id) : ds->Fields(0).AsString());
        fDBMan->freeDS(QStringLiteral("wq"));
    }
    combo->setidx(id);
}

void TfrmFishDoc::ShowPlug(int docId)
{
    SetFDocID(docId);
    btnShowFD->hide();
    // freeDS gives up the query name, but fCD goes on holding the row, because mayEdit and
    // applyEditButtons read it after loading.
    fCD = fDBMan->GetDS(QStringLiteral("wqCD"), FormatSql(QStringLiteral("Select * from fishdoc where fD_ID = %d"), {docId}));
    fDBMan->freeDS(QStringLiteral("wqCD"));
    TDataSet& ds = *fCD;
    fWctr->fillctrls(ds);
    const TDateTime date = ds.FieldByName(QStringLiteral("fd_date")).AsDateTime();
    fShownDate = date;
    {
        const QSignalBlocker block(dtpCheckTime);
        // A ticket without a date shows 08:00, the same default as a new one.
        dtpCheckTime->setTime(date.IsZero() ? QTime(8, 0) : date.ToQDateTime().time());
    }
    // a ticket with no row of its own has no host document to read either
    if (!ds.IsEmpty()) {
        tHQDocbase* doc = fHQE->GetHQDoc();
        doc->LoadDocument(docId);
        edFDocNumber->setText(doc->IdTXT);
    } else {
        edFDocNumber->clear();
    }
    {
        // With signals blocked, cbnFDTypeChange does not run for the loaded kind. That is why the
        // ordinance lists are filled explicitly below.
        const QSignalBlocker block(cbnFDType);
        cbnFDType->setidx(ds.FieldByName(QStringLiteral("fD_TYPE")).AsInteger());
    }
    fAddress->LoadAddress(ds.FieldByName(QStringLiteral("fd_violplaceid")).AsInteger());
    // the pickers offer the lists of the ticket's own kind before its ordinances are chosen
    fillOrdinances(fArticles->cbnNaredba, fArticles2->cbnNaredba, cbnFDTypeIndex());
    fArticles->LoadDocArticles(docId, 1);
    // The selection comes after fillOrdinances, so that showOrdinance checks the id against the
    // list of this kind and adds it only if it is absent there.
    showOrdinance(fArticles->cbnNaredba, ds.FieldByName(QStringLiteral("fd_naredba")).AsInteger());
    fArticles2->LoadDocArticles(docId, 2);
    showOrdinance(fArticles2->cbnNaredba, ds.FieldByName(QStringLiteral("fd_reason")).AsInteger());
    edtCheckObject->setText(ds.FieldByName(QStringLiteral("fd_checkobj")).AsString());
    edAddr->setText(ds.FieldByName(QStringLiteral("fd_checkobjaddr")).AsString());
    // The fine is kept in whole hundredths. Rounding is needed because 19.99 * 100 can come out
    // just below 1999 in floating point, and cutting it off would lose a hundredth.
    fShownFine = std::llround(ds.FieldByName(QStringLiteral("fd_globa")).AsFloat() * 100.0);
    // 5000 is shown as "50", 5050 as "50.50" and 505 as "5.05"; the two-digit padding keeps the
    // zero in the last case.
    edgloba->setText(fShownFine % 100 == 0 ? QString::number(fShownFine / 100)
                                           : QString::asprintf("%lld.%02lld", fShownFine / 100, fShownFine % 100));
    lblAnul->setVisible(SameText(ds.FieldByName(QStringLiteral("fd_anul")).AsString(), QStringLiteral("T")));
    fCorId = ds.FieldByName(QStringLiteral("fd_checkobjid")).AsInteger();
    bgbAddress->SetMinimized(true);
    bgbAddressMinimize();
    setWrongFD(ds.FieldByName(QStringLiteral("fd_wrong")).AsInteger() > 0);
    // Locks the fields just filled. SetInEdit does not decide whether btnEdit is visible, so
    // applyEditButtons follows once the row is in place.
    SetInEdit(false);
    btnEdit->setChecked(false);
    applyEditButtons();
}

// Tells whether the loaded ticket may be changed. It must be a stored one in mode 1, neither
// annulled nor marked wrong, and the user needs either the plug-in's edit right or to be its
// creator. User 12 without the right can still edit a ticket whose fd_creator is 12.
bool TfrmFishDoc::mayEdit() const
{
    if (fShowMode != 1 || !fCD || fCD->IsEmpty())
        return false;
    TDataSet& ds = *fCD;
    if (SameText(ds.FieldByName(QStringLiteral("fd_anul")).AsString(), QStringLiteral("T")))
        return false;
    if (ds.FieldByName(QStringLiteral("fd_wrong")).AsInteger() > 0)
        return false;
    const TField& creator = ds.FieldByName(QStringLiteral("fd_creator"));
    // The null test comes first so that a ticket without a creator does not count as anyone's own,
    // whatever number an empty field reads as.
    const bool own = !creator.IsNull() && creator.AsInteger() == fHQE->GetUserId();
    return fRights->UserCanEdit(fPlugID) || own;
}

void TfrmFishDoc::applyEditButtons()
{
    const bool may = mayEdit();
    // Replaces what SetShowMode set from the right alone: a creator without the right gains the
    // button, and a holder of the right loses it on an annulled or wrong ticket.
    btnEdit->setVisible(may);
    // The annul button needs more than the edit button: fd_tkgendate must be filled and the host's
    // GetTakeOk must agree. fCD is tested before its field is read, as it may be null.
    const bool hasTake = fCD && !fCD->IsEmpty() && !fCD->FieldByName(QStringLiteral("fd_tkgendate")).IsNull();
    sbAnul->setVisible(may && hasTake && fHQE->GetTakeOk());
}

void TfrmFishDoc::setWrongFD(bool b)
{
    // Only the label follows the stored flag; the cbWrong check box is hidden for stored tickets
    // and is not touched here.
    lblWrong->setVisible(b);
}

} // namespace zeda
