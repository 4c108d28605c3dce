// The network window's studies run from its commands on a small solvable
// network: what the message window is told, which dialogs are asked, the
// graph windows made (by a recording factory) and the study files, which
// are gone when each command returns.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "archive.h"
#include "archive_file.h"
#include "command_ids.h"
#include "control_id.h"
#include "data_dlg.h"
#include "dlg_sensitivity.h"
#include "dlg_transfer_capability.h"
#include "dlg_transfer_capability_results.h"
#include "grid_list_ctrl.h"
#include "drawn_network.h"
#include "finans_view.h"
#include "generator.h"
#include "load.h"
#include "power_line.h"
#include "recording_message_sink.h"
#include "remote_solver_link.h"
#include "solver_double.h"
#include "study_window_fixture.h"
#include "switching_element.h"
#include "temporary_folder_override.h"
#include "transformer.h"

namespace {

using Message = RecordingMessageSink::Message;

// North (slack, 110 kV) feeds Middle over a line and South (20 kV) through
// a transformer from Middle; loads on Middle and South. With `overloaded`
// the load is far beyond what the line can carry: nothing solves.
struct ThreeBusNetwork {
    // North starts at 1.02 and is made slack through its kind value; the other buses start at 1.0.
    // The overloaded case puts 9000 on Middle against a line rating of 1000.
    explicit ThreeBusNetwork(bool overloaded = false) {
        north = &net.AddBus("North", 110.0, 1.02);
        middle = &net.AddBus("Middle bus of the long valley", 110.0, 1.0);
        south = &net.AddBus("South", 20.0, 1.0);
        generator = &net.Hang<Generator>(*north, 10);
        // Reactive limits of ±500 and an active maximum of 500.
        double* g = generator->GetValues();
        g[Generator::kQMin] = -500.0;
        g[Generator::kQMax] = 500.0;
        g[Generator::kPMax] = 500.0;
        north->GetValues()[Bus::kKind] = Bus::kSwingKind;
        // 40 plus 20 gives the 60 MW of starting load that the PV stop test names.
        AddLoad(*middle, overloaded ? 9000.0 : 40.0, 10.0);
        AddLoad(*south, 20.0, 5.0);
        line = &net.Join<PowerLine>(*north, *middle);
        line->SetName("Valley overhead line");
        SetBranch(*line, 0.02, 0.1, 1000.0);
        transformer = &net.Join<Transformer>(*middle, *south);
        // The empty name makes results name the transformer by its ends, as in "(Middle bus of the
        // long valley-South)".
        transformer->SetName("");
        SetBranch(*transformer, 0.0, 0.1, 60.0);
        double* t = transformer->GetValues();
        // The tap voltages equal the two buses' levels, 110 and 20.
        t[BranchData::kFromTapKv] = 110.0;
        t[BranchData::kToTapKv] = 20.0;
    }

    void AddLoad(Bus& bus, double p, double q) {
        double* l = net.Hang<Load>(bus, 20).GetValues();
        // The total and its constant-power part get the same value, with both shares at 1.0.
        l[Load::kP] = l[Load::kPConstantPower] = p;
        l[Load::kQ] = l[Load::kQConstantPower] = q;
        l[Load::kPShare] = l[Load::kQShare] = 1.0;
    }
    // Static so that a failure case can apply it to a branch it adds itself.
    static void SetBranch(PowerLine& branch, double r, double x, double rating) {
        double* d = branch.GetValues();
        d[BranchData::kLength] = 1.0;
        d[BranchData::kResistance] = r;
        d[BranchData::kReactance] = x;
        d[BranchData::kRating] = rating;
    }

    DrawnNetwork net;
    Bus* north;
    Bus* middle;
    Bus* south;
    Generator* generator;
    PowerLine* line;
    // Held as PowerLine so that SetBranch serves the transformer too.
    PowerLine* transformer;
};

// The network in a program's window, its messages kept and its study files
// made in a fresh temporary folder.
class NetworkStudies : public StudyWindowTest {
protected:
    // Study files land here, and most tests check that it ends up empty.
    QTemporaryDir studyFolder;
    // Redirects the temporary folder while set; it is reset before the base fixture tears down.
    std::unique_ptr<TemporaryFolderOverride> tmp;
    RecordingMessageSink sink;

