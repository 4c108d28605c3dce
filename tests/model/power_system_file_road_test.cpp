// The power flow's file road: the model's own IEEE common-format case, the
// solver's run over it, and the listing read back, against the host road.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cdf_model.h"
#include "document_model.h"
#include "element_key.h"
#include "generator.h"
#include "load.h"
#include "model_interface.h"
#include "recording_message_sink.h"
#include "recording_prompt.h"
#include "recording_view.h"
#include "scratch_folder.h"
#include "solver_interface.h"
#include "variable_bank.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The flows and currents of a branch, and a bus's voltage and angle.
void ExpectSameResults(const std::vector<IElement*>& host, const std::vector<IElement*>& files) {
    ASSERT_EQ(host.size(), files.size());
    for (std::size_t i = 0; i < host.size(); ++i) {
        SCOPED_TRACE(host[i]->GetName());
        const double* h = host[i]->GetValues();
        const double* f = files[i]->GetValues();
        if (dynamic_cast<Bus*>(host[i])) {
            EXPECT_NEAR(h[Bus::kVoltage], f[Bus::kVoltage], 1e-4);
            EXPECT_NEAR(h[Bus::kAngle], f[Bus::kAngle], 0.01);
        } else {
            // The listing gives MW and Mvar to two decimals.
            for (int v = BranchData::kPFrom; v <= BranchData::kQTo; ++v) EXPECT_NEAR(h[v], f[v], 0.006) << v;
        }
    }
}

std::vector<IElement*> Elements(PowerSystem& model, PowerSystem::ListId id) {
    std::vector<IElement*> out;
    for (const auto& [key, element] : model.List(id).Entries()) out.push_back(element);
    return out;
}

TEST(PowerSystemFileRoad, PublicCasesSolveAsByTheHostRoad) {
    ScratchFolder folder("file_road_cases");
    for (const char* name : {"case14", "case118"}) {
        SCOPED_TRACE(name);
        const std::string cdf = std::string(TEST_DATA_DIR "/") + name + ".cdf";
        CdfModel host(cdf);
        CdfModel files(cdf);
        RecordingMessageSink sink;
        files.model().SetMessageSink(&sink);
        ASSERT_EQ(host.model().RunSolver(nullptr, nullptr, nullptr), 1);
        const std::string in = (folder / "in.cdf").string();
        const std::string out = (folder / "out.lst").string();
        ASSERT_EQ(files.model().RunSolver(in.c_str(), out.c_str(), nullptr), 1);
        for (const auto& message : sink.messages) EXPECT_LT(message.level, 3) << message.text;
        ExpectSameResults(Elements(host.model(), PowerSystem::kBuses), Elements(files.model(), PowerSystem::kBuses));
        ExpectSameResults(Elements(host.model(), PowerSystem::kLines), Elements(files.model(), PowerSystem::kLines));
        for (const auto& [number, bus] : host.Buses()) {
            IElement* generator = host.model().FindAttached(bus->GetKey(), Category::Generator);
            if (!generator) continue;
            IElement* twin = files.model().FindAttached(files.BusNumbered(number).GetKey(), Category::Generator);
            EXPECT_NEAR(generator->GetValues()[0], twin->GetValues()[0], 0.006);
            EXPECT_NEAR(generator->GetValues()[1], twin->GetValues()[1], 0.006);
        }
        // Losses, summed from flows rounded to 0.005 MW at each end.
        EXPECT_NEAR(host.model().GetSystemTotal(4), files.model().GetSystemTotal(4),
                    0.01 * static_cast<double>(files.Branches().size()));
        EXPECT_FALSE(std::filesystem::exists(in));
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(files.model().IsGroupingBuses());
    }
}

// S1 -connector- S2 =two unlike lines= L1 -breaker- L2, the slack at S1 and
// a load at L2, besides a bus 3 that keeps the group off numbers 1 and 2.
struct GroupedNetwork {
    GroupedNetwork() {
        s1 = &net.AddBus("S1", 110.0, 1.02);
        net.Hang<Generator>(*s1, 10);
        s1->GetValues()[Bus::kKind] = Bus::kSwingKind;
        s2 = &net.AddBus("S2");
        l1 = &net.AddBus("L1");
        l2 = &net.AddBus("L2");
        net.Join<Connector>(*s1, *s2, 5);
        first = &net.Join<PowerLine>(*s2, *l1, 15);
        second = &net.Join<PowerLine>(*s2, *l1, 25);
        second->GetValues()[BranchData::kReactance] *= 2.0;
        breaker = &net.Join<CircuitBreaker>(*l1, *l2, 35);
        breaker->SetOn(true);
        double* v = net.Hang<Load>(*l2, 20).GetValues();
        v[Load::kP] = v[Load::kPConstantPower] = 50.0;
        v[Load::kQ] = v[Load::kQConstantPower] = 20.0;
    }
    DrawnNetwork net;
    Bus *s1, *s2, *l1, *l2;
    PowerLine *first, *second;
    CircuitBreaker* breaker;
};

