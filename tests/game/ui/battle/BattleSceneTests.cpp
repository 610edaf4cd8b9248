#include "game/battle/session/BattleScene.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"

#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/GmWire.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/types/Member.h"
#include "engine/platform/Device.h"
#include "engine/render/cameras/FollowCamera.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/images/Image.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/session/AdItem.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapEvent.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetRole.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetBossRush.h"
#include "game/messages/ItemMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/combat/SkillRogueGroup.h"
#include "game/tables/economy/Privileges.h"
#include "game/tools/AudioAPIWrapper.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/battle/ReviveWindow.h"
#include "game/ui/battle/SkillSummaryWindow.h"
#include "game/ui/battle/hud/BattleLeaderSkills.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/widgets/UIText.h"
#include "game/units/JoystickUnitTarget.h"
#include "game/units/MonsterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "launcher/glue/Plugins.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteTweens.h"
#include "support/game/EmptyFlowBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TansyGame {

namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
using Status = BattleScene::Status;
using Result = BattleScene::E_BattleResult;

// Map 1 grants two revives, none by advert, at 1 and then 2 items; it shows 300 s, and its one time-line row waits
// far beyond the tests. Map 2 has no row at all. Map 3 grants three revives, one
// of them by advert, at 1, 2 and 3 items; map 4 two that cost nothing, which no player can pay for; map 5 is map 1 with
// a base score of 10, and map 6 map 1 whose adverts give item 4 twice and item 5 once. Buff 61 is the hero's, for ever.
// The field's items 1 to 3 bring home 30 of item 201, one of item 3501 and two of item 102; item 4 is a health bag, of
// effect 71; items 5 and 6 are worth one and two base scores. Monster 53 opens an event of one kill, worth two base
// scores. Passive group 81 has two levels, 82 one.
const Testing::InlineTables kTables{
    {"Maps", "id,revive_num,revive_ad,revive_cost,show_time,timeline_group,monster_score,battleitem_ad\n"
             "1,2,0,1 2,300,5,0,\n3,3,1,1 2 3,300,5,0,\n4,2,0,0,300,5,0,\n5,2,0,1 2,300,5,10,\n"
             "6,2,0,1 2,300,5,0,4 2 30; 5 1 30"},
    {"MapsTimeline", "id,group,monster_id,monster_base,time_start,time_end\n31,5,11,3,600000,900000"},
    {"Monster", "id,type,event\n11,0,0\n53,5,3"},
    {"MapsEvent", "id,type,para,fail_time,event_timeline,score_mul\n3,2,0 1 0,0,5,2"},
    {"MonsterProp", "id\n3"},
    {"Role", "id,props\n101,102 1000"},
    {"Skill", "id,group_id,lv,next_id,cool_down\n4101,41,1,0,1000"},
    {"SkillPassive", "id,group_id,lv\n8101,81,1\n8102,81,2\n8201,82,1"},
    {"SkillBuff", "id,refresh_type,refresh_num,life_time,tick_frist,tick_time,buff_effect,mute_buff,target_type\n"
                  "61,2,5,0,0,0,,,1"},
    {"BattlefieldItem", "id,add_type,add_para,score\n1,9,201 30,0\n2,9,3501 1,0\n3,9,102 2,0\n4,5,71,0\n"
                        "5,9,201 1,1\n6,9,201 1,2"},
};

struct Reported {
    int32_t cfgId = 0;
    int32_t seconds = 0;
    int8_t result = 0;
    /// What the battle had written of itself as it reported.
    std::optional<BattleResult::Record> record;
    /// The items that it brought home, as item and count.
    std::vector<std::pair<int32_t, int32_t>> rewards;
};

/// Where the battles of these tests report.
class Recorder final : public BattleResult {
public:
    explicit Recorder(std::vector<Reported>& reported) : m_reported(reported) {}

    bool Report(int32_t cid, int32_t seconds, int8_t result, const RewardList& rewards) override
    {
        m_reported.push_back({cid, seconds, result, record});
        for (const Shared<Msg::Item>& item : rewards) {
            m_reported.back().rewards.emplace_back(item->m_cfgId, item->m_num);
        }
        return true;
    }
    bool reports() const override { return true; }

private:
    std::vector<Reported>& m_reported;
};

/// A battle of map 1 with an empty flow, entered and started, and a hero of role 101.
class BattleSceneTest : public Testing::EmptyFlowBattleTest {
protected:
    explicit BattleSceneTest(const Testing::InlineTables& tables = kTables) : EmptyFlowBattleTest(tables) {}

    void Enter(int32_t mapId = 1, BattleArgs::Type type = BattleArgs::Type::Main)
    {
        auto args = MakeShared<BattleArgs>();
        args->type = type;
        args->mapId = mapId;
        args->cfgId = 7;
        args->result = MakeShared<Recorder>(reported);
        EmptyFlowBattleTest::Enter(args);
    }
    /// Entered, with a hero, and started.
    void Start(BattleArgs::Type type = BattleArgs::Type::Main, int32_t mapId = 1)
    {
        Enter(mapId, type);
        BeginWithAHero();
    }
    /// The battle entered is given its hero and started.
    void BeginWithAHero()
    {
        auto hero = MakeShared<PlayerUnit>();
        Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
        hero->Init(world.Create(Position2D(), PhysicsVelocity()), SceneObject::Create("hero")->transform(), 101);
        scene->AddUnit(hero);
        BattleSceneTestAccess::SetHero(*scene, hero);
        scene->BattleStart();
    }
    /// A boss whose death ends the battle spawns and dies: its win comes 3 s later.
    void KillAGameEndingBoss()
    {
        const Entity boss = ECS::GameWorld::sharedInstance().world().Create(Position2D(), ECS::Unit_CampType{2});
        scene->mapCtr()->OnEntityBossSpawn(boss, 1, {}, true);
        scene->mapCtr()->OnEntityBossDead(boss);
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            BattleSceneTestAccess::FixedTick(*scene);
        }
    }
    int32_t clock() const { return scene->mapCtr()->currentTime(); }

    bool Offered() const { return windows->IsWindowOpen(WindowIDsStatic::ReviveWindow()); }

    /// The hero dies where no revive is to be had: no window offers one, and the battle reports itself lost.
    void ExpectADeathWithoutAReviveToLose()
    {
        scene->OnPlayerDead();
        RunSeconds(3);
        EXPECT_FALSE(Offered());
        ASSERT_EQ(reported.size(), 1U);
        EXPECT_EQ(reported[0].result, -1);
    }

    std::vector<Reported> reported;
};

TEST_F(BattleSceneTest, EnteringBuildsTheBattleAndLeavingTearsItDown)
{
    Enter();
    EXPECT_EQ(scene->status(), Status::Entered);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_TRUE(scene->battleFlow());
    ASSERT_TRUE(scene->mapCtr());
    EXPECT_FLOAT_EQ(scene->gameTolalTime(), 300);
    EXPECT_EQ(scene->reviveCount, 2);
    EXPECT_EQ(scene->reviveTotalCount, 2);
    EXPECT_EQ(scene->reviveItemNumList, (std::vector<int32_t>{1, 2}));

    scene->UnloadScene();
    EXPECT_EQ(scene->status(), Status::Exited);
    EXPECT_FALSE(scene->player());
    EXPECT_FALSE(scene->units());
    EXPECT_FALSE(scene->mapCtr());
    EXPECT_FALSE(scene->battleFlow());
    EXPECT_FALSE(BattleCache::Get());
}

TEST_F(BattleSceneTest, ATargetAimedAtTwiceCarriesOneMarkWhereItWasFirstAimedAt)
{
    Enter();
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    const Entity target = world.Create(Position2D({4, 1}), ECS::Unit_CampType{2});
    scene->AimAt(target, Vector2(4, 1));
    scene->AimAt(target, Vector2(6, 3));
    std::vector<Entity> marks;
    for (const ECS::LinkedGroup& child : world.Get<Engine::EntityBuffer<ECS::LinkedGroup>>(target)) {
        if (world.Exists(child.Value) && world.Has<ECS::AimAtTag>(child.Value)) {
            marks.push_back(child.Value);
        }
    }
    ASSERT_EQ(marks.size(), 1U);
    EXPECT_EQ(world.Get<Position2D>(marks[0]).Value, Vector2(4, 1));
}

TEST_F(BattleSceneTest, TheTickMovesTheClockByTenthsAndStandsInAPause)
{
    Start();
    Ticks(3);
    EXPECT_EQ(clock(), 300);

    // A pause is a flag: the clock stands, the battle's timers run on.
    scene->Pause();
    EXPECT_TRUE(scene->isPaused());
    Ticks(5);
    EXPECT_EQ(clock(), 300);
    scene->Resume();
    Ticks(1);
    EXPECT_EQ(clock(), 400);
    EXPECT_FLOAT_EQ(scene->gameTime(), 0.4F);
}

