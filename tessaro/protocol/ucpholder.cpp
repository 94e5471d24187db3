// The protocol form's layout, its init, its modes, the shown protocol, its
// edit state and the small handlers around the fields.
#include "tessaro/protocol/ucpholder.h"

#include "host/comps/Dialogs.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "host/kit/TIntEdit.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/HintStr.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/TOTune.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "vnobjects/VNOAddressEditor.h"
#include "vnobjects/exchange/TOExpImp.h"
#include "vnobjects/holder/uvnoholder.h"
#include "vnobjects/object/frmuVNObject.h"
#include "vnobjects/report/frmSprawki.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTimeEdit>
#include <QToolButton>

using namespace tbx;

namespace tessaro {

namespace {

// Both ids select a TPlugNoms in init: 13 gives this form's own lists through fNoms, and 17 gives
// the VNObjects lists through fVnoNoms. kHintsBlob is the DBlobs row that holds the quick texts;
// init reads it and saveHints writes it, so the two must go on using the same constant.
constexpr int kPlugId = 13;
constexpr int kVnoPlugId = 17;
constexpr int kHintsBlob = 1013;

// The member is taken by reference to pointer because Named fills it in; the lines below already
// use it. Returning the same pointer lets a button be made inside a layout expression. An empty
// hint leaves the button without a tooltip.
QToolButton* toolButton(QToolButton*& member, const char* name, const QString& text, const QString& hint = QString())
{
    ::tbx::ui::Named(member, name);
    member->setText(text);
    if (!hint.isEmpty())
        member->setToolTip(hint);
    return member;
}

// Qt reports the main Enter key as Key_Return and the numeric pad's as Key_Enter, so both have to
// be tested.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

// Tells the shared Varda routines which table and columns record the sending of a protocol.
// SaveVardaSend and GetVardaSendHistory both take it from here, so what one writes the other finds
// in the same place.
vnobjects::TVardaSendLog ProtocolSendLog()
{
    return {QStringLiteral("totessaro"), QStringLiteral("tts_id"), QStringLiteral("tts_sendvardadate"),
            QStringLiteral("tts_sendvardares"), QStringLiteral("tts_sendvardahist")};
}

// The id of an item matters, its position does not: cbnReqDocsChange reads back the ticked ids and
// treats 0 as "no documents required". The id 0 must therefore stay with that last entry, and no
// real document may take it.
const TIdItemList& TfrmCPHolder::RequiredDocuments()
{
    static const TIdItemList items{
        {1, QStringLiteral("Лични документи")},
        {2, QStringLiteral("Документ за категоризация на туристически обект")},
        {3, QStringLiteral("Актуално състояние на фирмата")},
        {4, QStringLiteral("Удостоверение, че фирмата не е в ликвидация")},
        {5, QStringLiteral("Удостоверение, че фирмата не е в несъстоятелност")},
        {6, QStringLiteral("Диплом за квалификация")},
        {7, QStringLiteral("Акт за собственост на обекта")},
        {8, QStringLiteral("Договор за наем на обекта")},
        {9, QStringLiteral("Документ да въвеждане в експлоатация")},
        {10, QStringLiteral("Справки-декларации за леглова база")},
        {0, QStringLiteral("Не са изискани документи")},
    };
    return items;
}

// Fills the check list of documents the inspected party did hand over. Id 2 is the same document
// as in RequiredDocuments; the other ids, 11 to 13, occur in this list only, so the two lists
// never give one number two meanings.
const TIdItemList& TfrmCPHolder::ProvidedDocuments()
{
    static const TIdItemList items{
        {2, QStringLiteral("Документ за категоризация на туристически обект")},
        {11, QStringLiteral("Фискален бон")},
        {12, QStringLiteral("Лични и фирмени")},
        {13, QStringLiteral("Непредставени")},
    };
    return items;
}

// Builds the widgets only. The database, the lists and the binders come with init, which is why
// several methods below test fNoms, wcProt or fAddress before using them.
TfrmCPHolder::TfrmCPHolder(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    // The lent parts are widgets, so they can be named only after buildUi has made them.
    SetLentParts(tsInput, grpSrcProt);
}

TfrmCPHolder::~TfrmCPHolder()
{
    // The address panel goes back to its editor before the editor goes.
    if (fAddress)
        fAddress->ReturnAddressPanel();
    fAddress.reset();
}

// ------------------------------------------------------------------ layout

void TfrmCPHolder::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmCPHolder"));
    setWindowTitle(QStringLiteral("Констативни протоколи"));
    resize(1100, 860);
    // Goes first because the criteria page below places scrlbxSearch, which this layout uses
    // without creating it.
    buildSearchUi();
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsInput), QStringLiteral("Данни за констативен протокол"), Column({
            Group(TBX_NEW(grpHeader), QStringLiteral("Регистриране на Констативен протокол"), Column({
                Row({Field(QStringLiteral("Вид "), Row({Item(TBX_NEW(cbnType)).Stretch(1),
                                                         Item(toolButton(sbRegParams, "sbRegParams", QStringLiteral("...")))}))
                         .Stretch(1),
                     Item(TBX_NEW(btnTune))}),
                Row({Field(QStringLiteral("Номер"), Row({Item(TBX_NEW(edNumber)).Width(150),
                                                          Item(toolButton(sbManualNum, "sbManualNum", QStringLiteral("#"),
                                                                          QStringLiteral("Ръчно задаване на номер")))})),
                     Spacing(12), Field(QStringLiteral("от"), Item(TBX_NEW(dtpProtDate))),
                     Spacing(12), Field(QStringLiteral("Регистриран на"), Item(TBX_NEW(dtpRegDate))),
                     Spacing(12), Item(TBX_NEW(lblClosed)).Stretch(1)}),
            })),
            Item(Pages(TBX_NEW(pcData), {
                Page(TBX_NEW(tsPersons), QStringLiteral("Данни за лица и проверяван обект"), Item(buildPersonsPage())),
                Page(TBX_NEW(tsFindings), QStringLiteral("Констатация"), Item(buildFindingsPage())),
                Page(TBX_NEW(tsNonconf), QStringLiteral("Несъответствия"), Item(buildNonconfPage())),
            })).Stretch(1),
            Item(TBX_NEW(pnlButtons)),
        })),
        Page(TBX_NEW(tsSearch), QStringLiteral("Критерии"), Column({Item(scrlbxSearch)})),
    }));
    // The panel is created inside the page layout above and gets its own row here, as a separate
    // step. The margins on the next line can be set only once this call has given the panel a
    // layout.
    Apply(pnlButtons, Row({Item(TBX_NEW(btnReports)), Stretch(), Item(TBX_NEW(btnEdit)), Item(TBX_NEW(btnSave)),
                           Item(TBX_NEW(btnDocument)), Item(TBX_NEW(btnSend2Register)), Item(TBX_NEW(btnSendInfo))}));
    pnlButtons->layout()->setContentsMargins(0, 0, 3, 0);
    tbx::ui::KeepLabelColours(grpHeader);

    sbRegParams->setToolTip(QStringLiteral("Настройва параметрите за регистрация на избраният вид протокол"));
    sbManualNum->setCheckable(true);
    dtpProtDate->SetWithTime(true);
    dtpProtDate->setMinimumWidth(160);
    dtpRegDate->setMinimumWidth(120);
    btnTune->setText(QStringLiteral("Настройки"));
    btnEdit->setText(QStringLiteral("&Редактиране"));
    btnSave->setText(QStringLiteral("&Запис"));
    btnDocument->setText(QStringLiteral("&Документ"));
    btnReports->setText(QStringLiteral("Справки &Обекти"));
    btnSend2Register->setText(QStringLiteral("Към Ре&гистър"));
    btnSendInfo->setText(QStringLiteral("&Изпр."));

    // cbnTypeChange has no guarded call of its own, since clearInput also calls it as an ordinary
    // step, so the wrapping is done at the connection. The click handlers shown here that are
    // connected directly wrap their own bodies instead.
    connect(cbnType, &TComboBoxNew::Changed, this, [this] { guarded(QString(), [&] { cbnTypeChange(); }); });
    connect(sbRegParams, &QToolButton::clicked, this, &TfrmCPHolder::sbRegParamsClick);
    connect(sbManualNum, &QToolButton::clicked, this, &TfrmCPHolder::sbManualNumClick);
    connect(btnTune, &QPushButton::clicked, this, &TfrmCPHolder::btnTuneClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmCPHolder::btnEditClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmCPHolder::btnSaveClick);
    connect(btnDocument, &QPushButton::clicked, this, &TfrmCPHolder::btnDocumentClick);
    connect(btnReports, &QPushButton::clicked, this, &TfrmCPHolder::btnReportsClick);
    connect(btnSend2Register, &QPushButton::clicked, this, &TfrmCPHolder::btnSend2RegisterClick);
    connect(btnSendInfo, &QPushButton::clicked, this, &TfrmCPHolder::btnSendInfoClick);
    // Lets eventFilter see a mouse press on the read-only number and switch manual numbering on.
    edNumber->installEventFilter(this);
}

