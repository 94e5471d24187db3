/*
 * Builds and drives the form on which a constatation document is entered, shown and edited. The
 * constructor makes the widgets and connects their signals; Init then creates the helpers that tie
 * those widgets to columns of CONSTATIONDOCS, and the mode and display methods rely on them.
 * SetShowMode switches between a new document and a stored one and empties the sheet through
 * ClearData, so it has to run before ShowPlug, which loads a row into fCD and fills the sheet from
 * it. The fields fShowMode, fInEdit, fCD and fActId carry the state that the buttons and locks are
 * worked out from.
 */
#include "zeda/constation/uConstationDoc.h"
#include "zeda/common/DeptFilter.h"

#include "zeda/subforms/SubFormKit.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/context/HQExpBase.h"
#include "host/grid/cxVGMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/HQCor.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/PlugRights.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusOrder.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/act/uAct.h"
#include "zeda/common/CDAddInfo.h"
#include "zeda/common/FormWidgets.h"
#include "zeda/common/UserInfo.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

// Sets the colour for both text roles, so the same helper works on labels and on buttons. The
// palette is copied, changed and put back, which leaves its other colours as they were.
void setTextColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

QLabel* caption(const QString& text) { return FormCaption(text); }

// The check starts at eight in the morning, to the second.
const QTime kCheckStart(8, 0, 0);

} // namespace

// The handlers are connected after buildUi because connect needs the widgets to exist. Helpers
// such as fWctr and fNoms are still null after this; Init creates them.
TfrmConstationDoc::TfrmConstationDoc(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    connectHandlers();
    SetLentParts(tsNewProt, grpSearch);
}

// The helpers are released by hand while the widgets they work on still exist: Qt deletes the
// child widgets in the base destructor, which runs after this body.
TfrmConstationDoc::~TfrmConstationDoc()
{
    // The grid managers work on the form's own grids; they go first.
    fVGMan.reset();
    fSrcVGMan.reset();
    ReturnPanelsAndFree(fAddress, fSrcAddress, fArticles, fSrcArticles, fAddDocs, fSrcAddDocs);
    fWctr.reset();
    fTypeLists.reset();
    fNoms.reset();
    fSettings.reset();
}

// ------------------------------------------------------------------ layout

