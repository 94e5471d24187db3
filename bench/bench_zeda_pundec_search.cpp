// The decree search at the size of a real registry: 200,000 decrees against
// 50,000 persons, each decree with a history of three states, among 260,000
// documents. Each search (number prefix, the start of the person's name, a
// part of it, an issue period, a current state) runs through the form's
// GetAddCond and is compared with the bare statement that finds the same
// rows, run in the same process (goal: at most 1.2 times each).
#include "bench/BenchMain.h"
#include "bench/BenchSearch.h"
#include "zeda/pundec/uPunDec.h"

#include "host/comps/TComboBoxNew.h"
#include "host/comps/TNewB.h"
#include "host/context/HQExpBase.h"
#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace tbx;

namespace {

// Seeds a registry, then finds the same decrees in two ways: by filling the form's search boxes
// and calling GetAddCond, and by a plain insert-select. Both ways leave their hits in tmp_ush,
// which is emptied before each run, so they can be counted and compared. The list of TSearch
// entries drives the check in main, the pairs of timings and the closing ratios. The four globals
// are built in the order they stand here, each on the one before, and released in reverse.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
std::unique_ptr<tHQExpBase> g_hqe;
std::unique_ptr<zeda::TfrmPunDec> g_form;

constexpr int kDecrees = 200000;
// The decrees spread evenly because 7 and 50,000 share no factor: mod(g * 7, 50000) gives each
// person exactly four. Decree 1 goes to person 1008, and so do 50001, 100001 and 150001.
constexpr int kPersons = 50000;
// The SQL of the CurrentState search has 903 written out, so a change of kPaid must be made there
// too.
constexpr int kIssued = 901, kServed = 902, kPaid = 903;

// Decrees "НП-000001" ... one every five minutes from 1 January 2024, each
// against one of 50,000 persons (ids from 1001, past those the schema seeds) (twenty first names by fifty surnames), each
// issued, served and, every third one, paid; one in a hundred without a
// registration date; 60,000 documents of other kinds in between.
void fillRegistry(TDBBaseMan& db)
{
    // Decree 3 gets issued with count 2, served with 1 and paid with 0; decree 4 gets issued with
    // 1 and served with 0, so each decree has one row of count 0. The user triggers of statelog
    // are off meanwhile and cannot act on these counts. The sequences then move past the highest
    // ids written here (260000 and 51000), and analyze comes last so that the planner has
    // statistics of the full tables.
    const QString script[] = {
        "insert into subdev(sd_id, sd_text, sd_rajonid) values (2, 'Сектор', null)",
        "insert into destination_nom(dest_id, dest_txt, dest_subd) values (3, 'Отдел', 2)",
        "insert into resolutors_nom(res_id, res_txt, res_group, res_class) values (1, 'Иван Петров', 3, 2)",
        "insert into fclfvalues(fcval_cid, fcval_key, fcval_uid, fcval_text) values (3000002, 1, 0, 'Основен алгоритъм')",
        "insert into fclfvalues(fcval_id, fcval_cid, fcval_uid, fcval_text) values (5001, 3000000, 0, 'Нарушение на обществения ред')",
        QString("insert into pndstates(pndst_id, pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values "
                "(%1, 'Издадено', 0, 0, 0, 1), (%2, 'Връчено', 0, 0, 0, 1), (%3, 'Платено', 0, 0, 0, 1)")
            .arg(kIssued).arg(kServed).arg(kPaid),
        QString("insert into coresp(cor_id, cor_name, cor_egn) select 1000 + g, "
                "(array['Петър','Иван','Георги','Димитър','Николай','Христо','Стефан','Тодор','Васил','Стоян',"
                "'Мария','Елена','Йорданка','Пенка','Радка','Светла','Цветана','Анна','Веселина','Росица'])[1 + mod(g, 20)] || ' ' || "
                "(array['Петров','Иванов','Георгиев','Димитров','Николов','Христов','Стефанов','Тодоров','Василев','Стоянов',"
                "'Ангелов','Атанасов','Борисов','Владимиров','Гаврилов','Данаилов','Еленков','Желязков','Захариев','Илиев',"
                "'Йорданов','Колев','Лазаров','Манолов','Найденов','Олегов','Павлов','Радев','Симеонов','Трифонов',"
                "'Узунов','Филипов','Цветков','Чавдаров','Шишков','Янков','Асенов','Бонев','Вълчев','Генов',"
                "'Денев','Жеков','Зафиров','Игнатов','Кирилов','Любенов','Митев','Ненов','Орешков','Пеев'])[1 + mod(g / 20, 50)], "
                "lpad((7000000000 + g)::text, 10, '0') from generate_series(1, %1) g").arg(kPersons),
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor, doc_price) "
                "select g, 'НП-' || lpad(g::text, 6, '0'), udf_aclearstr('НП-' || lpad(g::text, 6, '0')), 3, "
                "case when mod(g, 100) = 7 then null else timestamp '2024-01-01' + g * interval '5 minutes' end, "
                "timestamp '2024-01-01' + g * interval '5 minutes', 100 from generate_series(1, %1) g").arg(kDecrees),
        QString("insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_plugid, doc_dtzav, doc_dtcor) "
                "select g, 'АУ-' || g, udf_aclearstr('АУ-' || g), 21, timestamp '2024-01-01' + (g - %1) * interval '17 minutes', "
                "timestamp '2024-01-01' + (g - %1) * interval '17 minutes' from generate_series(%1 + 1, %1 + 60000) g").arg(kDecrees),
        QString("insert into punitivedecree(pdec_id, pdec_type, pdec_personid, pdec_actperid, pdec_actnumber, pdec_datemake) "
                "select g, 5001, 1001 + mod(g * 7, %2), 1001 + mod(g * 7, %2), 'АУ-' || g, timestamp '2024-01-01' + g * interval '5 minutes' "
                "from generate_series(1, %1) g").arg(kDecrees).arg(kPersons),
        // the history as the state log keeps it: the current state has count 0
        "alter table statelog disable trigger user",
        QString("insert into statelog(stl_docid, stl_type, stl_num, stl_cnt, stl_state, stl_date) "
                "select g, 1003, 0, case when mod(g, 3) = 0 then 2 else 1 end, %2, timestamp '2024-01-01' + g * interval '5 minutes' "
                "from generate_series(1, %1) g").arg(kDecrees).arg(kIssued),
        QString("insert into statelog(stl_docid, stl_type, stl_num, stl_cnt, stl_state, stl_date) "
                "select g, 1003, 0, case when mod(g, 3) = 0 then 1 else 0 end, %2, timestamp '2024-01-03' + g * interval '5 minutes' "
                "from generate_series(1, %1) g").arg(kDecrees).arg(kServed),
        QString("insert into statelog(stl_docid, stl_type, stl_num, stl_cnt, stl_state, stl_date) "
                "select g, 1003, 0, 0, %2, timestamp '2024-01-20' + g * interval '5 minutes' "
                "from generate_series(3, %1, 3) g").arg(kDecrees).arg(kPaid),
        "alter table statelog enable trigger user",
        "select setval('gen_documents_id', 300000)",
        "select setval('gen_coresp_id', 100000)",
        "analyze",
    };
    for (const QString& s : script)
        db.ExecSql(s);
}

