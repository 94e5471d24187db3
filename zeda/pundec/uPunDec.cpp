/*
 * Builds the penal decree form and switches it between entering a new decree and showing a stored
 * one. The constructor creates and connects the widgets; init then attaches the host and database
 * and must run before decrees are loaded. setShowMode clears or locks the fields, ShowPD fills
 * them from one joined row. fActCorId and fPerCorId tie the act's person and the addressee to
 * correspondents and help decide which fields are locked. The queries share the dataset name
 * "pdwq", so a result is used up or copied before the next. eventFilter turns keys and clicks into
 * editors, searches and quick texts.
 */
#include "zeda/pundec/uPunDec.h"

#include "host/common/KeyFilters.h"
#include "host/comps/Dialogs.h"
#include "host/comps/ShowLock.h"
#include "host/comps/StatMan.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/HintStr.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "zeda/common/FormWidgets.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/pundec/uPDTune.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace tbx;

namespace zeda {

namespace {

QLabel* caption(const QString& text) { return FormCaption(text); }

QPlainTextEdit* memo(QPlainTextEdit*& member, const char* name, int lines)
{
    NewMemo(member, name, lines);
    // The cap leaves room for two lines more than asked plus 12 pixels. With a line spacing of 15
    // pixels, a memo of 3 lines may grow to 5 * 15 + 12 = 87.
    member->setMaximumHeight(member->fontMetrics().lineSpacing() * (lines + 2) + 12);
    return member;
}

// The seven fields of a person, on two rows of a grid of nine columns.
struct TPersonRow {
    QLineEdit* Name;
    QToolButton* Button;
    QLineEdit *EGN, *LK, *Phone, *City, *PK, *Addr;
};

// Takes two grid rows, the given one and the next. The act passes 2 and fills rows 2 and 3, so its
// witnesses start at row 4; the penalty passes 1 and goes on at row 3. A changed start row moves
// everything below it.
void personRows(QGridLayout* g, int row, QLayout* nameCaption, const TPersonRow& p)
{
    using namespace tbx::ui;
    g->addLayout(nameCaption, row, 0);
    g->addLayout(Build(Row({Item(p.Name).Stretch(1), Item(p.Button)})), row, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("с ЕГН/Булстат")), row, 3);
    g->addWidget(p.EGN, row, 4);
    g->addWidget(caption(QStringLiteral("ЛК №")), row, 5);
    g->addWidget(p.LK, row, 6);
    g->addWidget(caption(QStringLiteral("тел.")), row, 7);
    g->addWidget(p.Phone, row, 8);
    g->addWidget(caption(QStringLiteral("Живущ в")), row + 1, 0);
    g->addWidget(p.City, row + 1, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("ПК")), row + 1, 3);
    g->addWidget(p.PK, row + 1, 4);
    g->addWidget(caption(QStringLiteral("адрес ")), row + 1, 5);
    g->addWidget(p.Addr, row + 1, 6, 1, 3);
}

// The longest texts the memos keep.
void limitMemo(QPlainTextEdit* m, int maxLength)
{
    // setPlainText raises textChanged again from inside this handler. The second pass finds the
    // length equal to the limit and stops, so the recursion is one level deep. The cursor goes to
    // the end because replacing the text would put it at the start. The memo is the context
    // object, so the connection ends with it.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, maxLength] {
        const QString t = m->toPlainText();
        if (t.size() > maxLength) {
            m->setPlainText(t.left(maxLength));
            m->moveCursor(QTextCursor::End);
        }
    });
}

} // namespace

// Three roles are set because labels draw with WindowText, edit fields with Text and buttons with
// ButtonText; one call then works for any of them.
void TfrmPunDec::SetTextColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

// The decree's memos also stop growing a little above their lines.
#undef NEW_MEMO
// The member's name also becomes the object name, and the expression yields the memo, so it can
// stand directly inside addWidget.
#define NEW_MEMO(m, lines) memo(m, #m, lines)

TfrmPunDec::TfrmPunDec(QWidget* parent) : TDocForm(parent)
{
    // The order matters: the handlers and the lent sheets need widgets that buildUi creates, and
    // placeOnScreen works with the size that buildUi sets last.
    buildUi();
    connectHandlers();
    SetLentParts(tsPunDecree, bgbSearchPunDec);
    placeOnScreen();
}

TfrmPunDec::~TfrmPunDec() = default;

// ------------------------------------------------------------------ layout

