#pragma once

#include <array>
#include <span>
#include <vector>

#include "control_modes.h"
#include "network.h"
#include "network_records.h"
#include "network_snapshot.h"

// A state of the whole network between two solves of a host study: the
// state and what is derived from it, every control's mode, and each bus's
// schedule (its generation and its load with what the solves draw it by),
// so that the study can go back to it exactly and its next solve starts as
// the solve that reached it ended. Buses in list order; the network must
// keep its lists and devices.
class AcceptedState {
public:
    void Save(const Network& network, const std::vector<double*>& deviceValues);
    // The caller classifies the buses again.
    void Restore(Network& network) const;
    bool Held() const { return held_; }
    void Forget() { held_ = false; }
    // Whether the host's bus records (MW, Mvar, p.u.; in list order, one per
    // bus) hand back this point: the same voltages, generation and loads.
    bool HandedBackBy(std::span<const BusRecord> records, double mvaBase) const;

private:
    struct Schedule {
        double scheduledP, loadP, loadQ;
        std::array<double, 6> loadPolynomial;
        LoadModel loadModelP, loadModelQ;
    };
    NetworkSnapshot state_;
    ControlModes modes_;
    std::vector<Schedule> schedules_;
    bool held_ = false;
};
