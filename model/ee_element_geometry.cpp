// The element base on the diagram: its ends and the keys attached there,
// hit testing, selection, moving and dragging.

#include <algorithm>

#include "ee_element.h"
#include "power_system.h"
#include "segment_distance.h"

namespace {

// A point closer than this (squared distance 60 or less) snaps to an end.
constexpr int kEndSnapDistance = 61;
// A free end closer than this (squared) to a side of a box lies on the box.
constexpr int kEndOnBoxDistance = 50;
// Drag handles: the upper 16 bits set, the end in the lower bits.
constexpr unsigned kEndHandleMarker = 0xFFFF;
// DragHandle acts only on this drag kind; for any other kind it returns false and changes nothing.
constexpr int kDragKindMove = 4;

// Works on a copy, so callers can compare edges in left/top order without reordering rect_ itself.
Rect Normalized(Rect r) {
    r.Normalize();
    return r;
}

// Edges inclusive.
bool ContainsInclusive(const Rect& area, Point p) {
    return area.left <= p.x && p.x <= area.right && area.top <= p.y && p.y <= area.bottom;
}

}  // namespace

// --- Ends and keys ---

Point EEElement::GetConnectionPoint(int endOrKey) {
    // The argument is either an end index or the key of an attached neighbour. -1 also means end
    // 1, matching the -1 that HitTestEnd reports. An index is tested before keys, so a key of 0 or
    // 1 would be read as an index. An unmatched value shows a message and falls back to end 0.
    if (endOrKey == 0) return ends_[0];
    if (endOrKey == 1 || endOrKey == -1) return ends_[1];
    if (endOrKey == endKeys_[0]) return ends_[0];
    if (endOrKey == endKeys_[1]) return ends_[1];
    ShowMessage("EEElement::GetConnectionPoint, .. nesto ne valja!");
    return ends_[0];
}

// The body rectangle depends on the ends, so it is recomputed after every change of either end.
void EEElement::SetConnectionPoint(Point point, bool end1) {
    ends_[end1 ? 1 : 0] = point;
    RecalcGeometry();
}

// Any nonzero argument means end 1, so the -1 from HitTestEnd works here too. An end is free only
// while its key is 0.
bool EEElement::IsEndFree(int end) const { return endKeys_[end == 0 ? 0 : 1] == 0; }

// An end-1 key of -1 counts as free here, although IsEndFree would call that end attached.
bool EEElement::HasFreeEnd() const { return !(endKeys_[0] != 0 && endKeys_[1] != 0 && endKeys_[1] != -1); }

// Needs an exact point match. End 0 is tested first, so if both ends lie on the point, only end 0
// takes the key.
bool EEElement::ConnectAtPoint(int key, const Point* point) {
    if (!point) return false;
    for (int end : {0, 1}) {
        if (*point == ends_[end]) {
            endKeys_[end] = key;
            return true;
        }
    }
    return false;
}

// Clears every end holding the key, both ends when both carry it.
void EEElement::RemoveConnection(int key) {
    for (int& endKey : endKeys_) {
        if (endKey == key) endKey = 0;
    }
}

// Moves only the ends attached to `key`. The geometry is recomputed even when no end matched.
void EEElement::MoveEndAttachedTo(int key, Point delta) {
    for (int end : {0, 1}) {
        if (endKeys_[end] != key) continue;
        ends_[end].x += delta.x;
        ends_[end].y += delta.y;
    }
    RecalcGeometry();
}

// Each neighbour is told to drop this element's key before the local key is cleared, so both sides
// forget the link. A key that IsAttachedKey rejects is left as it is.
void EEElement::DisconnectAll() {
    for (int& endKey : endKeys_) {
        if (!IsAttachedKey(endKey)) continue;
        if (IElement* neighbour = FindElement(endKey)) neighbour->RemoveConnection(key_);
        endKey = 0;
    }
}

// DisconnectAll leaves keys that IsAttachedKey rejects; this resets both ends to 0 regardless.
void EEElement::DetachFromNeighbours() {
    DisconnectAll();
    endKeys_ = {0, 0};
}

// Points at the neighbour's own name string. It is null for an end other than 0 or 1, with no
// owner, for an unattached key or for a neighbour that is not found.
const std::string* EEElement::GetEndName(int end) const {
    if (end != 0 && end != 1) return nullptr;
    if (!owner_ || !IsAttachedKey(endKeys_[end])) return nullptr;
    const IElement* neighbour = owner_->FindByKey(endKeys_[end]);
    return neighbour ? &neighbour->GetName() : nullptr;
}

