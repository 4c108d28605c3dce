// The program's sample network studied from the menus, against the solver's
// command-line run on the case file the sample was drawn from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

#include "bus.h"
#include "command_ids.h"
#include "control_id.h"
#include "dlg_transfer_capability.h"
#include "dlg_transfer_capability_results.h"
#include "element_key.h"
#include "format_text.h"
#include "finans_view.h"
#include "power_system.h"
#include "recording_message_sink.h"
#include "solver_interface.h"
#include "study_window_fixture.h"

namespace {

const char* const kCase = EXAMPLES_DIR "/ieee14.cdf";

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// Runs the command-line solver; false when it failed.
bool RunOstrand(const QStringList& arguments) {
    QProcess ostrand;
    ostrand.start(OSTRAND_PATH, arguments);
    return ostrand.waitForFinished(60000) && ostrand.exitStatus() == QProcess::NormalExit && ostrand.exitCode() == 0;
}

// The bus number of a name that starts with "Bus <n>", as the sample names
// its buses and the tables their columns ("V_Bus_14____L").
int NumberOf(const std::string& name) {
    int number = 0;
    std::sscanf(name.c_str(), "%*[^0-9]%d", &number);
    return number;
}

// A continuation table: its column names and rows.
struct Table {
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;
};
Table ReadTable(std::istream& in) {
    Table table;
    std::string line;
    std::getline(in, line);
    table.names = Tokens(line);
    while (std::getline(in, line)) {
        std::vector<double> row;
        for (const std::string& token : Tokens(line)) row.push_back(std::stod(token));
        if (!row.empty()) table.rows.push_back(row);
    }
    return table;
}

// The point of a table with the largest total load: that load (p.u.) and
// the voltage of every bus by number.
struct Nose {
    double load = 0.0;
    std::map<int, double> voltages;
};
Nose NoseOf(const Table& table) {
    const auto load = std::find(table.names.begin(), table.names.end(), "PLoad_Total") - table.names.begin();
    Nose nose;
    const std::vector<double>* top = nullptr;
    for (const std::vector<double>& row : table.rows) {
        if (static_cast<std::size_t>(load) < row.size() && (top == nullptr || row[load] > (*top)[load])) top = &row;
    }
    if (top == nullptr) return nose;
    nose.load = (*top)[load];
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        if (static_cast<std::ptrdiff_t>(c) != load) nose.voltages[NumberOf(table.names[c])] = (*top)[c];
    }
    return nose;
}

// Every element's value array, by key.
std::map<int, std::vector<double>> ValuesOf(PowerSystem& model) {
    std::map<int, std::vector<double>> values;
    for (int id = 0; id < PowerSystem::kListCount; ++id) {
        for (const auto& [key, element] : model.List(PowerSystem::ListId(id)).Entries()) {
            std::span<double> array;
            std::vector<std::uint8_t>* flags = nullptr;
            element->GetValuesAndFlags(array, flags);
            values[key] = {array.begin(), array.end()};
        }
    }
    return values;
}

class Ieee14Studies : public StudyWindowTest {
protected:
    RecordingMessageSink sink;

    void OpenSample() {
        const QString path = folder.filePath("ieee14.pf");
        ASSERT_TRUE(QFile::copy(EXAMPLES_DIR "/ieee14.pf", path));
        OpenStudyWindow(path);
        model->SetMessageSink(&sink);
    }

    void TearDown() override {
        if (model) model->SetMessageSink(nullptr);
        StudyWindowTest::TearDown();
    }

    PowerSystem& Model() const { return dynamic_cast<PowerSystem&>(*model); }

    IElement& BusNamed(const std::string& name) const {
        for (const auto& [key, element] : Model().List(PowerSystem::kBuses).Entries()) {
            if (element->GetName() == name) return *element;
        }
        throw std::logic_error("no bus " + name);
    }

