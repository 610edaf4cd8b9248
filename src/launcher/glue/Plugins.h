#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <string_view>

namespace Engine {
class SceneObject;
}

// The game's sound, video and interface effects, for code that may not depend on the game. The slots last for a run; an
// operation whose slot is empty does nothing.

namespace TansyGame::Plugins::AudioAPIWrapper {

struct Slots {
    std::function<bool()> hasInitialized;
    std::function<bool(std::string_view music, float fadeTime)> playMusic;
    std::function<void()> stopMusic;
    std::function<int32_t(std::string_view sound)> playNormal;
    std::function<int32_t(std::string_view speech)> playSpeech;
    std::function<void(int32_t soundID)> stopSound;
    std::function<bool(int32_t soundID)> isSoundFinish;
    std::function<float(std::string_view speech)> getSpeechLength;
    std::function<float()> getVolume;
    std::function<void(float volume)> setVolume;
};

Slots& slots();

bool HasInitialized();
bool PlayMusic(std::string_view music, float fadeTime = 0.75F);
void StopMusic();

/// These give the sound's id, or 0.
int32_t PlayNormal(std::string_view sound);
int32_t PlaySpeech(std::string_view speech);

/// Clears the id.
void StopSound(int32_t& soundID);
bool IsSoundFinish(int32_t soundID);
float GetSpeechLength(std::string_view speech);

/// Of the music.
float GetVolume();
void SetVolume(float volume);

} // namespace TansyGame::Plugins::AudioAPIWrapper

namespace TansyGame::Plugins::VideoAPIWrapper {

using Action = std::function<void()>;

struct Slots {
    std::function<Action(std::string_view name, Action callBack)> playVideo;
};

Slots& slots();

Action PlayVideo(std::string_view name, Action callBack);

} // namespace TansyGame::Plugins::VideoAPIWrapper

namespace TansyGame::Plugins::UIVfxAPIWrapper {

struct Slots {
    std::function<void(Engine::Ref<Engine::SceneObject> go, bool forward)> playGlitchFlickerVfx;
    std::function<void(Engine::Ref<Engine::SceneObject> go)> stopVfx;
};

Slots& slots();

void PlayGlitchFlicker(Engine::Ref<Engine::SceneObject> go, bool forward = true);
void StopVfx(Engine::Ref<Engine::SceneObject> go);

} // namespace TansyGame::Plugins::UIVfxAPIWrapper
