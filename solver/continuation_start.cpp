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
// reaches.

// Answers the iterations of the solve at `start` (> 0), with the state
// there; else <= 0, the state back at the base case and the curve to be
// traced from it, as the warning says.
int Solver::SolveCurveStart(double start) {
    CurvePoint base;
    SaveCurvePoint(base);
    int result = 0;
    try {
        result = SolveStartAsPlainFlow(base, start);
    } catch (const SolverAbort&) {
        // Newton's method has said why; the tracing goes on without it.
    }
    if (result > 0) return result;
    RestoreCurvePoint(base);
    Warn(FormatInCLocale("The power flow has no solution at the start load parameter %g: the curve is traced from "
                         "the base case",
                         start));
    return result;
}

// The load of `start` on the present state, the generation following it.
void Solver::LoadCurveStart(double start) {
    lambda_ = start;
    if (switches_.generationIncrease) GenerationFollowsLambda();
}

// From the solved base case `base`. A first try that fails after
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