void TfrmConstationDoc::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmConstationDoc"));
    setWindowTitle(QStringLiteral("Констативни протоколи"));

    // registration data
    Named(lblAnul, "lblAnul");
    lblAnul->setText(QStringLiteral("Анулиран"));
    setTextColor(lblAnul, QColor(255, 0, 0));
    {
        QFont f = lblAnul->font();
        f.setBold(true);
        lblAnul->setFont(f);
    }
    Named(lbRegInfo, "lbRegInfo");
    lbRegInfo->setWordWrap(true);
    NEW_CHECK(cbWrong, QStringLiteral("Сгрешен/Непълен КП"));
    // Without this the check box would not paint its own background, and a Window colour set in
    // its palette would not show. The label lblWrong needs it for the same reason.
    cbWrong->setAutoFillBackground(true);
    NEW_BTN(btnAct, QStringLiteral("Акт : Не е регистриран"));
    Named(lblWrong, "lblWrong");
    lblWrong->setText(QStringLiteral("Сгрешен/Непълен КП"));
    lblWrong->setAutoFillBackground(true);
    {
        QPalette p = lblWrong->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        lblWrong->setPalette(p);
    }
    Named(dtpCheckTime, "dtpCheckTime");
    dtpCheckTime->setDisplayFormat(QStringLiteral("HH:mm"));
    NEW_TOOL(btnGetMadeBy, QStringLiteral("..."), QStringLiteral("Избор на служител"));
    NEW_BTN(btnCheckObject, QStringLiteral("Проверен обект/фирма"));
    // Measured after the caption is set, since the size hint depends on the text: a hint of 140
    // gives a minimum of 148.
    btnCheckObject->setMinimumWidth(btnCheckObject->sizeHint().width() + 8);

    auto* reg = new QGridLayout;
    // The grid has eight columns that alternate between caption and field: 0 with 1 to 3, 4 with
    // 5, and 6 with 7. The first field spans three columns, so a new row has to keep to these
    // positions to line up.
    reg->setHorizontalSpacing(6);
    // The wrong mark is ticked in a new document and shown in a stored one: the
    // box and its label share the place after the time, and a new document
    // starts on its type.
    reg->addLayout(Build(Row({Item(lblAnul), Item(lbRegInfo).Stretch(1), Item(btnAct)})), 0, 0, 1, 8);
    reg->addWidget(caption(QStringLiteral("Вид")), 1, 0);
    reg->addWidget(TBX_NEW(cbnFPType), 1, 1, 1, 3);
    reg->addWidget(caption(QStringLiteral("№")), 1, 4);
    reg->addWidget(NEW_EDIT(edPrNumber, 50), 1, 5);
    KeepPrefixOnFocus(edPrNumber);
    reg->addLayout(Build(Row({Item(caption(QStringLiteral("от"))), Item(TBX_NEW(dtpProtDate)),
                              Item(caption(QStringLiteral("/"))), Item(dtpCheckTime), Item(cbWrong), Item(lblWrong)})),
                   1, 6, 1, 2);
    reg->addWidget(caption(QStringLiteral("Изготвен от")), 2, 0);
    reg->addLayout(Build(Row({Item(TBX_NEW(cbnMadeBy)).Stretch(1), Item(btnGetMadeBy)})), 2, 1, 1, 3);
    reg->addWidget(caption(QStringLiteral("Длъжност")), 2, 4);
    reg->addWidget(TBX_NEW(cbnMakerPost), 2, 5);
    reg->addWidget(caption(QStringLiteral("Район")), 2, 6);
    reg->addWidget(TBX_NEW(cbnCDSubd), 2, 7);
    reg->addWidget(btnCheckObject, 3, 0);
    reg->addWidget(NEW_EDIT(edtCheckObject, 250), 3, 1, 1, 3);
    reg->addWidget(caption(QStringLiteral("EГН/ЕИК")), 3, 4);
    reg->addWidget(NEW_EDIT(edtCheckObjEIK, 20), 3, 5);
    reg->addWidget(caption(QStringLiteral("МПС")), 3, 6);
    reg->addWidget(NEW_EDIT(edtCarNumber, 50), 3, 7);
    reg->addWidget(caption(QStringLiteral("Коментар")), 4, 0);
    // No length is passed, so the comment keeps Qt's default limit, unlike the other edits of this
    // group.
    reg->addWidget(NEW_EDIT(edtCheckComment), 4, 1, 1, 7);
    reg->setColumnStretch(1, 3);
    reg->setColumnStretch(5, 2);
    reg->setColumnStretch(7, 2);
    Named(grpRegData, "grpRegData");
    grpRegData->setTitle(QStringLiteral("Регистрационни данни"));
    grpRegData->setLayout(reg);
    // The maker is stored by id in CNTD_CREATOR and mayEdit compares that id with the user's, so a
    // typed name without a list entry would have no id to store.
    cbnMadeBy->SetAllowFreeText(false);

    Named(grpAddress, "grpAddress");
    grpAddress->SetCaption(QStringLiteral("Адрес на проверка"));
    // The box gets an empty layout here and its content in Init, which hands it to
    // NewEntryAddress. The boxes pnlArticles and grpVazrajenie are prepared in the same way for
    // their subforms.
    new QVBoxLayout(grpAddress);

    // persons present and witnesses: name, position, identifier, chooser
    auto personGrid = [](QGroupBox* box, const QString& title, const QString& idCaption,
                         std::initializer_list<QWidget*> line1, std::initializer_list<QWidget*> line2) {
        // Row 0 holds the headings. Each person's line has its number in column 0 and its widgets
        // from column 1 on, so name, position, identifier and button land in columns 1 to 4. The
        // button column has no heading and no stretch and keeps its own width. The grid starts
        // without a parent; setLayout gives its widgets to the box.
        auto* g = new QGridLayout;
        g->setHorizontalSpacing(6);
        g->addWidget(new QLabel(QStringLiteral("Име")), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Длъжност")), 0, 2);
        g->addWidget(new QLabel(idCaption), 0, 3);
        int row = 1;
        for (auto line : {line1, line2}) {
            g->addWidget(FormCaption(QString::number(row)), row, 0);
            int col = 1;
            for (QWidget* w : line)
                g->addWidget(w, row, col++);
            ++row;
        }
        g->setColumnStretch(1, 4);
        g->setColumnStretch(2, 3);
        g->setColumnStretch(3, 2);
        box->setTitle(title);
        box->setLayout(g);
    };
    // The two choosers exist before the personGrid call because the call takes them as plain
    // pointers, while the edits are created inside its argument lists.
    NEW_BTN(btnChooseFirmWit1, QStringLiteral("Избор"));
    NEW_BTN(btnChooseFirmWit2, QStringLiteral("Избор"));
    btnChooseFirmWit1->setProperty("tag", 1);
    btnChooseFirmWit2->setProperty("tag", 2);
    Named(grpFirmWitness, "grpFirmWitness");
    personGrid(grpFirmWitness, QStringLiteral("При проверката присъстваха от обекта/фирмата"), QStringLiteral("ЕГН/ЕИК"),
               {NEW_EDIT(edtFirmWitn1Name, 99), NEW_EDIT(edtFirmWitn1Post, 250), NEW_EDIT(edtfirmWitn1EGN, 14), btnChooseFirmWit1},
               {NEW_EDIT(edtfirmWitn2Name, 99), NEW_EDIT(edtFirmWitn2Post, 250), NEW_EDIT(edtfirmWitn2EGN, 14), btnChooseFirmWit2});
    NEW_BTN(btnChooseWitn1, QStringLiteral("Служител"));
    NEW_BTN(btnChooseWitn2, QStringLiteral("Служител"));
    btnChooseWitn1->setProperty("tag", 1);
    btnChooseWitn2->setProperty("tag", 2);
    Named(grpWitnes, "grpWitnes");
    personGrid(grpWitnes, QStringLiteral("Свидетели"), QStringLiteral("ЕГН/СК"),
               {NEW_EDIT(edtWitn1Name, 99), NEW_EDIT(edtWitn1Post, 250), NEW_EDIT(edtWitn1EGN, 14), btnChooseWitn1},
               {NEW_EDIT(edtWitn2Name, 99), NEW_EDIT(edtWitn2Post, 250), NEW_EDIT(edtWitn2EGN, 14), btnChooseWitn2});

    Named(pnlArticles, "pnlArticles");
    new QVBoxLayout(pnlArticles);
    pnlArticles->layout()->setContentsMargins(0, 0, 0, 0);

    // prescriptions and data of the check
    Named(vgCheckData, "vgCheckData");
    vgCheckData->SetRowHeaderWidth(282);
    // The rows get a name, a caption and an editor kind here. Their columns are bound in Init with
    // SetEditorFieldName, and the list rows are filled later still: reason, status and object kind
    // in Init, and the problem kinds of a stored document in ShowPlug.
    editorCheckReason = vgCheckData->AddEditorRow(QStringLiteral("editorCheckReason"), QStringLiteral("Причина за проверката"), ekList);
    editorCheckReason->Properties()->ImmediatePost = true;
    editorCheckConstation = vgCheckData->AddEditorRow(QStringLiteral("editorCheckConstation"), QStringLiteral("При проверката се установи"), ekMemo);
    editorCheckConstation->SetMemoLines(3);
    editorPrescrbText = vgCheckData->AddEditorRow(QStringLiteral("editorPrescrbText"), QStringLiteral("Предписание"), ekMemo);
    editorPrescrbText->SetMemoLines(3);
    editorPrescrbTerm = vgCheckData->AddEditorRow(QStringLiteral("editorPrescrbTerm"), QStringLiteral("Срок"), ekDate);
    editorPrescrbUntermed = vgCheckData->AddEditorRow(QStringLiteral("editorPrescrbUntermed"), QStringLiteral("Безсрочно"), ekCheck);
    editorPrescrbFullFillDate = vgCheckData->AddEditorRow(QStringLiteral("editorPrescrbFullFillDate"), QStringLiteral("Изпълнено на"), ekDate);
    editorStatus = vgCheckData->AddEditorRow(QStringLiteral("editorStatus"), QStringLiteral("Статус"), ekList);
    editorProblemType = vgCheckData->AddEditorRow(QStringLiteral("editorProblemType"), QStringLiteral("Вид проблем"), ekList);
    editorObjectKind = vgCheckData->AddEditorRow(QStringLiteral("editorObjectKind"), QStringLiteral("Вид обект"), ekList);
    // Every row shows at once: a grid that scrolls inside the scrolling sheet
    // would hide rows from the eye and from the keyboard's order.
    vgCheckData->setMinimumHeight(310);
    Named(grpbPerscribtions, "grpbPerscribtions");
    Apply(grpbPerscribtions, Item(vgCheckData));
    grpbPerscribtions->setTitle(QStringLiteral("Предписания и Данни за проверката"));

    Named(grpVazrajenie, "grpVazrajenie");
    grpVazrajenie->setTitle(QStringLiteral("Покана,Възражение,Обяснение"));
    new QVBoxLayout(grpVazrajenie);

    // buttons
    Named(pnlBottom, "pnlBottom");
    NEW_BTN(btnCancel, QStringLiteral("Отказ"));
    NEW_BTN(btnTune, QStringLiteral("Настройки"), QStringLiteral("настройва параметрите за работа"));
    NEW_BTN(sbReject, QStringLiteral("Анулиране"));
    NEW_BTN(btnEdit, QStringLiteral("Редакция"));
    // The pressed look shows the edit state, and SetInEdit sets it from code. setChecked does not
    // emit clicked, so doing that does not run btnEditClick.
    btnEdit->setCheckable(true);
    NEW_BTN(btnSave, QStringLiteral("Запис"));
    NEW_BTN(btnShowCD, QStringLiteral("Виж КП"));
    NEW_BTN(btnNewCDoc, QStringLiteral("Нов КП"));
    btnShowCD->hide();
    btnNewCDoc->hide();
    Apply(pnlBottom, Row({Item(btnTune), Item(sbReject), Item(btnEdit), Stretch(), Item(btnShowCD), Item(btnNewCDoc),
                          Item(btnCancel), Item(btnSave)}));

    // The groups go into one widget that sbxCDoc scrolls, while pnlBottom is laid out below the
    // scroll box, so the buttons stay in view wherever the sheet is scrolled to.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pnlCDocContent"));
    Apply(content, Column({Item(grpRegData), Item(grpAddress), Item(grpFirmWitness), Item(grpWitnes), Item(pnlArticles),
                           Item(grpbPerscribtions), Item(grpVazrajenie), Stretch()}));
    content->layout()->setContentsMargins(4, 4, 4, 4);
    Named(sbxCDoc, "sbxCDoc");
    HoldInSheetScroll(sbxCDoc, content);
    Named(orgvCDoc, "orgvCDoc");
    orgvCDoc->setMinimumWidth(190);
    orgvCDoc->setMaximumWidth(240);
    orgvCDoc->setToolTip(QStringLiteral("Прикачени оригинали"));
    Named(tsNewProt, "tsNewProt");
    // The originals stand beside the document, as in the act: the sheet opens on its type.
    Apply(tsNewProt, Column({Row({Item(sbxCDoc).Stretch(1), Item(orgvCDoc)}).Stretch(1), Item(pnlBottom)}));
    tsNewProt->layout()->setContentsMargins(4, 4, 4, 4);

    NewSettingsMenu(pmSetUp, this, miRegParams, "miRegParams", miFilterDests);
    NEW_ITEM(miNaredbi, pmSetUp, QStringLiteral("Наредби"));
    NEW_ITEM(miLate, pmSetUp, QStringLiteral("Въвеждане на закъснели КП"));
    miLate->setToolTip(QStringLiteral("Настройка на дата след, която не могат да се завеждат КП от миналия месец"));
    // QMenu shows no tooltips of its actions unless told to, and the hint on miLate would stay
    // unseen.
    pmSetUp->setToolTipsVisible(true);

    Named(tsSearchProt, "tsSearchProt");
    buildSearchUi();
    // The tab control takes its size from its pages. With an ignored policy the search page drops
    // out of that reckoning and cannot force a minimum size on the window.
    tsSearchProt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    Named(pgc, "pgc");
    pgc->addTab(tsNewProt, QStringLiteral("Въвеждане на нов констативен протокол"));
    pgc->addTab(tsSearchProt, QStringLiteral("Търсене на протокол"));
    Apply(this, Item(pgc));
    resize(1000, 760);
}

