// The constatation-document form's input fields, its prescription grid and
// its settings menu.
#include "zeda/constation/uConstationDoc.h"
#include "zeda/common/LateDay.h"
#include "zeda/common/DocDate.h"
#include "zeda/common/DeptFilter.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/grid/cxVGMan.h"
#include "host/hqbase/HQDocbase.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/HQCor.h"
#include "host/plugrt/PlugNoms.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/VerticalGrid.h"
#include "zeda/act/uAct.h"
#include "zeda/common/CDAddInfo.h"
#include "zeda/common/CorrespLookup.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/SubFormKit.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QToolButton>

using namespace tbx;

namespace zeda {

// ------------------------------------------------------------------ type and author

void TfrmConstationDoc::cbnFPTypeChange()
{
    guarded(QString(), [&] {
        // Saving is off until the type proves usable, so the early return below and a failure on
        // the way both leave it disabled.
        btnSave->setEnabled(false);
        const int typeId = cbnFPType->Get_ID();
        if (typeId < 0) {
            fRegParams.clear();
            return;
        }
        // Enabled even for a type without registration parameters, because the menu behind this
        // button is where they are set.
        btnTune->setEnabled(true);
        fRegParams = fNoms->GetdiiById(typeId);
        QPalette p = cbnFPType->palette();
        // A new document cannot be registered without parameters, so the type turns red and saving
        // stays off. A stored document in mode 1 takes the other branch even when the parameters
        // are empty.
        if (fRegParams.isEmpty() && fShowMode == 2) {
            p.setColor(QPalette::Text, QColor(255, 0, 0));
            p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
            cbnFPType->setPalette(p);
        } else {
            // Gives the combo the form's own palette again, which removes the red left by an
            // earlier type.
            cbnFPType->setPalette(palette());
            btnSave->setEnabled(true);
            if (fShowMode == 2) {
                // Has to come before typePrefix, which reads RegIndId from this same document
                // object.
                fHQE->GetHQDoc()->SetFromDii(fRegParams);
                const QString prefix = typePrefix();
                // An index without a prefix still gets here and empties the number; only a missing
                // index leaves the number untouched. Any text already typed is replaced, so a
                // prefix "KP-" leaves "KP-" with the cursor behind it.
                if (!prefix.isNull()) {
                    edPrNumber->setText(prefix);
                    edPrNumber->setCursorPosition(edPrNumber->text().size());
                }
            }
        }
        // Runs for the red type as well, so its ordinances can be seen before its parameters are
        // set.
        fillOrdinancesOfType();
    });
}

// The prefix of the register index the document object holds; a null text
// when the index has no row.
QString TfrmConstationDoc::typePrefix() const
{
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wqZEDA"),
                                   FormatSql(QStringLiteral("Select ri_prefix from regind_nom where regind_id = %d "),
                                             {fHQE->GetHQDoc()->RegIndId}));
    fDBMan->freeDS(QStringLiteral("wqZEDA"));
    if (ds->IsEmpty())
        return QString();
    const QString prefix = ds->Fields(0).AsString();
    // Turns a null field into an empty, non-null text, so that the caller does not take it for a
    // missing row.
    return prefix.isNull() ? QStringLiteral("") : prefix;
}

// The ordinances offered for the chosen type: the type's own list, else the
// ordinances linked to the type, else the unlinked ones.
void TfrmConstationDoc::fillOrdinancesOfType()
{
    // The id selects the linked ordinances and the position selects the type's own list, so both
    // are needed.
    const int typeId = cbnFPType->Get_ID();
    const int pos = cbnFPType->ItemIndex();
    if (typeId < 0 || pos < 0)
        return;
    fTypeLists->ReadfromDB(cbnFPType->Count(), pos);
    // The cleaned text goes straight into the "in (...)" of the query, so it must be a plain list
    // of ids: "12,15" offers exactly those two. An empty list would break the SQL and takes the
    // other branch instead.
    const QString ids = CleanIdList(fTypeLists->Getaddinfo(pos).Text);
    // Read before Init replaces the items, since the selection has to be put back by id: the same
    // ordinance may stand at another position in the new list.
    const int keep = fArticles->cbnNaredba->Get_ID();
    TDataSetPtr ds;
    if (!ids.isEmpty()) {
        ds = fDBMan->GetDS(QStringLiteral("wq"),
                           FormatSql(QStringLiteral("select FCVal_id,FCVal_TEXT from  fclfvalues where fcval_id in (%s)"), {ids}));
        fDBMan->freeDS(QStringLiteral("wq"));
    } else {
        // Ordinances linked to this type come first; only when there are none does the call with 0
        // fetch the unlinked ones.
        ds = fNoms->GetCommonFCLFValues(108, typeId);
        if (ds->IsEmpty())
            ds = fNoms->GetCommonFCLFValues(108, 0);
    }
    fArticles->cbnNaredba->Init(*ds, 0, 1);
    if (keep >= 0)
        fArticles->cbnNaredba->setidx(keep);
}

