#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

/// Gives the enumerators of a namespace-scope or nested enumeration their names at run time. It stands at namespace
/// scope, in the enumeration's namespace: `ENGINE_ENUM(Wrap, Clamp, Loop);`
#define ENGINE_ENUM(Enum, ...)                                                                                         \
    [[maybe_unused]] inline std::span<const ::Engine::EnumEntry> DescribeEnum(Enum)                                    \
    {                                                                                                                  \
        using enum Enum;                                                                                               \
        static const auto entries = ::Engine::Detail::NameEnumerators<Enum>(#__VA_ARGS__, {__VA_ARGS__});              \
        return entries;                                                                                                \
    }                                                                                                                  \
    static_assert(true)

namespace Engine {

struct EnumEntry {
    std::string_view name;
    int64_t value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { DescribeEnum(value); };

/// The enumerators, in the order in which ENGINE_ENUM lists them.
template <NamedEnum E>
std::span<const EnumEntry> EnumEntries()
{
    return DescribeEnum(E{});
}

/// The first name that the value has; empty when it has none.
template <NamedEnum E>
std::string_view EnumName(E value)
{
    for (const EnumEntry& entry : EnumEntries<E>()) {
        if (entry.value == static_cast<int64_t>(value)) {
            return entry.name;
        }
    }
    return {};
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name)
{
    for (const EnumEntry& entry : EnumEntries<E>()) {
        if (entry.name == name) {
            return static_cast<E>(entry.value);
        }
    }
    return std::nullopt;
}

namespace Detail {

/// Takes the first name off a comma-separated list.
std::string_view TakeEnumeratorName(std::string_view& names);

template <class E>
std::vector<EnumEntry> NameEnumerators(std::string_view names, std::initializer_list<E> values)
{
    std::vector<EnumEntry> entries;
    for (const E value : values) {
        entries.push_back({TakeEnumeratorName(names), static_cast<int64_t>(value)});
    }
    return entries;
}

} // namespace Detail

} // namespace Engine
