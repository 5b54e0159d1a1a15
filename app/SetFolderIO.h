// The file-system side of opening and saving a ".SET" folder.
//
// Layout of a SET folder as the editor reads and writes it:
//
//   <name>.SET/TuneDeck/SONGDB.TDD            a file, or a folder of bank
//                                             files "*.tdd" (BANK01.TDD ...)
//   <name>.SET/TuneDeck/LISTDB.TDL            the custom lists (optional)
//   <name>.SET/STYLE/<base>NN.STY             style names per bank group
//   <name>.SET/VOICEPRESET/<base>NN.VOC       voice-preset names
//   <name>.SET/GLOBAL/VPPRESET.VOC            read when VOICEPRESET is absent
//
// The instrument writes these names in upper case on a file system that
// ignores case; Linux file systems do not, so every member of a SET is
// looked up by its exact name first and then by a name that differs only in
// the case of ASCII letters, and the bank files of a "SONGDB.TDD" folder are
// enumerated here (not through a case-sensitive pattern) in name order.
//
// Folder creation, renames, deletion and the writing of the exporter's
// files go through one replaceable interface (ISetFolderIO), so that tests
// make any single step fail; the program uses the local file system.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

namespace Lumora {
namespace Ordivo {
class ResourceFileExporter;
class SingleTDListStorage;
}  // namespace Ordivo
}  // namespace Lumora

// --- Pure helpers on names and paths

// A SET folder's name: at least one character before a final ".set" in any
// case (".set" alone is none).
bool IsSetFolderName(const wxString& name);
// The extension of a file name is "tdd" in any case.
bool HasTddExtension(const wxString& path);
// Whether two names are the same but for the case of ASCII letters.
bool SameNameIgnoringCase(const wxString& a, const wxString& b);
// Whether a name ends in ".tdd" in any case (with something before it).
bool IsBankFileName(const wxString& name);
// The bank file names among names, in name order (case of ASCII letters
// ignored, then byte order).
std::vector<wxString> SelectBankFiles(const std::vector<wxString>& names);
// The deepest folder of a file's path whose name is a SET folder name, as a
// path ending with the separator; empty when there is none. Only the text
// is examined.
wxString FindEnclosingSetFolder(const wxString& filePath);
// folder + separator + name, with exactly one separator between them.
wxString JoinPath(const wxString& folder, const wxString& name);
// The path without a trailing separator (the root stays "/").
wxString WithoutTrailingSeparator(const wxString& path);
// The path with a trailing separator.
wxString WithTrailingSeparator(const wxString& path);
// The question asked before empty lists are deleted by a save.
wxString EmptyListsQuestion(size_t count);
// The number of lists without entries; null lists are not counted.
size_t CountEmptyLists(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>>& lists);

// --- Reading the file system (no failure to inject: a miss is a miss)

bool IsDirectory(const wxString& path);
bool IsRegularFile(const wxString& path);
// The names of the entries of a folder (files and folders, no "." or
// ".."); false when the folder cannot be read.
bool ListFolder(const wxString& folder, std::vector<wxString>& names);
// The member of folder named name: the exact name when it exists, else the
// first entry (in name order) whose name differs only in ASCII case. The
// full path, empty when there is none (always for an empty folder).
wxString FindMember(const wxString& folder, const wxString& name);
// The bank files of a "SONGDB.TDD" folder as full paths, in name order;
// false when the folder cannot be read. Only regular files count.
bool ListBankFiles(const wxString& folder, std::vector<wxString>& paths);
// A name for a new folder inside folder that nothing there uses yet: base,
// else base followed by 2, 3, ...
wxString FreeMemberName(const wxString& folder, const wxString& base);

// --- Changing the file system

class ISetFolderIO {
public:
    virtual ~ISetFolderIO() = default;
    // One folder level (the parent must exist); true when it was created.
    virtual bool MakeFolder(const wxString& path) = 0;
    // Moves a file or folder; true when it moved.
    virtual bool Rename(const wxString& from, const wxString& to) = 0;
    // Deletes a folder with everything in it; true when it is gone.
    virtual bool DeleteFolder(const wxString& path) = 0;
    // Lets the exporter write its files; the number of files written.
    virtual int WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter) = 0;
};

// The local file system. DeleteFolder refuses an empty path, the root and
// any path with a ".." part; the folder's content goes through the song
// database's folder deleter, then the folder itself is removed.
class CLocalSetFolderIO : public ISetFolderIO {
public:
    bool MakeFolder(const wxString& path) override;
    bool Rename(const wxString& from, const wxString& to) override;
    bool DeleteFolder(const wxString& path) override;
    int WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter) override;
};

// The interface in use: the local file system unless a test installed
// another.
ISetFolderIO& GetSetFolderIO();
// Installs io (not owned) until it is reset with null.
void SetSetFolderIOForTest(ISetFolderIO* io);