TEST(PowerSystemFileRoad, GroupsAndParallelLinesComeBackToTheirElements) {
    ScratchFolder folder("file_road_groups");
    GroupedNetwork host;
    GroupedNetwork files;
    ASSERT_EQ(host.net.model().RunSolver(nullptr, nullptr, nullptr), 1);
    const std::string in = (folder / "in.cdf").string();
    ASSERT_EQ(files.net.model().RunSolver(in.c_str(), nullptr, nullptr), 1);
    ExpectSameResults(Elements(host.net.model(), PowerSystem::kBuses), Elements(files.net.model(), PowerSystem::kBuses));
    ExpectSameResults(Elements(host.net.model(), PowerSystem::kLines), Elements(files.net.model(), PowerSystem::kLines));
    // The two lines carry different flows, each its own.
    EXPECT_GT(std::abs(files.first->GetValues()[BranchData::kPFrom] - files.second->GetValues()[BranchData::kPFrom]), 5.0);
    EXPECT_NEAR(files.breaker->GetValues()[SwitchData::kP], host.breaker->GetValues()[SwitchData::kP], 0.01);
    EXPECT_NEAR(files.breaker->GetValues()[SwitchData::kP], 50.0, 0.01);
    EXPECT_FALSE(std::filesystem::exists(in));
    EXPECT_FALSE(std::filesystem::exists(in + ".lst"));
    EXPECT_FALSE(files.net.model().IsGroupingBuses());
}

TEST(PowerSystemFileRoad, TheExportNumbersGroupsFreelyAndTellsParallelLinesApart) {
    ScratchFolder folder("file_road_export");
    GroupedNetwork grouped;
    const std::string path = (folder / "grouped.cdf").string();
    ASSERT_TRUE(grouped.net.model().ExportIEEECommonFormat(path.c_str()));
    std::istringstream text(ReadText(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], " 00/00/00 Quellmark             100.0");
    EXPECT_EQ(lines[1], "BUS DATA FOLLOWS");
    // Buses 1-4 carry serials 1-4: group 0 (S1, S2) takes 5, group 1 (L1,
    // L2) 6; no bus of a group has a card of its own.
    EXPECT_EQ(lines[2].substr(0, 18), "   5 BusGroup_0   ");
    EXPECT_EQ(lines[3].substr(0, 18), "   6 BusGroup_1   ");
    EXPECT_EQ(lines[4], "-999");
    EXPECT_EQ(lines[5], "BRANCH DATA FOLLOWS");
    EXPECT_EQ(lines[6].substr(0, 17), "   5    6  1  1 1");
    EXPECT_EQ(lines[7].substr(0, 17), "   5    6  1  1 2");
    EXPECT_EQ(lines[8], "-999");
    EXPECT_EQ(lines[9], "END OF DATA");
}

// Slack A with a generator, B and C with loads, lines A-B, B-C and a
// second A-B line that is out of service.
struct ThreeBuses {
    ThreeBuses() {
        a = &net.AddBus("A", 110.0, 1.02);
        net.Hang<Generator>(*a, 10);
        a->GetValues()[Bus::kKind] = Bus::kSwingKind;
        b = &net.AddBus("B");
        c = &net.AddBus("C");
        ab = &net.Join<PowerLine>(*a, *b, 15);
        net.Join<PowerLine>(*a, *b, 25).SetOn(false);
        bc = &net.Join<PowerLine>(*b, *c, 20);
        for (Bus* bus : {b, c}) {
            double* v = net.Hang<Load>(*bus, 30).GetValues();
            v[Load::kP] = v[Load::kPConstantPower] = 30.0;
            v[Load::kQ] = v[Load::kQConstantPower] = 10.0;
        }
        net.model().SetMessageSink(&sink);
        net.model().SetPrompt(&prompt);
    }
    DrawnNetwork net;
    Bus *a, *b, *c;
    PowerLine *ab, *bc;
    RecordingMessageSink sink;
    RecordingPrompt prompt;
};

TEST(PowerSystemFileRoad, AnExportWritesNothingItCannotFinish) {
    ScratchFolder folder("file_road_refused");
    const std::string path = (folder / "refused.cdf").string();
    {
        DrawnNetwork single;
        single.AddBus("A");
        EXPECT_FALSE(single.model().ExportIEEECommonFormat(path.c_str()));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    {
        ThreeBuses net;
        net.a->GetValues()[Bus::kKind] = Bus::kLoadKind;
        EXPECT_FALSE(net.net.model().ExportIEEECommonFormat(path.c_str()));
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_EQ(net.prompt.boxes.size(), 1u);
        EXPECT_EQ(net.prompt.boxes[0].text,
                  "There is no swing bus in PS model!\nThere must be at least one swing bus in PS model!!!");
    }
    ThreeBuses net;
    ASSERT_TRUE(net.net.model().ExportIEEECommonFormat(path.c_str()));
    const std::string text = ReadText(path);
    const auto branches = text.substr(text.find("BRANCH DATA FOLLOWS"));
    // The line out of service stays out: two cards between the markers.
    EXPECT_EQ(std::count(branches.begin(), branches.end(), '\n'), 5);
}

// Run in a child process: files may not grow past 64 bytes, so the export
// fails part-way as on a full disk. Exits with 0 when the export failed
// and said so.
void ExportWithFilesLimitedTo64Bytes(const std::string& path) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ThreeBuses net;
    const bool exported = net.net.model().ExportIEEECommonFormat(path.c_str());
    const bool said = net.prompt.boxes.size() == 1 && net.prompt.boxes[0].text == "Cannot write the file " + path + "!";
    std::_Exit(!exported && said ? 0 : 1);
}

