/*
 * Presents the mounted file systems of a Linux machine as lettered drives and answers questions
 * about their type, label, serial number and the drive that holds a path. CLinuxVolumeSource
 * rebuilds its list of units from the mount table for each question about type, label or path, so
 * a letter can move to another volume between two calls. The free functions at the end ask
 * whatever GetVolumeSource hands out: the installed source, or else a default one built on first
 * use. The serial buffer size is one value for the whole process, independent of the source in
 * use.
 */
#include "platform/Volumes.h"

#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/CodePageConverter.h"
#include "platform/Unicode.h"

// A const pointer at namespace scope is local to its file by default; the extern declaration in
// the header gives it external linkage.
const char* const kSystemVolumeLabel = "LUMO SYSTEM";

namespace {

// Mount tables and machine-id files are small; anything larger is not one.
constexpr long kMaxTableBytes = 4 * 1024 * 1024;
constexpr size_t kMaxLabelUnits = 255;

// Reads in chunks up to end of file, since files under /proc report no useful size beforehand.
// After a false answer for an oversized file, out still holds the part read so far, so callers
// must test the result first.
bool ReadSmallFile(const std::string& path, std::string& out)
{
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so out never grows past the limit; a file of exactly the limit
        // is accepted.
        if (out.size() + n > size_t(kMaxTableBytes)) {
            ok = false;
            break;
        }
        out.append(buf, n);
    }
    std::fclose(f);
    return ok;
}

// Gives -1 for anything but a hex digit; callers test the sign before they use the value.
int HexValue(char c)
{
    // clang-format off
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // clang-format on
    return -1;
}

// Fields of the mount table escape blanks, tabs, line breaks and
// backslashes as a backslash and three octal digits.
std::string UnescapeMountField(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash; a shorter tail is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // The first digit stops at 3 so that the value fits one byte: "\040" gives 4 * 8 = 32,
            // a blank, and "\377" gives 255.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += char(((a - '0') << 6) | ((b - '0') << 3) | (c - '0'));
                // Skips the three digits; the loop's own step moves past the backslash.
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Names in the label folder escape unsafe characters as "\x" and two hex digits.
std::string UnescapeLabelName(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // The length test comes first and guards the indexing after it. "\x2f" gives 2 * 16 + 15 =
        // 47, a slash.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexValue(name[i + 2]) >= 0 && HexValue(name[i + 3]) >= 0) {
            out += char(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

struct SMount {
    std::string device;
    std::string mountPoint;
};

// Takes the first two fields of each line as device and mount point. Splitting comes before
// unescaping, so an escaped blank inside a folder name does not cut the field. An unreadable table
// gives an empty list.
std::vector<SMount> ReadMounts(const std::string& table)
{
    std::vector<SMount> mounts;
    std::string text;
    if (!ReadSmallFile(table, text)) return mounts;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a line break runs to the end of the text; pos then lands past the
        // end and stops the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        std::vector<std::string> fields;
        size_t at = 0;
        while (at < line.size() && fields.size() < 2) {
            const size_t start = line.find_first_not_of(" \t", at);
            if (start == std::string::npos) break;
            size_t stop = line.find_first_of(" \t", start);
            if (stop == std::string::npos) stop = line.size();
            fields.push_back(line.substr(start, stop - start));
            at = stop;
        }
        // Blank lines and lines with a single field are dropped.
        if (fields.size() == 2)
            mounts.push_back({UnescapeMountField(fields[0]), UnescapeMountField(fields[1])});
    }
    return mounts;
}

// Prefers the account of the effective user id over the USER variable. An empty result switches
// off the matching of media folders in GetUnits.
std::string CurrentUserName()
{
    if (const passwd* pw = getpwuid(geteuid())) {
        if (pw->pw_name && *pw->pw_name) return pw->pw_name;
    }
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// With a null buffer realpath allocates the result itself, hence the free. A path that cannot be
// resolved gives an empty string.
std::string RealPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// The folder below prefix when path is prefix + one folder name, else empty.
std::string FolderBelow(const std::string& path, const std::string& prefix)
{
    // With prefix "/media/u/", the path "/media/u/USB" gives "USB", while "/media/u/USB/sub" and
    // the bare prefix give an empty string.
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    std::string rest = path.substr(prefix.size());
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty() || rest.find('/') != std::string::npos) return std::string();
    return rest;
}

// File-system label of a device, from the links of the label folder.
bool FindDeviceLabel(const std::string& folder, const std::string& device, std::string& label)
{
    const std::string target = RealPath(device);
    // Needed because a dangling link in the folder also resolves to an empty string and would
    // otherwise match an unresolvable device.
    if (target.empty()) return false;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Both sides are compared fully resolved, so a device named through a link is still found.
        if (RealPath(folder + "/" + name) == target) {
            label = UnescapeLabelName(name);
            return true;
        }
    }
    return false;
}

// Looks at the last path component only, so "/dev/loop0" counts as a loop device.
bool IsLoopDevice(const std::string& device)
{
    const size_t slash = device.rfind('/');
    const std::string base = slash == std::string::npos ? device : device.substr(slash + 1);
    return base.compare(0, 4, "loop") == 0;
}

char NormaliseLetter(char letter)
{
    // clang-format off
    if (letter >= 'a' && letter <= 'z')
        return char(letter - 'a' + 'A');
    // clang-format on
    return letter;
}

// A static inside a function is built on first call, so the slot is usable even from initialisers
// of other globals.
std::unique_ptr<CLinuxVolumeSource>& DefaultSourceSlot()
{
    static std::unique_ptr<CLinuxVolumeSource> source;
    return source;
}

// Borrowed pointer, null while the default source is in use; nothing here deletes it.
IVolumeSource*& InstalledSource()
{
    static IVolumeSource* source = nullptr;
    return source;
}

unsigned char& SerialSize()
{
    static unsigned char size = 8;
    return size;
}

}  // namespace

