/*
 * Paints a GraphPlot in a Qt widget. Each paint brings an off-screen surface up to date, loading
 * the data and rendering only while the redraw flag is set. It then copies the surface to the
 * screen and draws the titles and legend over it, so the overlay is redrawn on every paint. The
 * bitmap export redraws the plot at one pixel per logical pixel, adds the overlay and writes the
 * pixels. The metafile export renders through the plot once the surface has been fitted to the
 * window's size.
 */
#include "graph_wnd.h"

#include <cerrno>
#include <vector>

#include <QPainter>

#include "bmp_file.h"
#include "prompt_service.h"
#include "qt_colors.h"
#include "qt_drawing_context.h"
#include "replacement_file.h"

PromptAnswer GraphWndServices::QueuedPrompt::MessageBox(std::string_view text, std::string_view caption,
                                                        PromptIcon icon, PromptButtons buttons) {
    PromptService& prompts = prompts_;
    // Text and caption are copied into strings, since the views may no longer be valid when the
    // queued call runs.
    QMetaObject::invokeMethod(
        &context_,
        [&prompts, text = std::string(text), caption = std::string(caption), icon, buttons] {
            prompts.MessageBox(text, caption, icon, buttons);
        },
        Qt::QueuedConnection);
    // The user's answer never comes back: callers get Ok whatever buttons are shown.
    return PromptAnswer::Ok;
}

CGraphWnd::CGraphWnd(PromptService& prompts, QWidget* parent)
    : QWidget(parent), GraphWndServices(*this, prompts), GraphPlot(queuedPrompt_, screenMeasurer_) {
    SetNotifySink([this](unsigned message) {
        // Queued, so the signal's receivers run after the current call has returned rather than
        // inside it.
        QMetaObject::invokeMethod(this, [this, message] { emit Notify(message); }, Qt::QueuedConnection);
    });
}

void CGraphWnd::FitSurface() {
    const qreal pixelRatio = devicePixelRatioF();
    if (surface_.deviceIndependentSize() == QSizeF(size()) && surface_.devicePixelRatio() == pixelRatio) return;
    // In the screen's own pixels, so that a high-resolution screen shows
    // the plot sharp rather than blown up.
    surface_ = QImage(size() * pixelRatio, QImage::Format_RGB32);
    surface_.setDevicePixelRatio(pixelRatio);
    surface_.fill(ToQColor(GetBackgroundColor()));
    SetClientSize({width(), height()});
}

void CGraphWnd::UpdateSurface() {
    FitSurface();
    if (!IsLoaded()) LoadData();
    // A widget of zero size has a null image and nothing to render into.
    if (!NeedsRedraw() || surface_.isNull()) return;
    QPainter painter(&surface_);
    QtDrawingContext dc(painter);
    PrepareDC(dc);
    Layout(dc);
    Render(dc);
}

void CGraphWnd::DrawOverlay(QPainter& painter) {
    QtDrawingContext dc(painter);
    PrepareDC(dc);
    Layout(dc);
    DrawTitles(dc);
    if (LegendHeight() > 0) DrawLegend(dc);
}

void CGraphWnd::paintEvent(QPaintEvent*) {
    UpdateSurface();
    QPainter screen(this);
    screen.drawImage(0, 0, surface_);
    DrawOverlay(screen);
    // Until the file is there nothing was rendered: the next paint renders.
    if (IsLoaded()) ClearRedraw();
}

void CGraphWnd::resizeEvent(QResizeEvent*) { FitSurface(); }

bool CGraphWnd::SaveMetafile(const char* path) {
    FitSurface();
    return GraphPlot::SaveMetafile(path);
}

std::vector<std::uint8_t> CGraphWnd::RecordMetafile() {
    FitSurface();
    return RenderMetafile();
}

QImage CGraphWnd::ExportImage() {
    UpdateSurface();
    if (IsLoaded()) ClearRedraw();
    if (surface_.isNull() || surface_.devicePixelRatio() == 1.0) return surface_.copy();
    // A file gets one pixel per logical pixel whatever the screen: the plot
    // is drawn again for it.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(ToQColor(GetBackgroundColor()));
    if (IsLoaded()) {
        QPainter painter(&image);
        QtDrawingContext dc(painter);
        PrepareDC(dc);
        Layout(dc);
        // Render draws only with the flag set. The flag is cleared again afterwards because the
        // surface was just brought up to date.
        RequestRedraw();
        Render(dc);
        ClearRedraw();
    }
    return image;
}

bool CGraphWnd::SaveBitmap(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    QImage image = ExportImage();
    if (image.isNull()) return false;
    {
        // The painter ends with this scope, before the pixels are read.
        QPainter painter(&image);
        DrawOverlay(painter);
    }
    std::vector<ColorRef> pixels;
    // Multiplied as size_t so that a large image's pixel count cannot overflow int.
    pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) pixels.push_back(Rgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    }
    try {
        WriteBmpFile(path, image.width(), image.height(), pixels);
        return true;
    } catch (const FileWriteError& failure) {
        errno = failure.SystemError();
        return false;
    }
}
