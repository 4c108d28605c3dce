// The remote solver server's result lines, the tokenizer that splits them
// and the commands sent back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawn_network.h"
#include "free_line.h"
#include "generator.h"
#include "load.h"
#include "recording_message_sink.h"
#include "recording_view.h"
#include "shunt.h"
#include "tokenizer.h"

namespace {

// Each case starts from a vector holding "stale", so every check also shows that Tokenize replaces
// the caller's tokens instead of appending to them. In these cases IsDone reports 1 exactly when
// the text ends in a delimiter character, as "  lead trail " shows without any newline, and 0 for
// empty text.
TEST(Tokenizer, SplitsAtRunsOfDelimitersAndTellsAWholeLine) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
        int done;
    } cases[] = {
        {"A  B\n", {"A", "B"}, 1},
        {"A  B", {"A", "B"}, 0},
        {"", {}, 0},
        {"\n \n", {}, 1},
        {"  lead trail ", {"lead", "trail"}, 1},
    };
    Tokenizer tokenizer(" \n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> out = {"stale"};
        tokenizer.Tokenize(c.text, out);
        EXPECT_EQ(out, c.tokens);
        EXPECT_EQ(tokenizer.IsDone(), c.done);
    }
    // With only a comma as delimiter the space becomes token text, so "a b" stays whole, while the
    // run ",," still counts as a single split.
    tokenizer.SetDelimiters(",");
    std::vector<std::string> out;
    tokenizer.Tokenize("a b,,c", out);
    EXPECT_EQ(out, (std::vector<std::string>{"a b", "c"}));
}

// Buses A, B, C with a line A-B and a line drawn from C to B; a generator
// on A, a load on B; a shunt, a var compensator, a reactor, a capacitor and
// a synchronous compensator on C; a free line named Cut1.
struct RemoteNetwork {
    RemoteNetwork() {
        a = &net.AddBus("A");
        b = &net.AddBus("B");
        c = &net.AddBus("C");
        ab = &net.Join<PowerLine>(*a, *b, 10);
        cb = &net.Join<PowerLine>(*c, *b, 20);
        generator = &net.Hang<Generator>(*a, 5);
        load = &net.Hang<Load>(*b, 5);
        net.Hang<Shunt>(*c, 2);
        svc = &net.Hang<VarCompensator>(*c, 8);
        net.Hang<Reactor>(*c, 14);
        net.Hang<Capacitor>(*c, 26);
        sync = &net.Hang<SyncCompensator>(*c, 32);
        PowerSystem& model = net.model();
        // The unique_ptr keeps ownership until AddElement accepts the cut; only then is it
        // released to the model and named, so a refused add deletes it here. The name is what the
        // CUTSETS line "Cut1 1 2" is matched against.
        auto cut = std::make_unique<FreeLine>(&model, model.NewKey(Category::FreeLine, false), Point{50, 400},
                                              FreeLine::kDashedStyle);
        if (model.AddElement(cut.get())) cut.release()->SetName("Cut1");
        // The sink and the view are attached before SetRemote(true), so anything the remote switch
        // reports is recorded too.
        model.SetMessageSink(&sink);
        model.SetView(&view);
        model.SetRemote(true);
    }
    // Each line as a block of its own, as a server sending slowly would.
    void Read(const std::vector<std::string>& lines) {
        // Ending a block after every line makes each refused line flush as its own warning, which
        // is why the test below can expect one message per bad line in input order.
        for (const std::string& line : lines) {
            net.model().ReadResultLine(line);
            net.model().EndResultBlock();
        }
    }
    // Every recorded message must be level 2; the texts come back in the order they were sent.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : sink.messages) {
            EXPECT_EQ(m.level, 2) << m.text;
            texts.push_back(m.text);
        }
        return texts;
    }

    DrawnNetwork net;
    Bus *a, *b, *c;
    PowerLine *ab, *cb;
    Generator* generator;
    Load* load;
    VarCompensator* svc;
    SyncCompensator* sync;
    RecordingMessageSink sink;
    RecordingView view;
};

