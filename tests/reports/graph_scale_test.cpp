/*
 * Tests GraphPlot's axis ticks and labels, grid lines, range checks and automatic range,
 * data-to-pixel mapping, segment clipping and curve markers. Each test draws into a
 * RecordingDrawingContext, which records each call with its points, text and drawing state. Most
 * tests clear dc.calls before each draw, so only that draw's calls are examined. Text calls are
 * told apart by their anchor point or alignment, and Line calls by their endpoints and pen. The
 * kL/kT/kR/kB rectangle holds until Layout runs; the test that calls Layout reads the right and
 * bottom edges back from the plot.
 */
#include <algorithm>
#include <cfloat>
#include <limits>
#include <vector>

#include "graph_fixture.h"

namespace {

// The plot rectangle without a layout: left 95, top 40, right 500, bottom 350.
constexpr int kL = 95, kT = 40, kR = 500, kB = 350;

// Keeps, in recording order, the text of every Text call whose first point passes `where`.
// Expected label lists must therefore follow the order the plot draws them in, highest value
// first.
std::vector<std::string> TextsAt(const RecordingDrawingContext& dc, auto where) {
    std::vector<std::string> texts;
    for (const auto& call : dc.Of(RecordingDrawingContext::Op::Text)) {
        if (where(call.points[0])) texts.push_back(call.text);
    }
    return texts;
}

TEST_F(GraphPlotTest, AxesLabelTicksByTheChosenStep) {
    struct Case {
        GraphRange range;
        std::vector<std::string> xLabels;
        std::vector<std::string> yLabels;
    };
    // Each range picks its own step and label format. 0..10 steps by 1 with bare integers, 0..0.5
    // by 0.1 with two decimals, and 0..2 by 0.25. In the 0..1e6 case the labels run 0..10 and the
    // power of ten is drawn apart from them; its Y labels are not checked.
    const Case cases[] = {
        {{0, 10, 0, 0.5},
         {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"},
         {"0.50", "0.40", "0.30", "0.20", "0.10", "0.00"}},
        {{0, 2, 0, 10},
         {"2.00", "1.75", "1.50", "1.25", "1.00", "0.75", "0.50", "0.25", "0.00"},
         {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}},
        {{0, 1e6, 0, 10}, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}, {}},
    };
    for (const Case& c : cases) {
        // Each case has a different xmax, so it alone names the failing case.
        SCOPED_TRACE(c.range.xmax);
        dc.calls.clear();
        ASSERT_TRUE(plot.DrawAxes(c.range, dc));
        // X labels are anchored 5 pixels below the plot; a text anchored at the Y label column on
        // that row is excluded from them.
        EXPECT_EQ(TextsAt(dc, [](Point p) { return p.y == kB + 5 && p.x != kL - 5; }), c.xLabels);
        if (!c.yLabels.empty()) {
            // Y labels are anchored 5 pixels left of the plot; the texts 10 and 20 pixels above
            // the top in that column are not tick labels and are left out.
            EXPECT_EQ(TextsAt(dc, [](Point p) { return p.x == kL - 5 && p.y != kT - 10 && p.y != kT - 20; }),
                      c.yLabels);
        }
    }
    // The last case leaves 10^5 out of its X labels.
    auto texts = dc.Of(RecordingDrawingContext::Op::Text);
    // dc still holds only the last case's calls, the 0..1e6 range. Its multiplier is anchored 20
    // pixels left of the right edge and 25 below the bottom.
    auto x10 = std::find_if(texts.begin(), texts.end(), [](auto& call) { return call.text == "x10"; });
    ASSERT_NE(x10, texts.end());
    EXPECT_EQ(x10->points[0], (Point{kR - 20, kB + 25}));
    // The exponent is taken as the first text drawn in the face named here.
    auto power = std::find_if(texts.begin(), texts.end(),
                              [](auto& call) { return call.state.font.FaceName() == "MS Sans Serif"; });
    ASSERT_NE(power, texts.end());
    EXPECT_EQ(power->text, "5");
    // Raised after the "x10" as the tick font measures it, at a size that
    // can be read beside the tick labels.
    EXPECT_EQ(power->points[0], (Point{kR - 20 + FixedMetricMeasurer::Extent(x10->state.font, "x10").cx, kB + 28}));
    // The exponent's font height must be at least three quarters of the multiplier's; std::abs is
    // taken because a font height may carry either sign.
    EXPECT_GE(std::abs(power->state.font.height) * 4, std::abs(x10->state.font.height) * 3);
}

// Tick labels, measured in the font drawn, never touch their neighbours:
// a narrow plot or a larger font draws every second, fourth or fifth tick,
// on round values, with its grid line.
TEST_F(GraphPlotTest, TickLabelsKeepApartByTheirMeasuredSize) {
    // textPercent scales the context's text, so one range can be checked at several client sizes
    // and text sizes.
    struct Case {
        GraphRange range;
        Size client;
        int textPercent;
        std::vector<std::string> xLabels;  // empty: not checked label by label
    };
    const Case cases[] = {
        // A PV curve's load axis in the graph window at its first size.
        {{26, 28, 0.9, 1.05},
         {620, 300},
         100,
         {"28.00", "27.75", "27.50", "27.25", "27.00", "26.75", "26.50", "26.25", "26.00"}},
        {{26, 28, 0.9, 1.05}, {400, 300}, 150, {"28.00", "27.50", "27.00", "26.50", "26.00"}},
        {{26, 28, 0.9, 1.05}, {250, 200}, 150, {"28.00", "27.00", "26.00"}},
        {{0, 10, 0, 10}, {240, 200}, 100, {"10", "8", "6", "4", "2", "0"}},
        {{0, 10, 0, 10}, {240, 200}, 150, {}},
        {{-0.002, 0.003, -1e5, 2e5}, {300, 180}, 150, {}},
        {{0, 1e6, 0, 1}, {180, 160}, 200, {}},
    };
    // Layout runs after the client size and text scale change, so the right and bottom edges are
    // read back from the plot instead of using kR and kB.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.xmin << ".." << c.range.xmax << " " << c.client.cx << " "
                                        << c.textPercent << "%");
        plot.SetClientSize(c.client);
        dc.textPercent = c.textPercent;
        plot.Layout(dc);
        const int right = plot.PlotRight(), bottom = plot.PlotBottom();
        dc.calls.clear();
        ASSERT_TRUE(plot.DrawAxes(c.range, dc));
        std::vector<RecordingDrawingContext::Call> xLabels, yLabels;
        for (const auto& call : dc.Of(RecordingDrawingContext::Op::Text)) {
            // X labels are centred over their tick, Y labels right-aligned on their baseline; the
            // "x10" multiplier shares the Y alignment and is dropped.
            if (call.state.textAlign == (TextAlign::Center | TextAlign::Top)) xLabels.push_back(call);
            if (call.state.textAlign == (TextAlign::Right | TextAlign::Baseline) && call.text != "x10") {
                yLabels.push_back(call);
            }
        }
        // With at least two labels on each axis, the neighbour checks below compare something.
        ASSERT_GE(xLabels.size(), 2u);
        ASSERT_GE(yLabels.size(), 2u);
        // The size comes from the font each label was drawn in, after dc.Scaled, so the gap check
        // follows the text scale.
        auto extent = [&](const RecordingDrawingContext::Call& call) {
            return dc.Scaled(FixedMetricMeasurer::Extent(call.state.font, call.text));
        };
        // Drawn from the highest value down: right to left, bottom to top.
        for (std::size_t i = 1; i < xLabels.size(); ++i) {
            // A centred label spans x - cx/2 to x + cx - cx/2, so odd widths split the same way on
            // both sides. For example, cx 31 at x 200 gives 185..216. The strict comparison keeps
            // at least one pixel between neighbours.
            const int leftOfHigher = xLabels[i - 1].points[0].x - extent(xLabels[i - 1]).cx / 2;
            const int rightOfLower = xLabels[i].points[0].x + extent(xLabels[i]).cx - extent(xLabels[i]).cx / 2;
            EXPECT_GT(leftOfHigher, rightOfLower) << xLabels[i].text;
        }
        for (std::size_t i = 1; i < yLabels.size(); ++i) {
            // Consecutive Y baselines must lie further apart than a label's height.
            EXPECT_GT(yLabels[i].points[0].y - yLabels[i - 1].points[0].y, extent(yLabels[i]).cy) << yLabels[i].text;
        }
        if (!c.xLabels.empty()) {
            std::vector<std::string> texts;
            for (const auto& call : xLabels) texts.push_back(call.text);
            EXPECT_EQ(texts, c.xLabels);
        }
        // One vertical grid line per X label.
        std::size_t upright = 0;
        for (const auto& line : dc.Of(RecordingDrawingContext::Op::Line)) {
            // A line counts as a vertical grid line when it runs straight from kT to the laid-out
            // bottom; the boolean adds 0 or 1. This assumes Layout leaves the top at kT.
            upright += line.points[0].x == line.points[1].x && line.points[0].y == kT && line.points[1].y == bottom;
        }
        // A skipped tick loses its grid line as well as its label.
        EXPECT_EQ(upright, xLabels.size());
        // The highest X label may sit at most one pixel right of the plot's right edge.
        EXPECT_LE(xLabels.front().points[0].x, right + 1);
    }
}

