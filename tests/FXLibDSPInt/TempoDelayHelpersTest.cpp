// The tempo-delay helpers: tempo choice, lengths and caps, the cell after a
// host tempo event (a tempo of 0 included), the "Time Over?" texts and the
// refresh indices the formatters queue.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

class TempoDelayHelpers : public fxtest::ModuleHarness {};

TEST_F(TempoDelayHelpers, TempoLengthAndCap)
{
    // A tempo of 3999 selects the cell; from 4000 up it is a fixed tempo in hundredths of a BPM. A
    // length is 24000000 / (N x tempo) ms, with 48 units to the ms: a quarter at 120.00 is
    // 24000000 / 48000 = 500 ms, or 24000. At tempo 0 the whole divisor becomes 1, so a
    // thirty-second comes out as long as a whole note.
    FXTempoCell cell;
    struct Row {
        const char* name;
        int32_t bpm, cellTempo, times, note, adjust;
        int64_t length;
    };
    const Row rows[] = {
        {"MIDI at 120.00: three sixteenths", 3999, 12000, 3, 2, 0, 18000},
        {"fixed 120.00 ignores the cell", 12000, 3000, 1, 6, 0, 24000},
        {"quarter +2.50 %", 12000, 12000, 1, 6, 250, 24600},
        {"quarter -2.50 %", 12000, 12000, 1, 6, -250, 23400},
        {"whole x32 at 40.00", 4000, 12000, 32, 9, 0, int64_t{32} * 6000 * 48},
        {"cell 0 divides by 1", 3999, 0, 1, 9, 0, int64_t{24000000} * 48},
        {"cell 0, thirty-second x32", 3999, 0, 32, 0, 0, int64_t{32} * 24000000 * 48},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cell.Set(row.cellTempo);
        const int32_t tempo = FXDelayTempo(row.bpm, cell);
        EXPECT_EQ(FXTempoDelayLength(tempo, row.times, row.note, row.adjust), row.length);
    }
    struct CapRow {
        int64_t length;
        int32_t cap, word;
    };
    // The rows sit one below, at and one above the cap. The length 1 << 40 has 32 zero low bits,
    // so cutting it to 32 bits before the comparison would give 0 and not the cap.
    for (const CapRow& row :
         {CapRow{0x1fffe, 0x1ffff, 0x1fffe}, CapRow{0x1ffff, 0x1ffff, 0x1ffff},
          CapRow{0x20000, 0x1ffff, 0x1ffff}, CapRow{int64_t{1} << 40, 0x7ffff, 0x7ffff}}) {
        SCOPED_TRACE(row.length);
        EXPECT_EQ(FXCapDelayLength(row.length, row.cap), row.word);
    }
    // The length is 32 x 6000 x 48 = 9216000, far above 0x3ffff.
    EXPECT_EQ(FXTempoDelayWord(4000, 32, 9, 0, 0x3ffff), 0x3ffff);
}

TEST_F(TempoDelayHelpers, HostTempoEventsFillTheCell)
{
    // The cell holds hundredths of a BPM in 16 bits: 700 BPM is 70000 - 65536 = 4464, and 16384
    // BPM is exactly 25 x 65536. The last row must leave 0, since the length check after the loop
    // uses this same cell.
    FXTempoCell cell;
    struct Row {
        const char* name;
        int32_t bpm;
        int32_t cellTempo;
    };
    const Row rows[] = {
        {"140 BPM", 140, 14000},
        {"30 BPM", 30, 3000},
        {"0 BPM", 0, 0},
        {"700 BPM wraps modulo 65536", 700, 70000 % 65536},
        {"16384 BPM wraps to 0", 16384, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SendTempo(row.bpm);
        FXTakeHostTempo(cell);
        EXPECT_EQ(cell.Get(), row.cellTempo);
    }
    // At a cell of 0 a "MIDI" length divides by 1 (N x 0 raised to 1).
    EXPECT_EQ(FXTempoDelayLength(FXDelayTempo(3999, cell), 1, 6, 0), int64_t{24000000} * 48);
}

TEST_F(TempoDelayHelpers, TimeOverTextsAndRefreshQueue)
{
    FXTextBuffer& out = FXGetTextBuffer();
    // The buffer is shared, so refreshes queued earlier would otherwise show up in the final
    // check.
    out.ClearQueue();
    FXFormatTimeOverText(out, true);
    EXPECT_STREQ(out.Text(), "OVER!!");
    FXFormatTimeOverText(out, false);
    EXPECT_STREQ(out.Text(), "----");

    // The formatter tail pushes in the order given.
    FXRefreshingFormatter<FXFormatBPM, 5, 9>(out, 4000, FXFormatContext{});
    EXPECT_STREQ(out.Text(), " 40.00");
    FXRefreshingFormatter<FXFormatTimes, 11>(out, 3, FXFormatContext{});
    EXPECT_STREQ(out.Text(), "x3");
    // The second formatter replaces the text but adds to the queue, so indices from both calls
    // remain.
    EXPECT_EQ(fxtest::QueuedRefreshes(), (std::vector<int32_t>{5, 9, 11}));
}

}  // namespace
