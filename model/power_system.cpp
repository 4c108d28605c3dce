// The model's life and its settings.

#include "power_system.h"

#include <new>

#include "bounded_move.h"
#include "element_interface.h"
#include "prompt.h"
#include "view.h"

// Uses the standard element factory; the model starts with no reference, so the caller's first
// AddRef keeps it alive.
IModel* CreatePowerSystem() { return PowerSystem::Create(); }

PowerSystem* PowerSystem::Create(const ElementFactory& factory) {
    // With nothrow, a failed allocation gives null instead of throwing.
    return new (std::nothrow) PowerSystem(factory);
}

PowerSystem::PowerSystem(const ElementFactory& factory) : factory_(factory) {
    font_.height = -14;
    font_.SetFaceName("Arial");

    defaultFont_.height = -11;
    defaultFont_.weight = 400;
    defaultFont_.quality = 2;          // proof quality
    defaultFont_.pitchAndFamily = 18;  // variable pitch, Swiss family
    defaultFont_.SetFaceName("Arial");

    // Both lists only refer to elements that the category lists own.
    selection_.SetOwning(false);
    marked_.SetOwning(false);
}

PowerSystem::~PowerSystem() {
    // Cleared first, so the current element never names an element that has been deleted.
    current_ = nullptr;
    // The selection and the marked elements are emptied before the lists that own their elements.
    selection_.DeleteAll();
    marked_.DeleteAll();
    // Elements tell their neighbours to let go of them as they are deleted,
    // so every list stays usable until the last element is gone.
    for (auto list = lists_.rbegin(); list != lists_.rend(); ++list) list->DeleteAll();
}

void PowerSystem::AddRef() { ++references_; }

void PowerSystem::Release() {
    // Deletes at zero or below, so one Release after the first AddRef ends the model.
    if (--references_ <= 0) delete this;
}

void PowerSystem::SetColorMaps(ColorMap* nominalVoltage, ColorMap* loading, ColorMap* busVoltage) {
    colorMaps_ = {nominalVoltage, loading, busVoltage};
}

void PowerSystem::SetDuplicationSteps(int horizontal, int vertical, int longMove) {
    duplicationHorizontal_ = horizontal;
    duplicationVertical_ = vertical;
    duplicationLongMove_ = longMove;
}

Point PowerSystem::DuplicationOffset(const Rect& copyBounds) const {
    // Widened so that the grid step times the duplication step cannot overflow int; for example, a
    // step of 10 with steps 1 and 1 asks for (10, 10) before BoundedMove cuts it.
    const long long step = gridStep_;
    return BoundedMove(pastedBounds_.value_or(copyBounds), step * duplicationHorizontal_,
                       step * duplicationVertical_);
}

void PowerSystem::GetDuplicationSteps(int& horizontal, int& vertical, int& longMove) const {
    horizontal = duplicationHorizontal_;
    vertical = duplicationVertical_;
    longMove = duplicationLongMove_;
}

void PowerSystem::SetSnapToGrid(bool on, int step) {
    snapToGrid_ = on;
    gridStep_ = step;
}

ColorMap* PowerSystem::GetColorMap(int mode) const {
    // -1 stands for the current color map mode.
    if (mode == -1) mode = colorMapMode_;
    switch (mode) {
        case kNominalVoltageColors: return colorMaps_[0];
        case kLoadingColors: return colorMaps_[1];
        case kBusVoltageColors: return colorMaps_[2];
        // Any other mode, such as kNormalColors, has no map.
        default: return nullptr;
    }
}

void PowerSystem::SetBackgroundColor(ColorRef color) {
    backgroundColor_ = color;
    // Nine of the fifteen lists take the brush color; variable banks, free lines and texts,
    // connectors, polygons and system infos keep theirs.
    for (ListId id : {kBuses, kLines, kGenerators, kSyncCompensators, kVarCompensators, kLoads, kShunts,
                      kCapacitors, kReactors}) {
        for (const auto& [key, element] : lists_[id].Entries()) element->SetBrushColor(color);
    }
}

void PowerSystem::SendToRemoteSolver(std::string_view command) {
    // Without a view, or with an empty command, nothing is sent.
    if (view_ && !command.empty()) view_->SendToRemoteSolver(command);
}

void PowerSystem::ShowMessageBox(std::string_view text) const {
    // Without a prompt the message is dropped.
    if (prompt_) prompt_->MessageBox(text, "", PromptIcon::Warning, PromptButtons::Ok);
}
