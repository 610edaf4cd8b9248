#pragma once

#include "engine/core/Time.h"
#include "kit/core/presentation/VFXManager.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

namespace Testing {

/// Effect templates as built-in resources, and a manager that ticks with each frame:
/// "hit", a one-shot burst of half a second with particles of 0.2 s; "aura", a looping glow; "groups", with systems
/// under "level_1" and "level_3"; and the placeholder.
class VFXTest : public KitTest {
protected:
    static std::string System(float duration, bool loop, int32_t maxParticles = 1000)
    {
        return fmt::format(R"({{"main": {{"duration": {}, "loop": {}, "startLifetime": 0.2,
                           "maxParticles": {}}}}})",
                           duration, loop, maxParticles);
    }

    static TestNode Effect(std::string name, std::vector<TestNode> children)
    {
        return {std::move(name), {{"VFXffect"}}, std::move(children)};
    }

    VFXTest()
    {
        TestBundle()
            .Template("Assets/Resources/VFX/hit.prefab",
                      Effect("hit", {{"burst", {{"ParticleSystem", System(0.5F, false)}}}}))
            .Template("Assets/Resources/VFX/aura.prefab",
                      Effect("aura", {{"glow", {{"ParticleSystem", System(1, true)}}}}))
            .Template("Assets/Resources/VFX/groups.prefab",
                      Effect("groups", {{"level_1", {}, {{"low", {{"ParticleSystem", System(1, true, 50)}}}}},
                                        {"level_3", {}, {{"high", {{"ParticleSystem", System(1, true, 40)}}}}}}))
            .Template("Assets/Resources/Default/PlaceHolder/VFX/PlaceHolder_VFXffect.prefab",
                      Effect("PlaceHolder_VFXffect", {}))
            .UseAsBuiltIn();
    }

    /// Frames, each followed by the manager's tick, as the game scene does it.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            RunFrames(1);
            manager->Tick(Engine::Time::delta());
        }
    }

    Engine::Ref<OrvenKit::VFXManager> manager = OrvenKit::VFXManager::sharedInstance();
};

} // namespace Testing
