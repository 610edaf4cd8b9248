/*
 * Plays curves onto a transform and a light while an effect runs. Waking looks up the component
 * and the particle system that a unit names. A frame then scales the elapsed time, evaluates the
 * unit's curve, blends start and end and hands the result to the `InvokeSetMethod` overload for
 * the unit's type, which chooses a setter by component and property name. A unit with a particle
 * system takes its place or colour from the first particle instead. Spawning rewinds the clock but
 * looks nothing up again, so the references found on waking must stay valid across spawns.
 */
#include "kit/core/gfx/lights/LightController.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/lights/Light.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace OrvenKit::Gfx {

ENGINE_REGISTER(LightController)
{
    type.Field("m_controllerUnitList", &LightController::m_controllerUnitList).Optional();
    type.Field("m_unitTime", &LightController::m_unitTime).Optional();
    type.Method("OnSpawned", &LightController::OnSpawned);
    type.Method("OnDespawned", &LightController::OnDespawned);
}

ENGINE_REGISTER(LightController::ControllerUnit)
{
    // `m_component` and `m_particleSystem` are not registered, because `Deserialization` derives
    // them from the names and the attached object.
    type.Field("m_componentName", &ControllerUnit::m_componentName).Optional();
    type.Field("m_propertyName", &ControllerUnit::m_propertyName).Optional();
    type.Field("m_propertyType", &ControllerUnit::m_propertyType).Optional();
    type.Field("m_curve", &ControllerUnit::m_curve).Optional();
    type.Field("m_start", &ControllerUnit::m_start).Optional();
    type.Field("m_end", &ControllerUnit::m_end).Optional();
    type.Field("m_needAttachToParticle", &ControllerUnit::m_needAttachToParticle).Optional();
    type.Field("m_attachedSceneObject", &ControllerUnit::m_attachedSceneObject).Optional();
}

void LightController::OnAwake()
{
    Init();
}

void LightController::Init()
{
    m_light = GetComponent<Engine::Light>();
    // The light has to stay off: `UserLightManager::IsCandidate` turns down an enabled light,
    // which the engine would draw itself.
    if (m_light) {
        m_light->SetEnabled(false);
    }
    // Turned into a factor once, so that a frame needs just a multiplication: a unit time of 2
    // gives 0.5, and 0.5 seconds after the spawn the curves are read at 0.25.
    m_timeScaler = 1 / m_unitTime;
    Deserialization();
}

void LightController::Deserialization()
{
    for (ControllerUnit& unit : m_controllerUnitList) {
        if (unit.m_componentName == "Transform") {
            unit.m_component = transform();
        } else if (unit.m_componentName == "Light") {
            unit.m_component = GetComponent<Engine::Light>();
        } else {
            // An unknown component name leaves null, which the `InvokeSetMethod` overloads skip
            // without an error.
            unit.m_component = nullptr;
        }
        // Both the flag and the object are needed. A set `m_particleSystem` is what later switches
        // the unit from its curve to the particles.
        if (unit.m_needAttachToParticle && unit.m_attachedSceneObject) {
            unit.m_particleSystem = unit.m_attachedSceneObject->GetComponent<Engine::ParticleSystem>();
        }
    }
}

void LightController::OnSpawned()
{
    if (m_light) {
        m_light->SetEnabled(false);
    }
    m_time = 0;
}

void LightController::OnDespawned()
{
    // Leaves the same state as a fresh spawn: light off, clock at zero.
    OnSpawned();
}

bool LightController::AddControllerUnit(const ControllerUnit& unit)
{
    // Component and property name together are the key; type, curve and values play no part. A
    // second unit on the same property would overwrite the first one's value in every frame.
    const bool listed = std::ranges::any_of(m_controllerUnitList, [&](const ControllerUnit& other) {
        return other.m_componentName == unit.m_componentName && other.m_propertyName == unit.m_propertyName;
    });
    if (listed) {
        return false;
    }
    // The copy is stored as it comes. `Deserialization` runs on waking, so a unit added to a
    // controller that is already awake must bring its own `m_component`.
    m_controllerUnitList.push_back(unit);
    return true;
}

void LightController::RemoveControllerUnit(const ControllerUnit& unit)
{
    const auto found = std::ranges::find_if(m_controllerUnitList, [&](const ControllerUnit& other) {
        return other.m_componentName == unit.m_componentName && other.m_propertyName == unit.m_propertyName;
    });
    if (found != m_controllerUnitList.end()) {
        // Erasing moves the later units down, so references and iterators to them no longer hold.
        m_controllerUnitList.erase(found);
    }
}

