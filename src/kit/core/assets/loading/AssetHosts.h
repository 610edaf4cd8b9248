#pragma once

#include "kit/core/assets/records/AssetObject.h"

namespace Engine {
class AudioClip;
class Transform;
} // namespace Engine

namespace OrvenKit {

class SpawnPool;

/// What the asset system needs of the effect manager, which lies above it.
class IEffectHost {
public:
    virtual ~IEffectHost() = default;

    virtual Ref<SpawnPool> pool() = 0;
    /// The template's path at the current quality level and asset variant.
    virtual std::string FixPath(std::string_view path, bool withPathRoot) = 0;
    /// From 1, the lowest, to 3. Tells no listener, and returns the previous level.
    virtual int32_t SetQualityLevel(int32_t level) = 0;

    /// Plays the effect once with the default parameters, and returns its id.
    virtual int32_t Play(std::string_view fullPath) = 0;
    /// Null for an effect that is not running.
    virtual Ref<Transform> GetTransform(int32_t id) = 0;
    virtual void Remove(int32_t id) = 0;
};

/// What the asset system needs of the sound system, which lies above it.
class ISoundHost {
public:
    struct Sample {
        std::string dataPath;
        /// Null until it is loaded, as are the two below.
        Ref<AudioClip> clip;
        HandleRef<AssetObject> record;
        Ref<Object> lipsyncData;
    };

    enum class Prefetch { No, Now, Async };

    virtual ~ISoundHost() = default;

    /// False for an unknown effect.
    virtual bool PreloadSFX(std::string_view sfxName, bool async, bool& alreadyLoaded) = 0;
    virtual bool AddSoundFXStrongRef(std::string_view sfxName) = 0;
    virtual void ReleaseSoundFXStrongRef(std::string_view sfxName) = 0;
    /// Starts fetching the effect's samples, and tells whether all are there.
    virtual bool WaitUntilFullyLoaded(std::string_view sfxName) = 0;

    /// Those that have a sound buffer, in order. None for an unknown effect.
    virtual std::vector<Sample> GetSamples(std::string_view sfxName, Prefetch prefetch) = 0;
    virtual std::vector<std::string> GetAllHandleName() = 0;
    virtual std::optional<std::string> GetEventNameByGUID(std::string_view guid) = 0;
};

/// Each system puts itself here while it runs. Without it, loads of its kind give null.
struct AssetHosts {
    static AssetHosts& current() { return Service<AssetHosts>(); }

    Shared<IEffectHost> effects;
    Shared<ISoundHost> sounds;
};

} // namespace OrvenKit
