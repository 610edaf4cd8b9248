#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <vector>

namespace Engine {
class Camera;
}

namespace OrvenKit::Gfx {

/// Keeps debug shapes on screen for a number of milliseconds, asked for from anywhere at any time. They are drawn as
/// lines over the main camera's picture, in the colour and under the matrix that were current when they were asked
/// for, and each is drawn at least once.
class DynamicGizmos final : public BehaviourSingleton<DynamicGizmos> {
    ENGINE_TYPE(DynamicGizmos, BehaviourSingleton<DynamicGizmos>);

public:
    struct DrawCmd {
        enum class Type : int32_t { Cube, Sphere, Frustum, Ray, Line };

        Type type = Type::Line;
        /// The centre of a cube, sphere or frustum; the start of a ray or line.
        Vector3 from;
        /// The size of a cube; the end of a line; the direction of a ray.
        Vector3 to;
        /// A sphere's radius; a frustum's field of view, far and near range and aspect.
        float radius = 0;
        float fov = 0;
        float maxRange = 0;
        float minRange = 0;
        float aspect = 0;
        Color color;
        Matrix4x4 matrix;
        bool wireframe = false;
        /// On the framework clock, in milliseconds.
        int32_t timeout = 0;
    };

    /// The world length of `pixel` pixels at the depth of `pos`; 0.1 without a camera.
    static float PixelToWorld(Vector3 pos, float pixel, Ref<Camera> camera);
    static float PixelToWorld(Vector3 pos, float pixel);

    void DrawCube(Vector3 center, Vector3 size, int32_t timeoutMS);
    void DrawWireCube(Vector3 center, Vector3 size, int32_t timeoutMS);
    void DrawSphere(Vector3 center, float radius, int32_t timeoutMS);
    void DrawWireSphere(Vector3 center, float radius, int32_t timeoutMS);
    void DrawRay(const Ray& ray, int32_t timeoutMS);
    /// A direction of 0.00001 or less draws nothing but its start.
    void DrawRay(Vector3 from, Vector3 direction, int32_t timeoutMS);
    void DrawLine(Vector3 from, Vector3 to, int32_t timeoutMS);
    void DrawFrustum(Vector3 center, float fov, float maxRange, float minRange, float aspect, int32_t timeoutMS);

    /// What the next shapes are drawn in.
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    Matrix4x4 matrix() const { return m_matrix; }
    void SetMatrix(const Matrix4x4& matrix) { m_matrix = matrix; }

    int32_t queued() const { return static_cast<int32_t>(m_cmdList.size()); }

protected:
    void OnInitialize() override;

private:
    void Queue(DrawCmd cmd, int32_t timeoutMS);
    void DrawPass(Camera& camera);

    std::vector<DrawCmd> m_cmdList;
    Color m_color = Color::White();
    Matrix4x4 m_matrix = Matrix4x4::Identity();
};

} // namespace OrvenKit::Gfx