    // The sink and the folder override are set after OpenStudyWindow, since both act on the model
    // and window it opens.
    void Open(PowerSystem& network, const QString& name = "three buses.pf") {
        Archive stored = Archive::ForStoring();
        network.SerializeModel(stored);
        const QString path = folder.filePath(name);
        SaveArchiveFile(stored, path.toStdString());
        OpenStudyWindow(path);
        model->SetMessageSink(&sink);
        // Assigning a new override ends the previous one first when a loop reopens.
        tmp = std::make_unique<TemporaryFolderOverride>(studyFolder.path().toStdString());
    }

    // The case loops call this between cases and gtest calls it again at the end, so each step
    // must cope with running twice.
    void TearDown() override {
        if (model) model->SetMessageSink(nullptr);
        tmp.reset();
        StudyWindowTest::TearDown();
    }

    // The messages at levels 0, 1 and 3: the limit warnings of a solve are
    // the model's.
    std::vector<Message> Progress() const {
        std::vector<Message> found;
        for (const Message& m : sink.messages) {
            // Keeps every level except Warning. In the expected lists, 0 marks success, 1 a start
            // and 3 a failure.
            if (m.level != IMessageSink::Warning) found.push_back(m);
        }
        return found;
    }
    bool StudyFolderIsEmpty() const {
        return std::filesystem::is_empty(studyFolder.path().toStdString());
    }
    std::vector<QString> MessageBoxes() const {
        std::vector<QString> texts;
        for (const auto& prompt : prompts.Messages()) texts.push_back(prompt.text);
        return texts;
    }
};


// --- Solve ---

TEST_F(NetworkStudies, SolveReportsItsRunAndMarksTheDocumentOnlyWhenSolved) {
    struct Case {
        bool overloaded;
        bool withSink;
        std::vector<Message> messages;
        bool modified;
    };
    // In the third case no sink records anything, yet the solve still marks the document modified.
    const Case cases[] = {
        {false, true, {{1, "Started solving PF"}, {0, "Power Flow successfully solved"}}, true},
        {true, true,
         {{1, "Started solving PF"}, {3, "No generation takes up the slack power"}, {3, "Power Flow was not solved"}},
         false},
        {false, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "overloaded " << c.overloaded << ", sink " << c.withSink);
        ThreeBusNetwork network(c.overloaded);
        Open(network.net.model());
        // Runs after Open, so it removes the sink that Open attached.
        if (!c.withSink) model->SetMessageSink(nullptr);
        const double before = model->FindByKey(network.south->GetKey())->GetValues()[Bus::kVoltage];
        Run(Command::SolvePowerFlow);
        EXPECT_EQ(Progress(), c.messages);
        EXPECT_EQ(view->GetDocument()->IsModified(), c.modified);
        const double after = model->FindByKey(network.south->GetKey())->GetValues()[Bus::kVoltage];
        // South's voltage changes exactly when the document is marked modified.
        EXPECT_EQ(after != before, c.modified);
        // Closes this case's window so the next Open starts alone; the fixture's sink is cleared
        // by hand.
        TearDown();
        sink.messages.clear();
    }
}

// What the solver refuses reaches the message window, as the solver says
// it, before the study's own line.
TEST_F(NetworkStudies, AFailedSolveShowsTheSolversReason) {
    struct Case {
        const char* what;
        // Captureless lambdas convert to plain function pointers, so the table holds them
        // directly.
        void (*spoil)(ThreeBusNetwork&);
        const char* reason;
    };
    const Case cases[] = {
        {"a regulating transformer placed with its taps at 0",
         [](ThreeBusNetwork& n) {
             // A regulated transformer added beside the existing one between Middle and South,
             // with the same impedance and its taps left at 0.
             ThreeBusNetwork::SetBranch(n.net.Join<RegulatedTransformer>(*n.middle, *n.south, 40), 0.0, 0.1, 60.0);
         },
         ": a tap limit of 0 or less"},
        {"a generator whose Qmax is below its Qmin",
         [](ThreeBusNetwork& n) {
             n.generator->GetValues()[Generator::kQMin] = -40.0;
             n.generator->GetValues()[Generator::kQMax] = -50.0;
         },
         ": its reactive limits are not ordered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeBusNetwork network;
        c.spoil(network);
        Open(network.net.model());
        Run(Command::SolvePowerFlow);
        const std::vector<Message> progress = Progress();
        // Three messages: the start, the solver's reason, then the study's own failure line.
        ASSERT_EQ(progress.size(), 3u);
        EXPECT_EQ(progress[1].level, IMessageSink::Failure);
        // Only the reason's ending is fixed; whatever precedes it is not checked.
        EXPECT_TRUE(progress[1].text.ends_with(c.reason)) << progress[1].text;
        EXPECT_EQ(progress[2], (Message{3, "Power Flow was not solved"}));
        TearDown();
        sink.messages.clear();
    }
}

TEST_F(NetworkStudies, EveryToolOfSolvingSolves) {
    ThreeBusNetwork network;
    Open(network.net.model());
    // Both commands must end with the same success line.
    for (int command : {Command::SolveProblem, Command::SolveLoadFlow}) {
        sink.messages.clear();
        Run(command);
        EXPECT_EQ(Progress().back(), (Message{0, "Power Flow successfully solved"})) << command;
    }
}

TEST_F(NetworkStudies, ARemoteDocumentWithoutAConnectionSendsNothingAndSaysSo) {
    ThreeBusNetwork network;
    Open(network.net.model());
    // A remote document with no connection: no progress message is sent, one message box shows,
    // and the voltages stay as they were.
    view->GetDocument()->SetRemote(true);
    const double before = model->FindByKey(network.south->GetKey())->GetValues()[Bus::kVoltage];
    Run(Command::SolvePowerFlow);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(MessageBoxes(), std::vector<QString>{RemoteSolverLink::kConnectionEnded});
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_EQ(model->FindByKey(network.south->GetKey())->GetValues()[Bus::kVoltage], before);
}

// --- PV curves ---

TEST_F(NetworkStudies, PVCurvesReadTheirTableBeforeItGoes) {
    ThreeBusNetwork network;
    Open(network.net.model());
    // PLoad_Total as the varying quantity, and two bus voltages to plot.
    dialogs.pvCurveVariables = {"PLoad_Total", {"V_South", "V_Middle_bus"}};
    Run(Command::PvCurves);
    EXPECT_EQ(Progress(), (std::vector<Message>{{1, "Started continuation power flow!"},
                                                {0, "Continuation power flow completed successfully!"}}));
    EXPECT_TRUE(view->GetDocument()->IsModified());
    ASSERT_EQ(graphs.graphs.size(), 1u);
    const RecordingGraph& graph = *graphs.graphs[0];
    EXPECT_EQ(dialogs.Dialogs(), (std::vector<std::string>{"LoadDirections", "PvCurveVariables"}));
    // The variables dialog is handed the table's path, which becomes the graph's data file.
    EXPECT_EQ(dialogs.calls[1].text, graph.dataFile);
    EXPECT_EQ(std::filesystem::path(graph.dataFile).filename().string().rfind("PVProf", 0), 0u);
    // The header is read when the graph is made, since the command removes the table before
    // returning.
    EXPECT_NE(graph.headerAtCreate.find("PLoad_Total"), std::string::npos);
    EXPECT_EQ(graph.Argument("AddYVariable"), "V_South");
    EXPECT_TRUE(StudyFolderIsEmpty());
}

TEST_F(NetworkStudies, AFailedContinuationSaysSoAndShowsNoCurves) {
    ThreeBusNetwork network(true);
    Open(network.net.model());
    Run(Command::PvCurves);
    EXPECT_EQ(Progress(), (std::vector<Message>{{1, "Started continuation power flow!"},
                                                {3, "No generation takes up the slack power"},
                                                {3, "Cannot complete continuation power flow!"}}));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, "PV Curves");
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(graphs.graphs.empty());
    // Only the directions dialog appears; the variables dialog never follows a failed run.
    EXPECT_EQ(dialogs.Dialogs(), std::vector<std::string>{"LoadDirections"});
    EXPECT_TRUE(StudyFolderIsEmpty());
}

TEST_F(NetworkStudies, PVCurvesToTheDocumentsOutputOrStoppedAtALoad) {
    ThreeBusNetwork network;
    Open(network.net.model());
    // The table goes to the output file the dialog stored, which stays.
    const std::string output = folder.filePath("curves.TXT").toStdString();
    // An output path set on the model takes the table's place. It lies outside studyFolder, so the
    // empty-folder check still holds.
    model->SetContinuationResult(output);
    dialogs.loadDirections = {true, false, 0.0};
    dialogs.pvCurveVariables = {"PLoad_Total", {"V_South"}};
    Run(Command::PvCurves);
    ASSERT_EQ(graphs.graphs.size(), 1u);
    EXPECT_EQ(graphs.graphs[0]->dataFile, output);
    EXPECT_TRUE(std::filesystem::exists(output));

    // Stopped at a total load of 200 MW (60 MW at the start): the diagram
    // shows the first point traced at or beyond it (the slack makes the
    // load and the losses there), and no curves.
    dialogs.loadDirections = {false, true, 200.0};
    Run(Command::PvCurves);
    // Still one graph: the stopped run adds none.
    EXPECT_EQ(graphs.graphs.size(), 1u);
    EXPECT_EQ(Progress().back(), (Message{0, "Continuation power flow completed successfully!"}));
    // System total 2 is taken as the slack's MW. It must be at or above the 200 MW stop and below
    // 320.
    const double slackMw = model->GetSystemTotal(2);
    EXPECT_GE(slackMw, 200.0);
    EXPECT_LT(slackMw, 320.0);
    EXPECT_TRUE(StudyFolderIsEmpty());
}

// --- Transfer capability ---

TransferCapabilityChoice Transfer(int source, int destination, bool charts) {
    // The fixed names "from" and "to" are what the results dialog echoes. Steps start at 10,
    // toward a stop at 30 when the stop is enabled.
    TransferCapabilityChoice choice;
    choice.sourceKey = source;
    choice.destinationKey = destination;
    choice.sourceName = "from";
    choice.destinationName = "to";
    choice.initialStep = 10;
    choice.stopEnabled = true;
    choice.stopTransfer = 30.0;
    choice.voltageChart = choice.angleChart = choice.reactiveChart = choice.lineLoadChart = charts;
    return choice;
}

TEST_F(NetworkStudies, TransferCapabilityChartsCascadeAndTheReportOpens) {
    ThreeBusNetwork network;
    Open(network.net.model());
    dialogs.transferCapability = Transfer(network.north->GetKey(), network.south->GetKey(), true);
    Run(Command::TransferCapability);
    EXPECT_EQ(Progress(), (std::vector<Message>{{1, "Started solving available transfer capability problem"},
                                                {0, "Available transfer capability problem successfully solved!"}}));
    ASSERT_EQ(graphs.graphs.size(), 4u);
    // The charts come in this order, each with its own file prefix. Cascade offsets grow by 30,
    // and the first chart's offset argument is empty.
    const char* prefixes[] = {"TCV", "TCTheta", "TCQ", "TCLF"};
    const char* offsets[] = {"", "30", "60", "90"};
    for (int i = 0; i < 4; ++i) {
        const RecordingGraph& graph = *graphs.graphs[i];
        EXPECT_EQ(std::filesystem::path(graph.dataFile).filename().string().rfind(prefixes[i], 0), 0u) << i;
        EXPECT_EQ(graph.Argument("SetCascadeOffset"), offsets[i]) << i;
        // The header ends in a lone carriage return.
        EXPECT_EQ(graph.headerAtCreate, "Names x Sensitivity\r") << i;
    }
    EXPECT_TRUE(StudyFolderIsEmpty());
    // The stop was reached: 30 MW moved.
    ASSERT_TRUE(dialogs.seenTransferTexts);
    EXPECT_EQ(dialogs.seenTransferTexts->source, "from");
    EXPECT_EQ(dialogs.seenTransferTexts->transfer, "30.000");
    // The transformer (no name) is loaded most.
    EXPECT_EQ(dialogs.seenTransferTexts->line, "(Middle bus of the long valley-South)");
    // The network window plus the results report.
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows().back()->View().GetDocument()->GetTitle(), "Transfer Capability Results: three buses.pf");
}

