// A decree's money driven as a clerk drives it: the colours of the paid sum,
// the receipt date and the receivable entered through the states, the fine's
// and the date's change in the receivables product, a payment typed by hand
// and the payments refilled from the cash desk.
#include "zeda/tests/test_pundec_pay_fixture.h"

#include "platform/ui/DateEdit.h"
#include "zeda/pundec/Ugetpayinfo.h"
#include "zeda/pundec/pdsynchtax.h"

#include <QFrame>
#include <QToolButton>

using namespace pdpaytest;
using tbx::mrNo;
using tbx::mrOk;
using tbx::mrYes;

namespace {

// Adds nothing to PayFixture; it gives the tests below their suite name.
class PundecPay : public PayFixture {};

tbx::TDateTime At(int y, int m, int d, int h, int mi)
{
    // A TDateTime counts days, with the time as a fraction of one, so date and time simply add up:
    // 14:30 contributes 14.5 / 24, about 0.604.
    return tbx::TDateTime(tbx::EncodeDate(y, m, d).Value + tbx::EncodeTime(h, mi, 0).Value);
}

// ------------------------------------------------------------------ colours of the paid sum

struct ColourCase {
    // Sums are kept as text so that they reach the database exactly as written, 49.995 included.
    const char* Paid;
    const char* Fine;
    QColor Colour;
    bool PayButton;
};

// The cases sit on the limits. Of a fine of 50, 49.98 is still orange while 49.99 already counts
// as paid, and 0.99 is as red as nothing at all. A payment of 1.00 on a fine of 1 is lime, so full
// payment outweighs the smallness of the sum.
TEST_F(PundecPay, PaidSumColoursByStotinki)
{
    const QColor red(255, 0, 0), lime(0, 255, 0), orange(0xEF, 0xC8, 0x8F);
    const ColourCase cases[] = {
        {"0.99", "50", red, true},     {"49.995", "50", lime, false}, {"49.99", "50", lime, false},
        {"30", "50", orange, true},    {"0", "50", red, true},        {"50.01", "50", lime, false},
        {"49.98", "50", orange, true}, {"1.00", "1", lime, false},
    };
    for (const ColourCase& c : cases) {
        const int id = NewDecree(typeOrd, c.Fine, c.Paid);
        auto& f = Show(id);
        SCOPED_TRACE(std::string(c.Paid) + " of " + c.Fine);
        EXPECT_EQ(BaseColour(f.edPaySum), c.Colour);
        // In these cases the button is hidden exactly where the field is lime.
        EXPECT_EQ(f.tbbPayInfo->isVisible(), c.PayButton);
        // Compared with the stored value and not with c.Paid, because the database settles how a
        // sum such as 49.995 reads with two decimals.
        EXPECT_EQ(f.edPaySum->text(), Scalar(QString("select to_char(pdec_paysum, 'FM9990.00') from punitivedecree where pdec_id = %1").arg(id)));
    }
}


TEST_F(PundecPay, PayButtonOnlyForAnOpenDecreeOfATypeWithoutReceivable)
{
    // The checks on f after later Show calls rely on Show reusing one form.
    auto& f = Show(NewDecree(typeTake, "50"));
    // Red proves the fine is unpaid, so the hidden button below is due to the type and not to a
    // settled sum.
    EXPECT_EQ(BaseColour(f.edPaySum), QColor(255, 0, 0));
    EXPECT_FALSE(f.tbbPayInfo->isVisible()) << "a type that names a receivable";
    const int closed = NewDecree(typeOrd, "50");
    // Closed before it is shown, since the form takes the closing date from the database when it
    // loads the decree.
    Exec(QString("update documents set doc_dtclose = localtimestamp where doc_id = %1").arg(closed));
    Show(closed);
    EXPECT_FALSE(f.tbbPayInfo->isVisible()) << "a closed decree";
    // An open, unpaid decree of the plain type brings the button back, so its disappearance after
    // the next step can only come from the change of mode.
    Show(NewDecree(typeOrd, "50"));
    EXPECT_TRUE(f.tbbPayInfo->isVisible());
    f.setShowMode(zeda::smInput);
    EXPECT_FALSE(f.tbbPayInfo->isVisible()) << "input mode";
}

// ------------------------------------------------------------------ the receipt date (actions 7 and 1)

TEST_F(PundecPay, ReceiptDateStoredWithItsState)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    EXPECT_EQ(f.LbPokanaDate->text(), "Не е получена");
    EXPECT_EQ(TextColour(f.LbPokanaDate), QColor(255, 0, 0));
    // Queued before Press, because the dialog opens and is answered inside that call.
    dialogs->DateInput(At(2026, 3, 9, 14, 30), "Получено на :");
    EXPECT_TRUE(Press(sReceived));
    EXPECT_EQ(dialogs->Calls().at(0).Caption, "Въведете дата на получаване на известието");
    // The tolerance is in days: 0.01 is about 14 minutes.
    EXPECT_LT(std::abs(dialogs->Calls().at(0).InitialDate.Value - tbx::Now().Value), 0.01) << "preset to now";
    // The time of day is stored too, although the label shows only the date.
    EXPECT_EQ(Col(id, "to_char(pdec_dtreceived, 'YYYY-MM-DD HH24:MI')"), "2026-03-09 14:30");
    EXPECT_EQ(StateRows(id, sReceived), 1);
    EXPECT_EQ(f.LbPokanaDate->text(), "09.03.2026");
    EXPECT_EQ(TextColour(f.LbPokanaDate), QColor(0, 128, 0));
    // Loading the decree again shows that the label comes from the stored date and is not just
    // left over from the step.
    Show(id);
    EXPECT_EQ(f.LbPokanaDate->text(), "09.03.2026");
}

