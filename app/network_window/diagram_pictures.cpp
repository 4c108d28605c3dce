/*
 * Draws the whole diagram over its background into three targets: a recorded picture for printing,
 * an enhanced metafile and an RGB bitmap. Each is sized from the model's bounding rectangle grown
 * by a margin. WriteDiagramPicture picks the metafile or the bitmap by the file's format. A bitmap
 * is checked against the picture size limits before any image is allocated, so an oversized one
 * throws before memory is taken.
 */
#include "diagram_pictures.h"

#include <climits>

#include <QFile>
#include <QPainter>

#include "bmp_file.h"
#include "emf_drawing_context.h"
#include "model_interface.h"
#include "picture_size_limit.h"
#include "qt_drawing_context.h"
#include "replacement_file.h"

namespace {

// Saturating addition for a non-negative step: a sum past INT_MAX stays at INT_MAX.
int Grown(int value, int by) { return value > INT_MAX - by ? INT_MAX : value + by; }

// The background over `ground`, then the diagram; labels lie over the
// diagram, not on boxes of the background colour.
void DrawOnBackground(DrawingContext& dc, IModel& model, const Rect& ground) {
    const ColorRef background = model.GetBackgroundColor();
    // The pen has the background colour too, so the filled rectangle shows no outline of another
    // colour.
    dc.SelectPen({PenStyle::Solid, {0, 0}, background});
    dc.SelectBrush({BrushStyle::Solid, background, 0});
    dc.Rectangle(ground);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    model.Draw(dc, nullptr);
}

}  // namespace

Rect DiagramExtent(IModel& model, int margin) {
    Rect bounds{0, 0, 100, 100};
    model.GetBoundingRect(bounds);
    // The bounding rectangle's left and top are dropped, so every extent starts at the origin.
    return {0, 0, Grown(bounds.right, margin), Grown(bounds.bottom, margin)};
}

RecordedPicture RecordDiagram(IModel& model, ITextMeasurer& measurer) {
    const Rect extent = DiagramExtent(model, kPrintMargin);
    PictureRecorder recorder(measurer, {extent.right, extent.bottom});
    DrawOnBackground(recorder, model, extent);
    return recorder.Finish();
}

Size DiagramMetafileSize(IModel& model) {
    const Rect extent = DiagramExtent(model, kMetafileMargin);
    // The writer's bounds end one unit inside its frame.
    return {Grown(extent.right, 1), Grown(extent.bottom, 1)};
}

DiagramMetafile RecordDiagramMetafile(IModel& model, ITextMeasurer& measurer, IPictureRasteriser& rasteriser) {
    const Size frame = DiagramMetafileSize(model);
    EmfDrawingContext emf(measurer, frame, &rasteriser);
    // The background fills the whole frame, which is one unit wider and taller than the extent.
    DrawOnBackground(emf, model, {0, 0, frame.cx, frame.cy});
    return {emf.Finish(), frame};
}

std::optional<std::string> PictureSizeRefusal(Size pixels) {
    if (PictureSizeAllowed(pixels.cx, pixels.cy)) return std::nullopt;
    return "The picture would be " + std::to_string(pixels.cx) + " x " + std::to_string(pixels.cy) +
           " pixels: too large (at most " + std::to_string(kMostPicturePixelsASide) + " pixels a side and " +
           std::to_string(kMostPicturePixelBytes / (1024 * 1024)) + " MB)!";
}

QImage DrawDiagramBitmap(IModel& model) {
    const Rect extent = DiagramExtent(model, kPrintMargin);
    if (auto refusal = PictureSizeRefusal({extent.right, extent.bottom})) throw PictureTooLarge(*refusal);
    QImage image(extent.right, extent.bottom, QImage::Format_RGB32);
    // QImage gives a null image when it cannot allocate the pixels.
    if (image.isNull()) throw PictureTooLarge("Not enough memory for a picture of the diagram!");
    QPainter painter(&image);
    {
        QtDrawingContext dc(painter);
        DrawOnBackground(dc, model, extent);
    }
    // The drawing context was destroyed in the scope above, so it is gone before the painter ends.
    painter.end();
    return image;
}

void WriteDiagramPicture(IModel& model, const PictureFile& file, ITextMeasurer& measurer,
                         IPictureRasteriser& rasteriser) {
    const std::filesystem::path path(QFile::encodeName(file.path).toStdString());
    if (file.format == PictureFormat::Metafile) {
        WriteFileReplacing(path, RecordDiagramMetafile(model, measurer, rasteriser).bytes);
        return;
    }
    const QImage image = DrawDiagramBitmap(model);
    // The lambda borrows the image, which outlives the write, and reads each RGB32 scan line as
    // 32-bit pixels.
    WriteBmpFileFromRows(path, image.width(), image.height(), [&image](int row) {
        return reinterpret_cast<const std::uint32_t*>(image.constScanLine(row));
    });
}