// Builds the page with the people, the object and the holder. The widgets are stored in members as
// the layout expression is evaluated, so the texts, connections and event filters have to follow
// the Apply calls.
QWidget* TfrmCPHolder::buildPersonsPage()
{
    using namespace tbx::ui;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlPersons"));
    // Makes one combo with its "..." button. The tag put on the button is the index that
    // btnEmployeeClick uses in its own array of combos, so 0, 1 and 2 must keep meaning author,
    // first witness and second witness in both places.
    auto employee = [](TComboBoxNew*& combo, const char* name, QToolButton*& button, const char* bname, int tag) {
        Named(combo, name);
        toolButton(button, bname, QStringLiteral("..."), QStringLiteral("Избор на служител"));
        button->setProperty("tag", tag);
        return Row({Item(combo).Stretch(1), Item(button)});
    };
    Apply(page, Column({
        Group(TBX_NEW(grpAuthors), QStringLiteral("Съставител и свидетели"), Grid(3, {
            Field(QStringLiteral("Съставен от"), employee(cbnAuthor, "cbnAuthor", btnAuthor, "btnAuthor", 0)),
            Field(QStringLiteral("Свидетел 1"), employee(cbnWitness1, "cbnWitness1", btnWitness1, "btnWitness1", 1)),
            Field(QStringLiteral("Свидетел 2"), employee(cbnWitness2, "cbnWitness2", btnWitness2, "btnWitness2", 2)),
        })),
        Row({
            Item(Group(TBX_NEW(grpObject), QStringLiteral("Данни обект"), Column({
                Grid(2, {
                    Field(QStringLiteral("Вид обект"), Item(TBX_NEW(cbnObjType))),
                    Field(QStringLiteral("Категория"), Item(TBX_NEW(cbnObjCategory))),
                    Field(QStringLiteral("Наименование"), Item(TBX_NEW(edObjName))),
                    Field(QStringLiteral("Управител"), Item(TBX_NEW(edObjManager))),
                    Field(QStringLiteral("Телефон"), Item(TBX_NEW(edObjPhone))),
                    Field(QStringLiteral("Моб. телефон"), Item(TBX_NEW(edObjMobPhone))),
                    Field(QStringLiteral("Ел. поща"), Item(TBX_NEW(edObjEmail))),
                    Field(QStringLiteral("Текущ статут"), Item(TBX_NEW(cbnObjStatus))),
                    Field(QStringLiteral("Стат. номер"), Item(TBX_NEW(edObjStatNum))),
                    Field(QStringLiteral("Удостоверение"), Item(TBX_NEW(edObjUdNum))),
                    Field(QStringLiteral("GPS Lat"), Item(TBX_NEW(edGPSLat))),
                    Field(QStringLiteral("GPS Long"), Item(TBX_NEW(edGPSLong))),
                }),
                Row({Item(TBX_NEW(chkObj56)), Stretch(), Item(TBX_NEW(btnShowObj))}),
                Item(Group(TBX_NEW(grpObjAddress), QStringLiteral("Обект - Адрес"), Column({}))).Stretch(1),
            }))).Stretch(1),
            Column({
                Item(Group(TBX_NEW(grpHolder), QStringLiteral("Данни за собственик/ползвател"), Column({
                    Grid(1, {
                        Field(QStringLiteral("ЕИК(Булстат)"),
                              Row({Item(TBX_NEW(edCorEIK)).Stretch(1),
                                   Item(toolButton(btnSearchEIK, "btnSearchEIK", QStringLiteral("Търси"),
                                                   QStringLiteral("Търси собственик по ЕИК"))),
                                   Item(TBX_NEW(pnlHolderButtons))})),
                        Field(QStringLiteral("Име"), Item(TBX_NEW(edCorName))),
                        Field(QStringLiteral("Нас. място"), Item(TBX_NEW(edCorCity))),
                        Field(QStringLiteral("Адрес"), Item(TBX_NEW(edCorAddr))),
                        Field(QStringLiteral("Телефон"), Item(TBX_NEW(edCorPhone))),
                        Field(QStringLiteral("Моб. телефон"), Item(TBX_NEW(edCorMobPhone))),
                        Field(QStringLiteral("Ел. поща"), Item(TBX_NEW(edCorEmail))),
                        Field(QStringLiteral("Управител"), Item(TBX_NEW(edCorMOL))),
                        Field(QStringLiteral("Район"), Item(TBX_NEW(cbnCorZone))),
                        Field(QStringLiteral("Коментар"), Item(TBX_NEW(edCorComment))),
                        Field(QStringLiteral("Вид"), Item(TBX_NEW(cbnRelation))),
                        Field(QStringLiteral("В присъстнието на"), Item(TBX_NEW(edRepresentative))),
                        Field(QStringLiteral("В качеството на"), Item(TBX_NEW(cbnReprQuality))),
                    }),
                    Stretch(),
                }))),
                Item(Group(TBX_NEW(grpLinks), QStringLiteral("Намерени собственици/ползватели за обекта"),
                           Column({Item(TBX_NEW(grdLinks))}))).Stretch(1),
            }).Stretch(1),
        }).Stretch(1),
    }));
    page->layout()->setContentsMargins(0, 0, 0, 0);
    Apply(pnlHolderButtons, Row({Item(toolButton(btnCorRemove, "btnCorRemove", QStringLiteral("-"), QStringLiteral("Премахване на ползвател"))),
                                 Item(toolButton(btnCorEdit, "btnCorEdit", QStringLiteral("Редакция"),
                                                 QStringLiteral("Редактира данните на  ползвателя")))}));
    pnlHolderButtons->layout()->setContentsMargins(0, 0, 0, 0);
    // The settlement, the address and the zone of the object come with its
    // structured address; they are kept, not shown.
    TBX_NEW(edObjCity)->hide();
    TBX_NEW(edObjAddress)->hide();
    TBX_NEW(cbnObjZone)->hide();
    // The hidden fields belong to the group so that they live and die with the form. They must
    // exist although nobody sees them: bindControls ties each of them both to a protocol column
    // and to a register column.
    edObjCity->setParent(grpObject);
    edObjAddress->setParent(grpObject);
    cbnObjZone->setParent(grpObject);
    chkObj56->setText(QStringLiteral("по чл. 56 от ЗУТ"));
    btnShowObj->setText(QStringLiteral("&Виж"));
    btnShowObj->setToolTip(QStringLiteral("Показва актуални данни за обекта"));
    grdLinks->setMinimumHeight(90);
    NameKeyInHint(grpHolder, QStringLiteral("Ctrl+Enter – търсене на кореспондент"));
    NameKeyInHint(edCorEIK, QStringLiteral("Enter – търсене на обект по ЕИК"));

    // One handler serves the three buttons. The lambda copies the loop pointer b, so each
    // connection keeps its own button after the loop has ended.
    for (QToolButton* b : {btnAuthor, btnWitness1, btnWitness2})
        connect(b, &QToolButton::clicked, this, [this, b] { btnEmployeeClick(b); });
    connect(btnShowObj, &QPushButton::clicked, this, &TfrmCPHolder::btnShowObjClick);
    connect(btnSearchEIK, &QToolButton::clicked, this, &TfrmCPHolder::btnSearchEIKClick);
    connect(btnCorRemove, &QToolButton::clicked, this, &TfrmCPHolder::btnCorRemoveClick);
    connect(btnCorEdit, &QToolButton::clicked, this, &TfrmCPHolder::btnCorEditClick);
    connect(edCorName, &QLineEdit::editingFinished, this, &TfrmCPHolder::edCorNameExit);
    connect(grdLinks, &TDataGrid::RowChosen, this, [this](int) { grdLinksDblClick(); });
    // These fields need the filter for Ctrl+Enter, and edCorEIK also for plain Enter. Standing in
    // grpHolder or grpObject is not enough: edRepresentative, for one, is in grpHolder but is not
    // listed. A new field that should start a search has to be added here as well as to the
    // layout.
    for (QWidget* w : std::initializer_list<QWidget*>{edCorEIK, edCorName, edCorCity, edCorAddr, edCorPhone, edCorMobPhone,
                                                      edCorEmail, edCorMOL, edCorComment, cbnCorZone, cbnObjType, edObjName,
                                                      edObjPhone, edObjMobPhone, edObjEmail, edObjManager, cbnObjCategory,
                                                      edObjStatNum, edObjUdNum, cbnObjStatus, edGPSLat, edGPSLong})
        w->installEventFilter(this);
    return page;
}

