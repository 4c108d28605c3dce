#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "case_file_run.h"
#include "number_text.h"
#include "solver.h"
#include "solver_handle.h"

// The transformer rules of a solved state: a band transformer with its
// ratio inside its limits holds its bus inside its band; one at a ratio
// limit leaves its bus inside the band or outside it on the side that
// limit pushes it away from, and a tap that lost its bus stays at the limit
// that raises it the most. Checked on the states the driver reports as
// solved, by a checker that reads the input case and the case the run
// writes (option W), and solves that case again with the ratios fixed.

namespace {

class FileRun {
public:
    explicit FileRun(const char* folder) : folder_(folder) {}

    // A file run of the case, its listing and written case in the folder;
    // true where the run solved.
    bool Run(const std::string& casePath, std::vector<std::string> options) {
        std::vector<std::string> items = {"-I", casePath, Path("out.txt"), "-l" + Path("messages.txt")};
        items.insert(items.end(), options.begin(), options.end());
        arguments_ = std::make_unique<RunArguments>(items);
        solver_ = std::make_unique<SolverHandle>();
        return (*solver_)->Main(arguments_->Count(), arguments_->Items(), 0) == 1;
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    Solver* operator->() const { return &**solver_; }

private:
    ScratchFolder folder_;
    std::unique_ptr<RunArguments> arguments_;
    std::unique_ptr<SolverHandle> solver_;
};

double Ratio(const NetBranch& branch) {
    return 1.0 / branch.tap;
}

const NetBranch& TransformerHolding(const FileRun& run, int bus) {
    return *run->FindBus(bus)->regulatingBranches.begin()->branch;
}

// The records of an IEEE common format case, by their columns (1-based).
struct CdfCase {
    std::vector<std::string> head, buses, middle, branches, tail;

