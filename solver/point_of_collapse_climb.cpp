#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "number_text.h"
#include "solver.h"

// The point of collapse started far below its nose may settle on a
// singular point that is no nose (at a load parameter below its start, at
// a negative total load, or the fold of another branch of solutions), or
// find none. It then climbs the PV curve with the continuation's
// predictor (along the tangent, the largest change of an unknown |k|) and
// corrector (Newton's method with the arc-length row), and starts the
// direct method again where the curve turns, until it converges to the
// nose or the climb can go no higher.

namespace {

// Continuation points climbed at a time.
constexpr int kPointsPerClimb = 3;
// Points climbed before the climb gives up: a direction along which the
// load never meets a nose would be climbed for ever. (The starts of the
// direct method are bounded by the limits climbed past: one per turn.)
constexpr int kMostClimbPoints = 10000;
// Points in a row at which lambda stays within the step tolerance before
// the climb counts as stalled (a point at a limit stays put once).
constexpr int kMostStationaryPoints = 4;
// Past a limit where the climb stops: the first power flow tried lies this
// share of the climb so far beyond (at least kShortestStepPast), each
// further one half as far.
constexpr double kStepPastLimit = 0.05;
constexpr double kShortestStepPast = 1e-3;
constexpr int kPowerFlowsPastLimit = 8;
// Limits climbed past before the climb ends where it is.
constexpr int kMostLimitsPassed = 20;
// A limit switched within this share of the climb below its highest
// point is where the climb ended.
constexpr double kNearTheTop = 0.01;

// How far outside the step that turned, as a share of it, the nose found
// from the point before it may lie.
constexpr double kStepShareSlack = 0.1;

}  // namespace

void Solver::SaveCurvePoint(CurvePoint& point) {
    DeviceValues(deviceValues_);
    point.state.Save(*network_, lambda_, deviceValues_);
    point.modes.Save(*network_);
}

void Solver::RestoreCurvePoint(const CurvePoint& point) {
    point.modes.Restore(*network_);
    ClassifyBuses();
    point.state.Restore(*network_, lambda_);
}

