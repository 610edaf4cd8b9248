#pragma once

#include <cstdint>
#include <string_view>

namespace OrvenKit {

/// Compares names up to their first zero byte. Without regard to case means the letters A to Z only. The hash is
/// h = h * 399283 + unit * kUnitFactor; the asset records' tables use 131925805, the bundle library's table of pending
/// requests its own 540791597.
template <bool kIgnoreCase, uint32_t kUnitFactor = 131925805U>
struct BasicNTStringComparer {
    using Argument = std::string_view;

    static constexpr int32_t Compare(std::string_view x, std::string_view y)
    {
        for (size_t i = 0;; ++i) {
            const int32_t unit = UnitAt(x, i);
            if (unit == 0 || unit != UnitAt(y, i)) {
                return unit - UnitAt(y, i);
            }
        }
    }

    static constexpr bool Equals(std::string_view x, std::string_view y) { return x == y || Compare(x, y) == 0; }

    static constexpr uint32_t GetHashCode(std::string_view text)
    {
        uint32_t hash = 0;
        for (size_t i = 0; UnitAt(text, i) != 0; ++i) {
            hash = hash * 399283U + static_cast<uint32_t>(UnitAt(text, i)) * kUnitFactor;
        }
        return hash;
    }

private:
    static constexpr int32_t UnitAt(std::string_view text, size_t index)
    {
        const int32_t unit = index < text.size() ? static_cast<uint8_t>(text[index]) : 0;
        return kIgnoreCase && unit >= 'A' && unit <= 'Z' ? unit - 'A' + 'a' : unit;
    }
};

using NTStringComparer = BasicNTStringComparer<false>;
using NTStringComparerIgnoreCase = BasicNTStringComparer<true>;

} // namespace OrvenKit