void TfrmConstationDoc::connectHandlers()
{
    // The lambdas drop the signals' own arguments, such as the checked flag of clicked. With this
    // as the context object, Qt removes the connections when the form is destroyed.
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnShowCD, &QPushButton::clicked, this, [this] { btnShowCDClick(); });
    connect(btnNewCDoc, &QPushButton::clicked, this, [this] { btnNewCDocClick(); });
    connect(btnTune, &QPushButton::clicked, this, [this] { btnTuneClick(); });
    connect(sbReject, &QPushButton::clicked, this, [this] { sbRejectClick(); });
    connect(btnAct, &QPushButton::clicked, this, [this] { btnActClick(); });
    // The signal is clicked and not toggled, so unticking the box from code, as ClearData does,
    // does not run cbWrongClick.
    connect(cbWrong, &QCheckBox::clicked, this, [this] { cbWrongClick(); });
    // ShowPlug blocks this signal while it sets the stored type, because the handler is the step
    // for a newly chosen type.
    connect(cbnFPType, &TComboBoxNew::Changed, this, [this] { cbnFPTypeChange(); });
    connect(cbnMadeBy, &TComboBoxNew::Changed, this, [this] { cbnMadeByChange(); });
    connect(btnGetMadeBy, &QToolButton::clicked, this, [this] { btnGetMadeByClick(); });
    connect(btnCheckObject, &QPushButton::clicked, this, [this] { btnCheckObjectClick(); });
    // The number tells the shared handler which of the two lines the chosen person goes to; the
    // witness choosers below work alike.
    connect(btnChooseFirmWit1, &QPushButton::clicked, this, [this] { btnChooseFirmWitClick(1); });
    connect(btnChooseFirmWit2, &QPushButton::clicked, this, [this] { btnChooseFirmWitClick(2); });
    connect(btnChooseWitn1, &QPushButton::clicked, this, [this] { btnChooseWitnClick(1); });
    connect(btnChooseWitn2, &QPushButton::clicked, this, [this] { btnChooseWitnClick(2); });
    connect(dtpProtDate, &TDateEdit::UserChanged, this, [this] { dtpProtDateChange(); });
    connect(dtpProtDate, &TDateEdit::CloseUp, this, [this] { dtpProtDateCloseUp(); });
    // QTimeEdit emits timeChanged for a time set from code as well, which is why ClearData and
    // ShowPlug block its signals around setTime.
    connect(dtpCheckTime, &QTimeEdit::timeChanged, this, [this] { dtpCheckTimeChange(); });
    connect(grpAddress, &TBetterGroupBox::Minimized, this, [this] { grpAddressCollapse(); });
    connect(vgCheckData, &TcxVerticalGrid::EditValueChanged, this,
            [this](TcxEditorRow* row) { vgCheckDataEditValueChanged(row); });
    connect(vgCheckData, &TcxVerticalGrid::EditorKeyDown, this, [this](TcxEditorRow*, QKeyEvent* k) {
        // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so
        // both are tested. Enter without Ctrl is left to the row's editor.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            k->accept();
            vgCheckDataCtrlEnter();
        }
    });
    connect(miRegParams, &QAction::triggered, this, [this] { miRegParamsClick(); });
    connect(miFilterDests, &QAction::triggered, this, [this] { miFilterDestsClick(); });
    connect(miNaredbi, &QAction::triggered, this, [this] { miNaredbiClick(); });
    connect(miLate, &QAction::triggered, this, [this] { miLateClick(); });
    // eventFilter receives events of these two widgets only because they are registered here;
    // another watched widget needs its own call.
    edPrNumber->installEventFilter(this);
    cbnFPType->installEventFilter(this);

    connect(sbNaredbaTree, &QToolButton::clicked, this, [this] { sbNaredbaTreeClick(); });
    connect(srcbtnMadeBy, &QToolButton::clicked, this, [this] { srcbtnMadeByClick(); });
    connect(sbSelectAll, &QToolButton::clicked, this, [this] { sbSelectAllClick(); });
    connect(sbDeselectAll, &QToolButton::clicked, this, [this] { sbDeselectAllClick(); });
    connect(sbReverseSelect, &QToolButton::clicked, this, [this] { sbReverseSelectClick(); });
}

