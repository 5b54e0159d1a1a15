// The pictures of the report control's shared image list: 14 x 14 pixels on
// a #C0C0C0 background (the list's mask colour), padded with background to
// the list's 16 x 16 images.
//   0  ascending sort: a triangle pointing up, apex at columns 6-7 of row 4,
//      base on row 10 from column 3 to column 10, filled in #505050.
//   1  descending sort: the same triangle pointing down (the vertical mirror
//      of picture 0), base on row 4, apex on row 10.
//   2  empty: shown by every row, so that rows show no arrow.
// An edge climbs one column every two rows. Both arrows are solid, so that
// they show on light and dark column headers alike.
#pragma once

#include <cstdint>

namespace Lumora {
namespace Pellis {

constexpr int kSortArrowUp = 0;
constexpr int kSortArrowDown = 1;
constexpr int kSortArrowNone = 2;
constexpr int kSortArrowPictures = 3;
constexpr int kSortArrowImageSize = 16;

// Colours of the pictures as 0xRRGGBB.
constexpr uint32_t kArrowBackground = 0xC0C0C0u;
constexpr uint32_t kArrowFill = 0x505050u;

// The colour of pixel (x, y) of a picture; the background outside the
// triangle, outside the image and for an unknown picture.
uint32_t SortArrowPixel(int picture, int x, int y);

// The pictures for a screen of the given scale (device pixels per pixel of
// the layout): images of ScaledArrowImageSize(scale) device pixels a side,
// the same triangle drawn with the device's finer pixels, its edges
// straight lines rather than steps of two rows. At scale 1 (or below) they
// are the pictures above.
int ScaledArrowImageSize(double scale);
uint32_t ScaledSortArrowPixel(int picture, int x, int y, double scale);

}  // namespace Pellis
}  // namespace Lumora
