#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "solver_interface.h"

// The diagnostics and messages of a try whose failure may not count: kept
// back, and handed on only when it does.

// The messages of one try, handed on to the host only when the try counts.
class HeldMessages final : public IMessageSink {
public:
    explicit HeldMessages(IMessageSink* host) : host_(host) {}
    void AddMessage(int level, const char* text) override { held_.emplace_back(level, text); }
    void SetEnabled(int enabled) override { host_->SetEnabled(enabled); }
    int IsEnabled() override { return host_->IsEnabled(); }
    void PassOn() const {
        for (const auto& [level, text] : held_) host_->AddMessage(level, text.c_str());
    }

private:
    IMessageSink* host_;
    std::vector<std::pair<int, std::string>> held_;
};

inline void CopyHeldText(std::FILE* held, std::FILE* to) {
    std::rewind(held);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held)) > 0;) std::fwrite(buffer, 1, n, to);
}

using HeldFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