// The focus change of the number is only observed: it goes on to the base class and the edit still
// handles it. Ctrl+Enter on the type list returns true, so the combo box never gets that key
// press. Qt also sends FocusOut when the window loses activation, so edPrNumberExit can run
// without the user moving to another field.
bool TfrmConstationDoc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edPrNumber && event->type() == QEvent::FocusOut)
        edPrNumberExit();
    if (watched == cbnFPType && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            cbnFPTypeCtrlEnter();
            return true;
        }
    }
    return TDocForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ init

void TfrmConstationDoc::Init(tHQExpBase* HQE)
{
    // The other joins build on this one: cntdRajon names the alias cntd outright and the rest read
    // cntd_ columns. Three of them join fclfvalues, for the type, the problem kind and the status,
    // so each needs an alias of its own.
    fJoins.addtr(QStringLiteral("cntd"), QStringLiteral("left join ConstationDocs cntd on cntd.cntd_id=d.Doc_Id"));
    fJoins.addtr(QStringLiteral("cntdRajon"), QStringLiteral("left join SUBDEV cntdRajon on cntd.cntd_subdevid = cntdRajon.SD_ID"));
    fJoins.addtr(QStringLiteral("Kind"), QStringLiteral("LEFT JOIN fclfvalues kind on kind.fcval_id = cntd_type"));
    fJoins.addtr(QStringLiteral("Creator"), QStringLiteral("left join resolutors_nom cr on cr.res_id = cntd_creator"));
    fJoins.addtr(QStringLiteral("ProblemType"), QStringLiteral("LEFT JOIN fclfvalues problemType on problemType.fcval_id = cntd_problemtype"));
    fJoins.addtr(QStringLiteral("Status"), QStringLiteral("LEFT JOIN fclfvalues status on status.fcval_id = cntd_status"));
    fJoins.addtr(QStringLiteral("Object"), QStringLiteral("LEFT JOIN objectkind_nom on objk_id = cntd_objkind"));
    // The steps below use fHQE and fDBMan instead of the parameter, so the base's initialisation
    // stays ahead of them.
    InitDocForm(HQE);

    // Created early because InitCDocWCE binds the ordinance list that belongs to this subform, and
    // the key hints for administrators name it too.
    fArticles = std::make_unique<TfrmArticles>();
    fArticles->Init(fHQE, daInsert);
    fArticles->GetInfoPanel(pnlArticles);
    fArticles->OnNaredbaKeyDown = [this](TComboBoxNew* sender) { cbnNaredbaKeyDown(sender); };
    fArticles->OnNaredbaChange = [this](TComboBoxNew* sender) { cbnNaredbaChange(sender); };

    // Read before fillCreatorList, which compares fUser.Dest with the stored department list. The
    // same goes for fSettings on the next line, which holds that list.
    fUser = GetUserInfo(fHQE->GetUserId());
    fSettings = std::make_unique<tdbputget>(fDBMan, 20000000);
    fRights = std::make_unique<TPlugRights>(fDBMan, fHQE->GetUserId());
    fRights->Init();
    fHQE->InitOriginalView(orgvCDoc);

    // The document's save stores its address; the editor's own buttons would store it twice.
    fAddress = NewEntryAddress(fDBMan, grpAddress, 300);

    fNoms = std::make_unique<TPlugNoms>(fHQE, 20);
    // "All" is -1 for our classifiers, where 0 would ask for the unlinked values only.
    {
        TDataSetPtr types = fNoms->GetFCLFValues(0, -1);
        fillTypes(*types);
        srcCDType->Init(*types, 0, 1);
    }
    {
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("Select PST_ID, PST_TXT from POSITIONS"));
        // Column 0 of the query is the id and column 1 the text, here and in the other Init and
        // LoadItemsFromDataSet calls of this method. Changing the order of a select list would
        // swap the two.
        cbnMakerPost->Init(*ds, 0, 1);
        srcPost->Init(*ds, 0, 1);
        fDBMan->freeDS(QStringLiteral("wq"));
    }
    bool ok = false;
    // Value 2 is the one EditLateDay writes. A text of "15" gives 15; an empty or non-numeric text
    // leaves ok false and gives -1, which LateEntryAllows takes as no rule.
    const int day = fSettings->dbgetvalues(2).trimmed().toInt(&ok);
    fLateDay = ok ? day : -1;
    fillCreatorList();
    {
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("Select sd_id, sd_text from subdev"));
        cbnCDSubd->Init(*ds, 0, 1);
        srcCDRaj->Init(*ds, 0, 1);
        fDBMan->freeDS(QStringLiteral("wq"));
    }
    // The first argument picks the classifier: 0 for types, 1 for check reasons, 2 for statuses
    // and 3 for problem kinds. The problem kinds are loaded here for the search only; for a stored
    // document ShowPlug loads those of its ordinance.
    srccbStatus->Init(*fNoms->GetFCLFValues(2, -1), 0, 1);
    srccbNaredba->Init(*fNoms->GetCommonFCLFValues(108, -1), 0, 1);
    srccbProblemType->Init(*fNoms->GetFCLFValues(3, -1), 0, 1);

    fWctr = std::make_unique<tdbwctrlext>(fDBMan);
    fCor = std::make_unique<THQCor>(fDBMan);
    // Needs both fWctr and fArticles, so it cannot move above their creation.
    InitCDocWCE();

    fAddDocs = NewAddDocs(fDBMan, QStringLiteral("CONSTATIONDOCS"), QStringLiteral("CNTD_ID"), grpVazrajenie);
    InitAddDocVGMan(fAddDocs.get());
    fAddDocs->cxVGAddDocs->setMinimumHeight(300);

    // InitDBPart names the table and its key first; the calls after it then give each row its
    // column and type. A row added in buildUi needs a line here to be tied to a column.
    fVGMan = std::make_unique<TcxVGMan>(vgCheckData);
    fVGMan->InitDBPart(fDBMan, QStringLiteral("constationdocs"), QStringLiteral("CNTD_ID"));
    fVGMan->SetEditorFieldName(editorCheckReason, QStringLiteral("cntd_checkreason"), ftInteger);
    fVGMan->SetEditorFieldName(editorCheckConstation, QStringLiteral("cntd_checkconstation"), ftString);
    fVGMan->SetEditorFieldName(editorPrescrbText, QStringLiteral("cntd_prescibtion"), ftString);
    fVGMan->SetEditorFieldName(editorPrescrbTerm, QStringLiteral("cntd_prescribtionterm"), ftDateTime);
    // The check row is bound as text, not as a number: ClearData starts it with "F".
    fVGMan->SetEditorFieldName(editorPrescrbUntermed, QStringLiteral("cntd_prescribtionunterm"), ftString);
    fVGMan->SetEditorFieldName(editorPrescrbFullFillDate, QStringLiteral("cntd_prescribtionok"), ftDateTime);
    fVGMan->SetEditorFieldName(editorStatus, QStringLiteral("cntd_status"), ftInteger);
    fVGMan->SetEditorFieldName(editorProblemType, QStringLiteral("cntd_problemtype"), ftInteger);
    fVGMan->SetEditorFieldName(editorObjectKind, QStringLiteral("cntd_objkind"), ftInteger);
    editorCheckReason->Properties()->LoadItemsFromDataSet(*fNoms->GetFCLFValues(1, -1), 0, 1);
    editorStatus->Properties()->LoadItemsFromDataSet(*fNoms->GetFCLFValues(2, -1), 0, 1);
    {
        // One query serves both the entry row and the search list, so it is freed only after the
        // second has been filled.
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("SELECT objk_id, objk_text FROM objectkind_nom"));
        editorObjectKind->Properties()->LoadItemsFromDataSet(*ds, 0, 1);
        srccbnObjectKind->Init(*ds, 0, 1);
        fDBMan->freeDS(QStringLiteral("wq"));
    }

    // Classifier editing is the administrators'; only they read of its key.
    const bool admin = fHQE->GetUserClass() == 1;
    btnTune->setVisible(admin);
    if (admin) {
        NameKeyInHint(cbnFPType, QStringLiteral("Ctrl+Enter – редакция на видовете КП"));
        NameKeyInHint(fArticles->cbnNaredba, QStringLiteral("Ctrl+Enter – редакция на наредбите"));
        NameKeyInHint(vgCheckData, QStringLiteral("Ctrl+Enter – редакция на списъка на реда"));
    }
    srcgrbArticles->hide();
    fTypeLists = std::make_unique<tCDAIMan>(fDBMan, 20000001);
}