    explicit CdfCase(const std::string& text) {
        int part = 0;
        for (std::string line : Lines(text)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const bool end = line.rfind("-999", 0) == 0;
            switch (part) {
            case 0:
                head.push_back(line);
                if (line.rfind("BUS DATA", 0) == 0) part = 1;
                break;
            case 1:
                (end ? middle : buses).push_back(line);
                if (end) part = 2;
                break;
            case 2:
                middle.push_back(line);
                if (line.rfind("BRANCH DATA", 0) == 0) part = 3;
                break;
            case 3:
                (end ? tail : branches).push_back(line);
                if (end) part = 4;
                break;
            default: tail.push_back(line);
            }
        }
    }
    std::string Text() const {
        std::string text;
        for (const auto* part : {&head, &buses, &middle, &branches, &tail})
            for (const std::string& line : *part) text += line + "\n";
        return text;
    }
};

std::string Field(const std::string& line, int column, int width) {
    const auto at = static_cast<std::size_t>(column - 1);
    return at < line.size() ? line.substr(at, static_cast<std::size_t>(width)) : std::string();
}

double Number(const std::string& line, int column, int width) {
    return std::strtod(Field(line, column, width).c_str(), nullptr);
}

void Put(std::string& line, int column, const std::string& text) {
    const auto at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

int BusNumber(const std::string& line) {
    return static_cast<int>(Number(line, 1, 4));
}

// A voltage-regulating transformer of the input case with a band.
struct BandTransformer {
    std::size_t index;  // among the branch records
    int held;
    double minRatio, maxRatio, minVoltage, maxVoltage;
};

std::vector<BandTransformer> BandTransformers(const CdfCase& input) {
    std::vector<BandTransformer> found;
    for (std::size_t k = 0; k < input.branches.size(); ++k) {
        const std::string& line = input.branches[k];
        if (Field(line, 19, 1) != "2") continue;
        const double low = Number(line, 113, 7), high = Number(line, 120, 7);
        if (!(high > low)) continue;
        int held = static_cast<int>(Number(line, 69, 4));
        if (held == 0) held = BusNumber(line);
        found.push_back({k, held, Number(line, 91, 7), Number(line, 98, 7), low, high});
    }
    return found;
}

// Where the rules are checked: the solved voltages and ratios read from a
// written case.
struct SolvedState {
    std::map<int, double> voltage, reactive;
    std::vector<double> ratio;  // by branch record
};

SolvedState ReadSolvedState(const CdfCase& written) {
    SolvedState state;
    for (const std::string& line : written.buses) {
        state.voltage[BusNumber(line)] = Number(line, 28, 6);
        state.reactive[BusNumber(line)] = Number(line, 68, 8);
    }
    for (const std::string& line : written.branches) state.ratio.push_back(Number(line, 77, 6));
    return state;
}

// The written case with every band transformer of the input fixed at its
// solved ratio, solved again and again from the state found last: a ratio
// moved across its range in small steps is a way Newton's method can
// follow where one long jump would lose it.
class FixedRatioCase {
public:
    FixedRatioCase(const CdfCase& written, const std::vector<BandTransformer>& transformers, const FileRun& run)
        : current_(written), run_(run) {
        for (const BandTransformer& t : transformers) {
            std::string& line = current_.branches[t.index];
            Put(line, 19, "1");
            Put(line, 69, "   0");
        }
    }

    // Solved from where it stands, `branch` moved to `ratio`: the voltage
    // of `bus`, 0 where it does not solve.
    double Voltage(std::size_t branch, double ratio, int bus) {
        Put(current_.branches[branch], 77, FormatInCLocale("%6.4f", ratio));
        return Solve() ? state_.voltage.at(bus) : 0.0;
    }

    // Solved from where it stands: whether it solves.
    bool Solve() {
        const std::string path = run_.Path("fixed.cdf"), solved = run_.Path("fixed_solved.cdf");
        WriteFileText(path, current_.Text());
        SolverHandle solver;
        RunArguments arguments({"-I", path, "-W" + solved, run_.Path("fixed_out.txt"),
                                "-l" + run_.Path("fixed_messages.txt")});
        if (solver->Main(arguments.Count(), arguments.Items(), 0) != 1) return false;
        current_ = CdfCase(FileText(solved));
        state_ = ReadSolvedState(current_);
        return true;
    }

    const SolvedState& State() const { return state_; }

private:
    CdfCase current_;
    SolvedState state_;
    const FileRun& run_;
};

constexpr double kVoltageTolerance = 2e-4;  // the written case's digits and the solve's tolerance
constexpr double kRatioTolerance = 2e-5;
constexpr double kRatioWalkStep = 0.005;
constexpr double kSolvedDrift = 2e-3;  // a solved state solved again moves by its digits only

// The broken rules of the state written to `writtenPath`, one text each.
std::vector<std::string> BrokenRules(const CdfCase& input, const std::string& writtenPath, const FileRun& run) {
    std::vector<std::string> broken;
    const CdfCase written(FileText(writtenPath));
    if (written.branches.size() != input.branches.size()) return {"the written case has other branches"};
    const SolvedState state = ReadSolvedState(written);
    const std::vector<BandTransformer> transformers = BandTransformers(input);
    // A state reported as solved is one: solved again with its ratios as
    // they stand, it stays where it is.
    FixedRatioCase again(written, transformers, run);
    if (!again.Solve()) return {"the written state does not solve again"};
    int furthest = 0;
    double drift = 0.0;
    for (const auto& [bus, v] : state.voltage)
        if (std::fabs(again.State().voltage.at(bus) - v) > drift) {
            furthest = bus;
            drift = std::fabs(again.State().voltage.at(bus) - v);
        }
    if (drift > kSolvedDrift)
        broken.push_back(FormatInCLocale("bus %d at %.5f p.u. moves to %.5f when its state is solved again", furthest,
                                         state.voltage.at(furthest), again.State().voltage.at(furthest)));
    for (const BandTransformer& t : transformers) {
        const double ratio = state.ratio[t.index];
        const double v = state.voltage.at(t.held);
        const std::string name = FormatInCLocale("transformer %zu (ratio %.5f, bus %d at %.5f)", t.index, ratio,
                                                 t.held, v);
        const auto inBand = [&](double w) {
            return w >= t.minVoltage - kVoltageTolerance && w <= t.maxVoltage + kVoltageTolerance;
        };
        const bool below = v < t.minVoltage - kVoltageTolerance;
        const bool above = v > t.maxVoltage + kVoltageTolerance;
        const bool atLow = ratio <= t.minRatio + kRatioTolerance;
        const bool atHigh = ratio >= t.maxRatio - kRatioTolerance;
        if (!atLow && !atHigh) {
            if (below || above) broken.push_back(name + ": inside its ratio range, its bus out of its band");
            continue;
        }
        if (!below && !above) continue;
        // Off the limit a little: the bus must go further out, unless no
        // ratio in the range brings it into its band at all, walking the
        // ratio across the range from this limit to the other.
        FixedRatioCase walk(written, transformers, run);
        const double inwards = atLow ? 1.0 : -1.0, other = atLow ? t.maxRatio : t.minRatio;
        const double here = walk.Voltage(t.index, ratio, t.held);
        double r = ratio + inwards * 0.002;
        const double off = walk.Voltage(t.index, r, t.held);
        if (here == 0.0 || off == 0.0) continue;
        if (below ? off <= here : off >= here) continue;
        bool someRatioHolds = inBand(off);
        while (!someRatioHolds && (other - r) * inwards > 0.0) {
            r = atLow ? std::min(r + kRatioWalkStep, other) : std::max(r - kRatioWalkStep, other);
            const double w = walk.Voltage(t.index, r, t.held);
            if (w == 0.0) break;
            someRatioHolds = inBand(w);
        }
        if (someRatioHolds)
            broken.push_back(name + ": at a ratio limit that pushes its bus out of its band, a ratio in range "
                                    "holds it");
    }
    // Generators holding their own voltage: at their target within their
    // reactive limits, or at a limit with the voltage on that limit's side.
    for (const std::string& line : input.buses) {
        if (Field(line, 25, 2) != " 2" || Number(line, 124, 4) != 0.0) continue;
        const int bus = BusNumber(line);
        const double target = Number(line, 85, 6), maxQ = Number(line, 91, 8), minQ = Number(line, 99, 8);
        if (!(maxQ > minQ)) continue;
        const double q = state.reactive.at(bus), v = state.voltage.at(bus);
        const bool atMax = q >= maxQ - 0.01, atMin = q <= minQ + 0.01;
        const bool ok = q <= maxQ + 0.01 && q >= minQ - 0.01 &&
                        (std::fabs(v - target) <= kVoltageTolerance || (atMax && v < target) || (atMin && v > target));
        if (!ok) broken.push_back(FormatInCLocale("generator %d at %.5f p.u. and %.2f Mvar", bus, v, q));
    }
    return broken;
}

}  // namespace

// Branch 6-9 of the 30-bus case holds bus 9 in 0.985-1.005 p.u. with its
// ratio in 0.85-0.90; a higher ratio lowers bus 9. At the base load the bus
// lies above its band even at 0.90; as the load grows it falls into the
// band, where the ratio holds it at the lower edge, and below, where 0.85
// raises it as far as the range allows. A tap parked at 0.90 at the base
// case and carried up the load once left bus 9 at 0.9559 below its band.
TEST(TapRules, ABandTapFollowsTheLoadFromOneLimitToTheOther) {
    struct Case {
        double lambda;
        double ratio;  // 0: inside its range
        double voltage;
    };
    const Case cases[] = {{0.0, 0.90, 1.0195}, {0.4, 0.90, 1.0052}, {0.9, 0.0, 0.985},
                          {0.95, 0.0, 0.985},  {1.0, 0.85, 0.9818}, {1.1, 0.85, 0.9660},
                          {1.2, 0.85, 0.9300}};
    FileRun run("band_tap_30");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lambda);
        ASSERT_TRUE(run.Run(TestDataPath("case30_band_tap.cdf"),
                            {"-K" + TestDataPath("case30.k"), FormatInCLocale("-L%g", c.lambda)}));
        const double ratio = Ratio(TransformerHolding(run, 9));
        if (c.ratio == 0.0) {
            EXPECT_GT(ratio, 0.85 + 1e-5);
            EXPECT_LT(ratio, 0.90 - 1e-5);
        } else {
            EXPECT_NEAR(ratio, c.ratio, 1e-9);
        }
        EXPECT_NEAR(run->FindBus(9)->voltage, c.voltage, 1e-4);
    }
}

