// A tool bar whose tools the keyboard reaches and the bus names (wxWidgets
// keeps it out of the Tab order; the tool buttons show only a picture):
// - Tab and Shift+Tab stop on each tool in turn, passing over a disabled or
//   hidden one, and leave the bar after its last (or first) tool;
// - Space or Return presses the focused tool, as a click does;
// - each tool is named on the accessibility bus by its tool tip;
// - a click still leaves the keyboard focus where it was;
// - a tool that is disabled or hidden while it has the focus hands it on
//   (KeepFocusInWindow, for the bar's window);
// - a tool enabled or disabled, alone or with its bar, tells the bus
//   (TellTheBusWhatCanBeUsed).
#pragma once

#include <wx/toolbar.h>

class CReachableToolBar : public wxToolBar {
public:
    using wxToolBar::wxToolBar;

    // Takes part in the Tab order while one of its tools can be pressed.
    bool AcceptsFocusFromKeyboard() const override;
    // Gives the focus to the first tool that can take it.
    void SetFocus() override;
    // Realises the bar, then makes each of its tools reachable and named.
    bool Realize() override;

protected:
    void DoEnable(bool enable) override;
    void DoEnableTool(wxToolBarToolBase* tool, bool enable) override;

private:
    bool focusHandled = false;
};

// Tells the bus, for each control of a window that takes the focus (the
// window's own widget too), whether it can be used now. The toolkit tells
// only of a widget enabled or disabled itself, never of those inside one
// (a tool, a disabled dialog's controls), which a reader would call dimmed.
void TellTheBusWhatCanBeUsed(wxWindow* window);

// Keeps the focus of a window's top-level window on a control: when the
// focused control is disabled or hidden, the focus moves to the nearest of
// its group that can take it (the next tool of its bar, or control in its
// container, else the one before), else to the window's first control, where
// the toolkit would leave it nowhere. Once per window.
void KeepFocusInWindow(wxWindow* window);

// Makes a combo box one Tab stop: the text, where the combo box has one;
// its drop-down arrow keeps the mouse's click but takes no focus of its own.
void MakeComboOneTabStop(wxWindow* combo);

// The toolkit's widget of a tool (the button the focus and the bus see),
// null where there is none; and that widget's name on the bus.
void* ToolWidget(wxToolBar* bar, int toolId);
wxString AccessibleName(void* widget);
// Names a toolkit widget on the accessibility bus (nothing where the
// toolkit offers no such name).
void SetAccessibleName(void* widget, const wxString& name);