void TfrmConstationDoc::InitCDocWCE()
{
    // Both formats take the document's key at %d. The update also takes its list of assignments at
    // %s, which has to come first.
    fWctr->SetUpdateFormat(QStringLiteral("update CONSTATIONDOCS set %s where CNTD_ID=%d"));
    fWctr->SetSelectFormat(QStringLiteral("Select * from CONSTATIONDOCS where CNTD_ID=%d"));
    // CNTD_DATETIME holds day and time, but only the day picker is bound to it. The time editor is
    // not registered here, so ShowPlug fills it and SetInEdit locks it separately.
    fWctr->AddSetCtrl2Arr(dtpProtDate, QStringLiteral("CNTD_DATETIME"), QStringLiteral("Дата на нарушение/КП"), 20000002);
    fWctr->AddSetCtrl2Arr(cbnMadeBy, QStringLiteral("CNTD_CREATOR"), QStringLiteral("Изготвен от"), 20000003);
    fWctr->AddSetCtrl2Arr(cbnMakerPost, QStringLiteral("CNTD_CREATOTPOS"), QStringLiteral("Длъжност"), 20000004);
    fWctr->AddSetCtrl2Arr(edtCheckObject, QStringLiteral("CNTD_CHECKOBJ"), QStringLiteral("Проверен обект/фирма"), 20000005);
    // The last argument differs for every control in this list, though it does not run in order:
    // 20000027 follows 20000005.
    fWctr->AddSetCtrl2Arr(edtCheckObjEIK, QStringLiteral("CNTD_CHECKOBJEIK"), QStringLiteral("Обект ЕИК"), 20000027);
    fWctr->AddSetCtrl2Arr(edtCheckComment, QStringLiteral("CNTD_COMMENT"), QStringLiteral("Проверка - коментар"), 20000006);
    fWctr->AddSetCtrl2Arr(edtWitn1Name, QStringLiteral("CNTD_WITN1Name"), QStringLiteral("Първи свидетел - име"), 20000007);
    fWctr->AddSetCtrl2Arr(edtWitn1EGN, QStringLiteral("CNTD_WITN1EGN"), QStringLiteral("Първи свидетел - ЕГН"), 20000008);
    fWctr->AddSetCtrl2Arr(edtWitn1Post, QStringLiteral("CNTD_WITN1POS"), QStringLiteral("Първи свидетел - Длъжност"), 20000009);
    fWctr->AddSetCtrl2Arr(edtWitn2Name, QStringLiteral("CNTD_WITN2NAME"), QStringLiteral("Втори свидетел - име"), 20000010);
    fWctr->AddSetCtrl2Arr(edtWitn2EGN, QStringLiteral("CNTD_WITN2EGN"), QStringLiteral("Втори свидетел - ЕГН"), 20000011);
    fWctr->AddSetCtrl2Arr(edtWitn2Post, QStringLiteral("CNTD_WITN2POS"), QStringLiteral("Втори свидетел - Длъжност"), 20000012);
    // This control lives in the articles subform but is stored with the document's own row.
    fWctr->AddSetCtrl2Arr(fArticles->cbnNaredba, QStringLiteral("CNTD_NAREDBA"), QStringLiteral("Наредба"), 20000015);
    fWctr->AddSetCtrl2Arr(edtFirmWitn1Name, QStringLiteral("CNTD_FIRMWITN1Name"), QStringLiteral("Обект - Първи свидетел - име"), 20000020);
    fWctr->AddSetCtrl2Arr(edtfirmWitn1EGN, QStringLiteral("CNTD_FIRMWITN1EGN"), QStringLiteral("Обект - Първи свидетел - ЕГН"), 20000021);
    fWctr->AddSetCtrl2Arr(edtFirmWitn1Post, QStringLiteral("CNTD_FIRMWITN1POS"), QStringLiteral("Обект - Първи свидетел - Длъжност"), 20000022);
    fWctr->AddSetCtrl2Arr(edtfirmWitn2Name, QStringLiteral("CNTD_FIRMWITN2NAME"), QStringLiteral("Обект - Втори свидетел - име"), 20000023);
    fWctr->AddSetCtrl2Arr(edtfirmWitn2EGN, QStringLiteral("CNTD_FIRMWITN2EGN"), QStringLiteral("Обект - Втори свидетел - ЕГН"), 20000024);
    fWctr->AddSetCtrl2Arr(edtFirmWitn2Post, QStringLiteral("CNTD_FIRMWITN2POS"), QStringLiteral("Обект - Втори свидетел - Длъжност"), 20000025);
    fWctr->AddSetCtrl2Arr(cbnCDSubd, QStringLiteral("cntd_subdevid"), QStringLiteral("КП - Подразделение"), 20000026);
    fWctr->AddSetCtrl2Arr(edtCarNumber, QStringLiteral("CNTD_CarNumber"), QStringLiteral("КП - Рег. Номер Автомобил"), 20000028);
}