// Builds the page with what the inspection found. Its three date and time pickers are governed by
// check boxes that bindControls does not tie to any column; their state is derived from the dates
// when a protocol is loaded.
QWidget* TfrmCPHolder::buildFindingsPage()
{
    using namespace tbx::ui;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlFindings"));
    auto* lblOther = new QLabel(QStringLiteral("Други предоставени\nдокументи"));
    Apply(page, Column({
        Row({
            Column({
                Grid(2, {
                    Field(QStringLiteral("Статут "), Item(TBX_NEW(cbnStatut))),
                    Field(QStringLiteral("Удостоверение №"), Item(TBX_NEW(edCertNum))),
                }),
                Row({Item(TBX_NEW(chkCertDate)), Item(TBX_NEW(dtpCertDate)), Stretch()}),
                Item(TBX_NEW(chkIsWorking)),
                Item(TBX_NEW(chkClosedOnCheck)),
                Field(QStringLiteral("Причина ако проверката е неуспешна"), Item(TBX_NEW(cbnFailReason))),
            }).Stretch(1),
            Item(Group(TBX_NEW(grpAudit), QStringLiteral("Данни за проверката"), Column({
                Field(QStringLiteral("Тема на проверка"), Item(TBX_NEW(cbnAuditSubj))),
                Item(TBX_NEW(mmAuditSubject)),
                Row({Item(TBX_NEW(chkInspDate)), Item(TBX_NEW(dtpInspDate)), Item(TBX_NEW(tmInspTime)), Stretch()}),
            }))).Stretch(1),
        }),
        Row({
            Item(Group(TBX_NEW(grpBuilding), QStringLiteral("Изграждане"), Grid(1, {
                Field(QStringLiteral("Тип конструкция"), Item(TBX_NEW(cbnConstrType))),
                Field(QStringLiteral("Тип постройка"), Item(TBX_NEW(cbnBuildingType))),
            }))).Stretch(1),
            Item(Group(TBX_NEW(grpOperation), QStringLiteral("Експлоатационно състояние"), Column({
                Grid(1, {
                    Field(QStringLiteral("Сезонност"), Item(TBX_NEW(cbnSeasonal))),
                    Field(QStringLiteral("Орг. форма на обслужване"), Item(TBX_NEW(cbnServiceType))),
                    Field(QStringLiteral("Работно облекло перс."),
                          Row({Item(TBX_NEW(edClothing)).Stretch(1),
                               Item(toolButton(btnClothingHint, "btnClothingHint", QStringLiteral("..."),
                                               QStringLiteral("Работно облекло")))})),
                }),
                Item(TBX_NEW(chkHasSign)),
            }))).Stretch(1),
        }),
        Group(TBX_NEW(grpCapacity), QStringLiteral("Капацитет"), Column({
            Grid(3, {
                Field(QStringLiteral("Места на ОТКРИТО (бр.)"), Item(TBX_NEW(edOutdoor))),
                Field(QStringLiteral("Места на ЗАКРИТО (бр.)"), Item(TBX_NEW(edIndoor))),
                Field(QStringLiteral("Санитарни възли (бр.)"), Item(TBX_NEW(edWcCount))),
                Field(QStringLiteral("Стаи (бр)"), Item(TBX_NEW(edRooms))),
                Field(QStringLiteral("Легла (бр.)"), Item(TBX_NEW(edBeds))),
            }),
            Row({Item(TBX_NEW(chkHasWc)), Spacing(12), Item(TBX_NEW(chkHasSink)), Stretch()}),
        })),
        Group(TBX_NEW(grpProvided), QStringLiteral("Предоставени документи"), Column({
            Item(TBX_NEW(cbnProvidedDocs)),
            Field(lblOther, Item(TBX_NEW(mmProvidedOther))),
        })),
        Item(Group(TBX_NEW(grpOtherFindings), QStringLiteral("  Други констатации"),
                   Row({Item(TBX_NEW(mmOtherFindings)).Stretch(1),
                        Column({Item(toolButton(btnFindingsHint, "btnFindingsHint", QStringLiteral("..."),
                                                QStringLiteral("Други констатации"))),
                                Stretch()})}))).Stretch(1),
    }));
    page->layout()->setContentsMargins(0, 0, 0, 0);
    lblOther->setObjectName(QStringLiteral("lblProvidedOther"));
    chkCertDate->setText(QStringLiteral("Дата  удостоверение"));
    chkIsWorking->setText(QStringLiteral("Обектът е в експлоатация и работи  с  клиенти"));
    chkClosedOnCheck->setText(QStringLiteral("Обектът е затворен по време на проверката"));
    chkHasWc->setText(QStringLiteral("Тоалетна чиния с промивно устройство"));
    chkHasSink->setText(QStringLiteral("Мивка със студена и топла вода"));
    chkHasSign->setText(QStringLiteral("Външен надпис за вид на обекта"));
    chkInspDate->setText(QStringLiteral("Дата проверка"));
    tmInspTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // The inspection date keeps its time (tts_start_time), which the time picker sets.
    dtpInspDate->SetWithTime(true);
    mmAuditSubject->setFixedHeight(44);
    mmProvidedOther->setFixedHeight(44);
    mmOtherFindings->setMinimumHeight(60);
    cbnProvidedDocs->SetCheckBoxes(true);
    cbnProvidedDocs->SetItems(ProvidedDocuments());
    cbnProvidedDocs->setMinimumWidth(320);
    for (TIntEdit* e : {edOutdoor, edIndoor, edWcCount, edRooms, edBeds})
        e->setMaximumWidth(90);
    // A check box emits clicked for the user's click or click(), but not for setChecked. Code that
    // sets one of these boxes must therefore call the matching handler itself, as clearInput,
    // showplug and cbnReqDocsChange do; otherwise the picker would stay out of step with its box.
    connect(chkCertDate, &QCheckBox::clicked, this, &TfrmCPHolder::chkCertDateClick);
    connect(chkInspDate, &QCheckBox::clicked, this, &TfrmCPHolder::chkInspDateClick);
    connect(tmInspTime, &QTimeEdit::userTimeChanged, this, [this] { tmInspTimeChange(); });
    connect(btnClothingHint, &QToolButton::clicked, this, [this] { btnHintClick(edClothing); });
    connect(btnFindingsHint, &QToolButton::clicked, this, [this] { btnHintClick(mmOtherFindings); });
    // The two fields on this page that offer quick texts; mmNonconf gets its filter in
    // buildNonconfPage. eventFilter recognises the same three fields by pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{edClothing, mmOtherFindings})
        w->installEventFilter(this);
    return page;
}

// Builds the page with the nonconformities, the documents asked for and their deadline. The check
// list and the deadline work together: a choice in cbnReqDocs ticks or unticks chkDeadline through
// cbnReqDocsChange.
QWidget* TfrmCPHolder::buildNonconfPage()
{
    using namespace tbx::ui;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlNonconf"));
    Apply(page, Column({
        Item(Group(QStringLiteral("Несъответствия"),
                   Row({Item(TBX_NEW(mmNonconf)).Stretch(1),
                        Column({Item(toolButton(btnNonconfHint, "btnNonconfHint", QStringLiteral("..."),
                                                QStringLiteral("Несъответствия със закона за туризма"))),
                                Stretch()})}))).Stretch(1),
        Group(TBX_NEW(grpReqDocs), QStringLiteral("Изисквани документи"), Column({
            Row({Item(TBX_NEW(chkDeadline)), Item(TBX_NEW(dtpDeadline)),
                 Label(QStringLiteral("да бъдат предоставени следните документи")), Stretch()}),
            Item(TBX_NEW(cbnReqDocs)),
            Field(QStringLiteral("Други изисквани документи"), Item(TBX_NEW(edOtherDocs))),
        })),
        Row({Item(TBX_NEW(chkPrescrFulfilled)), Spacing(12), Item(TBX_NEW(chkTaxSecPart)), Stretch()}),
    }));
    page->layout()->setContentsMargins(0, 0, 0, 0);
    mmNonconf->setMinimumHeight(120);
    chkDeadline->setText(QStringLiteral("В срок до"));
    chkPrescrFulfilled->setText(QStringLiteral("Предписанието е изпълнено"));
    chkTaxSecPart->setText(QStringLiteral("Да се заплати втората половина от дължимата такса"));
    cbnReqDocs->SetCheckBoxes(true);
    cbnReqDocs->SetItems(RequiredDocuments());
    cbnReqDocs->setMinimumWidth(420);
    connect(chkDeadline, &QCheckBox::clicked, this, &TfrmCPHolder::chkDeadlineClick);
    connect(cbnReqDocs, &TComboBoxNew::UserChanged, this, &TfrmCPHolder::cbnReqDocsChange);
    connect(btnNonconfHint, &QToolButton::clicked, this, [this] { btnHintClick(mmNonconf); });
    mmNonconf->installEventFilter(this);
    return page;
}

