// Compares the fixed-column field readers with their column-by-column
// reading (tests/support/card_field_reference.h) on arbitrary lines: the
// first three bytes pick the field's column, its width and its implied
// decimals, the rest is the line. Any difference, to the bit, is a finding.
// A number with an exponent that a field writes must read as the C library
// reads it. The column of a line's first UTF-8 letter of several bytes must
// be the one a walk of the line byte by byte finds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "card_field_reference.h"
#include "casefiles/card_fields.h"

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first letter of several bytes of a line that is UTF-8 text (a letter
// cut by the end counts), walked a byte at a time; 0 for none.
int FirstUtf8Column(std::string_view line) {
    int first = 0;
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t following = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
            following = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            following = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            following = 3;
        else
            return 0;
        for (std::size_t k = 1; k <= following && at + k < line.size(); ++k)
            if ((static_cast<unsigned char>(line[at + k]) & 0xC0) != 0x80) return 0;
        if (first == 0) first = static_cast<int>(at) + 1;
        at += following + 1;
    }
    return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // Columns from -1 and widths from -1, both past the longest field a
    // reader asks for.
    const int col = data[0] % 48 - 1;
    const int len = data[1] % 48 - 1;
    const int decimals = data[2] % 10;
    const std::string_view line(reinterpret_cast<const char*>(data + 3), size - 3);
    const FieldLine cut(line);

    namespace reference = card_field_reference;
    const double real = reference::Real(line, col, len, decimals);
    if (!SameBits(GetRealField(line, col, len, decimals), real) || !SameBits(GetRealField(cut, col, len, decimals), real))
        std::abort();
    const int integer = reference::Int(line, col, len);
    if (GetIntField(line, col, len) != integer || GetIntField(cut, col, len) != integer) std::abort();
    const std::string text = reference::Text(line, col, len, 50);
    if (GetField(line, col, len, 50) != text || GetField(cut, col, len, 50) != text) std::abort();
    if (!SameBits(ReadRealField(cut, col, len, decimals).value, real) || ReadIntField(cut, col, len).value != integer)
        std::abort();

    if (MultibyteUtf8Column(line) != FirstUtf8Column(line)) std::abort();

    if (const std::optional<double> number = ExponentNumber(cut.Text())) {
        const std::string field(cut.Text());
        const std::size_t first = field.find_first_not_of(' ');
        const std::size_t last = field.find_last_not_of(' ');
        if (first == std::string::npos) std::abort();
        const std::string written = field.substr(first, last + 1 - first);
        if (written.find_first_of("eE") == std::string::npos) std::abort();
        char* end = nullptr;
        const double read = std::strtod(written.c_str(), &end);
        if (end != written.c_str() + written.size() || !SameBits(*number, read)) std::abort();
    }
    return 0;
}
