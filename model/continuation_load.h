#pragma once

#include <optional>

// The largest total load of a continuation table (its PLoad_Total column,
// p.u. on the MVA base): the load at the nose of the traced curve. Nothing
// when the file cannot be read or has no such column or no row.
std::optional<double> LargestTotalLoad(const char* tableFile);
