// The bus bar: construction, labels, the attached keys, geometry, copies and
// the archive block.

#include "bus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "archived_integer.h"
#include "diagram_archive.h"
#include "element_key.h"
#include "power_system.h"
#include "segment_distance.h"

namespace {

// A point this close (squared) to an end of the bar snaps to it.
constexpr int kEndSnapDistance = 60;
// Drag handles of the bar's ends: the upper 16 bits set, the end below.
constexpr unsigned kEndHandleMarker = 0xFFFF;
// DragHandle acts only on drags of this kind. Any other kind returns false before the bar is
// touched.
constexpr int kDragKindMove = 4;
// Keys that a pasted bus never takes over from its source.
constexpr int kBaseTypeKey = 30;
// The degree sign in the single-byte code page of names and labels.
constexpr char kDegreeSign = static_cast<char>(0xB0);

// Works on a copy, so the argument stays as it was. DragHandle uses it to build the union of the
// rectangles before and after a drag.
Rect Normalized(Rect r) {
    r.Normalize();
    return r;
}

}  // namespace

// rect_ is a band 4 wide around the bar's centre line. For example, a vertical bar at (100,200)
// gets {98,200,102,240}, and a horizontal one gets {100,198,140,202}.
Bus::Bus(PowerSystem* owner, int key, Point at, bool vertical)
    : EEElement(owner, key, at, {at.x, at.y - kDefaultLength}, Category::Bus), vertical_(vertical ? 1 : 0) {
    rect_ = vertical ? Rect{at.x - 2, at.y, at.x + 2, at.y + kDefaultLength}
                     : Rect{at.x, at.y - 2, at.x + kDefaultLength, at.y + 2};
    // Label 0 holds the name and label 1 the voltage text. The voltage label sits lower on a
    // vertical bar and further right on a horizontal one.
    if (vertical) {
        AddLabel({at.x - 15, at.y - 15}, true);
        AddLabel({at.x - 20, at.y + 43}, true).SetText("V=1.0/0.0");
    } else {
        AddLabel({at.x - 30, at.y - 15}, true);
        AddLabel({at.x + 45, at.y - 15}, true).SetText("V=1.0/0.0");
    }
    // Defaults in Value order: 100 kV nominal, 1 p.u. voltage, angle 0, 1 p.u. desired, a load
    // bus, limits 0.95 to 1.1 p.u., and zero spare value, regulated bus key and share.
    values_ = {100.0, 1.0, 0.0, 1.0, kLoadKind, 0.95, 1.1, 0.0, 0.0, 0.0};
    archivedLabelCount_ = 2;
    ApplyDefaultLabelFont();
}

// Both labels exist before an archive is read, so labels_[0] and labels_[1] are always valid.
// Owner and key stay unset, and ConnectFreeEnds relies on that.
Bus::Bus() {
    category_ = Category::Bus;
    AddLabel({}, true);
    AddLabel({}, true);
    archivedLabelCount_ = 2;
}

// Without an owner no neighbour can be looked up, so the bus is simply dropped.
Bus::~Bus() {
    if (owner_) DetachFromNeighbours();
}

// Null without an owner, when IsAttachedKey rejects the key, or when the owner finds nothing under
// it, as for a deleted element.
IElement* Bus::Attached(int key) const {
    return owner_ && IsAttachedKey(key) ? owner_->FindByKey(key) : nullptr;
}

void Bus::SetName(std::string_view name) {
    EEElement::SetName(name);
    labels_[0]->SetText(name_);
}

// The span covers the live array, so writes through it change the bus itself.
void Bus::GetValuesAndFlags(std::span<double>& values, std::vector<std::uint8_t>*& flags) {
    values = values_;
    flags = &labelFlags_;
}

// Shows kilovolts, nominal kV times p.u. voltage. At 110 kV, 1.02 p.u. and -3.5 degrees, the
// default mode gives "V=112.20/-3.5" followed by kDegreeSign, and the other mode gives
// "112.200/-3.50".
std::string Bus::VoltageText() const {
    char text[96];
    double kv = values_[kNominalKv] * values_[kVoltage];
    const char* format = GetOwnerLabelMode() ? "%.3f/%.2f%c" : "V=%.2f/%.1f%c";
    std::snprintf(text, sizeof text, format, kv, values_[kAngle], kDegreeSign);
    return text;
}

