// bench_main.cpp -- the entry of game_benchmarks: the program's start-up step the battle needs, then Google Benchmark
#include "moves/moves.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // The battle runs the character scripts through the table the program sets at start-up.
    Init_Char_Scripts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
