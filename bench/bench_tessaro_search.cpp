// The protocol search at the size of a real register: 100,000 protocols by
// ten authors over two years. A search by two authors and a period, with the
// default result columns, runs through the form's getAddCond and the host's
// search, and is compared with the same statements run bare through libpq in
// the same process (goal: at most 1.2 times).
#include "bench/BenchMain.h"
#include "tessaro/protocol/ucpholder.h"
#include "tessaro/uTessaroBP.h"

#include "host/app/HostSearch.h"
#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace tbx;

namespace {

// Filled by main in this order and released in reverse, since the plugin is created on the context
// and the context on the connection.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<tessaro::tHQPlug> g_plug;
PGconn* g_bare = nullptr;

constexpr int kProtocols = 100000;

// Protocol g has the same id as document g, which is what the select joins on. Its author is 1 + g
// % 10, so author 2 has the protocols ending in 1 and author 5 those ending in 4. The witness is
// never the author: protocol 1 has author 2 and witness 5. At ten minutes each the protocols cover
// about 694 days from the start of 2024. Every third one has no mobile phone, so both branches of
// the phone column are met.
void fillRegister(TDBBaseMan& db)
{
    const QString script[] = {
        "insert into resolutors_nom(res_id, res_txt, res_class) select g, 'Инспектор ' || g, 2 from generate_series(1, 10) g",
        "insert into fclfvalues(fcval_id, fcval_cid, fcval_key, fcval_text) values (1, 17000001, 1, 'Хотел'), "
        "(2, 17000001, 2, 'Ресторант'), (3, 13000005, 1, 'Действащ')",
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav) "
                "select g, 'КП' || lpad(g::text, 6, '0'), 'КП' || lpad(g::text, 6, '0'), 13, "
                "timestamp '2024-01-01' + g * interval '10 minutes' from generate_series(1, %1) g").arg(kProtocols),
        QString("insert into totessaro(tts_id, tts_type, tts_protdate, tts_objid, tts_author_id, tts_witness1_id, "
                "tts_statut, tts_objtype, tts_objname, tts_objphone, tts_objmobphone) "
                "select g, null, timestamp '2024-01-01' + g * interval '10 minutes', g % 3000, 1 + g % 10, 1 + (g + 3) % 10, "
                "3, 1 + g % 2, 'Обект ' || (g % 3000), '02 ' || g, case when g % 3 = 0 then null else '0888 ' || g end "
                "from generate_series(1, %1) g").arg(kProtocols),
        "insert into hsettings(hsid, hs_num, hs_text) values (17000000, 1, '/bin/true')",
        "select setval('gen_documents_id', 200000)",
        "analyze",
    };
    for (const QString& s : script)
        db.ExecSql(s);
}

// The statements the form and the host run, written out by hand.
const char* kBareInsert = "insert into tmp_ush select tts_id from TOTessaro   where (tts_author_id in(2,5))"
                          "AND(TTS_PROTDATE between $1 and $2)";
// The ids come in through "in", so an id found twice would still give one row, and the left joins
// keep a document whose names are missing. The phone of protocol 1 is "02 1,0888 1", that of
// protocol 3 just "02 3".
const char* kBareSelect =
    "select d.doc_id, d.doc_idtxt, d.doc_dtzav, "
    "(select hk.pk_caption from hq_plugkinds hk where hk.pk_plugid = d.doc_plugid and hk.pk_register = 'F' "
    "order by hk.pk_order limit 1) as doc_kind, d.doc_about, "
    "(select string_agg(coalesce(nullif(dc.dc_name, ''), cr.cor_name), ', ' order by dc.dc_order, dc.dc_id) "
    "from doccor dc left join coresp cr on cr.cor_id = dc.dc_corid where dc.dc_docid = d.doc_id) as doc_cors, d.doc_plugid, "
    "tts.tts_protdate as ProtocolDate, NMResolAuth.res_txt as AuthorName, NMResolWitn1.res_txt as Witn1Name, "
    "NMObjType.FCVal_Text as ObjType, cast(case when coalesce(tts.tts_objphone,'')<>'' and coalesce(tts.tts_objmobphone,'')<>'' "
    "then tts.tts_objphone||','||tts.tts_objmobphone else coalesce(nullif(tts.tts_objphone,''),tts.tts_objmobphone) end "
    "as varchar(60)) as phone from documents d "
    "left join TOTessaro tts on tts.tts_id = D.Doc_Id "
    "left join resolutors_nom NMResolAuth on NMResolAuth.res_id = tts.tts_author_id "
    "left join resolutors_nom NMResolWitn1 on NMResolWitn1.res_id = tts.tts_witness1_id "
    "left join FCLFVALues NMObjType on NMObjType.FCVal_ID = tts.tts_objtype "
    "where 1=1 and d.doc_id in (select did from tmp_ush) order by d.doc_dtzav desc, d.doc_id desc limit 2000";

// Clears all authors before checking two, so that a repeated call leaves the same criteria; main
// and the form's benchmark both call it. Authors and period must stay equal to those written out
// in kBareInsert and bareSearch, or the check in main fails.
void setSearch()
{
    tessaro::TfrmCPHolder& f = *g_plug->Form();
    f.cbnSrcAuthor->SetAllChecked(false);
    // The author is looked up by id, so the order of the list doesn't matter.
    f.cbnSrcAuthor->SetCheckedItem(f.cbnSrcAuthor->IndexOfId(2), true);
    f.cbnSrcAuthor->SetCheckedItem(f.cbnSrcAuthor->IndexOfId(5), true);
    f.chkSrcRegDate->setChecked(true);
    f.dtpSrcFrom->SetDate(EncodeDate(2025, 3, 1));
    f.dtpSrcTo->SetDate(EncodeDate(2025, 4, 30));
}

