#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device_case_fixture.h"
#include "number_text.h"
#include "solver.h"

// Devices against the networks they amount to, on a five-bus network (B1
// slack at 1.05 p.u., B3 a 40 MW generator at 1.02 p.u., loads at B2, B4,
// B5): inside their ranges and where they have to stop at a limit, each
// run with the device converges to the solution of its equivalent network.

namespace {

// A case file as lines, edited by bus number or by section.
class FiveBusCase {
public:
    explicit FiveBusCase(const char* file) : lines_(Lines(FileText(TestDataPath(file)))) {}

    // Text from a 1-based column of the record of bus `number`.
    FiveBusCase& Bus(int number, int column, const std::string& text) {
        for (std::size_t i = Section(0); lines_[i] != "-999"; ++i) {
            if (std::stoi(lines_[i].substr(0, 4)) != number) continue;
            CardLine card(lines_[i]);
            lines_[i] = card.At(column, text);
            return *this;
        }
        ADD_FAILURE() << "no bus " << number;
        return *this;
    }
    FiveBusCase& AddBus(const std::string& record) { return InsertBefore(Section(0), record); }
    FiveBusCase& AddBranch(const std::string& record) { return InsertBefore(Section(1), record); }
    // A DC or FACTS card, on the line before END OF DATA.
    FiveBusCase& AddCard(const std::string& card) {
        lines_.insert(lines_.end() - 1, card);
        return *this;
    }
    std::string Text() const {
        std::string text;
        for (const auto& line : lines_) text += line + "\n";
        return text;
    }

private:
    // The first line of section 0 (buses) or 1 (branches).
    std::size_t Section(int section) const {
        std::size_t i = 0;
        for (int s = 0; s <= section; ++s) {
            while (lines_[i].find("FOLLOWS") == std::string::npos) ++i;
            if (s < section) ++i;
        }
        return i + 1;
    }
    FiveBusCase& InsertBefore(std::size_t first, const std::string& record) {
        std::size_t end = first;
        while (lines_[end] != "-999") ++end;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), record);
        return *this;
    }

    std::vector<std::string> lines_;
};

// Voltage (p.u.) and angle (rad) by bus number.
struct BusState {
    double voltage;
    double angle;
};
using NetworkState = std::map<int, BusState>;

// A load bus of its own with no load at 100 kV, named as the readers of
// device cards name it.
std::string LoadBus(int number, const std::string& name, const char* kv = " 100.00") {
    std::string padded = name;
    padded.resize(12, ' ');
    char text[8];
    std::snprintf(text, sizeof text, "%4d", number);
    return CardLine().At(1, text).At(6, padded).At(19, " 1").At(21, "  1").At(25, " 0").At(28, "1.0000")
        .At(34, "   0.00").At(77, kv).At(124, "   0");
}

// A branch of series reactance x alone.
std::string Reactance(int from, int to, double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%4d %4d  1  1 1 0  0.000000%10.7f   0.00000     0", from, to, x);
    return text;
}

// A voltage-controlled bus with P = 0 and open reactive limits at `target`.
void HoldVoltage(FiveBusCase& c, int bus, const std::string& target) {
    c.Bus(bus, 25, " 2").Bus(bus, 85, target).Bus(bus, 91, "    0.00").Bus(bus, 99, "    0.00");
}

class DeviceLimitTest : public DeviceCaseTest {
protected:
    DeviceLimitTest() : DeviceCaseTest("device_limits") {}

    // A whole file run of the case and the state it solved to; empty when
    // the run failed.
    NetworkState Solve(const FiveBusCase& c, std::vector<std::string> options = {}) {
        WriteFileText(folder_ / "case.cdf", c.Text());
        if (RunFile(Path("case.cdf"), std::move(options)) != 1) return {};
        NetworkState state;
        for (const auto& bus : N().buses) state[bus->externalNumber] = {bus->voltage, bus->angle};
        return state;
    }
};

