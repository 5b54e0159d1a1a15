// Effect slots and coefficient images: the unit side of the effects library.
//
// IFXDSPAccess is the host's DSP: a unit count, 160-word coefficient blocks
// (DSP word address = DSP slot x 160 + word index), effect programs and the
// units' output switches. One global pointer reaches it; this program sets
// none, so the unit side runs only under tests with a fake.
//
// FXCoefImage mirrors one unit's DSP memory: 248 program words (124 program
// entries of two words) and 160 coefficient words. Words are written to the
// DSP at once, or, inside a batch, collected into one dirty range that a
// flush writes in one call.
//
// CFXSlot binds a unit's parameter block to the effect loaded into it and
// owns the unit's FXCoefImage.
#pragma once

#include <cstdint>
#include <memory>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

constexpr int32_t FXCoefWordCount = 160;     // words of one DSP block
constexpr int32_t FXProgramWordCount = 248;  // program words of an image
constexpr int32_t FXMaxParams = 72;          // parameter cells of a unit
// Program entries: 124 in the program words, 80 more over the coefficient
// words (entry 124 + j is coefficient words 2j and 2j + 1); none from 204 on.
constexpr int32_t FXProgramEntryCount = (FXProgramWordCount + FXCoefWordCount) / 2;

// A double as a coefficient word: truncated toward zero, saturated to the
// s32 range; NaN gives 0.
int32_t FXDoubleToS32(double value);
// A 64-bit result saturated to the s32 range.
int32_t FXSaturateS32(int64_t value);

// The host's DSP.
class IFXDSPAccess {
public:
    virtual ~IFXDSPAccess() = default;
    virtual int32_t GetUnitCount() = 0;
    // Writes `count` words (at most 160) at `offset` of the block.
    virtual void WriteWords(int32_t block, int32_t offset, const int32_t* words, int32_t count) = 0;
    virtual bool IsBlockReady(int32_t block) = 0;
    virtual void LoadEffectProgram(int16_t dspSlot, int32_t effectNumber) = 0;
    virtual void SetUnitOutput(int32_t unit, int32_t on) = 0;
    virtual int32_t Commit(int32_t block) = 0;
};

// The global DSP access (null: no DSP).
void FXSetDSPAccess(IFXDSPAccess* access);
IFXDSPAccess* FXGetDSPAccess();

// Maps an effect type to the number of the model's DSP program (installed
// with the model's effect-number table; without one the type is used as is).
// Program numbers are 16-bit; effect types (0-198) always fit.
class FXNumberTableBase {
public:
    virtual ~FXNumberTableBase() = default;
    virtual int16_t MapEffect(int32_t number) const { return static_cast<int16_t>(number); }
};
void FXSetNumberTable(std::unique_ptr<FXNumberTableBase> table);
const FXNumberTableBase* FXGetNumberTable();

// How long FXWriteDSPWords waits for a busy block before it gives up.
constexpr uint64_t FXDSPReadyTimeoutMs = 100;
// Result of FXWriteDSPWords when nothing was written.
constexpr int32_t FXDSPWriteFailed = -1;

// Writes up to 160 - (address mod 160) words at the DSP word address: waits
// (at most FXDSPReadyTimeoutMs) for the block, writes, commits and returns
// the commit result. Without a DSP, for a bad address, an empty count or a
// block that stays busy it writes nothing and returns FXDSPWriteFailed.
[[nodiscard]] int32_t FXWriteDSPWords(int32_t address, int32_t count, const int32_t* words);
// Switches a unit's output (nothing without a DSP).
void FXDSPSetUnitOutput(int32_t unit, int32_t on);

class FXCoefImage {
public:
    FXCoefImage() = default;

    void BeginBatch(bool hold);
    // Stores a word; outside a batch writes it at once, inside one widens the
    // dirty range. Nothing for DSP slot -1 or an index outside 0 to 159.
    void SetCoef(int16_t dspSlot, int32_t index, int32_t value);
    // Ends the batch and writes the dirty range, unless the batch is held.
    void EndBatch();
    // Writes the dirty range (when the DSP slot is set) and ends the batch.
    void Flush();
    // Writes `count` words from `first` (within the block).
    void FlushRange(int16_t dspSlot, int32_t first, int32_t count);
    // Loads the effect's program, its program words (0 where it has none)
    // and its initial words.
    void LoadEffect(int16_t dspSlot, int32_t blocks, const FXEffectDesc& desc, int32_t effectType);

    // A 48-bit DSP program entry: its 16-bit upper part lies in the low 16
    // bits of the entry's first word (the other 16 bits are kept), its 32-bit
    // lower part in the second word. False, and nothing read or written, for
    // an entry outside 0 to FXProgramEntryCount - 1. The words change in the
    // image only; nothing is sent to the DSP.
    [[nodiscard]] bool GetProgramEntry(int32_t entry, uint16_t& upper, uint32_t& lower) const;
    [[nodiscard]] bool SetProgramEntry(int32_t entry, uint16_t upper, uint32_t lower);

    uint8_t batch = 0;
    uint8_t hold = 0;
    int16_t dspSlot = -1;
    int16_t programFirst = -1;
    int16_t programLast = -1;
    int16_t dirtyFirst = -1;
    int16_t dirtyLast = -1;
    int32_t program[FXProgramWordCount] = {};
    int32_t coef[FXCoefWordCount] = {};
};

// One parameter's binding in a slot.
struct FXParamBinding {
    int32_t reserved = 0;
    int16_t unit = -1;
    int16_t param = -1;
};

// Where a unit's parameter lies: its bytes in the unit's block and its spec.
struct FXUnitRecordBindingCell {
    uint8_t* address = nullptr;
    const FXValueSpec* spec = nullptr;
};

// The data a unit record hands to its slot when the slot is attached.
struct FXSlotSetup {
    uint32_t reserved[2] = {};
    FXParamBinding bindings[FXMaxParams];
    int16_t* paramCountCell = nullptr;
    FXUnitRecordBindingCell* cells[FXMaxParams] = {};
};

class CFXLibInterface;

class CFXSlot {
public:
    explicit CFXSlot(CFXLibInterface* owner);
    ~CFXSlot();
    CFXSlot(const CFXSlot&) = delete;
    CFXSlot& operator=(const CFXSlot&) = delete;

    void Clear();
    // Takes the set-up area's fields.
    void CopySetup(const FXSlotSetup& setup);
    void Register();
    void Load(const FXSlotSetup& setup, int16_t unit, int32_t effectType, FXParamBlock* block);
    void Attach(int16_t unit, int32_t effectType);
    void SetEffect(int32_t effectType);
    void ApplyEffect(bool useDefaults);
    void SendModulation(int32_t source, int32_t value);
    void UseSource(int32_t source);
    void ReleaseSource(int32_t source);
    FXUnitRecordBindingCell GetParamBinding(const FXParamDesc& desc) const;

    FXCoefImage& Image() { return *m_image; }
    const FXCoefImage& Image() const { return *m_image; }

    uint32_t reserved[4] = {};
    FXParamBinding bindings[FXMaxParams];
    int16_t* paramCountCell = nullptr;
    FXUnitRecordBindingCell* cells[FXMaxParams] = {};
    CFXSlot** arrayCell = nullptr;
    int16_t zero = 0;
    int16_t dspSlot = -1;
    int32_t enabled = 0;
    int16_t active = 0;
    int16_t effectType = 0;
    FXParamBlock* block = nullptr;
    uint8_t lastByte = 0;

private:
    CFXLibInterface* m_owner;
    std::unique_ptr<FXCoefImage> m_image;  // the slot alone owns its image
};
