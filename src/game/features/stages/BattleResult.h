#pragma once

#include "engine/core/Shared.h"
#include "game/Game.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <optional>

namespace TansyGame::Msg {
struct Item;
}

namespace TansyGame {

/// Where a battle's result goes, and what the lobby does after it. The battle's arguments carry it to the battle scene,
/// which reports through it once, when the battle ends. Main thread only.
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
    virtual ~BattleResult() = default;

    /// The lobby's, which the arguments of a battle carry unless they are given another. It hands a result to the end
    /// of the kind of battle that the lobby set last before the battle ended (`CommonUtils::SetBattleResult`), and
    /// before the lobby set one, to nothing.
    static const Shared<BattleResult>& Lobby();

    /// Hands on the end of a battle: its configuration id, its whole seconds, its result and its rewards; whether it
    /// went anywhere.
    virtual bool Report(int32_t cid, int32_t seconds, int8_t result, const RewardList& rewards) = 0;
    /// Whether a report would go anywhere.
    virtual bool reports() const = 0;

    /// The battle's own, which it writes as it reports and wipes as it is left, so that the end requests and the
    /// replies to them read the battle that they end; none between battles.
    std::optional<Record> record;
    /// Set as the lobby's reports a lost challenge; the stage window clears it once the lobby is ready, and leads the
    /// player on (`CommonUtils::OnChallengeFailed`).
    bool challengeFailed = false;
};

} // namespace TansyGame
