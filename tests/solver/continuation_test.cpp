#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "case_file_run.h"
#include "cdf_host_records.h"
#include "host_read.h"
#include "ieee_case_text.h"
#include "jacobian_check.h"
#include "memory_record_cursor.h"
#include "number_text.h"
#include "power_flow_networks.h"
#include "recording_message_sink.h"
#include "solver.h"
#include "solver_handle.h"
#include "table_load.h"

namespace {

constexpr double kPi = 3.141592654;

std::size_t IndexOfLargest(const std::vector<double>& values) {
    return static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
}

// How often a sequence turns from rising to falling or back.
int Turns(const std::vector<double>& values) {
    int turns = 0;
    int direction = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const int step = values[i] > values[i - 1] ? 1 : -1;
        if (direction != 0 && step != direction) ++turns;
        direction = step;
    }
    return turns;
}

// A continuation of the file road over case.cdf and dir.k in its own
// folder, with the table of option c and its load total (and generation
// total when asked for).
class ContinuationFileRun {
public:
    ContinuationFileRun(const char* folder, bool generationTotal)
        : folder_(folder), generationTotal_(generationTotal) {}

    // Main over the case, the K file and the options, with the table of
    // option c unless `table` is false; its answer.
    int Run(std::vector<std::string> options, bool table = true) {
        std::vector<std::string> items = {"-I", Path("case.cdf"), Path("out.txt"), "-K" + Path("dir.k")};
        if (table) items.push_back("-c" + Path("pv.txt"));
        items.insert(items.end(), options.begin(), options.end());
        arguments_ = std::make_unique<RunArguments>(items);
        solver_ = std::make_unique<SolverHandle>();
        (*solver_)->SetTotalsColumns(generationTotal_, false, true, false);
        return (*solver_)->Main(arguments_->Count(), arguments_->Items(), 0);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    std::string Text() const { return FileText(folder_ / "pv.txt"); }
    Solver& operator*() const { return **solver_; }
    Solver* operator->() const { return &**solver_; }

protected:
    ScratchFolder folder_;

private:
    bool generationTotal_;
    std::unique_ptr<RunArguments> arguments_;
    std::unique_ptr<SolverHandle> solver_;
};

// The two-bus case of the file road: slack 1 at 1.0 p.u. and 0 degrees,
// bus 2 without load, a lossless line of X = 0.5 p.u.; the K file raises
// bus 2's load by 1 p.u. (and dQ/dP times that) per unit of lambda.
class TwoBusFileRun : public ContinuationFileRun {
public:
    explicit TwoBusFileRun(double reactivePerActive = 0.0, double activeDirection = 1.0)
        : ContinuationFileRun("continuation_two_bus", false) {
        CaseText c;
        c.buses = {BusCard(1, 3).At(85, "1.0000"), BusCard(2, 0)};
        c.branches = {BranchCard(1, 2, 0).At(30, "  0.500000")};
        WriteFileText(folder_ / "case.cdf", c.Text());
        WriteFileText(folder_ / "dir.k", FormatInCLocale("C bus, name, dispatch, dP, dQ, Pmax\n2 B2 0 %g %g 0\n",
                                                         activeDirection, reactivePerActive));
    }
};

TEST(Continuation, TwoBusCurvePassesItsNose) {
    struct Case {
        double reactivePerActive;
        double noseLoad;     // p.u.
        double noseVoltage;  // p.u.
    };
    for (const Case& c : {Case{0.0, 1.0, 0.70711}, Case{0.5, 0.61803, 0.58779}}) {
        SCOPED_TRACE(c.reactivePerActive);
        TwoBusFileRun run(c.reactivePerActive);
        ASSERT_EQ(run.Run({"-k0.02", "-S0.8"}), 1);
        const std::string text = run.Text();
        const ContinuationTable table = ReadTable(text);
        ASSERT_EQ(table.names, (std::vector<std::string>{"V_B2", "V_B1", "PLoad_Total"}));
        EXPECT_EQ(static_cast<int>(table.rows.size()), run->GetPointCount());
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), run->GetPointCount() + 1);
        EXPECT_EQ(text.back(), '\n');

        // The base load is 0, so the load total is lambda.
        const std::vector<double> load = table.Column(2);
        const std::size_t nose = IndexOfLargest(load);
        EXPECT_NEAR(load[nose], c.noseLoad, 0.01 * c.noseLoad);
        EXPECT_NEAR(table.rows[nose][0], c.noseVoltage, 0.01 * c.noseVoltage);
        // Up to the nose, then down the lower branch to 0.8 of it: the
        // factor sign turned the step once.
        EXPECT_EQ(Turns(load), 1);
        EXPECT_LE(load.back(), 0.8 * load[nose]);
        EXPECT_GT(load[load.size() - 2], 0.8 * load[nose]);
        EXPECT_LT(table.rows.back()[0], c.noseVoltage);
    }
}

// Slack "Slack" and bus 2 "Load" with 50 MW whose load grows in proportion
// to itself (share 100 %) over a lossless line of 0.5 p.u.: the nose lies
// at 100 MW.
void AddTwoBusHost(MemoryRecordCursor& records, double share = 1.0) {
    BusRecord& slack = records.AddBus(1, 0, "Slack");
    slack.maxQ = 1000.0;
    slack.minQ = -1000.0;
    BusRecord& load = records.AddBus(2, 1, "Load");
    load.loadP = 50.0;
    load.direction[0] = 50.0;
    load.pLoadShare = share;
    records.AddBranch(BranchRecord::Line, 1, 2, 0.0, 0.5);
}

// Bus 2 on the curve lambda = -sin 2 theta, V = cos theta.
void PlaceOnCurve(Solver& solver, double angleDegrees) {
    NetBus& bus = *solver.FindBus(2);
    bus.angle = angleDegrees * kPi / 180.0;
    bus.voltage = std::cos(bus.angle);
    solver.SetLoadParameter(-std::sin(2.0 * bus.angle));
}

// The two-bus host network set for a continuation whose load grows from
// nothing, its unknowns numbered.
void StartTwoBusContinuation(Solver& solver) {
    MemoryRecordCursor records;
    AddTwoBusHost(records);
    ASSERT_TRUE(ReadHostRecords(solver, records));
    NetBus& load = *solver.FindBus(2);
    load.loadModelP.base = 0.0;
    load.loadModelP.baseDirection = 1.0;
    solver.SetContinuation(Continuation::On);
    solver.NumberVariables();
}

TEST(Continuation, TangentTurnsAndItsSignFlipsAtTheNose) {
    SolverHandle solver;
    ASSERT_NO_FATAL_FAILURE(StartTwoBusContinuation(*solver));
    NetBus& load = *solver->FindBus(2);
    const int angle = load.firstVariable;
    const int slack = solver->FindBus(1)->firstVariable;
    std::vector<double>& t = solver->Tangent();

    // Both points at lambda = sin 60 degrees: dtheta/dlambda = -1 / (2 cos
    // 2 theta), dV/dlambda = sin theta / (2 cos 2 theta); the slack takes
    // up the whole load.
    PlaceOnCurve(*solver, -30.0);
    ASSERT_EQ(solver->TangentVector(t, Reorder::Yes), 0);
    EXPECT_NEAR(t[angle], -1.0, 1e-9);
    EXPECT_NEAR(t[angle + 1], -0.5, 1e-9);
    EXPECT_NEAR(t[slack], 1.0, 1e-9);
    const int upper = solver->FactorSign();

    PlaceOnCurve(*solver, -60.0);
    ASSERT_EQ(solver->TangentVector(t, Reorder::No), 0);
    EXPECT_NEAR(t[angle], 1.0, 1e-9);
    EXPECT_NEAR(t[angle + 1], std::sqrt(3.0) / 2.0, 1e-9);
    EXPECT_EQ(solver->FactorSign(), -upper);
}

TEST(Continuation, HostRunStopsOnTheLowerBranch) {
    ScratchFolder folder("continuation_host");
    const std::string path = (folder / "pv.txt").string();
    MemoryRecordCursor records;
    AddTwoBusHost(records);
    SolverHandle solver;
    solver->SetTotalsColumns(false, false, true, false);
    ASSERT_EQ(solver->AttachAndRun(&records, nullptr, path.c_str(), 0), 1);

    const std::string text = FileText(path);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "V_Slack\tV_Load\tPLoad_Total\t\t\n");
    const ContinuationTable table = ReadTable(text);
    ASSERT_GE(table.rows.size(), 3u);
    EXPECT_EQ(static_cast<int>(table.rows.size()), solver->GetPointCount());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), solver->GetPointCount() + 1);
    EXPECT_EQ(table.rows[0], (std::vector<double>{1.0, 0.96593, 0.5}));

    // A host run starts 10 % up the curve, which becomes lambda's base:
    // lambda = (load - 0.55) / 0.5.
    std::vector<double> lambda;
    for (const auto& row : table.rows) lambda.push_back((row[2] - 0.55) / 0.5);
    const std::size_t nose = IndexOfLargest(lambda);
    EXPECT_EQ(Turns(lambda), 1);
    EXPECT_LE(lambda.back(), 0.8 * lambda[nose] + 1e-4);
    EXPECT_GT(lambda[lambda.size() - 2], 0.8 * lambda[nose]);
    EXPECT_LT(table.rows.back()[1], 0.70711);
    solver->ClearTotalsColumns();
}

