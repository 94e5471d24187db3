/*
 * Turns numbers, dates and delimited lines into the forms the host searches, shows and parses, and
 * writes the debug log. The log routines pass through writeLine, which asks DebugLogTarget for the
 * destination on each call and does nothing when it is empty.
 */
#include "TbxCommon.h"

#include <unistd.h>

#include "host/hqbase/Params.h"
#include "platform/rtl/Log.h"

#include <QDir>

namespace tbx {

namespace {

// Code points 0x0400 to 0x045F are the basic Cyrillic block; a letter beyond it, such as Ґ
// (0x0490), is dropped like punctuation.
inline bool keptChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
        || (c >= 0x0400 && c <= 0x045F);
}

} // namespace

// Filters first, then upper-cases: "зе-12/a" becomes "ЗЕ12A".
QString AClearStr(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (keptChar(c.unicode()))
            out += c;
    return out.toUpper();
}

QString ANum4Search(const QString& number) { return AClearStr(number); }

QString strdt(TDateTime d)
{
    if (d.IsZero())
        return QString();
    return FormatDateTime(QStringLiteral("dd.mm.yyyy"), d);
}

QString strdttms(TDateTime d)
{
    if (d.IsZero())
        return QString();
    return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), d);
}

QString GetBeforDelimiter(QString& line, const QString& delimiter)
{
    // An empty delimiter would be found at 0 and leave line unchanged, so a caller looping until
    // line is empty would never end; it counts as not found instead. With ";" the line "a;b;c"
    // gives "a" and keeps "b;c".
    const int i = delimiter.isEmpty() ? -1 : line.indexOf(delimiter);
    if (i < 0) {
        QString all = line;
        line.clear();
        return all;
    }
    QString before = line.left(i);
    line = line.mid(i + delimiter.size());
    return before;
}

QString getbeforesc(QString& line) { return GetBeforDelimiter(line, QStringLiteral(";")); }

QString DebugLogTarget()
{
    const QString v = qEnvironmentVariable("TOBRIX_DEBUG_LOG");
    if (v.isEmpty())
        return QString();
    if (v == QStringLiteral("stderr"))
        return v;
    if (v == QStringLiteral("1") || v == QStringLiteral("file"))
        // One file per user: the log names people, and another user's file
        // (or a link planted in its place) is never written into.
        return QDir(QDir::tempPath()).filePath(QStringLiteral("tobrix_debug_%1.log").arg(getuid()));
    return v;
}

namespace {

void writeLine(const QString& where, const QString& text)
{
    const QString target = DebugLogTarget();
    if (target.isEmpty())
        return;
    LogToFile(lcDebug(), target, QStringLiteral("[") + where + QStringLiteral("] ") + text, true);
}

} // namespace

void ODS2S(const QString& where, const QString& text) { writeLine(where, text); }

void ODSSE(const QString& where, const std::exception& e) { writeLine(where, QStringLiteral("ГРЕШКА: ") + ExceptionText(e)); }

void ODSSE(const QString& where, const QString& error) { writeLine(where, QStringLiteral("ГРЕШКА: ") + error); }

void ODSPRMS(const QString& where, const QString& sql, const TParams* params)
{
    // Spares building the text when the log is off.
    if (DebugLogTarget().isEmpty())
        return;
    QString text = sql;
    if (params)
        for (int i = 0; i < params->Count(); ++i) {
            const TParam& p = (*params)[i];
            // Null is tested first, since a null date would otherwise convert to 0 and print as
            // empty text.
            const QString value = p.IsNull()           ? QStringLiteral("NULL")
                : IsDateType(p.DataType) ? strdttms(TDateTime(p.Value.toDouble()))
                                         : p.AsString();
            // One arg call fills all three places in a single pass, so a value containing "%1" is
            // printed as it is.
            text += QStringLiteral("\n  %1 %2=%3").arg(TParams::Placeholder(i), p.Name, value);
        }
    writeLine(where, text);
}

} // namespace tbx
