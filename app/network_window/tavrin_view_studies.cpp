// The network window's studies and results: the power flow, PV curves,
// transfer capability, the sensitivities, the power-flow report and the
// results database. The studies themselves run in the model; these
// commands ask the dialogs, make the study files, report progress to the
// message window and open the graphs and reports that come of them.

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command_ids.h"
#include "database_failure_report.h"
#include "element_interface.h"
#include "message_sink.h"
#include "network_dialogs.h"
#include "prompt_service.h"
#include "report_interface.h"
#include "results_cases.h"
#include "scope_exit.h"
#include "study_file.h"
#include "tavrin_app.h"
#include "tavrin_doc.h"
#include "tavrin_view.h"
#include "transfer_capability_result.h"
#include "wait_cursor.h"
#include "windows_1250.h"

namespace {

// Shared by all three sensitivity commands for their failure messages.
constexpr const char* kSensitivityFailed = "Cannot calculate all sensitivity factors!!";

// The message is dropped when the model has no sink.
void Tell(IModel& model, int level, const char* text) {
    if (IMessageSink* sink = model.GetMessageSink()) sink->AddMessage(level, text);
}

// A name cut to the first `length` characters, for a title.
std::string Cut(const std::string& name, std::size_t length) { return name.substr(0, length); }

// The 64-character buffer truncates longer output. For example, "%.3f" with 12.34567 gives
// "12.346".
std::string Format(const char* format, double value) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

// A missing end name gives an empty string, so a line shows as "L1(-B2)".
std::string EndName(const IElement& element, int end) {
    const std::string* name = element.GetEndName(end);
    return name != nullptr ? *name : std::string();
}

// The model's message sink while a study runs: every message goes on to the
// message window (when there is one), and the failures' texts are kept to
// say why a study was not solved.
class FailureKeepingSink final : public IMessageSink {
public:
    // next may be null; messages are still collected, but nothing is forwarded.
    explicit FailureKeepingSink(IMessageSink* next) : next_(next) {}

    void AddMessage(int level, const char* text) override {
        // Only Failure texts that are not null are kept; every message is still forwarded.
        if (level == Failure && text != nullptr) failures.emplace_back(text);
        if (next_ != nullptr) next_->AddMessage(level, text);
    }
    void SetEnabled(int enabled) override {
        if (next_ != nullptr) next_->SetEnabled(enabled);
    }
    // With no next sink, this reports disabled (0).
    int IsEnabled() override { return next_ != nullptr ? next_->IsEnabled() : 0; }

    std::vector<std::string> failures;

private:
    IMessageSink* next_;
};

// The result is freed through its own Release rather than delete. unique_ptr calls the deleter
// only for a non-null pointer.
struct ReleaseResult {
    void operator()(TransferCapabilityResult* result) const { result->Release(); }
};
using HeldResult = std::unique_ptr<TransferCapabilityResult, ReleaseResult>;

}  // namespace

// The title is converted to Windows-1250 bytes; it names the reports and the system looked up in
// the results database.
std::string CTavrinView::DocumentTitle() const { return ToWindows1250(GetDocument()->GetTitle()); }

void CTavrinView::Warn(const char* text) {
    GetDocument()->Application().Prompts().Ask(QString::fromLatin1(text), {}, PromptIcon::Warning, PromptButtons::Ok);
}

// A null report, which the model returns when it made none, is ignored without a message.
void CTavrinView::OpenReport(IDBReport* report) {
    if (report != nullptr) GetDocument()->Application().OpenResultsDocument(report);
}

void CTavrinView::RegisterStudyCommands() {
    OnCommand(Command::SolvePowerFlow, [this] { SolvePowerFlow(); });
    OnCommand(Command::PvCurves, [this] { OnPvCurves(); });
    OnCommand(Command::TransferCapability, [this] { OnTransferCapability(); });
    OnCommand(Command::SupplementaryMotionSensitivity, [this] { OnVoltageSensitivity(); });
    OnCommand(Command::BusSensitivityFactors, [this] { OnBusSensitivityFactors(); });
    OnCommand(Command::PowerTransferDistributionFactors, [this] { OnLineFlowSensitivity(); });
    OnCommand(Command::PreviewResults, [this] { OnPreviewResults(); });
    OnCommand(Command::ShowResultsInTable, [this] { OnShowResultsInTable(); });
    // Only the three database commands depend on an open results database; the others are always
    // enabled.
    auto databaseOpen = [this](CmdUI& ui) { ui.Enable(GetDocument()->Application().ResultsDatabase().IsOpen()); };
    OnCommand(Command::SaveResultsToDatabase, [this] { OnSaveOrDeleteResults(ResultsAction::Save); }, databaseOpen);
    OnCommand(Command::DeleteResultsFromDatabase, [this] { OnSaveOrDeleteResults(ResultsAction::Delete); },
              databaseOpen);
    OnCommand(Command::CompareResults, [this] { OnCompareResults(); }, databaseOpen);
}

