#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "held_diagnostics.h"
#include "solver.h"
#include "solver_abort.h"

// A power flow at a load parameter where transformers hold buses by their
// ratios. Past the largest load at which a ratio can hold its bus no state
// holds it, and Newton's method, started far from any solution, stalls or
// ends on a lower branch with the tap at whichever limit the mismatch
// pointed to. A tap changer follows the load: its ratio moves on the way it
// was moving until it stops at that limit. So where the solve at the load
// fails, the load is walked up from the start in steps, each solved from
// the state before; where a step finds no solution however short, the
// transformer whose ratio moved the most over the step before has lost its
// bus, its tap goes on to the limit it was moving towards, and the walk
// goes on from the last state where the bus was held.

namespace {

// The ratio of every branch, in the network's order.
std::vector<double> Ratios(const Network& network) {
    std::vector<double> ratios;
    ratios.reserve(network.branches.size());
    for (const auto& branch : network.branches) ratios.push_back(branch->tap);
    return ratios;
}

}  // namespace

// The load of one step of the walk. A curve's start walks up with the
// generation following lambda, as the curve has it.
void Solver::LoadWalkStep(double lambda) {
    if (continuation_)
        LoadCurveStart(lambda);
    else
        lambda_ = lambda;
}

// The power flow at the load parameter already set, from the present state
// as the state at lambda 0.
int Solver::SolveAtLoadParameterFromBase(int first, Reorder reorder) {
    if (!SomeTapMayHoldItsBus()) return SolvePowerFlow(first, reorder, Refresh::EveryIteration, Loads::Models);
    const double target = std::exchange(lambda_, 0.0);
    CurvePoint start;
    SaveCurvePoint(start);
    lambda_ = target;
    return SolveAtLoadWithTapsHolding(start, first, reorder);
}

// The solve at the load parameter already set, from the state `start` at
// lambda 0; its diagnostics and messages are those of the solve that
// counts.
int Solver::SolveAtLoadWithTapsHolding(const CurvePoint& start, int first, Reorder reorder) {
    HeldFile direct(std::tmpfile(), &std::fclose);
    HeldFile walk(std::tmpfile(), &std::fclose);
    if (!direct || !walk) return SolvePowerFlow(first, reorder, Refresh::EveryIteration, Loads::Models);
    const double target = lambda_;
    std::unique_ptr<HeldMessages> directMessages, walkMessages;
    if (sink_) {
        directMessages = std::make_unique<HeldMessages>(sink_);
        walkMessages = std::make_unique<HeldMessages>(sink_);
    }
    struct Kept {
        Solver& solver;
        std::FILE* diagnostics;
        IMessageSink* sink;
        ~Kept() { Restore(); }
        void Restore() {
            solver.diagnostics_ = diagnostics;
            solver.sink_ = sink;
            solver.tapsWalked_ = false;
        }
    } kept{*this, diagnostics_, sink_};
    tapsWalked_ = true;
    diagnostics_ = direct.get();
    if (sink_) sink_ = directMessages.get();
    const int holding = network_->voltageRegulatingCount;
    int result = 0;
    const bool solved = SolvesAtThisLoad(first, reorder, result);
    // A solve that stopped no tap on its way is the walk's answer too.
    if (result < 0 || (solved && network_->voltageRegulatingCount == holding)) {
        kept.Restore();
        CopyHeldText(direct.get(), diagnostics_);
        if (directMessages) directMessages->PassOn();
        return result;
    }
    CurvePoint stopped;
    SaveCurvePoint(stopped);
    diagnostics_ = walk.get();
    if (sink_) sink_ = walkMessages.get();
    if (WalkTheLoadParkingTaps(start, target, result)) return result;
    // The walk found nothing: the run fails as the solve did. A state the
    // solve found with a tap stopped at a limit that the tap, following the
    // load, does not reach is no solution either.
    RestoreCurvePoint(stopped);
    kept.Restore();
    CopyHeldText(direct.get(), diagnostics_);
    if (directMessages) directMessages->PassOn();
    if (solved) return -1;
    Abort(1);
}

