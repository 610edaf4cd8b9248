#include "devserver/wire/WarGameWire.h"
#include "engine/animation/Tween.h"
#include "engine/core/Delegate.h"
#include "engine/platform/OnlineServices.h"
#include "engine/scene/Transform.h"
#include "engine/ui/images/Image.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleSkillPoolLink.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetWarGame.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/NetShell.h"
#include "game/signals/Sig.h"
#include "game/signals/WarGameSignals.h"
#include "game/tables/Language.h"
#include "game/tables/MainMaps.h"
#include "game/tables/WarGameEffect.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/battle/ArenaBattleWindow.h"
#include "game/ui/battle/BattleExpWindow.h"
#include "game/ui/battle/BattleRandomEffectWindow.h"
#include "game/ui/battle/BattleResultWindow.h"
#include "game/ui/battle/SetUpBattleTest.h"
#include "game/ui/battle/SkillSummaryWindow.h"
#include "game/ui/widgets/UIText.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillHelper.h"
#include "game/units/skills/WarGameEffectHelper.h"
#include "support/allocations/Allocations.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Heard.h"
#include "support/game/Tables.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

using BattleWindows = Testing::SetUpBattleTest;
using BattleWindowAllocations = Testing::HeapCounted<BattleWindows>;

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
    // Six slots for the hero's active and passive skills, and three for the pets'.
    EXPECT_TRUE(Exists("BattlePauseWindow/PassiveSkillList/#6"));
    EXPECT_TRUE(Exists("BattlePauseWindow/PetSkillList/#3"));
    EXPECT_FALSE(Exists("BattlePauseWindow/PetSkillList/#4"));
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

