#include "warned_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "number_text.h"
#include "solver.h"

namespace {

// A moved record's copy reaches past every column a reader asks for (a
// record joined from two lines included), each of them this character,
// which no number field may hold.
constexpr std::size_t kMovedRecordColumns = 512;
constexpr char kNoNumber = '#';

}  // namespace

void WarnedFields::TakeMovedColumns() {
    const int utf8Column = MultibyteUtf8Column(record_.Text());
    if (utf8Column == 0) return;
    shiftedAfter_ = utf8Column;
    movedRecord_.assign(record_.Text().substr(0, static_cast<std::size_t>(utf8Column - 1)));
    movedRecord_.resize(kMovedRecordColumns, kNoNumber);
    record_ = FieldLine(movedRecord_);
}

double WarnedFields::RealNotWhole(int col, int len, double ruleValue) {
    if (col + len > shiftedAfter_) RefuseShifted(col, len);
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
    if (col + len > shiftedAfter_) RefuseShifted(col, len);
    Tell(col, len, "not a number: read as " + std::to_string(ruleValue));
    return ruleValue;
}

void WarnedFields::Tell(int col, int len, const std::string& reading) {
    if (std::find(told_.begin(), told_.end(), col) != told_.end()) return;
    told_.push_back(col);
    const std::string text = GetField(record_, col, len, len);
    const auto [line, first] = LineAndColumn(col);
    solver_.Warn(FormatInCLocale("%s, line %d, columns %d-%d hold \"%s\", %s", file_.c_str(), line, first,
                                 first + len - 1, text.c_str(), reading.c_str()));
}

void WarnedFields::RefuseShifted(int col, int len) {
    const auto [utf8Line, utf8Column] = LineAndColumn(shiftedAfter_);
    const auto [line, first] = LineAndColumn(col);
    const std::string where = utf8Line == line ? FormatInCLocale("column %d", utf8Column)
                                               : FormatInCLocale("column %d of line %d", utf8Column, utf8Line);
    std::fprintf(solver_.Diagnostics(),
                 "%s, line %d: columns %d-%d stand after UTF-8 text (from %s), which moves them: names and titles "
                 "in case files are single-byte (Windows-1250) text\n",
                 file_.c_str(), line, first, first + len - 1, where.c_str());
    solver_.Abort(1);
}

// A column of a joined record's second line is told by that line's own
// columns.
std::pair<int, int> WarnedFields::LineAndColumn(int col) const {
    if (secondLine_ != 0 && col >= joinColumn_) return {secondLine_, col - joinColumn_ + 1};
    return {lineNumber_, col};
}
