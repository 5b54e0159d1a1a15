// The section recipes of the chained effects, each over every member that
// holds the section, at the member's own base words and parameters: the words
// worked from the recipe's formulas, the transfers they make, typed texts and
// the edge cases. Shared writers and curves (band design, LFO rate, delay
// time, wah range, amplifier tables) are checked for their wiring.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXWah.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXChainedEffect.h"
#include "tests/FXLibDSPInt/ChainedMemberRows.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::ChainMember;
using fxtest::ChainSection;
using fxtest::Transfer;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

constexpr int32_t FS = 0x7fffffff;
// A slot other than 0, so the expected addresses carry a slot offset and a handler that ignored
// its slot would miss them.
constexpr int16_t kSlot = 1;

int32_t Pct(int64_t v) { return fxtest::ChainPercent(v); }

// The words a shared handler writes for a value into a fresh image.
std::vector<int32_t> HandlerWords(const std::function<void(FXParamHandlerArgs&)>& run,
                                  int32_t value, int32_t first, int32_t count)
{
    // The handler runs in DSP slot 0 on a blank image, and `first` and `count` cut out the words
    // it wrote. `param` is not set here, so this suits handlers whose result depends on the value
    // alone.
    return WriterWords(
        [&](FXCoefImage& image) {
            FXParamHandlerArgs args;
            args.unit = 7;
            args.value = value;
            args.dspSlot = 0;
            args.image = &image;
            run(args);
        },
        first, count);
}

// The pre-EQ rows the instruments store (b0, b1, a1), for the gains the
// parameters reach (half-dB steps -30, 0, 30) and the rows beside unity.
struct ShelfRow {
    // Gain in half-dB steps, so 30 stands for +15 dB. Shelf looks rows up by this number.
    int32_t g;
    // Held as unsigned bit patterns in the order b0, b1, a1. The b1 values are negative when read
    // as signed words.
    uint32_t high[3];
    uint32_t low[3];
};
// From -30 to 0 the a1 column stays the same and the other two words carry the cut; above 0 it is
// a1 that moves. The rows at -1 and 1 catch a mistake at that change of rule.
constexpr ShelfRow kShelfRows[] = {
    {-30, {0x00203298, 0xfff6c160, 0x00690c00}, {0x007caa00, 0xff84c76a, 0x0077e294}},
    {-1, {0x00797b58, 0xff9d78a0, 0x00690c00}, {0x007fc5e4, 0xff87e350, 0x0077e294}},
    {0, {0x00800000, 0xff96f3f8, 0x00690c00}, {0x00800000, 0xff881d6a, 0x0077e294}},
    {1, {0x0086de30, 0xff915110, 0x0067d0b8}, {0x00803a34, 0xff87e6e6, 0x0078534e}},
    {30, {0x01fcdb40, 0xfe5e6468, 0x0024c050}, {0x00836cd8, 0xff84e828, 0x007e84b0}},
};
std::vector<int32_t> Shelf(int32_t g, bool high)
{
    // Just the five gains of the table can be asked for. Another gain records a failure and
    // returns an empty vector, so a caller that indexes the result must stay with the listed rows.
    for (const ShelfRow& r : kShelfRows)
        if (r.g == g) {
            const uint32_t* w = high ? r.high : r.low;
            return {static_cast<int32_t>(w[0]), static_cast<int32_t>(w[1]),
                    static_cast<int32_t>(w[2])};
        }
    ADD_FAILURE() << "no row " << g;
    return {};
}

using fxtest::ChainBandType;
std::vector<int32_t> Band(int32_t first, int32_t band, int32_t c, int32_t q, int32_t gain)
{
    // Takes Q and Gain as the parameters hold them and applies the same changes as the recipe, Q
    // plus 5 and gain doubled. The result is the five words a single band occupies.
    return WriterWords(
        [&](FXCoefImage& image) {
            FXWritePEQBandCoefs(image, 0, first, c, band, q + 5, 2 * gain, ChainBandType(band, c),
                                0);
        },
        first, 5);
}

class ChainedRecipes : public fxtest::NoWaitHarness {
protected:
    // Runs the check for every section of the kind, the member loaded into
    // the unit of kSlot.
    void ForEachSection(char kind,
                        const std::function<void(const ChainMember&, const ChainSection&)>& check)
    {
        // Counts the sections that were checked. Without it, a kind letter that matches no row
        // would let a test pass without running a single check.
        int32_t found = 0;
        for (const ChainMember& m : fxtest::ChainMembers())
            for (const ChainSection& s : m.sections) {
                if (s.kind != kind) continue;
                ++found;
                SCOPED_TRACE("type " + std::to_string(m.type) + " section " + kind);
                // The member is loaded anew for each section, so a check starts from the default
                // parameters and not from what an earlier check stored.
                Load(m.type, kSlot);
                check(m, s);
            }
        EXPECT_GT(found, 0);
    }
    std::vector<int32_t> Words(int32_t first, int32_t count) const
    {
        // Reads the slot's own image, with `first` counted from the start of that slot.
        return std::vector<int32_t>(Image(kSlot).coef + first, Image(kSlot).coef + first + count);
    }
    // Sends FXCmdApply straight to the parameter's handler.
    void Apply(int32_t type, int32_t param, int32_t value, int32_t loading, FXCoefImage& image)
    {
        // Goes past the library's Set, so a test can choose the loading flag and use a value
        // outside the parameter's range. The handler still sees the member loaded in kSlot as its
        // unit, but its words land in the caller's image.
        FXParamHandlerArgs args;
        args.unit = kSlot;
        args.param = static_cast<int16_t>(param);
        args.value = value;
        args.dspSlot = kSlot;
        args.image = &image;
        args.enabled = 1;
        args.loading = loading;
        FXEffectTable[type]->params[param]->spec->handler(FXCmdApply, args);
    }
    // Every transfer since the last step lies within first..last.
    void ExpectWithin(int32_t first, int32_t last)
    {
        const Log log = Transfers();
        // A handler that wrote nothing would satisfy the range check below without meeting it, so
        // an empty log is an error.
        EXPECT_FALSE(log.empty());
        for (const Transfer& t : log) {
            const int32_t word = t.address - kSlot * FXCoefWordCount;
            EXPECT_GE(word, first);
            // The last word of a transfer is its address plus its length minus 1, and it has to
            // lie inside the range as well: five words from d + 7 end exactly at d + 11.
            EXPECT_LE(word + static_cast<int32_t>(t.words.size()) - 1, last);
        }
    }
};

