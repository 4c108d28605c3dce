/*
 * Draws the four faces of a bevelled button around an SVG glyph and returns them in the order of
 * Face. DrawButtonFaces takes the face size from the SVG and uses WithColors to swap its standard
 * colours for the palette's button colours. It renders that SVG once for the up, pressed and
 * focused faces, and renders the original SVG again for the disabled face, which Emboss turns into
 * shadow and highlight copies. Each face starts as a transparent image at `ratio` pixels per point
 * and is filled and bevelled by DrawBevel before the glyph goes on.
 */
#include "button_faces.h"

#include <algorithm>

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include "qt_colors.h"

namespace {

// The values index the returned array.
enum Face { Up = 0, Pressed = 1, Focused = 2, Disabled = 3 };

struct ButtonColors {
    QColor text, shadow, face, highlight;
};

ButtonColors ColorsOf(const QPalette& palette) {
    return {SystemQColor(SystemColor::ButtonText, palette), SystemQColor(SystemColor::ButtonShadow, palette),
            SystemQColor(SystemColor::ButtonFace, palette), SystemQColor(SystemColor::ButtonHighlight, palette)};
}

// The standard colours are swapped in the SVG itself, before it is drawn,
// so that antialiased edges blend the colours shown, not the standard ones.
QByteArray WithColors(const QByteArray& svg, const ButtonColors& colors) {
    // The two arrays pair up by index: standard black becomes the text colour, and so on.
    const QString standard[] = {"#000000", "#808080", "#c0c0c0", "#ffffff"};
    const QColor shown[] = {colors.text, colors.shadow, colors.face, colors.highlight};
    QString text = QString::fromUtf8(svg);
    QString mapped;
    qsizetype done = 0;
    // Only six-digit colours followed by a word boundary match; short forms such as #fff and named
    // colours stay as written.
    static const QRegularExpression kColor("#[0-9A-Fa-f]{6}\\b");
    for (auto match = kColor.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch color = match.next();
        mapped += text.mid(done, color.capturedStart() - done);
        QString replacement = color.captured();
        for (size_t i = 0; i < std::size(standard); ++i) {
            // Case is ignored, so #C0C0C0 and #c0c0c0 both map; a colour outside the four stays as
            // written.
            if (color.captured().compare(standard[i], Qt::CaseInsensitive) == 0) replacement = shown[i].name();
        }
        mapped += replacement;
        done = color.capturedEnd();
    }
    return (mapped + text.mid(done)).toUtf8();
}

QImage BlankImage(QSize face, qreal ratio) {
    // The pixel size is the point size times the ratio: a 16 by 16 face at ratio 2 gives 32 by 32
    // pixels, drawn as 16 by 16 points.
    QImage image(face * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

QImage RenderGlyph(const QByteArray& svg, QSize face, qreal ratio) {
    QImage glyph = BlankImage(face, ratio);
    QSvgRenderer renderer(svg);
    QPainter painter(&glyph);
    renderer.render(&painter, QRectF(QPointF(0, 0), face));
    return glyph;
}

// A disabled glyph is its dark parts (anything darker than the button's
// face) embossed: in the shadow colour with the highlight one point below
// and to the right.
QImage Emboss(const QImage& standardGlyph, const ButtonColors& colors) {
    // The standard glyph is read, so darkness is measured against the standard light grey 0xC0
    // whatever the palette.
    QImage dark = standardGlyph.convertToFormat(QImage::Format_ARGB32);
    QImage shadow = dark, highlight = dark;
    for (int y = 0; y < dark.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(dark.constScanLine(y));
        auto* outShadow = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        auto* outHighlight = reinterpret_cast<QRgb*>(highlight.scanLine(y));
        for (int x = 0; x < dark.width(); ++x) {
            // Grey 0xC0 and lighter give 0, so they vanish; grey 0x80 gives (0xC0 - 0x80) * 4 =
            // 0x100, clamped to 0xFF; the glyph's own alpha then scales the result.
            const int darkness = std::clamp((0xC0 - qGray(in[x])) * 4, 0, 0xFF);
            const int alpha = qAlpha(in[x]) * darkness / 0xFF;
            outShadow[x] = qRgba(colors.shadow.red(), colors.shadow.green(), colors.shadow.blue(), alpha);
            outHighlight[x] = qRgba(colors.highlight.red(), colors.highlight.green(), colors.highlight.blue(), alpha);
        }
    }
    QImage embossed = BlankImage(standardGlyph.deviceIndependentSize().toSize(), standardGlyph.devicePixelRatio());
    QPainter painter(&embossed);
    // The highlight goes down first and the shadow over it, so the highlight shows only one point
    // below and right, where the shadow does not cover it.
    painter.drawImage(QPointF(1, 1), highlight);
    painter.drawImage(QPointF(0, 0), shadow);
    return embossed;
}

// Lines one point wide along the face's edges: the raised bevel lit from
// the top left, or sunk when pressed.
void DrawBevel(QPainter& painter, QSize face, bool pressed, const ButtonColors& colors) {
    const int w = face.width(), h = face.height();
    painter.fillRect(0, 0, w, h, colors.face);
    const QColor outerLit = pressed ? colors.text : colors.highlight;
    const QColor outerDark = pressed ? colors.highlight : colors.text;
    // Outer edges are lit at the top and left and dark at the right and bottom, swapped when
    // pressed; the shadow line inside falls on the far sides when up and on the near sides when
    // pressed.
    painter.fillRect(0, 0, w - 1, 1, outerLit);
    painter.fillRect(0, 0, 1, h, outerLit);
    painter.fillRect(w - 1, 0, 1, h, outerDark);
    painter.fillRect(1, h - 1, w - 1, 1, outerDark);
    if (pressed) {
        painter.fillRect(1, 1, w - 2, 1, colors.shadow);
        painter.fillRect(1, 1, 1, h - 2, colors.shadow);
    } else {
        painter.fillRect(w - 2, 1, 1, h - 2, colors.shadow);
        painter.fillRect(1, h - 2, w - 2, 1, colors.shadow);
    }
}

// The dotted focus frame inside the bevel, one dot every other point.
void DrawFocusFrame(QPainter& painter, QSize face, const ButtonColors& colors) {
    // A 23 by 22 face gives a 17 by 18 frame from (3,2); dots fall on odd x along the top and
    // bottom and on even y along the sides.
    const QRect frame(3, 2, face.width() - 6, face.height() - 4);
    for (int x = frame.left(); x <= frame.right(); ++x) {
        if (x % 2 == 0) continue;
        painter.fillRect(x, frame.top(), 1, 1, colors.text);
        painter.fillRect(x, frame.bottom(), 1, 1, colors.text);
    }
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        if (y % 2 != 0) continue;
        painter.fillRect(frame.left(), y, 1, 1, colors.text);
        painter.fillRect(frame.right(), y, 1, 1, colors.text);
    }
}

}  // namespace

std::array<QImage, 4> DrawButtonFaces(const QByteArray& glyphSvg, const QPalette& palette, qreal ratio) {
    // An unreadable SVG yields an empty size and four null images.
    const QSize face = QSvgRenderer(glyphSvg).defaultSize();
    if (face.isEmpty()) return {};
    const ButtonColors colors = ColorsOf(palette);
    const QImage glyph = RenderGlyph(WithColors(glyphSvg, colors), face, ratio);
    std::array<QImage, 4> faces;
    for (int which = Up; which <= Disabled; ++which) {
        QImage& image = faces[static_cast<size_t>(which)];
        image = BlankImage(face, ratio);
        QPainter painter(&image);
        DrawBevel(painter, face, which == Pressed, colors);
        switch (which) {
            case Up: painter.drawImage(QPointF(0, 0), glyph); break;
            // The glyph sinks with the button.
            case Pressed: painter.drawImage(QPointF(1, 1), glyph); break;
            case Focused:
                painter.drawImage(QPointF(0, 0), glyph);
                DrawFocusFrame(painter, face, colors);
                break;
            // The disabled face is drawn from the original SVG, not the recoloured glyph, so
            // Emboss measures the standard colours.
            case Disabled: painter.drawImage(QPointF(0, 0), Emboss(RenderGlyph(glyphSvg, face, ratio), colors)); break;
        }
    }
    return faces;
}