// Appends to `out` without clearing it, at most one entry per attached end.
void EEElement::GetConnectedElements(std::vector<IElement*>& out) {
    for (int endKey : endKeys_) {
        if (!IsAttachedKey(endKey)) continue;
        if (IElement* neighbour = FindElement(endKey)) out.push_back(neighbour);
    }
}

// Takes the end keys of `source` through `newKeys`. For example, a source end-0 key 7 with {7→12}
// sets endKeys_[0] to 12. Keys kBaseType and -1 are skipped, and a key missing from the map leaves
// this element's end unchanged.
void EEElement::RemapConnections(const IElement& source, const std::map<int, int>& newKeys) {
    for (int end : {0, 1}) {
        int sourceKey = source.GetEndKeys()[end];
        if (sourceKey == kBaseType || sourceKey == -1) continue;
        auto mapped = newKeys.find(sourceKey);
        if (mapped != newKeys.end()) endKeys_[end] = mapped->second;
    }
}

// Only the end-0 neighbour is told of the new key, through its exact-point ConnectAtPoint at
// ends_[0].
void EEElement::SetKey(int key) {
    key_ = key;
    if (!IsAttachedKey(endKeys_[0])) return;
    if (IElement* neighbour = FindElement(endKeys_[0])) neighbour->ConnectAtPoint(key, &ends_[0]);
}

// Uses squared distance, so offsets (6,4) give 52 and snap, while (7,4) give 65 and do not. End 0
// snaps only while its key is 0, end 1 only while its key is -1. On -1 `snapped` is untouched.
int EEElement::SnapToEnd(Point point, Point& snapped) {
    if (!HasFreeEnd()) return -1;
    if (endKeys_[0] == 0 && SquaredDistance(point, ends_[0]) < kEndSnapDistance) {
        snapped = ends_[0];
        return 0;
    }
    if (endKeys_[1] != -1) return -1;
    if (SquaredDistance(point, ends_[1]) >= kEndSnapDistance) return -1;
    snapped = ends_[1];
    return 1;
}

// Measures each free end against the box's left and right sides only; top and bottom are not
// tested. `end` is written only when a closer side is found, as 0 or -1 for end 1. On false it may
// still hold a candidate.
bool EEElement::HitTestEnd(const Rect& box, int& end) {
    SyncEndsFromPath();
    int best = 99999;
    Point nearest;
    for (int which : {0, 1}) {
        if (!IsEndFree(which)) continue;
        for (int side : {box.left, box.right}) {
            int distance = DistanceToSegment({side, box.bottom}, {side, box.top}, ends_[which], nearest);
            if (distance < best) {
                best = distance;
                end = which == 0 ? 0 : -1;
            }
        }
    }
    return best < kEndOnBoxDistance;
}

// --- Hit testing and selection ---

int EEElement::HitTestBody(Point point, Point& nearest) {
    // `nearest` receives the closest point on the straight segment between the two ends.
    return DistanceToSegment(ends_[0], ends_[1], point, nearest);
}

// Any previous label pick is undone first. The body rectangle grows by 1 so a click on its edge
// still hits. The body wins over labels. For a label hit, selected_ stays false and only the first
// shown label in index order is picked.
bool EEElement::HitTest(Point point) {
    if (PrimitiveText* label = GetLabel(selectedLabel_)) label->SetHighlight(false);
    selectedLabel_ = -1;
    Rect body = Normalized(rect_);
    body.Inflate(1, 1);
    if (body.Contains(point)) {
        selected_ = true;
        return true;
    }
    selected_ = false;
    // A hidden label keeps its place but cannot be picked: the user cannot
    // see it.
    for (int i = 0; i < GetLabelCount(); ++i) {
        if (IsLabelShown(i) && labels_[static_cast<std::size_t>(i)]->HitTest(point)) {
            selectedLabel_ = i;
            return true;
        }
    }
    return false;
}

// Selects only when the whole normalized body lies inside the area, edges included. A partial
// overlap returns false and leaves the selection as it was.
bool EEElement::SelectInRect(const Rect& area) {
    Rect body = Normalized(rect_);
    Rect within = Normalized(area);
    if (!ContainsInclusive(within, {body.left, body.top}) || !ContainsInclusive(within, {body.right, body.bottom})) {
        return false;
    }
    SetSelected(true);
    return true;
}

// Also drops any label pick; the return value is the selection state before the call.
bool EEElement::SetSelected(bool selected) {
    bool previous = selected_;
    selected_ = selected;
    if (PrimitiveText* label = GetLabel(selectedLabel_)) label->SetHighlight(false);
    selectedLabel_ = -1;
    return previous;
}

// Unlike SetSelected, this unhighlights every label, not just the picked one.
void EEElement::ForgetPicking() {
    selected_ = false;
    selectedLabel_ = -1;
    highlighted_ = true;
    for (auto& label : labels_) label->SetHighlight(false);
}

