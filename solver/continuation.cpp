#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

#include "control_modes.h"
#include "held_rows.h"
#include "solution_values.h"
#include "number_text.h"
#include "solver.h"
#include "traced_points.h"

// The continuation method. From the solved base case each point steps
// along the tangent of the solution curve (the predictor, scaled so that
// the largest change of an unknown is |k|) and Newton's method brings it
// back onto the curve on the hyperplane through the predicted point normal
// to the tangent (the corrector, with the arc-length equation as row
// n + 1). The sign of the factorised tangent system changes at the nose,
// where k turns negative and lambda starts to fall. Every accepted point is
// a row of the continuation table.

// The most points one tracing writes: a direction along which the network
// never reaches a nose (loads that shrink as lambda grows) would otherwise
// be traced for ever. A tracing that gets there has not traced its curve.
constexpr int kMaxPoints = 10000;

// Two points of a curve are one where they differ by no more than the
// step tolerance, and never by more than this: a coarse tolerance (option
// o) says which steps go nowhere, not which states are the same.
constexpr double kLargestRevisitTolerance = 1e-6;

// Reactive generation (p.u.) held at one limit differs from the same limit
// by no more than this.
constexpr double kSameLimit = 1e-9;

// A bus voltage beyond this (p.u.) where the base case had it below
// kOrdinaryVoltage lies on no curve of a real network: the tracing has left
// the real solutions for a branch where the equations hold at voltages no
// network has.
constexpr double kRunawayVoltage = 2.0;
constexpr double kOrdinaryVoltage = 1.1;

// The most turns at limits in a row without lambda moving, beyond which
// the controls switch back and forth as they meet their limits.
constexpr int kMaxTurnsAtLimits = 2;

// The largest change of a bus voltage (p.u.) that one predictor step may
// make: where the voltages fall fast (at the knee and below it) the curve
// gets its points instead of one straight line.
constexpr double kLargestVoltageStep = 0.1;

// The first step down after the curve turns is retraced shorter until it
// lowers lambda by at most this share of it: the lower branch starts with
// short steps wherever the curve turned.
constexpr double kFirstDropShare = 0.01;

// A step over the nose is retraced shorter until the rise of lambda it
// predicts is below this share of lambda (or kNoseAbsoluteTolerance): the
// point before the nose then lies that close below it, as lambda is
// quadratic in the step there.
constexpr double kNoseRelativeTolerance = 1e-4;
constexpr double kNoseAbsoluteTolerance = 1e-5;
// The shortest share of the step length a retrace takes; beyond it the
// step is taken as it is.
constexpr double kSmallestStepScale = 1.0 / (1 << 24);

// A bus's control and the reactive generation it held.
struct HeldControl {
    const NetBus* bus;
    char control;
    double generationQ;
};

// One tracing's options and counters.
struct Solver::ContinuationTrace {
    FILE* file = nullptr;
    bool tableStarted = false;      // the header is written: the table is kept however the tracing ends
    bool rowOpen = false;           // the latest row waits for its line end
    bool reorder = false;           // the next tangent orders the matrix anew
    bool solvedJacobian = false;    // the matrix holds the Jacobian of the point just found
    int lastResult = 0;             // iterations of the latest solve
    int lastAccepted = 0;           // iterations of the solve of the latest point found

    int maxPasses = -1;             // option z; -1 no limit
    int reversalCount = 5;          // option 2
    int fixingPeriod = 50;          // option U
    StopChecks stops;               // options 7 and 8
    bool switching = false;         // option H: lambda may hand over to a voltage
    bool reversals = false;         // option G

    int passCount = 1;              // tangents computed, plus 1
    bool firstPoint = true;
    bool stopRequested = false;
    bool noseSeen = false;
    bool stopLevelDue = false;      // the curve has climbed above the fall that set the stop level
    double stopLevel = 0.0;         // lambda at which the lower branch ends
    bool aboveStopLevel = false;    // lambda has risen above the stop level
    double keptLambda = 0.0;        // lambda of the latest row written to the table itself
    double largestLambda = 0.0;     // the largest lambda of the points found
    HeldRows heldRows;              // rows of the latest points that are no real solution
    int limitCount = 1;
    bool limitInduced = false;      // option G: the point came from a limit switch
    bool marking = true;            // option G: points may still be marked so
    int stagnationCount = 1;
    bool stagnationReversed = false;
    bool fixingAllowed = false;     // option u
    int pointsSinceFixing = 0;
    int descendingPoints = 0;
    int recordedFree = 0;
    bool switchedHere = false;      // the latest point switched controls at a limit
    bool switchedBeforeTheLimit = false;  // ... while the step still moved the state towards it
    // What the latest point's switch changed, should it be taken back.
    struct {
        ControlModes modes;
        std::vector<HeldControl> switchedControls;
        int referenceSign = 0;
        bool limitInduced = false;
        bool reorder = false;
    } beforeSwitch;
    double stepScale = 1.0;         // share of |k| the steps take: below 1 near the nose
    bool locating = false;          // steps over the nose are being retraced shorter
    bool turnPending = false;       // the curve has turned: its first step down is still to come
    bool stepRising = true;         // the latest step was taken with lambda rising
    int pointsFound = 1;            // points found, the base case included, their rows written or not
    bool tangentHeld = false;       // the tangent at the present point was taken as it was found
    bool keepParameter = false;     // a retraced step keeps the parameter it was taken with
    bool turnAtLimit = false;       // the switched controls cannot go on this way
    int turnsAtLimits = 0;          // turns since lambda last moved
    TracedPoints branchPoints;      // the points found since the direction last turned back
    std::vector<double> baseVoltages;  // the base case's, by bus
    double monitoredAtPoint = 0.0;  // sum of the table's voltages at the latest point found
    double voltageTrend = 0.0;      // how that sum moved in the latest step that moved lambda
    // The buses whose controls the latest point switched, each with what it
    // held before.
    std::vector<HeldControl> switchedControls;
    std::vector<const NetBus*> switchedInPlace;  // buses switched since lambda last moved
    bool heldHere = false;          // controls that would have switched again at the latest point kept theirs
    bool turnedAtCircle = false;    // the curve has turned where controls switched back and forth
    bool startedFurtherUp = false;  // option L: the tracing starts from the power flow at that load
    std::vector<const NetBus*> takenBackAtStops;  // generators given their voltage back where the curve stopped
};

