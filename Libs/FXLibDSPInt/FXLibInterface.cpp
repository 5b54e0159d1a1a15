// The interface object: units, effects, parameters and the catalogue
// operations on effect types and parameter blocks.
#include "Libs/FXLibDSPInt/FXLibInterface.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLegacy.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "platform/System.h"

namespace {

// The holder is a function-local static, so it is built on the first call and outlives each
// interface object put into it. Resetting it frees the object but leaves an empty holder, which
// FXGetLibInterface can fill again.
std::unique_ptr<CFXLibInterface>& GlobalInterface()
{
    static std::unique_ptr<CFXLibInterface> instance;
    return instance;
}

// The byte whose address handlers receive; nothing reads it.
uint8_t gHandlerByte = 0;

// Reverb Hall to Reverb Dry Plate take up to 10.0 s, the rooms up to 3.0 s.
constexpr int32_t kHallReverbFirst = 70;
constexpr int32_t kHallReverbLast = 73;
constexpr int32_t kRoomReverbFirst = 74;
constexpr int32_t kRoomReverbLast = 75;

// Keeps at most two digits after a decimal point of typed text, or none
// without the decimal flag.
void TrimTypedText(char* text, bool decimals)
{
    // Only the first point counts, and text without one is left whole. With decimals "3.14159"
    // becomes "3.14" and "3." becomes "3"; without them "3.14" becomes "3".
    char* point = std::strchr(text, '.');
    if (point == nullptr) return;
    if (!decimals) {
        *point = 0;
        return;
    }
    // The test of point[1] keeps point[2] from being read beyond the terminator when the point is
    // the last character. Once point[2] is a digit, point[3] is at worst the terminator itself, so
    // the cut stays inside the string.
    if (point[1] != 0 && std::isdigit(static_cast<unsigned char>(point[2])))
        point[3] = 0;
    else if (std::isdigit(static_cast<unsigned char>(point[1])))
        point[2] = 0;
    else
        *point = 0;
}

}  // namespace

// The object is made on the first call and again on the first call after FXResetLibrary. The
// caller gets a borrowed pointer, which that reset leaves dangling.
CFXLibInterface* FXGetLibInterface()
{
    auto& instance = GlobalInterface();
    if (!instance) instance = std::make_unique<CFXLibInterface>();
    return instance.get();
}

// The interface goes first, so its slots are destroyed while the effect index and the DSP pointer
// are still in place. A host that wants units again has to call FXSetDSPAccess before the next
// Init, because the pointer is null afterwards.
void FXResetLibrary()
{
    GlobalInterface().reset();
    FXFreeEffectIndex();
    FXResetLegacyTypeMap();
    FXReverbLevelOffset = 0;
    FXResetTextBuffers();
    FXSetDSPAccess(nullptr);
    FXSetNumberTable(nullptr);
    FXResetModuleState();
}

// No units exist yet: the count stays 0 until Init succeeds, so IsUnit refuses every number, while
// the calls that take only an effect type or a block need no unit.
CFXLibInterface::CFXLibInterface() { m_timeStamp = OsGetTimeMs(); }

// Members are destroyed in reverse order of declaration, which would take the slot pointer array
// and the source use counts away before m_units. Clearing the records here destroys the slots
// while those members still exist.
CFXLibInterface::~CFXLibInterface()
{
    // Each slot owns its image; dropping the records deletes both once.
    m_units.clear();
}

