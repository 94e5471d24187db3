// The holder form's save: the checks, the registration of a new document
// with its row, its correspondents and its certificate number in one
// transaction, the hand-over that follows, and the save of a stored document
// in edit.
#include "vnobjects/holder/uvnoholder.h"

#include "host/common/Blink.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/plugrt/PlugNoms.h"
#include "platform/ui/DateEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace tbx;

namespace vnobjects {

namespace {

const QString kSaveFailure = QStringLiteral("Грешка при запис на документ :\r");

} // namespace

bool TfrmVNOHolder::checkSave()
{
    if (fObjId <= 0) {
        BlinkControl(sbxObject, QStringLiteral("Не е избран обект"), 255, 3);
        return false;
    }
    if (!objectHasHolder()) {
        BlinkControl(holderBox(), QStringLiteral("Обектът няма собственик/ползвател. Добавете собственик/ползвател"), 255, 3);
        return false;
    }
    return true;
}

void TfrmVNOHolder::btnSaveClick()
{
    guarded(kSaveFailure, [&] {
        if (!checkSave())
            return;
        if (fInEdit) {
            saveEdit();
            return;
        }
        if (DocId() > 0 || ShowMode() != 0)
            return;
        registerNewDoc();
    });
}

// ------------------------------------------------------------------ a new document

bool TfrmVNOHolder::registerNewDoc()
{
    const int typeId = cbnDocType->Get_ID();
    if (typeId < 0 || fDii.isEmpty())
        return false;
    fGivenCertificate = 0;
    fGivenNumber.clear();
    // The host document, its vnodocs row, its correspondents and the
    // certificate number stand together or not at all: a failure leaves no
    // document behind and no number used up.
    if (!RegisterNew(kSaveFailure, [this] { return registerDoc(); }, [this] { insertDocRows(); }))
        return false;
    edDocNum->setText(fGivenNumber);
    fDocTypeKey = fNoms->GetKeyByValID(typeId);
    if (fGivenCertificate > 0)
        showStoredCertificate();
    btnDocument->show();
    // The new document goes to the register at once; whatever the
    // program answers, the document stays registered.
    exportVNObj(DocId(), fObjId, fDocTypeKey);
    btnSave->setEnabled(false);
    SetInEdit(false);
    return true;
}

int TfrmVNOHolder::registerDoc()
{
    // The counter goes first: its row stays locked until the registration
    // commits, so no other clerk is given the same number, and the number the
    // document keeps is the one finally given.
    const int certificate = numbersCertificates() ? takeCertificateNumber() : 0;
    tHQDocbase* doc = fHQE->GetHQDoc();
    doc->ClearParams();
    doc->setUserId(fHQE->GetUserId());
    doc->setPlugId(17);
    doc->setAbout(mmAbout->toPlainText());
    if (sbManualNum->isChecked()) {
        doc->setIdTXT(edDocNum->text());
        doc->setdtzav(dtpRegDate->Date());
        doc->setfUse4Imp(true);
    }
    doc->setStr1(mmComment->toPlainText());
    doc->setCADNUM(certificate > 0 ? QString::number(certificate) : objectCertificate());
    doc->SetFromDii(fDii);
    const int id = doc->insertDoc(true);
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Документът не е регистриран"));
    fGivenCertificate = certificate;
    fGivenNumber = doc->GetIdTXT();
    return id;
}

int TfrmVNOHolder::takeCertificateNumber()
{
    auto ds = fDBMan->GetDS(QStringLiteral("udcnt"),
                            FormatSql(QStringLiteral("update doctype_nom set doct_currnumber=doct_currnumber+1 where doct_id=%d "
                                                     "returning doct_currnumber-1"),
                                      {fCounterId}));
    fDBMan->freeDS(QStringLiteral("udcnt"));
    if (ds->IsEmpty())
        throw EDocRefusal(FormatSql(QStringLiteral("Не е намерен броячът за нови категоризации (Id %d в Doctype_nom). "
                                                   "Документът не е регистриран."),
                                    {fCounterId}));
    return ds->Fields(0).AsInteger();
}

void TfrmVNOHolder::insertDocRows()
{
    const int id = DocId();
    fDBMan->ExecSql(FormatSql(QStringLiteral("insert into vnodocs (vnod_id, vnod_type, vnod_objid) values (%d, %d, %d)"),
                              {id, cbnDocType->Get_ID(), fObjId}));
    if (fGivenCertificate > 0)
        fDBMan->ExecSql(FormatSql(QStringLiteral("update vnobjects set vnobj_udnum=%d where vnobj_id=%d"),
                                  {fGivenCertificate, fObjId}));
    RewriteDocCors(id, holderIds());
}

// ------------------------------------------------------------------ a stored document

bool TfrmVNOHolder::saveEdit()
{
    const int id = DocId();
    // What was edited is stored: the subject, the comment and the holders as
    // correspondents; nothing goes to the register.
    const bool saved = SaveStored(kSaveFailure, [&] {
        TParams p;
        const QString about = TDBBaseMan::addprmvalPNM(p, QStringLiteral("doc_about"), ftString, mmAbout->toPlainText());
        const QString comment = TDBBaseMan::addprmvalPNM(p, QStringLiteral("doc_str1"), ftString, mmComment->toPlainText());
        fDBMan->ExecSql(FormatSql(QStringLiteral("update documents set doc_about=%s, doc_str1=%s where doc_id=%d"), {about, comment, id}),
                        &p);
        RewriteDocCors(id, holderIds());
    });
    if (saved)
        SetInEdit(false);
    return saved;
}

} // namespace vnobjects
