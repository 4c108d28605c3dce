// The switched banks: the step list, the bank record, the label, copies
// and the archive block.

#include "variable_bank.h"

#include <algorithm>

#include "element_key.h"
#include "format_text.h"

namespace {

// Bytes of one stored entry: int32 count, double Mvar.
constexpr std::size_t kStoredEntryBytes = 12;

}  // namespace

// Entry 0 is made here as position 0 with 0 Mvar. The archive-filled constructor starts without
// it, so every method that reads steps_[0] checks for an empty list first.
VariableBank::VariableBank(PowerSystem* owner, int key, Point at, int category)
    : Capacitor(owner, key, at, category), steps_{BankBlock{0, 0.0}} {}

VariableBank::VariableBank(PowerSystem* owner, int key, Point at)
    : VariableBank(owner, key, at, Category::CapacitorBank) {}

VariableBank::VariableBank() : VariableBank(Category::CapacitorBank) {}

VariableReactorBank::VariableReactorBank(PowerSystem* owner, int key, Point at)
    : VariableBank(owner, key, at, Category::ReactorBank) {}

VariableReactorBank::VariableReactorBank() : VariableBank(Category::ReactorBank) {}

std::unique_ptr<IElement> VariableBank::CreateNew(PowerSystem* owner, int key, Point point, int) {
    return std::make_unique<VariableBank>(owner, key, point);
}

std::unique_ptr<IElement> VariableReactorBank::CreateNew(PowerSystem* owner, int key, Point point, int) {
    return std::make_unique<VariableReactorBank>(owner, key, point);
}

std::unique_ptr<IElement> VariableBank::Duplicate(bool forClipboard) {
    // The base makes the copy. The step list follows only when the copy is a VariableBank, which
    // includes a VariableReactorBank.
    std::unique_ptr<IElement> copy = OnePortElement::Duplicate(forClipboard);
    if (auto* bank = dynamic_cast<VariableBank*>(copy.get())) {
        // The copy's state is for a solve to give: at another bus, or with
        // the original beside it, it may switch otherwise.
        bank->steps_ = steps_;
        // Recomputes the stored Q values and the label from the copied list without taking new
        // results, so that they agree with that list.
        bank->UpdateResultLabel(nullptr);
    }
    return copy;
}

// --- Steps and results ---

int VariableBank::OutOfSteps() const {
    return HasStepState() ? outOfSteps_ : 0;
}

bool VariableBank::HasStepState() const {
    // The state lapses as soon as the present position differs from the one the solve left. For
    // example, a bank solved at 3 and then set to 4 has no state.
    return stepStateKnown_ && !steps_.empty() && steps_[0].count == outOfStepsAt_;
}

void VariableBank::SetStepState(int position, int outOfSteps) {
    if (steps_.empty()) return;
    stepStateKnown_ = true;
    steps_[0].count = position;
    // Only the sign is kept: -3 gives -1 and 7 gives 1.
    outOfSteps_ = outOfSteps < 0 ? -1 : outOfSteps > 0 ? 1 : 0;
    outOfStepsAt_ = position;
}

double VariableBank::GetTotalAtPosition(int position) {
    if (steps_.empty()) return 0.0;
    BankBlock& present = steps_[0];
    // Worked example: with steps_ {2, 1.0}, {3, 5.0}, {2, 10.0} and position 4, the first group
    // leaves remaining 1 and total 16. The second group drops remaining to -1 with total 36, and
    // 36 - 10 gives 26, that is 1 + 3x5 + 1x10.
    if (position >= 0) {
        double total = present.mvar;
        // Counts come from documents: kept wide so that no sum overflows.
        long long remaining = position;
        for (std::size_t i = 1; i < steps_.size(); ++i) {
            const BankBlock& group = steps_[i];
            remaining -= group.count;
            total += group.count * group.mvar;
            // remaining reaches 0 or below only in the group the position ends in. The steps of
            // that group not switched in are taken back out here.
            if (remaining <= 0) return total + static_cast<double>(remaining) * group.mvar;
        }
    }
    // Reached for a negative position or one past the last step, such as position 6 in the example
    // above, which answers 1.0.
    present.count = 0;
    return present.mvar;
}

bool VariableBank::FillSolverRecord(SolverRecord target, char) {
    auto* const* slot = std::get_if<BankRecord*>(&target);
    // Only a non-null BankRecord pointer is filled; any other record kind gives false.
    if (!slot || !*slot) return false;
    BankRecord& record = **slot;
    record.capacitorBank = GetElementType() == ElementType::VariableBank;
    record.susceptance = values_[kQ] / GetMvaBase();
    // Taken first: a position beyond the steps is set back to 0 here.
    const double total = steps_.empty() ? 0.0 : GetTotalAtPosition(steps_[0].count);
    record.position = steps_.empty() ? 0 : steps_[0].count;
    record.valueAtZero = steps_.empty() ? 0.0 : steps_[0].mvar;
    record.steps = &steps_;
    record.outOfSteps = OutOfSteps();
    // Zeroed before the voltage is read, so a failed read leaves presentQ at 0 while the other
    // fields stay filled.
    record.presentQ = 0.0;
    double v = 0.0;
    if (!BusVoltage(v)) return false;
    // Q scales with the square of the bus voltage: 26 Mvar at 1.05 p.u. gives 28.665.
    record.presentQ = v * v * total;
    return true;
}

void VariableBank::UpdateResultLabel(const double* values) {
    if (values) std::copy_n(values, kValueCount, values_.begin());
    BankRecord record;
    // The result is ignored: without a bus voltage presentQ stays 0, and the label shows that. The
    // call can also set an out-of-range position back to 0.
    FillSolverRecord(&record, 0);
    values_[kPresentP] = record.valueAtZero;
    values_[kPresentQ] = record.presentQ;
    SetResultText(GetOwnerLabelMode() ? std::string() : FormatText("Q=%.4g", record.presentQ));
}

// --- Archive ---

void VariableBank::Serialize(Archive& archive) {
    Shunt::Serialize(archive);
    if (archive.IsStoring()) {
        // The count goes first as int32, then each entry as an int32 count and a double Mvar,
        // which is the 12 bytes of kStoredEntryBytes.
        archive.WriteInt32(static_cast<std::int32_t>(steps_.size()));
        for (const BankBlock& step : steps_) {
            archive.WriteInt32(step.count);
            archive.WriteDouble(step.mvar);
        }
        return;
    }
    // The size of one entry is passed along with the count that is read, and the vector is sized
    // before any entry is read.
    std::vector<BankBlock> steps(archive.ReadInt32Count(kStoredEntryBytes));
    for (BankBlock& step : steps) {
        step.count = archive.ReadInt32();
        step.mvar = archive.ReadDouble();
    }
    // The list is swapped in only after every entry is read; the step state fields are left as
    // they were.
    steps_ = std::move(steps);
}
