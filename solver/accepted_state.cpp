#include "accepted_state.h"

#include <cmath>

#include "solution_values.h"

namespace {

// A voltage comes back from the host's records as the same number; loads
// and generation in MW, multiplied and divided by the MVA base, differ by
// rounding at most (p.u.).
constexpr double kVoltageMatch = 1e-9;
constexpr double kPowerMatch = 1e-6;

}  // namespace

void AcceptedState::Save(const Network& network, const std::vector<double*>& deviceValues) {
    state_.Save(network, 0.0, deviceValues);
    modes_.Save(network);
    // Sized once and written in place: a study saves every step.
    schedules_.resize(network.buses.size());
    auto saved = schedules_.begin();
    for (const auto& bus : network.buses)
        *saved++ = {bus->scheduledP, bus->loadP, bus->loadQ, bus->loadPolynomial, bus->loadModelP, bus->loadModelQ};
    held_ = true;
}

void AcceptedState::Restore(Network& network) const {
    modes_.Restore(network);
    double lambda = 0.0;
    state_.Restore(network, lambda);
    std::size_t i = 0;
    for (const auto& bus : network.buses) {
        const Schedule& saved = schedules_[i++];
        bus->scheduledP = saved.scheduledP;
        bus->loadP = saved.loadP;
        bus->loadQ = saved.loadQ;
        bus->loadPolynomial = saved.loadPolynomial;
        bus->loadModelP = saved.loadModelP;
        bus->loadModelQ = saved.loadModelQ;
    }
}

bool AcceptedState::HandedBackBy(std::span<const BusRecord> records, double mvaBase) const {
    if (!held_ || records.size() != schedules_.size()) return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const BusRecord& record = records[i];
        const Schedule& saved = schedules_[i];
        const double v = state_.BusVoltage(i);
        // The load as the result cursor hands it out: at the bus's voltage.
        const bool same = std::fabs(record.voltage - v) <= kVoltageMatch &&
                          std::fabs(record.generationP / mvaBase - state_.BusGenerationP(i)) <= kPowerMatch &&
                          std::fabs(record.loadP / mvaBase - LoadAt(saved.loadModelP, v, 0.0)) <= kPowerMatch &&
                          std::fabs(record.loadQ / mvaBase - LoadAt(saved.loadModelQ, v, 0.0)) <= kPowerMatch;
        if (!same) return false;
    }
    return true;
}
