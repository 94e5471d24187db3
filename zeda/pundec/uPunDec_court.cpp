// The decree's court case, entered when it reaches the state that opens one,
// and the letter to the revenue agency, registered as a follow-up document.
#include "zeda/pundec/uPunDec.h"

#include "host/common/Blink.h"
#include "host/comps/Dialogs.h"
#include "host/comps/ShowLock.h"
#include "host/context/CashDesk.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/DateEdit.h"
#include "zeda/pundec/Ugetpayinfo.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tbx;

namespace zeda {

namespace {

// The trailing \r puts the exception text on a line of its own, since _402SaveCD appends that text
// directly to this one.
const QString kEditFailed = QStringLiteral("грешка при редакция на НП\r");

// The claim as typed: empty is no claim (0).
bool ReadClaim(const QString& text, long long& stotinki)
{
    // Blank or whitespace-only input succeeds with 0, so a case can be stored without a claim;
    // false is kept for text that was typed but can't be used.
    if (Trim(text).isEmpty()) {
        stotinki = 0;
        return true;
    }
    double v = 0;
    // The upper bound is exclusive: 9999999999 passes, 10000000000 is refused. The check comes
    // before the conversion, so stotinki stays unset when the result is false.
    if (!TfrmPayInfo::ReadSum(text, v) || v >= 1e10)
        return false;
    stotinki = TCashDesk::Stotinki(v);
    return true;
}

} // namespace

void TfrmPunDec::connectCourtHandlers()
{
    connect(cbCourtData, &QCheckBox::toggled, this, [this] { guarded(QString(), [this] { cbCourtDataClick(); }); });
    connect(sbADVLetter, &QPushButton::clicked, this, [this] { sbADVLetterClick(); });
    // toggled fires only when the box changes, so this direct call gives the panel its starting
    // visibility.
    cbCourtDataClick();
}

// The five inputs plus each label found under pnProcData, at any depth. Used for visibility;
// locking goes through the explicit list of five inputs instead.
std::vector<QWidget*> TfrmPunDec::courtFields() const
{
    std::vector<QWidget*> out{edCourtName, edCDelo, dtpCDate, edCPrice, mmCComm};
    // the connecting words between the fields
    for (QLabel* l : pnProcData->findChildren<QLabel*>())
        out.push_back(l);
    return out;
}

void TfrmPunDec::cbCourtDataClick()
{
    const bool on = cbCourtData->isChecked();
    pnProcData->setVisible(on);
    for (QWidget* w : courtFields())
        w->setVisible(on);
}

// The court name alone decides whether the decree has a case: with pdec_court empty, the other
// four columns are ignored even if filled. The row passed in must carry all five pdec_c* columns.
void TfrmPunDec::showCourt(TDataSet& r)
{
    const bool court = !r.FieldByName(QStringLiteral("pdec_court")).AsString().isEmpty();
    // A decree without a case shows empty fields, never another decree's case.
    edCourtName->setText(court ? r.FieldByName(QStringLiteral("pdec_court")).AsString() : QString());
    edCDelo->setText(court ? r.FieldByName(QStringLiteral("pdec_cdelo")).AsString() : QString());
    // Without a case, or with a case whose date is NULL, the field shows today, so the date on
    // screen is not proof of a stored one.
    if (court && !r.FieldByName(QStringLiteral("pdec_cdate")).IsNull())
        dtpCDate->SetDate(r.FieldByName(QStringLiteral("pdec_cdate")).AsDateTime());
    else
        dtpCDate->SetDate(Date());
    edCPrice->setText(court ? FloatToStr(r.FieldByName(QStringLiteral("pdec_cprice")).AsFloat()) : QStringLiteral("0.0"));
    mmCComm->setPlainText(court ? r.FieldByName(QStringLiteral("pdec_ccomm")).AsString() : QString());
    cbCourtData->setChecked(court);
    // setChecked emits nothing when the tick is unchanged, for example when going from one decree
    // with a case to another, so visibility is set here as well.
    cbCourtDataClick();
}

// Reads the case columns of the current decree again and shows them. The rows are still read
// through ds after the name pdwq is released; if no row is found, the fields keep their contents.
void TfrmPunDec::reshowCourt()
{
    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                   FormatSql(QStringLiteral("select pdec_court, pdec_cdelo, pdec_cdate, pdec_cprice, pdec_ccomm from "
                                                            "punitivedecree where pdec_id=%d"),
                                             {CurrDocId}));
    fDBMan->freeDS(QStringLiteral("pdwq"));
    if (!ds->IsEmpty())
        showCourt(*ds);
}

// Runs when the decree enters the state that opens a case. The panel is made visible and its
// inputs unlocked, then ActionDLG gets it with _402CDCheck as the check and _402SaveCD as the
// save. The state change is allowed only on answer 1. If the dialog throws, the locks are restored
// and the exception goes on with allow untouched.
void TfrmPunDec::_StActSetCase(bool& allow)
{
    cbCourtData->setChecked(true);
    cbCourtDataClick();
    // The fields are typed into inside the dialog; the box stays as it is
    // there, or unticking it would hide the panel under the clerk's hands.
    for (QWidget* w : std::initializer_list<QWidget*>{edCourtName, edCDelo, dtpCDate, edCPrice, mmCComm})
        SetShowLocked(w, false);
    cbCourtData->setEnabled(false);
    int answer = 0;
    try {
        answer = fHQE->ActionDLG(pnProcData, QStringLiteral("Въведете данни за заведено дело"), 0, [this] { return _402CDCheck(); },
                                 [this] { return _402SaveCD(); });
    } catch (...) {
        for (QWidget* w : std::initializer_list<QWidget*>{edCourtName, edCDelo, dtpCDate, edCPrice, mmCComm})
            SetShowLocked(w, true);
        // On a closed decree the box stays disabled after the dialog; this must match the normal
        // path below.
        cbCourtData->setEnabled(!fClosed);
        throw;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edCourtName, edCDelo, dtpCDate, edCPrice, mmCComm})
        SetShowLocked(w, true);
    cbCourtData->setEnabled(!fClosed);
    // What the form shows is what is stored
    allow = answer == 1;
    // Typed but unsaved values are replaced by the stored ones. If the decree still has no case,
    // showCourt also unticks the box and hides the panel again.
    reshowCourt();
}

