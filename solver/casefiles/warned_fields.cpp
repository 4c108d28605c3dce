#include "warned_fields.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "solver.h"

void WarnedFields::SetRecord(const FieldLine& record, int lineNumber, int secondLine, int joinColumn) {
    record_ = record;
    lineNumber_ = lineNumber;
    secondLine_ = secondLine;
    joinColumn_ = joinColumn;
    told_.clear();
}

double WarnedFields::RealNotWhole(int col, int len, double ruleValue) {
    if (const std::optional<double> number = ExponentNumber(GetField(record_, col, len, len))) {
        if (std::isfinite(*number)) {
            Tell(col, len, FormatInCLocale("a number with an exponent: read as %.10g", *number));
            return *number;
        }
        Tell(col, len, "not a finite number: read as 0");
        return 0.0;
    }
    Tell(col, len, FormatInCLocale("not a number: read as %.10g", ruleValue));
    return ruleValue;
}

int WarnedFields::IntNotWhole(int col, int len, int ruleValue) {
    Tell(col, len, "not a number: read as " + std::to_string(ruleValue));
    return ruleValue;
}

void WarnedFields::Tell(int col, int len, const std::string& reading) {
    if (std::find(told_.begin(), told_.end(), col) != told_.end()) return;
    told_.push_back(col);
    const std::string text = GetField(record_, col, len, len);
    // A field of a joined record's second line is told by that line's own
    // columns.
    const bool second = secondLine_ != 0 && col >= joinColumn_;
    const int first = second ? col - joinColumn_ + 1 : col;
    solver_.Warn(FormatInCLocale("%s, line %d, columns %d-%d hold \"%s\", %s", file_.c_str(),
                                 second ? secondLine_ : lineNumber_, first, first + len - 1, text.c_str(),
                                 reading.c_str()));
}
