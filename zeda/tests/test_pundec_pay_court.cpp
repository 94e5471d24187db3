// A decree's court case entered through the state that opens one, and its
// letter to the revenue agency registered as a follow-up document; the form
// rendered with a paid and an unpaid decree.
#include "zeda/tests/test_pundec_pay_fixture.h"

#include "host/comps/HostDialogs.h"
#include "host/comps/TBetterGroupBox.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "zeda/pundec/Ugetpayinfo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace pdpaytest;
using tbx::mrNo;
using tbx::mrOk;
using tbx::mrYes;

namespace {

// Tests of the court case share this class. A reply is queued with dialogs first, then Press
// enters the state and the queued handler works on the dialog that opens. The results are read
// back from the database through Court and from the form through CourtShown.
class PundecCourt : public PayFixture {
protected:
    // concat_ws skips nulls together with their separator but keeps empty strings. A decree
    // without a case therefore gives "", and one without notes ends at the claim with no trailing
    // bar.
    QString Court(int id)
    {
        return Col(id, "concat_ws('|', pdec_court, pdec_cdelo, to_char(pdec_cdate, 'YYYY-MM-DD'), pdec_cprice, pdec_ccomm)");
    }
    // The clerk fills the court fields in the dialog and confirms.
    void TypeCase(const QString& court, const QString& number, const QString& claim, const QString& notes, QDate on = QDate(2026, 4, 3))
    {
        // Must be called before Press, as the handler runs when the dialog opens. By then this
        // method has returned, so the texts and the date are captured by value.
        dialogs->Modal([=, this](QWidget& w) {
            auto& d = static_cast<tbx::THostActionDialog&>(w);
            EXPECT_EQ(d.windowTitle(), "Въведете данни за заведено дело");
            // The form's own panel is used inside the dialog, which is why the fields are reached
            // through pd and not through d. isVisibleTo asks about the panel relative to the
            // dialog, whether or not the dialog itself is on screen.
            EXPECT_TRUE(pd->pnProcData->isVisibleTo(&d));
            EXPECT_FALSE(pd->cbCourtData->isEnabled()) << "the box that hides the panel";
            EXPECT_TRUE(pd->edCourtName->isVisibleTo(&d));
            pd->edCourtName->setText(court);
            pd->edCDelo->setText(number);
            pd->dtpCDate->SetQDate(on);
            pd->edCPrice->setText(claim);
            pd->mmCComm->setPlainText(notes);
            d.btnOK->click();
            // The click on OK has already settled how the dialog ends, so the handler adds no
            // result of its own.
            return tbx::mrNone;
        }, "HostActionDialog");
    }
    // The box, the panel and its five fields have to agree. isVisible is true only when the
    // ancestors are shown too, so call this after Show.
    void CourtShown(bool on)
    {
        EXPECT_EQ(pd->cbCourtData->isChecked(), on);
        EXPECT_EQ(pd->pnProcData->isVisible(), on);
        // The list type is spelled out because the pointers are of different widget classes, from
        // which a bare braced list could not deduce one element type.
        for (QWidget* w : std::initializer_list<QWidget*>{pd->edCourtName, pd->edCDelo, pd->dtpCDate, pd->edCPrice, pd->mmCComm})
            EXPECT_EQ(w->isVisible(), on) << w->objectName().toStdString();
    }
};

TEST_F(PundecCourt, CaseEnteredThroughItsState)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    CourtShown(false);
    TypeCase("Районен съд София", "гр.д. 1234/2026", "120.50", "Обжалва размера на глобата");
    EXPECT_TRUE(Press(sCase));
    EXPECT_EQ(StateRows(id, sCase), 1);
    EXPECT_EQ(Court(id), "Районен съд София|гр.д. 1234/2026|2026-04-03|120.50|Обжалва размера на глобата");
    CourtShown(true);
    EXPECT_TRUE(f.cbCourtData->isEnabled());
    EXPECT_EQ(f.edCourtName->text(), "Районен съд София");
    EXPECT_TRUE(f.edCourtName->isReadOnly()) << "locked again after the dialog";
    EXPECT_TRUE(f.bgbAdddata->isAncestorOf(f.pnProcData)) << "the panel is back in its group";
    // a later case overwrites it; an emptied memo keeps the notes
    TypeCase("Административен съд", "адм.д. 77/2026", "", "   ", QDate(2026, 5, 6));
    EXPECT_TRUE(Press(sCase));
    // The empty claim is stored as 0.00, while the memo of three blanks leaves the notes of the
    // first case in place. Name, number and date are replaced.
    EXPECT_EQ(Court(id), "Административен съд|адм.д. 77/2026|2026-05-06|0.00|Обжалва размера на глобата");
    EXPECT_EQ(f.mmCComm->toPlainText(), "Обжалва размера на глобата");
    // Showing the decree anew proves that the fields come from what was stored and not from what
    // the dialog left in them.
    Show(id);
    CourtShown(true);
    EXPECT_EQ(f.edCDelo->text(), "адм.д. 77/2026");
}

