#include "data_view.h"

#include <algorithm>
#include <array>
#include <span>

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "control_id.h"
#include "grid_list_ctrl.h"
#include "network_records.h"
#include "record_cursor.h"
#include "whole_text_widths.h"
#include "widest_texts.h"
#include "windows_1250.h"

namespace {

// A column after "No.": its width in pixels, or 0 for a named column that
// shares (with `shares` - 1 others) what the other columns leave of the
// list's client width.
struct Column {
    const char* heading;
    int width = 0;
    int shares = 1;
    bool left = false;
};

constexpr Column Named(const char* heading, int shares = 1) { return {heading, 0, shares, true}; }
constexpr Column Text(const char* heading, int width) { return {heading, width, 1, true}; }
constexpr Column Value(const char* heading, int width = 75) { return {heading, width, 1, false}; }

constexpr std::array kPvColumns{Named("Name"),      Value("Pgen [MW]"), Value("Qgen [MVAr]"),
                                Value("Pload [MW]"),     Value("Qload [MVAr]"), Value("V [kV]"),
                                Value("Theta"),          Value("Vbase [kV]")};
constexpr std::array kPqColumns{Named("Name"), Value("Pload [MW]"), Value("Qload [MVAr]"),
                                Value("V [kV]"),    Value("Theta"),      Value("Vbase [kV]")};
constexpr std::array kLineColumns{Named("Name"),    Text("From Bus", 75),   Text("To Bus", 75),
                                  Value("Pfrom [MW]"),   Value("Qfrom [MVAr]"),  Value("Pto [MW]"),
                                  Value("Qto [MVAr]"),   Value("Ploss [MW]"),    Value("Qloss [MVAr]")};
constexpr std::array kTransformerColumns{Named("From Bus", 2),   Named("To Bus", 2),
                                         Text("Type", 85),            Value("Tap Min [kV]", 85),
                                         Value("Tap Max [kV]", 85),   Value("Tap From [kV]", 85),
                                         Value("Tap To [kV]", 85)};

struct Page {
    const char* tab;
    int table;
    int filter;  // the cursor's filter of the table: the bus or branch kinds the page lists
    std::span<const Column> columns;
};

const std::array<Page, CDataView::kPageCount> kPages{{
    {"PV Buses", IRecordCursor::BusTable, 2, kPvColumns},
    {"PQ Buses", IRecordCursor::BusTable, 1, kPqColumns},
    {"Power Lines", IRecordCursor::BranchTable, 3, kLineColumns},
    {"Transformers", IRecordCursor::BranchTable, 4, kTransformerColumns},
}};

constexpr int kNumberWidth = 40;
constexpr int kSbaseWidth = 100;


QString Number(double value) { return QString::asprintf("%.3f", value); }
QString Name(const char* name) { return name ? FromWindows1250(name) : QString(); }

// Hands `put` the texts of a bus's cells after its number, left to right.
template <typename Put>
void PutTexts(CDataView::PageType type, const BusRecord& r, Put put) {
    put(Name(r.name));
    if (type == CDataView::PvBuses) {
        put(Number(r.generationP));
        put(Number(r.generationQ));
    }
    put(Number(r.loadP));
    put(Number(r.loadQ));
    put(Number(r.voltageCopy * r.baseKv));  // the solved p.u. voltage on the bus's base
    put(Number(r.angle));
    put(Number(r.baseKv));
}

// Hands `put` the texts of a branch's cells after its number, left to right.
template <typename Put>
void PutTexts(CDataView::PageType type, const BranchRecord& r, Put put) {
    if (type == CDataView::PowerLines) {
        put(Name(r.name));
        put(Name(r.fromName));
        put(Name(r.toName));
        put(Number(r.pFrom));
        put(Number(r.qFrom));
        put(Number(r.pTo));
        put(Number(r.qTo));
        put(Number(r.pLoss));
        put(Number(r.qLoss));
        return;
    }
    put(Name(r.fromName));
    put(Name(r.toName));
    put(QString(r.kind > BranchRecord::Transformer ? "Regul." : "Fixed"));
    put(Number(r.lowerLimit));
    put(Number(r.upperLimit));
    put(Number(r.fromWindingKv));
    put(Number(r.toWindingKv));
}

// One numbered row per record, in the cursor's order; the widest texts of
// each column are kept to size it by. The list starts empty, so each new
// row's cells are new too.
template <typename Record>
void AddRows(IRecordCursor& cursor, CGridListCtrl& list, CDataView::PageType type, WidestTexts& widest) {
    for (Record record; cursor.Next(record);) {
        const int row = list.AddNumberedRow();
        int column = 1;
        PutTexts(type, record, [&](const QString& text) {
            widest.Add(column, text);
            list.setItem(row, column++, new QTableWidgetItem(text));
        });
    }
}

}  // namespace