// ---------------------------------------------------------------------------
// Four-band EQ.

TEST_F(ChainedRecipes, EQTrimAndBands)
{
    ForEachSection('E', [&](const ChainMember&, const ChainSection& s) {
        const auto& p = s.params;
        const int32_t div = s.option;
        // The rows run in order and each one builds on the values the earlier ones stored. A trim
        // of 50 gives 536870911 with divisor 200 and 0x3fffffff with divisor 100.
        std::vector<SetCase> rows = {
            {"trim 50", p[0], 50, {At(kSlot, s.base, {static_cast<int32_t>(50LL * FS / div)})}},
            {"trim 100", p[0], 100, {At(kSlot, s.base, {static_cast<int32_t>(100LL * FS / div)})}},
        };
        // Default cutoff steps of the four bands. The Gain and Q rows below are designed with
        // them, because the cutoff has not been moved at that point.
        const int32_t defaults[4] = {6, 95, 60, 95};
        const int32_t moved[4] = {50, 200, 46, 44};
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t w = s.bandWord + 5 * k;
            // The order Gain, Q, Cutoff is part of the expected words. The Gain row still has the
            // default Q of 5, the Q row already has gain 6, and the Cutoff row has both new
            // values. Each change resends the band's five words.
            rows.push_back(
                {"gain", p[3 + 3 * k], 6, {At(kSlot, w, Band(w, k, defaults[k], 5, 6))}});
            rows.push_back({"Q", p[2 + 3 * k], 20, {At(kSlot, w, Band(w, k, defaults[k], 20, 6))}});
            rows.push_back(
                {"cutoff", p[1 + 3 * k], moved[k], {At(kSlot, w, Band(w, k, moved[k], 20, 6))}});
        }
        // Band 3 and band 4 change their type with the frequency; bands 1
        // and 2 keep theirs.
        const struct {
            // For band index 2 the frequency is (step + 3) x 100 Hz, so steps 8, 9 and 46 mean
            // 1100, 1200 and 4900 Hz and give types 1, 2 and 3. Band index 3 adds 5 instead, so
            // its edges are at 6, 7 and 44. The last two entries move the fixed bands far from
            // their defaults.
            int32_t band, cutoff;
        } edges[] = {{2, 8}, {2, 9}, {2, 46}, {3, 6}, {3, 7}, {3, 44}, {0, 98}, {1, 0}};
        for (const auto& e : edges) {
            // By now each band has Q 20 and gain 6 from the rows above, hence those two arguments.
            const int32_t w = s.bandWord + 5 * e.band;
            rows.push_back({"type edge",
                            p[1 + 3 * e.band],
                            e.cutoff,
                            {At(kSlot, w, Band(w, e.band, e.cutoff, 20, 6))}});
        }
        ExpectSets(kSlot, rows);

        // A typed "1" means 1 kHz, and each band has its own step for it. For the upper two, (7 +
        // 3) x 100 and (5 + 5) x 100 both give 1000 Hz.
        const int32_t kilohertz[4] = {98, 95, 7, 5};  // typed "1" in each band's scale
        std::vector<TypedCase> typed;
        for (int32_t k = 0; k < 4; ++k) {
            typed.push_back({"1", p[1 + 3 * k], kilohertz[k]});
            typed.push_back({"4.5", p[2 + 3 * k], 40});
            typed.push_back({"-7", p[3 + 3 * k], -7});
        }
        ExpectTyped(kSlot, typed);
    });
}

// While loading, Q and Gain write nothing; the Cutoff designs the band from
// the stored Q and Gain, so a block loads each band once and right.
TEST_F(ChainedRecipes, EQBandsLoadFromTheCutoff)
{
    ForEachSection('E', [&](const ChainMember& m, const ChainSection& s) {
        const auto& p = s.params;
        FXParamBlock block{};
        // Starts from the default block, so the parameters not set below keep valid values.
        ASSERT_TRUE(lib->GetDefaultBlock(m.type, block));
        const int32_t cutoffs[4] = {20, 300, 30, 100};
        // Cutoff, Q and Gain differ from band to band (Q 10 to 13, gain -2 to 1), so values taken
        // from a neighbouring band would give different words.
        for (int32_t k = 0; k < 4; ++k) {
            ASSERT_TRUE(lib->SetBlockParam(m.type, p[1 + 3 * k], block, cutoffs[k]));
            ASSERT_TRUE(lib->SetBlockParam(m.type, p[2 + 3 * k], block, 10 + k));
            ASSERT_TRUE(lib->SetBlockParam(m.type, p[3 + 3 * k], block, k - 2));
        }
        Load(m.type, kSlot, &block);
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t w = s.bandWord + 5 * k;
            // The whole band must be right after the load alone. If the cutoff handler used old Q
            // or Gain values, the five words would not match.
            EXPECT_EQ(Words(w, 5), Band(w, k, cutoffs[k], 10 + k, k - 2)) << "band " << k;
        }
        // Calls the Q and Gain handlers directly with the loading flag set, each on a new image,
        // so a single written word that is not 0 shows up.
        for (int32_t k = 0; k < 4; ++k)
            for (int32_t param : {p[2 + 3 * k], p[3 + 3 * k]}) {
                FXCoefImage image;
                image.BeginBatch(true);
                Apply(m.type, param, 3, 1, image);
                for (int32_t w = 0; w < FXCoefWordCount; ++w) EXPECT_EQ(image.coef[w], 0);
            }
    });
}

// ---------------------------------------------------------------------------
// Compressor and pre-EQ.

