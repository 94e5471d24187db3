/*
 * Filters typed characters one at a time, so a filter cannot judge the whole text.
 */
#include "KeyFilters.h"

#include "platform/rtl/SysUtils.h"

namespace tbx {

void kfOnlyDigit(QChar& key)
{
    if (!(key >= '0' && key <= '9'))
        key = QChar();
}

void kfPhone(QChar& key)
{
    static const QString allowed = QStringLiteral("+-()/, ");
    if (!(key >= '0' && key <= '9') && !allowed.contains(key))
        key = QChar();
}

void kfRealNumber(QChar& key)
{
    if (key >= '0' && key <= '9')
        return;
    if (key == '.' || key == ',') {
        // Replaced rather than refused, so either key works whatever the separator; repeats are
        // not caught.
        key = DecimalSeparator();
        return;
    }
    if (key != '-')
        key = QChar();
}

} // namespace tbx
