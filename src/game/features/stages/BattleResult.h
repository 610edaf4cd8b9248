#pragma once

#include "engine/core/Shared.h"
#include "game/Game.h"
#include "kit/base/collections/Delegate.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <functional>
#include <optional>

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
    /// What a battle tells of itself with its result.
    struct Record {
        int32_t monsterKills = 0;
        int32_t bossKills = 0;
        int32_t healthbagsUsed = 0;
        int32_t boomsUsed = 0;
        int32_t score = 0;
        /// Seconds of battle.
        float gameTime = 0;
        /// What the hero's skills dealt in all; 0 without a hero.
        int64_t heroSkillHurt = 0;
        /// The skill groups that the hero holds, active and passive, each in the order it took them.
        List<int32_t> skillGroups;
        List<int32_t> passiveSkillGroups;
        /// How many of the hero's skills are at their most.
        int32_t superSkillCount = 0;
    };
    /// Configuration id, whole seconds of battle, result, rewards.
    using Handler = std::function<void(int32_t, int32_t, int8_t, const RewardList&)>;

    /// The lobby's, which the arguments of a battle carry unless they are given another. A handler stays until the
    /// next replaces it, so a battle reports to the one installed last before it ends.
    static const Shared<BattleResult>& Lobby();

    /// Calls the handler, when there is one, with a copy of it, since it may install the next; whether there was one.
    bool Report(int32_t cid, int32_t seconds, int8_t result, const RewardList& rewards) const;

    Handler onBattleResult;
    /// The battle's own, which it writes as it reports and wipes as it is left, so that the end requests and the
    /// replies to them read the battle that they end; none between battles.
    std::optional<Record> record;
    /// Armed by the handler after a lost challenge; the stage window runs and clears it once the lobby is ready.
    Delegate<> challengeFailedDoAction;
};

} // namespace TansyGame
