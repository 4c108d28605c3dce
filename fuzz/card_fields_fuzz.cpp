// Compares the fixed-column field readers with their column-by-column
// reading (tests/support/card_field_reference.h) on arbitrary lines: the
// first three bytes pick the field's column, its width and its implied
// decimals, the rest is the line. Any difference, to the bit, is a finding.
// A number with an exponent that a field writes must read as the C library
// reads it. A line's first byte above 127, and whether it is UTF-8 text,
// must be what a decoding of the whole line finds; a number field that
// stands as written holds no blank inside its number.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "card_field_reference.h"
#include "casefiles/card_fields.h"
#include "casefiles/case_lines.h"

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The code a complete sequence spells, -1 for none: the bits are taken
// first, and overlong forms, surrogates and codes past U+10FFFF dropped after.
long DecodedCode(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    long code = bytes.size() == 2 ? lead & 0x1F : bytes.size() == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < bytes.size(); ++k) {
        const auto byte = static_cast<unsigned char>(bytes[k]);
        if ((byte & 0xC0) != 0x80) return -1;
        code = code * 64 + (byte & 0x3F);
    }
    const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[bytes.size()] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return -1;
    return code;
}

// Whether a line is UTF-8 text, found by decoding it character by
// character. A character cut by the end counts only in a line as long as a
// reader keeps, and only when what is left of it may still begin one.
bool IsUtf8Text(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const std::size_t following = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                                      : lead >= 0xF0 && lead <= 0xF4 ? 3 : 9;
        if (following == 9) return false;
        if (at + following >= line.size()) {
            for (std::size_t k = at + 1; k < line.size(); ++k)
                if ((static_cast<unsigned char>(line[k]) & 0xC0) != 0x80) return false;
            if (line.size() < kCaseLineLength) return false;
            // Its second byte must still be one a full character may have.
            if (at + 1 < line.size()) {
                std::string full(line.substr(at));
                full.resize(following + 1, '\x80');
                if (DecodedCode(full) < 0) return false;
            }
            return true;
        }
        if (DecodedCode(line.substr(at, following + 1)) < 0) return false;
        at += following + 1;
    }
    return true;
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

    const HighByteText high = HighByteTextOf(line);
    std::size_t firstHigh = 0;
    while (firstHigh < line.size() && static_cast<unsigned char>(line[firstHigh]) < 0x80) ++firstHigh;
    if (firstHigh == line.size() ? high.firstColumn != 0 || high.utf8
                                 : high.firstColumn != static_cast<int>(firstHigh) + 1 || high.utf8 != IsUtf8Text(line))
        std::abort();
    // A field the rule reads whole, blank after its number and cut by
    // nothing, stands as written only when the blanks change nothing.
    if (col >= 1 && len >= 1 && ReadRealField(cut, col, len, decimals).whole &&
        NumberStandsInItsField(cut.Text(), col, len) && cut.Text().size() >= static_cast<std::size_t>(col + len - 1)) {
        const std::string field(cut.Text().substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len)));
        const std::size_t last = field.find_last_not_of(' ');
        if (last != std::string::npos && field.find(' ', field.find_first_not_of(' ')) < last) std::abort();
    }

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
