// The vertical grid's list rows with 30,000 items (a street list) against a bare
// QComboBox::addItem loop of the same items, in the same run. Loading a list row
// must take well under a second; the ratio list row / bare loop is printed.
#include "bench/BenchMain.h"
#include "platform/data/MemTable.h"
#include "platform/ui/VerticalGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <chrono>
#include <cstdio>

using namespace tbx;

namespace {

// Measures how long a list row of the vertical grid takes to load 30,000 streets, against a plain
// QComboBox filled from the same table, and separately how long choosing a value by id takes.
// makeStreets builds the table as the set-up step, after the application stands and before the
// first benchmark. The two loading benchmarks add their time and runs to shared totals, and main
// prints the ratio once all benchmarks have finished.
constexpr int kItems = 30000;
std::unique_ptr<TMemTable> gStreets;

void makeStreets()
{
    gStreets = std::make_unique<TMemTable>();
    gStreets->AddField("strt_id", ftInteger);
    gStreets->AddField("strt_txt", ftString, 200);
    gStreets->Open();
    // Ids run from 1 without gaps, so record r, counted from 0, holds id r + 1. The benchmarks
    // below rely on this when they choose a street.
    for (int i = 1; i <= kItems; ++i) {
        gStreets->Append();
        gStreets->FieldByName("strt_id").SetAsInteger(i);
        gStreets->FieldByName("strt_txt").SetAsString(
            QStringLiteral("ул. Улица номер %1 | р-н Район %2 |кв. Квартал %3 | гр./с. София").arg(i).arg(i % 24).arg(i % 300));
        gStreets->Post();
    }
}

double gGridSeconds = 0, gBareSeconds = 0;
long long gGridRuns = 0, gBareRuns = 0;

void BM_VGridListRowLoad(benchmark::State& state)
{
    TcxVerticalGrid vg;
    TcxCategoryRow* cat = vg.AddCategory("cat", "Адрес");
    TcxEditorRow* editorStreet = vg.AddEditorRow("editorStreet", "Улица/Булевард", ekList, cat);
    vg.resize(400, 200);
    vg.show();
    // Chosen before the first load, so DisplayText is asked for the same id, 15000, after every
    // reload.
    editorStreet->SetValue(kItems / 2);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        editorStreet->Properties()->LoadItemsFromDataSet(*gStreets, 0, 1);
        // Events that the load has posted, repaints among them, are handled within the timed span;
        // the bare combo does the same.
        QApplication::processEvents();
        benchmark::DoNotOptimize(editorStreet->DisplayText());
        gGridSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++gGridRuns;
    }
    state.counters["items"] = editorStreet->Properties()->Count();
}

void BM_BareComboAddItem(benchmark::State& state)
{
    QComboBox cb;
    cb.resize(300, 24);
    cb.show();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Emptying the old items is part of the measured cost, since a reload of the grid row has
        // to replace its items too.
        cb.clear();
        for (int r = 0, n = gStreets->RecordCount(); r < n; ++r)
            cb.addItem(gStreets->StringAt(r, 1), gStreets->ValueAt(r, 0));
        // Index 14999 holds id 15000, the street that the grid row shows.
        cb.setCurrentIndex(kItems / 2 - 1);
        QApplication::processEvents();
        benchmark::DoNotOptimize(cb.currentText());
        gBareSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++gBareRuns;
    }
    state.counters["items"] = cb.count();
}

// Choosing a value by id in a loaded list (what loading a row does per list row).
void BM_VGridListRowSetValue(benchmark::State& state)
{
    TcxVerticalGrid vg;
    TcxEditorRow* row = vg.AddEditorRow("editorStreet", "Улица/Булевард", ekList);
    row->Properties()->LoadItemsFromDataSet(*gStreets, 0, 1);
    long long id = 1;
    for (auto _ : state) {
        row->SetValue(id);
        // Walks the ids 1 to 30000 and starts again: 30000 % 30000 + 1 is 1, so an id outside the
        // list is never asked for.
        id = id % kItems + 1;
        benchmark::DoNotOptimize(row->DisplayText());
    }
}

} // namespace

BENCHMARK(BM_VGridListRowLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareComboAddItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VGridListRowSetValue)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    tbxbench::RunWidgetBenchmarks(argc, argv, makeStreets);
    // Both sides must have run, or an average would divide by zero; a command-line filter can
    // leave one out.
    if (gGridRuns && gBareRuns) {
        const double grid = gGridSeconds / double(gGridRuns), bare = gBareSeconds / double(gBareRuns);
        std::printf("list row of %d items: %.1f ms, bare addItem loop: %.1f ms, ratio %.3f\n", kItems, grid * 1000.0,
                    bare * 1000.0, grid / bare);
    }
    return 0;
}
