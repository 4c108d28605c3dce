/*
 * Exercises a power line drawn between the two buses of TwoPortModel. The tests cover its default
 * values and labels, how it fills a solver branch record and a card, how its labels and limit
 * texts follow the flows and current, and which bus values it reports for colouring. They also
 * cover how it is drawn, moved and copied. Each test builds a fresh model and draws the line with
 * Draw<PowerLine>(), which by default runs from (100, 120) to (300, 120), then sets values
 * directly through GetValues(). Copies are shifted by the model's duplication steps times their
 * factor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "diagram_archive.h"
#include "power_line.h"
#include "recording_drawing_context.h"
#include "two_port_fixture.h"

namespace {

namespace BD = BranchData;

TEST(PowerLineConstruction, DrawnBetweenTwoBusesWithTheLineDefaults) {
    TwoPortModel m;
    PowerLine& line = m.Draw<PowerLine>();
    // The end keys follow the drawing order: end 0 connects to the from bus and end 1 to the to
    // bus.
    EXPECT_EQ(line.GetEndKeys()[0], m.from->GetKey());
    EXPECT_EQ(line.GetEndKeys()[1], m.to->GetKey());
    EXPECT_TRUE(line.GetPath().IsFinished());
    EXPECT_EQ(line.GetPath().GetNodeCount(), 2);
    EXPECT_EQ(line.GetConnectionPoint(1), (Point{300, 120}));
    EXPECT_EQ(m.to->GetKeyList(), (std::vector<int>{line.GetKey()}));
    const double* v = line.GetValues();
    // The defaults are a length of 1.0 with 0.1 and 0.3 per kilometre, a rating of 1000 and a
    // notification limit of 900, on one circuit.
    EXPECT_EQ(v[BD::kLength], 1.0);
    EXPECT_EQ(v[BD::kResistance], 0.1);
    EXPECT_EQ(v[BD::kReactance], 0.3);
    EXPECT_EQ(v[BD::kRating], 1000.0);
    EXPECT_EQ(v[BD::kNotification], 900.0);
    EXPECT_EQ(v[BD::kCircuits], 1.0);
    EXPECT_EQ(line.GetLabelCount(), 4);
    EXPECT_TRUE(line.GetLabel(PowerLine::kToLabel)->IsRightAligned());
    // All four labels start out hidden.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(line.IsLabelShown(i)) << i;
    // Labels 3 and 0 sit at the middle of the ends once an end connects.
    EXPECT_EQ(line.GetLabel(PowerLine::kLossLabel)->GetRect().left, 200);
}

TEST(PowerLineValues, TheTwentySixValuesRoundTrip) {
    TwoPortModel m;
    PowerLine& line = m.Draw<PowerLine>();
    double values[BD::kCount];
    // The values 0.5, 1.5, 2.5 and so on differ at every index, so any shifted store would fail
    // the comparison.
    for (int i = 0; i < BD::kCount; ++i) values[i] = 0.5 + i;
    line.UpdateResultLabel(values);
    std::span<double> stored;
    std::vector<std::uint8_t>* flags = nullptr;
    // GetValuesAndFlags hands back a span over the same storage GetValues returns, plus one shown
    // flag for each of the four labels.
    line.GetValuesAndFlags(stored, flags);
    ASSERT_EQ(stored.data(), line.GetValues());
    ASSERT_EQ(stored.size(), std::size_t{BD::kCount});
    for (int i = 0; i < BD::kCount; ++i) EXPECT_EQ(stored[i], values[i]) << i;
    EXPECT_EQ(flags->size(), 4u);
}

TEST(PowerLineRecord, ParametersPerKilometreAreScaledByAPositiveLength) {
    struct Case {
        double length;
        double r, x, b;
    };
    // A length of 20 scales 0.1, 0.3 and 0.001 to 2.0, 6.0 and 0.02; lengths of 0 and -5 are not
    // positive, so the per-kilometre values pass through unchanged.
    const Case cases[] = {{1.0, 0.1, 0.3, 0.001}, {20.0, 2.0, 6.0, 0.02}, {0.0, 0.1, 0.3, 0.001}, {-5.0, 0.1, 0.3, 0.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TwoPortModel m;
        PowerLine& line = m.Draw<PowerLine>();
        line.GetValues()[BD::kLength] = c.length;
        line.GetValues()[BD::kSusceptance] = 0.001;
        BranchRecord record;
        ASSERT_TRUE(line.FillSolverRecord(&record, 1));
        EXPECT_DOUBLE_EQ(record.resistance, c.r);
        EXPECT_DOUBLE_EQ(record.reactance, c.x);
        EXPECT_DOUBLE_EQ(record.chargingB, c.b);
        EXPECT_EQ(record.tapSide, c.length);
    }
}

TEST(PowerLineRecord, CurrentAtEachEndFromTheBusVoltage) {
    TwoPortModel m;
    // The to bus is given a base of 0 kV before the line is drawn.
    m.SetBus(*m.to, 0.0, 1.0);
    PowerLine& line = m.Draw<PowerLine>();
    line.GetValues()[BD::kPFrom] = 100.0;
    line.GetValues()[BD::kPTo] = -99.0;
    BranchRecord record;
    ASSERT_TRUE(line.FillSolverRecord(&record, 1));
    // The current at the from end is computed from pFrom of 100 and the from bus.
    EXPECT_NEAR(record.currentFrom, 524.86, 0.005);
    EXPECT_EQ(record.currentTo, 0.0);  // a bus of 0 kV
    // The loss is pFrom plus pTo, so 100 - 99 = 1.
    EXPECT_DOUBLE_EQ(record.pLoss, 1.0);
}

TEST(PowerLineRecord, AFreeEndOrAnEndNamingNoElementLeavesTheLineOut) {
    TwoPortModel m;
    // The last click at (200, 250) is away from any bus, so end 1 stays free.
    PowerLine& free = m.Draw<PowerLine>({100, 120}, {{200, 250}});
    BranchRecord record;
    EXPECT_FALSE(free.FillSolverRecord(&record, 1));
    std::string card;
    EXPECT_FALSE(free.WriteCDFCard(card, nullptr));

    PowerLine& broken = m.Draw<PowerLine>();
    // Key 77 in the bus category names no element in this model.
    broken.SetEndKey(1, MakeKey(77, Category::Bus));
    EXPECT_FALSE(broken.FillSolverRecord(&record, 1));
    EXPECT_FALSE(broken.WriteCDFCard(card, nullptr));
}

TEST(PowerLineLabels, FlowsInTheDirectionOfTheActiveFlowLossAndLoading) {
    struct Case {
        const char* name;
        bool remote;
        bool on;
        std::uint8_t lossFlag;
        double rating;
        const char* from;
        const char* to;
        const char* loss;
    };
    // With pFrom -50 and pTo 52 the active power flows toward end 0, and the loss is the sum of
    // the two ends: -50 + 52 = 2 and -10 + 8 = -2. A remote model drops the S= and Sloss=
    // prefixes, and a line that is off prints zeros.
    const Case cases[] = {
        {"flow toward end 0", false, true, 1, 1000, "S=50.00/10.00", "S=52.00/8.00", "Sloss=2.00/-2.00"},
        {"remote copy", true, true, 1, 1000, "50.00/10.00", "52.00/8.00", "2.00/-2.00"},
        {"off", false, false, 1, 1000, "S=0/0", "S=0/0", "Sloss=0/0"},
        {"off, loading", false, false, 2, 1000, "S=0/0", "S=0/0", "0%"},
        {"loading", false, true, 2, 1000, "S=50.00/10.00", "S=52.00/8.00", "95.0%"},
        {"no rating", false, true, 2, 0, "S=50.00/10.00", "S=52.00/8.00", "Imax not defined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPortModel m;
        m.model->SetRemote(c.remote);
        PowerLine& line = m.Draw<PowerLine>();
        line.SetName("L1");
        std::span<double> values;
        std::vector<std::uint8_t>* shown = nullptr;
        line.GetValuesAndFlags(values, shown);
        (*shown)[PowerLine::kLossLabel] = c.lossFlag;
        double* v = line.GetValues();
        v[BD::kPFrom] = -50.0;
        v[BD::kQFrom] = -10.0;
        v[BD::kPTo] = 52.0;
        v[BD::kQTo] = 8.0;
        v[BD::kCurrent] = 950.0;
        v[BD::kRating] = c.rating;
        // The label texts are checked right after SetOn, with no separate label update in between.
        line.SetOn(c.on);
        EXPECT_EQ(line.GetLabel(PowerLine::kFromLabel)->GetText(), c.from);
        EXPECT_EQ(line.GetLabel(PowerLine::kToLabel)->GetText(), c.to);
        EXPECT_EQ(line.GetLabel(PowerLine::kLossLabel)->GetText(), c.loss);
        EXPECT_EQ(line.GetLabel(PowerLine::kNameLabel)->GetText(), "L1");
    }
}

TEST(PowerLineLimits, MaximumAboveTheRatingNotificationAboveItsLimit) {
    struct Case {
        double current;
        const char* suffix;  // nothing when no text
    };
    // Against the default notification limit of 900 and rating of 1000, 800 gives no text, 950 and
    // exactly 1000 pass only the notification limit, and 1000.5 passes the maximum.
    const Case cases[] = {{800, nullptr}, {950, "over given notification limit!"},
                          {1000, "over given notification limit!"}, {1000.5, "over MAXIMUM current limit!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        TwoPortModel m;
        PowerLine& line = m.Draw<PowerLine>();
        line.SetName("L1");
        line.GetValues()[BD::kCurrent] = c.current;
        std::string text;
        ASSERT_EQ(line.CheckLimits(text), c.suffix != nullptr);
        if (c.suffix) {
            EXPECT_EQ(text, std::string("Line 'L1' between buses 'BUS_A' and 'BUS_B' ") + c.suffix);
        }
        // IsOverLimit and the loading index both measure against the notification limit of 900,
        // not the rating, so 950 gives 950 / 900, about 1.056.
        EXPECT_EQ(line.IsOverLimit(), c.current > 900);
        EXPECT_DOUBLE_EQ(line.GetLoadingIndex(), c.current / 900.0);
    }
    // One connected element is not enough for a text.
    TwoPortModel m;
    // Only the from bus is connected, so no text is built however high the current is.
    PowerLine& hanging = m.Draw<PowerLine>({100, 120}, {{200, 250}});
    hanging.GetValues()[BD::kCurrent] = 5000.0;
    std::string text;
    EXPECT_FALSE(hanging.CheckLimits(text));
}

TEST(PowerLineColourValues, BaseVoltageOfTheFromBusAndTheMeanVoltageIndex) {
    TwoPortModel m;
    m.SetBus(*m.from, 110.0, 0.9);
    m.SetBus(*m.to, 20.0, 1.1);
    PowerLine& line = m.Draw<PowerLine>();
    EXPECT_EQ(line.GetBaseVoltage(), 110.0);
    // The base voltage is the from bus's 110, and the index is the mean of 0.9 and 1 / 1.1, that
    // is (0.9 + 0.909) / 2, about 0.9045.
    EXPECT_DOUBLE_EQ(line.GetVoltageIndex(), (0.9 + 1.0 / 1.1) / 2.0);
    // Switching the line off zeroes both colour values.
    line.SetOn(false);
    EXPECT_EQ(line.GetBaseVoltage(), 0.0);
    EXPECT_EQ(line.GetVoltageIndex(), 0.0);
}

TEST(PowerLineFlows, FlowOutOfTheLineAtEachEnd) {
    TwoPortModel m;
    PowerLine& line = m.Draw<PowerLine>();
    line.GetValues()[BD::kPFrom] = 30.0;
    line.GetValues()[BD::kQFrom] = 5.0;
    line.GetValues()[BD::kPTo] = -29.0;
    line.GetValues()[BD::kQTo] = -4.0;
    double p = 0, q = 0;
    bool pending = true;
    // GetFlowAtEnd gives the stored end values negated: 30 and 5 at the from end come back as -30
    // and -5, -29 at the to end comes back as 29, and pending is cleared.
    ASSERT_TRUE(line.GetFlowAtEnd(m.from->GetKey(), p, q, pending));
    EXPECT_EQ(p, -30.0);
    EXPECT_EQ(q, -5.0);
    EXPECT_FALSE(pending);
    ASSERT_TRUE(line.GetFlowAtEnd(m.to->GetKey(), p, q, pending));
    EXPECT_EQ(p, 29.0);
    // A key that matches neither end makes the call return false.
    EXPECT_FALSE(line.GetFlowAtEnd(0x901, p, q, pending));
}

TEST(PowerLineRemote, TheTapChangeCommandGoesOutOnlyFromARemoteCopy) {
    TwoPortModel m;
    PowerLine& line = m.Draw<PowerLine>();
    line.SetName("Line 7");
    line.GetValues()[BD::kTapRatio] = 1.0375;
    // A local model sends no message.
    line.SendChangeCommand();
    EXPECT_TRUE(m.view.Messages().empty());
    m.model->SetRemote(true);
    line.SendChangeCommand();
    auto sent = m.view.Messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, kRemoteSendMessage);
    // The tap of 1.0375 is written with three decimals, as 1.038, after TAP= and a space.
    EXPECT_EQ(sent[0].text, "CHANGE LINENAME=Line 7 TAP= 1.038");
}

TEST(PowerLineDrawing, TheFlowArrowSitsOnTheLongestSegmentPointingAlongTheActiveFlow) {
    struct Case {
        const char* name;
        std::initializer_list<Point> clicks;
        double pFrom, pTo;
        std::vector<Point> arrow;  // empty: none
    };
    const Case cases[] = {
        {"toward end 1", {{300, 120}}, 10, -9, {{200, 116}, {209, 120}, {200, 124}}},
        {"toward end 0", {{300, 120}}, -10, 11, {{200, 124}, {191, 120}, {200, 116}}},
        {"no flow", {{300, 120}}, 5, 5, {}},
        {"bent: the long segment", {{140, 130}, {300, 130}}, 10, -9, {{220, 126}, {229, 130}, {220, 134}}},
        {"segment shorter than 75", {{170, 120}, {175, 120}}, 10, -9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPortModel m;
        PowerLine& line = m.Draw<PowerLine>({100, 120}, c.clicks);
        // Only the short case has two clicks and no arrow; handle 3 is dragged to (175, 120)
        // before drawing so that no segment reaches 75.
        if (c.arrow.empty() && c.clicks.size() == 2) {
            line.DragHandle(3, 0, {175, 120});
        }
        line.GetValues()[BD::kPFrom] = c.pFrom;
        line.GetValues()[BD::kPTo] = c.pTo;
        RecordingDrawingContext dc;
        line.Draw(dc);
        auto polygons = dc.Of(RecordingDrawingContext::Op::Polygon);
        if (c.arrow.empty()) {
            EXPECT_TRUE(polygons.empty());
        } else {
            ASSERT_EQ(polygons.size(), 1u);
            EXPECT_EQ(polygons[0].points, c.arrow);
        }
    }
}

TEST(PowerLineEditing, MovingABusDragsTheLineEndAndItsLabels) {
    TwoPortModel m;
    PowerLine& line = m.Draw<PowerLine>();
    Rect fromLabel = line.GetLabel(PowerLine::kFromLabel)->GetRect();
    // Moving the from bus 10 down carries end 0, the first path node and the from label down with
    // it.
    m.from->Move(0, 10, true);
    EXPECT_EQ(line.GetConnectionPoint(0), (Point{100, 130}));
    EXPECT_EQ(line.GetPath().GetNode(0), (Point{100, 130}));
    EXPECT_EQ(line.GetLabel(PowerLine::kFromLabel)->GetRect().top, fromLabel.top + 10);
    Point nearest;
    // The path now runs from (100, 130) to (300, 120) and crosses x 200 at y 125, so (200, 130) is
    // 5 away and hit, while (200, 132) is 7 away and missed.
    EXPECT_EQ(line.HitTestBody({200, 125}, nearest), 0);
    EXPECT_TRUE(line.HitTest({200, 130}));  // 5 from the path
    EXPECT_FALSE(line.HitTest({200, 132}));
}

TEST(PowerLineDuplicate, TheCopyIsFreeCarriesTheValuesAndMovesByTheStep) {
    TwoPortModel m;
    // Steps 2 and 3 with a factor of 10 shift the copy by (20, 30), so (100, 120) goes to (120,
    // 150) and (300, 120) goes to (320, 150).
    m.model->SetDuplicationSteps(2, 3, 10);
    PowerLine& line = m.Draw<PowerLine>();
    line.GetValues()[BD::kLength] = 12.0;
    std::unique_ptr<IElement> copy = line.Duplicate(false);
    auto& twin = dynamic_cast<PowerLine&>(*copy);
    EXPECT_EQ(KeyCategory(twin.GetKey()), Category::Line);
    EXPECT_NE(twin.GetKey(), line.GetKey());
    // Both end keys are 0 and the from bus still lists only the original, so the copy joins
    // neither bus.
    EXPECT_EQ(twin.GetEndKeys(), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(twin.GetValues()[BD::kLength], 12.0);
    EXPECT_EQ(twin.GetPath().GetNode(0), (Point{120, 150}));
    EXPECT_EQ(twin.GetPath().GetNode(-1), (Point{320, 150}));
    EXPECT_EQ(m.from->GetKeyList(), (std::vector<int>{line.GetKey()}));
}

// A line lying at an edge of the coordinates a document holds, copied alone
// by the largest step towards that edge: the copy goes up to the edge by its
// path and no farther, though it was made at the origin.
TEST(PowerLineDuplicate, ACopyByAnyStepStopsAtTheCoordinateBound) {
    constexpr int bound = kMaxDiagramCoordinate;
    struct Case {
        int step;
        Point shift;  // carries the line, (100, 120) to (300, 120), to the edge
    };
    // For INT_MAX the shift puts end 1 at x = bound and the line at y = bound - 100; for INT_MIN
    // it puts end 0 at x = -bound and the line at y = -bound + 100. A step times the factor of 10
    // lies far outside int, yet the copy moves only until its path touches the bound on each axis.
    const Case cases[] = {{INT_MAX, {bound - 300, bound - 220}}, {INT_MIN, {-bound - 100, -bound - 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TwoPortModel m;
        m.model->SetDuplicationSteps(c.step, c.step, 10);
        PowerLine& line = m.Draw<PowerLine>();
        line.Move(c.shift.x, c.shift.y, false);
        std::unique_ptr<IElement> copy = line.Duplicate(false);
        const PrimitiveLine& path = dynamic_cast<PowerLine&>(*copy).GetPath();
        ASSERT_EQ(path.GetNodeCount(), 2);
        const Point first = path.GetNode(0);
        const Point last = path.GetNode(1);
        if (c.step > 0) {
            EXPECT_EQ(std::max(first.x, last.x), bound);
            EXPECT_EQ(std::max(first.y, last.y), bound);
        } else {
            EXPECT_EQ(std::min(first.x, last.x), -bound);
            EXPECT_EQ(std::min(first.y, last.y), -bound);
        }
        Rect body = copy->GetBoundingRect();
        // Normalize puts the corners in order before the body is checked to lie within plus or
        // minus the bound.
        body.Normalize();
        EXPECT_GE(body.left, -bound);
        EXPECT_GE(body.top, -bound);
        EXPECT_LE(body.right, bound);
        EXPECT_LE(body.bottom, bound);
    }
}

}  // namespace
