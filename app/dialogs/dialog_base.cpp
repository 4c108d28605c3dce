#include "dialog_base.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The widgets that take the focus, in the order the layout holds them,
// those inside group boxes and the button box included.
void CollectFocusable(const QLayout& layout, std::vector<QWidget*>& out);

void CollectFocusable(QWidget& widget, std::vector<QWidget*>& out) {
    if (widget.layout() != nullptr) {
        CollectFocusable(*widget.layout(), out);
    } else if (widget.focusPolicy() != Qt::NoFocus) {
        out.push_back(&widget);
    }
}

// A grid holds its items in the order they were added, which need not be
// the order they show in: they are taken row by row, left to right.
std::vector<QLayoutItem*> ItemsInVisualOrder(const QLayout& layout) {
    std::vector<QLayoutItem*> items;
    for (int i = 0; i < layout.count(); ++i) items.push_back(layout.itemAt(i));
    const auto* grid = qobject_cast<const QGridLayout*>(&layout);
    if (grid == nullptr) return items;
    auto cellOf = [grid](QLayoutItem* item) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(grid->indexOf(item), &row, &column, &rowSpan, &columnSpan);
        return std::pair(row, column);
    };
    std::stable_sort(items.begin(), items.end(),
                     [&cellOf](QLayoutItem* a, QLayoutItem* b) { return cellOf(a) < cellOf(b); });
    return items;
}

void CollectFocusable(const QLayout& layout, std::vector<QWidget*>& out) {
    for (QLayoutItem* item : ItemsInVisualOrder(layout)) {
        if (QWidget* widget = item->widget()) {
            CollectFocusable(*widget, out);
        } else if (QLayout* inner = item->layout()) {
            CollectFocusable(*inner, out);
        }
    }
}

}  // namespace

DialogBase::DialogBase(PromptService& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {}

void DialogBase::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    // Tab goes through the controls in the order they show in, whatever
    // order they were made in: group by group, row by row.
    std::vector<QWidget*> controls;
    if (layout() != nullptr) CollectFocusable(*layout(), controls);
    for (std::size_t i = 1; i < controls.size(); ++i) setTabOrder(controls[i - 1], controls[i]);
    OnInitDialog();
    // The first control that can be used has the focus (a field that only
    // shows a value cannot); typing replaces the text of a first field.
    for (QWidget* control : controls) {
        auto* field = qobject_cast<QLineEdit*>(control);
        if (!control->isEnabled() || (field != nullptr && field->isReadOnly())) continue;
        control->setFocus(Qt::TabFocusReason);
        if (field != nullptr) field->selectAll();
        break;
    }
    for (const QLineEdit* field : findChildren<QLineEdit*>()) shownTexts_[field] = field->text();
    opened_ = true;
}

int DialogBase::DoModal() {
    SetUp();
    return prompts_.RunModal(*this);
}

void DialogBase::OnInitDialog() { UpdateData(false); }

void DialogBase::accept() {
    if (!UpdateData(true) || !Validate()) return;
    Commit();
    QDialog::accept();
}

PromptAnswer DialogBase::Message(const QString& text, PromptIcon icon, PromptButtons buttons) {
    return prompts_.Ask(text, QString(), icon, buttons);
}

void DialogBase::SetContent(QLayout* content, std::initializer_list<QWidget*> below) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    for (QWidget* widget : below) layout->addWidget(widget);
    layout->addWidget(buttons);
}

bool DialogBase::RefuseField(QWidget& field, const QString& message) {
    Message(message);
    field.setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(&field)) edit->selectAll();
    refusedField_ = &field;
    return false;
}

bool DialogBase::FieldChanged(const QLineEdit& field) const {
    auto shown = shownTexts_.find(&field);
    return shown != shownTexts_.end() && shown->second != field.text();
}

void DialogBase::ExactNumber(DataExchange& exchange, QLineEdit& field, double& value,
                             std::optional<FieldRange<double>> range, RangeCheck check) {
    if (!exchange.Saving()) {
        if (!opened_) openingValues_[&field] = value;
        return exchange.Number(field, value, range);
    }
    if (FieldChanged(field)) return exchange.Number(field, value, range);
    if (exchange.Refused()) return;
    // A refused OK may have read a typed value into the member; a field put
    // back to the text it opened with stands for the value it opened with.
    const auto opening = openingValues_.find(&field);
    const double shown = opening != openingValues_.end() ? opening->second : value;
    double checked = shown;
    if (check == RangeCheck::Always) exchange.Number(field, checked, range);
    if (!exchange.Refused()) value = shown;
}

bool DialogBase::UpdateData(bool save) {
    DataExchange exchange(save ? DataExchange::Direction::Save : DataExchange::Direction::Load, prompts_);
    DoDataExchange(exchange);
    refusedField_ = exchange.RefusedField();
    return !exchange.Refused();
}
