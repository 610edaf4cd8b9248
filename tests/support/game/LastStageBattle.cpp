#include "support/game/LastStageBattle.h"

#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/assets/SceneLoader.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/BattleResult.h"
#include "game/net/NetShell.h"
#include "game/shell/BaseMain.h"
#include "game/shell/startup/Setup.h"
#include "game/tables/Maps.h"
#include "game/tables/runtime/DBCache.h"
#include "game/tools/GameSetting.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/core/presentation/VFXManager.h"
#include "sprites/sheets/SpriteSheetRenderer.h"
#include "support/game/AssetTest.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <memory>
#include <string>

namespace Testing {

using namespace TansyGame;
using namespace TansyGame::ECS;
using Engine::Ref;

namespace {

/// A player's id, as a login gives it: every battle of the game is entered after one, and saves its state under it.
class LoggedInShell final : public NetShell {
public:
    std::string userId() const override { return "1000123"; }
};

} // namespace

LastStageBattle::LastStageBattle(bool withEffects)
{
    run.options.seed = 1;
    RestartWithAssets(run);
    // Effects bind, and share their templates' pooled particle systems, as in the game.
    Setup::InstallBinderHooks();
    BaseMain::InstallPoolHooks();
    if (withEffects) {
        OrvenKit::VFXManager::Create();
    }
    // Whichever made the manager, from the start or a window as it first plays an effect.
    m_effectsTick = Engine::Frame::On(Engine::Phase::Update).Subscribe([] {
        if (OrvenKit::VFXManager::valid()) {
            OrvenKit::VFXManager::sharedInstance()->Tick(Engine::Time::delta());
        }
    });
    LoadSampleTables();
    // Every table's rows read once, as the game's start-up reads them before any battle: a row read for the first
    // time in a frame (a pickup's effect, the hero's next level) would be the benchmark's own, not the game's.
    for (int32_t index = 0; index < DBConfig::DBCache::tables().Length(); ++index) {
        DBConfig::DBCache::cacheActions(index);
    }
    AssetSystemSetup::LoadAllShaders();
    windows = StartWindows();
    // A player who has logged in, for the hero's properties and the battle's saves.
    NetPlayer::Create();
    NetShell::Install(std::make_unique<LoggedInShell>());
    // The player's music setting, which the login's and the lobby's music read before any battle, where a chest's
    // music would read it first.
    GameSetting::isPlayMusic();
    scene = BattleScene::Create();
    SceneLoader::LoadLevel(DBConfig::Maps::Get(kLastStage.map)->Mapres);
    stage.emplace(kWindowWidth, kWindowHeight);
    EnterAsTheWorldStateDoes(*scene, kLastStage);
    // Nothing hurts the hero, so that the battle goes on for as long as it is counted or timed.
    PhysicsEventManager::ignorPlayerHurt = true;
    run.RunUntil([this] {
        CloseTheFlowsWindows();
        return scene->status() == BattleScene::Status::PlayerLoaded && scene->player() && !scene->isPaused() &&
               scene->gameTime() > 0;
    });
    m_ring.LoadTheKinds();
    m_ring.MakeRoomAhead(0);
}

LastStageBattle::~LastStageBattle()
{
    PhysicsEventManager::ignorPlayerHurt = false;
    scene->UnloadScene();
    NetShell::Install(std::make_unique<NetShell>());
}

bool LastStageBattle::started() const
{
    return scene->player() != nullptr && scene->status() == BattleScene::Status::PlayerLoaded;
}

Engine::Vector2 LastStageBattle::hero() const
{
    return GameWorld::sharedInstance().world().Get<Rook::Fix2D::Position2D>(scene->player()->entity()).Value;
}

void LastStageBattle::LearnTheSkills()
{
    for (const int32_t group : kSkills) {
        scene->player()->AddSkill(group, SkillUseType::Active, kTopLevel, true);
    }
    // As the hero's own skills' sheets are made ready once it is loaded.
    if (SSR::SpriteSheetRenderer* sprites =
            GameWorld::sharedInstance().world().FindSystem<SSR::SpriteSheetRenderer>()) {
        sprites->PrepareSheets();
    }
}

void LastStageBattle::SpareTheHeroInEveryBuild()
{
    scene->player()->SetIgnorHurt(true);
    GameWorld::sharedInstance().world().Edit<HealthComponent>(scene->player()->entity()).ignorHurt = true;
}

void LastStageBattle::MakeRoomForTheCrowd(int32_t size)
{
    m_ring.MakeRoomAhead(size);
}

bool LastStageBattle::KeepUpTheCrowd(int32_t size)
{
    return m_ring.KeepUp(size, hero()) > 0;
}

void LastStageBattle::CloseTheFlowsWindows() const
{
    for (const Ref<WindowID>& id : {WindowIDsStatic::NarrativeWindow(), WindowIDsStatic::BattleSkillDetailWindow(),
                                    WindowIDsStatic::BattleSkillWindow(), WindowIDsStatic::GetBoxSkillWindow()}) {
        if (windows->IsWindowOpen(id)) {
            windows->Close(id);
        }
    }
}

} // namespace Testing
