/*
 * Builds and drives the form on which an act is entered, shown and edited. The constructor lays
 * out the widgets and wires their signals; Init must follow before a mode is set, since it makes
 * the subforms and the control-to-column bindings that the other methods use. SetShowMode chooses
 * between a new act (2) and a stored one (1), showplug loads a stored act, and SetInEdit turns its
 * editing on and off. The loaded row with fRejected and fWrong decides through mayEdit whether the
 * edit buttons appear.
 */
#include "zeda/act/uAct.h"
#include "zeda/common/DeptFilter.h"
#include "zeda/common/UserInfo.h"

#include "zeda/subforms/SubFormKit.h"
#include "host/comps/Dialogs.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/grid/cxVGMan.h"
#include "host/context/HQExpBase.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/PlugRights.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusOrder.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Layout.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/common/EntryRules.h"
#include "zeda/common/FormWidgets.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/ufrmAddress.h"
#include "zeda/pundec/uPunDec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tbx;

namespace zeda {

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
// lblWrong gets its red once, while lbAnul is recoloured at each call of SetRejected.
void setTextColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QLabel* caption(const QString& text) { return FormCaption(text); }

} // namespace

TfrmAct::TfrmAct(QWidget* parent) : TDocForm(parent)
{
    // buildUi has to come first: the connections and the lent parts take the widget pointers as
    // they are at that moment. Nothing here touches the database, so the form stays without data
    // and subforms until Init.
    buildUi();
    connectHandlers();
    SetLentParts(tsNewAct, bgbActSearch);
}

TfrmAct::~TfrmAct()
{
    ReturnPanelsAndFree(fAddress, fSrcAddress, fArticles, fSrcArticles, fAddDocs, fSrcAddDocs);
    fWctr.reset();
}

// ------------------------------------------------------------------ layout

