/*
 * Lays one dark quad on the ground for an object by casting along the light, and hands it to the
 * shadow manager for drawing. CalculateShadowGeometry does the main work: it finds the light
 * direction, raycasts for the ground, then carries four corner points onto the plane it hit and
 * registers the result. The corner points are child objects of a pivot, which PlaceCorners lays
 * out and which is then turned a little at a time. Moving shadows repeat the work late in the
 * frame, while static ones do it on waking or on becoming static. The mesh key records the
 * material and kind of the registration, so that the shadow can later be taken out of the right
 * mesh.
 */
#include "kit/core/gfx/shadows/Gloam_ShadowSimple.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/math/MathLib.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/gfx/shadows/Gloam_ShadowManager.h"

#include <cmath>

using namespace Engine;
using namespace OrvenKit;

namespace {

// Starts the ray a little above the pivot, so that ground level with the pivot is still in front
// of it. The lift counts as ray length: with a reach of 1 and light straight down, ground is found
// to 0.875 below the pivot.
constexpr float kRayLift = 0.125F;
// Stands in for a perspective corner whose ray misses the plane; a quad with such a corner is not
// registered.
constexpr float kFirstPlaneDistance = 15;
// A corner lies girth times the square root of 2, about 1.41, from the centre, so 1.5 encloses the
// square before projection. For girth 0.7 that is 1.05 against 0.99.
constexpr float kCullingRadiusPerGirth = 1.5F;
/// How far the quad turns towards its aim in a frame.
constexpr float kTurnPerFrame = 0.01F;
constexpr Color kGizmoMissed{1, 0, 0, 1};
constexpr Color kGizmoOffPlane{1, 0, 1, 1};

struct Defaults {
    Ref<Material> material;
    GlobalAssetHandle handle;
};

// A vector too short to have a dependable direction gives zero instead of being divided by a tiny
// length.
Vector3 ShadowSimpleNormalizedOrZero(Vector3 v)
{
    return Length(v) > 1e-5F ? Normalized(v) : Vector3::Zero();
}

/// Blends the rotations component by component, as a spherical step would weigh them.
Quaternion TurnTowards(Quaternion from, Quaternion to, float t)
{
    const float cosine = std::abs(Dot(from, to));
    float wFrom = 1 - t;
    float wTo = t;
    // Nearly equal rotations have a sine close to 0, which is divided by below, so they keep the
    // plain linear weights. With a cosine of 0.5 and t of 0.01 the weights become about 0.994 and
    // 0.012.
    if (1 - cosine > 1e-6F) {
        const float theta = std::acos(cosine);
        const float sine = std::sin(theta);
        wFrom = std::sin((1 - t) * theta) / sine;
        wTo = std::sin(t * theta) / sine;
    }
    return {wFrom * from.x + wTo * to.x, wFrom * from.y + wTo * to.y, wFrom * from.z + wTo * to.z,
            wFrom * from.w + wTo * to.w};
}

} // namespace

ENGINE_REGISTER(Gloam_ShadowSimple)
{
    type.Field("maxProjectionDistance", &Gloam_ShadowSimple::maxProjectionDistance).Optional();
    type.Field("girth", &Gloam_ShadowSimple::girth).Optional();
    type.Field("shadowHoverHeight", &Gloam_ShadowSimple::shadowHoverHeight).Optional();
    type.Field("layerMask", &Gloam_ShadowSimple::layerMask).Optional();
    type.Field("shadowMaterial", &Gloam_ShadowSimple::shadowMaterial).Optional();
    type.Field("isStatic", &Gloam_ShadowSimple::isStatic).Optional();
    type.Field("useLightSource", &Gloam_ShadowSimple::useLightSource).Optional();
    type.Field("lightSource", &Gloam_ShadowSimple::lightSource).Optional();
    type.Field("lightDirection", &Gloam_ShadowSimple::lightDirection).Optional();
    type.Field("isPerspectiveProjection", &Gloam_ShadowSimple::isPerspectiveProjection).Optional();
    type.Field("doVisibilityCulling", &Gloam_ShadowSimple::doVisibilityCulling).Optional();
    type.Property("goodPlaneIntersect", &Gloam_ShadowSimple::goodPlaneIntersect);
}