TEST(Continuation, HostRunStopsAtTheMaximumLoad) {
    ScratchFolder folder("continuation_max_load");
    const std::string path = (folder / "pv.txt").string();
    MemoryRecordCursor records;
    AddTwoBusHost(records);
    SolverHandle solver;
    solver->SetTotalsColumns(false, false, true, false);
    solver->SetMaxLoad(80.0);  // MW
    ASSERT_EQ(solver->AttachAndRun(&records, nullptr, path.c_str(), 0), 1);

    const std::vector<double> load = ReadTable(FileText(path)).Column(2);
    ASSERT_GE(load.size(), 2u);
    EXPECT_GE(load.back(), 0.8);
    for (std::size_t i = 0; i + 1 < load.size(); ++i) EXPECT_LT(load[i], 0.8);
    // The host shows the state at that point.
    MemoryRecordCursor results;
    results.CopyFrom(*solver->GetResultCursor());
    const auto bus = std::find_if(results.buses.begin(), results.buses.end(),
                                  [&](const BusRecord& r) { return r.key == records.buses[1].key; });
    ASSERT_NE(bus, results.buses.end());
    EXPECT_NEAR(bus->loadP, 100.0 * load.back(), 1e-3);
}

// The passes of a curve keep the terms of the branches that nothing moves
// while it is traced; the regulating transformers' ratios and shifts move
// with every step, and the last point solves the network as they stand.
TEST(Continuation, TheLastPointSolvesWithTheRegulatingTransformersWhereTheyMoved) {
    ScratchFolder folder("continuation_regulated");
    const std::string path = (folder / "pv.txt").string();
    MemoryRecordCursor records;
    AddRegulatedNetwork(records);
    // The loads grow in proportion to their base values.
    for (BusRecord& bus : records.buses) {
        bus.pLoadShare = 20.0;
        bus.qLoadShare = 20.0;
    }
    SolverHandle solver;
    solver->SetTotalsColumns(false, false, true, false);
    ASSERT_EQ(solver->AttachAndRun(&records, nullptr, path.c_str(), 0), 1);
    ASSERT_GE(solver->GetPointCount(), 5);

    int moved = 0;
    for (const auto& bus : solver->GetNetwork()->buses)
        for (const AdjacencyNode& node : bus->regulatingBranches)
            if (node.branch->tap != 1.0 || node.branch->shift != 0.0) ++moved;
    EXPECT_GE(moved, 2);
    // Measured afresh at the state left, the mismatch meets the tolerance
    // before any iteration.
    EXPECT_EQ(solver->SolvePowerFlow(1, Reorder::No, Refresh::EveryIteration, Loads::Models), 1);
}

TEST(Continuation, ZeroDirectionEndsAtTheBaseCase) {
    ScratchFolder folder("continuation_zero");
    const std::string path = (folder / "pv.txt").string();
    MemoryRecordCursor records;
    AddTwoBusHost(records, 0.0);
    SolverHandle solver;
    ASSERT_EQ(solver->AttachAndRun(&records, nullptr, path.c_str(), 0), 1);
    EXPECT_EQ(solver->GetPointCount(), 1);
    EXPECT_EQ(FileText(path), "V_Slack\tV_Load\t\n1.0000\t.96593\t\n");
}

TEST(Continuation, TableThatCannotBeOpenedFailsTheRun) {
    MemoryRecordCursor records;
    AddTwoBusHost(records);
    SolverHandle solver;
    testing::internal::CaptureStdout();
    EXPECT_EQ(solver->AttachAndRun(&records, nullptr, "/no/such/folder/pv.txt", 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(solver->Failed());
}

TEST(Continuation, OptionZLimitsThePoints) {
    for (const auto& [option, rows] : {std::pair{"-z1", 2}, std::pair{"-z3", 3}}) {
        SCOPED_TRACE(option);
        TwoBusFileRun run;
        ASSERT_EQ(run.Run({"-k0.1", option}), 1);
        EXPECT_EQ(ReadTable(run.Text()).rows.size(), static_cast<std::size_t>(rows));
        EXPECT_EQ(run->GetPointCount(), rows);
    }
}

// Option f: each row ends in the tangent's voltage entries at its point.
// Bus 2 is the only bus with a free voltage, so it ranks first with the
// largest entry, until the nose; past it the six values are 0. At the base
// case dtheta/dlambda = -0.5 and the slack takes dP = 1; with Q = 0.5 P,
// dV/dlambda = -0.25 and the slack also takes dQ = 0.5, while without
// reactive load the voltage does not move yet.
TEST(Continuation, OptionFRanksTheBusesOnTheAscendingSide) {
    struct Case {
        double reactivePerActive;
        std::vector<double> first;  // VSFone, VSFbus, VSFinf, SF, 1/TVI, rank
    };
    const Case cases[] = {{0.5, {0.25, 2, 0.25, 2.25, 4.0, 1}}, {0.0, {0, 0, 0, 1.5, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reactivePerActive);
        TwoBusFileRun run(c.reactivePerActive);
        ASSERT_EQ(run.Run({"-k0.1", "-S0.8", "-f2"}), 1);
        const ContinuationTable table = ReadTable(run.Text());
        ASSERT_EQ(table.names.back(), "2_Rank");
        auto tangentValues = [&](std::size_t i) {
            return std::vector<double>(table.rows[i].end() - 6, table.rows[i].end());
        };
        EXPECT_EQ(tangentValues(0), c.first);
        const std::size_t nose = IndexOfLargest(table.Column(2));
        ASSERT_GT(nose, 1u);
        for (std::size_t i = 1; i < table.rows.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<double> values = tangentValues(i);
            if (i < nose) {
                EXPECT_EQ(values[1], 2);
                EXPECT_NEAR(values[4], 1.0 / values[0], 1e-3 / values[0]);
                EXPECT_EQ(values[5], 1);
            } else if (i > nose) {
                EXPECT_EQ(values, std::vector<double>(6, 0.0));
            }
        }
    }
}

// A public network handed over as host records, every load with share
// 100 %, the generators with none (the slack takes up the increase).
void AddPublicCase(MemoryRecordCursor& records, const std::string& name) {
    HostNetwork network = LoadCdfAsHostRecords(TestDataPath(name + ".cdf"));
    for (BusRecord bus : network.buses) {
        bus.pLoadShare = 1.0;
        bus.qLoadShare = 1.0;
        records.buses.push_back(bus);
        records.SetName(records.buses.back(), bus.name);
    }
    records.branches = network.branches;
}

struct NoseReference {
    double loadMw;
    double minimumVoltage;
};

std::map<std::string, NoseReference> ReadNoseReference() {
    std::ifstream in(TestDataPath("cpf.csv"));
    std::string line;
    std::getline(in, line);
    std::map<std::string, NoseReference> cases;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        cases[fields.at(0)] = {std::stod(fields.at(7)), std::stod(fields.at(8))};
    }
    return cases;
}

TEST(Continuation, HostRoadReachesTheReferenceNose) {
    const auto reference = ReadNoseReference();
    for (const std::string name : {"case9", "case30"}) {
        SCOPED_TRACE(name);
        ScratchFolder folder("continuation_public_host");
        const std::string path = (folder / "pv.txt").string();
        MemoryRecordCursor records;
        AddPublicCase(records, name);
        SolverHandle solver;
        solver->SetTotalsColumns(false, false, true, false);
        ASSERT_EQ(solver->AttachAndRun(&records, nullptr, path.c_str(), 0), 1);
        solver->ClearTotalsColumns();
        const ContinuationTable table = ReadTable(FileText(path));
        EXPECT_EQ(table.names.size(), records.buses.size() + 1);
        const std::vector<double> load = table.Column(table.names.size() - 1);
        const double noseMw = 100.0 * load[IndexOfLargest(load)];
        EXPECT_NEAR(noseMw, reference.at(name).loadMw, 0.01 * reference.at(name).loadMw);
    }
}

// The 2000-bus case, every load and every generator growing in proportion
// to its base value, started as a host run starts, at lambda 0.1: that lies
// beyond the nose (2.4 % above the base load), so both roads say so (a
// warning to the host's sink, a line of diagnostics in a file run) and
// trace the curve from the base case instead, to the same nose.
TEST(Continuation, AStartBeyondTheNoseTracesFromTheBaseCase) {
    const std::string casePath = TestDataPath("case_ACTIVSg2000.cdf");
    const std::string said =
        "The power flow has no solution at the start load parameter 0.1: the curve is traced from the base case";
    ScratchFolder folder("continuation_start_beyond");

    const HostNetwork network = LoadCdfAsHostRecords(casePath);
    MemoryRecordCursor records;
    std::string directions;
    for (BusRecord bus : network.buses) {
        bus.pLoadShare = bus.qLoadShare = bus.generationShare = 1.0;
        records.buses.push_back(bus);
        records.SetName(records.buses.back(), bus.name);
        if (bus.generationP != 0.0 || bus.loadP != 0.0 || bus.loadQ != 0.0)
            directions += FormatInCLocale("%d x %.17g %.17g %.17g 0\n", bus.number, bus.generationP / 100.0,
                                          bus.loadP / 100.0, bus.loadQ / 100.0);
    }
    records.branches = network.branches;
    const std::string hostTable = (folder / "host.txt").string();
    RecordingMessageSink sink;
    SolverHandle host;
    host->SetTotalsColumns(false, false, true, false);
    ASSERT_EQ(host->AttachAndRun(&records, &sink, hostTable.c_str(), 0), 1);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].level, IMessageSink::Warning);
    EXPECT_EQ(sink.messages[0].text, said);

    WriteFileText(folder / "dir.k", directions);
    const std::string fileTable = (folder / "file.txt").string();
    RunArguments arguments({"-I", casePath, "-c" + fileTable, "-K" + (folder / "dir.k").string(), "-q", "-L0.1",
                            "-S0.8", "-l" + (folder / "messages.txt").string()});
    SolverHandle file;
    file->SetTotalsColumns(false, false, true, false);
    ASSERT_EQ(file->Main(arguments.Count(), arguments.Items(), 0), 1);
    // After Newton's method's own word on the start.
    EXPECT_TRUE(FileText(folder / "messages.txt").ends_with("p.u.\n" + said + "\n"));

    const std::vector<double> hostLoads = TableLoads(hostTable);
    const std::vector<double> fileLoads = TableLoads(fileTable);
    const std::size_t nose = IndexOfLargest(hostLoads);
    ASSERT_GT(nose, 0u);
    ASSERT_LT(nose + 1, hostLoads.size());
    EXPECT_NEAR(hostLoads[nose] / hostLoads[0], 1.024, 0.001);
    EXPECT_NEAR(hostLoads[nose], fileLoads[IndexOfLargest(fileLoads)], 1e-4 * hostLoads[nose]);
}

