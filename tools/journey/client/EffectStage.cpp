#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/shell/BaseMain.h"
#include "game/shell/startup/Setup.h"
#include "journey/client/Nodes.h"
#include "journey/client/OpenBundles.h"
#include "kit/core/assets/loading/AssetLoadRecorder.h"
#include "kit/core/gfx/VFXffectStretch.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXPlayer.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/presentation/impulse/MotionImpulseManager.h"

#include <algorithm>
#include <string>

namespace Journey {

using namespace Engine;
using namespace OrvenKit;
using namespace OrvenKit::MotionImpulse;

namespace {

template <class T>
Ref<T> At(std::string_view path)
{
    return FindNode(path)->GetComponent<T>();
}

/// A hard blow: a quick shudder, mostly sideways, with a little turn.
Ref<MotionNoiseSettings> Shudder()
{
    const Ref<MotionNoiseSettings> noise = Create<MotionNoiseSettings>();
    noise->PositionNoise = {
        {.X = {.Frequency = 9, .Amplitude = 0.5F, .Constant = true}, .Y = {.Frequency = 13, .Amplitude = 0.3F}}};
    noise->OrientationNoise = {{.Z = {.Frequency = 7, .Amplitude = 2}}};
    return noise;
}

/// What a battle would do to the scene "Effects". Its component ticks the effect manager, as the game scene does.
class EffectStage final : public Behaviour {
    ENGINE_TYPE(EffectStage, Behaviour);

public:
    /// A blow on the boar, the hero's aura, dust where the hero stands, the hero's tether on the boar, and a shake from
    /// the blow. The effects' data
    /// and pools work as in the game, which installs the same hooks as it starts.
    static void Play()
    {
        if (!FindNode("Stage")) {
            TansyGame::Setup::InstallBinderHooks();
            TansyGame::BaseMain::InstallPoolHooks();
            SceneObject::Create("Stage")->AddComponent<EffectStage>();
            LoadTemplatesFromOpenBundles();
        }
        const Ref<VFXManager> manager = VFXManager::sharedInstance();
        const Ref<Transform> boar = FindNode("Boar");
        const Ref<Transform> hero = FindNode("Hero");
        manager->PlayAt(VFXPlayAtParams("Common/hit", {.position = boar->position() + Vector3(0, 0, -1)}));
        manager->PlayAt(VFXPlayAtParams("Common/dust", {.position = hero->position() + Vector3(0, -0.8F, -1)}));
        hero->sceneObject()->GetOrAddComponent<VFXPlayer>()->Play({.prefabPath = "Common/aura"});
        // The hero's tether, stretched to the boar, which it holds.
        Ref<VFXffect> tether;
        manager->PlayAt(VFXPlayAtParams("Common/tether", {.position = hero->position()}), tether);
        if (const Ref<Gfx::VFXffectStretch> stretch = tether ? tether->GetComponent<Gfx::VFXffectStretch>() : nullptr) {
            stretch->SetStartPos(hero->position() + Vector3(0, 0, -1));
            stretch->SetEndPos(boar->position() + Vector3(0, 0, -1));
            stretch->SetState(1);
        }

        const auto shake = MotionImpulseDefinition::New();
        shake->m_RawSignal = Shudder();
        Service<Held>().shake = shake;
        shake->CreateEvent(boar->position(), {0, -1.5F, 0});
    }

    /// How far the camera stands from its rest this frame.
    static float shakeOffset()
    {
        const Ref<MotionImpulseListener> listener = At<MotionImpulseListener>("Main Camera");
        return Length(listener->impulsePosLastFrame);
    }

    /// How many of the loads that the asset loader recorded, while the debug mode is on, were of the asset.
    static int32_t loadsOf(const std::string& asset)
    {
        return static_cast<int32_t>(
            std::ranges::count(AssetLoadRecorder::records(), asset, &AssetLoadRecorder::Record::path));
    }

    /// Puts out what stands at the path, as a battle does with what it is done with.
    static void Remove(const std::string& path) { DestroyNow(FindNode(path)->sceneObject()); }

    static int32_t activeEffects() { return VFXManager::valid() ? VFXManager::sharedInstance()->activeCount() : 0; }

protected:
    void OnFrame() override
    {
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->Tick(Time::delta());
        }
    }

private:
    /// The definition lives as long as its events may read it.
    struct Held {
        std::shared_ptr<MotionImpulseDefinition> shake;
    };
};

} // namespace

ENGINE_REGISTER(EffectStage)
{
    type.Method("Play", &EffectStage::Play);
    type.Method("Remove", &EffectStage::Remove);
    type.Method("loadsOf", &EffectStage::loadsOf);
    type.Property("shakeOffset", &EffectStage::shakeOffset);
    type.Property("activeEffects", &EffectStage::activeEffects);
}

} // namespace Journey
