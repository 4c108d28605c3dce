/*
 * Reads the number fields of one case-file record for WarnedFields. It warns about fields the card
 * rule cannot take whole, and it refuses records whose bytes above 127 have disturbed the fixed
 * columns. SetRecord calls JudgeHighBytes, which sets the first high column that Real and Int
 * compare each field against. Warnings go through Tell, once per field. Refusals go through
 * RefuseMoved, which writes to the solver's diagnostics and aborts. LineAndColumn maps record
 * columns onto the lines of a joined record.
 */
#include "warned_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "number_text.h"
#include "solver.h"

void WarnedFields::JudgeHighBytes(std::initializer_list<int> blankColumns) {
    highText_ = HighByteTextOf(record_.Text());
    // A firstColumn of 0 means the record has no byte above 127, so firstHighColumn_ keeps the
    // largest int from SetRecord and no field is ever checked.
    if (highText_.firstColumn == 0) return;
    firstHighColumn_ = highText_.firstColumn;
    // Only blank columns from the first high byte on are searched. A nonzero answer is the first
    // of them holding a mark, and it is refused as a one-column field.
    if (const int filled = FirstFilledColumn(record_.Text(), blankColumns, firstHighColumn_))
        RefuseMoved(filled, 1, "where the format keeps a blank");
}

void WarnedFields::RequireStanding(int col, int len, bool whole) {
    // A whole field stands. A field that is not whole still stands when it reads as a number
    // written with an exponent.
    if (whole ? NumberStandsInItsField(record_.Text(), col, len)
              : ExponentNumber(GetField(record_, col, len, len)).has_value())
        return;
    RefuseMoved(col, len, "where the format has a number");
}

double WarnedFields::RealNotWhole(int col, int len, double ruleValue) {
    if (const std::optional<double> number = ExponentNumber(GetField(record_, col, len, len))) {
        // A non-finite reading, such as a value beyond a double's range, is never taken: the field
        // reads as 0 instead.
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
    // Keyed by the field's first column, so a field read twice in one record warns only once.
    // SetRecord clears the list for each new record.
    if (std::find(told_.begin(), told_.end(), col) != told_.end()) return;
    told_.push_back(col);
    const std::string text = GetField(record_, col, len, len);
    const auto [line, first] = LineAndColumn(col);
    solver_.Warn(FormatInCLocale("%s, line %d, columns %d-%d hold \"%s\", %s", file_.c_str(), line, first,
                                 first + len - 1, text.c_str(), reading.c_str()));
}

// Where the record is UTF-8 text, that text has moved the columns; where it
// is not, the record is no record of the format read either way.
void WarnedFields::RefuseMoved(int col, int len, const char* what) {
    const auto [highLine, highColumn] = LineAndColumn(firstHighColumn_);
    const auto [line, first] = LineAndColumn(col);
    const std::string from = highLine == line ? FormatInCLocale("column %d", highColumn)
                                              : FormatInCLocale("column %d of line %d", highColumn, highLine);
    const std::string columns = len == 1 ? FormatInCLocale("column %d", first)
                                         : FormatInCLocale("columns %d-%d", first, first + len - 1);
    if (highText_.utf8)
        std::fprintf(solver_.Diagnostics(),
                     "%s, line %d: %s %s after UTF-8 text (from %s), which moves %s: names and titles in case "
                     "files are single-byte (Windows-1250) text\n",
                     file_.c_str(), line, columns.c_str(), len == 1 ? "stands" : "stand", from.c_str(),
                     len == 1 ? "it" : "them");
    else
        std::fprintf(solver_.Diagnostics(), "%s, line %d: %s %s \"%s\" %s, after single-byte text from %s\n",
                     file_.c_str(), line, columns.c_str(), len == 1 ? "holds" : "hold",
                     GetField(record_, col, len, len).c_str(), what, from.c_str());
    solver_.Abort(1);
}

// A column of a joined record's second line is told by that line's own
// columns.
std::pair<int, int> WarnedFields::LineAndColumn(int col) const {
    if (secondLine_ != 0 && col >= joinColumn_) return {secondLine_, col - joinColumn_ + 1};
    return {lineNumber_, col};
}
