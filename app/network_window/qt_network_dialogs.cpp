/*
 * Implements INetworkDialogs with the program's Qt dialogs. Each method builds its dialog on the
 * stack, passing the application's prompt service and, as parent, its main frame. It runs the
 * dialog with DoModal and reads the answer from the dialog before the dialog is destroyed on
 * return. Accepted is the only result that counts as OK. Methods that need the model's record
 * cursor open nothing and return empty when the model has none.
 */
#include "qt_network_dialogs.h"

#include "background_color_dlg.h"
#include "bus_properties_dlg.h"
#include "compensator_dialogs.h"
#include "data_dlg.h"
#include "dlg_compare_results.h"
#include "dlg_connector_properties.h"
#include "dlg_fixed_tap_transformer_properties.h"
#include "dlg_host_settings.h"
#include "dlg_layers.h"
#include "dlg_load_directions.h"
#include "dlg_load_properties.h"
#include "dlg_power_line_properties.h"
#include "dlg_save_results.h"
#include "dlg_sensitivity.h"
#include "dlg_settings.h"
#include "dlg_system_info_properties.h"
#include "dlg_transfer_capability.h"
#include "dlg_transfer_capability_results.h"
#include "dlg_var_condenser_properties.h"
#include "dlg_voltage_prof_graph_gen.h"
#include "free_element_dlg.h"
#include "generator_properties_dlg.h"
#include "line_fill_font_dlg.h"
#include "main_frame.h"
#include "model_interface.h"
#include "record_cursor.h"
#include "reg_transformer_properties_dlg.h"
#include "report_interface.h"
#include "shunt_dialogs.h"
#include "tavrin_app.h"

namespace {

// An element's properties dialog, made on the stack over the main window
// and run modally; true after OK.
template <typename Dialog, typename... Arguments>
bool RunElementDialog(CTavrinApp& application, IElement& element, Arguments... arguments) {
    // The arguments go in this order: element, any extra arguments, prompts, then the main frame.
    // For the regulating transformer this becomes dialog(element, page, prompts, frame).
    Dialog dialog(element, arguments..., application.Prompts(), application.MainFrame());
    // Cancel, closing the window or any other result besides Accepted gives false.
    return dialog.DoModal() == QDialog::Accepted;
}

}  // namespace

bool QtNetworkDialogs::OpenBusProperties(IElement& element) {
    return RunElementDialog<BusPropertiesDlg>(application_, element);
}

bool QtNetworkDialogs::OpenLoadProperties(IElement& element) {
    return RunElementDialog<CDlgLoadProperties>(application_, element);
}

bool QtNetworkDialogs::OpenGeneratorProperties(IElement& element) {
    return RunElementDialog<GeneratorPropertiesDlg>(application_, element);
}

bool QtNetworkDialogs::OpenSynchronousCompensatorProperties(IElement& element) {
    return RunElementDialog<CDlgSynchronousCompensatorProperties>(application_, element);
}

bool QtNetworkDialogs::OpenSvcProperties(IElement& element) {
    return RunElementDialog<CDlgSVCProperties>(application_, element);
}

bool QtNetworkDialogs::OpenShuntProperties(IElement& element) {
    return RunElementDialog<CDlgShuntProperties>(application_, element);
}

bool QtNetworkDialogs::OpenCapacitorProperties(IElement& element) {
    return RunElementDialog<CapacitorPropertiesDlg>(application_, element);
}

bool QtNetworkDialogs::OpenReactorProperties(IElement& element) {
    return RunElementDialog<CDlgReactorProperties>(application_, element);
}

bool QtNetworkDialogs::OpenPowerLineProperties(IElement& element) {
    return RunElementDialog<CDlgPowerLineProperties>(application_, element);
}

bool QtNetworkDialogs::OpenFixedTapTransformerProperties(IElement& element) {
    return RunElementDialog<CDlgFixedTapTransformerProperties>(application_, element);
}

bool QtNetworkDialogs::OpenRegulatingTransformerProperties(IElement& element, int page) {
    return RunElementDialog<RegTransformerPropertiesDlg>(application_, element, page);
}

bool QtNetworkDialogs::OpenVariableBankProperties(IElement& element) {
    return RunElementDialog<CDlgVarCondenserProperties>(application_, element);
}

bool QtNetworkDialogs::OpenConnectorProperties(IElement& element) {
    return RunElementDialog<CDlgConnectorProperties>(application_, element);
}

bool QtNetworkDialogs::OpenSystemInfoProperties(IElement& element) {
    return RunElementDialog<CDlgSystemInfoProperties>(application_, element);
}

std::optional<std::string> QtNetworkDialogs::EditFreeElement(IElement& element, std::string_view title,
                                                           std::string_view text) {
    // The title is copied into a std::string for the dialog, and the starting text is set before
    // the dialog runs.
    FreeElementDlg dialog(element, std::string(title), application_.Prompts(), application_.MainFrame());
    dialog.text = text;
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    // An OK with an emptied text still returns a present, empty string; only a cancel returns
    // nothing.
    return dialog.text;
}

