/*
 * Splits one scenario-file line into a bus number, a name and the numbers that follow, and tells
 * what kind of line it is. NextItem moves through the text as a view it shortens past each item,
 * and WholeNumber accepts an item only when from_chars uses all of it. ParseScenarioLine first
 * resets the line, so nothing from an earlier call is left, and keeps the item that ended the data
 * as stray.
 */
#include "scenario_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\f\v";

// The next item of `text`, which keeps what follows it; empty at the end.
std::string_view NextItem(std::string_view& text) {
    const auto start = text.find_first_not_of(kWhiteSpace);
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const auto end = std::min(text.find_first_of(kWhiteSpace), text.size());
    std::string_view item = text.substr(0, end);
    text.remove_prefix(end);
    return item;
}

// An item that is a number from its first character to its last; a '+'
// sign is allowed as "%d" and "%lf" allow it.
template <class Number>
bool WholeNumber(std::string_view item, Number& value) {
    // from_chars takes no leading '+', so it is dropped here; "+-5" keeps its '+' and fails.
    if (item.size() > 1 && item.front() == '+' && item[1] != '-') item.remove_prefix(1);
    const char* end = item.data() + item.size();
    auto [stop, error] = std::from_chars(item.data(), end, value);
    return error == std::errc{} && stop == end;
}

}  // namespace

ScenarioLineForm ParseScenarioLine(std::string_view text, ScenarioLine& line) {
    line = ScenarioLine{};
    // Only column 1 counts: after leading blanks, a 'C' is read as an item and fails as a bus
    // number.
    if (!text.empty() && text.front() == 'C') return ScenarioLineForm::Comment;
    const std::string_view first = NextItem(text);
    if (first.empty()) return ScenarioLineForm::Blank;
    if (!WholeNumber(first, line.number)) {
        line.stray = first;
        return ScenarioLineForm::NoBusNumber;
    }

    const auto start = text.find_first_not_of(kWhiteSpace);
    if (start == std::string_view::npos) return ScenarioLineForm::NoName;
    text.remove_prefix(start);
    if (text.front() == '\'' || text.front() == '"') {
        const auto close = text.find(text.front(), 1);
        // A quote that never closes makes the rest of the line the name, e.g. "'AB 1 2" gives the
        // name "AB 1 2" and no numbers.
        line.name = std::string(text.substr(1, close == std::string_view::npos ? close : close - 1));
        text.remove_prefix(close == std::string_view::npos ? text.size() : close + 1);
    } else {
        line.name = std::string(NextItem(text));
    }

    double value = 0.0;
    std::string_view item = NextItem(text);
    // "inf" and "nan" parse, but the isfinite test ends the numbers at them as at any non-number.
    for (; WholeNumber(item, value) && std::isfinite(value); item = NextItem(text)) line.numbers.push_back(value);
    line.stray = item;
    return ScenarioLineForm::Data;
}