void TfrmAct::buildUi()
{
    using namespace tbx::ui;
    // Lays the form out from the inside outwards: the groups first, then the two pages that hold
    // them, then the act sheet with its buttons, and last the page control. The boxes for the
    // violation address, the ordinance and the linked documents get just an empty layout here,
    // because Init fills them with subforms.
    setObjectName(QStringLiteral("frmAct"));
    setWindowTitle(QStringLiteral("Въвеждане на АУАН"));

    // registration info, display mode only
    Named(pnRegInfo, "pnRegInfo");
    Named(lbAnul, "lbAnul");
    Named(lbRegInfo, "lbRegInfo");
    Named(lblWrong, "lblWrong");
    lbAnul->setText(QStringLiteral("Действащ"));
    lbRegInfo->setWordWrap(true);
    lblWrong->setText(QStringLiteral("Сгрешен/Непълен АУАН"));
    setTextColor(lblWrong, kRed);
    {
        QFont f = lbAnul->font();
        f.setBold(true);
        lbAnul->setFont(f);
        lblWrong->setFont(f);
    }
    Apply(pnRegInfo, Row({Item(lbAnul), Item(lbRegInfo).Stretch(1), Item(lblWrong)}));

    // registration data
    NEW_TOOL(sbRegParams, QStringLiteral("..."), QStringLiteral("Настройва параметрите за регистрация на избраният типпроект"));
    NEW_TOOL(btnGetMadeBy, QStringLiteral("..."));
    lblMadeBy = caption(QStringLiteral("Изготвен от"));
    lblMadeBy->setObjectName(QStringLiteral("lblMadeBy"));
    NEW_CHECK(actWrong, QStringLiteral("Сгрешен/Непълен АУАН"));
    // Lets the check box paint its own background, so that a palette set on it shows as a coloured
    // field. SetShowMode gives it the form's palette again for each new act.
    actWrong->setAutoFillBackground(true);

    auto* regGrid = new QGridLayout;
    regGrid->setHorizontalSpacing(8);
    regGrid->addWidget(caption(QStringLiteral("Вид")), 0, 0);
    regGrid->addLayout(Build(Row({Item(TBX_NEW(cbnActType)).Stretch(1), Item(sbRegParams)})), 0, 1);
    regGrid->addWidget(caption(QStringLiteral("№")), 0, 2);
    regGrid->addWidget(NEW_EDIT(edActNumber, 100), 0, 3);
    // The number starts with its type's prefix: Tab puts the cursor after it.
    KeepPrefixOnFocus(edActNumber);
    regGrid->addWidget(caption(QStringLiteral("от")), 0, 4);
    regGrid->addWidget(TBX_NEW(dtpActDate), 0, 5);
    regGrid->addWidget(lblMadeBy, 1, 0);
    regGrid->addLayout(Build(Row({Item(TBX_NEW(cbnCreator)).Stretch(1), Item(btnGetMadeBy)})), 1, 1);
    regGrid->addWidget(caption(QStringLiteral("на длъжност")), 1, 2);
    // Spans columns 3 to 5, so the post ends flush with the date field of the row above.
    regGrid->addWidget(TBX_NEW(cbnMakerPost), 1, 3, 1, 3);
    regGrid->addWidget(caption(QStringLiteral("Район")), 2, 0);
    regGrid->addWidget(TBX_NEW(cbnActRajon), 2, 1);
    regGrid->addWidget(caption(QStringLiteral("Вид обект")), 2, 2);
    regGrid->addWidget(TBX_NEW(cbnObjectKind), 2, 3);
    regGrid->addWidget(actWrong, 2, 4, 1, 2);
    regGrid->setColumnStretch(1, 3);
    regGrid->setColumnStretch(3, 2);
    Named(grpRegData, "grpRegData");
    grpRegData->setTitle(QStringLiteral("Регистрационни данни"));
    grpRegData->setLayout(regGrid);
    // The author may be a typed name that is not in the list. showplug accordingly reads
    // ActD_CREATOR as text for the registration line, not as an id.
    cbnCreator->SetAllowFreeText(true);

    // page 1: witnesses
    NEW_TOOL(sbSelectFirstW, QStringLiteral("..."));
    NEW_TOOL(sbSelectSecW, QStringLiteral("..."));
    // The tags 1 and 2 are the same witness numbers that connectHandlers passes to
    // sbSelectWitnessClick; keep the two in step.
    sbSelectFirstW->setProperty("tag", 1);
    sbSelectSecW->setProperty("tag", 2);
    auto* witGrid = new QGridLayout;
    witGrid->setHorizontalSpacing(6);
    witGrid->addWidget(new QLabel(QStringLiteral("Име")), 0, 1);
    witGrid->addWidget(new QLabel(QStringLiteral("Месторабота")), 0, 2);
    witGrid->addWidget(new QLabel(QStringLiteral("Длъжност")), 0, 3);
    witGrid->addWidget(new QLabel(QStringLiteral("ЕГН/Сл.К")), 0, 4);
    witGrid->addWidget(caption(QStringLiteral("1")), 1, 0);
    witGrid->addWidget(NEW_EDIT(edFirstWitnName, 99), 1, 1);
    witGrid->addWidget(NEW_EDIT(edFirstWitnWork, 250), 1, 2);
    witGrid->addWidget(NEW_EDIT(edFirstWitnPost, 14), 1, 3);
    witGrid->addWidget(NEW_EDIT(edFirstWitnEGN, 14), 1, 4);
    witGrid->addWidget(sbSelectFirstW, 1, 5);
    witGrid->addWidget(caption(QStringLiteral("2")), 2, 0);
    witGrid->addWidget(NEW_EDIT(edSecWitnName, 99), 2, 1);
    witGrid->addWidget(NEW_EDIT(edSecWitnWork, 250), 2, 2);
    witGrid->addWidget(NEW_EDIT(edSecWitnPost, 14), 2, 3);
    witGrid->addWidget(NEW_EDIT(edSecWitnEGN, 14), 2, 4);
    witGrid->addWidget(sbSelectSecW, 2, 5);
    witGrid->setColumnStretch(1, 3);
    witGrid->setColumnStretch(2, 3);
    witGrid->setColumnStretch(3, 2);
    witGrid->setColumnStretch(4, 2);
    Named(grpWitnes, "grpWitnes");
    grpWitnes->setTitle(QStringLiteral("Свидетели"));
    grpWitnes->setLayout(witGrid);

    // page 1: the offender
    Named(rgSubectType, "rgSubectType");
    Named(rbNaturalPerson, "rbNaturalPerson");
    Named(rbLegalPerson, "rbLegalPerson");
    rbNaturalPerson->setText(QStringLiteral("Физическо    лице"));
    rbLegalPerson->setText(QStringLiteral("Юридическо лице"));
    rbNaturalPerson->setChecked(true);
    {
        // The group makes the two choices exclusive and numbers them: 0 is the natural person, 1
        // the legal person. ClearInput goes back to 0 through SetSubjectType. The group is a child
        // of the frame and is freed with it.
        auto* bg = new QButtonGroup(rgSubectType);
        bg->addButton(rbNaturalPerson, 0);
        bg->addButton(rbLegalPerson, 1);
    }
    rgSubectType->setFrameShape(QFrame::StyledPanel);
    Apply(rgSubectType, Row({Item(rbNaturalPerson), Item(rbLegalPerson), Stretch()}));
    rgSubectType->layout()->setContentsMargins(6, 3, 6, 3);
    NEW_TOOL(sbFindCorName, QStringLiteral("Име"));
    NEW_TOOL(sbFindCorByEGN, QStringLiteral("ЕГН"));
    sbFindCorName->setProperty("tag", 1);
    sbFindCorByEGN->setProperty("tag", 2);
    sbFindCorName->setMinimumWidth(44);
    sbFindCorByEGN->setMinimumWidth(44);
    Named(gbAddress, "gbAddress");
    Named(pnActPerInfo, "pnActPerInfo");
    Named(pnActFirmInfo, "pnActFirmInfo");
    Apply(pnActPerInfo, Grid(2, {Field(QStringLiteral("Месторабота"), NEW_EDIT(edActPerWork, 250)),
                                 Field(QStringLiteral("Длъжност"), NEW_EDIT(edActPerPost, 250))}));
    Apply(pnActFirmInfo, Form({Field(QStringLiteral("Представител"), NEW_EDIT(edActRepresentiv, 250))}));
    Named(grpFirmWitness, "grpFirmWitness");
    Apply(grpFirmWitness,
          Column({Item(rgSubectType),
                  Row({Item(sbFindCorName), Item(NEW_EDIT(edActName, 99)).Stretch(3), Item(sbFindCorByEGN),
                       Item(NEW_EDIT(edActEGN, 14)).Stretch(1)}),
                  Group(gbAddress, QStringLiteral("Адрес"),
                        Grid(2, {Field(QStringLiteral("Нас. място"), NEW_EDIT(edActCity, 100)),
                                 Field(QStringLiteral("Адрес"), NEW_EDIT(edActAddr, 250))})),
                  Item(pnActPerInfo), Item(pnActFirmInfo)}));
    grpFirmWitness->setTitle(QStringLiteral("Информация за лицето/фирмата, срещу което е съставен акт"));
    // The natural person is checked at the start, so the workplace and post panel shows and the
    // firm's representative stays hidden.
    pnActFirmInfo->hide();

    // page 1: the violation
    Named(dtpCommitTime, "dtpCommitTime");
    dtpCommitTime->setDisplayFormat(QStringLiteral("HH:mm"));
    Named(grpCheckData, "grpCheckData");
    Apply(grpCheckData,
          Column({Row({Item(caption(QStringLiteral("Дата на извършване"))), Item(TBX_NEW(dtpCommitDate)),
                       Item(caption(QStringLiteral("Около"))), Item(dtpCommitTime), Item(caption(QStringLiteral("часа"))),
                       Stretch()}),
                  Item(new QLabel(QStringLiteral("Описание на обстоятелствата"))), Item(NEW_MEMO(mmViolDescr, 4))}));
    grpCheckData->setTitle(QStringLiteral("Описание на нарушението"));
    Named(grpAddress, "grpAddress");
    grpAddress->SetCaption(QStringLiteral("Адрес на нарушение"));
    // An empty layout for the address editor, which Init creates with this box as its place. The
    // ordinance box below is prepared in the same way for the articles panel.
    new QVBoxLayout(grpAddress);
    Named(gbViolation, "gbViolation");
    gbViolation->setTitle(QStringLiteral("Нарушена наредба"));
    new QVBoxLayout(gbViolation);

    // page 2
    Named(grp1, "grp1");
    Apply(grp1, Grid(2, {Field(QStringLiteral("Номер автомобил"), NEW_EDIT(edCarNumber, 50)),
                         Field(QStringLiteral("Докладна записка"), NEW_EDIT(edDocladNumber, 100))}));
    grp1->setTitle(QStringLiteral("Други"));
    Named(grpbPerscribtions, "grpbPerscribtions");
    grpbPerscribtions->SetCaption(QStringLiteral("Обяснения и възражения на нарушителя"));
    Apply(grpbPerscribtions, Item(NEW_MEMO(mmObjection, 3)));
    mmObjection->setToolTip(QStringLiteral("Възражения към акта  (на мястото на съставяне)"));
    Named(grpVredi, "grpVredi");
    Apply(grpVredi, Item(NEW_MEMO(mmDamages, 3)));
    grpVredi->setTitle(QStringLiteral("Причинени вреди"));
    Named(grpEvidence, "grpEvidence");
    Apply(grpEvidence, Item(NEW_MEMO(mmEvidence, 3)));
    grpEvidence->setTitle(QStringLiteral("Веществени доказателства"));
    Named(grpArestedGoods, "grpArestedGoods");
    Apply(grpArestedGoods, Item(NEW_MEMO(mmArestedGoods, 3)));
    grpArestedGoods->setTitle(QStringLiteral("Иззета и задържана стока"));
    Named(gbAddDocs, "gbAddDocs");
    gbAddDocs->setTitle(QStringLiteral("Свързани документи"));
    new QVBoxLayout(gbAddDocs);
    gbAddDocs->setMinimumHeight(470);

    Named(pcActPages, "pcActPages");
    Named(ts1, "ts1");
    Named(ts2, "ts2");
    Apply(ts1, Column({Item(grpWitnes), Item(grpFirmWitness), Item(grpCheckData), Item(grpAddress),
                       Item(gbViolation), Stretch()}));
    Apply(ts2, Column({Item(grp1), Item(grpbPerscribtions), Item(grpVredi), Item(grpEvidence),
                       Item(grpArestedGoods), Item(gbAddDocs), Stretch()}));
    pcActPages->addTab(ts1, QStringLiteral("Акт - Първа Страница"));
    pcActPages->addTab(ts2, QStringLiteral("Акт - Втора Страница"));

    // buttons
    Named(pnlButton, "pnlButton");
    NEW_BTN(btnEdit, QStringLiteral("Редактиране"));
    // The button holds the edit state itself: a click flips it first, and btnEditClick then reads
    // the new state. SetInEdit sets it back in step when editing starts or ends in another way.
    btnEdit->setCheckable(true);
    NEW_BTN(sbReject, QStringLiteral("Анулиране"), QStringLiteral("Въвеждане на информация за анулиране на акта"));
    NEW_BTN(btnCreatePunDec, QStringLiteral("Cъздай Наказателно постановление"));
    NEW_BTN(sbNewAct, QStringLiteral("Нов АУАН"));
    NEW_BTN(sbCancel, QStringLiteral("Отказ"), QStringLiteral("Отказ от редакции"));
    NEW_BTN(btnSave, QStringLiteral("Запис"));
    // The starting state before a mode is set. "Отказ" is shown later by SetShowMode for a new act
    // and by SetInEdit during an edit.
    sbNewAct->hide();
    sbCancel->hide();
    // The decree drawn up from an act comes with the penal-decree form; until
    // then the button stays hidden.
    btnCreatePunDec->hide();
    Apply(pnlButton, Row({Item(btnEdit), Item(sbReject), Item(btnCreatePunDec), Stretch(), Item(sbNewAct),
                          Item(sbCancel), Item(btnSave)}));

    // the act sheet: the page in a scroll box, the originals beside it
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pnActContent"));
    Apply(content, Column({Item(pnRegInfo), Item(grpRegData), Item(pcActPages)}));
    content->layout()->setContentsMargins(4, 4, 4, 4);
    Named(sbxAct, "sbxAct");
    HoldInSheetScroll(sbxAct, content);
    Named(orgvAct, "orgvAct");
    // The originals stay between 190 and 240 pixels wide; the scroll box beside them has the
    // stretch and takes the rest of the width.
    orgvAct->setMinimumWidth(190);
    orgvAct->setMaximumWidth(240);
    orgvAct->setToolTip(QStringLiteral("Прикачени оригинали"));
    Named(tsNewAct, "tsNewAct");
    Apply(tsNewAct, Column({Row({Item(sbxAct).Stretch(1), Item(orgvAct)}).Stretch(1), Item(pnlButton)}));
    tsNewAct->layout()->setContentsMargins(4, 4, 4, 4);

    // the settings menu
    NewSettingsMenu(pmSetUp, this, miRegParam, "miRegParam", miFilterDests);
    NEW_ITEM(N1, pmSetUp, QStringLiteral("Въвеждане на закъснели документи"));

    Named(tsSearchAct, "tsSearchAct");
    buildSearchUi();
    // The search box is as tall as its criteria; the search sheet is hidden
    // while a new act is entered and the host docks the box in a scrolling
    // window of its own, so the sheet must not make the act window taller
    // than a small screen.
    tsSearchAct->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    Named(pgc, "pgc");
    pgc->addTab(tsNewAct, QStringLiteral("Въвеждане на нов АУАН"));
    pgc->addTab(tsSearchAct, QStringLiteral("Търсене на Акт"));
    Apply(this, Item(pgc));
    resize(1000, 760);
}

