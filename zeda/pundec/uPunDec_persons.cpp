// The decree's two persons, the witnesses taken from the correspondents, the
// document a new decree is linked to, the comment and reason dialogs of a
// stored decree, and the quick texts.
#include "zeda/pundec/uPunDec.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/ShowLock.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/HintStr.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace tbx;

namespace zeda {

namespace {

// Fills, empties and locks the fields of the act's person and of the decree's person, and keeps
// fActCorId and fPerCorId in step with what the fields show. A search button or a name field leads
// through edANameKeyDown to a correspondent id, and setCorId turns that id into a row read, filled
// fields and a lock. In input mode a filled person is also checked for older decrees. The rest
// sets the parent document of a new decree, writes two text columns of a stored one, and offers
// quick texts in a fixed set of controls.
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

struct TPersonFields {
    QLineEdit *Name, *EGN, *LK, *Phone, *City, *PK, *Addr;
};

} // namespace

// ------------------------------------------------------------------ setting by id

void TfrmPunDec::readCorRow(int id, bool act)
{
    // Both queries read the same table and differ in their aliases: setACor looks fields up by the
    // AC names, setPCor by the P names. An alias changed here must be changed there too.
    const QString sql = act ? QStringLiteral("Select AC.Cor_ID ACId, AC.cor_name ACName, AC.Cor_city ACCity,AC.Cor_EGN ACEGN,AC.cor_paspdata ACLK, "
                                             "AC.Cor_Phone ACPhone,AC.Cor_Addr ACAddr,AC.cor_PCode ACPK from Coresp AC where cor_id=")
                            : QStringLiteral("Select PC.Cor_id PId, PC.Cor_name PName, PC.Cor_City PCity,PC.Cor_EGN PEGN,PC.Cor_PaspData PLK, "
                                             "PC.Cor_Phone PPhone, PC.Cor_Addr PAddr,PC.Cor_PCode PPK from coresp PC where cor_id=");
    // The dataset name is given back at once and is used again by edANameKeyDown; the row itself
    // is still read through ds below.
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"), sql + FormatSql(QStringLiteral("%d"), {id}));
    fDBMan->freeDS(QStringLiteral("pdwq"));
    if (act)
        setACor(*ds);
    else
        setPCor(*ds);
}

void TfrmPunDec::SetActCorId(int id) { setCorId(true, id); }

void TfrmPunDec::setPerCorId(int id) { setCorId(false, id); }

// A positive id loads and locks the person, zero or a negative id empties and unlocks the fields.
// The act's person and the decree's person share this path, so that id, name colour, button mode
// and lock change together.
void TfrmPunDec::setCorId(bool act, int id)
{
    int& corId = act ? fActCorId : fPerCorId;
    // Stored before the row is read, because setACor may copy fActCorId into fPerCorId. Set later,
    // the decree's person would get the previous id.
    corId = id;
    if (id > 0) {
        readCorRow(id, act);
        SetTextColour(act ? edAName : edDName, kNavy);
        settbbMode(act ? tbbClearActCor : tbbClearPerCor, 1);
    } else {
        if (act)
            ClearACor();
        else
            ClearPCor();
        // A negative id is brought to 0 here, so "no correspondent" has one value after this call:
        // for -1 the fields are emptied and the id ends as 0.
        corId = 0;
    }
    if (act)
        setROACor(id > 0);
    else
        setROPCor(id > 0);
}

// ------------------------------------------------------------------ filling, emptying, locking

void TfrmPunDec::setACor(TDataSet& row)
{
    auto s = [&](const char* f) { return row.FieldByName(QString::fromLatin1(f)).AsString(); };
    edAName->setText(s("ACName"));
    edAEGN->setText(s("ACEGN"));
    edALK->setText(s("ACLK"));
    edAPhone->setText(s("ACPhone"));
    edACity->setText(s("ACCity"));
    edAPK->setText(s("ACPK"));
    edAAddr->setText(s("ACAddr"));
    // debts in the receivables product
    QString info;
    // The conditions run left to right, so TKCheck is asked in input mode alone and after
    // GetTakeOk has agreed; info is tested last because that call fills it.
    if (fShowMode == smInput && fHQE->GetTakeOk() && fHQE->TKCheck(edAName->text(), edAEGN->text(), info) && !info.isEmpty()) {
        lbActName->setText(QStringLiteral("Дължи "));
        SetTextColour(lbActName, kRed);
        edAName->setToolTip(QStringLiteral("Задължения : ") + info);
    } else {
        // Without this branch the debt label and hint of the person chosen before would stay
        // beside the new name.
        lbActName->clear();
        SetTextColour(lbActName, kBlack);
        edAName->setToolTip(QString());
    }
    // the act's person is, unless told otherwise, the decree's person too
    if (edDName->text().trimmed().isEmpty()) {
        // The decree's name alone decides: once it holds text, none of the decree's fields is
        // overwritten, even if the others are empty.
        edDName->setText(edAName->text());
        edDEGN->setText(edAEGN->text());
        edDLK->setText(edALK->text());
        edDPhone->setText(edAPhone->text());
        edDCity->setText(edACity->text());
        edDPK->setText(edAPK->text());
        edDAddr->setText(edAAddr->text());
        // The id is copied directly instead of through setPerCorId. That spares a second reading
        // of the same row, and the older decrees are looked up once, below.
        fPerCorId = fActCorId;
        setROPCor(true);
        settbbMode(tbbClearPerCor, 1);
    }
    // Comes after the debt step, which sets the label's colour both ways; in the reverse order the
    // red set for older decrees could be painted black again.
    if (fShowMode == smInput)
        CheckPersonOldPDecs(row.FieldByName(QStringLiteral("ACId")).AsInteger(), s("ACName"));
}

void TfrmPunDec::setPCor(TDataSet& row)
{
    auto s = [&](const char* f) { return row.FieldByName(QString::fromLatin1(f)).AsString(); };
    edDName->setText(s("PName"));
    edDEGN->setText(s("PEGN"));
    edDLK->setText(s("PLK"));
    edDPhone->setText(s("PPhone"));
    edDCity->setText(s("PCity"));
    edDPK->setText(s("PPK"));
    edDAddr->setText(s("PAddr"));
    if (fShowMode == smInput)
        CheckPersonOldPDecs(row.FieldByName(QStringLiteral("PId")).AsInteger(), s("PName"));
}

// Empties the fields but leaves the id to setCorId. A decree's person copied from the act's stays
// filled when the act's is cleared. The field list must match the one in setROACor, or a field
// would be emptied without being unlocked.
void TfrmPunDec::ClearACor()
{
    for (QLineEdit* e : {edAName, edAEGN, edALK, edAPhone, edACity, edAPK, edAAddr})
        e->clear();
    SetTextColour(edAName, kBlack);
    lbActName->clear();
    SetTextColour(lbActName, kBlack);
    settbbMode(tbbClearActCor, 0);
    edAName->setToolTip(QString());
}

void TfrmPunDec::ClearPCor()
{
    for (QLineEdit* e : {edDName, edDEGN, edDLK, edDPhone, edDCity, edDPK, edDAddr})
        e->clear();
    SetTextColour(edDName, kBlack);
    settbbMode(tbbClearPerCor, 0);
    edDName->setToolTip(QString());
}

void TfrmPunDec::setROACor(bool ro)
{
    for (QLineEdit* e : {edAName, edAEGN, edALK, edAPhone, edACity, edAPK, edAAddr})
        SetShowLocked(e, ro);
    // In input mode the button stays usable on a locked person, since it is the way to clear him.
    // In other modes it follows the lock: ro true disables it.
    tbbClearActCor->setEnabled(fShowMode == smInput || !ro);
}

void TfrmPunDec::setROPCor(bool ro)
{
    for (QLineEdit* e : {edDName, edDEGN, edDLK, edDPhone, edDCity, edDPK, edDAddr})
        SetShowLocked(e, ro);
    tbbClearPerCor->setEnabled(fShowMode == smInput || !ro);
}

// The mode is kept on the button as a property and read back by tbbClearCorClick: 0 searches, any
// other value clears. Text and hint are set here with it so that they agree with what a click
// does.
void TfrmPunDec::settbbMode(QToolButton* button, int mode)
{
    button->setProperty("mode", mode);
    if (mode == 0) {
        button->setToolTip(QStringLiteral("Избор на кореспондент от спъсъка кореспонденти (търсене)"));
        button->setText(QStringLiteral("..."));
    } else {
        button->setToolTip(QStringLiteral("Изтриване на избраният кореспондент"));
        button->setText(QStringLiteral("X"));
    }
}

// ------------------------------------------------------------------ search and clear

void TfrmPunDec::tbbClearCorClick(int tag)
{
    guarded(QString(), [&] {
        QToolButton* b = tag == 101 ? tbbClearActCor : tbbClearPerCor;
        if (b->property("mode").toInt() == 0) {
            edANameKeyDown(tag == 101 ? edAName : edDName);
            return;
        }
        if (tag == 101)
            SetActCorId(0);
        else
            setPerCorId(0);
    });
}

void TfrmPunDec::edANameKeyDown(QWidget* field)
{
    guarded(QString(), [&] {
        // The hundreds of the tag name the target, the last digit the kind of search. Tag 101
        // gives 101 / 100 = 1, the act's person, and 101 % 10 = 1, kind 0; a last digit of 2 gives
        // kind 1, the others kind 2.
        const int tag = field->property("tag").toInt();
        const int kind = tag % 10 == 1 ? 0 : (tag % 10 == 2 ? 1 : 2);
        QString key;
        // A control that is not a QLineEdit leaves the key empty, and the search starts without a
        // text.
        if (auto* e = qobject_cast<QLineEdit*>(field))
            key = e->text();
        const int id = fHQE->GetCoresp(key, kind);
        // No choice made: the person or witness already entered stays untouched.
        if (id <= 0)
            return;
        switch (tag / 100) {
        case 1:
            SetActCorId(id);
            break;
        case 4:
            setPerCorId(id);
            break;
        case 2:
        case 3: {
            // A witness is taken over as name and number only; no correspondent id is kept, and
            // UpdatePD later stores these texts.
            TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                           FormatSql(QStringLiteral("select cor_name,cor_egn from coresp where cor_id =%d"), {id}));
            fDBMan->freeDS(QStringLiteral("pdwq"));
            if (tag / 100 == 2) {
                cbnWitn1Name->setidx(-1);
                cbnWitn1Name->setEditText(ds->FieldByName(QStringLiteral("cor_name")).AsString());
                edWitn1EGN->setText(ds->FieldByName(QStringLiteral("cor_egn")).AsString());
            } else {
                edWitn2Name->setText(ds->FieldByName(QStringLiteral("cor_name")).AsString());
                edWitn2EGN->setText(ds->FieldByName(QStringLiteral("cor_egn")).AsString());
            }
            break;
        }
        default:
            break;
        }
    });
}

