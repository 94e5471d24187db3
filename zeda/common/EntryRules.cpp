#include "zeda/common/EntryRules.h"

#include <QRegularExpression>

using namespace tbx;

namespace zeda {

bool LateEntryAllows(TDateTime docDate, TDateTime serverDate, int lateDay, int userSubdiv)
{
    if (userSubdiv == 1)
        return true;
    if (lateDay < 0)
        return true;
    // Months are counted with their year: December of last year is an earlier
    // month in January, and so is the same month of an earlier year.
    const int docMonth = YearOf(docDate) * 12 + MonthOf(docDate);
    const int srvMonth = YearOf(serverDate) * 12 + MonthOf(serverDate);
    if (docMonth >= srvMonth)
        return true;
    return DayOf(serverDate) < lateDay;
}

bool ReadFine(const QString& text, long long& stotinki)
{
    static const QRegularExpression re(QStringLiteral("^\\s*\\+?(\\d{1,10})(\\.(\\d{0,2}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    const long long whole = m.captured(1).toLongLong();
    const QString frac = (m.captured(3) + QStringLiteral("00")).left(2);
    stotinki = whole * 100 + frac.toInt();
    return stotinki > 0;
}

} // namespace zeda