// Each handler is called from a lambda, so arguments of the signal, such as the checked flag of
// clicked, are dropped. Passing the form as context makes Qt end the connections when the form is
// destroyed. The search widgets at the end come from buildSearchUi, so this must run after
// buildUi.
void TfrmAct::connectHandlers()
{
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { sbCancelClick(); });
    connect(sbNewAct, &QPushButton::clicked, this, [this] { sbNewActClick(); });
    connect(sbReject, &QPushButton::clicked, this, [this] { sbRejectClick(); });
    connect(btnCreatePunDec, &QPushButton::clicked, this, [this] { btnCreatePunDecClick(); });
    // clicked, unlike toggled, is emitted for the user's action and not for setChecked. The
    // setChecked(false) in SetShowMode therefore clears the mark without running actWrongClick.
    connect(actWrong, &QCheckBox::clicked, this, [this] { actWrongClick(); });
    connect(cbnActType, &TComboBoxNew::Changed, this, [this] { cbnActTypeChange(); });
    connect(cbnCreator, &TComboBoxNew::Changed, this, [this] { cbnCreatorChange(); });
    connect(btnGetMadeBy, &QToolButton::clicked, this, [this] { btnGetMadeByClick(); });
    connect(rbNaturalPerson, &QRadioButton::clicked, this, [this] { rgSubectTypeClick(); });
    connect(rbLegalPerson, &QRadioButton::clicked, this, [this] { rgSubectTypeClick(); });
    connect(sbFindCorName, &QToolButton::clicked, this, [this] { sbFindCorClick(1); });
    connect(sbFindCorByEGN, &QToolButton::clicked, this, [this] { sbFindCorClick(2); });
    connect(sbSelectFirstW, &QToolButton::clicked, this, [this] { sbSelectWitnessClick(1); });
    connect(sbSelectSecW, &QToolButton::clicked, this, [this] { sbSelectWitnessClick(2); });
    // timeChanged is also emitted when the program sets the time, which is why showplug blocks the
    // signals of this field while it loads an act.
    connect(dtpCommitTime, &QTimeEdit::timeChanged, this, [this] { dtpCommitTimeChange(); });
    connect(dtpActDate, &TDateEdit::UserChanged, this, [this] { dtpActDateChange(); });
    connect(dtpActDate, &TDateEdit::CloseUp, this, [this] { dtpActDateCloseUp(); });
    connect(grpAddress, &TBetterGroupBox::Minimized, this, [this] { grpAddressCollapse(); });
    connect(sbRegParams, &QToolButton::clicked, this, [this] { sbRegParamsClick(); });
    sbRegParams->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the button's own coordinates, so it is mapped to the screen
    // before the menu is opened there. The menu is reached by a right click; a left click runs
    // sbRegParamsClick.
    connect(sbRegParams, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmSetUp->popup(sbRegParams->mapToGlobal(p)); });
    connect(miRegParam, &QAction::triggered, this, [this] { miRegParamClick(); });
    connect(miFilterDests, &QAction::triggered, this, [this] { miFilterDestsClick(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });

    // Ctrl+Enter: the classifier editor on the type combo, the offender lookup
    // on the name and EGN edits.
    for (QWidget* w : std::initializer_list<QWidget*>{cbnActType, edActName, edActEGN})
        w->installEventFilter(this);
    NameKeyInHint(edActName, QStringLiteral("Ctrl+Enter – търсене на нарушителя по име"));
    NameKeyInHint(edActEGN, QStringLiteral("Ctrl+Enter – търсене на нарушителя по ЕГН"));

    connect(sbNaredbaTree, &QToolButton::clicked, this, [this] { sbNaredbaTreeClick(); });
    connect(cbSIssDate, &QCheckBox::clicked, this, [this] { cbSIssDateClick(); });
    connect(sbSelectAll, &QToolButton::clicked, this, [this] { sbSelectAllClick(); });
    connect(sbDeselectAll, &QToolButton::clicked, this, [this] { sbDeselectAllClick(); });
    connect(sbReverseSelect, &QToolButton::clicked, this, [this] { sbReverseSelectClick(); });
}