TEST_F(BattleWindows, TheArenasPlatesEachShowTheirOwnFightersHealth)
{
    scene->battleArgs()->type = BattleArgs::Type::Arena;
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    const auto fighter = [&world](const char* name) {
        auto unit = MakeShared<PlayerUnit>();
        unit->Init(world.Create(Position2D(), PhysicsVelocity()), SceneObject::Create(name)->transform(), 101);
        return unit;
    };
    const Shared<PlayerUnit> hero = fighter("hero");
    const Shared<PlayerUnit> rival = fighter("rival");
    BattleSceneTestAccess::SetHero(*scene, hero);
    BattleSceneTestAccess::SetRival(*scene, rival);
    BattleUIOpt& ui = *BattleUIOpt::sharedInstance();
    Open(WindowIDsStatic::ArenaBattleWindow(), Delegate<>([] {}));
    ui.onEntityHpChanged.Raise(hero->entity(), 50, 200);
    EXPECT_EQ(TextOf("ArenaBattleWindow/LeftPlate/Hp/HpValue"), "25%");
    EXPECT_EQ(TextOf("ArenaBattleWindow/RightPlate/Hp/HpValue"), "100%");
    ui.onEntityHpChanged.Raise(rival->entity(), 30, 60);
    EXPECT_EQ(TextOf("ArenaBattleWindow/LeftPlate/Hp/HpValue"), "25%");
    EXPECT_EQ(TextOf("ArenaBattleWindow/RightPlate/Hp/HpValue"), "50%");
    manager->Close(WindowIDsStatic::ArenaBattleWindow());
    Settle();
    BattleSceneTestAccess::SetHero(*scene, nullptr);
    BattleSceneTestAccess::SetRival(*scene, nullptr);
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

    Sig().WarGame.WarWaveSuccess.Raise();
    Settle();
    EXPECT_FALSE(Exists("BattleRandomEffectWindow"));
    EXPECT_FALSE(scene->isPaused());
    Sig().WarGame.WarWaveSuccess.Raise();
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

TEST_F(WarEffectChoice, EachCardShowsTheLevelItsEffectIsAtAndTheOneItTakesItTo)
{
    // Effect 1 is taken up to three times, effect 3 twice.
    struct Case {
        int32_t effect;
        std::vector<int32_t> taken;
        std::string_view lv, from, to, state;
    };
    for (const Case& c : {Case{1, {}, "Lv.1", "", "", "battle_57"}, Case{1, {1}, "", "Lv.1", "Lv.2", "battle_58"},
                          Case{1, {1, 1}, "Lv.Max", "", "", "battle_58"}, Case{3, {3}, "Lv.Max", "", "", "battle_58"},
                          Case{3, {1, 1}, "Lv.1", "", "", "battle_57"}}) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << ", " << c.taken.size() << " taken");
        Receive(Wire::G2U_WarInfo{.effectId = c.taken});
        Open(WindowIDsStatic::BattleRandomEffectWindow(), 1001,
             BattleRandomEffectWindow::Effects{DBConfig::WarGameEffect::Get(c.effect)});
        constexpr std::string_view kCard = "BattleRandomEffectWindow/EffectList/#1/";
        EXPECT_EQ(TextOf(std::string(kCard) + "Lv"), c.lv);
        EXPECT_EQ(Exists(std::string(kCard) + "LevelUp"), !c.from.empty());
        if (!c.from.empty()) {
            EXPECT_EQ(TextOf(std::string(kCard) + "LevelUp/From"), c.from);
            EXPECT_EQ(TextOf(std::string(kCard) + "LevelUp/To"), c.to);
        }
        EXPECT_EQ(SpriteOf(std::string(kCard) + "State"), c.state);
        manager->Close(WindowIDsStatic::BattleRandomEffectWindow());
        Settle();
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

TEST_F(BattleWindows, TheChoiceAdvisesItsStagesSkillsUntilTheHeroReachesTheAdvisedLevel)
{
    // Stage 1001 advises Frost Nova; the sample advises below level 10.
    Testing::LoadSampleTables({{"MainMaps", "id,recommend_skill\n1001,1003"}});
    scene->battleArgs()->cfgId = 1001;
    struct Case {
        int32_t level;
        bool advised;
    };
    for (const Case c : {Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.level);
        auto hero = MakeShared<PlayerUnit>();
        hero->LevelUp(c.level);
        log.Take(BattleCache::kNoUserLine);
        BattleSceneTestAccess::SetHero(*scene, hero);
        Open(WindowIDsStatic::BattleSkillWindow(), List<int32_t>{1003, 1002});
        EXPECT_EQ(Exists("BattleSkillWindow/SkillPool/#1/CommendNode"), c.advised);
        EXPECT_FALSE(Exists("BattleSkillWindow/SkillPool/#2/CommendNode")) << "not the stage's";
        manager->Close(WindowIDsStatic::BattleSkillWindow());
        Settle();
    }
    BattleSceneTestAccess::SetHero(*scene, nullptr);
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
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(reward);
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

TEST_F(WarEffectChoice, ARewardedRedrawDealsTheCardsAgainAndUsesUpTheMapsRedraws)
{
    Engine::Adverts::Install(std::make_unique<ReadyAdverts>());
    WarGameEffectHelper& helper = WarGameEffectHelper::sharedInstance();
    helper.RandomEffect(1);
    Open(WindowIDsStatic::BattleRandomEffectWindow(), 1001, helper.GetEffects());
    ASSERT_TRUE(Exists("BattleRandomEffectWindow/BtnRefresh"));
    Tap("BattleRandomEffectWindow/BtnRefresh");
    Settle();
    EXPECT_EQ(helper.refreshCount(), 0) << "not before the video pays";
    EXPECT_TRUE(Exists("BattleRandomEffectWindow/BtnRefresh"));

    OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent reward;
    reward.type = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent::Type::RewardVideoReward;
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(reward);
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Reset();
    Settle();
    EXPECT_EQ(helper.refreshCount(), 1);
    EXPECT_FALSE(Exists("BattleRandomEffectWindow/BtnRefresh")) << "map 6001 allows one redraw";
    const int32_t dealt = helper.GetEffects().Count();
    EXPECT_EQ(Exists("BattleRandomEffectWindow/EffectList/#" + std::to_string(dealt)), dealt > 0);
    EXPECT_FALSE(Exists("BattleRandomEffectWindow/EffectList/#" + std::to_string(dealt + 1)));
    EXPECT_TRUE(Exists("BattleRandomEffectWindow")) << "the choice is still to be made";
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

TEST_F(BattleWindows, TheResultShowsMinutesAndSecondsAndItsBannerOnlyForAWinOrALoss)
{
    struct Case {
        int32_t result;
        bool win, lose;
        const char* sound;
    };
    // A refusal by the server is no win, and sounds as a loss.
    for (const Case& c : {Case{1, true, false, "battle_win"}, Case{-1, false, true, "battle_lose"},
                          Case{-13, false, false, "battle_lose"}}) {
        SCOPED_TRACE(c.result);
        Testing::Heard heard;
        // 3725 s is an hour, two minutes and five seconds: the hour is dropped.
        Open(WindowIDsStatic::BattleResultWindow(), std::string("Meadow"), 42, 123456, 3725, c.result);
        EXPECT_EQ(heard.Take(), std::multiset<std::string>{c.sound});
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
    // By their items: the gold before the gems that came first.
    EXPECT_EQ(SpriteOf("BattleResultWindow/ItemList/#1/Icon"), "gold");
    EXPECT_EQ(SpriteOf("BattleResultWindow/ItemList/#2/Icon"), "gem");
}

TEST_F(BattleWindows, TheExperienceBarTweensToEachGainAndRestartsAfterAFullOne)
{
    Open(WindowIDsStatic::BattleExpWindow());
    const auto exp = Instance<BattleExpWindow>(WindowIDsStatic::BattleExpWindow());
    const auto fill = [] { return WindowPlayer::Node("BattleExpWindow/Fill")->GetComponent<Image>()->fillAmount(); };
    exp->ShowExp(2, 0.5F);
    exp->ShowExp(2, 0.75F);
    // The second gain takes over from the first one's target. A gain glows while the bar fills to it.
    EXPECT_FLOAT_EQ(fill(), 0.5F);
    EXPECT_TRUE(Exists("BattleExpWindow/Gain"));
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(fill(), 0.75F);
    EXPECT_FALSE(Exists("BattleExpWindow/Gain"));
    EXPECT_FALSE(Exists("BattleExpWindow/Full"));
    exp->ShowExp(2, 1);
    RunSeconds(0.2);
    EXPECT_TRUE(Exists("BattleExpWindow/Full"));
    EXPECT_FALSE(Exists("BattleExpWindow/Gain"));
    // The next level's first gain puts the full bar's glow away at once.
    exp->ShowExp(3, 0.25F);
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_FALSE(Exists("BattleExpWindow/Full"));
    EXPECT_TRUE(Exists("BattleExpWindow/Gain"));
    EXPECT_EQ(TextOf("BattleExpWindow/Level"), "3");
}

/// The glows of a gain and of a full bar show first with the first gem and the first level, a minute or more into a
/// fight, and are drawn into meshes that the window built as it was made, where each built its first in that frame
/// (2 allocations each, at the first level's choice at 300 monsters).
TEST_F(BattleWindowAllocations, TheExperienceBarsFirstGlowsAreDrawnIntoMeshesBuiltAsItWasMade)
{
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
TEST_F(BattleWindowAllocations, TheExperienceBarTakesDozensOfGainsInAFrameWithoutTheHeap)
{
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
TEST_F(BattleWindowAllocations, TheExperienceBarClosesOverTheBattlesWindowsWithOnlyItsRoutines)
{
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
        int32_t type;
    };
    // The share is a bar to read: its fill shows it, and it has no handle to grab. A super skill (type 2) has its
    // own frame.
    EXPECT_FALSE(pattern->Find("Share/Travel"));
    const Ref<Image> fill = pattern->Find("Share/Bar/Track/Fill")->GetComponent<Image>();
    for (const Case& c : {Case{300, 400, "300", "75.00%", 1}, Case{123456, 200000, "123.5K", "61.73%", 2},
                          Case{200000, 200000, "200K", "100.00%", 1}, Case{5000, 20000, "5000", "25.00%", 1},
                          Case{99999, 200000, "99999", "50.00%", 2}}) {
        SCOPED_TRACE(c.damage);
        row->Show(10021, c.type, c.hurt, c.total);
        EXPECT_EQ(text("Hurt"), c.damage);
        EXPECT_EQ(text("ShareText"), c.share);
        EXPECT_FLOAT_EQ(fill->fillAmount(), static_cast<float>(c.hurt / c.total));
        EXPECT_EQ(pattern->Find("IconBox/Super")->sceneObject()->activeSelf(), c.type == 2);
        EXPECT_EQ(pattern->Find("IconBox/Normal")->sceneObject()->activeSelf(), c.type != 2);
    }
}

TEST_F(BattleWindows, AChoiceGoneLooksForTheNextLevelUpInAMoment)
{
    auto hero = MakeShared<PlayerUnit>();
    BattleSceneTestAccess::SetHero(*scene, hero);
    Open(WindowIDsStatic::BattleSkillWindow(), List<int32_t>{1002});
    battle->hero.calls.clear();
    manager->Close(WindowIDsStatic::BattleSkillWindow());
    EXPECT_TRUE(battle->hero.calls.empty());
    RunSeconds(0.5);
    EXPECT_EQ(battle->hero.calls, std::vector<std::string>{"check level-up"});
    BattleSceneTestAccess::SetHero(*scene, nullptr);
}

/// Notes the states that it is asked to go to.
struct StatesAsked final : NetShell {
    void ChangeState(GameStateId state) override { asked.push_back(state); }
    std::vector<GameStateId> asked;
};

TEST_F(BattleWindows, AnArenaResultShowsTheDamageOnRankAndGoesBackToTheLobbyOnConfirm)
{
    NetArena::Create();
    auto shell = std::make_unique<StatesAsked>();
    const StatesAsked& states = *shell;
    NetShell::Install(std::move(shell));
    Open(WindowIDsStatic::ArenaFightResultWindow(), true, 1);
    Tap("ArenaFightResultWindow/BtnRank");
    EXPECT_TRUE(Exists("SkillSummaryWindow"));
    manager->Close(WindowIDsStatic::SkillSummaryWindow());
    Settle();
    EXPECT_TRUE(states.asked.empty());
    Tap("ArenaFightResultWindow/BtnConfirm");
    EXPECT_FALSE(Exists("ArenaFightResultWindow"));
    EXPECT_EQ(states.asked, std::vector<GameStateId>{GameStateId::Lobby});
    NetArena::Destroy();
}

TEST_F(BattleWindows, ASkillsIntroductionShowsItsLeaderItsSkillAndTheSuperSkillItLeadsTo)
{
    // Stage 1005 brings in Frost Nova (group 1003) with the ranger (role 103), leading to Blizzard (group 1102).
    int32_t closed = 0;
    const Delegate<> count([&closed] { ++closed; });
    Open(WindowIDsStatic::BattleSkillDetailWindow(), DBConfig::MainMaps::Get(1005), count);
    Screenshot("skill_introduction");
    EXPECT_EQ(SpriteOf("BattleSkillDetailWindow/SkillRole"), "ranger");
    EXPECT_EQ(TextOf("BattleSkillDetailWindow/Skill1/SkillName"), "Frost Nova");
    EXPECT_EQ(TextOf("BattleSkillDetailWindow/Skill1/SkillDesc"), "Chills every foe around the hero at once.");
    EXPECT_EQ(TextOf("BattleSkillDetailWindow/SkillSuper/SkillName"), "Blizzard");
    EXPECT_EQ(TextOf("BattleSkillDetailWindow/SkillSuper/SkillDesc"), "Frost and haste become a storm that freezes.");
    const Ref<Transform> window = WindowIDsStatic::BattleSkillDetailWindow()->windowInstance()->transform();
    EXPECT_EQ(window->Find("Panel/SkillName")->GetComponent<UIText>()->text(), "Frost Nova");
    manager->Close(WindowIDsStatic::BattleSkillDetailWindow());
    Settle();
    EXPECT_EQ(closed, 1);

    // A leader and a skill without the super skill are no introduction: it closes at once.
    Testing::LoadSampleTables({{"MainMaps", "id,new_show\n1005,103 1003"}});
    Open(WindowIDsStatic::BattleSkillDetailWindow(), DBConfig::MainMaps::Get(1005), count);
    EXPECT_FALSE(Exists("BattleSkillDetailWindow"));
    EXPECT_EQ(closed, 2);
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

TEST_F(BattleWindows, GivingUpSaysWhatTheBattleLoses)
{
    NetWarGame::Create();
    struct Case {
        BattleArgs::Type type;
        std::string_view said;
    };
    for (const Case& c :
         {Case{BattleArgs::Type::Main, "Leave the battle? What you have gathered is lost."},
          Case{BattleArgs::Type::WarGame, "Leave the drill? The waves you have cleared still count."}}) {
        SCOPED_TRACE(c.said);
        scene->battleArgs()->type = c.type;
        Open(WindowIDsStatic::BattlePauseWindow());
        Tap("BattlePauseWindow/Buttons/BtnMain");
        EXPECT_EQ(TextOf("ConfirmWindow/TipsContent"), c.said);
        Tap("ConfirmWindow/Buttons/BtnNo");
        manager->Close(WindowIDsStatic::BattlePauseWindow());
        Settle();
    }
    NetWarGame::Destroy();
}

TEST_F(BattleWindows, APauseScreensEmptySlotShowsTheSkillTakenSinceWithItsStars)
{
    Open(WindowIDsStatic::BattlePauseWindow());
    EXPECT_TRUE(Exists("BattlePauseWindow/ActiveSkillList/#2/NoneSkill"));
    EXPECT_FALSE(Exists("BattlePauseWindow/ActiveSkillList/#2/StarList"));
    manager->Close(WindowIDsStatic::BattlePauseWindow());
    Settle();
    // Frost Nova at its first level, taken in the fight since.
    battle->hero.Own(10031, 1003, 1);
    SkillHelper::sharedInstance().RandomBattleSkill(1);
    Open(WindowIDsStatic::BattlePauseWindow());
    EXPECT_FALSE(Exists("BattlePauseWindow/ActiveSkillList/#2/NoneSkill"));
    EXPECT_EQ(SpriteOf("BattlePauseWindow/ActiveSkillList/#2/SkillIcon"), "frost");
    EXPECT_TRUE(Exists("BattlePauseWindow/ActiveSkillList/#2/StarList/Star1/Lit"));
    EXPECT_FALSE(Exists("BattlePauseWindow/ActiveSkillList/#2/StarList/Star2/Lit"));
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