void CTavrinView::SolvePowerFlow() {
    IModel* model = Model();
    if (model == nullptr) return;
    if (GetDocument()->IsRemote()) {
        // Only the document's own connection takes it (without one the user
        // is told so); the answer comes back later as result lines.
        GetDocument()->Application().RemoteLink().Send(*GetDocument(), "SOLVE");
        return;
    }
    WaitCursor wait;
    Tell(*model, IMessageSink::Information, "Started solving PF");
    // A local solve passes no file names. A success marks the document modified, since the
    // solution changes the model.
    if (model->RunSolver(nullptr, nullptr, nullptr) != 0) {
        Tell(*model, IMessageSink::Success, "Power Flow successfully solved");
        GetDocument()->SetModifiedFlag();
    } else {
        Tell(*model, IMessageSink::Failure, "Power Flow was not solved");
    }
}

void CTavrinView::OnPvCurves() {
    IModel* model = Model();
    if (model == nullptr || dialogs_ == nullptr) return;
    const std::optional<LoadDirectionsChoice> choice = dialogs_->EditLoadDirections(*model);
    if (!choice) return;
    GetDocument()->SetModifiedFlag();

    // The table goes to the document's own output file, or to a study file.
    const std::optional<StudyFile> file =
        choice->createOutput ? std::optional<StudyFile>() : StudyFile::Create("PVProf");
    if (!choice->createOutput && !file) {
        Warn("Cannot create temp file!");
        return;
    }
    // Stopping at a load works only with a study file; the other run always passes false and -1.
    const bool stopAtLoad = !choice->createOutput && choice->stopAtLoad;
    bool solved = false;
    {
        WaitCursor wait;
        Tell(*model, IMessageSink::Information, "Started continuation power flow!");
        // The model takes the stop in MW, as the dialog gives it.
        solved = file ? model->RunContinuation(file->Path(), stopAtLoad, choice->totalLoad) != 0
                      : model->RunContinuation(nullptr, false, -1.0) != 0;
    }
    if (!solved) {
        Tell(*model, IMessageSink::Failure, "Cannot complete continuation power flow!");
        GetDocument()->Application().Prompts().Ask(
            "Can't Solve this problem!\nNote: Problem diverge or there is data problem! Check Messages window for "
            "more details!",
            "PV Curves", PromptIcon::Warning, PromptButtons::Ok);
        return;
    }
    Tell(*model, IMessageSink::Success, "Continuation power flow completed successfully!");
    // A stop at a given load shows no curves; only the diagram is repainted.
    if (stopAtLoad) {
        InvalidateAll();  // the diagram shows the state at that load
        return;
    }
    // The table is either the study file's path or the model's continuation result, and
    // ShowPVCurves reads it. The callback lets the user pick the variables to plot from that same
    // table.
    const std::string table = file ? std::string(file->Path()) : model->GetContinuationResult();
    GetDocument()->ShowPVCurves(this, table.c_str(), [this](const char* path) {
        return dialogs_->ChoosePvCurveVariables(path);
    });
}

