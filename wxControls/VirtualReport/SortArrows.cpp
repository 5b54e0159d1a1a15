#include "wxControls/VirtualReport/SortArrows.h"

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
    const bool up = picture == kSortArrowUp;
    const int baseRow = up ? kBottomRow : kTopRow;
    if (y == baseRow)
        return x >= kLeftColumn && x <= kRightColumn ? (up ? kArrowLight : kArrowShadow)
                                                     : kArrowBackground;
    // Distance from the base in steps of two rows narrows the triangle.
    const int inset = up ? (kBottomRow - y + 1) / 2 : (y - kTopRow + 1) / 2;
    if (x == kLeftColumn + inset) return kArrowShadow;
    if (x == kRightColumn - inset) return kArrowLight;
    return kArrowBackground;
}

}  // namespace Pellis
}  // namespace Lumora