TEST_F(PundecPay, ReceiptDateCancelledRefusesTheState)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    // Cancelling has to stop the step before anything is written: the state stays at sOpened, no
    // state row appears, and both column and label remain as they were.
    dialogs->Cancel("Получено на :");
    EXPECT_FALSE(Press(sReceived));
    EXPECT_EQ(f.PDState->statusId(), sOpened);
    EXPECT_EQ(StateRows(id, sReceived), 0);
    EXPECT_EQ(Col(id, "pdec_dtreceived"), "");
    EXPECT_EQ(f.LbPokanaDate->text(), "Не е получена");
}

TEST_F(PundecPay, ReceiptDateThatCannotBeStoredRefusesTheState)
{
    const int id = NewDecree(typeOrd, "50");
    // The trigger raises only when the receipt date changes, so other updates of the decree still
    // pass. "is distinct from" is needed because the old value is null, and a plain <> with null
    // would not be true.
    Exec("create function pd_refuse() returns trigger language plpgsql as $$ begin "
         "if new.pdec_dtreceived is distinct from old.pdec_dtreceived then raise exception 'датата е заключена'; end if; "
         "return new; end $$");
    Exec("create trigger pd_refuse before update on punitivedecree for each row execute function pd_refuse()");
    auto& f = Show(id);
    dialogs->DateInput(At(2026, 3, 9, 0, 0));
    // Two boxes are expected in this order: the date input, then the error that carries the
    // database's own text.
    dialogs->Answer(mrOk, "датата е заключена");
    EXPECT_FALSE(Press(sReceived));
    // The message opens with the form's heading and a carriage return; the answer queued above
    // matched the database text in the same box.
    EXPECT_TRUE(dialogs->Last().Text.startsWith("грешка при редакция на НП\r"));
    EXPECT_EQ(StateRows(id, sReceived), 0);
    EXPECT_EQ(f.LbPokanaDate->text(), "Не е получена");
}