TEST(PowerSystemFileRoad, AnExportThatFailsPartWayKeepsTheFileItWouldReplace) {
    ScratchFolder folder("file_road_full_disk");
    const std::string path = (folder / "case.cdf").string();
    WriteText(path, "the case as it was\n");
    EXPECT_EXIT(ExportWithFilesLimitedTo64Bytes(path), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadText(path), "the case as it was\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / ""), std::filesystem::directory_iterator()), 1);
}

// The solver's listing of the three-bus case, with the case's path.
std::string ListingOf(ThreeBuses& net, const ScratchFolder& folder) {
    const std::string cdf = (folder / "case.cdf").string();
    const std::string listing = (folder / "listing.txt").string();
    if (!net.net.model().ExportIEEECommonFormat(cdf.c_str())) return "";
    const char* items[] = {"ostrand", "-I", cdf.c_str(), listing.c_str()};
    ISolver* solver = createPSSolver();
    const int solved = solver->Main(4, items, 0);
    solver->Release();
    return solved == 1 ? ReadText(listing) : "";
}

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
    const auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), by);
    return text;
}

TEST(PowerSystemFileRoad, AListingThatCannotBeReadWholeChangesNothing) {
    ScratchFolder folder("file_road_listing");
    ThreeBuses net;
    const std::string good = ListingOf(net, folder);
    ASSERT_FALSE(good.empty());
    const auto rows = good.find("AC DATA\n") + 8;
    std::string unknownBus = good;
    unknownBus.replace(rows + 3, 4, "  77");
    std::string badNumber = good;
    badNumber[rows + 10] = 'x';  // in the voltage of row 3
    const auto lastRow = good.rfind('\n', good.find("\n\n") - 1);
    struct Case {
        const char* name;
        std::string text;
        int line;
    } cases[] = {
        {"another product", Replaced(good, "Quellmark", "Elsewhere"), 1},
        {"no AC DATA", Replaced(good, "AC DATA", "DC DATA"), 2},
        {"truncated within a bus", good.substr(0, lastRow + 1), 0},
        {"a number that is not one", badNumber, 3},
        {"a bus the model lacks", unknownBus, 3},
    };
    const std::string path = (folder / "bad.txt").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net.sink.messages.clear();
        WriteText(path, c.text);
        EXPECT_FALSE(net.net.model().ReadSolution(path.c_str()));
        for (Bus* bus : {net.a, net.b, net.c}) EXPECT_EQ(bus->GetValues()[Bus::kAngle], 0.0);
        EXPECT_EQ(net.ab->GetValues()[BranchData::kPFrom], 0.0);
        ASSERT_FALSE(net.sink.messages.empty());
        EXPECT_EQ(net.sink.messages.back().level, 3);
        if (c.line > 0) {
            EXPECT_NE(net.sink.messages.back().text.find("line " + std::to_string(c.line) + ":"), std::string::npos)
                << net.sink.messages.back().text;
        }
    }
    WriteText(path, "GENERATED BY Quellmark\r\nAC DATA\r\n");
    EXPECT_TRUE(net.net.model().ReadSolution(path.c_str()));
    EXPECT_EQ(net.c->GetValues()[Bus::kAngle], 0.0);

    // CR LF reads as LF does; every flow lands at its own end.
    std::string crlf = good;
    for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.replace(at, 1, "\r\n");
    WriteText(path, crlf);
    ASSERT_TRUE(net.net.model().ReadSolution(path.c_str()));
    EXPECT_LT(net.c->GetValues()[Bus::kAngle], net.b->GetValues()[Bus::kAngle]);
    EXPECT_GT(net.bc->GetValues()[BranchData::kPFrom], 30.0);
    EXPECT_NEAR(net.bc->GetValues()[BranchData::kPTo], -30.0, 0.01);
    EXPECT_GT(net.ab->GetValues()[BranchData::kPFrom], 60.0);
}

}  // namespace

// Slack A (a generator at 1.02 p.u.) feeding B and C (30 MW, 10 Mvar each)
// through the lines A-B and B-C; each case puts at C, or in A's place,
// an element whose bus the solver makes of more than its one-ports' sums.
// Without anything at C, C stands near 0.75 p.u.
struct ElementAtC {
    // Where F5 leaves a switched bank at C.
    enum class Bank { None, InSteps, OutBelow, OutAbove };
    const char* name;
    std::function<void(DrawnNetwork&, Bus& c)> add;
    Bank bank = Bank::None;
};

struct FeederWithElement {
    explicit FeederWithElement(const ElementAtC& element) {
        Bus* source = nullptr;
        if (std::string(element.name).starts_with("network equivalent")) {
            source = &net.AddEquivalent("A");
        } else {
            source = &net.AddBus("A", 110.0, 1.02);
            net.Hang<Generator>(*source, 10);
            source->GetValues()[Bus::kKind] = Bus::kSwingKind;
        }
        b = &net.AddBus("B");
        c = &net.AddBus("C");
        net.Join<PowerLine>(*source, *b, 15);
        net.Join<PowerLine>(*b, *c, 20);
        for (Bus* bus : {b, c}) {
            double* v = net.Hang<Load>(*bus, 30).GetValues();
            v[Load::kP] = v[Load::kPConstantPower] = 30.0;
            v[Load::kQ] = v[Load::kQConstantPower] = 10.0;
        }
        element.add(net, *c);
        net.model().SetMessageSink(&sink);
        net.model().SetPrompt(&prompt);
    }
    VariableBank* BankAtC() {
        for (int category : {Category::CapacitorBank, Category::ReactorBank})
            if (auto* bank = dynamic_cast<VariableBank*>(net.model().FindAttached(c->GetKey(), category))) return bank;
        return nullptr;
    }
    DrawnNetwork net;
    Bus *b, *c;
    RecordingMessageSink sink;
    RecordingPrompt prompt;
};