void TfrmConstationDoc::cbnMadeByChange()
{
    guarded(QString(), [&] {
        const int id = cbnMadeBy->Get_ID();
        // Only a new document takes its address, subdivision and post from the author. In mode 1
        // the stored values must stay, even though loading the document may set the author too.
        if (fShowMode != 2 || id <= 0)
            return;
        FillFromAuthor(*fDBMan, id, fAddress.get(), cbnCDSubd, cbnMakerPost);
    });
}

// ------------------------------------------------------------------ choosers

void TfrmConstationDoc::btnGetMadeByClick()
{
    guarded(QString(), [&] {
        // An id of 0 or less means nobody was picked and the current author stays.
        const int id = fHQE->SelectUser();
        if (id > 0)
            cbnMadeBy->Set_ID(id);
    });
}

void TfrmConstationDoc::btnCheckObjectClick()
{
    guarded(QString(), [&] {
        const int id = ChooseCorresp(fHQE, edtCheckObjEIK, edtCheckObject);
        // Both fields empty, or no correspondent chosen: what the clerk typed stays, and so does the id.
        if (id < 1 || !fCor->LoadCorresp(id))
            return;
        // fCor is one object shared by all the correspondent choosers, so its name and number are
        // copied out right after LoadCorresp, before another choice loads over them.
        fCheckObjCorId = id;
        edtCheckObject->setText(fCor->Name);
        edtCheckObjEIK->setText(fCor->EGN);
    });
}

void TfrmConstationDoc::btnChooseFirmWitClick(int tag)
{
    guarded(QString(), [&] {
        // The name and number fields and the id stored below must follow the same tag, or the id
        // would belong to the other witness.
        QLineEdit* name = tag == 1 ? edtFirmWitn1Name : edtfirmWitn2Name;
        QLineEdit* egn = tag == 1 ? edtfirmWitn1EGN : edtfirmWitn2EGN;
        const int id = ChooseCorresp(fHQE, egn, name);
        if (id < 1 || !fCor->LoadCorresp(id))
            return;
        (tag == 1 ? fFirmWitn1CorId : fFirmWitn2CorId) = id;
        name->setText(fCor->Name);
        name->setFocus();
        egn->setText(fCor->EGN);
        egn->setFocus();
    });
}

void TfrmConstationDoc::btnChooseWitnClick(int tag)
{
    guarded(QString(), [&] {
        int id = 0;
        QString text;
        // Needs both a confirmed dialog and a real id; otherwise the three fields of the witness
        // keep their text.
        if (!InputNomBG(QStringLiteral("Изберете служител"), QStringLiteral("Служител"), cbnMadeBy->IdItems(), id, text) || id <= 0)
            return;
        QLineEdit* name = tag == 1 ? edtWitn1Name : edtWitn2Name;
        QLineEdit* egn = tag == 1 ? edtWitn1EGN : edtWitn2EGN;
        QLineEdit* post = tag == 1 ? edtWitn1Post : edtWitn2Post;
        name->setText(text);
        // The left join still returns an employee who has no position, so the personal number is
        // filled in for that one as well.
        TDataSetPtr ds = fDBMan->GetDS(
            QStringLiteral("wqCD_"),
            FormatSql(QStringLiteral(" Select res_idcard,pst_txt from resolutors_nom   left join positions on pst_id = res_posid  where res_id = %d"), {id}));
        fDBMan->freeDS(QStringLiteral("wqCD_"));
        if (!ds->IsEmpty()) {
            egn->setText(ds->FieldByName(QStringLiteral("res_idcard")).AsString());
            post->setText(ds->FieldByName(QStringLiteral("pst_txt")).AsString());
        }
    });
}

// ------------------------------------------------------------------ dates and buttons

void TfrmConstationDoc::dtpProtDateChange()
{
    // A date the clerk picked shows in full (the blank format marked it as not chosen).
}

