// The holder form's layout, its modes, the shown document, its edit state,
// the document's object and the buttons around it.
#include "vnobjects/holder/uvnoholder.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/TOTune.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyConventions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "vnobjects/object/frmuVNObject.h"

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tbx;

namespace vnobjects {

namespace {

// Passed to TPlugNoms in init, so the type list, the registration parameters and the classes this
// form asks fNoms for are all looked up under this number.
constexpr int kPlugId = 17;

} // namespace

// SetLentParts takes tsInput and bgbSearch, which exist only after buildUi has run, so the order
// is fixed.
TfrmVNOHolder::TfrmVNOHolder(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    SetLentParts(tsInput, bgbSearch);
}

// The object form goes first, while this form's child widgets still exist; Qt deletes those only
// after this body. A null fDBMan means there is no data set to give back.
TfrmVNOHolder::~TfrmVNOHolder()
{
    freeObjectForm();
    if (fDBMan)
        fDBMan->freeDS(QStringLiteral("dsCorRel"));
}

// ------------------------------------------------------------------ layout

void TfrmVNOHolder::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmVNOHolder"));
    setWindowTitle(QStringLiteral("Документи на туристически обекти"));
    resize(1180, 860);
    buildSearchUi();
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsInput), QStringLiteral("Данни за туристически обекти"), Column({
            Group(TBX_NEW(grpHeader), QStringLiteral("Регистриране на Документ"), Column({
                Row({Field(QStringLiteral("Вид "), Row({Item(TBX_NEW(cbnDocType)).Stretch(1), Item(TBX_NEW(sbRegParams))})).Stretch(1),
                     Item(TBX_NEW(btnTune))}),
                Row({Field(QStringLiteral("Номер"), Row({Item(TBX_NEW(edDocNum)).Width(180), Item(TBX_NEW(sbManualNum))})),
                     Spacing(12),
                     Field(QStringLiteral("Регистриран на"), Item(TBX_NEW(dtpRegDate))),
                     Spacing(12),
                     Item(TBX_NEW(lblClosed)).Stretch(1)}),
            })),
            Row({Column({Label(QStringLiteral("Относно (кратко описание)")), Item(TBX_NEW(mmAbout)), Stretch()}).Stretch(3),
                 Item(Group(TBX_NEW(grpAddData), QStringLiteral("Допълнителни данни"),
                            Column({Label(QStringLiteral("Коментар")), Item(TBX_NEW(mmComment))}))).Stretch(2)}),
            Row({Item(TBX_NEW(sbxObject)).Stretch(1),
                 Column({Item(TBX_NEW(btnShowObj)), Item(TBX_NEW(btnCancelObj)), Stretch()})}).Stretch(1),
            Item(TBX_NEW(pnlNewObj)),
            Item(TBX_NEW(pnlButtons)),
        })),
        Page(TBX_NEW(tsSearch), QStringLiteral("Търсене"), Column({Item(bgbSearch), Stretch()})),
    }));
    Apply(pnlNewObj, Row({Item(TBX_NEW(btnNewObject)), Item(TBX_NEW(btnReports)), Stretch()}));
    pnlNewObj->layout()->setContentsMargins(0, 0, 0, 0);
    Apply(pnlButtons, Row({Stretch(), Item(TBX_NEW(btnEdit)), Item(TBX_NEW(btnSave)), Item(TBX_NEW(btnDocument)),
                           Item(TBX_NEW(btnSend2Register))}));
    // The buttons stand 3 pixels apart and from the panel's right edge.
    pnlButtons->layout()->setContentsMargins(0, 0, 3, 0);
    pnlButtons->layout()->setSpacing(3);

    tbx::ui::KeepLabelColours(grpHeader);
    sbRegParams->setText(QStringLiteral("..."));
    sbRegParams->setToolTip(QStringLiteral("Настройва параметрите за регистрация на избраният типпроект"));
    sbManualNum->setText(QStringLiteral("#"));
    sbManualNum->setCheckable(true);
    sbManualNum->setToolTip(QStringLiteral("Ръчно задаване на номер"));
    dtpRegDate->SetWithTime(true);
    dtpRegDate->setMinimumWidth(160);
    btnTune->setText(QStringLiteral("Настройки"));
    mmAbout->setFixedHeight(48);
    mmComment->setFixedHeight(48);
    mmComment->setMinimumWidth(220);

    pnlObjectBoxes = new QWidget;
    pnlObjectBoxes->setObjectName(QStringLiteral("pnlObjectBoxes"));
    auto* boxes = new QVBoxLayout(pnlObjectBoxes);
    boxes->setContentsMargins(0, 0, 0, 0);
    HoldInSheetScroll(sbxObject, pnlObjectBoxes);
    sbxObject->setMinimumHeight(260);
    btnShowObj->setText(QStringLiteral("Виж обект"));
    btnCancelObj->setText(QStringLiteral("Откажи обект"));
    btnNewObject->setText(QStringLiteral("Въвеждане нов обект"));
    btnReports->setText(QStringLiteral("Справки"));
    btnEdit->setText(QStringLiteral("Редактиране"));
    btnSave->setText(QStringLiteral("Запис"));
    btnDocument->setText(QStringLiteral("Документ"));
    btnSend2Register->setText(QStringLiteral("Към регистър"));

    connect(cbnDocType, &TComboBoxNew::Changed, this, [this] { guarded(QString(), [&] { cbnDocTypeChange(); }); });
    connect(sbRegParams, &QToolButton::clicked, this, &TfrmVNOHolder::sbRegParamsClick);
    connect(sbManualNum, &QToolButton::clicked, this, &TfrmVNOHolder::sbManualNumClick);
    connect(btnTune, &QPushButton::clicked, this, &TfrmVNOHolder::btnTuneClick);
    connect(btnShowObj, &QPushButton::clicked, this, &TfrmVNOHolder::btnShowObjClick);
    connect(btnCancelObj, &QPushButton::clicked, this, &TfrmVNOHolder::btnCancelObjClick);
    connect(btnNewObject, &QPushButton::clicked, this, &TfrmVNOHolder::btnNewObjectClick);
    connect(btnReports, &QPushButton::clicked, this, &TfrmVNOHolder::btnReportsClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmVNOHolder::btnEditClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmVNOHolder::btnSaveClick);
    connect(btnDocument, &QPushButton::clicked, this, &TfrmVNOHolder::btnDocumentClick);
    connect(btnSend2Register, &QPushButton::clicked, this, &TfrmVNOHolder::btnSend2RegisterClick);
    // A click in the number field presses the hand-number button; Ctrl+Enter
    // on the type opens its classifier editor.
    edDocNum->installEventFilter(this);
    cbnDocType->installEventFilter(this);
}