void TfrmConstationDoc::InitAddDocVGMan(TfrmAddDocHolder* h)
{
    // These two categories are hidden, and the rows bound below are those of the explanation, the
    // objection and the invitation. Every column named here belongs to CONSTATIONDOCS, so ShowPlug
    // can load them from the row it already has.
    h->cxVGCRServeDoc->SetVisible(false);
    h->cxVGCRPunDec->SetVisible(false);
    h->initfield(QStringLiteral("cxvgeExplNum"), QStringLiteral("cntd_explannumber"), ftString);
    h->initfield(QStringLiteral("cxvgeExplData"), QStringLiteral("cntd_explandate"), ftDateTime);
    h->initfield(QStringLiteral("cxvgeExplCor"), QStringLiteral("cntd_explanatorname"), ftString);
    h->initfield(QStringLiteral("cxvgeObjNum"), QStringLiteral("cntd_objectionnumber"), ftString);
    h->initfield(QStringLiteral("cxvgeObjData"), QStringLiteral("cntd_objectiondate"), ftDateTime);
    h->initfield(QStringLiteral("cxvgeObjCor"), QStringLiteral("cntd_objectorname"), ftString);
    h->initfield(QStringLiteral("cxvgeInvNumber"), QStringLiteral("cntd_invnumber"), ftString);
    h->initfield(QStringLiteral("cxvgeInvDate"), QStringLiteral("cntd_invdate"), ftDateTime);
    h->initfield(QStringLiteral("cxvgeInvSent"), QStringLiteral("cntd_invsend"), ftString);
    // The typed texts take at most what their columns hold.
    for (const auto& [rowName, length] : std::initializer_list<std::pair<const char*, int>>{
             {"cxvgeExplNum", 100}, {"cxvgeExplCor", 250}, {"cxvgeObjNum", 100}, {"cxvgeObjCor", 250}, {"cxvgeInvNumber", 100}})
        if (TcxEditorRow* row = h->cxVGAddDocs->RowByName(QString::fromLatin1(rowName)))
            row->SetMaxLength(length);
}

TfrmConstationDoc::TUserInfo TfrmConstationDoc::GetUserInfo(int resId)
{
    // The form has its own nested TUserInfo, which hides the shared one inside its methods, hence
    // the zeda:: prefix. The values are passed on in the order Subdiv, Rajon, Dest, Pos.
    const zeda::TUserInfo u = ReadUserInfo(*fDBMan, resId);
    return TUserInfo{u.Subdiv, u.Rajon, u.Dest, u.Pos};
}

void TfrmConstationDoc::fillCreatorList()
{
    // The stored department list is read as integers: nothing damaged reaches the SQL text.
    const std::vector<int> depts = ParseDeptList(fSettings->dbgetvalues(1));
    // The list switches the filter on for users whose own department is in it. With departments 4
    // and 7 stored, a user of 7 gets the active employees of 7 alone, not those of 4, and a user
    // of 5 gets the active employees of every department.
    const bool filtered = std::find(depts.begin(), depts.end(), fUser.Dest) != depts.end();
    fCreatorSql = filtered
                      ? FormatSql(QStringLiteral("select res_id,res_txt from  resolutors_nom where res_group = %d and res_state = 'T'"), {fUser.Dest})
                      : QStringLiteral("select res_id,res_txt from  resolutors_nom where  res_state = 'T'");
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"), fCreatorSql);
    // The entry list and the search list are filled from the same rows, so the department filter
    // applies to both.
    cbnMadeBy->Init(*ds, 0, 1);
    srccbnMadeBy->Init(*ds, 0, 1);
    fDBMan->freeDS(QStringLiteral("wq"));
}

// The types keep the classifier's order by id: the per-type ordinance lists
// address a type by its position in this list.
void TfrmConstationDoc::fillTypes(TDataSet& types)
{
    cbnFPType->Init(types, 0, 1);
}

// ------------------------------------------------------------------ modes

void TfrmConstationDoc::SetShowMode(int mode)
{
    // Mode 2 enters a new document and mode 1 shows a stored one. The mode is recorded first
    // because SetInEdit and ClearData read fShowMode.
    KeepShowMode(mode);
    SetInEdit(false);
    ClearData();
    sbxCDoc->verticalScrollBar()->setValue(0);
    // The sheet is one of the lent parts, so it may be missing from this tab control; indexOf then
    // gives -1 and the tab calls are skipped.
    const int iNew = pgc->indexOf(tsNewProt);
    if (mode == 2) {
        if (iNew >= 0) {
            pgc->setTabText(iNew, QStringLiteral("Въвеждане на нов констативен протокол"));
            pgc->setTabVisible(iNew, true);
        }
        // The bound controls know three states: 0 for a new document, 1 for showing and 2 for
        // editing a stored one. SetInEdit switches between the last two, so the 0 has to be set
        // after it has run.
        fWctr->setEditMode(0);
        const int iSrc = pgc->indexOf(tsSearchProt);
        if (iSrc >= 0)
            pgc->setTabVisible(iSrc, false);
        fAddress->vgAddress->setEnabled(true);
        fAddDocs->cxVGAddDocs->setEnabled(true);
        vgCheckData->setEnabled(true);
        // The flag is set directly, and the helpers are switched one by one below. SetInEdit(true)
        // would put the bound controls into state 2 and press the edit button.
        fInEdit = true;
        fVGMan->SetInInsert(true);
        fVGMan->SetInEdit(true);
        fAddDocs->SetInEdit(true);
        fAddress->SetInInsert(true);
        fArticles->SetInEdit(true);
        fArticles->SetMode(daInsert);
        SetCPDocID(0);
        for (QPushButton* b : {btnChooseFirmWit1, btnChooseFirmWit2, btnChooseWitn1, btnChooseWitn2})
            b->setEnabled(true);
        btnCheckObject->setEnabled(true);
        btnGetMadeBy->setEnabled(true);
        cbWrong->show();
        lblWrong->hide();
        grpAddress->SetMinimized(false);
        grpAddress->SetCaption(QStringLiteral("Адрес на проверка"));
        // ClearData has just put today's date here. It is taken out again, and while no day is
        // chosen DateWithTime yields an empty value.
        dtpProtDate->Clear();
        btnEdit->setChecked(false);
    } else {
        if (iNew >= 0)
            pgc->setTabText(iNew, QStringLiteral("Данни Констативен протокол"));
        fWctr->setEditMode(1);
        // A stored document saves its edits whatever its type's parameters.
        btnSave->setEnabled(true);
        cbnFPType->setPalette(palette());
        cbWrong->hide();
        fVGMan->SetInInsert(false);
        fArticles->SetMode(daShow);
    }
    // From here on the visibility follows from the mode and overrides what the resets above left
    // behind: SetInEdit(false) hid the save and cancel buttons, and mode 2 brings them back.
    orgvCDoc->setVisible(mode == 2);
    orgvCDoc->SetReadOnly(mode == 1);
    btnAct->setVisible(mode == 1);
    btnSave->setVisible(mode == 2);
    btnNewCDoc->setVisible(false);
    btnShowCD->setVisible(false);
    btnEdit->setVisible(mode == 1);
    btnCancel->setVisible(mode == 2);
    // The type and the number can be entered for a new document only. SetInEdit does not touch
    // these locks, so they hold while a stored document is edited.
    SetShowLocked(cbnFPType, mode != 2);
    SetShowLocked(edPrNumber, mode != 2);
    edPrNumber->setEnabled(mode == 2);
    lbRegInfo->setVisible(mode == 1);
    lblAnul->setVisible(false);
    // isVisibleTo asks whether the button would show once the form does. isVisible would answer
    // false as long as the form is not on screen yet.
    sbReject->setVisible(btnAct->isVisibleTo(this) && mode == 1);
    // The type rule runs after the buttons are set, so that a type without
    // registration parameters keeps "Запис" disabled.
    if (mode == 2)
        cbnFPTypeChange();
}

