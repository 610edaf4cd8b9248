#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

/// Plain values at any byte address. The caller vouches for the memory that it names.
namespace OrvenKit::Unsafe {

/// Does nothing for a size below 1.
inline void memcpy(void* dest, const void* src, int32_t size)
{
    if (size > 0) {
        std::memcpy(dest, src, static_cast<size_t>(size));
    }
}

/// The difference of the first pair of unsigned bytes that differ; 0 when there is none.
inline int32_t memcmp(const void* a, const void* b, int32_t size)
{
    const auto* left = static_cast<const uint8_t*>(a);
    const auto* right = static_cast<const uint8_t*>(b);
    for (int32_t i = 0; i < size; ++i) {
        if (left[i] != right[i]) {
            return left[i] - right[i];
        }
    }
    return 0;
}

template <class T>
    requires std::is_trivially_copyable_v<T>
T deref(const void* src)
{
    T value{};
    std::memcpy(&value, src, sizeof(T));
    return value;
}

/// Returns the bytes written: none when `room` is too small. Always called with the type named: `memcpy<T>(...)`.
template <class T>
    requires std::is_trivially_copyable_v<T>
int32_t memcpy(void* dst, const std::type_identity_t<T>& value, int32_t room)
{
    constexpr auto kSize = static_cast<int32_t>(sizeof(T));
    if (room < kSize) {
        return 0;
    }
    std::memcpy(dst, &value, sizeof(T));
    return kSize;
}

/// The bits of an enumeration value, widened with zeros: -1 in 32 bits gives 4294967295.
template <class E>
    requires std::is_enum_v<E>
constexpr int64_t ToInt64(E value)
{
    return static_cast<int64_t>(static_cast<std::make_unsigned_t<E>>(value));
}

} // namespace OrvenKit::Unsafe
