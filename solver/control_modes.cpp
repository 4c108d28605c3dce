/*
 * Saves the control modes that the limit checks switch, then writes them back by list position.
 * Save records each bus's code, control, held values and bank step, plus branch codes, converter
 * modes with references and tap limits, SVC, TCSC and STATCOM codes, and the network's counts of
 * controlled buses. Restore pairs saved entries with the network's elements by index.
 * BandTransformerHoldsItsBusNow compares saved branch codes with the current ones in the same way.
 */
#include "control_modes.h"

void ControlModes::Save(const Network& network) {
    // Each list is cleared first, so a second Save replaces the earlier point instead of appending
    // to it.
    buses_.clear();
    buses_.reserve(network.buses.size());
    for (const auto& bus : network.buses)
        buses_.push_back({bus->code, bus->control, bus->voltageFree, bus->voltageTarget, bus->scheduledQ,
                          bus->equivalentB, bus->shuntB, bus->extras().regulatingGeneratorCount,
                          bus->extras().bankStep});
    branchCodes_.clear();
    branchCodes_.reserve(network.branches.size());
    for (const auto& branch : network.branches) branchCodes_.push_back(branch->code);
    converters_.clear();
    for (const auto& c : network.converters)
        converters_.push_back({c->modes, c->vdReference, c->alphaReference, c->gammaReference, c->minTap, c->maxTap});
    svcCodes_.clear();
    for (const auto& svc : network.svcs) svcCodes_.push_back(svc->controlCode);
    tcscs_.clear();
    for (const auto& tcsc : network.tcscs) tcscs_.push_back({tcsc->controlCode, tcsc->susceptanceTarget});
    statcomCodes_.clear();
    for (const auto& statcom : network.statcoms) statcomCodes_.push_back(statcom->controlCode);
    generatorBusCount_ = network.generatorBusCount;
    bankBusCount_ = network.bankBusCount;
    zBusCount_ = network.zBusCount;
    regulatingCount_ = network.regulatingCount;
    voltageRegulatingCount_ = network.voltageRegulatingCount;
}

void ControlModes::Restore(Network& network) const {
    // The index is bounded by both lists, so only common positions are restored: with 10 saved
    // buses and 8 now, buses 0 to 7 get their modes and the extra saved entries are ignored.
    for (std::size_t i = 0; i < buses_.size() && i < network.buses.size(); ++i) {
        NetBus& bus = *network.buses[i];
        const BusModes& saved = buses_[i];
        bus.code = saved.code;
        bus.control = saved.control;
        bus.voltageFree = saved.voltageFree;
        bus.voltageTarget = saved.voltageTarget;
        bus.scheduledQ = saved.scheduledQ;
        bus.equivalentB = saved.equivalentB;
        // A switched bank's steps are part of the bus's shunt.
        bus.shuntB = saved.shuntB;
        // A bus without extras had none when saved (they are never taken
        // away): nothing of them to restore.
        if (bus.HasExtras()) {
            NetBusExtras& extras = bus.EditExtras();
            extras.regulatingGeneratorCount = saved.regulatingGeneratorCount;
            extras.bankStep = saved.bankStep;
        }
    }
    for (std::size_t i = 0; i < branchCodes_.size() && i < network.branches.size(); ++i)
        network.branches[i]->code = branchCodes_[i];
    for (std::size_t i = 0; i < converters_.size() && i < network.converters.size(); ++i) {
        NetConverter& c = *network.converters[i];
        const ConverterModes& saved = converters_[i];
        c.modes = saved.modes;
        c.vdReference = saved.vdReference;
        c.alphaReference = saved.alphaReference;
        c.gammaReference = saved.gammaReference;
        c.minTap = saved.minTap;
        c.maxTap = saved.maxTap;
    }
    for (std::size_t i = 0; i < svcCodes_.size() && i < network.svcs.size(); ++i)
        network.svcs[i]->controlCode = svcCodes_[i];
    for (std::size_t i = 0; i < tcscs_.size() && i < network.tcscs.size(); ++i) {
        network.tcscs[i]->controlCode = tcscs_[i].code;
        network.tcscs[i]->susceptanceTarget = tcscs_[i].susceptanceTarget;
    }
    for (std::size_t i = 0; i < statcomCodes_.size() && i < network.statcoms.size(); ++i)
        network.statcoms[i]->controlCode = statcomCodes_[i];
    // These counts are copied back as they were saved, not recomputed from the restored codes.
    network.generatorBusCount = generatorBusCount_;
    network.bankBusCount = bankBusCount_;
    network.zBusCount = zBusCount_;
    network.regulatingCount = regulatingCount_;
    network.voltageRegulatingCount = voltageRegulatingCount_;
}

bool ControlModes::BandTransformerHoldsItsBusNow(const Network& network) const {
    std::size_t k = 0;
    for (const auto& branch : network.branches) {
        // This returns true at the first position whose saved code was "RV" and whose current code
        // is "R". Here k counts every branch, so branches beyond the saved list never match.
        if (k < branchCodes_.size() && branchCodes_[k] == "RV" && branch->code == "R") return true;
        ++k;
    }
    return false;
}
