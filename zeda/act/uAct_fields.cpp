// The act form's input fields and its settings menu.
#include "zeda/common/DeptFilter.h"
#include "zeda/act/uAct.h"

#include "host/comps/Dialogs.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/PlugNoms.h"
#include "platform/ui/DateEdit.h"
#include "zeda/common/EntryRules.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <algorithm>

using namespace tbx;

namespace zeda {

namespace {

// The length limits hold for what the clerk types; a value the form takes
// from the host's tables is shown whole (a box's limit would cut it). Once
// the text fits again, cleared or shortened, the clerk types against the
// box's own limit.
void setByCode(QLineEdit* e, const QString& text)
{
    // The box's own limit is recorded on the first call, before setMaxLength below can raise it.
    // Later calls find the property and skip the block, so a raised limit is never mistaken for
    // the box's own, and the handler is connected just once.
    if (!e->property("typedMaxLength").isValid()) {
        const int typed = e->maxLength();
        e->setProperty("typedMaxLength", typed);
        // With a limit of 10 and a stored value of 14 characters the box accepts 14. Once an edit
        // brings the text down to 10 or fewer, the limit drops back to 10.
        QObject::connect(e, &QLineEdit::textChanged, e, [e, typed](const QString& now) {
            if (now.size() <= typed && e->maxLength() != typed)
                e->setMaxLength(typed);
        });
    }
    const int typed = e->property("typedMaxLength").toInt();
    // The limit must be raised before setText, because QLineEdit cuts a text to its current
    // maximum length.
    e->setMaxLength(std::max(typed, int(text.size())));
    e->setText(text);
    e->setCursorPosition(0);
}

} // namespace

// Keeps the registration parameters, the save button and the number box in step with the chosen
// type. A negative id means that no type is chosen.
void TfrmAct::cbnActTypeChange()
{
    guarded(QString(), [&] {
        const int typeId = cbnActType->Get_ID();
        if (typeId < 0) {
            sbRegParams->setEnabled(false);
            btnSave->hide();
            fRegParams.clear();
            return;
        }
        sbRegParams->setEnabled(true);
        fRegParams = fNoms->GetdiiById(typeId);
        // Only a new act takes a number and can be saved from here; a displayed act keeps its
        // stored number.
        if (fShowMode == 2) {
            btnSave->setVisible(!fRegParams.isEmpty());
            edActNumber->setText(typePrefix(typeId));
            // The cursor goes behind the prefix so that the clerk types on from it. checkdata
            // refuses a number that is still the bare prefix.
            edActNumber->setCursorPosition(edActNumber->text().size());
        }
    });
}

// Loads the type's parameters into the document object of GetHQDoc to learn its register index, so
// that object is changed by the lookup. registerDoc calls ClearParams and loads the parameters
// again before it registers.
QString TfrmAct::typePrefix(int typeId)
{
    tHQDocbase* doc = fHQE->GetHQDoc();
    doc->SetFromDii(fNoms->GetdiiById(typeId));
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("wq"),
                                   FormatSql(QStringLiteral("select ri_prefix from regind_nom where regind_id=%d"), {doc->RegIndId}));
    // The prefix is copied out before the data set is freed. Several methods here use the same
    // name "wq", so each one reads what it needs and frees it before going on.
    const QString prefix = ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
    fDBMan->freeDS(QStringLiteral("wq"));
    return prefix;
}

// The list keeps the classifier's order by id (the per-type stores of other
// forms rely on positions); the combo shows it sorted by text.
void TfrmAct::fillActTypes(TDataSet& types)
{
    // Column 0 is the id and column 1 the text. The stable sort leaves types with equal texts in
    // the classifier's order.
    TIdItemList items = IdItemsOf(types, 0, 1);
    std::stable_sort(items.begin(), items.end(),
                     [](const TIdItem& a, const TIdItem& b) { return QString::localeAwareCompare(a.Text, b.Text) < 0; });
    cbnActType->SetItems(items);
}

void TfrmAct::cbnActTypeKeyCtrlEnter()
{
    guarded(QString(), [&] {
        if (fHQE->GetUserClass() != 1)
            return;
        fHQE->EditfixedFCLF(21000000, QStringLiteral("Видове Актове"), 0);
        // The chosen id is read before the list is replaced, then selected again in the new list.
        const int keep = cbnActType->Get_ID();
        fillActTypes(*fDBMan->GetDS(QStringLiteral("qgat"),
                                    QStringLiteral("select FCVal_id,FCVal_TEXT from  fclfvalues where  FCVal_CID = 21000000 and FCVal_Uid=0")));
        fDBMan->freeDS(QStringLiteral("qgat"));
        cbnActType->setidx(keep);
    });
}