void TfrmPunDec::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmPunDec"));
    setWindowTitle(QStringLiteral("Наказателни постановления - регистрация"));

    // Registration data
    NEW_TOOL(sbOldNumber, QStringLiteral("№"));
    sbOldNumber->setCheckable(true);
    NEW_EDIT(edPDNum, 100);
    NEW_EDIT(edPDDate, 10, QStringLiteral("Дата на регистрация"));
    edPDDate->setMaximumWidth(100);
    NEW_TOOL(tbbGetAutor, QStringLiteral("..."));
    TBX_NEW(dtpDateMake)->setToolTip(QStringLiteral("дата на съставяне на нак. постановление"));
    NEW_EDIT(edOrder, 50, QStringLiteral("Номер и дата на заповед за издаване нак. постановление"));
    Named(lbTake, "lbTake");
    SetTextColour(lbTake, QColor(255, 0, 0));
    Named(lbCloseDate, "lbCloseDate");
    SetTextColour(lbCloseDate, QColor(255, 0, 0));
    NEW_CHECK(cbLinkedTo, QStringLiteral("към "));
    auto* reg = new QGridLayout;
    reg->setHorizontalSpacing(6);
    reg->addWidget(caption(QStringLiteral("Вид")), 0, 0);
    reg->addWidget(TBX_NEW(cbnPDType), 0, 1, 1, 3);
    reg->addLayout(Build(Row({Item(sbOldNumber), Item(edPDNum).Stretch(1), Item(caption(QStringLiteral("/"))), Item(edPDDate)})), 0, 4, 1, 3);
    reg->addWidget(caption(QStringLiteral("съставено от")), 1, 0);
    reg->addLayout(Build(Row({Item(TBX_NEW(cbnAutor)).Stretch(1), Item(tbbGetAutor)})), 1, 1, 1, 3);
    reg->addWidget(caption(QStringLiteral("на")), 1, 4);
    reg->addWidget(dtpDateMake, 1, 5);
    reg->addWidget(caption(QStringLiteral("на основание заповед ")), 2, 0);
    reg->addWidget(edOrder, 2, 1, 1, 3);
    reg->addWidget(lbTake, 2, 4, 1, 3);
    reg->addWidget(cbLinkedTo, 3, 0, 1, 2);
    reg->addWidget(lbCloseDate, 3, 2, 1, 5);
    reg->setColumnStretch(1, 3);
    reg->setColumnStretch(3, 1);
    reg->setColumnStretch(6, 1);
    Named(GroupBox1, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("Регистрационни данни"));
    GroupBox1->setLayout(reg);
    // These three appear when there is something to say. ShowPD, for one, shows lbCloseDate for a
    // closed decree, and ClearItems hides it again.
    lbTake->hide();
    lbCloseDate->hide();
    cbLinkedTo->hide();

    // The act
    NEW_TOOL(tbbClearActCor, QStringLiteral("..."));
    // The same number that connectHandlers passes to tbbClearCorClick for this button: 101 for the
    // act's person, 401 for the addressee.
    tbbClearActCor->setProperty("tag", 101);
    Named(lbActName, "lbActName");
    auto* act = new QGridLayout;
    act->setHorizontalSpacing(6);
    act->addWidget(caption(QStringLiteral("Акт №")), 0, 0);
    act->addWidget(NEW_EDIT(edActNum, 50), 0, 1);
    act->addWidget(TBX_NEW(dtpActDate), 0, 2);
    act->addWidget(caption(QStringLiteral("Съставен от")), 1, 0);
    act->addWidget(TBX_NEW(cbnActWriter), 1, 1, 1, 2);
    cbnActWriter->setToolTip(QStringLiteral("Служител съставил Акт"));
    act->addWidget(caption(QStringLiteral("на длъжност")), 1, 3);
    act->addWidget(NEW_EDIT(edAWPost, 250), 1, 4);
    act->addWidget(caption(QStringLiteral("към")), 1, 5);
    act->addWidget(TBX_NEW(cbnAWWP), 1, 6, 1, 3);
    // The braces fill TPersonRow by position: name, button, EGN, identity card, phone, city,
    // postal code, address. Most members are of one type, so two swapped entries would compile and
    // show up under each other's captions.
    personRows(act, 2, Build(Column({Item(caption(QStringLiteral("Срещу"))), Item(lbActName)})),
               {NEW_EDIT(edAName, 200), tbbClearActCor, NEW_EDIT(edAEGN, 15), NEW_EDIT(edALK, 15), NEW_EDIT(edAPhone, 15),
                NEW_EDIT(edACity, 20), NEW_EDIT(edAPK, 4), NEW_EDIT(edAAddr, 250)});
    act->addWidget(new QLabel(QStringLiteral("В присъствието на (свидетели)")), 4, 0, 1, 3);
    act->addWidget(caption(QStringLiteral("1. Име")), 5, 0);
    act->addWidget(TBX_NEW(cbnWitn1Name), 5, 1, 1, 2);
    cbnWitn1Name->setToolTip(QStringLiteral("Свидетел при съставяне на акт"));
    act->addWidget(caption(QStringLiteral("ЕГН/Сл.Карта")), 5, 3);
    act->addWidget(NEW_EDIT(edWitn1EGN, 14), 5, 4);
    act->addWidget(caption(QStringLiteral("2. Име")), 6, 0);
    act->addWidget(NEW_EDIT(edWitn2Name, 99), 6, 1, 1, 2);
    act->addWidget(caption(QStringLiteral("ЕГН/Сл.Карта")), 6, 3);
    act->addWidget(NEW_EDIT(edWitn2EGN, 14), 6, 4);
    act->addWidget(new QLabel(QStringLiteral("Причина за съставяне - допуснати нарушения")), 7, 0, 1, 9);
    act->addWidget(NEW_MEMO(mmAbout, 3), 8, 0, 1, 9);
    act->addWidget(new QLabel(QStringLiteral("Нарушени \nзакони \nразпоредби")), 9, 0);
    act->addWidget(NEW_MEMO(mmViolation, 2), 9, 1, 1, 8);
    act->setColumnStretch(1, 3);
    act->setColumnStretch(2, 1);
    act->setColumnStretch(4, 2);
    act->setColumnStretch(6, 2);
    act->setColumnStretch(8, 2);
    Named(bgbAct, "bgbAct");
    bgbAct->SetCaption(QStringLiteral("Данни за Акт"));
    bgbAct->setLayout(act);
    // The act's writer and the first witness need not be in the list of users. Their names are
    // stored as text, and ShowPD puts them back with setEditText. Allowing free text has to come
    // before the line edits are used below.
    cbnActWriter->SetAllowFreeText(true);
    cbnWitn1Name->SetAllowFreeText(true);
    // Typed names take at most what their columns hold.
    for (TComboBoxNew* c : {cbnActWriter, cbnWitn1Name})
        if (c->lineEdit())
            c->lineEdit()->setMaxLength(250);
    // Unlike a line edit, QPlainTextEdit has no length limit of its own, so the limits are kept by
    // a handler.
    limitMemo(mmAbout, 8190);
    limitMemo(mmViolation, 250);

    // The penalty
    NEW_TOOL(tbbClearPerCor, QStringLiteral("..."));
    tbbClearPerCor->setProperty("tag", 401);
    NEW_EDIT(edInv, 0, QStringLiteral("Информация за извършени  плащания по наказателното постановление"));
    // The payment fields are filled by fillPayInfo and are not typed into.
    edInv->setReadOnly(true);
    Named(lbLastPay, "lbLastPay");
    lbLastPay->setToolTip(QStringLiteral("Дата на последното плащане"));
    lbLastPay->setMinimumWidth(70);
    NEW_EDIT(edPaySum);
    edPaySum->setReadOnly(true);
    edPaySum->setMaximumWidth(90);
    Named(pnPayInfo, "pnPayInfo");
    lbPaySum = caption(QStringLiteral("обща сума"));
    lbPaySum->setObjectName(QStringLiteral("lbPaySum"));
    Apply(pnPayInfo, Row({Item(caption(QStringLiteral("Плащания"))), Item(edInv).Stretch(1), Item(caption(QStringLiteral("на"))),
                          Item(lbLastPay), Item(lbPaySum), Item(edPaySum)}));
    pnPayInfo->layout()->setContentsMargins(0, 0, 0, 0);
    NEW_TOOL(tbbPayInfo, QStringLiteral("..."));
    auto* pun = new QGridLayout;
    pun->setHorizontalSpacing(6);
    pun->addWidget(new QLabel(QStringLiteral("На \nоснование")), 0, 0);
    pun->addWidget(NEW_MEMO(mmReasons, 2), 0, 1, 1, 8);
    personRows(pun, 1, Build(Column({Item(caption(QStringLiteral("Срещу")))})),
               {NEW_EDIT(edDName, 200), tbbClearPerCor, NEW_EDIT(edDEGN, 15), NEW_EDIT(edDLK, 14), NEW_EDIT(edDPhone, 15),
                NEW_EDIT(edDCity, 20), NEW_EDIT(edDPK, 4), NEW_EDIT(edDAddr, 200)});
    pun->addWidget(caption(QStringLiteral("Глоба")), 3, 0);
    pun->addLayout(Build(Row({Item(NEW_EDIT(edPrice, 12)).Width(90), Item(caption(QStringLiteral("лв.      Срок за плащане "))),
                              Item(TBX_NEW(dtpInviteDate)), Stretch()})),
                   3, 1, 1, 4);
    pun->addLayout(Build(Row({Item(pnPayInfo).Stretch(1), Item(tbbPayInfo)})), 4, 0, 1, 9);
    pun->addWidget(caption(QStringLiteral("Причина за невръчване ")), 5, 0, 1, 2);
    pun->addWidget(NEW_EDIT(edMissReason, 250), 5, 2, 1, 7);
    pun->addWidget(new QLabel(QStringLiteral("Бележки свързани с НП")), 6, 0, 1, 3);
    pun->addWidget(NEW_MEMO(mmComment, 2), 7, 0, 1, 9);
    pun->setColumnStretch(1, 3);
    pun->setColumnStretch(2, 1);
    pun->setColumnStretch(4, 2);
    pun->setColumnStretch(6, 2);
    pun->setColumnStretch(8, 2);
    Named(gbPun, "gbPun");
    gbPun->setTitle(QStringLiteral("Наказание"));
    gbPun->setLayout(pun);
    limitMemo(mmComment, 600);
    // The payments come with the receivables of the decree; until then the
    // manual payment stays hidden.
    tbbPayInfo->hide();

    // The additional data of a stored decree
    Named(PDState, "PDState");
    PDState->SetCaption(QStringLiteral("Текущо Състояние"));
    PDState->btnHintMul = QStringLiteral("Установява избраното състоянието на НП");
    PDState->btncaptOne = QStringLiteral("%s");
    PDState->btncaptMul = QStringLiteral("Установи");
    PDState->btnWidth = 60;
    PDState->panLeft = 140;
    PDState->panTop = 10;
    PDState->panWidth = 240;
    // Called after the captions and sizes above are set, so that the box is drawn with them.
    PDState->Refresh();
    // lbState is the label inside PDState, reached through a second pointer; the form does not
    // create one of its own.
    lbState = PDState->lbState;
    lbState->setObjectName(QStringLiteral("lbState"));
    ppmStates = new QMenu(this);
    ppmStates->setObjectName(QStringLiteral("ppmStates"));
    N1 = ppmStates->addAction(QStringLiteral("Промени на състоянието"));
    N1->setObjectName(QStringLiteral("N1"));
    miChangeState = ppmStates->addAction(QStringLiteral("Избери ново състояние"));
    miChangeState->setObjectName(QStringLiteral("miChangeState"));
    PDState->PopupMenu = ppmStates;

    NEW_BTN(sbADVLetter, QStringLiteral("Писмо до НАП"), QStringLiteral("Регистриране на документ - писмо до НАП"));
    Named(lbADTakes, "lbADTakes");
    lbADTakes->setToolTip(QStringLiteral("Номер и дата на изпратено писмо до Агенцията по Държавни Вземания"));
    Named(gbADVLetter, "gbADVLetter");
    gbADVLetter->setTitle(QStringLiteral("Писмо до НАП"));
    Apply(gbADVLetter, Row({Item(sbADVLetter), Item(lbADTakes).Stretch(1)}));
    sbADVLetter->hide();

    NEW_TOOL(tbbChangePrice, QStringLiteral("Смяна цена"));
    NEW_TOOL(tbbChangeDate, QStringLiteral("Смяна дата"));
    NEW_TOOL(tbbAnul, QStringLiteral("Анулиране"));
    NEW_TOOL(tbbSynchTaxInfo, QStringLiteral("от Каса"), QStringLiteral("Опреснява информацията за извършените  плащания от Калвера"));
    Named(pnTKActions, "pnTKActions");
    Apply(pnTKActions, Row({Item(caption(QStringLiteral("Вземания"))), Item(tbbChangePrice), Item(tbbChangeDate), Item(tbbAnul),
                            Item(tbbSynchTaxInfo), Stretch()}));
    pnTKActions->layout()->setContentsMargins(0, 0, 0, 0);
    // Shown by ShowPD for a decree with a pdec_tkgendate, provided the host's receivables are
    // available.
    pnTKActions->hide();

    Named(LbPokanaDate, "LbPokanaDate");
    Named(pnAddInfo, "pnAddInfo");
    Apply(pnAddInfo, Row({Item(caption(QStringLiteral("Дата на получаване на покана"))), Item(LbPokanaDate), Stretch()}));
    pnAddInfo->layout()->setContentsMargins(0, 0, 0, 0);

    NEW_CHECK(cbCourtData, QStringLiteral("Заведено дело"));
    NEW_EDIT(edCourtName, 50, QStringLiteral("име на съд(окръжен) вкойто е заведено дело свързано с наказателното постановление"));
    NEW_EDIT(edCDelo, 50);
    TBX_NEW(dtpCDate);
    NEW_EDIT(edCPrice, 12);
    NEW_MEMO(mmCComm, 2);
    mmCComm->setToolTip(QStringLiteral("Бележки/коментар свързани с завеждането на съдебно дело"));
    limitMemo(mmCComm, 200);
    NEW_BTN(sbSaveCD, QStringLiteral("Запис"));
    Named(pnProcData, "pnProcData");
    Named(pnCData, "pnCData");
    Apply(pnCData, Row({Item(caption(QStringLiteral("в"))), Item(edCourtName).Stretch(2), Item(caption(QStringLiteral("съд с №"))),
                        Item(edCDelo).Stretch(1), Item(caption(QStringLiteral("от"))), Item(dtpCDate),
                        Item(caption(QStringLiteral("Иск за"))), Item(edCPrice).Width(80), Item(caption(QStringLiteral("лв.")))}));
    pnCData->layout()->setContentsMargins(0, 0, 0, 0);
    Apply(pnProcData, Column({Item(cbCourtData), Item(pnCData), Item(mmCComm), Item(sbSaveCD)}));
    pnProcData->layout()->setContentsMargins(0, 0, 0, 0);
    // The court case is entered through its state action; the panel shows a
    // stored case only, and the button has no work of its own.
    sbSaveCD->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edCourtName, edCDelo, dtpCDate, edCPrice, mmCComm})
        SetShowLocked(w, true);

    Named(bgbAdddata, "bgbAdddata");
    bgbAdddata->SetCaption(QStringLiteral("Допълнителни данни"));
    Apply(bgbAdddata, Column({Item(PDState), Item(gbADVLetter), Item(pnTKActions), Item(pnAddInfo), Item(pnProcData)}));

    // the decree sheet: the four groups in a scroll box
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pnPunDecContent"));
    Apply(content, Column({Item(GroupBox1), Item(bgbAct), Item(gbPun), Item(bgbAdddata), Stretch()}));
    content->layout()->setContentsMargins(4, 4, 4, 4);
    Named(sbxPunDec, "sbxPunDec");
    HoldInSheetScroll(sbxPunDec, content);
    Named(tsPunDecree, "tsPunDecree");
    Apply(tsPunDecree, Item(sbxPunDec));
    tsPunDecree->layout()->setContentsMargins(0, 0, 0, 0);

    // the search sheet (the box itself: uPunDec_search.cpp)
    Named(tsPDSearch, "tsPDSearch");
    // Creates bgbSearchPunDec, which the next line lays out, so the two cannot change places.
    buildSearchUi();
    Apply(tsPDSearch, Column({Item(bgbSearchPunDec), Stretch()}));
    // With an ignored policy the search sheet does not force its own size on the tab control it
    // shares with the decree sheet.
    tsPDSearch->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    // the bottom panel
    NEW_BTN(sbCancel, QStringLiteral("Отказ"));
    NEW_BTN(sbTune, QStringLiteral("Настройки"), QStringLiteral("настройва параметрите за работа"));
    NEW_BTN(sbRegisterNew, QStringLiteral("Въвеждане"));
    NEW_BTN(sbSave, QStringLiteral("Запис"));
    Named(pnButtons, "pnButtons");
    Apply(pnButtons, Row({Item(sbCancel), Item(sbTune), Stretch(), Item(sbRegisterNew), Item(sbSave)}));
    sbRegisterNew->hide();
    // Shown by init to user class 1 only.
    sbTune->hide();

    Named(pcHolder, "pcHolder");
    // setShowMode finds the sheets by widget and not by index, so the order of the tabs can change
    // without breaking it.
    pcHolder->addTab(tsPunDecree, QStringLiteral("Наказателни постановления"));
    pcHolder->addTab(tsPDSearch, QStringLiteral("Наказателни постановления - търсене"));
    Apply(this, Column({Item(pcHolder).Stretch(1), Item(pnButtons)}));

    // key filters
    for (QLineEdit* e : {edAEGN, edALK, edAPK, edDEGN, edDLK, edDPK, edWitn1EGN, edWitn2EGN})
        SetKeyFilter(e, kfOnlyDigit);
    for (QLineEdit* e : {edAPhone, edDPhone})
        SetKeyFilter(e, kfPhone);
    for (QLineEdit* e : {edPrice, edCPrice})
        SetKeyFilter(e, kfRealNumber);
    // the search tags: hundreds the target, units the kind of search
    edAName->setProperty("tag", 101);
    edAEGN->setProperty("tag", 102);
    edALK->setProperty("tag", 103);
    edWitn1EGN->setProperty("tag", 202);
    edWitn2Name->setProperty("tag", 301);
    edWitn2EGN->setProperty("tag", 302);
    edDName->setProperty("tag", 401);
    edDEGN->setProperty("tag", 402);
    edDLK->setProperty("tag", 403);
    resize(825, 625);
}

