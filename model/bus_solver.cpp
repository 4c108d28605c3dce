// The bus for the solver: its record summed from the attached elements, its
// IEEE common-format card, the generation written back, and the flow balance
// of the switches in a bus group.

#include <algorithm>
#include <cstdio>
#include <span>

#include "bus.h"
#include "bus_card.h"
#include "element_key.h"
#include "generator.h"
#include "load.h"
#include "message_sink.h"
#include "power_system.h"
#include "switch_flow.h"

namespace {

// The ± limit, in MW and Mvar, that a network-equivalent bus gets for both P and Q in place of
// summed generator limits.
constexpr double kUnlimited = 999999.0;

// The value array of an attached element; null when it has none.
const double* ValuesOf(IElement& element) {
    // The flags pointer is asked for only because the call fills both. An element that reports an
    // empty span, as the element base does, yields null, and FillSolverRecord then skips it.
    std::span<double> values;
    std::vector<std::uint8_t>* flags = nullptr;
    element.GetValuesAndFlags(values, flags);
    return values.empty() ? nullptr : values.data();
}

// The shunt admittance an attached element adds to its bus: MW (G) and Mvar
// (B) at 1 p.u. A reactor's Mvar is stored negative (inductive) and a
// capacitor's positive, so every kind is added as stored and the solver's
// record and the IEEE card carry the same sign.
struct ShuntMvar {
    double g = 0.0;
    double b = 0.0;
};
// A general shunt gives G from values[0] and B from values[1]. Capacitors and reactors give only B
// from values[1]. Any other category adds nothing. The caller divides by the MVA base: a 20 Mvar
// capacitor on a 100 MVA base adds b = 0.2 p.u.
ShuntMvar ShuntOf(int category, const double* values) {
    switch (category) {
        case Category::Shunt: return {values[0], values[1]};
        case Category::Capacitor:
        case Category::Reactor: return {0.0, values[1]};
        default: return {};
    }
}

// Nothing is reported without an owner or a message sink. The buffer is the name's length plus 160
// characters, room for the fixed text of the formats used here, and snprintf truncates anything
// longer.
void Report(PowerSystem* owner, int level, const char* format, const std::string& name) {
    IMessageSink* sink = owner ? owner->GetMessageSink() : nullptr;
    if (!sink) return;
    std::vector<char> text(name.size() + 160);
    std::snprintf(text.data(), text.size(), format, name.c_str());
    sink->AddMessage(level, text.data());
}

}  // namespace

// Only keys whose encoded category is a capacitor or reactor bank are looked at. Each in-service
// bank is kept once even when it is attached under several keys, in key order, so front() is the
// first attached bank.
std::vector<IElement*> Bus::SwitchedBanks() const {
    std::vector<IElement*> banks;
    for (int key : keys_) {
        const int category = KeyCategory(key);
        if (category != Category::CapacitorBank && category != Category::ReactorBank) continue;
        IElement* bank = Attached(key);
        if (bank && bank->IsOn() && std::find(banks.begin(), banks.end(), bank) == banks.end()) banks.push_back(bank);
    }
    return banks;
}

