/*
 * Turns the records a save leaves into text and reads them back, working on strings alone. Each
 * format is a fixed head line and then lines that mostly begin with a key. Parsers move one cursor
 * through the bytes with the Take helpers, fill a local value and hand it over only once
 * everything has been read, so a refused text leaves the caller's value as it was. Writers with a
 * bound return an empty string where the result would not fit its reader. Entries, aside records
 * and SET records are also written again and compared, so each has one accepted spelling.
 */
#include "app/setfolder/SaveMarks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

const char kUnknownFingerprint[] = "unknown";

namespace {

// Each head ends with its newline, so TakeHead leaves the cursor at the start of the first line
// after it. The heads share "TDEdit ", so bytes cut within those seven characters begin as every
// one of them.
const char kMarkHead[] = "TDEdit save\n";
const char kRecordHead[] = "TDEdit tunedeck\n";
const char kRemovalHead[] = "TDEdit removal\n";
const char kKeptHead[] = "TDEdit kept\n";
const char kAsideHead[] = "TDEdit aside\n";
const char kOfferedHead[] = "TDEdit offered\n";
const char kWrittenHead[] = "TDEdit written\n";
// The space belongs to the key: TakeKeyed returns what follows it as the value, with no trimming.
const char kFolderKey[] = "folder ";
const char kReplacesKey[] = "replaces ";
const char kHoldsKey[] = "holds ";
const char kBesideKey[] = "beside ";
const char kNameKey[] = "name ";
// A whole line without a value, compared for equality and not as a key.
const char kLocksRefused[] = "locks refused";
const char kSavedKey[] = "saved ";
const char kRecordedKey[] = "recorded ";
const char kOpenedKey[] = "opened ";
const char kHexDigits[] = "0123456789abcdef";
constexpr size_t kMaxMarkDigits = 19;  // up to kMaxSaveNumber
constexpr size_t kMaxTimeDigits = 19;  // a 64-bit time, its sign aside
// The widest mark written reads back.
static_assert(sizeof(kMarkHead) - 1 + kMaxMarkDigits + 1 + sizeof(kFolderKey) - 1 +
                      kMaxIdentityText + 1 + sizeof(kReplacesKey) - 1 + kFingerprintDigits + 1 +
                      sizeof(kSavedKey) - 1 + 1 + kMaxTimeDigits + 1 + sizeof(kLocksRefused) - 1 +
                      1 <=
                  kMaxMarkSize,
              "a mark must fit its reader");
// The record's head is longer than a mark's (16 characters against 12), but the TuneDeck in a
// record is written without the line "locks refused" (14 with its newline). Head and mark lines
// together therefore stay within kMaxMarkSize.
static_assert(sizeof(kRecordHead) <= sizeof(kMarkHead) + sizeof(kLocksRefused),
              "a record must fit its reader");

// The line at at (without its end), at moved past it; false without one.
bool TakeLine(const std::string& text, size_t& at, std::string& line)
{
    // A last line without a newline is no line, so a text cut in the middle of a line is refused.
    // On false the cursor stays where it was.
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
}

// One spelling per number: no leading zero.
bool ParseNumber(const std::string& digits, uint64_t& number)
{
    // "0" passes, "07" does not; otherwise "7" and "07" would read as the same number.
    if (digits.size() > 1 && digits[0] == '0') return false;
    return ParseDecimal(digits, kMaxMarkDigits, number);
}

// Takes lower case only, as HexName writes it: 'A' gives -1, so a name or fingerprint in upper
// case is refused.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts the two words as well as digits; where a real fingerprint is needed,
// IsInstalledFingerprint rules the words out.
bool IsFingerprint(const std::string& text)
{
    if (text == "none" || text == kUnknownFingerprint) return true;
    return text.size() == kFingerprintDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return HexValue(c) >= 0; });
}

