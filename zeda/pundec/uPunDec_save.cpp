// The decree's registration parameters per type, the choice of a type, the
// hand-typed number, the validation, the registration and the decree's row.
#include "zeda/pundec/uPunDec.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/StatMan.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/DInpInfo.h"
#include "platform/ui/DateEdit.h"
#include "zeda/pundec/PDAddInfo.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace tbx;

namespace zeda {

// ------------------------------------------------------------------ registration parameters

void TfrmPunDec::readdii(TDiiList& list, int n)
{
    // The list is emptied before the query, so a missing blob row leaves it empty instead of
    // keeping the previous entries.
    list.clear();
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                   FormatSql(QStringLiteral("select dblob_bin from dblobs where dblob_id =3 and dblob_num=%d"), {n}));
    fDBMan->freeDS(QStringLiteral("pdwq"));
    if (ds->IsEmpty())
        return;
    const QString text = QString::fromUtf8(ds->Fields(0).AsBytes());
    // All three line endings are accepted and blank lines are dropped. The loop variable is a
    // modifiable copy because getbeforesc is handed the line itself; what is then left in it is
    // stored as the text.
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts)) {
        const QString before = getbeforesc(line);
        bool ok = false;
        const int id = before.trimmed().toInt(&ok);
        // A line whose first part is not a whole number is kept under id 0, so savedii writes it
        // back as "0;" and its text.
        list.push_back({ok ? id : 0, line});
    }
}

// Replaces the whole blob row n. Entries 5/A and 7/B become the two lines "5;A" and "7;B" in
// UTF-8, the layout readdii takes apart again. A text must hold no line break, or readdii would
// read its second line as an entry of its own.
void TfrmPunDec::savedii(const TDiiList& list, int n)
{
    // Both statements or neither: a failed insert keeps the texts of every type.
    TTransactionGuard tr(*fDBMan, txJoin);
    fDBMan->ExecSql(FormatSql(QStringLiteral("delete from dblobs where dblob_id =3 and dblob_num=%d"), {n}));
    // With an empty list only the delete runs; readdii then finds no row and gives an empty list.
    if (!list.empty()) {
        QStringList lines;
        for (const TDiiEntry& e : list)
            lines << QString::number(e.Id) + QStringLiteral(";") + e.Text;
        TParams p;
        // The bytes travel in p, and ph is only the placeholder set into the statement, so p has
        // to go to ExecSql together with it.
        const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("p"), ftBlob, lines.join(QStringLiteral("\r\n")).toUtf8());
        fDBMan->ExecSql(FormatSql(QStringLiteral("insert into dblobs (dblob_id,dblob_num,dblob_bin) values(3,%d,%s)"), {n, ph}), &p);
    }
    tr.Commit();
}

// Leaves the text empty when the id is unknown, which looks the same as an entry with an empty
// text. Callers that must tell the two apart search diilist themselves.
void TfrmPunDec::getdiibyid(int id, QString& text) const
{
    text.clear();
    for (const TDiiEntry& e : diilist)
        if (e.Id == id) {
            text = e.Text;
            return;
        }
}

// ------------------------------------------------------------------ the type

int TfrmPunDec::typePosition() const
{
    return cbnPDType->Get_ID() < 0 ? -1 : cbnPDType->ItemIndex();
}

// The settings are found by the type's position in the combo box, not by its id, so fPDAIMan must
// keep its items in the same order as cbnPDType.
tPDAddInfo TfrmPunDec::TypeSettings() const
{
    // A type that is no longer listed has no position: the defaults, never
    // another type's settings.
    const int pos = typePosition();
    if (!fPDAIMan || pos < 0 || pos >= fPDAIMan->GetItemcount())
        return tPDAddInfo{.TakeName = QString(), .AlgId = 0};
    return fPDAIMan->Getaddinfo(pos);
}

