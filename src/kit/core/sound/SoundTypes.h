#pragma once

#include "engine/core/types/Enum.h"
#include "engine/core/types/Flags.h"
#include "kit/base/Kit.h"

#include <cstdint>

namespace OrvenKit {

/// Each type has channels and a volume of its own. `Normal` is for effects.
enum class SoundType : int32_t { UnDefine = -1, Normal, Music, Speech, Ambient, Num };
ENGINE_ENUM(SoundType, UnDefine, Normal, Music, Speech, Ambient, Num);

inline constexpr size_t kSoundTypeCount = static_cast<size_t>(SoundType::Num);

enum class SoundTypeMask : int32_t { None = 0, Normal = 1, Music = 2, Speech = 4, Ambient = 8, All = 15 };
ENGINE_FLAGS(SoundTypeMask);

enum class MixerType : int32_t { None, Music, Ambient, SFX, Speech, UI, Count };

enum class SoundPlayType : int32_t { Once, Loop };
ENGINE_ENUM(SoundPlayType, Once, Loop);

enum class SFXCallbackMsgType : int32_t { Undefine, Start, Stop, Pause, Resume, Error };
ENGINE_ENUM(SFXCallbackMsgType, Undefine, Start, Stop, Pause, Resume, Error);

enum class HSndErr : int32_t {
    PART_OK = 1,
    OK = 0,
    FAIL = -1,
    EPARAMS = -2,
    EPOINTER = -3,
    NO_FREE_CHANNEL = -4,
    INVALID_CALL = -5,
    OUT_OF_MEMORY = -6,
};

constexpr bool SND_SUCCEEDED(HSndErr result)
{
    return result >= HSndErr::OK;
}

constexpr bool SND_FAILED(HSndErr result)
{
    return !SND_SUCCEEDED(result);
}

/// The result of several attempts taken together; `OK` when there were none.
constexpr HSndErr CombinedResult(int32_t succeeded, int32_t attempted)
{
    if (succeeded == attempted) {
        return HSndErr::OK;
    }
    return succeeded == 0 ? HSndErr::FAIL : HSndErr::PART_OK;
}

constexpr SoundTypeMask SoundTypeToMask(SoundType type)
{
    const bool isReal = type >= SoundType::Normal && type < SoundType::Num;
    return static_cast<SoundTypeMask>(isReal ? 1 << static_cast<int32_t>(type) : 0);
}

/// `UnDefine` is in no mask.
constexpr bool SoundTypeMaskMatch(SoundType type, SoundTypeMask mask)
{
    return HasFlag(mask, SoundTypeToMask(type));
}

/// What a capture saves: the sounds of some types, and optionally their listeners and the types' volumes.
enum class SystemStateType : int32_t {
    NONE = 0,
    SFX_Normal = 1,
    SFX_Music = 2,
    SFX_Speech = 4,
    SFX_Ambient = 8,
    Callback = 16,
    Volume = 32,
    All = 255,
};
ENGINE_FLAGS(SystemStateType);

/// Priorities run from 0, which is never cut short for another sound, to this.
inline constexpr int32_t kLeastSoundPriority = 256;
inline constexpr int32_t kDefaultSoundPriority = 128;

} // namespace OrvenKit