// The two watched cases end differently. A click in the number field is passed on, so it also
// places the cursor as usual. Ctrl+Enter on the type is consumed, so the combo box never sees that
// key press.
bool TfrmVNOHolder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edDocNum && event->type() == QEvent::MouseButtonPress) {
        // A button already down is left alone, because a second click() would release it and lock
        // the number again. click() toggles the button before it emits clicked, so
        // sbManualNumClick finds it checked.
        if (sbManualNum->isVisibleTo(this) && sbManualNum->isEnabled() && !sbManualNum->isChecked())
            sbManualNum->click();
    } else if (watched == cbnDocType && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Key_Return is the main Enter key and Key_Enter the one on the number pad; either works
        // with Ctrl.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            cbnDocTypeKeyCtrlEnter();
            return true;
        }
    }
    return TDocForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ init

void TfrmVNOHolder::init(tHQExpBase* HQE)
{
    // Comes before everything else in init, since the steps below already work through fDBMan.
    InitDocForm(HQE);
    // Has to exist before loadDocTypes and the ClassOf(2) query below, both of which go through
    // it.
    fNoms = std::make_unique<TPlugNoms>(HQE, kPlugId);
    // The registration parameters and the settings are an administrator's
    const bool admin = HQE->GetUserClass() == 1;
    sbRegParams->setVisible(admin);
    btnTune->setVisible(admin);
    if (admin)
        NameKeyInHint(cbnDocType, QStringLiteral("Ctrl+Enter – редакция на видовете документи"));
    loadDocTypes();
    // Stays open under its name for the life of the form, and the destructor frees it by that same
    // name.
    fDBMan->GetDS(QStringLiteral("dsCorRel"),
                  FormatSql(QStringLiteral("select FCVal_id,FCVal_TEXT from  fclfvalues where  FCVal_CID = %d and FCVal_Uid=0 order by FCVal_key"),
                            {fNoms->ClassOf(2)}));
    fProgramPath = ReadVardaProgramPath(*fDBMan);
    bool ok = false;
    // The counter id is stored as text. " 12 " gives 12, while an empty text, "abc" or "-3" all
    // end as 0, and 0 switches certificate numbering off in numbersCertificates.
    fCounterId = tdbputget(fDBMan, kVardaSettingsKey).dbgetvalues(2).trimmed().toInt(&ok);
    if (!ok || fCounterId < 0)
        fCounterId = 0;
    // A missing program only brings up this message; init carries on and the form stays usable. An
    // empty path or a folder counts as missing too.
    if (!QFileInfo(fProgramPath).isFile())
        ShowMessage(QStringLiteral("Не е намерено приложение за комуникаия с ПП Регистър. \r\n Данните за "
                                   "Заявления  НЯМА да бъдат изпращани към ПП Регистър"));
    initObjectForm();
    // 4, 7
    initSearch();
}

