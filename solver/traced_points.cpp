#include "traced_points.h"

#include <algorithm>
#include <cmath>

namespace {

// Weights between 0.5 and 1.5 spread by the golden ratio: no two buses near
// each other in the list weigh alike.
double Weight(std::size_t index, double offset) {
    const double spread = std::fmod(offset + 0.6180339887498949 * static_cast<double>(index), 1.0);
    return 0.5 + spread;
}

}  // namespace

bool TracedPoints::Revisits(double lambda, const OwnedList<NetBus>& buses, double tolerance) {
    Point point{lambda, 0.0, 0.0};
    double voltageWeights = 0.0;
    double angleWeights = 0.0;
    std::size_t index = 0;
    for (const auto& bus : buses) {
        const double voltageWeight = Weight(index, 0.0);
        const double angleWeight = Weight(index, 0.5);
        point.voltage += voltageWeight * bus->voltage;
        point.angle += angleWeight * bus->angle;
        voltageWeights += voltageWeight;
        angleWeights += angleWeight;
        ++index;
    }
    if (index > 0) {
        point.voltage /= voltageWeights;
        point.angle /= angleWeights;
    }
    auto same = [&](const Point& earlier) {
        return std::fabs(earlier.lambda - point.lambda) <= tolerance &&
               std::fabs(earlier.voltage - point.voltage) <= tolerance &&
               std::fabs(earlier.angle - point.angle) <= tolerance;
    };
    // A point where the latest lies is a step that went nowhere, which the
    // tracing's stagnation count judges; it is no new point either.
    if (!points_.empty() && same(points_.back())) return false;
    const bool revisited = std::any_of(points_.begin(), points_.end(), same);
    if (!revisited) points_.push_back(point);
    return revisited;
}
