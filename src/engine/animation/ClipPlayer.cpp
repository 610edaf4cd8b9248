/*
 * Plays one of a list of clips on its object, chosen by name. Play rewinds the clip's playback and
 * makes it current, and Advance moves it until it ends or is stopped.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/core/types/Register.h"

namespace Engine {

ENGINE_REGISTER(ClipPlayer)
{
    type.Field("clips", &ClipPlayer::clips);
    type.Field("playOnEnable", &ClipPlayer::playOnEnable);
}

bool ClipPlayer::Play(std::string_view clipName)
{
    ClipPlayback* playback = FindPlayback(clipName);
    if (playback) {
        m_current = playback;
        playback->SetTime(0);
    }
    return playback != nullptr;
}

ClipPlayback* ClipPlayer::FindPlayback(std::string_view clipName)
{
    // Built together before a pointer is handed out, since m_current points at one of them. Clips
    // added to the list later are not picked up.
    if (m_playbacks.empty()) {
        for (const Ref<AnimationClip> clip : clips) {
            m_playbacks.emplace_back(clip, sceneObject());
        }
    }
    for (ClipPlayback& playback : m_playbacks) {
        // Empty slots are passed over, and an empty name takes the first clip there is.
        if (playback.clip() && (clipName.empty() || playback.clip()->name() == clipName)) {
            return &playback;
        }
    }
    return nullptr;
}

void ClipPlayer::Advance(float seconds)
{
    if (m_current) {
        m_current->Advance(seconds);
    }
    // An event may have stopped it, or played another clip.
    if (!m_current) {
        return;
    }
    // Backward play ends below 0, not at 0, because Play starts there. A clip with `Hold` goes on
    // past its length without being stopped.
    const bool isPastAnEnd = m_current->normalizedTime() >= 1 || m_current->time() < 0;
    if (!m_current->clip() || (m_current->wrap() == ClipWrap::Once && isPastAnEnd)) {
        Stop();
    }
}

void ClipPlayer::OnEnabled()
{
    if (playOnEnable) {
        Play();
    }
}

} // namespace Engine
