/*
 * Turns a sound name into a playing instance in the sound system and keeps track of the latest
 * one. Creation may prepare the sound and take a strong reference. Play and PlayByName go through
 * InternalPlay, which stores the instance id that Stop, IsPendingOrPlaying and OnFrame work from.
 * The id can exist before the instance does, so OnFrame fetches the instance when needed and
 * passes it the object's pose.
 */
#include "objects/actions/GOA_PlaySFX.h"

#include "engine/core/Application.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "objects/assets/GOU_AudioClipBank.h"

namespace GOUtility {

using namespace Engine;
using OrvenKit::UniSoundSystem;

ENGINE_REGISTER(GOA_PlaySFX)
{
    type.Field("m_name", &GOA_PlaySFX::m_name);
    type.Field("m_audioClipBank", &GOA_PlaySFX::m_audioClipBank);
    type.Field("m_delay", &GOA_PlaySFX::m_delay);
    type.Field("m_preload", &GOA_PlaySFX::m_preload);
    type.Field("m_persistent", &GOA_PlaySFX::m_persistent);
    type.Field("m_playAutomatically", &GOA_PlaySFX::m_playAutomatically);
    type.Field("m_solo", &GOA_PlaySFX::m_solo);
    type.Field("m_async", &GOA_PlaySFX::m_async);
    type.Field("m_overwriteSettings", &GOA_PlaySFX::m_overwriteSettings);
    type.Field("m_is3D", &GOA_PlaySFX::m_is3D);
    type.Field("m_type", &GOA_PlaySFX::m_type);
    type.Field("m_loop", &GOA_PlaySFX::m_loop);
    type.Field("m_volume", &GOA_PlaySFX::m_volume);
    type.Method("Play", &GOA_PlaySFX::Play);
    type.Method("PlayByName", &GOA_PlaySFX::PlayByName);
    type.Method("Stop", &GOA_PlaySFX::Stop);
}

void GOA_PlaySFX::OnCreate()
{
    OnPreloadingSettingsChanged();
}

void GOA_PlaySFX::OnPreloadingSettingsChanged()
{
    const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
    if (!sounds) {
        return;
    }
    // An earlier hold is released under the name it was taken with, as m_name may have changed
    // since.
    if (!m_persistentHold.empty()) {
        sounds->ReleaseSoundFXStrongRef(m_persistentHold);
        m_persistentHold.clear();
    }
    // Without overwriting, the fields mirror the sound's own settings. The volume is that of its
    // first sample, and stays as it was when there is none.
    if (!m_overwriteSettings) {
        if (const Shared<OrvenKit::UniSoundFX> sfx = sounds->GetSFXInfo(m_name)) {
            if (!sfx->samples.empty()) {
                m_volume = sfx->samples.front().volume;
            }
            m_loop = sfx->IsLoop();
            m_type = sfx->soundType;
            m_is3D = sfx->is3D;
        }
    }
    // Each condition depends on the one before: without preloading nothing is prepared, and a hold
    // is recorded only once the strong reference was granted, so teardown releases only what was
    // taken.
    if (m_preload && sounds->PrepareSoundFX(m_name, m_playAutomatically || !m_async) && m_persistent &&
        sounds->AddSoundFXStrongRef(m_name)) {
        m_persistentHold = m_name;
    }
}

void GOA_PlaySFX::OnEnabled()
{
    // A template that its pool is preloading stays silent.
    if (m_playAutomatically && !OrvenKit::SpawnPool::currentPreloading()) {
        Play();
    }
}

bool GOA_PlaySFX::InternalPlay(GOA_PlaySFX& component, std::string_view name)
{
    const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
    if (name.empty() || !sounds) {
        return false;
    }
    const int32_t id = sounds->GetSFXID(name);
    if (id == 0) {
        return false;
    }
    std::optional<OrvenKit::PlaySettings> settings;
    if (component.m_overwriteSettings) {
        settings.emplace();
        settings->type = component.m_type;
        if (component.m_is3D) {
            settings->position = component.transform()->position();
        }
        settings->volume = component.m_volume;
        settings->loop = component.m_loop;
    }
    // This must come before the new play overwrites the id. Without solo the previous sound is
    // left alone, but Stop can no longer reach it.
    if (component.m_solo && component.m_sfxInstId > 0) {
        sounds->StopSound(component.m_sfxInstId, true);
    }
    // A delay of 0 or less plays at once; 0.5 posts the sound instead, and the lookup after it may
    // then find no instance yet.
    component.m_sfxInstId = component.m_delay <= 0 ? sounds->Play(id, settings)
                                                   : sounds->PostSound(name, false, component.m_delay, settings, 1);
    component.m_sfxInstRef = sounds->FindInstInfo(component.m_sfxInstId);
    return true;
}

void GOA_PlaySFX::Play()
{
    InternalPlay(*this, m_name);
}

void GOA_PlaySFX::PlayByName(std::string_view name)
{
    if (name.empty() || name == m_name) {
        Play();
        return;
    }
    // A banked sound plays through this component, with its delay and settings, and replaces the
    // tracked id. A child's sound is played and tracked by that child, so Stop here does not
    // affect it.
    if (m_audioClipBank && m_audioClipBank->IsLoaded(name) && InternalPlay(*this, name)) {
        return;
    }
    for (const Ref<GOA_PlaySFX> other : sceneObject()->GetComponentsInChildren<GOA_PlaySFX>()) {
        if (other->m_name == name) {
            other->Play();
            return;
        }
    }
    OrvenKit::ULogFile::sharedInstance().LogError("Play SFX with name '{0}' failed.", std::string(name));
}

void GOA_PlaySFX::Stop()
{
    if (m_sfxInstId > 0) {
        if (const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet()) {
            sounds->StopSound(m_sfxInstId, true);
        }
        m_sfxInstId = 0;
    }
    m_sfxInstRef.Reset();
}

bool GOA_PlaySFX::IsPendingOrPlaying()
{
    if (m_sfxInstId <= 0) {
        return false;
    }
    const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
    if (!sounds) {
        m_sfxInstId = 0;
        m_sfxInstRef.Reset();
        return false;
    }
    return sounds->IsPostSoundPending(m_sfxInstId) || !sounds->IsSoundFinished(m_sfxInstId);
}

void GOA_PlaySFX::OnFrame()
{
    const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
    if (!sounds) {
        m_sfxInstId = 0;
        m_sfxInstRef.Reset();
        // While the application plays, a missing sound system switches the component off; outside
        // play it stays enabled and only forgets its sound.
        if (Application::profile().isPlaying) {
            SetEnabled(false);
        }
        return;
    }
    if (m_sfxInstId <= 0) {
        return;
    }
    // A posted sound gets its instance when it starts.
    if (!m_sfxInstRef || m_sfxInstRef->m_instId != m_sfxInstId) {
        m_sfxInstRef = sounds->FindInstInfo(m_sfxInstId);
    }
    if (m_sfxInstRef) {
        sounds->UpdateFX3dPose(m_sfxInstRef, transform()->position(), transform()->rotation());
    }
}

void GOA_PlaySFX::OnTeardown()
{
    const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
    // The hold and the sound are given back only if the sound system still exists; the fields
    // below are cleared in either case.
    if (sounds && (m_sfxInstId != 0 || !m_persistentHold.empty())) {
        if (!m_persistentHold.empty()) {
            sounds->ReleaseSoundFXStrongRef(m_persistentHold);
        }
        if (m_sfxInstId > 0) {
            sounds->StopSound(m_sfxInstId, true);
        }
    }
    m_persistentHold.clear();
    m_sfxInstId = 0;
    m_sfxInstRef.Reset();
}

} // namespace GOUtility
