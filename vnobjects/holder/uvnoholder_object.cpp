// The document's object: chosen or entered when a new document opens, shown
// in the object area through the embedded object form's group boxes, its
// certificate number, and the object forms opened from the holder form.
#include "vnobjects/holder/uvnoholder.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/PageControl.h"
#include "vnobjects/object/frmuVNObject.h"
#include "vnobjects/report/frmSprawki.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>

using namespace tbx;

namespace vnobjects {

void TfrmVNOHolder::initObjectForm()
{
    fObjForm = std::make_unique<TfrmVNObject>();
    fObjForm->InitForm(fHQE);
    PlaceOnto(fObjForm->grpObj, pnlObjectBoxes);
    PlaceOnto(fObjForm->bgbCorDetail, pnlObjectBoxes);
}

void TfrmVNOHolder::freeObjectForm()
{
    if (!fObjForm)
        return;
    // The boxes stand on this form's panel: they go home before their form goes.
    fObjForm->ReturnBoxes();
    fObjForm.reset();
}

void TfrmVNOHolder::SetObject(int objId)
{
    fObjId = objId > 0 ? objId : 0;
    if (!fObjForm || fObjId == 0)
        return;
    fObjForm->SetShowMode(osmView);
    fObjForm->SetObjectID(fObjId);
    fPreviewShown = false;
    if (ShowMode() == 0 && DocId() == 0)
        previewCertificate();
}

int ChooseOrEnterObject(tHQExpBase* HQE)
{
    int id = 0;
    {
        TfrmObjReport chooser;
        chooser.Init(HQE);
        chooser.SetShowMode(smChooseObject);
        ShowModal(&chooser);
        id = chooser.GetSelectedObjId();
    }
    if (id <= 0) {
        TfrmVNObject entry;
        entry.InitForm(HQE);
        entry.SetShowMode(osmNew);
        ShowModal(&entry);
        id = entry.ObjectID();
    }
    return id > 0 ? id : 0;
}

void TfrmVNOHolder::chooseObject()
{
    if (ShowMode() != 0 || DocId() > 0 || fObjId > 0)
        return;
    const int id = ChooseOrEnterObject(fHQE);
    if (id <= 0) {
        ShowMessage(QStringLiteral("За да въведете Заявление или Справка декларация трябва да изберете или въведете обект"));
        DiscardInput();
        PostClose();
        return;
    }
    SetObject(id);
}

// An application for categorisation shows the number the counter will give
// (the number stored is the one given at the registration); any other type
// gives the object its own number back.
void TfrmVNOHolder::previewCertificate()
{
    if (!fObjForm)
        return;
    if (numbersCertificates()) {
        auto ds = fDBMan->GetDS(QStringLiteral("curudcnt"),
                                FormatSql(QStringLiteral("select doct_currnumber from doctype_nom where doct_id=%d"), {fCounterId}));
        fDBMan->freeDS(QStringLiteral("curudcnt"));
        if (!ds->IsEmpty()) {
            fObjForm->SetUdNumber(ds->Fields(0).AsInteger());
            fPreviewShown = true;
        }
        return;
    }
    if (fPreviewShown) {
        fPreviewShown = false;
        fObjForm->SetUdNumber(0);
        if (fObjId > 0)
            fObjForm->SetObjectID(fObjId);
    }
}

void TfrmVNOHolder::showStoredCertificate()
{
    fPreviewShown = false;
    fObjForm->SetUdNumber(0);
    fObjForm->SetObjectID(fObjId);
}

std::vector<int> TfrmVNOHolder::holderIds() const
{
    std::vector<int> ids;
    TDataSet* ds = fObjForm ? fObjForm->HoldersDS() : nullptr;
    if (!ds)
        return ids;
    const int col = ds->FieldIndex(QStringLiteral("vnocr_corid"));
    for (int row = 0; col >= 0 && row < ds->RecordCount(); ++row)
        ids.push_back(ds->ValueAt(row, col).toInt());
    return ids;
}

bool TfrmVNOHolder::objectHasHolder() const { return fObjForm && fObjForm->CurCorid() > 0; }

QString TfrmVNOHolder::objectCertificate() const { return fObjForm ? fObjForm->edUdNum->text().trimmed() : QString(); }

QWidget* TfrmVNOHolder::holderBox() const
{
    if (fObjForm)
        return fObjForm->bgbCorDetail;
    return sbxObject;
}

TfrmVNObject* TfrmVNOHolder::ObjectForm() const { return fObjForm.get(); }

void TfrmVNOHolder::fillObjectCriteria()
{
    cbnSrcObjType->SetItems(fObjForm->cmbObjType->IdItems());
    cbnSrcCategory->SetItems(fObjForm->cmbCategory->IdItems());
    cbnSrcZone->SetItems(fObjForm->cmbZone->IdItems());
}

// ------------------------------------------------------------------ the object forms

void TfrmVNOHolder::btnShowObjClick()
{
    guarded(QString(), [&] {
        if (fObjId <= 0)
            return;
        {
            TfrmVNObject viewer;
            viewer.InitForm(fHQE);
            viewer.SetShowMode(osmView);
            viewer.ShowObject(fObjId);
        }
        // What was changed there (its holder above all) is what this document shows and stores.
        SetObject(fObjId);
    });
}

void TfrmVNOHolder::btnNewObjectClick()
{
    guarded(QString(), [&] {
        TfrmVNObject entry;
        entry.InitForm(fHQE);
        entry.SetShowMode(osmNew);
        ShowModal(&entry);
    });
}

void TfrmVNOHolder::btnReportsClick()
{
    guarded(QString(), [&] {
        TfrmObjReport report;
        report.Init(fHQE);
        report.SetShowMode(smSprawka);
        ShowModal(&report);
    });
}

} // namespace vnobjects
