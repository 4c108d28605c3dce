#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "solver.h"

// Newton's method switches a generator at its limit where the mismatch
// stops falling, which may be far from any solution: a generator then
// sits at a limit that the solution does not need, the others flip
// between their limit and their voltage at the corner where both meet,
// and the run fails although a state that obeys every limit solves the
// network. Such a run is solved again from its start in passes: each
// solves with the generators' reactive outputs free (neither clamped at
// their limits nor held back at their voltage targets), and the checks
// then switch every generator at once on the solved state, where what
// each output and voltage says is true. The passes end when a solved
// state switches nothing. Where the generators switched at once leave no
// solution, the pass goes back to the state solved before and switches
// the one furthest beyond its limit alone.

namespace {

// A generator that holds its own voltage (the slack among them).
bool HoldsItsOwnVoltage(const NetBus& bus, const RunSwitches& sw) {
    if (CodeHas(bus.code, "Z") && !CodeHas(bus.code, "QS")) return false;
    return CodeHas(bus.code, "QS") || (CodeHas(bus.code, "G") && !sw.remoteVoltageControl);
}

double BeyondLimit(const NetBus& bus) {
    return std::max(bus.generationQ - bus.effectiveMaxQ, bus.effectiveMinQ - bus.generationQ);
}

}  // namespace

// Only a plain power flow with generator reactive limits, and a curve's
// start further up, solved as that power flow is: the continuation's and
// the collapse's solves handle their failures themselves.
bool Solver::SettlesGeneratorLimits() const {
    return !quiet_ && !limitsDone_ && (!continuation_ || solvingCurveStart_) && !extendedRows_ &&
           switches_.generatorReactiveLimits;
}

// A failure of the first try is kept back when a generator switched at a
// limit on the way: the passes may still solve the network.
bool Solver::DeferFailure(const std::string& text, bool toSink) {
    if (!settling_.pending || !settling_.generatorSwitched) return false;
    settling_.failure = text;
    settling_.failureToSink = toSink;
    return true;
}

// The passes share the run's iterations, numbered on from `first`. Where
// they find no solution the run fails as the first try did (a quiet run
// answers negative), back in the state `stopped` where one is given.
int Solver::SettleGeneratorLimits(const CurvePoint& start, int first, Refresh refresh, Loads loads,
                                  const CurvePoint* stopped) {
    RestoreCurvePoint(start);
    CurvePoint solved;
    bool anySolved = false;
    // How far the switch on the state solved last has fallen back.
    enum class Fallback { AllAtOnce, FurthestAlone, FurthestWithRecovery } fallback = Fallback::AllAtOnce;
    bool severalSwitched = false;
    std::vector<std::string> visited;
    // A solved state left every voltage control at a limit.
    bool everyVoltageLost = false;
    std::vector<ReleasedTap> released;
    int iteration = first;
    for (;;) {
        const int result = SettlingPass(iteration, refresh, loads);
        bool settled = result >= 0;
        if (settled) {
            iteration = result;
            fallback = Fallback::AllAtOnce;
            SaveCurvePoint(solved);
            anySolved = true;
            std::vector<char> controls;
            controls.reserve(network_->buses.size());
            for (const auto& bus : network_->buses) controls.push_back(bus->control);
            if (!CheckGeneratorLimits()) {
                // The transformer rules are judged only here: with the
                // generators' outputs free, a ratio may hold its bus only
                // by reactive power that no generator can give.
                if (!TapRulesDue() || ReleaseTapsParkedOnTheWrongSide(loads, released) != TapRules::Released)
                    return result;
                continue;
            }
            int switched = 0;
            std::size_t k = 0;
            for (const auto& bus : network_->buses) switched += bus->control != controls[k++];
            severalSwitched = switched > 1;
            const bool voltageHeld = SomeVoltageHeld();
            everyVoltageLost = everyVoltageLost || !voltageHeld;
            settled = voltageHeld || RecoverNearestGenerator(controls);
            // Modes the passes have had before lead round in a circle:
            // the switch falls back as where a pass fails.
            std::string modes;
            modes.reserve(network_->buses.size());
            for (const auto& bus : network_->buses) modes.push_back(bus->control);
            if (settled && std::find(visited.begin(), visited.end(), modes) != visited.end()) settled = false;
            visited.push_back(std::move(modes));
        } else {
            iteration = -result;
        }
        if (settled) continue;
        // No state whose generators settle holds the bus of a released
        // tap: it is tried again with the other transformers fixed, and
        // then goes back to its limit, in the state solved there.
        if (ReleaseAgainWithOthersFixed(loads, released)) continue;
        if (TakeBackReleasedTap(released)) return iteration;
        if (!anySolved) break;
        if (fallback == Fallback::AllAtOnce && severalSwitched && SwitchFurthestGenerator(solved, false)) {
            fallback = Fallback::FurthestAlone;
            continue;
        }
        if (fallback != Fallback::FurthestWithRecovery && SwitchFurthestGenerator(solved, true)) {
            fallback = Fallback::FurthestWithRecovery;
            continue;
        }
        break;
    }
    if (stopped) RestoreCurvePoint(*stopped);
    // Where the passes met states that hold no voltage, that is why the
    // network has no solution.
    if (everyVoltageLost && !settling_.failure.empty()) {
        settling_.failure = std::string(kNoVoltageHeld) + "\n";
        settling_.failureToSink = true;
    }
    std::fputs(settling_.failure.c_str(), diagnostics_);
    if (settling_.failureToSink && sink_) {
        std::string text = settling_.failure;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        sink_->AddMessage(IMessageSink::Failure, text.c_str());
    }
    return FailPowerFlow(-iteration, loads == Loads::Polynomial);
}

