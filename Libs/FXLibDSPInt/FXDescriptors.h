// Descriptor records of the effects library, and the helpers that effect
// modules use to state their descriptors as data.
//
// Every effect type is described by constant records:
//   FXEffectDesc  one per effect module: display name, source path, callbacks,
//                 parameter count, initial coefficient words, wet/dry index
//                 and the array of its parameters in index order;
//   FXParamDesc   one per parameter: value spec, label, byte offset in the
//                 64-byte FXParamBlock, default value and how its text is made;
//   FXValueSpec   storage type, bit field, range, flags and handler; several
//                 parameters may share one.
//
// A parameter value lies in the FXParamBlock at its byte offset, in a
// little-endian storage unit of its value type's width (1, 2 or 4 bytes),
// either filling the unit (bit field 0) or in a bit field of `width` bits
// from bit `shift` of the unit (bit field word: width << 8 | shift).
//
// Writing a module descriptor
// ---------------------------
// One source file per module in Libs/FXLibDSPInt/source/fxmodule/, named by
// the module's source name. It includes "Libs/FXLibDSPInt/FXModuleDescs.h",
// states each parameter with FX_PARAM in the column order of the module
// tables (#, label, type, byte, bits shift:width, range, default, len, flags,
// text, handler), lists them in index order, and defines the descriptor with
// FX_EFFECT, which takes the counts from the arrays:
//
//   namespace {
//   // clang-format off
//   //       name   label            type byte shift width  min max  def len flags   text                     handler
//   FX_PARAM(pEnv, "Envelope Select:", u8,  3,   5,   1,      0,  1,   0,  0, 0x8020, FXTextFunc(FormatEnvelope), HandleEnvelope);
//   FX_PARAM(pSrc, "Src:",             u16, 7,   7,   6,      0, 37,   0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
//   FX_PARAM(pAmt, "Amt:",             s16, 8,   5,   8,   -100,100,   0,  3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
//   FX_PARAM(pWD,  "Wet/Dry:",         u16, 0,   1,   7,      0,100, 100,  3, 0x8022, FXTextFunc(FXFormatWetDry), FXWetQ31Handler<kWetWord>);
//   // clang-format on
//   constexpr const FXParamDesc* kParams[] = {&pEnv, &pSrc, &pAmt, &pWD};
//   constexpr int32_t kInitialWords[26] = {0x7fffffff, 0x400000};  // the rest 0
//   }
//   FX_EFFECT(StereoCompressor, "Stereo Compressor", kParams, kInitialWords, /*wet/dry*/ 3,
//             Setup, Modulate, (FXWetLevelCallback<3, kWetWord>));
//
// The rows stay one per line between "clang-format off" and "on" markers, as
// the module tables read. Bits "-" (the whole storage unit) is written as
// shift 0, width 0. Text: FXTextFormat("%d") for a printf format,
// FXTextFunc(formatter) for a formatter function, FXTextNoFormat() for a
// modulation source without a format. An initial word array that is mostly
// zeros is written as the list of its other words:
//   constexpr auto kInitialWords = FXSparseWords<87>({{51, 0x04000000}, {86, 0x7fffffff}});
// Stored values (modulation sources and amounts) take FXDefaultParamHandler;
// every other parameter the module's own handler or a shared one. A module
// without a setup callback passes nullptr. Parameters that a shared page
// provides (Overdrive_common ...) are defined there with FX_SHARED_PARAM,
// declared in a header beside it, and listed in kParams like the module's
// own. Modules that differ only in a few values (the guitar amp models, the
// tempo delays and their Long variants) share a page template over a table
// of rows; its parameters are FX_PAGE_PARAM members, and each module's file
// defines its descriptor with the family's macro.
// The Vocoder, the only module with program words, uses FX_EFFECT_WITH_PROGRAM.
// PitchShifter and PitchShifterBPM define their descriptors writable
// (FX_EFFECT_WRITABLE) with no initial words of their own: the index build
// gives them the pitch-shift core's word count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

