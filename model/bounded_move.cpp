/*
 * Keeps element moves inside the diagram's coordinate range with 64-bit arithmetic: products
 * saturate, and offsets are clamped per axis against the span of a rectangle. That rectangle comes
 * from recomputing each element's geometry before its bounds are read.
 */
#include "bounded_move.h"

#include <algorithm>

#include "diagram_archive.h"
#include "element_interface.h"
#include "element_list.h"

namespace {

// The saturation value for BoundedProduct; it exceeds any move CutMove can return, which stays
// within twice kMaxDiagramCoordinate.
constexpr long long kMostProduct = 4LL * kMaxDiagramCoordinate;

// How far the span [low, high] may move: up to the bound on either side,
// and no farther than twice the bound however far out it lies.
long long CutMove(long long move, long long low, long long high) {
    constexpr long long bound = kMaxDiagramCoordinate;
    // If the bound were 1000: high = 900 allows up to +100, high = 1200 allows 0, and high = -5000
    // would allow 6000 but is held at 2000.
    const long long most = std::clamp(bound - high, 0LL, 2 * bound);
    const long long least = std::clamp(-bound - low, -2 * bound, 0LL);
    return std::clamp(move, least, most);
}

}  // namespace

long long BoundedProduct(long long a, long long b) {
    if (a == 0 || b == 0) return 0;
    const bool negative = (a < 0) != (b < 0);
    // Magnitudes as unsigned, so that the most negative factor has one too.
    const unsigned long long ua = a < 0 ? 0ULL - static_cast<unsigned long long>(a) : static_cast<unsigned long long>(a);
    const unsigned long long ub = b < 0 ? 0ULL - static_cast<unsigned long long>(b) : static_cast<unsigned long long>(b);
    // Comparing ua against the limit divided by ub avoids ever forming an overflowing ua * ub; any
    // product past the limit returns the saturated value with its sign.
    if (ua > static_cast<unsigned long long>(kMostProduct) / ub) return negative ? -kMostProduct : kMostProduct;
    const long long product = static_cast<long long>(ua * ub);
    return negative ? -product : product;
}

Point BoundedMove(const Rect& bounds, long long dx, long long dy) {
    const auto [left, right] = std::minmax(bounds.left, bounds.right);
    const auto [top, bottom] = std::minmax(bounds.top, bounds.bottom);
    return {static_cast<int>(CutMove(dx, left, right)), static_cast<int>(CutMove(dy, top, bottom))};
}

std::optional<Rect> ExtentOfBodies(const ElementList& list) {
    std::optional<Rect> extent;
    ExtendByBodies(extent, list);
    return extent;
}

void ExtendByBodies(std::optional<Rect>& extent, const ElementList& list) {
    for (const auto& [key, element] : list.Entries()) {
        element->RecalcGeometry();
        Rect r = element->GetBoundingRect();
        r.Normalize();
        extent = extent ? Rect{std::min(extent->left, r.left), std::min(extent->top, r.top),
                               std::max(extent->right, r.right), std::max(extent->bottom, r.bottom)}
                        : r;
    }
}
