// The shunt kinds: construction, present values at the bus voltage, labels,
// remote commands, flows, geometry and the archive block.

#include "shunt.h"

#include <algorithm>

#include "element_key.h"
#include "format_text.h"
#include "power_system.h"

namespace {

// The body hangs from end 1: 14 wide and 30 high, 7 below end 1.
constexpr int kBodyHalfWidth = 7;
constexpr int kBodyTop = 7;
constexpr int kBodyBottom = 37;
// A new shunt hangs this far below its bus.
constexpr int kStubLength = 10;

}  // namespace

// AutoConnect runs first, and end 1 is then placed 10 below end 0, so end 0 must be final by then.
// The body rectangle is built from end 1, and the label is placed from the rectangle. For end 0 at
// (100, 50): end 1 is (100, 60), the rectangle is (93, 67, 107, 97) and the label sits at (112,
// 74).
Shunt::Shunt(PowerSystem* owner, int key, Point at, int category) : OnePortElement(owner, key, at, category) {
    AutoConnect();
    ends_[1] = {ends_[0].x, ends_[0].y + kStubLength};
    RecalcGeometry();
    AddLabel({rect_.right + 5, rect_.top + 7}, true).SetText("0/0");
    // Each constructor here adds exactly one label and records that count.
    archivedLabelCount_ = 1;
    ApplyDefaultLabelFont();
}

// Builds with no owner or placement: the one label sits at the origin with no text, and no
// geometry is computed.
Shunt::Shunt(int category) : OnePortElement(category) {
    AddLabel({}, true);
    archivedLabelCount_ = 1;
}

Shunt::Shunt(PowerSystem* owner, int key, Point at) : Shunt(owner, key, at, Category::Shunt) {}

Shunt::Shunt() : Shunt(Category::Shunt) {}

// Capacitor and reactor replace the base constructor's "0/0" text with their own label at once; a
// plain Shunt built by its constructors keeps "0/0" until its first result update.
Capacitor::Capacitor(PowerSystem* owner, int key, Point at, int category) : Shunt(owner, key, at, category) {
    UpdateShuntLabel();
}

Capacitor::Capacitor(PowerSystem* owner, int key, Point at) : Capacitor(owner, key, at, Category::Capacitor) {}

Capacitor::Capacitor() : Shunt(Category::Capacitor) {}

Reactor::Reactor(PowerSystem* owner, int key, Point at) : Shunt(owner, key, at, Category::Reactor) {
    UpdateShuntLabel();
}

Reactor::Reactor() : Shunt(Category::Reactor) {}

// The trailing int is ignored; the category always comes from the class.
std::unique_ptr<IElement> Shunt::CreateNew(PowerSystem* owner, int key, Point point, int) {
    return std::make_unique<Shunt>(owner, key, point);
}

std::unique_ptr<IElement> Capacitor::CreateNew(PowerSystem* owner, int key, Point point, int) {
    return std::make_unique<Capacitor>(owner, key, point);
}

std::unique_ptr<IElement> Reactor::CreateNew(PowerSystem* owner, int key, Point point, int) {
    return std::make_unique<Reactor>(owner, key, point);
}

// --- Results ---

bool Shunt::FillSolverRecord(SolverRecord target, char) {
    // Only a non-null ShuntRecord pointer is filled; any other alternative of the target gives
    // false without touching anything.
    auto* const* slot = std::get_if<ShuntRecord*>(&target);
    if (!slot || !*slot) return false;
    ShuntRecord& record = **slot;
    const double base = GetMvaBase();
    // The stored values are divided by the MVA base: a stored Q of 20 on a base of 100 gives a
    // susceptance of 0.2.
    record.susceptance = values_[kQ] / base;
    record.conductance = values_[kP] / base;
    // Present values are zeroed before the voltage is read, so when the bus voltage cannot be had
    // they stay 0 while the per-unit fields are already set.
    record.presentQ = record.presentP = 0.0;
    double v = 0.0;
    if (!BusVoltage(v)) return false;
    // Present values scale with the square of the bus voltage: v = 0.95 and a stored Q of 20 give
    // 0.9025 × 20 = 18.05.
    record.presentQ = v * v * values_[kQ];
    record.presentP = v * v * values_[kP];
    return true;
}

