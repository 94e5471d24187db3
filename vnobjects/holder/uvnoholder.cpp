#include "vnobjects/holder/uvnoholder.h"

#include "host/comps/Dialogs.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/TOTune.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace vnobjects {

TfrmVNOHolder::TfrmVNOHolder(QWidget* parent) : TDocForm(parent)
{
    buildUi();
    SetLentParts(tsInput, bgbSearch);
}

TfrmVNOHolder::~TfrmVNOHolder() = default;

void TfrmVNOHolder::buildUi()
{
    using namespace tbx::ui;
    setObjectName(QStringLiteral("frmVNOHolder"));
    setWindowTitle(QStringLiteral("Документи на туристически обекти"));
    resize(820, 560);
    Apply(this, Pages(TBX_NEW(pcHolder), {
        Page(TBX_NEW(tsInput), QStringLiteral("Данни за туристически обекти"), Column({
            Group(TBX_NEW(grpHeader), QStringLiteral("Регистриране на Документ"), Column({
                Row({Grid(2, {
                         Field(QStringLiteral("Номер"), TBX_NEW(lblNumber)),
                         Field(QStringLiteral("Регистриран на"), TBX_NEW(lblRegDate)),
                     }).Stretch(1),
                     TBX_NEW(btnTune)}),
                Field(QStringLiteral("Относно (кратко описание)"), TBX_NEW(lblAbout)),
            })),
            Stretch(),
            Row({Stretch(), TBX_NEW(btnSend2Register)}),
        })),
        Page(TBX_NEW(tsSearch), QStringLiteral("Търсене"), Column({
            Group(TBX_NEW(bgbSearch), QStringLiteral("Търсене по критерии свързани с туристически обекти"),
                  Column({})),
            Stretch(),
        })),
    }));
    lblAbout->setWordWrap(true);
    btnTune->setText(QStringLiteral("Настройки"));
    btnSend2Register->setText(QStringLiteral("Към регистър"));
    connect(btnSend2Register, &QPushButton::clicked, this, &TfrmVNOHolder::btnSend2RegisterClick);
    connect(btnTune, &QPushButton::clicked, this, &TfrmVNOHolder::btnTuneClick);
}

void TfrmVNOHolder::init(tbx::tHQExpBase* HQE)
{
    InitDocForm(HQE);
    btnTune->setVisible(HQE->GetUserClass() == 1);
    fProgramPath = ReadVardaProgramPath(*fDBMan);
    if (!QFileInfo(fProgramPath).isFile())
        tbx::ShowMessage(QStringLiteral("Не е намерено приложение за комуникаия с ПП Регистър. \r\n Данните за "
                                        "Заявления  НЯМА да бъдат изпращани към ПП Регистър"));
}

void TfrmVNOHolder::clearInput()
{
    lblNumber->clear();
    lblRegDate->clear();
    lblAbout->clear();
    fObjId = 0;
    fDocTypeKey = 0;
    DocKey().Set(0);
}

void TfrmVNOHolder::setShowMode(int mode)
{
    KeepShowMode(mode);
    clearInput();
    pcHolder->SetSheetVisible(tsInput, mode == 1);
    pcHolder->SetSheetVisible(tsSearch, false);
    pcHolder->SetActivePage(tsInput);
    grpHeader->setTitle(QStringLiteral("Регистриране на Документ"));
    btnSend2Register->setVisible(mode == 1);
}

void TfrmVNOHolder::showplug(int docId)
{
    auto ds = fDBMan->GetDS(
        QStringLiteral("DTVno"),
        tbx::FormatSql(QStringLiteral("select d.doc_idtxt, d.doc_dtzav, d.doc_dtclose, d.doc_str1, d.doc_about, "
                                      "v.vnod_objid, v.vnod_type, t.fcval_key as typekey from documents d "
                                      "left join vnodocs v on v.vnod_id=d.doc_id "
                                      "left join fclfvalues t on t.fcval_id=v.vnod_type where d.doc_id=%d"),
                       {docId}));
    if (!ds->IsEmpty()) {
        lblNumber->setText(ds->FieldByName(QStringLiteral("doc_idtxt")).AsString());
        lblRegDate->setText(tbx::strdt(ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime()));
        lblAbout->setText(ds->FieldByName(QStringLiteral("doc_about")).AsString());
        fObjId = ds->FieldByName(QStringLiteral("vnod_objid")).AsInteger();
        fDocTypeKey = ds->FieldByName(QStringLiteral("typekey")).AsInteger();
        DocKey().Set(docId);
    }
    fDBMan->freeDS(QStringLiteral("DTVno"));
    grpHeader->setTitle(QStringLiteral("Документ № ") + lblNumber->text());
    btnSend2Register->setVisible(true);
}

void TfrmVNOHolder::prepareSearchpan() {}

void TfrmVNOHolder::clearconditions() {}

bool TfrmVNOHolder::getAddCond(QString&, QString&, QString&) { return false; }

void TfrmVNOHolder::exportVNObj(int DocID, int ObjID, int DocType)
{
    HandOverToVarda({fHQE, fDBMan, fProgramPath, kVardaTimeoutMs,
                     [this](int code, int docId, tbx::TDateTime time) { SaveVardaSend(code, docId, time); }},
                    DocID, ObjID, DocType);
}

void TfrmVNOHolder::SaveVardaSend(int Code, int DocID, tbx::TDateTime Time)
{
    vnobjects::SaveVardaSend(*fDBMan, VNODocsSendLog(), Code, DocID, Time);
}

void TfrmVNOHolder::GetVardaSendHistory(int DocID, QString& Text)
{
    vnobjects::GetVardaSendHistory(*fDBMan, VNODocsSendLog(), DocID, Text);
}

void TfrmVNOHolder::btnSend2RegisterClick()
{
    guarded(QString(), [&] {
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
        tbx::TfrmTOTune dlg;
        dlg.InitFrm(fHQE, kVardaSettingsKey, QStringLiteral("Път до приложение за импорт"),
                    QStringLiteral("Id от Doctype_nom - брояч за нови категоризации"));
        tbx::ShowModal(&dlg);
    });
}

} // namespace vnobjects
