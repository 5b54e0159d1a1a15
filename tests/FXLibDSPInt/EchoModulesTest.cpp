// Tape Echo, Tape Echo BPM, Echo Plus, Hold Delay and Auto Reverse: default
// blocks in DSP slots 0, 3, 5 and 6, the tap 1 delay under its D-mod and its
// crossfade between two notes, the tape's 30 BPM floor, every memory limit
// one below, at and one above, tempo events with the host flag 0 and 1 and
// a host tempo of 0, the squared curves of Echo Plus and its typed Tone,
// Hold Delay's loop (not limited in milliseconds), switches and pan, Auto
// Reverse's chunk in Single and Multi mode, texts and queued refreshes.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/DelayModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleHandlerCheck.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;
using Q = std::vector<int32_t>;

// The largest int32_t. The modules' 32-bit gains use it as full scale, so a share is worked as a
// part of it: 35 percent gives 751619276.
constexpr int32_t FS = 0x7fffffff;
// Slots above 0 are tried because some words move with the slot: word 14 of the tape echo is slot
// x 0x40000, which slot 0 alone would not show.
constexpr int16_t kSlots[] = {0, 3, 5, 6};
// The longest tape delay in samples. At 48 samples per millisecond 5451 ms (261648) still fits and
// 5452 ms (261696) is cut to this number.
constexpr int32_t kTape = 261663;
// The longest tempo-synced loop of Hold Delay in samples, a little shorter than the tape: 5445 ms
// (261360) fits, 5446 ms (261408) does not.
constexpr int32_t kLoop = 261401;
// Entry 9 is the whole note; the same number 9 is what the tests store in a note length parameter
// to choose it.
const std::string kWhole = FXNoteLengthNames[9];

// The tests share one pattern: load a type into a slot, Set parameters, Forget the writes made so
// far, cause one event with Modulate, then compare Transfers with the exact list of words. A
// surplus write therefore fails a test as much as a wrong value does. Word, Value and Text look at
// the state that is left afterwards.
class EchoModules : public fxtest::DelayModuleHarness {};

TEST_F(EchoModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    // The labels name the parameters that may keep the default handler. One list serves all five
    // types, so a new parameter that is only stored needs its label added here.
    for (int32_t type : {61, 62, 69, 167, 179})
        fxtest::ExpectOwnHandlers(type, {"Amt:", "Tap1 Dmod Note:", "Time Over?"});
}

// ---------------------------------------------------------------------------
// The tape echoes.

// The program entries after loading: in DSP slots 5 and 6 the low 8 bits of
// entries 79 and 81 marked 9; every other entry 0.
const std::vector<fxtest::EntryExpectation> kTapeEntries = {{79, 0, 9}, {81, 0, 9}};

// The words of the tape echoes' shared defaults, worked from the tape echo
// core's formulas: Input Trim 100, Pre Tone 50, High Damp 45, Low Damp 25,
// FB Amt 80, 15 and 20, Feedback 35, Saturation 50, Wow Flutter 0.20 Hz and
// depth 25, tap positions 66 and 50, taps at level 75 pan 50, level 20 pan
// 25 and level 20 pan 75, Wet/Dry 35.
ModuleDefaults TapeDefaults(int32_t type, int32_t delayWord, const std::vector<std::string>& texts)
{
    // Low Damp 25: c = 25 x 8388607 / 1000 - 8388607.
    constexpr int32_t c = 209715 - 8388607;
    // The words are written as numbers where the formula is short: word 3 is 1073741823.5 cut to a
    // whole number, and word 7 is 80 x 0x7fffff / 100 = 6710885. Words 19 to 24 are left and right
    // gains in pairs, level x pan share: level 20 at pan 25 gives 75 x 20 and 25 x 20, and pan 75
    // swaps the two. The true on word 14 goes with a value that depends on the slot.
    return {type,
            {{0, FS},
             {1, FXCalcWetGain(35)},
             {2, FXCalcDryGain(35)},
             {3, 1073741823},  // 2147483647.0 - 1073741823.5
             {4, 966367641},   // 45 x 2147483647.0 / 100
             {5, (0x7fffff - c) / 2},
             {6, c},
             {7, 6710885},
             {8, 1258291},
             {9, 1677721},  // x 0x7fffff / 100
             {10, 751619276},
             {11, 1073741823},
             {12, 20 * 894},
             {13, 120},
             {14, 0, true},
             {15, delayWord},
             {16, 0x7ffbb9},
             {17, 5536480},
             {18, 4194303},
             {19, 3145727},
             {20, 3145727},  // 50 x 75 x 0x7fffff / 10000
             {21, 1258291},
             {22, 419430},  // 75 x 20 and 25 x 20
             {23, 419430},
             {24, 1258291},
             {25, 0x7f800000},
             {26, 0},
             {27, 0},
             {28, 0},
             {29, 0},
             {30, 0},
             {31, 0}},
            kTapeEntries,
            texts};
}

