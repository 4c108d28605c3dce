// The remote solver server's stream taken apart block by block, however TCP
// split or joined the server's writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "remote_receiver.h"

// Beside the type, where the test's messages find it.
static void PrintTo(const RemoteAction& action, std::ostream* out) {
    *out << static_cast<int>(action.kind) << " \"" << action.bytes << '"';
}

namespace {

using Kind = RemoteAction::Kind;
using Phase = RemoteReceiver::Phase;

// A header announcing `size` as the server writes it: the number after a
// blank, blanks up to byte 28, then '>'.
std::string Header(const std::string& size, char end = '>') {
    // For example, size "5" gives "<HEADER INFO 5" padded with blanks to kHeaderSize - 1 bytes,
    // then `end` as the last byte. A size text too long for the padding is cut short by resize.
    std::string header = "<HEADER INFO " + size;
    header.resize(RemoteReceiver::kHeaderSize - 1, ' ');
    return header + end;
}

// Builders for expected actions; Create, Open and Close carry no bytes.
RemoteAction Create() { return {Kind::CreateFile, {}}; }
RemoteAction Write(const std::string& bytes) { return {Kind::WriteFile, bytes}; }
RemoteAction Open() { return {Kind::OpenDocument, {}}; }
RemoteAction Line(const std::string& line) { return {Kind::ResultLine, line}; }
RemoteAction Message(const char* text) { return {Kind::Message, text}; }
RemoteAction Close() { return {Kind::Close, {}}; }

TEST(RemoteReceiver, TakesTheStreamApartWhereverItIsSplit) {
    const std::string header5 = Header("5");
    // Each case gives the blocks fed in turn, whether the server closes afterwards, every action
    // expected in order, and the phase left at the end. File bytes are handed on as one Write per
    // block, never merged, with Open right after the last one. Result lines split at any run of \n
    // and \r, with no empty lines. Sizes of 0, below 0, 2^31 - 1, non-numbers, or a wrong last
    // byte are all refused with kHeaderEndMissing, leaving the receiver waiting for a header.
    struct Case {
        const char* name;
        std::vector<std::string> blocks;
        bool serverCloses;
        std::vector<RemoteAction> actions;
        Phase phaseAfter;
    } cases[] = {
        {"header and whole file in one block", {header5 + "abcde"}, false, {Create(), Write("abcde"), Open()},
         Phase::Lines},
        {"header alone, then the file in pieces", {header5, "ab", "c", "de"}, false,
         {Create(), Write("ab"), Write("c"), Write("de"), Open()}, Phase::Lines},
        {"header split 10 + 19", {header5.substr(0, 10), header5.substr(10), "abcde"}, false,
         {Create(), Write("abcde"), Open()}, Phase::Lines},
        {"header in single bytes up to its start", {"<", "HEADER INFO", header5.substr(12) + "abcde"}, false,
         {Create(), Write("abcde"), Open()}, Phase::Lines},
        {"file's end and the first lines in one block", {header5 + "abc", "de1 A 1.02 0\nEND\n"}, false,
         {Create(), Write("abc"), Write("de"), Open(), Line("1 A 1.02 0"), Line("END")}, Phase::Lines},
        {"a line split across blocks is applied once, whole; runs of ends make no empty lines",
         {header5 + "abcde" + "BUS", "ES\r\n\r\n2 B", " 0.98 -2.5\n", "\rEND\r"}, false,
         {Create(), Write("abcde"), Open(), Line("BUSES"), Line("2 B 0.98 -2.5"), Line("END")}, Phase::Lines},
        {"the server closing hands on an unended line", {header5 + "abcde" + "END"}, true,
         {Create(), Write("abcde"), Open(), Line("END"), Message(RemoteReceiver::kServerClosed), Close()},
         Phase::Header},
        {"the server closing during the file", {header5 + "ab"}, true,
         {Create(), Write("ab"), Message(RemoteReceiver::kServerClosed), Close()}, Phase::Header},
        {"size 0", {Header("0") + "abc"}, false, {Message(RemoteReceiver::kHeaderEndMissing)}, Phase::Header},
        {"size -5", {Header("-5")}, false, {Message(RemoteReceiver::kHeaderEndMissing)}, Phase::Header},
        {"size 2^31 - 1", {Header("2147483647")}, false, {Message(RemoteReceiver::kHeaderEndMissing)},
         Phase::Header},
        {"no number", {Header("abc")}, false, {Message(RemoteReceiver::kHeaderEndMissing)}, Phase::Header},
        {"byte 28 not '>'", {Header("5", ' ') + "abcde"}, false, {Message(RemoteReceiver::kHeaderEndMissing)},
         Phase::Header},
        {"a wrong start is refused as soon as 12 bytes are there", {"<HEADER", " INFX", " 5"}, false,
         {Message(RemoteReceiver::kWrongHeader)}, Phase::Header},
        {"a wrong start ending its block is refused there: the next block's good header is taken",
         {"<HEADER INFX", header5 + "abcde"}, false,
         {Message(RemoteReceiver::kWrongHeader), Create(), Write("abcde"), Open()}, Phase::Lines},
        {"a refused header leaves the next block to be a header", {Header("0"), header5.substr(0, 20), header5.substr(20) + "abcde"},
         false, {Message(RemoteReceiver::kHeaderEndMissing), Create(), Write("abcde"), Open()}, Phase::Lines},
        {"blanks and a plus before the number", {Header("   +3") + "xyz"}, false,
         {Create(), Write("xyz"), Open()}, Phase::Lines},
        {"an empty block does nothing", {""}, false, {}, Phase::Header},
    };
    // The actions from Feed and ServerClosed are joined in order, so a case checks ordering across
    // blocks as well as within one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteReceiver receiver;
        std::vector<RemoteAction> actions;
        for (const std::string& block : c.blocks) {
            for (RemoteAction& action : receiver.Feed(block)) actions.push_back(std::move(action));
        }
        if (c.serverCloses) {
            for (RemoteAction& action : receiver.ServerClosed()) actions.push_back(std::move(action));
        }
        // Mismatches print through the PrintTo beside RemoteAction, as the kind's number and the
        // quoted bytes.
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(receiver.CurrentPhase(), c.phaseAfter);
    }
}

