#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "solver.h"

// The rules a state keeps for its voltage-regulating transformers with a
// band: one whose ratio lies inside its range holds its bus inside the band
// (an edge included); one parked at a ratio limit has its bus inside the
// band, or outside it on the side from which that limit has brought it as
// far as the range allows. Which way a ratio moves its bus is the network's
// own answer, read from the Jacobian at the state, not from which end of
// the branch the bus lies beyond.

namespace {

// The tap changes by this much for the difference quotient of the
// mismatch: far above its rounding, far below any curvature that matters.
constexpr double kTapStep = 1e-5;

}  // namespace

// How the voltage of the bus that `branch` regulates moves per unit of the
// branch's tap at the present state, the tap held and the bus's voltage
// free: dV/dt = -(J^-1 dF/dt) at the voltage's column, with dF/dt the
// difference quotient of the mismatch. None where the bus's voltage is not
// an unknown, a device has no value or the Jacobian is singular. The
// solver's store is left empty or holding this Jacobian's factor, the
// mismatch vector as it was.
std::optional<double> Solver::HeldBusVoltagePerTap(NetBranch& branch, Loads loads) {
    const NetBus& bus = *branch.regulation().regulatedBus;
    if (!bus.voltageFree) return std::nullopt;
    struct SystemKept {
        Solver& solver;
        bool continuation;
        NetBus* parameterBus;
        int order;
        bool extendedRows;
        std::vector<double> mismatch;
        ~SystemKept() {
            solver.SetContinuation(continuation ? Continuation::On : Continuation::Off, parameterBus);
            solver.matrixOrder_ = order;
            solver.extendedRows_ = extendedRows;
            if (solver.matrix_.Rows() != order) solver.SetMatrixOrder(order);
            solver.mismatch_ = std::move(mismatch);
        }
    } kept{*this, continuation_, parameterBus_, matrixOrder_, extendedRows_, mismatch_};
    SetContinuation(Continuation::Off, nullptr);
    SetPlainSystem();

    const int n = variableCount_;
    const double tap = branch.tap;
    int status = 0;
    AcEquations(status, Evaluate::Mismatch, loads);
    if (!DeviceEquations(Evaluate::Mismatch)) return std::nullopt;
    std::vector<double> change(mismatch_.begin(), mismatch_.begin() + n + 1);
    branch.tap = tap + kTapStep;
    AcEquations(status, Evaluate::Mismatch, loads);
    const bool evaluated = DeviceEquations(Evaluate::Mismatch);
    branch.tap = tap;
    if (!evaluated) return std::nullopt;
    for (int i = 1; i <= n; ++i) change[i] = mismatch_[i] - change[i];

    if (FactorPlainJacobian(status, loads) != 0 || status < 0) return std::nullopt;
    SparseSolve(change);
    const double perTap = -change[static_cast<std::size_t>(bus.firstVariable + 1)] / kTapStep;
    if (!std::isfinite(perTap)) return std::nullopt;
    return perTap;
}

// The ratio limit of `branch`, just parked and its bus's voltage free, that
// raises that voltage (`raise`) or lowers it; none where the network does
// not tell.
std::optional<double> Solver::RatioLimitMoving(NetBranch& branch, bool raise, Loads loads) {
    const std::optional<double> perTap = HeldBusVoltagePerTap(branch, loads);
    if (!perTap || *perTap == 0.0) return std::nullopt;
    const NetRegulation& limits = branch.regulation();
    const bool tapRising = (*perTap > 0.0) == raise;
    return tapRising ? 1.0 / limits.controlMin : 1.0 / limits.controlMax;
}

// Only a power flow's own solves: a curve and the point of collapse meet a
// parked tap as a fold of their own.
bool Solver::TapRulesDue() const {
    return !quiet_ && switches_.tapLimits && switches_.voltageTransformerControl && !continuation_ && !extendedRows_ &&
           !limitsDone_;
}