TEST_F(BattleSceneTest, AHeldBattleStaysPausedThroughAResumeUntilItIsReleased)
{
    Start();
    scene->Hold();
    scene->Resume();
    EXPECT_TRUE(scene->isPaused());
    scene->Release();
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(BattleSceneTest, AnAdvertResumesOnlyTheBattleThatItPaused)
{
    Start();
    // Paused by a window (the revive window, the skill reroll), the battle stays paused once the advert over it
    // closes; running, it stands for the advert and runs on after it. The game is silent under the video either way.
    const Ref<OrvenKit::UniSoundSystem> sounds = OrvenKit::UniSoundSystem::sharedInstance();
    for (const bool pausedBefore : {true, false}) {
        SCOPED_TRACE(pausedBefore);
        if (pausedBefore) {
            scene->Pause();
        }
        CommonUtils::AppPause pause = CommonUtils::PauseApp();
        EXPECT_TRUE(scene->isPaused());
        EXPECT_EQ(sounds->GetMasterVolumeScale(), 0);
        CommonUtils::ResumeApp(pause.token, pause.pausedBattle);
        EXPECT_EQ(pause.token, 0);
        EXPECT_EQ(scene->isPaused(), pausedBefore);
        EXPECT_EQ(sounds->GetMasterVolumeScale(), 1);
        scene->Resume();
    }
}

TEST_F(BattleSceneTest, TheTickAndTheFramesWorkEachInASampleOfItsOwn)
{
    Start();
    std::vector<std::string> samples;
    OrvenKit::ProfilerAPI::Func_BeginSample = [&samples](std::string_view name) { samples.emplace_back(name); };
    Ticks(1);
    RunSeconds(0.1);
    OrvenKit::ProfilerAPI::Func_BeginSample = nullptr;
    for (const char* name :
         {"BattleScene.Tick", "BattleScene.Update", "BattleScene.LateUpdate", "BattleScene.FixedUpdate"}) {
        EXPECT_NE(std::ranges::find(samples, name), samples.end()) << name;
    }
}

TEST_F(BattleSceneTest, TheFirstEndOfABattleIsItsOnlyResult)
{
    using End = void (BattleScene::*)();
    struct Case {
        const char* name;
        End first;
        std::array<End, 2> later;
        int8_t result;
        bool heroFalls;
    };
    // A loss fells the hero where it stands, as when the arena's time runs out; a win or a quit leaves it standing.
    // Each is followed by both of the other ends, which come to nothing.
    for (const Case& c :
         {Case{"win", &BattleScene::BattleWin, {&BattleScene::BattleLose, &BattleScene::QuitBattle}, 1, false},
          Case{"lose", &BattleScene::BattleLose, {&BattleScene::BattleWin, &BattleScene::QuitBattle}, -1, true},
          Case{"quit", &BattleScene::QuitBattle, {&BattleScene::BattleWin, &BattleScene::BattleLose}, 0, false}}) {
        SCOPED_TRACE(c.name);
        reported.clear();
        Start();
        Ticks(599); // 59.9 s: whole seconds are reported
        ((*scene).*c.first)();
        for (const End later : c.later) {
            ((*scene).*later)();
        }
        EXPECT_EQ(scene->status(), Status::GameEnd);
        EXPECT_TRUE(scene->isPaused());
        ASSERT_EQ(reported.size(), 1U);
        EXPECT_EQ(reported[0].cfgId, 7);
        EXPECT_EQ(reported[0].seconds, 59);
        EXPECT_EQ(reported[0].result, c.result);
        EXPECT_EQ(static_cast<int8_t>(scene->battleResult()), c.result);
        EXPECT_EQ(scene->player()->isDead(), c.heroFalls);
        scene->UnloadScene();
    }
}

TEST_F(BattleSceneTest, EachEndOfABattleFadesItsMusicOutToItsStop)
{
    // What plays, as the sound system keeps it, with the game's music calls installed as its start installs them.
    const Plugins::AudioAPIWrapper::Slots before = Plugins::AudioAPIWrapper::slots();
    AudioAPIWrapper::InitMusicState();
    const Ref<OrvenKit::UniSoundSystem> sounds = OrvenKit::UniSoundSystem::sharedInstance();
    struct Case {
        const char* name;
        void (BattleScene::*end)();
    };
    for (const Case& c : {Case{"win", &BattleScene::BattleWin}, Case{"lose", &BattleScene::BattleLose},
                          Case{"quit", &BattleScene::QuitBattle}}) {
        SCOPED_TRACE(c.name);
        Start();
        AudioAPIWrapper::PlayMusic("battle", 0);
        for (int32_t frame = 0; frame < 100 && AudioAPIWrapper::GetCurrentMusic().empty(); ++frame) {
            RunFrames(1);
            Engine::Dispatcher::WaitForWorkers();
        }
        ASSERT_EQ(AudioAPIWrapper::GetCurrentMusic(), "battle");
        EXPECT_FALSE(sounds->IsMusicFadeOut());
        ((*scene).*c.end)();
        EXPECT_TRUE(sounds->IsMusicFadeOut());
        scene->UnloadScene();
        RunSeconds(1.5);
        EXPECT_EQ(AudioAPIWrapper::GetCurrentMusic(), "") << "stopped once its fade is over";
    }
    Plugins::AudioAPIWrapper::slots() = before;
}

TEST_F(BattleSceneTest, AnEndThatComesBeforeTheHeroIsReportedOnceWithNothingBroughtHome)
{
    // Entered, its hero not yet come (as when a refused revive's reply is late): each end is still the battle's one
    // result, and there is no hero to fell, stop or empty the pockets of.
    struct Case {
        const char* name;
        void (BattleScene::*end)();
        int8_t result;
    };
    for (const Case& c : {Case{"win", &BattleScene::BattleWin, 1}, Case{"lose", &BattleScene::BattleLose, -1},
                          Case{"quit", &BattleScene::QuitBattle, 0}}) {
        SCOPED_TRACE(c.name);
        reported.clear();
        Enter();
        ASSERT_FALSE(scene->player());
        ((*scene).*c.end)();
        EXPECT_EQ(scene->status(), Status::GameEnd);
        ASSERT_EQ(reported.size(), 1U);
        EXPECT_EQ(reported[0].result, c.result);
        EXPECT_TRUE(reported[0].rewards.empty());
        scene->UnloadScene();
    }
}

TEST_F(BattleSceneTest, AWinBringsHomeEveryItemPickedUpEvenOnceAndALossOrAQuitNone)
{
    using Items = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* name;
        void (BattleScene::*end)();
        Items rewards;
    };
    for (const Case& c : {Case{"win", &BattleScene::BattleWin, {{201, 30}, {3501, 1}, {102, 4}}},
                          Case{"lose", &BattleScene::BattleLose, {}}, Case{"quit", &BattleScene::QuitBattle, {}}}) {
        SCOPED_TRACE(c.name);
        reported.clear();
        Start();
        for (const int32_t item : {1, 2, 3, 3}) {
            scene->player()->PickUpItem({}, item, false);
        }
        ((*scene).*c.end)();
        ASSERT_EQ(reported.size(), 1U);
        EXPECT_EQ(reported[0].rewards, c.rewards);
        scene->UnloadScene();
    }
}

TEST_F(BattleSceneTest, TheServicesCommandsReachTheEnteredBattleWhichTellsItsCountsUntilItIsLeft)
{
    Battle_SigGroup& commands = Sig().Battle;
    int32_t stageFixes = 0;
    std::vector<int32_t> waves;
    const auto fixes = BattleEvents::onStageFixChanged.Subscribe([&stageFixes] { ++stageFixes; });
    const auto begun =
        BattleEvents::onGameWarTimeLineBegin.Subscribe([&waves](int32_t wave) { waves.push_back(wave); });
    const int32_t buffs[] = {61};
    // The commands that the battle itself takes, as the services send them; whether a pause was taken. The stage's
    // rates and the war game's waves go on to the battle's events, which only a battle's parts hear.
    const auto sendAll = [&] {
        bool paused = false;
        commands.Pause.Raise(paused);
        commands.Resume.Raise();
        commands.Revive.Raise(true);
        commands.Revive.Raise(false);
        commands.StrengthenHero.Raise(buffs, {});
        commands.Lose.Raise();
        return paused;
    };

    EXPECT_FALSE(sendAll()) << "no battle entered";
    EXPECT_EQ(scene->status(), Status::None);
    EXPECT_TRUE(reported.empty());

    Start();
    const Entity hero = scene->player()->entity();
    ECS::GameWorld::sharedInstance().world().Add(hero, ECS::PlayerAuth{});
    Ticks(600);
    bool paused = false;
    commands.Pause.Raise(paused);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(scene->isPaused());
    paused = false;
    commands.Pause.Raise(paused);
    EXPECT_FALSE(paused) << "a battle paused already is its pauser's to resume";
    commands.Resume.Raise();
    EXPECT_FALSE(scene->isPaused());
    commands.Revive.Raise(false);
    EXPECT_EQ(scene->reviveCount, 1);
    EXPECT_EQ(scene->reviveByItmeIndex, 1);
    commands.Revive.Raise(true);
    EXPECT_EQ(scene->reviveCount, 0);
    EXPECT_EQ(scene->reviveByAdIndex, 1);
    commands.StrengthenHero.Raise(buffs, {});
    EXPECT_TRUE(BuffUtility::CheckExistBuff(hero, 61));
    commands.StageFixChanged.Raise();
    EXPECT_EQ(stageFixes, 1);

    commands.Lose.Raise();
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].result, -1);
    const std::optional<BattleResult::Record>& asReported = reported[0].record;
    ASSERT_TRUE(asReported) << "the end request reads the battle's counts";
    EXPECT_FLOAT_EQ(asReported->gameTime, 60);
    EXPECT_EQ(asReported->monsterKills, 0);
    const Shared<BattleResult> result = scene->battleArgs()->result;
    EXPECT_TRUE(result->record) << "and so do the replies to it";
    // A war game's next wave, or none, which ends a battle that has not ended yet.
    commands.WarTimeLineBegin.Raise(0);
    EXPECT_EQ(waves, std::vector<int32_t>{0});
    EXPECT_EQ(reported.size(), 1U);
    scene->UnloadScene();
    EXPECT_FALSE(result->record) << "but not once the battle is left";

    EXPECT_FALSE(sendAll()) << "the battle left";
    EXPECT_EQ(scene->status(), Status::Exited);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(scene->reviveCount, 0);
    EXPECT_EQ(reported.size(), 1U);
}

TEST_F(BattleSceneTest, AResultGoesWhereTheBattlesArgumentsSayAsItEnds)
{
    // The arguments may be given their result after they were made.
    Start();
    std::vector<Reported> later;
    scene->battleArgs()->result = MakeShared<Recorder>(later);
    scene->BattleWin();
    EXPECT_TRUE(reported.empty());
    ASSERT_EQ(later.size(), 1U);
    EXPECT_EQ(later[0].result, 1);
    scene->UnloadScene();

    // The lobby's takes nothing before the lobby has said what kind of battle it ends.
    Start();
    scene->battleArgs()->result = BattleResult::Lobby();
    EXPECT_FALSE(BattleResult::Lobby()->reports());
    scene->BattleLose();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(later.size(), 1U);
}