// A corrector's last pass measures the Jacobian with the mismatch, and
// the tangent at the point found enters only its own parameter row into
// it: the tangent and its sign are exactly those of a whole new assembly.
TEST(Continuation, TangentAtTheCorrectedPointEqualsAFreshOne) {
    SolverHandle solver;
    ASSERT_NO_FATAL_FAILURE(StartTwoBusContinuation(*solver));
    NetBus& load = *solver->FindBus(2);
    PlaceOnCurve(*solver, -20.0);
    std::vector<double>& step = solver->Tangent();
    ASSERT_EQ(solver->TangentVector(step, Reorder::Yes), 0);
    for (double& item : step) item *= 0.2;
    solver->SetParameterStep(0.2);
    solver->TakePredictorStep();
    solver->SetQuietRun(Quiet::Yes, LimitChecks::Done);
    ASSERT_GT(solver->SolvePowerFlow(1, Reorder::No, Refresh::EveryIteration, Loads::Models), 1);

    std::vector<double> reused;
    ASSERT_EQ(solver->TangentVector(reused, Reorder::No, true), 0);
    const int reusedSign = solver->FactorSign();
    std::vector<double> fresh;
    ASSERT_EQ(solver->TangentVector(fresh, Reorder::No), 0);
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(reusedSign, solver->FactorSign());
    EXPECT_NE(fresh[load.firstVariable], 0.0);
}

// The file road: the driver's arguments with a K file that raises every
// load in proportion to its base value, reactive limits off (option q) as
// in the reference. Without option S the lower branch is traced down
// towards the base load.
TEST(Continuation, FileRoadTracesPastTheNose) {
    const auto reference = ReadNoseReference();
    for (const std::string name : {"case9", "case30"}) {
        SCOPED_TRACE(name);
        ScratchFolder folder("continuation_public_file");
        std::string directions;
        for (const BusRecord& bus : LoadCdfAsHostRecords(TestDataPath(name + ".cdf")).buses)
            if (bus.loadP != 0.0 || bus.loadQ != 0.0)
                directions += FormatInCLocale("%d 0 0 %g %g 0\n", bus.number, bus.loadP / 100.0, bus.loadQ / 100.0);
        WriteFileText(folder / "dir.k", directions);
        const std::string table = (folder / "pv.txt").string();
        RunArguments arguments({"-I", TestDataPath(name + ".cdf"), (folder / "out.txt").string(), "-c" + table,
                                "-K" + (folder / "dir.k").string(), "-q"});
        SolverHandle solver;
        ASSERT_EQ(solver->Main(arguments.Count(), arguments.Items(), 0), 1);

        const ContinuationTable rows = ReadTable(FileText(table));
        EXPECT_EQ(static_cast<int>(rows.rows.size()), solver->GetPointCount());
        double lowest = 2.0;
        for (const auto& row : rows.rows) lowest = std::min(lowest, *std::min_element(row.begin(), row.end()));
        EXPECT_LE(lowest, 1.01 * reference.at(name).minimumVoltage);
        // A continuation writes its table and no listing.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
    }
}

// The nose of the table against the largest load parameter at which a
// plain power flow still converges (to a real solution, every voltage below
// 1.5 p.u.): found by bisecting the driver's option L to 1e-5 with the same
// K file (`ostrand -I case.cdf -Kcase.k -L<lambda>`, with -q for limits
// off). Every case's load grows in proportion to its base value (the 3-bus
// network's K file says so too), so the load there is the base load times
// 1 + lambda. Steps that went over the nose are retraced shorter: the
// largest load lies within 0.1 % of that limit, never above it, and the
// lower branch starts with short steps and, without limits, falls all the
// way. No row repeats any of the 20 before it (the tracing never goes round
// in circles), and every curve comes back down to its base load, well
// before the most points. On the 118-bus case the generators meet their
// limits one after another up to the nose, where the voltage that takes
// the parameter (-H) must carry the curve on over it.
TEST(Continuation, TheTablesLargestLoadIsTheNose) {
    struct Case {
        const char* name;
        bool limits;
        const char* tableOption;  // -c, or -H with the parameter handed to the fastest voltage
        double lastLambda;        // the last converging plain power flow
    };
    const Case cases[] = {
        {"three_bus", false, "-c", 1.950220}, {"three_bus", true, "-c", 1.950220},
        {"three_bus", false, "-H", 1.950220}, {"case9", false, "-c", 1.373962},
        {"case9", true, "-c", 1.196066},      {"case9", false, "-H", 1.373962},
        {"case30", false, "-c", 2.658093},    {"case30", true, "-c", 1.272391},
        {"case118", true, "-c", 0.431816},    {"case118", true, "-H", 0.431816},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.limits ? " limits on " : " limits off ") + c.tableOption);
        ScratchFolder folder("continuation_nose");
        std::string directions = FileText(TestDataPath("three_bus.k"));
        if (std::string(c.name) != "three_bus") {
            directions.clear();
            for (const BusRecord& bus : LoadCdfAsHostRecords(TestDataPath(std::string(c.name) + ".cdf")).buses)
                if (bus.loadP != 0.0 || bus.loadQ != 0.0)
                    directions +=
                        FormatInCLocale("%d 0 0 %.17g %.17g 0\n", bus.number, bus.loadP / 100.0, bus.loadQ / 100.0);
        }
        WriteFileText(folder / "dir.k", directions);
        const std::string table = (folder / "pv.txt").string();
        std::vector<std::string> items = {"-I", TestDataPath(std::string(c.name) + ".cdf"),
                                          std::string(c.tableOption) + table, "-K" + (folder / "dir.k").string()};
        if (!c.limits) items.push_back("-q");
        RunArguments arguments(items);
        SolverHandle solver;
        solver->SetTotalsColumns(false, false, true, false);
        ASSERT_EQ(solver->Main(arguments.Count(), arguments.Items(), 0), 1);

        const ContinuationTable rows = ReadTable(FileText(table));
        ASSERT_EQ(static_cast<int>(rows.rows.size()), solver->GetPointCount());
        const std::vector<double> load = rows.Column(rows.names.size() - 1);
        const std::size_t nose = IndexOfLargest(load);
        const double limit = load.front() * (1.0 + c.lastLambda);
        EXPECT_NEAR(load[nose], limit, 1e-3 * limit);
        EXPECT_LE(load[nose], limit * (1.0 + 1e-4));
        for (std::size_t i = 1; i < rows.rows.size(); ++i)
            for (std::size_t j = i > 20 ? i - 20 : 0; j < i; ++j)
                EXPECT_NE(rows.rows[i], rows.rows[j]) << "rows " << j << " and " << i;
        EXPECT_LT(rows.rows.size(), 1000u);
        EXPECT_NEAR(load.back(), load.front(), 1e-3 * load.front());
        ASSERT_GE(load.size(), nose + 6);
        EXPECT_GT(load[nose + 1], 0.99 * load[nose]);
        if (c.limits) continue;
        for (std::size_t i = nose + 1; i < load.size(); ++i) EXPECT_LT(load[i], load[i - 1]) << "row " << i;
        // No voltage moves by much more than the predictor's bound.
        for (std::size_t i = 1; i < rows.rows.size(); ++i)
            for (std::size_t bus = 0; bus + 1 < rows.names.size(); ++bus)
                EXPECT_LT(std::fabs(rows.rows[i][bus] - rows.rows[i - 1][bus]), 0.15) << "row " << i;
    }
}

// A K file in which every load of the case grows with its base value.
std::string LoadGrowthDirections(const std::string& caseName) {
    std::string directions;
    for (const BusRecord& bus : LoadCdfAsHostRecords(TestDataPath(caseName + ".cdf")).buses)
        if (bus.loadP != 0.0 || bus.loadQ != 0.0)
            directions += FormatInCLocale("%d 0 0 %.17g %.17g 0\n", bus.number, bus.loadP / 100.0, bus.loadQ / 100.0);
    return directions;
}

// Steps short and long, from a twentieth of the default to three times it:
// the curve's answer must be the same for each.
const char* const kStepLengths[] = {"-k0.05", "-k0.1", "-k0.3", "-k0.5", "-k1", "-k1.5", "-k2", "-k3"};

// The driver traces a public case's curve with the K file `dir.k` of
// `folder` into its `pv.txt` (table option -c or -H), with the totals'
// load column: Main's answer.
int TraceCaseCurve(const ScratchFolder& folder, const std::string& caseName, const std::string& tableOption,
                   std::vector<std::string> options) {
    std::vector<std::string> items = {"-I", TestDataPath(caseName + ".cdf"), tableOption + (folder / "pv.txt").string(),
                                      "-K" + (folder / "dir.k").string()};
    items.insert(items.end(), options.begin(), options.end());
    RunArguments arguments(items);
    SolverHandle solver;
    solver->SetTotalsColumns(false, false, true, false);
    return solver->Main(arguments.Count(), arguments.Items(), 0);
}

