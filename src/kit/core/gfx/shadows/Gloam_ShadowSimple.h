#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/physics/Physics.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"

#include <array>
#include <memory>

namespace Engine {
class Material;
}

class Gloam_ShadowManagerMesh;

/// The key under which a blob shadow registers: its material, and whether it stands still.
struct Gloam_MeshKey {
    Gloam_MeshKey(Engine::Ref<Engine::Material> material, bool isStatic) : isStatic(isStatic), mat(material) {}

    bool isStatic = false;
    Engine::Ref<Engine::Material> mat;
};

/// A dark quad laid on the ground under its object: each frame a ray from the object along the light finds the
/// ground, the quad of half-size `girth` is fitted onto it, and the quad registers with the blob-shadow manager,
/// which draws all the quads of one material as one mesh. A static shadow does this once.
class Gloam_ShadowSimple final : public OrvenKit::CachedBehaviour {
    ENGINE_TYPE(Gloam_ShadowSimple, OrvenKit::CachedBehaviour);

public:
    static constexpr float DefaultGirth = 0.7F;
    static constexpr float DefaultShadowHoverHeight = 0.015F;
    static constexpr std::string_view DefaultMaterialPath = "Assets/Resources/Default/Shadow/Gloam_ShadowMaterial.mat";
    static constexpr std::string_view PivotName = "[Gloam_ShadowSimple]";
    /// Front-left, front-right, back-right, back-left.
    static constexpr std::array<std::string_view, 4> shadowCasterNames = {"c_fl", "c_fr", "c_br", "c_bl"};

    /// The shared default material, loaded once.
    static Engine::Ref<Engine::Material>& shadowMaterialStatic();

    const std::array<Engine::Vector3, 4>& corners() const { return _corners; }
    Engine::Color color() const { return _color; }
    Engine::Vector3 normal() const { return _normal; }
    bool goodPlaneIntersect() const { return isGoodPlaneIntersect; }

    void Bind(Engine::Ref<Gloam_ShadowManagerMesh> mesh, int32_t index);
    void Unbind();
    bool IsUsed() const;
    bool IsUsedBy(Engine::Ref<Gloam_ShadowManagerMesh> mesh, int32_t& index) const;
    Engine::Ref<Gloam_ShadowManagerMesh> GetOwnerMesh() const { return ownerMesh; }
    void SetOwnerListIndex(int32_t index) { ownerListIndex = index; }
    int32_t GetOwnerListIndex() const { return ownerListIndex; }

    void CalculateShadowGeometry();
    /// Where the ray meets the plane through `point` with that normal: false for a ray along the plane or one that
    /// points away from it, with `distance` the signed distance along the ray (0 when along the plane).
    static bool Raycast(const Engine::Ray& ray, Engine::Vector3 normal, Engine::Vector3 point, float& distance);

    // Authored.
    float maxProjectionDistance = 1;
    float girth = DefaultGirth;
    float shadowHoverHeight = DefaultShadowHoverHeight;
    int32_t layerMask = -1;
    Engine::Ref<Engine::Material> shadowMaterial;
    bool isStatic = false;
    bool useLightSource = false;
    Engine::Ref<Engine::Transform> lightSource;
    Engine::Vector3 lightDirection{0, -1, 0};
    bool isPerspectiveProjection = false;
    bool doVisibilityCulling = true;
    Engine::Rect uvs{0, 0, 1, 1};
    Engine::Color gizmoColor = Engine::Color::White();

protected:
    void OnAwake() override;
    void OnFinish() override;
    void OnLateFrame() override;
    void OnAppQuit() override { shadowCaster = nullptr; }

private:
    /// The direction to look along: the own forward, or its up where the forward runs nearly with the light.
    Engine::Vector3 FacingFor(Engine::Vector3 light) const;
    void PlaceCorners(Engine::Vector3 light);

    Engine::Ref<Gloam_ShadowManagerMesh> ownerMesh;
    int32_t ownerListIndex = -1;
    float _girth = 0;
    bool _isStatic = false;
    Engine::Ref<Engine::Transform> _thisTransform;
    Engine::Vector3 _lightDirection;
    bool isGoodPlaneIntersect = false;
    std::array<Engine::Vector3, 4> _corners{};
    Engine::Color _color{1, 1, 1, 0};
    Engine::Vector3 _normal;
    std::array<Engine::Ref<Engine::Transform>, 4> cornerGOs;
    Engine::Ref<Engine::Transform> shadowCaster;
    Engine::Plane shadowPlane;
    std::unique_ptr<Gloam_MeshKey> meshKey;
};
