// The edit events of the view: placing elements, drawing lines node by node,
// picking, moving with the mouse and the arrow keys, deleting, switching and
// the dialogs of the current element. Selection, moving and copying have
// their own files.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive.h"
#include "bounded_move.h"
#include "ee_element.h"
#include "element_factory.h"
#include "element_interface.h"
#include "element_key.h"
#include "element_type.h"
#include "power_system.h"
#include "view.h"

namespace {

// What an element asks its DragHandle to do while it is drawn node by node.
constexpr int kDragAddNode = 0;
constexpr int kDragFinish = 3;
constexpr int kDragFollow = 4;

// Virtual key codes of the key event.
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kKeyEscape = 27;

// Margins around a current element whose properties are edited: the area
// marked before the dialog and the one redrawn after it.
constexpr int kPropertiesMargin = 10;
constexpr int kChangedPropertiesMargin = 30;

// How each tool that makes an element makes it: the category of its key,
// the flag handed to the kind's CreateNew (a vertical bar, a dashed free
// line), and whether it is placed at one click or drawn node by node.
enum class Placing { AtPoint, NodeByNode, ArrowedLine };

struct ToolKind {
    int tool;
    int category;
    int flag;
    Placing placing;
};

constexpr ToolKind kToolKinds[] = {
    {ElementType::Bus, Category::Bus, 1, Placing::AtPoint},
    {ElementType::HorizontalBus, Category::Bus, 0, Placing::AtPoint},
    {ElementType::NetworkEquivalent, Category::Bus, 0, Placing::AtPoint},
    {ElementType::ConnectionNode, Category::Bus, 0, Placing::AtPoint},
    {ElementType::Load, Category::Load, 0, Placing::AtPoint},
    {ElementType::Generator, Category::Generator, 0, Placing::AtPoint},
    {ElementType::SyncCompensator, Category::SyncCompensator, 0, Placing::AtPoint},
    {ElementType::VarCompensator, Category::VarCompensator, 0, Placing::AtPoint},
    {ElementType::Shunt, Category::Shunt, 0, Placing::AtPoint},
    {ElementType::Capacitor, Category::Capacitor, 0, Placing::AtPoint},
    {ElementType::Reactor, Category::Reactor, 0, Placing::AtPoint},
    {ElementType::FreeText, Category::FreeText, 0, Placing::AtPoint},
    {ElementType::VariableBank, Category::CapacitorBank, 0, Placing::AtPoint},
    {ElementType::VariableReactorBank, Category::ReactorBank, 0, Placing::AtPoint},
    {ElementType::SystemInfo, Category::SystemInfo, 0, Placing::AtPoint},
    {ElementType::PowerLine, Category::Line, 0, Placing::NodeByNode},
    {ElementType::Transformer, Category::Line, 0, Placing::NodeByNode},
    {ElementType::RegulatedTransformer, Category::Line, 0, Placing::NodeByNode},
    {ElementType::FreeLine, Category::FreeLine, 1, Placing::NodeByNode},
    {ElementType::Connector, Category::Connector, 0, Placing::NodeByNode},
    {ElementType::Disconnector, Category::Connector, 0, Placing::NodeByNode},
    {ElementType::CircuitBreaker, Category::Connector, 0, Placing::NodeByNode},
    {ElementType::Fuse, Category::Connector, 0, Placing::NodeByNode},
    {ElementType::PolygonElement, Category::Polygon, 0, Placing::NodeByNode},
    {ElementType::ArrowedFreeLine, Category::FreeLine, 0, Placing::ArrowedLine},
};

std::optional<ToolKind> KindOfTool(int tool) {
    for (const auto& kind : kToolKinds) {
        if (kind.tool == tool) return kind;
    }
    return std::nullopt;
}

// The smallest rectangle holding every element's body.
Rect ElementsExtent(const PowerSystem& model) {
    std::optional<Rect> extent;
    for (int id = 0; id < PowerSystem::kListCount; ++id) ExtendByBodies(extent, model.List(PowerSystem::ListId(id)));
    return extent.value_or(Rect{});
}

}  // namespace

bool PowerSystem::HandleEditEvent(int event, int tool, int flags, const Point* point, IView* view,
                                  const Rect* band) {
    FollowGesture(event, flags);
    bool changed = ApplyEditEvent(event, tool, flags, point, view, band);
    if (changed && ChangesWhatASolveGives(event, flags)) {
        // Whatever the edit, a bank may switch otherwise now: its steps, its
        // band, the load at its bus or anywhere else, a copy beside it.
        ForgetBankStepStates();
        if (!resultsStale_) {
            resultsStale_ = true;
            RedrawView();
        }
    }
    if (event == EditEvent::ButtonUp) changed = EndGesture() || changed;
    return changed;
}

