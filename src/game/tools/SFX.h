#pragma once

#include "engine/core/math/Vector.h"
#include "game/Game.h"

#include <optional>
#include <string_view>

/// The game's front for sound effects and vibrations. Main thread only.
namespace TansyGame::SFX {

inline constexpr float MinPitch = 0.9F;
inline constexpr float MaxPitch = 1.1F;

struct Options {
    std::optional<Vector3> position;
    /// A sound starts at the sound system's next update at the earliest, unless this is negative.
    float delay = 0;
    std::optional<bool> loop;
    std::optional<int32_t> priority;
    /// With both above 0, nothing is added to `tagLimit` playing sounds of that tag.
    int32_t tag = 0;
    int32_t tagLimit = 0;
    bool randomPitch = true;
};

/// These give the id of the playing sound, or 0: for an unknown name, and while the player has sounds switched off.
int32_t Post(std::string_view name, const Options& options = {});
/// At its own pitch.
int32_t PostUI(std::string_view name);
int32_t Play(std::string_view name);

/// Plays a waveform of the bank. The caller minds the player's setting.
void Vibrate(std::string_view name);

} // namespace TansyGame::SFX