// A non-null pointer supplies kValueCount values that replace the array; null only redraws from
// the present values. A voltage of zero or less clears the angle and sets the attached generation
// to 0.
void Bus::UpdateResultLabel(const double* values) {
    if (values) std::copy_n(values, kValueCount, values_.begin());
    if (values_[kVoltage] <= 0.0) {
        values_[kAngle] = 0.0;
        SetConnectedGeneration(0.0, 0.0);
    }
    labels_[1]->SetText(VoltageText());
    labels_[0]->SetText(name_);
    // Loads, capacitors and reactors show what they take at this voltage.
    for (int key : std::vector<int>(keys_)) {
        int category = KeyCategory(key);
        if (category != Category::Load && category != Category::Capacitor && category != Category::Reactor) continue;
        if (IElement* element = Attached(key)) element->UpdateResultLabel(nullptr);
    }
}

void Bus::SetOn(bool on) {
    on_ = on;
    for (int key : std::vector<int>(keys_)) {
        if (IElement* element = Attached(key)) element->SetOn(on);
    }
}

// Unlike CheckLimits, a zero voltage and a bus drawn by the colour map never count as over the
// limit.
bool Bus::IsOverLimit() const {
    double v = values_[kVoltage];
    if (drawnByColorMap_ || v == 0.0) return false;
    return v > values_[kMaxVoltage] || v < values_[kMinVoltage];
}

// Folds the voltage into an index that is highest at 1 p.u.: 0.95 stays 0.95, while 1.05 gives
// about 0.952.
double Bus::GetVoltageIndex() const {
    double v = values_[kVoltage];
    return v <= 1.0 ? v : 1.0 / v;
}

// The buffer is the name's length plus 64, which leaves room for the fixed words, so a long name
// is not cut.
bool Bus::CheckLimits(std::string& text) {
    const char* format = nullptr;
    if (values_[kVoltage] > values_[kMaxVoltage]) format = "Bus '%s' over maximum voltage limit!";
    else if (values_[kVoltage] < values_[kMinVoltage]) format = "Bus '%s' bellow minimum voltage limit!";
    if (!format) return false;
    std::vector<char> buffer(name_.size() + 64);
    std::snprintf(buffer.data(), buffer.size(), format, name_.c_str());
    text = buffer.data();
    return true;
}

// --- Attached elements ---

bool Bus::ConnectAtPoint(int key, const Point*) {
    // The point is ignored and duplicates are kept. RemoveConnection then erases every copy of the
    // key at once.
    keys_.push_back(key);
    return true;
}

void Bus::RemoveConnection(int key) { std::erase(keys_, key); }

// Only the neighbours let go of this bus; keys_ stays, which is why DisconnectAll clears it
// afterwards.
void Bus::DetachFromNeighbours() {
    for (int key : std::vector<int>(keys_)) {
        if (IElement* element = Attached(key)) element->RemoveConnection(key_);
    }
}

void Bus::DisconnectAll() {
    DetachFromNeighbours();
    keys_.clear();
}

// Only line-category keys are followed. A bus reached through two lines is added twice, and this
// bus is never added.
void Bus::GetConnectedElements(std::vector<IElement*>& out) {
    for (int key : keys_) {
        if (KeyCategory(key) != Category::Line) continue;
        IElement* branch = Attached(key);
        if (!branch) continue;
        std::vector<IElement*> ends;
        branch->GetConnectedElements(ends);
        for (IElement* end : ends) {
            if (end && end != this && end->GetType(false) == Category::Bus) out.push_back(end);
        }
    }
}

// Keys missing from newKeys, kBaseTypeKey and kFreeEndKey are dropped; the others are appended
// under their new values.
void Bus::RemapConnections(const IElement& source, const std::map<int, int>& newKeys) {
    const auto* bus = dynamic_cast<const Bus*>(&source);
    if (!bus) return;
    for (int key : bus->keys_) {
        if (key == kBaseTypeKey || key == kFreeEndKey) continue;
        if (auto found = newKeys.find(key); found != newKeys.end()) keys_.push_back(found->second);
    }
}

int Bus::CountLinesOn() {
    int count = 0;
    for (int key : keys_) {
        if (KeyCategory(key) != Category::Line) continue;
        if (IElement* element = Attached(key); element && element->IsOn()) ++count;
    }
    return count;
}

