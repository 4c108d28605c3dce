#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "number_text.h"
#include "solver.h"

// The limit checks that switch control modes when Newton's method stops
// making progress. A mode is the code of a transformer or the control
// letter of a bus: switching it sets the held quantity to its limit and,
// where the voltage column of a bus changes what it holds, frees or holds
// that voltage through the bus's voltage-free flag. The step limits have
// already clamped every quantity to its limit (and held it back at the
// point of recovery), so a quantity at a limit equals it exactly. Each
// check answers 1 when it switched something, so that the iteration goes
// on.

namespace {

// What the checks of one pass work on.
struct LimitPass {
    Solver& solver;
    Network& network;
    const RunSwitches& sw;
    IMessageSink* sink;  // null in a file run
    // A plain power flow, neither a curve's nor the point of collapse's:
    // their solves go on from the state they stand in.
    bool plainPowerFlow = false;
};

// The reciprocal of the tap limit that the ratio t of a transformer has
// reached (tap limits are stored as taps), or none while t lies inside.
std::optional<double> RatioLimitReached(const NetBranch& branch) {
    const double low = 1.0 / branch.regulation().controlMax;
    const double high = 1.0 / branch.regulation().controlMin;
    if (branch.tap <= low + kRatioMargin) return low;
    if (branch.tap >= high - kRatioMargin) return high;
    return std::nullopt;
}

bool OwnsTransformerCoded(const NetBus& bus, const char* code) {
    for (const AdjacencyNode& node : bus.regulatingBranches)
        if (node.branch->code == code) return true;
    return false;
}

// An "R" transformer of `bus` stops at the ratio `limit` and the bus
// voltage floats again.
void ParkAtRatioLimit(Network& network, NetBus& bus, NetBranch& branch, double limit) {
    branch.tap = limit;
    --network.voltageRegulatingCount;
    branch.code = std::string("TR");
    if (!OwnsTransformerCoded(bus, "R")) {
        bus.code = OwnsTransformerCoded(bus, "RV") ? "BR" : "B";
        bus.voltageFree = true;
    }
}

// Where a branch's `tap`, the inverse of the ratio its limits bound, stops
// rising (`rising`) or falling.
double RatioLimitTowards(const NetRegulation& limits, bool rising) {
    return rising ? 1.0 / limits.controlMin : 1.0 / limits.controlMax;
}

// One regulating transformer owned by `bus`; true when it switched.
bool SwitchTransformer(LimitPass& pass, NetBus& bus, NetBranch& branch) {
    Network& network = pass.network;
    const RunSwitches& sw = pass.sw;
    const std::string& code = branch.code;

    if (code == "R" && sw.tapLimits) {
        // The tap stops at its limit and the bus voltage floats again.
        const std::optional<double> limit = RatioLimitReached(branch);
        if (!limit) return false;
        ParkAtRatioLimit(network, bus, branch, *limit);
        return true;
    }
    if (code == "RV" && sw.voltageTransformerControl) {
        // The voltage leaves its band: the tap takes over and holds it at
        // the band's edge.
        if (bus.voltage < bus.maxVoltage && bus.voltage > bus.minVoltage) return false;
        branch.code = std::string("R");
        bus.voltage = bus.voltage >= bus.maxVoltage ? bus.maxVoltage : bus.minVoltage;
        if (!CodeHas(bus.code, "T")) {
            bus.code = "BT";
            bus.voltageFree = false;
        }
        return true;
    }
    if (code == "RP" && sw.tapLimits) {
        const NetRegulation& limits = branch.regulation();
        if (branch.shift < limits.controlMax && branch.shift > limits.controlMin) return false;
        branch.shift = branch.shift >= limits.controlMax ? limits.controlMax : limits.controlMin;
        --network.regulatingCount;
        branch.code = std::string("TP");
        return true;
    }
    if (code == "RQ" && sw.tapLimits) {
        const std::optional<double> limit = RatioLimitReached(branch);
        if (!limit) return false;
        branch.tap = *limit;
        --network.regulatingCount;
        branch.code = std::string("TQ");
        return true;
    }
    if ((code == "RM" || code == "RN") && sw.flowBandTransformers) {
        // The flow leaves its band: the shift or the tap takes over and
        // holds it at the band's edge.
        NetRegulation& band = branch.EditRegulation();
        if (band.controlTarget < band.bandMax && band.controlTarget > band.bandMin) return false;
        band.controlTarget = band.controlTarget >= band.bandMax ? band.bandMax : band.bandMin;
        branch.code = std::string(code == "RM" ? "RP" : "RQ");
        return true;
    }
    return false;
}

// A generator whose reactive output is at a limit and whose voltage (its
// own or its regulated bus's) has moved past its target towards where that
// limit is no longer needed.
bool RecoveryDue(double q, double maxQ, double minQ, double voltage, double target) {
    return (q >= maxQ && voltage >= target) || (q <= minQ && voltage <= target);
}

void ReportRecovery(const LimitPass& pass, const NetBus& generator) {
    if (!pass.sink) return;
    const std::string text = FormatInCLocale("Generator %s has recovered voltage control15", generator.name.c_str());
    pass.sink->AddMessage(IMessageSink::Warning, text.c_str());
}

// A generator held at one limit (reactive "Q", armature "I" or field "E")
// that breaks another has no mode left to switch to.
void StopAtSecondLimit(const LimitPass& pass, const NetBus& generator) {
    const char control = generator.control;
    if (control != 'Q' && control != 'E' && control != 'I') return;
    const double q = generator.generationQ;
    const char* broken = ModelLimitBroken(generator, pass.sw);
    if (!broken && control != 'Q' && pass.sw.generatorReactiveLimits &&
        (q > generator.effectiveMaxQ || q < generator.effectiveMinQ))
        broken = "reactive";
    if (!broken) return;
    const char* held = control == 'E' ? "field" : control == 'I' ? "armature current" : "reactive";
    std::fprintf(pass.solver.Diagnostics(), "Generator %s is held at its %s limit and exceeds its %s limit\n",
                 generator.name.c_str(), held, broken);
    pass.solver.Abort(1);
}

// The limit that a generator holding a voltage has met, its held quantity
// set there: 'Q' reactive (the limits the apparent-power limit leaves),
// then 'I' armature current and 'E' field of its model; 0 none.
char VoltageControlLimit(const LimitPass& pass, NetBus& generator) {
    const double q = generator.generationQ;
    if (pass.sw.generatorReactiveLimits && (q >= generator.effectiveMaxQ || q <= generator.effectiveMinQ)) {
        generator.generationQ = q >= generator.effectiveMaxQ ? generator.effectiveMaxQ : generator.effectiveMinQ;
        return 'Q';
    }
    return HoldModelAtLimit(generator, pass.sw);
}

// Whether a generator held at a limit may take its voltage control back:
// its voltage (or its remote bus's) has passed the target on the side where
// the limit no longer binds.
bool VoltageRecoveryDue(const LimitPass& pass, const NetBus& generator, double voltage, double target) {
    if (!pass.sw.recovery) return false;
    if (generator.control == 'Q')
        return pass.sw.generatorReactiveLimits && RecoveryDue(generator.generationQ, generator.effectiveMaxQ,
                                                              generator.effectiveMinQ, voltage, target);
    return (generator.control == 'I' || generator.control == 'E') && ModelRecoveryDue(generator, voltage, target);
}

// The remote reactive unknown of a regulated bus, from the output of one of
// its generators.
void SetRemoteReactive(NetBus& regulated, const NetBus& generator) {
    const double share = RemoteShare(generator);
    if (share != 0.0) regulated.EditExtras().regulatedGenerationQ = generator.generationQ / share;
}

// A generator that holds a remote bus's voltage together with others. The
// regulated bus counts the generators still holding it; when the last one
// meets a limit, its own voltage floats (count -1 until the end of the
// pass, so that no generator recovers in the pass that lost it).
bool SwitchRemoteGenerator(LimitPass& pass, NetBus& generator, bool& lostLast) {
    NetBus* regulated = generator.extras().remoteBus;
    if (!regulated) return false;
    NetBus& r = *regulated;
    // Its count of generators, in the side record that a generator's
    // registration made.
    int& holding = r.EditExtras().regulatingGeneratorCount;

    if (generator.control == 'V') {
        const char limit = VoltageControlLimit(pass, generator);
        if (!limit) return false;
        generator.control = limit;
        --pass.network.generatorBusCount;
        if (--holding < 1) {
            holding = -1;
            r.voltageFree = true;
            r.voltageTarget = r.voltage;
            SetRemoteReactive(r, generator);
            lostLast = true;
        }
        return true;
    }
    // A reactive limit gives way only while no other generator holds the
    // bus; a model limit while none does.
    const bool held = generator.control == 'Q' ? holding == 0 : holding < 1;
    if (held && VoltageRecoveryDue(pass, generator, r.voltage, r.voltageTarget)) {
        generator.control = 'V';
        ++pass.network.generatorBusCount;
        if (++holding == 1) {
            r.voltageFree = false;
            r.voltage = r.voltageTarget;
            SetRemoteReactive(r, generator);
            ReportRecovery(pass, generator);
        }
        return true;
    }
    return false;
}

// A "Z" bus at its own reactive limit becomes the susceptance that gives
// that output at its present voltage.
bool SwitchZBus(LimitPass& pass, NetBus& bus) {
    if (!pass.sw.zBusReactiveLimits) return false;
    const double q = bus.generationQ;
    if (bus.control == 'V' && (q >= bus.maxQ || q <= bus.minQ)) {
        bus.generationQ = q >= bus.maxQ ? bus.maxQ : bus.minQ;
        --pass.network.zBusCount;
        bus.control = 'Q';
        bus.voltageFree = true;
        bus.equivalentB = bus.generationQ / (bus.voltage * bus.voltage);
        bus.voltageTarget = bus.voltage;
        return true;
    }
    if (pass.sw.recovery && bus.control == 'Q' &&
        RecoveryDue(q, bus.maxQ, bus.minQ, bus.voltage, bus.voltageTarget)) {
        bus.voltage = bus.voltageTarget;
        bus.control = 'V';
        bus.voltageFree = false;
        ++pass.network.zBusCount;
        return true;
    }
    return false;
}

// A machine held at its voltage with E stuck at its lower field limit
// absorbs what the voltage asks by turning its rotor on, past the angle
// where the power it can give at that E peaks (a small E brings the peak
// down towards its power). Switched to field control there, Newton's
// method follows the rotor to the state of that E beyond the peak, below
// the voltage target, which gives the voltage control back, and the modes
// hunt. The state it runs in at that E lies before the peak, above the
// target: its field control starts from there.
void LeaveUnderExcitedPastPullOut(NetBus& generator) {
    const NetGenerator& m = *generator.generator;
    if (m.e == m.minField && m.e != m.maxField) SettleBeforePullOutAngle(generator);
}

// A generator that holds its own voltage: at a reactive limit, or at an
// armature or field limit of its model, the voltage floats from where it
// stands, and the target it had comes back with recovery. A "G" generator here (remote control off) keeps its remote bus,
// which a written case file still names.
bool SwitchLocalGenerator(LimitPass& pass, NetBus& generator) {
    if (generator.control == 'V') {
        const char limit = VoltageControlLimit(pass, generator);
        if (!limit) return false;
        if (limit == 'E' && pass.plainPowerFlow) LeaveUnderExcitedPastPullOut(generator);
        generator.voltageTarget = generator.voltage;
        generator.control = limit;
        generator.voltageFree = true;
        --pass.network.generatorBusCount;
        return true;
    }
    if (VoltageRecoveryDue(pass, generator, generator.voltage, generator.voltageTarget)) {
        generator.voltage = generator.voltageTarget;
        generator.control = 'V';
        generator.voltageFree = false;
        ++pass.network.generatorBusCount;
        ReportRecovery(pass, generator);
        return true;
    }
    return false;
}

// A bus with scheduled reactive power whose generator model meets its
// armature or field limit: the quantity is held there and the reactive
// generation floats, until it would pass its schedule again.
bool SwitchScheduledQModel(LimitPass& pass, NetBus& bus) {
    if (bus.control == 'Q') {
        const char limit = HoldModelAtLimit(bus, pass.sw);
        if (!limit) return false;
        bus.control = limit;
        bus.scheduledQ = bus.generationQ;
        ++pass.network.generatorBusCount;
        return true;
    }
    if (pass.sw.recovery && (bus.control == 'I' || bus.control == 'E') &&
        ModelRecoveryDue(bus, bus.generationQ, bus.scheduledQ)) {
        bus.generationQ = bus.scheduledQ;
        bus.control = 'Q';
        --pass.network.generatorBusCount;
        return true;
    }
    // Held at a voltage, armature or field limit, it cannot break another.
    if (const char* broken = ModelLimitBroken(bus, pass.sw)) {
        std::fprintf(pass.solver.Diagnostics(), "Bus %s is held at a limit and exceeds its %s limit\n",
                     bus.name.c_str(), broken);
        pass.solver.Abort(1);
    }
    return false;
}

// A bus with scheduled reactive power: at a voltage limit the voltage is
// held there and the reactive power floats; it comes back to its schedule
// once it would pass it.
bool SwitchScheduledQBus(LimitPass& pass, NetBus& bus) {
    if (pass.sw.voltageLimits) {
        const double v = bus.voltage;
        // At or beyond: the step limits stop the voltage exactly at a limit.
        if (bus.control == 'Q' && (v >= bus.maxVoltage || v <= bus.minVoltage)) {
            bus.voltage = v >= bus.maxVoltage ? bus.maxVoltage : bus.minVoltage;
            bus.control = 'V';
            bus.scheduledQ = bus.generationQ;
            bus.voltageFree = false;
            ++pass.network.generatorBusCount;
            return true;
        }
        const double q = bus.generationQ;
        const double scheduled = bus.scheduledQ;
        if (pass.sw.recovery && bus.control == 'V' &&
            ((v == bus.maxVoltage && q >= scheduled) || (v == bus.minVoltage && q <= scheduled))) {
            bus.generationQ = scheduled;
            bus.control = 'Q';
            bus.voltageFree = true;
            --pass.network.generatorBusCount;
            return true;
        }
        // Held at its field or armature limit, the voltage cannot also
        // leave its band.
        if ((bus.control == 'E' || bus.control == 'I') && (v > bus.maxVoltage || v < bus.minVoltage)) {
            std::fprintf(pass.solver.Diagnostics(), "Bus %s is held at its %s limit and leaves its voltage limits\n",
                         bus.name.c_str(), bus.control == 'E' ? "field" : "armature current");
            pass.solver.Abort(1);
        }
    }
    return bus.generator && SwitchScheduledQModel(pass, bus);
}

// A switched bank holding a bus's voltage within its limits: at a limit it
// switches one step, a capacitive bank adding a step to raise the voltage
// and dropping one to lower it, a reactor bank the other way round. The
// sign of the first step tells which; a first step of 0 (a new bank) says
// nothing, and the bank's kind decides. Steps 0 .. count-1 of the bank's table are valid; the
// first is always in. A bank that has no step left in the direction needed
// lets the voltage go: "m" below the band, "M" above.
bool SwitchBankStep(LimitPass& pass, NetBus& bus) {
    NetBus* owner = bus.extras().bankBus;
    if (!owner || owner->extras().bankStepCount < 1) return false;
    NetBus& bank = *owner;
    const double v = bus.voltage;

    if (bus.control == 'X') {
        const bool low = v <= bus.minVoltage;
        if (!low && v < bus.maxVoltage) return false;
        const double first = bank.extras().bankSteps[0];
        const bool capacitive = first != 0.0 ? first > 0.0 : bank.extras().capacitorBank;
        bool outOfSteps = false;
        int move = 0;
        if (low == capacitive) {
            if (bank.extras().bankStep + 1 < bank.extras().bankStepCount) {
                ++bank.EditExtras().bankStep;
                bank.shuntB += bank.extras().bankSteps[static_cast<std::size_t>(bank.extras().bankStep)];
                move = 1;
            } else {
                outOfSteps = true;
            }
        } else {
            if (bank.extras().bankStep > 0) {
                bank.shuntB -= bank.extras().bankSteps[static_cast<std::size_t>(bank.extras().bankStep)];
                --bank.EditExtras().bankStep;
                move = -1;
            }
            outOfSteps = bank.extras().bankStep < 1;
        }
        // Told if the run then fails: a bank whose one step carries the
        // voltage across the band switches back and forth for good.
        if (move != 0) {
            NetBusExtras& extras = bank.EditExtras();
            if (extras.bankLastMove == -move) extras.bankSwitchedBack = true;
            extras.bankLastMove = move;
        }
        if (outOfSteps) {
            bus.control = low ? 'm' : 'M';
            --pass.network.bankBusCount;
        }
        return true;
    }
    if (pass.sw.recovery && ((bus.control == 'M' && v <= bus.maxVoltage) || (bus.control == 'm' && v >= bus.minVoltage))) {
        bus.control = 'X';
        ++pass.network.bankBusCount;
        return true;
    }
    return false;
}

}  // namespace

