/*
 * Reads a whitespace-separated continuation table and returns the largest finite value in its
 * PLoad_Total column. The header line fixes the column by name. Each later row contributes its
 * field at that position, provided the field parses whole as a number.
 */
#include "continuation_load.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tokenizer.h"

namespace {

constexpr const char* kTotalLoadColumn = "PLoad_Total";

}  // namespace

std::optional<double> LargestTotalLoad(const char* tableFile) {
    // A null path gives nothing, and a file that cannot be opened fails the first getline.
    if (!tableFile) return std::nullopt;
    std::ifstream table(tableFile);
    std::string line;
    if (!std::getline(table, line)) return std::nullopt;
    // Names and values alike are separated by tabs, some doubled, and
    // padded with blanks: the k-th name belongs to the k-th value.
    Tokenizer fields(" \t\r");
    std::vector<std::string> names;
    fields.Tokenize(line, names);
    std::size_t column = 0;
    while (column < names.size() && names[column] != kTotalLoadColumn) ++column;
    if (column == names.size()) return std::nullopt;
    std::optional<double> largest;
    std::vector<std::string> values;
    while (std::getline(table, line)) {
        fields.Tokenize(line, values);
        // Rows too short to reach the column are skipped, not counted as zero.
        if (column >= values.size()) continue;
        const std::string& text = values[column];
        double load = 0.0;
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), load);
        // A field must parse completely as a finite number, so text such as "1.5x" or "inf" is
        // skipped. If no row qualifies, the result stays empty.
        if (failure != std::errc() || end != text.data() + text.size() || !std::isfinite(load)) continue;
        if (!largest || load > *largest) largest = load;
    }
    return largest;
}
