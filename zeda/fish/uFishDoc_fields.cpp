// The fine-ticket form's input fields and its settings menu.
#include "zeda/fish/uFishDoc.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/HQCor.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "zeda/common/CDAddInfo.h"
#include "zeda/common/CorrespLookup.h"
#include "zeda/common/LateDay.h"
#include "zeda/common/DeptFilter.h"
#include "zeda/common/EntryRules.h"
#include "zeda/pundec/PDAddInfo.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/SubFormKit.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

using namespace tbx;

namespace zeda {


// A negative id counts as no kind, whatever index the combo reports. Callers get -1 and must test
// for it before they address the per-kind settings.
int TfrmFishDoc::cbnFDTypeIndex() const
{
    return cbnFDType->Get_ID() < 0 ? -1 : cbnFDType->ItemIndex();
}

// The kinds keep the classifier's order by id: the per-kind settings address a
// kind by its position in this list.
void TfrmFishDoc::fillKinds(TDataSet& kinds)
{
    // Without the blocker, replacing the items could emit selection signals and run change
    // handlers on a half-filled form.
    const QSignalBlocker block(cbnFDType);
    cbnFDType->SetItems(IdItemsOf(kinds, 0, 1));
    // The search box takes the same items in the same order, so a position means the same kind in
    // both combos.
    cbnSrcFDType->SetItems(cbnFDType->IdItems());
}

void TfrmFishDoc::fillAuthors()
{
    // The stored list is read as integers: a damaged value never reaches the SQL text.
    const std::vector<int> depts = ParseDeptList(fSettings->dbgetvalues(1));
    // The filter applies only if the user's own department is in the list. With the list 3,7 a
    // user of department 7 sees only authors of group 7, while a user of department 5 sees the
    // authors of all groups.
    const bool filtered = std::find(depts.begin(), depts.end(), fUser.Dest) != depts.end();
    TParams p;
    const QString state = TDBBaseMan::addprmvalPNM(p, QStringLiteral("res_state"), ftString, QStringLiteral("T"));
    fAuthorSql = filtered
                     ? FormatSql(QStringLiteral("select res_id,res_txt from  resolutors_nom where res_group = %d and res_state = %s"),
                                 {fUser.Dest, state})
                     : FormatSql(QStringLiteral("select res_id,res_txt from  resolutors_nom where  res_state = %s"), {state});
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"), fAuthorSql, &p);
    cbnMadeBy->Init(*ds, 0, 1);
    cbnsrcMadeBy->Init(*ds, 0, 1);
    // The query name is shared with other methods of the form, so it is released as soon as both
    // author lists are filled.
    fDBMan->freeDS(QStringLiteral("wq"));
}

QString TfrmFishDoc::KindOrdinances(int position)
{
    // An empty result stands both for no chosen kind and for a kind without its own ordinances;
    // fillOrdinances treats the two alike.
    if (position < 0)
        return QString();
    // Read from the store on each call, so a selection just saved from the settings menu takes
    // effect on the next refill.
    fCDAIMan->ReadfromDB(cbnFDType->Count(), position);
    // only ids reach the SQL text, whatever the store holds
    return CleanIdList(fCDAIMan->Getaddinfo(position).Text);
}

void TfrmFishDoc::fillOrdinances(TComboBoxNew* first, TComboBoxNew* second, int position)
{
    // An empty id list must take the other branch, because "in ()" is not valid SQL. With the ids
    // 12,15 the query returns just those two ordinances; with none, both combos offer the whole of
    // list 1.
    const QString ids = KindOrdinances(position);
    TDataSetPtr ds = ids.isEmpty()
                         ? fNoms->GetFCLFValues(1)
                         : fDBMan->GetDS(QStringLiteral("wq"),
                                         FormatSql(QStringLiteral("select FCVal_id,FCVal_TEXT from  fclfvalues where fcval_id in (%s)"), {ids}));
    for (TComboBoxNew* c : {first, second}) {
        // Each combo is blocked only while it is being filled, so its signals work again once the
        // loop moves on.
        const QSignalBlocker block(c);
        c->Init(*ds, 0, 1);
    }
    fDBMan->freeDS(QStringLiteral("wq"));
}

void TfrmFishDoc::cbnFDTypeChange()
{
    // Brings the form in line with the chosen kind: its registration parameters, the Save button,
    // the number prefix and both ordinance lists. The settings menu handlers also call it directly
    // after an edit, so it has to work when the selection itself has not changed.
    guarded(QString(), [&] {
        // Save is switched off first and comes back only in the branch that accepts the kind, so
        // an early return or an exception leaves it disabled.
        btnSave->setEnabled(false);
        const int kindId = cbnFDType->Get_ID();
        if (kindId < 0) {
            fRegParams.clear();
            return;
        }
        // Enabled before the parameters are examined, because the settings menu is where missing
        // parameters are entered.
        btnTune->setEnabled(true);
        fRegParams = fNoms->GetdiiById(kindId);
        QPalette pal = cbnFDType->palette();
        // A new ticket cannot be registered without the kind's parameters, so the kind turns red
        // and Save stays off. In other modes the same kind is shown normally.
        if (fRegParams.isEmpty() && fShowMode == 2) {
            pal.setColor(QPalette::Text, QColor(255, 0, 0));
            pal.setColor(QPalette::ButtonText, QColor(255, 0, 0));
            cbnFDType->setPalette(pal);
        } else {
            // A default-constructed palette drops the red override, so the combo takes its colours
            // from its surroundings again.
            cbnFDType->setPalette(QPalette());
            btnSave->setEnabled(true);
            tHQDocbase* doc = fHQE->GetHQDoc();
            doc->SetFromDii(fRegParams);
            TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wqZEDA"),
                                           FormatSql(QStringLiteral("Select ri_prefix from regind_nom where regind_id = %d "), {doc->RegIndId}));
            // Only a new ticket gets the register's prefix; a stored one keeps its number. The
            // cursor goes to the end so that the user types on after the prefix.
            if (!ds->IsEmpty() && fShowMode == 2) {
                edFDocNumber->setText(ds->Fields(0).AsString());
                edFDocNumber->setCursorPosition(edFDocNumber->text().size());
            }
            fDBMan->freeDS(QStringLiteral("wqZEDA"));
        }
        fillOrdinances(fArticles->cbnNaredba, fArticles2->cbnNaredba, cbnFDTypeIndex());
        // When the kind allows a single ordinance there is nothing to choose. The second combo was
        // filled from the same data, so index 0 exists there too.
        if (fArticles->cbnNaredba->Count() == 1) {
            fArticles->cbnNaredba->SetItemIndex(0);
            fArticles2->cbnNaredba->SetItemIndex(0);
        }
    });
}

