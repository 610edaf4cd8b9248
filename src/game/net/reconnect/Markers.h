#pragma once

#include "game/net/reconnect/NetReconnector.h"

namespace TansyGame {

/// The numbers are what logs show. Those from `First` to `Last` also give a reconnection's progress.
enum class NetReconnector::Marker : int32_t {
    None = 0,
    SwitchedOff = 276,
    Restarted = 648,
    Replay = 1226,
    Restored = 1234,
    Failed = 1348,
    First = 1367,
    ClosingReplay = 1446,
    StillConnected = 1489,
    BeforeAttempt = 1497,
    Disconnected = 1502,
    Drained = 1504,
    Connecting = 1539,
    AwaitingServer = 1544,
    GivenUp = 1575,
    AwaitingPlayer = 1594,
    NoWayBack = 1617,
    HasKey = 1638,
    KeyChecked = 1642,
    Finished = 1661,
    Last = 1675,
};

} // namespace TansyGame
