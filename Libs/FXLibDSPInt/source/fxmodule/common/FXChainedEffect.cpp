// The engine of the chained effects: one handler, modulation, setup and the
// formatters for every member, driven by the member's section table.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXChainedEffect.h"

#include <algorithm>
#include <cstdlib>

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/FXWah.h"

namespace {

// Parameters per section kind (the order of FXChainSection::params).
constexpr int32_t kParamCounts[] = {
    13,  // EQ
    3,   // Comp
    3,   // PreEQ
    5,   // Limiter
    2,   // Exciter
    10,  // Wah
    1,   // Amp
    13,  // Overdrive
    9,   // Flanger
    9,   // Phaser
    8,   // Multitap
    5,   // Decimator
    4,   // Tremolo
    3,   // Level
};

// The kind is used directly as an index with no range check, so the rows of kParamCounts have to
// keep the order of FXChainKind.
int32_t ParamCount(FXChainKind kind) { return kParamCounts[static_cast<int32_t>(kind)]; }

// Roles of the kinds (positions in FXChainSection::params).
enum EQRole { kEQTrim = 0 };  // band k: cutoff 1 + 3k, Q 2 + 3k, gain 3 + 3k
// A new role also needs a higher count in kParamCounts, because FXChainHandle stops its search at
// that count.
enum CompRole { kCompSensitivity, kCompAttack, kCompOutput };
enum PreEQRole { kPreTrim, kPreLow, kPreHigh };
enum LimiterRole { kLimRatio, kLimThreshold, kLimAttack, kLimRelease, kLimGainAdjust };
enum ExciterRole { kExBlend, kExEmphasis };
enum WahRole {
    kWahBottom,
    kWahTop,
    kWahSweep,
    kWahPedalSrc,
    kWahLfo,
    kWahResonance,
    kWahLPF,
    kWahWetDry,
    kWahSrc,
    kWahAmt
};
// Each mid band keeps the order cutoff, Q, gain, since HandleOverdrive finds the part by
// subtracting the band's first role.
enum OverdriveRole {
    kODDriveMode,
    kODDrive,
    kODOutput,
    kODLowCutoff,
    kODLowGain,
    kODMid1Cutoff,
    kODMid1Q,
    kODMid1Gain,
    kODMid2Cutoff,
    kODMid2Q,
    kODMid2Gain,
    kODSrc,
    kODAmt
};
enum FlangerRole {
    kFlDelay,
    kFlWave,
    kFlLfo,
    kFlDepth,
    kFlFeedback,
    kFlWetDry,
    kFlOutputMode,
    kFlSrc,
    kFlAmt
};
enum PhaserRole {
    kPhWave,
    kPhLfo,
    kPhManual,
    kPhDepth,
    kPhResonance,
    kPhWetDry,
    kPhOutputMode,
    kPhSrc,
    kPhAmt
};
enum MultitapRole {
    kMtTap1,
    kMtTap2,
    kMtTap1Level,
    kMtFeedback,
    kMtHighDamp,
    kMtWetDry,
    kMtSrc,
    kMtAmt
};
enum DecimatorRole { kDecPreLPF, kDecSampling, kDecHighDamp, kDecResolution, kDecOutput };
enum TremoloRole { kTrWave, kTrShape, kTrLfo, kTrDepth };
enum LevelRole { kLvWetDry, kLvSrc, kLvAmt };

// Decimator words (fixed in every member that has the section).
constexpr int32_t kDecRateWord = 4;
constexpr int32_t kDecResolutionWord = 5;
constexpr int32_t kDecLPFWord = 6;
constexpr int32_t kDecDampWord = 7;
constexpr int32_t kDecOutputWord = 8;
constexpr int32_t kDecRateSteps = 480;  // Sampling Freq 480 is 48 kHz

constexpr int32_t kRoutingWordA = 2;
constexpr int32_t kRoutingWordB = 3;

// -0.5 (the wet signal inverted) and +0.5 in Q31.
constexpr int32_t kOutputInverted = static_cast<int32_t>(0xc0000000u);
constexpr int32_t kOutputNormal = 0x40000000;

// The parameter value as the handler sees it.
int32_t P(const FXParamHandlerArgs& args, const FXChainSection& s, int32_t role)
{
    return FXCurrentValue(args, s.params[role]);
}

// Counterpart of P for modulation, where there are no handler arguments and the value is read from
// the unit by parameter number.
int32_t Value(int16_t unit, const FXChainSection& s, int32_t role)
{
    return FXGetParamValue(unit, s.params[role]);
}

void Put(const FXParamHandlerArgs& args, int32_t word, int32_t value)
{
    FXSetArgsCoef(args, word, value);
}

// Callers dereference args.image once this holds, so the null test here is what protects them.
bool Applying(int32_t command, const FXParamHandlerArgs& args)
{
    return command == FXCmdApply && args.image != nullptr;
}

// An own handler that writes one word from the value and reads typed text
// with `scale` (0: as an integer, by the default handler).
template <class WordOf>
int32_t OwnWord(int32_t command, FXParamHandlerArgs& args, int32_t word, WordOf wordOf,
                int32_t scale = 0)
{
    // With a scale of 0 a parse command falls through to the default handler at the end.
    if (command == FXCmdParseText && scale != 0) return FXParseScaled(args, scale);
    // The word is written before the default handler runs, and the default handler still sees the
    // apply.
    if (Applying(command, args)) Put(args, word, wordOf(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t Percent(int32_t v) { return FXPercentQ31(v); }

// ---------------------------------------------------------------------------
// Four-band EQ.

// Band type (output shift) of band k at cutoff step c.
int32_t BandType(int32_t band, int32_t cutoff)
{
    // The lower two bands have fixed types, while the upper two depend on the cutoff step. Step 7
    // is looked up as 1000 for band 2 and as 1200 for band 3.
    switch (band) {
    case 0: return 1;
    case 1: return 3;
    case 2: return FXPEQBandType((cutoff + 3) * 100);
    default: return FXPEQBandType((cutoff + 5) * 100);
    }
}

// Rebuilds a whole band from its cutoff, Q and gain, because the coefficients depend on all three.
// The caller must have checked args.image.
void WriteBand(const FXParamHandlerArgs& args, const FXChainSection& s, int32_t band)
{
    // Skips the trim at role 0, then takes three roles per band: band 2 reads roles 7, 8 and 9,
    // and its words start at bandWord + 10.
    const int32_t cutoff = P(args, s, 1 + 3 * band);
    const int32_t q = P(args, s, 2 + 3 * band);
    const int32_t gain = P(args, s, 3 + 3 * band);
    FXWritePEQBandCoefs(*args.image, args.dspSlot, s.bandWord + 5 * band, cutoff, band, q + 5,
                        2 * gain, BandType(band, cutoff), 0);
}

int32_t CutoffFromText(int32_t band, const char* text)
{
    switch (band) {
    case 0: return FXBand1CutoffFromText(text);
    case 1: return FXBand2CutoffFromText(text);
    case 2: return FXBand3CutoffFromText(text);
    default: return FXBand4CutoffFromText(text);
    }
}

int32_t HandleEQ(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s, int32_t role)
{
    if (role == kEQTrim) {
        // For an EQ section the option is the trim value that stands for full scale, so it must
        // not be 0. A trim equal to the divisor gives exactly FXFullScale.
        const int32_t divisor = s.option;
        return OwnWord(command, args, s.base, [divisor](int32_t v) {
            return static_cast<int32_t>(static_cast<int64_t>(v) * FXFullScale / divisor);
        });
    }
    // Role 8, for example, becomes 7 after the trim is taken off, which gives band 2 and part 1,
    // its Q.
    const int32_t band = (role - 1) / 3;
    const int32_t part = (role - 1) % 3;  // 0 cutoff, 1 Q, 2 gain
    const int32_t first = s.bandWord + 5 * band;
    // The neighbours of a Q role are the cutoff before it and the gain after it; their parameter
    // numbers are passed on, not their values.
    if (part == 1)
        return FXHandlePEQQ(command, args, band, s.params[role - 1], s.params[role + 1], first,
                            band + 1);
    if (command == FXCmdParseText && part == 0) return CutoffFromText(band, args.text);
    // During a load the gain skips its write, because the cutoff's apply already builds the band
    // from all three values. Outside a load either one rebuilds it.
    if (Applying(command, args) && (part == 0 || args.loading == 0)) WriteBand(args, s, band);
    return FXDefaultParamHandler(command, args);
}

// ---------------------------------------------------------------------------
// Compressor, pre-EQ, limiter, exciter.

int32_t AttackWord(int32_t v) { return FXDoubleToS32((4300 - 41 * v) * 2147483647.0 / 100000); }

int32_t HandleComp(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s, int32_t role)
{
    switch (role) {
    // The words do not follow the role order: attack has the base word, sensitivity the next two
    // and output the fourth.
    case kCompSensitivity: return FXHandleSensitivity(command, args, s.base + 1, s.base + 2);
    // The word shrinks as the setting grows: 1 gives 4259 / 100000 of full scale and 100 gives 200
    // / 100000.
    case kCompAttack: return OwnWord(command, args, s.base, AttackWord);
    default: return OwnWord(command, args, s.base + 3, Percent);
    }
}

int32_t HandlePreEQ(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                    int32_t role)
{
    if (role == kPreTrim) return OwnWord(command, args, s.base, Percent);
    // The shelf tables step in half decibels, so the value is doubled: 6 picks row 12, a gain of 6
    // dB. Values beyond 15 either way are held at the end rows. Each shelf fills three words, low
    // at base + 1 to base + 3 and high at base + 4 to base + 6.
    if (Applying(command, args)) {
        if (role == kPreLow)
            FXWriteLowEQGain3(args, 2 * args.value, s.base + 1);
        else
            FXWriteHighEQGain3(args, 2 * args.value, s.base + 4);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLimiter(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                      int32_t role)
{
    // The words run release, attack, ratio, threshold, gain adjust, which is not the order of the
    // roles.
    switch (role) {
    case kLimRelease: return FXHandleRelease(command, args, s.base);
    case kLimAttack: return FXHandleAttack(command, args, s.base + 1);
    case kLimRatio: return FXHandleRatio(command, args, s.base + 2);
    case kLimThreshold:
        // Text for the threshold has its own reader, so it is caught before OwnWord, which could
        // merely scale a number.
        if (command == FXCmdParseText) return FXThresholdFromText(args.text);
        return OwnWord(command, args, s.base + 3, FXThresholdWord);
    default: return OwnWord(command, args, s.base + 4, FXGainAdjustWord);
    }
}

int32_t HandleExciter(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                      int32_t role)
{
    // Starts at 256 and gains 256 for every ten steps, so 5 gives 384. The division cuts off the
    // fraction: 1 gives 281.
    if (role == kExEmphasis)
        return OwnWord(command, args, s.base, [](int32_t v) { return 256 + v * 256 / 10; });
    return OwnWord(command, args, s.base + 1, Percent);
}

// ---------------------------------------------------------------------------
// Wah and amplifier.

void WriteWahRange(const FXParamHandlerArgs& args, const FXChainSection& s)
{
    // Bottom, top and sweep are read together, because a change in one of them calls for the range
    // to be worked out again from all three.
    FXWriteWahRange(*args.image, args.dspSlot, P(args, s, kWahBottom), P(args, s, kWahTop),
                    P(args, s, kWahSweep), s.base, s.base + 3, s.base + 2, s.base + 4);
}

int32_t HandleWah(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s, int32_t role)
{
    switch (role) {
    case kWahLfo: return FXHandleLfoFreq(command, args, s.base + 6);
    case kWahResonance:
        // The word holds the resonance as a negative fraction, so a higher setting moves it
        // further below zero.
        return OwnWord(command, args, s.base + 7, [](int32_t v) { return -Percent(v); });
    case kWahLPF:
        // The lowest bit alone decides, so an odd value switches the filter word to full scale and
        // an even one to 0.
        return OwnWord(command, args, s.base + 8,
                       [](int32_t v) { return (v & 1) != 0 ? FXFullScale : 0; });
    case kWahWetDry: return OwnWord(command, args, s.base + 9, Percent);
    default: break;
    }
    // Bottom, Top and Sweep arrive here, as do the source and amount roles, and each rewrites the
    // range from the current values.
    if (Applying(command, args)) {
        WriteWahRange(args, s);
        // The sweep choice also sets the response, which uses the word just below the section's
        // base. A wah section therefore cannot start at word 0.
        if (role == kWahSweep)
            FXWriteWahResponse(*args.image, args.dspSlot, args.value, 100, s.base + 5, s.base - 1);
    }
    return FXDefaultParamHandler(command, args);
}

// ---------------------------------------------------------------------------
// Overdrive.

int32_t HandleOverdrive(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                        int32_t role)
{
    // The base is the drive word. The output level lies six words before it, so a member's base
    // has to be at least 6.
    const int32_t d = s.base;
    const int8_t* p = s.params;
    switch (role) {
    case kODDriveMode: return FXHandleDriveMode(command, args, d + 1, d + 2, d + 3);
    case kODDrive: return OwnWord(command, args, d, Percent);
    case kODOutput: return OwnWord(command, args, d - 6, Percent);
    case kODLowCutoff: return FXHandleODLowCutoff(command, args, d + 4, p[kODLowGain]);
    case kODLowGain:
        // Skipped during a load, like the EQ gain. The gain is doubled on its way in, and the
        // shelf starts at d + 4, ahead of the first mid band at d + 7.
        if (Applying(command, args) && args.loading == 0)
            FXWriteODLowEQCoefs(*args.image, args.dspSlot, d + 4, P(args, s, kODLowCutoff),
                                2 * args.value);
        return FXDefaultParamHandler(command, args);
    default: break;
    }
    // Picks the mid band and its first role. For kODMid2Q this gives band 1, first =
    // kODMid2Cutoff, a difference of 1 and words from d + 12.
    const int32_t band = role >= kODMid2Cutoff ? 1 : 0;
    const int32_t first = band == 0 ? kODMid1Cutoff : kODMid2Cutoff;
    const int32_t word = d + (band == 0 ? 7 : 12);
    switch (role - first) {
    // Each part is passed the parameter numbers of the other two, since a mid band is computed
    // from cutoff, Q and gain together.
    case 0: return FXHandleODMidCutoff(command, args, band, p[first + 1], p[first + 2], word);
    case 1: return FXHandleODMidQ(command, args, band, p[first], p[first + 2], word);
    default: return FXHandleODMidGain(command, args, band, p[first], p[first + 1], word);
    }
}

// ---------------------------------------------------------------------------
// Chorus/flanger and phaser.

int32_t OutputModeWord(int32_t v) { return v == 1 ? kOutputInverted : kOutputNormal; }

// The shift is done unsigned, so a high bit moving into the sign position is well defined before
// the cast back.
int32_t ShiftedDepth(int32_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(FXCalcModDepth(v)) << 8);
}

int32_t HandleFlanger(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                      int32_t role)
{
    const int32_t f = s.base;
    switch (role) {
    case kFlLfo: return FXHandleLfoFreq(command, args, f);
    case kFlWave: return FXHandleSwitchPair(command, args, f + 1, f + 2);
    case kFlDepth: return OwnWord(command, args, f + 3, ShiftedDepth, 1000);
    case kFlDelay: return FXHandleFlangerDelay(command, args, f + 4);
    case kFlFeedback: return FXHandlePercentCoef(command, args, f + 12);
    // Wet and dry are not neighbours: the output mode word f + 14 lies between them.
    // ModulateSectionWet uses the same two offsets and has to change with them.
    case kFlWetDry: return FXHandleWetDryPair(command, args, f + 13, f + 15);
    default: return OwnWord(command, args, f + 14, OutputModeWord);
    }
}

int32_t HandlePhaser(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                     int32_t role)
{
    const int32_t f = s.base;
    switch (role) {
    case kPhLfo: return FXHandleLfoFreq(command, args, f);
    case kPhWave: return FXHandleSwitchPair(command, args, f + 1, f + 2);
    case kPhManual: return OwnWord(command, args, f + 3, Percent);
    // The depth coefficient goes in unshifted here, unlike the flanger's, and typed text is read
    // with the scale of 1000.
    case kPhDepth: return OwnWord(command, args, f + 4, FXCalcDepthCoef, 1000);
    case kPhResonance: return FXHandlePercentCoef(command, args, f + 6);
    // Same layout as the flanger, with the output mode word f + 8 between wet and dry.
    case kPhWetDry: return FXHandleWetDryPair(command, args, f + 7, f + 9);
    default: return OwnWord(command, args, f + 8, OutputModeWord);
    }
}

// ---------------------------------------------------------------------------
// Multitap delay, decimator, tremolo, section level.

int32_t HandleMultitap(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                       int32_t role)
{
    const int32_t m = s.base;
    // In a multitap section the option is the scale for typed text, where 0 leaves parsing to the
    // default handler. In an EQ section the same field is a divisor.
    const int32_t scale = s.option;
    switch (role) {
    case kMtTap1: return FXHandleDelayTime(command, args, m + 5);
    case kMtTap2: return FXHandleDelayTime(command, args, m + 6);
    case kMtTap1Level: return OwnWord(command, args, m + 7, Percent, scale);
    case kMtFeedback: return OwnWord(command, args, m + 3, Percent, scale);
    case kMtHighDamp:
        // The word is the complement of the percentage, so more damping gives a smaller
        // coefficient.
        return OwnWord(
            command, args, m + 4, [](int32_t v) { return FXFullScale - Percent(v); }, scale);
    default:
        // Repeats OwnWord's parse rule, because wet and dry are two words from one value and
        // OwnWord writes one.
        if (command == FXCmdParseText && scale != 0) return FXParseScaled(args, scale);
        if (Applying(command, args)) {
            Put(args, m, FXCalcWetGain(args.value));
            Put(args, m + 1, FXCalcDryGain(args.value));
        }
        return FXDefaultParamHandler(command, args);
    }
}

void WriteSamplingFreq(const FXParamHandlerArgs& args, int32_t rate, int32_t preLPF)
{
    // Widened to 64 bits so that the shift by 31 keeps its top bits. A rate of 240 gives
    // 0x40000000, half of the 48 kHz step rate.
    const uint64_t v = static_cast<uint32_t>(rate);
    Put(args, kDecRateWord, static_cast<int32_t>(static_cast<uint32_t>((v << 31) / kDecRateSteps)));
    // The filter word shrinks as the rate nears 480 and is 0 there, or whenever the pre-filter is
    // off. With it on, a rate of 240 gives half of FXFullScale. The rate must not exceed 480,
    // since the unsigned subtraction would wrap.
    const uint64_t lpf = static_cast<uint32_t>(preLPF) * (kDecRateSteps - v) *
                         static_cast<uint64_t>(FXFullScale) / kDecRateSteps;
    Put(args, kDecLPFWord, static_cast<int32_t>(static_cast<uint32_t>(lpf)));
}

int32_t ResolutionWord(int32_t v)
{
    // The mask keeps the top r bits of a word: 16 gives 0xFFFF0000 and 4 gives 0xF0000000. The
    // clamp holds the shift between 8 and 28, because a shift by 32 would be undefined.
    const int32_t r = std::clamp(v, 4, 24);
    return static_cast<int32_t>(0xFFFFFFFFu << (32 - r));
}

int32_t HandleDecimator(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                        int32_t role)
{
    switch (role) {
    case kDecPreLPF: return FXHandlePreLPF(command, args, kDecLPFWord);
    case kDecSampling:
        if (command == FXCmdParseText) return FXChainSamplingFreqFromText(args.text);
        // The low-pass word depends on rate and switch alike, so a new rate rewrites it with the
        // current Pre LPF value.
        if (Applying(command, args)) WriteSamplingFreq(args, args.value, P(args, s, kDecPreLPF));
        return FXDefaultParamHandler(command, args);
    case kDecHighDamp: return OwnWord(command, args, kDecDampWord, Percent);
    case kDecResolution: return OwnWord(command, args, kDecResolutionWord, ResolutionWord);
    default: return OwnWord(command, args, kDecOutputWord, Percent);
    }
}

// Has to match the names in FXChainFormatTremoloWave. The shape, LFO and depth words follow
// directly after these, so another wave would shift them.
constexpr int32_t kTremoloWaves = 5;

int32_t HandleTremolo(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                      int32_t role)
{
    const int32_t t = s.base;
    switch (role) {
    case kTrWave:
        if (Applying(command, args)) {
            FXCoefImage& image = *args.image;
            image.BeginBatch(false);
            // One word per wave acts as a switch: value 2 sets t + 2 to full scale and clears the
            // other four. The batch groups the five writes.
            for (int32_t i = 0; i < kTremoloWaves; ++i)
                image.SetCoef(args.dspSlot, t + i, args.value == i ? FXFullScale : 0);
            image.EndBatch();
        }
        return FXDefaultParamHandler(command, args);
    case kTrShape: return OwnWord(command, args, t + 5, Percent);
    case kTrLfo: return FXHandleLfoFreq(command, args, t + 6);
    default: return OwnWord(command, args, t + 7, Percent);
    }
}

int32_t HandleSection(int32_t command, FXParamHandlerArgs& args, const FXChainSection& s,
                      int32_t role)
{
    switch (s.kind) {
    case FXChainKind::EQ: return HandleEQ(command, args, s, role);
    case FXChainKind::Comp: return HandleComp(command, args, s, role);
    case FXChainKind::PreEQ: return HandlePreEQ(command, args, s, role);
    case FXChainKind::Limiter: return HandleLimiter(command, args, s, role);
    case FXChainKind::Exciter: return HandleExciter(command, args, s, role);
    case FXChainKind::Wah: return HandleWah(command, args, s, role);
    // The role is not passed on, as an amplifier section has a single parameter.
    case FXChainKind::Amp: return FXHandleAmplifierType(command, args, s.base, s.base + 1);
    case FXChainKind::Overdrive: return HandleOverdrive(command, args, s, role);
    case FXChainKind::Flanger: return HandleFlanger(command, args, s, role);
    case FXChainKind::Phaser: return HandlePhaser(command, args, s, role);
    case FXChainKind::Multitap: return HandleMultitap(command, args, s, role);
    case FXChainKind::Decimator: return HandleDecimator(command, args, s, role);
    case FXChainKind::Tremolo: return HandleTremolo(command, args, s, role);
    case FXChainKind::Level: return OwnWord(command, args, s.base, Percent);
    }
    return FXDefaultParamHandler(command, args);
}

// ---------------------------------------------------------------------------
// Modulation.

void ModulateCrossfade(const FXModulationArgs& args, const FXChainSection& s, int32_t wetDry,
                       int32_t source, int32_t amount, int32_t wetWord, int32_t dryWord)
{
    // A negative entry marks a section without a source of its own. It is tested first, so that it
    // is not used as a parameter number.
    if (s.params[source] < 0 || args.source != Value(args.unit, s, source)) return;
    // The mix may go down to -100, and both words come from the same result, so wet and dry stay
    // matched.
    const int32_t g = FXModulatedValue(Value(args.unit, s, wetDry), args.value,
                                       Value(args.unit, s, amount), -100, 100);
    args.image->SetCoef(args.dspSlot, wetWord, FXCalcWetGain(g));
    args.image->SetCoef(args.dspSlot, dryWord, FXCalcDryGain(g));
}

// Handles the part of a section that a live source moves directly, the wah pedal or the overdrive
// output; other kinds do nothing here.
void ModulateLead(const FXModulationArgs& args, const FXChainSection& s)
{
    if (s.kind == FXChainKind::Wah) {
        // The pedal acts while Sweep is 1. It moves base + 1, which WriteWahRange does not name
        // among its target words, between the current bottom and top.
        if (Value(args.unit, s, kWahSweep) == 1 && args.source == Value(args.unit, s, kWahPedalSrc))
            FXModulateWahPedal(*args.image, args.dspSlot, args.value,
                               Value(args.unit, s, kWahBottom), Value(args.unit, s, kWahTop),
                               s.base + 1);
    } else if (s.kind == FXChainKind::Overdrive) {
        if (args.source != Value(args.unit, s, kODSrc)) return;
        // The result stays within 0..50 and goes to the same word as the output setting, so a
        // later change of that setting replaces it.
        const int32_t e = FXModulatedValue(Value(args.unit, s, kODOutput), args.value,
                                           Value(args.unit, s, kODAmt), 0, 50);
        args.image->SetCoef(args.dspSlot, s.base - 6, FXPercentQ31(e));
    }
}

// Sends each section's mix to the words its handler writes. Wah and Level pass -1 where Multitap
// passes a dry word, as their mix has a wet word alone.
void ModulateSectionWet(const FXModulationArgs& args, const FXChainSection& s)
{
    const int8_t* p = s.params;
    switch (s.kind) {
    case FXChainKind::Wah:
        FXModulateWet(args, {p[kWahWetDry], p[kWahSrc], p[kWahAmt], s.base + 9, -1, false});
        break;
    case FXChainKind::Level:
        FXModulateWet(args, {p[kLvWetDry], p[kLvSrc], p[kLvAmt], s.base, -1, false});
        break;
    case FXChainKind::Multitap:
        FXModulateWet(args, {p[kMtWetDry], p[kMtSrc], p[kMtAmt], s.base, s.base + 1, false});
        break;
    case FXChainKind::Flanger:
        ModulateCrossfade(args, s, kFlWetDry, kFlSrc, kFlAmt, s.base + 13, s.base + 15);
        break;
    case FXChainKind::Phaser:
        ModulateCrossfade(args, s, kPhWetDry, kPhSrc, kPhAmt, s.base + 7, s.base + 9);
        break;
    default: break;
    }
}

}  // namespace

// Finds out which part of the chain owns a parameter. The chain's wet/dry and routing are tested
// first, then the sections in table order, where the first section listing the number takes it and
// its position there becomes the role. A parameter found nowhere, such as a plain source choice,
// goes to the default handler.
int32_t FXChainHandle(int32_t command, FXParamHandlerArgs& args, const FXChainMember& member)
{
    if (args.param == member.wetDry) return FXHandleWetQ31(command, args, FXChainWetWord);
    if (args.param == member.routing)
        return FXHandleSwitchPair(command, args, kRoutingWordA, kRoutingWordB);
    for (int32_t i = 0; i < member.sectionCount; ++i) {
        const FXChainSection& s = member.sections[i];
        const int32_t count = ParamCount(s.kind);
        // Only the entries that the kind defines are compared, so unused places at the end of
        // params cannot match by accident.
        for (int32_t role = 0; role < count; ++role)
            if (s.params[role] == args.param) return HandleSection(command, args, s, role);
    }
    return FXDefaultParamHandler(command, args);
}

void FXChainModulate(const FXModulationArgs& args, const FXChainMember& member)
{
    // The helpers below use args.image without a test of their own, so this check covers them all.
    if (args.enabled == 0 || args.image == nullptr) return;
    // Steps run in the member's order and none ends the loop, so one source can move several
    // targets in a single call. If two steps write the same word, the later one holds.
    for (int32_t i = 0; i < member.stepCount; ++i) {
        const FXChainModStep& step = member.steps[i];
        switch (step.step) {
        case FXChainStep::ChainWet:
            FXModulateWet(args, {member.wetDry, member.src, member.amt, FXChainWetWord, -1, false});
            break;
        case FXChainStep::Lead: ModulateLead(args, member.sections[step.section]); break;
        case FXChainStep::SectionWet:
            ModulateSectionWet(args, member.sections[step.section]);
            break;
        }
    }
}

void FXChainShiftProgram(FXCoefImage& image, int16_t dspSlot, int32_t entry)
{
    // A slot that is not lowered keeps its program entries unchanged.
    if (!FXIsLoweredSlot(dspSlot)) return;
    FXLowerProgramEntries(image, dspSlot, {entry});
    // The address pair is given relative to the entry: for entry 20 it is 21 and 23.
    FXShiftAddressPair(image, dspSlot, entry + 1, entry + 3);
}

void FXChainFormatRoutingText(FXTextBuffer& out, int32_t value, const FXChainMember& member)
{
    // Folds a value other than 0 to 1, so the index stays within the two texts.
    out.SetText(member.routingTexts[value == 0 ? 0 : 1]);
}

void FXChainFormatOutputModeText(FXTextBuffer& out, int32_t value, const FXChainMember& member)
{
    // Value 1 is also what OutputModeWord inverts. A member without a text for it shows "Normal",
    // which keeps a null pointer out of SetText.
    out.SetText(value == 1 && member.outputModeInverted != nullptr ? member.outputModeInverted
                                                                   : "Normal");
}

void FXChainFormatAmpType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    static const char* const kNames[] = {"SS", "EL84", "6L6"};
    FXFormatListText(out, value, kNames);
}

void FXChainFormatTremoloWave(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // The order is that of the wave words in HandleTremolo, where the value is the offset of the
    // word switched on.
    static const char* const kNames[] = {"Triangle", "Sine", "Vintage", "Up", "Down"};
    FXFormatListText(out, value, kNames);
}

void FXChainFormatSamplingFreq(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // A step is 100 Hz: 9 shows "900", 10 shows "1.00k" and 441 shows "44.10k".
    const int32_t hz = 100 * value;
    if (hz < 1000)
        out.Printf("%d", static_cast<int>(hz));
    else
        out.Printf("%d.%02dk", static_cast<int>(hz / 1000), static_cast<int>(hz % 1000 / 10));
}

void FXChainFormatDecimal(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.Printf("%d", static_cast<int>(value));
}

int32_t FXChainSamplingFreqFromText(const char* text)
{
    const auto x = static_cast<uint32_t>(FXParseFixed3(text));
    // Numbers up to 99 are taken as kHz and larger ones as Hz, both giving steps of 100 Hz. "44.1"
    // parses to 44100 and gives 441, while "4800" parses to 4800000 and gives 48.
    return static_cast<int32_t>(x > 99000 ? x / 100000 : x / 100);
}