void CTavrinView::OnTransferCapability() {
    IModel* model = Model();
    if (model == nullptr || dialogs_ == nullptr) return;
    // The dialog lists bus groups under the keys the study will know them by.
    model->BuildBusGroups();
    const std::optional<TransferCapabilityChoice> choice = dialogs_->ChooseTransferCapability(*model->GetRecordCursor());
    if (!choice) return;

    // The study file of each chart asked for.
    bool filesMade = true;
    // filesMade turns false only when a wanted chart's file could not be created. An unwanted
    // chart gives nullopt without failing: a created voltage file and an unwanted angle chart
    // leave it true.
    auto chart = [&filesMade](bool wanted, const char* prefix) {
        std::optional<StudyFile> file = wanted ? StudyFile::Create(prefix) : std::nullopt;
        filesMade = filesMade && (file || !wanted);
        return file;
    };
    const std::optional<StudyFile> voltage = chart(choice->voltageChart, "TCV");
    const std::optional<StudyFile> angle = chart(choice->angleChart, "TCTheta");
    const std::optional<StudyFile> reactive = chart(choice->reactiveChart, "TCQ");
    const std::optional<StudyFile> loading = chart(choice->lineLoadChart, "TCLF");
    if (!filesMade) {
        Warn("Cannot create temp file!");
        return;
    }

    HeldResult result;
    IMessageSink* const sink = model->GetMessageSink();
    FailureKeepingSink failures(sink);
    {
        WaitCursor wait;
        TransferCapabilityRequest request;
        request.sourceKey = choice->sourceKey;
        request.destinationKey = choice->destinationKey;
        request.stepMw = choice->initialStep;
        // A transfer limit of 0 is passed when the stop is disabled.
        request.maximumTransferMw = choice->stopEnabled ? choice->stopTransfer : 0.0;
        request.voltageFile = PathOrNull(voltage);
        request.angleFile = PathOrNull(angle);
        request.qgenFile = PathOrNull(reactive);
        request.loadingFile = PathOrNull(loading);
        Tell(*model, IMessageSink::Information, "Started solving available transfer capability problem");
        // The collecting sink is installed only around the study call. ScopeExit puts the previous
        // sink back at the end of the block, even if TransferCapability throws. So the success or
        // failure line below goes to the original sink, not into failures.
        model->SetMessageSink(&failures);
        ScopeExit restoreSink([model, sink] { model->SetMessageSink(sink); });
        result.reset(model->TransferCapability(request));
    }
    if (result) {
        Tell(*model, IMessageSink::Success, "Available transfer capability problem successfully solved!");
        GetDocument()->ShowTransferCapabilityGraphs(this, PathOrNull(voltage), PathOrNull(angle),
                                                    PathOrNull(reactive), PathOrNull(loading));
    } else {
        Tell(*model, IMessageSink::Failure, "Available transfer capability problem was not solved!");
    }

    // A study not solved moved nothing and found no load factor: it has no
    // figures to show, only why it failed.
    TransferCapabilityTexts texts{choice->sourceName, choice->destinationName,
                                  result ? Format("%.3f", result->GetTransferred()) : "Not solved", {},
                                  result ? Format("%.2f", result->GetMaximumLoading()) : std::string()};
    // Moving leaves the sink's list empty; the unsolved result dialog is the only place these
    // texts are shown.
    if (!result) {
        texts.solved = false;
        texts.failures = std::move(failures.failures);
    }
    // A critical key of 0 means no critical line. Otherwise the line is named as
    // "name(fromEnd-toEnd)" when it is still found.
    if (result && result->GetCriticalKey() != 0) {
        if (const IElement* line = model->FindByKey(result->GetCriticalKey())) {
            texts.line = line->GetName() + "(" + EndName(*line, 0) + "-" + EndName(*line, 1) + ")";
        }
    }
    // A report follows only when the results dialog returns true. An unsolved study then gets a
    // warning instead of a report.
    if (!dialogs_->ShowTransferCapabilityResults(texts)) return;
    if (!result) {
        Warn("Cannot create report!!");
        return;
    }
    // result keeps ownership after get() and releases the result when this method returns.
    OpenReport(model->TransferCapabilityReport(result.get(), DocumentTitle().c_str(), 0));
}

void CTavrinView::OnVoltageSensitivity() {
    IModel* model = Model();
    if (model == nullptr) return;
    const std::optional<StudyFile> file = StudyFile::Create("dVdQ");
    if (!file) {
        Warn("Cannot create temp file!");
        return;
    }
    WaitCursor wait;
    // Both graphs read the one file in turn: the angles first, then the
    // voltages written over them.
    bool failed = false;
    // Mode 0 writes angle sensitivities and mode 1 writes voltages into the same file. The voltage
    // graph is placed with an offset of 30, and either graph can still appear when the other
    // fails.
    if (model->VoltageSensitivity(file->Path(), 0)) {
        GetDocument()->ShowSensitivityGraph(this, file->Path(), CTavrinDoc::SensitivityKind::Angle, 0);
    } else {
        failed = true;
    }
    if (model->VoltageSensitivity(file->Path(), 1)) {
        GetDocument()->ShowSensitivityGraph(this, file->Path(), CTavrinDoc::SensitivityKind::Voltage, 30);
    } else {
        failed = true;
    }
    if (failed) Tell(*model, IMessageSink::Failure, kSensitivityFailed);
}

