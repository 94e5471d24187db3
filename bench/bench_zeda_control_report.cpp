// The control-and-sanction report over a year of an office: 100,000 control
// records and 100,000 each of acts, constatation documents and fine tickets
// (50 employees, 10 ordinances, 6 districts, 4 object kinds). "Справка" up to
// the built cross-tab, with no limit and with a district, against the same
// statement run bare through libpq with every cell read (goal: at most 1.2).
#include "bench/BenchMain.h"
#include "zeda/registers/uZEDAControl.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedDialogs.h"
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

// Loads a year of generated office data, builds the report form once and times its report against
// the bare statement, first for all districts and then for district 3. Both sides take their SQL
// from the form class's ReportSql, so the difference in time is what the form adds in building the
// condition, reading the rows and making the cross-tab. The form is shared and keeps its filters
// from one benchmark to the next, so each form benchmark sets them through limitTo before its
// loop. main runs the report once before any timing and releases everything in reverse order of
// creation.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<zeda::TfrmZEDAControl> g_form;

constexpr int kRows = 100000;

void fill(TDBBaseMan& db)
{
    // The three document tables share one id range: acts take 1 to 100000, constatation documents
    // 100001 to 200000 and tickets 200001 to 300000, matching doc_plugid 21, 20 and 25 in
    // documents. The offsets in the later inserts must stay in step with that case expression. In
    // strings passed to arg, the remainder sign needs the space after it, since "%5" would be
    // taken for a place marker while "% 5" is left alone.
    const QString script[] = {
        "insert into subdev(sd_id, sd_text) select g, 'Район ' || g from generate_series(1, 6) g",
        "insert into destination_nom(dest_id, dest_txt, dest_subd) select g, 'Отдел ' || g, g from generate_series(1, 6) g",
        "insert into resolutors_nom(res_id, res_txt, res_group, res_class) select g, 'Служител ' || g, 1 + g % 6, 1 from generate_series(1, 50) g",
        "insert into objectkind_nom(objk_id, objk_text) select g, 'Вид ' || g from generate_series(1, 4) g",
        "insert into fclfvalues(fcval_id, fcval_cid, fcval_text) select 1000 + g, 108, 'Наредба ' || g from generate_series(1, 10) g",
        "insert into fclfvalues(fcval_id, fcval_cid, fcval_text) values (2001, 25000000, 'Фиш'), (2002, 26000000, 'Фиш (ОД)')",
        QString("insert into zedacontrol(zc_date, zc_resid, zc_subdevid, zc_objkind, zc_naredbaid, zc_kvitcount, zc_kvitsum) "
                "select timestamp '2025-01-01' + (g % 365) * interval '1 day', 1 + g % 50, 1 + (g % 50) % 6, case when g % 5 = 0 then -1 else 1 + g % 4 end, "
                "1001 + g % 10, 1 + g % 7, 10 * (1 + g % 7) from generate_series(1, %1) g").arg(kRows),
        QString("insert into documents(doc_id, doc_plugid) select g, case when g <= %1 then 21 when g <= 2 * %1 then 20 else 25 end "
                "from generate_series(1, 3 * %1) g").arg(kRows),
        QString("insert into actdoc(actd_id, actd_creatorid, actd_naredba, actd_datetime, actd_rajonid, actd_objkind, actd_wrong) "
                "select g, 1 + g % 50, 1001 + g % 10, timestamp '2025-01-01' + (g % 365) * interval '1 day' + interval '10 hours', "
                "1 + (g % 50) % 6, 1 + g % 4, case when g % 40 = 0 then 1 else 0 end from generate_series(1, %1) g").arg(kRows),
        QString("insert into constationdocs(cntd_id, cntd_creator, cntd_naredba, cntd_datetime, cntd_subdevid, cntd_objkind) "
                "select %1 + g, 1 + g % 50, 1001 + g % 10, timestamp '2025-01-01' + (g % 365) * interval '1 day' + interval '9 hours', "
                "1 + (g % 50) % 6, 1 + g % 4 from generate_series(1, %1) g").arg(kRows),
        QString("insert into fishdoc(fd_id, fd_type, fd_globa, fd_naredba, fd_date, fd_creator, fd_subdevid) "
                "select 2 * %1 + g, case when g % 3 = 0 then 2002 else 2001 end, 20 + g % 5, 1001 + g % 10, "
                "timestamp '2025-01-01' + (g % 365) * interval '1 day' + interval '14 hours', 1 + g % 50, 1 + (g % 50) % 6 "
                "from generate_series(1, %1) g").arg(kRows),
        "select setval('gen_documents_id', 400000)",
        "analyze",
    };
    // The rows spread evenly by remainder. The employee is 1 + g % 50 and the district 1 + (g %
    // 50) % 6, so one employee's records stay in one district: g % 50 = 7 gives employee 8 and
    // district 2. District 3 gets the remainders 2, 8, 14 and so on to 44, eight of 50, or 16,000
    // of the 100,000 rows of each source. Days run from 0 to 364, so all dates fall in 2025.
    for (const QString& s : script)
        db.ExecSql(s);
}