// From the solved point `start` up the curve. Answers the extended solve's
// iteration at the nose. Where the curve turns at a switching limit, or
// the climb ends at one, the kind of the nose is told at the curve's top,
// not by the path that reached it: a singular point where the Jacobian of
// the controls in force at the top is singular there, else limit-induced.
// A climb that finds no nose ends the run, naming the highest load
// reached: where the curve turns or stalls at a switching limit, or where
// the retries end with controls still switching, the maximum loading is
// limit-induced, not a singular point. `unplaced`, where given, is the
// singular point found from the start that the checks there could not
// place: where the curve turns on a step that holds it, it is weighed
// before the direct method starts again, which would find it once more.
int Solver::ClimbToTheNose(const CurvePoint& start, int count, StartPoint kind,
                           std::optional<SingularPoint> unplaced) {
    // The links start from their scheduled controls again, whatever the
    // retries switched.
    RestoreCurvePoint(start);
    ResetHvdcControl();
    CurvePoint point = start;
    ClimbState climb{count};
    double highestLambda = lambda_;
    SumTableTotals();
    double highestLoad = tableTotals_.loadP;
    curve_.referenceSign = 0;
    int limitsPassed = 0;
    // Where a limit last switched on the way up: the load parameter of the
    // point where the climb met one, where the curve turned at a point that
    // its step reached at a limit, where a power flow past a limit solved,
    // where the direct method's retries ended with controls still
    // switching, or the start, where a tap was parked at its limit.
    const bool switchedAtStart = limitsSwitching_ || kind == StartPoint::TapParked;
    double switchedAt = switchedAtStart ? lambda_ : -std::numeric_limits<double>::infinity();
    auto noteSwitching = [&](bool switched, double at) {
        if (switched) switchedAt = std::max(switchedAt, at);
    };
    auto noteHighest = [&] {
        if (lambda_ <= highestLambda) return;
        highestLambda = lambda_;
        SumTableTotals();
        highestLoad = tableTotals_.loadP;
    };
    // The highest point of the curve itself (not of a power flow past a
    // limit), and the highest at which the nose's kind was decided.
    CurvePoint curveTop = start;
    double decidedAt = -std::numeric_limits<double>::infinity();
    auto noteCurveTop = [&] {
        if (lambda_ > curveTop.state.Lambda()) SaveCurvePoint(curveTop);
    };
    // Where the curve turns at a limit, or the climb ends at one, the kind
    // of its nose is decided at its top: a singular point where the
    // Jacobian of the controls in force there is singular at the top
    // itself. Only then is the nose answered; else the climb goes on past
    // the limit or ends at it, limit-induced. The climb's state comes back
    // where it was.
    int singularResult = -1;
    auto singularAtTheTop = [&] {
        if (!(curveTop.state.Lambda() > decidedAt)) return false;
        decidedAt = curveTop.state.Lambda();
        CurvePoint here;
        SaveCurvePoint(here);
        const bool switching = limitsSwitching_;
        singularResult = SolveAtTheTop(curveTop, climb.count);
        if (singularResult >= 0) return true;
        limitsSwitching_ = switching;
        RestoreCurvePoint(here);
        return false;
    };
    // Where the climb ends at a switching limit, a power flow further up
    // may still solve: the climb goes on from there.
    auto climbsPastLimit = [&] {
        if (!(limitsSwitching_ || climb.limitSwitched) || limitsPassed >= kMostLimitsPassed) return false;
        if (!PowerFlowPastLimit(start, climb)) return false;
        ++limitsPassed;
        noteHighest();
        // The limits settle between the point the climb stopped at and the
        // one the power flow solved.
        noteSwitching(true, lambda_);
        SaveCurvePoint(point);
        return true;
    };
    double startedAt = lambda_;
    // The latest turn from which the direct method found no nose.
    struct Turn {
        CurvePoint before, after;
        int count = 0;
        bool taken = false;
    } lastTurn;
    for (int points = 0; points < kMostClimbPoints; points += kPointsPerClimb) {
        const Climb climbed = ClimbCurve(kPointsPerClimb, climb);
        // Only the next run of points goes on from the Jacobian the last
        // point was solved with: whatever else follows uses the store.
        if (climbed != Climb::Climbed) climb.solvedJacobian = false;
        noteCurveTop();
        noteHighest();
        // A curve that turns just where a quantity reached its limit turns
        // at that limit, whether or not the control has switched yet: the
        // retries from there may switch it or not, as the state they start
        // from happens to lie.
        const bool turnedAtLimit = climbed == Climb::Turned && climb.endedAtLimit;
        noteSwitching(climb.limitSwitched || turnedAtLimit, lambda_);
        if (climbed == Climb::Stuck || climbed == Climb::Stalled) {
            if (climbsPastLimit()) continue;
            break;
        }
        // The direct method starts again where the curve turns: each start,
        // a full extended solve with its retries, costs many points of the
        // climb. A start that the climb has not brought up the curve would
        // only find again what the last one found. Nor does it start where
        // the curve turns at the point at which a control switched: the
        // switch turns it there, and the singular point the extended solve
        // would look for nearby belongs to neither side of it (the curve of
        // the switched controls falls from that point, the one of the
        // controls before goes on only beyond their limit). The climb goes
        // past the limit, or ends there with the limit-induced maximum.
        if (climbed == Climb::Climbed) continue;
        if (lambda_ > startedAt && !climb.limitSwitched) {
            startedAt = lambda_;
            SaveCurvePoint(point);
            // The step that turned came from the base point the continuation
            // kept; no limit switched on it, so the modes are the same.
            RestoreBasePoint();
            SaveCurvePoint(lastTurn.before);
            if (unplaced && TakesUnplacedPoint(start, *unplaced, lastTurn.before, point))
                return EndAtTheNose(unplaced->result, climb.count);
            RestoreCurvePoint(point);
            const int result = SolveFromCurvePoint(climb.count, false);
            noteSwitching(limitsSwitching_, point.state.Lambda());
            // The curve turned on the step that reached the point, so its
            // nose lies on that step: the extended solve may run on from the
            // turn to the fold of another branch of solutions, on which
            // transformers hold other buses, far beyond it.
            if (result >= 0 && IsOnTheTurningStep(lastTurn.before, point) &&
                NoseOfTheCurve(start, point) == Fold::Here)
                return EndAtTheNose(result, climb.count);
            lastTurn.after = point;
            lastTurn.count = climb.count;
            lastTurn.taken = true;
            RestoreCurvePoint(point);
        } else if (singularAtTheTop()) {
            return EndAtTheNose(singularResult, climb.count);
        }
        if (!climbsPastLimit()) break;
    }
    // A climb that ends where a limit switched near the top, whatever its
    // last step or its last retries met, ends at that limit: one nose, one
    // kind of ending, from every start.
    const bool switchedNearTheTop = switchedAt >= highestLambda - kNearTheTop * (highestLambda - start.state.Lambda());
    const bool limitInduced = limitsSwitching_ || climb.limitSwitched || switchedNearTheTop;
    if (limitInduced && singularAtTheTop()) return EndAtTheNose(singularResult, climb.count);
    if (!limitInduced && lastTurn.taken) {
        const int result = SolveFromPointBeforeTheTurn(start, lastTurn.before, lastTurn.after, lastTurn.count);
        if (result >= 0) return EndAtTheNose(result, lastTurn.count);
    }
    DumpNullVector();
    const std::string reached = FormatInCLocale("%.2f MW (load parameter %g)", highestLoad * mvaBase_, highestLambda);
    if (limitInduced)
        std::fprintf(diagnostics_,
                     "The maximum loading is limit-induced, not a singular point: controls switch at their limits "
                     "where the curve turns, at a total load of %s\n",
                     reached.c_str());
    else
        std::fprintf(diagnostics_,
                     "The point of collapse was not found; the curve was followed up to a total load of %s\n",
                     reached.c_str());
    Abort(1);
}

