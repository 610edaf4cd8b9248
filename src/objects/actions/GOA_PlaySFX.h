#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/sound/SoundTypes.h"
#include "kit/core/sound/playback/SoundFXInstance.h"

#include <string>

namespace GOUtility {

class GOU_AudioClipBank;

/// Plays a named sound effect for its object: at once or after a delay, looping, solo or at the object's place. It
/// prepares the sound when it is made, keeps it resident while it lives, and keeps a playing sound on the object.
/// Windows give one to buttons and toggles for their click.
class GOA_PlaySFX final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_PlaySFX, Engine::Behaviour);

public:
    /// The configured sound; nothing for an empty name.
    void Play();
    /// Another sound of this object, or of a child's `GOA_PlaySFX` of that name.
    void PlayByName(std::string_view name);
    void Stop();
    /// Queued or still sounding.
    bool IsPendingOrPlaying();

    std::string m_name;
    /// Where `PlayByName` looks first for other sounds.
    Engine::Ref<GOU_AudioClipBank> m_audioClipBank;
    float m_delay = 0;
    bool m_preload = true;
    /// Holds the sound resident while the component lives.
    bool m_persistent = true;
    bool m_playAutomatically = true;
    /// Stops the previous play first.
    bool m_solo = false;
    bool m_async = true;
    /// Plays with the settings below instead of the sound's own.
    bool m_overwriteSettings = false;
    bool m_is3D = false;
    OrvenKit::SoundType m_type = OrvenKit::SoundType::UnDefine;
    bool m_loop = false;
    float m_volume = 0;

    /// Of the last play or post; 0 for none.
    int32_t instId() const { return m_sfxInstId; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnTeardown() override;

private:
    static bool InternalPlay(GOA_PlaySFX& component, std::string_view name);
    void OnPreloadingSettingsChanged();

    OrvenKit::HandleRef<OrvenKit::SoundFXInstance> m_sfxInstRef;
    int32_t m_sfxInstId = 0;
    std::string m_persistentHold;
};

} // namespace GOUtility
