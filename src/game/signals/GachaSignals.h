#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Gacha_SigGroup : SigGroup {
    Event<const Msg::G2U_GachaLotterySuccess&> GachaSuccess{this};
    /// The server refused a draw of this gacha, after its tip.
    Event<int32_t> GachaFailed{this};
};

} // namespace TansyGame
