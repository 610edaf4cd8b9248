/*
 * Creates, initializes, steps and tears down the single sound system, whose shared state lives in
 * SystemStatics. sharedInstance finds or makes a host object, publishes its component and then
 * runs Initialize, which builds the core that most other calls need. Each late frame steps the
 * routines, the core, the ducking, the waiting posts and the listener, in that order. Teardown
 * clears the instance and sets hasBeenClosed, after which InitializeAble stays false.
 */
#include "kit/core/sound/UniSoundSystem.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/core/sound/SoundAssetHost.h"
#include "kit/core/sound/list/UniSoundBufferEx.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

ENGINE_REGISTER(UniSoundSystem) {}

namespace {

constexpr std::string_view kTitleName = "[UniSoundSystem]";

constexpr std::array<std::pair<SoundType, float>, kSoundTypeCount> kDefaultVolumes{
    {{SoundType::Ambient, 0.5F}, {SoundType::Music, 0.55F}, {SoundType::Normal, 0.7F}, {SoundType::Speech, 1}}};

struct SystemStatics {
    Ref<UniSoundSystem> instance;
    bool hasBeenClosed = false;
    bool disableAudio = false;
    Ref<AudioClip> emptyClip;
    VolumeChangedEvent volumeChanged;
};

SystemStatics& statics()
{
    return Service<SystemStatics>();
}

/// The object of a system that a scene has brought, or a new one.
Ref<SceneObject> FindOrCreateHost()
{
    Ref<SceneObject> host;
    // The first system found gives the host, and other objects that carry one are destroyed. Where
    // such an object carries two, destroying it for the first takes the second along, so each
    // reference is tested before use.
    for (const Ref<UniSoundSystem> found : Scenes::FindComponents<UniSoundSystem>()) {
        if (!host) {
            host = found->sceneObject();
        } else if (found && found->sceneObject() != host) {
            DestroyNow(found->sceneObject());
        }
    }
    return host ? host : SceneObject::Create(kTitleName);
}

void RemoveCameraListeners()
{
    std::vector<Ref<Camera>> cameras;
    CameraTracker::GetAllCameras(cameras);
    for (const Ref<Camera> camera : cameras) {
        if (const Ref<AudioListener> listener = camera->GetComponent<AudioListener>()) {
            ULogFile::sharedInstance().LogWarning("Destory redundancy AudioListeners: {0}",
                                                  camera->transform()->path());
            DestroyNow(listener);
        }
    }
}

std::vector<Ref<AudioSource>> MakeChannelSources(Ref<Transform> parent)
{
    const Curve spread({{0.05F, 1}, {0.2F, 0}, {1, 0}});
    const Curve rolloff({{0.4F, 1}, {0.85F, 0.15F, -1, -1}, {1, 0.1F}});

    std::vector<Ref<AudioSource>> sources;
    for (int32_t index = 0; index < UniSoundSystemCore::kChannelCount; ++index) {
        const std::string name = std::to_string(index) + "_[Channel]";
        // A child that already bears the channel's name, such as "0_[Channel]", is reused, so a
        // host from a scene keeps its sources. The order of the result is the channel order.
        const Ref<Transform> child = parent->Find(name);
        const Ref<SceneObject> object = child ? child->sceneObject() : SceneObject::Create(name, parent);
        const Ref<AudioSource> source = sources.emplace_back(object->GetOrAddComponent<AudioSource>());
        source->playOnWake = false;
        source->rolloff = AudioRolloff::Custom;
        source->rolloffCurve = rolloff;
        source->spreadCurve = spread;
    }
    return sources;
}

} // namespace

void VolumeChangedEvent::Raise(SoundTypeMask typeMask) const
{
    bool hasFailed = false;
    // The flag is needed because an exception caught in here does not end RaiseEach. If the second
    // of three callees throws, the third is still visited but not called.
    RaiseEach([&](const auto& call) {
        try {
            if (!hasFailed) {
                call(typeMask);
            }
        } catch (const std::exception&) {
            hasFailed = true;
        }
    });
}

UniSoundSystem::UniSoundSystem() = default;

UniSoundSystem::~UniSoundSystem() = default;

Ref<UniSoundSystem> UniSoundSystem::sharedInstance()
{
    if (!Utils::CheckForMainThread() || disableAudio()) {
        return nullptr;
    }
    if (InitializeAble()) {
        ULogFile::sharedInstance().Log("Initialize UniSoundSystem...");
        const Ref<SceneObject> host = FindOrCreateHost();
        host->transform()->SetParent(Root::root());
        // The instance is published only once the component exists, because OnCreate deletes a
        // system that finds another one published. Initialize comes after that, and until it has
        // built the core, core() throws.
        statics().instance = host->GetOrAddComponent<UniSoundSystem>();
        Utils::PCall([] { statics().instance->Initialize(); });
    }
    return statics().instance;
}

