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
    // Distance from the base in steps of two rows narrows the triangle.
    const int inset = picture == kSortArrowUp ? (kBottomRow - y + 1) / 2 : (y - kTopRow + 1) / 2;
    return x >= kLeftColumn + inset && x <= kRightColumn - inset ? kArrowFill : kArrowBackground;
}

}  // namespace Pellis
}  // namespace Lumora