void TfrmVNOHolder::loadDocTypes()
{
    // Init refills the list, so the chosen type is remembered by its id, not by its row, and
    // chosen again afterwards. With nothing chosen the id is negative and setidx is given that
    // back.
    const int keep = cbnDocType->Get_ID();
    cbnDocType->Init(fNoms->GetFCLFValues(0), 0, 1);
    cbnDocType->setidx(keep);
}

// ------------------------------------------------------------------ modes

void TfrmVNOHolder::clearInput()
{
    // Selects no type: cbnDocTypeChange reads a negative id as none chosen.
    cbnDocType->setidx(-1);
    dtpRegDate->SetDate(Now());
    mmAbout->clear();
    mmComment->clear();
    edDocNum->clear();
    lblClosed->clear();
    // A closed state left from the document shown before would make SetInEdit refuse the next one.
    fClosed = false;
    fDii.clear();
    fDocTypeKey = 0;
    fPreviewShown = false;
    // setShowMode can run without an object form, so each use of it is checked.
    if (fObjForm) {
        fObjForm->ClearForm();
        fObjForm->SetUdNumber(0);
    }
}

void TfrmVNOHolder::setShowMode(int mode)
{
    // Stored first because cbnDocTypeChange, called at the end, decides by ShowMode() whether Save
    // is allowed and a certificate is previewed.
    KeepShowMode(mode);
    fInEdit = false;
    btnDocument->hide();
    clearInput();
    // Key 0 stands for a document not yet stored. It must be set before cbnDocTypeChange and
    // showEditState below, which both branch on it.
    DocKey().Set(0);
    fObjId = 0;
    pcHolder->SetSheetVisible(tsSearch, false);
    pcHolder->SetSheetVisible(tsInput, true);
    if (mode == 0) {
        sbManualNum->show();
        sbManualNum->setChecked(false);
        setNumberTyped(false);
        btnEdit->hide();
        btnSend2Register->hide();
        btnCancelObj->show();
        pnlNewObj->show();
        sbRegParams->setVisible(fHQE && fHQE->GetUserClass() == 1);
        if (fObjForm) {
            fObjForm->SetShowMode(osmNew);
            fObjForm->SetObjInEdit(true);
        }
        // The chooser and the new-object form open once the form stands.
        AfterShow([this] { guarded(QString(), [&] { chooseObject(); }); });
    } else {
        sbManualNum->hide();
        setNumberTyped(false);
        btnSend2Register->show();
        btnCancelObj->hide();
        pnlNewObj->hide();
        if (fObjForm)
            fObjForm->SetShowMode(osmView);
        // An empty action: showing a stored document opens no object chooser.
        AfterShow({});
    }
    // A new document's window shows the input sheet alone, without tabs.
    pcHolder->tabBar()->setVisible(mode != 0);
    pcHolder->SetActivePage(tsInput);
    // Both calls are needed, in this order. The type was just cleared, so the first disables Save.
    // For an unstored document the second unlocks the subject, comment and type but leaves Save as
    // the first set it.
    cbnDocTypeChange();
    showEditState();
}

// The number and the date are typed only while the hand-number button is down.
void TfrmVNOHolder::setNumberTyped(bool typed)
{
    SetNumberTyped(edDocNum, dtpRegDate, typed);
}

void TfrmVNOHolder::sbManualNumClick()
{
    guarded(QString(), [&] {
        HandNumberPressed(sbManualNum, edDocNum, [this](bool typed) { setNumberTyped(typed); });
    });
}

