#include "app/setfolder/FolderIdentity.h"

#include <cstdio>
#include <linux/magic.h>

namespace {

const char kGeneration[] = " generation ";
const char kRenumbered[] = " renumbered";

// The widest text: an inode number of 20 digits, a birth second of 20
// characters with its sign, 10 digits of nanoseconds, a generation of 10
// digits and the medium's note.
static_assert(20 + 1 + 20 + 1 + 10 + sizeof(kGeneration) - 1 + 10 + sizeof(kRenumbered) - 1 ==
                  kMaxIdentityText,
              "the widest identity");

// Whether text ends with end; if so, text loses it.
bool TakeEnd(std::string& text, const std::string& end)
{
    if (text.size() <= end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0)
        return false;
    text.resize(text.size() - end.size());
    return true;
}

bool ParseBirth(std::string birth, SFolderIdentity& read)
{
    const bool negative = !birth.empty() && birth[0] == '-';
    if (negative) birth.erase(0, 1);
    const size_t point = birth.find('.');
    uint64_t seconds = 0;
    uint64_t nanoseconds = 0;
    if (point == std::string::npos || !ParseDecimal(birth.substr(0, point), 19, seconds) ||
        !ParseDecimal(birth.substr(point + 1), 10, nanoseconds) || nanoseconds > UINT32_MAX)
        return false;
    // -2^63 is the lowest second; anything wider is no birth.
    if (seconds > (negative ? static_cast<uint64_t>(INT64_MAX) + 1 : INT64_MAX)) return false;
    read.born = true;
    read.birthSeconds =
        negative ? static_cast<int64_t>(0 - seconds) : static_cast<int64_t>(seconds);
    read.birthNanoseconds = static_cast<uint32_t>(nanoseconds);
    return true;
}

}  // namespace

bool ParseDecimal(const std::string& digits, size_t maxDigits, uint64_t& number)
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
    if (identity.generated) text += kGeneration + std::to_string(identity.generation);
    if (identity.renumbers) text += kRenumbered;
    return text;
}

bool ParseIdentity(const std::string& text, SFolderIdentity& identity)
{
    if (text.empty() || text.size() > kMaxIdentityText) return false;
    SFolderIdentity read;
    std::string rest = text;
    read.renumbers = TakeEnd(rest, kRenumbered);
    const size_t generation = rest.find(kGeneration);
    if (generation != std::string::npos) {
        uint64_t number = 0;
        if (!ParseDecimal(rest.substr(generation + sizeof(kGeneration) - 1), 10, number) ||
            number > UINT32_MAX)
            return false;
        read.generated = true;
        read.generation = static_cast<uint32_t>(number);
        rest.resize(generation);
    }
    const size_t dash = rest.find('-');
    if (!ParseDecimal(rest.substr(0, dash), 20, read.inode)) return false;
    if (dash != std::string::npos && !ParseBirth(rest.substr(dash + 1), read)) return false;
    // One spelling per identity: exactly what IdentityText writes.
    if (IdentityText(read) != text) return false;
    identity = read;
    return true;
}

EFolderOwnership CompareIdentity(const SFolderIdentity& marked, const SFolderIdentity& now)
{
    // Numbers handed out at each mount prove nothing, and a creation time
    // alone is what copy tools keep.
    if (marked.renumbers || now.renumbers) return EFolderOwnership::Unprovable;
    if (marked.inode != now.inode) return EFolderOwnership::Disproven;
    if (marked.born && now.born)
        return marked.birthSeconds == now.birthSeconds &&
                       marked.birthNanoseconds == now.birthNanoseconds &&
                       (!marked.generated || !now.generated || marked.generation == now.generation)
                   ? EFolderOwnership::Proven
                   : EFolderOwnership::Disproven;
    // Without a birth on both sides, the number may have been handed out
    // again: only a generation tells.
    if (!marked.born && !now.born && marked.generated && now.generated)
        return marked.generation == now.generation ? EFolderOwnership::Proven
                                                   : EFolderOwnership::Disproven;
    return EFolderOwnership::Unprovable;
}

bool IsSameFolder(const SFolderIdentity& marked, const SFolderIdentity& now)
{
    return CompareIdentity(marked, now) == EFolderOwnership::Proven;
}

EMediumNumbers MediumNumbersOfType(uint64_t fileSystemType)
{
    // FAT and exFAT number an inode when they read it and keep no change
    // time the kernel reads back; FUSE hands out node numbers that last
    // only while the kernel remembers the node, and times as its driver
    // likes. Network shares prove nothing either, whatever numbers they
    // report: NFS servers hand a freed number out again, CIFS mounted with
    // "noserverino" makes numbers up on the client and reports as birth a
    // creation time that copy tools keep, and 9p passes on what its server
    // says.
    switch (fileSystemType) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC: return EMediumNumbers::Renewed;
    default: return EMediumNumbers::Kept;
    }
}
