/*
 * Sets up a battle scene and its windows over sample content that has an added flow asset without
 * nodes. The constructor restarts the run before anything else, because the tables, shaders,
 * windows and scene all belong to the new run. `TearDown` unloads the scene before the base class
 * ends the test.
 */
#include "support/game/EmptyFlowBattle.h"

#include "game/assets/AssetSystemSetup.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleCache.h"
#include "game/ui/framework/WindowsManager.h"
#include "support/game/WindowTest.h"

namespace Testing {

using namespace TansyGame;

EmptyFlowBattleTest::EmptyFlowBattleTest(const InlineTables& tables)
{
    RestartWithContent({{"data/flow.lua", R"(
        use "objects"
        asset("BattleFlow/empty_flow.asset", data "BattleFlowScriptable" {nodes = {}})
    )"}});
    LoadTables(tables);
    // The battle's start makes the sprites that its skills put on their targets, as the game's does.
    AssetSystemSetup::LoadAllShaders();
    windows = StartWindows();
    scene = BattleScene::Create();
}

void EmptyFlowBattleTest::TearDown()
{
    scene->UnloadScene();
    log.Take(BattleCache::kNoUserLine);
    log.Take(BattleScene::kNoStickLine);
    AssetTest::TearDown();
}

void EmptyFlowBattleTest::Enter(Engine::Shared<BattleArgs> args)
{
    // Replaces whatever flow the test put into its arguments.
    args->battleFlowPath = kEmptyFlow;
    scene->SetBattleArgs(args);
    scene->EnterScene(nullptr);
}

} // namespace Testing
