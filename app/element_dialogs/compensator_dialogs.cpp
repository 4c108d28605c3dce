/*
 * Two reactive-source dialogs share one base class here. The base constructor lays out the
 * read-only Q field, the Qmax and Qmin fields and the label check. LoadMembers copies value slots
 * 1, 3 and 2 and flag 0 into members. Validate holds Qmin at or below Qmax, with equal values
 * passing, and WriteBack writes the members back. The two subclasses differ only in title, Q
 * caption and what ArrangeControls disables in owner label mode.
 */
#include "compensator_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

#include "control_id.h"

namespace {
// Slots of the element's value array; kP is never shown in a field, only written.
enum CompensatorValue : int { kP = 0, kQ = 1, kQMin = 2, kQMax = 3 };
}  // namespace

CompensatorDialog::CompensatorDialog(IElement& element, PromptService& prompts, QWidget* parent, const char* title,
                                     const char* qLabel)
    : ElementDialog(element, prompts, parent), showCheck_(new QCheckBox("Display Qcomp", this)) {
    setWindowTitle(QString::fromLatin1(title));
    SetControlId(*showCheck_, kShowId);
    auto* grid = new QGridLayout;
    qField_ = AddReadOnlyField(*grid, 0, 0, qLabel, kQId);
    qMaxField_ = AddField(*grid, 1, 0, "Max Q compenser  (for 1 p.u.) [MVAr]:", kQMaxId);
    qMinField_ = AddField(*grid, 2, 0, "Min Q compensator (for 1 p.u.) [MVAr]:", kQMinId);
    SetContent(grid, {showCheck_});
}

void CompensatorDialog::LoadMembers() {
    const ElementArrays& values = Arrays();
    q_ = values.Value(kQ);
    qMax_ = values.Value(kQMax);
    qMin_ = values.Value(kQMin);
    show_ = values.Flag(0);
}

void CompensatorDialog::DoDataExchange(DataExchange& exchange) {
    ExactNumber(exchange, *qField_, q_);
    ExactNumber(exchange, *qMaxField_, qMax_);
    ExactNumber(exchange, *qMinField_, qMin_);
    exchange.Check(*showCheck_, show_);
}

bool CompensatorDialog::Validate() { return RequireOrdered(*qMinField_, qMin_, *qMaxField_, qMax_, true); }

bool CompensatorDialog::WriteBack() {
    ElementArrays& values = Arrays();
    // Active power is set to 0 on every OK, whatever the array held before.
    values.SetValue(kP, 0);
    values.SetValue(kQ, q_);
    values.SetValue(kQMax, qMax_);
    values.SetValue(kQMin, qMin_);
    values.SetFlag(0, show_);
    // False, so Commit never sends the change command for a compensator.
    return false;
}

CDlgSynchronousCompensatorProperties::CDlgSynchronousCompensatorProperties(IElement& element, PromptService& prompts,
                                                                           QWidget* parent)
    : CompensatorDialog(element, prompts, parent, "Synchronous Compensator Properties", "Q compenser [MVAr]:") {}

void CDlgSynchronousCompensatorProperties::ArrangeControls() {
    if (!OwnerLabelMode()) return;
    // In owner label mode the two limits are disabled as well, not just Q.
    for (QLineEdit* field : {qMaxField_, qMinField_, qField_}) field->setEnabled(false);
}

CDlgSVCProperties::CDlgSVCProperties(IElement& element, PromptService& prompts, QWidget* parent)
    : CompensatorDialog(element, prompts, parent, "SVC Properties", "Qcomp [MVAr]:") {}

void CDlgSVCProperties::ArrangeControls() {
    if (OwnerLabelMode()) qField_->setEnabled(false);
}
