// The host's document search across plug-ins: the hit table is emptied, each
// plug gets fresh empty strings, the first plug with criteria inserts its
// hits, the next narrows them, and the hits come back joined with the
// documents and the extra columns.
#include "host/app/HostSearch.h"

#include "host/hqbase/DBBaseMan.h"
#include "tests/support/TestDb.h"

using namespace tbxhost;

namespace {

// A plug that narrows the hit table by one subquery, as the forms do.
class TFakeSearchPlug : public tbx::tPlugBase {
public:
    TFakeSearchPlug(tbx::TDBBaseMan& db, QString subquery, QString fields, QString from, QString ttl)
        : db_(db), subquery_(std::move(subquery)), fields_(std::move(fields)), from_(std::move(from)), ttl_(std::move(ttl)) {}
    // The flag on the shared connection decides the step: while it is down, the subquery's ids are
    // inserted into the hit table, and once it is up, ids outside the subquery are deleted. Plugs
    // asked in turn therefore intersect their hits.
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override
    {
        // Recorded before the outputs are overwritten below, so it shows what the host passed in.
        receivedEmpty = addfields.isEmpty() && addfrom.isEmpty() && ttl.isEmpty();
        flagSeen = db_._USHUsed;
        // A plug without criteria touches neither the table nor the flag, so the next plug with
        // criteria still inserts.
        if (!subquery_.isEmpty()) {
            if (db_._USHUsed)
                db_.ExecSql("delete from " + db_._USHName + " where did not in (" + subquery_ + ")");
            else
                db_.ExecSql("insert into " + db_._USHName + " " + subquery_);
            // Raised even when the insert found no rows; this tells "criteria that matched
            // nothing" from "no criteria at all".
            db_._USHUsed = true;
        }
        addfields = fields_;
        addfrom = from_;
        ttl = ttl_;
        return false;
    }
    QString GetVer() override { return QString(); }
    bool receivedEmpty = false;
    bool flagSeen = false;

private:
    // Held by reference, so the connection must outlive the plug.
    tbx::TDBBaseMan& db_;
    QString subquery_, fields_, from_, ttl_;
};

class HostSearch : public tbxtest::DbTest {
protected:
    // Returns the new doc_id. The texts go into the SQL unescaped, so they must hold no single
    // quote.
    int Doc(const QString& number, int plugId, const QString& about, const QString& date = "2026-03-05 10:00")
    {
        return Scalar(QString("insert into documents (doc_idtxt, doc_plugid, doc_about, doc_dtzav) values ('%1', %2, '%3', '%4') "
                              "returning doc_id")
                          .arg(number)
                          .arg(plugId)
                          .arg(about, date))
            .toInt();
    }
    // Sorted, so the tests don't depend on row order. The walk leaves the cursor at the end, and a
    // caller that reads fields afterwards must call First again.
    std::vector<int> Ids(const TSearchResult& r)
    {
        std::vector<int> ids;
        for (r.Rows->First(); !r.Rows->Eof(); r.Rows->Next()) ids.push_back(r.Rows->Fields(0).AsInteger());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace

TEST_F(HostSearch, FirstPlugInsertsSecondNarrowsAndExtraColumnsFollow)
{
    const int a = Doc("А-1", 21, "кола на тротоар");
    const int b = Doc("А-2", 21, "кола на зелена площ");
    const int c = Doc("А-3", 21, "павилион");
    // Matches 'кола%' like the first two but has plug id 20, so the first subquery must leave it
    // out.
    Doc("К-1", 20, "кола");
    // A stale hit of an earlier search must not survive.
    Db().ExecSql("insert into " + Db()._USHName + " values (" + QString::number(c) + ")");
    // With the flag still up, the first plug would delete instead of insert, and only the stale
    // row would be there to narrow.
    Db()._USHUsed = true;

    // Inserts a and b; the second plug then deletes b, whose text lacks "тротоар".
    TFakeSearchPlug first(Db(), "select doc_id from documents where doc_plugid = 21 and doc_about like 'кола%'",
                          " upper(doc_about) as ab=Относно с главни", "", "АУАН : кола");
    // These fields begin with a semicolon and the first plug's with a space; both must still come
    // out as one column each.
    TFakeSearchPlug second(Db(), "select doc_id from documents where doc_about like '%тротоар%'",
                           ";length(doc_about) as ln=Дължина", "left join regind_nom ri on ri.regind_id = d.doc_regind",
                           "място тротоар");
    TSearchResult r = RunDocumentSearch(Db(), {&first, &second}, THostCriteria{});

    EXPECT_TRUE(first.receivedEmpty);
    EXPECT_TRUE(second.receivedEmpty);
    EXPECT_FALSE(first.flagSeen);   // the host cleared the flag
    EXPECT_TRUE(second.flagSeen);
    EXPECT_EQ(Ids(r), std::vector<int>{a});
    ASSERT_EQ(r.Captions.size(), BaseColumnCount() + 2);
    EXPECT_EQ(r.Captions[BaseColumnCount()], "Относно с главни");
    EXPECT_EQ(r.Captions[BaseColumnCount() + 1], "Дължина");
    r.Rows->First();
    EXPECT_EQ(r.Rows->FieldByName("ab").AsString(), "КОЛА НА ТРОТОАР");
    // Characters, not bytes: 4 + 1 + 2 + 1 + 7 = 15 for "кола на тротоар".
    EXPECT_EQ(r.Rows->FieldByName("ln").AsInteger(), 15);
    EXPECT_EQ(r.Rows->FieldByName("doc_kind").AsString(), "АУАН");
    EXPECT_EQ(r.Title, "АУАН : кола; място тротоар");
    (void)b;
}

TEST_F(HostSearch, WithoutPlugCriteriaTheHostCriteriaAlone)
{
    const int a = Doc("А-10", 21, "едно", "2026-01-10 09:00");
    const int b = Doc("А-11", 21, "две", "2026-02-20 23:59");
    const int k = Doc("К-10", 20, "три", "2026-02-01 08:00");
    // Its empty subquery leaves the hit table unused, so only the host's own criteria can narrow
    // the results below.
    TFakeSearchPlug idle(Db(), "", "", "", "");
    THostCriteria c;
    EXPECT_EQ(Ids(RunDocumentSearch(Db(), {&idle}, c)), (std::vector<int>{a, b, k}));
    c.PlugId = 21;
    EXPECT_EQ(Ids(RunDocumentSearch(Db(), {&idle}, c)), (std::vector<int>{a, b}));
    // Zero lifts the restriction to one kind, so k can come back.
    c.PlugId = 0;
    c.DateFrom = tbx::EncodeDate(2026, 2, 1);
    c.DateTo = tbx::EncodeDate(2026, 2, 20);   // the whole last day counts
    // a, of 10 January, falls before the range; b, at 23:59 on the last day, is still inside.
    EXPECT_EQ(Ids(RunDocumentSearch(Db(), {&idle}, c)), (std::vector<int>{b, k}));
    c = THostCriteria{};
    c.Number = "а-1";   // part of the number, letter case aside
    EXPECT_EQ(Ids(RunDocumentSearch(Db(), {&idle}, c)), (std::vector<int>{a, b}));
    // Pasted into the SQL unescaped, the quote would end the literal and the "or" would match
    // every row.
    c.Number = "x' or '1'='1";   // typed text is data
    EXPECT_TRUE(Ids(RunDocumentSearch(Db(), {&idle}, c)).empty());
}

TEST_F(HostSearch, PlugCriteriaThatMatchNothingGiveNoHits)
{
    Doc("А-20", 21, "едно");
    TFakeSearchPlug none(Db(), "select doc_id from documents where doc_about = 'няма такъв'", "", "", "нищо");
    TSearchResult r = RunDocumentSearch(Db(), {&none}, THostCriteria{});
    // The flag is up over an empty hit table, which must mean no hits and not an unrestricted
    // search.
    EXPECT_EQ(r.Rows->RecordCount(), 0);
}

TEST(HostSearchFields, ExtraColumnsAreParsedAtTheLastEqualsSign)
{
    // The "=" in "a=1" stays in the expression because only the last one splits off the caption.
    // The empty pieces after the closing semicolons add no column.
    auto cols = ParseAddFields(" objk_text as object=Вид обект;case when a=1 then 'x' end as q=Знак;;");
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0].Expr, "objk_text as object");
    EXPECT_EQ(cols[0].Caption, "Вид обект");
    EXPECT_EQ(cols[1].Expr, "case when a=1 then 'x' end as q");
    EXPECT_EQ(cols[1].Caption, "Знак");
    EXPECT_TRUE(ParseAddFields("   ").empty());
}