TEST_F(ChainedRecipes, Compressor)
{
    ForEachSection('C', [&](const ChainMember&, const ChainSection& s) {
        const int32_t a = s.base;
        const auto& p = s.params;
        // Attack 100 gives 200 / 100000 of full scale and Attack 1 gives 4259 / 100000.
        // Sensitivity sets two words in two separate transfers: at 50 they are 60 and 180
        // thousandths of full scale, at 75 they are 35 and 350.
        ExpectSets(kSlot, {
                              {"attack 100", p[1], 100, {At(kSlot, a, {4294967})}},
                              {"attack 1", p[1], 1, {At(kSlot, a, {91461328})}},
                              {"output level 35 in Q31", p[2], 35, {At(kSlot, a + 3, {751619276})}},
                              {"output level 100", p[2], 100, {At(kSlot, a + 3, {FS})}},
                              {"output level 0", p[2], 0, {At(kSlot, a + 3, {0})}},
                              {"sensitivity 50",
                               p[0],
                               50,
                               {At(kSlot, a + 1, {128849018}), At(kSlot, a + 2, {386547056})}},
                              {"sensitivity 75",
                               p[0],
                               75,
                               {At(kSlot, a + 1, {75161927}), At(kSlot, a + 2, {751619276})}},
                          });
    });
}

TEST_F(ChainedRecipes, PreEQShelvesAreOneTransferEach)
{
    ForEachSection('Q', [&](const ChainMember&, const ChainSection& s) {
        const int32_t t = s.base;
        const auto& p = s.params;
        // A gain in dB is doubled to find its row. Each shelf sends b0, b1 and a1 together, the
        // low one from t + 1 and the high one from t + 4. The zero rows come after the others, so
        // unity is reached by a change and not just left over from the load.
        ExpectSets(kSlot,
                   {
                       {"trim 50", p[0], 50, {At(kSlot, t, {0x3fffffff})}},
                       {"low +15 dB is row 30", p[1], 15, {At(kSlot, t + 1, Shelf(30, false))}},
                       {"low -15 dB is row -30", p[1], -15, {At(kSlot, t + 1, Shelf(-30, false))}},
                       {"low 0 is unity", p[1], 0, {At(kSlot, t + 1, Shelf(0, false))}},
                       {"high -15 dB is row -30", p[2], -15, {At(kSlot, t + 4, Shelf(-30, true))}},
                       {"high +15 dB is row 30", p[2], 15, {At(kSlot, t + 4, Shelf(30, true))}},
                       {"high 0 is unity", p[2], 0, {At(kSlot, t + 4, Shelf(0, true))}},
                   });
    });
}

TEST_F(ChainedRecipes, ShelfTablesHoldTheStoredRowsAndClamp)
{
    // First the listed rows are compared exactly, both shelves at each gain.
    for (const ShelfRow& r : kShelfRows) {
        SCOPED_TRACE(r.g);
        const FXChainShelfRow high = FXChainHighShelfRow(r.g);
        const FXChainShelfRow low = FXChainLowShelfRow(r.g);
        EXPECT_EQ(high.b0, r.high[0]);
        EXPECT_EQ(high.b1, r.high[1]);
        EXPECT_EQ(high.a1, r.high[2]);
        EXPECT_EQ(low.b0, r.low[0]);
        EXPECT_EQ(low.b1, r.low[1]);
        EXPECT_EQ(low.a1, r.low[2]);
    }
    // Every row within 11 (high) and 2 (low) units of the rule, on multiples
    // of 8 and 2.
    const double pi = 3.14159265358979323846;
    for (int32_t g = -30; g <= 30; ++g) {
        SCOPED_TRACE(g);
        for (const bool high : {true, false}) {
            // The usual bilinear design: the corner, 1500 Hz for the high shelf and 500 Hz for the
            // low one, is prewarped with the tangent at 48000 Hz.
            const double K = std::tan(pi * (high ? 1500.0 : 500.0) / 48000.0);
            // With g in half-dB steps, g / 40 is the gain in dB divided by 20. So g = 30 gives
            // 10^0.75, about 5.62, the linear factor for +15 dB.
            const double V = std::pow(10.0, g / 40.0);
            double z, a1, b0;
            if (high) {
                // A cut moves the zero and leaves the pole a1 in place; a boost moves the pole and
                // leaves the zero. At g = 0 both are equal and cancel.
                z = g < 0 ? (1 - K / V) / (1 + K / V) : (1 - K) / (1 + K);
                a1 = g < 0 ? (1 - K) / (1 + K) : (1 - V * K) / (1 + V * K);
                // This factor makes the gain 1 at zero frequency, so a high shelf leaves the lows
                // unchanged.
                b0 = (1 - a1) / (1 - z);
            } else {
                z = g < 0 ? (1 - V * K) / (1 + V * K) : (1 - K) / (1 + K);
                a1 = g < 0 ? (1 - K) / (1 + K) : (1 - K / V) / (1 + K / V);
                // Here the signs are the other way round, which makes the gain 1 at half the
                // sampling rate, so a low shelf leaves the highs unchanged.
                b0 = (1 + a1) / (1 + z);
            }
            // Scaled by 2^23, so a coefficient of 1.0 becomes 0x00800000. The middle word carries
            // the zero with a minus sign.
            const double rule[3] = {b0 * 8388608.0, -b0 * z * 8388608.0, a1 * 8388608.0};
            const FXChainShelfRow row = high ? FXChainHighShelfRow(g) : FXChainLowShelfRow(g);
            const uint32_t stored[3] = {row.b0, row.b1, row.a1};
            for (int32_t i = 0; i < 3; ++i) {
                // The stored pattern is read as signed before it is compared, because b1 is
                // negative and would otherwise be off by 2^32.
                const auto v = static_cast<int32_t>(stored[i]);
                EXPECT_LE(std::abs(v - rule[i]), high ? 11.0 : 2.0) << "word " << i;
                EXPECT_EQ(v % (high ? 8 : 2), 0) << "word " << i;
            }
        }
    }
    // Gains beyond the rows take the end rows.
    EXPECT_EQ(FXChainHighShelfRow(31).b0, 0x01fcdb40u);
    // Gain -40 returns b1 of row -30, just as 31 above returns b0 of row 30.
    EXPECT_EQ(FXChainLowShelfRow(-40).b1, 0xff84c76au);

    // Inside a held batch the three words only join it.
    FXCoefImage image;
    // Opens the batch before the writers run. They share the image with the caller, so they must
    // not end a batch they did not begin.
    image.BeginBatch(true);
    FXParamHandlerArgs args;
    args.dspSlot = 0;
    args.image = &image;
    // The gain 99 is beyond the table and lands on row 30. The low shelf fills words 5 to 7 and
    // the high shelf 8 to 10, so the two triples lie side by side for one comparison.
    FXWriteLowEQGain3(args, 99, 5);
    FXWriteHighEQGain3(args, -1, 8);
    // The batch is still held after both writers.
    EXPECT_EQ(image.batch, 1);
    EXPECT_EQ(std::vector<int32_t>(image.coef + 5, image.coef + 11),
              (std::vector<int32_t>{Shelf(30, false)[0], Shelf(30, false)[1], Shelf(30, false)[2],
                                    Shelf(-1, true)[0], Shelf(-1, true)[1], Shelf(-1, true)[2]}));
}

