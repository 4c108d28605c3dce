/*
 * Draws the print preview's sheets on a grey desk and passes scroll, wheel and click input back
 * through callbacks. The shared PreviewState decides the zoom, the first page on show and how many
 * places are drawn. Scale and SheetSize turn the paper's points into pixels, SheetRect places each
 * sheet, and Sheet renders a page through drawPage_ into a cached image at the screen's pixel
 * ratio. Zoomed, the scroll bars pan in pixels; zoomed out, the vertical bar steps through pages
 * and reports moves through pageChosen. Follow brings the bars and picture up to date with the
 * state.
 */
#include "preview_pages.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace {

const QColor kDeskColour(128, 128, 128);
constexpr int kWheelStep = 120;  // angle delta of one notch, eighths of a degree
constexpr double kPointsPerInch = 72.0;
constexpr int kShadow = 3;  // pixels

}  // namespace

PreviewPages::PreviewPages(const PreviewState& state, const QPageLayout& paper, PageRoutine drawPage,
                           QWidget* parent)
    : QAbstractScrollArea(parent), state_(state), paper_(paper), drawPage_(std::move(drawPage)) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // settingUpBars_ keeps the values set by SetUpScrollBars from being reported as the user's
        // choice. When zoomed, the bar pans and chooses no page.
        if (!settingUpBars_ && !state_.Zoomed() && pageChosen) pageChosen(value);
    });
}

QSizeF PreviewPages::PaperPoints() const { return paper_.fullRectPoints().size(); }

double PreviewPages::Scale(PreviewZoom zoom) const {
    const QSizeF paper = PaperPoints();
    // Zoomed out the sheets shown side by side fit the window; zoomed,
    // the fit of the one sheet is the far end of the scale.
    const int places = zoom == PreviewZoom::Out ? state_.PagesShown() : 1;
    // Two places leave three gaps: one on each side and one between the sheets. The shadow takes
    // its pixels once.
    const double across = (viewport()->width() - (places + 1) * kGap - kShadow) / (places * paper.width());
    const double down = (viewport()->height() - 2 * kGap - kShadow) / paper.height();
    // The floor of 0.01 keeps a tiny or empty viewport from giving a zero or negative scale.
    const double fit = std::max(0.01, std::min(across, down));
    // Screen pixels per point: at 96 dpi a point is 96 / 72 = 1.33 pixels. In shows the paper at
    // this scale, and Middle lies halfway between it and the fit.
    const double actual = logicalDpiX() / kPointsPerInch;
    switch (zoom) {
    case PreviewZoom::Out:
        return fit;
    case PreviewZoom::Middle:
        return (fit + actual) / 2;
    case PreviewZoom::In:
        return actual;
    }
    return fit;
}

