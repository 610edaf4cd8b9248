/*
 * Turns a sound's name and options into a call on the sound system, after the checks that can
 * refuse it, and a waveform's name into a vibration of the device. PostUI and Play both end in
 * Post, so the sound setting governs them too, while Vibrate does not look at it.
 */
#include "game/tools/SFX.h"

#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "game/tools/GameSetting.h"
#include "kit/base/runtime/refs/SafeValue.h"
#include "kit/core/sound/SoundWaveformBank.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundBufferEx.h"
#include "kit/core/sound/list/UniSoundFX.h"

namespace TansyGame::SFX {

namespace {

/// A post always waits for the system's next update; this stands in for no delay.
constexpr float kLeastDelay = 0.000001F;

} // namespace

int32_t Post(std::string_view name, const Options& options)
{
    if (!GameSetting::isPlaySound()) {
        return 0;
    }
    const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
    if (!sounds) {
        return 0;
    }
    // Both are above 0 by the time they are cast, so the casts keep their values. A limit of 3
    // refuses the sound once 3 are counted.
    if (options.tag > 0 && options.tagLimit > 0 &&
        sounds->GetTaggedItemCount(static_cast<uint32_t>(options.tag)) >= static_cast<uint32_t>(options.tagLimit)) {
        return 0;
    }
    const int32_t id = sounds->GetSFXID(name);
    if (id == 0) {
        return 0;
    }
    PlaySettings settings;
    settings.position = options.position;
    settings.loop = options.loop;
    settings.priority = options.priority;
    settings.tag = static_cast<uint32_t>(options.tag);
    if (options.randomPitch) {
        // Not drawn from RandomHelper::random(), so a sound does not advance the generator that
        // decides battles.
        settings.pitch = Random::Cosmetic().Range(MinPitch, MaxPitch);
    }
    // Only an exact 0 is replaced, which sends it to PostSound; a negative delay stays negative
    // and takes the branch to Play.
    const float delay = options.delay == 0 ? kLeastDelay : options.delay;
    if (delay <= 0) {
        bool& async = UniSoundBufferEx::state().PrefetchWithLoadAsync;
        // Must be a named local: it is then destroyed only after the call to Play in the return
        // has finished.
        const Utils::ScopedRevert<bool> loadAtOnce(
            false, [&async] { return async; }, [&async](const bool& value) { async = value; });
        return sounds->Play(id, settings);
    }
    // PostSound is given a name where Play takes the id, hence this second lookup.
    const Shared<UniSoundFX> definition = sounds->GetSFXInfo(id);
    if (!definition) {
        return 0;
    }
    return sounds->PostSound(definition->sfxName, true, delay, settings, 1);
}

int32_t PostUI(std::string_view name)
{
    return Post(name, {.randomPitch = false});
}

int32_t Play(std::string_view name)
{
    return PostUI(name);
}

void Vibrate(std::string_view name)
{
    if (name.empty()) {
        return;
    }
    const Shared<const SoundWaveformBank::Waveform> waveform = SoundWaveformBank::Find(name);
    if (!waveform || waveform->scale == 0 || waveform->timings.empty()) {
        return;
    }
    Device::current().Vibrate(waveform->timings, waveform->amplitudes);
}

} // namespace TansyGame::SFX
