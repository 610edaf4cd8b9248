#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <string_view>

namespace Engine {
class Light;
}

namespace OrvenKit::Gfx {

/// Hands the directional light on its object to every shader as "_User_WorldSpaceLightPos0" (towards the light) and
/// "_User_LightColor0", under a global keyword, while the engine itself never draws it. One is expected a scene.
class UserDirectionalLight final : public Behaviour {
    ENGINE_TYPE(UserDirectionalLight, Behaviour);

public:
    static constexpr std::string_view ShaderKeyword = "_USER_VERTEX_DIRECTIONAL_LIGHT_ON";

    /// The first enabled one.
    static Ref<UserDirectionalLight> sharedInstance();
    static void ResetShaderProperties();

    void Bind();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;
    void OnTeardown() override;

private:
    Ref<Engine::Light> FixLight() const;

    Ref<Engine::Light> m_light;
};

} // namespace OrvenKit::Gfx
