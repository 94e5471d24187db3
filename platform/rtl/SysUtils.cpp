#include "SysUtils.h"

#include <QLocale>
#include <cmath>

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace tbx {

// The base class receives the text as UTF-8, so what() stays usable for code that knows only
// std::exception, while message_ keeps the QString itself.
Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}
// Defining the destructors here rather than in the header gives each class one home for its
// virtual table, which helps type matching in catch and dynamic_cast across library borders.
Exception::~Exception() = default;
EConvertError::~EConvertError() = default;
EDatabaseError::~EDatabaseError() = default;
EValidationError::~EValidationError() = default;
EProgramError::~EProgramError() = default;

QString ExceptionText(const std::exception& e)
{
    if (auto* t = dynamic_cast<const Exception*>(&e))
        return t->Message();
    return QString::fromUtf8(e.what());
}

// ------------------------------------------------------- process settings
TFormatSettings& FormatSettings()
{
    // The reference leads to the one static object, so the setters below change what each later
    // caller reads.
    static TFormatSettings settings;
    return settings;
}
QChar DecimalSeparator() { return FormatSettings().DecimalSeparator; }
void SetDecimalSeparator(QChar c) { FormatSettings().DecimalSeparator = c; }
QString ShortDateFormat() { return FormatSettings().ShortDateFormat; }
void SetShortDateFormat(const QString& fmt) { FormatSettings().ShortDateFormat = fmt; }

// ------------------------------------------------------------------ TDateTime
namespace {
// Day 0 of the count: 31.12.1899 is 1 and 1.1.1900 is 2.
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}

TDateTime TDateTime::FromQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return TDateTime(0.0);
    double days = double(kEpoch.daysTo(dt.date()));
    double frac = double(dt.time().msecsSinceStartOfDay()) / kMsPerDay;
    // Before the epoch the fraction still counts forward within the day.
    return TDateTime(days >= 0 ? days + frac : days - frac);
}

TDateTime TDateTime::FromQDate(const QDate& d)
{
    if (!d.isValid())
        return TDateTime(0.0);
    return TDateTime(double(kEpoch.daysTo(d)));
}

