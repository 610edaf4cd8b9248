#pragma once

#include "engine/core/Ref.h"
#include "game/ui/framework/WindowsManager.h"
#include "support/engine/TestRun.h"
#include "support/game/AssetTest.h"
#include "support/game/WindowTest.h"

namespace Testing {

/// Brings up the game scene, which each frame from now on updates, and takes it into the lobby as a login would,
/// without the lobby's level. The run needs the asset system and the tables.
void EnterTheLobby(TestRun& run);

/// The game scene in the lobby of the sample game, with the windows' manager that the login's level brings; the
/// player's hands and eyes over its windows. The game quits at the end of each test.
class LobbyWithWindows : public AssetTest, public WindowPlayer {
protected:
    LobbyWithWindows();
    void TearDown() override;

    Engine::Ref<TansyGame::WindowsManager> windows;
};

} // namespace Testing
