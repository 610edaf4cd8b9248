#include "game/ui/widgets/UIValues.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/ItemMessages.h"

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

std::string TwoDigits(int64_t value)
{
    return fmt::format("{:02}", value);
}

std::optional<int32_t> ReadInteger(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? std::optional(value)
                                                                                     : std::nullopt;
}

Shared<Msg::Item> MakeItem(int32_t id, int32_t num)
{
    auto item = MakeShared<Msg::Item>();
    item->m_cfgId = id;
    item->m_num = num;
    return item;
}

} // namespace TansyGame::UIValues
