#include "format_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string FormatText(const char* format, ...) {
    // Most texts are short labels: formatted once, on the stack, and only a
    // longer one a second time at its length.
    char shortText[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(shortText, sizeof shortText, format, args);
    va_end(args);
    std::string text;
    if (length > 0 && static_cast<std::size_t>(length) < sizeof shortText) {
        text.assign(shortText, static_cast<std::size_t>(length));
    } else if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

std::string LabelText(const char* prefix, std::initializer_list<double> values, int decimals) {
    constexpr double kLargestFixed = 1e15;
    // A value takes at most a sign, 15 whole digits, the point and its
    // decimals, the exponent form fewer: the labels' one or two values fit
    // beside a prefix, which is given at most half the room.
    char text[128];
    char* const last = text + sizeof text;
    char* end = text + std::min(std::strlen(prefix), sizeof text / 2);
    std::memcpy(text, prefix, static_cast<std::size_t>(end - text));
    bool first = true;
    for (double value : values) {
        if (!first && end != last) *end++ = '/';
        first = false;
        // Written as printf writes "%.*f" or "%.*e" in the C locale.
        const std::chars_format form =
            std::fabs(value) < kLargestFixed ? std::chars_format::fixed : std::chars_format::scientific;
        end = std::to_chars(end, last, value, form, decimals).ptr;
    }
    return std::string(text, end);
}
