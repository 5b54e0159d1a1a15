#include "app/MainWindowPlacement.h"

int32_t PackHighLow(int high, int low)
{
    const uint32_t packed =
        (static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu);
    return static_cast<int32_t>(packed);
}

int UnpackHighSigned(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16);
}

int UnpackLowUnsigned(int32_t value)
{
    return static_cast<int>(static_cast<uint32_t>(value) & 0xFFFFu);
}

int32_t PackBottomRight(int x, int y, int width, int height)
{
    return PackHighLow(x + width - 1, y + height - 1);
}

SWindowPlacement PlacementFromConfig(int32_t xy0, int32_t xy1, const SScreenMetrics& metrics)
{
    const int limitX = metrics.screenWidth - 2 * metrics.smallIconWidth;
    const int limitY = metrics.screenHeight - metrics.captionHeight - metrics.borderHeight;
    SWindowPlacement placement;
    placement.x = UnpackHighSigned(xy0);
    if (placement.x < 0 || placement.x > limitX) placement.x = limitX;
    placement.y = UnpackLowUnsigned(xy0);
    if (placement.y > limitY) placement.y = limitY;
    int right = UnpackHighSigned(xy1);
    if (right < placement.x) right = placement.x + metrics.minWindowWidth;
    placement.width = right - placement.x + 1;
    int bottom = UnpackLowUnsigned(xy1);
    if (bottom < placement.y) bottom = placement.y + metrics.minWindowHeight;
    placement.height = bottom - placement.y + 1;
    return placement;
}

SScreenMetrics WithFallbackMetrics(SScreenMetrics metrics)
{
    const auto fallback = [](int& value, int standIn) {
        if (value <= 0) value = standIn;
    };
    fallback(metrics.screenWidth, 1024);
    fallback(metrics.screenHeight, 768);
    fallback(metrics.smallIconWidth, 16);
    fallback(metrics.captionHeight, 20);
    fallback(metrics.borderHeight, 1);
    fallback(metrics.minWindowWidth, 112);
    fallback(metrics.minWindowHeight, 27);
    return metrics;
}
