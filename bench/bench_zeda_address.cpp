// The address editor at the size of a real installation: 5,000 settlements and
// 30,000 streets. init is compared with its eight list queries run bare in the
// same process; the cascade (leaving a row) must stay under 50 ms.
#include "zeda/subforms/ufrmAddress.h"
#include "bench/BenchMain.h"

#include "host/hqbase/DBBaseMan.h"
#include "tests/support/TestDb.h"
#include "zeda/tests/address_user.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using namespace tbx;

namespace {

std::unique_ptr<tbxtest::TestDatabase> g_database;
std::unique_ptr<TDBBaseMan> g_db;
double g_ratio = 0, g_bare = 0, g_init = 0;

// The reference lists of an installation of a whole country: 28 districts,
// 265 municipalities (41, 173 and 217 with city districts), 5,000 settlements,
// 35 city districts, 12 zones, 600 quarters and 30,000 street sections.
void fillCountry(TDBBaseMan& db)
{
    const char* script[] = {
        "insert into fclfvalues (fcval_id, fcval_cid, fcval_text) values (501, 9001, 'ул.'), (502, 9001, 'бул.'), "
        "(503, 9001, 'пл.'), (601, 9002, 'ж.к.')",
        "insert into district (dst_id, dst_txt) select g, 'Област ' || g from generate_series(1, 28) g",
        "insert into municipality (mun_id, mun_txt, mun_dstid) select g, 'Община ' || g, 1 + g % 28 "
        "from generate_series(1, 265) g",
        "insert into city (city_id, city_txt, city_pref, city_munid, city_dstid) "
        "select g, 'Селище ' || g, case when g % 10 = 0 then 'гр.' else 'с.' end, 1 + g % 265, 1 + (1 + g % 265) % 28 "
        "from generate_series(1, 5000) g",
        "insert into rajons (rj_id, rj_text, rj_munid) select g, 'Район ' || g, "
        "case when g <= 24 then 217 when g <= 30 then 173 else 41 end from generate_series(1, 35) g",
        "insert into zone_nom (zn_id, zn_txt) select g, 'Зона ' || g from generate_series(1, 12) g",
        "insert into neighborhoods (nbh_id, nbh_txt, nbh_type, nbh_cityid, nbh_rjid) "
        "select g, 'Квартал ' || g, 601, 1 + g % 5000, 1 + g % 35 from generate_series(1, 600) g",
        "insert into streets (strt_id, strt_txt, strt_nameid, strt_type, strt_rjid, strt_zoneid, strt_nbhid, strt_cityid) "
        "select g, 'Улица ' || (1 + g % 12000), 1 + g % 12000, 501 + g % 3, "
        "case when g % 3 = 0 then 1 + g % 35 end, case when g % 5 = 0 then 1 + g % 12 end, "
        "case when g % 4 = 0 then 1 + g % 600 end, 1 + g % 5000 from generate_series(1, 30000) g",
        "analyze",
    };
    for (const char* s : script)
        db.ExecSql(QString::fromUtf8(s));
}

// The eight queries of init, as the editor runs them, with nothing done to the rows.
void bareQueries(TDBBaseMan& db)
{
    const char* lists[] = {
        "Select DST_ID, DST_TXT from DISTRICT",
        "Select MUN_ID, MUN_TXT, DST_TXT, MUN_DSTID from MUNICIPALITY left join DISTRICT on DST_ID = MUN_DSTID",
        "Select CITY_ID, cast(coalesce(CITY_TXT || ', ' || CITY_PREF || ' | общ. ' || MUN_TXT, CITY_TXT) as "
        "varchar(100)) as CITY_SHOWTXT, CITY_PREF, MUN_TXT, DST_TXT, CITY_DSTID, CITY_MUNID from CITY left join "
        "MUNICIPALITY on MUN_ID = CITY_MUNID left join DISTRICT on DST_ID = CITY_DSTID",
        "Select ZN_ID, ZN_TXT from ZONE_NOM where ZN_STATE=$1",
        "Select NBH_ID, NBH_TXT, FCVAL_TEXT as NBH_TYPETXT from NEIGHBORHOODS left join FCLFVALUES on FCVAL_ID = "
        "NBH_TYPE where NBH_ACTIVE = $1",
        "select distinct(strt_txt) || ' | (' ||  count(strt_id) || ' съвп. )' as strt_txt , strt_nameid from streets  "
        "where strt_active = $1 group by strt_txt,strt_nameid order by strt_txt ",
        "select STRT_ID, cast(coalesce(STT.FCVAL_TEXT || ' ' || STRT_TXT || ' | р-н ' || RJ_TEXT || coalesce(' |кв. ' "
        "|| NBH_TXT, ' | ' || ZN_TXT, '') || ' | гр./с. ' || CITY_TXT, STRT_TXT || ', ' || STT.FCVAL_TEXT, STRT_TXT) "
        "as vc200) as STRT_SHOWTXT, STT.FCVAL_TEXT as STRT_TYPE, STRT_RJID, STRT_ZONEID, STRT_NBHID, STRT_CITYID, "
        "STRT_NAMEID from STREETS left join FCLFVALUES STT on STT.FCVAL_ID = STRT_TYPE left join RAJONS on RJ_ID = "
        "STRT_RJID left join CITY on CITY_ID = STRT_CITYID left join NEIGHBORHOODS on NBH_ID = STRT_NBHID left join "
        "ZONE_NOM on ZN_ID = STRT_ZONEID where STRT_ACTIVE = $1",
        "Select RJ_ID, RJ_TEXT, RJ_MUNID from RAJONS where RJ_ACTIVE = $1",
    };
    for (const char* sql : lists) {
        TParams p;
        if (QByteArray(sql).contains("$1"))
            p.Add(QStringLiteral("active"), ftString, QStringLiteral("T"));
        TDataSetPtr ds = db.GetDS(QStringLiteral("bare"), QString::fromUtf8(sql), p.Count() ? &p : nullptr);
        benchmark::DoNotOptimize(ds->RecordCount());
    }
    db.freeDS(QStringLiteral("bare"));
}

void BM_InitBareQueries(benchmark::State& state)
{
    for (auto _ : state)
        bareQueries(*g_db);
}
BENCHMARK(BM_InitBareQueries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Init(benchmark::State& state)
{
    for (auto _ : state) {
        auto frm = std::make_unique<TfrmAddress>();
        frm->init(g_db.get());
        frm->SetDefaultMunicipality(217);
        benchmark::DoNotOptimize(frm.get());
    }
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The two side by side: each iteration runs the bare queries and then a whole
// init, so that the load of the machine weighs on both alike.
void BM_InitAgainstBare(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    double bare = 0, init = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        bareQueries(*g_db);
        auto t1 = clock::now();
        auto frm = std::make_unique<TfrmAddress>();
        frm->init(g_db.get());
        frm->SetDefaultMunicipality(217);
        auto t2 = clock::now();
        bare += std::chrono::duration<double, std::milli>(t1 - t0).count();
        init += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["init_ms"] = init / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? init / bare : 0;
    g_ratio = bare > 0 ? init / bare : 0;
    g_bare = bare / double(state.iterations());
    g_init = init / double(state.iterations());
}
BENCHMARK(BM_InitAgainstBare)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// One editor, shown, with the user moving between the rows that cascade.
struct Shown {
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<TfrmAddress> frm;
    explicit Shown(int defaultMunicipality = 217)
    {
        owner = std::make_unique<QWidget>();
        owner->resize(420, 520);
        frm = std::make_unique<TfrmAddress>();
        frm->init(g_db.get());
        frm->SetDefaultMunicipality(defaultMunicipality);
        frm->SetInInsert(true);
        frm->DockAddressPanel(owner.get());
        owner->show();
        QApplication::processEvents();
    }
    ~Shown()
    {
        frm->ReturnAddressPanel();
    }
};

// Choosing a city district and moving on to the street: the street list is
// filtered by it and reloaded; then back to all streets.
void BM_CascadeCityDistrict(benchmark::State& state)
{
    Shown s;
    int rj = 1;
    for (auto _ : state) {
        s.frm->SetRajon(rj);
        rj = rj == 1 ? 0 : 1;   // 0: the whole list of 30,000 streets again
    }
}
BENCHMARK(BM_CascadeCityDistrict)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Choosing a settlement of another municipality and leaving the row: district,
// municipality, city-district row and the lists follow it.
void BM_CascadeSettlement(benchmark::State& state)
{
    Shown s(0);   // no default municipality: all 5,000 settlements offered
    int city = 1;
    for (auto _ : state) {
        if (!adrtest::ChooseAndLeave(*s.frm, s.frm->editorCity, city)) {
            state.SkipWithError("settlement not offered");
            break;
        }
        city = city % 4999 + 1;
    }
}
BENCHMARK(BM_CascadeSettlement)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Choosing a municipality and leaving the row: the settlement list of that
// municipality out of 5,000 and its city districts. 189 lies in the district
// of 217 and has no city districts, so the row is hidden and shown in turn.
void BM_CascadeMunicipality(benchmark::State& state)
{
    Shown s;
    int mun = 1;
    for (auto _ : state) {
        if (!adrtest::ChooseAndLeave(*s.frm, s.frm->editorMun, mun == 1 ? 217 : 189)) {
            state.SkipWithError("municipality not offered");
            break;
        }
        mun = 1 - mun;
    }
}
BENCHMARK(BM_CascadeMunicipality)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Choosing a district and leaving the row: municipalities and settlements of
// that district, then of another one.
void BM_CascadeDistrict(benchmark::State& state)
{
    Shown s(0);
    int dst = 1;
    for (auto _ : state) {
        if (!adrtest::ChooseAndLeave(*s.frm, s.frm->editorDistr, dst)) {
            state.SkipWithError("district not offered");
            break;
        }
        dst = dst % 28 + 1;
    }
}
BENCHMARK(BM_CascadeDistrict)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// "Изчистване": every list back to its whole length, the default applied again.
void BM_ClearAddress(benchmark::State& state)
{
    Shown s;
    for (auto _ : state)
        s.frm->btnClear->click();
}
BENCHMARK(BM_ClearAddress)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Choosing a street with auto-fill: four rows set from the street.
void BM_CascadeStreet(benchmark::State& state)
{
    Shown s;
    int street = 3;
    for (auto _ : state) {
        if (!adrtest::ChooseAndLeave(*s.frm, s.frm->editorStreet, street)) {
            state.SkipWithError("street not offered");
            break;
        }
        street = street % 29997 + 3;
    }
}
BENCHMARK(BM_CascadeStreet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class Summary : public tbxbench::TTimesReporter {
protected:
    void Summarize() override
    {
        const double bare = ms_["BM_InitBareQueries/min_time:2.000"];
        const double init = ms_["BM_Init/min_time:2.000"];
        std::printf("\ninit apart: %.1f ms, its eight queries bare: %.1f ms, ratio %.2f\n", init, bare,
                    bare > 0 ? init / bare : 0.0);
        std::printf("init side by side with its bare queries: %.1f ms against %.1f ms, ratio %.2f (goal below 2)\n",
                    g_init, g_bare, g_ratio);
        double worst = 0;
        for (const auto& [name, ms] : runs_)
            if (name.rfind("BM_Cascade", 0) == 0 || name.rfind("BM_Clear", 0) == 0) {
                std::printf("%-40s %.2f ms\n", name.c_str(), ms);
                worst = std::max(worst, ms);
            }
        std::printf("cascade, slowest: %.2f ms (goal below 50)\n", worst);
    }
};

} // namespace

int main(int argc, char** argv)
{
    Summary reporter;
    return tbxbench::RunWidgetBenchmarks(
        argc, argv,
        [] {
            g_database = std::make_unique<tbxtest::TestDatabase>();
            g_db = g_database->Connect();
            fillCountry(*g_db);
        },
        &reporter,
        [] {
            g_db.reset();
            g_database.reset();
        });
}
