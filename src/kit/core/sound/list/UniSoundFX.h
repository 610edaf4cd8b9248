#pragma once

#include "engine/core/Shared.h"
#include "kit/core/sound/SoundTypes.h"

#include <string>
#include <vector>

namespace OrvenKit {

class UniSoundBuffer;

/// `Random` plays one of a sound's samples, and `Blend` all of them together.
enum class SoundMixType : int32_t { Default = 0, Random = 0, Blend = 1 };
ENGINE_ENUM(SoundMixType, Default, Random, Blend);

/// One entry of the sound list.
struct UniSoundFX {
    static constexpr size_t SFXSampleMaxNum = 10;

    struct SampleInfo {
        Shared<UniSoundBuffer> buffer;
        float volume = 1;
        float pan = 0;
        /// For tools; playback goes by the clip.
        float length = 1;
        int32_t priority = kDefaultSoundPriority;
        SoundPlayType playType = SoundPlayType::Once;
        /// Its weight in the random choice.
        int32_t probability = 100;
    };

    bool IsLoop() const;

    /// Moves `nextChoose` to another sample, by weight. It stays when the weights leave no other.
    void GenNextSampleRandom();

    /// Begins loading every sample, and tells whether all are there.
    bool Prefetch(bool immediately = false) const;
    /// Pin and unpin the samples in the audio cache. True when any of them was there.
    bool IncreaseImmortalCount() const;
    bool DecreaseImmortalCount() const;
    /// Unloads the samples if this is music.
    void ReleaseMusic() const;

    bool is3D = false;
    SoundMixType mixType = SoundMixType::Default;
    SoundType soundType = SoundType::Normal;
    size_t nextChoose = 0;
    float maxDist = 0;
    float minDist = 0;
    std::string sfxName;
    std::vector<SampleInfo> samples;
};

} // namespace OrvenKit