bool Bus::ConnectFreeEnds(const Rect& box, const std::function<Point(Point)>& target) {
    // A bus without a key is not on the diagram yet (the model makes an
    // empty one before reading it): it must not pull line ends to its empty
    // rectangle at the origin.
    if (!owner_ || key_ == 0) return false;
    // HitTestEnds sets more when further ends remain. Each hit end is moved to the point that
    // target picks, then linked both ways, the bus to the line and the line to the bus.
    bool connected = false;
    bool more = false;
    do {
        int end = 0;
        IElement* element = nullptr;
        if (!owner_->HitTestEnds(more, Category::Line, box, end, element)) break;
        Point at = target(element->GetConnectionPoint(end == 0 ? 0 : 1));
        ConnectAtPoint(element->GetKey(), &at);
        element->SetConnectionPoint(at, end != 0);
        element->ConnectAtPoint(key_, &at);
        connected = true;
    } while (more);
    return connected;
}

bool Bus::AutoConnect() {
    // Each free end is pulled to its nearest point on the centre line from BarStart to BarEnd.
    return ConnectFreeEnds(rect_, [this](Point end) {
        Point nearest;
        DistanceToSegment(BarStart(), BarEnd(), end, nearest);
        return nearest;
    });
}

// --- Geometry ---

Point Bus::BarStart() const {
    // For rect {98,200,102,240}, a vertical bar runs from (100,200) to (100,240).
    if (vertical_) return {(rect_.left + rect_.right) / 2, rect_.top};
    return {rect_.left, (rect_.top + rect_.bottom) / 2};
}

Point Bus::BarEnd() const {
    if (vertical_) return {(rect_.left + rect_.right) / 2, rect_.bottom};
    return {rect_.right, (rect_.top + rect_.bottom) / 2};
}

void Bus::SetLength(int length) {
    length_ = length;
    RecalcGeometry();
}

void Bus::RecalcGeometry() {
    // Only the far end moves; the start stays where it was.
    if (vertical_) rect_.bottom = rect_.top + length_;
    else rect_.right = rect_.left + length_;
}

int Bus::HitTestBody(Point point, Point& nearest) { return DistanceToSegment(BarStart(), BarEnd(), point, nearest); }

// Returns 0 for the start, 1 for the end and -1 for neither, trying the start first. A squared
// distance of at most 60 means within about 7.7 units.
int Bus::SnapToEnd(Point point, Point& snapped) {
    int end = 0;
    for (Point candidate : {BarStart(), BarEnd()}) {
        if (SquaredDistance(point, candidate) <= kEndSnapDistance) {
            snapped = candidate;
            return end;
        }
        ++end;
    }
    return -1;
}

// AddToMarked gates each move, so an element listed twice on this bus is not moved a second time.
void Bus::MoveConnectedElements(int dx, int dy) {
    if (!owner_) return;
    for (int key : std::vector<int>(keys_)) {
        IElement* element = Attached(key);
        if (element && owner_->AddToMarked(element)) element->MoveEndAttachedTo(key_, {dx, dy});
    }
}

// The upper 16 bits must be kEndHandleMarker and the low bits pick the end: 0xFFFF0001 drags the
// bottom or right end. Only the delta along the bar's axis is used.
bool Bus::DragHandle(int kind, int handle, Point delta) {
    auto bits = static_cast<unsigned>(handle);
    unsigned end = bits & 0xFFFF;
    if (kind != kDragKindMove || (bits >> 16) != kEndHandleMarker || end > 1) return false;
    Rect before = rect_;
    int oldLength = length_;
    int& edge = vertical_ ? (end == 1 ? rect_.bottom : rect_.top) : (end == 1 ? rect_.right : rect_.left);
    edge += vertical_ ? delta.y : delta.x;
    length_ = vertical_ ? rect_.bottom - rect_.top : rect_.right - rect_.left;

    // The bar must stay at least 10 long, and every attached connection point must still lie
    // between its ends. For example, with a line attached at y=230 on a bar from 200 to 240,
    // dragging the bottom up to 229 is undone and returns false.
    bool tooShort = keys_.empty() ? length_ < 10 : length_ <= 9;
    for (int key : keys_) {
        if (tooShort) break;
        IElement* element = Attached(key);
        if (!element) continue;
        Point at = element->GetConnectionPoint(key_);
        int coordinate = vertical_ ? at.y : at.x;
        int low = vertical_ ? rect_.top : rect_.left;
        int high = vertical_ ? rect_.bottom : rect_.right;
        tooShort = coordinate < low || coordinate > high;
    }
    if (tooShort) {
        rect_ = before;
        length_ = oldLength;
        return false;
    }
    // Both the old and the new position are redrawn, grown by 20.
    InvalidateGrown(UnionRect(Normalized(before), Normalized(rect_)), 20);
    return true;
}

