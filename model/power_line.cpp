// The line: construction, labels and result texts, copies, its ends and
// path on the diagram, and its archive block.

#include "power_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "archived_integer.h"
#include "element_key.h"
#include "power_system.h"
#include "view.h"

namespace BD = BranchData;

namespace {

// Labels of lines and transformers.
constexpr int kLineLabels = 4;
// A point this close (squared distance 29 or less) to the path hits it.
constexpr int kPathHitDistance = 29;
// Node handles of a path: the upper 16 bits set, the node in the lower bits.
constexpr unsigned kNodeHandleMarker = 0xFFFF;
// What DragHandle is asked to do while a line is drawn or edited.
constexpr int kDragClick = 0;
// Kinds 1 and 2 have no case in DragHandle, so they fall to its default and return false.
constexpr int kDragFinish = 3;
constexpr int kDragMove = 4;
// Redraw margin around a rubber band or a dragged node.
constexpr int kDragMargin = 20;
// Free lines make no labels and connect to nothing when made.
constexpr int kFreeLineCategory = Category::FreeLine;

// Works on a copy, so a rect built inline from two arbitrary end points can be normalized in one
// expression.
Rect Normalized(Rect r) {
    r.Normalize();
    return r;
}

// Integer division truncates toward zero: (0,0) and (5,-5) give (2,-2).
Point Midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The text is cut at 127 characters. Two doubles are always passed, so a format with one
// conversion, such as the loading percentage, gets a second argument it never reads.
std::string Format(const char* format, double first, double second) {
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

}  // namespace

// Makes no labels and no data. A line built this way is filled by Serialize, whose loading path
// creates the labels first.
PowerLine::PowerLine() {
    category_ = Category::Line;
    archivedLabelCount_ = kLineLabels;
}

PowerLine::PowerLine(PowerSystem* owner, int key, Point at, int category)
    : EEElement(owner, key, at, at, category) {
    path_.SetColor(lineColor_);
    path_.RecreatePen();
    // End 1 holds kFreeEndKey while the constructor runs, so AutoConnect skips it (it only tries
    // ends whose key is 0) and only end 0 can take a bus here.
    endKeys_ = {0, kFreeEndKey};
    archivedLabelCount_ = kLineLabels;
    // Connectors and free lines stop here: no labels, no branch data, no connection and no
    // reopened path.
    if (category == Category::Connector || category == kFreeLineCategory) return;
    CreateLabels(at);
    // With no bus near the click, the first node lies at the click point itself.
    if (!AutoConnect()) path_.SetNode(at, 0);
    // Reset to 0 only after AutoConnect, so that a later click in DragHandle can attach end 1 to a
    // bus.
    endKeys_[1] = 0;
    // Reopened so that following clicks add nodes until the path is finished.
    path_.Reopen();
    ApplyDefaultLabelFont();
    // Default branch data for a new line. The four flows start at zero until a result arrives.
    data_[BD::kLength] = 1.0;
    data_[BD::kResistance] = 0.1;
    data_[BD::kReactance] = 0.3;
    data_[BD::kNotification] = 900.0;
    data_[BD::kRating] = 1000.0;
    data_[BD::kPFrom] = data_[BD::kQFrom] = data_[BD::kPTo] = data_[BD::kQTo] = 0.0;
}

// Only the connector category counts as switching; free lines and transformers do not.
bool PowerLine::IsSwitchingKind() const { return category_ == Category::Connector; }

// Negative or out-of-range indices, including any index on empty data, read as 0.
double PowerLine::Value(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < data_.size() ? data_[static_cast<std::size_t>(index)] : 0.0;
}

// Indices other than 0 and 1 change nothing, yet the index is still returned.
int PowerLine::SetEndKey(int index, int key) {
    if (index == 0 || index == 1) endKeys_[static_cast<std::size_t>(index)] = key;
    return index;
}

// Rebuilds all four labels. Existing data values are kept and only empty data is zero-filled, but
// the circuit count is forced to 1 on every call.
void PowerLine::CreateLabels(Point anchor) {
    labels_.clear();
    labelFlags_.clear();
    for (int i = 0; i < kLineLabels; ++i) AddLabel(anchor, false);
    labels_[kToLabel]->SetRightAligned(true);
    labels_[kNameLabel]->SetText(name_);
    if (data_.empty()) data_.assign(BD::kCount, 0.0);
    data_[BD::kCircuits] = 1.0;
}

// The span views data_ directly, so it stays valid only while data_ is not resized.
void PowerLine::GetValuesAndFlags(std::span<double>& values, std::vector<std::uint8_t>*& flags) {
    values = data_;
    flags = &labelFlags_;
}

void PowerLine::SetLabelText(int index, const std::string& text) {
    if (PrimitiveText* label = GetLabel(index)) label->SetText(text);
}

void PowerLine::UpdateResultLabel(const double* values) {
    if (data_.empty()) return;
    if (values) std::copy_n(values, BD::kCount, data_.begin());
    // An element that is off has its stored flows cleared, not just its displayed ones.
    if (!on_) data_[BD::kPFrom] = data_[BD::kQFrom] = data_[BD::kPTo] = data_[BD::kQTo] = 0.0;
    double from[2] = {data_[BD::kPFrom], data_[BD::kQFrom]};
    double to[2] = {data_[BD::kPTo], data_[BD::kQTo]};
    const double loss[2] = {from[0] + to[0], from[1] + to[1]};
    // Both ends show the power in the direction of the active flow.
    double* reversed = from[0] < 0.0 ? from : to;
    reversed[0] = -reversed[0];
    reversed[1] = -reversed[1];

    // Loading replaces the loss text only when that label is shown and its flag asks for loading.
    const bool showLoading = IsLabelShown(kLossLabel) && labelFlags_[kLossLabel] == kShowLoading;
    // In the owner's label mode, bare numbers are written whatever the on state, with no S=
    // prefixes.
    if (GetOwnerLabelMode()) {
        SetLabelText(kFromLabel, Format("%.2f/%.2f", from[0], from[1]));
        SetLabelText(kToLabel, Format("%.2f/%.2f", to[0], to[1]));
        SetLabelText(kLossLabel, Format("%.2f/%.2f", loss[0], loss[1]));
    } else if (on_) {
        SetLabelText(kFromLabel, Format("S=%.2f/%.2f", from[0], from[1]));
        SetLabelText(kToLabel, Format("S=%.2f/%.2f", to[0], to[1]));
        if (!showLoading) {
            SetLabelText(kLossLabel, Format("Sloss=%.2f/%.2f", loss[0], loss[1]));
        } else if (GetBranchKind() == BD::kLine && data_[BD::kRating] <= 0.0) {
            SetLabelText(kLossLabel, "Imax not defined");
        } else {
            const double rating = data_[BD::kRating];
            // A line is loaded by its stored current, other kinds by the larger end MVA. Example:
            // a rating of 1000 and a current of 850 give "85.0%".
            const double carried = GetBranchKind() == BD::kLine ? data_[BD::kCurrent] : std::max(FromMva(), ToMva());
            SetLabelText(kLossLabel, Format("%.1f%%", rating > 0.0 ? carried / rating * 100.0 : 0.0, 0.0));
        }
    } else {
        // An element that is off shows fixed zero texts.
        SetLabelText(kFromLabel, "S=0/0");
        SetLabelText(kToLabel, "S=0/0");
        SetLabelText(kLossLabel, showLoading ? "0%" : "Sloss=0/0");
    }
    // The name label is refreshed on every update, so a rename shows with the next result.
    SetLabelText(kNameLabel, name_);
}

// --- Copies and dialogs ---

std::unique_ptr<IElement> PowerLine::CreateNew(PowerSystem* owner, int key, Point point, int) {
    // The category argument is ignored.
    return std::make_unique<PowerLine>(owner, key, point);
}

std::unique_ptr<IElement> PowerLine::Duplicate(bool forClipboard) {
    // With no owner there is no key source, so no copy is made.
    if (!owner_) return nullptr;
    // Lines and transformers take a key of the line list, every switching
    // kind one of the connector list.
    int key = owner_->NewKey(category_, forClipboard);
    // Made without an owner, so that it attaches to nothing lying at the
    // origin (a bus there would keep the copy's key after it moved away).
    std::unique_ptr<IElement> made = CreateNew(nullptr, key, {0, 0}, 0);
    // Cast so the copy's path_ and end keys can be reached. The owning pointer stays in made and
    // is what gets returned.
    auto* copy = dynamic_cast<PowerLine*>(made.get());
    if (!copy) return nullptr;
    copy->SetOwner(owner_);
    CopyAttributesTo(copy);
    // The state first: a switch that starts open would drop the flow.
    copy->SetOn(on_);
    copy->UpdateResultLabel(GetValues());
    // Both ends of the copy are left unattached, whatever this line was connected to.
    copy->SetEndKey(0, 0);
    copy->SetEndKey(1, 0);
    // The nodes are copied first and the ends are taken from them, so ends_ match the copied path
    // before the duplication offset is applied.
    path_.CopyNodesTo(copy->path_);
    copy->SyncEndsFromPath();
    MoveByDuplicationStep(*copy);
    return made;
}

// Without a view, no dialog opens and the result is false.
bool PowerLine::ShowProperties() {
    IView* view = owner_ ? owner_->GetView() : nullptr;
    return view && view->OpenProperties(this, GetBranchKind());
}

// --- Ends ---

bool PowerLine::HasFreeEnd() const {
    // A line still being drawn offers no free end to snap to.
    if (!path_.IsFinished()) return false;
    // With three or more nodes this is always true. Example: a two-node line with both ends on
    // buses gives false.
    if (path_.GetNodeCount() < 3 && !IsEndFree(0)) return IsEndFree(1);
    return true;
}

// Switching kinds place only their name at the midpoint. Other kinds put the loss label there and
// the name 5 left and 25 below it.
void PowerLine::PlaceLabelsAtMidpoint() {
    Point m = Midpoint(ends_[0], ends_[1]);
    if (IsSwitchingKind()) {
        if (PrimitiveText* label = GetLabel(kNameLabel)) label->SetPosition(m);
        return;
    }
    if (PrimitiveText* label = GetLabel(kLossLabel)) label->SetPosition(m);
    if (PrimitiveText* label = GetLabel(kNameLabel)) label->SetPosition({m.x - 5, m.y + 25});
}

// Free lines never connect. Only ends with key 0 are tried, and node index -1 stands for the last
// node.
bool PowerLine::AutoConnect() {
    if (!owner_ || category_ == kFreeLineCategory) return false;
    bool connected = false;
    for (int end : {0, 1}) {
        if (endKeys_[static_cast<std::size_t>(end)] != 0) continue;
        Point nearest;
        int busKey = 0;
        if (!owner_->FindNearestInList(ends_[static_cast<std::size_t>(end)], Category::Bus, nearest, busKey)) continue;
        ends_[static_cast<std::size_t>(end)] = nearest;
        path_.SetNode(nearest, end == 0 ? 0 : -1);
        endKeys_[static_cast<std::size_t>(end)] = busKey;
        owner_->ConnectAtPoint(busKey, key_, &nearest);
        connected = true;
    }
    // Labels are re-placed only if at least one end took a bus.
    if (connected) PlaceLabelsAtMidpoint();
    return connected;
}

void PowerLine::MoveLabel(int index, Point delta) {
    if (PrimitiveText* label = GetLabel(index)) label->Move(delta.x, delta.y, owner_ ? owner_->GetView() : nullptr);
}

void PowerLine::MoveEndAttachedTo(int key, Point delta) {
    // Returns at once while this line's own Move is running (moving_ set), so an end is not
    // shifted a second time by a call made during that move.
    if (moving_) return;
    const Point oldMid = Midpoint(ends_[0], ends_[1]);
    for (int end : {0, 1}) {
        const int endKey = endKeys_[static_cast<std::size_t>(end)];
        // An end follows if it sits on the moved element or on any selected element it is attached
        // to.
        const bool follows = endKey == key || (owner_ && IsAttachedKey(endKey) && owner_->IsSelected(endKey));
        if (!follows) continue;
        Point& at = ends_[static_cast<std::size_t>(end)];
        const int node = end == 0 ? 0 : -1;
        const bool hasSegment = path_.GetNodeCount() >= 2;
        // The neighbour is node 1 for end 0 and the second-to-last node for end 1. With fewer than
        // two nodes, the end itself is used.
        Point neighbour = hasSegment ? path_.GetNode(end == 0 ? 1 : path_.GetNodeCount() - 2) : at;
        // The segment is invalidated before and after the end moves, so both old and new pixels
        // are redrawn.
        InvalidateGrown(Normalized({at.x, at.y, neighbour.x, neighbour.y}), 3);
        at.x += delta.x;
        at.y += delta.y;
        path_.SetNode(at, node);
        InvalidateGrown(Normalized({at.x, at.y, neighbour.x, neighbour.y}), 3);
        // Switching kinds have no end labels to carry along.
        if (IsSwitchingKind()) continue;
        MoveLabel(end == 0 ? kFromLabel : kToLabel, delta);
        // The ratio label exists for transformer kinds and follows the from end.
        if (end == 0 && GetBranchKind() != BD::kLine) MoveLabel(kRatioLabel, delta);
    }
    // Midpoint labels move by half the end movement. Example: end 0 moving (10,0) shifts them by
    // (5,0), with integer truncation.
    const Point newMid = Midpoint(ends_[0], ends_[1]);
    const Point shift{newMid.x - oldMid.x, newMid.y - oldMid.y};
    if (!IsSwitchingKind()) MoveLabel(kLossLabel, shift);
    MoveLabel(kNameLabel, shift);
    RecalcGeometry();
}

void PowerLine::SetConnectionPoint(Point point, bool end1) {
    // Ends are refreshed from the path first, so the from label's offset is measured from the
    // current node 0.
    SyncEndsFromPath();
    if (!end1 && !IsSwitchingKind()) MoveLabel(kFromLabel, {point.x - ends_[0].x, point.y - ends_[0].y});
    path_.SetNode(point, end1 ? -1 : 0);
    EEElement::SetConnectionPoint(point, end1);
}

void PowerLine::SyncEndsFromPath() {
    // An empty path leaves ends_ unchanged.
    if (path_.GetNodeCount() == 0) return;
    ends_[0] = path_.GetNode(0);
    ends_[1] = path_.GetNode(-1);
}

int PowerLine::SnapToEnd(Point point, Point& snapped) {
    // -1 means no end can be snapped to. Otherwise FindNode is limited to the ends that are free.
    if (!HasFreeEnd()) return -1;
    return path_.FindNode(point, snapped, IsEndFree(0), IsEndFree(1));
}

// --- Geometry and moving ---

void PowerLine::RecalcGeometry() {
    // With no nodes, rect_ keeps its previous value.
    if (path_.GetNodeCount() > 0) rect_ = path_.GetBoundingRect();
}

Rect PowerLine::CalcBoundingRect() {
    RecalcGeometry();
    Rect bounds = UnionRect(Normalized(rect_), Normalized(path_.GetBoundingRect()));
    // The margin is wider vertically to take in the labels around the path.
    bounds.Inflate(10, 30);
    return bounds;
}

bool PowerLine::HitTest(Point point) {
    // Every call first clears the previous hit, so a miss leaves nothing selected.
    if (PrimitiveText* label = GetLabel(selectedLabel_)) label->SetHighlight(false);
    selectedLabel_ = -1;
    selected_ = false;
    Point nearest;
    // Hitting the path wins over the labels. Among the labels, the first shown one containing the
    // point wins.
    if (path_.DistanceToPath(point, nearest) <= kPathHitDistance) {
        selected_ = true;
        return true;
    }
    for (int i = 0; i < GetLabelCount(); ++i) {
        if (IsLabelShown(i) && labels_[static_cast<std::size_t>(i)]->HitTest(point)) {
            selectedLabel_ = i;
            return true;
        }
    }
    return false;
}

// Returns the same distance measure that HitTest compares with kPathHitDistance.
int PowerLine::HitTestBody(Point point, Point& nearest) { return path_.DistanceToPath(point, nearest); }

void PowerLine::Move(int dx, int dy, bool withConnected) {
    // Set across the whole move so that callbacks through MoveConnectedElements do not shift the
    // ends again.
    moving_ = true;
    // A selected label moves on its own only when connected elements move too. Otherwise the whole
    // line moves, labels included.
    if (HasSelectedLabel() && withConnected) {
        MoveLabel(selectedLabel_, {dx, dy});
    } else {
        InvalidateGrown(path_.GetBoundingRect(), 3);
        for (int i = 0; i < path_.GetNodeCount(); ++i) path_.MoveNode(i, {dx, dy});
        SyncEndsFromPath();
        InvalidateGrown(path_.GetBoundingRect(), 3);
        for (int i = 0; i < GetLabelCount(); ++i) MoveLabel(i, {dx, dy});
        if (withConnected) MoveConnectedElements(dx, dy);
    }
    moving_ = false;
    RecalcGeometry();
}

bool PowerLine::DragHandle(int kind, int handle, Point delta) {
    IView* view = owner_ ? owner_->GetView() : nullptr;
    Rect area;
    switch (kind) {
        // Here delta is an absolute point. The result is true only when the click lands near a bus
        // and so finishes the line.
        case kDragClick: {
            if (path_.IsFinished()) return false;
            path_.AddNode(delta);
            ends_[1] = delta;
            if (!AutoConnect()) {
                RecalcGeometry();
                if (owner_) owner_->InvalidateArea(nullptr);
                return false;
            }
            // The end connected to a bus: the last node already lies on it.
            path_.Finish(false);
            if (owner_) owner_->ClearSelection();
            if (view) view->ReleaseMouse();
            return true;
        }
        case kDragFinish: {
            if (path_.IsFinished()) return false;
            // The line ends where the user stopped, without looking for a bus.
            ends_[1] = delta;
            path_.Finish(true);
            RecalcGeometry();
            path_.MoveFloatingPoint(delta, area);
            InvalidateGrown(area, kDragMargin);
            if (owner_) owner_->InvalidateArea(nullptr);
            return true;
        }
        case kDragMove: {
            // Node handles carry 0xFFFF in the upper 16 bits. Example: 0xFFFF0002 selects node 2.
            auto bits = static_cast<unsigned>(handle);
            const bool nodeHandle = (bits >> 16) == kNodeHandleMarker;
            if (nodeHandle) {
                const int node = static_cast<int>(bits & 0xFFFF);
                // Node moves are refused while drawing or for an index past the last node.
                if (!path_.IsFinished() || node >= path_.GetNodeCount()) return false;
                Rect before = path_.GetBoundingRect();
                path_.MoveNode(node, delta);
                SyncEndsFromPath();
                InvalidateGrown(UnionRect(Normalized(before), Normalized(path_.GetBoundingRect())), kDragMargin);
            } else if (path_.IsFinished()) {
                return false;
            }
            path_.MoveFloatingPoint(delta, area);
            InvalidateGrown(area, kDragMargin);
            RecalcGeometry();
            // A move never reports completion.
            return false;
        }
        default: return false;
    }
}

// --- Archive ---

void PowerLine::Serialize(Archive& archive) {
    // On load, labels and zeroed data must exist before the base block and the label block are
    // read into them.
    if (archive.IsLoading()) CreateLabels({});
    EEElement::Serialize(archive);
    path_.Serialize(archive);
    // These kinds store neither branch data nor labels, since the return comes before
    // SerializeLabels.
    if (category_ == Category::Connector || category_ == kFreeLineCategory || data_.empty()) return;
    // The kind chooses which optional fields follow. Loading reads them in the same order and
    // under the same tests as storing.
    const int kind = GetBranchKind();
    auto& v = data_;
    if (archive.IsStoring()) {
        archive.WriteUInt32(NarrowForArchive<std::uint32_t>(v[BD::kReserved0]));
        archive.WriteUInt32(NarrowForArchive<std::uint32_t>(v[BD::kReserved1]));
        archive.WriteByte(NarrowForArchive<std::uint8_t>(v[BD::kCircuits]));
        archive.WriteByte(NarrowForArchive<std::uint8_t>(v[BD::kControlType]));
        for (int i : {BD::kResistance, BD::kReactance, BD::kSusceptance, BD::kConductance, BD::kRating}) {
            archive.WriteDouble(v[i]);
        }
        archive.WriteByte(NarrowForArchive<std::uint8_t>(v[BD::kMeteredEnd]));
        for (int i : {BD::kPFrom, BD::kQFrom, BD::kPTo, BD::kQTo, BD::kNotification, BD::kCurrent}) {
            archive.WriteDouble(v[i]);
        }
        // Fixed transformers store no length.
        if (kind != BD::kFixedTransformer) archive.WriteDouble(v[BD::kLength]);
        if (kind == BD::kRegulatingTransformer) {
            archive.WriteUInt32(NarrowForArchive<std::uint32_t>(v[BD::kRegulatedEnd]));
        }
        if (kind != BD::kLine) {
            for (int i : {BD::kTapRatio, BD::kPhaseShift, BD::kFromTapKv, BD::kToTapKv}) archive.WriteDouble(v[i]);
        }
        if (kind == BD::kRegulatingTransformer) {
            for (int i : {BD::kLowerLimit, BD::kUpperLimit, BD::kBandMinimum, BD::kBandMaximum}) {
                archive.WriteDouble(v[i]);
            }
        }
    } else {
        // Read into a copy first: a short block leaves the line as it was.
        std::vector<double> read = v;
        read[BD::kReserved0] = archive.ReadUInt32();
        read[BD::kReserved1] = archive.ReadUInt32();
        read[BD::kCircuits] = archive.ReadByte();
        read[BD::kControlType] = archive.ReadByte();
        for (int i : {BD::kResistance, BD::kReactance, BD::kSusceptance, BD::kConductance, BD::kRating}) {
            read[static_cast<std::size_t>(i)] = archive.ReadDouble();
        }
        read[BD::kMeteredEnd] = archive.ReadByte();
        for (int i : {BD::kPFrom, BD::kQFrom, BD::kPTo, BD::kQTo, BD::kNotification, BD::kCurrent}) {
            read[static_cast<std::size_t>(i)] = archive.ReadDouble();
        }
        // Fields absent for this kind get defaults: tap fields 0, and a length of 0.1 for fixed
        // transformers.
        read[BD::kTapRatio] = read[BD::kPhaseShift] = read[BD::kFromTapKv] = read[BD::kToTapKv] = 0.0;
        read[BD::kLength] = 0.1;
        if (kind != BD::kFixedTransformer) read[BD::kLength] = archive.ReadDouble();
        // A fixed transformer's current has no meaning; a regulating one's
        // tap steps are user data, of which there is at least one.
        if (kind == BD::kFixedTransformer || (kind == BD::kRegulatingTransformer && !(read[BD::kTapSteps] >= 1.0))) {
            read[BD::kTapSteps] = 1.0;
        }
        if (kind == BD::kRegulatingTransformer) read[BD::kRegulatedEnd] = archive.ReadUInt32();
        if (kind != BD::kLine) {
            for (int i : {BD::kTapRatio, BD::kPhaseShift, BD::kFromTapKv, BD::kToTapKv}) {
                read[static_cast<std::size_t>(i)] = archive.ReadDouble();
            }
        }
        if (kind == BD::kRegulatingTransformer) {
            for (int i : {BD::kLowerLimit, BD::kUpperLimit, BD::kBandMinimum, BD::kBandMaximum}) {
                read[static_cast<std::size_t>(i)] = archive.ReadDouble();
            }
        }
        // All fields replace the line's data in one step, only after every read has finished.
        v = std::move(read);
    }
    // Labels come last, after the branch block, in both directions.
    SerializeLabels(archive);
}
