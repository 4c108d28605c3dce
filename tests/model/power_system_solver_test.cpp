// The power flow's host road and the continuation run through the solver
// library, on public test networks drawn as models.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cdf_host_records.h"
#include "cdf_model.h"
#include "document_model.h"
#include "element_list.h"
#include "element_type.h"
#include "generator.h"
#include "load.h"
#include "memory_record_cursor.h"
#include "one_port_fixture.h"
#include "recording_drawing_context.h"
#include "recording_message_sink.h"
#include "recording_prompt.h"
#include "recording_view.h"
#include "scratch_folder.h"
#include "shunt.h"
#include "solver_double.h"
#include "solver_interface.h"
#include "variable_bank.h"

namespace {

struct ReferenceBus {
    double voltage;  // p.u.
    double angle;    // degrees
};

// bus,type_in,type_out,vm_pu,va_deg,pg_mw,qg_mvar
std::map<int, ReferenceBus> ReadReference(const std::string& path) {
    // ReadReference reads a bus results table. The first getline drops the header row, and each
    // later row becomes one map entry keyed by bus number. A file that cannot be opened yields an
    // empty map, because the first getline already fails.
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    std::map<int, ReferenceBus> buses;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        // Parses with the classic locale, so a decimal point is read as '.' whatever the global
        // locale is.
        in.imbue(std::locale::classic());
        int number = 0, typeIn = 0, typeOut = 0;
        double v = 0, a = 0;
        // Swallows each separating comma between the numeric fields.
        char comma;
        in >> number >> comma >> typeIn >> comma >> typeOut >> comma >> v >> comma >> a;
        // Only voltage and angle are kept; the type and generator columns are read past and
        // dropped. A repeated bus number overwrites the earlier row.
        buses[number] = {v, a};
    }
    return buses;
}

// Reads the whole file as raw bytes. Binary mode keeps line endings untranslated, and a missing
// file gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Searches the bus list in order for the first display name that matches, and throws when none
// does, so a renamed sample bus fails the test at once.
Bus& BusNamed(PowerSystem& model, const std::string& name) {
    for (const auto& [key, bus] : model.List(PowerSystem::kBuses).Entries())
        if (bus->GetName() == name) return *dynamic_cast<Bus*>(bus);
    throw std::runtime_error("no bus " + name);
}

// The sample network, with a one-port of the kind made by its tool at bus
// 14 as a user clicks it beside the bar.
struct SampleWithOnePort {
    // Loads the sample and places one Kind at the drawing point beside bus 14. Calling it twice on
    // one instance would load the sample again.
    template <typename Kind>
    Kind& AtBus14() {
        model.Load(ReadBytes(EXAMPLES_DIR "/ieee14.pf"));
        bus14 = &BusNamed(*model, "Bus 14");
        Kind& made = PlaceOnePort<Kind>(*model, Point{855, 115});
        // Checks that the placed element's first end is bus 14. A shifted drawing then fails here,
        // not in the later voltage comparisons.
        if (made.GetEndKeys()[0] != bus14->GetKey()) throw std::logic_error("the one-port missed bus 14");
        return made;
    }
    // Flattens the results into pairs: voltage, then angle, for each bus in list order. Comparing
    // two such vectors entry by entry needs both models to list their buses in the same order.
    std::vector<double> Voltages() const {
        std::vector<double> values;
        for (const auto& [key, bus] : model->List(PowerSystem::kBuses).Entries()) {
            values.push_back(bus->GetValues()[Bus::kVoltage]);
            values.push_back(bus->GetValues()[Bus::kAngle]);
        }
        return values;
    }
    DocumentModel model;
    // Set by AtBus14; null before it runs.
    Bus* bus14 = nullptr;
};