QDateTime TDateTime::ToQDateTime() const
{
    double whole = std::trunc(Value);
    // Taking the absolute value undoes the sign rule of FromQDateTime: -1.25 splits into day -1
    // and 0.25, which is 06:00 again.
    double frac = std::fabs(Value - whole);
    long long ms = std::llround(frac * kMsPerDay);
    long long day = (long long)whole;
    // Rounding can reach a full day, which a QTime cannot hold. 1.9999999999 rounds to 86400000 ms
    // and so becomes day 2 at 00:00.
    if (ms >= (long long)kMsPerDay) {
        ms -= (long long)kMsPerDay;
        day += (Value >= 0 ? 1 : -1);
    }
    return QDateTime(kEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDate TDateTime::ToQDate() const { return ToQDateTime().date(); }

namespace {
qint64& clockShift()
{
    static qint64 seconds = 0;
    return seconds;
}
QDateTime clockNow() { return QDateTime::currentDateTime().addSecs(clockShift()); }
} // namespace

void ShiftClock(qint64 seconds) { clockShift() = seconds; }
TDateTime Now() { return TDateTime::FromQDateTime(clockNow()); }
TDateTime Date() { return TDateTime::FromQDate(clockNow().date()); }

TDateTime EncodeDate(int year, int month, int day)
{
    QDate d(year, month, day);
    // QDate knows month lengths and leap years, so 30 February ends here instead of rolling over
    // into March.
    if (!d.isValid())
        throw EConvertError(QStringLiteral("Невалидна дата"));
    return TDateTime::FromQDate(d);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    // The parts are not checked here, so callers do that themselves. 12:00 gives 43200000 /
    // 86400000 = 0.5, and hour 24 would give a whole day.
    return TDateTime(((hour * 60.0 + min) * 60.0 + sec) * 1000.0 / kMsPerDay + msec / kMsPerDay);
}

void DecodeDate(TDateTime d, int& year, int& month, int& day)
{
    // Goes through the same rounding as DecodeTime, so the two agree on a value just below
    // midnight: both already see the next day at 00:00.
    QDate q = d.ToQDate();
    year = q.year();
    month = q.month();
    day = q.day();
}

void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec)
{
    QTime t = d.ToQDateTime().time();
    hour = t.hour();
    min = t.minute();
    sec = t.second();
    msec = t.msec();
}

int YearOf(TDateTime d) { return d.ToQDate().year(); }
int MonthOf(TDateTime d) { return d.ToQDate().month(); }
int DayOf(TDateTime d) { return d.ToQDate().day(); }
TDateTime DateOf(TDateTime d) { return TDateTime::FromQDate(d.ToQDate()); }
TDateTime StartOfTheYear(TDateTime d) { return EncodeDate(YearOf(d), 1, 1); }
TDateTime EndOfTheYear(TDateTime d)
{
    return TDateTime(EncodeDate(YearOf(d), 12, 31).Value + EncodeTime(23, 59, 59, 999).Value);
}

// Walks the pattern once, turning each run of one token letter into a number. Letters match in
// either case, and 'm' is the month wherever it stands; minutes need 'n'. Runs longer than the
// known tokens take the longest form, so "ddd" prints like "dd".
QString FormatDateTime(const QString& fmt, TDateTime dt)
{
    const QDateTime q = dt.ToQDateTime();
    const QDate d = q.date();
    const QTime t = q.time();
    QString out;
    const int n = fmt.size();
    int i = 0;
    // Counts the equal letters from i on without moving i; the step at the end of the loop
    // consumes the whole run.
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && fmt[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        QChar c = fmt[i];
        QChar lc = c.toLower();
        if (c == QChar('\'') || c == QChar('"')) {
            int k = fmt.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the pattern, and i then lands past
            // the end and stops the loop.
            if (k < 0)
                k = n;
            out += fmt.mid(i + 1, k - i - 1);
            i = k + 1;
            continue;
        }
        int len = 0;
        if (lc == 'd') {
            len = run('d');
            out += len >= 2 ? QString::asprintf("%02d", d.day()) : QString::number(d.day());
        } else if (lc == 'm') {
            len = run('m');
            out += len >= 2 ? QString::asprintf("%02d", d.month()) : QString::number(d.month());
        } else if (lc == 'y') {
            len = run('y');
            // One or two letters give the year within its century, three or more the full year:
            // 2005 becomes "05" or "2005".
            out += len >= 3 ? QString::asprintf("%04d", d.year()) : QString::asprintf("%02d", d.year() % 100);
        } else if (lc == 'h') {
            len = run('h');
            out += len >= 2 ? QString::asprintf("%02d", t.hour()) : QString::number(t.hour());
        } else if (lc == 'n') {
            len = run('n');
            out += len >= 2 ? QString::asprintf("%02d", t.minute()) : QString::number(t.minute());
        } else if (lc == 's') {
            len = run('s');
            out += len >= 2 ? QString::asprintf("%02d", t.second()) : QString::number(t.second());
        } else if (lc == 'z') {
            len = run('z');
            out += len >= 3 ? QString::asprintf("%03d", t.msec()) : QString::number(t.msec());
        } else {
            out += c;
            len = 1;
        }
        i += len;
    }
    return out;
}

QString DateToStr(TDateTime d) { return FormatDateTime(ShortDateFormat(), d); }

QString DateTimeToStr(TDateTime d)
{
    QString s = DateToStr(d);
    if (d.ToQDateTime().time().msecsSinceStartOfDay() != 0)
        s += QStringLiteral(" ") + FormatDateTime(FormatSettings().LongTimeFormat, d);
    return s;
}

// Splits the date into three numbers, assigns them by the order of the short date format, then
// adds an optional h:m or h:m:s after the first blank. With "d.m.yyyy", "5.3.24 14:30" becomes 5
// March 2024, 14:30.
bool TryStrToDate(const QString& s, TDateTime& out)
{
    // Day, month and year come in the order the short date format names them.
    QString order;
    for (QChar c : ShortDateFormat()) {
        QChar l = c.toLower();
        if ((l == 'd' || l == 'm' || l == 'y') && !order.contains(l))
            order += l;
    }
    // A format that lacks one of the three letters gives no usable order, so day, month, year is
    // assumed.
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    QString t = s.trimmed();
    QString datePart = t.section(QChar(' '), 0, 0);
    QString timePart = t.section(QChar(' '), 1).trimmed();
    QStringList parts;
    QString cur;
    // Whatever is not a digit separates, so "5/3/2024" and "5-3-2024" read alike, and doubled
    // separators leave no empty part. A blank ends the date, though: "5. 3. 2024" yields one part
    // and is refused.
    for (QChar c : datePart) {
        if (c.isDigit())
            cur += c;
        else {
            if (!cur.isEmpty())
                parts << cur;
            cur.clear();
        }
    }
    if (!cur.isEmpty())
        parts << cur;
    if (parts.size() != 3)
        return false;
    int y = 0, m = 0, d = 0;
    for (int k = 0; k < 3; ++k) {
        int v = parts[k].toInt();
        if (order[k] == 'd') d = v;
        else if (order[k] == 'm') m = v;
        else {
            y = v;
            // The number of digits typed decides, not the value: "49" becomes 2049 and "50"
            // becomes 1950, while "0049" stays year 49.
            if (parts[k].size() <= 2)
                y += (y < 50 ? 2000 : 1900);
        }
    }
    // A part too large for int was read as 0, which is no valid day, month or year, so it fails
    // here as well.
    QDate qd(y, m, d);
    if (!qd.isValid())
        return false;
    double v = TDateTime::FromQDate(qd).Value;
    if (!timePart.isEmpty()) {
        QStringList tp = timePart.split(QChar(':'));
        if (tp.size() < 2 || tp.size() > 3)
            return false;
        bool ok1 = false, ok2 = false, ok3 = true;
        int hh = tp[0].toInt(&ok1), nn = tp[1].toInt(&ok2), ss = tp.size() > 2 ? tp[2].toInt(&ok3) : 0;
        if (!ok1 || !ok2 || !ok3 || hh > 23 || nn > 59 || ss > 59)
            return false;
        v += EncodeTime(hh, nn, ss).Value;
    }
    // The only write to out: after a false return the caller's value is unchanged.
    out = TDateTime(v);
    return true;
}

TDateTime StrToDate(const QString& s)
{
    TDateTime d;
    if (!TryStrToDate(s, d))
        throw EConvertError(QStringLiteral("'%1' не е валидна дата").arg(s));
    return d;
}

TDateTime StrToDateDef(const QString& s, TDateTime def)
{
    TDateTime d;
    return TryStrToDate(s, d) ? d : def;
}

// ------------------------------------------------------------------ Format
namespace {

QString formatFloat(double v, char conv, int prec, QChar sep)
{
    char pattern[16];
    // A negative precision means none was given: two decimals for f, n and m, 15 significant
    // digits for g, and 6 for e.
    if (prec < 0)
        prec = (conv == 'f' || conv == 'n' || conv == 'm') ? 2 : (conv == 'g' ? 15 : 6);
    // printf has no number or money form like these, so both print as plain 'f', without thousands
    // separators or a currency sign.
    char c = conv == 'n' || conv == 'm' ? 'f' : conv;
    // Builds the printf pattern at run time: precision 2 with 'f' gives "%.2f".
    std::snprintf(pattern, sizeof pattern, "%%.%d%c", prec, c);
    char buf[512];
    // The buffer holds the largest double with its 309 digits and ordinary decimals; snprintf
    // would cut anything longer.
    std::snprintf(buf, sizeof buf, pattern, v);   // C locale: the process never calls setlocale on numbers
    QString s = QString::fromLatin1(buf);
    if (sep != QChar('.'))
        s.replace(QChar('.'), sep);
    return s;
}

// Copies plain text and replaces each % item with the next argument, padded to its width. Too few
// arguments, a wrong kind or an unknown letter raise EConvertError, so no partly filled text is
// returned. Surplus arguments are ignored.
QString doFormat(const QString& fmt, std::initializer_list<TVarRec> args, QChar sep)
{
    QString out;
    out.reserve(fmt.size() + 16);
    auto it = args.begin();
    const int n = fmt.size();
    for (int i = 0; i < n; ++i) {
        QChar c = fmt[i];
        if (c != QChar('%')) {
            out += c;
            continue;
        }
        if (i + 1 < n && fmt[i + 1] == QChar('%')) {
            out += QChar('%');
            ++i;
            continue;
        }
        int j = i + 1;
        bool left = false;
        if (j < n && fmt[j] == QChar('-')) {
            left = true;
            ++j;
        }
        int width = -1, prec = -1;
        // Reads a width or precision as digits, or takes it from the arguments for '*'. With
        // neither, target keeps its value. A '*' uses up an argument before the value itself:
        // "%*.*f" with 8, 2, 3.14159 gives "3,14" padded to 8 characters when the separator is a
        // comma.
        auto readNum = [&](int& target) {
            if (j < n && fmt[j] == QChar('*')) {
                if (it == args.end())
                    throw EConvertError(QStringLiteral("Format '%1': липсва аргумент").arg(fmt));
                target = int((it++)->asInt());
                ++j;
                return;
            }
            int start = j;
            while (j < n && fmt[j].isDigit())
                ++j;
            if (j > start)
                target = fmt.mid(start, j - start).toInt();
        };
        readNum(width);
        if (j < n && fmt[j] == QChar('.')) {
            ++j;
            // A point without digits means precision 0, as opposed to -1 for no point at all.
            prec = 0;
            readNum(prec);
        }
        if (j >= n)
            throw EConvertError(QStringLiteral("Format '%1': непълен формат").arg(fmt));
        QChar conv = fmt[j].toLower();
        if (it == args.end())
            throw EConvertError(QStringLiteral("Format '%1': липсва аргумент").arg(fmt));
        const TVarRec& a = *it++;
        QString piece;
        switch (conv.unicode()) {
        case 'd':
        case 'u':
            if (a.kind() != TVarRec::kInt)
                throw EConvertError(QStringLiteral("Format '%1': %d очаква цяло число").arg(fmt));
            piece = QString::number(a.asInt());
            // Precision is a minimum number of digits, with the zeros placed after the sign:
            // "%.5d" with -42 gives "-00042".
            if (prec > 0 && piece.size() < prec) {
                bool neg = piece.startsWith(QChar('-'));
                QString digits = neg ? piece.mid(1) : piece;
                piece = (neg ? QStringLiteral("-") : QString()) + digits.rightJustified(prec, QChar('0'));
            }
            break;
        case 'x':
            if (a.kind() != TVarRec::kInt)
                throw EConvertError(QStringLiteral("Format '%1': %x очаква цяло число").arg(fmt));
            // A negative value shows its 64-bit pattern: -1 gives sixteen F digits.
            piece = QString::number((unsigned long long)a.asInt(), 16).toUpper();
            if (prec > 0)
                piece = piece.rightJustified(prec, QChar('0'));
            break;
        case 'f':
        case 'e':
        case 'g':
        case 'n':
        case 'm':
            // Integers are accepted and converted by asFloat, so "%f" also takes a 3.
            if (a.kind() == TVarRec::kString)
                throw EConvertError(QStringLiteral("Format '%1': %f очаква число").arg(fmt));
            piece = formatFloat(a.asFloat(), char(conv.unicode()), prec, sep);
            break;
        case 's':
            if (a.kind() == TVarRec::kString)
                piece = a.asString();
            else if (a.kind() == TVarRec::kInt)
                piece = QString::number(a.asInt());
            else
                piece = formatFloat(a.asFloat(), 'g', 15, sep);
            // Precision cuts text while width only pads it, so "%-20.20s" always fills a column of
            // exactly 20 characters.
            if (prec >= 0 && piece.size() > prec)
                piece = piece.left(prec);
            break;
        default:
            throw EConvertError(QStringLiteral("Format '%1': непознат формат %%%2").arg(fmt, conv));
        }
        if (width > piece.size())
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
        // Leaves i on the conversion letter; the loop's own increment steps past it.
        i = j;
    }
    return out;
}

} // namespace

QString Format(const QString& fmt, std::initializer_list<TVarRec> args)
{
    return doFormat(fmt, args, DecimalSeparator());
}

QString FormatSql(const QString& fmt, std::initializer_list<TVarRec> args)
{
    // A decimal comma in SQL text would split one number into two list items, so the process
    // separator is not consulted: 1.5 with "%.2f" gives "1.50" under any setting.
    return doFormat(fmt, args, QChar('.'));
}

QString SqlFloat(double v, int decimals)
{
    if (decimals >= 0)
        return formatFloat(v, 'f', decimals, QChar('.'));
    // Shortest text that reads back as the same value, in plain notation
    // ("50", "150", "0.1"); only very large or very small numbers get an exponent.
    const double a = std::fabs(v);
    // Zero is tested separately because it lies below the lower bound. 1e15 is the first power of
    // ten to take the exponent form.
    if (v == 0 || (a >= 1e-6 && a < 1e15))
        return QString::number(v, 'f', QLocale::FloatingPointShortest);
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// ------------------------------------------------------------------ texts
namespace {
// Covers tabs, line breaks and other control characters besides the blank. A no-break space
// (U+00A0) is not covered and stays in place.
bool isBlank(QChar c) { return c.unicode() <= 32; }
}

QString Trim(const QString& s)
{
    int b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    // Stopping at b keeps a text of blanks only from being scanned twice; the result is then
    // empty.
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString& s)
{
    int b = 0;
    while (b < s.size() && isBlank(s[b]))
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s)
{
    int e = s.size();
    while (e > 0 && isBlank(s[e - 1]))
        --e;
    return s.left(e);
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
int CompareText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }
QString UpperCase(const QString& s) { return s.toUpper(); }
QString LowerCase(const QString& s) { return s.toLower(); }
QString IntToStr(long long v) { return QString::number(v); }

bool TryStrToInt(const QString& s, long long& out)
{
    bool ok = false;
    // Text left over after the number, an empty text or a value beyond 64 bits clears ok, and out
    // keeps its old value.
    long long v = Trim(s).toLongLong(&ok);
    if (ok)
        out = v;
    return ok;
}

long long StrToInt(const QString& s)
{
    long long v = 0;
    if (!TryStrToInt(s, v))
        throw EConvertError(QStringLiteral("'%1' не е цяло число").arg(s));
    return v;
}

long long StrToIntDef(const QString& s, long long def)
{
    long long v = 0;
    return TryStrToInt(s, v) ? v : def;
}

QString FloatToStr(double v)
{
    QString s = SqlFloat(v);
    // Swaps only the decimal point, so an exponent from SqlFloat stays readable to TryStrToFloat.
    if (DecimalSeparator() != QChar('.'))
        s.replace(QChar('.'), DecimalSeparator());
    return s;
}

// A typed number takes either separator, ',' or '.', whichever the clerk's
// keyboard gives; one separator at most.
bool TryStrToFloat(const QString& s, double& out)
{
    QString t = Trim(s);
    if (DecimalSeparator() != QChar('.'))
        t.replace(DecimalSeparator(), QChar('.'));
    t.replace(QChar(','), QChar('.'));
    if (t.count(QChar('.')) > 1)
        return false;
    bool ok = false;
    double v = t.toDouble(&ok);   // QString::toDouble is locale-free ('.')
    if (ok)
        out = v;
    return ok;
}

double StrToFloat(const QString& s)
{
    double v = 0;
    if (!TryStrToFloat(s, v))
        throw EConvertError(QStringLiteral("'%1' не е число").arg(s));
    return v;
}

QString QuotedStr(const QString& s)
{
    QString t = s;
    // Doubling keeps an inner quote from ending the SQL literal: O'Neil becomes 'O''Neil'. The
    // outer quotes are added afterwards so that they are not doubled too.
    t.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QStringLiteral("'") + t + QStringLiteral("'");
}

} // namespace tbx
