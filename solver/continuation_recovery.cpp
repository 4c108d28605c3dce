#include <algorithm>

#include "solver.h"

// Generators held at a reactive limit on their way back to their
// set-points along the curve. A generator held at its lower limit with its
// voltage above its set-point takes its voltage back where the voltage
// falls to it (at the upper limit, where it rises to it); the curve may
// turn there and climb again.

// `before`: the bus's voltage at the base point of the last step.
bool Solver::ReturnsToItsTarget(const NetBus& bus, double before) const {
    if (bus.voltageColumn != VoltageColumn::GeneratorVoltage || bus.control != 'Q') return false;
    const double v = bus.voltage;
    const double target = bus.voltageTarget;
    if (bus.generationQ <= bus.effectiveMinQ && v >= target && v < before) return true;
    return bus.generationQ >= bus.effectiveMaxQ && v <= target && v > before;
}

// The generators whose voltages the last step moved towards their
// set-points, however far from them.
std::vector<NetBus*> Solver::GeneratorsReturningToTheirTargets() const {
    std::vector<NetBus*> returning;
    std::size_t index = 0;
    for (const auto& bus : network_->buses)
        if (ReturnsToItsTarget(*bus, curve_.base.BusVoltage(index++))) returning.push_back(bus.get());
    return returning;
}

// The power flow at the present load (lambda held by a parameter row
// without a tangent) with the generators `returning` back at their
// set-points. Answers its iterations where it solves with each of them
// inside its reactive limits, else <= 0; the caller restores the point.
int Solver::SolveWithVoltagesTakenBack(const std::vector<NetBus*>& returning) {
    for (NetBus* bus : returning) {
        bus->voltage = bus->voltageTarget;
        bus->control = 'V';
        bus->voltageFree = false;
        ++network_->generatorBusCount;
    }
    ClassifyBuses();
    std::fill(curve_.tangent.begin(), curve_.tangent.end(), 0.0);
    curve_.parameterStep = 0.0;
    const int result = SolvePowerFlow(1, Reorder::Yes, Refresh::EveryIteration, Loads::Models);
    if (result <= 0) return result;
    const bool insideLimits = std::all_of(returning.begin(), returning.end(), [](const NetBus* bus) {
        return bus->generationQ > bus->effectiveMinQ && bus->generationQ < bus->effectiveMaxQ;
    });
    return insideLimits ? result : -1;
}
