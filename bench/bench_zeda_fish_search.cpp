// The fine-ticket search at the size of a real registry: 200,000 tickets
// among 260,000 documents. A search by number prefix and one by a period with
// two districts, each through the form's GetAddCond, are compared with the
// same statements run bare in the same process (goal: at most 1.2 times).
#include "bench/BenchMain.h"
#include "bench/BenchSearch.h"
#include "zeda/fish/uFishDoc.h"

#include "host/comps/TComboBoxNew.h"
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

// Builds a registry of generated tickets, then compares two searches made through the form with
// the same SQL issued directly. The setters fill the form's search controls, formSearch runs them,
// and runBareNumber and runBarePeriod are their hand-written counterparts, both starting from the
// insert in kKind. MeasureBothWays gets one of each per search and reports whether the two ways
// find the same tickets; if not, main stops before the benchmarks. All functions work on the one
// form and connection created in main, so each setter begins by clearing what the other left.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<zeda::TfrmFishDoc> g_form;

constexpr int kTickets = 200000;

// Tickets numbered "ФШ-0000001" ... one every five minutes from 1 January
// 2024 in four districts, and 60,000 documents of other kinds in between.
void fillRegistry(TDBBaseMan& db)
{
    // Each fishdoc row has the fd_id of its document, and 1 + mod(g, 4) deals the tickets out to
    // the four districts in turn, 50,000 to each. arg replaces every %1 in a string, so the ids of
    // the other kind start right after the tickets, at 200001. They end at 260000, below the
    // 300000 given to setval.
    const QString script[] = {
        "insert into subdev(sd_id, sd_text, sd_rajonid) values (1, 'Средец', null), (2, 'Младост', null), (3, 'Люлин', null), (4, 'Център', null)",
        "insert into destination_nom(dest_id, dest_txt, dest_subd) values (3, 'Отдел', 2)",
        "insert into resolutors_nom(res_id, res_txt, res_group, res_class) values (1, 'Иван Петров', 3, 2)",
        "insert into fclfvalues(fcval_id, fcval_cid, fcval_text, fcval_dii) values (1, 25000000, 'Фиш', 'regind=1')",
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                "select g, 'ФШ-' || lpad(g::text, 7, '0'), udf_aclearstr('ФШ-' || lpad(g::text, 7, '0')), 25, "
                "timestamp '2024-01-01' + g * interval '5 minutes' + interval '2 hours', "
                "timestamp '2024-01-01' + g * interval '5 minutes' from generate_series(1, %1) g").arg(kTickets),
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                "select g, 'НП-' || g, udf_aclearstr('НП-' || g), 3, timestamp '2024-01-01' + (g - %1) * interval '17 minutes', "
                "timestamp '2024-01-01' + (g - %1) * interval '17 minutes' from generate_series(%1 + 1, %1 + 60000) g").arg(kTickets),
        QString("insert into fishdoc(fd_id, fd_type, fd_globa, fd_date, fd_creator, fd_subdevid, fd_checkobj, fd_wrong) "
                "select g, 1, 20, timestamp '2024-01-01' + g * interval '5 minutes', 1, 1 + mod(g, 4), 'Лице ' || mod(g, 5000), 0 "
                "from generate_series(1, %1) g").arg(kTickets),
        "select setval('gen_documents_id', 300000)",
        "analyze",
    };
    for (const QString& s : script)
        db.ExecSql(s);
}

// The statements the form runs, written out by hand.
const QString kKind = QStringLiteral("insert into tmp_ush  Select distinct doc_id from documents   where  doc_plugid = 25 ");

void runBareNumber(TDBBaseMan& db)
{
    TParams p;
    // The typed ФШ-00123 becomes a prefix pattern without the dash. Numbers have seven digits, so
    // it matches 0012300 to 0012399, which is 100 tickets.
    p.Add(QStringLiteral("n"), ftString, QStringLiteral("ФШ00123%"));
    // kKind ends in a space after its where clause, so a further condition can be joined on
    // directly with "and".
    db.ExecSql(kKind + QStringLiteral("and(udf_aclearstr(doc_numsrc) ilike $1)"), &p);
}

