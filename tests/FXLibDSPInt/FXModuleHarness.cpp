/*
 * Drives the effect library against a recording DSP and turns the recorded writes into transfers
 * that tests can compare. A step such as Set, Type, Modulate or Level clears the log, makes one
 * call and leaves its writes for Transfers to read. Load does the same for a whole effect, but
 * moves the result to loadTransfers and clears the log again. Typed and shown texts pass through
 * the library's shared buffers FXParamTextIn and FXParamTextOut, so both are wiped before use.
 * CheckDefaultBlock joins these parts into one comparison of words, program entries and texts.
 */
#include "tests/FXLibDSPInt/FXModuleHarness.h"

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"

#include <cstring>
#include <ostream>

namespace fxtest {

void ModuleHarness::SetUp()
{
    LibraryTest::SetUp();
    // The unit count has to be in place before InitUnits sets the units up.
    dsp.units = kUnits;
    InitUnits();
}

void NoWaitHarness::SetUp()
{
    ModuleHarness::SetUp();
    FXSetWaitFunction([](unsigned) {});
}

void NoWaitHarness::TearDown()
{
    // The wait function is set through a free function and not held by the fixture, so it is put
    // back before the base class is torn down.
    FXSetWaitFunction(nullptr);
    ModuleHarness::TearDown();
}

void ModuleHarness::Load(int32_t type, int16_t slot, const FXParamBlock* block)
{
    dsp.Forget();
    // A refused type ends only this method: loadTransfers then keeps the transfers of the load
    // before, and the calling test goes on.
    ASSERT_TRUE(lib->SetEffect(slot, type, block));
    RunToIdle();
    loadTransfers = Transfers();
    dsp.Forget();
}

void ModuleHarness::LoadDefaultBlock(int32_t type, int16_t slot)
{
    FXParamBlock block{};
    ASSERT_TRUE(lib->GetDefaultBlock(type, block));
    // Passing the address of a local block works because Load runs the reload to idle before it
    // returns.
    Load(type, slot, &block);
}

CFXSlot& ModuleHarness::Slot(int16_t slot) const
{
    const FXUnitRecord* record = lib->GetUnitRecord(slot);
    EXPECT_NE(record, nullptr);
    return *record->slot;
}

const FXCoefImage& ModuleHarness::Image(int16_t slot) const { return Slot(slot).Image(); }

uint16_t ModuleHarness::EntryUpper(int16_t slot, int32_t entry) const
{
    uint16_t upper = 0;
    uint32_t lower = 0;
    EXPECT_TRUE(Image(slot).GetProgramEntry(entry, upper, lower));
    return upper;
}

uint32_t ModuleHarness::EntryLower(int16_t slot, int32_t entry) const
{
    uint16_t upper = 0;
    uint32_t lower = 0;
    EXPECT_TRUE(Image(slot).GetProgramEntry(entry, upper, lower));
    return lower;
}

bool ModuleHarness::Set(int16_t slot, int32_t param, int32_t value)
{
    dsp.Forget();
    return lib->SetParam(slot, param, value, false);
}

std::optional<int32_t> ModuleHarness::Type(int16_t slot, int32_t param, const char* text)
{
    dsp.Forget();
    std::memset(FXParamTextIn, 0, sizeof FXParamTextIn);
    // Copying at most size - 1 characters into the zeroed buffer keeps the last byte 0, so a long
    // text is cut but still terminated.
    std::strncpy(FXParamTextIn, text, sizeof FXParamTextIn - 1);
    // The value 0 is only a placeholder: the last argument true tells the library to take the
    // typed text. The value it made of the text is read back afterwards, as SetParam reports only
    // success.
    if (!lib->SetParam(slot, param, 0, true)) return std::nullopt;
    return Value(slot, param);
}

int32_t ModuleHarness::Value(int16_t slot, int32_t param) const
{
    int32_t value = 0;
    EXPECT_TRUE(lib->GetParamValue(slot, param, value, false));
    return value;
}

std::string ModuleHarness::Text(int16_t slot, int32_t param, int32_t value)
{
    std::memset(FXParamTextOut, 0, sizeof FXParamTextOut);
    if (!lib->MakeParamText(slot, lib->GetUnitEffect(slot), param, value, nullptr)) return "";
    return FXParamTextOut;
}

void ModuleHarness::Modulate(int16_t slot, int32_t source, int32_t value)
{
    dsp.Forget();
    lib->SendModulation(slot, source, value);
}

void ModuleHarness::Level(int16_t slot, int32_t on)
{
    dsp.Forget();
    CFXSlot& s = Slot(slot);
    // The level handler is called straight from the effect table, so an effect without one fails
    // the test here.
    const FXEffectDesc* desc = FXEffectTable[s.effectType];
    ASSERT_NE(desc, nullptr);
    ASSERT_NE(desc->level, nullptr);
    desc->level(s.Image(), s.dspSlot, slot, on);
}

std::vector<Transfer> ModuleHarness::Transfers() const
{
    std::vector<Transfer> out;
    // Block and offset become one DSP word address. The log is left as it is, so reading it twice
    // gives the same transfers.
    for (const RecordingDSP::Write& w : dsp.writes)
        out.push_back({w.block * FXCoefWordCount + w.offset, w.words});
    return out;
}

void ModuleHarness::CheckDefaultBlock(const ModuleDefaults& expected, int16_t slot)
{
    SCOPED_TRACE("type " + std::to_string(expected.type) + " in DSP slot " + std::to_string(slot));
    LoadDefaultBlock(expected.type, slot);
    // The whole load reaches the DSP as one transfer of the block.
    ASSERT_EQ(loadTransfers.size(), 1u);
    EXPECT_EQ(loadTransfers[0].address, slot * FXCoefWordCount);
    EXPECT_EQ(loadTransfers[0].words.size(), static_cast<size_t>(FXCoefWordCount));

    const FXCoefImage& image = Image(slot);
    for (const WordExpectation& w : expected.words) {
        SCOPED_TRACE("word " + std::to_string(w.word));
        // For an address word of 4096 in slot 2 this expects 2 * 262144 + 4096 = 528384.
        const int32_t value = w.address ? slot * (1 << 18) + w.value : w.value;
        EXPECT_EQ(image.coef[w.word], value);
        // Image and transfer are compared separately, as a word can be right in the image and
        // still reach the DSP wrong.
        EXPECT_EQ(loadTransfers[0].words[static_cast<size_t>(w.word)], value);
    }
    ExpectProgramEntries(slot, expected.entries);
    const FXEffectDesc* desc = FXEffectTable[expected.type];
    ASSERT_NE(desc, nullptr);
    // The texts are indexed by parameter below, so their count must match first.
    ASSERT_EQ(expected.texts.size(), static_cast<size_t>(desc->paramCount));
    for (int32_t p = 0; p < desc->paramCount; ++p) {
        SCOPED_TRACE("parameter " + std::to_string(p));
        int32_t value = desc->params[p]->defaultValue;
        for (const auto& [param, loaded] : expected.loadedValues)
            if (param == p) value = loaded;
        EXPECT_EQ(Value(slot, p), value);
        EXPECT_EQ(Text(slot, p, Value(slot, p)), expected.texts[static_cast<size_t>(p)]);
    }
}

void ModuleHarness::ExpectProgramEntries(int16_t slot, const std::vector<EntryExpectation>& entries)
{
    const bool lowered = slot == 5 || slot == 6;
    // A program entry takes two program words. Entries not listed are expected to be 0, which also
    // catches changes in the wrong place.
    for (int32_t e = 0; e < FXProgramWordCount / 2; ++e) {
        uint16_t upper = 0;
        uint32_t lower = 0;
        for (const EntryExpectation& x : entries)
            if (x.entry == e && (lowered || !x.loweredSlotsOnly)) {
                upper = x.upper;
                lower = x.lower;
                // The address is combined with the given lower part and leaves its low 19 bits
                // alone: slot 5 with addressWord 3 gives 803 << 19 = 0x19180000.
                if (x.addressWord >= 0)
                    lower |= static_cast<uint32_t>(slot * FXCoefWordCount + x.addressWord) << 19;
            }
        SCOPED_TRACE("program entry " + std::to_string(e));
        EXPECT_EQ(EntryUpper(slot, e), upper);
        EXPECT_EQ(EntryLower(slot, e), lower);
    }
}

ModuleDefaults With(ModuleDefaults defaults, const std::vector<WordExpectation>& more)
{
    defaults.words.insert(defaults.words.end(), more.begin(), more.end());
    return defaults;
}

std::vector<int32_t> WriterWords(const std::function<void(FXCoefImage&)>& write, int32_t first,
                                 int32_t count)
{
    FXCoefImage image;
    // The batch is opened before the writer runs and never closed, so the words stay in the image,
    // where they are copied from.
    image.BeginBatch(true);
    write(image);
    return std::vector<int32_t>(image.coef + first, image.coef + first + count);
}

std::vector<WordExpectation> Consecutive(int32_t first, const std::vector<int32_t>& values)
{
    std::vector<WordExpectation> out;
    for (size_t i = 0; i < values.size(); ++i)
        out.push_back({first + static_cast<int32_t>(i), values[i]});
    return out;
}

void ModuleHarness::ExpectSets(int16_t slot, const std::vector<SetCase>& cases)
{
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Values stay set from row to row, so a later row can depend on an earlier one. A refused
        // value ends the remaining rows.
        ASSERT_TRUE(Set(slot, c.param, c.value));
        EXPECT_EQ(Transfers(), c.transfers);
    }
}

void ModuleHarness::ExpectTyped(int16_t slot, const std::vector<TypedCase>& cases)
{
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Type(slot, c.param, c.text), c.value);
    }
}

Transfer At(int16_t slot, int32_t first, std::vector<int32_t> words)
{
    return {slot * FXCoefWordCount + first, std::move(words)};
}

bool operator==(const Transfer& a, const Transfer& b)
{
    // The test framework finds this operator and PrintTo through the namespace of Transfer, so
    // both must stay in fxtest.
    return a.address == b.address && a.words == b.words;
}

void PrintTo(const Transfer& t, std::ostream* os)
{
    *os << "{address " << t.address << ":";
    for (int32_t w : t.words) *os << " " << w;
    *os << "}";
}

}  // namespace fxtest