// Traces the curve from the base case into the table of option H (else c).
// Answers the iterations of the last solve, or the failed result (<= 0) of
// the base case or the start at option L.
int Solver::RunContinuation() {
    ContinuationTrace trace;
    // However the tracing ends, the table's last row has its line end and
    // later solves are neither quiet nor held on fixed unknowns, and read
    // the load models from the buses again. A tracing cut short by a stop
    // that fails the run keeps the rows it found up to its last real
    // point; a table without its base case leaves the previous table.
    struct RunStateGuard {
        Solver& solver;
        ContinuationTrace& trace;
        ~RunStateGuard() {
            if (trace.rowOpen && trace.file) std::fputs("\n", trace.heldRows.Target(trace.file));
            solver.pointCount_ -= trace.heldRows.Count();
            trace.heldRows.Drop();
            if (trace.file && trace.tableStarted) solver.CloseFile(trace.file);
            else if (trace.file) solver.DiscardFile(trace.file);
            trace.file = nullptr;
            solver.SetQuietRun(Quiet::No, LimitChecks::Due);
            solver.SetFixedVariableMode(false);
            solver.equationArrays_.Release();
        }
    } guard{*this, trace};
    StartContinuation(trace);
    trace.file = OpenOutput(HasOption('H') ? OptionValue('H') : OptionValue('c'));

    // The base case; the load models are then rescaled to its voltages.
    CurvePoint readState;
    SaveCurvePoint(readState);
    trace.lastResult = SolvePowerFlow(1, Reorder::No, Refresh::EveryIteration, Loads::Polynomial);
    if (trace.lastResult <= 0) return EndContinuation(trace, trace.lastResult);
    trace.lastAccepted = trace.lastResult;
    for (const auto& bus : network_->buses) trace.baseVoltages.push_back(bus->voltage);
    WriteTableHeader(trace.file);
    trace.tableStarted = true;
    // A maximum load at or below the base load is reached by the base case.
    const bool stopAtBase = CheckStopConditions(StopChecks{});
    WriteTableRow(trace.file);
    trace.rowOpen = true;
    if (stopAtBase) return EndContinuation(trace, trace.lastResult);

    // A start further up the curve (option L) becomes the base load. A
    // start that has no solution (beyond the nose) leaves the curve to be
    // traced from the base case.
    double start = 0.0;
    DoubleOption('L', start, -1e6, 1e6);
    if (start != 0.0) {
        const int result = SolveCurveStart(start, readState);
        if (result > 0) {
            trace.lastResult = trace.lastAccepted = result;
            trace.startedFurtherUp = true;
            AdvanceLoadBase();
        }
        lambda_ = 0.0;
    }

    // The tracing switches controls at limits itself: Newton's method
    // answers a failure instead of switching or ending the run. The links
    // start from their scheduled control, held at the present values.
    SetQuietRun(Quiet::Yes, LimitChecks::Done);
    NoteRatiosAtStart();
    trace.reorder = ResetHvdcControl() != 0;
    // From here to the end of the tracing nothing changes the load models
    // (the base case has rescaled them, option L has moved the base load):
    // every pass reads them from one array. Nor does it change a branch
    // other than a regulating transformer.
    equationArrays_.HoldLoads(*network_);
    equationArrays_.HoldBranches(*network_);
    trace.monitoredAtPoint = MonitoredVoltageSum();
    trace.branchPoints.Revisits(lambda_, network_->buses, RevisitTolerance());
    while (TraceNextPoint(trace)) {
    }
    return EndContinuation(trace, trace.lastResult);
}

// One point of the curve: predictor, corrector, row. False when the
// tracing ends.
bool Solver::TraceNextPoint(ContinuationTrace& trace) {
    const double lambdaBefore = lambda_;
    const bool switchedBefore = trace.switchedHere;
    double overshoot = 0.0;
    if (!Predict(trace, overshoot)) return false;
    if (!parameterBus_) {
        if (trace.stepRising && curve_.stepLength < 0.0) trace.turnPending = true;
        trace.stepRising = curve_.stepLength > 0.0;
    }
    const bool reorder = LimitOnTheWay(trace, overshoot);
    if (trace.turnAtLimit) {
        // The curve turns at the point where the controls switched: no
        // point here, the tracing goes on from it the other way (the way a
        // voltage that is the parameter goes, too).
        trace.turnAtLimit = false;
        ++trace.turnsAtLimits;
        RestoreBasePoint();
        curve_.stepLength = -curve_.stepLength;
        if (parameterBus_) curve_.voltageDirection = -curve_.voltageDirection;
        return true;
    }
    const bool corrected = trace.switchedBeforeTheLimit ? CorrectBeforeTheLimit(trace, ReorderIf(reorder))
                                                        : Correct(ReorderIf(reorder), trace.lastResult);
    const bool goOn = ReverseAtLimit(trace, corrected);
    if (!corrected) {
        // No point here: the state goes back to the last one found, from
        // which option G may have turned the direction.
        RestoreBasePoint();
        trace.lastResult = trace.lastAccepted;
        if (goOn) return true;
        return EndAtFailure(trace, FormatInCLocale("The continuation cannot find the next point beyond load "
                                                   "parameter %g",
                                                   lambda_));
    }
    trace.solvedJacobian = std::exchange(solvedJacobian_.held, false);
    const bool grow = !trace.locating && !trace.turnPending;
    if (StepToRetrace(trace, lambdaBefore)) {
        // No point here: the step is taken again from the last point found,
        // shorter, until the point before the nose lies close below it.
        RestoreBasePoint();
        trace.lastResult = trace.lastAccepted;
        trace.solvedJacobian = false;
        trace.switchedHere = switchedBefore;
        trace.stepScale *= 0.5;
        trace.keepParameter = parameterBus_ != nullptr;
        --trace.passCount;
        return true;
    }
    trace.lastAccepted = trace.lastResult;
    FailAtRunawayVoltage(trace);
    // A retraced step that finds lambda held (a limit on the way) gives up
    // placing the nose there.
    if (trace.locating && std::fabs(lambda_ - lambdaBefore) <= curve_.stepTolerance) trace.locating = false;
    // Past the nose, and after the retraced steps on the way to it, the
    // step grows back to its length.
    if (grow) trace.stepScale = std::min(1.0, 2.0 * trace.stepScale);
    const double monitored = MonitoredVoltageSum();
    if (std::fabs(lambda_ - lambdaBefore) > curve_.stepTolerance) {
        trace.turnsAtLimits = 0;
        trace.voltageTrend = monitored - trace.monitoredAtPoint;
    }
    trace.monitoredAtPoint = monitored;
    // A point that comes back to one found before, other than the one just
    // before it, has brought the tracing round in a circle. Where controls
    // switch back and forth at one place the curve turns there, as at a
    // nose their limits make: the tracing goes on from it the other way,
    // once. A second circle ends it.
    if (trace.branchPoints.Revisits(lambda_, network_->buses, RevisitTolerance())) {
        if ((trace.switchedHere || trace.heldHere) && !trace.turnedAtCircle) {
            trace.turnedAtCircle = true;
            curve_.stepLength = -curve_.stepLength;
            trace.branchPoints.Clear();
            trace.branchPoints.Revisits(lambda_, network_->buses, RevisitTolerance());
        } else {
            return EndAtFailure(trace, FormatInCLocale("The continuation comes back to a point it has traced, at load "
                                                   "parameter %g: the controls switch back and forth there",
                                                   lambda_));
        }
    }
    if (ClimbsAboveTheNose(trace)) {
        const std::string reason = FormatInCLocale(
            "The continuation climbs above its nose again at load parameter %g, the generators held at their "
            "limits carrying it",
            lambda_);
        RestoreBasePoint();
        return EndAtFailure(trace, reason);
    }
    // A turn at which a held tap went to its limit is no nose: the curve
    // goes on up from the point solved with the tap parked.
    const bool parked =
        !trace.noseSeen && lambda_ < lambdaBefore && !trace.switchedHere && ParkHeldTapAtTheTurn(trace);
    // A fall of lambda after which the curve climbs above it again was not
    // its nose (a generator's limit made it): the stop level comes from the
    // next fall.
    if (trace.noseSeen && lambda_ > trace.largestLambda + curve_.stepTolerance) trace.stopLevelDue = true;
    trace.largestLambda = std::max(trace.largestLambda, lambda_);
    WatchForNose(trace, parked ? lambda_ : lambdaBefore);
    if (trace.stopRequested) ClimbAgainAtTheStop(trace);
    const bool stop = CheckStopConditions(trace.stops);
    WriteTracedRow(trace);
    if (stop) return false;
    if (++trace.pointsFound >= kMaxPoints)
        FailContinuation(trace, FormatInCLocale("The continuation stops after %d points", kMaxPoints));
    return WatchForStagnation(trace, lambdaBefore);
}

