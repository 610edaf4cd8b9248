/*
 * Reads single values out of the player, stage and shop singletons, and converts numbers to and
 * from text. Nothing is cached, so each call gives the value of that moment.
 */
#include "game/ui/widgets/UIValues.h"

#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/ShopMessages.h"
#include "game/messages/StageMessages.h"

#include <charconv>
#include <fmt/format.h>

namespace TansyGame::UIValues {

int32_t PlayerLevel()
{
    return NetPlayer::sharedInstance().playerData().level;
}

int32_t PlayerCode()
{
    return NetPlayer::sharedInstance().playerData().code;
}

int32_t FinishedStage()
{
    const Shared<Msg::StageMain>& info = NetStage::sharedInstance().stageMainInfo();
    return info ? info->m_nowFinishStageId : 0;
}

int32_t TimesBought(int32_t shopId)
{
    const Shared<Msg::ShopGoodsInfo> record = NetShop::sharedInstance().GetShopGoodsInfo(shopId);
    return record ? int32_t{record->m_buyCount} : 0;
}

std::string TwoDigits(int64_t value)
{
    // The width includes a minus sign, so -7 stays "-7".
    return fmt::format("{:02}", value);
}

std::optional<int32_t> ReadInteger(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text: "12a" stops at the "a" and gives none, as do " 12",
    // "+12" and a number too large for 32 bits. "-5" gives -5.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? std::optional(value)
                                                                                     : std::nullopt;
}

} // namespace TansyGame::UIValues
