// The switched banks across the model: one bank per bus for the solver, and
// the states that a solve gave them, forgotten after an edit.

#include <string>
#include <vector>

#include "bus.h"
#include "message_sink.h"
#include "power_system.h"
#include "variable_bank.h"

bool PowerSystem::OneSwitchedBankPerBus() const {
    if (lists_[kVariableBanks].GetCount() < 2) return true;
    bool taken = true;
    for (const auto& [key, element] : lists_[kBuses].Entries()) {
        auto* bus = dynamic_cast<Bus*>(element);
        if (!bus || busGroups_.GetGroup(key) >= 0) continue;
        const std::vector<IElement*> banks = bus->SwitchedBanks();
        if (banks.size() < 2) continue;
        // The record has room for one bank block: a second would overwrite
        // the first, and the solve would drop a bank's Mvar unsaid.
        std::string names;
        for (std::size_t i = 0; i < banks.size(); ++i) {
            if (i > 0) names += i + 1 == banks.size() ? " and " : ", ";
            names += "'" + banks[i]->GetName() + "'";
        }
        const std::string text = "Bus '" + bus->GetName() + "' holds " + std::to_string(banks.size()) +
                                 " switched banks, " + names + ": the solver takes one bank per bus!";
        if (sink_) sink_->AddMessage(IMessageSink::Failure, text.c_str());
        taken = false;
    }
    return taken;
}

void PowerSystem::ForgetBankStepStates() {
    for (const auto& [key, element] : lists_[kVariableBanks].Entries()) {
        if (auto* bank = dynamic_cast<VariableBank*>(element)) bank->ForgetStepState();
    }
}
