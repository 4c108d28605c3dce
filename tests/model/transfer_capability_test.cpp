// The transfer-capability study: its loop rules driven by a scripted solver,
// and real searches on a hand-made 3-bus case and the IEEE 14-bus case.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "branch_ratings.h"
#include "cdf_model.h"
#include "document_model.h"
#include "element_type.h"
#include "generator.h"
#include "graph_rows.h"
#include "load.h"
#include "memory_record_cursor.h"
#include "recording_message_sink.h"
#include "scratch_folder.h"
#include "sensitivity_file.h"
#include "solver_double.h"
#include "solver_interface.h"
#include "transfer_capability_result.h"

namespace {

struct ResultRelease {
    void operator()(TransferCapabilityResult* result) const { result->Release(); }
};
using ResultHandle = std::unique_ptr<TransferCapabilityResult, ResultRelease>;

// Two buses and the line between them: the line's current is 1 A per MW
// moved, and the flow fails to converge beyond `divergesAbove` MW, or
// beyond `plainDivergesAbove` MW when solved tighter than the steps' 1e-3
// p.u. The moved power is read back from the source's generation in a
// restored state.
class TransferDouble final : public SolverDouble {
public:
    int sourceKey = 0;
    int lineKey = 0;
    double divergesAbove = std::numeric_limits<double>::infinity();
    double plainDivergesAbove = std::numeric_limits<double>::infinity();
    std::vector<double> transfers;  // every Transfer, MW
    std::vector<double> solvedTo;   // the tolerance of every solve, p.u.
    int solves = 0;
    int selectAnswer = 1;
    int attachAnswer = 1;

    void Build(int destinationKey) {
        results.buses.clear();
        results.branches.clear();
        results.AddBus(1, 0, "Source").key = sourceKey;
        results.AddBus(2, 1, "Destination").key = destinationKey;
        results.AddBranch(BranchRecord::Line, 1, 2, 0.0, 0.1).key = lineKey;
        Fill();
    }
    int Attach(IRecordCursor* source, IMessageSink* sink, int reserved) override {
        SolverDouble::Attach(source, sink, reserved);
        // As the library does, the base case is solved to 1e-4 p.u.
        tolerance_ = 1e-4;
        return attachAnswer;
    }
    void SetTolerance(double tolerance) override { tolerance_ = tolerance; }
    double GetTolerance() override { return tolerance_; }
    IRecordCursor* GetResultCursor() override { return &results; }
    int SelectTransferBuses(int, int) override { return selectAnswer; }
    void Transfer(double mw) override {
        transfers.push_back(mw);
        moved_ += mw;
    }
    int RunPowerFlow() override {
        ++solves;
        solvedTo.push_back(tolerance_);
        if (moved_ > (tolerance_ < 1e-3 ? plainDivergesAbove : divergesAbove)) return 0;
        Fill();
        return 1;
    }
    bool ReadBusState(IRecordCursor* state) override {
        state->SetTable(IRecordCursor::BusTable, 0);
        state->MoveFirst();
        BusRecord source;
        if (!state->Next(source)) return false;
        moved_ = source.generationP - kBaseGeneration;
        return true;
    }

private:
    static constexpr double kBaseGeneration = 100.0;
    void Fill() {
        results.buses[0].generationP = kBaseGeneration + moved_;
        results.branches[0].currentFrom = results.branches[0].currentTo = moved_;
    }
    MemoryRecordCursor results;
    double moved_ = 0.0;
    double tolerance_ = 0.0;
};

TransferDouble* scripted = nullptr;
ISolver* MakeScripted() { return scripted; }

struct ScriptedStudy {
    explicit ScriptedStudy(double rating = 0.0) {
        scripted = &solver;
        source = &net.AddBus("Source");
        destination = &net.AddBus("Destination");
        line = &net.Join<PowerLine>(*source, *destination);
        line->GetValues()[BranchData::kRating] = rating;
        solver.sourceKey = source->GetKey();
        solver.lineKey = line->GetKey();
        solver.Build(destination->GetKey());
        net.model().SetSolverFactory(&MakeScripted);
        net.model().SetMessageSink(&sink);
    }
    ~ScriptedStudy() { scripted = nullptr; }
    ResultHandle Run(double step, double maximum) {
        TransferCapabilityRequest request;
        request.sourceKey = source->GetKey();
        request.destinationKey = destination->GetKey();
        request.stepMw = step;
        request.maximumTransferMw = maximum;
        return ResultHandle(net.model().TransferCapability(request));
    }

