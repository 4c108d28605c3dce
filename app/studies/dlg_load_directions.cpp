/*
 * Shows one table row for each bus with generation or load, with its totals and its three
 * direction factors, lets the user change factors for one row, several rows or all rows, and on OK
 * writes back the rows with an edited factor together with the output path. OnInitDialog fills the
 * table through ListBuses and AddRow, which keep rows_ aligned index for index with the table's
 * rows, and then sizes the columns. Every edit goes through SetFactor, which updates rows_ and the
 * cell together and marks the factor edited. Commit reads only rows_. The run options pass through
 * DoDataExchange and Validate before Commit.
 */
#include "dlg_load_directions.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "control_id.h"
#include "dlg_edit_all_directions.h"
#include "dlg_edit_load_direction.h"
#include "model_interface.h"
#include "record_cursor.h"
#include "whole_text_widths.h"
#include "widest_texts.h"
#include "windows_1250.h"

namespace {

// Widths are in pixels: the least width of a number column, of all columns together and of the
// name column. kVisibleRows is how many rows the list's minimum height shows.
constexpr int kNumberColumnWidth = 75;
constexpr int kListWidth = 600;
constexpr int kMinNameWidth = 150;
constexpr int kVisibleRows = 14;
// The factors of a row, in the order of their columns.
enum FactorIndex { kGeneration, kActiveLoad, kReactiveLoad };

// Three fixed decimals: 0.5 shows as "0.500" and 1.23456 as "1.235". ShownFactors parses these
// texts back, so values read from cells carry this rounding.
QString Shown(double value) { return QString::number(value, 'f', 3); }

}  // namespace

