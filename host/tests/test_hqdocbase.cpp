/*
 * Registers documents through the document object of a tHQExpBase context and reads the stored
 * rows back with SQL, so both the object and the database rules behind it are checked. The fixture
 * seeds one register index, one employee and two correspondents; its fill() loads the document
 * object, a test then changes single fields, and insertDoc comes last. The context hands out the
 * same document object again and again, so values from one registration matter to the next. The
 * demonstration data test stands outside the fixture: it runs the setup script on a database of
 * its own and connects under separate roles.
 */
#include "host/hqbase/TbxCommon.h"
#include "host/context/HQExpBase.h"
#include "tests/support/TestDb.h"

#include "host/plugrt/PlugNoms.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>

using namespace tbx;
using tbxtest::DbTest;

namespace {

class HQDocTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Expected numbers build on this prefix: the first document under index 7 is "ЗЕ-1".
        Db().ExecSql("insert into regind_nom(regind_id, ri_text, ri_prefix) values (7, 'Актове', 'ЗЕ-')");
        // The context below is opened for employee 5, and its constructor raises for an id without
        // a row, so this insert has to come first.
        Db().ExecSql("insert into resolutors_nom(res_id, res_txt, res_class, res_login) values (5, 'Мария Петрова', 1, 'mpetrova')");
        // "returning" turns the insert into a query that yields the generated key, so no test has
        // to assume an id.
        cor1 = Db().GetDS("", "insert into coresp(cor_name, cor_egn) values ('Иван Иванов', '7501011234') returning cor_id")
                   ->Fields(0).AsInteger();
        cor2 = Db().GetDS("", "insert into coresp(cor_name) values ('ЕТ \"Слънце\"') returning cor_id")->Fields(0).AsInteger();
        hqe = std::make_unique<tHQExpBase>(Db(), 5);
    }
    void TearDown() override
    {
        // The context works on the connection of the base class, so it goes before the base tears
        // down.
        hqe.reset();
        DbTest::TearDown();
    }
    // Fills the document object as a form does before registering an act.
    tHQDocbase& fill(const QString& dii = "regind=7;service=0;linked=0")
    {
        tHQDocbase& d = *hqe->GetHQDoc();
        // The object may still hold an earlier registration, so it is cleared before the setters
        // run, not after them.
        d.ClearParams();
        d.setUserId(hqe->GetUserId());
        d.SetFromDii(dii);
        d.setdtCor(EncodeDate(2026, 3, 14) + EncodeTime(9, 30, 0));
        d.setdtEnd(EncodeDate(2026, 4, 1));
        d.setAbout("АУАН - нарушение на наредба");
        d.setStr1("коментар");
        d.setCADNUM("УД-15");
        d.setprice(150.5);
        d.setExecId(5);
        d.setPlugId(21);
        // The correspondent created second is added first, so the check of doccor can tell the
        // order of the calls from the order of creation.
        d.SetAcor(cor2, "ЕТ \"Слънце\"");
        d.SetAcor(cor1, "Иван Иванов");
        return d;
    }
    int cor1 = 0, cor2 = 0;
    std::unique_ptr<tHQExpBase> hqe;
};

} // namespace

