// A battle frame takes next to nothing from the heap once the battle is under way, kills and spawns included: what a
// frame needs is kept from the frames before, in pools, buffers that keep their items in place and lists that keep
// their room.

#include "engine/animation/Tween.h"
#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/tiles/Grid.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/images/Image.h"
#include "fix2d/simulation/DefaultSimulation.h"
#include "fix2d/simulation/GrowTo.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/MonsterSkill.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/BulletSystems.h"
#include "game/battle/world/EntitySnapshot.h"
#include "game/battle/world/GameWorld.h"
#include "game/battle/world/LifeSystems.h"
#include "game/battle/world/MonsterSkillSystems.h"
#include "game/battle/world/MonsterSystem.h"
#include "game/battle/world/UnitPositionSystems.h"
#include "game/features/stages/BattleCache.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillEffect.h"
#include "game/tables/SkillMissile.h"
#include "game/tables/SkillMonster.h"
#include "game/tables/combat/BattlefieldItem.h"
#include "game/tables/growth/RoleComexp.h"
#include "game/tables/system/Global.h"
#include "game/tools/GameSetting.h"
#include "game/tools/UISprites.h"
#include "game/ui/framework/WindowID.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/units/MissileUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Unit.h"
#include "game/units/UnitCampType.h"
#include "game/units/UnitManager.h"
#include "game/units/skills/MissileUtility.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillDefines.h"
#include "game/units/skills/SkillHelper.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/DataCache.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/VFXManager.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteSheetManager.h"
#include "sprites/sheets/SpriteSheetRenderer.h"
#include "sprites/sheets/SpriteSystems.h"
#include "sprites/sheets/SpriteTweens.h"
#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"
#include "sprites/texts/TextBytesCache.h"
#include "sprites/texts/TextSystems.h"
#include "support/allocations/Allocations.h"
#include "support/game/AssetTest.h"
#include "support/game/CrowdedStage.h"
#include "support/game/LastStageBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Ref;

constexpr int32_t kCrowd = 300;
/// Long enough for the pools and lists to reach the size that this crowd needs.
constexpr int32_t kWarmUpFrames = 600;
constexpr int32_t kCountedFrames = 300;
/// What the counted frames may take: nothing. The bundles that the caches let go of once, 10 to 20 s in, took 12 when
/// each left a record of what outlived it; the tables of monsters in a passing state (dying, shrinking from a hit) and
/// the physics' lists as each reached a new high took 26 more; new units for the hero's orbiting missiles, which never
/// ended, came to 0.44 a frame, and the copies of a template's buffers that a spawn made to 3.8.
constexpr uint64_t kAllowance = 0;

/// The last stage's monsters about the hero: just about it, and beyond the view.
constexpr Testing::MonsterRing::Kind kRingAboutTheHero{
    Testing::kLastStagesMonsters, 2, Testing::LastStageBattle::kMonsterHp, Testing::LastStageBattle::kMonsterAtk, 0};
constexpr Testing::MonsterRing::Kind kRingBeyondTheView{Testing::kLastStagesMonsters, Testing::kRingOutsideTheView,
                                                        Testing::LastStageBattle::kMonsterHp,
                                                        Testing::LastStageBattle::kMonsterAtk, 0};
/// The benchmark's largest crowd.
constexpr int32_t kRingsCrowd = 5000;

/// A blast of the hero's that reaches every monster within 10 of it.
void BlastAboutTheHero(const Testing::LastStageBattle& battle)
{
    const Entity hero = battle.scene->player()->entity();
    battle.scene->killMonsterWithRange({.host = hero,
                                        .propHost = hero,
                                        .campType = static_cast<int32_t>(UnitCampType::player),
                                        .range = 10,
                                        .damage = 1},
                                       battle.hero());
}

class BattleAllocations : public testing::Test {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

TEST_F(BattleAllocations, AFrameOfAWarmBattleAllocatesOnlyWhatIsStillKnownThoughMonstersDieAndCome)
{
    Testing::LastStageBattle battle;
    Testing::TestRun& run = battle.run;
    const Ref<BattleScene>& scene = battle.scene;
    ASSERT_TRUE(scene->player());
    // The battle's start has loaded the models of the monsters that its time-line brings, so that the first of each
    // kind, half a minute in for some, only makes its template: looking them up finds them. The boss's too (the rows
    // of layout 0), whose arrival five minutes in loaded and decoded the largest model of the stage.
    const Ref<TimeLineController> timeLine = scene->mapCtr()->curTimeLine();
    ASSERT_TRUE(timeLine);
    const uint64_t beforeLookUps = Testing::AllocationCount();
    uint64_t lookUps = 0;
    uint64_t skillPictures = 0;
    bool boss = false;
    for (const Shared<MonsterFactory>& factory : timeLine->factories()) {
        EXPECT_TRUE(BattleResource::TryGetAsset<SceneObject>(factory->monsterCfg()->ResId)) << factory->MonsterID();
        ++lookUps;
        boss = boss || factory->cfg()->Summon == 0;
        // And the pictures of a sprite monster's skills' missiles, whose first shot loaded them 30 s in and later, the
        // boss's at its first volley.
        if (MonsterFactory::IsUnitType(factory->monsterCfg()->Type)) {
            continue;
        }
        for (const int32_t skill : factory->monsterCfg()->Skill) {
            if (const auto row = DBConfig::SkillMonster::Get(skill); row && !row->SkillRes.empty()) {
                EXPECT_TRUE(BattleResource::TryGetAsset<SceneObject>(row->SkillRes)) << skill;
                ++lookUps;
                ++skillPictures;
            }
        }
    }
    EXPECT_GE(skillPictures, 2u) << "the stage's monsters that shoot";
    EXPECT_TRUE(boss);
    EXPECT_GT(lookUps, 3u);
    EXPECT_LE(Testing::AllocationCount() - beforeLookUps, lookUps) << "at most a key for each";
    battle.LearnTheSkills();
    // The battle has its effects' manager from the start, as the game does, and the skills' hits and blasts play and
    // end. Each skill gained keeps its hit's and its explosion's effects ready, as many as may play at once, where
    // their pools grew as more played at once than ever before: 327 allocations in the counted frames.
    const Ref<VFXManager> effects = VFXManager::TryGet();
    ASSERT_TRUE(effects);
    struct Kept {
        std::string_view effect;
        VfxTag tag;
    };
    const Kept kept[] = {{"Common/hit", VfxTag::Hit}, {"Common/dust", VfxTag::Explode}};
    for (const Kept& k : kept) {
        const auto pool = effects->pool()->GetPrefabPool(VFXManager::FixPath(k.effect, true));
        ASSERT_TRUE(pool) << k.effect;
        EXPECT_GE(pool->freeCount(), BattleScene::VfxCap(k.tag)) << k.effect;
    }
    int32_t framesWithHits = 0;
    const auto frame = [&] {
        battle.KeepUpTheCrowd(kCrowd);
        run.RunFrames();
        framesWithHits += effects->GetVfxTagCount(static_cast<int32_t>(VfxTag::Hit)) > 0;
    };
    for (int32_t i = 0; i < kWarmUpFrames; ++i) {
        frame();
    }

    const int32_t killsBefore = scene->monsterKilledCount();
    framesWithHits = 0;
    const uint64_t before = Testing::AllocationCount();
    for (int32_t i = 0; i < kCountedFrames; ++i) {
        frame();
    }
    const uint64_t allocations = Testing::AllocationCount() - before;
    EXPECT_GT(scene->monsterKilledCount() - killsBefore, kCountedFrames / 2) << "a battle in earnest";
    EXPECT_GT(framesWithHits, kCountedFrames / 10) << "the hits' effects playing";
    EXPECT_LT(framesWithHits, kCountedFrames) << "and ending";
    EXPECT_LE(allocations, kAllowance);
}

/// What a frame fills in proportion to the crowd has room for as large a crowd as the stage holds from the battle's
/// start, or from the first monster of a kind, where it grew to new highs in the middle of a fight before.
TEST_F(BattleAllocations, TheBattlesStartAndAKindsFirstMonsterMakeRoomForAWholeCrowd)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    const int32_t room = MonsterFactory::CrowdRoom();
    ASSERT_GE(room, DBConfig::Global::MaxMonsterLimit());
    // The first of each kind, near enough to the hero for a blast to reach.
    Testing::MonsterRing ring(kRingAboutTheHero);
    const auto kinds = static_cast<int32_t>(std::size(Testing::kLastStagesMonsters));
    const auto living = [&] { return world.Query<MonsterComponent>().Without<DeadTag>().Entities(); };
    const auto stages = static_cast<int32_t>(living().size());
    ASSERT_EQ(ring.KeepUp(stages + 2 * kinds, battle.hero()), 2 * kinds);
    battle.run.RunFrames();
    const std::vector<Entity> crowd = living();
    ASSERT_GE(crowd.size(), 3u);

    // Each kind's sheet, and so its meshes, have room for a whole crowd of it: the time line's kind from its row, and
    // the ring's, which stands for a whole crowd in any of its kinds, from the ring.
    std::vector<Entity> sheets;
    for (const Entity monster : crowd) {
        const Ref<Material> sheet = world.Get<SSR::SpriteSheetMaterial>(monster).material;
        const Entity slots = SSR::DynamicBufferManager::GetEntityBuffer(sheet);
        if (std::ranges::find(sheets, slots) != sheets.end()) {
            continue;
        }
        sheets.push_back(slots);
        EXPECT_GE(SSR::SpriteSheetManager::EntityManager().Read<SSR::SpriteIndexBuffer>(slots).capacity(), room)
            << sheet->name();
    }

    // The first monsters to die, in place or at once, find the tables of their dying made, with room for a few.
    battle.scene->mapCtr()->OnBeforeMonsterDead(crowd[0]);
    EXPECT_GE(world.RoomLike(crowd[0]), Engine::EntityTable::kRowsBeforeFollowing) << "dying in place";
    PhysicsEventManager::OnUnitDead(world, crowd[1]);
    EXPECT_GE(world.RoomLike(crowd[1]), Engine::EntityTable::kRowsBeforeFollowing) << "dying at once";

    // A burst of events raised late in the frame, one for each monster of a full crowd, beside those that wait.
    const uint64_t beforeEvents = Testing::AllocationCount();
    for (int32_t i = 0; i < DBConfig::Global::MaxMonsterLimit(); ++i) {
        BattleEvents::NotifySkillHited(0, Entity{}, Entity{}, crowd[2]);
    }
    EXPECT_EQ(Testing::AllocationCount() - beforeEvents, 0u) << "the late events of a crowd";
    battle.run.RunFrames();

    // A blast makes a hit for each monster that it reaches, in a table with room for one on each of a crowd.
    BlastAboutTheHero(battle);
    const std::vector<Entity> hits = world.Query<HitType, SkillComponent, LifeAuth>().Entities();
    ASSERT_FALSE(hits.empty());
    EXPECT_GE(world.RoomLike(hits.front()), static_cast<size_t>(room)) << "a blast's hits";
}

