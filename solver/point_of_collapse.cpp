#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "number_text.h"
#include "solver.h"

// The point of collapse: the nose of the PV curve solved for directly, as
// the solution of f(x, lambda) = 0, J'(x, lambda) w = 0, max |w_i| = 1 (the
// rows of poc_rows.cpp). The start comes from the solved case at option L,
// a predictor step along the tangent dx/dlambda with its corrector, and a
// left null vector seeded by inverse iteration. A solve that fails switches
// the controls at their limits, seeds w again and tries once more.

namespace {

// Retries in a row without a control switch before the method gives up.
constexpr int kRetriesWithoutSwitch = 5;
// Retries in all: where controls switch back and forth at every retry,
// each one a full extended solve, the retries end here rather than at the
// iteration limit (the climb then starts the method again further up).
constexpr int kMostRetries = 10;
// Shrinks of the predictor step before it is taken as it is: a quantity
// already at its limit stays clamped however short the step.
constexpr int kMostPredictorShrinks = 100;
// How far beyond a singular point, as a share of the climb from the run's
// start to it, the curve through the start is looked for: far enough that
// no state there comes within the tolerance of a solution when the point
// is the curve's own nose.
constexpr double kBeyondTheNose = 0.05;
// Iterations of that power flow: from a start on a curve that goes on it
// converges in a few; one still short of the tolerance after these
// decides nothing, and bounds what the check costs at a true nose.
constexpr int kMostIterationsBeyond = 10;
// How far below a singular point, as a share of the climb from the run's
// start to it, the curve through the start is solved to see whether it
// folds there, and how close the fold extrapolated from that solution
// must come to the point, as a share of the way between them.
constexpr double kBelowTheNose = 0.01;
constexpr double kFoldMissedShare = 0.5;
// Closer than this (p.u. and radians), the solution below and the point
// are one state within what the tolerance resolves near a fold, where the
// Jacobian is nearly singular.
constexpr double kSameState = 0.01;
// How far below a singular point, as a share of its load parameter, a
// power flow with a held tap parked is tried where it fails at the point.
constexpr double kParkedBelowTheFold = 1e-4;

// Whether the network's present voltages and angles (radians) all lie
// within kSameState of `point`'s.
bool IsSameState(const Network& network, const NetworkSnapshot& point) {
    std::size_t index = 0;
    for (const auto& bus : network.buses) {
        if (std::fabs(bus->voltage - point.BusVoltage(index)) > kSameState ||
            std::fabs(bus->angle - point.BusAngle(index)) > kSameState)
            return false;
        ++index;
    }
    return true;
}

}  // namespace

void Solver::SetSystemOrder(int order, bool extendedRows) {
    matrixOrder_ = order;
    extendedRows_ = extendedRows;
    SetMatrixOrder(order);
}

// The plain Jacobian's system. A store already of its order keeps its
// pattern and its order, so that the phases working with the plain
// Jacobian share one analysis (FactorPlainJacobian); a store that held
// another system meanwhile takes the order it found for the same pattern.
void Solver::SetPlainSystem() {
    matrixOrder_ = variableCount_;
    extendedRows_ = false;
    if (matrix_.Rows() != variableCount_) SetMatrixOrder(variableCount_);
}

// The continuation's system (the Jacobian and the arc-length row), which
// the climb's points share: a store already of its order keeps its pattern
// and its pivots from one run of points to the next, and the tangent at a
// point found takes the Jacobian its corrector ended with.
void Solver::SetContinuationSystem() {
    matrixOrder_ = variableCount_ + 1;
    extendedRows_ = false;
    if (matrix_.Rows() != matrixOrder_) SetMatrixOrder(matrixOrder_);
}