// Returns a reference so that OnAwake can store the loaded material through it for later shadows.
Ref<Material>& Gloam_ShadowSimple::shadowMaterialStatic()
{
    return Service<Defaults>().material;
}

void Gloam_ShadowSimple::Bind(Ref<Gloam_ShadowManagerMesh> mesh, int32_t index)
{
    ownerMesh = mesh;
    ownerListIndex = index;
}

void Gloam_ShadowSimple::Unbind()
{
    ownerMesh = nullptr;
    ownerListIndex = -1;
}

bool Gloam_ShadowSimple::IsUsed() const
{
    return ownerMesh && ownerListIndex != -1;
}

// The index is written even when the answer is false, and may then be -1 or belong to another
// mesh. Use it only after a true result.
bool Gloam_ShadowSimple::IsUsedBy(Ref<Gloam_ShadowManagerMesh> mesh, int32_t& index) const
{
    index = ownerListIndex;
    return ownerMesh == mesh && ownerListIndex != -1;
}

void Gloam_ShadowSimple::OnAwake()
{
    // Matching the remembered state first keeps the first late frame from taking the authored
    // value for a switch.
    _isStatic = isStatic;
    if (!shadowMaterial) {
        Ref<Material>& shared = shadowMaterialStatic();
        // While the shared material is null, the next shadow that wakes without its own material
        // tries the load again.
        if (!shared) {
            Defaults& defaults = Service<Defaults>();
            defaults.handle = AssetLoader::LoadGlobalAsset(DefaultMaterialPath, &TypeOf<Material>());
            shared = defaults.handle.asset.As<Material>();
        }
        shadowMaterial = shared;
        if (!shadowMaterial) {
            ULogFile::sharedInstance().LogWarning("Shadow Material is not set for " + sceneObject()->name());
        }
    }
    _thisTransform = transform();
    // Needs the material and transform set above, since the calculation returns at once without
    // them. OnLateFrame does not recompute a static shadow, so it has to happen here.
    if (isStatic) {
        CalculateShadowGeometry();
    }
}

void Gloam_ShadowSimple::OnFinish()
{
    if (shadowCaster && shadowCaster != _thisTransform) {
        DestroyNow(shadowCaster->sceneObject());
    }
    shadowCaster = nullptr;
    // Manager() makes a manager when there is none, so valid() is asked first to avoid creating
    // one during teardown. The key passed is null if the shadow never got one.
    if (Gloam_ShadowManager::valid()) {
        Gloam_ShadowManager::Manager()->unregisterGeometry(this, meshKey.get());
    }
}

void Gloam_ShadowSimple::OnLateFrame()
{
    if (isStatic != _isStatic) {
        if (isStatic) {
            // Made before the calculation, which can return early without making a key, while the
            // rebuild below dereferences it.
            meshKey = std::make_unique<Gloam_MeshKey>(shadowMaterial, true);
            CalculateShadowGeometry();
            Gloam_ShadowManager::Manager()->RecalculateStaticGeometry(nullptr, *meshKey);
        } else {
            // The old key still names the static mesh that holds this shadow. It is kept aside so
            // that mesh can be rebuilt without the shadow, which then registers as a moving one
            // further down in the same frame.
            const std::unique_ptr<Gloam_MeshKey> old = std::exchange(meshKey, nullptr);
            meshKey = std::make_unique<Gloam_MeshKey>(shadowMaterial, false);
            if (old) {
                Gloam_ShadowManager::Manager()->RecalculateStaticGeometry(this, *old);
            }
        }
        _isStatic = isStatic;
    }
    if (!isStatic) {
        CalculateShadowGeometry();
    }
}

Vector3 Gloam_ShadowSimple::FacingFor(Vector3 light) const
{
    const Vector3 forward = _thisTransform->forward();
    // At a cosine of 0.9, about 26 degrees, the forward has little length left once its part along
    // the light is removed, so the up vector gives a steadier heading.
    return std::abs(Dot(forward, light)) >= 0.9F ? _thisTransform->up() : forward;
}

