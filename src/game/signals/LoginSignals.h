/*
 * Declares the login signals; the result's reason is a borrowed string view, so a handler that
 * keeps it must copy the text.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Login_SigGroup : SigGroup {
    Event<> ClientSignatureKey{this};
    Event<bool /*success*/, std::string_view /*reason*/> LoginResult{this};
};

} // namespace TansyGame
