#include "whole_field_width.h"

#include <cmath>

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

int FieldWidthToShowWhole(const QLineEdit& field) {
    // A line edit keeps two pixels free each side of its text.
    constexpr int kLineEditTextMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    const QMargins text = field.textMargins();
    const QMargins contents = field.contentsMargins();
    // Rounded up, as for a cell: the field lays its text out in fractions
    // of a pixel.
    const int advance = static_cast<int>(std::ceil(QFontMetricsF(field.font()).horizontalAdvance(field.text())));
    const QSize textSize(advance + 2 * kLineEditTextMargin + text.left() + text.right() + contents.left() +
                             contents.right(),
                         field.fontMetrics().height());
    return field.style()->sizeFromContents(QStyle::CT_LineEdit, &option, textSize, &field).width();
}
