/*
 * A dialog that edits the document's background pictures in place. Table row i always shows layer
 * i: every add, remove or edit changes the list and pictures_ together. Selecting a row copies its
 * layer into name_ and rect_ and from there into the fields. Update reads the fields back and
 * stores them into the selected layer. Table signals are blocked whenever code fills rows or moves
 * the selection, so only user actions reach OnRowChanged. SelectRow then calls OnRowChanged
 * itself. modified_ records any change for the caller.
 */
#include "dlg_layers.h"

#include <algorithm>
#include <array>

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "control_id.h"
#include "diagram_archive.h"
#include "whole_text_widths.h"
#include "windows_1250.h"

namespace {

constexpr int kNameColumn = 0;
constexpr int kColumnCount = 5;
// With kListWidth of 500, the name column starts at 500 - 4 * 75 = 200 pixels.
constexpr int kNumberColumnWidth = 75;
// The name column takes what the four number columns leave of the list.
constexpr int kListWidth = 500;

}  // namespace

CDlgLayers::CDlgLayers(PromptService& prompts, BackgroundPictures& pictures, std::function<void()> repaint,
                       QWidget* parent)
    : DialogBase(prompts, parent),
      pictures_(pictures),
      repaint_(std::move(repaint)),
      list_(new QTableWidget(0, kColumnCount)),
      nameField_(new QLineEdit),
      leftField_(new QLineEdit),
      topField_(new QLineEdit),
      rightField_(new QLineEdit),
      bottomField_(new QLineEdit) {
    setWindowTitle("Layers");
    SetControlId(*list_, kListId);
    SetControlId(*nameField_, kNameId);
    SetControlId(*leftField_, kLeftId);
    SetControlId(*topField_, kTopId);
    SetControlId(*rightField_, kRightId);
    SetControlId(*bottomField_, kBottomId);

    auto* addNew = new QPushButton("Add New...");
    auto* remove = new QPushButton("Remove");
    auto* update = new QPushButton("Update");
    SetControlId(*remove, kRemoveId);
    SetControlId(*update, kUpdateId);
    connect(addNew, &QPushButton::clicked, this, &CDlgLayers::AddLayer);
    connect(remove, &QPushButton::clicked, this, &CDlgLayers::OnRemove);
    connect(update, &QPushButton::clicked, this, &CDlgLayers::OnUpdate);
    // A move to another column of the same row does not reload the fields, which would discard
    // edits not yet stored by Update.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow) {
        if (row != previousRow) OnRowChanged(row);
    });
    // A row whose check changes becomes the selected one, so that the
    // fields, which now show its layer, are never stored into another.
    connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kNameColumn) SelectRow(item->row());
    });

    auto* fields = new QFormLayout;
    fields->addRow("Name:", nameField_);
    fields->addRow("Left:", leftField_);
    fields->addRow("Top:", topField_);
    fields->addRow("Right:", rightField_);
    fields->addRow("Bottom:", bottomField_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    buttons->addButton(addNew, QDialogButtonBox::ActionRole);
    buttons->addButton(remove, QDialogButtonBox::ActionRole);
    buttons->addButton(update, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(list_);
    left->addLayout(fields);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buttons);
}

