#include "bus_card.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// A value in its field of the card with as many of its decimals as fit: an
// open reactive limit such as -99999 Mvar keeps its columns with one
// decimal fewer, where a wider number would move every field after it.
std::string Fixed(int width, int decimals, double value) {
    char text[64];
    for (int d = decimals; d >= 0; --d) {
        const int length = std::snprintf(text, sizeof text, "%#*.*f", width, d, value);
        if (length <= width) break;
    }
    return text;
}

// Mvar of a switched bank at its present step, at 1 p.u.: the value at
// step 0 and the first `bankStep` steps of its groups.
double BankMvarAtStep(const BusRecord& record) {
    double total = record.firstBankBlock;
    long long remaining = record.bankStep;
    for (int i = 1; i < record.bankBlockCount && remaining > 0; ++i) {
        const BankBlock& group = record.bankBlocks[i];
        const long long taken = std::min<long long>(remaining, std::max(group.count, 0));
        total += static_cast<double>(taken) * group.mvar;
        remaining -= taken;
    }
    return total;
}

}  // namespace

int BusCard::TypeOfKind(int kind) {
    if (kind == 0) return kSwingType;
    if (kind == 7) return kVoltageLimitedType;
    return kind == 4 || kind == 5 || kind == 8 ? kGeneratorType : kLoadType;
}

BusCard BusCard::OfRecord(const BusRecord& record, int number, double mvaBase) {
    BusCard card;
    card.number = number;
    card.name = record.name ? record.name : "";
    card.type = TypeOfKind(record.kind);
    card.voltage = record.voltageCopy;
    card.angle = record.angle;
    card.loadP = record.loadP;
    card.loadQ = record.loadQ;
    card.generationP = card.type == kSwingType ? 0.0 : record.generationP;
    card.generationQ = card.type == kLoadType || card.type == kVoltageLimitedType ? record.generationQ : 0.0;
    card.baseKv = record.baseKv;
    card.desiredVoltage = record.voltage;
    card.shuntG = record.shuntG;
    card.shuntB = record.shuntB;
    const bool bank = card.type == kVoltageLimitedType && record.bankBlocks && record.bankBlockCount > 0;
    if (bank) card.shuntB += BankMvarAtStep(record) / mvaBase;
    // A bank that its last solve left out of steps lets its voltage go: the
    // load bus with the shunt it has. Only the bank's own state says so; a
    // bus's voltage may be one that no solve gave.
    if (bank && record.bankOutOfSteps != 0) card.type = kLoadType;
    if (card.type == kVoltageLimitedType) {
        card.maxQ = record.maxVoltage;
        card.minQ = record.minVoltage;
    } else {
        card.maxQ = record.maxQ;
        card.minQ = record.minQ;
    }
    card.remoteBus = card.type == kGeneratorType ? number : 0;
    return card;
}

std::string BusCard::Text() const {
    std::string word = name;
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    word.erase(word.begin(), std::find_if_not(word.begin(), word.end(), blank));
    word.erase(std::find_if_not(word.rbegin(), word.rend(), blank).base(), word.end());
    std::replace(word.begin(), word.end(), ' ', '_');
    if (word.size() > 12) word.resize(12);

    char text[64];
    std::snprintf(text, sizeof text, "%4d %-12s %2d %2d %2d", number, word.c_str(), 1, 1, type);
    std::string card = text;
    card += Fixed(7, 4, voltage);
    card += Fixed(7, 2, angle);
    card += Fixed(9, 2, loadP);
    card += Fixed(9, 2, loadQ);
    card += Fixed(9, 2, generationP);
    card += Fixed(8, 2, generationQ);
    card += ' ' + Fixed(7, 2, baseKv);
    card += ' ' + Fixed(6, 4, desiredVoltage);
    // A voltage band keeps the decimals a band is given with.
    const int limitDecimals = type == kVoltageLimitedType ? 4 : 2;
    card += Fixed(8, limitDecimals, maxQ);
    card += Fixed(8, limitDecimals, minQ);
    card += Fixed(8, 4, shuntG);
    card += Fixed(8, 4, shuntB);
    std::snprintf(text, sizeof text, "%5d", remoteBus);
    return card + text;
}
