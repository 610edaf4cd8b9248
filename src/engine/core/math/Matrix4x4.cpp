/*
 * Builds transform and projection matrices and takes them apart again. GLM does the projections,
 * determinant and inverse, reached by std::bit_cast because both sides hold sixteen floats column
 * by column. rotation() and scale() undo TRS together, so their handling of mirroring has to
 * agree.
 */
#include "engine/core/math/Matrix4x4.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <bit>

namespace Engine {

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale)
{
    return {{Vector4(rotation * Vector3::Right() * scale.x, 0), Vector4(rotation * Vector3::Up() * scale.y, 0),
             Vector4(rotation * Vector3::Forward() * scale.z, 0), Vector4(translation, 1)}};
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    return std::bit_cast<Matrix4x4>(glm::orthoRH_NO(left, right, bottom, top, nearPlane, farPlane));
}

Matrix4x4 Matrix4x4::Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane)
{
    // Half the height of the near plane: 90 degrees at a near distance of 1 gives 1.
    const float top = nearPlane * std::tan(verticalDegrees * Math::kDegToRad / 2);
    return std::bit_cast<Matrix4x4>(glm::frustumRH_NO(-top * aspect, top * aspect, -top, top, nearPlane, farPlane));
}

Quaternion Matrix4x4::rotation() const
{
    // The x column is left out because it carries the mirroring that scale() reports.
    return Quaternion::LookRotation(columns[2].xyz(), columns[1].xyz());
}

Vector3 Matrix4x4::scale() const
{
    return {Length(columns[0].xyz()) * Math::Sign(Determinant(*this)), Length(columns[1].xyz()),
            Length(columns[2].xyz())};
}

Matrix4x4 Inverse(const Matrix4x4& matrix)
{
    // Rejects zero, subnormal, infinite and NaN determinants alike.
    if (!std::isnormal(Determinant(matrix))) {
        return Matrix4x4::Zero();
    }
    return std::bit_cast<Matrix4x4>(glm::inverse(std::bit_cast<glm::mat4>(matrix)));
}

Matrix4x4 Transposed(const Matrix4x4& matrix)
{
    return {{matrix.Row(0), matrix.Row(1), matrix.Row(2), matrix.Row(3)}};
}

float Determinant(const Matrix4x4& matrix)
{
    return glm::determinant(std::bit_cast<glm::mat4>(matrix));
}

} // namespace Engine
