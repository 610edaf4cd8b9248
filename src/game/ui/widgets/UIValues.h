#pragma once

#include "engine/core/Shared.h"
#include "game/Game.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// What windows and widgets read and write alike: the player's level and code, the stage finished, the
/// goods bought, and numbers in their texts.
namespace TansyGame::UIValues {

/// The whole in percent, by which a share of 1 shows as "100%".
constexpr int32_t kPercent = 100;

/// The player's level as the lobby shows it.
int32_t PlayerLevel();
/// The player's code, by which ranks and chats tell the player's own rows.
int32_t PlayerCode();
/// The last main stage that the player has finished; 0 before the first, and before the stages have come.
int32_t FinishedStage();
/// How many of the shop's goods `shopId` the player has bought; 0 without a record of them.
int32_t TimesBought(int32_t shopId);
/// At least two digits: "07" for 7, "123" for 123.
std::string TwoDigits(int64_t value);
/// The whole of `text` as a number; none when it is empty or holds anything else.
std::optional<int32_t> ReadInteger(std::string_view text);

} // namespace TansyGame::UIValues
