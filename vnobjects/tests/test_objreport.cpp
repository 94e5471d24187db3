// The object report: its statement over a register of objects in two zones
// and without a zone, the holder it shows, the last protocol of an object, and
// the status lists of its settings.
#include "vnobjects/report/frmSprawki.h"
#include "vnobjects/tests/vno_fixture.h"

#include <gtest/gtest.h>

using namespace vnobjects;
using namespace vnotest;

namespace {

class ObjReportSqlTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        InsertSampleRegister();
        // Entered out of id order, so that only the ordering puts them in line.
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values "
             "(880005, 13000005, 8, 'Категоризиран'), (880006, 13000005, 9, 'Некатегоризиран')");
        Exec("insert into zone_nom (zn_id, zn_txt) values (642, 'Запад')");
        Exec("insert into vnobjects (vnobj_id, vnobj_name, vnobj_type, vnobj_zone, vnobj_currstatut) values "
             "(505, 'Хостел Лале', 880001, 641, null), (503, 'Вила Роза', 880001, 641, 880005), "
             "(504, 'Бунгала Запад', 880001, 642, 880006), (506, 'Стаи Мира', 880001, null, 880005)");
    }
    // vnobj_id:rn:rnbyraj of every row, in the order the statement gives them.
    QStringList Numbering(const QString& where = QString(), bool lastProtocol = false)
    {
        auto ds = Db().GetDS(QString(), ObjReportSql(where, lastProtocol));
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName("vnobj_id").AsString() + ":" + ds->FieldByName("rn").AsString() + ":"
                       + ds->FieldByName("rnbyraj").AsString();
        return out;
    }
};

} // namespace

TEST_F(ObjReportSqlTest, EveryObjectIsNumberedByZoneAndWithinAZoneByItsId)
{
    EXPECT_EQ(Numbering(), QStringList({"501:1:1", "503:2:2", "505:3:3", "504:4:1", "502:5:1", "506:6:2"}));
    // A condition narrows the rows before they are numbered.
    EXPECT_EQ(Numbering("vnobj_currstatut in (880005)"), QStringList({"503:1:1", "506:2:1"}));
}

TEST_F(ObjReportSqlTest, TheHolderIsTheLinkedCorrespondentWithTheLargestIdAndProtocolsAreCounted)
{
    auto ds = Db().GetDS(QString(), ObjReportSql(QString(), false));
    ASSERT_TRUE(ds->Locate("vnobj_id", kObjId));
    EXPECT_EQ(ds->FieldByName("cor_name").AsString(), "Родина Турс ЕООД");
    EXPECT_EQ(ds->FieldByName("cor_egn").AsString(), "204567890");
    EXPECT_EQ(ds->FieldByName("ttsnumber").AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName("toobjtype").AsString(), "Хотел");
    EXPECT_EQ(ds->FieldByName("objcateg").AsString(), "3 звезди");
    EXPECT_EQ(ds->FieldByName("toobjstatut").AsString(), "Действащ");
    EXPECT_EQ(ds->FieldByName("strttype").AsString(), "бул.");
    EXPECT_EQ(ds->FieldByName("strt_txt").AsString(), "Витоша");
    EXPECT_EQ(ds->FieldByName("mun_txt").AsString(), "Столична");
    EXPECT_EQ(ds->FieldByName("city_txt").AsString(), "София");
    EXPECT_EQ(ds->FieldByName("rj_text").AsString(), "Средец");
    EXPECT_EQ(ds->FieldByName("nbh_txt").AsString(), "Центъра");
    EXPECT_EQ(ds->FieldByName("zn_txt").AsString(), "Център");
    EXPECT_EQ(ds->FieldByName("adr_comment").AsString(), "вход от двора");
    ASSERT_TRUE(ds->Locate("vnobj_id", kBareObjId));
    EXPECT_TRUE(ds->FieldByName("cor_name").IsNull());
    EXPECT_EQ(ds->FieldByName("ttsnumber").AsInteger(), 0);
}

TEST_F(ObjReportSqlTest, OfTwoProtocolsOfOneDateTheLaterRegisteredIsTheLast)
{
    Exec("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_plugid) values (9003, 'КП-8', '2024-04-10 12:00', 13)");
    Exec("insert into totessaro (tts_id, tts_protdate, tts_objid, tts_is_working, tts_beds) "
         "values (9003, '2024-04-10 10:15:00', 501, 'F', 12)");
    Exec("update totessaro set tts_is_working = 'T', tts_beds = 30 where tts_id = 9002");
    auto ds = Db().GetDS(QString(), ObjReportSql(QString(), true));
    EXPECT_EQ(ds->RecordCount(), 6);
    ASSERT_TRUE(ds->Locate("vnobj_id", kObjId));
    EXPECT_EQ(ds->FieldByName("tts_id").AsInteger(), 9003);
    EXPECT_EQ(ds->FieldByName("tts_beds").AsInteger(), 12);
    EXPECT_EQ(ds->FieldByName("ttsnumber").AsInteger(), 2);
    EXPECT_EQ(ds->FieldByName("ttsstatut").AsString(), "");
    // A later date wins over a larger id.
    Exec("update totessaro set tts_protdate = '2024-04-11' where tts_id = 9002");
    ds = Db().GetDS(QString(), ObjReportSql(QString(), true));
    ASSERT_TRUE(ds->Locate("vnobj_id", kObjId));
    EXPECT_EQ(ds->FieldByName("tts_id").AsInteger(), 9002);
    EXPECT_EQ(ds->FieldByName("ttsstatut").AsString(), "Действащ");
    ASSERT_TRUE(ds->Locate("vnobj_id", kBareObjId));
    EXPECT_TRUE(ds->FieldByName("tts_id").IsNull());
}

TEST(ObjReportSettings, StatusListsAreReadAsWholeNumbers)
{
    struct Case {
        const char* text;
        std::vector<int> ids;
        QStringList bad;
    };
    const Case cases[] = {
        {"", {}, {}},
        {" , ", {}, {}},
        {"880005", {880005}, {}},
        {" 3, 7 ,3,", {3, 7}, {}},
        {"1,2;drop table x", {1}, {"2;drop table x"}},
        {"5) or (1=1", {}, {"5) or (1=1"}},
        {"4,-2,0,x", {4}, {"-2", "0", "x"}},
        {"99999999999", {}, {"99999999999"}},
    };
    for (const Case& c : cases) {
        const TStatusIdList l = ParseStatusIdList(QString::fromUtf8(c.text));
        EXPECT_EQ(l.Ids, c.ids) << c.text;
        EXPECT_EQ(l.Bad, c.bad) << c.text;
        EXPECT_EQ(l.IsEmpty(), c.ids.empty() && c.bad.isEmpty()) << c.text;
    }
}