TEST_F(PundecPay, ActionOneStoresTheDateAndRaisesTheReceivableWithEveryValue)
{
    const int id = NewDecree(typeTake, "50");
    auto& f = Show(id);
    // Hidden until a receivable exists; the end of the test finds the panel shown.
    EXPECT_FALSE(f.pnTKActions->isVisible());
    dialogs->DateInput(At(2026, 3, 9, 0, 0));
    // Taken just before the step, as the reference for the due date computed inside it.
    const tbx::TDateTime before = tbx::Now();
    EXPECT_TRUE(Press(sInAction));
    EXPECT_EQ(StateRows(id, sInAction), 1);
    EXPECT_EQ(Col(id, "to_char(pdec_dtreceived, 'YYYY-MM-DD')"), "2026-03-09");
    ASSERT_EQ(Count("tk_receivables"), 1);
    // concat_ws skips nulls, so a column left unfilled shortens the joined text and fails the
    // comparison instead of passing unnoticed.
    EXPECT_EQ(Scalar("select concat_ws('|', tkr_docid, tkr_kind, tkr_kindtext, tkr_docnumber, to_char(tkr_regdate, 'YYYY-MM-DD HH24:MI'), "
                     "tkr_about, tkr_price, tkr_flag1, tkr_flag2, tkr_comment, to_char(tkr_actdate, 'YYYY-MM-DD'), tkr_actnumber, "
                     "tkr_corid, tkr_user, tkr_anul) from tk_receivables"),
              QString("%1|%2|НП с вземане|НП-17|2026-03-02 00:00|Търговия без разрешение|50.00|0|0|Бележка|2026-02-20|А-5|%3|%4|f")
                  .arg(id).arg(kind).arg(person).arg(userId));
    // The due date is seven days from the moment of the step, not from the receipt date of 9 March
    // that was typed in.
    EXPECT_NEAR(host->LastInsert.DueDate.Value, before.Value + 7, 0.01);
    // The age of the mark is worked out by the database, so stamp and current time come from the
    // same clock; dividing seconds by 86400 gives days.
    EXPECT_NEAR(tbx::StrToFloat(Scalar(QString("select extract(epoch from pdec_tkgendate - localtimestamp) / 86400 from punitivedecree where pdec_id = %1").arg(id))), 0, 0.01);
    ASSERT_EQ(dialogs->Blinks().size(), 1u);
    EXPECT_EQ(dialogs->Blinks()[0].Control, "edDName");
    // The notice gives the fine as 50 while the receivable row holds 50.00, and the double spaces
    // belong to the expected text.
    EXPECT_EQ(dialogs->Blinks()[0].Text, "Генерирано е задължение в Ревента  на Георги Иванов  за 50");
    EXPECT_EQ(dialogs->Blinks()[0].Colour, 32768);
    EXPECT_EQ(dialogs->Blinks()[0].Count, 4);
    EXPECT_TRUE(f.pnTKActions->isVisible());
    for (QToolButton* b : {f.tbbChangePrice, f.tbbChangeDate, f.tbbAnul, f.tbbSynchTaxInfo})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
}

// A notice that was not received enters no state and raises no receivable:
// no row, no mark and no panel (earlier the receivable was raised anyway).
TEST_F(PundecPay, ActionOneCancelledEntersNoStateAndRaisesNoReceivable)
{
    const int id = NewDecree(typeTake, "50");
    auto& f = Show(id);
    dialogs->Cancel("Получено на :");
    EXPECT_FALSE(Press(sInAction));
    EXPECT_EQ(StateRows(id, sInAction), 0);
    EXPECT_EQ(Col(id, "pdec_dtreceived"), "");
    EXPECT_EQ(Count("tk_receivables", QString("tkr_docid = %1").arg(id)), 0);
    EXPECT_EQ(Col(id, "pdec_tkgendate::text"), "");
    // isVisibleTo asks whether the panel would show along with the form, so a hidden form cannot
    // make this check pass by itself.
    EXPECT_FALSE(f.pnTKActions->isVisibleTo(&f));
    EXPECT_TRUE(dialogs->Texts().filter("Генерирано е задължение").isEmpty());
    EXPECT_TRUE(dialogs->Blinks().empty()) << "no \"Генерирано е задължение\" either";
}

// ------------------------------------------------------------------ the receivable (action 8)

