// The receivables and the cash desk behind the host context: what each
// operation refuses, what it stores, which receivable of a document it
// touches, the payments it reports, and that it leaves a caller's
// transaction to the caller.
#include "host/context/CashDesk.h"
#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace tbx;
using tbxtest::DbTest;


namespace {

// Texts compared as UTF-8, so a failure shows them readably.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(QString(actual).toStdString(), QString(expected).toStdString())

// Gives each test one active and one inactive kind, two persons, and a host context and cash desk
// that share one connection and one user. Receivables raised through hqe can therefore be paid
// through desk inside the same transaction.
class Takes : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A failure reported by the scripted dialogs becomes a test failure with its text.
        TScriptedDialogs::SetFailureHandler([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        // Read first, because both objects below are constructed with this id.
        userId = Scalar("insert into resolutors_nom (res_txt, res_class) values ('Иван Стоянов', 2) returning res_id").toInt();
        hqe = std::make_unique<tHQExpBase>(Db(), userId);
        desk = std::make_unique<TCashDesk>(Db(), userId);
        kind = Scalar("insert into tk_kinds (tkk_name) values ('Глоби по наказателни постановления') returning tkk_id").toInt();
        oldKind = Scalar("insert into tk_kinds (tkk_name, tkk_active) values ('Глоби по отменени наредби', false) returning tkk_id").toInt();
        ivan = Scalar("insert into coresp (cor_name, cor_egn) values ('Иван Петров Иванов', '7501011234') returning cor_id").toInt();
        maria = Scalar("insert into coresp (cor_name, cor_egn) values ('Мария Колева', '8203034567') returning cor_id").toInt();
    }
    void TearDown() override
    {
        // Both were built on the fixture's connection, so they are released before the base class
        // tears it down.
        desk.reset();
        hqe.reset();
        DbTest::TearDown();
    }
    // The number becomes part of the SQL text, so it must not contain an apostrophe.
    int Doc(const QString& number)
    {
        return Scalar(QString("insert into documents (doc_idtxt, doc_plugid, doc_dtzav) values ('%1', 3, '2026-03-05 10:00') "
                              "returning doc_id")
                          .arg(number))
            .toInt();
    }
    // A receivable as the penal-decree form raises it.
    int Insert(int doc, double price = 50, int cor = -1, int takeKind = -1, const QString& number = QString())
    {
        // A negative kind or person picks the default. An empty number is read from the document's
        // row, so a caller with a document that does not exist has to pass the number itself.
        return hqe->TKInsert(doc, takeKind < 0 ? kind : takeKind, "Наказателно постановление",
                             number.isEmpty() ? Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(doc)) : number,
                             EncodeDate(2026, 3, 5), "Нарушение на обществения ред", price, EncodeDate(2026, 3, 12), 0, 0,
                             "бележка", EncodeDate(2026, 3, 1) + EncodeTime(9, 30, 0), "А-15", cor < 0 ? ivan : cor);
    }
    // Books a payment through the desk and returns its id. A refusal leaves as an exception, not
    // as a special id.
    int Pay(int take, double amount, const QString& doc = "КВ-1", TDateTime date = EncodeDate(2026, 3, 20))
    {
        return desk->RecordPayment(take, doc, date, amount);
    }
    // What the receivables hold, to see that a refused call changed nothing.
    QString Takes_()
    {
        // Sorting by id keeps the text stable, so two calls can be compared directly. It covers
        // the columns that a price change, a date change or an annulment writes.
        return Scalar("select string_agg(concat_ws('|', tkr_id, tkr_price, tkr_forceddate, tkr_anul, tkr_anulreason), ';' "
                      "order by tkr_id) from tk_receivables");
    }
    int userId = 0, kind = 0, oldKind = 0, ivan = 0, maria = 0;
    std::unique_ptr<tHQExpBase> hqe;
    std::unique_ptr<TCashDesk> desk;
};

} // namespace