int Solver::CheckTapLimits() {
    LimitPass pass{*this, *network_, switches_, sink_};
    int switched = 0;
    for (const auto& bus : network_->buses)
        for (const AdjacencyNode& node : bus->regulatingBranches)
            if (SwitchTransformer(pass, *bus, *node.branch)) switched = 1;
    // A mode that switched changes what the bus's voltage column holds.
    if (switched) ClassifyBuses();
    return switched;
}

// A transformer holding its bus's voltage past the largest load at which
// its ratio can hold it: there a ratio moved towards that voltage draws more
// reactive power through the network than it passes on and moves the bus
// away, no state holds the bus, and Newton's method stalls with the ratio
// inside its limits. A tap changer runs on to its limit: so does the
// transformer whose bus misses the most reactive power, to the limit that
// raises its bus's voltage where the bus is held at the bottom of its band
// (lowers it at the top; without a band, raises it where the bus lacks
// reactive power), and the bus floats. Plain power flows only: the curves
// and the point of collapse meet that load as a fold of the curve. True
// when one stopped.
bool Solver::ParkTapThatCannotHold(Loads loads) {
    if (quiet_ || tapsWalked_ || !switches_.tapLimits || continuation_ || extendedRows_) return false;
    NetBus* owner = nullptr;
    NetBranch* parked = nullptr;
    double missing = 0.0;
    for (const auto& bus : network_->buses)
        for (const AdjacencyNode& node : bus->regulatingBranches) {
            if (node.branch->code != "R") continue;
            const double q = mismatch_[static_cast<std::size_t>(bus->firstVariable + 1)];
            if (std::fabs(q) <= std::fabs(missing)) continue;
            owner = bus.get();
            parked = node.branch;
            missing = q;
        }
    if (!parked) return false;
    const bool band = owner->maxVoltage > owner->minVoltage;
    const bool raise = band && owner->voltage <= owner->minVoltage + kBandMargin   ? true
                       : band && owner->voltage >= owner->maxVoltage - kBandMargin ? false
                                                                                   : missing < 0.0;
    // Parked where it stands first, so that the network tells which way
    // its ratio moves the bus.
    const std::string ownerCode = owner->code;
    ParkAtRatioLimit(*network_, *owner, *parked, parked->tap);
    ClassifyBuses();
    const std::optional<double> limit = RatioLimitMoving(*parked, raise, loads);
    if (!limit) {
        parked->code = std::string("R");
        ++network_->voltageRegulatingCount;
        owner->code = ownerCode;
        owner->voltageFree = false;
        ClassifyBuses();
        return false;
    }
    parked->tap = *limit;
    return true;
}

