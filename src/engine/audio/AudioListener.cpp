/*
 * Appends a listener to the audio service's list when it is enabled and erases it when disabled,
 * so the list stays in order of enabling.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"

namespace Engine {

ENGINE_REGISTER(AudioListener) {}

void AudioListener::OnEnabled()
{
    Service<Audio>().m_listeners.emplace_back(this);
}

void AudioListener::OnDisabled()
{
    std::erase(Service<Audio>().m_listeners, Ref<AudioListener>(this));
}

} // namespace Engine
