#include "game/tools/SFX.h"

#include "game/tools/GameSetting.h"

namespace TansyGame::SFX {

int32_t Post(std::string_view /*name*/, const Options& /*options*/)
{
    if (!GameSetting::isPlaySound()) {
        return 0;
    }
    // TODO(UniSoundSystem): 0 without a system, at the tag's limit (GetTaggedItemCount) or for an unknown name. Roll
    // the pitch from Random::Global(). A negative delay is Play at once, with PrefetchWithLoadAsync off; any other is a
    // vital PostSound, with 0.000001 s in place of 0.
    return 0;
}

int32_t PostUI(std::string_view name)
{
    return Post(name, {.randomPitch = false});
}

int32_t Play(std::string_view name)
{
    return PostUI(name);
}

void Vibrate(std::string_view /*name*/)
{
    // TODO(SoundWaveformBank): play the waveform of that name once on the device, if it has a scale and timings.
}

} // namespace TansyGame::SFX