// Fills the form from one row. The left joins let a document load even when it has no vnodocs row
// or its type is gone from the classifier. When the id finds no row, the fields and the document
// key stay as they were.
void TfrmVNOHolder::showplug(int docId)
{
    auto ds = fDBMan->GetDS(
        QStringLiteral("DTVno"),
        FormatSql(QStringLiteral("select d.doc_idtxt, d.doc_dtzav, d.doc_dtclose, d.doc_str1, d.doc_about, "
                                 "v.vnod_objid, v.vnod_type, t.fcval_key as typekey from documents d "
                                 "left join vnodocs v on v.vnod_id=d.doc_id "
                                 "left join fclfvalues t on t.fcval_id=v.vnod_type where d.doc_id=%d"),
                  {docId}));
    fDBMan->freeDS(QStringLiteral("DTVno"));
    if (!ds->IsEmpty()) {
        mmAbout->setPlainText(ds->FieldByName(QStringLiteral("doc_about")).AsString());
        mmComment->setPlainText(ds->FieldByName(QStringLiteral("doc_str1")).AsString());
        edDocNum->setText(ds->FieldByName(QStringLiteral("doc_idtxt")).AsString());
        dtpRegDate->SetDate(ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime());
        // The type comes as two different numbers: vnod_type is the id of the classifier value,
        // which the combo box works with, and typekey is that value's key, which is handed to the
        // register program.
        cbnDocType->setidx(ds->FieldByName(QStringLiteral("vnod_type")).AsInteger());
        fDocTypeKey = ds->FieldByName(QStringLiteral("typekey")).AsInteger();
        // Set before SetInEdit below, which together with showEditState takes a document with key
        // 0 for a new one.
        DocKey().Set(docId);
        SetObject(ds->FieldByName(QStringLiteral("vnod_objid")).AsInteger());
        // Fills the label and also tells whether the document is closed. It must run before
        // SetInEdit, because showEditState hides the edit button of a closed document.
        fClosed = ShowCloseDate(lblClosed, ds->FieldByName(QStringLiteral("doc_dtclose")).AsDateTime(),
                                QStringLiteral("Документът не е приключен"));
    }
    // With the key now set, this only loads the registration parameters of the type. It previews
    // no certificate, and the state of Save is settled by SetInEdit at the end.
    cbnDocTypeChange();
    btnSend2Register->setVisible(true);
    SetInEdit(false);
}

// ------------------------------------------------------------------ edit state

void TfrmVNOHolder::SetInEdit(bool on)
{
    // A closed document is never edited.
    fInEdit = on && DocId() > 0 && !fClosed;
    // Runs even when editing was refused, so the controls always match fInEdit and not what was
    // asked for.
    showEditState();
}

void TfrmVNOHolder::showEditState()
{
    const bool stored = DocId() > 0;
    if (!stored) {
        // A new document: what was typed goes in with its registration.
        grpHeader->setTitle(QStringLiteral("Регистриране на Документ"));
        tbx::ui::SetCaptionColour(grpHeader, QColor(0, 0, 0));
        btnEdit->hide();
        mmAbout->setReadOnly(false);
        mmComment->setReadOnly(false);
        cbnDocType->setEnabled(true);
        return;
    }
    if (fInEdit) {
        grpHeader->setTitle(QStringLiteral("Редактиране данни за документ № ") + edDocNum->text());
        tbx::ui::SetCaptionColour(grpHeader, QColor(255, 0, 0));
        btnSave->setEnabled(true);
        btnEdit->hide();
    } else {
        grpHeader->setTitle(QStringLiteral("Документ № ") + edDocNum->text());
        tbx::ui::SetCaptionColour(grpHeader, QColor(0, 0, 0));
        btnSave->setEnabled(false);
        btnEdit->setVisible(!fClosed);
    }
    // The edit save writes the subject and the comment; the type, the number
    // and the date stay as registered.
    mmAbout->setReadOnly(!fInEdit);
    mmComment->setReadOnly(!fInEdit);
    cbnDocType->setEnabled(false);
    sbManualNum->hide();
    setNumberTyped(false);
}

void TfrmVNOHolder::btnEditClick()
{
    guarded(QString(), [&] {
        // SetInEdit may refuse, so the focus moves only if editing really began.
        SetInEdit(true);
        if (fInEdit)
            mmAbout->setFocus();
    });
}

// ------------------------------------------------------------------ the type

bool TfrmVNOHolder::numbersCertificates() const
{
    // Both conditions must hold: the categorisation type is chosen and a counter is configured.
    // With fCounterId at 0 the answer is false for every type.
    return cbnDocType->Get_ID() == kCategorisationTypeId && fCounterId > 0;
}

