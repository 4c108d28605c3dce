#include <cstdint>
#include <cstring>
#include <string_view>

#include "card_fields.h"
#include "case_lines.h"

// Names and titles in the case files are Windows-1250 text, a byte a column.
// Many Windows-1250 names are also valid UTF-8 by accident: an uppercase
// letter from 0xC2 to 0xDF followed by one of Š Ś Ť Ž Ź š ś ť ž ź Ł ł Ą ą
// Ş ş Ż ż Ľ ľ ° (0x80-0xBF) is a two-byte sequence, so "RÓŻAN" or "Úžice"
// would be taken for UTF-8 and refused. What tells the two apart is the
// text the UTF-8 reading makes: such names read as a Cyrillic, Arabic,
// Hebrew or Hangul letter written against Latin ones ("RӯAN"), which no
// UTF-8 file of names holds, or as control codes and private-use characters.
// A line is UTF-8 text only when its reading is letters of one script at a
// time: every byte above 127 belongs to a well-formed character, none is a
// control code, a private-use character or a non-character, and no letter of
// another script than the Latin one stands next to a Latin letter. Ambiguous
// text is still taken for UTF-8: a pair standing alone between blanks, digits
// or signs ("ÓŻ"), and pairs whose UTF-8 reading is itself a Latin letter or
// a sign ("ĂŞ" reads as "ê", "Â°" as "°", "â" before two such letters as
// punctuation), as are the rare four-byte sequences (emoji).

namespace {

enum class Reading {
    Latin,        // a letter of the Latin script
    Sign,         // a sign, an accent or a letter of no script in particular
    OtherScript,  // a letter of Greek, Cyrillic, Hebrew, Arabic, the scripts of Asia ...
    NoText,       // a control code, a private-use character or a non-character
};

Reading ReadingOf(char32_t code) {
    if (code < 0xA0) return Reading::NoText;  // the C1 control codes
    if (code < 0xC0) return Reading::Sign;    // Latin-1 signs
    if (code < 0x2B0) return Reading::Latin;  // Latin-1 letters, Latin Extended-A and -B, IPA
    if (code < 0x370) return Reading::Sign;   // modifier letters, combining accents
    if (code >= 0x1E00 && code < 0x1F00) return Reading::Latin;  // Latin Extended Additional
    if (code >= 0x2000 && code < 0x2C00) return Reading::Sign;   // punctuation, currency, arrows, mathematics
    if ((code >= 0xE000 && code < 0xF900) || (code >= 0xFDD0 && code < 0xFDF0) || (code & 0xFFFE) == 0xFFFE)
        return Reading::NoText;
    if (code >= 0x10000) return Reading::Sign;  // emoji and the other supplementary planes
    return Reading::OtherScript;
}

bool IsLatinLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// A character of several bytes as UTF-8 spells it: its code and length;
// length 0 where the bytes spell none (an overlong form, a surrogate, a
// code beyond U+10FFFF), and `cut` where the text ends inside it.
struct Character {
    char32_t code = 0;
    std::size_t length = 0;
    bool cut = false;
};

Character CharacterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the bounds of the second byte, which rule out
    unsigned char high = 0xBF;  // overlong forms, surrogates and codes too large
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) return {code, length, true};
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (k == 1 ? byte < low || byte > high : (byte & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte & 0x3F);
    }
    return {code, length, false};
}

}  // namespace

int MultibyteUtf8Column(std::string_view text) {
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
    if (at == size) return 0;
    const std::size_t first = at;
    bool afterLatin = at > 0 && IsLatinLetter(static_cast<unsigned char>(data[at - 1]));
    bool afterOtherScript = false;
    while (at < size) {
        const auto byte = static_cast<unsigned char>(data[at]);
        if (byte < 0x80) {
            const bool latin = IsLatinLetter(byte);
            if (latin && afterOtherScript) return 0;
            afterLatin = latin;
            afterOtherScript = false;
            ++at;
            continue;
        }
        const Character character = CharacterAt(text, at);
        if (character.length == 0) return 0;
        if (character.cut) {
            // A reader keeps a line's first kCaseLineLength characters: a
            // character cut there is one the reader cut. A shorter line
            // that ends inside one ends in a Windows-1250 letter.
            if (size < kCaseLineLength) return 0;
            break;
        }
        switch (ReadingOf(character.code)) {
        case Reading::NoText:
            return 0;
        case Reading::OtherScript:
            if (afterLatin) return 0;
            afterLatin = false;
            afterOtherScript = true;
            break;
        case Reading::Latin:
            if (afterOtherScript) return 0;
            afterLatin = true;
            afterOtherScript = false;
            break;
        case Reading::Sign:
            afterLatin = false;
            afterOtherScript = false;
            break;
        }
        at += character.length;
    }
    return static_cast<int>(first) + 1;
}
