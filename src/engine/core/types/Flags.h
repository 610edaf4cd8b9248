/*
 * Gives an enumeration bitwise operators by expanding a macro into constexpr functions beside it,
 * where argument-dependent lookup finds them. The basic operators turn their operands into
 * integers with BitsOf, work on those and cast the result back, so a result may be a combination
 * that no enumerator names. The compound forms are built on the basic ones. HasFlag asks for an
 * overlap, not for all bits: flags of 6 and a wanted 3 share the bit 2, so the answer is true
 * although bit 1 is unset. A wanted value of 0 gives false.
 */
#pragma once

#include <type_traits>

/// Makes an enumeration a set of bits, with `|`, `&`, `~`, `|=`, `&=` and `HasFlag`, which tests for any of the given
/// bits. It stands at namespace scope, in the enumeration's namespace: `ENGINE_FLAGS(AssetLoadFlag);`
#define ENGINE_FLAGS(Enum)                                                                                             \
    constexpr Enum operator|(Enum a, Enum b)                                                                           \
    {                                                                                                                  \
        return static_cast<Enum>(::Engine::BitsOf(a) | ::Engine::BitsOf(b));                                           \
    }                                                                                                                  \
    constexpr Enum operator&(Enum a, Enum b)                                                                           \
    {                                                                                                                  \
        return static_cast<Enum>(::Engine::BitsOf(a) & ::Engine::BitsOf(b));                                           \
    }                                                                                                                  \
    constexpr Enum operator~(Enum a)                                                                                   \
    {                                                                                                                  \
        return static_cast<Enum>(~::Engine::BitsOf(a));                                                                \
    }                                                                                                                  \
    constexpr Enum& operator|=(Enum& a, Enum b)                                                                        \
    {                                                                                                                  \
        return a = a | b;                                                                                              \
    }                                                                                                                  \
    constexpr Enum& operator&=(Enum& a, Enum b)                                                                        \
    {                                                                                                                  \
        return a = a & b;                                                                                              \
    }                                                                                                                  \
    constexpr bool HasFlag(Enum flags, Enum wanted)                                                                    \
    {                                                                                                                  \
        return ::Engine::BitsOf(flags & wanted) != 0;                                                                  \
    }                                                                                                                  \
    static_assert(true)

namespace Engine {

// Returns the enumeration's own underlying type, so the width and sign of the flags are kept. The
// operators promote narrow types to int, and the cast back to the enumeration drops the extra
// bits: over uint8_t, ~1 is -2 as an int and 254 once cast back. The macro writes this name in
// full, as ::Engine::BitsOf, so that it can be expanded in another namespace.
template <class Enum>
constexpr std::underlying_type_t<Enum> BitsOf(Enum flags)
{
    return static_cast<std::underlying_type_t<Enum>>(flags);
}

} // namespace Engine
