// The pre-EQ parameters shared by both early-reflection effects (4, 5, 9
// and 10 of their pages), and the rest of their page.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXEarlyReflectionsParam4;   // Pre LEQ Gain [dB]:
extern const FXParamDesc FXEarlyReflectionsParam5;   // Pre HEQ Gain [dB]:
extern const FXParamDesc FXEarlyReflectionsParam9;   // Pre LEQ Fc:
extern const FXParamDesc FXEarlyReflectionsParam10;  // Pre HEQ Fc:

// ---------------------------------------------------------------------------
// The two early-reflection effects (16 and 32 reflections): their type
// tables, texts, tap writers and the handlers and callbacks of the rest of
// their page, bound to each effect's words.

constexpr int32_t FXERTypeCount = 4;
struct FXERTypeData {
    const char* names[FXERTypeCount];
    int16_t gains16[FXERTypeCount][16];  // written as g x 256 / 3
    int32_t taps16[16];                  // fractions of 32768
    int32_t gains32[FXERTypeCount][32];  // written as they are
    int32_t taps32[32];
};
extern const FXERTypeData FXERTypeTables;

// ER samples of an ER Time value t: (t < 100 ? t : 10 t - 900) x 48.
int32_t FXERSamples(int32_t erTime);
// Word firstTap + k = (P_k x b) >> 15 + p x 48 + 1 for the 16 taps (an
// unsigned 32-bit product), then the four length words from `lengthWord`:
// b x 53 / 2000 + 1, b x 69 / 5000 + 1, b x 27 / 5000 + 1, b x 29 / 5000 + 1;
// one batch.
void FXWriteERTaps(FXCoefImage& image, int16_t slot, int32_t erTime, int32_t preDelay,
                   int32_t firstTap, int32_t lengthWord);
// The same for the 32 taps, each a signed 64-bit quotient (P_k x b) / 32768.
void FXWriteERDoubleTaps(FXCoefImage& image, int16_t slot, int32_t erTime, int32_t preDelay,
                         int32_t firstTap, int32_t lengthWord);

// "%d" of t up to 99, else of (t - 90) x 10 (milliseconds).
void FXFormatERTime(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// The type's name ("?" outside 0..3); the 32-reflection effect's shows
// "Sharp" there.
void FXFormatERType(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatERTypeDouble(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// The words of one early-reflection effect.
struct FXERLayout {
    int32_t taps;         // 16 or 32
    int32_t firstTap;     // 27 [43]
    int32_t lengthWord;   // 47 [79]
    int32_t wetWord;      // 51 [83]
    int32_t dryWord;      // 52 [84]
    int32_t trimWord;     // 53 [85]
    int32_t addressWord;  // 26 [42]: the slot's memory base is added
    int32_t addressRun;   // 43 [75]: four words with the memory base added
    int32_t loweredEntries[2];
    const int32_t* initialWords;
};

// Type: the type's gain words from word 6, one batch.
int32_t FXHandleERType(int32_t command, FXParamHandlerArgs& args, const FXERLayout& layout);
// ER Time and Pre Delay: the taps from both current values. ER Time's
// typed text: t / 1000 for t <= 99999, else (t - 100000) / 10000 + 100.
int32_t FXHandleERTaps(int32_t command, FXParamHandlerArgs& args, const FXERLayout& layout);
// EQ Trim: trunc(v x 1073741823.0 / 100).
int32_t FXHandleEREQTrim(int32_t command, FXParamHandlerArgs& args, const FXERLayout& layout);
int32_t FXHandleERWetDry(int32_t command, FXParamHandlerArgs& args, const FXERLayout& layout);
void FXSetupER(FXCoefImage& image, int16_t dspSlot, const FXERLayout& layout);

template <int32_t (*Handler)(int32_t, FXParamHandlerArgs&, const FXERLayout&),
          const FXERLayout& Layout>
int32_t FXERHandler(int32_t command, FXParamHandlerArgs& args)
{
    return Handler(command, args, Layout);
}
template <const FXERLayout& Layout>
void FXERSetup(FXCoefImage& image, int16_t dspSlot)
{
    FXSetupER(image, dspSlot, Layout);
}