TEST_F(BattleSceneTest, ATestBattlesWinOrLossTellsTheHudAloneAndItsQuitLeavesForTheLobby)
{
    // The lobby's handler is still the last battle's: a test battle must not report to it.
    int ends = 0;
    const auto subscription = Sig().Battle.TestBattleEnd.Subscribe([&ends] { ++ends; });
    for (const auto& [end, result] :
         {std::pair{&BattleScene::BattleWin, Result::Win}, std::pair{&BattleScene::BattleLose, Result::Lose}}) {
        ends = 0;
        Start(BattleArgs::Type::GMTest);
        ((*scene).*end)();
        ((*scene).*end)();
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(scene->battleResult(), result);
        scene->UnloadScene();
    }
    ends = 0;
    Start(BattleArgs::Type::GMTest);
    scene->QuitBattle();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(BattleSceneTest, AtTheEndOfTheStagesTimeTheModeDecidesAndALivingBossHoldsTheWinUntilThreeSecondsAfterItFalls)
{
    using Type = BattleArgs::Type;
    enum class Boss { None, Sprite, Unit };
    struct Case {
        Type type;
        Boss boss;
        int8_t result;
    };
    for (const Case& c :
         {Case{Type::Main, Boss::None, 1}, Case{Type::Arena, Boss::None, -1}, Case{Type::BossRush, Boss::Sprite, 1},
          Case{Type::Main, Boss::Sprite, 1}, Case{Type::Main, Boss::Unit, 1}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.type));
        SCOPED_TRACE(static_cast<int32_t>(c.boss));
        reported.clear();
        Start(c.type);
        Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
        Shared<MonsterUnit> unit;
        const Entity sprite = world.Create(Position2D(), ECS::Unit_CampType{2});
        if (c.boss == Boss::Sprite) {
            scene->mapCtr()->OnEntityBossSpawn(sprite, 1, {}, false);
        } else if (c.boss == Boss::Unit) {
            unit = MakeShared<MonsterUnit>();
            unit->Init(world.Create(Position2D()), SceneObject::Create("boss")->transform(), 11);
            unit->SetCamp(UnitCampType::enemy);
            MonsterEntityInfo info;
            info.id = 11;
            info.hp = 100;
            info.monsterType = MonsterUnit::kUnitBossType;
            unit->OnSpawn(info);
            BattleEvents::NotifyUnitBossSpawn(unit.get(), 11, {});
        }
        scene->mapCtr()->GameEnd();
        const bool waits = c.boss != Boss::None && c.type != Type::BossRush;
        ASSERT_EQ(reported.size(), waits ? 0U : 1U);
        if (waits) {
            RunSeconds(5);
            EXPECT_TRUE(reported.empty()) << "the boss still stands";
            if (unit) {
                BattleEvents::NotifyUnitBossDead(11);
            } else {
                BattleEvents::NotifyEntityBossDead(sprite);
            }
            RunSeconds(2.5);
            EXPECT_TRUE(reported.empty());
            RunSeconds(1);
            ASSERT_EQ(reported.size(), 1U);
        }
        EXPECT_EQ(reported[0].result, c.result);
        if (unit) {
            unit->UnInit();
        }
        scene->UnloadScene();
    }
}

TEST_F(BattleSceneTest, AWinPostedBeforeAQuitComesToNothing)
{
    Start();
    // A game-ending boss dies: its win comes 3 s later. The player quits first, and leaves the battle.
    KillAGameEndingBoss();
    scene->QuitBattle();
    RunSeconds(1);
    scene->UnloadScene();
    RunSeconds(4);
    // Nor does a win that reaches a battle already left.
    scene->BattleWin();
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].result, 0);
    EXPECT_EQ(scene->status(), Status::Exited);
}

TEST_F(BattleSceneTest, ASkillBoxPickedUpAsTheBossFallsLeavesTheResultInFrontAndTheBattlePaused)
{
    struct Case {
        const char* name;
        Ref<WindowID> window;
    };
    // The box's roll runs on in real time past the win, which comes 3 s after the boss's death; or its prizes show.
    for (const Case& c :
         {Case{"rolling", WindowIDsStatic::BattleBoxWindow()}, Case{"prizes", WindowIDsStatic::GetBoxSkillWindow()}}) {
        SCOPED_TRACE(c.name);
        reported.clear();
        Start();
        KillAGameEndingBoss();
        RunSeconds(2);
        scene->Pause();
        scene->curStatus = BattleUIStatus::OpenSkillBox;
        if (c.window == WindowIDsStatic::BattleBoxWindow()) {
            List<Row<DBConfig::SkillRogueGroup>> pool;
            for (const auto& [group, row] : DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(1)) {
                pool.Add(row);
            }
            windows->Open(c.window, pool, List<int32_t>{0}, List<int32_t>{1002});
        } else {
            windows->Open(c.window, List<int32_t>{1002});
        }
        RunSeconds(1.5);
        ASSERT_EQ(reported.size(), 1U);
        EXPECT_TRUE(windows->IsWindowOpen(c.window));
        windows->Open(WindowIDsStatic::BattleResultWindow(), std::string("Meadow"), 1, 2, 3, 1);
        RunSeconds(8);
        EXPECT_FALSE(windows->IsWindowOpen(WindowIDsStatic::BattleBoxWindow()));
        EXPECT_EQ(windows->IsWindowOpen(WindowIDsStatic::GetBoxSkillWindow()),
                  c.window == WindowIDsStatic::GetBoxSkillWindow())
            << "no prize list opens over the result";
        windows->Close(WindowIDsStatic::GetBoxSkillWindow());
        RunSeconds(1);
        EXPECT_TRUE(scene->isPaused());
        EXPECT_EQ(scene->curStatus, BattleUIStatus::Normal);
        EXPECT_FALSE(windows->IsWindowOpen(WindowIDsStatic::BattleExpWindow()));
        EXPECT_TRUE(windows->IsWindowOpen(WindowIDsStatic::BattleResultWindow()));
        windows->Close(WindowIDsStatic::BattleResultWindow());
        scene->UnloadScene();
    }
}

TEST_F(BattleSceneTest, ClosingASkillBoxsPrizesBringsBackTheExperienceBarOnceTheBossHasFallen)
{
    // A boss whose death leaves the battle going on: the stage plays on without its bar of experience until then.
    for (const bool fallen : {false, true}) {
        SCOPED_TRACE(fallen ? "fallen" : "standing");
        Start();
        const Entity boss = ECS::GameWorld::sharedInstance().world().Create(Position2D(), ECS::Unit_CampType{2});
        scene->mapCtr()->OnEntityBossSpawn(boss, 1, {}, false);
        if (fallen) {
            scene->mapCtr()->OnEntityBossDead(boss);
        }
        windows->Close(WindowIDsStatic::BattleExpWindow());
        scene->Pause();
        scene->curStatus = BattleUIStatus::OpenSkillBox;
        windows->Open(WindowIDsStatic::GetBoxSkillWindow(), List<int32_t>{1002});
        RunSeconds(1);
        windows->Close(WindowIDsStatic::GetBoxSkillWindow());
        RunSeconds(1);
        EXPECT_EQ(windows->IsWindowOpen(WindowIDsStatic::BattleExpWindow()), fallen);
        EXPECT_FALSE(scene->isPaused());
        EXPECT_EQ(scene->curStatus, BattleUIStatus::Normal);
        windows->Close(WindowIDsStatic::BattleExpWindow());
        scene->UnloadScene();
    }
}

TEST_F(BattleSceneTest, TheHerosSkillTellsTheHudEveryStepOfItsCoolDown)
{
    Start();
    struct Steps : Engine::EventTarget {
        std::vector<std::pair<float, float>> seen;
    } steps;
    const Shared<PlayerUnit> hero = std::static_pointer_cast<PlayerUnit>(scene->player()->shared_from_this());
    const auto skill = MakeShared<SkillAdapter>(41, Weak<SkillHost>(hero), true, false);
    skill->Init(1);
    BattleUIOpt::sharedInstance()->onSkillCoolDownAction.Add(
        &steps, [&steps](int32_t, float total, float dt) { steps.seen.emplace_back(total, dt); });
    skill->StartCoolDown();
    for (int i = 0; i < 3; ++i) {
        skill->Tick(0.1f);
    }
    // The total and the step of each tick, not the time gone so far.
    EXPECT_EQ(steps.seen, (std::vector<std::pair<float, float>>(3, {1.0f, 0.1f})));
    skill->UnInit();
}

TEST_F(BattleSceneTest, DeathsOfferRevivesWhileTheyLastThenLose)
{
    Start();
    ASSERT_TRUE(scene->player());
    // Two item revives at 1 and 2 items; the third death loses once the camera has zoomed in.
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE(death);
        scene->OnPlayerDead();
        EXPECT_EQ(scene->status(), Status::PlayerDead);
        EXPECT_TRUE(scene->isPaused());
        scene->OnPlayerDead(); // a second blow of the same death changes nothing
        RunSeconds(3);
        if (death < 3) {
            EXPECT_TRUE(reported.empty());
            EXPECT_TRUE(Offered());
            windows->Close(WindowIDsStatic::ReviveWindow());
            scene->ReviveByItem();
            EXPECT_EQ(scene->status(), Status::PlayerLoaded);
            EXPECT_FALSE(scene->isPaused());
        }
    }
    EXPECT_FALSE(Offered());
    EXPECT_EQ(scene->reviveCount, 0);
    EXPECT_EQ(scene->reviveByItmeIndex, 2);
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].result, -1);
}

TEST_F(BattleSceneTest, ABlowToAFallenHeroPutsOffNothing)
{
    // The offer comes as the zoom on the fall ends, two seconds after it, whatever blows come meanwhile.
    Start();
    scene->OnPlayerDead();
    RunSeconds(1);
    scene->OnPlayerDead();
    RunSeconds(1.2);
    EXPECT_TRUE(Offered());
}

TEST_F(BattleSceneTest, TheCameraClosesInByTwoOverAFallAndOpensAgainOverHalfASecondOnARevive)
{
    // A lens of 6 closes to 4 over the two seconds before the offer, and one of 5 to 3; a lens of 2 has no room to
    // close in, and the offer comes two seconds on all the same. Revived by an item or by a video, the camera goes back
    // to the lens it had. Map 3 grants three revives, one of them by video.
    enum class Pay { Item, Advert };
    struct Case {
        float lens, fallen;
        Pay pay;
    };
    Start(BattleArgs::Type::Main, 3);
    const auto camera = Engine::SceneObject::Create("camera")->AddComponent<Engine::FollowCamera>();
    BattleSceneTestAccess::SetCamera(*scene, camera);
    for (const Case c : {Case{6, 4, Pay::Item}, Case{5, 3, Pay::Advert}, Case{2, 2, Pay::Item}}) {
        SCOPED_TRACE(c.lens);
        camera->SetLensSize(c.lens);
        scene->OnPlayerDead();
        RunSeconds(1.8);
        EXPECT_FALSE(Offered());
        RunSeconds(0.4);
        ASSERT_TRUE(Offered());
        EXPECT_FLOAT_EQ(camera->lensSize(), c.fallen);
        windows->Close(WindowIDsStatic::ReviveWindow());
        if (c.pay == Pay::Item) {
            scene->ReviveByItem();
        } else {
            scene->ReviveByAd();
        }
        RunSeconds(0.6);
        EXPECT_FLOAT_EQ(camera->lensSize(), c.lens);
    }
}

TEST_F(BattleSceneTest, EachDeathOffersItsReviveAtItsOwnPriceAndSaysHowManyAreLeft)
{
    using Counts = ReviveWindow::Counts;
    enum class Pay { Item, Advert };
    struct Death {
        // As the window reads them: video revives left, the item cost, revives in all and left, and the next video
        // and item revives' indexes.
        Counts offered;
        Pay pay;
    };
    Start(BattleArgs::Type::Main, 3);
    for (const Death& d : {Death{{1, 1, 3, 3, 0, 0}, Pay::Item}, Death{{1, 2, 3, 2, 0, 1}, Pay::Advert},
                           Death{{0, 2, 3, 1, 1, 1}, Pay::Item}}) {
        SCOPED_TRACE(d.offered[3]);
        scene->OnPlayerDead();
        RunSeconds(3);
        ASSERT_TRUE(Offered());
        const auto window = WindowIDsStatic::ReviveWindow()->windowInstance().As<ReviveWindow>();
        EXPECT_EQ(window->GetArg<Counts>(0), d.offered);
        windows->Close(WindowIDsStatic::ReviveWindow());
        if (d.pay == Pay::Item) {
            scene->ReviveByItem();
        } else {
            scene->ReviveByAd();
        }
    }
    scene->OnPlayerDead();
    RunSeconds(3);
    EXPECT_FALSE(Offered()) << "the three are spent";
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].result, -1);
    scene->UnloadScene();

    // Revives that cost nothing and no video to watch are no revive at all.
    reported.clear();
    Start(BattleArgs::Type::Main, 4);
    ExpectADeathWithoutAReviveToLose();
}

