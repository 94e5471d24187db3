/*
 * Checks the helpers that plug-ins work with: stored values and blobs, value lists, rights,
 * correspondents and the action log. Each test inserts the rows it needs, calls one helper over
 * the shared connection and compares the results, at times reading the table directly to see the
 * stored form. Unknown keys and missing rows are tried along with the normal cases, because
 * callers rely on the empty or zero answers.
 */
#include "host/context/HQExpBase.h"
#include "host/plugrt/CommLog.h"
#include "host/plugrt/DBPutGet.h"
#include "host/plugrt/DInpInfo.h"
#include "host/plugrt/HQCor.h"
#include "host/plugrt/PlugNoms.h"
#include "host/plugrt/PlugRights.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tbx;
using tbxtest::DbTest;

namespace {
class PlugRtTest : public DbTest {};
}

TEST_F(PlugRtTest, PutGetRoundTripsInBothStores)
{
    tdbputget st(&Db(), 21000000);
    // A missing text reads as an empty string, while a missing stream is reported as having no
    // value.
    EXPECT_EQ(st.dbgetvalues(1), "");
    EXPECT_FALSE(st.dbgetvalstream(1).has_value());
    EXPECT_TRUE(st.dbputvalues(1, ",3,7,"));
    EXPECT_TRUE(st.dbputvalues(2, "15"));
    // A second put under the same number replaces the first, and quotes and semicolons are stored
    // as plain data.
    EXPECT_TRUE(st.dbputvalues(2, "О'Нийл; drop table hsettings"));
    // The length is given because the data contains zero bytes; without it QByteArray would stop
    // at the first one.
    QByteArray bin("\x14\x00\x00\x00\x00\xff\x00", 7);
    // Number 1 already holds a text, and the reads below find both, so texts and streams do not
    // overwrite each other.
    EXPECT_TRUE(st.dbputvalstream(1, bin));
    EXPECT_EQ(st.dbgetvalues(1), ",3,7,");
    EXPECT_EQ(st.dbgetvalues(2), "О'Нийл; drop table hsettings");
    ASSERT_TRUE(st.dbgetvalstream(1).has_value());
    EXPECT_EQ(*st.dbgetvalstream(1), bin);
    // An empty stream that was stored differs from one never stored: it has a value of length 0.
    EXPECT_TRUE(st.dbputvalstream(3, QByteArray()));
    ASSERT_TRUE(st.dbgetvalstream(3).has_value());
    EXPECT_TRUE(st.dbgetvalstream(3)->isEmpty());
    EXPECT_EQ(tdbputget(&Db(), 21000001).dbgetvalues(1), "");   // keys apart

    // The same class over another table, given by its name and three column names. Texts land in
    // the binary column as UTF-8.
    tdbputget blobs(&Db(), 1003, "DBlobs", "dblob_id", "dblob_num", "dblob_bin");
    EXPECT_EQ(blobs.dbgetvalues(5), "");
    EXPECT_TRUE(blobs.dbputvalues(5, "Бележки\nвтори ред"));
    EXPECT_TRUE(blobs.dbputvalues(5, "Бележки\nтрети ред"));
    EXPECT_EQ(blobs.dbgetvalues(5), "Бележки\nтрети ред");
    EXPECT_EQ(Count("dblobs", "dblob_id=1003 and dblob_num=5"), 1);
    EXPECT_EQ(Scalar("select convert_from(dblob_bin, 'UTF8') from dblobs where dblob_id=1003 and dblob_num=5"), "Бележки\nтрети ред");
    EXPECT_TRUE(blobs.dbputvalstream(6, bin));
    EXPECT_EQ(*blobs.dbgetvalstream(6), bin);
    // Table and column names cannot be bound as SQL parameters, so the constructor refuses
    // anything that is not a plain name.
    EXPECT_THROW(tdbputget(&Db(), 1, "dblobs; drop table x", "a", "b", "c"), EProgramError);
}

TEST_F(PlugRtTest, PlugNomsReadAndAdd)
{
    // A plug-in's list id is the plug id times 1000000 plus the list number: list 3 of plug-in 21
    // is 21000003. The common list 108 is used as it is.
    Db().ExecSql("insert into fclfvalues(fcval_id, fcval_cid, fcval_key, fcval_text, fcval_dii) values "
                 "(501, 21000000, 1, 'АУАН', 'regind=1;linked=1'), (502, 21000000, 2, 'Протокол', null), "
                 "(503, 21000001, 1, 'Друго', null), (504, 108, 1, 'Наредба 1', null)");
    Db().ExecSql("insert into fclfvalues(fcval_id, fcval_cid, fcval_key, fcval_master, fcval_text) values (505, 21000003, 1, 504, 'Проблем')");
    TPlugNoms noms(&Db(), 21);
    auto ds = noms.GetFCLFValues(0);
    ASSERT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->Fields(0).AsInteger(), 501);
    EXPECT_EQ(ds->Fields(1).AsString(), "АУАН");
    // The second argument keeps only values whose master is that id; 505 hangs under 504, so
    // asking for master 1 finds nothing.
    EXPECT_EQ(noms.GetFCLFValues(3, 504)->RecordCount(), 1);
    EXPECT_EQ(noms.GetFCLFValues(3, 1)->RecordCount(), 0);
    EXPECT_EQ(noms.GetCommonFCLFValues(108)->RecordCount(), 1);
    EXPECT_EQ(noms.GetdiiById(501), "regind=1;linked=1");
    // A null column and an id without a row both read as an empty string.
    EXPECT_EQ(noms.GetdiiById(502), "");
    EXPECT_EQ(noms.GetdiiById(9999), "");
    EXPECT_EQ(noms.GetKeyByValID(502), 2);
    EXPECT_EQ(noms.GetValIdByKey(0, 2), 502);
    EXPECT_EQ(noms.GetValIdByKey(0, 9), 0);
    // The search ignores outer blanks and letter case, but stays within the list: the same word in
    // list 1 gives 0.
    EXPECT_EQ(noms.CheckValueExists(0, "  протокол "), 502);
    EXPECT_EQ(noms.CheckValueExists(1, "Протокол"), 0);
    const int id = noms.InsertNewValue(0, "Ново 'вид'", 0, 0);
    // The new key follows the highest one in the list, here 2, so it is 3.
    EXPECT_EQ(noms.GetKeyByValID(id), 3);
    EXPECT_EQ(noms.CheckValueExists(0, "НОВО 'ВИД'"), id);
    EXPECT_TRUE(noms.SetdiiById(502, "regind=2"));
    EXPECT_EQ(noms.GetdiiById(502), "regind=2");

    tDInpInfo info(noms.GetdiiById(501));
    EXPECT_TRUE(info.LinkedDoc);
    EXPECT_EQ(info.RegIndId, 1);
    EXPECT_FALSE(tDInpInfo("regind=2;linked=0").LinkedDoc);
    // Line breaks separate the entries as well as semicolons do.
    EXPECT_EQ(tDInpInfo("regind=4\nservice=9\nseries=НП-").ServiceId, 9);
}