// With the stop unchecked, the MW typed beside it are no limit: the study
// goes on to what the network carries.
TEST_F(NetworkStudies, TransferCapabilityWithTheStopUncheckedGoesPastTheTypedTransfer) {
    ThreeBusNetwork network;
    Open(network.net.model());
    dialogs.transferCapability = Transfer(network.north->GetKey(), network.south->GetKey(), false);
    dialogs.transferCapability.stopEnabled = false;
    // Confirms that the typed 30 is still present and only its checkbox is cleared.
    ASSERT_EQ(dialogs.transferCapability.stopTransfer, 30.0);
    Run(Command::TransferCapability);
    EXPECT_EQ(Progress().back(), (Message{0, "Available transfer capability problem successfully solved!"}));
    ASSERT_TRUE(dialogs.seenTransferTexts);
    // The transfer text parses to a number above 30.
    EXPECT_GT(std::stod(dialogs.seenTransferTexts->transfer), 30.0) << dialogs.seenTransferTexts->transfer;
}

TEST_F(NetworkStudies, TransferCapabilityWithoutChartsOrResult) {
    ThreeBusNetwork network;
    Open(network.net.model());
    // No charts: no graph, the report still offered, closed without one.
    dialogs.transferCapability = Transfer(network.north->GetKey(), network.south->GetKey(), false);
    // With confirm set, the results dialog accepts. No charts means no graph, but the report
    // window still opens.
    dialogs.confirm = true;
    Run(Command::TransferCapability);
    EXPECT_TRUE(graphs.graphs.empty());
    EXPECT_EQ(dialogs.Dialogs(), (std::vector<std::string>{"TransferCapability", "TransferCapabilityResults"}));
    EXPECT_EQ(Windows().size(), 2u);

    // A bus the network does not have: nothing solved, no report to make.
    sink.messages.clear();
    // A key of 99 in the bus category exists nowhere in the three-bus network.
    dialogs.transferCapability = Transfer(network.north->GetKey(), MakeKey(99, Category::Bus), true);
    Run(Command::TransferCapability);
    const std::string why = "The destination bus of the transfer is not in the solved network!";
    EXPECT_EQ(Progress(), (std::vector<Message>{{1, "Started solving available transfer capability problem"},
                                                {3, why},
                                                {3, "Available transfer capability problem was not solved!"}}));
    EXPECT_TRUE(graphs.graphs.empty());
    // No figures, only why.
    EXPECT_FALSE(dialogs.seenTransferTexts->solved);
    EXPECT_EQ(dialogs.seenTransferTexts->failures, std::vector<std::string>{why});
    EXPECT_EQ(dialogs.seenTransferTexts->transfer, "Not solved");
    EXPECT_EQ(dialogs.seenTransferTexts->line, "");
    EXPECT_EQ(dialogs.seenTransferTexts->loadFactor, "");
    // The report is refused in a message box, and no window is added.
    EXPECT_EQ(MessageBoxes(), std::vector<QString>{"Cannot create report!!"});
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_TRUE(StudyFolderIsEmpty());

    // The model's own messages are back with the view: the next study is told.
    sink.messages.clear();
    dialogs.transferCapability = Transfer(network.north->GetKey(), network.south->GetKey(), false);
    Run(Command::TransferCapability);
    EXPECT_EQ(Progress().back(), (Message{0, "Available transfer capability problem successfully solved!"}));
}

