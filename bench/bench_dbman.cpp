// The database manager against bare libpq: one query of 100,000 rows and 8
// columns, every field of every row converted to the same C++ values. Prints
// the ratio manager / libpq (the manager should cost at most 1.3 times).
#include "tests/support/TestDb.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace tbx;

namespace {

// Times one query of 100,000 rows read two ways, through the database manager and through bare
// libpq, and prints how many times dearer the manager is. main creates and fills bench_rows in a
// test database, then both benchmarks connect to it, run kSql and convert the fields into a Sink.
// Each adds its own seconds and runs to the globals, from which main takes the two averages once
// the benchmarks are done. The database must therefore exist before the first benchmark and
// outlive the last.
std::unique_ptr<tbxtest::TestDatabase> gDatabase;
const char* kSql = "select id, n, name, note, amount, created, born, flag from bench_rows order by id";

// Sums and lengths of the converted values. Handing it to DoNotOptimize keeps the compiler from
// dropping the conversions as unused.
struct Sink {
    long long ints = 0;
    double floats = 0;
    qsizetype chars = 0;
};

// The library may call a benchmark function several times while it looks for an iteration count,
// and these totals take in those trial calls too. Dividing by the runs counted beside them keeps
// the average right.
double gDbManSeconds = 0, gLibpqSeconds = 0;
long long gDbManRuns = 0, gLibpqRuns = 0;

// Reads exactly n characters without checking them, so the caller must point at n decimal digits:
// "2026" goes 2, 20, 202, 2026.
inline int digits(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// The same day count the manager gives: days since 30.12.1899 plus the time.
double days(const char* s, int len)
{
    static const QDate epoch(1899, 12, 30);
    // The offsets fit ISO text only. "2026-01-01 08:07:00" has the year at 0, the month at 5 and
    // the day at 8, which gives 46023 days; its time adds 29220 / 86400, about 0.338.
    double v = double(epoch.daysTo(QDate(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2))));
    // A bare date such as born is 10 characters long and has no time to read; a timestamp has at
    // least 19. Fractions of a second are left out.
    if (len >= 19)
        v += (digits(s + 11, 2) * 3600.0 + digits(s + 14, 2) * 60.0 + digits(s + 17, 2)) / 86400.0;
    return v;
}

void BM_GetDS(benchmark::State& state)
{
    auto db = gDatabase->Connect();
    Sink sink;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto ds = db->GetDS("wqBench", kSql);
        // The fields are looked up once per query, so the row loop pays for conversion and not for
        // finding columns by name.
        TField& id = ds->Fields(0);
        TField& n = ds->Fields(1);
        TField& name = ds->FieldByName("name");
        TField& note = ds->FieldByName("note");
        TField& amount = ds->FieldByName("amount");
        TField& created = ds->FieldByName("created");
        TField& born = ds->FieldByName("born");
        TField& flag = ds->FieldByName("flag");
        for (ds->First(); !ds->Eof(); ds->Next()) {
            sink.ints += id.AsInteger() + n.AsInteger();
            sink.chars += name.AsString().size() + note.AsString().size() + flag.AsString().size();
            sink.floats += amount.AsFloat() + created.AsDateTime().Value + born.AsDateTime().Value;
        }
        // Freed inside the timed span, just as BM_Libpq counts its PQclear.
        db->freeDS("wqBench");
        gDbManSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++gDbManRuns;
        benchmark::DoNotOptimize(sink);
    }
}

void BM_Libpq(benchmark::State& state)
{
    PGconn* c = PQconnectdb(gDatabase->ConnInfo().toUtf8().constData());
    // days() reads fixed positions, so this session must send dates as year-month-day whatever the
    // server's default is.
    PQclear(PQexec(c, "set datestyle to ISO, YMD"));
    Sink sink;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The last argument 0 asks for text results, which the strtol, strtod and days calls below
        // depend on.
        PGresult* r = PQexecParams(c, kSql, 0, nullptr, nullptr, nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        for (int i = 0; i < rows; ++i) {
            sink.ints += std::strtol(PQgetvalue(r, i, 0), nullptr, 10) + std::strtol(PQgetvalue(r, i, 1), nullptr, 10);
            sink.chars += QString::fromUtf8(PQgetvalue(r, i, 2), PQgetlength(r, i, 2)).size()
                + (PQgetisnull(r, i, 3) ? 0 : QString::fromUtf8(PQgetvalue(r, i, 3), PQgetlength(r, i, 3)).size())
                + QString::fromUtf8(PQgetvalue(r, i, 7), PQgetlength(r, i, 7)).size();
            sink.floats += std::strtod(PQgetvalue(r, i, 4), nullptr) + days(PQgetvalue(r, i, 5), PQgetlength(r, i, 5))
                + days(PQgetvalue(r, i, 6), PQgetlength(r, i, 6));
        }
        PQclear(r);
        gLibpqSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++gLibpqRuns;
        benchmark::DoNotOptimize(sink);
    }
    PQfinish(c);
}

BENCHMARK(BM_Libpq)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_GetDS)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        gDatabase = std::make_unique<tbxtest::TestDatabase>();
        auto db = gDatabase->Connect();
        db->ExecSql("create table bench_rows (id integer primary key, n integer, name varchar(100), note text, "
                    "amount double precision, created timestamp, born date, flag char(1))");
        db->ExecSql("insert into bench_rows select g, g % 977, 'Иванов Петров ' || g, "
                    "case when g % 5 = 0 then null else 'бележка към реда ' || g end, g * 1.25, "
                    "timestamp '2026-01-01 08:00' + g * interval '7 minutes', date '1950-01-01' + (g % 20000), "
                    "case when g % 2 = 0 then 'T' else 'F' end from generate_series(1, 100000) g");
        db->ExecSql("analyze bench_rows");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_dbman: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter on the command line can leave one side without runs; the ratio would then divide by
    // zero.
    if (gDbManRuns && gLibpqRuns) {
        const double ratio = (gDbManSeconds / gDbManRuns) / (gLibpqSeconds / gLibpqRuns);
        std::printf("GetDS / libpq, 100000 rows x 8 fields: %.3f (target <= 1.3)\n", ratio);
    }
    gDatabase.reset();
    return 0;
}