TEST_F(BattleSceneTest, TheRecordOfAWinTellsTheBossesKilledAndTheHealthBagsThatVideosGave)
{
    Start();
    for (const bool byAdvert : {true, true, false}) {
        scene->player()->PickUpItem({}, 4, byAdvert);
    }
    KillAGameEndingBoss();
    RunSeconds(4);
    ASSERT_EQ(reported.size(), 1U);
    const std::optional<BattleResult::Record>& record = reported[0].record;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bossKills, 1);
    EXPECT_EQ(record->monsterKills, 0);
    EXPECT_EQ(record->healthbagsUsed, 2);
    EXPECT_EQ(record->boomsUsed, 0);
}

TEST_F(BattleSceneTest, EachItemPickedUpAddsItsBaseScoresToTheScore)
{
    Start(BattleArgs::Type::Main, 5);
    for (const int32_t item : {5, 6, 6}) {
        scene->player()->PickUpItem({}, item, false);
    }
    EXPECT_EQ(scene->itemScore(), 10 * (1 + 2 + 2));
    EXPECT_EQ(scene->gameScore(), 50);
}

TEST_F(BattleSceneTest, EachMapEventWonAddsItsBaseScoresToTheScore)
{
    Start(BattleArgs::Type::Main, 5);
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    const Ref<MapEventManager> events = MapEventManager::sharedInstance();
    std::vector<Shared<EventUnit>> units;
    for (int32_t i = 0; i < 2; ++i) {
        auto unit = MakeShared<EventUnit>();
        unit->Init(world.Create(Position2D(), PhysicsVelocity()), SceneObject::Create("event")->transform(), 53);
        MonsterEntityInfo info;
        info.id = 53;
        info.hp = 100;
        info.monsterType = 5;
        unit->OnSpawn(info);
        events->OnEventMonsterSpawn(unit, Vector2(2, 3));
        units.push_back(unit);
    }
    const int32_t before = scene->gameScore();
    for (int32_t won = 1; won <= 2; ++won) {
        SCOPED_TRACE(won);
        events->ActiveEvent(units[won - 1]->entity());
        BattleEvents::NotifyMonsterDead(world.Create(Position2D()), 11, false);
        RunSeconds(1.5);
        EXPECT_EQ(scene->gameScore() - before, won * 2 * 10);
    }
}

TEST_F(BattleSceneTest, AnItemThatTheBattleItselfRemovesIsNotPickedUp)
{
    Start();
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    for (const bool bySystem : {false, true}) {
        SCOPED_TRACE(bySystem);
        const int32_t income = scene->player()->itemIncome().GetValueOrDefault(201);
        world.Create(ECS::LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = bySystem},
                     ECS::ItemAuth{.id = 1});
        RunFrames(2);
        EXPECT_EQ(scene->player()->itemIncome().GetValueOrDefault(201) - income, bySystem ? 0 : 30);
    }
}

TEST_F(BattleSceneTest, AResumeRecordKeepsTheRevivesKillsAndTimeAsTheyStand)
{
    Start(BattleArgs::Type::Main, 3);
    Ticks(200);
    for (const int32_t item : {1, 2, 3, 3}) {
        scene->player()->PickUpItem({}, item, false);
    }
    for (const bool byAdvert : {false, true, false}) {
        scene->OnPlayerDead();
        RunSeconds(3);
        windows->Close(WindowIDsStatic::ReviveWindow());
        if (byAdvert) {
            scene->ReviveByAd();
        } else {
            scene->ReviveByItem();
        }
    }
    KillAGameEndingBoss();
    // A passive of the hero's own slots is kept at its level; a pet's is not.
    scene->player()->AddSkill(81, SkillUseType::Passive, 2, true);
    scene->player()->AddSkill(82, SkillUseType::PetPassive, 1, true);
    BattleCache record;
    ASSERT_TRUE(scene->FillResumeRecord(record));
    std::map<int32_t, int32_t> passives;
    for (const BattleCache::SkillCache& skill : record.passiveList) {
        passives[skill.group] = skill.level;
    }
    EXPECT_EQ(passives, (std::map<int32_t, int32_t>{{81, 2}}));
    EXPECT_EQ(record.mapId, 7) << "the stage, not the map";
    EXPECT_FLOAT_EQ(record.gameTime, 20 - BattleCache::kResumeRewindSeconds);
    EXPECT_EQ(record.killMonsterCount, 0) << "a boss is no monster";
    // The three revives spent, one of them by advert.
    EXPECT_EQ(record.reviveCount, 0);
    EXPECT_EQ(record.reviveByAdCount, 0);
    EXPECT_EQ(record.reviveByAdIndex, 1);
    EXPECT_EQ(record.reviveByItmeIndex, 2);
    std::vector<std::pair<int32_t, int32_t>> items;
    for (const BattleCache::ItemCache& item : record.itemList) {
        items.emplace_back(item.Id, item.num);
    }
    EXPECT_EQ(items, (std::vector<std::pair<int32_t, int32_t>>{{201, 30}, {3501, 1}, {102, 4}}))
        << "every item picked up, each in its count";
}

/// A player signed in for the scope, whose id names the resume record.
class SignedInPlayer {
public:
    SignedInPlayer() { NetShell::Install(std::make_unique<Shell>()); }
    ~SignedInPlayer() { NetShell::Install(std::make_unique<NetShell>()); }
    SignedInPlayer(const SignedInPlayer&) = delete;
    SignedInPlayer& operator=(const SignedInPlayer&) = delete;

    /// Stores the record of a battle of stage 7 that was left before its end, for the next battle to take up.
    static void Store(BattleCache record)
    {
        record.mapId = 7;
        BattleCache::Save(record);
    }

private:
    struct Shell final : NetShell {
        std::string userId() const override { return "7"; }
    };
};

TEST_F(BattleSceneTest, ABattleResumedFromItsStoredRecordOffersTheRevivesThatTheRecordLeft)
{
    // The record of a battle of map 3 that has spent its video revive and its first item revive: the next costs the
    // second price, and no video is left.
    const SignedInPlayer player;
    BattleCache stored;
    stored.reviveCount = 1;
    stored.reviveByAdCount = 0;
    stored.reviveByAdIndex = 1;
    stored.reviveByItmeIndex = 1;
    player.Store(stored);
    Start(BattleArgs::Type::Main, 3);
    scene->OnPlayerDead();
    RunSeconds(3);
    ASSERT_TRUE(Offered());
    const auto window = WindowIDsStatic::ReviveWindow()->windowInstance().As<ReviveWindow>();
    EXPECT_EQ(window->GetArg<ReviveWindow::Counts>(0), (ReviveWindow::Counts{0, 2, 3, 1, 1, 1}));
    windows->Close(WindowIDsStatic::ReviveWindow());
    scene->ReviveByItem();
    scene->OnPlayerDead();
    RunSeconds(3);
    EXPECT_FALSE(Offered()) << "the last revive is spent";
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].result, -1);
}

TEST_F(BattleSceneTest, ABattleResumedFromItsStoredRecordGivesBackWhatTheHeroHadAndTheAdvertsLeft)
{
    // The record of a battle of map 6 whose hero reached level 4 with 120 gold and 30 of item 201 picked up, changed
    // weapon once, and watched the one advert of item 5.
    const SignedInPlayer player;
    BattleCache stored;
    stored.playerLevel = 4;
    stored.goldValue = 120;
    stored.itemList = {{.Id = 201, .num = 30}};
    stored.weaponIndex = 1;
    stored.adItemCaches = {{.id = 4, .count = 2}, {.id = 5, .count = 0}};
    player.Store(stored);
    Enter(6);
    const Engine::EventTarget listener;
    std::vector<int32_t> hidden;
    for (const Shared<AdItem>& item : scene->adItems()) {
        item->onHide.Add(&listener, [&hidden, id = item->id()] { hidden.push_back(id); });
    }
    BeginWithAHero();
    const PlayerUnit& hero = *scene->player();
    EXPECT_EQ(hero.level(), 4);
    EXPECT_EQ(hero.goldCount(), 120);
    EXPECT_EQ(hero.itemIncome().GetValueOrDefault(201), 30);
    EXPECT_EQ(scene->weaponIndex, 1);
    std::vector<std::pair<int32_t, int32_t>> adverts;
    for (const Shared<AdItem>& item : scene->adItems()) {
        adverts.emplace_back(item->id(), item->adCount());
    }
    EXPECT_EQ(adverts, (std::vector<std::pair<int32_t, int32_t>>{{4, 2}, {5, 0}}));
    EXPECT_EQ(hidden, std::vector<int32_t>{5}) << "the spent advert's button goes";
}

TEST_F(BattleSceneTest, AResumedBattlesWinBringsHomeOnlyTheItemsOfItsRecordThatHaveACount)
{
    // A record whose items 202 and 203 came to nothing, beside 30 of item 201.
    const SignedInPlayer player;
    BattleCache stored;
    stored.itemList = {{.Id = 201, .num = 30}, {.Id = 202, .num = 0}, {.Id = 203, .num = -1}};
    player.Store(stored);
    Start();
    scene->player()->PickUpItem({}, 2, false);
    scene->BattleWin();
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].rewards, (std::vector<std::pair<int32_t, int32_t>>{{201, 30}, {3501, 1}}));
}

TEST_F(BattleSceneTest, TheHerosFatalBlowEndsItsLifeThroughTheBattlesEvent)
{
    Start();
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    Engine::EntityBuffer<ECS::PropElementData> props;
    props.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
    const Entity hero = scene->player()->entity();
    world.Add(hero, ECS::HealthComponent(100, 100, false, false, false));
    world.Add(hero, props);
    const Entity foe = world.Create(ECS::SkillPropComponent{.atk = 1});
    const Engine::EventTarget listener;
    int32_t heard = 0;
    BattleEvents::onPlayerDead.Add(&listener, [&heard] { ++heard; });

    const Status before = scene->status();
    EffectUtility::DoHurt(foe, hero, 60, 0);
    EXPECT_EQ(heard, 0) << "a blow that leaves hit points";
    EXPECT_EQ(scene->status(), before);
    EffectUtility::DoHurt(foe, hero, 60, 0);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(scene->status(), Status::PlayerDead);
    EXPECT_TRUE(scene->isPaused());
}

