// The projects form's layout, its modes, the shown project, its edit state,
// the type with its stages and registration parameters, the classifier
// editors and the leader and consultant pickers.
#include "pelvane/projects/PRholder.h"

#include "host/comps/Dialogs.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/common/KeyFilters.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using namespace tbx;

namespace pelvane {

namespace {

// Both the main Return key and the keypad Enter count, and other modifiers may be held along with
// Ctrl. The type is tested before the cast because only key events may be read as QKeyEvent.
bool isCtrlEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier);
}

} // namespace

TfrmPRHolder::TfrmPRHolder(QWidget* parent) : TDocForm(parent)
{
    // The controls come first, since SetLentParts is given two of them. The form can work with
    // data only after init, which brings the host and its database.
    buildUi();
    SetLentParts(tsINShow, bgbSearch);
}

TfrmPRHolder::~TfrmPRHolder()
{
    // The binder goes before the controls it watches.
    fWctr.reset();
}

// ------------------------------------------------------------------ layout

void TfrmPRHolder::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmPRHolder"));
    setWindowTitle(QStringLiteral("Проекти"));
    resize(1120, 700);
    // Runs before the pages are put together, because the search page takes bgbSearch, which is
    // not made in this method.
    buildSearchUi();
    auto picked = [](QWidget* field, QWidget* button) { return Row({Item(field).Stretch(1), Item(button)}); };
    // These are made ahead because the layout expression below uses them as ready pointers.
    TBX_NEW(sbRegParams);
    TBX_NEW(sbHandNumber);
    TBX_NEW(sbLeader);
    TBX_NEW(sbConsultant);
    TBX_NEW(pnlProject);
    Apply(pnlProject, Row({
        Column({
            Group(TBX_NEW(grpProject), QStringLiteral("Регистриране на проект"), Grid(1, {
                Field(QStringLiteral("Вид "), picked(TBX_NEW(cbnPrjType), sbRegParams)),
                Field(QStringLiteral("Номер"), Row({Item(TBX_NEW(edPrjNumber)).Stretch(1), Item(sbHandNumber), Spacing(12),
                                                    Label(QStringLiteral("Регистриран на")), Item(TBX_NEW(dtpRegDate))})),
            })),
            Label(QStringLiteral("Наименование на проекта")),
            Item(TBX_NEW(edPrjName)),
            Label(QStringLiteral("Кратко описание на проекта")),
            Item(TBX_NEW(mmPrjAbout)),
            Group(TBX_NEW(grpCharacter), QStringLiteral("Характеристики"), Column({
                Item(TBX_NEW(lblClose)),
                Grid(2, {
                    Field(QStringLiteral("Нач. дата"), Item(TBX_NEW(dtpStart))),
                    Field(QStringLiteral("Срок за кандидатстване"), Item(TBX_NEW(dtpApplay))),
                    Field(QStringLiteral("Крайна дата"), Item(TBX_NEW(dtpEnd))),
                }),
                Grid(1, {
                    Field(QStringLiteral("Финансиране"), Item(TBX_NEW(cbnFinance))),
                    Field(QStringLiteral("Статус"), Item(TBX_NEW(cbnStatus))),
                    Field(QStringLiteral("Програма"), Item(TBX_NEW(edProgram))),
                    Field(QStringLiteral("Изпълнител"), Item(TBX_NEW(edExecutor))),
                    Field(QStringLiteral("Място на изпълнение"), Item(TBX_NEW(edPlace))),
                    Field(QStringLiteral("Етапи"), Item(TBX_NEW(cbnEtaps))),
                }),
            })),
            Stretch(),
        }).Stretch(1),
        Column({
            Label(QStringLiteral("Цели на проекта")),
            Item(TBX_NEW(mmPurpose)),
            Label(QStringLiteral("Резултати от изпълнението на проекта")),
            Item(TBX_NEW(mmResults)),
            Group(TBX_NEW(grpEmployees), QStringLiteral("Служители участващи в проекта"), Column({
                Grid(1, {
                    Field(QStringLiteral("Ръководител"), picked(TBX_NEW(cbnLeader), sbLeader)),
                    Field(QStringLiteral("Консултант"), picked(TBX_NEW(edConsultant), sbConsultant)),
                }),
                Label(QStringLiteral("Екип на проекта")),
                Item(TBX_NEW(lbTeam)),
                Row({Stretch(), Item(TBX_NEW(btnTeam))}),
            })),
            Group(TBX_NEW(grpHanding), QStringLiteral("Данни при подаване на проекта"), Grid(2, {
                Field(QStringLiteral("Входящ номер"), Item(TBX_NEW(edHandingNbr))),
                Field(QStringLiteral("от дата"), Item(TBX_NEW(dtpHandingDate))),
                Field(QStringLiteral("Сума кандидатстване"), Item(TBX_NEW(edWantedPrice))),
            })),
            Group(TBX_NEW(grpApproval), QStringLiteral("Данни при одобрение на проект"), Grid(2, {
                Field(QStringLiteral("№ договор (сигнатура)"), Item(TBX_NEW(edSignature))),
                Field(QStringLiteral("от дата"), Item(TBX_NEW(dtpSignatureDate))),
                Field(QStringLiteral("Одобрена сума"), Item(TBX_NEW(edApprovedPrice))),
            })),
            Stretch(),
        }).Stretch(1),
    }));
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsINShow), QStringLiteral("Нов Проект"), Column({
            Item(pnlProject).Stretch(1),
            Item(TBX_NEW(pnlButtons)),
        })),
        Page(TBX_NEW(tsSearch), QStringLiteral("Проекти Търсене"), Column({Item(bgbSearch), Stretch()})),
    }));
    pnlProject->layout()->setContentsMargins(0, 0, 0, 0);
    Apply(pnlButtons, Row({Stretch(), Item(TBX_NEW(btnSave)), Item(TBX_NEW(btnEdit)), Item(TBX_NEW(btnDocument))}));
    pnlButtons->layout()->setContentsMargins(0, 0, 3, 0);
    pnlButtons->layout()->setSpacing(3);

    tbx::ui::KeepLabelColours(grpProject);
    sbRegParams->setText(QStringLiteral("..."));
    sbRegParams->setToolTip(QStringLiteral("Настройва параметрите за регистрация на избраният тип проект"));
    sbHandNumber->setText(QStringLiteral("#"));
    sbHandNumber->setCheckable(true);
    sbHandNumber->setToolTip(QStringLiteral("Ръчно задаване на номер"));
    dtpRegDate->SetWithTime(true);
    dtpRegDate->setMinimumWidth(160);
    mmPrjAbout->setFixedHeight(72);
    mmPurpose->setFixedHeight(72);
    mmResults->setFixedHeight(72);
    lbTeam->setFixedHeight(88);
    sbLeader->setText(QStringLiteral("..."));
    sbLeader->setToolTip(QStringLiteral("Избор на ръководител"));
    sbConsultant->setText(QStringLiteral("..."));
    sbConsultant->setToolTip(QStringLiteral("Избор на консултант от кореспондентите"));
    btnTeam->setText(QStringLiteral("Избор на Служители работещи по проекта"));
    cbnEtaps->SetCheckBoxes(true);
    // An empty contract date shows a blank, a chosen one dd.MM.yyyy.
    // A click lands in the picker's own edit.
    for (TDateEdit* d : {dtpStart, dtpApplay, dtpEnd, dtpHandingDate, dtpSignatureDate}) {
        d->setMinimumWidth(110);
        d->installEventFilter(this);
        // The picker and its inner edit both get the filter; eventFilter works out the picker from
        // either.
        if (auto* inner = d->findChild<QLineEdit*>())
            inner->installEventFilter(this);
    }
    SetKeyFilter(edWantedPrice, kfRealNumber);
    SetKeyFilter(edApprovedPrice, kfRealNumber);
    btnSave->setText(QStringLiteral("Запис"));
    btnEdit->setText(QStringLiteral("Редактиране"));
    btnEdit->setCheckable(true);
    btnDocument->setText(QStringLiteral("Документ"));

    connect(cbnPrjType, &TComboBoxNew::Changed, this, [this] { guarded(QString(), [&] { cbnPrjTypeChange(); }); });
    connect(sbRegParams, &QToolButton::clicked, this, &TfrmPRHolder::sbRegParamsClick);
    connect(sbHandNumber, &QToolButton::clicked, this, &TfrmPRHolder::sbHandNumberClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmPRHolder::btnSaveClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmPRHolder::btnEditClick);
    connect(btnDocument, &QPushButton::clicked, this, &TfrmPRHolder::btnDocumentClick);
    connect(btnTeam, &QPushButton::clicked, this, &TfrmPRHolder::btnTeamClick);
    connect(sbLeader, &QToolButton::clicked, this, &TfrmPRHolder::sbLeaderClick);
    connect(sbConsultant, &QToolButton::clicked, this, &TfrmPRHolder::sbConsultantClick);
    for (QWidget* w : {static_cast<QWidget*>(cbnPrjType), static_cast<QWidget*>(cbnFinance),
                       static_cast<QWidget*>(cbnStatus), static_cast<QWidget*>(cbnEtaps)})
        w->installEventFilter(this);
    // Last, because the binder is given pointers to controls that must already exist.
    bindControls();
}

