/*
 * Tests the transfer capability dialog and its results dialog. The fixture fills a logging cursor
 * with a bus group and three buses, one of them the slack, builds the dialog, runs SetUp and finds
 * controls by their ids. The tests check the order of the combos, the default pair, the stop
 * field's enabling and what OK takes or refuses, reading every refusal back from the scripted
 * prompt service. The results tests build the dialog from texts alone and check the fields, the
 * note of an unsolved study and what DoModal returns for each button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "control_id.h"
#include "dlg_transfer_capability.h"
#include "dlg_transfer_capability_results.h"
#include "logging_record_cursor.h"
#include "scripted_prompt_service.h"
#include "up_down.h"

namespace {

class TransferCapabilityTest : public ::testing::Test {
protected:
    ScriptedPromptService prompts;
    LoggingRecordCursor cursor;

    // Buses "b", "A", "a" (the slack among them) and a bus group.
    void AddBuses() {
        cursor.AddGroup(0, 1);
        cursor.AddBus(0x101, 1, "b");
        // Kind 0 marks the slack, so "A" is the bus OK refuses.
        cursor.AddBus(0x201, 0, "A");
        cursor.AddBus(0x301, 2, "a");
    }
    std::unique_ptr<CDlgTransferCapability> Dialog() {
        auto dialog = std::make_unique<CDlgTransferCapability>(prompts, cursor);
        dialog->SetUp();
        return dialog;
    }
    template <typename Control>
    static Control& Find(const CDlgTransferCapability& dialog, int id) {
        // Dereferences the lookup, so each caller expects the control with that id to exist.
        return *FindControl<Control>(dialog, id);
    }
    static QStringList Items(const QComboBox& combo) {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
        return items;
    }
};

TEST_F(TransferCapabilityTest, ListsGroupsAndBusesSortedWithKeysAndStartsOnTheDefaults) {
    AddBuses();
    // The four bus-table records take five Next calls, the empty branch table takes one, and
    // grouping is set back to true afterwards.
    auto dialog = Dialog();
    // The buses, then the branches bus by bus for the buses at their ends.
    EXPECT_EQ(cursor.calls, (std::vector<std::string>{"SetTable(0, 0)", "MoveFirst", "SetMode(0)",
                                                      "SetGroupBuses(true)", "Next", "Next", "Next", "Next", "Next",
                                                      "SetTable(1, 0)", "MoveFirst", "SetMode(0)",
                                                      "SetGroupBuses(false)", "Next", "SetGroupBuses(true)",
                                                      "SetMode(1)"}));
    // Both combos carry the same items, sorted ignoring case, each with its record's key as item
    // data: 0x201 for "A" and 25 for the group.
    for (int id : {CDlgTransferCapability::kSourceId, CDlgTransferCapability::kDestinationId}) {
        const auto& combo = Find<QComboBox>(*dialog, id);
        // Equal names ignoring case keep the order they came in.
        EXPECT_EQ(Items(combo), (QStringList{"A", "a", "b", "BusGroup 0"}));
        EXPECT_EQ(combo.itemData(0).toInt(), 0x201);
        EXPECT_EQ(combo.itemData(1).toInt(), 0x301);
        EXPECT_EQ(combo.itemData(3).toInt(), 25);
    }
    // "A", the slack, which OK refuses, is passed over; the group (joined
    // by switches) comes first, the buses being at no branch's end.
    EXPECT_EQ(Find<QComboBox>(*dialog, CDlgTransferCapability::kSourceId).currentIndex(), 3);
    // With the group taken as source, the destination is the first other item that is not the
    // slack, "a".
    EXPECT_EQ(Find<QComboBox>(*dialog, CDlgTransferCapability::kDestinationId).currentIndex(), 1);
    // Step starts at 10 and stop at 50, with the stop check off, so the stop field and its arrows
    // start disabled.
    EXPECT_EQ(Find<QLineEdit>(*dialog, CDlgTransferCapability::kStepId).text(), "10");
    EXPECT_EQ(Find<QLineEdit>(*dialog, CDlgTransferCapability::kStopId).text(), "50");
    EXPECT_FALSE(Find<QCheckBox>(*dialog, CDlgTransferCapability::kStopEnabledId).isChecked());
    EXPECT_FALSE(Find<QLineEdit>(*dialog, CDlgTransferCapability::kStopId).isEnabled());
    EXPECT_FALSE(Find<UpDown>(*dialog, CDlgTransferCapability::kStopSpinId).isEnabled());
    for (int id : {CDlgTransferCapability::kVoltageChartId, CDlgTransferCapability::kAngleChartId,
                   CDlgTransferCapability::kReactiveChartId, CDlgTransferCapability::kLineLoadChartId})
        EXPECT_FALSE(Find<QCheckBox>(*dialog, id).isChecked()) << id;
}

// The first click turns the check on and enables both controls, and the second turns it off and
// disables both.
TEST_F(TransferCapabilityTest, TheStopCheckEnablesTheStopValueAndItsArrows) {
    AddBuses();
    auto dialog = Dialog();
    auto& check = Find<QCheckBox>(*dialog, CDlgTransferCapability::kStopEnabledId);
    for (bool on : {true, false}) {
        check.click();
        EXPECT_EQ(Find<QLineEdit>(*dialog, CDlgTransferCapability::kStopId).isEnabled(), on);
        EXPECT_EQ(Find<UpDown>(*dialog, CDlgTransferCapability::kStopSpinId).isEnabled(), on);
    }
}

// Index 3 is the group (key 25) and index 2 is "b" (key 0x101). A stop of 0 is accepted because
// the stop range includes 0.
TEST_F(TransferCapabilityTest, OkTakesTheChosenBusesStepStopAndCharts) {
    AddBuses();
    auto dialog = Dialog();
    Find<QComboBox>(*dialog, CDlgTransferCapability::kSourceId).setCurrentIndex(3);
    Find<QComboBox>(*dialog, CDlgTransferCapability::kDestinationId).setCurrentIndex(2);
    Find<QLineEdit>(*dialog, CDlgTransferCapability::kStepId).setText("20.5");
    Find<QCheckBox>(*dialog, CDlgTransferCapability::kStopEnabledId).click();
    Find<QLineEdit>(*dialog, CDlgTransferCapability::kStopId).setText("0");
    Find<QCheckBox>(*dialog, CDlgTransferCapability::kAngleChartId).click();
    Find<QCheckBox>(*dialog, CDlgTransferCapability::kLineLoadChartId).click();
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.Messages().empty());
    const TransferCapabilityChoice& choice = dialog->Choice();
    EXPECT_EQ(choice.sourceKey, 25);
    EXPECT_EQ(choice.sourceName, "BusGroup 0");
    EXPECT_EQ(choice.destinationKey, 0x101);
    EXPECT_EQ(choice.destinationName, "b");
    EXPECT_EQ(choice.initialStep, 20.5);
    EXPECT_TRUE(choice.stopEnabled);
    EXPECT_EQ(choice.stopTransfer, 0.0);
    EXPECT_FALSE(choice.voltageChart);
    EXPECT_TRUE(choice.angleChart);
    EXPECT_FALSE(choice.reactiveChart);
    EXPECT_TRUE(choice.lineLoadChart);
}

// Each case builds its own cursor of buses, none of them a slack, and checks that OK either
// accepts with no message or refuses with exactly one. The step must lie in 1 to 1000 and the stop
// in 0 to 1000000, both ends included. The stop is checked even with its check box left off.
TEST_F(TransferCapabilityTest, OkRefusesTooFewBusesOneBusTwiceAndStepsOrStopsOutOfRange) {
    struct Case {
        const char* what;
        int buses;  // of "b", "A", "a"
        const char* step;
        const char* stop;
        const char* message;  // null: accepted
    };
    const Case cases[] = {
        {"no bus", 0, "10", "50", "There is not enough information to proceed with calculation!"},
        {"one bus", 1, "10", "50", "Source and destination buses should be different!"},
        {"step 0", 3, "0", "50", "Please enter a number between 1 and 1000."},
        {"step 1001", 3, "1001", "50", "Please enter a number between 1 and 1000."},
        {"stop above its limit", 3, "10", "1000001", "Please enter a number between 0 and 1000000."},
        {"negative stop", 3, "10", "-1", "Please enter a number between 0 and 1000000."},
        {"step 1, stop 0", 3, "1", "0", nullptr},
        {"step 1000, stop beyond the arrows' reach", 3, "1000", "1000000", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Prompts from the previous case are cleared so each case counts only its own message.
        prompts.prompts.clear();
        LoggingRecordCursor buses;
        const char* names[] = {"b", "A", "a"};
        // Keys run 0x101, 0x201 and 0x301 as i goes 0, 1 and 2, and kind 1 makes none of them the
        // slack.
        for (int i = 0; i < c.buses; ++i) buses.AddBus((i + 1) << 8 | 1, 1, names[i]);
        auto dialog = std::make_unique<CDlgTransferCapability>(prompts, buses);
        dialog->SetUp();
        Find<QLineEdit>(*dialog, CDlgTransferCapability::kStepId).setText(c.step);
        Find<QLineEdit>(*dialog, CDlgTransferCapability::kStopId).setText(c.stop);
        dialog->accept();
        if (!c.message) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_TRUE(prompts.Messages().empty());
            continue;
        }
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // ASSERT stops the case before the index below if no message or several were shown.
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, c.message);
    }
}

// The slack takes up whatever the network needs: a transfer to or from it
// would move nothing the study schedules.
TEST_F(TransferCapabilityTest, OkRefusesTheSlackAsSourceOrDestinationNamingIt) {
    // Each pair puts the slack on one side and "b" on the other, and the refusal names the slack
    // by its name.
    AddBuses();
    const struct {
        int source, destination;  // items of "A" (the slack), "a", "b", "BusGroup 0"
    } pairs[] = {{0, 2}, {2, 0}};
    for (const auto& pair : pairs) {
        prompts.prompts.clear();
        // A fresh dialog per pair starts from its defaults before the two indices are set.
        auto dialog = Dialog();
        Find<QComboBox>(*dialog, CDlgTransferCapability::kSourceId).setCurrentIndex(pair.source);
        Find<QComboBox>(*dialog, CDlgTransferCapability::kDestinationId).setCurrentIndex(pair.destination);
        dialog->accept();
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, "The slack bus A cannot be the source or the destination of a transfer!");
    }
}

// The pair is of buses the study solves: a bus at no branch's end is left
// out of its network (a bus group is joined by switches).
TEST_F(TransferCapabilityTest, OpensOnTheFirstPairOkTakesOrLeavesOkToSayWhyThereIsNone) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> buses;  // name and record kind (0: slack)
        std::vector<std::pair<int, int>> branches;       // the ends, by place in `buses` from 1
        const char* source;
        const char* destination;
    };
    // Read across the cases: connected buses that are not the slack come first in list order, then
    // unconnected ones that are not the slack, and the slack only when nothing else is left. So
    // the slack alone fills both combos with "A".
    const Case cases[] = {
        {"slack first and last", {{"A", 0}, {"B", 1}, {"C", 0}, {"D", 2}}, {}, "B", "D"},
        {"no slack", {{"B", 1}, {"A", 1}}, {}, "A", "B"},
        {"one bus besides the slack", {{"A", 0}, {"B", 1}}, {}, "B", "A"},
        {"the slack alone", {{"A", 0}}, {}, "A", "A"},
        {"a bus with nothing connected first", {{"AAA", 1}, {"B", 1}, {"C", 1}, {"D", 0}}, {{2, 3}, {3, 4}}, "B", "C"},
        {"connected buses after unconnected ones", {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}}, {{4, 3}}, "C", "D"},
        {"one connected bus besides the slack", {{"A", 1}, {"B", 1}, {"S", 0}}, {{2, 3}}, "B", "A"},
        {"a bus group", {{"AAA", 1}, {"BusGroup 0", 1}, {"C", 1}}, {{3, 3}}, "BusGroup 0", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggingRecordCursor buses;
        // Places count from 1 so a branch end's place gives the same key as its bus: place 2
        // becomes 2 << 8 | 1, that is 0x201.
        int key = 1;
        for (const auto& [name, kind] : c.buses) {
            const bool group = std::string(name).starts_with("BusGroup");
            // A group takes key 25 whatever its place, so no branch end points at it, yet it is
            // taken as connected all the same.
            buses.AddBus(group ? 25 : key << 8 | 1, kind, name);
            ++key;
        }
        for (const auto& [from, to] : c.branches) {
            // Only the ends set below decide which buses count as connected.
            BranchRecord& branch = buses.AddBranch(0x10a, 0, "", "", "");
            branch.fromKey = from << 8 | 1;
            branch.toKey = to << 8 | 1;
        }
        CDlgTransferCapability dialog(prompts, buses);
        dialog.SetUp();
        EXPECT_EQ(Find<QComboBox>(dialog, CDlgTransferCapability::kSourceId).currentText(), c.source);
        EXPECT_EQ(Find<QComboBox>(dialog, CDlgTransferCapability::kDestinationId).currentText(), c.destination);
    }
}

// A study that was not solved has no figures: the note says so and why,
// as the message window did, and no unit stands beside an empty figure.
TEST(TransferCapabilityResults, AStudyNotSolvedSaysWhyInsteadOfFigures) {
    ScriptedPromptService prompts;
    // The five texts are, in order, source, destination, transfer, line and load factor, as the
    // shown fields below pair them.
    TransferCapabilityTexts texts{"AAA", "Bus 11", "Not solved", "", ""};
    texts.solved = false;
    texts.failures = {"Bus 'AAA', the source of the transfer, is not in the solved network!"};
    CDlgTransferCapabilityResults dialog(prompts, texts);
    const auto* note = FindControl<QLabel>(dialog, CDlgTransferCapabilityResults::kNotSolvedId);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "Available transfer capability problem was not solved!\n"
                            "Bus 'AAA', the source of the transfer, is not in the solved network!");
    EXPECT_EQ(FindControl<QLineEdit>(dialog, CDlgTransferCapabilityResults::kTransferId)->text(), "Not solved");
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        EXPECT_NE(label->text(), "MW");
        EXPECT_NE(label->text(), "%");
    }
    // Solved, there is no such note.
    CDlgTransferCapabilityResults solved(prompts, {"A", "B", "12.000", "", "50.00"});
    EXPECT_EQ(FindControl<QLabel>(solved, CDlgTransferCapabilityResults::kNotSolvedId), nullptr);
}

TEST(TransferCapabilityResults, ShowsTheCallersTextsAndCreateReportAccepts) {
    ScriptedPromptService prompts;
    // "Šid" in the single-byte code page the model keeps names in.
    const TransferCapabilityTexts texts{"\x8A" "id", "Tuzla", "123.457", "L7(Tuzla-Zenica)", "98.25"};
    // Runs once per button: the script clicks it when the prompt service opens the dialog, and
    // DoModal returns Accepted for Create Report and Rejected for Close.
    for (bool report : {true, false}) {
        CDlgTransferCapabilityResults dialog(prompts, texts);
        const std::pair<int, QString> shown[] = {{CDlgTransferCapabilityResults::kSourceId, "Šid"},
                                                 {CDlgTransferCapabilityResults::kDestinationId, "Tuzla"},
                                                 {CDlgTransferCapabilityResults::kTransferId, "123.457"},
                                                 {CDlgTransferCapabilityResults::kLineId, "L7(Tuzla-Zenica)"},
                                                 {CDlgTransferCapabilityResults::kLoadFactorId, "98.25"}};
        for (const auto& [id, text] : shown) {
            const QLineEdit& field = *FindControl<QLineEdit>(dialog, id);
            EXPECT_EQ(field.text(), text);
            EXPECT_TRUE(field.isReadOnly());
        }
        EXPECT_EQ(dialog.ReportButton().text(), "Create Report");
        EXPECT_EQ(dialog.CloseButton().text(), "Close");
        prompts.dialogScripts.push_back(
            [&](QDialog&) { (report ? dialog.ReportButton() : dialog.CloseButton()).click(); });
        EXPECT_EQ(dialog.DoModal(), report ? QDialog::Accepted : QDialog::Rejected);
        // The prompt service records the caption the dialog was opened with.
        EXPECT_EQ(prompts.prompts.back().caption, "Transfer Capability Results");
    }
}

}  // namespace