void TfrmFishDoc::cbnMadeByChange()
{
    guarded(QString(), [&] {
        const int id = cbnMadeBy->Get_ID();
        // The author's defaults are filled in only for a new ticket. Otherwise selecting the
        // author while a stored ticket is displayed would overwrite its address, district and
        // post.
        if (fShowMode != 2 || id <= 0)
            return;
        FillFromAuthor(*fDBMan, id, fAddress.get(), cbnSubd, cbnMakerPost);
    });
}

void TfrmFishDoc::btnGetMadeByClick()
{
    guarded(QString(), [&] {
        const int id = fHQE->SelectUser();
        // A result of 0 or less leaves the current author as it is.
        if (id > 0)
            cbnMadeBy->Set_ID(id);
    });
}

void TfrmFishDoc::btnCheckObjectClick()
{
    guarded(QString(), [&] {
        const int id = ChooseCorresp(fHQE, edtCheckObjEGN, edtCheckObject, fCorId);
        if (id <= 0)
            return;
        // With this id set, CheckCoresps does not create a second correspondent from the typed
        // name when the ticket is registered.
        fCorId = id;
        if (fCor->LoadCorresp(id)) {
            edtCheckObject->setText(fCor->Name);
            edtCheckObjEGN->setText(fCor->EGN);
            edAddr->setText(fCor->Address);
            // set by code: the bound controls count them as changed
            for (QWidget* w : std::initializer_list<QWidget*>{edtCheckObject, edtCheckObjEGN, edAddr})
                fWctr->ControlExit(w);
        }
    });
}

void TfrmFishDoc::cbnNaredbaKeyDown(TComboBoxNew* sender)
{
    guarded(QString(), [&] {
        if (!sender)
            return;
        // Refilling the list may lose the selection, so the id is remembered here and selected
        // again afterwards. If the editor returns no data, the list stays as it was.
        const int keep = sender->Get_ID();
        TDataSetPtr ds = fNoms->EditFCLFValues(1, QStringLiteral("Наредба"));
        if (ds)
            sender->Init(*ds, 0, 1);
        sender->setidx(keep);
    });
}

void TfrmFishDoc::cbnFDTypeKeyDown()
{
    guarded(QString(), [&] {
        // the kinds are the administrator's: the per-kind settings follow their positions
        if (fHQE->GetUserClass() != 1)
            return;
        fHQE->EditfixedFCLF(fPlugID * 1000000, QStringLiteral("Видове Фишове с глоба"), 0);
        const int keep = cbnFDType->Get_ID();
        // Ordering by id keeps existing positions in place when a kind with a higher id is added:
        // it lands at the end, and the settings stored for the earlier positions still match.
        TDataSetPtr ds = fDBMan->GetDS(
            QStringLiteral("wqCP"),
            FormatSql(QStringLiteral("select FCVal_id,FCVal_TEXT from  fclfvalues where  FCVal_CID = %d and FCVal_Uid=0 order by FCVal_id"),
                      {fPlugID * 1000000}));
        {
            const QSignalBlocker block(cbnFDType);
            cbnFDType->SetItems(IdItemsOf(*ds, 0, 1));
            cbnFDType->setidx(keep);
        }
        fDBMan->freeDS(QStringLiteral("wqCP"));
        // The blocker above silenced the combo, so the dependent fields are refreshed here, once,
        // with the final selection.
        cbnFDTypeChange();
    });
}