// Sees the keys of the three widgets on which connectHandlers installs it. Returning true consumes
// Ctrl+Enter, so the widget does not handle it as well; other keys and other widgets go on to the
// base class.
bool TfrmAct::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad. Control is tested as a
        // bit, so Ctrl+Shift+Enter counts too.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            if (watched == cbnActType) {
                cbnActTypeKeyCtrlEnter();
                return true;
            }
            if (watched == edActName) {
                // Goes through the button instead of the handler because click() does nothing on a
                // disabled button. When setUnboundLocked has locked the form, the shortcut is
                // therefore off together with the button.
                sbFindCorName->click();
                return true;
            }
            if (watched == edActEGN) {
                sbFindCorByEGN->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ init

void TfrmAct::Init(tHQExpBase* HQE)
{
    // Sets the context and the database manager that the rest of this method uses. The order below
    // matters: settings and user before the author list, the subforms before the bindings, because
    // one bound control belongs to fArticles.
    InitDocForm(HQE);
    fSettings = std::make_unique<tdbputget>(fDBMan, 21000000);
    fUser = GetUserInfo(fHQE->GetUserId());
    fRights = std::make_unique<TPlugRights>(fDBMan, fHQE->GetUserId());
    fRights->Init();
    // the type editor is open to class 1 only, so only that class reads of its key
    if (fHQE->GetUserClass() == 1)
        NameKeyInHint(cbnActType, QStringLiteral("Ctrl+Enter – редакция на видовете актове"));
    fHQE->InitOriginalView(orgvAct);
    // The act's save stores its address; the editor's own buttons would store it twice.
    fAddress = NewEntryAddress(fDBMan, grpAddress, 330);
    fArticles = std::make_unique<TfrmArticles>();
    fArticles->Init(fHQE, daInsert);
    fArticles->OnNaredbaKeyDown = [this](TComboBoxNew* sender) { cbnNaredbaKeyDown(sender); };
    fNoms = std::make_unique<TPlugNoms>(fHQE, 21);
    // The two numbers are the result's columns for the id and the text. The lists queried below
    // are passed the same way, so their select must keep the id first and the text second.
    fArticles->cbnNaredba->Init(*fNoms->GetCommonFCLFValues(108, 0), 0, 1);
    fArticles->GetInfoPanel(gbViolation);
    fAddDocs = NewAddDocs(fDBMan, QStringLiteral("actdoc"), QStringLiteral("actd_id"), gbAddDocs);
    bindAddDocRows(fAddDocs.get());
    srcpnlArticles->hide();
    bool ok = false;
    // Setting 2 is read as a whole number. "10" gives fLateDay 10; an empty or non-numeric text
    // gives -1, so a missing setting can be told from a stored 0.
    const int day = fSettings->dbgetvalues(2).trimmed().toInt(&ok);
    fLateDay = ok ? day : -1;
    fillCreatorList();
    DocKey().Set(0);
    fillActTypes(*fNoms->GetFCLFValues(0));
    cbnMakerPost->Init(*fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("Select PST_ID, PST_TXT from POSITIONS")), 0, 1);
    {
        TDataSetPtr sd = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("Select sd_id, sd_text from subdev"));
        cbnActRajon->Init(*sd, 0, 1);
        srcRaj->Init(*sd, 0, 1);
        TDataSetPtr ok2 = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("SELECT objk_id, objk_text FROM objectkind_nom"));
        cbnObjectKind->Init(*ok2, 0, 1);
        srccbnObjectKind->Init(*ok2, 0, 1);
    }
    fWctr = std::make_unique<tdbwctrlext>(fDBMan);
    // The two patterns address the act by ActD_ID: %s takes the assignments and %d the id. The
    // column names bound below must exist in ActDoc.
    fWctr->SetUpdateFormat(QStringLiteral("update ActDoc set %s where ActD_ID=%d"));
    fWctr->SetSelectFormat(QStringLiteral("Select * from ActDoc where ActD_ID=%d"));
    // Each of these calls ties a control to its column, with a label and a number. showplug fills
    // the bound controls in one step and ClearInput empties them in one step. Controls left out,
    // such as the offender's name, the commit time, the act's type and its number, need their own
    // lines in both methods and in the locking.
    fWctr->AddSetCtrl2Arr(cbnCreator, QStringLiteral("ActD_CREATOR"), QStringLiteral("АУАН съставен"), 21000103);
    fWctr->AddSetCtrl2Arr(cbnMakerPost, QStringLiteral("ActD_CREATORPOS"), QStringLiteral("Съставител пост"), 21000104);
    fWctr->AddSetCtrl2Arr(edFirstWitnName, QStringLiteral("ActD_FirstWITNName"), QStringLiteral("Св. 1 име"), 21000105);
    fWctr->AddSetCtrl2Arr(edFirstWitnWork, QStringLiteral("ActD_FirstWITNWork"), QStringLiteral("Св. 1 месторабота"), 21000106);
    fWctr->AddSetCtrl2Arr(edFirstWitnPost, QStringLiteral("ActD_FirstWITNPost"), QStringLiteral("Св. 1 длъжност"), 21000107);
    fWctr->AddSetCtrl2Arr(edFirstWitnEGN, QStringLiteral("ActD_FirstWITNEGN"), QStringLiteral("Св. 1 ЕГН"), 21000108);
    fWctr->AddSetCtrl2Arr(edSecWitnName, QStringLiteral("ActD_SecWITNName"), QStringLiteral("Св. 2 име"), 21000109);
    fWctr->AddSetCtrl2Arr(edSecWitnWork, QStringLiteral("ActD_SecWITNWork"), QStringLiteral("Св. 2 месторабота"), 210000110);
    fWctr->AddSetCtrl2Arr(edSecWitnPost, QStringLiteral("ActD_SecWITNPost"), QStringLiteral("Св. 2 длъжност"), 21000111);
    fWctr->AddSetCtrl2Arr(edSecWitnEGN, QStringLiteral("ActD_SecWITNEGN"), QStringLiteral("Св. 2 ЕГН"), 210000112);
    fWctr->AddSetCtrl2Arr(edActPerWork, QStringLiteral("ActD_PerWork"), QStringLiteral("Срещу месторабота"), 210000113);
    fWctr->AddSetCtrl2Arr(edActPerPost, QStringLiteral("ActD_PerPost"), QStringLiteral("Серщу длъжност"), 21000114);
    fWctr->AddSetCtrl2Arr(edActRepresentiv, QStringLiteral("ActD_FRepresentiv"), QStringLiteral("Серщу представител"), 21000115);
    fWctr->AddSetCtrl2Arr(dtpCommitDate, QStringLiteral("ActD_CommitDate"), QStringLiteral("Дата на извършване"), 21000116);
    fWctr->AddSetCtrl2Arr(mmViolDescr, QStringLiteral("ActD_ViolationDescr"), QStringLiteral("Нарушение"), 21000117);
    fWctr->AddSetCtrl2Arr(mmObjection, QStringLiteral("ActD_ObjectionNote"), QStringLiteral("Възражение"), 21000118);
    fWctr->AddSetCtrl2Arr(mmDamages, QStringLiteral("ActD_Damages"), QStringLiteral("Щети"), 21000119);
    fWctr->AddSetCtrl2Arr(mmEvidence, QStringLiteral("ActD_Evidence"), QStringLiteral("Доказателства"), 21000120);
    fWctr->AddSetCtrl2Arr(mmArestedGoods, QStringLiteral("ActD_arrestedGoods"), QStringLiteral("Задържани стоки"), 21000121);
    fWctr->AddSetCtrl2Arr(edCarNumber, QStringLiteral("ActD_CarNumber"), QStringLiteral("Автомобил №"), 21000122);
    fWctr->AddSetCtrl2Arr(edDocladNumber, QStringLiteral("ActD_DocladNumber"), QStringLiteral("Докл. Записка"), 21000123);
    fWctr->AddSetCtrl2Arr(cbnActRajon, QStringLiteral("ActD_Rajonid"), QStringLiteral("Район"), 21000124);
    // This combo belongs to the articles subform but its value is stored in the act's own row, so
    // fArticles must exist before this line.
    fWctr->AddSetCtrl2Arr(fArticles->cbnNaredba, QStringLiteral("actd_naredba"), QStringLiteral("Наредба"), 21000125);
    fWctr->AddSetCtrl2Arr(cbnObjectKind, QStringLiteral("actd_objkind"), QStringLiteral("Вид обект"), 21000126);
    const TDateTime today = Date();
    dtpActDate->SetDate(today);
    dtpActDate->SetMaxToday();
    dtpCommitDate->SetDate(today);
    dtpCommitDate->SetMaxToday();
    // The search period starts on the first day of the current year: opened on 12 June 2024, it
    // runs from 1 January to 12 June 2024.
    dtpSIssfrom->SetDate(EncodeDate(YearOf(today), 1, 1));
    dtpSIssTo->SetDate(today);
    // Offers for searching just those ordinances that documents with doc_plugid 21 cite. The
    // conditions on the joined tables drop article rows without an ordinance or a document, and
    // distinct lists an ordinance cited in several acts once.
    srccbnNaredba->Init(*fDBMan->GetDS(QStringLiteral("wq"),
                                      FormatSql(QStringLiteral("SELECT distinct fcval_id, fcval_text FROM docarticles LEFT JOIN fclfvalues ON da_naredba = fcval_id LEFT JOIN documents ON doc_id = da_docid WHERE (fcval_cid = 108) and (fcval_uid = 0) and (doc_plugid = %d)"),
                                                {21})),
                        0, 1);
    // The join texts are kept by name for the search and expect the documents table under the
    // alias d. The two that follow read actd_type and actd_objkind, which are columns of actdoc,
    // so this join has to stand before them.
    fJoins.addtr(QStringLiteral("actdoc"), QStringLiteral("LEFT JOIN actdoc ad on ad.actd_id=d.Doc_Id"));
    fJoins.addtr(QStringLiteral("ActKind"), QStringLiteral("LEFT JOIN fclfvalues ActKind ON ActKind.fcval_id = actd_type"));
    fJoins.addtr(QStringLiteral("Object"), QStringLiteral("LEFT JOIN objectkind_nom on objk_id = actd_objkind"));
    fDBMan->freeDS(QStringLiteral("wq"));
}

