/*
 * Registers the fields of clips, and of the tracks and events inside them, with the type system.
 * The strings are the names it knows the fields by, so they are separate from the C++ names and
 * must be changed with care.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/types/Register.h"

namespace Engine {

ENGINE_REGISTER(AnimationTrack)
{
    type.Field("target", &AnimationTrack::target);
    type.Field("property", &AnimationTrack::property);
    type.Field("curves", &AnimationTrack::curves);
    type.Field("frames", &AnimationTrack::frames);
}

ENGINE_REGISTER(AnimationEvent)
{
    type.Field("time", &AnimationEvent::time);
    type.Field("method", &AnimationEvent::method);
    type.Field("argument", &AnimationEvent::argument);
}

ENGINE_REGISTER(AnimationClip)
{
    type.Field("length", &AnimationClip::length);
    type.Field("wrap", &AnimationClip::wrap);
    type.Field("tracks", &AnimationClip::tracks);
    type.Field("events", &AnimationClip::events);
}

} // namespace Engine
