// The axes: tick labels and grid lines, the category names of a category
// plot, and the powers of ten the tick labels leave out.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "graph_plot.h"
#include "text_in_rect.h"

namespace {

// No axis ever needs more ticks; the cap ends the loops whatever the range.
constexpr int kMaxTicks = 1000;
constexpr ColorRef kGridColor = 0x808080;
constexpr std::int32_t kDotPen = 2;

std::string Label(double value, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The index of the highest tick at or below `max`: a quotient a hair below
// a whole number counts as that number.
double HighestTick(double max, double step) {
    double n = max / step;
    double k = std::ceil(n) - n <= 0.01 ? std::ceil(n) : n;
    return std::trunc(k);
}

LogPen GridPen() { return {kDotPen, {0, 0}, kGridColor}; }

}  // namespace

bool GraphPlot::DrawAxes(const GraphRange& range, DrawingContext& dc) {
    const double xExtent = range.xmax - range.xmin;
    const double yExtent = range.ymax - range.ymin;
    if (!(std::isfinite(xExtent) && xExtent > 0.0 && std::isfinite(yExtent) && yExtent > 0.0)) return false;

    LogFont previousFont = dc.SelectFont(tickFont_);
    TickStep xStep = ChooseStep(range.xmin, range.xmax, 1);
    TickStep yStep = ChooseStep(range.ymin, range.ymax, 0);
    if (xStep.mantissa <= 0.0) {
        xStep.mantissa = xExtent / 5.0;
        NormalizeStep(xStep);
    }
    if (yStep.mantissa <= 0.0) {
        yStep.mantissa = yExtent / 5.0;
        NormalizeStep(yStep);
    }
    if (graphType_ == GraphType::Categories) {
        DrawCategoryNames(range, dc);
    } else {
        DrawTicks(range, xStep, Axis::X, dc);
    }
    DrawTicks(range, yStep, Axis::Y, dc);
    DrawExponents(xStep, yStep, dc);
    dc.SelectFont(previousFont);
    return true;
}

void GraphPlot::DrawTicks(const GraphRange& range, const TickStep& step, Axis axis, DrawingContext& dc) {
    const bool horizontal = axis == Axis::X;
    const double min = horizontal ? range.xmin : range.ymin;
    const double max = horizontal ? range.xmax : range.ymax;
    const double stepValue = std::pow(10.0, step.power) * step.mantissa;
    if (!(stepValue > 0.0 && std::isfinite(stepValue))) return;
    dc.SetTextAlign(horizontal ? TextAlign::Center | TextAlign::Top : TextAlign::Right | TextAlign::Baseline);
    std::vector<Tick> ticks;
    double k = HighestTick(max, stepValue);
    for (int tick = 0; tick < kMaxTicks && min <= k * stepValue; ++tick, k -= 1.0) {
        ticks.push_back({k, Label(k * step.mantissa, step.decimals)});
    }
    const double pixelsPerStep =
        stepValue * (horizontal ? (right_ - kLeft) / (max - min) : (bottom_ - kTop) / (max - min));
    const double stride = TickStride(ticks, stepValue, pixelsPerStep, axis, dc);
    for (const Tick& tick : ticks) {
        if (std::fmod(tick.index, stride) != 0.0) continue;
        const double value = tick.index * stepValue;
        const PixelPoint p = ToScreen(range, horizontal ? value : 0.0, horizontal ? 0.0 : value, Clamp::Yes);
        const int x = static_cast<int>(p.x);
        const int y = static_cast<int>(p.y);
        // The X ticks carry the vertical grid lines, the Y ticks the
        // horizontal ones.
        if (horizontal ? verticalGrid_ : horizontalGrid_) {
            LogPen previous = dc.SelectPen(GridPen());
            dc.MoveTo(horizontal ? Point{x, kTop} : Point{kLeft, y});
            dc.LineTo(horizontal ? Point{x, bottom_} : Point{right_, y});
            dc.SelectPen(previous);
        }
        dc.TextOut(horizontal ? Point{x, bottom_ + 5} : Point{kLeft - 5, y + 5}, tick.label);
    }
}

double GraphPlot::TickStride(const std::vector<Tick>& ticks, double stepValue, double pixelsPerStep, Axis axis,
                             DrawingContext& dc) const {
    // Labels side by side on the X axis need their widths, stacked on the Y
    // axis their heights; a digit's width keeps neighbours apart.
    const Size digit = dc.GetTextExtent("0");
    int extent = 0;
    for (const Tick& tick : ticks) {
        const Size size = dc.GetTextExtent(tick.label);
        extent = std::max(extent, axis == Axis::X ? size.cx : size.cy);
    }
    const double needed = extent + digit.cx;
    // Strides that keep the labels on round values: 1, 2, 5, 10, 20, ... of
    // a step, or 1, 2, 4, 10, 20, ... of a step of a quarter or three
    // quarters, so that 0.25 thins to 0.5 and 1.
    const double leading = stepValue / std::pow(10.0, std::floor(std::log10(stepValue)));
    const bool quarter = std::fabs(leading - 2.5) < 1e-6 || std::fabs(leading - 7.5) < 1e-6;
    const double multiples[] = {1.0, 2.0, quarter ? 4.0 : 5.0};
    // No stride beyond the count of ticks: every run of that many ticks
    // holds one that is kept.
    const double most = std::max<double>(1.0, static_cast<double>(ticks.size()));
    double stride = 1.0;
    for (double decade = 1.0; decade <= most; decade *= 10.0) {
        for (double multiple : multiples) {
            const double candidate = multiple * decade;
            if (candidate > most) return stride;
            stride = candidate;
            if (stride * pixelsPerStep >= needed) return stride;
        }
    }
    return stride;
}

void GraphPlot::DrawCategoryNames(const GraphRange& range, DrawingContext& dc) {
    const double xscale = (right_ - kLeft) / (range.xmax - range.xmin);
    const double x0 = ToScreen(range, 0.0, 0.0, Clamp::Yes).x;
    LogFont previous = dc.SelectFont(categoryFont_);
    dc.SetTextAlign(TextAlign::Right | TextAlign::Top);
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        Size extent = dc.GetTextExtent(categories_[i]);
        Rect box;
        box.left = static_cast<int>(std::clamp(x0 + static_cast<double>(i) * xscale + xscale / 3.0, -1e9, 1e9));
        box.top = bottom_ + 5;
        box.right = box.left + extent.cy;
        box.bottom = bottom_ + extent.cx + 5;
        DrawTextInRect(dc, box, categories_[i], TextPlace::Start, TextPlace::Start);
    }
    dc.SelectFont(previous);
}

void GraphPlot::DrawExponents(const TickStep& xStep, const TickStep& yStep, DrawingContext& dc) {
    if (yStep.power != 0) {
        dc.SetTextAlign(TextAlign::Right | TextAlign::Baseline);
        dc.TextOut({kLeft - 5, kTop - 10}, "x10");
        LogFont previous = dc.SelectFont(exponentFont_);
        dc.SetTextAlign(TextAlign::Left | TextAlign::Baseline);
        dc.TextOut({kLeft - 5, kTop - 20}, std::to_string(yStep.power));
        dc.SelectFont(previous);
    }
    if (xStep.power != 0) {
        dc.SetTextAlign(TextAlign::Left | TextAlign::Top);
        const Point x10{right_ - 20, bottom_ + 25};
        dc.TextOut(x10, "x10");
        // The power follows the "x10" as wide as the tick font draws it.
        const int powerLeft = x10.x + dc.GetTextExtent("x10").cx;
        LogFont previous = dc.SelectFont(exponentFont_);
        dc.SetTextAlign(TextAlign::Left | TextAlign::Baseline);
        dc.TextOut({powerLeft, bottom_ + 28}, std::to_string(xStep.power));
        dc.SelectFont(previous);
    }
}
