#pragma once

#include "game/messages/CommonMessages.h"

#include <cstdint>

namespace TansyGame::Msg {

/// What the server sends in a goal's count once its reward is claimed, in place of how far the player has come.
inline constexpr int32_t kClaimedProgress = static_cast<int32_t>(Progress::Claimed);

} // namespace TansyGame::Msg
