#include "app/setfolder/SaveMarks.h"

#include <algorithm>
#include <cstdio>

const char kUnknownFingerprint[] = "unknown";

namespace {

const char kMarkHead[] = "TDEdit save\n";
const char kRemovalHead[] = "TDEdit removal\n";
const char kKeptHead[] = "TDEdit kept\n";
const char kOfferedHead[] = "TDEdit offered\n";
const char kFolderKey[] = "folder ";
const char kReplacesKey[] = "replaces ";
const char kHoldsKey[] = "holds ";
const char kBesideKey[] = "beside ";
const char kRenumbered[] = " renumbered";
// Enough for every number up to kMaxSaveNumber.
constexpr size_t kMaxMarkDigits = 19;
// The widest identity IdentityText writes: an inode number of 20 digits,
// a birth second of 20 characters with its sign, 10 digits of nanoseconds,
// and the medium's note.
constexpr size_t kMaxIdentity = 20 + 1 + 20 + 1 + 10 + sizeof(kRenumbered) - 1;
// The widest mark written reads back.
static_assert(sizeof(kMarkHead) - 1 + kMaxMarkDigits + 1 + sizeof(kFolderKey) - 1 + kMaxIdentity +
                      1 + sizeof(kReplacesKey) - 1 + kFingerprintDigits + 1 <=
                  kMaxMarkSize,
              "a mark must fit its reader");
static_assert(sizeof(kRemovalHead) - 1 + sizeof(kFolderKey) - 1 + kMaxIdentity + 1 +
                      sizeof(kHoldsKey) - 1 + kFingerprintDigits + 1 <=
                  kMaxMarkSize,
              "a removal mark must fit its reader");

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

// Digits without a sign, at most maxDigits of them, within 64 bits.
bool ParseDigits(const std::string& digits, size_t maxDigits, uint64_t& number)
{
    if (digits.empty() || digits.size() > maxDigits) return false;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    number = value;
    return true;
}

bool ParseNumber(const std::string& digits, uint64_t& number)
{
    // One spelling per number: no leading zero.
    if (digits.size() > 1 && digits[0] == '0') return false;
    return ParseDigits(digits, kMaxMarkDigits, number);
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

// The bytes after head, when they start with it and fit a mark.
bool TakeHead(const std::string& bytes, const char* head, size_t& at)
{
    const std::string start(head);
    if (bytes.size() > kMaxMarkSize || bytes.compare(0, start.size(), start) != 0) return false;
    at = start.size();
    return true;
}

// The line key + identity, at moved past it.
bool TakeIdentityLine(const std::string& bytes, size_t& at, const char* key,
                      SFolderIdentity& identity)
{
    std::string line;
    std::string text;
    return TakeLine(bytes, at, line) && TakeKeyed(line, key, text) && ParseIdentity(text, identity);
}

}  // namespace

std::string IdentityText(const SFolderIdentity& identity)
{
    std::string text = std::to_string(identity.inode);
    if (identity.born) {
        char birth[48];
        std::snprintf(birth, sizeof birth, "-%lld.%09u",
                      static_cast<long long>(identity.birthSeconds),
                      static_cast<unsigned>(identity.birthNanoseconds));
        text += birth;
    }
    if (identity.renumbers) text += kRenumbered;
    return text;
}

bool ParseIdentity(const std::string& text, SFolderIdentity& identity)
{
    if (text.empty() || text.size() > kMaxIdentity) return false;
    SFolderIdentity read;
    std::string rest = text;
    const std::string renumbered(kRenumbered);
    if (rest.size() > renumbered.size() &&
        rest.compare(rest.size() - renumbered.size(), renumbered.size(), renumbered) == 0) {
        read.renumbers = true;
        rest.resize(rest.size() - renumbered.size());
    }
    const size_t dash = rest.find('-');
    if (!ParseDigits(rest.substr(0, dash), 20, read.inode)) return false;
    if (dash != std::string::npos) {
        read.born = true;
        std::string birth = rest.substr(dash + 1);
        const bool negative = !birth.empty() && birth[0] == '-';
        if (negative) birth.erase(0, 1);
        const size_t point = birth.find('.');
        uint64_t seconds = 0;
        uint64_t nanoseconds = 0;
        if (point == std::string::npos || !ParseDigits(birth.substr(0, point), 19, seconds) ||
            !ParseDigits(birth.substr(point + 1), 10, nanoseconds) || nanoseconds > UINT32_MAX)
            return false;
        // -2^63 is the lowest second; anything wider is no birth.
        if (seconds > (negative ? static_cast<uint64_t>(INT64_MAX) + 1 : INT64_MAX)) return false;
        read.birthSeconds =
            negative ? static_cast<int64_t>(0 - seconds) : static_cast<int64_t>(seconds);
        read.birthNanoseconds = static_cast<uint32_t>(nanoseconds);
    }
    // One spelling per identity: exactly what IdentityText writes.
    if (IdentityText(read) != text) return false;
    identity = read;
    return true;
}

bool IsSameFolder(const SFolderIdentity& marked, const SFolderIdentity& now)
{
    const bool sameBirth = marked.born == now.born && marked.birthSeconds == now.birthSeconds &&
                           marked.birthNanoseconds == now.birthNanoseconds;
    if (marked.renumbers && now.renumbers) return marked.born && now.born && sameBirth;
    return marked.inode == now.inode && sameBirth;
}

bool IsMarkBeginning(const std::string& bytes, bool removal)
{
    const std::string head = removal ? kRemovalHead : kMarkHead;
    const size_t common = std::min(bytes.size(), head.size());
    return bytes.size() <= kMaxMarkSize && bytes.compare(0, common, head, 0, common) == 0;
}

std::string SaveMarkText(const SSaveMark& mark)
{
    std::string text = kMarkHead + std::to_string(mark.number) + "\n";
    if (!mark.folder) return text;
    return text + kFolderKey + IdentityText(*mark.folder) + "\n" + kReplacesKey + mark.replaces +
           "\n";
}

std::string SaveMarkText(uint64_t number) { return SaveMarkText(SSaveMark{number, {}, {}}); }

bool ParseSaveMark(const std::string& bytes, SSaveMark& mark)
{
    size_t at = 0;
    if (!TakeHead(bytes, kMarkHead, at)) return false;
    std::string line;
    SSaveMark read;
    if (!TakeLine(bytes, at, line) || !ParseNumber(line, read.number)) return false;
    if (at < bytes.size()) {
        SFolderIdentity folder;
        std::string replaces;
        if (!TakeIdentityLine(bytes, at, kFolderKey, folder) || !TakeLine(bytes, at, line) ||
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

std::string RemovalMarkText(const SRemovalMark& mark)
{
    std::string text = kRemovalHead + std::string(kFolderKey) + IdentityText(mark.folder) + "\n";
    if (!mark.holds.empty()) text += kHoldsKey + mark.holds + "\n";
    return text;
}

bool ParseRemovalMark(const std::string& bytes, SRemovalMark& mark)
{
    size_t at = 0;
    SRemovalMark read;
    if (!TakeHead(bytes, kRemovalHead, at) || !TakeIdentityLine(bytes, at, kFolderKey, read.folder))
        return false;
    if (at < bytes.size()) {
        std::string line;
        if (!TakeLine(bytes, at, line) || !TakeKeyed(line, kHoldsKey, read.holds) ||
            !IsFingerprint(read.holds) || at != bytes.size())
            return false;
    }
    mark = read;
    return true;
}

std::string KeptMarkText(const SFolderIdentity& beside)
{
    return kKeptHead + std::string(kBesideKey) + IdentityText(beside) + "\n";
}

bool ParseKeptMark(const std::string& bytes, SFolderIdentity& beside)
{
    size_t at = 0;
    SFolderIdentity read;
    if (!TakeHead(bytes, kKeptHead, at) || !TakeIdentityLine(bytes, at, kBesideKey, read) ||
        at != bytes.size())
        return false;
    beside = read;
    return true;
}

std::string OfferedMarkText() { return kOfferedHead; }

bool ParseOfferedMark(const std::string& bytes) { return bytes == kOfferedHead; }
