// Opens and saves a whole SET folder built from arbitrary bytes: members of
// the TuneDeck folder with any names (bytes that are no UTF-8 included) and
// any content, damaged or cut copies of a valid bank file among them. The
// open path must find every bank file by its exact name, and the save path
// (build, keep what was not read, swap, clear) must leave a TuneDeck that
// still holds, byte for byte, every member the open did not read.
//
// Input: records of [kind][name length][name][content length, 2 bytes]
// [content]. Kind 0: a bank file "<name>.TDD" in SONGDB.TDD; 1: a file in
// TuneDeck; 2: a file in TuneDeck/EXTRA; 3: the valid bank cut after content
// length bytes, each content byte XORed into it. Every content is also read
// as a save's mark and as a removal mark: one taken as a mark is exactly
// the text of what was read. Members named as the marks of a save (in any
// case) are the old TuneDeck's marks, which the save replaces with its own.
#include "PerfFuzzSupport.h"

#include "app/setfolder/FolderMembers.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"
#include "songdb/SingleTDSongStorage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/init.h>

namespace {

namespace fs = std::filesystem;
using namespace Lumora::Ordivo;
using perffuzz::Check;

// A bank file of three entries, as a save writes it.
const std::string& ValidBank()
{
    static const std::string bank = [] {
        ResourceFileExporter exporter(nullptr);
        for (const wchar_t* name : {L"Song", L"Ballad", L"Waltz"})
            exporter.Add(std::make_shared<SingleTDSongStorage>(name, kSongStyle, nullptr), true);
        std::unique_ptr<uint8_t[]> image;
        uint32_t size = 0;
        if (!exporter.WriteGroupToMemory(0, image, size)) return std::string();
        return std::string(reinterpret_cast<const char*>(image.get()), size);
    }();
    return bank;
}

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SMember {
    std::string relative;  // below TuneDeck, "/" between parts
    std::string content;
};

std::vector<SMember> ParseMembers(const uint8_t* data, size_t size)
{
    std::vector<SMember> members;
    std::set<std::string> taken;
    size_t at = 0;
    while (at + 2 <= size && members.size() < 12) {
        const int kind = data[at] & 3;
        const size_t nameLength = std::min<size_t>(data[at + 1], 40);
        at += 2;
        if (at + nameLength + 2 > size) break;
        std::string name(reinterpret_cast<const char*>(data + at), nameLength);
        at += nameLength;
        const size_t contentLength = size_t(data[at]) | (size_t(data[at + 1]) << 8);
        at += 2;
        const size_t available = std::min(contentLength, size - at);
        std::string content(reinterpret_cast<const char*>(data + at), available);
        at += available;
        // A name the file system can hold: no separator, no 0, not "." or "..".
        name.erase(
            std::remove_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0'; }),
            name.end());
        if (kind == 0 || kind == 3)
            // clang-format off
            name += ".TDD";
        if (name.empty() || name == "." || name == "..")
            // clang-format on
            continue;
        if (kind == 3) {
            std::string bank = ValidBank().substr(0, contentLength);
            for (size_t n = 0; n < content.size() && n < bank.size(); ++n)
                bank[n] = static_cast<char>(bank[n] ^ content[n]);
            content = bank;
        }
        const std::string folder = kind == 1 ? "" : kind == 2 ? "EXTRA/" : "SONGDB.TDD/";
        // The file system compares names by bytes; the editor finds members
        // ignoring ASCII case, so names equal but for case are left out.
        std::string folded = folder + name;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       // clang-format off
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
        if (folded == "SONGDB.TDD" || folded == "EXTRA" || !taken.insert(folded).second)
            // clang-format on
            continue;
        members.push_back({folder + name, content});
    }
    return members;
}

// The run's own folder, made once and removed at exit: in memory
// (/dev/shm) where the system has one, so that building, saving and
// clearing a SET costs no disk writes and no waits for them.
const fs::path& RunFolder()
{
    // Plain bytes, so that the name outlives the path for the exit handler.
    static char name[4096];
    static const fs::path folder = [] {
        std::error_code error;
        fs::path base = "/dev/shm";
        if (!fs::is_directory(base, error) || access(base.c_str(), W_OK) != 0)
            base = fs::temp_directory_path();
        const std::string pattern = (base / "set-folder-fuzz.XXXXXX").native();
        if (pattern.size() >= sizeof name) std::abort();
        pattern.copy(name, pattern.size());
        if (mkdtemp(name) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::path(name), ignored);
        });
        return fs::path(name);
    }();
    return folder;
}