void LightController::OnFrame()
{
    m_time += Time::delta();
    const float t = m_time * m_timeScaler;
    // By index: a setter may not add units, but the list is the designers' and may change between frames.
    for (size_t i = 0; i < m_controllerUnitList.size(); ++i) {
        ControllerUnit& unit = m_controllerUnitList[i];
        const Vector4 from = unit.m_start;
        const Vector4 to = unit.m_end;
        if (unit.m_propertyType == "Vector3") {
            // The curve's value is not clamped here, so a curve may overshoot: from 0 to 10 with a
            // value of 1.2 gives 12.
            const float k = unit.m_curve.Evaluate(t);
            InvokeSetMethod(unit, from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
                            from.z + (to.z - from.z) * k);
        } else if (unit.m_propertyType == "Color") {
            const float k = unit.m_curve.Evaluate(t);
            InvokeSetMethod(unit, Color(from + (to - from) * k));
        } else if (unit.m_propertyType == "float" || unit.m_propertyType == "Single") {
            // Single numbers travel in the x part of the start and end vectors: from 2 to 6 with a
            // curve value of 0.5 sets 4.
            InvokeSetMethod(unit, from.x + (to.x - from.x) * unit.m_curve.Evaluate(t));
        } else {
            unit.m_curve.Evaluate(t);
        }
    }
}

void LightController::InvokeSetMethod(ControllerUnit& unit, float x, float y, float z)
{
    const Ref<Transform> target = unit.m_componentName == "Transform"
                                      ? Ref<Transform>(dynamic_cast<Transform*>(unit.m_component.get()))
                                      : nullptr;
    if (!target) {
        return;
    }
    const Vector3 value(x, y, z);
    const std::string& name = unit.m_propertyName;
    if (name == "position" || name == "localPosition") {
        // The particle replaces the curve's value for both position names, and it sets a world
        // position even for "localPosition". Rotation and scale still follow their curves.
        if (unit.m_particleSystem) {
            AttachTransformToParticleSystem(unit, *target);
        } else if (name == "position") {
            target->SetPosition(value);
        } else {
            target->SetLocalPosition(value);
        }
    } else if (name == "eulerAngles") {
        target->SetEulerAngles(value);
    } else if (name == "localEulerAngles") {
        target->SetLocalEulerAngles(value);
    } else if (name == "localScale") {
        target->SetLocalScale(value);
    }
}

void LightController::InvokeSetMethod(ControllerUnit& unit, Color color)
{
    Engine::Light* light =
        unit.m_componentName == "Light" ? dynamic_cast<Engine::Light*>(unit.m_component.get()) : nullptr;
    if (light == nullptr) {
        return;
    }
    // The property name is not looked at: a "Color" unit on a light drives its colour whatever
    // name it carries.
    if (unit.m_particleSystem) {
        AttachLightToParticleSystem(unit, *light);
    } else {
        light->SetColor(color);
    }
}

void LightController::InvokeSetMethod(ControllerUnit& unit, float value)
{
    Engine::Light* light =
        unit.m_componentName == "Light" ? dynamic_cast<Engine::Light*>(unit.m_component.get()) : nullptr;
    if (light == nullptr) {
        return;
    }
    if (unit.m_propertyName == "range") {
        light->SetRange(value);
    } else if (unit.m_propertyName == "intensity") {
        light->SetIntensity(value);
    }
    // "spotAngle" is accepted; the engine's lights have no cone to narrow.
}

void LightController::AttachLightToParticleSystem(const ControllerUnit& unit, Engine::Light& light)
{
    if (!unit.m_particleSystem) {
        return;
    }
    const std::span<const Engine::Particle> particles = unit.m_particleSystem->particles();
    if (particles.empty()) {
        // Black has no luminance, so `UserLightManager::IsCandidate` rejects the light and its
        // slot is freed until a particle lives again.
        light.SetColor(Color(0, 0, 0, 1));
        return;
    }
    light.SetColor(Color(Color32(particles.front().CurrentColor(*unit.m_particleSystem))));
}

void LightController::AttachTransformToParticleSystem(const ControllerUnit& unit, Transform& transform)
{
    // Without a live particle the transform stays where the last one left it.
    if (!unit.m_particleSystem || unit.m_particleSystem->particles().empty()) {
        return;
    }
    Vector3 position = unit.m_particleSystem->particles().front().position;
    // Local particles are stored relative to their system: with the system at (10, 0, 0), neither
    // turned nor scaled, a particle at (1, 2, 0) lies at (11, 2, 0) in the world. Positions in
    // other spaces are used as they are.
    if (unit.m_particleSystem->main.simulationSpace == Engine::ParticleSpace::Local) {
        position = unit.m_particleSystem->transform()->localToWorld().MultiplyPoint(position);
    }
    transform.SetPosition(position);
}

} // namespace OrvenKit::Gfx
