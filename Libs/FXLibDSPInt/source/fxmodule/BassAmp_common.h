// The page of the two bass amp models ("Bass Amp Model", "Bass Amp+Cabinet"):
// parameters 0-11 and the modulation and level callbacks. Words: 1-26 the
// bass amp core's, 27 presence, 28 wet level, 29 volume.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXBassAmpParam0;   // Wet/Dry:
extern const FXParamDesc FXBassAmpParam1;   // Src:
extern const FXParamDesc FXBassAmpParam2;   // Amt:
extern const FXParamDesc FXBassAmpParam3;   // Amp Type:
extern const FXParamDesc FXBassAmpParam4;   // Volume:
extern const FXParamDesc FXBassAmpParam5;   // Src: (shown as a number)
extern const FXParamDesc FXBassAmpParam6;   // Amt:
extern const FXParamDesc FXBassAmpParam7;   // Bass:
extern const FXParamDesc FXBassAmpParam8;   // Middle:
extern const FXParamDesc FXBassAmpParam9;   // Middle Range:
extern const FXParamDesc FXBassAmpParam10;  // Treble:
extern const FXParamDesc FXBassAmpParam11;  // Presence:

// The Volume pair (4, 5, 6 on word 29), then the wet pair (0, 1, 2 on word
// 28); nothing while the slot is disabled.
void FXModulateBassAmp(const FXModulationArgs& args);
// Word 28 from Wet/Dry when on, else 0.
void FXWriteBassAmpLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
