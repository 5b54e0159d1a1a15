// Compile-time checks of which value types a serializer or deserializer
// takes: a type whose width follows the host (long and the like) must not
// resolve to any overload, so a caller cannot store it without naming a
// width.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace serializertest {

template <typename S, typename T, typename = void>
struct Writes : std::false_type {};
template <typename S, typename T>
struct Writes<S, T, std::void_t<decltype(std::declval<S&>().Write(std::declval<T>()))>>
    : std::true_type {};

template <typename D, typename T, typename = void>
struct Reads : std::false_type {};
template <typename D, typename T>
struct Reads<D, T, std::void_t<decltype(std::declval<D&>().Read(std::declval<T&>()))>>
    : std::true_type {};

// True when S writes and reads every fixed-width type and refuses every
// host-width one, both ways.
template <typename S>
constexpr bool TakesFixedWidthsOnly()
{
    return Writes<S, int32_t>::value && Writes<S, uint32_t>::value && Writes<S, int16_t>::value &&
           Writes<S, uint16_t>::value && Writes<S, int8_t>::value && Writes<S, uint8_t>::value &&
           Reads<S, int32_t>::value && Reads<S, uint32_t>::value && Reads<S, int16_t>::value &&
           Reads<S, uint16_t>::value && Reads<S, int8_t>::value && Reads<S, uint8_t>::value &&
           !Writes<S, long>::value && !Writes<S, unsigned long>::value &&
           !Writes<S, long long>::value && !Writes<S, unsigned long long>::value &&
           !Reads<S, long>::value && !Reads<S, unsigned long>::value &&
           !Reads<S, long long>::value && !Reads<S, unsigned long long>::value;
}

}  // namespace serializertest
