#pragma once

#include <initializer_list>
#include <string>

// printf-style formatting into a string that grows to fit: element names in
// labels, limit texts and commands may be of any length.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text of a diagram label: the prefix, then the values joined by '/',
// each with `decimals` decimals, fixed while its whole part is short enough
// for a double to hold exactly (below 1e15), else in exponent form
// ("1.00e+300"), so that no value makes a label hundreds of digits long.
// The prefix is one of the labels' short fixed texts.
std::string LabelText(const char* prefix, std::initializer_list<double> values, int decimals);