// Registers three documents in a row under one index: a complete one compared column by column, a
// second for the numbering, and a third linked to the second. Loading the first one back closes
// the circle.
TEST_F(HQDocTest, InsertDocAfterFullFill)
{
    tHQDocbase& d = fill();
    EXPECT_EQ(d.RegIndId, 7);
    const int year = YearOf(Now());
    const int id = d.insertDoc(true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(d.IdTXT, "ЗЕ-1");
    auto ds = Db().GetDS("q", QString("select * from documents where doc_id=%1").arg(id));
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("doc_idtxt").AsString(), "ЗЕ-1");
    EXPECT_EQ(ds->FieldByName("doc_numsrc").AsString(), ANum4Search("ЗЕ-1"));
    // The literal pins the search form itself, with the hyphen dropped; the comparison above would
    // still pass if ANum4Search and the stored value changed together.
    EXPECT_EQ(ds->FieldByName("doc_numsrc").AsString(), "ЗЕ1");
    EXPECT_EQ(ds->FieldByName("doc_plugid").AsInteger(), 21);
    EXPECT_EQ(ds->FieldByName("doc_req").AsInteger(), 5);
    EXPECT_EQ(ds->FieldByName("doc_exec").AsInteger(), 5);
    EXPECT_EQ(ds->FieldByName("doc_year").AsInteger(), year);
    EXPECT_EQ(ds->FieldByName("doc_about").AsString(), "АУАН - нарушение на наредба");
    EXPECT_EQ(ds->FieldByName("doc_str1").AsString(), "коментар");
    EXPECT_EQ(ds->FieldByName("doc_cadnum").AsString(), "УД-15");
    EXPECT_DOUBLE_EQ(ds->FieldByName("doc_price").AsFloat(), 150.5);
    // Date and time of day are added as numbers, so the column has to keep 09:30 and not just the
    // day.
    EXPECT_DOUBLE_EQ(ds->FieldByName("doc_dtcor").AsDateTime().Value, EncodeDate(2026, 3, 14).Value + EncodeTime(9, 30, 0).Value);
    EXPECT_DOUBLE_EQ(ds->FieldByName("doc_dtend").AsDateTime().Value, EncodeDate(2026, 4, 1).Value);
    EXPECT_EQ(YearOf(ds->FieldByName("doc_dtzav").AsDateTime()), year);
    EXPECT_TRUE(ds->FieldByName("doc_dtclose").IsNull());
    EXPECT_EQ(Scalar(QString("select string_agg(dc_corid::text, ',' order by dc_order) from doccor where dc_docid=%1").arg(id)),
              QString("%1,%2").arg(cor2).arg(cor1));

    // The next registration of the same index and year takes the next number.
    const int id2 = fill().insertDoc(true);
    EXPECT_EQ(hqe->GetHQDoc()->IdTXT, "ЗЕ-2");
    // A linked document keeps its parent and the parent's number.
    QString num;
    bool found = false;
    tHQDocbase& d3 = fill();
    // id2 has no parent, so it is its own head: the call returns id2 and hands back its number and
    // the found flag through the last two arguments.
    const int parent = d3.GetRealParentID(id2, num, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(parent, id2);
    EXPECT_EQ(num, "ЗЕ-2");
    // The link is set after fill(), which starts by clearing the object.
    d3.setParentId(parent);
    d3.settoNumber(num);
    const int id3 = d3.insertDoc(true);
    EXPECT_EQ(Scalar(QString("select doc_parent || '/' || doc_tonumber from documents where doc_id=%1").arg(id3)),
              QString("%1/ЗЕ-2").arg(id2));
    // A document linked to id3 hangs under id2, the head of the chain.
    EXPECT_EQ(hqe->GetHQDoc()->GetRealParentID(id3, num, found), id2);
    // The number handed back is that of the head as well, not that of id3.
    EXPECT_EQ(num, "ЗЕ-2");

    // Loading must replace what the shared object holds: the number goes back to the first
    // document's, and Cors has that document's two entries instead of growing.
    hqe->GetHQDoc()->LoadDocument(id);
    EXPECT_EQ(hqe->GetHQDoc()->IdTXT, "ЗЕ-1");
    EXPECT_EQ(hqe->GetHQDoc()->Cors.size(), 2u);
}

TEST_F(HQDocTest, HandTypedNumberThenHostNumbersAgain)
{
    tHQDocbase& d = fill();
    d.setIdTXT("ЗЕ-0099/2024");
    d.setdtzav(EncodeDate(2024, 12, 30) + EncodeTime(14, 0, 0));
    // With this flag insertDoc takes the number and the registration date set above instead of
    // producing its own.
    d.setfUse4Imp(true);
    const int typed = d.insertDoc(true);
    // insertDoc resets the flag itself, so a typed number counts for one registration only.
    EXPECT_FALSE(d.fUse4Imp);
    // The search form loses the hyphen and the slash but keeps the leading zeros: ЗЕ-0099/2024
    // becomes ЗЕ00992024.
    EXPECT_EQ(Scalar(QString("select doc_idtxt || '|' || doc_numsrc || '|' || to_char(doc_dtzav, 'DD.MM.YYYY HH24:MI') "
                             "from documents where doc_id=%1").arg(typed)),
              "ЗЕ-0099/2024|ЗЕ00992024|30.12.2024 14:00");
    // The same object, filled again without a typed number: the host numbers it.
    tHQDocbase& again = *hqe->GetHQDoc();
    // ClearParams is left out here on purpose of the check: neither the typed number nor the 2024
    // date may leak into this registration.
    again.setUserId(5);
    again.setPlugId(21);
    again.SetFromDii("regind=7");
    const int next = again.insertDoc(true);
    // The typed 0099 did not move the counter of the current year, so the host starts at 1 and not
    // at 100.
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(next)), "ЗЕ-1");
    EXPECT_EQ(YearOf(TDateTime(Db().GetDS("", QString("select doc_dtzav from documents where doc_id=%1").arg(next))->Fields(0).AsDateTime())),
              YearOf(Now()));

    // The series of the parameters replaces the register's prefix.
    const int s = fill("regind=7;series=КД-").insertDoc(true);
    // Only the prefix changes. The counter still belongs to index 7, which has already given out
    // ЗЕ-1, hence 2.
    EXPECT_EQ(Scalar(QString("select doc_idtxt from documents where doc_id=%1").arg(s)), "КД-2");
}

