// What the editor's earlier saves left in a ".SET" folder, and what a save
// that succeeded does with each: the removal of a folder of the editor's
// own through states a later save can resume, the survey of the TuneDecks
// earlier saves replaced, and the one place that decides, folder by
// folder, what goes, what is kept and named, and what is left alone.
//
// A folder goes only when nothing is lost with it: a removal the editor
// began and was cut short, over what it found; a TuneDeck a save replaced,
// exactly as it was, proven the editor's own; an unfinished build proven
// the editor's own that no save builds any more (its lock tells), holding
// nothing but what a save writes; a "TuneDeck.tmp*" folder holding nothing
// but marks; and, whoever made it, a folder with the editor's marks that
// holds nothing but marks and the very bytes of the TuneDeck's members.
// Where nothing proves a folder the editor's own (a stick that numbers its
// folders anew, a disk without birth times or generations) or whether its
// save still runs (locks refused), it is kept and named in the save's
// result. A folder without the editor's marks, a copy of a marked one
// (where the medium tells), a whole build that opening offers, and a build
// whose save holds its lock are left alone.
#pragma once

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/SetLock.h"

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

// Removes a folder of the editor's own: unless it carries a removal mark
// already (identity null), a removal mark of its identity, of what it holds
// and of what it replaced is written (and forced to the disk) first; then
// every member goes into the hidden folder ".TDEditRemoved" inside it, one
// rename each (so that a removal cut short can be told from a folder
// someone filled since), that folder goes, then the other marks, and the
// removal mark last. A folder whose mark cannot be written goes whole.
// False (errno at the first reason) when anything stays. within: kByPath,
// or the descriptor of the SET folder that holds folder, in which the
// emptied folder takes its last name (ISetFolderIO::Rename). where (when
// given): the folder's path when the removal ends, that name or its own.
[[nodiscard]] bool RemoveMarkedFolder(ISetFolderIO& io, const wxString& folder,
                                      const SFolderIdentity* identity, int within,
                                      wxString* where = nullptr);

// What a save does with one folder of its SET.
enum class ELeftoverAction {
    Leave,             // not a leftover, or not one to touch (see above)
    KeepAndName,       // kept, with a line in the save's result
    ResumeRemoval,     // a removal of the editor's own cut short
    RemoveTemporary,   // a "TuneDeck.tmp*" folder holding nothing but marks
    RemoveSuperseded,  // a TuneDeck a save replaced, exactly as it was
    RemoveUnfinished,  // an unfinished build of the editor's own
    RemoveRedundant,   // nothing but marks and the TuneDeck's own bytes
};
struct SLeftoverJudgement {
    ELeftoverAction action = ELeftoverAction::Leave;
    wxString line;   // KeepAndName: what is said
    int reason = 0;  // KeepAndName: the system's reason, or 0
    SFolderIdentity identity;
};

// The leftovers of one save, cleared once its swap is done.
class CLeftovers {
public:
    // leftBehind: the save's lines of what it left behind. lock: the lock
    // of the SET the save holds (none: kByPath), in whose folder the
    // removals rename what they move in the SET.
    CLeftovers(ISetFolderIO& io, const wxString& set, std::vector<wxString>& leftBehind,
               const CSetLock* lock = nullptr);
    // Once, before the TuneDeck the save replaced (old, empty for none) goes:
    // finds the TuneDecks earlier saves replaced but did not remove (their
    // chain of "replaces", also through removals begun), and names the whole
    // builds opening offered beside one of them, marking them to be offered
    // on (not one a save still writes, or whose run cannot be examined:
    // opening does not offer those). replaces: the fingerprint of old. Those proven the editor's own
    // are removed then, the oldest first, the TuneDeck (tuneDeck) in place.
    void Survey(const wxString& old, const std::string& replaces, const wxString& tuneDeck);
    // How the folder at path (named name) is dealt with, the TuneDeck
    // (tuneDeck) in place.
    SLeftoverJudgement Judge(const wxString& path, const wxString& name, const wxString& tuneDeck);
    // Surveys (when not done yet), then deals with every folder of the SET
    // but old and tuneDeck as Judge says.
    void Clear(const wxString& old, const std::string& replaces, const wxString& tuneDeck);
    // Does with the folder at path what judgement says.
    void Carry(const wxString& path, const SLeftoverJudgement& judgement);
    // RemoveMarkedFolder, with line (of where the folder is then) and the
    // reason in leftBehind when the folder stays.
    [[nodiscard]] bool Remove(const wxString& folder, const SFolderIdentity* identity,
                              const std::function<wxString(const wxString& where)>& line);

private:
    ISetFolderIO& io;
    const wxString& set;
    std::vector<wxString>& leftBehind;
    const CSetLock* setLock;
    bool surveyed = false;
    // TuneDecks earlier saves replaced: proven the editor's own (removed),
    // and those nothing proves so (kept and named).
    std::vector<wxString> superseded;
    std::vector<wxString> earlier;
    // The folders dealt with already.
    std::vector<wxString> carried;
};
