#include "devserver/wire/WarGameWire.h"
#include "engine/animation/Tween.h"
#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/Preferences.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/canvas/Canvases.h"
#include "engine/ui/images/Image.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleSkillPoolLink.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetWarGame.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/WarGameSignals.h"
#include "game/tables/Equip.h"
#include "game/tables/Language.h"
#include "game/tables/MainMaps.h"
#include "game/tables/WarGameEffect.h"
#include "game/tools/SFX.h"
#include "game/ui/BattleSkillFakes.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/battle/ArenaBattleWindow.h"
#include "game/ui/battle/BattleExpWindow.h"
#include "game/ui/battle/BattleRandomEffectWindow.h"
#include "game/ui/battle/BattleResultWindow.h"
#include "game/ui/battle/SkillSummaryWindow.h"
#include "game/ui/battle/hud/BattleBossBar.h"
#include "game/ui/battle/hud/BattleGuides.h"
#include "game/ui/battle/hud/BattleSight.h"
#include "game/ui/battle/hud/BattleWarnings.h"
#include "game/ui/battle/hud/BattleWindow.h"
#include "game/units/skills/WarGameEffectHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/allocations/Allocations.h"
#include "support/game/WindowTest.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The windows over a battle of map 10001 that has been set up but not entered.
class BattleWindows : public Testing::WindowTest {
protected:
    BattleWindows()
    {
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = BattleArgs::Type::Main;
        args->mapId = 10001;
        args->mapName = "Meadow";
        scene = BattleScene::Create();
        scene->SetBattleArgs(args);
        battle = Engine::MakeShared<Testing::FakeBattle>();
        battle->hero.Own(10022, 1002, 2);
        battle->hero.Own(3010, 3010, 3);
        SkillHelper::sharedInstance().SetBattle(battle);
        SkillHelper::sharedInstance().Init();
        SkillHelper::sharedInstance().RandomBattleSkill(3);
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        SkillHelper::sharedInstance().UnInit();
        WindowTest::TearDown();
    }

    template <class T>
    static Ref<T> Instance(Ref<WindowID> id)
    {
        return id->windowInstance().As<T>();
    }

    /// Lays the canvases out and builds the overlay's draw list, as a frame's picture does; the vertices drawn.
    static size_t DrawOverlay()
    {
        Engine::Service<Engine::Canvases>().UpdateBatches();
        return Engine::Service<Engine::DrawQueue>().Build(Engine::DrawView::Overlay()).vertices().size();
    }

    static Ref<SceneObject> BossBar(BattleWindow& hud) { return hud.transform()->Find("BossNode")->sceneObject(); }

    Ref<BattleScene> scene;
    Engine::Shared<Testing::FakeBattle> battle;
};

TEST_F(BattleWindows, TheHudPausesThroughItsButtonAndGoesOnFromThePauseScreen)
{
    Open(WindowIDsStatic::BattleWindow());
    Screenshot("battle_hud");
    Tap("BattleWindow/BtnPause");
    ASSERT_TRUE(Exists("BattlePauseWindow"));
    Screenshot("battle_pause");
    EXPECT_TRUE(scene->isPaused());
    // The hero's skills: the active one at level 2 lights two stars.
    EXPECT_TRUE(Exists("BattlePauseWindow/ActiveSkillList/#1/SkillIcon"));
    EXPECT_TRUE(Exists("BattlePauseWindow/ActiveSkillList/#1/StarList/Star2/Lit"));
    EXPECT_FALSE(Exists("BattlePauseWindow/ActiveSkillList/#1/StarList/Star3/Lit"));
    EXPECT_TRUE(Exists("BattlePauseWindow/ActiveSkillList/#2/NoneSkill"));
    EXPECT_EQ(TextOf("BattlePauseWindow/Rescoin/CoinList/#1/Num"), "0");

    // Giving up asks first; "stay" leaves the battle paused behind the pause screen.
    Tap("BattlePauseWindow/Buttons/BtnMain");
    Tap("ConfirmWindow/Buttons/BtnNo");
    EXPECT_TRUE(Exists("BattlePauseWindow"));
    EXPECT_TRUE(scene->isPaused());

    Tap("BattlePauseWindow/Buttons/BtnGo");
    EXPECT_FALSE(Exists("BattlePauseWindow"));
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(BattleWindows, TheHudShowsTheCountersOfEachKindOfBattle)
{
    NetWarGame::Create();
    NetBossRush::Create();
    struct Case {
        BattleArgs::Type type;
        bool time, warKills, score, bossBox;
    };
    for (const Case& c : {Case{BattleArgs::Type::Main, true, false, true, false},
                          Case{BattleArgs::Type::WarGame, false, true, true, false},
                          Case{BattleArgs::Type::BossRush, false, false, true, true},
                          Case{BattleArgs::Type::Arena, false, false, false, false}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.type));
        scene->battleArgs()->type = c.type;
        Open(WindowIDsStatic::BattleWindow());
        EXPECT_EQ(Exists("BattleWindow/Top/Counters/GameType1/TimeNode"), c.time);
        EXPECT_EQ(Exists("BattleWindow/WarKillCount"), c.warKills);
        EXPECT_EQ(Exists("BattleWindow/TotalScore"), c.score);
        EXPECT_EQ(Exists("BattleWindow/BossNode/BossRushBoxNode"), c.bossBox);
        if (c.time) {
            // The clock shows the time left at once; this scene has no time-line, so there is none.
            EXPECT_EQ(TextOf("BattleWindow/GameTime"), "00:00");
        }
        if (c.warKills) {
            EXPECT_EQ(TextOf("BattleWindow/WarKillCount"), "Foes left: 0");
            Screenshot("battle_hud_war_game");
        }
        manager->Close(WindowIDsStatic::BattleWindow());
        Settle();
    }
}

