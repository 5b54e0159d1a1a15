// Fonts of the small dialogs. The layouts name Windows faces ("Tahoma",
// "Microsoft Sans Serif", "Verdana"); where the system lacks a face the
// font keeps the swiss family's default face at the size asked for.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

// A swiss font in points, bold or regular, with the face only where the
// system has it.
wxFont MakeDialogFont(const wxString& face, int points, bool bold);
