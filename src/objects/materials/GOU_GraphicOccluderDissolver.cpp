/*
 * Turns the positions of a target and the main camera into shader globals that materials can read
 * to cut or fade what stands between the two. A run of OnLateFrame may first drop the target to
 * the ground, then measures the line to the camera, writes the globals and last may switch itself
 * off. The property ids sit in one shared table, so the static reset needs no instance.
 */
#include "objects/materials/GOU_GraphicOccluderDissolver.h"

#include "engine/core/math/Scalar.h"
#include "engine/core/types/Register.h"
#include "engine/physics/Physics.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/scene/CameraTracker.h"

#include <cmath>

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_GraphicOccluderDissolver)
{
    using D = GOU_GraphicOccluderDissolver;
    type.Field("m_target", &D::m_target);
    type.Field("m_disableWhenTargetLost", &D::m_disableWhenTargetLost);
    type.Field("m_enableCrossFade", &D::m_enableCrossFade);
    type.Field("m_crossFade", &D::m_crossFade);
    type.Field("m_targetRadius", &D::m_targetRadius);
    type.Field("m_targetHeight", &D::m_targetHeight);
    type.Field("m_targetGroundLayer", &D::m_targetGroundLayer);
    type.Field("m_autoUpdate", &D::m_autoUpdate);
    type.Field("m_screenSpaceSimpleMode", &D::m_screenSpaceSimpleMode);
    type.Field("m_screenSpaceFadeSize", &D::m_screenSpaceFadeSize);
    type.Field("m_worldClipWidth", &D::m_worldClipWidth);
    type.Field("m_worldClipRadius", &D::m_worldClipRadius);
    type.Field("m_worldClipFadeSize", &D::m_worldClipFadeSize);
    type.Field("m_horizontalClipOffset", &D::m_horizontalClipOffset);
    type.Field("m_horizontalClipFadeSize", &D::m_horizontalClipFadeSize);
    type.Field("m_viewNearClip", &D::m_viewNearClip);
    type.Method("ResetToDefault", &D::ResetToDefault);
}

namespace {

/// The shader ids, found once.
struct ShaderProps {
    PropertyId worldClipSpace = PropertyIdOf(GOU_GraphicOccluderDissolver::kWorldClipSpace);
    PropertyId worldClipSizeRadiusScale = PropertyIdOf(GOU_GraphicOccluderDissolver::kWorldClipSizeRadiusScale);
    PropertyId ynClipScale = PropertyIdOf(GOU_GraphicOccluderDissolver::kYNClipScale);
    PropertyId crossFade = PropertyIdOf(GOU_GraphicOccluderDissolver::kCrossFade);
    PropertyId screenFocusCenter = PropertyIdOf(GOU_GraphicOccluderDissolver::kScreenFocusCenter);
};

// The table is built on the first call and kept, so the names are looked up once, on first use.
const ShaderProps& InitShaderProps()
{
    static const ShaderProps props;
    return props;
}

// With the camera straight above the target there is no ground direction; up to this length it
// stays zero instead of dividing by almost nothing.
constexpr float kNoDirection = 1e-5F;
/// The near clip of a camera that is not there.
constexpr float kDefaultNearClip = 0.3F;

} // namespace

void GOU_GraphicOccluderDissolver::ResetToDefault()
{
    const ShaderProps& props = InitShaderProps();
    ShaderGlobals& globals = ShaderGlobals::Get();
    globals.SetFloat(props.crossFade, 0);
    for (const PropertyId id :
         {props.worldClipSpace, props.worldClipSizeRadiusScale, props.ynClipScale, props.screenFocusCenter}) {
        globals.SetVector(id, {});
    }
}

void GOU_GraphicOccluderDissolver::SnapToGround()
{
    // The cast starts this far above the target and reaches as far below it: a radius of 1 gives
    // 40 up and a ray 80 long. Without a hit the target stays where it is.
    const float rise = (m_targetRadius + 1) * 20;
    const Vector3 position = m_target->position();
    const std::optional<RaycastHit> ground =
        Physics::Raycast(Ray(position + Vector3(0, rise, 0), {0, -1, 0}), rise * 2, m_targetGroundLayer);
    if (ground) {
        m_target->SetPosition({position.x, ground->point.y, position.z});
    }
}

void GOU_GraphicOccluderDissolver::OnLateFrame()
{
    const ShaderProps& props = InitShaderProps();
    // Comes before the position is read, so the values below use the grounded target. A mask of 0
    // selects no layer, so the cast is skipped.
    if (m_autoUpdate && m_targetGroundLayer != 0 && m_target) {
        SnapToGround();
    }
    const Vector3 target = m_target ? m_target->position() : Vector3();
    m_horizontalClipHeight = target.y + m_targetRadius;

    const Ref<Camera> camera = OrvenKit::EngineUtils::mainCamera();
    Vector4 clipSpace;
    float halfLength = 0;
    Vector4 focus;
    float nearClip = kDefaultNearClip;
    if (m_target && camera) {
        const Vector3 eye = camera->transform()->position();
        const Vector2 across{target.x - eye.x, target.z - eye.z};
        const float length = Length(across);
        const Vector2 direction = length > kNoDirection ? across * (1 / length) : Vector2();
        // With the eye at x 0, z 0 and the target at x 6, z 8, the length is 10, the midpoint 3,
        // 4, the direction 0.6, 0.8 and the half length 5.
        clipSpace = {(target.x + eye.x) / 2, (target.z + eye.z) / 2, direction.x, direction.y};
        halfLength = length / 2;
        const Vector3 centre = camera->WorldToScreenPoint(target);
        const Vector3 edge = camera->WorldToScreenPoint(target + camera->transform()->right() * m_targetRadius);
        const float radius = Length(Vector2(edge.x - centre.x, edge.y - centre.y));
        focus = {centre.x, centre.y, radius, 0};
        nearClip = camera->nearClip();
    }
    // Follows the block because the assignment there puts 0 into w; the scale is thus published
    // without a target too.
    focus.w = 1 / m_screenSpaceFadeSize;
    // A clip of 1 against a camera near clip of 0.3 gives a band of 0.7.
    const float nearBand = std::abs(m_viewNearClip - nearClip);

    ShaderGlobals& globals = ShaderGlobals::Get();
    globals.SetVector(props.worldClipSpace, clipSpace);
    globals.SetVector(props.worldClipSizeRadiusScale,
                      {m_worldClipWidth, halfLength, m_worldClipRadius, 1 / (m_worldClipFadeSize + 0.001F)});
    globals.SetVector(props.ynClipScale,
                      {m_horizontalClipHeight + m_horizontalClipOffset, 1 / (m_horizontalClipFadeSize + 0.0001F),
                       nearBand, 1 / (nearBand + 0.0001F)});
    globals.SetVector(props.screenFocusCenter, focus);
    if (m_enableCrossFade) {
        globals.SetFloat(props.crossFade, Math::Clamp01(1 - m_crossFade));
    }
    // Tested last, so the run that finds the target gone still writes the zeroed band and focus
    // centre before updates stop.
    if (m_disableWhenTargetLost && !m_target) {
        SetEnabled(false);
    }
}

} // namespace GOUtility
