// What a window decides around a save and an opening of a ".SET" folder,
// apart from the window: the check that the SET's medium is still the one
// it was opened from or saved into, the lock, which question is asked when
// (a TuneDeck another program changed, a whole build a save left since the
// SET was read, a SET read only in part), the offer of a copy an
// interrupted save left, and what counts as read once a SET is read or
// saved (the state a later save compares with, the members it may
// replace). It asks and tells the user through the asker it is given, and
// the book is written by the writer each save is given: it knows no
// window.
#pragma once

#include "app/setfolder/MediumIdentity.h"
#include "app/setfolder/SetAsker.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include <wx/string.h>

struct STuneDeckFound;

// How a save ended: written, not written because the user declined or
// cancelled, not written because writing failed, or written but not
// confirmed by the disk (the book stays changed, and the SET path follows
// it: the user is to save there again).
enum class ESaveResult { Saved, Declined, Failed, Unconfirmed };

// How opening ends: read, stopped without a message, or stopped by a
// check with its message (said once the window shows what it holds).
enum class EOpenStop { None, Silent, NotTdd, NotInSet, NotSet, NotFound, NoTuneDeck };

// The state of a SET's TuneDeck that a save may replace, and what it is
// known as, so that a question about a change of it says what is known:
// read by this window, recorded when the user chose the SET to save into,
// the one the user was last asked about, or none (the save found the
// TuneDeck changed while it saved). askAnyway: the save found it changed
// after the check; the user is asked about it as it is now, whatever it
// holds.
// saves: the highest save number the marks in the SET held when the state
// was read or chosen (savesFrom says which), none where that could not be
// told: a whole build of a higher number that opening offers was begun
// since, and the save asks before it passes it over.
struct SAgreedState {
    enum class EFrom { Read, Chosen, Asked, Saving };
    SAgreedState() = default;
    SAgreedState(STuneDeckSnapshot agreedState, EFrom agreedFrom, bool anyway,
                 std::optional<uint64_t> known = std::nullopt)
        : state(std::move(agreedState)), from(agreedFrom), askAnyway(anyway), saves(known),
          savesFrom(agreedFrom)
    {}
    STuneDeckSnapshot state;
    EFrom from = EFrom::Read;
    bool askAnyway = false;
    std::optional<uint64_t> saves;
    EFrom savesFrom = EFrom::Read;
};

// Writes a book into the build of a save (CTuneDeckSave::OpenBuilding) and
// hears how the save goes.
class ISaveWriter {
public:
    virtual ~ISaveWriter() = default;
    // A save into setFolder begins: what the writing has to say is kept
    // until Released.
    virtual void Begin(const wxString& setFolder) = 0;
    // True when every file was written; else what failed ("Error saving
    // Data file") and the reason (the system's, else the writer's lines).
    [[nodiscard]] virtual bool Write(CTuneDeckSave& save, wxString& what, wxString& reason) = 0;
    // Whether the book is the one the SET was read into: only then does
    // what the save wrote count as read.
    virtual bool IsReadBook() const = 0;
    // The save let go of everything it held on the SET's medium: the
    // writer lets go of its folders and says what it kept to say.
    virtual void Released() = 0;
    // The save ended, the book written (saved) or not.
    virtual void Finish(bool saved) = 0;
};

// What opening recorded of the SET as it read it: the state a save
// compares with, and the highest save number the SET's marks held (none
// when that could not be told).
struct SReadRecord {
    STuneDeckSnapshot state;
    std::optional<uint64_t> saves;
};

class CSaveFlow {
public:
    // io and asker are borrowed and outlive the flow.
    CSaveFlow(ISetFolderIO& io, ISetAsker& asker) : fs(&io), user(&asker) {}
    // Works through io from now on.
    void Use(ISetFolderIO& io) { fs = &io; }

    // --- Opening
    // The folder is a SET that holds TuneDeck data, or a copy of it to
    // offer (None), examined before the book is cleared; a failed
    // examination is said (Silent). path: as given; folder: with a
    // trailing separator.
    EOpenStop CheckSetToOpen(const wxString& path, const wxString& folder);
    // Takes the lock, offers the copies interrupted saves left and finds
    // the TuneDeck to read (None: found, the lock held).
    EOpenStop LockAndFindTuneDeck(const wxString& path, const wxString& folder, CSetLock& lock,
                                  STuneDeckFound& found);
    // What the TuneDeck under lock holds as it is read.
    SReadRecord RecordRead(const CSetLock& lock);
    // What a save into setPath may replace: the files opened from the
    // TuneDeck folder tuneDeck, and the record of it as it was read.
    void RememberRead(const wxString& setPath, const wxString& tuneDeck,
                      const std::vector<wxString>& opened, const SReadRecord& record);
    // The SET read holds data that could not be read: a save into it asks
    // first. One more entry read from it the book did not take.
    void NoteReadInPart(const wxString& setPath) { partlyReadSet = setPath; }
    void CountDroppedWhileRead() { ++partlyReadDropped; }
    // count entries of the SET setPath left the book (the target did not
    // take them): a save into it asks first.
    void NoteDropped(const wxString& setPath, size_t count);
    const wxString& GetPartlyReadSet() const { return partlyReadSet; }
    const std::set<wxString>& GetReadMembers() const { return readMembers; }
    // Forgets the SET read (a new book).
    void Forget();

