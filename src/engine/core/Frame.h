#pragma once

#include "engine/core/Event.h"

namespace Engine {

/// The phases of a frame, in order. Where behaviours have a callback for a phase, they run before its listeners.
enum class Phase : uint8_t {
    Begin,        ///< Time has moved on.
    Input,        ///< Devices are read, and pointer events sent.
    FixedStep,    ///< 0 to n times a frame.
    Update,       ///< After first-frame callbacks and the behaviours' updates.
    Routines,     ///< After the workers' results, routines and timers: polled operations complete here.
    Animation,    ///< Tweens and animators.
    Simulation,   ///< Entity systems.
    LateUpdate,   ///< After the behaviours' late updates.
    Presentation, ///< Entity presentation, particles, sound.
    Layout,       ///< The interface settles.
    Draw,         ///< Camera callbacks, and the drawing itself when Frame::isDrawn().
    End,          ///< After end-of-frame routines, before deferred destruction.
    Count
};

/// How the engine's services join the frame loop.
namespace Frame {

Event<>& On(Phase phase);

/// False in a frame whose picture nobody will see.
bool isDrawn();
void SetDrawn(bool drawn);

} // namespace Frame

} // namespace Engine