void TfrmFishDoc::dtpCheckTimeChange()
{
    // The ticket's date carries the time of the check (written with it).
}

void TfrmFishDoc::dtpFDocDateChange()
{
    // A date the user picked; the blank format marked it as not yet chosen.
}

void TfrmFishDoc::dtpFDocDateCloseUp()
{
    guarded(QString(), [&] {
        // This is only an early warning and the date stays in the field; CheckBeforeInsert makes
        // the same check again and refuses the save.
        if (dtpFDocDate->HasDate() && !CheckDate())
            ShowMessage(QStringLiteral("Не може да регистрирате Фиш от миналия месец!"));
    });
}

void TfrmFishDoc::edFDocNumberExit()
{
    guarded(QString(), [&] {
        // Asked only for a new ticket, since a stored one would find its own number in use.
        if (fShowMode == 2 && CheckFDExists())
            ShowMessage(QStringLiteral("Съществува фиш с този номер"));
    });
}

void TfrmFishDoc::bgbAddressMinimize()
{
    // The address goes into the caption only while the box is collapsed, when its fields cannot be
    // read. With no address the caption is the plain title.
    if (!bgbAddress->IsMinimized())
        return;
    QString text = QStringLiteral("Адрес на проверка");
    const QString addr = fAddress ? fAddress->GetAddrString() : QString();
    if (!addr.isEmpty())
        text += QStringLiteral(" : ") + addr;
    bgbAddress->SetCaption(text);
}

// ------------------------------------------------------------------ settings menu

void TfrmFishDoc::btnTuneClick(bool fromKeyboard)
{
    // A menu opened from the keyboard appears under the button, because the mouse pointer may be
    // anywhere on the screen.
    pmSetUp->popup(fromKeyboard ? btnTune->mapToGlobal(QPoint(0, btnTune->height())) : QCursor::pos());
}

void TfrmFishDoc::miRegParamClick()
{
    guarded(QString(), [&] {
        const int kindId = cbnFDType->Get_ID();
        if (kindId < 0)
            return;
        fNoms->EditRegParams(kindId, QStringLiteral("Настройка на параметри за регистрация ") + cbnFDType->Text());
        // Evaluates the kind again, so that newly entered parameters clear the red colour and
        // enable Save without choosing the kind a second time.
        cbnFDTypeChange();
    });
}

void TfrmFishDoc::miFilterDestsClick()
{
    guarded(QString(), [&] { EditFilterDepts(*fHQE, *fDBMan, *fSettings); });
}

void TfrmFishDoc::miTKSelectClick()
{
    guarded(QString(), [&] {
        const int pos = cbnFDTypeIndex();
        if (pos < 0) {
            BlinkControl(cbnFDType, QStringLiteral("Изберете тип глоба с фиш!"), 255, 3);
            return;
        }
        fPDAIMan->ReadfromDB(cbnFDType->Count());
        tPDAddInfo rec = fPDAIMan->Getaddinfo(pos);
        // The dialog works on a copy, so whatever it does to the value, the test below still sees
        // the stored id.
        int takeId = rec.TakeId;
        QString takeName;
        if (fHQE->TKSelectTake(takeId, takeName)) {
            rec.TakeId = takeId;
            rec.TakeName = takeName.left(PDAINameMax);
        } else {
            // Leaving the selection without a choice can mean removal. If a receivable type is
            // set, the user is asked, and any answer but Yes returns before anything is written.
            if (rec.TakeId > 0
                && MessageDlg(QStringLiteral("Да се премахне ли текущото вземане?"), mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
                return;
            // With 0 stored here, SaveTK skips the receivable for new tickets of this kind.
            rec.TakeId = 0;
            rec.TakeName.clear();
        }
        fPDAIMan->setaddinfo(pos, rec);
        fPDAIMan->SavetoDB();
    });
}

void TfrmFishDoc::miNaredbaClick()
{
    guarded(QString(), [&] {
        const int pos = cbnFDTypeIndex();
        if (pos >= 0) {
            TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"), QStringLiteral("select fcval_id, fcval_text from fclfvalues where fcval_cid = 108 order by fcval_id"));
            const TIdItemList items = IdItemsOf(*ds, 0, 1);
            fDBMan->freeDS(QStringLiteral("wq"));
            // The present choice goes into the dialog and the edited one comes back in the same
            // variable. Confirming an empty choice returns the kind to the common list 1.
            QString ids = KindOrdinances(pos);
            if (InputNomChck(Format(QStringLiteral("Избор на наредби за %s"), {cbnFDType->Text()}), QStringLiteral("Наредби"), items, ids)) {
                fCDAIMan->setaddinfo(pos, tCDAddInfo{CleanIdList(ids)});
                fCDAIMan->SavetoDB(pos);
            }
        }
        // Reloads both ordinance combos from the stored selection.
        cbnFDTypeChange();
    });
}

void TfrmFishDoc::N1Click()
{
    guarded(QString(), [&] { EditLateDay(*fSettings, fLateDay); });
}

} // namespace zeda
