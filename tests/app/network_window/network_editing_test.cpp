#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include "column_tool_bar.h"
#include "main_frame.h"

#include "branch_data.h"
#include "bus.h"
#include "generator.h"
#include "load.h"
#include "network_tools.h"
#include "network_view_fixture.h"
#include "power_system.h"

namespace {

using NetworkEditing = NetworkViewTest;
using In = NetworkViewTest::Input;

std::vector<IElement*> ElementsOf(const ElementList& list) {
    std::vector<IElement*> found;
    for (const auto& [key, element] : list.Entries()) found.push_back(element);
    return found;
}

TEST_F(NetworkEditing, ALineBeingDrawnLeavesTheMenusAndThePaletteAloneAndEscapeCancelsIt) {
    CTavrinView& view = OpenNetwork(false);
    auto& model = static_cast<PowerSystem&>(*view.GetDocument()->GetModel());
    auto click = [&](QPoint at) { Play(view, {{In::Move, at}, {In::Press, at}, {In::Release, at}}); };
    const ElementList& lines = model.List(PowerSystem::kFreeLines);

    view.Execute(Command::ToolFreeDashedLine);
    click({100, 100});
    click({200, 100});
    ASSERT_EQ(lines.GetCount(), 1);
    IElement* line = lines.Entries().begin()->second;
    const int nodes = line->GetNodeCount();
    // Clicks as the window system delivers them: on an empty stretch of the
    // menu bar, on the status bar and on the palette's frame.
    auto clickIn = [](QWidget& part, QPoint at) {
        QTest::mouseClick(part.window()->windowHandle(), Qt::LeftButton, {}, part.mapTo(part.window(), at));
    };
    clickIn(*Frame().menuBar(), QPoint(Frame().menuBar()->width() - 4, 4));
    clickIn(*Frame().statusBar(), QPoint(200, 4));
    clickIn(Frame().ToolsBar(), QPoint(1, 1));
    EXPECT_EQ(line->GetNodeCount(), nodes);

    Play(view, {{In::KeyUp, {}, {}, {}, Qt::Key_Escape}});
    EXPECT_EQ(lines.GetCount(), 0);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), "Ready");
    // The tool stays: the next click starts a new line.
    click({100, 200});
    EXPECT_EQ(lines.GetCount(), 1);
}

// A plain click with either bus tool, the mouse not moved while down,
// places a bar of the default length, 40 units; a band over both bars and
// Delete take them away again.
TEST_F(NetworkEditing, APlainClickWithABusToolPlacesABarOfTheDefaultLength) {
    CTavrinView& view = OpenNetwork(false);
    auto& model = static_cast<PowerSystem&>(*view.GetDocument()->GetModel());
    auto click = [&](QPoint at) { Play(view, {{In::Press, at}, {In::Release, at}}); };
    const ElementList& buses = model.List(PowerSystem::kBuses);

    view.Execute(Command::ToolBusVertical);
    click({100, 100});
    view.Execute(Command::ToolBusHorizontal);
    click({200, 100});
    const std::vector<IElement*> placed = ElementsOf(buses);
    ASSERT_EQ(placed.size(), 2u);
    for (IElement* bar : placed) {
        EXPECT_EQ(bar->GetLength(), 40);
        Rect body = bar->GetBoundingRect();
        body.Normalize();
        EXPECT_EQ(std::max(body.right - body.left, body.bottom - body.top), 40);
    }

    view.Execute(Command::ToolSelection);
    Play(view, {{In::Move, {60, 60}, Qt::LeftButton},
                {In::Move, {300, 200}, Qt::LeftButton},
                {In::Release, {300, 200}},
                {In::KeyUp, {}, {}, {}, Qt::Key_Delete}});
    EXPECT_EQ(buses.GetCount(), 0);
}