class FXTextBuffer;
class FXCoefImage;

// The 64-byte parameter block of one effect.
constexpr size_t FXParamBlockSize = 64;
struct FXParamBlock {
    uint8_t bytes[FXParamBlockSize];
};
static_assert(sizeof(FXParamBlock) == 64, "a parameter block is 64 bytes");

// Value types of FXValueSpec: the signed ones first, then the unsigned ones.
enum : uint8_t {
    FXValueType_s8 = 0,
    FXValueType_s16 = 1,
    FXValueType_s32 = 2,
    FXValueType_u8 = 3,
    FXValueType_u16 = 4,
    FXValueType_u32 = 5,
};
constexpr uint8_t FXValueTypeCount = 6;
constexpr bool FXIsSignedType(uint8_t type) { return type <= FXValueType_s32; }

// Flags of FXValueSpec.
constexpr uint16_t FXFlagValid = 0x8000;      // a handler may be called
constexpr uint16_t FXFlagModSource = 0x4000;  // selects a modulation source
constexpr uint16_t FXFlagAlways = 0x0020;     // set on every parameter, never tested
constexpr uint16_t FXFlagDecimal = 0x0004;    // typed text may keep two decimals
constexpr uint16_t FXFlagTyped = 0x0002;      // the parameter accepts typed text

// Formatter kinds of FXParamDesc.
constexpr uint8_t FXTextKindFormat = 0;     // printf format with the value as argument
constexpr uint8_t FXTextKindFormatter = 1;  // formatter function
constexpr uint8_t FXTextKindNone = 2;       // no text

// Handler commands.
constexpr int32_t FXCmdStore = 19;
constexpr int32_t FXCmdApply = 20;
constexpr int32_t FXCmdParseText = 31;

// Marks a parameter value that does not exist.
constexpr int32_t FXNoValue = static_cast<int32_t>(0xDEADBEEF);

struct FXValueSpec;

// Arguments of a parameter handler. For FXCmdStore and FXCmdApply the fields
// from unit to reverb are set; for FXCmdParseText unit, param, valueType and
// text.
struct FXParamHandlerArgs {
    int16_t unit = 0;
    int16_t param = 0;
    uint8_t* libraryByte = nullptr;  // a byte of the library's own; nothing reads it
    int32_t value = 0;
    int16_t dspSlot = -1;
    FXCoefImage* image = nullptr;
    const FXValueSpec* spec = nullptr;
    int32_t enabled = 0;
    int32_t loading = 0;
    uint8_t reverb = 0;
    int32_t valueType = 0;
    const char* text = nullptr;
};

// Arguments of a modulation callback.
struct FXModulationArgs {
    FXCoefImage* image = nullptr;
    int16_t dspSlot = -1;
    int32_t enabled = 0;
    int16_t unit = 0;
    int32_t source = 0;
    int32_t value = 0;
};

