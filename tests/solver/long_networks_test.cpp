#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "case_file_run.h"
#include "cdf_host_records.h"
#include "number_text.h"
#include "solver.h"
#include "solver_handle.h"

// Runs on public networks of thousands of buses, labelled long: plain
// flows and the point of collapse with every load growing with its base
// load and the slack taking the increase.

namespace {

// A file run of a public case with that direction, the solver kept for
// inspection.
class PublicCaseRun {
public:
    explicit PublicCaseRun(const char* caseName)
        : folder_(caseName), casePath_(TestDataPath(std::string(caseName) + ".cdf")) {
        std::string directions;
        for (const BusRecord& bus : LoadCdfAsHostRecords(casePath_).buses)
            if (bus.loadP != 0.0 || bus.loadQ != 0.0)
                directions += FormatInCLocale("%d 0 0 %g %g 0\n", bus.number, bus.loadP / 100.0, bus.loadQ / 100.0);
        WriteFileText(folder_ / "dir.k", directions);
    }

    int Run(std::vector<std::string> options) {
        std::vector<std::string> items = {"-I", casePath_, (folder_ / "out.txt").string(),
                                          "-K" + (folder_ / "dir.k").string(),
                                          "-l" + (folder_ / "messages.txt").string()};
        items.insert(items.end(), options.begin(), options.end());
        arguments_ = std::make_unique<RunArguments>(items);
        solver_ = std::make_unique<SolverHandle>();
        return (*solver_)->Main(arguments_->Count(), arguments_->Items(), 0);
    }
    std::string Messages() const { return FileText(folder_ / "messages.txt"); }
    std::vector<double> Voltages() const {
        std::vector<double> voltages;
        for (const auto& bus : (*solver_)->GetNetwork()->buses) voltages.push_back(bus->voltage);
        return voltages;
    }

private:
    ScratchFolder folder_;
    std::string casePath_;
    std::unique_ptr<RunArguments> arguments_;
    std::unique_ptr<SolverHandle> solver_;
};

// The kind of ending that the point of collapse's message names.
std::string EndingKind(const std::string& message) {
    for (const char* kind : {"The point of collapse is at", "is limit-induced", "was not found"})
        if (message.find(kind) != std::string::npos) return kind;
    return message;
}

}  // namespace

// Loads at which a step halved ten times lowered the mismatch by a hair,
// with nothing to switch (reactive limits off): Newton's method gave up
// ("makes no progress") where the runs just below and just above converge.
// It converges, on the branch of its neighbours.
TEST(LongNetworks, NewtonConvergesWhereItsNeighboursDo) {
    struct Load {
        const char* caseName;
        double lambda;
        double neighbour;  // the runs at lambda -/+ this converged before
    };
    for (const Load& load : {Load{"case3012wp", 0.24, 1e-4}, Load{"case6470rte", 0.147852, 1e-6}}) {
        SCOPED_TRACE(std::string(load.caseName) + FormatInCLocale(" at %g", load.lambda));
        PublicCaseRun run(load.caseName);
        ASSERT_EQ(run.Run({"-q", FormatInCLocale("-L%.9g", load.lambda - load.neighbour)}), 1);
        const std::vector<double> below = run.Voltages();
        ASSERT_EQ(run.Run({"-q", FormatInCLocale("-L%.9g", load.lambda + load.neighbour)}), 1);
        const std::vector<double> above = run.Voltages();
        ASSERT_EQ(run.Run({"-q", FormatInCLocale("-L%.9g", load.lambda)}), 1) << run.Messages();
        const std::vector<double> voltages = run.Voltages();
        for (std::size_t k = 0; k < voltages.size(); ++k) {
            EXPECT_GE(voltages[k], std::min(below[k], above[k]) - 1e-3) << k;
            EXPECT_LE(voltages[k], std::max(below[k], above[k]) + 1e-3) << k;
        }
    }
}