// Newton's method with the generators' reactive outputs free; a failure
// answers negative.
int Solver::SettlingPass(int first, Refresh refresh, Loads loads) {
    struct FreeOutputs {
        Solver& solver;
        RunSwitches kept;
        bool quiet, limitsDone;
        ~FreeOutputs() {
            solver.switches_ = kept;
            solver.quiet_ = quiet;
            solver.limitsDone_ = limitsDone;
        }
    } freeOutputs{*this, switches_, quiet_, limitsDone_};
    switches_.generatorReactiveLimits = false;
    switches_.recovery = false;
    SetQuietRun(Quiet::Yes, LimitChecks::Due);
    return IteratePowerFlow(first, Reorder::Yes, refresh, loads);
}

// Back at the state `solved`, with its modes, the generator holding its
// voltage furthest beyond a reactive limit goes to that limit alone; with
// `recover`, the generators held at their other limit take their voltage
// back too (a network that lacks reactive power at one generator brings
// down the voltages that held the others at their lower limits). False
// when none is beyond a limit.
bool Solver::SwitchFurthestGenerator(const CurvePoint& solved, bool recover) {
    RestoreCurvePoint(solved);
    NetBus* furthest = nullptr;
    for (const auto& owned : network_->buses) {
        NetBus& bus = *owned;
        if (bus.control != 'V' || !HoldsItsOwnVoltage(bus, switches_) || !(BeyondLimit(bus) > 0.0)) continue;
        if (!furthest || BeyondLimit(bus) > BeyondLimit(*furthest)) furthest = &bus;
    }
    if (!furthest) return false;
    NetBus& bus = *furthest;
    const bool upper = bus.generationQ >= bus.effectiveMaxQ;
    bus.generationQ = upper ? bus.effectiveMaxQ : bus.effectiveMinQ;
    bus.voltageTarget = bus.voltage;
    bus.control = 'Q';
    bus.voltageFree = true;
    --network_->generatorBusCount;
    if (recover)
        for (const auto& owned : network_->buses) {
            NetBus& other = *owned;
            if (other.control != 'Q' || !HoldsItsOwnVoltage(other, switches_)) continue;
            if (upper ? other.generationQ > other.effectiveMinQ : other.generationQ < other.effectiveMaxQ) continue;
            other.voltage = other.voltageTarget;
            other.control = 'V';
            other.voltageFree = false;
            ++network_->generatorBusCount;
        }
    ClassifyBuses();
    return true;
}

// With every voltage control at a limit no state is a solution: the
// switch that took the last one away says that one held at a limit before
// must take its voltage back. Generators that went to their upper limits
// say the network lacks reactive power, which brings back first one held
// at its lower limit (whose voltage falls towards its target), and the
// other way round; among those the one whose voltage lies nearest its
// target. `controls`: each bus's control before the switch. False when no
// generator was held at its reactive limit before it.
bool Solver::RecoverNearestGenerator(const std::vector<char>& controls) {
    int towardsUpper = 0;
    std::size_t k = 0;
    for (const auto& bus : network_->buses)
        if (controls[k++] == 'V' && bus->control == 'Q') towardsUpper += bus->generationQ >= bus->effectiveMaxQ ? 1 : -1;
    NetBus* nearest = nullptr;
    bool nearestOpposite = false;
    double distance = 0.0;
    k = 0;
    for (const auto& owned : network_->buses) {
        NetBus& bus = *owned;
        const bool heldBefore = controls[k++] == 'Q';
        if (!heldBefore || bus.control != 'Q' || !HoldsItsOwnVoltage(bus, switches_)) continue;
        const bool atUpper = bus.generationQ >= bus.effectiveMaxQ;
        const bool opposite = towardsUpper >= 0 ? !atUpper : atUpper;
        const double away = std::fabs(bus.voltage - bus.voltageTarget);
        if (!nearest || (opposite && !nearestOpposite) || (opposite == nearestOpposite && away < distance)) {
            nearest = &bus;
            nearestOpposite = opposite;
            distance = away;
        }
    }
    if (!nearest) return false;
    nearest->voltage = nearest->voltageTarget;
    nearest->control = 'V';
    nearest->voltageFree = false;
    ++network_->generatorBusCount;
    ClassifyBuses();
    return true;
}
