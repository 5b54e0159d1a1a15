// The window's asker of the questions and messages of a save or an opening
// (ISetAsker): a message box over the window, with the program's name as
// its caption, through the message box seam (UiSeams.h).
#pragma once

#include "app/setfolder/SetAsker.h"

class wxWindow;

class CWindowSetAsker : public ISetAsker {
public:
    explicit CWindowSetAsker(wxWindow* window) : parent(window) {}
    int Ask(const wxString& text, long style, ESetAsked what) override;

private:
    wxWindow* parent;
};
