/*
 * Checks the text, number, date and code page helpers against fixed expected results. The format
 * settings are shared by the whole process, so a test that sets a separator or date pattern first
 * puts a SettingsGuard on its stack, which restores them on leaving. The code page tests check the
 * conversion table against iconv and then the treatment of characters it cannot hold.
 */
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>
#include <iconv.h>

using namespace tbx;

namespace {
// Copies the settings when made and writes them back when destroyed, so an assertion that leaves
// the test early still restores them for the next one.
struct SettingsGuard {
    TFormatSettings saved = FormatSettings();
    ~SettingsGuard() { FormatSettings() = saved; }
};
}

TEST(Format, FormsTheFormsUse)
{
    SettingsGuard g;
    SetDecimalSeparator(QChar('.'));
    struct Case { QString fmt; std::vector<TVarRec> args; QString want; };
    EXPECT_EQ(Format("%d", {42}), "42");
    EXPECT_EQ(Format("%5d|", {42}), "   42|");
    EXPECT_EQ(Format("%-5d|", {42}), "42   |");
    EXPECT_EQ(Format("%s и %s", {"АУАН", QString("НП")}), "АУАН и НП");
    EXPECT_EQ(Format("%7.2f", {3.14159}), "   3.14");
    // 3.005 has no exact binary form and is held slightly below it, so two decimals give 3.00 and
    // not 3.01.
    EXPECT_EQ(Format("%.2f", {2.005 + 1}), "3.00");
    EXPECT_EQ(Format("%5.2f", {-1.5}), "-1.50");
    EXPECT_EQ(Format("%x", {255}), "FF");
    // Width counts characters, not UTF-8 bytes: the word has 11 letters, so 9 spaces fill it up to
    // 20.
    EXPECT_EQ(Format("%20.20s|", {"Наказателно"}), QString(9, ' ') + "Наказателно|");
    EXPECT_EQ(Format("%-3.3s|", {"Постановление"}), "Пос|");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    EXPECT_THROW(Format("%d", {"a"}), EConvertError);
}

TEST(Format, DisplayFollowsSeparatorSqlNever)
{
    SettingsGuard g;
    SetDecimalSeparator(QChar(','));
    EXPECT_EQ(Format("%7.2f", {12.5}), "  12,50");
    // With the same comma setting in force FormatSql still writes a point, because a comma inside
    // a statement would separate two values.
    EXPECT_EQ(FormatSql("pdec_paysum+(%7.2f)", {12.5}), "pdec_paysum+(  12.50)");
    EXPECT_EQ(SqlFloat(0.1), "0.1");
    EXPECT_EQ(SqlFloat(1234.5, 2), "1234.50");
    EXPECT_EQ(FloatToStr(2.25), "2,25");
    EXPECT_DOUBLE_EQ(StrToFloat("2,25"), 2.25);
    EXPECT_DOUBLE_EQ(StrToFloat("2.25"), 2.25);
}

// A sum reads the same in every window: the process starts with the
// separator the plug-ins set, and a typed sum takes either separator.
TEST(Format, SumsReadAlikeAndTakeEitherSeparator)
{
    // Looks at a freshly made object, not the shared one, so the result does not depend on what
    // other tests have set.
    EXPECT_EQ(TFormatSettings().DecimalSeparator, QChar('.'));
    SettingsGuard g;
    SetDecimalSeparator(QChar('.'));
    EXPECT_EQ(Format("%.2f", {12.5}), "12.50");
    struct Case {
        const char* typed;
        bool ok;
        double value;
    };
    // A comma is a decimal separator and not a thousands mark, so 1,234.50 has two separators and
    // is refused.
    for (const Case& c : {Case{"12,50", true, 12.5}, Case{"12.50", true, 12.5}, Case{" 7 ", true, 7},
                          Case{"1,234.50", false, 0}, Case{"1.2.3", false, 0}, Case{"abc", false, 0}}) {
        double v = -1;
        EXPECT_EQ(TryStrToFloat(c.typed, v), c.ok) << c.typed;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.typed;
    }
}