// The binder writes the project's columns into its pelvane row and the
// subject, the leader and the end date into its host document, each by its
// own statement with the value bound.
void TfrmPRHolder::bindControls()
{
    // Made without a database; init hands it over. In both formats %d stands for the document id,
    // which is also the key of the pelvane row.
    fWctr = std::make_unique<tdbwctrlext>(nullptr);
    fWctr->SetUpdateFormat(QStringLiteral("update pelvane set %s where plv_id=%d"));
    fWctr->SetSelectFormat(QStringLiteral("select * from pelvane where plv_id=%d"));
    // In col, a plain name is a column of pelvane. With '@', the name before it is the column and
    // the text after it the statement that writes it, here into documents.
    struct B { QWidget* c; const char* col; int id; const char* caption; };
    // The ids run from 15000001 to 15000021, each used once but not in order: 15000019 stands
    // between 15000011 and 15000012. A new control needs a number not used here.
    const B binds[] = {
        {edPrjName, "plv_name", 15000001, "Име на проект"},
        {mmPrjAbout, "Doc_About@Update documents set doc_about=%s where doc_id=%d", 15000002, "Кратко описание на проект"},
        {cbnLeader, "Doc_exec@Update documents set doc_exec=%s where doc_id=%d", 15000003, "Ръководител на проект"},
        {edSignature, "plv_signature", 15000004, "Договор № (сигнатура)"},
        {dtpStart, "plv_dtstart", 15000005, "Начална дата"},
        {dtpApplay, "plv_dtapplay", 15000006, "Срок за кандидатстване за проект"},
        {cbnFinance, "plv_finance", 15000007, "Вид финансиране на проект"},
        {cbnStatus, "plv_statusid", 15000008, "Статус на проект"},
        {edProgram, "plv_program", 15000009, "Програма на проект"},
        {edExecutor, "plv_executor", 15000010, "Изпълнител на проект"},
        {edPlace, "plv_place", 15000011, "Място на изпълнение на проект"},
        {cbnEtaps, "plv_etaps", 15000019, "Етапи на проект"},
        {mmPurpose, "plv_purpose", 15000012, "Цели на проект"},
        {mmResults, "plv_results", 15000013, "Резултати на проект"},
        {edConsultant, "plv_consultant", 15000014, "Консултант по проект"},
        {edHandingNbr, "plv_handingnbr", 15000015, "Входящ номер"},
        {dtpHandingDate, "plv_handingdate", 15000016, "Входящ номер дата"},
        {edWantedPrice, "plv_wantedprice", 15000017, "Предложена сума"},
        {dtpSignatureDate, "plv_signaturedate", 15000018, "Дата № договор"},
        {edApprovedPrice, "plv_approvedprice", 15000020, "Одобрена сума"},
        {dtpEnd, "Doc_DTEND@Update documents set doc_DTEND=%s where doc_id=%d", 15000021, "Крайна дата"},
    };
    for (const B& b : binds)
        fWctr->SetCtrldescr(b.c, QString::fromUtf8(b.col), b.id, QString::fromUtf8(b.caption));
    // The consultant field shows the name and the city; what is stored is the
    // correspondent's id, which the field keeps beside its text.
    edConsultant->setProperty("tbxId", -1);
    fWctr->SetCtrlKind(edConsultant, wkListId);
}

