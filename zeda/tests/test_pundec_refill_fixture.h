#pragma once
// What the tests of the payment refill share: payments taken at the cash desk
// for a decree's receivable, the decree's payment columns as one text, and a
// set of decrees that tells every kind of refill apart.

#include "zeda/tests/test_pundec_pay_fixture.h"

namespace pdpaytest {

class RefillFixture : public PayFixture {
protected:
    int TakeOf(int id) { return IntOf(QString("select max(tkr_id) from tk_receivables where tkr_docid = %1").arg(id)); }
    int Pay(int id, const QString& doc, int day, double sum)
    {
        return tbx::TCashDesk(Db(), userId).RecordPayment(TakeOf(id), doc, tbx::EncodeDate(2026, 3, day), sum);
    }
    QString Fnum(int id) { return Scalar(QString("select doc_fnum from documents where doc_id = %1").arg(id)); }
    QString Payments(int id) { return Col(id, "concat(pdec_paysum, '|', pdec_payinfo, '|', to_char(pdec_paydate, 'YYYY-MM-DD'))"); }
};

// A decree paid at the cash desk and not refilled yet, one with payments
// entered by hand and no receivable, one whose stale paid sum the cash desk
// no longer agrees with, and one more paid at the cash desk.
class BulkRefillFixture : public RefillFixture {
protected:
    void SetUp() override
    {
        RefillFixture::SetUp();
        if (HasFatalFailure())
            return;
        paid = Generated();
        Pay(paid, "ПН-1", 5, 20);
        byHand = NewDecree(typeOrd, "40");
        Exec(QString("update punitivedecree set pdec_paysum = 10, pdec_payinfo = E'ръчно/01.03.26   10.00\\n' where pdec_id = %1").arg(byHand));
        stale = Generated();
        Exec(QString("update punitivedecree set pdec_paysum = 5, pdec_payinfo = 'старо' where pdec_id = %1").arg(stale));
        Pay(stale, "ПН-2", 6, 30);
        unpaid = Generated();
        Pay(unpaid, "ПН-3", 7, 45);
    }
    int paid = 0, byHand = 0, stale = 0, unpaid = 0;
};

} // namespace pdpaytest