// --- Sensitivities ---

TEST_F(NetworkStudies, SupplementaryMotionShowsAnglesThenVoltages) {
    ThreeBusNetwork network;
    Open(network.net.model());
    Run(Command::SupplementaryMotionSensitivity);
    ASSERT_EQ(graphs.graphs.size(), 2u);
    // Angles come first without a cascade offset, then voltages offset by 30; both graphs read one
    // data file.
    EXPECT_EQ(graphs.graphs[0]->Argument("SetGraphTitle"), "Theta-P Sensitivity Factors");
    EXPECT_FALSE(graphs.graphs[0]->Called("SetCascadeOffset"));
    EXPECT_EQ(graphs.graphs[1]->Argument("SetGraphTitle"), "V-Q Sensitivity Factors");
    EXPECT_EQ(graphs.graphs[1]->Argument("SetCascadeOffset"), "30");
    EXPECT_EQ(graphs.graphs[0]->dataFile, graphs.graphs[1]->dataFile);
    EXPECT_EQ(std::filesystem::path(graphs.graphs[0]->dataFile).filename().string().rfind("dVdQ", 0), 0u);
    EXPECT_EQ(graphs.graphs[1]->headerAtCreate, "Names x Sensitivity\r");
    EXPECT_TRUE(StudyFolderIsEmpty());
}

