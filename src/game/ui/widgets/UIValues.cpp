#include "game/ui/widgets/UIValues.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"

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

} // namespace TansyGame::UIValues