// A bank placed from the palette starts with the step list (0, 0.0), which
// says nothing of which way its steps move the voltage: its kind does. On
// bus 14 of the sample (1.0355 p.u. without a bank), 8 steps of 3 Mvar and
// a band above that voltage for the capacitors, below it for the reactors.
TEST(PowerSystemSolver, ANewBankSwitchesIntoItsBandAsTheFixedShuntOfItsStep) {
    // One bank kind with the voltage band written onto bus 14.
    struct Case {
        const char* name;
        bool capacitor;
        double minVoltage, maxVoltage;
    };
    // Both bands exclude the 1.0355 p.u. the bus has without a bank. The capacitor's band lies
    // above it and the reactor's band below, so each bank must switch at least one step to reach
    // its band.
    for (const Case& c : {Case{"capacitor bank", true, 1.05, 1.07}, Case{"reactor bank", false, 1.00, 1.02}}) {
        SCOPED_TRACE(c.name);
        SampleWithOnePort banked;
        // Binding a VariableReactorBank to VariableBank& here requires the reactor bank to derive
        // from VariableBank.
        VariableBank& bank = c.capacitor ? banked.AtBus14<VariableBank>() : banked.AtBus14<VariableReactorBank>();
        // The single palette entry is the (0, 0.0) step of the comment above.
        ASSERT_EQ(bank.GetSteps().size(), 1u);
        // As the bank's dialog keeps them: a reactor's steps negative.
        bank.Steps().push_back({8, c.capacitor ? 3.0 : -3.0});
        double* v = banked.bus14->GetValues();
        // Placing the bank turned bus 14 into a bank bus; the band is read from the bus's own
        // values.
        ASSERT_EQ(v[Bus::kKind], Bus::kBankKind);
        v[Bus::kMinVoltage] = c.minVoltage;
        v[Bus::kMaxVoltage] = c.maxVoltage;
        // RunSolver answers 1 on a successful solve.
        ASSERT_EQ(banked.model->RunSolver(nullptr, nullptr, nullptr), 1);
        // After the solve, the first step entry holds the number of steps switched in.
        const int step = bank.GetSteps()[0].count;
        EXPECT_GT(step, 0);
        EXPECT_GE(v[Bus::kVoltage], c.minVoltage);
        EXPECT_LE(v[Bus::kVoltage], c.maxVoltage);

        SampleWithOnePort fixed;
        IElement& shunt = c.capacitor ? static_cast<IElement&>(fixed.AtBus14<Capacitor>())
                                      : static_cast<IElement&>(fixed.AtBus14<Reactor>());
        // A fixed shunt of the same total. For example, 4 switched steps give +12 Mvar for a
        // capacitor or -12 Mvar for a reactor.
        shunt.GetValues()[Shunt::kQ] = (c.capacitor ? 3.0 : -3.0) * step;
        ASSERT_EQ(fixed.model->RunSolver(nullptr, nullptr, nullptr), 1);
        const std::vector<double> banks = banked.Voltages(), shunts = fixed.Voltages();
        ASSERT_EQ(banks.size(), shunts.size());
        // Even indexes are voltages and odd ones angles; the index is printed so a failure names
        // the entry.
        for (std::size_t i = 0; i < banks.size(); ++i) EXPECT_NEAR(banks[i], shunts[i], 1e-5) << i;
    }
}

TEST(PowerSystemSolver, PublicCasesSolveByTheHostRoad) {
    // Each case is drawn from its CDF file, solved by the host, then compared bus by bus with its
    // CSV reference.
    for (const char* name : {"case14", "case30", "case118"}) {
        SCOPED_TRACE(name);
        CdfModel drawn(std::string(TEST_DATA_DIR "/") + name + ".cdf");
        RecordingMessageSink sink;
        drawn.model().SetMessageSink(&sink);
        ASSERT_EQ(drawn.model().RunSolver(nullptr, nullptr, nullptr), 1);
        const auto reference = ReadReference(std::string(TEST_DATA_DIR "/") + name + "-noqlim-bus.csv");
        // Equal sizes mean every reference bus has a drawn counterpart and no drawn bus lacks one.
        ASSERT_EQ(reference.size(), drawn.Buses().size());
        for (const auto& [number, bus] : drawn.Buses()) {
            SCOPED_TRACE(number);
            // The tolerances are 1e-4 p.u. on voltage and 0.01 degree on angle.
            EXPECT_NEAR(bus->GetValues()[Bus::kVoltage], reference.at(number).voltage, 1e-4);
            EXPECT_NEAR(bus->GetValues()[Bus::kAngle], reference.at(number).angle, 0.01);
        }
        // The host must end bus grouping once the run is over.
        EXPECT_FALSE(drawn.model().IsGroupingBuses());
    }
}

// Switching a bus off after a solve leaves its old voltage on the diagram
// greyed until the next solve; its name stays as it was.
TEST(PowerSystemSolver, ResultsOfANetworkChangedSinceItsSolveAreGreyed) {
    CdfModel drawn(TEST_DATA_DIR "/case14.cdf");
    PowerSystem& model = drawn.model();
    RecordingView view;
    model.SetView(&view);
    ASSERT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
    Bus& bus = drawn.BusNumbered(14);
    // Draws the whole diagram into a recorder and returns the text colour of the first text call
    // whose string matches. A missing label records a failure and returns a default colour.
    auto colourOf = [&](const std::string& text) {
        RecordingDrawingContext dc;
        model.Draw(dc, nullptr);
        for (const auto& call : dc.Of(RecordingDrawingContext::Op::Text)) {
            if (call.text == text) return call.state.textColor;
        }
        ADD_FAILURE() << "no label " << text;
        return ColorRef{};
    };
    const std::string name = bus.GetName();
    // Label 1 of a bus carries its solved voltage text.
    const std::string voltage = bus.GetLabel(1)->GetText();
    const ColorRef shown = colourOf(voltage);
    const ColorRef nameShown = colourOf(name);
    EXPECT_FALSE(model.ResultsStale());

    const Point onBar = bus.GetCenter();
    // A button press on the bar selects the bus; Switch then acts on it.
    model.HandleEditEvent(EditEvent::ButtonDown, EditTool::Selection, 0, &onBar, &view);
    ASSERT_TRUE(model.HandleEditEvent(EditEvent::Switch, EditTool::Selection, 0, nullptr, &view));
    ASSERT_FALSE(bus.IsOn());
    EXPECT_TRUE(model.ResultsStale());
    // The selection is cleared before colours are compared again, because the first readings were
    // taken with nothing selected.
    model.HandleEditEvent(EditEvent::ClearSelection, EditTool::Selection, 0, nullptr, &view);
    EXPECT_NE(colourOf(voltage), shown);
    EXPECT_EQ(colourOf(name), nameShown);
    EXPECT_TRUE(model.ResultsStale());  // neither selecting nor drawing makes them valid again

    // The second switch turns the bus back on. It stays stale until the solve that follows.
    model.HandleEditEvent(EditEvent::ButtonDown, EditTool::Selection, 0, &onBar, &view);
    model.HandleEditEvent(EditEvent::Switch, EditTool::Selection, 0, nullptr, &view);
    model.HandleEditEvent(EditEvent::ClearSelection, EditTool::Selection, 0, nullptr, &view);
    ASSERT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(model.ResultsStale());
    // The label is read again because a new solve may write new voltage text.
    EXPECT_EQ(colourOf(bus.GetLabel(1)->GetText()), shown);
}