// Option G: past the nose, a curve that rises above it again has left the
// lower branch for one that the generators held at their limits make, with
// their voltages pushed ever further beyond their set-points (a generator
// of the network would take its voltage control back long before): the
// curve ends at the point before.
bool Solver::ClimbsAboveTheNose(const ContinuationTrace& trace) const {
    return trace.reversals && trace.noseSeen && lambda_ > trace.largestLambda + curve_.stepTolerance;
}

// A tracing that cannot go on has still traced the curve when it passed
// the nose: it ends there with a warning and the points found. Before the
// nose the study has no answer and the run fails.
bool Solver::EndAtFailure(ContinuationTrace& trace, const std::string& reason) {
    if (!trace.noseSeen) FailContinuation(trace, reason);
    Warn(reason + "; the curve ends there, past its nose");
    trace.lastResult = trace.lastAccepted;
    return false;
}

double Solver::RevisitTolerance() const {
    return std::min(curve_.stepTolerance, kLargestRevisitTolerance);
}

// The row of the point just found. A point at which no control of the
// network holds a voltage (every generator, the slack included, and every
// other voltage control at a limit; the voltage that is the parameter is
// none) is no solution a network can be in: its row waits until a point
// that is one follows, and goes if the tracing fails first.
void Solver::WriteTracedRow(ContinuationTrace& trace) {
    const bool held = !SomeVoltageHeld(parameterBus_) && trace.heldRows.Hold();
    if (!held) trace.heldRows.Release(trace.file);
    trace.rowOpen = WriteTableRow(trace.heldRows.Target(trace.file));
    if (!trace.rowOpen) return;
    if (held) trace.heldRows.CountRow();
    else trace.keptLambda = lambda_;
}

// The tracing fails the run; its table keeps the rows found up to the last
// real point, and says up to which load where it does not end at the point
// that failed (a point withheld, or rows of points that are no solution
// dropped).
void Solver::FailContinuation(const ContinuationTrace& trace, std::string reason, bool pointWithheld) {
    if (pointWithheld || trace.heldRows.Holding())
        reason += FormatInCLocale("; the table keeps the points up to load parameter %g", trace.keptLambda);
    std::fprintf(diagnostics_, "%s\n", reason.c_str());
    Abort(1);
}

// A point with a voltage far above any the base case had is no point of
// the curve: the run fails there, its table holding the points found
// before it, and says up to which load.
void Solver::FailAtRunawayVoltage(const ContinuationTrace& trace) {
    std::size_t k = 0;
    for (const auto& bus : network_->buses) {
        const double base = trace.baseVoltages[k++];
        if (base >= kOrdinaryVoltage || bus->voltage <= kRunawayVoltage) continue;
        const std::string name = bus->name.substr(0, bus->name.find_last_not_of(' ') + 1);
        FailContinuation(trace,
                         FormatInCLocale("The continuation leaves the real solutions at load parameter %g: bus %d %s "
                                         "at %.4g p.u.",
                                         lambda_, ListedNumber(*bus), name.c_str(), bus->voltage),
                         true);
    }
}

// The step along the tangent from the present point, applied, with dp
// and t scaled so that the largest change of an unknown is |k|. A handover
// of the parameter (option H) takes the tangent again. False when the
// tracing ends: a zero tangent, or a stop asked for at the last point.
bool Solver::Predict(ContinuationTrace& trace, double& overshoot) {
    const int n = variableCount_;
    for (bool switched = std::exchange(trace.keepParameter, false);;) {
        curve_.parameterStep = 0.0;
        if (!std::exchange(trace.tangentHeld, false) &&
            TangentVector(curve_.tangent, ReorderIf(trace.reorder), std::exchange(trace.solvedJacobian, false)) < 0) {
            trace.lastResult = -1;
            return false;
        }
        trace.reorder = false;
        ++trace.passCount;
        if (curve_.referenceSign == 0) curve_.referenceSign = FactorSign();
        double largest = 0.0;
        for (int i = 1; i <= n; ++i) largest = std::max(largest, std::fabs(curve_.tangent[i]));
        if (trace.firstPoint && curve_.fixingThreshold > 0.0) SetFixedVariableMode(true);
        if (HasOption('f')) RankByTangent(curve_.tangent, trace.firstPoint);
        trace.firstPoint = false;
        EndOpenRow(trace);
        if (largest == 0.0) return false;

        curve_.parameterStep = 1.0;
        ScaleStep(StepDirection() * trace.stepScale / largest);
        LimitVoltageStep();
        TurnAtLimitAgainstTheVoltages(trace);
        if (trace.stopRequested) return false;
        CountFixingPoint(trace);
        overshoot = TakePredictorStep();
        if (curve_.fixingDue) {
            curve_.fixingDue = false;
            trace.pointsSinceFixing = 0;
            // Fewer free unknowns change the factor sign as the nose would.
            if (curve_.freeVariables < trace.recordedFree) {
                trace.recordedFree = curve_.freeVariables;
                curve_.referenceSign = 0;
            }
        }
        if (!trace.switching || switched || !SwitchParameter()) return true;
        switched = true;
        trace.reorder = true;
    }
}

// Option G: at the point where controls switched, a step that would raise
// the voltages the curve has been lowering goes onto a branch the switched
// controls make and no network reaches (with every voltage control at its
// limit, voltages of several p.u.): the curve turns back there, once, as
// the option's reversal at a limit does.
void Solver::TurnAtLimitAgainstTheVoltages(ContinuationTrace& trace) {
    if (!trace.reversals || !trace.marking || !trace.switchedHere || parameterBus_) return;
    StateFields();
    double move = 0.0;
    for (const NetBus* bus : tableColumns_) {
        const int column = bus->firstVariable + 1;
        if (stateFields_[column].value == &bus->voltage) move += curve_.tangent[column];
    }
    // Voltages that rose in the last step and fall in the next are the
    // ordinary upper branch: only a step that reverses a fall turns.
    if (!(trace.voltageTrend < 0.0 && move > 0.0)) return;
    ScaleStep(-1.0);
    curve_.stepLength = -curve_.stepLength;
    trace.limitInduced = false;
    trace.marking = false;
}

