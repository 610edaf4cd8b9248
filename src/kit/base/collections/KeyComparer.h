#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace OrvenKit {

/// Hashes integers, enumerations, anything with `GetHashCode()` or a `std::hash`, and pairs and tuples of those.
template <class T>
uint32_t HashOf(const T& value)
{
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        const auto bits = static_cast<uint64_t>(value);
        // Mixing the upper half keeps keys packed from two small numbers apart.
        return static_cast<uint32_t>(bits) ^ (static_cast<uint32_t>(bits >> 32U) * 0x9E3779B1U);
    } else if constexpr (requires { value.GetHashCode(); }) {
        return HashOf(value.GetHashCode());
    } else if constexpr (requires { std::hash<T>{}(value); }) {
        return HashOf(std::hash<T>{}(value));
    } else {
        uint32_t hash = 0;
        std::apply([&hash](const auto&... parts) { ((hash = hash * 0x01000193U + HashOf(parts)), ...); }, value);
        return hash;
    }
}

/// How a hash container compares its keys. Pass a type of the same shape for other rules. `Argument` is what
/// look-ups take: string keys are found by `std::string_view`.
template <class Key>
struct KeyComparer {
    using Argument = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

    static uint32_t GetHashCode(const Argument& key) { return HashOf(key); }
    static bool Equals(const Key& stored, const Argument& key) { return stored == key; }
};

} // namespace OrvenKit
