// The blank-form and receipt-book registers at the size of a real office:
// the blank report over 500,000 blanks and the interval and year reports over
// 200,000 movements, each up to its filled grid, against the same statement
// run bare through libpq with every cell read (goal: at most 1.5 times); and a
// hand-out of 100,000 numbers against the bare insert (goal: at most 1.2).
#include "bench/BenchMain.h"
#include "zeda/registers/frmZEDAVoucher.h"
#include "zeda/registers/uZEDABlanks.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/kit/TIntEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/VerticalGrid.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace tbx;

namespace {

// Times the reports of two forms, up to the filled grid, next to the same SQL sent through libpq,
// and a hand-out of numbers next to one plain insert. The SQL constants have their dates written
// in, so they match the forms only while main sets the same period on the voucher form. The
// hand-out writes blanks of type 3, which the seeded data leaves unused, and deletes them after
// each round. main fills the database and opens both forms before any benchmark runs.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<zeda::TfrmZEDABlanks> g_blanks;
std::unique_ptr<zeda::TVoucherForm> g_vouchers;

constexpr int kBlanks = 500000;
constexpr int kMoves = 200000;
constexpr int kHandOut = 100000;

void fill(TDBBaseMan& db)
{
    // Blanks fall on types 1 and 2 only. Every third one is returned: blank 6 is given on 7
    // January 2025 and returned on 7 June by person 7. Movements go by g % 3: 0 is an income of 30
    // with a document number, 1 an outcome with a number range, 2 an outcome without one. Movement
    // 4 covers 400 to 449, and 50 numbers at 0.5 give its sum of 25.
    const QString script[] = {
        "insert into subdev(sd_id, sd_text) select g, 'Район ' || g from generate_series(1, 8) g",
        "insert into destination_nom(dest_id, dest_txt, dest_subd) select g, 'Отдел ' || g, g from generate_series(1, 8) g",
        "insert into resolutors_nom(res_id, res_txt, res_group, res_class) select g, 'Служител ' || g, 1 + g % 8, 2 from generate_series(1, 60) g",
        "insert into zedablanktypes(zbt_id, zbt_name, zbt_prefix, zbt_numlength, zbt_checkgiventosubdev, zbt_usetype, zbt_blankprice) values "
        "(1, 'АУАН', 'АБ', 7, 'F', null, 0), (2, 'Фиш', 'Ф', 6, 'T', null, 0), (3, 'Проба', 'П', 7, 'F', null, 0), (11, 'Книжка', '', 0, 'F', 2, 0.5)",
        QString("insert into zedablanks(zb_blanktype, zb_blankyear, zb_number, zb_textnumber, zb_givendate, zb_givensubdev, zb_giventoperson, "
                "zb_givenbyperson, zb_group, zb_returneddate, zb_returnedtoperson, zb_returnedbyperson) "
                "select 1 + g % 2, 2025, g, 'АБ' || lpad(g::text, 7, '0'), date '2025-01-01' + g % 365, 2 + g % 7, 1 + g % 60, 1, g / 100, "
                "case when g % 3 = 0 then date '2025-06-01' + g % 180 end, case when g % 3 = 0 then 1 end, case when g % 3 = 0 then 1 + g % 60 end "
                "from generate_series(1, %1) g").arg(kBlanks),
        QString("insert into zedavouchers(zv_actiontype, zv_regdate, zv_personid, zv_subdev, zv_subdevperson, zv_outcomesum, zv_incomesum, "
                "zv_blanktype, zv_singleprice, zv_startnumber, zv_endnumber, zv_vouchercount, zv_voucheryear, zv_docdate, zv_docnum) "
                "select g % 3, date '2024-01-01' + g % 700, 1, 2 + g % 7, 1 + g % 60, case when g % 3 > 0 then 25 else 0 end, "
                "case when g % 3 = 0 then 30 else 0 end, case when g % 3 = 1 then 11 end, case when g % 3 = 1 then 0.5 end, "
                "case when g % 3 = 1 then (g * 100)::text end, case when g % 3 = 1 then (g * 100 + 49)::text end, "
                "case when g % 3 = 1 then 50 end, case when g % 3 = 1 then 2024 end, case when g % 3 = 0 then date '2024-01-01' + g % 700 end, "
                "case when g % 3 = 0 then g::text end from generate_series(1, %1) g").arg(kMoves),
        "analyze",
    };
    for (const QString& s : script)
        db.ExecSql(s);
}

// A statement bare through libpq, every cell read.
long long bare(const QByteArray& sql)
{
    // For a string of several statements PQexec returns the result of the last one alone. For the
    // hand-out that is the commit, which has no rows, so the loop below does nothing.
    PGresult* r = PQexec(g_db->Connection(), sql.constData());
    long long chars = 0;
    const int n = PQntuples(r), m = PQnfields(r);
    // The whole result is already in memory here, so the loop measures the reading of the cells. A
    // NULL cell has length 0, and the ternary adds nothing to the sum; its only effect is the call
    // of PQgetvalue.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            chars += PQgetlength(r, i, j) + (PQgetvalue(r, i, j) ? 0 : 0);
    PQclear(r);
    // The sum depends on the cell lengths and the row count, so handing it to DoNotOptimize keeps
    // the reading from being optimized away.
    return chars + n;
}

// resolutors_nom is joined three times because a blank names three persons: who received it, who
// gave it out and who returned it. The left joins keep the two thirds of the blanks that have no
// return.
const QByteArray kBlankReport =
    "select zb_textnumber, zbt.zbt_name, sd_text, zb_givendate, rngivento.res_txt as giventoperson, zb_returneddate, "
    "rn1.res_txt as returnedbyperson, rn2.res_txt as givenbyperson, zb_blankyear, zb_group "
    "from zedablanks left join resolutors_nom rn1 on rn1.res_id = zb_returnedbyperson left join resolutors_nom rn2 on rn2.res_id = zb_givenbyperson "
    "left join subdev sd on sd_id = zb_givensubdev left join resolutors_nom rngivento on rngivento.res_id = zb_giventoperson "
    "left join zedablanktypes zbt on zbt.zbt_id = zb_blanktype  order by zb_blanktype, zb_blankyear, zb_number, sd_text";
// Gives 134,033 rows for the 200,000 movements. Those with a document number or a number range
// stay single; the rest merge when date and section agree, as movements 2 and 2102 do, which
// leaves 700 groups of them. The seeded dates end on 30 November 2025, so the period drops
// nothing.
const QByteArray kInterval =
    "select sum(zv_outcomesum) as VoucherOutcome, sum(zv_incomesum) as VoucherIncome, zbt_name, sd_text, zv_regdate, zv_subdev, zv_actiontype, "
    "zv_startnumber, zv_endnumber, zv_voucheryear, zv_docdate, zv_docnum from zedavouchers left join zedablanktypes on zbt_id = zv_blanktype "
    "left join subdev on sd_id = zv_subdev where (zv_regdate >= '2024-01-01') and (zv_regdate <= '2025-12-31') and (1 = 1) "
    "group by zv_actiontype, zbt_name, sd_text, zv_regdate, zv_subdev, zv_startnumber, zv_endnumber, zv_voucheryear, zv_docdate, zv_docnum "
    "order by sd_text, zv_regdate, zv_actiontype";
// The first statement gives a row per section, 7 in all, the second a row per section and
// employee. That makes 420, since g % 7 and g % 60 repeat together after 420 movements.
const QByteArray kYear[] = {
    "select sd_text, sum(zv_outcomesum) as YearOutcome, sum(zv_incomesum) as YearIncome, (sum(zv_outcomesum) - sum(zv_incomesum)) as YearDiff "
    "from zedavouchers left join subdev on sd_id = zv_subdev where (zv_regdate >= '2024-01-01') and (zv_regdate <= '2025-12-31') and (1 = 1) "
    "group by sd_text, zv_subdev order by sd_text",
    "select res_txt, sum(zv_outcomesum) as EmployeeOutcome, sum(zv_incomesum) as EmployeeIncome, (sum(zv_outcomesum) - sum(zv_incomesum)) as EmployeeDiff, "
    "sd_text from zedavouchers left join subdev on sd_id = zv_subdev left join resolutors_nom on zv_subdevperson = res_id "
    "where (zv_regdate >= '2024-01-01') and (zv_regdate <= '2025-12-31') and (1 = 1) group by sd_text, zv_subdev, res_txt order by sd_text, res_txt",
};

void BM_BlankReportBare(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(kBlankReport));
}
// Real time is needed because the database server works in a process of its own, and its share
// would not show in the CPU time of this one.
BENCHMARK(BM_BlankReportBare)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_BlankReportForm(benchmark::State& state)
{
    for (auto _ : state)
        g_blanks->CreateReport();
    // Read after the loop, so it shows the rows of the last report and adds nothing to the
    // measured time.
    state.counters["rows"] = g_blanks->cxGridReport->RowCount();
}
BENCHMARK(BM_BlankReportForm)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_IntervalBare(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(kInterval));
}
BENCHMARK(BM_IntervalBare)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_IntervalForm(benchmark::State& state)
{
    for (auto _ : state)
        g_vouchers->IntervalReport();
    state.counters["rows"] = g_vouchers->cxGridInterval->RowCount();
}
BENCHMARK(BM_IntervalForm)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_YearBare(benchmark::State& state)
{
    // Both statements count as one round, to stand against one call of YearReport.
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(kYear[0]) + bare(kYear[1]));
}
BENCHMARK(BM_YearBare)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_YearForm(benchmark::State& state)
{
    for (auto _ : state)
        g_vouchers->YearReport();
}
BENCHMARK(BM_YearForm)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void dropHandOut()
{
    g_db->ExecSql("delete from zedablanks where zb_blanktype = 3");
}

