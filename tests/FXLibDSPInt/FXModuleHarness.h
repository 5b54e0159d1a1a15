// The golden harness of the effect modules: loads an effect type into a
// unit of the library, whose unit index is its DSP slot, with the recording
// DSP attached; then reads the unit's coefficient image and program entries,
// changes parameters (as values or typed texts), sends modulation and level
// calls, and shows the ordered transfer log of everything written since the
// last step (a batch of the image is one transfer).
//
// CheckDefaultBlock loads a type's default block and compares every word a
// module's description defines, the program entries and every parameter's
// text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/FXLibDSPInt/FXTestSupport.h"

namespace fxtest {

// A coefficient word as a module defines it; `address` adds the DSP slot's
// memory base (slot << 18) to the value.
struct WordExpectation {
    int32_t word;
    int32_t value;
    bool address = false;
};

// A program entry after loading; `loweredSlotsOnly` entries hold the value
// only in DSP slots 5 and 6 and stay 0 elsewhere. An `addressWord` of 0 or
// more adds the DSP address slot x 160 + addressWord at bit 19 of the lower
// part.
struct EntryExpectation {
    int32_t entry;
    uint16_t upper;
    uint32_t lower;
    bool loweredSlotsOnly = true;
    int32_t addressWord = -1;
};

// The default block's golden values of one effect type.
struct ModuleDefaults {
    int32_t type;
    std::vector<WordExpectation> words;
    std::vector<EntryExpectation> entries;  // every other entry stays 0
    std::vector<std::string> texts;         // one per parameter; "" = no text
    // Parameters a handler sets while the effect loads (a host flag that a
    // BPM at "MIDI" raises): parameter and value in place of the default.
    std::vector<std::pair<int32_t, int32_t>> loadedValues = {};
};

// The DSP slots of every default-block check: a plain one, one whose memory
// base is not 0, and the two whose programs sit lower.
constexpr int16_t kGoldenSlots[] = {0, 2, 5, 6};

// The defaults with more expected words.
ModuleDefaults With(ModuleDefaults defaults, const std::vector<WordExpectation>& more);

// One write of the DSP: the DSP word address of its first word and the words.
struct Transfer {
    int32_t address;
    std::vector<int32_t> words;
};

class ModuleHarness : public LibraryTest {
protected:
    // Units 0 to 7: every DSP slot a module treats differently, and more.
    static constexpr int32_t kUnits = 8;

    void SetUp() override;

    // Loads the type into the unit of that DSP slot from its defaults (no
    // block) or from the block, and runs the reload until idle. The load's
    // transfers are kept in loadTransfers; the log then starts empty.
    void Load(int32_t type, int16_t slot, const FXParamBlock* block = nullptr);
    void LoadDefaultBlock(int32_t type, int16_t slot);

    const FXCoefImage& Image(int16_t slot) const;
    int32_t Word(int16_t slot, int32_t word) const { return Image(slot).coef[word]; }
    uint16_t EntryUpper(int16_t slot, int32_t entry) const;
    uint32_t EntryLower(int16_t slot, int32_t entry) const;
    CFXSlot& Slot(int16_t slot) const;

    // Sets a value as the host does (store, then apply); false when refused.
    bool Set(int16_t slot, int32_t param, int32_t value);
    // Types a text; the value it gave, or nothing when the library refused it.
    std::optional<int32_t> Type(int16_t slot, int32_t param, const char* text);
    // The parameter's current value.
    int32_t Value(int16_t slot, int32_t param) const;
    // The text of a value of the unit's parameter ("" when it has none).
    std::string Text(int16_t slot, int32_t param, int32_t value);
    void Modulate(int16_t slot, int32_t source, int32_t value);
    // The host reports a tempo and the library's dispatch sends it to the
    // units using the tempo source (whose value is only the offset from
    // 120 BPM); the log starts empty before.
    void SendTempo(int32_t bpm)
    {
        Forget();
        lib->SetTempo(bpm);
        for (int32_t tick = 0; tick < FXModSourceCount; ++tick) lib->DispatchControllers();
    }
    void Level(int16_t slot, int32_t on);

    // Transfers since the last load or step.
    std::vector<Transfer> Transfers() const;
    void Forget() { dsp.Forget(); }

    void CheckDefaultBlock(const ModuleDefaults& expected, int16_t slot);
    // Compares every program entry of the slot's image with the expected
    // ones (every other entry 0).
    void ExpectProgramEntries(int16_t slot, const std::vector<EntryExpectation>& entries);

    // A parameter change and the transfers it makes.
    struct SetCase {
        const char* name;
        int32_t param;
        int32_t value;
        std::vector<Transfer> transfers;
    };
    // Sets the values in order on the unit of the slot, each with its log.
    void ExpectSets(int16_t slot, const std::vector<SetCase>& cases);
    // A typed text and the value it gives (nothing: refused).
    struct TypedCase {
        const char* text;
        int32_t param;
        std::optional<int32_t> value;
    };
    void ExpectTyped(int16_t slot, const std::vector<TypedCase>& cases);

    std::vector<Transfer> loadTransfers;
};

// The harness with the amplifier's settling wait left out: it would spin on
// the tests' still clock.
class NoWaitHarness : public ModuleHarness {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The words `count` from `first` that a shared writer puts into a fresh
// image (a held batch: nothing reaches the DSP), for the wiring checks of the
// modules that call it.
std::vector<int32_t> WriterWords(const std::function<void(FXCoefImage&)>& write, int32_t first,
                                 int32_t count);
// Word expectations for consecutive words from `first`.
std::vector<WordExpectation> Consecutive(int32_t first, const std::vector<int32_t>& values);

// The transfer of words from `first` as the log shows it.
Transfer At(int16_t slot, int32_t first, std::vector<int32_t> words);
bool operator==(const Transfer& a, const Transfer& b);
void PrintTo(const Transfer& t, std::ostream* os);

}  // namespace fxtest