// A predictor step that would move a bus voltage (or the voltage that is
// the parameter) by more than the bound is cut to it.
void Solver::LimitVoltageStep() {
    StateFields();
    double largest = parameterBus_ ? std::fabs(curve_.parameterStep) : 0.0;
    for (const auto& bus : network_->buses) {
        const int column = bus->firstVariable + 1;
        if (stateFields_[column].value == &bus->voltage) largest = std::max(largest, std::fabs(curve_.tangent[column]));
    }
    if (largest > kLargestVoltageStep) ScaleStep(kLargestVoltageStep / largest);
}

// Whether the step just corrected is taken again, shorter, from the last
// point found. Two steps are: one that went over the nose while the curve
// rose (lambda fell, or the factor sign at the point found changed against
// the reference one; with a voltage as the parameter, lambda's slope along
// it changed its sign) and predicted a rise of lambda above the tolerance;
// and the first step down after the curve turned, while it lowers lambda
// by more than a small share. A step that switched controls, or whose
// corrector switched them, is kept: its point is where they switched. The
// tangent at the point found, taken for the test, serves the next step.
bool Solver::StepToRetrace(ContinuationTrace& trace, double lambdaBefore) {
    if (trace.switchedHere || curve_.lastCorrectorTry || trace.stepScale <= kSmallestStepScale) {
        trace.locating = trace.turnPending = false;
        return false;
    }
    if (trace.turnPending) {
        if (lambdaBefore - lambda_ > kFirstDropShare * std::fabs(lambdaBefore) + kNoseAbsoluteTolerance) return true;
        trace.turnPending = false;
        return false;
    }
    const bool rising = parameterBus_ ? !trace.noseSeen : curve_.stepLength > 0.0;
    if (!rising) return false;
    const double predictedRise =
        std::fabs(parameterBus_ ? curve_.tangent[parameterBus_->firstVariable + 1] : curve_.parameterStep);
    bool over = lambda_ < lambdaBefore;
    if (!over && (parameterBus_ || curve_.referenceSign != 0)) {
        // A step along a voltage can pass the nose and still end above the
        // load it started from.
        const double slopeBefore =
            parameterBus_ ? curve_.tangent[parameterBus_->firstVariable + 1] * curve_.parameterStep : 0.0;
        curve_.parameterStep = 0.0;
        if (TangentVector(curve_.tangent, ReorderIf(trace.reorder), std::exchange(trace.solvedJacobian, false)) < 0)
            return false;
        trace.reorder = false;
        trace.tangentHeld = true;
        over = parameterBus_ ? curve_.tangent[parameterBus_->firstVariable + 1] * slopeBefore < 0.0
                             : FactorSign() * curve_.referenceSign < 0;
    }
    if (!over) return false;
    const double tolerance = std::max(kNoseAbsoluteTolerance, kNoseRelativeTolerance * std::fabs(lambdaBefore));
    if (predictedRise <= tolerance) {
        trace.locating = false;
        return false;
    }
    trace.locating = true;
    trace.tangentHeld = false;
    return true;
}

// The tangent's values at the open row's point, then its line end.
void Solver::EndOpenRow(ContinuationTrace& trace) {
    if (!trace.rowOpen) return;
    EndTableRow(trace.heldRows.Target(trace.file), curve_.stepLength < 0.0);
    trace.rowOpen = false;
}

// The signed size of the step. A voltage parameter always falls. Lambda
// turns back where the factor sign has changed against the reference one,
// which it does at the nose.
double Solver::StepDirection() {
    if (parameterBus_) {
        curve_.referenceSign = 0;
        curve_.stepLength = -std::fabs(curve_.stepLength);
        return curve_.voltageDirection;
    }
    if (const NetBus* bus = std::exchange(curve_.handedBack, nullptr)) {
        // Lambda goes the way that moves the voltage that was the parameter
        // on as it went: up while the curve still rises there, down past
        // its nose. The factor sign there is the one to hold the next ones
        // against.
        const double slope = curve_.tangent[bus->firstVariable + 1] * curve_.voltageDirection;
        if (slope != 0.0) curve_.stepLength = slope > 0.0 ? std::fabs(curve_.stepLength) : -std::fabs(curve_.stepLength);
        curve_.referenceSign = FactorSign();
        return curve_.stepLength;
    }
    if (FactorSign() * curve_.referenceSign < 0) {
        curve_.referenceSign = FactorSign();
        curve_.stepLength = -curve_.stepLength;
    }
    return curve_.stepLength;
}

void Solver::ScaleStep(double factor) {
    curve_.parameterStep *= factor;
    for (int i = 1; i <= variableCount_; ++i) curve_.tangent[i] *= factor;
}

// Option u, before the step: fixing waits for the lower branch, stops while
// the voltages rise there, and is due every U points.
void Solver::CountFixingPoint(ContinuationTrace& trace) {
    if (fixedVariables_.count == 0) return;
    ++trace.pointsSinceFixing;
    if (curve_.stepLength < 0.0) {
        if (curve_.monitoredAfter > curve_.monitoredBase)
            trace.fixingAllowed = false;
        else if (++trace.descendingPoints > 4)
            trace.fixingAllowed = true;
    }
    curve_.fixingDue = trace.fixingAllowed && trace.pointsSinceFixing >= trace.fixingPeriod;
}