// Empties the SET folder for the next input: the folder itself stays.
void ClearSet(const fs::path& set)
{
    std::error_code error;
    std::vector<fs::path> items;
    for (const auto& item : fs::directory_iterator(set, error)) items.push_back(item.path());
    for (const fs::path& item : items) fs::remove_all(item, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer wx;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    perffuzz::StartLibraries();
    const std::vector<SMember> members = ParseMembers(data, size);
    const fs::path set = RunFolder() / "F.SET";
    fs::create_directories(set);
    ClearSet(set);
    fs::create_directories(set / "TuneDeck" / "SONGDB.TDD");
    fs::create_directories(set / "TuneDeck" / "EXTRA");
    for (const SMember& member : members)
        std::ofstream(set / "TuneDeck" / member.relative, std::ios::binary) << member.content;

    for (const SMember& member : members) {
        SSaveMark mark;
        if (ParseSaveMark(member.content, mark)) Check(SaveMarkText(mark) == member.content);
        SRemovalMark removal;
        if (ParseRemovalMark(member.content, removal))
            Check(RemovalMarkText(removal) == member.content);
    }

    // Opening: every bank file is found by its own bytes and imported.
    const wxString setFolder = FromNativeName(set.native());
    CLocalSetFolderIO io;
    // Opening holds the SET folder and looks at what it holds below it.
    CHeldFolder held;
    Check(held.Hold(io, setFolder).Ok());
    const STuneDeckFound tuneDeck = ExamineSetTuneDeck(io, held);
    Check(tuneDeck.unreadable.empty() && tuneDeck.banks);
    const std::vector<wxString>& banks = tuneDeck.bankFiles;
    std::set<std::string> found;
    for (const wxString& bank : banks) found.insert(ToNativeName(tuneDeck.banks->Member(bank)));
    std::set<wxString> read;
    std::vector<std::shared_ptr<SingleResourceStorage>> entries;
    for (const SMember& member : members) {
        const std::string prefix = "SONGDB.TDD/";
        const bool isBank = member.relative.rfind(prefix, 0) == 0 &&
                            member.relative.size() > prefix.size() + 4 &&
                            member.relative.compare(member.relative.size() - 4, 4, ".TDD") == 0;
        const std::string path = (set / "TuneDeck" / member.relative).native();
        Check(!isBank || found.count(path) == 1);
    }
    for (const wxString& bank : banks) {
        CMemberImporter importer(io, *tuneDeck.banks, bank);
        importer.Get().EnableKind(kKindTuneDeckEntry);
        const int count = importer.Import();
        Check(count >= 0 && size_t(count) == importer.Get().GetCount());
        if (!importer.Get().GetReader().IsOpen()) continue;
        read.insert(wxS("SONGDB.TDD/") + bank);
        for (const auto& storage : importer.Get().GetStorages())
            if (std::dynamic_pointer_cast<SingleTDSongStorage>(storage)) entries.push_back(storage);
    }

    // Saving: what was read is written anew, everything else kept.
    // The TuneDeck as it was read: nothing changed it since, so the save
    // finds it in the state agreed to, however its tree is made.
    STuneDeckSnapshot opened;
    Check(RecordTuneDeckState(io, held, opened).value == ETuneDeckState::Recorded);
    CTuneDeckSave save(io, setFolder);
    Check(save.Begin(opened) == ESaveStep::Done);
    ResourceFileExporter exporter(nullptr,
                                  JoinPath(save.GetBuilding(), wxS("SONGDB.TDD")).ToStdWstring(),
                                  L"BANK", L"TDD", true);
    for (const auto& entry : entries) exporter.Add(entry, false);
    // Fuzzed entries may not write: the save goes on with what it has.
    if (exporter.GetGroupCount() > 0) (void)exporter.Write();
    Check(save.KeepUnread(read));
    Check(save.Commit() == ESaveStep::Done);
    Check(save.GetLeftBehind().empty());

    std::multiset<std::string> saved;
    for (const auto& item : fs::recursive_directory_iterator(set / "TuneDeck"))
        if (item.is_regular_file()) saved.insert(Bytes(item.path()));
    for (const SMember& member : members) {
        const wxString relative = FromNativeName(member.relative);
        const bool mark =
            relative.Find('/') == wxNOT_FOUND && (SameNameIgnoringCase(relative, kBuildMarkName) ||
                                                  SameNameIgnoringCase(relative, kDoneMarkName) ||
                                                  SameNameIgnoringCase(relative, kRemovalMarkName));
        if (read.count(relative) != 0 || mark) continue;
        Check(saved.count(member.content) != 0);
    }
    Check(ReadFolderMarks(io, held, held.Below(io, kTuneDeckName)).state == ESaveMarks::Complete);
    // Beside the TuneDeck, only the record of the save that installed it.
    for (const auto& item : fs::directory_iterator(set))
        Check(item.path().filename() == "TuneDeck" ||
              FromNativeName(item.path().filename().native()) == kRecordName);
    return 0;
}
