#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "device_terms.h"
#include "number_text.h"

// Thyristor-controlled series compensators: set-up, equations, limits and
// steps.

namespace {

// The flows of a series susceptance bt between buses k and m, drawn at
// each end.
struct SeriesFlows {
    double p = 0.0;
    double qk = 0.0;
    double qm = 0.0;
};

SeriesFlows FlowsOf(double bt, const NetBus& k, const NetBus& m) {
    const double theta = k.angle - m.angle;
    const double vkvm = k.voltage * m.voltage;
    return {-bt * vkvm * std::sin(theta), bt * (vkvm * std::cos(theta) - k.voltage * k.voltage),
            bt * (vkvm * std::cos(theta) - m.voltage * m.voltage)};
}

std::string Trimmed(const std::string& name) {
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

// The flow (p.u.) or current (p.u., signed as the flow) that the
// compensator's control holds, as the network carries it at the present
// voltages and angles with the susceptance of the present firing angle.
double HeldThroughNetwork(const NetTcsc& tcsc, double bt) {
    const SeriesFlows flows = FlowsOf(bt, *tcsc.from, *tcsc.to);
    if (tcsc.controlCode == "P") return flows.p;
    const double magnitude = std::hypot(flows.qk, flows.p) / tcsc.from->voltage;
    return flows.p < 0.0 ? -magnitude : magnitude;
}

// Which limit a flow or current target lies beyond when the iteration has
// stopped short of it with the firing angle inside its limits: the one the
// last Newton correction moved the angle towards (+1 the upper, -1 the
// lower), 0 while the network carries the target (or for the other
// controls).
int TargetBeyondLimit(const NetTcsc& tcsc, double tolerance, double angleCorrection) {
    if (tcsc.controlCode != "P" && tcsc.controlCode != "I") return 0;
    const TcscSusceptance b = TcscSusceptanceAt(tcsc.alpha, tcsc.x1, tcsc.x2);
    if (!std::isfinite(b.value)) return 0;
    if (std::fabs(tcsc.target - HeldThroughNetwork(tcsc, b.value)) <= tolerance) return 0;
    return angleCorrection > 0.0 ? 1 : angleCorrection < 0.0 ? -1 : 0;
}

// Whether the target of a compensator that a stalled iteration sent to a
// firing-angle limit lies beyond that limit. On the capacitive side of
// resonance, where the limits lie, a larger angle means less compensation:
// the flow (or current) is at its smallest at the upper limit and its
// largest at the lower. A target that the limit's flow passes lies within
// the range.
bool TargetBeyondStalledLimit(const NetTcsc& tcsc) {
    const double held = tcsc.controlLetter == 'P' ? tcsc.p : tcsc.current;
    const double along = held < 0.0 ? -tcsc.target : tcsc.target;  // the target along the flow
    return tcsc.stalledTowards > 0 ? along < std::fabs(held) : along > std::fabs(held);
}

}  // namespace

TcscSusceptance TcscSusceptanceAt(double alpha, double x1, double x2) {
    const double w = std::sqrt(x1 / x2);
    const double w2 = w * w;
    const double w3 = w2 * w;
    const double w4 = w2 * w2;
    const double s = alpha - kPi;
    const double cs = std::cos(s), ss = std::sin(s);
    const double cws = std::cos(w * s), sws = std::sin(w * s);
    const double k = kPi * (w4 - 2.0 * w2 + 1.0);
    const double numerator = k * cws;
    const double dNumerator = -k * w * sws;
    const double a = kPi + w4 * (2.0 * alpha - kPi) - 2.0 * w2 * alpha + (w4 - w2) * std::sin(2.0 * alpha - kTwoPi);
    const double dA = 2.0 * w4 - 2.0 * w2 + 2.0 * (w4 - w2) * std::cos(2.0 * alpha - kTwoPi);
    const double d = cws * a - 4.0 * w3 * cs * cs * sws + 4.0 * w2 * ss * cs * cws;
    const double dD = -w * sws * a + cws * dA - 4.0 * w3 * (-2.0 * cs * ss * sws + cs * cs * w * cws) +
                      4.0 * w2 * ((cs * cs - ss * ss) * cws - ss * cs * w * sws);
    TcscSusceptance b;
    b.denominator = d;
    b.value = numerator / (x1 * d);
    b.derivative = (dNumerator * d - numerator * dD) / (x1 * d * d);
    return b;
}

namespace {

// Why a fixed reactance cannot be set, empty where it can: no firing angle
// within the limits gives it, so no state of the compensator has it. With
// resonance between the limits every reactance is reachable.
std::string UnreachableCompensation(const NetTcsc& tcsc) {
    if (tcsc.compensationPercent <= 0.0) return {};
    const TcscSusceptance atMin = TcscSusceptanceAt(tcsc.minAlpha, tcsc.x1, tcsc.x2);
    const TcscSusceptance atMax = TcscSusceptanceAt(tcsc.maxAlpha, tcsc.x1, tcsc.x2);
    if ((atMin.denominator > 0.0) != (atMax.denominator > 0.0)) return {};
    const double low = std::min(atMin.value, atMax.value);
    const double high = std::max(atMin.value, atMax.value);
    if (tcsc.susceptanceTarget >= low && tcsc.susceptanceTarget <= high) return {};
    // The compensation is a percentage of the capacitor's reactance.
    auto percent = [&tcsc](double b) { return 100.0 / (tcsc.x1 * b); };
    return FormatInCLocale("The TCSC between %s and %s cannot be set to a compensation of %g %%: its firing angles "
                           "of %.1f to %.1f degrees give %.2f to %.2f %% (a reactance of %.5f to %.5f p.u.)",
                           Trimmed(tcsc.from->name).c_str(), Trimmed(tcsc.to->name).c_str(),
                           tcsc.compensationPercent, tcsc.minAngle, tcsc.maxAngle, percent(high), percent(low),
                           -1.0 / high, -1.0 / low);
}

}  // namespace

// Reactances to the MVA base, the firing angle inside its limits (2.8 rad
// where the card gave none that fits), the targets of the control in
// per unit, and the flows at the present voltages.
void Solver::InitTcsc() {
    for (const auto& owned : network_->tcscs) {
        NetTcsc& tcsc = *owned;
        if (tcsc.to->angle == 0.0) tcsc.to->angle = 0.01;
        const double rating = tcsc.rating > 0.0 ? tcsc.rating : mvaBase_;
        const double k = mvaBase_ / rating;
        tcsc.x1 = tcsc.capacitorX * k;
        tcsc.x2 = tcsc.reactorX * k;
        tcsc.minAlpha = tcsc.minAngle * degreesToRadians_;
        tcsc.maxAlpha = tcsc.maxAngle * degreesToRadians_;
        if (tcsc.alpha == 0.0 || tcsc.alpha < tcsc.minAlpha || tcsc.alpha > tcsc.maxAlpha) tcsc.alpha = 2.8;
        tcsc.bt = TcscSusceptanceAt(tcsc.alpha, tcsc.x1, tcsc.x2).value;
        const double currentBase = mvaBase_ / (std::sqrt(3.0) * tcsc.from->baseKv);
        switch (tcsc.controlLetter) {
        case 'P':
            tcsc.target = tcsc.scheduledValue / mvaBase_;
            break;
        case 'I':
            tcsc.target = tcsc.from->baseKv > 0.0 ? tcsc.scheduledValue / currentBase : 0.0;
            break;
        case 'D':
            tcsc.target = tcsc.scheduledValue * degreesToRadians_;
            break;
        case 'X':
            // Without a percentage the start's susceptance is held.
            tcsc.susceptanceTarget =
                tcsc.compensationPercent > 0.0 ? 100.0 / (tcsc.x1 * tcsc.compensationPercent) : tcsc.bt;
            tcsc.bt = tcsc.susceptanceTarget;
            if (const std::string unreachable = UnreachableCompensation(tcsc); !unreachable.empty()) {
                std::fprintf(diagnostics_, "%s\n", unreachable.c_str());
                Abort(1);
            }
            break;
        default:
            // A row the equations cannot fill would leave the Jacobian singular.
            std::fprintf(diagnostics_, "The TCSC between %s and %s has the unknown control %c\n",
                         tcsc.from->name.c_str(), tcsc.to->name.c_str(), tcsc.controlLetter);
            Abort(1);
        }
        tcsc.controlCode = std::string(1, tcsc.controlLetter);
        const SeriesFlows flows = FlowsOf(tcsc.bt, *tcsc.from, *tcsc.to);
        tcsc.p = flows.p;
        tcsc.qk = flows.qk;
        tcsc.qm = flows.qm;
        const double magnitude = std::hypot(flows.qk, flows.p) / tcsc.from->voltage;
        tcsc.current = flows.p < 0.0 ? -magnitude : magnitude;
        tcsc.delta = tcsc.from->angle - tcsc.to->angle;
        tcsc.stalledTowards = 0;
        tcsc.returnedFromLimit = false;
        tcsc.limitSaid = false;
    }
}

// Rows base + 1 .. base + 7; P and Qk are drawn from bus k, Qm from bus m,
// and P delivered to bus m.
void Solver::TcscEquations(Evaluate evaluate) {
    DeviceTerms terms(*this, evaluate);
    for (const auto& owned : network_->tcscs) {
        const NetTcsc& tcsc = *owned;
        const NetBus& k = *tcsc.from;
        const NetBus& m = *tcsc.to;
        const int j = tcsc.base + 1;
        const double vk = k.voltage, vm = m.voltage;
        const double theta = k.angle - m.angle;
        const double c = std::cos(theta), s = std::sin(theta);
        const double bt = tcsc.bt;
        const TcscSusceptance b = TcscSusceptanceAt(tcsc.alpha, tcsc.x1, tcsc.x2);
        const double apparent = std::hypot(tcsc.qk, tcsc.p);
        const double sign = tcsc.current < 0.0 ? -1.0 : 1.0;
        const char control = tcsc.controlCode.empty() ? 0 : tcsc.controlCode[0];
        if (terms.WantMismatch()) {
            terms.Set(j, -bt * vk * vm * s - tcsc.p);
            terms.Set(j + 1, bt * vk * (vm * c - vk) - tcsc.qk);
            terms.Set(j + 2, bt * vm * (vk * c - vm) - tcsc.qm);
            terms.Set(j + 3, b.value - bt);
            terms.Set(j + 4, sign * apparent - vk * tcsc.current);
            terms.Set(j + 5, theta - tcsc.delta);
            double held = 0.0, target = tcsc.target;
            switch (control) {
            case 'X':
                held = bt;
                target = tcsc.susceptanceTarget;
                break;
            case 'P':
                held = tcsc.p;
                break;
            case 'I':
                held = tcsc.current;
                break;
            default:
                held = tcsc.delta;
                break;
            }
            terms.Set(j + 6, target - held);
            terms.Add(k.firstVariable, -tcsc.p);
            terms.Add(k.firstVariable + 1, -tcsc.qk);
            terms.Add(m.firstVariable, tcsc.p);
            terms.Add(m.firstVariable + 1, -tcsc.qm);
        }
        if (!terms.WantJacobian()) continue;
        const double vkvm = vk * vm;
        // Row j: -BT Vk Vm sin theta - P.
        terms.Angle(j, k, -bt * vkvm * c);
        terms.Angle(j, m, bt * vkvm * c);
        terms.Voltage(j, k, -bt * vm * s);
        terms.Voltage(j, m, -bt * vk * s);
        terms.Enter(j, j, -1.0);
        terms.Enter(j, j + 3, -vkvm * s);
        // Rows j + 1, j + 2: the reactive powers at the two ends.
        terms.Angle(j + 1, k, -bt * vkvm * s);
        terms.Angle(j + 1, m, bt * vkvm * s);
        terms.Voltage(j + 1, k, bt * (vm * c - 2.0 * vk));
        terms.Voltage(j + 1, m, bt * vk * c);
        terms.Enter(j + 1, j + 1, -1.0);
        terms.Enter(j + 1, j + 3, vkvm * c - vk * vk);
        terms.Angle(j + 2, k, -bt * vkvm * s);
        terms.Angle(j + 2, m, bt * vkvm * s);
        terms.Voltage(j + 2, k, bt * vm * c);
        terms.Voltage(j + 2, m, bt * (vk * c - 2.0 * vm));
        terms.Enter(j + 2, j + 2, -1.0);
        terms.Enter(j + 2, j + 3, vkvm * c - vm * vm);
        // Row j + 3: B(alpha) - BT.
        terms.Enter(j + 3, j + 3, -1.0);
        terms.Enter(j + 3, j + 4, b.derivative);
        // Row j + 4: the current's magnitude against the flows.
        terms.Enter(j + 4, j, tcsc.p != 0.0 ? sign * tcsc.p / apparent : 0.0);
        terms.Enter(j + 4, j + 1, tcsc.qk != 0.0 ? sign * tcsc.qk / apparent : 0.0);
        terms.Voltage(j + 4, k, -tcsc.current);
        terms.Enter(j + 4, j + 5, -vk);
        // Row j + 5: the angle difference.
        terms.Angle(j + 5, k, 1.0);
        terms.Angle(j + 5, m, -1.0);
        terms.Enter(j + 5, j + 6, -1.0);
        // Row j + 6: the controlled quantity.
        const int held = control == 'X' ? j + 3 : control == 'P' ? j : control == 'I' ? j + 5 : j + 6;
        terms.Enter(j + 6, held, -1.0);
        // The buses' rows.
        terms.Enter(k.firstVariable, j, -1.0);
        terms.Enter(k.firstVariable + 1, j + 1, -1.0);
        terms.Enter(m.firstVariable, j, 1.0);
        terms.Enter(m.firstVariable + 1, j + 2, -1.0);
    }
}

// At a firing-angle limit the compensator holds the susceptance it has
// there, for good. The susceptance comes from the same model as its
// equations: the capacitor and the reactor's fundamental side by side
// would ask, near the upper limit, for more than any angle within the
// limits gives, and the solve would stall. A flow or current target out of
// reach can also stall the iteration with the angle short of its limit
// (near resonance the steps shrink to nothing): the compensator then goes
// to the limit on the target's side all the same.
int Solver::CheckTcscLimits() {
    int switched = 0;
    for (const auto& owned : network_->tcscs) {
        NetTcsc& tcsc = *owned;
        if (CodeHas(tcsc.controlCode, "X")) continue;
        int side = tcsc.alpha >= tcsc.maxAlpha ? 1 : tcsc.alpha <= tcsc.minAlpha ? -1 : 0;
        if (side == 0) {
            // A step takes the correction away: the angle moved by -dx.
            side = TargetBeyondLimit(tcsc, tolerance_, -correction_[static_cast<std::size_t>(tcsc.base + 5)]);
            tcsc.stalledTowards = side;
        }
        if (side == 0) continue;
        tcsc.alpha = side > 0 ? tcsc.maxAlpha : tcsc.minAlpha;
        tcsc.controlCode.assign(1, 'X');
        tcsc.susceptanceTarget = TcscSusceptanceAt(tcsc.alpha, tcsc.x1, tcsc.x2).value;
        // One sent there by a stall is said once the solution there shows
        // its target beyond the limit.
        if (tcsc.stalledTowards == 0) WarnTcscAtLimit(tcsc, side);
        switched = 1;
    }
    return switched;
}

void Solver::WarnTcscAtLimit(const NetTcsc& tcsc, int side) {
    Warn(FormatInCLocale("The TCSC between %s and %s cannot hold its target and stays at its %s "
                         "firing-angle limit of %.1f degrees",
                         Trimmed(tcsc.from->name).c_str(), Trimmed(tcsc.to->name).c_str(),
                         side > 0 ? "upper" : "lower", tcsc.alpha / degreesToRadians_));
}

// At a solution, each compensator that a stalled iteration sent to a
// limit: with its target beyond the limit it stays there, said; with the
// target within reach it goes back to its control once, from this
// solution. Starting far from resonance, a target near it can ask for a
// step in the susceptance so large that every step is halved to almost
// nothing; from the limit on the resonance side the flow is already near
// such a target. True when one went back.
bool Solver::SettleTcscsSentToLimits() {
    bool returned = false;
    for (const auto& owned : network_->tcscs) {
        NetTcsc& tcsc = *owned;
        if (tcsc.stalledTowards == 0 || tcsc.limitSaid) continue;
        if (TargetBeyondStalledLimit(tcsc)) {
            WarnTcscAtLimit(tcsc, tcsc.stalledTowards);
            tcsc.limitSaid = true;
        } else if (!tcsc.returnedFromLimit) {
            tcsc.controlCode.assign(1, tcsc.controlLetter);
            tcsc.stalledTowards = 0;
            tcsc.returnedFromLimit = true;
            returned = true;
        }
    }
    return returned;
}

// A compensator sent to a limit by a stalled iteration ends there only
// when its target lies beyond that limit. Otherwise the iteration failed
// to find the target, and the run fails as it would have without the
// switch.
void Solver::RequireTcscTargetsBeyondLimits() {
    if (!network_) return;
    for (const auto& owned : network_->tcscs) {
        const NetTcsc& tcsc = *owned;
        if (tcsc.stalledTowards == 0 || TargetBeyondStalledLimit(tcsc)) continue;
        std::fprintf(diagnostics_,
                     "The TCSC between %s and %s did not reach its target, which lies within its firing-angle limits\n",
                     Trimmed(tcsc.from->name).c_str(), Trimmed(tcsc.to->name).c_str());
        Abort(1);
    }
}

void Solver::UpdateTcscs(double step, Trial trial, Clamping clamping) {
    const DeviceStep move(correction_, step, trial, clamping);
    for (const auto& owned : network_->tcscs) {
        NetTcsc& tcsc = *owned;
        const int j = tcsc.base + 1;
        tcsc.p += move.Delta(j);
        tcsc.qk += move.Delta(j + 1);
        tcsc.qm += move.Delta(j + 2);
        tcsc.bt += move.Delta(j + 3);
        tcsc.alpha = move.Clamped(move.Shadowed(tcsc.shadow, tcsc.alpha, j + 4), tcsc.minAlpha, tcsc.maxAlpha);
        tcsc.current += move.Delta(j + 5);
        tcsc.delta += move.Delta(j + 6);
    }
}