// The parameterless-looking name is shared by two types: the qualified zeda::TUserInfo is what
// ReadUserInfo returns, and the form's nested type hides it here. The four values are copied by
// position, so their order must follow the nested type's fields.
TfrmAct::TUserInfo TfrmAct::GetUserInfo(int userId)
{
    const zeda::TUserInfo u = ReadUserInfo(*fDBMan, userId);
    return TUserInfo{u.Subdiv, u.Rajon, u.Dest, u.Pos};
}

// Fills the author combo with active persons, narrowed to the user's own group when that group is
// in setting 1. With groups 3 and 7 stored, a user with Dest 7 sees group 7, while one with Dest 5
// sees every active person. The query is kept in fCreatorSql.
void TfrmAct::fillCreatorList()
{
    // The stored list is read as integers: a damaged value never reaches the SQL text.
    const std::vector<int> depts = ParseDeptList(fSettings->dbgetvalues(1));
    const bool filtered = std::find(depts.begin(), depts.end(), fUser.Dest) != depts.end();
    fCreatorSql = filtered
                      ? FormatSql(QStringLiteral("select res_id,res_txt from  resolutors_nom where res_group = %d and res_state = 'T'"), {fUser.Dest})
                      : QStringLiteral("select res_id,res_txt from  resolutors_nom where  res_state = 'T'");
    cbnCreator->Init(*fDBMan->GetDS(QStringLiteral("wq"), fCreatorSql), 0, 1);
}

