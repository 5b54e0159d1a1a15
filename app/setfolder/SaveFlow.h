// What a window decides around a save and an opening of a ".SET" folder,
// apart from the window: the medium check, the lock, which question is
// asked when, the offer of a copy an interrupted save left, and what counts
// as read once a SET is read or saved. It asks through the asker it is
// given and writes the book through each save's writer: it knows no window.
#pragma once

#include "app/setfolder/MediumIdentity.h"
#include "app/setfolder/SetAsker.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "songdb/ResourceFileExporter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <wx/string.h>

struct STuneDeckFound;

// How a save ended; Unconfirmed: written but not confirmed by the disk (the
// book stays changed, to be saved there again).
enum class ESaveResult { Saved, Declined, Failed, Unconfirmed };

// How opening ends: read, stopped silently, or by a check whose message is
// said once the window shows what it holds.
enum class EOpenStop { None, Silent, NotTdd, NotInSet, NotSet, NotFound, NoTuneDeck };

// The state of a SET's TuneDeck a save may replace, and whence it is known
// (read, chosen for Save As, last asked about, or found changed while
// saving), as a question about a change says. askAnyway: found changed
// after the check, asked about as it is now. saves: the highest save
// number the SET's marks held then (savesFrom: when), none where not told;
// a whole build of a higher one was begun since, asked about first.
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
    virtual void Begin(const wxString& setFolder) = 0;  // its words wait for Released
    // True when every file was written; else what failed ("Error saving
    // Data file") and the reason (the system's, else the writer's lines).
    [[nodiscard]] virtual bool Write(CTuneDeckSave& save, wxString& what, wxString& reason) = 0;
    virtual bool IsReadBook() const = 0;  // only then what it wrote counts as read
    // The save let go of all it held on the medium: so does the writer,
    // and it says what it kept to say.
    virtual void Released() = 0;
    virtual void Finish(bool saved) = 0;
};

// Writes exporter's files through io into the build at building: the
// reason of the first that failed (0: none, or said by the lines, which
// name the TuneDeck).
struct SBookFileWritten {
    bool complete = false;
    int error = 0;
    wxString lines;
};
SBookFileWritten WriteBookFile(ISetFolderIO& io, Lumora::Ordivo::ResourceFileExporter& exporter,
                               const wxString& building, IMadeListener* made);

class CSaveFlow {
public:
    // io and asker are borrowed and outlive the flow.
    CSaveFlow(ISetFolderIO& io, ISetAsker& asker) : fs(&io), user(&asker) {}
    void Use(ISetFolderIO& io) { fs = &io; }

    // --- Opening
    // The opening of the SET at path: the book let go (clear; false: kept),
    // the lock, the offer, the TuneDeck read (read: the files it opened, the
    // SET the book names now) and remembered as what a save may replace;
    // the SET held from its one look on, unless clear may ask (clearAsks).
    using ReadCall = std::function<void(const wxString& folder, const CSetLock& lock,
                                        const STuneDeckFound& found, std::vector<wxString>& opened,
                                        wxString& setPath)>;
    EOpenStop Open(const wxString& path, const std::function<bool()>& clear, const ReadCall& read,
                   bool clearAsks = true);
    // None: the folder is a SET holding TuneDeck data or a copy to offer,
    // examined before the book is cleared; a failed examination is said
    // (Silent). folder: path with a trailing separator; held: the SET, if None.
    EOpenStop CheckSetToOpen(const wxString& path, const wxString& folder,
                             CHeldFolder* held = nullptr);
    // A save into a SET read in part, or whose entries the target did not
    // take (one more, count; as read, or by a change of target), asks first.
    void NoteReadInPart(const wxString& setPath)
    {
        partlyReadSet = setPath;
        readInPart = true;
    }
    void CountDroppedWhileRead() { ++partlyReadDropped; }
    void NoteDropped(const wxString& setPath, size_t count, bool byTargetChange = false);
    const wxString& GetPartlyReadSet() const { return partlyReadSet; }
    const std::set<wxString>& GetReadMembers() const { return readMembers; }
    void Forget();

    // --- The medium
    // Notes the file system of folder (open: the SET held, else kNoFolder).
    void NoteSetMount(const wxString& folder, int open);
    // Says what a save into the SET noted is to say where it no longer lies
    // on the file system noted (its medium unmounted), or that cannot be
    // told: false, nothing is to be written.
    bool MediumIsThere(const wxString& folder);

