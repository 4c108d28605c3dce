#pragma once

#include "geometry.h"

// Moves of the diagram's elements (duplication, the arrow keys) are worked
// out in 64 bits from settings that may take any int, and cut so that what
// moves stays within the coordinates a document holds
// (+-kMaxDiagramCoordinate): no sum or product of coordinates overflows.

// a * b, held within +-4 * kMaxDiagramCoordinate (farther than any move
// can go), for any 64-bit factors.
long long BoundedProduct(long long a, long long b);

// The offset by (dx, dy), cut where it would take `bounds` past the
// coordinate bound; a rectangle already past it is not moved farther out.
Point BoundedMove(const Rect& bounds, long long dx, long long dy);
