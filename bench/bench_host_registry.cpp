// The shell's registry over 100,000 documents of several kinds, some with
// correspondents: "Обнови" with no kind chosen (the latest 2,000 documents
// and the count of all), against the same two statements through bare libpq
// filling a bare item model and table view, in the same process. It holds
// today: kept so it stays so.
#include "bench/BenchMain.h"
#include "host/app/HostPlugins.h"
#include "host/app/MainWindow.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace tbx;

namespace {

// These are globals because a registered benchmark function receives nothing but its State. They
// are declared in the order main fills them: the connection comes from the database, the context
// is built on the connection, the window on the context and the plugins. main releases them by
// hand, the window first and the database last.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<tbxhost::THostPlugins> g_plugins;
std::unique_ptr<tbxhost::THostMainWindow> g_window;
// A second connection to the same database, used by the bare side alone, so that none of its time
// passes through TDBBaseMan.
PGconn* g_bare = nullptr;

// This is also the total that both the count statement and the check in main must arrive at.
constexpr int kDocuments = 100000;

// Runs the script in array order. Document 7 gets array index 1 + mod(7, 5) = 3, so kind 13 and
// the number "13-7". Dates lie 23 minutes apart, so no two are equal and the latest 2,000
// documents are 98001 to 100000. Only odd documents get a correspondent: document 7 gets 1008 with
// a name of its own, document 1 gets 1002 with no name, so the name from coresp is shown. The
// sequences are set above the ids inserted here, and analyze comes last so that the planner knows
// the filled tables.
void fillRegistry(TDBBaseMan& db)
{
    const QString script[] = {
        "insert into subdev(sd_id, sd_text, sd_rajonid) values (2, 'Сектор', null)",
        "insert into destination_nom(dest_id, dest_txt, dest_subd) values (3, 'Отдел', 2)",
        "insert into resolutors_nom(res_id, res_txt, res_group, res_class) values (1, 'Иван Петров', 3, 2)",
        "insert into coresp(cor_id, cor_name) select 1000 + g, 'Кореспондент ' || g from generate_series(1, 20000) g",
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor, doc_about) "
                "select g, (array[21, 3, 13, 17, 20])[1 + mod(g, 5)] || '-' || g, udf_aclearstr('Д' || g), "
                "(array[21, 3, 13, 17, 20])[1 + mod(g, 5)], timestamp '2020-01-01' + g * interval '23 minutes', "
                "timestamp '2020-01-01' + g * interval '23 minutes', 'Относно документ ' || g from generate_series(1, %1) g")
            .arg(kDocuments),
        QString("insert into doccor(dc_docid, dc_corid, dc_order, dc_name) select g, 1001 + mod(g, 20000), 0, "
                "case when mod(g, 7) = 0 then 'Лице ' || g end from generate_series(1, %1, 2) g").arg(kDocuments),
        "select setval('gen_documents_id', 200000)",
        "select setval('gen_coresp_id', 100000)",
        "analyze",
    };
    for (const QString& s : script)
        db.ExecSql(s);
}

// The column order is fixed by three users: the header labels in bareRegistry, its date column 2,
// and the check in main, which compares with the grid by column index. The second sort key,
// doc_id, would settle the order of equal dates.
const char* kRowsSql =
    "select d.doc_id, d.doc_idtxt, d.doc_dtzav, "
    "(select hk.pk_caption from hq_plugkinds hk where hk.pk_plugid = d.doc_plugid "
    "and hk.pk_register = 'F' order by hk.pk_order limit 1) as doc_kind, "
    "d.doc_about, "
    "(select string_agg(coalesce(nullif(dc.dc_name, ''), cr.cor_name), ', ' order by dc.dc_order, dc.dc_id) "
    "from doccor dc left join coresp cr on cr.cor_id = dc.dc_corid where dc.dc_docid = d.doc_id) "
    "as doc_cors, d.doc_plugid from documents d where 1=1 order by d.doc_dtzav desc, d.doc_id desc limit 2000";
const char* kCountSql = "select count(*) from documents d where 1=1";

// The result of the last bareRegistry call, read by the benchmark's counter, by the summary and by
// the check in main.
int g_bareRows = 0, g_bareTotal = 0;

