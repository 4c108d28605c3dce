#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "card_fields.h"

class Solver;

// The number fields of a case file's records as its reader takes them.
// A field that the card rule cannot read whole is told once through the
// solver's warnings, with the file, the line, the columns and the field's
// text, so that a damaged or foreign file does not solve as another network
// without a word. A real written with an exponent is read as the number it
// writes; anything else keeps the rule's value (0 for a field that is no
// number at all), and a value beyond a double's range is never taken.
//
// A record holding bytes above 127 is read single-byte (Windows-1250) only
// where its fields allow: from its first such byte on, a number field that
// holds anything but its number as written (card_fields.h), or a column the
// format keeps blank that holds a mark, refuses the record with its line.
// Such a record is no record of the format as single-byte text, and where
// its bytes are UTF-8 text, that text has moved the columns after it.
class WarnedFields {
public:
    // `file` names the file in the warnings ("IEEE case file ieee14.cdf").
    WarnedFields(Solver& solver, std::string file) : solver_(solver), file_(std::move(file)) {}

    // The record whose fields follow: it starts on line `lineNumber`; a
    // record joined from two lines goes on at column `joinColumn` with line
    // `secondLine` (0: the record is one line). `mayHoldHighBytes` false
    // says it holds no byte above 127. `blankColumns` are the columns the
    // format keeps blank in such a record.
    void SetRecord(const FieldLine& record, int lineNumber, int secondLine = 0, int joinColumn = 0,
                   bool mayHoldHighBytes = true, std::initializer_list<int> blankColumns = {}) {
        record_ = record;
        lineNumber_ = lineNumber;
        secondLine_ = secondLine;
        joinColumn_ = joinColumn;
        if (!told_.empty()) told_.clear();
        highText_ = {};
        firstHighColumn_ = std::numeric_limits<int>::max();
        if (mayHoldHighBytes) JudgeHighBytes(blankColumns);
    }

    // A whole field before any byte above 127 costs no more than the plain
    // reading: every record of a large case passes here.
    double Real(int col, int len, int decimals) {
        const FieldReading<double> reading = ReadRealField(record_, col, len, decimals);
        if (col + len > firstHighColumn_) RequireStanding(col, len, reading.whole);
        return reading.whole ? reading.value : RealNotWhole(col, len, reading.value);
    }
    int Int(int col, int len) {
        const FieldReading<int> reading = ReadIntField(record_, col, len);
        if (col + len > firstHighColumn_) RequireStanding(col, len, reading.whole);
        return reading.whole ? reading.value : IntNotWhole(col, len, reading.value);
    }

private:
    // Refuses a record holding bytes above 127 whose blank columns from the
    // first such byte on hold a mark.
    void JudgeHighBytes(std::initializer_list<int> blankColumns);
    // Refuses the record when the number field, which reaches past its first
    // byte above 127, holds no number as written (an exponent form is one).
    void RequireStanding(int col, int len, bool whole);
    double RealNotWhole(int col, int len, double ruleValue);
    int IntNotWhole(int col, int len, int ruleValue);
    void Tell(int col, int len, const std::string& reading);
    [[noreturn]] void RefuseMoved(int col, int len, const char* what);
    // The line and its own column of a column of the record.
    std::pair<int, int> LineAndColumn(int col) const;

    Solver& solver_;
    std::string file_;
    FieldLine record_{std::string_view()};
    int lineNumber_ = 0;
    int secondLine_ = 0;
    int joinColumn_ = 0;
    HighByteText highText_;
    // highText_.firstColumn, the largest int when the record holds no byte
    // above 127.
    int firstHighColumn_ = std::numeric_limits<int>::max();
    std::vector<int> told_;  // first columns of the record's fields told already
};