TEST_F(NetworkStudies, FailedSensitivitiesSaySoAndShowNoGraph) {
    ThreeBusNetwork network(true);
    Open(network.net.model());
    dialogs.sensitivityKey = network.middle->GetKey();
    for (int command : {Command::SupplementaryMotionSensitivity, Command::BusSensitivityFactors}) {
        sink.messages.clear();
        Run(command);
        EXPECT_EQ(Progress().back(), (Message{3, "Cannot calculate all sensitivity factors!!"})) << command;
    }
    dialogs.sensitivityKey = network.line->GetKey();
    Run(Command::PowerTransferDistributionFactors);
    EXPECT_EQ(MessageBoxes(), std::vector<QString>{"Cannot calculate all sensitivity factors!!"});
    EXPECT_TRUE(graphs.graphs.empty());
    EXPECT_TRUE(StudyFolderIsEmpty());
}

TEST_F(NetworkStudies, BusFactorsNameTheBusCutToFit) {
    ThreeBusNetwork network;
    Open(network.net.model());
    dialogs.sensitivityKey = network.middle->GetKey();
    Run(Command::BusSensitivityFactors);
    EXPECT_EQ(dialogs.seenSensitivityMode, SensitivityMode::Buses);
    ASSERT_EQ(graphs.graphs.size(), 2u);
    const RecordingGraph& angle = *graphs.graphs[0];
    const RecordingGraph& voltage = *graphs.graphs[1];
    EXPECT_EQ(angle.Argument("SetYAxisTitle"), "dTheta(Middle bus)/dPi");
    // The bus name is cut: "Middle bus of t" in the graph title and "Middle bus" in the axis
    // title.
    EXPECT_EQ(angle.Argument("SetGraphTitle"), "dTheta/dP for Bus: Middle bus of t");
    EXPECT_FALSE(angle.Called("SetCascadeOffset"));
    EXPECT_EQ(std::filesystem::path(angle.dataFile).filename().string().rfind("ThetaPSens", 0), 0u);
    EXPECT_EQ(voltage.Argument("SetYAxisTitle"), "dV(Middle bus)/dQi");
    EXPECT_EQ(voltage.Argument("SetGraphTitle"), "dV/dQ for Bus: Middle bus of t");
    EXPECT_EQ(voltage.Argument("SetCascadeOffset"), "30");
    EXPECT_EQ(std::filesystem::path(voltage.dataFile).filename().string().rfind("QVSens", 0), 0u);
    EXPECT_TRUE(StudyFolderIsEmpty());
}