// Announcing exactly 256 MiB, 268435456 bytes, gives Create alone and moves to the File phase.
// Remaining then drops by each byte fed, so 4096 bytes leave 268431360.
TEST(RemoteReceiver, CountsTheFileDownToItsLastByteUpTo256MiB) {
    RemoteReceiver receiver;
    EXPECT_EQ(receiver.Feed(Header("268435456")), std::vector<RemoteAction>{Create()});
    EXPECT_EQ(receiver.CurrentPhase(), Phase::File);
    EXPECT_EQ(receiver.Remaining(), 268435456);
    receiver.Feed(std::string(4096, 'x'));
    EXPECT_EQ(receiver.Remaining(), 268435456 - 4096);

    // Reset mid-file drops back to Header, so a size one byte over the cap, 268435457, is parsed
    // as a header and refused.
    receiver.Reset();
    EXPECT_EQ(receiver.CurrentPhase(), Phase::Header);
    EXPECT_EQ(receiver.Feed(Header("268435457")),
              std::vector<RemoteAction>{Message(RemoteReceiver::kHeaderEndMissing)});
}

// A server that never ends a line must not make the gathered line grow
// without bound: at the cap the connection is given up with a message.
TEST(RemoteReceiver, GivesUpOnALineThatNeverEnds) {
    RemoteReceiver receiver;
    // A one-byte file ends within the same block, so the receiver is already reading result lines.
    receiver.Feed(Header("1") + "x");
    ASSERT_EQ(receiver.CurrentPhase(), Phase::Lines);
    // Four blocks of a quarter of the cap each gather an unended line without any action. The next
    // byte gives kLineTooLong, then Close, and a return to Header.
    const std::string block(RemoteReceiver::kMaxLineLength / 4, 'a');
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(receiver.Feed(block).empty());
    EXPECT_EQ(receiver.Feed("a"), (std::vector<RemoteAction>{Message(RemoteReceiver::kLineTooLong), Close()}));
    EXPECT_EQ(receiver.CurrentPhase(), Phase::Header);

    // A line of exactly the cap still comes through whole.
    receiver.Feed(Header("1") + "x" + std::string(RemoteReceiver::kMaxLineLength, 'b'));
    // After giving up, a fresh header is taken. A line of exactly kMaxLineLength bytes ended by \n
    // comes through as one ResultLine, so the cap itself is allowed.
    EXPECT_EQ(receiver.Feed("\n"), std::vector<RemoteAction>{Line(std::string(RemoteReceiver::kMaxLineLength, 'b'))});
}

}  // namespace
