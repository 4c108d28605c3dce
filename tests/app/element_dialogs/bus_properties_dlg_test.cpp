/*
 * Tests the bus properties dialog on a DialogElement. The dialog reads and writes the element's
 * values, name, length, label flags, neighbours and optional solved record, and the element's
 * calls list records which of its methods OK reached. Each case builds the dialog, runs SetUp,
 * types into controls through the driver helpers and accepts or rejects, then checks the element
 * and the messages the scripted prompt service collected. As the assertions use them, value 0 is
 * the nominal kV, 1 the voltage a solve starts from, 2 the angle, 3 the desired voltage, 4 the bus
 * kind, 5 and 6 the limits, 8 the controlled bus's key and 9 the share. Voltages 1, 3, 5 and 6 are
 * in per unit.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "bus_properties_dlg.h"
#include "dialog_element.h"
#include "element_dialog_driver.h"
#include "scripted_prompt_service.h"

namespace {

using Dlg = BusPropertiesDlg;

// A 110 kV load bus held at 1.0 p.u. within 0.9 .. 1.1, solved at 0.98.
DialogElement MakeBus(int classType = ElementType::Bus) {
    // 110 kV at 0.98 p.u. with angle -3.5, desired 1.0 within 0.9 to 1.1, kind 1, no controlled
    // bus and share 25; label flags 1, 0, 1.
    DialogElement bus(classType, 1, {110, 0.98, -3.5, 1.0, 1, 0.9, 1.1, 0, 0, 25}, {1, 0, 1});
    bus.name = "B1";
    bus.length = 40;
    return bus;
}

// Turns the prompt records into their texts, so a whole list of messages compares in one
// EXPECT_EQ.
struct Prompts {
    ScriptedPromptService prompts;
    std::vector<QString> Messages() const {
        std::vector<QString> texts;
        for (const auto& prompt : prompts.Messages()) texts.push_back(prompt.text);
        return texts;
    }
};

TEST(BusPropertiesDlg, DesiredVoltageWithinTwentyPercentOfNominal) {
    struct Case {
        const char* nominal;
        const char* desired;
        bool accepted;
    };
    // The band is 0.8 to 1.2 of nominal with the edges included: 132 / 110 = 1.2 passes.
    const Case cases[] = {
        {"110", "104.5", true},  // 0.95
        {"110", "86.9", false},  // 0.79
        {"110", "133.1", false}, // 1.21
        {"110", "132", true},    // the upper edge
        {"13.8", "11.04", true}, // the lower edge, which the division puts a hair below 0.8
        {"110", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nominal) + " / " + c.desired);
        DialogElement bus = MakeBus();
        const std::vector<double> before = bus.values;
        Prompts run;
        Dlg dialog(bus, run.prompts);
        dialog.SetUp();
        Type(dialog, Dlg::kNominalVoltageId, c.nominal);
        Type(dialog, Dlg::kDesiredVoltageId, c.desired);
        // The limits are wide enough to hold any desired value, so only the band check can refuse.
        Type(dialog, Dlg::kMinVoltageId, "0");
        Type(dialog, Dlg::kMaxVoltageId, "1000");
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(run.Messages().empty());
            // Stored as per unit of the typed nominal, and copied into value 1 as the voltage to
            // start from.
            EXPECT_DOUBLE_EQ(bus.values[3], std::stod(c.desired) / std::stod(c.nominal));
            EXPECT_EQ(bus.values[1], bus.values[3]);
            EXPECT_EQ(bus.values[0], std::stod(c.nominal));
        } else {
            // Zero gets the not-positive message rather than the band one.
            const char* expected = std::stod(c.desired) == 0 ? Dlg::kDesiredNotPositive : Dlg::kDesiredOutOfBand;
            EXPECT_EQ(run.Messages(), std::vector<QString>{QString::fromLatin1(expected)});
            // A refused OK leaves every value untouched and calls no element method.
            EXPECT_EQ(bus.values, before);
            EXPECT_TRUE(bus.calls.empty());
        }
    }
}

TEST(BusPropertiesDlg, LimitsMustEncloseTheDesiredVoltage) {
    struct Case {
        const char* min;
        const char* max;
        const char* refusal;  // null: accepted
    };
    // The desired voltage is 1.0 p.u. of 110 kV, that is 110 kV: each limit may equal it but not
    // cross it.
    const char* const around = Dlg::kLimitsAroundDesired;
    // A negative minimum fails the field's own range before the limits are compared, so it gets
    // the range message instead.
    const Case cases[] = {
        {"110", "121", nullptr},  // Vmin equal to V desired
        {"99", "110", nullptr},   // Vmax equal to V desired
        {"0", "121", nullptr},
        {"110.5", "121", around},
        {"99", "109.9", around},
        {"-1", "121", "Please enter a number between 0 and 9999999999999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " .. " + c.max);
        DialogElement bus = MakeBus();
        const std::vector<double> before = bus.values;
        Prompts run;
        Dlg dialog(bus, run.prompts);
        dialog.SetUp();
        // A new name is typed too, to show that a refused OK drops it along with the values.
        Type(dialog, Dlg::kNameId, "Renamed");
        Type(dialog, Dlg::kMinVoltageId, c.min);
        Type(dialog, Dlg::kMaxVoltageId, c.max);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.refusal == nullptr);
        if (c.refusal == nullptr) {
            // Limits are stored per unit of the 110 kV nominal, so 99 kV gives 0.9.
            EXPECT_DOUBLE_EQ(bus.values[5], std::stod(c.min) / 110);
            EXPECT_DOUBLE_EQ(bus.values[6], std::stod(c.max) / 110);
            EXPECT_EQ(bus.name, "Renamed");
        } else {
            EXPECT_EQ(run.Messages(), std::vector<QString>{QString::fromLatin1(c.refusal)});
            EXPECT_EQ(bus.values, before);
            EXPECT_EQ(bus.name, "B1");
            EXPECT_TRUE(bus.calls.empty());
        }
    }
}

TEST(BusPropertiesDlg, OkWithoutChangesRoundsNothingAndStartsFromTheDesiredVoltage) {
    // Per-unit values that no 15-digit kV text gives back exactly.
    DialogElement bus(ElementType::Bus, 1, {115, 0.97, 0.1 + 0.2, 1.0 / 3 + 0.7, 4, 0.1 * 9, 1.1 + 1e-16, 7, 0, 25},
                      {0, 1});
    bus.name = "B1";
    bus.length = 55;
    std::vector<double> expected = bus.values;
    // Only the start voltage changes, to the desired one, bit for bit.
    expected[1] = expected[3];
    Prompts run;
    Dlg dialog(bus, run.prompts);
    dialog.SetUp();
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(bus.values, expected);
    EXPECT_EQ(bus.labelFlags, (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(bus.name, "B1");
    EXPECT_EQ(bus.length, 55);
    // OK reaches the element exactly twice, in this order.
    EXPECT_EQ(bus.calls, (std::vector<std::string>{"SetName", "UpdateResultLabel"}));
}

TEST(BusPropertiesDlg, AStoredKindOutsideTheListIsKept) {
    DialogElement bus = MakeBus();
    bus.values[4] = 12;
    Prompts run;
    Dlg dialog(bus, run.prompts);
    dialog.SetUp();
    // Kind 12 is no index of the type list, so nothing shows as chosen, yet OK keeps 12 rather
    // than writing -1.
    EXPECT_EQ(Combo(dialog, Dlg::kTypeId).currentIndex(), -1);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(bus.values[4], 12);
}

TEST(BusPropertiesDlg, CancelWritesNothing) {
    DialogElement bus = MakeBus();
    const std::vector<double> before = bus.values;
    Prompts run;
    Dlg dialog(bus, run.prompts);
    dialog.SetUp();
    Type(dialog, Dlg::kNominalVoltageId, "220");
    Type(dialog, Dlg::kNameId, "Other");
    dialog.reject();
    EXPECT_EQ(bus.values, before);
    EXPECT_EQ(bus.name, "B1");
    EXPECT_TRUE(bus.calls.empty());
}

TEST(BusPropertiesDlg, AngleIsEditableAndCheckedOnlyOnTheSlackBus) {
    struct Case {
        int kind;
        double storedAngle;
        const char* typed;  // null: left as shown
        bool accepted;
    };
    const Case cases[] = {
        {0, 10, "190", false},  // typed on a slack bus
        {0, 10, "-45", true},
        {0, 190, nullptr, true},  // stored, not typed
        {1, 200, nullptr, true},  // a solved angle on a load bus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DialogElement bus = MakeBus();
        bus.values[4] = c.kind;
        bus.values[2] = c.storedAngle;
        Prompts run;
        Dlg dialog(bus, run.prompts);
        dialog.SetUp();
        // Only kind 0 opens the angle for typing.
        EXPECT_EQ(Field(dialog, Dlg::kAngleId).isReadOnly(), c.kind != 0);
        if (c.typed) Type(dialog, Dlg::kAngleId, c.typed);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // The typed angle is stored only when it was typed and accepted; otherwise the stored one
        // stays. A stored 190 therefore passes on a slack bus, where typing 190 is refused.
        EXPECT_EQ(bus.values[2], c.accepted && c.typed ? std::stod(c.typed) : c.storedAngle);
    }
}

TEST(BusPropertiesDlg, ControlledBusComesFromTheNeighboursAndIsKeptWhateverTheType) {
    DialogElement near(ElementType::Bus, 1, {}, {});
    near.key = 0x101;
    near.name = "NEAR";
    DialogElement far(ElementType::Bus, 1, {}, {});
    far.key = 0x201;
    far.name = "FAR";

    struct Case {
        std::vector<IElement*> neighbours;
        double storedKey;
        int shownIndex;
        double writtenKey;
    };
    // The shown index is the neighbour's place in the list. A key that matches no neighbour shows
    // -1, and OK writes 0 in its place.
    const Case cases[] = {
        {{&near, &far}, 0x201, 1, 0x201},
        {{&near, &far}, 0x999, -1, 0},  // a key of no neighbour
        {{}, 0x201, -1, 0},             // no neighbour at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownIndex);
        DialogElement bus = MakeBus();
        bus.neighbours = c.neighbours;
        bus.values[8] = c.storedKey;
        Prompts run;
        Dlg dialog(bus, run.prompts);
        dialog.SetUp();
        QComboBox& list = Combo(dialog, Dlg::kControlledBusId);
        // The list holds one entry per neighbour, in the given order.
        ASSERT_EQ(list.count(), static_cast<int>(c.neighbours.size()));
        EXPECT_EQ(list.currentIndex(), c.shownIndex);
        // A load bus: the controlled bus and the share are shown, not edited.
        EXPECT_FALSE(list.isEnabled());
        EXPECT_FALSE(Field(dialog, Dlg::kShareId).isEnabled());
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(bus.values[8], c.writtenKey);
        // The share of 25 survives although its field is disabled.
        EXPECT_EQ(bus.values[9], 25);
    }
}

TEST(BusPropertiesDlg, RemoteControlTypeEnablesTheControlledBusAndShare) {
    DialogElement neighbour(ElementType::Bus, 1, {}, {});
    neighbour.key = 0x301;
    neighbour.name = "N";
    DialogElement bus = MakeBus();
    bus.neighbours = {&neighbour};
    Prompts run;
    Dlg dialog(bus, run.prompts);
    dialog.SetUp();
    // Switching to remote control enables both fields. Switching back to kind 0 disables the
    // controlled bus again and opens the angle, as on a slack bus.
    Combo(dialog, Dlg::kTypeId).setCurrentIndex(Dlg::kRemoteControlType);
    EXPECT_TRUE(Combo(dialog, Dlg::kControlledBusId).isEnabled());
    EXPECT_TRUE(Field(dialog, Dlg::kShareId).isEnabled());
    Combo(dialog, Dlg::kControlledBusId).setCurrentIndex(0);
    Type(dialog, Dlg::kShareId, "60");
    Combo(dialog, Dlg::kTypeId).setCurrentIndex(0);
    EXPECT_FALSE(Combo(dialog, Dlg::kControlledBusId).isEnabled());
    EXPECT_FALSE(Field(dialog, Dlg::kAngleId).isReadOnly());
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(bus.values[4], 0);
    // What was chosen and typed while remote control was on is still written after the switch back
    // to kind 0.
    EXPECT_EQ(bus.values[8], 0x301);
    EXPECT_EQ(bus.values[9], 60);
}

TEST(BusPropertiesDlg, NetworkEquivalentShowsItsInjectionCheckAndKeepsItsInjections) {
    DialogElement equivalent = MakeBus(ElementType::NetworkEquivalent);
    equivalent.values[4] = 0;
    // On an equivalent, values 5 and 6 carry Q and P rather than voltage limits, and the limit
    // fields are hidden.
    equivalent.values[5] = -12.34567891;  // Q, Mvar
    equivalent.values[6] = 456.7891234;   // P, MW
    equivalent.busRecord = BusRecord{};
    equivalent.busRecord->generationP = 456.7891234;
    equivalent.busRecord->generationQ = -12.34567891;
    equivalent.labelFlags = {1, 1, 0};
    Prompts run;
    Dlg dialog(equivalent, run.prompts);
    dialog.SetUp();
    EXPECT_TRUE(Check(dialog, Dlg::kShowInjectionId).isVisibleTo(&dialog));
    EXPECT_FALSE(Field(dialog, Dlg::kLengthId).isVisibleTo(&dialog));
    for (int id : {Dlg::kMinVoltageId, Dlg::kMaxVoltageId}) EXPECT_FALSE(Field(dialog, id).isVisibleTo(&dialog));
    for (int id : {Dlg::kMinVoltageLabelId, Dlg::kMaxVoltageLabelId}) {
        EXPECT_FALSE(FindControl<QLabel>(dialog, id)->isVisibleTo(&dialog));
    }
    EXPECT_FALSE(Combo(dialog, Dlg::kTypeId).isEnabled());
    // Shown to three decimals, while OK must keep the stored value in full.
    EXPECT_EQ(Field(dialog, Dlg::kGenerationPId).text(), "456.789");
    Check(dialog, Dlg::kShowInjectionId).setChecked(true);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(equivalent.values[5], -12.34567891);
    EXPECT_EQ(equivalent.values[6], 456.7891234);
    // The first two flags are kept as they were.
    EXPECT_EQ(equivalent.labelFlags, (std::vector<std::uint8_t>{1, 1, 1}));
}

TEST(BusPropertiesDlg, OtherBusesHideTheInjectionCheck) {
    for (int type : {ElementType::Bus, ElementType::ConnectionNode}) {
        DialogElement bus = MakeBus(type);
        Prompts run;
        Dlg dialog(bus, run.prompts);
        dialog.SetUp();
        EXPECT_FALSE(Check(dialog, Dlg::kShowInjectionId).isVisibleTo(&dialog));
        // Length shows only for a plain bus, and only a plain bus may change its kind.
        EXPECT_EQ(Field(dialog, Dlg::kLengthId).isVisibleTo(&dialog), type == ElementType::Bus);
        EXPECT_EQ(Combo(dialog, Dlg::kTypeId).isEnabled(), type == ElementType::Bus);
        dialog.accept();
        // MakeBus starts the third flag at 1, and OK on these buses leaves it there.
        EXPECT_EQ(bus.labelFlags[2], 1) << "the third flag is the equivalent's alone";
    }
}

TEST(BusPropertiesDlg, SolvedValuesShownWhenTheBusGivesARecord) {
    DialogElement bus = MakeBus();
    bus.busRecord = BusRecord{};
    bus.busRecord->loadP = 12.3456;
    bus.busRecord->loadQ = -4;
    bus.busRecord->shuntQ = 7.0006;
    Prompts run;
    Dlg dialog(bus, run.prompts);
    dialog.SetUp();
    EXPECT_EQ(Field(dialog, Dlg::kLoadPId).text(), "12.346");
    EXPECT_EQ(Field(dialog, Dlg::kLoadQId).text(), "-4.000");
    EXPECT_EQ(Field(dialog, Dlg::kShuntQId).text(), "7.001");
    // 0.98 p.u. of 110 kV is 107.8 kV, shown to one decimal, while the record's powers show three.
    EXPECT_EQ(Field(dialog, Dlg::kVoltageId).text(), "107.8");

    DialogElement unsolved = MakeBus();
    Dlg empty(unsolved, run.prompts);
    empty.SetUp();
    // Without a record the solved fields stay empty.
    EXPECT_EQ(Field(empty, Dlg::kLoadPId).text(), "");
}

TEST(BusPropertiesDlg, OwnerLabelModeLocksTheNetworkData) {
    DialogElement bus = MakeBus();
    bus.labelMode = true;
    Prompts run;
    Dlg dialog(bus, run.prompts);
    dialog.SetUp();
    for (int id : {Dlg::kAngleId, Dlg::kLengthId, Dlg::kNameId, Dlg::kNominalVoltageId, Dlg::kDesiredVoltageId,
                   Dlg::kMaxVoltageId, Dlg::kMinVoltageId, Dlg::kVoltageId}) {
        EXPECT_FALSE(Field(dialog, id).isEnabled()) << id;
    }
    EXPECT_FALSE(Combo(dialog, Dlg::kTypeId).isEnabled());
    // Label mode still lets the name's visibility change.
    EXPECT_TRUE(Check(dialog, Dlg::kShowNameId).isEnabled());
}

}  // namespace
