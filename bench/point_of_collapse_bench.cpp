// The point of collapse against the continuation on the same direction:
// the file road with every load raised in proportion to its base value,
// the slack taking up the increase, reactive limits off (option q). The
// direct method solves for the nose (counters "iterations", the extended
// Newton's last iteration number, "lambda" and "nose_mw", and what its
// sparse store did: "orderings" searched, "given_orders" taken,
// "factorisations" with a new pivot choice, "refactorisations"); the
// continuation traces the curve to just past its nose (option S 0.99,
// counters "points" and "nose_mw", the largest total load of its table).
// Both start from the base load. Under reactive limits (the "_limits"
// rows) the point of collapse runs as the driver runs it and its answer
// is the load parameter its closing message names, a nose or the
// limit-induced maximum ("lambda"); the continuation beside it traces the
// whole curve with option H (counter "lambda", its largest load
// parameter), the work the point of collapse is weighed against.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "case_file_run.h"
#include "cdf_host_records.h"
#include "number_text.h"
#include "solver.h"
#include "table_load.h"

namespace {

struct Study {
    std::string casePath;
    std::string direction;
    double baseMw = 0.0;
};

Study PrepareStudy(const ScratchFolder& folder, const char* caseName) {
    Study study;
    study.casePath = TestDataPath(std::string(caseName) + ".cdf");
    study.direction = (folder / "dir.k").string();
    std::string text;
    for (const BusRecord& bus : LoadCdfAsHostRecords(study.casePath).buses) {
        if (bus.loadP == 0.0 && bus.loadQ == 0.0) continue;
        text += FormatInCLocale("%d 0 0 %g %g 0\n", bus.number, bus.loadP / 100.0, bus.loadQ / 100.0);
        study.baseMw += bus.loadP;
    }
    WriteFileText(study.direction, text);
    return study;
}

void BM_PointOfCollapse(benchmark::State& state, const char* caseName) {
    ScratchFolder folder("poc_bench");
    const Study study = PrepareStudy(folder, caseName);
    RunArguments arguments({"-I", study.casePath, "-K" + study.direction, "-C", "-q"});
    int iterations = 0;
    double lambda = 0.0;
    SparseFactor::Counts done;
    for (auto _ : state) {
        Solver* solver = static_cast<Solver*>(createPSSolver());
        try {
            solver->PrepareRun(arguments.Count(), arguments.Items(), 0);
            solver->SetPointOfCollapse(true);
            solver->NumberVariables();
            iterations = solver->SolvePointOfCollapse();
            lambda = solver->LoadParameter();
            done = solver->Matrix().FactorCounts();
        } catch (const SolverAbort&) {
            state.SkipWithError("the point of collapse failed");
        }
        solver->Release();
    }
    state.counters["iterations"] = iterations;
    state.counters["lambda"] = lambda;
    state.counters["nose_mw"] = study.baseMw * (1.0 + lambda);
    state.counters["orderings"] = done.orderings;
    state.counters["given_orders"] = done.givenOrders;
    state.counters["factorisations"] = done.factorisations;
    state.counters["refactorisations"] = done.refactorisations;
}

void BM_ContinuationToNose(benchmark::State& state, const char* caseName) {
    ScratchFolder folder("poc_bench_continuation");
    const Study study = PrepareStudy(folder, caseName);
    const std::string table = (folder / "pv.txt").string();
    RunArguments arguments({"-I", study.casePath, "-K" + study.direction, "-c" + table, "-q", "-S0.99"});
    int points = 0;
    for (auto _ : state) {
        Solver* solver = static_cast<Solver*>(createPSSolver());
        solver->SetTotalsColumns(false, false, true, false);
        if (solver->Main(arguments.Count(), arguments.Items(), 0) != 1) state.SkipWithError("the study failed");
        points = solver->GetPointCount();
        solver->Release();
    }
    state.counters["points"] = points;
    state.counters["nose_mw"] = LargestTableLoadMw(table);
}

// The load parameter that the last "(load parameter x)" of the text names.
double SaidLoadParameter(const std::string& text) {
    const std::string lead = "(load parameter ";
    const std::size_t at = text.rfind(lead);
    if (at == std::string::npos) return 0.0;
    return std::strtod(text.c_str() + at + lead.size(), nullptr);
}

void BM_PointOfCollapseUnderLimits(benchmark::State& state, const char* caseName) {
    ScratchFolder folder("poc_bench_limits");
    const Study study = PrepareStudy(folder, caseName);
    const std::string messages = (folder / "messages.txt").string();
    RunArguments arguments({"-I", study.casePath, "-K" + study.direction, "-C", "-l" + messages});
    for (auto _ : state) {
        Solver* solver = static_cast<Solver*>(createPSSolver());
        solver->SetTotalsColumns(false, false, true, false);
        solver->Main(arguments.Count(), arguments.Items(), 0);
        solver->Release();
    }
    const double lambda = SaidLoadParameter(FileText(messages));
    // A study that failed names no load parameter: no figure, not a zero.
    if (lambda == 0.0) state.SkipWithError("the point of collapse named no load parameter");
    state.counters["lambda"] = lambda;
}

void BM_ContinuationUnderLimits(benchmark::State& state, const char* caseName) {
    ScratchFolder folder("poc_bench_limits_continuation");
    const Study study = PrepareStudy(folder, caseName);
    const std::string table = (folder / "pv.txt").string();
    RunArguments arguments({"-I", study.casePath, "-K" + study.direction, "-H" + table, "-S1"});
    for (auto _ : state) {
        Solver* solver = static_cast<Solver*>(createPSSolver());
        solver->SetTotalsColumns(false, false, true, false);
        if (solver->Main(arguments.Count(), arguments.Items(), 0) != 1) state.SkipWithError("the study failed");
        solver->Release();
    }
    state.counters["lambda"] = LargestTableLoadMw(table) / study.baseMw - 1.0;
}

BENCHMARK_CAPTURE(BM_PointOfCollapse, case118, "case118")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContinuationToNose, case118, "case118")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointOfCollapse, ACTIVSg2000, "case_ACTIVSg2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContinuationToNose, ACTIVSg2000, "case_ACTIVSg2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointOfCollapseUnderLimits, ACTIVSg2000_limits, "case_ACTIVSg2000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointOfCollapseUnderLimits, ACTIVSg10k_limits, "case_ACTIVSg10k")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ContinuationUnderLimits, ACTIVSg10k_limits, "case_ACTIVSg10k")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