// An "R" transformer whose ratio was rising (`rising`) or falling goes on to
// the limit it was moving towards, and its bus floats.
void Solver::ParkTapMoving(NetBranch& branch, bool rising) {
    const NetRegulation& limits = branch.regulation();
    ParkAtRatioLimit(*network_, *limits.regulatedBus, branch, RatioLimitTowards(limits, rising));
    ClassifyBuses();
    parkedLast_ = &branch;
}

// An "R" transformer keeps its present ratio and its bus floats, so that
// the network tells how that ratio moves the bus.
void Solver::FixTapWhereItStands(NetBranch& branch) {
    ParkAtRatioLimit(*network_, *branch.regulation().regulatedBus, branch, branch.tap);
    ClassifyBuses();
}

// Whether the bus of the transformer parked last lies inside its voltage
// band on a state solved with the tap parked: a ratio within its limits
// then holds the bus there, and the tap had no cause to go to its limit
// (the state is one of a family that only the parking reaches). A bus
// within kBandMargin of an edge lies at it: parked at a fold that its
// ratio's limit makes, the bus stays at the edge it was held at, a hair to
// either side.
bool Solver::ParkedTapLeftItsBusInItsBand() const {
    if (!parkedLast_) return false;
    const NetBus& bus = *parkedLast_->regulation().regulatedBus;
    return bus.maxVoltage > bus.minVoltage && bus.voltage > bus.minVoltage + kBandMargin &&
           bus.voltage < bus.maxVoltage - kBandMargin;
}