void TfrmConstationDoc::ClearData()
{
    // Empties the bound controls first; the defaults set further down, such as the date and the
    // maker, would otherwise be lost.
    fWctr->ClearControls();
    fCheckObjCorId = 0;
    fFirmWitn1CorId = 0;
    fFirmWitn2CorId = 0;
    fActId = 0;
    fAnul = false;
    fWrong = false;
    // With no row held, mayEdit answers false until ShowPlug loads one.
    fCD.reset();
    dtpProtDate->SetDate(Date());
    // Signals are blocked so that the reset does not run dtpCheckTimeChange as if the user had
    // typed the time.
    dtpCheckTime->blockSignals(true);
    dtpCheckTime->setTime(kCheckStart);
    dtpCheckTime->blockSignals(false);
    SetCPDocID(0);
    // The first type is preselected; an empty list gives -1, no selection.
    cbnFPType->SetItemIndex(cbnFPType->Count() > 0 ? 0 : -1);
    // In entry mode the type rule runs for the preselected type, and SetShowMode runs it again
    // once its buttons are set. A stored document skips it because ShowPlug sets its type.
    if (fShowMode == 2)
        cbnFPTypeChange();
    fAddress->ClearAddress();
    fAddDocs->Clear();
    fArticles->ClearData();
    fVGMan->ClearData();
    // Both flags are set after Clear and ClearData have emptied their grids, so that a new
    // document starts with an explicit "F" and not with an empty value.
    fAddDocs->cxvgeInvSent->SetValue(QStringLiteral("F"));
    editorPrescrbUntermed->SetValue(QStringLiteral("F"));
    orgvCDoc->FreeImages(false);
    // The current user is the default maker. The change handler is called directly so that
    // whatever depends on the maker follows the new value.
    cbnMadeBy->setidx(fHQE->GetUserId());
    cbnMadeByChange();
    cbWrong->setChecked(false);
    // Takes off the red that a ticked mark leaves behind, by giving the box the form's own palette
    // again.
    cbWrong->setPalette(palette());
}

void TfrmConstationDoc::SetInEdit(bool b)
{
    fInEdit = b;
    // The helpers are tested for null because they do not exist before Init, while the buttons
    // below exist from the constructor on.
    if (fWctr) {
        fWctr->setEditMode(b ? 2 : 1);
        fWctr->ClearEditFlg();
    }
    if (fVGMan)
        fVGMan->SetInEdit(b);
    if (fAddress)
        fAddress->SetInEdit(b);
    if (fAddDocs)
        fAddDocs->SetInEdit(b);
    if (fArticles)
        fArticles->SetInEdit(b);
    for (QPushButton* btn : {btnChooseFirmWit1, btnChooseFirmWit2, btnChooseWitn1, btnChooseWitn2})
        btn->setEnabled(b);
    // The check time is no bound control: it follows the edit state itself.
    SetShowLocked(dtpCheckTime, fShowMode == 1 && !b);
    // For a stored document these two buttons appear for the length of an edit. SetShowMode sets
    // them again afterwards for a new one.
    btnSave->setVisible(b);
    btnCancel->setVisible(b);
    btnShowCD->hide();
    btnEdit->setChecked(b);
    // What the bound-control helper does not lock: the checked object's button.
    btnCheckObject->setEnabled(b);
    btnGetMadeBy->setEnabled(b);
}

// An id of 0 stands for a document that is not stored yet, and hides the button that opens the
// stored one.
void TfrmConstationDoc::SetCPDocID(int id)
{
    DocKey().Set(id);
    btnShowCD->setVisible(id > 0);
}

// It hides buttons but never shows them again. A caller that moves from a marked document to an
// unmarked one has to show them first, as ShowPlug does.
void TfrmConstationDoc::setWrongCPD(bool b)
{
    lblWrong->setVisible(b);
    if (b) {
        btnEdit->hide();
        sbReject->hide();
        btnAct->hide();
    }
}

// ------------------------------------------------------------------ display