// Only the BusRecord alternative of the variant is filled; any other alternative, or a null
// record, gives false. A nonzero mode turns on the checks that reject a bus, clear its voltage and
// send messages. Mode 0, as WriteCDFCard uses it, fills the record without them.
bool Bus::FillSolverRecord(SolverRecord target, char mode) {
    auto* const* slot = std::get_if<BusRecord*>(&target);
    if (!slot || !*slot) return false;
    BusRecord& record = **slot;
    const double base = GetMvaBase();
    const bool checked = mode != 0;
    // With checks on, a bus with no keys at all is reported, its stored voltage set to 0 and its
    // result label refreshed before it is refused.
    if (keys_.empty() && checked) {
        Report(owner_, IMessageSink::Warning, "Bus '%s' has no connected elements!. Bus will be ignored!", name_);
        values_[kVoltage] = 0.0;
        UpdateResultLabel(nullptr);
        return false;
    }

    double genP = 0, genQ = 0, loadP = 0, loadQ = 0, maxQ = 0, minQ = 0, maxP = 0, minP = 0, share = 0;
    double g = 0, b = 0;
    double loadShares[2] = {0, 0};
    double direction[6] = {0, 0, 0, 0, 0, 0};
    bool hasSwitch = false, hasLoad = false, hasGenerator = false, hasBranch = false, hasBank = false;
    record.bankOutOfSteps = 0;  // a bank on the bus says otherwise
    // The loop walks a copy of the key list, so an element call that changes keys_ cannot disturb
    // the walk.
    for (int key : std::vector<int>(keys_)) {
        IElement* element = Attached(key);
        if (!element) continue;
        int category = element->GetType(false);
        // A connector counts before the in-service test, so even an open one sets hasSwitch. Its
        // only effect is to silence the no-branches warning below.
        if (category == Category::Connector) hasSwitch = true;
        if (!element->IsOn()) continue;
        // In-service lines and connectors mark the bus as having a branch and add nothing to the
        // record.
        if (category == Category::Line || category == Category::Connector) {
            hasBranch = true;
            continue;
        }
        // An in-service bank forces the bus kind to the bank kind, which keeps the bank-kind check
        // below from failing. Its step block is read after the loop.
        if (category == Category::CapacitorBank || category == Category::ReactorBank) {
            values_[kKind] = kBankKind;
            hasBank = true;
            continue;
        }
        const double* v = ValuesOf(*element);
        if (!v) continue;
        switch (category) {
            // Loads on the bus add up field by field: P at 0, Q at 1, the P and Q shares at 7 and
            // 8, and six direction values at 11 to 16.
            case Category::Load:
                loadP += v[0];
                loadQ += v[1];
                loadShares[0] += v[7];
                loadShares[1] += v[8];
                for (int i = 0; i < 6; ++i) direction[i] += v[11 + i];
                hasLoad = true;
                break;
            // Generator limits add up: two units with 50 MW maximum each give maxP = 100. Minimum
            // and maximum Q are read from 2 and 3, minimum and maximum P from 4 and 5, and the
            // share from 13.
            case Category::Generator:
                genP += v[0];
                genQ += v[1];
                maxQ += v[3];
                minQ += v[2];
                maxP += v[5];
                minP += v[4];
                share += v[13];
                hasGenerator = true;
                break;
            // Compensators add only reactive output and its limits, never active power.
            case Category::SyncCompensator:
            case Category::VarCompensator:
                genQ += v[1];
                maxQ += v[3];
                minQ += v[2];
                break;
            case Category::Shunt:
            case Category::Capacitor:
            case Category::Reactor: {
                ShuntMvar shunt = ShuntOf(category, v);
                g += shunt.g / base;
                b += shunt.b / base;
                break;
            }
            default: break;
        }
    }
    // One bank block: the first bank's. A bus with more is refused before
    // any study (PowerSystem::OneSwitchedBankPerBus); a bus group holds them
    // as fixed shunts.
    const std::vector<IElement*> banks = hasBank ? SwitchedBanks() : std::vector<IElement*>();
    BankRecord bank;
    // The bank fills its own record in checked mode 1. If that fails, the bus record keeps no bank
    // block and bankOutOfSteps stays 0.
    if (!banks.empty() && banks.front()->FillSolverRecord(&bank, 1)) {
        record.bankTag = bank.capacitorBank ? 1 : 0;
        record.bankStep = bank.position;
        record.bankReserved[0] = bank.susceptance;
        record.bankReserved[1] = bank.presentQ;
        record.firstBankBlock = bank.valueAtZero;
        // bankBlocks points into the bank's own step vector, so the record stays valid only while
        // that vector is alive and unchanged.
        record.bankBlocks = bank.steps ? bank.steps->data() : nullptr;
        record.bankBlockCount = bank.steps ? static_cast<int>(bank.steps->size()) : 0;
        record.bankOutOfSteps = bank.outOfSteps;
    }
    // With checks on, a bus with no in-service line or connector is dropped and its voltage
    // cleared. The warning is skipped when any connector is attached, open or closed.
    if (!hasBranch && checked) {
        if (!hasSwitch) Report(owner_, IMessageSink::Warning, "Bus %s has no branches connected. Bus will be ignored!", name_);
        values_[kVoltage] = 0.0;
        UpdateResultLabel(nullptr);
        return false;
    }
    // A network equivalent gets unlimited P and Q. The values stored under kMaxVoltage and
    // kMinVoltage are read as its generation P and Q, so its record's voltage limits are fixed at
    // 2.0 and 0.0 further down.
    const bool equivalent = GetElementType() == ElementType::NetworkEquivalent;
    if (equivalent) {
        maxQ = maxP = kUnlimited;
        minQ = minP = -kUnlimited;
        genP = values_[kMaxVoltage];
        genQ = values_[kMinVoltage];
        hasGenerator = true;
    }
    const int kind = static_cast<int>(values_[kKind]);
    // These kind checks run after the bank and branch steps. They refuse the bus without clearing
    // its voltage, and they never fire in mode 0.
    if (checked && kind == kBankKind && !hasBank) {
        Report(owner_, IMessageSink::Failure,
               "Capacitor or reactor bank must be connected to bus with remote or local voltage control!\nBus Name: %s",
               name_);
        return false;
    }
    if (checked && kind == kSwingKind && !hasGenerator) {
        Report(owner_, IMessageSink::Failure, "Generator must be connected to the swing bus!\nBus Name: %s", name_);
        return false;
    }

    const double v = values_[kVoltage];
    record.recordTag = 0;
    record.kind = kind;
    // The number is the serial part of the bus key. The name pointer refers into name_, so it is
    // valid only while the bus keeps that name.
    record.number = static_cast<int>(KeySerial(key_));
    record.key = key_;
    record.name = name_.c_str();
    record.generationP = genP;
    record.generationQ = genQ;
    record.loadP = loadP;
    record.loadQ = loadQ;
    // The shunt is sent in MW and Mvar at the bus's present voltage, while shuntG and shuntB keep
    // it in p.u. For example, b = 0.2 at v = 1.05 on 100 MVA gives shuntQ = 22.05 Mvar.
    record.shuntPProduct = g * v * v * base;
    record.shuntQ = b * v * v * base;
    record.voltage = values_[kDesiredVoltage];
    record.voltageCopy = v;
    record.angle = values_[kAngle];
    record.baseKv = values_[kNominalKv];
    record.maxP = maxP;
    record.maxQ = maxQ;
    record.minP = minP;
    record.minQ = minQ;
    record.reserved136 = 0;
    record.area = 0;
    // A regulated-bus key of 0 means none. A key whose element has no values also gives bus 0 and
    // base kV 0.
    const int regulatedKey = static_cast<int>(values_[kRegulatedBusKey]);
    IElement* regulated = regulatedKey != 0 ? Attached(regulatedKey) : nullptr;
    const double* regulatedValues = regulated ? regulated->GetValues() : nullptr;
    record.regulatedBus = regulatedValues ? static_cast<int>(KeySerial(regulatedKey)) : 0;
    record.regulatedBaseKv = regulatedValues ? regulatedValues[kNominalKv] : 0.0;
    record.participation = values_[kRegulationShare];
    record.maxVoltage = equivalent ? 2.0 : values_[kMaxVoltage];
    record.minVoltage = equivalent ? 0.0 : values_[kMinVoltage];
    record.shuntG = g;
    record.shuntB = b;
    record.voltageCopy2 = values_[kDesiredVoltage];
    record.reserved212 = 0;
    record.hasLoad = hasLoad;
    record.hasGeneration = hasGenerator;
    record.generationShare = share;
    record.pLoadShare = loadShares[0];
    record.qLoadShare = loadShares[1];
    std::copy_n(direction, 6, record.direction);
    return true;
}