TEST_F(BattleWindows, TheArenaIntroLetsTheFightBeginOnceAndTheLastSecondsAreCounted)
{
    scene->battleArgs()->type = BattleArgs::Type::Arena;
    int32_t ready = 0;
    Open(WindowIDsStatic::ArenaBattleWindow(), Delegate<>([&ready] { ++ready; }));
    EXPECT_TRUE(Exists("ArenaBattleWindow/Start/Show"));
    EXPECT_EQ(TextOf("ArenaBattleWindow/LeftPlate/Hp/HpValue"), "100%");
    Screenshot("arena_intro");
    EXPECT_EQ(ready, 0);
    RunSeconds(3);
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(Exists("ArenaBattleWindow/Start"));
    EXPECT_FALSE(Exists("ArenaBattleWindow/EndWarning"));
    for (const int32_t left : {5, 4}) {
        BattleEvents::NotifyArenaBattleWillEnd(left);
    }
    EXPECT_EQ(TextOf("ArenaBattleWindow/EndWarning/Seconds"), "4");

    const auto plate = WindowPlayer::Node("ArenaBattleWindow/LeftPlate")->GetComponent<ArenaBattlePlayerComponent>();
    const auto fill = WindowPlayer::Node("ArenaBattleWindow/LeftPlate/Hp/Fill")->GetComponent<Image>();
    struct Case {
        float hp, maxHp, fill;
        const char* text;
    };
    // A share is cut, never rounded up: a hair short of full reads 99%.
    for (const Case& c : {Case{50, 200, 0.25F, "25%"}, Case{1, 3, 1.0F / 3, "33%"}, Case{199, 200, 0.995F, "99%"},
                          Case{10, 0, 0, "0%"}}) {
        SCOPED_TRACE(c.text);
        plate->ShowHp(c.hp, c.maxHp);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill);
        EXPECT_EQ(TextOf("ArenaBattleWindow/LeftPlate/Hp/HpValue"), c.text);
    }
    manager->Close(WindowIDsStatic::ArenaBattleWindow());
    Settle();
    BattleEvents::NotifyArenaBattleWillEnd(3);
    EXPECT_EQ(ready, 1);
}

TEST_F(BattleWindows, AnArenaResultShowsTheNewPlaceOfAWinAndTheSeasonsItemsForTheOutcome)
{
    NetArena::Create();
    // The season gives 100 gold for a win and 30 for a loss.
    struct Case {
        bool rankChanged;
        int32_t result;
        bool win, rank;
        const char* gold;
    };
    for (const Case& c :
         {Case{true, 1, true, true, "100"}, Case{false, 1, true, false, "100"}, Case{true, -1, false, false, "30"}}) {
        SCOPED_TRACE(std::to_string(c.result) + (c.rankChanged ? " moved" : ""));
        Open(WindowIDsStatic::ArenaFightResultWindow(), c.rankChanged, c.result);
        EXPECT_EQ(Exists("ArenaFightResultWindow/Win"), c.win);
        EXPECT_EQ(Exists("ArenaFightResultWindow/Lose"), !c.win);
        EXPECT_EQ(Exists("ArenaFightResultWindow/RankNode"), c.rank);
        EXPECT_EQ(Exists("ArenaFightResultWindow/NotRank"), !c.rank);
        EXPECT_EQ(TextOf("ArenaFightResultWindow/ItemList/#1/Num"), c.gold);
        EXPECT_FALSE(Exists("ArenaFightResultWindow/ItemList/#2"));
        if (c.rank) {
            Screenshot("arena_result");
        }
        manager->Close(WindowIDsStatic::ArenaFightResultWindow());
        Settle();
    }
    NetArena::Destroy();
}

TEST_F(BattleWindows, AWarEffectChoiceHoldsTheBattleUntilTheServerTakesIt)
{
    NetWarGame::Create();
    WarGameEffectHelper::Create();
    scene->battleArgs()->type = BattleArgs::Type::WarGame;
    // The war map allows one redraw.
    scene->battleArgs()->cfgId = 6001;
    const BattleRandomEffectWindow::Effects offer{DBConfig::WarGameEffect::Get(1), DBConfig::WarGameEffect::Get(2)};
    Open(WindowIDsStatic::BattleRandomEffectWindow(), 1001, offer);
    Screenshot("war_effect_choice");
    EXPECT_TRUE(Exists("BattleRandomEffectWindow/EffectList/#2/BtnSelect"));
    EXPECT_FALSE(Exists("BattleRandomEffectWindow/EffectList/#3"));
    EXPECT_EQ(TextOf("BattleRandomEffectWindow/EffectList/#1/Lv"), "Lv.1");
    EXPECT_TRUE(Exists("BattleRandomEffectWindow/BtnRefresh"));
    EXPECT_TRUE(scene->isPaused());

    Sig().WarGame.WarWaveSuccess.emit();
    Settle();
    EXPECT_FALSE(Exists("BattleRandomEffectWindow"));
    EXPECT_FALSE(scene->isPaused());
    Sig().WarGame.WarWaveSuccess.emit();
    WarGameEffectHelper::Destroy();
}

/// The war game's choice of effects over a battle of the war map, with the link up.
class WarEffectChoice : public Testing::BattleWindowTest {
protected:
    WarEffectChoice()
    {
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = BattleArgs::Type::WarGame;
        args->cfgId = 6001;
        BattleScene::Create()->SetBattleArgs(args);
        NetWarGame::Create();
        WarGameEffectHelper::Create();
    }
    ~WarEffectChoice() override { WarGameEffectHelper::Destroy(); }

    void Offer()
    {
        Open(WindowIDsStatic::BattleRandomEffectWindow(), 1001,
             BattleRandomEffectWindow::Effects{DBConfig::WarGameEffect::Get(1), DBConfig::WarGameEffect::Get(2)});
    }
};

TEST_F(WarEffectChoice, TakesOneChoiceAWaveWhileItsAnswerIsAwaited)
{
    Offer();
    Tap("BattleRandomEffectWindow/EffectList/#1/BtnSelect");
    Tap("BattleRandomEffectWindow/EffectList/#1/BtnSelect");
    Tap("BattleRandomEffectWindow/EffectList/#2/BtnSelect");
    const auto reported = TakeSent<Wire::U2G_WarWaveSuccess>();
    ASSERT_EQ(reported.size(), 1U) << "each report is answered, and each answer adds its effect";
    EXPECT_EQ(reported[0].effectId, 1);

    Receive(Wire::G2U_WarWaveSuccessResult{.nowWave = 1, .effectId = 1, .result = 0});
    Settle();
    EXPECT_FALSE(Exists("BattleRandomEffectWindow"));
    EXPECT_EQ(NetWarGame::sharedInstance().GetEffectCount(1), 1);

    Offer();
    Tap("BattleRandomEffectWindow/EffectList/#2/BtnSelect");
    const auto next = TakeSent<Wire::U2G_WarWaveSuccess>();
    ASSERT_EQ(next.size(), 1U) << "the next wave's window takes its own choice";
    EXPECT_EQ(next[0].effectId, 2);
}

TEST_F(BattleWindows, TheSightNarrowsAndComesBackWithinHalfASecond)
{
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    const auto mask = WindowPlayer::Node("BattleWindow")->Find("ViewMask")->GetComponent<Image>();
    const auto radius = [mask] { return mask->material()->GetFloat(Engine::PropertyIdOf("_ViewRadius")); };
    hud->sight().OnViewChanged(0.4F, false, true);
    RunSeconds(0.6);
    Screenshot("battle_hud_narrow_sight");
    EXPECT_FLOAT_EQ(radius(), 0.4F);
    // Narrowed again and then back: back is the size before the last narrowing.
    hud->sight().OnViewChanged(0.2F, false, true);
    RunSeconds(0.6);
    hud->sight().OnViewChanged(0, true, true);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(radius(), 0.4F);
    hud->sight().OnViewChanged(0, false, false);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(radius(), 1);
    EXPECT_FALSE(Exists("BattleWindow/ViewMask"));
}

