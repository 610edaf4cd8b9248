/*
 * Queues debug shapes and redraws them as lines after the main camera has rendered, until their
 * time runs out. The public draw methods only fill in a command; Queue stamps it with the current
 * colour, matrix and end time. DrawPass, subscribed in OnInitialize to the post-render event of
 * the cameras, turns each command into line segments and then removes the expired ones. Points are
 * computed in the command's own space and go through its matrix just before drawing.
 */
#include "kit/core/gfx/DynamicGizmos.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/Drawing.h"
#include "kit/base/runtime/time/Clock.h"

#include <array>
#include <cmath>
#include <numbers>

namespace OrvenKit::Gfx {

ENGINE_REGISTER(DynamicGizmos)
{
    type.Property("queued", &DynamicGizmos::queued);
}

namespace {

constexpr float kNoPixelSize = 0.1F;
constexpr float kShortestRay = 0.00001F;
constexpr int32_t kCircleSegments = 24;

using Type = DynamicGizmos::DrawCmd::Type;

void DynamicGizmosLine(const DynamicGizmos::DrawCmd& cmd, Vector3 from, Vector3 to)
{
    Drawing::DrawLine(cmd.matrix.MultiplyPoint(from), cmd.matrix.MultiplyPoint(to), cmd.color);
}

void Cube(const DynamicGizmos::DrawCmd& cmd)
{
    const Vector3 half = cmd.to * 0.5F;
    std::array<Vector3, 8> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The three low bits of the index choose the side on x, y and z: corner 5, binary 101,
        // lies at +x, -y, +z.
        corners[i] = cmd.from + Vector3((i & 1) != 0 ? half.x : -half.x, (i & 2) != 0 ? half.y : -half.y,
                                        (i & 4) != 0 ? half.z : -half.z);
    }
    // Each edge joins two corners that differ in one axis.
    for (size_t i = 0; i < corners.size(); ++i) {
        for (const size_t bit : {1U, 2U, 4U}) {
            // Going only from a clear bit to a set one draws each of the 12 edges once: corner 0
            // starts three of them, corner 7 none.
            if ((i & bit) == 0) {
                DynamicGizmosLine(cmd, corners[i], corners[i | bit]);
            }
        }
    }
}

void Sphere(const DynamicGizmos::DrawCmd& cmd)
{
    // Each of the three circles, one per axis plane, has 24 steps of 15 degrees. The last segment
    // ends at index 24, a full turn, which closes the circle.
    constexpr float kStep = 2 * std::numbers::pi_v<float> / kCircleSegments;
    for (int32_t plane = 0; plane < 3; ++plane) {
        const auto point = [&](int32_t index) {
            const float a = std::cos(kStep * static_cast<float>(index)) * cmd.radius;
            const float b = std::sin(kStep * static_cast<float>(index)) * cmd.radius;
            return cmd.from + (plane == 0 ? Vector3(a, b, 0) : plane == 1 ? Vector3(a, 0, b) : Vector3(0, a, b));
        };
        for (int32_t i = 0; i < kCircleSegments; ++i) {
            DynamicGizmosLine(cmd, point(i), point(i + 1));
        }
    }
}

/// Its apex at the centre, looking along +Z.
void Frustum(const DynamicGizmos::DrawCmd& cmd)
{
    // The field of view is the full vertical angle in degrees, so half of it gives the slope. At
    // 90 degrees, range 10 and aspect 2, the half height is 10 and the half width 20.
    const float tangent = std::tan(cmd.fov * 0.5F * std::numbers::pi_v<float> / 180);
    const auto rectangle = [&](float range) {
        const float h = tangent * range;
        const float w = h * cmd.aspect;
        return std::array{cmd.from + Vector3(-w, -h, range), cmd.from + Vector3(w, -h, range),
                          cmd.from + Vector3(w, h, range), cmd.from + Vector3(-w, h, range)};
    };
    const auto nearCorners = rectangle(cmd.minRange);
    const auto farCorners = rectangle(cmd.maxRange);
    for (size_t i = 0; i < 4; ++i) {
        DynamicGizmosLine(cmd, nearCorners[i], nearCorners[(i + 1) % 4]);
        DynamicGizmosLine(cmd, farCorners[i], farCorners[(i + 1) % 4]);
        DynamicGizmosLine(cmd, nearCorners[i], farCorners[i]);
    }
}

} // namespace