// Angle factors only.
class AnglesOnly final : public SolverDouble {
public:
    int key = 0;
    bool GetSensitivities(int, std::vector<double>& angles, std::vector<int>& angleKeys, std::vector<double>&,
                          std::vector<int>&) override {
        // Gives one angle factor for the chosen key and no voltage factors, so only the angle
        // graph can be made.
        angles.push_back(0.5);
        angleKeys.push_back(key);
        return true;
    }
};
// Global because the factory is a plain function pointer with no state. The test sets it before
// the run and clears it afterwards, while the solver lives on the test's stack.
AnglesOnly* anglesOnly = nullptr;
ISolver* MakeAnglesOnly() { return anglesOnly; }

TEST_F(NetworkStudies, BusFactorsOfAnglesAloneMakeOneGraphInPlace) {
    ThreeBusNetwork network;
    Open(network.net.model());
    AnglesOnly solver;
    solver.key = network.south->GetKey();
    anglesOnly = &solver;
    // The model makes its solver through this factory from now on.
    dynamic_cast<PowerSystem&>(*model).SetSolverFactory(&MakeAnglesOnly);
    dialogs.sensitivityKey = network.south->GetKey();
    Run(Command::BusSensitivityFactors);
    anglesOnly = nullptr;
    ASSERT_EQ(graphs.graphs.size(), 1u);
    EXPECT_EQ(graphs.graphs[0]->Argument("SetYAxisTitle"), "dTheta(South)/dPi");
    EXPECT_FALSE(graphs.graphs[0]->Called("SetCascadeOffset"));
    EXPECT_TRUE(StudyFolderIsEmpty());
}

TEST_F(NetworkStudies, LineFlowFactorsNameTheLineAndItsEnds) {
    ThreeBusNetwork network;
    Open(network.net.model());
    struct Case {
        PowerLine* branch;
        std::string yAxis;
        std::string title;
    };
    // A named line's axis title carries a cut form of its name, while the unnamed transformer's
    // carries none. Both graph titles name the branch by its ends.
    const Case cases[] = {
        {network.line, "dI(Valley overhead)/dV", "dI/dV for line(North-Middle bus)"},
        {network.transformer, "dI/dV", "dI/dV for line(Middle bus-South)"},
    };
    for (const Case& c : cases) {
        graphs.graphs.clear();
        dialogs.sensitivityKey = c.branch->GetKey();
        Run(Command::PowerTransferDistributionFactors);
        EXPECT_EQ(dialogs.seenSensitivityMode, SensitivityMode::Branches);
        ASSERT_EQ(graphs.graphs.size(), 1u);
        EXPECT_EQ(graphs.graphs[0]->Argument("SetYAxisTitle"), c.yAxis);
        EXPECT_EQ(graphs.graphs[0]->Argument("SetGraphTitle"), c.title);
        EXPECT_EQ(graphs.graphs[0]->headerAtCreate, "Names x Sensitivity\r");
    }
    EXPECT_TRUE(StudyFolderIsEmpty());
}

// --- Bus groups ---

