/*
 * Walks a card deck line by line for its readers. Next loads a line, numbers it, and notes where
 * its first byte above 127 stands. Real and Int read number fields: a field reaching past that
 * byte must first pass the single-byte checks, and any field that is no number then fails. Every
 * failure prints the deck, the line number, the reason and the line's text to the solver's
 * diagnostics and aborts the run, while TellSkipped only warns.
 */
#include "deck_lines.h"

#include <limits>
#include <string_view>

#include "card_fields.h"
#include "number_text.h"
#include "solver.h"

bool DeckLines::Next() {
    if (!lines_.Next(line_)) return false;
    // Rebuilt for each line, since it looks into line_.
    fields_ = FieldLine(line_);
    ++lineNumber_;
    // The rest of a line after a zero byte would read as blanks.
    if (fields_.EndsAtZero()) Fail("the line holds a NUL byte");
    // The high-byte scan runs only once the reader has seen bytes above 127.
    highText_ = lines_.HighBytesRead() ? HighByteTextOf(fields_.Text()) : HighByteText{};
    // On a plain line the largest int keeps col + len from ever exceeding it, so no field gets the
    // extra checks.
    firstHighColumn_ = highText_.firstColumn != 0 ? highText_.firstColumn : std::numeric_limits<int>::max();
    return true;
}

bool DeckLines::Is(const char* code) const {
    return line_.compare(0, std::char_traits<char>::length(code), code) == 0;
}

std::string DeckLines::Text(int col, int len) const {
    return GetField(fields_, col, len, len);
}

double DeckLines::Real(int col, int len, int decimals) const {
    const FieldReading<double> reading = ReadRealField(fields_, col, len, decimals);
    // The check applies when the field's last column reaches the first high byte. For col 20, len
    // 5 and the first high byte at 24, 25 > 24 holds.
    if (col + len > firstHighColumn_) RequireStanding(col, len, reading.whole);
    if (!reading.whole) FailNotNumber(col, len);
    return reading.value;
}

int DeckLines::Int(int col, int len) const {
    const FieldReading<int> reading = ReadIntField(fields_, col, len);
    if (col + len > firstHighColumn_) RequireStanding(col, len, reading.whole);
    if (!reading.whole) FailNotNumber(col, len);
    return reading.value;
}

// A card's columns are checked first. A whole number must stand in its field and not run on into a
// point. A non-number passes here unless the line is UTF-8, so FailNotNumber reports it instead.
void DeckLines::RequireStanding(int col, int len, bool whole) const {
    if (cardColumns_ != 0) RequireNothingPast(cardColumns_);
    const std::string_view text = fields_.Text();
    if (whole ? NumberStandsInItsField(text, col, len) && !NumberRunsOnIntoPoint(text, col, len) : !highText_.utf8)
        return;
    FailMoved(col, len, "where the deck has a number");
}

void DeckLines::RequireNothingPast(int last) const {
    // A first high byte past last means that no high byte stands up to that column.
    if (firstHighColumn_ > last) return;
    const int filled = FirstFilledColumnAfter(fields_.Text(), last);
    if (filled == 0) return;
    // On a UTF-8 line only the column last is named.
    if (highText_.utf8) FailMoved(last, 1, "");
    FailMoved(filled, static_cast<int>(fields_.Text().size()) - filled + 1,
              "past column " + std::to_string(last) + ", the card's last");
}

// Where the line is UTF-8 text, that text has moved the columns; where it is
// not, the line is no card of the deck read either way.
void DeckLines::FailMoved(int col, int len, const std::string& what) const {
    const bool one = len == 1;
    const std::string columns =
        one ? "column " + std::to_string(col) : "columns " + std::to_string(col) + "-" + std::to_string(col + len - 1);
    const std::string from = std::to_string(firstHighColumn_);
    if (highText_.utf8)
        Fail(columns + (one ? " stands" : " stand") + " after UTF-8 text (from column " + from + "), which moves " +
             (one ? "it" : "them") + ": names in case files are single-byte (Windows-1250) text");
    Fail(columns + (one ? " holds \"" : " hold \"") + GetField(fields_, col, len, len) + "\" " + what +
         ", after single-byte text from column " + from);
}

void DeckLines::FailNotNumber(int col, int len) const {
    const std::string field = line_.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
    Fail("columns " + std::to_string(col) + "-" + std::to_string(col + len - 1) + " hold \"" + field +
         "\", not a number");
}

void DeckLines::TellSkipped(const std::string& what) const {
    std::string text = FormatInCLocale("%s, line %d: %s; the line is skipped", warnedName_.c_str(), lineNumber_,
                                       what.c_str());
    if (highText_.utf8) text += FormatInCLocale(" (UTF-8 text from column %d moves its columns)", firstHighColumn_);
    solver_.Warn(text);
}

void DeckLines::Fail(const std::string& reason) const {
    // The reason goes on the first line, and the line's text goes indented below it.
    std::fprintf(solver_.Diagnostics(), "%s, line %d: %s\n  %s\n", format_, lineNumber_, reason.c_str(),
                 line_.c_str());
    solver_.Abort(1);
}

void DeckLines::FailAfterReading(const std::string& reason) const {
    std::fprintf(solver_.Diagnostics(), "%s: %s\n", format_, reason.c_str());
    solver_.Abort(1);
}

// Indices 0 and 3 of each bus's load polynomial take its P and Q loads.
void TakeLoadsAsPolynomial(Network& network) {
    for (const auto& bus : network.buses) {
        bus->loadPolynomial[0] = bus->loadP;
        bus->loadPolynomial[3] = bus->loadQ;
    }
}
