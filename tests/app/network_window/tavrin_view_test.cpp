/*
 * Tests CTavrinView by opening a network window through the NetworkViewTest fixture, playing
 * scripted Qt mouse and key input into it, and comparing the edit events that the fixture's
 * recorder captures with the expected ones. Other tests drive the view directly: they pick tools
 * and check the document's tool, cursor ids and command-update state, read the context menu's
 * texts, and call the IView interface the way the model does. Each test opens its own view with
 * OpenNetwork. The table-driven test closes each window and settles deletions before the next
 * case, so every case starts from a fresh view.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>

#include "fake_element.h"
#include "network_tools.h"
#include "network_view_fixture.h"
#include "scripted_network_dialogs.h"

namespace {

using Event = RecordingEditTarget::Event;
using Args = EditEventArgs;
// Mouse-flag bits the expected event arguments carry, so expected flags can be written as L | Ctrl
// and compared with what the view builds from Qt modifiers and buttons.
constexpr int L = MouseFlag::LeftButton;
constexpr int Ctrl = MouseFlag::Control;
constexpr int Shift = MouseFlag::Shift;
// BusTool is the command executed to pick a drawing tool, and Bus is the tool code its events
// carry; the cursor table below checks that command 32771 has code 1.
constexpr int BusTool = 32771;
constexpr int Bus = 1;

// One row of the input table. setUp runs after the view opens but before the recorder is cleared,
// so events it causes are not counted. steps are played in order.
struct InputCase {
    std::string name;
    std::function<void(CTavrinView&)> setUp;
    std::vector<NetworkViewTest::Step> steps;
    std::vector<Event> expected;
};

using NetworkView = NetworkViewTest;
using In = NetworkViewTest::Input;

// With a drawing tool, points snap to the 10-unit grid: (13,17) becomes (10,20), (14,16) also
// becomes (10,20), and (-3,26) becomes (0,30). A band rectangle runs from the first dragged move
// (61,52) to the last point (20,90) and is normalised to {20,52,61,90}; the press point (60,50) is
// not part of it. A band of zero width sends no SelectInRect. Neither band case sends a ButtonUp.
TEST_F(NetworkView, TurnsMouseAndKeysIntoTheModelsEditEvents) {
    auto none = [](CTavrinView&) {};
    auto busTool = [](CTavrinView& view) { view.Execute(BusTool); };
    auto remote = [](CTavrinView& view) { view.GetDocument()->SetRemote(true); };
    auto viewOnly = [](CTavrinView& view) { view.SetEditMode(false); };
    const Point screen{0, 0};  // replaced by the canvas's own below
    // Right-button releases with Shift or with the left button held send nothing. A Shift key
    // release sends nothing. A remote copy ignores releases, double clicks, Ctrl presses, moves
    // and keys.
    const std::vector<InputCase> cases{
        {"a click with the selection tool is not snapped", none,
         {{In::Press, {13, 17}}, {In::Release, {13, 17}}},
         {{EditEvent::ButtonDown, 0, Args::Mouse(L, {13, 17})}, {EditEvent::ButtonUp, 0, Args::Mouse(0, {13, 17})}}},
        {"a tool's click is snapped to the grid", busTool,
         {{In::Press, {13, 17}}, {In::Release, {14, 16}}},
         {{EditEvent::ButtonDown, Bus, Args::Mouse(L, {10, 20})},
          {EditEvent::ButtonUp, Bus, Args::Mouse(0, {10, 20})}}},
        {"shift goes with the flags", none,
         {{In::Press, {40, 40}, {}, Qt::ShiftModifier}},
         {{EditEvent::ButtonDown, 0, Args::Mouse(L | Shift, {40, 40})}}},
        {"Ctrl + left button ends a drawing as a double click does", busTool,
         {{In::Press, {31, 29}, {}, Qt::ControlModifier}, {In::Release, {31, 29}, {}, Qt::ControlModifier}},
         {{EditEvent::DoubleClick, Bus, Args::Mouse(L | Ctrl, {30, 30})},
          {EditEvent::ButtonUp, Bus, Args::Mouse(Ctrl, {30, 30})}}},
        {"a double click", none,
         {{In::Press, {5, 6}}, {In::Release, {5, 6}}, {In::DoubleClick, {5, 6}}, {In::Release, {5, 6}}},
         {{EditEvent::ButtonDown, 0, Args::Mouse(L, {5, 6})},
          {EditEvent::ButtonUp, 0, Args::Mouse(0, {5, 6})},
          {EditEvent::DoubleClick, 0, Args::Mouse(L, {5, 6})},
          {EditEvent::ButtonUp, 0, Args::Mouse(0, {5, 6})}}},
        {"moves follow the tool, snapped", busTool,
         {{In::Move, {-3, 26}}, {In::Move, {44, 44}, Qt::LeftButton}},
         {{EditEvent::MouseMove, Bus, Args::Mouse(0, {0, 30})},
          {EditEvent::MouseMove, Bus, Args::Mouse(L, {40, 40})}}},
        {"the selection tool's plain moves are not snapped", none,
         {{In::Move, {13, 17}}},
         {{EditEvent::MouseMove, 0, Args::Mouse(0, {13, 17})}}},
        {"a band over empty diagram selects what lies in it", none,
         {{In::Press, {60, 50}}, {In::Move, {61, 52}, Qt::LeftButton}, {In::Move, {20, 90}, Qt::LeftButton},
          {In::Release, {20, 90}}},
         {{EditEvent::ButtonDown, 0, Args::Mouse(L, {60, 50})},
          {EditEvent::SelectInRect, 0, Args::Band(0, Rect{20, 52, 61, 90})}}},
        {"a band of no width sends nothing", none,
         {{In::Press, {60, 50}}, {In::Move, {60, 52}, Qt::LeftButton}, {In::Move, {60, 90}, Qt::LeftButton},
          {In::Release, {60, 90}}},
         {{EditEvent::ButtonDown, 0, Args::Mouse(L, {60, 50})}}},
        {"the right button asks for the element's menu, with Ctrl for its fonts", none,
         {{In::RightUp, {-0, 7}}, {In::RightUp, {8, 9}, {}, Qt::ControlModifier},
          {In::RightUp, {8, 9}, {}, Qt::ShiftModifier}, {In::RightUp, {8, 9}, Qt::LeftButton}},
         {{EditEvent::ContextMenu, 0, Args::RightButton(0, {0, 7}, screen)},
          {EditEvent::FillAndFontAtPoint, 0, Args::RightButton(Ctrl, {8, 9}, screen)}}},
        {"arrow keys and Delete go to the selection tool", none,
         {{In::KeyUp, {}, {}, {}, Qt::Key_Left}, {In::KeyUp, {}, {}, {}, Qt::Key_Delete},
          {In::KeyUp, {}, {}, {}, Qt::Key_Down}, {In::KeyUp, {}, {}, {}, Qt::Key_Shift}},
         {{EditEvent::Key, 0, Args::KeyReleased(VirtualKey::Left, 0)},
          {EditEvent::Key, 0, Args::KeyReleased(VirtualKey::Delete, 0)},
          {EditEvent::Key, 0, Args::KeyReleased(VirtualKey::Down, 0)}}},
        {"keys do nothing with a drawing tool", busTool, {{In::KeyUp, {}, {}, {}, Qt::Key_Left}}, {}},
        {"a remote copy takes button presses and the right button only", remote,
         {{In::Press, {5, 5}}, {In::Release, {5, 5}}, {In::DoubleClick, {5, 5}},
          {In::Press, {5, 5}, {}, Qt::ControlModifier}, {In::Move, {9, 9}}, {In::Move, {9, 9}, Qt::LeftButton},
          {In::KeyUp, {}, {}, {}, Qt::Key_Left}, {In::RightUp, {5, 5}}},
         {{EditEvent::ButtonDown, 0, Args::Mouse(L, {5, 5})},
          {EditEvent::ContextMenu, 0, Args::RightButton(0, {5, 5}, screen)}}},
        {"outside edit mode moves and keys do nothing", viewOnly,
         {{In::Move, {5, 5}}, {In::Move, {9, 9}, Qt::LeftButton}, {In::KeyUp, {}, {}, {}, Qt::Key_Left},
          {In::Press, {5, 5}}},
         {{EditEvent::ButtonDown, 0, Args::Mouse(L, {5, 5})}}},
    };
    // Each case gets its own window, so state left by a tool or by remote or edit-mode settings
    // cannot leak into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTavrinView& view = OpenNetwork();
        c.setUp(view);
        // Drops the events produced by opening the view and by setUp, so only the played steps are
        // compared.
        recorder.events.clear();
        for (const auto& step : c.steps) NetworkViewTest::Play(view, step);
        std::vector<Event> expected = c.expected;
        // Screen coordinates depend on where the window lands, so right-button cases get them from
        // the canvas's mapToGlobal of the expected point, and not from the table.
        for (Event& e : expected) {
            if (e.event == EditEvent::ContextMenu || e.event == EditEvent::FillAndFontAtPoint) {
                QPoint global = view.Canvas()->mapToGlobal(QPoint(e.args.point.x, e.args.point.y));
                e.args.screen = {global.x(), global.y()};
            }
        }
        EXPECT_EQ(recorder.events, expected);
        // No case may leave the mouse grabbed after its release.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // Closes the just-opened window without a save prompt. Deferred deletions are then run so
        // the next OpenNetwork does not see the old view.
        Windows().back()->CloseWithoutAsking();
        SettleDeletions();
    }
}

// The canvas sits inside a scroll area, so scroll offsets are added before snapping. With the view
// scrolled to (300,120), a click at (13,17) becomes (313,137) and snaps to (310,140).
TEST_F(NetworkView, PointsAreInDiagramUnitsWhereverTheViewIsScrolled) {
    CTavrinView& view = OpenNetwork();
    view.SetScrollSizes({5000, 4000});
    QAbstractScrollArea* area = qobject_cast<QAbstractScrollArea*>(view.Canvas()->parentWidget());
    ASSERT_NE(area, nullptr);
    area->horizontalScrollBar()->setValue(300);
    area->verticalScrollBar()->setValue(120);
    EXPECT_EQ(view.GetScrollPosition(), (Point{300, 120}));
    view.Execute(BusTool);
    Play(view, {{In::Press, {13, 17}}, {In::Release, {13, 17}}, {In::Move, {0, 0}, Qt::LeftButton}});
    // The three events are down, up and the dragged move.
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].args.point, (Point{310, 140}));
    // A band is moved into the diagram too.
    view.Execute(Command::ToolSelection);
    recorder.events.clear();
    // Under the selection tool the band is not snapped, only shifted. Canvas (10,10)-(40,30) plus
    // (300,120) becomes {310,130,340,150}.
    Play(view, {{In::Press, {10, 10}},
                {In::Move, {10, 10}, Qt::LeftButton},
                {In::Move, {40, 30}, Qt::LeftButton},
                {In::Release, {40, 30}}});
    // ButtonDown plus SelectInRect; the band is the second event.
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1].args.band, (Rect{310, 130, 340, 150}));
}

// The commands run out of numeric order, and the events follow run order. So 33001 maps to event
// 7, 33000 to 8, 33002 to 9, 33003 to 10 and 33004 to 11, each with empty arguments.
TEST_F(NetworkView, TheContextMenuCommandsSendTheirEvents) {
    CTavrinView& view = OpenNetwork();
    for (int command : {33001, 33000, 33002, 33003, 33004}) view.Execute(command);
    std::vector<int> sent;
    for (const Event& e : recorder.events) {
        sent.push_back(e.event);
        EXPECT_EQ(e.args, Args{});
    }
    EXPECT_EQ(sent, (std::vector<int>{7, 8, 9, 10, 11}));
    // When the recorder answers true, executing 33002 leaves the document modified.
    recorder.answer = true;
    view.Execute(33002);
    EXPECT_TRUE(view.GetDocument()->IsModified());
}

TEST_F(NetworkView, TheModelsContextMenuOffersWhatTheDocumentAllows) {
    CTavrinView& view = OpenNetwork();
    // Opens the model's menu with the restricted flag and returns its action texts. It returns an
    // empty list when no QMenu child exists.
    auto texts = [&](bool restricted) {
        view.OpenContextMenu(nullptr, restricted);
        QMenu* menu = view.findChild<QMenu*>();
        QStringList found;
        if (menu == nullptr) return found;
        for (QAction* action : menu->actions()) found << action->text();
        return found;
    };
    // The unrestricted menu has five entries. The restricted one keeps only ON/OFF and Properties.
    EXPECT_EQ(texts(false), (QStringList{"ON/OFF", "Disconnect", "&Delete", "&Properties ...",
                                         "Font, Line and Color Fill ..."}));
    // The menu opened by texts(false) is still a child, so its first action, ON/OFF, can be
    // triggered and must send Switch.
    QMenu* menu = view.findChild<QMenu*>();
    menu->actions()[0]->trigger();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].event, EditEvent::Switch);
    // The old menu is closed and deleted first, so findChild in the next texts call finds the new
    // menu.
    menu->close();
    SettleDeletions();
    EXPECT_EQ(texts(true), (QStringList{"ON/OFF", "&Properties ..."}));
}

TEST_F(NetworkView, ToolsSetTheDocumentsToolAndACursorThatShowsOnTheBackground) {
    CTavrinView& view = OpenNetwork();
    IModel& model = *view.GetDocument()->GetModel();
    // The three backgrounds cover both sides of the threshold. White sums to 765 and counts as
    // light, while (100,27,0) and (0,0,127) each sum to 127 and count as dark.
    for (ColorRef background : {Rgb(255, 255, 255), Rgb(100, 27, 0), Rgb(0, 0, 127)}) {
        model.SetBackgroundColor(background);
        const bool dark = RedOf(background) + GreenOf(background) + BlueOf(background) < 128;
        for (const NetworkTool& tool : NetworkTools()) {
            // The node mover is skipped because picking it without a suitable selected element
            // falls back to the selection tool (see the node-mover test).
            if (tool.command == Command::ToolNodeMover) continue;
            SCOPED_TRACE(tool.tip);
            view.Execute(tool.command);
            EXPECT_EQ(view.GetDocument()->GetTool(), tool.code);
            EXPECT_EQ(view.ToolCommand(), tool.command);
            EXPECT_EQ(view.CursorId(), dark ? tool.darkCursor : tool.cursor);
            // The command-update handler must report the active tool's button as checked.
            CmdUI ui{tool.command};
            static_cast<CCmdTarget&>(view).Update(ui);
            EXPECT_TRUE(ui.checked);
        }
    }
    struct Expected {
        int command, code, light, dark;
    };
    // Rows are command, tool code, cursor id on a light background and cursor id on a dark one.
    // Rgb(40,40,47) sums to 127, so it takes the dark column. Some tools use one id for both.
    for (auto [command, code, light, dark] : {Expected{32771, 1, 133, 184}, Expected{32806, 16, 208, 207},
                                              Expected{32809, 20, 248, 248}, Expected{32819, 0, 104, 104}}) {
        const NetworkTool* tool = FindNetworkTool(command);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->code, code);
        EXPECT_EQ(CursorOfTool(*tool, kWhite), light);
        EXPECT_EQ(CursorOfTool(*tool, Rgb(40, 40, 47)), dark);
    }
    EXPECT_STREQ(FindNetworkTool(32795)->tip, "Synchronous  Compensator");

    // A remote copy keeps its tool buttons off.
    view.GetDocument()->SetRemote(true);
    CmdUI ui{BusTool};
    static_cast<CCmdTarget&>(view).Update(ui);
    EXPECT_FALSE(ui.enabled);
}

// With edit mode off, picking a tool leaves tool 0 and the selection cursor in place and shows
// exactly one message.
TEST_F(NetworkView, OutsideEditModeToolsAreRefused) {
    CTavrinView& view = OpenNetwork();
    view.SetEditMode(false);
    EXPECT_FALSE(view.GetDocument()->GetModel()->GetEditMode());
    view.Execute(BusTool);
    EXPECT_EQ(view.GetDocument()->GetTool(), 0);
    EXPECT_EQ(view.CursorId(), ToolCursor::Selection);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              "Switch to Edit Mode to change the one-line diagram.\nUse menu opption Format->Edit Mode or "
              "corresponding toolbar button!");
}

// The bus tool is active first to show that the refusal resets the command, the document's tool
// and the cursor all to selection.
TEST_F(NetworkView, TheNodeMoverWantsAnElementWithFreeNodes) {
    CTavrinView& view = OpenNetwork();
    view.Execute(BusTool);
    view.Execute(Command::ToolNodeMover);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              "This tool requires an element selected with free nodes!\nPlease select an element and then use "
              "this tool!");
    EXPECT_EQ(prompts.Messages()[0].caption, "Node mover");
    EXPECT_EQ(view.ToolCommand(), Command::ToolSelection);
    EXPECT_EQ(view.GetDocument()->GetTool(), EditTool::Selection);
    EXPECT_EQ(view.CursorId(), ToolCursor::Selection);
}

TEST_F(NetworkView, TheModelsRequestsReachTheView) {
    CTavrinView& view = OpenNetwork();
    IView& asModelSeesIt = view;
    FakeElement bus(1, 1, 0x101);
    IElement* element = &bus;

    // Without dialogs a request is answered as cancelled.
    view.SetDialogs(nullptr);
    EXPECT_FALSE(asModelSeesIt.OpenProperties(element, 2));
    EXPECT_FALSE(asModelSeesIt.EditFillAndFont(element, {}).has_value());
    ScriptedNetworkDialogs dialogs;
    dialogs.lineFillFont.lineColor = kRed;
    view.SetDialogs(&dialogs);
    EXPECT_TRUE(asModelSeesIt.OpenProperties(element, 2));
    // The scripted dialogs log each properties call with a name and the element it was given.
    EXPECT_EQ(dialogs.calls, (std::vector<ScriptedNetworkDialogs::Call>{{"Bus", element}}));
    EXPECT_EQ(asModelSeesIt.EditFillAndFont(element, {}), kRed);

    // Tool states show their cursors; other kinds leave the cursor alone.
    for (auto [kind, cursor] : {std::pair{3, 257}, {4, 138}, {5, 258}, {6, 104}, {2, 104}, {7, 104}}) {
        asModelSeesIt.ToolStateChanged(0, kind);
        EXPECT_EQ(view.CursorId(), cursor) << kind;
    }

    // The model's capture keeps no grab: between clicks the menus and the
    // other windows take the mouse as usual.
    asModelSeesIt.CaptureMouse();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    asModelSeesIt.ReleaseMouse();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    auto* main = qobject_cast<QMainWindow*>(view.window());
    ASSERT_NE(main, nullptr);
    // The status bar shows the drawing hint while node drawing is on and returns to Ready when it
    // ends.
    asModelSeesIt.NodeDrawingChanged(true);
    EXPECT_EQ(main->statusBar()->currentMessage(),
              "To complete drawing press Ctrl+Left mouse button, or lefr mouse button double click, or click on a "
              "node or a busbar.");
    asModelSeesIt.NodeDrawingChanged(false);
    EXPECT_EQ(main->statusBar()->currentMessage(), "Ready");

    auto* area = qobject_cast<QAbstractScrollArea*>(view.Canvas()->parentWidget());
    // Each scroll bar's maximum is the diagram size minus the visible canvas size, for example
    // 3000 minus the canvas width.
    asModelSeesIt.SetScrollSizes({3000, 2500});
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 3000 - view.Canvas()->width());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 2500 - view.Canvas()->height());

    // Sending without a connection to a remote solver does nothing.
    asModelSeesIt.SendToRemoteSolver("SOLVE");
    EXPECT_FALSE(app->RemoteLink().IsOpen());
}

TEST_F(NetworkView, ANewNetworkTakesTheUsersVisualSettings) {
    // The app is started before the profile is written, and the profile is written before the
    // network opens, so the new model reads these values.
    ASSERT_TRUE(Start());
    app->GetProfile().WriteProfileBackgroundColor(Rgb(0, 0, 64));
    app->GetProfile().WriteProfileColors(Rgb(200, 200, 0), Rgb(0, 255, 0));
    app->GetProfile().WriteProfileLineWidth(3);
    CTavrinView& view = OpenNetwork();
    IModel& model = *view.GetDocument()->GetModel();
    EXPECT_EQ(model.GetBackgroundColor(), Rgb(0, 0, 64));
    EXPECT_EQ(model.GetLineColor(), Rgb(200, 200, 0));
    EXPECT_EQ(model.GetFontColor(), Rgb(0, 255, 0));
    EXPECT_EQ(model.GetLineWidth(), 3);
    // The 10-unit grid step checked here is the one that produces the snapping in the input table.
    EXPECT_EQ(model.GetDiagramSize(), (Size{10, 10}));
    EXPECT_EQ(model.GetGridStep(), 10);
    EXPECT_TRUE(view.GetDocument()->IsNew());
    view.Execute(BusTool);
    // The background Rgb(0,0,64) sums to 64, which is under 128, so the bus tool takes 184, its
    // value in the dark column of the table above.
    EXPECT_EQ(view.CursorId(), 184);  // dark background: the light cursor
}

}  // namespace