void CFXLibInterface::Init()
{
    // A second call does nothing once the records exist. When the DSP pointer is null or reports
    // no units, nothing has been changed, so Init can be called again later.
    if (!m_units.empty()) return;
    IFXDSPAccess* dsp = FXGetDSPAccess();
    const int32_t count = dsp ? dsp->GetUnitCount() : 0;
    if (count <= 0) return;
    m_unitCount = static_cast<uint32_t>(count);
    // The records are created at their final number in one step. The setup cells and each slot's
    // block pointer hold addresses inside these elements, so growing or shrinking the vector later
    // would leave them dangling.
    m_units = std::vector<FXUnitRecord>(m_unitCount);
    FXBuildEffectIndex();
    ResetControllers();
    for (uint32_t i = 0; i < m_unitCount; ++i) {
        FXUnitRecord& record = m_units[i];
        record.reloading = 0;
        record.on = 0;
        record.reloadState = 0;
        record.slot = std::make_unique<CFXSlot>(this);
        record.setup.reserved[0] = record.setup.reserved[1] = 0;
        // The setup holds pointers into its own record, not values. They must be filled in before
        // CopySetup hands the setup to the slot.
        record.setup.paramCountCell = &record.paramCount;
        for (int32_t c = 0; c < FXMaxParams; ++c) record.setup.cells[c] = &record.cells[c];
        CFXSlot& slot = *record.slot;
        slot.dspSlot = static_cast<int16_t>(i);
        slot.Register();
        slot.CopySetup(record.setup);
        // The slot works on the record's own block. StoreParam and ReadParam go through this
        // pointer and so reach the same bytes that GetEffect copies out; assigning a new value to
        // record.block keeps the address valid.
        slot.block = &record.block;
        slot.enabled = 1;
        // The output is switched off to agree with record.on, which was set to 0 above. SetUnitOn
        // is the call that changes both.
        FXDSPSetUnitOutput(static_cast<int32_t>(i), 0);
        record.block = FXParamBlock{};
        std::fill(std::begin(record.current), std::end(record.current), 0);
    }
    BuildLegacyTypeMap();
    m_timeStamp = OsGetTimeMs();
    m_tickPhase = 0;
}

void CFXLibInterface::BuildLegacyTypeMap() { FXBuildLegacyTypeMap(); }

int32_t CFXLibInterface::GetEffectCount() { return FXEffectCount; }

int32_t CFXLibInterface::Reserved3(int32_t) { return 1; }

// Fills the part of the current values that the slot's effect does not use with FXNoValue, which
// GetParamValue reports as failure. With 12 parameters, entries 0 to 11 are kept and those from 12
// on are marked; without a descriptor the count is 0 and all are marked. The clamp keeps the start
// of the fill inside the array.
void CFXLibInterface::MarkMissingValues(FXUnitRecord& record)
{
    const FXEffectDesc* desc = FXEffectTable[record.slot->effectType];
    const int32_t count = desc ? std::clamp<int32_t>(desc->paramCount, 0, FXMaxParams) : 0;
    std::fill(record.current + count, record.current + FXMaxParams, FXNoValue);
}

// The whole flush runs inside one critical section. Any exit added between the two calls must
// still leave it.
void CFXLibInterface::FlushImage(CFXSlot& slot)
{
    OsEnterCritical();
    slot.Image().Flush();
    OsLeaveCritical();
}

