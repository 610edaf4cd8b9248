#pragma once

#include "engine/core/Shared.h"
#include "game/Game.h"
#include "kit/base/collections/Delegate.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <functional>

namespace TansyGame::Msg {
struct Item;
}

namespace TansyGame {

/// Where a battle's result goes, and what the lobby does after it. The lobby installs the handler for the kind of
/// battle it starts before that battle starts; the battle's arguments carry this object to the battle scene, which
/// reports through it once, when the battle ends. Main thread only.
class BattleResult {
public:
    using RewardList = List<Shared<Msg::Item>>;
    /// Configuration id, whole seconds of battle, result, rewards.
    using Handler = std::function<void(int32_t, int32_t, int8_t, const RewardList&)>;

    /// The lobby's, which the arguments of a battle carry unless they are given another. A handler stays until the
    /// next replaces it, so a battle reports to the one installed last before it ends.
    static const Shared<BattleResult>& Lobby();

    /// Calls the handler, when there is one, with a copy of it, since it may install the next; whether there was one.
    bool Report(int32_t cid, int32_t seconds, int8_t result, const RewardList& rewards) const;

    Handler onBattleResult;
    /// Armed by the handler after a lost challenge; the stage window runs and clears it once the lobby is ready.
    Delegate<> challengeFailedDoAction;
};

} // namespace TansyGame
