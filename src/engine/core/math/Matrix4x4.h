#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

#include <array>

namespace Engine {

/// Multiplies column vectors, so `a * b` applies `b` first. Stored column by column; the identity by default.
struct Matrix4x4 {
    std::array<Vector4, 4> columns{Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1)};

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() { return {std::array<Vector4, 4>{}}; }
    /// Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 translation) { return TRS(translation, {}, Vector3::One()); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS({}, rotation, Vector3::One()); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS({}, {}, scale); }
    /// Projections look down -Z and map depth to [-1, 1].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    static Matrix4x4 Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane);

    float& operator()(int32_t row, int32_t column) { return columns.at(column)[row]; }
    float operator()(int32_t row, int32_t column) const { return columns.at(column)[row]; }
    Vector4 Row(int32_t row) const { return {columns[0][row], columns[1][row], columns[2][row], columns[3][row]}; }
    const float* data() const { return &columns[0].x; }

    /// The parts of a TRS matrix. A mirror image shows as a negative x scale.
    constexpr Vector3 position() const { return columns[3].xyz(); }
    Quaternion rotation() const;
    Vector3 scale() const;

    constexpr bool operator==(const Matrix4x4&) const = default;

    constexpr Vector4 operator*(Vector4 v) const
    {
        return columns[0] * v.x + columns[1] * v.y + columns[2] * v.z + columns[3] * v.w;
    }

    constexpr Matrix4x4 operator*(const Matrix4x4& m) const
    {
        return {{*this * m.columns[0], *this * m.columns[1], *this * m.columns[2], *this * m.columns[3]}};
    }

    /// Divides by w, so it serves projections too.
    constexpr Vector3 MultiplyPoint(Vector3 point) const
    {
        const Vector4 result = *this * Vector4(point, 1);
        return result.w == 1 ? result.xyz() : result.xyz() / result.w;
    }

    /// Ignores the translation.
    constexpr Vector3 MultiplyVector(Vector3 vector) const { return (*this * Vector4(vector, 0)).xyz(); }
};

/// The zero matrix when there is no inverse.
Matrix4x4 Inverse(const Matrix4x4& matrix);
Matrix4x4 Transposed(const Matrix4x4& matrix);
float Determinant(const Matrix4x4& matrix);

} // namespace Engine
