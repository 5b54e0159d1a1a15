#include "performance/Q7M3CRecords.h"

#include <cstring>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"

namespace Lumora {
namespace Q7M3C {
namespace V1_00 {

namespace {

// The product's default effect table: the types it holds blocks for.
const uint16_t kDefaultTableTypes[] = {189, 70, 26, 65};

// Default bytes of every effect send sub-record.
const uint8_t kDefaultSend[RErUzi::STrackParams::kSendSize] = {
    127, 0, 64, 64, 64, 64, 64, 64, 64, 64, 0, 64, 64, 0, 0, 0, 90, 0, 0, 0, 64, 64};

// Weights of the first send amounts per sub-record (a table of the product).
const int kFirstSendWeights[RErUzi::STrackParams::kSends] = {12, 64, 32, 64, 64, 50, 50, 50};
const int kSecondSendWeight = 64;
const int kThirdSendWeight = 96;
const int kRescaleShift = 13;
const int kLevelShift = 6;
// Amount that marks an unused send.
const uint8_t kNeutralAmount = 64;

constexpr size_t kDefaultTableSize = sizeof kDefaultTableTypes / sizeof kDefaultTableTypes[0];

// The place of a type in the product's default effect table, or the table's
// size when the type is not in it.
size_t DefaultTablePlace(uint16_t type)
{
    for (size_t i = 0; i < kDefaultTableSize; ++i)
        if (kDefaultTableTypes[i] == type) return i;
    return kDefaultTableSize;
}

// The default block of a type of the table, or null when the effects
// library does not know the type (its effect index is not built). A block
// depends only on the library's fixed descriptions, so each is built once
// (per thread) instead of for every image that needs it.
const FXParamBlock* DefaultBlock(size_t place)
{
    struct SCached {
        bool built = false;
        FXParamBlock block{};
    };
    static thread_local SCached cache[kDefaultTableSize];
    const uint16_t type = kDefaultTableTypes[place];
    if (!FXIsValidEffectType(type)) return nullptr;
    SCached& cached = cache[place];
    if (!cached.built) {
        cached.block = FXParamBlock{};
        if (!FXGetLibInterface()->GetDefaultBlock(type, cached.block)) return nullptr;
        cached.built = true;
    }
    return &cached.block;
}

}  // namespace

void SetDefaultEffect(CFX& fx, uint16_t type)
{
    fx.params = FXParamBlock{};
    fx.type = type;
    const size_t place = DefaultTablePlace(type);
    const FXParamBlock* block = place < kDefaultTableSize ? DefaultBlock(place) : nullptr;
    if (block == nullptr)
        fx.type = static_cast<uint16_t>(type | kFXTypeNoBlock);
    else
        fx.params = *block;
}

uint32_t DefaultEffectBlocksPresent()
{
    uint32_t present = 0;
    for (size_t place = 0; place < kDefaultTableSize; ++place)
        if (DefaultBlock(place) != nullptr) present |= 1u << place;
    return present;
}

CMasterFX SEffectSlot::ToMaster() const
{
    CMasterFX fx;
    fx.on = on;
    fx.slotA = masterSlotA;
    fx.slotB = masterSlotB;
    fx.type = type;
    fx.params = params;
    return fx;
}

CInsertFX SEffectSlot::ToInsert() const
{
    CInsertFX fx;
    fx.on = on;
    fx.slotA = slotA;
    fx.slotB = static_cast<uint8_t>(insertSlot);
    fx.track = insertTrack;
    fx.type = type;
    fx.params = params;
    return fx;
}

namespace RErUzi {

STrackParams::STrackParams() : inserts(kDefaultInsertsPerTrack)
{
    for (auto& send : sends) std::memcpy(send, kDefaultSend, sizeof send);
}

namespace {

uint8_t Scaled(uint8_t amount, int level, int weight)
{
    return static_cast<uint8_t>(((amount * level * weight) >> kRescaleShift) & 0xFF);
}

}  // namespace

// The three groups of sends: each rescaled by its level and weights, after
// which the level is 0.
static void RescaleGroup(STrackParams& t, int group)
{
    using T = STrackParams;
    switch (group) {
    case 0:
        for (int i = 0; i < T::kSends; ++i)
            t.sends[i][T::kAmount1] =
                Scaled(t.sends[i][T::kAmount1], t.Level1(), kFirstSendWeights[i]);
        t.Level1() = 0;
        break;
    case 1:
        for (int i = 0; i < T::kSends; ++i)
            t.sends[i][T::kAmount2] =
                i == 1 ? Scaled(t.sends[i][T::kAmount2], t.Level2(), kSecondSendWeight) : 0;
        t.Level2() = 0;
        break;
    default:
        for (int i = 0; i < T::kSends; ++i)
            t.sends[i][T::kAmount3] = Scaled(t.sends[i][T::kAmount3], t.Level3(), kThirdSendWeight);
        t.Level3() = 0;
        break;
    }
}

static const int kAmountOffsets[3] = {STrackParams::kAmount1, STrackParams::kAmount2,
                                      STrackParams::kAmount3};

void STrackParams::RescaleSends()
{
    if (!RescaleEnabled()) return;
    for (int g = 0; g < 3; ++g) RescaleGroup(*this, g);
}

void STrackParams::RescaleSendsIfUsed()
{
    if (!RescaleEnabled()) return;
    for (int g = 0; g < 3; ++g) {
        bool used = false;
        for (int i = 0; i < kSends; ++i)
            used = used || sends[i][kAmountOffsets[g]] != kNeutralAmount;
        if (used) {
            RescaleGroup(*this, g);
        } else {
            for (int i = 0; i < kSends; ++i) sends[i][kAmountOffsets[g]] = 0;
        }
    }
}

void STrackParams::SetSendAmounts(int sub, int a1, int a2, int a3, int l1, int l2, int l3)
{
    if (!RescaleEnabled() || sub < 0 || sub >= kSends) return;
    sends[sub][kAmount1] = static_cast<uint8_t>(((a1 * l1) >> kLevelShift) & 0xFF);
    sends[sub][kAmount2] = static_cast<uint8_t>(((a2 * l2) >> kLevelShift) & 0xFF);
    sends[sub][kAmount3] = static_cast<uint8_t>(((a3 * l3) >> kLevelShift) & 0xFF);
}

void STrackParams::ClearSends()
{
    if (!RescaleEnabled()) return;
    for (auto& send : sends) send[kAmount1] = send[kAmount2] = send[kAmount3] = 0;
}

}  // namespace RErUzi

}  // namespace V1_00
}  // namespace Q7M3C
}  // namespace Lumora
