#include "songdb/support/RecordingProgressListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lumora::Pellis::IProgressUIListener;
using progresstest::RecordingProgressListener;

// A run as the remapper drives a display: begin, log lines, the range, the
// position at 0, one step per table and per entry, the final position and
// an empty closing text. Everything goes through the interface.
void RemapperLikeRun(IProgressUIListener& display, int tables, int entries)
{
    display.OnBegin();
    display.Log("Loading tables");
    const int steps = tables + entries;
    display.SetRange(0, steps);
    display.SetPosition(0);
    for (int i = 0; i < steps; ++i) display.Step(1);
    display.Log("Done");
    display.SetPosition(steps);
    display.OnEnd("");
}

TEST(RecordingProgressListenerTest, RecordsARunInOrder)
{
    RecordingProgressListener display;
    RemapperLikeRun(display, 2, 3);

    EXPECT_EQ(display.CallsWithoutSteps(),
              (std::vector<std::string>{"OnBegin", "Log:Loading tables", "SetRange:0,5",
                                        "SetPosition:0", "Log:Done", "SetPosition:5", "OnEnd:"}));
    EXPECT_EQ(display.Count("Step:1"), 5);
    EXPECT_EQ(display.Calls()[4], "Step:1");
    EXPECT_EQ(display.stepTotal, 5);
    EXPECT_EQ(display.position, 5);
    EXPECT_EQ(display.rangeTo, 5);
    EXPECT_EQ(display.logText, "Loading tables\nDone\n");
    EXPECT_EQ(display.nesting, 0);
}

TEST(RecordingProgressListenerTest, StoreClearSteps)
{
    // Automatic numbering: one step with the number of entries dropped;
    // manual numbering: one step of 1 per slot.
    RecordingProgressListener automatic, manual;
    automatic.Step(7);
    for (int slot = 0; slot < 3; ++slot) manual.Step(1);
    EXPECT_EQ(automatic.Calls(), (std::vector<std::string>{"Step:7"}));
    EXPECT_EQ(manual.Calls(), (std::vector<std::string>{"Step:1", "Step:1", "Step:1"}));
    EXPECT_EQ(manual.stepTotal, 3);
}

TEST(RecordingProgressListenerTest, WideFormsNestingAndClear)
{
    RecordingProgressListener display;
    display.OnBegin();
    display.OnBegin();
    EXPECT_EQ(display.GetNesting(), 2);
    display.LogW(L"Caf\u00E9");
    display.OnEndW(L"ok");
    display.OnEnd("");
    display.OnEnd("");  // one end too many leaves the nesting at 0
    EXPECT_EQ(display.nesting, 0);
    EXPECT_EQ(display.Calls(),
              // clang-format off
              (std::vector<std::string>{"OnBegin", "OnBegin", "GetNesting", "LogW:Caf?", "OnEndW:ok",
                                        "OnEnd:", "OnEnd:"}));
    EXPECT_EQ(display.logText, "Caf?\n");
    // clang-format on

    display.Clear();
    EXPECT_TRUE(display.Calls().empty());
    EXPECT_TRUE(display.logText.empty());
}

}  // namespace
