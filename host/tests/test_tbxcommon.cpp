/*
 * Checks the shared text, date and debug log helpers against fixed expected values. The database
 * case runs each sample through both AClearStr and the SQL function udf_aclearstr, so a change to
 * one side alone fails. The other cases need no database. The log cases steer the output through
 * environment variables, which belong to the whole process, so they set them before the calls and
 * unset them afterwards.
 */
#include "host/hqbase/TbxCommon.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tbx;
using tbxtest::DbTest;

namespace {
class TbxCommonDb : public DbTest {};
}

// The search form of a text must be the same in the program and in the
// database: the forms compare udf_aclearstr(column) with AClearStr(typed).
TEST_F(TbxCommonDb, AClearStrAgreesWithUdfAclearstr)
{
    struct Case { QString in, want; };
    // Letters are upper-cased, and spaces, punctuation and signs such as № drop out. Cyrillic, A-Z
    // and digits stay; other Latin letters vanish rather than turn into a base letter, so "Straße"
    // gives "STRAE" and "éàü" gives an empty text.
    const Case cases[] = {
        {"Иван Петров", "ИВАНПЕТРОВ"},
        {"  иван   петров  ", "ИВАНПЕТРОВ"},
        {"ЕТ \"Слънце\" - ООД", "ЕТСЛЪНЦЕООД"},
        {"O'Brien & Sons, Ltd.", "OBRIENSONSLTD"},
        {"ЗЕ-0012/2026", "ЗЕ00122026"},
        {"ул. „Шипка“ № 5, ет. 3", "УЛШИПКА5ЕТ3"},
        {"ёЁ ѝЍ ђЂ", "ЁЁЍЍЂЂ"},
        {"Straße", "STRAE"},
        {"\t\r\n", ""},
        {"", ""},
        {"Мешан Mixed 123 !?*%_", "МЕШАНMIXED123"},
        {"éàü", ""},
        {"ABCxyz", "ABCXYZ"},
    };
    for (const Case& c : cases) {
        TParams p;
        // The value goes into p and the returned placeholder into the SQL, so quotes as in O'Brien
        // need no escaping. A fresh p per case keeps earlier values out.
        const QString ph = TDBBaseMan::addprmvalPNM(p, "s", ftString, c.in);
        auto ds = Db().GetDS("", "select udf_aclearstr(" + ph + ")", &p);
        EXPECT_EQ(AClearStr(c.in), c.want) << c.in.toStdString();
        EXPECT_EQ(ds->Fields(0).AsString(), AClearStr(c.in)) << c.in.toStdString();
    }
    EXPECT_EQ(Scalar("select udf_aclearstr(null)"), "");
    EXPECT_EQ(ANum4Search("ЗЕ-12 / 2026"), "ЗЕ122026");
}

TEST(TbxCommon, DatesAndSplitting)
{
    EXPECT_EQ(strdt(EncodeDate(2026, 3, 4) + EncodeTime(10, 5, 6)), "04.03.2026");
    EXPECT_EQ(strdttms(EncodeDate(2026, 3, 4) + EncodeTime(10, 5, 6)), "04.03.2026 10:05:06");
    EXPECT_EQ(strdt(TDateTime(0.0)), "");
    QString line = "12;Параметри;с;точка и запетая";
    // The argument is cut as well as read: "12" comes back and line keeps what follows the first
    // semicolon. With no separator the whole text is returned and the argument ends up empty.
    EXPECT_EQ(getbeforesc(line), "12");
    EXPECT_EQ(line, "Параметри;с;точка и запетая");
    QString rest = "a||b||c";
    EXPECT_EQ(GetBeforDelimiter(rest, "||"), "a");
    EXPECT_EQ(rest, "b||c");
    QString none = "без разделител";
    EXPECT_EQ(getbeforesc(none), "без разделител");
    EXPECT_EQ(none, "");
}

TEST(TbxCommon, DebugLogGoesWhereTold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dbg.log");
    qputenv("TOBRIX_DEBUG_LOG", path.toUtf8());
    ODS2S("test", "начало");
    TParams p;
    p.Add("name", ftString, "Иванов");
    p.Add("from", ftDateTime, QVariant::fromValue(EncodeDate(2026, 2, 1).Value + EncodeTime(8, 0, 0).Value));
    ODSPRMS("search", "select 1 where x=$1", &p);
    ODSSE("test", std::runtime_error("провал"));
    // The variable is looked up again on a later call, so unsetting it stops the writing at once.
    qunsetenv("TOBRIX_DEBUG_LOG");
    ODS2S("test", "не се пише");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("[test] начало"));
    EXPECT_TRUE(text.contains("select 1 where x=$1\n  $1 name=Иванов\n  $2 from=01.02.2026 08:00:00"));
    EXPECT_TRUE(text.contains("ГРЕШКА: провал"));
    EXPECT_FALSE(text.contains("не се пише"));
}

TEST(TbxCommon, DebugLogFileIsTheUsersOwnAndNeverFollowsALink)
{
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toUtf8());
    qputenv("TOBRIX_DEBUG_LOG", "1");
    const QString own = DebugLogTarget();
    EXPECT_TRUE(QFileInfo(own).fileName().startsWith("tobrix_debug_"));
    // A link planted where the log goes is not written through.
    const QString victim = dir.filePath("victim.txt");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("непипнат");
    v.close();
    // QFile::link fails if the name already exists, so asking for the target above must not create
    // the log file.
    ASSERT_TRUE(QFile::link(victim, own));
    ODS2S("test", "през връзка");
    qunsetenv("TOBRIX_DEBUG_LOG");
    qunsetenv("TMPDIR");
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(v.readAll()), "непипнат");
}
