#pragma once

namespace TansyGame {

/// Gives the routines that a fight runs at once their blocks (`Engine::RoutineBlocks`), so that the windows' openings
/// and closings, a chest's reels, the lists that fill over time, the warnings' count-downs and the boss's coming take
/// nothing from the heap. The battle calls it as it begins; the room stays for the battles after.
void MakeRoomForAFightsRoutines();

} // namespace TansyGame