// The four flag combinations are each checked for both directions of grid line.
TEST_F(GraphPlotTest, GridLinesFollowTheirFlags) {
    struct Case {
        bool horizontal;
        bool vertical;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical);
        plot.SetGridLines(c.horizontal, c.vertical);
        dc.calls.clear();
        ASSERT_TRUE(plot.DrawAxes({0, 10, 0, 10}, dc));
        int across = 0;
        int upright = 0;
        for (const auto& line : dc.Of(RecordingDrawingContext::Op::Line)) {
            // Only lines in this pen count, so axis lines and ticks drawn in other pens are
            // ignored.
            if (line.state.pen != LogPen{2, {0, 0}, 0x808080}) continue;
            across += line.points[0].y == line.points[1].y && line.points[0].x == kL && line.points[1].x == kR;
            upright += line.points[0].x == line.points[1].x && line.points[0].y == kT && line.points[1].y == kB;
        }
        // Ticks 0 to 10 by 1 on both axes.
        EXPECT_EQ(across, c.horizontal ? 11 : 0);
        // With no layout, vertical grid lines span exactly kT..kB.
        EXPECT_EQ(upright, c.vertical ? 11 : 0);
        // The tick labels stay.
        EXPECT_EQ(dc.Of(RecordingDrawingContext::Op::Text).size(), 22u);
    }
}