void TfrmAct::cbnCreatorChange()
{
    guarded(QString(), [&] {
        const int id = cbnCreator->Get_ID();
        // An author typed freely has no id, so there is no user info to take and the district and
        // post stay as they are.
        if (fShowMode != 2 || id <= 0)
            return;
        const TUserInfo u = GetUserInfo(id);
        // Two different values are used: the city district goes to the violation's address, while
        // cbnActRajon takes the employee's subdivision.
        fAddress->SetRajon(u.Rajon);
        cbnActRajon->setidx(u.Subdiv);
        cbnMakerPost->setidx(u.Pos);
    });
}

void TfrmAct::btnGetMadeByClick()
{
    guarded(QString(), [&] {
        const int id = fHQE->SelectUser();
        if (id > 0) {
            cbnCreator->Set_ID(id);
        } else {
            // Leaving the selection without a user clears both the chosen entry and any typed
            // name.
            cbnCreator->setidx(-1);
            cbnCreator->setEditText(QString());
        }
    });
}

int TfrmAct::SubjectType() const { return rbLegalPerson->isChecked() ? 1 : 0; }

void TfrmAct::SetSubjectType(int t)
{
    (t == 1 ? rbLegalPerson : rbNaturalPerson)->setChecked(true);
    // Called directly because setChecked signals nothing when the button is already checked; the
    // captions and panels must match the type in that case too.
    rgSubectTypeClick();
}

void TfrmAct::rgSubectTypeClick()
{
    // Both panels share the place under the address group; one of them shows.
    if (SubjectType() == 0) {
        sbFindCorByEGN->setText(QStringLiteral("ЕГН"));
        gbAddress->setTitle(QStringLiteral("Адрес"));
        pnActPerInfo->show();
        pnActFirmInfo->hide();
    } else {
        sbFindCorByEGN->setText(QStringLiteral("ЕИК"));
        gbAddress->setTitle(QStringLiteral("Седалище и адрес на управление"));
        pnActPerInfo->hide();
        pnActFirmInfo->show();
    }
}

void TfrmAct::sbFindCorClick(int tag)
{
    guarded(QString(), [&] {
        int id = 0;
        // In edit the search starts from the current correspondent's id, whichever button was
        // pressed. For a new act tag 1 searches by name and any other tag by the ЕГН/ЕИК box.
        if (fInEdit)
            id = fHQE->GetCoresp(QString::number(fCorId), 3);
        else if (fShowMode == 2)
            id = tag == 1 ? fHQE->GetCoresp(edActName->text(), 0) : fHQE->GetCoresp(edActEGN->text(), 1);
        else
            return;
        // A result of zero also goes through, and setcorid then empties the subject's fields.
        setcorid(id);
    });
}

void TfrmAct::setcorid(int corId)
{
    fCorId = corId;
    if (corId > 0) {
        TDataSetPtr ds = fDBMan->GetDS(
            QStringLiteral("wq"),
            FormatSql(QStringLiteral("select cor_name,cor_egn,cor_city,cor_addr,cor_molname from coresp where cor_id=%d"), {corId}));
        // the whole stored name: it goes on to the document's correspondent and actd_corname
        const QString name = ds->FieldByName(QStringLiteral("cor_name")).AsString();
        setByCode(edActName, name);
        setByCode(edActEGN, ds->FieldByName(QStringLiteral("cor_egn")).AsString());
        setByCode(edActCity, ds->FieldByName(QStringLiteral("cor_city")).AsString());
        setByCode(edActAddr, ds->FieldByName(QStringLiteral("cor_addr")).AsString());
        // The subject type is inferred: a double quote in the name, or a representative's name
        // longer than 3 characters, means a legal person. A representative stored as "-" has
        // length 1 and does not count.
        const bool legal = name.contains(QLatin1Char('"')) || ds->FieldByName(QStringLiteral("cor_molname")).AsString().size() > 3;
        fDBMan->freeDS(QStringLiteral("wq"));
        SetSubjectType(legal ? 1 : 0);
    } else {
        // With the id at 0, a name typed afterwards makes CheckCoresp add a new correspondent
        // during registration.
        edActName->clear();
        edActEGN->clear();
        edActCity->clear();
        edActAddr->clear();
        SetSubjectType(0);
    }
}