// Bus numbers from the BUSES section map the server's 1, 2, 3 to A, B, C by name, and later
// sections refer to those numbers. Each bad line yields one message in order: an unknown name "X",
// a short bus line, "1 3" with no A-C line, a line without its last field, bus 9 unknown for a
// generator, bus B with no generator, a short load line, B with no reactor, bus 9 with no
// capacitor, and the cut set "Nope". Tabs and a trailing "\r\n" are accepted. The lowercase
// "loads" header and the line after it add no message.
TEST(RemoteResults, EverySectionFillsItsElementsAndDropsBadLines) {
    RemoteNetwork net;
    net.Read({
        "DATA",
        "BUSES",
        "1 A 1.02 0",
        "2 B 0.98 -2.5\r\n",
        "3\tC 0.97 -3.125",
        "4 X 1 1",
        "2 B 1",
        "LINES",
        "1 2 50 10 -49.5 -9 0 0 1.05 3",
        "2 3 20 5 -19.875 -4.75 0 0 1 0",
        "1 3 1 1 1 1 1 1 1 1",
        "1 2 50 10 -49.5 -9 0 0 1.05",
        "GENERATORS",
        "1 80,5 30",
        "9 1 1",
        "2 1 1",
        "LOADS",
        "2 60 20",
        "1 60",
        "SHUNTS",
        "3 0 0",
        "SVCS",
        "3 12.5",
        "REACTORS",
        "3 0",
        "2 0",
        "CAPACITORS",
        "3 0",
        "9 0",
        "SYNCCOMPS",
        "3 -7.5",
        "CUTSETS",
        "Cut1 1 2",
        "Nope 1 2",
        "loads",
        "2 1 1",
        "END",
    });
    EXPECT_EQ(net.a->GetValues()[Bus::kVoltage], 1.02);
    EXPECT_EQ(net.c->GetValues()[Bus::kVoltage], 0.97);
    EXPECT_EQ(net.c->GetValues()[Bus::kAngle], -3.125);
    const double* ab = net.ab->GetValues();
    EXPECT_EQ(std::vector<double>(ab + BranchData::kPFrom, ab + BranchData::kQTo + 1),
              (std::vector<double>{50, 10, -49.5, -9}));
    EXPECT_EQ(ab[BranchData::kTapRatio], 1.05);
    EXPECT_EQ(ab[BranchData::kPhaseShift], 3.0);
    // The server's from bus B is the element's to end.
    const double* cb = net.cb->GetValues();
    EXPECT_EQ(std::vector<double>(cb + BranchData::kPFrom, cb + BranchData::kQTo + 1),
              (std::vector<double>{-19.875, -4.75, 20, 5}));
    EXPECT_EQ(net.generator->GetValues()[0], 80.0);  // "80,5" is 80 in the C locale
    EXPECT_EQ(net.generator->GetValues()[1], 30.0);
    EXPECT_EQ(net.svc->GetValues()[1], 12.5);
    EXPECT_EQ(net.sync->GetValues()[1], -7.5);
    EXPECT_EQ(net.Messages(), (std::vector<std::string>{
                                  "Cannot get corresponding bus",
                                  "Not enough data for bus",
                                  "Cannot get corresponding line",
                                  "Not enough data for line",
                                  "Cannot get corresponding bus for generetor description",
                                  "Cannot get corresponding generator",
                                  "Not enough data for load",
                                  "Cannot get corresponding reactor",
                                  "Cannot get corresponding capacitor",
                                  "Cannot get corresponding cutset",
                              }));
    // After the final line the view is invalidated as a whole and then updated, in that order, as
    // its last two calls.
    ASSERT_GE(net.view.calls.size(), 2u);
    EXPECT_EQ(net.view.calls[net.view.calls.size() - 2].op, RecordingView::Op::InvalidateAll);
    EXPECT_EQ(net.view.calls.back().op, RecordingView::Op::Update);
}

// The second DATA block has no BUSES section, so "1 7 7" finds no bus for number 1: the generator
// keeps the 5 from the first block and the bus-for-generator message is the only one.
TEST(RemoteResults, BusNumbersHoldWithinOneDataBlock) {
    RemoteNetwork net;
    net.Read({"DATA", "BUSES", "1 A 1 0", "GENERATORS", "1 5 5", "DATA", "GENERATORS", "1 7 7"});
    EXPECT_EQ(net.generator->GetValues()[0], 5.0);
    EXPECT_EQ(net.Messages(), std::vector<std::string>{"Cannot get corresponding bus for generetor description"});
}