// Small screens: the window takes the work area's height (less 5) from the
// top left corner; otherwise it stands in the middle of the work area.
void TfrmPunDec::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    // Example for a window of 825 by 625: a work area 600 high gives a height of 595 at the
    // corner, while one of 1920 by 1080 puts the window at 547, 227 from its top left.
    if (work.height() <= height()) {
        resize(width(), work.height() - 5);
        move(work.left() + 1, work.top() + 1);
    } else {
        move(work.left() + (work.width() - width()) / 2, work.top() + (work.height() - height()) / 2);
    }
}

void TfrmPunDec::connectHandlers()
{
    connect(sbSave, &QPushButton::clicked, this, [this] { sbSaveClick(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { sbCancelClick(); });
    connect(sbRegisterNew, &QPushButton::clicked, this, [this] { sbRegisterNewClick(); });
    connect(sbTune, &QPushButton::clicked, this, [this] { sbTuneClick(); });
    connect(sbOldNumber, &QToolButton::clicked, this, [this] { sbOldNumberClick(); });
    connect(tbbGetAutor, &QToolButton::clicked, this, [this] { tbbGetAutorClick(); });
    // The guard covers the signal. ClearItems calls cbnPDTypeChange directly, so an error on that
    // way goes to whoever called ClearItems.
    connect(cbnPDType, &TComboBoxNew::Changed, this, [this] { guarded(QString(), [this] { cbnPDTypeChange(); }); });
    connect(cbLinkedTo, &QCheckBox::clicked, this, [this] { cbLinkedToClick(); });
    connect(tbbClearActCor, &QToolButton::clicked, this, [this] { tbbClearCorClick(101); });
    connect(tbbClearPerCor, &QToolButton::clicked, this, [this] { tbbClearCorClick(401); });
    // The last argument is passed on by reference, so the handler's decision about the change gets
    // back to PDState.
    PDState->onStateChange = [this](tstatman* s, int o, int n, int a, int sp, bool& allow) { PDStateStateChange(s, o, n, a, sp, allow); };
    PDState->onAfterSetState = [this](tstatman* s, int a) { PDStateAfterSetState(s, a); };
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(miChangeState, &QAction::triggered, this, [this] { miChangeStateClick(); });
    connect(ppmStates, &QMenu::aboutToShow, this, [this] { ppmStatesPopup(); });
    connect(tbbAnul, &QToolButton::clicked, this, [this] { tbbAnulClick(); });
    connectSearchHandlers();
    connectPayHandlers();
    connectCourtHandlers();

    // Ctrl+Enter (the classifier editors, the correspondent search), the
    // quick texts, and the double clicks of the comment and the reason.
    for (QWidget* w : std::initializer_list<QWidget*>{cbnPDType, cbnAWWP, edAName, edAEGN, edWitn1EGN, edWitn2Name, edWitn2EGN,
                                                     edDName, edDEGN, edOrder, edAWPost, mmAbout, mmViolation, mmReasons,
                                                     mmComment, mmCComm, cbnActWriter, cbnWitn1Name, edMissReason})
        w->installEventFilter(this);
    // Mouse events of a text edit arrive at its viewport, not at the edit itself. Without these
    // filters the double click on the comment and the Ctrl+Shift right click would go unnoticed in
    // the memos.
    for (QPlainTextEdit* m : {mmAbout, mmViolation, mmReasons, mmComment, mmCComm})
        m->viewport()->installEventFilter(this);
    // In an editable combo the inner line edit has the focus and gets the keys, so it is watched
    // as well; eventFilter maps it back to its combo. A combo that is not editable has no line
    // edit.
    if (cbnActWriter->lineEdit())
        cbnActWriter->lineEdit()->installEventFilter(this);
    if (cbnWitn1Name->lineEdit())
        cbnWitn1Name->lineEdit()->installEventFilter(this);
    for (const TQuickTextField& f : quickTextFields())
        thintstr::NameHotKey(f.Control);
    // The names of the act's person and the addressee carry the debts in their
    // hints, so their key is named on their EGN fields only.
    for (QWidget* w : std::initializer_list<QWidget*>{edAEGN, edWitn1EGN, edWitn2Name, edWitn2EGN, edDEGN})
        NameKeyInHint(w, QStringLiteral("Ctrl+Enter – търсене на кореспондент"));
}

void TfrmPunDec::showEvent(QShowEvent* e)
{
    TDocForm::showEvent(e);
    // This runs at each show, not just the first. A hidden or disabled combo is passed over and
    // the focus stays where it was.
    if (cbnPDType->isVisible() && cbnPDType->isEnabled())
        cbnPDType->setFocus();
}

// ------------------------------------------------------------------ init

void TfrmPunDec::fillTypes()
{
    // Ordered by the classifier's id: the per-type settings are kept by the
    // type's position in this list.
    cbnPDType->Init(*fDBMan->GetDS(QStringLiteral("pdwq"), PDTypeListSql()), 0, 1);
}

// Like fillTypes, this leaves "pdwq" open. The callers, init and editClassifier, free it after
// filling.
void TfrmPunDec::fillOrganisations()
{
    cbnAWWP->Init(*fDBMan->GetDS(QStringLiteral("pdwq"),
                                 QStringLiteral("select FCVal_id,FCVal_TEXT from  fclfvalues where  FCVal_CID = 3000001 and FCVal_Uid=0 order by FCVal_id")),
                  0, 1);
}

void TfrmPunDec::init(tHQExpBase* HQE)
{
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-1-"));
    // The database manager of the host document object
    InitDocForm(HQE);
    // Needed by the list queries, the settings manager and the quick text store below, so it is
    // set before them.
    fDBMan = HQE->GetHQDoc()->GetDbMan();
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-2-"));
    fillTypes();
    cbnAutor->Init(*fDBMan->GetDS(QStringLiteral("pdwq"), QStringLiteral("select res_id,res_txt  from  resolutors_nom where  res_state='T' ")), 0, 1);
    // The act's writer and the first witness reuse the people just loaded for cbnAutor instead of
    // asking the database again, so cbnAutor has to be filled first.
    cbnActWriter->SetItems(cbnAutor->IdItems());
    cbnWitn1Name->SetItems(cbnAutor->IdItems());
    fillOrganisations();
    // One call is enough for the lists above, since they were opened under the same dataset name.
    fDBMan->freeDS(QStringLiteral("pdwq"));
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-3-"));
    readdii(diilist, 0);
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-4-"));
    fPDAIMan = std::make_unique<tPDAIMan>(fDBMan, 3);
    // The number of types comes from the combo, which is why fillTypes must have run. The records
    // are matched to the types by position, so count and order have to come from the same list.
    fPDAIMan->ReadfromDB(cbnPDType->Count());
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-5-"));
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, fHQE->GetBaseColor());
        setPalette(p);
    }
    tl_init();
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-6-"));
    sbTune->setVisible(fHQE->GetUserClass() == 1);
    // the classifier editors are open to class 1 only
    if (fHQE->GetUserClass() == 1) {
        NameKeyInHint(cbnPDType, QStringLiteral("Ctrl+Enter – редакция на видовете постановления"));
        NameKeyInHint(cbnAWWP, QStringLiteral("Ctrl+Enter – редакция на организациите"));
    }
    fHS = std::make_unique<thintstr>();
    {
        tdbputget store(fDBMan, 1003, QStringLiteral("DBlobs"), QStringLiteral("dblob_id"), QStringLiteral("dblob_num"),
                        QStringLiteral("dblob_bin"));
        // The quick texts are kept per user: the user id selects what is loaded here. savesh is
        // attached afterwards, so it receives texts changed from then on.
        fHS->setvalues(store.dbgetvalues(fHQE->GetUserId()));
    }
    fHS->SetOnSave([this](const QString& text) { return savesh(text); });
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-7-"));
    {
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"), QStringLiteral("select pl_UAllow from plugins where pl_id =3"));
        // A missing plugin row gives an empty text, and applyStateRights is called with that.
        fUAllow = ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
        fDBMan->freeDS(QStringLiteral("pdwq"));
    }
    applyStateRights(fUAllow);
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-8-"));
    if (!CheckDefAlg()) {
        // Without a default algorithm the state cannot be changed. The box is locked before the
        // message and the settings dialog, so it is already locked while they are open.
        PDState->SetReadOnly(true);
        MessageDlgBg(QStringLiteral("Неинициализиран алгоритъм за състоянията на наказателните постановления"), mtWarning, mbOK);
        // As if the button were pressed: nothing for anybody but user class 1.
        sbTuneClick();
    }
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-9-"));
    // Read after the algorithm check, which may have made PDState read-only. Done earlier, the
    // menu would still offer a change of state.
    miChangeState->setEnabled(!PDState->ReadOnly());
    setSearchDateRanges();
    ODS2S(QStringLiteral("TfrmPunDec.init"), QStringLiteral("-10-"));
}