// Whether an "R" transformer holds its bus's voltage, its ratio free
// within its limits.
bool Solver::SomeTapHoldsItsBus() const {
    if (!switches_.tapLimits) return false;
    for (const auto& bus : network_->buses)
        for (const AdjacencyNode& node : bus->regulatingBranches)
            if (node.branch->code == "R") return true;
    return false;
}

// Whether an "R" transformer holds its bus, or a band transformer may come
// to hold it where its bus leaves its band.
bool Solver::SomeTapMayHoldItsBus() const {
    if (!switches_.tapLimits) return false;
    for (const auto& bus : network_->buses)
        for (const AdjacencyNode& node : bus->regulatingBranches) {
            const std::string& code = node.branch->code;
            if (code == "R" || (code == "RV" && switches_.voltageTransformerControl)) return true;
        }
    return false;
}

// The ratios of the branches where a curve or the point of collapse
// starts, against which a fold tells which way each ratio has moved.
void Solver::NoteRatiosAtStart() {
    ratiosAtStart_.clear();
    for (const auto& branch : network_->branches) ratiosAtStart_.push_back(branch->tap);
}

// At a fold of the curve the `index`th "R" transformer (in the buses'
// order) goes on to the limit its ratio has moved towards since the start;
// one that has not moved goes to the limit that raises its bus, or lowers
// it where the bus is held at the top of its band. False when there is no
// such transformer.
bool Solver::ParkHeldTapAtFold(int index) {
    if (!switches_.tapLimits) return false;
    for (const auto& bus : network_->buses)
        for (const AdjacencyNode& node : bus->regulatingBranches) {
            if (node.branch->code != "R" || index-- > 0) continue;
            const NetBranch& branch = *node.branch;
            double moved = 0.0;
            const auto place = std::find_if(network_->branches.begin(), network_->branches.end(),
                                            [&](const auto& listed) { return listed.get() == &branch; });
            const auto k = static_cast<std::size_t>(place - network_->branches.begin());
            if (k < ratiosAtStart_.size()) moved = branch.tap - ratiosAtStart_[k];
            const bool raise = !(bus->maxVoltage > 0.0 && bus->voltage >= bus->maxVoltage);
            ParkAtRatioLimit(*network_, *bus, *node.branch, branch.tap);
            ClassifyBuses();
            // Where the network does not tell, the tap goes up.
            const std::optional<double> towards =
                moved != 0.0 ? std::nullopt : RatioLimitMoving(*node.branch, raise, Loads::Models);
            node.branch->tap = moved != 0.0 ? RatioLimitTowards(branch.regulation(), moved > 0.0)
                                            : towards.value_or(RatioLimitTowards(branch.regulation(), true));
            parkedLast_ = node.branch;
            return true;
        }
    return false;
}