    TransferDouble solver;
    RecordingMessageSink sink;
    DrawnNetwork net;
    Bus* source;
    Bus* destination;
    PowerLine* line;
};

TEST(TransferCapability, StepsUpToTheMaximumTransfer) {
    ScriptedStudy study;
    ResultHandle result = study.Run(20.0, 50.0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetTransferred(), 50.0);
    // The steps, then the 50 MW solved again as the base case was.
    EXPECT_EQ(study.solver.solvedTo, (std::vector<double>{1e-3, 1e-3, 1e-3, 1e-4}));
    EXPECT_EQ(study.solver.transfers, (std::vector<double>{20.0, 20.0, 10.0, 0.0}));
    EXPECT_EQ(study.solver.releases, 1);
    EXPECT_FALSE(study.net.model().IsGroupingBuses());

    ScriptedStudy small;
    result = small.Run(20.0, 5.0);
    ASSERT_TRUE(result);
    EXPECT_EQ(small.solver.transfers.front(), 5.0);
    EXPECT_EQ(result->GetTransferred(), 5.0);
    EXPECT_EQ(small.solver.solves, 2);
}

TEST(TransferCapability, AFailedStepIsUndoneAndHalved) {
    const double never = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double rating;              // A; the line carries 1 A per MW
        double divergesAbove;       // MW, solved to the steps' 1e-3 p.u.
        double plainDivergesAbove;  // MW, solved to the base case's 1e-4 p.u.
        double transferred;
        int solves;
        const char* why;  // the information that the search ends with, if any
    } cases[] = {
        // 20, 40, (60), (50), 45, (50), (47.5), (46.25), (45.625), (45.3125),
        // (45.156), then 45 again
        {"rating", 45.0, never, never, 45.0, 12, nullptr},
        // 20, (40), 30, (40), (35), (32.5), (31.25), (30.625), (30.3125),
        // (30.156), then 30 again
        {"divergence", 0.0, 30.0, never, 30.0, 11, "Transfer limited by power-flow convergence at 30.000 MW"},
        // The steps as above; then (30), (29.922), (29.844) and 29.766 solved
        // as the base case was, each 0.078 MW back from the accepted 30.
        {"a step that only meets the steps' tolerance", 0.0, 30.0, 29.8, 29.765625, 14,
         "Transfer limited by power-flow convergence at 29.766 MW"},
        // Back from 30 down to 0 in 384 moves: nothing holds, the base case
        // is kept.
        {"no transfer that holds", 0.0, 30.0, -1.0, 0.0, 395, "Transfer limited by power-flow convergence at 0.000 MW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedStudy study(c.rating);
        study.solver.divergesAbove = c.divergesAbove;
        study.solver.plainDivergesAbove = c.plainDivergesAbove;
        ResultHandle result = study.Run(20.0, 0.0);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetTransferred(), c.transferred);
        EXPECT_EQ(study.solver.solves, c.solves);
        EXPECT_LE(study.solver.transfers.back(), 0.1);
        // Set 1 holds the case reported.
        EXPECT_EQ(result->Branches(1)[0].currentFrom, c.transferred);
        EXPECT_EQ(result->Buses(1)[0].generationP, result->Buses(0)[0].generationP + c.transferred);
        EXPECT_EQ(result->Branches(0)[0].currentFrom, 0.0);
        // The most loaded branch does not limit a search that ends on a
        // flow that no longer converges: the message window says so.
        if (c.why) {
            ASSERT_EQ(study.sink.messages.size(), 1u);
            EXPECT_EQ(study.sink.messages[0].level, IMessageSink::Information);
            EXPECT_EQ(study.sink.messages[0].text, c.why);
        } else {
            EXPECT_TRUE(study.sink.messages.empty());
        }
    }
}

TEST(TransferCapability, TheSearchIsBounded) {
    ScriptedStudy study;
    ResultHandle result = study.Run(20.0, 0.0);
    ASSERT_TRUE(result);
    EXPECT_EQ(study.solver.solves, 1001);
    EXPECT_EQ(result->GetTransferred(), 20000.0);
}