// ------------------------------------------------------------------ modes

void TfrmPunDec::setShowMode(tShowMode mode)
{
    // Loads no decree: for a stored one the fields are filled by ShowPD. A mode other than smInput
    // is treated as showing.
    KeepShowMode(mode);
    sbxPunDec->verticalScrollBar()->setValue(0);
    const int i = pcHolder->indexOf(tsPunDecree);
    const int s = pcHolder->indexOf(tsPDSearch);
    // indexOf gives -1 for a sheet that is not in pcHolder at the moment, so both indexes are
    // checked before use.
    if (s >= 0)
        pcHolder->setTabVisible(s, false);
    if (i >= 0) {
        // The tab is shown, made current and only then shown or hidden by the mode. In this order
        // the decree sheet is the current page even when its tab is taken away.
        pcHolder->setTabVisible(i, true);
        pcHolder->setCurrentIndex(i);
        pcHolder->setTabVisible(i, mode == smShow);
        // A hidden tab hides its page too; a new decree shows the page
        // without its tab.
        tsPunDecree->setVisible(true);
    }
    if (mode == smInput) {
        // Clearing comes before unlocking: __ReadOnly keeps a person's fields locked while a
        // correspondent id is set, and ClearItems resets both ids. In the other order a new decree
        // could start with the previous person's fields locked.
        ClearItems();
        __ReadOnly(false);
        sbSave->show();
        bgbAdddata->hide();
        bgbAct->SetMinimized(false);
        tbbPayInfo->hide();
        edPaySum->hide();
        lbPaySum->hide();
        // Set after ClearItems, which empties the author. The current user is the preset, and -1
        // leaves it empty when there is no host.
        cbnAutor->setidx(fHQE ? fHQE->GetUserId() : -1);
    } else {
        __ReadOnly(true);
        sbSave->hide();
        bgbAdddata->show();
        // The act is folded for a stored decree and open for entry, where its fields have to be
        // filled in.
        bgbAct->SetMinimized(true);
        tbbPayInfo->hide();
        edPaySum->show();
        lbPaySum->show();
        dtpInviteDate->show();
    }
}

