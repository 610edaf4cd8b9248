/*
 * Binds a clip's tracks to the properties of one object and plays them. Time runs on unwrapped and
 * is folded into the clip only for posing, which lets events be matched against a steadily growing
 * time. Advance moves the time, poses the object, then sends the events passed; SetTime may
 * interrupt that sending.
 */
#include "engine/animation/ClipPlayback.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Log.h"
#include "engine/core/math/Scalar.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

namespace {

// Keeps the divisions by length finite for a clip whose length is 0.
constexpr float kShortestClip = 0.001F;

float Wrapped(float time, float length, ClipWrap wrap)
{
    switch (wrap) {
    case ClipWrap::Loop:
        return Math::Repeat(time, length);
    case ClipWrap::PingPong:
        return Math::PingPong(time, length);
    default:
        return std::clamp(time, 0.0F, length);
    }
}

void Pose(const AnimationTrack& track, AnimatedProperty& property, float time, float length)
{
    if (!track.frames.empty()) {
        const int32_t count = static_cast<int32_t>(track.frames.size());
        // Four frames over 2 seconds: at 1.1 seconds, 1.1 / 2 * 4 = 2.2 picks index 2. At the full
        // length the result is 4, which the clamp brings back to 3.
        property.SetObject(track.frames[std::clamp(ToInt32(time / length * count), 0, count - 1)]);
    } else if (!track.curves.empty()) {
        Vector4 numbers;
        for (size_t axis = 0; axis < 4; ++axis) {
            // Axes without a curve repeat the one before, so a single curve drives all four.
            numbers[axis] = axis < track.curves.size() ? track.curves[axis].Evaluate(time) : numbers[axis - 1];
        }
        property.Set(numbers);
    }
}

} // namespace

ClipPlayback::ClipPlayback(Ref<AnimationClip> clip, Ref<SceneObject> object) : m_clip(clip), m_object(object)
{
    for (size_t i = 0; clip && i < clip->tracks.size(); ++i) {
        const AnimationTrack& track = clip->tracks[i];
        // An entry is added even when the target is missing, because Sample pairs properties with
        // tracks by index.
        std::optional<AnimatedProperty>& property = m_properties.emplace_back();
        // Objects that share a clip need not all have every part.
        if (const Ref<Transform> target = object->transform()->Find(track.target)) {
            Guard([&] { property.emplace(*target->sceneObject(), track.property); });
        }
    }
}

float ClipPlayback::length() const
{
    return m_clip ? std::max(kShortestClip, m_clip->length) : 1;
}

void ClipPlayback::SetTime(float seconds)
{
    m_time = seconds;
    m_hasJumped = true;
    // The flag is for the next Advance; the counter tells a SendEvents already under way that its
    // span of time is out of date.
    ++m_jumps;
}

void ClipPlayback::Advance(float seconds)
{
    // After a jump, an event at exactly that time is still to come.
    const float from = std::exchange(m_hasJumped, false) ? std::nextafter(m_time, -1.0F) : m_time;
    m_time += seconds * speed;
    Sample();
    // Playing backward leaves the time at or below `from`, and no events are sent.
    if (m_clip && !m_clip->events.empty() && m_time > from) {
        SendEvents(from, m_time);
    }
}

void ClipPlayback::Sample()
{
    for (size_t i = 0; m_clip && i < std::min(m_properties.size(), m_clip->tracks.size()); ++i) {
        if (m_properties[i]) {
            Pose(m_clip->tracks[i], *m_properties[i], Wrapped(m_time, length(), wrap()), length());
        }
    }
}

void ClipPlayback::SendEvents(float from, float to)
{
    const AnimationClip& clip = *m_clip;
    const uint32_t jumps = m_jumps;
    // However long the frame, no more than its last two passes are heard.
    const int32_t lastPass = isLooping() ? ToInt32(to / length()) : 0;
    // With a length of 2 and `to` at 6.5, the last pass is 3, so passes 2 and 3 are searched.
    for (int32_t pass = std::max(0, lastPass - 1); pass <= lastPass; ++pass) {
        const bool isBackward = wrap() == ClipWrap::PingPong && pass % 2 == 1;
        for (const AnimationEvent& event : clip.events) {
            // Odd passes of a ping-pong run backward: in a clip of 2 seconds, an event at 0.5
            // falls in pass 1 at 2 + (2 - 0.5) = 3.5.
            const float at = pass * length() + (isBackward ? length() - event.time : event.time);
            // Open at the start and closed at the end, so an event on the border of two steps is
            // sent once. The object and the counter are tested each time because an earlier event
            // may have destroyed the one or changed the other.
            if (at > from && at <= to && m_object && m_jumps == jumps) {
                m_object->SendMessage(event.method, {&event.argument, 1});
            }
        }
    }
}

} // namespace Engine
