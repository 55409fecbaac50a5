// One whole report on the default machine, from the image in memory to the
// last line (output collected, not printed).
#include <benchmark/benchmark.h>

#include "memreport/tests/lens_run.h"

static void BM_DefaultReport(benchmark::State& st) {
    pc::image::MachineImage img = memreport_test::Machine("default");
    for (auto _ : st) {
        memreport_test::Outcome run = memreport_test::RunLensOn(img, {{"/NOPAUSE"}, false, ""});
        benchmark::DoNotOptimize(run.out.data());
    }
}
BENCHMARK(BM_DefaultReport)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