// The file does not tell whether its results were out of date when it was
// saved: a reopened document shows them greyed until its next solve. A
// remote copy shows what the server solved.
TEST(PowerSystemSolver, ResultsReopenedFromAFileAreGreyedUntilTheNextSolve) {
    // Looks the bus up by key on each call, so the same lambda serves both the solved model and
    // the reopened copy, which holds different objects.
    auto voltageColour = [](PowerSystem& model, int busKey) {
        const std::string voltage = static_cast<Bus&>(*model.FindByKey(busKey)).GetLabel(1)->GetText();
        RecordingDrawingContext dc;
        model.Draw(dc, nullptr);
        for (const auto& call : dc.Of(RecordingDrawingContext::Op::Text)) {
            if (call.text == voltage) return call.state.textColor;
        }
        ADD_FAILURE() << "no label " << voltage;
        return ColorRef{};
    };
    CdfModel drawn(TEST_DATA_DIR "/case14.cdf");
    PowerSystem& model = drawn.model();
    RecordingView view;
    model.SetView(&view);
    ASSERT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
    const int busKey = drawn.BusNumbered(14).GetKey();
    const ColorRef current = voltageColour(model, busKey);
    // Finds the load whose first end is bus 14.
    const ElementList& loads = model.List(PowerSystem::kLoads);
    const auto load = std::find_if(loads.Entries().begin(), loads.Entries().end(),
                                   [busKey](const auto& entry) { return entry.second->GetEndKeys()[0] == busKey; });
    ASSERT_NE(load, loads.Entries().end());
    // The load is made current directly, without a click, and Switch acts on the current element.
    model.SetCurrentElement(load->second);
    ASSERT_TRUE(model.HandleEditEvent(EditEvent::Switch, EditTool::Selection, 0, nullptr, &view));
    const ColorRef greyed = voltageColour(model, busKey);
    // The switch has greyed the bus's results before the document is saved.
    ASSERT_NE(greyed, current);
    // An archive in storing mode collects the serialized bytes for the two reloads below.
    Archive saved = Archive::ForStoring();
    model.Serialize(saved);

    DocumentModel reopened;
    RecordingView reopenedView;
    reopened->SetView(&reopenedView);
    reopened.Load(saved.Bytes());
    EXPECT_TRUE(reopened->ResultsStale());
    // The reopened copy shows the same grey that the edited original showed.
    EXPECT_EQ(voltageColour(*reopened, busKey), greyed);
    ASSERT_EQ(reopened->RunSolver(nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(reopened->ResultsStale());
    EXPECT_EQ(voltageColour(*reopened, busKey), current);

    // The same bytes loaded as a remote copy are not marked stale.
    DocumentModel received;
    received.Load(saved.Bytes());
    received->SetRemote(true);
    EXPECT_FALSE(received->ResultsStale());
}

// Every editing event against the results of the last solve: switching,
// disconnecting, joining, adding, removing and a properties dialog whose OK
// changed the element grey them; selecting, moving and a dialog that changed nothing
// (Cancel, or OK without a change) leave them valid. The event's answer says
// whether the document changed: moves do, without greying anything.
TEST(PowerSystemSolver, OnlyEditsThatChangeTheNetworkGreyTheResults) {
    // Each case gets a freshly solved case14, so staleness and the event's answer reflect that one
    // edit alone.
    struct Editing {
        Editing() {
            model.SetView(&view);
            model.SetClipboard(&clipboard);
            EXPECT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
            RecordingDrawingContext dc;
            model.Draw(dc, nullptr);  // as shown, so that a click finds the bus
        }
        // The model is told to drop the clipboard before members are destroyed. The model is
        // destroyed before the clipboard member, since members are destroyed in reverse order.
        ~Editing() { model.SetClipboard(nullptr); }
        // The tool defaults to Selection and the point to the origin. A pointer to the local copy
        // of the point is handed on.
        bool Event(int event, int tool = EditTool::Selection, Point at = {}, int flags = 0) {
            return model.HandleEditEvent(event, tool, flags, &at, &view);
        }
        // A left-button press on the bar must make bus 14 the current element. Its answer is the
        // press's own change flag.
        bool Pick() {
            const bool changed = Event(EditEvent::ButtonDown, EditTool::Selection, onBar, MouseFlag::LeftButton);
            EXPECT_EQ(model.GetCurrentElement(), &bus);
            return changed;
        }
        // Selects the bus, then sends the given event; only the second event's answer is returned.
        bool PickAnd(int event, Point at = {}, int flags = 0) {
            Pick();
            return Event(event, EditTool::Selection, at, flags);
        }
        // Scripts the recording view's dialog: whether it answers OK and which edit it makes to
        // the element while open.
        bool Properties(bool ok, std::function<void(IElement&)> edit) {
            view.propertiesAnswer = ok;
            view.propertiesEdit = std::move(edit);
            return PickAnd(EditEvent::Properties);
        }

        // Declaration order matters: model and bus are bound from drawn, onBar from bus, and aside
        // lies 40 units right of the bar.
        RecordingView view;
        ElementList clipboard;
        CdfModel drawn{TEST_DATA_DIR "/case14.cdf"};
        PowerSystem& model = drawn.model();
        Bus& bus = drawn.BusNumbered(14);
        const Point onBar = bus.GetCenter();
        const Point aside{onBar.x + 40, onBar.y};
    };
    // Key codes passed in the flags argument of Key events.
    constexpr int kKeyRight = 39;
    constexpr int kKeyDelete = 46;
    // Writes a NaN into the element's angle slot through its value span. Because NaN never equals
    // itself, the two NaN cases below differ only in whether the NaN was there before the dialog
    // opened.
    auto setNan = [](IElement& element) {
        std::span<double> values;
        std::vector<std::uint8_t>* flags = nullptr;
        element.GetValuesAndFlags(values, flags);
        values[Bus::kAngle] = std::nan("");
    };
    // changed is the expected answer of the edit; greys is the expected staleness afterwards.
    struct Case {
        const char* what;
        std::function<bool(Editing&)> edit;  // answers the event's answer
        bool changed;
        bool greys;
    };
    const Case cases[] = {
        {"selecting the bus", [](Editing& e) { return e.Pick(); }, false, false},
        {"selecting by a band", [](Editing& e) {
             // A 10 by 10 band centred on the bar selects the bus. This is answered as a change
             // without greying.
             const Rect band{e.onBar.x - 5, e.onBar.y - 5, e.onBar.x + 5, e.onBar.y + 5};
             return e.model.HandleEditEvent(EditEvent::SelectInRect, EditTool::Selection, 0, nullptr, &e.view, &band);
         }, true, false},
        {"clearing the selection", [](Editing& e) { return e.PickAnd(EditEvent::ClearSelection); }, false, false},
        {"dragging the bus", [](Editing& e) {
             return e.PickAnd(EditEvent::MouseMove, e.aside, MouseFlag::LeftButton);
         }, true, false},
        {"moving the bus by a key", [](Editing& e) { return e.PickAnd(EditEvent::Key, {}, kKeyRight); }, true, false},
        {"moving the whole diagram", [](Editing& e) {
             // The MoveAll tool presses on the bar and drags 40 units right, which moves the whole
             // diagram.
             e.Event(EditEvent::ButtonDown, EditTool::MoveAll, e.onBar, MouseFlag::LeftButton);
             return e.Event(EditEvent::MouseMove, EditTool::MoveAll, e.aside, MouseFlag::LeftButton);
         }, true, false},
        {"copying", [](Editing& e) { return e.PickAnd(EditEvent::Copy); }, false, false},
        {"fill and font", [](Editing& e) {
             // The view's fill and font dialog answers a new colour. The document changes, but the
             // network does not.
             e.view.fillAndFontAnswer = ColorRef{0x123456};
             return e.PickAnd(EditEvent::FillAndFont);
         }, true, false},
        {"Properties, Cancel", [](Editing& e) { return e.Properties(false, nullptr); }, false, false},
        {"Properties, Cancel after the dialog mended a value as it opened", [](Editing& e) {
             // The dialog renames the element while open, but Cancel must undo that as a change.
             return e.Properties(false, [](IElement& element) { element.SetName(element.GetName() + "'"); });
         }, false, false},
        {"Properties, OK without a change", [](Editing& e) { return e.Properties(true, nullptr); }, false, false},
        {"Properties, OK keeping a NaN", [&](Editing& e) { return e.Properties(true, setNan); }, true, true},
        {"Properties, OK with the NaN it had", [&](Editing& e) {
             // The NaN is already in place before the dialog opens, so OK finds nothing new.
             setNan(e.bus);
             return e.Properties(true, nullptr);
         }, false, false},
        {"Properties, OK with a new name", [](Editing& e) {
             return e.Properties(true, [](IElement& element) { element.SetName("Renamed"); });
         }, true, true},
        {"double click, OK with a new name", [](Editing& e) {
             e.Pick();
             e.view.propertiesEdit = [](IElement& element) { element.SetName("Renamed"); };
             return e.Event(EditEvent::DoubleClick, EditTool::Selection, e.onBar);
         }, true, true},
        {"switching", [](Editing& e) { return e.PickAnd(EditEvent::Switch); }, true, true},
        {"disconnecting", [](Editing& e) { return e.PickAnd(EditEvent::Disconnect); }, true, true},
        {"deleting by the key", [](Editing& e) { return e.PickAnd(EditEvent::Key, {}, kKeyDelete); }, true, true},
        {"deleting the current element", [](Editing& e) { return e.PickAnd(EditEvent::DeleteCurrent); }, true, true},
        {"cutting", [](Editing& e) { return e.PickAnd(EditEvent::Cut); }, true, true},
        {"pasting", [](Editing& e) {
             // Copying fills the clipboard, and the paste lands 400 units right of the bar.
             e.PickAnd(EditEvent::Copy);
             return e.Event(EditEvent::Paste, EditTool::Selection, {e.onBar.x + 400, e.onBar.y});
         }, true, true},
        {"duplicating", [](Editing& e) { return e.PickAnd(EditEvent::Duplicate); }, true, true},
        {"joining a line's free end to a bus with the node mover", [](Editing& e) {
             // Finds a line whose second end is bus 14 and remembers that end's point before
             // disconnecting it.
             const auto& branches = e.drawn.Branches();
             PowerLine& line = **std::find_if(branches.begin(), branches.end(), [&e](const PowerLine* branch) {
                 return branch->GetEndKeys()[1] == e.bus.GetKey();
             });
             const Point end = line.GetConnectionPoint(1);
             line.DisconnectAll();  // as a file may hold it: the results still belong to the network
             line.SetSelected(true);
             // The line must be selected and current for the node mover to take its free end.
             e.model.AddToSelection(&line);
             e.model.SetCurrentElement(&line);
             // Press on the free end, drag away, drag back and release on it: the end rejoins bus
             // 14. The answers of all four events are ORed.
             bool changed = e.Event(EditEvent::ButtonDown, EditTool::MoveNodes, end, MouseFlag::LeftButton);
             changed |= e.Event(EditEvent::MouseMove, EditTool::MoveNodes, {end.x + 40, end.y + 40},
                                MouseFlag::LeftButton);
             changed |= e.Event(EditEvent::MouseMove, EditTool::MoveNodes, end, MouseFlag::LeftButton);
             changed |= e.Event(EditEvent::ButtonUp, EditTool::MoveNodes, end);
             EXPECT_EQ(line.GetEndKeys()[1], e.bus.GetKey());
             return changed;
         }, true, true},
        {"placing a load", [](Editing& e) {
             // A press with the Load tool places a new load 400 units right of the bar.
             return e.Event(EditEvent::ButtonDown, ElementType::Load, {e.onBar.x + 400, e.onBar.y},
                            MouseFlag::LeftButton);
         }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editing e;
        // Each case starts from valid results.
        ASSERT_FALSE(e.model.ResultsStale());
        EXPECT_EQ(c.edit(e), c.changed);
        EXPECT_EQ(e.model.ResultsStale(), c.greys);
    }
}

// S1 -connector- S2 -line- L1 -breaker- L2, the slack at S1 and a load at
// L2; its twin has the line alone between a slack and a load bus.
TEST(PowerSystemSolver, GroupedBusesSolveLikeTheirMergedTwin) {
    // Adds a bus at 110 with setpoint 1.02, hangs a generator on it and makes it the swing bus.
    auto slackWithGenerator = [](DrawnNetwork& net, const char* name) -> Bus& {
        Bus& bus = net.AddBus(name, 110.0, 1.02);
        net.Hang<Generator>(bus, 10);
        bus.GetValues()[Bus::kKind] = Bus::kSwingKind;
        return bus;
    };
    // Gives the load both P and its constant-power part at 50, and both Q and its constant-power
    // part at 20.
    auto loadOn = [](DrawnNetwork& net, Bus& bus) {
        double* v = net.Hang<Load>(bus, 20).GetValues();
        v[Load::kP] = v[Load::kPConstantPower] = 50.0;
        v[Load::kQ] = v[Load::kQConstantPower] = 20.0;
    };
    // The twin is S joined to L by one line, with the load on L.
    DrawnNetwork twin;
    Bus& twinLoad = twin.AddBus("L");
    twin.Join<PowerLine>(slackWithGenerator(twin, "S"), twinLoad, 20);
    loadOn(twin, twinLoad);
    ASSERT_EQ(twin.model().RunSolver(nullptr, nullptr, nullptr), 1);

    DrawnNetwork net;
    RecordingView view;
    net.model().SetView(&view);
    Bus& s1 = slackWithGenerator(net, "S1");
    Bus& s2 = net.AddBus("S2");
    Bus& l1 = net.AddBus("L1");
    Bus& l2 = net.AddBus("L2");
    // The connector joins S1 to S2 and the closed breaker joins L1 to L2. The solved voltages must
    // then match the twin, where each pair is one bus.
    net.Join<Connector>(s1, s2, 5);
    net.Join<PowerLine>(s2, l1, 20);
    CircuitBreaker& breaker = net.Join<CircuitBreaker>(l1, l2, 35);
    breaker.SetOn(true);
    loadOn(net, l2);
    ASSERT_EQ(net.model().RunSolver(nullptr, nullptr, nullptr), 1);

    const double v = twinLoad.GetValues()[Bus::kVoltage];
    // The load must pull its bus below 1 p.u., so matching the twin is not trivially met by a flat
    // start.
    ASSERT_LT(v, 1.0);
    for (Bus* bus : {&l1, &l2}) {
        EXPECT_NEAR(bus->GetValues()[Bus::kVoltage], v, 1e-9);
        EXPECT_NEAR(bus->GetValues()[Bus::kAngle], twinLoad.GetValues()[Bus::kAngle], 1e-9);
    }
    // S2 is held at the slack setpoint through the connector.
    EXPECT_NEAR(s2.GetValues()[Bus::kVoltage], 1.02, 1e-9);
    // Within the solver's mismatch tolerance (1e-4 p.u.).
    EXPECT_NEAR(breaker.GetValues()[SwitchData::kP], 50.0, 0.01);
    EXPECT_NEAR(breaker.GetValues()[SwitchData::kQ], 20.0, 0.01);
    EXPECT_FALSE(net.model().IsGroupingBuses());
    ASSERT_FALSE(view.calls.empty());
    // The host's last call on the view invalidates the whole diagram, so every result is redrawn.
    EXPECT_EQ(view.calls.back().op, RecordingView::Op::InvalidateAll);
}

TEST(PowerSystemSolver, ExportingThroughTheSolverAlsoAppliesTheResults) {
    ScratchFolder folder("solver_binding_export");
    // The second argument of RunSolver names a case file to export during the run.
    const std::string path = (folder / "case14.cdf").string();
    CdfModel drawn(TEST_DATA_DIR "/case14.cdf");
    ASSERT_EQ(drawn.model().RunSolver(nullptr, path.c_str(), nullptr), 1);
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    // The exported run still writes results back: bus 14 reads 1.0355 p.u., the same figure the
    // bank test starts from.
    EXPECT_NEAR(drawn.BusNumbered(14).GetValues()[Bus::kVoltage], 1.0355, 1e-4);
}

// A -connector- B -line- C: the group takes number 4, the first that no bus
// carries, in the exported file.
TEST(PowerSystemSolver, AnExportedGroupTakesAFreeBusNumber) {
    ScratchFolder folder("solver_binding_export_group");
    const std::string path = (folder / "grouped.cdf").string();
    DrawnNetwork net;
    // A and B are joined by a connector and should be exported as one group.
    Bus& a = net.AddBus("A");
    Bus& b = net.AddBus("B");
    Bus& c = net.AddBus("C");
    net.Hang<Generator>(a, 10);
    a.GetValues()[Bus::kKind] = Bus::kSwingKind;
    net.Join<Connector>(a, b, 5);
    net.Join<PowerLine>(b, c, 20);
    double* load = net.Hang<Load>(c, 20).GetValues();
    load[Load::kP] = load[Load::kPConstantPower] = 20.0;
    ASSERT_EQ(net.model().RunSolver(nullptr, path.c_str(), nullptr), 1);
    std::ifstream file(path);
    std::vector<std::string> numbers;
    for (std::string line; std::getline(file, line);)
        if (line.size() > 4 && line.find("BUS DATA") == std::string::npos) numbers.push_back(line.substr(0, 4));
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "   4"), numbers.end());
    // No number field may read as four asterisks.
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), "****"), numbers.end());
    EXPECT_LT(c.GetValues()[Bus::kVoltage], 1.0);
    // B stays near A's voltage through the connector, while the load pulls C below 1 p.u.
    EXPECT_GT(b.GetValues()[Bus::kVoltage], 0.99);
}

