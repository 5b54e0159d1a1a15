/*
 * Holds one song or style entry: its texts, tempo, key, meter, transpose, switches and file paths,
 * together with the performance it owns. The entry is item 0 and the performance supplies the
 * items from 1 on, so name, bank, position and target bank are passed on to it. Setters check the
 * value, store a change, mark the entry modified and refresh the display text that the export
 * later prints. A new entry passes through InitFields and InitNew, while one that is read starts
 * with InitFields and gets its fields from the chunk reader and its performance from
 * AttachPerformance.
 */
#include "songdb/SingleTDSongStorage.h"

#include <iomanip>
#include <locale>

#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/RemapTable.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SylkCells.h"

namespace Lumora {
namespace Ordivo {

namespace {

// GetChunkId puts this into the flags byte for an item number that does not exist.
const uint8_t kNoItemFlags = 0x7F;
// Stands for no bank or no position in a style or preset reference.
const uint8_t kNone = 255;
const wchar_t kSeparator = L'\\';
const wchar_t* const kEndOfLine = L"\r\n";
const wchar_t* const kNotApplicable = L"n/a";
// The name an entry made from a file keeps unless its tags supply a title.
const wchar_t* const kNewSongName = L"New Song";

// Tempo limits: 0 stands for none; the upper limit grows with the entry
// chunk's release 3, which carries a 16-bit tempo.
const int kMinTempo = 30;
const int kMaxTempo = 250;
// GetTempoRange returns this limit instead of the lower one when the target release is 3 or
// higher.
const int kMaxTempoWide = 300;
const uint8_t kWideTempoRelease = 3;
const int kStyleDefaultTempo = 120;

const uint8_t kMaxHarmonyTrack = 34;
// Harmony codes 2 to 17 name tracks 1 to 16 of one sequencer, and codes 18 to 33 name tracks 1 to
// 16 in the "1+2" form.
const uint8_t kHarmonySeqFirst = 2;
const uint8_t kHarmonySeqLast = 17;
const uint8_t kHarmonySeq12First = 18;
const uint8_t kHarmonySeq12Last = 33;

// The meter byte of the views and of SetMeter's change test: denominator
// code in the high nibble, numerator - 1 in the low one, computed on one
// byte (a numerator of 0 gives 0xFF). Codes from 0x50 up cannot be shown.
const uint8_t kMaxShownMeterCode = 0x4F;
// Only denominators 4, 8 and 16 survive the chunk.
const uint8_t kMinChunkMeterCode = 0x20;
// Lies above the highest code that can be shown, so DecodeMeterCode refuses it and the reader
// clears the meter.
const uint8_t kNoMeterCode = 0xFF;

const wchar_t* const kEntryDashLine =
    L"-------------------------------------------------------------------------------------------------------";
const wchar_t* const kExportTextHeader =
    L"| Num. |     Song Title     |        Genre         |        Artist        |Tempo| Meter |  Key  | MTr.|";

// The denominator code is a power of two: 3/4 has code 2 and gives 0x22, 6/8 has code 3 and gives
// 0x35. Numerators 1 to 16 fit the low nibble.
uint8_t MeterByte(uint8_t numerator, uint8_t denominatorCode)
{
    return static_cast<uint8_t>((denominatorCode << 4) | static_cast<uint8_t>(numerator - 1));
}

// x mod 12 in 0..11 for negative x too.
int FlooredMod12(int x) { return ((x % 12) + 12) % 12; }

std::wstring SwitchText(uint8_t code)
{
    switch (code) {
    case kSwitchOff: return L"off";
    case kSwitchOn: return L"on";
    default: return L"unchanged";
    }
}

// A code above the last switch value becomes "unchanged" and is not refused.
uint8_t ValidSwitch(uint8_t code) { return code <= kSwitchOn ? code : uint8_t{kSwitchUnchanged}; }

// Uses the classic locale so that recognising a file extension does not depend on the user's
// language settings.
std::wstring UpperClassic(const std::wstring& text)
{
    const std::ctype<wchar_t>& ctype = std::use_facet<std::ctype<wchar_t>>(std::locale::classic());
    std::wstring result = text;
    for (wchar_t& ch : result) ch = ctype.toupper(ch);
    return result;
}

// Adds the plus sign that to_wstring leaves out; zero stays without a sign.
std::wstring SignedText(int value)
{
    if (value > 0) return L"+" + std::to_wstring(value);
    return std::to_wstring(value);
}

// Composes unit + folder (+ file) over the current path; missing parts come
// from the current path. False when nothing is to change.
bool ComposePath(const std::wstring& current, std::wstring unit, std::wstring folder,
                 std::wstring file, bool folderOnly, std::wstring& result, uint8_t& unitByte)
{
    // With every part given, the current path is not consulted, so this also works on an entry
    // that has no path yet. For a link to a folder the file does not count.
    const bool allGiven = !unit.empty() && !folder.empty() && (folderOnly || !file.empty());
    if (!allGiven) {
        const bool noneGiven = unit.empty() && folder.empty() && (folderOnly || file.empty());
        // A partial change needs a current path to take the other parts from.
        if (current.empty() || noneGiven) return false;
        // With C:\SONGS\A.MID as the current path and just B.MID given, the unit becomes C: and
        // the folder \SONGS\, which together make C:\SONGS\B.MID.
        if (unit.empty()) unit = SingleTDSongStorage::GetUnitFromPath(current);
        if (folder.empty()) folder = SingleTDSongStorage::GetFolderFromPath(current, folderOnly);
        if (!folderOnly && file.empty()) file = SingleTDSongStorage::GetFileNameFromPath(current);
    }
    result = unit + folder;
    if (folderOnly) {
        // A folder link is kept without its closing separator, so the same folder given with or
        // without one compares equal below.
        if (!result.empty() && result.back() == kSeparator) result.pop_back();
    } else {
        // GetFolderFromPath returns a folder that ends in a separator, but one given by the caller
        // may not, so it is added where needed.
        if (folder.empty() || folder.back() != kSeparator) result.push_back(kSeparator);
        result += file;
    }
    if (unit.empty() || (!folderOnly && file.empty())) result.clear();
    // The comparison comes first, so unitByte is not touched when the path stays the same. A unit
    // that is neither a drive nor a volume label is refused here.
    return result != current && SingleTDSongStorage::ParseUnit(unit, unitByte);
}

}  // namespace

// ---------------------------------------------------------------------------
// Key, meter

void SKeySignature::SetFromMidi(int32_t modeValue, uint8_t midiByte)
{
    mode = modeValue;
    // Keeps the low three bits and extends the sign from bit 7. 0xFD gives -3 (three flats) and
    // 0x02 gives 2 (two sharps). The result lies in -8 to 7, and RefreshKeyText shows dashes for
    // -8.
    uint8_t value = midiByte & 0x07;
    if ((midiByte & 0x80) != 0) value |= 0xF8;
    accidentals = static_cast<int8_t>(value);
}

// The high nibble is 1 for major and 2 for minor, the low nibble is the root counted from A as 1.
// D major has 2 accidentals, root 2 and low nibble 6, so its code is 0x16; A minor is 0x21. Zero
// means no key.
uint8_t EncodeKeyCode(bool keySet, const SKeySignature& key)
{
    if (!keySet || (key.mode != 0 && key.mode != 1)) return 0;
    // One more sharp moves the root up by 7 semitones, and a minor root lies 9 above its relative
    // major. Three flats in major give -21, which becomes 3, E flat; a plain remainder would be
    // negative.
    const int root = FlooredMod12(7 * key.accidentals + (key.mode == 1 ? 9 : 0));
    const int low = (root + 3) % 12 + 1;
    const int high = key.mode == 0 ? 1 : 2;
    return static_cast<uint8_t>((high << 4) | low);
}

// Reverses EncodeKeyCode, except for spelling: G flat major and F sharp major share the code 0x1A,
// which comes back as 6 sharps. When false is returned, out is unchanged.
bool DecodeKeyCode(uint8_t code, SKeySignature& out)
{
    // Accidentals per root pitch class (0 = C), the spelling chosen for
    // roots that have two.
    static const int8_t kMajor[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    static const int8_t kMinor[12] = {-3, 4, -1, -6, 1, -4, 3, -2, 5, 0, -5, 2};
    const int high = code >> 4;
    const int low = code & 0x0F;
    if ((high != 1 && high != 2) || low < 1 || low > 12) return false;
    // Undoes the shift of the encoder: low nibble 6 gives 14 mod 12 = 2, which is D.
    const int root = (low + 8) % 12;
    out.mode = high == 1 ? 0 : 1;
    out.accidentals = high == 1 ? kMajor[root] : kMinor[root];
    return true;
}

// 4/4 gives 0x23. 2/2 gives 0x11, and a denominator of 32 gives 0x50 or more; both lie outside the
// chunk's range and are written as no meter.
uint8_t EncodeMeterCode(bool meterSet, uint8_t numerator, uint8_t denominatorCode)
{
    if (!meterSet) return kNoMeterCode;
    const uint8_t code = MeterByte(numerator, denominatorCode);
    return code >= kMinChunkMeterCode && code <= kMaxShownMeterCode ? code : kNoMeterCode;
}

// 0x35 splits into 5 + 1 = 6 and code 3, which is 6/8. The outputs are unchanged when the code is
// refused.
bool DecodeMeterCode(uint8_t code, uint8_t& numerator, uint8_t& denominatorCode)
{
    if (code < kMinChunkMeterCode || code > kMaxShownMeterCode) return false;
    numerator = static_cast<uint8_t>((code & 0x0F) + 1);
    denominatorCode = static_cast<uint8_t>(code >> 4);
    return true;
}

// ---------------------------------------------------------------------------
// Construction

SingleTDSongStorage::SingleTDSongStorage(const std::wstring& name, uint8_t songType, CBank* bank)
    : SingleResourceStorage(kKindTuneDeckEntry, name, false)
{
    // InitNew goes through setters that compare with the current values, so the fields must have
    // defined values before it runs.
    InitFields();
    InitNew(songType, bank);
}

SingleTDSongStorage::SingleTDSongStorage(const std::wstring& filePath, ITagReader* reader,
                                         CBank* bank)
    : SingleResourceStorage(kKindTuneDeckEntry, std::wstring(kNewSongName), false)
{
    InitFields();
    const size_t dot = filePath.rfind(L'.');
    // Without an extension the entry becomes a style, and neither the path nor the tags are used.
    if (dot == std::wstring::npos) {
        InitNew(kSongStyle, bank);
        return;
    }
    const std::wstring extension = UpperClassic(filePath.substr(dot + 1));
    uint8_t songType = kSongStyle;
    if (extension == L"MP3")
        songType = kSongMp3;
    else if (extension == L"MID" || extension == L"KAR")
        songType = kSongMidi;
    InitNew(songType, bank);
    // Must follow InitNew, which sets the type that SetResourceFile tests. InitNew also clears the
    // modified mark, so a path or tag taken from here on leaves the new entry marked as modified.
    SetResourceFile(filePath);
    ReadTags(filePath, reader);
}

// Used for an entry that is read from a file. It makes no performance and applies no defaults for
// new entries; CreateFromItem fills in the fields afterwards.
SingleTDSongStorage::SingleTDSongStorage(const ChunkedFileReaderItem& item)
    : SingleResourceStorage(item, false)
{
    InitFields();
    SingleResourceStorage::ClearModified();
}

// Copies the stored values and their display texts as they are, without the setters, so values
// that a setter would cut or refuse survive in the copy.
SingleTDSongStorage::SingleTDSongStorage(const SingleTDSongStorage& other)
    : SingleResourceStorage(other.GetKind(0), std::wstring(), false)
{
    CopyInfoFrom(other);
    type = other.type;
    genre = other.genre;
    artist = other.artist;
    tempo = other.tempo;
    key = other.key;
    keySet = other.keySet;
    meterNumerator = other.meterNumerator;
    meterDenominatorCode = other.meterDenominatorCode;
    meterSet = other.meterSet;
    masterTranspose = other.masterTranspose;
    std::copy(other.opaque, other.opaque + kOpaqueSize, opaque);
    resourceUnit = other.resourceUnit;
    resourcePath = other.resourcePath;
    txtUnit = other.txtUnit;
    txtPath = other.txtPath;
    // Without these texts, a path with an unknown unit would be written from its converted form
    // and no longer as it was read.
    resourceAsRead = other.resourceAsRead;
    txtAsRead = other.txtAsRead;
    selectionNumber = other.selectionNumber;
    memory = other.memory;
    synchroStart = other.synchroStart;
    synchroStop = other.synchroStop;
    harmonyTrack = other.harmonyTrack;
    typeText = other.typeText;
    keyText = other.keyText;
    meterText = other.meterText;
    selectionNumberText = other.selectionNumberText;
    memoryText = other.memoryText;
    synchroStartText = other.synchroStartText;
    synchroStopText = other.synchroStopText;
    harmonyTrackText = other.harmonyTrackText;
    mark = other.mark;
    // The copy gets a performance of its own, because the pointer has a single owner.
    if (other.performance) performance.reset(other.performance->Clone());
    SetModified();
}

SingleTDSongStorage::~SingleTDSongStorage() = default;

// Assigns the fields directly and sets no modified mark. The texts set here must match what the
// setters would produce for the same values.
void SingleTDSongStorage::InitFields()
{
    type = kSongNone;
    typeText = L"none";
    genre.clear();
    artist.clear();
    tempo = 0;
    key = SKeySignature();
    keySet = false;
    // 4 with denominator code 2 is 4/4, but it stays hidden until meterSet becomes true.
    meterNumerator = 4;
    meterDenominatorCode = 2;
    meterSet = false;
    masterTranspose = 0;
    std::fill(opaque, opaque + kOpaqueSize, 0);
    resourceUnit = 0;
    resourcePath.clear();
    txtUnit = 0;
    txtPath.clear();
    resourceAsRead.clear();
    txtAsRead.clear();
    selectionNumber = 0;
    selectionNumberText = L"--";
    memory = synchroStart = synchroStop = harmonyTrack = 0;
    memoryText = synchroStartText = synchroStopText = harmonyTrackText = L"unchanged";
    performance.reset();
    mark = false;
    RefreshKeyText();
    RefreshMeterText();
}

void SingleTDSongStorage::InitNew(uint8_t songType, CBank* bank)
{
    (void)SetSourceChunkType(kChunkType);  // the base part never refuses
    // Format 0.1 applies when there is no bank, when the bank has no owner, or when the owner's
    // format has a negative part.
    uint8_t version = 0;
    uint8_t release = 1;
    if (bank != nullptr && bank->GetOwner() != nullptr) {
        const SChunkFormat& format = bank->GetOwner()->GetTDSongChunk();
        if (format.version >= 0 && format.release >= 0) {
            version = static_cast<uint8_t>(format.version);
            release = static_cast<uint8_t>(format.release);
        }
    }
    (void)SetSourceVersion(version, release);  // the base part never refuses
    // The target comes before the tempo and the performance: SetTempo tests its range against the
    // target release, and CreateStylePerf takes the generation from the target product.
    SetTargetBank(bank);
    // The type has to be set before the default tempo, the key and the performance, which all
    // depend on it.
    SetType(songType);
    SetTempo(GetDefaultTempo(type));
    // A new midi song starts with the default key signature as a set key; the other types start
    // without a key.
    if (type == kSongMidi)
        SetKey(SKeySignature());
    else
        ClearKey();
    ClearMeter();
    SetSelectionNumber(0);
    masterTranspose = 0;
    SetMemory(0);
    SetSynchroStart(0);
    SetSynchroStop(0);
    SetHarmonyTrack(0);
    resourceUnit = 0;
    txtUnit = 0;
    CreateStylePerf(true);  // a style's only: songs and empty entries have none
    mark = false;
    // Runs last because the setters above may have marked the entry, and a new one is to start
    // unmodified.
    ClearModified();
}

SingleTDSongStorage* SingleTDSongStorage::Clone() const { return new SingleTDSongStorage(*this); }

// ---------------------------------------------------------------------------
// Items

bool SingleTDSongStorage::SetName(const std::wstring& text)
{
    (void)SingleResourceStorage::SetName(text);  // the base part never refuses
    bool ok = true;
    // GetName(0) reads the name back from the base, so the performance receives the text as stored
    // and not the raw argument.
    if (IsModified() && performance) ok = performance->SetName(GetName(0));
    return ok;
}

// Item 0 is answered by the entry and a higher item by the performance. The base class is named
// explicitly because a plain GetKind(0) would call this method again. GetBank, GetPosition,
// GetTargetVersion and GetTargetRelease follow the same scheme.
uint8_t SingleTDSongStorage::GetKind(int item) const
{
    return OwnOrAttachedItem(item, SingleResourceStorage::GetKind(0), performance.get(),
                             &SingleResourceStorage::GetKind);
}

uint8_t SingleTDSongStorage::GetBank(int item) const
{
    return OwnOrAttachedItem(item, SingleResourceStorage::GetBank(0), performance.get(),
                             &SingleResourceStorage::GetBank);
}

uint8_t SingleTDSongStorage::GetPosition(int item) const
{
    return OwnOrAttachedItem(item, SingleResourceStorage::GetPosition(0), performance.get(),
                             &SingleResourceStorage::GetPosition);
}

bool SingleTDSongStorage::SetBank(uint8_t value)
{
    bool ok = SingleResourceStorage::SetBank(value);
    // The offset wraps within one byte: with an offset of 32, bank 240 gives 272, which becomes
    // 16. The performance is told even when the base refused, and a refusal from either side makes
    // the result false.
    if (performance)
        ok = performance->SetBank(static_cast<uint8_t>((value + kPerformanceBankOffset) & 0xFF)) &&
             ok;
    return ok;
}

bool SingleTDSongStorage::SetPosition(uint8_t value)
{
    bool ok = SingleResourceStorage::SetPosition(value);
    if (performance) ok = performance->SetPosition(value) && ok;
    return ok;
}

// A change of performance changes this count, so item numbers above 0 do not stay valid across
// AttachPerformance or CreateStylePerf.
int SingleTDSongStorage::GetItemCount() const
{
    return 1 + (performance ? performance->GetItemCount() : 0);
}

// Fills the id in the order type, version, release, flags, which is the order CreateFromItem
// tests.
void SingleTDSongStorage::GetChunkId(uint8_t out[4], int item) const
{
    if (item == 0) {
        out[0] = kChunkType;
        out[1] = GetTargetVersion(0);
        out[2] = GetTargetRelease(0);
        out[3] = kItemFlags;
    } else if (performance && item >= 1 && item - 1 < performance->GetItemCount()) {
        performance->GetChunkId(out, item - 1);
    } else {
        // The other three bytes keep what the caller had in them, so this flags value is the sole
        // sign of a missing item.
        out[3] = kNoItemFlags;
    }
}

// Passes on the accessor for the entry's own chunk format and the performance, which may be null.
void SingleTDSongStorage::SetTargetBank(CBank* bank)
{
    SetTargetBankWithAttached(bank, kChunkType, &CProductVersion::GetTDSongChunk,
                              performance.get());
}

uint8_t SingleTDSongStorage::GetTargetVersion(int item) const
{
    return OwnOrAttachedItem(item, SingleResourceStorage::GetTargetVersion(0), performance.get(),
                             &SingleResourceStorage::GetTargetVersion);
}

uint8_t SingleTDSongStorage::GetTargetRelease(int item) const
{
    return OwnOrAttachedItem(item, SingleResourceStorage::GetTargetRelease(0), performance.get(),
                             &SingleResourceStorage::GetTargetRelease);
}

void SingleTDSongStorage::ClearModified()
{
    SingleResourceStorage::ClearModified();
    // The mark of the performance is cleared too, because RemapPads and FollowPerformanceMark copy
    // it to the entry; a stale one would mark the entry again without a change.
    if (performance) performance->ClearModified();
}

// ---------------------------------------------------------------------------
// Fields

void SingleTDSongStorage::SetType(uint8_t value)
{
    // An unknown type counts as none. Changing the type neither creates nor removes a performance;
    // CreateStylePerf does that on request.
    if (value > kSongStyle) value = kSongNone;
    if (value != type) {
        type = value;
        SetModified();
    }
    switch (type) {
    case kSongMidi: typeText = L"midi"; break;
    case kSongMp3: typeText = L"mp3"; break;
    case kSongStyle: typeText = L"sty"; break;
    default: typeText = L"none"; break;
    }
}

void SingleTDSongStorage::SetGenre(const std::wstring& text)
{
    if (text == genre) return;
    // Longer texts are cut here. The chunk reader stores texts without this step, so a longer one
    // that was read stays whole until it is edited.
    genre = text.substr(0, kMaxTextLength);
    SetModified();
}

void SingleTDSongStorage::SetArtist(const std::wstring& text)
{
    if (text == artist) return;
    artist = text.substr(0, kMaxTextLength);
    SetModified();
}

// The range depends on the target: 280 is valid at release 3 but not at release 2.
void SingleTDSongStorage::GetTempoRange(int& minimum, int& maximum) const
{
    minimum = kMinTempo;
    maximum = GetTargetRelease(0) >= kWideTempoRelease ? kMaxTempoWide : kMaxTempo;
}

bool SingleTDSongStorage::IsValidTempo(int value) const
{
    // Zero lies below the minimum but is valid, since it stands for no tempo.
    if (value == 0) return true;
    int minimum = 0;
    int maximum = 0;
    GetTempoRange(minimum, maximum);
    return value >= minimum && value <= maximum;
}

void SingleTDSongStorage::SetTempo(int value)
{
    // An invalid tempo is dropped without notice, so callers that must report it have to ask
    // IsValidTempo first.
    if (value == tempo || !IsValidTempo(value)) return;
    tempo = static_cast<uint16_t>(value);
    SetModified();
    // The performance follows a real change; setting the same tempo again does not reach it.
    if (performance) performance->SetTempo(value);
}

int SingleTDSongStorage::GetDefaultTempo(uint8_t songType)
{
    return songType == kSongStyle ? kStyleDefaultTempo : 0;
}

void SingleTDSongStorage::SetKey(const SKeySignature& value)
{
    // While no key is set, the stored one is a leftover and must not count as equal, so keySet is
    // tested first.
    if (!keySet || !(value == key)) {
        key = value;
        keySet = true;
        SetModified();
    }
    RefreshKeyText();
}

void SingleTDSongStorage::ClearKey()
{
    if (keySet) {
        // The old signature stays in the field, and keySet alone hides it.
        keySet = false;
        SetModified();
    }
    RefreshKeyText();
}

bool SingleTDSongStorage::GetKey(SKeySignature& out) const
{
    if (!keySet) return false;
    out = key;
    return true;
}

void SingleTDSongStorage::RefreshKeyText()
{
    // By accidentals -7..+7; 7 flats major is C flat major.
    static const wchar_t* const kMajor[15] = {L"Cbmaj", L"Gbmaj", L"Dbmaj", L"Abmaj", L"Ebmaj",
                                              L"Bbmaj", L"Fmaj",  L"Cmaj",  L"Gmaj",  L"Dmaj",
                                              L"Amaj",  L"Emaj",  L"Bmaj",  L"F#maj", L"C#maj"};
    static const wchar_t* const kMinor[15] = {// clang-format off
        L"Abmin", L"Ebmin", L"Bbmin", L"Fmin",  L"Cmin",  L"Gmin",  L"Dmin", L"Amin",
        L"Emin",  L"Bmin",  L"F#min", L"C#min", L"G#min", L"D#min", L"A#min"};
    // clang-format on
    if (!keySet || key.accidentals < -7 || key.accidentals > 7 ||
        (key.mode != 0 && key.mode != 1)) {
        keyText = L"-----";
        return;
    }
    // Shifts -7 to 7 onto the table: 0 accidentals give index 7, which is Cmaj or Amin.
    const int index = key.accidentals + 7;
    keyText = key.mode == 0 ? kMajor[index] : kMinor[index];
}

void SingleTDSongStorage::SetMeter(uint8_t numerator, uint8_t denominatorCode)
{
    // Compares the packed bytes and not the two fields, and treats an unset meter as different
    // from whatever is given.
    const bool changed = !meterSet || MeterByte(meterNumerator, meterDenominatorCode) !=
                                          MeterByte(numerator, denominatorCode);
    if (changed) {
        meterNumerator = numerator;
        meterDenominatorCode = denominatorCode;
        meterSet = true;
        SetModified();
    }
    RefreshMeterText();
}

void SingleTDSongStorage::ClearMeter()
{
    if (meterSet) {
        meterSet = false;
        SetModified();
    }
    RefreshMeterText();
}

bool SingleTDSongStorage::GetMeter(SMeter& out) const
{
    if (!meterSet) return false;
    out.numerator = meterNumerator;
    out.denominatorCode = meterDenominatorCode;
    return true;
}

void SingleTDSongStorage::RefreshMeterText()
{
    const uint8_t code = MeterByte(meterNumerator, meterDenominatorCode);
    if (!meterSet || code > kMaxShownMeterCode) {
        meterText = L"---";
        return;
    }
    // 0x22 gives 2 + 1 = 3 and 1 shifted by 2 = 4, so the text is "3/4".
    meterText = std::to_wstring((code & 0x0F) + 1) + L"/" + std::to_wstring(1u << (code >> 4));
}

bool SingleTDSongStorage::SetMasterTranspose(int value)
{
    if (value < -kMaxTranspose || value > kMaxTranspose) return false;
    if (value == masterTranspose) return true;
    // A style's transpose lives in its performance, which must take it; a
    // song's is the entry's own (a performance carried with it as read takes
    // it only where it can).
    const bool taken = performance && performance->SetMasterTranspose(value);
    // A style without a performance, or with one that refuses the value, fails here before the
    // entry has changed, so both keep the same transpose.
    if (!taken && type == kSongStyle) return false;
    masterTranspose = static_cast<int8_t>(value);
    SetModified();
    return true;
}

void SingleTDSongStorage::SetSelectionNumber(uint32_t value)
{
    if (value != selectionNumber) {
        // A number above the limit is stored as 0, which means no number. The second comparison
        // keeps such a value from marking an entry that already has 0.
        const uint32_t stored = value > kMaxSelectionNumber ? 0 : value;
        if (stored != selectionNumber) {
            selectionNumber = stored;
            SetModified();
        }
    }
    selectionNumberText = selectionNumber == 0 ? L"--" : std::to_wstring(selectionNumber);
}

void SingleTDSongStorage::SetMemory(uint8_t code)
{
    // The code is corrected before the comparison, so an invalid one on an entry that already says
    // "unchanged" is no modification.
    code = ValidSwitch(code);
    if (code != memory) {
        memory = code;
        SetModified();
    }
    memoryText = SwitchText(memory);
}

void SingleTDSongStorage::SetSynchroStart(uint8_t code)
{
    code = ValidSwitch(code);
    if (code != synchroStart) {
        synchroStart = code;
        SetModified();
    }
    synchroStartText = SwitchText(synchroStart);
}

void SingleTDSongStorage::SetSynchroStop(uint8_t code)
{
    code = ValidSwitch(code);
    if (code != synchroStop) {
        synchroStop = code;
        SetModified();
    }
    synchroStopText = SwitchText(synchroStop);
}

void SingleTDSongStorage::SetHarmonyTrack(uint8_t code)
{
    // A code above 34 becomes 0, which reads "unchanged".
    if (code > kMaxHarmonyTrack) code = 0;
    if (code != harmonyTrack) {
        harmonyTrack = code;
        SetModified();
    }
    // Code 5 reads "seq. track 4" and code 20 reads "seq. 1+2 track 3". The text is rebuilt even
    // when the code has not changed.
    if (code == kSwitchOff)
        harmonyTrackText = L"off";
    else if (code >= kHarmonySeqFirst && code <= kHarmonySeqLast)
        harmonyTrackText = L"seq. track " + std::to_wstring(code - 1);
    else if (code >= kHarmonySeq12First && code <= kHarmonySeq12Last)
        harmonyTrackText = L"seq. 1+2 track " + std::to_wstring(code - 17);
    else if (code == kMaxHarmonyTrack)
        harmonyTrackText = L"global";
    else
        harmonyTrackText = L"unchanged";
}

std::wstring SingleTDSongStorage::GetSynchroStartText() const
{
    // The stored switch remains and is still written to the chunk; just the display hides it for
    // entries that are not styles.
    return type == kSongStyle ? synchroStartText : kNotApplicable;
}

std::wstring SingleTDSongStorage::GetSynchroStopText() const
{
    return type == kSongStyle ? synchroStopText : kNotApplicable;
}

std::wstring SingleTDSongStorage::GetHarmonyTrackText() const
{
    return type == kSongMidi || type == kSongMp3 ? harmonyTrackText : kNotApplicable;
}

// ---------------------------------------------------------------------------
// Paths

std::wstring SingleTDSongStorage::GetUnitFromPath(const std::wstring& path)
{
    // Takes the part before the first separator: C:\SONGS\A.MID gives C:. A path that starts with
    // a separator, or has none, has no unit.
    const size_t first = path.find(kSeparator);
    if (first == std::wstring::npos || first == 0) return std::wstring();
    return path.substr(0, first);
}

// The folder includes its separators: C:\SONGS\A.MID gives \SONGS\, and C:\A.MID gives a single
// separator. With toEnd the rest of the path is the folder, which suits links that name no file.
std::wstring SingleTDSongStorage::GetFolderFromPath(const std::wstring& path, bool toEnd)
{
    const size_t first = path.find(kSeparator);
    if (first == std::wstring::npos || first == 0) return std::wstring();
    if (toEnd) return path.substr(first);
    const size_t last = path.rfind(kSeparator);
    return path.substr(first, last - first + 1);
}

std::wstring SingleTDSongStorage::GetFileNameFromPath(const std::wstring& path)
{
    const size_t last = path.rfind(kSeparator);
    if (last == std::wstring::npos || last == 0) return std::wstring();
    // A path that ends in a separator gives an empty name. Unit, folder and name joined together
    // give the path again.
    return path.substr(last + 1);
}

// C: is a drive and gives 0, [DISK] is a volume label and gives 1. A unit that mixes a colon with
// brackets, or has neither, is refused and leaves unitByte unchanged.
bool SingleTDSongStorage::ParseUnit(const std::wstring& unit, uint8_t& unitByte)
{
    const bool hasColon = unit.find(L':') != std::wstring::npos;
    const bool hasOpen = unit.find(L'[') != std::wstring::npos;
    const bool hasClose = unit.find(L']') != std::wstring::npos;
    if (!unit.empty() && unit[0] == L'[' && hasClose && !hasColon) {
        unitByte = 1;
        return true;
    }
    if (hasColon && !hasOpen && !hasClose) {
        unitByte = 0;
        return true;
    }
    return false;
}

bool SingleTDSongStorage::SetPath(std::wstring& path, uint8_t& unit, std::wstring& asRead,
                                  const std::wstring& value)
{
    // Returns true when something was stored. An equal path returns early, so the text kept from
    // reading stays valid.
    if (value == path) return false;
    if (value.empty()) {
        // No link, no unit: written back as an entry that never had one.
        path.clear();
        unit = 0;
        asRead.clear();
        SetModified();
        return true;
    }
    uint8_t unitByte = 0;
    // A path with an unknown unit is refused and the old link stays. The chunk reader stores such
    // paths itself, in ApplyPath.
    if (!ParseUnit(GetUnitFromPath(value), unitByte)) return false;
    path = value;
    unit = unitByte;
    // The chunk writer prefers the text as read over the path, so leaving it in place would write
    // the old link.
    asRead.clear();
    SetModified();
    return true;
}

void SingleTDSongStorage::SetResourceFile(const std::wstring& path)
{
    // Styles and empty entries take no resource file; the call has no effect on them.
    if (type != kSongMidi && type != kSongMp3) return;
    // Same path, or no known unit: nothing stored.
    (void)SetPath(resourcePath, resourceUnit, resourceAsRead, path);
}

void SingleTDSongStorage::SetTxtFile(const std::wstring& path)
{
    (void)SetPath(txtPath, txtUnit, txtAsRead,
                  path);  // same path, or no known unit: nothing stored
}

void SingleTDSongStorage::SetPathParts(std::wstring& path, uint8_t& unit, std::wstring& asRead,
                                       const std::wstring& unitPart, const std::wstring& folder,
                                       const std::wstring& file, bool folderOnly)
{
    std::wstring result;
    uint8_t unitByte = 0;
    // False means an unknown unit, no usable parts or an unchanged path; the entry keeps its link
    // then.
    if (!ComposePath(path, unitPart, folder, file, folderOnly, result, unitByte)) return;
    path = result;
    unit = unitByte;
    asRead.clear();
    SetModified();
}

void SingleTDSongStorage::SetResourceFileParts(const std::wstring& unitPart,
                                               const std::wstring& folder, const std::wstring& file)
{
    if (type != kSongMidi && type != kSongMp3) return;
    SetPathParts(resourcePath, resourceUnit, resourceAsRead, unitPart, folder, file, false);
}

void SingleTDSongStorage::SetTxtFileParts(const std::wstring& unitPart, const std::wstring& folder,
                                          const std::wstring& file)
{
    SetPathParts(txtPath, txtUnit, txtAsRead, unitPart, folder, file, false);
}

std::wstring SingleTDSongStorage::GetResourceFileName() const
{
    // The parts are cut from the path on request and not stored, so they cannot differ from it.
    return GetFileNameFromPath(resourcePath);
}
std::wstring SingleTDSongStorage::GetResourceFolder() const
{
    return GetFolderFromPath(resourcePath, false);
}
std::wstring SingleTDSongStorage::GetResourceUnit() const { return GetUnitFromPath(resourcePath); }
std::wstring SingleTDSongStorage::GetTxtFileName() const { return GetFileNameFromPath(txtPath); }
std::wstring SingleTDSongStorage::GetTxtFolder() const { return GetFolderFromPath(txtPath, false); }
std::wstring SingleTDSongStorage::GetTxtUnit() const { return GetUnitFromPath(txtPath); }

// ---------------------------------------------------------------------------
// Performance

uint8_t SingleTDSongStorage::GetStyleBank() const
{
    // Answers "none" for other types even when they carry a performance from their file.
    return type == kSongStyle && performance ? performance->GetStyleBank() : kNone;
}

uint8_t SingleTDSongStorage::GetStylePosition() const
{
    return type == kSongStyle && performance ? performance->GetStylePosition() : kNone;
}

void SingleTDSongStorage::SetStyleBank(uint8_t value)
{
    if (type != kSongStyle || !performance || value == performance->GetStyleBank()) return;
    // The performance does not mark itself for its style reference.
    if (performance->SetStyleBank(value)) SetModified();
}

void SingleTDSongStorage::SetStylePosition(uint8_t value)
{
    if (type != kSongStyle || !performance || value == performance->GetStylePosition()) return;
    if (performance->SetStylePosition(value)) SetModified();
}

bool SingleTDSongStorage::GetQSPName(int n, std::wstring& out) const
{
    out.clear();
    // out is cleared beforehand, so the caller does not see an old text when there is no
    // performance.
    return performance && performance->GetQSPName(n, out);
}

bool SingleTDSongStorage::SetQSPName(int n, const std::wstring& text)
{
    if (!performance || !performance->SetQSPName(n, text)) return false;
    FollowPerformanceMark();
    return true;
}

bool SingleTDSongStorage::CopyQSP(int n, const SingleTDSongStorage* other, int m)
{
    if (other == nullptr || !performance || !other->performance) return false;
    // Copying a slot onto itself succeeds without a modification.
    if (other == this && n == m) return true;
    if (!performance->CopyQSPFrom(n, *other->performance, m)) return false;
    FollowPerformanceMark();
    return true;
}

bool SingleTDSongStorage::GetVPPreset(SResourceRef& out) const
{
    return performance && performance->GetVPPreset(out);
}

void SingleTDSongStorage::SetVPPreset(const SResourceRef& ref)
{
    if (!performance) return;
    SResourceRef current{kKindVPPreset, kNone, kNone};
    // The reference is set back to "none" because a failed call may have written to it. Setting
    // "none" where no preset exists is then no change.
    if (!performance->GetVPPreset(current)) current = SResourceRef{kKindVPPreset, kNone, kNone};
    if (current == ref) return;
    if (performance->SetVPPreset(ref)) SetModified();
}

uint8_t SingleTDSongStorage::GetUseGlobalVPPreset() const
{
    uint8_t flag = 0;
    if (!performance || !performance->GetVPGlobalFlag(flag)) return 0;
    return flag;
}

void SingleTDSongStorage::SetUseGlobalVPPreset(uint8_t value)
{
    // A performance without this flag reads as 0, so setting 0 there ends here and does not reach
    // it.
    if (!performance || value == GetUseGlobalVPPreset()) return;
    if (performance->SetVPGlobalFlag(value)) SetModified();
}

bool SingleTDSongStorage::GetDirectSET(std::wstring& out) const
{
    out.clear();
    // The link counts just for a style whose performance passes HasStylePerformance, and the other
    // SET link methods build on that test.
    return HasStylePerformance() && performance->GetStyleLinkName(out);
}

bool SingleTDSongStorage::GetDirectSETUnit(std::wstring& out) const
{
    std::wstring path;
    if (!GetDirectSET(path)) {
        out.clear();
        return false;
    }
    out = GetUnitFromPath(path);
    return true;
}

bool SingleTDSongStorage::GetDirectSETPath(std::wstring& out) const
{
    std::wstring path;
    if (!GetDirectSET(path)) {
        out.clear();
        return false;
    }
    // The link names no separate file, so everything after the unit belongs to the path:
    // C:\SETS\LIVE gives \SETS\LIVE.
    out = GetFolderFromPath(path, true);
    return true;
}

void SingleTDSongStorage::SetDirectSET(const std::wstring& unitPart, const std::wstring& path)
{
    std::wstring current;
    // Works on an existing link; to give a performance its first one, SetDirectSETName is used.
    if (!GetDirectSET(current)) return;
    std::wstring result;
    uint8_t unitByte = 0;
    // Composed as a folder, with no file and no closing separator. The unit byte serves just to
    // test the unit and is not kept.
    if (!ComposePath(current, unitPart, path, std::wstring(), true, result, unitByte)) return;
    if (performance->SetStyleLinkName(result)) SetModified();
}

void SingleTDSongStorage::SetDirectSETName(const std::wstring& text)
{
    if (!HasStylePerformance()) return;
    std::wstring current;
    const bool had = performance->GetStyleLinkName(current);
    // A link that did not exist before counts as a change even when the new text equals the empty
    // current one. The text is stored without a test of its unit.
    if (performance->SetStyleLinkName(text) && (!had || current != text)) SetModified();
}

bool SingleTDSongStorage::HasPerformance() const { return performance && performance->HasVPData(); }

bool SingleTDSongStorage::HasStylePerformance() const
{
    // The SET link needs a performance of generation 3 that has an image.
    return type == kSongStyle && performance && performance->GetGeneration() == 3 &&
           performance->HasImage();
}

bool SingleTDSongStorage::IsPerformanceCompatible(const CProductVersion* productVersion) const
{
    // Only a style plays its performance: any model takes the other entries.
    return type != kSongStyle || !performance || performance->IsSupportedBy(productVersion);
}

void SingleTDSongStorage::CreateStylePerf(bool force)
{
    // Without force, an existing performance is kept. InitNew forces a new one.
    if (type != kSongStyle || (performance && !force)) return;
    performance.reset();
    const CProductVersion* version = GetTargetProductVersion();
    // Without a known target product the generation is 0.
    const int generation = version != nullptr ? version->GetPerformanceGeneration() : 0;
    // The performance sits 32 banks above its entry, as SetBank keeps it.
    const uint8_t bank = static_cast<uint8_t>((GetBank(0) + kPerformanceBankOffset) & 0xFF);
    performance = std::make_unique<SingleStylePerfStorage>(
        generation, generation, GetName(0), kKindStylePerformance, bank, GetPosition(0));
    // The target comes from the entry, so both are written for the same product.
    performance->SetTargetBank(GetTargetBank());
}

bool SingleTDSongStorage::AttachPerformance(const ChunkedFileReaderItem& item,
                                            CProductVersion* productVersion)
{
    // The setters below may mark the entry, although attaching what was read is no edit. The state
    // is remembered here and restored at the end.
    const bool wasModified = IsModified();
    performance.reset();
    // A style's performance is read for the target, and marks the style when
    // the target cannot read it. Another entry has no use for one: what its
    // file holds is carried as read and written back unchanged.
    const bool style = type == kSongStyle;
    performance = CreateStylePerfStorage(item, style ? productVersion : nullptr);
    // Set when the entry is a style and no performance came back; an earlier mark is cleared
    // otherwise.
    mark = style && !performance;
    // Hands the song's name and place to the new performance, which takes any.
    (void)SetName(GetName(0));
    (void)SetBank(GetBank(0));
    (void)SetPosition(GetPosition(0));
    // Clears the mark of the performance as well, which may have been set when it received its
    // name and place.
    if (!wasModified) ClearModified();
    return performance != nullptr;
}

void SingleTDSongStorage::FollowPerformanceMark()
{
    if (performance && performance->IsModified()) SetModified();
}

// ---------------------------------------------------------------------------
// Tags

bool SingleTDSongStorage::RemapStyle(const CRemapTable& table, bool& noStyle)
{
    if (type != kSongStyle) return false;
    // Looks up the style the entry refers to now. Without a performance, bank and position are
    // both 255.
    const SRemapEntry* found = table.Lookup({kKindStyle, GetStyleBank(), GetStylePosition()});
    if (found == nullptr) return false;
    // A target without a style is reported through noStyle first, and the reference stays as it
    // is. When noStyle is already true on entry, the empty reference is stored instead.
    if ((found->target.bank == kNone || found->target.position == kNone) && !noStyle) {
        noStyle = true;
        return true;
    }
    SetStyleBank(found->target.bank);
    SetStylePosition(found->target.position);
    if (IsExternalSETBank(GetTargetProductVersion(), found->target.bank) && !found->name.empty()) {
        std::wstring name;
        // The table holds the name as UTF-8, while the link takes wide text.
        Utf8TextToWide(reinterpret_cast<const uint8_t*>(found->name.data()), found->name.size(),
                       name);
        SetDirectSETName(name);
    }
    SetModified();
    return true;
}

int SingleTDSongStorage::RemapPads(const CRemapTable& table)
{
    if (!performance) return 0;
    // The performance walks its own pads and asks the table for the target of each; the result is
    // the count it returns.
    const int found = performance->RemapPads(
        [&table](const SResourceRef& pad) { return table.LookupTarget(pad); });
    if (performance->IsModified()) SetModified();
    return found;
}

void SingleTDSongStorage::ReadTags(const std::wstring&, ITagReader* reader)
{
    if (reader == nullptr) return;
    std::wstring text;
    reader->GetTitle(text);
    if (!text.empty()) (void)SetName(text);  // a song takes any name
    // Cleared between the reads, so that a reader which leaves the text alone does not turn the
    // title into the artist.
    text.clear();
    reader->GetArtist(text);
    if (!text.empty()) SetArtist(text);
    text.clear();
    reader->GetGenre(text);
    if (!text.empty()) SetGenre(text);
    SMeter meter;
    if (reader->GetMeter(meter)) SetMeter(meter.numerator, meter.denominatorCode);
    SKeySignature signature;
    if (reader->GetKey(signature)) SetKey(signature);
    const int32_t readTempo = reader->GetTempo();
    // -1 means that the file has no tempo. Other values still pass the range test of SetTempo,
    // which depends on the target set by InitNew.
    if (readTempo != -1) SetTempo(readTempo);
    // -1 semitones is a transpose like any other; the reader says whether it
    // has one.
    if (reader->HasTranspose())
        (void)SetMasterTranspose(reader->GetTranspose());  // out of range: not taken
}

// Midi and mp3 together give -1, and a style together with either gives -2. For midi, mp3, style
// the result goes from midi to -1 and then to -2. Null entries are skipped, and an empty list
// gives 0.
int SingleTDSongStorage::GetCommonSongType(
    const std::vector<std::shared_ptr<SingleTDSongStorage>>& entries)
{
    bool first = true;
    int result = 0;
    for (const std::shared_ptr<SingleTDSongStorage>& entry : entries) {
        if (!entry) continue;
        const int t = entry->GetType();
        if (first) {
            result = t;
            first = false;
            continue;
        }
        if (result == kSongMidi || result == kSongMp3) {
            // Returns at once, since no later entry can change this result.
            if (t == kSongStyle) return -2;
            if (t != result) result = -1;
        } else if (result == kSongStyle) {
            if (t != kSongStyle) return -2;
        } else if (result == -1) {
            if (t == kSongStyle) return -2;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Export table

void SingleTDSongStorage::WriteExportHeader(EExportFormat format, int row, std::wostream& out) const
{
    if (format == kExportText) {
        out << kEntryDashLine << kEndOfLine << kExportTextHeader << kEndOfLine << kEntryDashLine
            << kEndOfLine;
    } else if (format == kExportSylk) {
        const wchar_t* const titles[] = {L"Num.",  L"Song Title", L"Genre", L"Artist",
                                         L"Tempo", L"Meter",      L"Key",   L"MasterTranspose"};
        // Cell columns count from 1 and the array from 0. The titles must keep the order in which
        // WriteExportRow fills its cells.
        for (int column = 1; column <= 8; ++column)
            WriteSylkTextCell(out, column, row, titles[column - 1]);
        // These records set column widths as first column, last column and characters: "F;W2 2 20"
        // makes column 2 20 characters wide.
        for (const wchar_t* width : {L"F;W1 1 5", L"F;W2 2 20", L"F;W3 3 22", L"F;W4 4 22",
                                     L"F;W5 5 4", L"F;W6 6 7", L"F;W7 7 7", L"F;W8 8 5"})
            WriteSylkRecord(out, width);
    }
}

void SingleTDSongStorage::WriteExportRow(EExportFormat format, int row, int,
                                         std::wostream& out) const
{
    if (format == kExportText) {
        // Every column sets its own alignment; numbers are formatted here so
        // the stream's locale adds no grouping.
        out << std::setfill(L' ');
        out << L"| " << std::right << std::setw(4) << selectionNumberText;
        // setw lasts for one output, so it is repeated for each column. It pads but does not cut,
        // so a longer name pushes the rest of the line to the right.
        out << L" | " << std::left << std::setw(18) << GetName(0);
        out << L" | " << std::left << std::setw(20) << genre;
        out << L" | " << std::left << std::setw(20) << artist;
        // Three digits are enough for a tempo up to 300; an entry without one prints 0.
        out << L" | " << std::right << std::setw(3) << std::to_wstring(tempo);
        out << L" | " << std::left << std::setw(5) << meterText;
        out << L" | " << std::left << std::setw(5) << keyText;
        out << L" | " << std::right << std::setw(3) << SignedText(masterTranspose);
        out << L" |" << kEndOfLine;
    } else if (format == kExportSylk) {
        // No selection number reads "--", which is a text, not a number.
        if (selectionNumber == 0)
            WriteSylkTextCell(out, 1, row, selectionNumberText);
        else
            WriteSylkNumberCell(out, 1, row, static_cast<long>(selectionNumber));
        WriteSylkTextCell(out, 2, row, GetName(0));
        WriteSylkTextCell(out, 3, row, genre);
        WriteSylkTextCell(out, 4, row, artist);
        // Written as a number so that a spreadsheet can calculate with it; the transpose below is
        // too, and therefore has no plus sign.
        WriteSylkNumberCell(out, 5, row, tempo);
        WriteSylkTextCell(out, 6, row, meterText);
        WriteSylkTextCell(out, 7, row, keyText);
        WriteSylkNumberCell(out, 8, row, masterTranspose);
    }
}

void SingleTDSongStorage::WriteExportFooter(EExportFormat format, int, std::wostream& out) const
{
    // Closes the text table with the same line that surrounds its header; the SYLK form adds
    // nothing here.
    if (format == kExportText) out << kEntryDashLine << kEndOfLine;
}

}  // namespace Ordivo
}  // namespace Lumora