// The extended system, ordered after the plain Jacobian's factor: the row
// of J'w that belongs to an unknown couples the unknowns that the unknown's
// own rows couple, so the pair is eliminated together, in the plain
// order, and lambda, whose column and the normalisation row span the
// system, comes last. The order searched for the plain Jacobian serves
// both systems.
void Solver::SetExtendedSystem() {
    const int n = variableCount_;
    if (matrix_.Rows() == n) {
        std::vector<int> order = matrix_.PivotOrder();
        if (!order.empty()) plainOrder_ = std::move(order);
    }
    SetSystemOrder(2 * n + 1, true);
    if (plainOrder_.empty()) return;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(2 * n + 1));
    for (const int column : plainOrder_) {
        order.push_back(column);
        order.push_back(n + column);
    }
    order.push_back(2 * n + 1);
    matrix_.OrderAs(std::move(order));
}

// Back to the extended system parked for the inverse iteration where it
// was ordered after the plain order the plain store still has: its pivots
// serve the next solve while its pattern stays (a control switched that
// brings new entries orders it again, after the same order). Else the
// extended system is built anew. True when the parked one serves.
bool Solver::ResumeExtendedSystem() {
    const int n = variableCount_;
    if (parkedSystem_.Rows() == 2 * n + 1 && matrix_.Rows() == n && matrix_.PivotOrder() == plainOrder_) {
        matrix_.TradeSystem(parkedSystem_);
        matrixOrder_ = 2 * n + 1;
        extendedRows_ = true;
        return true;
    }
    parkedSystem_ = SparseMatrix();
    SetExtendedSystem();
    return false;
}

// The plain Jacobian of the present state, factorised: with the kept order
// while the store holds the pattern it was ordered for, else ordered anew.
// -1 when a link has no value, 1 when the Jacobian is singular.
int Solver::FactorPlainJacobian(int& status, Loads loads) {
    const bool kept = Matrix().Ordered();
    if (kept) {
        Matrix().ZeroValues();
        AcEquations(status, Evaluate::Jacobian, loads);
        if (!DeviceEquations(Evaluate::Jacobian)) return -1;
        if (Factor() == 0) return 0;
    }
    ClearMatrix();
    AcEquations(status, Evaluate::Jacobian, loads);
    if (!DeviceEquations(Evaluate::Jacobian)) return -1;
    SortLists();
    if (OrderAndFactor() != 0) return 1;
    SortLists();
    return 0;
}

bool Solver::LoadCharacteristicsGiven() const {
    return !IsEmptyValue(OptionValue('D')) || inputGave_.loadExponents;
}

// Answers the iteration at which the extended solve met its tolerance;
// the state, lambda and w then hold the nose. Negative: no start point.
// A singular point below the start, at a negative total load, or on
// another branch of solutions than the start's curve is no nose: the
// method then starts again from further up the curve.
int Solver::SolvePointOfCollapse() {
    const int n = variableCount_;
    // The extended rows are Newton's only while this method runs.
    struct ExtendedRowsOff {
        Solver& solver;
        ~ExtendedRowsOff() { solver.extendedRows_ = false; }
    } rowsOff{*this};
    nullVector_.assign(static_cast<std::size_t>(n) + 1, 0.0);
    plainOrder_.clear();
    SetSystemOrder(n, false);
    limitsSwitching_ = false;

    lambda_ = 0.0;
    DoubleOption('L', lambda_, -1e6, 1e6);
    lambdaBase_ = lambda_;
    lambdaIncrement_ = 0.0;
    int count = 0;
    if (lambda_ != 0.0 && !LoadCharacteristicsGiven()) {
        RescaleLoadModels();
        count = SolveAtLoadParameterFromBase(1, Reorder::No);
    } else {
        count = SolvePowerFlow(1, Reorder::No, Refresh::EveryIteration, Loads::Polynomial);
    }
    if (count < 0) return count;

    NoteRatiosAtStart();
    CurvePoint start;
    SaveCurvePoint(start);
    // The links back to their scheduled controls; a change orders the
    // corrector's Jacobian anew.
    return SolveFromStart(start, count, ResetHvdcControl() != 0, StartPoint::Solved);
}