// A step that overshot a limit is shortened to end at it. Once the step
// has shrunk to nothing the point is at the limit, and every control check
// runs there. True when the corrector must order the matrix anew (a device
// changed its equations).
bool Solver::LimitOnTheWay(ContinuationTrace& trace, double overshoot) {
    const bool switchedHere = std::exchange(trace.switchedHere, false);
    trace.switchedBeforeTheLimit = false;
    trace.heldHere = false;
    if (overshoot <= 0.0) return false;
    const double tolerance = curve_.stepTolerance;
    const double toFirstLimit = std::fabs(0.1 * tolerance + (1.0 - overshoot));
    ScaleStep(toFirstLimit);
    const bool limitAtThePoint = std::fabs(curve_.parameterStep) <= tolerance;
    ApplyPredictor(StepAnswer::Overshoot);
    if (!limitAtThePoint) return false;
    // The limit lies at the point: the controls switch there, the step
    // taking them no further. (Taken on to limits further along it, the
    // step would set the switched controls' new unknowns from the old
    // ones' steps, and the corrector would find no point.)
    if (trace.reversals && trace.limitInduced && trace.limitCount != 0) return false;
    // Controls just switched here that switch back before the step has gone
    // anywhere: with them the curve only goes on the other way (a nose that
    // the limit makes, or the curve folding back where a control recovers).
    // Switching them back would only bring the tracing here again. Other
    // controls that meet their limits here switch as anywhere else.
    const bool mayTurn = switchedHere && trace.turnsAtLimits < kMaxTurnsAtLimits;
    // Near a nose lambda hardly moves while the state still does: a limit
    // that the step still moves an unknown towards may lie beyond the point.
    // Switched here, the modes it leaves are kept, should the corrector find
    // nothing from there.
    double largestChange = 0.0;
    for (int i = 1; i <= variableCount_; ++i) largestChange = std::max(largestChange, std::fabs(curve_.tangent[i]));
    const bool beforeTheLimit = largestChange > tolerance;
    if (beforeTheLimit) trace.beforeSwitch.modes.Save(*network_);
    ControlModes modes;
    if (switchedHere) modes.Save(*network_);
    std::vector<HeldControl> held;
    held.reserve(network_->buses.size());
    for (const auto& bus : network_->buses) held.push_back({bus.get(), bus->control, bus->generationQ});

    const bool taps = CheckTapLimits();
    bool switched = CheckBusLimits();
    switched = CheckGeneratorLimits() || switched;
    bool devices = SwitchHvdcControl();
    devices = CheckSvcLimits() || devices;
    devices = CheckTcscLimits() || devices;
    devices = CheckStatcomLimits() || devices;
    if (!taps && !switched && !devices) return false;

    std::vector<HeldControl> switchedControls;
    for (const HeldControl& before : held)
        if (before.bus->control != before.control) switchedControls.push_back(before);
    // Back to the control it had, and to the same limit: a reactive range
    // so narrow that the generator meets its other limit is no turn.
    const auto switchesBack = [&](const HeldControl& now) {
        return std::any_of(trace.switchedControls.begin(), trace.switchedControls.end(), [&](const HeldControl& earlier) {
            const NetBus& bus = *now.bus;
            return earlier.bus == &bus && earlier.control == bus.control &&
                   (bus.control == 'V' || std::fabs(earlier.generationQ - bus.generationQ) <= kSameLimit);
        });
    };
    if (mayTurn && std::any_of(switchedControls.begin(), switchedControls.end(), switchesBack)) {
        modes.Restore(*network_);
        ClassifyBuses();
        trace.turnAtLimit = true;
        return false;
    }
    // Controls that the point before switched and that switch again here,
    // to another limit, have a range narrower than the step: they keep the
    // control they have for the next step instead of switching back and
    // forth at one place.
    const auto switchesAgain = [&](const HeldControl& now) {
        return std::any_of(trace.switchedControls.begin(), trace.switchedControls.end(),
                           [&](const HeldControl& earlier) { return earlier.bus == now.bus; });
    };
    if (switchedHere && !taps && !devices && std::all_of(switchedControls.begin(), switchedControls.end(), switchesAgain)) {
        modes.Restore(*network_);
        ClassifyBuses();
        trace.heldHere = true;
        return false;
    }
    if (beforeTheLimit) {
        trace.beforeSwitch.switchedControls = trace.switchedControls;
        trace.beforeSwitch.referenceSign = curve_.referenceSign;
        trace.beforeSwitch.limitInduced = trace.limitInduced;
        trace.beforeSwitch.reorder = devices;
    }
    trace.switchedBeforeTheLimit = beforeTheLimit;
    trace.switchedControls = std::move(switchedControls);
    trace.switchedHere = true;
    curve_.referenceSign = 0;
    if (trace.reversals && trace.marking) trace.limitInduced = true;
    return devices;
}

// Newton's method on the network and the arc-length equation from the
// predicted point. After a failed try the step is halved and the state set
// again from the base point: ten tries, the last one with Newton's own
// limit switching. Success also needs lambda not below the base load, and
// the point near the one predicted: a solve that jumps far from it fails.
// A last try that fails leaves the controls in the modes it started in, so
// that a step back to the base point finds them as they were there.
bool Solver::Correct(Reorder reorder, int& result) {
    ControlModes modes;
    for (int attempt = 1;; ++attempt) {
        const bool last = attempt == 10;
        if (last) {
            modes.Save(*network_);
            SetQuietRun(Quiet::Yes, LimitChecks::Due);
        }
        curve_.lastCorrectorTry = last;
        NotePredictedVoltages();
        result = SolvePowerFlow(1, reorder, Refresh::EveryIteration, Loads::Models);
        SetQuietRun(Quiet::Yes, LimitChecks::Done);
        if (result > 0 && lambda_ > -1e-4 && !CorrectorJumped()) return true;
        if (last) {
            modes.Restore(*network_);
            ClassifyBuses();
            return false;
        }
        reorder = Reorder::No;
        ScaleStep(0.5);
        ApplyPredictor(StepAnswer::Overshoot);
    }
}

// The corrector from a point where controls switched at a limit that the
// step still moved the state towards. Where its first try finds nothing,
// the limit lies beyond the point: the switch is taken back, and the step
// is corrected on to the limit, where the next step switches the controls.
bool Solver::CorrectBeforeTheLimit(ContinuationTrace& trace, Reorder reorder) {
    curve_.lastCorrectorTry = false;
    NotePredictedVoltages();
    trace.lastResult = SolvePowerFlow(1, reorder, Refresh::EveryIteration, Loads::Models);
    if (trace.lastResult > 0 && lambda_ > -1e-4 && !CorrectorJumped()) return true;
    trace.beforeSwitch.modes.Restore(*network_);
    ClassifyBuses();
    trace.switchedControls = std::move(trace.beforeSwitch.switchedControls);
    curve_.referenceSign = trace.beforeSwitch.referenceSign;
    trace.limitInduced = trace.beforeSwitch.limitInduced;
    trace.switchedHere = trace.switchedBeforeTheLimit = false;
    ApplyPredictor(StepAnswer::Overshoot);
    return Correct(ReorderIf(trace.beforeSwitch.reorder), trace.lastResult);
}

// Option G: a limit switch that sends the lower branch's voltages up again
// for option 2 points, or after which the corrector fails, turns the
// direction once, and that point counts as found.
bool Solver::ReverseAtLimit(ContinuationTrace& trace, bool converged) {
    const bool descending = curve_.stepLength < 0.0;
    if (trace.limitInduced && descending && curve_.monitoredAfter > curve_.monitoredBase) {
        ++trace.limitCount;
    } else {
        trace.limitCount = 0;
        // Voltages that fall on the way down after the switch are the lower
        // branch's own: the switch has not sent them up, and a rise met
        // further down (where the lower branch ends) is none of its doing.
        if (converged && descending && !trace.switchedHere) trace.limitInduced = false;
    }
    if (!trace.reversals || !trace.limitInduced) return converged;
    if (trace.limitCount < trace.reversalCount && (converged || trace.stagnationCount == 0)) return converged;
    curve_.stepLength = -curve_.stepLength;
    trace.limitInduced = false;
    trace.marking = false;
    trace.branchPoints.Clear();
    return true;
}

// Past the nose the lower branch is traced down to option S times the
// largest lambda (0.8 in a host run; the base load without option S).
// A stop is asked for at that level or after option z points.
void Solver::WatchForNose(ContinuationTrace& trace, double lambdaBefore) {
    // Where controls switched, lambda may fall a little with the curve
    // going on up: that is no nose.
    if ((!trace.noseSeen || trace.stopLevelDue) && lambda_ < lambdaBefore && !trace.switchedHere) {
        trace.noseSeen = true;
        trace.stopLevelDue = false;
        double share = -1.0;
        DoubleOption('S', share, 0.0, 1.0);
        if (share >= 0.0) trace.stopLevel = share * lambdaBefore;
    }
    // The curve ends at the first point at or below the stop level on its
    // way down: a point that has not yet risen above it (a limit met at the
    // base case, switched there) is where the tracing starts. No point is
    // traced below the level while a generator held at a reactive limit is
    // still on its way back to its set-point: where one could turn the
    // curve up again (a curve started further up, its level close below a
    // fold such a generator made), that is tried at the point itself, one
    // solve per generator (ClimbAgainAtTheStop).
    const bool atStopLevel = lambda_ - trace.stopLevel <= 1e-10;
    if (!atStopLevel) trace.aboveStopLevel = true;
    if ((trace.maxPasses > 0 && trace.passCount >= trace.maxPasses) ||
        (atStopLevel && (trace.aboveStopLevel || trace.noseSeen)))
        trace.stopRequested = true;
}