bool TfrmPRHolder::eventFilter(QObject* watched, QEvent* event)
{
    // A click in an empty date gives today; the keyboard passing through
    // leaves it empty (the arrows and a digit start from today themselves).
    if (event->type() == QEvent::MouseButtonPress) {
        QObject* picker = qobject_cast<QLineEdit*>(watched) ? watched->parent() : watched;
        if (auto* d = qobject_cast<TDateEdit*>(picker))
            if (d->IsEmpty() && d->isEnabled() && !d->isReadOnly()) {
                d->UserSetDate(Date());
                // The press is consumed, so the focus it would have given is set by hand.
                d->setFocus(Qt::MouseFocusReason);
                return true;
            }
    }
    // Each of the four boxes consumes the key even when the user's class does not allow editing,
    // as that is checked in the handler.
    if (isCtrlEnter(event)) {
        if (watched == cbnPrjType) {
            cbnPrjTypeKeyCtrlEnter();
            return true;
        }
        if (watched == cbnFinance) {
            cbnFinanceKeyCtrlEnter();
            return true;
        }
        if (watched == cbnStatus) {
            cbnStatusKeyCtrlEnter();
            return true;
        }
        if (watched == cbnEtaps) {
            cbnEtapsKeyCtrlEnter();
            return true;
        }
    }
    return TDocForm::eventFilter(watched, event);
}

