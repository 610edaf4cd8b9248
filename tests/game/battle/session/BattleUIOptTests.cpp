/*
 * Drives the shared battle display and checks what it tells its subscribers and which numbers it
 * floats up. The first fixture hooks a recording listener to the display's delegates, so a test
 * calls a notify or show method, or raises a battle event, and then reads the recorded vectors.
 * The later fixtures run over the game's assets, because the floating text needs the battle font:
 * the text renderer is made first, a hit or a skill effect then asks for a number, and a frame
 * must run before the text can be queried. The fixtures share one GameWorld, so it is initialised
 * for a test and taken down after handlers or assets are released.
 */
#include "game/battle/session/BattleUIOpt.h"

#include "engine/core/DelegateTarget.h"
#include "engine/entities/EntityWorlds.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/SkillEffectTable.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteTweens.h"
#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"
#include "sprites/texts/TextBytesCache.h"
#include "sprites/texts/TextSystems.h"
#include "support/game/AssetTest.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/FakeSkillHost.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <string>
#include <tuple>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;

// The two helpers are given the same three arguments and must agree: what changes the text by
// unit, sign or critical mark sets its own bits in the key.
TEST(FTextHelper, ANumberShowsInAtMostFourCharactersUnderAKeyOfItsOwn)
{
    struct Case {
        const char* prefix;
        int64_t value;
        bool critical;
        // The limit of four characters covers the digits and the unit letter; the prefix and the
        // critical mark come on top, so "`-9999" is allowed.
        const char* text;
        // The low 16 bits hold the digits shown, bit 16 marks k and bit 17 marks m. From bit 18 up
        // stands the sign, 1 for minus and 2 for plus, and bit 23 marks a critical hit. The digits
        // never pass 9999, so they cannot run into bit 16.
        int32_t key;
    };
    // Division cuts and does not round: 999999 / 1000 shows as 999k and 998999999 / 1000000 as
    // 998m. Above that the value is capped, so 2500000000 shows 999m and not 2500m. That last
    // value is also past the range of int32, which is why the value is 64 bits wide.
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
    // The offset is random, so a single draw would prove little; a thousand draws make a range
    // that is too wide likely to show.
    for (int32_t i = 0; i < 1000; ++i) {
        const Vector2 moved = FTextHelper::RandomOffset(Vector2(10, -3));
        // The range is half open on both axes, from -0.2 up to but not including 0.2: 10 gives 9.8
        // to 10.2 and -3 gives -3.2 to -2.8.
        ASSERT_GE(moved.x, 9.8f);
        ASSERT_LT(moved.x, 10.2f);
        ASSERT_GE(moved.y, -3.2f);
        ASSERT_LT(moved.y, -2.8f);
    }
}

// Records what the delegates send, in the order it arrives, and does nothing else. It derives from
// EventTarget so that a delegate can take the object together with a member function; the same
// pair is needed again to remove it.
struct Listener : Engine::EventTarget {
    void Hp(Entity entity, float hp, float hpMax) { hps.push_back({entity, hp, hpMax}); }
    // Keeps the id alone, as the tests only ask which arrows got through.
    void Arrow(Entity, int32_t id, int32_t) { arrows.push_back(id); }
    void Score(ScoreType type, int32_t score) { scores.push_back({type, score}); }
    void Fill(int32_t skill, float total, float passed) { fills.push_back({skill, total, passed}); }
    void Cool(int32_t skill, float total, float passed) { cools.push_back({skill, total, passed}); }
    void Clip(int32_t skill, int32_t total, int32_t left) { clips.push_back({skill, total, left}); }

    // One health report: the current hit points come before the most, the reverse of the order in
    // which HealthComponent takes them.
    struct HpChange {
        Entity entity;
        float hp;
        float hpMax;
    };
    std::vector<HpChange> hps;
    std::vector<int32_t> arrows;
    std::vector<std::pair<ScoreType, int32_t>> scores;
    /// A skill's id, its whole time and what of it has passed.
    using Gauge = std::tuple<int32_t, float, float>;
    std::vector<Gauge> fills;
    std::vector<Gauge> cools;
    /// A skill's id, its bullets in all and those left.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> clips;
};

