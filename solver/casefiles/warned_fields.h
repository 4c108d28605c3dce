#pragma once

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
// number at all), and a value beyond a double's range is never taken. A
// field that UTF-8 text before it has moved is refused with its line, as no
// reading of it would be the card's.
class WarnedFields {
public:
    // `file` names the file in the warnings ("IEEE case file ieee14.cdf").
    WarnedFields(Solver& solver, std::string file) : solver_(solver), file_(std::move(file)) {}

    // The record whose fields follow: it starts on line `lineNumber`; a
    // record joined from two lines goes on at column `joinColumn` with line
    // `secondLine` (0: the record is one line). `mayHoldHighBytes` false
    // says it holds no byte above 127, so no UTF-8 letter.
    void SetRecord(const FieldLine& record, int lineNumber, int secondLine = 0, int joinColumn = 0,
                   bool mayHoldHighBytes = true) {
        record_ = record;
        lineNumber_ = lineNumber;
        secondLine_ = secondLine;
        joinColumn_ = joinColumn;
        if (!told_.empty()) told_.clear();
        shiftedAfter_ = std::numeric_limits<int>::max();
        if (mayHoldHighBytes) TakeMovedColumns();
    }

    // A whole field costs no more than the plain reading: every record of
    // a large case passes here. Where UTF-8 text has moved a record's
    // columns, the fields read a copy whose columns from there on hold no
    // number, so that none reaching that far reads whole.
    double Real(int col, int len, int decimals) {
        const FieldReading<double> reading = ReadRealField(record_, col, len, decimals);
        return reading.whole ? reading.value : RealNotWhole(col, len, reading.value);
    }
    int Int(int col, int len) {
        const FieldReading<int> reading = ReadIntField(record_, col, len);
        return reading.whole ? reading.value : IntNotWhole(col, len, reading.value);
    }

private:
    // Where UTF-8 text moves the record's columns, its fields read a copy.
    void TakeMovedColumns();
    double RealNotWhole(int col, int len, double ruleValue);
    int IntNotWhole(int col, int len, int ruleValue);
    void Tell(int col, int len, const std::string& reading);
    [[noreturn]] void RefuseShifted(int col, int len);
    // The line and its own column of a column of the record.
    std::pair<int, int> LineAndColumn(int col) const;

    Solver& solver_;
    std::string file_;
    FieldLine record_{std::string_view()};
    std::string movedRecord_;  // the copy of a record whose columns have moved
    int lineNumber_ = 0;
    int secondLine_ = 0;
    int joinColumn_ = 0;
    // The column of the record's first UTF-8 character of several bytes;
    // the largest int when it holds none.
    int shiftedAfter_ = std::numeric_limits<int>::max();
    std::vector<int> told_;  // first columns of the record's fields told already
};
