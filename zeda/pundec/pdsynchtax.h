#pragma once
// The payments of penal decrees refilled from what the cash desk reports:
// one decree (the form's "от Каса"), or all of them (the settings dialog).

#include "host/context/HQExpBase.h"

#include <QString>

namespace tbx {
class TDBBaseMan;
}

namespace zeda {

// What one decree's payment rows come to.
struct TPDPayText {
    QString PayInfo;          // one line per row, each ended by a line feed; cut to 240 + " ..."
    QString DocList;          // "doc/dd.mm.yy;..."; cut to 46 + "..."
    tbx::TDateTime LastDate;  // the date of the last row given (not the latest date)
    long long SumSt = 0;      // the sum in stotinki; reversals lower it
};
TPDPayText ComposePayText(const tbx::TPaymentInfoRowArray& rows);

// Refills one decree. The cash desk is asked first; only when it answered are
// the decree's payment columns (cleared first when clearFirst) and its
// payment documents rewritten, in one transaction. False when the cash desk
// knows no receivable of the decree: nothing is changed then.
bool pdsynchtax(tbx::TDBBaseMan& db, tbx::tHQExpBase& hqe, int decreeId, bool clearFirst);

// Refills every decree (onlyWithoutPayments: those whose paid sum is below a
// stotinka, not cleared first), each in a transaction of its own: a failure
// ends the run at that decree and the ones before keep their new values.
// Gives how many decrees the cash desk answered for.
int pdsynchtaxAll(tbx::TDBBaseMan& db, tbx::tHQExpBase& hqe, bool onlyWithoutPayments);

} // namespace zeda