std::optional<LineFillFontChoice> QtNetworkDialogs::EditLineFillFont(const LineFillFontRequest& request) {
    // fillEditable becomes the dialog's hasFill, which enables the fill picker and disables "Apply
    // to all existing".
    LineFillFontDlg dialog(application_.Prompts(), application_.Desktop(), request.fonts, request.labelNames,
                           request.lineColor, request.fillColor, request.fillEditable, application_.MainFrame());
    // These setters must run before DoModal, since the dialog's initialisation reads both values.
    dialog.SetLineWidth(request.lineWidth);
    dialog.SetAllowApplyToAll(request.allowApplyToAll);
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    // The label fonts were already written through request.fonts on OK; the choice carries only
    // the rest.
    return LineFillFontChoice{dialog.LineColor(), dialog.FillColor(), dialog.LineWidth(), dialog.ApplyToAll()};
}

std::optional<BackgroundColorChoice> QtNetworkDialogs::ChooseBackgroundColor(ColorRef current) {
    BackgroundColorDlg dialog(application_.Prompts(), current, application_.MainFrame());
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return BackgroundColorChoice{dialog.Color(), dialog.SetAsDefault()};
}

bool QtNetworkDialogs::EditLayers(BackgroundPictures& pictures, const std::function<void()>& repaint) {
    CDlgLayers dialog(application_.Prompts(), pictures, repaint, application_.MainFrame());
    // The button that closed the dialog is ignored here; only whether the pictures changed is
    // returned.
    dialog.DoModal();
    return dialog.Modified();
}

std::optional<DuplicationSteps> QtNetworkDialogs::EditDuplicationSteps(const DuplicationSteps& current) {
    CDlgSettings dialog(application_.Prompts(), current, application_.MainFrame());
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.Steps();
}

std::optional<LoadDirectionsChoice> QtNetworkDialogs::EditLoadDirections(IModel& model) {
    IRecordCursor* cursor = model.GetRecordCursor();
    // With no record cursor no dialog opens, and the caller sees the same empty answer as a
    // cancel.
    if (!cursor) return std::nullopt;
    CDlgLoadDirections dialog(application_.Prompts(), *cursor, model, application_.MainFrame());
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return LoadDirectionsChoice{dialog.CreateOutput(), dialog.StopAtLoad(), dialog.TotalLoad()};
}

std::optional<PvCurveVariables> QtNetworkDialogs::ChoosePvCurveVariables(const std::string& dataFile) {
    CDlgVoltageProfGraphGen dialog(application_.Prompts(), dataFile, application_.MainFrame());
    // An accepted dialog can still return nothing when it found no usable data in the file.
    if (dialog.DoModal() != QDialog::Accepted || !dialog.Usable()) return std::nullopt;
    return PvCurveVariables{dialog.XName(), dialog.ChosenNames()};
}

std::optional<TransferCapabilityChoice> QtNetworkDialogs::ChooseTransferCapability(IRecordCursor& cursor) {
    CDlgTransferCapability dialog(application_.Prompts(), cursor, application_.MainFrame());
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

bool QtNetworkDialogs::ShowTransferCapabilityResults(const TransferCapabilityTexts& texts) {
    CDlgTransferCapabilityResults dialog(application_.Prompts(), texts, application_.MainFrame());
    return dialog.DoModal() == QDialog::Accepted;
}

std::optional<int> QtNetworkDialogs::ChooseSensitivityElement(IModel& model, SensitivityMode mode) {
    // This uses the same no-cursor rule as EditLoadDirections.
    IRecordCursor* cursor = model.GetRecordCursor();
    if (!cursor) return std::nullopt;
    CDlgSensitivity dialog(application_.Prompts(), *cursor, model, mode, application_.MainFrame());
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenKey();
}

bool QtNetworkDialogs::ShowDataSheet(IModel& model) {
    CDataDlg sheet(application_.Prompts(), model.GetRecordCursor(), application_.MainFrame());
    return sheet.DoModal() == QDialog::Accepted;
}

bool QtNetworkDialogs::SaveOrDeleteResults(std::string_view systemName, IRecordCursor& cursor, ResultsAction action) {
    // Any action other than Delete opens the dialog in Save mode.
    CDlgSaveResults dialog(application_.Prompts(), application_.ResultsDatabase(), std::string(systemName), cursor,
                           action == ResultsAction::Delete ? CDlgSaveResults::Mode::Delete
                                                           : CDlgSaveResults::Mode::Save,
                           application_.MainFrame());
    // The message sink is set before DoModal, so messages raised while the dialog runs reach the
    // application's sink.
    dialog.SetMessageSink(application_.GetMessageSink());
    return dialog.DoModal() == QDialog::Accepted;
}

IDBReport* QtNetworkDialogs::CompareResults(int systemId) {
    CDlgCompareResults dialog(application_.Prompts(), application_.ResultsDatabase(), systemId,
                              [this] { return createReport(application_.TextMeasurer()); }, application_.MainFrame());
    dialog.SetMessageSink(application_.GetMessageSink());
    // The report is taken from the dialog only on OK. A cancelled comparison returns null even if
    // a report was made.
    return dialog.DoModal() == QDialog::Accepted ? dialog.TakeReport() : nullptr;
}

std::optional<RemoteHost> QtNetworkDialogs::EditHostSettings(const RemoteHost& stored) {
    // The stored host seeds the dialog, and the edited host is returned only on OK.
    CDlgHostSettings dialog(application_.Prompts(), stored, application_.MainFrame());
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.Host();
}
