#include "case_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The first LF or CR in [from, to), or `to`.
const char* LineEnd(const char* from, const char* to) {
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
    const char* limit = lf ? lf : to;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(limit - from)));
    return cr ? cr : limit;
}

// True when a byte of [data, data + size) is above 127. A whole block is
// looked at in one pass, 128 bytes at a time where the processor allows it,
// rather than line by line: every byte of a large case passes here.
bool HoldsHighByte(const char* data, std::size_t size) {
    std::size_t at = 0;
#if defined(__SSE2__)
    const auto load = [data](std::size_t from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)); };
    for (; at + 128 <= size; at += 128) {
        const __m128i low = _mm_or_si128(_mm_or_si128(load(at), load(at + 16)), _mm_or_si128(load(at + 32), load(at + 48)));
        const __m128i high =
            _mm_or_si128(_mm_or_si128(load(at + 64), load(at + 80)), _mm_or_si128(load(at + 96), load(at + 112)));
        if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) return true;
    }
#endif
    unsigned char any = 0;
    for (; at < size; ++at) any |= static_cast<unsigned char>(data[at]);
    return (any & 0x80) != 0;
}

}  // namespace

bool CaseLines::Refill() {
    const std::size_t got = std::fread(block_.data(), 1, block_.size(), file_);
    next_ = block_.data();
    end_ = next_ + got;
    if (!highBytesRead_) highBytesRead_ = HoldsHighByte(next_, got);
    return got > 0;
}

// Appends the line to `line` and moves past its end. A line may run across
// blocks; only its first kCaseLineLength characters are kept, the rest is
// passed over.
void CaseLines::TakeLine(std::string& line) {
    const char* stop = LineEnd(next_, end_);
    for (;;) {
        const std::size_t room = kCaseLineLength - line.size();
        line.append(next_, std::min(static_cast<std::size_t>(stop - next_), room));
        if (stop != end_) break;
        if (!Refill()) return;  // the last line, without its end
        stop = LineEnd(next_, end_);
    }
    next_ = stop + 1;
    // A CR followed by an LF (perhaps in the next block) ends one line.
    if (*stop == '\r' && !AtEnd() && *next_ == '\n') ++next_;
}

bool CaseLines::Next(std::string& line) {
    line.clear();
    if (AtEnd()) return false;
    TakeLine(line);
    if (first_) {
        first_ = false;
        if (line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    }
    if (line.size() == 1 && line[0] == kCtrlZ && AtEnd()) {
        line.clear();
        return false;
    }
    return true;
}