TEST_F(PundecCourt, ChecksInOrderThenCancel)
{
    const int id = NewDecree(typeOrd, "50");
    Show(id);
    std::vector<QString> blinks;
    // Each click on OK gets one check further: no name, a name of blanks, no number, then a claim
    // with two decimal points. Four clicks give four blinks, the first two alike because blanks
    // count as an empty name.
    dialogs->Modal([&](QWidget& w) {
        auto& d = static_cast<tbx::THostActionDialog&>(w);
        d.btnOK->click();
        pd->edCourtName->setText("  ");
        d.btnOK->click();
        pd->edCourtName->setText("Районен съд Перник");
        d.btnOK->click();
        pd->edCDelo->setText("5/2026");
        pd->edCPrice->setText("12.3.4");
        d.btnOK->click();
        // The blinks are copied while the dialog is still open and compared after Press returns.
        // Capturing by reference works here because Press runs the handler before the test ends.
        for (const auto& b : dialogs->Blinks())
            blinks.push_back(b.Control + ": " + b.Text);
        EXPECT_EQ(d.result(), 0) << "every failed check keeps the dialog open";
        return tbx::mrCancel;
    }, "HostActionDialog");
    EXPECT_FALSE(Press(sCase));
    EXPECT_EQ(blinks, (std::vector<QString>{"edCourtName: Въведете име на съд!", "edCourtName: Въведете име на съд!",
                                            "edCDelo: Въведете номер на съдебно дело!", "edCPrice: Невалидна стойност за иск!"}));
    EXPECT_EQ(StateRows(id, sCase), 0);
    EXPECT_EQ(Court(id), "") << "nothing stored";
    CourtShown(false);
    EXPECT_EQ(pd->edCourtName->text(), "") << "what was typed into a cancelled dialog is not shown as the case";
}

// The case goes in with its state, after the dialog closed: a write that
// fails refuses the state, stores nothing, and says so once the transaction
// is gone; the next try stores the case and the state once.
TEST_F(PundecCourt, ASaveFailureRefusesTheStateAndStoresNothing)
{
    const int id = NewDecree(typeOrd, "50");
    Show(id);
    // The trigger makes any update of a decree row fail with a known text, which stands in for a
    // database error while the case is being written.
    Exec("create function pd_refuse() returns trigger language plpgsql as $$ begin raise exception 'делото е заключено'; end $$");
    Exec("create trigger pd_refuse before update on punitivedecree for each row execute function pd_refuse()");
    TypeCase("Районен съд София", "1/2026", "0", "");
    // Queued after the dialog's handler, since the error message comes once the dialog has been
    // confirmed. The text is the part of the message that the trigger raised.
    dialogs->Answer(mrOk, "делото е заключено");
    EXPECT_FALSE(Press(sCase));
    EXPECT_TRUE(dialogs->Last().Text.startsWith("грешка при редакция на НП\r")) << "the step's own words first";
    EXPECT_EQ(StateRows(id, sCase), 0);
    EXPECT_EQ(Court(id), "");
    // With the trigger gone the same input must succeed, so the exact count of one state row below
    // also shows that the failed try left none behind.
    Exec("drop trigger pd_refuse on punitivedecree");
    TypeCase("Районен съд София", "1/2026", "0", "");
    EXPECT_TRUE(Press(sCase));
    EXPECT_EQ(StateRows(id, sCase), 1);
    // The date is the default of TypeCase. The empty notes are stored as null, so the text ends at
    // the claim; an empty string would have added a closing bar.
    EXPECT_EQ(Court(id), "Районен съд София|1/2026|2026-04-03|0.00");
}

