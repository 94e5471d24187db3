// The act search at the size of a real registry: 200,000 acts among 260,000
// documents. A search by number prefix and one by a date range, each through
// the form's getAddCond, are compared with the bare statement of the same
// conditions run in the same process (goal: at most 1.5 times).
#include "bench/BenchMain.h"
#include "bench/BenchSearch.h"
#include "zeda/act/uAct.h"

#include "host/hqbase/DBBaseMan.h"
#include "host/context/HQExpBase.h"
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

// Listed in order of dependence: the connection needs the database, the context the connection,
// the form the context. main resets them the other way round.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<zeda::TfrmAct> g_form;

constexpr int kActs = 200000;

// Acts numbered "АУ-000001" ... one every five minutes from 1 January 2024,
// and 60,000 documents of other kinds in between.
void fillRegistry(TDBBaseMan& db)
{
    // An act has the same id in documents and actdoc, 1 to 200,000, which is what the search joins
    // on; the other documents take 200,001 to 260,000. At five minutes apart the acts reach 25
    // November 2025, so the searched week in March 2025 lies inside the data. The sequence is then
    // moved to 300,000, above every id inserted.
    const QString script[] = {
        "insert into subdev(sd_id, sd_text, sd_rajonid) values (2, 'Сектор', null)",
        "insert into destination_nom(dest_id, dest_txt, dest_subd) values (3, 'Отдел', 2)",
        "insert into resolutors_nom(res_id, res_txt, res_group, res_class) values (1, 'Иван Петров', 3, 2)",
        "insert into fclfvalues(fcval_id, fcval_cid, fcval_text, fcval_dii) values (1, 21000000, 'Акт', 'regind=1')",
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                "select g, 'АУ-' || lpad(g::text, 6, '0'), udf_aclearstr('АУ-' || lpad(g::text, 6, '0')), 21, "
                "timestamp '2024-01-01' + g * interval '5 minutes' + interval '2 hours', "
                "timestamp '2024-01-01' + g * interval '5 minutes' from generate_series(1, %1) g").arg(kActs),
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                "select g, 'НП-' || g, udf_aclearstr('НП-' || g), 3, timestamp '2024-01-01' + (g - %1) * interval '17 minutes', "
                "timestamp '2024-01-01' + (g - %1) * interval '17 minutes' from generate_series(%1 + 1, %1 + 60000) g").arg(kActs),
        QString("insert into actdoc(actd_id, actd_type, actd_datetime, actd_creator, actd_creatorid, actd_percorid, actd_corname, "
                "actd_wrong, actd_rajonid) select g, 1, timestamp '2024-01-01' + g * interval '5 minutes', 'Иван Петров', 1, 0, "
                "'Нарушител ' || mod(g, 5000), 0, 2 from generate_series(1, %1) g").arg(kActs),
        "select setval('gen_documents_id', 300000)",
        "analyze",
    };
    for (const QString& s : script)
        db.ExecSql(s);
}

// The statement the form runs for its base criteria, written out by hand.
const QString kBareHead = QStringLiteral("insert into tmp_ush select ad.actd_id from actdoc ad left join documents d  on ad.actd_id=d.doc_id  where ");
// The condition goes between the two halves: the head ends in "where" and this part begins with
// "and", so it can be neither empty nor an unbracketed "or". The test on d.doc_id makes the left
// join keep only acts that have a document.
const QString kBareTail = QStringLiteral(" and (d.doc_id is not null )and(d.doc_plugid=21)");

// Cuts "insert into tmp_ush " off the head by its length. "explain analyze" really executes the
// statement, and without the insert it adds no rows to tmp_ush.
void explain(TDBBaseMan& db, const QString& cond, TParams* p)
{
    TDataSetPtr ds = db.GetDS(QStringLiteral("plan"), QStringLiteral("explain analyze ") + kBareHead.mid(QStringLiteral("insert into tmp_ush ").size()) + cond + kBareTail, p);
    for (ds->First(); !ds->Eof(); ds->Next())
        std::printf("  %s\n", ds->Fields(0).AsString().toUtf8().constData());
}

// The value is matched to $1 by position; the name "n" does not occur in the statement. With the
// hyphen gone from the stored numbers, the pattern covers 001200 to 001299, which is 100 acts.
void runBareNumber(TDBBaseMan& db)
{
    TParams p;
    p.Add(QStringLiteral("n"), ftString, QStringLiteral("АУ0012%"));
    db.ExecSql(kBareHead + QStringLiteral("(doc_numsrc ilike $1)") + kBareTail, &p);
}