CLinuxVolumeSource::CLinuxVolumeSource() : CLinuxVolumeSource(SLinuxVolumeConfig()) {}

CLinuxVolumeSource::CLinuxVolumeSource(SLinuxVolumeConfig config_) : m_config(std::move(config_))
{
    // Looked up once here, so a later change of user does not affect this source.
    if (m_config.userName.empty()) m_config.userName = CurrentUserName();
}

// Lists C: first, even when the mount table cannot be read, then gives D: to Z: to the mounts that
// qualify, in table order.
std::vector<SVolumeUnit> CLinuxVolumeSource::GetUnits() const
{
    std::vector<SVolumeUnit> units;
    SVolumeUnit system;
    system.letter = 'C';
    system.mountPoint = "/";
    system.label = kSystemVolumeLabel;
    system.type = DRIVE_FIXED;
    units.push_back(system);

    const std::vector<SMount> mounts = ReadMounts(m_config.mountTable);
    // The root device needs a pass of its own, since its line may come after other mounts of the
    // same device. With several lines for "/", the last one counts.
    std::string rootDevice;
    for (const SMount& m : mounts) {
        if (m.mountPoint == "/") rootDevice = m.device;
    }
    std::vector<std::string> devices;
    const std::string user = m_config.userName;
    char next = 'D';
    for (const SMount& m : mounts) {
        // After 'Z' has been given out the remaining mounts get no drive.
        if (next > 'Z') break;
        SVolumeUnit unit;
        unit.mountPoint = m.mountPoint;
        // With an empty user name the prefix would become "/media//", which names no user's
        // folder.
        if (!user.empty()) {
            unit.label = FolderBelow(m.mountPoint, "/media/" + user + "/");
            if (unit.label.empty())
                unit.label = FolderBelow(m.mountPoint, "/run/media/" + user + "/");
        }
        // A media folder decides both label and type; the device's own file-system label is looked
        // up only for mounts elsewhere.
        if (!unit.label.empty())
            unit.type = DRIVE_REMOVABLE;
        else {
            // Another mounted device counts when its file system has a
            // label; bind mounts of the system volume and loop images do not.
            if (m.device.empty() || m.device[0] != '/' || m.device == rootDevice ||
                IsLoopDevice(m.device) ||
                !FindDeviceLabel(m_config.labelFolder, m.device, unit.label) || unit.label.empty())
                continue;
            unit.type = DRIVE_FIXED;
        }
        // A folder or device already listed gets no second letter. Device names that do not start
        // with '/', as for virtual file systems, do not identify one disk and may repeat.
        bool seen = false;
        for (const SVolumeUnit& u : units) seen = seen || u.mountPoint == unit.mountPoint;
        for (const std::string& d : devices) seen = seen || (d == m.device && m.device[0] == '/');
        if (seen) continue;
        devices.push_back(m.device);
        // The letter is taken only after every test has passed, so skipped mounts leave no gaps.
        unit.letter = next++;
        units.push_back(unit);
    }
    return units;
}

// Leaves out unchanged when the letter is outside A to Z or has no unit.
bool CLinuxVolumeSource::FindUnit(char letter, SVolumeUnit& out) const
{
    letter = NormaliseLetter(letter);
    if (letter < 'A' || letter > 'Z') return false;
    for (const SVolumeUnit& unit : GetUnits()) {
        if (unit.letter == letter) {
            out = unit;
            return true;
        }
    }
    return false;
}

unsigned CLinuxVolumeSource::GetDriveType(char letter)
{
    SVolumeUnit unit;
    return FindUnit(letter, unit) ? unit.type : unsigned(DRIVE_NO_ROOT_DIR);
}

