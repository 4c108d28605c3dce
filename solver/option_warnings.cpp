#include <algorithm>
#include <string>
#include <string_view>

#include "option_table.h"
#include "solver.h"

// A file run goes on as before whatever its list holds (scripts rely on
// that), but what it passes over is said: a letter the solver does not
// read, a value its option does not take, a file the chosen format does not
// read, an argument after the listing file, a value outside its range, an
// option given without the option it works with.

namespace {

// Options that act only beside another: `letter` without any of `needs`
// does nothing.
struct OptionNeed {
    char letter;
    const char* needs;
    const char* with;  // the options it needs, as the warning names them
};
constexpr OptionNeed kOptionNeeds[] = {
    {'4', "3", "-3"},      {'5', "3", "-3"},      {'b', "L", "-L"},      {'B', "v", "-v"},
    {'S', "Hc", "-H or -c"}, {'z', "Hc", "-H or -c"}, {'u', "Hc", "-H or -c"}, {'U', "u", "-u"},
    {'7', "Hc", "-H or -c"}, {'8', "Hc", "-H or -c"}, {'m', "O", "-O"},    {'e', "Hc", "-H or -c"},
    {'f', "Hc", "-H or -c"}, {'O', "Hc", "-H or -c"}, {'2', "G", "-G"},    {'2', "Hc", "-H or -c"},
    {'k', "HcC", "-H, -c or -C"}, {'o', "HcC", "-H, -c or -C"},
};

}  // namespace

void Solver::WarnAboutArguments() const {
    if (RunMode() != 0) return;
    for (int n = 3;; ++n) {
        const std::optional<std::string> extra = FileArgument(n);
        if (!extra) break;
        std::fprintf(diagnostics_, "Warning: argument \"%s\" after the listing file is ignored\n", extra->c_str());
    }
    for (const char* item : options_.OptionItems()) {
        if (!IsKnownOption(item[1])) {
            std::fprintf(diagnostics_,
                         "Warning: option \"%s\" is not known and is ignored (ostrand -h lists the options)\n", item);
            continue;
        }
        switch (FitOfValue(item[1], item + 2)) {
        case ValueFit::Fits:
            break;
        case ValueFit::NotTaken:
            std::fprintf(diagnostics_, "Warning: option -%c takes no value: \"%s\" of \"%s\" is ignored\n", item[1],
                         item + 2, item);
            break;
        case ValueFit::NotKnown:
            std::fprintf(diagnostics_,
                         "Warning: option \"%s\": the value \"%s\" is not known and the option is ignored "
                         "(ostrand -h lists the options)\n",
                         item, item + 2);
            break;
        }
    }
    // The operating point belongs to the column-80 deck.
    if (HasOption('I') && !IsEmptyValue(OptionValue('6')))
        std::fprintf(diagnostics_, "Warning: the operating-point file of option -6 is read only with a column-80 deck "
                                   "and is ignored with -I\n");
    else if (HasOption('I') && HasOption('6'))
        std::fprintf(diagnostics_, "Warning: option -6 asks for a column-80 deck, but -I reads the case in the IEEE "
                                   "format; -6 only turns area interchange control off\n");
    WarnAboutOptionsThatCannotAct();
}

void Solver::WarnAboutOptionsThatCannotAct() const {
    std::string told;  // letters warned about: each once
    for (const OptionNeed& need : kOptionNeeds) {
        if (told.find(need.letter) != std::string::npos || !HasOption(need.letter)) continue;
        const std::string_view needs = need.needs;
        if (std::any_of(needs.begin(), needs.end(), [&](char letter) { return HasOption(letter); })) continue;
        told += need.letter;
        std::fprintf(diagnostics_, "Warning: option -%c acts only with %s and is ignored\n", need.letter, need.with);
    }
    if (HasOption('w') && HasOption('W'))
        std::fprintf(diagnostics_, "Warning: options -w and -W are both given: only the case file of -W is written, "
                                   "and -w%s is ignored\n",
                     OptionValue('w'));
    if (HasOption('Y'))
        std::fprintf(diagnostics_, "Warning: option -Y hands the vector to a host program, which a command-line run "
                                   "has not; it is ignored (-y<file> writes it to a file)\n");
}

void Solver::WarnClamped(char letter, const char* text, double low, double high, double used) const {
    if (warnedOptions_.find(letter) != std::string::npos) return;
    warnedOptions_ += letter;
    std::fprintf(diagnostics_, "Warning: option -%c%s is outside %g to %g; %g is used\n", letter, text, low, high, used);
}
