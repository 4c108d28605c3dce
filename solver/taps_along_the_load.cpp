#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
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
// the target and `result` its solve's iteration.
bool Solver::WalkTheLoadParkingTaps(const CurvePoint& start, double target, int& result) {
    RestoreCurvePoint(start);
    if (!SolvesAtThisLoad(1, Reorder::Yes, result)) return false;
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
        if (SolvesAtThisLoad(1, Reorder::Yes, result) ||
            (std::fabs(step) <= shortest && ParkTapThatLostItsBus(held, ratios, next, result))) {
            ratiosBefore = std::exchange(ratiosHeld, Ratios(*network_));
            SaveCurvePoint(held);
            reached = next;
            step *= 2.0;
            continue;
        }
        if (std::fabs(step) <= shortest) return false;
        RestoreCurvePoint(held);
        step /= 2.0;
    }
    return true;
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