// --- Copies ---

std::unique_ptr<IElement> Bus::CreateNew(PowerSystem* owner, int key, Point point, int flag) {
    // Any nonzero flag gives a vertical bar.
    return std::make_unique<Bus>(owner, key, point, flag != 0);
}

// The flag is ignored; the bar is always horizontal.
std::unique_ptr<IElement> HorizontalBus::CreateNew(PowerSystem* owner, int key, Point point, int) {
    return std::make_unique<HorizontalBus>(owner, key, point);
}

std::unique_ptr<IElement> Bus::Duplicate(bool forClipboard) {
    // Undoes the 2-unit offset of the constructor's rect_, giving back the point the bar was built
    // from.
    Point at = vertical_ ? Point{rect_.left + 2, rect_.top} : Point{rect_.left, rect_.top + 2};
    return DuplicateAt(forClipboard, at);
}

std::unique_ptr<IElement> Bus::DuplicateAt(bool forClipboard, Point at) {
    // The copy gets a fresh key, the attributes, length, values including the solved ones, and the
    // on state. Attached keys are not copied; RemapConnections handles those.
    if (!owner_) return nullptr;
    int key = owner_->NewKey(Category::Bus, forClipboard);
    std::unique_ptr<IElement> copy = CreateNew(owner_, key, at, vertical_);
    CopyAttributesTo(copy.get());
    copy->SetLength(length_);
    copy->UpdateResultLabel(values_.data());
    copy->SetOn(on_);
    MoveByDuplicationStep(*copy);
    return copy;
}

// --- Archive ---

void Bus::SerializeBusData(Archive& archive) {
    if (archive.IsStoring()) {
        // Field order: key count and keys, length, spare byte, four doubles, kind byte, min and
        // max, int16 spare value, int32 regulated key, share byte, int32 vertical. Reading mirrors
        // it exactly. The narrowed fields keep no fraction.
        archive.WriteCount(keys_.size());
        for (int key : keys_) archive.WriteInt32(key);
        archive.WriteInt32(length_);
        archive.WriteByte(spare_ ? 1 : 0);
        for (int i : {kNominalKv, kVoltage, kAngle, kDesiredVoltage}) archive.WriteDouble(values_[i]);
        archive.WriteByte(NarrowForArchive<std::uint8_t>(values_[kKind]));
        archive.WriteDouble(values_[kMinVoltage]);
        archive.WriteDouble(values_[kMaxVoltage]);
        archive.WriteInt16(NarrowForArchive<std::int16_t>(values_[kSpareValue]));
        archive.WriteInt32(NarrowForArchive<std::int32_t>(values_[kRegulatedBusKey]));
        archive.WriteByte(NarrowForArchive<std::uint8_t>(values_[kRegulationShare]));
        archive.WriteInt32(vertical_);
        return;
    }
    // Read into locals first: a short block leaves the bus as it was.
    std::vector<int> keys(archive.ReadCount(4));
    for (int& key : keys) key = archive.ReadInt32();
    int length = archive.ReadInt32();
    // The bar's far end is placed from its start by the length: it must lie
    // on the diagram as every stored coordinate does.
    for (long long start : {rect_.left, rect_.top}) {
        long long end = start + length;
        if (end < -kMaxDiagramCoordinate || end > kMaxDiagramCoordinate) {
            throw ArchiveError(ArchiveError::Kind::OutOfRange, "bus bar reaching off the diagram");
        }
    }
    bool spare = archive.ReadByte() == 1;
    std::array<double, kValueCount> values{};
    for (int i : {kNominalKv, kVoltage, kAngle, kDesiredVoltage}) values[i] = archive.ReadDouble();
    values[kKind] = archive.ReadByte();
    values[kMinVoltage] = archive.ReadDouble();
    values[kMaxVoltage] = archive.ReadDouble();
    values[kSpareValue] = archive.ReadInt16();
    values[kRegulatedBusKey] = archive.ReadInt32();
    values[kRegulationShare] = archive.ReadByte();
    int vertical = archive.ReadInt32();

    // Members change only after every read and the range check have succeeded.
    keys_ = std::move(keys);
    length_ = length;
    spare_ = spare;
    values_ = values;
    vertical_ = vertical;
}

void Bus::Serialize(Archive& archive) {
    // The same order serves writing and reading: base block, bus data, then labels.
    EEElement::Serialize(archive);
    SerializeBusData(archive);
    SerializeLabels(archive);
}