/// A crowd's first seconds fill what a frame fills in proportion to it, which the battle's start now makes with the
/// crowd's room, where the first seconds took it by steps: the tables of the states that much of a crowd is in (the
/// squashed, those that die of their hits, and those taken away unhit), which each jumped from their few rows to a
/// quarter of the crowd in one frame, some 42 lists; the world's list of free entities; and its commands. The states
/// that few are in at once keep their few rows, so that the room is held only where the crowd comes.
TEST_F(BattleAllocations, ACrowdsFirstSecondsFindTheirRoomMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    constexpr size_t kFew = Engine::EntityTable::kRowsBeforeFollowing;
    const auto quarter = static_cast<size_t>(MonsterFactory::CrowdRoom() / 4);
    Testing::MonsterRing ring(kRingAboutTheHero);
    const auto living = [&] { return world.Query<MonsterComponent>().Without<DeadTag>().Entities(); };
    constexpr int32_t kEach = 3 * static_cast<int32_t>(kFew);
    ring.KeepUp(static_cast<int32_t>(living().size()) + 4 * kEach, battle.hero());
    battle.run.RunFrames();
    const std::vector<Entity> crowd = living();
    ASSERT_GE(crowd.size(), size_t{4 * kEach});
    const auto some = [&](size_t from) { return std::span(crowd).subspan(from * kEach, kEach); };

    const auto squash = [&](Entity monster) {
        world.Add(monster, SSR::TweenColorData{});
        world.Add(monster, SSR::TweenScale{});
    };
    struct State {
        std::string_view what;
        std::span<const Entity> monsters;
        std::function<void(Entity)> change;
        bool crowded;
    };
    const State states[] = {
        {"hit: flashed, then squashed", some(0), squash, true},
        {"hit, then dying in place", some(1),
         [&](Entity monster) {
             squash(monster);
             battle.scene->mapCtr()->OnBeforeMonsterDead(monster);
         },
         true},
        {"taken away unhit, dying at once", some(2),
         [&](Entity monster) { PhysicsEventManager::OnUnitDead(world, monster); }, true},
        // Fewer than its few rows: a table that follows the crowd takes its quarter only once it fills them.
        {"dying in place unhit", some(3).first(kFew - 1),
         [&](Entity monster) { battle.scene->mapCtr()->OnBeforeMonsterDead(monster); }, false},
    };
    for (const State& state : states) {
        const uint64_t before = Testing::AllocationCount();
        for (const Entity monster : state.monsters) {
            state.change(monster);
        }
        const uint64_t taken = Testing::AllocationCount() - before;
        const size_t room = world.RoomLike(state.monsters.back());
        if (state.crowded) {
            EXPECT_EQ(taken, 0u) << state.what;
            EXPECT_EQ(room, quarter) << state.what;
        } else {
            EXPECT_EQ(room, kFew) << state.what;
        }
    }

    // A crowd's worth of entities made and let go, and a frame's commands for a quarter of it recorded and played.
    std::vector<Entity> made;
    for (int32_t i = 0; i < MonsterFactory::CrowdRoom(); ++i) {
        made.push_back(world.Create(Rook::Fix2D::Position2D{}));
    }
    const uint64_t before = Testing::AllocationCount();
    for (const Entity entity : std::span(made).first(quarter)) {
        world.commands().Destroy(entity);
    }
    world.commands().Playback(world);
    for (const Entity entity : std::span(made).subspan(quarter)) {
        world.Destroy(entity);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u) << "entities let go, commands recorded and played";
    EXPECT_FALSE(world.Exists(made.front()));
    EXPECT_FALSE(world.Exists(made.back()));
}

TEST_F(BattleAllocations, ACrowdsPhysicsStepsFindTheirListsRoomMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    auto& physics = world.System<Rook::Fix2D::PhysicsSystemGroup>();
    Testing::MonsterRing ring(kRingBeyondTheView);
    // The stage's crowd comes in eight spawns, each stepped at once: every step's lists reach a new high.
    const int32_t cap = DBConfig::Global::MaxMonsterLimit();
    uint64_t taken = 0;
    for (int32_t size = cap / 8; size <= cap; size += cap / 8) {
        ring.KeepUp(size, battle.hero());
        const uint64_t before = Testing::AllocationCount();
        physics.Update();
        taken += Testing::AllocationCount() - before;
    }
    EXPECT_GE(world.System<Rook::Fix2D::PhysicsWorldSystem>().PhysicsWorld.DynamicBodyCount(), cap);
    EXPECT_EQ(taken, 0u);
}

TEST_F(BattleAllocations, ACrowdThatComesAllAtOnceOntoItsRingFindsItsPairsRoomMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    auto& physics = world.System<Rook::Fix2D::PhysicsSystemGroup>();
    // The benchmark's largest crowd, on several workers, all of it in one frame.
    Testing::MonsterRing ring(kRingBeyondTheView);
    ring.MakeRoomAhead(kRingsCrowd);
    ring.KeepUp(kRingsCrowd, battle.hero());
    // The first steps, while the crowd still stands on the ring and pushes itself apart.
    uint64_t taken = 0;
    size_t mostPairs = 0;
    for (int32_t step = 0; step < 3; ++step) {
        const uint64_t before = Testing::AllocationCount();
        physics.Update();
        taken += Testing::AllocationCount() - before;
        size_t pairs = 0;
        auto& simulation = static_cast<Rook::Fix2D::DefaultSimulation&>(
            world.System<Rook::Fix2D::StepPhysicsWorldSystem>().Simulation());
        for (const Rook::Fix2D::WorkItem& item : simulation.WorkItems()) {
            pairs += item.pairs.size();
        }
        mostPairs = std::max(mostPairs, pairs);
    }
    const int32_t bodies = world.System<Rook::Fix2D::PhysicsWorldSystem>().PhysicsWorld.DynamicBodyCount();
    ASSERT_GE(bodies, kRingsCrowd);
    // Far more than the eight a body that a crowd standing about the hero has room for.
    EXPECT_GT(mostPairs, Rook::Fix2D::RoomForPairs(bodies + bodies / 4));
    EXPECT_EQ(taken, 0u);
}

/// A skill's search, and a count of the monsters about a place, list the bodies whose boxes the overlap meets before
/// they pick the living among them: that list had room for 2,000, and the benchmark's ring of 5,000 grew it in its
/// first seconds. No overlap meets more bodies than the physics world holds, and the list takes the world's room.
TEST_F(BattleAllocations, ASearchOverTheWholeCrowdFindsItsListOfBodiesWithThePhysicsWorldsRoom)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    Testing::MonsterRing ring(kRingBeyondTheView);
    ring.MakeRoomAhead(kRingsCrowd);
    ring.KeepUp(kRingsCrowd, battle.hero());
    world.System<Rook::Fix2D::PhysicsSystemGroup>().Update();
    // Far enough to take in the whole ring.
    constexpr float kWide = 4 * Testing::kRingOutsideTheView;
    const uint64_t before = Testing::AllocationCount();
    const std::vector<SearchData>& firstMet =
        GameWorld::sharedInstance().Search(battle.hero(), {1, 0}, kWide, 360, 0, 8);
    const int32_t counted = world.System<MonsterSystem>().GetMonsterCount(battle.hero(), kWide, 0);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(firstMet.size(), 8u);
    EXPECT_GT(counted, kRingsCrowd * 4 / 5) << "most of the ring";
}

/// The firsts of a fight, which come within its first seconds, find what they need made as the battle began: the
/// marker that a skill puts on its target (its sprite, made with its first use, and the tables of its clones: about 280
/// allocations at the first cast, and 15 more and its table's steps as the first is let go), a blast's hits (a new
/// table for each component given to the first, one at a time, and the crowd's room taken with it: about 130) and the
/// floating texts' table and its room (34).
TEST_F(BattleAllocations, AFightsFirstsFindWhatTheyNeedMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    Testing::MonsterRing ring(kRingAboutTheHero);
    const auto kinds = static_cast<int32_t>(std::size(Testing::kLastStagesMonsters));
    const auto living = [&] { return world.Query<MonsterComponent>().Without<DeadTag>().Entities(); };
    ASSERT_EQ(ring.KeepUp(static_cast<int32_t>(living().size()) + kinds, battle.hero()), kinds);
    // Their bodies join the physics' search with the frame after their spawn.
    battle.run.RunFrames(2);
    const std::vector<Entity> crowd = living();
    ASSERT_GE(crowd.size(), 2u);
    ASSERT_TRUE(world.Query<AimAtTag>().Entities().empty()) << "no marker before the first";
    const Ref<BattleUIOpt> display = BattleUIOpt::Current();
    ASSERT_TRUE(display && display->textRenderer());
    const auto texts = [&] { return world.Query<GOUtility::TextData>().Entities().size(); };
    ASSERT_EQ(texts(), 0u) << "no floating text before the first";

    const Entity hero = battle.scene->player()->entity();
    // Six skills whose damage is counted apart.
    std::vector<int32_t> hurting;
    std::vector<int32_t> counted;
    for (const int32_t id : DBConfig::Skill::GetKeys()) {
        const Row<DBConfig::Skill> skill = DBConfig::Skill::Get(id);
        if (skill && skill->DamagePer != 0 && hurting.size() < 6 &&
            std::ranges::find(counted, skill->DamagePer) == counted.end()) {
            counted.push_back(skill->DamagePer);
            hurting.push_back(id);
        }
    }
    ASSERT_EQ(hurting.size(), 6u);
    struct First {
        std::string_view what;
        std::function<void()> make;
        /// What shows that it was made.
        std::function<bool()> made;
        /// What is still taken: the world's list of entity slots, which the fixture's few frames have not yet grown
        /// to a fight's size, or the room of a sheet.
        uint64_t left;
    };
    const First firsts[] = {
        {"a marker on a target", [&] { battle.scene->AimAt(crowd[0], battle.hero()); },
         [&] { return world.Query<AimAtTag>().Entities().size() == 1; }, 0},
        // Let go as its target dies, it waits out its time, which the next playback of the world's commands gives it.
        {"a marker let go",
         [&] {
             GameWorld::sharedInstance().DelinkFromEntityWithTag<AimAtTag>(crowd[0]);
             world.commands().Playback(world);
         },
         [&] { return world.Query<AimAtTag, LifeAuth>().Entities().size() == 1; }, 0},
        {"a blast's hits", [&] { BlastAboutTheHero(battle); },
         [&] { return !world.Query<HitType, SkillComponent, LifeAuth>().Entities().empty(); }, 1},
        // The number over a hit monster: its table was made, with its room, by the battle's first hits.
        {"a floating text",
         [&] {
             display->textRenderer()->AddText(GOUtility::FixedText32("-120"), {0, 0, 0}, 1, Engine::Color::White(),
                                              1.25f);
         },
         [&] { return texts() == 1; }, 0},
        // The damage of each skill is counted from its first hit, in a table that made its entries' slots with it.
        {"the hero's first hurt by each of six skills",
         [&] {
             for (const int32_t skill : hurting) {
                 battle.scene->player()->OnSkillHurt(skill, hero, crowd[0], 10);
             }
         },
         [&] { return battle.scene->player()->skillHurtSummary().Count() > 1; }, 0},
        // The numbers over a crowd's hits wait for the next frame in a queue that grew by steps to the most posted at
        // once (nine steps at 1,200 monsters).
        {"the numbers over a crowd's hits in one frame",
         [&] {
             for (int32_t hit = 0; hit < MonsterFactory::CrowdRoom() / 4; ++hit) {
                 display->ShowHurtHUD("", 120, battle.hero(), Engine::Color::White(), false);
             }
         },
         [] { return true; }, 0},
        // The first drop made the tables of the items on the ground, with room for those that pile up (some 60
        // allocations), a marked item its arrow (25 with its mark's picture), and each kind's first its sheet's room
        // (its four lists). The revive's shield lies on no stage's ground, so that its sheet takes its room only at a
        // first drop, which never comes.
        {"a drop of every kind that the stage drops, a chest with its arrow among them",
         [&] {
             for (const Row<DBConfig::BattlefieldItem>& item : DBConfig::BattlefieldItem::GetAll()) {
                 if (item->id != DBConfig::Global::ReviveSkill()) {
                     battle.scene->SpawnExp(item->id, battle.hero() + Engine::Vector2{8, 0});
                 }
             }
         },
         [&] { return world.Query<ItemAuth>().Entities().size() == DBConfig::BattlefieldItem::GetAll().size() - 1; },
         0},
        // What a pickup reads the game's start-up read before any battle: an item's row, its effect's and the hero's
        // next level's.
        {"a pickup of every kind",
         [&] {
             for (const Row<DBConfig::BattlefieldItem>& item : DBConfig::BattlefieldItem::GetAll()) {
                 DBConfig::SkillEffect::Get(item->AddPara.Length() > 0 ? item->AddPara[0] : 0);
             }
             DBConfig::RoleComexp::Get(2);
         },
         [] { return true; }, 0},
        // The contacts' indexes made the slots of their entries with their first (three allocations each).
        {"a first collision and a first trigger",
         [&] {
             world.System<PhysicsColliderSystem>().DoEvent(1, crowd[0], crowd[1], {1, 0});
             world.System<PhysicsTriggerSystem>().DoEvent(1, crowd[0], crowd[1], {1, 0});
         },
         [&] {
             return world.System<PhysicsColliderSystem>().pairCount() > 0 &&
                    world.System<PhysicsTriggerSystem>().pairCount() > 0;
         },
         0},
    };
    for (const First& first : firsts) {
        const uint64_t before = Testing::AllocationCount();
        first.make();
        EXPECT_LE(Testing::AllocationCount() - before, first.left) << first.what;
        EXPECT_TRUE(first.made()) << first.what;
    }
}