namespace {

// The shared four-bus case: slack 1 at 1.0 p.u. feeds bus 2 over
// X = 0.2 p.u.; a transformer between buses 3 and 2 (X = 0.05 p.u., tap at
// bus 3, ratio limits 0.7-1.42; turned round, tap at bus 2, 0.64-1.5)
// holds bus 4, beyond bus 3 over X = 0.01 p.u., in 0.9-1.1 p.u.; bus 4
// has a conductance of 1 p.u. and a load of `load` MW at 0.4 Mvar/MW.
std::string RemoteHeldBusCase(const FileRun& run, bool turned, double load) {
    std::string text = FileText(TestDataPath("remote_tap_side.cdf"));
    text.replace(text.find("   50.000   20.000"), 18, FormatInCLocale("%9.3f%9.3f", load, 0.4 * load));
    if (turned) {
        const std::size_t card = text.find("   3    2  0  1 1 2");
        text.replace(card, 9, "   2    3");
        text.replace(text.find("0.7000 1.4200", card), 13, "0.6400 1.5000");
    }
    const std::string path = run.Path(turned ? "turned.cdf" : "case.cdf");
    WriteFileText(path, text);
    return path;
}

}  // namespace

// A case whose own load lies past what the ratio can hold: the tap goes to
// the limit that raises bus 4 and stays there, as the load walked up from
// 50 MW leaves it, whichever end the tap is at. At 80 MW it once stopped at
// the limit that lowers the bus (0.1964 p.u.), exit 0, and the point of
// collapse named 114.21 MW, past the nose at 92.28 MW.
TEST(TapRules, ACaseLoadedPastWhatItsRatioHoldsSolvesAsTheWalkedLoadDoes) {
    FileRun run("tap_own_load");
    WriteFileText(run.Path("dir.k"), "4 0 0 0.5 0.2 0\n");
    for (const bool turned : {false, true})
        for (int load = 72; load <= 92; load += turned ? 4 : 1) {
            SCOPED_TRACE(FormatInCLocale("%s, %d MW", turned ? "turned" : "tap at bus 3", load));
            if (!run.Run(RemoteHeldBusCase(run, turned, 50.0), {"-K" + run.Path("dir.k"),
                                                                  FormatInCLocale("-L%g", (load - 50.0) / 50.0)})) {
                EXPECT_FALSE(run.Run(RemoteHeldBusCase(run, turned, load), {}));
                continue;
            }
            const double walked = run->FindBus(4)->voltage;
            const double walkedRatio = Ratio(TransformerHolding(run, 4));
            ASSERT_TRUE(run.Run(RemoteHeldBusCase(run, turned, load), {}));
            EXPECT_NEAR(run->FindBus(4)->voltage, walked, 1e-4);
            EXPECT_NEAR(Ratio(TransformerHolding(run, 4)), walkedRatio, 1e-4);
            if (load == 80 && !turned) {
                EXPECT_NEAR(walked, 0.8989, 1e-4);
            }
        }
    ASSERT_TRUE(run.Run(RemoteHeldBusCase(run, false, 80.0), {"-K" + run.Path("dir.k"), "-C"}));
    EXPECT_NEAR(80.0 + 50.0 * run->LoadParameter(), 92.28, 0.01);
}

