// The settings dialog's refill of every decree's payments from the receivables,
// pressed by an administrator after payments taken at the cash desk: the
// question and its answers, the box that keeps decrees with payments, a failure
// half way, and who is offered the button at all.
#include "zeda/tests/test_pundec_refill_fixture.h"

#include "zeda/pundec/uPDTune.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <memory>

using namespace pdpaytest;
using tbx::mrNo;
using tbx::mrYes;

namespace {

// The full text is used twice: to queue the answer before the click and to compare with what the
// box really showed.
const QString cQuestion =
    "Информацията за извършени плащания ще бъде изтрита и ще се въведе от вземанията. Да се продължи ли с операцията?";

class PDTuneRefill : public BulkRefillFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked about here before anything is inserted.
        BulkRefillFixture::SetUp();
        if (HasFatalFailure())
            return;
        admin = IntOf("insert into resolutors_nom(res_txt, res_group, res_class) values ('Петър Админов', 3, 1) returning res_id");
        pd.reset();   // the decree form is not open while the settings are
    }
    // The dialog goes first because Init gave it plain pointers to the manager and the host. Both
    // are gone before the base fixture takes the database down.
    void TearDown() override
    {
        tune.reset();
        man.reset();
        tuneHost.reset();
        BulkRefillFixture::TearDown();
    }

    // The order is fixed: paid, byHand, stale, unpaid. Case::Expected lists its strings in the
    // same order, and before[0] relies on it. One string reads sum|info|date with a null column
    // left empty, so a sum of 5 with the text старо and no date gives "5.00|старо|".
    QStringList AllPayments() { return {Payments(paid), Payments(byHand), Payments(stale), Payments(unpaid)}; }

    // The settings dialog as the decree form opens it for this user.
    zeda::TfrmPDTune& Open(int user)
    {
        // The previous dialog is destroyed before the host and manager it points to are replaced.
        // A reference returned by an earlier Open is therefore dead after the next one.
        tune.reset();
        tuneHost = std::make_unique<PayHost>(Db(), user);
        man = std::make_unique<zeda::tPDAIMan>(&Db(), 3);
        man->ReadfromDB(2);
        tune = std::make_unique<zeda::TfrmPDTune>();
        // Saving is replaced by a function that does nothing and the lookup by one that returns an
        // empty string, so the dialog works without the decree form behind it.
        tune->SaveDii = [](tbx::TIdTextList&) {};
        tune->GetdiiById = [](int) { return QString(); };
        tune->Init(man.get(), tuneHost.get(), &dii);
        // The tests ask isVisible, which is true only for a widget whose window is shown, so the
        // dialog is shown and its events are run before it is returned.
        tune->show();
        QApplication::processEvents();
        return *tune;
    }

    std::unique_ptr<PayHost> tuneHost;
    std::unique_ptr<zeda::tPDAIMan> man;
    std::unique_ptr<zeda::TfrmPDTune> tune;
    // Init receives the address of this list. Members are destroyed in reverse order, so the list
    // would go before the dialog if TearDown did not reset the dialog first.
    tbx::TIdTextList dii;
    int admin = 0;
};