TEST_F(PlugRtTest, RightsByEmployeeClassAndDefault)
{
    Db().ExecSql("insert into resolutors_nom(res_id, res_txt, res_class) values (1, 'Админ', 1), (2, 'Деловодител', 2), "
                 "(3, 'Наблюдател', 3), (4, 'Инспектор', 2)");
    // Zero in pr_resid or pr_class means that the row is not tied to an employee or a class; a row
    // with both at zero is the default of its plug-in.
    Db().ExecSql("insert into plugrights(pr_plugid, pr_resid, pr_class, pr_canedit, pr_canreg, pr_canview) values "
                 "(3, 0, 0, 'F', 'F', 'T'), (3, 0, 2, 'T', 'F', 'T'), (3, 4, 0, 'T', 'T', 'T'), (22, 0, 0, 'F', 'F', 'F')");
    // Expected order: administrators first, then the employee's row, the class row, the default
    // row, and last the built-in rights of the class. User 4 is of class 2 but may register in
    // plug-in 3 through the employee row, which user 2 may not.
    struct Case { int user, plug; bool edit, reg, view; };
    const Case cases[] = {
        {1, 3, true, true, true},    {1, 22, true, true, true},   // administrators always
        {2, 3, true, false, true},                                 // class row
        {4, 3, true, true, true},                                  // employee row wins
        {3, 3, false, false, true},                                // default row
        {2, 21, true, true, true},  {3, 21, false, false, true},  // no rows: by class
        {2, 22, false, false, false},
    };
    for (const Case& c : cases) {
        TPlugRights r(&Db(), c.user);
        // The rights are asked for only after Init().
        r.Init();
        EXPECT_EQ(r.UserCanEdit(c.plug), c.edit) << c.user << "/" << c.plug;
        EXPECT_EQ(r.UserCanRegister(c.plug), c.reg) << c.user << "/" << c.plug;
        EXPECT_EQ(r.UserCanView(c.plug), c.view) << c.user << "/" << c.plug;
    }
}

TEST_F(PlugRtTest, CorrespondentRecordAndCommLog)
{
    THQCor cor(&Db());
    cor.Name = "ЕТ 'Пример'";
    cor.Address = "ул. Витоша 1";
    cor.City = "София";
    cor.EGN = "121212121";
    cor.MOL = "Иван Иванов";
    cor.Phone = "02 111";
    cor.EMail = "a@b.bg";
    const int id = cor.InsertCorresp();
    EXPECT_GT(id, 0);
    THQCor back(&Db());
    ASSERT_TRUE(back.LoadCorresp(id));
    EXPECT_EQ(back.Name, "ЕТ 'Пример'");
    EXPECT_EQ(back.MOL, "Иван Иванов");
    EXPECT_EQ(back.EMail, "a@b.bg");
    // The search form drops the quotes as well as the blank.
    EXPECT_EQ(Scalar(QString("select cor_clearname from coresp where cor_id=%1").arg(id)), "ЕТПРИМЕР");
    EXPECT_FALSE(back.LoadCorresp(id + 1000));
    // A failed load also empties the record, so the data of the previous correspondent cannot be
    // mistaken for the one asked for.
    EXPECT_EQ(back.Name, "");

    QTemporaryDir dir;
    // The TOLog folder does not exist yet in the fresh directory; the log has to create it.
    TCommLog log(dir.filePath("TOLog/TOImpExp.log"));
    EXPECT_TRUE(log.ReportAction("Начало на експорт"));
    EXPECT_TRUE(log.ReportAction("Липсва файл", TCommLog::lkError));
    QFile f(dir.filePath("TOLog/TOImpExp.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line break after the last entry would otherwise count as a third, empty line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Only the end of the line is compared, whatever the log puts before it; without a kind the
    // entry counts as information.
    EXPECT_TRUE(lines[0].endsWith("ИНФО Начало на експорт"));
    EXPECT_TRUE(lines[1].endsWith("ГРЕШКА Липсва файл"));
}