void Shunt::UpdateShuntLabel() {
    ShuntRecord record;
    // Called qualified, so the base computation runs even for a derived class or from a
    // constructor; its false result is ignored and leaves both present values at 0.
    Shunt::FillSolverRecord(&record, 0);
    values_[kPresentP] = record.presentP;
    values_[kPresentQ] = record.presentQ;
    std::string text;
    // While the owner's label mode is set, the text stays empty.
    if (!GetOwnerLabelMode()) {
        switch (category_) {
            case Category::Shunt: text = LabelText("Ssh=", {values_[kPresentP], values_[kPresentQ]}, 2); break;
            case Category::Capacitor: text = LabelText("Qc=", {values_[kPresentQ]}, 2); break;
            case Category::Reactor: text = LabelText("Ql=", {values_[kPresentQ]}, 2); break;
            default: break;  // a bank's label waits for its own update
        }
    }
    SetResultText(text);
}

void Shunt::UpdateResultLabel(const double* values) {
    // With null the stored values are kept and only the present values and the label are
    // recomputed; otherwise kValueCount entries are copied first.
    if (values) std::copy_n(values, kValueCount, values_.begin());
    UpdateShuntLabel();
}

void Shunt::SendChangeCommand() {
    // The plain shunt sends both G and B from the stored P and Q; capacitor and reactor send only
    // B.
    SendWhenRemote(FormatText("CHANGE SHUNT=%s G= %.4g B= %.4g", BusName().c_str(), values_[kP], values_[kQ]));
}

void Capacitor::SendChangeCommand() {
    SendWhenRemote(FormatText("CHANGE CAPACITOR=%s B= %.4g", BusName().c_str(), values_[kQ]));
}

void Reactor::SendChangeCommand() {
    SendWhenRemote(FormatText("CHANGE REACTOR=%s B= %.4g", BusName().c_str(), values_[kQ]));
}

bool Shunt::GetFlowAtEnd(int key, double& p, double& q, bool& pending) {
    // The plain shunt hands over its present P negated and its present Q as is; capacitor and
    // reactor hand over no active power.
    return InjectionAtEnd(key, -values_[kPresentP], values_[kPresentQ], p, q, pending);
}

bool Capacitor::GetFlowAtEnd(int key, double& p, double& q, bool& pending) {
    return InjectionAtEnd(key, 0.0, values_[kPresentQ], p, q, pending);
}

bool Reactor::GetFlowAtEnd(int key, double& p, double& q, bool& pending) {
    return InjectionAtEnd(key, 0.0, values_[kPresentQ], p, q, pending);
}

// --- Geometry ---

void Shunt::RecalcGeometry() {
    const Point e = ends_[1];
    // The rectangle depends only on end 1, so it goes stale whenever end 1 moves without this
    // being called.
    rect_ = {e.x - kBodyHalfWidth, e.y + kBodyTop, e.x + kBodyHalfWidth, e.y + kBodyBottom};
}

int Shunt::HitTestBody(Point point, Point& nearest) {
    const Point e = ends_[1];
    // Hit testing measures to the body's vertical centre line, from 7 to 37 below end 1, not to
    // its rectangle; the distance and nearest point come from DistanceToSegment.
    return DistanceToSegment({e.x, e.y + kBodyTop}, {e.x, e.y + kBodyBottom}, point, nearest);
}

// --- Archive ---

void Shunt::Serialize(Archive& archive) {
    // Both paths keep one order: one-port data, P, Q, then labels; reading must match writing
    // field by field.
    SerializeOnePort(archive);
    if (archive.IsStoring()) {
        archive.WriteDouble(values_[kP]);
        archive.WriteDouble(values_[kQ]);
    } else {
        double p = archive.ReadDouble();
        double q = archive.ReadDouble();
        values_[kP] = p;
        values_[kQ] = q;
    }
    SerializeLabels(archive);
}
