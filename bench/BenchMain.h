#pragma once
// The main of a benchmark of widgets: a Qt application on the offscreen
// platform unless one is given, the benchmark's own set-up, then every
// benchmark asked for on the command line.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

namespace tbxbench {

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
