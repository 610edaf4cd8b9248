#pragma once

#include <cstdint>

/// The failures of the kit's containers, kept out of line so that a check costs its caller one branch.
namespace OrvenKit::CollectionErrors {

/// `std::out_of_range`.
[[noreturn]] void BadIndex(int64_t index, int64_t count);
/// `std::out_of_range`.
[[noreturn]] void OutOfRange(const char* parameter);
/// `std::out_of_range`.
[[noreturn]] void MissingKey();
/// `std::invalid_argument`.
[[noreturn]] void BadArgument(const char* message);
/// `std::logic_error`.
[[noreturn]] void BadOperation(const char* message);

inline void CheckIndex(int64_t index, int64_t count)
{
    if (static_cast<uint64_t>(index) >= static_cast<uint64_t>(count)) [[unlikely]] {
        BadIndex(index, count);
    }
}

inline void CheckNotNegative(int64_t value, const char* parameter)
{
    if (value < 0) [[unlikely]] {
        OutOfRange(parameter);
    }
}

} // namespace OrvenKit::CollectionErrors