// ---------------------------------------------------------------------------
// Limiter and exciter.

TEST_F(ChainedRecipes, Limiter)
{
    ForEachSection('L', [&](const ChainMember&, const ChainSection& s) {
        const int32_t g = s.base;
        const auto& p = s.params;  // Ratio, Threshold, Attack, Release, Gain Adjust
        // Threshold 0 takes the first table entry, 0x7fffff, times 256. Gain adjust +24 takes the
        // same entry unscaled, and +5 lies 19 entries further on, at 941217. The lowest gain
        // setting, -39, gives 0 and not a small table value, and the highest ratio step, 131,
        // gives 0 as well.
        ExpectSets(kSlot,
                   {
                       {"threshold 0", p[1], 0, {At(kSlot, g + 3, {0x7fffff00})}},
                       {"threshold -40", p[1], -40, {At(kSlot, g + 3, {83886 * 256})}},
                       {"threshold -25", p[1], -25, {At(kSlot, g + 3, {FXDecibelTable[25] * 256})}},
                       {"gain adjust 24", p[4], 24, {At(kSlot, g + 4, {0x7fffff})}},
                       {"gain adjust 5", p[4], 5, {At(kSlot, g + 4, {941217})}},
                       {"gain adjust -39 is silence", p[4], -39, {At(kSlot, g + 4, {0})}},
                       {"release", p[3], 30, {At(kSlot, g, {FXReleaseWord(30)})}},
                       {"attack", p[2], 40, {At(kSlot, g + 1, {FXAttackWord(40)})}},
                       {"ratio infinity", p[0], 131, {At(kSlot, g + 2, {0})}},
                       {"ratio 3.5", p[0], 25, {At(kSlot, g + 2, {FXRatioWord(25)})}},
                   });
        // The threshold accepts its number with or without the minus sign: "25" and "-25" both
        // give -25. The ratio is typed as shown, and 3.5 maps to step 25.
        ExpectTyped(kSlot,
                    {{"25", p[1], -25}, {"-25", p[1], -25}, {"3.5", p[0], 25}, {"-7", p[4], -7}});
        // The texts at the ends of the ranges are words for infinity, matching the two words of 0
        // checked above.
        EXPECT_EQ(Text(kSlot, p[4], -39), "-Inf");
        EXPECT_EQ(Text(kSlot, p[4], 5), "+5");
        EXPECT_EQ(Text(kSlot, p[0], 131), "Inf : 1");
    });
}

TEST_F(ChainedRecipes, Exciter)
{
    ForEachSection('X', [&](const ChainMember&, const ChainSection& s) {
        const int32_t e = s.base;
        // Emphasis 0 still gives 256, and 70 gives 256 + 1792 = 2048. The value 15 lies between
        // two tens and shows that the fraction is kept. Blend is signed, and -100 reaches -FS, not
        // the lowest 32-bit value.
        ExpectSets(kSlot, {
                              {"emphasis 0", s.params[1], 0, {At(kSlot, e, {256})}},
                              {"emphasis 70", s.params[1], 70, {At(kSlot, e, {2048})}},
                              {"emphasis 20", s.params[1], 20, {At(kSlot, e, {768})}},
                              {"emphasis 15", s.params[1], 15, {At(kSlot, e, {640})}},
                              {"blend -100", s.params[0], -100, {At(kSlot, e + 1, {-FS})}},
                              {"blend 50", s.params[0], 50, {At(kSlot, e + 1, {0x3fffffff})}},
                          });
    });
}

// ---------------------------------------------------------------------------
// Wah and amplifier.

TEST_F(ChainedRecipes, WahWords)
{
    ForEachSection('W', [&](const ChainMember&, const ChainSection& s) {
        const int32_t r = s.base;
        const auto& p =
            s.params;  // Bottom, Top, Sweep, pedal Src, LFO, Resonance, LPF, Wet/Dry, Src, Amt
        // Bottom and top are set before the mode loop. With 10 and 60 the base word is 90 percent
        // of 0x7ffe0000 and the span is 50 percent of full scale.
        ASSERT_TRUE(Set(kSlot, p[0], 10));
        ASSERT_TRUE(Set(kSlot, p[1], 60));
        const int32_t w0 = static_cast<int32_t>(90LL * 0x7ffe0000 / 100);
        const int32_t span = Pct(50);
        for (int32_t mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(mode);
            // Changing the mode has to move the span to its new word and clear the old one, so the
            // three words are checked after each step.
            ASSERT_TRUE(Set(kSlot, p[2], mode));
            EXPECT_EQ(Word(kSlot, r), w0);
            EXPECT_EQ(Word(kSlot, r + 3), mode == 0 ? span : 0);
            EXPECT_EQ(Word(kSlot, r + 2), mode == 1 ? span : 0);
            EXPECT_EQ(Word(kSlot, r + 4), mode == 2 ? span : 0);
            FXCoefImage ref;
            ref.BeginBatch(true);
            // The response words come from the shared writer, run on a reference image with the
            // same offsets. The test therefore proves the wiring and not the values themselves.
            FXWriteWahResponse(ref, 0, mode, 100, r + 5, r - 1);
            EXPECT_EQ(Word(kSlot, r + 5), ref.coef[r + 5]);
            EXPECT_EQ(Word(kSlot, r - 1), ref.coef[r - 1]);
        }
        // The loop ended in mode 2, so the new span shows up in r + 4: 80 - 10 = 70 percent.
        ASSERT_TRUE(Set(kSlot, p[1], 80));  // the top alone rewrites the range
        EXPECT_EQ(Word(kSlot, r + 4), Pct(70));
        const auto lfo = HandlerWords(
            [](FXParamHandlerArgs& a) { FXHandleLfoFreq(FXCmdApply, a, 0); }, 100, 0, 1);
        // The chain's wet level is written as 0 for a disabled slot. The 50 percent expected for
        // the wah's level below shows that it behaves differently.
        Slot(kSlot).enabled = 0;  // the wah's own wet level has no enabled test
        ExpectSets(kSlot, {
                              {"LFO", p[4], 100, {At(kSlot, r + 6, lfo)}},
                              {"resonance 70", p[5], 70, {At(kSlot, r + 7, {-1503238552})}},
                              {"LPF off", p[6], 0, {At(kSlot, r + 8, {0})}},
                              {"LPF on", p[6], 1, {At(kSlot, r + 8, {FS})}},
                              {"wah wet/dry 50", p[7], 50, {At(kSlot, r + 9, {0x3fffffff})}},
                          });
        EXPECT_EQ(Text(kSlot, p[2], 1), "D-mod");
    });
}