int Solver::CheckBusLimits() {
    const RunSwitches& sw = switches_;
    if (!(sw.voltageLimits || sw.fieldLimits || sw.armatureLimits || sw.xBusShunts)) return 0;
    LimitPass pass{*this, *network_, sw, sink_};
    int switched = 0;
    for (const auto& bus : network_->buses) {
        if (CodeHas(bus->code, "V") && SwitchScheduledQBus(pass, *bus)) switched = 1;
        if (CodeHas(bus->code, "X") && sw.xBusShunts && SwitchBankStep(pass, *bus)) switched = 1;
    }
    if (switched) ClassifyBuses();
    return switched;
}

// Generators by the way they hold a voltage: remotely with others, as a
// "Z" bus, or locally (the slack among them). The reactive limits are the
// ones the step limits left after the apparent-power limit.
int Solver::CheckGeneratorLimits() {
    const RunSwitches& sw = switches_;
    if (!(sw.generatorReactiveLimits || sw.fieldLimits || sw.armatureLimits || sw.zBusReactiveLimits)) return 0;
    LimitPass pass{*this, *network_, sw, sink_, !continuation_ && !extendedRows_};
    int switched = 0;
    bool lostLast = false;
    for (const auto& owned : network_->buses) {
        NetBus& bus = *owned;
        if (bus.generatorLimitIndex == 1) bus.generatorLimitIndex = 2;
        const std::string& code = bus.code;
        bool switchedHere = false;
        if (sw.remoteVoltageControl && CodeHas(code, "G"))
            switchedHere = SwitchRemoteGenerator(pass, bus, lostLast);
        else if (CodeHas(code, "Z") && !CodeHas(code, "QS"))
            switchedHere = SwitchZBus(pass, bus);
        else if (CodeHas(code, "QSG"))
            switchedHere = SwitchLocalGenerator(pass, bus);
        else
            continue;
        if (switchedHere) switched = 1;
        StopAtSecondLimit(pass, bus);
    }
    // A regulated bus that lost its last generator in this pass may take
    // one back from the next pass on.
    if (lostLast)
        for (const auto& bus : network_->buses)
            if (CodeHas(bus->code, "C") && bus->extras().regulatingGeneratorCount < 0)
                bus->EditExtras().regulatingGeneratorCount = 0;
    if (switched) ClassifyBuses();
    return switched;
}
