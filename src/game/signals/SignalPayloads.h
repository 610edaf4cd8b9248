#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"

#include <cstdint>
#include <string_view>

// What signals carry. Only declared, so that a subscriber depends on no feature but its own.

namespace Engine {
class Transform;
}

namespace OrvenKit {
class Hashtable;
}

namespace DBConfig {
class RoleTalent;
}

namespace TansyGame {

class BaseMessage;
enum class MessageType : int32_t;
enum class SocketStatus : int32_t;

namespace Msg {
struct CompetitionInfo;
struct G2U_BossRushBaseRankInfo;
struct G2U_BossRushGuildRank;
struct G2U_CompetitionRankInfo;
struct G2U_GachaLotterySuccess;
struct G2U_NoticeInfo;
struct G2U_ShopGoodsInfo;
struct G2U_ShopGoodsInfoBuyResult;
struct G2U_ShopTotalRewardResult;
struct G2U_StageChallengeDayInfo;
struct G2U_WarMainUi;
struct GuildBaseInfo;
struct GuildDetailsInfo;
struct Item;
struct ShopGoodsInfo;
struct StageDailyInfo;
} // namespace Msg

} // namespace TansyGame
