#pragma once

namespace TansyGame::BattleHandOver {

/// Gives the battle back once a skill choice over it has closed: the battle runs again and the interface is its own,
/// and a moment later, in real time, `next` serves what waits for the skill pool, so that a choice that waits opens
/// only once this one has gone.
void ResumeThen(void (*next)());

} // namespace TansyGame::BattleHandOver