// Rejected: zero extent, reversed bounds, an infinite bound, and a width that overflows to
// infinity, such as -DBL_MAX..DBL_MAX. Every such call must return false before drawing anything.
TEST_F(GraphPlotTest, AxesNeedFinitePositiveExtents) {
    const GraphRange ranges[] = {
        {1, 1, 0, 1}, {0, 1, 2, 1}, {0, std::numeric_limits<double>::infinity(), 0, 1}, {-DBL_MAX, DBL_MAX, 0, 1}, {FLT_MAX, -FLT_MAX, 0, 1}};
    for (const GraphRange& range : ranges) {
        EXPECT_FALSE(plot.DrawAxes(range, dc));
    }
    EXPECT_TRUE(dc.calls.empty());
    // Extreme but finite ranges end their tick loops.
    EXPECT_TRUE(plot.DrawAxes({-FLT_MAX, FLT_MAX, 1e-30, 1e-30 + 1e-44}, dc));
    EXPECT_TRUE(plot.DrawAxes({FLT_MAX - 1e32, FLT_MAX, 0, 1e-40}, dc));
}

// Each case builds its own plot with a fresh prompt. A single repeated value widens by 5% each
// way, so 5 gives 4.75..5.25. Zero widens by 0.01 each way. Distinct values keep their minimum and
// maximum.
TEST_F(GraphPlotTest, AutomaticRangeWidensSingleValuesOnceAndNotifiesEachRequest) {
    struct Case {
        const char* file;
        GraphRange expected;
    };
    const Case cases[] = {
        {"x y\n5 5\n5 5\n", {4.75, 5.25, 4.75, 5.25}},
        {"x y\n0 0\n0 0\n", {-0.01, 0.01, -0.01, 0.01}},
        {"x y\n-1 3\n2 -4\n", {-1, 2, -4, 3}},
    };
    for (const Case& c : cases) {
        RecordingPrompt prompt;
        GraphPlot plot(prompt, measurer);
        int notices = 0;
        plot.SetNotifyMessage(1025);
        // Only message 1025 is counted, so a notice sent under another message would not satisfy
        // the count.
        plot.SetNotifySink([&](unsigned message) { notices += message == 1025; });
        plot.SetDataFile(WriteFile("data.txt", c.file).c_str());
        plot.AddCurve(Curve("x", "y"));
        ASSERT_TRUE(plot.LoadData());
        GraphRange range = plot.GetRange();
        EXPECT_DOUBLE_EQ(range.xmin, c.expected.xmin);
        EXPECT_DOUBLE_EQ(range.xmax, c.expected.xmax);
        EXPECT_DOUBLE_EQ(range.ymin, c.expected.ymin);
        EXPECT_DOUBLE_EQ(range.ymax, c.expected.ymax);
        // Clearing the curves must not recompute or widen the range a second time; xmax stays 5.25
        // in the first case.
        plot.GetCurves().clear();  // the range was computed; it is kept
        EXPECT_DOUBLE_EQ(plot.GetRange().xmax, c.expected.xmax);
        // Two notices are expected for the two GetRange requests above.
        EXPECT_EQ(notices, 2);
        float xmin, xmax, ymin, ymax;
        // The stored range is held in floats, so ymax is compared against the expected value cast
        // to float.
        plot.GetStoredRange(xmin, xmax, ymin, ymax);
        EXPECT_FLOAT_EQ(ymax, static_cast<float>(c.expected.ymax));
    }
    // A fixed range is answered as set, without a notice.
    int notices = 0;
    // This part uses the fixture's plot and sink, set up after SetRange is called on it.
    plot.SetNotifyMessage(7);
    plot.SetNotifySink([&](unsigned) { ++notices; });
    plot.SetRange(1, 2, 3, 4);
    EXPECT_DOUBLE_EQ(plot.GetRange().ymax, 4.0);
    EXPECT_EQ(notices, 0);
}

