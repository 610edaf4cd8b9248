#include "game/battle/session/FightRoutines.h"

#include "engine/core/BlockPool.h"

namespace TansyGame {
namespace {

/// Blocks of 32 to 2,048 bytes. Over the last stage, boss and chests included, at most 11 handles' records (32 bytes),
/// 2 frames of 64 bytes, 5 of 128, 1 of 256 and 3 of 512 (the lists' among them) were taken at once: some four times
/// that, 46 KB in all.
constexpr Engine::BlockPool::Counts kRoom{64, 64, 64, 32, 16, 8, 4};

} // namespace

void MakeRoomForAFightsRoutines()
{
    Engine::RoutineBlocks().MakeRoom(kRoom);
}

} // namespace TansyGame
