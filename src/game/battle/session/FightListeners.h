#pragma once

namespace TansyGame {

/// Gives the listeners that a fight adds as it goes their room: blocks in the listeners' pool
/// (`Engine::ListenerBlocks`) beyond those taken already, for what a window subscribes to as it opens and a unit as it
/// comes, and the animation phase's list room for as many animators more as the battle's lists of units hold. The
/// battle calls it as it begins; the room stays for the battles after.
void MakeRoomForAFightsListeners();

} // namespace TansyGame