// One solve at the present load from the present state. False where it
// fails; `result` then 0 where the run would have ended, else the solve's
// answer.
bool Solver::SolvesAtThisLoad(int first, Reorder reorder, int& result) {
    try {
        result = SolvePowerFlow(first, reorder, Refresh::EveryIteration, Loads::Models);
    } catch (const SolverAbort&) {
        result = 0;
        return false;
    }
    return result > 0;
}

// From `start` up to the load parameter `target`. True with the state at
// the target and `result` its solve's iteration. A transformer that turns
// against its bus on the way has no ratio left that holds the bus on the
// upper branch: its tap runs on to the limit it was moving towards. Parked
// there from a state at the nose, Newton's method may fall to the lower
// branch, so the walk starts again from the start with the tap parked,
// where the network lies far from its nose at that limit.
bool Solver::WalkTheLoadParkingTaps(const CurvePoint& start, double target, int& result) {
    CurvePoint from = start;
    std::vector<const NetBranch*> parkedAtStart;
    bool parkTurnedTaps = true;
    for (;;) {
        TurnedTap turned{};
        switch (WalkUpFrom(from, target, parkTurnedTaps, parkedAtStart, result, turned)) {
        case Walk::Reached: return true;
        case Walk::Failed:
            // Where the network with those taps parked finds no way up,
            // they lose their buses where the walk stalls, as any tap.
            if (parkedAtStart.empty() || !parkTurnedTaps) return false;
            parkTurnedTaps = false;
            from = start;
            continue;
        case Walk::TapTurned: break;
        }
        RestoreCurvePoint(from);
        ParkTapMoving(*turned.branch, turned.rising);
        parkedAtStart.push_back(turned.branch);
        SaveCurvePoint(from);
    }
}

// One walk from `start` up to `target`, a tap that turns against its bus
// told (`parkTurnedTaps`) unless it was parked at the start already
// (`parkedAtStart`).
Solver::Walk Solver::WalkUpFrom(const CurvePoint& start, double target, bool parkTurnedTaps,
                                const std::vector<const NetBranch*>& parkedAtStart, int& result, TurnedTap& turned) {
    RestoreCurvePoint(start);
    if (!SolvesAtThisLoad(1, Reorder::Yes, result)) return Walk::Failed;
    CurvePoint held;
    SaveCurvePoint(held);
    const std::vector<double> ratiosAtStart = Ratios(*network_);
    std::vector<double> ratiosHeld = ratiosAtStart;
    std::vector<double> ratiosBefore = ratiosHeld;
    const double shortest = 1e-4 * std::fabs(target);
    double reached = lambda_;
    double step = (target - reached) / 4.0;
    while (reached != target) {
        const double next = std::fabs(target - reached) <= std::fabs(step) ? target : reached + step;
        LoadWalkStep(next);
        const WalkedRatios ratios{ratiosAtStart, ratiosBefore, ratiosHeld};
        const bool solved = SolvesAtThisLoad(1, Reorder::Yes, result);
        const std::optional<TurnedTap> turnedHere =
            solved && parkTurnedTaps ? TapTurnedAgainstItsBus(ratiosHeld, parkedAtStart) : std::nullopt;
        const bool shortestStep = std::fabs(step) <= shortest;
        if (turnedHere && shortestStep) {
            turned = *turnedHere;
            return Walk::TapTurned;
        }
        if ((solved && !turnedHere) || (shortestStep && ParkTapThatLostItsBus(held, ratios, next, result))) {
            ratiosBefore = std::exchange(ratiosHeld, Ratios(*network_));
            SaveCurvePoint(held);
            reached = next;
            step *= 2.0;
            continue;
        }
        if (shortestStep) return Walk::Failed;
        RestoreCurvePoint(held);
        step /= 2.0;
    }
    return Walk::Reached;
}

