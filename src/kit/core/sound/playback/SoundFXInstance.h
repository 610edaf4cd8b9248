#pragma once

#include "engine/core/Shared.h"
#include "kit/base/runtime/refs/IRefable.h"
#include "kit/core/sound/PlaySettings.h"
#include "kit/core/sound/list/UniSoundFX.h"

#include <array>

namespace OrvenKit {

/// One playing sound: a slot of the core's pool, which others keep by id or as a `HandleRef`.
struct SoundFXInstance final : IRefable {
    /// The use ids of its channels, by sample. A channel that is given to another sound gets a new use id, so nothing
    /// here needs mending when that happens.
    using ChannelUses = std::array<int32_t, UniSoundFX::SFXSampleMaxNum>;
    static constexpr int32_t kNoChannel = -1;

    SoundFXInstance() { m_channelUsedGUID.fill(kNoChannel); }

    ID64 GetRefID() const override { return m_instId; }

    bool Matches(SoundTypeMask typeMask, uint32_t tag) const
    {
        return SoundTypeMaskMatch(m_soundType, typeMask) && (tag == 0 || tag == m_tag);
    }

    /// 0 while the slot is free.
    int32_t m_instId = 0;
    /// The definition; 0 for the play of a file, which has a buffer of its own instead.
    int32_t m_soundFXId = 0;
    Shared<UniSoundBuffer> m_dynamicSfx;
    SoundType m_soundType = SoundType::Normal;
    int32_t m_activeFrame = -1;

    ChannelUses m_channelUsedGUID;
    int32_t m_channelNum = 0;

    bool m_is3D = false;
    bool m_hasSoundMoved = false;
    Vector3 m_position;
    float m_minDist = 0;
    float m_maxDist = 0;

    bool m_loop = false;
    float m_pitch = 1;
    float m_timeOffset = 0;
    uint32_t m_tag = 0;
    SValue m_userData;
    SoundFXListener m_callback;
    /// Set while its listener hears that it has stopped.
    bool m_destroied = false;
};

} // namespace OrvenKit