long long bare(const QByteArray& sql)
{
    // PQexec returns only when the whole result is in client memory, so the transfer is part of
    // the measured time. A failed statement has no tuples and yields 0.
    PGresult* r = PQexec(g_db->Connection(), sql.constData());
    long long chars = 0;
    const int n = PQntuples(r), m = PQnfields(r);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            chars += PQgetlength(r, i, j);
    PQclear(r);
    // The sum depends on every cell, and the caller hands it to DoNotOptimize, so the loop cannot
    // be optimized away. The row count is added so that rows of empty or null cells, whose length
    // is 0, still show.
    return chars + n;
}

void limitTo(int district)
{
    // Date and employee limits are switched off, leaving the district as the only condition; -1
    // means no district. This has to match the condition text given to ReportSql in the bare
    // benchmarks.
    g_form->chkUseDate->setChecked(false);
    g_form->srccbSubd->Set_ID(district);
    g_form->srccbRes->SetCheckedItemsbyids(QString());
    g_form->srccbRes->SetItemIndex(-1);
}

void BM_ReportBare(benchmark::State& state)
{
    // The text is built once outside the loop, so only execution and reading are timed. An empty
    // condition gives the report without a limit.
    const QByteArray sql = zeda::TfrmZEDAControl::ReportSql(QString()).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(sql));
}
// Wall time is used because much of the work is done in the database server's process, which the
// CPU time of this one would not include.
BENCHMARK(BM_ReportBare)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_ReportForm(benchmark::State& state)
{
    limitTo(-1);
    for (auto _ : state)
        g_form->btnExecuteClick();
    // Taken after the loop, so the count comes from the last run and costs no measured time.
    state.counters["rows"] = g_form->ReportRows()->RecordCount();
}
BENCHMARK(BM_ReportForm)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_DistrictBare(benchmark::State& state)
{
    // This is the condition for limitTo(3), written by hand; changing the district in one place
    // means changing it in the other.
    const QByteArray sql = zeda::TfrmZEDAControl::ReportSql(QStringLiteral(" where  (vSubd = 3)")).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(sql));
}
BENCHMARK(BM_DistrictBare)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_DistrictForm(benchmark::State& state)
{
    limitTo(3);
    for (auto _ : state)
        g_form->btnExecuteClick();
    state.counters["rows"] = g_form->ReportRows()->RecordCount();
}
BENCHMARK(BM_DistrictForm)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        auto ratio = [&](const char* form, const char* bareName) {
            const double f = ms_[form], b = ms_[bareName];
            // A bare time of 0 prints a ratio of 0.00 instead of dividing by it. With 115 ms
            // against 100 ms the ratio is 1.15, within the goal.
            std::printf("%-16s form %.1f ms, bare %.1f ms, ratio %.2f (goal at most 1.2)\n", form, f, b, b > 0 ? f / b : 0.0);
        };
        std::printf("\n%d rows of each source\n", kRows);
        ratio("BM_ReportForm", "BM_ReportBare");
        ratio("BM_DistrictForm", "BM_DistrictBare");
    }

};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SetDecimalSeparator(QChar('.'));
    g_database = std::make_unique<tbxtest::TestDatabase>();
    g_db = g_database->Connect();
    fill(*g_db);
    g_hqe = std::make_unique<tHQExpBase>(*g_db, 1);
    g_form = std::make_unique<zeda::TfrmZEDAControl>();
    g_form->Init(g_hqe.get());
    TScriptedDialogs dialogs;   // a failing report would ask; none is expected
    limitTo(-1);
    // This untimed run also brings the tables into the server's cache; otherwise the first
    // benchmark, a bare one, would bear that cost alone. The line below prints -1 if no row set
    // was built.
    g_form->btnExecuteClick();
    std::printf("report rows: %d\n", g_form->ReportRows() ? g_form->ReportRows()->RecordCount() : -1);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The form goes first and the database last, each before what it was built on, and all while
    // app is still alive.
    g_form.reset();
    g_hqe.reset();
    g_db.reset();
    g_database.reset();
    return 0;
}