// A reactive source at C holding 1.05 p.u., more than its 5 Mvar allow.
template <typename Kind>
void SourceAtItsLimit(DrawnNetwork& net, Bus& c) {
    double* v = net.Hang<Kind>(c, 10).GetValues();
    v[Generator::kQMax] = 5.0;
    v[Generator::kQMin] = -5.0;
    c.GetValues()[Bus::kKind] = Bus::kGeneratorKind;
    c.GetValues()[Bus::kDesiredVoltage] = 1.05;
}

// A bank as the palette makes it (position 0, nothing there), given its
// steps and C's band.
template <typename Kind>
void BankAtC(DrawnNetwork& net, Bus& c, BankBlock steps, double minVoltage, double maxVoltage) {
    net.Hang<Kind>(c, 10).Steps().push_back(steps);
    c.GetValues()[Bus::kKind] = Bus::kBankKind;
    c.GetValues()[Bus::kMinVoltage] = minVoltage;
    c.GetValues()[Bus::kMaxVoltage] = maxVoltage;
}

void Capacitor60Mvar(DrawnNetwork& net, Bus& c) {
    net.Hang<Capacitor>(c, 40).GetValues()[Shunt::kQ] = 60.0;
}

// Every value a road brings back, put where no road leaves it.
void ClearResults(PowerSystem& model) {
    for (const auto& [key, bus] : model.List(PowerSystem::kBuses).Entries()) {
        bus->GetValues()[Bus::kVoltage] = 1.0;
        bus->GetValues()[Bus::kAngle] = 0.0;
    }
    for (const auto& [key, line] : model.List(PowerSystem::kLines).Entries())
        for (int v = BranchData::kPFrom; v <= BranchData::kQTo; ++v) line->GetValues()[v] = -9999.0;
}

// Bus voltages and angles, then line flows, in list order.
std::vector<double> ResultsOf(PowerSystem& model) {
    std::vector<double> out;
    for (const auto& [key, bus] : model.List(PowerSystem::kBuses).Entries()) {
        out.push_back(bus->GetValues()[Bus::kVoltage]);
        out.push_back(bus->GetValues()[Bus::kAngle]);
    }
    for (const auto& [key, line] : model.List(PowerSystem::kLines).Entries())
        for (int v = BranchData::kPFrom; v <= BranchData::kQTo; ++v) out.push_back(line->GetValues()[v]);
    return out;
}

void ExpectSameResults(const std::vector<double>& f5, const std::vector<double>& road, std::size_t busCount) {
    ASSERT_EQ(f5.size(), road.size());
    for (std::size_t i = 0; i < f5.size(); ++i) {
        // p.u.; degrees; MW and Mvar: the mismatch tolerance of 1e-4 p.u.,
        // and the listing's two decimals.
        const double tolerance = i >= 2 * busCount ? 0.016 : i % 2 == 0 ? 1e-4 : 0.01;
        EXPECT_NEAR(road[i], f5[i], tolerance) << "value " << i;
    }
}

// The solver's run over a case file, its listing read back into the model.
bool SolveCaseAndRead(PowerSystem& model, const std::string& cdf, const std::string& listing) {
    const char* items[] = {"ostrand", "-I", cdf.c_str(), listing.c_str()};
    ISolver* solver = createPSSolver();
    const int solved = solver->Main(4, items, 0);
    solver->Release();
    return solved == 1 && model.ReadSolution(listing.c_str());
}

// The roads other than F5, each from cleared results: File > Export (the
// solver's writer after a solve through the records), the file road, and
// the model's own writer, each case re-solved by the driver.
struct Road {
    const char* name;
    std::function<bool(PowerSystem&, const ScratchFolder&)> run;
};
const Road kRoads[] = {
    {"File > Export",
     [](PowerSystem& model, const ScratchFolder& folder) {
         const std::string exported = (folder / "exported.cdf").string();
         return model.RunSolver(nullptr, exported.c_str(), nullptr) == 1 &&
                SolveCaseAndRead(model, exported, (folder / "exported.lst").string());
     }},
    {"file road",
     [](PowerSystem& model, const ScratchFolder& folder) {
         return model.RunSolver((folder / "in.cdf").string().c_str(), nullptr, nullptr) == 1;
     }},
    {"model's writer",
     [](PowerSystem& model, const ScratchFolder& folder) {
         const std::string cdf = (folder / "model.cdf").string();
         return model.ExportIEEECommonFormat(cdf.c_str()) &&
                SolveCaseAndRead(model, cdf, (folder / "model.lst").string());
     }},
};

// The model's own case file.
std::string ModelCase(PowerSystem& model, const ScratchFolder& folder) {
    const std::string path = (folder / "cards.cdf").string();
    return model.ExportIEEECommonFormat(path.c_str()) ? ReadText(path) : "";
}

// A case with the columns that a solve changes blanked: voltage, angle,
// generation and the shunt.
std::string WithoutSolvedColumns(const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() >= 122 && line[4] == ' ') {
            auto blank = [&line](std::size_t column, std::size_t count) { line.replace(column - 1, count, count, '.'); };
            blank(28, 13);
            blank(59, 17);
            blank(115, 8);
        }
        out += line + '\n';
    }
    return out;
}