// The card of the record the solver is given for this bus, so that a case
// written here solves as the same network does through the record cursor.
bool Bus::WriteCDFCard(std::string& card, int* flags) {
    // Only in-service lines count here, not connectors: a bus reached only through connectors
    // writes no card, even when its record fills.
    bool hasLine = false;
    for (int key : keys_) {
        IElement* element = Attached(key);
        if (element && element->IsOn() && element->GetType(false) == Category::Line) hasLine = true;
    }
    BusRecord record;
    if (!FillSolverRecord(&record, 0)) return false;
    const BusCard out = BusCard::OfRecord(record, static_cast<int>(KeySerial(key_)), GetMvaBase());
    // The swing flag is set before the generation check, so a swing bus without generation returns
    // false with *flags already set to 1.
    if (out.type == BusCard::kSwingType) {
        if (flags) *flags = 1;
        if (!record.hasGeneration) {
            ShowMessage("Generator must be connected to the swing bus!");
            return false;
        }
    }
    if (!hasLine) return false;
    card = out.Text();
    return true;
}

// The whole P and Q go to the first in-service generator or synchronous compensator in key order,
// and only its label is refreshed. Other units keep their values. The result is false when no such
// unit takes it.
bool Bus::SetConnectedGeneration(double p, double q) {
    for (int key : keys_) {
        int category = KeyCategory(key);
        if (category != Category::Generator && category != Category::SyncCompensator) continue;
        IElement* element = Attached(key);
        double* values = element && element->IsOn() ? element->GetValues() : nullptr;
        if (!values) continue;
        values[0] = p;
        values[1] = q;
        element->UpdateResultLabel(nullptr);
        return true;
    }
    return false;
}