TEST_F(BattleSceneTest, AHitFlashesAndSquashesAMonsterAndNoOtherUnit)
{
    Start();
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    for (const bool onMonster : {true, false}) {
        SCOPED_TRACE(onMonster);
        const Entity unit =
            world.Create(SSR::SpriteSheetColor{Vector4(1, 0, 0, 1)}, SSR::SpriteSheetScale{Vector4(2, -3, 1, 1)});
        BattleEvents::NotifyUnitHurted({.unit = unit, .hurt = 5, .onMonster = onMonster});
        ASSERT_EQ(world.Has<SSR::TweenColorData>(unit), onMonster);
        ASSERT_EQ(world.Has<SSR::TweenScale>(unit), onMonster);
        if (onMonster) {
            // A white flash back to plain colour; half as wide and half as tall again, springing back to its own size.
            EXPECT_EQ(world.Get<SSR::SpriteSheetColor>(unit).color, Vector4(1, 1, 1, 1));
            EXPECT_EQ(world.Get<SSR::TweenColorData>(unit).from, Vector4(4, 4, 4, 1));
            EXPECT_EQ(world.Get<SSR::TweenScale>(unit).from, Vector2(1, 4.5f));
            EXPECT_EQ(world.Get<SSR::TweenScale>(unit).to, Vector2(2, 3));
            EXPECT_EQ(world.Get<SSR::TweenScale>(unit).back, Vector2(2, -3));
        }
    }
}

TEST_F(BattleSceneTest, AHeroWhoFallsAsTheBossesWinComesIsOfferedNoRevive)
{
    Start();
    KillAGameEndingBoss();
    RunSeconds(2);
    // The win comes 3 s after the boss's death, while the camera still zooms in on the fallen hero.
    scene->OnPlayerDead();
    RunSeconds(3);
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].result, 1);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(scene->reviveCount, 2);
}

TEST_F(BattleSceneTest, AnAdvertReviveSpendsOneOfEachCount)
{
    Start();
    scene->reviveByAdCount = 1;
    scene->OnPlayerDead();
    scene->ReviveByAd();
    EXPECT_EQ(scene->reviveCount, 1);
    EXPECT_EQ(scene->reviveByAdCount, 0);
    EXPECT_EQ(scene->reviveByAdIndex, 1);
    EXPECT_EQ(scene->status(), Status::PlayerLoaded);
}

TEST_F(BattleSceneTest, ABattleWithoutAFlowIsGivenUp)
{
    auto args = MakeShared<BattleArgs>();
    args->mapId = 1;
    args->battleFlowPath = "Assets/Resources/BattleFlow/missing";
    args->result = MakeShared<Recorder>(reported);
    scene->SetBattleArgs(args);
    scene->EnterScene(nullptr);
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(BattleScene::kNoFlowLine, "Assets/Resources/BattleFlow/missing")),
              1);
    log.Take("no flow graph could be loaded");
    RunFrames(2);
    EXPECT_EQ(scene->status(), Status::GameEnd);
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].result, 0);
}

TEST_F(BattleSceneTest, AnArenaFightOffersNoReviveWhateverItsMapGrants)
{
    Start(BattleArgs::Type::Arena);
    EXPECT_EQ(scene->reviveCount, 0);
    ExpectADeathWithoutAReviveToLose();
}

/// The same battle, where map 7 is an arena that shows 2 s.
struct ArenaTimeTest : BattleSceneTest {
    ArenaTimeTest() : BattleSceneTest(WithAnArena()) {}

    static Testing::InlineTables WithAnArena()
    {
        Testing::InlineTables tables = kTables;
        tables["Maps"] = "id,type,show_time\n7,10,2";
        return tables;
    }
};

TEST_F(ArenaTimeTest, AnArenaFightIsLostAsItsTimeRunsOut)
{
    Start(BattleArgs::Type::Arena, 7);
    // Ticks of 0.1 s: it goes on at 1.9 s and is lost at 2.
    Ticks(19);
    EXPECT_TRUE(reported.empty()) << clock();
    Ticks(1);
    ASSERT_EQ(reported.size(), 1U) << clock();
    EXPECT_EQ(reported[0].result, -1);
}

TEST_F(BattleSceneTest, AMapWithoutARowHasNoTimeLineNorRevives)
{
    Enter(2);
    EXPECT_EQ(scene->status(), Status::Entered);
    EXPECT_FALSE(scene->mapCtr());
    EXPECT_EQ(scene->reviveCount, 0);
    EXPECT_EQ(scene->gameTime(), 0);
}

/// The same battle, where effects 71 and 72 add 500 to the damage of skill groups 42 and 43, which the hero lacks as it
/// begins. Effect 73 gives its target skill 4401 (group 44, of two levels) as a skill of its own. Effect 74 takes 200
/// ms off what is left of group 42's cool-down, and effect 75 makes its cool-downs a fifth shorter.
Testing::InlineTables WithAnEffectOnASkill()
{
    Testing::InlineTables tables = kTables;
    tables["Skill"] = "id,group_id,lv,next_id,cool_down,damage_fix\n"
                      "4101,41,1,0,1000,0\n4201,42,1,0,1000,10000\n4301,43,1,0,1000,10000\n"
                      "4401,44,1,4402,1000,0\n4402,44,2,0,1000,0";
    tables["SkillEffect"] =
        "id,target_type,type,value_1,value_2,value_3\n71,1,9,42,500,0\n72,1,9,43,500,0\n73,1,5,4401,1,0"
        "\n74,1,10,42,-200,0\n75,1,11,42,2000,0";
    return tables;
}

struct SkillEffectTest : BattleSceneTest {
    SkillEffectTest() : BattleSceneTest(WithAnEffectOnASkill()) {}
};

TEST_F(SkillEffectTest, AnEffectOnASkillNotYetHeldWaitsForItAndThenActsForEachTimeThatItCame)
{
    Start();
    // Steered, as the hero of a battle is: only that one takes its skills' bonuses.
    const Shared<PlayerUnit> hero = scene->playerShared();
    hero->BindJoystickTarget(SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
    log.Take(PlayerUnit::kNoSpeedLine);
    ECS::GameWorld::sharedInstance().world().Add(hero->entity(), ECS::PlayerAuth{});
    const auto give = [&](int32_t effect) {
        EffectUtility::DoEffect(hero->entity(), hero->entity(), effect, Entity{}, false, 1);
    };
    give(71);
    give(71);
    const Shared<SkillAdapter> skill = hero->AddActiveSkill(42, true, 1, true);
    ASSERT_TRUE(skill);
    EXPECT_FLOAT_EQ(skill->GetProp(UnitPropTypeIndex::SKILL_DAMAGE), 11000) << "twice 500 on its own 10000";
    give(71);
    EXPECT_FLOAT_EQ(skill->GetProp(UnitPropTypeIndex::SKILL_DAMAGE), 11500) << "held, the skill takes it at once";
    EXPECT_FALSE(hero->delaySkillEffects().ContainsKey(42)) << "and nothing of it waits to be given again";

    // A skill that the hero holds without its ticks, as the leader's skill button makes it, takes them too.
    give(72);
    give(72);
    const Shared<SkillAdapter> held = hero->GetOrAddSkillWithNoTick(4301);
    ASSERT_TRUE(held);
    EXPECT_FLOAT_EQ(held->GetProp(UnitPropTypeIndex::SKILL_DAMAGE), 11000);
}

TEST_F(SkillEffectTest, AnEffectGivesItsTargetASkillOfItsOwnOnceForEachTimeThatItCame)
{
    Start();
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    auto ally = MakeShared<PlayerUnit>();
    ally->Init(world.Create(Position2D(), PhysicsVelocity()), SceneObject::Create("ally")->transform(), 101);
    scene->AddUnit(ally);
    world.Add(ally->entity(), ECS::PlayerAuth{});
    EffectUtility::DoEffect(scene->player()->entity(), ally->entity(), 73, Entity{}, false, 2);
    const Shared<ISkill> skill = ally->TryGetExistSkill(44);
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->level(), 2) << "the second time, its next level";
    EXPECT_FALSE(scene->player()->TryGetExistSkill(44)) << "the target's, not the hero's";
}

TEST_F(SkillEffectTest, AnEffectOnACoolDownTakesTimeOffWhatIsLeftAndOneOnItsSpeedShortensTheWhole)
{
    Start();
    const Shared<PlayerUnit> hero = scene->playerShared();
    ECS::GameWorld::sharedInstance().world().Add(hero->entity(), ECS::PlayerAuth{});
    const Shared<SkillAdapter> skill = hero->AddActiveSkill(42, true, 1, true);
    ASSERT_TRUE(skill);
    skill->StartCoolDown();
    ASSERT_FLOAT_EQ(skill->coolTime(), 1);
    EffectUtility::DoEffect(hero->entity(), hero->entity(), 74, Entity{}, false, 1);
    EXPECT_FLOAT_EQ(skill->coolTime(), 0.8F);
    EXPECT_FLOAT_EQ(skill->coolDown(), 1) << "the next cool-down is whole";
    EffectUtility::DoEffect(hero->entity(), hero->entity(), 75, Entity{}, false, 1);
    EXPECT_FLOAT_EQ(skill->coolTime(), 0.8F);
    EXPECT_FLOAT_EQ(skill->coolDown(), 0.8F);
}

/// The same battle with rows of its windows' own: two items offered for adverts, the gold twice with a cool-down of
/// 10 s and the energy once, and a third offered no times; a shake of the phone of 30 ms for each of the hero's hurts;
/// the result's words for the gold picked up; 80 experience to the second level and 100 to the third; and a leader's
/// skill that cools for 3 s. Skill 4101 counts its damage in the on-screen tally 20 and skill 4201 in the tally 10,
/// each tally with an icon of its own. The boss rush's boxes are the sample's. Leader 1's three slots hold skills 4201,
/// 4101 and 4201 again from the start.
Testing::InlineTables WithTheHudsRows()
{
    Testing::InlineTables tables = kTables;
    tables["Maps"] = "id,revive_num,revive_ad,revive_cost,show_time,timeline_group,battleitem_ad\n"
                     "1,2,0,1 2,300,5,1 2 10; 3 1 5; 2 0 5";
    tables["Global"] = "id,clint_value_1,clint_value_4\nhurt_vib_time,30,\nHudDamage_10,,Skill/fire\n"
                       "HudDamage_20,,Skill/frost";
    tables["texts"] = "id,en\n3500068,Gold picked up: {0} \u00B7 rewarded: {1}\n1000024,{0}:{1}";
    tables["RoleComexp"] = "id,exp_need\n2,80\n3,100";
    tables["Skill"] = "id,group_id,lv,next_id,cool_down,damage_per,damage_hud,icon\n4101,41,1,0,1000,1,20,Skill/fire\n"
                      "4201,42,1,0,3000,2,10,Skill/frost";
    tables["LeaderMain"] = "id\n1";
    tables["LeaderSkill"] = "id,leader_mainid,index,level,skill_active\n11000,1,1,0,4201\n12000,1,2,0,4101\n"
                            "13000,1,3,0,4201";
    tables["BossRush"] = "id,award_group\n1,1";
    tables["BossRushAward"] = "id,group_id,box_lv,damage,box_res\n1,1,1,0,UIMain/CompetitionBox_4\n"
                              "2,1,2,20,UIMain/CompetitionBox_3\n3,1,3,100,UIMain/CompetitionBox_2\n"
                              "4,1,4,500,UIMain/CompetitionBox_1";
    return tables;
}

