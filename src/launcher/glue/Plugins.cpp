#include "launcher/glue/Plugins.h"

#include "engine/core/Service.h"
#include "engine/scene/SceneObject.h"

#include <utility>

namespace TansyGame::Plugins {

namespace {

/// The result type's default when the slot is empty.
template <class Result, class... Parameters>
Result Call(const std::function<Result(Parameters...)>& slot, std::type_identity_t<Parameters>... arguments)
{
    return slot ? slot(std::move(arguments)...) : Result();
}

} // namespace

namespace AudioAPIWrapper {

Slots& slots()
{
    return Engine::Service<Slots>();
}

bool HasInitialized()
{
    return Call(slots().hasInitialized);
}

bool PlayMusic(std::string_view music, float fadeTime)
{
    return Call(slots().playMusic, music, fadeTime);
}

void StopMusic()
{
    Call(slots().stopMusic);
}

int32_t PlayNormal(std::string_view sound)
{
    return Call(slots().playNormal, sound);
}

int32_t PlaySpeech(std::string_view speech)
{
    return Call(slots().playSpeech, speech);
}

void StopSound(int32_t& soundID)
{
    Call(slots().stopSound, std::exchange(soundID, 0));
}

bool IsSoundFinish(int32_t soundID)
{
    return !slots().isSoundFinish || slots().isSoundFinish(soundID);
}

float GetSpeechLength(std::string_view speech)
{
    return Call(slots().getSpeechLength, speech);
}

float GetVolume()
{
    return Call(slots().getVolume);
}

void SetVolume(float volume)
{
    Call(slots().setVolume, volume);
}

} // namespace AudioAPIWrapper

namespace VideoAPIWrapper {

Slots& slots()
{
    return Engine::Service<Slots>();
}

Action PlayVideo(std::string_view name, Action callBack)
{
    return Call(slots().playVideo, name, std::move(callBack));
}

} // namespace VideoAPIWrapper

namespace UIVfxAPIWrapper {

Slots& slots()
{
    return Engine::Service<Slots>();
}

void PlayGlitchFlicker(Engine::Ref<Engine::SceneObject> go, bool forward)
{
    Call(slots().playGlitchFlickerVfx, go, forward);
}

void StopVfx(Engine::Ref<Engine::SceneObject> go)
{
    Call(slots().stopVfx, go);
}

} // namespace UIVfxAPIWrapper

} // namespace TansyGame::Plugins