void TfrmConstationDoc::dtpProtDateCloseUp()
{
    // Only warns: the date stays in the field for the clerk to correct. A field without a date is
    // not checked at all.
    guarded(QString(), [&] {
        if (dtpProtDate->HasDate() && !CheckDate())
            ShowMessage(QStringLiteral("Не може да регистрирате КП от миналия месец!"));
    });
}

void TfrmConstationDoc::dtpCheckTimeChange()
{
    CarryTimeToDate(dtpProtDate, dtpCheckTime);
}

void TfrmConstationDoc::btnEditClick()
{
    guarded(QString(), [&] {
        // The button has already toggled when this runs, so the checked state is the one the clerk
        // just asked for.
        const bool down = btnEdit->isChecked();
        if (!down && fInEdit) {
            // Released without saving: the stored document again, as "Отказ" shows it.
            SetInEdit(false);
            // The order matters: edit mode ends first, then the typed input is dropped, and only
            // then ShowPlug fills the fields again from the stored document.
            DiscardInput();
            ShowPlug(DocId());
            return;
        }
        SetInEdit(down);
        btnSave->setVisible(down);
    });
}

void TfrmConstationDoc::btnCancelClick()
{
    guarded(QString(), [&] {
        // Outside the editing of a stored document, thus also for a new one, the button closes the
        // form.
        if (fInEdit && fShowMode == 1) {
            SetInEdit(false);
            DiscardInput();
            ShowPlug(DocId());
        } else {
            close();
        }
    });
}

void TfrmConstationDoc::btnShowCDClick()
{
    guarded(QString(), [&] {
        // Taken before close(), so that the document shown next does not depend on what closing
        // does to the form. Without a stored document the id is not positive and the form just
        // closes.
        const int id = DocId();
        close();
        if (id > 0)
            fHQE->ShowDocumentInfo(id);
    });
}

void TfrmConstationDoc::btnNewCDocClick()
{
    guarded(QString(), [&] {
        SetShowMode(2);
        // Releasing the edit button hides Save, so a new document started afterwards has to bring
        // it back.
        btnSave->show();
        FocusFirstInput();
    });
}

void TfrmConstationDoc::btnTuneClick()
{
    // From the keyboard the menu opens at the button, else at the mouse.
    if (btnTune->underMouse()) {
        pmSetUp->popup(QCursor::pos());
        return;
    }
    // Under the button, or above it when the screen ends below.
    QPoint at = btnTune->mapToGlobal(QPoint(0, btnTune->height()));
    const int h = pmSetUp->sizeHint().height();
    // With the button's top at 980, its height 30, a menu of 120 and the screen ending at 1079,
    // the menu would reach 1010 + 120 = 1130, so it opens at 980 - 120 = 860 instead.
    if (const QScreen* screen = btnTune->screen(); screen && at.y() + h > screen->availableGeometry().bottom())
        at = btnTune->mapToGlobal(QPoint(0, -h));
    pmSetUp->popup(at);
}

// ------------------------------------------------------------------ prescription grid

void TfrmConstationDoc::vgCheckDataEditValueChanged(TcxEditorRow* row)
{
    // Setting one row from here may call this handler again for the other row. That ends at once:
    // the emptied term is null and unticks nothing, and "F" is not "T" and clears nothing.
    if (row == editorPrescrbUntermed) {
        if (editorPrescrbUntermed->Value().toString() == QLatin1String("T"))
            editorPrescrbTerm->SetValue(QVariant());
    } else if (row == editorPrescrbTerm) {
        // Only the clerk's own change of the term unticks "Безсрочно".
        if (!editorPrescrbTerm->IsNull())
            editorPrescrbUntermed->SetValue(QStringLiteral("F"));
    }
}

void TfrmConstationDoc::vgCheckDataCtrlEnter()
{
    guarded(QString(), [&] {
        // Only users of class 1 may edit the nomenclatures from the grid; for others the key does
        // nothing.
        if (fHQE->GetUserClass() != 1)
            return;
        TcxEditorRow* row = vgCheckData->FocusedRow();
        if (row == editorCheckReason) {
            // The edit call returns the values as a data set, and the row's items are loaded from
            // it at once: column 0 is the id, column 1 the text.
            editorCheckReason->Properties()->LoadItemsFromDataSet(*fNoms->EditFCLFValues(1, QStringLiteral("Вид на проверката")), 0, 1);
        } else if (row == editorStatus) {
            editorStatus->Properties()->LoadItemsFromDataSet(*fNoms->EditFCLFValues(2, QStringLiteral("КП - Статус")), 0, 1);
        } else if (row == editorProblemType) {
            // Problem types are kept per ordinance, so without a chosen one there is no list to
            // edit.
            const int naredba = fArticles->cbnNaredba->Get_ID();
            if (naredba < 0) {
                ShowMessage(QStringLiteral("Първо изберете наредба"));
                return;
            }
            fHQE->EditfixedFCLF(20000003, QStringLiteral("КП - Вид проблем"), naredba);
            // Loads the same list as cbnNaredbaChange does, so the items match whichever way they
            // were refreshed.
            editorProblemType->Properties()->LoadItemsFromDataSet(*fNoms->GetFCLFValues(3, naredba), 0, 1);
        }
    });
}

