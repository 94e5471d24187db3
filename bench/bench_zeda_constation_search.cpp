// The constatation documents' search at the size of a real registry: 200,000
// documents among 260,000. A search by number and one by "Съставен м/у", each
// through the form's GetAddCond, are compared with the same statements run
// bare in the same process (goal: at most 1.5 times).
#include "bench/BenchMain.h"
#include "bench/BenchSearch.h"
#include "zeda/constation/uConstationDoc.h"

#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace tbx;
using tbxbench::MeasureBothWays;

namespace {

// Fills a test database, builds one search form on it and sets two searches run through the form
// against the same searches as hand-written SQL. For each search a setter puts the conditions into
// the form's controls, formSearch runs them, and a runBare function issues the plain statements;
// MeasureBothWays takes the three together. The database, connection, context and form are shared
// by all of these, created in that order in main and released in reverse. The benchmarks run only
// if both ways agree on the documents found.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<zeda::TfrmConstationDoc> g_form;

constexpr int kDocs = 200000;

// Documents numbered "КП-0000001" ... one every five minutes from 1 January
// 2024, and 60,000 documents of another kind in between.
void fillRegistry(TDBBaseMan& db)
{
    // Rows refer to ids inserted before them: res_group 3 is dest_id 3, whose dest_subd 2 is sd_id
    // 2, and each cntd_id equals the doc_id of its document. The other kind takes ids 200001 to
    // 260000, so setval at 300000 keeps later ids clear of both. The closing analyze gives the
    // planner statistics on the freshly loaded tables.
    const QString script[] = {
        "insert into subdev(sd_id, sd_text, sd_rajonid) values (2, 'Сектор', null)",
        "insert into destination_nom(dest_id, dest_txt, dest_subd) values (3, 'Отдел', 2)",
        "insert into resolutors_nom(res_id, res_txt, res_group, res_class) values (1, 'Иван Петров', 3, 2)",
        "insert into fclfvalues(fcval_id, fcval_cid, fcval_text, fcval_dii) values (1, 20000000, 'КП', 'regind=1')",
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                "select g, 'КП-' || lpad(g::text, 7, '0'), udf_aclearstr('КП-' || lpad(g::text, 7, '0')), 20, "
                "timestamp '2024-01-01' + g * interval '5 minutes' + interval '2 hours', "
                "timestamp '2024-01-01' + g * interval '5 minutes' from generate_series(1, %1) g").arg(kDocs),
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                "select g, 'НП-' || g, udf_aclearstr('НП-' || g), 3, timestamp '2024-01-01' + (g - %1) * interval '17 minutes', "
                "timestamp '2024-01-01' + (g - %1) * interval '17 minutes' from generate_series(%1 + 1, %1 + 60000) g").arg(kDocs),
        QString("insert into constationdocs(cntd_id, cntd_type, cntd_datetime, cntd_creator, cntd_checkobj, cntd_subdevid, cntd_wrong) "
                "select g, 1, timestamp '2024-01-01' + g * interval '5 minutes', 1, 'Обект ' || mod(g, 5000), 2, 0 "
                "from generate_series(1, %1) g").arg(kDocs),
        "select setval('gen_documents_id', 300000)",
        "analyze",
    };
    for (const QString& s : script)
        db.ExecSql(s);
}

// The statements the form runs, written out by hand.
void runBareNumber(TDBBaseMan& db)
{
    TParams p;
    // The number is written without its dash, because doc_numsrc was filled through udf_aclearstr.
    // Exactly one document matches, the one with g = 12345.
    p.Add(QStringLiteral("n"), ftString, QStringLiteral("КП0012345"));
    db.ExecSql(QStringLiteral("insert into ") + db._USHName
                   + QStringLiteral(" Select distinct doc_id from documents  where  doc_plugid = 20 and doc_numsrc=$1"),
               &p);
}

void runBareDates(TDBBaseMan& db)
{
    // All 200,000 documents of kind 20 go in first, and the delete then keeps those of the period:
    // g = 122400 (1 March 2025, 00:00) to g = 124415 (7 March, 23:55), which is 7 days of 288, or
    // 2,016 documents.
    db.ExecSql(QStringLiteral("insert into ") + db._USHName
               + QStringLiteral(" Select distinct doc_id from documents  where  doc_plugid = 20 "));
    TParams p;
    // The upper bound is added first and so becomes $1, which is why the text below says "between
    // $2 and $1". Adding 1 day less 1/86400000 of a day moves it to 23:59:59.999, so the whole
    // last day counts.
    p.Add(QStringLiteral("b"), ftDateTime, EncodeDate(2025, 3, 7).Value + 1.0 - 1.0 / 86400000.0);
    p.Add(QStringLiteral("a"), ftDateTime, EncodeDate(2025, 3, 1).Value);
    db.ExecSql(QStringLiteral("delete from ") + db._USHName
                   + QStringLiteral(" where did not in ( Select distinct cntd_id from constationdocs   where (cntd_datetime between $2 and $1))"),
               &p);
}

void setNumberSearch()
{
    // The form is shared, so conditions left by the other search would narrow this one unless they
    // are cleared first.
    g_form->ClearConditions();
    g_form->srcCDNumber->setText(QStringLiteral("КП-0012345"));
}

void setDateSearch()
{
    g_form->ClearConditions();
    g_form->srccbCreatedDate->setChecked(true);
    g_form->srcCDDateMin->SetDate(EncodeDate(2025, 3, 1));
    g_form->srcCDDateMax->SetDate(EncodeDate(2025, 3, 7));
}

void formSearch()
{
    // GetAddCond needs the three strings for its results, but they are dropped here: what is
    // compared is the work of the statements it runs.
    QString fields, from, ttl;
    g_form->GetAddCond(fields, from, ttl);
}

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        std::printf("\n%d constatation documents\n", kDocs);
        PrintRatio("BM_NumberForm", "BM_NumberBare", 1.5, 22);
        PrintRatio("BM_MadeBetweenForm", "BM_MadeBetweenBare", 1.5, 22);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the variable when QApplication is constructed, so it has to be set before that. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_database = std::make_unique<tbxtest::TestDatabase>();
    g_db = g_database->Connect();
    fillRegistry(*g_db);
    g_hqe = std::make_unique<tHQExpBase>(*g_db, 1);
    g_form = std::make_unique<zeda::TfrmConstationDoc>();
    g_form->Init(g_hqe.get());
    g_form->PrepareSearchPan();
    // both ways find the same documents, and some
    const bool same = MeasureBothWays("Number", *g_db, [] { runBareNumber(*g_db); }, setNumberSearch, formSearch)
                      & MeasureBothWays("MadeBetween", *g_db, [] { runBareDates(*g_db); }, setDateSearch, formSearch);
    // The single & evaluates both calls even when one returns false, so each search gets its
    // comparison. The language does not fix which call goes first, so neither setter may rely on
    // the other.
    if (!same) {
        std::fprintf(stderr, "the form and the bare statements find different documents\n");
        return 1;
    }
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Released by hand, users before what they use, while app still exists: globals would
    // otherwise be destroyed after main has ended, and Qt widgets must not outlive the
    // QApplication.
    g_form.reset();
    g_hqe.reset();
    g_db.reset();
    g_database.reset();
    return 0;
}
