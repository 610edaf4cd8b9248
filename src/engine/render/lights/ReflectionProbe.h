#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class Texture;

/// A place whose surroundings reflective shaders nearby show: the cube map baked for it, or the one given at run time.
class ReflectionProbe final : public Component {
    ENGINE_TYPE(ReflectionProbe, Component);

public:
    /// Replaces the baked cube map; null goes back to it.
    Ref<Texture> customBakedTexture() const { return m_customBakedTexture; }
    void SetCustomBakedTexture(Ref<Texture> texture) { m_customBakedTexture = std::move(texture); }

    Ref<Texture> bakedTexture() const { return m_bakedTexture; }

    /// What reflective shaders see: the custom map when there is one.
    Ref<Texture> texture() const { return m_customBakedTexture ? m_customBakedTexture : m_bakedTexture; }

private:
    Ref<Texture> m_bakedTexture;
    Ref<Texture> m_customBakedTexture;
};

} // namespace Engine
