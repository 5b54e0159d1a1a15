// The plain test effect of the shared cores' tests.
#include "CoreTestSupport.h"

#include <array>
#include <utility>

namespace fxtest {
namespace {

constexpr int32_t kPlainParamCount = 32;
constexpr FXValueSpec kPlainSpec =
    FXMakeValueSpec(FXValueType_s16, 6, 0, 0, 0x8026, -1000, 1000, FXDefaultParamHandler);

template <size_t... I>
constexpr std::array<FXParamDesc, sizeof...(I)> MakePlainParams(std::index_sequence<I...>)
{
    return {FXMakeParamDesc(__FILE__, &kPlainSpec, "P:", 2 * I, 0, FXTextFormat("%d"))...};
}
constexpr std::array<FXParamDesc, kPlainParamCount> kPlainParams =
    MakePlainParams(std::make_index_sequence<kPlainParamCount>{});

template <size_t... I>
constexpr std::array<const FXParamDesc*, sizeof...(I)> MakePlainPointers(std::index_sequence<I...>)
{
    return {&kPlainParams[I]...};
}
constexpr std::array<const FXParamDesc*, kPlainParamCount> kPlainPointers =
    MakePlainPointers(std::make_index_sequence<kPlainParamCount>{});

constexpr int32_t kPlainWords[FXCoefWordCount] = {};

}  // namespace

const FXEffectDesc& PlainTestEffect()
{
    static const FXEffectDesc desc =
        FXMakeEffectDesc("Test Plain", __FILE__, kPlainPointers.data(), kPlainPointers.size(),
                         kPlainWords, std::size(kPlainWords), 0, nullptr, NoModulation, NoLevel);
    return desc;
}

}  // namespace fxtest
