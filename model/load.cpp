// The load: its voltage characteristic, result label, remote command, flow
// into the bus, geometry and the archive block.

#include "load.h"

#include <algorithm>

#include "archived_integer.h"
#include "diagram_archive.h"
#include "element_key.h"
#include "format_text.h"
#include "power_system.h"

namespace {

// A new load stands this far off its bus.
constexpr int kStubLength = 30;

// P and the two constant-power parts start at 1 and every other value at zero. ApplyVoltage then
// gives P from the constant-power term alone at any positive voltage.
std::array<double, Load::kValueCount> DefaultValues() {
    std::array<double, Load::kValueCount> v{};
    v[Load::kP] = 1.0;
    v[Load::kPShare] = 1.0;
    v[Load::kQShare] = 1.0;
    v[Load::kPConstantPower] = 1.0;
    v[Load::kQConstantPower] = 1.0;
    return v;
}

}  // namespace

Load::Load(PowerSystem* owner, int key, Point at) : OnePortElement(owner, key, at, Category::Load) {
    AutoConnect();
    ends_[1] = ends_[0];
    // The load stands on the side away from the click. With the bus end at x 100 and a click at x
    // 120, ends_[1].x becomes 70.
    ends_[1].x = at.x > ends_[0].x ? ends_[0].x - kStubLength : ends_[0].x + kStubLength;
    values_ = DefaultValues();
    RecalcGeometry();
    AddLabel({rect_.left - 10, rect_.top - 15}, true).SetText("Sl=1.0/0.0");
    archivedLabelCount_ = 1;
    ApplyDefaultLabelFont();
}

// Used when reading. The one label gets its place and text from the archive.
Load::Load() : OnePortElement(Category::Load) {
    AddLabel({}, true);
    archivedLabelCount_ = 1;
}

std::unique_ptr<IElement> Load::CreateNew(PowerSystem* owner, int key, Point point, int) {
    return std::make_unique<Load>(owner, key, point);
}

// --- Results ---

void Load::ApplyVoltage(double v) {
    // A voltage that is zero, negative or NaN zeroes P and Q.
    if (!(v > 0.0)) {
        values_[kP] = values_[kQ] = 0.0;
        return;
    }
    // Constant power, current and impedance parts scale with 1, v and v². With parts 0.5, 0.3 and
    // 0.2 at v = 0.9, P = 0.5 + 0.27 + 0.162 = 0.932.
    values_[kP] = values_[kPConstantPower] + values_[kPConstantCurrent] * v + values_[kPConstantImpedance] * v * v;
    values_[kQ] = values_[kQConstantPower] + values_[kQConstantCurrent] * v + values_[kQConstantImpedance] * v * v;
}

void Load::UpdateResultLabel(const double* values) {
    if (values) std::copy_n(values, kValueCount, values_.begin());
    double v = 0.0;
    // P and Q are recomputed only when the bus voltage is available; otherwise the stored values
    // are shown. A load out of service shows 0/0.
    if (BusVoltage(v)) ApplyVoltage(v);
    double p = on_ ? values_[kP] : 0.0;
    double q = on_ ? values_[kQ] : 0.0;
    SetResultText(GetOwnerLabelMode() ? FormatText("%.3g/%.3g", p, q) : LabelText("Sl=", {p, q}, 2));
}

void Load::SendChangeCommand() {
    SendWhenRemote(FormatText("CHANGE LOAD=%s PLOAD= %.4g QLOAD= %.4g", BusName().c_str(), values_[kP], values_[kQ]));
}

bool Load::GetFlowAtEnd(int key, double& p, double& q, bool& pending) {
    // Negated because a load draws power from its bus rather than injecting it.
    return InjectionAtEnd(key, -values_[kP], -values_[kQ], p, q, pending);
}

// --- Geometry ---

void Load::RecalcGeometry() {
    const Point e = ends_[1];
    // With the bus end to the right or level, the body and arrow face left. Take e=(70,50) and a
    // bus end at x 100: b=60, the rect is {55,40,70,60}, and the arrow runs back 65 to tip 60,
    // pointing left.
    facesLeft_ = !(ends_[0].x < e.x);
    const int b = facesLeft_ ? e.x - 10 : e.x + 5;
    rect_ = {b - 5, e.y - 10, b + 10, e.y + 10};
    const int back = facesLeft_ ? b + 5 : b;
    const int tip = facesLeft_ ? b : b + 5;
    arrow_ = {Point{back, e.y - 5}, Point{tip, e.y}, Point{back, e.y + 5}};
}

int Load::HitTestBody(Point point, Point& nearest) {
    Point onLine;
    int toLine = DistanceToSegment(ends_[0], ends_[1], point, onLine);
    int toBody = OnePortElement::HitTestBody(point, nearest);
    // Returns the smaller of the distances to the stub line and to the body, with `nearest` taken
    // from the same one.
    if (toLine < toBody) {
        nearest = onLine;
        return toLine;
    }
    return toBody;
}

// --- Archive ---

void Load::Serialize(Archive& archive) {
    SerializeOnePort(archive);
    // The stored order (P, Q, flag byte, values 3 to 10, arrow, characteristic, labels) must match
    // the read path below.
    if (archive.IsStoring()) {
        archive.WriteDouble(values_[kP]);
        archive.WriteDouble(values_[kQ]);
        archive.WriteByte(NarrowForArchive<std::uint8_t>(values_[kLoadFlag]));
        for (int i = 3; i <= 10; ++i) archive.WriteDouble(values_[i]);
        for (Point p : arrow_) WritePoint(archive, p);
        for (int i = kPConstantPower; i <= kQConstantImpedance; ++i) archive.WriteDouble(values_[i]);
        SerializeLabels(archive);
        return;
    }
    // Read into locals first: a short block leaves the load's values as
    // they were.
    std::array<double, kValueCount> values{};
    values[kP] = archive.ReadDouble();
    values[kQ] = archive.ReadDouble();
    values[kLoadFlag] = archive.ReadByte();
    for (int i = 3; i <= 10; ++i) values[i] = archive.ReadDouble();
    std::array<Point, 3> arrow{};
    for (Point& p : arrow) p = ReadPoint(archive);
    // 0: no document is being read, the block is the program's own.
    const int version = owner_ ? owner_->GetFileVersion() : 0;
    // Older documents carry no characteristic. Their P and Q become the constant-power parts, so
    // ApplyVoltage reproduces the stored values at any positive voltage.
    if (version == 0 || version > kLastVersionWithoutCharacteristic) {
        for (int i = kPConstantPower; i <= kQConstantImpedance; ++i) values[i] = archive.ReadDouble();
    } else {
        values[kPConstantPower] = values[kP];
        values[kQConstantPower] = values[kQ];
    }
    values_ = values;
    arrow_ = arrow;
    SerializeLabels(archive);
}
