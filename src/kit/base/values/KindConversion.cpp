/*
 * Converts a value, stored as a kind and a payload, to a requested type. ConvertKind has VisitKind
 * pass the value with its own type to Convert, which picks a route at compile time: unchanged,
 * zero, one number, Color32's own constructor, or component by component. Single numbers and
 * components both go through ConvertNumber, so its rules on truncation, wrapping and overflow hold
 * for both.
 */
#include "kit/base/values/KindConversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "engine/core/Arithmetic.h"
#include "kit/base/values/VisitKind.h"

namespace OrvenKit {
namespace {

constexpr int32_t kFullChannel = 255;

template <class T, class... Candidates>
concept OneOf = (std::is_same_v<T, Candidates> || ...);

template <class T>
concept Pointer = OneOf<T, IntPtr, UIntPtr>;
template <class T>
concept RealVector = OneOf<T, Vector2, Vector3, Vector4, Quaternion, Color>;
template <class T>
concept IntegerVector = OneOf<T, Vector2Int, Vector3Int, Vector4Int>;

/// A vector's components or a colour's channels; a number is its own only component.
template <class T>
auto ComponentsOf(T value)
{
    if constexpr (RealVector<T>) {
        // The cast takes the fields in memory order and compiles only if the array has the value's
        // exact size.
        return std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(value);
    } else if constexpr (IntegerVector<T>) {
        return std::bit_cast<std::array<int32_t, sizeof(T) / sizeof(int32_t)>>(value);
    } else if constexpr (std::is_same_v<T, Color32>) {
        return std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
    } else {
        return std::array<T, 1>{value};
    }
}

/// The one number that stands for a value.
template <class T>
auto KindConversionNumberOf(T value)
{
    if constexpr (Pointer<T>) {
        return value.value;
    } else if constexpr (std::is_same_v<T, Color32>) {
        // All four channels packed into one number, whereas a Color or a vector gives only its
        // first component.
        return std::bit_cast<uint32_t>(value);
    } else {
        return ComponentsOf(value)[0];
    }
}

/// Narrow targets go by way of 32 bits. A negative real keeps its signed bits in an unsigned target, and positive
/// infinity is the lowest value of a signed one.
template <std::integral To, std::floating_point From>
To RealToInteger(From real)
{
    using Signed = std::conditional_t<sizeof(To) == sizeof(int64_t), int64_t, int32_t>;
    if constexpr (std::is_signed_v<To>) {
        if (real == std::numeric_limits<From>::infinity()) {
            return static_cast<To>(std::numeric_limits<Signed>::min());
        }
    } else if constexpr (sizeof(To) == sizeof(Signed)) {
        // A negative real falls through to the signed cast: -1.0 becomes -1 and then 4294967295 as
        // uint32_t. NaN fails the test as well and goes the same way.
        if (real >= 0) {
            return Truncate<To>(real);
        }
    }
    return static_cast<To>(Truncate<Signed>(real));
}

template <class To>
To FromDecimal(Decimal number)
{
    if constexpr (std::is_same_v<To, bool>) {
        return !number.IsZero();
    } else if constexpr (std::integral<To>) {
        // Throws when the whole part does not fit, where an integer source would wrap.
        return number.ToInteger<To>();
    } else {
        return static_cast<To>(number.ToDouble());
    }
}

template <class To, class From>
To ConvertNumber(From number)
{
    if constexpr (std::is_same_v<To, From>) {
        return number;
    } else if constexpr (std::is_same_v<From, Decimal>) {
        return FromDecimal<To>(number);
    } else if constexpr (std::is_same_v<To, bool>) {
        // Must precede the integer branches, because bool is integral too: 0.5 has to give true,
        // not a truncated 0.
        return number != 0;
    } else if constexpr (std::integral<To> && std::floating_point<From>) {
        return RealToInteger<To>(number);
    } else if constexpr (std::is_same_v<To, float> && std::is_same_v<From, uint64_t>) {
        // Rounds twice, which can differ from a direct cast: 2^60 + 2^36 + 1 loses the 1 in
        // double, and the tie then goes down to 2^60 instead of up.
        return static_cast<float>(static_cast<double>(number));
    } else {
        // Integers wrap in a narrower target, 300 becoming 44 in uint8_t. For a Decimal, NaN and
        // reals of 1e29 and more throw.
        return static_cast<To>(number);
    }
}

/// Whether a component of a From counts to 255 and must count to 1 in a To.
template <class To, class From, class Component>
constexpr bool kScalesDown = std::is_same_v<To, Color> ? !OneOf<Component, bool, float, double>
                                                       : RealVector<To> && std::is_same_v<From, Color32>;

/// Whether a component of a From counts to 1 and must count to 255 in a To.
template <class To, class From, class Component>
constexpr bool kScalesUp = std::is_same_v<To, Color32> ? OneOf<Component, bool, float, double, Decimal>
                                                       : IntegerVector<To> && std::is_same_v<From, Color>;

template <class To, class From>
To ConvertComponents(From value)
{
    const auto source = ComponentsOf(value);
    // Starts at zero, so components that the source lacks stay 0: a Vector2 gives a Vector3 with z
    // 0, and a number fills only the first component.
    decltype(ComponentsOf(To())) target{};
    using Source = typename decltype(source)::value_type;
    using Target = typename decltype(target)::value_type;
    for (size_t i = 0; i < std::min(source.size(), target.size()); ++i) {
        if constexpr (kScalesDown<To, From, Source>) {
            // An int of 51 gives a first channel of 0.2. A Decimal also counts to 255 here, but to
            // 1 on its way to a Color32.
            target[i] = ConvertNumber<float>(source[i]) / kFullChannel;
        } else if constexpr (kScalesUp<To, From, Source>) {
            // Scaled before the conversion, since 0.5 would otherwise be cut to 0. Nothing clamps:
            // 2.0 gives 510, which wraps to 254 in a uint8_t.
            target[i] = ConvertNumber<Target>(source[i] * kFullChannel);
        } else {
            target[i] = ConvertNumber<Target>(source[i]);
        }
    }
    return std::bit_cast<To>(target);
}

template <class To, class From>
To Convert(From value)
{
    // Comes first, as the next branch would zero a pointer that only needs copying.
    if constexpr (std::is_same_v<To, From>) {
        return value;
    } else if constexpr (std::is_same_v<From, std::monostate> || Pointer<To> || (Pointer<From> && !ScalarKind<To>)) {
        // Zero for an empty value, for a pointer from any other type, even the other pointer type,
        // and for a vector or colour from a pointer.
        return ZeroValue<To>();
    } else if constexpr (ScalarKind<To>) {
        return ConvertNumber<To>(KindConversionNumberOf(value));
    } else if constexpr (std::is_same_v<To, Color32> && std::is_same_v<From, Color>) {
        return Color32(value); // The one conversion that clamps and rounds.
    } else {
        return ConvertComponents<To>(value);
    }
}

} // namespace

template <PlainKind T>
T ConvertKind(ValueKind kind, const PODValue& payload)
{
    return VisitKind(kind, payload, [](auto value) { return Convert<T>(value); });
}

// The template's body is in this file alone, so other files can link only to the types listed
// here.
template bool ConvertKind<bool>(ValueKind, const PODValue&);
template char16_t ConvertKind<char16_t>(ValueKind, const PODValue&);
template int8_t ConvertKind<int8_t>(ValueKind, const PODValue&);
template uint8_t ConvertKind<uint8_t>(ValueKind, const PODValue&);
template int16_t ConvertKind<int16_t>(ValueKind, const PODValue&);
template uint16_t ConvertKind<uint16_t>(ValueKind, const PODValue&);
template int32_t ConvertKind<int32_t>(ValueKind, const PODValue&);
template uint32_t ConvertKind<uint32_t>(ValueKind, const PODValue&);
template int64_t ConvertKind<int64_t>(ValueKind, const PODValue&);
template uint64_t ConvertKind<uint64_t>(ValueKind, const PODValue&);
template IntPtr ConvertKind<IntPtr>(ValueKind, const PODValue&);
template UIntPtr ConvertKind<UIntPtr>(ValueKind, const PODValue&);
template Color32 ConvertKind<Color32>(ValueKind, const PODValue&);
template Vector2Int ConvertKind<Vector2Int>(ValueKind, const PODValue&);
template Vector3Int ConvertKind<Vector3Int>(ValueKind, const PODValue&);
template Vector4Int ConvertKind<Vector4Int>(ValueKind, const PODValue&);
template float ConvertKind<float>(ValueKind, const PODValue&);
template Vector2 ConvertKind<Vector2>(ValueKind, const PODValue&);
template Vector3 ConvertKind<Vector3>(ValueKind, const PODValue&);
template Vector4 ConvertKind<Vector4>(ValueKind, const PODValue&);
template Quaternion ConvertKind<Quaternion>(ValueKind, const PODValue&);
template Color ConvertKind<Color>(ValueKind, const PODValue&);
template double ConvertKind<double>(ValueKind, const PODValue&);
template Decimal ConvertKind<Decimal>(ValueKind, const PODValue&);

} // namespace OrvenKit
