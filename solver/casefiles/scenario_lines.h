#pragma once

#include <string>
#include <string_view>
#include <vector>

// A data line of a scenario file (load-increase direction, starting point):
// a bus number, a bus name, then numbers, all separated by white space. A
// name that begins with an apostrophe or a double quote runs to the same
// quote again and may hold blanks; the numbers follow the closing quote.
// Numbers are read in the C locale.
struct ScenarioLine {
    int number = 0;
    std::string name;             // without its quotes
    std::vector<double> numbers;  // up to the first item that is not a whole number
    // The item at which the line stops being data: the first item when it
    // is not a whole bus number, else the first item after the name that is
    // not a finite number (the numbers end before it); empty when none does.
    std::string stray;
};

// What a line is: data, a comment (a 'C' in column 1), blank, or a line a
// reader cannot take because it does not begin with a whole integer, or
// gives no name after it.
enum class ScenarioLineForm { Data, Comment, Blank, NoBusNumber, NoName };
ScenarioLineForm ParseScenarioLine(std::string_view text, ScenarioLine& line);