// The direct method from the solved point `start`, and the climb where it
// finds no nose. A singular point at which a transformer holds its bus at
// an edge of its band, the bus inside the band at the start, is left to
// the climb: the extended solve's first step may carry the bus past that
// edge where the curve never takes it, onto a branch on which the
// transformer holds the bus and the network carries more load. The climb
// meets the edge only where the curve does. A singular point that the
// checks could not place goes with the climb, which takes it where its
// curve turns on a step that holds it instead of solving for it again.
int Solver::SolveFromStart(const CurvePoint& start, int count, bool reset, StartPoint kind) {
    const int result = SolveFromCurvePoint(count, reset);
    std::optional<SingularPoint> unplaced;
    if (result >= 0 && !start.modes.BandTransformerHoldsItsBusNow(*network_)) {
        const Fold fold = NoseOfTheCurve(start, start);
        if (fold == Fold::Here) return EndAtTheNose(result, count);
        if (fold == Fold::Undecided) SaveSingularPoint(unplaced.emplace(), result);
    }
    return ClimbToTheNose(start, count, kind, std::move(unplaced));
}

void Solver::SaveSingularPoint(SingularPoint& found, int result) {
    SaveCurvePoint(found.point);
    found.nullVector = nullVector_;
    found.lambdaBase = lambdaBase_;
    found.lambdaIncrement = lambdaIncrement_;
    found.result = result;
}

void Solver::RestoreSingularPoint(const SingularPoint& found) {
    RestoreCurvePoint(found.point);
    nullVector_ = found.nullVector;
    lambdaBase_ = found.lambdaBase;
    lambdaIncrement_ = found.lambdaIncrement;
}

// The singular point found is the curve's nose: the answer, unless a
// transformer still holds its bus there, which is parked at its limit and
// the search goes on from that state.
int Solver::EndAtTheNose(int result, int count) {
    if (SolvedWithAHeldTapParked(count)) return SolveFromParkedTap(count);
    DumpNullVector();
    SayNose();
    return result;
}

// A singular point at which a transformer holds its bus with its ratio
// inside its limits may be the fold of that control alone: past it a ratio
// moved towards the held voltage moves the bus away, a tap changer runs on
// to its limit, and the network may carry more load with the tap there and
// the bus out of its band. Each such transformer in turn goes to that limit
// and a power flow at the point's load is solved from the point's state.
// The network with the tap parked may itself fold at about that load, where
// Newton's method converges or not as the point's state happens to lie, so
// a power flow that fails there is tried again a hair below it. Where one
// solves, the state is that solution and `count` its iteration. False,
// with the point as it was, where none solves.
bool Solver::SolvedWithAHeldTapParked(int& count) {
    if (!SomeTapHoldsItsBus()) return false;
    CurvePoint found;
    SaveCurvePoint(found);
    const std::vector<double> nullVector = nullVector_;
    const double base = lambdaBase_;
    const double increment = lambdaIncrement_;
    struct QuietKept {
        Solver& solver;
        bool quiet, limitsDone;
        ~QuietKept() {
            solver.quiet_ = quiet;
            solver.limitsDone_ = limitsDone;
        }
    } kept{*this, quiet_, limitsDone_};
    const double atFold = lambda_;
    for (int index = 0; ParkHeldTapAtFold(index); ++index) {
        int result = SolveWithTapParkedAt(atFold);
        if (result <= 0) {
            RestoreCurvePoint(found);
            ParkHeldTapAtFold(index);
            result = SolveWithTapParkedAt(atFold - kParkedBelowTheFold * std::fabs(atFold));
        }
        if (result > 0 && SomeVoltageHeld() && !ParkedTapLeftItsBusInItsBand()) {
            count = result;
            return true;
        }
        RestoreCurvePoint(found);
    }
    RestoreCurvePoint(found);
    nullVector_ = nullVector;
    lambdaBase_ = base;
    lambdaIncrement_ = increment;
    return false;
}

// A power flow at `lambda` from the present state, a tap just parked; its
// limits switch as a power flow's do.
int Solver::SolveWithTapParkedAt(double lambda) {
    lambda_ = lambda;
    lambdaBase_ = lambda;
    lambdaIncrement_ = 0.0;
    SetPlainSystem();
    SetQuietRun(Quiet::Yes, LimitChecks::Due);
    return SolvePowerFlow(1, Reorder::Yes, Refresh::EveryIteration, Loads::Models);
}