TEST(DateTime, DayCountsAsWritten)
{
    SettingsGuard g;
    SetShortDateFormat("dd.mm.yyyy");
    // Dates count days from 30.12.1899 as zero, with the time of day as the fraction.
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30).Value, 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1980, 1, 1).Value, 29221.0);
    TDateTime d = EncodeDate(2026, 12, 31);
    // 0.99 of a day is 23:45:36; the pattern without seconds cuts them off and does not round up
    // to 23:46.
    TDateTime end = d + 0.99;
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn", end), "31.12.2026 23:45");
    EXPECT_EQ(DateToStr(d), "31.12.2026");
    EXPECT_EQ(DateTimeToStr(d + EncodeTime(8, 5, 0)), "31.12.2026 08:05:00");
    EXPECT_EQ(FormatDateTime("d.m.yy", EncodeDate(2027, 3, 7)), "7.3.27");
    EXPECT_EQ(FormatDateTime("'Дата: 'dd/mm", EncodeDate(2027, 3, 7)), "Дата: 07/03");
    EXPECT_EQ(StrToDate("05.02.2026").Value, EncodeDate(2026, 2, 5).Value);
    // A day the month does not have is an error; it must not roll over into March.
    EXPECT_THROW(StrToDate("31.02.2026"), EConvertError);
    QDateTime q(QDate(2026, 6, 1), QTime(12, 30, 15));
    EXPECT_EQ(TDateTime::FromQDateTime(q).ToQDateTime(), q);
    EXPECT_TRUE(TDateTime(0.0).ToQDate() < QDate(1980, 1, 1));
    EXPECT_EQ(EndOfTheYear(EncodeDate(2026, 5, 5)).ToQDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)));
}

TEST(Texts, TrimAndCompare)
{
    EXPECT_EQ(Trim("  Иван \t"), "Иван");
    EXPECT_TRUE(SameText("ZEDAActDoc", "zedaactdoc"));
    EXPECT_TRUE(SameText("Иванов", "ИВАНОВ"));
    // Only case is ignored: the leading space still counts, so callers trim first where that
    // matters.
    EXPECT_FALSE(SameText(" Ver_1.1", "Ver_1.1"));
    // Trailing letters make the whole text invalid, so the default comes back and not the leading
    // 12.
    EXPECT_EQ(StrToIntDef("12a", -1), -1);
    EXPECT_EQ(StrToInt(" 17 "), 17);
}

TEST(Cp1251, AgreesWithIconvOnEveryByte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, (iconv_t)-1);
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue;   // unassigned
        char in[1] = {char(b)};
        char out[8] = {};
        char* pin = in;
        char* pout = out;
        size_t lin = 1, lout = sizeof out;
        ASSERT_NE(iconv(cd, &pin, &lin, &pout, &lout), (size_t)-1) << b;
        // iconv moves pout past what it wrote, so the difference is the length; byte 0 needs it,
        // since a zero-terminated reading would give an empty string.
        QString want = QString::fromUtf8(out, int(pout - out));
        EXPECT_EQ(FromCp1251(QByteArray(1, char(b))), want) << "byte " << b;
        EXPECT_EQ(ToCp1251(want), QByteArray(1, char(b))) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(Cp1251, RoundTripAndUnencodable)
{
    QString s = "Наказателно постановление № 12/2026 — „Ёж“ ЁЖ ё";
    EXPECT_EQ(FromCp1251(ToCp1251(s)), s);
    EXPECT_EQ(ToCp1251("Ж\u4e2d"), QByteArray("\xc6?"));
    // The XML form keeps the character as a decimal reference: hexadecimal 4e2d is 20013.
    EXPECT_EQ(ToCp1251XmlSafe("Ж\u4e2d"), QByteArray("\xc6&#20013;"));
}
