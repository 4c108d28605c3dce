#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "case_file_run.h"
#include "cdf_host_records.h"
#include "number_text.h"
#include "scratch_folder.h"
#include "solver.h"
#include "solver_handle.h"
#include "table_load.h"

// Curves of the large public networks, each traced whole: minutes under
// the sanitizers, so they run apart from the solver's other tests.

namespace {

// A K file in which every load of the case grows with its base value.
std::string LoadGrowthDirections(const std::string& casePath) {
    std::string directions;
    for (const BusRecord& bus : LoadCdfAsHostRecords(casePath).buses)
        if (bus.loadP != 0.0 || bus.loadQ != 0.0)
            directions += FormatInCLocale("%d 0 0 %.17g %.17g 0\n", bus.number, bus.loadP / 100.0, bus.loadQ / 100.0);
    return directions;
}

// The driver's curve of a case in tests/data with its K file, the table's
// load column on; Main's answer. `solver` keeps the state of the last point.
int TraceCurve(SolverHandle& solver, const ScratchFolder& folder, const std::string& caseName,
               std::vector<std::string> options) {
    std::vector<std::string> items = {"-I", TestDataPath(caseName + ".cdf"), "-K" + (folder / "dir.k").string()};
    items.insert(items.end(), options.begin(), options.end());
    RunArguments arguments(items);
    solver->SetTotalsColumns(false, false, true, false);
    return solver->Main(arguments.Count(), arguments.Items(), 0);
}

std::string Trimmed(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The generators of the solved state that break the rules: one below its
// upper reactive limit whose voltage is below its set-point, or above its
// lower limit with its voltage above it (0.05 Mvar, 1e-4 p.u.).
std::vector<std::string> GeneratorsOffTheRules(Solver& solver, const HostNetwork& network) {
    std::vector<std::string> off;
    IRecordCursor* results = solver.GetResultCursor();
    results->SetTable(IRecordCursor::BusTable, 0);
    results->MoveFirst();
    BusRecord state;
    for (const BusRecord& bus : network.buses) {
        if (!results->Next(state)) {
            off.push_back("no result for bus " + std::to_string(bus.number));
            break;
        }
        EXPECT_EQ(Trimmed(state.name), Trimmed(bus.name));
        if (bus.kind != 0 && bus.kind != 4) continue;  // generators: the slack and those with reactive limits
        const double setPoint = bus.voltage;
        if ((state.voltage < setPoint - 1e-4 && state.generationQ < bus.maxQ - 0.05) ||
            (state.voltage > setPoint + 1e-4 && state.generationQ > bus.minQ + 0.05))
            off.push_back(FormatInCLocale("bus %d at %.5f p.u. (set-point %.4f), %.2f Mvar (%.2f to %.2f)", bus.number,
                                          state.voltage, setPoint, state.generationQ, bus.minQ, bus.maxQ));
    }
    return off;
}

}  // namespace

// Every load grows with its base value and the slack takes it. Each curve
// ends well with its nose (its largest load) within 0.1 % of the largest
// load at which a plain power flow converges (bisected on the driver's
// option L at tolerance 1e-9; the load there is the base load times
// 1 + lambda). The 6470-bus network meets its nose where generators reach
// their upper limits one after another: a limit found on the step from
// the point before, with lambda hardly moving near the nose but the state
// still moving, was switched as if it lay at that point, and the corrector
// found nothing from there ("cannot find the next point", at every step
// length). The 10,000-bus network meets hundreds of limits at nearly one
// load: without its points that switch a control not switched since lambda
// last moved counting as progress, it stalled after 25 rows.
TEST(LongCurves, EndWellAtTheNoseOfThePlainFlows) {
    struct Case {
        const char* name;
        const char* option;  // -H or -c
        double lastLambda;
    };
    const Case cases[] = {
        {"case6470rte", "-H", 0.0667636},
        {"case_ACTIVSg10k", "-H", 0.0241319},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.option);
        ScratchFolder folder("long_curves_nose");
        WriteFileText(folder / "dir.k", LoadGrowthDirections(TestDataPath(std::string(c.name) + ".cdf")));
        SolverHandle solver;
        ASSERT_EQ(TraceCurve(solver, folder, c.name, {c.option + (folder / "pv.txt").string(), "-S1"}), 1)
            << solver->GetFailureReason();
        const std::vector<double> load = TableLoads((folder / "pv.txt").string());
        ASSERT_GT(load.size(), 25u);
        const double limit = load.front() * (1.0 + c.lastLambda);
        EXPECT_NEAR(*std::max_element(load.begin(), load.end()), limit, 1e-3 * limit);
    }
}