// The tangent at the point, where the tracing has not taken it yet: a try
// at the turn steps back along it where it finds nothing.
bool Solver::HoldTangentAtThePoint(ContinuationTrace& trace) {
    if (trace.tangentHeld) return true;
    curve_.parameterStep = 0.0;
    if (TangentVector(curve_.tangent, ReorderIf(trace.reorder), std::exchange(trace.solvedJacobian, false)) < 0)
        return false;
    trace.reorder = false;
    trace.tangentHeld = true;
    return true;
}

void Solver::SavePointAtTheTurn(PointAtTheTurn& saved) {
    SaveCurvePoint(saved.point);
    saved.tangent = curve_.tangent;
    saved.parameterStep = curve_.parameterStep;
    saved.factorSign = factorSign_;
    saved.referenceSign = curve_.referenceSign;
    saved.parameterBus = parameterBus_;
}

void Solver::RestorePointAtTheTurn(const PointAtTheTurn& saved) {
    SetContinuation(Continuation::On, saved.parameterBus);
    RestoreCurvePoint(saved.point);
    curve_.tangent = saved.tangent;
    curve_.parameterStep = saved.parameterStep;
    factorSign_ = saved.factorSign;
    curve_.referenceSign = saved.referenceSign;
}

// A turn solved again as no nose: the curve goes on up from the solution,
// its tangent and the direction of its steps taken anew there.
void Solver::GoOnUpFromTheTurn(ContinuationTrace& trace, int result) {
    trace.lastResult = trace.lastAccepted = result;
    trace.reorder = true;
    trace.tangentHeld = false;
    trace.solvedJacobian = false;
    trace.locating = trace.turnPending = false;
    curve_.referenceSign = 0;
    curve_.handedBack = nullptr;
    curve_.stepLength = std::fabs(curve_.stepLength);
}

// A curve started further up (option L) has come down to where it stops
// with generators held at a reactive limit still on their way back to
// their set-points. A fall of lambda that a held generator made (its fold)
// can come down below such a start before the generator gets there, where
// the curve traced from the base case goes on down to it, the generator
// takes its voltage back and the curve climbs again to its nose: the
// tracing would end short of that nose. The point is solved again at its
// load with those generators back at their set-points: where that solves
// with their reactive outputs inside their limits, the fall was no nose,
// and the curve goes on up from that solution; the stop level comes from
// the next fall. Each generator is taken back so once. False, with the
// point as it was and the tangent taken there, where it does not solve.
bool Solver::ClimbAgainAtTheStop(ContinuationTrace& trace) {
    if (!trace.startedFurtherUp || !trace.noseSeen || !switches_.recovery ||
        (trace.maxPasses > 0 && trace.passCount >= trace.maxPasses))
        return false;
    std::vector<NetBus*> returning = GeneratorsReturningToTheirTargets();
    std::erase_if(returning, [&](const NetBus* bus) {
        return std::find(trace.takenBackAtStops.begin(), trace.takenBackAtStops.end(), bus) !=
               trace.takenBackAtStops.end();
    });
    if (returning.empty()) return false;
    // The tangent at the point, taken as the next step would take it, is
    // the one the tracing ends with where nothing solves.
    if (!HoldTangentAtThePoint(trace)) return false;
    PointAtTheTurn found;
    SavePointAtTheTurn(found);
    if (NetBus* bus = parameterBus_) {
        bus->code = CodeHas(bus->code, "A") ? "BA" : "B";
        bus->voltageFree = true;
        SetContinuation(Continuation::On, nullptr);
    }
    trace.takenBackAtStops.insert(trace.takenBackAtStops.end(), returning.begin(), returning.end());
    const int result = SolveWithVoltagesTakenBack(returning);
    if (result > 0) {
        GoOnUpFromTheTurn(trace, result);
        trace.stopRequested = false;
        trace.stopLevelDue = true;
        trace.monitoredAtPoint = MonitoredVoltageSum();
        trace.branchPoints.Clear();
        trace.branchPoints.Revisits(lambda_, network_->buses, RevisitTolerance());
        return true;
    }
    RestorePointAtTheTurn(found);
    return false;
}

// A turn of the curve at which a transformer holds its bus with its ratio
// inside its limits may be the fold of that control alone (as the point
// of collapse finds it): the tap goes to its limit, and the point is solved
// again at its load, lambda the parameter again where a voltage was. Where
// that solves, the point is that solution, its bus out of its band, and the
// curve goes on up from it: no nose was seen. False, with the point as it
// was, where no tap parks so: the tangent at the point, taken first as the
// next step takes it, comes back with the sign of its factor, so that the
// curve turns as it would have.
bool Solver::ParkHeldTapAtTheTurn(ContinuationTrace& trace) {
    if (!SomeTapHoldsItsBus()) return false;
    if (!HoldTangentAtThePoint(trace)) return false;
    PointAtTheTurn found;
    SavePointAtTheTurn(found);
    for (int index = 0;; ++index) {
        if (NetBus* bus = parameterBus_) {
            bus->code = CodeHas(bus->code, "A") ? "BA" : "B";
            bus->voltageFree = true;
            SetContinuation(Continuation::On, nullptr);
            ClassifyBuses();
        }
        if (!ParkHeldTapAtFold(index)) break;
        // A parameter row without a tangent holds lambda where it is.
        std::fill(curve_.tangent.begin(), curve_.tangent.end(), 0.0);
        curve_.parameterStep = 0.0;
        SetQuietRun(Quiet::Yes, LimitChecks::Due);
        const int result = SolvePowerFlow(1, Reorder::Yes, Refresh::EveryIteration, Loads::Models);
        SetQuietRun(Quiet::Yes, LimitChecks::Done);
        if (result > 0 && !ParkedTapLeftItsBusInItsBand()) {
            GoOnUpFromTheTurn(trace, result);
            return true;
        }
        SetContinuation(Continuation::On, found.parameterBus);
        RestoreCurvePoint(found.point);
    }
    RestorePointAtTheTurn(found);
    return false;
}

// Lambda that stays put for more than four points turns the direction
// once; the second time the tracing has nowhere to go. False when it ends.
bool Solver::WatchForStagnation(ContinuationTrace& trace, double lambdaBefore) {
    if (std::fabs(lambda_ - lambdaBefore) > curve_.stepTolerance) {
        trace.stagnationCount = 0;
        trace.switchedInPlace.clear();
        return true;
    }
    // Controls met one after another at nearly one load (hundreds of
    // generators on a large network) move the tracing on though lambda
    // stays: a point that switched a control not switched since lambda last
    // moved is no stall. Controls that switch back and forth are.
    if (trace.switchedHere) {
        bool another = false;
        for (const HeldControl& control : trace.switchedControls) {
            if (std::find(trace.switchedInPlace.begin(), trace.switchedInPlace.end(), control.bus) !=
                trace.switchedInPlace.end())
                continue;
            trace.switchedInPlace.push_back(control.bus);
            another = true;
        }
        if (another) {
            trace.stagnationCount = 0;
            return true;
        }
    }
    if (++trace.stagnationCount <= 4 || trace.limitCount != 0) return true;
    if (trace.stagnationReversed)
        return EndAtFailure(trace, FormatInCLocale("The continuation stalls at load parameter %g", lambda_));
    trace.stagnationReversed = true;
    trace.stagnationCount = 0;
    curve_.stepLength = -curve_.stepLength;
    trace.branchPoints.Clear();
    return true;
}