/// The numbers over a crowd's hits in the busiest seconds of its fight, up to nine tenths of the crowd at once, find
/// their table and their mesh with the room of that many made as the battle begins, whichever comes first: the
/// timeline's room for its crowd or the renderer. The table made with room for 512 doubled past it, and the mesh, made
/// with 64 triangles, grew by steps in the frames that showed them.
TEST_F(BattleAllocations, ACrowdsFloatingTextsFindTheirTableAndMeshMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    const Ref<BattleUIOpt> display = BattleUIOpt::Current();
    ASSERT_TRUE(display && display->textRenderer());
    const auto texts = [&] { return world.Query<GOUtility::TextData>().Entities().size(); };
    const auto crowd = static_cast<size_t>(MonsterFactory::CrowdRoom());
    ASSERT_GE(crowd, 2048u) << "a crowd that passes the texts' first room";
    // Three glyphs each, as most of the hits' numbers are.
    const GOUtility::FixedText32 shown[] = {GOUtility::FixedText32("120"), GOUtility::FixedText32("-87"),
                                            GOUtility::FixedText32("345")};
    // The first shown puts their mesh in the picture's draw lists, whose room is another matter.
    display->textRenderer()->AddText(shown[0], {0, 0, 0}, 1, Engine::Color::White(), 1.25f);
    battle.run.RunFrames(2);
    const size_t wanted = crowd / 2 * 9 / 10;

    const uint64_t start = Testing::AllocationCount();
    for (size_t i = 0; i < wanted; ++i) {
        ASSERT_TRUE(display->textRenderer()->AddText(shown[i % std::size(shown)],
                                                     {static_cast<float>(i % 40), static_cast<float>(i / 40), 0}, 1,
                                                     Engine::Color::White(), 1.25f));
    }
    EXPECT_EQ(Testing::AllocationCount() - start, 0u) << "the texts' table";
    const uint64_t shownFrom = Testing::AllocationCount();
    battle.run.RunFrames(1);
    EXPECT_EQ(Testing::AllocationCount() - shownFrom, 0u) << "their mesh, in the frame that shows them";
    EXPECT_GE(texts(), wanted) << "all still shown";
}

/// What a battle would otherwise make in the middle of a fight, as it first needs it, is made as the battle begins:
/// the template of each kind that its time line brings, minutes in for some (about 100 allocations in the frame of the
/// kind's first), the windows of a level's and a chest's choices, which a battle entered otherwise than from the
/// lobby made from their templates as they first opened (over 8,000 for the level's), and the effects that those
/// windows and the boss's coming play.
TEST_F(BattleAllocations, TheBattlesStartMakesItsKindsTemplatesAndTheWindowsOfItsChoices)
{
    Testing::LastStageBattle battle;
    const Ref<TimeLineController> timeLine = battle.scene->mapCtr()->curTimeLine();
    ASSERT_TRUE(timeLine);
    const int32_t clock = timeLine->currentTime();
    int32_t later = 0;
    for (const Shared<MonsterFactory>& factory : timeLine->factories()) {
        if (MonsterFactory::IsUnitType(factory->monsterCfg()->Type)) {
            continue;
        }
        later += factory->startTime() > clock;
        EXPECT_TRUE(GameWorld::sharedInstance().world().Exists(factory->srcEntity())) << factory->cfg()->id;
    }
    EXPECT_GE(later, 3) << "rows that come half a minute in and later";

    for (const Ref<WindowID>& id : {WindowIDsStatic::BattleSkillWindow(), WindowIDsStatic::BattleBoxWindow(),
                                    WindowIDsStatic::GetBoxSkillWindow()}) {
        EXPECT_TRUE(id->HasWindowInstance()) << id->name();
        EXPECT_FALSE(battle.windows->IsWindowOpen(id)) << id->name();
    }
    // The effects that they and the boss's coming play are kept ready, one for each that plays at once, where the
    // first chest loaded and copied its own in the frames of its roll (some 4,000 allocations) and the boss's warning
    // its own as it showed.
    const Ref<VFXManager> effects = VFXManager::TryGet();
    ASSERT_TRUE(effects);
    struct Kept {
        std::string_view effect;
        int32_t count;
    };
    const Kept kept[] = {
        {"UI/skillbox_explode_1", 1},
        {"UI/skillbox_explode_2", 1},
        {"UI/skillbox_explode_3", 1}, // a chest's box
        {"UI/skillbar_start", 5},
        {"UI/skillbar_chose", 5}, // each of its five reels
        {"UI/skillbar_getit", 5}, // each of its prizes
        {"boss_warn", 1},         // where the boss will come
    };
    for (const Kept& k : kept) {
        const auto pool = effects->pool()->GetPrefabPool(VFXManager::FixPath(k.effect, true));
        ASSERT_TRUE(pool) << k.effect;
        EXPECT_GE(pool->freeCount(), k.count) << k.effect;
    }
}

/// The first factory of the stage's time line that `pred` takes, or none.
template <class Pred>
Shared<MonsterFactory> FindFactory(const Testing::LastStageBattle& battle, Pred pred)
{
    const Ref<TimeLineController> timeLine = battle.scene->mapCtr()->curTimeLine();
    if (!timeLine) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(timeLine->factories(), pred);
    return found != timeLine->factories().end() ? *found : nullptr;
}

/// The factory of the stage's boss row, or none.
Shared<MonsterFactory> BossFactory(const Testing::LastStageBattle& battle)
{
    return FindFactory(battle, [](const Shared<MonsterFactory>& f) { return f->cfg() && f->cfg()->Summon == 0; });
}

/// One boss of the factory's, six ahead of the hero and facing it; null unless exactly one came.
Entity SpawnBossAhead(const Testing::LastStageBattle& battle, const Shared<MonsterFactory>& factory)
{
    const MonsterEntityInfo record =
        factory->NewMonsterInfo(battle.hero() + Engine::Vector2{6, 0}, {-1, 0}, false, UnitCampType::unkown);
    std::vector<Entity> spawned;
    factory->SpawnTargets(record.monsterType, std::span(&record, 1), {}, {}, {}, &spawned);
    return spawned.size() == 1 ? spawned[0] : Entity{};
}

/// The boss comes five minutes in, the only monster of its components: its arrival made the tables that it passes
/// through as it is set up, and those of each state that it may pass through from there, hurt or dying (some 1,650
/// allocations in its frame). They are made as the battle begins, and join those that queries walk only as the boss
/// first comes to each, as they did when made at its arrival.
TEST_F(BattleAllocations, TheBossArrivesIntoTablesMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    const Shared<MonsterFactory> factory = BossFactory(battle);
    ASSERT_TRUE(factory);
    const Engine::Vector2 place = battle.hero() + Engine::Vector2{6, 0};
    const MonsterEntityInfo record = factory->NewMonsterInfo(place, {-1, 0}, false, UnitCampType::unkown);
    ASSERT_EQ(record.monsterType, 2) << "a boss drawn from the sprite sheets";
    std::vector<Entity> spawned;
    const uint64_t before = Testing::AllocationCount();
    factory->SpawnTargets(record.monsterType, std::span(&record, 1), {}, {}, {}, &spawned);
    const uint64_t taken = Testing::AllocationCount() - before;
    ASSERT_EQ(spawned.size(), 1u);
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    EXPECT_TRUE(world.Has<BossComponent>(spawned[0]));
    // What is left is the boss's skills' own entities and what hears of its coming (its arrow, its bar, its effect).
    EXPECT_LE(taken, 120u);
    // The settings that its coming reads are read already, the player's among them.
    const uint64_t beforeSettings = Testing::AllocationCount();
    DBConfig::Global::MonsterBackToDeadSpeed();
    DBConfig::Global::BossWarningTime();
    DBConfig::Global::GetPlayerScaleLimit();
    GameSetting::isScreenShake();
    EXPECT_EQ(Testing::AllocationCount() - beforeSettings, 0u) << "seven before";
    // The time line hears of it at the end of the frame: it keeps it among the living bosses, plays its arrival's
    // effect and shake, and shows its bar. Its effect, loaded as it first played, took some 460; what is left is its
    // bar's first showing in this battle without a window's picture (5; a window shows it without the heap, as
    // `BattleWindows` checks) and one not traced.
    const uint64_t beforeHeard = Testing::AllocationCount();
    battle.scene->mapCtr()->OnEntityBossSpawn(spawned[0], record.id, place, false);
    EXPECT_LE(Testing::AllocationCount() - beforeHeard, 6u);
    ASSERT_EQ(battle.scene->mapCtr()->bossEntityList().size(), 1u);
    // Its hurt and its death find their tables made, with room for a few.
    world.Add(spawned[0], SSR::TweenColorData{});
    EXPECT_GE(world.RoomLike(spawned[0]), Engine::EntityTable::kRowsBeforeFollowing) << "hurt";
    world.Add(spawned[0], DeadTag{});
    EXPECT_GE(world.RoomLike(spawned[0]), Engine::EntityTable::kRowsBeforeFollowing) << "hurt and dying";

    // The barrier about its place, made a second before it, finds the tables of its colliders made with room for them
    // all, where its some 130 colliders made four tables and grew them by steps (about 250 allocations), and the room
    // of its cells in the tile map, its colliders and their shared values made, where they took 17.
    const Ref<TilemapColliderGenerator> generator = battle.scene->tilemapColliderGenerator();
    ASSERT_TRUE(generator);
    const TArrayView<int32_t> barrier = factory->cfg()->SummonValue;
    ASSERT_EQ(barrier.Length(), 4);
    ASSERT_EQ(barrier[1], 1) << "an ellipse";
    std::vector<Entity> colliders;
    colliders.reserve(generator->CollidersOfEllipse(static_cast<float>(barrier[2]), static_cast<float>(barrier[3])));
    const uint64_t beforeBarrier = Testing::AllocationCount();
    generator->CreateTiledCollidersFromEllipse(place, static_cast<float>(barrier[2]), static_cast<float>(barrier[3]),
                                               nullptr, &colliders, 1, 1.5f, true);
    for (const Entity collider : colliders) {
        GameWorld::sharedInstance().AddLayerTagToEntity(collider, PhysicsDef::Layer::Barrier);
    }
    ASSERT_GT(colliders.size(), 40u);
    EXPECT_LE(colliders.size(), colliders.capacity()) << "no more than it makes room for";
    // At most the world's list of entity slots, which the test's few frames have not grown to a fight's size.
    EXPECT_LE(Testing::AllocationCount() - beforeBarrier, 1u);
}

