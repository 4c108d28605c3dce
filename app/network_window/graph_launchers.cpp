// The network document's graph windows: the PV curves, sensitivity,
// transfer capability and line-flow sensitivity graphs of the studies, and
// the graphs the user designs from a data file.

#include <algorithm>
#include <array>

#include <QFile>

#include "graph_designer_interface.h"
#include "prompt_service.h"
#include "tavrin_app.h"
#include "tavrin_doc.h"
#include "windows_1250.h"

namespace {

constexpr int kCascadeStep = 30;  // pixels right and down from the graph before
constexpr std::size_t kMostPVCurves = 12;  // a graph window draws no more curves

struct TransferCapabilityGraph {
    const char* captionSuffix;
    const char* graphTitle;
    const char* yAxisTitle;
};
// The entries follow the order of ShowTransferCapabilityGraphs' paths (voltage, angle, reactive,
// loading), and path i takes entry i.
constexpr std::array<TransferCapabilityGraph, 4> kTransferCapabilityGraphs = {{
    {" - Transfer Capability (Voltage Drop)", "Voltage Drops", "V(TC) - Vbase [p.u.]"},
    {" - Transfer Capability (Angle Changes)", "Angle Changes", "Theta(TC) - Theta(base)[deg]"},
    {" - Transfer Capability (Qgen Changes)", "Qgen Changes", "Qgen(TC) - Q(base) [MVAr]"},
    {" - Transfer Capability (LF Changes)", "Line LF Changes", "LF(TC) - LF(base)[%]"},
}};

// Data files keep their old upper-case names; the same in lower case is
// offered too, as names are case-sensitive here.
const FileFilter kDataFileFilters[] = {{"Result Data (*.PRN,*.TXT,*.DAT) ", "*.PRN;*.TXT;*.DAT;*.prn;*.txt;*.dat"},
                                       {"All Files (*.*)", "*"}};

// A null pointer becomes an empty string, so a missing title is passed on as an empty one.
std::string Text(const char* text) { return text == nullptr ? std::string() : std::string(text); }

}  // namespace

// graphMaker_, when set, takes the place of createGraph, with the same references and prompts.
// When either returns null, the user is warned and null is returned, which every caller here
// checks.
IDlgGraph* CTavrinDoc::MakeGraph(QWidget* parent) {
    IDlgGraph* dialog = graphMaker_ ? graphMaker_(&graphReferences_, parent, application_.Prompts())
                                    : createGraph(&graphReferences_, parent, application_.Prompts());
    if (dialog == nullptr) {
        application_.Prompts().Ask("Cannot create preview dialog!!", {}, PromptIcon::Warning, PromptButtons::Ok);
    }
    return dialog;
}

void CTavrinDoc::ShowPVCurves(QWidget* parent, const char* path, const PVCurveChooser& choose) {
    IDlgGraph* dialog = MakeGraph(parent);
    if (dialog == nullptr) return;
    // The chooser runs only after a dialog exists. With no choice, or no y variable, the dialog is
    // released without being created.
    const std::optional<PvCurveVariables> chosen = choose(path);
    if (!chosen || chosen->yNames.empty()) {
        dialog->Release();
        return;
    }
    // The document title is converted to Windows-1250 bytes for the dialog's char-based caption.
    const std::string caption = ToWindows1250(GetTitle()) + " - PV Curves";
    dialog->SetCaption(caption.c_str());
    dialog->SetDataFile(path, false, -1);
    dialog->SetXVariable(chosen->xName.c_str());
    // For example, 20 y names give curves for the first 12 only.
    const std::size_t curves = std::min<std::size_t>(chosen->yNames.size(), kMostPVCurves);
    for (std::size_t i = 0; i < curves; ++i) dialog->AddYVariable(chosen->yNames[i].c_str());
    dialog->SetGraphTitle("PV Curves");
    dialog->SetXAxisTitle("Total Load [p.u.]");
    dialog->SetYAxisTitle("Voltage [p.u.]");
    // Create comes after every setting has been made.
    dialog->Create();
}