// The largest load of the table against the largest load at which a plain
// power flow converges, whatever the step, limits on, every load growing
// with its base value. The limits were found by bisecting the driver's
// option L to 1e-7 at tolerance 1e-9 with the same K file (`ostrand -I
// case.cdf -Kcase.k -L<lambda> -T1e-9`, every voltage below 1.5 p.u.);
// the load there is the base load times 1 + lambda. Steps long and short
// meet the generators' limits at other points of the curve: each limit is
// located and switched where it lies, and the curve goes on from there to
// its nose (on the 14-bus case the longer steps once stopped at the second
// limit; on the 30-bus case they ended 0.2 % short, on the 118-bus case
// -k3 went round in circles at 0.26). Every curve comes back down to its
// base load: on the 118-bus case generators taking their voltage control
// back turn the lower branch up and down again, and option H, with a
// voltage as the parameter at that turn, once went on the same way there
// and stalled at 0.3037 at most steps.
TEST(Continuation, TheLargestLoadDoesNotDependOnTheStep) {
    struct Case {
        const char* name;
        double lastLambda;
    };
    const Case cases[] = {{"case9", 1.1960101}, {"case14", 0.2833161}, {"case30", 1.2722241}, {"case118", 0.4318160}};
    for (const Case& c : cases) {
        ScratchFolder folder("continuation_any_step");
        WriteFileText(folder / "dir.k", LoadGrowthDirections(c.name));
        for (const char* tableOption : {"-c", "-H"}) {
            for (const char* step : kStepLengths) {
                SCOPED_TRACE(std::string(c.name) + " " + tableOption + " " + step);
                ASSERT_EQ(TraceCaseCurve(folder, c.name, tableOption, {step}), 1);
                const std::vector<double> load = TableLoads((folder / "pv.txt").string());
                const double limit = load.front() * (1.0 + c.lastLambda);
                EXPECT_NEAR(*std::max_element(load.begin(), load.end()), limit, 1e-3 * limit);
                EXPECT_NEAR(load.back(), load.front(), 1e-3 * load.front());
            }
        }
    }
}

// The 14-bus case started anywhere from 0.75 to 0.975 of its limit reaches
// the nose that plain power flows give (lambda 0.2833161 from the base
// load, as in the test above). The slack, held at its lower reactive limit,
// makes the curve turn down (a fold at lambda 0.258) and, its voltage back
// at its set-point (at lambda 0.2477, on the way down), climb again to the
// nose. The stop level was fixed at that first fall (0.8 of it, option S)
// and the tracing ended there, 2 % short of the nose; started above 0.2477
// the curve came down to its start load (or the stop level) before the
// slack got back to its set-point, and ended there too. Started above the
// fold, the start's power flow, solved as the tracing's points are, did
// not converge where a plain power flow at that load does (the slack back
// at its set-point): the curve was traced from the base case. Every row
// after the base case lies at or above the start's load.
TEST(Continuation, AStartNearTheNoseReachesTheSameNose) {
    ScratchFolder folder("continuation_near_nose");
    WriteFileText(folder / "dir.k", LoadGrowthDirections("case14"));
    for (const double start : {0.2125, 0.22, 0.235, 0.24, 0.25, 0.2575, 0.262, 0.2762}) {
        for (const char* stop : {"-S0.8", ""}) {
            for (const char* tableOption : {"-c", "-H"}) {
                for (const char* step : {"-k0.3", "-k1", "-k2"}) {
                    const std::string startOption = FormatInCLocale("-L%g", start);
                    SCOPED_TRACE(startOption + " " + stop + " " + tableOption + " " + step);
                    std::vector<std::string> options = {startOption, step};
                    if (*stop) options.push_back(stop);
                    ASSERT_EQ(TraceCaseCurve(folder, "case14", tableOption, options), 1);
                    const std::vector<double> load = TableLoads((folder / "pv.txt").string());
                    ASSERT_GE(load.size(), 2u);
                    EXPECT_NEAR(*std::max_element(load.begin(), load.end()), 3.3241, 1e-3 * 3.3241);
                    const double startLoad = load.front() * (1.0 + start);
                    EXPECT_GE(*std::min_element(load.begin() + 1, load.end()), startLoad * (1.0 - 1e-3));
                }
            }
        }
    }
}

// Down the lower branch of the two 300-bus networks the generators held at
// their upper reactive limits take their voltages back one after another,
// lambda falling on after each. The stop waited for the next one about to
// do so, and the curve went on down past its stop level (option S, 0.8 of
// the nose's lambda counted from the start) by 10 and 14 rows, to the base
// load; started at half its limit (option L), case300 still went one
// point past it, down to where the generator it waited for had its voltage
// back. It ends at the first point at or below that level.
TEST(Continuation, TheLowerBranchEndsAtTheStopShare) {
    struct Case {
        const char* name;
        double start;
    };
    const Case cases[] = {{"case300", 0.0}, {"case300", 0.0055775}, {"ieee300", 0.0}};
    for (const Case& c : cases) {
        ScratchFolder folder("continuation_stop_share");
        WriteFileText(folder / "dir.k", LoadGrowthDirections(c.name));
        for (const char* tableOption : {"-c", "-H"}) {
            SCOPED_TRACE(FormatInCLocale("%s -L%g %s", c.name, c.start, tableOption));
            ASSERT_EQ(TraceCaseCurve(folder, c.name, tableOption, {FormatInCLocale("-L%.8g", c.start), "-S0.8"}), 1);
            const std::vector<double> load = TableLoads((folder / "pv.txt").string());
            ASSERT_GE(load.size(), 3u);
            const std::size_t nose = IndexOfLargest(load);
            const double startLoad = load.front() * (1.0 + c.start);
            const double stopLoad = startLoad + 0.8 * (load[nose] - startLoad);
            ASSERT_GT(load.size(), nose + 1);
            EXPECT_LE(load.back(), stopLoad * (1.0 + 1e-9));
            EXPECT_GT(load[load.size() - 2], stopLoad);
        }
    }
}

// Slack 1 and generators 2 and 3 (1.0 p.u., Qmax 12 and 15 Mvar) feed load
// bus 4 (50 MW, 20 Mvar) over lines of X = 0.2, 0.1 and 0.1 p.u.; the K file
// raises bus 4's load by 0.5 p.u. and 1 p.u. of reactive power per unit of
// lambda. Generator 2 meets its limit at lambda 0.068, generator 3 soon
// after. Steps of 1 and longer once stopped there: taken on from the first
// limit to the second, the step switched both and the corrector, starting
// the switched generators' voltages from their reactive steps, found no
// point. Plain power flows converge up to lambda 1.0901267 (bisected as
// above), a load of 0.5 x 2.0901267 p.u.
TEST(Continuation, GeneratorsThatMeetTheirLimitsCloseTogetherAreTracedPast) {
    for (const char* step : {"-k0.3", "-k1", "-k3"}) {
        SCOPED_TRACE(step);
        ContinuationFileRun run("continuation_two_limits", false);
        CaseText c;
        c.buses = {BusCard(1, 3).At(85, "1.0000"), BusCard(2, 2).At(85, "1.0000").At(91, "   12.00").At(99, "  -20.00"),
                   BusCard(3, 2).At(85, "1.0000").At(91, "   15.00").At(99, "  -20.00"),
                   BusCard(4, 0).At(41, "    50.00").At(50, "    20.00")};
        c.branches = {BranchCard(1, 4, 0).At(30, "  0.200000"), BranchCard(2, 4, 0), BranchCard(3, 4, 0)};
        WriteFileText(run.Path("case.cdf"), c.Text());
        WriteFileText(run.Path("dir.k"), "4 0 0 0.5 1 0\n");
        ASSERT_EQ(run.Run({step}), 1);
        const std::vector<double> load = TableLoads(run.Path("pv.txt"));
        EXPECT_NEAR(*std::max_element(load.begin(), load.end()), 0.5 * 2.0901267, 1e-3);
    }
}

// Slack 1 feeds generator 2 (0.95 p.u., +-30 Mvar) over X = 0.2 p.u., and
// bus 3 (50 MW, 20 Mvar and a conductance of 1 p.u.) hangs on it over
// X = 0.05 p.u.; bus 3's load grows by 0.5 p.u. and 0.2 p.u. of reactive
// power per unit of lambda. Option H hands lambda to bus 3's voltage before
// the nose, and a step along that voltage can pass the nose and still end at
// a larger load than it started from: such steps were kept, and the curve
// turned up to 0.3 % short of the nose, by the step. Plain power flows
// converge up to lambda 1.6566023 (bisected as above).
TEST(Continuation, AStepAlongAVoltageOverTheNoseIsRetraced) {
    ContinuationFileRun run("continuation_voltage_over_nose", false);
    CaseText c;
    c.buses = {BusCard(1, 3).At(85, "1.0000").At(91, " 9999.00").At(99, "-9999.00"),
               BusCard(2, 2).At(85, "0.9500").At(91, "   30.00").At(99, "  -30.00"),
               BusCard(3, 0).At(41, "   50.000").At(50, "   20.000").At(107, "  1.0000")};
    c.branches = {BranchCard(1, 2, 0).At(30, "  0.200000"), BranchCard(2, 3, 0).At(30, "  0.050000")};
    WriteFileText(run.Path("case.cdf"), c.Text());
    WriteFileText(run.Path("dir.k"), "3 0 0 0.5 0.2 0\n");
    const double limit = 0.5 * (1.0 + 1.6566023);
    for (const char* step : kStepLengths) {
        SCOPED_TRACE(step);
        ASSERT_EQ(run.Run({"-H" + run.Path("pv.txt"), step}, false), 1);
        const std::vector<double> load = TableLoads(run.Path("pv.txt"));
        EXPECT_NEAR(*std::max_element(load.begin(), load.end()), limit, 1e-4 * limit);
    }
}