// Whether `unplaced`, a singular point found from the run's start that
// the checks there could not place, is the nose where the curve turned on
// the step from `before` to `after`: it lies on that step and passes the
// checks from `after`, as the point the direct method would find from
// there must (the same fold, which the extended solve need not find
// again). True with the state at the point; else the state is anywhere.
bool Solver::TakesUnplacedPoint(const CurvePoint& start, const SingularPoint& unplaced, const CurvePoint& before,
                                const CurvePoint& after) {
    RestoreSingularPoint(unplaced);
    return IsOnTheTurningStep(before, after) && NoseOfTheCurve(start, after) == Fold::Here;
}

// The direct method from `top`, the highest point the climb reached, with
// the controls in force there: no retries, which would switch them.
// Answers the extended solve's iteration where it converges to the top's
// own state (within what the tolerance resolves near a fold) with some
// voltage held: the Jacobian of those controls is singular at the top,
// and the turn is that singular point's, whatever limit switched on the
// way to it. Else -1: the turn comes from the limit the curve meets there.
int Solver::SolveAtTheTop(const CurvePoint& top, int count) {
    RestoreCurvePoint(top);
    const int result = SolveFromCurvePoint(count, false, Retries::No);
    if (result >= 0 && SomeVoltageHeld() && IsAtTheSameState(top)) return result;
    return -1;
}

// Where the climb would end without a nose after the direct method failed
// from the point after a turn: the step to that point may have passed over
// the nose and landed far down the other side, where the extended solve
// fails. The direct method is tried again from the point before the step,
// and the singular point it finds is taken only where it lies between the
// two points of the step, so that a fold far from the step, of another
// branch or beyond a limit, is not. Answers the extended solve's iteration
// at the nose, or -1 with the null vector as it was.
int Solver::SolveFromPointBeforeTheTurn(const CurvePoint& start, const CurvePoint& before, const CurvePoint& after,
                                        int count) {
    const std::vector<double> nullVector = nullVector_;
    RestoreCurvePoint(before);
    const int result = SolveFromCurvePoint(count, false);
    if (result >= 0 && LiesWithinTheStep(before, after) && NoseOfTheCurve(start, before) == Fold::Here) return result;
    nullVector_ = nullVector;
    return -1;
}

// Whether the present state, projected on the step from `before` to
// `after` (voltages and angles in radians alike), falls between its ends.
bool Solver::LiesWithinTheStep(const CurvePoint& before, const CurvePoint& after) const {
    double along = 0.0;
    double length = 0.0;
    std::size_t index = 0;
    for (const auto& bus : network_->buses) {
        const double stepV = after.state.BusVoltage(index) - before.state.BusVoltage(index);
        const double stepA = after.state.BusAngle(index) - before.state.BusAngle(index);
        along += (bus->voltage - before.state.BusVoltage(index)) * stepV +
                 (bus->angle - before.state.BusAngle(index)) * stepA;
        length += stepV * stepV + stepA * stepA;
        ++index;
    }
    if (!(length > 0.0)) return false;
    const double share = along / length;
    return share >= -kStepShareSlack && share <= 1.0 + kStepShareSlack;
}