// The answer needs both the tables and the setting, and it is read afresh on each call: every
// change below shows at once in the same context object.
TEST_F(Takes, ConnectedWhenTheTablesExistAndTheSettingIsOn)
{
    EXPECT_TRUE(hqe->GetTakeOk());
    TCashDesk::SetProductsConnected(Db(), false);
    EXPECT_FALSE(hqe->GetTakeOk());
    EXPECT_TEXT(Scalar("select sys_str from system_strings where sys_id = 200"), "F");
    TCashDesk::SetProductsConnected(Db(), true);
    EXPECT_TRUE(hqe->GetTakeOk());
    Db().ExecSql("delete from system_strings where sys_id = 200");
    EXPECT_FALSE(hqe->GetTakeOk());   // no setting: not connected
    // The row was deleted just before, so this has to create it and not only update it.
    TCashDesk::SetProductsConnected(Db(), true);
    EXPECT_TRUE(hqe->GetTakeOk());
    // One missing table is enough for a no, even with the setting on.
    Db().ExecSql("drop table tk_payments");
    EXPECT_FALSE(hqe->GetTakeOk());
}

TEST_F(Takes, InsertStoresTheFourteenValuesAsGiven)
{
    const int doc = Doc("НП-7");
    // The quotes and the semicolon must arrive as plain data. The sum has three decimals and is
    // stored as 150.26, in whole stotinki.
    const int id = hqe->TKInsert(doc, kind, "Наказателно постановление - повторно", "НП-7/2026", EncodeDate(2026, 3, 5) + EncodeTime(10, 15, 0),
                                 "Замърсяване на 'тротоар'", 150.255, EncodeDate(2026, 3, 12), 3, 4, "бележка; drop table x",
                                 EncodeDate(2026, 3, 1) + EncodeTime(9, 30, 0), "А-15", maria);
    ASSERT_GT(id, 0);
    // Ids are compared inside the query, so the expected text can be written out in full. Nulls
    // are asked for with is null, because concat_ws leaves null values out without a trace.
    EXPECT_TEXT(Scalar(QString("select concat_ws('|', tkr_docid = %1, tkr_kind = %2, tkr_kindtext, tkr_docnumber, tkr_regdate, tkr_about, "
                             "tkr_price, tkr_duedate, tkr_flag1, tkr_flag2, tkr_comment, tkr_actdate, tkr_actnumber, tkr_corid = %3, "
                             "tkr_user = %4, tkr_anul, tkr_forceddate is null, tkr_created is not null) from tk_receivables where tkr_id = %5")
                         .arg(doc)
                         .arg(kind)
                         .arg(maria)
                         .arg(userId)
                         .arg(id)),
              "t|t|Наказателно постановление - повторно|НП-7/2026|2026-03-05 10:15:00|Замърсяване на 'тротоар'|150.26|"
              "2026-03-12 00:00:00|3|4|бележка; drop table x|2026-03-01 09:30:00|А-15|t|t|f|t|t");
    // An empty date is stored as none; a stotinka is a sum.
    const int small = hqe->TKInsert(Doc("Ф-3"), kind, "Фиш", "Ф-3", TDateTime(), "", 0.01, TDateTime(), 0, 0, "", TDateTime(), "", 0);
    ASSERT_GT(small, 0);
    // An empty TDateTime must become null and not the zero date. The sum 0.01 is the smallest
    // accepted, whereas 0.004 is refused in the next test.
    EXPECT_TEXT(Scalar(QString("select concat_ws('|', tkr_price, tkr_regdate is null, tkr_duedate is null, tkr_actdate is null) "
                             "from tk_receivables where tkr_id = %1").arg(small)),
              "0.01|t|t|t");
}