// Generator 2 (1.0 p.u., Qmax 20 Mvar) serves its own 19.999999 Mvar
// between slack 1 and bus 3 at 1.0 p.u.: it sits at its limit in the base
// case. Bus 3's load grows by 1000 p.u. (and 500 Mvar) per unit of lambda,
// so the first step meets the limit at lambda 1e-11, below the stop test's
// reach. The tracing once ended there as if the curve had come back down
// to the base load: a table of the base case alone, and success. The limit
// is switched where it lies and the curve goes on to the nose that plain
// flows give (lambda 0.0015451, bisected as above).
TEST(Continuation, ALimitMetAtTheBaseCaseIsSwitchedThereAndTheCurveGoesOn) {
    ContinuationFileRun run("continuation_base_limit", false);
    CaseText c;
    c.buses = {BusCard(1, 3).At(85, "1.0000"), BusCard(2, 2).At(50, "19.999999").At(85, "1.0000").At(91, "   20.00").At(99, "  -20.00"),
               BusCard(3, 0)};
    c.branches = {BranchCard(1, 2, 0), BranchCard(2, 3, 0)};
    WriteFileText(run.Path("case.cdf"), c.Text());
    WriteFileText(run.Path("dir.k"), "3 0 0 1000 500 0\n");
    ASSERT_EQ(run.Run({"-k0.1"}), 1);
    const std::vector<double> load = TableLoads(run.Path("pv.txt"));
    ASSERT_GT(load.size(), 10u);
    EXPECT_NEAR(*std::max_element(load.begin(), load.end()), 1.5451, 1.5e-3);
}

// Slack 1 feeds generator 2 (1.0 p.u., Qmax 10 Mvar) and bus 4; bus 3 hangs
// on generator 2. Bus 3's load grows by 1 p.u. (and 0.5 p.u. of reactive
// power) per unit of lambda while bus 4 takes 1 p.u. of reactive power
// out: the table's voltages rise until generator 2 meets its limit, after
// which they fall, the curve going on up to its nose. Option G once turned
// back at that limit, the voltages having risen in the last step and the
// next one lowering them, and walked the upper branch back down: success
// with a largest load of 0.19 p.u. Plain power flows with option G converge
// up to lambda 1.584384 (bisected as above), the load there.
TEST(Continuation, OptionGGoesOnPastALimitMetOnTheRisingSide) {
    ContinuationFileRun run("continuation_rising_limit", false);
    CaseText c;
    c.buses = {BusCard(1, 3).At(85, "1.0000"), BusCard(2, 2).At(85, "1.0000").At(91, "   10.00").At(99, "  -50.00"),
               BusCard(3, 0), BusCard(4, 0)};
    c.branches = {BranchCard(1, 2, 0), BranchCard(2, 3, 0), BranchCard(1, 4, 0)};
    WriteFileText(run.Path("case.cdf"), c.Text());
    WriteFileText(run.Path("dir.k"), "3 0 0 1 0.5 0\n4 0 0 0 -1 0\n");
    ASSERT_EQ(run.Run({"-G"}), 1);
    const std::vector<double> load = TableLoads(run.Path("pv.txt"));
    const double largest = *std::max_element(load.begin(), load.end());
    EXPECT_LE(largest, 1.584384 * (1.0 + 1e-4));
    EXPECT_GE(largest, 1.584384 * (1.0 - 2e-3));
}

// Option G on the 30-bus and 118-bus cases, limits on, every load growing
// with its base value, whatever the step: the largest load of the table is
// the largest load at which plain power flows with option G converge from
// the base load up (bisected as above, with -G), never above it and no more
// than 0.2 % below it (on the 118-bus case the curve parks generators that
// those flows never park, and folds 0.15 % below), and no voltage reaches
// 2 p.u. On the 30-bus case every generator is at its limit once the slack
// reaches its own at lambda 1.2722242, and plain flows fail from there to
// 1.278; from 1.28 to 1.4113 they converge again, but only with generator 2
// back on its voltage control, which it lost at lambda 0.31 on the way up
// and which option G never gives back: another branch. The 30-bus curve at
// -k0.05 once turned back at the bottom of its lower branch, 100 points
// after the slack's limit, and climbed back up that branch and on with
// every voltage control at a limit until a voltage ran away: it comes down
// to its base load, once. The 118-bus curve climbed again from its lower
// branch to lambda 0.619 with 25 generators held at their limits far above
// their set-points.
TEST(Continuation, OptionGEndsAtThePlainFlowsLimit) {
    struct Case {
        const char* name;
        double lastLambda;
        bool endsAtTheBaseLoad;
    };
    const Case cases[] = {{"case30", 1.2722242, true}, {"case118", 0.4318160, false}};
    for (const Case& c : cases) {
        ScratchFolder folder("continuation_option_g");
        WriteFileText(folder / "dir.k", LoadGrowthDirections(c.name));
        for (const char* tableOption : {"-c", "-H"}) {
            for (const char* step : kStepLengths) {
                SCOPED_TRACE(std::string(c.name) + " " + tableOption + " " + step);
                const std::string messages = "-l" + (folder / "messages.txt").string();
                ASSERT_EQ(TraceCaseCurve(folder, c.name, tableOption, {step, "-G", messages}), 1)
                    << FileText(folder / "messages.txt");
                const ContinuationTable rows = ReadTable(FileText(folder / "pv.txt"));
                const std::vector<double> load = rows.Column(rows.names.size() - 1);
                const double limit = load.front() * (1.0 + c.lastLambda);
                const double largest = *std::max_element(load.begin(), load.end());
                EXPECT_LE(largest, limit * (1.0 + 1e-4));
                EXPECT_GE(largest, limit * (1.0 - 2e-3));
                if (c.endsAtTheBaseLoad) {
                    EXPECT_NEAR(load.back(), load.front(), 1e-3 * load.front());
                    EXPECT_EQ(Turns(load), 1);
                }
                for (const auto& row : rows.rows)
                    for (std::size_t bus = 0; bus + 1 < row.size(); ++bus) ASSERT_LT(row[bus], 2.0);
            }
        }
    }
}

// Option G started high on the 30-bus curve (lambda 0.95 to 1.2; the nose
// above at 1.2722242) reaches the same nose. The start's solve, run in the
// tracing's mode, took a state in which the slack had gone to its lower
// reactive limit and no control held a voltage (every voltage near 1.5
// p.u.), which a plain power flow refuses: the curve climbed from there on
// a branch of its own until a voltage passed 2 p.u. and the run failed with
// only the base case in its table.
TEST(Continuation, OptionGFromAStartHighOnTheCurveReachesItsNose) {
    ScratchFolder folder("continuation_option_g_start");
    WriteFileText(folder / "dir.k", LoadGrowthDirections("case30"));
    for (const char* start : {"-L0.95", "-L1.1", "-L1.2"}) {
        for (const char* tableOption : {"-c", "-H"}) {
            for (const char* step : {"-k0.3", "-k1"}) {
                SCOPED_TRACE(std::string(start) + " " + tableOption + " " + step);
                const std::string messages = "-l" + (folder / "messages.txt").string();
                ASSERT_EQ(TraceCaseCurve(folder, "case30", tableOption, {start, step, "-G", "-S0.8", messages}), 1)
                    << FileText(folder / "messages.txt");
                const ContinuationTable rows = ReadTable(FileText(folder / "pv.txt"));
                const std::vector<double> load = rows.Column(rows.names.size() - 1);
                const double limit = load.front() * (1.0 + 1.2722242);
                EXPECT_NEAR(*std::max_element(load.begin(), load.end()), limit, 1e-3 * limit);
                for (const auto& row : rows.rows)
                    for (std::size_t bus = 0; bus + 1 < row.size(); ++bus) ASSERT_LT(row[bus], 1.2);
            }
        }
    }
}

// A coarse step tolerance leaves steps long on the lower branch, where the
// corrector can converge far from the point it was given: every voltage
// lifted by about 1 p.u. at once (bus 1 of the 30-bus case to 2.03 p.u.)
// while the step foresaw a few thousandths. Such a step is shortened as a
// failed one is: the table keeps no row of that branch (it once kept rows
// up to 1.94 p.u., above the nose, or the run failed when a voltage passed
// 2 p.u.), and the curve ends past its nose.
TEST(Continuation, AStepThatJumpsFarFromItsPredictionIsTakenShorter) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        double noseLambda;  // from the base load
    };
    const Case cases[] = {
        {"case30", {"-o0.1", "-k1"}, 1.2722242},
        {"case30", {"-o0.01", "-k1"}, 1.2722242},
        {"case30", {"-o0.01", "-k3"}, 1.2722242},
        {"case14", {"-o0.01", "-k1", "-G"}, 0.2581690},
    };
    ScratchFolder folder("continuation_step_jump");
    for (const Case& c : cases) {
        std::string trace = c.name;
        for (const std::string& option : c.options) trace += " " + option;
        SCOPED_TRACE(trace);
        WriteFileText(folder / "dir.k", LoadGrowthDirections(c.name));
        std::vector<std::string> options = c.options;
        options.push_back("-l" + (folder / "messages.txt").string());
        ASSERT_EQ(TraceCaseCurve(folder, c.name, "-H", options), 1) << FileText(folder / "messages.txt");
        const ContinuationTable rows = ReadTable(FileText(folder / "pv.txt"));
        const std::vector<double> load = rows.Column(rows.names.size() - 1);
        EXPECT_LT(*std::max_element(load.begin(), load.end()), load.front() * (1.0 + c.noseLambda) * (1.0 + 1e-3));
        for (const auto& row : rows.rows)
            for (std::size_t bus = 0; bus + 1 < row.size(); ++bus) ASSERT_LT(row[bus], 1.2);
    }

    // A long step that the corrector brings down round the knee is no jump:
    // from the two-bus base case without reactive load the step foresees no
    // voltage change, and its corrector lowers bus 2 by 0.2 p.u. and more.
    for (const char* step : {"-k1", "-k1000"}) {
        SCOPED_TRACE(step);
        TwoBusFileRun run;
        ASSERT_EQ(run.Run({step}), 1);
        const std::vector<double> load = ReadTable(run.Text()).Column(2);
        EXPECT_NEAR(*std::max_element(load.begin(), load.end()), 1.0, 1e-3);
    }
}

