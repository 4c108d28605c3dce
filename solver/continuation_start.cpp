#include "number_text.h"
#include "solver.h"
#include "solver_abort.h"

// The start of a curve further up (option L): the power flow at that load
// from the base case. The tracing's own solves switch one generator at its
// limit wherever the mismatch stops falling and may end far from any
// solution, where a plain power flow at the same load, whose generators
// then settle in passes, converges. The start is solved as that power flow
// is, so that a load at which a plain power flow has a solution starts the
// curve.

// Answers the iterations of the solve at `start` (> 0), with the state
// there; else <= 0, the state back at the base case and the curve to be
// traced from it, as the warning says.
int Solver::SolveCurveStart(double start) {
    CurvePoint base;
    SaveCurvePoint(base);
    int result = 0;
    try {
        result = SolveStartSettlingGenerators(base, start);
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

// A first try that fails after switching a generator at a limit waits for
// the passes, which solve again from the state it started from; where they
// find nothing, the run fails as the first try did, in the state it
// stopped in.
int Solver::SolveStartSettlingGenerators(const CurvePoint& base, double start) {
    LoadCurveStart(start);
    if (!switches_.generatorReactiveLimits) return SolvePowerFlow(1, Reorder::No, Refresh::EveryIteration, Loads::Models);
    const int result = IterateWithSettlingPending(1, Reorder::No, Refresh::EveryIteration, Loads::Models);
    if (result >= 0 || settling_.failure.empty()) return result;
    CurvePoint stopped;
    SaveCurvePoint(stopped);
    RestoreCurvePoint(base);
    LoadCurveStart(start);
    CurvePoint from;
    SaveCurvePoint(from);
    return SettleGeneratorLimits(from, 1, Refresh::EveryIteration, Loads::Models, &stopped);
}