// ------------------------------------------------------------------ a typed person

int TfrmPunDec::AInsCoresp(const QString& name, const QString& egn, const QString& city, const QString& address,
                           const QString& idCard, const QString& postCode, const QString& phone)
{
    const QString prefix = QStringLiteral("За регистрация на нов кореспондент е необходимо да се въведе ");
    // the fields of the person whose texts these are
    const bool act = fInsAct;
    // Counted without outer spaces: " 1234 " has four characters and is refused, "12345" passes.
    // The first failing check ends the method with -1, which checkPerson takes as a refusal.
    if (egn.trimmed().size() < 5) {
        BlinkControl(act ? edAEGN : edDEGN, prefix + QStringLiteral("ЕГН/Булстат"), 255, 3);
        return -1;
    }
    if (city.trimmed().isEmpty()) {
        BlinkControl(act ? edACity : edDCity, prefix + QStringLiteral("нас.място"), 255, 3);
        return -1;
    }
    if (address.trimmed().isEmpty()) {
        BlinkControl(act ? edAAddr : edDAddr, prefix + QStringLiteral("въведе адрес"), 255, 3);
        return -1;
    }
    // InsCor takes its texts in another order than this method: phone, post code, number, identity
    // card. All are QString, so a swapped pair would compile unnoticed.
    return fHQE->InsCor(name, city, address, phone, postCode, egn, idCard, QString(), QString(), QString());
}