// The slack (1.0 p.u., reactive range -30 to 30 Mvar) feeds bus 2 over a
// line of X = 0.5 p.u.; bus 2's load grows by 0.1 p.u. and gives 1 p.u. of
// reactive power per unit of lambda. The slack takes that reactive power
// in up to its limit and is then held there: no control holds a voltage
// any more, and bus 2's voltage climbs until it passes 2 p.u., where the
// run fails. The points past the slack's limit are no solution a network
// can be in: the table ends at the last point where the slack held its
// voltage (it once kept every point up to the one that ran away), and the
// message says up to which load.
TEST(Continuation, AFailedRunKeepsOnlyThePointsWhereAVoltageIsHeld) {
    ContinuationFileRun run("continuation_no_voltage_held", false);
    CaseText c;
    c.buses = {BusCard(1, 3).At(85, "1.0000").At(91, "   30.00").At(99, "  -30.00"), BusCard(2, 0)};
    c.branches = {BranchCard(1, 2, 0).At(30, "  0.500000")};
    WriteFileText(run.Path("case.cdf"), c.Text());
    WriteFileText(run.Path("dir.k"), "2 B2 0 0.1 -1 0\n");
    ASSERT_EQ(run.Run({"-l" + run.Path("messages.txt")}), 0);
    const std::string said = FileText(run.Path("messages.txt"));
    ASSERT_EQ(said.rfind("The continuation leaves the real solutions at load parameter ", 0), 0u) << said;
    const std::string keeps = "; the table keeps the points up to load parameter ";
    const std::size_t keptAt = said.find(keeps);
    ASSERT_NE(keptAt, std::string::npos) << said;
    const double keptUpTo = std::strtod(said.c_str() + keptAt + keeps.size(), nullptr);

    const ContinuationTable rows = ReadTable(run.Text());
    ASSERT_EQ(static_cast<int>(rows.rows.size()), run->GetPointCount());
    ASSERT_GT(rows.rows.size(), 2u);
    const std::size_t slack = rows.names.size() - 2;  // the columns run from the last bus to the first
    for (const auto& row : rows.rows) EXPECT_EQ(row[slack], 1.0);
    EXPECT_NEAR(rows.rows.back().back(), 0.1 * keptUpTo, 1e-6);

    // The same solver traces a curve that ends well next: every row it
    // finds is in its table and counted, none of the failed run's.
    WriteFileText(run.Path("active.k"), "2 B2 0 1 0 0\n");
    RunArguments next({"-I", run.Path("case.cdf"), run.Path("out.txt"), "-K" + run.Path("active.k"),
                       "-c" + run.Path("pv.txt"), "-q", "-l" + run.Path("messages.txt")});
    ASSERT_EQ(run->Main(next.Count(), next.Items(), 0), 1) << FileText(run.Path("messages.txt"));
    EXPECT_EQ(FileText(run.Path("messages.txt")), "");
    const ContinuationTable traced = ReadTable(run.Text());
    EXPECT_EQ(static_cast<int>(traced.rows.size()), run->GetPointCount());
    EXPECT_GT(traced.rows.size(), 5u);
}

// Two points are one within the smaller of the step tolerance and 1e-6:
// with a coarse tolerance (-o1e-4) the 9-bus curve, whose generators meet
// their limits near the nose, passes them without being taken for a
// circle. And where the controls switch back and forth past the nose
// (the 118-bus case under option G), a point that comes back is seen even
// when no control switched at it: the curve ends there with a warning,
// long before the most points.
TEST(Continuation, PointsThatComeBackAreSeenAtTheirTolerance) {
    {
        ContinuationFileRun run("continuation_coarse_tolerance", false);
        std::filesystem::copy_file(TestDataPath("case9.cdf"), run.Path("case.cdf"));
        WriteFileText(run.Path("dir.k"), LoadGrowthDirections("case9"));
        ASSERT_EQ(run.Run({"-o1e-4", "-l" + run.Path("messages.txt")}), 1);
        EXPECT_EQ(FileText(run.Path("messages.txt")), "");
        const std::vector<double> load = TableLoads(run.Path("pv.txt"));
        EXPECT_NEAR(*std::max_element(load.begin(), load.end()), load.front() * 2.1960101, 1e-3 * load.front());
    }
    {
        ContinuationFileRun run("continuation_circle", false);
        std::filesystem::copy_file(TestDataPath("case118.cdf"), run.Path("case.cdf"));
        WriteFileText(run.Path("dir.k"), LoadGrowthDirections("case118"));
        ASSERT_EQ(run.Run({"-G", "-k0.3", "-H" + run.Path("pv.txt"), "-l" + run.Path("messages.txt")}, false), 1);
        EXPECT_EQ(FileText(run.Path("messages.txt")).rfind("The continuation comes back to a point it has traced", 0), 0u);
        EXPECT_LT(run->GetPointCount(), 1000);
    }
}

// Row n + 1 against central differences of its residual, each unknown
// moved by the bus step application: so the state the residual reads is
// the one the Newton step moves, for every kind of bus and transformer.
// With a parameter bus, the AC equations put lambda in its voltage column
// and its voltage in column n + 1.
TEST(Continuation, ArcLengthRowMatchesItsDifferences) {
    std::mt19937 random(20260212);
    std::uniform_real_distribution<double> entry(-0.5, 0.5);
    for (const bool parameterBus : {false, true}) {
        SCOPED_TRACE(parameterBus ? "voltage of bus 9" : "lambda");
        MemoryRecordCursor records;
        AddRegulatedNetwork(records);
        SolverHandle solver;
        ASSERT_TRUE(ReadHostRecords(*solver, records));
        for (const auto& bus : solver->GetNetwork()->buses) {
            bus->loadModelP.baseDirection = 0.2;
            bus->loadModelQ.baseDirection = 0.1;
        }
        NetBus& nine = *solver->FindBus(9);
        if (parameterBus) {
            nine.code = "BL";
            nine.voltageFree = false;
        }
        solver->SetContinuation(Continuation::On, parameterBus ? &nine : nullptr);
        solver->SetLoadParameter(0.3);
        solver->NumberVariables();
        const int n = solver->VariableCount();

        // The base point, then a step to check the row at.
        solver->Tangent().assign(n + 2, 0.0);
        solver->SaveStepBase();
        std::vector<double>& t = solver->Tangent();
        for (int i = 1; i <= n; ++i) t[i] = entry(random);
        solver->SetParameterStep(entry(random));
        std::vector<double>& correction = solver->Correction();
        for (int i = 1; i <= n + 1; ++i) correction[i] = 0.3 * entry(random);
        solver->UpdateBuses(1.0, Trial::First, Clamping::Off, RecoveryHold::Off);

        const auto differences = CheckJacobian(*solver, false);
        EXPECT_TRUE(differences.empty()) << differences.size() << " AC entries differ";
        solver->ClearMatrix();
        ASSERT_EQ(solver->ParameterEquation(Evaluate::Jacobian, nullptr, t), 0);
        auto residual = [&] {
            solver->ParameterEquation(Evaluate::Mismatch, nullptr, t);
            return solver->Mismatch()[n + 1];
        };
        const double step = 1e-6;
        for (int column = 1; column <= n + 1; ++column) {
            SCOPED_TRACE(column);
            std::fill(correction.begin(), correction.end(), 0.0);
            correction[column] = 1.0;
            solver->UpdateBuses(step, Trial::First, Clamping::Off, RecoveryHold::Off);
            const double up = residual();
            solver->UpdateBuses(-2.0 * step, Trial::First, Clamping::Off, RecoveryHold::Off);
            const double down = residual();
            solver->UpdateBuses(step, Trial::First, Clamping::Off, RecoveryHold::Off);
            const MatrixEntry* assembled = solver->Matrix().Find(n + 1, column);
            ASSERT_NE(assembled, nullptr);
            EXPECT_NEAR(assembled->value, (up - down) / (2.0 * step), 1e-6);
        }
    }
}

// The two-bus host case read for a continuation, bus 2 at 0.8 p.u. and
// lambda 0.5 at the base point.
void PrepareStep(Solver& solver, MemoryRecordCursor& records) {
    AddTwoBusHost(records);
    ASSERT_TRUE(ReadHostRecords(solver, records, nullptr, "pv.txt"));
    solver.SetContinuation(Continuation::On);
    solver.NumberVariables();
    solver.FindBus(2)->voltage = 0.8;
    solver.SetLoadParameter(0.5);
    solver.Tangent().assign(solver.VariableCount() + 2, 0.0);
    solver.SaveStepBase();
}