void Gloam_ShadowSimple::PlaceCorners(Vector3 light)
{
    if (!shadowCaster) {
        // A pivot or corner already present under the object is reused by name, so no second set
        // is added.
        shadowCaster = EngineUtils::FindChildWithName(_thisTransform, PivotName);
        if (!shadowCaster) {
            shadowCaster = SceneObject::Create(std::string(PivotName))->transform();
        }
        shadowCaster->sceneObject()->SetTag(EngineUtils::kEditorOnlyTag);
        for (size_t k = 0; k < cornerGOs.size(); ++k) {
            Ref<Transform> corner = EngineUtils::FindChildWithName(shadowCaster, shadowCasterNames[k]);
            if (!corner) {
                corner = SceneObject::Create(std::string(shadowCasterNames[k]))->transform();
            }
            corner->SetParent(shadowCaster, KeepWorld::No);
            cornerGOs[k] = corner;
        }
        shadowCaster->SetParent(_thisTransform, KeepWorld::No);
        shadowCaster->SetLocalPlacement({}, {}, Vector3::One());
    }
    shadowCaster->sceneObject()->SetLayer(sceneObject()->layer());
    const Vector3 facing = FacingFor(light);
    // Taking away the part along the light leaves a direction square to it. With minus the light
    // as up, the pivot's plane faces the light.
    shadowCaster->SetRotation(Quaternion::LookRotation(facing - light * Dot(facing, light), -light));
    const Vector3 p = shadowCaster->position();
    const Vector3 f = shadowCaster->forward();
    const Vector3 r = shadowCaster->right();
    // The order must match shadowCasterNames: front-left, front-right, back-right, back-left.
    const std::array<Vector3, 4> offsets = {f - r, f + r, r - f, -f - r};
    for (size_t k = 0; k < cornerGOs.size(); ++k) {
        if (cornerGOs[k]) {
            cornerGOs[k]->SetPosition(p + offsets[k] * girth);
        }
    }
    // Remembered so that a later change of girth makes CalculateShadowGeometry lay the corners out
    // again.
    _girth = girth;
}

