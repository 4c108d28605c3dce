#include <cstdio>
#include <memory>
#include <utility>

#include "held_diagnostics.h"
#include "number_text.h"
#include "solver.h"
#include "solver_abort.h"

// The start of a curve further up (option L): the power flow at that load
// from the base case. The tracing's own solves switch one generator at its
// limit wherever the mismatch stops falling and may end far from any
// solution, where a plain power flow at the same load, whose generators
// then settle in passes, converges. Nor does a solve straight at that load
// follow a transformer that loses its bus on the way there: a plain power
// flow walks the load up to it and parks that tap at its limit. The start
// is solved as that power flow is, so that a load at which a plain power
// flow has a solution starts the curve, in the state that power flow
// reaches. A plain power flow at that load starts from the state the case
// was read in, not from the base case: where the solve from the base case
// finds nothing, the start is solved from there too before the curve goes
// without it.

namespace {

// The diagnostics and messages of one try at the start, kept back until
// it is known whether they count.
class HeldTry {
public:
    HeldTry(std::FILE*& diagnostics, IMessageSink*& sink)
        : diagnostics_(diagnostics), sink_(sink), outerDiagnostics_(diagnostics), outerSink_(sink) {
        if (!file_) return;
        diagnostics_ = file_.get();
        if (sink_) {
            messages_ = std::make_unique<HeldMessages>(sink_);
            sink_ = messages_.get();
        }
    }
    HeldTry(const HeldTry&) = delete;
    HeldTry& operator=(const HeldTry&) = delete;
    ~HeldTry() { Drop(); }

    // What the try said goes nowhere.
    void Drop() {
        diagnostics_ = outerDiagnostics_;
        sink_ = outerSink_;
    }
    // What the try said goes where it would have gone.
    void PassOn() {
        Drop();
        if (file_) CopyHeldText(file_.get(), outerDiagnostics_);
        if (messages_) messages_->PassOn();
    }

private:
    std::FILE*& diagnostics_;
    IMessageSink*& sink_;
    std::FILE* const outerDiagnostics_;
    IMessageSink* const outerSink_;
    HeldFile file_{std::tmpfile(), &std::fclose};
    std::unique_ptr<HeldMessages> messages_;
};

}  // namespace

// Answers the iterations of the solve at `start` (> 0), with the state
// there; else <= 0, the state back at the base case and the curve to be
// traced from it, as the warning says. `readState`: the state the case was
// read in.
int Solver::SolveCurveStart(double start, const CurvePoint& readState) {
    CurvePoint base;
    SaveCurvePoint(base);
    HeldTry fromBase(diagnostics_, sink_);
    int result = TryCurveStart(base, start);
    if (result > 0) {
        fromBase.PassOn();
        return result;
    }
    fromBase.Drop();
    {
        HeldTry fromReadState(diagnostics_, sink_);
        RestoreCurvePoint(readState);
        result = TryCurveStart(readState, start);
        if (result > 0) {
            fromReadState.PassOn();
            return result;
        }
    }
    // The try from the base case says why there is no start.
    RestoreCurvePoint(base);
    fromBase.PassOn();
    Warn(FormatInCLocale("The power flow has no solution at the start load parameter %g: the curve is traced from "
                         "the base case",
                         start));
    return result;
}

// The start solved from `from`, the present state; a failure ends nothing.
int Solver::TryCurveStart(const CurvePoint& from, double start) {
    try {
        return SolveStartAsPlainFlow(from, start);
    } catch (const SolverAbort&) {
        // Newton's method has said why; the tracing goes on without it.
        return 0;
    }
}

// The load of `start` on the present state, the generation following it.
void Solver::LoadCurveStart(double start) {
    lambda_ = start;
    if (switches_.generationIncrease) GenerationFollowsLambda();
}

// From the solved state `base` at lambda 0. A first try that fails after
// switching a generator at a limit waits for the passes, which solve again
// from the state it started from; where they find nothing, the run fails
// as the first try did, in the state it stopped in. Where a transformer
// may hold its bus, a solve that fails or stops a tap gives way to the
// walk up the load from `base`.
int Solver::SolveStartAsPlainFlow(const CurvePoint& base, double start) {
    struct StartSolved {
        Solver& solver;
        ~StartSolved() { solver.solvingCurveStart_ = false; }
    } solved{*this};
    solvingCurveStart_ = true;
    LoadCurveStart(start);
    if (!SomeTapMayHoldItsBus()) return SolvePowerFlow(1, Reorder::No, Refresh::EveryIteration, Loads::Models);
    return SolveAtLoadWithTapsHolding(base, 1, Reorder::No);
}