// A case file or continuation table that cannot be written fails the run,
// and the sink says which file and why.
TEST(PowerSystemSolver, AFileThatCannotBeWrittenFailsTheRunAndSaysWhy) {
    // Each case tries to write where it cannot: /dev/full fails writes with ENOSPC, and the folder
    // path names a directory that was never made.
    ScratchFolder folder("solver_binding_unwritable");
    const std::string missingFolder = (folder / "absent" / "case14.cdf").string();
    struct Case {
        const char* what;
        std::string path;
        bool continuation;
        const char* reason;
    };
    const Case cases[] = {
        {"export on a full disk", "/dev/full", false, "No space left on device"},
        {"export into a missing folder", missingFolder, false, "No such file or directory"},
        {"continuation table on a full disk", "/dev/full", true, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CdfModel drawn(TEST_DATA_DIR "/case14.cdf", false);
        RecordingMessageSink sink;
        drawn.model().SetMessageSink(&sink);
        // Runs the case's road: a continuation that writes its table to the path, or a solve that
        // exports a case file to it.
        const int answer = c.continuation ? drawn.model().RunContinuation(c.path.c_str(), false, 0.0)
                                          : drawn.model().RunSolver(nullptr, c.path.c_str(), nullptr);
        EXPECT_EQ(answer, 0);
        // A Failure-level message must name both the path and the system's reason text.
        const auto failure = std::find_if(sink.messages.begin(), sink.messages.end(), [&](const auto& m) {
            return m.level == IMessageSink::Failure && m.text.find(c.path) != std::string::npos &&
                   m.text.find(c.reason) != std::string::npos;
        });
        EXPECT_NE(failure, sink.messages.end());
        // Grouping must end even when the run fails.
        EXPECT_FALSE(drawn.model().IsGroupingBuses());
    }
}

// A factory that yields no solver.
ISolver* NoSolver() { return nullptr; }

TEST(PowerSystemSolver, WithoutASolverEveryRoadFailsWithTheMessage) {
    DrawnNetwork net;
    RecordingPrompt prompt;
    net.model().SetPrompt(&prompt);
    // With this factory, every road finds no solver.
    net.model().SetSolverFactory(&NoSolver);
    EXPECT_EQ(net.model().RunSolver(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(net.model().RunContinuation("pv.txt", false, 0.0), 0);
    EXPECT_EQ(net.model().RunContinuation(nullptr, true, 500.0), 0);
    // Exactly one prompt box for each of the three runs, each with the same text.
    ASSERT_EQ(prompt.boxes.size(), 3u);
    for (const auto& box : prompt.boxes)
        EXPECT_EQ(box.text, "Cannot load Quellmark library!!!\nPlease reinstall application.");
    EXPECT_FALSE(net.model().IsGroupingBuses());
}

// A solver that answers as a test scripts it and counts its releases.
class ScriptedSolver final : public SolverDouble {
public:
    // How Attach answers: 1, 0, or an exception.
    enum class Answer { Solves, Fails, Throws };
    Answer attach = Answer::Solves;
    MemoryRecordCursor results;
    // Set by every Attach call, however it answers.
    bool groupingSeen = false;

    // Turns grouping on at the source before answering, so each way out can check that the host
    // turned it off again. The throwing case throws only after grouping is on.
    int Attach(IRecordCursor* source, IMessageSink*, int) override {
        source->SetGroupBuses(true);
        groupingSeen = true;
        if (attach == Answer::Throws) throw std::runtime_error("scripted");
        return attach == Answer::Solves ? 1 : 0;
    }
    // Hands the host whatever records the test queued in results.
    IRecordCursor* GetResultCursor() override { return &results; }
};

// The factory is a plain function, so it reaches the test's solver through this pointer.
// ScriptedRun sets it and clears it.
ScriptedSolver* scripted = nullptr;
ISolver* MakeScripted() { return scripted; }

// Buses A, B, C and lines A-B, B-C.
struct ScriptedRun {
    // The pointer is set before the factory that reads it is installed.
    ScriptedRun() {
        scripted = &solver;
        a = &net.AddBus("A");
        b = &net.AddBus("B");
        c = &net.AddBus("C");
        ab = &net.Join<PowerLine>(*a, *b, 10);
        bc = &net.Join<PowerLine>(*b, *c, 20);
        net.model().SetSolverFactory(&MakeScripted);
    }
    ~ScriptedRun() { scripted = nullptr; }
    // Queues a bus result carrying only a key and a voltage. Other fields keep the record's
    // defaults.
    void AddBusResult(int key, double v) {
        BusRecord r;
        r.key = key;
        r.voltage = v;
        solver.results.buses.push_back(r);
    }
    // Queues a branch result carrying only a key and the sending-end P.
    void AddBranchResult(int key, double pFrom) {
        BranchRecord r;
        r.key = key;
        r.pFrom = pFrom;
        solver.results.branches.push_back(r);
    }

    ScriptedSolver solver;
    DrawnNetwork net;
    Bus *a, *b, *c;
    PowerLine *ab, *bc;
};

TEST(PowerSystemSolver, AnUnknownBusEndsTheBusesAndAnUnknownBranchIsSkipped) {
    ScriptedRun run;
    // Bus results are queued in the order A, unknown key 999, C. Branch results are queued as
    // unknown 999, then B-C.
    run.AddBusResult(run.a->GetKey(), 0.97);
    run.AddBusResult(MakeKey(999, Category::Bus), 0.5);
    run.AddBusResult(run.c->GetKey(), 0.93);
    run.AddBranchResult(MakeKey(999, Category::Line), 1.0);
    run.AddBranchResult(run.bc->GetKey(), 12.5);
    ASSERT_EQ(run.net.model().RunSolver(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(run.a->GetValues()[Bus::kVoltage], 0.97);
    // C keeps 1.0 because reading bus results stops at the unknown key. The unknown branch is
    // passed over, so B-C still gets 12.5.
    EXPECT_EQ(run.c->GetValues()[Bus::kVoltage], 1.0);
    EXPECT_EQ(run.bc->GetValues()[BranchData::kPFrom], 12.5);
    // The solver is released exactly once after the run.
    EXPECT_EQ(run.solver.releases, 1);
    EXPECT_FALSE(run.net.model().IsGroupingBuses());
}

TEST(PowerSystemSolver, EveryWayOutReleasesTheSolverAndEndsGrouping) {
    // Checks both failing answers: one returns 0 and the other throws through RunSolver.
    for (auto attach : {ScriptedSolver::Answer::Fails, ScriptedSolver::Answer::Throws}) {
        ScriptedRun run;
        run.solver.attach = attach;
        run.AddBusResult(run.a->GetKey(), 0.5);
        if (attach == ScriptedSolver::Answer::Fails)
            EXPECT_EQ(run.net.model().RunSolver(nullptr, nullptr, nullptr), 0);
        else
            EXPECT_THROW(run.net.model().RunSolver(nullptr, nullptr, nullptr), std::runtime_error);
        EXPECT_TRUE(run.solver.groupingSeen);
        EXPECT_EQ(run.solver.releases, 1);
        EXPECT_FALSE(run.net.model().IsGroupingBuses());
        // The queued 0.5 for A is never applied when Attach fails or throws.
        EXPECT_EQ(run.a->GetValues()[Bus::kVoltage], 1.0);
    }
}

// Skips the header row, then splits each row on whitespace and keeps its last value. Reading stops
// at the first token that is not a number, and rows with no number are dropped.
std::vector<double> LastColumn(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::vector<double> column;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::vector<double> row;
        for (double value; fields >> value;) row.push_back(value);
        if (!row.empty()) column.push_back(row.back());
    }
    return column;
}

// The solver's own run over the case file, loads raised in proportion to
// their base values, reactive limits off, with the values of options L and
// S that a host continuation run takes; its table's nose in MW.
double FileRunNoseMw(const std::string& cdf, const std::filesystem::path& folder) {
    // Builds the direction file: one line for each bus with a load, giving its P and Q divided by
    // 100. For example, 21.7 MW becomes 0.217. %.17g writes each double so it reads back exactly.
    std::string directions;
    for (const BusRecord& bus : LoadCdfAsHostRecords(cdf).buses) {
        if (bus.loadP == 0.0 && bus.loadQ == 0.0) continue;
        char line[96];
        std::snprintf(line, sizeof line, "%d 0 0 %.17g %.17g 0\n", bus.number, bus.loadP / 100.0, bus.loadQ / 100.0);
        directions += line;
    }
    // The temporary stream is flushed and closed at the end of this statement, before the solver
    // reads the file.
    std::ofstream((folder / "dir.k").string()) << directions;
    const std::string table = (folder / "file_pv.txt").string();
    // The arguments are laid out like a command line, led by a program name. Options with values
    // are joined to them without a space.
    const std::vector<std::string> args = {"ostrand", "-I", cdf, (folder / "out.txt").string(), "-c" + table,
                                           "-K" + (folder / "dir.k").string(), "-q", "-L0.1", "-S0.8"};
    // These pointers into args stay valid only while args lives.
    std::vector<const char*> items;
    for (const std::string& arg : args) items.push_back(arg.c_str());
    ISolver* solver = createPSSolver();
    solver->SetTotalsColumns(false, false, true, false);
    const int solved = solver->Main(static_cast<int>(items.size()), items.data(), 0);
    // The solver is released before the result is checked, so a failed run does not hold it.
    solver->Release();
    if (solved != 1) throw std::runtime_error("the file run failed");
    const auto load = LastColumn(table);
    // The nose is the largest load factor in the table, scaled back by the same 100 that divided
    // the directions.
    return 100.0 * *std::max_element(load.begin(), load.end());
}

TEST(PowerSystemSolver, ContinuationOfTheDrawnCaseReachesTheFileRunsNose) {
    ScratchFolder folder("solver_binding_continuation");
    const std::string cdf = TEST_DATA_DIR "/case30.cdf";
    CdfModel drawn(cdf, false);
    const std::string table = (folder / "pv.txt").string();
    // A continuation of the drawn case writes its table to pv.txt.
    ASSERT_EQ(drawn.model().RunContinuation(table.c_str(), false, 0.0), 1);
    EXPECT_FALSE(drawn.model().IsGroupingBuses());
    const auto load = LastColumn(table);
    // More than two rows means the run traced a curve rather than stopping at its start.
    ASSERT_GT(load.size(), 2u);
    const double noseMw = *std::max_element(load.begin(), load.end()) * 100.0;
    const double fileNoseMw = FileRunNoseMw(cdf, folder / "");
    // The tolerance is 0.1 per cent of the file run's nose; a 300 MW nose must match within 0.3
    // MW.
    EXPECT_NEAR(noseMw, fileNoseMw, 0.001 * fileNoseMw);
}

}  // namespace
