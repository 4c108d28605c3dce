/*
 * Tests the load-directions dialog, which lists buses that have generation or load, edits their
 * direction factors through a one-row or a many-row sub-dialog, and on OK writes only the changed
 * records back to the model. One fixture runs it on a fake cursor of four buses and a recording
 * model; the other runs it on a drawn network's own model, where a row stands for the loads hung
 * on one bus. Sub-dialogs are played by scripts queued on the prompt service, so each script must
 * be queued before the click that opens its dialog.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "control_id.h"
#include "dlg_edit_all_directions.h"
#include "dlg_edit_load_direction.h"
#include "dlg_load_directions.h"
#include "drawn_network.h"
#include "load.h"
#include "memory_record_cursor.h"
#include "recording_model.h"
#include "scripted_prompt_service.h"
#include "switching_element.h"

namespace {

using Dialog = CDlgLoadDirections;

// Looked up by id on every call, so helpers hold no pointer into a dialog that a test may have
// replaced.
QTableWidget& List(Dialog& dialog) { return *FindControl<QTableWidget>(dialog, Dialog::kListId); }

// Texts of every column of one row in column order: name, generation P, load P, load Q, then the
// three factors; tests take mid(4) to check the factors alone.
QStringList Row(Dialog& dialog, int row) {
    QStringList texts;
    for (int column = 0; column < Dialog::kColumnCount; ++column) texts << List(dialog).item(row, column)->text();
    return texts;
}

void Click(QWidget& dialog, int id) { FindControl<QAbstractButton>(dialog, id)->click(); }

// Sets the text directly, with no key events, as the user would have left it.
void Type(QWidget& dialog, int id, const QString& text) { FindControl<QLineEdit>(dialog, id)->setText(text); }

// Clears first so rows from an earlier call do not stay selected; the index in column 0 with the
// Rows flag selects the whole row.
void SelectRows(Dialog& dialog, std::initializer_list<int> rows) {
    List(dialog).clearSelection();
    for (int row : rows) {
        List(dialog).selectionModel()->select(List(dialog).model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The next dialog the prompts run gets `play`, then OK.
void ThenOk(ScriptedPromptService& prompts, std::function<void(QDialog&)> play) {
    // `play` is copied into the script so it outlives the caller's lambda; accepting after it lets
    // the caller read the sub-dialog's fields as confirmed.
    prompts.dialogScripts.push_back([play](QDialog& dialog) {
        play(dialog);
        dialog.accept();
    });
}

// Stricter than ==: equal bit patterns also tell -0.0 from 0.0, so a value that went through its
// shown text and back fails.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// A fake model with four buses as the listing reads them: one with neither
// load nor generation, one with generation only, one with load only and a
// negative reactive direction, one with both.
class DlgLoadDirectionsTest : public ::testing::Test {
protected:
    // "Empty" has neither load nor generation and is left out of the list, so rows 0 to 2 are
    // Plant, Town and Mill; row 3 exists only when a test adds a bus.
    DlgLoadDirectionsTest() {
        cursor.AddBus(1, 1, "Empty");
        BusRecord& generation = cursor.AddBus(2, 4, "Plant");
        generation.hasGeneration = true;
        generation.generationP = 50;
        generation.generationShare = -2.5;
        BusRecord& load = cursor.AddBus(3, 1, "Town");
        load.hasLoad = true;
        load.loadP = 30;
        load.loadQ = 10;
        // Listed as 0.123 while qLoadShare's -0.5 is listed as -0.500, per the expectations below;
        // the many digits show whether an unedited factor goes back whole.
        load.pLoadShare = -0.123456789;
        load.qLoadShare = -0.5;
        BusRecord& both = cursor.AddBus(4, 4, "Mill");
        both.hasGeneration = both.hasLoad = true;
        both.generationP = 20;
        both.loadP = 5;
        both.loadQ = -1;
        both.generationShare = 1;
        both.pLoadShare = 2;
        both.qLoadShare = 3;
        // The output-path field starts from this, so tests see whether a path was stored or kept.
        model.continuationResult = "stored.txt";
    }

    // Each call builds a fresh dialog from the cursor as it is now, so tests trim cursor.buses
    // before calling it; SetUp fills the list and must run before any control is read.
    std::unique_ptr<Dialog> Open() {
        auto dialog = std::make_unique<Dialog>(prompts, cursor, model);
        dialog->SetUp();
        return dialog;
    }
    void ThenOk(std::function<void(QDialog&)> play) { ::ThenOk(prompts, std::move(play)); }

    ScriptedPromptService prompts;
    MemoryRecordCursor cursor;
    RecordingModel model;
};

TEST_F(DlgLoadDirectionsTest, ListsTheBusesWithGenerationOrLoad) {
    auto dialog = Open();
    // Three rows: "Empty" is skipped.
    ASSERT_EQ(List(*dialog).rowCount(), 3);
    EXPECT_EQ(Row(*dialog, 0), (QStringList{"Plant", "50.000", "", "", "2.500", "", ""}));
    EXPECT_EQ(Row(*dialog, 1), (QStringList{"Town", "", "30.000", "10.000", "", "0.123", "-0.500"}));
    EXPECT_EQ(Row(*dialog, 2), (QStringList{"Mill", "20.000", "5.000", "-1.000", "1.000", "2.000", "3.000"}));
    EXPECT_FALSE(cursor.groupBuses);
    EXPECT_EQ(FindControl<QLineEdit>(*dialog, Dialog::kOutputPathId)->text(), "stored.txt");
    // Edit needs a selected row.
    EXPECT_FALSE(FindControl<QPushButton>(*dialog, Dialog::kEditId)->isEnabled());
    SelectRows(*dialog, {1});
    EXPECT_TRUE(FindControl<QPushButton>(*dialog, Dialog::kEditId)->isEnabled());
}

TEST_F(DlgLoadDirectionsTest, StoppingAtALoadAndWritingAFileExcludeEachOther) {
    auto dialog = Open();
    // Each state is the one after its click on the state before it, so the rows must stay in this
    // order.
    struct State {
        const char* after;
        int click;  // 0: as set up
        bool createChecked, createEnabled, pathEnabled, totalEnabled;
    };
    // Checking stop-at-load clears and disables Create output and enables the total; unchecking it
    // enables Create output again but leaves it clear.
    const State states[] = {
        {"set-up", 0, false, true, false, false},
        {"create output", Dialog::kCreateOutputId, true, true, true, false},
        {"stop at load", Dialog::kStopAtLoadId, false, false, false, true},
        {"stop at load again", Dialog::kStopAtLoadId, false, true, false, false},
        {"create output again", Dialog::kCreateOutputId, true, true, true, false},
        {"create output off", Dialog::kCreateOutputId, false, true, false, false},
    };
    for (const State& s : states) {
        if (s.click) Click(*dialog, s.click);
        auto& create = *FindControl<QCheckBox>(*dialog, Dialog::kCreateOutputId);
        EXPECT_EQ(create.isChecked(), s.createChecked) << s.after;
        EXPECT_EQ(create.isEnabled(), s.createEnabled) << s.after;
        EXPECT_EQ(FindControl<QLineEdit>(*dialog, Dialog::kOutputPathId)->isEnabled(), s.pathEnabled) << s.after;
        EXPECT_EQ(FindControl<QPushButton>(*dialog, Dialog::kBrowseId)->isEnabled(), s.pathEnabled) << s.after;
        EXPECT_EQ(FindControl<QLineEdit>(*dialog, Dialog::kTotalLoadId)->isEnabled(), s.totalEnabled) << s.after;
    }
    // A box never reads the other fields: nothing to refuse yet.
    Type(*dialog, Dialog::kTotalLoadId, "lots");
    Click(*dialog, Dialog::kStopAtLoadId);
    EXPECT_TRUE(prompts.Messages().empty());

    // Stop-at-load is checked again by the click above, so OK reads the total and reports no
    // output file.
    Type(*dialog, Dialog::kTotalLoadId, "412.5");
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->StopAtLoad());
    EXPECT_FALSE(dialog->CreateOutput());
    EXPECT_EQ(dialog->TotalLoad(), 412.5);
}

TEST_F(DlgLoadDirectionsTest, OneRowIsEditedInTheSmallDialogAndOnlyTypedFieldsChange) {
    // Town is left with load only, so its sub-dialog disables the generation factor.
    cursor.buses.erase(cursor.buses.begin(), cursor.buses.begin() + 2);  // "Town" and "Mill" remain
    auto dialog = Open();
    // The dialog shows what the row shows; a bus without generation cannot
    // change kPg.
    ThenOk([](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), "Adjust Load/Generator Directions");
        EXPECT_FALSE(FindControl<QLineEdit>(edit, CDlgEditLoadDirection::kGenerationId)->isEnabled());
        EXPECT_EQ(FindControl<QLineEdit>(edit, CDlgEditLoadDirection::kActiveLoadId)->text(), "0.123");
        Type(edit, CDlgEditLoadDirection::kReactiveLoadId, "0.25");
    });
    SelectRows(*dialog, {0});
    Click(*dialog, Dialog::kEditId);
    // Generation stays blank, the untouched active factor keeps 0.123 and the typed reactive one
    // shows 0.250.
    EXPECT_EQ(Row(*dialog, 0).mid(4), (QStringList{"", "0.123", "0.250"}));

    // Opened and closed without typing: nothing changes.
    ThenOk([](QDialog&) {});
    SelectRows(*dialog, {1});
    Click(*dialog, Dialog::kEditId);

    dialog->accept();
    // Mill was opened but not typed into, so only Town's record is applied.
    ASSERT_EQ(model.appliedRecords.size(), 1u);
    const BusRecord& applied = model.appliedRecords[0];
    // Town was added as bus 3 and its key is expected as (3 << 8) | 1, that is 769.
    EXPECT_EQ(applied.key, (3 << 8) | 1);
    EXPECT_TRUE(applied.hasLoad);
    EXPECT_FALSE(applied.hasGeneration);
    // The untyped factor goes back as stored, sign and every digit.
    EXPECT_TRUE(SameBits(applied.pLoadShare, -0.123456789));
    EXPECT_EQ(applied.qLoadShare, 0.25);
}

TEST_F(DlgLoadDirectionsTest, AdjustAllOnOneRowOpensTheOneRowDialog) {
    // Keeps Empty and Plant, one listed row, so Adjust All opens the one-row dialog and records it
    // as a prompt.
    cursor.buses.resize(2);
    auto dialog = Open();
    Click(*dialog, Dialog::kAdjustAllId);
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].caption, "Adjust Load/Generator Directions");

    // Only Empty is left: no rows, and Adjust All is off.
    cursor.buses.resize(1);
    auto empty = Open();
    EXPECT_FALSE(FindControl<QPushButton>(*empty, Dialog::kAdjustAllId)->isEnabled());
}

TEST_F(DlgLoadDirectionsTest, ManyRowsWithoutLoadLeaveTheLoadColumnsAlone) {
    // Dam, row 3, has generation only, so a selection of Plant and Dam has no load.
    BusRecord& second = cursor.AddBus(5, 4, "Dam");
    second.hasGeneration = true;
    second.generationShare = 4;
    auto dialog = Open();
    ThenOk([](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), "Adjusting Multiple Directions");
        EXPECT_TRUE(FindControl<QCheckBox>(edit, CDlgEditAllDirections::kAdjustGenerationId)->isChecked());
        for (int id : {CDlgEditAllDirections::kAdjustActiveLoadId, CDlgEditAllDirections::kAdjustReactiveLoadId,
                       CDlgEditAllDirections::kActiveLoadId, CDlgEditAllDirections::kReactiveLoadId}) {
            EXPECT_FALSE(FindControl<QWidget>(edit, id)->isEnabled()) << id;
        }
        // The first selected row's factor, as it shows.
        EXPECT_EQ(FindControl<QLineEdit>(edit, CDlgEditAllDirections::kGenerationId)->text(), "2.5");
        // Typed into disabled fields; the row checks below show these nines are never applied.
        Type(edit, CDlgEditAllDirections::kActiveLoadId, "9");
        Type(edit, CDlgEditAllDirections::kReactiveLoadId, "9");
    });
    SelectRows(*dialog, {0, 3});
    Click(*dialog, Dialog::kEditId);
    // Left as shown, the factor is the first row's as stored: both rows
    // take -2.5.
    EXPECT_EQ(Row(*dialog, 0).mid(4), (QStringList{"2.500", "", ""}));
    EXPECT_EQ(Row(*dialog, 3).mid(4), (QStringList{"-2.500", "", ""}));
    // Mill was not selected and keeps every factor.
    EXPECT_EQ(Row(*dialog, 2).mid(4), (QStringList{"1.000", "2.000", "3.000"}));

    dialog->accept();
    // Plant already stored -2.5, so only Dam's record changed.
    ASSERT_EQ(model.appliedRecords.size(), 1u);
    EXPECT_EQ(model.appliedRecords[0].key, (5 << 8) | 1);
    EXPECT_EQ(model.appliedRecords[0].generationShare, -2.5);
}

// Adjust All covers every row: the typed 1.5 goes to Plant and Mill, which have generation, and
// 0.75 to Town and Mill, which have load; with its box cleared the active factor stays 0.123 for
// Town and 2.000 for Mill.
TEST_F(DlgLoadDirectionsTest, ManyRowsTakeTheCheckedFactorsTyped) {
    auto dialog = Open();
    ThenOk([](QDialog& edit) {
        // The first row with generation and the first with load show theirs.
        EXPECT_EQ(FindControl<QLineEdit>(edit, CDlgEditAllDirections::kActiveLoadId)->text(), "0.123");
        EXPECT_EQ(FindControl<QLineEdit>(edit, CDlgEditAllDirections::kReactiveLoadId)->text(), "-0.5");
        Type(edit, CDlgEditAllDirections::kGenerationId, "1.5");
        Type(edit, CDlgEditAllDirections::kReactiveLoadId, "0.75");
        Click(edit, CDlgEditAllDirections::kAdjustActiveLoadId);
        EXPECT_FALSE(FindControl<QLineEdit>(edit, CDlgEditAllDirections::kActiveLoadId)->isEnabled());
    });
    Click(*dialog, Dialog::kAdjustAllId);
    EXPECT_EQ(Row(*dialog, 0).mid(4), (QStringList{"1.500", "", ""}));
    EXPECT_EQ(Row(*dialog, 1).mid(4), (QStringList{"", "0.123", "0.750"}));
    EXPECT_EQ(Row(*dialog, 2).mid(4), (QStringList{"1.500", "2.000", "0.750"}));
}

TEST_F(DlgLoadDirectionsTest, AutoAdjustSetsEveryFactorARowHasToOne) {
    auto dialog = Open();
    // A factor a row lacks stays blank rather than becoming 1.
    Click(*dialog, Dialog::kAutoAdjustId);
    EXPECT_EQ(Row(*dialog, 0).mid(4), (QStringList{"1.000", "", ""}));
    EXPECT_EQ(Row(*dialog, 1).mid(4), (QStringList{"", "1.000", "1.000"}));
    dialog->accept();
    // "Mill" had 1 for kPg already, but its load factors changed.
    ASSERT_EQ(model.appliedRecords.size(), 3u);
    EXPECT_EQ(model.appliedRecords[2].generationShare, 1.0);
    EXPECT_EQ(model.appliedRecords[2].pLoadShare, 1.0);
}

TEST_F(DlgLoadDirectionsTest, OkStoresThePathAndCancelNothing) {
    // Writing a file without a name is refused, the model untouched.
    auto dialog = Open();
    Click(*dialog, Dialog::kAutoAdjustId);
    Click(*dialog, Dialog::kCreateOutputId);
    // Create output is checked, so an empty path is refused on OK with a message and the dialog
    // stays open.
    Type(*dialog, Dialog::kOutputPathId, "");
    dialog->accept();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Please specify output file!");
    EXPECT_EQ(model.continuationResultSets, 0);
    EXPECT_TRUE(model.appliedRecords.empty());

    // Reject applies nothing, even after Auto Adjust changed the rows.
    dialog->reject();
    EXPECT_EQ(model.continuationResultSets, 0);
    EXPECT_TRUE(model.appliedRecords.empty());

    // With no rows the path is stored all the same.
    cursor.buses.resize(1);
    auto empty = Open();
    Click(*empty, Dialog::kCreateOutputId);
    Type(*empty, Dialog::kOutputPathId, "curve.txt");
    // One path is stored on OK, counted once, and no records are applied.
    empty->accept();
    EXPECT_EQ(empty->result(), QDialog::Accepted);
    EXPECT_TRUE(empty->CreateOutput());
    EXPECT_EQ(model.continuationResult, "curve.txt");
    EXPECT_EQ(model.continuationResultSets, 1);
    EXPECT_TRUE(model.appliedRecords.empty());
}

TEST_F(DlgLoadDirectionsTest, TheChosenOutputFileGetsTxtWithoutAnExtension) {
    struct Case {
        QString chosen;
        QString path;
    };
    // A name with no extension gets ".TXT" and one with its own keeps it; the dot in "/data.v2"
    // belongs to a folder, so that name still gets ".TXT".
    for (const Case& c : {Case{"/data/run", "/data/run.TXT"}, Case{"/data/run.prn", "/data/run.prn"},
                          Case{"/data.v2/run", "/data.v2/run.TXT"}}) {
        auto dialog = Open();
        Click(*dialog, Dialog::kCreateOutputId);
        // Queued before Browse so the save chooser returns this name.
        prompts.fileNames.push_back(c.chosen);
        Click(*dialog, Dialog::kBrowseId);
        EXPECT_EQ(FindControl<QLineEdit>(*dialog, Dialog::kOutputPathId)->text(), c.path);
    }
    const auto& chooser = prompts.prompts.back();
    EXPECT_EQ(chooser.kind, ScriptedPromptService::Kind::SaveFile);
    ASSERT_EQ(chooser.filters.size(), 2u);
    EXPECT_EQ(chooser.filters[0].description, "Result Data (*.PRN,*.TXT,*.DAT) ");
    EXPECT_EQ(chooser.filters[0].patterns, "*.PRN;*.TXT;*.DAT");

    // Cancelled: the path stays.
    auto dialog = Open();
    Click(*dialog, Dialog::kBrowseId);
    EXPECT_EQ(FindControl<QLineEdit>(*dialog, Dialog::kOutputPathId)->text(), "stored.txt");
}

// The same dialog on the program's own model and elements.
class LoadDirectionsOnElements : public ::testing::Test {
protected:
    // Built on the network model's own record cursor, so OK writes the shares into the Load
    // elements rather than into records.
    std::unique_ptr<Dialog> Open() {
        auto dialog = std::make_unique<Dialog>(prompts, *network.model().GetRecordCursor(), network.model());
        dialog->SetUp();
        return dialog;
    }
    // Hangs a load on the bus at `height` and sets both shares in its value array.
    Load& AddLoad(Bus& bus, int height, double pShare, double qShare) {
        Load& load = network.Hang<Load>(bus, height);
        load.GetValues()[Load::kPShare] = pShare;
        load.GetValues()[Load::kQShare] = qShare;
        return load;
    }

    ScriptedPromptService prompts;
    DrawnNetwork network;
};

TEST_F(LoadDirectionsOnElements, OkWithoutEditsKeepsEveryShareToTheLastBit) {
    Bus& bus = network.AddBus("B1");
    const double active[] = {-0.123456789, 0.3, 0.1};
    std::vector<Load*> loads;
    // The three loads make one row showing their summed shares; OK after a sub-dialog with nothing
    // typed must leave each load's own share bit for bit.
    for (int i = 0; i < 3; ++i) loads.push_back(&AddLoad(bus, 10 + 10 * i, active[i], 0.1 * (i + 1)));
    auto dialog = Open();
    ASSERT_EQ(List(*dialog).rowCount(), 1);
    prompts.dialogScripts.push_back([](QDialog& edit) { edit.accept(); });
    SelectRows(*dialog, {0});
    Click(*dialog, Dialog::kEditId);
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(loads[i]->GetValues()[Load::kPShare], active[i])) << i;
        EXPECT_TRUE(SameBits(loads[i]->GetValues()[Load::kQShare], 0.1 * (i + 1))) << i;
    }
}

TEST_F(LoadDirectionsOnElements, BusesJoinedByAClosedSwitchKeepTheirOwnRows) {
    Bus& first = network.AddBus("B1");
    Bus& second = network.AddBus("B2");
    // The closed connector puts B1 and B2 in one bus group, which the assert below checks, yet
    // each bus keeps its own row.
    network.Join<Connector>(first, second).SetOn(true);
    Load& firstLoad = AddLoad(first, 10, 1.0, 1.0);
    Load& secondLoad = AddLoad(second, 10, 1.0, 1.0);
    network.model().BuildBusGroups();
    ASSERT_GE(network.model().GetBusGroup(first.GetKey()), 0);

    auto dialog = Open();
    ASSERT_EQ(List(*dialog).rowCount(), 2);
    EXPECT_EQ(List(*dialog).item(0, 0)->text(), "B1");
    EXPECT_EQ(List(*dialog).item(1, 0)->text(), "B2");
    // Typing 4 on B2's row changes B2's load only; B1 keeps 1.0.
    ThenOk(prompts, [](QDialog& edit) { Type(edit, CDlgEditLoadDirection::kActiveLoadId, "4"); });
    SelectRows(*dialog, {1});
    Click(*dialog, Dialog::kEditId);
    dialog->accept();
    EXPECT_EQ(firstLoad.GetValues()[Load::kPShare], 1.0);
    EXPECT_EQ(secondLoad.GetValues()[Load::kPShare], 4.0);
}

TEST_F(LoadDirectionsOnElements, ATypedTotalIsSharedByTheLoadsThatAreOn) {
    Bus& bus = network.AddBus("B1");
    Load& first = AddLoad(bus, 10, 1.0, 0.0);
    Load& second = AddLoad(bus, 20, 1.0, 0.0);
    Load& off = AddLoad(bus, 30, 5.0, 0.0);
    // The load that is off stays out of the row: it shows 1 + 1 = 2.000, not 7.
    off.SetOn(false);
    auto dialog = Open();
    EXPECT_EQ(Row(*dialog, 0).mid(4), (QStringList{"", "2.000", "0.000"}));
    ThenOk(prompts, [](QDialog& edit) { Type(edit, CDlgEditLoadDirection::kActiveLoadId, "3"); });
    SelectRows(*dialog, {0});
    Click(*dialog, Dialog::kEditId);
    dialog->accept();
    // The typed 3 goes to the two loads that are on, 1.5 each, and the load that is off keeps 5.0.
    EXPECT_EQ(first.GetValues()[Load::kPShare], 1.5);
    EXPECT_EQ(second.GetValues()[Load::kPShare], 1.5);
    EXPECT_EQ(off.GetValues()[Load::kPShare], 5.0);

    auto reloaded = Open();
    // Read anew, the row sums the new shares to 3.000.
    EXPECT_EQ(Row(*reloaded, 0).mid(4), (QStringList{"", "3.000", "0.000"}));
}

}  // namespace
