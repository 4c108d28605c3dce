// The model as a remote copy: its buses named for the server's result
// lines, and the switch commands sent back.

#include <string>

#include "bus.h"
#include "element_key.h"
#include "element_type.h"
#include "power_system.h"

void PowerSystem::SetRemote(bool remote) {
    remote_ = remote;
    // The server sends the network it solved with the results of that solve.
    if (remote) resultsStale_ = false;
    // The buses are named from the remote results on every call, whether remote is switched on or
    // off.
    remoteResults_.NameBuses(lists_[kBuses]);
}

void PowerSystem::SendSwitchCommand() {
    if (!current_) return;
    std::string what;
    switch (current_->GetElementType()) {
        case ElementType::Bus:
        case ElementType::HorizontalBus: what = " BUS BUS="; break;
        case ElementType::Load: what = " LOAD BUS="; break;
        case ElementType::Generator: what = " GENERATOR BUS="; break;
        case ElementType::SyncCompensator: what = " SYNCCOMP BUS="; break;
        case ElementType::VarCompensator: what = " VARCOMP BUS="; break;
        case ElementType::Shunt: what = " SHUNT BUS="; break;
        case ElementType::Capacitor: what = " CAPACITOR BUS="; break;
        case ElementType::Reactor: what = " REACTOR BUS="; break;
        case ElementType::PowerLine:
        case ElementType::Transformer:
        case ElementType::RegulatedTransformer: what = " LINE LINE="; break;
        default: return;
    }
    // The command is the state, the kind and then the name, so a load named L3 that is on sends
    // "ON LOAD BUS=L3". Both bus kinds share BUS, and lines share LINE with both transformer
    // kinds; any other type sends nothing.
    SendToRemoteSolver((current_->IsOn() ? "ON" : "OFF") + what + current_->GetName());
}

// Gives the first element of the category on the bus's key list that has otherBusKey at either
// end. A key that is not a bus gives null, and keys that no longer resolve are skipped.
IElement* PowerSystem::FindAttached(int busKey, int category, int otherBusKey) const {
    auto* bus = dynamic_cast<Bus*>(FindByKey(busKey));
    if (!bus) return nullptr;
    for (int key : bus->GetKeyList()) {
        if (KeyCategory(key) != category) continue;
        IElement* element = FindByKey(key);
        if (!element) continue;
        const auto& ends = element->GetEndKeys();
        if (ends[0] == otherBusKey || ends[1] == otherBusKey) return element;
    }
    return nullptr;
}
