#include "app/SetQuestions.h"

#include "app/OrdivoApp.h"
#include "app/UiSeams.h"

int CWindowSetAsker::Ask(const wxString& text, long style, ESetAsked)
{
    return ShowMessageBox(text, wxGetApp().GetAppName(), style, parent);
}