TEST_F(BattleWindows, ASwitchOfWeaponsCoolsTheOthersDown)
{
    // Two weapons: the sample has one, carried twice. A switch cools the others for the global 5 s.
    const Row<DBConfig::Equip> weapon = DBConfig::Equip::Get(10101);
    scene->battleArgs()->weaponList = {weapon, weapon};
    Open(WindowIDsStatic::BattleWindow());
    EXPECT_TRUE(Exists("BattleWindow/WeaponSkillList/#1/Selected"));
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#2/Selected"));

    Tap("BattleWindow/WeaponSkillList/#2/BtnSkill");
    EXPECT_EQ(scene->weaponIndex, 1);
    EXPECT_TRUE(Exists("BattleWindow/WeaponSkillList/#2/Selected"));
    EXPECT_TRUE(Exists("BattleWindow/WeaponSkillList/#1/Mask"));
    EXPECT_EQ(TextOf("BattleWindow/WeaponSkillList/#1/CD"), "5");
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#2/CD"));

    // The weapon that cools cannot be taken up, and the one in hand does nothing.
    Tap("BattleWindow/WeaponSkillList/#1/BtnSkill");
    Tap("BattleWindow/WeaponSkillList/#2/BtnSkill");
    EXPECT_EQ(scene->weaponIndex, 1);
    RunSeconds(6);
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#1/Mask"));
    Tap("BattleWindow/WeaponSkillList/#1/BtnSkill");
    EXPECT_EQ(scene->weaponIndex, 0);
}

TEST_F(BattleWindows, OneWeaponGetsNoButtons)
{
    scene->battleArgs()->weaponList = {DBConfig::Equip::Get(10101)};
    Open(WindowIDsStatic::BattleWindow());
    EXPECT_FALSE(Exists("BattleWindow/WeaponSkillList/#1"));
}

TEST_F(BattleWindows, TheGuidedBattleStartsPausedBehindTheControlGuideOncePerAccount)
{
    OrvenKit::LocalPrefs::DeleteAll();
    scene->battleArgs()->mapId = 1000;
    Open(WindowIDsStatic::BattleWindow());
    Screenshot("battle_control_guide");
    EXPECT_TRUE(Exists("BattleWindow/ControllGuid"));
    EXPECT_FALSE(Exists("BattleWindow/ExpGuid"));
    EXPECT_TRUE(scene->isPaused());
    Tap("BattleWindow/ControllGuid/ControllGuidBtn");
    EXPECT_FALSE(Exists("BattleWindow/ControllGuid"));
    EXPECT_FALSE(scene->isPaused());
    EXPECT_TRUE(Exists("BattleWindow/ExpGuid"));
    // The first level-up ends the experience guide for good.
    Sig().Battle.LevelUp.emit();
    EXPECT_FALSE(Exists("BattleWindow/ExpGuid"));
    manager->Close(WindowIDsStatic::BattleWindow());
    Settle();

    // Done once, the guides stay away, and no other map has them.
    for (const int32_t map : {1000, 10001}) {
        SCOPED_TRACE(map);
        scene->battleArgs()->mapId = map;
        WindowIDsStatic::BattleWindow()->windowInstance().As<BattleWindow>()->guides().ShowGuid();
        EXPECT_FALSE(Exists("BattleWindow/ControllGuid"));
        EXPECT_FALSE(Exists("BattleWindow/ExpGuid"));
    }
}

TEST_F(BattleWindows, TheMapAllowsItsRerollsOfTheSkillChoice)
{
    // Map 10001 allows one reroll a battle.
    Open(WindowIDsStatic::BattleSkillWindow(), List<int32_t>{1002});
    EXPECT_TRUE(Exists("BattleSkillWindow/BtnRefresh"));
    EXPECT_TRUE(scene->isPaused());
    manager->Close(WindowIDsStatic::BattleSkillWindow());
    Settle();
    EXPECT_FALSE(scene->isPaused());
    SkillHelper::sharedInstance().advRefreshCount = 1;
    Open(WindowIDsStatic::BattleSkillWindow(), List<int32_t>{1002});
    EXPECT_FALSE(Exists("BattleSkillWindow/BtnRefresh"));
}

/// A mediation with a video always ready.
struct ReadyAdverts : Engine::Adverts {
    bool isAvailable() const override { return true; }
    bool IsRewardVideoReady(std::string_view) override { return true; }
};

TEST_F(BattleWindows, ARewardedRerollOffersThreeAfreshAndUsesUpTheMapsRerolls)
{
    Engine::Adverts::Install(std::make_unique<ReadyAdverts>());
    SkillHelper& pool = SkillHelper::sharedInstance();
    Open(WindowIDsStatic::BattleSkillWindow(), List<int32_t>{1002});
    ASSERT_TRUE(Exists("BattleSkillWindow/BtnRefresh"));
    EXPECT_FALSE(Exists("BattleSkillWindow/SkillPool/#2"));
    Tap("BattleSkillWindow/BtnRefresh");
    EXPECT_EQ(pool.advRefreshCount, 0) << "not before the video pays";
    // The pause screen that the advert brought up goes with the reward.
    Open(WindowIDsStatic::BattlePauseWindow());
    OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent reward;
    reward.type = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent::Type::RewardVideoReward;
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Invoke(reward);
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Reset();
    Settle();
    EXPECT_EQ(pool.advRefreshCount, 1);
    EXPECT_TRUE(Exists("BattleSkillWindow/SkillPool/#3"));
    EXPECT_FALSE(Exists("BattleSkillWindow/SkillPool/#4"));
    EXPECT_FALSE(Exists("BattleSkillWindow/BtnRefresh")) << "map 10001 allows one reroll";
    EXPECT_FALSE(Exists("BattlePauseWindow"));
    EXPECT_TRUE(Exists("BattleSkillWindow")) << "the choice is still to be made";

    // The next battle has its rerolls anew.
    manager->Close(WindowIDsStatic::BattleSkillWindow());
    Settle();
    pool.UnInit();
    pool.Init();
    Open(WindowIDsStatic::BattleSkillWindow(), List<int32_t>{1002});
    EXPECT_TRUE(Exists("BattleSkillWindow/BtnRefresh"));
}

