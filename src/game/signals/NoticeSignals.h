/*
 * Declares the notice signal, which lends handlers the whole notice message for the length of the
 * call.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Notice_SigGroup : SigGroup {
    Event<const Msg::G2U_NoticeInfo&> NoticeInfo{this};
};

} // namespace TansyGame