TEST(TransferCapability, RefusedRequestsAndUnknownBuses) {
    ScriptedStudy study;
    TransferCapabilityRequest request;
    request.sourceKey = request.destinationKey = study.source->GetKey();
    request.stepMw = 10.0;
    EXPECT_EQ(study.net.model().TransferCapability(request), nullptr);
    request.destinationKey = study.destination->GetKey();
    for (double step : {0.0, -5.0, std::nan("")}) {
        request.stepMw = step;
        EXPECT_EQ(study.net.model().TransferCapability(request), nullptr);
    }
    ASSERT_EQ(study.sink.messages.size(), 4u);
    for (const auto& message : study.sink.messages) EXPECT_EQ(message.level, IMessageSink::Failure);
    EXPECT_EQ(study.solver.releases, 0);

    study.solver.selectAnswer = 0;
    EXPECT_FALSE(study.Run(10.0, 0.0));
    study.solver.selectAnswer = 1;
    study.solver.attachAnswer = 0;
    EXPECT_FALSE(study.Run(10.0, 0.0));
    EXPECT_EQ(study.solver.releases, 2);
    EXPECT_FALSE(study.net.model().IsGroupingBuses());
}

TEST(TransferCapability, AChangeFileThatCannotBeWrittenFailsTheStudy) {
    ScratchFolder folder("transfer_unwritable");
    ScriptedStudy study(45.0);
    const std::string good = (folder / "TCV").string();
    const std::string bad = (folder / "missing" / "TCLF").string();
    TransferCapabilityRequest request;
    request.sourceKey = study.source->GetKey();
    request.destinationKey = study.destination->GetKey();
    request.stepMw = 20.0;
    request.voltageFile = good.c_str();
    request.loadingFile = bad.c_str();
    EXPECT_EQ(study.net.model().TransferCapability(request), nullptr);
    ASSERT_FALSE(study.sink.messages.empty());
    EXPECT_EQ(study.sink.messages.back().level, IMessageSink::Failure);
}

// Slack S -line- source G -line- sink L, both G and L holding 1.0 p.u. by
// generators: G makes 20 MW, L's generator 0 MW under a 40 MW load, so the
// G-L line carries the load and every MW moved. That line (R 0, X 0.05
// p.u., 110 kV) is rated 500 A: the step is refused beyond 500.5 A, that is
// 95.357 MVA at 1.0 p.u. Its reactive loss (1 - cos d) / X, d = asin(P X),
// is shared by both ends: 95.357 MVA holds P = 95.331 MW, so 55.331 MW can
// move.
TEST(TransferCapability, AHandMadeCaseReachesTheLinesRating) {
    DrawnNetwork net;
    auto generatorBus = [&net](const char* name, double mw, int kind) -> Bus& {
        Bus& bus = net.AddBus(name, 110.0, 1.0);
        double* g = net.Hang<Generator>(bus, 10).GetValues();
        g[Generator::kP] = mw;
        g[Generator::kQMin] = -9999.0;
        g[Generator::kQMax] = 9999.0;
        bus.GetValues()[Bus::kKind] = kind;
        return bus;
    };
    Bus& slack = generatorBus("S", 0.0, Bus::kSwingKind);
    Bus& source = generatorBus("G", 20.0, 5);
    Bus& sink = generatorBus("L", 0.0, 5);
    double* load = net.Hang<Load>(sink, 20).GetValues();
    load[Load::kP] = load[Load::kPConstantPower] = 40.0;
    auto line = [&net](Bus& from, Bus& to, double x, double rating) -> PowerLine& {
        PowerLine& l = net.Join<PowerLine>(from, to);
        double* d = l.GetValues();
        d[BranchData::kLength] = 1.0;
        d[BranchData::kResistance] = 0.0;
        d[BranchData::kReactance] = x;
        d[BranchData::kSusceptance] = 0.0;
        d[BranchData::kRating] = rating;
        return l;
    };
    line(slack, source, 0.1, 0.0);
    PowerLine& limiting = line(source, sink, 0.05, 500.0);

    TransferCapabilityRequest request;
    request.sourceKey = source.GetKey();
    request.destinationKey = sink.GetKey();
    request.stepMw = 20.0;
    ResultHandle result(net.model().TransferCapability(request));
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->GetTransferred(), 55.331, 0.1);
    EXPECT_LE(result->GetTransferred(), 55.331);
    EXPECT_EQ(result->GetCriticalKey(), limiting.GetKey());
    EXPECT_NEAR(result->GetMaximumLoading(), 100.0, 0.2);
}