namespace {

// The 300-bus case with 63-64 made a fixed transformer at 1.1: 62-61 holds
// bus 61 in 0.9-1.1 p.u. with its ratio in 0.9-1.1, and near lambda 0.0272
// the network at 62-61's ratio turns past its nose just as bus 61 reaches
// the lower edge of its band.
std::string Ieee300WithFixedTransformer(const FileRun& run) {
    CdfCase input(FileText(TestDataPath("ieee300.cdf")));
    for (std::string& line : input.branches)
        if (BusNumber(line) == 63 && static_cast<int>(Number(line, 6, 4)) == 64) {
            Put(line, 19, "1");
            Put(line, 77, "1.1000");
        }
    const std::string path = run.Path("fixed_63_64.cdf");
    WriteFileText(path, input.Text());
    return path;
}

}  // namespace

// Past that turn a ratio holds bus 61 at its edge only on the lower branch
// (bus 64 near 0.796 p.u. at lambda 0.02735), where moving the ratio on the
// way it moved takes the bus further out; further up no held state exists
// and the runs failed. The tap runs to 0.9, which leaves bus 61 inside its
// band: every load solves to the state that the network with the answer's
// ratios fixed reaches from the case's own start, every rule kept.
TEST(TapRulesLong, ATapPastTheNoseOfItsRatioRunsToItsLimitOnTheUpperBranch) {
    FileRun run("tap_upper_branch");
    const std::string path = Ieee300WithFixedTransformer(run);
    const CdfCase input(FileText(path));
    WriteFileText(run.Path("dir.k"), FileText(TestDataPath("ieee300_loads.k")));
    for (const double lambda : {0.02735, 0.0274, 0.028, 0.0283}) {
        SCOPED_TRACE(lambda);
        const std::string load = FormatInCLocale("-L%g", lambda);
        ASSERT_TRUE(run.Run(path, {"-K" + run.Path("dir.k"), load, "-W" + run.Path("s.cdf")}));
        const double v61 = run->FindBus(61)->voltage, v64 = run->FindBus(64)->voltage;
        EXPECT_GT(v64, 0.81);
        for (const std::string& rule : BrokenRules(input, run.Path("s.cdf"), run)) ADD_FAILURE() << rule;
        const CdfCase written(FileText(run.Path("s.cdf")));
        CdfCase fixed = input;
        for (std::size_t k = 0; k < fixed.branches.size(); ++k) {
            std::string& line = fixed.branches[k];
            if (Field(line, 19, 1) != "2") continue;
            Put(line, 19, "1");
            Put(line, 77, Field(written.branches[k], 77, 6));
        }
        WriteFileText(run.Path("ratios_fixed.cdf"), fixed.Text());
        ASSERT_TRUE(run.Run(run.Path("ratios_fixed.cdf"), {"-K" + run.Path("dir.k"), load}));
        EXPECT_NEAR(run->FindBus(61)->voltage, v61, 2e-4);
        EXPECT_NEAR(run->FindBus(64)->voltage, v64, 2e-4);
    }
}