// ------------------------------------------------------------------ older decrees

void TfrmPunDec::CheckPersonOldPDecs(int id, const QString& name)
{
    // Cleared before the query, so that a person without decrees does not keep the hint of the one
    // before.
    lbActName->setToolTip(QString());
    // Searches by the decree's person even when called for the act's. The left join keeps a decree
    // whose document row is absent, so it still counts.
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("checkold"),
                                   QStringLiteral(" select d.doc_idtxt, d.doc_dtzav  from punitivedecree pdec  left join documents d on d.doc_id = "
                                                  "pdec.pdec_id  where pdec.pdec_personid = ")
                                       + FormatSql(QStringLiteral("%d"), {id}) + QStringLiteral(" order by d.doc_dtzav, d.doc_id"));
    fDBMan->freeDS(QStringLiteral("checkold"));
    if (ds->IsEmpty())
        return;
    QStringList lines;
    int count = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        lines << ds->FieldByName(QStringLiteral("doc_idtxt")).AsString() + QStringLiteral("/")
                     + strdt(ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime());
        ++count;
    }
    ShowMessage(QStringLiteral("Срещу ") + name + QStringLiteral(" има следните издадени наказателни постановления : ") + QStringLiteral("\r")
                + lines.join(QStringLiteral("\r")));
    SetTextColour(lbActName, kRed);
    lbActName->setToolTip(Format(QStringLiteral("Срещу %s има издадени %d НП"), {name, count}));
}

