/*
 * Tests ReadCaseFile on fixed-column card decks: bus, line, transformer, regulator,
 * switched-shunt, area, solution and DC cards, plus title, base and end cards. It also checks the
 * diagnostics written to stderr for refused or skipped lines. CardLine builds a card by writing
 * text at the column numbers the diagnostics report. Deck holds a base case of a slack bus, a load
 * bus and one line, and appends the end card. Each test edits Deck's cards, and Read writes them
 * to a scratch file and reads them into a fresh solver. Results are checked in per unit on the
 * run's MVA base.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "card_line.h"
#include "case_file_run.h"
#include "solver.h"
#include "solver_handle.h"

namespace {

// Radians per degree; angles read from cards are compared in radians through this factor.
constexpr double kDegree = 3.141592654 / 180.0;

// A bus name fills twelve columns, and its last columns carry the base kV the reader takes. For
// example, "LOAD    100." gives baseKv 100.
const char* const kSlack = "SLACK   100.";
const char* const kLoad = "LOAD    100.";
const char* const kFar = "FAR     100.";

// The card code starts in column 1 and the bus name in column 7.
CardLine Card(const char* code, const char* name) {
    return CardLine(code).At(7, name);
}

// A slack bus and a load bus joined by a line: each test adds or changes
// cards before the end card.
struct Deck {
    // Fields without a point carry implied decimals. On the slack card, "1020" reads as voltage
    // 1.02. On the line card, "  1000" and " 10000" read as R 0.01 and X 0.1. The load card gives
    // 50 MW and 20 Mvar.
    std::vector<std::string> cards = {
        Card("BS ", kSlack).At(48, "  99.").At(53, " -99.").At(58, "1020"),
        Card("B  ", kLoad).At(21, "  50.").At(26, "  20."),
        Card("L  ", kSlack).At(20, kLoad).At(32, "1").At(39, "  1000").At(45, " 10000"),
    };
    // Each card becomes one line, and the end card is always appended last.
    std::string Text() const {
        std::string text;
        for (const std::string& card : cards) text += card + "\n";
        return text + "END\n";
    }
};

class CardDeckReaderTest : public ::testing::Test {
public:
    // Reads `text` as a card deck; false when the run aborted.
    bool Read(const std::string& text, std::vector<std::string> options = {}) {
        // Each call makes a new solver, so nothing read by an earlier Read in the same test
        // carries over. The argument list is kept in a member that lives as long as the fixture.
        WriteFileText(folder_ / "case.deck", text);
        solver_.emplace();
        arguments_ = std::make_unique<RunArguments>(std::move(options));
        return ReadCaseFile(S(), *arguments_, (folder_ / "case.deck").string());
    }
    // Valid only after Read has run.
    Solver& S() const { return **solver_; }
    const Network& Model() const { return *S().GetNetwork(); }
    // Throws instead of returning a reference to nothing, so a bus the reader did not make fails
    // the test.
    NetBus& Bus(const std::string& name) const {
        for (const auto& bus : Model().buses)
            if (bus->name == name) return *bus;
        throw std::runtime_error("no bus " + name);
    }
    // The branches in deck order.
    NetBranch& Branch(std::size_t index) const { return *Model().branches.at(index); }

    // Remade by each Read.
    std::optional<SolverHandle> solver_;
    std::unique_ptr<RunArguments> arguments_;
    ScratchFolder folder_{"card_deck_reader"};
};

// The "HDG" card takes the next two lines as the title. The run ends with MvaBase 50 and the
// default limit of 100 iterations, since no solution card is given. Q limits and loads are divided
// by 50: 99 gives 1.98 and 50 MW gives 1.0. The line's g = R/(R²+X²) = 0.01/0.0101 and b =
// -X/(R²+X²) do not depend on the base. Codes are stored without their trailing blank.
TEST_F(CardDeckReaderTest, TwoBusDeckInPerUnitOnItsBase) {
    Deck deck;
    deck.cards.insert(deck.cards.begin(), {"HDG", "FIRST TITLE", "SECOND TITLE", "BAS"});
    ASSERT_TRUE(Read(deck.Text(), {"-$50"}));
    const Network& n = Model();
    EXPECT_EQ(n.title[0], "FIRST TITLE");
    EXPECT_EQ(n.title[1], "SECOND TITLE");
    EXPECT_EQ(n.busCount, 2);
    EXPECT_EQ(n.slackCount, 1);
    EXPECT_EQ(n.branchCount, 1);
    EXPECT_EQ(S().MvaBase(), 50.0);
    EXPECT_EQ(S().GetIterationLimit(), 100);
    const NetBus& slack = Bus(kSlack);
    EXPECT_EQ(slack.code, "BS");
    EXPECT_EQ(slack.number, 1);
    EXPECT_EQ(slack.externalNumber, 0);
    EXPECT_DOUBLE_EQ(slack.voltage, 1.02);
    EXPECT_DOUBLE_EQ(slack.maxQ, 99.0 / 50.0);
    EXPECT_DOUBLE_EQ(slack.minQ, -99.0 / 50.0);
    const NetBus& load = Bus(kLoad);
    EXPECT_EQ(load.number, 2);
    EXPECT_DOUBLE_EQ(load.loadP, 1.0);
    EXPECT_DOUBLE_EQ(load.loadQ, 0.4);
    EXPECT_DOUBLE_EQ(load.baseKv, 100.0);
    const NetBranch& line = Branch(0);
    EXPECT_DOUBLE_EQ(line.g, 0.01 / 0.0101);
    EXPECT_DOUBLE_EQ(line.b, -0.1 / 0.0101);
    EXPECT_EQ(line.code, "L");
    EXPECT_EQ(line.circuit, '1');
}

// Each bus code against what it sets: a card for a third bus, joined to the
// load bus by a line.
TEST_F(CardDeckReaderTest, BusCodes) {
    // Each case pairs an added bus card with checks on what the reader made of it.
    struct Case {
        const char* what;
        std::string card;
        std::function<void(const CardDeckReaderTest&)> check;
    };
    const Case cases[] = {
        {"\"BK \" reads as \"BQ \"", Card("BK ", kFar).At(48, "  40.").At(53, " -10.").At(58, "1050"),
         [](const CardDeckReaderTest& t) {
             // Here the MVA base is 100, so 40 and -10 Mvar become 0.4 and -0.1, and "1050"
             // becomes 1.05.
             const NetBus& bus = t.Bus(kFar);
             EXPECT_EQ(bus.code, "BQ");
             EXPECT_EQ(bus.control, 'V');
             EXPECT_DOUBLE_EQ(bus.maxQ, 0.4);
             EXPECT_DOUBLE_EQ(bus.minQ, -0.1);
             EXPECT_DOUBLE_EQ(bus.voltage, 1.05);
             EXPECT_EQ(t.Model().generatorBusCount, 1);
         }},
        {"\"BE \": a voltage held without limits", Card("BE ", kFar).At(48, "  40."),
         [](const CardDeckReaderTest& t) {
             // For this code the value in column 48 is not taken as reactive generation, and maxQ
             // has no limit.
             EXPECT_EQ(t.Bus(kFar).code, "BQ");
             EXPECT_EQ(t.Bus(kFar).maxQ, kUnlimited);
             EXPECT_EQ(t.Bus(kFar).generationQ, 0.0);
         }},
        {"\"BV \": scheduled Mvar within default voltage limits", Card("BV ", kFar).At(48, "  15."),
         [](const CardDeckReaderTest& t) {
             // 15 Mvar becomes 0.15; with no voltage limits on the card, the defaults 10 and 0.001
             // apply.
             const NetBus& bus = t.Bus(kFar);
             EXPECT_EQ(bus.code, "BV");
             EXPECT_EQ(bus.control, 'Q');
             EXPECT_DOUBLE_EQ(bus.scheduledQ, 0.15);
             EXPECT_DOUBLE_EQ(bus.maxVoltage, 10.0);
             EXPECT_DOUBLE_EQ(bus.minVoltage, 0.001);
         }},
        {"\"BG \": a generator holding a remote bus",
         Card("BG ", kFar).At(48, "  40.").At(53, " -10.").At(66, kLoad).At(78, " 50"),
         [](const CardDeckReaderTest& t) {
             // The remote bus comes from column 66, and the participation from column 78 as a
             // percentage: " 50" gives 0.5. Holding a remote bus makes the remote bus "BC" and
             // leaves the generator's own voltage free.
             const NetBus& generator = t.Bus(kFar);
             const NetBus& remote = t.Bus(kLoad);
             EXPECT_EQ(generator.code, "BG");
             EXPECT_EQ(generator.extras().remoteBus, &remote);
             EXPECT_DOUBLE_EQ(generator.extras().participation, 0.5);
             EXPECT_TRUE(generator.voltageFree);
             EXPECT_EQ(remote.code, "BC");
             EXPECT_EQ(remote.extras().regulatingGeneratorCount, 1);
             EXPECT_FALSE(remote.voltageFree);
         }},
        {"\"BL \": common fields only", Card("BL ", kFar).At(21, "  10.").At(48, "  40."),
         [](const CardDeckReaderTest& t) {
             // The code is read as plain "B"; column 21 gives 10 MW load (0.1) and column 48 gives
             // 0.4 of reactive generation.
             EXPECT_EQ(t.Bus(kFar).code, "B");
             EXPECT_DOUBLE_EQ(t.Bus(kFar).loadP, 0.1);
             EXPECT_DOUBLE_EQ(t.Bus(kFar).generationQ, 0.4);
         }},
        {"a Pmax below Pgen is no limit", Card("B  ", kFar).At(39, "  10").At(43, "  20."),
         [](const CardDeckReaderTest& t) { EXPECT_EQ(t.Bus(kFar).maxP, kUnlimited); }},
    };
    // Each case gets a fresh base deck, then the case's card, a line from the load bus to the new
    // bus, and a "+" card.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deck deck;
        deck.cards.push_back(c.card);
        deck.cards.push_back(Card("L  ", kLoad).At(20, kFar).At(39, "  1000").At(45, " 10000"));
        // A "+" card adds to the bus of the card before it.
        deck.cards.push_back(CardLine("+").At(21, "   1."));
        // The "+" card follows the line card, so its 1 MW goes to that line's from bus, the load
        // bus: (50 + 1)/100 = 0.51.
        ASSERT_TRUE(Read(deck.Text()));
        c.check(*this);
        EXPECT_DOUBLE_EQ(Bus(kLoad).loadP, 0.51) << "the \"+\" card adds to the line's from bus";
    }
}

// Each case adds one or two cards to the base deck and checks the second branch it makes.
TEST_F(CardDeckReaderTest, TransformerAndRegulatorCards) {
    struct Case {
        const char* what;
        std::vector<std::string> cards;
        std::function<void(const NetBranch&)> check;
    };
    // Circuit 2 between the same buses as the base line. X " 10000" reads as 0.1 per unit, so b is
    // -10 when there is no resistance.
    const CardLine transformer = Card("T  ", kSlack).At(20, kLoad).At(32, "2").At(45, " 10000");
    const Case cases[] = {
        {"30.00 without a to-side tap is a shift", {CardLine(transformer).At(63, "30.00")},
         [](const NetBranch& b) {
             // A value in column 63 alone is read as a phase shift in degrees, and the tap stays
             // 1.
             EXPECT_NEAR(b.shift, 30.0 * kDegree, 1e-12);
             EXPECT_EQ(b.tap, 1.0);
             EXPECT_EQ(b.code, "T");
         }},
        {"taps in kV of both windings", {CardLine(transformer).At(63, "95.00").At(68, "110.0")},
         [](const NetBranch& b) {
             // On a base of 100 kV, 95 and 110 kV become 0.95 and 1.1; the tap is their ratio
             // 1.1/0.95.
             EXPECT_DOUBLE_EQ(b.tap, 1.1 / 0.95);
             EXPECT_DOUBLE_EQ(b.nominalRatio, 1.1);
             EXPECT_EQ(b.shift, 0.0);
         }},
        {"\"R  \" with blank limits, after its transformer",
         {transformer, Card("R  ", kSlack).At(20, kLoad).At(32, "2").At(34, kLoad)},
         [](const NetBranch& b) {
             // With blank limits the control range defaults to 0.9..1.1. The bus named in column
             // 34 becomes a "BT" bus, and the regulator takes the transformer's impedance.
             EXPECT_EQ(b.code, "R");
             EXPECT_DOUBLE_EQ(b.regulation().controlMax, 1.1);
             EXPECT_DOUBLE_EQ(b.regulation().controlMin, 0.9);
             EXPECT_EQ(b.regulation().regulatedBus->code, "BT");
             EXPECT_DOUBLE_EQ(b.g, 0.0);
             EXPECT_DOUBLE_EQ(b.b, -10.0);
         }},
        {"\"RP \" before its transformer",
         {Card("RP ", kSlack).At(20, kLoad).At(32, "2").At(34, kLoad).At(46, "30.00").At(51, "-3000").At(58, "   40"),
          transformer},
         [](const NetBranch& b) {
             // Limits are given as "30.00" and "-3000"; both read as 30 degrees and come back in
             // radians. The target "   40" becomes 40 MW on a base of 100, so 0.4. The card comes
             // before its transformer and still joins it.
             EXPECT_EQ(b.code, "RP");
             EXPECT_NEAR(b.regulation().controlMax, 30.0 * kDegree, 1e-12);
             EXPECT_NEAR(b.regulation().controlMin, -30.0 * kDegree, 1e-12);
             EXPECT_DOUBLE_EQ(b.regulation().controlTarget, 0.4);
             EXPECT_EQ(b.regulation().regulatedBus, b.to);
             EXPECT_DOUBLE_EQ(b.b, -10.0);
         }},
        {"\"E  \": its own shunt at each end",
         {Card("E  ", kSlack).At(20, kLoad).At(32, "2").At(45, " 10000").At(57, "  1000").At(69, "  3000")},
         [](const NetBranch& b) {
             // Columns 57 and 69 give each end its own shunt: 1000 and 3000 read as 0.01 and 0.03.
             EXPECT_DOUBLE_EQ(b.fromShuntB, 0.01);
             EXPECT_DOUBLE_EQ(b.toShuntB, 0.03);
             EXPECT_EQ(b.code, "E");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deck deck;
        deck.cards.insert(deck.cards.end(), c.cards.begin(), c.cards.end());
        ASSERT_TRUE(Read(deck.Text())) << deck.Text();
        // A regulator card joins its transformer's branch instead of adding one, so every case
        // leaves the base line plus one branch.
        ASSERT_EQ(Model().branches.size(), 2u);
        c.check(Branch(1));
    }
}

// Two sections of one line are one branch: the pi circuits in series with
// their middle node eliminated (values worked out by hand from the two
// sections' R + jX and charging).
TEST_F(CardDeckReaderTest, LineSectionsInSeries) {
    // Both sections are circuit 1 from the slack bus to a third bus; column 33 holds the section
    // number.
    const CardLine section = Card("L  ", kSlack).At(20, kFar).At(32, "1");
    Deck deck;
    deck.cards.push_back(Card("B  ", kFar));
    // Section 2 is given first; the two still combine into one branch.
    deck.cards.push_back(CardLine(section).At(33, "2").At(39, "  2000").At(45, " 20000").At(57, "  4000"));
    deck.cards.push_back(CardLine(section).At(33, "1").At(39, "  1000").At(45, " 10000").At(57, "  2000"));
    ASSERT_TRUE(Read(deck.Text()));
    ASSERT_EQ(Model().branches.size(), 2u);
    const NetBranch& b = Branch(1);
    EXPECT_NEAR(b.g, 0.33002762704, 1e-10);
    EXPECT_NEAR(b.b, -3.31371691170, 1e-10);
    EXPECT_NEAR(b.fromShuntG, 1.612876952e-05, 1e-13);
    EXPECT_NEAR(b.fromShuntB, 0.06016063609, 1e-10);
    EXPECT_NEAR(b.toShuntG, 8.06438476e-06, 1e-13);
    EXPECT_NEAR(b.toShuntB, 0.06008031805, 1e-10);
    // The combined branch reports section 1, and it counts as a single branch.
    EXPECT_EQ(b.section, 1);
    EXPECT_EQ(Model().branchCount, 2);
}

TEST_F(CardDeckReaderTest, SwitchedShuntSteps) {
    Deck deck;
    // Voltage limits "1050" and " 950" read as 1.05 and 0.95.
    deck.cards.push_back(Card("BX ", kFar).At(58, "1050").At(62, " 950"));
    deck.cards.push_back(Card("L  ", kLoad).At(20, kFar).At(45, " 10000"));
    // Each field gives a count and a size in Mvar: two steps of 10 and one of 5.
    deck.cards.push_back(Card("X  ", kFar).At(33, "2  10.").At(39, "1   5."));
    ASSERT_TRUE(Read(deck.Text()));
    const NetBus& bus = Bus(kFar);
    EXPECT_EQ(bus.code, "BX");
    EXPECT_EQ(bus.control, 'X');
    EXPECT_EQ(bus.extras().bankBus, &bus);
    // The list as checked holds 1.0 and then each step on its own: 0.1, 0.1 and 0.05, four entries
    // in all.
    EXPECT_EQ(bus.extras().bankSteps, (std::vector<double>{1.0, 0.1, 0.1, 0.05}));
    EXPECT_EQ(bus.extras().bankStepCount, 4);
    EXPECT_DOUBLE_EQ(bus.maxVoltage, 1.05);
    EXPECT_EQ(Model().bankBusCount, 1);
}

// Unknown cards and comments are passed over; the solution card names the
// slack and its angle and the iteration limit.
TEST_F(CardDeckReaderTest, SkippedCardsAndTheSolutionCard) {
    Deck deck;
    // These lines go right after the slack card, among the cards the deck reads; none may write to
    // stderr.
    deck.cards.insert(deck.cards.begin() + 1, {"ZZ 1 2 3", "D   ANYTHING", "9999", "C   A COMMENT", "BAS", "", "   "});
    // The iteration limit is in column 24, the slack name in column 31, and the angle in column
    // 46. "    100000" reads as 10 degrees, which is checked on the load bus.
    deck.cards.push_back(CardLine("SOL").At(24, "   25").At(31, kSlack).At(46, "    100000"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Read(deck.Text()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "cards skipped on purpose are skipped quietly";
    EXPECT_EQ(Model().buses.size(), 2u);
    EXPECT_EQ(S().GetIterationLimit(), 25);
    // The angle is compared in radians.
    EXPECT_NEAR(Bus(kLoad).angle, 10.0 * kDegree, 1e-12);
    // The slack is named by both its bus card and the solution card but counted once.
    EXPECT_EQ(Model().slackCount, 1) << "the slack bus is counted once";
}

// Faults end the run with the line and the card that hold them.
TEST_F(CardDeckReaderTest, FaultsNameTheirLine) {
    // Each case edits the base deck into one the reader must refuse, and gives the message that
    // must appear.
    struct Case {
        const char* what;
        std::function<void(Deck&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"two bus cards for one bus", [](Deck& d) { d.cards.push_back(Card("B  ", kLoad)); },
         "line 4: a second bus card"},
        {"a bus card after a switched-shunt card",
         [](Deck& d) { d.cards.insert(d.cards.begin() + 1, Card("X  ", kLoad).At(33, "1  10.")); },
         "line 3: a second bus card"},
        {"a base kV of 0", [](Deck& d) { d.cards.push_back(Card("B  ", "ZERO      0.")); },
         "line 4: the bus \"ZERO      0.\" has no base kV"},
        {"a field that is not a number", [](Deck& d) { d.cards[1] = CardLine(d.cards[1]).At(21, " 5O.0"); },
         "line 2: columns 21-25 hold \" 5O.0\", not a number"},
        {"a line without impedance", [](Deck& d) { d.cards[2] = CardLine(d.cards[2]).At(39, "      ").At(45, "     1"); },
         "line 3: the branch has no impedance"},
        {"both ends at one bus", [](Deck& d) { d.cards.push_back(Card("L  ", kLoad).At(20, kLoad).At(45, " 10000")); },
         "line 4: both ends of the branch"},
        {"reactive limits upside down", [](Deck& d) { d.cards[0] = CardLine(d.cards[0]).At(48, " -99.").At(53, "  99."); },
         "line 1: the reactive limits"},
        {"an \"RQ \" card with blank limits",
         [](Deck& d) { d.cards.push_back(Card("RQ ", kSlack).At(20, kLoad).At(34, kLoad)); },
         "line 4: the tap limits of the transformer are not ordered"},
        {"a \"BG \" card naming no remote bus", [](Deck& d) { d.cards.push_back(Card("BG ", kFar).At(48, "  10.")); },
         "line 4: the card names no remote bus"},
        {"a \"BG \" card whose remote bus is a generator",
         [](Deck& d) { d.cards.push_back(Card("BG ", kFar).At(48, "  10.").At(66, kSlack)); },
         "line 4: the remote bus holds its voltage otherwise"},
        {"a DC card the DC reader refuses", [](Deck& d) { d.cards.push_back("BD    GROUND  CONV1"); },
         "line 4: exactly one of the two names of the card must be GROUND"},
        {"a DC card making a bus without base kV",
         [](Deck& d) { d.cards.push_back(CardLine("BD CONV1   GROUND  ").At(20, "NEW         ").At(38, " 1").At(45, "1.000")); },
         "line 4: the bus \"NEW         \" has no base kV"},
        {"a regulating card without its transformer card",
         [](Deck& d) { d.cards.push_back(Card("R  ", kSlack).At(20, kLoad).At(32, "2").At(34, kLoad)); },
         "no transformer card gives the impedance of the regulating transformer SLACK   100. - LOAD    100."},
        {"a second area of one name",
         [](Deck& d) {
             d.cards.push_back(CardLine("A  NORTH").At(14, kSlack));
             d.cards.push_back(CardLine("A  NORTH").At(14, kLoad));
         },
         "line 5: a second area card"},
        {"a zero byte in a bus name", [](Deck& d) { d.cards[1] = CardLine(d.cards[1]).At(8, std::string(1, '\0')); },
         "line 2: the line holds a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deck deck;
        c.change(deck);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Read(deck.Text()));
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        // A message that begins with a line number follows "Card deck, "; any other follows "Card
        // deck: ".
        EXPECT_NE(diagnostics.find(std::string("Card deck") + (c.message[0] == 'l' ? ", " : ": ") + c.message),
                  std::string::npos)
            << diagnostics;
    }

    // Whole files the reader must refuse: an empty file, a deck cut off before its end card, and a
    // title that stops after one line.
    const std::pair<const char*, std::string> files[] = {
        {"Card deck: the file is empty", ""},
        {"Card deck, line 3: the deck ends without an \"END\" or \"FIM\" card",
         Deck().Text().substr(0, Deck().Text().find("END"))},
        {"Card deck, line 2: the deck ends inside its title", "HDG\nONE TITLE LINE\n"},
    };
    for (const auto& [message, text] : files) {
        SCOPED_TRACE(message);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Read(text));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(message), std::string::npos);
    }
}

// A card whose code the deck does not know is skipped, and told with its
// line: a damaged code would drop a branch or a bus without a word.
TEST_F(CardDeckReaderTest, UnknownCardsAreToldWithTheirLine) {
    // The base line card; each variant damages only its code columns, so the reader cannot read it
    // as a line.
    const std::string line = Deck().cards[2];
    const std::pair<std::string, const char*> cards[] = {
        {" " + line, "\" L \""},           // a leading blank
        {"\t" + line.substr(3), "\"\t  \""},  // a tab for the code's columns
        {"l" + line.substr(1), "\"l  \""},
        {"LL " + line.substr(3), "\"LL \""},
    };
    for (const auto& [card, code] : cards) {
        SCOPED_TRACE(card);
        Deck deck;
        deck.cards[2] = card;
        deck.cards.push_back(Card("L  ", kSlack).At(20, kLoad).At(32, "2").At(45, " 10000"));
        testing::internal::CaptureStderr();
        const bool read = Read(deck.Text());
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(read) << err;
        // This message also carries the deck's path after "Card deck". The circuit 2 line is still
        // read, so one branch remains.
        EXPECT_EQ(err, "Card deck " + (folder_ / "case.deck").string() + ", line 3: " + code +
                           " is no card code the deck reads; the line is skipped\n");
        EXPECT_EQ(Model().branches.size(), 1u) << "circuit 1 is dropped, circuit 2 read";
    }
    // A continuation with no bus before it has nothing to add to.
    Deck deck;
    // A "+" card first in the deck, with no bus yet to continue; the reader skips it and reads the
    // rest.
    deck.cards.insert(deck.cards.begin(), CardLine("+").At(21, "  50."));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Read(deck.Text()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  ", line 1: a \"+\" card with no bus before it to continue; the line is skipped\n"),
              std::string::npos);
}

// A sign or a point alone is no number: the deck refuses the card as it
// refuses any field that is none, rather than read the load as 0.
TEST_F(CardDeckReaderTest, ALoneSignOrPointIsNoNumber) {
    struct Case {
        std::size_t card;
        int col;
        std::string field;
    };
    // Fields holding only a sign, a point, or both, in a real-number column and in a one-column
    // whole-number column.
    const Case cases[] = {
        {1, 21, "    ."}, {1, 21, "    -"}, {1, 21, "    +"}, {1, 21, "   -."}, {1, 21, "   +."},
        // A whole-number field alike: the section number of a branch card.
        {2, 33, "-"}, {2, 33, "+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Deck deck;
        deck.cards[c.card] = CardLine(deck.cards[c.card]).At(c.col, c.field.c_str());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Read(deck.Text()));
        // The reported range is the field's first and last column: 21 with five characters gives
        // "21-25", and 33 with one gives "33-33".
        const std::string columns = std::to_string(c.col) + "-" + std::to_string(c.col + c.field.size() - 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Card deck, line " + std::to_string(c.card + 1) +
                                                              ": columns " + columns + " hold \"" + c.field +
                                                              "\", not a number"),
                  std::string::npos);
    }
    // Blanks after a sign or a point are its digits.
    for (const char* field : {"-    ", ".    ", "   - "}) {
        SCOPED_TRACE(field);
        Deck deck;
        // A sign or point followed by blanks reads as zero, so the load is 0 and the deck is
        // accepted.
        deck.cards[1] = CardLine(deck.cards[1]).At(21, field);
        ASSERT_TRUE(Read(deck.Text()));
        EXPECT_EQ(Bus(kLoad).loadP, 0.0);
    }
}

// Names are single-byte text, a letter a column: a name written in UTF-8
// would move every field after it, so the card is refused with its line,
// while a Windows-1250 letter is read as it stands.
TEST_F(CardDeckReaderTest, UtfEightNamesAreRefusedWithTheirLine) {
    Deck deck;
    // The name's special character takes a single byte here, so the name keeps its twelve columns
    // and reads.
    deck.cards[1] = Card("B  ", "L\xDA" "AD    100.").At(21, "  50.");
    deck.cards[2] = CardLine(deck.cards[2]).At(20, "L\xDA" "AD    100.");
    ASSERT_TRUE(Read(deck.Text()));
    EXPECT_EQ(Bus("L\xDA" "AD    100.").loadP, 0.5);

    // Here the same name takes one byte more. Every later field moves a column, and the message
    // gives columns 15-18 and column 8, where the multi-byte text starts.
    deck.cards[1] = "B     L\xC3\x9A" "AD    100.      50.";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Read(deck.Text()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Card deck, line 2: columns 15-18 stand after UTF-8 text (from column 8), which moves them"),
              std::string::npos);
}

// A line card given twice is read as a second parallel line, and said; one
// of another circuit is a parallel line without a word.
TEST_F(CardDeckReaderTest, ALineGivenTwiceIsTold) {
    Deck deck;
    deck.cards.push_back(Card("L  ", kLoad).At(20, kSlack).At(32, "1").At(45, " 10000"));
    deck.cards.push_back(Card("L  ", kSlack).At(20, kLoad).At(32, "2").At(45, " 10000"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Read(deck.Text()));
    // Only the repeated circuit is reported, naming the buses in that card's order; all three
    // branches are read.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Card deck, line 4: a second branch between LOAD    100. and SLACK   100. with circuit \"1\"; both are "
              "read, as parallel branches\n");
    EXPECT_EQ(Model().branches.size(), 3u);
}

// "FIM" ends a deck as "END" does.
TEST_F(CardDeckReaderTest, FimEndsTheDeck) {
    // The bus card after "FIM" is never read, so only the two base buses exist.
    std::string text = Deck().Text();
    text.replace(text.find("END"), 3, "FIM");
    ASSERT_TRUE(Read(text + "B     NEVER   100.\n"));
    EXPECT_EQ(Model().buses.size(), 2u);
}

// The HVDC link case as a deck: the same buses, areas, lines and converter
// cards, the AC buses named with their base kV. Bus B4 is first named by its
// converter card, which makes it; its own cards find it. It solves as the
// IEEE form does.
TEST_F(CardDeckReaderTest, DcCardsGiveTheSolutionOfTheIeeeForm) {
    const char* const b1 = "B1      100.";
    const char* const b2 = "B2      100.";
    const char* const b3 = "B3      100.";
    const char* const b4 = "B4      100.";
    // The deck's bus names start with the same three characters as the reference run's names. B4's
    // converter card comes before its bus card, which finds the bus already made.
    const std::vector<std::string> cards = {
        Card("BS ", b1).At(19, " 1").At(48, "9999.").At(53, "-999.").At(58, "1050"),
        Card("B  ", b2).At(19, " 1").At(21, "  20.").At(26, "  10."),
        Card("BE ", b3).At(19, " 2").At(58, "1020"),
        CardLine("A  NORTH").At(14, b1).At(27, "   12.50").At(36, " 1"),
        CardLine("A  SOUTH").At(14, b3).At(27, "  -12.50").At(36, " 2"),
        Card("L  ", b1).At(20, b2).At(45, " 10000"),
        Card("L  ", b2).At(20, b3).At(45, " 10000"),
        CardLine("BD REC1    GROUND  B2                 15.0001.0000.0000.9001.100 2.090.0 0.0").At(20, b2),
        CardLine("BZ REC1    GROUND  B2           ALID 15.00300.00R").At(20, b2),
        CardLine("BD INV1    GROUND  B4                 15.0001.0000.0000.9001.10015.0180. 0.0").At(20, b4),
        CardLine("BZ INV1    GROUND  B4           GAVD 18.00125.00I").At(20, b4),
        "LD REC1    INV1               5.00 50.00",
        Card("B  ", b4).At(19, " 2").At(21, "  60.").At(26, "  20."),
        Card("L  ", b3).At(20, b4).At(45, " 10000"),
    };
    std::string text;
    for (const std::string& card : cards) text += card + "\n";
    WriteFileText(folder_ / "link.deck", text + "END\n");

    // Both runs go through Main with a 1e-10 tolerance, so the compared values are solved results
    // and agree within 1e-6.
    SolverHandle ieee;
    RunArguments ieeeRun({"-I", TestDataPath("hvdc_link.cdf"), "-s", "-T1e-10"});
    ASSERT_EQ(ieee->Main(ieeeRun.Count(), ieeeRun.Items(), 0), 1);
    SolverHandle deck;
    RunArguments deckRun({(folder_ / "link.deck").string(), "-s", "-T1e-10"});
    ASSERT_EQ(deck->Main(deckRun.Count(), deckRun.Items(), 0), 1);

    const Network& cardNetwork = *deck->GetNetwork();
    EXPECT_EQ(cardNetwork.converters.size(), 2u);
    ASSERT_EQ(cardNetwork.buses.size(), 4u);
    std::vector<int> numbers;
    for (const auto& bus : cardNetwork.buses) numbers.push_back(bus->number);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    for (const auto& bus : ieee->GetNetwork()->buses) {
        SCOPED_TRACE(bus->name);
        const NetBus* same = nullptr;
        for (const auto& card : cardNetwork.buses)
            if (card->name.compare(0, 3, bus->name, 0, 3) == 0) same = card.get();
        ASSERT_NE(same, nullptr);
        EXPECT_NEAR(same->voltage, bus->voltage, 1e-6);
        EXPECT_NEAR(same->angle, bus->angle, 1e-6);
        EXPECT_NEAR(same->generationP, bus->generationP, 1e-6);
        EXPECT_NEAR(same->generationQ, bus->generationQ, 1e-6);
    }
}

}  // namespace
