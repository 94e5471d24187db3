// Filling the combo with ids with 30,000 items from a dataset, against a bare
// QComboBox::addItem loop of the same texts and ids in the same run. Also the
// first opening of the popup and finding an item by its id.
#include "bench/BenchMain.h"
#include "host/comps/TComboBoxNew.h"
#include "platform/data/MemTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <cstdlib>

using namespace tbx;

namespace {
constexpr int kItems = 30000;

TMemTable& employees()
{
    static TMemTable t;
    if (!t.Active()) {
        t.AddField("res_id", ftInteger);
        t.AddField("res_name", ftString, 100);
        t.Open();
        for (int i = 0; i < kItems; ++i) {
            t.Append();
            t.FieldByName("res_id").SetAsInteger(i + 1);
            t.FieldByName("res_name").SetAsString(QStringLiteral("Служител %1 Петров").arg(i + 1));
            t.Post();
        }
    }
    return t;
}

void BM_TComboBoxNew_Init(benchmark::State& state)
{
    TMemTable& t = employees();
    for (auto _ : state) {
        TComboBoxNew cb;
        cb.Init(t, 0, 1);
        benchmark::DoNotOptimize(cb.Count());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_TComboBoxNew_Init)->Unit(benchmark::kMillisecond);

void BM_QComboBox_addItem(benchmark::State& state)
{
    TMemTable& t = employees();
    for (auto _ : state) {
        QComboBox cb;
        for (int r = 0; r < kItems; ++r)
            cb.addItem(t.StringAt(r, 1), QVariant(t.ValueAt(r, 0)));
        benchmark::DoNotOptimize(cb.count());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_QComboBox_addItem)->Unit(benchmark::kMillisecond);

void BM_TComboBoxNew_InitShowAndFind(benchmark::State& state)
{
    TMemTable& t = employees();
    for (auto _ : state) {
        TComboBoxNew cb;
        cb.Init(t, 0, 1);
        cb.show();
        cb.showPopup();
        cb.hidePopup();
        cb.Set_ID(kItems - 7);
        benchmark::DoNotOptimize(cb.Get_ID());
    }
}
BENCHMARK(BM_TComboBoxNew_InitShowAndFind)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) { return tbxbench::RunWidgetBenchmarks(argc, argv); }