/// The boss dies of the hero's hits: it stops where it stands and waits out its dying, its skills' entities are let go
/// at the end of the frame, and as it is removed the links that it was spawned with are taken off, which leaves it in
/// a table that no other monster reaches. Its end made that table, of some 42 columns, and each of its skills' entities
/// one of their own as they were let go: some 105 allocations at every crowd in the frames of its death.
TEST_F(BattleAllocations, TheBossesDeathFindsTheTablesOfItsEndMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    const Shared<MonsterFactory> factory = BossFactory(battle);
    ASSERT_TRUE(factory);
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    struct Death {
        std::string_view what;
        std::function<void(Entity)> hit;
    };
    const Death deaths[] = {
        {"unhit", [](Entity) {}},
        {"flashed", [&](Entity boss) { world.Add(boss, SSR::TweenColorData{}); }},
        {"flashed and squashed",
         [&](Entity boss) {
             world.Add(boss, SSR::TweenColorData{});
             world.Add(boss, SSR::TweenScale{});
         }},
    };
    for (const Death& death : deaths) {
        const Entity boss = SpawnBossAhead(battle, factory);
        ASSERT_FALSE(boss.IsNull()) << death.what;
        ASSERT_TRUE(world.Has<Engine::EntityBuffer<LinkedGroup>>(boss)) << "its skills link to it";
        death.hit(boss);
        std::vector<Entity> skills;
        for (const LinkedGroup& link : world.Get<Engine::EntityBuffer<LinkedGroup>>(boss)) {
            skills.push_back(link.Value);
        }
        const uint64_t before = Testing::AllocationCount();
        // As its death is presented, and its skills' entities let go at the frame's end.
        battle.scene->mapCtr()->OnBeforeMonsterDead(boss);
        world.commands().Playback(world);
        // As its dying ends and it is removed.
        world.Remove<Engine::EntityBuffer<LinkedGroup>>(boss);
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << death.what;
        EXPECT_TRUE(world.Has<LifeAuth>(boss)) << death.what;
        for (const Entity skill : skills) {
            EXPECT_TRUE(world.Has<LifeAuth>(skill)) << death.what << ": its skills let go";
            world.Destroy(skill);
        }
        world.Destroy(boss);
    }
}

/// The boss's skills fire in the seconds after it comes, the first of their kind in the battle: each shot was a clone
/// of a picture converted at the first, passing through a new table at each step of its making, and a fan of them grew
/// its last table row by row (some 630 allocations at 1,200 monsters in the 5 s after its arrival). The picture's
/// prototype, its sheet's slots and the tables are made as the battle begins, with room for what one host's casts
/// keep flying.
TEST_F(BattleAllocations, TheBossesFirstShotsFindTheirPicturesAndTablesMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    const Shared<MonsterFactory> factory = BossFactory(battle);
    ASSERT_TRUE(factory);
    const Entity boss = SpawnBossAhead(battle, factory);
    ASSERT_FALSE(boss.IsNull());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    const Engine::Vector2 place = world.Get<Rook::Fix2D::Position2D>(boss).Value;
    const float scale = world.Get<BodyScaleComponent>(boss).value;
    const auto shots = [&] {
        return world.Query<SkillTag, Layer_Tag_Projectiles, SkillPropComponent>().Entities().size();
    };

    struct Shot {
        std::string_view what;
        std::function<void()> fire;
        /// The missiles that it makes.
        size_t missiles;
    };
    const Shot firsts[] = {
        // A fan of eight rocks all round, each a missile of its own.
        {"a fan", [&] { MonsterSkill::EmitShutScatteringSkill(4, boss, false); }, 8},
        // A volley's emitter, which the volley's shots then leave one by one from where the boss stood.
        {"a volley's emitter", [&] { MonsterSkill::EmitShutLineSkill(5, boss, 5, 0.15f, false); }, 0},
        {"a volley's shots",
         [&] {
             const SkillPropComponent props = world.Get<SkillPropComponent>(boss);
             for (int32_t i = 0; i < 5; ++i) {
                 MonsterSkill::EmitShutLineMissile(5, place, {-1, 0}, scale, props);
             }
         },
         5},
    };
    ASSERT_EQ(factory->monsterCfg()->Skill.Length(), 2) << "the fan's and the volley's";
    for (const Shot& shot : firsts) {
        const size_t before = shots();
        const uint64_t allocations = Testing::AllocationCount();
        shot.fire();
        EXPECT_EQ(Testing::AllocationCount() - allocations, 0u) << shot.what;
        EXPECT_EQ(shots() - before, shot.missiles) << shot.what;
    }
}

/// The canvases' batches and draw lists made at each frame, as in a window, for as long as it lives.
struct DrawListsEachFrame {
    DrawListsEachFrame() { Engine::Service<Engine::RenderLoop>().SetBuildsListsWithoutDevice(true); }
    ~DrawListsEachFrame() { Engine::Service<Engine::RenderLoop>().SetBuildsListsWithoutDevice(false); }
    DrawListsEachFrame(const DrawListsEachFrame&) = delete;
    DrawListsEachFrame& operator=(const DrawListsEachFrame&) = delete;
};

/// A level's choice opens in the middle of a fight, the first a minute or more in, and the battle waits on it: it finds
/// its cards' pictures loaded, the tables that they read read, and the meshes of its labels and images made with their
/// room and their glyphs, shown ahead with every skill that the battle's pool may offer, where its first opening made
/// all of that in its frame (some 1,800 allocations at 300 monsters). Each opening set the cards' and the buttons'
/// handlers anew, copied the lists of the skills held into the slots' callbacks, mixed the pool into new lists and
/// listed the window's components anew (about 140 at every later choice); the window was handed a new list of its
/// arguments at every opening, and its first grew the tables of the skills held and the draw's borrowed lists.
TEST_F(BattleAllocations, ALevelsChoiceFindsItsPicturesTablesAndMeshesMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    battle.LearnTheSkills();
    const DrawListsEachFrame drawing;
    battle.run.RunFrames(2);
    const Ref<WindowID> choice = WindowIDsStatic::BattleSkillWindow();
    ASSERT_FALSE(battle.windows->IsWindowOpen(choice));
    struct Opening {
        std::string_view which;
        /// The first: the canvas's batches as the window first shows, the window's first dispatches to the listeners
        /// of each kind and the log's line (15).
        uint64_t most;
    };
    for (const Opening& opening : {Opening{"the first", 20}, Opening{"a later one", 0}}) {
        SCOPED_TRACE(opening.which);
        const uint64_t before = Testing::AllocationCount();
        SkillHelper::sharedInstance().OnLevelUp();
        battle.run.RunFrames(2);
        const uint64_t taken = Testing::AllocationCount() - before;
        ASSERT_TRUE(battle.windows->IsWindowOpen(choice));
        EXPECT_LE(taken, opening.most);
        battle.windows->Close(choice);
        battle.run.RunFrames(30);
    }
}

/// A chest opens minutes into a fight: its box rolled its reels through icons loaded, laid out and drawn for the first
/// time, its prizes' names and descriptions were shaped and their glyphs drawn, its sequences bound their properties
/// and made their tweens, its effects found their systems and grew their lists, and each box's draw and copies made
/// lists anew (501 allocations in the first, 163 in each later one). The windows show all of it ahead as the battle
/// begins, and a box's draw and the reels keep their lists.
TEST_F(BattleAllocations, AChestsFirstOpeningFindsItsReelsPrizesAndSequencesMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    const DrawListsEachFrame drawing;
    // Past the battle's first seconds, whose own firsts would count with the box's.
    battle.run.RunFrames(300);
    const Ref<WindowID> prizes = WindowIDsStatic::GetBoxSkillWindow();
    // What any chest takes: a new skill's shooter and its queue (2). The box's subscriptions as it opened and its
    // leaving them as it closed, and a skill's properties listed into a new list as it was granted, took some 7 more.
    constexpr uint64_t kAnyChest = 2;
    struct Opening {
        std::string_view which;
        /// The effects' nodes' lists of children at a new high took 2, until the box gave them the room of an effect
        /// each. The canvas's batches as the box first showed over more than ever before, the experience bar's first
        /// telling of a kind of listener as it closed and the shared lists of a dispatch's components took 6 more; each
        /// kept effect's first drawing took its quads' and its mesh's room, and the prizes' player and its records
        /// came with the first prize: some 25 more.
        uint64_t firstShowing;
    };
    for (const Opening& opening : {Opening{"the first", 0}, Opening{"a later one", 0}}) {
        SCOPED_TRACE(opening.which);
        const uint64_t before = Testing::AllocationCount();
        SkillHelper::sharedInstance().OnGetBattleBox(PlayerUnit::kFixedBattleBox);
        // The box opens, rolls its reels and hands over to its prizes, which come one after another.
        for (int32_t frame = 0; frame < 600 && !battle.windows->IsWindowOpen(prizes); ++frame) {
            battle.run.RunFrames(1);
        }
        ASSERT_TRUE(battle.windows->IsWindowOpen(prizes));
        battle.run.RunFrames(90);
        const uint64_t taken = Testing::AllocationCount() - before;
        EXPECT_LE(taken, kAnyChest + opening.firstShowing);
        battle.windows->Close(prizes);
        battle.run.RunFrames(30);
    }
}

/// Kinds that come minutes in made at their first what they needed: an event's shrine (150 s in), a monster made as a
/// unit, its template unit, the tables that its clone passes through as it is set up, and the events' table, loaded as
/// it was first read (some 430 allocations in that frame); an elite (55 and 115 s in), the prototype of its ring and
/// the tables of the ring's clone (some 90). They are made as the battle begins, and join the walked tables as the
/// first comes to each. So are the tables of each one's dying: the shrine's, as its life ends a minute after it came,
/// took some 200.
TEST_F(BattleAllocations, AKindsFirstMinutesInFindsItsTemplateAndTablesMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    const Ref<TimeLineController> timeLine = battle.scene->mapCtr()->curTimeLine();
    ASSERT_TRUE(timeLine);
    struct First {
        std::string_view what;
        int32_t type;
        /// What is left of the monster's own; the arrow that points at it, a copy of the battle window's with its
        /// picture (some 60), is made as the window opens.
        uint64_t allowance;
        /// What its dying may take, its tables aside.
        uint64_t dying;
        /// The kind, where the type does not tell it.
        int32_t monster = 0;
    };
    const First firsts[] = {
        // Its unit is cloned ahead and waits without an entity, and so does its event's object (some 85 allocations
        // before), and the unit's holder of its model's slots is made with its clone. Its model's animators listening
        // to the frame and its event's list of bosses took 4 more; the holder, and a slot's name copied as its event
        // looked the slot up, 2 more.
        {"an event's shrine", 5, 0, 0},
        // Its death shakes the screen, through a link that the game makes at start-up and this battle, which starts
        // without it, at its first shake (one).
        {"an elite with its ring", 1, 4, 1},
        // Its sheet's room, which waits for the row's first, but not its monsters' table's, which took the row's whole
        // room with the first (some 40 lists): the row of imps, 30 s in, whose kind the benchmark's ring does not
        // bring.
        {"an ordinary monster of a kind not yet seen", 0, 8, 0, 111},
    };
    for (const First& first : firsts) {
        SCOPED_TRACE(first.what);
        const auto factory = std::ranges::find_if(timeLine->factories(), [&](const Shared<MonsterFactory>& f) {
            return f->monsterCfg() && f->monsterCfg()->Type == first.type &&
                   (first.monster == 0 || f->monsterCfg()->id == first.monster);
        });
        ASSERT_NE(factory, timeLine->factories().end());
        if (MonsterFactory::IsUnitType(first.type)) {
            EXPECT_TRUE((*factory)->srcUnit()) << "the template unit, made with the battle";
        }
        const Engine::Vector2 place = battle.hero() + Engine::Vector2{6, 0};
        const MonsterEntityInfo record = (*factory)->NewMonsterInfo(place, {-1, 0}, false, UnitCampType::unkown);
        std::vector<Entity> spawned;
        spawned.reserve(1);
        const int32_t units = Unit::liveCount();
        const uint64_t before = Testing::AllocationCount();
        (*factory)->SpawnTargets(record.monsterType, std::span(&record, 1), {}, {}, {}, &spawned);
        const uint64_t taken = Testing::AllocationCount() - before;
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_TRUE(GameWorld::sharedInstance().world().Has<MonsterComponent>(spawned[0]));
        EXPECT_LE(taken, first.allowance);
        if (MonsterFactory::IsUnitType(first.type)) {
            EXPECT_EQ(Unit::liveCount(), units) << "the unit cloned ahead, waiting until now, is the one that came";
        }
        const uint64_t beforeDying = Testing::AllocationCount();
        battle.scene->mapCtr()->OnBeforeMonsterDead(spawned[0]);
        EXPECT_LE(Testing::AllocationCount() - beforeDying, first.dying) << "its dying";
        EXPECT_TRUE(GameWorld::sharedInstance().world().Has<LifeAuth>(spawned[0]));
    }
}