// Prepares a linked-documents holder for acts: it hides the invitation rows, shows the decree
// request rows and ties each row to its actdoc column and type. A wrong name here is a matter of
// text, which the compiler does not check.
void TfrmAct::bindAddDocRows(TfrmAddDocHolder* h)
{
    h->cxVGCRInvitation->SetVisible(false);
    h->cxVGCRPDReq->SetVisible(true);
    h->initfield(QStringLiteral("cxvgeServRajNum"), QStringLiteral("actd_servNum"), ftString);
    h->initfield(QStringLiteral("cxvgeServRajData"), QStringLiteral("actd_servData"), ftDateTime);
    h->initfield(QStringLiteral("cxvgeServRajon"), QStringLiteral("actd_servRajon"), ftString);
    h->initfield(QStringLiteral("cxvgeExplNum"), QStringLiteral("ActD_ExplainNumber"), ftString);
    h->initfield(QStringLiteral("cxvgeExplData"), QStringLiteral("ActD_ExpalinDate"), ftDateTime);
    h->initfield(QStringLiteral("cxvgeExplCor"), QStringLiteral("actd_explainCor"), ftString);
    h->initfield(QStringLiteral("cxvgeObjNum"), QStringLiteral("ActD_ObjectionNum"), ftString);
    h->initfield(QStringLiteral("cxvgeObjData"), QStringLiteral("ActD_objectionDate"), ftDateTime);
    h->initfield(QStringLiteral("cxvgeObjCor"), QStringLiteral("actd_objectioncor"), ftString);
    h->initfield(QStringLiteral("cxvgePDNum"), QStringLiteral("ActD_PDNumber"), ftString);
    h->initfield(QStringLiteral("cxvgePDDate"), QStringLiteral("ActD_PDdate"), ftDateTime);
    h->initfield(QStringLiteral("cxvgePDRajonId"), QStringLiteral("actd_pdRajonid"), ftInteger);
    h->initfield(QStringLiteral("cxVGePDReqNum"), QStringLiteral("ActD_PDReqNum"), ftString);
    h->initfield(QStringLiteral("cxVGePDReqDate"), QStringLiteral("ActD_PDReqdate"), ftDateTime);
    h->initfield(QStringLiteral("cxVGePDReqRajonId"), QStringLiteral("actd_PDReqRajonid"), ftInteger);
    // The typed texts take at most what their columns hold.
    for (const auto& [rowName, length] : std::initializer_list<std::pair<const char*, int>>{
             {"cxvgeServRajNum", 100}, {"cxvgeServRajon", 250}, {"cxvgeExplNum", 100}, {"cxvgeExplCor", 250},
             {"cxvgeObjNum", 100}, {"cxvgeObjCor", 250}, {"cxvgePDNum", 100}, {"cxVGePDReqNum", 100}})
        if (TcxEditorRow* row = h->cxVGAddDocs->RowByName(QString::fromLatin1(rowName)))
            row->SetMaxLength(length);
    // The two district pickers draw on different tables: the decree's takes active rows of rajons,
    // the decree request's takes subdev. Their ids are therefore not interchangeable, though both
    // columns hold integers.
    h->cxvgePDRajonId->Properties()->LoadItemsFromDataSet(
        *fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("Select rj_id, rj_text from rajons where rj_munid = 217 and rj_active = 'T'")), 0, 1);
    h->cxVGePDReqRajonId->Properties()->LoadItemsFromDataSet(
        *fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("Select sd_id, sd_text from subdev")), 0, 1);
}

// ------------------------------------------------------------------ modes