struct BattleWindowsInPlay : BattleSceneTest {
    BattleWindowsInPlay() : BattleSceneTest(WithTheHudsRows()) {}
};

TEST_F(BattleWindowsInPlay, TheSummaryGivesEachSkillItsShareOfAllTheHerosDamage)
{
    Start();
    BattleCache cache;
    cache.hurtCache = {{.key = 41, .showId = 4101, .showType = 1, .hurt = 300},
                       {.key = 42, .showId = 4201, .showType = 1, .hurt = 100}};
    scene->player()->ResetWithBattleCache(cache);
    windows->Open(WindowIDsStatic::SkillSummaryWindow());
    RunFrames(2);
    std::vector<std::string> shares;
    for (const Ref<SkillHurt>& row :
         WindowIDsStatic::SkillSummaryWindow()->windowInstance()->GetComponentsInChildren<SkillHurt>()) {
        shares.emplace_back(row->transform()->Find("ShareText")->GetComponent<UIText>()->text());
    }
    std::ranges::sort(shares);
    EXPECT_EQ(shares, (std::vector<std::string>{"25.00%", "75.00%"}));
}

/// The display's own summary, beside the gauges: a row for each tally, in the tallies' order, each with its share of
/// all the damage that the hero has dealt, whole hits counted; a tap on a row holds the battle behind the whole
/// summary.
TEST_F(BattleWindowsInPlay, TheHudsDamageSummaryGivesEachTallyItsShareInTheTalliesOrder)
{
    Start();
    PlayerUnit& hero = *scene->player();
    // Only the hero that the player steers keeps statistics.
    hero.BindJoystickTarget(SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
    log.Take(PlayerUnit::kNoSpeedLine);
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    const Ref<Transform> node =
        WindowIDsStatic::BattleWindow()->windowInstance()->transform()->Find("SkillSummaryNode");
    const Ref<Transform> list = node->Find("SkillSummary");
    EXPECT_FALSE(node->sceneObject()->activeSelf()) << "nothing dealt yet";
    struct Shown {
        std::string value;
        float slider;
        std::string icon;
    };
    const auto rows = [&list] {
        std::vector<Shown> shown;
        for (int32_t i = 0; i < list->childCount(); ++i) {
            const Ref<Transform> row = list->child(i);
            if (row->sceneObject()->activeSelf()) {
                shown.push_back({std::string(row->Find("value")->GetComponent<UIText>()->text()),
                                 row->Find("slider")->GetComponent<Slider>()->value(),
                                 std::string(row->Find("icon")->GetComponent<Image>()->sprite()->name())});
            }
        }
        return shown;
    };
    struct Case {
        int32_t skill;
        float hurt;
        std::vector<Shown> rows;
    };
    for (const Case& c : {
             // Half a point counts in its tally but not in the whole, which is still none.
             Case{4101, 0.5F, {{"0%", 0, "frost"}}},
             // A whole of one point, of which the tally holds one and a half: all of it.
             Case{4101, 1, {{"100.0%", 1, "frost"}}},
             // The tally 10, hit after the tally 20, comes first.
             Case{4201, 3, {{"75.0%", 0.75F, "fire"}, {"37.5%", 0.375F, "frost"}}},
         }) {
        SCOPED_TRACE(testing::Message() << c.skill << " deals " << c.hurt);
        BattleEvents::NotifySkillHurt(c.skill, hero.entity(), {}, c.hurt);
        RunFrames(2);
        EXPECT_TRUE(node->sceneObject()->activeSelf());
        const std::vector<Shown> shown = rows();
        ASSERT_EQ(shown.size(), c.rows.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].value, c.rows[i].value) << i;
            EXPECT_FLOAT_EQ(shown[i].slider, c.rows[i].slider) << i;
            EXPECT_EQ(shown[i].icon, c.rows[i].icon) << i;
        }
    }

    const std::vector<Ref<Button>> buttons = list->GetComponentsInChildren<Button>();
    ASSERT_EQ(buttons.size(), 2U) << "a button on each row";
    buttons[0]->onClick.Raise();
    RunFrames(2);
    EXPECT_TRUE(windows->IsWindowOpen(WindowIDsStatic::SkillSummaryWindow()));
    EXPECT_TRUE(scene->isPaused());
    windows->Close(WindowIDsStatic::SkillSummaryWindow());
    RunFrames(2);
    EXPECT_FALSE(scene->isPaused()) << "the battle goes on as the summary closes";
}

/// A boss rush's bar counts the damage towards the next of the sample's boxes, at 20, 100 and 500 thousand: each box
/// that the damage reaches shows with its level, and the bar counts anew in the next colour from the hit that reached
/// it. The last box is the top, with nothing left to count.
TEST_F(BattleWindowsInPlay, ABossRushsBarCountsTheDamageTowardsTheNextBoxAndShowsTheBoxReached)
{
    NetBossRush::Create();
    NetBossRush::sharedInstance().curChallengeBosType = 1;
    Start(BattleArgs::Type::BossRush);
    PlayerUnit& hero = *scene->player();
    hero.BindJoystickTarget(SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
    log.Take(PlayerUnit::kNoSpeedLine);
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    const Ref<Transform> hud = WindowIDsStatic::BattleWindow()->windowInstance()->transform();
    const auto text = [&hud](std::string_view path) {
        return std::string(hud->Find(path)->GetComponent<UIText>()->text());
    };
    const auto image = [&hud](std::string_view path) { return hud->Find(path)->GetComponent<Image>(); };
    struct Case {
        float hit;
        std::string_view level, box, bar;
        float fill;
        std::string_view total;
    };
    for (const Case& c : {
             Case{0, "Lv.1", "CompetitionBox_4", "battle_boss_1", 1, "0"},
             Case{5000, "Lv.1", "CompetitionBox_4", "battle_boss_1", 0.75F, "5000"},
             // The box of 20 thousand: 80 thousand to the next, of which this hit counts whole.
             Case{20000, "Lv.2", "CompetitionBox_3", "battle_boss_2", 0.75F, "25000"},
             Case{60000, "Lv.2", "CompetitionBox_3", "battle_boss_2", 0, "85000"},
             // Past two boxes at once: one colour on.
             Case{500000, "Lv.Max", "CompetitionBox_1", "battle_boss_3", 0, "585K"},
         }) {
        SCOPED_TRACE(c.total);
        if (c.hit > 0) {
            BattleEvents::NotifySkillHurt(4101, hero.entity(), {}, c.hit);
            RunFrames(2);
        }
        EXPECT_TRUE(hud->Find("BossNode")->sceneObject()->activeSelf());
        EXPECT_EQ(text("BossNode/BossRushBoxNode/BossRushLv"), c.level);
        EXPECT_EQ(image("BossNode/BossRushBoxNode/BossRushBox")->sprite()->name(), c.box);
        EXPECT_EQ(image("BossNode/BossHp")->sprite()->name(), c.bar);
        EXPECT_FLOAT_EQ(image("BossNode/BossHp")->fillAmount(), c.fill);
        EXPECT_EQ(text("Top/TotalScore/GameScoreTxt"), c.total);
    }
    NetBossRush::Destroy();
}

/// The leader's active skills each take a button beside the gauges, once each however many of its slots hold one,
/// for a leader that the battle builds as for one the player owns.
TEST_F(BattleWindowsInPlay, TheHudGivesEachOfTheLeadersActiveSkillsOneButton)
{
    NetRole::Create();
    Start();
    scene->battleArgs()->leaderId = 1;
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    const Ref<Transform> list = WindowIDsStatic::BattleWindow()->windowInstance()->transform()->Find("MasterSkillList");
    std::vector<std::string> icons;
    for (int32_t i = 0; i < list->childCount(); ++i) {
        if (const Ref<Transform> button = list->child(i); button->sceneObject()->activeSelf()) {
            icons.emplace_back(button->Find("Icon")->GetComponent<Image>()->sprite()->name());
        }
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"frost", "fire"}));
    NetRole::Destroy();
}

