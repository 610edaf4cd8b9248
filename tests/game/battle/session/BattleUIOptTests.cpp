#include "game/battle/session/BattleUIOpt.h"

#include "engine/core/DelegateTarget.h"
#include "engine/scene/Scenes.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"
#include "sprites/texts/TextBytesCache.h"
#include "support/game/AssetTest.h"
#include "support/kit/KitTest.h"

#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;

TEST(FTextHelper, ANumberShowsInAtMostFourCharactersUnderAKeyOfItsOwn)
{
    struct Case {
        const char* prefix;
        int64_t value;
        bool critical;
        const char* text;
        int32_t key;
    };
    for (const Case& c : {
             Case{"", 0, false, "0", 0},
             Case{"", 9999, false, "9999", 9999},
             Case{"-", 9999, true, "`-9999", 9999 | 1 << 18 | 1 << 23},
             Case{"", 12000, false, "12k", 12 | 1 << 16},
             Case{"", 15000, false, "15k", 15 | 1 << 16},
             Case{"+", 999999, false, "+999k", 999 | 1 << 16 | 2 << 18},
             Case{"", 1000000, false, "1m", 1 | 1 << 17},
             Case{"", 998999999, false, "998m", 998 | 1 << 17},
             Case{"", 2500000000, false, "999m", 999 | 1 << 17},
             Case{"x", 7, false, "x7", 7},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FTextHelper::Text(c.prefix, c.value, c.critical), c.text);
        EXPECT_EQ(FTextHelper::Key(c.prefix, c.value, c.critical), c.key);
    }
}

TEST(FTextHelper, TheJitterStaysWithinAFifthOfAUnitOnEachAxis)
{
    for (int32_t i = 0; i < 1000; ++i) {
        const Vector2 moved = FTextHelper::RandomOffset(Vector2(10, -3));
        ASSERT_GE(moved.x, 9.8f);
        ASSERT_LT(moved.x, 10.2f);
        ASSERT_GE(moved.y, -3.2f);
        ASSERT_LT(moved.y, -2.8f);
    }
}

struct Listener : Engine::EventTarget {
    void Hp(Entity entity, float hp, float hpMax) { hps.push_back({entity, hp, hpMax}); }
    void Arrow(Entity, int32_t id, int32_t) { arrows.push_back(id); }
    void Score(ScoreType type, int32_t score) { scores.push_back({type, score}); }

    struct HpChange {
        Entity entity;
        float hp;
        float hpMax;
    };
    std::vector<HpChange> hps;
    std::vector<int32_t> arrows;
    std::vector<std::pair<ScoreType, int32_t>> scores;
};

class BattleUIOptTest : public Testing::KitTest {
protected:
    BattleUIOptTest()
    {
        game.Init();
        display = BattleUIOpt::sharedInstance();
        display->onEntityHpChanged.Add(&listener, &Listener::Hp);
        display->onShowItemArrow.Add(&listener, &Listener::Arrow);
        display->onGameScroeChanged.Add(&listener, &Listener::Score);
    }
    void TearDown() override
    {
        display->onEntityHpChanged.Remove(&listener, &Listener::Hp);
        display->onShowItemArrow.Remove(&listener, &Listener::Arrow);
        display->onGameScroeChanged.Remove(&listener, &Listener::Score);
        game.UnInit();
        KitTest::TearDown();
    }

    GameWorld& game = GameWorld::sharedInstance();
    Ref<BattleUIOpt> display;
    Listener listener;
};

TEST_F(BattleUIOptTest, OnlyWhatTheDisplayShowsIsReported)
{
    Engine::EntityWorld& world = game.world();
    const Entity boss = world.Create(HealthComponent(500, 200, true, false, false));
    const Entity hidden = world.Create(HealthComponent(50, 20, false, false, false));
    display->NotifyEntityHpChanged(boss);
    display->NotifyEntityHpChanged(hidden);
    display->NotifyEntityDead(hidden);
    ASSERT_EQ(listener.hps.size(), 2U);
    EXPECT_EQ(listener.hps[0].entity, boss);
    EXPECT_EQ(listener.hps[0].hp, 200);
    EXPECT_EQ(listener.hps[0].hpMax, 500);
    EXPECT_EQ(listener.hps[1].entity, hidden) << "a death is told as 0 of 0";
    EXPECT_EQ(listener.hps[1].hpMax, 0);

    display->NotifyShowItemArrow(boss, 101, 0);
    display->NotifyShowItemArrow(boss, 102, 3);
    EXPECT_EQ(listener.arrows, std::vector<int32_t>{102});
}

TEST_F(BattleUIOptTest, AHitThatTheBattleReportsMovesTheHealthBarOnlyWhereTheBarFollowsHits)
{
    const Entity boss = game.world().Create(HealthComponent(500, 200, true, false, false));
    BattleEvents::NotifyUnitHurted({.unit = boss, .hurt = 30, .showsHealth = false});
    EXPECT_TRUE(listener.hps.empty());
    BattleEvents::NotifyUnitHurted({.unit = boss, .hurt = 30, .showsHealth = true});
    ASSERT_EQ(listener.hps.size(), 1U) << "the display hears the battle's hits for as long as it lives";
    EXPECT_EQ(listener.hps[0].entity, boss);
    EXPECT_EQ(listener.hps[0].hp, 200);
}

TEST_F(BattleUIOptTest, ScoreChangesReachTheDisplayAtTheNextFrameInTheirOrder)
{
    display->NotifyGameScroeChanged(ScoreType::kill, 5);
    display->NotifyGameScroeChanged(ScoreType::Event, 40);
    EXPECT_TRUE(listener.scores.empty());
    RunFrames(2);
    using Score = std::pair<ScoreType, int32_t>;
    EXPECT_EQ(listener.scores, (std::vector<Score>{{ScoreType::kill, 5}, {ScoreType::Event, 40}}));
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

class BattleUIOptFontTest : public Testing::AssetTest {};

TEST_F(BattleUIOptFontTest, TheFloatingNumbersTakeTheBattleFontFromTheGamesAssetsAndOneRenderer)
{
    ECS::GameWorld::sharedInstance().Init();
    const Ref<BattleUIOpt> display = BattleUIOpt::sharedInstance();
    display->InitFlutteringTextRenderer();
    ASSERT_TRUE(display->defaultFont());
    ASSERT_TRUE(display->textRenderer());
    EXPECT_EQ(display->textRenderer()->fonts().size(), 1U);
    EXPECT_EQ(display->textRenderer()->sortingOrder(), BattleUIOpt::FLUTTER_SORTING_ORDER);
    display->InitFlutteringTextRenderer();
    EXPECT_EQ(Scenes::FindComponents<GOUtility::GOU_EntityFlutteringTextRenderer>().size(), 1U) << "found again";
    display->ReleaseAssets();
    ECS::GameWorld::sharedInstance().UnInit();
}

} // namespace
} // namespace TansyGame