TEST_F(ChainedRecipes, WahPedalOnlyInDmod)
{
    ForEachSection('W', [&](const ChainMember&, const ChainSection& s) {
        const int32_t r = s.base;
        const auto& p = s.params;
        ASSERT_TRUE(Set(kSlot, p[0], 20));
        ASSERT_TRUE(Set(kSlot, p[1], 70));
        // The pedal has its own Src, whose default is 10. It is separate from the Src at role 8,
        // which steers the wah's wet level.
        const int32_t pedalSource = Value(kSlot, p[3]);
        EXPECT_EQ(pedalSource, 10);
        // Outside D-mod the right source must still produce no transfer.
        for (int32_t mode : {0, 2}) {
            ASSERT_TRUE(Set(kSlot, p[2], mode));
            Forget();
            Modulate(kSlot, pedalSource, 64);
            EXPECT_TRUE(Transfers().empty()) << "mode " << mode;
        }
        ASSERT_TRUE(Set(kSlot, p[2], 1));
        // The expected word is worked out with the same value, 64, and the same range, 20 to 70,
        // that were set above.
        const auto pedal = WriterWords(
            [&](FXCoefImage& image) { FXModulateWahPedal(image, 0, 64, 20, 70, r + 1); }, r + 1, 1);
        Forget();
        Modulate(kSlot, pedalSource, 64);
        EXPECT_EQ(Transfers(), (Log{At(kSlot, r + 1, pedal)}));

        // The wah's wet level follows only its own Src.
        ASSERT_TRUE(Set(kSlot, p[8], 3));
        ASSERT_TRUE(Set(kSlot, p[9], -50));
        Forget();
        Modulate(kSlot, 3, 127);
        EXPECT_EQ(Transfers(), (Log{At(kSlot, r + 9, {Pct(50)})}));
    });
}

TEST_F(ChainedRecipes, AmplifierType)
{
    ForEachSection('A', [&](const ChainMember&, const ChainSection& s) {
        // Type 0 is the default, so it comes after the other two and has to restore its own words
        // in place of theirs.
        for (int32_t type : {1, 2, 0}) {
            SCOPED_TRACE(type);
            ASSERT_TRUE(Set(kSlot, s.params[0], type));
            const int32_t l = s.base;
            // The comparison covers 31 words from the section's base: the first word and the block
            // behind it, which the handler receives as separate addresses.
            EXPECT_EQ(Words(l, 31), HandlerWords(
                                        [l](FXParamHandlerArgs& a) {
                                            FXHandleAmplifierType(FXCmdApply, a, l, l + 1);
                                        },
                                        type, l, 31));
        }
        EXPECT_EQ(Text(kSlot, s.params[0], 0), "SS");
        EXPECT_EQ(Text(kSlot, s.params[0], 1), "EL84");
        EXPECT_EQ(Text(kSlot, s.params[0], 2), "6L6");
    });
}

// ---------------------------------------------------------------------------
// Overdrive.

TEST_F(ChainedRecipes, OverdriveWords)
{
    ForEachSection('O', [&](const ChainMember& m, const ChainSection& s) {
        const int32_t d = s.base;
        const auto& p = s.params;
        // Expected low-band words for a cutoff step and a gain in dB. The gain is doubled for the
        // shared writer, as in the recipe.
        const auto lowEQ = [d](int32_t cutoff, int32_t gain) {
            return WriterWords(
                [&](FXCoefImage& image) { FXWriteODLowEQCoefs(image, 0, d + 4, cutoff, 2 * gain); },
                d + 4, 3);
        };
        // The low Gain row still uses the default cutoff step 4. The gain of 6 it stores is needed
        // again when the cutoff moves below.
        ExpectSets(kSlot, {
                              {"drive 50", p[1], 50, {At(kSlot, d, {0x3fffffff})}},
                              {"output level 50", p[2], 50, {At(kSlot, d - 6, {0x3fffffff})}},
                              {"output level 10", p[2], 10, {At(kSlot, d - 6, {0x0ccccccc})}},
                              {"low gain", p[4], 6, {At(kSlot, d + 4, lowEQ(4, 6))}},
                          });
        ASSERT_TRUE(Set(kSlot, p[3], 10));
        // The new cutoff must pick up the stored gain of 6, so all three words are designed again.
        EXPECT_EQ(Words(d + 4, 3), lowEQ(10, 6));
        ASSERT_TRUE(Set(kSlot, p[0], 1));
        // The drive mode sets three neighbouring words: a pair of switches that trade places and a
        // third word with one value per mode. Going to Hi-Gain and back checks both directions.
        EXPECT_EQ(Words(d + 1, 3), (std::vector<int32_t>{0, FS, 0x2e140000}));
        EXPECT_EQ(Text(kSlot, p[0], 1), "Hi-Gain");
        ASSERT_TRUE(Set(kSlot, p[0], 0));
        EXPECT_EQ(Words(d + 1, 3), (std::vector<int32_t>{FS, 0, 0x1ccc0000}));
        EXPECT_EQ(Text(kSlot, p[0], 0), "Overdrive");
        // For each mid band, i runs through Cutoff, Q and Gain. The values are not compared here;
        // the test makes sure that each parameter writes something and that it stays within its
        // band's five words, d + 7 to d + 11 or d + 12 to d + 16.
        for (int32_t i = 0; i < 3; ++i) {
            Forget();
            ASSERT_TRUE(Set(kSlot, p[5 + i], i == 0 ? 20 : 6));
            ExpectWithin(d + 7, d + 11);
            Forget();
            ASSERT_TRUE(Set(kSlot, p[8 + i], i == 0 ? 20 : 6));
            ExpectWithin(d + 12, d + 16);
        }
        // The low Gain writes nothing while loading.
        FXCoefImage image;
        image.BeginBatch(true);
        // The gain handler is called with the loading flag set on a blank image, which must remain
        // 0.
        Apply(m.type, p[4], 9, 1, image);
        for (int32_t w = 0; w < FXCoefWordCount; ++w) EXPECT_EQ(image.coef[w], 0);
    });
}

