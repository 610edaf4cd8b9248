/*
 * Drives the game scene's manager by hand through frames of a test run, first up to a current
 * scene, then into the lobby state.
 */
#include "support/game/Lobby.h"

#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "support/game/Tables.h"

namespace Testing {

using namespace TansyGame;

void EnterTheLobby(TestRun& run)
{
    GameSceneManager::sharedInstance().Initialize();
    Engine::Frame::On(Engine::Phase::Update).Add([] {
        GameSceneManager::sharedInstance().Update(Engine::Time::delta());
    });
    // The handler above must be in place first: these frames update the manager before
    // `curScene()` is used.
    run.RunFrames(3);
    GameSceneManager::curScene()->ChangeToState(GameStateId::Lobby, {}, {OrvenKit::ReservedAction::Terminate, true});
    run.RunFrames(2);
}

LobbyWithWindows::LobbyWithWindows() : WindowPlayer(static_cast<TestRun&>(*this))
{
    // A "Login" scene with an empty table.
    RestartWithContent({{"scenes/login.lua", R"(use "objects" scene("Login", {}))"}});
    LoadSampleTables();
    windows = StartWindows();
    EnterTheLobby(*this);
}

void LobbyWithWindows::TearDown()
{
    // Quits while the base's set-up still stands.
    GameSceneManager::sharedInstance().OnApplicationQuit();
    AssetTest::TearDown();
}

} // namespace Testing
