#pragma once
// What the search benchmarks share: the hit table emptied between two
// searches, the hits counted, and one search measured both ways, the form's
// own road against the bare statements that find the same rows.

#include "host/hqbase/DBBaseMan.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <string>

namespace tbxbench {

// Between two searches the hits go as the host lets them go, but by truncate,
// so that thousands of iterations leave no dead rows for the next one to scan.
inline void ClearHits(tbx::TDBBaseMan& db)
{
    db.ExecSql(QStringLiteral("truncate ") + db._USHName);
    db._USHUsed = false;
}

inline int HitCount(tbx::TDBBaseMan& db)
{
    return db.GetDS(QStringLiteral("cnt"), QStringLiteral("select count(*) from ") + db._USHName)->Fields(0).AsInteger();
}

// BM_<name>Bare runs bare, BM_<name>Form sets the form's criteria once and
// runs the form's search; each counts its hits. Registered in this order.
// Before anything is measured both ways run once: true when they find the
// same rows, and some.
inline bool MeasureBothWays(const std::string& name, tbx::TDBBaseMan& db, std::function<void()> bare,
                            std::function<void()> setUp, std::function<void()> form)
{
    ClearHits(db);
    bare();
    const int bareHits = HitCount(db);
    ClearHits(db);
    setUp();
    form();
    const int formHits = HitCount(db);
    std::printf("hits: %s %d (bare %d)\n", name.c_str(), formHits, bareHits);
    benchmark::RegisterBenchmark(("BM_" + name + "Bare").c_str(), [&db, bare](benchmark::State& state) {
        for (auto _ : state) {
            ClearHits(db);
            bare();
        }
        state.counters["hits"] = HitCount(db);
    })->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
    benchmark::RegisterBenchmark(("BM_" + name + "Form").c_str(), [&db, setUp, form](benchmark::State& state) {
        setUp();
        for (auto _ : state) {
            ClearHits(db);
            form();
        }
        state.counters["hits"] = HitCount(db);
    })->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
    return formHits == bareHits && formHits > 0;
}

} // namespace tbxbench