TEST_F(Takes, InsertRefusesWithMinusTwo)
{
    // Each case is wrong in a single respect, so a refusal can only come from the rule it names.
    struct Case {
        const char* name;
        int kindChoice;   // 0 active, 1 inactive, 2 missing
        bool docExists;
        double price;
        bool connected;
    };
    const Case cases[] = {
        {"inactive kind", 1, true, 50, true},
        {"missing kind", 2, true, 50, true},
        {"missing document", 0, false, 50, true},
        {"sum zero", 0, true, 0, true},
        {"sum below zero", 0, true, -5, true},
        {"sum below half a stotinka", 0, true, 0.004, true},
        {"sum not a number", 0, true, std::numeric_limits<double>::quiet_NaN(), true},
        {"products not connected", 0, true, 50, false},
    };
    const int doc = Doc("НП-1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every round, because the last case switches the products off.
        TCashDesk::SetProductsConnected(Db(), c.connected);
        // No kind has the id 999999, so this stands for a missing one.
        const int k = c.kindChoice == 0 ? kind : c.kindChoice == 1 ? oldKind : 999999;
        // No document has the id doc + 1000, which is why the number is given here. Not-a-number
        // needs a check of its own, since comparisons such as price <= 0 are false for it; 0.004
        // is above zero but rounds to no stotinki.
        EXPECT_EQ(Insert(c.docExists ? doc : doc + 1000, c.price, ivan, k, "НП-1"), -2);
        EXPECT_EQ(Count("tk_receivables"), 0);
    }
    TCashDesk::SetProductsConnected(Db(), true);
    // The same document with nothing wrong is accepted, so the refusals above did not come from
    // the setup.
    EXPECT_GT(Insert(doc), 0);
}

// The live receivable is the latest one of the document that is not annulled. The calls take a
// document, not a receivable, so annulling moves them back to the one before.
TEST_F(Takes, ChangesAndAnnulmentReachTheLiveReceivableOnly)
{
    const int doc = Doc("НП-2");
    const int first = Insert(doc, 50);
    const int second = Insert(doc, 60);
    // Nulls drop out of the text, so its length varies. A receivable with neither a set date nor a
    // reason reads 50.00|f|f: the price, not annulled, no annulment date.
    auto row = [&](int id) {
        return Scalar(QString("select concat_ws('|', tkr_price, tkr_forceddate, tkr_anul, tkr_anulreason, tkr_anuldate is not null) "
                              "from tk_receivables where tkr_id = %1").arg(id));
    };
    EXPECT_TRUE(hqe->TKChngPrice(doc, 75.5));
    EXPECT_TRUE(hqe->TKChngDate(doc, EncodeDate(2026, 4, 2)));
    EXPECT_TEXT(row(second), "75.50|2026-04-02 00:00:00|f|f");
    // The older receivable keeps its 50.00 while the newer one is changed.
    EXPECT_TEXT(row(first), "50.00|f|f");
    EXPECT_TRUE(hqe->TKAnul(doc, "  Отменено от съда "));   // the reason as typed
    EXPECT_TEXT(row(second), "75.50|2026-04-02 00:00:00|t|  Отменено от съда |t");
    // The latest one not annulled is the live one again.
    EXPECT_TRUE(hqe->TKChngPrice(doc, 40));
    EXPECT_TEXT(row(first), "40.00|f|f");
    EXPECT_TRUE(hqe->TKAnul(doc, "Платено по друг ред"));
    // Both are annulled now, so there is nothing left to change, and the row keeps its price of
    // 40.00 and the first reason.
    EXPECT_FALSE(hqe->TKChngPrice(doc, 45));
    EXPECT_FALSE(hqe->TKAnul(doc, "Второ анулиране"));
    EXPECT_TEXT(row(first), "40.00|t|Платено по друг ред|t");
}

