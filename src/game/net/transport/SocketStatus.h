/*
 * Names the states of the connection, from None before any attempt to its end.
 */
#pragma once

#include "engine/core/types/Enum.h"

namespace TansyGame {

enum class SocketStatus : int32_t { None, Connecting, Connected, Disconnected, ConnectingTimeout };
ENGINE_ENUM(SocketStatus, None, Connecting, Connected, Disconnected, ConnectingTimeout);

} // namespace TansyGame
