#include "app/DriveUnits.h"

#include <sys/stat.h>

#include <algorithm>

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
            SDrive drive;
            drive.letter = unit.letter;
            drive.mountPoint = unit.mountPoint;
            std::wstring label;
            if (source.GetVolumeLabel(unit.letter, label)) drive.label = label;
            drives.push_back(drive);
        }
        std::sort(drives.begin(), drives.end(),
                  [](const SDrive& a, const SDrive& b) { return a.letter < b.letter; });
        return drives;
    }
};

IDriveList*& InstalledList()
{
    static IDriveList* list = nullptr;
    return list;
}

wchar_t FoldAscii(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::string ToUtf8(const std::wstring& text) { return WideToUtf8String(text); }

std::wstring FromUtf8(const std::string& text)
{
    std::wstring out;
    // A text that is not UTF-8 keeps what came before the fault.
    (void)Utf8ToWideString(text.data(), text.size(), out);
    return out;
}

const SDrive* FindDrive(char letter, const std::vector<SDrive>& drives)
{
    const char upper =
        (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    for (const SDrive& drive : drives)
        if (drive.letter == upper) return &drive;
    return nullptr;
}

}  // namespace

IDriveList& GetDriveList()
{
    static CSystemDriveList system;
    IDriveList* list = InstalledList();
    return list ? *list : system;
}

void SetDriveList(IDriveList* list) { InstalledList() = list; }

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
    std::vector<std::wstring> out;
    const size_t colon = text.find(L':');
    if (colon != std::wstring::npos) {
        out.push_back(text.substr(0, colon + 1));
        return out;
    }
    const size_t open = text.find(L'[');
    if (open == std::wstring::npos) return out;
    const size_t close = text.find(L']', open);
    if (close == std::wstring::npos) return out;
    const std::wstring label = text.substr(open + 1, close - open - 1);
    for (const SDrive& drive : drives)
        if (EqualsIgnoringCase(drive.label, label))
            out.push_back(std::wstring(1, static_cast<wchar_t>(drive.letter)) + L":");
    return out;
}

bool NativePath(const std::wstring& drive, const std::wstring& path,
                const std::vector<SDrive>& drives, std::string& out)
{
    if (drive.size() != 2 || drive[1] != L':' || drive[0] > 0x7F) return false;
    const SDrive* found = FindDrive(static_cast<char>(drive[0]), drives);
    if (!found || found->mountPoint.empty()) return false;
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
        // clang-format off
        if (native.empty() || native.back() != '/')
            native += '/';
        // clang-format on
        native += ToUtf8(p);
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
    std::string rest = bestLength == 1 ? nativePath : nativePath.substr(bestLength);
    std::wstring path = FromUtf8(rest);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.empty() || path[0] != L'\\') path.insert(path.begin(), L'\\');
    unitText = std::wstring(1, static_cast<wchar_t>(best->letter)) + L":";
    if (!best->label.empty()) unitText += L" [" + best->label + L"]";
    pathText = path;
    return true;
}

}  // namespace TDFields
