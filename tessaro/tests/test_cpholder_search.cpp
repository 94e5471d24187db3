// The protocol form's part of the host's document search: each criterion
// narrows the search-hit table (protocols never handed over count as failed
// hand-overs, an unmarked prescription as not fulfilled), the readable
// criteria, the extra columns with the prescription they read, a search with
// no criterion, and a statement that fails.
#include "tessaro/tests/cp_fixture.h"

#include "host/app/HostSearch.h"
#include "platform/ui/CheckListBox.h"

#include <QCheckBox>
#include <functional>
#include <map>

using namespace tessaro;
using namespace cptest;

namespace {

// Adds three protocols to the fixture's stored 9002 and keeps one plug with its search panel per
// test. The tests set criteria on f, call Search and read the surviving document ids with Hits.
class CPSearch : public CPTest {
protected:
    void SetUp() override
    {
        CPTest::SetUp();
        Exec("insert into documents (doc_id, doc_idtxt, doc_dtzav, doc_plugid) values "
             "(9011, 'КП-11', '2024-06-01 10:00', 13), (9012, 'КП-12', '2024-06-15 10:00', 13), "
             "(9013, 'КП-13', '2023-01-01 10:00', 13)");
        const QString u = QString::number(userId), w = QString::number(witness);
        // The rows differ in what the criteria ask for. The second person is the author of 9011
        // and the second witness of 9012; the hand-over result is 0 for 9011 and 9013 and 4 for
        // 9012; the prescription mark is null, 'T' and 'F' in turn.
        Exec("insert into totessaro (tts_id, tts_type, tts_protdate, tts_objid, tts_author_id, tts_witness1_id, "
             "tts_witness2_id, tts_statut, tts_deadline, tts_prescrfullfilled, tts_sendvardares, tts_docs, tts_taxsecpart) values "
             "(9011, 881301, '2024-06-01 10:00', 501, " + w + ", " + u + ", null, 881305, null, null, 0, '0', 'T'), "
             "(9012, 881301, '2024-06-15 10:00', 501, " + u + ", null, " + w + ", 880003, '2024-07-01', 'T', 4, '1,2', 'T'), "
             "(9013, 881301, '2023-01-01 10:00', 502, " + u + ", null, null, 880003, '2024-06-20', 'F', 0, '3', 'F')");
        plug = MakePlug();
        plug->SetSPanBeforeShow();
        f = plug->Form();
        // An empty table with the flag off is the starting state of a search: the first criterion
        // then fills the table, where a later one narrows it.
        Exec("delete from " + Db()._USHName);
        Db()._USHUsed = false;
    }
    void TearDown() override
    {
        // The plug goes before the base fixture is torn down, since it works over that fixture's
        // database. f must not be used after this.
        plug.reset();
        CPTest::TearDown();
    }
    // Sorted by id, so the tests can compare with a fixed list whatever order the rows were
    // written in.
    std::vector<int> Hits()
    {
        std::vector<int> out;
        auto ds = Db().GetDS("hits", "select did from " + Db()._USHName + " order by did");
        for (ds->First(); !ds->Eof(); ds->Next())
            out.push_back(ds->Fields(0).AsInteger());
        return out;
    }
    void Search()
    {
        // Filled with junk first, so a later check of the texts proves that GetAddCond replaces
        // them and does not append.
        fields = "x";
        from = "y";
        title = "z";
        // False is the expected result here even when criteria are set; their effect is read from
        // the hit table and not from the return value.
        EXPECT_FALSE(plug->GetAddCond(fields, from, title));
    }
    static void Period(tbx::TDateEdit* from, tbx::TDateEdit* to, int y1, int m1, int d1, int y2, int m2, int d2)
    {
        from->SetQDate(QDate(y1, m1, d1));
        to->SetQDate(QDate(y2, m2, d2));
    }
    // Unticks the criteria but leaves the dates of the periods as they are. They have no effect
    // while their box is off: the last case finds 9013 from 2023 although June 2024 is still set
    // as the registration period.
    void Clear()
    {
        for (tbx::TComboBoxNew* c : {f->cbnSrcAuthor, f->cbnSrcWitness, f->cbnSrcStatut})
            c->SetAllChecked(false);
        for (QCheckBox* b : {f->chkSrcRegDate, f->chkSrcDeadline, f->chkSrcNotFulfilled, f->chkSrcSendFailed})
            b->setChecked(false);
    }

