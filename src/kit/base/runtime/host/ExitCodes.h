#pragma once

#include <cstdint>

namespace OrvenKit {

/// What the process's exit code says of why the game ended by itself, so that a script or a store's launcher that
/// started it can tell a player's quit from a failure. A start that fails, with its reason on the standard error,
/// gives 1.
enum class ExitCode : int32_t {
    Played = 0,
    DamagedFiles = 3, ///< What the game needs to go on cannot be loaded: it must be installed again.
    NoUpdate = 4,     ///< The update that the game needs could not be downloaded.
};

} // namespace OrvenKit
