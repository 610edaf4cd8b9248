#include "kit/core/sound/list/UniSoundBufferEx.h"

#include "engine/core/Application.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/services/GlobalStatus.h"
#include "kit/core/sound/UniSoundSystem.h"

namespace OrvenKit::UniSoundBufferEx {

namespace {

constexpr int32_t kUniSoundBufferExSweepIntervalMS = 10'000;
constexpr std::string_view kEmptyClipFile = "Assets/Resources/Default/Sound/empty_sound.wav";

/// The kit's generations of one minute each, but fewer.
class ClipGenerations final : public GcGenerationStrategy {
public:
    int32_t GetMaxGenerationCount() const override { return 5; }
};

std::string_view GetSoundSourceTypeExt(SoundSourceType type)
{
    return type == SoundSourceType::MP3 ? ".mp3" : ".wav";
}

AssetLoadFlag LoadFlagsFor(SoundSourceType type)
{
    const bool isWebWave =
        type == SoundSourceType::Wave && EngineUtils::buildPlatformGroup() == BuildPlatformGroup::WebGL;
    return isWebWave ? AssetLoadFlag::None : AssetLoadFlag::StrongReferences;
}

std::string VariantFor(std::string_view file)
{
    if (!state().loadWithVariant) {
        return {};
    }
    const std::string& variant = GlobalStatus::curAssetVariant();
    bool isInVariant = !variant.empty();
    if (isInVariant) {
        // The guard makes the variant current for the existence check only. It ends with this
        // block, so currentVariant() below is again the one from before.
        const AssetLoader::VariantGuard guard(variant);
        AssetLoader::ExistsWithVariant(file, &TypeOf<AudioClip>(), isInVariant);
    }
    return isInVariant ? variant : AssetLoader::currentVariant();
}

HandleRef<AssetObject> StandInFor(std::string_view path)
{
    const AssetOrigin origin{.loadPath = path, .loadType = &TypeOf<AudioClip>(), .fullAssetPath = kEmptyClipFile};
    return AssetObject::NewWithoutUnload(UniSoundSystem::emptyClip(), origin);
}

SoundAssets LoadAudio(std::string_view path, SoundSourceType type, bool& isPlaceholder,
                      const LoadCallback& asyncCallback)
{
    // There is no extension to try, so the empty clip is the final answer. Clearing isPlaceholder
    // lets the buffer count as loaded.
    if (type == SoundSourceType::UnDefine) {
        isPlaceholder = false;
        return {.clip = StandInFor(path)};
    }
    const std::string file = std::string(path).append(GetSoundSourceTypeExt(type));
    // Held to the end of the function, so that both ways of loading below run under the chosen
    // variant.
    const AssetLoader::VariantGuard guard(VariantFor(file));

    HandleRef<AssetObject> record;
    // Outside play mode a request for an asynchronous load becomes a synchronous one, and the flag
    // tells the buffer not to wait for a callback.
    isPlaceholder = isPlaceholder && Application::profile().isPlaying;
    if (isPlaceholder) {
        // The callback is copied because the load outlives this call. Only a clip is delivered,
        // with no lip-sync data.
        const auto deliver = [asyncCallback](HandleRef<AssetObject> clip) { asyncCallback({.clip = clip}); };
        AssetLoader::LoadAsync(file, deliver, &TypeOf<AudioClip>(), LoadFlagsFor(type));
    } else {
        record = AssetLoader::Load(file, &TypeOf<AudioClip>(), LoadFlagsFor(type));
    }
    return {.clip = record ? record : StandInFor(path)};
}

bool UnloadAudio(SoundAssets& assets)
{
    // Noted before the deletes, after which the handle may no longer tell.
    const bool hadClip = static_cast<bool>(assets.clip);
    AssetObject::Delete(assets.lipSyncData);
    AssetObject::Delete(assets.clip);
    return hadClip;
}

DataCacheCollectableFlag UniSoundBufferExCollectable(const Shared<UniSoundBuffer>& buffer)
{
    using enum DataCacheCollectableFlag;
    // A clip that a channel plays, or that is still loading, is kept however old it is.
    return buffer->IsInUse() ? No | Touching : Yes;
}

} // namespace

State& state()
{
    return Service<State>();
}

void InitializeCache()
{
    // Clearing comes first, so that clips of an earlier cache leave through the unloader they were
    // loaded with.
    ClearCacheAll();
    state().loader = LoadAudio;
    state().unloader = UnloadAudio;
    // The releaser calls DropClip and not Unload, which would call back into the cache to remove
    // the entry that is just leaving.
    state().audioCache = std::make_unique<AudioCache>(AudioCache::Options{
        .sweepIntervalMS = kUniSoundBufferExSweepIntervalMS,
        .gen = MakeShared<ClipGenerations>(),
        .valueReleaser = [](Shared<UniSoundBuffer>& buffer) { buffer->DropClip(); },
        .collectableFunc = UniSoundBufferExCollectable,
    });
}

void ClearCacheAll()
{
    // The cache object itself stays, so buffers can load into it again. Before InitializeCache
    // this does nothing.
    if (state().audioCache) {
        state().audioCache->Clear();
    }
}

void Sweep(DataCacheSweepLevel level)
{
    if (state().audioCache) {
        state().audioCache->Sweep(level);
    }
}

} // namespace OrvenKit::UniSoundBufferEx