void TfrmPRHolder::closeEvent(QCloseEvent* event)
{
    // The base class decides first. If it refuses the close, the edit state stays as it is; it
    // ends here only with an accepted close.
    TDocForm::closeEvent(event);
    if (event->isAccepted() && fInEdit)
        SetInEdit(false);
}

// ------------------------------------------------------------------ init

void TfrmPRHolder::init(tHQExpBase* HQE)
{
    // Comes first because the following lines use fDBMan, which is not set here.
    InitDocForm(HQE);
    fWctr->SetDBManager(fDBMan);
    fNoms = std::make_unique<TPlugNoms>(HQE, kPlugId);
    // The types come before the stages, since loadEtaps ends by filtering on the chosen type.
    loadTypes();
    loadLists();
    loadEtaps();
    const bool admin = HQE->GetUserClass() == 1;
    sbRegParams->setVisible(admin);
    // The key works for class 1 alone, so the hints name it to no one else.
    if (admin) {
        NameKeyInHint(cbnPrjType, QStringLiteral("Ctrl+Enter – редакция на видовете проекти"));
        NameKeyInHint(cbnFinance, QStringLiteral("Ctrl+Enter – редакция на видовете финансиране"));
        NameKeyInHint(cbnStatus, QStringLiteral("Ctrl+Enter – редакция на статусите"));
        NameKeyInHint(cbnEtaps, QStringLiteral("Ctrl+Enter – редакция на етапите към вида проект"));
    }
    TParams p;
    const QString active = TDBBaseMan::addprmvalPNM(p, QStringLiteral("state"), ftString, QStringLiteral("T"));
    // Init reads the rows before the name plvwq is freed. Columns 0 and 1 are the id and the shown
    // text.
    cbnLeader->Init(*fDBMan->GetDS(QStringLiteral("plvwq"),
                                   QStringLiteral("select res_id, res_txt from resolutors_nom where res_state=") + active
                                       + QStringLiteral(" order by res_txt, res_id"),
                                   &p),
                    0, 1);
    fDBMan->freeDS(QStringLiteral("plvwq"));
    prepareSearchpan();
}

void TfrmPRHolder::loadTypes()
{
    // The chosen id is read before Init replaces the items and set again after it, so a reload
    // does not lose the choice. GetFCLFValues takes the slot of a value list: 0 types, 1
    // financing, 2 statuses; the stages use 3.
    const int keep = cbnPrjType->Get_ID();
    cbnPrjType->Init(fNoms->GetFCLFValues(0), 0, 1);
    cbnPrjType->setidx(keep);
}

void TfrmPRHolder::loadLists()
{
    const int finance = cbnFinance->Get_ID();
    const int status = cbnStatus->Get_ID();
    cbnFinance->Init(fNoms->GetFCLFValues(1), 0, 1);
    cbnStatus->Init(fNoms->GetFCLFValues(2), 0, 1);
    cbnFinance->setidx(finance);
    cbnStatus->setidx(status);
}