// A press, the drags that follow it and the release are one edit, whatever
// the tool made of them: the release tells whether the document holds
// anything else than before the first drag. The stored form is taken there
// rather than at the press, so that a click costs nothing however large the
// diagram; a press and a release without a drag between them answer for
// themselves.
void PowerSystem::FollowGesture(int event, int flags) {
    if (event == EditEvent::ButtonDown) {
        pressed_ = true;
        formBeforeDrag_.reset();
    } else if (event == EditEvent::MouseMove && (flags & MouseFlag::LeftButton) != 0 && pressed_ && !formBeforeDrag_) {
        formBeforeDrag_ = StoredElements();
    }
}

bool PowerSystem::EndGesture() {
    pressed_ = false;
    const std::optional<std::vector<std::uint8_t>> before = std::exchange(formBeforeDrag_, std::nullopt);
    return before && StoredElements() != *before;
}

// Switching, connecting, adding and removing network elements and editing
// their data; moving things about and annotations change nothing a solve
// would give.
bool PowerSystem::ChangesWhatASolveGives(int event, int flags) const {
    switch (event) {
        case EditEvent::ButtonDown: return current_ && current_->IsNetworkElement();  // placed with a tool
        case EditEvent::Key: return flags == kKeyDelete;
        case EditEvent::ButtonUp:  // a free end joined where it was let go
        case EditEvent::DoubleClick:  // the properties dialog
        case EditEvent::Switch:
        case EditEvent::Disconnect:
        case EditEvent::DeleteCurrent:
        case EditEvent::Properties:
        case EditEvent::Cut:
        case EditEvent::Paste:
        case EditEvent::Duplicate: return true;
        default: return false;
    }
}

bool PowerSystem::ApplyEditEvent(int event, int tool, int flags, const Point* point, IView* view,
                                 const Rect* band) {
    if (view) view_ = view;
    const Point at = point ? *point : Point{};
    switch (event) {
        case EditEvent::ButtonDown:
            if (tool == EditTool::Selection) {
                SelectAtPoint(at, (flags & MouseFlag::Shift) != 0 && editMode_);
                return false;
            }
            if (tool == EditTool::MoveAll) {
                toolState_ = kMovingAll;
                dragPoint_ = at;
                return false;
            }
            if (tool == EditTool::MoveNodes) {
                BeginHandleDrag(at);
                return false;
            }
            return PlaceElement(tool, at);
        case EditEvent::ButtonUp: {
            // A free end let go on a bus joins it.
            const bool joined = (toolState_ == kMovingSelection || toolState_ == kDraggingHandle) && current_ &&
                                current_->AutoConnect();
            if (joined) {
                InvalidateBusGroups();
                Rect area = current_->CalcBoundingRect();
                InvalidateArea(&area);
                InvalidateArea(nullptr);
            }
            return joined;
        }
        case EditEvent::DoubleClick:
            if (toolState_ == kDrawingNodes) return EndNodeDrawing(at);
            if (!current_ || !SelectAtPoint(at, false)) return false;
            if (!EditProperties(*current_)) return false;
            RedrawView();
            return true;
        case EditEvent::MouseMove:
            if (DragHandleEvent(tool, flags, at)) return false;
            return MoveWithMouse(flags, at);
        case EditEvent::ClearSelection:
            ClearSelection();
            return false;
        case EditEvent::Key:
            return HandleKey(flags, point ? point->x : 0);
        case EditEvent::Switch:
            if (!current_) return false;
            current_->SetOn(!current_->IsOn());
            InvalidateBusGroups();
            RedrawView();
            if (remote_) SendSwitchCommand();
            return true;
        case EditEvent::Disconnect:
            if (!current_) return false;
            current_->DisconnectAll();
            InvalidateBusGroups();
            RedrawView();
            return true;
        case EditEvent::DeleteCurrent: return DeleteCurrent();
        case EditEvent::Properties: return OpenCurrentProperties();
        case EditEvent::FillAndFont:
            if (!current_ || !EditFillAndFont(*current_)) return false;
            RedrawView();
            return true;
        case EditEvent::ContextMenu:
        case EditEvent::FillAndFontAtPoint:
            if (!current_ || tool != EditTool::Selection || !SelectAtPoint(at, false)) return false;
            if (event == EditEvent::FillAndFontAtPoint) return EditFillAndFont(*current_);
            if (view_) view_->OpenContextMenu(current_, remote_ || !editMode_);
            return false;
        case EditEvent::Cut: return CutOrCopy(true);
        case EditEvent::Copy: return CutOrCopy(false);
        case EditEvent::Paste: return PasteAt(at);
        case EditEvent::Duplicate:
            if (!editMode_ || selection_.IsEmpty() || !PasteElements(selection_, true, nullptr, false)) return false;
            GrowAndRedraw(&selection_);
            return true;
        case EditEvent::SelectInRect:
            if (!band) return false;
            SelectInRect(*band);
            return true;
        default: return false;
    }
}