TEST_F(EchoModules, TapeEchoDefaultBlocks)
{
    // Both types share the core's words, so only the type, the delay word and the texts differ.
    // The delay is 1200 ms x 48 = 57600 samples here and a half note, 1000 ms x 48 = 48000, in the
    // BPM type.
    const ModuleDefaults plain =
        TapeDefaults(61, 1200 * 48,
                     // clang-format off
        {"50", "1200", "", "-1050", "100", "66", "50", "75", "50", "+80", "20", "25", "+15", "20",
         "75", "+20", "35", "", "+35", "45", "25", "50", "0.20", "25", "35: 65", "", "+0"});
    // clang-format on
    // A half note at 120.00 BPM; the BPM's "MIDI" raises the host flag.
    ModuleDefaults bpm = TapeDefaults(69, 48000,
                                      // clang-format off
        {"50", "MIDI", FXNoteLengthNames[8], "x1", "", FXNoteLengthNames[2], "x1", "100", "66",
         "50", "75", "50", "+80", "20", "25", "+15", "20", "75", "+20", "35", "", "+35", "45",
         "25", "50", "0.20", "25", "35: 65", "", "+0", "----", ""});
    // clang-format on
    bpm.loadedValues = {{31, 1}};
    // Both types take their turn in the same slot. Loading type 0, which is "No Effect", then
    // removes the tape echo, so it does not stay loaded while the next slot is checked.
    for (int16_t slot : kSlots) {
        CheckDefaultBlock(plain, slot);
        CheckDefaultBlock(bpm, slot);
        Load(0, slot);
    }
}

TEST_F(EchoModules, TapeEchoDelayAndItsDmod)
{
    // Word 14 is the one that shifts with the slot, by 0x40000 for each; the delay in word 15 is a
    // plain length and stays 57600 in all of them.
    for (int16_t slot : kSlots) {
        LoadDefaultBlock(61, slot);
        EXPECT_EQ(Word(slot, 15), 1200 * 48);
        EXPECT_EQ(Word(slot, 14), slot * 0x40000);
        EXPECT_EQ(Text(slot, 1, 1200), "1200");
    }
    Load(61, 0);
    // A delay above 2700 ms is refused and not cut to the limit, so the rows below reach longer
    // delays through the D-mod alone.
    EXPECT_FALSE(Set(0, 1, 2701));
    struct Row {
        const char* name;
        int32_t delay, amount, value, word;
    };
    // The word is delay x 48 + amount x value x 48 / 127. The first row gives 57600 - 50400 =
    // 7200, the second 4800 - 129600, which is held at 0. The third gives 259200, the longest this
    // type reaches, still inside the tape's 261663.
    const Row rows[] = {
        {"-1050 at 127", 1200, -1050, 127, -1050 * 127 * 48 / 127 + 57600},
        {"below 0 becomes 0", 100, -2700, 127, 0},
        {"both ends", 2700, 2700, 127, 259200},
        {"value 0", 2700, 2700, 0, 129600},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Set(0, 1, r.delay));
        ASSERT_TRUE(Set(0, 3, r.amount));
        // Setting the delay and the amount may write words of its own. They are dropped here so
        // that the log holds the modulation's single write.
        Forget();
        Modulate(0, 9, r.value);  // the delay's source
        EXPECT_EQ(Transfers(), (Log{At(0, 15, {r.word})}));
    }
    EXPECT_EQ(Word(0, 15), 129600);
    // With the slot switched off, a modulation must write nothing, even though the value 127 would
    // change the delay left by the last row.
    Slot(0).enabled = 0;
    Forget();
    Modulate(0, 9, 127);
    EXPECT_EQ(Transfers(), Log{});
}