TEST_F(HQDocTest, FailingRegistrationRaisesAndLeavesNoRow)
{
    tHQDocbase& d = fill();
    // No correspondent has this id, so the registration fails and whatever it had written must be
    // rolled back.
    d.SetAcor(999999, "Няма такъв");
    d.setfUse4Imp(true);
    d.setIdTXT("Р-1");
    EXPECT_THROW(d.insertDoc(true), EDatabaseError);
    // The flag is reset on the failing path too; otherwise the next registration would take over
    // the typed number.
    EXPECT_FALSE(d.fUse4Imp);
    EXPECT_EQ(Count("documents"), 0);
    EXPECT_EQ(Count("doccor"), 0);
    // The transaction must not stay open after the exception, or later statements would silently
    // join it.
    EXPECT_FALSE(Db().InTransaction());

    // Inside the caller's transaction the object never commits: the caller's
    // rollback takes the registration back, and the numbering with it.
    {
        // The guard is never told to commit, so leaving the block rolls back.
        TTransactionGuard g(Db());
        ASSERT_GT(fill().insertDoc(true), 0);
        EXPECT_TRUE(Db().InTransaction());
    }
    EXPECT_EQ(Count("documents"), 0);
    EXPECT_EQ(fill().insertDoc(true) > 0, true);
    EXPECT_EQ(Scalar("select doc_idtxt from documents"), "ЗЕ-1");

    // A register index that does not exist is a failure, not a number.
    EXPECT_THROW(fill("regind=99").insertDoc(true), EDatabaseError);
    // The one row is the registration made just before; the failed one added nothing.
    EXPECT_EQ(Count("documents"), 1);
}

