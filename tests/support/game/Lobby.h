#pragma once

#include "support/engine/TestRun.h"

namespace Testing {

/// Brings up the game scene, which each frame from now on updates, and takes it into the lobby as a login would,
/// without the lobby's level. The run needs the asset system and the tables.
void EnterTheLobby(TestRun& run);

} // namespace Testing
