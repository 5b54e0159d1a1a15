/*
 * Translates path texts between drive-letter and volume-label form, keeps directory entries with
 * short and long names, and answers other file-manager operations from a fixed table. The two path
 * cores work on UTF-8; ConvertWide and ConvertCodePage bring wide or code page 1252 text into that
 * form, run a core and bring the result back. Directory entries hold UTF-8 too and convert when a
 * name is read, with HasLongName choosing the long or the short pair. CallOperation first follows
 * a slot's forward link and then asks the implementation for the answer.
 */
#include "platform/FMApi.h"

#include <cstring>

#include "platform/CodePageConverter.h"
#include "platform/Unicode.h"
#include "platform/Volumes.h"

namespace {

// ---------------------------------------------------------------------------
// Text helpers

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Only the letters a to z are folded, so the bytes of non-ASCII characters must match exactly. The
// length test comes first and keeps the loop's index inside both texts.
bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

// The first `maxChars` characters of UTF-8 text, never cutting a sequence.
std::string CutUtf8(const std::string& text, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes (binary 10xxxxxx) are not counted. The cut falls at the first byte of
        // character maxChars + 1, so the last kept sequence stays whole: with maxChars 2, the
        // bytes 61 C3 A9 62 are cut before 62 and three bytes remain.
        const bool startsCharacter = (uint8_t(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && chars++ == maxChars) return text.substr(0, i);
    }
    return text;
}

// ---------------------------------------------------------------------------
// Path cores on UTF-8 text

const size_t kMaxDriveRootChars = 5;
// Counted in characters, not bytes; CutUtf8 applies it, so a label of 64 two-byte characters
// passes uncut with 128 bytes.
const size_t kMaxDeviceLabelChars = 64;

// A non-null out is terminated on every way through, and an empty result tells the caller that no
// root was found. Five characters, the colon and the terminator make up the 7 bytes the buffer
// needs. "C:\a" gives "C:", while "ABCDEF:" has six characters before the colon and gives an empty
// text.
void DriveRootOf(const char* path, char* out)
{
    if (!out) return;
    out[0] = 0;
    if (!path) return;
    const char* colon = std::strchr(path, ':');
    if (!colon || size_t(colon - path) > kMaxDriveRootChars) return;
    const size_t length = size_t(colon - path);
    std::memcpy(out, path, length);
    out[length] = ':';
    out[length + 1] = 0;
}

// With a volume D: labelled DATA, "D:\a\b" becomes "<DATA>\a\b". Searching byte by byte for the
// colon and the backslash works on UTF-8 because no byte of a multi-byte sequence has an ASCII
// value. On failure out stays empty.
bool WinToDevicePath(const char* path, std::string& out)
{
    out.clear();
    if (!path) return false;
    char root[kMaxDriveRootChars + 2];
    DriveRootOf(path, root);
    if (!root[0]) return false;

    std::string label;
    // C: takes the fixed system label without asking the volume, so DeviceToWinPath can recognise
    // it whatever the disk is called.
    if (EqualsIgnoringCase(root, "C:")) {
        label = kSystemVolumeLabel;
    } else {
        // Only a drive letter names a volume.
        if (std::strlen(root) != 2 || AsciiUpper(root[0]) < 'A' || AsciiUpper(root[0]) > 'Z')
            return false;
        if (!OsGetVolumeLabelUtf8(AsciiUpper(root[0]), label)) return false;
    }
    // clang-format off
    out = "<" + label + ">";
    // The first backslash starts the part that is kept; a path without one, such as "D:", gives
    // the label in its brackets and nothing more.
    if (const char* rest = std::strchr(path, '\\'))
        // clang-format on
        out += rest;
    return true;
}

// The label runs from after the "<" to the first ">", so a label cannot itself contain ">". Each
// failure leaves out empty, as it is filled only once a drive is known.
bool DeviceToWinPath(const char* path, std::string& out)
{
    out.clear();
    if (!path || path[0] != '<') return false;
    const char* close = std::strchr(path + 1, '>');
    if (!close) return false;
    const std::string label = CutUtf8(std::string(path + 1, close), kMaxDeviceLabelChars);

    char drive = 0;
    // This test comes before the volumes are asked, so the system label names C: even if another
    // drive carries the same label. It ignores ASCII case, unlike the exact comparison in the loop
    // below.
    if (EqualsIgnoringCase(label, kSystemVolumeLabel)) {
        drive = 'C';
    } else {
        // The loop ends at the first match, so when D: and E: share a label the path goes to D:.
        // Drives whose label query fails are passed over. Without a match every letter is queried,
        // on each conversion, as no labels are kept here.
        for (char letter = 'A'; letter <= 'Z' && !drive; ++letter) {
            std::string driveLabel;
            if (OsGetVolumeLabelUtf8(letter, driveLabel) && driveLabel == label) drive = letter;
        }
    }
    if (!drive) return false;
    // What follows the ">" is taken as it stands: "<LUMO SYSTEM>\a" becomes "C:\a", and "<LUMO
    // SYSTEM>" alone becomes "C:".
    out = std::string(1, drive) + ":" + (close + 1);
    return true;
}

using PathCore = bool (*)(const char* path, std::string& out);

bool ConvertWide(PathCore core, const std::wstring& path, std::wstring& out)
{
    // Taken before out is cleared, so a caller may pass the same string as path and out.
    const std::string utf8 = WideToUtf8String(path);
    out.clear();
    std::string converted;
    if (!core(utf8.c_str(), converted)) return false;
    // A path cut short at a bad sequence would name another file.
    if (!Utf8ToWideString(converted.data(), converted.size(), out)) {
        out.clear();
        return false;
    }
    return true;
}

bool ConvertCodePage(PathCore core, const char* path, std::string& out)
{
    // The UTF-8 copy must exist before out is cleared, because path may point into out's own
    // characters. On the way back, a character that code page 1252 lacks becomes '?' and does not
    // count as a failure.
    const std::string utf8 = path ? CodePageToUtf8String(path) : std::string();
    out.clear();
    std::string converted;
    if (!path || !core(utf8.c_str(), converted)) return false;
    // A path cut short at a bad sequence would name another file.
    if (!Utf8ToCodePageString(converted, out)) {
        out.clear();
        return false;
    }
    return true;
}

// Position of the last backslash before the path's last character.
size_t LastInnerBackslash(const std::wstring& path)
{
    // The size test keeps size() - 2 from wrapping around. In "C:\a\b\" the search starts at the
    // b, index 5, and finds the backslash at index 4, passing over the closing one.
    if (path.size() < 2) return std::wstring::npos;
    return path.rfind(L'\\', path.size() - 2);
}

// ---------------------------------------------------------------------------
// Operation table

using A = EServiceAnswer;

// The service's operations in slot order. A run with a non-zero last field
// holds convenience forms that call the slot that many places after the
// run's first slot.
const SServiceSlotRun kFMApiSlots[] = {
    {1, A::Destructor, "~CFMApi", 0},
    {4, A::Null, "CGlobalObjectBase", 0},
    {2, A::Zero, "CApiBase", 0},
    {1, A::Named, "GetImplementationName", 0},
    {2, A::NoEffect, nullptr, 0},
    {12, A::Zero, nullptr, 0},
    {4, A::Three, nullptr, 0},
    {4, A::Zero, nullptr, 0},
    {1, A::False, nullptr, 0},
    {1, A::EmptyText, nullptr, 0},
    {2, A::MinusOne, nullptr, 0},
    {4, A::Zero, nullptr, 0},
    {3, A::NoEffect, nullptr, 0},
    {2, A::Zero, nullptr, 0},
    {3, A::NoEffect, nullptr, 0},
    {10, A::Zero, nullptr, 0},
    {2, A::False, nullptr, 0},
    {8, A::Zero, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {2, A::Zero, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {2, A::Zero, nullptr, 0},
    {1, A::False, nullptr, 0},
    {4, A::Zero, nullptr, 0},
    {1, A::Named, "GetDriveRoot/wide", 0},
    {1, A::Named, "GetDriveRoot/wide-to-8-bit", 0},
    {1, A::Named, "GetDriveRoot/C-string", 0},
    {1, A::NoEffect, nullptr, 0},
    {1, A::Zero, nullptr, 0},
    {3, A::NoEffect, nullptr, 0},
    {14, A::Zero, nullptr, 0},
    {1, A::Named, "WinPathToDevicePath/wide", 0},
    {1, A::Named, "WinPathToDevicePath/8-bit", 0},
    {1, A::Named, "DevicePathToWinPath/wide", 0},
    {1, A::Named, "DevicePathToWinPath/8-bit", 0},
    {2, A::Zero, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {1, A::Named, "GetFileName", 0},
    {1, A::NoEffect, nullptr, 0},
    {1, A::Named, "GetDirectory", 0},
    {1, A::False, nullptr, 0},
    {5, A::Three, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {1, A::Three, nullptr, 1},  // with an extra argument 0
    {1, A::Three, nullptr, 0},
    {1, A::Three, nullptr, 1},  // with an extra argument 0
    {1, A::Three, nullptr, 0},
    {1, A::Three, nullptr, 1},  // with 0 inserted before the last three arguments
    {1, A::Three, nullptr, 0},
    {1, A::Three, nullptr, 1},  // with 0 inserted before the last three arguments
    {1, A::Three, nullptr, 0},
    {2, A::Three, nullptr, 2},  // as (first, 0, second, 2)
    {1, A::Three, nullptr, 0},
    {2, A::Three, nullptr, 2},  // as (first, 0, second, 2, then the rest)
    {45, A::Three, nullptr, 0},
    {1, A::Named, "FileExists", 0},
    {104, A::Three, nullptr, 0},
    {2, A::Two, nullptr, 0},
    {1, A::Three, nullptr, 0},
    {1, A::False, nullptr, 0},  // the implementation's own operation
};

}  // namespace

// ---------------------------------------------------------------------------
// CDirEntry

const char CDirEntry::kCurrentFolderName[] = ".";
const char CDirEntry::kParentFolderName[] = "..";

// The members first take their defaults from the class, so a copy of a file entry has both folder
// flags 0.
CDirEntry::CDirEntry(const CDirEntry& other) { Copy(other); }

CDirEntry& CDirEntry::operator=(const CDirEntry& other)
{
    if (this != &other) Copy(other);
    return *this;
}

// Copies one field after another; a field added to the class has to be added here as well, or both
// copying and assignment will lose it.
void CDirEntry::Copy(const CDirEntry& other)
{
    m_shortName = other.m_shortName;
    m_shortExtension = other.m_shortExtension;
    m_longName = other.m_longName;
    m_longExtension = other.m_longExtension;
    m_value1 = other.m_value1;
    m_value2 = other.m_value2;
    m_value3 = other.m_value3;
    m_attributes = other.m_attributes;
    m_referenceWord = other.m_referenceWord;
    m_referenceByte = other.m_referenceByte;
    m_referenceValue = other.m_referenceValue;
    m_flagA = other.m_flagA;
    // Carried over and not recomputed, so a value given through SetEmpty survives the copy.
    m_empty = other.m_empty;
    // When the source is a file, the target's two flags stay as they are. IsCurrentFolder and
    // IsParentFolder also test the folder attribute, so they answer false for such an entry.
    if (other.IsFolder()) {
        m_currentFolder = other.m_currentFolder;
        m_parentFolder = other.m_parentFolder;
    }
    m_extraValue = other.m_extraValue;
}

bool CDirEntry::HasLongName() const { return !m_longName.IsEmpty() || !m_longExtension.IsEmpty(); }

// Has to run after every change to one of the four texts, since IsEmpty reads only the stored
// flag.
void CDirEntry::UpdateEmpty()
{
    m_empty = m_shortName.IsEmpty() && m_shortExtension.IsEmpty() && m_longName.IsEmpty() &&
              m_longExtension.IsEmpty();
}

// The name and the extension are chosen by the same test, so the two forms never mix. An entry
// with short "LETTER~1" and "TXT" but long "Letter" and no long extension has an empty extension
// here, not "TXT".
const CStrBuf& CDirEntry::NameUtf8() const { return HasLongName() ? m_longName : m_shortName; }

const CStrBuf& CDirEntry::ExtensionUtf8() const
{
    return HasLongName() ? m_longExtension : m_shortExtension;
}

std::string CDirEntry::FullNameUtf8() const
{
    std::string full = NameUtf8().GetBuffer();
    const CStrBuf& extension = ExtensionUtf8();
    // Without an extension no dot is added: "README" stays "README".
    if (!extension.IsEmpty()) {
        full += '.';
        full += extension.GetBuffer();
    }
    return full;
}

namespace {

// The name getters have no failure to give: a name that is not valid UTF-8
// shows what came before its first bad sequence.
void ToWide(const CStrBuf& text, std::wstring& out)
{
    (void)Utf8ToWideString(text.GetBuffer(), text.GetLength(), out);
}

// Text that does not convert keeps what came before the fault.
void To1252(const std::string& text, std::string& out) { (void)Utf8ToCodePageString(text, out); }

}  // namespace

void CDirEntry::GetName(std::wstring& out) const { ToWide(NameUtf8(), out); }
void CDirEntry::GetName(std::string& out) const { To1252(NameUtf8().GetBuffer(), out); }
void CDirEntry::GetExtension(std::wstring& out) const { ToWide(ExtensionUtf8(), out); }
void CDirEntry::GetExtension(std::string& out) const { To1252(ExtensionUtf8().GetBuffer(), out); }

void CDirEntry::GetFullName(std::wstring& out) const
{
    const std::string full = FullNameUtf8();
    (void)Utf8ToWideString(full.data(), full.size(), out);  // as ToWide
}

void CDirEntry::GetFullName(std::string& out) const { To1252(FullNameUtf8(), out); }

// These four read one stored text each, with no fallback to the other form; the result is empty
// when that text is.
void CDirEntry::GetShortName(std::wstring& out) const { ToWide(m_shortName, out); }
void CDirEntry::GetShortExtension(std::wstring& out) const { ToWide(m_shortExtension, out); }
void CDirEntry::GetLongName(std::wstring& out) const { ToWide(m_longName, out); }
void CDirEntry::GetLongExtension(std::wstring& out) const { ToWide(m_longExtension, out); }

// ---------------------------------------------------------------------------
// CFMDirEntry

bool CFMDirEntry::HasLongName() const
{
    // NameUtf8 and ExtensionUtf8 call HasLongName virtually, so this override decides which form
    // the inherited getters show.
    return m_longName.GetLength() != 0 || m_longExtension.GetLength() != 0;
}

void CFMDirEntry::SetText(CStrBuf& field, const char* text, uint32_t count, Notification notify)
{
    // The search stops at count, so text needs no terminator if it has that many characters. "AB",
    // a NUL and "CD" with count 5 store "AB"; "ABCD" with count 3 stores "ABC". Null text stores
    // an empty name.
    const char* end = text ? static_cast<const char*>(std::memchr(text, 0, count)) : nullptr;
    const uint32_t length = !text ? 0 : end ? uint32_t(end - text) : count;
    field = CStrBuf(text ? text : "", length, 0);
    // Done before the notification, so that an override of it already sees the right answer from
    // IsEmpty. It also replaces any value set by SetEmpty.
    UpdateEmpty();
    (this->*notify)();
}

void CFMDirEntry::SetText(CStrBuf& field, const std::wstring& text, Notification notify)
{
    // The count handed on is that of the UTF-8 bytes, which can be larger than the number of wide
    // characters.
    const std::string utf8 = WideToUtf8String(text);
    SetText(field, utf8.c_str(), uint32_t(utf8.size()), notify);
}

void CFMDirEntry::SetShortName(const std::wstring& text)
{
    SetText(m_shortName, text, &CFMDirEntry::OnShortNameChanged);
}
void CFMDirEntry::SetShortName(const char* text)
{
    // strlen must not be given a null pointer, so null goes on with count 0 and SetText stores an
    // empty name; the other C-string setters do the same.
    SetText(m_shortName, text, text ? uint32_t(std::strlen(text)) : 0,
            &CFMDirEntry::OnShortNameChanged);
}
void CFMDirEntry::SetShortName(const char* text, uint32_t count)
{
    SetText(m_shortName, text, count, &CFMDirEntry::OnShortNameChanged);
}

void CFMDirEntry::SetShortExtension(const std::wstring& text)
{
    SetText(m_shortExtension, text, &CFMDirEntry::OnShortExtensionChanged);
}
void CFMDirEntry::SetShortExtension(const char* text)
{
    SetText(m_shortExtension, text, text ? uint32_t(std::strlen(text)) : 0,
            &CFMDirEntry::OnShortExtensionChanged);
}
void CFMDirEntry::SetShortExtension(const char* text, uint32_t count)
{
    SetText(m_shortExtension, text, count, &CFMDirEntry::OnShortExtensionChanged);
}

void CFMDirEntry::SetLongName(const std::wstring& text)
{
    SetText(m_longName, text, &CFMDirEntry::OnLongNameChanged);
}
void CFMDirEntry::SetLongName(const char* text)
{
    SetText(m_longName, text, text ? uint32_t(std::strlen(text)) : 0,
            &CFMDirEntry::OnLongNameChanged);
}
void CFMDirEntry::SetLongName(const char* text, uint32_t count)
{
    SetText(m_longName, text, count, &CFMDirEntry::OnLongNameChanged);
}

void CFMDirEntry::SetLongExtension(const std::wstring& text)
{
    SetText(m_longExtension, text, &CFMDirEntry::OnLongExtensionChanged);
}
void CFMDirEntry::SetLongExtension(const char* text)
{
    SetText(m_longExtension, text, text ? uint32_t(std::strlen(text)) : 0,
            &CFMDirEntry::OnLongExtensionChanged);
}
void CFMDirEntry::SetLongExtension(const char* text, uint32_t count)
{
    SetText(m_longExtension, text, count, &CFMDirEntry::OnLongExtensionChanged);
}

// ---------------------------------------------------------------------------
// CFMApi

namespace {
using Instance = TServiceInstance<CFMApiImplWin32>;
}  // namespace

CFMApi* CFMApi::GetInstance() { return Instance::Get(); }

bool CFMApi::HasInstance() { return Instance::Exists(); }

void CFMApi::CreateInstance() { Instance::Create(); }

void CFMApi::DestroyInstance() { Instance::Destroy(); }

bool CFMApi::RegisterStartup()
{
    // Hands over the same two functions that can be called directly, so start-up and exit go
    // through the same Instance as GetInstance.
    return RegisterStartupStep(EStartupStep::FileManager, &CreateInstance, &DestroyInstance);
}

const CServiceSlotTable& CFMApi::GetSlotTable()
{
    // Built once, at the first call. Slot positions follow from adding up the run counts, so
    // changing one count moves every slot after it; the total has to stay 283, the interface's 282
    // operations and the implementation's own.
    static const CServiceSlotTable table(kFMApiSlots, sizeof(kFMApiSlots) / sizeof(kFMApiSlots[0]));
    return table;
}

SServiceResult CFMApi::CallOperation(unsigned slot)
{
    // Forward runs lead to slots whose run has a last field of 0, so the nested call ends in an
    // answer. Counting from 0, slot 116 leads to 117, and slots 124 and 125 both lead to 126.
    const int target = GetSlotTable().GetForwardSlot(slot);
    if (target >= 0) return CallOperation(unsigned(target));
    return AnswerOperation(slot);
}

// ---------------------------------------------------------------------------
// CFMApiImplWin32

SServiceResult CFMApiImplWin32::AnswerOperation(unsigned slot)
{
    // CallOperation has already followed the forward links, so the slot's own fixed answer is
    // given.
    return GetSlotTable().Answer(slot);
}

void CFMApiImplWin32::GetDriveRoot(const std::wstring& path, std::wstring& out)
{
    // There is no length limit here, unlike in the C-string form: "ABCDEF:\x" gives "ABCDEF:" here
    // and an empty text there.
    const size_t colon = path.find(L':');
    out = colon == std::wstring::npos ? std::wstring() : path.substr(0, colon + 1);
}

void CFMApiImplWin32::GetDriveRoot(const std::wstring& path, std::string& out)
{
    std::wstring root;
    GetDriveRoot(path, root);
    // "X:" or empty: every code page holds it.
    (void)CCodePageConverter::GetInstance().WideToCodePage(
        root.data(), uint32_t(root.size()), CCodePageConverter::kDefaultCodePage, out, true);
}

void CFMApiImplWin32::GetDriveRoot(const char* path, char* out) { DriveRootOf(path, out); }

bool CFMApiImplWin32::WinPathToDevicePath(const std::wstring& path, std::wstring& out, int, int)
{
    // The two numbers end here; ConvertWide passes the core only the path.
    return ConvertWide(&WinToDevicePath, path, out);
}

bool CFMApiImplWin32::WinPathToDevicePath(const char* path, std::string& out, int, int)
{
    return ConvertCodePage(&WinToDevicePath, path, out);
}

bool CFMApiImplWin32::DevicePathToWinPath(const std::wstring& path, std::wstring& out, int, int)
{
    return ConvertWide(&DeviceToWinPath, path, out);
}

bool CFMApiImplWin32::DevicePathToWinPath(const char* path, std::string& out, int, int)
{
    return ConvertCodePage(&DeviceToWinPath, path, out);
}

void CFMApiImplWin32::GetFileName(const std::wstring& path, std::wstring& out)
{
    const size_t slash = LastInnerBackslash(path);
    // A closing backslash stays in the result: "C:\a\b\" gives "b\", and "C:\a\b" gives "b".
    out = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool CFMApiImplWin32::GetDirectory(const std::wstring& path, std::wstring& out)
{
    const size_t slash = LastInnerBackslash(path);
    // The separating backslash is left out, so "C:\a\b" gives "C:\a" and "C:\a" gives "C:".
    out = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    return slash != std::wstring::npos;
}