void TfrmPunDec::cbnPDTypeChange()
{
    const int id = cbnPDType->Get_ID();
    QString dii;
    bool listed = false;
    for (const TDiiEntry& e : diilist)
        if (e.Id == id && id >= 0) {
            listed = true;
            dii = e.Text;
        }
    if (id < 0 || !listed) {
        SetTextColour(cbnPDType, QColor(255, 0, 0));
        bgbAct->setEnabled(false);
        gbPun->setEnabled(false);
        // no algorithm of another type stays behind
        getAlgTrace(0);
        return;
    }
    SetTextColour(cbnPDType, QColor(0, 0, 0));
    bgbAct->setEnabled(true);
    gbPun->setEnabled(true);
    const tPDAddInfo set = TypeSettings();
    lbTake->setText(set.TakeName);
    lbTake->setVisible(set.TakeId > 0);
    // Every type its own algorithm: one with none leaves the component
    // empty, never with the previous type's states.
    getAlgTrace(set.AlgId);
    const tDInpInfo info(dii);
    if (!cbLinkedTo->isHidden()) {
        cbLinkedTo->setChecked(info.IsLinkedDoc());
        cbLinkedToClick();
    }
}

// ------------------------------------------------------------------ the hand-typed number

void TfrmPunDec::SetNumDateRO(bool ro)
{
    // Number and date are locked or opened together and the background shows which: pale yellow
    // when read-only, white when open. Code can still set their texts while they are locked.
    for (QLineEdit* e : {edPDNum, edPDDate}) {
        e->setReadOnly(ro);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, ro ? QColor(255, 255, 225) : QColor(255, 255, 255));
        e->setPalette(p);
    }
}

void TfrmPunDec::sbOldNumberClick()
{
    guarded(QString(), [&] { SetNumDateRO(!sbOldNumber->isChecked()); });
}

// ------------------------------------------------------------------ validation

bool TfrmPunDec::blinkFail(QWidget* control, const QString& text)
{
    // The result is false in every case, so a check can blink the field and leave in one return
    // statement.
    BlinkControl(control, text, 255, 3);
    return false;
}

// A person typed by hand becomes a correspondent here; it stays one even when
// a later check fails.
bool TfrmPunDec::checkPerson(bool act)
{
    QLineEdit* name = act ? edAName : edDName;
    // A positive id means the person already is a correspondent, so nothing is created. This also
    // makes a second save after a failed check reuse the one created by the first.
    if ((act ? fActCorId : fPerCorId) > 0)
        return true;
    if (name->text().trimmed().size() < 2)
        return blinkFail(name, act ? QStringLiteral("Изберете срещу кого е съставен акта!")
                                   : QStringLiteral("Изберете срещу кого е съставено Наказателното постановление!"));
    fInsAct = act;
    const int id = act ? AInsCoresp(edAName->text(), edAEGN->text(), edACity->text(), edAAddr->text(), edALK->text(), edAPK->text(),
                                    edAPhone->text())
                       : AInsCoresp(edDName->text(), edDEGN->text(), edDCity->text(), edDAddr->text(), edDLK->text(), edDPK->text(),
                                    edDPhone->text());
    if (id <= 0)
        return false;
    // The comparison is made before SetActCorId, while fPerCorId still tells whether the decree's
    // person has been chosen. When both are the same, setting both ids here lets the following
    // checkPerson(false) return at once, without a second correspondent.
    if (act) {
        // The decree's person typed the same as the act's is the same correspondent.
        const bool same = fPerCorId <= 0 && edDName->text().trimmed() == edAName->text().trimmed()
                          && edDEGN->text().trimmed() == edAEGN->text().trimmed();
        SetActCorId(id);
        if (same)
            setPerCorId(id);
    } else {
        setPerCorId(id);
    }
    return true;
}