// The shared 300-bus case: 63-64 holds bus 64 at 0.9 p.u. until, near
// lambda 0.02298, the network holding it turns and the ratio holding it
// moves the bus away. Walked up again from the start with 63-64 parked,
// the network finds no way to lambda 0.023; the tap is then parked where
// the walk stalls, at 1.1 with bus 64 at 0.8855, as before: it once failed.
TEST(TapRulesLong, ATapWhoseParkedNetworkFindsNoWayUpIsParkedWhereTheWalkStalls) {
    FileRun run("tap_parked_at_stall");
    WriteFileText(run.Path("dir.k"), FileText(TestDataPath("ieee300_loads.k")));
    ASSERT_TRUE(run.Run(TestDataPath("ieee300.cdf"), {"-K" + run.Path("dir.k"), "-L0.023"}));
    EXPECT_NEAR(Ratio(TransformerHolding(run, 64)), 1.1, 1e-9);
    EXPECT_NEAR(run->FindBus(64)->voltage, 0.8855, 1e-4);
}

namespace {

// Draws bands and ratio limits for `count` transformers of the input so
// that their taps meet limits on both sides as the load grows.
void DrawBands(CdfCase& input, const std::vector<std::size_t>& candidates, std::size_t count, std::mt19937& random) {
    std::vector<std::size_t> chosen = candidates;
    std::shuffle(chosen.begin(), chosen.end(), random);
    chosen.resize(std::min(count, chosen.size()));
    std::uniform_real_distribution<double> centre(0.95, 1.03), halfWidth(0.003, 0.02), reach(0.01, 0.08);
    for (const std::size_t k : chosen) {
        std::string& line = input.branches[k];
        double start = Number(line, 77, 6);
        if (start <= 0.0) start = 1.0;
        const double c = centre(random), w = halfWidth(random);
        Put(line, 19, "2");
        if (Number(line, 69, 4) == 0.0) Put(line, 69, FormatInCLocale("%4d", static_cast<int>(Number(line, 6, 4))));
        Put(line, 77, FormatInCLocale("%6.4f", start));
        Put(line, 91, FormatInCLocale("%7.4f%7.4f", start - reach(random), start + reach(random)));
        Put(line, 113, FormatInCLocale("%7.5f%7.5f", c - w, c + w));
    }
}

// Every load of the case grows with its card load: the direction file,
// written to the run's folder as "dir.k".
void WriteCardLoadDirection(const FileRun& run, const std::string& casePath) {
    std::string direction;
    for (const std::string& line : CdfCase(FileText(casePath)).buses) {
        const double p = Number(line, 41, 9), q = Number(line, 50, 9);
        if (p != 0.0 || q != 0.0)
            direction += FormatInCLocale("%d 0 0 %g %g 0\n", BusNumber(line), p / 100.0, q / 100.0);
    }
    WriteFileText(run.Path("dir.k"), direction);
}

// The network with bands drawn for `seed`, written to the run's folder as
// "input.cdf".
CdfCase WriteDrawnBands(const FileRun& run, const std::string& casePath, const std::vector<std::size_t>& candidates,
                        std::size_t count, int seed) {
    std::mt19937 random(static_cast<unsigned>(seed));
    CdfCase input(FileText(casePath));
    DrawBands(input, candidates, count, random);
    WriteFileText(run.Path("input.cdf"), input.Text());
    return input;
}

struct RandomRun {
    int states = 0;  // states reported as solved and checked
};

// Seeds of one network: bands drawn, the load raised from the base case
// until plain flows fail twice in a row; every state reported as solved
// keeps the rules.
void CheckRandomBands(const char* name, const std::string& casePath, const std::vector<std::size_t>& candidates,
                      std::size_t count, double lambdaStep, int seeds, RandomRun& tally) {
    FileRun run("tap_rules_random");
    WriteCardLoadDirection(run, casePath);
    for (int seed = 1; seed <= seeds; ++seed) {
        const CdfCase input = WriteDrawnBands(run, casePath, candidates, count, seed);
        const std::string path = run.Path("input.cdf");
        int failures = 0;
        for (int step = 0; failures < 2 && step < 40; ++step) {
            const double lambda = step * lambdaStep;
            SCOPED_TRACE(FormatInCLocale("%s, seed %d, lambda %g", name, seed, lambda));
            if (!run.Run(path, {"-K" + run.Path("dir.k"), FormatInCLocale("-L%g", lambda), "-W" + run.Path("s.cdf")})) {
                ++failures;
                continue;
            }
            failures = 0;
            ++tally.states;
            for (const std::string& rule : BrokenRules(input, run.Path("s.cdf"), run)) ADD_FAILURE() << rule;
        }
    }
}

// The 300-bus case's transformers that hold a bus of their own: a bus
// held by two transformers has the narrowest of their bands.
std::vector<std::size_t> Ieee300BandCandidates() {
    std::vector<std::size_t> candidates;
    const CdfCase big(FileText(TestDataPath("ieee300.cdf")));
    const std::vector<BandTransformer> all = BandTransformers(big);
    for (const BandTransformer& t : all)
        if (std::count_if(all.begin(), all.end(), [&](const BandTransformer& o) { return o.held == t.held; }) == 1)
            candidates.push_back(t.index);
    return candidates;
}

int SeedsToRun(int ciSeeds) {
    const char* asked = std::getenv("TAP_RULES_SEEDS");
    return asked ? std::atoi(asked) : ciSeeds;
}

}  // namespace