// The bytes of a name in lower-case hexadecimal.
std::string HexName(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside
        // kHexDigits. As unsigned, 0xC3 gives 12 and 3, written "c3".
        const auto byte = static_cast<unsigned char>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

// The name of such hexadecimal digits: at least one byte, at most longest.
bool ParseHexName(const std::string& hex, std::string& name, size_t longest = kMaxAsideNameBytes)
{
    // longest counts bytes of the name, so twice as many digits are allowed. An empty name cannot
    // be read back, which is why writers refuse one where the reader does.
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

// The line key + value; false when line is no such line.
bool TakeKeyed(const std::string& line, const char* key, std::string& value)
{
    // A line shorter than the key compares unequal. A line that is just the key succeeds with an
    // empty value, which the "opened " lines of a removal mark rely on.
    if (line.compare(0, std::strlen(key), key) != 0) return false;
    value = line.substr(std::strlen(key));
    return true;
}

// The line at at, key + value, at moved past it.
bool TakeKeyedLine(const std::string& bytes, size_t& at, const char* key, std::string& value)
{
    std::string line;
    // The cursor has moved past the line even when its key is wrong. Callers give up on false; a
    // line that may be absent is looked at with At first.
    return TakeLine(bytes, at, line) && TakeKeyed(line, key, value);
}

// Whether the line at at begins with key.
bool At(const std::string& bytes, size_t at, const char* key)
{
    // The cursor may stand at the end of the bytes, where this is false, but not beyond:
    // std::string::compare would throw.
    return bytes.compare(at, std::strlen(key), key) == 0;
}

// Past head, when bytes start with it and are at most limit.
bool TakeHead(const std::string& bytes, const char* head, size_t limit, size_t& at)
{
    if (bytes.size() > limit || !At(bytes, 0, head)) return false;
    at = std::strlen(head);
    return true;
}

// Whether bytes begin as head does (as much as they hold): a write cut short.
bool BeginsAs(const std::string& bytes, const char* head)
{
    // Empty bytes begin as any head does, and so does "TDEd". Bytes longer than the head must hold
    // all of it.
    const size_t common = std::min(bytes.size(), std::strlen(head));
    return bytes.compare(0, common, head, 0, common) == 0;
}

// The line key + identity, and its reading; key + fingerprint's.
std::string IdentityLine(const char* key, const SFolderIdentity& identity)
{
    return key + IdentityText(identity) + "\n";
}

bool TakeIdentityLine(const std::string& bytes, size_t& at, const char* key,
                      SFolderIdentity& identity)
{
    std::string text;
    return TakeKeyedLine(bytes, at, key, text) && ParseIdentity(text, identity);
}

bool TakeFingerprint(const std::string& bytes, size_t& at, const char* key,
                     std::string& fingerprint)
{
    // The value is stored before it is checked, so callers pass a field of the local they are
    // filling and drop it on false.
    return TakeKeyedLine(bytes, at, key, fingerprint) && IsFingerprint(fingerprint);
}

// The lines of a save's mark after head, and their reading.
std::string MarkLinesText(const char* head, const SSaveMark& mark)
{
    std::string text = head + std::to_string(mark.number) + "\n";
    // A number alone is a complete mark. Without a folder nothing more is written, even if saved
    // or locksRefused is set, because the reader expects the folder line next.
    if (!mark.folder) return text;
    text += IdentityLine(kFolderKey, *mark.folder) + kReplacesKey + mark.replaces + "\n";
    if (mark.saved) text += kSavedKey + std::to_string(*mark.saved) + "\n";
    if (mark.locksRefused) text += kLocksRefused + std::string("\n");
    return text;
}

bool ParseMarkLines(const std::string& bytes, const char* head, SSaveMark& mark)
{
    size_t at = 0;
    if (!TakeHead(bytes, head, kMaxMarkSize, at)) return false;
    std::string line;
    SSaveMark read;
    if (!TakeLine(bytes, at, line) || !ParseNumber(line, read.number)) return false;
    // After the number come either no lines or both folder and replaces, then saved and "locks
    // refused", each optional and in this order.
    if (at < bytes.size()) {
        SFolderIdentity folder;
        if (!TakeIdentityLine(bytes, at, kFolderKey, folder) ||
            !TakeFingerprint(bytes, at, kReplacesKey, read.replaces))
            return false;
        read.folder = folder;
        std::string saved;
        if (at < bytes.size() && At(bytes, at, kSavedKey)) {
            int64_t seconds = 0;
            if (!TakeKeyedLine(bytes, at, kSavedKey, saved) || !ParseSignedDecimal(saved, seconds))
                return false;
            read.saved = seconds;
        }
        if (at < bytes.size()) {
            // Whatever is left after the optional saved line must be exactly this one; an unknown
            // line makes the whole mark unreadable.
            if (!TakeLine(bytes, at, line) || line != kLocksRefused) return false;
            read.locksRefused = true;
        }
        if (at != bytes.size()) return false;
    }
    mark = read;
    return true;
}

std::string TimeText(int64_t seconds, long nanoseconds)
{
    char text[48];
    // The nanoseconds are padded to nine digits: 5 of them give ".000000005", where ".5" would
    // read as half a second. The buffer holds the longest 64-bit values with sign, point and end.
    std::snprintf(text, sizeof text, "%lld.%09ld", static_cast<long long>(seconds), nanoseconds);
    return text;
}

// One line of a removal mark's entries (without its end).
std::string EntryText(const STuneDeckEntry& entry)
{
    // begun is asked before RegularFile, so a file begun gets 'w' and not 'f'. The letters must
    // match kKindLetters in ParseEntry.
    const char kind = entry.kind == EEntryKind::Directory     ? 'd'
                      : entry.begun                           ? 'w'
                      : entry.kind == EEntryKind::RegularFile ? 'f'
                      : entry.kind == EEntryKind::Link        ? 'l'
                                                              : 'o';
    // Six fields parted by single spaces: kind, size, time modified, time changed with inode,
    // digest, name. A file "a" of 1024 bytes, modified at second 100, with neither change time nor
    // digest kept, is "f 1024 100.000000000 - - 61".
    std::string text = std::string(1, kind) + ' ' + std::to_string(entry.size) + ' ' +
                       TimeText(entry.modifiedSeconds, entry.modifiedNanoseconds) + ' ';
    // The inode is written only together with the change time, as "100.000000005:42"; one "-"
    // stands for both.
    text += entry.changeTimeKept ? TimeText(entry.changedSeconds, entry.changedNanoseconds) + ':' +
                                       std::to_string(entry.inode)
                                 : std::string("-");
    text += ' ';
    if (entry.digestKept) {
        // Sixteen digits and the terminating null. The digest is padded with zeros because
        // ParseEntry takes exactly 16 digits.
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(entry.digest));
        text += digest;
    } else {
        text += '-';
    }
    // In hexadecimal a name holding spaces or newlines can break neither the fields nor the line.
    return text + ' ' + HexName(entry.name);
}

// A time as TimeText writes it (the caller checks the spelling); the
// lowest second is not read, as ever.
bool ParseTime(const std::string& text, int64_t& seconds, long& nanoseconds)
{
    uint64_t fraction = 0;
    if (!ParseTimeText(text, 9, seconds, fraction) || seconds == INT64_MIN) return false;
    nanoseconds = static_cast<long>(fraction);
    return true;
}

// The entry of one line exactly as EntryText writes it.
bool ParseEntry(const std::string& line, STuneDeckEntry& entry)
{
    std::string fields[6];
    size_t at = 0;
    for (size_t k = 0; k < 6; ++k) {
        // The first five fields end at a space, the last at the end of the line. A space too many
        // lands in the name, where it is no hexadecimal digit.
        const size_t end = k < 5 ? line.find(' ', at) : line.size();
        if (end == std::string::npos) return false;
        fields[k] = line.substr(at, end - at);
        at = end + 1;
    }
    // Letter and kind share an index, 'f' and 'w' both being regular files. A new kind needs its
    // place in both lists and its letter in EntryText.
    static const std::string kKindLetters = "dfwlo";
    static const EEntryKind kKinds[] = {EEntryKind::Directory, EEntryKind::RegularFile,
                                        EEntryKind::RegularFile, EEntryKind::Link,
                                        EEntryKind::Other};
    const size_t kind = fields[0].size() == 1 ? kKindLetters.find(fields[0][0]) : std::string::npos;
    if (kind == std::string::npos) return false;
    STuneDeckEntry read;
    read.kind = kKinds[kind];
    read.begun = fields[0] == "w";
    // Twenty digits hold the largest 64-bit size. Other spellings of the same values are not
    // sorted out field by field: the line is refused at the end unless EntryText gives it back
    // unchanged.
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
        std::string digest;
        if (fields[4].size() != 16 || !ParseHexName(fields[4], digest, 8)) return false;
        // The first byte ends up highest: the digits "0000000000000102" become eight bytes ending
        // in 1 and 2, folded to 1 << 8 | 2 = 258.
        for (const char c : digest) read.digest = read.digest << 8 | static_cast<unsigned char>(c);
        read.digestKept = true;
    }
    // A name within its mark; one spelling per entry.
    if (!ParseHexName(fields[5], read.name, kMaxRemovalMarkSize) || EntryText(read) != line)
        return false;
    entry = std::move(read);
    return true;
}

