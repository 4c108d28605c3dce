#pragma once

#include <optional>

#include "geometry.h"

class ElementList;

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

// The smallest rectangle holding the body of every element of `list`, flat
// ones too (a straight horizontal line); nullopt for an empty list. Each
// body is first worked out again from the element's points, as a move does:
// a rectangle read from a file, or a fresh copy's, may not match them yet,
// and the move must be cut by where the element really lies.
std::optional<Rect> ExtentOfBodies(const ElementList& list);
// The same, widening `extent` (nullopt: nothing yet) by the bodies of `list`.
void ExtendByBodies(std::optional<Rect>& extent, const ElementList& list);