bool CFXLibInterface::SetEffect(int32_t unit, int32_t type, const FXParamBlock* block)
{
    // A bad unit is the only cause of failure here. An unknown type is replaced by 0 and its block
    // is dropped, so its bytes are not taken for parameters of type 0, and the call still returns
    // true.
    if (!IsUnit(unit)) return false;
    if (!FXIsValidEffectType(type) || (type != 0 && !FXIsRealEffect(type))) {
        type = 0;
        block = nullptr;
    }
    FXUnitRecord& record = m_units[unit];
    CFXSlot& slot = *record.slot;
    // This short path leaves reloadState alone, so no reload starts. If the unit is already
    // reloading, even the same delay or reverb takes the full path below.
    if (slot.effectType == type && FXIsDelayOrReverb(type)) {
        if (!IsReloading(unit)) {
            // The same delay or reverb again: update it in place, unmuted.
            if (block)
                record.block = *block;
            else
                (void)GetDefaultBlock(type, record.block);  // the type is a known delay or reverb
            slot.ApplyEffect(false);
            MarkMissingValues(record);
            FlushImage(slot);
            return true;
        }
    }
    // A change that arrives during a reload moves the sequence back instead of starting a second
    // one: 5 or 6 returns to 1, the state a fresh reload starts in, and 4 returns to 3. The other
    // states stay as they are.
    if (IsReloading(unit)) {
        if (record.reloadState == 5 || record.reloadState == 6)
            record.reloadState = 1;
        else if (record.reloadState == 4)
            record.reloadState = 3;
    }
    // The row of source uses belongs to the outgoing effect. It is cleared before Load or Attach,
    // so that uses counted for the new effect are not wiped along with the old ones.
    ClearSourceRow(unit);
    if (block) {
        record.block = *block;
        slot.Load(record.setup, static_cast<int16_t>(unit), type, &record.block);
    } else {
        // Without a caller's block the record starts from zeros, and the slot is pointed at it
        // before Attach runs.
        record.block = FXParamBlock{};
        slot.block = &record.block;
        slot.Attach(static_cast<int16_t>(unit), type);
    }
    const FXEffectDesc* desc = FXEffectTable[slot.effectType];
    const int32_t count = desc ? std::clamp<int32_t>(desc->paramCount, 0, FXMaxParams) : 0;
    // Values queued for the previous effect must not reach the new effect's parameters of the same
    // number. Each parameter has one bit, 32 to a word: parameter 35 is bit 3 of pendingMap[1].
    for (int32_t i = 0; i < count; ++i) record.pendingMap[i / 32] &= ~(uint32_t{1} << (i % 32));
    MarkMissingValues(record);
    // Only an idle unit starts a new sequence; one already under way was adjusted above. While
    // reloading is set, SetParam queues values instead of calling handlers.
    if (record.reloadState == 0) {
        record.reloadState = 1;
        record.reloading = 1;
    }
    return true;
}

bool CFXLibInterface::GetEffect(int32_t unit, int32_t& type, FXParamBlock* block)
{
    // For a bad unit neither output is written. The block may be null when only the type is
    // wanted.
    if (!IsUnit(unit)) return false;
    type = m_units[unit].slot->effectType;
    if (block) *block = m_units[unit].block;
    return true;
}

int32_t CFXLibInterface::GetUnitEffect(int32_t unit)
{
    // A bad unit gives 0, the same number SetEffect stores for a type it does not accept, so the
    // result alone does not tell the two apart.
    return IsUnit(unit) ? m_units[unit].slot->effectType : 0;
}

int32_t CFXLibInterface::GetUnitParamCount(int32_t unit)
{
    if (!IsUnit(unit)) return 0;
    const FXEffectDesc* desc = FXEffectTable[m_units[unit].slot->effectType];
    return desc ? desc->paramCount : 0;
}

bool CFXLibInterface::GetParamMin(int32_t type, int32_t param, int32_t& minimum)
{
    const FXParamDesc* desc;
    const FXValueSpec* spec;
    // On failure the output keeps what the caller put there, so callers must test the result or
    // set a value first.
    if (!FXLookupParam(type, param, desc, spec)) return false;
    minimum = spec->minimum;
    return true;
}

bool CFXLibInterface::GetParamMax(int32_t type, int32_t param, int32_t& maximum)
{
    const FXParamDesc* desc;
    const FXValueSpec* spec;
    if (!FXLookupParam(type, param, desc, spec)) return false;
    maximum = spec->maximum;
    return true;
}