// Bands and ratio limits drawn at random for transformers of the 30-bus
// case (its zero-resistance branches made regulating, each holding its
// own to end) and of the 300-bus case: at every load up to where plain
// flows stop converging, every state reported as solved keeps the
// transformer and generator rules. TAP_RULES_SEEDS runs more seeds.
TEST(TapRulesLong, RandomBandsKeepTheRulesAtEveryLoad) {
    RandomRun tally;
    CheckRandomBands("case30", TestDataPath("case30.cdf"), {10, 11, 14}, 2, 0.1, SeedsToRun(3), tally);
    CheckRandomBands("ieee300", TestDataPath("ieee300.cdf"), Ieee300BandCandidates(), 6, 0.005, SeedsToRun(1),
                     tally);
    std::printf("states checked: %d\n", tally.states);
    EXPECT_GT(tally.states, 0);
}

// Bands drawn as above where taps released from their limits once stayed
// on the wrong side of them, each state reported as solved: several taps
// released in one check (seed 12); a tap that found no ratio holding its
// bus while the others held theirs (seed 19); a tap whose held solve
// started far from the state it sought, behind a branch of almost no
// impedance (seed 8).
TEST(TapRulesLong, TapsReleasedFromTheirLimitsReachTheirBands) {
    const struct {
        int seed;
        double lambda;
    } cases[] = {{12, 0.005}, {19, 0.0225}, {8, 0.0275}};
    FileRun run("tap_rules_released");
    const std::string casePath = TestDataPath("ieee300.cdf");
    WriteCardLoadDirection(run, casePath);
    const std::vector<std::size_t> candidates = Ieee300BandCandidates();
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatInCLocale("seed %d, lambda %g", c.seed, c.lambda));
        const CdfCase input = WriteDrawnBands(run, casePath, candidates, 6, c.seed);
        const std::string path = run.Path("input.cdf");
        ASSERT_TRUE(
            run.Run(path, {"-K" + run.Path("dir.k"), FormatInCLocale("-L%g", c.lambda), "-W" + run.Path("s.cdf")}));
        for (const std::string& rule : BrokenRules(input, run.Path("s.cdf"), run)) ADD_FAILURE() << rule;
    }
}