// A transformer parked at a ratio limit whose bus lies out of its band on
// the side towards which that limit pushes it goes back to holding its bus
// at the edge it has left; Newton's method then moves its ratio off the
// limit to where it holds the bus, or on to the other limit. Where the
// ratio comes back to the limit it left, or cannot hold the bus (the ratio
// raises it most somewhere inside its range, and even there short of the
// band), the state at that limit is taken back and kept. Where the other
// limit breaks the rule as well, the limit that leaves the bus nearer its
// band is kept.
//
// One transformer is released per check, the one whose bus lies nearest
// its band: released together, several may leave no state in which each
// holds its bus, and the state saved for each would not be a solved one.
// A transformer fixed inside its ratio range whose bus has left its band
// holds it again first, in a check of its own.
Solver::TapRules Solver::ReleaseTapsParkedOnTheWrongSide(Loads loads, std::vector<ReleasedTap>& released) {
    TapRules found = TapRules::NoneOutOfBand;
    struct Candidate {
        NetBranch* branch = nullptr;
        bool below = false;
        double outside = 0.0;
    } nearest;
    for (const auto& owner : network_->buses)
        for (const AdjacencyNode& node : owner->regulatingBranches) {
            NetBranch& branch = *node.branch;
            NetBus& bus = *branch.regulation().regulatedBus;
            if (branch.code != "TR" || !(bus.maxVoltage > bus.minVoltage)) continue;
            ReleasedTap* here = nullptr;
            ReleasedTap* there = nullptr;
            for (ReleasedTap& r : released)
                if (r.branch == &branch) (r.tap == branch.tap ? here : there) = &r;
            if (here && here->chosen) continue;
            if (here) {
                here->chosen = true;
                RestoreCurvePoint(here->state);
                return TapRules::TakenBack;
            }
            const bool below = bus.voltage < bus.minVoltage;
            const double outside = below ? bus.minVoltage - bus.voltage : bus.voltage - bus.maxVoltage;
            if (outside <= kBandMargin) continue;
            if (found == TapRules::NoneOutOfBand) found = TapRules::Kept;
            const NetRegulation& limits = branch.regulation();
            const double lowTap = 1.0 / limits.controlMax, highTap = 1.0 / limits.controlMin;
            if (branch.tap > lowTap + kRatioMargin && branch.tap < highTap - kRatioMargin) {
                HoldBusOfTap(branch, below);
                found = TapRules::Released;
                continue;
            }
            const std::optional<double> perTap = HeldBusVoltagePerTap(branch, loads);
            if (!perTap) continue;
            // Off its limit the tap moves up from the lower one, down from
            // the upper one.
            const bool atLowerTap = branch.tap < 0.5 * (lowTap + highTap);
            const double offTheLimit = (atLowerTap ? 1.0 : -1.0) * *perTap;
            if (!(below ? offTheLimit > 0.0 : offTheLimit < 0.0)) continue;
            if (there) {
                if (outside <= there->outside) {
                    released.push_back({&branch, branch.tap, outside, {}, true});
                    continue;
                }
                there->chosen = true;
                RestoreCurvePoint(there->state);
                return TapRules::TakenBack;
            }
            if (!nearest.branch || outside < nearest.outside) nearest = {&branch, below, outside};
        }
    if (found == TapRules::Released) {
        ClassifyBuses();
        return found;
    }
    if (nearest.branch) {
        released.push_back({nearest.branch, nearest.branch->tap, nearest.outside, {}, false});
        SaveCurvePoint(released.back().state);
        HoldBusOfTap(*nearest.branch, nearest.below);
        ClassifyBuses();
        found = TapRules::Released;
    }
    return found;
}

// `branch` holds its bus at the edge of its band that the bus lies beyond
// (`below` it or above).
void Solver::HoldBusOfTap(NetBranch& branch, bool below) {
    NetBus& bus = *branch.regulation().regulatedBus;
    branch.code = std::string("R");
    ++network_->voltageRegulatingCount;
    bus.voltage = below ? bus.minVoltage : bus.maxVoltage;
    if (!CodeHas(bus.code, "T")) bus.code = "BT";
    bus.voltageFree = false;
}

// Newton's method stalls after a transformer was released from a limit,
// or the generators find no settled state with it: the other transformers
// holding their buses may leave the released one no way to its own. The
// latest release is tried once more with them fixed where they stand;
// each whose bus then leaves its band holds it again once the state is
// solved. False where there is none to try so.
bool Solver::ReleaseAgainWithOthersFixed(Loads loads, std::vector<ReleasedTap>& released) {
    ReleasedTap* latest = LatestReleaseStanding(released);
    if (!latest || latest->othersFixed) return false;
    latest->othersFixed = true;
    RestoreCurvePoint(latest->state);
    NetBranch& branch = *latest->branch;
    for (const auto& owner : network_->buses)
        for (const AdjacencyNode& node : owner->regulatingBranches) {
            NetBranch& other = *node.branch;
            const NetBus& bus = *other.regulation().regulatedBus;
            if (&other != &branch && other.code == "R" && bus.maxVoltage > bus.minVoltage) FixTapWhereItStands(other);
        }
    const NetBus& bus = *branch.regulation().regulatedBus;
    const bool below = bus.voltage < bus.minVoltage;
    // The held solve starts at the ratio that the network's own
    // sensitivity gives for the band's edge: from the limit it would start
    // with the whole step of the bus voltage across the transformer as
    // mismatch, which behind a branch of little impedance loses its way.
    // A ratio beyond the range says the network is too far from straight
    // there for the estimate to help, and the limit stays the start.
    const std::optional<double> perTap = HeldBusVoltagePerTap(branch, loads);
    if (perTap && *perTap != 0.0) {
        const NetRegulation& limits = branch.regulation();
        const double tap = branch.tap + ((below ? bus.minVoltage : bus.maxVoltage) - bus.voltage) / *perTap;
        if (tap > 1.0 / limits.controlMax && tap < 1.0 / limits.controlMin) branch.tap = tap;
    }
    HoldBusOfTap(branch, below);
    ClassifyBuses();
    return true;
}

// No ratio holds the bus of the latest release: the state at its limit is
// taken back. False where none was released.
bool Solver::TakeBackReleasedTap(std::vector<ReleasedTap>& released) {
    ReleasedTap* latest = LatestReleaseStanding(released);
    if (!latest) return false;
    latest->chosen = true;
    RestoreCurvePoint(latest->state);
    return true;
}

// The release made last and not yet taken back; none where there is none.
Solver::ReleasedTap* Solver::LatestReleaseStanding(std::vector<ReleasedTap>& released) {
    for (auto r = released.rbegin(); r != released.rend(); ++r)
        if (!r->chosen) return &*r;
    return nullptr;
}
