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

class PundecPay : public PayFixture {};

// ------------------------------------------------------------------ colours of the paid sum

struct ColourCase {
    const char* Paid;
    const char* Fine;
    QColor Colour;
    bool PayButton;
};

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
        EXPECT_EQ(f.tbbPayInfo->isVisible(), c.PayButton);
        EXPECT_EQ(f.edPaySum->text(), Scalar(QString("select to_char(pdec_paysum, 'FM9990.00') from punitivedecree where pdec_id = %1").arg(id)));
    }
}

} // namespace
