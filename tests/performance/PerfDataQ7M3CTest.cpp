#include "PerfTestSupport.h"

using namespace perftest;

namespace {

std::string Name(const SPerfPart& part) { return reinterpret_cast<const char*>(part.header.name); }

}  // namespace

class PerfDataQ7M3C : public PerfTest {};

TEST_F(PerfDataQ7M3C, NewDefaultImage)
{
    auto image = CreateDefaultPerfQ7M3C();
    const SPerfDataQ7M3C& d = image->data;
    EXPECT_EQ(d.stylePart.tempo, 120);
    EXPECT_EQ(d.stylePart.styleBank, 255);
    EXPECT_EQ(d.stylePart.stylePosition, 255);
    EXPECT_EQ(d.globals.vpPreset.vpGlobalFlag, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Name(d.qspBlocks[i]), "Piano " + std::to_string(i + 1));
    EXPECT_EQ(Name(d.qspBlocks[4]), "");
    // Default part and style data.
    const SPerfPart& part = d.qspBlocks[0];
    EXPECT_EQ(part.slots[0].type, 0x8047);
    EXPECT_EQ(part.masters[1].type, 0x801A);
    EXPECT_EQ(part.tracks[1].sound, 0x79030000u);
    EXPECT_EQ(part.tracks[0].b19, 12);
    EXPECT_EQ(part.tracks[3].mode, 0x304u);
    const SPStyleData& c = d.commonSection;
    EXPECT_EQ(c.slots[0].type, 70);
    EXPECT_EQ(c.slots[1].type, 26);
    EXPECT_FALSE(c.slots[2].on);
    EXPECT_EQ(c.masters.size(), 3u);
    EXPECT_EQ(c.masters[0].type, 70);
    EXPECT_EQ(c.tracks[2].Level1(), 0);
    EXPECT_EQ(c.tracks[3].Level1(), 40);
    EXPECT_EQ(c.tracks[1].group[STrackParams::kRescaleSwitch], 0);
    EXPECT_EQ(c.tracks[2].group[STrackParams::kRescaleSwitch], 1);
    EXPECT_EQ(c.pads[0].bytes[2], 40);
    EXPECT_EQ(c.tracks[0].inserts.size(), 2u);
    // Track sets start with their effect defaults.
    EXPECT_EQ(d.trackSetB.trackBase, 28);
    EXPECT_EQ(d.trackSetA.slots[1].type, 189);
    EXPECT_EQ(d.trackSetB.tracks[0].inserts[0].slotA, 37);
    EXPECT_EQ(d.qspScratch.record16.value, 6u);
    EXPECT_EQ(d.qspScratch.tracks[1].mode, 0x300u);
    EXPECT_EQ(d.qspScratch.tracks[2].mode, 0x304u);
}

// Every new default image equals one built step by step, for the default
// effect blocks the effects library gives at the time (none without its
// index), and is an image of its own: changing one leaves the next alone.
TEST_F(PerfDataQ7M3C, NewDefaultImagesAreBuiltAlike)
{
    auto built = [] {
        SPerfDataQ7M3C d;
        ResetPerfQ7M3C(d, 255);
        SetDefaultStyleDataQ7M3C(d);
        return Dump(d);
    };
    auto first = CreateDefaultPerfQ7M3C();
    const Bytes withBlocks = built();
    EXPECT_EQ(Dump(first->data), withBlocks);
    first->data.commonSection.tracks[0].inserts[0].type = 5;
    first->data.trackSetB.mastersFirst.clear();
    first->SetTempo(99);
    EXPECT_EQ(Dump(CreateDefaultPerfQ7M3C()->data), withBlocks);

    FXFreeEffectIndex();
    const Bytes withoutBlocks = built();
    EXPECT_NE(withoutBlocks, withBlocks);
    EXPECT_EQ(Dump(CreateDefaultPerfQ7M3C()->data), withoutBlocks);
    FXBuildEffectIndex();
    EXPECT_EQ(Dump(CreateDefaultPerfQ7M3C()->data), withBlocks);
}

TEST_F(PerfDataQ7M3C, ResetOneBlock)
{
    SPerfDataQ7M3C d = Populated(7);
    const SPerfDataQ7M3C before = d;
    ResetPerfQ7M3C(d, 2);
    EXPECT_EQ(Name(d.qspBlocks[2]), "Piano 3");
    EXPECT_EQ(d.qspBlocks[2].tracks[0].sound, 0x79050030u);
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(Name(d.qspBlocks[i]), Name(before.qspBlocks[i]));
    SPerfDataQ7M3C expected = before;
    expected.qspBlocks[2] = d.qspBlocks[2];
    EXPECT_EQ(Dump(d), Dump(expected));
}

TEST_F(PerfDataQ7M3C, CopyLeavesTrackSetsAndTheChunkId)
{
    SPerfDataQ7M3C source = Populated(7);
    source.trackSetA.tracks[0].sound = 99;
    source.trackSetCopyFlagA = 257;
    source.qspScratch.record16.value = 1;
    SPerfDataQ7M3C copy;
    CopyPerfQ7M3C(copy, source);
    EXPECT_EQ(copy.trackSetA.tracks[0].sound, 0u);
    EXPECT_EQ(copy.trackSetCopyFlagA, 0);
    EXPECT_EQ(copy.qspScratch.record16.value, 6u);
    EXPECT_EQ(WriteImage(copy, 7), WriteImage(source, 7));
    // The image's clone copies the same way.
    CPerfImageQ7M3C image(source);
    auto clone = image.Clone();
    EXPECT_EQ(static_cast<CPerfImageQ7M3C&>(*clone).data.trackSetA.tracks[0].sound, 0u);
    // Release leaves a usable image.
    ReleasePerfQ7M3C(source);
    EXPECT_TRUE(source.commonSection.masters.empty());
    EXPECT_TRUE(source.styleLink.IsEmpty());
}