// The method again from the state a parked tap solved: it has one
// transformer fewer that holds a bus, so that these starts end.
int Solver::SolveFromParkedTap(int count) {
    CurvePoint start;
    SaveCurvePoint(start);
    return SolveFromStart(start, count, false, StartPoint::TapParked);
}

// The direct method from the solved point at the present lambda: the
// predictor along dx/dlambda with its corrector, the left null vector
// seeded by inverse iteration, the extended solve and, unless `retries`
// says not, its retries. Negative when it finds no singular point.
int Solver::SolveFromCurvePoint(int count, bool reset, Retries retries) {
    lambdaBase_ = lambda_;
    lambdaIncrement_ = 0.0;
    count = PocPredictor(count, reset);
    if (count < 0) return count;
    double eigenvalue = 0.0;
    InversePowerIteration(4, count, 0.001, 0, &eigenvalue);

    SetQuietRun(Quiet::Yes, LimitChecks::Done);
    SetExtendedSystem();
    // A start that met the tolerance at once (count 1) still takes a step.
    const int result = SolvePowerFlow(std::max(count, 2), Reorder::Yes, Refresh::EveryIteration, Loads::Models);
    return retries == Retries::Yes ? RetryExtendedSolve(result) : result;
}

// Whether the present state, a singular point found from the end `after`
// of a step on which the curve turned, lies on that step: within the
// same-state tolerance of its end (a step near the nose may be shorter
// than what the tolerance resolves), or between its ends.
bool Solver::IsOnTheTurningStep(const CurvePoint& before, const CurvePoint& after) const {
    return IsSameState(*network_, after.state) || LiesWithinTheStep(before, after);
}

// Whether the present state lies within the same-state tolerance of `point`.
bool Solver::IsAtTheSameState(const CurvePoint& point) const {
    return IsSameState(*network_, point.state);
}

// Whether the singular point that the direct method found from `from` is
// the nose of the curve through the run's start `start`: a state in which
// some control holds a voltage (with none held it is no operating point),
// above `from` or `from` itself (a start at the fold, which the solve may
// find a hair below it), at a load that is not negative, which the curve
// does not pass, and where the curve through `from` is shown to fold. A
// point that the check below it cannot place (Undecided) is not taken:
// another branch's fold may lie at a load the curve passes, and the climb,
// which follows the curve itself, meets its own nose. The power flow
// beyond the point, which at a true nose fails only after its iterations,
// is tried only once the curve is shown to fold here.
Solver::Fold Solver::NoseOfTheCurve(const CurvePoint& start, const CurvePoint& from) {
    if (!SomeVoltageHeld()) return Fold::Elsewhere;
    SumTableTotals();
    if (lambda_ < from.state.Lambda() && !IsSameState(*network_, from.state)) return Fold::Elsewhere;
    if (tableTotals_.loadP < 0.0) return Fold::Elsewhere;
    const Fold fold = CurveFoldsHere(from);
    if (fold != Fold::Here) return fold;
    return CurveReachesBeyond(start) ? Fold::Elsewhere : Fold::Here;
}

// Whether the singular point found is the fold of another branch of
// solutions, which the curve through the run's start passes: a plain
// power flow from `start` converges a little beyond the point, within a
// few iterations, to a state apart from it. Past its nose a curve has no
// solution nearby; a start just below the nose puts "beyond" so close to
// it that the fold itself meets the tolerance there, and that shows no
// curve going on. A power flow that fails decides nothing: the point is
// left to the check below it. The solve runs in the modes the point was found in; the point
// comes back as it was, with its null vector and lambda.
bool Solver::CurveReachesBeyond(const CurvePoint& start) {
    const double climbed = lambda_ - start.state.Lambda();
    if (!(climbed > 0.0)) return false;
    CurvePoint found;
    SaveCurvePoint(found);
    const std::vector<double> nullVector = nullVector_;
    const double base = lambdaBase_;
    const double increment = lambdaIncrement_;
    const bool reached =
        PowerFlowFromStart(start, lambda_ + kBeyondTheNose * climbed) && !IsSameState(*network_, found.state);
    RestoreCurvePoint(found);
    nullVector_ = nullVector;
    lambdaBase_ = base;
    lambdaIncrement_ = increment;
    return reached;
}

