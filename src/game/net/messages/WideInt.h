#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace TansyGame {

/// A number type of a request's field, or of a value for it; not `bool` and not a character.
template <class T>
concept WireInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

/// An integer on its way into a request's field, kept whole until the sender has checked it against the field's
/// width: a request's `Fields` hold these, so that a caller passes any integer or enumerator without a cast, and a
/// value that does not fit is refused rather than cut.
class WideInt {
public:
    constexpr WideInt() = default;
    template <WireInteger T>
    constexpr WideInt(T value)
        : m_value(static_cast<int64_t>(value)), m_isAboveInt64(std::cmp_greater(value, INT64_MAX))
    {}
    template <class E>
        requires std::is_enum_v<E>
    constexpr WideInt(E value) : WideInt(static_cast<std::underlying_type_t<E>>(value))
    {}

    template <WireInteger T>
    constexpr bool FitsIn() const
    {
        return !m_isAboveInt64 && std::in_range<T>(m_value);
    }
    /// Only once `FitsIn<T>` holds.
    template <WireInteger T>
    constexpr T As() const
    {
        return static_cast<T>(m_value);
    }

    /// The value as it was given.
    std::string ToString() const;

private:
    int64_t m_value = 0;
    /// Only an unsigned 64-bit value gets there, and no field is that wide.
    bool m_isAboveInt64 = false;
};

namespace Detail {
void LogMisfit(std::string_view message, std::string_view field, std::string_view width, const WideInt& value);
}

/// Whether `value` fits the field's wire type `T`. If not, says so in the log, naming the request and the field.
template <WireInteger T>
bool FieldFits(std::string_view message, std::string_view field, const WideInt& value)
{
    if (value.FitsIn<T>()) {
        return true;
    }
    constexpr std::string_view kWidth = std::is_same_v<T, int8_t>     ? "int8"
                                        : std::is_same_v<T, uint8_t>  ? "uint8"
                                        : std::is_same_v<T, int16_t>  ? "int16"
                                        : std::is_same_v<T, uint16_t> ? "uint16"
                                        : std::is_same_v<T, int32_t>  ? "int32"
                                                                      : "int64";
    Detail::LogMisfit(message, field, kWidth, value);
    return false;
}

} // namespace TansyGame
