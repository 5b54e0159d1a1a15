// The effects library's interface object.
//
// CFXLibInterface owns the DSP units (each with its effect type, its 64-byte
// parameter block and its effect slot), sets effects and parameters, turns
// parameter values into coefficients through the modules' handlers, runs the
// reload sequence that mutes a unit while its effect changes, distributes
// controller values, converts legacy effect records and answers questions
// about effect types and parameters.
//
// The editor uses it as a catalogue and converter: at start-up
// FXGetLibInterface, FXBuildEffectIndex and BuildLegacyTypeMap; Init is never
// called, so the unit count stays 0 and every unit operation fails its unit
// check. The unit side is built all the same for a host that supplies an
// IFXDSPAccess (FXSetDSPAccess) before Init.
//
// Process-wide state (the interface object, the effect index, the text
// buffers, the DSP pointer) is created by FXGetLibInterface and the start-up
// calls and dropped again by FXResetLibrary (tests).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

constexpr int32_t FXModSourceCount = 38;
constexpr int32_t FXSourceTempo = 37;
// The names of the 38 modulation sources, by number.
extern const char* const FXModSourceNames[FXModSourceCount];

// One DSP unit of the interface.
struct FXUnitRecord {
    int32_t current[FXMaxParams] = {};
    int32_t pending[FXMaxParams] = {};
    FXParamBlock block = {};
    FXSlotSetup setup;
    FXUnitRecordBindingCell cells[FXMaxParams];
    std::unique_ptr<CFXSlot> slot;
    int16_t paramCount = 0;  // the parameter count of the applied effect
    uint8_t reloading = 0;
    int32_t reloadState = 0;
    uint8_t on = 0;
    uint32_t pendingMap[3] = {};
};

// The interface's operations in their slot order.
class IFXLibInterface {
public:
    virtual void Init() = 0;                         // 0
    virtual void BuildLegacyTypeMap() = 0;           // 1
    virtual int32_t GetEffectCount() = 0;            // 2
    virtual int32_t Reserved3(int32_t ignored) = 0;  // 3
    virtual uint32_t GetUnitCount() = 0;             // 4
    [[nodiscard]] virtual bool SetEffect(int32_t unit, int32_t type,
                                         const FXParamBlock* block) = 0;  // 5
    [[nodiscard]] virtual bool GetEffect(int32_t unit, int32_t& type,
                                         FXParamBlock* block) = 0;  // 6
    virtual int32_t GetUnitEffect(int32_t unit) = 0;                // 7
    [[nodiscard]] virtual bool GetParamMin(int32_t type, int32_t param,
                                           int32_t& minimum) = 0;  // 8
    [[nodiscard]] virtual bool GetParamMax(int32_t type, int32_t param,
                                           int32_t& maximum) = 0;  // 9
    [[nodiscard]] virtual bool GetParamValue(int32_t unit, int32_t param, int32_t& value,
                                             bool makeText) = 0;  // 10
    [[nodiscard]] virtual bool SetParam(int32_t unit, int32_t param, int32_t value,
                                        bool fromText) = 0;                            // 11
    [[nodiscard]] virtual bool GetUnitOn(int32_t unit, bool& on) = 0;                  // 12
    [[nodiscard]] virtual bool SetUnitOn(int32_t unit, bool on) = 0;                   // 13
    virtual int32_t GetUnitWetDryParam(int32_t unit) = 0;                              // 14
    virtual int32_t GetWetDryParam(int32_t type) = 0;                                  // 15
    virtual uint32_t SetReverbLevelOffset(int32_t offset) = 0;                         // 16
    [[nodiscard]] virtual bool SetReverbTime(int32_t unit, uint32_t timeMs) = 0;       // 17
    virtual bool Tick() = 0;                                                           // 18
    virtual int32_t PopQueuedValue() = 0;                                              // 19
    virtual void SetControllerValue(int32_t unit, int32_t source, int32_t value) = 0;  // 20
    virtual void SetTempo(int32_t bpm) = 0;                                            // 21
    virtual void NoteOnOff(int32_t unit, int32_t note, int32_t velocity) = 0;          // 22
    virtual void SetDamper(int32_t unit, int32_t value) = 0;                           // 23
    [[nodiscard]] virtual bool ConvertLegacyFX(int32_t legacyType, const uint8_t* legacyBlock,
                                               int32_t& type, FXParamBlock& block) = 0;  // 24
    virtual int32_t FindParam(int32_t type, const char* label, uint8_t& valueType, int32_t& minimum,
                              int32_t& maximum, int32_t* defaultValue) = 0;  // 25
    [[nodiscard]] virtual bool GetParamInfo(int32_t type, int32_t param, uint8_t& valueType,
                                            int32_t& minimum, int32_t& maximum,
                                            int32_t* defaultValue) = 0;  // 26
    [[nodiscard]] virtual bool GetBlockParam(int32_t type, int32_t param, const FXParamBlock& block,
                                             int32_t& value, bool makeText) = 0;  // 27
    [[nodiscard]] virtual bool SetBlockParam(int32_t type, int32_t param, FXParamBlock& block,
                                             int32_t value) = 0;                        // 28
    [[nodiscard]] virtual bool GetDefaultBlock(int32_t type, FXParamBlock& block) = 0;  // 29
    virtual bool IsReverbEffect(int32_t type) = 0;                                      // 30
    virtual bool IsRotaryEffect(int32_t type) = 0;                                      // 31
    virtual ~IFXLibInterface() = default;                                               // 32
    virtual int32_t GetUnitParamCount(int32_t unit) = 0;                                // 33
};

