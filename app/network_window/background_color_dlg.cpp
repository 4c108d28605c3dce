/*
 * Builds the background-colour dialog: a labelled colour picker and a "Set as default" box above
 * OK and Cancel. The colour given to the constructor is kept in color_, and DoDataExchange pairs
 * each control with its field, so that Color and SetAsDefault read back what the user left in the
 * controls.
 */
#include "background_color_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "colour_picker.h"
#include "control_id.h"

BackgroundColorDlg::BackgroundColorDlg(PromptService& prompts, ColorRef color, QWidget* parent)
    : DialogBase(prompts, parent),
      color_(color),
      picker_(new CColourPicker(prompts)),
      setAsDefaultBox_(new QCheckBox("Set as default")) {
    setWindowTitle("Set Background Color");
    // The picker's id is set twice, once as a control of the dialog and once on the picker itself.
    SetControlId(*picker_, kColorId);
    SetControlId(*setAsDefaultBox_, kSetAsDefaultId);
    picker_->setControlId(kColorId);
    picker_->setText("Background Color");
    // Room for its text beside the drop-down arrow.
    picker_->setMinimumWidth(picker_->fontMetrics().horizontalAdvance(picker_->text()) + 4 * picker_->height());

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel("Select background color:"));
    colorRow->addWidget(picker_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colorRow);
    layout->addWidget(setAsDefaultBox_);
    layout->addWidget(buttons);
}

void BackgroundColorDlg::DoDataExchange(DataExchange& exchange) {
    exchange.Color(*picker_, color_);
    // The box's state is exchanged as an int; SetAsDefault counts only 1 as checked.
    exchange.Check(*setAsDefaultBox_, setAsDefault_);
}