CDlgLoadDirections::CDlgLoadDirections(PromptService& prompts, IRecordCursor& cursor, IModel& model, QWidget* parent)
    : DialogBase(prompts, parent),
      cursor_(cursor),
      model_(model),
      list_(new QTableWidget(0, kColumnCount)),
      outputPathField_(new QLineEdit),
      browseButton_(new QPushButton("...")),
      createOutputBox_(new QCheckBox("Create output file for later processing")),
      stopAtLoadBox_(new QCheckBox("Stop and show results on grid for total load [MW]:")),
      totalLoadField_(new QLineEdit),
      editButton_(new QPushButton("&Edit...")),
      adjustAllButton_(new QPushButton("Adjust &All...")) {
    setWindowTitle("Load Directions");
    rows_.reserve(500);
    SetControlId(*list_, kListId);
    SetControlId(*outputPathField_, kOutputPathId);
    SetControlId(*browseButton_, kBrowseId);
    SetControlId(*createOutputBox_, kCreateOutputId);
    SetControlId(*stopAtLoadBox_, kStopAtLoadId);
    SetControlId(*totalLoadField_, kTotalLoadId);
    SetControlId(*editButton_, kEditId);
    SetControlId(*adjustAllButton_, kAdjustAllId);
    auto* autoAdjust = new QPushButton("Auto Adjust");
    SetControlId(*autoAdjust, kAutoAdjustId);

    connect(editButton_, &QPushButton::clicked, this, &CDlgLoadDirections::OnEdit);
    connect(adjustAllButton_, &QPushButton::clicked, this, &CDlgLoadDirections::OnAdjustAll);
    connect(autoAdjust, &QPushButton::clicked, this, &CDlgLoadDirections::OnAutoAdjust);
    connect(browseButton_, &QPushButton::clicked, this, &CDlgLoadDirections::OnBrowse);
    connect(list_, &QTableWidget::itemSelectionChanged, this, &CDlgLoadDirections::UpdateEditButton);
    // clicked, unlike toggled, is not emitted by setChecked, so the setChecked(false) inside
    // ApplyRunOptions does not call back into it.
    connect(stopAtLoadBox_, &QCheckBox::clicked, this, [this] { ApplyRunOptions(true); });
    connect(createOutputBox_, &QCheckBox::clicked, this, [this] { ApplyRunOptions(false); });

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(outputPathField_, 1);
    pathRow->addWidget(browseButton_);
    // The button is only as wide as its "..." text plus 24 pixels of padding. The path field takes
    // the rest of the row through its stretch of 1.
    browseButton_->setFixedWidth(browseButton_->fontMetrics().horizontalAdvance("...") + 24);
    auto* stopRow = new QHBoxLayout;
    stopRow->addWidget(stopAtLoadBox_);
    stopRow->addWidget(totalLoadField_);
    stopRow->addStretch(1);
    auto* options = new QVBoxLayout;
    options->addWidget(createOutputBox_);
    options->addLayout(pathRow);
    options->addLayout(stopRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    buttons->addButton(editButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(adjustAllButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(autoAdjust, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(list_);
    left->addLayout(options);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buttons);
}

void CDlgLoadDirections::OnInitDialog() {
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->verticalHeader()->hide();
    list_->setHorizontalHeaderLabels(
        {"Bus Name", "Pgen [MW]", "Pload [MW]", "Qload [MVAr]", "kPg", "kPl", "kQl"});
    // Row height is the font's line height plus 6 pixels. SizeColumnsToTexts uses it for the
    // list's minimum height, so it must be set before that call.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    for (int column = kPgenColumn; column < kColumnCount; ++column) {
        list_->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    list_->horizontalHeaderItem(kNameColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // This must be set before any loading DoDataExchange, which copies outputPath_ into the field.
    // QFile::decodeName is the inverse of the encodeName in Commit.
    outputPath_ = QFile::decodeName(QByteArray::fromStdString(model_.GetContinuationResult()));
    // widest collects every cell text while the rows are added and is read only afterwards, so
    // sizing has to follow listing.
    WidestTexts widest(list_->font());
    ListBuses(widest);
    SizeColumnsToTexts(widest);
    UpdateEditButton();
    adjustAllButton_->setEnabled(list_->rowCount() > 0);
    DialogBase::OnInitDialog();
    // This runs after the base initialization and reads the boxes as they stand then. With true it
    // applies the whole rule, so a checked stop box unchecks and disables the output box.
    ApplyRunOptions(true);
}

void CDlgLoadDirections::ListBuses(WidestTexts& widest) {
    // Every bus under its own key: a bus group's record names no element
    // that could take the factors back. Mode 0 lists every bus as it is,
    // without messages and without touching its voltage.
    cursor_.SetTable(IRecordCursor::BusTable, 0);
    cursor_.SetGroupBuses(false);
    cursor_.SetMode(0);
    cursor_.MoveFirst();
    // The record is reset after each bus so that no field, such as a name, is left over from the
    // previous bus.
    for (BusRecord record; cursor_.Next(record); record = BusRecord{}) {
        // Skipped buses get no row, so a row index is not a cursor position. Each row keeps its
        // bus key for Commit.
        if (!record.hasLoad && !record.hasGeneration) continue;
        DirectionRow row;
        row.busKey = record.key;
        row.hasGeneration = record.hasGeneration;
        row.hasLoad = record.hasLoad;
        // Each factor starts with its model value and is unedited. Only SetFactor marks a factor
        // edited.
        row.factors = {Factor{record.generationShare}, Factor{record.pLoadShare}, Factor{record.qLoadShare}};
        // These are the name and the three totals, the first kPgColumn columns; AddRow fills the
        // factor columns. Totals for a quantity the bus lacks stay empty.
        std::array<QString, kPgColumn> texts;
        texts[kNameColumn] = FromWindows1250(record.name ? record.name : "");
        if (row.hasGeneration) texts[kPgenColumn] = Shown(record.generationP);
        if (row.hasLoad) {
            texts[kPloadColumn] = Shown(record.loadP);
            texts[kQloadColumn] = Shown(record.loadQ);
        }
        AddRow(row, texts, widest);
    }
}

void CDlgLoadDirections::AddRow(const DirectionRow& row, const std::array<QString, kPgColumn>& texts,
                                WidestTexts& widest) {
    // Cells past the copied texts stay empty unless filled below, so a bus without load shows no
    // kPl or kQl.
    std::array<QString, kColumnCount> cells;
    std::copy(texts.begin(), texts.end(), cells.begin());
    // Generation and active load show as magnitudes, reactive load with
    // its sign; OK hands back the stored values, signs included.
    if (row.hasGeneration) cells[kPgColumn] = Shown(std::fabs(row.factors[kGeneration].value));
    if (row.hasLoad) {
        cells[kPlColumn] = Shown(std::fabs(row.factors[kActiveLoad].value));
        cells[kQlColumn] = Shown(row.factors[kReactiveLoad].value);
    }
    // The row is appended at the end, so its table index equals rows_.size() before the push_back
    // below, which keeps both aligned.
    const int at = list_->rowCount();
    list_->insertRow(at);
    for (int column = 0; column < kColumnCount; ++column) {
        const QString& text = cells[static_cast<std::size_t>(column)];
        // Empty cells are passed to widest too, so every column gets a widest text.
        widest.Add(column, text);
        auto* item = new QTableWidgetItem(text);
        if (column != kNameColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(at, column, item);
    }
    rows_.push_back(row);
}

void CDlgLoadDirections::SizeColumnsToTexts(const WidestTexts& widest) {
    // Worked case: six number columns at the 75 pixel least width give 450, and a name column at
    // its 150 least gives 600, exactly kListWidth, so the name column gets 600 - 450 = 150. If a
    // name needs 200, the list grows to 650 and the name column gets 200.
    const int inset = StandardCellInset(*list_);
    // A number column is wide enough for its heading and its widest value
    // in whatever font the desktop gives, its own width being the least;
    // the name column takes what they leave of the list, and more when a
    // name needs it.
    int numbersWidth = 0;
    for (int column = kPgenColumn; column < kColumnCount; ++column) {
        const int width =
            std::max(kNumberColumnWidth, ColumnWidthToShowWhole(*list_, column, widest.Of(column), inset));
        list_->setColumnWidth(column, width);
        numbersWidth += width;
    }
    const int nameWidth =
        std::max(kMinNameWidth, ColumnWidthToShowWhole(*list_, kNameColumn, widest.Of(kNameColumn), inset));
    const int listWidth = std::max(kListWidth, numbersWidth + nameWidth);
    list_->setColumnWidth(kNameColumn, listWidth - numbersWidth);
    // The minimum width adds both frame edges and a vertical scroll bar. The height shows
    // kVisibleRows rows plus the header.
    list_->setMinimumSize(listWidth + 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width(),
                          kVisibleRows * list_->verticalHeader()->defaultSectionSize() +
                              list_->horizontalHeader()->sizeHint().height() + 2 * list_->frameWidth());
}

void CDlgLoadDirections::DoDataExchange(DataExchange& exchange) {
    // On saving, the field's text goes to outputPath_; on loading, the stored path is shown in the
    // field. The check boxes exchange 0 or 1.
    if (exchange.Saving()) {
        outputPath_ = outputPathField_->text();
    } else {
        outputPathField_->setText(outputPath_);
    }
    exchange.Check(*createOutputBox_, createOutput_);
    exchange.Check(*stopAtLoadBox_, stopAtLoad_);
    exchange.Number(*totalLoadField_, totalLoad_);
}

bool CDlgLoadDirections::Validate() {
    // An empty path is refused only when an output file is asked for. Otherwise any path passes.
    if (createOutput_ == 1 && outputPath_.isEmpty()) {
        Message("Please specify output file!");
        return false;
    }
    return true;
}

void CDlgLoadDirections::Commit() {
    // The path is stored even when no output file is asked for.
    model_.SetContinuationResult(QFile::encodeName(outputPath_).toStdString());
    for (const DirectionRow& row : rows_) {
        // A row without any edited factor is not written, so untouched buses stay as the model has
        // them. A row with one edited factor writes all three stored values.
        if (std::none_of(row.factors.begin(), row.factors.end(), [](const Factor& f) { return f.edited; })) continue;
        BusRecord record;
        record.key = row.busKey;
        record.hasGeneration = row.hasGeneration;
        record.hasLoad = row.hasLoad;
        record.generationShare = row.factors[kGeneration].value;
        record.pLoadShare = row.factors[kActiveLoad].value;
        record.qLoadShare = row.factors[kReactiveLoad].value;
        model_.ApplyRecordToElement(record);
    }
}

void CDlgLoadDirections::SetFactor(int row, int factor, double value) {
    // row and factor must be valid indexes into rows_ and its factors. Nothing here checks them.
    Factor& stored = rows_[static_cast<std::size_t>(row)].factors[static_cast<std::size_t>(factor)];
    // Exact comparison: setting a factor to its stored value neither marks it edited nor touches
    // the cell.
    if (stored.value == value) return;
    stored.value = value;
    stored.edited = true;
    // factor 0, 1 and 2 map to columns 4, 5 and 6, so FactorIndex must stay in column order.
    const int column = kPgColumn + factor;
    const QString shown = Shown(value);
    list_->item(row, column)->setText(shown);
    // A value wider than any before widens its column.
    const int needed = ColumnWidthToShowWhole(*list_, column, {&shown, 1}, StandardCellInset(*list_));
    if (needed > list_->columnWidth(column)) list_->setColumnWidth(column, needed);
}

DirectionFactors CDlgLoadDirections::ShownFactors(int row) const {
    // The values come from the cell texts, not from rows_: a stored -0.12345 shown as "0.123"
    // comes back as 0.123. An empty cell, as for a missing quantity, reads as 0.
    auto shown = [this, row](int column) { return list_->item(row, column)->text().toDouble(); };
    return {shown(kPgColumn), shown(kPlColumn), shown(kQlColumn)};
}

void CDlgLoadDirections::OnEdit() {
    const std::vector<int> rows = SelectedRows();
    // With no row selected, neither dialog opens.
    if (rows.size() == 1) EditOneRow(rows.front());
    if (rows.size() > 1) EditRows(rows);
}

void CDlgLoadDirections::EditOneRow(int row) {
    const DirectionRow& data = rows_[static_cast<std::size_t>(row)];
    CDlgEditLoadDirection dialog(Prompts(), ShownFactors(row), data.hasGeneration, data.hasLoad, this);
    // Unless the dialog is accepted, the row stays as it was.
    if (dialog.DoModal() != QDialog::Accepted) return;
    const TypedFactors& typed = dialog.Typed();
    // Only fields the user changed reach SetFactor, so untouched factors keep their exact stored
    // values and stay unedited.
    if (typed.generation) SetFactor(row, kGeneration, *typed.generation);
    if (typed.activeLoad) SetFactor(row, kActiveLoad, *typed.activeLoad);
    if (typed.reactiveLoad) SetFactor(row, kReactiveLoad, *typed.reactiveLoad);
}

void CDlgLoadDirections::EditRows(const std::vector<int>& rows) {
    // The dialog shows the factors of the first selected row with
    // generation and of the first with load.
    int generationRow = -1;
    int loadRow = -1;
    for (int row : rows) {
        const DirectionRow& data = rows_[static_cast<std::size_t>(row)];
        if (generationRow < 0 && data.hasGeneration) generationRow = row;
        if (loadRow < 0 && data.hasLoad) loadRow = row;
        // The scan stops once both kinds of row are found.
        if (generationRow >= 0 && loadRow >= 0) break;
    }
    DirectionFactors shown;
    if (generationRow >= 0) shown.generation = ShownFactors(generationRow).generation;
    if (loadRow >= 0) {
        const DirectionFactors loadShown = ShownFactors(loadRow);
        shown.activeLoad = loadShown.activeLoad;
        shown.reactiveLoad = loadShown.reactiveLoad;
    }
    // A field is enabled only when a selected row has that quantity.
    CDlgEditAllDirections dialog(Prompts(), shown, generationRow >= 0, loadRow >= 0, this);
    if (dialog.DoModal() != QDialog::Accepted) return;

    // A field left as shown gives every row the exact value behind the
    // text it showed.
    auto given = [this](const std::optional<double>& typed, int row, int factor) {
        // For example, if the first load row stored -0.12345 and showed "0.123", an unchanged
        // field gives every row -0.12345, not 0.123.
        return typed ? *typed : rows_[static_cast<std::size_t>(row)].factors[static_cast<std::size_t>(factor)].value;
    };
    const TypedFactors& typed = dialog.Typed();
    for (int row : rows) {
        const DirectionRow& data = rows_[static_cast<std::size_t>(row)];
        // Whenever any selected row has generation, generationRow is set, because the scan breaks
        // only after both rows are found. So given never indexes row -1 here, and the same holds
        // for loadRow below.
        if (dialog.AdjustGeneration() && data.hasGeneration) {
            SetFactor(row, kGeneration, given(typed.generation, generationRow, kGeneration));
        }
        // Rows without load keep their load factors, whatever was checked.
        if (!data.hasLoad) continue;
        if (dialog.AdjustActiveLoad()) SetFactor(row, kActiveLoad, given(typed.activeLoad, loadRow, kActiveLoad));
        if (dialog.AdjustReactiveLoad()) {
            SetFactor(row, kReactiveLoad, given(typed.reactiveLoad, loadRow, kReactiveLoad));
        }
    }
}

void CDlgLoadDirections::OnAdjustAll() {
    list_->setFocus();
    // Selecting every row makes OnEdit open the one-row dialog when the list has a single row and
    // the many-row dialog otherwise.
    list_->selectAll();
    UpdateEditButton();
    OnEdit();
}

void CDlgLoadDirections::OnAutoAdjust() {
    // Every row is set, selected or not. Factors already at exactly 1.0 stay unedited.
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const DirectionRow& data = rows_[static_cast<std::size_t>(row)];
        if (data.hasGeneration) SetFactor(row, kGeneration, 1.0);
        if (data.hasLoad) {
            SetFactor(row, kActiveLoad, 1.0);
            SetFactor(row, kReactiveLoad, 1.0);
        }
    }
}

void CDlgLoadDirections::OnBrowse() {
    const std::array<FileFilter, 2> filters{FileFilter{"Result Data (*.PRN,*.TXT,*.DAT) ", "*.PRN;*.TXT;*.DAT"},
                                            FileFilter{"All Files (*.*)", "*"}};
    // The save dialog starts from the field's text, which may hold a typed path not yet saved into
    // outputPath_.
    std::optional<QString> path = Prompts().SaveFileName(QString(), filters, outputPathField_->text());
    if (!path) return;
    // A name without a suffix gets ".TXT": "out/run" becomes "out/run.TXT", while "run.prn" is
    // kept as it is.
    if (QFileInfo(*path).suffix().isEmpty()) *path += ".TXT";
    // The member and the field are set together so a later exchange in either direction agrees.
    outputPath_ = *path;
    outputPathField_->setText(outputPath_);
}

std::vector<int> CDlgLoadDirections::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    // The rows are sorted so that EditRows takes the topmost selected rows as the ones it shows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CDlgLoadDirections::UpdateEditButton() { editButton_->setEnabled(list_->selectionModel()->hasSelection()); }

void CDlgLoadDirections::ApplyRunOptions(bool fromStopCheck) {
    if (fromStopCheck) {
        // Checking the stop box unchecks the output box, but unchecking the stop box does not
        // check it again.
        if (stopAtLoadBox_->isChecked()) createOutputBox_->setChecked(false);
        createOutputBox_->setEnabled(!stopAtLoadBox_->isChecked());
        totalLoadField_->setEnabled(stopAtLoadBox_->isChecked());
    }
    // The path and browse controls follow the output box in both cases, including just after it
    // was unchecked above.
    outputPathField_->setEnabled(createOutputBox_->isChecked());
    browseButton_->setEnabled(createOutputBox_->isChecked());
}