TEST_F(NetworkStudies, ABusGroupIsStudiedUnderItsStudyName) {
    // South and a second bar joined by a closed breaker form one group.
    ThreeBusNetwork network;
    Bus& east = network.net.AddBus("East", 20.0, 1.0);
    // The closed breaker joins South and East into one bus group.
    network.net.Join<CircuitBreaker>(*network.south, east).SetOn(true);
    Open(network.net.model());
    // What the dialogs list after the command has built the groups.
    model->BuildBusGroups();
    const int group = model->GetBusGroup(network.south->GetKey());
    ASSERT_GE(group, 0);
    // The group's key is made from its index. Its study name is "BusGroup" followed by the index,
    // and it has no name of its own.
    const int groupKey = BusGroups::GroupKey(group);
    EXPECT_EQ(model->GetStudyName(groupKey, ""), "BusGroup " + std::to_string(group));
    EXPECT_FALSE(model->GetNameOfKey(groupKey));
    model->InvalidateBusGroups();

    dialogs.transferCapability = Transfer(network.north->GetKey(), groupKey, false);
    Run(Command::TransferCapability);
    EXPECT_EQ(Progress().back(), (Message{0, "Available transfer capability problem successfully solved!"}));
    ASSERT_EQ(Windows().size(), 2u);

    dialogs.sensitivityKey = groupKey;
    Run(Command::BusSensitivityFactors);
    ASSERT_FALSE(graphs.graphs.empty());
    EXPECT_EQ(graphs.graphs[0]->Argument("SetGraphTitle"), "dTheta/dP for Bus: BusGroup " + std::to_string(group));
}

// --- The program's own dialogs ---

// F7 with the program's dialog: the closed breaker's group is listed in
// place of its buses, and the study runs from the middle bus to it (the
// dialog refuses the slack).
TEST_F(NetworkStudies, TheTransferDialogRunsTheStudyBetweenABusGroupAndABus) {
    ThreeBusNetwork network;
    Bus& east = network.net.AddBus("East", 20.0, 1.0);
    network.net.Join<CircuitBreaker>(*network.south, east).SetOn(true);
    Open(network.net.model());
    // The program's real dialogs replace the doubles, and each script answers the next dialog in
    // order.
    view->SetDialogs(&app->NetworkDialogs());
    QStringList listed;
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        auto& source = *FindControl<QComboBox>(dialog, CDlgTransferCapability::kSourceId);
        auto& destination = *FindControl<QComboBox>(dialog, CDlgTransferCapability::kDestinationId);
        for (int i = 0; i < source.count(); ++i) listed << source.itemText(i);
        source.setCurrentIndex(source.findText("Middle bus of the long valley"));
        destination.setCurrentIndex(destination.findText("BusGroup 0"));
        dialog.accept();
    });
    std::map<int, QString> results;
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        for (int id : {CDlgTransferCapabilityResults::kSourceId, CDlgTransferCapabilityResults::kDestinationId,
                       CDlgTransferCapabilityResults::kTransferId, CDlgTransferCapabilityResults::kLineId,
                       CDlgTransferCapabilityResults::kLoadFactorId})
            results[id] = FindControl<QLineEdit>(dialog, id)->text();
        dialog.accept();  // "Create Report"
    });
    Run(Command::TransferCapability);
    // The group is listed in place of South and East, which do not appear on their own.
    EXPECT_EQ(listed, (QStringList{"BusGroup 0", "Middle bus of the long valley", "North"}));
    EXPECT_EQ(Progress().back(), (Message{0, "Available transfer capability problem successfully solved!"}));
    EXPECT_EQ(results[CDlgTransferCapabilityResults::kSourceId], "Middle bus of the long valley");
    EXPECT_EQ(results[CDlgTransferCapabilityResults::kDestinationId], "BusGroup 0");
    // The transfer in MW to three places, the unnamed transformer by its
    // ends, its load factor in percent to two.
    const QString transfer = results[CDlgTransferCapabilityResults::kTransferId];
    const QString loadFactor = results[CDlgTransferCapabilityResults::kLoadFactorId];
    // The transfer has three decimals, and the load factor has two.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{3}$").match(transfer).hasMatch()) << transfer.toStdString();
    EXPECT_EQ(results[CDlgTransferCapabilityResults::kLineId], "(Middle bus of the long valley-South)");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{2}$").match(loadFactor).hasMatch()) << loadFactor.toStdString();
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows().back()->View().GetDocument()->GetTitle(), "Transfer Capability Results: three buses.pf");
}

