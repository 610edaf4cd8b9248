#pragma once

#include <string>
#include <string_view>

namespace TansyGame {

/// The game's front to the sound system: the music, with fades, and the volumes of each kind of sound. It remembers the
/// music last asked for, so that switching music back on in the settings plays it again. While the sound system is
/// not up, everything but the music requests does nothing, or answers its neutral value.
class AudioAPIWrapper {
public:
    static const std::string& CurMusic();
    /// Remembers `music` even when it does not play: music is switched off, or the name is empty. False in those
    /// cases; true otherwise, also when that music already plays.
    static bool PlayMusic(std::string_view music, float fadeTime = 0.75F);
    static void ReplayMusic();
    /// Brings the front up: fills the slots through which code that may not depend on the game plays music.
    static int32_t InitMusicState();
    static std::string GetCurrentMusic();
    /// Fades the music out over `time` seconds and stops it.
    static void StopMusic(float time = 1.0F);
    static void StopSFXSound();
    static float GetCurrentMusicVolume();
    static void SetMusicVolume(float volume);
    /// Effects play as ambient sound.
    static void SetSFXVolume(float volume);
    static void SetVoiceVolume(float volume);
    static void SetMasterVolume(float volume);
};

} // namespace TansyGame