/// A unit cloned ahead for a kind that may never come, as a shrine minutes in, goes with its row as the battle ends,
/// its model's copy with it.
TEST_F(BattleAllocations, AUnitClonedAheadThatNoKindCameForEndsWithItsRow)
{
    Testing::LastStageBattle battle;
    const Shared<MonsterFactory> shrine = FindFactory(
        battle, [](const Shared<MonsterFactory>& f) { return f->monsterCfg() && f->monsterCfg()->Type == 5; });
    ASSERT_TRUE(shrine);
    const int32_t units = Unit::liveCount();
    const size_t objects = Engine::Objects::liveCount();
    shrine->UnInit();
    EXPECT_EQ(Unit::liveCount(), units - 1);
    EXPECT_LT(Engine::Objects::liveCount(), objects);
}

/// The row that brings sixty at a time, from 160 s, made at its first spawn the records of its sixty and their lists,
/// and grew the table that its clones wait in to be set up by steps: some 240 allocations in that frame. The records,
/// the clones' table's room and that of the borrowed lists of the clones and their sheet's slots (six, where a
/// crowd of 300 never spawned sixty at once before) are made as the battle begins.
TEST_F(BattleAllocations, ARowsFirstSpawnOfSixtyFindsItsRecordsAndItsClonesRoomMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    const Ref<TimeLineController> timeLine = battle.scene->mapCtr()->curTimeLine();
    ASSERT_TRUE(timeLine);
    const auto factory = std::ranges::max_element(timeLine->factories(), {}, [](const Shared<MonsterFactory>& f) {
        return f->cfg() && !MonsterFactory::IsUnitType(f->monsterCfg()->Type) ? f->cfg()->MonsterNum : 0;
    });
    const int32_t count = (*factory)->cfg()->MonsterNum;
    ASSERT_GE(count, 60);
    // One of them first, which takes the room of the row's share of the crowd in its table and its sheet.
    const Engine::Vector2 centre = battle.hero();
    const MonsterEntityInfo one = (*factory)->NewMonsterInfo(centre, {-1, 0}, false, UnitCampType::unkown);
    const MonsterEntityInfo* first = &one;
    (*factory)->SpawnTargets(one.monsterType, std::span(first, 1), {}, {}, {}, nullptr);
    const uint64_t before = Testing::AllocationCount();
    const std::span<const MonsterEntityInfo> records = (*factory)->RandomWithCircle(count, centre, 8, 10, 0);
    (*factory)->SpawnTargets(one.monsterType, records, {}, {}, {}, nullptr);
    // At most the world's list of entity slots, which the fixture's few frames have not yet grown to a fight's size.
    EXPECT_LE(Testing::AllocationCount() - before, 1u);
}

/// A later row's first dozens, the imps from 25 s in, each with a skill that fires a volley of one shot: the table that
/// links each one's skill to it, those of its volleys, and the one that every monster's shots end in grew by steps as
/// more came and shot at once than ever (some 20 allocations at 25 and 30 s, and 25 at 95 s at 300 monsters). They
/// take the room of the row's first spawns as the battle begins, with its sheet, and follow its monsters' table when it
/// takes the row's whole share.
TEST_F(BattleAllocations, ALaterRowsFirstDozensAndTheirVolleysFindTheirRoomMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    const Shared<MonsterFactory> factory = FindFactory(
        battle, [](const Shared<MonsterFactory>& f) { return f->monsterCfg() && f->monsterCfg()->id == 111; });
    ASSERT_TRUE(factory);
    ASSERT_EQ(factory->monsterCfg()->Skill.Length(), 1);
    const int32_t skill = factory->monsterCfg()->Skill[0];
    const int32_t spawn = factory->spawnSize();
    ASSERT_EQ(spawn, 3);
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    {
        // The borrowed lists of a spawn's clones and their slots, which a fight's first seconds grow.
        auto clones = OrvenKit::GlobalBuffer<Entity>::Get();
        auto slots = OrvenKit::GlobalBuffer<int32_t>::Get();
        for (int32_t i = 0; i < 64; ++i) {
            clones.Add(Entity{});
            slots.Add(i);
        }
    }
    std::vector<Entity> imps;
    imps.reserve(1024);
    const auto spawnOnce = [&] {
        const std::span<const MonsterEntityInfo> records = factory->GetWithCircle(spawn, battle.hero(), 9);
        factory->SpawnTargets(records[0].monsterType, records, {}, {}, {}, &imps);
    };
    const auto volleys = [&] {
        for (const Entity imp : imps) {
            MonsterSkill::UseSkill(imp, skill);
            MonsterSkill::EmitShutLineMissile(skill, world.Get<Rook::Fix2D::Position2D>(imp).Value, {-1, 0},
                                              world.Get<BodyScaleComponent>(imp).value,
                                              world.Get<SkillPropComponent>(imp));
        }
        // Each volley ends once its shots are fired.
        world.Query<DelayEmitComponent>().ForEach([&](Entity emitter, const DelayEmitComponent&) {
            world.commands().Add(emitter, LifeAuth{.lifeTime = 0, .deadCountDown = true});
        });
        world.commands().Playback(world);
    };
    // The row's first spawns, as many as its table has room for from the start, and each one's volley at once; the
    // first takes its sheet's room, which waits for the row's first spawn.
    spawnOnce();
    uint64_t before = Testing::AllocationCount();
    while (imps.size() + 2 * static_cast<size_t>(spawn) <= 64) {
        spawnOnce();
    }
    volleys();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u) << imps.size() << " imps";
    // The spawn that fills that room takes the row's whole share at once, for its skills' links too, so the next
    // dozens take nothing more.
    spawnOnce();
    before = Testing::AllocationCount();
    for (int32_t i = 0; i < 12; ++i) {
        spawnOnce();
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u) << imps.size() << " imps";
    // A dozen of them die at once, and their skills end a moment later.
    before = Testing::AllocationCount();
    for (size_t i = 0; i < 12; ++i) {
        battle.scene->mapCtr()->OnBeforeMonsterDead(imps[i]);
    }
    world.commands().Playback(world);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u) << "the first dozen to die";
}

/// The battle saves its state for a battle taken up again at each of the hero's levels and as its boss comes, in the
/// frames of the fight. The record, its key, its text and the preferences' text are written into what the last save
/// kept, where each save made them anew, with a `Value` of every member on the way; the preferences' copy of the text
/// is written over in place, and the file is written by their own thread, which logs the save's line there. The stored
/// text is as it was.
TEST_F(BattleAllocations, ABattlesSaveWritesItsRecordIntoWhatTheLastSaveKept)
{
    Testing::LastStageBattle battle;
    battle.LearnTheSkills();
    auto& prefs = Engine::Service<Engine::Preferences>();
    // The saves a moment apart are one; the battle's frames go on between them.
    for (int32_t i = 0; i < 2; ++i) {
        BattleScene::SaveResumeRecord();
        prefs.Flush();
        battle.run.RunFrames();
    }
    EXPECT_GE(battle.run.log.Take(BattleCache::kSavedLine), 1);
    const uint64_t before = Testing::ThreadAllocationCount();
    BattleScene::SaveResumeRecord();
    prefs.Flush();
    // The text's copy, the draft's path and folder and the log's line took 9. The line is the writing thread's now.
    EXPECT_EQ(Testing::ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(battle.run.log.Take(BattleCache::kSavedLine), 1) << "logged once its write is done";

    const std::string stored = prefs.GetString(BattleCache::GetCacheKey());
    const BattleCache record = BattleCache::FromJson(stored);
    EXPECT_EQ(record.ToJson(), stored);
    // And it is on the disk, as the next start reads it.
    const std::filesystem::path file = std::filesystem::path(Engine::Application::info().dataDir) / "preferences.json";
    EXPECT_EQ(Engine::Preferences(file).GetString(BattleCache::GetCacheKey()), stored);
    EXPECT_EQ(record.skillList.size(), std::size(Testing::LastStageBattle::kSkills));
    EXPECT_EQ(record.mapType, static_cast<int32_t>(BattleArgs::Type::Main));

    // A write that fails, a folder where the file goes, is logged with the battle's line and the failure's text.
    prefs.SetInt("a change", 1);
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    battle.run.RunFrames();
    BattleScene::SaveResumeRecord();
    EXPECT_THROW(prefs.Flush(), std::filesystem::filesystem_error);
    EXPECT_EQ(battle.run.log.Take(std::string(BattleCache::kSaveFailedLine) + "filesystem error: cannot replace"), 1);
    EXPECT_EQ(battle.run.log.Take(BattleCache::kSavedLine), 0);

    // While the writes go on failing, the line is not written again; after a write that succeeds, it is.
    const auto saveAgain = [&](int32_t change, bool fails) {
        prefs.SetInt("a change", change);
        battle.run.RunFrames();
        BattleScene::SaveResumeRecord();
        if (fails) {
            EXPECT_THROW(prefs.Flush(), std::filesystem::filesystem_error);
        } else {
            prefs.Flush();
        }
    };
    for (int32_t change = 2; change <= 4; ++change) {
        saveAgain(change, true);
    }
    EXPECT_EQ(battle.run.log.Take(BattleCache::kSaveFailedLine), 0) << "three more failures, told once already";
    std::filesystem::remove(file);
    saveAgain(5, false);
    EXPECT_GE(battle.run.log.Take(BattleCache::kSavedLine), 1);
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    saveAgain(6, true);
    EXPECT_EQ(battle.run.log.Take(std::string(BattleCache::kSaveFailedLine) + "filesystem error: cannot replace"), 1);
    std::filesystem::remove(file);
}

/// The battle's first save, at the hero's first level, made the room of its record's lists, of its text's writer and
/// of the preferences' copies of the text in the frame of the level's choice: some thirty allocations. The battle's
/// start makes them, with room for a record longer than a battle gathers, so that the first save takes nothing either.
/// A battle's first save, in a battle whose start made its room: `earlier` as after an earlier battle, which leaves the
/// empty text in its key as it ends, or else in a player's first battle, where the key is not stored yet and its first
/// save added the key, its text and its entry (three allocations).
void SaveFirstIntoTheRoomMadeAsTheBattleBegins(bool earlier)
{
    Testing::LastStageBattle battle;
    battle.LearnTheSkills();
    auto& prefs = Engine::Service<Engine::Preferences>();
    if (earlier) {
        prefs.SetString(BattleCache::GetCacheKey(), "");
    } else {
        prefs.DeleteKey(BattleCache::GetCacheKey());
    }
    // The battle's start makes the room again, as it does when it begins.
    BattleCache::MakeRoom();
    prefs.Flush();
    ASSERT_EQ(prefs.HasKey(BattleCache::GetCacheKey()), earlier) << "the room stores nothing";
    battle.run.RunFrames();

    const uint64_t before = Testing::ThreadAllocationCount();
    BattleScene::SaveResumeRecord();
    EXPECT_EQ(Testing::ThreadAllocationCount() - before, 0u);
    prefs.Flush();
    EXPECT_EQ(battle.run.log.Take(BattleCache::kSavedLine), 1);
    const std::string stored = prefs.GetString(BattleCache::GetCacheKey());
    EXPECT_EQ(BattleCache::FromJson(stored).skillList.size(), std::size(Testing::LastStageBattle::kSkills));
    const std::filesystem::path file = std::filesystem::path(Engine::Application::info().dataDir) / "preferences.json";
    EXPECT_EQ(Engine::Preferences(file).GetString(BattleCache::GetCacheKey()), stored) << "on the disk, whole";
}

TEST_F(BattleAllocations, ABattlesFirstSaveFindsItsRoomMadeAsTheBattleBegins)
{
    SaveFirstIntoTheRoomMadeAsTheBattleBegins(true);
}

TEST_F(BattleAllocations, APlayersFirstBattlesFirstSaveFindsItsKeysEntryMadeAsTheBattleBegins)
{
    SaveFirstIntoTheRoomMadeAsTheBattleBegins(false);
}

/// Each run starts its clock again, and two runs that play alike save at the same tick: a save's throttle kept past its
/// run dropped the second run's first save as made a moment after the first's.
TEST_F(BattleAllocations, ABattlesFirstSaveInANewRunIsMadeAtTheTickOfTheLastRunsSave)
{
    SaveFirstIntoTheRoomMadeAsTheBattleBegins(true);
    SaveFirstIntoTheRoomMadeAsTheBattleBegins(false);
}

/// A line logged in a frame, as the boss's coming logs five, is formatted into an entry that the log keeps and queued
/// in its group's kept text, and the writing thread writes it through lists that keep their room: each line took five
/// to eight allocations, its message, its time's and frame's texts, its queued entry and the test's capture of it.
TEST_F(BattleAllocations, ALineLoggedInAFrameTakesNothingFromTheHeap)
{
    Testing::LastStageBattle battle;
    OrvenKit::LogFile& log = OrvenKit::ULogFile::sharedInstance();
    const auto logLines = [&log](int32_t round) {
        log.Log("等待小怪退场，首领将至");
        log.Log("round {0}: the boss {1} comes at {2:f1} s, at {3}", round, 20001, 290.5f, Engine::Vector2Int{-12, 44});
        log.GLog("@Boss", "a tagged line, in the default file");
        log.GLog("Boss", "a line of a group of its own, round {0}", round);
    };
    for (int32_t round = 0; round < 2; ++round) {
        logLines(round);
        log.Flush();
    }
    // All threads: the log's own writes its files meanwhile.
    const uint64_t before = Testing::AllocationCount();
    for (int32_t round = 2; round < 6; ++round) {
        logLines(round);
    }
    log.Flush();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);

    // The lines are written as they were.
    const std::string own = Engine::Files::ReadText(log.GetLogFilePath("Boss"));
    EXPECT_NE(own.find("\na line of a group of its own, round 5\n\n"), std::string::npos);
    const std::string text = Engine::Files::ReadText(log.GetLogFilePath());
    EXPECT_NE(text.find("\nround 5: the boss 20001 comes at 290.5 s, at (-12, 44)\n\n"), std::string::npos);
    EXPECT_NE(text.find(" (frame:"), std::string::npos) << "the main thread's lines in play name their frame";
    EXPECT_EQ(battle.run.log.Take("[Boss] a tagged line, in the default file"), 6);
}

