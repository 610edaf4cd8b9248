#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Rect.h"
#include "kit/base/values/ValueKinds.h"

namespace OrvenKit {

/// Reads a payload of any plain kind as a T; every other kind gives zero.
///
/// Integers keep their low bits and reals are truncated. A vector read as a number gives its first component, and a
/// number read as a vector fills it. Colour channels run to 1 as reals and to 255 as integers. Pointers are read only
/// from their own kind. Only a conversion to or from a Decimal can fail, with std::overflow_error.
template <PlainKind T>
T ConvertKind(ValueKind kind, const PODValue& payload);

/// The named forms of a variant's converting read, `As<T>()`.
template <class Variant>
class KindGetters {
public:
    bool GetBoolean() const { return Read<bool>(); }
    char16_t GetChar() const { return Read<char16_t>(); }
    int8_t GetSByte() const { return Read<int8_t>(); }
    uint8_t GetByte() const { return Read<uint8_t>(); }
    int16_t GetInt16() const { return Read<int16_t>(); }
    uint16_t GetUInt16() const { return Read<uint16_t>(); }
    int32_t GetInt32() const { return Read<int32_t>(); }
    uint32_t GetUInt32() const { return Read<uint32_t>(); }
    int64_t GetInt64() const { return Read<int64_t>(); }
    uint64_t GetUInt64() const { return Read<uint64_t>(); }
    IntPtr GetIntPtr() const { return Read<IntPtr>(); }
    UIntPtr GetUIntPtr() const { return Read<UIntPtr>(); }
    float GetSingle() const { return Read<float>(); }
    double GetDouble() const { return Read<double>(); }
    Decimal GetDecimal() const { return Read<Decimal>(); }
    Vector2 GetVector2() const { return Read<Vector2>(); }
    Vector3 GetVector3() const { return Read<Vector3>(); }
    Vector4 GetVector4() const { return Read<Vector4>(); }
    Quaternion GetQuaternion() const { return Read<Quaternion>(); }
    Vector2Int GetVector2Int() const { return Read<Vector2Int>(); }
    Vector3Int GetVector3Int() const { return Read<Vector3Int>(); }
    Vector4Int GetVector4Int() const { return Read<Vector4Int>(); }
    Color GetColor() const { return Read<Color>(); }
    Color32 GetColor32() const { return Read<Color32>(); }
    Rect GetRect() const { return Read<Rect>(); }
    RectInt GetRectInt() const { return Read<RectInt>(); }
    Bounds GetBounds() const { return Read<Bounds>(); }
    BoundsInt GetBoundsInt() const { return Read<BoundsInt>(); }

private:
    template <class T>
    T Read() const
    {
        return static_cast<const Variant*>(this)->template As<T>();
    }
};

} // namespace OrvenKit