TEST_F(EchoModules, TapeEchoBPMLengths)
{
    for (int16_t slot : kSlots) {
        LoadDefaultBlock(69, slot);
        EXPECT_EQ(Word(slot, 15), 48000);  // a half note at 120.00 BPM
        EXPECT_EQ(Value(slot, 31), 1);
        EXPECT_EQ(Text(slot, 30, 0), "----");
    }
    Load(69, 0);
    // Whole notes: at 44.03 BPM 5450 ms = 261600 samples, at 44.02 BPM
    // 5452 ms = 261696, above the tape.
    ExpectSets(0, {
                      {"whole note", 2, 9, {At(0, 15, {96000})}},
                      {"BPM 44.03", 1, 4403, {At(0, 15, {261600})}},
                      {"BPM 44.02", 1, 4402, {At(0, 15, {kTape})}},
                      {"times 32", 3, 32, {At(0, 15, {kTape})}},
                  });
    // Choosing a BPM by hand took the type off the host's tempo, so the flag that was 1 after
    // loading is now 0.
    EXPECT_EQ(Value(0, 31), 0);
    EXPECT_EQ(Text(0, 30, 0), "OVER!!");
    // The BPM is still 44.02, so one whole note alone is already too long. Only the step to 44.03
    // on the next lines clears the warning.
    ASSERT_TRUE(Set(0, 3, 1));
    EXPECT_EQ(Text(0, 30, 0), "OVER!!");
    ASSERT_TRUE(Set(0, 1, 4403));
    EXPECT_EQ(Text(0, 30, 0), "----");
    // BPM, note length and count each change whether the delay fits, so each queues a refresh of
    // parameter 30, the warning text. The warning itself queues nothing, which keeps a refresh
    // from causing another.
    EXPECT_EQ(Queued(0, 1, 4403), Q{30});
    EXPECT_EQ(Queued(0, 2, 9), Q{30});
    EXPECT_EQ(Queued(0, 3, 1), Q{30});
    EXPECT_EQ(Queued(0, 30, 0), Q{});
    // A typed 12 is raised to 4000, which is 40.00 BPM, as the stored number counts hundredths.
    ExpectTyped(0, {{"12", 1, 4000}, {"44.02", 1, 4402}, {"3", 3, 3}, {"2", 6, 2}});

    // The D-mod crossfade between a quarter note (A) and an eighth (B).
    ASSERT_TRUE(Set(0, 1, 12000));
    ASSERT_TRUE(Set(0, 2, 6));
    ASSERT_TRUE(Set(0, 3, 1));
    ASSERT_TRUE(Set(0, 5, 4));
    ASSERT_TRUE(Set(0, 6, 1));
    struct Row {
        const char* name;
        int32_t value, word;
    };
    // At 120.00 BPM note A is 500 ms = 24000 samples and note B 250 ms = 12000. The source moves
    // the delay in a straight line between them: 64 gives 2280000 / 127 = 17952, with the fraction
    // dropped.
    const Row rows[] = {
        {"127: B", 127, 12000},
        {"0: A", 0, 24000},
        {"64", 64, (63 * 24000 + 64 * 12000) / 127},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Forget();
        Modulate(0, 9, r.value);
        EXPECT_EQ(Transfers(), (Log{At(0, 15, {r.word})}));
    }
}