// Uses three documents, one without a receivable, one with only an annulled one and one with a
// live one, so each refusal is reached from the state it concerns.
TEST_F(Takes, ChangesRefuseWithFalseAndChangeNothing)
{
    const int none = Doc("НП-без");
    const int annulled = Doc("НП-ан");
    const int live = Doc("НП-жив");
    Insert(annulled);
    ASSERT_TRUE(hqe->TKAnul(annulled, "Сгрешено"));
    Insert(live);
    struct Case {
        const char* name;
        // Kept as a function because the call must run inside the loop, after the connection
        // setting of its case was made.
        std::function<bool()> call;
        bool connected = true;
    };
    const Case cases[] = {
        {"price, no receivable", [&] { return hqe->TKChngPrice(none, 70); }},
        {"price, only an annulled one", [&] { return hqe->TKChngPrice(annulled, 70); }},
        {"price zero", [&] { return hqe->TKChngPrice(live, 0); }},
        {"price below zero", [&] { return hqe->TKChngPrice(live, -10); }},
        {"price below half a stotinka", [&] { return hqe->TKChngPrice(live, 0.004); }},
        {"date, no receivable", [&] { return hqe->TKChngDate(none, EncodeDate(2026, 5, 1)); }},
        {"date, only an annulled one", [&] { return hqe->TKChngDate(annulled, EncodeDate(2026, 5, 1)); }},
        {"date empty", [&] { return hqe->TKChngDate(live, TDateTime()); }},
        {"annul, no receivable", [&] { return hqe->TKAnul(none, "Причина за анулиране"); }},
        {"annul, only an annulled one", [&] { return hqe->TKAnul(annulled, "Причина за анулиране"); }},
        {"annul, empty reason", [&] { return hqe->TKAnul(live, ""); }},
        {"annul, blank reason", [&] { return hqe->TKAnul(live, "   \t"); }},
        {"price, not connected", [&] { return hqe->TKChngPrice(live, 70); }, false},
        {"date, not connected", [&] { return hqe->TKChngDate(live, EncodeDate(2026, 5, 1)); }, false},
        {"annul, not connected", [&] { return hqe->TKAnul(live, "Причина за анулиране"); }, false},
    };
    // Taken once, after the setup. Any write by any refused call would show against it.
    const QString before = Takes_();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCashDesk::SetProductsConnected(Db(), c.connected);
        EXPECT_FALSE(c.call());
        EXPECT_TEXT(Takes_(), before);
    }
}

TEST_F(Takes, GetInfoGivesEveryPaymentOfTheDocumentInEntryOrder)
{
    // The old row tells two outcomes apart: a refusal leaves it in place, while a success replaces
    // the whole list.
    TPaymentInfoRowArray rows{{"стар ред", TDateTime(), 1}};
    const int never = Doc("НП-0");
    EXPECT_FALSE(hqe->TKGetInfo(never, rows));
    ASSERT_EQ(rows.size(), 1u);   // a refusal leaves the caller's rows
    EXPECT_TEXT(rows[0].DocText, "стар ред");

    const int doc = Doc("НП-3");
    const int first = Insert(doc, 50);
    // True with no rows means that the document has a receivable nobody has paid. False is for a
    // document that never had one.
    EXPECT_TRUE(hqe->TKGetInfo(doc, rows));
    EXPECT_TRUE(rows.empty());   // a receivable without payments

    const int paid = Pay(first, 20, "КВ-101", EncodeDate(2026, 3, 10));
    // A reversal is reported as a row of its own with the negative sum, not by removing the
    // payment.
    desk->RecordReversal(paid, EncodeDate(2026, 3, 11));
    // The first receivable is annulled, yet its payments must still be reported with those of the
    // second.
    ASSERT_TRUE(hqe->TKAnul(doc, "Нова сума"));
    const int second = Insert(doc, 80);
    Pay(second, 30.5, "КВ-205", EncodeDate(2026, 3, 15));
    Pay(second, 49.5, "ПН 0042", EncodeDate(2026, 3, 14));   // dated earlier, entered later
    Insert(Doc("НП-4"));
    // The receivable just raised has the highest id, so this pays the other document's one.
    Pay(Scalar("select max(tkr_id) from tk_receivables").toInt(), 10, "КВ-999");   // another document's

    ASSERT_TRUE(hqe->TKGetInfo(doc, rows));
    ASSERT_EQ(rows.size(), 4u);
    // The last two rows show the order: the one dated 14 March was entered later and so comes
    // after the one of 15 March.
    const struct {
        const char* doc;
        TDateTime date;
        long long stotinki;
    } expected[] = {{"КВ-101", EncodeDate(2026, 3, 10), 2000},
                    {"КВ-101", EncodeDate(2026, 3, 11), -2000},
                    {"КВ-205", EncodeDate(2026, 3, 15), 3050},
                    {"ПН 0042", EncodeDate(2026, 3, 14), 4950}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TEXT(rows[i].DocText, expected[i].doc);
        EXPECT_DOUBLE_EQ(rows[i].Date.Value, expected[i].date.Value);
        // Compared in whole stotinki, so rounding in the floating-point sums plays no part.
        EXPECT_EQ(TCashDesk::Stotinki(rows[i].Amount), expected[i].stotinki);
    }
    TCashDesk::SetProductsConnected(Db(), false);
    EXPECT_FALSE(hqe->TKGetInfo(doc, rows));
}