void TfrmPRHolder::loadEtaps()
{
    auto ds = fDBMan->GetDS(QStringLiteral("prjEtaps"),
                            FormatSql(QStringLiteral("select fcval_id,fcval_uid,FCVal_TEXT,FCVal_Master from fclfvalues where  "
                                                     "FCVal_CID = %d order by fcval_id"),
                                      {fNoms->ClassOf(3)}));
    // Frees the name; the rows are still read from ds below, which holds them itself.
    fDBMan->freeDS(QStringLiteral("prjEtaps"));
    fEtaps.clear();
    // Fields go by position: 0 the id, 2 the text, 3 the type a stage belongs to. A column added
    // in front would shift them.
    for (ds->First(); !ds->Eof(); ds->Next())
        fEtaps.push_back({ds->Fields(0).AsInteger(), ds->Fields(2).AsString(), ds->Fields(3).AsInteger()});
    filterEtaps();
}

// The stages offered are those of the chosen type; the ticks of the stages
// that stay are kept.
void TfrmPRHolder::filterEtaps()
{
    // Read before SetItems replaces the list. With stages 11 and 12 under type 5 and 13 under type
    // 6, a change from 5 to 6 offers 13 alone, and ticks on 11 and 12 are gone. Without a type the
    // list is empty.
    const QString ticked = cbnEtaps->GetCheckedIds();
    const int type = cbnPrjType->Get_ID();
    TIdItemList items;
    if (type >= 0)
        for (const TEtap& e : fEtaps)
            if (e.Master == type)
                items.push_back({e.Id, e.Text});
    cbnEtaps->SetItems(items);
    cbnEtaps->SetCheckedItemsbyids(ticked);
}

// ------------------------------------------------------------------ modes

void TfrmPRHolder::clearInput()
{
    // Clears the bound controls before the defaults are set, or it would wipe them: dtpEnd and
    // cbnLeader are bound too.
    fWctr->ClearControls();
    cbnPrjType->setidx(-1);
    filterEtaps();
    edPrjNumber->clear();
    fNumber.clear();
    dtpRegDate->SetDate(Now());
    // Sixty days from today: on 1 March this gives 30 April.
    dtpEnd->SetDate(Date() + 60);
    fClosed = false;
    lblClose->clear();
    showConsultant(0, QString(), QString());
    // The current user is proposed as leader; without a host there is none.
    cbnLeader->setidx(fHQE ? fHQE->GetUserId() : -1);
    fTeam.clear();
    lbTeam->clear();
    // No registration parameters until a type is chosen, which keeps Save off.
    fDii.clear();
    // What clearing set is the starting point, not an edit.
    fWctr->ClearEditFlg();
}

void TfrmPRHolder::setShowMode(tShowMode mode)
{
    // Kept first: cbnPrjTypeChange and showEditState at the end ask ShowMode().
    KeepShowMode(mode);
    fInEdit = false;
    btnEdit->setChecked(false);
    btnDocument->hide();
    if (mode == smInput) {
        pcHolder->SetSheetVisible(tsSearch, false);
        pcHolder->SetSheetVisible(tsINShow, true);
        pcHolder->SetActivePage(tsINShow);
        clearInput();
        // The binder's modes as used in this form: 0 for a new project, 1 for showing a stored
        // one, 2 for editing it.
        fWctr->setEditMode(0);
        btnDocument->setEnabled(true);
        sbHandNumber->setChecked(false);
        setNumberTyped(false);
        btnEdit->hide();
        sbHandNumber->show();
        sbHandNumber->setEnabled(true);
        sbRegParams->setVisible(fHQE && fHQE->GetUserClass() == 1);
        sbConsultant->show();
        sbLeader->show();
        btnTeam->hide();
        lblClose->hide();
        // An id of 0 together with smInput marks a project not yet stored. It must be set before
        // cbnPrjTypeChange and showEditState, which test for this pair.
        DocKey().Set(0);
        SetShowLocked(cbnPrjType, false);
        pcHolder->setTabText(pcHolder->indexOf(tsINShow), QStringLiteral("Нов Проект"));
    } else {
        pcHolder->SetSheetVisible(tsINShow, true);
        pcHolder->SetSheetVisible(tsSearch, false);
        pcHolder->SetActivePage(tsINShow);
        fWctr->setEditMode(1);
        sbHandNumber->hide();
        setNumberTyped(false);
        SetShowLocked(edPrjNumber, true);
        sbRegParams->hide();
        sbConsultant->hide();
        sbLeader->hide();
        lblClose->show();
        // The type of a stored project stays as registered.
        SetShowLocked(cbnPrjType, true);
    }
    // A new project's window shows its sheet alone, without tabs.
    pcHolder->tabBar()->setVisible(mode != smInput);
    // The order matters. For a new project cbnPrjTypeChange settles Save and showEditState leaves
    // it alone; for a stored one showEditState sets it from fInEdit.
    cbnPrjTypeChange();
    showEditState();
}

