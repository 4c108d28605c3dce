#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "card_fields.h"
#include "case_lines.h"

// Names and titles in the case files are Windows-1250 text, a byte a column.
// A line typed in UTF-8 has a letter of several bytes where the card has one
// column, and every column after it moved. Which letters the bytes make
// cannot tell the two apart: Windows-1250 capitals before Š, Ž or Ş are
// valid UTF-8 (a letter and an accent), and UTF-8 text may mix scripts (a
// Latin letter typed in a Cyrillic word, a unit sign). What the fields read
// can: a reading that moves them puts text in a number field or a mark in a
// column the format keeps blank. So a line is only told whether it could be
// UTF-8 at all; its readers judge its fields.

namespace {

// True when the bytes from `at` on spell one well-formed character of several
// bytes, or its start where the text ends inside it; its length goes to
// `length`. Overlong forms, surrogates and codes beyond U+10FFFF spell none.
bool SpellsCharacter(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    unsigned char low = 0x80;  // the bounds of the second byte, which rule out
    unsigned char high = 0xBF;  // overlong forms, surrogates and codes too large
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    for (std::size_t k = 1; k < length && at + k < text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (k == 1 ? byte < low || byte > high : (byte & 0xC0) != 0x80) return false;
    }
    return true;
}

}  // namespace

HighByteText HighByteTextOf(std::string_view text) {
    // Most lines hold no byte above 127: eight bytes at a time find out.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0;
    for (std::uint64_t word = 0; at + sizeof word <= size; at += sizeof word) {
        std::memcpy(&word, data + at, sizeof word);
        if (word & kHighBits) break;
    }
    while (at < size && static_cast<unsigned char>(data[at]) < 0x80) ++at;
    if (at == size) return {};
    HighByteText found{static_cast<int>(at) + 1, true};
    while (at < size) {
        if (static_cast<unsigned char>(data[at]) < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        if (!SpellsCharacter(text, at, length)) {
            found.utf8 = false;
            break;
        }
        if (at + length > size) {
            // A reader keeps a line's first kCaseLineLength characters: a
            // character cut there is one the reader cut. A shorter line
            // that ends inside one ends in a Windows-1250 letter.
            found.utf8 = size >= kCaseLineLength;
            break;
        }
        at += length;
    }
    return found;
}

bool NumberStandsInItsField(std::string_view text, int col, int len) {
    const auto first = static_cast<std::size_t>(col - 1);
    const std::size_t end = std::min(first + static_cast<std::size_t>(len), text.size());
    std::size_t at = first;
    while (at < end && text[at] == ' ') ++at;
    if (at >= end) return true;  // blank: no number to move
    bool point = false;
    bool nonZeroDigit = false;
    for (; at < end && text[at] != ' '; ++at) {
        point = point || text[at] == '.';
        nonZeroDigit = nonZeroDigit || (text[at] >= '1' && text[at] <= '9');
    }
    if (at == first + static_cast<std::size_t>(len)) return true;  // it fills the field
    for (std::size_t rest = at; rest < end; ++rest)
        if (text[rest] != ' ') return false;  // a blank inside the number
    // Blanks after the digits, and the line's end inside the field, read as
    // zeros: only a point or a zero value leaves the number as written.
    return point || !nonZeroDigit;
}

bool NumberRunsOnIntoPoint(std::string_view text, int col, int len) {
    const auto after = static_cast<std::size_t>(col - 1 + len);
    return after < text.size() && text[after] == '.' && text[after - 1] >= '0' && text[after - 1] <= '9';
}

int FirstFilledColumn(std::string_view text, std::initializer_list<int> columns, int from) {
    for (const int column : columns) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (column >= from && at < text.size() && text[at] != ' ') return column;
    }
    return 0;
}

int FirstFilledColumnAfter(std::string_view text, int last) {
    const std::size_t at = text.find_first_not_of(' ', static_cast<std::size_t>(last));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}