// Stops at the first bad field and blinks it. The name is required because showCourt takes an
// empty one to mean no case. The claim may be blank, and the date and notes are not checked.
bool TfrmPunDec::_402CDCheck()
{
    if (Trim(edCourtName->text()).isEmpty()) {
        BlinkControl(edCourtName, QStringLiteral("Въведете име на съд!"));
        return false;
    }
    if (Trim(edCDelo->text()).isEmpty()) {
        BlinkControl(edCDelo, QStringLiteral("Въведете номер на съдебно дело!"));
        return false;
    }
    long long claim = 0;
    if (!ReadClaim(edCPrice->text(), claim)) {
        BlinkControl(edCPrice, QStringLiteral("Невалидна стойност за иск!"));
        return false;
    }
    return true;
}

// The case typed in the dialog goes in with the state it enters the decree
// into, in one transaction after the dialog closed.
bool TfrmPunDec::_402SaveCD()
{
    long long claim = 0;
    if (!ReadClaim(edCPrice->text(), claim))
        return false;
    TParams p;
    QString set = QStringLiteral("PDec_Court=") + TDBBaseMan::addprmvalPNM(p, QStringLiteral("PDec_Court"), ftString, edCourtName->text())
                  + QStringLiteral(",PDec_CDelo=") + TDBBaseMan::addprmvalPNM(p, QStringLiteral("PDec_CDelo"), ftString, edCDelo->text())
                  + QStringLiteral(",Pdec_CDate=")
                  + TDBBaseMan::addprmvalPNM(p, QStringLiteral("Pdec_CDate"), ftDateTime,
                                             dtpCDate->HasDate() ? QVariant(dtpCDate->Date().Value) : QVariant())
                  + FormatSql(QStringLiteral(",PDec_CPrice=%s"), {TCashDesk::MoneyText(claim)});
    // an emptied memo keeps the stored notes
    if (!Trim(mmCComm->toPlainText()).isEmpty())
        set += QStringLiteral(",Pdec_CComm=") + TDBBaseMan::addprmvalPNM(p, QStringLiteral("Pdec_CComm"), ftString, mmCComm->toPlainText());
    const QString sql = QStringLiteral("Update PunitiveDecree set ") + set + FormatSql(QStringLiteral(" where pdec_id=%d"), {CurrDocId});
    stateWrite([this, sql, p]() mutable {
        WordFailure(kEditFailed, [&] { fDBMan->ExecSql(sql, &p); });
        // What the form shows is what is stored
        AfterSave([this] { reshowCourt(); }, TAfterSave::Committed);
    });
    return true;
}

// ------------------------------------------------------------------ the letter

void TfrmPunDec::sbADVLetterClick()
{
    guarded(kEditFailed, [&] {
        if (CurrDocId <= 0)
            return;
        bool sent = false;
        {
            TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"),
                                           FormatSql(QStringLiteral("Select PDEC_ADTDOCID  from PUNITIVEDECREE where PDEC_ID = %d"), {CurrDocId}));
            sent = !ds->IsEmpty() && !ds->Fields(0).IsNull() && ds->Fields(0).AsInteger() > 0;
            fDBMan->freeDS(QStringLiteral("pdwq"));
        }
        if (sent
            && MessageDlgBg(QStringLiteral("Вече е изпращано писмо до НАП. Желаете ли да изпратите ново?"), mtInformation, mbYesNo) != mrYes)
            return;
        int letterId = 0;
        QString number;
        TDateTime registered;
        // The letter is registered and recorded on the decree together: a
        // failure leaves neither, and the next press registers one letter.
        if (!fHQE->insertdoc(CurrDocId, 705, 0, letterId, number, [&](int id, const QString& given) {
                {
                    TDataSetPtr ds = fDBMan->GetDS(QStringLiteral("pdwq"), FormatSql(QStringLiteral("select doc_dtzav from documents where doc_id =%d"), {id}));
                    if (!ds->IsEmpty())
                        registered = ds->Fields(0).AsDateTime();
                    fDBMan->freeDS(QStringLiteral("pdwq"));
                }
                TParams p;
                const QString num = TDBBaseMan::addprmvalPNM(p, QStringLiteral("PDec_ADTDocIdtxt"), ftString, given);
                const QString dt = TDBBaseMan::addprmvalPNM(p, QStringLiteral("PDec_ADTDate"), ftDateTime,
                                                            registered.IsZero() ? QVariant() : QVariant(registered.Value));
                fDBMan->ExecSql(FormatSql(QStringLiteral("update punitivedecree set PDec_ADTDocId=%d ,PDec_ADTDocIdtxt=%s,PDec_ADTDate=%s where pdec_id =%d"),
                                          {id, num, dt, CurrDocId}),
                                &p);
            })
            || letterId <= 0)
            return;
        // Shown once it is stored
        lbADTakes->setText(number + QStringLiteral("/") + strdt(registered));
    });
}

} // namespace zeda