// The number and the registration date go together: both can be entered by hand or neither. The
// show lock is lifted first, so a caller that wants it sets it again afterwards.
void TfrmPRHolder::setNumberTyped(bool typed)
{
    SetShowLocked(edPrjNumber, false);
    edPrjNumber->setReadOnly(!typed);
    dtpRegDate->setEnabled(typed);
}

void TfrmPRHolder::sbHandNumberClick()
{
    guarded(QString(), [&] {
        setNumberTyped(sbHandNumber->isChecked());
        if (sbHandNumber->isChecked())
            edPrjNumber->setFocus();
    });
}

// Loads a stored project into the form. The left joins keep the row when the document has no
// pelvane row or no consultant.
void TfrmPRHolder::ShowPlug(int docId)
{
    auto ds = fDBMan->GetDS(
        QStringLiteral("DTPrj"),
        FormatSql(QStringLiteral("select d.doc_idtxt, d.doc_dtzav, d.doc_dtend, d.doc_dtclose, d.doc_about, d.doc_exec, p.*, "
                                 "c.cor_name, c.cor_city from documents d "
                                 "left join pelvane p on p.plv_id=d.doc_id "
                                 "left join coresp c on c.cor_id=p.plv_consultant where d.doc_id=%d"),
                  {docId}));
    fDBMan->freeDS(QStringLiteral("DTPrj"));
    // An unknown id leaves the form as it was.
    if (ds->IsEmpty())
        return;
    cbnPrjType->setidx(ds->FieldByName(QStringLiteral("plv_type")).IsNull() ? -1
                                                                            : ds->FieldByName(QStringLiteral("plv_type")).AsInteger());
    // The stages of the type must be on offer before fillctrls ticks the stored ones from
    // plv_etaps.
    filterEtaps();
    fNumber = ds->FieldByName(QStringLiteral("doc_idtxt")).AsString();
    edPrjNumber->setText(fNumber);
    dtpRegDate->SetDate(ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime());
    // The bound fields, the subject, the leader and the end date among them.
    fWctr->fillctrls(*ds);
    // Sums are shown with two decimals, 1500.5 as 1500.50. An empty one stays empty, since it
    // would otherwise turn into 0.00.
    for (QLineEdit* sum : {edWantedPrice, edApprovedPrice})
        if (!sum->text().isEmpty())
            sum->setText(Format(QStringLiteral("%.2f"), {sum->text().toDouble()}));
    // After fillctrls, because the bound column holds the id alone while the field shows name and
    // city.
    showConsultant(ds->FieldByName(QStringLiteral("plv_consultant")).AsInteger(),
                   ds->FieldByName(QStringLiteral("cor_name")).AsString(), ds->FieldByName(QStringLiteral("cor_city")).AsString());
    showTeam(ds->FieldByName(QStringLiteral("plv_empl")).AsString());
    // A null close date reads as day 0, before 1980: open.
    fClosed = ShowCloseDate(lblClose, ds->FieldByName(QStringLiteral("doc_dtclose")).AsDateTime(),
                            QStringLiteral("Проектът не е приключен"));
    fWctr->ClearEditFlg();
    // Set before SetInEdit, which acts on the binder only when there is a stored document.
    DocKey().Set(docId);
    pcHolder->setTabText(pcHolder->indexOf(tsINShow), QStringLiteral("Проект №") + fNumber);
    cbnPrjTypeChange();
    // Ends every load in show mode, whatever the state before; fClosed is known by now and decides
    // whether btnEdit is shown.
    SetInEdit(false);
}

void TfrmPRHolder::showConsultant(int corId, const QString& name, const QString& city)
{
    // No consultant is 0 in fConsultantId but -1 in the tbxId property; any id below 1 is taken as
    // none.
    fConsultantId = corId > 0 ? corId : 0;
    edConsultant->setProperty("tbxId", corId > 0 ? corId : -1);
    edConsultant->setText(corId > 0 ? name + QStringLiteral(" от ") + city : QString());
    edConsultant->setCursorPosition(0);
}