TEST_F(BattleWindows, TheSkillPoolReachesTheBattleAndOpensItsWindowsThroughTheLink)
{
    BattleSkillPoolLink link(scene);
    EXPECT_EQ(link.mapId(), 10001);
    link.SetCurStatus(BattleUIStatus::RandomSkill);
    EXPECT_EQ(scene->curStatus, BattleUIStatus::RandomSkill);
    link.SetStartUpLevel(0);
    EXPECT_FALSE(scene->startUpLevel);

    List<int32_t> offer{1002, 1003};
    link.ShowSkillChoice(offer);
    offer.Clear();
    Settle();
    EXPECT_TRUE(Exists("BattleSkillWindow/SkillPool/#2"));
    Tap("BattleSkillWindow/SkillPool/#1");
    // Gone, the choice gives the interface back to the battle.
    EXPECT_EQ(scene->curStatus, BattleUIStatus::Normal);

    link.ShowSkillBox({}, {0}, {1002});
    Settle();
    EXPECT_TRUE(Exists("BattleBoxWindow"));
}

TEST_F(BattleWindows, ScoreGainsWithinAFifthOfASecondShowAsOnePopUp)
{
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    // As many pop-ups as can show at once are there from the opening: one starts at most every fifth of a second, and
    // each shows for 0.9 s. Those not shown yet are hidden, and "#n" counts the shown ones.
    const Ref<RectTransform> popUps = Node("BattleWindow/ScoreShowNode");
    ASSERT_EQ(popUps->childCount(), 6);
    hud->OnGameScroeChanged(ScoreType::kill, 5);
    RunSeconds(0.05);
    EXPECT_EQ(TextOf("BattleWindow/ScoreShowNode/ScoreItem/TxtScore"), "Kills +5");
    hud->OnGameScroeChanged(ScoreType::kill, 3);
    hud->OnGameScroeChanged(ScoreType::Boss, 4);
    RunSeconds(0.3);
    // The sum waits for a later gain, and shows with that one's label.
    hud->OnGameScroeChanged(ScoreType::Item, 1);
    EXPECT_EQ(TextOf("BattleWindow/ScoreShowNode/#2/TxtScore"), "Item +8");
    // Gains as often as they may show take the pop-ups in turn. Each has gone back by the time its turn comes again,
    // its fade played again on the third round as on the first, and no more are made.
    for (int32_t gain = 0; gain < 16; ++gain) {
        RunSeconds(0.25);
        hud->OnGameScroeChanged(ScoreType::kill, 10 + gain);
        EXPECT_EQ(TextOf(fmt::format("BattleWindow/ScoreShowNode/#{}/TxtScore", (gain + 2) % 6 + 1)),
                  fmt::format("Kills +{}", 10 + gain));
    }
    EXPECT_EQ(popUps->childCount(), 6);
}

TEST_F(BattleWindows, APopUpPutsAwayTheOneStillShowingWhereItRises)
{
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    const auto strength = [](std::string_view path) { return Node(path)->GetComponent<CanvasGroup>()->alpha(); };
    hud->ShowScore("Kills +35");
    RunSeconds(0.6);
    ASSERT_GT(strength("BattleWindow/ScoreShowNode/#1"), 0.5F) << "risen, and still showing";
    hud->ShowScore("Kills +35");
    RunSeconds(0.05);
    EXPECT_EQ(strength("BattleWindow/ScoreShowNode/#1"), 0.0F) << "not drawn under the next";
    EXPECT_GT(strength("BattleWindow/ScoreShowNode/#2"), 0.0F);
    // The one put away comes round again in its turn.
    RunSeconds(1.5);
    for (int32_t shown = 0; shown < 6; ++shown) {
        hud->ShowScore("Kills +5");
        RunSeconds(0.25);
    }
    EXPECT_EQ(Node("BattleWindow/ScoreShowNode")->childCount(), 6);
}

/// A banner that shows a longer text than any before, as a sum gains a digit, is shaped and drawn into the room that
/// its label made as the window opened, where its lists grew in the battle's frames (23 to 34 allocations a banner
/// here, the first glyphs of each kind of score among them).
TEST_F(BattleWindows, ALongerBannerThanAnyBeforeTakesNothingFromTheHeap)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    const Ref<Canvas> canvas = Canvas::RootOf(*Node("BattleWindow/ScoreShowNode"));
    ASSERT_TRUE(canvas);
    // Each shows on a banner of its own, longer than the one before.
    struct Gain {
        ScoreType type;
        int32_t score;
        std::string_view shown;
    };
    const Gain gains[] = {
        {ScoreType::kill, 5, "Kills +5"},
        {ScoreType::kill, 12, "Kills +12"},
        {ScoreType::Boss, 4096, "Boss +4096"},
        {ScoreType::Event, 735921, "Event +735921"},
        {ScoreType::Item, 98765432, "Item +98765432"},
    };
    for (size_t i = 0; i < std::size(gains); ++i) {
        RunSeconds(0.25);
        const std::string path =
            fmt::format("BattleWindow/ScoreShowNode/{}/TxtScore", i == 0 ? "ScoreItem" : fmt::format("#{}", i + 1));
        hud->OnGameScroeChanged(gains[i].type, gains[i].score);
        const Ref<UIText> label = Get<UIText>(path);
        ASSERT_TRUE(label) << path;
        // Shaped and drawn as the canvas draws it.
        const uint64_t before = Testing::AllocationCount();
        label->UpdateMesh(canvas->scaleFactor());
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << gains[i].shown;
        EXPECT_EQ(TextOf(path), gains[i].shown);
    }
}

/// What the window's opening hands to the game's threads, they take before it is open: the preferences' writing
/// thread, which the room of the experience guide's flag starts, made its file ready and took its room after the
/// opening, and the log's writing thread grew a list as it first wrote a group new to the run, each at whatever moment
/// it ran. Under load that was in the frames that followed, where a banner's count caught one of them.
TEST_F(BattleWindows, TheOpeningLeavesItsThreadsNothingToTakeFromTheHeapLater)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    // What the other threads take in a moment, which is plenty for them to do what they were handed.
    const auto takenByOthersLater = [] {
        const auto byOthers = [] { return Testing::AllocationCount() - Testing::ThreadAllocationCount(); };
        const uint64_t before = byOthers();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return byOthers() - before;
    };
    Open(WindowIDsStatic::BattleWindow());
    EXPECT_EQ(takenByOthersLater(), 0u) << "the opening";

    // Groups of the log new to the run, as the first message of a kind makes one.
    OrvenKit::LogFile& log = OrvenKit::ULogFile::sharedInstance();
    for (const std::string_view group : {"Fight", "Drops", "Waves", "Chests"}) {
        log.GLog(group, "the first line of {0}", group);
    }
    EXPECT_EQ(takenByOthersLater(), 0u) << "new groups of the log";

    // A store whose writing thread its room starts, as the guide's did, without the frames of an opening between.
    Engine::Preferences store(std::filesystem::path(Engine::Application::info().dataDir) / "room-ahead.json");
    store.MakeRoom("BattleExpGuide", 64);
    EXPECT_EQ(takenByOthersLater(), 0u) << "a store's room";
}

