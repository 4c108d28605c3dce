#pragma once

#include <vector>

#include <QIcon>
#include <QPalette>
#include <QString>

// A row of equal square images drawn side by side in one picture (the tool
// bars' buttons, the message levels), cut into one icon per cell. The cell
// is as wide as the picture is high. A picture that cannot be read gives
// no icons.
std::vector<QIcon> LoadImageStrip(const QString& path);
// The same for the pictures of a tool bar, drawn in dark grey ink on white
// paper for a light ground, so that they read on the palette's button
// colour: where the ink would not, the greys from ink to paper are drawn
// from the palette's button text to its button colour instead, and a
// coloured part too dark for the ground is lightened towards the text.
// Where the ink reads, the pictures are drawn as they are.
std::vector<QIcon> LoadImageStrip(const QString& path, const QPalette& palette);

// The program's own pictures.
namespace ShellImages {
inline constexpr const char* kStandardBar = ":/shell/standard_bar.svg";
inline constexpr const char* kToolsPalette = ":/shell/tools_palette.svg";
inline constexpr const char* kMessageLevels = ":/shell/message_levels.svg";
// The glyphs of the print preview's bitmap buttons, in the standard button
// colours on a face of 24 x 22 points.
inline constexpr const char* kPreviewPrint = ":/shell/preview_print.svg";
inline constexpr const char* kPreviewNext = ":/shell/preview_next.svg";
inline constexpr const char* kPreviewPrevious = ":/shell/preview_previous.svg";
inline constexpr const char* kPreviewOnePage = ":/shell/preview_one_page.svg";
inline constexpr const char* kPreviewTwoPages = ":/shell/preview_two_pages.svg";
inline constexpr const char* kPreviewZoomIn = ":/shell/preview_zoom_in.svg";
inline constexpr const char* kPreviewZoomOut = ":/shell/preview_zoom_out.svg";
}  // namespace ShellImages