// The inserts never name stl_cnt, so the database itself keeps the positions: 0 is the current row
// of a document and log type, and higher values are older ones.
TEST_F(HQDocTest, StatelogKeepsOneCurrentRow)
{
    const int doc = fill().insertDoc(true);
    // After 11 the log is 11:0, after 12 it is 12:0 and 11:1, and after 13 it is 13:0, 12:1 and
    // 11:2.
    for (int state : {11, 12, 13})
        Db().ExecSql(QString("insert into statelog(stl_docid, stl_type, stl_user, stl_state) values (%1, 1003, 5, %2)").arg(doc).arg(state));
    // Another kind of log of the same document counts apart.
    Db().ExecSql(QString("insert into statelog(stl_docid, stl_type, stl_num, stl_user, stl_state) values (%1, 3, 0, 0, 40)").arg(doc));
    EXPECT_EQ(Count("statelog", QString("stl_docid=%1 and stl_type=1003 and stl_num=0 and stl_cnt=0").arg(doc)), 1);
    EXPECT_EQ(Scalar(QString("select stl_state from statelog where stl_docid=%1 and stl_type=1003 and stl_num=0 and stl_cnt=0").arg(doc)), "13");
    EXPECT_EQ(Scalar(QString("select string_agg(stl_state || ':' || stl_cnt, ',' order by stl_cnt) from statelog "
                             "where stl_docid=%1 and stl_type=1003").arg(doc)),
              "13:0,12:1,11:2");
    EXPECT_EQ(Scalar(QString("select stl_cnt from statelog where stl_docid=%1 and stl_type=3").arg(doc)), "0");
    EXPECT_EQ(Count("statelog", "stl_date is null"), 0);

    // Two connections entering states of one document at once still leave one current row.
    auto other = database_->Connect();
    // The transaction stays open after the insert, so the lock is still held when the second
    // connection tries.
    Db().starttransaction();
    Db().ExecSql(QString("insert into statelog(stl_docid, stl_type, stl_state) values (%1, 1003, 14)").arg(doc));
    // Both connections run in one thread, and the commit comes only after the blocked insert.
    // Without this 200 ms limit the test would wait for itself forever.
    other->ExecSql("set statement_timeout = 200");
    EXPECT_THROW(other->ExecSql(QString("insert into statelog(stl_docid, stl_type, stl_state) values (%1, 1003, 15)").arg(doc)),
                 EDatabaseError);   // waits for the lock of the document
    Db().commit();
    other->ExecSql(QString("insert into statelog(stl_docid, stl_type, stl_state) values (%1, 1003, 15)").arg(doc));
    EXPECT_EQ(Count("statelog", QString("stl_docid=%1 and stl_type=1003 and stl_cnt=0").arg(doc)), 1);
    // Five states have been entered, 11 to 15, so the positions run from 0 to 4.
    EXPECT_EQ(Scalar(QString("select max(stl_cnt) from statelog where stl_docid=%1 and stl_type=1003").arg(doc)), "4");
}

TEST_F(HQDocTest, ContextServicesWithoutDialogs)
{
    EXPECT_EQ(hqe->GetUserId(), 5);
    EXPECT_EQ(hqe->GetUserClass(), 1);
    // Comparing addresses shows that the context and its document use the very same connection,
    // and thus the same transaction.
    EXPECT_EQ(hqe->GetDBManager(), &Db());
    EXPECT_EQ(hqe->GetHQDoc()->GetDbMan(), &Db());
    EXPECT_THROW(tHQExpBase(Db(), 4242), EDatabaseError);

    const QString a = hqe->GetUniqueFileName(hqe->GetTempDir(), ".xml");
    const QString b = hqe->GetUniqueFileName(hqe->GetTempDir(), ".xml");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(".xml"));
    // The file already exists when the name is returned, so the caller has to remove it even if it
    // writes nothing.
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(a.startsWith(hqe->GetTempDir()));
    QFile::remove(a);
    QFile::remove(b);

    // The name is stored without the outer blanks, and its search form is in capitals with no
    // blanks at all.
    const int cor = hqe->InsCor("  Петър Петров ", "София", "ул. Шипка 5", "02 123", "1000", "8001011234", "МВР 123",
                                "бел.", "0888", "p@x.bg");
    EXPECT_EQ(Scalar(QString("select cor_name||'|'||cor_clearname||'|'||cor_city||'|'||cor_egn||'|'||cor_email "
                             "from coresp where cor_id=%1").arg(cor)),
              "Петър Петров|ПЕТЪРПЕТРОВ|София|8001011234|p@x.bg");

    const int doc = fill().insertDoc(true);
    EXPECT_GT(hqe->InsResol(doc, 0, 5, 30, "За сведение: 'тест'", "", false, true), 0);
    // The casts to date drop the time of day, so the difference is the whole 30 days passed as the
    // term.
    EXPECT_EQ(Scalar(QString("select tsk_text||'|'||tsk_info||'|'||(tsk_term::date - tsk_date::date) from hq_tasks where tsk_docid=%1").arg(doc)),
              "За сведение: 'тест'|T|30");
    // The user is not passed: the 5 in the log row comes from the context.
    hqe->LogOperation(doc, 21000005, "Промяна на 'номер'");
    EXPECT_EQ(Scalar(QString("select ol_ctrlid||'|'||ol_user||'|'||ol_text from hq_oplog where ol_docid=%1").arg(doc)),
              "21000005|5|Промяна на 'номер'");
    hqe->CloseDoc(doc);
    EXPECT_EQ(Count("documents", QString("doc_id=%1 and doc_dtclose is not null").arg(doc)), 1);
    // Closing a document that does not exist raises instead of quietly updating no row.
    EXPECT_THROW(hqe->CloseDoc(doc + 100), EDatabaseError);

    // A new installation has the receivables and the cash desk connected.
    EXPECT_TRUE(hqe->GetTakeOk());
}