// Brings the registration parameters, the Save button and the certificate preview in line with the
// chosen type. It is also called directly after the list or the document changes, so it must give
// the same result when nothing has changed.
void TfrmVNOHolder::cbnDocTypeChange()
{
    const int id = cbnDocType->Get_ID();
    if (id < 0) {
        fDii.clear();
        sbRegParams->setEnabled(false);
        btnSave->setEnabled(false);
    } else {
        sbRegParams->setEnabled(true);
        // fNoms is created in init, so before that the parameters read as empty and Save stays
        // off.
        fDii = fNoms ? fNoms->GetdiiById(id) : QString();
        // Choosing a type is not enough for a new document: if its registration parameters are
        // empty, Save stays disabled until they are entered. A stored document is left to
        // showEditState.
        if (DocId() == 0)
            btnSave->setEnabled(ShowMode() == 0 && !fDii.isEmpty());
    }
    if (ShowMode() == 0 && DocId() == 0)
        previewCertificate();
}

void TfrmVNOHolder::sbRegParamsClick()
{
    guarded(QString(), [&] {
        if (!EditChosenRegParams(fHQE, *fNoms, cbnDocType, fDii))
            return;
        if (DocId() == 0)
            btnSave->setEnabled(ShowMode() == 0 && !fDii.isEmpty());
    });
}

void TfrmVNOHolder::cbnDocTypeKeyCtrlEnter()
{
    guarded(QString(), [&] {
        // The list of types is edited where its registration parameters are: class 1.
        if (!sbRegParams->isVisibleTo(this) || !fHQE || fHQE->GetUserClass() != 1)
            return;
        fNoms->EditFCLFValues(0, QStringLiteral("Видове документи за туристически обект"));
        // Reloading keeps the chosen id, but its entry may have been changed in the editor, so the
        // parameters and the Save button are worked out again.
        loadDocTypes();
        cbnDocTypeChange();
    });
}

// ------------------------------------------------------------------ buttons

void TfrmVNOHolder::btnDocumentClick()
{
    guarded(QString(), [&] {
        // Copied before close(), so whatever closing does to the document key cannot change which
        // document is opened.
        const int id = DocId();
        if (id <= 0)
            return;
        btnDocument->hide();
        close();
        fHQE->ShowDocumentInfo(id);
    });
}

void TfrmVNOHolder::btnCancelObjClick()
{
    // Refusing the object ends the whole form; nothing is saved here.
    guarded(QString(), [&] { close(); });
}

// ------------------------------------------------------------------ the hand-over

void TfrmVNOHolder::exportVNObj(int DocID, int ObjID, int DocType)
{
    try {
        HandOverToVarda({fHQE, fDBMan, fProgramPath, kVardaTimeoutMs,
                         [this](int code, int docId, TDateTime time) { SaveVardaSend(code, docId, time); }},
                        DocID, ObjID, DocType);
    } catch (const std::exception& e) {
        // Only the send log failed: the document stays as it was stored.
        ODSSE(QStringLiteral("TfrmVNOHolder.exportVNObj"), e);
        ShowError(QStringLiteral("Документът е записан, но резултатът от изпращането към ПП Регистър "
                                 "не може да бъде записан :\r")
                  + ExceptionText(e));
    }
}

void TfrmVNOHolder::SaveVardaSend(int Code, int DocID, TDateTime Time)
{
    // The namespace must be written out: inside the class the bare name finds this member and
    // hides the free function.
    vnobjects::SaveVardaSend(*fDBMan, VNODocsSendLog(), Code, DocID, Time);
}

void TfrmVNOHolder::GetVardaSendHistory(int DocID, QString& Text)
{
    vnobjects::GetVardaSendHistory(*fDBMan, VNODocsSendLog(), DocID, Text);
}

void TfrmVNOHolder::btnSend2RegisterClick()
{
    guarded(QString(), [&] {
        // Only a stored document can be sent. The type goes as fDocTypeKey, the classifier key,
        // and not as the id the combo box returns.
        if (DocId() > 0)
            exportVNObj(DocId(), fObjId, fDocTypeKey);
    });
}

void TfrmVNOHolder::btnTuneClick()
{
    guarded(QString(), [&] {
        // The program every workstation runs is set by an administrator only.
        if (fHQE->GetUserClass() != 1)
            return;
        TfrmTOTune dlg;
        // Edits the same settings record that init reads the counter id from. This handler does
        // not read it again, so fProgramPath and fCounterId keep their values here.
        dlg.InitFrm(fHQE, kVardaSettingsKey, QStringLiteral("Път до приложение за импорт"),
                    QStringLiteral("Id от Doctype_nom - брояч за нови категоризации"));
        ShowModal(&dlg);
    });
}

} // namespace vnobjects
