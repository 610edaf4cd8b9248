#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "game/battle/session/BattleScene.h"
#include "game/ui/framework/WindowsManager.h"
#include "support/game/AssetTest.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"

namespace Testing {

/// A battle scene on the sample content with these tables, whose flow has no nodes, and the window manager of the
/// scene "Login". The tests play without a login, whose user names the resume record, and without the stick; the
/// tear-down takes both complaints and unloads the scene.
class EmptyFlowBattleTest : public AssetTest {
protected:
    static constexpr const char* kEmptyFlow = "Assets/Resources/BattleFlow/empty_flow";

    explicit EmptyFlowBattleTest(const InlineTables& tables);
    void TearDown() override;

    /// Enters the scene with these arguments, on the empty flow.
    void Enter(Engine::Shared<TansyGame::BattleArgs> args);

    Engine::Ref<TansyGame::WindowsManager> windows;
    Engine::Ref<TansyGame::BattleScene> scene;
};

} // namespace Testing