// Lines read without EndResultBlock all belong to one block. Its refusals are counted and reported
// once, at the end, under the text of the first refusal: 5000 "a b" lines plus "2 Nowhere" make
// 5001, though the last alone would read "Cannot get corresponding bus". The good line among them
// is still applied.
TEST(RemoteResults, TheRefusedLinesOfOneBlockAreToldInOneWarning) {
    RemoteNetwork net;
    PowerSystem& model = net.net.model();
    // A server sending endless lines that name nothing.
    model.ReadResultLine("DATA");
    model.ReadResultLine("BUSES");
    for (int i = 0; i < 5000; ++i) model.ReadResultLine("a b");
    model.ReadResultLine("1 A 1.01 0");
    model.ReadResultLine("2 Nowhere 1 0");
    EXPECT_TRUE(net.sink.messages.empty());  // not before the block ends
    model.EndResultBlock();
    EXPECT_EQ(net.Messages(),
              std::vector<std::string>{"Not enough data for bus: 5001 result lines refused in one received block"});
    EXPECT_EQ(net.a->GetValues()[Bus::kVoltage], 1.01);

    // Each block is told of its own; a block without refusals says nothing.
    net.sink.messages.clear();
    // An empty block adds nothing, and a block with a single refusal gives its plain text with no
    // count.
    model.EndResultBlock();
    model.ReadResultLine("9 Nowhere 1 0");
    model.EndResultBlock();
    EXPECT_EQ(net.Messages(), std::vector<std::string>{"Cannot get corresponding bus"});
}

// Renaming C to "A" leaves two buses named A; turning remote on again warns once at level 2. A
// result line for "A" then fills only the bus added first, and C keeps its voltage of 1.0.
TEST(RemoteResults, ASharedBusNameKeepsItsFirstBus) {
    RemoteNetwork net;
    net.c->SetName("A");
    net.sink.messages.clear();
    net.net.model().SetRemote(true);
    ASSERT_EQ(net.sink.messages.size(), 1u);
    EXPECT_EQ(net.sink.messages[0].level, 2);
    net.Read({"DATA", "BUSES", "1 A 0.9 1"});
    EXPECT_EQ(net.a->GetValues()[Bus::kVoltage], 0.9);
    EXPECT_EQ(net.c->GetValues()[Bus::kVoltage], 1.0);
}

TEST(RemoteCommands, SwitchingAnElementSendsItsCommandOnlyFromARemoteCopy) {
    RemoteNetwork net;
    PowerSystem& model = net.net.model();
    net.generator->SetName("G1");
    net.generator->SetOn(true);
    // Remote mode is set before the current element in each pass because HandleEditEvent acts on
    // the current element; the Switch event turns the generator off, giving OFF.
    for (bool remote : {true, false}) {
        model.SetRemote(remote);
        model.SetCurrentElement(net.generator);
        net.view.calls.clear();
        EXPECT_TRUE(model.HandleEditEvent(EditEvent::Switch, EditTool::Selection, 0, nullptr, &net.view));
        const auto sent = net.view.Messages();
        if (remote) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].text, "OFF GENERATOR BUS=G1");
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

// A command's first word follows the element's on state, then comes its kind; buses, generators,
// loads and var compensators use BUS= with their own name, lines LINE=, and names with spaces go
// out unchanged. A free line or no current element sends nothing.
TEST(RemoteCommands, SwitchAndChangeCommandsGoToTheViewAsTheyAre) {
    RemoteNetwork net;
    PowerSystem& model = net.net.model();
    net.generator->SetName("G1");
    net.load->SetName("P1");
    net.svc->SetName("V1");
    net.ab->SetName("L 1");
    struct Case {
        IElement* element;
        bool on;
        const char* command;  // null: none
    } cases[] = {
        {net.a, true, "ON BUS BUS=A"},
        {net.generator, false, "OFF GENERATOR BUS=G1"},
        {net.load, true, "ON LOAD BUS=P1"},
        {net.svc, true, "ON VARCOMP BUS=V1"},
        {net.ab, false, "OFF LINE LINE=L 1"},
        {model.FindByName("Cut1", Category::FreeLine), true, nullptr},
        {nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        net.view.calls.clear();
        if (c.element) c.element->SetOn(c.on);
        model.SetCurrentElement(c.element);
        model.SendSwitchCommand();
        const auto sent = net.view.Messages();
        if (!c.command) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.command;
        EXPECT_EQ(sent[0].message, kRemoteSendMessage);
        EXPECT_EQ(sent[0].text, c.command);
    }

    // A load's change command names its bus, B, not the load's own name P1, and puts a space after
    // each "="; a line uses LINENAME= with its own name.
    net.a->SetOn(true);
    net.load->GetValues()[Load::kP] = 60.0;
    net.load->GetValues()[Load::kQ] = 12.5;
    net.view.calls.clear();
    net.load->SendChangeCommand();
    net.ab->GetValues()[BranchData::kTapRatio] = 1.05;
    net.ab->SendChangeCommand();
    const auto sent = net.view.Messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text, "CHANGE LOAD=B PLOAD= 60 QLOAD= 12.5");
    EXPECT_EQ(sent[1].text, "CHANGE LINENAME=L 1 TAP= 1.05");
}

}  // namespace