// What counts is the rest of each live receivable, its price less its payments with reversals
// counted as negative. Fully paid and annulled ones drop out.
TEST_F(Takes, CheckNamesThePersonsUnpaidLiveReceivables)
{
    const int paidDoc = Doc("НП-10");
    const int partDoc = Doc("НП-11");
    const int annulledDoc = Doc("НП-12");
    const int paid = Insert(paidDoc, 50);
    // Paid in two parts, 30 and 20, which together make exactly 50. The second id is kept so that
    // this part can be reversed later.
    Pay(paid, 30);
    const int lastPart = Pay(paid, 20);
    const int part = Insert(partDoc, 50);
    Pay(part, 20);
    Insert(annulledDoc, 80);
    ASSERT_TRUE(hqe->TKAnul(annulledDoc, "Отменено"));
    Insert(Doc("НП-20"), 90, maria);   // someone else's debt

    // Text from before must be replaced, not added to.
    QString info = "стар текст";
    const QString partLine = "Наказателно постановление № НП-11 от 05.03.2026: дължи 30.00 от 50.00 лв.";
    EXPECT_TRUE(hqe->TKCheck("Иван Петров Иванов", "7501011234", info));
    EXPECT_TEXT(info, partLine);
    // Without an EGN the cleared name finds the person.
    EXPECT_TRUE(hqe->TKCheck("  иван петров  иванов ", "", info));
    EXPECT_TEXT(info, partLine);
    // An EGN, when given, decides.
    EXPECT_FALSE(hqe->TKCheck("Иван Петров Иванов", "0000000000", info));
    EXPECT_TEXT(info, "");
    // With neither a name nor an EGN nobody is looked for. Blanks count as empty.
    EXPECT_FALSE(hqe->TKCheck("", "  ", info));

    // A reversed payment makes the paid one owe again; one stotinka short still owes.
    desk->RecordReversal(lastPart, EncodeDate(2026, 3, 21));
    // The payments are now 30, 20, -20 and 19.99, which is 49.99, so 0.01 is still owed. Comparing
    // with a tolerance of a stotinka would miss this.
    Pay(paid, 19.99);
    EXPECT_TRUE(hqe->TKCheck("", "7501011234", info));
    // There is one line per receivable, separated by a line break and without one at the end.
    EXPECT_TEXT(info, "Наказателно постановление № НП-10 от 05.03.2026: дължи 0.01 от 50.00 лв.\n" + partLine);
    Pay(paid, 0.01);
    Pay(part, 30);
    EXPECT_FALSE(hqe->TKCheck("", "7501011234", info));
    EXPECT_TEXT(info, "");

    TCashDesk::SetProductsConnected(Db(), false);
    // This person still owes 90, so only the missing connection can give false.
    EXPECT_FALSE(hqe->TKCheck("Мария Колева", "8203034567", info));
}

TEST_F(Takes, SelectTakeOffersTheActiveKinds)
{
    const int fine = Scalar("insert into tk_kinds (tkk_name) values ('Глоби с фиш') returning tkk_id").toInt();
    TScriptedDialogs dlg;
    int id = 0;
    QString name = "предишно";
    // The choice is queued before the call, because the dialog opens and closes inside it. The
    // second argument is the text the dialog is expected to show.
    dlg.ChooseIndex(0, "Вид вземане");
    ASSERT_TRUE(hqe->TKSelectTake(id, name));
    EXPECT_TEXT(dlg.Last().Caption, "Избор на вземане");
    // The inactive kind created by the fixture is not in the list.
    EXPECT_TEXT(dlg.Last().Items.join(";"), "Глоби по наказателни постановления;Глоби с фиш");
    EXPECT_EQ(id, kind);
    EXPECT_TEXT(name, "Глоби по наказателни постановления");

    dlg.ChooseIndex(1);
    ASSERT_TRUE(hqe->TKSelectTake(id, name));
    EXPECT_EQ(id, fine);
    EXPECT_TEXT(name, "Глоби с фиш");

    dlg.Cancel();
    EXPECT_FALSE(hqe->TKSelectTake(id, name));
    EXPECT_EQ(id, fine);              // a cancel leaves both
    EXPECT_TEXT(name, "Глоби с фиш");

    Db().ExecSql("update tk_kinds set tkk_active = false");
    // With no active kind a message takes the place of the choice, and the call counts as refused.
    dlg.Answer(mrOk, "Няма активни видове вземания");
    EXPECT_FALSE(hqe->TKSelectTake(id, name));
    EXPECT_EQ(id, fine);
    // Nothing is left in the queue, so the message did appear.
    EXPECT_EQ(dlg.Pending(), 0);
}

