#include "wxControls/VirtualReport/SortArrows.h"

#include <cmath>

namespace Lumora {
namespace Pellis {

namespace {

constexpr int kTopRow = 4;
constexpr int kBottomRow = 10;
constexpr int kLeftColumn = 3;
constexpr int kRightColumn = 10;

}  // namespace

uint32_t SortArrowPixel(int picture, int x, int y)
{
    if (picture != kSortArrowUp && picture != kSortArrowDown) return kArrowBackground;
    if (y < kTopRow || y > kBottomRow) return kArrowBackground;
    // Distance from the base in steps of two rows narrows the triangle.
    const int inset = picture == kSortArrowUp ? (kBottomRow - y + 1) / 2 : (y - kTopRow + 1) / 2;
    return x >= kLeftColumn + inset && x <= kRightColumn - inset ? kArrowFill : kArrowBackground;
}

int ScaledArrowImageSize(double scale)
{
    if (!(scale > 1)) return kSortArrowImageSize;
    return static_cast<int>(std::lround(kSortArrowImageSize * scale));
}

uint32_t ScaledSortArrowPixel(int picture, int x, int y, double scale)
{
    if (!(scale > 1)) return SortArrowPixel(picture, x, y);
    if (picture != kSortArrowUp && picture != kSortArrowDown) return kArrowBackground;
    // The device pixel's centre in the layout's pixels. The ascending
    // triangle spans rows 4 to 10 and, at its base, columns 3 to 10: a
    // narrow top two columns wide widening evenly to the eight of the
    // base; the descending one is its mirror about the picture's middle
    // row, as at scale 1.
    const double u = (x + 0.5) / scale;
    double v = (y + 0.5) / scale;
    if (picture == kSortArrowDown) v = kTopRow + kBottomRow + 1 - v;
    const double top = kTopRow;
    const double bottom = kBottomRow + 1;
    if (v < top || v >= bottom) return kArrowBackground;
    const double centre = (kLeftColumn + kRightColumn + 1) / 2.0;
    const double baseHalf = (kRightColumn + 1 - kLeftColumn) / 2.0;
    const double half = 1 + (baseHalf - 1) * (v - top) / (bottom - top);
    return std::fabs(u - centre) < half ? kArrowFill : kArrowBackground;
}

}  // namespace Pellis
}  // namespace Lumora
