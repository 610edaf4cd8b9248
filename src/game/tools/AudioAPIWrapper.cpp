/*
 * Passes music and volume requests on to the sound system, and keeps the name of the music last
 * asked for in one static string. PlayMusic writes that string before it decides anything, and
 * ReplayMusic feeds it back to PlayMusic. InitMusicState fills the plugin slots with lambdas that
 * lead back to the same static methods.
 */
#include "game/tools/AudioAPIWrapper.h"

#include "game/tools/GameSetting.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"
#include "launcher/glue/Plugins.h"

namespace TansyGame {

using OrvenKit::SoundType;
using OrvenKit::UniSoundSystem;

namespace {

std::string& LastMusic()
{
    static std::string music;
    return music;
}

/// The sound system, when it is up.
Ref<UniSoundSystem> Sounds()
{
    // HasInitialized comes first, so that a stop, a query or a volume change does not reach TryGet
    // too early. PlayMusic calls TryGet without this check.
    return UniSoundSystem::HasInitialized() ? UniSoundSystem::TryGet() : nullptr;
}

} // namespace

const std::string& AudioAPIWrapper::CurMusic()
{
    return LastMusic();
}

bool AudioAPIWrapper::PlayMusic(std::string_view music, float fadeTime)
{
    // Stored before the setting is looked at, so that ReplayMusic has a name once music is
    // switched on. An empty name is stored too, and a later replay then plays nothing.
    LastMusic() = std::string(music);
    if (!GameSetting::isPlayMusic() || music.empty()) {
        return false;
    }
    if (const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet()) {
        // Music that already plays is not restarted. While it fades out after StopMusic its name
        // may still match, so the fade is checked as well and the music is brought back.
        if (GetCurrentMusic() != music || sounds->core().IsFadeOut(SoundType::Music)) {
            sounds->CrossFadeMusic(music, std::nullopt, 0, fadeTime, true);
        }
    }
    // True tells that the request was allowed, not that anything sounds: it is also the answer
    // without a sound system.
    return true;
}

void AudioAPIWrapper::ReplayMusic()
{
    // The copy is needed: PlayMusic replaces the stored string first and goes on reading its view,
    // which would otherwise point into the old contents.
    PlayMusic(std::string(LastMusic()), 0.75F);
}

int32_t AudioAPIWrapper::InitMusicState()
{
    Plugins::AudioAPIWrapper::Slots& slots = Plugins::AudioAPIWrapper::slots();
    slots.hasInitialized = [] { return UniSoundSystem::HasInitialized(); };
    slots.playMusic = [](std::string_view music, float fadeTime) { return PlayMusic(music, fadeTime); };
    slots.stopMusic = [] { StopMusic(); };
    slots.getVolume = [] { return GetCurrentMusicVolume(); };
    slots.setVolume = [](float volume) { SetMusicVolume(volume); };
    return 0;
}

std::string AudioAPIWrapper::GetCurrentMusic()
{
    const Ref<UniSoundSystem> sounds = Sounds();
    return sounds ? sounds->GetCurrentPlayingSFXName(sounds->GetMusicHandle()) : std::string();
}

void AudioAPIWrapper::StopMusic(float time)
{
    if (const Ref<UniSoundSystem> sounds = Sounds()) {
        sounds->FadeMusicTo(0, time, true, true);
    }
}

void AudioAPIWrapper::StopSFXSound()
{
    if (const Ref<UniSoundSystem> sounds = Sounds()) {
        sounds->StopNormalSounds(0);
    }
}

float AudioAPIWrapper::GetCurrentMusicVolume()
{
    const Ref<UniSoundSystem> sounds = Sounds();
    return sounds ? sounds->GetCurrentMusicVolume() : 0;
}

void AudioAPIWrapper::SetMusicVolume(float volume)
{
    if (const Ref<UniSoundSystem> sounds = Sounds()) {
        sounds->SetGlobalVolume(SoundType::Music, volume);
    }
}

void AudioAPIWrapper::SetSFXVolume(float volume)
{
    if (const Ref<UniSoundSystem> sounds = Sounds()) {
        sounds->SetGlobalVolume(SoundType::Ambient, volume);
    }
}

void AudioAPIWrapper::SetVoiceVolume(float volume)
{
    if (const Ref<UniSoundSystem> sounds = Sounds()) {
        sounds->SetGlobalVolume(SoundType::Speech, volume);
    }
}

void AudioAPIWrapper::SetMasterVolume(float volume)
{
    if (const Ref<UniSoundSystem> sounds = Sounds()) {
        sounds->SetMasterVolumeScale(volume);
    }
}

} // namespace TansyGame