void TfrmConstationDoc::cbnNaredbaChange(TComboBoxNew* sender)
{
    guarded(QString(), [&] {
        const int id = sender ? sender->Get_ID() : -1;
        if (id >= 0)
            editorProblemType->Properties()->LoadItemsFromDataSet(*fNoms->GetFCLFValues(3, id), 0, 1);
    });
}

void TfrmConstationDoc::cbnFPTypeCtrlEnter()
{
    guarded(QString(), [&] {
        if (fHQE->GetUserClass() != 1)
            return;
        // The types are filled anew below, so the selection is remembered by id and not by
        // position.
        const int keep = cbnFPType->Get_ID();
        fHQE->EditfixedFCLF(20000000, QStringLiteral("Видове констативни протоколи"), 0);
        // Refilling and selecting again would otherwise run the change handlers on a half-filled
        // list. With the signals held back, cbnFPTypeChange runs once, by hand, when the list is
        // complete.
        cbnFPType->blockSignals(true);
        fillTypes(*fNoms->GetFCLFValues(0, -1));
        cbnFPType->setidx(keep);
        cbnFPType->blockSignals(false);
        cbnFPTypeChange();
    });
}

void TfrmConstationDoc::cbnNaredbaKeyDown(TComboBoxNew* sender)
{
    guarded(QString(), [&] {
        if (!sender || fHQE->GetUserClass() != 1)
            return;
        // The ordinances are edited for the chosen type; the sender serves only as a null check,
        // and the refill goes to the combo in fArticles.
        fHQE->EditfixedFCLF(108, QStringLiteral("Наредба"), cbnFPType->Get_ID());
        // The list is offered again as the type gives it, its own list first.
        fillOrdinancesOfType();
    });
}

// ------------------------------------------------------------------ settings menu

void TfrmConstationDoc::miRegParamsClick()
{
    guarded(QString(), [&] {
        const int typeId = cbnFPType->Get_ID();
        if (typeId < 0)
            return;
        fNoms->EditRegParams(typeId, QStringLiteral("Настройка на параметри за регистрация ") + cbnFPType->Text());
        // Reads the new parameters back, so a type that was red becomes usable at once. In mode 2
        // the number starts over from the prefix.
        cbnFPTypeChange();
    });
}

void TfrmConstationDoc::miFilterDestsClick()
{
    guarded(QString(), [&] { EditFilterDepts(*fHQE, *fDBMan, *fSettings); });
}

void TfrmConstationDoc::miNaredbiClick()
{
    guarded(QString(), [&] {
        const int pos = cbnFPType->ItemIndex();
        if (pos < 0)
            return;
        // Offers all ordinances, not only those of the type, so that any of them can be ticked for
        // it.
        TDataSetPtr all = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("select fcval_id, fcval_text from fclfvalues where fcval_cid = 108"));
        fDBMan->freeDS(QStringLiteral("wq"));
        // Loads the type's saved list first: its ids are what the dialog shows as ticked, and the
        // dialog returns the new choice in the same variable.
        fTypeLists->ReadfromDB(cbnFPType->Count(), pos);
        QString ids = CleanIdList(fTypeLists->Getaddinfo(pos).Text);
        if (InputNomChck(Format(QStringLiteral("Избор на наредби за %s"), {cbnFPType->Text()}), QStringLiteral("Наредби"), *all, ids)) {
            // Saved only when the dialog is confirmed. With nothing ticked the stored list is
            // empty, and fillOrdinancesOfType falls back to the linked ordinances.
            fTypeLists->setaddinfo(pos, tCDAddInfo{CleanIdList(ids)});
            fTypeLists->SavetoDB(pos);
        }
        cbnFPTypeChange();
    });
}

void TfrmConstationDoc::miLateClick()
{
    // fLateDay is passed along with the settings, so the form's value and the stored one are
    // handled in one call.
    guarded(QString(), [&] { EditLateDay(*fSettings, fLateDay); });
}

} // namespace zeda
