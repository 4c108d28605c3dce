#include "whole_text_widths.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

int StandardCellInset(const QTableView& table, bool checkBoxes) {
    // The style gives a cell's text the room it needs, from the end of the
    // check box on, up to the cell's edge: a probe text in a cell far wider
    // shows what it adds around the text.
    QStyleOptionViewItem cell;
    cell.initFrom(&table);
    cell.rect = QRect(0, 0, 1000, 100);
    cell.features = QStyleOptionViewItem::HasDisplay;
    if (checkBoxes) cell.features |= QStyleOptionViewItem::HasCheckIndicator;
    cell.font = table.font();
    cell.text = "0";
    const QRect textRoom = table.style()->subElementRect(QStyle::SE_ItemViewItemText, &cell, &table);
    const int probeWidth = static_cast<int>(std::ceil(QFontMetricsF(cell.font).horizontalAdvance(cell.text)));
    // A grid line takes the last pixel of every column.
    const int gridLine = table.showGrid() ? 1 : 0;
    return textRoom.left() - cell.rect.left() + textRoom.width() - probeWidth + gridLine;
}

int ColumnWidthToShowWhole(const QTableView& table, int column, std::span<const QString> texts, int cellInset) {
    // Fractional advances are rounded up: a text a fraction wider than its
    // room would lose its last character to the ellipsis.
    auto advance = [](const QFontMetricsF& metrics, const QString& text) {
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
    };
    const QHeaderView& header = *table.horizontalHeader();
    // The heading's margins and the section's two border pixels.
    const int headingMargins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 2;
    int width = 0;
    if (const QAbstractItemModel* model = table.model()) {
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        width = advance(QFontMetricsF(header.font()), heading) + headingMargins;
    }
    const QFontMetricsF metrics(table.font());
    for (const QString& text : texts) width = std::max(width, advance(metrics, text) + cellInset);
    return width;
}
