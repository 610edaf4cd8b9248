#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

// The signals of shops, activities, tasks and the guild.

namespace TansyGame {

struct Shop_SigGroup : SigGroup {
    Signal<const Msg::G2U_ShopGoodsInfo&> ShopGoodsInfo{this};
    Signal<const Msg::G2U_ShopGoodsInfoBuyResult&> ShopGoodsInfoBuyResult{this};
    Signal<const Msg::G2U_ShopTotalRewardResult&> ShopTotalRewardResult{this};
    Signal<const Msg::ShopGoodsInfo&> ShopGoodsInfoRandomBuyResult{this};
    Signal<int32_t /*id*/> OnOptionalItemSelect{this};
    Signal<int32_t /*id*/> OnGetFreeReward{this};
    Signal<> OnOptionalItem{this};
};

struct Activity_SigGroup : SigGroup {
    Signal<> ActivityShopGoodsBuyResult{this};
    Signal<> ActivitySignInResult{this};
    Signal<> RefreshFund{this};
    Signal<> WatchTVSuccess{this};
    Signal<> FireExpantionChange{this};
};

struct MonthlyCard_SigGroup : SigGroup {
    /// The cards in force have changed.
    Signal<> MonthlyCardBuy{this};
};

struct SignIn_SigGroup : SigGroup {
    Signal<> SignInDayRefresh{this};
    Signal<> SignInTotalRefresh{this};
};

struct Task_SigGroup : SigGroup {
    Signal<> GetTaskReward{this};
    /// The task scores are due for a refresh.
    Signal<> GetTaskScore{this};
    Signal<> GetTaskTotalReward{this};
};

struct Gacha_SigGroup : SigGroup {
    Signal<const Msg::G2U_GachaLotterySuccess&> GachaSuccess{this};
};

struct MainTask_SigGroup : SigGroup {
    Signal<> MainTaskChange{this};
};

struct GoldTree_SigGroup : SigGroup {
    Signal<> RefreshGoldTree{this};
};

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

struct PushGift_SigGroup : SigGroup {
    Signal<> Push{this};
};

struct LoopActivity_SigGroup : SigGroup {
    Signal<> OpenActivity{this};
    Signal<> Exchange{this};
    Signal<> TaskGetAward{this};
    Signal<> ShopBuy{this};
    Signal<> GachaResult{this};
    Signal<> OpenBox{this};
    /// A panel of the activity gives way to the activity's list.
    Signal<> BackMainUI{this};
    /// A draw could not be paid for.
    Signal<> OpenLoopActivityShop{this};
};

} // namespace TansyGame