    // A bus with nothing connected, named to sort before every other.
    void AddUnconnectedBus(const char* name) {
        auto bus = std::make_unique<Bus>(&Model(), Model().NewKey(Category::Bus, false), Point{40, 40}, true);
        ASSERT_TRUE(Model().AddElement(bus.get()));
        bus.release()->SetName(name);
    }
};

TEST_F(Ieee14Studies, SolvedLabelsShowTheCommandLineSolution) {
    OpenSample();
    Run(Command::SolvePowerFlow);

    const std::string listing = folder.filePath("ieee14.lst").toStdString();
    ASSERT_TRUE(RunOstrand({"-I", kCase, QString::fromStdString(listing)}));
    // A bus's first line starts in column 1 with its number second and its
    // voltage (p.u.) third; the angle (degrees) opens the next line.
    std::map<int, std::pair<double, double>> solved;
    std::ifstream in(listing);
    for (std::string line, next; std::getline(in, line);) {
        if (line.size() < 2 || line[1] == ' ') continue;
        const std::vector<std::string> tokens = Tokens(line);
        if (tokens.size() < 3 || tokens[2].find('.') == std::string::npos) continue;
        ASSERT_TRUE(std::getline(in, next));
        solved[std::stoi(tokens[1])] = {std::stod(tokens[2]), std::stod(Tokens(next).at(0))};
    }
    ASSERT_EQ(solved.size(), 14u);

    int checked = 0;
    for (const auto& [key, element] : Model().List(PowerSystem::kBuses).Entries()) {
        auto& bus = dynamic_cast<Bus&>(*element);
        const auto [voltage, angle] = solved.at(NumberOf(bus.GetName()));
        const std::string label = bus.GetLabel(1)->GetText();
        double kv = 0.0;
        double degrees = 0.0;
        ASSERT_EQ(std::sscanf(label.c_str(), "V=%lf/%lf", &kv, &degrees), 2) << label;
        // The label rounds to 0.01 kV and 0.1 degree, the listing to 0.0001
        // p.u. and 0.01 degree.
        const double nominal = bus.GetValues()[Bus::kNominalKv];
        EXPECT_NEAR(kv, nominal * voltage, 0.005 + nominal * 0.00005 + 1e-9) << bus.GetName() << " " << label;
        EXPECT_NEAR(degrees, angle, 0.05 + 0.005 + 1e-9) << bus.GetName() << " " << label;
        ++checked;
    }
    EXPECT_EQ(checked, 14);

    // Preview Results shows them as a report.
    Run(Command::PreviewResults);
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_NE(dynamic_cast<CFinansView*>(&Windows().back()->View()), nullptr);
    EXPECT_EQ(Windows().back()->View().GetDocument()->GetTitle(), "Power Flow Results: ieee14.pf");
}