bool CTavrinDoc::ShowCategoryGraph(QWidget* parent, const CategoryGraph& graph) {
    IDlgGraph* dialog = MakeGraph(parent);
    if (dialog == nullptr) return false;
    const std::string caption = ToWindows1250(GetTitle()) + graph.captionSuffix;
    dialog->SetCaption(caption.c_str());
    dialog->SetGraphType(5);
    dialog->SetDataFile(graph.path, false, -1);
    dialog->SetXVariable("x");
    dialog->AddYVariable("Sensitivity");
    dialog->SetXAxisTitle("");
    dialog->SetGraphTitle(graph.graphTitle.c_str());
    dialog->SetYAxisTitle(graph.yAxisTitle.c_str());
    // An offset of 0 leaves the dialog's own placement unchanged.
    if (graph.cascadeOffset > 0) dialog->SetCascadeOffset(graph.cascadeOffset);
    dialog->Create();
    // True once Create has run. False only when no dialog could be made, in which case MakeGraph
    // has already warned.
    return true;
}

void CTavrinDoc::ShowSensitivityGraph(QWidget* parent, const char* path, SensitivityKind kind, int cascadeOffset,
                                      const char* yAxisTitle, const char* graphTitle) {
    const bool angle = kind == SensitivityKind::Angle;
    // The caption suffix always comes from the kind, and the titles default to the kind's own.
    CategoryGraph graph{path,
                        angle ? " - Angle Sensitivity (dTheta/dP)" : " - Voltage Sensitivity (dV/dQ)",
                        angle ? "Theta-P Sensitivity Factors" : "V-Q Sensitivity Factors",
                        angle ? "dTheta/dP (scaled to 100)" : "dV/dQ (scaled to 100)",
                        cascadeOffset};
    // A given y-axis title replaces both default titles, and a null graph title becomes empty.
    if (yAxisTitle != nullptr) {
        graph.graphTitle = Text(graphTitle);
        graph.yAxisTitle = yAxisTitle;
    }
    ShowCategoryGraph(parent, graph);
}

void CTavrinDoc::ShowTransferCapabilityGraphs(QWidget* parent, const char* voltagePath, const char* anglePath,
                                              const char* reactivePath, const char* loadingPath) {
    const std::array<const char*, 4> paths = {voltagePath, anglePath, reactivePath, loadingPath};
    // `made` counts only the windows opened, so the graphs present get offsets 0, 30, 60 and so
    // on. For example, with only voltage and loading paths, they get 0 and 30.
    int made = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] == nullptr) continue;
        const TransferCapabilityGraph& kind = kTransferCapabilityGraphs[i];
        if (!ShowCategoryGraph(parent, {paths[i], kind.captionSuffix, kind.graphTitle, kind.yAxisTitle,
                                        kCascadeStep * made})) {
            // Once a dialog cannot be made, the remaining graphs are skipped, so the user is
            // warned only once.
            return;
        }
        ++made;
    }
}

void CTavrinDoc::ShowLFSensitivityGraph(QWidget* parent, const char* path, const char* yAxisTitle,
                                        const char* graphTitle) {
    // A line-flow graph is never offset, and null titles become empty strings.
    ShowCategoryGraph(parent, {path, " - LF Sensitivity (dI/dV)", Text(graphTitle), Text(yAxisTitle), 0});
}

void CTavrinDoc::GenerateGraphFromFile(QWidget* parent) {
    PromptService& prompts = application_.Prompts();
    std::optional<QString> path = prompts.OpenFileName({}, kDataFileFilters, {});
    if (!path) return;
    // The designer always comes from createGraphDesigner; graphMaker_ takes no part here.
    IDlgGraphDesigner* designer = createGraphDesigner(&graphReferences_, parent, prompts);
    if (designer == nullptr) {
        prompts.Ask("Cannot create preview dialog!!", {}, PromptIcon::Warning, PromptButtons::Ok);
        return;
    }
    // The chosen path is passed in the local 8-bit file name encoding.
    designer->SetDataFile(QFile::encodeName(*path).constData());
    // DoModal returns only when the designer closes, and only then is the designer released.
    designer->DoModal();
    designer->Release();
}