TEST(Continuation, StepStopsAtLimitsAndAnswersTheOvershoot) {
    struct Case {
        const char* name;
        double parameterStep;
        double voltageStep;
        double overshoot;  // largest fraction of a step beyond its limit
        int clamped;
        double lambda;
        double voltage;
    };
    const Case cases[] = {
        {"within limits", 0.1, -0.2, 0.0, 0, 0.6, 0.6},
        {"lambda stops at the base load", -1.0, 0.0, 0.5, 1, 0.0, 0.8},
        {"the voltage stops above 0", 0.1, -1.6, (0.8 + 0.00001) / 1.6, 1, 0.6, 0.00001},
        {"both", -2.0, -1.6, 0.75, 2, 0.0, 0.00001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRecordCursor records;
        SolverHandle solver;
        PrepareStep(*solver, records);
        NetBus& load = *solver->FindBus(2);
        solver->Tangent()[load.firstVariable + 1] = c.voltageStep;
        solver->SetParameterStep(c.parameterStep);
        EXPECT_NEAR(solver->ApplyPredictor(StepAnswer::Overshoot), c.overshoot, 1e-12);
        EXPECT_EQ(solver->LoadParameter(), c.lambda);
        EXPECT_NEAR(load.voltage, c.voltage, 1e-15);
        // Applied again from the base point, not from where the step ended;
        // the count of clamped quantities without the fixing flag.
        EXPECT_EQ(solver->ApplyPredictor(StepAnswer::ClampedCount), c.clamped);
        EXPECT_NEAR(load.voltage, c.voltage, 1e-15);
    }
}

// In a lambda step from lambda 0.5 with dV = -0.3 at V = 0.8, the voltage
// of bus 2 moves by 37.5 % while lambda moves by 20 % (dp 0.1): its
// elasticity is 1.875, and the parameter goes over to its voltage. With
// dp 0.2 it stays below 1.
TEST(Continuation, ParameterGoesToTheFastestVoltageAndBack) {
    for (const double step : {0.1, 0.2}) {
        SCOPED_TRACE(step);
        MemoryRecordCursor records;
        SolverHandle solver;
        PrepareStep(*solver, records);
        NetBus& load = *solver->FindBus(2);
        solver->Tangent()[load.firstVariable + 1] = -0.3;
        solver->SetParameterStep(step);
        solver->TakePredictorStep();
        EXPECT_NEAR(solver->Elasticity(), 0.1875 / step, 1e-12);
        if (step == 0.2) {
            EXPECT_EQ(solver->SwitchParameter(), 0);
            continue;
        }
        ASSERT_EQ(solver->SwitchParameter(), 1);
        EXPECT_EQ(load.code, "BL");
        EXPECT_EQ(solver->ParameterBus(), &load);
        EXPECT_FALSE(load.voltageFree);
        // Back at the base point, with no step.
        EXPECT_EQ(load.voltage, 0.8);
        EXPECT_EQ(solver->LoadParameter(), 0.5);
        EXPECT_EQ(solver->Tangent()[load.firstVariable + 1], 0.0);

        ASSERT_EQ(solver->SwitchParameter(), 1);
        EXPECT_EQ(load.code, "B");
        EXPECT_EQ(solver->ParameterBus(), nullptr);
        EXPECT_TRUE(load.voltageFree);
    }
}

// Option H lets the voltage of bus 2 take over near the nose; the curve
// still rises once and falls once.
TEST(Continuation, VoltageParameterCarriesThePointsOverTheNose) {
    TwoBusFileRun run(0.5);
    ASSERT_EQ(run.Run({"-H" + run.Path("pv.txt"), "-k0.3", "-S0.8"}, false), 1);
    const std::vector<double> load = ReadTable(run.Text()).Column(2);
    ASSERT_GE(load.size(), 3u);
    EXPECT_EQ(Turns(load), 1);
    EXPECT_EQ((*run).FindBus(2)->code, "B");
}

// Option u holds unknowns whose step is small against their value, but
// only on the lower branch: from its fifth point on, every U points. Its
// threshold (0.01 times k) is one that some step on the way down to the
// base load passes under, and none down to 0.8 of the nose.
TEST(Continuation, OptionUFixesUnknownsOnTheLowerBranch) {
    for (const bool lowerBranch : {true, false}) {
        SCOPED_TRACE(lowerBranch ? "down to the base load" : "to 0.8 of the nose");
        TwoBusFileRun run(0.5);
        std::vector<std::string> options = {"-k0.1", "-u0.01", "-U2"};
        if (!lowerBranch) options.push_back("-S0.8");
        ASSERT_EQ(run.Run(options), 1);
        const IndexVector& fixed = run->FixedVariables();
        ASSERT_EQ(fixed.count, run->VariableCount() + 1);
        EXPECT_EQ(std::count(fixed.items.begin(), fixed.items.end(), 1) > 0, lowerBranch);
        const std::vector<double> load = ReadTable(run.Text()).Column(2);
        EXPECT_NEAR(load[IndexOfLargest(load)], 0.61803, 0.01 * 0.61803);
    }
}

// Options L and v without a table: one power flow at a load parameter, or
// the load parameter at which bus 2 has the voltage of option v. On the
// curve, with Q = q P: 2 V sin theta = -lambda, 2 V^2 - 2 V cos theta =
// -q lambda.
TEST(Continuation, LoadParameterAndHeldVoltageRuns) {
    struct Case {
        std::vector<std::string> options;
        double reactivePerActive;
        double lambda;
        double voltage;
        bool listing;
    };
    // V = 0.8, q = 0.5: lambda^2 / 2.56 + (0.8 + 0.3125 lambda)^2 = 1.
    const double a = 1.0 / 2.56 + 0.3125 * 0.3125, b = 0.5, c = 0.64 - 1.0;
    const Case cases[] = {
        {{"-L0.5"}, 0.0, 0.5, std::cos(kPi / 12.0), true},
        {{"-L0.5", "-b"}, 0.0, 0.5, std::cos(kPi / 12.0), true},
        // The held-voltage run answers through its load parameter alone.
        {{"-v0.8"}, 0.5, (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a), 0.8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.back());
        TwoBusFileRun run(c.reactivePerActive);
        ASSERT_EQ(run.Run(c.options, false), 1);
        EXPECT_NEAR(run->LoadParameter(), c.lambda, 1e-4);
        EXPECT_NEAR(run->FindBus(2)->voltage, c.voltage, 1e-4);
        EXPECT_EQ(std::filesystem::exists(run.Path("out.txt")), c.listing);
    }
}

// A tracing that stalls once it has passed the nose (a step tolerance of
// 0.1 leaves lambda standing on the lower branch) has traced the curve: it
// ends as a success with the points found, its last row complete, and a
// warning. Before the nose the same kind of end fails the run.
TEST(Continuation, AStallPastTheNoseEndsTheCurve) {
    TwoBusFileRun run;
    ASSERT_EQ(run.Run({"-o0.1", "-l" + run.Path("messages.txt")}), 1);
    const std::string text = run.Text();
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), run->GetPointCount() + 1);
    EXPECT_EQ(FileText(run.Path("messages.txt")).rfind("The continuation stalls at load parameter ", 0), 0u);
    EXPECT_NE(FileText(run.Path("messages.txt")).find("; the curve ends there, past its nose\n"), std::string::npos);

    TwoBusFileRun early;
    EXPECT_EQ(early.Run({"-M0"}), 0);
    EXPECT_EQ(early.Text().back(), '\n');
}

// Along a direction that gives reactive power the curve has no nose: the
// tracing stops at its most points and fails, its table complete. The
// shortest steps (bus 2's voltage, the one unknown that moves, rises by
// 0.0001 p.u. a point) keep that voltage below 2 p.u. there; two points in
// a row may print alike, and the row is then not repeated.
TEST(Continuation, ACurveWithoutANoseEndsAtTheMostPoints) {
    TwoBusFileRun run(-1.0, 0.0);
    EXPECT_EQ(run.Run({"-k0.0001", "-l" + run.Path("messages.txt")}), 0);
    EXPECT_EQ(FileText(run.Path("messages.txt")), "The continuation stops after 10000 points\n");
    const std::string text = run.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), run->GetPointCount() + 1);
    EXPECT_GT(run->GetPointCount(), 4000);
    EXPECT_LT(run->FindBus(2)->voltage, 2.0);

    // With steps of the usual length the voltage passes 2 p.u. long before
    // that: no network has it, and the run fails there.
    TwoBusFileRun runaway(-1.0, 0.0);
    EXPECT_EQ(runaway.Run({"-l" + runaway.Path("messages.txt")}), 0);
    const std::string said = FileText(runaway.Path("messages.txt"));
    const std::string leaves = "The continuation leaves the real solutions at load parameter ";
    ASSERT_EQ(said.rfind(leaves, 0), 0u);
    const std::string keeps = "; the table keeps the points up to load parameter ";
    const std::size_t keptAt = said.find(keeps);
    ASSERT_NE(keptAt, std::string::npos) << said;
    // The table ends at the last real point, before the one that ran away.
    const double leftAt = std::strtod(said.c_str() + leaves.size(), nullptr);
    const double keptUpTo = std::strtod(said.c_str() + keptAt + keeps.size(), nullptr);
    EXPECT_GT(keptUpTo, 0.0);
    EXPECT_LT(keptUpTo, leftAt);
    EXPECT_LT(runaway->GetPointCount(), 100);
}