// The tangent and the base point sized for the unknowns, the step length
// (option k; its sign is the direction of travel) and the step tolerance
// (option o).
void Solver::StartSteps() {
    const int n = variableCount_;
    curve_.tangent.assign(static_cast<std::size_t>(n) + 2, 0.0);
    curve_.basePoint.assign(static_cast<std::size_t>(n) + 1, 0.0);
    curve_.stepLength = 1.0;
    DoubleOption('k', curve_.stepLength, 1e-4, 1e4);
    curve_.stepTolerance = 1e-6;
    DoubleOption('o', curve_.stepTolerance, 1e-10, 0.1);
}

void Solver::StartContinuation(ContinuationTrace& trace) {
    const int n = variableCount_;
    pointCount_ = 0;
    curve_.parameterStep = 0.0;
    curve_.parameterBase = 0.0;
    curve_.switchCandidate = nullptr;
    curve_.handedBack = nullptr;
    curve_.voltageDirection = -1.0;
    curve_.elasticity = 0.0;
    curve_.referenceSign = 0;
    curve_.busOfInterest = nullptr;
    StartSteps();

    trace.reversalCount = IntOption('2', 5, 2, 100);
    trace.maxPasses = IntOption('z', -1, 1, 9999);
    trace.stops.voltageLimits = HasOption('7');
    trace.stops.flowLimits = HasOption('8');
    trace.fixingPeriod = IntOption('U', 50, 2, 100);
    trace.switching = HasOption('H');
    trace.reversals = HasOption('G');

    // The system slack takes all of its power from the first iteration of
    // the base case when the generators follow lambda.
    if (switches_.generationIncrease)
        if (NetBus* slack = SystemSlack()) slack->shareInUse = 1.0;

    curve_.fixingThreshold = 0.0;
    curve_.fixingDue = false;
    fixedVariables_ = IndexVector();
    if (HasOption('u')) {
        curve_.fixingThreshold = 0.001;
        DoubleOption('u', curve_.fixingThreshold, 0.0, 0.2);
        if (curve_.stepLength < 1.0) curve_.fixingThreshold *= curve_.stepLength;
        fixedVariables_ = NewIndexVector(n + 1);
    }
    curve_.freeVariables = trace.recordedFree = n;
}

// Closes the table (the last row takes its line end) and leaves an
// ordinary network at the last point's load: no parameter row, no fixed
// unknowns, the parameter bus a load bus again. A table that could not be
// written fails the run, as a listing does; the table of a run that found
// no point is dropped, and the previous table stays.
int Solver::EndContinuation(ContinuationTrace& trace, int result) {
    if (trace.rowOpen) std::fputs("\n", trace.heldRows.Target(trace.file));
    trace.rowOpen = false;
    // A tracing that ends well has traced its curve, every row of it; one
    // that fails keeps its rows up to the last real point.
    if (result > 0) {
        trace.heldRows.Release(trace.file);
    } else {
        pointCount_ -= trace.heldRows.Count();
        trace.heldRows.Drop();
    }
    bool written = true;
    if (result > 0 || trace.tableStarted) written = CloseFile(trace.file);
    else DiscardFile(trace.file);
    const int error = errno;
    trace.file = nullptr;
    SetQuietRun(Quiet::No, LimitChecks::Due);
    SetFixedVariableMode(false);
    if (NetBus* bus = parameterBus_) {
        bus->code = CodeHas(bus->code, "A") ? "BA" : "B";
        bus->voltageFree = true;
        ClassifyBuses();
    }
    SetContinuation(Continuation::Off);
    // Later solves share the slack power by the direction again.
    if (switches_.generationIncrease)
        for (const auto& bus : network_->buses) bus->shareInUse = bus->generationDirection;
    if (!written) FailOutput("Cannot write the continuation table", HasOption('H') ? OptionValue('H') : OptionValue('c'), error);
    return result;
}

// Solves for t = dx/dp at the present state with the parameter row
// [0 ... 0 1]: the right-hand side is minus the parameter's column. The
// kept pivot order serves while it factorises.
int Solver::TangentVector(std::vector<double>& t, Reorder reorder, bool atSolvedJacobian) {
    bool factored = false;
    if (reorder == Reorder::No && Matrix().Ordered()) {
        if (atSolvedJacobian) {
            // The network's rows are those of the solution just found:
            // only the parameter row is entered again.
            Matrix().RewindAssembly(solvedJacobian_.parameterRowStep);
            EnterTangentRow(t, solvedJacobian_.status, solvedJacobian_.area);
        } else {
            Matrix().ZeroValues();
            if (!AssembleTangentSystem(t)) return -1;
        }
        factored = Factor() == 0;
    }
    if (!factored) {
        ClearMatrix();
        if (!AssembleTangentSystem(t)) return -1;
        SortLists();
        if (OrderAndFactor() != 0) {
            std::fprintf(diagnostics_, "The Jacobian of the continuation is singular\n");
            Abort(1);
        }
        SortLists();
    }
    SparseSolve(t);
    return 0;
}

// False, with the fault said, when a link cannot be evaluated at the
// present state.
bool Solver::AssembleTangentSystem(std::vector<double>& t) {
    int status = 0;
    const NetArea* area = AcEquations(status, Evaluate::Jacobian, Loads::Models);
    if (!DeviceEquations(Evaluate::Jacobian)) {
        std::fprintf(diagnostics_, "%s\n", hvdcFault_.c_str());
        return false;
    }
    EnterTangentRow(t, status, area);
    return true;
}

// The parameter row of the tangent system after the network's rows, and
// the right-hand side from the parameter's column. `status` and `area`:
// what the network's pass said of the slack power.
void Solver::EnterTangentRow(std::vector<double>& t, int status, const NetArea* area) {
    const int n = variableCount_;
    t.assign(static_cast<std::size_t>(n) + 2, 0.0);
    if (ParameterEquation(Evaluate::Jacobian, area, t) < 0 && status < 0) {
        std::fprintf(diagnostics_, "No generation takes up the slack power of the continuation\n");
        Abort(1);
    }
    // The parameter's column holds few entries: it is read along its list.
    Matrix().VisitColumn(n + 1, [&](const MatrixEntry& entry) {
        if (entry.row <= n) t[entry.row] = -entry.value;
    });
}

