/*
 * Declares the Qt implementation of INetworkDialogs, which the network view reaches through its
 * dialogs pointer for element properties, drawing styles, studies, results and the remote host.
 * Property openers return true when the user accepted. Editors and choosers return an empty
 * optional when nothing was chosen, and callers then leave the model unchanged. Each dialog reads
 * or writes the state it needs through the application reference held from construction.
 */
#pragma once

#include "network_dialogs.h"

class CTavrinApp;

// The program's own dialogs of the network window, each run modally over
// the main window.
class QtNetworkDialogs final : public INetworkDialogs {
public:
    // Keeps a reference to the application, so the application must outlive this object.
    explicit QtNetworkDialogs(CTavrinApp& application) : application_(application) {}

    bool OpenBusProperties(IElement& element) override;
    bool OpenLoadProperties(IElement& element) override;
    bool OpenGeneratorProperties(IElement& element) override;
    bool OpenSynchronousCompensatorProperties(IElement& element) override;
    bool OpenSvcProperties(IElement& element) override;
    bool OpenShuntProperties(IElement& element) override;
    bool OpenCapacitorProperties(IElement& element) override;
    bool OpenReactorProperties(IElement& element) override;
    bool OpenPowerLineProperties(IElement& element) override;
    bool OpenFixedTapTransformerProperties(IElement& element) override;
    bool OpenRegulatingTransformerProperties(IElement& element, int page) override;
    bool OpenVariableBankProperties(IElement& element) override;
    bool OpenConnectorProperties(IElement& element) override;
    bool OpenSystemInfoProperties(IElement& element) override;
    std::optional<std::string> EditFreeElement(IElement& element, std::string_view title,
                                               std::string_view text) override;

    std::optional<LineFillFontChoice> EditLineFillFont(const LineFillFontRequest& request) override;
    std::optional<BackgroundColorChoice> ChooseBackgroundColor(ColorRef current) override;
    // The repaint callback lets the dialog redraw the diagram while it is still open; the view
    // passes one that invalidates and repaints at once. True means the pictures changed, and the
    // caller then marks the document modified.
    bool EditLayers(BackgroundPictures& pictures, const std::function<void()>& repaint) override;
    std::optional<DuplicationSteps> EditDuplicationSteps(const DuplicationSteps& current) override;

    std::optional<LoadDirectionsChoice> EditLoadDirections(IModel& model) override;
    std::optional<PvCurveVariables> ChoosePvCurveVariables(const std::string& dataFile) override;
    std::optional<TransferCapabilityChoice> ChooseTransferCapability(IRecordCursor& cursor) override;
    bool ShowTransferCapabilityResults(const TransferCapabilityTexts& texts) override;
    std::optional<int> ChooseSensitivityElement(IModel& model, SensitivityMode mode) override;

    bool ShowDataSheet(IModel& model) override;
    bool SaveOrDeleteResults(std::string_view systemName, IRecordCursor& cursor, ResultsAction action) override;
    IDBReport* CompareResults(int systemId) override;

    std::optional<RemoteHost> EditHostSettings(const RemoteHost& stored) override;

private:
    // What the dialogs borrow: the prompts, the settings, the results
    // database.
    CTavrinApp& application_;
};