TEST_F(PundecPay, ReceivableRefusedNeverRefusesTheState)
{
    // Arrange brings about one reason for a receivable not to be raised; Message says whether the
    // clerk is told of it.
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        bool Message;
    };
    // The first four reasons end in a message, while unconnected products are passed over
    // silently. The case with a fine of 0 rewrites every document, which does no harm to later
    // rounds because each makes its own decree.
    const Case cases[] = {
        {"the product answers 0", [this] { host->InsertAnswer = 0; }, true},
        {"the product answers -1", [this] { host->InsertAnswer = -1; }, true},
        {"the product raises", [this] { host->InsertThrows = true; }, true},
        {"a fine of 0", [this] { Exec("update documents set doc_price = 0"); }, true},
        {"the products are not connected", [this] { tbx::TCashDesk::SetProductsConnected(Db(), false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The table is emptied each round because the check below counts all its rows, not only
        // those of this decree.
        Exec("delete from tk_receivables");
        // Connected again at the start, so a case that disconnects the products does not affect
        // whichever case follows.
        tbx::TCashDesk::SetProductsConnected(Db(), true);
        const int id = NewDecree(typeTake, "50");
        auto& f = Show(id);
        c.Arrange();
        // Shown a second time so that the form works with what Arrange has just changed in the
        // database.
        Show(id);
        if (c.Message)
            dialogs->Answer(mrOk, "Не е генерирано вземане ");
        // The outcome the test is about: the state is entered in every case, whatever became of
        // the receivable.
        EXPECT_TRUE(Press(sTake));
        EXPECT_EQ(StateRows(id, sTake), 1);
        // Without a generation mark the decree does not count as having a receivable, so the panel
        // with its actions stays hidden.
        EXPECT_EQ(Col(id, "pdec_tkgendate::text"), "");
        EXPECT_FALSE(f.pnTKActions->isVisible());
        EXPECT_EQ(Count("tk_receivables"), 0);
        EXPECT_TRUE(dialogs->Blinks().empty());
        // The host serves all rounds, so its answers are put back before the next case; the
        // recorded blinks are cleared for the same reason.
        host->InsertAnswer.reset();
        host->InsertThrows = false;
        dialogs->ClearRecords();
    }
}

TEST_F(PundecPay, TypeWithoutReceivableKindLetsTheClerkChooseOne)
{
    const int id = NewDecree(typeOrd, "50");
    Show(id);
    // Cancelling the choice of kind gives up the receivable only; the state is still entered.
    dialogs->Cancel("Вид вземане");
    EXPECT_TRUE(Press(sTake));
    EXPECT_EQ(Count("tk_receivables"), 0);
    // An empty table could also mean that the product refused. Zero calls show that it was not
    // asked at all.
    EXPECT_EQ(host->InsertCalls, 0);
    dialogs->ChooseId(kind, "Вид вземане");
    EXPECT_TRUE(Press(sTake));
    EXPECT_EQ(Scalar("select tkr_kind from tk_receivables"), QString::number(kind));
    // the choice is for this generation only
    zeda::tPDAIMan set(&Db(), 3);
    // Read afresh from the database: TakeId at the first position is still 0, so the chosen kind
    // was not written into the type's settings.
    set.ReadfromDB(2);
    EXPECT_EQ(set.Getaddinfo(0).TakeId, 0);
}

TEST_F(PundecPay, SecondGenerationAsksFirst)
{
    // Each case scripts the answers to the questions that come when a receivable already exists,
    // and gives the rows expected afterwards.
    struct Case {
        const char* Name;
        std::function<void(tbx::TScriptedDialogs&)> Script;
        bool AnulFails;
        int Rows;            // receivables of the decree after the step
        int Live;            // not annulled
    };
    // Rows and Live tell the outcomes apart. Declining a new one leaves 1 and 1. Annulling with a
    // good reason leaves 2 and 1. Keeping the old one beside the new leaves 2 and 2. When the
    // annulment falls through, for want of a reason or because it is refused, no new one is raised
    // and it stays at 1 and 1.
    const Case cases[] = {
        {"no new one", [](tbx::TScriptedDialogs& d) { d.Answer(mrNo, "Вече е генерирано вземане"); }, false, 1, 1},
        {"new, annulled, reason of three letters",
         [](tbx::TScriptedDialogs& d) {
             // The answers are used in the order of the questions: raise a new one, annul the old
             // one, and why.
             d.Answer(mrYes, "генерираете ново?").Answer(mrYes, "анулирате").Input("абв", "Причина");
             d.Answer(mrOk, "Вземенето не е анулирано - липсва причина!");
         },
         false, 1, 1},
        {"new, annulled, reason of four letters and spaces",
         [](tbx::TScriptedDialogs& d) {
             // Padded to nine characters and still refused, so the spaces around the reason do not
             // count towards its length.
             d.Answer(mrYes, "генерираете ново?").Answer(mrYes, "анулирате").Input("  абвг   ", "Причина");
             d.Answer(mrOk, "Вземенето не е анулирано - липсва причина!");
         },
         false, 1, 1},
        {"new, annulled",
         [](tbx::TScriptedDialogs& d) { d.Answer(mrYes, "генерираете ново?").Answer(mrYes, "анулирате").Input("сгрешена сума", "Причина"); },
         false, 2, 1},
        {"new, not annulled",
         [](tbx::TScriptedDialogs& d) { d.Answer(mrYes, "генерираете ново?").Answer(mrNo, "анулирате"); }, false, 2, 2},
        {"new, the annulment refused",
         [](tbx::TScriptedDialogs& d) {
             // Here the reason is good enough and it is the host that fails the annulment, through
             // AnulFails.
             d.Answer(mrYes, "генерираете ново?").Answer(mrYes, "анулирате").Input("сгрешена сума", "Причина");
             d.Answer(mrOk, "Грешка - Вземенето не е анулирано!");
         },
         true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int id = NewDecree(typeTake, "50");
        Show(id);
        // The first generation asks nothing, which is why no answer is queued yet.
        EXPECT_TRUE(Press(sTake));
        ASSERT_EQ(Count("tk_receivables", QString("tkr_docid = %1").arg(id)), 1);
        // Kept as text so that any later change of the mark shows, down to the fraction of a
        // second.
        const QString first = Col(id, "pdec_tkgendate::text");
        host->AnulFails = c.AnulFails;
        c.Script(*dialogs);
        EXPECT_TRUE(Press(sTake)) << "the receivable step never refuses";
        EXPECT_EQ(Count("tk_receivables", QString("tkr_docid = %1").arg(id)), c.Rows);
        EXPECT_EQ(Count("tk_receivables", QString("tkr_docid = %1 and not tkr_anul").arg(id)), c.Live);
        if (c.Rows == 2 && c.Live == 1)
            EXPECT_EQ(Scalar(QString("select tkr_anulreason from tk_receivables where tkr_docid = %1 and tkr_anul").arg(id)), "сгрешена сума");
        // Compares two truths: the mark must change exactly when a second receivable was added,
        // and stay untouched otherwise.
        EXPECT_EQ(Col(id, "pdec_tkgendate::text") != first, c.Rows == 2);
        // One row for each press: entering the same state again is recorded even when no new
        // receivable came of it.
        EXPECT_EQ(StateRows(id, sTake), 2);
        // Nothing left in the script means that every expected question was really asked.
        EXPECT_EQ(dialogs->Pending(), 0);
        host->AnulFails = false;
    }
}

// ------------------------------------------------------------------ the receivable's changes

class PundecPayTake : public PundecPay {};

TEST_F(PundecPayTake, PriceChange)
{
    // The steps below need a decree that already has its receivable.
    const int id = Generated();
    struct Case {
        const char* Typed;
        bool Refused;
    };
    // A decimal comma, zero in two spellings, a negative, a second point and a word: each must be
    // refused with the typed text quoted back.
    for (const Case c : {Case{"12,50", true}, Case{"0", true}, Case{"-5", true}, Case{"12.5.0", true}, Case{"сто", true}, Case{"0.00", true}}) {
        SCOPED_TRACE(c.Typed);
        dialogs->Input(c.Typed, "Глоба[лв.]");
        dialogs->Answer(mrOk, QString("Некоректна стойност за глоба (%1)!").arg(c.Typed));
        pd->tbbChangePrice->click();
        // Receivable and fine are checked after each refusal, since both must keep the old amount.
        EXPECT_EQ(Scalar("select tkr_price::text from tk_receivables"), "50.00");
        EXPECT_EQ(Scalar(QString("select doc_price from documents where doc_id = %1").arg(id)), "50");
    }
    // Empty input changes nothing and brings no message. The input box is therefore still the last
    // dialog, which is how its caption can be read below.
    dialogs->Input("", "Глоба[лв.]");
    pd->tbbChangePrice->click();
    EXPECT_EQ(dialogs->Last().Caption, "Въведете нова стойност на глобата");
    // The box starts empty; the present fine is not offered for editing.
    EXPECT_EQ(dialogs->Last().InitialText, "");
    // the receivables product refusing leaves the decree's fine
    tbx::TCashDesk::SetProductsConnected(Db(), false);
    // A valid amount while the products are disconnected: the decree's fine must not move without
    // the receivable, or the two would differ.
    dialogs->Input("35.40", "Глоба[лв.]");
    pd->tbbChangePrice->click();
    EXPECT_EQ(Scalar(QString("select doc_price from documents where doc_id = %1").arg(id)), "50");
    tbx::TCashDesk::SetProductsConnected(Db(), true);
    dialogs->Input("35.40", "Глоба[лв.]");
    pd->tbbChangePrice->click();
    EXPECT_EQ(Scalar("select tkr_price::text from tk_receivables"), "35.40");
    // The same amount reads 35.40 in the receivable and 35.4 here, because the two columns print
    // their decimals differently.
    EXPECT_EQ(Scalar(QString("select doc_price from documents where doc_id = %1").arg(id)), "35.4");
    EXPECT_EQ(pd->edPrice->text(), "35.4") << "the decree is shown again";
}

TEST_F(PundecPayTake, DateChange)
{
    const int id = Generated();
    // The whole row as one text, so that a change in any column of the decree would show at the
    // end.
    const QString before = Scalar(QString("select row(p.*)::text from punitivedecree p where pdec_id = %1").arg(id));
    // Well formed but not in the calendar, as February has no 31st day, so checking the pattern
    // alone would let it through.
    dialogs->Input("31.02.2026", "Дата(dd.mm.yyyy)");
    dialogs->Answer(mrOk, "Невалидна дата (31.02.2026). Датата трябва да е във формат dd.mm.yyyy");
    pd->tbbChangeDate->click();
    dialogs->Input("", "Дата(dd.mm.yyyy)");
    pd->tbbChangeDate->click();
    // Covers both attempts above: neither the impossible date nor the empty input reached the
    // receivable.
    EXPECT_EQ(Scalar("select tkr_forceddate from tk_receivables"), "");
    dialogs->Input("15.05.2026", "Дата(dd.mm.yyyy)");
    pd->tbbChangeDate->click();
    EXPECT_EQ(dialogs->Last().Caption, "Въведете нова дата на влизане в сила на НП");
    EXPECT_EQ(Scalar("select to_char(tkr_forceddate, 'YYYY-MM-DD') from tk_receivables"), "2026-05-15");
    // The new date belongs to the receivable alone; the decree's row is the same as before.
    EXPECT_EQ(Scalar(QString("select row(p.*)::text from punitivedecree p where pdec_id = %1").arg(id)), before);
}

// ------------------------------------------------------------------ the payment dialog

TEST_F(PundecPay, PaymentDialogChecksInOrder)
{
    // Field names the control expected to blink, and an empty one means that the dialog accepts
    // the entry and closes.
    struct Case {
        const char* Sum;
        const char* Doc;
        const char* Field;    // "" = accepted
        const char* Message;
    };
    // With both fields empty the sum is reported first. Spaces alone count as empty, a sum of 0 is
    // accepted, and spaces around a number are ignored.
    const Case cases[] = {
        {"", "", "edSum", "Въведете платена сума!"},
        {"  ", "ПН 1", "edSum", "Въведете платена сума!"},
        {"5", "", "edPayDoc", "Въведете № на платежен документ!"},
        {"5", "   ", "edPayDoc", "Въведете № на платежен документ!"},
        {"-1", "ПН 1", "edSum", "Невалидна стойност за сума!"},
        {"1.2.3", "ПН 1", "edSum", "Невалидна стойност за сума!"},
        {"0", "ПН 1", "", ""},
        {" 12.30 ", "ПН 1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Sum) + " / " + c.Doc);
        zeda::TfrmPayInfo dlg;
        dlg.Prepare("Плащане", 7.5, tbx::EncodeDate(2026, 3, 2));
        // The offered sum is written with two decimals, 7.5 becoming 7.50.
        EXPECT_EQ(dlg.edSum->text(), "7.50");
        dlg.show();
        dlg.edSum->setText(c.Sum);
        dlg.edPayDoc->setText(c.Doc);
        // Cleared right before the click, so that the blinks counted below come from this case
        // only.
        dialogs->ClearRecords();
        dlg.sbOK->click();
        if (*c.Field) {
            ASSERT_EQ(dialogs->Blinks().size(), 1u);
            EXPECT_EQ(dialogs->Blinks()[0].Control, c.Field);
            EXPECT_EQ(dialogs->Blinks()[0].Text, c.Message);
            EXPECT_EQ(dialogs->Blinks()[0].Colour, 255);
            // A refused entry leaves the dialog open for correction.
            EXPECT_TRUE(dlg.isVisible());
        } else {
            EXPECT_TRUE(dialogs->Blinks().empty());
            EXPECT_EQ(dlg.result(), mrOk);
            EXPECT_FALSE(dlg.isVisible());
        }
    }
}

TEST_F(PundecPay, PaymentDialogKeys)
{
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        bool Closes;
        int Result;
    };
    // Enter on either part of the keyboard accepts; the Cancel key and Ctrl+Pause cancel. Escape
    // must do nothing here, although a plain QDialog closes on it.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true, mrOk},
        {Qt::Key_Enter, Qt::KeypadModifier, true, mrOk},
        {Qt::Key_Cancel, Qt::NoModifier, true, tbx::mrCancel},
        {Qt::Key_Pause, Qt::ControlModifier, true, tbx::mrCancel},
        {Qt::Key_Escape, Qt::NoModifier, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        zeda::TfrmPayInfo dlg;
        dlg.Prepare("Плащане", 7.5, tbx::EncodeDate(2026, 3, 2));
        EXPECT_EQ(dlg.windowTitle(), "Информация за плащания на НП");
        dlg.show();
        // The document number is filled in so that Enter passes the checks; the sum comes from
        // Prepare.
        dlg.edPayDoc->setText("ПН 1");
        // wherever the focus stands
        for (QWidget* field : std::initializer_list<QWidget*>{dlg.edPayDoc, dlg.dtppaydate, dlg.edSum}) {
            SCOPED_TRACE(field->objectName().toStdString());
            // The previous round may have closed the dialog and left its result behind, so both
            // are reset before the next field is tried.
            dlg.show();
            dlg.setResult(0);
            field->setFocus();
            QKeyEvent press(QEvent::KeyPress, c.Key, c.Mods);
            // Sent straight to the field and handled before the call returns, so the outcome can
            // be checked at once.
            QApplication::sendEvent(field, &press);
            EXPECT_EQ(!dlg.isVisible(), c.Closes);
            EXPECT_EQ(dlg.result(), c.Result);
        }
    }
}

TEST_F(PundecPay, ManualPaymentsAsTheClerkTypesThem)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    // Queues the clerk's entries first and then clicks the button, because the click does not
    // return until the dialog has closed.
    auto pay = [&](const QString& sum, const QString& doc, QDate on) {
        dialogs->Modal([=](QWidget& w) {
            auto& d = static_cast<zeda::TfrmPayInfo&>(w);
            d.edSum->setText(sum);
            d.edPayDoc->setText(doc);
            d.dtppaydate->SetQDate(on);
            d.sbOK->click();
            return tbx::mrNone;
        }, "frmPayInfo");
        f.tbbPayInfo->click();
    };
    QString shownCaption, shownSum;
    tbx::TDateTime earliest;
    dialogs->Modal([&](QWidget& w) {
        auto& d = static_cast<zeda::TfrmPayInfo&>(w);
        shownCaption = d.lbInfo->text();
        shownSum = d.edSum->text();
        // The earliest day the date field allows is read from its property while the dialog still
        // exists, and compared below with 02.03.2026.
        earliest = tbx::TDateTime::FromQDate(d.dtppaydate->property("earliestDay").toDate());
        return tbx::mrCancel;
    }, "frmPayInfo");
    f.tbbPayInfo->click();
    EXPECT_EQ(shownCaption, "Ръчно въвеждане на информация за плащания по НП № НП-17 към Георги Иванов");
    EXPECT_EQ(shownSum, "50.00");
    EXPECT_EQ(tbx::FormatDateTime("dd.mm.yyyy", earliest), "02.03.2026");
    // Closing the dialog without accepting must leave the paid sum at zero.
    EXPECT_EQ(Col(id, "pdec_paysum::text"), "0.00") << "cancelled";

    pay("20.5", "ПН 12", QDate(2026, 3, 10));
    EXPECT_EQ(Col(id, "pdec_paysum::text"), "20.50");
    // Each payment becomes one line: document, slash, date with a two-digit year, three spaces,
    // the sum and a line feed.
    EXPECT_EQ(Col(id, "pdec_payinfo"), "ПН 12/10.03.26   20.50\n");
    EXPECT_EQ(Col(id, "to_char(pdec_paydate, 'YYYY-MM-DD')"), "2026-03-10");
    EXPECT_EQ(f.edPaySum->text(), "20.50");
    // 20.50 of 50 is a part payment, so the field turns orange and the button stays for the rest.
    EXPECT_EQ(BaseColour(f.edPaySum), QColor(0xEF, 0xC8, 0x8F));
    EXPECT_EQ(f.lbLastPay->text(), "10.03.2026");
    EXPECT_TRUE(f.tbbPayInfo->isVisible());

    // the second payment is offered what is still owed
    dialogs->Modal([&](QWidget& w) {
        auto& d = static_cast<zeda::TfrmPayInfo&>(w);
        shownSum = d.edSum->text();
        // Only the document is typed. The sum stays as offered, 50 - 20.50 = 29.50, and the date
        // stays at today, as the stored line shows.
        d.edPayDoc->setText("Квитанция № 7");
        d.sbOK->click();
        return tbx::mrNone;
    }, "frmPayInfo");
    f.tbbPayInfo->click();
    EXPECT_EQ(shownSum, "29.50");
    EXPECT_EQ(Col(id, "pdec_paysum::text"), "50.00");
    // The new line is appended after the first one and the sums add up to 50.00, which turns the
    // field lime and removes the button.
    EXPECT_EQ(Col(id, "pdec_payinfo"), "ПН 12/10.03.26   20.50\nКвитанция № 7/" + tbx::FormatDateTime("dd.mm.yy", tbx::Now()) + "   29.50\n");
    EXPECT_EQ(BaseColour(f.edPaySum), QColor(0, 255, 0));
    EXPECT_FALSE(f.tbbPayInfo->isVisible()) << "paid in full";
    EXPECT_EQ(f.edInv->text(), Col(id, "pdec_payinfo"));
    EXPECT_EQ(f.edPaySum->toolTip(), "Информация за плащания :\r" + Col(id, "pdec_payinfo"));
    // Both fields carry the same hint: a heading followed by the stored payment lines as they are.
    EXPECT_EQ(f.edInv->toolTip(), f.edPaySum->toolTip());
}

TEST_F(PundecPay, PaymentThatCannotBeStoredIsReported)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    // Unlike the trigger of the receipt date test, this one raises on any update of a decree, so
    // no payment can be written.
    Exec("create function pd_refuse() returns trigger language plpgsql as $$ begin raise exception 'записът е заключен'; end $$");
    Exec("create trigger pd_refuse before update on punitivedecree for each row execute function pd_refuse()");
    dialogs->Modal([](QWidget& w) {
        auto& d = static_cast<zeda::TfrmPayInfo&>(w);
        d.edPayDoc->setText("ПН 12");
        d.sbOK->click();
        return tbx::mrNone;
    }, "frmPayInfo");
    // Comes after the payment dialog: the error box must contain the text raised by the database.
    dialogs->Answer(mrOk, "записът е заключен");
    f.tbbPayInfo->click();
    EXPECT_TRUE(dialogs->Last().Text.startsWith("Грешка при запис на плащане : "));
    // The refused payment leaves the stored sum as it was.
    EXPECT_EQ(Col(id, "pdec_paysum::text"), "0.00");
}

TEST_F(PundecPay, PaymentDetailsOnDoubleClick)
{
    const int id = NewDecree(typeOrd, "50");
    auto& f = Show(id);
    auto dbl = [&] {
        // The double click is built by hand, with the local point also mapped to the screen as
        // QMouseEvent expects, and delivered directly to the field.
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), f.edPaySum->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(f.edPaySum, &e);
    };
    // With nothing stored, a double click explains that there are no payments instead of showing
    // an empty list.
    dialogs->Answer(mrOk, "Не са извършени плащания по наказателното постановление или липсва информация");
    dbl();
    // The doubled backslash leaves \n in the SQL, and the E'' literal turns it into the line feed
    // that ends a payment line.
    Exec(QString("update punitivedecree set pdec_payinfo = E'ПН 1/10.03.26   10.00\\n', pdec_paysum = 10 where pdec_id = %1").arg(id));
    // The decree is loaded again because the row was changed behind the form's back.
    Show(id);
    dialogs->Answer(mrOk, "ПН 1/10.03.26");
    dbl();
    // The box shows the stored lines unchanged under the heading, with their spacing and closing
    // line feed.
    EXPECT_EQ(dialogs->Last().Text, "Информация за плащания :\rПН 1/10.03.26   10.00\n");
}

} // namespace
