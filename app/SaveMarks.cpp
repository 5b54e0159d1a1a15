#include "app/SaveMarks.h"

#include <algorithm>
#include <cstdio>

const char kUnknownFingerprint[] = "unknown";

namespace {

const char kMarkHead[] = "TDEdit save\n";
const char kRemovalHead[] = "TDEdit removal\n";
const char kFolderKey[] = "folder ";
const char kReplacesKey[] = "replaces ";
// Enough for every number up to kMaxSaveNumber.
constexpr size_t kMaxMarkDigits = 19;
// The widest identity IdentityText writes: an inode number of 20 digits,
// a birth second of 20 characters with its sign, 10 digits of nanoseconds.
constexpr size_t kMaxIdentity = 20 + 1 + 20 + 1 + 10;
// The widest mark written reads back.
static_assert(sizeof(kMarkHead) - 1 + kMaxMarkDigits + 1 + sizeof(kFolderKey) - 1 + kMaxIdentity +
                      1 + sizeof(kReplacesKey) - 1 + kFingerprintDigits + 1 <=
                  kMaxMarkSize,
              "a mark must fit its reader");

// The line of text that starts at at (without its end), at moved past it;
// false when no line end follows.
bool TakeLine(const std::string& text, size_t& at, std::string& line)
{
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
}

bool ParseNumber(const std::string& digits, uint64_t& number)
{
    // One spelling per number: no leading zero.
    if (digits.empty() || digits.size() > kMaxMarkDigits || (digits.size() > 1 && digits[0] == '0'))
        return false;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    number = value;
    return true;
}

bool IsIdentity(const std::string& text)
{
    return !text.empty() && text.size() <= kMaxIdentity &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; });
}

bool IsFingerprint(const std::string& text)
{
    if (text == "none" || text == kUnknownFingerprint) return true;
    return text.size() == kFingerprintDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The line key + value; false when line is no such line.
bool TakeKeyed(const std::string& line, const char* key, std::string& value)
{
    const std::string start(key);
    if (line.compare(0, start.size(), start) != 0) return false;
    value = line.substr(start.size());
    return true;
}

}  // namespace

std::string IdentityText(uint64_t inode, bool born, int64_t seconds, uint32_t nanoseconds)
{
    std::string text = std::to_string(inode);
    if (born) {
        char birth[48];
        std::snprintf(birth, sizeof birth, "-%lld.%09u", static_cast<long long>(seconds),
                      static_cast<unsigned>(nanoseconds));
        text += birth;
    }
    return text;
}

bool IsMarkBeginning(const std::string& bytes, bool removal)
{
    const std::string head = removal ? kRemovalHead : kMarkHead;
    const size_t common = std::min(bytes.size(), head.size());
    return bytes.size() <= kMaxMarkSize && bytes.compare(0, common, head, 0, common) == 0;
}

bool IsSameFolder(const std::string& marked, const std::string& now)
{
    if (marked.empty() || now.empty()) return false;
    if (marked == now) return true;
    // The same birth, to the nanosecond the file system keeps: a file
    // system that numbers a folder anew each time it reads it (FAT) still
    // keeps when it was made; a copy is made later.
    const size_t markedBirth = marked.find('-');
    const size_t nowBirth = now.find('-');
    return markedBirth != std::string::npos && nowBirth != std::string::npos &&
           marked.compare(markedBirth, std::string::npos, now, nowBirth, std::string::npos) == 0;
}

std::string SaveMarkText(const SSaveMark& mark)
{
    std::string text = kMarkHead + std::to_string(mark.number) + "\n";
    if (mark.folder.empty()) return text;
    return text + kFolderKey + mark.folder + "\n" + kReplacesKey + mark.replaces + "\n";
}

std::string SaveMarkText(uint64_t number) { return SaveMarkText(SSaveMark{number, {}, {}}); }

bool ParseSaveMark(const std::string& bytes, SSaveMark& mark)
{
    const size_t head = sizeof(kMarkHead) - 1;
    if (bytes.size() > kMaxMarkSize || bytes.compare(0, head, kMarkHead) != 0) return false;
    size_t at = head;
    std::string line;
    SSaveMark read;
    if (!TakeLine(bytes, at, line) || !ParseNumber(line, read.number)) return false;
    if (at < bytes.size()) {
        std::string folder;
        std::string replaces;
        if (!TakeLine(bytes, at, line) || !TakeKeyed(line, kFolderKey, folder) ||
            !IsIdentity(folder) || !TakeLine(bytes, at, line) ||
            !TakeKeyed(line, kReplacesKey, replaces) || !IsFingerprint(replaces) ||
            at != bytes.size())
            return false;
        read.folder = folder;
        read.replaces = replaces;
    }
    mark = read;
    return true;
}

bool ParseSaveMark(const std::string& bytes, uint64_t& number)
{
    SSaveMark mark;
    if (!ParseSaveMark(bytes, mark)) return false;
    number = mark.number;
    return true;
}

std::string RemovalMarkText(const std::string& folder)
{
    return kRemovalHead + std::string(kFolderKey) + folder + "\n";
}

bool ParseRemovalMark(const std::string& bytes, std::string& folder)
{
    const size_t head = sizeof(kRemovalHead) - 1;
    if (bytes.size() > kMaxMarkSize || bytes.compare(0, head, kRemovalHead) != 0) return false;
    size_t at = head;
    std::string line;
    std::string read;
    if (!TakeLine(bytes, at, line) || !TakeKeyed(line, kFolderKey, read) || !IsIdentity(read) ||
        at != bytes.size())
        return false;
    folder = read;
    return true;
}
