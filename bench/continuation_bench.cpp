// A whole continuation study as the program's voltage-profile command runs
// it: the network handed over as host records, every load raised in
// proportion to its base value and every generator in proportion to its
// output (shares 100 %), reactive limits open, from 10 % above the base
// load through the nose and down the lower branch to 0.8 of the largest
// load parameter. The 2000-bus case's nose lies 2.4 % above its base load,
// below where a host run starts: that run says so and traces the curve
// from the base case. Counters: "points" (rows of the table) and "nose_mw"
// (the largest total load).
//
// The 10,000-bus case goes by the driver's road to just past its nose:
// every load grows in proportion to its base value (a K file written from
// the case), the generation stays but the slack's, reactive limits open
// (and, the second time, enforced: hundreds of generators meet theirs on
// the way), from the file's voltages, and the tracing stops at the first
// point below the nose (option S1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cdf_host_records.h"
#include "memory_record_cursor.h"
#include "solver.h"
#include "table_load.h"

namespace {

void BM_HostContinuation(benchmark::State& state, const char* caseName) {
    HostNetwork network = LoadCdfAsHostRecords(std::string(BENCH_DATA_DIR) + "/" + caseName + ".cdf");
    MemoryRecordCursor records;
    for (BusRecord bus : network.buses) {
        bus.pLoadShare = 1.0;
        bus.qLoadShare = 1.0;
        bus.generationShare = 1.0;
        records.buses.push_back(bus);
        records.SetName(records.buses.back(), bus.name);
    }
    records.branches = network.branches;
    const std::string table =
        (std::filesystem::temp_directory_path() / (std::string("continuation_bench_") + caseName + ".txt")).string();

    int points = 0;
    for (auto _ : state) {
        Solver* solver = static_cast<Solver*>(createPSSolver());
        solver->SetTotalsColumns(false, false, true, false);
        if (solver->AttachAndRun(&records, nullptr, table.c_str(), 0) != 1) state.SkipWithError("the study failed");
        points = solver->GetPointCount();
        solver->Release();
    }
    state.counters["points"] = points;
    state.counters["nose_mw"] = LargestTableLoadMw(table);
    std::filesystem::remove(table);
}

void BM_PastTheNose(benchmark::State& state, const char* caseName, bool limits, const char* step = nullptr) {
    const std::string casePath = std::string(BENCH_DATA_DIR) + "/" + caseName + ".cdf";
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string directions = (folder / (std::string("continuation_bench_") + caseName + ".k")).string();
    {
        std::ofstream k(directions);
        k.imbue(std::locale::classic());
        k.precision(17);
        for (const BusRecord& bus : LoadCdfAsHostRecords(casePath).buses)
            if (bus.loadP != 0.0 || bus.loadQ != 0.0)
                k << bus.number << " 0 0 " << bus.loadP / 100.0 << " " << bus.loadQ / 100.0 << " 0\n";
    }
    const std::string table = (folder / (std::string("continuation_bench_") + caseName + "_nose.txt")).string();
    std::vector<std::string> arguments = {"ostrand", "-I", casePath, "-c" + table, "-K" + directions, "-S1"};
    if (!limits) arguments.push_back("-q");
    if (step) arguments.push_back(step);
    std::vector<const char*> items;
    for (const std::string& argument : arguments) items.push_back(argument.c_str());

    int points = 0;
    for (auto _ : state) {
        Solver* solver = static_cast<Solver*>(createPSSolver());
        solver->SetTotalsColumns(false, false, true, false);
        if (solver->Main(static_cast<int>(items.size()), items.data(), 0) != 1) state.SkipWithError("the study failed");
        points = solver->GetPointCount();
        solver->Release();
    }
    state.counters["points"] = points;
    state.counters["nose_mw"] = LargestTableLoadMw(table);
    // The nose's load parameter: every load grows with its base value.
    const std::vector<double> loads = TableLoads(table);
    if (!loads.empty()) state.counters["nose_lambda"] = *std::max_element(loads.begin(), loads.end()) / loads.front() - 1.0;
    std::filesystem::remove(table);
    std::filesystem::remove(directions);
}

BENCHMARK_CAPTURE(BM_HostContinuation, case118, "case118")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostContinuation, ACTIVSg2000, "case_ACTIVSg2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PastTheNose, ACTIVSg10k, "case_ACTIVSg10k", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PastTheNose, ACTIVSg10k_limits, "case_ACTIVSg10k", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// With limits the nose does not move with the step: plain power flows
// converge up to lambda 0.0094407 (2000 buses) and 0.0241319 (10,000
// buses), and the nose_lambda counter of each row lies within 0.1 % of it.
BENCHMARK_CAPTURE(BM_PastTheNose, ACTIVSg2000_limits_k05, "case_ACTIVSg2000", true, "-k0.5")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PastTheNose, ACTIVSg2000_limits_k1, "case_ACTIVSg2000", true, "-k1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PastTheNose, ACTIVSg2000_limits_k2, "case_ACTIVSg2000", true, "-k2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PastTheNose, ACTIVSg10k_limits_k05, "case_ACTIVSg10k", true, "-k0.5")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PastTheNose, ACTIVSg10k_limits_k2, "case_ACTIVSg10k", true, "-k2")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