// What a formatter receives besides the value: the unit (the unit count when
// the text is made for a block), the parameter and its range.
struct FXFormatContext {
    int16_t unit = 0;
    int16_t param = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

using FXParamHandler = int32_t (*)(int32_t command, FXParamHandlerArgs& args);
// Writes a zero-terminated text into the buffer (bounded: use its SetText and
// Printf) and may push indices of parameters whose text must be made again.
using FXFormatter = void (*)(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
using FXSetupCallback = void (*)(FXCoefImage& image, int16_t dspSlot);
using FXModulationCallback = void (*)(const FXModulationArgs& args);
using FXLevelCallback = void (*)(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);

struct FXValueSpec {
    uint8_t valueType;
    int8_t maxTextLength;
    uint16_t bitField;  // width << 8 | shift; 0 = the whole storage unit
    uint16_t flags;
    int32_t minimum;
    int32_t maximum;
    FXParamHandler handler;
};

struct FXParamDesc {
    const char* sourcePath;
    uint32_t position;  // edit-page place, x low, y high; nothing reads it
    uint32_t size;      // edit-page size; nothing reads it
    const FXValueSpec* spec;
    const char* label;
    uint8_t byteOffset;
    uint8_t textKind;
    int16_t defaultValue;
    const char* format;     // kind 0 (may be null for modulation sources)
    FXFormatter formatter;  // kind 1
};

struct FXEffectDesc {
    const char* name;
    const char* sourcePath;
    const int32_t* programWords;
    const int32_t* initialWords;
    FXSetupCallback setup;
    FXModulationCallback modulation;
    FXLevelCallback level;
    int16_t paramCount;
    int16_t programSize;
    int16_t initialWordCount;
    int16_t wetDryParam;
    const FXParamDesc* const* params;
};

// Width and shift of a bit field word.
constexpr uint32_t FXBitWidth(uint16_t bitField) { return bitField >> 8; }
constexpr uint32_t FXBitShift(uint16_t bitField) { return bitField & 0xFF; }
// Bytes of a value type's storage unit (0 for an unknown type).
constexpr uint32_t FXStorageBytes(uint8_t type)
{
    switch (type) {
    case FXValueType_s8:
    case FXValueType_u8: return 1;
    case FXValueType_s16:
    case FXValueType_u16: return 2;
    case FXValueType_s32:
    case FXValueType_u32: return 4;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Helpers for module descriptor sources.

// How a parameter's text is made.
struct FXParamText {
    uint8_t kind;
    const char* format;
    FXFormatter formatter;
};
constexpr FXParamText FXTextFormat(const char* format)
{
    return {FXTextKindFormat, format, nullptr};
}
constexpr FXParamText FXTextFunc(FXFormatter formatter)
{
    return {FXTextKindFormatter, nullptr, formatter};
}
// Kind 0 without a format: modulation-source parameters that get no text.
constexpr FXParamText FXTextNoFormat() { return {FXTextKindFormat, nullptr, nullptr}; }

constexpr FXValueSpec FXMakeValueSpec(uint8_t type, int maxTextLength, unsigned shift,
                                      unsigned width, uint16_t flags, int32_t minimum,
                                      int32_t maximum, FXParamHandler handler)
{
    return {type,
            static_cast<int8_t>(maxTextLength),
            static_cast<uint16_t>((width << 8) | shift),
            flags,
            minimum,
            maximum,
            handler};
}

constexpr FXParamDesc FXMakeParamDesc(const char* sourcePath, const FXValueSpec* spec,
                                      const char* label, unsigned byteOffset, int defaultValue,
                                      FXParamText text)
{
    return {sourcePath,  0,
            0,           spec,
            label,       static_cast<uint8_t>(byteOffset),
            text.kind,   static_cast<int16_t>(defaultValue),
            text.format, text.formatter};
}

constexpr FXEffectDesc FXMakeEffectDesc(const char* name, const char* sourcePath,
                                        const FXParamDesc* const* params, size_t paramCount,
                                        const int32_t* initialWords, size_t initialWordCount,
                                        int wetDryParam, FXSetupCallback setup,
                                        FXModulationCallback modulation, FXLevelCallback level,
                                        const int32_t* programWords = nullptr,
                                        size_t programSize = 0)
{
    return {name,
            sourcePath,
            programWords,
            initialWords,
            setup,
            modulation,
            level,
            static_cast<int16_t>(paramCount),
            static_cast<int16_t>(programSize),
            static_cast<int16_t>(initialWordCount),
            static_cast<int16_t>(wetDryParam),
            params};
}

// One parameter of a module: its value spec `name_spec` and its descriptor
// `name`, both constant and local to the source file.
#define FX_PARAM(name, label, type, byte, shift, width, min, max, def, len, flags, text, handler)  \
    constexpr FXValueSpec name##_spec =                                                            \
        FXMakeValueSpec(FXValueType_##type, len, shift, width, flags, min, max, handler);          \
    constexpr FXParamDesc name = FXMakeParamDesc(__FILE__, &name##_spec, label, byte, def, text)

// The same as static members of a page template that several modules
// instantiate with handlers of their own. The page has a member kSourcePath,
// the path of the module's file (FX_SOURCE_PATH), so that its parameters
// name their module as a module's own parameters do.
#define FX_PAGE_PARAM(name, label, type, byte, shift, width, min, max, def, len, flags, text,      \
                      handler)                                                                     \
    static constexpr FXValueSpec name##_spec =                                                     \
        FXMakeValueSpec(FXValueType_##type, len, shift, width, flags, min, max, handler);          \
    static constexpr FXParamDesc name =                                                            \
        FXMakeParamDesc(kSourcePath, &name##_spec, label, byte, def, text)

// The path of the module file that expands it, as a constant that a page
// template takes as its source path.
#define FX_SOURCE_PATH(source)                                                                     \
    namespace {                                                                                    \
    constexpr char FXSourcePath_##source[] = __FILE__;                                             \
    }

// A parameter of a shared page, visible to the modules that reuse it
// (declare `extern const FXParamDesc name;` in the page's header).
#define FX_SHARED_PARAM(name, label, type, byte, shift, width, min, max, def, len, flags, text,    \
                        handler)                                                                   \
    extern const FXValueSpec name##_spec =                                                         \
        FXMakeValueSpec(FXValueType_##type, len, shift, width, flags, min, max, handler);          \
    extern const FXParamDesc name = FXMakeParamDesc(__FILE__, &name##_spec, label, byte, def, text)

// One initial word that is not zero: its index and value.
struct FXInitialWord {
    int16_t index;
    int32_t value;
};

// A module's initial word array of `Count` words, zero but for the words
// listed (in rising index order, each below Count: anything else does not
// compile).
template <size_t Count, size_t Listed>
constexpr std::array<int32_t, Count> FXSparseWords(const FXInitialWord (&listed)[Listed])
{
    std::array<int32_t, Count> words{};
    int previous = -1;
    for (const FXInitialWord& word : listed) {
        if (word.index <= previous || static_cast<size_t>(word.index) >= Count)
            throw "initial words out of order or out of range";
        words[static_cast<size_t>(word.index)] = word.value;
        previous = word.index;
    }
    return words;
}

#define FX_CHECK_EFFECT_ARRAYS(params, initialWords)                                               \
    static_assert(std::size(params) >= 1 && std::size(params) <= 32, "1 to 32 parameters");        \
    static_assert(std::size(initialWords) <= 160, "at most 160 initial words")

// The module's descriptor FXDesc_<source>, declared in FXModuleDescs.h.
#define FX_EFFECT(source, displayName, params, initialWords, wetDry, setup, modulation, level)     \
    FX_CHECK_EFFECT_ARRAYS(params, initialWords);                                                  \
    extern const FXEffectDesc FXDesc_##source = FXMakeEffectDesc(                                  \
        displayName, __FILE__, params, std::size(params), std::data(initialWords),                 \
        std::size(initialWords), wetDry, setup, modulation, level)

#define FX_EFFECT_WITH_PROGRAM(source, displayName, params, initialWords, wetDry, setup,           \
                               modulation, level, programWords)                                    \
    FX_CHECK_EFFECT_ARRAYS(params, initialWords);                                                  \
    extern const FXEffectDesc FXDesc_##source =                                                    \
        FXMakeEffectDesc(displayName, __FILE__, params, std::size(params),                         \
                         std::data(initialWords), std::size(initialWords), wetDry, setup,          \
                         modulation, level, programWords, std::size(programWords))

// A writable descriptor without initial words of its own (the pitch shifters,
// whose word array and count come from the pitch-shift core at start-up).
#define FX_EFFECT_WRITABLE(source, displayName, params, wetDry, setup, modulation, level)          \
    static_assert(std::size(params) >= 1 && std::size(params) <= 32, "1 to 32 parameters");        \
    FXEffectDesc FXDesc_##source =                                                                 \
        FXMakeEffectDesc(displayName, __FILE__, params, std::size(params), nullptr, 0, wetDry,     \
                         setup, modulation, level)