// One search: how the clerk fills the box, and the bare statement that finds
// the same rows with its parameters.
struct TSearch {
    // Goes into the benchmark names, from which Summary builds its lookup keys, so it must be
    // unique in the list.
    const char* Name;
    std::function<void(zeda::TfrmPunDec&)> Fill;
    // Appended straight after the table list, so a text that is not empty must start with a space.
    QString Joins;
    QString Where;
    // Adds the values in the order of $1 and $2 in Where, and nothing when Where has no
    // parameters.
    std::function<void(TParams&)> Bind;
};

const QString kPerson = QStringLiteral(" left join Coresp PDPCor on PDec_PersonId = PDPCor.Cor_id");

std::vector<TSearch> searches()
{
    // The prefix НП-0012 covers НП-001200 to НП-001299, a hundred decrees; number 1207 has no
    // registration date, which leaves 99. Стоян Колев is the name of 50 seeded persons with four
    // decrees each, so 200 decrees.
    return {
        {"NumberPrefix", [](zeda::TfrmPunDec& f) { f.edSPDNum->setText(QStringLiteral("НП-0012")); }, QString(),
         QStringLiteral("(Doc_NumSrc ilike $1) and (doc_dtzav is not null)"),
         [](TParams& p) { p.Add(QStringLiteral("n"), ftString, ANum4Search(QStringLiteral("НП-0012")) + QStringLiteral("%")); }},
        {"PersonNameStart", [](zeda::TfrmPunDec& f) { f.edSPDPers->setText(QStringLiteral("Стоян Колев")); }, kPerson,
         QStringLiteral("(doc_dtzav is not null) AND (PDPCor.Cor_Clearname ilike $1)"),
         [](TParams& p) { p.Add(QStringLiteral("n"), ftString, AClearStr(QStringLiteral("Стоян Колев")) + QStringLiteral("%")); }},
        {"PersonNamePart",
         [](zeda::TfrmPunDec& f) {
             // The surname stands after the first name, so it needs a match inside the name: mode
             // 1 here goes with the % at both ends of the bare pattern. Twenty first names share
             // it, which makes 1,000 persons and 4,000 decrees.
             f.edSPDPers->setText(QStringLiteral("Колев"));
             tbxtest::SetMatch(f.nbSPDPer, 1);
         },
         kPerson, QStringLiteral("(doc_dtzav is not null) AND (PDPCor.Cor_Clearname ilike $1)"),
         [](TParams& p) { p.Add(QStringLiteral("n"), ftString, QStringLiteral("%") + AClearStr(QStringLiteral("Колев")) + QStringLiteral("%")); }},
        {"IssuePeriod",
         [](zeda::TfrmPunDec& f) {
             // 1 March 2025 is 425 days after the start, at 288 decrees a day, so the period runs
             // from decree 122400 to 124415. Of these 2,016 decrees 21 have no registration date,
             // which leaves 1,995.
             f.cbSIssDate->setChecked(true);
             f.dtpSIssfrom->SetDate(EncodeDate(2025, 3, 1));
             f.dtpSIssTo->SetDate(EncodeDate(2025, 3, 7));
         },
         QString(), QStringLiteral("((doc_dtzav between $1 and $2))"),
         [](TParams& p) {
             p.Add(QStringLiteral("a"), ftDateTime, EncodeDate(2025, 3, 1).Value);
             // Dates count in days, so adding 1.0 and taking off a millisecond gives 23:59:59.999
             // of 7 March. Since between includes its upper end, a plain + 1.0 would also take in
             // decree 124416, made at midnight of 8 March.
             p.Add(QStringLiteral("b"), ftDateTime, EncodeDate(2025, 3, 7).Value + 1.0 - 1.0 / 86400000.0);
         }},
        {"CurrentState",
         [](zeda::TfrmPunDec& f) {
             // Every third decree is paid, 66,666 in all; 666 of them have no registration date,
             // which leaves 66,000, by far the largest result in the list.
             f.cbCurrState->setChecked(true);
             tbxtest::Tick(f.cbnCurrState, kPaid);
         },
         QStringLiteral(" Left Join statelog PDCS on PDCS.STL_Docid=Doc_id AND PDCS.STL_num =0 AND PDCS.Stl_cnt =0 AND  PDCS.STL_type = 1003"),
         QStringLiteral("(doc_dtzav is not null) AND (PDCS.stl_state in (903))"), [](TParams&) {}},
    };
}

