#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Fixed-column fields of the case files, read by their columns as punched
// cards were: columns count from 1, a number may carry implied decimals, and
// a blank that follows a digit, sign or point counts as the digit zero.
//
// A line ends at its first newline or at the end of the text; a line read by
// CaseLines::Next carries no newline, and its end counts as one. Numbers are
// read and written in the C locale whatever the process locale is.

// A line cut at its end once for all the fields read from it, where a reader
// takes many fields from one line. A zero byte ends the line for text fields
// but spoils a number field that reaches over it, as any character that is
// no part of a number does.
class FieldLine {
public:
    explicit FieldLine(std::string_view line);

    // The characters before the line's end.
    std::string_view Text() const { return text_; }
    // True when the line ends at a zero byte rather than a newline or the
    // end of the text.
    bool EndsAtZero() const { return endsAtZero_; }

private:
    std::string_view text_;
    bool endsAtZero_ = false;
};

// The text of columns col to col+len-1, cut or padded with blanks to exactly
// `width` characters; blanks inside are kept. All blanks when the line ends
// before column col.
std::string GetField(const FieldLine& line, int col, int len, int width);
std::string GetField(std::string_view line, int col, int len, int width);

// The number in columns col to col+len-1, scaled by 10^-decimals when the
// field holds no point of its own. 0 when the line ends before column col or
// the field holds anything but digits, signs, a point and blanks.
double GetRealField(const FieldLine& line, int col, int len, int decimals);
double GetRealField(std::string_view line, int col, int len, int decimals);

// As GetRealField, for an integer: a point makes the result 0 as well.
int GetIntField(const FieldLine& line, int col, int len);
int GetIntField(std::string_view line, int col, int len);

// A number field as GetRealField and GetIntField read it, and whether the
// rule reads the whole of it: the field is blank, or digits (blanks among
// and after them) with at most one sign before them and, in a real field,
// one point. Any other field reads as 0 or as the number at its start.
template <class Number>
struct FieldReading {
    Number value;
    bool whole;
};
FieldReading<double> ReadRealField(const FieldLine& line, int col, int len, int decimals);
FieldReading<int> ReadIntField(const FieldLine& line, int col, int len);

// The number a field writes with an exponent ("5.403E-2", "-7.6e+00"), with
// blanks before and after it: its own point and exponent say its value, so
// it takes no implied decimals and no blank of it is a digit. None for a
// field of any other form; infinite for one beyond the range of a double.
std::optional<double> ExponentNumber(std::string_view field);

// Names and titles in the case files are single-byte (Windows-1250) text, a
// column a byte; a line typed in UTF-8 has every column after a letter of
// several bytes moved. A line holding bytes above 127 is read single-byte
// when its fields allow, and refused where they do not: these tell the
// readers what they need to judge it (high_byte_text.cpp).
struct HighByteText {
    // The column of the line's first byte above 127; 0 when it holds none.
    int firstColumn = 0;
    // True when every such byte belongs to a well-formed UTF-8 character (a
    // character cut by the line's end counts only where the reader cut the
    // line, kCaseLineLength characters or more): the line may be UTF-8
    // text, and a reading that fails its fields is told as moved by it.
    bool utf8 = false;
};
HighByteText HighByteTextOf(std::string_view text);

// True when the number field of columns col to col+len-1, which the card
// rule reads whole, holds its number as it is written where a moved line
// would not: one number with no blank inside it, and no blank or line end
// after its digits that the rule would read as a zero (unless every digit is
// 0 or the number holds its point).
bool NumberStandsInItsField(std::string_view text, int col, int len);

// True when the number of that field fills it and the column after it holds
// a point, which would be its own. (Fields written side by side may do so
// where the second begins with its point, as ".5000" does.)
bool NumberRunsOnIntoPoint(std::string_view text, int col, int len);

// The first of `columns` at or after `from` that holds anything but a
// blank; 0 for none. A column past the line's end is blank.
int FirstFilledColumn(std::string_view text, std::initializer_list<int> columns, int from);

// The first column after `last` that holds anything but a blank; 0 for none.
int FirstFilledColumnAfter(std::string_view text, int last);

// `lead` blanks, then `value` filling exactly |width| columns with as many
// decimals as fit. `decimals` only says whether a place is kept for the point
// (0: no). A value too small for the field is written as zero, one too large
// as nines ("9999." or "99999"). A negative value keeps the field's width,
// so that the columns after it stay where a reader looks for them: "-3" in
// two columns, "-9" for anything beyond.
std::string FormatNumber(int lead, int width, int decimals, double value);
// FormatNumber's text appended to `out`: a table of many numbers builds its
// rows without a string for each.
void AppendNumber(std::string& out, int lead, int width, int decimals, double value);