TEST_F(GraphPlotTest, ToScreenRoundsHalfPixelsDownAndClamps) {
    // One data unit per pixel both ways.
    const GraphRange range{0, kR - kL, 0, kB - kT};
    // Each case maps one data point, with or without clamping, to the pixel position it should
    // land on.
    struct Case {
        double x, y;
        Clamp clamp;
        double px, py;
    };
    // Half pixels round toward the smaller data value on both axes. x 10.5 gives kL + 10, and y
    // 0.5 gives kB. x -0.5 gives kL - 1, and y -10.5 gives kB + 11. With clamping, far points land
    // on the rectangle's edges; without it, 1e30 passes through as a double.
    const Case cases[] = {
        {10.5, 0.5, Clamp::No, kL + 10, kB},
        {10.6, 10.6, Clamp::No, kL + 11, kB - 11},
        {-0.5, -10.5, Clamp::No, kL - 1, kB + 11},
        {-1e6, 1e6, Clamp::Yes, kL, kT},
        {1e6, -1e6, Clamp::Yes, kR, kB},
        {1e30, -1e30, Clamp::No, kL + 1e30, kB + 1e30},
    };
    for (const Case& c : cases) {
        PixelPoint p = plot.ToScreen(range, c.x, c.y, c.clamp);
        EXPECT_DOUBLE_EQ(p.x, c.px) << c.x;
        EXPECT_DOUBLE_EQ(p.y, c.py) << c.y;
    }
}

