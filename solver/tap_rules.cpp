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

// Each transformer parked at a ratio limit whose bus lies out of its band
// on the side towards which that limit pushes it goes back to holding its
// bus at the edge it has left; Newton's method then moves its ratio off the
// limit to where it holds the bus, or on to the other limit. Where the
// ratio comes back to the limit it left, or cannot hold the bus (the ratio
// raises it most somewhere inside its range, and even there short of the
// band), the state at that limit is taken back and kept. Where the other
// limit breaks the rule as well, the limit that leaves the bus nearer its
// band is kept.
Solver::TapRules Solver::ReleaseTapsParkedOnTheWrongSide(Loads loads, std::vector<ReleasedTap>& released) {
    TapRules found = TapRules::NoneOutOfBand;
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
            const std::optional<double> perTap = HeldBusVoltagePerTap(branch, loads);
            if (!perTap) continue;
            // Off its limit the tap moves up from the lower one, down from
            // the upper one.
            const NetRegulation& limits = branch.regulation();
            const bool atLowerTap = branch.tap < 0.5 * (1.0 / limits.controlMax + 1.0 / limits.controlMin);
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
            released.push_back({&branch, branch.tap, outside, {}, false});
            SaveCurvePoint(released.back().state);
            branch.code = std::string("R");
            ++network_->voltageRegulatingCount;
            bus.voltage = below ? bus.minVoltage : bus.maxVoltage;
            if (!CodeHas(bus.code, "T")) bus.code = "BT";
            bus.voltageFree = false;
            found = TapRules::Released;
        }
    if (found == TapRules::Released) ClassifyBuses();
    return found;
}

// Newton's method stalls after a transformer was released from a limit:
// no ratio holds its bus there, and the state at that limit is taken back.
// False where none was released.
bool Solver::TakeBackReleasedTap(std::vector<ReleasedTap>& released) {
    for (ReleasedTap& r : released) {
        if (r.chosen) continue;
        r.chosen = true;
        RestoreCurvePoint(r.state);
        return true;
    }
    return false;
}
