// The tourist-object report over 20,000 objects, each with its address and
// holder: "Създай справка" with no criteria against the report's statement
// alone (goal: at most 1.2 times), and its workbook export against bare
// libxlsxwriter writing the same cells (goal: at most 1.1 times). The
// heap the report's rows and the bare statement's rows hold is printed too.
#include "bench/BenchMain.h"
#include "vnobjects/report/frmSprawki.h"

#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridExport.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cmath>
#include <malloc.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace tbx;

namespace {

// Each of the next objects depends on the ones before it: the connection on the database, the
// context on the connection, the form on the context. main releases them in the reverse order.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<vnobjects::TfrmObjReport> g_form;
std::unique_ptr<QTemporaryDir> g_dir;

constexpr int kObjects = 20000;

void fillRegister(TDBBaseMan& db)
{
    // The formulas agree with each other. Object 10 has street id 1011, which is "Улица 11", and
    // its address text also says "Улица 11"; its zone is 642 in both tables. Each object has one
    // address and one holder, so the report should give one row per object. The document dates
    // step by three hours, so every eighth one falls on midnight.
    const QString script[] = {
        "insert into subdev(sd_id, sd_text, sd_rajonid) values (2, 'Сектор', null)",
        "insert into destination_nom(dest_id, dest_txt, dest_subd) values (3, 'Отдел', 2)",
        "insert into resolutors_nom(res_id, res_txt, res_group, res_class) values (1, 'Иван Петров', 3, 2)",
        "insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values "
        "(880001, 17000001, 1, 'Хотел'), (880002, 17000003, 3, '3 звезди'), (880003, 13000005, 7, 'Действащ'), (880010, 1, 1, 'бул.')",
        "insert into zone_nom (zn_id, zn_txt) select 640 + g, 'Зона ' || g from generate_series(1, 9) g",
        "insert into municipality (mun_id, mun_txt) values (601, 'Столична')",
        "insert into city (city_id, city_txt, city_munid) values (611, 'София', 601)",
        "insert into rajons (rj_id, rj_text, rj_munid) select 620 + g, 'Район ' || g, 601 from generate_series(1, 9) g",
        "insert into neighborhoods (nbh_id, nbh_txt, nbh_cityid) values (631, 'Центъра', 611)",
        "insert into streets (strt_id, strt_txt, strt_type) select 1000 + g, 'Улица ' || g, 880010 from generate_series(1, 500) g",
        QString("insert into addresses (adr_id, adr_mun, adr_city, adr_rajon, adr_zone, adr_nbh, adr_street, adr_number, adr_entr, "
                "adr_floor, adr_apart, adr_postcode, adr_comment) select g, 601, 611, 621 + mod(g, 9), 641 + mod(g, 9), 631, "
                "1001 + mod(g, 500), (1 + mod(g, 150))::text, 'А', (1 + mod(g, 8))::text, (1 + mod(g, 40))::text, '1000', "
                "case when mod(g, 4) = 0 then 'вход от двора' end from generate_series(1, %1) g").arg(kObjects),
        QString("insert into vnobjects (vnobj_id, vnobj_name, vnobj_city, vnobj_address, vnobj_phone, vnobj_mol, vnobj_type, "
                "vnobj_statnum, vnobj_udnum, vnobj_categ, vnobj_gsm, vnobj_zone, vnobj_email, vnobj_currstatut, vnobj_capacity, "
                "vnobj_addressid, vnobj_kzpletter, vnobj_categdoc, vnobj_categdocdate) select g, 'Хотел „Обект ' || g || '“', 'София', "
                "'бул. Улица ' || (1 + mod(g, 500)) || ' ' || (1 + mod(g, 150)), '02 981 ' || g, 'Мария Иванова', 880001, 'СТ-' || g, "
                "lpad(g::text, 6, '0'), 880002, '0888 ' || g, 641 + mod(g, 9), 'obj' || g || '@example.bg', 880003, 20 + mod(g, 200), g, "
                "'Писмо ' || g, 'КП-' || g, timestamp '2020-01-01' + g * interval '3 hours' from generate_series(1, %1) g").arg(kObjects),
        QString("insert into coresp (cor_id, cor_name, cor_egn, cor_city, cor_addr) select 1000 + g, 'Фирма ' || g || ' ЕООД', "
                "lpad((200000000 + g)::text, 9, '0'), 'София', 'ул. Шипка ' || g from generate_series(1, %1) g").arg(kObjects),
        QString("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) select g, 1000 + g from generate_series(1, %1) g").arg(kObjects),
        "select setval('gen_coresp_id', 100000)",
        "analyze",
    };
    // Runs in array order: lookup rows come before the rows that name them, and "analyze" comes
    // last so that the planner sees the full tables.
    for (const QString& s : script)
        db.ExecSql(s);
}

// The heap in use, in kB (what stays allocated, unlike the resident size,
// which keeps freed pages).
long residentKb()
{
    // Useful only as a difference between two readings around a load, since it counts everything
    // the process has allocated.
    return long(mallinfo2().uordblks / 1024);
}

// Filled in by the benchmarks and read by Summary after they finish; those of a benchmark left out
// by a filter stay zero.
long g_formKb = 0, g_bareKb = 0;
int g_formRows = 0, g_bareRows = 0, g_shown = 0;

// The statement alone, its rows read once the way a grid reads them: every
// field of the shown columns as text.
TDataSetPtr bareReport()
{
    // Takes the text from ObjReportSql, so the baseline follows any change made to that statement.
    return g_db->GetDS(QString(), vnobjects::ObjReportSql(QString(), false));
}

// The dataset is destroyed inside the loop, so the time covers running the statement, taking its
// rows and freeing them.
void BM_ReportSql(benchmark::State& state)
{
    for (auto _ : state) {
        TDataSetPtr ds = bareReport();
        g_bareRows = ds->RecordCount();
        benchmark::DoNotOptimize(ds.get());
    }
    // Stands after the loop and is therefore not timed. "held" has to stay alive until the second
    // reading, or its rows would already be missing from the difference.
    const long before = residentKb();
    TDataSetPtr held = bareReport();
    g_bareKb = residentKb() - before;
    state.counters["rows"] = g_bareRows;
}
// Real time is needed because the database server works in another process, whose share the CPU
// time of this one would not show. MinTime and UseRealTime also become part of the benchmark's
// name, which Summary looks up.
BENCHMARK(BM_ReportSql)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Report(benchmark::State& state)
{
    for (auto _ : state) {
        g_form->MakeSprawka();
        g_formRows = g_form->grdResult->RowCount();
    }
    // what one report holds: the rows of the last one dropped first
    g_form->grdResult->SetDataSet(static_cast<TDataSet*>(nullptr));
    // Read with the grid empty. Otherwise the old rows freed during the rebuild would cancel out
    // the new ones and the difference would come out near zero.
    const long before = residentKb();
    // Also leaves the grid filled again, which both export benchmarks depend on.
    g_form->MakeSprawka();
    g_formKb = residentKb() - before;
    g_shown = int(g_form->grdResult->ColumnFields().size());
    state.counters["rows"] = g_formRows;
    state.counters["columns"] = g_shown;
}
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same cells with libxlsxwriter alone: captions, then numbers, dates and
// texts of the shown columns in the grid's order, in the same formats.
void bareWorkbook(const QString& path)
{
    // Reads the cells from the form's own grid, so both exports start from the same rows already
    // in memory and no query is timed.
    const TDataGrid& grid = *g_form->grdResult;
    TDataSet& ds = *grid.DataSet();
    // Maps sheet column c to dataset field fields[c]; the two numbers differ as soon as a field is
    // hidden or moved.
    const std::vector<int> fields = grid.ColumnFields();
    const QByteArray file = path.toUtf8();
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Справка туристически обекти");
    // The formats belong to the workbook and are freed with it by workbook_close.
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm");
    for (size_t c = 0; c < fields.size(); ++c) {
        const QByteArray cap = ds.Fields(fields[c]).DisplayLabel().toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), cap.constData(), head);
    }
    // Row 0 holds the captions, so dataset row r lands in sheet row r + 1.
    lxw_row_t out = 1;
    for (int r = 0, n = ds.RecordCount(); r < n; ++r, ++out)
        for (size_t c = 0; c < fields.size(); ++c) {
            const int f = fields[c];
            // A null leaves the cell unwritten, so it is neither a zero nor an empty text.
            if (ds.IsNullAt(r, f))
                continue;
            const TFieldType t = ds.FieldDef(f).DataType;
            if (IsIntegerType(t)) {
                worksheet_write_number(ws, out, lxw_col_t(c), ds.StringAt(r, f).toDouble(), nullptr);
            } else if (IsDateType(t)) {
                // the day count split by hand
                const double v = ds.DateTimeAt(r, f).Value;
                // The fraction of the day in milliseconds. For 43831.125 it is 0.125 * 86,400,000
                // = 10,800,000, which the divisions below turn into 03:00:00. Rounding keeps a
                // tiny floating-point error from showing as 02:59:59.
                const long long ms = std::llround((v - std::floor(v)) * 86400000.0);
                // Day 0 is 30 December 1899, so 43831 becomes 1 January 2020.
                const QDate d = QDate(1899, 12, 30).addDays((long long)std::floor(v));
                const lxw_datetime when{d.year(), d.month(), d.day(), int(ms / 3600000), int(ms / 60000 % 60), double(ms / 1000 % 60)};
                // A value at exactly midnight is shown as a date alone, any other with its time.
                // The cast is there because the function is given a pointer to non-const, and
                // "when" is const.
                worksheet_write_datetime(ws, out, lxw_col_t(c), const_cast<lxw_datetime*>(&when), ms ? dateTime : date);
            } else {
                const QByteArray s = ds.StringAt(r, f).toUtf8();
                worksheet_write_string(ws, out, lxw_col_t(c), s.constData(), nullptr);
            }
        }
    // This is where the file is assembled and written and the workbook freed, so the call belongs
    // inside the measured work.
    workbook_close(wb);
}