// Gives one column without duplicates, which fits both its uses: behind the insert into tmp_ush
// and as a subquery of the check in main.
QString bareSelect(const TSearch& s)
{
    return QStringLiteral("select distinct(pnd.pdec_id) from punitivedecree pnd inner join Documents D on Pdec_Id=D.Doc_Id") + s.Joins
           + QStringLiteral(" where ") + s.Where + QStringLiteral(" order by 1");
}

void runBare(const TSearch& s)
{
    TParams p;
    s.Bind(p);
    g_db->ExecSql(QStringLiteral("insert into tmp_ush ") + bareSelect(s), &p);
}

// One form serves the whole run, so anything left from an earlier search would narrow the next
// one; the match mode of PersonNamePart, for example, is put back to 0 here. The number and period
// boxes are left to clearconditions.
void setForm(const TSearch& s)
{
    g_form->clearconditions();
    g_form->cbCurrState->setChecked(false);
    g_form->cbnCurrState->SetAllChecked(false);
    g_form->edSPDPers->clear();
    tbxtest::SetMatch(g_form->nbSPDPer, 0);
    s.Fill(*g_form);
}

void runForm()
{
    QString fields, from, ttl;
    g_form->GetAddCond(fields, from, ttl);
}

void BM_Bare(benchmark::State& state, TSearch s)
{
    for (auto _ : state) {
        // Emptying the table is timed on both sides alike. It has to stay inside the loop, or the
        // hits of earlier rounds would still be there for HitCount.
        tbxbench::ClearHits(*g_db);
        runBare(s);
    }
    state.counters["hits"] = tbxbench::HitCount(*g_db);
}