/// Every banner showing at once, as a quick run of kills shows them, and with the boss's bar as well, is drawn into the
/// room that the canvas's lists and the pass's list took as the window opened, where the batches and the list grew in
/// the fight's frames as more showed at once than ever before (3 to 5 allocations in the benchmark's 600 frames at 300
/// monsters; 9 and 3 here, and 8 and 1 with the room made as the window opens but each batch keeping a list of its
/// own).
TEST_F(BattleWindows, EveryBannerAtOnceIsDrawnIntoTheRoomThatTheCanvasTookAsTheWindowOpened)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    // The boss's bar, drawn once before: its images' first meshes are the boss's coming's, not the canvas's.
    const Ref<SceneObject> bossBar = BossBar(*hud);
    bossBar->SetActive(true);
    DrawOverlay();
    bossBar->SetActive(false);
    const size_t opened = DrawOverlay();
    constexpr int32_t kBanners = 6;
    // A round of short ones first: the banners' first showing wakes them, and the frame's list of behaviours grows.
    for (int32_t i = 0; i < kBanners; ++i) {
        hud->ShowScore("Kills +5");
    }
    RunSeconds(1.5);
    const std::string longest[] = {"Kills +98765432", "Boss +123456789"};
    struct Case {
        std::string_view name;
        bool withTheBoss;
    };
    for (const Case& c : {Case{"the banners", false}, Case{"and the boss's bar", true}}) {
        SCOPED_TRACE(c.name);
        const uint64_t before = Testing::AllocationCount();
        // The bar comes before the banners, in batches of its own.
        bossBar->SetActive(c.withTheBoss);
        for (int32_t i = 0; i < kBanners; ++i) {
            hud->ShowScore(longest[i % std::size(longest)]);
        }
        RunSeconds(0.1);
        const size_t drawn = DrawOverlay();
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        // Each banner puts the one before it away as it comes, so that no two are drawn over each other: the last
        // one shows.
        EXPECT_GT(drawn, opened + 4 * longest[0].size()) << "the last banner drawn";
        // All of them gone before the next case.
        RunSeconds(1.5);
    }
}

/// The boss's bar, hidden until the boss comes, is built as the window opens: its sliced pictures' meshes take their
/// room then, where the boss's arrival built them in the fight (10 allocations in that frame at 300 monsters), and a
/// bar shown again after the boss's hits builds into the same room.
TEST_F(BattleWindows, TheBossesBarShowsWithoutTheHeapAsTheBossComes)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    const Ref<SceneObject> bossBar = BossBar(*hud);
    ASSERT_FALSE(bossBar->activeSelf()) << "hidden until the boss comes";
    const size_t opened = DrawOverlay();
    for (const float hp : {1000.0f, 420.0f}) {
        SCOPED_TRACE(hp);
        const uint64_t before = Testing::AllocationCount();
        bossBar->SetActive(true);
        hud->UpdateBossHp(hp, 1000);
        const size_t drawn = DrawOverlay();
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        EXPECT_GT(drawn, opened) << "the bar drawn";
    }
}

/// The warning before a wave shows a text of its row's: the first of a fight shaped its label and grew the canvas's
/// lists in its frame (some 20 allocations at 300 monsters), and a later one with another text a few more. The window
/// shows each text of its time line ahead as it opens; what a warning takes then is its count-down's routine.
TEST_F(BattleWindows, AWarningShowsItsRowsTextsIntoTheRoomTakenAhead)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    // The two texts of the stage's warnings, the shorter first.
    constexpr int32_t kWarnings[] = {2100801, 2100802};
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    hud->warnings().ShowWarningsAhead(kWarnings);
    // Its sound has played before, as the fight's other sounds have by then.
    SFX::PostUI("alert_elite");
    DrawOverlay();
    for (const int32_t text : kWarnings) {
        SCOPED_TRACE(text);
        const uint64_t before = Testing::AllocationCount();
        hud->warnings().ShowWarning(text, 3);
        DrawOverlay();
        // Its count-down's routine: the routine's frame, its state and its place among the window's routines, whose
        // list this first routine of the test grows (the window's opening, which started none, made no room there).
        EXPECT_LE(Testing::AllocationCount() - before, 4u);
    }
}

Rect ScreenRect(std::string_view path)
{
    const Ref<RectTransform> node = Testing::WindowTest::Node(path);
    const Vector2 low = node->LocalToScreen(node->rect().min());
    const Vector2 high = node->LocalToScreen(node->rect().max());
    return Rect::MinMax(std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                        std::max(low.y, high.y));
}

TEST_F(BattleWindows, TheHudsTopHoldsWhatEachModeShowsApart)
{
    Open(WindowIDsStatic::BattleWindow());
    // A war game swaps the time and kill counters for the wave's and adds its effects button; the monster count is
    // a debugging aid that may join either.
    const std::vector<std::vector<std::string_view>> modes{
        {"Top/GameProgress", "Top/Counters/GameType2/WarKillNode", "Top/TotalScore", "BtnEffects", "BtnPause",
         "MonsterLeft"},
        {"Top/GameProgress", "Top/Counters/GameType1/TimeNode", "Top/Counters/GameType1/Kills",
         "Top/Counters/GameType1/Gold", "Top/TotalScore", "BtnPause", "MonsterLeft"},
    };
    const Ref<Transform> hud = Node("BattleWindow");
    for (const auto& shown : modes) {
        for (const std::string_view toggled : {"BtnEffects", "MonsterLeft", "Top/Counters/GameType1",
                                               "Top/Counters/GameType2", "Top/Counters/GameType2/WarKillNode"}) {
            hud->Find(toggled)->sceneObject()->SetActive(
                std::ranges::any_of(shown, [toggled](std::string_view part) { return part.starts_with(toggled); }));
        }
        Settle();
        const auto rect = [](std::string_view part) { return ScreenRect(fmt::format("BattleWindow/{}", part)); };
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(rect(shown[i]).Overlaps(rect(shown[j]))) << shown[i] << " against " << shown[j];
            }
        }
    }
}