/// A kind's sheet takes room for as many of it as its row of the time line may hold at once: the whole crowd for a row
/// that spawns without end, a few for a row that brings a few now and then, where each kind took the whole crowd's.
TEST_F(BattleAllocations, AKindsSheetHasTheRoomOfItsRowsShareOfTheCrowd)
{
    Testing::LastStageBattle battle;
    const Ref<TimeLineController> timeLine = battle.scene->mapCtr()->curTimeLine();
    ASSERT_TRUE(timeLine);
    const int32_t crowd = MonsterFactory::CrowdRoom();
    const auto roomOf = [](Entity templateEntity) {
        const Ref<Material> sheet =
            GameWorld::sharedInstance().world().Get<SSR::SpriteSheetMaterial>(templateEntity).material;
        return SSR::SpriteSheetManager::EntityManager()
            .Read<SSR::SpriteIndexBuffer>(SSR::DynamicBufferManager::GetEntityBuffer(sheet))
            .capacity();
    };
    struct Case {
        int32_t row;
        /// The least room, and the most.
        int32_t least;
        int32_t most;
        /// Whether the sheet has it before the row's first spawn, as a small share does: the imps' first spawn, 25 s
        /// in, grew their sheet and its meshes in its frame.
        bool ahead;
    };
    const Case cases[] = {
        {1000501, crowd, crowd, false},      // 6 a second for 280 s: more than the stage holds
        {1000502, 3 * 126, crowd / 2, true}, // 3 every 2 s for 250 s, and a quarter more for the dying: 512
        {1000503, 1, 16 + 64, true},         // one elite, on the sheet of the imps' shots, with their room
    };
    for (const Case& c : cases) {
        const auto factory = std::ranges::find(timeLine->factories(), c.row,
                                               [](const Shared<MonsterFactory>& f) { return f->cfg()->id; });
        ASSERT_NE(factory, timeLine->factories().end()) << c.row;
        if (c.ahead) {
            ASSERT_TRUE(GameWorld::sharedInstance().world().Exists((*factory)->srcEntity())) << c.row;
            EXPECT_GE(roomOf((*factory)->srcEntity()), c.least) << c.row << ", before its first spawn";
        }
        (*factory)->Spawn(true);
        ASSERT_TRUE(GameWorld::sharedInstance().world().Exists((*factory)->srcEntity())) << c.row;
        const int32_t room = roomOf((*factory)->srcEntity());
        EXPECT_GE(room, c.least) << c.row;
        EXPECT_LE(room, c.most) << c.row;
        // So does the table of its monsters, which filled in by steps as the row's crowd came, once the room of the
        // row's first spawns, which it has from the start, is filled.
        Engine::EntityWorld& world = GameWorld::sharedInstance().world();
        Entity spawned;
        world.Query<MonsterComponent>().ForEach([&](Entity monster, const MonsterComponent& kind) {
            if (kind.monsterId == (*factory)->monsterCfg()->id) {
                spawned = monster;
            }
        });
        const size_t spawn = static_cast<size_t>((*factory)->spawnSize());
        for (int32_t spawns = 0; world.CountLike(spawned) + spawn <= world.RoomLike(spawned) && spawns < 64; ++spawns) {
            (*factory)->Spawn(true);
        }
        EXPECT_GE(world.RoomLike(spawned), static_cast<size_t>(c.least)) << c.row;
    }
}

/// An item's sheet has the room of as many as the stage's rows may leave of it on the ground while one lies there,
/// made as the battle begins: a pile of gems, a few dozen heals from the horde's rare drops, an elite's chests. Each
/// kind took the room of a thousand with its first drop, a heal's minutes in.
TEST_F(BattleAllocations, AnItemsSheetHasTheRoomOfWhatTheStagesRowsMayLeaveOfItOnTheGround)
{
    Testing::LastStageBattle battle;
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    struct Case {
        int32_t item;
        /// The least room, and the most.
        int32_t least;
        int32_t most;
    };
    const Case cases[] = {
        {1, 8192, 8192}, // a small gem from nine monsters in ten: the rows' 5,156, as address space
        {3, 2048, 2048}, // gold, from one in twelve of the horde's thousands: the rows' 1,230
        {5, 64, 128},    // a heal, from one in 250 of the horde and the boss
        {6, 32, 64},     // a bomb, one in 333 of the horde
        {4, 3, 8},       // a chest from each elite and the boss
        {2, 3, 8},       // the big gems of the same three
    };
    for (const Case& c : cases) {
        const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(c.item);
        ASSERT_TRUE(row) << c.item;
        const Entity prototype =
            BattleResource::sharedInstance()->TryCreateSpriteEntity(row->Model, static_cast<float>(row->Scale) / 100);
        ASSERT_FALSE(prototype.IsNull()) << c.item;
        const Entity buffer =
            SSR::DynamicBufferManager::GetEntityBuffer(world.Get<SSR::SpriteSheetMaterial>(prototype).material);
        const auto room = [&] {
            return static_cast<int32_t>(
                SSR::SpriteSheetManager::EntityManager().Read<SSR::SpriteIndexBuffer>(buffer).capacity());
        };
        EXPECT_GE(room(), c.least) << c.item;
        EXPECT_LE(room(), c.most) << c.item;
        // Its drops keep to that room, and a drop past it grows the sheet as it would any other.
        const uint64_t before = Testing::AllocationCount();
        battle.scene->SpawnExp(c.item, battle.hero() + Engine::Vector2{8, 0});
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << c.item;
        EXPECT_LE(room(), c.most) << c.item;
    }
}

/// The items on the ground lie for their minutes, so that no more lie there at once than the stage's monsters drop in
/// that while: the battle's start gives the items' tables, the world's list of entities, the lives' lists and the
/// physics' static bodies the room of that many, as address space that takes memory only as the items come, and starts
/// the workers that the static tree's builds will share once they pass 2,048. A pile past the table's first 1,024 grew
/// its lists and the static tree by steps, and its first build on the workers started their threads, in the middle of
/// play.
TEST_F(BattleAllocations, APileOnTheGroundPastTheItemsTablesThousandFindsTheRoomOfTheStagesMost)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    // The small gems' 5,156 and the gold's 1,230 that the rows may leave in the two minutes that they lie, with a
    // quarter more for luck, share a table: 7,982, to a power of two.
    const int32_t room = battle.scene->groundRoom();
    EXPECT_GE(room, 8192);
    EXPECT_LE(room, 16384);
    EXPECT_GE(world.indexRoom(), static_cast<size_t>(room));
    // A pile of as many of each as its sheet has room for, dropped fifty at a time, each time stepped by the physics
    // and the lives.
    struct Kind {
        int32_t item;
        int32_t count;
    };
    const Kind kinds[] = {{1, 1000}, {3, 1000}, {5, 50}, {6, 30}, {7, 30}};
    auto& physics = world.System<Rook::Fix2D::PhysicsSystemGroup>();
    LifeSystem& lives = world.System<LifeSystem>();
    uint64_t taken = 0;
    int32_t dropped = 0;
    for (const Kind& kind : kinds) {
        for (int32_t i = 0; i < kind.count; ++i) {
            const uint64_t before = Testing::AllocationCount();
            const Engine::Vector2 place{10 + static_cast<float>(dropped % 50), 10 + static_cast<float>(dropped / 50)};
            EXPECT_FALSE(battle.scene->SpawnExp(kind.item, battle.hero() + place).IsNull()) << kind.item;
            ++dropped;
            if (dropped % 50 == 0) {
                physics.Update();
                lives.Update();
            }
            taken += Testing::AllocationCount() - before;
        }
    }
    EXPECT_GT(world.System<Rook::Fix2D::PhysicsWorldSystem>().PhysicsWorld.StaticBodyCount(), 2048);
    EXPECT_EQ(taken, 0u);
}