void BM_Form(benchmark::State& state, TSearch s)
{
    // Done before the loop, so filling the boxes is not part of the measured time.
    setForm(s);
    for (auto _ : state) {
        tbxbench::ClearHits(*g_db);
        runForm();
    }
    state.counters["hits"] = tbxbench::HitCount(*g_db);
}

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        std::printf("\n%d decrees\n", kDecrees);
        for (const TSearch& s : searches()) {
            // The ending is what the library adds to a name for MinTime(1.0) and UseRealTime, so a
            // change of either in main needs the same change here.
            const double f = ms_[std::string("BM_Form/") + s.Name + "/min_time:1.000/real_time"];
            const double b = ms_[std::string("BM_Bare/") + s.Name + "/min_time:1.000/real_time"];
            std::printf("%-16s form %.2f ms, bare %.2f ms, ratio %.2f (goal at most 1.2)\n", s.Name, f, b, b > 0 ? f / b : 0.0);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is built. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_database = std::make_unique<tbxtest::TestDatabase>();
    g_db = g_database->Connect();
    fillRegistry(*g_db);
    g_hqe = std::make_unique<tHQExpBase>(*g_db, 1);
    g_form = std::make_unique<zeda::TfrmPunDec>();
    g_form->init(g_hqe.get());
    g_form->prepareSearchpan();
    // both ways find the same decrees
    for (const TSearch& s : searches()) {
        tbxbench::ClearHits(*g_db);
        runBare(s);
        const int bare = tbxbench::HitCount(*g_db);
        tbxbench::ClearHits(*g_db);
        setForm(s);
        runForm();
        const int form = tbxbench::HitCount(*g_db);
        TParams cp;
        s.Bind(cp);
        // Equal counts could still hide different decrees, so this counts how many of the rows
        // left by the form are also in the bare result.
        const int same = g_db->GetDS(QStringLiteral("cmp"), QStringLiteral("select count(*) from tmp_ush where did in (select pdec_id from (")
                                                                 + bareSelect(s) + QStringLiteral(") b)"),
                                     &cp)
                             ->Fields(0)
                             .AsInteger();
        std::printf("hits of %s: %d (bare %d, the same %d)\n", s.Name, form, bare, same);
        // A search without hits fails as well, since two empty results would agree whatever the
        // form does. No benchmark has run yet at this point.
        if (form != bare || same != form || form == 0) {
            std::fprintf(stderr, "the form and the bare statement find different decrees\n");
            return 1;
        }
        // The search is passed by value, because the list of this loop is gone by the time
        // RunSpecifiedBenchmarks calls the functions.
        benchmark::RegisterBenchmark((std::string("BM_Bare/") + s.Name).c_str(), BM_Bare, s)
            ->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_Form/") + s.Name).c_str(), BM_Form, s)
            ->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
    }
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Released by hand while app still exists; left to the destructors of the globals, the form's
    // widgets would outlive QApplication.
    g_form.reset();
    g_hqe.reset();
    g_db.reset();
    g_database.reset();
    return 0;
}