bool CFXLibInterface::GetParamValue(int32_t unit, int32_t param, int32_t& value, bool makeText)
{
    if (!IsUnit(unit) || param < 0 || param >= FXMaxParams) return false;
    const FXUnitRecord& record = m_units[unit];
    const bool pending = (record.pendingMap[param / 32] >> (param % 32)) & 1;
    // During a reload a queued value wins over the current one, so a caller reads back what it
    // last set even though no handler has seen it. The output is written before the FXNoValue
    // test, so it is meaningful only when the call returns true.
    value = pending ? record.pending[param] : record.current[param];
    if (value == FXNoValue) return false;
    if (makeText) {
        // The value is read: only its text may be missing.
        (void)MakeParamText(unit, record.slot->effectType, param, value, nullptr);
        // MakeParamText empties the queue before it formats; this second clear drops whatever a
        // formatter may have queued while the unit is reloading.
        if (IsReloading(unit)) FXGetTextBuffer().ClearQueue();
    }
    return true;
}

bool CFXLibInterface::SetParam(int32_t unit, int32_t param, int32_t value, bool fromText)
{
    if (!IsUnit(unit) || param < 0 || param >= FXMaxParams) return false;
    FXUnitRecord& record = m_units[unit];
    if (IsReloading(unit)) {
        // The value is queued without a range check, and a later one for the same parameter
        // replaces it. True therefore means accepted for later, not applied.
        record.pending[param] = value;
        record.pendingMap[param / 32] |= uint32_t{1} << (param % 32);
        return true;
    }
    if (fromText) {
        const int32_t type = record.slot->effectType;
        const FXParamDesc* desc;
        const FXValueSpec* spec;
        if (!FXLookupParam(type, param, desc, spec)) return false;
        // Text is accepted only for a parameter that is both valid and marked as typed.
        if (!(spec->flags & FXFlagValid) || !(spec->flags & FXFlagTyped)) return false;
        // The host's text may lack its end.
        FXParamTextIn[FXParamTextSize - 1] = 0;
        TrimTypedText(FXParamTextIn, (spec->flags & FXFlagDecimal) != 0);
        const bool negative = FXParamTextIn[0] == '-';
        if (negative && !FXIsSignedType(spec->valueType)) return false;
        // The length is taken after trimming and without the sign: "1.2345" counts as the 4
        // characters of "1.23", and "-12" counts as 2. The limit is raised to at least 0 because a
        // negative int8_t cast to size_t would become a huge one.
        const size_t length = std::strlen(FXParamTextIn) - (negative ? 1 : 0);
        if (length > static_cast<size_t>(std::max<int8_t>(spec->maxTextLength, 0))) return false;
        if (spec->handler == nullptr) return false;
        FXParamHandlerArgs args;
        args.unit = static_cast<int16_t>(unit);
        args.param = static_cast<int16_t>(param);
        args.valueType = spec->valueType;
        args.text = FXParamTextIn;
        // The handler only turns the text into a number here. The range check comes later, in
        // CallParamHandler, as for a value passed directly.
        value = spec->handler(FXCmdParseText, args);
    }
    int32_t old = 0;
    // The old value has to be read before the store step, since CallParamHandler overwrites
    // record.current in both steps. The apply step needs it to release the modulation source used
    // so far. A parameter marked FXNoValue is refused here.
    if (!GetParamValue(unit, param, old, false)) return false;
    if (!CallParamHandler(unit, param, old, value, FXCmdStore, 0)) return false;
    return CallParamHandler(unit, param, old, value, FXCmdApply, 0);
}

bool CFXLibInterface::GetUnitOn(int32_t unit, bool& on)
{
    if (!IsUnit(unit)) return false;
    on = m_units[unit].on != 0;
    return true;
}

bool CFXLibInterface::SetUnitOn(int32_t unit, bool on)
{
    if (!IsUnit(unit)) return false;
    FXUnitRecord& record = m_units[unit];
    if (on) {
        // While a reload is under way the output is left alone and only the on flag is recorded
        // below.
        if (record.reloadState == 0) FXDSPSetUnitOutput(unit, 1);
    } else if (record.reloadState == 0 || record.reloadState == 5 || record.reloadState == 6) {
        // In states 0, 5 and 6 switching off takes effect at once and ends the reload. In the
        // other states the sequence goes on and only the flag changes.
        FXDSPSetUnitOutput(unit, 0);
        record.reloadState = 0;
        record.reloading = 0;
    }
    record.on = on ? 1 : 0;
    return true;
}