    // --- The medium
    // Notes the file system that holds folder (open: the SET folder held
    // open, else kNoFolder) as the SET's.
    void NoteSetMount(const wxString& folder, int open);
    // What a save into folder is to say where folder is the SET noted and
    // no longer lies on the file system noted (its medium unmounted, the
    // folder it was mounted on left), or where that cannot be told. Empty
    // otherwise.
    wxString MediumGoneMessage(const wxString& folder);
    // The same, said: false when nothing is to be written.
    bool MediumIsThere(const wxString& folder);

    // --- Saving
    // The save of the book into folder after the window's own question:
    // the question about a SET read in part, then the state agreed (the
    // one given, the one read, else the one the SET holds now), then
    // SaveUnlessChanged; the medium of a SET saved into is noted.
    ESaveResult SaveInto(const wxString& folder, const STuneDeckSnapshot* agreedState,
                         std::optional<uint64_t> agreedSaves, ISaveWriter& writer);
    // Saves the book of writer into folder, replacing its TuneDeck only
    // while it is in the state agreed: LockIfUnchanged, then the save,
    // asking again when the save found the TuneDeck changed after the
    // check.
    ESaveResult SaveUnlessChanged(const wxString& folder, SAgreedState agreed, ISaveWriter& writer);
    // What Save As decides about the folder chosen before it saves there:
    // whether it holds TuneDeck data (asked about), and the state and
    // save number a save there agrees to (none where it is the SET read).
    struct SDestination {
        bool holdsData = false;
        bool readHere = false;
        STuneDeckSnapshot asked;
        std::optional<uint64_t> saves;
        // Whether a folder stood under the chosen name as the chooser
        // closed: only such a one can be a folder the chooser made; a
        // folder under the name after a failed save may be another
        // program's, which is left as it is.
        bool thereAsChosen = false;
    };
    SDestination ExamineDestination(const wxString& chosen);
    // The question of a destination that holds data: Yes, No or Cancel.
    int AskOverwrite();

private:
    ISetFolderIO& IO() const { return *fs; }
    // MediumGoneMessage for the SET folder open at held (the lock's), where
    // one is held, else by the path.
    wxString MediumGoneMessage(const wxString& folder, int held);
    // Takes the lock of the SET for opening and offers to put in place a
    // copy an interrupted save left (see SaveFlow.cpp); false when the lock
    // could not be taken (said).
    bool OfferTuneDeckCopy(CSetLock& lock, const wxString& setFolder);
    EOpenStop ExamineSetToOpen(const CHeldFolder& checked, wxString& told);
    // Where the last save into folder was not confirmed by the disk: what
    // it installed counts as read when the TuneDeck holds it now.
    void TakeUnconfirmedIfThere(const wxString& folder);
    // Takes the lock of the SET folder (when it exists) and checks under
    // it that its TuneDeck is in the state agreed, asking the user while
    // it is not; Yes makes the state asked about the one agreed. Saved:
    // the save may go on, holding lock.
    ESaveResult LockIfUnchanged(const wxString& folder, SAgreedState& agreed, CSetLock& lock);
    // Writes the book into the SET folder (ISaveWriter), the previous
    // TuneDeck replaced only while it is in the state agreed (Changed
    // otherwise, said by nobody: the caller asks); a failure is said.
    ESaveStep SaveSet(const wxString& setFolder, CSetLock& lock, const STuneDeckSnapshot& agreed,
                      ISaveWriter& writer);
    // What counts as read after a save of the book read (into setFolder)
    // that the disk did not confirm (readHere: into the SET read), and
    // after one that was saved: what the save installed and wrote.
    void KeepUnconfirmed(CTuneDeckSave& save, const wxString& setFolder, bool readHere);
    void KeepSaved(CTuneDeckSave& save, const wxString& setFolder);
    // After a save into folder: a SET noted already keeps its note; another
    // is noted as before (the file system that held it as the save began).
    void NoteSavedMount(const wxString& folder, const SMountPlace* before);

    ISetFolderIO* fs;
    ISetAsker* user;
    // The SET whose TuneDeck was read only in part, or whose entries the
    // target did not take, and how many entries read from it the book no
    // longer holds.
    wxString partlyReadSet;
    size_t partlyReadDropped = 0;
    // The SET read (or last saved into): what its TuneDeck held then, the
    // highest save number its marks held, and the members read (relative
    // to the TuneDeck, "/" between parts) or, after a save, written.
    wxString readSet;
    STuneDeckSnapshot readState;
    std::optional<uint64_t> readSaves;
    std::set<wxString> readMembers;
    // What the last save into unconfirmedSet installed and wrote there,
    // where the disk did not confirm it ("" otherwise).
    wxString unconfirmedSet;
    STuneDeckSnapshot unconfirmedState;
    uint64_t unconfirmedSaves = 0;
    std::set<wxString> unconfirmedMembers;
    // The file system the SET at mountedSet lay on when it was opened or
    // last saved ("" where that could not be told).
    wxString mountedSet;
    SMountPlace setMount;
};