// Both decrees go through the same form, so fields left over from the first would be seen here,
// both on the form and in the dialog opened for the second.
TEST_F(PundecCourt, DecreeWithoutCaseNeverShowsAnothersCase)
{
    const int withCase = NewDecree(typeOrd, "50");
    // The claim is set to 10 and the notes are filled so that a leftover could be told from a
    // fresh dialog. No date is given, and the case still has to be shown.
    Exec(QString("update punitivedecree set pdec_court = 'Районен съд', pdec_cdelo = '9/2026', pdec_cprice = 10, pdec_ccomm = 'бел.' "
                 "where pdec_id = %1").arg(withCase));
    const int without = NewDecree(typeOrd, "50");
    auto& f = Show(withCase);
    CourtShown(true);
    EXPECT_EQ(f.edCourtName->text(), "Районен съд");
    Show(without);
    CourtShown(false);
    // the case of action 2 starts empty
    std::vector<QString> shown;
    dialogs->Modal([&](QWidget&) {
        shown = {pd->edCourtName->text(), pd->edCDelo->text(), pd->edCPrice->text(), pd->mmCComm->toPlainText()};
        return tbx::mrCancel;
    }, "HostActionDialog");
    EXPECT_FALSE(Press(sCase));
    // The claim of a fresh case reads 0.0 and not an empty text, unlike the other three fields.
    EXPECT_EQ(shown, (std::vector<QString>{"", "", "0.0", ""}));
}

TEST_F(PundecCourt, ClosedDecreeShowsItsCaseWithTheBoxDisabled)
{
    const int id = NewDecree(typeOrd, "50");
    Exec(QString("update punitivedecree set pdec_court = 'Районен съд', pdec_cdelo = '9/2026' where pdec_id = %1").arg(id));
    // The closing date sits on the documents row, which shares its id with the decree. It is set
    // before Show because the form reads it when the decree is shown.
    Exec(QString("update documents set doc_dtclose = localtimestamp where doc_id = %1").arg(id));
    auto& f = Show(id);
    CourtShown(true);
    EXPECT_FALSE(f.cbCourtData->isEnabled());
}

// ------------------------------------------------------------------ the letter

class PundecLetter : public PayFixture {
protected:
    // Queues the reply to the registration dialog, so it has to come before the click on the
    // letter button. The subject is captured by value for the same reason as in TypeCase.
    void Register(const QString& about)
    {
        dialogs->Modal([=](QWidget& w) {
            auto& d = static_cast<tbx::THostFollowUpDialog&>(w);
            d.edAbout->setText(about);
            d.btnOK->click();
            return tbx::mrNone;
        }, "HostFollowUpDialog");
    }
    // Gives the id, number and date of the letter as recorded on the decree, or "" when none is
    // recorded, because concat_ws leaves out nulls.
    QString Letter(int id) { return Col(id, "concat_ws('|', pdec_adtdocid, pdec_adtdocidtxt, to_char(pdec_adtdate, 'YYYY-MM-DD'))"); }
};