// The switched banks at C, each as F5 leaves it.
std::vector<ElementAtC> BankCasesAtC() {
    using Bank = ElementAtC::Bank;
    return {
        {"new capacitor bank in steps",
         [](DrawnNetwork& net, Bus& c) { BankAtC<VariableBank>(net, c, {8, 10.0}, 0.95, 0.97); }, Bank::InSteps},
        // Both steps in leave C below its band.
        {"capacitor bank out of steps",
         [](DrawnNetwork& net, Bus& c) { BankAtC<VariableBank>(net, c, {2, 1.0}, 0.9725, 0.9875); }, Bank::OutBelow},
        // No reactor in, and C still below its band.
        {"reactor bank below its band",
         [](DrawnNetwork& net, Bus& c) { BankAtC<VariableReactorBank>(net, c, {3, -10.0}, 0.90, 0.92); },
         Bank::OutBelow},
        {"reactor bank switching in beside a capacitor",
         [](DrawnNetwork& net, Bus& c) {
             Capacitor60Mvar(net, c);
             BankAtC<VariableReactorBank>(net, c, {16, -2.5}, 0.95, 0.97);
         },
         Bank::InSteps},
        // Both reactors in leave C above its band.
        {"reactor bank out of steps above its band",
         [](DrawnNetwork& net, Bus& c) {
             Capacitor60Mvar(net, c);
             BankAtC<VariableReactorBank>(net, c, {2, -1.0}, 0.90, 0.92);
         },
         Bank::OutAbove},
    };
}

// F5, File > Export solved by the driver, the file road and the model's
// own writer give one solution: what the solver makes of a bus's record,
// the model's case file says too, whatever voltages the model holds. A
// switched bank is written from its own state, as the last solve left it
// (its position, and whether it ran out of steps); a document never solved
// writes the same cards but for what a solve changes, and a bank that no
// solve has seen is given its state by a solve first (see
// TheWriterSolvesANetworkWhoseBankNoSolveHasSeen).
TEST(PowerSystemFileRoad, EveryRoadSolvesTheSameNetworkForEachElementKind) {
    using Bank = ElementAtC::Bank;
    std::vector<ElementAtC> kinds = {
        {"SVC at a limit", SourceAtItsLimit<VarCompensator>},
        {"synchronous compensator at a limit", SourceAtItsLimit<SyncCompensator>},
    };
    for (const ElementAtC& bank : BankCasesAtC()) kinds.push_back(bank);
    kinds.push_back({"network equivalent with one line", [](DrawnNetwork&, Bus&) {}});
    ScratchFolder folder("file_road_kinds");
    for (const ElementAtC& kind : kinds) {
        SCOPED_TRACE(kind.name);
        FeederWithElement solved(kind);
        PowerSystem& model = solved.net.model();
        const std::string freshCards = ModelCase(FeederWithElement(kind).net.model(), folder);
        ASSERT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
        const std::vector<double> f5 = ResultsOf(model);
        const std::size_t busCount = static_cast<std::size_t>(model.List(PowerSystem::kBuses).GetCount());

        // The element is doing its work: at its limit, or switched as the
        // row says.
        const double vc = solved.c->GetValues()[Bus::kVoltage];
        const double* band = solved.c->GetValues();
        VariableBank* bank = solved.BankAtC();
        switch (kind.bank) {
        case Bank::None:
            if (std::string(kind.name).ends_with("limit")) {
                EXPECT_LT(vc, 1.05 - 1e-3);
            }
            break;
        case Bank::InSteps:
            ASSERT_NE(bank, nullptr);
            EXPECT_GT(bank->GetSteps()[0].count, 0);
            EXPECT_EQ(bank->OutOfSteps(), 0);
            EXPECT_GE(vc, band[Bus::kMinVoltage]);
            EXPECT_LE(vc, band[Bus::kMaxVoltage]);
            break;
        case Bank::OutBelow:
        case Bank::OutAbove:
            ASSERT_NE(bank, nullptr);
            EXPECT_EQ(bank->OutOfSteps(), kind.bank == Bank::OutBelow ? -1 : 1);
            if (kind.bank == Bank::OutBelow)
                EXPECT_LT(vc, band[Bus::kMinVoltage] - 1e-3);
            else
                EXPECT_GT(vc, band[Bus::kMaxVoltage] + 1e-3);
            break;
        }

        for (const Road& road : kRoads) {
            SCOPED_TRACE(road.name);
            ClearResults(model);
            ASSERT_TRUE(road.run(model, folder));
            ExpectSameResults(f5, ResultsOf(model), busCount);
        }
        if (kind.bank == Bank::None) {
            EXPECT_EQ(WithoutSolvedColumns(freshCards), WithoutSolvedColumns(ModelCase(model, folder)));
        }

        // A document never solved: every road agrees from the start.
        for (const Road& road : kRoads) {
            SCOPED_TRACE(std::string("fresh document, ") + road.name);
            FeederWithElement fresh(kind);
            ClearResults(fresh.net.model());
            ASSERT_TRUE(road.run(fresh.net.model(), folder));
            ExpectSameResults(f5, ResultsOf(fresh.net.model()), busCount);
        }
        for (const auto& message : solved.sink.messages) EXPECT_LT(message.level, 3) << message.text;
        EXPECT_TRUE(solved.prompt.boxes.empty());
    }
}