void runBarePeriod(TDBBaseMan& db)
{
    // Every ticket goes into tmp_ush first, and the delete then takes out those that fail the
    // period or the districts. The seven days hold g = 122400 to 124415, or 2,016 tickets, and
    // districts 2 and 3 have every second one, which leaves 1,008.
    db.ExecSql(kKind);
    TParams p;
    p.Add(QStringLiteral("a"), ftDateTime, EncodeDate(2025, 3, 1).Value);
    // The bound is the last millisecond of 7 March, so tickets written during that day are
    // included. Parameters go by position: the start is added first and is $1.
    p.Add(QStringLiteral("b"), ftDateTime, EncodeDate(2025, 3, 7).Value + 1.0 - 1.0 / 86400000.0);
    db.ExecSql(QStringLiteral("delete from tmp_ush where did not in ( Select distinct fd_id from fishdoc  where "
                              "(fd_subdevid in (2,3))and((fd_date between $1 and $2)))"),
               &p);
}

void setNumberSearch()
{
    g_form->ClearConditions();
    g_form->srcNum->setText(QStringLiteral("ФШ-00123"));
}

void setPeriodSearch()
{
    g_form->ClearConditions();
    // The check box switches the period on, and the two dates are its bounds. They must be the
    // same days as in runBarePeriod, or the two ways would find different tickets.
    g_form->srccbCreatedDate->setChecked(true);
    g_form->srcFDDateMin->SetDate(EncodeDate(2025, 3, 1));
    g_form->srcFDDateMax->SetDate(EncodeDate(2025, 3, 7));
    // SetCheckedItem takes a position in the list, not an id, so the district ids 2 and 3 are
    // looked up first. They are the ones named in the bare delete.
    g_form->cbnSrcSubd->SetCheckedItem(g_form->cbnSrcSubd->IndexOfId(2), true);
    g_form->cbnSrcSubd->SetCheckedItem(g_form->cbnSrcSubd->IndexOfId(3), true);
}

void formSearch()
{
    // Only the statements run inside the call matter here; the returned text pieces are not used.
    QString fields, from, ttl;
    g_form->GetAddCond(fields, from, ttl);
}

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        std::printf("\n%d tickets\n", kTickets);
        // The names are the labels given to MeasureBothWays in main with "BM_" before and "Form"
        // or "Bare" after, so a renamed label has to be changed here too.
        PrintRatio("BM_NumberPrefixForm", "BM_NumberPrefixBare", 1.2, 24);
        PrintRatio("BM_PeriodDistrictsForm", "BM_PeriodDistrictsBare", 1.2, 24);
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
    g_hqe = std::make_unique<tHQExpBase>(*g_db, 1);
    g_form = std::make_unique<zeda::TfrmFishDoc>();
    // The same 25 is the doc_plugid of the tickets in fillRegistry and in kKind; with another
    // value the form would search a different kind of document.
    g_form->SetPlugID(25);
    g_form->Init(g_hqe.get());
    g_form->PrepareSearchPan();
    // both ways find the same tickets, and some
    const bool same = MeasureBothWays("NumberPrefix", *g_db, [] { runBareNumber(*g_db); }, setNumberSearch, formSearch)
                      & MeasureBothWays("PeriodDistricts", *g_db, [] { runBarePeriod(*g_db); }, setPeriodSearch, formSearch);
    // Both comparisons have run by now, since & does not stop at a false left side as && would.
    // Ending with 1 here means no ratio is printed for searches that do different work.
    if (!same) {
        std::fprintf(stderr, "the form and the bare statements find different tickets\n");
        return 1;
    }
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The order is the reverse of creation: form, context, connection, database. Doing it here
    // rather than leaving it to the globals' destructors ends the form while the QApplication
    // still exists.
    g_form.reset();
    g_hqe.reset();
    g_db.reset();
    g_database.reset();
    return 0;
}