// The 10,000-bus network started at lambda 0.01206595, where a plain power
// flow converges from the voltages the case was read in. Solved from the
// base case instead, the start did not converge in 100 iterations, and the
// run said that the power flow has no solution there and traced the curve
// from the base case. The start alone shows it: the first point found lies
// above the start's load, and nothing is said.
TEST(LongCurves, AStartWhereAPlainFlowConvergesIsTaken) {
    const double start = 0.01206595;
    ScratchFolder folder("long_curves_start");
    WriteFileText(folder / "dir.k", LoadGrowthDirections(TestDataPath("case_ACTIVSg10k.cdf")));
    SolverHandle solver;
    const std::string messages = (folder / "messages.txt").string();
    ASSERT_EQ(TraceCurve(solver, folder, "case_ACTIVSg10k",
                         {FormatInCLocale("-L%.8g", start), "-S0.8", "-z1", "-H" + (folder / "pv.txt").string(),
                          "-l" + messages}),
              1)
        << solver->GetFailureReason();
    EXPECT_EQ(FileText(messages), "");
    const std::vector<double> load = TableLoads((folder / "pv.txt").string());
    ASSERT_EQ(load.size(), 2u);
    EXPECT_GT(load.back(), load.front() * (1.0 + start));
}

// Started at half their limits (option L), the 3012- and 2869-bus
// networks went on down past their stop level (option S, 0.8 of the nose's
// lambda counted from the start) by 5 and 1 points: the stop waited while a
// generator held at its reactive limit was on its way back to its
// set-point, and then for the point after it took its voltage back. Each
// curve ends at the first point at or below that level.
TEST(LongCurves, ALowerBranchEndsAtTheFirstPointBelowItsStopShare) {
    struct Case {
        const char* name;
        double start;
    };
    const Case cases[] = {{"case3012wp", 0.049558}, {"case2869pegase", 0.0233745}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder("long_curves_stop_share");
        WriteFileText(folder / "dir.k", LoadGrowthDirections(TestDataPath(std::string(c.name) + ".cdf")));
        SolverHandle solver;
        ASSERT_EQ(TraceCurve(solver, folder, c.name,
                             {FormatInCLocale("-L%.8g", c.start), "-S0.8", "-H" + (folder / "pv.txt").string()}),
                  1)
            << solver->GetFailureReason();
        const std::vector<double> load = TableLoads((folder / "pv.txt").string());
        const std::size_t nose = static_cast<std::size_t>(std::max_element(load.begin(), load.end()) - load.begin());
        ASSERT_GT(load.size(), nose + 2);
        const double startLoad = load.front() * (1.0 + c.start);
        const double stopLoad = startLoad + 0.8 * (load[nose] - startLoad);
        EXPECT_LE(load.back(), stopLoad * (1.0 + 1e-9));
        EXPECT_GT(load[load.size() - 2], stopLoad);
    }
}

// Near the nose of the 500-bus network generator 412's upper limit was
// taken to lie at the point before it (lambda hardly moved on the step to
// it); switched there, the corrector failed, and its retry from that point
// held the generator at the output it had there (69.23 Mvar against its
// limit of 69.71) while its voltage rose above its set-point: 37 rows past
// the nose that are no state of the network. Every point of the curve,
// read back from the solver after a run stopped there (option z), keeps
// the generator rules.
TEST(LongCurves, EveryPointKeepsTheGeneratorRules) {
    const std::string casePath = TestDataPath("case_ACTIVSg500.cdf");
    CdfConversion withLimits;
    withLimits.reactiveLimits = true;
    const HostNetwork network = LoadCdfAsHostRecords(casePath, withLimits);
    ScratchFolder folder("long_curves_rules");
    WriteFileText(folder / "dir.k", LoadGrowthDirections(casePath));
    const std::string table = (folder / "pv.txt").string();
    std::size_t rows = 0;
    {
        SolverHandle solver;
        ASSERT_EQ(TraceCurve(solver, folder, "case_ACTIVSg500", {"-H" + table}), 1);
        rows = TableLoads(table).size();
        ASSERT_GT(rows, 40u);
    }
    std::size_t checked = 0;
    for (int passes = 1; checked < rows; ++passes) {
        SolverHandle solver;
        ASSERT_EQ(TraceCurve(solver, folder, "case_ACTIVSg500", {"-H" + table, "-z" + std::to_string(passes)}), 1);
        const std::size_t written = TableLoads(table).size();
        if (written == checked) continue;
        checked = written;
        SCOPED_TRACE("row " + std::to_string(written));
        for (const std::string& generator : GeneratorsOffTheRules(*solver, network)) ADD_FAILURE() << generator;
    }
}
