/*
 * Keeps an object on the terrain and leans it towards the slope on late frames. OnLateFrame gets
 * height and normal from a ray cast straight down, then writes rotation and position back; on a
 * miss or too steep a slope it leaves the transform alone. The terrain mask comes from a service
 * that works it out once.
 */
#include "kit/core/gfx/VehicleCaster.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <numbers>

namespace OrvenKit::Gfx {

ENGINE_REGISTER(VehicleCaster)
{
    type.Field("m_maxSlop", &VehicleCaster::m_maxSlop).Optional();
}

namespace {

/// Worked out once a run, from the layers' names as they stand then.
struct TerrainLayers {
    uint32_t mask = VehicleCaster::GetLayerMask({"Terrain", "TerrainMesh"});
};

} // namespace

uint32_t VehicleCaster::TerrainPath_Mask()
{
    return Service<TerrainLayers>().mask;
}

uint32_t VehicleCaster::GetLayerMask(std::initializer_list<std::string_view> layers)
{
    // Each layer adds the bit of its index: layers 3 and 5 give 8 | 32 = 40.
    uint32_t mask = 0;
    for (const std::string_view name : layers) {
        // The shift is masked, so that -1 for a missing name sets bit 31 rather than shifting by a negative count.
        mask |= 1U << (static_cast<uint32_t>(Layers::IndexOf(name)) & 31);
    }
    return mask;
}

bool VehicleCaster::GetHeightOnTerrain(float x, float z, float& height)
{
    Vector3 normal;
    return GetHeightOnTerrain(x, z, height, normal);
}

bool VehicleCaster::GetHeightOnTerrain(float x, float z, float& height, Vector3& normal)
{
    const Ray down({x, kRayHeight, z}, {0, -1, 0});
    if (const std::optional<RaycastHit> hit = Physics::Raycast(down, kRayLength, TerrainPath_Mask())) {
        normal = hit->normal;
        height = hit->point.y + kStandOff;
        return true;
    }
    // A miss lowers the height that was passed in, so the caller must set it beforehand.
    height -= kMissDrop;
    normal = Vector3::Up();
    return false;
}

void VehicleCaster::OnFirstFrame()
{
    m_root = transform();
}

void VehicleCaster::OnLateFrame()
{
    if (!m_root) {
        m_root = transform();
    }
    const Vector3 position = m_root->position();
    float height = position.y;
    Vector3 normal;
    if (!GetHeightOnTerrain(position.x, position.z, height, normal)) {
        return;
    }
    // The dot product of two unit vectors is the cosine of their angle, which shrinks as the slope
    // grows. A limit of 60 degrees gives 0.5; a 70 degree slope gives about 0.34 and is refused.
    // Zero or less turns the test off.
    if (m_maxSlop > 0 && Dot(normal, Vector3::Up()) < std::cos(m_maxSlop * std::numbers::pi_v<float> / 180)) {
        return;
    }
    const Vector3 up = m_root->up();
    // Goes only a share of the way to the normal, so the lean builds up over frames; the step is
    // not scaled by frame time.
    const Vector3 goal = up + (normal - up) * kTiltPerFrame;
    m_root->SetRotation(Quaternion::FromTo(up, goal) * m_root->rotation());
    m_root->SetPosition({position.x, height, position.z});
}

} // namespace OrvenKit::Gfx
