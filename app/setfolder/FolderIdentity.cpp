/*
 * Writes a folder's identity as text, reads it back, and judges whether two identities mean one
 * folder. ParseIdentity takes the text apart into a local identity and hands it over only when
 * IdentityText spells it the same way again. CompareIdentity then weighs two identities, and
 * MediumNumbersOfType tells from a file system's type whether its inode numbers are worth
 * comparing. Nothing here touches a disk or keeps state between calls.
 */
#include "app/setfolder/FolderIdentity.h"

#include <cstdio>
#include <linux/magic.h>

namespace {

const char kGeneration[] = " generation ";
const char kRenumbered[] = " renumbered";

// Inode 20 digits, signed birth second 20, nanoseconds 10, generation 10.
static_assert(20 + 1 + 20 + 1 + 10 + sizeof(kGeneration) - 1 + 10 + sizeof(kRenumbered) - 1 ==
                  kMaxIdentityText,
              "the widest identity");

// Cuts end off text only when something remains before it; otherwise text is unchanged.
bool TakeEnd(std::string& text, const std::string& end)
{
    if (text.size() <= end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0)
        return false;
    text.resize(text.size() - end.size());
    return true;
}

// Ten digits let through every 32-bit value but also larger ones, hence the second check against
// UINT32_MAX.
bool ParseBirth(const std::string& birth, SFolderIdentity& read)
{
    uint64_t nanoseconds = 0;
    if (!ParseTimeText(birth, 10, read.birthSeconds, nanoseconds) || nanoseconds > UINT32_MAX)
        return false;
    read.born = true;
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
        // Tested before multiplying, since unsigned overflow would wrap unnoticed. After
        // 1844674407370955161 a digit 5 still fits (UINT64_MAX), while a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    number = value;
    return true;
}

bool ParseSignedDecimal(const std::string& text, int64_t& number)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    uint64_t magnitude = 0;
    // Refuses "007", "-0" and a lone "-", which std::to_string never writes. The magnitude
    // 9223372036854775808 passes only with a minus sign, as INT64_MIN.
    if ((digits.size() > 1 && digits[0] == '0') || !ParseDecimal(digits, 19, magnitude) ||
        magnitude > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0) ||
        (negative && magnitude == 0))
        return false;
    // Negated while unsigned, because INT64_MIN's magnitude has no positive int64_t to negate.
    number = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool ParseTimeText(const std::string& text, size_t fractionDigits, int64_t& seconds,
                   uint64_t& fraction)
{
    const size_t point = text.find('.');
    // The seconds may already be stored when the fraction fails, so a caller must not use either
    // value after false.
    return point != std::string::npos && ParseSignedDecimal(text.substr(0, point), seconds) &&
           ParseDecimal(text.substr(point + 1), fractionDigits, fraction);
}

// Inode 12 born at second 5, nanosecond 7, with generation 3 gives "12-5.000000007 generation 3";
// a birth at second -5 gives "12--5.000000007". ParseIdentity compares against this spelling, so
// changing it makes marks already written unreadable.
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
    // The endings come off in the reverse of the order IdentityText adds them, leaving the inode
    // and birth for last.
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
    // The first dash separates inode from birth; a second one is the sign of the seconds.
    const size_t dash = rest.find('-');
    if (!ParseDecimal(rest.substr(0, dash), 20, read.inode)) return false;
    if (dash != std::string::npos && !ParseBirth(rest.substr(dash + 1), read)) return false;
    // Catches what the number parsers let through: "12-5.7" reads as 7 nanoseconds but is written
    // back as "12-5.000000007", so it is refused, as is an inode with leading zeros.
    if (IdentityText(read) != text) return false;  // one spelling
    identity = read;
    return true;
}

EFolderOwnership CompareIdentity(const SFolderIdentity& marked, const SFolderIdentity& now)
{
    if (marked.renumbers || now.renumbers) return EFolderOwnership::Unprovable;
    if (marked.inode != now.inode) return EFolderOwnership::Disproven;
    // With births on both sides they decide, and a generation counts only when both sides have
    // one: a mark lacking it is still proven by inode and birth.
    if (marked.born && now.born)
        return marked.birthSeconds == now.birthSeconds &&
                       marked.birthNanoseconds == now.birthNanoseconds &&
                       (!marked.generated || !now.generated || marked.generation == now.generation)
                   ? EFolderOwnership::Proven
                   : EFolderOwnership::Disproven;
    // Without births, the number may be reused: only a generation tells.
    if (!marked.born && !now.born && marked.generated && now.generated)
        return marked.generation == now.generation ? EFolderOwnership::Proven
                                                   : EFolderOwnership::Disproven;
    // Reached when only one side has a birth, or when neither has one and a generation is missing
    // too.
    return EFolderOwnership::Unprovable;
}

bool IsSameFolder(const SFolderIdentity& marked, const SFolderIdentity& now)
{
    return CompareIdentity(marked, now) == EFolderOwnership::Proven;
}

EMediumNumbers MediumNumbersOfType(uint64_t fileSystemType)
{
    // FAT and exFAT number inodes as read, FUSE while the kernel remembers
    // a node; NFS reuses freed numbers, CIFS ("noserverino") makes them up
    // and reports a copied creation time as birth, 9p says what its server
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