TEST_F(EchoModules, TapeEchoBPMTempoEvents)
{
    LoadDefaultBlock(69, 3);
    // The short note keeps the delays inside the tape even at its floor of 30 BPM, where an eighth
    // is 1000 ms. The rows can so tell the floor apart from the memory limit.
    ASSERT_TRUE(Set(3, 2, 4));  // an eighth note
    struct Row {
        const char* name;
        int32_t bpm, word;
        const char* text;
    };
    const Row rows[] = {
        // 20 BPM runs the tape at 30: 24000000 / 24000 x 48; the text
        // takes 20 itself (1500 ms).
        {"20 BPM", 20, 48000, "----"},
        {"120 BPM", 120, 12000, "----"},
        {"0 BPM: the tape at 30, the text divided by 1", 0, 48000, "OVER!!"},
        {"60 BPM", 60, 24000, "----"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SendTempo(r.bpm);
        // There is no Forget in this loop, so the comparison needs SendTempo to leave only this
        // event's writes in the log.
        EXPECT_EQ(Transfers(), (Log{At(3, 15, {r.word})}));
        // The stored tempo is the host's own in hundredths, without the floor of 30: after 20 BPM
        // it reads 2000. The warning text follows this number and the delay word the raised one.
        EXPECT_EQ(FXTempoTapeEchoBPM.Get(), r.bpm * 100);
        EXPECT_EQ(Text(3, 30, 0), r.text);
    }
    SendTempo(0);
    ASSERT_TRUE(Set(3, 3, 32));
    EXPECT_EQ(Word(3, 15), kTape);  // 32 x 1000 ms at 30 BPM
    // Host flag 0: the tempo moves nothing.
    ASSERT_TRUE(Set(3, 1, 12000));
    // The BPM of 120.00 set just before replaced "MIDI", so the host flag is 0 and the event must
    // not reach the delay word.
    SendTempo(90);
    EXPECT_EQ(Transfers(), Log{});
}

// ---------------------------------------------------------------------------
// Echo Plus.

TEST_F(EchoModules, EchoPlusDefaultBlock)
{
    // The curves are squares of the parameter: Low Damp 19 gives 361 / 10000, Feedback 38 gives
    // 1444 / 10000, and Tone 64 gives 4096 / 9801, since Tone ends at 99. The products with FS and
    // 0x76ffff pass the int32_t range, for example 4096 x 0x76ffff is about 32 billion, so they
    // are taken in int64_t before dividing.
    const ModuleDefaults d{
        179,
        {{0, 0x7ffbb5},
         {1, 0x7ffbb5 - 361 * 1028136 / 10000},
         {2, 0x7fffff},
         {3, 0x700000},
         {4, static_cast<int32_t>(int64_t{4096} * 0x76ffff / 9801 + 0x90000)},
         {5, 0x7ffb2600},
         {6, 0x7f8000},
         {9, 0x101400},
         {10, 315 * 48},
         {11, static_cast<int32_t>(int64_t{1444} * FS / 10000)},
         {12, FS},
         {13, FXCalcDryGain(25)},
         {14, FXCalcWetGain(25)},
         {15, FS},
         {16, 0x7f800000}},
        {{56, 0xfc00, 0}, {58, 0xfc00, 0}},
        {"315", "38", "64", "19", "", "+0", "25: 75", "", "+0", "", "+0", "", "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(EchoModules, EchoPlusCurvesAndModulation)
{
    Load(179, 0);
    // The rows act on one loaded block in turn, so each starts from what the rows before it set.
    // Tone 99 closes its curve exactly: 0x76ffff + 0x90000 = 0x7fffff. A positive D-mod lowers the
    // resting input level, 40 leaving 60 percent, while -10 leaves it full.
    ExpectSets(0,
               {
                   {"tone 0", 2, 0, {At(0, 4, {0x90000})}},
                   {"tone 99", 2, 99, {At(0, 4, {0x7fffff})}},
                   {"low damp 100", 3, 100, {At(0, 1, {7359373})}},
                   {"feedback 100", 1, 100, {At(0, 11, {FS})}},
                   {"time 2700", 0, 2700, {At(0, 10, {129600})}},
                   {"input source without D-mod", 4, 5, {At(0, 15, {FS})}},
                   {"D-mod 40", 5, 40, {At(0, 15, {static_cast<int32_t>(int64_t{60} * FS / 100)})}},
                   {"D-mod -10", 5, -10, {At(0, 15, {FS})}},
               });
    EXPECT_FALSE(Set(0, 2, 100));
    // The typed Tone reads one less than typed.
    ExpectTyped(0, {{"64", 2, 63}, {"1", 2, 0}, {"2700", 0, 2700}});
    // Feedback returns to 38 after the row that set 100, while Time stays at 2700 ms for the limit
    // checks. Sources 20 and 21 are then given to the time and the feedback, so each can be moved
    // without the other.
    ASSERT_TRUE(Set(0, 1, 38));
    ASSERT_TRUE(Set(0, 9, 20));
    ASSERT_TRUE(Set(0, 10, 2700));
    ASSERT_TRUE(Set(0, 11, 21));
    ASSERT_TRUE(Set(0, 12, 100));
    Forget();
    Modulate(0, 20, 127);  // 2700 + 2700 ms: limited to 0x1ffff
    EXPECT_EQ(Transfers(), (Log{At(0, 10, {0x1ffff})}));
    // The limit one below, at and one above: 129600 + Amt x value x 48 / 127.
    struct DelayRow {
        const char* name;
        int32_t amount, value, word;
    };
    // The products are cut to whole samples: 389 x 10 x 48 / 127 = 1470.2, 229 x 17 x 48 / 127 =
    // 1471.4 and 205 x 19 x 48 / 127 = 1472.1. They land on 131070, 131071 and 131072, and only
    // the last is changed by the limit.
    const DelayRow delayRows[] = {
        {"389 x 10: 129600 + 1470", 389, 10, 131070},
        {"229 x 17: 129600 + 1471", 229, 17, 131071},
        {"205 x 19: 129600 + 1472, limited", 205, 19, 131071},
    };
    for (const DelayRow& r : delayRows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Set(0, 10, r.amount));
        Forget();
        Modulate(0, 20, r.value);
        EXPECT_EQ(Transfers(), (Log{At(0, 10, {r.word})}));
    }
    // 2700 - 2700 ms comes to 0 exactly.
    ASSERT_TRUE(Set(0, 10, -2700));
    Forget();
    Modulate(0, 20, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 10, {0})}));
    Forget();
    Modulate(0, 21, 127);  // 38 + 100: limited to 100
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {FS})}));
    Forget();
    // 100 x -64 / 127 is -50, so the sum is -12. It has to be raised to 0 before the curve,
    // because squaring -12 would give a positive feedback again.
    Modulate(0, 21, -64);  // 38 - 50: raised to 0
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {0})}));
}

