// Controls named on the accessibility bus by the labels beside them: a
// text field, combo box, spin button, list or uncaptioned check box has no
// text a screen reader could announce. A dialog calls
// NameControlsByTheirLabels once built; each such control is then named by
// its label as read ("Artist:" is heard as "Artist"), again as the dialog
// shows and as the control takes the focus (a label may change).
//
// The label beside a control is found in the order the window's sizers lay
// the controls out, row by row:
// - a check box without a caption is named by the label right after it (a
//   row of box, label and value), else by the one before it;
// - any other control is named by the nearest label before it: a static
//   text, or the caption of a radio button or check box that heads it
//   ("Specify a different name for the new Resource:" above its field);
//   a label names one such control, never the one after it too (the
//   second of two combo boxes beside "Key:" is not another "Key");
// - a line ends a label's reach, so that a control below a line is never
//   named by a label above it.
#pragma once

#include <vector>

#include <wx/string.h>

class wxWindow;

// A label's text as the user reads it: without the mnemonic marks ("&OK"
// reads "OK", "Fonts && Colors" reads "Fonts & Colors"), without the
// trailing colon and the blanks around it.
wxString LabelAsRead(const wxString& label);

// A control of a group whose labels the dialog repeats (the "Bank" of the
// voice preset and of the style): it is named by the group's heading, as
// read, before its own label ("Voice Preset Bank"), or before words of its
// own where it has no label ("Key" then "maj or min").
struct SHeadedControl {
    wxWindow* control;
    const wxWindow* heading;
    // Empty: the control's own label.
    wxString words;
};

// Names the window's controls by their labels (see above), those of headed
// by their headings too; controls with no label keep the name they had.
void NameControlsByTheirLabels(wxWindow* window, const std::vector<SHeadedControl>& headed = {});

// Names a window's control on the accessibility bus: its toolkit widget
// and the one that takes the keyboard (a combo box's text, a list's rows).
void NameControlOnTheBus(wxWindow* control, const wxString& name);

// Names a button whose caption does not say what it changes ("Font...",
// "Background...", "Change...") by what its row's labels, as read, say it
// changes: "Change the Book font", "Change the Lists background",
// "Change the Target".
void NameButtonByRow(wxWindow* button, const std::vector<const wxWindow*>& rowLabels);

// What a screen reader says of a toolkit widget besides its name: its
// description (a message box's text, said with its focused button).
void SetAccessibleDescription(void* widget, const wxString& description);
wxString AccessibleDescription(void* widget);
// The description of a control's widgets on the bus (as NameControlOnTheBus).
void DescribeControlOnTheBus(wxWindow* control, const wxString& description);

// Says a text to a screen reader wherever the focus is in a window (a
// dialog loading another entry while the focus stays on a button): it
// becomes the focused widget's description, whose change a screen reader
// reads; where none has the focus yet, of the one taking it next. The next
// Say or Withdraw gives the widget back its description.
class CFocusAnnouncer {
public:
    CFocusAnnouncer() = default;
    ~CFocusAnnouncer();
    CFocusAnnouncer(const CFocusAnnouncer&) = delete;
    CFocusAnnouncer& operator=(const CFocusAnnouncer&) = delete;

    void Say(wxWindow* window, const wxString& text);
    void Withdraw();

private:
    static void OnFocusSet(void* window, void* widget, void* self);
    void Put(void* focused);
    void Hold(void*& held, void* object);
    void StopWaiting();

    // The widget that carries the text, and the toolkit window waiting for
    // a widget to take the focus; each cleared by the toolkit as it goes.
    void* widget = nullptr;
    void* waiting = nullptr;
    unsigned long waitHandler = 0;
    wxString text;
    wxString before;
};

// The kinds of window the bus tells apart, as the toolkit's accessibility
// interface numbers them: a window of the program is a frame, a dialog a
// dialog, a message box an alert, whose text a screen reader reads out.
enum class EAccessibleRole { Alert = 2, Dialog = 16 };
void SetAccessibleRole(void* widget, EAccessibleRole role);
