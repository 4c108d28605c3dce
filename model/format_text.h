#pragma once

#include <string>

// printf-style formatting into a string that grows to fit: element names in
// labels, limit texts and commands may be of any length.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number of a diagram label with `decimals` decimals: fixed while its
// whole part is short enough for a double to hold exactly (below 1e15),
// else in exponent form ("1.00e+300"), so that no value makes a label
// hundreds of digits long.
std::string LabelNumber(double value, int decimals);
