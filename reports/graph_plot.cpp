/*
 * Holds the plot's settings and works out its layout. Each setter stores its value and raises the
 * redraw flag, which Render checks and the window clears after a paint. PrepareDC puts the default
 * font, colours, brush and pen in force. Layout then measures text in the fonts it selects to size
 * the legend band and sets the plot rectangle's right and bottom edges, which drawing maps data
 * onto, so both run on a context before anything is drawn.
 */
#include "graph_plot.h"

#include <algorithm>

namespace {

constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;
// 900 tenths is ninety degrees, so the Y title and the category names run upward.
constexpr int kUpwards = 900;  // escapement in tenths of a degree

// The tick and exponent fonts: quality 2 (proof), variable pitch, Swiss.
LogFont TickFont(const char* face, int height) {
    LogFont font;
    font.SetFaceName(face);
    font.height = height;
    font.weight = kNormalWeight;
    font.quality = 2;
    font.pitchAndFamily = 18;
    return font;
}

// The title and category fonts: TrueType output precision, embedded clip
// precision, proof quality.
LogFont TitleFont(int height, int weight, int escapement) {
    LogFont font;
    font.SetFaceName("Arial");
    font.height = height;
    font.weight = weight;
    font.escapement = escapement;
    font.outPrecision = 4;
    font.clipPrecision = 32;
    font.quality = 2;
    return font;
}

// Legend rows are as high as this text in the tick font, plus 5.
constexpr const char* kLegendProbe = "proBa jedNog";
constexpr int kLegendRowPadding = 5;
// Category names may reach this far into the bottom margin. A widest name of 120 gives a band of
// 85, and its box, starting 5 below the plot, then ends 5 pixels above the client's bottom.
constexpr int kCategoryBandOverlap = 45;

}  // namespace

GraphPlot::GraphPlot(IPrompt& prompt, ITextMeasurer& measurer)
    : prompt_(prompt),
      measurer_(measurer),
      tickFont_(TickFont("Arial", -13)),
      // A superscript three quarters of the tick labels' size.
      exponentFont_(TickFont("MS Sans Serif", -10)),
      titleFont_(TitleFont(-16, kBoldWeight, 0)),
      xTitleFont_(TitleFont(-14, kBoldWeight, 0)),
      yTitleFont_(TitleFont(-14, kBoldWeight, kUpwards)),
      categoryFont_(TitleFont(-13, kNormalWeight, kUpwards)) {}

void GraphPlot::SetDataFile(const char* path) {
    // A null path is kept as an empty name.
    dataFile_ = path != nullptr ? path : "";
    redraw_ = true;
}

void GraphPlot::AddCurve(const GraphCurve& curve) {
    curves_.push_back(curve);
    redraw_ = true;
}

void GraphPlot::SetGraphTitle(const std::string& title) {
    graphTitle_ = title;
    redraw_ = true;
}

void GraphPlot::SetXAxisTitle(const std::string& title) {
    xAxisTitle_ = title;
    redraw_ = true;
}

void GraphPlot::SetYAxisTitle(const std::string& title) {
    yAxisTitle_ = title;
    redraw_ = true;
}

void GraphPlot::SetGraphType(int type) {
    graphType_ = type;
    redraw_ = true;
}

void GraphPlot::SetRange(float xmin, float xmax, float ymin, float ymax) {
    fixed_ = {xmin, xmax, ymin, ymax};
    automatic_ = false;
    redraw_ = true;
}

void GraphPlot::SetAutoScale(bool automatic) {
    automatic_ = automatic;
    redraw_ = true;
}

// Narrowed to float, so the stored doubles lose precision on the way out.
void GraphPlot::GetStoredRange(float& xmin, float& xmax, float& ymin, float& ymax) const {
    const GraphRange& range = automatic_ ? automaticRange_ : fixed_;
    xmin = static_cast<float>(range.xmin);
    xmax = static_cast<float>(range.xmax);
    ymin = static_cast<float>(range.ymin);
    ymax = static_cast<float>(range.ymax);
}

void GraphPlot::SetBackgroundColor(ColorRef color) {
    backgroundColor_ = color;
    redraw_ = true;
}

void GraphPlot::SetGridLines(bool horizontal, bool vertical) {
    horizontalGrid_ = horizontal;
    verticalGrid_ = vertical;
    redraw_ = true;
}

void GraphPlot::SetClientSize(Size size) {
    client_ = size;
    redraw_ = true;
}

const std::vector<float>* GraphPlot::Column(int index) const {
    auto found = values_.find(index);
    return found != values_.end() ? &found->second : nullptr;
}

// The solid background brush fills the next shape drawn, such as the client-sized rectangle the
// metafile export starts with.
void GraphPlot::PrepareDC(DrawingContext& dc) const {
    dc.SelectFont(tickFont_);
    dc.SetTextAlign(TextAlign::Left | TextAlign::Baseline);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextColor(kBlack);
    dc.SelectBrush({BrushStyle::Solid, backgroundColor_, 0});
    dc.SelectPen({PenStyle::Solid, {0, 0}, kBlack});
}

void GraphPlot::Layout(DrawingContext& dc) {
    legendHeight_ = 0;
    legendRowHeight_ = 0;
    legendRows_ = 0;
    // A single curve needs no legend, so the band then holds only category names, and only for a
    // category plot. With two or more curves the legend takes the band even in a category plot.
    if (curves_.size() < 2) {
        if (graphType_ == GraphType::Categories) {
            LogFont previous = dc.SelectFont(categoryFont_);
            int widest = 0;
            for (const std::string& name : categories_) widest = std::max(widest, dc.GetTextExtent(name).cx);
            dc.SelectFont(previous);
            if (widest > kCategoryBandOverlap) widest -= kCategoryBandOverlap;
            legendHeight_ = legendRowHeight_ = widest + 10;
            legendRows_ = 1;
        }
    } else {
        LogFont previous = dc.SelectFont(tickFont_);
        legendRowHeight_ = dc.GetTextExtent(kLegendProbe).cy + kLegendRowPadding;
        dc.SelectFont(previous);
        // Rows round up: 5 curves in 4 columns give (5 + 3) / 4 = 2 rows.
        legendRows_ = static_cast<int>((curves_.size() + kLegendColumns - 1) / kLegendColumns);
        legendHeight_ = legendRows_ * legendRowHeight_;
    }
    // The band is taken off the plot's bottom, so the plot shrinks as legend rows are added.
    right_ = client_.cx - kRightMargin;
    bottom_ = client_.cy - kBottomMargin - legendHeight_;
}
