// Units of linked files, the entry dialog's and the import's. A linked file
// is stored as a unit, a drive ("C:") or the bracketed label of a medium
// ("[MYSTICK]"), and a path beginning with "\" ("\Songs\My Song.mid"). On
// Linux the drives are the mounted volumes: "/" is C: labelled "LUMO SYSTEM",
// the others D:, E:, ... in mount order. Paths come from files: one with a
// ".." component is refused, so it never reaches outside its volume.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace TDFields {

struct SDrive {
    char letter = 0;
    std::wstring label;      // empty: the volume has none (not listed)
    std::string mountPoint;  // native folder of the drive's root
};

// Where the drives come from; tests install their own.
class IDriveList {
public:
    virtual ~IDriveList() = default;
    // The drives A..Z that exist now, in letter order.
    virtual std::vector<SDrive> GetDrives() = 0;
};
// The running system's mounted volumes (platform/Volumes.h).
IDriveList& GetDriveList();
// Null installs the system's list again.
void SetDriveList(IDriveList* list);

// The texts of a unit combo: "[label]" for every labelled drive, then
// "(refresh...)".
extern const wchar_t* const kRefreshItem;
std::vector<std::wstring> UnitComboItems(const std::vector<SDrive>& drives);

// The unit a unit text stands for: the bracketed label when it holds one
// ("C: [MYSTICK]" gives "[MYSTICK]"), else the text up to and including the
// first ":", else the whole text.
std::wstring UnitOfText(const std::wstring& text);
// The drives ("E:") a unit text designates: its drive when it names one,
// else every drive whose label equals the bracketed label ignoring case, in
// letter order; none otherwise.
std::vector<std::wstring> DrivesOfUnit(const std::wstring& text, const std::vector<SDrive>& drives);

// The native path of a drive ("E:") and a "\" path; false when the drive is
// unknown or the path holds a ".." component.
[[nodiscard]] bool NativePath(const std::wstring& drive, const std::wstring& path,
                              const std::vector<SDrive>& drives, std::string& out);
// The first of the unit's drives on which the path names an existing file
// (folder when `folder`). out gets that native path (the last tried when
// none exists; unchanged without a drive).
using PathExists = std::function<bool(const std::string& nativePath, bool folder)>;
[[nodiscard]] bool FindLinkedFile(const std::wstring& unitText, const std::wstring& pathText,
                                  const std::vector<SDrive>& drives, const PathExists& exists,
                                  std::string& out, bool folder = false);
bool NativePathExists(const std::string& nativePath, bool folder);

// Unit text ("E: [MYSTICK]", or "E:" for a drive without label) and path
// text ("\Songs\My Song.mid") of a native path, by the drive whose mount
// folder holds it (the longest match). False when no drive holds it.
[[nodiscard]] bool SplitNativePath(const std::string& nativePath, const std::vector<SDrive>& drives,
                                   std::wstring& unitText, std::wstring& pathText);

}  // namespace TDFields