// Whether the singular point found is the fold that the curve through
// `start` turns at. Another branch of solutions may fold at nearly the
// same load with other voltages, where no power flow beyond tells them
// apart. A power flow from `start` a little below the point, at lambda -
// delta, lies on the curve; near a fold a branch is a parabola, on which
// the fold lies at x + 2 delta dx/dlambda. The point is the curve's fold
// when that lands closer to it than half the way from the solved state.
// A power flow or a tangent that fails decides nothing: Undecided. The
// point comes back as it was, with its null vector and lambda.
Solver::Fold Solver::CurveFoldsHere(const CurvePoint& start) {
    const double climbed = lambda_ - start.state.Lambda();
    if (!(climbed > 0.0)) return Fold::Here;
    CurvePoint found;
    SaveCurvePoint(found);
    const std::vector<double> nullVector = nullVector_;
    const double base = lambdaBase_;
    const double increment = lambdaIncrement_;
    const double below = kBelowTheNose * climbed;
    Fold folds = Fold::Undecided;
    std::vector<double>& t = curve_.tangent;
    if (PowerFlowFromStart(start, lambda_ - below) && PocTangent(t) == 0) {
        double missed = 0.0;
        double apart = 0.0;
        // Voltages and angles (radians) alike: a curve may fold where the
        // angles move and the voltages hardly do.
        auto compare = [&](double atFold, double now, double slope) {
            missed = std::max(missed, std::fabs(atFold - (now + 2.0 * below * slope)));
            apart = std::max(apart, std::fabs(atFold - now));
        };
        std::size_t index = 0;
        for (const auto& bus : network_->buses) {
            const int e = bus->firstVariable;
            compare(found.state.BusVoltage(index), bus->voltage, HoldsVoltage(bus->voltageColumn) ? t[e + 1] : 0.0);
            compare(found.state.BusAngle(index++), bus->angle, CodeHas(bus->code, "S") ? 0.0 : t[e]);
        }
        folds = missed <= kFoldMissedShare * apart || apart <= kSameState ? Fold::Here : Fold::Elsewhere;
    }
    RestoreCurvePoint(found);
    nullVector_ = nullVector;
    lambdaBase_ = base;
    lambdaIncrement_ = increment;
    return folds;
}

// A plain power flow at `lambda` from `start` along its tangent, in the
// present modes, within a few iterations. True when it converges.
bool Solver::PowerFlowFromStart(const CurvePoint& start, double lambda) {
    // From the start along its tangent, the power flow's first guess. A
    // transformer stopped at a ratio limit since the start keeps that ratio:
    // the start's would be a network that carries another load.
    std::vector<std::pair<NetBranch*, double>> parkedRatios;
    for (const auto& branch : network_->branches)
        if (branch->code == "TR") parkedRatios.emplace_back(branch.get(), branch->tap);
    start.state.Restore(*network_, lambda_);
    for (const auto& [branch, ratio] : parkedRatios) branch->tap = ratio;
    std::vector<double>& t = curve_.tangent;
    if (PocTangent(t) == 0) {
        const double step = lambda - lambda_;
        for (int i = 1; i <= variableCount_; ++i) t[i] *= step;
        curve_.parameterStep = step;
        SaveStepBase();
        ApplyPredictor(StepAnswer::ClampedCount);
    }
    lambda_ = lambda;
    lambdaBase_ = lambda;
    lambdaIncrement_ = 0.0;
    SetPlainSystem();
    struct IterationLimit {
        int& limit;
        const int kept;
        ~IterationLimit() { limit = kept; }
    } shortRun{iterationLimit_, iterationLimit_};
    iterationLimit_ = std::min(iterationLimit_, kMostIterationsBeyond);
    return SolvePowerFlow(1, Reorder::No, Refresh::EveryIteration, Loads::Models) > 0;
}

