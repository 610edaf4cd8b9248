/*
 * Connects the kit's hooks to game code and holds the functions behind them. InitCoreLib installs
 * them once; afterwards the kit calls in by itself. The three binder functions share a pattern:
 * return an existing instance, else switch the object off, add the component and restore the
 * active state, so that waking happens with the binding in place. For effects, VFXffectDataInit
 * also publishes its data through CurrentVFXffectData, where the awake hook picks it up,
 * simplifies the template and copies the data across.
 */
#include "game/shell/startup/Setup.h"

#include "dynamo/Setup.h"
#include "engine/core/Application.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/particles/ParticleSystem.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/frame/UpdateProxies.h"
#include "kit/base/runtime/scene/BehaviourBinder.h"
#include "kit/base/runtime/scene/Components.h"
#include "kit/base/runtime/types/Reflection.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/gfx/GraphicsUtils.h"
#include "kit/core/gfx/particles/VFXffectSimplifier.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/presentation/ModelInfoData.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/presentation/VFXffectData.h"
#include "kit/core/services/GamePlayerLoop.h"
#include "kit/core/services/ShaderCache.h"
#include "kit/core/services/ShaderCollection.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "launcher/glue/Glue.h"
#include "launcher/glue/Layers.h"
#include "launcher/glue/Tags.h"
#include "objects/utilities/GOU_BehaviourGroupMask.h"

#include <algorithm>

