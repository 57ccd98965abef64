// One main for every benchmark file under bench/.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