class CFXLibInterface : public IFXLibInterface {
public:
    CFXLibInterface();
    ~CFXLibInterface() override;
    CFXLibInterface(const CFXLibInterface&) = delete;
    CFXLibInterface& operator=(const CFXLibInterface&) = delete;

    void Init() override;
    void BuildLegacyTypeMap() override;
    int32_t GetEffectCount() override;
    int32_t Reserved3(int32_t ignored) override;
    uint32_t GetUnitCount() override { return m_unitCount; }
    [[nodiscard]] bool SetEffect(int32_t unit, int32_t type, const FXParamBlock* block) override;
    [[nodiscard]] bool GetEffect(int32_t unit, int32_t& type, FXParamBlock* block) override;
    int32_t GetUnitEffect(int32_t unit) override;
    [[nodiscard]] bool GetParamMin(int32_t type, int32_t param, int32_t& minimum) override;
    [[nodiscard]] bool GetParamMax(int32_t type, int32_t param, int32_t& maximum) override;
    [[nodiscard]] bool GetParamValue(int32_t unit, int32_t param, int32_t& value,
                                     bool makeText) override;
    [[nodiscard]] bool SetParam(int32_t unit, int32_t param, int32_t value, bool fromText) override;
    [[nodiscard]] bool GetUnitOn(int32_t unit, bool& on) override;
    [[nodiscard]] bool SetUnitOn(int32_t unit, bool on) override;
    int32_t GetUnitWetDryParam(int32_t unit) override;
    int32_t GetWetDryParam(int32_t type) override;
    uint32_t SetReverbLevelOffset(int32_t offset) override;
    [[nodiscard]] bool SetReverbTime(int32_t unit, uint32_t timeMs) override;
    bool Tick() override;
    int32_t PopQueuedValue() override;
    void SetControllerValue(int32_t unit, int32_t source, int32_t value) override;
    void SetTempo(int32_t bpm) override;
    void NoteOnOff(int32_t unit, int32_t note, int32_t velocity) override;
    void SetDamper(int32_t unit, int32_t value) override;
    [[nodiscard]] bool ConvertLegacyFX(int32_t legacyType, const uint8_t* legacyBlock,
                                       int32_t& type, FXParamBlock& block) override;
    int32_t FindParam(int32_t type, const char* label, uint8_t& valueType, int32_t& minimum,
                      int32_t& maximum, int32_t* defaultValue) override;
    [[nodiscard]] bool GetParamInfo(int32_t type, int32_t param, uint8_t& valueType,
                                    int32_t& minimum, int32_t& maximum,
                                    int32_t* defaultValue) override;
    [[nodiscard]] bool GetBlockParam(int32_t type, int32_t param, const FXParamBlock& block,
                                     int32_t& value, bool makeText) override;
    [[nodiscard]] bool SetBlockParam(int32_t type, int32_t param, FXParamBlock& block,
                                     int32_t value) override;
    [[nodiscard]] bool GetDefaultBlock(int32_t type, FXParamBlock& block) override;
    bool IsReverbEffect(int32_t type) override;
    bool IsRotaryEffect(int32_t type) override;
    int32_t GetUnitParamCount(int32_t unit) override;

    // Parameter text into FXParamTextOut.
    [[nodiscard]] bool MakeParamText(int32_t unit, int32_t type, int32_t param, int32_t value,
                                     const FXParamBlock* block);