// Whether the folder can be written so that its reader takes it: an empty or too long name would
// make the whole record unreadable.
bool IsAsideWritten(const SAsideFolder& aside)
{
    return !aside.name.empty() && aside.name.size() <= kMaxAsideNameBytes &&
           IsFingerprint(aside.holds);
}

// Names count twice because each byte becomes two digits; sizeof less one leaves out the
// terminating null, and each single 1 is a newline.
static_assert(sizeof(kAsideHead) - 1 +
                      kMaxAsideFolders * (sizeof(kFolderKey) - 1 + kMaxIdentityText + 1 +
                                          sizeof(kHoldsKey) - 1 + kFingerprintDigits + 1 +
                                          sizeof(kNameKey) - 1 + 2 * kMaxAsideNameBytes + 1) <=
                  kMaxAsideRecordSize,
              "a record of folders aside must fit its reader");

// The keys of the record of a SET (SaveMarks.h).
const char kNoTuneDeck[] = "none";
// No key here begins another or "holds ", so the order in which CSetRecord::Parse tries them does
// not matter. kBuildingKey is also told apart by its address in AddRecordedBuild.
const char kBuildingKey[] = "build ";
const char kDeclinedKey[] = "declined ";
const char kAsideKey[] = "aside ";
const char kClaimedKey[] = "claimed ";
const char kMadeKey[] = "made ";

