#include <cstdio>
#include <memory>

#include "number_text.h"
#include "solver.h"
#include "solver_abort.h"

// The start of a curve further up (option L): the power flow at that load
// from the base case. Solved as the tracing's points are, Newton's method
// switches one generator at its limit wherever the mismatch stops falling,
// and may end far from a solution where a plain power flow at the same
// load, whose generators settle in passes, converges. Where the first try
// fails, the start is solved again from the same state in those passes, so
// that a load at which a plain power flow has a solution starts the curve.

namespace {

using HeldFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

void CopyHeldText(std::FILE* held, std::FILE* to) {
    std::rewind(held);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held)) > 0;) std::fwrite(buffer, 1, n, to);
}

}  // namespace

// Answers the iterations of the solve at `start` (> 0), with the state
// there; else <= 0, the state back at the base case and the curve to be
// traced from it, as the warning says. Only the try that counts says why
// it failed.
int Solver::SolveCurveStart(double start) {
    CurvePoint base;
    SaveCurvePoint(base);
    lambda_ = start;
    if (switches_.generationIncrease) GenerationFollowsLambda();
    CurvePoint atStart;
    SaveCurvePoint(atStart);

    HeldFile firstTry(std::tmpfile(), &std::fclose);
    std::FILE* const diagnostics = diagnostics_;
    if (firstTry) diagnostics_ = firstTry.get();
    int result = 0;
    try {
        result = SolvePowerFlow(1, Reorder::No, Refresh::EveryIteration, Loads::Models);
    } catch (const SolverAbort&) {
        result = 0;
    }
    diagnostics_ = diagnostics;
    if (result <= 0 && switches_.generatorReactiveLimits) {
        settling_ = {};
        try {
            result = SettleGeneratorLimits(atStart, 1, Refresh::EveryIteration, Loads::Models);
        } catch (const SolverAbort&) {
            result = 0;
        }
    }
    if (result > 0) return result;
    // The first try's reason is the one a plain power flow gives.
    if (firstTry) CopyHeldText(firstTry.get(), diagnostics_);
    RestoreCurvePoint(base);
    Warn(FormatInCLocale("The power flow has no solution at the start load parameter %g: the curve is traced from "
                         "the base case",
                         start));
    return result;
}
