#pragma once
// Runtime routines the forms share: process-wide format settings, Format,
// the day-count date type, text helpers. One copy per process (tbxplatform).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <stdexcept>

namespace tbx {

// ---------------------------------------------------------------- exceptions
// The few exception types of the system. Every one carries a readable text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    ~Exception() override;
    QString Message() const { return message_; }
private:
    QString message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    ~EConvertError() override;
};

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    ~EDatabaseError() override;
};

class EValidationError : public Exception {
public:
    using Exception::Exception;
    ~EValidationError() override;
};

class EProgramError : public Exception {
public:
    using Exception::Exception;
    ~EProgramError() override;
};

// Text of any exception caught at a handler's edge.
QString ExceptionText(const std::exception& e);

// ------------------------------------------------------- process settings
// The decimal separator and short date format govern display and parsing
// only; numbers written into SQL text always use '.' (FormatSql, SqlFloat).
// The separator starts as the one the plug-ins set, so that a sum reads the
// same in the shell's windows as in the forms.
struct TFormatSettings {
    QChar DecimalSeparator = QChar('.');
    QString ShortDateFormat = QStringLiteral("d.m.yyyy");
    QChar DateSeparator = QChar('.');
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
};

TFormatSettings& FormatSettings();
QChar DecimalSeparator();
void SetDecimalSeparator(QChar c);
QString ShortDateFormat();
void SetShortDateFormat(const QString& fmt);

// ------------------------------------------------------------------ TDateTime
// Days since 30.12.1899 as a double, the fraction being the time of day, so
// that "date + 0.99" and "before 1 January 1980" work as the forms write them.
struct TDateTime {
    double Value = 0.0;

    constexpr TDateTime() = default;
    constexpr TDateTime(double v) : Value(v) {}   // NOLINT: day counts convert freely
    constexpr operator double() const { return Value; }

    TDateTime& operator+=(double d) { Value += d; return *this; }
    TDateTime& operator-=(double d) { Value -= d; return *this; }

    static TDateTime FromQDateTime(const QDateTime& dt);
    static TDateTime FromQDate(const QDate& d);
    QDateTime ToQDateTime() const;
    QDate ToQDate() const;
    bool IsZero() const { return Value == 0.0; }
};

TDateTime Now();
TDateTime Date();
// The workstation's clock, moved by a number of seconds: what a window left
// open past midnight meets, without waiting for it (tests). 0 puts it back.
void ShiftClock(qint64 seconds);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);
void DecodeDate(TDateTime d, int& year, int& month, int& day);
void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec);
int YearOf(TDateTime d);
int MonthOf(TDateTime d);
int DayOf(TDateTime d);
TDateTime DateOf(TDateTime d);   // the day without its time
TDateTime StartOfTheYear(TDateTime d);
TDateTime EndOfTheYear(TDateTime d); // 31 December 23:59:59.999

// Delphi date tokens: d dd m mm yy yyyy h hh n nn s ss z zzz, '...' quoted text;
// any other character stands as it is.
QString FormatDateTime(const QString& fmt, TDateTime dt);
QString DateToStr(TDateTime d);        // with ShortDateFormat
QString DateTimeToStr(TDateTime d);    // ShortDateFormat + " hh:nn:ss" (time left out at midnight)
TDateTime StrToDate(const QString& s); // parses in the order of ShortDateFormat; raises EConvertError
bool TryStrToDate(const QString& s, TDateTime& out);
TDateTime StrToDateDef(const QString& s, TDateTime def);

// ------------------------------------------------------------------ Format
// One argument of Format: integers, floats and texts.
class TVarRec {
public:
    enum Kind { kInt, kFloat, kString };
    TVarRec(int v) : kind_(kInt), i_(v) {}                          // NOLINT
    TVarRec(long v) : kind_(kInt), i_(v) {}                         // NOLINT
    TVarRec(long long v) : kind_(kInt), i_(v) {}                    // NOLINT
    TVarRec(unsigned v) : kind_(kInt), i_(v) {}                     // NOLINT
    TVarRec(double v) : kind_(kFloat), f_(v) {}                     // NOLINT
    TVarRec(TDateTime v) : kind_(kFloat), f_(v.Value) {}            // NOLINT
    TVarRec(const QString& v) : kind_(kString), s_(v) {}            // NOLINT
    TVarRec(const char* v) : kind_(kString), s_(QString::fromUtf8(v)) {} // NOLINT
    Kind kind() const { return kind_; }
    long long asInt() const { return i_; }
    double asFloat() const { return kind_ == kInt ? double(i_) : f_; }
    const QString& asString() const { return s_; }
private:
    Kind kind_;
    long long i_ = 0;
    double f_ = 0;
    QString s_;
};

// Delphi's Format: %d %s %f %x %u %e %g %% with flags '-', width and precision
// ("%-20.20s", "%7.2f", "%5d"). Floats use the process decimal separator.
// For texts a person reads, with a literal format: SQL text is built with
// FormatSql only (platform/tests/test_sql_format_use.cpp reads every source
// for this).
QString Format(const QString& fmt, std::initializer_list<TVarRec> args);
// The same, but floats always use '.': for numbers that go into SQL text.
QString FormatSql(const QString& fmt, std::initializer_list<TVarRec> args);
// A number as SQL text, '.' as separator, with the given decimals (-1: shortest exact).
QString SqlFloat(double v, int decimals = -1);

// ------------------------------------------------------------------ texts
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
bool SameText(const QString& a, const QString& b);
int CompareText(const QString& a, const QString& b);
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
QString IntToStr(long long v);
long long StrToInt(const QString& s);               // raises EConvertError
long long StrToIntDef(const QString& s, long long def);
bool TryStrToInt(const QString& s, long long& out);
QString FloatToStr(double v);                        // process decimal separator
double StrToFloat(const QString& s);                 // accepts the process separator and '.'
bool TryStrToFloat(const QString& s, double& out);
QString QuotedStr(const QString& s);

} // namespace tbx