void TfrmConstationDoc::ShowPlug(int docId)
{
    // The key is set without SetCPDocID, which would also show btnShowCD, a button for a document
    // just entered and not for one already on display.
    DocKey().Set(docId);
    fCD = fDBMan->GetDS(QStringLiteral("wqCD"), FormatSql(QStringLiteral("Select * from constationdocs where CNTD_ID = %d"), {docId}));
    // This gives up the manager's named entry only. fCD still holds the row, which is read below
    // and later by mayEdit.
    fDBMan->freeDS(QStringLiteral("wqCD"));
    TDataSet& ds = *fCD;
    fWctr->fillctrls(ds);
    const TDateTime when = ds.FieldByName(QStringLiteral("cntd_datetime")).AsDateTime();
    dtpCheckTime->blockSignals(true);
    // A row without a date shows the default start of 08:00 instead of midnight.
    dtpCheckTime->setTime(when.IsZero() ? kCheckStart : when.ToQDateTime().time());
    dtpCheckTime->blockSignals(false);
    // The date value counts days, with the time as its fraction: 45000.4375 is day 45000 at 0.4375
    // * 24 = 10.5 hours, or 10:30. The floor leaves the picker with the day alone. It runs after
    // fillctrls, which handles the same column through its binding.
    dtpProtDate->SetDate(TDateTime(std::floor(when.Value)));
    tHQDocbase* doc = fHQE->GetHQDoc();
    // A missing row is tolerated: the display shows what the row holds, and
    // the host document (its key) exists whenever the row does.
    if (!ds.IsEmpty())
        doc->LoadDocument(docId);
    const QString number = ds.IsEmpty() ? QString() : doc->GetIdTXT();
    const TDateTime registered = ds.IsEmpty() ? TDateTime() : doc->DtZav;
    // The type is shown as it is stored: no new-document step runs for it.
    cbnFPType->blockSignals(true);
    cbnFPType->setidx(ds.FieldByName(QStringLiteral("cntd_type")).AsInteger());
    cbnFPType->blockSignals(false);
    edPrNumber->setText(number);
    fAddress->LoadAddress(ds.FieldByName(QStringLiteral("cntd_objaddressid")).AsInteger());
    // The ordinances the type offers, and the stored one even when the type's
    // list no longer holds it: it shows and an edit save keeps it.
    fillOrdinancesOfType();
    const int naredba = ds.FieldByName(QStringLiteral("cntd_naredba")).AsInteger();
    // An ordinance id of 0 means none is stored, and no lookup is made. If the id is no longer in
    // fclfvalues either, nothing is added to the list.
    if (naredba > 0 && fArticles->cbnNaredba->IndexOfId(naredba) < 0) {
        TDataSetPtr n = fDBMan->GetDS(QStringLiteral("wq"), FormatSql(QStringLiteral("select fcval_text from fclfvalues where fcval_id = %d"), {naredba}));
        fDBMan->freeDS(QStringLiteral("wq"));
        if (!n->IsEmpty())
            fArticles->cbnNaredba->AddItem(naredba, n->Fields(0).AsString());
    }
    fArticles->LoadDocArticles(docId, 0);
    // Selected after the list is complete, since an ordinance that the type no longer offers was
    // added only just above.
    fArticles->LoadNaredba(naredba);
    // the kinds of problem of the stored ordinance, before the grid shows its value
    editorProblemType->Properties()->LoadItemsFromDataSet(*fNoms->GetFCLFValues(3, naredba), 0, 1);
    fVGMan->LoadData(docId);
    fAddDocs->loaddata(ds);
    // The annulled flag is a letter, and both "T" and "t" count; any other text means the document
    // stands. The wrong mark further down is a number instead, set when above 0.
    fAnul = ds.FieldByName(QStringLiteral("cntd_anul")).AsString().compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0;
    lblAnul->setVisible(fAnul);
    fCheckObjCorId = ds.FieldByName(QStringLiteral("cntd_checkobjid")).AsInteger();
    fActId = ds.FieldByName(QStringLiteral("cntd_actid")).AsInteger();
    // Takes the type, the maker and the position as the controls show them, so it has to run after
    // they are filled.
    lbRegInfo->setText(Format(QStringLiteral("%s № %s/%s изготвен от %s - %s"),
                              {cbnFPType->Text(), number, strdt(registered), cbnMadeBy->Text(), cbnMakerPost->Text()}));
    grpAddress->SetMinimized(true);
    // Called directly so that the address reaches the caption without depending on the Minimized
    // signal, for instance when the box was minimised already.
    grpAddressCollapse();
    fAddDocs->ColapseAll();
    fAddDocs->fillcaptions();
    fWrong = ds.FieldByName(QStringLiteral("cntd_wrong")).AsInteger() > 0;
    // Shown first because setWrongCPD can only hide them.
    btnAct->show();
    sbReject->show();
    btnEdit->show();
    setWrongCPD(fWrong);
    // Reads fActId, which was taken from the row above.
    refreshActButton();
    SetInEdit(false);
    btnEdit->setChecked(false);
    // These last steps have the final word on the buttons. Editing and annulling need the right to
    // edit and a document neither annulled nor marked wrong. The act button needs only the latter,
    // since refreshActButton has already enabled or disabled it by the user's rights.
    const bool may = mayEdit();
    btnEdit->setVisible(may && !fAnul && !fWrong);
    sbReject->setVisible(may && !fAnul && !fWrong);
    btnAct->setVisible(!fAnul && !fWrong);
}

void TfrmConstationDoc::refreshActButton()
{
    QPalette p = btnAct->palette();
    // Without a linked act the button is red and works for users who may register one; with an act
    // it is green, shows its number and date, and works for users who may view it.
    if (fActId <= 0) {
        btnAct->setText(QStringLiteral("Акт : Не е регистриран"));
        p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
        btnAct->setEnabled(fRights->UserCanRegister(21));
    } else {
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"),
                                       QStringLiteral("Select doc_idtxt,doc_dtzav from documents where doc_id = ") + QString::number(fActId));
        // The entry is freed at once, while ds keeps the row for the caption below.
        fDBMan->freeDS(QStringLiteral("wq"));
        btnAct->setText(Format(QStringLiteral("Акт : № %s/%s "),
                               {ds->FieldByName(QStringLiteral("doc_idtxt")).AsString(),
                                strdt(ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime())}));
        p.setColor(QPalette::ButtonText, QColor(0, 128, 0));
        btnAct->setEnabled(fRights->UserCanView(21));
    }
    btnAct->setPalette(p);
}

// Either the right to edit or being the recorded maker is enough. The maker comes from the loaded
// row and not from cbnMadeBy, so choosing another name on the sheet does not change the answer.
bool TfrmConstationDoc::mayEdit() const
{
    if (!fCD || fCD->IsEmpty())
        return false;
    return fRights->UserCanEdit(20) || fCD->FieldByName(QStringLiteral("cntd_creator")).AsInteger() == fHQE->GetUserId();
}

void TfrmConstationDoc::grpAddressCollapse()
{
    // The caption is built from the fixed title each time, so repeated calls do not pile up
    // addresses.
    QString text = QStringLiteral("Адрес на проверка");
    // The box's signal is connected in the constructor, before Init creates the address editor, so
    // a null editor counts as no address.
    const QString addr = fAddress ? fAddress->GetAddrString() : QString();
    if (!addr.isEmpty())
        text += QStringLiteral(" : ") + addr;
    grpAddress->SetCaption(text);
}

} // namespace zeda
