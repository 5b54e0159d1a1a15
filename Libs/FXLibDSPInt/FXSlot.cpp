// Coefficient images, effect slots and the DSP write path.
#include "Libs/FXLibDSPInt/FXSlot.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXNumberMap.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "platform/System.h"

namespace {

IFXDSPAccess*& DSPAccess()
{
    static IFXDSPAccess* access = nullptr;
    return access;
}

std::unique_ptr<FXNumberTableBase>& NumberTable()
{
    static std::unique_ptr<FXNumberTableBase> table;
    return table;
}

}  // namespace

int32_t FXDoubleToS32(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);  // converts with truncation toward zero
}

int32_t FXSaturateS32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void FXSetDSPAccess(IFXDSPAccess* access) { DSPAccess() = access; }

IFXDSPAccess* FXGetDSPAccess() { return DSPAccess(); }

void FXSetNumberTable(std::unique_ptr<FXNumberTableBase> table)
{
    NumberTable() = std::move(table);
}

const FXNumberTableBase* FXGetNumberTable() { return NumberTable().get(); }

int32_t FXWriteDSPWords(int32_t address, int32_t count, const int32_t* words)
{
    IFXDSPAccess* dsp = FXGetDSPAccess();
    if (dsp == nullptr || words == nullptr || address < 0) return FXDSPWriteFailed;
    const int32_t block = address / FXCoefWordCount;
    const int32_t offset = address % FXCoefWordCount;
    // A write never runs past its block.
    count = std::min(count, FXCoefWordCount - offset);
    if (count <= 0) return FXDSPWriteFailed;
    const uint64_t start = OsGetTimeMs();
    while (!dsp->IsBlockReady(block)) {
        if (OsGetTimeMs() - start >= FXDSPReadyTimeoutMs) return FXDSPWriteFailed;
        OsSleep(1);
    }
    int32_t copy[FXCoefWordCount];
    std::copy(words, words + count, copy);
    dsp->WriteWords(block, offset, copy, count);
    return dsp->Commit(block);
}

void FXDSPSetUnitOutput(int32_t unit, int32_t on)
{
    if (IFXDSPAccess* dsp = FXGetDSPAccess()) dsp->SetUnitOutput(unit, on);
}

// ---------------------------------------------------------------------------

void FXCoefImage::BeginBatch(bool holdBatch)
{
    if (batch) return;
    hold = holdBatch ? 1 : 0;
    batch = 1;
    dspSlot = -1;
    programFirst = programLast = -1;
    dirtyFirst = dirtyLast = -1;
}

void FXCoefImage::SetCoef(int16_t slot, int32_t index, int32_t value)
{
    if (slot == -1 || index < 0 || index >= FXCoefWordCount) return;
    coef[index] = value;
    if (!batch) {
        // The image keeps the words when the DSP does not take them.
        (void)FXWriteDSPWords(slot * FXCoefWordCount + index, 1, &coef[index]);
        return;
    }
    dspSlot = slot;
    if (dirtyFirst == -1 || dirtyLast == -1) {
        dirtyFirst = dirtyLast = static_cast<int16_t>(index);
    } else if (index < dirtyFirst) {
        dirtyFirst = static_cast<int16_t>(index);
    } else if (index > dirtyLast) {
        dirtyLast = static_cast<int16_t>(index);
    }
}

void FXCoefImage::EndBatch()
{
    if (hold) return;
    batch = 0;
    if (dspSlot != -1 && dirtyFirst != -1 && dirtyLast >= dirtyFirst)
        FlushRange(dspSlot, dirtyFirst, dirtyLast - dirtyFirst + 1);
}

void FXCoefImage::Flush()
{
    if (dspSlot != -1 && dirtyFirst != -1 && dirtyLast >= dirtyFirst)
        FlushRange(dspSlot, dirtyFirst, dirtyLast - dirtyFirst + 1);
    batch = 0;
}

void FXCoefImage::FlushRange(int16_t slot, int32_t first, int32_t count)
{
    if (slot < 0 || first < 0 || first >= FXCoefWordCount) return;
    count = std::min(count, FXCoefWordCount - first);
    // The image keeps the words when the DSP does not take them.
    (void)FXWriteDSPWords(slot * FXCoefWordCount + first, count, &coef[first]);
}