// Escape in the synchronous compensator's dialog of the freshly opened and
// solved sample leaves its values, the document's modified mark and the
// result labels as they were.
TEST_F(NetworkEditing, CancelInAnElementsDialogChangesNothing) {
    ASSERT_TRUE(Start({"-nosplash", EXAMPLES_DIR "/ieee14.pf"}));
    Frame().resize(1000, 800);
    Frame().show();
    auto& view = dynamic_cast<CTavrinView&>(Windows().back()->View());
    CTavrinDoc& document = *view.GetDocument();
    auto& model = static_cast<PowerSystem&>(*document.GetModel());
    // Solved, as F5 does: results read from a file count as out of date
    // until then.
    ASSERT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
    ASSERT_FALSE(model.ResultsStale());
    const std::vector<IElement*> compensators = ElementsOf(model.List(PowerSystem::kSyncCompensators));
    ASSERT_FALSE(compensators.empty());
    IElement& compensator = *compensators.front();
    const std::vector<double> before(compensator.GetValues(), compensator.GetValues() + 4);
    const Point center = compensator.GetCenter();
    // The compensator picked, its dialog opened (as its context menu's
    // Properties does) and cancelled.
    model.SetCurrentElement(&compensator);
    prompts.dialogScripts.push_back([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(document.HandleEditEvent(EditEvent::Properties, EditEventArgs::Mouse(0, center), &view));
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].caption, "Synchronous Compensator Properties");
    EXPECT_EQ(std::vector<double>(compensator.GetValues(), compensator.GetValues() + 4), before);
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(model.ResultsStale());
}

TEST_F(NetworkEditing, ABusALineAGeneratorAndALoadPlacedWithTheMouseSaveAndSolve) {
    CTavrinView& view = OpenNetwork(false);
    CTavrinDoc& document = *view.GetDocument();
    auto& model = static_cast<PowerSystem&>(*document.GetModel());
    auto click = [&](QPoint at) { Play(view, {{In::Move, at}, {In::Press, at}, {In::Release, at}}); };

    view.Execute(Command::ToolBusVertical);
    click({98, 103});
    click({302, 99});
    view.Execute(Command::ToolLine);  // from the first bar to the second
    click({100, 120});
    click({300, 120});
    Play(view, {{In::DoubleClick, {300, 120}}, {In::Release, {300, 120}}});
    view.Execute(Command::ToolGenerator);  // beside the first bar
    click({104, 111});
    view.Execute(Command::ToolLoad);  // beside the second bar
    click({304, 111});
    view.Execute(Command::ToolSelection);
    EXPECT_TRUE(document.IsModified());

    const std::vector<IElement*> buses = ElementsOf(model.List(PowerSystem::kBuses));
    const std::vector<IElement*> lines = ElementsOf(model.List(PowerSystem::kLines));
    const std::vector<IElement*> generators = ElementsOf(model.List(PowerSystem::kGenerators));
    const std::vector<IElement*> loads = ElementsOf(model.List(PowerSystem::kLoads));
    ASSERT_EQ(buses.size(), 2u);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(generators.size(), 1u);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(buses[0]->GetCenter().x, 100);  // snapped to the grid
    EXPECT_EQ(lines[0]->GetEndKeys(), (std::array<int, 2>{buses[0]->GetKey(), buses[1]->GetKey()}));
    EXPECT_EQ(generators[0]->GetEndKeys()[0], buses[0]->GetKey());
    EXPECT_EQ(loads[0]->GetEndKeys()[0], buses[1]->GetKey());

    // The data the element dialogs would take: a slack bus feeding 40 MW
    // over a 110 kV line.
    for (IElement* bus : buses) {
        bus->GetValues()[Bus::kNominalKv] = 110.0;
        bus->GetValues()[Bus::kVoltage] = bus->GetValues()[Bus::kDesiredVoltage] = 1.0;
    }
    buses[0]->GetValues()[Bus::kKind] = 0;
    double* line = lines[0]->GetValues();
    line[BranchData::kLength] = 1.0;
    line[BranchData::kResistance] = 0.01;
    line[BranchData::kReactance] = 0.05;
    line[BranchData::kRating] = 1000.0;
    double* load = loads[0]->GetValues();
    load[Load::kP] = load[Load::kPConstantPower] = 40.0;
    load[Load::kQ] = load[Load::kQConstantPower] = 10.0;

    const QString path = folder.filePath("placed.pf");
    ASSERT_TRUE(document.DoSave(path));
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);  // the window that shows it already
    Windows().back()->CloseWithoutAsking();
    SettleDeletions();
    auto* reopened = dynamic_cast<CTavrinDoc*>(app->OpenDocumentFile(path));
    ASSERT_NE(reopened, nullptr);
    auto& saved = static_cast<PowerSystem&>(*reopened->GetModel());
    EXPECT_EQ(saved.List(PowerSystem::kBuses).GetCount(), 2);
    EXPECT_EQ(saved.List(PowerSystem::kLines).GetCount(), 1);
    ASSERT_EQ(saved.RunSolver(nullptr, nullptr, nullptr), 1);
    const std::vector<IElement*> solved = ElementsOf(saved.List(PowerSystem::kBuses));
    const double* far = solved[1]->GetValues();
    EXPECT_LT(far[Bus::kVoltage], 1.0);  // the load's end sags
    EXPECT_GT(far[Bus::kVoltage], 0.9);
}

