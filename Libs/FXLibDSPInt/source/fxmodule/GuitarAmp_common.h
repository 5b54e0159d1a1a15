// The four guitar amplifier models over the tone-stack core ("G.Amp Clean
// Combo", "G.Amp California", "G.Amp Tweed", "G.Amp Modded OD") and their
// cabinet variants, as one page over a table of models: a row gives the
// display name, tone-stack type, Gain curve and modulation callback; the
// cabinet variants add Trim, Type and Air after parameter 10.
//
// Words: 40-48 tone stack, 51 gain, 52 volume, 53 presence, 86 wet level;
// the cabinet variants' cabinet words are FXAmpCabinetWords.
//
// The page of a model defines Gain (0) and the tone controls Bass, Middle,
// Treble (2-4) with the model's handlers; every other parameter is shared.
// A module's file defines its descriptor with FX_GUITAR_AMP or
// FX_GUITAR_AMP_CABINET and its model.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXGuitarAmpParam1;   // Volume:
extern const FXParamDesc FXGuitarAmpParam5;   // Presence:
extern const FXParamDesc FXGuitarAmpParam6;   // Wet/Dry:
extern const FXParamDesc FXGuitarAmpParam7;   // Src:
extern const FXParamDesc FXGuitarAmpParam8;   // Amt:
extern const FXParamDesc FXGuitarAmpParam9;   // Src:
extern const FXParamDesc FXGuitarAmpParam10;  // Amt:
// The cabinet at bytes 11-13 (every cabinet variant but the Modded OD's).
extern const FXParamDesc FXGuitarAmpCabinetParam11;  // Trim:
extern const FXParamDesc FXGuitarAmpCabinetParam12;  // Type:
extern const FXParamDesc FXGuitarAmpCabinetParam13;  // Air:

// Gain: word 51 = v x v x FS / 10000 (squared) or v x FS / 100.
int32_t FXHandleGuitarAmpGain(int32_t command, FXParamHandlerArgs& args, bool squared);
// Bass, Middle, Treble: the nine tone-stack words of the type from the
// three current values (the changed one new).
int32_t FXHandleGuitarAmpTone(int32_t command, FXParamHandlerArgs& args, int32_t toneStackType);

template <bool Squared>
int32_t FXGuitarAmpGainHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleGuitarAmpGain(command, args, Squared);
}
template <int32_t ToneStackType>
int32_t FXGuitarAmpToneHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleGuitarAmpTone(command, args, ToneStackType);
}

// For DSP slots 5 and 6: entry 190 lowered, entries 191 and 193 moved.
void FXSetupGuitarAmp(FXCoefImage& image, int16_t dspSlot);
// The wet pair (6, 7, 8 on word 86) while the slot is enabled, then the
// Volume pair: when the source is p9, u = p1 + value x p10 / 127 limited
// to 0..100, word 52 = u x FS / 100. The plain models do nothing while the
// slot is disabled; the Modded OD models still apply the Volume pair then.
void FXModulateGuitarAmp(const FXModulationArgs& args);
void FXModulateGuitarAmpModdedOD(const FXModulationArgs& args);
// Word 86 from Wet/Dry when on, else 0.
void FXWriteGuitarAmpLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);

// ---------------------------------------------------------------------------
// The models.

struct FXGuitarAmpModel {
    const char* name;
    int32_t toneStack;
    bool squaredGain;
    FXModulationCallback modulation;
};

enum : int { FXGuitarAmpCleanCombo, FXGuitarAmpCalifornia, FXGuitarAmpTweed, FXGuitarAmpModdedOD };

// clang-format off
inline constexpr FXGuitarAmpModel FXGuitarAmpModels[] = {
//   name                  tone stack  squared gain  modulation
    {"G.Amp Clean Combo",  0,          true,         FXModulateGuitarAmp},
    {"G.Amp California",   1,          false,        FXModulateGuitarAmp},
    {"G.Amp Tweed",        2,          false,        FXModulateGuitarAmp},
    {"G.Amp Modded OD",    3,          false,        FXModulateGuitarAmpModdedOD},
};
// clang-format on