void FXCoefImage::LoadEffect(int16_t slot, int32_t blocks, const FXEffectDesc& desc,
                             int32_t effectType)
{
    const FXNumberTableBase* table = FXGetNumberTable();
    // Without a table of its own the library maps through the model's.
    if (table == nullptr) table = FXSharedInfo::Get().NumberTable();
    const int32_t number = table ? table->MapEffect(effectType) : effectType;
    if (IFXDSPAccess* dsp = FXGetDSPAccess()) dsp->LoadEffectProgram(slot, number);
    // One block is all the image holds.
    const int32_t words = std::clamp(blocks * FXCoefWordCount, 0, FXCoefWordCount);
    const int32_t initial =
        desc.initialWords ? std::clamp<int32_t>(desc.initialWordCount, 0, words) : 0;
    std::fill(coef, coef + words, 0);
    std::copy(desc.initialWords, desc.initialWords + initial, coef);
    // The program words start again from the effect's own (none but the
    // Vocoder's): setup callbacks lower entries of the loaded program, and a
    // reload must not lower them a second time.
    const int32_t programWords =
        desc.programWords ? std::clamp<int32_t>(desc.programSize, 0, FXProgramWordCount) : 0;
    std::fill(program, program + FXProgramWordCount, 0);
    std::copy(desc.programWords, desc.programWords + programWords, program);
    if (batch) {
        dirtyFirst = 0;
        dirtyLast = static_cast<int16_t>(words - 1);
        programFirst = 0;
        programLast = static_cast<int16_t>(desc.programSize - 1);
        dspSlot = slot;
    } else if (slot != -1) {
        // The image keeps the words when the DSP does not take them.
        (void)FXWriteDSPWords(slot * FXCoefWordCount, words, coef);
    }
}

// ---------------------------------------------------------------------------

CFXSlot::CFXSlot(CFXLibInterface* owner) : m_owner(owner), m_image(std::make_unique<FXCoefImage>())
{
    Clear();
}

CFXSlot::~CFXSlot()
{
    if (arrayCell != nullptr && *arrayCell == this) *arrayCell = nullptr;
}

void CFXSlot::Clear()
{
    std::fill(std::begin(reserved), std::end(reserved), 0u);
    for (FXParamBinding& b : bindings) b = FXParamBinding{};
    std::fill(std::begin(cells), std::end(cells), nullptr);
    dspSlot = -1;
    zero = 0;
    enabled = 0;
    active = 0;
    effectType = 0;
    block = nullptr;
    lastByte = 0;
}

void CFXSlot::CopySetup(const FXSlotSetup& setup)
{
    reserved[0] = setup.reserved[0];
    reserved[1] = setup.reserved[1];
    std::copy(std::begin(setup.bindings), std::end(setup.bindings), bindings);
    paramCountCell = setup.paramCountCell;
    std::copy(std::begin(setup.cells), std::end(setup.cells), cells);
}

void CFXSlot::Register()
{
    if (m_owner != nullptr && dspSlot >= 0) arrayCell = m_owner->RegisterSlot(dspSlot, this);
}

void CFXSlot::Load(const FXSlotSetup& setup, int16_t unit, int32_t type, FXParamBlock* paramBlock)
{
    CopySetup(setup);
    active = 1;
    effectType = static_cast<int16_t>(type);
    block = paramBlock;
    enabled = 1;
    dspSlot = unit;
    if (unit != -1) Register();
    ApplyEffect(false);
}

void CFXSlot::Attach(int16_t unit, int32_t type)
{
    active = 1;
    dspSlot = unit;
    Register();
    if (type == -1) {
        ApplyEffect(false);
        return;
    }
    SetEffect(type);
}

void CFXSlot::SetEffect(int32_t type)
{
    if (!active) return;
    if (type == -1) {
        ApplyEffect(false);
        return;
    }
    effectType =
        static_cast<int16_t>(std::clamp<int32_t>(type, 0, std::max<int32_t>(FXEffectCount - 1, 0)));
    ApplyEffect(true);
}