namespace TansyGame::Setup {

namespace {

// How far back a peak must lie, in seconds at the long-term frame rate.
constexpr float kPeakSettlingSeconds = 5;
constexpr int32_t kMinPeakSettlingFrames = 15;
// The share of the distance from the wanted count to a settled peak that is added to a pool's
// limit.
constexpr float kPeakWeight = 0.75F;

void ShowSystemInfo()
{
    std::string text;
    // Gathers the lines into one text, so that they reach the log as a single entry.
    const auto add = [&text](std::string_view name, const auto& value) {
        text += StringUtils::Format("{0} = {1}\n", name, value);
    };
    add("Application.targetFrameRate", Application::targetFrameRate());
    add("Application.loadingPriority", Application::loadingPriority());
    add("Screen.width", Screen::width());
    add("Screen.height", Screen::height());
    add("Screen.refreshRate", Application::profile().refreshRate);
    add("Screen.safeArea", Screen::safeArea());
    add("Device.processorCount", Application::profile().processorCount);
    ULogFile::sharedInstance().Log("ExtraInfo:{0}{1}", "\n", text);
}

/// The name may begin with a module's: "Game.Spinner".
const Type* FindBehaviourType(std::string_view name)
{
    // The whole name is tried first, then what follows its first dot, so "Game.Spinner" ends as
    // "Spinner" and "A.B.C" as "B.C". A type that is not a Behaviour counts as not found.
    const Type* type = Utils::FindType(name);
    if (const size_t dot = name.find('.'); type == nullptr && dot != std::string_view::npos) {
        type = Utils::FindType(name.substr(dot + 1));
    }
    return type != nullptr && type->IsA(Engine::TypeOf<Behaviour>()) ? type : nullptr;
}

void PostSound(std::string_view name, bool vital)
{
    // Without a sound system the request is dropped.
    if (const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet()) {
        Utils::PCall([&] { sounds->PostSound(name, vital); });
    }
}

/// The data whose effect is being made, while it is.
Ref<VFXffectData>& CurrentVFXffectData()
{
    static Ref<VFXffectData> data;
    return data;
}

/// Gives a model the component its class override names.
bool ApplyClassOverride(ModelInfoCache& cache)
{
    const Type* type = Utils::FindType(cache.m_classOverride);
    if (type == nullptr || !type->IsA(Engine::TypeOf<Component>())) {
        ULogFile::sharedInstance().LogError("Unknown ClassOverride: {0}", cache.m_classOverride);
        return true;
    }
    const Ref<Component> component = EngineUtils::RequireComponent(cache.sceneObject(), *type);
    // A component that the object already had may be switched off.
    if (const Ref<Behaviour> behaviour = component.As<Behaviour>(); behaviour && !behaviour->enabled()) {
        behaviour->SetEnabled(true);
    }
    return true;
}

bool HasPeakSettled(int32_t peakFrame)
{
    // At 60 frames a second this is 5 * 60 = 300 frames; at 2 it would be 10, so the minimum of 15
    // applies. A peak frame below 1 never counts as settled.
    const int32_t frames =
        std::max(kMinPeakSettlingFrames, ToInt32(kPeakSettlingSeconds * GamePlayerLoop::longTermFPS()));
    return peakFrame >= 1 && Time::frameCount() - peakFrame >= frames;
}

} // namespace

void InitCoreLib()
{
    Gfx::GraphicsUtils::ShowSystemInfo();
    Utils::PCall(ShowSystemInfo);

    InstallBinderHooks();
    SubscribeArgs::CheckSubscribePermissionHook() = CheckSubscribePermission;
    ShaderCache::Setup();
    LayerUtils::Setup();
    ShaderCache::SetImp_Find(ShaderCollection::Find);
    PublishUpdateProxies();
    Dynamo::Setup::Initialize();
    Launcher::Glue::slots().ClearBundleCachedFiles = [] { Utils::PCall(ABMApi::ClearBundleCachedFiles); };
    Launcher::Glue::slots().PostSound = PostSound;

    UserLayers::Setup();
    UserTags::Setup();
}

void InstallBinderHooks()
{
    BehaviourBinder::initHook() = BehaviourBinderInit;

    VFXffectData::initHook() = VFXffectDataInit;
    VFXBase::awakeHook() = [](VFXBase& effect) {
        // Only the effect that a binding makes: copies of a template wake with a copy of its data until that goes.
        const Ref<VFXffectData> data = CurrentVFXffectData();
        if (data && data->sceneObject() == effect.sceneObject()) {
            // Simplified before the copy, so that the effect receives the data as it stands
            // afterwards. If this fails, the copy still runs.
            Utils::PCall([&] { SimplifyEffectTemplate(*data); });
            data->CopyTo(effect);
        }
    };

    // An effect that starts switches on the groups of its owner's mask.
    VFXBase::applyOwnerMask() = [](Ref<Transform> node, int32_t ownerMask) {
        GOUtility::GOU_BehaviourGroupMask::ApplyMask(node, ownerMask);
    };

    ModelInfoData::initHook() = ModelInfoDataInit;
    ModelInfoCache::awakeHook() = [](ModelInfoCache& cache) {
        if (const Ref<ModelInfoData> data = cache.sceneObject()->GetComponent<ModelInfoData>()) {
            data->CopyTo(cache);
            // A handler set earlier is kept; this one only fills the gap.
            if (!ModelInfoCache::classOverrideHandler()) {
                ModelInfoCache::SetClassOverrideHandler(ApplyClassOverride);
            }
        }
    };
}

Ref<Behaviour> BehaviourBinderInit(Ref<BaseBehaviourBinder> binder)
{
    // A binder that is already bound returns its instance; one that names no class and has none
    // returns null.
    if (binder->instance() || binder->m_classOverride.empty()) {
        return binder->instance();
    }
    if (const Type* type = FindBehaviourType(binder->m_classOverride)) {
        // Inactive meanwhile, so that the behaviour is bound by the time it wakes.
        const Ref<SceneObject> object = binder->sceneObject();
        const bool wasActive = object->activeSelf();
        object->SetActive(false);
        // PCall keeps a failure from skipping the next line, which would leave the object switched
        // off.
        Utils::PCall([&] { binder->SetInstance(EngineUtils::RequireComponent(object, *type).As<Behaviour>()); });
        object->SetActive(wasActive);
    }
    return nullptr;
}

Ref<Behaviour> ModelInfoDataInit(Ref<BaseBehaviourBinder> binder)
{
    if (binder->instance()) {
        return binder->instance();
    }
    const Ref<SceneObject> object = binder->sceneObject();
    const bool wasActive = object->activeSelf();
    object->SetActive(false);
    // Unlike in BehaviourBinderInit, the new instance is returned by this same call, or null if
    // making it fails.
    Utils::PCall([&] { binder->SetInstance(object->GetOrAddComponent<ModelInfoCache>()); });
    object->SetActive(wasActive);
    return binder->instance();
}

Ref<Behaviour> VFXffectDataInit(Ref<BaseBehaviourBinder> binder)
{
    const Ref<VFXffectData> data = binder.As<VFXffectData>();
    if (!data || binder->instance()) {
        return binder->instance();
    }
    // Done before the object wakes, because the awake hook copies from this data.
    if (data->version() < VFXffectData::Version) {
        // Templates come without a capture, so the first binding gathers the parts.
        data->CacheComponents();
    }
    const Ref<SceneObject> object = binder->sceneObject();
    const bool wasActive = object->activeSelf();
    object->SetActive(false);
    // Set before the object is switched on again, because that wakes the effect and runs the awake
    // hook. It is cleared only after SetActive, or the hook would find no data.
    CurrentVFXffectData() = data;
    Utils::PCall([&] { binder->SetInstance(object->GetOrAddComponent<VFXffect>()); });
    object->SetActive(wasActive);
    CurrentVFXffectData() = nullptr;
    return binder->instance();
}

void SimplifyEffectTemplate(const VFXffectData& data)
{
    using Gfx::VFXffectSimplifier;
    const Ref<VFXffectSimplifier> simplifier = data.GetComponent<VFXffectSimplifier>();
    if (!simplifier) {
        return;
    }
    // Captured only when the simplifier has no list of systems yet.
    if (!simplifier->particleSystems) {
        simplifier->CaptureFrom(data);
    }
    const bool isUI = (static_cast<int32_t>(data.usageFlags()) & static_cast<int32_t>(VFXUsageFlags::UI)) != 0;
    const bool startsOthers = std::ranges::any_of(data.particleSystems(), [](const Ref<ParticleSystem>& system) {
        return system && !system->subEmitters.empty();
    });
    // Obsoleted takes the template out of sharing. A simplifier that is merely disabled gets
    // neither this status nor the treatment below.
    if (isUI || (DisableVFXffectSimplifier_ifContainsSubEmitters && startsOthers) ||
        !VFXffectSimplifier::cfgEnabled()) {
        simplifier->status = VFXffectSimplifier::Status::Obsoleted;
    } else if (simplifier->enabled()) {
        simplifier->AsDataOwner();
        simplifier->RemoveAllPurePS(Gfx::PoolingType::New);
    }
    simplifier->Expire();
}

bool CheckSubscribePermission(const SubscribeArgs& args, const PrefabPool& pool, std::optional<int32_t> countOverwrite)
{
    constexpr int32_t kSpare = SubscribeArgs::DefaultSubscribeThreshold;
    // An empty optional compares as less than 1, so args.count is used then, and also for an
    // overwrite of zero or below.
    const int32_t wanted = countOverwrite >= 1 ? *countOverwrite : args.count;
    const int32_t held = pool.subscriptionCount() + pool.freeCount();
    // A wish for fewer than two, or a pool that holds less than the spare count, is granted
    // without looking at the peak.
    if (wanted < 2 || held < kSpare) {
        return true;
    }
    const PrefabPool::CountAtFrame peak = pool.spawnedCountPeak();
    const float towardsPeak = HasPeakSettled(peak.frame) ? kPeakWeight * static_cast<float>(peak.count - wanted) : 0;
    // With 4 wanted and a settled peak of 12, 0.75 * 8 = 6 is added, so the pool may grow while it
    // holds fewer than 10 plus the spare. A settled peak below the wanted count lowers the limit
    // instead.
    return static_cast<float>(held) < static_cast<float>(wanted + kSpare) + towardsPeak;
}

} // namespace TansyGame::Setup
