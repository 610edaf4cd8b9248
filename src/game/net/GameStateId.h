#pragma once

#include "engine/core/types/Enum.h"

namespace TansyGame {

/// The slots of the game scene's states.
enum class GameStateId : int32_t {
    None = -1,
    Default = 0,
    Update = Default,
    AssetsTransition,
    Startup,
    Login,
    Lobby,
    LevelLoading,
    World,
    Reservered,
    Count,
};
ENGINE_ENUM(GameStateId, None, Default, Update, AssetsTransition, Startup, Login, Lobby, LevelLoading, World,
            Reservered, Count);

} // namespace TansyGame