// The widest record written reads back; so do earlier records' 16 folders
// made of up to 255 bytes.
constexpr size_t kMaxRecordedBuildLines =
    sizeof(kDeclinedKey) - 1 + kMaxMarkDigits + 1 + sizeof(kFolderKey) - 1 + kMaxIdentityText + 1 +
    kMaxClaimedNames * (sizeof(kClaimedKey) - 1 + 2 * kMaxClaimedNameBytes + 1);
constexpr size_t kMaxRecordedAsideLines = sizeof(kAsideKey) - 1 + 2 * kMaxAsideNameBytes + 1 +
                                          sizeof(kFolderKey) - 1 + kMaxIdentityText + 1 +
                                          sizeof(kHoldsKey) - 1 + kFingerprintDigits + 1;
// The factor 2 stands for the two lists, building and declined, each of up to kMaxRecordedBuilds.
// Declined builds are counted with claimed names they never write, so the bound is generous.
static_assert(sizeof(kRecordHead) - 1 + kMaxMarkSize + sizeof(kHoldsKey) + kFingerprintDigits +
                      kMaxMadeFoldersSize + 2 * kMaxRecordedBuilds * kMaxRecordedBuildLines +
                      kMaxAsideFolders * kMaxRecordedAsideLines <=
                  kMaxSetRecordSize,
              "a record of a SET must fit its reader");
static_assert(16 * (sizeof(kMadeKey) + 2 * kMaxAsideNameBytes) <= kMaxMadeFoldersSize,
              "the folders made that earlier versions recorded must fit their reader");

// A fingerprint of what a folder held: not "none" nor unknown.
bool IsInstalledFingerprint(const std::string& text)
{
    return IsFingerprint(text) && text != "none" && text != kUnknownFingerprint;
}

// Adds the lines of a build under key; false where they would not fit the
// reader (a build declined claims no name).
bool AddRecordedBuild(std::string& text, const char* key, const SRecordedBuild& build)
{
    // Compares the addresses and not the text: callers must pass kBuildingKey itself, or the build
    // may claim no name.
    const size_t claims = key == kBuildingKey ? kMaxClaimedNames : 0;
    if (build.claimed.size() > claims ||
        std::any_of(build.claimed.begin(), build.claimed.end(), [](const std::string& name) {
            // One such name spoils the whole record, so AddBuilding drops them beforehand.
            return name.empty() || name.size() > kMaxClaimedNameBytes;
        }))
        return false;
    // The claimed lines carry no build number. They belong to the build written just before them,
    // so nothing may come between.
    text += key + std::to_string(build.number) + "\n" + IdentityLine(kFolderKey, build.folder);
    for (const std::string& name : build.claimed) text += kClaimedKey + HexName(name) + "\n";
    return true;
}

