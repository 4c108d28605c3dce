/*
 * Builds the four faces of an image button and paints the one that matches its state. A bitmap
 * strip is cut into four equal faces after its standard colours are swapped for the palette's,
 * while an SVG is handed to DrawButtonFaces at the screen's pixel ratio. The file path is kept, so
 * a palette change, or for an SVG a pixel-ratio change, rebuilds the faces from the file.
 */
#include "mapped_bitmap_button.h"

#include <QEvent>
#include <QFile>
#include <QPainter>

#include "button_faces.h"
#include "qt_colors.h"

namespace {

// The colours a button image is drawn in and the system colours that
// stand for them on the screen.
struct ColorMapping {
    QRgb drawn;
    SystemColor shown;
};
constexpr ColorMapping kButtonColors[] = {
    {qRgb(0, 0, 0), SystemColor::ButtonText},
    {qRgb(0x80, 0x80, 0x80), SystemColor::ButtonShadow},
    {qRgb(0xC0, 0xC0, 0xC0), SystemColor::ButtonFace},
    {qRgb(0xFF, 0xFF, 0xFF), SystemColor::ButtonHighlight},
};

// Only fully opaque pixels that exactly equal one of the drawn colours are replaced, and the
// palette colours are looked up once rather than per pixel.
QImage MapButtonColors(QImage image, const QPalette& palette) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    QRgb shown[std::size(kButtonColors)];
    for (size_t i = 0; i < std::size(kButtonColors); ++i) {
        shown[i] = SystemQColor(kButtonColors[i].shown, palette).rgb();
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0xFF) continue;
            for (size_t i = 0; i < std::size(kButtonColors); ++i) {
                if (line[x] == kButtonColors[i].drawn) {
                    line[x] = shown[i];
                    break;
                }
            }
        }
    }
    return image;
}

}  // namespace

CMappedBitmapButton::CMappedBitmapButton(QWidget* parent) : QAbstractButton(parent) {}

bool CMappedBitmapButton::LoadBitmap(const QString& imagePath) {
    imagePath_ = imagePath;
    const bool loaded = MakeFaces();
    update();
    return loaded;
}

bool CMappedBitmapButton::MakeFaces() {
    // Cleared first, so a failed load leaves no faces and HasFaces answers false.
    faces_ = {};
    if (DrawsAroundGlyph()) {
        QFile glyph(imagePath_);
        if (!glyph.open(QIODevice::ReadOnly)) return false;
        faces_ = DrawButtonFaces(glyph.readAll(), palette(), devicePixelRatioF());
        return HasFaces();
    }
    QImage strip(imagePath_);
    // Integer division: a 66-pixel strip gives 16-pixel faces and drops its last two columns, and
    // a strip under 4 pixels wide fails.
    const int faceWidth = strip.width() / 4;
    if (strip.isNull() || faceWidth == 0) return false;
    strip = MapButtonColors(strip, palette());
    for (int face = 0; face < 4; ++face) faces_[face] = strip.copy(face * faceWidth, 0, faceWidth, strip.height());
    return true;
}

bool CMappedBitmapButton::AutoLoad(const QString& imagePath) {
    if (!LoadBitmap(imagePath)) return false;
    resize(FaceSize());
    return true;
}

CMappedBitmapButton::Face CMappedBitmapButton::CurrentFace() const {
    // Pressed wins over focused, and both win over disabled.
    if (isDown()) return Pressed;
    if (hasFocus()) return Focused;
    if (!isEnabled()) return Disabled;
    return Up;
}

QSize CMappedBitmapButton::sizeHint() const { return HasFaces() ? FaceSize() : QSize(16, 16); }

void CMappedBitmapButton::paintEvent(QPaintEvent*) {
    if (!HasFaces()) return;
    // A window moved to a screen with other pixels per point.
    if (DrawsAroundGlyph() && faces_[0].devicePixelRatio() != devicePixelRatioF()) {
        MakeFaces();
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), faces_[CurrentFace()]);
}

void CMappedBitmapButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // Reloads from the file, because the faces already hold the old palette's colours, which no
    // longer match the drawn ones.
    if (event->type() == QEvent::PaletteChange && HasFaces()) LoadBitmap(imagePath_);
}