int32_t CFXLibInterface::GetUnitWetDryParam(int32_t unit)
{
    if (!IsUnit(unit)) return 0;
    return GetWetDryParam(m_units[unit].slot->effectType);
}

int32_t CFXLibInterface::GetWetDryParam(int32_t type)
{
    // The result 0 is also a legal parameter number, so it does not by itself mean that the effect
    // has no such parameter.
    if (!FXIsValidEffectType(type) || FXEffectTable[type] == nullptr) return 0;
    return FXEffectTable[type]->wetDryParam;
}

uint32_t CFXLibInterface::SetReverbLevelOffset(int32_t offset)
{
    // The offset must be in place before the loop. Setting each reverb's wet/dry parameter to the
    // value it already has runs its handler again under the new offset; a reloading unit queues
    // the value instead. The result is the number of units, not of reverbs found.
    FXReverbLevelOffset = offset;
    for (uint32_t unit = 0; unit < m_unitCount; ++unit) {
        const int32_t u = static_cast<int32_t>(unit);
        if (!IsReverbEffect(GetUnitEffect(u))) continue;
        const int32_t wetDry = GetUnitWetDryParam(u);
        int32_t value = 0;
        // The value was just read from the same parameter.
        if (GetParamValue(u, wetDry, value, false)) (void)SetParam(u, wetDry, value, false);
    }
    return m_unitCount;
}

bool CFXLibInterface::SetReverbTime(int32_t unit, uint32_t timeMs)
{
    const int32_t type = GetUnitEffect(unit);
    uint32_t cap = 0;
    if (type >= kHallReverbFirst && type <= kHallReverbLast)
        cap = 100;
    else if (type >= kRoomReverbFirst && type <= kRoomReverbLast)
        cap = 30;
    else
        return false;
    // The parameter counts tenths of a second, rounded down: 2550 ms gives 25, or 2.5 s. For a
    // hall type 12345 ms gives 123 and is capped to 100; 50 ms gives 0 and is raised to 1.
    uint32_t v = timeMs / 100;
    if (v > cap) v = cap;
    if (v == 0) v = 1;
    // Parameter 0 of these reverbs is "Reverb Time [sec]:".
    return SetParam(unit, 0, static_cast<int32_t>(v), false);
}

int32_t CFXLibInterface::PopQueuedValue() { return FXQueuePop(); }

bool CFXLibInterface::ConvertLegacyFX(int32_t legacyType, const uint8_t* legacyBlock, int32_t& type,
                                      FXParamBlock& block)
{
    return FXConvertLegacyEffect(legacyType, legacyBlock, type, block);
}

int32_t CFXLibInterface::FindParam(int32_t type, const char* label, uint8_t& valueType,
                                   int32_t& minimum, int32_t& maximum, int32_t* defaultValue)
{
    // For a bad type or a null label the outputs are not touched.
    if (!FXIsValidEffectType(type)) return -1;
    if (label == nullptr) return -1;
    // These values stay when no label matches: type 255 and an empty range, with the maximum below
    // the minimum. defaultValue is written only on a match. The comparison is exact, including
    // case, and the first match wins.
    valueType = 255;
    minimum = 0;
    maximum = -1;
    const FXEffectDesc* desc = FXEffectTable[type];
    for (int32_t i = 0; desc != nullptr && i < desc->paramCount; ++i) {
        const FXParamDesc* p = desc->params[i];
        if (p == nullptr || p->label == nullptr || p->spec == nullptr ||
            std::strcmp(p->label, label) != 0)
            continue;
        valueType = p->spec->valueType;
        minimum = p->spec->minimum;
        maximum = p->spec->maximum;
        if (defaultValue) *defaultValue = p->defaultValue;
        return i;
    }
    return -1;
}

