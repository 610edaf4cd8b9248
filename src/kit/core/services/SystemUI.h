#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

/// Lets the kit show the game's waiting indicator and debug tips. What the game's side throws is logged.
namespace OrvenKit::SystemUI {

/// The game fills these as soon as it has windows.
struct Hooks {
    std::function<int32_t(float waitTime)> startWaiting;
    std::function<bool(int32_t token)> stopWaiting;
    std::function<void(std::string_view text)> showDebugTips;
};

/// Empty at the start of each run.
Hooks& hooks();

/// Returns the token that ends the wait, or 0. A time of 0 sets no limit.
int32_t ShowWaitingUI(float waitTime = 0);
/// Clears a token that is above 0.
bool HideWaitingUI(int32_t& token);
void ShowDebugTips(std::string_view text);

} // namespace OrvenKit::SystemUI