// Returns true when no label is picked. Otherwise it zeroes that label's flag (when the flag list
// reaches it), unhighlights it, deselects the element and returns false. selectedLabel_ itself is
// kept.
bool EEElement::ClearLabelSelection() {
    if (selectedLabel_ < 0) return true;
    if (PrimitiveText* label = GetLabel(selectedLabel_)) {
        if (static_cast<std::size_t>(selectedLabel_) < labelFlags_.size()) {
            labelFlags_[static_cast<std::size_t>(selectedLabel_)] = 0;
        }
        label->SetHighlight(false);
    }
    selected_ = false;
    return false;
}

// A body corner inside the area returns true without writing `out`. Only the IntersectRect test
// fills it. Label overlaps count only when `labels` is set, and they use a scratch rectangle, so
// `out` is not written then either.
bool EEElement::IntersectsRect(Rect& out, const Rect& area, bool labels) {
    Rect body = Normalized(rect_);
    Rect within = Normalized(area);
    for (Point corner : {Point{body.left, body.top}, Point{body.left, body.bottom}, Point{body.right, body.top},
                         Point{body.right, body.bottom}}) {
        if (ContainsInclusive(within, corner)) return true;
    }
    if (IntersectRect(body, within, out)) return true;
    if (!labels) return false;
    Rect common;
    for (int i = 0; i < GetLabelCount(); ++i) {
        if (IsLabelShown(i) && IntersectRect(labels_[static_cast<std::size_t>(i)]->GetRect(), within, common)) {
            return true;
        }
    }
    return false;
}

// Geometry is recomputed first, so the bounds follow the current ends. Hidden labels are left out.
Rect EEElement::CalcBoundingRect() {
    RecalcGeometry();
    Rect bounds = Normalized(rect_);
    for (int i = 0; i < GetLabelCount(); ++i) {
        if (IsLabelShown(i)) bounds = UnionRect(bounds, Normalized(labels_[static_cast<std::size_t>(i)]->GetRect()));
    }
    return bounds;
}

// --- Moving ---

void EEElement::Move(int dx, int dy, bool withConnected) {
    // With a label picked, only that label moves, and the body and its connections stay put.
    if (PrimitiveText* label = GetLabel(selectedLabel_)) {
        label->Move(dx, dy, owner_ ? owner_->GetView() : nullptr);
        RecalcGeometry();
        return;
    }
    // Both the old and the new place are invalidated, grown by 10, so the vacated area is
    // repainted.
    InvalidateGrown(rect_, 10);
    rect_.Offset(dx, dy);
    InvalidateGrown(rect_, 10);
    if (withConnected) MoveConnectedElements(dx, dy);
    for (auto& label : labels_) label->Move(dx, dy, owner_ ? owner_->GetView() : nullptr);
    RecalcGeometry();
}

void EEElement::MoveConnectedElements(int dx, int dy) {
    // Indexed by end, so the message tells which end's neighbour was not found.
    static constexpr const char* kMissing[] = {"NEsto ne stima u EEElement::MoveConnectedElements 0",
                                               "NEsto ne stima u EEElement::MoveConnectedElements 1"};
    for (int end : {0, 1}) {
        if (!owner_ || !IsAttachedKey(endKeys_[end])) continue;
        IElement* neighbour = owner_->FindByKey(endKeys_[end]);
        if (!neighbour) {
            ShowMessage(kMissing[end]);
            continue;
        }
        // A neighbour moves only when AddToMarked accepts it. It moves with its own connections in
        // turn.
        if (owner_->AddToMarked(neighbour)) neighbour->Move(dx, dy, true);
    }
    RecalcGeometry();
}

bool EEElement::DragHandle(int kind, int handle, Point delta) {
    // The handle packs the marker 0xFFFF in the upper 16 bits and the end below. For example,
    // 0xFFFF0001 drags end 1, while a marker mismatch or an end above 1 is refused.
    auto bits = static_cast<unsigned>(handle);
    unsigned end = bits & 0xFFFF;
    if (kind != kDragKindMove || (bits >> 16) != kEndHandleMarker || end > 1) return false;
    // CalcBoundingRect recomputes geometry, so its result before and after the shift gives the old
    // and the new extent. The union of the two, grown by 20, is repainted.
    Rect before = CalcBoundingRect();
    ends_[end].x += delta.x;
    ends_[end].y += delta.y;
    Rect changed = UnionRect(before, CalcBoundingRect());
    InvalidateGrown(changed, 20);
    if (owner_) owner_->InvalidateArea(nullptr);
    return true;
}