// ---------------------------------------------------------------------------
// Hold Delay.

ModuleDefaults HoldDefaults()
{
    // The two address pairs come from the harness helper and are joined into one list, as
    // ModuleDefaults takes a single list of entries.
    std::vector<fxtest::EntryExpectation> entries = fxtest::ShiftedAddressPair(151, 152);
    for (const auto& e : fxtest::ShiftedAddressPair(154, 155)) entries.push_back(e);
    // Auto is held in two words: word 18 at 0x40000000 with a loop length of 0 in word 16. Word 17
    // is the pan, half of full scale in the centre, and word 8 at 0x40000000 means that no reset
    // is active.
    return {167,
            {{0, FXCalcDryGain(50)},
             {1, FXCalcWetGain(50)},
             {2, 0},
             {3, 0},
             {6, 0x3fd19},
             {8, 0x40000000},
             {13, 0, true},
             {16, 0},
             {17, 1073741823},
             {18, 0x40000000},
             {24, 0x7f800000}},
            entries,
            {"", "REC Off", "", "Off", "C", "", "+100", "50: 50", "", "+0", "Auto", "Off", "MIDI",
             kWhole, "x1", "", "----"}};
}

TEST_F(EchoModules, HoldDelayDefaultBlock)
{
    for (int16_t slot : kSlots) CheckDefaultBlock(HoldDefaults(), slot);
}