TEST_F(BattleWindows, ScorePopUpsRiseClearOfTheNoticesAndTheCounters)
{
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    const auto screenRect = ScreenRect;
    // A gain comes while a map event is told, a wave is warned of and the boss is up: all of them show at once.
    const std::vector<std::string_view> held{
        "BattleWindow/Top",      "BattleWindow/BossNode",     "BattleWindow/EventNode",    "BattleWindow/Warning",
        "BattleWindow/HelpNode", "BattleWindow/BossDeadTips", "BattleWindow/TimelineStart"};
    for (const std::string_view path : held) {
        Node("BattleWindow")->Find(path.substr(path.find('/') + 1))->sceneObject()->SetActive(true);
    }
    hud->OnGameScroeChanged(ScoreType::kill, 90);
    Settle();
    constexpr std::string_view popUp = "BattleWindow/ScoreShowNode/ScoreItem";
    const Rect start = screenRect(popUp);
    RunSeconds(0.7);
    const Rect risen = screenRect(popUp);
    ASSERT_NE(start.y, risen.y) << "the pop-up rises";
    const Rect screen = screenRect("BattleWindow");
    for (const Rect& at : {start, risen}) {
        EXPECT_TRUE(at.y >= screen.y && at.yMax() <= screen.yMax()) << "on the screen";
        for (const std::string_view path : held) {
            EXPECT_FALSE(at.Overlaps(screenRect(path))) << path;
        }
    }
}

TEST_F(BattleWindows, AWarningOfThreeSecondsShowsForTwo)
{
    Open(WindowIDsStatic::BattleWindow());
    const auto hud = Instance<BattleWindow>(WindowIDsStatic::BattleWindow());
    hud->warnings().ShowWarning(3500045, 3);
    EXPECT_TRUE(Exists("BattleWindow/Warning"));
    EXPECT_EQ(TextOf("BattleWindow/WarningText"), "The boss is down!");
    RunSeconds(1.5);
    EXPECT_TRUE(Exists("BattleWindow/Warning"));
    RunSeconds(0.6);
    EXPECT_FALSE(Exists("BattleWindow/Warning"));
}

/// Each part of the display hears the battle's events that it answers from the window's opening to its closing, and
/// none after.
TEST_F(BattleWindows, EachPartOfTheHudAnswersTheBattlesEventsWhileItIsOpen)
{
    struct Case {
        std::string_view shown;
        std::function<void(BattleUIOpt&)> raise;
    };
    const Case cases[] = {
        {"Warning", [](BattleUIOpt& ui) { ui.onShowWarning.Invoke(3500045, 3); }},
        {"BossNode", [](BattleUIOpt& ui) { ui.onBossSpawn.Invoke(1); }},
        {"HelpNode", [](BattleUIOpt& ui) { ui.onAdItemSkillUse.Invoke(); }},
        {"ViewMask", [](BattleUIOpt& ui) { ui.onPlayerViewChanged.Invoke(0.4F, false, true); }},
        {"ScoreShowNode/ScoreItem", [](BattleUIOpt& ui) { ui.onGameScroeChanged.Invoke(ScoreType::kill, 5); }},
        {"EventNode", [](BattleUIOpt&) { BattleEvents::onMapEventActived.Invoke(0, 1); }},
        {"EventNode/EventTime", [](BattleUIOpt&) { BattleEvents::onMapEventFailedCountDown.Invoke(1, 5); }},
        {"TimelineStart", [](BattleUIOpt&) { BattleEvents::onGameWarTimeLineBegin.Invoke(1); }},
    };
    Open(WindowIDsStatic::BattleWindow());
    const Ref<Transform> hud = Node("BattleWindow");
    BattleUIOpt& ui = *BattleUIOpt::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_FALSE(Exists(fmt::format("BattleWindow/{}", c.shown)));
        c.raise(ui);
        EXPECT_TRUE(Exists(fmt::format("BattleWindow/{}", c.shown)));
    }
    manager->Close(WindowIDsStatic::BattleWindow());
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const Ref<SceneObject> node = hud->Find(c.shown)->sceneObject();
        node->SetActive(false);
        c.raise(ui);
        EXPECT_FALSE(node->activeSelf());
    }
}

/// A boss rush colours its bar anew at each box that the damage reaches, five colours in turn, with the next one under
/// the bar.
TEST_F(BattleWindows, TheBossBarTakesItsFiveColoursInTurnWithTheNextUnderIt)
{
    Open(WindowIDsStatic::BattleWindow());
    const Ref<Transform> hud = Node("BattleWindow");
    const auto bar = hud->GetComponent<BattleBossBar>();
    const auto sprite = [&hud](std::string_view path) {
        return std::string(hud->Find(path)->GetComponent<Image>()->sprite()->name());
    };
    EXPECT_EQ(sprite("BossNode/BossHp"), "battle_boss_1");
    struct Colours {
        std::string_view bar, under;
    };
    for (const Colours& c : {Colours{"battle_boss_2", "battle_boss_3"}, Colours{"battle_boss_3", "battle_boss_4"},
                             Colours{"battle_boss_4", "battle_boss_5"}, Colours{"battle_boss_5", "battle_boss_1"},
                             Colours{"battle_boss_1", "battle_boss_2"}}) {
        SCOPED_TRACE(c.bar);
        bar->TakeNextColour();
        EXPECT_EQ(sprite("BossNode/BossHp"), c.bar);
        EXPECT_EQ(sprite("BossNode/BossHpBack"), c.under);
    }
}

TEST_F(BattleWindows, TheResultShowsMinutesAndSecondsAndItsBannerOnlyForAWinOrALoss)
{
    struct Case {
        int32_t result;
        bool win, lose;
    };
    for (const Case& c : {Case{1, true, false}, Case{-1, false, true}, Case{-13, false, false}}) {
        SCOPED_TRACE(c.result);
        // 3725 s is an hour, two minutes and five seconds: the hour is dropped.
        Open(WindowIDsStatic::BattleResultWindow(), std::string("Meadow"), 42, 123456, 3725, c.result);
        EXPECT_EQ(Exists("BattleResultWindow/Win"), c.win);
        EXPECT_EQ(Exists("BattleResultWindow/Lose"), c.lose);
        EXPECT_EQ(TextOf("BattleResultWindow/BestTime"), "02:05");
        EXPECT_EQ(TextOf("BattleResultWindow/KillCount"), "42");
        // Without awards the score shows at once, and no heading waits for awards.
        EXPECT_EQ(TextOf("BattleResultWindow/GameScore"), "123.5K");
        EXPECT_FALSE(Exists("BattleResultWindow/AwardsTitle"));
        // A battle that picked up no gold has nothing to say under the map's name, and leaves no gap there.
        EXPECT_FALSE(Exists("BattleResultWindow/WinTitle"));
        manager->Close(WindowIDsStatic::BattleResultWindow());
        Settle();
    }
    // A defeat passes an empty list.
    Open(WindowIDsStatic::BattleResultWindow(), std::string("Meadow"), 42, 5000, 95, -1, List<Shared<Msg::Item>>());
    RunSeconds(2);
    Screenshot("battle_result_defeat");
    EXPECT_EQ(TextOf("BattleResultWindow/GameScore"), "5000");
    EXPECT_FALSE(Exists("BattleResultWindow/AwardsTitle"));
}

