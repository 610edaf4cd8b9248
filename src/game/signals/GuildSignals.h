/*
 * Groups the guild's events, most of them bare notices without payload. Search results and
 * recommendations share one list type, passed by const reference, as are the guild's details. The
 * chosen labels travel as one bit mask: labels 1 and 3 set bits 0 and 2, which gives 5.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Guild_SigGroup : SigGroup {
    Event<const OrvenKit::List<Engine::Shared<Msg::GuildBaseInfo>>&> GuildSearch{this};
    Event<> GuildJoin{this};
    Event<> GuildCreate{this};
    Event<int32_t /*iconId*/> SelectGuildIcon{this};
    /// Label n is bit n - 1.
    Event<int32_t /*labels*/> SelectGuildLabels{this};
    Event<> GuildChat{this};
    Event<const Msg::GuildDetailsInfo&> GuildDetailInfo{this};
    Event<> GuildHomePageInfo{this};
    Event<> GuildMemberList{this};
    Event<> GuildGetPower{this};
    Event<> GuildQuit{this};
    Event<> GuildSendPowerResult{this};
    Event<> GuildApplyPowerResult{this};
    Event<> GuildGetPowerResult{this};
    Event<> GuildSet{this};
    Event<> GuildTaskReward{this};
    Event<> GuildTaskTotalReward{this};
    Event<const OrvenKit::List<Engine::Shared<Msg::GuildBaseInfo>>&> GuildRecommendList{this};
};

} // namespace TansyGame