// The statements as the shell sends them, their texts in a bare model, the
// date as the day it is.
void bareRegistry(QStandardItemModel& model)
{
    PGresult* rows = PQexec(g_bare, kRowsSql);
    PGresult* count = PQexec(g_bare, kCountSql);
    const int n = PQntuples(rows), cols = PQnfields(rows);
    // clear() drops the headers along with the items, so columns, rows and labels are set again on
    // each call. The size is set before the cells so that the model doesn't grow item by item.
    model.clear();
    model.setColumnCount(cols);
    model.setRowCount(n);
    model.setHorizontalHeaderLabels({QStringLiteral("Ид"), QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Вид"),
                                     QStringLiteral("Относно"), QStringLiteral("Кореспонденти"), QStringLiteral("Плъгин")});
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < cols; ++c) {
            // A null leaves the cell without an item, as for the correspondents of an even
            // document. The check in main reads such a cell as an empty text.
            if (PQgetisnull(rows, r, c))
                continue;
            const char* v = PQgetvalue(rows, r, c);
            QString text = QString::fromUtf8(v, PQgetlength(rows, r, c));
            // Column 2 is doc_dtzav in ISO form: "2024-05-16 05:20:00" of document 100000 becomes
            // "16.05.2024".
            if (c == 2)
                text = text.mid(8, 2) + QLatin1Char('.') + text.mid(5, 2) + QLatin1Char('.') + text.left(4);
            // The model takes ownership of the item.
            model.setItem(r, c, new QStandardItem(text));
        }
    g_bareRows = n;
    g_bareTotal = std::atoi(PQgetvalue(count, 0, 0));
    PQclear(rows);
    PQclear(count);
}

void BM_RegistryBare(benchmark::State& state)
{
    QTableView view;
    QStandardItemModel model;
    view.setModel(&model);
    view.resize(1000, 600);
    view.show();
    for (auto _ : state)
        bareRegistry(model);
    state.counters["rows"] = g_bareRows;
}
// Real time is measured because waiting for the server costs this process no CPU time. MinTime and
// UseRealTime also become part of the run's name, which Summarize looks up.
BENCHMARK(BM_RegistryBare)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Needs the window that main has built, shown and refreshed once, so the first filling of the grid
// is not in the measured time.
void BM_Registry(benchmark::State& state)
{
    for (auto _ : state)
        g_window->RefreshRegistry();
    state.counters["rows"] = g_window->grdDocuments->rowCount();
}
BENCHMARK(BM_Registry)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        // The keys must follow the names and the MinTime of the registrations. A benchmark left
        // out by a filter has no entry, and operator[] then gives 0.
        const double f = ms_["BM_Registry/min_time:2.000/real_time"];
        const double b = ms_["BM_RegistryBare/min_time:2.000/real_time"];
        std::printf("\n%d documents, %d shown (\"%s\")\n", kDocuments, g_bareRows, g_window->lblCount->text().toUtf8().constData());
        std::printf("registry %.2f ms, bare %.2f ms, ratio %.2f\n", f, b, b > 0 ? f / b : 0.0);
    }
};

} // namespace

// Takes the steps of RunWidgetBenchmarks itself, because a failed comparison has to end the
// program with 1 before anything is measured, and the set-up callback returns nothing.
int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_database = std::make_unique<tbxtest::TestDatabase>();
    g_db = g_database->Connect();
    fillRegistry(*g_db);
    g_bare = PQconnectdb(g_database->ConnInfo().toUtf8().constData());
    g_hqe = std::make_unique<tHQExpBase>(*g_db, 1);
    g_plugins = std::make_unique<tbxhost::THostPlugins>();
    g_window = std::make_unique<tbxhost::THostMainWindow>(*g_hqe, *g_plugins);
    g_window->resize(1200, 800);
    g_window->show();
    g_window->RefreshRegistry();
    QStandardItemModel check;
    bareRegistry(check);
    // the same rows in the same order
    bool same = g_window->grdDocuments->rowCount() == check.rowCount() && check.rowCount() == 2000 && g_bareTotal == kDocuments;
    // Every 97th row is compared, 0, 97 and so on to 1940: 21 rows of seven columns. The loops
    // stop at the first difference, which is printed.
    for (int r = 0; same && r < check.rowCount(); r += 97)
        for (int c = 0; same && c < check.columnCount(); ++c) {
            const QTableWidgetItem* it = g_window->grdDocuments->item(r, c);
            const QString shown = it ? it->text() : QString();
            const QString bare = check.item(r, c) ? check.item(r, c)->text() : QString();
            same = shown == bare;
            if (!same)
                std::fprintf(stderr, "row %d column %d: \"%s\" against \"%s\"\n", r, c, shown.toUtf8().constData(), bare.toUtf8().constData());
        }
    if (!same) {
        std::fprintf(stderr, "the registry and the bare statements show different rows\n");
        return 1;
    }
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    // The reverse of the building order: the window was given references to the context and the
    // plugins, and both connections end before the database object goes.
    g_window.reset();
    g_plugins.reset();
    g_hqe.reset();
    PQfinish(g_bare);
    g_db.reset();
    g_database.reset();
    return 0;
}