TEST_F(EchoModules, HoldDelayLoop)
{
    Load(167, 0);
    // Every row but the first two takes its length from the BPM. Each change writes word 18 before
    // word 16, and the order in the log is checked too. 10800 ms becomes 518400 samples, well
    // above kLoop, while a synced length stops there. The quarter note at 44.06 BPM is 1361 ms x
    // 48 = 65328.
    ExpectSets(0, {
                      // The loop in milliseconds is not limited by the memory.
                      {"10800 ms", 10, 10800, {At(0, 18, {0}), At(0, 16, {518400})}},
                      {"back to Auto", 10, 0, {At(0, 18, {0x40000000}), At(0, 16, {0})}},
                      // Whole notes at 120.00 BPM, then 44.07 (5445 ms = 261360) and
                      // 44.06 (5447 ms = 261456, above the memory).
                      {"BPM sync on", 11, 1, {At(0, 18, {0}), At(0, 16, {96000})}},
                      {"BPM 44.07", 12, 4407, {At(0, 18, {0}), At(0, 16, {261360})}},
                      {"BPM 44.06", 12, 4406, {At(0, 18, {0}), At(0, 16, {kLoop})}},
                      {"quarter note", 13, 6, {At(0, 18, {0}), At(0, 16, {65328})}},
                      {"times 32", 14, 32, {At(0, 18, {0}), At(0, 16, {kLoop})}},
                  });
    EXPECT_EQ(Text(0, 10, 10800), "10800");
    // The rows left a BPM set by hand, so the host flag is 0 although sync is on.
    EXPECT_EQ(Value(0, 15), 0);
    EXPECT_EQ(Text(0, 16, 0), "OVER!!");
    // The count goes back to 1 and the length to a whole note so that the two BPM values fall on
    // either side of the memory limit, 261360 and 261456 samples.
    ASSERT_TRUE(Set(0, 14, 1));
    ASSERT_TRUE(Set(0, 13, 9));
    ASSERT_TRUE(Set(0, 12, 4407));
    EXPECT_EQ(Text(0, 16, 0), "----");
    ASSERT_TRUE(Set(0, 12, 4406));
    EXPECT_EQ(Text(0, 16, 0), "OVER!!");
    EXPECT_EQ(Queued(0, 12, 4406), Q{16});
    EXPECT_EQ(Queued(0, 13, 9), Q{16});
    EXPECT_EQ(Queued(0, 14, 1), Q{16});
    // Typing cannot reach "MIDI": 39.99 would be the stored 3999 that stands for it, but is raised
    // to 4000.
    ExpectTyped(0, {{"39.99", 12, 4000}, {"10800", 10, 10800}});
    EXPECT_FALSE(Set(0, 10, 10801));

    // The host flag: 1 only with sync on and the BPM at "MIDI".
    ASSERT_TRUE(Set(0, 12, 3999));
    EXPECT_EQ(Value(0, 15), 1);
    ASSERT_TRUE(Set(0, 11, 0));
    EXPECT_EQ(Value(0, 15), 0);
    ASSERT_TRUE(Set(0, 11, 1));
    EXPECT_EQ(Value(0, 15), 1);
}