    // The handler protocol.
    [[nodiscard]] bool CallParamHandler(int32_t unit, int32_t param, int32_t oldValue,
                                        int32_t newValue, int32_t command, int32_t loading);
    [[nodiscard]] bool StoreParam(int32_t unit, int32_t param, int32_t value);
    [[nodiscard]] bool ReadParam(int32_t unit, int32_t param, int32_t& value);

    // The reload sequence (one step each; true when the step is complete).
    bool TickMute();
    bool TickReload();
    bool TickUnmute();
    void FlushPendingParams(int32_t unit);

    // Controllers and modulation sources.
    void ResetControllers();
    void DispatchControllers();
    void AddSourceUse(int32_t unit, int32_t source);
    void ReleaseSourceUse(int32_t unit, int32_t source);
    void ClearSourceRow(int32_t unit);
    void ClearSourceMatrix();
    uint8_t GetSourceUse(int32_t unit, int32_t source) const;
    void SendModulation(int32_t unit, int32_t source, int32_t value);
    int32_t GetTempoX100() const { return m_tempoSent * 100; }
    bool TakeTempoChanged();
    uint8_t* GetControllerFlags() { return m_flags; }
    // Stores the slot in the slot pointer array and returns its cell.
    CFXSlot** RegisterSlot(int32_t dspSlot, CFXSlot* slot);

    // Inspection for tests and hosts.
    const FXUnitRecord* GetUnitRecord(int32_t unit) const;
    int32_t GetTickPhase() const { return m_tickPhase; }

private:
    bool IsUnit(int32_t unit) const
    {
        return unit >= 0 && static_cast<uint32_t>(unit) < m_unitCount;
    }
    bool IsReloading(int32_t unit) const { return m_units[unit].reloading != 0; }
    void MarkMissingValues(FXUnitRecord& record);
    void FlushImage(CFXSlot& slot);
    uint32_t UnitBit(int32_t unit) const
    {
        return uint32_t{1} << (static_cast<uint32_t>(unit) % 32);
    }
    void SetSource(int32_t unit, int32_t source, int32_t value);
    void SendSource(int32_t source, uint32_t mask, bool release);
    int32_t SourceValue(int32_t unit, int32_t source) const { return m_values[source][unit]; }

    uint32_t m_unitCount = 0;
    std::vector<FXUnitRecord> m_units;
    // Controller state.
    uint32_t m_changed[FXModSourceCount] = {};
    uint32_t m_release[FXModSourceCount] = {};
    std::vector<int32_t> m_values[FXModSourceCount];
    int32_t m_tempoSent = 0;
    int32_t m_tempoRequested = 120;
    int32_t m_nextSource = 0;
    uint8_t m_flags[4] = {};               // byte 0: the tempo-changed flag
    std::vector<uint8_t> m_sourceUse;      // unit-count rows of 38 use counts
    std::vector<CFXSlot*> m_slotPointers;  // one cell per unit
    int32_t m_tickPhase = 0;
    uint64_t m_timeStamp = 0;
};

// The global interface object (created on first use).
CFXLibInterface* FXGetLibInterface();
// Drops every piece of process-wide state of the library: the interface
// object, the effect index, the text buffers, the DSP pointer and the number
// table (tests).
void FXResetLibrary();

// Free functions of the unit side, on the global interface.
int32_t FXGetUnitEffectNumber(int32_t unit);
int32_t FXGetParamValue(int32_t unit, int32_t param);
[[nodiscard]] bool FXSetParam(int32_t unit, int32_t param, int32_t value);
[[nodiscard]] bool FXSetParamValue(int32_t unit, int32_t param, int32_t value);
[[nodiscard]] bool FXStoreParamValue(int32_t param, int32_t unit, int32_t value);
[[nodiscard]] bool FXApplyParamValue(int32_t param, int32_t unit, int32_t value);
void FXAddSourceUse(int32_t unit, int32_t source);
void FXReleaseSourceUse(int32_t unit, int32_t source);
void FXClearSourceRow(int32_t unit);
void FXClearSourceMatrix();
void FXSendModulation(int32_t unit, int32_t source, int32_t value);
int32_t FXGetTempoX100();
bool FXTakeTempoChanged();
uint8_t* FXGetControllerFlags();
// Converts a legacy effect record on the global interface.
[[nodiscard]] bool FXConvertLegacyFX(int32_t legacyType, const uint8_t* legacyBlock, int32_t& type,
                                     FXParamBlock& block);