// The tangent, the predictor step along it (shortened while more
// quantities are clamped than the enforced limits allow) and its
// corrector. Answers the count the extended solve continues from, or the
// negative of the preliminary count when no tangent is found.
int Solver::PocPredictor(int count, bool reset) {
    const int n = variableCount_;
    std::vector<double>& t = curve_.tangent;
    if (PocTangent(t) < 0) return -count;
    double largest = 0.0;
    for (int i = 1; i <= n; ++i) largest = std::max(largest, std::fabs(t[i]));
    SetQuietRun(Quiet::Yes, LimitChecks::Due);
    if (largest == 0.0) return count;

    const Network& network = *network_;
    const int pvBuses = network.generatorBusCount;
    double sigma = pvBuses > 0 ? std::sqrt(static_cast<double>(pvBuses)) / largest : 1.0 / largest;
    const double allowance =
        0.1 * ((switches_.generatorReactiveLimits ? network.generatorBusCount : 0) +
               (switches_.zBusReactiveLimits ? network.zBusCount : 0) +
               (switches_.tapLimits ? network.voltageRegulatingCount : 0) +
               (switches_.flowBandTransformers ? network.regulatingCount : 0));
    auto scale = [&](double factor) {
        for (int i = 1; i <= n; ++i) t[i] *= factor;
        curve_.parameterStep = sigma;
    };
    scale(sigma);
    SaveStepBase();
    double clamped = ApplyPredictor(StepAnswer::ClampedCount);
    for (int shrink = 0; clamped - 1.0 > allowance && shrink < kMostPredictorShrinks; ++shrink) {
        sigma *= 0.8;
        scale(0.8);
        clamped = ApplyPredictor(StepAnswer::ClampedCount);
    }
    lambdaIncrement_ = lambda_ - lambdaBase_;

    const int corrected = SolvePowerFlow(1, ReorderIf(reset), Refresh::EveryIteration, Loads::Models);
    if (corrected < 0) return -corrected;
    lambdaBase_ = lambda_;
    lambdaIncrement_ = 0.0;
    return corrected;
}

// t = dx/dlambda at the present state: J t = -df/dlambda, where only the
// loads' directions depend on lambda. Negative when J is singular or a
// link has no value.
int Solver::PocTangent(std::vector<double>& t) {
    const int n = variableCount_;
    SetPlainSystem();
    int status = 0;
    if (FactorPlainJacobian(status) != 0) return -1;
    t.assign(static_cast<std::size_t>(n) + 2, 0.0);
    for (const auto& bus : network_->buses) {
        const double v = bus->voltage;
        const LoadModel& p = bus->loadModelP;
        const LoadModel& q = bus->loadModelQ;
        t[bus->firstVariable] = p.impedanceDirection * v * v + p.baseDirection * p.VoltagePower(v);
        t[bus->firstVariable + 1] = q.impedanceDirection * v * v + q.baseDirection * q.VoltagePower(v);
    }
    SparseSolve(t);
    return 0;
}

// After a failed extended solve: switch what has met a limit, seed w
// again and solve once more. Five retries in a row without a switch, a
// solve that has used up the iteration limit, or more retries than
// kMostRetries (or the iteration limit, where that is lower) end the
// retries with a negative result; the limits then say whether controls
// were still switching.
int Solver::RetryExtendedSolve(int result) {
    // The parked system is this solve's own.
    struct ParkedSystemReleased {
        SparseMatrix& parked;
        ~ParkedSystemReleased() { parked = SparseMatrix(); }
    } released{parkedSystem_};
    int retries = 0;
    int attempts = 0;
    bool alternate = true;
    bool switched = false;
    limitsSwitching_ = false;
    while (result < 0) {
        const int count = -result;
        if (count > iterationLimit_ || ++attempts > std::min(iterationLimit_, kMostRetries)) {
            limitsSwitching_ = switched;
            return result;
        }
        switched = SwitchHvdcControl() != 0;
        switched = CheckSvcLimits() != 0 || switched;
        switched = CheckTcscLimits() != 0 || switched;
        switched = CheckStatcomLimits() != 0 || switched;
        if (!switched) {
            switched = CheckTapLimits() != 0;
            switched = CheckBusLimits() != 0 || switched;
            switched = CheckGeneratorLimits() != 0 || switched;
        }
        // Without a switch the seed alternates between four more passes
        // and a single one.
        int passes = 4;
        if (switched) {
            retries = 0;
            alternate = true;
        } else if (retries > 0 && alternate) {
            alternate = false;
            passes = 0;
        } else {
            alternate = true;
        }
        // The inverse iteration takes the plain Jacobian in a store of its
        // own: the extended system waits with its pattern and pivots.
        matrix_.TradeSystem(parkedSystem_);
        double eigenvalue = 0.0;
        if (InversePowerIteration(passes, count, 0.001, 0, &eigenvalue) < 0) return -count;
        if (!switched) ++retries;
        const Reorder reorder = ResumeExtendedSystem() ? Reorder::No : Reorder::Yes;
        result = SolvePowerFlow(count, reorder, Refresh::EveryIteration, Loads::Models);
        if (result < 0 && retries >= kRetriesWithoutSwitch) return result;
    }
    return result;
}