// An element added after the last solve takes part in every road as it
// would have from the start.
TEST(PowerSystemFileRoad, AnElementAddedAfterTheLastSolveTakesPartInEveryRoad) {
    const ElementAtC plain{"plain feeder", [](DrawnNetwork&, Bus&) {}};
    const ElementAtC withSource{"SVC at a limit", SourceAtItsLimit<VarCompensator>};
    FeederWithElement twin(withSource);
    ASSERT_EQ(twin.net.model().RunSolver(nullptr, nullptr, nullptr), 1);
    const std::vector<double> f5 = ResultsOf(twin.net.model());
    const std::size_t busCount = static_cast<std::size_t>(twin.net.model().List(PowerSystem::kBuses).GetCount());
    ScratchFolder folder("file_road_added");
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        FeederWithElement later(plain);
        ASSERT_EQ(later.net.model().RunSolver(nullptr, nullptr, nullptr), 1);
        withSource.add(later.net, *later.c);
        ClearResults(later.net.model());
        ASSERT_TRUE(road.run(later.net.model(), folder));
        ExpectSameResults(f5, ResultsOf(later.net.model()), busCount);
    }
}

VariableBank* BankAt(PowerSystem& model, const Bus& bus) {
    for (int key : bus.GetKeyList())
        if (auto* bank = dynamic_cast<VariableBank*>(model.FindByKey(key))) return bank;
    return nullptr;
}

Bus* BusNamed(PowerSystem& model, const std::string& name) {
    for (const auto& [key, bus] : model.List(PowerSystem::kBuses).Entries())
        if (bus->GetName() == name) return dynamic_cast<Bus*>(bus);
    return nullptr;
}

// The load at C times `factor`, through its properties dialog as the user
// edits it.
void ScaleLoadAtC(FeederWithElement& feeder, double factor, RecordingView& view) {
    PowerSystem& model = feeder.net.model();
    model.SetCurrentElement(model.FindAttached(feeder.c->GetKey(), Category::Load));
    view.propertiesEdit = [factor](IElement& load) {
        for (int v : {Load::kP, Load::kQ, Load::kPConstantPower, Load::kQConstantPower}) load.GetValues()[v] *= factor;
    };
    ASSERT_TRUE(model.HandleEditEvent(EditEvent::Properties, EditTool::Selection, 0, nullptr, &view));
}

// The model's writer on banks that no solve has given a state, or whose
// state an edit since may have changed: a document never solved, one whose
// load at C was raised or cut after F5, and a reopened .pf. A card holds a
// bank at one position, so the writer solves such a network first: re-solved
// by the driver, each case stands within 0.02 p.u. of F5, out of steps too;
// where F5 finds no solution the writer writes nothing and says why.
TEST(PowerSystemFileRoad, TheWriterSolvesANetworkWhoseBankNoSolveHasSeen) {
    struct Scenario {
        const char* name;
        bool solvedFirst;
        double loadFactor;  // of C's load, edited after the solve
        bool reopened;
    };
    const Scenario scenarios[] = {
        {"fresh document", false, 1.0, false},
        {"C's load raised by a tenth after F5", true, 1.1, false},
        {"C's load raised by two fifths after F5", true, 1.4, false},
        {"C's load cut to a third after F5", true, 1.0 / 3.0, false},
        {"reopened .pf", true, 1.0, true},
        {"fresh document with C's load raised by two fifths", false, 1.4, false},
    };
    std::vector<ElementAtC> kinds = BankCasesAtC();
    kinds.push_back({"capacitor bank 3 x 10 Mvar",
                     [](DrawnNetwork& net, Bus& c) { BankAtC<VariableBank>(net, c, {3, 10.0}, 0.95, 0.97); }});
    kinds.push_back({"reactor bank 8 x 3 Mvar beside 60 Mvar", [](DrawnNetwork& net, Bus& c) {
                         Capacitor60Mvar(net, c);
                         BankAtC<VariableReactorBank>(net, c, {8, -3.0}, 0.95, 0.97);
                     }});
    ScratchFolder folder("file_road_unsolved_banks");
    std::set<std::string> compared;  // the cases re-solved beside F5
    for (const ElementAtC& kind : kinds) {
        for (const Scenario& scenario : scenarios) {
            SCOPED_TRACE(std::string(kind.name) + ", " + scenario.name);
            FeederWithElement twin(kind);
            for (const auto& [key, load] : twin.net.model().List(PowerSystem::kLoads).Entries()) {
                if (load->GetEndKeys()[0] != twin.c->GetKey()) continue;
                for (int v : {Load::kP, Load::kQ, Load::kPConstantPower, Load::kQConstantPower})
                    load->GetValues()[v] *= scenario.loadFactor;
            }
            // A step of 10 Mvar carries C across a band of 0.02 p.u. at some
            // loads (here at 1.1 times C's load): such a bank switches back
            // and forth, and F5 gives no solution.
            const bool solved = twin.net.model().RunSolver(nullptr, nullptr, nullptr) == 1;

            FeederWithElement feeder(kind);
            PowerSystem* model = &feeder.net.model();
            RecordingMessageSink* sink = &feeder.sink;
            if (scenario.solvedFirst) {
                ASSERT_EQ(model->RunSolver(nullptr, nullptr, nullptr), 1);
            }
            RecordingView view;
            if (scenario.loadFactor != 1.0) {
                if (scenario.solvedFirst) {
                    ScaleLoadAtC(feeder, scenario.loadFactor, view);
                } else {
                    double* load = model->FindAttached(feeder.c->GetKey(), Category::Load)->GetValues();
                    for (int v : {Load::kP, Load::kQ, Load::kPConstantPower, Load::kQConstantPower})
                        load[v] *= scenario.loadFactor;
                }
            }
            std::unique_ptr<DocumentModel> reopened;
            if (scenario.reopened) {
                Archive out = Archive::ForStoring();
                model->Serialize(out);
                reopened = std::make_unique<DocumentModel>();
                reopened->Load(out.Bytes());
                model = &**reopened;
                sink = &reopened->sink;
            }
            ClearResults(*model);
            sink->messages.clear();
            EXPECT_EQ(kRoads[2].run(*model, folder), solved);
            if (!solved) {
                EXPECT_FALSE(sink->messages.empty());
                if (sink->messages.empty()) continue;
                EXPECT_EQ(sink->messages.back().level, 3);
                EXPECT_NE(sink->messages.back().text.find("Newton's method"), std::string::npos)
                    << sink->messages.back().text;
                continue;
            }
            Bus& c = *BusNamed(*model, "C");
            EXPECT_TRUE(BankAt(*model, c)->HasStepState());
            EXPECT_NEAR(c.GetValues()[Bus::kVoltage], twin.c->GetValues()[Bus::kVoltage], 0.02);
            compared.insert(std::string(kind.name) + ", " + scenario.name);
        }
    }
    // Where a card of the bank's Mvar at 1 p.u. stood far off: all steps
    // in at 0.82 p.u., and out of steps above the band at 1.16 p.u.
    EXPECT_TRUE(compared.contains("capacitor bank 3 x 10 Mvar, C's load raised by two fifths after F5"));
    EXPECT_TRUE(compared.contains("capacitor bank 3 x 10 Mvar, fresh document with C's load raised by two fifths"));
    EXPECT_TRUE(compared.contains("reactor bank 8 x 3 Mvar beside 60 Mvar, C's load cut to a third after F5"));
}