void CTavrinView::OnBusSensitivityFactors() {
    IModel* model = Model();
    if (model == nullptr || dialogs_ == nullptr) return;
    model->BuildBusGroups();
    const std::optional<int> bus = dialogs_->ChooseSensitivityElement(*model, SensitivityMode::Buses);
    if (!bus) return;
    const std::optional<StudyFile> voltage = StudyFile::Create("QVSens");
    const std::optional<StudyFile> angle = StudyFile::Create("ThetaPSens");
    if (!voltage || !angle) {
        Warn("Cannot create temp file!");
        return;
    }
    WaitCursor wait;
    int written = 0;
    // written is a set of bit flags: 2 for the angle file and 1 for the voltage file. With 3, the
    // angle graph opens at offset 0 and the voltage graph at 30; with 1, only the voltage graph
    // opens, at 0.
    if (!model->BusSensitivityFactors(*bus, voltage->Path(), angle->Path(), written)) {
        Tell(*model, IMessageSink::Failure, kSensitivityFailed);
        return;
    }
    const std::string name = model->GetStudyName(*bus, "");
    int offset = 0;
    if ((written & 2) != 0) {
        // The bus name is cut to 10 characters for the axis and 15 for the title.
        const std::string axis = "dTheta(" + Cut(name, 10) + ")/dPi";
        const std::string title = "dTheta/dP for Bus: " + Cut(name, 15);
        GetDocument()->ShowSensitivityGraph(this, angle->Path(), CTavrinDoc::SensitivityKind::Angle, 0, axis.c_str(),
                                            title.c_str());
        offset = 30;
    }
    if ((written & 1) != 0) {
        const std::string axis = "dV(" + Cut(name, 10) + ")/dQi";
        const std::string title = "dV/dQ for Bus: " + Cut(name, 15);
        GetDocument()->ShowSensitivityGraph(this, voltage->Path(), CTavrinDoc::SensitivityKind::Voltage, offset,
                                            axis.c_str(), title.c_str());
    }
}

void CTavrinView::OnLineFlowSensitivity() {
    IModel* model = Model();
    if (model == nullptr || dialogs_ == nullptr) return;
    const std::optional<int> line = dialogs_->ChooseSensitivityElement(*model, SensitivityMode::Branches);
    if (!line) return;
    const std::optional<StudyFile> file = StudyFile::Create("LFSens");
    if (!file) {
        Warn("Cannot create temp file!");
        return;
    }
    bool solved = false;
    {
        WaitCursor wait;
        solved = model->LineFlowSensitivity(*line, file->Path());
    }
    // The wait cursor's block has ended, so the warning shows with the normal cursor.
    if (!solved) {
        Tell(*model, IMessageSink::Failure, kSensitivityFailed);
        Warn(kSensitivityFailed);
        return;
    }
    // If the line is no longer found, the axis falls back to "dI/dV" and the title reads "dI/dV
    // for line(-)".
    const IElement* element = model->FindByKey(*line);
    const std::string name = element != nullptr ? element->GetName() : std::string();
    const std::string axis = name.empty() ? std::string("dI/dV") : "dI(" + Cut(name, 15) + ")/dV";
    const std::string from = element != nullptr ? Cut(EndName(*element, 0), 10) : std::string();
    const std::string to = element != nullptr ? Cut(EndName(*element, 1), 10) : std::string();
    const std::string title = "dI/dV for line(" + from + "-" + to + ")";
    GetDocument()->ShowLFSensitivityGraph(this, file->Path(), axis.c_str(), title.c_str());
}

void CTavrinView::OnPreviewResults() {
    // The report is titled with the document's title; a null report opens nothing.
    if (IModel* model = Model()) OpenReport(model->PowerFlowReport(DocumentTitle().c_str(), 0));
}

void CTavrinView::OnShowResultsInTable() {
    IModel* model = Model();
    // The preview opens only when the data sheet returns true.
    if (model != nullptr && dialogs_ != nullptr && dialogs_->ShowDataSheet(*model)) OnPreviewResults();
}

void CTavrinView::OnSaveOrDeleteResults(ResultsAction action) {
    IModel* model = Model();
    if (model != nullptr && dialogs_ != nullptr) {
        dialogs_->SaveOrDeleteResults(DocumentTitle(), *model->GetRecordCursor(), action);
    }
}

// Returns -1 both when the system is missing and when the lookup fails; only a failure is reported
// and warned about. ClearFailure runs first, so a report describes this lookup only.
int CTavrinView::SystemIdOfDocument() {
    int id = -1;
    CADODataBase& database = GetDocument()->Application().ResultsDatabase();
    database.ClearFailure();
    SystemLookup lookup = SystemLookup::Failed;
    {
        // A database locked by another program is waited for a while.
        WaitCursor waiting;
        lookup = FindSystem(database, DocumentTitle(), id);
    }
    switch (lookup) {
        case SystemLookup::Found: return id;
        case SystemLookup::Missing: return -1;
        case SystemLookup::Failed: break;
    }
    ReportDatabaseFailure(database, GetDocument()->Application().GetMessageSink(), "Cannot execute getSystem!");
    Warn("Cannot execute getSystem!");
    return -1;
}

void CTavrinView::OnCompareResults() {
    if (dialogs_ == nullptr) return;
    // The id, which may be -1, is passed on to the comparison dialog, and its report opens when
    // there is one.
    OpenReport(dialogs_->CompareResults(SystemIdOfDocument()));
}
