/*
 * Checks how MonsterSystem finds, counts and removes units. Searches work on the physics world, so
 * the fixture gives each unit a circle collider and Step() has to run once after the bodies are
 * made and before the first search. The sector test is plain geometry and needs no world. Bulk
 * removals are partly queued as commands, so their test looks at the components both before and
 * after playback.
 */
#include "game/battle/world/MonsterSystem.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/world/BattleComponents.h"

#include <gtest/gtest.h>

namespace TansyGame::ECS {
namespace {

using namespace Rook::Fix2D;

// One thirty-second of a second is exact in a float. It is both the fixed step and the frame time,
// so one Step() is meant to run one physics step.
constexpr float kStep = 0.03125F;
constexpr uint32_t kPlayerLayer = 1U << 1;
constexpr uint32_t kEnemyLayer = 1U << 2;

struct MonsterSystemTest : testing::Test {
    MonsterSystemTest()
    {
        world.SetFixedTimeStep(kStep);
        world.fixedStep().Add<PhysicsSystemGroup>();
    }

    template <class... T>
    Entity Body(Vector2 position, uint32_t layer, float radius, T... components)
    {
        // The body sits on the given layer and accepts contact with all others, which leaves the
        // choice of layers to the search itself.
        const ColliderRef collider = Collider::Create(CircleGeometry{{}, radius}, CollisionFilter{layer, ~0U, 0});
        return world.Create(Position2D(position), PhysicsColliderBlob{collider}, components...);
    }

    /// Builds the physics world from the bodies.
    void Step() { world.Simulate(kStep); }

    std::vector<Entity> Search(Vector2 dir, float radius, float angle, int32_t camp, int32_t count)
    {
        std::vector<SearchData> result;
        monsters.Search(result, {}, dir, radius, angle, camp, count);
        std::vector<Entity> found;
        for (size_t index = 0; index < result.size(); ++index) {
            found.push_back(result[index].entity);
            if (index > 0) {
                // Checked on every search, so a wrong order shows even where a test compares only
                // the size.
                EXPECT_LE(result[index - 1].distance, result[index].distance);
            }
        }
        return found;
    }

    Engine::EntityWorld world;
    // Taken from world, so it must stay declared below it.
    MonsterSystem& monsters = world.System<MonsterSystem>();
};

TEST(MonsterSector, AnglesAreTheFullOpeningAndBodiesReachIn)
{
    struct Case {
        Vector2 pos;
        float angle;
        float bodySize;
        bool inside;
    };
    for (const auto& [pos, angle, bodySize, inside] : {
             // An opening of 90 reaches 45 degrees to either side, and the edge counts as inside,
             // so (1, 1) is in and (0, 1) is out. The body's size is added to the radius of 2: at
             // a distance of 2.5 a size of 0.5 just touches, and 0.4 does not.
             Case{{1, 1}, 90, 0, true},
             Case{{0, 1}, 90, 0, false},
             Case{{0, 0}, 180, 0, true},
             Case{{0, 0}, 179, 0, false},
             Case{{-2.5F, 0}, 360, 0.5F, true},
             Case{{-2.5F, 0}, 360, 0.4F, false},
             Case{{2.4F, 0}, 10, 0.5F, true},
         }) {
        EXPECT_EQ(MonsterSystem::CheckInSector(pos, {}, {1, 0}, 2, angle, bodySize), inside)
            << pos.x << "," << pos.y << " at " << angle;
    }
}

TEST_F(MonsterSystemTest, SearchesFindTheLivingOfTheCampNearestFirst)
{
    // A boss of type 3 is the last kind that searches find; type 4 below is the first that they leave out.
    const Entity far = Body({3, 0}, kEnemyLayer, 0.25F, Unit_CampType{2}, MonsterTypeComponent{3});
    const Entity near = Body({1, 0}, kEnemyLayer, 0.25F, Unit_CampType{2});
    const Entity player = Body({0, 2}, kPlayerLayer, 0.25F, Unit_CampType{1});
    const Entity campless = Body({-2.5F, 0}, kEnemyLayer, 0.25F);
    // Its centre lies outside the search radius of 5, but with a radius of 1 its near side is at
    // 4.5.
    const Entity large = Body({0, -5.5F}, kEnemyLayer, 1.0F, Unit_CampType{2});
    // None of these five may be found: a dead one, one of type 4, a projectile, one on a layer
    // that is not searched, and one without a collider.
    Body({1, 1}, kEnemyLayer, 0.25F, Unit_CampType{2}, DeadTag());
    Body({1, -1}, kEnemyLayer, 0.25F, Unit_CampType{2}, MonsterTypeComponent{4});
    Body({-1, 1}, kEnemyLayer, 0.25F, Layer_Tag_Projectiles());
    Body({-1, -1}, 1U << 3, 0.25F, Unit_CampType{2});
    world.Create(Position2D({0.5F, 0}), Unit_CampType{2});
    Step();

    // Sorted by the distance of the centres: 1, 2, 2.5, 3 and 5.5. Camp 0 takes every camp, a unit
    // without a camp matches whichever is asked for, and a count of 0 or -1 sets no limit.
    EXPECT_EQ(Search({1, 0}, 5, 360, 0, 0), (std::vector<Entity>{near, player, campless, far, large}));
    EXPECT_EQ(Search({1, 0}, 5, 360, 1, -1), (std::vector<Entity>{player, campless}));
    EXPECT_EQ(Search({1, 0}, 5, 90, 2, 0), (std::vector<Entity>{near, far}));
    EXPECT_EQ(Search({1, 0}, 5, 360, 0, 3).size(), 3U);

    EXPECT_EQ(monsters.GetMonsterCount({}, 5, 0), 4) << "the player's layer is left out";
    EXPECT_EQ(monsters.GetMonsterCount({}, 5, 1), 1) << "only the one without a camp";
}

TEST_F(MonsterSystemTest, BulkRemovalsAreSystemKillsAtTheEndOfTheFrame)
{
    const Entity enemy = world.Create(EnemyComponent(), Position2D());
    const Entity skill = world.Create(SkillComponent(), LifeAuth{.lifeTime = 5, .deadCountDown = false});
    const Entity bystander = world.Create(Position2D());
    // The two calls differ in timing: KillAll only queues its change, while ClearAllSkill also
    // sets the skill's life to 0 on the spot. Playback then gives both the same short life of 0.1
    // s.
    monsters.KillAll();
    monsters.ClearAllSkill();
    EXPECT_FALSE(world.Has<LifeAuth>(enemy));
    EXPECT_EQ(world.Get<LifeAuth>(skill).lifeTime, 0) << "at once";
    EXPECT_TRUE(world.Get<LifeAuth>(skill).systemSkill);

    world.commands().Playback(world);
    for (const Entity entity : {enemy, skill}) {
        const LifeAuth life = world.Get<LifeAuth>(entity);
        EXPECT_EQ(life.lifeTime, 0.1F);
        EXPECT_TRUE(life.deadCountDown);
        EXPECT_TRUE(life.systemSkill);
        EXPECT_FALSE(life.dead);
    }
    EXPECT_FALSE(world.Has<LifeAuth>(bystander));
}

} // namespace
} // namespace TansyGame::ECS