// ------------------------------------------------------------------ linking

void TfrmPunDec::setparentId(int id)
{
    // A first value only: for a positive id the result of GetRealParentID replaces it below, so
    // the stored parent may differ from the document named on the box.
    fParentId = id;
    if (id > 0) {
        // The box's visibility carries meaning: registerDoc passes the parent on only when the box
        // is not hidden and is checked.
        cbLinkedTo->show();
        TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("getnm"),
                                       FormatSql(QStringLiteral("select doc_idtxt,doc_dtzav from documents where doc_id=%d"), {id}));
        fDBMan->freeDS(QStringLiteral("getnm"));
        // A parent without a row keeps the box as it was.
        if (!ds->IsEmpty()) {
            const QString number = ds->FieldByName(QStringLiteral("doc_idtxt")).AsString();
            cbLinkedTo->setText(QStringLiteral("към ") + number);
            cbLinkedTo->setToolTip(QStringLiteral("Ако е избран НП ще се регистрира като свързан документ към ")
                                   + Format(QStringLiteral("%s/%s"), {number, strdt(ds->FieldByName(QStringLiteral("doc_dtzav")).AsDateTime())}));
            cbLinkedTo->setChecked(true);
            // setChecked does not emit clicked, so the colour is brought up to date by a direct
            // call.
            cbLinkedToClick();
        }
        bool flag = false;
        fParentId = fHQE->GetHQDoc()->GetRealParentID(id, fToNumber, flag);
    } else {
        cbLinkedTo->hide();
        fToNumber.clear();
    }
}

void TfrmPunDec::cbLinkedToClick()
{
    SetTextColour(cbLinkedTo, cbLinkedTo->isChecked() ? kRed : kBlack);
}

// ------------------------------------------------------------------ comment and reason

