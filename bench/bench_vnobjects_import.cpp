// The import of exchange files against the same writes as bare libpq: 10,000
// files, one object each, each naming a stored object with a new status and
// an application for categorisation whose service starts an algorithm. The
// files are imported one after another in silent mode, the chooser answered
// at once; the bare run makes, per file and in one transaction, the status
// change, the document with its correspondent, its vnodocs row, its service
// and its state-log row. Prints the ratio import / bare (target <= 1.5).
#include "tests/support/TestDb.h"
#include "vnobjects/exchange/TOExpImp.h"

#include "host/context/HQExpBase.h"
#include "platform/ui/ScriptedDialogs.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Also the distance between the two object sets: the import takes objects 1 to 10,000 and the bare
// run takes kFiles + i, that is 10,001 to 20,000. The 20000 written into the inserts of prepare()
// has to stay twice this number.
constexpr int kFiles = 10000;
// The holder of object g has the id kHolderBase + g, so object 10,001 belongs to correspondent
// 1,010,001.
constexpr int kHolderBase = 1000000;
std::unique_ptr<tbxtest::TestDatabase> gDatabase;
std::unique_ptr<QTemporaryDir> gFolder;
// Both ids come from "returning" clauses in prepare(), so they are valid only after it has run.
int gState = 0;
int gUser = 0;
// Sums over all chunks, in seconds. They stay zero when a command-line filter leaves the benchmark
// out, which main checks before dividing.
double gImportSeconds = 0, gBareSeconds = 0;

QString fileOf(int i) { return gFolder->filePath(QStringLiteral("f%1.xml").arg(i)); }

// The order of the inserts matters: the regind id is built into the document kinds' fcval_dii, and
// the state and group ids go into pndstgroups. A failure throws and ends the program in main
// before anything is timed.
void prepare()
{
    auto db = gDatabase->Connect();
    // The files carry the status as its key, 8, while bareFile writes the id of the same row,
    // 880007.
    db->ExecSql("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text) values "
                "(880001, 17000001, 1, 'Хотел'), (880003, 13000005, 7, 'Действащ'), (880007, 13000005, 8, 'Категоризиран')");
    const QString regind =
        db->GetDS(QString(), "insert into regind_nom (ri_text, ri_prefix) values ('ТО', 'ТО-') returning regind_id")->Fields(0).AsString();
    // DocType 2 in the files is the key of row 880006, whose text names service 41. bareFile
    // writes both numbers directly, so a change here has to be made there too.
    db->ExecSql("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text, fcval_dii) values "
                "(880004, 17000000, 1, 'Справка декларация', 'regind=" + regind + "'), "
                "(880006, 17000000, 2, 'Заявление за категоризация', 'regind=" + regind + ";service=41')");
    // The 5 in service_statealg is the pndstgr_algid of the two pndstgroups rows below; that
    // shared number ties the service to its algorithm.
    db->ExecSql("insert into services (service_id, service_txt, service_statealg) values (41, 'Категоризация', 5)");
    gState = db->GetDS(QString(), "insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values "
                                  "('Прието', 0, 0, 0, 2) returning pndst_id")->Fields(0).AsInteger();
    const QString group =
        db->GetDS(QString(), "insert into pndstates (pndst_txt, pndst_grpfl, pndst_use) values ('Група', 1, 2) returning pndst_id")
            ->Fields(0).AsString();
    db->ExecSql("insert into pndstgroups (pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, pndstgr_algid, "
                "pndstgr_use) values (" + group + ", 1, 100, null, 5, 2), (" + QString::number(gState) + ", 1, 101, 999999, 5, 2)");
    // Two sets of 10,000 objects with a holder each: one for the import, one for the bare run.
    db->ExecSql("insert into vnobjects (vnobj_id, vnobj_name, vnobj_type, vnobj_currstatut) "
                "select g, 'Обект ' || g, 880001, 880003 from generate_series(1, 20000) g");
    // The holders' ids stand above the correspondents the schema seeds.
    db->ExecSql("insert into coresp (cor_id, cor_name, cor_egn) select " + QString::number(kHolderBase)
                + " + g, 'Държател ' || g, (100000000 + g)::text from generate_series(1, 20000) g");
    // Explicit ids do not advance a sequence. After this call the next generated correspondent is
    // 1,020,001, clear of the holders just inserted.
    db->ExecSql("select setval('gen_coresp_id', " + QString::number(kHolderBase + 20000) + ")");
    db->ExecSql("insert into vnocorsrelation (vnocr_vnoid, vnocr_corid) select g, " + QString::number(kHolderBase)
                + " + g from generate_series(1, 20000) g");
    gUser = db->GetDS(QString(), "insert into resolutors_nom (res_txt, res_class) values ('Внос', 1) returning res_id")
                ->Fields(0).AsInteger();
    // Gives the planner statistics on the freshly loaded tables, so that neither run is measured
    // with plans made from default estimates.
    db->ExecSql("analyze");
    for (int i = 1; i <= kFiles; ++i) {
        QFile f(fileOf(i));
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("a file cannot be written");
        // File 7 names object 7 "Обект 7" and holder "Държател 7" with EIK 100000007, exactly the
        // name and cor_egn stored for correspondent 1,000,007. The first arg() fills every %1 and
        // the second fills %2, so their order must stay.
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DocExchange><DocNumber>ЗК-%1</DocNumber>"
                               "<DocDate>2025-03-01T10:00:00</DocDate><DocType>2</DocType><DocAbout>Заявление %1</DocAbout>"
                               "<holder><HoldName>Държател %1</HoldName><HoldEIK>%2</HoldEIK></holder>"
                               "<object><ObjName>Обект %1</ObjName><ObjTobrixID>%1</ObjTobrixID><ObjNewStatut>8</ObjNewStatut>"
                               "<ObjCategorized>true</ObjCategorized></object></DocExchange>")
                    .arg(i)
                    .arg(100000000 + i)
                    .toUtf8());
    }
}

