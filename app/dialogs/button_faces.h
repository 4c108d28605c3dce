#pragma once

#include <array>

#include <QByteArray>
#include <QImage>
#include <QPalette>

// The four faces of a bevelled button (up, pressed, focused, disabled)
// drawn around a glyph given as SVG in the standard button colours (black,
// dark grey 0x808080, light grey 0xC0C0C0, white), which are drawn in the
// palette's button colours. The face is as large as the SVG's own size in
// points; the images carry ratio pixels per point so that the faces stay
// sharp on screens with more pixels per point. An SVG that cannot be read
// gives null faces.
std::array<QImage, 4> DrawButtonFaces(const QByteArray& glyphSvg, const QPalette& palette, qreal ratio);