TEST_F(ChainedRecipes, OverdriveOutputLevelModulationStaysInRange)
{
    ForEachSection('O', [&](const ChainMember&, const ChainSection& s) {
        const int32_t d = s.base;
        const auto& p = s.params;
        // Role 11 is the source and role 12 the amount of this level's own modulation.
        ASSERT_TRUE(Set(kSlot, p[11], 4));
        const struct {
            int32_t level, amount, value, words;
        } rows[] = {
            {40, 50, 127, 0x3fffffff},  // 90, limited to 50
            {10, 50, 127, 0x3fffffff},
            {10, -50, 127, 0},      // -40, limited to 0
            {10, 25, 64, Pct(22)},  // 10 + 64 x 25 / 127
        };
        for (const auto& r : rows) {
            ASSERT_TRUE(Set(kSlot, p[2], r.level));
            ASSERT_TRUE(Set(kSlot, p[12], r.amount));
            Forget();
            Modulate(kSlot, 4, r.value);
            EXPECT_EQ(Transfers(), (Log{At(kSlot, d - 6, {r.words})}));
        }
        Forget();
        // Source 5 is not the one selected above, so the level must stay as it is.
        Modulate(kSlot, 5, 127);
        EXPECT_TRUE(Transfers().empty());
    });
}

// ---------------------------------------------------------------------------
// Chorus/flanger and phaser.

TEST_F(ChainedRecipes, ChorusFlanger)
{
    ForEachSection('F', [&](const ChainMember& m, const ChainSection& s) {
        const int32_t f = s.base;
        const auto& p =
            s.params;  // Delay, Waveform, LFO, Depth, Feedback, Wet/Dry, Output Mode, Src, Amt
        // The rate and delay words come from the shared handlers, run at word 0 of a blank image.
        // Comparing them at f and f + 4 shows that the section passes the right value and address.
        const auto lfo = HandlerWords(
            [](FXParamHandlerArgs& a) { FXHandleLfoFreq(FXCmdApply, a, 0); }, 100, 0, 1);
        const auto delay = HandlerWords(
            [](FXParamHandlerArgs& a) { FXHandleFlangerDelay(FXCmdApply, a, 0); }, 500, 0, 1);
        // clang-format off
        std::vector<SetCase> rows = {
            {"LFO", p[2], 100, {At(kSlot, f, lfo)}},
            {"waveform", p[1], 1, {At(kSlot, f + 1, {0, FS})}},
            {"depth", p[3], 70, {At(kSlot, f + 3, {static_cast<int32_t>(static_cast<uint32_t>(FXCalcModDepth(70)) << 8)})}},
            {"delay", p[0], 500, {At(kSlot, f + 4, delay)}},
            {"feedback -50", p[4], -50, {At(kSlot, f + 12, {-1073741823})}},
            {"wet/dry 30", p[5], 30, {At(kSlot, f + 13, {966367641}), At(kSlot, f + 15, {1825361099})}},
        };
        // clang-format on
        if (p[6] >= 0) {
            // Inverted is the normal word negated, 0xc0000000 against 0x40000000. Inverted is
            // tested first, so the return to normal is a change.
            rows.push_back({"output inverted",
                            p[6],
                            1,
                            {At(kSlot, f + 14, {static_cast<int32_t>(0xc0000000u)})}});
            rows.push_back({"output normal", p[6], 0, {At(kSlot, f + 14, {0x40000000})}});
        }
        ExpectSets(kSlot, rows);
        // Typed fractions are dropped, not rounded: "50.7" gives 50 and "30.9" gives 30.
        ExpectTyped(kSlot, {{"50.7", p[3], 50}, {"-50", p[4], -50}, {"30.9", p[5], 30}});
        if (p[6] >= 0) {
            EXPECT_EQ(Text(kSlot, p[6], 0), "Normal");
            EXPECT_EQ(Text(kSlot, p[6], 1), m.inverted);
        } else {
            EXPECT_EQ(Word(kSlot, f + 14), 0);  // no Output Mode: the word keeps its initial value
        }
    });
}

TEST_F(ChainedRecipes, Phaser)
{
    ForEachSection('P', [&](const ChainMember& m, const ChainSection& s) {
        const int32_t f = s.base;
        const auto& p =
            s.params;  // Waveform, LFO, Manual, Depth, Resonance, Wet/Dry, Output Mode, Src, Amt
        const auto lfo = HandlerWords(
            [](FXParamHandlerArgs& a) { FXHandleLfoFreq(FXCmdApply, a, 0); }, 60, 0, 1);
        // clang-format off
        std::vector<SetCase> rows = {
            {"LFO", p[1], 60, {At(kSlot, f, lfo)}},
            {"waveform", p[0], 1, {At(kSlot, f + 1, {0, FS})}},
            {"manual 90", p[2], 90, {At(kSlot, f + 3, {1932735282})}},
            {"depth", p[3], 70, {At(kSlot, f + 4, {FXCalcDepthCoef(70)})}},
            {"resonance 40", p[4], 40, {At(kSlot, f + 6, {858993458})}},
            {"wet/dry 30", p[5], 30, {At(kSlot, f + 7, {966367641}), At(kSlot, f + 9, {1825361099})}},
        };
        // clang-format on
        if (p[6] >= 0) {
            rows.push_back({"output inverted",
                            p[6],
                            1,
                            {At(kSlot, f + 8, {static_cast<int32_t>(0xc0000000u)})}});
            rows.push_back({"output normal", p[6], 0, {At(kSlot, f + 8, {0x40000000})}});
        }
        ExpectSets(kSlot, rows);
        ExpectTyped(kSlot, {{"30.9", p[3], 30}, {"12", p[2], 12}});
        // Word f + 5 lies between depth and resonance and belongs to no parameter, so it is still
        // 0 after the steps above.
        EXPECT_EQ(Word(kSlot, f + 5), 0);
        if (p[6] >= 0) {
            EXPECT_EQ(Text(kSlot, p[6], 0), "Normal");
            EXPECT_EQ(Text(kSlot, p[6], 1), m.inverted);
        } else {
            EXPECT_EQ(Word(kSlot, f + 8), 0);
        }
    });
}