// ------------------------------------------------------------------ binders

void TfrmCPHolder::bindControls()
{
    // The three binders are owned by the unique_ptr members, while wcProt, wcObj and wcCor are
    // plain pointers to the same objects for everyday use. They stay null until this method has
    // run, which is what the tests in setShowMode look for.
    fWcProt = std::make_unique<tdbwctrlext>(fDBMan);
    wcProt = fWcProt.get();
    wcProt->SetSelectFormat(QStringLiteral("Select * from TOTessaro where tts_id=%d"));
    wcProt->SetUpdateFormat(QStringLiteral("update TOTessaro set %s where tts_id=%d"));
    // Ties one widget to a column of TOTessaro, with a caption and a number of its own. The
    // literals are plain char strings holding UTF-8, hence the fromUtf8 on the Cyrillic captions.
    auto bind = [&](QWidget* c, const char* column, const char* caption, int id) {
        wcProt->AddSetCtrl2Arr(c, QString::fromUtf8(column), QString::fromUtf8(caption), id);
    };
    bind(mmAuditSubject, "tts_audit_subject", "Тема на проверка", 13000001);
    bind(dtpInspDate, "tts_start_time", "Дата на извършване", 13000002);
    bind(cbnStatut, "tts_statut", "Статут на обекта ", 13000003);
    bind(edCertNum, "tts_category_doc", "Удостоверение №", 13000004);
    // The certificate number is also the protocol's cadastral number in the host's documents.
    wcProt->SetCtrldescr(edCertNum, QStringLiteral("tts_category_doc@Update Documents set doc_cadnum = :self where doc_id = :docid"),
                         13000004, QStringLiteral("Удостоверение №"));
    bind(chkIsWorking, "tts_is_working", "Обектът е в експлоатация и работи  с  клиенти", 13000005);
    bind(cbnConstrType, "tts_constructiontype", "Тип конструкция", 13000006);
    bind(cbnBuildingType, "tts_buildingtype", "Тип постройка", 13000007);
    bind(edOutdoor, "tts_capacity_outdoor", "Места на ОТКРИТО", 13000008);
    bind(edIndoor, "tts_capacity_indoor", "Места на ЗАКРИТО", 13000009);
    bind(edWcCount, "tts_wc_count", "Брой санитарни възли", 13000010);
    bind(chkHasWc, "tts_has_wc", "Тоалетна чиния с промивно у-во", 13000011);
    bind(edRooms, "tts_rooms", "Брой стаи", 13000012);
    bind(edBeds, "tts_beds", "Брой легла", 13000013);
    bind(chkHasSink, "tts_has_sink", "Мивка със студена и топла вода", 13000014);
    bind(chkHasSign, "tts_has_sign", "Външен надпис за вид на обекта", 13000015);
    bind(cbnSeasonal, "tts_seasonal", "Сезонност", 13000016);
    bind(cbnServiceType, "tts_servicetype", "Организационна форма на обслужване", 13000017);
    bind(edClothing, "tts_personnel_clothing", "Работно облекло на персонала", 13000018);
    bind(mmProvidedOther, "tts_provided_otherdocs", "Предоставени документи - други", 13000019);
    bind(mmOtherFindings, "tts_other_findings", "Други констатации", 13000020);
    bind(mmNonconf, "tts_nonconformities", "Несъответствия", 13000021);
    bind(dtpDeadline, "tts_deadline", "Срок за предоставяне на документи", 13000022);
    bind(cbnReqDocs, "tts_docs", "Изисквани документи", 13000023);
    bind(edOtherDocs, "tts_other_docs", "Други изисквани документи", 13000024);
    bind(cbnAuthor, "tts_author_id", "Съставен от", 13000025);
    bind(cbnWitness1, "tts_witness1_id", "Първи свидетел", 13000026);
    bind(cbnWitness2, "tts_witness2_id", "Втори свидетел", 13000027);
    bind(edRepresentative, "tts_representative", "Представител", 13000028);
    bind(cbnReprQuality, "tts_reprquality", "Представител - в качество на ", 13000029);
    bind(cbnAuditSubj, "tts_audit_subjtype", "Тема на проверката - ном. ", 13000031);
    bind(cbnProvidedDocs, "tts_provided_docs", "Предоставени документи - ном. ", 13000032);
    bind(dtpCertDate, "tts_category_date", "Дата на удостоверение", 13000033);
    bind(chkClosedOnCheck, "tts_closedoncheck", "Обектът е затворен по време на проверката", 13000034);
    bind(cbnObjType, "tts_objtype", "КП - Вид обект", 13000035);
    bind(edObjName, "tts_objname", "КП - Обект - наименование", 13000053);
    bind(edObjCity, "tts_objcity", "КП - Обект - Населено място", 13000042);
    bind(edObjAddress, "tts_objaddress", "КП - Обект - Адрес", 13000043);
    bind(edObjPhone, "tts_objphone", "КП - Обект - Телефон", 13000044);
    bind(edObjMobPhone, "tts_objmobphone", "КП - Обект - Моб. Телефон", 13000045);
    bind(edObjEmail, "tts_objemail", "КП - Обект - Ел.Поща", 13000046);
    bind(edObjManager, "tts_objupravitel", "КП - Обект - управител", 13000047);
    bind(cbnObjCategory, "tts_objcategory", "КП - Обект - Категория", 13000049);
    bind(cbnObjZone, "tts_objrajon", "КП - Обект - Район", 13000050);
    bind(chkObj56, "tts_obj56zut", "КП - Обект - По член 56", 13000054);
    bind(edCorName, "tts_username", "КП - Съдържател -Име", 13000101);
    bind(edCorCity, "tts_usercity", "КП - Съдържател - Населено място", 13000102);
    bind(edCorAddr, "tts_useraddress", "КП - Съдържател - Адрес", 13000103);
    bind(edCorPhone, "tts_userphone", "КП - Съдържател - Телефон", 13000104);
    bind(edCorMobPhone, "tts_usermobphone", "КП - Съдържател - Моб. Телефон", 13000105);
    bind(edCorEmail, "tts_useremail", "КП - Съдържател - Ел.Поща", 13000106);
    bind(edCorEIK, "tts_usereik", "КП - Съдържател - ЕИК(Булстат)", 13000107);
    bind(edCorMOL, "tts_userupravitel", "КП - Съдържател - Управител", 13000108);
    bind(cbnCorZone, "tts_userrajon", "КП - Съдържател", 13000110);
    bind(chkPrescrFulfilled, "tts_prescrfullfilled", "КП - Изпълнени предписания", 13000055);
    bind(cbnFailReason, "tts_checkfailreason", "КП - Неуспешна проверка - причина", 13000056);
    bind(edGPSLat, "tts_objgpslat", "КП - GPS Lat", 13000057);
    bind(edGPSLong, "tts_objgpslong", "КП - GPS Long", 13000058);
    bind(chkTaxSecPart, "tts_taxsecpart", "Дължима втора част такса", 1300089);

    // The same fields over the register's current rows, as VNObjects binds them.
    fWcObj = std::make_unique<tdbwctrlext>(fDBMan);
    wcObj = fWcObj.get();
    wcObj->SetSelectFormat(QStringLiteral("select * from vnobjects where vnobj_id=%d"));
    wcObj->SetUpdateFormat(QStringLiteral("update vnobjects set %s where vnobj_id=%d"));
    // Most of these widgets are already bound to the protocol above: edObjName, for example,
    // serves tts_objname through wcProt and the register's row through wcObj. Filling through one
    // binder therefore replaces what the other one showed. edObjStatNum, edObjUdNum and
    // cbnObjStatus are bound to the register alone.
    const std::pair<QWidget*, int> obj[] = {
        {edObjName, 17000001},   {edObjCity, 17000002},      {edObjAddress, 17000003}, {edObjPhone, 17000004},
        {edObjMobPhone, 17000005}, {edObjEmail, 17000006},   {edObjManager, 17000007}, {cbnObjType, 17000008},
        {cbnObjCategory, 17000009}, {cbnObjZone, 17000010},  {edObjStatNum, 17000011}, {edObjUdNum, 17000012},
        {cbnObjStatus, 17000013}, {chkObj56, 17000014},      {edGPSLat, 17000015},     {edGPSLong, 17000016},
    };
    for (const auto& [c, id] : obj)
        vnobjects::BindVNOColumn(*wcObj, c, id);
    fWcCor = std::make_unique<tdbwctrlext>(fDBMan);
    wcCor = fWcCor.get();
    wcCor->SetSelectFormat(QStringLiteral("Select * from Coresp where cor_id=%d"));
    wcCor->SetUpdateFormat(QStringLiteral("update Coresp set %s where cor_id=%d"));
    // The holder's fields are shared in the same way between the protocol and the Coresp row. Only
    // edCorComment has no protocol column, so a stored protocol keeps no copy of the comment.
    const std::pair<QWidget*, int> cor[] = {
        {edCorName, 17000101},  {edCorCity, 17000102},  {edCorAddr, 17000103}, {edCorPhone, 17000104},
        {edCorMobPhone, 17000105}, {edCorEmail, 17000106}, {edCorEIK, 17000107}, {edCorMOL, 17000108},
        {edCorComment, 17000109}, {cbnCorZone, 17000110},
    };
    for (const auto& [c, id] : cor)
        vnobjects::BindVNOColumn(*wcCor, c, id);
}