void TfrmAct::SetShowMode(int mode)
{
    // Mode 2 prepares the form for a new act; another value prepares it for a stored one, whose
    // data showplug loads. The mode is kept first because SetInEdit reads fShowMode to decide
    // whether it may change the locks.
    KeepShowMode(mode);
    // Has to run before the branches: it hides "Запис" and "Отказ" and takes the linked documents
    // out of insert mode, and the branch for a new act turns these on again.
    SetInEdit(false);
    sbxAct->verticalScrollBar()->setValue(0);
    // indexOf gives -1 when the sheet is not in the page control at that moment, and the title and
    // visibility are then left alone.
    const int iAct = pgc->indexOf(tsNewAct);
    if (mode == 2) {
        if (iAct >= 0)
            pgc->setTabText(iAct, QStringLiteral("Въвеждане на нов АУАН"));
        ClearInput();
        // A new act starts without the papers and the wrong mark of the act
        // entered before it in the same window.
        fAddDocs->Clear();
        actWrong->setChecked(false);
        actWrong->setPalette(palette());
        fWctr->setEditMode(0);
        if (iAct >= 0)
            pgc->setTabVisible(iAct, true);
        const int iSrc = pgc->indexOf(tsSearchAct);
        if (iSrc >= 0)
            pgc->setTabVisible(iSrc, false);
        sbReject->hide();
        btnEdit->hide();
        btnSave->show();
        SetShowLocked(rgSubectType, false);
        btnGetMadeBy->setEnabled(true);
        pnRegInfo->hide();
        sbCancel->show();
        // Undoes for a new act what SetInEdit(false) did above. SetInInsert must follow here,
        // since SetInEdit ends by leaving insert mode.
        fAddDocs->SetInEdit(true);
        fAddDocs->VGMan()->SetInInsert(true);
        cbnCreator->setidx(fHQE->GetUserId());
        cbnCreatorChange();
        fAddress->SetInInsert(true);
        fArticles->SetInEdit(true);
        actWrong->show();
        grpAddress->SetMinimized(false);
        grpAddress->SetCaption(QStringLiteral("Адрес на нарушение"));
        setActDateBlank(true);
        // Needed when a stored act was shown before in this window: in mode 2 SetInEdit leaves
        // these locks alone, so the offender's fields would stay locked.
        setUnboundLocked(false);
    } else {
        if (iAct >= 0)
            pgc->setTabText(iAct, QStringLiteral("Данни за АУАН"));
        fWctr->setEditMode(1);
        btnSave->hide();
        SetShowLocked(rgSubectType, true);
        btnGetMadeBy->setEnabled(false);
        pnRegInfo->show();
        sbCancel->hide();
        fAddDocs->SetInEdit(false);
        SetInEdit(false);
        // Shown provisionally for a stored act. The right to edit depends on the row, so showplug
        // settles these two buttons at its end through applyEditButtons.
        btnEdit->show();
        sbReject->show();
        setActDateBlank(false);
        actWrong->hide();
        setUnboundLocked(true);
    }
    // The decree button appears for a stored act, and then just for a user with the registration
    // right 3.
    btnCreatePunDec->setVisible(mode == 1 && fRights && fRights->UserCanRegister(3));
    orgvAct->setVisible(mode == 2);
    orgvAct->SetReadOnly(mode == 1);
    SetShowLocked(cbnActType, mode != 2);
    SetShowLocked(edActNumber, mode != 2);
    // The number, once registered, is not even focusable.
    edActNumber->setEnabled(mode == 2);
    // Only a new act takes its date here.
    SetShowLocked(dtpActDate, mode != 2);
    // The type rule runs after the buttons are shown, so that a type without
    // registration parameters really hides "Запис".
    if (mode == 2)
        cbnActTypeChange();
}

// Empties the date for a new act, which replaces the current day set by Init, so the user has to
// enter one. With false it does nothing: showplug sets the stored date.
void TfrmAct::setActDateBlank(bool blank)
{
    if (blank)
        dtpActDate->Clear();
}

// Locks or opens the controls that fWctr does not know, because its edit mode cannot reach them.
// The choice between person and firm is not among them: SetShowMode locks it by mode, so it stays
// locked while a stored act is edited.
void TfrmAct::setUnboundLocked(bool locked)
{
    for (QWidget* w : std::initializer_list<QWidget*>{edActName, edActEGN, edActCity, edActAddr, dtpCommitTime})
        SetShowLocked(w, locked);
    for (QToolButton* b : {sbSelectFirstW, sbSelectSecW, sbFindCorName, sbFindCorByEGN})
        b->setEnabled(!locked);
}

// Returns the form to an empty act. The keys of the act, the offender and the address become 0 and
// the loaded row is released, so nothing entered next refers to the act shown before, and mayEdit
// answers false.
void TfrmAct::ClearInput()
{
    DocKey().Set(0);
    fCorId = 0;
    fActAddressId = 0;
    fActInfo.reset();
    edActNumber->clear();
    edActNumber->setCursorPosition(edActNumber->text().size());
    // Takes the first type as the default, or none when the list is empty.
    cbnActType->SetItemIndex(cbnActType->Count() > 0 ? 0 : -1);
    edActName->clear();
    edActEGN->clear();
    cbnCreator->setidx(fHQE->GetUserId());
    cbnCreatorChange();
    cbnMakerPost->setidx(-1);
    // Empties every bound control, the commit date and the author among them. That is why the date
    // is set to today after this line and the author is set once more at the end.
    fWctr->ClearControls();
    dtpCommitDate->SetDate(Date());
    dtpCommitTime->setTime(QTime(0, 0));
    fAddress->ClearAddress();
    fArticles->ClearData();
    SetSubjectType(0);
    pcActPages->setCurrentIndex(0);
    orgvAct->FreeImages(false);
    edActCity->clear();
    edActAddr->clear();
    // The author follows the user again after the bound controls were emptied.
    cbnCreator->setidx(fHQE->GetUserId());
    cbnCreatorChange();
}

// Switches a shown act between viewing and editing, with the bound controls, the subforms, the
// buttons and the unbound fields together. The null checks let it run before Init has made those
// parts. It stores nothing and does not reload: a caller that gives up an edit must do that
// itself.
void TfrmAct::SetInEdit(bool b)
{
    fInEdit = b;
    // 2 is used while editing and 1 while viewing; SetShowMode sets 0 afterwards for a new act.
    if (fWctr)
        fWctr->setEditMode(b ? 2 : 1);
    btnSave->setVisible(b);
    sbCancel->setVisible(b);
    if (fAddDocs) {
        fAddDocs->SetInEdit(b);
        fAddDocs->VGMan()->SetInInsert(false);
    }
    if (fAddress)
        fAddress->SetInEdit(b);
    if (fArticles)
        fArticles->SetInEdit(b);
    if (fShowMode != 2)
        setUnboundLocked(!b);
    // Brings the button in step when editing ends by "Отказ", a mode change or closing. setChecked
    // does not emit clicked, so btnEditClick is not run again from here.
    btnEdit->setChecked(b);
}

void TfrmAct::btnEditClick()
{
    guarded(QString(), [&] { SetInEdit(btnEdit->isChecked()); });
}