// The demonstration set the shell starts with: its roles log in as employees
// and can register documents.
TEST(DemoData, RolesWorkAsEmployees)
{
    tbxtest::TestDatabase database;
    QProcess init;
    init.start(qEnvironmentVariable("TOBRIX_SOURCE_DIR") + "/scripts/db-init", {"--demo", database.ConnInfo()});
    ASSERT_TRUE(init.waitForFinished(120000)) << init.errorString().toStdString() << " state " << int(init.state()) << " err " << int(init.error());
    // waitForFinished only tells that the script ended; the exit code tells whether it succeeded.
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();

    QString conn = database.ConnInfo();
    // Takes the user out of the connection string so that each role below can append its own.
    conn.replace(QRegularExpression(" user=\\S+"), "");
    TDBBaseMan clerk(conn + " user=tobrix_clerk");
    EXPECT_EQ(clerk.CurrentRole(), "tobrix_clerk");
    // The employee is found from the database role of the connection; 0 would mean that the role
    // has no employee.
    const int uid = tHQExpBase::FindUserByRole(clerk);
    ASSERT_GT(uid, 0);
    tHQExpBase hqe(clerk, uid);
    EXPECT_EQ(hqe.GetUserClass(), 2);
    TPlugNoms noms(&hqe, 21);
    auto types = noms.GetFCLFValues(0);
    ASSERT_GT(types->RecordCount(), 0);
    tHQDocbase& d = *hqe.GetHQDoc();
    d.ClearParams();
    d.setUserId(uid);
    // The first document kind supplies the parameters, register index included, just as a chosen
    // list entry would.
    d.SetFromDii(noms.GetdiiById(types->Fields(0).AsInteger()));
    d.setPlugId(21);
    d.SetAcor(2, "Петър Георгиев Димитров");
    // numbered after what the demonstration data registered under the index this year
    const int last = clerk.GetDS("", "select coalesce(max(rc_last), 0) from regind_counters where rc_regind = 1 "
                                     "and rc_year = extract(year from localtimestamp)")
                         ->Fields(0).AsInteger();
    EXPECT_GT(d.insertDoc(true), 0);
    // With no counter row yet, last is 0 and АУАН-1 is expected; with last at 7 it would be
    // АУАН-8.
    EXPECT_EQ(d.IdTXT, QString("АУАН-%1").arg(last + 1));
    EXPECT_EQ(clerk.GetDS("", "select count(*) from rajons where rj_munid in (41, 173, 217)")->Fields(0).AsInteger() > 5, true);
    // The demonstration kinds of receivables: the chooser offers the active ones.
    EXPECT_TRUE(hqe.GetTakeOk());
    EXPECT_EQ(clerk.GetDS("", "select count(*) from tk_kinds where tkk_active")->Fields(0).AsInteger(), 4);
    // One inactive kind has to exist, or the filter on active ones would have nothing to leave
    // out.
    EXPECT_EQ(clerk.GetDS("", "select count(*) from tk_kinds where not tkk_active")->Fields(0).AsInteger(), 1);

    TDBBaseMan admin(conn + " user=tobrix_admin");
    EXPECT_EQ(tHQExpBase(admin, tHQExpBase::FindUserByRole(admin)).GetUserClass(), 1);
    TDBBaseMan viewer(conn + " user=tobrix_viewer");
    EXPECT_EQ(tHQExpBase(viewer, tHQExpBase::FindUserByRole(viewer)).GetUserClass(), 3);
}

