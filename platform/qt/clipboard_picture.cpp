/*
 * Draws an enhanced metafile onto a white RGB32 image of the given size and encodes it as PNG in
 * memory. Only when both succeed do the metafile bytes and the PNG go together onto the clipboard
 * as one QMimeData.
 */
#include "clipboard_picture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include "emf_picture.h"
#include "picture_size_limit.h"

bool PutPictureOnClipboard(std::span<const std::uint8_t> metafile, QSize size) {
    if (metafile.empty() || size.isEmpty() || !PictureSizeAllowed(size.width(), size.height())) return false;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends with its block, so the painting is finished before the image is saved.
        QPainter painter(&image);
        if (!PlayEnhancedMetafile(painter, metafile, QRectF(QPointF(0, 0), size))) return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return false;

    auto* data = new QMimeData;
    data->setData(kMetafileMimeType,
                  QByteArray(reinterpret_cast<const char*>(metafile.data()), static_cast<qsizetype>(metafile.size())));
    data->setData(kPngMimeType, png);
    QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it now
    return true;
}