// The lines of the TuneDeck in use; empty where they would not fit.
std::string TuneDeckText(const CSetRecord& record)
{
    if (!record.tuneDeck) {
        // Folders made and a fingerprint say something about a TuneDeck, so without one they make
        // the record unwritable. A plain absence still gives "none" and a newline, which keeps the
        // empty string free to mean failure.
        if (!record.made.empty() || !record.holds.empty()) return std::string();
        return kNoTuneDeck + std::string("\n");
    }
    if (!record.tuneDeck->folder || !IsFingerprint(record.tuneDeck->replaces)) return std::string();
    // Cleared on a copy, since ParseTuneDeck refuses a record whose TuneDeck carries that line.
    SSaveMark inUse = *record.tuneDeck;
    inUse.locksRefused = false;
    std::string text = MarkLinesText("", inUse);
    if (!record.holds.empty()) {
        if (!IsInstalledFingerprint(record.holds)) return std::string();
        text += kHoldsKey + record.holds + "\n";
    }
    size_t madeSize = 0;
    for (const std::string& folder : record.made) {
        // Counts the line as written, digits doubled, just as the reader does; both must stop at
        // the same bound.
        madeSize += MadeFolderLineSize(folder);
        if (folder.empty() || folder.size() > kMaxMadeNameBytes || madeSize > kMaxMadeFoldersSize)
            return std::string();
        text += kMadeKey + HexName(folder) + "\n";
    }
    return text;
}

// The TuneDeck in use of the lines at at (after the head), at moved past.
bool ParseTuneDeck(const std::string& bytes, size_t& at, CSetRecord& read)
{
    std::string line;
    if (!TakeLine(bytes, at, line)) return false;
    // A valid record of no TuneDeck: read.tuneDeck stays unset, and lists of builds and folders
    // aside may still follow.
    if (line == kNoTuneDeck) return true;
    // The lines of the TuneDeck's marks end where the first list begins.
    size_t end = at;
    // How many lines the mark has depends on its optional ones, so the end is found by the first
    // key that only the record uses. The number line has already been taken.
    while (end < bytes.size() && !At(bytes, end, kBuildingKey) && !At(bytes, end, kDeclinedKey) &&
           !At(bytes, end, kAsideKey) && !At(bytes, end, kMadeKey) && !At(bytes, end, kHoldsKey)) {
        const size_t next = bytes.find('\n', end);
        if (next == std::string::npos) return false;
        end = next + 1;
    }
    SSaveMark inUse;
    // The lines get a mark's head put before them, so that ParseMarkLines applies the same rules
    // as to a mark standing alone. Checking the size first avoids copying a long stretch that
    // cannot be a mark.
    if (end > kMaxMarkSize ||
        !ParseMarkLines(std::string(kMarkHead) + line + "\n" + bytes.substr(at, end - at),
                        kMarkHead, inUse) ||
        !inUse.folder || inUse.locksRefused)
        return false;
    read.tuneDeck = inUse;
    at = end;
    return true;
}

// The build of number and the lines at at, into builds.
bool ParseRecordedBuild(const std::string& bytes, size_t& at, const std::string& number,
                        std::vector<SRecordedBuild>& builds)
{
    SRecordedBuild build;
    // Reads only the number and the folder; claimed lines that follow are taken one by one in
    // CSetRecord::Parse.
    if (builds.size() == kMaxRecordedBuilds || !ParseNumber(number, build.number) ||
        !TakeIdentityLine(bytes, at, kFolderKey, build.folder))
        return false;
    builds.push_back(std::move(build));
    return true;
}

}  // namespace

bool IsMarkBeginning(const std::string& bytes, bool removal)
{
    // True for an empty text and for one cut short within its head, so this does not mean the mark
    // can be parsed.
    return bytes.size() <= (removal ? kMaxRemovalMarkSize : kMaxMarkSize) &&
           BeginsAs(bytes, removal ? kRemovalHead : kMarkHead);
}