void ExpectSameState(const NetworkState& device, const NetworkState& equivalent, double tolerance) {
    ASSERT_FALSE(device.empty()) << "the case with the device did not solve";
    ASSERT_FALSE(equivalent.empty()) << "the equivalent network did not solve";
    for (const auto& [number, state] : device) {
        SCOPED_TRACE("bus " + std::to_string(number));
        ASSERT_TRUE(equivalent.count(number));
        EXPECT_NEAR(state.voltage, equivalent.at(number).voltage, tolerance);
        EXPECT_NEAR(state.angle, equivalent.at(number).angle, tolerance);
    }
}

// X1 0.02, X2 0.004 p.u. on 100 MVA, angle limits 143 to 175 degrees: the
// flow from B3 to B6 can be held between about 70.9 MW (175 degrees) and
// 106.1 MW (143 degrees).
std::string TcscCard(const char* megawatts) {
    return CardLine()
        .At(1, "FC")
        .At(7, "B3")
        .At(20, "B6")
        .At(32, " 0.02000 0.00400  0  0")
        .At(54, megawatts)
        .At(62, "P 100  0.0  0");
}

// The flow target inside the range is held; outside it the compensator
// stops at the angle limit on the target's side, with the flow that limit
// gives, and equals the line with the reactance it has there.
TEST_F(DeviceLimitTest, TcscFlowTargetsSettleInsideTheRangeOrAtTheAngleLimit) {
    struct Case {
        const char* target;
        char code;     // 'P' held, 'X' at a limit
        int limit;     // -1 the lower angle limit, +1 the upper, 0 none
    };
    // 83 and 92-96 MW: from the start far from resonance the iteration
    // stalls; it finds them again from the lower limit.
    const Case cases[] = {{"  80.000", 'P', 0},  {"  83.000", 'P', 0},  {"  95.000", 'P', 0},
                          {"  99.000", 'P', 0},  {"  60.000", 'X', 1},  {"  70.000", 'X', 1},
                          {" 110.000", 'X', -1}, {" 150.000", 'X', -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        FiveBusCase device("devices_five_bus_series.cdf");
        device.AddCard(TcscCard(c.target));
        testing::internal::CaptureStderr();
        const NetworkState withDevice = Solve(device);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(withDevice.empty()) << said;
        const NetTcsc& tcsc = *N().tcscs.front();
        EXPECT_EQ(tcsc.controlCode, std::string(1, c.code));
        const double megawatts = std::stod(c.target);
        if (c.limit == 0) {
            EXPECT_NEAR(tcsc.p * 100.0, megawatts, 1e-3);
            EXPECT_EQ(said.find("firing-angle limit"), std::string::npos) << said;
        } else {
            EXPECT_DOUBLE_EQ(tcsc.alpha, c.limit > 0 ? tcsc.maxAlpha : tcsc.minAlpha);
            // Short of the target on its side of the range.
            EXPECT_GT((megawatts - tcsc.p * 100.0) * -c.limit, 0.0);
            EXPECT_NE(said.find("firing-angle limit"), std::string::npos) << said;
        }
        // Near 143 degrees the flow moves fast with the susceptance: both
        // solves, each within the mismatch tolerance, agree to some 2e-5.
        FiveBusCase line("devices_five_bus_series.cdf");
        line.AddBranch(Reactance(3, 6, -1.0 / tcsc.bt));
        ExpectSameState(withDevice, Solve(line), 5e-5);
    }
}

// A fixed reactance is a percentage of X1 (cols 72-74); 143 to 175 degrees
// give about 100.1 % to 436.4 %. Inside that the compensator is the line
// of that reactance; outside it no angle gives it, and the run says what
// the angles give instead of stalling.
TEST_F(DeviceLimitTest, TcscFixedReactanceIsTheLineOfThatReactanceOrRefusedOutsideItsAngles) {
    struct Case {
        const char* percent;
        bool reachable;
    };
    for (const Case& c :
         {Case{"150", true}, Case{"400", true}, Case{"100", false}, Case{" 50", false}, Case{"500", false}}) {
        SCOPED_TRACE(c.percent);
        FiveBusCase device("devices_five_bus_series.cdf");
        device.AddCard(CardLine(TcscCard("   0.000")).At(62, "X").At(72, c.percent));
        testing::internal::CaptureStderr();
        const NetworkState withDevice = Solve(device);
        const std::string said = testing::internal::GetCapturedStderr();
        if (!c.reachable) {
            EXPECT_TRUE(withDevice.empty());
            const std::string percent = std::to_string(std::stoi(c.percent));
            EXPECT_NE(said.find("The TCSC between B3 and B6 cannot be set to a compensation of " + percent +
                                " %: its firing angles of 143.0 to 175.0 degrees give 100.14 to 436.35 % (a "
                                "reactance of -0.02003 to -0.08727 p.u.)"),
                      std::string::npos)
                << said;
            EXPECT_EQ(said.find("no progress"), std::string::npos) << said;
            continue;
        }
        ASSERT_FALSE(withDevice.empty()) << said;
        const double x = -0.02 * std::stod(c.percent) / 100.0;
        EXPECT_NEAR(-1.0 / N().tcscs.front()->bt, x, 1e-9);
        FiveBusCase line("devices_five_bus_series.cdf");
        line.AddBranch(Reactance(3, 6, x));
        // Near 143 degrees the solve with the device is as sensitive as
        // with a flow target.
        ExpectSameState(withDevice, Solve(line), 5e-5);
    }
}

// R 0, X 0.1, current limits 0.5 p.u. both ways, no slope, 100 MVA, the
// DC voltage held at 1.0: without it B5 stands near 0.98 p.u.
std::string StatcomCard(const char* reference) {
    return CardLine()
        .At(1, "FT")
        .At(7, "B5")
        .At(20, "B5")
        .At(32, "0.00000.10000.00000.50000.5000  0  100")
        .At(70, reference)
        .At(74, "W1.0000");
}

// Absorbing or supplying, the STATCOM holds its bus like a voltage-controlled
// bus with P = 0. Its current starts just above 0 on the supplying side; an
// absorbing target that the iteration reached with the current held there
// (as it always has) keeps that road, and only one where the iteration
// stalled lets the current pass through 0.
TEST_F(DeviceLimitTest, StatcomInsideItsRangeEqualsAVoltageControlledBus) {
    struct Case {
        const char* reference;
        bool passesThroughZero;
    };
    const Case cases[] = {{" 905", true},  {" 930", false}, {" 940", false}, {" 950", true},
                          {" 955", false}, {" 960", false}, {" 965", false}, {" 970", true},
                          {" 980", false}, {" 990", false}, {"1000", false}};
    for (const auto& [reference, passesThroughZero] : cases) {
        SCOPED_TRACE(reference);
        FiveBusCase device("devices_five_bus.cdf");
        device.AddCard(StatcomCard(reference));
        const NetworkState withDevice = Solve(device);
        ASSERT_FALSE(withDevice.empty());
        EXPECT_EQ(N().statcoms.front()->controlCode, "PW");
        EXPECT_EQ(N().statcoms.front()->passesThroughZero, passesThroughZero);
        FiveBusCase held("devices_five_bus.cdf");
        const std::string target = FormatInCLocale("%6.4f", std::stod(reference) / 1000.0);
        HoldVoltage(held, 5, target);
        ExpectSameState(withDevice, Solve(held), 1e-5);
    }
}

// B3's generator absorbs about 100 Mvar to hold 0.98 p.u.; its machine
// (Ra 0.003, Xd 1.2, Xq 0.8, field 0.5 to 2.5) allows less current than
// that. Under-excited at its armature limit, the machine lets the voltage
// rise above its target until |S| = V Imax, and equals a bus of fixed P
// and Q with what it gives there.
TEST_F(DeviceLimitTest, MachineUnderExcitedAtItsArmatureLimitLetsItsVoltageRise) {
    for (const char* limit : {"0.6", "0.5", "0.45"}) {
        SCOPED_TRACE(limit);
        WriteFileText(folder_ / "machines.txt", std::string("3 0 0.003 1.2 0.8 ") + limit + " 2.5 0.5\n");
        FiveBusCase machine("devices_five_bus.cdf");
        machine.Bus(3, 85, "0.9800");
        const NetworkState withMachine = Solve(machine, {"-3" + Path("machines.txt")});
        ASSERT_FALSE(withMachine.empty());
        const NetBus& bus = Bus(3);
        EXPECT_EQ(bus.control, 'I');
        EXPECT_GT(bus.voltage, 0.98);
        EXPECT_LT(bus.generationQ, 0.0);
        EXPECT_NEAR(std::hypot(bus.generationP, bus.generationQ), bus.voltage * std::stod(limit), 1e-4);

        FiveBusCase fixed("devices_five_bus.cdf");
        fixed.Bus(3, 25, " 0").Bus(3, 68, FormatInCLocale("%8.4f", bus.generationQ * 100.0));
        ExpectSameState(withMachine, Solve(fixed), 1e-5);
    }
}

// Held under-excited at its armature limit, the machine takes its voltage
// control back once heavier loads bring the voltage down to its target:
// the bus holds 0.98 p.u. again, still absorbing, within its current.
TEST_F(DeviceLimitTest, MachineUnderExcitedTakesItsVoltageBackWhenTheVoltageReturnsToItsTarget) {
    WriteFileText(folder_ / "machines.txt", "3 0 0.003 1.2 0.8 0.5 2.5 0.5\n");
    FiveBusCase machine("devices_five_bus.cdf");
    machine.Bus(3, 85, "0.9800");
    ASSERT_FALSE(Solve(machine, {"-3" + Path("machines.txt")}).empty());
    ASSERT_EQ(Bus(3).control, 'I');
    ASSERT_GT(Bus(3).voltage, 0.98);

    // 35 MW and 17.5 Mvar more at every bus: as a plain generator B3 would
    // hold 0.98 p.u. absorbing less than its armature allows.
    S().AddLoadDirection(0.35, 0.175);
    ASSERT_GT(S().RunPowerFlow(), 0);
    const NetBus& bus = Bus(3);
    EXPECT_EQ(bus.control, 'V');
    EXPECT_NEAR(bus.voltage, 0.98, 1e-9);
    EXPECT_LT(bus.generationQ, 0.0);
    EXPECT_LT(std::hypot(bus.generationP, bus.generationQ), bus.voltage * 0.5);
}

// With its armature limit off (option 5), B3's machine holds 0.98 p.u.
// with E of about 0.34 p.u. and 0.99 p.u. with about 0.35: above a lower
// field limit of 0.3 it keeps its voltage control. A higher limit holds E
// and lets the voltage rise above either target, with recovery on or off
// (option G), to one state, equal to a bus of fixed P and Q with what the
// machine gives there. (The other state of that E, with the rotor past its
// pull-out angle, lies below 0.98 p.u.)
TEST_F(DeviceLimitTest, MachineUnderExcitedAtItsFieldLimitLetsItsVoltageRise) {
    struct Run {
        const char* target;
        const char* recovery;
    };
    const Run runs[] = {{"0.9800", ""}, {"0.9900", ""}, {"0.9800", "-G"}};
    for (const char* minField : {"0.3", "0.52", "0.6", "0.7", "0.8"}) {
        SCOPED_TRACE(minField);
        const double limit = std::stod(minField);
        const bool held = limit > 0.36;
        WriteFileText(folder_ / "machines.txt", std::string("3 0 0.003 1.2 0.8 2.0 2.5 ") + minField + "\n");
        std::vector<NetworkState> states;
        for (const Run& run : runs) {
            SCOPED_TRACE(std::string(run.target) + " " + run.recovery);
            FiveBusCase machine("devices_five_bus.cdf");
            machine.Bus(3, 85, run.target);
            std::vector<std::string> options = {"-3" + Path("machines.txt"), "-5"};
            if (*run.recovery) options.push_back(run.recovery);
            states.push_back(Solve(machine, options));
            ASSERT_FALSE(states.back().empty());
            const NetBus& bus = Bus(3);
            const double e = bus.generator->e;
            if (!held) {
                EXPECT_EQ(bus.control, 'V');
                EXPECT_DOUBLE_EQ(bus.voltage, std::stod(run.target));
                EXPECT_GT(e, limit);
                continue;
            }
            EXPECT_EQ(bus.control, 'E');
            EXPECT_DOUBLE_EQ(e, limit);
            EXPECT_GT(bus.voltage, 0.99);
            EXPECT_LT(bus.generationQ, 0.0);

            FiveBusCase fixed("devices_five_bus.cdf");
            fixed.Bus(3, 25, " 0").Bus(3, 68, FormatInCLocale("%8.4f", bus.generationQ * 100.0));
            ExpectSameState(states.back(), Solve(fixed), 1e-5);
            if (states.size() > 1) ExpectSameState(states.back(), states.front(), 1e-4);
        }
    }
}

// The SVC card's transformer makes a low-side bus of its own for the SVC:
// the same as that bus and that transformer written out, with the SVC on
// the low side holding B5 at 1.0 p.u.
TEST_F(DeviceLimitTest, SvcWithItsTransformerEqualsItsLowSideBusWrittenOut) {
    const CardLine svc =
        CardLine().At(1, "FS").At(7, "B5").At(20, "B5").At(32, " 2.00000 1.00000 90178 0 1001000");
    FiveBusCase device("devices_five_bus.cdf");
    device.AddCard(CardLine(svc).At(64, "  20 0.05000  0.0"));
    testing::internal::CaptureStderr();
    const NetworkState withTransformer = Solve(device);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(withTransformer.empty()) << said;
    ASSERT_EQ(withTransformer.size(), 6u);
    const NetSvc& made = *N().svcs.front();
    EXPECT_EQ(made.terminalBus->externalNumber, 6);
    EXPECT_NEAR(Bus(5).voltage, 1.0, 1e-6);

    FiveBusCase written("devices_five_bus.cdf");
    written.AddBus(LoadBus(6, made.terminalBus->name, "  20.00"));
    written.AddBranch(Reactance(5, 6, 0.05));
    written.AddCard(CardLine(svc).At(7, made.terminalBus->name));
    ExpectSameState(withTransformer, Solve(written), 1e-6);
}

// Xc 2, Xl 1 (Bc 0.5 p.u.), angles 90 to 178 degrees, no slope, at B5,
// which stands near 1.049 p.u. with all of it: a target beyond that (up to
// 1.09 the iteration met the limit on its own; from 1.10 on its steps
// overshot and were halved back inside the limits) or below what the whole
// reactor leaves settles at the limit, equal to the fixed shunt Bc - Be
// that the limit's angle gives.
TEST_F(DeviceLimitTest, SvcTargetBeyondItsRangeSettlesAtItsLimitAsItsFixedShunt) {
    struct Case {
        const char* target;
        const char* code;
    };
    for (const Case& c : {Case{"1090", "MX"}, Case{"1100", "MX"}, Case{"1500", "MX"}, Case{"0500", "MN"}}) {
        SCOPED_TRACE(c.target);
        FiveBusCase device("devices_five_bus.cdf");
        device.AddCard(CardLine().At(1, "FS").At(7, "B5").At(20, "B5").At(32, " 2.00000 1.00000 90178 0 100")
                           .At(60, c.target).At(64, "   0 0.00000  0.0"));
        testing::internal::CaptureStderr();
        const NetworkState withDevice = Solve(device);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(withDevice.empty()) << said;
        const NetSvc& svc = *N().svcs.front();
        EXPECT_EQ(svc.controlCode, c.code);
        EXPECT_DOUBLE_EQ(svc.alpha, std::string(c.code) == "MX" ? svc.maxAlpha : svc.minAlpha);
        const double shunt = 0.5 - (std::sin(2.0 * svc.alpha) + 2.0 * (kPi - svc.alpha)) / kPi;
        FiveBusCase fixed("devices_five_bus.cdf");
        fixed.Bus(5, 115, FormatInCLocale("%8.6f", shunt));
        ExpectSameState(withDevice, Solve(fixed), 1e-5);
    }
}

}  // namespace