void TfrmPunDec::ClearItems()
{
    // Key 0 stands for no stored decree. It goes first, so nothing that runs during the clearing
    // can take the old decree for the current one.
    DocKey().Set(0);
    fClosed = false;
    for (QLineEdit* e : {edPDNum, edInv, edOrder, edActNum, edAWPost, edMissReason, edWitn1EGN, edWitn2Name, edWitn2EGN,
                         edCourtName, edCDelo, edCPrice})
        e->clear();
    cbnWitn1Name->setidx(-1);
    // The combo takes free text, so dropping the choice is not enough; a typed name is cleared
    // separately. The act's writer below needs the same two steps.
    cbnWitn1Name->setEditText(QString());
    lbTake->clear();
    lbTake->hide();
    edPDDate->setText(DateToStr(Date()));
    sbOldNumber->setChecked(false);
    SetNumDateRO(true);
    cbnAutor->setidx(-1);
    cbnActWriter->setidx(-1);
    cbnActWriter->setEditText(QString());
    cbnAWWP->setidx(-1);
    // The type combo is left empty through Set_ID, so that the type rule
    // disables the groups until a type is chosen.
    cbnPDType->Set_ID(-1);
    // Called directly as well, so the type rule runs even if the combo was empty before and had no
    // change to report.
    cbnPDTypeChange();
    const TDateTime now = Now();
    dtpDateMake->SetDate(now);
    dtpActDate->SetDate(now);
    dtpCDate->SetDate(now);
    for (QPlainTextEdit* m : {mmAbout, mmViolation, mmReasons, mmComment, mmCComm})
        m->clear();
    edPrice->setText(QStringLiteral("0.0"));
    // TDateTime counts in days, so adding 30 moves the payment term thirty days on: entered on 1
    // March, it is 31 March.
    dtpInviteDate->SetDate(TDateTime(now.Value + 30));
    lbCloseDate->clear();
    lbCloseDate->hide();
    settbbMode(tbbClearActCor, 0);
    settbbMode(tbbClearPerCor, 0);
    sbRegisterNew->hide();
    cbCourtData->setChecked(false);
    cbCourtData->setEnabled(true);
    // Takes the link to a correspondent off both persons. setShowMode relies on it when it unlocks
    // their fields right afterwards.
    SetActCorId(0);
    setPerCorId(0);
    lbActName->setToolTip(QString());
}