CDataView::CDataView(PageType type, IRecordCursor* cursor, QWidget* parent)
    : QWidget(parent),
      type_(type),
      cursor_(cursor),
      list_(new CGridListCtrl),
      sbaseField_(new QLineEdit) {
    SetControlId(*list_, kListId);
    SetControlId(*sbaseField_, kSbaseId);
    list_->setFixedWidth(kListWidth);
    list_->setMinimumHeight(320);
    sbaseField_->setReadOnly(true);
    sbaseField_->setFixedWidth(kSbaseWidth);
    // Shown disabled: the page lists MW, Mvar and kV only.
    auto* showInPu = new QCheckBox("Show in p.u.");
    SetControlId(*showInPu, kShowInPuId);
    showInPu->setEnabled(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Sbase:"));
    bottom->addWidget(sbaseField_);
    bottom->addSpacing(20);
    bottom->addWidget(showInPu);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(bottom);
    list_->viewport()->installEventFilter(this);
}

bool CDataView::eventFilter(QObject* watched, QEvent* event) {
    if (setUp_ && watched == list_->viewport() && event->type() == QEvent::Resize) {
        FitNamedColumns(list_->viewport()->width());
    }
    return QWidget::eventFilter(watched, event);
}

void CDataView::FitNamedColumns(int clientWidth) {
    const Page& page = kPages[static_cast<std::size_t>(type_)];
    int fixed = list_->columnWidth(0);
    for (std::size_t i = 0; i < page.columns.size(); ++i) {
        if (page.columns[i].width > 0) fixed += list_->columnWidth(static_cast<int>(i) + 1);
    }
    const int free = clientWidth - fixed;
    for (std::size_t i = 0; i < page.columns.size(); ++i) {
        if (page.columns[i].width == 0) list_->setColumnWidth(static_cast<int>(i) + 1, free / page.columns[i].shares);
    }
}

QString CDataView::TabText(PageType type) { return kPages[static_cast<std::size_t>(type)].tab; }

void CDataView::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    AddColumns();
    sbaseField_->setText("100.00 MVA");
    // The field's width is the least it gets.
    sbaseField_->setFixedWidth(std::max(kSbaseWidth, FieldWidthToShowWhole(*sbaseField_)));
    WidestTexts widest(list_->font());
    FillList(widest);
    SizeColumnsToTexts(widest);
}

void CDataView::AddColumns() {
    const Page& page = kPages[static_cast<std::size_t>(type_)];
    list_->setColumnCount(static_cast<int>(page.columns.size()) + 1);
    auto addHeading = [this](int column, const char* text, bool left) {
        auto* heading = new QTableWidgetItem(text);
        heading->setTextAlignment((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        list_->setHorizontalHeaderItem(column, heading);
    };
    addHeading(0, "No.", false);
    int column = 1;
    for (const Column& c : page.columns) addHeading(column++, c.heading, c.left);
}

void CDataView::SizeColumnsToTexts(const WidestTexts& widest) {
    const Page& page = kPages[static_cast<std::size_t>(type_)];
    // A fixed width is the least a column gets: a larger font widens it to
    // its heading or its widest value, which would otherwise lose its last
    // digits to an ellipsis.
    // The last row's number is the widest.
    const QString lastNumber = QString::number(list_->rowCount());
    int fixedTotal = std::max(kNumberWidth, list_->WidthToShowWhole(0, {&lastNumber, 1}));
    list_->setColumnWidth(0, fixedTotal);
    // The named columns share one room equally: it must hold the widest of
    // them as many times as they share it.
    int namedRoom = 0;
    for (std::size_t i = 0; i < page.columns.size(); ++i) {
        const Column& c = page.columns[i];
        const int column = static_cast<int>(i) + 1;
        const int needed = list_->WidthToShowWhole(column, widest.Of(column));
        if (c.width > 0) {
            const int width = std::max(c.width, needed);
            list_->setColumnWidth(column, width);
            fixedTotal += width;
        } else {
            namedRoom = std::max(namedRoom, needed * c.shares);
        }
    }
    // Room for a vertical scroll bar too, which takes its width from the
    // names when it comes.
    const int frames = 2 * list_->frameWidth();
    const int needed = frames + fixedTotal + namedRoom + list_->verticalScrollBar()->sizeHint().width();
    list_->setFixedWidth(std::max(kListWidth, needed));
    FitNamedColumns(list_->width() - frames);
}

void CDataView::FillList(WidestTexts& widest) {
    if (!cursor_) return;
    const Page& page = kPages[static_cast<std::size_t>(type_)];
    cursor_->SetTable(page.table, page.filter);
    // Mode 0 reads the values the elements hold without checking them, and
    // every bus gets a row of its own.
    cursor_->SetMode(0);
    cursor_->SetGroupBuses(false);
    cursor_->MoveFirst();
    if (page.table == IRecordCursor::BusTable) {
        AddRows<BusRecord>(*cursor_, *list_, type_, widest);
    } else {
        AddRows<BranchRecord>(*cursor_, *list_, type_, widest);
    }
}