// Row n + 1: sum of t(i) (x(i) - x0(i) - t(i)) + dp (p - p0 - dp) = 0, the
// hyperplane through the predicted point normal to the step. A fixed
// unknown's own equation is satisfied by definition.
int Solver::ParameterEquation(Evaluate evaluate, const NetArea* area, std::span<const double> t) {
    const int n = variableCount_;
    const int row = n + 1;
    if (WantsMismatch(evaluate)) {
        ReadState(state_);
        double sum = 0.0;
        for (int i = 1; i <= n; ++i) sum += t[i] * (state_[i] - curve_.basePoint[i] - t[i]);
        const double parameter = parameterBus_ ? parameterBus_->voltage : lambda_;
        sum += curve_.parameterStep * (parameter - curve_.parameterBase - curve_.parameterStep);
        mismatch_[row] = sum;
        if (fixedVariableMode_)
            for (int i = 1; i <= n && i <= fixedVariables_.count; ++i)
                if (fixedVariables_[i]) mismatch_[i] = 0.0;
    }
    if (WantsJacobian(evaluate)) {
        for (int i = 1; i <= n; ++i) AddElement(row, i, t[i]);
        AddElement(row, row, curve_.parameterStep != 0.0 ? curve_.parameterStep : 1.0);
    }
    // Without a share of the slack power, the slack's (or the area's)
    // column holds only its tangent entry here.
    auto tiny = [&](int variable) { return std::fabs(t[variable]) < 1e-6; };
    if (!area) {
        for (const NetBus* slack : network_->slackBuses)
            if (CodeHas(slack->code, "S") && tiny(slack->firstVariable)) return -1;
    } else if (switches_.areaControl) {
        for (const NetBus* bus : area->buses)
            if (CodeHas(bus->code, "A") && tiny(bus->firstVariable + 2)) return -1;
    }
    return 0;
}

// Hands the parameter over when the candidate's voltage moves faster than
// lambda, relatively: lambda takes the bus's voltage column and the bus's
// voltage becomes the parameter ("BL"); the same bus hands it back. The
// state goes back to the base point.
int Solver::SwitchParameter() {
    if (!(curve_.elasticity > 1.0) || !curve_.switchCandidate) return 0;
    NetBus& bus = *curve_.switchCandidate;
    // The voltage goes on the way the lambda step just taken moved it.
    if (&bus != parameterBus_) curve_.voltageDirection = curve_.tangent[bus.firstVariable + 1] > 0.0 ? 1.0 : -1.0;
    std::fill(curve_.tangent.begin(), curve_.tangent.end(), 0.0);
    RestoreBasePoint();
    const bool areaBus = CodeHas(bus.code, "A");
    if (&bus == parameterBus_) {
        bus.code = areaBus ? "BA" : "B";
        bus.voltageFree = true;
        SetContinuation(Continuation::On, nullptr);
        curve_.handedBack = &bus;
    } else {
        bus.code = areaBus ? "BLA" : "BL";
        bus.voltageFree = false;
        SetContinuation(Continuation::On, &bus);
    }
    ClassifyBuses();
    return 1;
}

// Option f: the voltage entries of the tangent (dV/dlambda) of the buses
// whose voltage is an unknown: the largest, its bus and their sum; the sum
// of all entries; and the entry of the bus of interest (option f's bus,
// else the bus of the largest entry) with its rank, largest first, a later
// bus in the list ranking first on a tie.
void Solver::RankByTangent(std::span<const double> t, bool first) {
    StateFields();
    auto entry = [&](const NetBus& bus) {
        const int column = bus.firstVariable + 1;
        return stateFields_[column].value == &bus.voltage ? std::fabs(t[column]) : 0.0;
    };
    TangentStatistics& s = tangentStatistics_;
    s = TangentStatistics{};
    NetBus* largest = nullptr;
    for (const auto& bus : network_->buses) {
        const double d = entry(*bus);
        s.sum += d;
        if (d > s.largest) {
            s.largest = d;
            largest = bus.get();
        }
    }
    if (largest) s.largestBus = ListedNumber(*largest);
    for (int i = 1; i <= variableCount_; ++i) s.factor += std::fabs(t[i]);

    // A tangent without voltage entries (at a base case without reactive
    // load) leaves the choice to the next one.
    if (first || !curve_.busOfInterest) {
        NetBus* named = FindBus(IntOption('f', 0, 1, 9999));
        curve_.busOfInterest = named && (entry(*named) != 0.0 || !largest) ? named : largest;
    }
    if (!curve_.busOfInterest) return;
    s.busOfInterestEntry = entry(*curve_.busOfInterest);
    if (s.busOfInterestEntry == 0.0) return;
    int rank = 1;
    bool after = false;
    for (const auto& bus : network_->buses) {
        if (bus.get() == curve_.busOfInterest) {
            after = true;
            continue;
        }
        const double d = entry(*bus);
        if (d > s.busOfInterestEntry || (after && d == s.busOfInterestEntry)) ++rank;
    }
    s.busOfInterestRank = rank;
}

// The totals of the table at the present point, and whether the tracing
// stops here: a monitored voltage at its limit (option 7; the limits a K
// file gives), a rated branch at its rating (option 8), or the total load
// at the host's maximum. What stopped it is no longer monitored.
bool Solver::CheckStopConditions(StopChecks checks) {
    SumTableTotals();
    bool stop = false;
    if (checks.voltageLimits) {
        for (const auto& bus : network_->buses) {
            if (!(bus->displayMaxVoltage > bus->displayMinVoltage)) continue;
            if (bus->voltage > bus->displayMinVoltage && bus->voltage < bus->displayMaxVoltage) continue;
            bus->displayMaxVoltage = bus->displayMinVoltage = 0.0;
            stop = true;
        }
    }
    if (checks.flowLimits) {
        for (const auto& branch : network_->branches) {
            if (branch->rating <= 0.0) continue;
            // The current (p.u.) at either end.
            const EndFlows flows = BranchFlows(*branch);
            const double from = std::hypot(flows.fromP, flows.fromQ) / branch->from->voltage;
            const double to = std::hypot(flows.toP, flows.toQ) / branch->to->voltage;
            if (from < branch->rating && to < branch->rating) continue;
            branch->rating = 0.0;
            stop = true;
        }
    }
    // The host gives its maximum in MW.
    if (maxLoad_ > 0.0 && tableTotals_.loadP * mvaBase_ >= maxLoad_) stop = true;
    return stop;
}

// The generation that follows lambda takes its share of a new lambda
// before Newton's method measures the first mismatch there, as a predictor
// step gives it: else the first correction meets the added load with the
// slack alone, the generators' share comes on top of it once the step is
// applied, and the mismatch does not fall. A step of nothing applies the
// share by the rule of every step, limits included.
void Solver::GenerationFollowsLambda() {
    std::fill(correction_.begin(), correction_.end(), 0.0);
    UpdateBuses(1.0, Trial::First, Clamping::On, StepRecoveryHold());
}

// The load reached so far becomes the base load, and lambda counts from it;
// so does the generation that follows lambda.
void Solver::AdvanceLoadBase() {
    const NetBus* systemSlack = SystemSlack();
    for (const auto& bus : network_->buses) {
        if (switches_.generationIncrease && bus.get() != systemSlack)
            bus->scheduledP += lambda_ * bus->generationDirection;
        for (LoadModel* model : {&bus->loadModelP, &bus->loadModelQ}) {
            model->base += lambda_ * model->baseDirection;
            model->impedance += lambda_ * model->impedanceDirection;
        }
    }
}
