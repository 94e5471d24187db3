// The payments of decrees refilled from the cash desk: the texts and their
// cuts, one decree from the form's button and every decree at once, after
// payments and reversals taken at the cash desk.
#include "zeda/tests/test_pundec_refill_fixture.h"

#include "zeda/pundec/pdsynchtax.h"

#include <QToolButton>

using namespace pdpaytest;
using tbx::mrNo;
using tbx::mrYes;

namespace {

// Composes payment texts from hand-made rows and then refills stored decrees from the cash desk,
// comparing the results with exact strings. The text tests call ComposePayText directly under
// process-wide formats that their fixture sets and puts back. The refill tests first record
// payments or reversals against a decree's receivable, then click the form's button or call
// pdsynchtaxAll, and read the sum, text and date back from the database. Dialog answers are queued
// before the click that raises the question. Row places its rows in March 2026, so a test varies
// just the day, the document and the amount.
tbx::TPaymentInfoRow Row(const QString& doc, int day, double amount)
{
    return {doc, tbx::EncodeDate(2026, 3, day), amount};
}

// ------------------------------------------------------------------ the texts

// The decree plug's process formats: '.' in sums, dd.mm.yyyy in dates.
class PundecPayText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The formats belong to the whole process, so they are saved before the plug's own replace
        // them; without TearDown putting them back, tests run later would format sums and dates
        // differently.
        separator = tbx::DecimalSeparator();
        dateFormat = tbx::ShortDateFormat();
        tbx::SetPlugProcessFormats();
    }
    void TearDown() override
    {
        tbx::SetDecimalSeparator(separator);
        tbx::SetShortDateFormat(dateFormat);
    }
    QChar separator;
    QString dateFormat;
};

TEST_F(PundecPayText, ReversalLowersTheSumAndMarksItsDocument)
{
    const zeda::TPDPayText t = zeda::ComposePayText({Row("ПН-1", 10, 10.0), Row("ПН-1", 11, -10.0)});
    EXPECT_EQ(t.SumSt, 0);
    // Each line is 32 characters: the document with its mark right-aligned in 14 places, 9 for the
    // slash and date, 8 for the sum and the line end. "!Ан. ПН-1" has 9 characters, so 5 blanks go
    // before it.
    EXPECT_EQ(t.PayInfo, "          ПН-1/10.03.26   10.00\n     !Ан. ПН-1/11.03.26  -10.00\n");
    EXPECT_EQ(t.DocList, "ПН-1/10.03.26;!Ан. ПН-1/11.03.26");
    EXPECT_EQ(tbx::FormatDateTime("dd.mm.yyyy", t.LastDate), "11.03.2026");
}

TEST_F(PundecPayText, LastDateIsTheLastRowsNotTheLatest)
{
    // The later day comes first on purpose: day 20, then day 3. LastDate has to follow row order
    // and give 03.03.2026.
    const zeda::TPDPayText t = zeda::ComposePayText({Row("ПН-2", 20, 5.0), Row("ПН-1", 3, 7.5)});
    EXPECT_EQ(tbx::FormatDateTime("dd.mm.yyyy", t.LastDate), "03.03.2026");
    // SumSt counts hundredths: 5.00 + 7.50 = 12.50 is held as 1250.
    EXPECT_EQ(t.SumSt, 1250);
}

