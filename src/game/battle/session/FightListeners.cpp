#include "game/battle/session/FightListeners.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Frame.h"
#include "game/units/UnitManager.h"

namespace TansyGame {
namespace {

/// Blocks of 32 to 2,048 bytes free beyond those taken as the fight begins. A listener takes 64 bytes with a callable
/// of up to four pointers (a method with its object, a `std::function`), 128 with up to twelve. The battle's windows
/// and units took at most 203 of 64 bytes, 103 of 128 and one of 256 from the battle's start to the boss's end at every
/// crowd, its loading's among them: some twice that, 76 KB in all.
constexpr Engine::BlockPool::Counts kFightsListeners{16, 512, 256, 16, 4, 2, 1};

} // namespace

void MakeRoomForAFightsListeners()
{
    Engine::BlockPool& blocks = Engine::ListenerBlocks();
    const Engine::BlockPool::Stats stats = blocks.stats();
    Engine::BlockPool::Counts room{};
    for (size_t i = 0; i < Engine::BlockPool::kClasses; ++i) {
        room[i] = stats.taken[i] + kFightsListeners[i];
    }
    blocks.MakeRoom(room);
    Engine::Frame::On(Engine::Phase::Animation).MakeRoomForMore(static_cast<size_t>(UnitManager::CAPACITY));
}

} // namespace TansyGame