// A generator-type element turns only a load bus into a generator bus, so swing and bank kinds
// stay. A variable bank sets the bank kind whatever the kind was.
void Bus::AdjustBusKind(int classType) {
    switch (classType) {
        case ElementType::Generator:
        case ElementType::SyncCompensator:
        case ElementType::VarCompensator:
            if (values_[kKind] == kLoadKind) values_[kKind] = kGeneratorKind;
            break;
        case ElementType::VariableBank:
        case ElementType::VariableReactorBank: values_[kKind] = kBankKind; break;
        default: break;
    }
}

void Bus::ApplyShares(const BusRecord& shares) {
    if (shares.hasGeneration) SpreadShareTotal(Category::Generator, Generator::kGenerationShare, shares.generationShare);
    if (shares.hasLoad) {
        SpreadShareTotal(Category::Load, Load::kPShare, shares.pLoadShare);
        SpreadShareTotal(Category::Load, Load::kQShare, shares.qLoadShare);
    }
}

// Each member's value is scaled so that the values, counted once per attachment, add up to the
// total and keep their proportions. For example, members holding 0.2 and 0.6 (present 0.8) with
// total 0.4 become 0.1 and 0.3.
void Bus::SpreadShareTotal(int category, int index, double total) {
    // The members in the order of attaching, each once, with how many times
    // it is attached: the record counts an element once per attachment.
    std::vector<std::pair<double*, int>> members;
    double present = 0.0;
    for (int key : keys_) {
        IElement* element = Attached(key);
        if (!element || !element->IsOn() || element->GetType(false) != category) continue;
        double* values = element->GetValues();
        if (!values) continue;
        // Summed in the record's order, so that a total handed back as it
        // was read compares equal to the last bit.
        present += values[index];
        auto member = std::find_if(members.begin(), members.end(), [values](const auto& m) { return m.first == values; });
        if (member == members.end()) {
            members.emplace_back(values, 1);
        } else {
            ++member->second;
        }
    }
    // When there are no members, or the total equals the sum already held, nothing is written, so
    // a total handed back unchanged leaves every value bit for bit.
    if (members.empty() || total == present) return;
    if (present == 0.0) {
        // No proportion to keep: the first member takes the whole total.
        for (auto& [values, count] : members) values[index] = 0.0;
        // The first member's share is divided by its attachment count: total 0.5 on a member
        // attached twice stores 0.25, which counts back to 0.5.
        members.front().first[index] = total / members.front().second;
        return;
    }
    for (auto& [values, count] : members) values[index] = total * values[index] / present;
}

// Only connectors that implement ISwitchFlow are marked. Other elements attached under a connector
// key are skipped.
void Bus::ResetSwitchFlows(bool known) {
    for (int key : keys_) {
        if (KeyCategory(key) != Category::Connector) continue;
        if (auto* flow = dynamic_cast<ISwitchFlow*>(Attached(key))) flow->SetFlowKnown(known);
    }
}

// The bus's own end flow and every attached element's known flow at this bus are summed. Elements
// that report a pending flow are the unknowns. With two or more unknowns it returns false and sets
// nothing. With exactly one, that element, if it is a switch flow, receives the summed P and Q.
// With none it returns true.
bool Bus::BalanceSwitchFlow() {
    double sumP = 0.0, sumQ = 0.0, p = 0.0, q = 0.0;
    bool pending = false;
    if (GetFlowAtEnd(key_, p, q, pending)) {
        sumP += p;
        sumQ += q;
    }
    IElement* unknown = nullptr;
    int unknownCount = 0;
    for (int key : keys_) {
        IElement* element = Attached(key);
        if (!element) continue;
        if (element->GetFlowAtEnd(key_, p, q, pending)) {
            sumP += p;
            sumQ += q;
        } else if (pending) {
            if (!unknown) unknown = element;
            ++unknownCount;
        }
    }
    if (unknownCount > 1) return false;
    if (auto* flow = dynamic_cast<ISwitchFlow*>(unknown)) flow->SetFlow(key_, sumP, sumQ);
    return true;
}