void CFXSlot::ApplyEffect(bool useDefaults)
{
    if (!active) {
        if (paramCountCell) *paramCountCell = 0;
        return;
    }
    FXCoefImage& image = *m_image;
    image.BeginBatch(true);
    const FXEffectDesc* desc = FXEffectTable[effectType];
    if (desc == nullptr) return;
    image.LoadEffect(dspSlot, 1, *desc, effectType);
    const int16_t count =
        static_cast<int16_t>(std::clamp<int32_t>(desc->paramCount, 0, FXMaxParams));
    for (int16_t i = 0; i < count; ++i) bindings[i] = FXParamBinding{0, dspSlot, i};
    if (paramCountCell) *paramCountCell = count;

    const int16_t unit = dspSlot;
    const bool liveUnit =
        m_owner != nullptr && unit >= 0 && static_cast<uint32_t>(unit) < m_owner->GetUnitCount();
    for (int16_t i = 0; i < FXMaxParams; ++i) {
        if (cells[i] == nullptr) continue;
        const FXParamDesc* p = i < count ? desc->params[i] : nullptr;
        *cells[i] = p ? GetParamBinding(*p) : FXUnitRecordBindingCell{};
    }
    if (useDefaults && liveUnit) {
        for (int16_t i = 0; i < count; ++i)
            if (const FXParamDesc* p = desc->params[i])
                // A handler that refuses a default keeps the slot as it was.
                (void)m_owner->CallParamHandler(unit, i, p->defaultValue, p->defaultValue,
                                                FXCmdStore, 0);
    }
    if (desc->setup != nullptr) {
        desc->setup(image, dspSlot);
    } else if (desc->initialWords != nullptr) {
        for (int32_t w = 0; w < std::clamp<int32_t>(desc->initialWordCount, 0, FXCoefWordCount);
             ++w)
            image.SetCoef(dspSlot, w, desc->initialWords[w]);
    }
    if (m_owner == nullptr) return;
    for (int16_t i = 0; i < count; ++i) {
        const FXParamDesc* p = desc->params[i];
        if (p == nullptr) continue;
        int32_t value = p->defaultValue;
        if (!useDefaults) {
            if (liveUnit)
                // An unread parameter applies its default.
                (void)m_owner->ReadParam(unit, i, value);
            else
                value = FXGetParamValue(unit, i);
        }
        // A handler that refuses a value keeps the slot as it was.
        (void)m_owner->CallParamHandler(unit, i, value, value, FXCmdApply, 1);
    }
}

void CFXSlot::SendModulation(int32_t source, int32_t value)
{
    if (dspSlot == -1) return;
    const FXEffectDesc* desc = FXEffectTable[effectType];
    if (desc == nullptr || desc->modulation == nullptr) return;
    FXModulationArgs args;
    args.image = m_image.get();
    args.dspSlot = dspSlot;
    args.enabled = enabled;
    args.unit = dspSlot;
    args.source = source;
    args.value = value;
    desc->modulation(args);
}

void CFXSlot::UseSource(int32_t source)
{
    if (m_owner != nullptr) m_owner->AddSourceUse(dspSlot, source);
}

void CFXSlot::ReleaseSource(int32_t source)
{
    if (m_owner != nullptr) m_owner->ReleaseSourceUse(dspSlot, source);
}

FXUnitRecordBindingCell CFXSlot::GetParamBinding(const FXParamDesc& desc) const
{
    FXUnitRecordBindingCell cell;
    cell.address = block ? block->bytes + desc.byteOffset : nullptr;
    cell.spec = desc.spec;
    return cell;
}

namespace {

// The two words of a program entry, or null outside the image.
template <typename Image, typename Word>
Word* ProgramEntryWords(Image& image, int32_t entry)
{
    if (entry < 0 || entry >= FXProgramEntryCount) return nullptr;
    const int32_t word = 2 * entry;
    if (word < FXProgramWordCount) return &image.program[word];
    return &image.coef[word - FXProgramWordCount];
}

}  // namespace

bool FXCoefImage::GetProgramEntry(int32_t entry, uint16_t& upper, uint32_t& lower) const
{
    const int32_t* words = ProgramEntryWords<const FXCoefImage, const int32_t>(*this, entry);
    if (words == nullptr) return false;
    upper = static_cast<uint16_t>(static_cast<uint32_t>(words[0]) & 0xFFFF);
    lower = static_cast<uint32_t>(words[1]);
    return true;
}

bool FXCoefImage::SetProgramEntry(int32_t entry, uint16_t upper, uint32_t lower)
{
    int32_t* words = ProgramEntryWords<FXCoefImage, int32_t>(*this, entry);
    if (words == nullptr) return false;
    words[0] = static_cast<int32_t>((static_cast<uint32_t>(words[0]) & 0xFFFF0000u) | upper);
    words[1] = static_cast<int32_t>(lower);
    return true;
}
