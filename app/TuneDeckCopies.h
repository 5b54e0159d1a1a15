// The complete copies of a TuneDeck that interrupted saves left in a ".SET"
// folder, as opening finds and offers them.
#pragma once

#include <vector>

#include <wx/string.h>

// The complete copies of a TuneDeck ("TuneDeck.bak*" and "TuneDeck.new*"
// folders that hold a TuneDeck opening can read) that interrupted saves
// left in a SET, the newest first: the editor's whole builds by the number
// of their save, highest first; then folders without marks by the latest
// change of their entries and lists files (at the same time a
// "TuneDeck.new*" before a "TuneDeck.bak*"). A build that was not finished,
// and a folder whose removal was begun, is no copy. Empty when there is
// none or the SET cannot be listed.
std::vector<wxString> FindTuneDeckCopies(const wxString& setFolder);
// The newest of them, empty when there is none.
wxString FindTuneDeckCopy(const wxString& setFolder);
// The newest of the editor's whole builds among those copies that was made
// to replace the SET's TuneDeck folder tuneDeck as it is now (its
// fingerprint), or whose save came after the one that wrote tuneDeck, as
// the numbers in their marks tell; empty when there is none (file times
// are not trusted for that).
wxString FindNewerTuneDeckCopy(const wxString& setFolder, const wxString& tuneDeck);
