/*
 * Reads and writes the math types as Values, mostly by viewing each as an array of its four-byte
 * numbers. Codec<T> hands over to Encode, EncodeInto and MathCodecsDecode. Their templates serve
 * the types that are plain numbers; the non-template overloads, which win when both fit, serve
 * those with other forms. Color32 goes by way of Color, and Bounds and Curve are put together from
 * smaller parts.
 */
#include "engine/core/types/MathCodecs.h"

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Curve.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Rect.h"

#include <bit>

namespace Engine {

namespace {

/// Reads a list of `least` to N numbers; those that are left out are `missing`.
template <class Number, size_t N>
std::array<Number, N> ReadNumbers(const Value& list, size_t least = N, Number missing = 0)
{
    if (list.AsList().size() < least || list.size() > N) {
        // Only a length below `least` or above N gets here. Neither can equal N, so CheckLength is
        // sure to throw, and its message names N.
        Detail::CheckLength(list, N);
    }
    std::array<Number, N> numbers;
    for (size_t i = 0; i < N; ++i) {
        numbers[i] = i < list.size() ? FromValue<Number>(list[i]) : missing;
    }
    return numbers;
}

// The bit_cast that uses this compiles only if T is exactly as large as the array: a Vector3 of 12
// bytes gives three floats.
template <class T>
using NumbersOf =
    std::array<std::conditional_t<OneOf<T, Vector2Int, Vector3Int, RectInt>, int32_t, float>, sizeof(T) / 4>;

template <class T>
Value Encode(const T& value)
{
    return ToValue(std::bit_cast<NumbersOf<T>>(value));
}

/// In place, for the types that are their numbers alone.
template <class T>
    requires(!OneOf<T, Color32, Bounds, Curve>)
void EncodeInto(const T& value, Value& into)
{
    ToValueInto(std::bit_cast<NumbersOf<T>>(value), into);
}

template <class T>
void MathCodecsDecode(const Value& value, T& result)
{
    result = std::bit_cast<T>(FromValue<NumbersOf<T>>(value));
}

void MathCodecsDecode(const Value& value, Vector3& result)
{
    result = std::bit_cast<Vector3>(ReadNumbers<float, 3>(value, 2));
}

void MathCodecsDecode(const Value& value, Quaternion& result)
{
    // Three items are Euler angles, so a quaternion cannot leave out one of its own numbers: any
    // other length than 4 throws.
    result = value.size() == 3 ? Quaternion::Euler(FromValue<Vector3>(value))
                               : std::bit_cast<Quaternion>(ReadNumbers<float, 4>(value));
}

void MathCodecsDecode(const Value& value, Color& result)
{
    if (!value.isString()) {
        // Three numbers are enough, and alpha is then 1: [1, 0, 0] becomes [1, 0, 0, 1].
        result = std::bit_cast<Color>(ReadNumbers<float, 4>(value, 3, 1));
    } else if (const std::optional<Color> parsed = Color::Parse(value.AsString())) {
        result = *parsed;
    } else {
        throw ValueError("'" + value.AsString() + "' is not a colour");
    }
}

Value Encode(const Color32& color)
{
    return ToValue<Color>(color);
}

void MathCodecsDecode(const Value& value, Color32& result)
{
    result = FromValue<Color>(value);
}

Value Encode(const Bounds& bounds)
{
    return ToValue(std::array{bounds.center, bounds.size()});
}

void MathCodecsDecode(const Value& value, Bounds& result)
{
    const auto [center, size] = FromValue<std::array<Vector3, 2>>(value);
    result = Bounds(center, size);
}

Value Encode(const Curve& curve)
{
    Value::List keys;
    for (const CurveKey& key : curve.keys()) {
        keys.push_back(Encode(key));
    }
    return Value::Map{{"keys", keys}, {"preWrap", ToValue(curve.preWrap)}, {"postWrap", ToValue(curve.postWrap)}};
}

CurveWrap ReadWrap(const Value& value)
{
    // The numbers are cast straight to CurveWrap, so they must match its enumerators.
    constexpr std::array<EnumEntry, 3> kWraps{{{"Clamp", 0}, {"Loop", 1}, {"PingPong", 2}}};
    return value.isNull() ? CurveWrap::Clamp : static_cast<CurveWrap>(Detail::ReadEnum(value, kWraps));
}

void MathCodecsDecode(const Value& value, Curve& result)
{
    std::vector<CurveKey> keys;
    for (const Value& key : (value.Find("keys") ? value["keys"] : value).AsList()) {
        // [0, 1] gives a key at time 0 with value 1 and both tangents 0.
        keys.push_back(std::bit_cast<CurveKey>(ReadNumbers<float, 4>(key, 2)));
    }
    result.SetKeys(std::move(keys));
    result.preWrap = ReadWrap(value["preWrap"]);
    result.postWrap = ReadWrap(value["postWrap"]);
}

} // namespace

template <MathValue T>
Value Codec<T>::Write(const T& value)
{
    return Encode(value);
}

template <MathValue T>
void Codec<T>::WriteInto(const T& value, Value& into)
{
    // False for Color32, Bounds and Curve, which EncodeInto excludes; these are written anew.
    if constexpr (requires { EncodeInto(value, into); }) {
        EncodeInto(value, into);
    } else {
        into = Encode(value);
    }
}

template <MathValue T>
void Codec<T>::Read(const Value& value, T& result)
{
    MathCodecsDecode(value, result);
}

// The member functions are defined here and not in the header, so each MathValue type needs a line
// in this list, or its users fail to link.
template struct Codec<Vector2>;
template struct Codec<Vector3>;
template struct Codec<Vector4>;
template struct Codec<Vector2Int>;
template struct Codec<Vector3Int>;
template struct Codec<Quaternion>;
template struct Codec<Color>;
template struct Codec<Color32>;
template struct Codec<Rect>;
template struct Codec<RectInt>;
template struct Codec<Bounds>;
template struct Codec<Curve>;

} // namespace Engine