TEST_F(Ieee14Studies, ThePVCurvesNoseIsTheCommandLineContinuations) {
    OpenSample();
    // The directions the load-directions dialog would store: every load
    // grows by 1 % of itself, the slack alone meets it. The sample's
    // generators keep a share of 1 each until it is set to 0: with theirs
    // the program would trace another direction than the K file's.
    IRecordCursor& cursor = *model->GetRecordCursor();
    cursor.SetTable(IRecordCursor::BusTable, 0);
    cursor.MoveFirst();
    std::vector<BusRecord> buses;
    for (BusRecord record; cursor.Next(record);) buses.push_back(record);
    for (BusRecord record : buses) {
        if (!record.hasGeneration) continue;
        record.hasLoad = false;
        record.generationShare = 0.0;
        Model().ApplyRecordToElement(record);
    }
    std::vector<BusRecord> loaded;
    for (const BusRecord& record : buses) {
        if (record.hasLoad) loaded.push_back(record);
    }
    std::string directions;
    for (BusRecord record : loaded) {
        record.hasGeneration = false;
        record.pLoadShare = record.qLoadShare = 1.0;
        Model().ApplyRecordToElement(record);
        char line[96];
        std::snprintf(line, sizeof line, "%d 0 0 %.17g %.17g 0\n", NumberOf(record.name), record.loadP / 100.0,
                      record.loadQ / 100.0);
        directions += line;
    }
    ASSERT_EQ(loaded.size(), 11u);
    dialogs.pvCurveVariables = {"PLoad_Total", {"V_Bus_14"}};
    Run(Command::PvCurves);
    ASSERT_EQ(graphs.graphs.size(), 1u);
    std::istringstream drawn(graphs.graphs[0]->dataAtCreate);
    const Table curve = ReadTable(drawn);

    // The command-line driver's run on the case file with the same
    // directions, asked for the total-load column that the program's
    // table has (the executable writes the voltages only).
    const QString k = folder.filePath("ieee14.k");
    std::ofstream(k.toStdString()) << directions;
    const QString table = folder.filePath("ieee14_pv.txt");
    const std::vector<std::string> arguments = {"ostrand", "-I", "-c" + table.toStdString(), "-K" + k.toStdString(),
                                                kCase, folder.filePath("pv.lst").toStdString()};
    std::vector<const char*> items;
    for (const std::string& argument : arguments) items.push_back(argument.c_str());
    ISolver* solver = createPSSolver();
    solver->SetTotalsColumns(false, false, true, false);
    ASSERT_EQ(solver->Main(static_cast<int>(items.size()), items.data(), 0), 1);
    solver->Release();
    std::ifstream written(table.toStdString());
    const Table command = ReadTable(written);

    const Nose drawnNose = NoseOf(curve);
    const Nose commandNose = NoseOf(command);
    ASSERT_EQ(drawnNose.voltages.size(), 14u);
    ASSERT_EQ(commandNose.voltages.size(), 14u);
    // The host road traces its own steps (from its start at lambda 0.1)
    // along the same direction from the same base case; the nose lies where
    // a generator's reactive limit ends the climb, the same point on both.
    EXPECT_NEAR(drawnNose.load, commandNose.load, 1e-5 * commandNose.load);
    for (const auto& [bus, voltage] : drawnNose.voltages) {
        EXPECT_NEAR(voltage, commandNose.voltages.at(bus), 1e-4) << "bus " << bus;
    }
    // The lower branch starts with short steps: at least five points below
    // the nose before the study stops, none of them repeating the row
    // before it.
    const auto load = std::find(curve.names.begin(), curve.names.end(), "PLoad_Total") - curve.names.begin();
    std::size_t nose = 0;
    for (std::size_t r = 0; r < curve.rows.size(); ++r)
        if (curve.rows[r][load] > curve.rows[nose][load]) nose = r;
    EXPECT_GE(curve.rows.size(), nose + 6);
    for (std::size_t r = 1; r < curve.rows.size(); ++r) EXPECT_NE(curve.rows[r], curve.rows[r - 1]) << "row " << r;
    // Both start from the same solved case.
    for (std::size_t c = 0; c + 1 < curve.names.size(); ++c) {
        const auto at = std::find_if(command.names.begin(), command.names.end(),
                                     [&](const std::string& name) { return NumberOf(name) == NumberOf(curve.names[c]); });
        ASSERT_NE(at, command.names.end()) << curve.names[c];
        EXPECT_NEAR(curve.rows[0][c], command.rows[0][at - command.names.begin()], 1e-4) << curve.names[c];
    }
}