// A lower branch longer than the most points the tracing makes: past the
// nose as before it, a curve cut off there has not been traced, and the run
// fails, its table holding the points found.
TEST(Continuation, TheMostPointsArePastTheNoseAFailureToo) {
    ScratchFolder folder("continuation_most_points");
    const std::string table = (folder / "pv.txt").string();
    const std::string messages = (folder / "messages.txt").string();
    RunArguments arguments({"-I", TestDataPath("three_bus.cdf"), "-H" + table, "-K" + TestDataPath("three_bus.k"),
                            "-k0.0002", "-l" + messages});
    SolverHandle solver;
    solver->SetTotalsColumns(false, false, true, false);
    EXPECT_EQ(solver->Main(arguments.Count(), arguments.Items(), 0), 0);
    EXPECT_EQ(FileText(messages), "The continuation stops after 10000 points\n");

    const ContinuationTable rows = ReadTable(FileText(table));
    ASSERT_EQ(static_cast<int>(rows.rows.size()), solver->GetPointCount());
    const std::vector<double> load = rows.Column(rows.names.size() - 1);
    const std::size_t nose = IndexOfLargest(load);
    EXPECT_NEAR(load[nose], load.front() * 2.95, 0.01 * load.front());
    EXPECT_LT(nose + 100, load.size());
}

// Slack 1 and generators 2 (30 MW) and 3 (20 MW) feed load bus 4 (60 MW)
// over lines of R = 0.02, X = 0.1 p.u.; the K file raises bus 4's load by
// 1 p.u. per unit of lambda and gives the generators 2 and 3 the dispatch
// factors asked for.
class GeneratorShareRun : public ContinuationFileRun {
public:
    GeneratorShareRun(double share2, double share3) : ContinuationFileRun("continuation_generator_shares", true) {
        CaseText c;
        c.buses = {BusCard(1, 3), BusCard(2, 0).At(59, "    30.00"), BusCard(3, 0).At(59, "    20.00"),
                   BusCard(4, 0).At(41, "    60.00")};
        for (int from : {1, 2, 3}) c.branches.push_back(BranchCard(from, 4, 0).At(20, "  0.020000"));
        WriteFileText(folder_ / "case.cdf", c.Text());
        WriteFileText(folder_ / "dir.k", FormatInCLocale("2 B2 %g 0 0 0\n3 B3 %g 0 0 0\n4 B4 0 1 0 0\n", share2,
                                                         share3));
    }

    // Active generation of bus `number` (p.u.).
    double Generation(int number) const { return (**this).FindBus(number)->generationP; }
};

// Where the direction gives generators shares, each of them takes its
// (normalised) share x lambda of the increase and the slack bus the rest
// with the losses; without shares the generators stay at their schedules
// and the slack takes it all. Checked at points before and after the nose.
TEST(Continuation, GeneratorsWithSharesFollowTheLoadParameter) {
    struct Case {
        double share2, share3;
    };
    for (const Case& c : {Case{2.0, 1.0}, Case{0.0, 0.0}}) {
        const double norm = std::hypot(c.share2, c.share3);
        const double b2 = norm > 0.0 ? c.share2 / norm : 0.0;
        const double b3 = norm > 0.0 ? c.share3 / norm : 0.0;
        for (const int points : {4, 200}) {
            SCOPED_TRACE(FormatInCLocale("shares %g:%g, %d points", c.share2, c.share3, points));
            GeneratorShareRun run(c.share2, c.share3);
            ASSERT_EQ(run.Run({"-k0.05", "-z" + std::to_string(points), "-S0.5"}), 1);
            EXPECT_EQ(run->Switches().generationIncrease, norm > 0.0);
            const double lambda = run->LoadParameter();
            ASSERT_GT(lambda, 0.1);
            EXPECT_NEAR(run.Generation(2), 0.3 + b2 * lambda, 1e-9);
            EXPECT_NEAR(run.Generation(3), 0.2 + b3 * lambda, 1e-9);

            // The table's last row: the slack's generation covers the load
            // left over and the losses of the lossy lines.
            const ContinuationTable table = ReadTable(run.Text());
            ASSERT_EQ(table.names.size(), 6u);
            ASSERT_EQ(table.names[4], "PLoad_Total");
            const std::vector<double>& last = table.rows.back();
            const double load = last[4], generation = last[5];
            EXPECT_NEAR(load, 0.6 + lambda, 1e-4);
            EXPECT_NEAR(generation, run.Generation(1) + run.Generation(2) + run.Generation(3), 1e-4);
            EXPECT_GT(generation - load, 0.0);
            if (points > 4) {
                EXPECT_EQ(Turns(table.Column(4)), 1);
            }
        }
    }
}

// A start further up the curve (option L) that the network carries: the
// generators with shares take theirs of the start load before Newton's
// method measures its first mismatch, so the start solves and the curve
// goes on from it, with or without shares.
TEST(Continuation, AStartWithGeneratorSharesSolvesAndTheCurveGoesOnFromIt) {
    // Generator 2 alone follows lambda: it takes as much as bus 4's load
    // grows, more than the slack's correction could leave unbalanced.
    for (const double share : {1.0, 0.0}) {
        SCOPED_TRACE(FormatInCLocale("share %g", share));
        GeneratorShareRun run(share, 0.0);
        ASSERT_EQ(run.Run({"-k0.05", "-z4", "-L0.1", "-l" + run.Path("messages.txt")}), 1);
        EXPECT_EQ(FileText(run.Path("messages.txt")), "");
        const double lambda = run->LoadParameter() + 0.1;
        EXPECT_NEAR(run.Generation(2), 0.3 + share * lambda, 1e-9);
        EXPECT_NEAR(run.Generation(3), 0.2, 1e-9);
        EXPECT_NEAR(ReadTable(run.Text()).rows.back()[4], 0.6 + lambda, 1e-4);
    }
}

// On the 14-bus case the generators meet their reactive limits one after
// another near the nose, and the slack (held between 0 and 10 Mvar) meets
// its lower one. Where a control that has just switched meets its limit
// again at once, the curve turns there: the tracing goes on the other way
// instead of switching the control back and forth until it stalls. So the
// curve turns at the nose that bus 8's limit makes, folds back up where
// the slack takes its voltage again, and after the nose of that part goes
// down to the host's stop level (taken from that nose), with and without
// generators that share the increase.
TEST(Continuation, ControlsThatSwitchAtANoseTurnTheCurve) {
    for (const bool generatorsShare : {false, true}) {
        SCOPED_TRACE(generatorsShare ? "generators 1 and 2 share" : "the slack alone");
        ScratchFolder folder("continuation_limit_turns");
        std::string directions;
        for (const BusRecord& bus : LoadCdfAsHostRecords(TestDataPath("case14.cdf")).buses) {
            const double share = generatorsShare && bus.number <= 2 ? bus.generationP / 100.0 : 0.0;
            if (share != 0.0 || bus.loadP != 0.0 || bus.loadQ != 0.0)
                directions += FormatInCLocale("%d x %.17g %.17g %.17g 0\n", bus.number, share, bus.loadP / 100.0,
                                              bus.loadQ / 100.0);
        }
        WriteFileText(folder / "dir.k", directions);
        const std::string table = (folder / "pv.txt").string();
        RunArguments arguments({"-I", TestDataPath("case14.cdf"), "-c" + table, "-K" + (folder / "dir.k").string(),
                                "-L0.1", "-S0.8", "-l" + (folder / "messages.txt").string()});
        SolverHandle solver;
        solver->SetTotalsColumns(false, false, true, false);
        ASSERT_EQ(solver->Main(arguments.Count(), arguments.Items(), 0), 1);
        EXPECT_EQ(FileText(folder / "messages.txt"), "");

        const std::vector<double> loads = TableLoads(table);
        std::size_t firstNose = 1;
        while (firstNose + 1 < loads.size() && loads[firstNose + 1] >= loads[firstNose]) ++firstNose;
        ASSERT_LT(firstNose + 1, loads.size());
        const std::size_t nose = IndexOfLargest(loads);
        EXPECT_GT(nose, firstNose);
        EXPECT_GT(loads[nose], loads[firstNose] + 0.05);
        // The stop level is 0.8 of the load parameter at the nose, counted
        // from the start at 1.1 times the base load: the first fall, after
        // which the curve climbed above it, was no nose.
        const double base = loads.front();
        const double stop = base * (1.1 + 0.8 * (loads[nose] / base - 1.1));
        EXPECT_LE(loads.back(), stop + 1e-6);
        EXPECT_GT(loads[loads.size() - 2], stop);
    }
}

// In the generation-increase mode the equations give the generators' rows
// their shares in lambda's column and the slack's row its power column,
// as the step application moves them; also once lambda has taken the
// voltage column of load bus 4.
TEST(Continuation, GenerationIncreaseJacobianMatchesItsDifferences) {
    for (const bool parameterBus : {false, true}) {
        SCOPED_TRACE(parameterBus ? "voltage of bus 4" : "lambda");
        GeneratorShareRun run(2.0, 1.0);
        ASSERT_EQ(run.Run({"-k0.05", "-z6"}), 1);
        ASSERT_TRUE(run->Switches().generationIncrease);
        NetBus& four = *run->FindBus(4);
        if (parameterBus) {
            four.code = "BL";
            four.voltageFree = false;
        }
        run->SetContinuation(Continuation::On, parameterBus ? &four : nullptr);
        run->NumberVariables();
        const int n = run->VariableCount();
        run->Tangent().assign(n + 2, 0.0);
        run->SaveStepBase();
        std::fill(run->Correction().begin(), run->Correction().end(), 0.0);
        run->UpdateBuses(1.0, Trial::First, Clamping::Off, RecoveryHold::Off);
        const auto differences = CheckJacobian(*run, false);
        EXPECT_TRUE(differences.empty()) << differences.size() << " entries differ, the first at "
                                         << (differences.empty() ? 0 : differences[0].row) << ", "
                                         << (differences.empty() ? 0 : differences[0].column);
    }
}

}  // namespace
