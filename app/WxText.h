// Text of the window library as the program's wide text.
#pragma once

#include <string>

#include <wx/string.h>

// A control's text as the program's UCS-2 text: characters above U+FFFF
// become U+FFFD.
std::wstring Ucs2FromWx(const wxString& text);
