#pragma once

#include <cstdint>

namespace TansyGame {

/// The points of the first start that the shell and the login report.
enum class Beacon : int32_t {
    Unpacking = 11200,
    StartupBegins = 11300,
    InitBase = 11301,
    LoadTables = 11302,
    InitAssetManagers = 11303,
    InitSound = 11305,
    LoadShaders = 11306,
    LoginShown = 30000,
    FastLoginTried = 30100,
    ProviderInitialised = 30200,
    SignInBegins = 30300,
    SignInCalled = 30301,
    SignInFailed = 30304,
    AccountDelivered = 30305,
    ConnectingToGame = 30500,
    SessionKeyArrived = 30600,
    LoginRefused = 30601,
    LoginAccepted = 30602,
    PlayerKnown = 30700,
    GuestAccountArrived = 30800,
    EnteredGame = 30900,
};

void PostBeacon(Beacon beacon);

} // namespace TansyGame