void TfrmPunDec::editStoredText(const QString& caption, const QString& label, const QString& column, QWidget* field)
{
    guarded(QString(), [&] {
        // Works on a stored decree alone; in input mode the text is still in its field and is
        // written with the registration.
        if (fShowMode != smShow || CurrDocId <= 0)
            return;
        QString text;
        if (auto* m = qobject_cast<QPlainTextEdit*>(field))
            text = m->toPlainText();
        else if (auto* e = qobject_cast<QLineEdit*>(field))
            text = e->text();
        // A text longer than its column is given back to the clerk to
        // shorten, never cut and never lost to the server's refusal.
        const int maxLength = column.compare(QStringLiteral("pdec_comment"), Qt::CaseInsensitive) == 0 ? 600 : 250;
        // The text variable survives each round, so the dialog reopens with what the clerk typed.
        // For pdec_comment 600 characters leave the loop, 601 bring the message and the dialog
        // again.
        for (;;) {
            // Any answer but 1 leaves without writing, also after a text was found too long.
            if (fHQE->EditTextDlg(caption, label, text) != 1)
                return;
            if (text.size() <= maxLength)
                break;
            ShowMessage(QStringLiteral("Текстът е дълъг %1 знака, а се записват най-много %2. Съкратете го.").arg(text.size()).arg(maxLength));
        }
        // a stored decree's edit, on the kit's road: written whole or not at all
        const bool saved = SaveStored(QStringLiteral("грешка при редакция на НП\r"), [&] {
            TParams p;
            // The column name goes into the statement as it stands, so it must come from the code,
            // as in the two callers; the typed text travels as a parameter.
            const QString set = fDBMan->addprmval(p, column, ftString, text, mmEquals);
            fDBMan->ExecSql(QStringLiteral(" update punitivedecree set ") + set + FormatSql(QStringLiteral(" where pdec_id=%d"), {CurrDocId}), &p);
        });
        // The decree is shown anew only after a successful write; otherwise the field keeps the
        // text it had.
        if (saved)
            ShowPD(CurrDocId);
    });
}

void TfrmPunDec::mmCommentDblClick()
{
    editStoredText(QStringLiteral("Бележки свързани с НП"), QStringLiteral("Бележки"), QStringLiteral("pdec_comment"), mmComment);
}

void TfrmPunDec::edMissReasonDblClick()
{
    editStoredText(QStringLiteral("Причина за невръчване на наказателно постановление"), QStringLiteral("Причина"),
                   QStringLiteral("PDec_FailDescr"), edMissReason);
}

// ------------------------------------------------------------------ quick texts

bool TfrmPunDec::savesh(const QString& text)
{
    // Stored under the current user's id, in the same table from which readdii takes the
    // registration parameters.
    tdbputget store(fDBMan, 1003, QStringLiteral("DBlobs"), QStringLiteral("dblob_id"), QStringLiteral("dblob_num"), QStringLiteral("dblob_bin"));
    return store.dbputvalues(fHQE->GetUserId(), text);
}

std::vector<TfrmPunDec::TQuickTextField> TfrmPunDec::quickTextFields() const
{
    // hintKeyDown finds a control by its pointer, so one not listed here gets no quick texts.
    // Captions are plain literals decoded there as UTF-8.
    return {
        {edOrder, "Списък Заповеди", ""},
        {edAWPost, "Списък длъжности на актосъставители", ""},
        {cbnActWriter, "Списък актосъставители", ""},
        {cbnWitn1Name, "Списък свидетели", ""},
        {mmAbout, "Списък нарушения", ""},
        {mmViolation, "Списък нарушени закони/разпоредби", ""},
        {mmReasons, "Списък основания за наказание", ""},
        {mmComment, "Забележки свързани с НП", ""},
        {mmCComm, "Забележки свързани със заведено дело", ""},
    };
}

void TfrmPunDec::hintKeyDown(QWidget* control, int& key, Qt::KeyboardModifiers shift)
{
    // Without fHS the key press is left alone, as it is for a control that is not in the list.
    if (!fHS)
        return;
    for (const TQuickTextField& l : quickTextFields()) {
        if (l.Control != control)
            continue;
        // a locked field takes no phrase
        if (IsShowLocked(control) || !control->isEnabled())
            return;
        guarded(QString(), [&] { fHS->prevonkeydown(control, key, shift, QString::fromUtf8(l.Caption), QString()); });
        return;
    }
}

} // namespace zeda