bool BeginsAsAMark(const std::string& bytes)
{
    // One bound for all five heads. Those of the aside record and the SET record are not among
    // them: bytes reaching past the shared "TDEdit " into either are no mark.
    if (bytes.size() > kMaxRemovalMarkSize) return false;
    for (const char* head : {kMarkHead, kRemovalHead, kWrittenHead, kKeptHead, kOfferedHead})
        if (BeginsAs(bytes, head)) return true;
    return false;
}

std::string SaveMarkText(const SSaveMark& mark) { return MarkLinesText(kMarkHead, mark); }

std::string SaveMarkText(uint64_t number)
{
    // With no folder set, the text ends after the number: 12 gives "TDEdit save", a newline, "12"
    // and a newline.
    SSaveMark mark;
    mark.number = number;
    return SaveMarkText(mark);
}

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

std::string RemovalMarkText(const SRemovalMark& mark)
{
    std::string text = kRemovalHead + IdentityLine(kFolderKey, mark.folder);
    // Each part needs the one before it: without holds neither replaces nor entries are written,
    // and without recorded the folders opened are left out too. Only replaces may be missing in
    // between.
    if (mark.holds.empty()) return text;
    text += kHoldsKey + mark.holds + "\n";
    if (!mark.replaces.empty()) text += kReplacesKey + mark.replaces + "\n";
    if (!mark.recorded) return text;
    text += kRecordedKey + std::to_string(mark.entries.size()) + "\n";
    for (const STuneDeckEntry& entry : mark.entries) {
        text += EntryText(entry) + "\n";
        // Checked at each entry so that a long list stops growing once it is too big; the folders
        // opened are covered by the check at the end.
        if (text.size() > kMaxRemovalMarkSize) return std::string();
    }
    for (const std::string& folder : mark.opened) text += OpenedLine(folder);
    return text.size() > kMaxRemovalMarkSize ? std::string() : text;
}

// An empty folder gives the key alone, which ParseRemovalMark reads back as an empty name.
std::string OpenedLine(const std::string& folder) { return kOpenedKey + HexName(folder) + "\n"; }

bool ParseRemovalMark(const std::string& bytes, SRemovalMark& mark)
{
    size_t at = 0;
    SRemovalMark read;
    if (!TakeHead(bytes, kRemovalHead, kMaxRemovalMarkSize, at) ||
        !TakeIdentityLine(bytes, at, kFolderKey, read.folder))
        return false;
    if (at < bytes.size() && !TakeFingerprint(bytes, at, kHoldsKey, read.holds)) return false;
    if (at < bytes.size() && At(bytes, at, kReplacesKey) &&
        !TakeFingerprint(bytes, at, kReplacesKey, read.replaces))
        return false;
    if (at < bytes.size()) {
        std::string line;
        std::string count;
        uint64_t entries = 0;
        // Each entry takes at least one byte, so a count above the size of the text is refused
        // before the loop starts.
        if (!TakeKeyedLine(bytes, at, kRecordedKey, count) || !ParseNumber(count, entries) ||
            entries > bytes.size())
            return false;
        // Set even for "recorded 0", which tells an empty list of entries from a mark that
        // recorded none.
        read.recorded = true;
        for (uint64_t k = 0; k < entries; ++k) {
            STuneDeckEntry entry;
            if (!TakeLine(bytes, at, line) || !ParseEntry(line, entry)) return false;
            read.entries.push_back(std::move(entry));
        }
        // The body reads a line, the loop's last expression stores it. For an empty value name
        // still holds the previous folder, so an empty string is stored in its place.
        for (std::string hex, name; at < bytes.size();
             read.opened.push_back(hex.empty() ? "" : name))
            if (!TakeKeyedLine(bytes, at, kOpenedKey, hex) ||
                (!hex.empty() && !ParseHexName(hex, name, kMaxRemovalMarkSize)))
                return false;
    }
    if (at != bytes.size()) return false;
    mark = std::move(read);
    return true;
}

