#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Guild_SigGroup : SigGroup {
    Signal<const OrvenKit::List<Engine::Shared<Msg::GuildBaseInfo>>&> GuildSearch{this};
    Signal<> GuildJoin{this};
    Signal<> GuildCreate{this};
    Signal<int32_t /*iconId*/> SelectGuildIcon{this};
    /// Label n is bit n - 1.
    Signal<int32_t /*labels*/> SelectGuildLabels{this};
    Signal<> GuildChat{this};
    Signal<const Msg::GuildDetailsInfo&> GuildDetailInfo{this};
    Signal<> GuildHomePageInfo{this};
    Signal<> GuildMemberList{this};
    Signal<> GuildGetPower{this};
    Signal<> GuildQuit{this};
    Signal<> GuildSendPowerResult{this};
    Signal<> GuildApplyPowerResult{this};
    Signal<> GuildGetPowerResult{this};
    Signal<> GuildSet{this};
    Signal<> GuildTaskReward{this};
    Signal<> GuildTaskTotalReward{this};
    Signal<const OrvenKit::List<Engine::Shared<Msg::GuildBaseInfo>>&> GuildRecommendList{this};
};

} // namespace TansyGame
