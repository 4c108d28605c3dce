/*
 * Splits the server's stream into actions with a three-phase state machine that lasts across
 * blocks. Feed keeps handing the unread part of a block to the current phase's Take method. Each
 * Take method consumes a prefix, appends its actions and may switch phase, until nothing of the
 * block is left. Reset, which is also used on refusal and close, returns to the header phase.
 */
#include "remote_receiver.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kHeaderStart = "<HEADER INFO";
// With a 29-byte header this is byte 28.
constexpr std::size_t kHeaderEnd = RemoteReceiver::kHeaderSize - 1;  // the byte that must be '>'

// Blank means a space or any of the characters from tab to carriage return (codes 9 to 13).
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The decimal number after the header's start, blanks and a sign allowed
// before it; what follows it up to the end byte is not looked at. Nothing
// when there are no digits.
std::optional<std::int64_t> AnnouncedSize(std::string_view header) {
    // The number field is bytes 12 to 27: 16 bytes between the 12-byte start and the end byte. For
    // example, "<HEADER INFO   1234 ...>" yields 1234.
    std::string_view field = header.substr(kHeaderStart.size(), kHeaderEnd - kHeaderStart.size());
    std::size_t at = 0;
    while (at < field.size() && IsBlank(field[at])) ++at;
    bool negative = false;
    // A minus sign makes the size negative, and TakeHeader then refuses it.
    if (at < field.size() && (field[at] == '+' || field[at] == '-')) negative = field[at++] == '-';
    // At most 16 digits fit the field, far inside 64 bits.
    std::int64_t size = 0;
    const std::size_t firstDigit = at;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) size = size * 10 + (field[at] - '0');
    if (at == firstDigit) return std::nullopt;
    return negative ? -size : size;
}

RemoteAction Message(const char* text) { return {RemoteAction::Kind::Message, text}; }

}  // namespace

std::vector<RemoteAction> RemoteReceiver::Feed(std::string_view block) {
    std::vector<RemoteAction> actions;
    // The loop ends because every Take either consumes bytes or empties the block.
    while (!block.empty()) {
        switch (phase_) {
            case Phase::Header: TakeHeader(block, actions); break;
            case Phase::File: TakeFile(block, actions); break;
            case Phase::Lines: TakeLines(block, actions); break;
        }
    }
    return actions;
}

void RemoteReceiver::TakeHeader(std::string_view& block, std::vector<RemoteAction>& actions) {
    // Only the bytes the header still lacks are taken, and the rest stays for the file phase. With
    // 20 bytes gathered and a 100-byte block, 9 are taken.
    const std::size_t taken = std::min(block.size(), kHeaderSize - header_.size());
    header_.append(block.substr(0, taken));
    block.remove_prefix(taken);
    // A refused header takes the rest of its block with it; the next block
    // is taken as a header again.
    auto refuse = [&](const char* message) {
        actions.push_back(Message(message));
        header_.clear();
        block = {};
    };
    // The start is checked as soon as 12 bytes are gathered, so a wrong stream is refused without
    // waiting for all 29.
    if (header_.size() >= kHeaderStart.size() && !header_.starts_with(kHeaderStart)) return refuse(kWrongHeader);
    if (header_.size() < kHeaderSize) return;
    const std::optional<std::int64_t> size = AnnouncedSize(header_);
    // The size must lie from 1 to 256 MiB (268435456 bytes).
    if (header_[kHeaderEnd] != '>' || !size || *size <= 0 || *size > kMaxFileSize) return refuse(kHeaderEndMissing);
    header_.clear();
    remaining_ = *size;
    phase_ = Phase::File;
    actions.push_back({RemoteAction::Kind::CreateFile, {}});
}

void RemoteReceiver::TakeFile(std::string_view& block, std::vector<RemoteAction>& actions) {
    // At most the bytes still owed to the file are taken; what follows them in the block belongs
    // to the result lines.
    const std::size_t taken = static_cast<std::size_t>(std::min<std::int64_t>(remaining_, block.size()));
    actions.push_back({RemoteAction::Kind::WriteFile, std::string(block.substr(0, taken))});
    block.remove_prefix(taken);
    remaining_ -= static_cast<std::int64_t>(taken);
    // When the last file byte arrives, OpenDocument follows that final WriteFile in the same list
    // of actions.
    if (remaining_ > 0) return;
    phase_ = Phase::Lines;
    actions.push_back({RemoteAction::Kind::OpenDocument, {}});
}

void RemoteReceiver::TakeLines(std::string_view& block, std::vector<RemoteAction>& actions) {
    for (;;) {
        const auto end = std::find_if(block.begin(), block.end(), IsLineEnd);
        // The limit counts the line gathered so far plus this piece before appending. With 1048000
        // bytes gathered and a 600-byte piece, 1048600 is more than 1048576, so the line is
        // refused.
        if (unendedLine_.size() + static_cast<std::size_t>(end - block.begin()) > kMaxLineLength) {
            actions.push_back(Message(kLineTooLong));
            actions.push_back({RemoteAction::Kind::Close, {}});
            // After the reset the loop breaks, and the block is then emptied, so the rest of the
            // refused block is dropped.
            Reset();
            break;
        }
        unendedLine_.append(block.begin(), end);
        if (end == block.end()) break;
        // Runs of line ends, "\r\n" among them, make no empty lines.
        if (!unendedLine_.empty()) actions.push_back({RemoteAction::Kind::ResultLine, std::move(unendedLine_)});
        unendedLine_.clear();
        // Exactly one end character is skipped. The "\n" of a "\r\n" is then found at once and
        // gives an empty line, which is not handed on.
        block.remove_prefix(static_cast<std::size_t>(end - block.begin()) + 1);
    }
    block = {};
}

std::vector<RemoteAction> RemoteReceiver::ServerClosed() {
    std::vector<RemoteAction> actions;
    // An unended line is handed on only in the lines phase; a partial header or file is simply
    // dropped by the reset.
    if (phase_ == Phase::Lines && !unendedLine_.empty()) {
        actions.push_back({RemoteAction::Kind::ResultLine, std::move(unendedLine_)});
    }
    actions.push_back(Message(kServerClosed));
    actions.push_back({RemoteAction::Kind::Close, {}});
    Reset();
    return actions;
}

void RemoteReceiver::Reset() {
    phase_ = Phase::Header;
    header_.clear();
    remaining_ = 0;
    unendedLine_.clear();
}