    std::unique_ptr<tHQPlug> plug;
    TfrmCPHolder* f = nullptr;
    QString fields, from, title;
};

} // namespace

TEST_F(CPSearch, EachCriterionNarrowsTheHits)
{
    struct Case {
        const char* name;
        // Captures by reference and runs later, after Clear, so that building the table of cases
        // does not touch the form.
        std::function<void()> set;
        std::vector<int> found;
        QString title;
    };
    const Case cases[] = {
        {"author", [&] { tbxtest::Tick(f->cbnSrcAuthor, witness); }, {9011}, ";Съставен от : Мария Стоянова"},
        {"witness, second", [&] { tbxtest::Tick(f->cbnSrcWitness, witness); }, {9012}, ";Свидетел : Мария Стоянова"},
        {"witness, first", [&] { tbxtest::Tick(f->cbnSrcWitness, userId); }, {9011}, ";Свидетел : Иван Петров"},
        {"registered in a period",
         [&] {
             // June 2024 takes in 9011 and 9012, while 9013 was registered in January 2023 and
             // drops out.
             f->chkSrcRegDate->setChecked(true);
             Period(f->dtpSrcFrom, f->dtpSrcTo, 2024, 6, 1, 2024, 6, 30);
         },
         {9011, 9012}, ";Регистриран между 01.06.2024 и 30.06.2024"},
        {"status", [&] { tbxtest::Tick(f->cbnSrcStatut, kStatusClosed); }, {9011}, "Статут :Затворен"},
        {"deadline in a period",
         [&] {
             // The deadlines of 9012 (1 July) and 9013 (20 June) fall in the period. 9011 has no
             // deadline, and a null one never matches.
             f->chkSrcDeadline->setChecked(true);
             Period(f->dtpSrcDeadlineFrom, f->dtpSrcDeadlineTo, 2024, 6, 1, 2024, 7, 31);
         },
         {9012, 9013}, ";Предписанието изтича между 01.06.2024 и 31.07.2024"},
        {"prescription not fulfilled, an unmarked one too", [&] { f->chkSrcNotFulfilled->setChecked(true); }, {9002, 9013},
         "КП - Предписанието неизпълнено"},
        {"failed hand-over, never handed over too", [&] { f->chkSrcSendFailed->setChecked(true); }, {9002, 9012},
         "КП - Неуспешен обмен"},
        {"author and status together",
         [&] {
             // Two criteria must both hold: 9011 fails on the author and on the status, and the
             // other three pass both.
             tbxtest::Tick(f->cbnSrcAuthor, userId);
             tbxtest::Tick(f->cbnSrcStatut, 880003);
         },
         {9002, 9012, 9013}, ";Съставен от : Иван ПетровСтатут :Действащ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        // Without this reset each case would narrow the hits of the case before it.
        Exec("delete from " + Db()._USHName);
        Db()._USHUsed = false;
        c.set();
        Search();
        EXPECT_EQ(Hits(), c.found);
        EXPECT_TRUE(Db()._USHUsed);
        EXPECT_EQ(title, c.title);
    }
    // After another plug's criteria the hits only shrink.
    Clear();
    Exec("delete from " + Db()._USHName);
    // Stands for the hits left by another plug. The failed hand-over alone would find 9002 and
    // 9012; of these, just 9012 is already in the table, and 9002 must not be added.
    Exec(QString("insert into %1 values (9001), (9011), (9012)").arg(Db()._USHName));
    Db()._USHUsed = true;
    f->chkSrcSendFailed->setChecked(true);
    Search();
    EXPECT_EQ(Hits(), std::vector<int>{9012});
}

// A search without criteria must neither empty the table nor raise the flag, or the hits of others
// would be lost. It still has to supply columns and joins.
TEST_F(CPSearch, NoCriterionLeavesTheHitsAndGivesTheDefaultColumns)
{
    Exec(QString("insert into %1 values (9011)").arg(Db()._USHName));
    Search();
    EXPECT_EQ(Hits(), std::vector<int>{9011});
    EXPECT_FALSE(Db()._USHUsed);
    EXPECT_EQ(title, "");
    // Each extra column is written as an expression, "=" and its caption, ended by ";", so five
    // signs mean five columns.
    EXPECT_EQ(fields.count('='), 5);
    EXPECT_TRUE(fields.startsWith(" tts.tts_protdate as ProtocolDate=Протокол дата;")) << fields.toStdString();
    EXPECT_TRUE(from.contains("left join TOTessaro tts on tts.tts_id = D.Doc_Id"));
    EXPECT_TRUE(from.contains("NMResolAuth.res_id = tts.tts_author_id"));
    EXPECT_TRUE(from.contains("NMObjType.FCVal_ID = tts.tts_objtype"));
    EXPECT_FALSE(from.contains("NMStatut"));
    ASSERT_EQ(f->clbSrcFields->Count(), 18);
    EXPECT_EQ(f->grpSrcProt->title(), "Критерии по констативни протоколи");
}

// Runs the plug's columns and joins through the host's search, so the texts from GetAddCond are
// also proved to form a valid statement.
TEST_F(CPSearch, ThePrescriptionColumnReadsTheRequiredDocumentsAndTheFee)
{
    // Comes first, because it would also wipe the two ticks set below.
    f->sbDeselectAll->click();
    f->clbSrcFields->SetChecked(15, true);
    f->clbSrcFields->SetChecked(16, true);
    f->chkSrcRegDate->setChecked(true);
    // Wide enough for the three added protocols and the fixture's 9002, hence four rows.
    Period(f->dtpSrcFrom, f->dtpSrcTo, 2023, 1, 1, 2024, 12, 31);
    tbxhost::TSearchResult r = tbxhost::RunDocumentSearch(Db(), {plug.get()}, tbxhost::THostCriteria{});
    // Keyed by document id, so the checks do not depend on the order of the rows.
    std::map<int, std::pair<QString, QString>> got;
    for (r.Rows->First(); !r.Rows->Eof(); r.Rows->Next())
        got[r.Rows->FieldByName("doc_id").AsInteger()] = {r.Rows->FieldByName("ttspresc").AsString(),
                                                         r.Rows->FieldByName("ttsdeadline").AsString()};
    ASSERT_EQ(got.size(), 4u);
    // The text is put together from tts_docs and tts_taxsecpart: '0' with 'T' gives the fee alone,
    // '1,2' with 'T' gives both parts, and '3' with 'F' gives the documents alone.
    EXPECT_EQ(got[9011].first, "Да заплати втора половина от дължима сума") << "a list of only 0 requires nothing";
    EXPECT_EQ(got[9012].first, "Да представи необходимите документи и да заплати втора половина от дължима сума");
    EXPECT_EQ(got[9012].second, "01.07.2024");
    EXPECT_EQ(got[9013].first, "Да представи необходимите документи");
    EXPECT_EQ(got[9002].first, "");
    // A null deadline comes out as an empty text.
    EXPECT_EQ(got[9011].second, "");
    EXPECT_TRUE(r.Captions.contains("Предписание"));
}

TEST_F(CPSearch, AFailedStatementIsRaisedAndLeavesTheHitTableAsItWas)
{
    // With the hit table gone, the criterion's statement has to fail on the server.
    Exec("drop table " + Db()._USHName);
    f->chkSrcSendFailed->setChecked(true);
    QString a, b, c;
    // The error must reach the caller, as an empty result would look like a search that found
    // nothing.
    EXPECT_ANY_THROW(plug->GetAddCond(a, b, c));
    // The flag goes up only after a statement has succeeded; raised here, it would make the next
    // criterion narrow hits that were never written.
    EXPECT_FALSE(Db()._USHUsed);
}
