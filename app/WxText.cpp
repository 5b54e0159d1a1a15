/*
 * Narrows the window library's text to UCS-2, replacing characters one for one.
 */
#include "app/WxText.h"

#include <cstdint>

std::wstring Ucs2FromWx(const wxString& text)
{
    std::wstring out = text.ToStdWstring();
    for (wchar_t& ch : out)
        if (static_cast<uint32_t>(ch) > 0xFFFF) ch = 0xFFFD;
    return out;
}
