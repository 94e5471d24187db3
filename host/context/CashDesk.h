#pragma once
// The cash desk (Калвера) over the host's receivables: what each document
// still owes, the payments taken for a receivable, a new payment and the
// reversal of one. The cash-desk window is a face of these routines; tests
// call them the same way.

#include "host/hqbase/DBBaseMan.h"

#include <QString>

namespace tbx {

class TCashDesk {
public:
    TCashDesk(TDBBaseMan& db, int userId);

    // Money is kept in whole stotinki wherever two sums are compared.
    static long long Stotinki(double sum);
    static QString MoneyText(long long stotinki);   // "1234.50", '.' whatever the locale

    // The live receivable of every document (its latest one not annulled),
    // newest first, with its paid sum and what is still owed. find, when not
    // blank, is part of the document number, of the person's name or the
    // start of the EGN. Fields: tkr_id, tkr_docid, docnum, kindname, cor_name,
    // cor_egn, tkr_price, paid, rest, tkr_duedate, tkr_created.
    TDataSetPtr LiveTakes(const QString& find = QString());
    // The payments of one receivable in the order they were taken. Fields:
    // tkp_id, tkp_doctext, tkp_date, tkp_amount, tkp_reversalof, reversed (0/1), res_txt.
    TDataSetPtr PaymentsOf(int takeId);
    // A payment of a live receivable: a payment document, a date not after
    // today and an amount above 0 and not above what is owed. Gives the
    // payment's id; a refusal raises EValidationError with the clerk's message.
    int RecordPayment(int takeId, const QString& docText, TDateTime date, double amount);
    // The reversal of a payment: a row of the negative amount, the same
    // payment document and the given date. A payment is reversed once, and a
    // reversal is never reversed.
    int RecordReversal(int paymentId, TDateTime date);

    static constexpr int MaxDocTextLength = 50;

    // The host setting that connects the products to the plug-ins (on in a
    // new installation); the context's GetTakeOk answers by it.
    static bool ProductsConnected(TDBBaseMan& db);
    static void SetProductsConnected(TDBBaseMan& db, bool on);

    // SQL pieces over a receivable aliased r, shared with the host context:
    // it is its document's live one; its paid sum (0 without payments).
    static QString IsLiveSql();
    static QString PaidSql();
    // SQL: the id of a document's live receivable (null when it has none).
    static QString LiveTakeIdSql(int docId);

private:
    static void checkDate(TDateTime date);
    TDBBaseMan& db_;
    int userId_;
};

} // namespace tbx
