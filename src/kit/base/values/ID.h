#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace OrvenKit {

/// A number that identifies something. Converts from an integer but not back, so that ids stay out of arithmetic.
template <class Integer>
class BasicID {
public:
    /// Stands for "no id".
    static const BasicID Zero;

    constexpr BasicID() = default;
    constexpr BasicID(Integer value) : m_value(value) {}

    constexpr Integer Value() const { return m_value; }

    constexpr int32_t GetHashCode() const
    {
        if constexpr (sizeof(Integer) == sizeof(int32_t)) {
            return m_value;
        } else {
            return static_cast<int32_t>(m_value ^ (m_value >> 32));
        }
    }

    constexpr int32_t CompareTo(BasicID other) const { return (m_value > other.m_value) - (m_value < other.m_value); }

    /// "ID32: ff" or "ID64: ff".
    std::string ToString() const;

    friend constexpr auto operator<=>(BasicID, BasicID) = default;

private:
    Integer m_value = 0;
};

template <class Integer>
constexpr BasicID<Integer> BasicID<Integer>::Zero{};

/// Hands out 1, 2, 3, ... to any number of threads. Ids are unique per generator, not across generators.
template <class Integer>
class BasicIDGenerator {
public:
    constexpr BasicIDGenerator() = default;
    constexpr explicit BasicIDGenerator(Integer last) : m_last(last) {}

    BasicID<Integer> GenerateUUID() { return ++m_last; }

private:
    std::atomic<Integer> m_last = 0;
};

using ID32 = BasicID<int32_t>;
using ID64 = BasicID<int64_t>;
using ID32Generator = BasicIDGenerator<int32_t>;
using ID64Generator = BasicIDGenerator<int64_t>;

template <>
std::string ID32::ToString() const;
template <>
std::string ID64::ToString() const;

} // namespace OrvenKit

template <class Integer>
struct std::hash<OrvenKit::BasicID<Integer>> {
    size_t operator()(OrvenKit::BasicID<Integer> id) const noexcept { return static_cast<uint32_t>(id.GetHashCode()); }
};
