#pragma once

class CADODataBase;
class ColorMap;
class IMessageSink;
class IPrompt;

// The three maps the program keeps, by what their value measures. Borrowed.
struct ColorMapTargets {
    ColorMap& nominalVoltage;  // kV
    ColorMap& busVoltage;      // voltage index, per unit
    ColorMap& loading;         // percent of the limit
};

// A map has a few dozen bands; a table of more rows is refused.
inline constexpr int kMostColorMapRows = 1000;

// How the maps were read. A colour map that is a view rather than a table
// marks a database made to run queries of its own: the caller should not
// use it.
enum class ColorMapLoad { Read, TableUnreadable, NotATable };

// Adds the rows of the NomVoltageColorMap, BusVoltageColorMap and
// LoadingColorMap tables, in this order, to their maps, each row in table
// order (so a repeated threshold keeps the colour of its first row). Only
// the threshold and the three colour columns are read. A table that cannot
// be read (missing, a view, a column missing or holding no number, more
// than kMostColorMapRows rows, damaged) shows "Cannot open <table> table!",
// puts the reason into the message window (the sink may be null) and the
// tables after it are not read; what was added before stays, and the
// database stays open.
ColorMapLoad LoadColorMaps(CADODataBase& database, const ColorMapTargets& maps, IPrompt& prompt,
                           IMessageSink* messages);
