#pragma once

#include "engine/animation/Animated.h"
#include "engine/animation/ClipPlayback.h"

namespace Engine {

/// Plays one clip at a time from a list, by name. The first is the default.
class ClipPlayer : public Animated {
    ENGINE_TYPE(ClipPlayer, Animated);

public:
    Ref<AnimationClip> defaultClip() const { return clips.empty() ? nullptr : clips.front(); }

    /// Plays from the start; an empty name means the default clip. False when there is no such clip.
    bool Play(std::string_view clipName = {});
    void Stop() { m_current = nullptr; }

    bool isPlaying() const { return m_current != nullptr; }
    bool IsPlaying(std::string_view clipName) { return m_current && m_current == FindPlayback(clipName); }

    /// To read or set a clip's time and speed. Null when there is no such clip; good for as long as the component.
    ClipPlayback* FindPlayback(std::string_view clipName = {});

    void Advance(float seconds) override;

    /// Fixed from the first use.
    std::vector<Ref<AnimationClip>> clips;
    bool playOnEnable = true;

private:
    void OnEnabled() override;

    std::vector<ClipPlayback> m_playbacks;
    ClipPlayback* m_current = nullptr;
};

} // namespace Engine