void TfrmPunDec::__ReadOnly(bool ro)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cbnAutor, dtpDateMake, cbnPDType, dtpActDate, cbnAWWP, dtpInviteDate, edOrder,
                                                     edActNum, cbnActWriter, edAWPost, mmAbout, mmViolation, mmReasons, edPrice,
                                                     edMissReason, mmComment,
                                                     // the witnesses are locked with the rest: typed text
                                                     // there would be lost, a stored decree is not edited here
                                                     cbnWitn1Name, edWitn1EGN, edWitn2Name, edWitn2EGN})
        SetShowLocked(w, ro);
    sbOldNumber->setEnabled(!ro);
    tbbGetAutor->setEnabled(!ro);
    SetShowLocked(cbLinkedTo, ro);
    // A person taken from the correspondents stays locked even during entry, so the typed data
    // cannot drift from the record the id points to. With an id of 0 the fields follow ro alone.
    setROACor(ro || fActCorId > 0);
    setROPCor(ro || fPerCorId > 0);
    // Number and date are locked in either mode; unlocking the rest of the form does not open
    // them.
    SetNumDateRO(true);
}

// ------------------------------------------------------------------ display

void TfrmPunDec::ShowPD(int id)
{
    // Set before anything is filled, so that handlers started by the fields below already find the
    // new decree's key.
    DocKey().Set(id);
    // The row is copied at once, so that "pdwq" opened by a routine below
    // never changes what this one reads.
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("pdwq"),
        QStringLiteral("Select doc_about,doc_idtxt,doc_dtzav,doc_price,doc_fnum, doc_req,doc_dtclose,  PunitiveDecree.*, AC.cor_name ACName, "
                       "AC.Cor_city ACCity,AC.Cor_EGN ACEGN,AC.cor_paspdata ACLK,AC.Cor_Phone ACPhone,AC.Cor_Addr ACAddr,AC.cor_PCode ACPK, "
                       "PC.Cor_name PName, PC.Cor_City PCity,PC.Cor_EGN PEGN,PC.Cor_PaspData PLK,PC.Cor_Phone PPhone, PC.Cor_Addr PAddr,"
                       "PC.Cor_PCode PPK, STL_State  from PunitiveDecree left join documents on PDec_id =doc_id  left join coresp AC on "
                       "PDec_ActPerId = AC.cor_id  left join coresp PC on PDec_PersonId = PC.cor_id left join statelog on STL_Docid=Pdec_id "
                       "AND STL_num =0 AND Stl_cnt =0 AND  STL_type = ")
            + FormatSql(QStringLiteral("%d where  PDec_Id = %d"), {1003, id}));
    // The left joins keep the decree when its document, a person or a state row is missing; those
    // fields are then null. The conditions on the state row belong to its join: as part of the
    // where clause they would drop a decree without a state. FormatSql supplies the type that ends
    // the join and then the filter, so id 57 gives "1003 where  PDec_Id = 57".
    fDBMan->freeDS(QStringLiteral("pdwq"));
    TDataSet& r = *ds;
    auto s = [&](const char* f) { return r.FieldByName(QString::fromLatin1(f)).AsString(); };
    auto d = [&](const char* f) { return r.FieldByName(QString::fromLatin1(f)).AsDateTime(); };
    auto n = [&](const char* f) { return r.FieldByName(QString::fromLatin1(f)).AsInteger(); };
    edPDNum->setText(s("doc_idtxt"));
    // A zero date would be shown as a real day, so the field is left empty instead.
    edPDDate->setText(d("doc_dtzav").IsZero() ? QString() : DateToStr(d("doc_dtzav")));
    cbnAutor->setidx(n("pdec_autorid"));
    dtpDateMake->SetDate(d("pdec_datemake"));
    edOrder->setText(s("pdec_order"));
    cbnPDType->Set_ID(n("pdec_type"));
    edActNum->setText(s("pdec_actnumber"));
    dtpActDate->SetDate(d("pdec_actdate"));
    // The stored value is a name, not an id. The choice is dropped first, so the combo does not
    // keep a user from the previous decree behind the new text.
    cbnActWriter->setidx(-1);
    cbnActWriter->setEditText(s("pdec_actwriter"));
    edAWPost->setText(s("pdec_awpost"));
    cbnAWWP->setidx(n("pdec_awwork"));
    // Both ids are set before setACor and setPCor run, replacing those of the decree shown before.
    fActCorId = n("pdec_actperid");
    fPerCorId = n("pdec_personid");
    setACor(r);
    cbnWitn1Name->setidx(-1);
    cbnWitn1Name->setEditText(s("pdec_firstwitnname"));
    edWitn1EGN->setText(s("pdec_firstwitnegn"));
    edWitn2Name->setText(s("pdec_secwitnname"));
    edWitn2EGN->setText(s("pdec_secwitnegn"));
    mmAbout->setPlainText(s("pdec_violdescr"));
    mmViolation->setPlainText(s("pdec_violation"));
    mmReasons->setPlainText(s("pdec_reason"));
    setPCor(r);
    // the act's person fills an empty decree person above; the stored one holds
    fPerCorId = n("pdec_personid");
    // Each button follows its own person: mode 1 with a correspondent, 0 without. This comes after
    // fPerCorId was put back to the stored value, since otherwise the act's person could count as
    // the addressee.
    settbbMode(tbbClearActCor, fActCorId > 0 ? 1 : 0);
    settbbMode(tbbClearPerCor, fPerCorId > 0 ? 1 : 0);
    setROACor(true);
    setROPCor(true);
    const double price = r.FieldByName(QStringLiteral("doc_price")).AsFloat();
    edPrice->setText(FloatToStr(price));
    // The part of a day is cut off, as the payment term is a date: 45292.75 becomes 45292.
    dtpInviteDate->SetDate(TDateTime(std::floor(d("pdec_invitedate").Value)));
    fillPayInfo(r.FieldByName(QStringLiteral("pdec_paysum")).AsFloat(), price, s("pdec_payinfo"));
    lbLastPay->setText(d("pdec_paydate").IsZero() ? QString() : strdt(d("pdec_paydate")));
    edMissReason->setText(s("pdec_faildescr"));
    mmComment->setPlainText(s("pdec_comment"));
    // 3-4: a decree whose close date is empty counts as open
    const TDateTime closed = d("doc_dtclose");
    // Whether the column is null decides this, not the value of the date. The payment button, the
    // label, the court box and the cancellation button all follow fClosed.
    fClosed = !r.FieldByName(QStringLiteral("doc_dtclose")).IsNull();
    applyPayButton(fClosed);
    lbCloseDate->setText(fClosed ? QStringLiteral("Приключено на ") + strdt(closed) : QString());
    lbCloseDate->setVisible(fClosed);
    cbCourtData->setEnabled(!fClosed);
    lbADTakes->setText(s("pdec_adtdocidtxt").isEmpty() ? QStringLiteral("Не е изпращано")
                                                       : s("pdec_adtdocidtxt") + QStringLiteral("/") + strdt(d("pdec_adtdate")));
    // Red marks an invitation not yet received, green one with a date. The colour is set in both
    // branches because the label is reused from one decree to the next.
    if (r.FieldByName(QStringLiteral("pdec_dtreceived")).IsNull()) {
        LbPokanaDate->setText(QStringLiteral("Не е получена"));
        SetTextColour(LbPokanaDate, QColor(255, 0, 0));
    } else {
        LbPokanaDate->setText(FormatDateTime(QStringLiteral("dd.mm.yyyy"), d("pdec_dtreceived")));
        SetTextColour(LbPokanaDate, QColor(0, 128, 0));
    }
    showCourt(r);
    // The box follows the decree alone: open, the clerk may tick it; closed,
    // it is locked. The display's lock of the fields does not reach it.
    SetShowLocked(cbCourtData, fClosed);
    cbCourtData->setEnabled(!fClosed);
    // Read after showCourt, which is given the row with the court data, and not before, when the
    // box could still show the previous decree.
    sbSaveCD->setEnabled(!cbCourtData->isChecked());
    PDState->SetstatusId(n("stl_state"));
    // The form's follow-up to a state is run by hand after the stored state is loaded, with the
    // action PDState now reports, so a shown decree is treated like one whose state was just set.
    PDStateAfterSetState(PDState, PDState->StateAction());
    // Both conditions are needed: the decree has a pdec_tkgendate, and the host can reach the
    // receivables at present.
    pnTKActions->setVisible(!r.FieldByName(QStringLiteral("pdec_tkgendate")).IsNull() && fHQE->GetTakeOk());
    tbbAnul->setEnabled(!fClosed);
}