// ------------------------------------------------------------------ init

void TfrmCPHolder::init(tHQExpBase* HQE)
{
    // Has to come first: the lists, the quick texts and the binders below all work through fDBMan,
    // and the right to tune is asked of the host context.
    InitDocForm(HQE);
    fNoms = std::make_unique<TPlugNoms>(HQE, kPlugId);
    fVnoNoms = std::make_unique<TPlugNoms>(HQE, kVnoPlugId);
    // User class 1 is the administrator. Hiding the buttons is not the only check:
    // sbRegParamsClick and btnTuneClick ask for the class again before they do anything.
    const bool admin = HQE->GetUserClass() == 1;
    sbRegParams->setVisible(admin);
    btnTune->setVisible(admin);
    loadLists();
    // The quick texts of the three fields that offer them.
    fHS = std::make_unique<thintstr>();
    {
        // The quick texts are kept as one text under number 0 of the blob. This store lives only
        // for the reading; saveHints opens its own with the same arguments, and the two sets of
        // arguments must agree.
        tdbputget store(fDBMan, kHintsBlob, QStringLiteral("DBlobs"), QStringLiteral("dblob_id"), QStringLiteral("dblob_num"),
                        QStringLiteral("dblob_bin"));
        fHS->setvalues(store.dbgetvalues(0));
    }
    // The list reports a change through this callback, and the result of saveHints tells it how
    // the writing went. The lambda holds the form's this pointer, so fHS must not outlive the
    // form; being a member, it does not.
    fHS->SetOnSave([this](const QString& text) { return saveHints(text); });
    for (QWidget* w : std::initializer_list<QWidget*>{mmNonconf, mmOtherFindings, edClothing})
        thintstr::NameHotKey(w);
    initSearch();
    bindControls();
    fProgramPath = vnobjects::ReadVardaProgramPath(*fDBMan);
    // A missing program only brings a warning. The form goes on opening, so protocols can still be
    // entered and stored on a workstation that has no Varda program.
    if (!QFileInfo(fProgramPath).isFile())
        ShowMessage(QStringLiteral("Не е намерено приложение за комуникаия с ПП Регистър. \r\n Данните за "
                                   "констативни протоколи НЯМА да бъдат изпратени къв ПП Регистър"));
    initAddress();
}

// Fills the combos from three sources: the numbered lists of fNoms, those of fVnoNoms, and two
// direct queries for the employees and the zones. It runs after both list objects are made and
// also fills the search combos, whose names begin with cbnSrc.
void TfrmCPHolder::loadLists()
{
    cbnType->Init(fNoms->GetFCLFValues(0), 0, 1);
    {
        TParams p;
        // The state value goes into the query as a parameter: addprmvalPNM adds it to p and
        // returns the text that stands for it in the SQL.
        const QString state = TDBBaseMan::addprmvalPNM(p, QStringLiteral("state"), ftString, QStringLiteral("T"));
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wqConstProc"),
                                       FormatSql(QStringLiteral("select res_id,res_txt from resolutors_nom where res_state=%s"), {state}),
                                       &p);
        for (TComboBoxNew* c : {cbnAuthor, cbnWitness1, cbnWitness2, cbnSrcAuthor, cbnSrcWitness})
            c->Init(*ds, 0, 1);
        // The query name is used again for the zones just below, so the data set is given back
        // before the next GetDS asks under the same name.
        fDBMan->freeDS(QStringLiteral("wqConstProc"));
    }
    {
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wqConstProc"), QStringLiteral("Select zn_id,zn_txt from zone_nom"));
        cbnObjZone->Init(*ds, 0, 1);
        cbnCorZone->Init(*ds, 0, 1);
        fDBMan->freeDS(QStringLiteral("wqConstProc"));
    }
    // List 5 feeds three combos: the status found by the inspection, the object's status in the
    // register and the status criterion of the search. A change to that list shows in all three.
    const std::pair<TComboBoxNew*, int> lists[] = {
        {cbnConstrType, 1}, {cbnBuildingType, 2}, {cbnSeasonal, 3}, {cbnServiceType, 4}, {cbnStatut, 5},
        {cbnObjStatus, 5},  {cbnSrcStatut, 5},    {cbnAuditSubj, 6}, {cbnReprQuality, 7}, {cbnFailReason, 8},
    };
    for (const auto& [c, n] : lists)
        c->Init(fNoms->GetFCLFValues(n), 0, 1);
    loadObjTypes();
    cbnRelation->Init(fVnoNoms->GetFCLFValues(2), 0, 1);
    // The first kind of relation is preselected for a new protocol; with an empty list the index
    // becomes -1, which is no choice. showplug later sets -1 for a stored protocol on purpose.
    cbnRelation->SetItemIndex(cbnRelation->Count() > 0 ? 0 : -1);
    cbnObjCategory->Init(fVnoNoms->GetFCLFValues(3), 0, 1);
}

// Also called after the clerk has edited the list, so the id chosen is remembered, the list is
// filled again and the same id is selected by value. Keeping the position instead would pick
// another type if entries were added or moved.
void TfrmCPHolder::loadObjTypes()
{
    const int keep = cbnObjType->Get_ID();
    cbnObjType->Init(fVnoNoms->GetFCLFValues(1), 0, 1);
    cbnObjType->setidx(keep);
}

// The address editor is a separate object whose panel is docked into grpObjAddress. That loan is
// why the destructor must return the panel before it destroys the editor.
void TfrmCPHolder::initAddress()
{
    fAddress = std::make_unique<TfrmAddress>();
    fAddress->SetShowMode(asmOther);
    fAddress->init(fDBMan);
    fAddress->DockAddressPanel(grpObjAddress);
    fAddress->SetDefaultMunicipality(217);
    fAddress->ClearAddress();
}

// Writes the whole text back to the place init read it from. The outcome is handed to the caller
// unchanged, so a failed write is reported by the list that asked for it.
bool TfrmCPHolder::saveHints(const QString& text)
{
    tdbputget store(fDBMan, kHintsBlob, QStringLiteral("DBlobs"), QStringLiteral("dblob_id"), QStringLiteral("dblob_num"),
                    QStringLiteral("dblob_bin"));
    return store.dbputvalues(0, text);
}

// ------------------------------------------------------------------ modes

