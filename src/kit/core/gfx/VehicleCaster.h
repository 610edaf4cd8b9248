#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <initializer_list>
#include <string_view>

namespace OrvenKit::Gfx {

/// Keeps its object standing on the terrain: late in each frame it casts a ray straight down onto the terrain layers
/// at the object's place, puts the object on the ground and tilts it a fifth of the way toward the ground's normal,
/// unless the ground is steeper than `m_maxSlop` degrees.
class VehicleCaster final : public Behaviour {
    ENGINE_TYPE(VehicleCaster, Behaviour);

public:
    /// Casts start this high, and reach this far down.
    static constexpr float kRayHeight = 200;
    static constexpr float kRayLength = 1000;
    /// What a hit's height gains, and what a miss takes from the height passed in.
    static constexpr float kStandOff = 0.02F;
    static constexpr float kMissDrop = 100;
    static constexpr float kTiltPerFrame = 0.2F;

    /// The layers "Terrain" and "TerrainMesh". A name that the project lacks is layer -1, which takes bit 31.
    static uint32_t TerrainPath_Mask();
    /// A bit for each name's layer, modulo 32.
    static uint32_t GetLayerMask(std::initializer_list<std::string_view> layers);
    /// The ground's height at (x, z), 0.02 above the hit; on a miss the height is lowered by 100 and the normal is up.
    static bool GetHeightOnTerrain(float x, float z, float& height);
    static bool GetHeightOnTerrain(float x, float z, float& height, Vector3& normal);

    /// Degrees; 0 or less follows any ground.
    float m_maxSlop = 45;
    /// Kept for the last ground normal.
    Vector3 m_lastNormal{0, 1, 0};

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    Ref<Transform> m_root;
};

} // namespace OrvenKit::Gfx
