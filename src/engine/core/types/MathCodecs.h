#pragma once

#include "engine/core/types/Codec.h"

namespace Engine {

struct Vector2;
struct Vector3;
struct Vector4;
struct Vector2Int;
struct Vector3Int;
struct Quaternion;
struct Color;
struct Color32;
struct Rect;
struct RectInt;
struct Bounds;
class Curve;

template <class T, class... Candidates>
concept OneOf = (std::is_same_v<T, Candidates> || ...);

template <class T>
concept MathValue = OneOf<T, Vector2, Vector3, Vector4, Vector2Int, Vector3Int, Quaternion, Color, Color32, Rect,
                          RectInt, Bounds, Curve>;

/// The math types are lists of their numbers. Also read: a Vector3 without z; a Quaternion as three angles; a colour
/// without alpha or as "#rrggbb"; and a curve as a list of keys `[time, value, inTangent, outTangent]`, tangents
/// optional, or as a map of "keys", "preWrap" and "postWrap". Bounds are `[center, size]`.
template <MathValue T>
struct Codec<T> {
    static constexpr Shape kShape{};
    static Value Write(const T& value);
    static void WriteInto(const T& value, Value& into);
    static void Read(const Value& value, T& result);
};

} // namespace Engine
