/*
 * Lookups for RunOptions: SetArguments copies the caller's list into owned strings, and items_
 * points into those copies, so Has, Value, FileArgument and OptionItems read only the copies. In a
 * host run (mode_ 1), some letters are answered from the host-continuation state before the list
 * is searched. Every scan starts at item 1, which passes over the program name.
 */
#include "run_options.h"

namespace {

// A host continuation stops its lower branch at this share of the largest
// lambda (option S) and starts at this load parameter (option L).
constexpr double kHostStopShare = 0.8;
constexpr double kHostStartLambda = 0.1;

bool IsOptionItem(const char* item, char letter) {
    // A null item never matches. item[1] is read only once item[0] is '-', so a lone "-" compares
    // its terminator and matches no letter.
    return item && item[0] == '-' && item[1] == letter;
}

}  // namespace

void RunOptions::SetArguments(int count, const char* const* items) {
    // A null list or a count of zero or less leaves both vectors empty, and every lookup then
    // finds nothing.
    const std::size_t size = items && count > 0 ? static_cast<std::size_t>(count) : 0;
    texts_.assign(size, std::string());
    items_.assign(size, nullptr);
    for (std::size_t i = 0; i < size; ++i) {
        if (!items[i]) continue;
        texts_[i] = items[i];
        // texts_ is not resized after this point, so the pointer stays valid until the next
        // SetArguments.
        items_[i] = texts_[i].c_str();
    }
}

void RunOptions::BeginHostContinuation(const char* table) {
    mode_ = 1;
    hostContinuation_ = true;
    hostText_ = table ? table : "";
}

void RunOptions::EndHostContinuation() {
    hostContinuation_ = false;
}

bool RunOptions::Has(char letter) const {
    // A host run never has H. It has c only during a continuation, which also turns L on. Any
    // other letter falls through to the list.
    if (mode_ == 1) {
        if (letter == 'H') return false;
        if (letter == 'c') return hostContinuation_;
        if (letter == 'L' && hostContinuation_) return true;
    }
    for (std::size_t i = 1; i < items_.size(); ++i)
        if (IsOptionItem(items_[i], letter)) return true;
    return false;
}

const char* RunOptions::Value(char letter) const {
    if (mode_ == 1) {
        if (letter == 'H' || letter == 'c') return hostContinuation_ ? hostText_.c_str() : nullptr;
        if (letter == 'K') return hostText_.c_str();
    }
    for (std::size_t i = 1; i < items_.size(); ++i)
        if (IsOptionItem(items_[i], letter)) return items_[i] + 2;
    return nullptr;
}

std::optional<double> RunOptions::HostNumber(char letter) const {
    if (!hostContinuation_) return std::nullopt;
    if (letter == 'S') return kHostStopShare;
    if (letter == 'L') return kHostStartLambda;
    return std::nullopt;
}

std::optional<std::string> RunOptions::FileArgument(int n) const {
    int seen = 0;
    for (std::size_t i = 1; i < items_.size(); ++i) {
        const char* item = items_[i];
        if (!item || item[0] == '-') continue;
        // File arguments are counted from 1 among the non-null items that do not start with '-'.
        // For {"prog", "-s", "case.dat", ">out.lst"}, FileArgument(2) is "out.lst".
        if (++seen == n) return std::string(item[0] == '>' ? item + 1 : item);
    }
    return std::nullopt;
}

std::vector<const char*> RunOptions::OptionItems() const {
    std::vector<const char*> options;
    for (std::size_t i = 1; i < items_.size(); ++i)
        if (items_[i] && items_[i][0] == '-') options.push_back(items_[i]);
    return options;
}