// Stops at the first failed field and blinks it. The typed number comes last because its check
// asks the user questions, which make sense only once everything else is filled in.
bool TfrmPunDec::CheckPD()
{
    if (cbnPDType->Get_ID() == -1)
        return blinkFail(cbnPDType, QStringLiteral("Изберете тип на наказателното постановление !"));
    QString dii;
    getdiibyid(cbnPDType->Get_ID(), dii);
    // Membership is tested separately because getdiibyid gives an empty text both for a missing
    // entry and for an empty one.
    bool listed = false;
    for (const TDiiEntry& e : diilist)
        listed = listed || e.Id == cbnPDType->Get_ID();
    if (!listed)
        return blinkFail(cbnPDType, QStringLiteral("Липсват данни за регистрация !"));
    // Only a listed employee; a typed text would store no author
    if (cbnAutor->Get_ID() < 0)
        return blinkFail(cbnAutor, QStringLiteral("Изберете съставител на НП !"));
    if (edOrder->text().trimmed().isEmpty())
        return blinkFail(edOrder, QStringLiteral("Въведете номер на заповедта с която се издава НП"));
    if (edActNum->text().trimmed().isEmpty())
        return blinkFail(edActNum, QStringLiteral("Въведете номер на Акт"));
    // The act's person must go first: that call may settle the decree's person as well.
    if (!checkPerson(true) || !checkPerson(false))
        return false;
    if (cbnWitn1Name->currentText().trimmed().isEmpty() && edWitn2Name->text().trimmed().isEmpty())
        return blinkFail(cbnWitn1Name, QStringLiteral("Въведете поне един свидетел!"));
    if (mmReasons->toPlainText().size() < 5)
        return blinkFail(mmReasons, QStringLiteral("Въведете основание за налагане на наказание!"));
    // In whole stotinki
    double fine = 0;
    // The rounded amount must be at least one stotinka: 0.004 gives 0 and is refused, 0.01 gives 1
    // and passes. The finite test comes before llround, whose result is unspecified for infinity
    // or NaN.
    if (!TryStrToFloat(edPrice->text().trimmed(), fine) || !std::isfinite(fine) || std::llround(fine * 100) <= 0)
        return blinkFail(edPrice, QStringLiteral("Въведете стойност на глобата"));
    return !sbOldNumber->isChecked() || checkTypedNumber();
}

bool TfrmPunDec::checkTypedNumber()
{
    if (edPDNum->text().trimmed().isEmpty())
        return blinkFail(edPDNum, QStringLiteral("Въведете номер на НП !"));
    TDateTime regDate;
    if (!TryStrToDate(edPDDate->text().trimmed(), regDate))
        return blinkFail(edPDDate, QStringLiteral("Невалидна Дата"));
    edPDDate->setText(DateToStr(regDate));
    auto refuse = [this] {
        BlinkControl(edPDNum, QStringLiteral("Отказ от регистрация"), 255, 3);
        sbOldNumber->setChecked(false);
        SetNumDateRO(true);
        return false;
    };
    if (MessageDlg(QStringLiteral("Сигурни ли сте, че искате да въведете НП с РЪЧНО ЗАДАДЕН  № ") + edPDNum->text(), mtConfirmation, mbYesNo)
        == mrNo)
        return refuse();
    const QString list = typedNumberList();
    fTypedNumberSeen = list;
    if (!list.isEmpty()) {
        if (MessageDlg(QStringLiteral("Има следните документи заведени с избраният номер :\r\n") + list
                           + QStringLiteral("Да се продължи ли с въвеждането?"),
                       mtConfirmation, mbYesNo)
            == mrNo)
            return refuse();
    }
    return true;
}

// The documents of every kind that hold the typed number, one line each, in
// the order they were registered. Inside the registration's transaction the
// look-up also keeps the number for this decree until the commit.
QString TfrmPunDec::typedNumberList()
{
    QString list;
    for (const TNumberHolder& h : fHQE->GetHQDoc()->TypedNumberHolders(edPDNum->text(), 0))
        list += Format(QStringLiteral("%20.20s № %s от %s"), {h.TxtType, h.IdTXT, strdt(h.DtZav)}) + QStringLiteral("\r\n");
    return list;
}

// The clerk agreed to the documents he was shown; one stored since then
// refuses the registration with the list as it stands now, so that he is
// asked anew with the next press.
void TfrmPunDec::recheckTypedNumber()
{
    const QString list = typedNumberList();
    if (list == fTypedNumberSeen)
        return;
    throw EDocRefusal(QStringLiteral("Междувременно е регистриран документ със същия номер. Има следните документи заведени с избраният номер :\r\n")
                      + list + QStringLiteral("Наказателното постановление не е регистрирано."));
}