void CDlgLayers::OnInitDialog() {
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->verticalHeader()->hide();
    list_->setHorizontalHeaderLabels({" Name", "Left", "Top", "Right", "Bottom"});
    list_->setColumnWidth(kNameColumn, kListWidth - 4 * kNumberColumnWidth);
    for (int column = 1; column < kColumnCount; ++column) {
        list_->setColumnWidth(column, kNumberColumnWidth);
        list_->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    list_->horizontalHeaderItem(kNameColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The widths above are the least a column gets: a heading that needs
    // more in the font in use widens its column, as a row's text does when
    // it is shown.
    WidenColumnsToShow(-1);
    {
        // Blocked so that setting each row's check state emits no itemChanged, which would select
        // every row in turn.
        const QSignalBlocker filling(list_);
        // Row i is appended for picture i, which sets up the row-to-layer alignment.
        for (std::size_t i = 0; i < pictures_.size(); ++i) AppendRow(static_cast<int>(i));
    }
    DialogBase::OnInitDialog();
    // Selecting the first row loads its layer into the fields. An empty list leaves name_ and
    // rect_ as they started.
    if (list_->rowCount() > 0) SelectRow(0);
}

void CDlgLayers::DoDataExchange(DataExchange& exchange) {
    exchange.Text(*nameField_, name_);
    // A layer lies within the coordinates a document holds.
    const FieldRange<int> coordinate{-kMaxDiagramCoordinate, kMaxDiagramCoordinate};
    exchange.Integer(*leftField_, rect_.left, coordinate);
    exchange.Integer(*topField_, rect_.top, coordinate);
    exchange.Integer(*rightField_, rect_.right, coordinate);
    exchange.Integer(*bottomField_, rect_.bottom, coordinate);
}

bool CDlgLayers::LoadLayerFile(const QString& path, const QString& name, bool useDefaultRect) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The whole file is read at once and handed to LayerOfMetafile as bytes.
    const QByteArray read = file.readAll();
    std::optional<BackgroundPicture> layer =
        LayerOfMetafile(std::vector<std::uint8_t>(read.begin(), read.end()), ToWindows1250(name), useDefaultRect);
    if (!layer) return false;
    // Only the model's set grows here; AddLayer adds the table row afterwards.
    pictures_.push_back(std::move(*layer));
    return true;
}

void CDlgLayers::AddLayer() {
    const std::array<FileFilter, 1> filters{FileFilter{"Enhanced Meta File (*.EMF)", "*.EMF"}};
    std::optional<QString> path = Prompts().OpenFileName(QString(), filters, QString());
    if (!path) return;
    // The layer keeps the picture's own bounds, because no default rectangle is asked for.
    if (!LoadLayerFile(*path, "New Layer", false)) {
        Message(QString("Cannot load layer file: %1!").arg(*path));
        return;
    }
    modified_ = true;
    // The new layer is the last picture, so its row index is size - 1, the list's next row.
    int row = static_cast<int>(pictures_.size()) - 1;
    {
        const QSignalBlocker filling(list_);
        AppendRow(row);
    }
    // Called outside the blocker so that the fields load the new layer.
    SelectRow(row);
    // The new layer is appended shown, so it appears on the diagram at once.
    repaint_();
}

void CDlgLayers::OnUpdate() {
    int row = SelectedRow();
    // UpdateData(true) fills name_ and rect_ from the fields. When it returns false, nothing is
    // stored.
    if (row < 0 || !UpdateData(true) || row >= static_cast<int>(pictures_.size())) return;
    BackgroundPicture& layer = pictures_[row];
    bool rectChanged = layer.rect != rect_;
    bool nameChanged = layer.name != name_;
    // An unchanged layer leaves modified_ as it was.
    if (!rectChanged && !nameChanged) return;
    layer.rect = rect_;
    layer.name = name_;
    {
        const QSignalBlocker filling(list_);
        // Blocked so that rewriting the name cell's text does not emit itemChanged and reselect
        // the row.
        ShowRow(row);
    }
    // A hidden layer's change shows nowhere yet, but it is the document's.
    modified_ = true;
    // A change to the name alone, or to a hidden layer's rectangle, needs no repaint.
    if (rectChanged && layer.shown) repaint_();
}

void CDlgLayers::OnRemove() {
    int row = SelectedRow();
    if (row < 0 || row >= static_cast<int>(pictures_.size())) return;
    bool wasShown = pictures_[row].shown;
    // Erasing the picture and then its row keeps the alignment: every later layer and row move up
    // by one together.
    pictures_.erase(pictures_.begin() + row);
    {
        const QSignalBlocker filling(list_);
        list_->removeRow(row);
    }
    modified_ = true;
    // The row that took the removed one's place is selected, or the new last row. For example,
    // removing row 2 of 3 selects min(2, 1) = 1.
    if (list_->rowCount() > 0) SelectRow(std::min(row, list_->rowCount() - 1));
    if (wasShown) repaint_();
}

void CDlgLayers::OnRowChanged(int row) {
    // Guards against -1, which currentCellChanged sends when no cell is current, and against a row
    // without a layer.
    if (row < 0 || row >= list_->rowCount() || row >= static_cast<int>(pictures_.size())) return;
    BackgroundPicture& layer = pictures_[row];
    rect_ = layer.rect;
    name_ = layer.name;
    // Overwrites the fields, so text typed but not stored through Update is lost.
    UpdateData(false);

    // The check box is the only control that sets the shown flag. When the check matches the
    // layer, a plain row change ends here without marking anything modified.
    bool checked = list_->item(row, kNameColumn)->checkState() == Qt::Checked;
    if (checked == layer.shown) return;
    layer.shown = checked;
    modified_ = true;
    repaint_();
}

void CDlgLayers::AppendRow(int layer) {
    // Inserting at index `layer` appends only while `layer` equals the row count, as the header
    // requires.
    list_->insertRow(layer);
    for (int column = 0; column < kColumnCount; ++column) {
        auto* item = new QTableWidgetItem;
        if (column != kNameColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(layer, column, item);
    }
    // The name cell is checkable but not editable; names and edges change only through the fields.
    list_->item(layer, kNameColumn)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // setCheckState emits itemChanged, so every caller fills rows with signals blocked.
    list_->item(layer, kNameColumn)->setCheckState(pictures_[layer].shown ? Qt::Checked : Qt::Unchecked);
    ShowRow(layer);
}

void CDlgLayers::ShowRow(int row) {
    const BackgroundPicture& layer = pictures_[row];
    list_->item(row, kNameColumn)->setText(FromWindows1250(layer.name));
    const std::array<int, 4> edges{layer.rect.left, layer.rect.top, layer.rect.right, layer.rect.bottom};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Columns 1 to 4 hold left, top, right and bottom, in the order of `edges`.
        list_->item(row, static_cast<int>(i) + 1)->setText(QString::number(edges[i]));
    }
    // Columns only ever widen, so a longer name or number makes its column grow and no column
    // narrows again.
    WidenColumnsToShow(row);
}

void CDlgLayers::WidenColumnsToShow(int row) {
    int listWidth = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        // Row -1 measures empty text, so only the headings set the width.
        const QString text = row >= 0 ? list_->item(row, column)->text() : QString();
        // The name column's cells have their check box before the name.
        const int inset = StandardCellInset(*list_, column == kNameColumn);
        const int needed = ColumnWidthToShowWhole(*list_, column, {&text, 1}, inset);
        if (needed > list_->columnWidth(column)) list_->setColumnWidth(column, needed);
        listWidth += list_->columnWidth(column);
    }
    // The minimum is the sum of the columns plus the frame on both sides, so the list never gets
    // narrower than its columns.
    list_->setMinimumWidth(listWidth + 2 * list_->frameWidth());
}

int CDlgLayers::SelectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = list_->selectedRanges();
    // Under single selection, the first range's top row is the one selected row.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// The fields follow the selected row even when it was current already.
void CDlgLayers::SelectRow(int row) {
    {
        // Blocked so that currentCellChanged does not run OnRowChanged here; the call below runs
        // it exactly once.
        const QSignalBlocker filling(list_);
        list_->setCurrentCell(row, kNameColumn);
        list_->selectRow(row);
        list_->scrollToItem(list_->item(row, kNameColumn));
    }
    OnRowChanged(row);
}
