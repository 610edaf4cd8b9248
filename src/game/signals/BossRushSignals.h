#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct BossRush_SigGroup : SigGroup {
    Signal<> BossRushInfo{this};
    Signal<const Msg::G2U_BossRushBaseRankInfo&> BossRushBaseRankInfo{this};
    Signal<int32_t /*bossType*/> BossRushRankInfo{this};
    Signal<const Msg::G2U_BossRushGuildRank&> BossRushGuildRankInfo{this};
    Signal<> BossRushReward{this};
};

} // namespace TansyGame
