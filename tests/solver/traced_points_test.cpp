#include <gtest/gtest.h>

#include "owned_list.h"
#include "traced_points.h"

namespace {

// Buses of the given voltages and angles.
void AddBuses(OwnedList<NetBus>& buses, std::initializer_list<std::pair<double, double>> states) {
    for (const auto& [voltage, angle] : states) {
        NetBus* bus = buses.AddBack();
        bus->voltage = voltage;
        bus->angle = angle;
    }
}

}  // namespace

// A tracing that goes A, B, A has come back; one that stays at A (a step
// that went nowhere) or moves on has not. Two buses that trade their
// voltages make another state, and so does a point at another lambda.
TEST(TracedPoints, APointFoundAgainAfterGoingAwayIsARevisit) {
    const double tolerance = 1e-6;
    OwnedList<NetBus> a, b, traded;
    AddBuses(a, {{1.0, 0.0}, {0.95, -0.1}});
    AddBuses(b, {{1.0, 0.0}, {0.94, -0.12}});
    AddBuses(traded, {{0.95, 0.0}, {1.0, -0.1}});

    TracedPoints points;
    EXPECT_FALSE(points.Revisits(0.5, a, tolerance));
    EXPECT_FALSE(points.Revisits(0.5, a, tolerance));
    EXPECT_FALSE(points.Revisits(0.6, b, tolerance));
    EXPECT_FALSE(points.Revisits(0.5, traded, tolerance));
    EXPECT_FALSE(points.Revisits(0.5 + 1e-5, a, tolerance));
    EXPECT_TRUE(points.Revisits(0.5 + 1e-7, a, tolerance));

    points.Clear();
    EXPECT_FALSE(points.Revisits(0.6, b, tolerance));
    EXPECT_FALSE(points.Revisits(0.5, a, tolerance));
    EXPECT_TRUE(points.Revisits(0.6, b, tolerance));
}