// The 300-bus case's nose lies where controls switch at their limits. From
// the base load the climb's last retries happened to switch nothing and
// the run said "not found"; from further up it said "limit-induced". Then
// from lambda 0.0027348 the curve turned just where a generator's voltage
// reached its limit, and the retries from there switched nothing; from
// 0.02188 and 0.0270745 the direct method went from the start to a tap's
// fold, the tap parked at its limit, and the curve turned at once there or
// a little past a further limit. From 0.005, 0.01 and 0.012 the direct
// method went to the fold at which a transformer holds bus 1200 at the
// foot of its band; with that tap parked the network folds at about the
// same load, and the power flow there failed or not as the fold happened
// to be found: the run said "point of collapse" where it failed. From
// 0.027 the direct method, started where the curve turned at 0.02734, ran
// on to the fold of another branch at 0.0293, on which transformers hold
// other buses, and from there on to 0.0302. From the start itself the
// direct method's first step carried buses past the edges of their bands,
// where the curve never takes them, onto such branches: the runs named
// loads up to 0.02776 (from 0.0270745). One nose, one kind of ending,
// from every start, at the curve's nose (0.027345) within the load the
// limits switching there span.
//
// With the generators' reactive limits off the nose is a singular point
// with every control inside its limits (an angle fold far from any tap).
// The direct method's point had a tap holding its bus; parked at its limit,
// the tap moved the fold by a hair, and from that start, just below the
// fold, a power flow "beyond" it met the tolerance at the fold itself, or
// the solve found the fold a hair below that start: the point was not
// taken, and most starts said "limit-induced". From 0.0041025 the parked
// tap's power flow failed, and the run said "point of collapse".
TEST(LongNetworks, OneNoseEndsOneWayFromEveryStart) {
    struct Nose {
        const char* limits;
        std::vector<const char*> starts;
        const char* kind;  // or null: any one kind
        double lowest, highest;  // the load parameter named, where given
    };
    const Nose noses[] = {
        {nullptr,
         {"-L0", "-L0.0013675", "-L0.0027348", "-L0.005", "-L0.01", "-L0.012", "-L0.013674", "-L0.02188",
          "-L0.022739", "-L0.0232475", "-L0.027", "-L0.0270745"},
         "is limit-induced", 0.02733, 0.02737},
        {"-q", {"-L0", "-L0.0041025", "-L0.02", "-L0.0327347"}, "The point of collapse is at", 0.03637, 0.036375},
    };
    PublicCaseRun run("ieee300");
    for (const Nose& nose : noses) {
        std::string first;
        for (const char* start : nose.starts) {
            SCOPED_TRACE(std::string(start) + (nose.limits ? nose.limits : ""));
            std::vector<std::string> options = {"-C", start};
            if (nose.limits) options.push_back(nose.limits);
            run.Run(options);
            const std::string messages = run.Messages();
            const std::string kind = EndingKind(messages);
            if (first.empty()) first = nose.kind ? nose.kind : kind;
            EXPECT_EQ(kind, first) << messages;
            if (!(nose.highest > 0.0)) continue;
            const std::size_t named = messages.find("(load parameter ");
            ASSERT_NE(named, std::string::npos) << messages;
            const double lambda = std::strtod(messages.c_str() + named + 16, nullptr);
            EXPECT_GE(lambda, nose.lowest) << messages;
            EXPECT_LE(lambda, nose.highest) << messages;
        }
    }
}

// From a start just below 0.12542 on the 2,736-bus network the direct
// method found the fold of another branch at lambda 0.154 (buses near 0.3
// p.u.), which no power flow near it could place on the start's curve,
// and named it. On the 2,869-bus network the climb from the lower starts
// met the nose where limits had switched just below it and ended
// "limit-induced" (exit 1) at loads a megawatt apart, while the higher
// starts answered the singular point that the Jacobian of the controls in
// force at the top has. Every start names the curve's own nose, one way.
TEST(LongNetworks, EveryStartNamesTheCurvesOwnNoseOneWay) {
    struct Nose {
        const char* caseName;
        std::vector<const char*> starts;
        double lambda;  // of the nose, within 1e-4
    };
    // The Jacobian of the controls in force at either nose is singular there.
    const std::string singular = "The point of collapse is at";
    const Nose noses[] = {
        // Under the sanitizers each start takes half a minute or more: one
        // start of each former ending is kept (0.12542195 ended as 0.12541;
        // 0.0233746 as 0; 0.037399 as 0.0420743).
        {"case2736sp", {"-L0.12541"}, 0.25084},
        {"case2869pegase", {"-L0", "-L0.0420743"}, 0.04675},
    };
    for (const Nose& nose : noses) {
        PublicCaseRun run(nose.caseName);
        int firstResult = 0;
        double firstLoad = 0.0;
        for (const char* start : nose.starts) {
            SCOPED_TRACE(std::string(nose.caseName) + " " + start);
            const int result = run.Run({"-C", start});
            const std::string messages = run.Messages();
            const std::size_t load = messages.find("total load of ");
            const std::size_t named = messages.find("(load parameter ");
            ASSERT_NE(load, std::string::npos) << messages;
            ASSERT_NE(named, std::string::npos) << messages;
            const double megawatts = std::strtod(messages.c_str() + load + 14, nullptr);
            EXPECT_NEAR(std::strtod(messages.c_str() + named + 16, nullptr), nose.lambda, 1e-4) << messages;
            if (start == nose.starts.front()) {
                firstResult = result;
                firstLoad = megawatts;
            }
            EXPECT_EQ(EndingKind(messages), singular) << messages;
            EXPECT_EQ(result, firstResult) << messages;
            EXPECT_NEAR(megawatts, firstLoad, 0.1) << messages;
        }
    }
}