    // --- Saving
    // The save after the window's own question: with checkMedium,
    // MediumIsThere; the question of a SET read in part, the state agreed
    // (given, read, else as the SET holds it now), LockIfUnchanged and the save (asked again
    // where it found the TuneDeck changed after the check); the medium noted. The SET held from
    // its one look on (looked's, the SET or the folder to make it in; again after a question).
    ESaveResult SaveInto(const wxString& folder, const STuneDeckSnapshot* agreedState,
                         std::optional<uint64_t> agreedSaves, ISaveWriter& writer,
                         bool checkMedium = false, CHeldFolder* looked = nullptr);
    // What Save As decides about the folder chosen: whether it holds TuneDeck data (asked
    // about), the state and save number agreed; looked: the SET as looked at, where none is.
    struct SDestination {
        bool holdsData = false;
        bool readHere = false;
        STuneDeckSnapshot asked;
        std::optional<uint64_t> saves;
        // A folder stood under the name as the chooser closed (only such
        // may be the chooser's; one there after a failed save is left).
        bool thereAsChosen = false;
    };
    SDestination ExamineDestination(const wxString& chosen, CHeldFolder* looked = nullptr);
    // Save As into chosen (asked about where it holds TuneDeck data) through save, the window's,
    // given the SET looked; chooseAgain: No or failed; madeByChooser: failed into one as chosen.
    using SaveCall = std::function<ESaveResult(const wxString& folder, const STuneDeckSnapshot*,
                                               std::optional<uint64_t>, CHeldFolder& looked)>;
    ESaveResult SaveAs(const wxString& chosen, const SaveCall& save, bool& chooseAgain,
                       bool& madeByChooser);
    // Entries taken out of the book saved into the SET chosen, as any save.
    ESaveResult SaveRemoved(const wxString& folder, const STuneDeckSnapshot& chosen,
                            ISaveWriter& writer)
    {
        return SaveInto(WithTrailingSeparator(folder), &chosen, std::nullopt, writer, true);
    }

private:
    ISetFolderIO& IO() const { return *fs; }
    // What MediumIsThere says (else empty), of the SET folder open at held
    // (the lock's), else by the path.
    wxString MediumGoneMessage(const wxString& folder, int held);
    // Takes the lock for opening (false: not taken, said) and offers a copy
    // an interrupted save left, unlocked while the user is asked.
    bool OfferTuneDeckCopy(CSetLock& lock, const wxString& setFolder, CHeldFolder& held);
    EOpenStop ExamineSetToOpen(const CHeldFolder& checked, wxString& told);
    // Takes the lock (when the folder exists) and checks what the save
    // replaces is as agreed, asking while not (Yes agrees). Saved: locked.
    ESaveResult LockIfUnchanged(const wxString& folder, SAgreedState& agreed, CSetLock& lock,
                                const TReplaced& replaced, CHeldFolder* set);
    // Whether folder (set, where held) is the SET read; notes held as it.
    bool IsReadSet(const CHeldFolder& set, const wxString& folder);
    void NoteReadSet(int held);
    // Writes the book, replacing the TuneDeck only while as agreed (else
    // Changed, unsaid: the caller asks), keeping all it does not replace; a
    // failure is said. readHere: into the SET read; parent: held to make it in.
    ESaveStep SaveSet(const wxString& setFolder, CSetLock& lock, const STuneDeckSnapshot& agreed,
                      const TReplaced& replaced, bool readHere, ISaveWriter& writer,
                      CHeldFolder parent);

    ISetFolderIO* fs;
    ISetAsker* user;
    void ForgetPartlyRead();
    // The SET read in part or whose entries went; how many, as read or by a target change.
    wxString partlyReadSet;
    bool readInPart = false;
    size_t partlyReadDropped = 0;
    size_t leftWithTarget = 0;
    // The SET read (or saved into): its TuneDeck then, the highest save
    // number, the members read or written (relative, "/" between parts).
    wxString readSet;
    std::optional<std::pair<dev_t, ino_t>> readSetId;
    STuneDeckSnapshot readState;
    std::optional<uint64_t> readSaves;
    std::set<wxString> readMembers;
    // What an unconfirmed last save installed and wrote ("" otherwise).
    wxString unconfirmedSet;
    STuneDeckSnapshot unconfirmedState;
    uint64_t unconfirmedSaves = 0;
    std::set<wxString> unconfirmedMembers;
    // The file system of mountedSet when opened or saved ("": not told).
    wxString mountedSet;
    SMountPlace setMount;
};
