#pragma once

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimationClip.h"

#include <optional>

namespace Engine {

/// A clip bound to an object, with a place in it. Without a clip it is one second of nothing.
class ClipPlayback {
public:
    ClipPlayback(Ref<AnimationClip> clip, Ref<SceneObject> object);

    Ref<AnimationClip> clip() const { return m_clip; }
    float length() const;
    /// The clip's own, unless `wrapOverride` is set.
    ClipWrap wrap() const { return wrapOverride.value_or(m_clip ? m_clip->wrap : ClipWrap::Once); }
    bool isLooping() const { return wrap() == ClipWrap::Loop || wrap() == ClipWrap::PingPong; }

    /// Seconds played. It goes on past the length, also when the clip does not loop.
    float time() const { return m_time; }
    float normalizedTime() const { return m_time / length(); }

    /// Jumps, without the events in between. It may be called from an event.
    void SetTime(float seconds);

    /// Moves on by `seconds` times `speed`, poses the object and sends the events that were passed going forward.
    void Advance(float seconds);

    /// Poses the object.
    void Sample();

    float speed = 1;
    /// Plays the clip as if it had this wrap.
    std::optional<ClipWrap> wrapOverride;

private:
    void SendEvents(float from, float to);

    Ref<AnimationClip> m_clip;
    Ref<SceneObject> m_object;

    /// One for each track; empty where the object lacks what the track names.
    std::vector<std::optional<AnimatedProperty>> m_properties;
    float m_time = 0;
    uint32_t m_jumps = 0;
    bool m_hasJumped = true;
};

} // namespace Engine
