// The benchmark executable: one QApplication for every benchmark, the painting
// ones included, made before any runs and gone after the last; offscreen
// unless QT_QPA_PLATFORM names another platform (scripts/bench_on_display).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/system/decimal_point.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  zefa::UseDecimalPointNumbers();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