// The team as stored: employee ids after a blank, separated by commas. Only
// what reads as an integer id is looked up.
void TfrmPRHolder::showTeam(const QString& empl)
{
    // fTeam and the lines of lbTeam stay parallel: an id is added to both or to neither.
    fTeam.clear();
    lbTeam->clear();
    std::vector<int> ids;
    for (const QString& part : empl.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        // Zero, negative and repeated ids are dropped: ' 7,12,x,7' gives 7 and 12.
        if (ok && id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    // Without ids the query would end in 'in ()', which is not valid SQL.
    if (ids.empty())
        return;
    // No res_state condition here, unlike in init, so members who are no longer active are still
    // shown. Joining the ids as text is possible because they were parsed as integers.
    auto ds = fDBMan->GetDS(QString(), QStringLiteral("select res_id, res_txt from resolutors_nom where res_id in (")
                                           + IdsToCommaText(ids) + QStringLiteral(")"));
    // Goes by ids and not by ds to keep the stored order; an id without a row is left out.
    for (const int id : ids)
        if (ds->Locate(QStringLiteral("res_id"), id)) {
            fTeam.push_back(id);
            lbTeam->addItem(ds->FieldByName(QStringLiteral("res_txt")).AsString());
        }
}

// ------------------------------------------------------------------ edit state

void TfrmPRHolder::SetInEdit(bool on)
{
    // A closed project is never edited.
    fInEdit = on && DocId() > 0 && !fClosed;
    // A new project has no id yet, so its binder stays in mode 0.
    if (fWctr && DocId() > 0)
        fWctr->setEditMode(fInEdit ? 2 : 1);
    // Run even when the request was refused: it takes the tick off btnEdit again.
    showEditState();
}

void TfrmPRHolder::showNumberCaption()
{
    if (fInEdit) {
        grpProject->setTitle(QStringLiteral("Редактиране данни на Проект № ") + fNumber);
        tbx::ui::SetCaptionColour(grpProject, QColor(255, 0, 0));
    } else {
        grpProject->setTitle(QStringLiteral("Проект № ") + fNumber);
        tbx::ui::SetCaptionColour(grpProject, QColor(0, 0, 0));
    }
}

void TfrmPRHolder::showEditState()
{
    // A new project has no edit state of its own. Save is left alone here because it depends on
    // the type's parameters, and the three dates are open at once.
    if (ShowMode() == smInput && DocId() == 0) {
        grpProject->setTitle(QStringLiteral("Регистриране на проект"));
        tbx::ui::SetCaptionColour(grpProject, QColor(0, 0, 0));
        btnEdit->hide();
        btnTeam->hide();
        for (TDateEdit* d : {dtpHandingDate, dtpSignatureDate, dtpEnd})
            d->setEnabled(true);
        return;
    }
    showNumberCaption();
    btnSave->setEnabled(fInEdit);
    btnEdit->setChecked(fInEdit);
    // Hidden while editing, so the button starts an edit but does not end one. A closed project
    // does not offer it at all.
    btnEdit->setVisible(!fInEdit && !fClosed);
    btnTeam->setVisible(fInEdit);
    sbConsultant->setVisible(fInEdit);
    sbLeader->setVisible(fInEdit);
    for (TDateEdit* d : {dtpHandingDate, dtpSignatureDate, dtpEnd})
        d->setEnabled(fInEdit);
}

void TfrmPRHolder::btnEditClick()
{
    guarded(QString(), [&] {
        // SetInEdit may refuse, so the next line asks fInEdit and not the button.
        SetInEdit(btnEdit->isChecked());
        if (fInEdit)
            edPrjName->setFocus();
    });
}

// ------------------------------------------------------------------ the type

void TfrmPRHolder::setRegParamsState()
{
    // Save for a new project needs registration parameters for its type: an empty fDii keeps it
    // off.
    if (ShowMode() == smInput && DocId() == 0)
        btnSave->setEnabled(!fDii.isEmpty());
}

void TfrmPRHolder::cbnPrjTypeChange()
{
    // Also called directly by setShowMode and ShowPlug, so it must give the right state from the
    // current choice alone.
    const int id = cbnPrjType->Get_ID();
    filterEtaps();
    if (id < 0) {
        fDii.clear();
        sbRegParams->setEnabled(false);
        cbnEtaps->setEnabled(false);
        if (ShowMode() == smInput && DocId() == 0)
            btnSave->setEnabled(false);
        return;
    }
    sbRegParams->setEnabled(true);
    cbnEtaps->setEnabled(true);
    // fNoms is null until init has run; then no parameters are known and Save stays off for a new
    // project.
    fDii = fNoms ? fNoms->GetdiiById(id) : QString();
    setRegParamsState();
}

void TfrmPRHolder::sbRegParamsClick()
{
    guarded(QString(), [&] {
        const int id = cbnPrjType->Get_ID();
        if (id < 0 || !fHQE || fHQE->GetUserClass() != 1)
            return;
        fNoms->EditRegParams(id, cbnPrjType->Text());
        // Read again, since the editor may have added or removed parameters, and Save follows from
        // them.
        fDii = fNoms->GetdiiById(id);
        setRegParamsState();
    });
}

// ------------------------------------------------------------------ the classifier editors (class 1)

void TfrmPRHolder::cbnPrjTypeKeyCtrlEnter()
{
    guarded(QString(), [&] {
        // Checked here as well because the key reaches this method for every user. A box that is
        // disabled does not open the editor either.
        if (!fHQE || fHQE->GetUserClass() != 1 || !cbnPrjType->isEnabled())
            return;
        fNoms->EditFCLFValues(0, QStringLiteral("Видове проекти"));
        loadTypes();
        // The edited list may have changed the chosen type, so its stages and parameters are
        // worked out again.
        cbnPrjTypeChange();
    });
}

void TfrmPRHolder::cbnFinanceKeyCtrlEnter()
{
    guarded(QString(), [&] {
        if (!fHQE || fHQE->GetUserClass() != 1)
            return;
        fNoms->EditFCLFValues(1, QStringLiteral("Видове Финансиране"));
        loadLists();
    });
}

void TfrmPRHolder::cbnStatusKeyCtrlEnter()
{
    guarded(QString(), [&] {
        if (!fHQE || fHQE->GetUserClass() != 1)
            return;
        fNoms->EditFCLFValues(2, QStringLiteral("Статус на проекти"));
        loadLists();
    });
}

void TfrmPRHolder::cbnEtapsKeyCtrlEnter()
{
    guarded(QString(), [&] {
        // Stages belong to a type, so without a chosen one there is nothing to edit.
        const int type = cbnPrjType->Get_ID();
        if (!fHQE || fHQE->GetUserClass() != 1 || type < 0)
            return;
        fNoms->EditLinkedFCLFValues(3, type, QStringLiteral("Етапи на проекти към ") + cbnPrjType->Text());
        // Rereads the stages of every type and then filters to the chosen one.
        loadEtaps();
    });
}

// ------------------------------------------------------------------ pickers and buttons

void TfrmPRHolder::sbLeaderClick()
{
    guarded(QString(), [&] {
        // An id of 0 or less keeps the present leader; in sbConsultantClick such a result clears
        // the field instead.
        const int id = fHQE->SelectUser();
        if (id <= 0)
            return;
        cbnLeader->setidx(id);
        // The value was set from code, so the binder is told as if the user had left the field.
        fWctr->ControlExit(cbnLeader);
    });
}

void TfrmPRHolder::sbConsultantClick()
{
    guarded(QString(), [&] {
        const int id = fHQE->GetCoresp(edConsultant->text(), 0);
        if (id < 1) {
            showConsultant(0, QString(), QString());
        } else {
            auto ds = fDBMan->GetDS(QString(), FormatSql(QStringLiteral("select cor_name, cor_city from coresp where cor_id=%d"), {id}));
            showConsultant(id, ds->Fields(0).AsString(), ds->Fields(1).AsString());
        }
        // For both branches, so that clearing the consultant also reaches the binder.
        fWctr->ControlExit(edConsultant);
    });
}

void TfrmPRHolder::btnDocumentClick()
{
    guarded(QString(), [&] {
        // The id is taken before close(), so that what closing does to the form cannot change it.
        const int id = DocId();
        if (id <= 0)
            return;
        btnDocument->hide();
        close();
        fHQE->ShowDocumentInfo(id);
    });
}

} // namespace pelvane
