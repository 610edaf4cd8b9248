#pragma once

#include "engine/core/Value.h"
#include "engine/core/math/Vector.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/scene/Behaviour.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Renderer;
}

namespace OrvenKit {
class VFXffect;
}

namespace GOUtility {

/// What a component offers other objects' shaders, by name.
class IPropertySet {
public:
    /// Null when it has no such property.
    virtual Engine::Value GetProperty(std::string_view name) = 0;
    /// Adds each property to the list, and tells how many.
    virtual int32_t GetAllProperties(std::vector<std::pair<std::string, Engine::Value>>& properties) = 0;

protected:
    ~IPropertySet() = default;
};

/// Drives a renderer's "_Rate" from 0 to its maximum: by an effect's own time, or by its own timer.
class GOU_MaterialPropertyRate final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_MaterialPropertyRate, Engine::Behaviour);

public:
    /// "_Inner" becomes the inner radius's share of the ring, halved.
    void SetRingRadius(float outRadius, float inRadius);

    float curTime() const { return m_curTime; }

    Engine::Ref<OrvenKit::VFXffect> vFXffect;
    Engine::Ref<Engine::Renderer> targetRenderer;
    float timeScale = 1;
    float maxValue = 1;

protected:
    void OnCreate() override;
    void OnEnabled() override { m_curTime = 0; }
    void OnLateFrame() override;

private:
    float m_curTime = 0;
    std::optional<Engine::PropertyBlock> m_mbp;
};

/// Copies named values of a property source on another object into shader properties of a renderer, each late frame.
class GOU_MaterialPropertySynchronizer final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_MaterialPropertySynchronizer, Engine::Behaviour);

public:
    enum class PropertyType : int32_t { Color, Vector, Float, Range, TexEnv };

    struct PropertyLink {
        ENGINE_STRUCT(PropertyLink);

        std::string srcPropName;
        std::string dstPropName;
        PropertyType type = PropertyType::Color;
        /// Found from the name on first use.
        int32_t propHashId = 0;
    };

    Engine::Ref<Engine::SceneObject> m_sourceObject;
    Engine::Ref<Engine::Renderer> m_targetRenderer;
    std::vector<PropertyLink> m_syncProperties;

protected:
    void OnLateFrame() override;

private:
    /// The first behaviour of the source object that offers properties; found once.
    void RebindSource();

    Engine::Ref<Engine::Behaviour> m_source;
    std::optional<Engine::PropertyBlock> m_mbp;
};

/// Offers "plane": the plane through its object, facing the object's up, as (normal, distance).
class GOU_VisualPlane final : public Engine::Behaviour, public IPropertySet {
    ENGINE_TYPE(GOU_VisualPlane, Engine::Behaviour);

public:
    Engine::Vector4 plane() const;

    Engine::Value GetProperty(std::string_view name) override;
    int32_t GetAllProperties(std::vector<std::pair<std::string, Engine::Value>>& properties) override;
};

} // namespace GOUtility
