// The entry dialog's tool pictures, 16 by 16, carried as XPM images under
// the names the dialog asks for; no file is read.
#include "dialogs/TDSong.h"

#include <wx/image.h>

namespace {

// clang-format off
const char* const kFolder[] = {
"16 16 4 1", "  c None", ". c #7A5A10", "+ c #F0C850", "@ c #FFE8A0",
"                ",
"                ",
"  ....          ",
" .@@@@.         ",
" .@@@@@.......  ",
" .@@@@@@@@@@@.  ",
" .+++++++++++.  ",
" .+++++++++++.  ",
" .+++++++++++.  ",
" .+++++++++++.  ",
" .+++++++++++.  ",
" .+++++++++++.  ",
" .+++++++++++.  ",
" .............  ",
"                ",
"                "};
// The first string gives width, height, colours and characters per pixel, so each of the 16 rows
// must hold exactly 16 characters, drawn only from the two declared; "None" makes the blanks
// transparent.
const char* const kRepeat[] = {
"16 16 2 1", "  c None", ". c #2060B0",
"                ",
"      .....     ",
"    ..     ..   ",
"   .         .  ",
"  .        ....."," .          ... ",
" .           .  ",
" .              ",
"              . ",
"  .           . ",
" ...          . ",
".....        .  ",
"  .         .   ",
"   ..     ..    ",
"     .....      ",
"                "};
// Source of all four arrow pictures: the right one is its mirror image and the disabled ones are
// greyed copies, so an edit here changes them all.
const char* const kLeft[] = {
"16 16 2 1", "  c None", ". c #208030",
"                ",
"                ",
"      .         ",
"     ..         ",
"    ...         ",
"   ...........  ",
"  ............  ",
" .............  ",
"  ............  ",
"   ...........  ",
"    ...         ",
"     ..         ",
"      .         ",
"                ",
"                ",
"                "};
// clang-format on

wxBitmap Right() { return wxBitmap(wxBitmap(kLeft).ConvertToImage().Mirror()); }

wxBitmap Greyed(const wxBitmap& bitmap)
{
    // With wxImage's default weights the arrow's #208030 becomes 0.299*32 + 0.587*128 + 0.114*48,
    // about 90 in each channel.
    return wxBitmap(bitmap.ConvertToImage().ConvertToGreyscale());
}

}  // namespace

// Names are lookup keys compared exactly, case included; the ".png" ones are served from XPM data
// too.
wxBitmap frmTDSong::GetToolBitmap(const wxString& name)
{
    if (name == wxS("res/folder.xpm")) return wxBitmap(kFolder);
    if (name == wxS("res/RepeatHS.png")) return wxBitmap(kRepeat);
    if (name == wxS("res/GoRtlHS.png")) return wxBitmap(kLeft);
    if (name == wxS("res/GoRtlHS_disabled.png")) return Greyed(wxBitmap(kLeft));
    if (name == wxS("res/GoLtrHS.png")) return Right();
    if (name == wxS("res/GoLtrHS_disabled.png")) return Greyed(Right());
    // An unknown name gives an invalid bitmap, which IsOk() reports.
    return wxNullBitmap;
}