void TfrmAct::sbSelectWitnessClick(int tag)
{
    guarded(QString(), [&] {
        if (!fInEdit && fShowMode != 2)
            return;
        int id = 0;
        QString name;
        // Witnesses are picked from the items of the author combo, so both offer the same
        // employees.
        if (!InputNomBG(QStringLiteral("Изберете служител"), QStringLiteral("Служител"), cbnCreator->IdItems(), id, name) || id <= 0)
            return;
        // The left join keeps an employee who has no position; only the post is then empty.
        TDataSetPtr ds = fDBMan->GetDS(
            QStringLiteral("wq"),
            FormatSql(QStringLiteral(" Select res_idcard,pst_txt from resolutors_nom   left join positions on pst_id = res_posid  where res_id = %d"), {id}));
        QLineEdit* edName = tag == 1 ? edFirstWitnName : edSecWitnName;
        QLineEdit* edPost = tag == 1 ? edFirstWitnPost : edSecWitnPost;
        QLineEdit* edEgn = tag == 1 ? edFirstWitnEGN : edSecWitnEGN;
        QLineEdit* edWork = tag == 1 ? edFirstWitnWork : edSecWitnWork;
        setByCode(edName, name);
        setByCode(edPost, ds->FieldByName(QStringLiteral("pst_txt")).AsString());
        setByCode(edEgn, ds->FieldByName(QStringLiteral("res_idcard")).AsString());
        setByCode(edWork, QStringLiteral("ЗЕ - ДА"));
        fDBMan->freeDS(QStringLiteral("wq"));
    });
}

void TfrmAct::dtpCommitTimeChange()
{
    // A time without a date is not put into the picker.
    const QDate d = dtpCommitDate->QDateValue();
    if (!d.isValid())
        return;
    dtpCommitDate->SetWithTime(false);
    dtpCommitDate->setDateTime(QDateTime(d, dtpCommitTime->time()));
}

void TfrmAct::dtpActDateChange()
{
    // A date the user picked; the blank format marked it as not yet chosen.
}

void TfrmAct::dtpActDateCloseUp()
{
    guarded(QString(), [&] {
        // This only warns and leaves the picked date in place; checkdata runs CheckDate again and
        // refuses the save.
        if (dtpActDate->HasDate() && !CheckDate())
            ShowMessage(QStringLiteral("Не може да регистрирате Акт от миналия месец!"));
    });
}

void TfrmAct::grpAddressCollapse()
{
    // The address is added to the caption only while the group is minimized, when its fields are
    // out of sight.
    if (!grpAddress->IsMinimized())
        return;
    QString text = QStringLiteral("Адрес на нарушение");
    const QString addr = fAddress ? fAddress->GetAddrString() : QString();
    if (!addr.isEmpty())
        text += QStringLiteral(" : ") + addr;
    grpAddress->SetCaption(text);
}

void TfrmAct::cbnNaredbaKeyDown(QWidget* sender)
{
    guarded(QString(), [&] {
        auto* combo = qobject_cast<TComboBoxNew*>(sender);
        if (!combo)
            return;
        fHQE->EditfixedFCLF(108, QStringLiteral("Наредба"), 0);
        // Only the combo that sent the key is refilled, and its chosen id is kept across the
        // refill.
        const int keep = combo->Get_ID();
        combo->Init(*fNoms->GetCommonFCLFValues(108, 0), 0, 1);
        combo->setidx(keep);
    });
}

// ------------------------------------------------------------------ settings menu

void TfrmAct::sbRegParamsClick()
{
    pmSetUp->popup(sbRegParams->mapToGlobal(QPoint(0, sbRegParams->height())));
}

void TfrmAct::miRegParamClick()
{
    guarded(QString(), [&] {
        const int typeId = cbnActType->Get_ID();
        if (typeId < 0)
            return;
        fNoms->EditRegParams(typeId, cbnActType->Text());
        // The editor may have changed the parameters, so they are read again; a new act's save
        // button depends on them being present.
        fRegParams = fNoms->GetdiiById(typeId);
        btnSave->setVisible(fShowMode == 2 && !fRegParams.isEmpty());
    });
}

void TfrmAct::miFilterDestsClick()
{
    guarded(QString(), [&] { EditFilterDepts(*fHQE, *fDBMan, *fSettings); });
}

void TfrmAct::N1Click()
{
    guarded(QString(), [&] {
        // The dialog starts from the current day. A negative fLateDay, the initial value, makes
        // CheckDate accept every date.
        int day = fLateDay;
        if (!InputNumberBG(QStringLiteral("Въвеждане на закъснели документи"), QStringLiteral("Крайна дата"), day))
            return;
        // Only a day of the month is accepted: 0 or 32 is refused and the earlier limit stays in
        // force.
        if (day < 1 || day > 31) {
            ShowMessage(QStringLiteral("Въведената стойност не е коректна!"));
            return;
        }
        // The setting is stored first, so an exception there leaves fLateDay at its old value.
        fSettings->dbputvalues(2, QString::number(day));
        fLateDay = day;
    });
}

} // namespace zeda