void TfrmCPHolder::clearInput()
{
    // The handler is called directly, so fDii and the save button are brought up to date whether
    // or not setting the index raises a signal. With no types in the list this step is skipped and
    // the previous fDii stays.
    if (cbnType->Count() > 0) {
        cbnType->SetItemIndex(0);
        cbnTypeChange();
    }
    dtpProtDate->SetDate(Now());
    dtpRegDate->SetDate(Now());
    dtpInspDate->SetDate(TDateTime(std::floor(Date().Value) + 10.0 / 24.0));
    // This time outlives the clearing of the date below. When the clerk later ticks chkInspDate,
    // the empty date becomes now and chkInspDateClick then applies this time, so the first
    // proposal is the current day at 10:00.
    tmInspTime->setTime(QTime(10, 0));
    dtpCertDate->Clear();
    dtpDeadline->Clear();
    // setChecked does not run the click handlers, so they are called right after the loop. With
    // the boxes unticked, each handler empties and hides its picker.
    for (QCheckBox* box : {chkDeadline, chkInspDate, chkCertDate})
        box->setChecked(false);
    chkDeadlineClick();
    chkInspDateClick();
    chkCertDateClick();
    edNumber->clear();
    lblClosed->clear();
    fClosed = false;
    if (fLinksDS)
        fLinksDS.reset();
    grdLinks->SetDataSet(TDataSetPtr());
    if (fAddress) {
        fAddress->SetDefaultMunicipality(217);
        fAddress->ClearAddress();
    }
}

// Puts the form back to an empty state and then shows or hides what the mode needs. It can run
// before init, hence the tests of wcProt and fAddress. Showing a stored protocol is a separate
// step, made by showplug afterwards.
void TfrmCPHolder::setShowMode(tShowMode mode)
{
    // The mode is kept before anything else because clearInput, through cbnTypeChange, asks
    // ShowMode() to decide whether the save button is on.
    KeepShowMode(mode);
    if (wcProt) {
        wcProt->ClearControls();
        wcObj->ClearControls();
        wcCor->ClearControls();
    }
    pcData->SetActivePage(tsPersons);
    fInEdit = false;
    btnDocument->hide();
    // Must come before clearInput as well: cbnTypeChange touches the save button only while the
    // key is 0, so with the previous document's key still set the button would keep its old state.
    DocKey().Set(0);
    clearInput();
    if (mode == smInput) {
        pcHolder->SetSheetVisible(tsInput, true);
        pcHolder->SetSheetVisible(tsSearch, false);
        pcHolder->tabBar()->hide();
        btnDocument->setEnabled(true);
        btnEdit->hide();
        sbManualNum->show();
        sbManualNum->setChecked(false);
        setNumberTyped(false);
        pnlHolderButtons->show();
        SetObject(0);
        if (wcProt)
            wcProt->setEditMode(0);
        grdLinks->setEnabled(true);
        grpLinks->show();
        btnSend2Register->hide();
        btnSendInfo->hide();
        if (fAddress) {
            fAddress->SetShowButtons(false);
            fAddress->SetInInsert(true);
        }
        // The object is chosen once the form stands.
        AfterShow([this] { guarded(QString(), [&] { chooseObject(); }); });
    } else {
        pcHolder->SetSheetVisible(tsInput, true);
        pcHolder->SetSheetVisible(tsSearch, false);
        pcHolder->tabBar()->show();
        sbManualNum->hide();
        setNumberTyped(false);
        pnlHolderButtons->hide();
        btnSearchEIK->hide();
        grdLinks->setEnabled(false);
        grpLinks->hide();
        btnSend2Register->show();
        btnSendInfo->show();
        if (fAddress) {
            fAddress->SetInInsert(false);
            fAddress->SetShowButtons(true);
            fAddress->SetInEdit(false);
        }
        AfterShow({});
    }
    // The first sheet is brought forward once the sheets have their visibility, and showEditState
    // comes last because it settles the title, the locks and the number field from the key that
    // has just been reset.
    pcHolder->SetActivePage(tsInput);
    showEditState();
}

// Runs after the form is shown for a new protocol. A protocol cannot be entered without an object,
// so a refused choice ends the form: the message is shown, the input is discarded and the closing
// is posted instead of being done inside this call.
void TfrmCPHolder::chooseObject()
{
    // The call was queued earlier, so the state is tested again. If the mode has changed
    // meanwhile, a document is shown or an object is already set, the question is not asked.
    if (ShowMode() != smInput || DocId() > 0 || fObjId > 0)
        return;
    const int id = vnobjects::ChooseOrEnterObject(fHQE);
    if (id <= 0) {
        ShowMessage(QStringLiteral("За да въведете констативен протокол трябва да изберете или въведете обект"));
        DiscardInput();
        PostClose();
        return;
    }
    SetObject(id);
}

// The number and the registration date go together: both can be typed only under manual numbering.
// The number becomes read-only and not disabled, so it still receives the mouse press that
// eventFilter turns into a click on sbManualNum.
void TfrmCPHolder::setNumberTyped(bool typed)
{
    edNumber->setReadOnly(!typed);
    dtpRegDate->setEnabled(typed);
}

// The button is checkable, so isChecked() already holds the new state here. For a stored protocol
// nothing changes, since its number stays as registered.
void TfrmCPHolder::sbManualNumClick()
{
    guarded(QString(), [&] {
        if (fInEdit || DocId() > 0)
            return;
        setNumberTyped(sbManualNum->isChecked());
        if (sbManualNum->isChecked())
            edNumber->setFocus();
    });
}

// Loads a stored protocol in a fixed order: type, bound fields, time and boxes derived from the
// dates, then the key, the address and the closed state. It ends in view mode. When no row is
// found, the fields and the key stay as they were.
void TfrmCPHolder::showplug(int docId)
{
    // The left join starts from documents, so a document without a TOTessaro row still gives one
    // row with its number and dates; the protocol's columns are then null. The data set is not
    // empty only if the document itself exists.
    TDataSetPtr ds = fDBMan->GetDS(
        QStringLiteral("DTTS"),
        FormatSql(QStringLiteral("select d.doc_idtxt, d.doc_dtzav, d.doc_dtclose, d.doc_str1, d.doc_about, d.doc_dtcor, t.* "
                                 "from documents d left join TOTessaro t on t.tts_id=d.doc_id where d.doc_id=%d"),
                  {docId}));
    if (!ds->IsEmpty()) {
        cbnType->setidx(ds->FieldByName(QStringLiteral("tts_type")).AsInteger());
        wcProt->fillctrls(*ds);
        // The time picker is taken from the loaded date before the boxes are handled.
        // chkInspDateClick writes the picker's time into the date, so an outdated time here would
        // overwrite the stored one: a protocol of 14:30 would turn into 10:00 after a cleared
        // form.
        tmInspTime->setTime(dtpInspDate->HasDate() ? dtpInspDate->Date().ToQDateTime().time() : QTime(10, 0));
        fObjId = ds->FieldByName(QStringLiteral("tts_objid")).AsInteger();
        edNumber->setText(ds->FieldByName(QStringLiteral("doc_idtxt")).AsString());
        dtpProtDate->SetDate(ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime());
        dtpRegDate->SetDate(ds->FieldByName(QStringLiteral("doc_dtcor")).AsDateTime());
        // The boxes have no column of their own, so they follow from the dates. A value of 1.0 or
        // less counts as no date, which covers a zero stored instead of null; the handler below
        // then empties and hides the picker.
        chkDeadline->setChecked(dtpDeadline->HasDate() && dtpDeadline->Date().Value > 1.0);
        chkInspDate->setChecked(dtpInspDate->HasDate() && dtpInspDate->Date().Value > 1.0);
        chkCertDate->setChecked(dtpCertDate->HasDate() && dtpCertDate->Date().Value > 1.0);
        chkDeadlineClick();
        chkInspDateClick();
        chkCertDateClick();
        DocKey().Set(docId);
        // An id of 0 or less means the protocol has no structured address, and the editor is then
        // left as it is.
        const int addressId = ds->FieldByName(QStringLiteral("tts_addressid")).AsInteger();
        if (addressId > 0 && fAddress)
            fAddress->LoadAddress(addressId);
        // A closed protocol is not edited.
        fClosed = ShowCloseDate(lblClosed, ds->FieldByName(QStringLiteral("doc_dtclose")).AsDateTime(),
                                QStringLiteral("Документът не е приключен"));
        // Read again from the type that was just set, so fDii matches this protocol even if setidx
        // raised no change signal.
        fDii = fNoms->GetdiiById(cbnType->Get_ID());
        // The kind of relation is the register's, not the protocol's.
        cbnRelation->SetItemIndex(-1);
        // Done after the fields and dates are filled, because the time handler above reports to
        // wcProt through ControlExit as a clerk's change would. The loading itself should not
        // count as an edit.
        wcProt->ClearEditFlg();
    }
    fDBMan->freeDS(QStringLiteral("DTTS"));
    // Called also when no row was found, so the header, locks and buttons always match the key and
    // the closed state that now hold.
    SetInEdit(false);
}

