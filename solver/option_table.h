#pragma once

#include <cstdio>
#include <span>
#include <string_view>

// The option letters of a file run, as `ostrand -h` lists them: every
// letter the solver reads, with its value, its default and range, and what
// it does. A letter missing here is one the solver does not read.
struct OptionEntry {
    char letter;
    const char* value;    // how the value is written ("<file>"), empty for none
    const char* setting;  // default and range, empty when it has none
    const char* effect;
};

struct OptionGroup {
    const char* title;
    std::span<const OptionEntry> entries;
};

std::span<const OptionGroup> OptionGroups();
bool IsKnownOption(char letter);
// Whether a known option takes the value it was given: an option without a
// value given one, or a value that is none of the option's words.
enum class ValueFit { Fits, NotTaken, NotKnown };
ValueFit FitOfValue(char letter, std::string_view value);

// The usage line with its pointer to -h, for a call that cannot run.
void WriteUsage(FILE* out);
// The usage, what a run does, and every option by group.
void WriteOptionHelp(FILE* out);