// Follows the button from hidden, through a first letter, a refused and an accepted second one, to
// hidden again when the decree moves to another state.
TEST_F(PundecLetter, LetterTwiceAsksBeforeTheSecond)
{
    Exec("insert into regind_nom(regind_id, ri_text, ri_prefix) values (7, 'Писма', 'ПС-')");
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    EXPECT_FALSE(f.sbADVLetter->isVisible());
    EXPECT_EQ(f.lbADTakes->text(), "Не е изпращано");
    EXPECT_TRUE(Press(sLetter));
    EXPECT_TRUE(f.sbADVLetter->isVisible());
    EXPECT_EQ(f.sbADVLetter->toolTip(), "Регистриране на документ - писмо до НАП");

    Register("Писмо до НАП за НП-17");
    f.sbADVLetter->click();
    // ASSERT stops the test here on failure, as the queries below need exactly one letter to read.
    ASSERT_EQ(Count("documents", "doc_plugid = 705"), 1);
    const int first = IntOf("select doc_id from documents where doc_plugid = 705");
    EXPECT_EQ(IntOf(QString("select doc_parent from documents where doc_id = %1").arg(first)), id);
    const QString number = Scalar(QString("select doc_idtxt from documents where doc_id = %1").arg(first));
    const QString date = Scalar(QString("select to_char(doc_dtzav, 'YYYY-MM-DD') from documents where doc_id = %1").arg(first));
    // The record on the decree must match the registered document itself, so the expected number
    // and date are read from the documents table.
    EXPECT_EQ(Letter(id), QString("%1|%2|%3").arg(first).arg(number, date));
    EXPECT_EQ(f.lbADTakes->text(), number + "/" + tbx::strdt(tbx::Date()));

    dialogs->Answer(mrNo, "Вече е изпращано писмо до НАП. Желаете ли да изпратите ново?");
    f.sbADVLetter->click();
    EXPECT_EQ(dialogs->Last().MsgType, tbx::mtInformation);
    EXPECT_EQ(Count("documents", "doc_plugid = 705"), 1);
    // Answering no leaves the first letter's record untouched as well as the number of documents.
    EXPECT_EQ(Letter(id), QString("%1|%2|%3").arg(first).arg(number, date));

    // The question comes before the registration dialog, so its answer is queued first.
    dialogs->Answer(mrYes, "Желаете ли да изпратите ново?");
    Register("Второ писмо до НАП");
    f.sbADVLetter->click();
    EXPECT_EQ(Count("documents", "doc_plugid = 705"), 2);
    // The newer letter has the higher id. Both documents stay, but the decree keeps the record of
    // the latest one alone.
    const int second = IntOf("select max(doc_id) from documents where doc_plugid = 705");
    EXPECT_EQ(Col(id, "pdec_adtdocid"), QString::number(second));
    Show(id);
    EXPECT_EQ(f.lbADTakes->text(), Col(id, "pdec_adtdocidtxt") + "/" + tbx::strdt(tbx::Date()));
    EXPECT_TRUE(f.sbADVLetter->isVisible()) << "the decree stands in the letter's state";

    EXPECT_TRUE(Press(sQuiet));
    EXPECT_FALSE(f.sbADVLetter->isVisible());
}

TEST_F(PundecLetter, CancelledRegistrationChangesNothing)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    EXPECT_TRUE(Press(sLetter));
    // Cancels the registration dialog that the click opens, so neither a document nor a record may
    // appear.
    dialogs->Cancel();
    f.sbADVLetter->click();
    EXPECT_EQ(Count("documents", "doc_plugid = 705"), 0);
    EXPECT_EQ(Letter(id), "");
    EXPECT_EQ(f.lbADTakes->text(), "Не е изпращано");
}

// The letter and its record on the decree stand together: a failed record
// leaves no letter, and the next press registers one.
TEST_F(PundecLetter, AFailedRecordLeavesNoLetterAndTheRetryRegistersOne)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    EXPECT_TRUE(Press(sLetter));
    Exec("create function pd_refuse() returns trigger language plpgsql as $$ begin raise exception 'писмото е заключено'; end $$");
    // Created after the letter's state is entered, so that step is not disturbed. Inserting the
    // document does not fire this trigger, so a count of 0 below means that the new letter was
    // rolled back with its failed record.
    Exec("create trigger pd_refuse before update on punitivedecree for each row execute function pd_refuse()");
    Register("Писмо до НАП");
    dialogs->Answer(mrOk, "писмото е заключено");
    f.sbADVLetter->click();
    EXPECT_TRUE(dialogs->Last().Text.startsWith("грешка при редакция на НП\r"));
    EXPECT_EQ(Count("documents", "doc_plugid = 705"), 0) << "no letter without its record";
    EXPECT_EQ(Letter(id), "");
    EXPECT_EQ(f.lbADTakes->text(), "Не е изпращано");
    Exec("drop trigger pd_refuse on punitivedecree");
    // A plain registration is queued with no question to answer: the failed try must not count as
    // a letter already sent.
    Register("Писмо до НАП");
    f.sbADVLetter->click();
    EXPECT_EQ(Count("documents", "doc_plugid = 705"), 1);
    EXPECT_NE(Letter(id), "");
}

// ------------------------------------------------------------------ pictures

