#pragma once

#include <cstdint>

namespace TansyGame {

/// The points of the first start that the shell reports.
enum class Beacon : int32_t {
    Unpacking = 11200,
    StartupBegins = 11300,
    InitBase = 11301,
    LoadTables = 11302,
    InitAssetManagers = 11303,
    InitSound = 11305,
    LoadShaders = 11306,
    LoginShown = 30000,
    EnteredGame = 30900,
};

void PostBeacon(Beacon beacon);

} // namespace TansyGame