TEST_F(PundecPayText, CutsCountCharacters)
{
    struct Case {
        const char* Name;
        tbx::TPaymentInfoRowArray Rows;
        int InfoLength;
        bool InfoCut;
        int ListLength;
        bool ListCut;
    };
    auto rows = [](int n, const QString& doc) {
        tbx::TPaymentInfoRowArray r;
        for (int i = 0; i < n; ++i)
            r.push_back(Row(doc, i + 1, 1234.5));
        return r;
    };
    // a Cyrillic document of 20 characters fills its 14 places; 32 characters a line
    const QString longDoc = "Платежно нареждане 1";
    // Seven lines make 7 * 32 = 224 characters and stay whole; eight would make 256, so 240 are
    // kept and " ..." brings them to 244. In the list, 16 letters plus a 9-character date make 25,
    // and two of these with ';' give 51, which is cut to 46 plus "..." = 49. One letter fewer
    // gives exactly 50, which still fits.
    const Case cases[] = {
        {"seven lines", rows(7, longDoc), 224, false, 49, true},
        {"eight lines", rows(8, longDoc), 244, true, 49, true},
        {"a list of 51 characters", {Row(QString(16, QChar(0x0416)), 1, 1), Row(QString(16, QChar(0x0416)), 2, 1)}, 64, false, 49, true},
        {"a list of 50 characters", {Row(QString(16, QChar(0x0416)), 1, 1), Row(QString(15, QChar(0x0416)), 2, 1)}, 64, false, 50, false},
        {"no rows", {}, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const zeda::TPDPayText t = zeda::ComposePayText(c.Rows);
        EXPECT_EQ(t.PayInfo.size(), c.InfoLength);
        EXPECT_EQ(t.PayInfo.endsWith(" ..."), c.InfoCut);
        EXPECT_EQ(t.DocList.size(), c.ListLength);
        EXPECT_EQ(t.DocList.endsWith("..."), c.ListCut);
        // The empty check has to come first, because the "no rows" case has no Rows[0].
        if (!c.Rows.empty() && c.Rows[0].DocText == longDoc) {
            EXPECT_TRUE(t.PayInfo.startsWith("Платежно нареж/01.03.26 1234.50\n")) << t.PayInfo.left(40).toStdString();
            // The 240 kept characters are seven full lines and 16 characters of the eighth. That
            // line is dated 08.03.26 and the one-row text 01.03.26, but 16 characters reach just
            // to "/0", so the two prefixes agree.
            if (c.InfoCut)
                EXPECT_EQ(t.PayInfo.left(240), zeda::ComposePayText(rows(7, longDoc)).PayInfo + zeda::ComposePayText(rows(1, longDoc)).PayInfo.left(16));
        }
    }
}

// ------------------------------------------------------------------ refills against the cash desk

class PundecRefill : public RefillFixture {};

TEST_F(PundecRefill, FromTheFormAfterPaymentsAndAReversal)
{
    const int id = Generated();
    Pay(id, "ПН-101", 10, 20);
    const int second = Pay(id, "ПН-102", 11, 15);
    tbx::TCashDesk(Db(), userId).RecordReversal(second, tbx::EncodeDate(2026, 3, 12));
    auto& f = Show(id);
    EXPECT_TRUE(f.tbbSynchTaxInfo->isVisible());
    EXPECT_EQ(f.tbbSynchTaxInfo->toolTip(), "Опреснява информацията за извършените  плащания от Калвера");
    f.tbbSynchTaxInfo->click();   // nothing shown yet: no question
    const QString lines = "        ПН-101/10.03.26   20.00\n        ПН-102/11.03.26   15.00\n   !Ан. ПН-102/12.03.26  -15.00\n";
    // 20 + 15 - 15 leaves 20.00, and the date is the reversal's, since its row is the last one.
    EXPECT_EQ(Payments(id), "20.00|" + lines + "|2026-03-12");
    EXPECT_EQ(Fnum(id), "ПН-101/10.03.26;ПН-102/11.03.26;!Ан. ПН-102/12...") << "52 characters cut to 46";
    EXPECT_EQ(f.edPaySum->text(), "20.00");
    // The colour follows the paid sum: this shade at 20.00, green at 50.00 further down, and red
    // at 0.00 in the test without payments.
    EXPECT_EQ(BaseColour(f.edPaySum), QColor(0xEF, 0xC8, 0x8F));
    EXPECT_EQ(f.edInv->text(), lines);
    EXPECT_EQ(f.lbLastPay->text(), "12.03.2026");

    // with payments shown the clerk is asked first
    Pay(id, "ПН-103", 13, 30);
    dialogs->Answer(mrNo, "ще бъде обновена, изтеглена от Калвера\rДа се продължи ли с операцията?");
    f.tbbSynchTaxInfo->click();
    // The refusal leaves the stored sum alone, although the 30.00 of ПН-103 is already at the cash
    // desk.
    EXPECT_EQ(Col(id, "pdec_paysum::text"), "20.00");
    // A part of the question is enough to match an answer; the refusal above was queued with a
    // longer piece of the same text.
    dialogs->Answer(mrYes, "Да се продължи ли с операцията?");
    f.tbbSynchTaxInfo->click();
    EXPECT_EQ(Col(id, "pdec_paysum::text"), "50.00");
    EXPECT_EQ(BaseColour(f.edPaySum), QColor(0, 255, 0));
    // The new document would stand after the cut, so the stored list reads as before while the sum
    // has grown to 50.00.
    EXPECT_EQ(Fnum(id), "ПН-101/10.03.26;ПН-102/11.03.26;!Ан. ПН-102/12...");
}

TEST_F(PundecRefill, CashDeskWithoutAnswerWipesNothing)
{
    const int id = Generated();
    Exec(QString("update punitivedecree set pdec_paysum = 12.5, pdec_payinfo = E'ръчно/01.03.26   12.50\\n', pdec_paydate = "
                 "timestamp '2026-03-01' where pdec_id = %1").arg(id));
    Exec(QString("update documents set doc_fnum = 'ръчно' where doc_id = %1").arg(id));
    const QString before = Payments(id);
    host->InfoFails = true;
    auto& f = Show(id);
    // The clerk agrees, so the refill goes on to the failing cash desk and is not simply stopped
    // by the question.
    dialogs->Answer(mrYes, "Да се продължи ли с операцията?");
    f.tbbSynchTaxInfo->click();
    EXPECT_EQ(Payments(id), before);
    EXPECT_EQ(Fnum(id), "ръчно");
    EXPECT_EQ(f.edPaySum->text(), "12.50");
}

TEST_F(PundecRefill, ReceivableWithoutPaymentsClearsTheColumns)
{
    const int id = Generated();
    Exec(QString("update punitivedecree set pdec_paysum = 12.5, pdec_payinfo = 'ръчно', pdec_paydate = localtimestamp where pdec_id = %1").arg(id));
    Exec(QString("update documents set doc_fnum = 'ръчно' where doc_id = %1").arg(id));
    auto& f = Show(id);
    dialogs->Answer(mrYes, "Да се продължи ли с операцията?");
    f.tbbSynchTaxInfo->click();
    // In PostgreSQL concat turns null into empty text, so the two empty parts cover both the
    // payment text and the date.
    EXPECT_EQ(Payments(id), "0.00||");
    EXPECT_EQ(Fnum(id), "");
    EXPECT_EQ(f.edInv->text(), "");
    EXPECT_EQ(BaseColour(f.edPaySum), QColor(255, 0, 0));
}

class PundecBulkRefill : public BulkRefillFixture {};

TEST_F(PundecBulkRefill, EveryDecree)
{
    // Three of the four decrees are counted; the one without a receivable is not.
    EXPECT_EQ(zeda::pdsynchtaxAll(Db(), *host, false), 3);
    EXPECT_EQ(Payments(paid), "20.00|          ПН-1/05.03.26   20.00\n|2026-03-05");
    EXPECT_EQ(Payments(byHand), "10.00|ръчно/01.03.26   10.00\n|") << "no receivable: the hand-entered payments stay";
    EXPECT_EQ(Payments(stale), "30.00|          ПН-2/06.03.26   30.00\n|2026-03-06");
    EXPECT_EQ(Payments(unpaid), "45.00|          ПН-3/07.03.26   45.00\n|2026-03-07");
    EXPECT_EQ(Fnum(unpaid), "ПН-3/07.03.26");
}

TEST_F(PundecBulkRefill, OnlyDecreesWithoutPayments)
{
    // With true, just the decrees at 0.00 are refilled: stale holds 5.00 and byHand 10.00, which
    // leaves two.
    EXPECT_EQ(zeda::pdsynchtaxAll(Db(), *host, true), 2);
    EXPECT_EQ(Payments(stale), "5.00|старо|") << "a paid sum of 0.01 or more is skipped";
    EXPECT_EQ(Payments(byHand), "10.00|ръчно/01.03.26   10.00\n|");
    EXPECT_EQ(Col(paid, "pdec_paysum::text"), "20.00");
    EXPECT_EQ(Col(unpaid, "pdec_paysum::text"), "45.00");
}

TEST_F(PundecBulkRefill, FailureHalfWayKeepsWhatWasRefilledAndWipesNothing)
{
    // The host answers once and then throws, so the expectations below rely on the paid decree
    // being handled first.
    host->InfoThrowsAfterFirst = true;
    EXPECT_THROW(zeda::pdsynchtaxAll(Db(), *host, false), std::exception);
    EXPECT_EQ(Col(paid, "pdec_paysum::text"), "20.00") << "refilled before the failure";
    EXPECT_EQ(Payments(byHand), "10.00|ръчно/01.03.26   10.00\n|");
    EXPECT_EQ(Payments(stale), "5.00|старо|");
    // The 45.00 waits at the cash desk, but the run ended before this decree was refilled.
    EXPECT_EQ(Col(unpaid, "pdec_paysum::text"), "0.00");
}

} // namespace
