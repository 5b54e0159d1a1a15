#include "app/setfolder/SaveMarks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

const char kUnknownFingerprint[] = "unknown";

namespace {

const char kMarkHead[] = "TDEdit save\n";
const char kRecordHead[] = "TDEdit tunedeck\n";
const char kRemovalHead[] = "TDEdit removal\n";
const char kKeptHead[] = "TDEdit kept\n";
const char kAsideHead[] = "TDEdit aside\n";
const char kOfferedHead[] = "TDEdit offered\n";
const char kFolderKey[] = "folder ";
const char kReplacesKey[] = "replaces ";
const char kHoldsKey[] = "holds ";
const char kBesideKey[] = "beside ";
const char kNameKey[] = "name ";
const char kLocksRefused[] = "locks refused";
const char kSavedKey[] = "saved ";
// Enough for every number up to kMaxSaveNumber.
constexpr size_t kMaxMarkDigits = 19;
// A time of a mark: a sign and the 19 digits of a 64-bit number.
constexpr size_t kMaxTimeDigits = 19;
// The widest mark written reads back.
static_assert(sizeof(kMarkHead) - 1 + kMaxMarkDigits + 1 + sizeof(kFolderKey) - 1 +
                      kMaxIdentityText + 1 + sizeof(kReplacesKey) - 1 + kFingerprintDigits + 1 +
                      sizeof(kSavedKey) - 1 + 1 + kMaxTimeDigits + 1 + sizeof(kLocksRefused) - 1 +
                      1 <=
                  kMaxMarkSize,
              "a mark must fit its reader");
static_assert(sizeof(kRecordHead) <= sizeof(kMarkHead) + sizeof(kLocksRefused),
              "a record must fit its reader");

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

// A time as std::to_string writes an int64_t: one spelling per time.
bool ParseSeconds(const std::string& text, int64_t& seconds)
{
    const bool negative = !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    if (!ParseNumber(negative ? text.substr(1) : text, magnitude) ||
        magnitude > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0) ||
        (negative && magnitude == 0))
        return false;
    seconds = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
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
    return bytes.size() <= (removal ? kMaxRemovalMarkSize : kMaxMarkSize) &&
           bytes.compare(0, common, head, 0, common) == 0;
}

namespace {

std::string MarkLinesText(const char* head, const SSaveMark& mark)
{
    std::string text = head + std::to_string(mark.number) + "\n";
    if (!mark.folder) return text;
    text += kFolderKey + IdentityText(*mark.folder) + "\n" + kReplacesKey + mark.replaces + "\n";
    if (mark.saved) text += kSavedKey + std::to_string(*mark.saved) + "\n";
    if (mark.locksRefused) text += kLocksRefused + std::string("\n");
    return text;
}

}  // namespace

std::string SaveMarkText(const SSaveMark& mark) { return MarkLinesText(kMarkHead, mark); }

std::string SaveMarkText(uint64_t number)
{
    SSaveMark mark;
    mark.number = number;
    return SaveMarkText(mark);
}

namespace {

// The lines of a save's marks after head (number, then "folder",
// "replaces" and "locks refused" where the form has them), read into mark.
bool ParseMarkLines(const std::string& bytes, const char* head, SSaveMark& mark)
{
    size_t at = 0;
    if (!TakeHead(bytes, head, at)) return false;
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
        std::string saved;
        if (at < bytes.size() && bytes.compare(at, sizeof(kSavedKey) - 1, kSavedKey) == 0) {
            int64_t seconds = 0;
            if (!TakeLine(bytes, at, line) || !TakeKeyed(line, kSavedKey, saved) ||
                !ParseSeconds(saved, seconds))
                return false;
            read.saved = seconds;
        }
        if (at < bytes.size()) {
            if (!TakeLine(bytes, at, line) || line != kLocksRefused) return false;
            read.locksRefused = true;
        }
        if (at != bytes.size()) return false;
    }
    mark = read;
    return true;
}

}  // namespace

bool ParseSaveMark(const std::string& bytes, SSaveMark& mark)
{
    return ParseMarkLines(bytes, kMarkHead, mark);
}

bool ParseSaveMark(const std::string& bytes, uint64_t& number)
{
    SSaveMark mark;
    if (!ParseSaveMark(bytes, mark)) return false;
    number = mark.number;
    return true;
}