// Words 51-53 (gain, volume, presence) and 86 (wet) start as the DSP program
// has them; in the cabinet variants 111 (trim) and 152/153 (pair) as the
// cabinet has them.
inline constexpr auto FXGuitarAmpWords =
    FXSparseWords<87>({{51, 0x04000000}, {52, 0x7fffffff}, {86, 0x7fffffff}});
inline constexpr auto FXGuitarAmpCabinetWords = FXSparseWords<160>({{51, 0x04000000},
                                                                    {52, 0x7fffffff},
                                                                    {86, 0x7fffffff},
                                                                    {111, 0x20000000},
                                                                    {152, 0x007fffff},
                                                                    {153, 0x00800001}});

// The parameters of one model.
template <int Model, const char* SourcePath>
struct FXGuitarAmpPage {
    static constexpr const char* kSourcePath = SourcePath;
    static constexpr const FXGuitarAmpModel& kModel = FXGuitarAmpModels[Model];
    static constexpr FXParamHandler kTone = FXGuitarAmpToneHandler<kModel.toneStack>;

    // clang-format off
    //            name  label         type  byte shift width min    max   def   len flags    text                handler
    FX_PAGE_PARAM(p0,   "Gain:",      u16,  3,   5,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"), FXGuitarAmpGainHandler<kModel.squaredGain>);
    FX_PAGE_PARAM(p2,   "Bass:",      u16,  5,   3,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"), kTone);
    FX_PAGE_PARAM(p3,   "Middle:",    u16,  6,   2,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"), kTone);
    FX_PAGE_PARAM(p4,   "Treble:",    u8,   7,   1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"), kTone);
    // clang-format on

    static constexpr const FXParamDesc* kParams[] = {&p0,
                                                     &FXGuitarAmpParam1,
                                                     &p2,
                                                     &p3,
                                                     &p4,
                                                     &FXGuitarAmpParam5,
                                                     &FXGuitarAmpParam6,
                                                     &FXGuitarAmpParam7,
                                                     &FXGuitarAmpParam8,
                                                     &FXGuitarAmpParam9,
                                                     &FXGuitarAmpParam10};
    // With the cabinet at bytes 11-13.
    // clang-format off
    static constexpr const FXParamDesc* kCabinetParams[] = {
        &p0, &FXGuitarAmpParam1, &p2, &p3, &p4, &FXGuitarAmpParam5, &FXGuitarAmpParam6,
        &FXGuitarAmpParam7, &FXGuitarAmpParam8, &FXGuitarAmpParam9, &FXGuitarAmpParam10,
        &FXGuitarAmpCabinetParam11, &FXGuitarAmpCabinetParam12, &FXGuitarAmpCabinetParam13};
    // clang-format on
};

constexpr int16_t FXGuitarAmpWetDry = 6;

// The descriptor FXDesc_<source> of a model without and with a cabinet.
#define FX_GUITAR_AMP(source, model)                                                               \
    FX_SOURCE_PATH(source)                                                                         \
    using FXPage_##source = FXGuitarAmpPage<model, FXSourcePath_##source>;                         \
    FX_EFFECT(source, FXPage_##source::kModel.name, FXPage_##source::kParams, FXGuitarAmpWords,    \
              FXGuitarAmpWetDry, FXSetupGuitarAmp, FXPage_##source::kModel.modulation,             \
              FXWriteGuitarAmpLevel)
#define FX_GUITAR_AMP_CABINET(source, model)                                                       \
    FX_SOURCE_PATH(source)                                                                         \
    using FXPage_##source = FXGuitarAmpPage<model, FXSourcePath_##source>;                         \
    FX_EFFECT(source, FXPage_##source::kModel.name, FXPage_##source::kCabinetParams,               \
              FXGuitarAmpCabinetWords, FXGuitarAmpWetDry, FXSetupGuitarAmp,                        \
              FXPage_##source::kModel.modulation, FXWriteGuitarAmpLevel)