TEST_F(BattleWindowsInPlay, TheWarGamesEffectsHoldTheBattleWhileTheyAreOpen)
{
    Start();
    windows->Open(WindowIDsStatic::WarEffectWindow());
    RunFrames(2);
    EXPECT_TRUE(scene->isPaused());
    windows->Close(WindowIDsStatic::WarEffectWindow());
    RunFrames(2);
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(BattleWindowsInPlay, TheHudCountsTheKillsTheGoldAndTheTimeLeft)
{
    Start();
    windows->Open(WindowIDsStatic::BattleWindow());
    // A hundred seconds into the stage's 300, seven kills and 35 gold in.
    BattleCache cache;
    cache.gameTime = 100;
    cache.killMonsterCount = 7;
    cache.goldValue = 35;
    scene->mapCtr()->ResetWithCache(cache);
    scene->player()->ResetWithBattleCache(cache);
    RunFrames(2);
    const Ref<Transform> hud = WindowIDsStatic::BattleWindow()->windowInstance()->transform();
    const std::function<Ref<Transform>(const Ref<Transform>&, std::string_view)> named =
        [&named](const Ref<Transform>& node, std::string_view name) -> Ref<Transform> {
        for (int32_t i = 0; i < node->childCount(); ++i) {
            const Ref<Transform> child = node->child(i);
            if (child->name() == name) {
                return child;
            }
            if (const Ref<Transform> found = named(child, name)) {
                return found;
            }
        }
        return nullptr;
    };
    const auto text = [&](std::string_view name) {
        return std::string(named(hud, name)->GetComponent<UIText>()->text());
    };
    EXPECT_EQ(text("KillCount"), "7");
    EXPECT_EQ(text("GoldCount"), "35");
    EXPECT_EQ(text("GameTime"), "03:20");
    EXPECT_NEAR(named(hud, "GameProgress")->GetComponent<Slider>()->value(), 1.0F / 3, 0.01F);

    // The pause screen counts the same kills.
    windows->Open(WindowIDsStatic::BattlePauseWindow());
    RunFrames(2);
    const Ref<Transform> coins = named(WindowIDsStatic::BattlePauseWindow()->windowInstance()->transform(), "CoinList");
    ASSERT_TRUE(coins);
    EXPECT_EQ(std::string(coins->child(1)->Find("Num")->GetComponent<UIText>()->text()), "7");
}

TEST_F(BattleWindowsInPlay, APartnerFightsResultShowsTheTimeFoughtAndTheKills)
{
    Start();
    // Two minutes and five seconds into the stage's 300, seven kills in.
    BattleCache cache;
    cache.gameTime = 125;
    cache.killMonsterCount = 7;
    scene->mapCtr()->ResetWithCache(cache);
    RunFrames(2);
    windows->Open(WindowIDsStatic::PartnerFightResultWindow(), OrvenKit::List<int32_t>{0});
    RunFrames(2);
    std::map<std::string, std::string> texts;
    for (const Ref<UIText>& text :
         WindowIDsStatic::PartnerFightResultWindow()->windowInstance()->GetComponentsInChildren<UIText>()) {
        texts[std::string(text->sceneObject()->name())] = text->text();
    }
    EXPECT_EQ(texts["GameTime"], "02:05") << "the time fought, not the stage's whole";
    EXPECT_EQ(texts["KillCount"], "7");
}

TEST_F(BattleWindowsInPlay, TheHudsGaugesFollowTheHeroAndTheBossAndOnlyTheHerosHurtShakesThePhone)
{
    struct Shaken : Engine::Device {
        bool Vibrate(std::span<const int64_t> milliseconds, std::span<const int32_t>) override
        {
            played.emplace_back(milliseconds.begin(), milliseconds.end());
            return true;
        }
        std::vector<std::vector<int64_t>> played;
    };
    auto device = std::make_unique<Shaken>();
    const Shaken& phone = *device;
    Engine::Device::Install(std::move(device));
    Start();
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    const Ref<Transform> hud = WindowIDsStatic::BattleWindow()->windowInstance()->transform();
    const auto fill = [&hud](std::string_view path) { return hud->Find(path)->GetComponent<Image>()->fillAmount(); };
    const PlayerUnit& hero = *scene->player();
    BattleUIOpt& ui = *BattleUIOpt::sharedInstance();

    ui.onEntityHpChanged.Raise(hero.entity(), 30, 120);
    EXPECT_FLOAT_EQ(fill("PlayerRoot/Hp/Fill"), 0.25F);
    const Entity boss = ECS::GameWorld::sharedInstance().world().Create(Position2D(), ECS::BossComponent{1});
    ui.onEntityHpChanged.Raise(boss, 90, 120);
    EXPECT_FLOAT_EQ(fill("BossNode/BossHp"), 0.75F);
    EXPECT_FLOAT_EQ(fill("PlayerRoot/Hp/Fill"), 0.25F);

    // The shots left of the hero's main skill alone; a skill that counts none shows its gauge full.
    ui.onMissileEmit.Raise(hero.GetMianSkillID(), 4, 1);
    EXPECT_FLOAT_EQ(fill("PlayerRoot/Bullets/Fill"), 0.25F);
    ui.onMissileEmit.Raise(hero.GetMianSkillID() + 1, 4, 3);
    EXPECT_FLOAT_EQ(fill("PlayerRoot/Bullets/Fill"), 0.25F);
    ui.onMissileEmit.Raise(hero.GetMianSkillID(), 1, 0);
    EXPECT_FLOAT_EQ(fill("PlayerRoot/Bullets/Fill"), 0) << "a clip of one, spent";
    ui.onMissileEmit.Raise(hero.GetMianSkillID(), 0, 0);
    EXPECT_FLOAT_EQ(fill("PlayerRoot/Bullets/Fill"), 1);

    BattleEvents::onUnitHurted.Raise(HurtShown{.unit = boss, .hurt = 5});
    EXPECT_TRUE(phone.played.empty());
    BattleEvents::onUnitHurted.Raise(HurtShown{.unit = hero.entity(), .hurt = 5});
    EXPECT_EQ(phone.played, (std::vector<std::vector<int64_t>>{{30}})) << "for the sample's 30 ms";
}

TEST_F(BattleWindowsInPlay, TheDebugHooksShowToADebugAccountAloneAndClearTheHerosCoolDowns)
{
    NetGM::Create();
    Testing::ConnectToFakeLink();
    Start();
    const auto node = [](std::string_view path) {
        return WindowIDsStatic::BattleWindow()->windowInstance()->transform()->Find(path);
    };
    const auto shown = [&node](std::string_view path) { return node(path)->sceneObject()->activeSelf(); };
    const auto tap = [&node](std::string_view path) { node(path)->GetComponent<Button>()->onClick.Raise(); };
    const Ref<Engine::CanvasGroup> veil = windows->sceneObject()->GetOrAddComponent<Engine::CanvasGroup>();
    for (const int32_t level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const bool debug = level >= 1;
        Testing::ReceiveFromFakeLink(DevServer::Wire::G2U_GmLevel{.gmLevel = static_cast<int8_t>(level)});
        windows->Open(WindowIDsStatic::BattleWindow());
        RunFrames(2);
        EXPECT_EQ(shown("EditorNode"), debug);
        EXPECT_EQ(shown("EditorNode/ClearSkillCdBtn"), debug);
        EXPECT_EQ(shown("MonsterLeft"), debug);

        // Whoever the account, the corner's tap brings a hidden interface back.
        veil->SetAlpha(0);
        tap("BtnShowUI");
        EXPECT_FLOAT_EQ(veil->alpha(), 1);

        if (debug) {
            EXPECT_EQ(node("MonsterLeft/MonsterCount")->GetComponent<UIText>()->text(),
                      std::to_string(scene->monsterCount()));
            // A skill that the hero holds, as a leader's button gives it.
            ASSERT_TRUE(scene->player()->GetOrAddSkillWithNoTick(4201));
            const List<Shared<SkillAdapter>> skills = scene->player()->GetAllActiveSkills();
            ASSERT_FALSE(skills.empty());
            for (const Shared<SkillAdapter>& skill : skills) {
                skill->StartCoolDown();
                ASSERT_TRUE(skill->isCooling()) << skill->id();
            }
            tap("EditorNode/ClearSkillCdBtn");
            for (const Shared<SkillAdapter>& skill : skills) {
                EXPECT_FALSE(skill->isCooling()) << skill->id();
            }
            tap("EditorNode/GmNode");
            RunFrames(2);
            EXPECT_TRUE(windows->IsWindowOpen(WindowIDsStatic::BattleGmWindow()));
            windows->Close(WindowIDsStatic::BattleGmWindow());
            RunSeconds(1);
        }
        windows->Close(WindowIDsStatic::BattleWindow());
        RunFrames(2);
    }
    NetGM::Destroy();
}

TEST_F(BattleWindowsInPlay, AnArenaBattleKeepsTheMonsterCountFromADebugAccountToo)
{
    NetGM::Create();
    Testing::ConnectToFakeLink();
    Testing::ReceiveFromFakeLink(DevServer::Wire::G2U_GmLevel{.gmLevel = 1});
    Start(BattleArgs::Type::Arena);
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    const Ref<Transform> hud = WindowIDsStatic::BattleWindow()->windowInstance()->transform();
    EXPECT_FALSE(hud->Find("MonsterLeft")->sceneObject()->activeSelf());
    EXPECT_TRUE(hud->Find("EditorNode")->sceneObject()->activeSelf()) << "the rest of the debug hooks stay";
    NetGM::Destroy();
}

TEST_F(BattleWindowsInPlay, ClosingABoxsPrizesOpensTheExperienceBarOnceNoBossIsLeft)
{
    Start();
    const Entity boss = ECS::GameWorld::sharedInstance().world().Create(Position2D(), ECS::Unit_CampType{2});
    scene->mapCtr()->OnEntityBossSpawn(boss, 1, {}, false);
    for (const bool bossAlive : {true, false}) {
        SCOPED_TRACE(bossAlive ? "the boss alive" : "the boss dead");
        windows->Open(WindowIDsStatic::GetBoxSkillWindow(), List<int32_t>{});
        RunFrames(2);
        windows->Close(WindowIDsStatic::BattleExpWindow());
        RunFrames(2);
        EXPECT_EQ(scene->mapCtr()->IsBossDead(), !bossAlive);
        windows->Close(WindowIDsStatic::GetBoxSkillWindow());
        RunSeconds(1);
        EXPECT_EQ(windows->IsWindowOpen(WindowIDsStatic::BattleExpWindow()), !bossAlive);
        scene->mapCtr()->OnEntityBossDead(boss);
    }
}

TEST_F(BattleWindowsInPlay, TheResultTellsOfTheGoldPickedUpWhereverItsAwardsHoldAnotherAmount)
{
    Start();
    constexpr int32_t kGold = 201;
    struct Case {
        int32_t picked;
        std::vector<std::pair<int32_t, int32_t>> awards;
        std::string_view told;
    };
    for (const Case& c : {
             // A stage adds its own to what was picked up, in two rows or one.
             Case{35, {{101, 30}, {kGold, 20}, {kGold, 35}}, "Gold picked up: 35 · rewarded: 55"},
             Case{35, {{kGold, 15}, {101, 30}, {kGold, 20}}, ""},
             // A defeat keeps none, and a floor of the tower pays only its own rewards.
             Case{35, {}, "Gold picked up: 35 · rewarded: 0"},
             Case{35, {{kGold, 10}}, "Gold picked up: 35 · rewarded: 10"},
             Case{0, {{kGold, 10}}, ""},
         }) {
        SCOPED_TRACE(testing::Message() << c.picked << " picked up, told \"" << c.told << '"');
        BattleCache cache;
        cache.goldValue = c.picked;
        scene->player()->ResetWithBattleCache(cache);
        List<Shared<Msg::Item>> awards;
        for (const auto& [id, count] : c.awards) {
            awards.Add(CommonUtils::MakeItem(id, count));
        }
        windows->Open(WindowIDsStatic::BattleResultWindow(), std::string("Meadow"), 1, 2, 3, 1, awards);
        RunFrames(2);
        const Ref<Transform> line =
            WindowIDsStatic::BattleResultWindow()->windowInstance()->transform()->Find("Panel/WinTitle");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->sceneObject()->activeSelf(), !c.told.empty());
        EXPECT_EQ(line->GetComponent<UIText>()->text(), c.told);
        windows->Close(WindowIDsStatic::BattleResultWindow());
        RunFrames(2);
    }
}

