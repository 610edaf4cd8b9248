#pragma once

#include "engine/core/types/Enum.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/types/Unsafe.h"

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

enum class TextComparison : int32_t { Ordinal, IgnoreCase };

/// The members that ENGINE_ENUM lists. Where two names share a value, the first listed is the one that prints.
namespace EnumHelper {

/// By ascending value, with the negative ones last.
std::vector<EnumEntry> InTableOrder(std::span<const EnumEntry> entries);
const EnumEntry* Find(std::span<const EnumEntry> entries, std::string_view name, TextComparison comparison);
std::string FlagsToString(int64_t flags, std::span<const EnumEntry> entries, bool withMaskValues);

template <NamedEnum E>
std::span<const EnumEntry> GetValues()
{
    static const std::vector<EnumEntry> table = InTableOrder(EnumEntries<E>());
    return table;
}

} // namespace EnumHelper

/// An enumeration value that converts freely to and from any 32-bit integer, declared or not.
template <class T>
class EnumInt32 {
public:
    constexpr EnumInt32() = default;
    constexpr EnumInt32(int32_t value) : m_value(value) {}
    constexpr EnumInt32(T value) : m_value(ToInt32(value)) {}

    constexpr operator T() const { return ToEnum(); }
    constexpr operator int32_t() const { return m_value; }

    static constexpr T ToEnum(int64_t value) { return static_cast<T>(static_cast<int32_t>(value)); }
    static constexpr int32_t ToInt32(T value) { return static_cast<int32_t>(value); }
    constexpr T ToEnum() const { return ToEnum(m_value); }
    constexpr int32_t ToInt32() const { return m_value; }

    /// The member's name, or else the number.
    std::string ToString() const { return StringUtils::ToString(ToEnum()); }

    /// By name only. Sets `value` to 0 when no member has that name.
    static bool TryParse(std::string_view s, T& value, TextComparison comparison = TextComparison::Ordinal)
    {
        const EnumEntry* member = EnumHelper::Find(GetDefines(), s, comparison);
        value = ToEnum(member != nullptr ? member->value : 0);
        return member != nullptr;
    }

    static std::span<const EnumEntry> GetDefines() { return EnumHelper::GetValues<T>(); }

    constexpr int32_t GetHashCode() const { return m_value; }
    constexpr auto operator<=>(const EnumInt32&) const = default;
    constexpr bool operator==(const EnumInt32&) const = default;
    constexpr bool operator==(T value) const { return m_value == ToInt32(value); }
    constexpr bool operator==(int32_t value) const { return m_value == value; }

private:
    int32_t m_value = 0;
};

namespace StringUtils {

/// The single-bit members among the flags: "A | C ( 1 + 4 ) = 5", or "A | C" without the values, or "None".
template <NamedEnum E>
std::string EnumFlagsToString(E value, bool withMaskValues = true)
{
    return EnumHelper::FlagsToString(Unsafe::ToInt64(value), EnumHelper::GetValues<E>(), withMaskValues);
}

} // namespace StringUtils
} // namespace OrvenKit