bool CFXLibInterface::GetParamInfo(int32_t type, int32_t param, uint8_t& valueType,
                                   int32_t& minimum, int32_t& maximum, int32_t* defaultValue)
{
    if (!FXIsValidEffectType(type)) return false;
    const FXParamDesc* p = FXGetParamDesc(type, param);
    if (p == nullptr) return false;
    valueType = 255;
    minimum = 0;
    maximum = -1;
    // Unlike FindParam, which skips a parameter without a value specification, this call succeeds
    // for one. It reports type 255 and the empty range 0 to -1 and leaves defaultValue alone.
    if (p->spec == nullptr) return true;
    valueType = p->spec->valueType;
    minimum = p->spec->minimum;
    maximum = p->spec->maximum;
    if (defaultValue) *defaultValue = p->defaultValue;
    return true;
}

bool CFXLibInterface::GetBlockParam(int32_t type, int32_t param, const FXParamBlock& block,
                                    int32_t& value, bool makeText)
{
    const FXParamDesc* desc;
    const FXValueSpec* spec;
    if (!FXLookupParam(type, param, desc, spec)) {
        value = 0;
        return false;
    }
    // The block may come from anywhere, so the unpacked number is brought into the parameter's
    // range before it is returned. The block itself is not changed.
    int32_t v = FXUnpackValue(block, spec->valueType, desc->byteOffset, spec->bitField);
    FXClampParamValue(spec->valueType, spec->minimum, spec->maximum, v);
    value = v;
    if (v == FXNoValue) return false;
    // The value is read: only its text may be missing.
    if (makeText) (void)MakeParamText(static_cast<int32_t>(m_unitCount), type, param, v, &block);
    return true;
}

bool CFXLibInterface::SetBlockParam(int32_t type, int32_t param, FXParamBlock& block, int32_t value)
{
    const FXParamDesc* desc;
    const FXValueSpec* spec;
    if (!FXLookupParam(type, param, desc, spec)) return false;
    // A value outside the range is adjusted and stored, whereas CallParamHandler refuses one.
    FXClampParamValue(spec->valueType, spec->minimum, spec->maximum, value);
    return FXPackValue(value, block, spec->valueType, desc->byteOffset, spec->bitField);
}

bool CFXLibInterface::GetDefaultBlock(int32_t type, FXParamBlock& block)
{
    if (!FXIsValidEffectType(type)) return false;
    // Starting from zeros gives bits that no parameter covers a fixed value. A valid type without
    // a descriptor yields the zero block and true.
    block = FXParamBlock{};
    const FXEffectDesc* desc = FXEffectTable[type];
    for (int32_t i = 0; desc != nullptr && i < desc->paramCount; ++i)
        if (const FXParamDesc* p = desc->params[i])
            // A default is always inside its range.
            (void)SetBlockParam(type, i, block, p->defaultValue);
    return true;
}

bool CFXLibInterface::IsReverbEffect(int32_t type) { return FXIsReverbType(type); }

bool CFXLibInterface::IsRotaryEffect(int32_t type) { return FXIsRotaryType(type); }

