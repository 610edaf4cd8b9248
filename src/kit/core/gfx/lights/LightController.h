#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Curve.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"

#include <string>
#include <vector>

namespace Engine {
class Light;
class ParticleSystem;
} // namespace Engine

namespace OrvenKit::Gfx {

/// Animates the light of an effect, and its transform, along curves over the time since the effect was spawned: each
/// unit drives one property between a start and an end value. A unit may instead take the light's colour or place from
/// the first live particle of a particle system, so that the light rides on it. The light is switched off for the
/// engine; a `UserLightGroup` above it hands it to the shaders.
class LightController final : public CachedBehaviour {
    ENGINE_TYPE(LightController, CachedBehaviour);

public:
    struct ControllerUnit {
        ENGINE_STRUCT(ControllerUnit);

        /// Resolved from `m_componentName` when the controller wakes: "Transform" or "Light".
        Ref<Component> m_component;
        std::string m_componentName;
        std::string m_propertyName;
        /// "Vector3", "Color", "float" or "Single"; "Vector2" and "int" are read and drive nothing.
        std::string m_propertyType;
        /// From the scaled time to the share of the way from start to end.
        Engine::Curve m_curve;
        Vector4 m_start;
        Vector4 m_end;
        bool m_needAttachToParticle = false;
        Ref<SceneObject> m_attachedSceneObject;
        Ref<Engine::ParticleSystem> m_particleSystem;
    };

    const std::vector<ControllerUnit>& ControllerUnitList() const { return m_controllerUnitList; }
    /// Seconds that one unit of the curves' time lasts. A change reaches a running controller when it wakes again.
    float unitTime() const { return m_unitTime; }
    void SetUnitTime(float seconds) { m_unitTime = seconds; }
    /// Seconds since the effect was spawned.
    float runtime() const { return m_time; }

    /// False, and no change, when a unit drives the same property of the same component already.
    bool AddControllerUnit(const ControllerUnit& unit);
    void RemoveControllerUnit(const ControllerUnit& unit);

    void InvokeSetMethod(ControllerUnit& unit, float x, float y, float z);
    void InvokeSetMethod(ControllerUnit& unit, Color color);
    void InvokeSetMethod(ControllerUnit& unit, float value);
    /// The first live particle's colour, or opaque black when none is alive.
    static void AttachLightToParticleSystem(const ControllerUnit& unit, Engine::Light& light);
    /// To the first live particle's world position.
    static void AttachTransformToParticleSystem(const ControllerUnit& unit, Transform& transform);

    void OnSpawned();
    void OnDespawned();

protected:
    void OnAwake() override;
    void OnFrame() override;

private:
    void Init();
    void Deserialization();

    std::vector<ControllerUnit> m_controllerUnitList;
    float m_unitTime = 1;
    float m_timeScaler = 1;
    float m_time = 0;
    Ref<Engine::Light> m_light;
};

} // namespace OrvenKit::Gfx
