// The state-algorithm editor opening an algorithm of 500 slots in 50 groups
// (551 nodes with the root): the editor's init, with its list of states,
// its algorithms and the tree, against the same five statements filling a
// bare tree of the same nodes in the same process (goal: at most 2 times).
// The resident memory each way adds is printed too.
#include "bench/BenchMain.h"
#include "zeda/states/uPDecStates.h"

#include "host/hqbase/DBBaseMan.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace tbx;

namespace {

// Writes one large algorithm to the database and opens it in two ways, through the editor and
// through five plain statements that fill a bare list and tree. Node counts and added memory are
// kept in globals: main compares the counts before anything is measured, and Summary prints them
// at the end. openEditor and openBare build and destroy their widgets on each call, so each round
// starts with new ones.
std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;

constexpr int kGroups = 50;
// Must stay below 100: a group's header has the number g * 100 and its slots g * 100 + s, so more
// slots would run into the next header.
constexpr int kSlotsPerGroup = 10;
constexpr int kAlgorithm = 7;

// Algorithm 7 of the decrees: group n (header slot n*100) holds ten states,
// each leading to the next group, the last group's to the end state.
void fillAlgorithm(TDBBaseMan& db)
{
    // Group 3 has state 1003 and header slot 300; its slots 301 to 310 hold the states 2301 to
    // 2310 and lead to group 4, while those of group 50 lead to 999999. Headers and slots share
    // pndstgroups and are told apart by pndst_grpfl of their state, which is 1 for a group.
    const QString script[] = {
        QString("insert into fclfvalues(fcval_cid, fcval_key, fcval_uid, fcval_text) values (3000002, %1, 0, 'Голям алгоритъм')")
            .arg(kAlgorithm),
        QString("insert into pndstates(pndst_id, pndst_txt, pndst_grpfl, pndst_use) "
                "select 1000 + g, 'Група ' || g, 1, 1 from generate_series(1, %1) g").arg(kGroups),
        QString("insert into pndstates(pndst_id, pndst_txt, pndst_color, pndst_grpfl, pndst_use) "
                "select 2000 + g * 100 + s, 'Състояние ' || g || '.' || s, mod(s, 10), 0, 1 "
                "from generate_series(1, %1) g, generate_series(1, %2) s").arg(kGroups).arg(kSlotsPerGroup),
        QString("insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_algid, pndstgr_use) "
                "select 1000 + g, g, g * 100, %1, 1 from generate_series(1, %2) g").arg(kAlgorithm).arg(kGroups),
        QString("insert into pndstgroups(pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, pndstgr_algid, "
                "pndstgr_use, pndstgr_actionid) select 2000 + g * 100 + s, g, g * 100 + s, "
                "case when g = %2 then 999999 else g + 1 end, %1, 1, 0 "
                "from generate_series(1, %2) g, generate_series(1, %3) s").arg(kAlgorithm).arg(kGroups).arg(kSlotsPerGroup),
        "analyze",
    };
    for (const QString& s : script)
        db.ExecSql(s);
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // For a line such as "VmRSS:   51200 kB", substr(6) cuts the label, and stol skips the blanks
    // and stops before the unit, giving 51200. If the file cannot be opened, getline fails at once
    // and the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

int countNodes(QTreeWidgetItem* item)
{
    // Starts at 1 for the item itself, which must not be null. A group with ten slots gives 11,
    // and the root over fifty groups 1 + 50 * 11 = 551.
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i)
        n += countNodes(item->child(i));
    return n;
}

int g_formNodes = 0, g_bareNodes = 0;
long g_formKb = 0, g_bareKb = 0;

// What the editor does when it opens an algorithm.
void openEditor()
{
    // Being local, the window is built and destroyed within the measured time, as the widgets of
    // openBare are.
    zeda::TfrmPDecStates f;
    f.init(g_db.get(), kAlgorithm, 1);
    g_formNodes = f.tvStateGroups->topLevelItemCount() ? countNodes(f.tvStateGroups->topLevelItem(0)) : 0;
}

// The same five statements, their rows put into a bare list and tree.
void openBare()
{
    QListWidget states;
    QTreeWidget tree;
    auto st = g_db->GetDS(QStringLiteral("b1"),
                          QStringLiteral("Select * from PNDSTATES where PNDST_GRPFL = 0 and PNDST_USE=1 order by PNDST_ID"));
    // The list owns its items, and the tree below owns its own, so none is deleted by hand.
    for (st->First(); !st->Eof(); st->Next())
        new QListWidgetItem(st->FieldByName(QStringLiteral("pndst_txt")).AsString(), &states);
    // Run for its cost alone: its rows go into no widget.
    auto algs = g_db->GetDS(QStringLiteral("b2"),
                            QStringLiteral("Select FCVAL_TEXT,FCVAL_KEY from FCLFVALUES where FCVAL_CID = 3000002 order by FCVAL_KEY"));
    auto alg = g_db->GetDS(QStringLiteral("b3"),
                           FormatSql(QStringLiteral("Select FCVAL_TEXT from FCLFVALUES where FCVAL_CID = 3000002 and FCVAL_KEY = %d"),
                                     {kAlgorithm}));
    auto* root = new QTreeWidgetItem(&tree, {alg->Fields(0).AsString()});
    auto groups = g_db->GetDS(
        QStringLiteral("b4"),
        FormatSql(QStringLiteral(" Select s.*,g.* from PNDSTATES s  left join PNDSTGROUPS g on s.PNDST_ID = g.PNDSTGR_STID  where "
                                 "s.PNDST_GRPFL = 1 and g.PNDSTGR_ALGID = %d and s.PNDST_USE = 1 and g.PNDSTGR_USE = 1 order by s.PNDST_ID"),
                  {kAlgorithm}));
    // Leads from a group number to its node, so the groups have to be read before the slots.
    std::map<int, QTreeWidgetItem*> byGroup;
    for (groups->First(); !groups->Eof(); groups->Next())
        byGroup[groups->FieldByName(QStringLiteral("pndstgr_groupnum")).AsInteger()] =
            new QTreeWidgetItem(root, {groups->FieldByName(QStringLiteral("pndst_txt")).AsString()});
    auto slotRows = g_db->GetDS(
        QStringLiteral("b5"),
        FormatSql(QStringLiteral(" Select g.*,s.* from PNDSTGROUPS g  left join PNDSTATES s on g.PNDSTGR_STID = s.PNDST_ID  where "
                                 "s.PNDST_GRPFL = 0 and g.PNDSTGR_ALGID = %d and g.PNDSTGR_USE = 1 and s.PNDST_USE = 1  order by "
                                 "g.PNDSTGR_STNUM "),
                  {kAlgorithm}));
    // The group must already be in byGroup. For an unknown number operator[] would add a null
    // entry, and the new item would hang outside the tree, where countNodes misses it.
    for (slotRows->First(); !slotRows->Eof(); slotRows->Next())
        new QTreeWidgetItem(byGroup[slotRows->FieldByName(QStringLiteral("pndstgr_groupnum")).AsInteger()],
                            {slotRows->FieldByName(QStringLiteral("pndst_txt")).AsString()});
    tree.expandAll();
    g_bareNodes = countNodes(root);
}

void BM_OpenBare(benchmark::State& state)
{
    const long before = residentKb();
    for (auto _ : state)
        openBare();
    // The library may call this function several times with growing round counts, and the value of
    // the last call stays. It covers the growth over all rounds of that call, after main has
    // already opened both ways once, so it can be zero or less.
    g_bareKb = residentKb() - before;
    state.counters["nodes"] = g_bareNodes;
}
BENCHMARK(BM_OpenBare)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_OpenEditor(benchmark::State& state)
{
    const long before = residentKb();
    for (auto _ : state)
        openEditor();
    g_formKb = residentKb() - before;
    state.counters["nodes"] = g_formNodes;
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The editor's window alone, with no algorithm loaded: what opening costs
// before any statement runs.
void BM_EditorWindowOnly(benchmark::State& state)
{
    for (auto _ : state) {
        // Construction and destruction are both timed, since f leaves its scope in each round.
        zeda::TfrmPDecStates f;
        benchmark::DoNotOptimize(&f);
    }
}
BENCHMARK(BM_EditorWindowOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        // These endings come from MinTime(2.0) and UseRealTime at the registrations and must
        // change with them.
        const double f = ms_["BM_OpenEditor/min_time:2.000/real_time"];
        const double b = ms_["BM_OpenBare/min_time:2.000/real_time"];
        std::printf("\n%d nodes in the editor, %d in the bare tree\n", g_formNodes, g_bareNodes);
        std::printf("editor %.2f ms, bare %.2f ms, ratio %.2f (goal at most 2)\n", f, b, b > 0 ? f / b : 0.0);
        std::printf("resident memory added: editor %ld kB, bare %ld kB\n", g_formKb, g_bareKb);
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
    fillAlgorithm(*g_db);
    // One opening each way sets the two node counts for the check below.
    openEditor();
    openBare();
    // Trees of different size would mean different work and a ratio without meaning, so the
    // program stops before measuring.
    if (g_formNodes != g_bareNodes) {
        std::fprintf(stderr, "the editor shows %d nodes, the bare tree %d\n", g_formNodes, g_bareNodes);
        return 1;
    }
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    g_db.reset();
    g_database.reset();
    return 0;
}
