#include "app/MainWindowConfig.h"

#include <wx/settings.h>

SScreenMetrics CurrentScreenMetrics()
{
    SScreenMetrics metrics;
    metrics.screenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    metrics.screenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    metrics.smallIconWidth = wxSystemSettings::GetMetric(wxSYS_SMALLICON_X);
    metrics.captionHeight = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y);
    metrics.borderHeight = wxSystemSettings::GetMetric(wxSYS_BORDER_Y);
    metrics.minWindowWidth = wxSystemSettings::GetMetric(wxSYS_WINDOWMIN_X);
    metrics.minWindowHeight = wxSystemSettings::GetMetric(wxSYS_WINDOWMIN_Y);
    return WithFallbackMetrics(metrics);
}

long ColourToConfig(const wxColour& colour)
{
    return 0x02000000L + static_cast<long>(colour.Blue()) * 65536L +
           static_cast<long>(colour.Green()) * 256L + static_cast<long>(colour.Red());
}

wxColour ColourFromConfig(long value)
{
    const auto bits = static_cast<unsigned long>(value);
    return wxColour(static_cast<unsigned char>(bits & 0xFFu),
                    static_cast<unsigned char>((bits >> 8) & 0xFFu),
                    static_cast<unsigned char>((bits >> 16) & 0xFFu));
}
