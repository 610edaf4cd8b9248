#pragma once

#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/core/math/Curve.h"

namespace Engine {

/// `Once` ends at the clip's length; `Hold` stays at the last pose and counts as playing.
enum class ClipWrap : uint8_t { Once, Loop, PingPong, Hold };
ENGINE_ENUM(ClipWrap, Once, Loop, PingPong, Hold);

/// Moves one property (see AnimatedProperty) of the object at a path from the one that plays the clip.
struct AnimationTrack {
    ENGINE_STRUCT(AnimationTrack);

    std::string target;
    std::string property;

    /// A curve for each axis, or one for all.
    std::vector<Curve> curves;

    /// Or objects, such as sprites, that share the clip's length evenly.
    std::vector<Ref<Object>> frames;
};

/// Calls a registered method, with the argument if it takes one, on the components of the object that plays the clip.
struct AnimationEvent {
    ENGINE_STRUCT(AnimationEvent);

    float time = 0;
    std::string method;
    Value argument;
};

class AnimationClip : public Object {
    ENGINE_TYPE(AnimationClip, Object);

public:
    bool isLooping() const { return wrap == ClipWrap::Loop || wrap == ClipWrap::PingPong; }

    float length = 1;
    ClipWrap wrap = ClipWrap::Once;
    std::vector<AnimationTrack> tracks;

    /// In order of time.
    std::vector<AnimationEvent> events;
};

} // namespace Engine
