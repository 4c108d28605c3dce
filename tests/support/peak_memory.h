#pragma once

#include <fstream>
#include <string>

// How far the resident memory of the process rose above where it stood when
// this was made: the kernel's peak is set back to the present at the start,
// so an earlier peak of the process does not count.
class PeakMemoryGrowth {
public:
    PeakMemoryGrowth() {
        std::ofstream("/proc/self/clear_refs") << "5";
        startKb_ = StatusKb("VmRSS:");
    }

    // In MB, since construction.
    long GrowthMb() const { return (StatusKb("VmHWM:") - startKb_) / 1024; }

private:
    static long StatusKb(const std::string& field) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
        }
        return 0;
    }

    long startKb_ = 0;
};
