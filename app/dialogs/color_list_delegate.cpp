/*
 * Paints one item of a ColorListBox into an image off screen, then copies that image to the view.
 * The item's Qt::UserRole data carries its colours, its text format and whether it is enabled. The
 * list supplies the swatch layout, whether focus is drawn and any fixed item height. A disabled
 * item is blended with black, and a focused one gets three dotted rectangles.
 */
#include "color_list_delegate.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "color_list_box.h"
#include "qt_colors.h"

namespace {

constexpr int kItemPadding = 6;  // pixels added to the text's height
constexpr int kDimWeight = 50;   // of 256: how much black darkens a disabled item

// kSystemColor in a record stands for the palette's colour of the given role.
QColor Resolve(ColorRef color, SystemColor system, const QPalette& palette) {
    return color == kSystemColor ? SystemQColor(system, palette) : ToQColor(color);
}

int Alignment(unsigned format) {
    // Right wins over Center when both are set, and Bottom wins over VerticalCenter; with neither,
    // the text sits at the top left.
    int horizontal = (format & TextFormat::Right) != 0    ? Qt::AlignRight
                     : (format & TextFormat::Center) != 0 ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
    int vertical = (format & TextFormat::Bottom) != 0           ? Qt::AlignBottom
                   : (format & TextFormat::VerticalCenter) != 0 ? Qt::AlignVCenter
                                                                : Qt::AlignTop;
    return horizontal | vertical;
}

void DrawFocusRectangles(QPainter& painter, const QRect& item, const QColor& color) {
    painter.setPen(QPen(color, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Each rectangle steps in one pixel more. Width and height are cut by one more because a
    // stroked rectangle extends one pen width past its size.
    for (int inset = 0; inset < 3; ++inset) painter.drawRect(item.adjusted(inset, inset, -inset - 1, -inset - 1));
}

}  // namespace

ColorListDelegate::ColorListDelegate(ColorListBox& list) : QStyledItemDelegate(&list), list_(list) {}

void ColorListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.isValid() || option.rect.isEmpty()) return;
    const ColorListItem record = index.data(Qt::UserRole).value<ColorListItem>();
    const QPalette& palette = option.palette;
    const SwatchLayout& swatch = list_.Swatch();

    // Drawing into a buffer first lets the dimming blend the whole finished item before it reaches
    // the view.
    QImage buffer(option.rect.size(), QImage::Format_RGB32);
    QRect item = buffer.rect();
    {
        QPainter draw(&buffer);
        QColor fill = Resolve(record.color, SystemColor::Window, palette);
        // The text stands on the list's own ground beside a swatch, else on
        // the item's colour; a text colour that would not read there gives
        // way to one that does.
        QColor ground = fill;
        QColor readable = TextColorOn(fill);
        // A nonzero gap means the item shows a swatch beside its text.
        if (swatch.gap != 0) {
            ground = SystemQColor(SystemColor::Window, palette);
            readable = palette.color(QPalette::Active, QPalette::Text);
            draw.fillRect(item, ground);
            draw.fillRect(SwatchRect(item, swatch), fill);
        } else {
            draw.fillRect(item, fill);
        }
        QRect text = item;
        text.setLeft(ItemTextLeft(item, swatch));
        draw.setFont(option.font);
        draw.setPen(ReadableTextColor(Resolve(record.textColor, SystemColor::WindowText, palette), ground, readable));
        // The two format words are joined, so a flag set in either applies.
        draw.drawText(text, Alignment(record.format1 | record.format2) | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    }
    if (!record.enabled) {
        QImage black(1, 1, QImage::Format_RGB32);
        black.fill(Qt::black);
        BlendRect(buffer, DimmedRect(item), black, black.rect(), kDimWeight);
    }
    if (list_.DrawFocus() && (option.state & QStyle::State_HasFocus)) {
        QPainter draw(&buffer);
        DrawFocusRectangles(draw, item, SystemQColor(SystemColor::WindowText, palette));
    }
    painter->drawImage(option.rect.topLeft(), buffer);
}

QSize ColorListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QFontMetrics metrics(option.font);
    // With a 13-pixel font and no fixed height, the item is 19 pixels tall.
    int height = (list_.FixedItemHeight() != 0 ? list_.FixedItemHeight() : metrics.height()) + kItemPadding;
    // A rectangle of zero width is enough for ItemTextLeft to find where the text starts.
    QRect item(0, 0, 0, height);
    int width = ItemTextLeft(item, list_.Swatch()) + metrics.horizontalAdvance(index.data().toString());
    return QSize(width, height);
}
