#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct MainMenu_SigGroup : SigGroup {
    /// A menu entry was locked, unlocked or hidden.
    Event<> UnlockMenu{this};
    Event<int32_t /*cfgId*/> MainMenuGetReward{this};
};

} // namespace TansyGame