TEST_F(BattleWindowsInPlay, TheExperienceBarFillsTowardsTheNextLevel)
{
    Start();
    windows->Open(WindowIDsStatic::BattleExpWindow());
    BattleCache cache;
    cache.playerLevel = 2;
    cache.playerExp = 50;
    scene->player()->ResetWithBattleCache(cache);
    RunSeconds(0.5);
    const Ref<Transform> bar = WindowIDsStatic::BattleExpWindow()->windowInstance()->transform()->Find("Bar");
    EXPECT_EQ(std::string(bar->Find("Badge/Level")->GetComponent<UIText>()->text()), "2");
    EXPECT_FLOAT_EQ(bar->Find("Fill")->GetComponent<Image>()->fillAmount(), 0.5F) << "50 of the third level's 100";
}

TEST_F(BattleWindowsInPlay, ALeadersSkillButtonCoolsDownAfterAUseAndTakesNoSecondMeanwhile)
{
    Start();
    // A button as the display's list makes one, for a skill of the leader's.
    const auto leaderSkill = [](int32_t skill) {
        const Ref<SceneObject> node = SceneObject::Create("LeaderSkill");
        const Ref<SceneObject> cooling = SceneObject::Create("Cd");
        cooling->transform()->SetParent(node->transform());
        const Ref<BattleMasterSkillComponent> leader = node->AddComponent<BattleMasterSkillComponent>();
        Engine::WriteFields(*leader, Engine::Value::Map{{"m_cdNode", cooling},
                                                        {"m_cdTxt", cooling->AddComponent<UIText>()},
                                                        {"m_icon", node->AddComponent<Image>()},
                                                        {"m_btn", node->AddComponent<Button>()}});
        leader->SetData(skill);
        return std::pair{node, cooling};
    };
    EXPECT_FALSE(leaderSkill(9999).first->activeSelf()) << "a skill that the hero cannot hold has no button";
    const auto [node, cooling] = leaderSkill(4201);
    const Ref<Button> button = node->GetComponent<Button>();
    ASSERT_TRUE(node->activeSelf());
    EXPECT_FALSE(cooling->activeSelf());
    const auto seconds = [&] { return std::string(cooling->GetComponent<UIText>()->text()); };

    button->onClick.Raise();
    EXPECT_TRUE(cooling->activeSelf());
    EXPECT_EQ(seconds(), "3");
    RunSeconds(1.5);
    button->onClick.Raise();
    EXPECT_TRUE(cooling->activeSelf());
    // Had the second press been taken, it would cool until 4.5 s.
    RunSeconds(2.7);
    EXPECT_FALSE(cooling->activeSelf()) << seconds();
}

TEST_F(BattleWindowsInPlay, TheHudsItemBarCountsEachItemsUsesAndCoolsItDownAfterEachOne)
{
    Start();
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    const Ref<Transform> bar = WindowIDsStatic::BattleWindow()->windowInstance()->transform()->Find("BattleItemRoot");
    const auto slot = [&bar](int32_t index) { return bar->child(index); };
    const auto shows = [](const Ref<Transform>& slot, std::string_view part) {
        return slot->Find(part)->sceneObject()->activeSelf();
    };
    const auto text = [](const Ref<Transform>& slot, std::string_view part) {
        return std::string(slot->Find(part)->GetComponent<UIText>()->text());
    };
    const auto shown = [&bar] {
        int32_t count = 0;
        for (int32_t i = 0; i < bar->childCount(); ++i) {
            count += bar->child(i)->sceneObject()->activeSelf() ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(shown(), 2) << "an item offered no times has no slot";
    EXPECT_EQ(slot(0)->Find("bg")->GetComponent<Image>()->sprite()->name(), "battle_154") << "without a card";
    EXPECT_EQ(text(slot(0), "count"), "×2");
    EXPECT_EQ(text(slot(1), "count"), "×1");
    EXPECT_TRUE(shows(slot(0), "ad"));
    EXPECT_FALSE(shows(slot(0), "mask"));

    scene->adItems()[0]->OnVideoWatched();
    RunSeconds(1.5);
    EXPECT_EQ(text(slot(0), "count"), "×1");
    EXPECT_TRUE(shows(slot(0), "mask"));
    EXPECT_FALSE(shows(slot(0), "ad")) << "it cools down before another advert";
    EXPECT_EQ(text(slot(0), "mask/cd"), "8");
    RunSeconds(9);
    EXPECT_FALSE(shows(slot(0), "mask"));
    EXPECT_TRUE(shows(slot(0), "ad"));

    scene->adItems()[1]->OnVideoWatched();
    RunFrames(2);
    EXPECT_FALSE(slot(1)->sceneObject()->activeSelf()) << "its last use takes its slot away";
    windows->Close(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    EXPECT_EQ(shown(), 1);

    // Its last use while the window is away leaves it nothing to offer: the slot that it had is put away as it opens.
    windows->Close(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    scene->adItems()[0]->OnVideoWatched();
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    EXPECT_EQ(shown(), 0);
}

/// The same battle for a player whose monthly card lends the battle's items, for whom the stage offers others, and
/// skips the adverts.
struct BattleItemsOfTheCard : BattleSceneTest {
    static Testing::InlineTables Tables()
    {
        Testing::InlineTables tables = WithTheHudsRows();
        tables["Maps"] =
            "id,revive_num,revive_ad,revive_cost,show_time,timeline_group,battleitem_ad,battleitem_ad_vip\n"
            "1,2,0,1 2,300,5,1 2 10; 3 1 5; 2 0 5,3 4 10";
        tables["MonthlyCard"] = "id,services\n9,6 1; 1 1";
        return tables;
    }
    BattleItemsOfTheCard() : BattleSceneTest(Tables())
    {
        NetPlayer::Create();
        NetActivityManager::Create();
        Testing::ConnectToFakeLink();
        Testing::ReceiveFromFakeLink(
            DevServer::Wire::G2U_MonthlyCardInfo{{{.id = 9, .endTime = GameTime::GetServerTime(false) + 3600}}});
    }
    ~BattleItemsOfTheCard() override
    {
        NetActivityManager::Destroy();
        NetPlayer::Destroy();
    }
};

TEST_F(BattleItemsOfTheCard, TheHudsItemBarShowsTheCardsItemsOnTheCardsBackgroundWithoutAdverts)
{
    ASSERT_GT(NetPlayer::sharedInstance().playerData().GetMonthlyEffectByType(MonthCardAddEffect::BattleItemVip), 0);
    Start();
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    const Ref<Transform> slot =
        WindowIDsStatic::BattleWindow()->windowInstance()->transform()->Find("BattleItemRoot")->child(0);
    ASSERT_TRUE(slot->sceneObject()->activeSelf());
    EXPECT_EQ(std::string(slot->Find("count")->GetComponent<UIText>()->text()), "×4") << "the card's own offer";
    EXPECT_EQ(slot->Find("bg")->GetComponent<Image>()->sprite()->name(), "battle_153");
    EXPECT_FALSE(slot->Find("ad")->sceneObject()->activeSelf()) << "no advert to watch for it";
}

/// The same battle with bosses due at a quarter, a half and three quarters of the stage's 300 s.
struct BossesOnTheTimeBar : BattleSceneTest {
    static Testing::InlineTables Tables()
    {
        Testing::InlineTables tables = WithTheHudsRows();
        tables["MapsTimeline"] = "id,group,monster_id,monster_base,time_start,time_end\n"
                                 "31,5,11,3,150000,900000\n32,5,11,3,75000,900000\n33,5,11,3,225000,900000";
        return tables;
    }
    BossesOnTheTimeBar() : BattleSceneTest(Tables()) {}
};

TEST_F(BossesOnTheTimeBar, EachBossIsMarkedOnTheTimeBarWhereItsTimeFallsFromTheBarsStart)
{
    Start();
    windows->Open(WindowIDsStatic::BattleWindow());
    RunFrames(2);
    const Ref<Transform> bar =
        WindowIDsStatic::BattleWindow()->windowInstance()->transform()->Find("Top/GameProgress/GamePointRoot");
    ASSERT_TRUE(bar);
    const float width = bar->As<RectTransform>()->sizeDelta().x;
    ASSERT_GT(width, 0);
    // The marks lie about the bar's middle, from its start at minus half its width.
    std::vector<float> shares;
    for (int32_t i = 0; i < bar->childCount(); ++i) {
        if (bar->child(i)->sceneObject()->activeSelf()) {
            shares.push_back(bar->child(i)->localPosition().x / width);
        }
    }
    std::ranges::sort(shares);
    ASSERT_EQ(shares.size(), 3);
    EXPECT_FLOAT_EQ(shares[0], -0.25F);
    EXPECT_NEAR(shares[1], 0, 1e-6);
    EXPECT_FLOAT_EQ(shares[2], 0.25F);
}

/// The same battle with the sample game's revive: its constants, its pickups, and their buffs and effects.
Testing::InlineTables WithTheSamplesRevive()
{
    Testing::InlineTables tables = Testing::SampleTables({"Global", "BattlefieldItem", "SkillBuff", "SkillEffect"});
    tables.insert(kTables.begin(), kTables.end());
    return tables;
}

struct SampleReviveTest : BattleSceneTest {
    SampleReviveTest() : BattleSceneTest(WithTheSamplesRevive()) {}
};

// Paid for or watched for, a revive gets the hero up behind the sample's shield: for 3 s no blow harms it.
TEST_F(SampleReviveTest, EitherWayOfPayingGetsTheHeroUpShieldedForThreeSeconds)
{
    Start();
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    const Entity hero = scene->player()->entity();
    world.Add(hero, ECS::HealthComponent(100, 100, false, false, false));
    world.Add(hero, ECS::PlayerAuth{});
    const Entity foe = world.Create(ECS::SkillPropComponent{.atk = 1});
    const auto hp = [&] { return world.Get<ECS::HealthComponent>(hero).hp; };
    for (const bool byVideo : {false, true}) {
        SCOPED_TRACE(byVideo ? "by a video" : "paid for");
        EffectUtility::DoHurt(foe, hero, 1000, 0);
        ASSERT_EQ(scene->status(), Status::PlayerDead);
        RunSeconds(3);
        ASSERT_TRUE(Offered());
        windows->Close(WindowIDsStatic::ReviveWindow());
        if (byVideo) {
            scene->reviveByAdCount = 1;
            scene->ReviveByAd();
        } else {
            scene->ReviveByItem();
        }
        const float revived = hp();
        RunSeconds(2.9);
        EffectUtility::DoHurt(foe, hero, 1000, 0);
        EXPECT_EQ(hp(), revived);
        EXPECT_EQ(scene->status(), Status::PlayerLoaded);
        RunSeconds(0.2);
        EXPECT_FALSE(world.Get<ECS::HealthComponent>(hero).ignorHurt) << "the shield is gone after 3 s";
    }
    EffectUtility::DoHurt(foe, hero, 1000, 0);
    EXPECT_EQ(scene->status(), Status::PlayerDead);
}

} // namespace
} // namespace TansyGame