TEST_F(PundecCourt, RenderPaidAndUnpaid)
{
    const int unpaid = NewDecree(typeTake, "50");
    auto& f = Show(unpaid);
    EXPECT_TRUE(Press(sTake));
    // Scrolled to the end so that the lower part of the form is in the picture. The events are
    // then processed to let layout and painting settle before the grab.
    f.sbxPunDec->verticalScrollBar()->setValue(f.sbxPunDec->verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("pundec-unpaid.png")));
    tbxtest::ExpectLooksRight(&f);

    const int paid = NewDecree(typeOrd, "50", "49.99");
    // The two payments add up to 20.00 + 29.99 = 49.99, the paid sum given to NewDecree. The
    // doubled backslash passes \n on to the database, where the E'' string turns it into a line
    // break.
    Exec(QString("update punitivedecree set pdec_payinfo = E'ПН 12/10.03.26   20.00\\nКВ 7/12.03.26   29.99\\n', "
                 "pdec_paydate = timestamp '2026-03-12', pdec_dtreceived = timestamp '2026-03-05', pdec_court = 'Районен съд София', "
                 "pdec_cdelo = 'гр.д. 1234/2026', pdec_cdate = timestamp '2026-04-03', pdec_cprice = 120.5, "
                 "pdec_ccomm = 'Обжалва размера на глобата', pdec_adtdocidtxt = 'ПС-15', pdec_adtdate = timestamp '2026-04-10' "
                 "where pdec_id = %1").arg(paid));
    Show(paid);
    f.sbxPunDec->verticalScrollBar()->setValue(f.sbxPunDec->verticalScrollBar()->maximum());
    QApplication::processEvents();
    // 49.99 against 50 is a cent short, and the sum is still coloured green.
    EXPECT_EQ(BaseColour(f.edPaySum), QColor(0, 255, 0));
    ASSERT_TRUE(f.grab().save(tbxtest::ShotPath("pundec-paid.png")));
    tbxtest::ExpectLooksRight(&f);

    // a decree paid by hand: its payment button, and the payment dialog
    Show(NewDecree(typeOrd, "50", "30"));
    EXPECT_TRUE(f.tbbPayInfo->isVisible());
    ASSERT_TRUE(f.gbPun->grab().save(tbxtest::ShotPath("pundec-partly-paid.png")));
    // Queued before the click below that opens the dialog. It is shown and its events processed so
    // that the picture has its final layout, then cancelled so that the typed document is not
    // confirmed.
    dialogs->Modal([](QWidget& w) {
        auto& d = static_cast<zeda::TfrmPayInfo&>(w);
        d.edPayDoc->setText("Платежно нареждане 55");
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(tbxtest::ShotPath("pundec-payinfo.png")));
        tbxtest::ExpectLooksRight(&d);
        return tbx::mrCancel;
    }, "frmPayInfo");
    f.tbbPayInfo->click();
}

} // namespace

// The court-case box follows the decree alone, as it is shown and after a
// state's dialog: enabled while the decree is open, locked once it is closed.
TEST_F(PundecCourt, TheCourtBoxIsEnabledExactlyWhileTheDecreeIsOpen)
{
    struct Case {
        const char* Name;
        bool Closed;
        bool AfterDialog;
    };
    // The four cases pair open and closed with both ways of reaching the form, so a box that
    // depended on the dialog would fail in one of them.
    for (const Case c : {Case{"open, shown", false, false}, Case{"open, after the dialog", false, true},
                         Case{"closed, shown", true, false}, Case{"closed, after the dialog", true, true}}) {
        // Names the case in a failure message, since the four share the same lines.
        SCOPED_TRACE(c.Name);
        const int id = NewDecree(typeOrd, "50");
        // Closed before Show, so the form meets the decree already closed.
        if (c.Closed)
            Exec(QString("update documents set doc_dtclose = localtimestamp where doc_id = %1").arg(id));
        auto& f = Show(id);
        if (c.AfterDialog) {
            dialogs->Modal([](QWidget&) { return tbx::mrCancel; }, "HostActionDialog");
            // The result is not checked, because the test is about the box and not about whether
            // the state is accepted. ShowPD then shows the same decree again.
            Press(sCase);
            f.ShowPD(id);
        }
        // The expected value uses Closed alone; AfterDialog must make no difference.
        EXPECT_EQ(f.cbCourtData->isEnabled(), !c.Closed);
    }
}