void Solver::StepState(double step) {
    const int n = variableCount_;
    for (int i = 1; i <= n; ++i) nullVector_[i] += step * correction_[n + i];
    lambdaIncrement_ += step * correction_[2 * n + 1];
    lambda_ = lambdaBase_ + lambdaIncrement_;
}

// Inverse iteration on the plain Jacobian (its transpose for the left
// vector), factorised once. Each pass solves, sets to 0 the entries that
// came back unchanged (unknowns held by identity rows), and scales the
// largest entry to +-1. An all-zero vector is seeded again with ones, once.
int Solver::InversePowerIteration(int maxIterations, int passThrough, double tolerance, int rightVector,
                                  double* eigenvalue) {
    const int n = variableCount_;
    SetPlainSystem();
    int status = 0;
    const int factored = FactorPlainJacobian(status);
    if (status < 0) {
        std::fprintf(diagnostics_, "No generation takes up the slack power\n");
        Abort(1);
    }
    // A link without a value leaves w as it was.
    if (factored < 0) return -passThrough;
    if (factored > 0) {
        std::fprintf(diagnostics_, "The Jacobian is singular\n");
        Abort(1);
    }

    std::vector<double>& w = nullVector_;
    w.assign(static_cast<std::size_t>(n) + 1, 1.0);
    std::vector<double> previous(static_cast<std::size_t>(n) + 1, 1.0);
    double d = 1.0;
    bool reseeded = false;
    for (int pass = 1; tolerance < 1.0; ++pass) {
        const double before = d;
        if (rightVector)
            Matrix().Solve(w);
        else
            Matrix().SolveTransposed(w);
        d = 0.0;
        for (int j = 1; j <= n; ++j) {
            if (w[j] == previous[j]) w[j] = 0.0;
            previous[j] = w[j];
            d = std::max(d, std::fabs(w[j]));
        }
        if (!(d > 0.0)) {
            if (reseeded) {
                std::fprintf(diagnostics_, "The inverse iteration finds no null vector of the Jacobian\n");
                return -passThrough;
            }
            reseeded = true;
            std::fill(w.begin() + 1, w.end(), 1.0);
            std::fill(previous.begin() + 1, previous.end(), 0.0);
            d = 1.0;
            continue;
        }
        for (int j = 1; j <= n; ++j) w[j] /= d;
        if (pass > maxIterations || std::fabs((d - before) / d) <= tolerance) break;
    }
    *eigenvalue = 1.0 / d;
    return passThrough;
}

// Where the nose lies, in the terms the curve's table and the ending at a
// limit give it.
void Solver::SayNose() {
    SumTableTotals();
    std::fprintf(diagnostics_, "The point of collapse is at a total load of %s\n",
                 FormatInCLocale("%.2f MW (load parameter %g)", tableTotals_.loadP * mvaBase_, lambda_).c_str());
}

void Solver::DumpNullVector() {
    const char* name = OptionValue('C');
    if (IsEmptyValue(name)) return;
    WriteUnknownVector(variableCount_, OpenOutput(name));
}