// Hooks the listener up for one test. The display is a shared instance that does not belong to the
// test, so a handler left on it would point at a listener that is gone.
class BattleUIOptTest : public Testing::KitTest {
protected:
    BattleUIOptTest()
    {
        // The world is ready before the display is fetched, and TearDown goes the other way:
        // handlers off first, then the world.
        game.Init();
        display = BattleUIOpt::sharedInstance();
        display->onEntityHpChanged.Add(&listener, &Listener::Hp);
        display->onShowItemArrow.Add(&listener, &Listener::Arrow);
        display->onGameScroeChanged.Add(&listener, &Listener::Score);
        display->onFillingBulletAction.Add(&listener, &Listener::Fill);
        display->onSkillCoolDownAction.Add(&listener, &Listener::Cool);
        display->onMissileEmit.Add(&listener, &Listener::Clip);
    }
    void TearDown() override
    {
        // Each removal mirrors an Add in the constructor. A delegate hooked there needs its line
        // here as well.
        display->onEntityHpChanged.Remove(&listener, &Listener::Hp);
        display->onShowItemArrow.Remove(&listener, &Listener::Arrow);
        display->onGameScroeChanged.Remove(&listener, &Listener::Score);
        display->onFillingBulletAction.Remove(&listener, &Listener::Fill);
        display->onSkillCoolDownAction.Remove(&listener, &Listener::Cool);
        display->onMissileEmit.Remove(&listener, &Listener::Clip);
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
    // The arguments start with the most hit points, the hit points left and whether the display
    // shows them. The boss has the third set and the hidden unit has not.
    const Entity boss = world.Create(HealthComponent(500, 200, true, false, false));
    const Entity hidden = world.Create(HealthComponent(50, 20, false, false, false));
    display->NotifyEntityHpChanged(boss);
    // This report is swallowed, because the unit's health is not shown.
    display->NotifyEntityHpChanged(hidden);
    // A death goes out even for a unit whose health is not shown. That makes it the second record,
    // and the last one.
    display->NotifyEntityDead(hidden);
    ASSERT_EQ(listener.hps.size(), 2U);
    EXPECT_EQ(listener.hps[0].entity, boss);
    EXPECT_EQ(listener.hps[0].hp, 200);
    EXPECT_EQ(listener.hps[0].hpMax, 500);
    EXPECT_EQ(listener.hps[1].entity, hidden) << "a death is told as 0 of 0";
    EXPECT_EQ(listener.hps[1].hpMax, 0);

    // A last argument of 0 raises no arrow, so 101 is dropped, while 102 with a 3 gets through.
    display->NotifyShowItemArrow(boss, 101, 0);
    display->NotifyShowItemArrow(boss, 102, 3);
    EXPECT_EQ(listener.arrows, std::vector<int32_t>{102});
}

TEST_F(BattleUIOptTest, AHitThatTheBattleReportsMovesTheHealthBarOnlyWhereTheBarFollowsHits)
{
    const Entity boss = game.world().Create(HealthComponent(500, 200, true, false, false));
    // The boss's own component allows its health to be shown, so it is the event's flag alone that
    // holds this report back.
    BattleEvents::NotifyUnitHurted({.unit = boss, .hurt = 30, .showsHealth = false});
    EXPECT_TRUE(listener.hps.empty());
    BattleEvents::NotifyUnitHurted({.unit = boss, .hurt = 30, .showsHealth = true});
    ASSERT_EQ(listener.hps.size(), 1U) << "the display hears the battle's hits for as long as it lives";
    EXPECT_EQ(listener.hps[0].entity, boss);
    // The report reads the component as it stands. The event only tells of the hurt and takes
    // nothing off, so this is 200 and not 200 - 30 = 170.
    EXPECT_EQ(listener.hps[0].hp, 200);
}

TEST_F(BattleUIOptTest, ScoreChangesReachTheDisplayAtTheNextFrameInTheirOrder)
{
    // Score changes are held until a frame runs, unlike the health reports above, which arrive
    // within the call.
    display->NotifyGameScroeChanged(ScoreType::kill, 5);
    display->NotifyGameScroeChanged(ScoreType::Event, 40);
    EXPECT_TRUE(listener.scores.empty());
    RunFrames(2);
    using Score = std::pair<ScoreType, int32_t>;
    // Two changes of different types stay two records; they are neither merged nor reordered.
    EXPECT_EQ(listener.scores, (std::vector<Score>{{ScoreType::kill, 5}, {ScoreType::Event, 40}}));
}

// A skill counts as the hero's when the entity of its host is the entity of the scene's hero. The
// test tries the same calls with no hero, with another unit's skill and with the hero's own.
TEST_F(BattleUIOptTest, OnlyTheHerosOwnSkillsFillCoolAndCountTheirBulletsOnTheButtons)
{
    const Ref<BattleScene> scene = BattleScene::Create();
    auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(), SceneObject::Create("hero")->transform(), 1);
    const auto own = MakeShared<Testing::FakeSkillHost>();
    // This match of entities is what ties the adapter to the hero; the host object itself is a
    // stand-alone fake.
    own->self = hero->entity();
    const auto other = MakeShared<Testing::FakeSkillHost>();
    other->self = game.world().Create();
    // Both adapters get the same id and flags, so the host is the only thing that can tell them
    // apart.
    const auto heros = MakeShared<SkillAdapter>(13, own, true, false);
    const auto others = MakeShared<SkillAdapter>(13, other, true, false);
    // Sends one skill through the five calls that feed the buttons, so that one run covers the
    // fill, cool and clip delegates. The 7 is the skill id that listeners receive.
    const auto show = [&](const SkillAdapter& skill) {
        display->ShowFillingUI(skill, 7, 2, 0.5F);
        display->HideFillingUI(skill, 7);
        display->ShowCoolingUI(skill, 7, 3, 1);
        display->HideCoolingUI(skill, 7);
        display->ShowMissileCount(skill, 7, 5, 4);
    };
    // Nor one of a host without a body, which a battle without a hero would take for the hero's.
    const auto bodiless = MakeShared<Testing::FakeSkillHost>();
    bodiless->self = Entity::Null;
    // The scene exists but has no hero yet, so even the adapter that later passes is kept silent
    // here.
    show(*heros);
    show(*MakeShared<SkillAdapter>(13, bodiless, true, false));
    EXPECT_TRUE(listener.fills.empty()) << "a battle without a hero has no buttons to show them on";
    // From here on the hero's entity is known, and the same adapter that was silent above gets
    // through.
    BattleSceneTestAccess::SetHero(*scene, hero);
    show(*others);
    EXPECT_TRUE(listener.fills.empty());
    EXPECT_TRUE(listener.cools.empty());
    EXPECT_TRUE(listener.clips.empty());
    show(*heros);
    using Gauges = std::vector<Listener::Gauge>;
    // Hiding has no delegate of its own: it is sent as a gauge with a total of 0 and 0 passed, so
    // each show and hide pair leaves two records.
    EXPECT_EQ(listener.fills, (Gauges{{7, 2, 0.5F}, {7, 0, 0}})) << "the reload bar shows, then hides";
    EXPECT_EQ(listener.cools, (Gauges{{7, 3, 1}, {7, 0, 0}}));
    // The bullet count has no hiding call, hence a single record of 5 in all and 4 left.
    EXPECT_EQ(listener.clips, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{7, 5, 4}}));
    // The scene gives the hero up before the fixture takes down the world in which the hero's
    // entity lives.
    BattleSceneTestAccess::SetHero(*scene, nullptr);
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

