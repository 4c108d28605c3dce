#pragma once

#include <array>
#include <string>
#include <vector>

#include "network.h"

// What the limit checks switch on the network's controls: each bus's code,
// control and held voltage or reactive power, the step of each switched
// bank with the susceptance it puts in, the transformers' codes, the counts
// of controlled buses and regulating transformers, each converter's control
// codes with the references and ratio limits its switching holds to, and
// the modes of the SVCs, TCSCs and STATCOMs with what a TCSC's mode holds;
// kept in list order so that a saved point comes back with the modes it
// was solved in. The values the modes hold at their limits are the state
// (NetworkSnapshot). The network must keep its lists; the caller
// classifies the buses again.
class ControlModes {
public:
    void Save(const Network& network);
    void Restore(Network& network) const;
    // Whether a transformer that kept its bus within its band in these
    // modes holds the bus at an edge of the band on `network`.
    bool BandTransformerHoldsItsBusNow(const Network& network) const;

private:
    struct BusModes {
        std::string code;
        char control;
        bool voltageFree;
        double voltageTarget, scheduledQ, equivalentB, shuntB;
        int regulatingGeneratorCount, bankStep;
    };
    std::vector<BusModes> buses_;
    struct ConverterModes {
        std::array<std::string, 2> modes;
        double vdReference, alphaReference, gammaReference, minTap, maxTap;
    };
    struct TcscModes {
        std::string code;
        double susceptanceTarget;
    };
    std::vector<std::string> branchCodes_;
    std::vector<ConverterModes> converters_;
    std::vector<std::string> svcCodes_;
    std::vector<TcscModes> tcscs_;
    std::vector<std::string> statcomCodes_;
    int generatorBusCount_ = 0;
    int bankBusCount_ = 0;
    int zBusCount_ = 0;
    int regulatingCount_ = 0;
    int voltageRegulatingCount_ = 0;
};