// The node mover and the selection tool as a user works them, on two bars
// and a line drawn from (200, 200) down to (200, 300), both its ends free.
// What changed the saved form shows the modified mark and the file saved
// then holds it. A click, or a press and release on the spot, leaves no
// mark.
TEST_F(NetworkEditing, AMouseEditMarksTheDocumentWhenItChangesWhatIsSaved) {
    // What the reopened file holds: the first bar, the second bar, the line.
    using Saved = std::function<void(IElement& first, IElement& second, IElement& line)>;
    struct Case {
        const char* what;
        QPoint pick;  // clicked with the selection tool first
        int tool;
        QPoint from;
        QPoint to;
        bool marks;
        Saved saved;
    };
    const Case cases[] = {
        {"the first bar's lower end dragged 40 down", {100, 110}, Command::ToolNodeMover, {100, 140}, {100, 180}, true,
         [](IElement& first, IElement&, IElement&) { EXPECT_EQ(first.GetLength(), 80); }},
        {"the line's upper end moved", {200, 250}, Command::ToolNodeMover, {200, 200}, {240, 180}, true,
         [](IElement&, IElement&, IElement& line) {
             EXPECT_EQ(line.GetConnectionPoint(0), (Point{240, 180}));
             EXPECT_EQ(line.GetEndKeys()[0], 0);
         }},
        {"the line's upper end joined to the second bar", {200, 250}, Command::ToolNodeMover, {200, 200}, {300, 120},
         true,
         [](IElement&, IElement& second, IElement& line) { EXPECT_EQ(line.GetEndKeys()[0], second.GetKey()); }},
        {"a click on the second bar", {300, 110}, Command::ToolSelection, {300, 110}, {300, 110}, false, nullptr},
        {"the node mover pressed on the first bar's end, held on the spot and released", {100, 110},
         Command::ToolNodeMover, {100, 140}, {100, 140}, false, nullptr},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTavrinView& view = OpenNetwork(false);
        CTavrinDoc& document = *view.GetDocument();
        auto& model = static_cast<PowerSystem&>(*document.GetModel());
        auto click = [&](QPoint at) { Play(view, {{In::Move, at}, {In::Press, at}, {In::Release, at}}); };
        view.Execute(Command::ToolBusVertical);
        click({100, 100});
        click({300, 100});
        view.Execute(Command::ToolLine);
        click({200, 200});
        const QPoint end{200, 300};
        Play(view, {{In::Move, end}, {In::Press, end}, {In::Release, end}, {In::DoubleClick, end}, {In::Release, end}});
        view.Execute(Command::ToolSelection);
        const std::vector<IElement*> buses = ElementsOf(model.List(PowerSystem::kBuses));
        const std::vector<IElement*> lines = ElementsOf(model.List(PowerSystem::kLines));
        ASSERT_EQ(buses.size(), 2u);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0]->GetEndKeys(), (std::array<int, 2>{0, 0}));
        const std::array<int, 3> keys{buses[0]->GetKey(), buses[1]->GetKey(), lines[0]->GetKey()};
        const QString path = folder.filePath(QString("edited%1.pf").arg(++saves));
        ASSERT_TRUE(document.DoSave(path));
        ASSERT_FALSE(document.IsModified());

        click(c.pick);
        view.Execute(c.tool);
        Play(view, Step{In::Press, c.from});
        if (c.tool != Command::ToolSelection) Play(view, Step{In::Move, c.to, Qt::LeftButton});
        Play(view, Step{In::Release, c.to});
        EXPECT_EQ(document.IsModified(), c.marks);
        if (c.saved) {
            ASSERT_TRUE(document.DoSave(path));
            Windows().back()->CloseWithoutAsking();
            SettleDeletions();
            auto* reopened = dynamic_cast<CTavrinDoc*>(app->OpenDocumentFile(path));
            ASSERT_NE(reopened, nullptr);
            auto& saved = static_cast<PowerSystem&>(*reopened->GetModel());
            c.saved(*saved.FindByKey(keys[0]), *saved.FindByKey(keys[1]), *saved.FindByKey(keys[2]));
        }
        Windows().back()->CloseWithoutAsking();
        SettleDeletions();
    }
}

}  // namespace