// The criteria of the host are left at their defaults and one plugin is passed, so the choice of
// protocols comes from what setSearch put in the form.
int formSearch()
{
    tbxhost::TSearchResult r = tbxhost::RunDocumentSearch(*g_db, {g_plug.get()}, tbxhost::THostCriteria{});
    return r.Total;
}

int bareSearch()
{
    // Removes the ids of the previous call, which would otherwise pile up in the table from
    // iteration to iteration.
    PQclear(PQexec(g_bare, "delete from tmp_ush"));
    // "between" includes both ends, so the upper one is the last millisecond of 30 April and the
    // whole day counts. The period holds protocols 61200 to 69983; authors 2 and 5 have 1757 of
    // them.
    const char* values[] = {"2025-03-01 00:00:00", "2025-04-30 23:59:59.999"};
    PGresult* ins = PQexecParams(g_bare, kBareInsert, 2, nullptr, values, nullptr, nullptr, 0);
    // An error is printed and the search goes on. With the table just emptied, a failed insert
    // leads to 0 hits, which main refuses.
    if (PQresultStatus(ins) != PGRES_COMMAND_OK)
        std::fprintf(stderr, "bare insert: %s\n", PQerrorMessage(g_bare));
    PQclear(ins);
    PGresult* r = PQexecParams(g_bare, kBareSelect, 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "bare select: %s\n", PQerrorMessage(g_bare));
    // The number of rows equals the number of hits only while it stays under the select's limit of
    // 2000, as 1757 does. More hits would cap this count.
    const int rows = PQntuples(r);
    long long sink = 0;
    // Every value is decoded to a QString, so that the bare side also pays for turning the answer
    // into texts. The sum and DoNotOptimize keep the compiler from dropping that work.
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < PQnfields(r); ++c)
            sink += QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c)).size();
    benchmark::DoNotOptimize(sink);
    PQclear(r);
    return rows;
}

void BM_ProtocolSearchBare(benchmark::State& state)
{
    int hits = 0;
    for (auto _ : state)
        hits = bareSearch();
    state.counters["hits"] = hits;
}
BENCHMARK(BM_ProtocolSearchBare)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_ProtocolSearchForm(benchmark::State& state)
{
    // The criteria are set once, outside the timed loop, so only the search itself is measured.
    setSearch();
    int hits = 0;
    for (auto _ : state)
        hits = formSearch();
    state.counters["hits"] = hits;
}
// The time limit and "real_time" end up in the run's name, so a change here has to be repeated in
// the keys of Summarize.
BENCHMARK(BM_ProtocolSearchForm)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        const double f = ms_["BM_ProtocolSearchForm/min_time:2.000/real_time"];
        const double b = ms_["BM_ProtocolSearchBare/min_time:2.000/real_time"];
        std::printf("\n%d protocols: form %.2f ms, bare %.2f ms, ratio %.2f (goal at most 1.2)\n", kProtocols, f, b,
                    b > 0 ? f / b : 0.0);
    }
};

} // namespace

// Builds the database, the context and the form by hand, so that a failure in the set-up or a
// difference in the hits can return 1 before any measuring.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An exception from the set-up is reported on stderr and ends the program; the measured part
    // below lies outside this block.
    try {
        g_database = std::make_unique<tbxtest::TestDatabase>();
        g_db = g_database->Connect();
        fillRegister(*g_db);
        g_hqe = std::make_unique<tHQExpBase>(*g_db, 1);
        g_plug = std::make_unique<tessaro::tHQPlug>();
        // The plugin needs the context before its form is prepared by SetSPanBeforeShow; BackSPan
        // is called at the end, before the plugin is destroyed.
        g_plug->create(g_hqe.get());
        g_plug->SetSPanBeforeShow();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_tessaro_search: %s\n", e.what());
        return 1;
    }
    g_bare = PQconnectdb(g_database->ConnInfo().toUtf8().constData());
    // Both settings belong to the session: the date style shapes the texts that this connection
    // returns, and a temporary table is visible to its own connection alone. They must therefore
    // be sent over g_bare, and before the first bareSearch.
    PQclear(PQexec(g_bare, "set datestyle to ISO, YMD"));
    PQclear(PQexec(g_bare, "create temporary table tmp_ush (did integer)"));
    // Both ways find the same protocols.
    setSearch();
    const int form = formSearch();
    const int bare = bareSearch();
    std::fprintf(stderr, "hits: form %d, bare %d\n", form, bare);
    // Compares the numbers of hits. Zero is refused as well, since two empty results would agree
    // without showing anything.
    if (form != bare || form == 0) {
        std::fprintf(stderr, "the form and the bare statements find different protocols\n");
        return 1;
    }
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PQfinish(g_bare);
    // The form is put back and the plugin destroyed while the context still stands, then the
    // context, the connection and the database follow.
    g_plug->BackSPan();
    g_plug.reset();
    g_hqe.reset();
    g_db.reset();
    g_database.reset();
    return 0;
}