// Sends the values as text and leaves their types to the server. An error is printed and not
// thrown; inside a transaction the server then refuses the remaining statements, and the commit
// ends as a rollback.
void exec(PGconn* c, const char* sql, std::initializer_list<QByteArray> values)
{
    std::vector<const char*> v;
    for (const QByteArray& b : values)
        v.push_back(b.constData());
    PGresult* r = PQexecParams(c, sql, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "bare: %s", PQerrorMessage(c));
    PQclear(r);
}

// One bare "file": the writes of file i, in one transaction.
void bareFile(PGconn* c, int i)
{
    // The caller passes kFiles + i, so this is an object of the second set and also the offset of
    // its holder's id.
    const QByteArray obj = QByteArray::number(i), num = "ЗК-" + obj, about = "Заявление " + obj;
    exec(c, "begin", {});
    exec(c, "update vnobjects set vnobj_currstatut = $1, vnobj_categorized = $2 where vnobj_id = $3", {"880007", "T", obj});
    const char* values[] = {num.constData(), about.constData()};
    // Called directly and not through exec(), because the returned doc_id is needed by the inserts
    // that follow.
    PGresult* r = PQexecParams(c,
                               "insert into documents (doc_idtxt, doc_numsrc, doc_regind, doc_year, doc_dtzav, doc_plugid, "
                               "doc_about, doc_service) values ($1, $1, 0, 2025, '2025-03-01 10:00', 17, $2, 41) returning doc_id",
                               2, nullptr, values, nullptr, nullptr, 0);
    // PQgetvalue points into the result, so the id has to be copied before PQclear frees it.
    const QByteArray doc = PQgetvalue(r, 0, 0);
    PQclear(r);
    exec(c, "insert into doccor (dc_docid, dc_corid, dc_order, dc_name) values ($1, $2, 1, $3)", {doc, QByteArray::number(kHolderBase + i), "Държател " + obj});
    exec(c, "insert into vnodocs (vnod_id, vnod_type, vnod_objid) values ($1, 880006, $2)", {doc, obj});
    exec(c, "insert into hq_docservices (ds_docid, ds_service) values ($1, 41)", {doc});
    exec(c, "update documents set doc_service = 41 where doc_id = $1", {doc});
    exec(c, "insert into statelog (stl_docid, stl_num, stl_type, stl_user, stl_state, stl_genres, stl_comment) "
            "values ($1, 0, 3, 0, $2, 0, $3)",
         {doc, QByteArray::number(gState), "Автоматично генерирано"});
    exec(c, "commit", {});
}

// The two runs alternate in chunks of 250 files, so that both meet the same
// load of a shared machine; each is timed on its own.
void BM_ImportAgainstBare(benchmark::State& state)
{
    // Declared first so that it is destroyed last: hqe and exchange both work on this connection.
    auto db = gDatabase->Connect();
    tbx::tHQExpBase hqe(*db, gUser);
    tbx::TScriptedDialogs dlg;
    // One answer per file, prepared before any clock starts. The number covers a single pass over
    // the files.
    for (int i = 0; i < kFiles; ++i)
        dlg.ChooseRow(0);
    PGconn* c = PQconnectdb(gDatabase->ConnInfo().toUtf8().constData());
    constexpr int kChunk = 250;
    for (auto _ : state) {
        vnobjects::TOImpExp exchange;
        exchange.Init(hqe.GetHQDoc(), db.get());
        exchange.SetSilendMode(true);
        // Chunks run 1 to 250, 251 to 500 and so on up to 10,000; min() shortens the last one if
        // kFiles is not a multiple of kChunk.
        for (int from = 1; from <= kFiles; from += kChunk) {
            const int to = std::min(kFiles, from + kChunk - 1);
            auto t0 = std::chrono::steady_clock::now();
            for (int i = from; i <= to; ++i)
                bareFile(c, kFiles + i);
            gBareSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            t0 = std::chrono::steady_clock::now();
            for (int i = from; i <= to; ++i)
                benchmark::DoNotOptimize(exchange.ImportTO(fileOf(i)));
            gImportSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    PQfinish(c);
    state.counters["import_s"] = gImportSeconds;
    state.counters["bare_s"] = gBareSeconds;
}

// Fixed at one iteration, since a second pass would import the same files onto objects already
// changed. The time the library reports covers both runs together; the ratio comes from the two
// separate sums.
BENCHMARK(BM_ImportAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin when constructed. A value set
    // by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        gDatabase = std::make_unique<tbxtest::TestDatabase>();
        gFolder = std::make_unique<QTemporaryDir>();
        // Whatever reads TEMP from here on gets the benchmark's own folder, which is removed with
        // gFolder.
        qputenv("TEMP", gFolder->path().toUtf8());
        prepare();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_vnobjects_import: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gImportSeconds > 0 && gBareSeconds > 0)
        std::printf("import / bare, %d files: %.3f (target <= 1.5)\n", kFiles, gImportSeconds / gBareSeconds);
    // Done by hand while the QApplication still exists, not left to the destruction of globals
    // after main.
    gDatabase.reset();
    return 0;
}