bool CLinuxVolumeSource::GetVolumeLabel(char letter, std::wstring& out)
{
    out.clear();
    SVolumeUnit unit;
    if (!FindUnit(letter, unit)) return false;
    // A label that is not valid UTF-8 keeps what came before its first bad sequence.
    (void)Utf8ToWide(reinterpret_cast<const uint8_t*>(unit.label.data()),
                     uint32_t(unit.label.size()), out);
    return true;
}

// Builds the number from the first eight hex digits of a machine-id file: "0123abcd..." gives
// 0x0123ABCD. A file that is unreadable, too short or not hexadecimal there passes the turn to the
// next one; out is written only on success.
bool CLinuxVolumeSource::GetVolumeSerial(char letter, uint32_t& out)
{
    if (NormaliseLetter(letter) != 'C') return false;
    for (const std::string& file : m_config.machineIdFiles) {
        std::string text;
        if (!ReadSmallFile(file, text) || text.size() < 8) continue;
        uint32_t serial = 0;
        bool valid = true;
        for (int i = 0; i < 8 && valid; ++i) {
            const int digit = HexValue(text[size_t(i)]);
            // A bad digit ends the loop, and the partial number is then discarded.
            valid = digit >= 0;
            serial = (serial << 4) | uint32_t(digit < 0 ? 0 : digit);
        }
        if (valid) {
            out = serial;
            return true;
        }
    }
    return false;
}

// The longest mount point containing the path wins, so "/media/u/USB/a" belongs to that volume and
// not to "/". Paths are compared as text, without resolving links or "..", and a relative path
// gives 0.
char CLinuxVolumeSource::GetDriveOfPath(const std::string& path)
{
    if (path.empty() || path[0] != '/') return 0;
    char best = 0;
    size_t bestLength = 0;
    for (const SVolumeUnit& unit : GetUnits()) {
        std::string mp = unit.mountPoint;
        while (mp.size() > 1 && mp.back() == '/') mp.pop_back();
        // The character after the match must be a slash or the end, or "/media/u/USB2" would count
        // as inside "/media/u/USB".
        const bool inside = mp == "/" ? true
                                      : path.compare(0, mp.size(), mp) == 0 &&
                                            (path.size() == mp.size() || path[mp.size()] == '/');
        if (inside && (best == 0 || mp.size() > bestLength)) {
            best = unit.letter;
            bestLength = mp.size();
        }
    }
    return best;
}

// Once built, the default source is kept while another is installed and serves again after null is
// set.
IVolumeSource& GetVolumeSource()
{
    if (IVolumeSource* source = InstalledSource()) return *source;
    std::unique_ptr<CLinuxVolumeSource>& slot = DefaultSourceSlot();
    if (!slot) slot.reset(new CLinuxVolumeSource);
    return *slot;
}

// Only the pointer is stored, so the caller must keep the source alive until it is replaced.
void SetVolumeSource(IVolumeSource* source) { InstalledSource() = source; }

bool OsIsDriveAvailable(char letter)
{
    const unsigned type = GetVolumeSource().GetDriveType(letter);
    return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
}

bool OsGetVolumeLabel(char letter, std::wstring& out)
{
    out.clear();
    if (!OsIsDriveAvailable(letter)) return false;
    // A separate string keeps out empty when the source fails after writing part of a label.
    std::wstring label;
    if (!GetVolumeSource().GetVolumeLabel(letter, label)) return false;
    if (label.size() > kMaxLabelUnits) label.resize(kMaxLabelUnits);
    out = label;
    return !out.empty();
}

bool OsGetVolumeLabelUtf8(char letter, std::string& out)
{
    out.clear();
    std::wstring label;
    if (!OsGetVolumeLabel(letter, label)) return false;
    std::vector<uint8_t> bytes;
    WideToUtf8(label, bytes);
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool OsGetVolumeLabel1252(char letter, std::string& out)
{
    out.clear();
    std::wstring label;
    if (!OsGetVolumeLabel(letter, label)) return false;
    // Characters the page lacks become '?'.
    (void)CCodePageConverter::GetInstance().WideToCodePage(label.data(), uint32_t(label.size()),
                                                           1252, out, true);
    return true;
}

// buf must have room for GetSystemVolumeSerialSize() bytes. Serial 0x0123ABCD with the default
// size 8 fills it with CD AB 23 01 CD AB 23 01.
int GetSystemVolumeSerial(unsigned char* buf)
{
    if (!buf) return 0;
    uint32_t serial = 0;
    // Set back to 0 in case the source changed the value before it failed.
    if (!GetVolumeSource().GetVolumeSerial('C', serial)) serial = 0;
    for (unsigned i = 0; i < SerialSize(); ++i)
        buf[i] = static_cast<unsigned char>(serial >> (8 * (i % 4)));
    return 1;
}

unsigned char GetSystemVolumeSerialSize() { return SerialSize(); }

// With size 0 GetSystemVolumeSerial writes nothing and still answers 1.
void SetSystemVolumeSerialSize(unsigned char size) { SerialSize() = size; }