// The plot rectangle is 95..500 by 40..350. Each case gives a segment in pixels and what should
// remain of it after clipping.
TEST_F(GraphPlotTest, ClipSegmentCutsToThePlotRectangle) {
    struct Case {
        const char* what;
        PixelPoint from, to;
        bool visible;
        Point clippedFrom, clippedTo;
        bool fromClipped, toClipped;
    };
    // In "two edges", the slope is -1, so the segment meets x = 95 at y 50 and y = 40 at x 105.
    // "Corner miss" lies on x + y = 60, which is already at y -35 when x reaches 95. fromClipped
    // and toClipped tell which end was moved.
    const Case cases[] = {
        {"inside", {100, 100}, {200, 200}, true, {100, 100}, {200, 200}, false, false},
        {"both left", {0, 100}, {50, 200}, false, {}, {}, false, false},
        {"both below", {100, 400}, {300, 500}, false, {}, {}, false, false},
        {"one edge", {100, 100}, {600, 100}, true, {100, 100}, {500, 100}, false, true},
        {"start outside", {300, 0}, {300, 100}, true, {300, 40}, {300, 100}, true, false},
        {"two edges", {45, 100}, {145, 0}, true, {95, 50}, {105, 40}, true, true},
        {"far outside", {-1e300, 200}, {1e300, 200}, true, {95, 200}, {500, 200}, true, true},
        {"corner miss", {0, 60}, {120, -60}, false, {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto segment = plot.ClipSegment(c.from, c.to);
        ASSERT_EQ(segment.has_value(), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(segment->from, c.clippedFrom);
        EXPECT_EQ(segment->to, c.clippedTo);
        EXPECT_EQ(segment->fromClipped, c.fromClipped);
        EXPECT_EQ(segment->toClipped, c.toClipped);
    }
}

TEST_F(GraphPlotTest, CirclesOnlyAtUnclippedEnds) {
    // Points in data units = pixels from the plot's corner: inside, inside,
    // far right (cut), back inside.
    LoadXY("x y\n10 10\n100 100\n1000 100\n200 50\n", GraphType::NormalWithPoints);
    // The range equals the rectangle's size in pixels, so one data unit maps to one pixel.
    const GraphRange range{0, kR - kL, 0, kB - kT};
    plot.DrawCurve(*plot.Column(0), *plot.Column(1), dc, range, false);
    auto lines = dc.Of(RecordingDrawingContext::Op::Line);
    // Four points give three segments; the third starts at the point beyond the right edge.
    ASSERT_EQ(lines.size(), 3u);
    // The second segment is cut at kR.
    EXPECT_EQ(lines[1].points[1], (Point{kR, kB - 100}));
    std::vector<Point> centres;
    for (const auto& call : dc.Of(RecordingDrawingContext::Op::Ellipse)) {
        EXPECT_EQ(call.rect.Width(), 6);
        // Markers are 6 pixels across, so left + 3 and top + 3 give the centre. No marker is drawn
        // at either clipped end, so the point at 1000 has none.
        centres.push_back({call.rect.left + 3, call.rect.top + 3});
    }
    const std::vector<Point> expected{{kL + 10, kB - 10}, {kL + 100, kB - 100}, {kL + 200, kB - 50}};
    EXPECT_EQ(centres, expected);
}

}  // namespace