/// The small gems' sheet takes the room of the stage's most on the ground, the rows' 5,156 and a quarter more for luck,
/// and its meshes and the shadows' the room of a quad for each of its slots, all as address space that is written only
/// as far as the gems reach: a pile past the thousand that the sheet took grew its four lists by half, and its meshes
/// with them, each time, in the middle of play.
TEST_F(BattleAllocations, APileOfGemsInViewPastAThousandIsDrawnIntoTheRoomOfTheStagesMost)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    constexpr int32_t kSmallGem = 1;
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(kSmallGem);
    ASSERT_TRUE(row);
    const Entity prototype =
        BattleResource::sharedInstance()->TryCreateSpriteEntity(row->Model, static_cast<float>(row->Scale) / 100);
    ASSERT_FALSE(prototype.IsNull());
    const Ref<Engine::Material> sheet = world.Get<SSR::SpriteSheetMaterial>(prototype).material;
    const Entity buffer = SSR::DynamicBufferManager::GetEntityBuffer(sheet);
    EXPECT_GE(SSR::SpriteSheetManager::EntityManager().Read<SSR::SpriteIndexBuffer>(buffer).capacity(), 5156);
    const auto quadsDrawn = [&] {
        int32_t quads = 0;
        for (const Ref<Engine::MeshRenderer>& renderer : Engine::Scenes::FindComponents<Engine::MeshRenderer>()) {
            if (renderer->sharedMaterial() == sheet && renderer->enabled()) {
                quads += renderer->GetComponent<Engine::MeshFilter>()->mesh()->subMeshes()[0].vertexCount / 4;
            }
        }
        return quads;
    };
    const auto draw = [&] {
        world.System<SSR::SpriteSheetPositionSystem>().Update();
        world.System<SSR::SpriteSlotCopySystem>().Update();
        world.System<SSR::SpriteSheetRenderer>().Update();
    };
    draw();
    const int32_t before = quadsDrawn();
    // In the upper half of the view, out of the hero's reach, fifty a frame.
    constexpr int32_t kPile = 2500;
    constexpr int32_t kAFrame = 50;
    uint64_t taken = 0;
    for (int32_t i = 0; i < kPile; ++i) {
        const uint64_t start = Testing::AllocationCount();
        const Engine::Vector2 place{-2.5F + 0.1F * static_cast<float>(i % kAFrame),
                                    3 + 0.08F * static_cast<float>(i / kAFrame)};
        EXPECT_FALSE(battle.scene->SpawnExp(kSmallGem, battle.hero() + place).IsNull());
        if (i % kAFrame == kAFrame - 1) {
            draw();
        }
        taken += Testing::AllocationCount() - start;
    }
    EXPECT_GE(quadsDrawn(), before + kPile) << "every gem of the pile in view";
    EXPECT_EQ(taken, 0u);
}

/// The first pick-up of each kind that starts something of its own finds it made as the hero is loaded: a magnet's
/// buff its tables and the hero's with a list of buffs (76 allocations in its frame); a bomb its held skill, its plane
/// and the help that it shows (189, most of them the plane's model loaded); gold its income's entry (3 with the
/// entries' block). A later pick-up of each takes nothing either, and each still does what it did.
TEST_F(BattleAllocations, AKindsFirstPickUpFindsWhatItStartsMadeAsTheHeroIsLoaded)
{
    Testing::LastStageBattle battle;
    PlayerUnit* hero = battle.scene->player();
    ASSERT_TRUE(hero);
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    struct Case {
        int32_t item;
        std::string_view what;
        /// What shows that it was picked up, after the second.
        std::function<bool()> done;
    };
    // Past the battle's first seconds, whose own firsts (the lives' lists, the draw lists) come in any frame, and
    // past the first drop of each kind, whose tables and static tree are the ground's.
    for (const int32_t item : {3, 6, 7}) {
        battle.scene->SpawnExp(item, battle.hero() + Engine::Vector2{8, 0});
    }
    battle.run.RunFrames(300);
    const int32_t goldBefore = hero->goldCount();
    const Case cases[] = {
        {3, "gold", [&] { return hero->goldCount() >= goldBefore + 10 && hero->itemIncome().Count() == 1; }},
        {6, "a bomb", [&] { return hero->useBoomCount() == 0 && hero->holdSkills().list().Count() == 1; }},
        {7, "a magnet", [&] { return BuffUtility::CheckExistBuff(hero->entity(), 4002); }},
    };
    for (const Case& c : cases) {
        for (const std::string_view which : {"first", "later"}) {
            const uint64_t before = Testing::AllocationCount();
            const Entity item = battle.scene->SpawnExp(c.item, battle.hero() + Engine::Vector2{0.2f, 0});
            for (int32_t frame = 0; world.Exists(item) && frame < 10; ++frame) {
                battle.run.RunFrames();
            }
            EXPECT_FALSE(world.Exists(item)) << c.what;
            EXPECT_EQ(Testing::AllocationCount() - before, 0u) << c.what << ", the " << which;
        }
        EXPECT_TRUE(c.done()) << c.what;
    }
}

/// The hero's skills make what their missiles need as they are gained: the models of the missiles and of those they
/// split into, their template units, a pool of units for each, and the tables that their missiles pass through and
/// fly in, so that their first casts, in the battle's first seconds, make none of it. The first casts of the six
/// skills loaded and made all that in the middle of play, some 4,300 allocations, and grew the lists that their
/// searches fill with targets by steps.
TEST_F(BattleAllocations, TheHerosSkillsFirstMissilesFindTheirModelsUnitsAndTablesMadeAsTheSkillsAreGained)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    battle.LearnTheSkills();
    const Entity hero = battle.scene->player()->entity();
    // Missiles fired at once of each row, as many as the orbiting blades that one cast makes. A new unit takes about
    // 18 allocations, a new table some 50 and the first of a model some hundreds; a missile from the pool none of its
    // own, but the battle's list of units grows with the first few that join it.
    constexpr int32_t kAtOnce = 6;
    constexpr uint64_t kUnitsListGrowing = 4 * kAtOnce;
    const int32_t templates = BattleResource::sharedInstance()->templateUnitCount();
    int32_t models = 0;
    for (const Shared<SkillAdapter>& skill : battle.scene->player()->activeSkills().list()) {
        const int32_t group = skill->group();
        // Its casts' searches fill its lists of targets, and the caster's place after them: they have that room.
        EXPECT_GE(skill->targetPos().Capacity(), std::max(skill->cfg()->TargerNum, 0) + 1) << "skill " << group;
        for (Row<DBConfig::SkillMissile> missile = skill->missileCfg(); missile && !missile->MissileRes.empty();) {
            const int32_t id = missile->id;
            const Engine::Vector2 from = battle.hero();
            const MissileParams params = MissileUtility::CreateMissileParams(id, hero, hero, from, {1, 0}, skill->id());
            std::vector<Entity> fired;
            fired.reserve(kAtOnce);
            const uint64_t before = Testing::AllocationCount();
            for (int32_t i = 0; i < kAtOnce; ++i) {
                fired.push_back(MissileUtility::Emit(params, from, from + Engine::Vector2{4, 1}, {1, 0}, Entity{}));
            }
            EXPECT_LE(Testing::AllocationCount() - before, kUnitsListGrowing)
                << "skill " << group << ", missile " << id;
            EXPECT_TRUE(std::ranges::none_of(fired, [](Entity entity) { return entity.IsNull(); })) << id;
            ++models;
            missile = missile->SonMissile == id ? Row<DBConfig::SkillMissile>{}
                                                : DBConfig::SkillMissile::Get(missile->SonMissile);
        }
    }
    EXPECT_GE(models, 4) << "the skills that fire missiles";
    EXPECT_EQ(BattleResource::sharedInstance()->templateUnitCount(), templates) << "no template made by a shot";
}

/// A skill levelled up in the middle of a fight, as a chest's prize or a level's choice does, made its missiles' pools
/// anew in the frame of the choice, which the battle waits on: 441 allocations with each pool filled to its cap of 20,
/// 145 with as many units as the new level's casts keep flying. A skill's pools are now filled as it is gained for the
/// most that any of its levels keeps flying, and kept through its level-ups.
/// A skill that aims at points on a circle shuffles its slots in a list of the searches', and a missile that splits
/// lists its pieces' aims in a list of the missiles': each grew at the first cast or split of the battle, 5 s in at
/// every crowd, and the circle's again as a level brought more slots. They take their room as the skill is gained.
TEST_F(BattleAllocations, ACirclesSlotsAndASplitsAimsFindTheirRoomMadeAsTheSkillsAreGained)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    battle.LearnTheSkills();
    // The top level of the skill that aims at six slots of a circle, and the meteor that bursts into four.
    const Row<DBConfig::Skill> circle = DBConfig::Skill::Get(10055);
    ASSERT_TRUE(circle);
    constexpr int32_t kBursting = 2003;
    SkillUtility::Targets points;
    points.reserve(16);
    const uint64_t before = Testing::ThreadAllocationCount();
    SkillUtility::CirclePoints(points, {0, 0}, {1, 0}, circle->TargetPara, circle->TargerNum);
    const int32_t pieces =
        MissileUtility::FindTargets(Entity::Null, kBursting, {0, 0}, {1, 0}, UnitCampType::player).Count();
    EXPECT_EQ(Testing::ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(points.Count(), circle->TargerNum);
    EXPECT_EQ(pieces, 4);
}

TEST_F(BattleAllocations, ASkillLevelledUpInAFightFindsItsPoolsFullAndKeepsThem)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    constexpr int32_t kWeapon = 1001;
    const auto weapon = [&] {
        for (const Shared<SkillAdapter>& skill : battle.scene->player()->activeSkills().list()) {
            if (skill->group() == kWeapon) {
                return skill;
            }
        }
        return Shared<SkillAdapter>{};
    };
    ASSERT_TRUE(weapon());
    const Row<DBConfig::SkillMissile> missile = weapon()->missileCfg();
    ASSERT_TRUE(missile);
    // A fill of none reads what the pool holds.
    const auto held = [&] {
        return MissileUtility::FillPool(missile->MissileRes, missile->MissileScale / ScaleDefine::RES_SCALE, 0);
    };
    const int32_t before = held();
    EXPECT_GT(before, 0);
    const int32_t level = weapon()->level();
    const uint64_t allocations = Testing::AllocationCount();
    SkillHelper::sharedInstance().AddSkill(kWeapon);
    // What is left is the new level's producer.
    EXPECT_LE(Testing::AllocationCount() - allocations, 12u);
    ASSERT_TRUE(weapon());
    EXPECT_EQ(weapon()->level(), level + 1);
    EXPECT_EQ(weapon()->missileCfg(), missile) << "the same missile at the next level";
    EXPECT_EQ(held(), before) << "none made and none let go of";
}

/// A skill's level-up, a chest's prize or a level's choice, made what the new level needs in the frame of the choice:
/// the level's producer (for a shooter, its object and the queue of its delayed shots), the room of a level that aims
/// at more targets, and the pools of a level's hit effects. Each is made as the skill is gained, for the levels that a
/// level-up reaches, and each level casts as it did: a shooter with its own row's clip full.
TEST_F(BattleAllocations, ASkillsLevelUpsFindTheirLevelsProducersMadeAsTheSkillIsGained)
{
    // A hero holds five skills beside its weapon: the six, three to a battle.
    constexpr int32_t kSkillsByBattle[][3] = {{1002, 1003, 1004}, {1005, 1007, 1008}};
    for (const auto& skills : kSkillsByBattle) {
        Testing::LastStageBattle battle;
        ASSERT_TRUE(battle.scene->player());
        for (const int32_t group : skills) {
            ASSERT_TRUE(battle.scene->player()->AddSkill(group, SkillUseType::Active, 1, true));
        }
        battle.run.RunFrames();
        for (int32_t level = 2; level <= Testing::LastStageBattle::kTopLevel; ++level) {
            for (const int32_t group : skills) {
                SCOPED_TRACE(testing::Message() << "skill " << group << " at level " << level);
                const uint64_t before = Testing::AllocationCount();
                SkillHelper::sharedInstance().AddSkill(group);
                EXPECT_EQ(Testing::AllocationCount() - before, 0u);
                const Shared<SkillAdapter> skill = battle.scene->player()->FindActiveSkill(group);
                ASSERT_TRUE(skill);
                ASSERT_EQ(skill->level(), level);
                if (skill->missileCfg()) {
                    EXPECT_EQ(skill->CurrentBulletNum(), skill->cfg()->BulletNum) << "its own level's clip, full";
                }
            }
            battle.run.RunFrames();
        }
    }
}