// Each operation has to join a transaction that is already open. Committing would make the
// caller's unfinished work final, and rolling back would throw it away.
TEST_F(Takes, TheCallersTransactionStaysTheCallers)
{
    const int doc = Doc("НП-30");
    // A second connection sees only what has been committed, which makes it the witness here.
    auto other = database_->Connect();
    // Queries anew on each call, so it shows the state at that moment.
    auto seen = [&] { return other->GetDS("", "select count(*) from tk_receivables")->Fields(0).AsInteger(); };

    Db().starttransaction();
    const int take = Insert(doc);
    ASSERT_GT(take, 0);
    EXPECT_TRUE(hqe->TKChngPrice(doc, 70));
    EXPECT_TRUE(hqe->TKChngDate(doc, EncodeDate(2026, 4, 1)));
    EXPECT_GT(Pay(take, 10), 0);
    QString info;
    EXPECT_TRUE(hqe->TKCheck("", "7501011234", info));
    TPaymentInfoRowArray rows;
    EXPECT_TRUE(hqe->TKGetInfo(doc, rows));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(hqe->TKAnul(doc, "Причина"));
    // The check comes after every kind of call, so none of them ended the transaction on the way.
    EXPECT_TRUE(Db().InTransaction());
    EXPECT_EQ(seen(), 0);   // nothing committed behind the caller's back
    Db().rollback();
    // The rollback removes the receivable and the payment together, so both were written inside
    // the caller's transaction.
    EXPECT_EQ(Count("tk_receivables"), 0);
    EXPECT_EQ(Count("tk_payments"), 0);

    // Outside a transaction a payment is committed at once.
    const int again = Insert(doc);
    Pay(again, 10);
    // Without an open transaction the desk commits its own work and leaves none behind.
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(other->GetDS("", "select count(*) from tk_payments")->Fields(0).AsInteger(), 1);
}

// A database failure must leave as EDatabaseError. A return of -2 or false would read as an
// ordinary refusal, and the caller might go on and commit.
TEST_F(Takes, FailuresRaiseTheHostsException)
{
    const int doc = Doc("НП-31");
    Insert(doc);
    Db().starttransaction();
    // After an error PostgreSQL rejects further statements until the transaction is rolled back,
    // so the calls below fail whatever their arguments are.
    EXPECT_THROW(Db().ExecSql("select 1/0"), EDatabaseError);   // the caller's transaction is now broken
    QString info;
    TPaymentInfoRowArray rows;
    EXPECT_THROW(Insert(doc), EDatabaseError);
    EXPECT_THROW(hqe->TKChngPrice(doc, 20), EDatabaseError);
    EXPECT_THROW(hqe->TKCheck("", "7501011234", info), EDatabaseError);
    EXPECT_THROW(hqe->TKGetInfo(doc, rows), EDatabaseError);
    EXPECT_TRUE(Db().InTransaction());   // left for the caller to roll back
    Db().rollback();
    // The receivable was raised before the transaction, so it survives the rollback, and the
    // connection can be used again.
    EXPECT_TRUE(hqe->TKChngPrice(doc, 20));
}

