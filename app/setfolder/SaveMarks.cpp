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
const char kLocksRefused[] = "locks refused";
// Enough for every number up to kMaxSaveNumber.
constexpr size_t kMaxMarkDigits = 19;
// The widest mark written reads back.
static_assert(sizeof(kMarkHead) - 1 + kMaxMarkDigits + 1 + sizeof(kFolderKey) - 1 +
                      kMaxIdentityText + 1 + sizeof(kReplacesKey) - 1 + kFingerprintDigits + 1 +
                      sizeof(kLocksRefused) - 1 + 1 <=
                  kMaxMarkSize,
              "a mark must fit its reader");
static_assert(sizeof(kRemovalHead) - 1 + sizeof(kFolderKey) - 1 + kMaxIdentityText + 1 +
                      sizeof(kHoldsKey) - 1 + kFingerprintDigits + 1 + sizeof(kReplacesKey) - 1 +
                      kFingerprintDigits + 1 <=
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

bool ParseNumber(const std::string& digits, uint64_t& number)
{
    // One spelling per number: no leading zero.
    if (digits.size() > 1 && digits[0] == '0') return false;
    return ParseDecimal(digits, kMaxMarkDigits, number);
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
    text += kFolderKey + IdentityText(*mark.folder) + "\n" + kReplacesKey + mark.replaces + "\n";
    if (mark.locksRefused) text += kLocksRefused + std::string("\n");
    return text;
}

std::string SaveMarkText(uint64_t number) { return SaveMarkText(SSaveMark{number, {}, {}, false}); }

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
            !TakeKeyed(line, kReplacesKey, replaces) || !IsFingerprint(replaces))
            return false;
        read.folder = folder;
        read.replaces = replaces;
        if (at < bytes.size()) {
            if (!TakeLine(bytes, at, line) || line != kLocksRefused) return false;
            read.locksRefused = true;
        }
        if (at != bytes.size()) return false;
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
    if (mark.holds.empty()) return text;
    text += kHoldsKey + mark.holds + "\n";
    if (!mark.replaces.empty()) text += kReplacesKey + mark.replaces + "\n";
    return text;
}

bool ParseRemovalMark(const std::string& bytes, SRemovalMark& mark)
{
    size_t at = 0;
    SRemovalMark read;
    if (!TakeHead(bytes, kRemovalHead, at) || !TakeIdentityLine(bytes, at, kFolderKey, read.folder))
        return false;
    std::string line;
    if (at < bytes.size() &&
        (!TakeLine(bytes, at, line) || !TakeKeyed(line, kHoldsKey, read.holds) ||
         !IsFingerprint(read.holds)))
        return false;
    if (at < bytes.size() &&
        (!TakeLine(bytes, at, line) || !TakeKeyed(line, kReplacesKey, read.replaces) ||
         !IsFingerprint(read.replaces)))
        return false;
    if (at != bytes.size()) return false;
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