// Has two meanings. During the edit of a stored act it leaves edit mode, drops the input and loads
// the act again from the database. While a new act is entered fInEdit is false, since SetShowMode
// clears it, so the same button closes the window.
void TfrmAct::sbCancelClick()
{
    guarded(QString(), [&] {
        if (fInEdit) {
            SetInEdit(false);
            DiscardInput();
            showplug(fActId);
        } else {
            close();
        }
    });
}

void TfrmAct::sbNewActClick()
{
    guarded(QString(), [&] {
        SetShowMode(2);
        sbNewAct->hide();
        FocusFirstInput();
    });
}

// Ends an open edit without saving, so the window does not come back in edit mode when it is shown
// again. The check covers a form closed before Init.
void TfrmAct::closeEvent(QCloseEvent* e)
{
    if (fWctr)
        SetInEdit(false);
    sbNewAct->hide();
    QWidget::closeEvent(e);
}

// ------------------------------------------------------------------ display

void TfrmAct::showplug(int id)
{
    // 1-2: the form keeps its own handle of the row, so another act form that
    // opens "ActInfo" later never changes what this one shows.
    DocKey().Set(id);
    // Reads the act and its register entry as one row. The left join keeps an act that has no
    // documents row; its document columns are then null.
    fActInfo = fDBMan->GetDS(QStringLiteral("ActInfo"),
                             FormatSql(QStringLiteral("select * from actdoc left join documents on actd_id=doc_id  where actd_id=%d"), {id}));
    fDBMan->freeDS(QStringLiteral("ActInfo"));
    TDataSet& ds = *fActInfo;
    // Comes before the registration line is composed, because that line takes the post and the
    // district from the combos filled here.
    fWctr->fillctrls(ds);
    // One column holds the date and the time, shown in two fields: 2024-03-05 14:30 gives
    // 05.03.2024 and 14:30. An unset value shows 00:00.
    const TDateTime commit = ds.FieldByName(QStringLiteral("ActD_CommitDate")).AsDateTime();
    dtpCommitDate->SetDate(commit);
    dtpCommitTime->blockSignals(true);
    dtpCommitTime->setTime(commit.IsZero() ? QTime(0, 0) : commit.ToQDateTime().time());
    dtpCommitTime->blockSignals(false);
    const TDateTime actDate = ds.FieldByName(QStringLiteral("ActD_DATETIME")).AsDateTime();
    // The whole part of the value is the day and the fraction the time, so the floor leaves the
    // day alone: 45356.39 becomes 45356. The full value is kept in actDate for the registration
    // line.
    dtpActDate->SetDate(TDateTime(std::floor(actDate.Value)));
    fArticles->LoadDocArticles(id, 0);
    fActAddressId = ds.FieldByName(QStringLiteral("ActD_AddressId")).AsInteger();
    fAddress->LoadAddress(fActAddressId);
    setcorid(ds.FieldByName(QStringLiteral("ActD_PerCorId")).AsInteger());
    // The reason text itself is the mark of an annulled act: an act with a non-empty reason is
    // shown as annulled.
    SetRejected(!ds.FieldByName(QStringLiteral("actd_RejectReason")).AsString().isEmpty());
    // Must precede the registration line below, which prints the text of the chosen type.
    cbnActType->setidx(ds.FieldByName(QStringLiteral("actd_type")).AsInteger());
    edActNumber->setText(ds.FieldByName(QStringLiteral("doc_idtxt")).AsString());
    lbRegInfo->setText(Format(QStringLiteral("%s издаден на %s  от %s на длъжност %s  от р-н/сектор %s"),
                              {cbnActType->Text(), FormatDateTime(QStringLiteral("dd.mm.yyyy"), actDate),
                               ds.FieldByName(QStringLiteral("ActD_CREATOR")).AsString(), cbnMakerPost->Text(),
                               cbnActRajon->Text()}));
    fWrong = ds.FieldByName(QStringLiteral("ActD_Wrong")).AsInteger() > 0;
    setActWrong(fWrong);
    fAddDocs->loaddata(ds);
    grpAddress->SetMinimized(true);
    grpAddressCollapse();
    // Comes last, since mayEdit needs the row, fRejected and fWrong, all of which are set above.
    applyEditButtons();
}

// Allows editing with the right for 21, or to the person recorded as the act's creator. User 12
// without the right may edit an act whose actd_creatorid is 12; a null creator matches nobody. An
// annulled or wrong act is closed to both. It needs Init, which makes fRights.
bool TfrmAct::mayEdit() const
{
    if (!fActInfo || fActInfo->IsEmpty())
        return false;
    const TField* creator = fActInfo->FindField(QStringLiteral("actd_creatorid"));
    const bool own = creator && !creator->IsNull() && creator->AsInteger() == fHQE->GetUserId();
    return (fRights->UserCanEdit(21) || own) && !fRejected && !fWrong;
}

void TfrmAct::applyEditButtons()
{
    const bool may = mayEdit();
    btnEdit->setVisible(may);
    sbReject->setVisible(may);
}

// Keeps the state for mayEdit and colours the label to match. It hides the edit buttons but never
// shows them, so a call with false does not grant editing; applyEditButtons decides that.
void TfrmAct::SetRejected(bool b)
{
    fRejected = b;
    lbAnul->setText(b ? QStringLiteral("Анулиран") : QStringLiteral("Действащ"));
    setTextColor(lbAnul, b ? kRed : kGreen);
    if (b) {
        btnEdit->hide();
        sbReject->hide();
    }
}

// Sets the display alone. fWrong, which mayEdit reads, is stored by the caller, so a new caller
// has to set both.
void TfrmAct::setActWrong(bool b)
{
    lblWrong->setVisible(b);
    if (b) {
        btnEdit->hide();
        sbReject->hide();
    }
}

// Passes the call to the address editor and does nothing before Init. Unlike showplug it leaves
// fActAddressId as it was.
void TfrmAct::LoadAddress(int addressId)
{
    if (fAddress)
        fAddress->LoadAddress(addressId);
}

void TfrmAct::LoadDocArticles(int docId)
{
    if (fArticles)
        fArticles->LoadDocArticles(docId, 0);
}

void TfrmAct::LoadNaredba(int id)
{
    if (fArticles)
        fArticles->LoadNaredba(id);
}

} // namespace zeda