namespace {

constexpr const char* kFreeTextPrefix = "Text";

}  // namespace

bool PowerSystem::PlaceElement(int tool, Point point) {
    std::optional<ToolKind> kind = KindOfTool(tool);
    if (!kind) return false;
    if (kind->placing != Placing::AtPoint) return DrawNodeByNode(tool, point);
    IElement* made = MakeAtPoint(tool, kind->category, kind->flag, point);
    if (!made) return false;
    toolState_ = kIdle;
    // A text without words could be neither seen nor picked to edit: a
    // new one shows its default name until its dialog gives it another.
    // (Pasted copies keep the text they had.)
    if (tool == ElementType::FreeText && made->GetName().empty()) {
        made->SetName(std::string(kFreeTextPrefix) + std::to_string(counters_.texts));
    }
    if (tool == ElementType::SystemInfo) {
        made->OpenProperties();
        Rect area = made->CalcBoundingRect();
        InvalidateArea(&area);
    }
    GrowAndRedraw(nullptr);
    return true;
}

bool PowerSystem::DrawNodeByNode(int tool, Point point) {
    const bool arrowed = tool == ElementType::ArrowedFreeLine;
    if (toolState_ == kDrawingNodes && current_) {
        if (arrowed) {
            // The second click of an arrowed line ends it.
            current_->DragHandle(kDragAddNode, 0, point);
            current_->DragHandle(kDragFinish, 0, point);
            toolState_ = kIdle;
            if (view_) view_->ReleaseMouse();
        } else if (current_->DragHandle(kDragAddNode, 0, point) && view_) {
            // The line ended on a bus.
            view_->NodeDrawingChanged(false);
        }
        GrowAndRedraw(nullptr);
        return true;
    }
    const ToolKind kind = *KindOfTool(tool);
    if (!MakeAtPoint(tool, kind.category, kind.flag, point)) return false;
    toolState_ = kDrawingNodes;
    if (view_) {
        view_->CaptureMouse();
        if (!arrowed) view_->NodeDrawingChanged(true);
    }
    GrowAndRedraw(nullptr);
    return true;
}

IElement* PowerSystem::MakeAtPoint(int classType, int category, int flag, Point point) {
    std::unique_ptr<IElement> prototype = CreateElement(classType);
    int key = prototype ? NewKey(category, false) : 0;
    if (key == 0) return nullptr;
    std::unique_ptr<IElement> made = prototype->CreateNew(this, key, point, flag);
    // A refused element is deleted here: it attached to nothing that keeps
    // it, its destructor lets go of the buses it found.
    if (!made || !AddElement(made.get())) return nullptr;
    current_ = made.release();
    return current_;
}

bool PowerSystem::EndNodeDrawing(Point point) {
    if (view_) view_->ReleaseMouse();
    if (current_) current_->DragHandle(kDragFinish, 0, point);
    if (view_) view_->NodeDrawingChanged(false);
    toolState_ = kIdle;
    return true;
}

// The element being drawn goes as if it had never been placed.
bool PowerSystem::CancelNodeDrawing() {
    if (view_) {
        view_->ReleaseMouse();
        view_->NodeDrawingChanged(false);
    }
    toolState_ = kIdle;
    if (current_) DeleteElement(current_);
    RedrawView();
    return true;
}

bool PowerSystem::MoveWithMouse(int flags, Point point) {
    if (toolState_ == kDrawingNodes) {
        if (current_) current_->DragHandle(kDragFollow, 0, point);
        return false;
    }
    if ((flags & MouseFlag::LeftButton) == 0) return false;
    const int dx = point.x - dragPoint_.x;
    const int dy = point.y - dragPoint_.y;
    if (toolState_ == kPicked || toolState_ == kMovingSelection) {
        marked_.DeleteAll();
        toolState_ = kMovingSelection;
        if (dx == 0 && dy == 0) return false;
        MoveList(selection_, dx, dy, true);
        GrowDiagram(&selection_);
        InvalidateArea(nullptr);
        dragPoint_ = point;
        return true;
    }
    if (toolState_ == kMovingAll) {
        MoveAll(dx, dy);
        dragPoint_ = point;
        return true;
    }
    return false;
}