// F9 and Ctrl+T with the program's dialogs.
TEST_F(NetworkStudies, TheSensitivityDialogAndTheDataSheetServeTheirCommands) {
    ThreeBusNetwork network;
    Open(network.net.model());
    view->SetDialogs(&app->NetworkDialogs());
    Run(Command::SolvePowerFlow);
    prompts.dialogScripts.push_back([](QDialog& dialog) {
        auto& buses = *FindControl<QComboBox>(dialog, CDlgSensitivity::kElementId);
        // The slack bus is no choice.
        EXPECT_EQ(buses.findText("North"), -1);
        // South is chosen, so the title below names it.
        buses.setCurrentIndex(buses.findText("South"));
        dialog.accept();
    });
    Run(Command::BusSensitivityFactors);
    ASSERT_FALSE(graphs.graphs.empty());
    EXPECT_EQ(graphs.graphs[0]->Argument("SetGraphTitle"), "dTheta/dP for Bus: South");

    int pvRows = -1;
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CDataDlg&>(dialog);
        pvRows = sheet.Page(CDataView::PvBuses).List().rowCount();
        // Printing from the sheet opens the results window, which is the second window checked
        // below.
        sheet.PrintButton().click();
    });
    Run(Command::ShowResultsInTable);
    EXPECT_EQ(pvRows, 1);
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows().back()->View().GetDocument()->GetTitle(), "Power Flow Results: three buses.pf");
}

// --- Results ---

TEST_F(NetworkStudies, ResultsOpenInTheirWindowAfterTheSheet) {
    ThreeBusNetwork network;
    Open(network.net.model());
    Run(Command::SolvePowerFlow);
    // PreviewResults opens the results window without showing the sheet.
    Run(Command::PreviewResults);
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_NE(dynamic_cast<CFinansView*>(&Windows().back()->View()), nullptr);
    EXPECT_EQ(Windows().back()->View().GetDocument()->GetTitle(), "Power Flow Results: three buses.pf");

    // The sheet closed without printing opens nothing.
    dialogs.confirm = false;
    Run(Command::ShowResultsInTable);
    EXPECT_EQ(Windows().size(), 2u);
    dialogs.confirm = true;
    Run(Command::ShowResultsInTable);
    EXPECT_EQ(Windows().size(), 3u);
    EXPECT_EQ(dialogs.Dialogs(), (std::vector<std::string>{"DataSheet", "DataSheet"}));
}

TEST_F(NetworkStudies, TheDatabaseCommandsNameTheSystemByTheWholeTitle) {
    ThreeBusNetwork network;
    // Longer than the 50 characters a name parameter once held.
    const std::string title = "three buses of the northern valley, as planned for the year 2030.pf";
    Open(network.net.model(), QString::fromStdString(title));
    for (int command : {Command::SaveResultsToDatabase, Command::DeleteResultsFromDatabase, Command::CompareResults}) {
        EXPECT_TRUE(Frame().Commands().StateOf(command).enabled) << command;
    }
    Run(Command::SaveResultsToDatabase);
    EXPECT_EQ(dialogs.seenResultsAction, ResultsAction::Save);
    Run(Command::DeleteResultsFromDatabase);
    EXPECT_EQ(dialogs.seenResultsAction, ResultsAction::Delete);
    // The delete dialog receives the whole title.
    EXPECT_EQ(dialogs.calls.back().text, title);

    // A system the database does not know: -1.
    Run(Command::CompareResults);
    EXPECT_EQ(dialogs.seenSystemId, -1);
    // One system named by the title's first 50 characters, one by all of it.
    CADODataBase& database = app->ResultsDatabase();
    // One system is stored under the title's first 50 characters with id 4, another under the
    // whole title with id 7; the comparison must find 7.
    ASSERT_TRUE(database.Execute("INSERT INTO Systems (ID, Name) VALUES (4, '" + title.substr(0, 50) + "')"));
    ASSERT_TRUE(database.Execute("INSERT INTO Systems (ID, Name) VALUES (7, '" + title + "')"));
    Run(Command::CompareResults);
    EXPECT_EQ(dialogs.seenSystemId, 7);
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(NetworkStudies, TheDatabaseCommandsWaitForTheDatabase) {
    ThreeBusNetwork network;
    Open(network.net.model());
    // With the database closed, all three commands show as disabled.
    app->ResultsDatabase().Close();
    for (int command : {Command::SaveResultsToDatabase, Command::DeleteResultsFromDatabase, Command::CompareResults}) {
        EXPECT_FALSE(Frame().Commands().StateOf(command).enabled) << command;
    }
}

}  // namespace
