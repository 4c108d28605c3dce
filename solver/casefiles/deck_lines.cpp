#include "deck_lines.h"

#include <limits>
#include <string_view>

#include "card_fields.h"
#include "number_text.h"
#include "solver.h"

bool DeckLines::Next() {
    if (!lines_.Next(line_)) return false;
    fields_ = FieldLine(line_);
    ++lineNumber_;
    // The rest of a line after a zero byte would read as blanks.
    if (fields_.EndsAtZero()) Fail("the line holds a NUL byte");
    const int utf8Column = lines_.HighBytesRead() ? MultibyteUtf8Column(fields_.Text()) : 0;
    shiftedAfter_ = utf8Column != 0 ? utf8Column : std::numeric_limits<int>::max();
    return true;
}

bool DeckLines::Is(const char* code) const {
    return line_.compare(0, std::char_traits<char>::length(code), code) == 0;
}

std::string DeckLines::Text(int col, int len) const {
    return GetField(fields_, col, len, len);
}

double DeckLines::Real(int col, int len, int decimals) const {
    RequireUnmoved(col, len);
    const FieldReading<double> reading = ReadRealField(fields_, col, len, decimals);
    if (!reading.whole) FailNotNumber(col, len);
    return reading.value;
}

int DeckLines::Int(int col, int len) const {
    RequireUnmoved(col, len);
    const FieldReading<int> reading = ReadIntField(fields_, col, len);
    if (!reading.whole) FailNotNumber(col, len);
    return reading.value;
}

void DeckLines::RequireUnmoved(int col, int len) const {
    if (col <= shiftedAfter_) return;
    const std::string columns = len == 1 ? "column " + std::to_string(col) + " stands"
                                         : "columns " + std::to_string(col) + "-" + std::to_string(col + len - 1) + " stand";
    Fail(columns + " after UTF-8 text (from column " +
         std::to_string(shiftedAfter_) + "), which moves them: names in case files are single-byte (Windows-1250) text");
}

void DeckLines::FailNotNumber(int col, int len) const {
    const std::string field = line_.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
    Fail("columns " + std::to_string(col) + "-" + std::to_string(col + len - 1) + " hold \"" + field +
         "\", not a number");
}

void DeckLines::TellSkipped(const std::string& what) const {
    std::string text = FormatInCLocale("%s, line %d: %s; the line is skipped", warnedName_.c_str(), lineNumber_,
                                       what.c_str());
    if (shiftedAfter_ != std::numeric_limits<int>::max())
        text += FormatInCLocale(" (UTF-8 text from column %d moves its columns)", shiftedAfter_);
    solver_.Warn(text);
}

void DeckLines::Fail(const std::string& reason) const {
    std::fprintf(solver_.Diagnostics(), "%s, line %d: %s\n  %s\n", format_, lineNumber_, reason.c_str(),
                 line_.c_str());
    solver_.Abort(1);
}

void DeckLines::FailAfterReading(const std::string& reason) const {
    std::fprintf(solver_.Diagnostics(), "%s: %s\n", format_, reason.c_str());
    solver_.Abort(1);
}

void TakeLoadsAsPolynomial(Network& network) {
    for (const auto& bus : network.buses) {
        bus->loadPolynomial[0] = bus->loadP;
        bus->loadPolynomial[3] = bus->loadQ;
    }
}
