#include <string>

#include "option_table.h"
#include "solver.h"

// A file run goes on as before whatever its list holds (scripts rely on
// that), but what it passes over is said: a letter the solver does not
// read, a value its option does not take, a file the chosen format does not
// read, an argument after the listing file, a value outside its range.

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
}

void Solver::WarnClamped(char letter, const char* text, double low, double high, double used) const {
    if (warnedOptions_.find(letter) != std::string::npos) return;
    warnedOptions_ += letter;
    std::fprintf(diagnostics_, "Warning: option -%c%s is outside %g to %g; %g is used\n", letter, text, low, high, used);
}