Ref<UniSoundSystem> UniSoundSystem::TryGet()
{
    return Utils::CheckForMainThread() ? statics().instance : nullptr;
}

bool UniSoundSystem::InitializeAble()
{
    // Tells whether a new system may be made, not whether one is usable: it is false while a
    // system exists, so callers ask HasInitialized first.
    return Utils::CheckForMainThread() && !disableAudio() && !statics().hasBeenClosed && !statics().instance &&
           !Application::isQuitting();
}

void UniSoundSystem::Close()
{
    // Destroying the host leads to OnTeardown, which does the cleaning up. With no system there is
    // nothing to destroy, hasBeenClosed stays unset, and a later first use can still create one.
    if (const Ref<UniSoundSystem> system = TryGet()) {
        DestroyNow(system->sceneObject());
    }
}

bool UniSoundSystem::disableAudio()
{
    return statics().disableAudio;
}

void UniSoundSystem::SetDisableAudio(bool disable)
{
    // Only the flag changes. A system that already exists goes on, and TryGet still returns it
    // while sharedInstance answers null.
    statics().disableAudio = disable;
}

Ref<AudioClip> UniSoundSystem::emptyClip()
{
    // A failed load leaves the cache null, so the next call tries again.
    if (!statics().emptyClip) {
        statics().emptyClip = Resources::Load<AudioClip>("Default/Sound/empty_sound");
    }
    return statics().emptyClip;
}

VolumeChangedEvent& UniSoundSystem::onVolumeChanged()
{
    return statics().volumeChanged;
}

UniSoundSystemCore& UniSoundSystem::core() const
{
    if (!m_impl) {
        ThrowNullReference(typeid(UniSoundSystemCore*));
    }
    return *m_impl;
}

void UniSoundSystem::OnCreate()
{
    SetEnabled(!disableAudio());
    SetName(kTitleName);
    if (statics().instance) {
        ULogFile::sharedInstance().LogError("Wild UniSoundSystem found: {0}, delete.", transform()->path());
        DestroyNow(sceneObject());
    }
}

void UniSoundSystem::Initialize()
{
    ULogFile::sharedInstance().Log("UniSoundSystem.Initialize");
    sceneObject()->SetTag(SceneObject::kUntagged);
    // Camera listeners go first, before the system takes its own listener on the host.
    RemoveCameraListeners();
    m_listener = sceneObject()->GetOrAddComponent<AudioListener>();
    m_impl = std::make_unique<UniSoundSystemCore>(MakeChannelSources(transform()));

    UniSoundBufferEx::InitializeCache();
    AssetHosts::current().sounds = MakeShared<SoundAssetHost>(this);
    // The volumes go through core(), which throws while m_impl is null, so this has to follow the
    // making of the core.
    for (const auto& [type, volume] : kDefaultVolumes) {
        SetGlobalVolume(type, volume);
    }
    LoadBank(ProjectPath::soundListFilePath(), true);
}

void UniSoundSystem::OnTeardown()
{
    // Surplus systems destroyed by FindOrCreateHost or OnCreate also come through here. Without
    // this test, removing one would clear the live instance and bar any new one.
    if (statics().instance != this) {
        return;
    }
    statics().instance = nullptr;
    statics().hasBeenClosed = true;
    AssetHosts::current().sounds = nullptr;
    m_timing.StopAll();
    if (m_impl) {
        m_impl->GetSFXBank().Uninitialize();
        UniSoundBufferEx::ClearCacheAll();
    }
}

void UniSoundSystem::OnLateFrame()
{
    ManualUpdate(m_smoother.Add(Time::delta()).Get());
}

void UniSoundSystem::ManualUpdate(float deltaTime)
{
    // Stored before the routines step, because the fades read m_deltaTime as they run.
    m_deltaTime = deltaTime;
    m_timing.Step();
    if (m_impl) {
        m_impl->Update(deltaTime);
        EndDuckAfterSpeech();
        // The first callback lets a post wait for its file, and the second starts it with the
        // settings it has gathered, including a volume or pitch set while it waited.
        m_posts.Advance(
            deltaTime, [this](int32_t id) { return WaitUntilFullyLoaded(id); },
            [this](const PostSFXNode& post) { Play(post.soundId, post.settings); });
        FollowCamera();
    }
    UniSoundBufferEx::Sweep();
}

void UniSoundSystem::FollowCamera()
{
    const Ref<Camera> camera = EngineUtils::mainCamera();
    if (camera && m_listener) {
        // The position comes from m_target when one is set, but the rotation is always the
        // camera's. Without a main camera the listener stays where it is, target or not.
        m_listener->transform()->SetPosition((m_target ? m_target : camera->transform())->position());
        m_listener->transform()->SetRotation(camera->transform()->rotation());
    }
}

} // namespace OrvenKit
