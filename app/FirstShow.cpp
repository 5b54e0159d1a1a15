#include "app/FirstShow.h"

#include <wx/toplevel.h>

void MapFirstShowAtOnce(wxTopLevelWindow& window) { window.SetClientSize(window.GetClientSize()); }