// ------------------------------------------------------------------ edit state

void TfrmCPHolder::SetInEdit(bool on)
{
    // The wish to edit is granted only for a stored, unclosed protocol. SetInEdit(true) on a
    // closed one, or with key 0, leaves fInEdit false, so callers have to test the flag
    // afterwards, as btnEditClick does.
    fInEdit = on && DocId() > 0 && !fClosed;
    showEditState();
}

// Derives titles, locks and buttons from three facts: the key, fInEdit and fClosed. Change those
// first and then call this; it does not alter them itself.
void TfrmCPHolder::showEditState()
{
    // A key of 0 is a new protocol. The type and the dates are open, the number follows the manual
    // button, and the save button is left to cbnTypeChange, which knows whether the type has its
    // registration data.
    if (DocId() <= 0) {
        grpHeader->setTitle(QStringLiteral("Регистриране на Констативен протокол"));
        tbx::ui::SetCaptionColour(grpHeader, QColor(0, 0, 0));
        cbnType->setEnabled(true);
        SetShowLocked(cbnRelation, false);
        SetShowLocked(edNumber, false);
        dtpProtDate->setEnabled(true);
        setNumberTyped(sbManualNum->isChecked());
        return;
    }
    // What only the register holds (the object's numbers and status, the
    // holder's comment and kind) is shown, never edited, on a stored
    // protocol; the protocol's own copy follows its edit state.
    wcObj->setEditMode(1);
    wcCor->setEditMode(1);
    SetShowLocked(cbnRelation, true);
    SetShowLocked(edNumber, true);
    dtpProtDate->setEnabled(false);
    if (fInEdit) {
        grpHeader->setTitle(QStringLiteral("Редактиране данни за констативен протокол № ") + edNumber->text());
        tbx::ui::SetCaptionColour(grpHeader, QColor(255, 0, 0));
        btnSave->setEnabled(true);
        btnEdit->hide();
        // In this form, mode 2 is used for editing, 1 for showing and 0 for a new protocol. wcProt
        // is set after wcObj and wcCor because they share widgets such as edObjName: the
        // register's binders first lock them, and this call then opens the protocol's own copy.
        wcProt->setEditMode(2);
    } else {
        grpHeader->setTitle(QStringLiteral("Документ № ") + edNumber->text());
        tbx::ui::SetCaptionColour(grpHeader, QColor(0, 0, 0));
        btnSave->setEnabled(false);
        btnEdit->setVisible(!fClosed);
        wcProt->setEditMode(1);
    }
    // The type, the number and the dates stay as registered.
    cbnType->setEnabled(false);
    sbManualNum->hide();
    setNumberTyped(false);
    grdLinks->setEnabled(fInEdit);
    // None of these widgets is bound to a column, so wcProt's edit mode does not reach them and
    // they are switched by hand. A new helper button or date box has to be added to this list, or
    // it would stay usable on a protocol that is only shown.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAuthor, btnWitness1, btnWitness2, chkDeadline, chkInspDate,
                                                      chkCertDate, tmInspTime, btnClothingHint, btnFindingsHint, btnNonconfHint})
        w->setEnabled(fInEdit);
}

void TfrmCPHolder::btnEditClick()
{
    guarded(QString(), [&] {
        SetInEdit(true);
        if (fInEdit)
            pcData->SetActivePage(tsPersons);
    });
}

// ------------------------------------------------------------------ the type

void TfrmCPHolder::cbnTypeChange()
{
    const int id = cbnType->Get_ID();
    // A negative id means no type is chosen. The registration data is dropped together with the
    // save button, so nothing can be stored under the previous type's settings.
    if (id < 0) {
        fDii.clear();
        sbRegParams->setEnabled(false);
        btnSave->setEnabled(false);
        return;
    }
    sbRegParams->setEnabled(true);
    // fNoms exists only after init; before that the text stays empty, which also keeps the save
    // button off.
    fDii = fNoms ? fNoms->GetdiiById(id) : QString();
    // Saving a new protocol needs both the input mode and a type with registration data. For a
    // stored one the button belongs to showEditState and is not touched here.
    if (DocId() == 0)
        btnSave->setEnabled(ShowMode() == smInput && !fDii.isEmpty());
}

void TfrmCPHolder::sbRegParamsClick()
{
    guarded(QString(), [&] {
        const int id = cbnType->Get_ID();
        if (id < 0 || !fHQE || fHQE->GetUserClass() != 1)
            return;
        fNoms->EditRegParams(id, cbnType->Text());
        // The parameters of this type may just have changed, so the cached text is read again and
        // the save button judged anew. A type without them can thus be set up and used without
        // choosing it a second time.
        fDii = fNoms->GetdiiById(id);
        if (DocId() == 0)
            btnSave->setEnabled(ShowMode() == smInput && !fDii.isEmpty());
    });
}

// ------------------------------------------------------------------ small handlers

void TfrmCPHolder::btnEmployeeClick(QToolButton* button)
{
    guarded(QString(), [&] {
        // An id of 0 or less means nobody was chosen, and the combo keeps its value.
        const int id = fHQE->SelectUser();
        if (id <= 0)
            return;
        // The order matches the tags given in buildPersonsPage. The range test below keeps a
        // button with another tag from reaching past the array; note that a missing property reads
        // as 0, which is the author.
        TComboBoxNew* combos[] = {cbnAuthor, cbnWitness1, cbnWitness2};
        const int tag = button->property("tag").toInt();
        if (tag >= 0 && tag < 3)
            combos[tag]->Set_ID(id);
    });
}

// A date box ticked shows its picker (an empty date becomes now); unticked it
// hides the picker, and the date it held is no longer part of the protocol.
void TfrmCPHolder::showDatePicker(QCheckBox* box, TDateEdit* picker)
{
    // The date is filled in only when there is none, so a date loaded by showplug survives the
    // call made for its ticked box. Unticking does erase it: ticking again gives the current
    // moment, not the earlier date.
    if (box->isChecked()) {
        if (!picker->HasDate())
            picker->SetDate(Now());
        picker->show();
    } else {
        picker->Clear();
        picker->hide();
    }
}

void TfrmCPHolder::chkDeadlineClick()
{
    guarded(QString(), [&] { showDatePicker(chkDeadline, dtpDeadline); });
}

// The inspection date has a second picker for the time, shown and hidden along with the box. On
// ticking, the chosen time is put into the date at once, because showDatePicker may have filled in
// the current moment.
void TfrmCPHolder::chkInspDateClick()
{
    guarded(QString(), [&] {
        showDatePicker(chkInspDate, dtpInspDate);
        tmInspTime->setVisible(chkInspDate->isChecked());
        if (chkInspDate->isChecked())
            tmInspTimeChange();
    });
}

void TfrmCPHolder::chkCertDateClick()
{
    guarded(QString(), [&] { showDatePicker(chkCertDate, dtpCertDate); });
}

void TfrmCPHolder::cbnReqDocsChange()
{
    guarded(QString(), [&] {
        // With nothing ticked the deadline is left alone. Otherwise the choice decides it: ids 1
        // and 3 tick the box and give an empty deadline the current date, while any choice that
        // includes 0 unticks the box and empties the deadline.
        const std::vector<int> ids = cbnReqDocs->CheckedIdList();
        if (ids.empty())
            return;
        const bool none = std::find(ids.begin(), ids.end(), 0) != ids.end();
        chkDeadline->setChecked(!none);
        chkDeadlineClick();
    });
}

// Merges the time picker into the one stored value, tts_start_time. Without a date there is
// nothing to attach the time to, so the call does nothing.
void TfrmCPHolder::tmInspTimeChange()
{
    guarded(QString(), [&] {
        if (!dtpInspDate->HasDate())
            return;
        const QTime t = tmInspTime->time();
        // The whole part of the value is the day and the fraction is the part of the day. For
        // 14:30 the minutes are 14 * 60 + 30 = 870, and 870 / 1440 is about 0.604, so day 45000.3
        // becomes 45000.604. The floor removes the earlier time first, and seconds are not kept.
        dtpInspDate->SetDate(TDateTime(std::floor(dtpInspDate->Date().Value) + (t.hour() * 60 + t.minute()) / 1440.0));
        // The date was changed from code and the clerk never left the picker, so the binder is
        // told of it here.
        wcProt->ControlExit(dtpInspDate);
    });
}