TEST_F(HQDocTest, ServiceAndFirstResolution)
{
    tHQDocbase& d = fill("regind=7;service=4;linked=1");
    EXPECT_EQ(d.ServiceId, 4);
    EXPECT_TRUE(d.LinkedDoc);
    const int id = d.insertDoc(true);
    EXPECT_EQ(Scalar(QString("select doc_service from documents where doc_id=%1").arg(id)), "4");
    d.StartDocService(id, d.ServiceId);
    // Repeating the start must leave the single row in hq_docservices, so callers need not check
    // first.
    d.StartDocService(id, d.ServiceId);   // a second start changes nothing
    EXPECT_EQ(Count("hq_docservices", QString("ds_docid=%1 and ds_service=4").arg(id)), 1);
    d.StartDocService(id, 0);             // no service: nothing started
    EXPECT_EQ(Count("hq_docservices"), 1);

    const int plain = fill().insertDoc(true);
    // The task goes to employee 5, the id that fill() sets as both user and executor.
    hqe->GetHQDoc()->GenFirstRes(plain, "На вниманието на 'Мария Петрова'");
    EXPECT_EQ(Scalar(QString("select tsk_resid || '|' || tsk_text from hq_tasks where tsk_docid=%1").arg(plain)),
              "5|На вниманието на 'Мария Петрова'");

    // The fill() for the plain document set the service to 0, so the 4 below can only come from
    // the stored row.
    hqe->GetHQDoc()->LoadDocument(id);
    EXPECT_EQ(hqe->GetHQDoc()->ServiceId, 4);
    EXPECT_EQ(hqe->GetHQDoc()->PlugId, 21);
    EXPECT_DOUBLE_EQ(hqe->GetHQDoc()->Price, 150.5);
    EXPECT_THROW(hqe->GetHQDoc()->LoadDocument(id + 1000), EDatabaseError);
}

TEST_F(HQDocTest, KindTextOfTheDocumentComesFromThePlugInsKindRows)
{
    // Rows as a plug-in's SQL writes them: a register of plug id 901 listed
    // before its document kind, a plug id with a register only, and a kind
    // that names no text.
    Db().ExecSql("insert into hq_plugkinds (pk_regname, pk_library, pk_plugid, pk_caption, pk_register, pk_order, pk_doctext) values "
                 "('ProbaRegister', 'libproba.so', 901, 'Регистър проби', 'T', 1, 'Проба в регистър'), "
                 "('ProbaDoc', 'libproba.so', 901, 'Проби', 'F', 2, 'Проба'), "
                 "('ProbaOnlyRegister', 'libproba.so', 902, 'Само регистър', 'T', 3, 'Запис'), "
                 "('ProbaNoText', 'libproba.so', 903, 'Без текст', 'F', 4, null)");
    // 901 takes the text of its document kind although the register is listed first, 902 falls
    // back to its register, and 903 (null text) and 904 (no row) get the general word.
    const struct {
        int plugId;
        const char* text;
    } cases[] = {{901, "Проба"}, {902, "Запис"}, {903, "Документ"}, {904, "Документ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugId);
        tHQDocbase& d = fill();
        // Replaces the plug id 21 that fill() has just set.
        d.setPlugId(c.plugId);
        const int id = d.insertDoc(true);
        EXPECT_EQ(Scalar(QString("select doc_txttype from documents where doc_id=%1").arg(id)), QString::fromUtf8(c.text));
    }
}
