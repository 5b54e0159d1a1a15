#include "app/DriveUnits.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/AsciiCase.h"
#include "platform/Unicode.h"
#include "platform/Volumes.h"

namespace TDFields {

const wchar_t* const kRefreshItem = L"(refresh...)";

namespace {

class CSystemDriveList final : public IDriveList {
public:
    std::vector<SDrive> GetDrives() override
    {
        std::vector<SDrive> drives;
        CLinuxVolumeSource source;
        for (const SVolumeUnit& unit : source.GetUnits()) {
            if (unit.type == DRIVE_UNKNOWN || unit.type == DRIVE_NO_ROOT_DIR) continue;
            SDrive drive{unit.letter, std::wstring(), unit.mountPoint};
            if (!source.GetVolumeLabel(unit.letter, drive.label)) drive.label.clear();
            drives.push_back(drive);
        }
        std::sort(drives.begin(), drives.end(),
                  [](const SDrive& a, const SDrive& b) { return a.letter < b.letter; });
        return drives;
    }
};

IDriveList* installedList = nullptr;

}  // namespace

IDriveList& GetDriveList()
{
    static CSystemDriveList system;
    return installedList ? *installedList : system;
}

void SetDriveList(IDriveList* list) { installedList = list; }

std::vector<std::wstring> UnitComboItems(const std::vector<SDrive>& drives)
{
    std::vector<std::wstring> items;
    for (const SDrive& drive : drives)
        if (!drive.label.empty()) items.push_back(L"[" + drive.label + L"]");
    items.push_back(kRefreshItem);
    return items;
}

std::wstring UnitOfText(const std::wstring& text)
{
    const size_t open = text.find(L'[');
    const size_t close = text.find(L']');
    const size_t colon = text.find(L':');
    if (open != std::wstring::npos && close != std::wstring::npos && close >= open + 2)
        return text.substr(open, close - open + 1);
    if (colon != std::wstring::npos) return text.substr(0, colon + 1);
    return text;
}

std::vector<std::wstring> DrivesOfUnit(const std::wstring& text, const std::vector<SDrive>& drives)
{
    const size_t colon = text.find(L':');
    if (colon != std::wstring::npos) return {text.substr(0, colon + 1)};
    std::vector<std::wstring> out;
    const size_t open = text.find(L'[');
    if (open == std::wstring::npos) return out;
    const size_t close = text.find(L']', open);
    if (close == std::wstring::npos) return out;
    const std::wstring label = text.substr(open + 1, close - open - 1);
    for (const SDrive& drive : drives)
        if (CompareAsciiNoCase(drive.label, label) == 0)
            out.push_back(std::wstring(1, static_cast<wchar_t>(drive.letter)) + L":");
    return out;
}

bool NativePath(const std::wstring& drive, const std::wstring& path,
                const std::vector<SDrive>& drives, std::string& out)
{
    if (drive.size() != 2 || drive[1] != L':' || drive[0] > 0x7F) return false;
    const wchar_t letter = drive[0] >= L'a' && drive[0] <= L'z' ? drive[0] - L'a' + L'A' : drive[0];
    const auto found = std::find_if(drives.begin(), drives.end(),
                                    [&](const SDrive& each) { return each.letter == letter; });
    if (found == drives.end() || found->mountPoint.empty()) return false;
    // Components of the "\" path; ".." would leave the volume.
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : path + L"\\") {
        if (c == L'\\' || c == L'/') {
            if (part == L"..") return false;
            if (!part.empty() && part != L".") parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    std::string native = found->mountPoint;
    for (const std::wstring& p : parts) {
        if (native.empty() || native.back() != '/') native += '/';
        native += WideToUtf8String(p);
    }
    out = native;
    return true;
}

bool NativePathExists(const std::string& nativePath, bool folder)
{
    struct stat info {};
    if (stat(nativePath.c_str(), &info) != 0) return false;
    return folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

bool FindLinkedFile(const std::wstring& unitText, const std::wstring& pathText,
                    const std::vector<SDrive>& drives, const PathExists& exists, std::string& out,
                    bool folder)
{
    for (const std::wstring& drive : DrivesOfUnit(unitText, drives)) {
        std::string candidate;
        if (!NativePath(drive, pathText, drives, candidate)) continue;
        out = candidate;
        if (exists(candidate, folder)) return true;
    }
    return false;
}

bool SplitNativePath(const std::string& nativePath, const std::vector<SDrive>& drives,
                     std::wstring& unitText, std::wstring& pathText)
{
    const SDrive* best = nullptr;
    size_t bestLength = 0;
    for (const SDrive& drive : drives) {
        std::string root = drive.mountPoint;
        if (root.empty()) continue;
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        const bool holds =
            root == "/" ? (!nativePath.empty() && nativePath[0] == '/')
                        : (nativePath.compare(0, root.size(), root) == 0 &&
                           (nativePath.size() == root.size() || nativePath[root.size()] == '/'));
        if (holds && (!best || root.size() > bestLength)) {
            best = &drive;
            bestLength = root.size();
        }
    }
    if (!best) return false;
    const std::string rest = bestLength == 1 ? nativePath : nativePath.substr(bestLength);
    std::wstring path;
    // A text that is not UTF-8 keeps what came before the fault.
    (void)Utf8ToWideString(rest.data(), rest.size(), path);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.empty() || path[0] != L'\\') path.insert(path.begin(), L'\\');
    unitText = std::wstring(1, static_cast<wchar_t>(best->letter)) + L":";
    if (!best->label.empty()) unitText += L" [" + best->label + L"]";
    pathText = path;
    return true;
}

}  // namespace TDFields
