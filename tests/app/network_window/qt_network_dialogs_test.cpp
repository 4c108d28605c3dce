/*
 * Checks that element and settings dialogs open from user actions on a network window. Mouse input
 * is replayed on the view's canvas through the fixture's Play. Each dialog is answered by a script
 * queued on the prompt service before the action that opens it. Results are read back from the
 * model: element names, values and label text after a double-click, and the stored duplication
 * steps after the settings command.
 */
#include <gtest/gtest.h>

#include "bus.h"
#include "bus_properties_dlg.h"
#include "command_ids.h"
#include "control_id.h"
#include "dlg_settings.h"
#include "element_dialog_driver.h"
#include "generator.h"
#include "generator_properties_dlg.h"
#include "network_view_fixture.h"
#include "power_system.h"

namespace {

using ElementDialogs = NetworkViewTest;
using In = NetworkViewTest::Input;

// A user draws a bus and a generator on it, then double-clicks each with
// the selection tool: the program's own dialog opens, and what is typed
// there shows on the diagram.
TEST_F(ElementDialogs, ADoubleClickOpensTheElementsDialogInTheProgram) {
    CTavrinView& view = OpenNetwork(false);
    auto& model = static_cast<PowerSystem&>(*view.GetDocument()->GetModel());
    // A move before the press puts the pointer over the point first, as a real mouse would arrive
    // there.
    auto click = [&](QPoint at) { Play(view, {{In::Move, at}, {In::Press, at}, {In::Release, at}}); };
    auto doubleClick = [&](QPoint at) {
        click(at);
        // Qt delivers a double-click as press, release, double-click, release, so a full click is
        // played before the double-click and its release.
        Play(view, {{In::DoubleClick, at}, {In::Release, at}});
    };
    view.Execute(Command::ToolBusVertical);
    click({98, 103});
    view.Execute(Command::ToolGenerator);
    click({104, 111});  // on the bar: the symbol hangs below the stub
    view.Execute(Command::ToolSelection);
    ASSERT_EQ(model.List(PowerSystem::kBuses).GetCount(), 1);
    auto& bus = dynamic_cast<Bus&>(*model.List(PowerSystem::kBuses).Entries().begin()->second);
    auto& generator = dynamic_cast<Generator&>(*model.List(PowerSystem::kGenerators).Entries().begin()->second);

    prompts.dialogScripts.push_back([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Bus Properties");
        Type(dialog, BusPropertiesDlg::kNameId, "North");
        dialog.accept();
    });
    doubleClick({100, 110});
    EXPECT_EQ(bus.GetName(), "North");
    EXPECT_EQ(bus.GetLabel(0)->GetText(), "North");

    prompts.dialogScripts.push_back([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Generator Properties");
        Type(dialog, GeneratorPropertiesDlg::kPId, "75");
        dialog.accept();
    });
    // The generator's first end key must be the bus's key, showing that the click on the bar
    // attached it to that bus before its dialog is tested.
    ASSERT_EQ(generator.GetEndKeys()[0], bus.GetKey());
    const Rect body = generator.GetBoundingRect();
    doubleClick({body.right - 5, body.bottom - 5});  // clear of the bar
    EXPECT_EQ(generator.GetValues()[Generator::kP], 75);
    // rfind starting at position 0 can only match at the start, so this checks that the label
    // begins with the typed power.
    EXPECT_EQ(generator.GetLabel(0)->GetText().rfind("Sg=75.00/", 0), 0u) << generator.GetLabel(0)->GetText();
    EXPECT_TRUE(prompts.dialogScripts.empty()) << "both dialogs opened";
}

// Settings... shows the model's duplication steps and stores them on OK only.
TEST_F(ElementDialogs, DuplicationSettingsShowTheModelsStepsAndStoreThemOnOkOnly) {
    CTavrinView& view = OpenNetwork(false);
    IModel& model = *view.GetDocument()->GetModel();
    model.SetDuplicationSteps(2, 3, 7);
    auto steps = [&model] {
        DuplicationSteps stored;
        model.GetDuplicationSteps(stored.horizontal, stored.vertical, stored.longMove);
        return stored;
    };
    auto choose = [this] {
        // Commands are updated before the trigger because QAction::trigger does nothing on a
        // disabled action, and a stale disabled state would open no dialog.
        Frame().Commands().UpdateAll();
        Frame().Commands().Find(Command::DuplicationSettings)->trigger();
    };
    QString shown;
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        shown = Field(dialog, CDlgSettings::kLongMoveId).text();
        Type(dialog, CDlgSettings::kHorizontalId, "5");
        // Rejecting after typing must leave the model unchanged, as the check against {2, 3, 7}
        // below confirms.
        dialog.reject();
    });
    choose();
    EXPECT_EQ(shown, "7");
    EXPECT_EQ(steps(), (DuplicationSteps{2, 3, 7}));

    prompts.dialogScripts.push_back([](QDialog& dialog) {
        Type(dialog, CDlgSettings::kHorizontalId, "5");
        dialog.accept();
    });
    choose();
    EXPECT_EQ(prompts.prompts.back().caption, "Duplication");
    EXPECT_EQ(steps(), (DuplicationSteps{5, 3, 7}));
}

}  // namespace
