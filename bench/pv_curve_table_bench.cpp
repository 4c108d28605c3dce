#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

#include "pv_curve_table.h"

namespace {

// A continuation table of `columns` bus voltages and three rows, the last
// with voltages dropped by random amounts (some equal), read by the PV-curve
// variable chooser, which orders the columns by their drop.
std::string WideTable(int columns) {
    std::mt19937 random(11);
    std::string header, first, last;
    for (int i = 0; i < columns; ++i) {
        header += "BUS" + std::to_string(i) + ' ';
        first += "1.0 ";
        last += std::to_string(0.7 + 0.001 * static_cast<double>(random() % 300)) + ' ';
    }
    return header + "P\n" + first + "100\n" + first + "150\n" + last + "200\n";
}

void ChooseAmongColumns(benchmark::State& state) {
    const std::string text = WideTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::istringstream table(text);
        PvCurveColumns columns = ReadPvCurveColumns(table);
        benchmark::DoNotOptimize(columns.yNames.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ChooseAmongColumns)->Arg(10'000)->Arg(60'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
