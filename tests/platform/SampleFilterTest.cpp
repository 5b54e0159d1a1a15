/*
 * Checks the sample decoder from the bottom up: first the value of a single signed code, then
 * whole buffers run through the two-coefficient feedback filter, then the initial contents of a
 * filter record. The code table and the decoding cases are data-driven, so a new case is one more
 * row. Buffers carry a spare slot at the end, which makes a write past the expected range show up
 * as a failed comparison.
 */
#include "platform/SampleFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct CodeCase {
    int code;
    float value;
};

class SampleCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SampleCodes, ValueOfTheCodeAndItsNegative)
{
    const CodeCase& c = GetParam();
    // The table gives six decimals, so the tolerance is half a unit of the last one.
    EXPECT_NEAR(SampleCodeValue(static_cast<signed char>(c.code)), c.value, 0.0000005f);
    // -128 is left out because +128 does not fit a signed char.
    if (c.code > -128) {
        EXPECT_EQ(SampleCodeValue(static_cast<signed char>(-c.code)),
                  -SampleCodeValue(static_cast<signed char>(c.code)));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SampleCodes,
                         ::testing::Values(CodeCase{0, 0.0f}, CodeCase{1, 0.000174f},
                                           CodeCase{2, 0.000355f}, CodeCase{120, 0.705958f},
                                           CodeCase{126, 0.916679f}, CodeCase{127, 0.957437f},
                                           CodeCase{-128, -1.0f}, CodeCase{-1, -0.000174f}));

TEST(SampleCodes, RiseStrictlyFromMinusOneToTheTop)
{
    // Stops at 126 so that code + 1 reaches 127 at most and the cast cannot wrap.
    for (int code = -128; code < 127; ++code)
        EXPECT_LT(SampleCodeValue(static_cast<signed char>(code)),
                  SampleCodeValue(static_cast<signed char>(code + 1)))
            << code;
}

struct FilterCase {
    // Also becomes the test's name, so it must be unique and hold only characters googletest
    // accepts there.
    const char* name;
    std::vector<signed char> codes;
    // Weights the previous output, with 16384 standing for 1.0. The fraction is carried along:
    // 5.69 summed gives 5, 11, 17, where feeding back truncated outputs would give 5, 10, 15.
    short c1;
    short c2;
    float gain;
    bool swapPairs;
    std::vector<short> expected;
};

// Found by googletest when it prints a parameter; a failure then shows the case name instead of
// raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class SampleFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SampleFilter, Decodes)
{
    const FilterCase& c = GetParam();
    // One slot more than the codes, to see what is left untouched.
    std::vector<short> out(c.codes.size() + 1, 0x5555);
    const short coefficients[2] = {c.c1, c.c2};
    EXPECT_TRUE(DecodeSamples(reinterpret_cast<const char*>(c.codes.data()), out.data(),
                              static_cast<int>(c.codes.size()), c.swapPairs, coefficients, c.gain));
    std::vector<short> expected = c.expected;
    // Slots the case doesn't list must keep the fill value: three codes in swapped pairs expect
    // 31373, 5 and then two untouched slots.
    expected.resize(out.size(), 0x5555);
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleFilter,
    ::testing::Values(
        // 0.957437 * 32768 truncated; -1.0 * 32768 clamped to -32767.
        FilterCase{
            "PlainCodes", {127, -128, 0, 1, -1}, 0, 0, 1.0f, false, {31373, -32767, 0, 5, -5}},
        // With c1 = 1.0 the outputs accumulate: 0.000174 * 32768 = 5.69.
        FilterCase{"IntegratingFilter", {1, 1, 1, 0}, 16384, 0, 1.0f, false, {5, 11, 17, 17}},
        // c2 = -1.0 subtracts the value two steps back: y = 1, 1, 0, -1.
        FilterCase{
            "SecondCoefficient", {-128, 0, 0, 0}, 0, -16384, -0.5f, false, {16384, 0, -16384, 0}},
        FilterCase{"GainAndClamp", {120, 126}, 0, 0, 2.0f, false, {32767, 32767}},
        FilterCase{"TruncatesTowardsZero", {-1}, 0, 0, 1.0f, false, {-5}},
        FilterCase{"SwappedPairs", {1, 127, 0, -128}, 0, 0, 1.0f, true, {31373, 5, -32767, 0}},
        // An odd count loses its last code in swapped pairs.
        FilterCase{"SwappedPairsOddCount", {1, 127, 2}, 0, 0, 1.0f, true, {31373, 5}},
        // A diverging filter saturates, even once y overflows to infinity.
        FilterCase{"Diverging", std::vector<signed char>(400, 127), 32767, 32767, 1.0f, false,
                   [] {
                       std::vector<short> v(400, 32767);
                       // The first output has no history yet; the second is already about 0.957 +
                       // 2 * 0.957 = 2.87 and clamps.
                       v[0] = 31373;
                       return v;
                   }()}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(SampleFilter, NothingToDoStillSucceeds)
{
    const short coefficients[2] = {0, 0};
    short out = 7;
    const char code = 1;
    EXPECT_TRUE(DecodeSamples(&code, &out, 0, false, coefficients, 1.0f));
    // One code makes no whole pair, so nothing is written.
    EXPECT_TRUE(DecodeSamples(&code, &out, 1, true, coefficients, 1.0f));
    EXPECT_EQ(out, 7);
}

TEST(SampleFilter, RecordInitialisation)
{
    // The extra zero slot shows whether initialisation runs past the record.
    short record[kSampleFilterRecordValues + 1] = {};
    InitSampleFilterRecord(record);
    for (int i = 0; i < kSampleFilterRecordValues; ++i) EXPECT_EQ(record[i], 0x7F00);
    EXPECT_EQ(record[kSampleFilterRecordValues], 0);
}

}  // namespace