// Stopped at a total load beyond the curve's nose (333.7 MW), however
// little beyond, F6 fails: it names the largest load traced (the nose of
// the whole curve, drawn without a stop) and leaves every element as it
// was, the lower branch's end unshown.
TEST_F(Ieee14Studies, AStopAtALoadBeyondTheNoseFailsNamingTheLargestLoadAndChangesNothing) {
    OpenSample();
    dialogs.pvCurveVariables = {"PLoad_Total", {"V_Bus_14"}};
    Run(Command::PvCurves);
    ASSERT_EQ(graphs.graphs.size(), 1u);
    std::istringstream drawn(graphs.graphs[0]->dataAtCreate);
    const double noseMw = NoseOf(ReadTable(drawn)).load * 100.0;
    ASSERT_GT(noseMw, 333.0);
    ASSERT_LT(noseMw, 334.0);

    const std::map<int, std::vector<double>> before = ValuesOf(Model());
    for (const double stopMw : {334.0, 340.0, 360.0, 400.0}) {
        SCOPED_TRACE(stopMw);
        sink.messages.clear();
        prompts.prompts.clear();
        dialogs.loadDirections = {false, true, stopMw};
        Run(Command::PvCurves);
        // The solver's warnings of the run aside.
        std::vector<RecordingMessageSink::Message> told;
        for (const auto& m : sink.messages) {
            if (m.level != IMessageSink::Warning) told.push_back(m);
        }
        EXPECT_TRUE(ValuesOf(Model()) == before) << "an element's data changed";
        IElement* generator = Model().FindAttached(BusNamed("Bus 2").GetKey(), Category::Generator);
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(FormatText("%.3f", generator->GetValues()[0]), "40.000");
        EXPECT_EQ(told.size(), 3u);
        if (told.size() != 3u) continue;
        EXPECT_EQ(told[0].text, "Started continuation power flow!");
        EXPECT_EQ(told[1].level, IMessageSink::Failure);
        double named = 0.0;
        const std::string expected = FormatText("The total load of %.3f MW was not reached: the largest load on the "
                                                "curve is %%lf MW!",
                                                stopMw);
        EXPECT_EQ(std::sscanf(told[1].text.c_str(), expected.c_str(), &named), 1) << told[1].text;
        EXPECT_NEAR(named, noseMw, 0.0005);
        EXPECT_EQ(told[2],
                  (RecordingMessageSink::Message{IMessageSink::Failure, "Cannot complete continuation power flow!"}));
        EXPECT_EQ(prompts.Messages().size(), 1u);
        if (!prompts.Messages().empty()) {
            EXPECT_EQ(prompts.Messages()[0].caption, "PV Curves");
        }
    }

    // The document goes on: a stop on the way to the nose is reached next.
    sink.messages.clear();
    EXPECT_EQ(model->RunContinuation(folder.filePath("again.txt").toStdString().c_str(), true, 300.0), 1);
    EXPECT_TRUE(std::none_of(sink.messages.begin(), sink.messages.end(),
                             [](const auto& m) { return m.level == IMessageSink::Failure; }));
}

// A stop at or below the sample's base load of 259 MW (the dialog's 0 among
// them) is reached by the base case: F6 succeeds and the diagram and the
// elements show the base case, as F5 gives it, never a point further along
// the curve.
TEST_F(Ieee14Studies, AStopAtOrBelowTheBaseLoadShowsTheBaseCase) {
    OpenSample();
    Run(Command::SolvePowerFlow);
    const std::map<int, std::vector<double>> solved = ValuesOf(Model());
    for (const double stopMw : {0.0, -5.0, 200.0}) {
        SCOPED_TRACE(stopMw);
        sink.messages.clear();
        dialogs.loadDirections = {false, true, stopMw};
        Run(Command::PvCurves);
        ASSERT_FALSE(sink.messages.empty());
        EXPECT_EQ(sink.messages.back(), (RecordingMessageSink::Message{
                                            IMessageSink::Success, "Continuation power flow completed successfully!"}));
        EXPECT_TRUE(prompts.Messages().empty());
        IElement* generator = Model().FindAttached(BusNamed("Bus 2").GetKey(), Category::Generator);
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(FormatText("%.3f", generator->GetValues()[0]), "40.000");
        for (const auto& [key, values] : ValuesOf(Model())) {
            const std::vector<double>& expected = solved.at(key);
            ASSERT_EQ(values.size(), expected.size());
            for (std::size_t i = 0; i < values.size(); ++i) {
                EXPECT_NEAR(values[i], expected[i], 1e-6 * std::max(1.0, std::fabs(expected[i])))
                    << "element " << key << " value " << i;
            }
        }
    }
}