bool PowerSystem::HandleKey(int key, int count) {
    if (toolState_ == kDrawingNodes) return key == kKeyEscape && CancelNodeDrawing();
    if (!editMode_ || !HasSelection()) return false;
    if (key == kKeyDelete) return DeleteSelected();
    const long long step = gridStep_ > 0 ? gridStep_ : 1;
    long long dx = 0;
    long long dy = 0;
    switch (key) {
        case kKeyLeft: dx = -step * duplicationHorizontal_; break;
        case kKeyRight: dx = step * duplicationHorizontal_; break;
        case kKeyUp: dy = -step * duplicationVertical_; break;
        case kKeyDown: dy = step * duplicationVertical_; break;
        default: return false;
    }
    // A held key moves in long strides; the view redraws once at the end.
    const bool held = count >= 1;
    if (held) {
        const long long stride = BoundedProduct(static_cast<long long>(duplicationLongMove_) - 1, count);
        dx = BoundedProduct(dx, stride);
        dy = BoundedProduct(dy, stride);
    }
    // What moves stays within the diagram's coordinates. Elements joined to
    // the selection follow it, so the move is cut for every element's extent.
    const Point offset = BoundedMove(ElementsExtent(*this), dx, dy);
    MoveSelection(offset.x, offset.y, held);
    return true;
}

bool PowerSystem::DeleteSelected() {
    std::vector<IElement*> selected;
    for (const auto& [key, element] : selection_.Entries()) selected.push_back(element);
    bool changed = false;
    for (IElement* element : selected) {
        // A selected label is hidden instead; the element stays.
        if (element->ClearLabelSelection()) DeleteElement(element);
        changed = true;
    }
    DeselectAll();
    current_ = nullptr;
    toolState_ = kNothingUnderWork;
    if (changed) RedrawView();
    return changed;
}

bool PowerSystem::DeleteCurrent() {
    if (!current_) return false;
    if (current_->ClearLabelSelection()) DeleteElement(current_);
    current_ = nullptr;
    ClearSelection();
    RedrawView();
    return true;
}

bool PowerSystem::OpenCurrentProperties() {
    if (!current_) return false;
    Rect before = current_->CalcBoundingRect();
    Size margin{kPropertiesMargin, kPropertiesMargin};
    InvalidateArea(&before, &margin);
    if (!EditProperties(*current_)) return false;
    Rect after = current_->CalcBoundingRect();
    Size grown{kChangedPropertiesMargin, kChangedPropertiesMargin};
    InvalidateArea(&after, &grown);
    InvalidateArea(nullptr);
    return true;
}

// What a reopened document holds of the element: its stored form read into
// a new element of its class and stored again, so that what reading passes
// over (whether a label still waits to be measured on the screen) makes no
// difference, and without what marks it as picked, which every click
// changes. A form that cannot be read back is taken as it was stored.
std::vector<std::uint8_t> PowerSystem::StoredForm(IElement& element) const {
    Archive stored = Archive::ForStoring();
    element.Serialize(stored);
    std::unique_ptr<IElement> copy = factory_.Make(element.GetElementType());
    if (!copy) return stored.Bytes();
    try {
        Archive reading = Archive::ForLoading(stored.Bytes());
        copy->Serialize(reading);
    } catch (const ArchiveError&) {
        return stored.Bytes();
    }
    if (auto* base = dynamic_cast<EEElement*>(copy.get())) base->ForgetPicking();
    Archive again = Archive::ForStoring();
    copy->Serialize(again);
    return again.Bytes();
}

// The stored forms of every element, list by list.
std::vector<std::uint8_t> PowerSystem::StoredElements() const {
    std::vector<std::uint8_t> forms;
    for (const ElementList& list : lists_) {
        for (const auto& [key, element] : list.Entries()) {
            const std::vector<std::uint8_t> form = StoredForm(*element);
            forms.insert(forms.end(), form.begin(), form.end());
        }
    }
    return forms;
}

bool PowerSystem::EditProperties(IElement& element) {
    const std::vector<std::uint8_t> before = StoredForm(element);
    if (!element.OpenProperties()) return false;
    return StoredForm(element) != before;
}

// The line, fill and font dialog may apply what it chose to every element
// of the kind: whether it changed anything is told by them all.
bool PowerSystem::EditFillAndFont(IElement& element) {
    const std::vector<std::uint8_t> before = StoredElements();
    element.EditFillAndFont();
    return StoredElements() != before;
}

void PowerSystem::RedrawView() {
    pendingArea_ = Rect{};
    if (!view_) return;
    view_->InvalidateAll();
    view_->Update();
}

void PowerSystem::GrowAndRedraw(const ElementList* list) {
    GrowDiagram(list);
    RedrawView();
}