// Two switched banks on C: the record has room for one, so every road
// refuses the network and names the bus and both banks, attached in either
// order. With one of them off the other switches alone, and the solve's
// step goes to it, not to the first bank of its kind.
TEST(PowerSystemFileRoad, TwoBanksOnOneBusAreRefusedNamingBoth) {
    const ElementAtC plain{"plain feeder", [](DrawnNetwork&, Bus&) {}};
    ScratchFolder folder("file_road_two_banks");
    const std::string cdf = (folder / "two_banks.cdf").string();
    for (bool capacitorFirst : {true, false}) {
        SCOPED_TRACE(capacitorFirst ? "capacitor bank first" : "reactor bank first");
        FeederWithElement feeder(plain);
        auto addCapacitors = [&] {
            BankAtC<VariableBank>(feeder.net, *feeder.c, {8, 10.0}, 0.95, 0.97);
            feeder.BankAtC()->SetName("Capacitors");
        };
        VariableReactorBank* reactors = nullptr;
        auto addReactors = [&] {
            reactors = &feeder.net.Hang<VariableReactorBank>(*feeder.c, 20);
            reactors->Steps().push_back({8, -3.0});
            reactors->SetName("Reactors");
        };
        if (capacitorFirst) {
            addCapacitors();
            addReactors();
        } else {
            addReactors();
            addCapacitors();
        }
        VariableBank* capacitors = dynamic_cast<VariableBank*>(
            feeder.net.model().FindAttached(feeder.c->GetKey(), Category::CapacitorBank));
        ASSERT_NE(capacitors, nullptr);
        ASSERT_NE(reactors, nullptr);
        PowerSystem& model = feeder.net.model();
        const std::string said = std::string("Bus 'C' holds 2 switched banks, ") +
                                 (capacitorFirst ? "'Capacitors' and 'Reactors'" : "'Reactors' and 'Capacitors'") +
                                 ": the solver takes one bank per bus!";
        struct Refusal {
            const char* road;
            std::function<bool()> run;
        } refusals[] = {
            {"F5", [&] { return model.RunSolver(nullptr, nullptr, nullptr) == 1; }},
            {"file road", [&] { return model.RunSolver(cdf.c_str(), nullptr, nullptr) == 1; }},
            {"model's writer", [&] { return model.ExportIEEECommonFormat(cdf.c_str()); }},
        };
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(refusal.road);
            feeder.sink.messages.clear();
            ClearResults(model);
            EXPECT_FALSE(refusal.run());
            ASSERT_FALSE(feeder.sink.messages.empty());
            EXPECT_EQ(feeder.sink.messages.front().level, 3);
            EXPECT_EQ(feeder.sink.messages.front().text, said);
            EXPECT_EQ(feeder.c->GetValues()[Bus::kVoltage], 1.0);
            EXPECT_FALSE(std::filesystem::exists(cdf));
        }

        for (VariableBank* off : {static_cast<VariableBank*>(capacitors), static_cast<VariableBank*>(reactors)}) {
            VariableBank* on = off == capacitors ? static_cast<VariableBank*>(reactors) : capacitors;
            SCOPED_TRACE(off->GetName() + " off");
            off->SetOn(false);
            on->SetOn(true);
            off->ForgetStepState();
            on->ForgetStepState();
            ASSERT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
            EXPECT_TRUE(on->HasStepState());
            EXPECT_FALSE(off->HasStepState());
            EXPECT_EQ(off->GetSteps()[0].count, 0);
            // The capacitors alone bring C into its band; the reactors,
            // which can only lower it, leave it below at position 0.
            const double vc = feeder.c->GetValues()[Bus::kVoltage];
            if (on == capacitors) {
                EXPECT_GT(on->GetSteps()[0].count, 0);
                EXPECT_GE(vc, 0.95);
            } else {
                EXPECT_EQ(on->OutOfSteps(), -1);
                EXPECT_LT(vc, 0.8);
            }
        }
    }
}

