#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

// Runs the registered benchmarks inside a GUI application (fonts and images need one) on the
// offscreen platform, so no display is needed.
inline int RunBenchmarksInGuiApp(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