TEST_F(Takes, PaymentRefusalsWriteNothing)
{
    const int live = Insert(Doc("НП-40"), 50);
    // Leaves 30 owed, the limit that the case with 30.01 runs against by a single stotinka.
    Pay(live, 20);
    const int annulledDoc = Doc("НП-41");
    const int annulled = Insert(annulledDoc, 50);
    ASSERT_TRUE(hqe->TKAnul(annulledDoc, "Отменено"));
    const int twiceDoc = Doc("НП-42");
    const int superseded = Insert(twiceDoc, 50);
    // The second receivable makes the first one superseded. It is not annulled, yet it takes no
    // more payments.
    Insert(twiceDoc, 60);
    // Paid in full, so even a valid sum and date must be refused for it.
    const int paidUp = Insert(Doc("НП-43"), 15);
    Pay(paidUp, 15);
    // Read once, so the cases share one day.
    const TDateTime today = Date();
    struct Case {
        const char* name;
        int take;
        QString doc;
        TDateTime date;
        double amount;
        const char* message;
    };
    const Case cases[] = {
        {"blank payment document", live, "   ", today, 10, "Въведете № на платежен документ!"},
        {"amount zero", live, "КВ-2", today, 0, "Невалидна стойност за сума!"},
        {"amount below zero", live, "КВ-2", today, -10, "Невалидна стойност за сума!"},
        {"amount below half a stotinka", live, "КВ-2", today, 0.004, "Невалидна стойност за сума!"},
        {"amount not a number", live, "КВ-2", today, std::nan(""), "Невалидна стойност за сума!"},
        {"a stotinka more than owed", live, "КВ-2", today, 30.01, "Сумата 30.01 лв. надвишава дължимия остатък 30.00 лв."},
        {"date after today", live, "КВ-2", today + 1, 10, "Датата на плащане не може да е след днешната!"},
        {"no date", live, "КВ-2", TDateTime(), 10, "Въведете дата на плащане!"},
        {"annulled receivable", annulled, "КВ-2", today, 10, "анулирано"},
        {"receivable with a newer one", superseded, "КВ-2", today, 10, "по-ново вземане"},
        {"no such receivable", 999999, "КВ-2", today, 10, "не е намерено"},
        {"paid up", paidUp, "КВ-2", today, 1, "Вземането е изплатено."},
    };
    // The setup has already booked payments, so the count is compared with this and not with zero.
    const long long before = Count("tk_payments");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            desk->RecordPayment(c.take, c.doc, c.date, c.amount);
            // Reached only when the payment went through. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const EValidationError& e) {
            // Some expected messages are only the telling part of the text, so a match inside it
            // is enough.
            EXPECT_TRUE(ExceptionText(e).contains(QString::fromUtf8(c.message))) << ExceptionText(e).toStdString();
        }
        EXPECT_EQ(Count("tk_payments"), before);
    }
    // A refusal must close any transaction the desk opened itself, or later work on this
    // connection would stay uncommitted.
    EXPECT_FALSE(Db().InTransaction());

    // What is owed, to the stotinka, with a document text cut at 50 characters.
    const QString longDoc = QString(49, QChar(0x0416)) + QString::fromUcs4(U"\U0001F4B0\U0001F4B0");
    // The sum equals the rest exactly and is accepted. The leading blanks go before the text is
    // cut. Each of the two closing signs takes two UTF-16 units, so 50 characters are 49 letters
    // and one whole sign, 51 units in all; cutting at 50 units would split the sign.
    const int id = desk->RecordPayment(live, "  " + longDoc, today, 30);
    EXPECT_TEXT(Scalar(QString("select concat_ws('|', tkp_take, tkp_doctext, tkp_date::date = current_date, tkp_amount, tkp_user, "
                             "tkp_reversalof is null) from tk_payments where tkp_id = %1").arg(id)),
              QString("%1|%2|t|30.00|%3|t").arg(live).arg(longDoc.left(51)).arg(userId));   // 49 letters and one sign of two units
}