bool CFXLibInterface::MakeParamText(int32_t unit, int32_t type, int32_t param, int32_t value,
                                    const FXParamBlock* block)
{
    const FXParamDesc* desc;
    const FXValueSpec* spec;
    if (!FXLookupParam(type, param, desc, spec)) return false;
    // Modulation source parameters get no text here, nor do those without a text kind. The return
    // comes before the queue is cleared.
    if ((spec->flags & FXFlagModSource) || desc->textKind == FXTextKindNone) return false;
    FXTextBuffer& buffer = FXGetTextBuffer();
    buffer.ClearQueue();
    if (desc->textKind == FXTextKindFormat) {
        if (desc->format == nullptr) return false;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // Exactly one int is passed, so a descriptor's format must not ask for more or for another
        // type.
        buffer.Printf(desc->format, static_cast<int>(value));
#pragma GCC diagnostic pop
    } else {
        if (desc->formatter == nullptr) return false;
        FXFormatContext context;
        context.unit = static_cast<int16_t>(unit);
        context.param = static_cast<int16_t>(param);
        (void)GetParamMin(type, param, context.minimum);  // its descriptor was found above
        (void)GetParamMax(type, param, context.maximum);  // its descriptor was found above
        // Formatters take no block argument. FXGetParamValue finds it through these two globals,
        // so both must be set before the call.
        FXCurrentTextBlock = block;
        FXCurrentTextEffect = type;
        desc->formatter(buffer, value, context);
        // The block is the caller's: forget it once its text is made.
        FXCurrentTextBlock = nullptr;
    }
    FXCopyParamText();
    return true;
}

const FXUnitRecord* CFXLibInterface::GetUnitRecord(int32_t unit) const
{
    return IsUnit(unit) ? &m_units[unit] : nullptr;
}

// ---------------------------------------------------------------------------
// The handler protocol.

bool CFXLibInterface::CallParamHandler(int32_t unit, int32_t param, int32_t oldValue,
                                       int32_t newValue, int32_t command, int32_t loading)
{
    // Only a unit of this interface has a record to store into.
    if (!IsUnit(unit) || param < 0 || param >= FXMaxParams) return false;
    FXUnitRecord& record = m_units[unit];
    CFXSlot& slot = *record.slot;
    const int32_t type = slot.effectType;
    int32_t minimum = 0, maximum = 0;
    if (!GetParamMin(type, param, minimum) || !GetParamMax(type, param, maximum)) return false;
    // An out-of-range value is refused before anything is written.
    if (newValue < minimum || newValue > maximum) return false;
    const FXParamDesc* desc;
    const FXValueSpec* spec;
    if (!FXLookupParam(type, param, desc, spec)) return false;
    // A parameter without the valid flag counts as success, though neither the current value nor
    // the handler is touched.
    if (!(spec->flags & FXFlagValid)) return true;
    if (spec->handler == nullptr) return false;
    // The current value changes in the store step and again in the apply step, before the handler
    // runs.
    record.current[param] = newValue;
    FXParamHandlerArgs args;
    args.unit = static_cast<int16_t>(unit);
    args.param = static_cast<int16_t>(param);
    args.libraryByte = &gHandlerByte;
    args.value = newValue;
    args.dspSlot = slot.dspSlot;
    args.image = &slot.Image();
    args.spec = spec;
    args.enabled = slot.enabled;
    args.loading = loading;
    args.reverb = IsReverbEffect(type) ? 1 : 0;
    spec->handler(command, args);
    // Modulation sources are handled in the apply step alone, so a store and apply pair counts a
    // use once, not twice.
    if (command != FXCmdApply) return true;
    if (spec->flags & FXFlagModSource) {
        // A 0..1 source parameter stands for source 0 or the tempo.
        const auto source = [&](int32_t v) {
            // With a maximum of 1, value 1 becomes source 37, the tempo, and 0 stays source 0.
            // With any other maximum the value is the source number itself.
            return spec->maximum == 1 ? (v ? FXSourceTempo : 0) : v;
        };
        // While loading there is no earlier use to give back: SetEffect has cleared the unit's
        // row, and FXApplyParamValue passes the new value as the old one too.
        if (!loading) slot.ReleaseSource(source(oldValue));
        slot.UseSource(source(newValue));
    }
    return true;
}

bool CFXLibInterface::StoreParam(int32_t unit, int32_t param, int32_t value)
{
    if (!IsUnit(unit)) return false;
    const CFXSlot& slot = *m_units[unit].slot;
    const FXParamDesc* desc;
    const FXValueSpec* spec;
    if (!FXLookupParam(slot.effectType, param, desc, spec) || slot.block == nullptr) return false;
    // Packs the value straight into the slot's block, with no range check and no handler call;
    // record.current is not updated.
    return FXPackValue(value, *slot.block, spec->valueType, desc->byteOffset, spec->bitField);
}