namespace {

const char kRecordedKey[] = "recorded ";
const char kHexDigits[] = "0123456789abcdef";

std::string TimeText(int64_t seconds, long nanoseconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%09ld", static_cast<long long>(seconds), nanoseconds);
    return text;
}

// One line of a removal mark's entries (without its end).
std::string EntryText(const STuneDeckEntry& entry)
{
    const char kind = entry.kind == EEntryKind::Directory     ? 'd'
                      : entry.begun                           ? 'w'
                      : entry.kind == EEntryKind::RegularFile ? 'f'
                      : entry.kind == EEntryKind::Link        ? 'l'
                                                              : 'o';
    std::string text = std::string(1, kind) + ' ' + std::to_string(entry.size) + ' ' +
                       TimeText(entry.modifiedSeconds, entry.modifiedNanoseconds) + ' ';
    text += entry.changeTimeKept ? TimeText(entry.changedSeconds, entry.changedNanoseconds) + ':' +
                                       std::to_string(entry.inode)
                                 : std::string("-");
    text += ' ';
    if (entry.digestKept) {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(entry.digest));
        text += digest;
    } else {
        text += '-';
    }
    text += ' ';
    for (const char c : entry.name) {
        const auto byte = static_cast<unsigned char>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

// A time "seconds.nanoseconds" as TimeText writes it (the spelling is
// checked by the caller, which writes the entry again).
bool ParseTime(const std::string& text, int64_t& seconds, long& nanoseconds)
{
    const size_t point = text.find('.');
    if (point == std::string::npos) return false;
    std::string whole = text.substr(0, point);
    const bool negative = !whole.empty() && whole[0] == '-';
    if (negative) whole.erase(0, 1);
    uint64_t magnitude = 0;
    uint64_t fraction = 0;
    if (!ParseDecimal(whole, 19, magnitude) || magnitude > INT64_MAX ||
        !ParseDecimal(text.substr(point + 1), 9, fraction) || fraction > 999999999)
        return false;
    seconds = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    nanoseconds = static_cast<long>(fraction);
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The entry of one line; false when it is no such line, exactly as
// EntryText writes it.
bool ParseEntry(const std::string& line, STuneDeckEntry& entry)
{
    std::string fields[6];
    size_t at = 0;
    for (size_t k = 0; k < 6; ++k) {
        const size_t end = k < 5 ? line.find(' ', at) : line.size();
        if (end == std::string::npos) return false;
        fields[k] = line.substr(at, end - at);
        at = end + 1;
    }
    STuneDeckEntry read;
    if (fields[0].size() != 1) return false;
    switch (fields[0][0]) {
    case 'd': read.kind = EEntryKind::Directory; break;
    case 'f': read.kind = EEntryKind::RegularFile; break;
    case 'w':
        read.kind = EEntryKind::RegularFile;
        read.begun = true;
        break;
    case 'l': read.kind = EEntryKind::Link; break;
    case 'o': read.kind = EEntryKind::Other; break;
    default: return false;
    }
    if (!ParseDecimal(fields[1], 20, read.size) ||
        !ParseTime(fields[2], read.modifiedSeconds, read.modifiedNanoseconds))
        return false;
    if (fields[3] != "-") {
        const size_t colon = fields[3].find(':');
        if (colon == std::string::npos ||
            !ParseTime(fields[3].substr(0, colon), read.changedSeconds, read.changedNanoseconds) ||
            !ParseDecimal(fields[3].substr(colon + 1), 20, read.inode))
            return false;
        read.changeTimeKept = true;
    }
    if (fields[4] != "-") {
        if (fields[4].size() != 16) return false;
        for (const char c : fields[4]) {
            const int value = HexValue(c);
            if (value < 0) return false;
            read.digest = read.digest << 4 | static_cast<uint64_t>(value);
        }
        read.digestKept = true;
    }
    const std::string& hex = fields[5];
    if (hex.empty() || hex.size() % 2 != 0) return false;
    for (size_t k = 0; k < hex.size(); k += 2) {
        const int high = HexValue(hex[k]);
        const int low = HexValue(hex[k + 1]);
        if (high < 0 || low < 0) return false;
        read.name += static_cast<char>(high << 4 | low);
    }
    // One spelling per entry.
    if (EntryText(read) != line) return false;
    entry = std::move(read);
    return true;
}

}  // namespace

std::string RemovalMarkText(const SRemovalMark& mark)
{
    std::string text = kRemovalHead + std::string(kFolderKey) + IdentityText(mark.folder) + "\n";
    if (mark.holds.empty()) return text;
    text += kHoldsKey + mark.holds + "\n";
    if (!mark.replaces.empty()) text += kReplacesKey + mark.replaces + "\n";
    if (!mark.recorded) return text;
    text += kRecordedKey + std::to_string(mark.entries.size()) + "\n";
    for (const STuneDeckEntry& entry : mark.entries) {
        text += EntryText(entry) + "\n";
        if (text.size() > kMaxRemovalMarkSize) return std::string();
    }
    return text;
}

bool ParseRemovalMark(const std::string& bytes, SRemovalMark& mark)
{
    size_t at = 0;
    SRemovalMark read;
    if (bytes.size() > kMaxRemovalMarkSize ||
        bytes.compare(0, sizeof(kRemovalHead) - 1, kRemovalHead) != 0)
        return false;
    at = sizeof(kRemovalHead) - 1;
    if (!TakeIdentityLine(bytes, at, kFolderKey, read.folder)) return false;
    std::string line;
    if (at < bytes.size() &&
        (!TakeLine(bytes, at, line) || !TakeKeyed(line, kHoldsKey, read.holds) ||
         !IsFingerprint(read.holds)))
        return false;
    if (at < bytes.size() && bytes.compare(at, sizeof(kReplacesKey) - 1, kReplacesKey) == 0 &&
        (!TakeLine(bytes, at, line) || !TakeKeyed(line, kReplacesKey, read.replaces) ||
         !IsFingerprint(read.replaces)))
        return false;
    if (at < bytes.size()) {
        std::string count;
        uint64_t entries = 0;
        if (!TakeLine(bytes, at, line) || !TakeKeyed(line, kRecordedKey, count) ||
            !ParseNumber(count, entries) || entries > bytes.size())
            return false;
        read.recorded = true;
        for (uint64_t k = 0; k < entries; ++k) {
            STuneDeckEntry entry;
            if (!TakeLine(bytes, at, line) || !ParseEntry(line, entry)) return false;
            read.entries.push_back(std::move(entry));
        }
    }
    if (at != bytes.size()) return false;
    mark = std::move(read);
    return true;
}

namespace {

const char kWrittenHead[] = "TDEdit written\n";

}  // namespace

bool BeginsAsAMark(const std::string& bytes)
{
    if (bytes.size() > kMaxRemovalMarkSize) return false;
    for (const char* head : {kMarkHead, kRemovalHead, kWrittenHead, kKeptHead, kOfferedHead}) {
        const size_t length = std::strlen(head);
        const size_t common = std::min(bytes.size(), length);
        if (bytes.compare(0, common, head, 0, common) == 0) return true;
    }
    return false;
}

std::string WrittenRecordHead(const SFolderIdentity& folder)
{
    return kWrittenHead + std::string(kFolderKey) + IdentityText(folder) + "\n";
}

std::string WrittenRecordLine(const STuneDeckEntry& entry) { return EntryText(entry) + "\n"; }

std::string WrittenRecordText(const SWrittenRecord& record)
{
    std::string text = WrittenRecordHead(record.folder);
    for (const STuneDeckEntry& entry : record.entries) text += WrittenRecordLine(entry);
    return text;
}

bool ParseWrittenRecord(const std::string& bytes, SWrittenRecord& record)
{
    if (bytes.size() > kMaxRemovalMarkSize ||
        bytes.compare(0, sizeof(kWrittenHead) - 1, kWrittenHead) != 0)
        return false;
    size_t at = sizeof(kWrittenHead) - 1;
    SWrittenRecord read;
    if (!TakeIdentityLine(bytes, at, kFolderKey, read.folder)) return false;
    std::string line;
    // A later line of a name says what became of that entry (a file begun,
    // then written): it takes the earlier one's place.
    std::map<std::string, size_t> byName;
    while (at < bytes.size()) {
        STuneDeckEntry entry;
        if (!TakeLine(bytes, at, line) || !ParseEntry(line, entry)) return false;
        const auto known = byName.emplace(entry.name, read.entries.size());
        if (known.second)
            read.entries.push_back(std::move(entry));
        else
            read.entries[known.first->second] = std::move(entry);
    }
    record = std::move(read);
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

namespace {

// The bytes of a name in lower-case hexadecimal.
std::string HexName(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

// The name of such hexadecimal digits: at least one byte, at most longest.
bool ParseHexName(const std::string& hex, std::string& name, size_t longest = kMaxAsideNameBytes)
{
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 2 * longest) return false;
    std::string read;
    for (size_t k = 0; k < hex.size(); k += 2) {
        const int high = HexValue(hex[k]);
        const int low = HexValue(hex[k + 1]);
        if (high < 0 || low < 0) return false;
        read += static_cast<char>(high << 4 | low);
    }
    name = std::move(read);
    return true;
}

bool IsAsideWritten(const SAsideFolder& aside)
{
    return !aside.name.empty() && aside.name.size() <= kMaxAsideNameBytes &&
           IsFingerprint(aside.holds);
}

// The lines of one folder of the earlier versions' record of the folders
// aside; empty when it would not fit its reader.
std::string AsideFolderText(const SAsideFolder& aside)
{
    if (!IsAsideWritten(aside)) return std::string();
    return kFolderKey + IdentityText(aside.folder) + "\n" + kHoldsKey + aside.holds + "\n" +
           kNameKey + HexName(aside.name) + "\n";
}

// The widest record written reads back.
static_assert(sizeof(kAsideHead) - 1 +
                      kMaxAsideFolders * (sizeof(kFolderKey) - 1 + kMaxIdentityText + 1 +
                                          sizeof(kHoldsKey) - 1 + kFingerprintDigits + 1 +
                                          sizeof(kNameKey) - 1 + 2 * kMaxAsideNameBytes + 1) <=
                  kMaxAsideRecordSize,
              "a record of folders aside must fit its reader");

}  // namespace

std::string AsideRecordText(const std::vector<SAsideFolder>& aside)
{
    if (aside.size() > kMaxAsideFolders) return std::string();
    std::string text = kAsideHead;
    for (const SAsideFolder& folder : aside) {
        const std::string lines = AsideFolderText(folder);
        if (lines.empty()) return std::string();
        text += lines;
    }
    return text;
}

bool ParseAsideRecord(const std::string& bytes, std::vector<SAsideFolder>& aside)
{
    if (bytes.size() > kMaxAsideRecordSize ||
        bytes.compare(0, sizeof(kAsideHead) - 1, kAsideHead) != 0)
        return false;
    size_t at = sizeof(kAsideHead) - 1;
    std::vector<SAsideFolder> read;
    while (at < bytes.size()) {
        if (read.size() == kMaxAsideFolders) return false;
        SAsideFolder folder;
        std::string line;
        std::string hex;
        if (!TakeIdentityLine(bytes, at, kFolderKey, folder.folder) || !TakeLine(bytes, at, line) ||
            !TakeKeyed(line, kHoldsKey, folder.holds) || !IsFingerprint(folder.holds) ||
            !TakeLine(bytes, at, line) || !TakeKeyed(line, kNameKey, hex) ||
            !ParseHexName(hex, folder.name))
            return false;
        read.push_back(std::move(folder));
    }
    // One spelling per record.
    if (AsideRecordText(read) != bytes) return false;
    aside = std::move(read);
    return true;
}

namespace {

// The record of a SET: its head, then the TuneDeck in use (its number, or
// "none"; with a number the lines of its marks), then each build in
// progress, each build declined and each folder put aside, in that order.
const char kNoTuneDeck[] = "none";
const char kBuildingKey[] = "build ";
const char kDeclinedKey[] = "declined ";
const char kAsideKey[] = "aside ";
const char kClaimedKey[] = "claimed ";
const char kMadeKey[] = "made ";

// The lines of a build the record names under key.
std::string RecordedBuildText(const char* key, const SRecordedBuild& build)
{
    std::string text =
        key + std::to_string(build.number) + "\n" + kFolderKey + IdentityText(build.folder) + "\n";
    for (const std::string& name : build.claimed) text += kClaimedKey + HexName(name) + "\n";
    return text;
}

// Whether the names a build claims are within what a record holds.
bool ClaimsWritten(const SRecordedBuild& build)
{
    return build.claimed.size() <= kMaxClaimedNames &&
           std::all_of(build.claimed.begin(), build.claimed.end(), [](const std::string& name) {
               return !name.empty() && name.size() <= kMaxClaimedNameBytes;
           });
}

// The widest record written reads back.
constexpr size_t kMaxRecordedBuildLines =
    sizeof(kDeclinedKey) - 1 + kMaxMarkDigits + 1 + sizeof(kFolderKey) - 1 + kMaxIdentityText + 1 +
    kMaxClaimedNames * (sizeof(kClaimedKey) - 1 + 2 * kMaxClaimedNameBytes + 1);
constexpr size_t kMaxRecordedAsideLines = sizeof(kAsideKey) - 1 + 2 * kMaxAsideNameBytes + 1 +
                                          sizeof(kFolderKey) - 1 + kMaxIdentityText + 1 +
                                          sizeof(kHoldsKey) - 1 + kFingerprintDigits + 1;
static_assert(sizeof(kRecordHead) - 1 + kMaxMarkSize + sizeof(kHoldsKey) + kFingerprintDigits +
                      kMaxMadeFoldersSize + 2 * kMaxRecordedBuilds * kMaxRecordedBuildLines +
                      kMaxAsideFolders * kMaxRecordedAsideLines <=
                  kMaxSetRecordSize,
              "a record of a SET must fit its reader");
// The folders made of the records of earlier versions (16, of up to 255
// bytes each) are read.
static_assert(16 * (sizeof(kMadeKey) + 2 * kMaxAsideNameBytes) <= kMaxMadeFoldersSize,
              "the folders made that earlier versions recorded must fit their reader");

// The fingerprint of a TuneDeck a save installed: one of what a folder
// held, never "none" nor the unknown one.
bool IsInstalledFingerprint(const std::string& text)
{
    return IsFingerprint(text) && text != "none" && text != kUnknownFingerprint;
}

// The build of the lines at at, after the key line's value number.
bool ParseRecordedBuild(const std::string& bytes, size_t& at, const std::string& number,
                        SRecordedBuild& build)
{
    return ParseNumber(number, build.number) &&
           TakeIdentityLine(bytes, at, kFolderKey, build.folder);
}

}  // namespace

size_t MadeFolderLineSize(const std::string& name)
{
    return sizeof(kMadeKey) - 1 + 2 * name.size() + 1;
}

std::string SetRecordText(const SSetRecord& record)
{
    if (record.building.size() > kMaxRecordedBuilds ||
        record.declined.size() > kMaxRecordedBuilds || record.aside.size() > kMaxAsideFolders)
        return std::string();
    std::string text;
    if (record.tuneDeck) {
        if (!record.tuneDeck->folder || !IsFingerprint(record.tuneDeck->replaces))
            return std::string();
        SSaveMark inUse = *record.tuneDeck;
        inUse.locksRefused = false;
        text = MarkLinesText(kRecordHead, inUse);
        if (!record.holds.empty()) {
            if (!IsInstalledFingerprint(record.holds)) return std::string();
            text += kHoldsKey + record.holds + "\n";
        }
        size_t madeSize = 0;
        for (const std::string& folder : record.made) {
            madeSize += MadeFolderLineSize(folder);
            if (folder.empty() || folder.size() > kMaxMadeNameBytes ||
                madeSize > kMaxMadeFoldersSize)
                return std::string();
            text += kMadeKey + HexName(folder) + "\n";
        }
    } else {
        if (!record.made.empty() || !record.holds.empty()) return std::string();
        text = kRecordHead + std::string(kNoTuneDeck) + "\n";
    }
    for (const SRecordedBuild& build : record.building) {
        if (!ClaimsWritten(build)) return std::string();
        text += RecordedBuildText(kBuildingKey, build);
    }
    for (const SRecordedBuild& build : record.declined) {
        if (!build.claimed.empty()) return std::string();
        text += RecordedBuildText(kDeclinedKey, build);
    }
    for (const SAsideFolder& aside : record.aside) {
        if (!IsAsideWritten(aside)) return std::string();
        text += kAsideKey + HexName(aside.name) + "\n" + kFolderKey + IdentityText(aside.folder) +
                "\n" + kHoldsKey + aside.holds + "\n";
    }
    return text;
}

bool ParseSetRecord(const std::string& bytes, SSetRecord& record)
{
    if (bytes.size() > kMaxSetRecordSize ||
        bytes.compare(0, sizeof(kRecordHead) - 1, kRecordHead) != 0)
        return false;
    size_t at = sizeof(kRecordHead) - 1;
    SSetRecord read;
    size_t madeSize = 0;
    std::string line;
    if (!TakeLine(bytes, at, line)) return false;
    if (line != kNoTuneDeck) {
        // The lines of the TuneDeck's marks end where the first list begins.
        size_t end = at;
        while (end < bytes.size() &&
               bytes.compare(end, sizeof(kBuildingKey) - 1, kBuildingKey) != 0 &&
               bytes.compare(end, sizeof(kDeclinedKey) - 1, kDeclinedKey) != 0 &&
               bytes.compare(end, sizeof(kAsideKey) - 1, kAsideKey) != 0 &&
               bytes.compare(end, sizeof(kMadeKey) - 1, kMadeKey) != 0 &&
               bytes.compare(end, sizeof(kHoldsKey) - 1, kHoldsKey) != 0) {
            const size_t next = bytes.find('\n', end);
            if (next == std::string::npos) return false;
            end = next + 1;
        }
        SSaveMark inUse;
        if (end > kMaxMarkSize ||
            !ParseMarkLines(std::string(kMarkHead) + line + "\n" + bytes.substr(at, end - at),
                            kMarkHead, inUse) ||
            !inUse.folder || inUse.locksRefused)
            return false;
        read.tuneDeck = inUse;
        at = end;
    }
    while (at < bytes.size()) {
        std::string value;
        if (!TakeLine(bytes, at, line)) return false;
        if (TakeKeyed(line, kHoldsKey, value)) {
            // Once, right after the TuneDeck's marks (the spelling below
            // holds it there).
            if (!read.tuneDeck || !read.holds.empty() || !IsInstalledFingerprint(value))
                return false;
            read.holds = value;
        } else if (TakeKeyed(line, kMadeKey, value)) {
            std::string folder;
            if (!ParseHexName(value, folder, kMaxMadeNameBytes)) return false;
            madeSize += MadeFolderLineSize(folder);
            if (madeSize > kMaxMadeFoldersSize) return false;
            read.made.push_back(std::move(folder));
        } else if (TakeKeyed(line, kBuildingKey, value)) {
            SRecordedBuild build;
            if (read.building.size() == kMaxRecordedBuilds ||
                !ParseRecordedBuild(bytes, at, value, build))
                return false;
            read.building.push_back(build);
        } else if (TakeKeyed(line, kClaimedKey, value)) {
            // Where it belongs (right after its build in progress) the
            // record read back as written tells.
            std::string name;
            if (read.building.empty() || read.building.back().claimed.size() == kMaxClaimedNames ||
                !ParseHexName(value, name, kMaxClaimedNameBytes))
                return false;
            read.building.back().claimed.push_back(std::move(name));
        } else if (TakeKeyed(line, kDeclinedKey, value)) {
            SRecordedBuild build;
            if (read.declined.size() == kMaxRecordedBuilds ||
                !ParseRecordedBuild(bytes, at, value, build))
                return false;
            read.declined.push_back(build);
        } else if (TakeKeyed(line, kAsideKey, value)) {
            SAsideFolder aside;
            if (read.aside.size() == kMaxAsideFolders || !ParseHexName(value, aside.name) ||
                !TakeIdentityLine(bytes, at, kFolderKey, aside.folder) ||
                !TakeLine(bytes, at, line) || !TakeKeyed(line, kHoldsKey, aside.holds) ||
                !IsFingerprint(aside.holds))
                return false;
            read.aside.push_back(std::move(aside));
        } else {
            return false;
        }
    }
    // One spelling per record: its lists in their order.
    if (SetRecordText(read) != bytes) return false;
    record = std::move(read);
    return true;
}
