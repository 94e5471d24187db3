// The state component over an algorithm of 500 slots (50 groups of ten, each
// leading to the next group): taking the slots and showing a current state
// with the states offered next, against the same rows walked by hand into a
// bare label and drop-down of the next group's states, in the same process.
// It holds today (under a millisecond): kept so that it stays so.
#include "host/comps/StatMan.h"

#include "platform/data/MemTable.h"
#include "bench/BenchMain.h"

#include <QComboBox>
#include <QLabel>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace tbx;

namespace {

constexpr int kGroups = 50;
constexpr int kSlotsPerGroup = 10;
constexpr int kCurrent = 2000 + 25 * 100 + 3;   // a state of group 25

std::shared_ptr<TMemTable> g_trace;

std::shared_ptr<TMemTable> makeTrace()
{
    auto t = std::make_shared<TMemTable>();
    for (const char* f : {"pndstgr_groupnum", "pndstgr_id", "pndst_id", "pndstgr_nextstgrp", "pndstgr_stnum"})
        t->AddField(QString::fromLatin1(f), ftInteger);
    t->AddField(QStringLiteral("pndst_txt"), ftString, 200);
    for (const char* f : {"pndst_color", "pndst_icon", "pndstgr_actionid", "pndstgr_spuid"})
        t->AddField(QString::fromLatin1(f), ftInteger);
    t->Open();
    for (int g = 1; g <= kGroups; ++g)
        for (int s = 1; s <= kSlotsPerGroup; ++s) {
            t->Append();
            t->FieldByName(QStringLiteral("pndstgr_groupnum")).SetAsInteger(g);
            t->FieldByName(QStringLiteral("pndstgr_id")).SetAsInteger(g * 100 + s);
            t->FieldByName(QStringLiteral("pndst_id")).SetAsInteger(2000 + g * 100 + s);
            t->FieldByName(QStringLiteral("pndstgr_nextstgrp")).SetAsInteger(g == kGroups ? 999999 : g + 1);
            t->FieldByName(QStringLiteral("pndstgr_stnum")).SetAsInteger(g * 100 + s);
            t->FieldByName(QStringLiteral("pndst_txt")).SetAsString(QStringLiteral("Състояние %1.%2").arg(g).arg(s));
            t->FieldByName(QStringLiteral("pndst_color")).SetAsInteger(s % 10);
            t->FieldByName(QStringLiteral("pndst_icon")).SetAsInteger(0);
            t->FieldByName(QStringLiteral("pndstgr_actionid")).SetAsInteger(0);
            t->FieldByName(QStringLiteral("pndstgr_spuid")).SetAsInteger(0);
            t->Post();
        }
    return t;
}

size_t g_componentNext = 0, g_bareNext = 0;

void BM_StateComponent(benchmark::State& state)
{
    for (auto _ : state) {
        tstatman w;
        w.SetStateDS(g_trace.get());
        w.SetstatusId(kCurrent);
        g_componentNext = w.NextSlots().size();
    }
    state.counters["next"] = double(g_componentNext);
}
BENCHMARK(BM_StateComponent)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The rows walked once: the current state's slot, then the slots of the group
// it leads to, into a label and a drop-down.
void BM_Bare(benchmark::State& state)
{
    for (auto _ : state) {
        QFrame frame;
        auto* label = new QLabel(&frame);
        auto* next = new QComboBox(&frame);
        struct Slot { int group, state, nextGroup; QString text; };
        std::vector<Slot> rows;
        TMemTable& t = *g_trace;
        const int fg = t.FieldIndex(QStringLiteral("pndstgr_groupnum")), fs = t.FieldIndex(QStringLiteral("pndst_id")),
                  fn = t.FieldIndex(QStringLiteral("pndstgr_nextstgrp")), ft = t.FieldIndex(QStringLiteral("pndst_txt"));
        for (t.First(); !t.Eof(); t.Next())
            rows.push_back({t.Fields(fg).AsInteger(), t.Fields(fs).AsInteger(), t.Fields(fn).AsInteger(), t.Fields(ft).AsString()});
        int nextGroup = -1;
        for (const Slot& s : rows)
            if (s.state == kCurrent) {
                label->setText(s.text);
                nextGroup = s.nextGroup;
                break;
            }
        for (const Slot& s : rows)
            if (s.group == nextGroup)
                next->addItem(s.text, s.state);
        g_bareNext = size_t(next->count());
    }
    state.counters["next"] = double(g_bareNext);
}
BENCHMARK(BM_Bare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        const double c = ms_["BM_StateComponent/min_time:1.000/real_time"];
        const double b = ms_["BM_Bare/min_time:1.000/real_time"];
        std::printf("\n%d slots: the component %.3f ms (%zu next), bare %.3f ms (%zu next), ratio %.2f\n", kGroups * kSlotsPerGroup, c,
                    g_componentNext, b, g_bareNext, b > 0 ? c / b : 0.0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    Summary summary;
    return tbxbench::RunWidgetBenchmarks(argc, argv, [] { g_trace = makeTrace(); }, &summary, [] { g_trace.reset(); });
}