// A transformer holding its bus at an edge of its band whose ratio moved
// over the step from `ratiosBefore` the way that, at the state reached,
// takes the bus further out of its band (the sensitivity of the bus to
// the ratio, held fixed, from the Jacobian). Such a state lies past a nose,
// of the network at that ratio or of the network holding the bus: it
// holds the bus only on a lower branch, which a tap changer, moving only
// to bring its bus back, does not reach. The state reached is kept as it
// was.
std::optional<Solver::TurnedTap> Solver::TapTurnedAgainstItsBus(const std::vector<double>& ratiosBefore,
                                                                const std::vector<const NetBranch*>& skipped) {
    // The state, and the store with the solve's factor and pivot order (the
    // sensitivities take a store of their own), as the next solve would
    // find them had none been taken.
    CurvePoint reached;
    std::optional<SparseMatrix> store;
    const int factorSign = factorSign_;
    std::optional<TurnedTap> turned;
    std::size_t k = 0;
    for (const auto& owned : network_->branches) {
        NetBranch& branch = *owned;
        const double moved = branch.tap - ratiosBefore[k++];
        if (branch.code != "R" || moved == 0.0 ||
            std::find(skipped.begin(), skipped.end(), &branch) != skipped.end())
            continue;
        const NetBus& bus = *branch.regulation().regulatedBus;
        if (!(bus.maxVoltage > bus.minVoltage)) continue;
        const bool atLowerEdge = bus.voltage <= bus.minVoltage + kBandMargin;
        if (!atLowerEdge && bus.voltage < bus.maxVoltage - kBandMargin) continue;
        if (!store) {
            store.emplace(std::exchange(matrix_, SparseMatrix()));
            SetMatrixOrder(matrixOrder_);
            SaveCurvePoint(reached);
        }
        FixTapWhereItStands(branch);
        const std::optional<double> perTap = HeldBusVoltagePerTap(branch, Loads::Models);
        RestoreCurvePoint(reached);
        const double busMoved = perTap.value_or(0.0) * moved;
        if (atLowerEdge ? busMoved < 0.0 : busMoved > 0.0) {
            turned = TurnedTap{&branch, moved > 0.0};
            break;
        }
    }
    if (store) {
        matrix_ = std::move(*store);
        factorSign_ = factorSign;
    }
    return turned;
}

// Back at `held`, the transformer holding a bus whose ratio moved the most
// over the last step goes to the limit its ratio has moved towards since
// the start (other controls meeting their limits close to where the bus is
// lost may turn it back a little over that step), then the next, until the
// load `next` solves. False, at `held`, where none does.
bool Solver::ParkTapThatLostItsBus(const CurvePoint& held, const WalkedRatios& ratios, double next, int& result) {
    RestoreCurvePoint(held);
    struct Moving {
        NetBranch* branch;
        double lastStep;
        bool rising;
    };
    std::vector<Moving> moving;
    std::size_t k = 0;
    for (const auto& branch : network_->branches) {
        const double now = ratios.held[k], lastStep = now - ratios.before[k], sinceStart = now - ratios.start[k];
        ++k;
        if (branch->code != "R" || lastStep == 0.0) continue;
        moving.push_back({branch.get(), lastStep, sinceStart != 0.0 ? sinceStart > 0.0 : lastStep > 0.0});
    }
    std::stable_sort(moving.begin(), moving.end(),
                     [](const Moving& a, const Moving& b) { return std::fabs(a.lastStep) > std::fabs(b.lastStep); });
    for (const Moving& m : moving) {
        RestoreCurvePoint(held);
        ParkTapMoving(*m.branch, m.rising);
        LoadWalkStep(next);
        if (SolvesAtThisLoad(1, Reorder::Yes, result) && !ParkedTapLeftItsBusInItsBand()) return true;
    }
    RestoreCurvePoint(held);
    return false;
}
