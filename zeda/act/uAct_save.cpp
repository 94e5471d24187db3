// The act form's validation, registration and save, annulment and wrong mark.
#include "zeda/act/uAct.h"

#include "host/common/Blink.h"
#include "host/hqbase/TbxCommon.h"
#include "host/comps/Dialogs.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/originals/OriginalsView.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/WctrExtender.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DialogService.h"
#include "zeda/common/DocDate.h"
#include "zeda/common/WrongMark.h"
#include "zeda/common/EntryRules.h"
#include "zeda/common/TimeUtils.h"
#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/ufrmAddress.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <optional>

using namespace tbx;

namespace zeda {

namespace {

void blink(QWidget* control, const QString& text)
{
    BlinkControl(control, text, 255, 3);
}

// A memo's length as the lines count it: each line with its two-character
// break. A break at the very end of the text opens no line of its own.
int memoLength(const QPlainTextEdit* m)
{
    QString text = m->toPlainText();
    if (text.isEmpty())
        return 0;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    int n = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        n += int(line.size()) + 2;
    return n;
}

// The document that already holds the act's typed number: one of any kind
// registered this year (ids from 999000000 up count for none). Inside the
// registration's transaction the check also keeps the number for this act.
std::optional<TNumberHolder> numberTakenBy(tHQDocbase* doc, const QString& number)
{
    const TNumberHolders held = doc->TypedNumberHolders(number, YearOf(Date()));
    if (held.empty() || held.front().DocId >= 999000000)
        return std::nullopt;
    return held.front();
}

QString takenText(const TNumberHolder& h)
{
    return QStringLiteral("Вече има регистриран акт със същият номер !\r") + h.IdTXT + QStringLiteral("/") + strdttms(h.DtZav);
}

// Raised inside the registration when another clerk took the number since
// the check: the transaction rolls back before the message is shown.
class ENumberTaken : public tbx::EDocRefusal {
public:
    using tbx::EDocRefusal::EDocRefusal;
};


} // namespace

// ------------------------------------------------------------------ save button

namespace {
// A date later than today, as today is when the check runs (a window left
// open past midnight takes the new day).
bool afterToday(const TDateEdit* d)
{
    return d->HasDate() && d->QDateValue() > Date().ToQDate();
}
} // namespace

void TfrmAct::focusWalk()
{
    const TFocusBack back(this, pcActPages);
    pcActPages->setCurrentIndex(0);
    for (QWidget* w : std::initializer_list<QWidget*>{edFirstWitnName, edFirstWitnEGN, edFirstWitnPost, edFirstWitnWork,
                                                     edSecWitnName, edSecWitnPost, edSecWitnEGN, edSecWitnWork, edActName,
                                                     edActEGN, edActAddr}) {
        if (!w->isVisible() || !w->isEnabled())
            break;
        w->setFocus();
    }
}

void TfrmAct::btnSaveClick()
{
    guarded(QStringLiteral("Грешка при запис на документ :\r"), [&] {
        focusWalk();
        if (fInEdit) {
            saveEdit();
        } else if (fShowMode == 2) {
            saveNewAct();
        } else {
            SetInEdit(false);
            if (fActId > 0) {
                SetShowMode(1);
                showplug(fActId);
            }
        }
    });
}

QString TfrmAct::authorIdText() const
{
    const int id = cbnCreator->Get_ID();
    return id > 0 ? QString::number(id) : QStringLiteral("null");
}

TDateTime TfrmAct::commitDateTime() const
{
    return DateWithTime(dtpCommitDate, dtpCommitTime);
}

// The commit date and time go together into the one column, whatever the
// date picker itself holds.
void TfrmAct::writeCommitDate(int id)
{
    WriteDateColumn(fDBMan, QStringLiteral("actdoc"), QStringLiteral("ActD_CommitDate"), QStringLiteral("actd_id"), id,
                    commitDateTime());
}

bool TfrmAct::saveNewAct()
{
    if (!checkdata())
        return false;
    // Registration and every write of the act are one transaction: a failure
    // leaves no host document, address or act row behind, every writer keeps
    // what it has to write, and a second press starts again from what the
    // user typed.
    const bool registered = RegisterNew(QStringLiteral("Грешка при запис на документ :\r"), [this] {
        // Under the registration's lock the number is looked up again: another
        // clerk may have taken it since the check.
        if (!actWrong->isChecked())
            if (const auto held = numberTakenBy(fHQE->GetHQDoc(), edActNumber->text())) {
                pcActPages->setCurrentIndex(0);
                throw ENumberTaken(takenText(*held));
            }
        return SaveDoc();
    }, [this] {
        const int addressId = fAddress->SaveAddress();
        insertActRow(fActId, addressId);
        fArticles->SaveDocArticles(fActId, 0);
        QString text;
        if (!fWctr->update(fActId, text, false))
            throw EDatabaseError(text);
        writeCommitDate(fActId);
        fAddDocs->updatedata(fActId);
    });
    sbNewAct->show();
    if (!registered)
        return false;
    SetInEdit(false);
    SetShowMode(1);
    showplug(fActId);
    // "Запис" is gone: the clerk goes on from the next act's button.
    if (sbNewAct->isVisible())
        sbNewAct->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmAct::insertActRow(int id, int addressId)
{
    TParams p;
    const TDateTime actDate = actDateTime();
    const QString phDate = TDBBaseMan::addprmvalPNM(p, QStringLiteral("actd_datetime"), ftDateTime, actDate.Value);
    const QString phCreator = TDBBaseMan::addprmvalPNM(p, QStringLiteral("actd_creator"), ftString, cbnCreator->currentText());
    const QString name = edActName->text().trimmed();
    const QString phCorName = TDBBaseMan::addprmvalPNM(p, QStringLiteral("actd_corname"), ftString,
                                                       name.isEmpty() ? QVariant() : QVariant(name));
    const QString sql = FormatSql(
        QStringLiteral("insert into actdoc(ActD_id,ActD_TYPE,ActD_DATETIME,ActD_CREATOR,ActD_CREATORPOS,ActD_AddressId,ActD_PerCorId,actd_creatorid,actd_naredba,actd_wrong,actd_rajonid,actd_objkind,actd_corname)values(%d,%d,%s,%s,%d,%d,%d,%s,%d,%d,%d,%d,%s)"),
        {id, cbnActType->Get_ID(), phDate, phCreator, cbnMakerPost->Get_ID(), addressId, fCorId, authorIdText(),
         fArticles->cbnNaredba->Get_ID(), actWrong->isChecked() ? 1 : 0, cbnActRajon->Get_ID(), cbnObjectKind->Get_ID(),
         phCorName});
    fDBMan->ExecSql(sql, &p);
}

// The act's date as picked, at the time of day it is registered.
TDateTime TfrmAct::actDateTime() const
{
    const QDate d = dtpActDate->QDateValue();
    if (!d.isValid())
        return TDateTime();
    return TDateTime::FromQDateTime(QDateTime(d, QTime::currentTime()));
}

bool TfrmAct::saveEdit()
{
    {
        const TFocusBack back(this, pcActPages);
        dtpCommitDate->setFocus();
        mmViolDescr->setFocus();
    }
    // The commit date is written, like any bound control, only when it changed:
    // a date another clerk stored meanwhile is not overwritten with the form's copy.
    const bool commitChanged = fWctr->IsChanged(dtpCommitDate);
    // What the edit changes is checked as a new act's would be.
    if (commitChanged && afterToday(dtpCommitDate)) {
        pcActPages->setCurrentIndex(0);
        blink(dtpCommitDate, QStringLiteral("Датата на извършване не може да бъде след днешната!"));
        return false;
    }
    // A failed write rolls the whole edit back and keeps the form in edit; every
    // writer keeps its changes, so the next press writes them all again.
    const bool saved = SaveStored(QStringLiteral("Грешка при запис на документ :\r"), [&] {
        QString text;
        if (!fWctr->update(fActId, text, true))
            throw EDatabaseError(text);
        const int addressId = fAddress->UpdateAddress(fActAddressId);
        fAddDocs->updatedata(fActId);
        fArticles->UpdateData(fActId);
        TParams p;
        const QString name = edActName->text().trimmed();
        const QString phName = TDBBaseMan::addprmvalPNM(p, QStringLiteral("actd_corname"), ftString,
                                                        name.isEmpty() ? QVariant() : QVariant(name));
        fDBMan->ExecSql(FormatSql(QStringLiteral("UPDATE actdoc SET ActD_PerCorId=%d, actd_creatorid = %s, actd_corname = %s WHERE actd_id=%d"),
                               {fCorId, authorIdText(), phName, fActId}),
                        &p);
        if (addressId > 0 && addressId != fActAddressId)
            fDBMan->ExecSql(FormatSql(QStringLiteral("UPDATE actdoc SET ActD_AddressId=%d WHERE actd_id=%d"), {addressId, fActId}));
        if (commitChanged)
            writeCommitDate(fActId);
    });
    if (!saved)
        return false;
    SetInEdit(false);
    SetShowMode(1);
    showplug(fActId);
    return true;
}

// ------------------------------------------------------------------ checks

bool TfrmAct::checkdata()
{
    auto firstPage = [this] { pcActPages->setCurrentIndex(0); };
    // The type's prefix, filled in for the clerk, is no number yet
    const int typeId = cbnActType->Get_ID();
    if (edActNumber->text().size() < 5 || (typeId > 0 && SameText(Trim(edActNumber->text()), Trim(typePrefix(typeId))))) {
        firstPage();
        blink(edActNumber, QStringLiteral("Въведете номер на Акт!"));
        return false;
    }
    if (dtpActDate->DisplayFormat() == QLatin1String(" ")) {
        blink(dtpActDate, QStringLiteral("Не сте въвели дата на въвеждане на Акт"));
        return false;
    }
    // the pickers stop at today; a date typed or set by code may still be later
    if (afterToday(dtpActDate)) {
        blink(dtpActDate, QStringLiteral("Датата на Акт не може да бъде след днешната!"));
        return false;
    }
    if (afterToday(dtpCommitDate)) {
        firstPage();
        blink(dtpCommitDate, QStringLiteral("Датата на извършване не може да бъде след днешната!"));
        return false;
    }
    if (!CheckDate()) {
        blink(dtpActDate, QStringLiteral("Не може да регистрирате Акт от миналия месец!"));
        return false;
    }
    // A wrong or incomplete act skips everything below
    if (actWrong->isChecked())
        return true;
    if (const auto held = numberTakenBy(fHQE->GetHQDoc(), edActNumber->text())) {
        firstPage();
        ShowMessage(takenText(*held));
        return false;
    }
    if (edActName->text().trimmed().size() < 5) {
        firstPage();
        blink(edActName, QStringLiteral("Изберете кореспондент !"));
        return false;
    }
    if (memoLength(mmViolDescr) < 10) {
        firstPage();
        blink(mmViolDescr, QStringLiteral("Въведете описание на нарушението"));
        return false;
    }
    if (cbnActRajon->Get_ID() < 0) {
        firstPage();
        blink(cbnActRajon, QStringLiteral("Изберете район"));
        return false;
    }
    if (fArticles->cbnNaredba->Get_ID() < 0) {
        firstPage();
        blink(fArticles->cbnNaredba, QStringLiteral("Изберете Наредба !"));
        return false;
    }
    if (fArticles->ArticleCount() == 0) {
        firstPage();
        blink(fArticles->dbhntgrdArticles, QStringLiteral("Изберете Наредба !"));
        return false;
    }
    return true;
}

bool TfrmAct::CheckDate()
{
    if (fUser.Subdiv == 1 || fLateDay < 0)
        return true;
    return LateEntryAllows(TDateTime::FromQDate(dtpActDate->QDateValue()), GetSrvDate(fDBMan), fLateDay, fUser.Subdiv);
}

// ------------------------------------------------------------------ registration

int TfrmAct::registerDoc()
{
    CheckCoresp();
    tHQDocbase* doc = fHQE->GetHQDoc();
    doc->ClearParams();
    doc->setUserId(fHQE->GetUserId());
    doc->SetFromDii(fNoms->GetdiiById(cbnActType->Get_ID()));
    doc->setIdTXT(edActNumber->text());
    doc->setdtCor(actDateTime());
    doc->setPlugId(21);
    if (fCorId > 0)
        doc->SetAcor(fCorId, edActName->text());
    const int id = doc->insertDoc(true);
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Документът не е регистриран"));
    return id;
}

int TfrmAct::SaveDoc()
{
    int id = 0;
    // A failure of the host's registration keeps its own words; the road
    // rolls back and shows it once the transaction is gone.
    WordFailure(QStringLiteral("Грешка при запис на документ :\r"), [&] { id = registerDoc(); });
    storeOriginals(id);
    return id;
}

// The originals attached in the view go under the new document. Their failure
// undoes nothing of the registration: they stand in a savepoint of their own,
// and the box that tells of it opens once the registration committed.
void TfrmAct::storeOriginals(int id)
{
    try {
        TTransactionGuard originals(*fDBMan, txSavepoint);
        orgvAct->SetDocID(id);
        orgvAct->FreeImages(true);
        originals.Commit();
    } catch (const std::exception& e) {
        AfterSave([text = QStringLiteral("Оригиналите не са записани :\r") + ExceptionText(e)] { ShowError(text); },
                  TAfterSave::Committed);
    }
}

void TfrmAct::CheckCoresp()
{
    if (fCorId != 0 || edActName->text().trimmed().isEmpty())
        return;
    fCorId = fHQE->InsCor(edActName->text(), edActCity->text(), edActAddr->text(), QString(), QString(),
                          edActEGN->text(), QString(), QString(), QString(), QString());
    // A correspondent made inside a registration that rolls back is gone again.
    const int made = fCorId;
    fDBMan->OnTransactionEnd(this, [this, made](bool committed) {
        if (!committed && fCorId == made)
            fCorId = 0;
    });
}

// ------------------------------------------------------------------ annulment, wrong mark

void TfrmAct::sbRejectClick()
{
    guarded(QString(), [&] {
        if (MessageDlg(QStringLiteral("Избраният Акт ще бъде анулиран (преписката ще бъде приключена). Да се продължи ли с операцията?"),
                       mtConfirmation, mbYesNo, 0, mbNo)
            != mrYes)
            return;
        QString reason;
        if (!InputQuery(QStringLiteral("причина за анулиране"), QStringLiteral("причина"), reason))
            reason.clear();
        if (reason.size() < 5) {
            blink(sbReject, QStringLiteral("Къса причина"));
            return;
        }
        // The act and its document close together, or neither does.
        const bool rejected = SaveInOneTransaction(*fDBMan, QStringLiteral("Грешка при анулиране на акт :\r"), [&] {
            TParams p;
            const QString set = fDBMan->addprmval(p, QStringLiteral("actd_RejectReason"), ftString, reason, mmEquals);
            fDBMan->ExecSql(FormatSql(QStringLiteral("update actdoc set %s where actd_id=%d"), {set, fActId}), &p);
            fHQE->CloseDoc(fActId);
            return true;
        });
        if (rejected)
            SetRejected(true);
    });
}

void TfrmAct::actWrongClick()
{
    guarded(QString(), [&] {
        if (fShowMode != 2)
            return;
        ConfirmWrongMark(actWrong, QStringLiteral("АУАН ще бъде записан като сгрешен/непълен, без възможност за редакция.\r\nЖелаете ли да го запишете като сгрешен/непълен?"),
                         palette().color(QPalette::Window), mbNo);
    });
}

} // namespace zeda
