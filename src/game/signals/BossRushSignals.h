/*
 * Groups the boss rush events; two pass a whole server message by const reference, and one passes
 * just the boss type.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct BossRush_SigGroup : SigGroup {
    Event<> BossRushInfo{this};
    Event<const Msg::G2U_BossRushBaseRankInfo&> BossRushBaseRankInfo{this};
    Event<int32_t /*bossType*/> BossRushRankInfo{this};
    Event<const Msg::G2U_BossRushGuildRank&> BossRushGuildRankInfo{this};
    Event<> BossRushReward{this};
};

} // namespace TansyGame
