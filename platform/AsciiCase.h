// The one case fold of the song views: sorting and filtering ignore the case
// of the ASCII letters only; every other character compares by its code, so
// an accented letter matches only itself. The process locale never plays a
// part.
#pragma once

#include <algorithm>
#include <string>

// A-Z as a-z; every other character unchanged.
constexpr wchar_t FoldAsciiCase(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Below 0, 0 or above 0 as a goes before, with or after b; a text that is
// a prefix of the other is smaller.
inline int CompareAsciiNoCase(const std::wstring& a, const std::wstring& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const wchar_t ca = FoldAsciiCase(a[i]);
        const wchar_t cb = FoldAsciiCase(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Whether part occurs in text at any position; false when either is empty.
inline bool ContainsAsciiNoCase(const std::wstring& text, const std::wstring& part)
{
    if (text.empty() || part.empty()) return false;
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](wchar_t a, wchar_t b) { return FoldAsciiCase(a) == FoldAsciiCase(b); }) !=
           text.end();
}