/// A window reads its texts once, when it is first made, so each language needs a run of its own.
class BattleWindowsIn : public BattleWindows, public testing::WithParamInterface<OrvenKit::Language> {
protected:
    BattleWindowsIn() { DBConfig::Language::SetCurrent(GetParam()); }
    static bool English() { return GetParam() == OrvenKit::Language::en; }
};

TEST_P(BattleWindowsIn, AWarGamesAndABossRushsResultSayWhatTheRunReached)
{
    NetWarGame::Create();
    NetWarGame::sharedInstance().GetWarInfo().m_nowWave = 5;
    struct Case {
        BattleArgs::Type type;
        std::string_view en, zh, shot;
    };
    // The fake battle has no hero, so a boss rush has dealt no damage.
    for (const Case& c : {Case{BattleArgs::Type::WarGame, "Wave reached: 5", "已到达波次：5", "war_game"},
                          Case{BattleArgs::Type::BossRush, "Damage reached: 0", "已到达伤害：0", "boss_rush"}}) {
        SCOPED_TRACE(c.en);
        scene->battleArgs()->type = c.type;
        Open(WindowIDsStatic::BattleResultWindow(), std::string("Moor"), 12, 999, 95, 1);
        EXPECT_EQ(TextOf("BattleResultWindow/WinTitle"), English() ? c.en : c.zh);
        EXPECT_EQ(TextOf("BattleResultWindow/GameScore"), c.type == BattleArgs::Type::WarGame ? "5" : "0");
        Screenshot(fmt::format("battle_result_{}_{}", c.shot, English() ? "en" : "zh"));
        manager->Close(WindowIDsStatic::BattleResultWindow());
        Settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleWindowsIn, testing::Values(OrvenKit::Language::en, OrvenKit::Language::zh));

TEST_F(BattleWindows, TheResultTakesTheSkillChoiceOfAnEndedBattleAway)
{
    NetArena::Create();
    struct Case {
        const char* result;
        std::function<void()> open;
        /// The arena's result leaves that to its ended battle, which refuses to go on.
        bool pauses;
    };
    const Case cases[] = {
        {"BattleResultWindow",
         [&] { Open(WindowIDsStatic::BattleResultWindow(), std::string("Meadow"), 42, 5000, 95, 1); }, true},
        {"ArenaFightResultWindow", [&] { Open(WindowIDsStatic::ArenaFightResultWindow(), true, 1); }, false},
        {"PartnerFightResultWindow",
         [&] { Open(WindowIDsStatic::PartnerFightResultWindow(), OrvenKit::List<int32_t>{0, 1}); }, true},
    };
    const int32_t owned = battle->hero.skills.Count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Open(WindowIDsStatic::BattleSkillWindow(), List<int32_t>{1003});
        ASSERT_TRUE(Exists("BattleSkillWindow/SkillPool/#1"));
        c.open();
        EXPECT_FALSE(Exists("BattleSkillWindow"));
        EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::Find(c.result)));
        // Nothing was chosen, and the battle stays paused under its result.
        EXPECT_EQ(battle->hero.skills.Count(), owned);
        RunSeconds(0.5);
        EXPECT_EQ(scene->isPaused(), c.pauses);
        manager->Close(WindowIDsStatic::Find(c.result));
        Settle();
    }
    NetArena::Destroy();
}

TEST_F(BattleWindows, TheResultCountsTheScoreUpAndThenDealsTheAwards)
{
    List<Shared<Msg::Item>> awards;
    for (const int32_t id : {202, 201}) {
        auto item = Engine::MakeShared<Msg::Item>();
        item->m_cfgId = id;
        item->m_num = 10;
        awards.Add(item);
    }
    Open(WindowIDsStatic::BattleResultWindow(), std::string("Meadow"), 42, 5000, 95, 1, awards);
    EXPECT_NE(TextOf("BattleResultWindow/GameScore"), "5000");
    RunSeconds(2);
    Screenshot("battle_result");
    EXPECT_EQ(TextOf("BattleResultWindow/GameScore"), "5000");
    EXPECT_TRUE(Exists("BattleResultWindow/ItemList/#2"));
    EXPECT_TRUE(Exists("BattleResultWindow/AwardsTitle"));
}

TEST_F(BattleWindows, TheExperienceBarTweensToEachGainAndRestartsAfterAFullOne)
{
    Open(WindowIDsStatic::BattleExpWindow());
    const auto exp = Instance<BattleExpWindow>(WindowIDsStatic::BattleExpWindow());
    const auto fill = [] { return WindowPlayer::Node("BattleExpWindow/Fill")->GetComponent<Image>()->fillAmount(); };
    exp->ShowExp(2, 0.5F);
    exp->ShowExp(2, 0.75F);
    // The second gain takes over from the first one's target.
    EXPECT_FLOAT_EQ(fill(), 0.5F);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(fill(), 0.75F);
    EXPECT_FALSE(Exists("BattleExpWindow/Full"));
    exp->ShowExp(2, 1);
    RunSeconds(0.2);
    EXPECT_TRUE(Exists("BattleExpWindow/Full"));
    exp->ShowExp(3, 0.25F);
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_EQ(TextOf("BattleExpWindow/Level"), "3");
}

/// The glows of a gain and of a full bar show first with the first gem and the first level, a minute or more into a
/// fight, and are drawn into meshes that the window built as it was made, where each built its first in that frame
/// (2 allocations each, at the first level's choice at 300 monsters).
TEST_F(BattleWindows, TheExperienceBarsFirstGlowsAreDrawnIntoMeshesBuiltAsItWasMade)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    Open(WindowIDsStatic::BattleWindow());
    Open(WindowIDsStatic::BattleExpWindow());
    const auto exp = Instance<BattleExpWindow>(WindowIDsStatic::BattleExpWindow());
    Tween::MakeRoom(64);
    DrawOverlay();
    struct Case {
        std::string_view glow;
        float target;
    };
    for (const Case& c : {Case{"Gain", 0.5F}, Case{"Full", 1}}) {
        SCOPED_TRACE(c.glow);
        exp->ShowExp(2, c.target);
        // The gain's glow shows while the bar fills, the full bar's once it has.
        if (c.glow == "Full") {
            RunSeconds(0.2);
        }
        ASSERT_TRUE(Exists(fmt::format("BattleExpWindow/{}", c.glow)));
        const uint64_t before = Testing::AllocationCount();
        DrawOverlay();
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        RunSeconds(0.2);
    }
}