void BM_ExportBare(benchmark::State& state)
{
    // Every iteration overwrites the same file, so the folder does not grow with the number of
    // iterations.
    const QString path = g_dir->filePath(QStringLiteral("bare.xlsx"));
    for (auto _ : state)
        bareWorkbook(path);
}
BENCHMARK(BM_ExportBare)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Export(benchmark::State& state)
{
    const QString path = g_dir->filePath(QStringLiteral("report.xlsx"));
    for (auto _ : state)
        ExportGridToExcel(*g_form->grdResult, path, QStringLiteral("Справка туристически обекти"));
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Prints the ratios once the benchmarks are done, from the times the base class keeps in ms_ and
// the counts left in the globals.
class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        // The key is the full name the library builds, for example
        // "BM_Report/min_time:2.000/real_time". Changing MinTime or UseRealTime on a benchmark
        // means changing this suffix too.
        auto ms = [&](const char* name) { return ms_[std::string(name) + "/min_time:2.000/real_time"]; };
        std::printf("\n%d objects: the report shows %d rows in %d columns, the statement gives %d rows\n", kObjects, g_formRows, g_shown,
                    g_bareRows);
        std::printf("report %.2f ms, its statement %.2f ms, ratio %.2f (goal at most 1.2)\n", ms("BM_Report"), ms("BM_ReportSql"),
                    ms("BM_Report") / ms("BM_ReportSql"));
        std::printf("workbook %.2f ms, bare libxlsxwriter %.2f ms, ratio %.2f (goal at most 1.1)\n", ms("BM_Export"), ms("BM_ExportBare"),
                    ms("BM_Export") / ms("BM_ExportBare"));
        std::printf("heap held: report %ld kB, its statement's rows %ld kB\n", g_formKb, g_bareKb);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is built, and only if the caller has not chosen a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_database = std::make_unique<tbxtest::TestDatabase>();
    g_db = g_database->Connect();
    fillRegister(*g_db);
    g_dir = std::make_unique<QTemporaryDir>();
    // User 1 is the resolutor inserted by fillRegister, so the register must be filled first.
    g_hqe = std::make_unique<tHQExpBase>(*g_db, 1);
    g_form = std::make_unique<vnobjects::TfrmObjReport>();
    g_form->Init(g_hqe.get());
    // A fixed size keeps the grid's layout work the same from run to run.
    g_form->resize(1280, 860);
    g_form->show();
    // An untimed first report. It supplies the rows for the check below, and for the exports when
    // a filter runs them without BM_Report.
    g_form->MakeSprawka();
    // Both sides must give all 20,000 objects; with different row counts the ratios would compare
    // different amounts of work.
    if (g_form->grdResult->RowCount() != kObjects || bareReport()->RecordCount() != kObjects) {
        std::fprintf(stderr, "the report shows %d objects, not %d\n", g_form->grdResult->RowCount(), kObjects);
        return 1;
    }
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    // From the form back to the database, each object goes before the one it uses, and all of them
    // before the QApplication.
    g_form.reset();
    g_hqe.reset();
    g_db.reset();
    g_database.reset();
    return 0;
}
