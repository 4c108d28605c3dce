#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>

#include "application_font.h"
#include "control_id.h"
#include "dlg_layers.h"
#include "dlg_load_directions.h"
#include "dlg_messages.h"
#include "dlg_transfer_capability.h"
#include "dlg_transfer_capability_results.h"
#include "logging_record_cursor.h"
#include "memory_record_cursor.h"
#include "metafile_bytes.h"
#include "profile.h"
#include "recording_model.h"
#include "scripted_prompt_service.h"

namespace {

int Advance(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// Whether the style's delegate draws the cell's text whole: it gives the
// text the room it needs, less what the cell's edge cuts off, and an
// ellipsis when that is not enough.
bool CellShownWhole(const QTableView& view, const QModelIndex& index) {
    QStyleOptionViewItem cell;
    cell.initFrom(&view);
    cell.rect = view.visualRect(index);
    cell.features = QStyleOptionViewItem::HasDisplay;
    if (index.data(Qt::CheckStateRole).isValid()) cell.features |= QStyleOptionViewItem::HasCheckIndicator;
    if (index.data(Qt::DecorationRole).isValid()) {
        cell.features |= QStyleOptionViewItem::HasDecoration;
        cell.decorationSize = view.iconSize();
    }
    cell.font = view.font();
    cell.text = index.data().toString();
    const QRect room = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &cell, &view);
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    return Advance(view.font(), cell.text) <= room.width() - margins && room.right() <= cell.rect.right();
}

// Every heading and every cell's text of every table in the dialog fits
// its room whole.
void ExpectTablesShowTheirTextsWhole(QWidget& dialog) {
    // Shown, so that every cell has its place.
    dialog.show();
    QCoreApplication::processEvents();
    const QList<QTableView*> tables = dialog.findChildren<QTableView*>();
    ASSERT_FALSE(tables.isEmpty());
    for (const QTableView* view : tables) {
        const QAbstractItemModel& model = *view->model();
        ASSERT_GT(model.rowCount(), 0);
        const QHeaderView& header = *view->horizontalHeader();
        // The heading's margins and the section's two border pixels.
        const int headingMargins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 2;
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString heading = model.headerData(column, Qt::Horizontal).toString();
            EXPECT_LE(Advance(header.font(), heading) + headingMargins, header.sectionSize(column))
                << heading.toStdString();
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex index = model.index(row, column);
                EXPECT_TRUE(CellShownWhole(*view, index))
                    << heading.toStdString() << ": " << index.data().toString().toStdString();
            }
        }
    }
}

// A one-line field's room for its text, as it draws it.
int FieldTextRoom(const QLineEdit& field) {
    QStyleOptionFrame panel;
    panel.initFrom(&field);
    panel.rect = QRect(QPoint(0, 0), field.size());
    panel.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &field) : 0;
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &field);
    // The field keeps two pixels free each side of its text.
    return contents.marginsRemoved(field.textMargins()).width() - 2 * 2;
}

void ExpectFieldsShowTheirTextsWhole(QWidget& dialog, std::initializer_list<int> ids) {
    // The layout gives every field its width.
    dialog.adjustSize();
    for (int id : ids) {
        const QLineEdit& field = *FindControl<QLineEdit>(dialog, id);
        ASSERT_FALSE(field.text().isEmpty()) << id;
        EXPECT_LE(Advance(field.font(), field.text()), FieldTextRoom(field)) << field.text().toStdString();
    }
}

// The lists and fields of the study, result and layer dialogs show every
// heading and value whole at a small and a large font, with names and
// numbers as long as a large network's; a width the dialog gives is the
// least, so a font that needs more widens the column or field.
TEST(DialogTextWidths, ListsAndFieldsShowTheirTextsWholeAtASmallAndALargeFont) {
    ScriptedPromptService prompts;
    MemoryRecordCursor buses;
    BusRecord& plant = buses.AddBus(1, 4, "Thermal Power Plant North Unit 3");
    plant.hasGeneration = plant.hasLoad = true;
    plant.generationP = 12345.678;
    plant.loadP = -2345.5;
    plant.loadQ = -1234.25;
    plant.generationShare = -1234.5678;
    plant.pLoadShare = 2345.0;
    plant.qLoadShare = -3456.25;
    RecordingModel model;
    LoggingRecordCursor studyBuses;
    studyBuses.AddBus(0x101, 1, "Substation East 400 kV");
    studyBuses.AddBus(0x201, 2, "Substation West 400 kV");
    BackgroundPictures layers{
        {true, {-1000000, -1000000, 1000000, 1000000}, "Site plan of the north yard", EmptyMetafile()}};
    const TransferCapabilityTexts results{"Substation East 400 kV", "Substation West 400 kV", "12345.678",
                                          "L17(Substation East 400 kV-Substation West 400 kV)", "123.45"};
    QTemporaryDir folder;
    Profile profile(folder.filePath("tavrin.ini"));

    struct Case {
        const char* dialog;
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<void(QWidget&)> expect;
    };
    const Case cases[] = {
        {"Load Directions",
         [&]() -> std::unique_ptr<QWidget> {
             auto dialog = std::make_unique<CDlgLoadDirections>(prompts, buses, model);
             dialog->SetUp();
             return dialog;
         },
         ExpectTablesShowTheirTextsWhole},
        {"Layers",
         [&]() -> std::unique_ptr<QWidget> {
             auto dialog = std::make_unique<CDlgLayers>(prompts, layers, [] {});
             dialog->SetUp();
             return dialog;
         },
         ExpectTablesShowTheirTextsWhole},
        {"Messages",
         [&]() -> std::unique_ptr<QWidget> {
             auto window = std::make_unique<CDlgMessages>(prompts, &profile);
             window->SetUp();
             window->AddMessage(IMessageSink::Warning, "Solved");
             QCoreApplication::processEvents();
             return window;
         },
         ExpectTablesShowTheirTextsWhole},
        {"Transfer Capability",
         [&]() -> std::unique_ptr<QWidget> {
             auto dialog = std::make_unique<CDlgTransferCapability>(prompts, studyBuses);
             dialog->SetUp();
             return dialog;
         },
         [](QWidget& dialog) {
             using Dialog = CDlgTransferCapability;
             ExpectFieldsShowTheirTextsWhole(dialog, {Dialog::kStepId, Dialog::kStopId});
         }},
        {"Transfer Capability Results",
         [&]() -> std::unique_ptr<QWidget> {
             return std::make_unique<CDlgTransferCapabilityResults>(prompts, results);
         },
         [](QWidget& dialog) {
             using Dialog = CDlgTransferCapabilityResults;
             ExpectFieldsShowTheirTextsWhole(dialog, {Dialog::kSourceId, Dialog::kDestinationId, Dialog::kTransferId,
                                                      Dialog::kLineId, Dialog::kLoadFactorId});
         }},
    };
    for (int pointSize : {8, 14}) {
        ApplicationFont font(pointSize);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.dialog << " at " << pointSize << " pt");
            const std::unique_ptr<QWidget> dialog = c.open();
            c.expect(*dialog);
        }
    }
}

}  // namespace
