#pragma once

#include <cstdio>
#include <limits>
#include <string>

#include "card_fields.h"
#include "case_lines.h"
#include "warned_fields.h"

class Solver;
struct Network;

// The columns of a card of the decks.
inline constexpr int kCardColumns = 80;

// A plain solve evaluates the load polynomial: a deck's loads are its
// constant terms.
void TakeLoadsAsPolynomial(Network& network);

// The lines of a card deck as its readers walk them: the line in hand with
// its number, its fields read by columns (card_fields.h), and a failure that
// names the line and shows its text. A numeric field must hold a number:
// a card whose field holds anything else (a sign or a point alone among
// them) fails rather than read as 0.
//
// A line holding bytes above 127 is read single-byte (Windows-1250) only
// where its fields allow: from its first such byte on, a number field must
// hold its number as written and not run on into a point after it
// (card_fields.h), and a card holds nothing past its last column. Otherwise the line fails: where its bytes are UTF-8 text,
// that text has moved the columns after it.
class DeckLines {
public:
    // `format` names the deck in messages ("Card deck"), with `fileName`
    // in the warnings about fields; its cards have `cardColumns` columns (0:
    // its records have no last column).
    DeckLines(Solver& solver, FILE* input, const char* format, const char* fileName, int cardColumns)
        : solver_(solver), lines_(input), format_(format), cardColumns_(cardColumns),
          warnedName_(std::string(format) + (fileName ? std::string(" ") + fileName : std::string())),
          warned_(solver, warnedName_) {}
    // Its fields look into its own line.
    DeckLines(const DeckLines&) = delete;
    DeckLines& operator=(const DeckLines&) = delete;

    // The next line; false at the end of the file.
    bool Next();
    const std::string& Line() const { return line_; }
    int LineNumber() const { return lineNumber_; }
    // True when the line begins with `code`, compared over its length.
    bool Is(const char* code) const;

    // Columns col to col+len-1 of the line in hand, as text of that width.
    std::string Text(int col, int len) const;
    double Real(int col, int len, int decimals) const;
    int Int(int col, int len) const;
    // The line in hand for a reader of its own (the DC and FACTS cards),
    // whose fields are told rather than refused.
    WarnedFields& Warned() {
        warned_.SetRecord(fields_, lineNumber_, 0, 0, lines_.HighBytesRead());
        return warned_;
    }

    // Tells that the line in hand is skipped, with its number and `what`
    // (the card it is not): a damaged card does not leave the network
    // without a word.
    void TellSkipped(const std::string& what) const;

    // Ends the run with the reason, the line's number and its text.
    [[noreturn]] void Fail(const std::string& reason) const;
    // Ends the run with the reason alone, once the deck is read.
    [[noreturn]] void FailAfterReading(const std::string& reason) const;

    // Ends the run, naming the line, when a line holding a byte above 127
    // up to column `last` holds anything but blanks after it.
    void RequireNothingPast(int last) const;

private:
    // Ends the run when the number field, which reaches past the line's
    // first byte above 127, or the line's end past the card, is not as a
    // single-byte reading needs it; a field that is no number at all is
    // left to FailNotNumber unless the line is UTF-8 text.
    void RequireStanding(int col, int len, bool whole) const;
    [[noreturn]] void FailMoved(int col, int len, const std::string& what) const;
    [[noreturn]] void FailNotNumber(int col, int len) const;

    Solver& solver_;
    CaseLines lines_;
    const char* format_;
    const int cardColumns_;
    std::string line_;
    FieldLine fields_{std::string_view()};  // line_, cut at its end once for all its fields
    int lineNumber_ = 0;
    HighByteText highText_;
    // highText_.firstColumn, the largest int when the line holds no byte
    // above 127.
    int firstHighColumn_ = std::numeric_limits<int>::max();
    std::string warnedName_;  // the deck and its file, as warnings name them
    WarnedFields warned_;
};
