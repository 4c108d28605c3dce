/*
 * Checks the button faces that DrawButtonFaces makes from an SVG glyph against reference strips
 * drawn by hand. Each strip is one XPM holding four 24 by 22 faces side by side. The first test
 * draws the four faces at one pixel per point with a fixed palette, cuts the strip into faces and
 * asks Shows, pixel by pixel, whether each drawn colour fits the hand-drawn one. A second test
 * checks that a ratio of 2 doubles the pixels but keeps the size in points.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QImage>
#include <QPalette>

#include "button_faces.h"

namespace {

const QString kGlyphs = QStringLiteral(TEST_DATA_DIR "/../../app/framework/images/");
// The faces as they were drawn by hand, pixel by pixel, for screens with
// one pixel per point.
const QString kPixelFaces = QStringLiteral(TEST_DATA_DIR "/preview_buttons/");

QByteArray Glyph(const QString& name) {
    QFile file(kGlyphs + name + ".svg");
    // An unreadable glyph comes back as an empty array, so the failure shows up in the pixel
    // comparisons rather than here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A palette whose button colours are the standard ones, so that faces can
// be compared with the hand-drawn ones.
QPalette StandardPalette() {
    QPalette palette;
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::Light, Qt::white);
    return palette;
}

// Whether a drawn pixel shows the hand-drawn one: the same colour, or on
// an edge, where the drawing antialiases, a blend of the colours that meet
// there.
bool Shows(QColor drawn, const QImage& strip, int x, int y) {
    constexpr int kTolerance = 0x20;
    int low[3] = {0xFF, 0xFF, 0xFF}, high[3] = {0, 0, 0};
    // The pixel itself and its four direct neighbours; diagonals are not looked at, and at the
    // strip's border the neighbours outside it are skipped.
    const QPoint around[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (QPoint step : around) {
        const QPoint at(x + step.x(), y + step.y());
        if (!QRect(QPoint(0, 0), strip.size()).contains(at)) continue;
        const QColor c = strip.pixelColor(at);
        const int channels[] = {c.red(), c.green(), c.blue()};
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], channels[i]);
            high[i] = std::max(high[i], channels[i]);
        }
    }
    const QColor hand = strip.pixelColor(x, y);
    // Any channel that differs among those pixels makes this an edge.
    const bool onEdge = QColor::fromRgb(low[0], low[1], low[2]) != QColor::fromRgb(high[0], high[1], high[2]);
    const int drawnChannels[] = {drawn.red(), drawn.green(), drawn.blue()};
    const int handChannels[] = {hand.red(), hand.green(), hand.blue()};
    for (int i = 0; i < 3; ++i) {
        // On a flat area the drawn channel must lie within 32 of the hand-drawn one, so a hand
        // 0xC0 allows 0xA0 to 0xE0. On an edge the range runs from the lowest to the highest
        // neighbour, widened by 32, so between 0x80 and 0xC0 anything from 0x60 to 0xE0 passes.
        const int lo = onEdge ? low[i] : handChannels[i], hi = onEdge ? high[i] : handChannels[i];
        if (drawnChannels[i] < lo - kTolerance || drawnChannels[i] > hi + kTolerance) return false;
    }
    return true;
}

TEST(ButtonFacesTest, OnePixelPerPointTheFacesAreTheHandDrawnOnesBarAntialiasedEdges) {
    const char* const buttons[] = {"preview_print",     "preview_next",    "preview_previous", "preview_one_page",
                                   "preview_two_pages", "preview_zoom_in", "preview_zoom_out"};
    for (const char* button : buttons) {
        const QImage strip = QImage(kPixelFaces + button + ".xpm").convertToFormat(QImage::Format_RGB32);
        // A wrong strip size ends the whole test, not just this button.
        ASSERT_EQ(strip.size(), QSize(4 * 24, 22)) << button;
        const auto faces = DrawButtonFaces(Glyph(button), StandardPalette(), 1);
        for (int face = 0; face < 4; ++face) {
            ASSERT_EQ(faces[face].size(), QSize(24, 22)) << button;
            // Face n starts at x = 24n, so face 2 takes columns 48 to 71; cropping keeps Shows
            // from reading pixels of the next face.
            const QImage hand = strip.copy(face * 24, 0, 24, 22);
            for (int y = 0; y < 22; ++y) {
                for (int x = 0; x < 24; ++x) {
                    EXPECT_TRUE(Shows(faces[face].pixelColor(x, y), hand, x, y))
                        << button << " face " << face << " at " << x << "," << y << ": "
                        << faces[face].pixelColor(x, y).name().toStdString() << " for "
                        << hand.pixelColor(x, y).name().toStdString();
                }
            }
        }
    }
}

TEST(ButtonFacesTest, FacesCarryThePixelsOfTheScreensRatio) {
    const auto faces = DrawButtonFaces(Glyph("preview_next"), StandardPalette(), 2);
    // At ratio 2 each point is two pixels each way: 48 by 44 pixels that still measure 24 by 22
    // points.
    for (const QImage& face : faces) {
        EXPECT_EQ(face.devicePixelRatio(), 2);
        EXPECT_EQ(face.size(), QSize(48, 44));
        EXPECT_EQ(face.deviceIndependentSize(), QSizeF(24, 22));
    }
}

}  // namespace
