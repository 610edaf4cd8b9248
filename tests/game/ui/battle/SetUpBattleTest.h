#pragma once

#include "engine/core/Service.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleArgs.h"
#include "game/ui/BattleSkillFakes.h"
#include "game/ui/framework/WindowID.h"
#include "game/units/skills/SkillHelper.h"
#include "support/game/WindowTest.h"

#include <cstddef>

namespace Testing {

/// The windows over a battle of map 10001 that has been set up but not entered.
class SetUpBattleTest : public WindowTest {
protected:
    SetUpBattleTest()
    {
        auto args = Engine::MakeShared<TansyGame::BattleArgs>();
        args->type = TansyGame::BattleArgs::Type::Main;
        args->mapId = 10001;
        args->mapName = "Meadow";
        scene = TansyGame::BattleScene::Create();
        scene->SetBattleArgs(args);
        battle = Engine::MakeShared<FakeBattle>();
        battle->hero.Own(10022, 1002, 2);
        battle->hero.Own(3010, 3010, 3);
        TansyGame::SkillHelper::sharedInstance().SetBattle(battle);
        TansyGame::SkillHelper::sharedInstance().Init();
        TansyGame::SkillHelper::sharedInstance().RandomBattleSkill(3);
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        TansyGame::SkillHelper::sharedInstance().UnInit();
        WindowTest::TearDown();
    }

    template <class T>
    static Engine::Ref<T> Instance(Engine::Ref<TansyGame::WindowID> id)
    {
        return id->windowInstance().As<T>();
    }

    /// Lays the canvases out and builds the overlay's draw list, as a frame's picture does; the vertices drawn.
    static size_t DrawOverlay()
    {
        Engine::Service<Engine::Canvases>().UpdateBatches();
        return Engine::Service<Engine::DrawQueue>().Build(Engine::DrawView::Overlay()).vertices().size();
    }

    Engine::Ref<TansyGame::BattleScene> scene;
    Engine::Shared<FakeBattle> battle;
};

} // namespace Testing