// Has no set-up of its own, because the tests differ in what must happen before the renderer is
// made. Each test therefore initialises the world itself and releases the display's assets before
// taking it down.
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
    // A second call must find the renderer that is already there. The search through the scenes
    // below would show a second one even if the display had let go of the first.
    display->InitFlutteringTextRenderer();
    EXPECT_EQ(Scenes::FindComponents<GOUtility::GOU_EntityFlutteringTextRenderer>().size(), 1U) << "found again";
    display->ReleaseAssets();
    ECS::GameWorld::sharedInstance().UnInit();
}

TEST_F(BattleUIOptFontTest, TheRoomForACrowdsNumbersReachesTheRendererMadeAfterIt)
{
    ECS::GameWorld::sharedInstance().Init();
    const Ref<BattleUIOpt> display = BattleUIOpt::sharedInstance();
    // Gathers the vertex room of the meshes below the renderer. Comparing the list with one of a
    // single element also proves that there is just one mesh.
    const auto room = [&] {
        std::vector<size_t> vertices;
        for (const Ref<MeshFilter>& filter : display->textRenderer()->GetComponentsInChildren<MeshFilter>()) {
            vertices.push_back(filter->mesh()->vertexRoom());
        }
        return vertices;
    };
    // Two and a half quads for a text and a text for two of the crowd, but never room for fewer than 512 texts, which
    // the mesh rounds up.
    struct Case {
        int32_t crowd;
        size_t vertices;
    };
    // Two and a half quads are 10 vertices a text. A crowd of 4000 needs 2000 texts and so 20000
    // vertices. A crowd of 1 falls back to 512 texts, 5120 vertices, which the mesh rounds up to
    // 8192.
    for (const Case& c : {Case{1, 8192}, Case{4000, 20000}}) {
        SCOPED_TRACE(c.crowd);
        // The room is used when the renderer is made, so it must be set before the renderer is
        // asked for.
        display->MakeRoomForTheCrowdsTexts(c.crowd);
        display->InitFlutteringTextRenderer();
        EXPECT_EQ(room(), std::vector<size_t>{c.vertices});
        // Destroyed at once, since the next round would otherwise find this renderer again and
        // read the old room.
        DestroyNow(display->textRenderer()->sceneObject());
    }
    display->ReleaseAssets();
    ECS::GameWorld::sharedInstance().UnInit();
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

/// The battle's display with the battle font, over a world of the battle's own: what it is told floats up as the
/// player reads it.
class BattleDisplayTest : public Testing::AssetTest {
protected:
    BattleDisplayTest()
    {
        Testing::LoadTables();
        game.Init();
        display = BattleUIOpt::sharedInstance();
        display->InitFlutteringTextRenderer();
    }
    void TearDown() override
    {
        // The assets go while the world still stands, and the base class takes its own things down
        // last.
        display->ReleaseAssets();
        game.UnInit();
        AssetTest::TearDown();
    }

    // A floating text with its colour. The defaulted comparison lets a whole vector be checked at
    // once for text, colour and order.
    struct Number {
        std::string text;
        Color32 color;
        bool operator==(const Number&) const = default;
    };
    /// The numbers floating up once the next frame has added what was shown, in the order they were shown.
    std::vector<Number> Floating()
    {
        // A text shown by a call becomes an entity only in the next frame; a query made straight
        // away would miss it.
        RunFrames(1);
        std::vector<Number> numbers;
        // The texts are read from the default world of the EntityWorlds service, while the units
        // that were hit are created in the world of GameWorld.
        Engine::Service<Engine::EntityWorlds>().defaultWorld()->Query<>().ForEach(
            [&](const GOUtility::TextData& text, const GOUtility::BaseColorData& color) {
                // Copied into a string, because the view points into component data that need not
                // outlive the query.
                numbers.push_back({std::string(text.Value.view()), color.Value});
            });
        return numbers;
    }
    /// A monster of 100 hit points with `hp` left, standing at (2, 3).
    Entity Monster(float hp)
    {
        // The health is not shown on a bar, yet numbers still float: the two are decided apart.
        return game.world().Create(Rook::Fix2D::Position2D({2, 3}), HealthComponent(100, hp, false, false, false),
                                   Engine::EntityBuffer<PropElementData>{});
    }

    GameWorld& game = GameWorld::sharedInstance();
    Ref<BattleUIOpt> display;
};

TEST_F(BattleDisplayTest, AnEffectFloatsWhatItGaveOrTookAndAnEffectOfNothingFloatsNoNumber)
{
    const Color32 green(216, 255, 0);
    const Color32 red(255, 56, 1);
    // An attack of 100 makes the share B easy to read: 1000 ten-thousandths of it are 10.
    const Entity host = game.world().Create(SkillPropComponent{.atk = 100});
    struct Case {
        SkillEffectType type;
        float hp;
        // The amount is multiplied by count. For Hurt, A is a flat amount and B a share of the
        // host's attack in ten-thousandths; for FixHp, A is the share of the target's most hit
        // points.
        int32_t count, A, B;
        std::vector<Number> shown;
    };
    // Worked through: 2000 ten-thousandths of 100 heal 20, but from 95 only 5 are left to heal and
    // from 100 none. Hurt takes 2 * 7 + 2 * 10 = 34. A target already at 0 takes nothing more, so
    // no number is shown for it.
    for (const Case& c : {
             // Healed by A ten-thousandths of the most, never past it.
             Case{SkillEffectType::FixHp, 50, 1, 2000, 0, {{"+20", green}}},
             Case{SkillEffectType::FixHp, 95, 1, 2000, 0, {{"+5", green}}},
             Case{SkillEffectType::FixHp, 100, 1, 2000, 0, {}},
             Case{SkillEffectType::FixHp, 50, 1, 0, 0, {}},
             // Twice 7 and twice a tenth of the host's 100 attack.
             Case{SkillEffectType::Hurt, 50, 2, 7, 1000, {{"-34", red}}},
             Case{SkillEffectType::Hurt, 50, 1, 0, 0, {}},
             Case{SkillEffectType::Hurt, 0, 1, 7, 0, {}},
         }) {
        SCOPED_TRACE(testing::Message() << static_cast<int32_t>(c.type) << " on " << c.hp << " by " << c.A);
        const Entity monster = Monster(c.hp);
        // The action is looked up by the number of its type and called directly, so no skill or
        // buff has to be set up around it.
        EffectActionOf(static_cast<int32_t>(c.type))(
            {.host = host, .target = monster, .effectId = 1, .remove = false, .count = c.count, .A = c.A, .B = c.B});
        EXPECT_EQ(Floating(), c.shown);
        // Waits past the one second a number floats. Numbers left over would be counted in the
        // next case, so the check after it stops the test.
        RunSeconds(1.5);
        ASSERT_TRUE(Floating().empty()) << "a number floats for a second";
    }
}

TEST_F(BattleDisplayTest, AHitFloatsItsNumberWhereItWasDealtAndAMonstersSpriteFlashesAndSquashes)
{
    // The scale of 2 by -2 describes a flipped sprite. The minus sign has to survive the squash.
    const Entity monster =
        game.world().Create(SSR::SpriteSheetColor{{1, 1, 1, 1}}, SSR::SpriteSheetScale{{2, -2, 1, 1}});
    const Entity hero = game.world().Create(SSR::SpriteSheetColor{{1, 1, 1, 1}});
    // Given as 255ths so that the conversion to Color32 at the end gives back whole channel
    // values.
    const Color yellow(252.0F / 255, 219.0F / 255, 0, 1);
    const Color red(1, 56.0F / 255, 1.0F / 255, 1);
    BattleEvents::NotifyUnitHurted(
        {.unit = monster, .hurt = 30.7F, .position = {2, 3}, .prefix = "", .colour = yellow, .onMonster = true});
    // onMonster is left out here, so the hero gets a number but no tween, although it has a sprite
    // colour too.
    BattleEvents::NotifyUnitHurted(
        {.unit = hero, .hurt = 12, .crit = true, .position = {0, 0}, .prefix = "-", .colour = red});
    // No frame has run yet: the tweens are put on the entity within the notifying call, while the
    // numbers still wait for a frame.
    ASSERT_TRUE(game.world().Has<SSR::TweenColorData>(monster));
    const SSR::TweenColorData& flash = game.world().Get<SSR::TweenColorData>(monster);
    EXPECT_EQ(flash.from, Vector4(4, 4, 4, 1)) << "white, four times as bright";
    EXPECT_EQ(flash.to, Vector4(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(flash.duration, 0.2F);
    ASSERT_TRUE(game.world().Has<SSR::TweenScale>(monster));
    const SSR::TweenScale& squash = game.world().Get<SSR::TweenScale>(monster);
    // The squash works on sizes without their sign: half of 2 is 1, and one and a half times 2 is
    // 3. The tween ends at 2 by 2, and only the value it goes back to has the -2 again.
    EXPECT_EQ(squash.from, Vector2(1, 3)) << "half as wide and half as tall again";
    EXPECT_EQ(squash.to, Vector2(2, 2));
    EXPECT_EQ(squash.back, Vector2(2, -2)) << "and back to the way it faced";
    EXPECT_FALSE(game.world().Has<SSR::TweenColorData>(hero)) << "only a monster's sprite flashes";
    // Cut toward zero; a critical hit carries its mark.
    EXPECT_EQ(Floating(), (std::vector<Number>{{"30", Color32(yellow)}, {"`-12", Color32(red)}}));
}

} // namespace
} // namespace TansyGame
