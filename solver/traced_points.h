#pragma once

#include <vector>

#include "network.h"
#include "owned_list.h"

// The points a tracing has found on its present branch, each kept as its
// load parameter and two weighted means over the buses, of their voltages
// and of their angles: enough to tell that the tracing has come back to a
// point it found before, however many points ago. The weights differ from
// bus to bus, so that two states whose voltages merely trade places are
// told apart.
class TracedPoints {
public:
    void Clear() { points_.clear(); }

    // Whether the network's state at `lambda` equals a kept point other
    // than the latest, to `tolerance` in lambda and in each mean: the
    // tracing has gone away from it and come back. A point unlike every
    // kept one is kept.
    bool Revisits(double lambda, const OwnedList<NetBus>& buses, double tolerance);

private:
    struct Point {
        double lambda;
        double voltage;
        double angle;
    };
    std::vector<Point> points_;
};