// ------------------------------------------------------------------ registration

int TfrmPunDec::registerDoc()
{
    // Relies on CheckPD having run: the type, the fine, the date and both correspondent ids are
    // used here without another check.
    tHQDocbase* doc = fHQE->GetHQDoc();
    // The document object's "typed number" switch is reset whatever happens:
    // the next registration of any plug never takes this number.
    struct TReset {
        tHQDocbase* d;
        ~TReset() { d->setfUse4Imp(false); }
    } reset{doc};
    // The document object belongs to the host, so whatever an earlier registration set is cleared
    // before the first value goes in.
    doc->ClearParams();
    doc->setUserId(fHQE->GetUserId());
    if (!cbLinkedTo->isHidden() && cbLinkedTo->isChecked()) {
        doc->setParentId(fParentId);
        doc->settoNumber(fToNumber);
    }
    QString dii;
    getdiibyid(cbnPDType->Get_ID(), dii);
    doc->SetFromDii(dii);
    if (sbOldNumber->isChecked()) {
        TDateTime regDate;
        TryStrToDate(edPDDate->text().trimmed(), regDate);
        doc->setIdTXT(edPDNum->text());
        doc->setdtzav(regDate);
        doc->setfUse4Imp(true);
    }
    QString about = mmAbout->toPlainText();
    // A text of 700 characters becomes its first 650 and three dots, 653 in all, before the
    // heading is put in front. The full text is stored by UpdatePD in PDEC_ViolDescr.
    if (about.size() > 650)
        about = about.left(650) + QStringLiteral("...");
    doc->setAbout(QStringLiteral("НП - Допуснати нарушения : ") + about);
    doc->setprice(StrToFloat(edPrice->text().trimmed()));
    doc->setPlugId(3);
    doc->SetAcor(fActCorId, edAName->text());
    // When the act and the decree are against the same person, the correspondent is attached once.
    if (fPerCorId != fActCorId)
        doc->SetAcor(fPerCorId, edDName->text());
    const int id = doc->insertDoc(true);
    // An exception, not a return value, reports the failure, so the decree's row is not attempted
    // without a document.
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Документът не е регистриран"));
    return id;
}

// Creates the row under the document's own id, with only the author and the date; UpdatePD fills
// in the rest and needs this row to exist.
void TfrmPunDec::insertRow(int id)
{
    TParams p;
    // floor drops the time of day: 45000.75 is stored as 45000.
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("PDec_DateMake"), ftDateTime,
                                                TDateTime(std::floor(dtpDateMake->Date().Value)).Value);
    fDBMan->ExecSql(QStringLiteral("insert into PunitiveDecree (PDec_Id,Pdec_AutorId,PDec_DateMake)")
                        + FormatSql(QStringLiteral("values(%d,%d,%s)"), {id, cbnAutor->Get_ID(), ph}),
                    &p);
}

