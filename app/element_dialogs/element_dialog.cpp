/*
 * Implements the base dialog's set-up and OK paths plus the shared field helpers. OnInitDialog
 * copies the element's arrays, lets the subclass load its members, and pushes them into the
 * fields. Only then does it let the subclass arrange controls, so enable rules see filled fields.
 * Commit runs WriteBack and refreshes the element's labels, then sends the change command only
 * when WriteBack returned true.
 */
#include "element_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "control_id.h"
#include "element_interface.h"

ElementDialog::ElementDialog(IElement& element, PromptService& prompts, QWidget* parent)
    : DialogBase(prompts, parent), element_(element) {}

bool ElementDialog::OwnerLabelMode() const { return element_.GetOwnerLabelMode(); }

void ElementDialog::OnInitDialog() {
    // A fresh copy is made at each set-up, before LoadMembers reads it.
    arrays_ = ElementArrays(element_);
    LoadMembers();
    UpdateData(false);
    ArrangeControls();
}

void ElementDialog::Commit() {
    const bool changed = WriteBack();
    element_.UpdateResultLabel(nullptr);
    // The command carries what the label update has just recomputed.
    if (changed) element_.SendChangeCommand();
}

QLineEdit* ElementDialog::AddField(QGridLayout& grid, int row, int column, const char* text, int id,
                                   QLabel** label) {
    auto* field = new QLineEdit(this);
    SetControlId(*field, id);
    auto* caption = new QLabel(QString::fromLatin1(text), this);
    // The buddy link is how FieldName later finds this caption.
    caption->setBuddy(field);
    grid.addWidget(caption, row, column);
    grid.addWidget(field, row, column + 1);
    if (label != nullptr) *label = caption;
    return field;
}

QLineEdit* ElementDialog::AddReadOnlyField(QGridLayout& grid, int row, int column, const char* text, int id) {
    QLineEdit* field = AddField(grid, row, column, text, id);
    SetReadOnly(*field, true);
    return field;
}

// Scans every child label for the one whose buddy is this field, e.g. "Min tap [kV]:" gives "Min
// tap [kV]". A field without such a label gets an empty name.
QString ElementDialog::FieldName(const QLineEdit& field) const {
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() != &field) continue;
        QString name = label->text().trimmed();
        if (name.endsWith(':')) name.chop(1);
        return name.trimmed();
    }
    return QString();
}

namespace {

// Hidden, disabled or read-only fields fail this test, so the checks below let them pass.
bool Editable(const QLineEdit& field) { return field.isEnabled() && !field.isReadOnly() && !field.isHidden(); }

}  // namespace

bool ElementDialog::RequirePositive(QLineEdit& field, double value, const char* why) {
    if (value > 0 || !Editable(field)) return true;
    return RefuseField(field, QString("%1 must be greater than 0 %2.").arg(FieldName(field), QString::fromLatin1(why)));
}

bool ElementDialog::RequireOrdered(QLineEdit& minimumField, double minimum, QLineEdit& maximumField, double maximum,
                                   bool equalAllowed) {
    // With equalAllowed false, minimum == maximum is refused; the message is tied to the minimum
    // field.
    const bool ordered = equalAllowed ? minimum <= maximum : minimum < maximum;
    if (ordered || !Editable(minimumField) || !Editable(maximumField)) return true;
    return RefuseField(minimumField, QString(equalAllowed ? "%1 must not be above %2." : "%1 must be below %2.")
                                         .arg(FieldName(minimumField), FieldName(maximumField)));
}

void ElementDialog::SetReadOnly(QLineEdit& field, bool readOnly) {
    field.setReadOnly(readOnly);
    // Tab passes a value the user cannot change; a click still takes it,
    // to select and copy the value.
    field.setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette shading = field.palette();
    // While read-only, the base colour is replaced by the application palette's window colour;
    // turning read-only off restores the base colour.
    shading.setBrush(QPalette::Base, QApplication::palette(&field).brush(readOnly ? QPalette::Window : QPalette::Base));
    field.setPalette(shading);
}