// Every branch rated 40 % above its base-case flow (A for lines, MVA for
// transformers), 50 at least: power moves from generator bus 2 to load bus 14 until the
// first branch reaches its rating.
TEST(TransferCapability, TheIeee14BusCaseStopsAtTheFirstLimit) {
    ScratchFolder folder("transfer_case14");
    CdfModel drawn(TEST_DATA_DIR "/case14.cdf");
    ASSERT_EQ(drawn.model().RunSolver(nullptr, nullptr, nullptr), 1);
    RateBranchesAboveTheirFlows(drawn, 1.4, 50.0);
    const std::string voltageFile = (folder / "TCV").string();
    const std::string loadingFile = (folder / "TCLF").string();
    TransferCapabilityRequest request;
    request.sourceKey = drawn.BusNumbered(2).GetKey();
    request.destinationKey = drawn.BusNumbered(14).GetKey();
    request.stepMw = 10.0;
    request.voltageFile = voltageFile.c_str();
    request.loadingFile = loadingFile.c_str();
    ResultHandle result(drawn.model().TransferCapability(request));
    ASSERT_TRUE(result);
    EXPECT_GT(result->GetTransferred(), 1.0);
    ASSERT_NE(result->GetCriticalKey(), 0);
    EXPECT_GT(result->GetMaximumLoading(), 99.0);
    EXPECT_LE(result->GetMaximumLoading(), 100.1);
    // The critical branch is the most loaded, and none is over its rating.
    for (const auto& row : result->Branches(1)) {
        EXPECT_LE(TransferCapabilityResult::Loading(row), result->GetMaximumLoading());
    }
    EXPECT_EQ(result->Buses(1).size(), 14u);

    const GraphRows loading = ReadGraphRows(loadingFile);
    ASSERT_EQ(loading.rows.size(), 20u);
    EXPECT_EQ(loading.closing.x, 21);
    EXPECT_TRUE(loading.crLf);
    EXPECT_TRUE(loading.Find(SensitivityFile::RowName(*drawn.model().GetNameOfKey(result->GetCriticalKey()))));
    EXPECT_EQ(ReadGraphRows(voltageFile).rows.size(), 14u);
}