// Runs the four combinations of answer and box over the same decrees. No changes nothing either
// way. Yes refills paid, stale and unpaid, and with the box ticked stale stays at 5.00 because it
// already has a payment. The decree entered by hand keeps its 10.00 in all four.
TEST_F(PDTuneRefill, AnswersAndTheBoxDecideWhatIsRefilled)
{
    const QStringList before = AllPayments();
    ASSERT_EQ(before[0], "0.00||") << "a payment at the cash desk alone does not reach the decree";
    const QString paidRefilled = "20.00|          ПН-1/05.03.26   20.00\n|2026-03-05";
    const QString staleRefilled = "30.00|          ПН-2/06.03.26   30.00\n|2026-03-06";
    const QString unpaidRefilled = "45.00|          ПН-3/07.03.26   45.00\n|2026-03-07";
    const QString handEntered = "10.00|ръчно/01.03.26   10.00\n|";
    struct Case {
        const char* Name;
        int Answer;
        bool OnlyWithout;
        QStringList Expected;   // paid, by hand, stale, unpaid
        QString UnpaidFnum;
    };
    const Case cases[] = {
        {"No", mrNo, false, before, ""},
        {"No with the box", mrNo, true, before, ""},
        {"Yes", mrYes, false, {paidRefilled, handEntered, staleRefilled, unpaidRefilled}, "ПН-3/07.03.26"},
        {"Yes with the box", mrYes, true, {paidRefilled, handEntered, "5.00|старо|", unpaidRefilled}, "ПН-3/07.03.26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // every case starts from the same decrees
        Exec(QString("update punitivedecree set pdec_paysum = 0, pdec_payinfo = null, pdec_paydate = null where pdec_id in (%1, %2)")
                 .arg(paid).arg(unpaid));
        Exec(QString("update punitivedecree set pdec_paysum = 5, pdec_payinfo = 'старо', pdec_paydate = null where pdec_id = %1").arg(stale));
        // The refill also writes the number, such as ПН-3/07.03.26. If it were not cleared, the
        // last case could pass on what the case before it left behind.
        Exec(QString("update documents set doc_fnum = null where doc_id in (%1, %2, %3)").arg(paid).arg(stale).arg(unpaid));
        // The hand-entered decree is not reset above, so this also shows that the previous case
        // left it alone.
        ASSERT_EQ(AllPayments(), before);

        auto& f = Open(admin);
        EXPECT_TRUE(f.sbSynhTake->isVisible());
        EXPECT_TRUE(f.cbWithoutInfo->isVisible());
        EXPECT_FALSE(f.cbWithoutInfo->isChecked());
        f.cbWithoutInfo->setChecked(c.OnlyWithout);
        // Records of the earlier cases are dropped so that the count of one below belongs to this
        // click.
        dialogs->ClearRecords();
        dialogs->Answer(c.Answer, cQuestion);
        f.sbSynhTake->click();
        EXPECT_EQ(dialogs->Pending(), 0);
        ASSERT_EQ(dialogs->Calls().size(), 1u) << "nothing but the question is shown";
        EXPECT_EQ(dialogs->Last().Text, cQuestion);
        EXPECT_EQ(dialogs->Last().MsgType, tbx::mtConfirmation);
        EXPECT_EQ(dialogs->Last().Buttons, tbx::mbYesNo);
        EXPECT_EQ(dialogs->Last().DefaultButton, tbx::mbNo) << "Enter must not wipe the payments";

        EXPECT_EQ(AllPayments(), c.Expected);
        EXPECT_EQ(Fnum(unpaid), c.UnpaidFnum);
    }
}

// The decrees are written one by one, with no rollback over the whole run. The first stands at
// 20.00, stale fails and keeps 5.00, and unpaid stays at 0.00.
TEST_F(PDTuneRefill, FailureHalfWayIsShownAndKeepsWhatWasRefilled)
{
    auto& f = Open(admin);
    // Set after Open, which makes a new host, and before the click that starts the refill.
    tuneHost->InfoThrowsAfterFirst = true;
    dialogs->Answer(mrYes, cQuestion);
    dialogs->Answer(tbx::mrOk, "Калвера не отговаря");
    f.sbSynhTake->click();
    EXPECT_EQ(dialogs->Pending(), 0);
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_TRUE(dialogs->Last().Text.startsWith("Грешка  ")) << dialogs->Last().Text.toStdString();
    EXPECT_EQ(Col(paid, "pdec_paysum::text"), "20.00") << "refilled before the failure";
    EXPECT_EQ(Payments(stale), "5.00|старо|") << "the failing decree keeps its columns";
    EXPECT_EQ(Col(unpaid, "pdec_paysum::text"), "0.00") << "never reached";
}

TEST_F(PDTuneRefill, OfferedOnlyToAnAdministratorWithTheReceivables)
{
    const QStringList before = AllPayments();

    auto& clerkView = Open(userId);   // class 2
    // isVisibleTo ignores whether the dialog itself is on screen, so false means that the control
    // was hidden within it.
    EXPECT_FALSE(clerkView.sbSynhTake->isVisibleTo(&clerkView));
    EXPECT_FALSE(clerkView.cbWithoutInfo->isVisibleTo(&clerkView));
    // the handler refuses too, whoever reaches it
    dialogs->Answer(tbx::mrOk, "само от администратор");
    clerkView.sbSynhTakeClick();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(AllPayments(), before);

    // The product is switched off before Open, so the dialog is set up without it.
    tbx::TCashDesk::SetProductsConnected(Db(), false);
    auto& noProduct = Open(admin);
    EXPECT_FALSE(noProduct.sbSynhTake->isVisibleTo(&noProduct));
    EXPECT_FALSE(noProduct.cbWithoutInfo->isVisibleTo(&noProduct));
    // This button being visible proves that the dialog is shown and that just the refill controls
    // are missing.
    EXPECT_TRUE(noProduct.sbAlgEdit->isVisible());
    dialogs->Answer(tbx::mrOk, "не е достъпен");
    noProduct.sbSynhTakeClick();
    EXPECT_EQ(dialogs->Pending(), 0);
    EXPECT_EQ(AllPayments(), before);

    // The same administrator gets the button back, so the connection alone made the difference.
    tbx::TCashDesk::SetProductsConnected(Db(), true);
    auto& adminView = Open(admin);
    EXPECT_TRUE(adminView.sbSynhTake->isVisible());
    EXPECT_EQ(adminView.sbSynhTake->text(), "Плащания на НП");
    EXPECT_EQ(adminView.sbSynhTake->toolTip(), "Попълва информацията за плащания на НП от вземанията");
    EXPECT_EQ(adminView.cbWithoutInfo->text(), "Само за НП без плащания");
    EXPECT_TRUE(adminView.GroupBox1->isAncestorOf(adminView.sbSynhTake));
    EXPECT_TRUE(adminView.GroupBox1->isAncestorOf(adminView.cbWithoutInfo));
}

} // namespace
