#pragma once
// The main of a benchmark of widgets: a Qt application on the offscreen
// platform unless one is given, the benchmark's own set-up, then every
// benchmark asked for on the command line.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tbxbench {

// The console report, and once every benchmark ran, the benchmark's own
// summary (its ratios against the bare operation of the same run): ms_ holds
// each run's real time, in the benchmark's unit, under the run's full name
// ("BM_X/min_time:2.000/real_time") and under its function's name ("BM_X").
class TTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            ms_[r.benchmark_name()] = r.GetAdjustedRealTime();
            ms_[r.run_name.function_name] = r.GetAdjustedRealTime();
            runs_.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Summarize();
    }

protected:
    virtual void Summarize() = 0;
    // "label: form F ms, bare B ms, ratio R (goal at most G)" for the pair of
    // benchmarks measured with MinTime(2.0) and real time.
    void PrintRatio(const char* form, const char* bare, double goal, int width = 24)
    {
        const double f = ms_[std::string(form) + "/min_time:2.000/real_time"];
        const double b = ms_[std::string(bare) + "/min_time:2.000/real_time"];
        std::printf("%-*s form %.2f ms, bare %.2f ms, ratio %.2f (goal at most %.1f)\n", width, form, f, b, b > 0 ? f / b : 0.0, goal);
    }
    std::map<std::string, double> ms_;
    std::vector<std::pair<std::string, double>> runs_;   // every run once, in order
};

// setUp runs once the application stands, before the first benchmark;
// tearDown after the last, while it still stands.
inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {},
                               benchmark::BenchmarkReporter* reporter = nullptr,
                               const std::function<void()>& tearDown = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (setUp)
        setUp();
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (tearDown)
        tearDown();
    return 0;
}

} // namespace tbxbench
