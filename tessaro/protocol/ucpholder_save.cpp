// The protocol's save: the checks, the registration of a new protocol with
// its holder, its row, the object's categorisation document, the address and
// the correspondent link in one transaction, the save of a stored protocol in
// edit, and the hand-over that follows every save once it committed.
#include "tessaro/protocol/ucpholder.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/PageControl.h"
#include "vnobjects/VNOAddressEditor.h"
#include "vnobjects/object/frmuVNObject.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace tbx;

namespace tessaro {

namespace {

const QString kSaveFailure = QStringLiteral("Грешка при запис на констативен протокол :\r");
const QString kHolderFailure = QStringLiteral("Грешка при запис на собственик/ползвател ");

} // namespace

bool TfrmCPHolder::CheckData()
{
    auto fail = [&](QWidget* control, const QString& text) {
        pcData->SetActivePage(tsPersons);
        BlinkControl(control, text, 255, 3);
        return false;
    };
    if (cbnType->Get_ID() < 0)
        return fail(cbnType, QStringLiteral("Изберете вид протокол!"));
    if (cbnAuthor->Get_ID() < 0)
        return fail(cbnAuthor, QStringLiteral("Изберете автор на протокола"));
    if (edNumber->text().trimmed().length() != 6)
        return fail(edNumber, QStringLiteral("Въведете номер на протокола с дължина 6 символа"));
    if (fObjId <= 0)
        return fail(grpObject, QStringLiteral("Изберете обект"));
    return true;
}

void TfrmCPHolder::btnSaveClick()
{
    guarded(kSaveFailure, [&] {
        edNumber->setFocus();
        bool saved = false;
        if (fInEdit && DocId() > 0)
            saved = saveStored();
        else if (DocId() == 0 && ShowMode() == smInput)
            saved = registerNew();
        if (!saved)
            return;
        btnSave->setEnabled(false);
        SetInEdit(false);
        wcProt->ClearEditFlg();
        // After the commit: whatever the register program answers, the protocol stays saved.
        if (DocId() > 0)
            ExportCP2Varda(DocId(), fObjId);
    });
}

// ------------------------------------------------------------------ a stored protocol

bool TfrmCPHolder::saveStored()
{
    const int id = DocId();
    return SaveStored(kSaveFailure, [&] {
        QString text;
        if (!wcProt->update(id, text, true))
            throw EWordedFailure(kSaveFailure + text);
    });
}

// ------------------------------------------------------------------ a new protocol

// The holder panel as the save finds it: a set holder must be complete; an
// unset one is entered when it passes the holder check, otherwise the clerk
// is asked, before anything is written, whether to go on without one.
// False stops the save; withHolder tells whether a holder is written.
bool TfrmCPHolder::holderComplete(bool& withHolder)
{
    withHolder = false;
    if (fCorId > 0) {
        if (!vnobjects::CheckHolderFields(edCorName, edCorEIK, edCorCity, edCorAddr)) {
            ShowMessage(QStringLiteral("Непълни данни за собственик/ползвател"));
            return false;
        }
        withHolder = true;
        return true;
    }
    const bool typed = !edCorName->text().trimmed().isEmpty() || !edCorEIK->text().trimmed().isEmpty();
    if (typed && vnobjects::CheckHolderFields(edCorName, edCorEIK, edCorCity, edCorAddr)) {
        withHolder = true;
        return true;
    }
    pcData->SetActivePage(tsPersons);
    BlinkControl(grpHolder, QStringLiteral("Не сте въвели данни за ползвател"));
    return MessageDlg(QStringLiteral("Желаете ли да регистрирате Констативен протокол без данни за ползвател/собственик?"),
                      mtConfirmation, mbYesNo)
           == mrYes;
}

bool TfrmCPHolder::registerNew()
{
    if (!CheckData())
        return false;
    if (fObjId == 0) {
        ShowMessage(QStringLiteral("Възникнала е грешка и не може да се продължи! Неизвестен обект (ObjId = 0)"));
        return false;
    }
    if (cbnType->Get_ID() < 0 || fDii.isEmpty())
        return false;
    const bool newHolder = fCorId == 0;
    bool withHolder = false;
    if (!holderComplete(withHolder))
        return false;
    const int corBefore = fCorId;
    fGivenNumber.clear();
    // The holder, the host document, its TOTessaro row, the object's
    // categorisation document, the bound columns, the address and the
    // correspondent link stand together or not at all.
    const bool registered = RegisterNew(
        kSaveFailure,
        [&] {
            if (withHolder)
                WordFailure(kHolderFailure, [&] {
                    if (newHolder) {
                        fCorId = addHolder();
                    } else {
                        QString text;
                        if (!wcCor->update(fCorId, text, true))
                            throw EWordedFailure(kHolderFailure + text);
                    }
                });
            return registerDoc();
        },
        [&] { writeNewRows(); });
    if (!registered) {
        fCorId = corBefore;
        return false;
    }
    edNumber->setText(fGivenNumber);
    if (newHolder && fCorId > 0) {
        loadHolderLinks();
    }
    fCorName = edCorName->text();
    btnDocument->show();
    return true;
}

// The new correspondent and its link as the object's one holder.
int TfrmCPHolder::addHolder()
{
    return vnobjects::InsertHolder(fHQE, *fDBMan, fObjId,
                                   {edCorName->text(), edCorCity->text(), edCorAddr->text(), edCorPhone->text(),
                                    edCorEIK->text(), edCorComment->text(), edCorMobPhone->text(), edCorEmail->text(),
                                    edCorMOL->text(), cbnCorZone->Get_ID(), cbnRelation->Get_ID()});
}

int TfrmCPHolder::registerDoc()
{
    tHQDocbase* doc = fHQE->GetHQDoc();
    doc->ClearParams();
    doc->SetFromDii(fDii);
    doc->setUserId(fHQE->GetUserId());
    doc->setPlugId(13);
    doc->setAbout(QString());
    if (sbManualNum->isChecked()) {
        doc->setIdTXT(edNumber->text().trimmed());
        doc->setdtzav(dtpProtDate->Date());
        doc->setdtCor(dtpRegDate->Date());
        doc->setfUse4Imp(true);
    }
    doc->setExecId(fHQE->GetUserId());
    const int id = doc->insertDoc(true);
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Документът не е регистриран"));
    fGivenNumber = doc->GetIdTXT();
    TParams p;
    const QString date = TDBBaseMan::addprmvalPNM(p, QStringLiteral("protdate"), ftDateTime, dtpProtDate->Date().Value);
    fDBMan->ExecSql(FormatSql(QStringLiteral("insert into TOTessaro (tts_id, tts_type, tts_protdate, tts_objid) values (%d, %d, %s, %d)"),
                              {id, cbnType->Get_ID(), date, fObjId}),
                    &p);
    TParams q;
    const QString number = TDBBaseMan::addprmvalPNM(q, QStringLiteral("categdoc"), ftString, fGivenNumber);
    const QString categDate = TDBBaseMan::addprmvalPNM(q, QStringLiteral("categdate"), ftDateTime, dtpProtDate->Date().Value);
    fDBMan->ExecSql(FormatSql(QStringLiteral("update vnobjects set vnobj_categdoc=%s, vnobj_categdocdate=%s where vnobj_id=%d"),
                              {number, categDate, fObjId}),
                    &q);
    return id;
}

void TfrmCPHolder::writeNewRows()
{
    const int id = DocId();
    QString text;
    if (!wcProt->update(id, text, false))
        throw EWordedFailure(kSaveFailure + text);
    if (fAddress) {
        const int addressId = fAddress->SaveAddress();
        if (addressId > 0)
            fDBMan->ExecSql(FormatSql(QStringLiteral("update TOTessaro set tts_addressid=%d where tts_id=%d"), {addressId, id}));
    }
    RewriteDocCors(id, {fCorId});
}

} // namespace tessaro
