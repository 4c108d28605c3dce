/*
 * Drives the diagram model through the edit events a view sends, then checks its lists, keys,
 * selection, connections and the calls it made on the view. A Session owns a RecordingView, a
 * clipboard ElementList and a DocumentModel, lends the view and clipboard to the model when it is
 * built, and turns clicks, keys and drags into HandleEditEvent calls. SmallNetwork builds one
 * fixed network of three bars on a session. Each entry of kScenarios runs on a fresh session and
 * ends with the session's consistency check. Further tests cover free-text placement, whether a
 * gesture marks the document (checked through a save and reload), and random event scripts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bus.h"
#include "diagram_archive.h"
#include "document_model.h"
#include "ee_element.h"
#include "element_key.h"
#include "power_line.h"
#include "recording_view.h"

namespace {

using Op = RecordingView::Op;

// Key codes travel in the flags argument of a Key event, as Key() sends them. kKeyUp is used only
// in the coordinate-bound scenario.
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;

// A model of the program's elements edited through its events as the view
// sends them, with the view and the application's clipboard it lends.
class Session {
public:
    // The view and the clipboard are lent before any event is sent. The 2000 x 1000 size is the
    // starting diagram the growth scenario measures from: a bar at x 2010 grows the width to 2500.
    Session() {
        model->SetView(&view);
        model->SetClipboard(&clipboard);
        model->SetDiagramSize({2000, 1000});
    }
    // Unhooks the lent clipboard in the destructor body, before the members are destroyed. The
    // model is declared last, so it is destroyed first.
    ~Session() { model->SetClipboard(nullptr); }

    // Every helper ends here. The point is passed by address and the session's own view is the
    // target. The returned bool is the model's answer, which the gesture test ORs together to tell
    // whether the document was marked.
    bool Event(int event, int tool, Point at = {}, int flags = 0) {
        return model->HandleEditEvent(event, tool, flags, &at, &view);
    }
    // Sends a button-down only and no release, so a gesture that needs the release sends ButtonUp
    // itself.
    bool Click(int tool, Point at, int flags = MouseFlag::LeftButton) {
        return Event(EditEvent::ButtonDown, tool, at, flags);
    }
    bool Pick(Point at) { return Click(EditTool::Selection, at); }
    bool ShiftPick(Point at) { return Click(EditTool::Selection, at, MouseFlag::LeftButton | MouseFlag::Shift); }
    // For a Key event the repeat count rides in the point's x and the key code in the flags. In
    // the arrow-key scenario count 0 moves one grid step of 10.
    bool Key(int key, int count = 0) { return Event(EditEvent::Key, EditTool::Selection, {count, 0}, key); }

    // A bus bar placed by its tool: vertical from `at` 40 units down.
    Bus& PlaceBus(Point at) {
        // A true answer means the bar was placed and is now the model's current element. The
        // static_cast assumes the bus tool made a Bus.
        EXPECT_TRUE(Click(ElementType::Bus, at));
        return static_cast<Bus&>(*model->GetCurrentElement());
    }
    // A line drawn by its tool from one point to another, on bars there.
    IElement& DrawLine(Point from, Point to, int tool = ElementType::PowerLine) {
        // The first click starts the line and, on a bar, attaches end 0. The move places the
        // trailing node, and the second click on a bar ends the line. A free-standing end keeps
        // node-by-node tools drawing until a double click closes them.
        Click(tool, from);
        IElement& line = *model->GetCurrentElement();
        Event(EditEvent::MouseMove, tool, to);
        Click(tool, to);
        return line;
    }
    // One click both creates a one-port element and leaves it as the current element.
    IElement& PlaceOnePort(int tool, Point at) {
        EXPECT_TRUE(Click(tool, at));
        return *model->GetCurrentElement();
    }

    int CountIn(PowerSystem::ListId id) const { return model->List(id).GetCount(); }
    // Keys come in the order the selection list walks its entries. Scenarios compare them with
    // one-element vectors, or sort them first.
    std::vector<int> SelectedKeys() const {
        std::vector<int> keys;
        for (const auto& [key, element] : model->GetSelection().Entries()) keys.push_back(key);
        return keys;
    }
    // Keeps only the view messages with this id. Scenarios then read each call's first, second or
    // element field.
    std::vector<RecordingView::Call> MessagesOf(int message) const {
        std::vector<RecordingView::Call> found;
        for (const auto& call : view.Messages()) {
            if (call.message == message) found.push_back(call);
        }
        return found;
    }
    // True if any recorded view call has this op, whatever its arguments.
    bool ViewDid(Op op) const {
        return std::any_of(view.calls.begin(), view.calls.end(), [op](const auto& call) { return call.op == op; });
    }

    // What holds after any script: the selected flags agree with the
    // selection list, and every connection names an element of the model.
    void ExpectConsistent() const {
        // Walks every list. Each element's selected flag must match the model's IsSelected for its
        // key, and every end key other than 0 and -1 must still find an element in the model.
        for (int id = 0; id < PowerSystem::kListCount; ++id) {
            for (const auto& [key, element] : model->List(PowerSystem::ListId(id)).Entries()) {
                EXPECT_EQ(element->IsAnySelected(), model->IsSelected(key)) << element->GetName();
                for (int end : element->GetEndKeys()) {
                    if (end != 0 && end != -1) {
                        EXPECT_NE(model->FindByKey(end), nullptr) << element->GetName();
                    }
                }
                // A bar's key list names what hangs on it. A deleted line left behind in that list
                // fails here.
                if (auto* bus = dynamic_cast<Bus*>(element)) {
                    for (int attached : bus->GetKeyList()) EXPECT_NE(model->FindByKey(attached), nullptr);
                }
            }
        }
        // The selection must hold the very pointers the lists hold, so a stale or copied element
        // left in the selection is caught.
        for (const auto& [key, element] : model->GetSelection().Entries()) {
            EXPECT_EQ(model->FindByKey(key), element);
        }
    }

    // Every element of the model lies within the coordinates a document
    // holds, by its body and, for a line, by every node of its path.
    void ExpectWithinTheCoordinateBound(const char* after) const {
        // Compares all four sides of a normalized rectangle with plus or minus
        // kMaxDiagramCoordinate, tagging each failure with the step name and the element's name.
        const auto within = [after](const Rect& r, const std::string& name) {
            EXPECT_GE(r.left, -kMaxDiagramCoordinate) << after << ": " << name;
            EXPECT_GE(r.top, -kMaxDiagramCoordinate) << after << ": " << name;
            EXPECT_LE(r.right, kMaxDiagramCoordinate) << after << ": " << name;
            EXPECT_LE(r.bottom, kMaxDiagramCoordinate) << after << ": " << name;
        };
        for (int id = 0; id < PowerSystem::kListCount; ++id) {
            for (const auto& [key, element] : model->List(PowerSystem::ListId(id)).Entries()) {
                // Normalized first, so a rectangle stored with its corners swapped is judged by
                // its true extent.
                Rect body = element->GetBoundingRect();
                body.Normalize();
                within(body, element->GetName());
                // Lines are also checked node by node, because a line's stored rectangle need not
                // cover its path, as the path-carrying scenario builds.
                if (const auto* line = dynamic_cast<const PowerLine*>(element)) {
                    const PrimitiveLine& path = line->GetPath();
                    for (int node = 0; node < path.GetNodeCount(); ++node) {
                        const Point p = path.GetNode(node);
                        within({p.x, p.y, p.x, p.y}, element->GetName());
                    }
                }
            }
        }
    }

    // Members are built in declaration order, so the view and the clipboard exist before the
    // constructor lends them, and both outlive the model.
    RecordingView view;
    ElementList clipboard;
    DocumentModel model;
};

// Whether the bar lists this key among the elements attached to it.
bool HoldsKey(const Bus& bus, int key) {
    const auto& keys = bus.GetKeyList();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The bounding rectangle normalized, so left and top are the smaller coordinates whatever order
// the element stores them in.
Rect BodyOf(const IElement& element) {
    Rect r = element.GetBoundingRect();
    r.Normalize();
    return r;
}

// Two bars joined by a line, a load on the first and a third bar on a
// second line: A at x 100, B at x 300, C at x 500, each from y 100 to 140.
struct SmallNetwork {
    // The initializers run in member order, so all three bars exist before the lines are drawn and
    // the line ends land on them. ab runs at y 120 from A to B, bc at y 130 from B to C, and the
    // load goes at (105, 135) beside A. Afterwards the selection and the recorded calls are
    // cleared, so scenarios start with nothing picked and an empty record.
    explicit SmallNetwork(Session& s)
        : a(s.PlaceBus({100, 100})),
          b(s.PlaceBus({300, 100})),
          c(s.PlaceBus({500, 100})),
          ab(s.DrawLine({100, 120}, {300, 120})),
          bc(s.DrawLine({300, 130}, {500, 130})),
          load(s.PlaceOnePort(ElementType::Load, {105, 135})) {
        s.Event(EditEvent::ClearSelection, EditTool::Selection);
        s.view.calls.clear();
    }
    Bus& a;
    Bus& b;
    Bus& c;
    IElement& ab;
    IElement& bc;
    IElement& load;
};

// The scripted scenarios: each runs edit events through the recording view
// and checks the model's lists and keys afterwards.
struct Scenario {
    // Used as the trace label; run receives a freshly built Session.
    const char* name;
    std::function<void(Session&)> run;
};

// ScriptedScenarios runs each entry on a session of its own, so no scenario sees another's
// elements or clipboard.
const Scenario kScenarios[] = {
    {"every tool places its element kind",
     [](Session& s) {
         // For each tool: the list its element lands in, the category its key carries, the element
         // type it reports, and whether it draws node by node, which leaves the model in
         // kDrawingNodes with the mouse captured.
         struct Placed {
             int tool;
             PowerSystem::ListId list;
             int category;
             int classType;
             bool nodeByNode;
         };
         const Placed kinds[] = {
             {ElementType::Bus, PowerSystem::kBuses, Category::Bus, ElementType::Bus, false},
             {ElementType::HorizontalBus, PowerSystem::kBuses, Category::Bus, ElementType::HorizontalBus, false},
             {ElementType::NetworkEquivalent, PowerSystem::kBuses, Category::Bus, ElementType::NetworkEquivalent, false},
             {ElementType::ConnectionNode, PowerSystem::kBuses, Category::Bus, ElementType::ConnectionNode, false},
             {ElementType::Load, PowerSystem::kLoads, Category::Load, ElementType::Load, false},
             {ElementType::Generator, PowerSystem::kGenerators, Category::Generator, ElementType::Generator, false},
             {ElementType::SyncCompensator, PowerSystem::kSyncCompensators, Category::SyncCompensator,
              ElementType::SyncCompensator, false},
             {ElementType::VarCompensator, PowerSystem::kVarCompensators, Category::VarCompensator,
              ElementType::VarCompensator, false},
             {ElementType::Shunt, PowerSystem::kShunts, Category::Shunt, ElementType::Shunt, false},
             {ElementType::Capacitor, PowerSystem::kCapacitors, Category::Capacitor, ElementType::Capacitor, false},
             {ElementType::Reactor, PowerSystem::kReactors, Category::Reactor, ElementType::Reactor, false},
             {ElementType::FreeText, PowerSystem::kFreeTexts, Category::FreeText, ElementType::FreeText, false},
             {ElementType::VariableBank, PowerSystem::kVariableBanks, Category::CapacitorBank,
              ElementType::VariableBank, false},
             {ElementType::VariableReactorBank, PowerSystem::kVariableBanks, Category::ReactorBank,
              ElementType::VariableReactorBank, false},
             {ElementType::SystemInfo, PowerSystem::kSystemInfos, Category::SystemInfo, ElementType::SystemInfo,
              false},
             {ElementType::PowerLine, PowerSystem::kLines, Category::Line, ElementType::PowerLine, true},
             {ElementType::Transformer, PowerSystem::kLines, Category::Line, ElementType::Transformer, true},
             {ElementType::RegulatedTransformer, PowerSystem::kLines, Category::Line,
              ElementType::RegulatedTransformer, true},
             {ElementType::FreeLine, PowerSystem::kFreeLines, Category::FreeLine, ElementType::FreeLine, true},
             {ElementType::Connector, PowerSystem::kConnectors, Category::Connector, ElementType::Connector, true},
             {ElementType::Disconnector, PowerSystem::kConnectors, Category::Connector, ElementType::Disconnector,
              true},
             {ElementType::CircuitBreaker, PowerSystem::kConnectors, Category::Connector,
              ElementType::CircuitBreaker, true},
             {ElementType::Fuse, PowerSystem::kConnectors, Category::Connector, ElementType::Fuse, true},
             {ElementType::PolygonElement, PowerSystem::kPolygons, Category::Polygon, ElementType::PolygonElement,
              true},
             {ElementType::ArrowedFreeLine, PowerSystem::kFreeLines, Category::FreeLine, ElementType::FreeLine, true},
         };
         // Each click is 60 units right of the last (the first at x 160, y 300), so no click lands
         // on an element placed before it.
         int x = 100;
         for (const Placed& kind : kinds) {
             SCOPED_TRACE(kind.tool);
             s.view.calls.clear();
             int before = s.CountIn(kind.list);
             EXPECT_TRUE(s.Click(kind.tool, {x += 60, 300}));
             IElement* made = s.model->GetCurrentElement();
             ASSERT_NE(made, nullptr);
             EXPECT_EQ(s.CountIn(kind.list), before + 1);
             EXPECT_EQ(s.model->List(kind.list).Find(made->GetKey()), made);
             EXPECT_EQ(KeyCategory(made->GetKey()), kind.category);
             EXPECT_EQ(made->GetElementType(), kind.classType);
             EXPECT_EQ(s.model->GetToolState(), kind.nodeByNode ? PowerSystem::kDrawingNodes : PowerSystem::kIdle);
             EXPECT_EQ(s.view.mouseCaptured, kind.nodeByNode);
             // A node-by-node tool sends one drawing hint with first 1 when it starts. The arrowed
             // free line is the exception: it sends none, since it ends at its second click.
             const bool hinted = kind.nodeByNode && kind.tool != ElementType::ArrowedFreeLine;
             ASSERT_EQ(s.MessagesOf(kNodeDrawingMessage).size(), hinted ? 1u : 0u);
             if (hinted) {
                 EXPECT_EQ(s.MessagesOf(kNodeDrawingMessage)[0].first, 1);
             }
             // Only a system-information box asks for its properties at once.
             EXPECT_EQ(s.MessagesOf(kOpenPropertiesMessage).size(), kind.tool == ElementType::SystemInfo ? 1u : 0u);
             // The node-by-node element is closed with a double click 30 right of and below its
             // start, so capture is released and the next tool starts idle.
             if (kind.nodeByNode) s.Event(EditEvent::DoubleClick, kind.tool, {x + 30, 330});
             EXPECT_FALSE(s.view.mouseCaptured);
         }
         // The four bus tools (bar, horizontal bar, network equivalent, connection node) all land
         // in kBuses.
         EXPECT_EQ(s.model->List(PowerSystem::kBuses).GetCount(), 4);
     }},

    {"a line drawn node by node ends on a bus",
     [](Session& s) {
         // Bars A at x 100 and B at x 300, each running from y 100 to y 140.
         Bus& a = s.PlaceBus({100, 100});
         Bus& b = s.PlaceBus({300, 100});
         s.view.calls.clear();
         // (100, 120) lies on A, so the click attaches end 0 to A at once.
         EXPECT_TRUE(s.Click(ElementType::PowerLine, {100, 120}));
         auto& line = static_cast<EEElement&>(*s.model->GetCurrentElement());
         EXPECT_EQ(line.GetEndKeys()[0], a.GetKey());
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kDrawingNodes);
         // The move only shifts the trailing node, and the model answers false for it.
         EXPECT_FALSE(s.Event(EditEvent::MouseMove, ElementType::PowerLine, {200, 180}));
         EXPECT_TRUE(s.Click(ElementType::PowerLine, {200, 180}));  // a free node
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kDrawingNodes);
         EXPECT_TRUE(s.view.mouseCaptured);
         // (300, 125) lies on B, so this click ends the line. It then has three nodes: on A, the
         // free node at (200, 180), and on B.
         EXPECT_TRUE(s.Click(ElementType::PowerLine, {300, 125}));  // on bar B
         EXPECT_EQ(line.GetEndKeys()[0], a.GetKey());
         EXPECT_EQ(line.GetEndKeys()[1], b.GetKey());
         EXPECT_EQ(line.GetNodeCount(), 3);
         EXPECT_TRUE(HoldsKey(a, line.GetKey()));
         EXPECT_TRUE(HoldsKey(b, line.GetKey()));
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kIdle);
         EXPECT_FALSE(s.view.mouseCaptured);
         // The hints mark the start (first 1) and the end (first 0) of the drawing.
         auto hints = s.MessagesOf(kNodeDrawingMessage);
         ASSERT_EQ(hints.size(), 2u);
         EXPECT_EQ(hints[0].first, 1);
         EXPECT_EQ(hints[1].first, 0);
         EXPECT_EQ(s.model->GetCurrentElement(), nullptr);

         // A free line ends with a double click; an arrowed one with its
         // second click, without the hint.
         s.view.calls.clear();
         // A free line joins no bar. Two clicks add nodes and the double click ends it, which
         // sends the second hint with first 0.
         s.Click(ElementType::FreeLine, {100, 300});
         s.Click(ElementType::FreeLine, {200, 300});
         EXPECT_TRUE(s.Event(EditEvent::DoubleClick, ElementType::FreeLine, {200, 350}));
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kIdle);
         EXPECT_FALSE(s.view.mouseCaptured);
         ASSERT_EQ(s.MessagesOf(kNodeDrawingMessage).size(), 2u);
         EXPECT_EQ(s.MessagesOf(kNodeDrawingMessage)[1].first, 0);
         s.view.calls.clear();
         // After the second click the arrow's end 1 sits exactly on the clicked point, and no hint
         // is sent.
         s.Click(ElementType::ArrowedFreeLine, {100, 400});
         IElement* arrow = s.model->GetCurrentElement();
         EXPECT_TRUE(s.Click(ElementType::ArrowedFreeLine, {200, 400}));
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kIdle);
         EXPECT_FALSE(s.view.mouseCaptured);
         EXPECT_EQ(arrow->GetConnectionPoint(1), (Point{200, 400}));
         EXPECT_TRUE(s.MessagesOf(kNodeDrawingMessage).empty());
         EXPECT_EQ(s.CountIn(PowerSystem::kFreeLines), 2);
     }},

    {"a line begun with one click and left for another tool goes, and its dot is redrawn away",
     [](Session& s) {
         // The bar at x 300 leaves the line's start at (100, 120) on nothing.
         s.PlaceBus({300, 100});
         s.Event(EditEvent::ClearSelection, EditTool::Selection);
         EXPECT_TRUE(s.Click(ElementType::PowerLine, {100, 120}));
         s.view.calls.clear();
         // A line with only its first node, once the tool changes, is removed outright. The whole
         // view is invalidated and updated so that its start dot is erased.
         s.Event(EditEvent::ClearSelection, EditTool::Selection);  // the palette's next tool
         EXPECT_EQ(s.CountIn(PowerSystem::kLines), 0);
         EXPECT_EQ(s.model->GetCurrentElement(), nullptr);
         EXPECT_TRUE(s.ViewDid(Op::InvalidateAll));
         EXPECT_TRUE(s.ViewDid(Op::Update));
         // Leaving the selection tool with nothing picked redraws nothing.
         s.view.calls.clear();
         // With nothing picked and no element begun, clearing touches the view not at all.
         s.Event(EditEvent::ClearSelection, EditTool::Selection);
         EXPECT_TRUE(s.view.calls.empty());
     }},

    {"picking in order and toggling with shift",
     [](Session& s) {
         SmallNetwork net(s);
         // (100, 120) is both on bar A and on line ab's first end, and the bar wins. A pick
         // answers false because it changes only what is picked.
         EXPECT_FALSE(s.Pick({100, 120}));  // the bus over the line's end
         EXPECT_EQ(s.SelectedKeys(), std::vector<int>{net.a.GetKey()});
         EXPECT_EQ(s.model->GetCurrentElement(), &net.a);
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kPicked);
         s.ExpectConsistent();

         // (200, 121) is halfway along ab, one unit off its y of 120, and lies on no bar.
         s.Pick({200, 121});  // the line alone
         EXPECT_EQ(s.SelectedKeys(), std::vector<int>{net.ab.GetKey()});
         EXPECT_TRUE(net.ab.IsAnySelected());
         EXPECT_FALSE(net.a.IsAnySelected());
         s.ExpectConsistent();

         s.ShiftPick({500, 110});  // C joins
         s.ShiftPick({300, 110});  // B joins
         EXPECT_EQ(s.model->GetSelection().GetCount(), 3);
         s.ExpectConsistent();
         s.ShiftPick({500, 110});  // C leaves; the walk to it passed B
         EXPECT_FALSE(s.model->IsSelected(net.c.GetKey()));
         EXPECT_FALSE(net.c.IsAnySelected());
         EXPECT_EQ(s.model->GetSelection().GetCount(), 2);
         s.ExpectConsistent();

         s.ShiftPick({900, 900});  // a miss with shift keeps the selection
         EXPECT_EQ(s.model->GetSelection().GetCount(), 2);
         s.ExpectConsistent();
         s.Pick({300, 110});  // a selected element keeps the whole selection
         EXPECT_EQ(s.model->GetSelection().GetCount(), 2);
         s.Pick({900, 900});  // a plain miss empties it
         EXPECT_TRUE(s.model->GetSelection().IsEmpty());
         s.ExpectConsistent();

         // Outside edit mode shift adds nothing.
         s.model->SetEditMode(false);
         // Outside edit mode a shift-click acts as a plain pick, so B replaces A.
         s.Pick({100, 110});
         s.ShiftPick({300, 110});
         EXPECT_EQ(s.SelectedKeys(), std::vector<int>{net.b.GetKey()});
         s.ExpectConsistent();
         s.model->SetEditMode(true);

         // A band selects what lies wholly inside it.
         Rect band{50, 50, 350, 200};
         // The band is passed as the last argument with a null point. 50..350 by 50..200 holds A,
         // B, ab and the load, but not C at x 500 nor bc, which reaches it.
         EXPECT_TRUE(s.model->HandleEditEvent(EditEvent::SelectInRect, EditTool::Selection, 0, nullptr, &s.view,
                                              &band));
         std::vector<int> inside{net.a.GetKey(), net.b.GetKey(), net.ab.GetKey(), net.load.GetKey()};
         std::vector<int> selected = s.SelectedKeys();
         std::sort(inside.begin(), inside.end());
         std::sort(selected.begin(), selected.end());
         EXPECT_EQ(selected, inside);
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kPicked);
     }},

    {"arrow keys move the selection and what hangs on it",
     [](Session& s) {
         SmallNetwork net(s);
         s.Pick({100, 110});
         const Rect start = BodyOf(net.a);
         const Point loadEnd = net.load.GetConnectionPoint(0);
         // The load hangs on A and follows it. ab's end on A moves from x 100 to x 110.
         EXPECT_TRUE(s.Key(kKeyRight));  // one grid step
         EXPECT_EQ(BodyOf(net.a).left, start.left + 10);
         EXPECT_EQ(net.load.GetConnectionPoint(0).x, loadEnd.x + 10);
         EXPECT_EQ(net.ab.GetConnectionPoint(0).x, 110);
         EXPECT_TRUE(s.Key(kKeyDown, 2));  // held: (10 - 1) x 10 x 2 down
         EXPECT_EQ(BodyOf(net.a).top, start.top + 180);
         EXPECT_TRUE(s.Key(kKeyLeft));
         EXPECT_EQ(BodyOf(net.a).left, start.left);
         // After the three key presses the bar is back at its start, and the model's IsMarked
         // reports false for it.
         EXPECT_FALSE(s.model->IsMarked(net.a.GetKey()));

         // Outside edit mode, or while a line is drawn, keys do nothing.
         s.model->SetEditMode(false);
         EXPECT_FALSE(s.Key(kKeyRight));
         s.model->SetEditMode(true);
         // Starting a free line puts the model into node drawing, so the next arrow key answers
         // false and A stays where it was.
         s.Click(ElementType::FreeLine, {700, 700});
         EXPECT_FALSE(s.Key(kKeyRight));
         EXPECT_EQ(BodyOf(net.a).left, start.left);
     }},

    {"steps of any size keep what moves or is copied within the coordinates a document holds",
     [](Session& s) {
         SmallNetwork net(s);
         const auto within = [&s](const char* after) { s.ExpectWithinTheCoordinateBound(after); };
         // The three steps, duplication x, duplication y and the long move, are set to int
         // extremes. Adding them to a coordinate would overflow int, so the scenario expects every
         // result to be clamped within the bound.
         s.model->SetDuplicationSteps(INT_MAX, INT_MIN, INT_MAX);
         s.Pick({100, 110});
         s.ShiftPick({200, 121});
         // Held: as far right as the bound lets what moves (the selection and
         // what follows it) go.
         EXPECT_TRUE(s.Key(kKeyRight, INT_MAX));
         // Far to the right, and not wrapped round to a negative x.
         EXPECT_GT(BodyOf(net.a).left, 999'000'000);
         within("held right");
         EXPECT_TRUE(s.Key(kKeyDown));  // INT_MIN steps down: up to the bound
         EXPECT_LT(BodyOf(net.a).top, -999'000'000);
         within("down");
         // Copies one step of INT_MAX right and INT_MIN down: within the
         // bound, and still joined to each other.
         EXPECT_TRUE(s.Event(EditEvent::Duplicate, EditTool::Selection));
         ASSERT_EQ(s.model->GetSelection().GetCount(), 2);
         within("duplicated");
         // Finds the copied bar in the selection. It should list exactly one key: the copied line.
         Bus* copy = nullptr;
         for (const auto& [key, element] : s.model->GetSelection().Entries()) {
             if (KeyCategory(key) == Category::Bus) copy = static_cast<Bus*>(element);
         }
         ASSERT_NE(copy, nullptr);
         EXPECT_EQ(copy->GetKeyList().size(), 1u);
         // Moving back by INT_MAX steps left and then up must stay within the bound too.
         EXPECT_TRUE(s.Key(kKeyLeft, INT_MAX));
         EXPECT_TRUE(s.Key(kKeyUp, INT_MAX));
         within("held left and up");
         s.ExpectConsistent();
     }},

    {"a line whose rectangle is not over its path, as a file may hold it, is moved and copied by its path",
     [](Session& s) {
         SmallNetwork net(s);
         s.model->SetDuplicationSteps(INT_MAX, INT_MAX, INT_MAX);
         // The cast assumes the line tool made bc a PowerLine.
         auto& line = static_cast<PowerLine&>(net.bc);
         // Nodes moved alone leave the stored rectangle where it was; a pick
         // would work it out again, so the line is selected without one.
         const auto carryAndSelect = [&s, &line](Point by) {
             const Rect stored = BodyOf(line);
             for (int node = 0; node < line.GetPath().GetNodeCount(); ++node) line.GetPath().MoveNode(node, by);
             ASSERT_EQ(BodyOf(line), stored);
             s.Event(EditEvent::ClearSelection, EditTool::Selection);
             line.SetSelected(true);
             s.model->AddToSelection(&line);
         };

         // Near the right edge, moved right as far as the edge.
         carryAndSelect({kMaxDiagramCoordinate - 600, 0});
         EXPECT_TRUE(s.Key(kKeyRight));
         s.ExpectWithinTheCoordinateBound("moved right");
         EXPECT_EQ(line.GetPath().GetNode(-1).x, kMaxDiagramCoordinate);

         // Near the lower edge, copied down as far as the edge.
         carryAndSelect({0, kMaxDiagramCoordinate - 200});
         EXPECT_TRUE(s.Event(EditEvent::Duplicate, EditTool::Selection));
         ASSERT_EQ(s.model->GetSelection().GetCount(), 1);
         s.ExpectWithinTheCoordinateBound("duplicated");
         const auto& copy = static_cast<const PowerLine&>(*s.model->GetSelection().Entries().begin()->second);
         EXPECT_EQ(copy.GetPath().GetNode(0).y, kMaxDiagramCoordinate);
         s.ExpectConsistent();
     }},

    {"dragging the selection and the ends of a bar",
     [](Session& s) {
         SmallNetwork net(s);
         s.Pick({300, 110});
         const Rect start = BodyOf(net.b);
         // The press picked B at (300, 110). The held drag to (330, 130) carries it 30 right and
         // 20 down, so ab's end at (300, 120) goes to (330, 140) and bc's end at (300, 130) goes
         // to (330, 150).
         EXPECT_TRUE(s.Event(EditEvent::MouseMove, EditTool::Selection, {330, 130}, MouseFlag::LeftButton));
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kMovingSelection);
         EXPECT_EQ(BodyOf(net.b).left, start.left + 30);
         EXPECT_EQ(BodyOf(net.b).top, start.top + 20);
         EXPECT_EQ(net.ab.GetConnectionPoint(1), (Point{330, 140}));
         EXPECT_EQ(net.bc.GetConnectionPoint(0), (Point{330, 150}));
         // The release answers for the whole drag.
         EXPECT_TRUE(s.Event(EditEvent::ButtonUp, EditTool::Selection, {330, 130}));
         // After the release ab is still attached to B.
         EXPECT_EQ(net.ab.GetEndKeys()[1], net.b.GetKey());
         // A shift-click on nothing keeps the selection; a drag from there
         // does not move it.
         s.ShiftPick({800, 800});
         EXPECT_FALSE(s.Event(EditEvent::MouseMove, EditTool::Selection, {820, 820}, MouseFlag::LeftButton));
         EXPECT_EQ(BodyOf(net.b).left, start.left + 30);

         // The node mover stretches the selected bar by its lower end.
         s.Pick({100, 110});
         EXPECT_FALSE(s.Click(EditTool::MoveNodes, {100, 139}));
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kDraggingHandle);
         s.Event(EditEvent::MouseMove, EditTool::MoveNodes, {100, 170}, MouseFlag::LeftButton);
         EXPECT_EQ(net.a.GetLength(), 70);
         s.view.calls.clear();
         // A move without the button, over the bar's end, sends one tool-state message and leaves
         // the model idle.
         s.Event(EditEvent::MouseMove, EditTool::MoveNodes, {100, 170});
         ASSERT_EQ(s.MessagesOf(kToolStateMessage).size(), 1u);
         EXPECT_EQ(s.MessagesOf(kToolStateMessage)[0].second, 3);  // over an end
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kIdle);

         // The move-all tool carries the whole diagram.
         const Rect c = BodyOf(net.c);
         // A press at the origin and a drag to (-40, 20) shifts every element. bc's end on C goes
         // from (500, 130) to (460, 150), and the selection is emptied.
         s.Click(EditTool::MoveAll, {0, 0});
         EXPECT_TRUE(s.Event(EditEvent::MouseMove, EditTool::MoveAll, {-40, 20}, MouseFlag::LeftButton));
         EXPECT_EQ(BodyOf(net.c).left, c.left - 40);
         EXPECT_EQ(net.bc.GetConnectionPoint(1), (Point{460, 150}));
         EXPECT_TRUE(s.model->GetSelection().IsEmpty());
     }},

    {"delete hides a selected label and removes selected elements",
     [](Session& s) {
         SmallNetwork net(s);
         // The bar's name label lies above it, left of its top.
         auto& a = static_cast<EEElement&>(net.a);
         // The label's own rectangle is picked two units inside its top-left corner, so the click
         // meets the label rather than the bar.
         const Rect label = a.GetLabel(0)->GetRect();
         EXPECT_FALSE(s.Pick({label.left + 2, label.top + 2}));
         EXPECT_TRUE(s.model->IsSelected(net.a.GetKey()));
         EXPECT_EQ(a.GetSelectedLabel(), 0);
         // With a label selected, Delete hides that label only: the bar stays and its label 1
         // stays shown. The selection empties and the tool state becomes kNothingUnderWork.
         EXPECT_TRUE(s.Key(kKeyDelete));
         EXPECT_EQ(s.model->FindByKey(net.a.GetKey()), &net.a);
         EXPECT_FALSE(a.IsLabelShown(0));
         EXPECT_TRUE(a.IsLabelShown(1));
         EXPECT_TRUE(s.model->GetSelection().IsEmpty());
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kNothingUnderWork);
         s.ExpectConsistent();

         const int bKey = net.b.GetKey();
         s.Pick({300, 110});
         // Without a selected label Delete removes the bar. The lines that ended on it keep their
         // ends with key 0.
         EXPECT_TRUE(s.Key(kKeyDelete));
         EXPECT_EQ(s.model->FindByKey(bKey), nullptr);
         EXPECT_EQ(net.ab.GetEndKeys()[1], 0);
         EXPECT_EQ(net.bc.GetEndKeys()[0], 0);
         EXPECT_EQ(s.model->GetCurrentElement(), nullptr);
         s.ExpectConsistent();
     }},

    {"delete the current element",
     [](Session& s) {
         SmallNetwork net(s);
         const int lineKey = net.ab.GetKey();
         s.Pick({200, 121});
         // Removes the current line and drops its key from both bars' lists. A second call answers
         // false because no element is current any more.
         EXPECT_TRUE(s.Event(EditEvent::DeleteCurrent, EditTool::Selection));
         EXPECT_EQ(s.model->FindByKey(lineKey), nullptr);
         EXPECT_FALSE(HoldsKey(net.a, lineKey));
         EXPECT_FALSE(HoldsKey(net.b, lineKey));
         EXPECT_EQ(s.model->GetCurrentElement(), nullptr);
         EXPECT_TRUE(s.model->GetSelection().IsEmpty());
         EXPECT_EQ(s.CountIn(PowerSystem::kLines), 1);
         EXPECT_FALSE(s.Event(EditEvent::DeleteCurrent, EditTool::Selection));  // none left
         s.ExpectConsistent();
     }},

    {"copy and paste connect the copies among themselves only",
     [](Session& s) {
         SmallNetwork net(s);
         // The same band as before selects A, B, ab and the load.
         Rect band{50, 50, 350, 200};
         s.model->HandleEditEvent(EditEvent::SelectInRect, EditTool::Selection, 0, nullptr, &s.view, &band);
         // Copy answers false and leaves the selection as it was. The clipboard's copies have no
         // owner.
         EXPECT_FALSE(s.Event(EditEvent::Copy, EditTool::Selection));
         ASSERT_EQ(s.clipboard.GetCount(), 4);
         EXPECT_EQ(s.model->GetSelection().GetCount(), 4);  // copying keeps it
         for (const auto& [key, element] : s.clipboard.Entries()) {
             EXPECT_EQ(static_cast<EEElement*>(element)->GetOwner(), nullptr);
         }
         // The paste adds two bars, one line and one load: lists of 3, 2 and 1 grow to 5, 3 and 2.
         EXPECT_TRUE(s.Event(EditEvent::Paste, EditTool::Selection, {700, 300}));
         EXPECT_EQ(s.CountIn(PowerSystem::kBuses), 5);
         EXPECT_EQ(s.CountIn(PowerSystem::kLines), 3);
         EXPECT_EQ(s.CountIn(PowerSystem::kLoads), 2);
         ASSERT_EQ(s.model->GetSelection().GetCount(), 4);
         IElement* line = nullptr;
         IElement* load = nullptr;
         std::vector<Bus*> buses;
         for (const auto& [key, element] : s.model->GetSelection().Entries()) {
             EXPECT_NE(element, &net.a);
             if (KeyCategory(key) == Category::Line) line = element;
             if (KeyCategory(key) == Category::Load) load = element;
             if (auto* bus = dynamic_cast<Bus*>(element)) buses.push_back(bus);
         }
         ASSERT_TRUE(line && load && buses.size() == 2u);
         // The copies are told apart by x: the one further left is A's copy.
         Bus& copyA = BodyOf(*buses[0]).left < BodyOf(*buses[1]).left ? *buses[0] : *buses[1];
         Bus& copyB = &copyA == buses[0] ? *buses[1] : *buses[0];
         EXPECT_EQ(line->GetEndKeys()[0], copyA.GetKey());
         EXPECT_EQ(line->GetEndKeys()[1], copyB.GetKey());
         EXPECT_EQ(load->GetEndKeys()[0], copyA.GetKey());
         // A's copy holds the copied line and the copied load. B's copy holds only the line, since
         // bc was not copied. The original B keeps ab and bc.
         EXPECT_EQ(copyA.GetKeyList().size(), 2u);
         EXPECT_EQ(copyB.GetKeyList(), std::vector<int>{line->GetKey()});
         EXPECT_EQ(net.b.GetKeyList(), (std::vector<int>{net.ab.GetKey(), net.bc.GetKey()}));
         // The group's top-left corner lands on the point, in whole grid
         // steps from where it was.
         const Rect group = s.model->GetSelection().GetExtent();
         EXPECT_TRUE(group.left > 690 && group.left <= 700) << group.left;
         EXPECT_TRUE(group.top > 290 && group.top <= 300) << group.top;
         EXPECT_EQ((BodyOf(copyA).left - BodyOf(net.a).left) % 10, 0);
         s.ExpectConsistent();

         // Pasting again makes another group; the clipboard stays.
         EXPECT_TRUE(s.Event(EditEvent::Paste, EditTool::Selection, {700, 500}));
         EXPECT_EQ(s.CountIn(PowerSystem::kBuses), 7);
         EXPECT_EQ(s.clipboard.GetCount(), 4);
         s.ExpectConsistent();
     }},

    {"cut removes the selection into the clipboard",
     [](Session& s) {
         SmallNetwork net(s);
         const int bKey = net.b.GetKey();
         const int lineKey = net.ab.GetKey();
         // B and ab are selected and cut together. bc loses its end on B, and A drops ab's key.
         s.Pick({300, 110});
         s.ShiftPick({200, 121});
         EXPECT_TRUE(s.Event(EditEvent::Cut, EditTool::Selection));
         EXPECT_EQ(s.model->FindByKey(bKey), nullptr);
         EXPECT_EQ(s.CountIn(PowerSystem::kLines), 1);
         EXPECT_EQ(net.bc.GetEndKeys()[0], 0);
         EXPECT_FALSE(HoldsKey(net.a, lineKey));
         EXPECT_TRUE(s.model->GetSelection().IsEmpty());
         EXPECT_EQ(s.model->GetToolState(), PowerSystem::kNothingUnderWork);
         ASSERT_EQ(s.clipboard.GetCount(), 2);
         s.ExpectConsistent();

         // Pasted back, the line ends on the pasted bar and nowhere else.
         EXPECT_TRUE(s.Event(EditEvent::Paste, EditTool::Selection, {300, 100}));
         IElement* line = nullptr;
         Bus* bus = nullptr;
         for (const auto& [key, element] : s.model->GetSelection().Entries()) {
             if (KeyCategory(key) == Category::Line) line = element;
             if (KeyCategory(key) == Category::Bus) bus = static_cast<Bus*>(element);
         }
         ASSERT_TRUE(line && bus);
         // The cut line's end 0 was on A, which stayed behind, so the pasted line's end 0 is free.
         EXPECT_EQ(line->GetEndKeys()[1], bus->GetKey());
         EXPECT_EQ(line->GetEndKeys()[0], 0);
         EXPECT_EQ(bus->GetKeyList(), std::vector<int>{line->GetKey()});
         s.ExpectConsistent();
     }},

    {"duplicating connected elements connects the copies to each other",
     [](Session& s) {
         SmallNetwork net(s);
         s.Pick({100, 110});
         s.ShiftPick({200, 121});
         // The copied line's end 1 was on B, which was not duplicated, so that end is left free.
         EXPECT_TRUE(s.Event(EditEvent::Duplicate, EditTool::Selection));
         ASSERT_EQ(s.model->GetSelection().GetCount(), 2);
         IElement* line = nullptr;
         Bus* bus = nullptr;
         for (const auto& [key, element] : s.model->GetSelection().Entries()) {
             if (KeyCategory(key) == Category::Line) line = element;
             if (KeyCategory(key) == Category::Bus) bus = static_cast<Bus*>(element);
         }
         ASSERT_TRUE(line && bus);
         EXPECT_NE(bus, &net.a);
         EXPECT_EQ(line->GetEndKeys()[0], bus->GetKey());
         EXPECT_EQ(line->GetEndKeys()[1], 0);
         EXPECT_EQ(bus->GetKeyList(), std::vector<int>{line->GetKey()});
         // One duplication step (grid 10 x 1) down and right.
         EXPECT_EQ(BodyOf(*bus).left, BodyOf(net.a).left + 10);
         EXPECT_EQ(BodyOf(*bus).top, BodyOf(net.a).top + 10);
         EXPECT_FALSE(net.a.IsAnySelected());
         s.ExpectConsistent();
     }},

    {"paste at a point rounds to whole grid steps",
     [](Session& s) {
         struct Case {
             int grid;
             Point at;
             Point corner;  // where the pasted bar's top-left lands
         };
         // The bar lies at (96, 100); copied, one step down and right.
         const Case cases[] = {
             {10, {253, 347}, {246, 340}},
             {10, {50, 40}, {46, 40}},    // left of and above the group: down, not towards it
             {10, {106, 110}, {106, 110}},
             {0, {253, 347}, {253, 347}},  // no grid: exactly at the point
         };
         // Placed at x 98, the bar's body starts at (96, 100). That is the group corner each paste
         // is measured from.
         Bus& bar = s.PlaceBus({98, 100});
         for (const Case& c : cases) {
             SCOPED_TRACE(c.at.x);
             // Each case sets its own grid. The last case leaves the grid at 0, which the check
             // after the loop reads.
             s.model->SetSnapToGrid(true, c.grid);
             s.Pick({98, 110});
             s.Event(EditEvent::Copy, EditTool::Selection);
             // For grid 10 at (253, 347): 157 right and 247 down round down to 150 and 240, so the
             // bar lands at (246, 340). At (50, 40), -46 rounds down to -50, giving x 46.
             EXPECT_TRUE(s.Event(EditEvent::Paste, EditTool::Selection, c.at));
             ASSERT_EQ(s.model->GetSelection().GetCount(), 1);
             IElement* pasted = s.model->GetSelection().Entries().begin()->second;
             EXPECT_EQ((Point{BodyOf(*pasted).left, BodyOf(*pasted).top}), c.corner);
             // The pasted copy is deleted and the selection cleared, so the next case picks and
             // copies only the original bar.
             s.model->DeleteElement(pasted);
             s.Event(EditEvent::ClearSelection, EditTool::Selection);
         }
         int duplicationX = 0, duplicationY = 0, longMove = 0;
         // This scenario never sets the duplication steps, and its copies and pastes leave them at
         // 1 and 1.
         s.model->GetDuplicationSteps(duplicationX, duplicationY, longMove);
         EXPECT_EQ(duplicationX, 1);
         EXPECT_EQ(duplicationY, 1);
         EXPECT_EQ(s.model->GetGridStep(), 0);
         // Copying and pasting never moved the original bar.
         EXPECT_EQ(BodyOf(bar).left, 96);
     }},

    {"paste without a clipboard or from an empty one does nothing",
     [](Session& s) {
         // A paste from the empty clipboard answers false; so does one with no clipboard at all.
         EXPECT_FALSE(s.Event(EditEvent::Paste, EditTool::Selection, {100, 100}));
         s.model->SetClipboard(nullptr);
         EXPECT_FALSE(s.Event(EditEvent::Paste, EditTool::Selection, {100, 100}));
         s.PlaceBus({100, 100});
         s.Pick({100, 110});
         // Cut needs a clipboard: without one it answers false and removes nothing. Duplicate
         // needs none and still adds a bar.
         EXPECT_FALSE(s.Event(EditEvent::Cut, EditTool::Selection));
         EXPECT_EQ(s.CountIn(PowerSystem::kBuses), 1);
         EXPECT_TRUE(s.Event(EditEvent::Duplicate, EditTool::Selection));
         EXPECT_EQ(s.CountIn(PowerSystem::kBuses), 2);
     }},

    {"the diagram grows by 500 past its edges",
     [](Session& s) {
         // The diagram starts at 2000 x 1000. A bar at x 2010 grows the width by 500 to 2500, with
         // a single scroll-size call to the view.
         s.view.calls.clear();
         s.PlaceBus({2010, 100});
         EXPECT_EQ(s.model->GetDiagramSize(), (Size{2500, 1000}));
         auto sizes = std::count_if(s.view.calls.begin(), s.view.calls.end(),
                                    [](const auto& call) { return call.op == Op::SetScrollSizes; });
         EXPECT_EQ(sizes, 1);
         s.PlaceBus({2100, 100});
         EXPECT_EQ(s.model->GetDiagramSize(), (Size{2500, 1000}));
         // The bar runs from y 990 to y 1030, past the height of 1000, so the height grows to
         // 1500.
         s.PlaceBus({100, 990});
         EXPECT_EQ(s.model->GetDiagramSize(), (Size{2500, 1500}));
         // The bar at x 9000 lies far past the edge, yet the width grows by only one step of 500.
         s.PlaceBus({9000, 100});  // once per placing, however far
         EXPECT_EQ(s.model->GetDiagramSize(), (Size{3000, 1500}));
         // Moving the selection past the edge grows it as well.
         s.Pick({100, 1000});
         s.Key(kKeyDown);
         s.Event(EditEvent::MouseMove, EditTool::Selection, {100, 1600}, MouseFlag::LeftButton);
         EXPECT_EQ(s.model->GetDiagramSize(), (Size{3000, 2000}));
     }},

    {"switching, disconnecting and the dialogs of the current element",
     [](Session& s) {
         SmallNetwork net(s);
         // The event targets the current element, and SmallNetwork leaves none.
         EXPECT_FALSE(s.Event(EditEvent::Switch, EditTool::Selection));  // nothing current
         s.Pick({200, 121});
         EXPECT_TRUE(s.Event(EditEvent::Switch, EditTool::Selection));
         EXPECT_FALSE(net.ab.IsOn());
         // The view's properties callback renames the element. The open-properties message names
         // ab, the current element.
         s.view.propertiesEdit = [](IElement& element) { element.SetName(element.GetName() + "'"); };
         EXPECT_TRUE(s.Event(EditEvent::Properties, EditTool::Selection));
         ASSERT_EQ(s.MessagesOf(kOpenPropertiesMessage).size(), 1u);
         EXPECT_EQ(s.MessagesOf(kOpenPropertiesMessage)[0].element, &net.ab);
         s.view.calls.clear();
         // A context menu on B answers false and sends one tool-state message naming B with second
         // 0.
         EXPECT_FALSE(s.Event(EditEvent::ContextMenu, EditTool::Selection, {300, 110}));
         ASSERT_EQ(s.MessagesOf(kToolStateMessage).size(), 1u);
         EXPECT_EQ(s.MessagesOf(kToolStateMessage)[0].element, &net.b);
         EXPECT_EQ(s.MessagesOf(kToolStateMessage)[0].second, 0);  // not restricted
         // The record still holds the Properties call, so a count of one means the double click
         // sent no further open-properties message.
         EXPECT_TRUE(s.Event(EditEvent::DoubleClick, EditTool::Selection, {300, 110}));
         EXPECT_EQ(s.MessagesOf(kOpenPropertiesMessage).size(), 1u);
         // Disconnect applies to B, which the double click made current: its key list empties and
         // both line ends on it become 0.
         EXPECT_TRUE(s.Event(EditEvent::Disconnect, EditTool::Selection));
         EXPECT_TRUE(net.b.GetKeyList().empty());
         EXPECT_EQ(net.ab.GetEndKeys()[1], 0);
         EXPECT_EQ(net.bc.GetEndKeys()[0], 0);
         // Event id 18 is answered with false.
         EXPECT_FALSE(s.Event(18, EditTool::Selection));
         s.ExpectConsistent();
     }},
};

// Each scenario gets a session of its own. Its consistency is checked once more after the script,
// whatever the script checked itself.
TEST(EditEvents, ScriptedScenarios) {
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        Session session;
        scenario.run(session);
        session.ExpectConsistent();
    }
}

// A free text without words could be neither seen nor picked: a new one
// shows its default name, numbered on, and a click on it picks it.
TEST(EditEvents, ANewFreeTextShowsItsDefaultNameAndCanBePicked) {
    Session s;
    // The two free texts take their names from the text counter in order, starting at Text1.
    IElement& first = s.PlaceOnePort(ElementType::FreeText, {100, 100});
    IElement& second = s.PlaceOnePort(ElementType::FreeText, {100, 300});
    EXPECT_EQ(first.GetName(), "Text1");
    EXPECT_EQ(second.GetName(), "Text2");
    const Rect shown = first.CalcBoundingRect();
    ASSERT_FALSE(shown.IsEmpty());
    s.Event(EditEvent::ClearSelection, EditTool::Selection);
    // A click on the centre of the text's computed rectangle picks it.
    s.Pick({(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2});
    EXPECT_EQ(s.model->GetCurrentElement(), &first);
}

// A press, a drag and a release with the node mover or the selection tool,
// as the view sends them: whatever changed what the file holds marks the
// document (some answer is true), the drag redraws what it changed, and a
// saved and reopened document holds the change. A click changes only what
// is picked, which marks nothing.
TEST(EditEvents, AGestureMarksTheDocumentWhenItChangesWhatTheFileHolds) {
    // tool is the one pressed and dragged; from is the press point and to the drag and release
    // point. A null expectSaved skips the reload check.
    struct Gesture {
        int tool;
        Point from;
        Point to;
        // What the reopened document holds.
        std::function<void(PowerSystem&)> expectSaved;
    };
    // A line from bar a down to a free end at (200, 300), picked.
    auto freeEndedLine = [](Session& s, SmallNetwork& net) -> IElement& {
        s.Click(ElementType::PowerLine, {100, 125});
        IElement& line = *s.model->GetCurrentElement();
        s.Event(EditEvent::MouseMove, ElementType::PowerLine, {200, 300});
        s.Event(EditEvent::DoubleClick, ElementType::PowerLine, {200, 300});
        EXPECT_EQ(line.GetEndKeys()[0], net.a.GetKey());
        EXPECT_EQ(line.GetEndKeys()[1], 0);
        s.Pick({150, 212});
        EXPECT_EQ(s.model->GetCurrentElement(), &line);
        return line;
    };
    struct Case {
        const char* what;
        std::function<Gesture(Session&, SmallNetwork&)> prepare;
        // marks is the expected OR of every answer to the gesture's events.
        bool drags;  // a move with the button held comes between press and release
        bool marks;
    };
    const Case cases[] = {
        {"a bar's lower end dragged 40 down",
         [](Session& s, SmallNetwork& net) {
             s.Pick({100, 110});
             const int key = net.a.GetKey();
             // A's lower end at y 139 is dragged to y 180, so the saved bar runs from 100 to 180:
             // length 80.
             return Gesture{EditTool::MoveNodes, {100, 139}, {100, 180},
                            [key](PowerSystem& saved) { EXPECT_EQ(saved.FindByKey(key)->GetLength(), 80); }};
         },
         true, true},
        {"the free end of a line moved",
         [freeEndedLine](Session& s, SmallNetwork& net) {
             const int key = freeEndedLine(s, net).GetKey();
             return Gesture{EditTool::MoveNodes, {200, 300}, {240, 320}, [key](PowerSystem& saved) {
                                IElement& line = *saved.FindByKey(key);
                                EXPECT_EQ(line.GetConnectionPoint(1), (Point{240, 320}));
                                EXPECT_EQ(line.GetEndKeys()[1], 0);
                            }};
         },
         true, true},
        {"the free end of a line joined to a bar",
         [freeEndedLine](Session& s, SmallNetwork& net) {
             const int key = freeEndedLine(s, net).GetKey();
             const int bar = net.c.GetKey();
             return Gesture{EditTool::MoveNodes, {200, 300}, {500, 120}, [key, bar](PowerSystem& saved) {
                                IElement& line = *saved.FindByKey(key);
                                EXPECT_EQ(line.GetEndKeys()[1], bar);
                                EXPECT_TRUE(HoldsKey(static_cast<Bus&>(*saved.FindByKey(bar)), key));
                                // A joined end is no handle any more.
                                Point snapped;
                                // SnapToEnd returns -1 here, since the end joined to a bar no
                                // longer offers a handle.
                                EXPECT_EQ(line.SnapToEnd(line.GetConnectionPoint(1), snapped), -1);
                            }};
         },
         true, true},
        {"a click on a bar with the selection tool",
         [](Session&, SmallNetwork&) { return Gesture{EditTool::Selection, {300, 110}, {300, 110}, nullptr}; },
         false, false},
        {"a press on a bar's label with the selection tool, a move on the spot and the release",
         [](Session&, SmallNetwork& net) {
             // On the grid, as the view sends points while the button is down.
             const Rect label = static_cast<EEElement&>(net.b).GetLabel(0)->GetRect();
             // Each coordinate is rounded up to the next multiple of 10. For a label at x 283 that
             // is x 290, which the check confirms still lies in the label.
             const Point on{(label.left + 9) / 10 * 10, (label.top + 9) / 10 * 10};
             EXPECT_TRUE(label.Contains(on));
             return Gesture{EditTool::Selection, on, on, nullptr};
         },
         true, false},
        {"the node mover pressed and released on a bar's end",
         [](Session& s, SmallNetwork&) {
             s.Pick({100, 110});
             return Gesture{EditTool::MoveNodes, {100, 139}, {100, 139}, nullptr};
         },
         false, false},
        {"the node mover pressed on a line's free end, held on the spot and released",
         [freeEndedLine](Session& s, SmallNetwork& net) {
             freeEndedLine(s, net);
             return Gesture{EditTool::MoveNodes, {200, 300}, {200, 300}, nullptr};
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        SmallNetwork net(s);
        const Gesture g = c.prepare(s, net);
        // The press's answer starts the OR. Each later event is the left operand of ||, so it is
        // always sent, even when marked is already true.
        bool marked = s.Click(g.tool, g.from);
        if (c.drags) {
            // The record is cleared before the drag, so the redraw check sees only the calls the
            // drag made.
            s.view.calls.clear();
            marked = s.Event(EditEvent::MouseMove, g.tool, g.to, MouseFlag::LeftButton) || marked;
        }
        if (c.drags && c.marks) {
            // What the drag changed is drawn before the button is let go.
            const auto invalidated = std::find_if(s.view.calls.begin(), s.view.calls.end(), [&g](const auto& call) {
                // The invalidated rectangle must contain the drag's end point, and an Update must
                // follow it before the release.
                return call.op == Op::InvalidateRect && call.rect.Contains(g.to);
            });
            EXPECT_NE(invalidated, s.view.calls.end());
            EXPECT_TRUE(std::any_of(invalidated, s.view.calls.end(), [](const auto& call) { return call.op == Op::Update; }));
        }
        // The release carries no flags, as a button-up sends none.
        marked = s.Event(EditEvent::ButtonUp, g.tool, g.to, 0) || marked;
        EXPECT_EQ(marked, c.marks);
        s.ExpectConsistent();
        if (!g.expectSaved) continue;
        // Saves the edited model and loads it into a fresh model, so the change must survive a
        // round trip through the document format.
        DocumentModel reopened;
        reopened.Load(s.model.Save());
        g.expectSaved(*reopened);
    }
}

// Any order of events leaves the lists, keys and selection consistent and
// touches no element after it is gone (the sanitizers watch).
TEST(EditEvents, RandomScriptsKeepTheModelConsistent) {
    // The selection tool is listed three times, so it is drawn three times as often as any other
    // tool.
    const int tools[] = {EditTool::Selection, EditTool::Selection, EditTool::Selection, EditTool::MoveAll,
                         EditTool::MoveNodes, ElementType::Bus, ElementType::HorizontalBus,
                         ElementType::ConnectionNode, ElementType::Load, ElementType::Generator,
                         ElementType::PowerLine, ElementType::Transformer, ElementType::FreeLine,
                         ElementType::ArrowedFreeLine, ElementType::CircuitBreaker, ElementType::PolygonElement,
                         ElementType::FreeText, ElementType::SystemInfo};
    const int keys[] = {kKeyLeft, kKeyRight, kKeyDown, kKeyDelete};
    // Thirty fixed seeds give the same scripts on every run, and each failure is traced with the
    // seed that made it.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Draws a value from 0 to below-1 by taking the generator's output modulo below.
        auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
        Session s;
        int tool = EditTool::Selection;
        for (int step = 0; step < 400; ++step) {
            // One step in eight switches to a new tool; the others keep the last one.
            if (pick(8) == 0) tool = tools[pick(std::size(tools))];
            // On a coarse grid, so that clicks meet what earlier clicks made.
            const Point at{pick(12) * 20, pick(8) * 20};
            // Draws event ids from 0 to 18. Key and SelectInRect need their own argument forms,
            // and every other id goes through Event with the drawn point.
            const int event = pick(19);
            if (event == EditEvent::Key) {
                // The repeat count is 1 one time in three and 0 otherwise, so single and held
                // presses both occur.
                s.Key(keys[pick(std::size(keys))], pick(3) == 0 ? 1 : 0);
            } else if (event == EditEvent::SelectInRect) {
                Rect band{at.x - 60, at.y - 60, at.x + 60, at.y + 60};
                // A 120-unit band centred on the drawn point, passed the way the band scenarios
                // pass it.
                s.model->HandleEditEvent(event, tool, 0, nullptr, &s.view, &band);
            } else {
                // Half the presses add Shift to the left button, so toggling picks get exercised
                // too.
                s.Event(event, tool, at, pick(2) == 0 ? MouseFlag::LeftButton : MouseFlag::LeftButton | MouseFlag::Shift);
            }
            s.ExpectConsistent();
            // Returns at the first failure, so one broken invariant is reported once instead of at
            // every remaining step and seed.
            if (HasFailure()) return;
        }
    }
}

}  // namespace
