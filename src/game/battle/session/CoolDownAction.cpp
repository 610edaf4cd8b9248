/*
 * Counts a cool-down off, refilling it before each run, so an action calling Invok again finds a
 * positive one cooling.
 */
#include "game/battle/session/CoolDownAction.h"

namespace TansyGame {

void CoolDownAction::Tick(float dt)
{
    if (m_cd <= 0 || tick <= 0) {
        return;
    }
    tick -= dt;
    if (tick > 0 || !m_autoInvake) {
        return;
    }
    tick = m_cd;
    m_action.Invoke();
}

void CoolDownAction::Invok()
{
    if (isCooling()) {
        return;
    }
    tick = m_cd;
    m_action.Invoke();
}

} // namespace TansyGame