namespace {

// A transformer of the 300-bus case made to hold its bus in a band: its
// branch record, ratio limits (columns 91-104) and band (columns 113-126).
struct BandCard {
    std::size_t index;
    const char* ends;
    const char* ratios;
    const char* band;
};

// The 300-bus case with the cards changed, written to the run's folder.
std::string With300BandCards(const FileRun& run, const std::vector<BandCard>& cards, CdfCase& input) {
    input = CdfCase(FileText(TestDataPath("ieee300.cdf")));
    for (const BandCard& card : cards) {
        std::string& line = input.branches[card.index];
        EXPECT_EQ(line.substr(0, 9), card.ends);
        Put(line, 19, "2");
        Put(line, 69, line.substr(5, 4));
        Put(line, 91, card.ratios);
        Put(line, 113, card.band);
    }
    const std::string path = run.Path("input.cdf");
    WriteFileText(path, input.Text());
    return path;
}

}  // namespace

// Loads past which the first solve fails and the generators settle in
// passes: the state the passes end with keeps the transformer rules.
// Branch 37-9001 holding bus 9001 in 0.93556-0.97497 p.u. (a lower ratio
// raises the bus) once stayed at 1.0271, the limit that lowers it, with
// bus 9001 at 0.9194 and 0.8936; a ratio in range holds it at the lower
// edge. With the six transformers of the second case, 63-64 and 143-144
// go back to holding their buses on the way up the load, and the passes
// find no state with settled generators that holds them: the state at the
// limits is kept, and the run solves.
TEST(TapRulesLong, ATapMeetsItsRulesWhereTheGeneratorsSettleInPasses) {
    struct Case {
        std::vector<BandCard> cards;
        double lambda;
        int held;  // a bus held at the lower edge of its band; 0: none
        double lowEdge, minRatio, maxRatio;
    };
    const BandCard holds9001{0, "  37 9001", " 0.9757 1.0271", "0.935560.97497"};
    const std::vector<BandCard> six = {{339, "  10   11", " 0.9934 1.1104", "0.960750.99892"},
                                       {348, "  62   61", " 0.9529 1.0093", "0.981761.00659"},
                                       {352, "  85   99", " 0.9418 1.0371", "0.950110.97422"},
                                       {359, " 130  131", " 0.9897 1.0810", "0.985291.01315"},
                                       {360, " 130  150", " 0.9939 1.0667", "0.957890.98801"},
                                       {364, " 143  144", " 0.9900 1.0530", "0.986671.00062"}};
    const Case cases[] = {{{holds9001}, 0.025, 9001, 0.93556, 0.9757, 1.0271},
                          {{holds9001}, 0.027, 9001, 0.93556, 0.9757, 1.0271},
                          {six, 0.0275, 0, 0.0, 0.0, 0.0}};
    FileRun run("tap_after_passes");
    WriteCardLoadDirection(run, TestDataPath("ieee300.cdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatInCLocale("%zu cards, lambda %g", c.cards.size(), c.lambda));
        CdfCase input("");
        const std::string path = With300BandCards(run, c.cards, input);
        ASSERT_TRUE(
            run.Run(path, {"-K" + run.Path("dir.k"), FormatInCLocale("-L%g", c.lambda), "-W" + run.Path("s.cdf")}));
        if (c.held != 0) {
            const double ratio = Ratio(TransformerHolding(run, c.held));
            EXPECT_GT(ratio, c.minRatio + 1e-5);
            EXPECT_LT(ratio, c.maxRatio - 1e-5);
            EXPECT_NEAR(run->FindBus(c.held)->voltage, c.lowEdge, 1e-4);
        }
        for (const std::string& rule : BrokenRules(input, run.Path("s.cdf"), run)) ADD_FAILURE() << rule;
    }
}