// Stopped at a load on the way to the nose, the diagram shows the state of
// the first point traced at or above it (the run as F6 makes it, its table
// kept to look at).
TEST_F(Ieee14Studies, AStopAtALoadBelowTheNoseShowsTheFirstPointAtOrAboveIt) {
    OpenSample();
    const std::string file = folder.filePath("stopped.txt").toStdString();
    ASSERT_EQ(model->RunContinuation(file.c_str(), true, 300.0), 1);
    std::ifstream written(file);
    const Table table = ReadTable(written);
    const auto load = std::find(table.names.begin(), table.names.end(), "PLoad_Total") - table.names.begin();
    ASSERT_GE(table.rows.size(), 2u);
    const std::vector<double>& last = table.rows.back();
    EXPECT_GE(last[load] * 100.0, 300.0 - 0.005);
    for (std::size_t r = 0; r + 1 < table.rows.size(); ++r) EXPECT_LT(table.rows[r][load] * 100.0, 300.0) << r;
    int compared = 0;
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        if (static_cast<std::ptrdiff_t>(c) == load) continue;
        const double* values = BusNamed("Bus " + std::to_string(NumberOf(table.names[c]))).GetValues();
        EXPECT_NEAR(values[Bus::kVoltage], last[c], 1e-4) << table.names[c];
        ++compared;
    }
    EXPECT_EQ(compared, 14);
    EXPECT_TRUE(std::none_of(sink.messages.begin(), sink.messages.end(),
                             [](const auto& m) { return m.level == IMessageSink::Failure; }));
}

// F7 on the sample opens on buses its own OK takes: the first in the
// lists' order, "Bus 1", is the slack.
TEST_F(Ieee14Studies, TransferCapabilityOpensOnAPairItsOkAccepts) {
    OpenSample();
    CDlgTransferCapability dialog(prompts, *model->GetRecordCursor());
    dialog.SetUp();
    EXPECT_EQ(FindControl<QComboBox>(dialog, CDlgTransferCapability::kSourceId)->currentText(), "Bus 10");
    EXPECT_EQ(FindControl<QComboBox>(dialog, CDlgTransferCapability::kDestinationId)->currentText(), "Bus 11");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(dialog.Choice().sourceName, "Bus 10");
}

// A bus with nothing connected, first in the lists, is no default: the
// study leaves it out of the network it solves. Chosen all the same, the
// study fails and its results say why, with no figure of a transfer.
TEST_F(Ieee14Studies, TransferCapabilityPassesOverAnUnconnectedBusAndSaysWhyItFailsOnOne) {
    OpenSample();
    AddUnconnectedBus("AAA");
    view->SetDialogs(&app->NetworkDialogs());
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        auto& source = *FindControl<QComboBox>(dialog, CDlgTransferCapability::kSourceId);
        auto& destination = *FindControl<QComboBox>(dialog, CDlgTransferCapability::kDestinationId);
        EXPECT_EQ(source.itemText(0), "AAA");
        EXPECT_EQ(source.currentText(), "Bus 10");
        EXPECT_EQ(destination.currentText(), "Bus 11");
        // Opening the dialog tells the message window nothing.
        EXPECT_TRUE(sink.messages.empty());
        source.setCurrentIndex(0);
        dialog.accept();
    });
    std::vector<QString> shown;
    QString note;
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) shown.push_back(field->text());
        for (QLabel* label : dialog.findChildren<QLabel*>()) shown.push_back(label->text());
        if (auto* label = FindControl<QLabel>(dialog, CDlgTransferCapabilityResults::kNotSolvedId)) note = label->text();
        dialog.reject();
    });
    Run(Command::TransferCapability);
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text, "Available transfer capability problem was not solved!");
    EXPECT_EQ(note, "Available transfer capability problem was not solved!\n"
                    "Bus 'AAA', the source of the transfer, is not in the solved network!");
    for (const QString& text : shown) {
        EXPECT_FALSE(text.contains("0.00")) << text.toStdString();
        EXPECT_NE(text, "MW");
        EXPECT_NE(text, "%");
    }
}

}  // namespace