// Paid sums compare in whole stotinki.
void TfrmPunDec::fillPayInfo(double paid, double price, const QString& info)
{
    // Rounding, not cutting, matters here: 19.99 * 100 is slightly below 1999 as a double, and a
    // plain cast would give 1998.
    const long long paidSt = std::llround(paid * 100), priceSt = std::llround(price * 100);
    edPaySum->setText(Format(QStringLiteral("%.2f"), {paid}));
    // Red is less than 100 stotinki paid, green is the price within one stotinka, and the third
    // colour is everything else. For a price of 50.00, paying 0.99 is red, 20.00 the third colour
    // and 49.99 green; 60.00 gives the third colour too, since it differs from the price. The red
    // test comes first, so a decree with price 0 and nothing paid is red.
    QColor c = paidSt < 100 ? QColor(255, 0, 0) : (std::llabs(paidSt - priceSt) <= 1 ? QColor(0, 255, 0) : QColor(0xEF, 0xC8, 0x8F));
    QPalette p = edPaySum->palette();
    p.setColor(QPalette::Base, c);
    edPaySum->setPalette(p);
    // Repeats the condition for green as a plain flag, so that a reader of the property need not
    // compare colours. The two have to be changed together.
    edPaySum->setProperty("paidInFull", paidSt >= 100 && std::llabs(paidSt - priceSt) <= 1);
    edPaySum->setToolTip(QStringLiteral("Информация за плащания :\r") + info);
    edInv->setToolTip(edPaySum->toolTip());
    edInv->setText(info);
}

