/*
 * Edits the three direction factors of every bus at once, with one check box and one field per
 * factor, built from a table. The constructor makes the controls. OnInitDialog checks and enables
 * each row by whether its kind is present, before the base class runs. DoDataExchange binds boxes
 * to `adjust_` and fields to `factors_`. Commit then records in `typed_` only the fields the user
 * changed.
 */
#include "dlg_edit_all_directions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "control_id.h"

namespace {

// One row of the dialog: the ids of its box and field, the box's text and the field's label.
struct FactorControls {
    int checkId;
    int fieldId;
    const char* checkText;
    const char* fieldLabel;
};
// The row order (generation, active load, reactive load) is the index order that OnInitDialog,
// DoDataExchange and Commit assume.
constexpr std::array<FactorControls, 3> kControls{{
    {CDlgEditAllDirections::kAdjustGenerationId, CDlgEditAllDirections::kGenerationId,
     "Adjust generator directions (kPgen)", "kPgen:"},
    {CDlgEditAllDirections::kAdjustActiveLoadId, CDlgEditAllDirections::kActiveLoadId,
     "Adjust load active directions (kPload)", "kPload:"},
    {CDlgEditAllDirections::kAdjustReactiveLoadId, CDlgEditAllDirections::kReactiveLoadId,
     "Adjust load reactive directions (kQload)", "kQload:"},
}};

}  // namespace

CDlgEditAllDirections::CDlgEditAllDirections(PromptService& prompts, const DirectionFactors& shown,
                                             bool generationPresent, bool loadPresent, QWidget* parent)
    : DialogBase(prompts, parent), factors_(shown), generationPresent_(generationPresent), loadPresent_(loadPresent) {
    setWindowTitle("Adjusting Multiple Directions");
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        checks_[i] = new QCheckBox(kControls[i].checkText);
        fields_[i] = new QLineEdit;
        SetControlId(*checks_[i], kControls[i].checkId);
        SetControlId(*fields_[i], kControls[i].fieldId);
        const int row = static_cast<int>(i);
        grid->addWidget(checks_[i], row, 0);
        grid->addWidget(new QLabel(kControls[i].fieldLabel), row, 1);
        grid->addWidget(fields_[i], row, 2);
        // A box enables its own field; the dialog's state is read from the
        // boxes alone, so no field is checked on the way.
        connect(checks_[i], &QCheckBox::toggled, fields_[i], &QLineEdit::setEnabled);
    }
    SetContent(grid);
}

void CDlgEditAllDirections::OnInitDialog() {
    // Load presence governs both load rows, so rows 1 and 2 always share one state.
    const std::array<bool, 3> present{generationPresent_, loadPresent_, loadPresent_};
    for (std::size_t i = 0; i < present.size(); ++i) {
        // A row whose kind is missing from the network starts unchecked and disabled, so the user
        // cannot turn it on.
        adjust_[i] = present[i] ? 1 : 0;
        checks_[i]->setEnabled(present[i]);
        fields_[i]->setEnabled(present[i]);
    }
    DialogBase::OnInitDialog();
}

void CDlgEditAllDirections::DoDataExchange(DataExchange& exchange) {
    const std::array<double*, 3> values{&factors_.generation, &factors_.activeLoad, &factors_.reactiveLoad};
    for (std::size_t i = 0; i < values.size(); ++i) {
        exchange.Check(*checks_[i], adjust_[i]);
        // Every field is exchanged whatever its box says.
        exchange.Number(*fields_[i], *values[i]);
    }
}

void CDlgEditAllDirections::Commit() {
    auto typed = [this](std::size_t i, double value) {
        // For example, typing 0.5 into kPload gives activeLoad 0.5. The two untouched fields give
        // nothing, so the caller keeps their exact values.
        return FieldChanged(*fields_[i]) ? std::optional<double>(value) : std::nullopt;
    };
    typed_ = {typed(0, factors_.generation), typed(1, factors_.activeLoad), typed(2, factors_.reactiveLoad)};
}