float DynamicGizmos::PixelToWorld(Vector3 pos, float pixel, Ref<Camera> camera)
{
    if (!camera) {
        return kNoPixelSize;
    }
    // The camera looks down its own -Z, so the distance in front is the negated depth.
    const float distance = -camera->worldToCamera().MultiplyPoint(pos).z;
    // Both screen points are taken at the same depth and lie `pixel` apart, so their world
    // distance is the length wanted.
    return Distance(camera->ScreenToWorldPoint({0, 0, distance}), camera->ScreenToWorldPoint({pixel, 0, distance}));
}

float DynamicGizmos::PixelToWorld(Vector3 pos, float pixel)
{
    return PixelToWorld(pos, pixel, Camera::main());
}

void DynamicGizmos::Queue(DrawCmd cmd, int32_t timeoutMS)
{
    // While the component is inactive or disabled, requests are dropped, not kept for later.
    if (!isActiveAndEnabled()) {
        return;
    }
    cmd.color = m_color;
    cmd.matrix = m_matrix;
    // At a clock of 5000, a timeout of 200 gives 5200: a pass at 5199 keeps the shape, one at 5200
    // draws it a last time and removes it.
    cmd.timeout = Utils::GetSystemTicksMS() + timeoutMS;
    m_cmdList.push_back(cmd);
}

void DynamicGizmos::DrawCube(Vector3 center, Vector3 size, int32_t timeoutMS)
{
    Queue({.type = Type::Cube, .from = center, .to = size}, timeoutMS);
}

void DynamicGizmos::DrawWireCube(Vector3 center, Vector3 size, int32_t timeoutMS)
{
    Queue({.type = Type::Cube, .from = center, .to = size, .wireframe = true}, timeoutMS);
}

void DynamicGizmos::DrawSphere(Vector3 center, float radius, int32_t timeoutMS)
{
    Queue({.type = Type::Sphere, .from = center, .radius = radius}, timeoutMS);
}

void DynamicGizmos::DrawWireSphere(Vector3 center, float radius, int32_t timeoutMS)
{
    Queue({.type = Type::Sphere, .from = center, .radius = radius, .wireframe = true}, timeoutMS);
}

void DynamicGizmos::DrawRay(const Ray& ray, int32_t timeoutMS)
{
    // The direction is used as given, so its length sets how long the ray is drawn; the overload
    // below normalizes it to one unit.
    Queue({.type = Type::Ray, .from = ray.origin, .to = ray.direction}, timeoutMS);
}

void DynamicGizmos::DrawRay(Vector3 from, Vector3 direction, int32_t timeoutMS)
{
    const Vector3 along = Length(direction) > kShortestRay ? Normalized(direction) : Vector3();
    Queue({.type = Type::Ray, .from = from, .to = along}, timeoutMS);
}

void DynamicGizmos::DrawLine(Vector3 from, Vector3 to, int32_t timeoutMS)
{
    Queue({.type = Type::Line, .from = from, .to = to}, timeoutMS);
}

void DynamicGizmos::DrawFrustum(Vector3 center, float fov, float maxRange, float minRange, float aspect,
                                int32_t timeoutMS)
{
    Queue({.type = Type::Frustum,
           .from = center,
           .fov = fov,
           .maxRange = maxRange,
           .minRange = minRange,
           .aspect = aspect},
          timeoutMS);
}

void DynamicGizmos::OnInitialize()
{
    WhileAlive(Camera::onAnyPostRender().Subscribe([this](Camera& camera) { DrawPass(camera); }));
}

void DynamicGizmos::DrawPass(Camera& camera)
{
    // Passes of other cameras return before the removal too, so a shape cannot expire until the
    // main camera has drawn it.
    if (&camera != Camera::main().get()) {
        return;
    }
    const int32_t now = Utils::GetSystemTicksMS();
    // The lines have no fill: a solid shape is drawn by its edges too.
    for (const DrawCmd& cmd : m_cmdList) {
        switch (cmd.type) {
        case Type::Cube:
            Cube(cmd);
            break;
        case Type::Sphere:
            Sphere(cmd);
            break;
        case Type::Frustum:
            Frustum(cmd);
            break;
        case Type::Ray:
            DynamicGizmosLine(cmd, cmd.from, cmd.from + cmd.to);
            break;
        case Type::Line:
            DynamicGizmosLine(cmd, cmd.from, cmd.to);
            break;
        }
    }
    // Removal follows the drawing, so even a shape with a timeout of 0 appears in one pass.
    std::erase_if(m_cmdList, [now](const DrawCmd& cmd) { return now >= cmd.timeout; });
}

} // namespace OrvenKit::Gfx