/// A cache's sweep lists the keys that it takes back in a list that grew with the cache: a sweep that took back more at
/// once than any before grew a borrowed list, as the floating texts' cache did late in a battle of a large crowd.
/// A system's snapshot of a crowd that comes in a few at a time grew by steps, one for each new high; it takes the room
/// of the query's tables at once.
TEST_F(BattleAllocations, ASnapshotOfAGrowingCrowdTakesTheRoomOfItsTablesAtOnce)
{
    Engine::EntityWorld world;
    const Entity first = world.Create(LifeAuth{});
    world.ReserveLike(first, 1000);
    world.ReserveEntities(1000);
    const Engine::EntityQuery lives = world.Query<LifeAuth>();
    std::vector<Entity> snapshot;
    SnapshotEntities(lives, snapshot);
    const uint64_t before = Testing::AllocationCount();
    for (int32_t wave = 0; wave < 9; ++wave) {
        for (int32_t i = 0; i < 100; ++i) {
            world.Create(LifeAuth{});
        }
        SnapshotEntities(lives, snapshot);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(snapshot.size(), 901u);
}

/// The systems that walk a snapshot of their entities took the room of their query's tables in the first frame that
/// found one, and again as a kind came in greater numbers than before: the units' positions and the bullets' ticks in
/// the first seconds, each kind of the monsters' skills as its monsters first cast, some seven times over a stage. The
/// battle's start gives each the room of the world's entities. Here a few hundred entities of each system's query come
/// into tables of their own, none of them due to do anything, and each system walks them.
TEST_F(BattleAllocations, TheSystemsSnapshotsFindTheRoomOfTheWorldsEntitiesMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    // Still cooling, or with its time far off: found, and left as it is.
    const MonsterSkillComponent cooling{.isCooling = true};
    struct Case {
        std::string_view system;
        Engine::EntitySystem& walker;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"buffs", world.System<BuffSystem>(),
         [&] {
             world.Create(BuffBornTimeComponent{100}, BuffCoolingComponent{}, BuffCoolDownComponent{},
                          BuffIdComponent{}, BuffHostComponent{});
         }},
        {"bullets' ticks", world.System<BulletTickSystem>(),
         [&] {
             world.Create(BulletTickComponent{.time = 0, .tickInterval = 100}, MissileIdComponent{}, FaceDirComponent{},
                          Rook::Fix2D::Position2D{});
         }},
        {"units' positions", world.System<UpdateUnitPositionSystemForPresentation>(),
         [&] { world.Create(UpdateUnitPositionComponent{}, Rook::Fix2D::Position2D{}, FaceDirComponent{}); }},
        {"line volleys", world.System<MonsterSkillShutLineSystem>(),
         [&] { world.Create(MonsterSkill_ShutLine{}, cooling); }},
        {"fans", world.System<MonsterSkillShutScatteringSystem>(),
         [&] { world.Create(MonsterSkill_Shut_Scattering_Tag{}, cooling); }},
        {"area strikes", world.System<MonsterSkillRangeSystem>(),
         [&] { world.Create(MonsterSkill_Range_Tag{}, cooling); }},
        {"a volley's later shots", world.System<MonsterSkillDelayEmitSystem>(),
         [&] { world.Create(DelayEmitComponent{.count = 1, .delay = 100, .time = 100}); }},
    };
    for (const Case& walk : cases) {
        for (int32_t i = 0; i < kCrowd; ++i) {
            walk.make();
        }
        const uint64_t before = Testing::AllocationCount();
        walk.walker.Update();
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << walk.system;
    }
}

/// The units of the hero's skills come under the battle's root as their missiles fly, and stay there: its list of
/// children grew by steps with the first casts, five times in the first seconds at every crowd.
TEST_F(BattleAllocations, TheSkillsUnitsComeUnderTheBattlesRootIntoTheRoomMadeAsTheHeroIsLoaded)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(battle.scene->player());
    const Ref<Engine::Transform> root = battle.scene->transform();
    std::vector<Ref<Engine::SceneObject>> objects;
    for (int32_t i = 0; i < UnitManager::CAPACITY / 2; ++i) {
        objects.push_back(Engine::SceneObject::Create("Unit"));
    }
    const int32_t children = root->childCount();
    const uint64_t before = Testing::AllocationCount();
    for (const Ref<Engine::SceneObject>& object : objects) {
        object->transform()->SetParent(root);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(root->childCount(), children + UnitManager::CAPACITY / 2);
}

/// The lives that run out in a frame are listed first, in lists with the room of the world's list of entities. They
/// took the room of the tables of lives, which grew with each table that a fight first came to and with each table that
/// took more rows: some twenty times over a stage, each time in two lists.
TEST_F(BattleAllocations, TheLivesThatRunOutInAFrameFindTheirListsWithTheWorldsRoom)
{
    Engine::EntityWorld world;
    LifeSystem& lives = world.System<LifeSystem>();
    world.simulation().Add(lives);
    constexpr size_t kEntities = 2048;
    world.ReserveEntities(kEntities);
    world.commands().Reserve(kEntities);
    const Entity kept = world.Create(LifeAuth{});
    lives.MakeRoom();
    world.Simulate(0.1F);
    const auto spent = [&](int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            world.Create(LifeAuth{.lifeTime = 0, .deadCountDown = true}, Rook::Fix2D::Position2D{});
        }
    };
    struct Case {
        std::string_view what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a table of lives first reached", [&] { spent(1); }},
        {"a table of lives taking more rows", [&] { world.ReserveLike(kept, kEntities / 2); }},
        {"a thousand running out at once", [&] { spent(1000); }},
    };
    for (const Case& change : cases) {
        change.change();
        const uint64_t before = Testing::AllocationCount();
        world.Simulate(0.1F);
        EXPECT_EQ(Testing::AllocationCount() - before, 0u) << change.what;
    }
    EXPECT_EQ(world.Query<LifeAuth>().Count(), 1) << "every spent life ended";
}

/// A battle's floating numbers are texts of the cache under keys of their numbers: each new number made its entry on
/// the heap, and the cache's table its slots by steps (some 25 in a fight's first seconds at every crowd, and one now
/// and then as a skill's hits grow). The battle's start makes the cache room for more numbers than a fight holds at
/// once, entries and all, and the entries that its sweeps take back wait for the next numbers.
TEST_F(BattleAllocations, ABattlesNewNumbersFindTheirCachesEntriesMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    ASSERT_TRUE(BattleUIOpt::Current() && BattleUIOpt::Current()->textRenderer());
    constexpr int32_t kNumbers = 200;
    const auto addNumbers = [](int32_t from) {
        for (int32_t key = from; key < from + kNumbers; ++key) {
            ASSERT_TRUE(GOUtility::TextBytesCache::Add(key, GOUtility::FixedText32(std::to_string(key % 1000))));
        }
    };
    struct Case {
        std::string_view which;
        int32_t firstKey;
    };
    // Keys far from those of the battle's own hits.
    for (const Case& c : {Case{"the first numbers", 1 << 24}, Case{"others after a sweep took them back", 1 << 25}}) {
        SCOPED_TRACE(c.which);
        const uint64_t before = Testing::AllocationCount();
        addNumbers(c.firstKey);
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        GOUtility::FixedText32 text;
        EXPECT_TRUE(GOUtility::TextBytesCache::TryGet(c.firstKey + 7, text));
        EXPECT_EQ(text.view(), std::to_string((c.firstKey + 7) % 1000));
        EXPECT_GE(GOUtility::TextBytesCache::Sweep(DataCacheSweepLevel::ForceCollect), kNumbers);
        EXPECT_FALSE(GOUtility::TextBytesCache::TryGet(c.firstKey + 7, text)) << "taken back";
    }
}

/// The boss's coming marks it on the progress bar with the picture of a boss fought, pulsing: the picture was loaded,
/// and the image's keys grew to its path, in that frame, and the pulse made a tween. The mark's picture is loaded, kept
/// and shown once as the window lays the marks out, and the tween comes from the stock that the battle makes.
TEST_F(BattleAllocations, TheBossesMarkTurnsToItsFightWithoutTheHeap)
{
    Testing::LastStageBattle battle;
    const Ref<TimeLineController> timeLine = battle.scene->mapCtr()->curTimeLine();
    ASSERT_TRUE(timeLine);
    const std::vector<Shared<BossNode>>& marks = battle.scene->mapCtr()->bossNodes();
    ASSERT_FALSE(marks.empty());
    const Shared<BossNode>& mark = marks.front();
    ASSERT_TRUE(mark->stateUI) << "laid out by the battle window";
    // The pictures' cache lets go of what no image shows at its sweeps, minutes before the boss.
    UISprites::Sweep(true);
    const uint64_t before = Testing::AllocationCount();
    mark->Refresh(mark->startTime);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_TRUE(mark->stateUI->sprite()) << "the fought mark shown";
    EXPECT_TRUE(Tween::IsTweening(mark->stateUI->transform())) << "and pulsing";
}

/// As the boss comes the camera draws back, and the floor lays the tiles of the wider view, each with its record:
/// new cells of the map and slots of the records' table, at the first high of the view (4 allocations in the boss's
/// coming at 300 monsters). The boss's row makes their room as the battle begins.
TEST_F(BattleAllocations, TheFloorOfTheBossesWiderViewFindsItsRoomMadeAsTheBattleBegins)
{
    Testing::LastStageBattle battle;
    const Ref<TilemapCameraViewer> viewer = battle.scene->tilemapCameraViewer();
    ASSERT_TRUE(viewer);
    const Shared<MonsterFactory> boss = BossFactory(battle);
    ASSERT_TRUE(boss);
    ASSERT_GT(boss->orthographicSize(), BattleScene::ORTHOGRAPHIC_SIZE_MIN) << "a boss that draws the camera back";
    // The cells of the view at the boss's lens, and its ring, about a place the floor has not reached.
    ASSERT_TRUE(viewer->m_grid && viewer->m_camera);
    const Engine::Vector2 pitch = viewer->m_grid->pitch();
    const Engine::Vector2 screen = TilemapCameraViewer::GetScreenSize(*viewer->m_camera);
    const int32_t across =
        static_cast<int32_t>(std::ceil(2 * boss->orthographicSize() * screen.x / screen.y / pitch.x)) + 2;
    const int32_t down = static_cast<int32_t>(std::ceil(2 * boss->orthographicSize() / pitch.y)) + 2;
    const int32_t laidBefore = viewer->tileRecorder().Count();
    const uint64_t before = Testing::AllocationCount();
    int32_t laid = 0;
    for (int32_t y = 0; y < down; ++y) {
        for (int32_t x = 0; x < across; ++x) {
            laid += viewer->GenerateRandomTile({x + 500, y + 500}, viewer->tileRecorder()) ? 1 : 0;
        }
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(laid, across * down);
    EXPECT_EQ(viewer->tileRecorder().Count(), laidBefore + across * down);
}

} // namespace
} // namespace TansyGame