// C2 joined to C by a closed breaker: the switched banks on C2 take part in
// the group's solve as fixed shunts at their present steps, as a capacitor
// of their 30 Mvar there does, every bank of them, and the message says
// that their switching is not applied.
TEST(PowerSystemFileRoad, BanksOnAGroupedBusAreFixedShuntsAtTheirPresentSteps) {
    auto withC2 = [](DrawnNetwork& net, Bus& c) -> Bus& {
        Bus& c2 = net.AddBus("C2");
        net.Join<CircuitBreaker>(c, c2, 35).SetOn(true);
        return c2;
    };
    // A capacitor bank on C2 at `position` of its steps.
    auto bankOnC2 = [](DrawnNetwork& net, Bus& c2, BankBlock steps, int position, const char* name) {
        auto& bank = net.Hang<VariableBank>(c2, 10 + 10 * static_cast<int>(net.model().List(PowerSystem::kVariableBanks).GetCount()));
        bank.Steps().push_back(steps);
        bank.Steps()[0].count = position;
        bank.SetName(name);
        c2.GetValues()[Bus::kKind] = Bus::kBankKind;
        c2.GetValues()[Bus::kMinVoltage] = 0.95;
        c2.GetValues()[Bus::kMaxVoltage] = 0.97;
    };
    struct Case {
        ElementAtC element;
        std::vector<std::string> held;  // what the message says of each bank
    };
    const Case cases[] = {
        {{"bank at position 3 on C2",
          [&](DrawnNetwork& net, Bus& c) { bankOnC2(net, withC2(net, c), {8, 10.0}, 3, "Q"); }},
         {": the switching of bank 'Q' is not applied, its present 30 Mvar are held as a fixed shunt"}},
        {{"banks of 20 and 10 Mvar on C2",
          [&](DrawnNetwork& net, Bus& c) {
              Bus& c2 = withC2(net, c);
              bankOnC2(net, c2, {2, 10.0}, 2, "Q20");
              bankOnC2(net, c2, {4, 5.0}, 2, "Q10");
          }},
         {": the switching of bank 'Q20' is not applied, its present 20 Mvar are held as a fixed shunt",
          ": the switching of bank 'Q10' is not applied, its present 10 Mvar are held as a fixed shunt"}},
    };
    const ElementAtC capacitorOnC2{"30 Mvar capacitor on C2", [&](DrawnNetwork& net, Bus& c) {
                                       net.Hang<Capacitor>(withC2(net, c), 10).GetValues()[Shunt::kQ] = 30.0;
                                   }};
    ScratchFolder folder("file_road_grouped_bank");
    FeederWithElement twin(capacitorOnC2);
    ASSERT_EQ(twin.net.model().RunSolver(nullptr, nullptr, nullptr), 1);
    const std::vector<double> fixed = ResultsOf(twin.net.model());
    const std::size_t busCount = static_cast<std::size_t>(twin.net.model().List(PowerSystem::kBuses).GetCount());
    EXPECT_GT(twin.c->GetValues()[Bus::kVoltage], 0.9);

    for (const Case& c : cases) {
        for (int road = -1; road < static_cast<int>(std::size(kRoads)); ++road) {
            SCOPED_TRACE(std::string(c.element.name) + ", " + (road < 0 ? "F5" : kRoads[road].name));
            FeederWithElement feeder(c.element);
            PowerSystem& model = feeder.net.model();
            ClearResults(model);
            if (road < 0) {
                ASSERT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
            } else {
                ASSERT_TRUE(kRoads[road].run(model, folder));
            }
            ExpectSameResults(fixed, ResultsOf(model), busCount);
            for (const auto& [key, bank] : model.List(PowerSystem::kVariableBanks).Entries()) {
                EXPECT_FALSE(dynamic_cast<VariableBank&>(*bank).HasStepState());
            }
            std::string said = "Bus 'C2' is in BusGroup 0, which does not apply its voltage control";
            for (const std::string& held : c.held) said += held;
            said += "!";
            EXPECT_TRUE(std::any_of(feeder.sink.messages.begin(), feeder.sink.messages.end(),
                                    [&](const auto& m) { return m.level == 2 && m.text == said; }))
                << said;
        }
    }
}

// With 45 MW and 15 Mvar at C one step of 10 Mvar carries C from below its
// band of 0.95-0.97 to above it: the bank switches back and forth until
// Newton's method gives up, and the failure names the bank's bus.
TEST(PowerSystemFileRoad, ABankThatSwitchesBackAndForthIsNamedWhenTheSolveFails) {
    const ElementAtC hunting{"bank whose step crosses its band", [](DrawnNetwork& net, Bus& c) {
                                 double* load = net.model().FindAttached(c.GetKey(), Category::Load)->GetValues();
                                 load[Load::kP] = load[Load::kPConstantPower] = 45.0;
                                 load[Load::kQ] = load[Load::kQConstantPower] = 15.0;
                                 BankAtC<VariableBank>(net, c, {8, 10.0}, 0.95, 0.97);
                             }};
    FeederWithElement feeder(hunting);
    EXPECT_EQ(feeder.net.model().RunSolver(nullptr, nullptr, nullptr), 0);
    const auto& messages = feeder.sink.messages;
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const auto& m) {
        return m.level == 3 && m.text.find("Newton's method did not converge") != std::string::npos &&
               m.text.find("; the switched bank at bus C switched back and forth: one of its steps moves the voltage "
                           "across its band of 0.95 to 0.97 p.u.") != std::string::npos;
    }));
}