/// A magnet draws in the gems of the whole ground, and dozens reach the hero in one frame: the bar plays its one tween
/// again at each gain, where each made a tween and the battle's stock of states ran dry (14 allocations after a later
/// magnet in a battle of 300 monsters). The bar still ends at the last gain's fill, and full after a full one.
TEST_F(BattleWindows, TheExperienceBarTakesDozensOfGainsInAFrameWithoutTheHeap)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    Open(WindowIDsStatic::BattleExpWindow());
    const auto exp = Instance<BattleExpWindow>(WindowIDsStatic::BattleExpWindow());
    const auto fill = [] { return WindowPlayer::Node("BattleExpWindow/Fill")->GetComponent<Image>()->fillAmount(); };
    // As the battle's start does, and past the bar's first fill and its first full showing.
    Tween::MakeRoom(64);
    exp->ShowExp(2, 1);
    RunSeconds(0.2);
    exp->ShowExp(2, 0.01F);
    RunSeconds(0.2);
    const uint64_t before = Testing::AllocationCount();
    for (int32_t gem = 1; gem <= 100; ++gem) {
        exp->ShowExp(2, static_cast<float>(gem) / 100);
    }
    RunSeconds(0.2);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_FLOAT_EQ(fill(), 1);
    EXPECT_TRUE(Exists("BattleExpWindow/Full"));
}

/// The experience bar closes as a chest opens and as the boss comes, over the battle's other windows: finding the
/// window that takes the focus then listed each layer's windows anew, and so did every opening and closing. The bar is
/// not prepared with the battle's other windows, and its first closing, minutes into the fight, told a fifth kind of
/// listener into a list that had room for four (1 allocation at every crowd).
TEST_F(BattleWindows, TheExperienceBarClosesOverTheBattlesWindowsWithOnlyItsRoutines)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    Open(WindowIDsStatic::BattleWindow());
    Open(WindowIDsStatic::BattleExpWindow());
    RunSeconds(0.5);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const uint64_t before = Testing::AllocationCount();
        manager->Close(WindowIDsStatic::BattleExpWindow());
        RunSeconds(0.5);
        EXPECT_LE(Testing::AllocationCount() - before, round == 0 ? 0u : 3u) << "its closing's routines";
        EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::BattleExpWindow()));
        Open(WindowIDsStatic::BattleExpWindow());
        RunSeconds(0.5);
    }
}

TEST_F(BattleWindows, ASummaryRowShowsItsDamageAndItsShare)
{
    Open(WindowIDsStatic::SkillSummaryWindow());
    // Without a hero the list is empty; its pattern shows the rows' rule.
    const Ref<Transform> pattern = WindowIDsStatic::SkillSummaryWindow()->windowInstance()->transform()->Find(
        "Panel/SkillList/Viewport/Pattern/Row");
    ASSERT_TRUE(pattern);
    const auto row = pattern->GetComponent<SkillHurt>();
    const auto text = [pattern](std::string_view part) { return pattern->Find(part)->GetComponent<UIText>()->text(); };
    struct Case {
        double hurt, total;
        const char* damage;
        const char* share;
    };
    // The share is a bar to read: its fill shows it, and it has no handle to grab.
    EXPECT_FALSE(pattern->Find("Share/Travel"));
    const Ref<Image> fill = pattern->Find("Share/Bar/Track/Fill")->GetComponent<Image>();
    for (const Case& c : {Case{300, 400, "300", "75.00%"}, Case{123456, 200000, "123.5K", "61.73%"},
                          Case{200000, 200000, "200K", "100.00%"}, Case{5000, 20000, "5000", "25.00%"}}) {
        row->Show(10021, 1, c.hurt, c.total);
        EXPECT_EQ(text("Hurt"), c.damage);
        EXPECT_EQ(text("ShareText"), c.share);
        EXPECT_FLOAT_EQ(fill->fillAmount(), static_cast<float>(c.hurt / c.total));
    }
}

TEST_F(BattleWindows, NoticesRunTheirCloseActionOnceHoweverTheyClose)
{
    int32_t closed = 0;
    const Delegate<> count([&closed] { ++closed; });
    Open(WindowIDsStatic::BuffShowWindow(), count);
    Screenshot("buff_show");
    manager->Close(WindowIDsStatic::BuffShowWindow());
    Settle();
    EXPECT_EQ(closed, 1);
    Open(WindowIDsStatic::BuffShowWindow(), count);
    Tap("BuffShowWindow/Panel/BtnClose");
    EXPECT_EQ(closed, 2);

    // A stage without a new skill to show closes its introduction at once, and the battle goes on.
    Open(WindowIDsStatic::BattleSkillDetailWindow(), Row<DBConfig::MainMaps>{}, count);
    EXPECT_FALSE(Exists("BattleSkillDetailWindow"));
    EXPECT_EQ(closed, 3);
}

TEST_F(BattleWindows, ThePauseScreenCountsOnlyWhatItHasAPictureFor)
{
    Open(WindowIDsStatic::BattleWindow());
    Tap("BattleWindow/BtnPause");
    // The task points and the kills; the sample has no row for the ticket, whose counter would be a bare number.
    EXPECT_TRUE(Exists("BattlePauseWindow/Rescoin/CoinList/#1/Icon"));
    EXPECT_TRUE(Exists("BattlePauseWindow/Rescoin/CoinList/#2/Icon"));
    EXPECT_FALSE(Exists("BattlePauseWindow/Rescoin/CoinList/#3"));
    Tap("BattlePauseWindow/Buttons/BtnGo");

    Testing::LoadSampleTables({{"Item", "id,name,icon\n200001,2000103,Item/ticket\n"}});
    Tap("BattleWindow/BtnPause");
    EXPECT_TRUE(Exists("BattlePauseWindow/Rescoin/CoinList/#3/Icon"));
    EXPECT_EQ(TextOf("BattlePauseWindow/Rescoin/CoinList/#3/Num"), "0");
}

TEST_F(BattleWindows, TheDaysBuffsLeadToTheFightOnlyWhereABattleWaitsAndCloseFromTheirCorner)
{
    // As the campaign's page tells them, once a day: nothing waits, so the button only puts them away.
    Open(WindowIDsStatic::BuffShowWindow());
    EXPECT_EQ(TextOf("BuffShowWindow/Panel/BtnClose"), "OK");
    Tap("BuffShowWindow/Panel/BtnBack");
    EXPECT_FALSE(Exists("BuffShowWindow"));

    int32_t fought = 0;
    Open(WindowIDsStatic::BuffShowWindow(), Delegate<>([&fought] { ++fought; }));
    EXPECT_EQ(TextOf("BuffShowWindow/Panel/BtnClose"), "Fight!");
    Tap("BuffShowWindow/Panel/BtnBack");
    EXPECT_EQ(fought, 1) << "the corner's close lets the battle go on as well";
}

} // namespace
} // namespace TansyGame