std::string WrittenRecordHead(const SFolderIdentity& folder)
{
    // The record is this head followed by entry lines, with neither count nor closing line, so it
    // can be extended line by line and still parse.
    return kWrittenHead + IdentityLine(kFolderKey, folder);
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
    size_t at = 0;
    SWrittenRecord read;
    if (!TakeHead(bytes, kWrittenHead, kMaxRemovalMarkSize, at) ||
        !TakeIdentityLine(bytes, at, kFolderKey, read.folder))
        return false;
    std::string line;
    // A later line of a name (a file begun, then written) takes the
    // earlier one's place.
    std::map<std::string, size_t> byName;
    while (at < bytes.size()) {
        STuneDeckEntry entry;
        if (!TakeLine(bytes, at, line) || !ParseEntry(line, entry)) return false;
        // Maps the name to the place of its first line. With "w" for x, then y, then "f" for x,
        // the third finds x at 0 and overwrites entry 0, so the list keeps the order of first
        // appearance. The name is copied into the map before the entry is moved.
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
    return kKeptHead + IdentityLine(kBesideKey, beside);
}

bool ParseKeptMark(const std::string& bytes, SFolderIdentity& beside)
{
    size_t at = 0;
    SFolderIdentity read;
    if (!TakeHead(bytes, kKeptHead, kMaxMarkSize, at) ||
        !TakeIdentityLine(bytes, at, kBesideKey, read) || at != bytes.size())
        return false;
    beside = read;
    return true;
}

std::string OfferedMarkText() { return kOfferedHead; }

// Must match to the last byte: a mark cut short passes BeginsAsAMark but is not taken as offered.
bool ParseOfferedMark(const std::string& bytes) { return bytes == kOfferedHead; }

std::string AsideRecordText(const std::vector<SAsideFolder>& aside)
{
    // More folders than the reader takes give an empty string, while an empty list gives the head
    // alone.
    if (aside.size() > kMaxAsideFolders) return std::string();
    std::string text = kAsideHead;
    for (const SAsideFolder& folder : aside) {
        if (!IsAsideWritten(folder)) return std::string();
        text += IdentityLine(kFolderKey, folder.folder) + kHoldsKey + folder.holds + "\n" +
                kNameKey + HexName(folder.name) + "\n";
    }
    return text;
}

bool ParseAsideRecord(const std::string& bytes, std::vector<SAsideFolder>& aside)
{
    size_t at = 0;
    if (!TakeHead(bytes, kAsideHead, kMaxAsideRecordSize, at)) return false;
    std::vector<SAsideFolder> read;
    while (at < bytes.size()) {
        if (read.size() == kMaxAsideFolders) return false;
        SAsideFolder folder;
        std::string hex;
        if (!TakeIdentityLine(bytes, at, kFolderKey, folder.folder) ||
            !TakeFingerprint(bytes, at, kHoldsKey, folder.holds) ||
            !TakeKeyedLine(bytes, at, kNameKey, hex) || !ParseHexName(hex, folder.name))
            return false;
        read.push_back(std::move(folder));
    }
    // One spelling per record.
    if (AsideRecordText(read) != bytes) return false;
    aside = std::move(read);
    return true;
}

size_t MadeFolderLineSize(const std::string& name)
{
    // "made ", two digits a byte and the newline: "ab" takes 5 + 4 + 1 = 10. Writer, reader and
    // Install all count with this, so what Install keeps also fits when written.
    return sizeof(kMadeKey) - 1 + 2 * name.size() + 1;
}

std::string CSetRecord::Text() const
{
    if (building.size() > kMaxRecordedBuilds || declined.size() > kMaxRecordedBuilds ||
        aside.size() > kMaxAsideFolders)
        return std::string();
    // Empty only where the TuneDeck's lines cannot be written; a record without a TuneDeck still
    // has its "none" line.
    const std::string inUse = TuneDeckText(*this);
    if (inUse.empty()) return std::string();
    std::string text = kRecordHead + inUse;
    for (const SRecordedBuild& build : building)
        if (!AddRecordedBuild(text, kBuildingKey, build)) return std::string();
    for (const SRecordedBuild& build : declined)
        if (!AddRecordedBuild(text, kDeclinedKey, build)) return std::string();
    for (const SAsideFolder& folder : aside) {
        if (!IsAsideWritten(folder)) return std::string();
        text += kAsideKey + HexName(folder.name) + "\n" + IdentityLine(kFolderKey, folder.folder) +
                kHoldsKey + folder.holds + "\n";
    }
    return text;
}

bool CSetRecord::Parse(const std::string& bytes)
{
    size_t at = 0;
    CSetRecord read;
    if (!TakeHead(bytes, kRecordHead, kMaxSetRecordSize, at) || !ParseTuneDeck(bytes, at, read))
        return false;
    size_t madeSize = 0;
    // Takes the lines in whatever order they come. A line out of place, such as a made folder
    // after a build or after "none", passes here and is refused when the text written again
    // differs.
    while (at < bytes.size()) {
        std::string line;
        std::string value;
        if (!TakeLine(bytes, at, line)) return false;
        if (TakeKeyed(line, kHoldsKey, value)) {
            // Once, after the TuneDeck's marks (the spelling check below).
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
            // The key line is already behind the cursor, so its value is passed as the number and
            // the folder line is read next.
            if (!ParseRecordedBuild(bytes, at, value, read.building)) return false;
        } else if (TakeKeyed(line, kClaimedKey, value)) {
            std::string name;  // placed right by the spelling check
            // A claimed line goes to the latest build; the test for an empty list must come first,
            // as back() needs an element.
            if (read.building.empty() || read.building.back().claimed.size() == kMaxClaimedNames ||
                !ParseHexName(value, name, kMaxClaimedNameBytes))
                return false;
            read.building.back().claimed.push_back(std::move(name));
        } else if (TakeKeyed(line, kDeclinedKey, value)) {
            if (!ParseRecordedBuild(bytes, at, value, read.declined)) return false;
        } else if (TakeKeyed(line, kAsideKey, value)) {
            SAsideFolder folder;
            // The name stands on the key line here, ahead of folder and holds, whereas the aside
            // record has it last.
            if (read.aside.size() == kMaxAsideFolders || !ParseHexName(value, folder.name) ||
                !TakeIdentityLine(bytes, at, kFolderKey, folder.folder) ||
                !TakeFingerprint(bytes, at, kHoldsKey, folder.holds))
                return false;
            read.aside.push_back(std::move(folder));
        } else {
            return false;
        }
    }
    // One spelling per record: its lists in their order.
    if (read.Text() != bytes) return false;
    *this = std::move(read);
    return true;
}

bool CSetRecord::AddBuilding(const SSaveMark& mark, const std::vector<std::string>& claimed)
{
    // False leaves the record unchanged: the list is full, or the mark names no folder to tell the
    // build by.
    if (building.size() >= kMaxRecordedBuilds || !mark.folder) return false;
    SRecordedBuild build{mark.number, *mark.folder};
    for (const std::string& name : claimed)
        if (!name.empty() && name.size() <= kMaxClaimedNameBytes &&
            build.claimed.size() < kMaxClaimedNames)
            build.claimed.push_back(name);
    building.push_back(std::move(build));
    return true;
}

void CSetRecord::Install(const SSaveMark& mark, const std::vector<std::string>& madeFolders,
                         const std::string& fingerprint)
{
    // Replaces all that is said about the TuneDeck in use, folders made and fingerprint included;
    // builds declined and folders aside stay.
    tuneDeck = mark;
    made.clear();  // all within the removal mark's bound
    size_t madeSize = 0;
    for (const std::string& name : madeFolders) {
        // Skips the name and goes on, since a shorter one further on may still fit the bound.
        if (name.size() > kMaxMadeNameBytes ||
            madeSize + MadeFolderLineSize(name) > kMaxMadeFoldersSize)
            continue;
        madeSize += MadeFolderLineSize(name);
        made.push_back(name);
    }
    // "none" and the unknown fingerprint become empty, which leaves the line out; kept as they
    // are, they would make the record unwritable.
    holds = IsInstalledFingerprint(fingerprint) ? fingerprint : std::string();
    // The build now installed is no longer being built. It may not be in the list, as AddBuilding
    // refuses when full, so the result does not matter.
    if (mark.folder) (void)DropBuild({mark.number, *mark.folder});
}

bool CSetRecord::DropBuild(const SRecordedBuild& build)
{
    const auto at = std::find_if(building.begin(), building.end(), [&](const SRecordedBuild& in) {
        // Number and folder must both match. The claimed names go with the build, so Claims stops
        // answering for them.
        return in.number == build.number && in.folder == build.folder;
    });
    if (at == building.end()) return false;
    building.erase(at);
    return true;
}

bool CSetRecord::Claims(const std::string& name) const
{
    // Looks at builds under way only, and compares names byte for byte.
    return std::any_of(building.begin(), building.end(), [&](const SRecordedBuild& build) {
        return std::find(build.claimed.begin(), build.claimed.end(), name) != build.claimed.end();
    });
}