void runBareDates(TDBBaseMan& db)
{
    TParams p;
    p.Add(QStringLiteral("a"), ftDateTime, EncodeDate(2025, 3, 1).Value);
    // Date values count days, so this is 7 March plus one day less one millisecond: 23:59:59.999.
    // "between" includes both ends, and the seven days hold 7 * 288 = 2,016 acts.
    p.Add(QStringLiteral("b"), ftDateTime, EncodeDate(2025, 3, 7).Value + 1.0 - 1.0 / 86400000.0);
    db.ExecSql(kBareHead + QStringLiteral("((ActD_DATETIME between $1 and $2))") + kBareTail, &p);
}

// Typed as a user would, with the hyphen and no wildcard; the form has to arrive at the same acts
// as the bare "АУ0012%". Clearing first keeps the criteria of the other search from narrowing this
// one.
void setNumberSearch()
{
    g_form->ClearConditions();
    g_form->edSrcActNum->setText(QStringLiteral("АУ-0012"));
}

// Gives whole days only. The bare statement spells out the end of 7 March itself, so the two dates
// here and in runBareDates must change together.
void setDateSearch()
{
    g_form->ClearConditions();
    g_form->cbSIssDate->setChecked(true);
    g_form->dtpSIssfrom->SetDate(EncodeDate(2025, 3, 1));
    g_form->dtpSIssTo->SetDate(EncodeDate(2025, 3, 7));
}

// The three strings are dropped on return; it is the search done by the call that counts.
void formSearch()
{
    QString fields, from, ttl;
    g_form->getAddCond(fields, from, ttl);
}

class Summary : public tbxbench::TTimesReporter {
protected:
    // The names are "BM_", the title given to MeasureBothWays in main, and "Form" or "Bare". A
    // title changed there has to be changed here.
    void Summarize() override
    {
        std::printf("\n%d acts\n", kActs);
        PrintRatio("BM_NumberPrefixForm", "BM_NumberPrefixBare", 1.5, 22);
        PrintRatio("BM_DateRangeForm", "BM_DateRangeBare", 1.5, 22);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_database = std::make_unique<tbxtest::TestDatabase>();
    g_db = g_database->Connect();
    fillRegistry(*g_db);
    // User 1 is the resolutor that fillRegistry inserts.
    g_hqe = std::make_unique<tHQExpBase>(*g_db, 1);
    g_form = std::make_unique<zeda::TfrmAct>();
    g_form->Init(g_hqe.get());
    // Comes before the first search, since setNumberSearch and setDateSearch write into the form's
    // search fields.
    g_form->preparesearchpan();
    // both ways find the same acts, and some
    const bool same = MeasureBothWays("NumberPrefix", *g_db, [] { runBareNumber(*g_db); }, setNumberSearch, formSearch)
                      & MeasureBothWays("DateRange", *g_db, [] { runBareDates(*g_db); }, setDateSearch, formSearch);
    // The single & above evaluates both calls even if one returns false, so both searches are
    // compared before the program gives up.
    if (!same) {
        std::fprintf(stderr, "the form and the bare statements find different acts\n");
        return 1;
    }
    {
        // Repeats the conditions and bounds of runBareNumber and runBareDates; if those change,
        // the printed plans match the timed statements only when these follow. Each query has its
        // own parameter list because both count from $1.
        TParams p;
        p.Add(QStringLiteral("n"), ftString, QStringLiteral("АУ0012%"));
        std::printf("plan of the number prefix:\n");
        explain(*g_db, QStringLiteral("(doc_numsrc ilike $1)"), &p);
        TParams q;
        q.Add(QStringLiteral("a"), ftDateTime, EncodeDate(2025, 3, 1).Value);
        q.Add(QStringLiteral("b"), ftDateTime, EncodeDate(2025, 3, 7).Value + 1.0 - 1.0 / 86400000.0);
        std::printf("plan of the date range:\n");
        explain(*g_db, QStringLiteral("((ActD_DATETIME between $1 and $2))"), &q);
    }
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The form goes first and the database last, all while the QApplication is still alive.
    g_form.reset();
    g_hqe.reset();
    g_db.reset();
    g_database.reset();
    return 0;
}