bool CFXLibInterface::ReadParam(int32_t unit, int32_t param, int32_t& value)
{
    // Reads the packed block, while GetParamValue reads the current or queued values. The output
    // is 0 on each failure.
    value = 0;
    if (!IsUnit(unit)) return false;
    const CFXSlot& slot = *m_units[unit].slot;
    const FXParamDesc* desc;
    const FXValueSpec* spec;
    if (!FXLookupParam(slot.effectType, param, desc, spec) || slot.block == nullptr) return false;
    int32_t v = FXUnpackValue(*slot.block, spec->valueType, desc->byteOffset, spec->bitField);
    FXClampParamValue(spec->valueType, spec->minimum, spec->maximum, v);
    value = v;
    return true;
}

int32_t FXGetUnitEffectNumber(int32_t unit) { return FXGetLibInterface()->GetUnitEffect(unit); }

int32_t FXGetParamValue(int32_t unit, int32_t param)
{
    CFXLibInterface* lib = FXGetLibInterface();
    const uint32_t units = lib->GetUnitCount();
    // A live unit is read from its block through ReadParam. Failures give 0, which a caller cannot
    // tell from a real 0.
    if (unit >= 0 && static_cast<uint32_t>(unit) < units) {
        int32_t value = 0;
        return lib->ReadParam(unit, param, value) ? value : 0;
    }
    // The number one past the last unit stands for the block whose text is being made, and only
    // while MakeParamText has it set.
    if (unit >= 0 && static_cast<uint32_t>(unit) == units && FXCurrentTextBlock != nullptr) {
        int32_t value = 0;
        return lib->GetBlockParam(FXCurrentTextEffect, param, *FXCurrentTextBlock, value, false)
                   ? value
                   : 0;
    }
    return 0;
}

bool FXSetParam(int32_t unit, int32_t param, int32_t value)
{
    // Goes to the handlers directly, so unlike SetParam it does not queue during a reload. The old
    // value comes from the block and is read before the store step can change it.
    CFXLibInterface* lib = FXGetLibInterface();
    int32_t old = 0;
    (void)lib->ReadParam(unit, param, old);  // an unknown parameter keeps the old value 0
    // The apply below answers for both steps.
    (void)lib->CallParamHandler(unit, param, old, value, FXCmdStore, 0);
    return lib->CallParamHandler(unit, param, old, value, FXCmdApply, 0);
}

bool FXSetParamValue(int32_t unit, int32_t param, int32_t value)
{
    return FXSetParam(unit, param, value);
}

// The parameter comes before the unit here and in FXApplyParamValue, the reverse of FXSetParam.
// Both are int32_t, so the compiler will not notice a swap.
bool FXStoreParamValue(int32_t param, int32_t unit, int32_t value)
{
    CFXLibInterface* lib = FXGetLibInterface();
    if (unit < 0 || static_cast<uint32_t>(unit) >= lib->GetUnitCount()) return false;
    return lib->CallParamHandler(unit, param, value, value, FXCmdStore, 0);
}

bool FXApplyParamValue(int32_t param, int32_t unit, int32_t value)
{
    // Loading is 1, so a modulation source is taken into use without releasing one first. That
    // fits an effect just loaded; on a running unit the earlier source would keep its use.
    return FXGetLibInterface()->CallParamHandler(unit, param, value, value, FXCmdApply, 1);
}

bool FXConvertLegacyFX(int32_t legacyType, const uint8_t* legacyBlock, int32_t& type,
                       FXParamBlock& block)
{
    return FXGetLibInterface()->ConvertLegacyFX(legacyType, legacyBlock, type, block);
}