TEST_F(Takes, ReversalOncePerPaymentAndNeverOfAReversal)
{
    const int take = Insert(Doc("НП-50"), 50);
    const int paid = Pay(take, 35, "КВ-7", EncodeDate(2026, 3, 20));
    // Writes a second row for the same receivable and document text, with the sum negated and a
    // reference to the payment. The payment itself stays as it was, and 35 less 35 leaves the full
    // 50 owed again.
    const int back = desk->RecordReversal(paid, EncodeDate(2026, 3, 22));
    EXPECT_TEXT(Scalar(QString("select concat_ws('|', tkp_take, tkp_doctext, tkp_date, tkp_amount, tkp_reversalof, tkp_user) "
                             "from tk_payments where tkp_id = %1").arg(back)),
              QString("%1|КВ-7|2026-03-22 00:00:00|-35.00|%2|%3").arg(take).arg(paid).arg(userId));
    struct Case {
        const char* name;
        int payment;
        TDateTime date;
        const char* message;
    };
    // The last case uses a payment that is already reversed and still expects the message about
    // the date, so the date is checked first.
    const Case cases[] = {
        {"reversed already", paid, Date(), "Плащането вече е сторнирано."},
        {"a reversal", back, Date(), "Избраният ред е сторно и не може да бъде сторниран."},
        {"no such payment", 999999, Date(), "Плащането не е намерено."},
        {"date after today", paid, Date() + 2, "Датата на плащане не може да е след днешната!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            desk->RecordReversal(c.payment, c.date);
            ADD_FAILURE() << "accepted";
        } catch (const EValidationError& e) {
            // Here the whole message has to match, not only a part of it.
            EXPECT_TEXT(ExceptionText(e), QString::fromUtf8(c.message));
        }
        // The payment and its one reversal are the only rows throughout.
        EXPECT_EQ(Count("tk_payments"), 2);
    }
    // The table itself holds one reversal per payment.
    EXPECT_THROW(Db().ExecSql(QString("insert into tk_payments (tkp_take, tkp_doctext, tkp_date, tkp_amount, tkp_reversalof) "
                                      "values (%1, 'КВ-7', localtimestamp, -35, %2)").arg(take).arg(paid)),
                 EDatabaseError);
    // After the reversal the whole sum is owed again.
    EXPECT_GT(Pay(take, 50), 0);
}

// At most one receivable per document is listed: the older one of the first document and the
// annulled one of the second are left out.
TEST_F(Takes, LiveTakesListTheLatestNotAnnulledOfEachDocument)
{
    const int twice = Doc("НП-60");
    Insert(twice, 50);
    const int newer = Insert(twice, 60);
    const int annulledDoc = Doc("НП-61");
    Insert(annulledDoc, 70);
    ASSERT_TRUE(hqe->TKAnul(annulledDoc, "Отменено"));
    const int other = Insert(Doc("НП-62"), 90, maria);
    Pay(other, 40);

    auto ds = desk->LiveTakes();
    QStringList rows;
    for (ds->First(); !ds->Eof(); ds->Next())
        rows.push_back(QString("%1|%2|%3|%4|%5|%6")
                           .arg(ds->FieldByName("tkr_id").AsInteger())
                           .arg(ds->FieldByName("docnum").AsString(), ds->FieldByName("cor_name").AsString())
                           .arg(TCashDesk::Stotinki(ds->FieldByName("tkr_price").AsFloat()))
                           .arg(TCashDesk::Stotinki(ds->FieldByName("paid").AsFloat()))
                           .arg(TCashDesk::Stotinki(ds->FieldByName("rest").AsFloat())));
    // The receivable raised last comes first. Its 9000 less the 4000 paid leaves 5000.
    EXPECT_TEXT(rows.join(";"), QString("%1|НП-62|Мария Колева|9000|4000|5000;%2|НП-60|Иван Петров Иванов|6000|0|6000")
                                    .arg(other)
                                    .arg(newer));
    // The filter ignores case and finds a part of the person's name, of the EGN or of the document
    // number. НП-6 would fit three documents, but only two have a live receivable.
    EXPECT_EQ(desk->LiveTakes("колева")->RecordCount(), 1);
    EXPECT_EQ(desk->LiveTakes("7501")->RecordCount(), 1);
    EXPECT_EQ(desk->LiveTakes("НП-6")->RecordCount(), 2);
    // A percent sign must be escaped before it reaches the pattern, or it would match every row.
    EXPECT_EQ(desk->LiveTakes("%")->RecordCount(), 0);   // typed text matches itself
    // The sign has to be handled apart from the division: -5 / 100 is 0 in integers, and the minus
    // would be lost.
    EXPECT_TEXT(TCashDesk::MoneyText(-5), "-0.05");
    EXPECT_TEXT(TCashDesk::MoneyText(123450), "1234.50");
}