// The 14-bus sample as the program ships it, its generators (the slack
// among them) with their reactive limits, every line rated 1000 A and every
// transformer 1000 MVA.
class RatedSample {
public:
    RatedSample() {
        std::ifstream file(EXAMPLES_DIR "/ieee14.pf", std::ios::binary);
        model.Load({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
        for (const auto& [key, element] : model->List(PowerSystem::kLines).Entries())
            element->GetValues()[BranchData::kRating] = 1000.0;
    }
    int BusKey(int number) const {
        const std::string name = "Bus " + std::to_string(number);
        for (const auto& [key, element] : model->List(PowerSystem::kBuses).Entries())
            if (element->GetName() == name) return key;
        ADD_FAILURE() << "no " << name;
        return 0;
    }

    // A plain power flow of the sample with `mw` more generation at the
    // source and as much more constant-power load at the sink, solved from
    // the sample's own start: the loading of its most loaded branch in
    // percent of the rating, or none when it does not converge.
    std::optional<double> MostLoaded(int sourceKey, int sinkKey, double mw) {
        IRecordCursor& sample = *model->GetRecordCursor();
        sample.SetGroupBuses(true);
        MemoryRecordCursor records;
        records.CopyFrom(sample);
        for (BusRecord& bus : records.buses) {
            if (bus.key == sourceKey) bus.generationP += mw;
            if (bus.key == sinkKey) {
                bus.loadP += mw;
                bus.direction[0] += mw;
            }
        }
        ISolver* solver = createPSSolver();
        solver->SetIterationLimit(100);
        solver->SetTolerance(1e-5);
        std::optional<double> loading;
        if (solver->Attach(&records, nullptr, 0) == 1) {
            MemoryRecordCursor solved;
            solved.CopyFrom(*solver->GetResultCursor());
            loading = 0.0;
            for (const BranchRecord& branch : solved.branches) {
                const double flow = branch.kind == BranchRecord::Line
                                        ? std::max(branch.currentFrom, branch.currentTo)
                                        : std::max(std::hypot(branch.pFrom, branch.qFrom), std::hypot(branch.pTo, branch.qTo));
                loading = std::max(*loading, flow / 1000.0 * 100.0);
            }
        }
        solver->Release();
        return loading;
    }

    DocumentModel model;
};

// The study against plain power flows of the sample: its answer T is a
// transfer the network carries within 1.001 times every rating, with the
// loading the study reports, and (unless the study was stopped at its
// maximum) T + 0.25 MW is not. The generators reach their reactive limits
// on the way, and a step that fails must not leave one stuck at a limit.
TEST(TransferCapability, TheSampleUnderReactiveLimitsMatchesPlainPowerFlows) {
    struct Case {
        const char* what;
        int source, sink;      // bus numbers
        double step, maximum;  // MW
        double lowest, highest;
        const char* critical;  // its ends, when the case names it
        double checkedBelow;   // MW below the answer at which the plain power flow is checked
    };
    const double unbounded = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // Plain power flows carry 70.35 MW (line 7-9 at 100.06 %), not 70.40.
        {"2 -> 14", 2, 14, 10.0, 0.0, 70.15, 70.40, "Bus 7-Bus 9", 0.0},
        // Plain power flows converge up to 227.3 MW (95.42 %), not at 227.35
        // MW: the network's limit, which the study finds to its last step
        // of 0.1 MW.
        {"6 -> 4", 6, 4, 10.0, 0.0, 227.2, unbounded, nullptr, 0.1},
        {"2 -> 14 up to 30 MW", 2, 14, 20.0, 30.0, 30.0, 30.0, nullptr, 0.0},
        {"3 -> 10 up to 30 MW", 3, 10, 20.0, 30.0, 30.0, 30.0, nullptr, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RatedSample sample;
        TransferCapabilityRequest request;
        request.sourceKey = sample.BusKey(c.source);
        request.destinationKey = sample.BusKey(c.sink);
        request.stepMw = c.step;
        request.maximumTransferMw = c.maximum;
        ResultHandle result(sample.model->TransferCapability(request));
        ASSERT_TRUE(result);
        const double transferred = result->GetTransferred();
        EXPECT_GE(transferred, c.lowest);
        EXPECT_LE(transferred, c.highest);
        if (c.critical) {
            const TransferCapabilityResult::BranchRow* critical = nullptr;
            for (const auto& row : result->Branches(1))
                if (row.key == result->GetCriticalKey()) critical = &row;
            ASSERT_TRUE(critical);
            std::array<std::string, 2> ends = critical->names.ends;
            std::sort(ends.begin(), ends.end());
            EXPECT_EQ(ends[0] + "-" + ends[1], c.critical);
        }

        const std::optional<double> checked =
            sample.MostLoaded(request.sourceKey, request.destinationKey, transferred - c.checkedBelow);
        ASSERT_TRUE(checked);
        EXPECT_LE(*checked, 100.1);
        EXPECT_NEAR(result->GetMaximumLoading(), *checked, c.checkedBelow > 0.0 ? 0.1 : 0.01);
        if (c.maximum > 0.0) continue;
        const std::optional<double> beyond =
            sample.MostLoaded(request.sourceKey, request.destinationKey, transferred + 0.25);
        EXPECT_TRUE(!beyond || *beyond > 100.1) << *beyond;
    }
}

}  // namespace

namespace {

// Plain power flows of the sample's 2 -> 14 transfer: the generators' limit
// switching once got lost between 66 and 69.5 MW (and failed from the 66
// MW solution as its start too), where the network has solutions.
TEST(TransferCapability, TheSamplesTransfersSolveThroughTheLimitWindow) {
    RatedSample sample;
    for (double mw = 60.0; mw <= 70.0; mw += 0.5) {
        SCOPED_TRACE(mw);
        EXPECT_TRUE(sample.MostLoaded(sample.BusKey(2), sample.BusKey(14), mw));
    }
}

}  // namespace