// The crossfade modulation of both: g = Wet/Dry + value x Amt / 127 in
// -100..100, on the wet and dry words.
TEST_F(ChainedRecipes, ChorusAndPhaserWetModulation)
{
    for (char kind : {'F', 'P'}) {
        ForEachSection(kind, [&](const ChainMember&, const ChainSection& s) {
            const auto& p = s.params;
            // The offsets of the wet and dry words are all that differs between the two kinds
            // here; the roles of Wet/Dry, Src and Amt are the same.
            const int32_t wet = s.base + (kind == 'F' ? 13 : 7);
            const int32_t dry = s.base + (kind == 'F' ? 15 : 9);
            // In types 106 and 107 one section has no Src. Other sections of the member may still
            // answer some source, so the log may hold transfers, but none may address this
            // section's wet or dry word.
            if (p[7] < 0) {
                Forget();
                for (int32_t source = 0; source < 38; ++source) Modulate(kSlot, source, 127);
                for (const Transfer& t : Transfers()) {
                    EXPECT_NE(t.address, kSlot * FXCoefWordCount + wet);
                    EXPECT_NE(t.address, kSlot * FXCoefWordCount + dry);
                }
                // Leaves the check for this section alone; ForEachSection goes on with the next
                // member.
                return;
            }
            ASSERT_TRUE(Set(kSlot, p[7], 3));
            const struct {
                int32_t wetDry, amount, wetWord, dryWord;
            } rows[] = {
                {-50, 100, 1610612735, 1610612735},  // 50
                {50, 100, FS, 0},                    // 150, limited to 100
                {-50, -100, -FS, 0},                 // -150, limited to -100
            };
            for (const auto& r : rows) {
                ASSERT_TRUE(Set(kSlot, p[5], r.wetDry));
                ASSERT_TRUE(Set(kSlot, p[8], r.amount));
                Forget();
                Modulate(kSlot, 3, 127);
                // The wet word is expected before the dry word, in two transfers.
                EXPECT_EQ(Transfers(),
                          (Log{At(kSlot, wet, {r.wetWord}), At(kSlot, dry, {r.dryWord})}));
            }
        });
    }
}

// ---------------------------------------------------------------------------
// Multitap delay.

TEST_F(ChainedRecipes, MultitapDelay)
{
    ForEachSection('M', [&](const ChainMember&, const ChainSection& s) {
        const int32_t m = s.base;
        const auto& p = s.params;  // Tap1, Tap2, Tap1 Level, Feedback, High Damp, Wet/Dry, Src, Amt
        // One delay word for a time, worked by the shared handler at word 0. Both taps are
        // compared with it, at m + 5 and m + 6.
        const auto tap = [](int32_t v) {
            return HandlerWords([](FXParamHandlerArgs& a) { FXHandleDelayTime(FXCmdApply, a, 0); },
                                v, 0, 1);
        };
        // High Damp is inverted, so 0 gives full scale and 100 gives 0. At 50 the word is
        // 1073741824, since the truncated half is subtracted from full scale. Feedback keeps its
        // sign.
        ExpectSets(kSlot, {
                              {"wet/dry 30 is the crossfade",
                               p[5],
                               30,
                               {At(kSlot, m, {966367641}), At(kSlot, m + 1, {1825361099})}},
                              {"feedback -40", p[3], -40, {At(kSlot, m + 3, {-858993458})}},
                              {"high damp 50", p[4], 50, {At(kSlot, m + 4, {1073741824})}},
                              {"high damp 0", p[4], 0, {At(kSlot, m + 4, {FS})}},
                              {"high damp 100", p[4], 100, {At(kSlot, m + 4, {0})}},
                              {"tap1 time", p[0], 4000, {At(kSlot, m + 5, tap(4000))}},
                              {"tap2 time", p[1], 12000, {At(kSlot, m + 6, tap(12000))}},
                              {"tap1 level 60", p[2], 60, {At(kSlot, m + 7, {1288490188})}},
                          });
        // No parameter of the section writes this word, so it keeps its initial 0.
        EXPECT_EQ(Word(kSlot, m + 2), 0);
        // The four own handlers: a decimal text keeps its whole part (in
        // "P4EQ - Mt. Delay" through the fixed-point parser, elsewhere as an
        // integer).
        ExpectTyped(kSlot,
                    {{"50.7", p[2], 50}, {"-12", p[3], -12}, {"7", p[4], 7}, {"30", p[5], 30}});

        // The modulation writes the linear pair, not the handler's curve.
        ASSERT_TRUE(Set(kSlot, p[6], 3));
        ASSERT_TRUE(Set(kSlot, p[7], 50));
        Forget();
        Modulate(kSlot, 3, 127);  // 30 + 50
        // At 80 the pair is 0.8 and 0.2 of full scale in one transfer, where the Wet/Dry handler
        // sends two.
        EXPECT_EQ(Transfers(), (Log{At(kSlot, m, {1717986917}), At(kSlot, m + 1, {429496729})}));
        ASSERT_TRUE(Set(kSlot, p[7], -100));
        Forget();
        Modulate(kSlot, 3, 127);  // negative: 0
        // The sum 30 - 100 is held at 0, so the delay is silent and dry is at full scale. Unlike
        // the chorus and phaser, this section does not take negative levels.
        EXPECT_EQ(Transfers(), (Log{At(kSlot, m, {0}), At(kSlot, m + 1, {FS})}));
    });
}

// ---------------------------------------------------------------------------
// Decimator and tremolo.