// Up to `points` points of the curve along lambda from the present solved
// point, the generation sharing the slack's power as in the extended
// equations; a step that meets a limit ends there, where the limit
// switches. Climbed: the points
// were found. Turned: lambda fell, or the factor sign changed, so the nose
// lies behind the present point. Stalled: lambda stays put point after
// point. Stuck: no tangent or no next point (the state is back at the
// last point found).
Solver::Climb Solver::ClimbCurve(int points, ClimbState& climb) {
    const int n = variableCount_;
    struct ClimbMode {
        Solver& solver;
        bool generationIncrease;
        ~ClimbMode() {
            solver.switches_.generationIncrease = generationIncrease;
            solver.SetContinuation(Continuation::Off);
            solver.SetQuietRun(Quiet::Yes, LimitChecks::Due);
        }
    } mode{*this, switches_.generationIncrease};
    switches_.generationIncrease = false;
    SetContinuation(Continuation::On);
    SetContinuationSystem();
    SetQuietRun(Quiet::Yes, LimitChecks::Done);
    StartSteps();

    for (int point = 0; point < points; ++point) {
        curve_.parameterStep = 0.0;
        if (TangentVector(curve_.tangent, Reorder::No, std::exchange(climb.solvedJacobian, false)) < 0)
            return Climb::Stuck;
        if (curve_.referenceSign == 0) curve_.referenceSign = FactorSign();
        if (FactorSign() * curve_.referenceSign < 0) return Climb::Turned;
        double largest = 0.0;
        for (int i = 1; i <= n; ++i) largest = std::max(largest, std::fabs(curve_.tangent[i]));
        if (largest == 0.0) return Climb::Stuck;
        curve_.parameterStep = 1.0;
        ScaleStep(std::fabs(curve_.stepLength) / largest);
        const double before = lambda_;
        const double overshoot = TakePredictorStep();
        Reorder reorder = Reorder::No;
        // A step that overshot a limit ends at it; where the step has
        // shrunk to nothing the controls switch there.
        climb.limitSwitched = false;
        if (overshoot > 0.0) {
            ScaleStep(std::fabs(0.1 * curve_.stepTolerance + (1.0 - overshoot)));
            ApplyPredictor(StepAnswer::Overshoot);
            if (std::fabs(curve_.parameterStep) <= curve_.stepTolerance) {
                const Switched switched = CheckLimitsOnTheCurve();
                climb.limitSwitched = switched != Switched::Nothing;
                if (climb.limitSwitched) curve_.referenceSign = 0;
                reorder = ReorderIf(switched == Switched::Device);
            }
        }
        if (!Correct(reorder, climb.count)) {
            RestoreBasePoint();
            return Climb::Stuck;
        }
        climb.solvedJacobian = std::exchange(solvedJacobian_.held, false);
        // With no voltage held the curve has ended at the limit the last
        // control met.
        if (!SomeVoltageHeld()) {
            RestoreBasePoint();
            climb.limitSwitched = true;
            return Climb::Turned;
        }
        climb.endedAtLimit = overshoot > 0.0;
        // Lambda fell: the curve turned between the points, not at the
        // limit this step may have stopped at.
        if (lambda_ < before) {
            climb.endedAtLimit = false;
            return Climb::Turned;
        }
        climb.stationaryPoints = std::fabs(lambda_ - before) > curve_.stepTolerance ? 0 : climb.stationaryPoints + 1;
        if (climb.stationaryPoints > kMostStationaryPoints) return Climb::Stalled;
    }
    return Climb::Climbed;
}

// Every limit check, in the continuation's order. A device that switched
// changes its equations, and the matrix needs a new order.
Solver::Switched Solver::CheckLimitsOnTheCurve() {
    bool switched = CheckTapLimits() != 0;
    switched = CheckBusLimits() != 0 || switched;
    switched = CheckGeneratorLimits() != 0 || switched;
    bool devices = SwitchHvdcControl() != 0;
    devices = CheckSvcLimits() != 0 || devices;
    devices = CheckTcscLimits() != 0 || devices;
    devices = CheckStatcomLimits() != 0 || devices;
    return devices ? Switched::Device : switched ? Switched::Control : Switched::Nothing;
}

// A plain power flow beyond the point where the climb stopped, its
// generators settled in passes as a power flow at that load is solved:
// first a step of a share of the climb so far, then ever shorter ones.
// Each starts from the point where the climb stopped, whose modes lie
// closest to those further up, and where that fails from the run's start,
// from which the passes find modes that the climb's switching may have
// missed. True, with the state solved there, when one converges; else the
// state is back at the point.
bool Solver::PowerFlowPastLimit(const CurvePoint& start, ClimbState& climb) {
    const double at = lambda_;
    CurvePoint stopped;
    SaveCurvePoint(stopped);
    double step = std::max(kStepPastLimit * (at - start.state.Lambda()), kShortestStepPast);
    CurvePoint probe;
    const CurvePoint* const starts[] = {&stopped, &start};
    for (int k = 0; k < kPowerFlowsPastLimit; ++k, step *= 0.5) {
        for (const CurvePoint* from : starts) {
            RestoreCurvePoint(*from);
            lambda_ = at + step;
            SaveCurvePoint(probe);
            SetPlainSystem();
            settling_ = {};
            const int result = SettleGeneratorLimits(probe, 1, Refresh::EveryIteration, Loads::Models);
            if (result > 0) {
                climb.count = result;
                climb.stationaryPoints = 0;
                climb.limitSwitched = false;
                climb.endedAtLimit = false;
                curve_.referenceSign = 0;
                return true;
            }
        }
    }
    RestoreCurvePoint(stopped);
    return false;
}