void TfrmPunDec::UpdatePD(int id)
{
    TParams p;
    QStringList set;
    // With whenFilled an empty field is left out of the statement, so the column keeps its value
    // instead of being blanked.
    auto text = [&](const char* column, const QString& value, bool whenFilled) {
        if (whenFilled && value.trimmed().isEmpty())
            return;
        set << fDBMan->addprmval(p, QString::fromLatin1(column), ftString, value, mmEquals);
    };
    // addprmval with mmEquals yields "column = parameter", which serves here as an assignment. An
    // empty date field is passed as an empty value.
    auto date = [&](const char* column, const TDateEdit* e) {
        const QDate d = e->QDateValue();
        set << fDBMan->addprmval(p, QString::fromLatin1(column), ftDateTime,
                                 d.isValid() ? QVariant(TDateTime::FromQDate(d).Value) : QVariant(), mmEquals);
    };
    text("PDec_Order", edOrder->text(), true);
    text("PDec_ActNumber", edActNum->text(), true);
    date("PDec_ActDate", dtpActDate);
    text("PDec_ActWriter", cbnActWriter->currentText(), true);
    text("PDec_AWPost", edAWPost->text(), true);
    if (!cbnAWWP->currentText().trimmed().isEmpty() && cbnAWWP->Get_ID() > 0)
        set << FormatSql(QStringLiteral("PDec_AWWork=%d"), {cbnAWWP->Get_ID()});
    set << FormatSql(QStringLiteral("PDec_ActPerId=%d"), {fActCorId});
    text("PDec_Violation", mmViolation->toPlainText(), true);
    text("PDec_Reason", mmReasons->toPlainText(), true);
    set << FormatSql(QStringLiteral("PDec_PersonID=%d"), {fPerCorId});
    text("PDec_comment", mmComment->toPlainText(), true);
    date("PDec_InviteDate", dtpInviteDate);
    set << FormatSql(QStringLiteral("PDec_type=%d"), {cbnPDType->Get_ID()});
    const QString w1 = cbnWitn1Name->currentText();
    text("PDEC_FIRSTWITNNAME", w1, true);
    // A witness's number is stored only together with a name.
    if (!w1.trimmed().isEmpty() && !edWitn1EGN->text().isEmpty())
        text("PDEC_FIRSTWITNEGN", edWitn1EGN->text(), false);
    text("PDEC_SECWITNNAME", edWitn2Name->text(), true);
    if (!edWitn2Name->text().trimmed().isEmpty() && !edWitn2EGN->text().isEmpty())
        text("PDEC_SECWITNEGN", edWitn2EGN->text(), false);
    // Written even when empty, unlike the texts above.
    text("PDEC_ViolDescr", mmAbout->toPlainText(), false);
    // The set list cannot be empty, because both person ids and the type are added without a
    // condition.
    fDBMan->ExecSql(QStringLiteral("update PunitiveDecree set ") + set.join(QStringLiteral(",")) + FormatSql(QStringLiteral(" where pdec_id = %d"), {id}),
                    &p);
}

int TfrmPunDec::SaveDoc()
{
    // The host document, the decree's row and its fields stand together or
    // not at all: no host document without its decree, no number used up.
    // Each step keeps its own words.
    const bool saved = RegisterNew(QStringLiteral("Грешка при запис на НП : \r"), [this] {
        int id = 0;
        WordFailure(QStringLiteral("Грешка при запис на документ :\r"), [&] {
            // Under the registration's lock the typed number is looked up
            // again: another clerk may have stored it since the question.
            if (sbOldNumber->isChecked())
                recheckTypedNumber();
            id = registerDoc();
        });
        return id;
    }, [this] {
        WordFailure(QStringLiteral("Грешка при запис на наказателно постановление :\r"), [&] { insertRow(CurrDocId); });
        WordFailure(QStringLiteral("Грешка при запис на НП : \r"), [&] { UpdatePD(CurrDocId); });
    });
    return saved ? CurrDocId : 0;
}

// The first state opens the dialogs of its action, so it runs after the
// commit; a failure there keeps the decree and says why.
void TfrmPunDec::firstState(int id)
{
    const TIdItemList items = PDState->getItemsList();
    if (items.empty())
        return;
    // The exception is caught here and not left to sbSaveClick, so that after a failure the form
    // still switches to showing the saved decree.
    try {
        DocKey().Set(id);
        PDState->PerformCurrentAction(items.front().Id);
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Грешка при запис на НП : \r") + ExceptionText(e));
    }
}

void TfrmPunDec::sbSaveClick()
{
    guarded(QStringLiteral("Грешка при запис на НП : \r"), [&] {
        if (fShowMode != smInput)
            return;
        if (!CheckPD())
            return;
        // The decree enters its type's first state: a type without an
        // algorithm, or one that cannot be read, registers nothing.
        if (!checkAlgorithm())
            return;
        const tPDAddInfo set = TypeSettings();
        const int id = SaveDoc();
        if (id <= 0)
            return;
        firstState(id);
        setShowMode(smShow);
        ShowPD(id);
        if (set.TemplateId > 0)
            fHQE->ComposeTemplate(id, 0, set.TemplateId);
        sbRegisterNew->show();
    });
}

} // namespace zeda