// Opens the editing of list 1, the object types, and loads the list again afterwards whether or
// not anything was changed; the chosen type is kept by loadObjTypes.
void TfrmCPHolder::cbnObjTypeKeyCtrlEnter()
{
    guarded(QString(), [&] {
        fVnoNoms->EditFCLFValues(1, QStringLiteral("Въведете/редактирайте стойности за вид обект"));
        loadObjTypes();
    });
}

// Gives the heading of the quick texts. edClothing is the case that falls through, so a fourth
// field would get the clothing caption until it has a branch of its own.
QString TfrmCPHolder::tagCaption(QWidget* field) const
{
    if (field == mmNonconf)
        return QStringLiteral("Несъответствия със закона за туризма");
    if (field == mmOtherFindings)
        return QStringLiteral("Други констатации");
    return QStringLiteral("Работно облекло");
}

// Shared by the "..." buttons, the hot key and the Ctrl+Shift click. A stored protocol that is not
// being edited is refused here, because the keyboard and mouse ways in do not depend on the
// disabled buttons. The focus returns to the field so that typing can go on.
void TfrmCPHolder::btnHintClick(QWidget* field)
{
    guarded(QString(), [&] {
        if (DocId() > 0 && !fInEdit)
            return;
        // The lists are the form's wherever its sheet stands (lent to the host's window, say).
        fHS->ShowList(field, tagCaption(field), QStringLiteral("frmCPHolder.") + field->objectName());
        field->setFocus();
    });
}

// Shows the register's form for the object. That form is reached through a global pointer while
// the local owner is what deletes it, so the pointer is cleared as soon as the owner has let go.
void TfrmCPHolder::btnShowObjClick()
{
    guarded(QString(), [&] {
        if (fObjId <= 0)
            return;
        vnobjects::frmVNObject = new vnobjects::TfrmVNObject;
        std::unique_ptr<vnobjects::TfrmVNObject> owner(vnobjects::frmVNObject);
        vnobjects::frmVNObject->InitForm(fHQE);
        vnobjects::frmVNObject->SetShowMode(vnobjects::osmView);
        vnobjects::frmVNObject->ShowObject(fObjId);
        owner.reset();
        vnobjects::frmVNObject = nullptr;
        // A new protocol takes the object as it stands now; a stored one keeps
        // the object as it was found.
        if (DocId() == 0)
            wcObj->FillCtrls(fObjId);
    });
    // The lambda's own clearing is skipped if an exception leaves it early, while owner still
    // deletes the form. This line clears the global pointer on that path too, once guarded has
    // returned.
    vnobjects::frmVNObject = nullptr;
}

// Ownership works as in btnShowObjClick: owner deletes the form, and the global pointer is cleared
// both inside and after the guarded part.
void TfrmCPHolder::btnReportsClick()
{
    guarded(QString(), [&] {
        vnobjects::frmObjReport = new vnobjects::TfrmObjReport;
        std::unique_ptr<vnobjects::TfrmObjReport> owner(vnobjects::frmObjReport);
        vnobjects::frmObjReport->Init(fHQE);
        vnobjects::frmObjReport->SetShowMode(vnobjects::smSprawka);
        ShowModal(vnobjects::frmObjReport);
        owner.reset();
        vnobjects::frmObjReport = nullptr;
    });
    vnobjects::frmObjReport = nullptr;
}

void TfrmCPHolder::btnDocumentClick()
{
    guarded(QString(), [&] {
        // The id is taken before the form closes, so the host is asked for the document with a
        // value that the closing cannot change.
        const int id = DocId();
        if (id <= 0)
            return;
        btnDocument->hide();
        close();
        fHQE->ShowDocumentInfo(id);
    });
}

void TfrmCPHolder::btnTuneClick()
{
    guarded(QString(), [&] {
        // The program every workstation runs is set by an administrator only.
        if (fHQE->GetUserClass() != 1)
            return;
        TfrmTOTune dlg;
        dlg.InitFrm(fHQE, vnobjects::kVardaSettingsKey, QStringLiteral("Път до приложение за импорт"), QString());
        ShowModal(&dlg);
        // The path is read again whichever way the dialog ended. ExportCP2Varda passes
        // fProgramPath on, so the next hand-over uses the new program without reopening the form.
        fProgramPath = vnobjects::ReadVardaProgramPath(*fDBMan);
    });
}

// ------------------------------------------------------------------ keys

bool TfrmCPHolder::eventFilter(QObject* watched, QEvent* event)
{
    // Collects the form's keyboard and mouse shortcuts. A branch that handles a key returns true,
    // which stops the event there; everything else goes on to TDocForm. The hint fields are
    // matched by pointer, so the order of the tests below decides what a key means.
    auto* w = qobject_cast<QWidget*>(watched);
    const bool hintField = w == mmNonconf || w == mmOtherFindings || w == edClothing;
    if (watched == edNumber && event->type() == QEvent::MouseButtonPress) {
        // click() toggles the button and runs sbManualNumClick, which opens the field and gives it
        // the focus. The press itself is not consumed and still reaches the field. Where the
        // button is hidden, as on stored protocols, the number stays closed.
        if (sbManualNum->isVisibleTo(this) && sbManualNum->isEnabled() && !sbManualNum->isChecked())
            sbManualNum->click();
    } else if (hintField && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && (m->modifiers() & Qt::ControlModifier) && (m->modifiers() & Qt::ShiftModifier)) {
            btnHintClick(w);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only these three modifiers are kept, because Qt adds KeypadModifier to the numeric pad's
        // Enter. Without the mask, Ctrl+Enter on the pad would not equal ControlModifier and the
        // comparisons below would miss it.
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (hintField && thintstr::IsHotKey(k->key(), mods)) {
            btnHintClick(w);
            return true;
        }
        if (isEnter(k) && mods == Qt::ControlModifier) {
            // cbnObjType stands inside grpObject, so it is tested before the groups; otherwise
            // Ctrl+Enter on it would start the object search instead of opening the list of types.
            if (w == cbnObjType) {
                cbnObjTypeKeyCtrlEnter();
                return true;
            }
            // Only a field the clerk may type into searches.
            if (grpHolder->isAncestorOf(w) && !IsShowLocked(w)) {
                holderKeyCtrlEnter();
                return true;
            }
            if (grpObject->isAncestorOf(w) && !IsShowLocked(w)) {
                objectKeyCtrlEnter();
                return true;
            }
        }
        // Plain Enter searches only in the EIK field. In the other watched fields it goes on to
        // the base class.
        if (isEnter(k) && mods == Qt::NoModifier && w == edCorEIK) {
            btnSearchEIKClick();
            return true;
        }
    }
    return TDocForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ the hand-over

void TfrmCPHolder::ExportCP2Varda(int DocID, int ObjID)
{
    // The form supplies the context, the program path and the time limit, and the shared routine
    // does the work. The outcome comes back through the callback, which records it under the
    // document id it is given. The callback uses this form, so the form has to exist when it is
    // called.
    vnobjects::HandOverToVarda({fHQE, fDBMan, fProgramPath, vnobjects::kVardaTimeoutMs,
                                [this](int code, int docId, TDateTime time) { SaveVardaSend(code, docId, time); }},
                               DocID, ObjID, vnobjects::edtProtocol);
}

// Adds the protocol's table and columns to the shared routine; it is the target of the callback
// given in ExportCP2Varda.
void TfrmCPHolder::SaveVardaSend(int Code, int DocID, TDateTime Time)
{
    vnobjects::SaveVardaSend(*fDBMan, ProtocolSendLog(), Code, DocID, Time);
}

// The result is returned in Text. The caller starts with an empty string and takes an empty one
// afterwards as no history to show.
void TfrmCPHolder::GetVardaSendHistory(int DocID, QString& Text)
{
    vnobjects::GetVardaSendHistory(*fDBMan, ProtocolSendLog(), DocID, Text);
}

// Only a stored protocol can be handed over. It goes with fObjId, which showplug took from the
// protocol's own row, so the register receives the object this protocol was made for.
void TfrmCPHolder::btnSend2RegisterClick()
{
    guarded(QString(), [&] {
        if (DocId() > 0)
            ExportCP2Varda(DocId(), fObjId);
    });
}

// Shows the record of earlier sendings. When the history comes back empty there is no message at
// all, so a click without a visible result is the normal outcome for a protocol that has none.
void TfrmCPHolder::btnSendInfoClick()
{
    guarded(QString(), [&] {
        QString text;
        GetVardaSendHistory(DocId(), text);
        if (!text.isEmpty())
            ShowMessage(text);
    });
}

} // namespace tessaro
