/*
 * Checks how a bus turns its own values and its attached elements into a solver record and an IEEE
 * common-format card, and how edited records flow back. BusRecordTest builds buses in a test model
 * whose message sink and prompt keep what the bus reports. Each test fills a BusRecord with
 * FillSolverRecord or writes a card with WriteCDFCard, then compares the result with Base plus
 * what the case adds. ApplyRecordToElement carries shares from an edited record back to generators
 * and loads, which the BusDirectionTotals tests trace on a drawn network. Other tests cover
 * switch-flow balancing, generation written back and the kind a bus takes from what attaches.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "bus.h"
#include "bus_fixture.h"
#include "connection_node.h"
#include "drawn_network.h"
#include "generator.h"
#include "load.h"
#include "network_equivalent.h"
#include "recording_message_sink.h"
#include "recording_prompt.h"
#include "test_model.h"

namespace {

// Compares every field of the record. Doubles may differ by at most 1e-12, so arithmetic such as
// the shunt products still matches exactly enough.
void ExpectSameRecord(const BusRecord& expected, const BusRecord& actual) {
    constexpr double kTolerance = 1e-12;
    EXPECT_EQ(actual.recordTag, expected.recordTag);
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.number, expected.number);
    EXPECT_EQ(actual.key, expected.key);
    // Stops before the string comparison when the record carries no name at all.
    ASSERT_NE(actual.name, nullptr);
    EXPECT_STREQ(actual.name, expected.name);
    // A failure reports the field's position in this table, so this order is how a failing double
    // is found.
    const double BusRecord::*doubles[] = {
        &BusRecord::generationP, &BusRecord::generationQ, &BusRecord::loadP,        &BusRecord::loadQ,
        &BusRecord::shuntPProduct, &BusRecord::shuntQ,    &BusRecord::voltage,      &BusRecord::voltageCopy,
        &BusRecord::angle,       &BusRecord::baseKv,      &BusRecord::maxP,         &BusRecord::maxQ,
        &BusRecord::minP,        &BusRecord::minQ,        &BusRecord::regulatedBaseKv, &BusRecord::participation,
        &BusRecord::maxVoltage,  &BusRecord::minVoltage,  &BusRecord::shuntG,       &BusRecord::shuntB,
        &BusRecord::voltageCopy2, &BusRecord::firstBankBlock, &BusRecord::generationShare, &BusRecord::pLoadShare,
        &BusRecord::qLoadShare};
    for (std::size_t i = 0; i < std::size(doubles); ++i) {
        EXPECT_NEAR(actual.*doubles[i], expected.*doubles[i], kTolerance) << "double field " << i;
    }
    // Six direction entries and two bank reserved values are compared element by element.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(actual.direction[i], expected.direction[i], kTolerance) << i;
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(actual.bankReserved[i], expected.bankReserved[i], kTolerance) << i;
    EXPECT_EQ(actual.reserved136, expected.reserved136);
    EXPECT_EQ(actual.area, expected.area);
    EXPECT_EQ(actual.regulatedBus, expected.regulatedBus);
    EXPECT_EQ(actual.bankOutOfSteps, expected.bankOutOfSteps);
    EXPECT_EQ(actual.reserved212, expected.reserved212);
    EXPECT_EQ(actual.bankTag, expected.bankTag);
    EXPECT_EQ(actual.bankStep, expected.bankStep);
    EXPECT_EQ(actual.bankBlocks, expected.bankBlocks);
    EXPECT_EQ(actual.bankBlockCount, expected.bankBlockCount);
    EXPECT_EQ(actual.hasLoad, expected.hasLoad);
    EXPECT_EQ(actual.hasGeneration, expected.hasGeneration);
}

// A 110 kV bus named "B1" (the model's first bus: number 1, key 0x101) at
// 1.02 p.u. and -2 degrees, set to 1.0 p.u., with one line attached.
class BusRecordTest : public ::testing::Test {
protected:
    // Routes the model's messages and prompt boxes into recorders that the tests read through
    // sink.messages and prompt.boxes, so nothing is shown.
    BusRecordTest() {
        model->SetMessageSink(&sink);
        model->SetPrompt(&prompt);
    }

    // Each call adds another bus, so numbers and keys rise with it: the first is 1 and 0x101, the
    // second 2 and 0x201, the third 3 and 0x301.
    template <typename Kind = Bus>
    Kind& MakeBus(int kind) {
        // The lambda is called at once so that if constexpr can pick the AddBus call while made
        // stays a reference. Only a plain Bus gets the extra true argument.
        Kind& made = [this]() -> Kind& {
            if constexpr (std::is_same_v<Kind, Bus>) return AddBus<Bus>(*model, Point{100, 100}, true);
            else return AddBus<Kind>(*model, Point{100, 100});
        }();
        made.SetName("B1");
        double* v = made.GetValues();
        v[Bus::kNominalKv] = 110.0;
        v[Bus::kVoltage] = 1.02;
        v[Bus::kAngle] = -2.0;
        v[Bus::kKind] = kind;
        // The power line gives the bus a branch. A bus without one is refused, as the skipping
        // test shows.
        Attach(*model, made, ElementType::PowerLine, Category::Line, {100, 101});
        return made;
    }
    // Asserts that exactly one message was sent, so a check that also reported something else
    // fails here.
    void ExpectOneMessage(int level, const std::string& text) {
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].level, level);
        EXPECT_EQ(sink.messages[0].text, text);
    }
    // placed starts at 1 and is pre-incremented, so attachment points run 102, 103 and so on,
    // never the line's 101.
    AttachedElement& Add(Bus& to, int classType, int category) {
        return Attach(*model, to, classType, category, {100, 100 + ++placed});
    }

    // What every record of the fixture's bus holds, before what its kind
    // and attachments add.
    static BusRecord Base(int kind) {
        BusRecord r;
        r.kind = kind;
        r.number = 1;
        r.key = 0x101;
        r.name = "B1";
        // The record's voltage is the 1.0 set point, while voltageCopy carries the bus's 1.02.
        r.voltage = 1.0;
        r.voltageCopy = 1.02;
        r.angle = -2.0;
        r.baseKv = 110.0;
        // These limits are what the record holds when no voltage band is set. The band test
        // replaces them.
        r.maxVoltage = 1.1;
        r.minVoltage = 0.95;
        r.voltageCopy2 = 1.0;
        return r;
    }

    TestModel model;
    RecordingMessageSink sink;
    RecordingPrompt prompt;
    int placed = 1;
};

TEST_F(BusRecordTest, LoadBusSumsLoadsAndShuntsAndLeavesTheBankBlockAlone) {
    Bus& bus = MakeBus(1);
    AttachedElement& load = Add(bus, ElementType::Load, Category::Load);
    load.values[0] = 50;
    load.values[1] = 20;
    load.values[7] = 30;
    load.values[8] = 40;
    // Direction entries come from load values 11 to 16.
    for (int i = 0; i < 6; ++i) load.values[11 + i] = i + 1;
    // A switched-off load adds nothing to the sums or the shares.
    Add(bus, ElementType::Load, Category::Load).SetOn(false);
    AttachedElement& shunt = Add(bus, ElementType::Shunt, Category::Shunt);
    shunt.values[0] = 5;
    shunt.values[1] = 10;
    Add(bus, ElementType::Capacitor, Category::Capacitor).values[1] = 20;
    Add(bus, ElementType::Reactor, Category::Reactor).values[1] = -10;  // inductive: stored negative

    BusRecord record;
    record.bankStep = 77;  // the record is not cleared first
    ASSERT_TRUE(bus.FillSolverRecord(&record, 1));

    BusRecord expected = Base(1);
    expected.loadP = 50;
    expected.loadQ = 20;
    expected.shuntG = 0.05;
    // Shunt G of 5 MW becomes 5 / 100 = 0.05.
    expected.shuntB = 0.2;  // (10 + 20 - 10) / 100
    // The shunt products scale by V squared times 100: 0.05 × 1.0404 × 100 = 5.202 MW and 0.2 ×
    // 1.0404 × 100 = 20.808 Mvar.
    expected.shuntPProduct = 0.05 * 1.02 * 1.02 * 100;
    expected.shuntQ = 0.2 * 1.02 * 1.02 * 100;
    expected.hasLoad = true;
    expected.pLoadShare = 30;
    expected.qLoadShare = 40;
    for (int i = 0; i < 6; ++i) expected.direction[i] = i + 1;
    expected.bankStep = 77;
    ExpectSameRecord(expected, record);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(BusRecordTest, GeneratorBusSumsGenerationAndLimitsOfItsMachines) {
    Bus& bus = MakeBus(4);
    AttachedElement& generator = Add(bus, ElementType::Generator, Category::Generator);
    double g[] = {80, 15, -30, 50, 10, 120};
    // Generator values 0 to 5 are P 80, Q 15, min Q -30, max Q 50, min P 10 and max P 120. Value
    // 13 is its share.
    std::copy(std::begin(g), std::end(g), generator.values.begin());
    generator.values[13] = 25;
    AttachedElement& condenser = Add(bus, ElementType::SyncCompensator, Category::SyncCompensator);
    condenser.values[1] = 5;
    condenser.values[2] = -10;
    condenser.values[3] = 20;
    AttachedElement& svc = Add(bus, ElementType::VarCompensator, Category::VarCompensator);
    svc.values[1] = 2;
    svc.values[2] = -5;
    svc.values[3] = 5;

    BusRecord record;
    ASSERT_TRUE(bus.FillSolverRecord(&record, 1));
    BusRecord expected = Base(4);
    expected.generationP = 80;
    // Reactive power and its limits add up over all three machines: 15 + 5 + 2 = 22, 50 + 20 + 5 =
    // 75, and -30 - 10 - 5 = -45. Active limits come only from the generator.
    expected.generationQ = 22;
    expected.maxQ = 75;
    expected.minQ = -45;
    expected.maxP = 120;
    expected.minP = 10;
    expected.generationShare = 25;
    expected.hasGeneration = true;
    ExpectSameRecord(expected, record);
}

TEST_F(BusRecordTest, SwingBusNeedsAGeneratorButANetworkEquivalentIsOne) {
    Bus& bus = MakeBus(0);
    BusRecord record;
    EXPECT_FALSE(bus.FillSolverRecord(&record, 1));
    // A refused swing bus reports at level 3, with the bus name on a second line.
    ExpectOneMessage(3, "Generator must be connected to the swing bus!\nBus Name: B1");
    Add(bus, ElementType::Generator, Category::Generator).values[0] = 10;
    EXPECT_TRUE(bus.FillSolverRecord(&record, 1));
    EXPECT_EQ(record.kind, 0);

    // A network equivalent passes as a swing bus with no generator attached.
    NetworkEquivalent& equivalent = MakeBus<NetworkEquivalent>(0);
    equivalent.GetValues()[Bus::kMaxVoltage] = 100;  // MW
    equivalent.GetValues()[Bus::kMinVoltage] = 30;   // Mvar
    BusRecord fromEquivalent;
    ASSERT_TRUE(equivalent.FillSolverRecord(&fromEquivalent, 1));
    BusRecord expected = Base(0);
    expected.number = 2;
    expected.key = 0x201;
    // The equivalent's generation is taken from the values kept in its voltage-limit slots. Its
    // limits become ±999999 and its voltage band 0 to 2.
    expected.generationP = 100;
    expected.generationQ = 30;
    expected.maxP = expected.maxQ = 999999;
    expected.minP = expected.minQ = -999999;
    expected.maxVoltage = 2.0;
    expected.minVoltage = 0.0;
    expected.hasGeneration = true;
    ExpectSameRecord(expected, fromEquivalent);
}

TEST_F(BusRecordTest, BankBusTakesTheBanksBlockAndIsRefusedWithoutOne) {
    Bus& bus = MakeBus(7);
    BusRecord record;
    EXPECT_FALSE(bus.FillSolverRecord(&record, 1));
    ExpectOneMessage(
        3, "Capacitor or reactor bank must be connected to bus with remote or local voltage control!\nBus Name: B1");

    Bus& banked = MakeBus(1);
    // Bank steps are given as pairs of a count and a block.
    std::vector<BankBlock> steps{{3, 10.0}, {2, 15.0}};
    AttachedElement& bank = Add(banked, ElementType::VariableBank, Category::CapacitorBank);
    bank.bankRecord = {true, 3, 0.3, 30.0, 10.0, &steps};
    // The bank record's fields reach the record as bankTag 1, bankStep 3, the two reserved values
    // and the first block of 10.
    ASSERT_TRUE(banked.FillSolverRecord(&record, 1));
    // Filling the record raised the bus's own kind from 1 to 7 because a bank is attached.
    EXPECT_EQ(banked.GetValues()[Bus::kKind], 7.0);
    BusRecord expected = Base(7);
    expected.number = 2;
    expected.key = 0x201;
    expected.bankTag = 1;
    expected.bankStep = 3;
    expected.bankReserved[0] = 0.3;
    expected.bankReserved[1] = 30.0;
    expected.firstBankBlock = 10.0;
    // The record must carry the very address of steps' storage, so bankBlocks points into the
    // bank's vector.
    expected.bankBlocks = steps.data();
    expected.bankBlockCount = 2;
    ExpectSameRecord(expected, record);
}

TEST_F(BusRecordTest, VoltageBandAndRemoteRegulationCarryLimitsAndTheRegulatedBus) {
    Bus& band = MakeBus(6);
    band.GetValues()[Bus::kMinVoltage] = 0.97;
    band.GetValues()[Bus::kMaxVoltage] = 1.04;
    BusRecord record;
    ASSERT_TRUE(band.FillSolverRecord(&record, 1));
    BusRecord expected = Base(6);
    expected.minVoltage = 0.97;
    expected.maxVoltage = 1.04;
    ExpectSameRecord(expected, record);

    // Bus number 2, key 0x201.
    Bus& regulating = MakeBus(8);  // 0x201
    Bus& far = MakeBus(1);         // 0x301
    far.GetValues()[Bus::kNominalKv] = 220;
    // The regulated bus is named by its key stored as a double. The record turns it into that
    // bus's number, 3, and takes its 220 kV base.
    regulating.GetValues()[Bus::kRegulatedBusKey] = far.GetKey();
    regulating.GetValues()[Bus::kRegulationShare] = 50;
    ASSERT_TRUE(regulating.FillSolverRecord(&record, 1));
    expected = Base(8);
    expected.number = 2;
    expected.key = 0x201;
    expected.regulatedBus = 3;
    expected.regulatedBaseKv = 220;
    expected.participation = 50;
    ExpectSameRecord(expected, record);

    regulating.GetValues()[Bus::kRegulatedBusKey] = 0x901;  // no such bus
    ASSERT_TRUE(regulating.FillSolverRecord(&record, 1));
    // An unknown key leaves both the regulated bus and its base at zero, and the fill still
    // succeeds.
    EXPECT_EQ(record.regulatedBus, 0);
    EXPECT_EQ(record.regulatedBaseKv, 0.0);
}

TEST_F(BusRecordTest, BusesWithoutElementsOrBranchesAreSkipped) {
    Bus& lonely = AddBus<Bus>(*model, Point{0, 0}, true);
    lonely.SetName("L");
    BusRecord record;
    EXPECT_FALSE(lonely.FillSolverRecord(&record, 1));
    EXPECT_EQ(lonely.GetValues()[Bus::kVoltage], 0.0);

    Bus& switched = AddBus<Bus>(*model, Point{0, 0}, true);
    Attach(*model, switched, ElementType::CircuitBreaker, Category::Connector, {0, 10}).SetOn(false);
    EXPECT_FALSE(switched.FillSolverRecord(&record, 1));

    Bus& loadOnly = AddBus<Bus>(*model, Point{0, 0}, true);
    loadOnly.SetName("S");
    Attach(*model, loadOnly, ElementType::Load, Category::Load, {0, 10}).values[0] = 5;
    // Three buses are refused but only two messages are left: the bus whose one breaker is off is
    // refused without a message.
    EXPECT_FALSE(loadOnly.FillSolverRecord(&record, 1));
    ASSERT_EQ(sink.messages.size(), 2u);
    // Skipped buses report at level 2, unlike the level 3 refusals of swing and bank buses.
    EXPECT_EQ(sink.messages[0].level, 2);
    EXPECT_EQ(sink.messages[0].text, "Bus 'L' has no connected elements!. Bus will be ignored!");
    EXPECT_EQ(sink.messages[1].level, 2);
    EXPECT_EQ(sink.messages[1].text, "Bus S has no branches connected. Bus will be ignored!");

    loadOnly.GetValues()[Bus::kVoltage] = 1.0;
    // Mode 0 skips the checks, so the bus that was refused above now fills with its load of 5 and
    // adds no message.
    ASSERT_TRUE(loadOnly.FillSolverRecord(&record, 0));  // a bus group's record: no checks
    EXPECT_EQ(record.loadP, 5.0);
    EXPECT_EQ(sink.messages.size(), 2u);
}

TEST_F(BusRecordTest, AReactorStaysInductiveInTheRecordAndTheCard) {
    Bus& bus = MakeBus(1);
    Add(bus, ElementType::Reactor, Category::Reactor).values[1] = -10;
    BusRecord record;
    ASSERT_TRUE(bus.FillSolverRecord(&record, 1));
    // The reactor's -10 Mvar becomes -10 / 100 = -0.1 and keeps its sign.
    EXPECT_DOUBLE_EQ(record.shuntB, -0.1);
    std::string card;
    ASSERT_TRUE(bus.WriteCDFCard(card, nullptr));
    // The card ends with the 8-character B field and then a 5-character field, so B starts 13
    // characters from the end.
    EXPECT_EQ(card.substr(card.size() - 13, 8), " -0.1000");
}

TEST_F(BusRecordTest, IeeeCardsOfEachKind) {
    Bus& load = MakeBus(1);
    load.SetName("  North Bus 1  ");
    AttachedElement& demand = Add(load, ElementType::Load, Category::Load);
    demand.values[0] = 50;
    demand.values[1] = 20;
    Add(load, ElementType::Shunt, Category::Shunt).values[0] = 5;
    std::string card;
    int flags = 0;
    // The name is trimmed and its inner spaces become underscores. Load kind 1 writes type code 0.
    // Shunt G of 5 MW is written as 0.0500 per unit. The load card leaves flags at 0.
    ASSERT_TRUE(load.WriteCDFCard(card, &flags));
    EXPECT_EQ(card,
              "   1 North_Bus_1   1  1  0 1.0200  -2.00    50.00    20.00     0.00    0.00  110.00 1.0000"
              "    0.00    0.00  0.0500  0.0000    0");
    EXPECT_EQ(flags, 0);

    Bus& generating = MakeBus(4);
    generating.SetName("A_very_long_name");
    AttachedElement& generator = Add(generating, ElementType::Generator, Category::Generator);
    double g[] = {80, 15, -30, 50};
    std::copy(std::begin(g), std::end(g), generator.values.begin());
    ASSERT_TRUE(generating.WriteCDFCard(card, nullptr));
    // Kind 4 writes type code 2. The name is cut to 12 characters. P of 80 is written, generator Q
    // is 0.00, and the limits 50 and -30 follow the 1.0000 set point.
    EXPECT_EQ(card,
              "   2 A_very_long_  1  1  2 1.0200  -2.00     0.00     0.00    80.00    0.00  110.00 1.0000"
              "   50.00  -30.00  0.0000  0.0000    2");

    Bus& swing = MakeBus(0);
    AttachedElement& slack = Add(swing, ElementType::Generator, Category::Generator);
    slack.values[0] = 80;
    ASSERT_TRUE(swing.WriteCDFCard(card, &flags));
    // The swing bus writes type code 3 and sets flags to 1.
    EXPECT_EQ(card.substr(0, 26), "   3 B1            1  1  3");
    // The swing card writes 0.00 for load and generation although its generator has P 80.
    EXPECT_EQ(card.substr(40, 35), "     0.00     0.00     0.00    0.00");
    EXPECT_EQ(flags, 1);
    EXPECT_TRUE(prompt.boxes.empty());
}

TEST_F(BusRecordTest, IeeeCardRefusalsWriteNothing) {
    Bus& swing = MakeBus(0);
    Add(swing, ElementType::Load, Category::Load);
    std::string card = "untouched";
    EXPECT_FALSE(swing.WriteCDFCard(card, nullptr));
    ASSERT_EQ(prompt.boxes.size(), 1u);
    // A card refusal is a prompt box, not a sink message, and carries no bus name.
    EXPECT_EQ(prompt.boxes[0].text, "Generator must be connected to the swing bus!");

    // A bus without a line has no card; one with a line and nothing else is
    // a load bus of the case, as the solver makes of its record.
    Bus& lonely = AddBus<Bus>(*model, Point{300, 100}, true);
    card = "untouched";
    EXPECT_FALSE(lonely.WriteCDFCard(card, nullptr));
    // A refused card leaves the string as it was.
    EXPECT_EQ(card, "untouched");
    Bus& single = MakeBus(1);
    EXPECT_TRUE(single.WriteCDFCard(card, nullptr));
    // A bus with only its line writes type code 0.
    EXPECT_EQ(card.substr(24, 2), " 0");

    NetworkEquivalent& equivalent = MakeBus<NetworkEquivalent>(0);
    Add(equivalent, ElementType::Load, Category::Load);
    EXPECT_TRUE(equivalent.WriteCDFCard(card, nullptr));
    // The equivalent with a load is accepted without a second prompt.
    EXPECT_EQ(prompt.boxes.size(), 1u);
}

TEST_F(BusRecordTest, SharesHandedBackReachTheGeneratorAndTheLoadOnly) {
    Bus& bus = MakeBus(4);
    AttachedElement& generator = Add(bus, ElementType::Generator, Category::Generator);
    AttachedElement& load = Add(bus, ElementType::Load, Category::Load);
    BusRecord shares;
    shares.key = bus.GetKey();
    shares.voltage = shares.voltageCopy = 0.5;
    shares.baseKv = 1.0;
    shares.hasGeneration = true;
    shares.generationShare = 40;
    shares.pLoadShare = 20;
    shares.qLoadShare = 10;
    // With hasLoad false, only the generator takes a share: its value 13 becomes 40 while the load
    // stays at 0.
    model->ApplyRecordToElement(shares);
    EXPECT_EQ(generator.values[13], 40.0);
    EXPECT_EQ(load.values[7], 0.0);
    shares.hasLoad = true;
    model->ApplyRecordToElement(shares);
    EXPECT_EQ(load.values[7], 20.0);
    EXPECT_EQ(load.values[8], 10.0);
    // Voltage and base kV in the record are not written back: the bus keeps 1.02 and 110 despite
    // the record's 0.5 and 1.0.
    EXPECT_EQ(bus.GetValues()[Bus::kVoltage], 1.02);
    EXPECT_EQ(bus.GetValues()[Bus::kNominalKv], 110.0);

    // Records whose key names a load, or no element at all, change nothing, so the generator keeps
    // 40.
    shares.key = load.GetKey();  // not a bus
    shares.generationShare = 99;
    model->ApplyRecordToElement(shares);
    shares.key = 0x7701;  // no element
    model->ApplyRecordToElement(shares);
    EXPECT_EQ(generator.values[13], 40.0);
}

TEST_F(BusRecordTest, SwitchFlowBalanceFillsTheOneUnknownSwitch) {
    Bus& bus = MakeBus(1);
    AttachedElement& load = Add(bus, ElementType::Load, Category::Load);
    load.flowP = 10;
    load.flowQ = 5;
    AttachedElement& first = Add(bus, ElementType::CircuitBreaker, Category::Connector);
    AttachedElement& second = Add(bus, ElementType::Disconnector, Category::Connector);
    // After the reset the load's flow counts as known while both switches are unknown. With two
    // unknowns the balance fails and neither switch is marked.
    bus.ResetSwitchFlows(false);
    EXPECT_TRUE(load.flowKnown);
    EXPECT_FALSE(bus.BalanceSwitchFlow());
    EXPECT_EQ(first.flowSetBy, 0);
    EXPECT_EQ(second.flowSetBy, 0);

    second.SetFlowKnown(true);
    second.flowP = 1;
    second.flowQ = 2;
    // The one unknown switch takes the sum of the known flows at the bus, 10 + 1 and 5 + 2, and is
    // marked with the bus's key.
    EXPECT_TRUE(bus.BalanceSwitchFlow());
    EXPECT_EQ(first.flowSetBy, bus.GetKey());
    EXPECT_EQ(first.flowP, 11.0);
    EXPECT_EQ(first.flowQ, 7.0);

    NetworkEquivalent& equivalent = MakeBus<NetworkEquivalent>(0);
    equivalent.GetValues()[Bus::kMaxVoltage] = 100;
    equivalent.GetValues()[Bus::kMinVoltage] = 30;
    AttachedElement& tie = Add(equivalent, ElementType::CircuitBreaker, Category::Connector);
    tie.SetFlowKnown(false);
    // At an equivalent, the injection of 100 MW and 30 Mvar passes to its one unknown switch.
    EXPECT_TRUE(equivalent.BalanceSwitchFlow());
    EXPECT_EQ(tie.flowP, 100.0);
    EXPECT_EQ(tie.flowQ, 30.0);
}

TEST_F(BusRecordTest, GenerationWrittenBackAndTheKindRaisedByWhatAttaches) {
    Bus& bus = MakeBus(1);
    // With no machine attached there is nowhere to write the generation, so the call fails.
    EXPECT_FALSE(bus.SetConnectedGeneration(5, 6));
    AttachedElement& off = Add(bus, ElementType::Generator, Category::Generator);
    off.SetOn(false);
    AttachedElement& condenser = Add(bus, ElementType::SyncCompensator, Category::SyncCompensator);
    EXPECT_TRUE(bus.SetConnectedGeneration(5, 6));
    // The switched-off generator keeps P 0, and the condenser takes both P and Q.
    EXPECT_EQ(off.values[0], 0.0);
    EXPECT_EQ(condenser.values[0], 5.0);
    EXPECT_EQ(condenser.values[1], 6.0);

    struct Case {
        double kind;
        int classType;
        double expected;
    };
    // A generator or SVC raises a load bus to 4, but a swing bus (0) and a band bus (6) keep their
    // kind. A bank raises a bus to 7. A load changes nothing.
    for (Case c : {Case{1, ElementType::Generator, 4}, Case{1, ElementType::VarCompensator, 4},
                   Case{0, ElementType::Generator, 0}, Case{6, ElementType::SyncCompensator, 6},
                   Case{1, ElementType::VariableReactorBank, 7}, Case{4, ElementType::VariableBank, 7},
                   Case{1, ElementType::Load, 1}}) {
        bus.GetValues()[Bus::kKind] = c.kind;
        bus.AdjustBusKind(c.classType);
        EXPECT_EQ(bus.GetValues()[Bus::kKind], c.expected) << c.kind << " " << c.classType;
    }
    ConnectionNode& node = AddBus<ConnectionNode>(*model, Point{0, 0});
    node.AdjustBusKind(ElementType::Generator);
    // A connection node is left at kind 1 after a generator attaches.
    EXPECT_EQ(node.GetValues()[Bus::kKind], 1.0);
}

// The record of a bus as the model's cursor reads it for a listing.
BusRecord ListedRecord(Bus& bus) {
    BusRecord record;
    // Mode 0 fills the record without the checks, as for a listing.
    EXPECT_TRUE(bus.FillSolverRecord(&record, 0));
    return record;
}

TEST(BusDirectionTotals, AnEditedTotalIsSpreadOverTheElementsTheRecordSums) {
    enum Field { kPg, kPl, kQl };
    struct Case {
        const char* what;
        Field field;
        std::vector<double> shares;
        std::vector<bool> on;
        double total;
        std::vector<double> expected;
        // The total then counts that element's share twice.
        bool firstAttachedTwice = false;  // the record then counts it twice
    };
    // Proportional spreading: shares 1 and 3 sum to 4, so a total of 8 gives 2 and 6. Elements
    // that are off are not in the sum and keep their shares. When the shares sum to zero, the
    // first takes the whole total.
    const Case cases[] = {
        {"two loads share the total", kPl, {1.0, 1.0}, {true, true}, 3.0, {1.5, 1.5}},
        {"in proportion to their shares", kQl, {1.0, 3.0}, {true, true}, 8.0, {2.0, 6.0}},
        {"a switched-off load keeps its share", kPl, {1.0, 5.0}, {true, false}, 3.0, {3.0, 5.0}},
        {"shares that cancel: the first takes it", kQl, {1.0, -1.0}, {true, true}, 2.0, {2.0, 0.0}},
        {"zero shares: the first takes it", kPl, {0.0, 0.0}, {true, true}, 4.0, {4.0, 0.0}},
        {"zero shares, the first attached twice: half the total on each attachment", kPl, {0.0, 0.0}, {true, true},
         4.0, {2.0, 0.0}, true},
        {"two generators", kPg, {1.0, 3.0}, {true, true}, 8.0, {2.0, 6.0}},
        {"a generator that is off keeps its share", kPg, {1.0, 2.0}, {true, false}, 4.0, {4.0, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnNetwork network;
        Bus& bus = network.AddBus("B1");
        std::vector<double*> shares;
        for (std::size_t i = 0; i < c.shares.size(); ++i) {
            // Each element hangs at its own height, 10, 20 and so on.
            const int height = 10 + 10 * static_cast<int>(i);
            IElement& element = c.field == kPg ? static_cast<IElement&>(network.Hang<Generator>(bus, height))
                                               : static_cast<IElement&>(network.Hang<Load>(bus, height));
            const int index = c.field == kPg   ? int{Generator::kGenerationShare}
                              : c.field == kPl ? int{Load::kPShare}
                                                 : int{Load::kQShare};
            shares.push_back(&element.GetValues()[index]);
            *shares.back() = c.shares[i];
            element.SetOn(c.on[i]);
            // Connecting the first element a second time makes the record count it twice. The
            // zero-share case then gives half of 4 to each attachment of the same element, leaving
            // 2.
            if (i == 0 && c.firstAttachedTwice) bus.ConnectAtPoint(element.GetKey(), nullptr);
        }
        BusRecord record = ListedRecord(bus);
        double& total = c.field == kPg ? record.generationShare : c.field == kPl ? record.pLoadShare : record.qLoadShare;
        total = c.total;
        // Writes the edited total back to the elements through the bus's key in the record.
        network.model().ApplyRecordToElement(record);
        for (std::size_t i = 0; i < shares.size(); ++i) EXPECT_EQ(*shares[i], c.expected[i]) << i;

        const BusRecord reread = ListedRecord(bus);
        const double& listed = c.field == kPg ? reread.generationShare : c.field == kPl ? reread.pLoadShare : reread.qLoadShare;
        // Reading again gives the edited total: with the double-attached element, 2 counted twice
        // is 4.
        EXPECT_EQ(listed, c.total);
    }
}

TEST(BusDirectionTotals, AnUntouchedTotalLeavesEveryShareToTheLastBit) {
    DrawnNetwork network;
    Bus& bus = network.AddBus("B1");
    // Spread as total x share / total, the first of these would change in
    // its last bit.
    const double active[] = {-0.123456789, 0.3, 0.1};
    std::vector<Load*> loads;
    for (int i = 0; i < 3; ++i) {
        Load& load = network.Hang<Load>(bus, 10 + 10 * i);
        load.GetValues()[Load::kPShare] = active[i];
        load.GetValues()[Load::kQShare] = 1.0;
        loads.push_back(&load);
    }
    BusRecord record = ListedRecord(bus);
    record.qLoadShare = 6.0;
    network.model().ApplyRecordToElement(record);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(loads[i]->GetValues()[Load::kPShare]),
                  std::bit_cast<std::uint64_t>(active[i]));
        // Three Q shares of 1.0 each spread a total of 6 as 2.0 apiece.
        EXPECT_EQ(loads[i]->GetValues()[Load::kQShare], 2.0);
    }
}

}  // namespace