// Any early return skips the registration, so a moving shadow is not drawn that frame. Corners,
// colour and normal keep the values they had at that point.
void Gloam_ShadowSimple::CalculateShadowGeometry()
{
    if (!shadowMaterial || !_thisTransform) {
        return;
    }
    Vector3 light;
    // A lost light source switches the shadow over to the fixed direction, and it stays there
    // until the flag is set again.
    if (useLightSource && !lightSource) {
        useLightSource = false;
    }
    if (useLightSource) {
        const Vector3 offset = _thisTransform->position() - lightSource->position();
        if (LengthSquared(offset) == 0) {
            return;
        }
        light = Normalized(offset);
    } else {
        // Normalises only after a change, and writes the result to both fields so the next frame
        // finds them equal. {0, -2, 0} becomes {0, -1, 0}, and a zero direction falls back to
        // straight down.
        if (LengthSquared(lightDirection - _lightDirection) >= 1e-10F || LengthSquared(lightDirection) == 0) {
            if (LengthSquared(lightDirection) == 0) {
                lightDirection = {0, -1, 0};
            }
            lightDirection = _lightDirection = ShadowSimpleNormalizedOrZero(lightDirection);
        }
        light = _lightDirection;
    }

    if (!shadowCaster || girth != _girth) {
        PlaceCorners(light);
    }

    const Ray ray(shadowCaster->position() + Vector3(0, kRayLift, 0), light);
    // Brings a pivot whose forward has left the horizontal back to level before it is turned
    // towards the light below.
    if (std::abs(shadowCaster->forward().y) > 1e-4F) {
        shadowCaster->SetRotation(Quaternion::FromTo(shadowCaster->up(), Vector3::Up()) * shadowCaster->rotation());
    }
    // A reach of zero or less counts as a miss, which also keeps the fade below from dividing by
    // zero.
    const std::optional<RaycastHit> hit =
        maxProjectionDistance > 0 ? Physics::Raycast(ray, maxProjectionDistance, static_cast<uint32_t>(layerMask))
                                  : std::nullopt;
    if (!hit) {
        isGoodPlaneIntersect = false;
        gizmoColor = kGizmoMissed;
        return;
    }
    if (doVisibilityCulling && !isPerspectiveProjection &&
        !MathLib::TestSphereWithCameraFrustum(hit->point, kCullingRadiusPerGirth * girth)) {
        return;
    }
    const Vector3 facing = FacingFor(light);
    const Quaternion aim = Quaternion::LookRotation(facing - light * Dot(facing, light), -light);
    // The step is a share of the remaining turn per call, not per second, so its speed follows the
    // frame rate.
    shadowCaster->SetRotation(TurnTowards(shadowCaster->rotation(), aim, kTurnPerFrame));

    // Fades with distance from the lifted ray start. With reach 1 and hover 0.015, a hit at 0.125
    // gives 0.89 and one at 0.515 gives 0.5. A hit nearer than the hover height exceeds 1 and is
    // clamped below.
    const float fade = 1 - (hit->distance - shadowHoverHeight) / maxProjectionDistance;
    if (fade < 0) {
        return;
    }
    _color.a = std::min(fade, 1.0F);
    _normal = hit->normal;
    // Moves the plane back towards the light so the quad floats just off the ground: light
    // straight down on ground at height 0 puts it at 0.015.
    const Vector3 planePoint = hit->point - light * shadowHoverHeight;
    shadowPlane = Plane(_normal, planePoint);
    isGoodPlaneIntersect = true;
    float distance = kFirstPlaneDistance;

    // Rays fan out from the lamp through the corners, so the quad grows with distance. After one
    // miss the flag stays false for the remaining corners.
    if (useLightSource && isPerspectiveProjection) {
        const Vector3 start = lightSource->position();
        for (size_t k = 0; k < cornerGOs.size(); ++k) {
            const Vector3 direction = Normalized(cornerGOs[k]->position() - start);
            if (isGoodPlaneIntersect) {
                const std::optional<float> along = shadowPlane.Raycast(Ray(start, direction));
                isGoodPlaneIntersect = along.has_value();
                distance = along.value_or(distance);
            }
            _corners[k] = start + direction * distance;
        }
        if (doVisibilityCulling && !MathLib::TestSphereWithCameraFrustum(hit->point, kCullingRadiusPerGirth * girth)) {
            return;
        }
    } else {
        for (size_t k = 0; k < cornerGOs.size(); ++k) {
            const Ray cornerRay(cornerGOs[k]->position(), light);
            // Raycast also returns false for a corner already past the plane, as on rising ground,
            // but with a negative distance. That corner is accepted and moved back along the
            // light; only a ray along the plane, with distance 0, is refused.
            if (!Raycast(cornerRay, _normal, planePoint, distance) && distance == 0) {
                isGoodPlaneIntersect = false;
                return;
            }
            isGoodPlaneIntersect = true;
            _corners[k] = cornerRay.origin + light * distance;
        }
    }

    if (isGoodPlaneIntersect) {
        if (!meshKey || meshKey->mat != shadowMaterial || meshKey->isStatic != isStatic) {
            meshKey = std::make_unique<Gloam_MeshKey>(shadowMaterial, isStatic);
        }
        Gloam_ShadowManager::Manager()->registerGeometry(this, *meshKey);
        gizmoColor = Color::White();
    } else {
        gizmoColor = kGizmoOffPlane;
    }
}

bool Gloam_ShadowSimple::Raycast(const Ray& ray, Vector3 normal, Vector3 point, float& distance)
{
    const float along = Dot(ray.direction, normal);
    distance = 0;
    if (std::abs(along) <= 1e-4F) {
        return false;
    }
    // The sign of the normal cancels out, so either side of the plane may face the ray. From
    // height 1 straight down to a plane at 0.015 this is -0.985 / -1 = 0.985.
    distance = Dot(point - ray.origin, normal) / along;
    return distance >= 0;
}