TEST_F(EchoModules, HoldDelayTempoEvents)
{
    LoadDefaultBlock(167, 5);
    // The default BPM is "MIDI", yet sync is off, so the tempo event must write nothing. Turning
    // sync on in the next step is enough to make the same module follow the host.
    SendTempo(60);
    EXPECT_EQ(Transfers(), Log{});  // no sync, host flag 0
    ASSERT_TRUE(Set(5, 11, 1));
    struct Row {
        const char* name;
        int32_t bpm, word;
        const char* text;
    };
    // The loop has no floor of 30 BPM as the tape has. A tempo of 0 is divided by 1 instead, which
    // gives a length far above the memory and ends at kLoop.
    const Row rows[] = {
        {"120 BPM: 2000 ms", 120, 96000, "----"},
        {"30 BPM: 8000 ms", 30, kLoop, "OVER!!"},
        {"0 BPM: divided by 1", 0, kLoop, "OVER!!"},
        {"240 BPM: 1000 ms", 240, 48000, "----"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SendTempo(r.bpm);
        EXPECT_EQ(Transfers(), (Log{At(5, 18, {0}), At(5, 16, {r.word})}));
        EXPECT_EQ(FXTempoHoldDelay.Get(), r.bpm * 100);
        EXPECT_EQ(Text(5, 16, 0), r.text);
    }
    SendTempo(0);
    // Doubling the already overlong length at tempo 0 must still end at the limit.
    ASSERT_TRUE(Set(5, 14, 2));
    EXPECT_EQ(Word(5, 16), kLoop);
}

TEST_F(EchoModules, HoldDelaySwitchesAndPan)
{
    Load(167, 0);
    // The pan word falls from left to right, (100 - pan) x FS / 200: L100 gives FS and R100 gives
    // 0. The last row leaves the pan at -100, the starting point for the modulation rows.
    ExpectSets(0, {
                      {"manual REC", 1, 1, {At(0, 2, {FS})}},
                      {"manual reset", 3, 1, {At(0, 8, {0})}},
                      {"pan R100", 4, 100, {At(0, 17, {0})}},
                      {"pan L100", 4, -100, {At(0, 17, {FS})}},
                  });
    EXPECT_EQ(Text(0, 4, -30), "L30");
    EXPECT_EQ(Text(0, 4, 30), "R30");
    EXPECT_EQ(Text(0, 1, 1), "REC On");
    EXPECT_EQ(Text(0, 3, 1), "RESET");
    struct Row {
        const char* name;
        int32_t source, value, word, expected;
    };
    // The pan amount is +100 by default, so 127 adds 100 and -128 takes 100 away, and the sum is
    // held within -100 to 100. Switch sources turn on at 64. Manual REC and its source have a word
    // each, 2 and 3, while both kinds of reset share word 8, so a source at 63 cannot end a manual
    // reset.
    const Row rows[] = {
        {"pan source: -100 + 100", 9, 127, 17, 1073741823},
        {"pan source: -100 - 100, held at full scale", 9, -128, 17, FS},
        {"REC source on", 10, 64, 3, FS},
        {"REC source off", 10, 63, 3, 0},
        {"reset source with the manual reset on", 11, 63, 8, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Forget();
        Modulate(0, r.source, r.value);
        EXPECT_EQ(Transfers(), (Log{At(0, r.word, {r.expected})}));
    }
    // With the manual reset off, the source alone decides word 8, and the change between 63 and 64
    // becomes visible.
    ASSERT_TRUE(Set(0, 3, 0));
    Modulate(0, 11, 63);
    EXPECT_EQ(Word(0, 8), 0x40000000);
    Modulate(0, 11, 64);
    EXPECT_EQ(Word(0, 8), 0);
    ASSERT_TRUE(Set(0, 4, 100));
    Modulate(0, 9, 127);  // 200: held at 0
    EXPECT_EQ(Word(0, 17), 0);
}

// ---------------------------------------------------------------------------
// Auto Reverse.

TEST_F(EchoModules, AutoReverseDefaultBlock)
{
    // The chunk is stored as FS minus its length in samples, 2640 ms x 48 = 126720. Words 1 and 22
    // carry the mark for values that depend on the slot.
    const ModuleDefaults d{
        62,
        {{0, 0x40000000},
         {1, 0, true},
         {2, 0x40000000},
         {3, FS - 126720},
         {8, FXCalcWetGain(100)},
         {9, FXCalcDryGain(100)},
         {10, FS},
         {12, FS - 50 * 21045339},
         {13, (0x7ff7 - 10) * 65536},
         {16, FS},
         {17, 0},
         {19, 0x40000000},
         {20, 0},
         {22, 0x3ffff, true},
         {23, 0x3ffff}},
        {{65, 0xfc00, 0}, {67, 0xfc00, 0}},
        {"Single", "Input", "", "50", "Always On", "Wet", "", "+0", "2640", "10"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(EchoModules, AutoReverseChunks)
{
    Load(62, 0);
    // The mode changes the longest chunk, so setting it queues a refresh of parameter 8, whose
    // text shows the milliseconds.
    EXPECT_EQ(Queued(0, 0, 1), Q{8});
    // Chunk values up to 100 are milliseconds; above that each step is 10 ms, so 222 is 100 + 122
    // x 10 = 1320 ms. Multi stops at 1320 ms, half of Single, and shorter chunks are the same in
    // both. The response changes its formula between 39 and 40, from 32759 - 39 = 32720 to 32719 -
    // 120 = 32599. The last row expects words 16 and 17 in one transfer, not two.
    ExpectSets(0, {
                      {"Multi", 0, 1, {At(0, 19, {0}), At(0, 3, {FS - 63360})}},
                      {"1320 ms in Multi", 8, 222, {At(0, 3, {FS - 63360})}},
                      {"1310 ms", 8, 221, {At(0, 3, {FS - 62880})}},
                      {"Single again", 0, 0, {At(0, 19, {0x40000000}), At(0, 3, {FS - 62880})}},
                      {"20 ms", 8, 20, {At(0, 3, {FS - 960})}},
                      {"99 ms", 8, 99, {At(0, 3, {FS - 4752})}},
                      {"100 ms", 8, 100, {At(0, 3, {FS - 4800})}},
                      {"response 39", 9, 39, {At(0, 13, {(32759 - 39) * 65536})}},
                      {"response 40", 9, 40, {At(0, 13, {(32719 - 120) * 65536})}},
                      {"direct mix cross fade", 4, 2, {At(0, 10, {0}), At(0, 20, {FS})}},
                      {"envelope D-mod: one batch", 1, 0, {At(0, 16, {0, FS})}},
                  });
    EXPECT_FALSE(Set(0, 8, 19));
    EXPECT_FALSE(Set(0, 8, 355));
    // The stored 354 stays as it is when the mode changes. Only its text and the word are limited,
    // from 2640 to 1320.
    ASSERT_TRUE(Set(0, 8, 354));
    EXPECT_EQ(Text(0, 8, 354), "2640");
    ASSERT_TRUE(Set(0, 0, 1));
    EXPECT_EQ(Text(0, 8, 354), "1320");
    EXPECT_EQ(Text(0, 0, 1), "Multi");
    EXPECT_EQ(Text(0, 4, 1), "Always Off");
    // Multi is still set, yet a typed 2640 gives 354. In the part with steps of 10 ms, 150 becomes
    // 100 + 50 / 10 = 105.
    ExpectTyped(0, {{"2640", 8, 354}, {"20", 8, 20}, {"150", 8, 105}});
    // The trigger source (1 by default).
    Forget();
    Modulate(0, 1, 64);
    EXPECT_EQ(Transfers(), (Log{At(0, 18, {FS})}));
    Modulate(0, 1, 63);
    EXPECT_EQ(Word(0, 18), 0);

    // Command 7: the default handler's answer (0) is kept below 223.
    const FXEffectDesc* desc = FXEffectTable[62];
    FXParamHandlerArgs args;
    args.unit = 0;
    args.param = 8;
    args.value = 354;
    EXPECT_EQ(desc->params[8]->spec->handler(7, args), 0);
}

}  // namespace