TEST_F(ChainedRecipes, Decimator)
{
    ForEachSection('D', [&](const ChainMember& m, const ChainSection&) {
        // The default rate is 120 already, so the detour over 240 makes the second Set a change.
        ASSERT_TRUE(Set(kSlot, 1, 240));
        ASSERT_TRUE(Set(kSlot, 1, 120));
        EXPECT_EQ(Word(kSlot, 4), 0x20000000);
        // Word 6 depends on two parameters, Pre LPF and the rate. With the filter on and the rate
        // at 120 it is 360 / 480 of full scale.
        EXPECT_EQ(Word(kSlot, 6), 0x5fffffff);
        ASSERT_TRUE(Set(kSlot, 0, 0));
        EXPECT_EQ(Word(kSlot, 6), 0);
        // Changing the rate while Pre LPF is off must leave word 6 at 0.
        ASSERT_TRUE(Set(kSlot, 1, 240));
        EXPECT_EQ(Word(kSlot, 6), 0);  // Pre LPF off
        // Switching the filter on takes the rate stored in the meantime: 240 / 480 of full scale.
        ASSERT_TRUE(Set(kSlot, 0, 1));
        EXPECT_EQ(Word(kSlot, 6), static_cast<int32_t>(240LL * FS / 480));
        ASSERT_TRUE(Set(kSlot, 1, 480));
        // At the top rate the fraction reaches 2^31, which shows as the lowest signed value, and
        // the filter word falls to 0 because 480 - 480 is 0 even with the filter on.
        EXPECT_EQ(Word(kSlot, 4), static_cast<int32_t>(0x80000000u));
        EXPECT_EQ(Word(kSlot, 6), 0);
        ExpectSets(
            kSlot,
            {
                {"resolution 24", 3, 24, {At(kSlot, 5, {static_cast<int32_t>(0xffffff00u)})}},
                {"resolution 4", 3, 4, {At(kSlot, 5, {static_cast<int32_t>(0xf0000000u)})}},
                {"resolution 12", 3, 12, {At(kSlot, 5, {static_cast<int32_t>(0xfff00000u)})}},
                {"high damp 58", 2, 58, {At(kSlot, 7, {1245540515})}},
                {"output level 50", 4, 50, {At(kSlot, 8, {0x3fffffff})}},
            });
        // Resolutions outside the range are brought to its ends.
        for (const auto& [value, word] :
             {std::pair<int32_t, uint32_t>{3, 0xf0000000u}, {25, 0xffffff00u}}) {
            FXCoefImage image;
            image.BeginBatch(true);
            // The handler is called directly with values just outside 4 to 24. It limits them
            // itself: 3 gives the mask of 4 bits, and 25 the mask of 24.
            Apply(m.type, 3, value, 0, image);
            EXPECT_EQ(image.coef[5], static_cast<int32_t>(word));
        }
        // A step is 100 Hz. Small numbers are read as kHz ("12" and "48") and large ones as Hz
        // ("12000" and "1000"), so "12" and "12000" both reach step 120. The text "0.5" yields no
        // value.
        ExpectTyped(kSlot, {{"12", 1, 120},
                            {"12.00k", 1, 120},
                            {"12000", 1, 120},
                            {"48", 1, 480},
                            {"1000", 1, 10},
                            {"0.5", 1, std::nullopt}});
        EXPECT_EQ(Text(kSlot, 1, 120), "12.00k");
        EXPECT_EQ(Text(kSlot, 1, 125), "12.50k");
        EXPECT_EQ(Text(kSlot, 1, 10), "1.00k");
        EXPECT_EQ(Text(kSlot, 0, 1), "On");
    });
    FXTextBuffer out;
    // Calls the formatter on its own for step 5, or 500 Hz, which is printed without the "k" that
    // step 10 already gets.
    FXChainFormatSamplingFreq(out, 5, FXFormatContext{});
    EXPECT_STREQ(out.Text(), "500");
}

TEST_F(ChainedRecipes, Tremolo)
{
    ForEachSection('T', [&](const ChainMember&, const ChainSection& s) {
        const auto& p = s.params;
        const auto lfo = HandlerWords(
            [](FXParamHandlerArgs& a) { FXHandleLfoFreq(FXCmdApply, a, 0); }, 100, 0, 1);
        // The five waveform words travel in one transfer, so a change of waveform sets the new
        // word and clears the old one together. The first row leaves the default, Vintage.
        ExpectSets(kSlot, {
                              {"triangle", p[0], 0, {At(kSlot, 34, {FS, 0, 0, 0, 0})}},
                              {"down", p[0], 4, {At(kSlot, 34, {0, 0, 0, 0, FS})}},
                              {"vintage", p[0], 2, {At(kSlot, 34, {0, 0, FS, 0, 0})}},
                              {"shape -50", p[1], -50, {At(kSlot, 39, {-1073741823})}},
                              {"LFO", p[2], 100, {At(kSlot, 40, lfo)}},
                              {"depth 100", p[3], 100, {At(kSlot, 41, {FS})}},
                          });
        // The order matches the words: name v belongs to the waveform that puts full scale in word
        // 34 + v.
        const char* names[] = {"Triangle", "Sine", "Vintage", "Up", "Down"};
        for (int32_t v = 0; v < 5; ++v) EXPECT_EQ(Text(kSlot, p[0], v), names[v]);
    });
}

// A section's own wet level ("[O] Wet/Dry:"): no enabled test, modulated
// linearly without a dry word.
TEST_F(ChainedRecipes, SectionLevel)
{
    ForEachSection('V', [&](const ChainMember&, const ChainSection& s) {
        // With the slot disabled, the word is still expected at 50 percent, where the chain's own
        // Wet/Dry would write 0.
        Slot(kSlot).enabled = 0;
        ExpectSets(kSlot,
                   {{"50 while disabled", s.params[0], 50, {At(kSlot, s.base, {0x3fffffff})}}});
        // Enabled again before the modulation, which is checked for an enabled slot.
        Slot(kSlot).enabled = 1;
        ASSERT_TRUE(Set(kSlot, s.params[1], 3));
        ASSERT_TRUE(Set(kSlot, s.params[2], -100));
        Forget();
        Modulate(kSlot, 3, 127);
        // The sum 50 - 100 is held at 0. A single transfer is expected, which also shows that no
        // dry word follows.
        EXPECT_EQ(Transfers(), (Log{At(kSlot, s.base, {0})}));
    });
}

}  // namespace
