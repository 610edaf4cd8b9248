#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/math/Vector.h"
#include "kit/base/Kit.h"
#include "kit/base/values/SValue.h"
#include "kit/core/sound/SoundTypes.h"

#include <functional>
#include <optional>

namespace OrvenKit {

struct SoundFXInstance;

struct SoundFXNotifyInfo {
    /// False when the sound ended by itself.
    bool isManualNotify = true;
};

/// Hears of one sound, and may call back into the sound system. The instance is null for a post that has not begun.
using SoundFXListener = Delegate<SoundFXInstance*, SFXCallbackMsgType, SoundFXNotifyInfo>;

/// Returns true to leave the instance alone.
using SoundOperationFilter = std::function<bool(const SoundFXInstance&)>;

/// How one sound is played. What is absent comes from its definition.
struct PlaySettings {
    bool hasValidRange() const { return range && range->x > 0 && range->x < range->y; }

    /// The id that the instance gets; 0 for a new one.
    int32_t reuseInstId = 0;
    SoundType type = SoundType::UnDefine;
    /// Makes the sound 3D, if it also has a range.
    std::optional<Vector3> position;
    /// The minimum and maximum distance.
    std::optional<Vector2> range;
    /// Counts only above 0.
    std::optional<float> volume;
    std::optional<bool> loop;
    /// Seconds into the clip.
    float time = 0;
    std::optional<float> pitch;
    std::optional<float> pan;
    std::optional<int32_t> priority;
    SValue userdata;
    /// Groups sounds for counting, stopping and pausing; 0 for none.
    uint32_t tag = 0;
    /// The sound keeps the volume, pitch and pan that it starts with.
    bool immutable = false;
    SoundFXListener callback;
};

} // namespace OrvenKit
