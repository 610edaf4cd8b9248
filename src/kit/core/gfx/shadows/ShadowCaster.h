#pragma once

#include "engine/core/math/Vector.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <vector>

class Gloam_ShadowSimple;

namespace OrvenKit {
class ModelInfoCache;
}

namespace OrvenKit::Gfx {

/// Says how a model casts its shadow. With the global technique and quality, the caster's own quality picks no
/// shadow, a blob under the model, or a real-time shadow from the shadow renderer; the caster switches its blob on
/// and off, marks its model and those attached under its slots as real-time casters, and through the global quality
/// switches the shadow renderer on and off and sets its resolution and blur.
class ShadowCaster final : public CachedBehaviour {
    ENGINE_TYPE(ShadowCaster, CachedBehaviour);

public:
    /// `Better` and `Auto` are relative to the global quality.
    enum class ShadowQuality : int32_t { None, Low, Middle, High, Better, Auto };
    enum class ShadowType : int32_t { None, Simple, RealTime };
    enum class ShadowTechnique : int32_t { None, Simple, Projector, ShadowMap };

    static ShadowTechnique globalTechnique();
    static void SetGlobalTechnique(ShadowTechnique technique);
    static ShadowQuality globalQuality();
    /// `Better` and `Auto` are ignored.
    static void SetGlobalQuality(ShadowQuality quality);
    static void RefreshAll();

    ShadowQuality quality() const { return m_shadowQuality; }
    void SetQuality(ShadowQuality quality);
    bool forceUseSimple() const { return m_forceUseSimple; }
    void SetForceUseSimple(bool force);
    ShadowType type() const { return m_shadowType; }

    int32_t gloamLayerMask() const { return m_gloamLayerMask; }
    void SetGloamLayerMask(int32_t mask);
    float gloamGirth() const { return m_gloamGirth; }
    void SetGloamGirth(float girth);
    float gloamHoverHeight() const { return m_gloamHoverHeight; }
    void SetGloamHoverHeight(float height);
    Ref<Gloam_ShadowSimple> simple() const { return m_simple; }

    void SetOwner(Ref<ModelInfoCache> owner, ShadowQuality quality, bool forceUseSimple);
    void RefreshSubModels(Ref<ModelInfoCache> owner);

    void OnSpawned() { m_owner = nullptr; }
    void OnDespawned() { m_owner = nullptr; }

protected:
    void Refresh();
    void Refresh(ShadowQuality quality, bool forceUseSimple);
    void OnAwake() override;
    void OnFinish() override;
    void OnAppQuit() override;

private:
    static ShadowType SelectShadowType(ShadowQuality quality);
    static void ActiveSimpleShadow(bool enable, ShadowCaster* caster);
    static void CollectSubModels(Ref<Transform> node, std::vector<Ref<ModelInfoCache>>& list);

    ShadowQuality m_shadowQuality = ShadowQuality::Low;
    Ref<ModelInfoCache> m_owner;
    std::vector<Ref<ModelInfoCache>> m_allSubModels;
    Ref<Gloam_ShadowSimple> m_simple;
    int32_t m_gloamLayerMask = 0;
    float m_gloamGirth = 0.75F;
    float m_gloamHoverHeight = 0.015F;
    bool m_forceUseSimple = false;
    ShadowType m_shadowType = ShadowType::None;
};

ENGINE_ENUM(ShadowCaster::ShadowQuality, None, Low, Middle, High, Better, Auto);
ENGINE_ENUM(ShadowCaster::ShadowType, None, Simple, RealTime);
ENGINE_ENUM(ShadowCaster::ShadowTechnique, None, Simple, Projector, ShadowMap);

/// Answers ground-position queries for a flat world, in which every position lies at height 0 under a ground that
/// faces straight up, and keeps a list of points.
class Landmark final : public BehaviourSingleton<Landmark> {
    ENGINE_TYPE(Landmark, BehaviourSingleton<Landmark>);

public:
    void Clear() { m_points.clear(); }
    void AddPoint(Vector3 point) { m_points.push_back(point); }
    /// Has no effect: a point of the plane says nothing of where it lies.
    void AddPoint(Vector2 /*point*/) {}
    void AddPoints(const std::vector<Vector3>& points);
    /// Each (x, y) as (x, 0, y).
    void AddPoints(const std::vector<Vector2>& points);
    const std::vector<Vector3>& points() const { return m_points; }

    static Vector3 GetLandmarkPosition(Vector2 point) { return {point.x, 0, point.y}; }
    static Vector3 GetLandmarkPosition(Vector3 point) { return {point.x, 0, point.z}; }
    static Vector3 GetLandmarkPosition(float x, float z) { return {x, 0, z}; }
    /// Always false, with height 0.
    static bool GetHeightOnTerrain(float x, float z, float& height);
    static bool GetHeightOnTerrain(float x, float z, float& height, Vector3& normal);

    float m_size = 0.1F;

private:
    std::vector<Vector3> m_points;
};

} // namespace OrvenKit::Gfx