void BM_HandOutBare(benchmark::State& state)
{
    for (auto _ : state) {
        // The type row stays locked until the commit, and the numbers go in with a single insert.
        // greatest(7, length) matters because lpad cuts texts that are longer than asked: 42
        // becomes П0000042, while a number of eight digits would stay whole.
        bare(QString("begin; select zbt_id from zedablanktypes where zbt_id = 3 for update; "
                     "insert into zedablanks (zb_blanktype, zb_blankyear,zb_givendate,zb_givensubdev, zb_giventoperson, zb_givenbyperson, zb_number, "
                     "zb_textnumber, zb_group) select 3, 2030, date '2030-01-02', 2, 2, 1, n, 'П' || lpad(n::text, greatest(7, length(n::text)), '0'), 1 "
                     "from generate_series(1, %1) n order by n; commit")
                 .arg(kHandOut)
                 .toUtf8());
        // The delete is kept out of the time, but it has to run in each round, or the next one
        // would insert the same 100,000 numbers for 2030 again.
        state.PauseTiming();
        dropHandOut();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HandOutBare)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_HandOutForm(benchmark::State& state)
{
    auto& f = *g_blanks;
    // Set once, outside the measured loop, with the type, section, year, date and range of the
    // bare insert. The rounds rely on SaveGivenBlanks leaving these boxes as they are, since
    // nothing fills them again.
    f.cbnGivenType->Set_ID(3);
    f.cbnGivenSubDev->Set_ID(2);
    f.cbnGivenToPerson->setidx(2);
    f.ieGivenYear->SetIntValue(2030);
    f.dtpGivenDate->SetDate(EncodeDate(2030, 1, 2));
    f.inGivenFromNumber->SetIntValue(1);
    f.inGivenToNumber->SetIntValue(kHandOut);
    for (auto _ : state) {
        f.SaveGivenBlanks();
        state.PauseTiming();
        dropHandOut();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HandOutForm)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        auto ratio = [&](const char* form, const char* bareName, double goal) {
            const double f = ms_[form], b = ms_[bareName];
            std::printf("%-20s form %.1f ms, bare %.1f ms, ratio %.2f (goal at most %.1f)\n", form, f, b, b > 0 ? f / b : 0.0, goal);
        };
        std::printf("\n%d blanks, %d movements, a hand-out of %d\n", kBlanks, kMoves, kHandOut);
        ratio("BM_BlankReportForm", "BM_BlankReportBare", 1.5);
        ratio("BM_IntervalForm", "BM_IntervalBare", 1.5);
        ratio("BM_YearForm", "BM_YearBare", 1.5);
        ratio("BM_HandOutForm", "BM_HandOutBare", 1.2);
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
    g_blanks = std::make_unique<zeda::TfrmZEDABlanks>();
    g_blanks->Init(g_hqe.get());
    g_vouchers = std::make_unique<zeda::TVoucherForm>();
    g_vouchers->Init(g_hqe.get());
    // The same period as in kInterval and kYear. If one side changes the other has to follow, or
    // the two would time different rows.
    g_vouchers->vgRepFrom->SetValue(EncodeDate(2024, 1, 1).Value);
    g_vouchers->vgRepTo->SetValue(EncodeDate(2025, 12, 31).Value);
    // Both reports run once before the measuring, so their row counts can be printed and the cost
    // of a first run stays out of the form's times.
    g_blanks->CreateReport();
    g_vouchers->IntervalReport();
    std::printf("rows: blanks %d, movements %d\n", g_blanks->dxMemBlanksReport().RecordCount(), g_vouchers->cxGridInterval->DataSet()->RecordCount());
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The forms go first, then what they were built on: g_hqe, the connection under it and last
    // the database.
    g_vouchers.reset();
    g_blanks.reset();
    g_hqe.reset();
    g_db.reset();
    g_database.reset();
    return 0;
}