// ------------------------------------------------------------------ buttons and keys

void TfrmPunDec::sbCancelClick()
{
    // A form of its own window closes with the modal result cancel.
    guarded(QString(), [&] {
        // When the form is embedded in another window, window() is that window, and the button
        // then leaves it open.
        if (window() == this)
            SetModalResult(this, mrCancel);
    });
}

void TfrmPunDec::sbRegisterNewClick()
{
    guarded(QString(), [&] { setShowMode(smInput); });
}

void TfrmPunDec::tbbGetAutorClick()
{
    guarded(QString(), [&] {
        const int id = fHQE->SelectUser();
        // An id of 0 or less means nobody was chosen, and the author stays as it was.
        if (id > 0)
            cbnAutor->setidx(id);
    });
}

// The host's classifier editor, for user class 1 only; the list is read again
// and keeps its choice.
void TfrmPunDec::editClassifier(TComboBoxNew* combo, int classId, const QString& title)
{
    guarded(QString(), [&] {
        if (fHQE->GetUserClass() != 1)
            return;
        // Noted before the editor opens, because filling the list again replaces the combo's
        // items. A combo other than cbnPDType is refilled as the organisations, so these two are
        // the ones that may be passed in.
        const int chosen = combo->Get_ID();
        fHQE->EditfixedFCLF(classId, title, 0);
        if (combo == cbnPDType)
            fillTypes();
        else
            fillOrganisations();
        fDBMan->freeDS(QStringLiteral("pdwq"));
        if (combo == cbnPDType) {
            // Types may have been added, so the number of records is adjusted before the choice
            // comes back. Set_ID can start the type rule, which must find a record for each
            // position.
            fPDAIMan->setItemCound(cbnPDType->Count());
            cbnPDType->Set_ID(chosen);
        } else {
            combo->setidx(chosen);
        }
    });
}

void TfrmPunDec::cbnPDTypeKeyDown()
{
    // The class id has to be the one in PDTypeListSql; with another the editor would change a list
    // this combo does not show. cbnAWWPKeyDown is tied to fillOrganisations in the same way by
    // 3000001.
    editClassifier(cbnPDType, 3000000, QStringLiteral("Видове наказателни постановления"));
}

void TfrmPunDec::cbnAWWPKeyDown()
{
    editClassifier(cbnAWWP, 3000001, QStringLiteral("Организации Актосъставители"));
}

bool TfrmPunDec::eventFilter(QObject* watched, QEvent* event)
{
    // Gives null for an object that is not a widget; control is then null as well, and the event
    // goes to the base class.
    auto* w = qobject_cast<QWidget*>(watched);
    // a memo's viewport and a combo's line edit stand for their control
    QWidget* control = w;
    if (w && qobject_cast<QPlainTextEdit*>(w->parentWidget()))
        control = w->parentWidget();
    else if (w && qobject_cast<TComboBoxNew*>(w->parentWidget()))
        control = w->parentWidget();
    if (!control)
        return TDocForm::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonDblClick) {
        if (control == mmComment) {
            mmCommentDblClick();
            // When a decree is shown, the double click is used up by the handler. During entry it
            // goes on to the field, where it selects a word as usual.
            return fShowMode == smShow;
        }
        if (control == edMissReason) {
            edMissReasonDblClick();
            return fShowMode == smShow;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton && (m->modifiers() & Qt::ControlModifier) && (m->modifiers() & Qt::ShiftModifier)) {
            // Ctrl+Shift with the right button stands for the quick text key. The key needs a
            // variable of its own because hintKeyDown can change it; the result is not looked at,
            // and the click is used up either way.
            int key = thintstr::HotKey();
            hintKeyDown(control, key, thintstr::HotKeyShift());
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Masking leaves out the keypad flag that Qt sets for Enter on the numeric block. Without
        // it, Ctrl with that key would not equal a plain Ctrl and nothing would open.
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (enter && mods == Qt::ControlModifier) {
            if (control == cbnPDType) {
                cbnPDTypeKeyDown();
                return true;
            }
            if (control == cbnAWWP) {
                cbnAWWPKeyDown();
                return true;
            }
            // The classifier combos are handled above, so this covers the tagged fields. The two
            // identity card fields have tags, 103 and 403, but are kept out of this search.
            if (control->property("tag").toInt() > 0 && control != edALK && control != edDLK) {
                edANameKeyDown(control);
                return true;
            }
        }
        // Shift with the key of "/" and "?" searches as well.
        if ((k->key() == Qt::Key_Question || k->key() == Qt::Key_Slash) && mods == Qt::ShiftModifier
            && control->property("tag").toInt() > 0 && control != edALK && control != edDLK) {
            // Returning true also keeps the "?" or "/" from being typed into the field.
            edANameKeyDown(control);
            return true;
        }
        // hintKeyDown gets the key by reference and sets it to 0 when it has used it. The event
        // then ends here; otherwise it goes on to the base class and the field.
        int key = k->key();
        hintKeyDown(control, key, k->modifiers());
        if (key == 0)
            return true;
    }
    return TDocForm::eventFilter(watched, event);
}

} // namespace zeda
