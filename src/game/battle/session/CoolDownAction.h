#pragma once

#include "kit/base/collections/Closure.h"

#include <utility>

namespace TansyGame {

/// An action that may not run again until its cool-down has passed, counted in its owner's ticks. With `autoInvake`
/// it repeats by itself every `cd` seconds once it has been run.
class CoolDownAction {
public:
    CoolDownAction(float cd, OrvenKit::ActionClosure<> action, bool autoInvake)
        : m_cd(cd), m_action(std::move(action)), m_autoInvake(autoInvake)
    {}

    void Tick(float dt);
    /// Runs the action and starts the cool-down; nothing while cooling.
    void Invok();

    bool isCooling() const { return tick > 0; }
    /// 1 right after a run, falling to 0 when ready; 0 without a cool-down.
    float progress() const { return m_cd > 0 ? tick / m_cd : 0; }
    float cd() const { return m_cd; }
    bool autoInvake() const { return m_autoInvake; }

    /// Seconds of cool-down left; owners may set it, to restore a saved state.
    float tick = 0;

private:
    float m_cd;
    OrvenKit::ActionClosure<> m_action;
    bool m_autoInvake;
};

} // namespace TansyGame