QSize PreviewPages::SheetSize() const {
    const double scale = Scale(state_.Zoom());
    const QSizeF paper = PaperPoints();
    // Each side is rounded and kept at one pixel or more, so an image can always be made.
    return QSize(std::max(1, static_cast<int>(std::lround(paper.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(paper.height() * scale))));
}

QRect PreviewPages::SheetRect(int place) const {
    const QSize sheet = SheetSize();
    const int places = state_.PagesShown();
    // The sheets together, centred on the desk when they are smaller.
    const int width = places * sheet.width() + (places + 1) * kGap;
    const int height = sheet.height() + 2 * kGap;
    // When the sheets outgrow the viewport, the spare room is negative and is clamped to 0, so
    // they start at the left or top edge.
    int left = std::max(0, (viewport()->width() - width) / 2);
    int top = std::max(0, (viewport()->height() - height) / 2);
    // Zoomed out the vertical bar counts pages, not pixels.
    if (state_.Zoomed()) {
        left -= horizontalScrollBar()->value();
        top -= verticalScrollBar()->value();
    }
    // Place n starts n sheets and n gaps right of the first. With sheets 300 wide, place 1 starts
    // at left + 2 * kGap + 300.
    return QRect(QPoint(left + kGap + place * (sheet.width() + kGap), top + kGap), sheet);
}

std::optional<int> PreviewPages::PlaceAt(QPoint point) const {
    // Only places that hold a page are checked, so a click on a white place past the last page
    // finds nothing.
    for (int place = 0; place < state_.PagesOnShow(); ++place) {
        if (SheetRect(place).contains(point)) return place;
    }
    return std::nullopt;
}

const QImage& PreviewPages::Sheet(int page) {
    const QSize size = SheetSize();
    const qreal pixelRatio = viewport()->devicePixelRatioF();
    // A new sheet size or pixel ratio makes every cached image wrong, so the cache starts over.
    if (size != sheetsSize_ || pixelRatio != sheetsPixelRatio_) {
        sheets_.clear();
        sheetsSize_ = size;
        sheetsPixelRatio_ = pixelRatio;
    }
    auto found = sheets_.find(page);
    if (found != sheets_.end()) return found->second;
    // Only the sheets on show are kept.
    std::erase_if(sheets_, [this](const auto& kept) {
        return kept.first < state_.CurrentPage() || kept.first >= state_.CurrentPage() + state_.PagesShown();
    });
    // In the screen's own pixels: a high-resolution screen shows the page as
    // sharp as the report window does, not blown up.
    QImage sheet(size * pixelRatio, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(pixelRatio);
    sheet.fill(Qt::white);
    // The page goes over the printable area, as the printer places it.
    const QSizeF paper = PaperPoints();
    const QRectF printable = paper_.paintRectPoints();
    // Points to sheet pixels on each axis, used to scale the printable rectangle into drawRect.
    const double across = size.width() / paper.width();
    const double down = size.height() / paper.height();
    CPrintInfo info;
    info.preview = true;
    info.minPage = state_.FirstPage();
    info.maxPage = state_.LastPage();
    info.currentPage = page;
    info.drawRect = {static_cast<int>(std::lround(printable.left() * across)),
                     static_cast<int>(std::lround(printable.top() * down)),
                     static_cast<int>(std::lround(printable.right() * across)),
                     static_cast<int>(std::lround(printable.bottom() * down))};
    {
        // The painter ends with the block, before the image is moved into the cache.
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (drawPage_) drawPage_(painter, info);
    }
    return sheets_.emplace(page, std::move(sheet)).first->second;
}

void PreviewPages::Follow(std::optional<QPointF> centre) {
    SetUpScrollBars();
    if (centre && state_.Zoomed()) {
        const QSize sheet = SheetSize();
        // centre is a fraction of the sheet: 0.5 across a 600-pixel sheet puts kGap + 300 at the
        // middle of the viewport.
        horizontalScrollBar()->setValue(kGap + static_cast<int>(centre->x() * sheet.width()) - viewport()->width() / 2);
        verticalScrollBar()->setValue(kGap + static_cast<int>(centre->y() * sheet.height()) - viewport()->height() / 2);
    }
    viewport()->update();
}

void PreviewPages::SetUpScrollBars() {
    settingUpBars_ = true;
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    if (state_.Zoomed()) {
        // Panning over the one sheet and its desk, in pixels.
        const QSize total = SheetSize() + QSize(2 * kGap + kShadow, 2 * kGap + kShadow);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        across->setRange(0, std::max(0, total.width() - viewport()->width()));
        across->setPageStep(viewport()->width());
        // A single step moves a hundredth of the whole area, and at least one pixel.
        across->setSingleStep(std::max(1, total.width() / 100));
        down->setRange(0, std::max(0, total.height() - viewport()->height()));
        down->setPageStep(viewport()->height());
        down->setSingleStep(std::max(1, total.height() / 100));
    } else {
        // One step of the bar per page, from the first page to the last
        // one that can lead the spread.
        const PageScrollBar bar = state_.ScrollBar();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(bar.shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        across->setRange(0, 0);
        down->setRange(bar.minimum, bar.maximum);
        down->setPageStep(bar.pageStep);
        down->setSingleStep(1);
        // The value is set after the range, so it is checked against the new range rather than an
        // old one.
        down->setValue(bar.value);
    }
    settingUpBars_ = false;
}

void PreviewPages::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kDeskColour);
    // Every place is drawn, even one past the last page, so a short final spread keeps its layout.
    for (int place = 0; place < state_.PagesShown(); ++place) {
        const QRect sheet = SheetRect(place);
        // The shadow is the sheet shifted kShadow pixels right and down. It is painted first, so
        // the sheet covers all of it but the edges.
        painter.fillRect(sheet.translated(kShadow, kShadow), Qt::black);
        if (place < state_.PagesOnShow()) {
            painter.drawImage(sheet.topLeft(), Sheet(state_.CurrentPage() + place));
        } else {
            painter.fillRect(sheet, Qt::white);  // a place past the last page
        }
        painter.setPen(Qt::black);
        // Shrunk by one pixel because drawRect with a one-pixel pen reaches one pixel past the
        // rectangle's right and bottom.
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    }
}

void PreviewPages::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The fit scale depends on the viewport's size, so the bars are set up again after every
    // resize.
    SetUpScrollBars();
}

// SheetRect reads the bar values whenever it paints, so scrolling needs only a repaint, not a
// pixel move.
void PreviewPages::scrollContentsBy(int, int) { viewport()->update(); }

void PreviewPages::wheelEvent(QWheelEvent* event) {
    // Deltas are summed until they make whole notches: 60 and then 90 give one step of 120 and
    // keep 30.
    wheelRemainder_ += event->angleDelta().y();
    while (std::abs(wheelRemainder_) >= kWheelStep) {
        const int step = wheelRemainder_ > 0 ? kWheelStep : -kWheelStep;
        wheelRemainder_ -= step;
        if (wheelStep) wheelStep(step);
    }
    event->accept();
}

void PreviewPages::mousePressEvent(QMouseEvent* event) {
    // Only the left button is reported, with the point in viewport coordinates as PlaceAt expects.
    if (event->button() == Qt::LeftButton && clicked) clicked(event->position().toPoint());
    event->accept();
}
