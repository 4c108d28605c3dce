/*
 * Drives the IEEE common-format case reader through a fixture that writes text to a scratch file
 * and reads it, with "-I" placed before any other options. It then inspects the network the solver
 * holds. Records are built column by column with the CaseText helpers, so each test changes only
 * the fields it is about. Tests that read more than once call Fresh first, so that each read lands
 * in a new solver. Warnings and refusals are checked by capturing standard error around a read and
 * searching it for the expected message, which names the file, line and columns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "case_file_run.h"
#include "ieee_case_text.h"
#include "network_digest.h"
#include "solver.h"
#include "solver_handle.h"

namespace {

// File angles are in degrees and the network keeps radians; EXPECT_DOUBLE_EQ allows only a few
// ulps, so this factor has to agree that closely with the one the reader converts with.
constexpr double kDegree = 3.141592654 / 180.0;

class IeeeCdfReaderTest : public ::testing::Test {
protected:
    // Reads `text` as an IEEE case file; false when the run aborted.
    bool Read(const std::string& text, std::vector<std::string> options = {}) {
        // Every read goes to the same case.cdf, which is why the expected warnings below can spell
        // out that path.
        WriteFileText(folder_ / "case.cdf", text);
        return ReadFile((folder_ / "case.cdf").string(), std::move(options));
    }
    bool ReadFile(const std::string& path, std::vector<std::string> options = {}) {
        // "-I" goes first so the options a test passes follow it; arguments_ keeps the parsed
        // arguments alive after the call returns.
        options.insert(options.begin(), "-I");
        arguments_ = std::make_unique<RunArguments>(options);
        return ReadCaseFile(S(), *arguments_, path);
    }
    // A new solver for the next read.
    void Fresh() { solver_.emplace(); }
    Solver& S() const { return **solver_; }
    const Network& Model() const { return *S().GetNetwork(); }
    // Looks the bus up by the number written in the file, not by its position in the list.
    NetBus& Bus(int number) const { return *S().FindBus(number); }
    // at() throws std::out_of_range for an index past the end, so a missing branch fails the test;
    // indexes follow the order of the branch records.
    NetBranch& Branch(std::size_t index) const { return *S().GetNetwork()->branches.at(index); }

    // Engaged from construction, so S() works before any call to Fresh.
    std::optional<SolverHandle> solver_{std::in_place};
    std::unique_ptr<RunArguments> arguments_;
    ScratchFolder folder_{"ieee_cdf_reader"};
};

TEST_F(IeeeCdfReaderTest, PublicCasesKeepFileOrderAndCounts) {
    struct Case {
        const char* file;
        int buses;
        int branches;
        int transformers;
        int generators;  // buses that hold a voltage, the slack among them
        int slack;
    };
    const Case cases[] = {
        {"case14.cdf", 14, 20, 3, 5, 1},
        {"case30.cdf", 30, 41, 0, 6, 1},
        {"case118.cdf", 118, 186, 11, 54, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Fresh();
        // Each public case is read from the test data folder into a new solver.
        ASSERT_TRUE(ReadFile(TestDataPath(c.file)));
        const Network& n = Model();
        EXPECT_EQ(n.busCount, c.buses);
        EXPECT_EQ(static_cast<int>(n.branches.size()), c.branches);
        // Here the branch list and branchCount agree; a case with regulating branches can make
        // them differ, as TransformerRecords shows.
        EXPECT_EQ(n.branchCount, c.branches);
        EXPECT_EQ(n.generatorBusCount, c.generators);
        // All three files have exactly one slack; only its number differs, 69 in case118.
        EXPECT_EQ(n.slackCount, 1);
        EXPECT_TRUE(n.areas.empty()) << "no interchange section: no areas";
        ASSERT_EQ(n.slackBuses.size(), 1u);
        EXPECT_EQ(n.slackBuses[0]->externalNumber, c.slack);
        EXPECT_EQ(n.slackBuses[0]->code, "BQS");
        // With no iteration option given, the limit read back is 100.
        EXPECT_EQ(S().GetIterationLimit(), 100);

        // The reader puts each bus at the head of the list; the preparation
        // turns the list round into file order.
        int position = 0;
        for (const auto& bus : n.buses) {
            // position counts from 1, so the first bus in the list must carry internal and
            // external number 1.
            ++position;
            EXPECT_EQ(bus->number, position);
            EXPECT_EQ(bus->externalNumber, position) << "these cases number their buses 1..n in order";
            EXPECT_EQ(bus->area, nullptr);
        }
        int transformers = 0;
        // Adding the bool counts 1 for each branch coded T.
        for (const auto& branch : n.branches) transformers += branch->code == "T";
        EXPECT_EQ(transformers, c.transformers);
    }
}

TEST_F(IeeeCdfReaderTest, Case14ValuesInPerUnitAndRadians) {
    ASSERT_TRUE(ReadFile(TestDataPath("case14.cdf")));
    // The title keeps its trailing blanks, 28 characters in all.
    EXPECT_EQ(Model().title[0], "case14                      ");

    const NetBus& slack = Bus(1);
    EXPECT_EQ(slack.name, "Bus 1     HV");
    EXPECT_EQ(slack.areaCode, "  1");
    EXPECT_EQ(slack.control, 'V');
    EXPECT_FALSE(slack.voltageFree) << "a generator holds its voltage";
    EXPECT_DOUBLE_EQ(slack.voltage, 1.06);
    EXPECT_DOUBLE_EQ(slack.voltageTarget, 1.06);
    // Powers are divided by the case's 100 MVA base: a scheduled 2.324 stands for 232.4 MW.
    EXPECT_DOUBLE_EQ(slack.scheduledP, 2.324);
    EXPECT_DOUBLE_EQ(slack.generationQ, -0.169);
    EXPECT_DOUBLE_EQ(slack.maxQ, 0.1);
    EXPECT_DOUBLE_EQ(slack.minQ, 0.0);

    const NetBus& generator = Bus(2);
    EXPECT_EQ(generator.code, "BQ");
    EXPECT_DOUBLE_EQ(generator.maxQ, 0.5);
    EXPECT_DOUBLE_EQ(generator.minQ, -0.4);
    EXPECT_DOUBLE_EQ(generator.loadP, 0.217);
    EXPECT_DOUBLE_EQ(generator.loadQ, 0.127);

    const NetBus& load = Bus(4);
    EXPECT_EQ(load.code, "B");
    EXPECT_TRUE(load.voltageFree) << "a load bus's voltage floats";
    EXPECT_DOUBLE_EQ(load.voltage, 1.019);
    // -10.33 degrees from the file is kept as about -0.1803 rad.
    EXPECT_DOUBLE_EQ(load.angle, -10.33 * kDegree);
    EXPECT_DOUBLE_EQ(load.loadQ, -0.039);
    EXPECT_DOUBLE_EQ(Bus(9).shuntB, 0.19);

    const NetBranch& line = Branch(0);  // 1-2
    EXPECT_EQ(line.code, "L");
    EXPECT_EQ(line.circuit, '1');
    EXPECT_EQ(line.owner, "  0");
    // The series admittance is 1/(r + jx): with these values r² + x² ≈ 0.0038767, so g ≈ 4.999 and
    // b ≈ -15.263.
    const double r = 0.01938, x = 0.05917;
    EXPECT_DOUBLE_EQ(line.g, r / (r * r + x * x));
    EXPECT_DOUBLE_EQ(line.b, -x / (r * r + x * x));
    EXPECT_DOUBLE_EQ(line.fromShuntB, 0.0264);
    EXPECT_DOUBLE_EQ(line.toShuntB, 0.0264);

    const NetBranch& transformer = Branch(7);  // 4-7, ratio 0.978
    EXPECT_EQ(transformer.from->externalNumber, 4);
    EXPECT_EQ(transformer.to->externalNumber, 7);
    EXPECT_EQ(transformer.code, "T");
    // The tap is the reciprocal of the file ratio, 1/0.978 ≈ 1.0225, and with no resistance b
    // reduces to -1/x.
    EXPECT_DOUBLE_EQ(transformer.tap, 1.0 / 0.978);
    EXPECT_DOUBLE_EQ(transformer.b, -1.0 / 0.20912);
}

TEST_F(IeeeCdfReaderTest, CrLfLinesReadAsLf) {
    // The file is first read from disk as written, then its text is rewritten with CR LF endings
    // and read again; the two digests must match entry for entry.
    std::string text = FileText(TestDataPath("case14.cdf"));
    ASSERT_TRUE(ReadFile(TestDataPath("case14.cdf")));
    const std::vector<DigestEntry> lf = NetworkDigest(Model());

    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Fresh();
    // A trailing byte after the last line is appended as well and must not change the result.
    ASSERT_TRUE(Read(crlf + "\x1A"));
    const std::vector<DigestEntry> read = NetworkDigest(Model());
    ASSERT_EQ(lf.size(), read.size());
    for (std::size_t i = 0; i < lf.size(); ++i) {
        EXPECT_EQ(lf[i].text, read[i].text) << lf[i].label;
        EXPECT_EQ(lf[i].value, read[i].value) << lf[i].label;
    }
}

TEST_F(IeeeCdfReaderTest, OverLongLineIsOneRecord) {
    // Were the line split at its buffer's length, its rest would end the
    // bus section early and bus 3 would be lost.
    CaseText c = TwoBuses();
    // The record is padded with blanks to 255 characters before the -999 text, so that marker
    // starts at column 256 of the same line.
    c.buses[1] = std::string(c.buses[1]) + std::string(255 - c.buses[1].size(), ' ') + "-999 rest of a long line";
    c.buses.push_back(BusCard(3, 0));
    c.branches.push_back(BranchCard(2, 3, 0));
    ASSERT_TRUE(Read(c.Text()));
    EXPECT_EQ(Model().busCount, 3);
    // Bus 2's load still reads as usual although its line runs past the padding.
    EXPECT_DOUBLE_EQ(Bus(2).loadP, 0.5);
}

TEST_F(IeeeCdfReaderTest, BusRecordRules) {
    CaseText c = TwoBuses();
    // At(column, text) overwrites the record from that 1-based column of the format: 28 the stored
    // voltage, 68 generated Mvar, 85 desired volts, 91 and 99 upper and lower limits, 124 the
    // remote bus. Bus 3's blank name becomes BUS_3, and its open limits become 9999999 and
    // -999999.
    c.buses.push_back(BusCard(3, 2).At(6, "            ").At(85, "1.0200"));            // blank name, open limits
    c.buses.push_back(BusCard(4, 2).At(91, "   20.00").At(99, "   20.00"));            // fixed Mvar
    c.buses.push_back(BusCard(5, 1).At(68, "   10.00").At(91, "    1.10").At(99, "    0.90"));
    c.buses.push_back(BusCard(6, 2).At(85, "1.0300").At(91, "   50.00").At(99, "  -50.00").At(124, "   7"));
    c.buses.push_back(BusCard(7, 0).At(28, "0.9800"));
    c.buses.push_back(BusCard(8, 0).At(28, "0.0000"));
    for (int to = 3; to <= 8; ++to) c.branches.push_back(BranchCard(2, to, 0));
    ASSERT_TRUE(Read(c.Text()));

    EXPECT_EQ(Bus(3).name, "BUS_3       ");
    EXPECT_EQ(Bus(3).code, "BQ");
    EXPECT_DOUBLE_EQ(Bus(3).maxQ, 9999999.0);
    EXPECT_DOUBLE_EQ(Bus(3).minQ, -999999.0);
    EXPECT_DOUBLE_EQ(Bus(3).voltage, 1.02);

    EXPECT_EQ(Bus(4).code, "B") << "equal limits: a fixed output at a load bus";
    EXPECT_TRUE(Bus(4).voltageFree);

    // A type 1 bus keeps its Mvar at the scheduled 10 (0.1 p.u.), and the 1.10 and 0.90 at columns
    // 91 and 99 become its voltage limits, not reactive ones.
    EXPECT_EQ(Bus(5).code, "BV");
    EXPECT_EQ(Bus(5).control, 'Q');
    EXPECT_DOUBLE_EQ(Bus(5).scheduledQ, 0.1);
    EXPECT_DOUBLE_EQ(Bus(5).maxVoltage, 1.1);
    EXPECT_DOUBLE_EQ(Bus(5).minVoltage, 0.9);
    EXPECT_TRUE(Bus(5).voltageFree);

    // Generator 6 holds the voltage of bus 7 at its own setpoint.
    EXPECT_EQ(Bus(6).code, "BG");
    EXPECT_EQ(Bus(6).extras().remoteBus, &Bus(7));
    EXPECT_TRUE(Bus(6).voltageFree);
    EXPECT_DOUBLE_EQ(Bus(6).voltage, 1.0);
    EXPECT_DOUBLE_EQ(Bus(6).extras().participation, 1.0);
    EXPECT_EQ(Bus(7).code, "BC");
    EXPECT_FALSE(Bus(7).voltageFree);
    EXPECT_DOUBLE_EQ(Bus(7).voltage, 1.03);
    EXPECT_EQ(Bus(7).extras().regulatingGeneratorCount, 1);
    EXPECT_EQ(Bus(7).extras().regulatingGenerators, std::vector<NetBus*>{&Bus(6)});

    // Bus 8's stored voltage of 0 is read as 1.0, while bus 7's stored 0.98 gives way to generator
    // 6's 1.03 setpoint.
    EXPECT_DOUBLE_EQ(Bus(8).voltage, 1.0) << "no voltage given";
    // Three buses hold a voltage: the slack bus 1, generator 3 and the remotely held bus 7; buses
    // 4, 5 and 6 let theirs float.
    EXPECT_EQ(Model().generatorBusCount, 3);
}

// A generator whose stored output lies at a reactive limit, its stored
// voltage off the target on the side that limit explains, starts at that
// limit, its voltage free from the stored one; any other starts holding its
// target, and so does every one where the stored output is not taken or the
// limits are off.
TEST_F(IeeeCdfReaderTest, GeneratorStoredAtAReactiveLimitStartsThere) {
    CaseText c = TwoBuses();
    // Each generator asks for 1.02 at column 85 within limits of ±50 Mvar; only its stored voltage
    // and Mvar differ.
    auto generator = [](int number, const char* voltage, const char* mvar) {
        return BusCard(number, 2).At(28, voltage).At(68, mvar).At(85, "1.0200").At(91, "   50.00").At(99, "  -50.00");
    };
    c.buses.push_back(generator(3, "0.9800", "   50.00"));  // upper limit, below the target
    c.buses.push_back(generator(4, "1.0400", "  -50.00"));  // lower limit, above the target
    c.buses.push_back(generator(5, "1.0400", "   50.00"));  // upper limit, above the target
    c.buses.push_back(generator(6, "0.9800", "   40.00"));  // inside its limits
    c.buses.push_back(generator(7, "0.0000", "   50.00"));  // no stored voltage
    // At an upper limit of 0, where option g's cleared output lies too.
    c.buses.push_back(generator(8, "0.9800", "    0.00").At(91, "    0.00"));
    for (int to = 3; to <= 8; ++to) c.branches.push_back(BranchCard(2, to, 0));
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<int> atLimit;
    };
    // Under option g the stored outputs are cleared and under option q the limits are off, so no
    // bus starts at a limit in either case.
    const Case cases[] = {
        {"stored outputs taken", {}, {3, 4, 8}},
        {"option g", {"-g"}, {}},
        {"reactive limits off", {"-q"}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Fresh();
        ASSERT_TRUE(Read(c.Text(), k.options));
        for (int number = 3; number <= 8; ++number) {
            SCOPED_TRACE(number);
            const NetBus& bus = Bus(number);
            EXPECT_EQ(bus.code, "BQ");
            EXPECT_DOUBLE_EQ(bus.voltageTarget, 1.02);
            // Buses not at a limit hold their 1.02 target exactly, whatever voltage was stored.
            if (std::find(k.atLimit.begin(), k.atLimit.end(), number) == k.atLimit.end()) {
                EXPECT_EQ(bus.control, 'V');
                EXPECT_FALSE(bus.voltageFree);
                EXPECT_DOUBLE_EQ(bus.voltage, 1.02);
                continue;
            }
            EXPECT_EQ(bus.control, 'Q');
            EXPECT_TRUE(bus.voltageFree);
            // Of buses 3, 4 and 8 only bus 4 sits at its lower limit, and each keeps its stored
            // voltage: 0.98, 1.04 and 0.98.
            const bool upper = number != 4;
            EXPECT_DOUBLE_EQ(bus.voltage, upper ? 0.98 : 1.04);
            EXPECT_DOUBLE_EQ(bus.generationQ, upper ? bus.maxQ : bus.minQ);
        }
        // The slack and buses 3 to 8 make 7 buses that could hold a voltage; each one at a limit
        // drops out, so 7 - 3 = 4 when the stored outputs are taken.
        EXPECT_EQ(Model().generatorBusCount, 7 - static_cast<int>(k.atLimit.size())) << "the slack among them";
    }
}

TEST_F(IeeeCdfReaderTest, MvaBaseComesFromTheTitleCard) {
    CaseText c = TwoBuses();
    // Column 32 of the title card holds the MVA base, set here to 50, while option $ asks for 200.
    c.title = CardLine(c.title).At(32, "  50.0");
    ASSERT_TRUE(Read(c.Text(), {"-$200"}));
    // 1.0 means bus 2's 50 MW load was divided by the title's 50; the option's 200 would have
    // given 0.25.
    EXPECT_DOUBLE_EQ(Bus(2).loadP, 1.0);
}

TEST_F(IeeeCdfReaderTest, OptionGClearsGeneratorMvar) {
    CaseText c = TwoBuses();
    // 30 Mvar at column 68 reads as 0.3 p.u.; with -g the same record gives 0.
    c.buses[0] = CardLine(c.buses[0]).At(68, "   30.00");
    ASSERT_TRUE(Read(c.Text()));
    EXPECT_DOUBLE_EQ(Bus(1).generationQ, 0.3);
    Fresh();
    ASSERT_TRUE(Read(c.Text(), {"-g"}));
    EXPECT_DOUBLE_EQ(Bus(1).generationQ, 0.0);
}

TEST_F(IeeeCdfReaderTest, TransformerRecords) {
    CaseText c = TwoBuses();
    // Buses 3 to 9 exist so that each record below can end at, and control, a bus of its own.
    for (int n = 3; n <= 9; ++n) c.buses.push_back(BusCard(n, 0));
    // BranchCard's third argument is the branch type. In the format, 69 names the controlled bus,
    // 77 holds the ratio, 84 the shift angle, 91 and 98 the control limits, and 113 and 120 the
    // band.
    c.branches = {
        BranchCard(1, 2, 0).At(77, ".95000"),                             // a line with a ratio
        BranchCard(2, 3, 1).At(77, "0.0000").At(84, "  30.00"),           // no ratio given
        BranchCard(2, 4, 2).At(69, "   4").At(77, "1.0500").At(91, "   0.90").At(98, "   0.90"),
        BranchCard(2, 5, 2).At(69, "   5").At(91, "   0.90").At(98, "   1.10").At(113, "0.98000").At(120, "1.02000"),
        BranchCard(2, 6, 2).At(69, "   6").At(91, "   0.90").At(98, "   1.10").At(113, "1.01000").At(120, "1.01000"),
        BranchCard(2, 7, 3).At(69, "   7").At(91, "   0.90").At(98, "   1.10").At(113, "  10.00").At(120, "  20.00"),
        BranchCard(2, 8, 4).At(69, "   8").At(91, " -30.00").At(98, "  30.00").At(113, "  40.00").At(120, "  40.00"),
        BranchCard(2, 9, 0),
    };
    ASSERT_TRUE(Read(c.Text()));

    // A type 0 record with a ratio of 0.95 becomes a transformer, with tap 1/0.95 ≈ 1.0526.
    EXPECT_EQ(Branch(0).code, "T");
    EXPECT_DOUBLE_EQ(Branch(0).tap, 1.0 / 0.95);
    EXPECT_EQ(Branch(1).code, "T");
    EXPECT_DOUBLE_EQ(Branch(1).tap, 1.0) << "a ratio of 0 is the nominal ratio";
    // 30 degrees becomes about 0.5236 rad.
    EXPECT_DOUBLE_EQ(Branch(1).shift, 30.0 * kDegree);
    EXPECT_EQ(Branch(2).code, "T") << "equal ratio limits: nothing to move";
    EXPECT_DOUBLE_EQ(Branch(2).tap, 1.0 / 1.05);

    // A voltage band of 0.98 to 1.02 makes the branch RV and hands the band to bus 5 as its
    // voltage limits, while the ratio range stays on the branch.
    const NetBranch& band = Branch(3);
    EXPECT_EQ(band.code, "RV");
    EXPECT_EQ(band.regulation().regulatedBus, &Bus(5));
    EXPECT_DOUBLE_EQ(band.regulation().controlMin, 0.9);
    EXPECT_DOUBLE_EQ(band.regulation().controlMax, 1.1);
    EXPECT_EQ(Bus(5).code, "BR");
    EXPECT_DOUBLE_EQ(Bus(5).maxVoltage, 1.02);
    EXPECT_DOUBLE_EQ(Bus(5).minVoltage, 0.98);

    // With 1.01 at both ends of the band the branch is R, and bus 6 holds exactly 1.01.
    EXPECT_EQ(Branch(4).code, "R");
    EXPECT_EQ(Bus(6).code, "BT");
    EXPECT_FALSE(Bus(6).voltageFree) << "the ratio holds its voltage";
    EXPECT_DOUBLE_EQ(Bus(6).voltage, 1.01);
    ASSERT_EQ(Bus(6).regulatingBranches.size(), 1u);
    EXPECT_EQ(Bus(6).regulatingBranches[0].branch, &Branch(4));

    const NetBranch& reactive = Branch(5);
    EXPECT_EQ(reactive.code, "RN");
    EXPECT_EQ(reactive.regulation().regulatedBus, &Bus(7)) << "the named bus is the to end";
    // Band limits of 10 and 20 Mvar become 0.1 and 0.2 p.u.
    EXPECT_DOUBLE_EQ(reactive.regulation().bandMin, 0.1);
    EXPECT_DOUBLE_EQ(reactive.regulation().bandMax, 0.2);

    const NetBranch& active = Branch(6);
    EXPECT_EQ(active.code, "RP");
    // Phase limits of ±30 degrees are kept in radians, and the 40 MW band, equal at both ends,
    // becomes a 0.4 p.u. target.
    EXPECT_DOUBLE_EQ(active.regulation().controlMin, -30.0 * kDegree);
    EXPECT_DOUBLE_EQ(active.regulation().controlMax, 30.0 * kDegree);
    EXPECT_DOUBLE_EQ(active.regulation().controlTarget, 0.4);
    EXPECT_EQ(Bus(8).controllingBranchCount, 1);

    EXPECT_EQ(Branch(7).code, "L");
    // Four of the eight records, 0, 1, 2 and 7, carry code T or L, matching the 4 expected.
    EXPECT_EQ(Model().branchCount, 4);
    EXPECT_EQ(Model().voltageRegulatingCount, 2);
    EXPECT_EQ(Model().regulatingCount, 2);
}

// A blank ratio limit is the default one, as a negative one is, never a
// ratio of 0 whose reciprocal tap would be infinite.
TEST_F(IeeeCdfReaderTest, BlankRatioLimitsAreTheDefaults) {
    CaseText c = TwoBuses();
    c.buses.push_back(BusCard(3, 0));
    c.buses.push_back(BusCard(4, 0));
    c.branches = {
        BranchCard(1, 2, 0),
        BranchCard(2, 3, 2).At(69, "   3").At(98, "   1.05").At(113, "0.98000").At(120, "1.02000"),
        BranchCard(2, 4, 3).At(69, "   4").At(91, "   0.95").At(113, "  10.00").At(120, "  20.00"),
    };
    ASSERT_TRUE(Read(c.Text()));
    // Branch 1 gives only its upper ratio, 1.05, so its lower one is the default 0.9; branch 2
    // gives only its lower, 0.95, so its upper is 1.1.
    EXPECT_EQ(Branch(1).code, "RV");
    EXPECT_DOUBLE_EQ(Branch(1).regulation().controlMin, 0.9);
    EXPECT_DOUBLE_EQ(Branch(1).regulation().controlMax, 1.05);
    EXPECT_EQ(Branch(2).code, "RN");
    EXPECT_DOUBLE_EQ(Branch(2).regulation().controlMin, 0.95);
    EXPECT_DOUBLE_EQ(Branch(2).regulation().controlMax, 1.1);
}

TEST_F(IeeeCdfReaderTest, CardModeCommentsAndTwoLineRecords) {
    CaseText c = TwoBuses();
    c.buses[1] = CardLine(c.buses[1]).At(115, "  0.2000");
    c.branches.push_back(BranchCard(1, 2, 1).At(17, "2").At(77, "1.0500"));
    std::string text;
    // Cuts a record after column 75 and puts the rest on a second line; a record no longer than 75
    // gets an empty second line.
    auto split = [](const std::string& record) {
        return record.substr(0, 75) + "\n" + (record.size() > 75 ? record.substr(75) : "") + "\n";
    };
    // CARD before the title switches the reader to two-line records; lines opening with % are
    // skipped wherever they fall, even inside a record.
    text = "% a comment before everything\nCARD\n" + c.title + "\nBUS DATA FOLLOWS\n";
    text += split(c.buses[0]) + "% a comment between the lines of a record\n" + split(c.buses[1]) + "-999\n";
    // The first branch stays whole on one line and still reads, as code L, before the split second
    // branch.
    text += "BRANCH DATA FOLLOWS\n" + c.branches[0] + "\n" + split(c.branches[1]) + "-999\nEND OF DATA\n";
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(Model().title[0], "Test case                   ");
    EXPECT_DOUBLE_EQ(Bus(2).shuntB, 0.2);
    // Base kV sits past column 75, so 100 here shows that the second line was joined to the first.
    EXPECT_DOUBLE_EQ(Bus(2).baseKv, 100.0);
    EXPECT_EQ(Branch(0).code, "L");
    EXPECT_EQ(Branch(1).code, "T");
    EXPECT_EQ(Branch(1).circuit, '2');
    EXPECT_DOUBLE_EQ(Branch(1).tap, 1.0 / 1.05);
}

TEST_F(IeeeCdfReaderTest, InterchangeAndTieLines) {
    ASSERT_TRUE(Read(TwoAreas().Text()));
    const Network& n = Model();
    ASSERT_EQ(n.areas.size(), 2u);
    const NetArea& north = *n.areas[0];
    const NetArea& south = *n.areas[1];
    EXPECT_EQ(north.number, 1);
    // Area names are padded to 30 characters; South, given no name, is called AREA_2.
    EXPECT_EQ(north.name, "North" + std::string(25, ' '));
    EXPECT_EQ(north.areaBus, &Bus(1));
    EXPECT_DOUBLE_EQ(north.scheduledExport, 0.125);
    EXPECT_EQ(north.buses, (std::vector<NetBus*>{&Bus(1), &Bus(2)}));
    EXPECT_EQ(south.name, "AREA_2" + std::string(24, ' '));
    EXPECT_EQ(south.areaBus, &Bus(3));
    EXPECT_EQ(south.buses, (std::vector<NetBus*>{&Bus(3), &Bus(4)}));
    EXPECT_EQ(Bus(4).area, &south);
    // The tie line is metered at bus 3 in South, yet it belongs to North and is listed among
    // North's ties.
    EXPECT_EQ(Branch(1).meteredBus, &Bus(3));
    EXPECT_EQ(Branch(1).area, &north);
    ASSERT_EQ(north.ties.size(), 1u);
    EXPECT_EQ(north.ties[0].branch, &Branch(1));
}

TEST_F(IeeeCdfReaderTest, FaultsEndTheRun) {
    struct Case {
        const char* what;
        // Each change edits a fresh two-bus case, so one fault at a time is tested.
        void (*change)(CaseText&);
    };
    const Case cases[] = {
        {"two buses with one number", [](CaseText& c) { c.buses.push_back(BusCard(2, 0)); }},
        {"a branch to a bus that does not exist", [](CaseText& c) { c.branches.push_back(BranchCard(1, 9, 0)); }},
        {"a branch without impedance",
         [](CaseText& c) { c.branches[0] = CardLine(c.branches[0]).At(30, "  0.000000"); }},
        {"both ends at one bus", [](CaseText& c) { c.branches.push_back(BranchCard(2, 2, 0)); }},
        {"a branch in an area no bus lies in", [](CaseText& c) { c.branches[0] = CardLine(c.branches[0]).At(11, " 5"); }},
        {"reactive limits not ordered",
         [](CaseText& c) { c.buses[0] = CardLine(c.buses[0]).At(91, "  -10.00").At(99, "   10.00"); }},
        {"voltage limits not ordered",
         [](CaseText& c) { c.buses.push_back(BusCard(3, 1).At(91, "    0.90").At(99, "    1.10")); }},
        {"an unknown bus type", [](CaseText& c) { c.buses.push_back(BusCard(3, 5)); }},
        {"a second slack bus in one area",
         [](CaseText& c) {
             // Bus 1 and the new slack bus 3 are both put in area 1 at column 19.
             c.buses[0] = CardLine(c.buses[0]).At(19, " 1");
             c.buses.push_back(BusCard(3, 3).At(19, " 1"));
         }},
        {"a remote bus that does not exist", [](CaseText& c) {
             c.buses.push_back(BusCard(3, 2).At(91, "   10.00").At(124, "   9"));
         }},
        {"a remote bus that is a generator", [](CaseText& c) {
             c.buses.push_back(BusCard(3, 2).At(91, "   10.00").At(124, "   1"));
         }},
        {"a ratio band upside down", [](CaseText& c) {
             c.branches.push_back(BranchCard(1, 2, 2).At(91, "   1.10").At(98, "   0.90"));
         }},
        {"a transformer controlling a bus that does not exist",
         [](CaseText& c) { c.branches.push_back(BranchCard(1, 2, 1).At(69, "   9")); }},
        {"no slack bus", [](CaseText& c) { c.buses[0] = CardLine(c.buses[0]).At(25, " 2"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseText text = TwoBuses();
        c.change(text);
        Fresh();
        EXPECT_FALSE(Read(text.Text()));
    }

    const std::vector<std::pair<const char*, std::string>> files = {
        {"the file ends inside the bus section", TwoBuses().Text().substr(0, TwoBuses().Text().find("-999"))},
        {"an interchange record for an area without buses",
         [] {
             CaseText c = TwoAreas();
             // tail[1] is the interchange record; its first columns now name area 7, which no bus
             // lies in.
             c.tail[1] = CardLine(c.tail[1]).At(1, " 7");
             return c.Text();
         }()},
        {"an area's slack bus in another area",
         [] {
             CaseText c = TwoAreas();
             // Columns 4 onward now name bus 3, which lies in the other area.
             c.tail[1] = CardLine(c.tail[1]).At(4, "   3");
             return c.Text();
         }()},
        {"a tie line without its branch",
         [] {
             CaseText c = TwoAreas();
             // tail[5] is rewritten at column 1 to name bus 4, so the tie line names a branch the
             // case does not hold.
             c.tail[5] = CardLine(c.tail[5]).At(1, "   4");
             return c.Text();
         }()},
    };
    for (const auto& [what, text] : files) {
        SCOPED_TRACE(what);
        Fresh();
        EXPECT_FALSE(Read(text));
    }
}

// What this build cannot read, or values no network has, end the read with
// a message that says what and where.
TEST_F(IeeeCdfReaderTest, RefusedCardsAndValuesSaySo) {
    struct Case {
        const char* what;
        std::function<void(CaseText&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"a DC card naming no GROUND", [](CaseText& c) { c.tail = {"BD    1    2"}; },
         "line 9: exactly one of the two names of the card must be GROUND"},
        {"a FACTS card naming no bus", [](CaseText& c) { c.tail = {"FS  SVC1"}; }, "line 9: the bus"},
        {"branch type 5", [](CaseText& c) { c.branches[0] = CardLine(c.branches[0]).At(19, "5"); },
         "line 7: branch type 5 is not 0 to 4"},
        {"branch type 9", [](CaseText& c) { c.branches[0] = CardLine(c.branches[0]).At(19, "9"); },
         "line 7: branch type 9"},
        {"an MVA base above 100000", [](CaseText& c) { c.title = CardLine(c.title).At(32, "999999"); },
         "the MVA base of the title card"},
        {"a negative MVA base", [](CaseText& c) { c.title = CardLine(c.title).At(32, "-100.0"); },
         "the MVA base of the title card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseText text = TwoBuses();
        c.change(text);
        Fresh();
        // Capture starts before the read so every message it writes is caught; GetCapturedStderr
        // ends the capture.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Read(text.Text()));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos);
    }
}

// Lines ended by CR alone, as some editors write them, read as lines.
TEST_F(IeeeCdfReaderTest, LinesEndedByCarriageReturnsAlone) {
    std::string text = TwoBuses().Text();
    // Every LF becomes CR, so the file holds no LF at all.
    std::replace(text.begin(), text.end(), '\n', '\r');
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(Model().buses.size(), 2u);
    EXPECT_DOUBLE_EQ(Bus(2).loadP, 0.5);
}

// A folder named as the case reads as nothing at all: it is refused by name.
TEST_F(IeeeCdfReaderTest, AFolderIsNotACaseFile) {
    testing::internal::CaptureStderr();
    // Appending "." names the scratch folder itself, which exists but is not a file.
    EXPECT_FALSE(ReadFile((folder_ / ".").string()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a readable file"), std::string::npos);
}

// A number field the card rule cannot read whole is told with its line,
// columns and text; a real written with an exponent is read as the number
// it writes, and a value beyond a double's range is never taken.
TEST_F(IeeeCdfReaderTest, FieldsThatAreNoWholeNumberAreTold) {
    struct Case {
        int col;
        const char* field;
        double value;  // bus 2's load P (p.u.), or the branch's R
        const char* warning;
    };
    // Column 41 starts bus 2's nine-character load MW field, 41-49. The whole output is compared,
    // so no other message may be written. 7.6 MW at a base of 100 is 0.076.
    const Case loads[] = {
        {41, "      nan", 0.0, "line 4, columns 41-49 hold \"      nan\", not a number: read as 0"},
        {41, "      inf", 0.0, "line 4, columns 41-49 hold \"      inf\", not a number: read as 0"},
        {41, "  7.6E+00", 0.076, "line 4, columns 41-49 hold \"  7.6E+00\", a number with an exponent: read as 7.6"},
        {41, "  7,60000", 0.0, "line 4, columns 41-49 hold \"  7,60000\", not a number: read as 0"},
        {41, "   --7.60", 0.0, "line 4, columns 41-49 hold \"   --7.60\", not a number: read as 0"},
    };
    for (const Case& c : loads) {
        SCOPED_TRACE(c.field);
        CaseText text = TwoBuses();
        text.buses[1] = CardLine(text.buses[1]).At(c.col, c.field);
        Fresh();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Read(text.Text()));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "IEEE case file " + (folder_ / "case.cdf").string() + ", " + c.warning + "\n");
        EXPECT_DOUBLE_EQ(Bus(2).loadP, c.value);
    }
    // The branch's R: an exponent number keeps its blanks from being zeros.
    const Case resistances[] = {
        {20, "      nan0", 0.0, "line 7, columns 20-29 hold \"      nan0\", not a number: read as 0"},
        {20, " 1e400    ", 0.0, "line 7, columns 20-29 hold \" 1e400    \", not a finite number: read as 0"},
        {20, " 5.403E-2 ", 0.05403,
         "line 7, columns 20-29 hold \" 5.403E-2 \", a number with an exponent: read as 0.05403"},
    };
    for (const Case& c : resistances) {
        SCOPED_TRACE(c.field);
        CaseText text = TwoBuses();
        // X is set to 0.5 at column 30, so g = r/(r² + x²) is defined even when r reads as 0; for
        // r = 0.05403, g ≈ 0.05403/0.25292 ≈ 0.2136.
        text.branches[0] = CardLine(text.branches[0]).At(c.col, c.field).At(30, "  0.500000");
        Fresh();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Read(text.Text()));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        const double x = 0.5;
        // EXPECT_NEAR allows for rounding in the reader's own division.
        EXPECT_NEAR(Branch(0).g, c.value / (c.value * c.value + x * x), 1e-12);
    }
}

// In a two-line record a field of the second line is told by that line's
// own number and columns; a field read twice is told once.
TEST_F(IeeeCdfReaderTest, FieldsOfASecondCardLineAreToldByTheirOwnColumns) {
    CaseText c = TwoBuses();
    // Column 107 lies past the 75-column cut, so on the record's second line it is column 107 - 75
    // = 32, running to 39. CARD, the title, the header and bus 1's two lines put that line at 7.
    c.buses[1] = CardLine(c.buses[1]).At(107, "  0.2x00");
    auto split = [](const std::string& record) { return record.substr(0, 75) + "\n" + record.substr(75) + "\n"; };
    std::string text = "CARD\n" + c.title + "\nBUS DATA FOLLOWS\n" + split(c.buses[0]) + split(c.buses[1]) +
                       "-999\nBRANCH DATA FOLLOWS\n" + c.branches[0] + "\n-999\nEND OF DATA\n";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Read(text));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(", line 7, columns 32-39 hold \"  0.2x00\", not a number"),
              std::string::npos);
}

// The DC and FACTS cards within the file tell their fields alike.
TEST_F(IeeeCdfReaderTest, FieldsOfDeviceCardsAreToldAlike) {
    std::string text = FileText(TestDataPath("hvdc_link.cdf"));
    // The line is 40 characters, and its replacement keeps that length. The exponent number fills
    // columns 29-34, and the second field, with a letter where a digit was, fills 35-40.
    const std::string line = "LD REC1    INV1               5.00 50.00";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line.size(), "LD REC1    INV1             5.0E+0 5O.00");
    testing::internal::CaptureStderr();
    // The read's result is not asserted; only the warnings are checked.
    Read(text);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(", line 24, columns 29-34 hold \"5.0E+0\", a number with an exponent: read as 5"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(", line 24, columns 35-40 hold \" 5O.00\", not a number: read as 0"), std::string::npos) << err;
}

// A zero byte would turn every field after it to 0 or blanks: the file is
// refused with the line.
TEST_F(IeeeCdfReaderTest, AZeroByteRefusesTheFile) {
    CaseText c = TwoBuses();
    // The length argument is needed: built from a char pointer alone, the string would stop at the
    // zero byte.
    c.buses[1] = CardLine(c.buses[1]).At(6, std::string("B\0s 2", 5));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Read(c.Text()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 4: the line holds a NUL byte"), std::string::npos);
}

// A branch given twice is still read (parallel circuits may be meant), but
// said; the public cases, whose parallel branches have circuits of their
// own, read without a word.
TEST_F(IeeeCdfReaderTest, ABranchGivenTwiceIsTold) {
    CaseText c = TwoBuses();
    c.branches.push_back(BranchCard(2, 1, 0).At(30, "  0.500000"));
    // Record 2-1 repeats 1-2 with circuit 1 in reverse order and is told; 1-2 with circuit 2 at
    // column 17 is a separate circuit and is not.
    c.branches.push_back(BranchCard(1, 2, 0).At(17, "2").At(30, "  0.500000"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Read(c.Text()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "IEEE case file " + (folder_ / "case.cdf").string() +
                  ", line 8: a second branch between buses 2 and 1 with circuit \"1\"; both are read, as parallel "
                  "branches\n");
    EXPECT_EQ(Model().branches.size(), 3u);
    // Each public case must read with nothing written to standard error.
    for (const char* file : {"case14.cdf", "case118.cdf", "case_ACTIVSg2000.cdf"}) {
        SCOPED_TRACE(file);
        Fresh();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(ReadFile(TestDataPath(file)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
