// Monsters of the sample game spawned from the templates that the packer made.

#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/battle/combat/MonsterSkill.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Maps.h"
#include "game/tables/Monster.h"
#include "game/units/MonsterUnit.h"
#include "support/game/AssetTest.h"
#include "support/game/Tables.h"

namespace TansyGame {
namespace {

using namespace ECS;

constexpr int32_t kImp = 111;
constexpr int32_t kFrostImp = 112;
constexpr int32_t kTroll = 131;
constexpr int32_t kDragon = 132;

class SampleMonsterSpawn : public Testing::AssetTest {
protected:
    SampleMonsterSpawn()
    {
        Testing::LoadSampleTables();
        AssetSystemSetup::LoadAllShaders();
        game.Init();
        resources = BattleResource::sharedInstance();
        resources->Init();
        battle = BattleScene::Create();
        controller = SceneObject::Create("Battle")->AddComponent<MapTimeLineController>();
        controller->Init(0, DBConfig::Maps::All()[0]->id);
    }
    void TearDown() override
    {
        controller->UnInit();
        resources->ClearAll();
        game.UnInit();
        AssetTest::TearDown();
    }

    std::vector<Entity> Spawn(int32_t monsterId)
    {
        const DBConfig::Monster& row = *DBConfig::Monster::Get(monsterId);
        const MonsterEntityInfo record = MonsterFactory::CreateMonsterInfo(
            row, {2, 0}, {-1, 0}, 10, 900, UnitCampType::unkown, nullptr, 0, true, false);
        std::vector<Entity> spawned;
        MapTimeLineController::SpawnMonster(std::span(&record, 1), row, &spawned);
        return spawned;
    }

    GameWorld& game = GameWorld::sharedInstance();
    EntityWorld& world = game.world();
    Ref<BattleResource> resources;
    Ref<BattleScene> battle;
    Ref<MapTimeLineController> controller;
};

TEST_F(SampleMonsterSpawn, ASpriteBossAndAUnitBossComeFromTheirOwnTemplates)
{
    const std::vector<Entity> dragon = Spawn(kDragon);
    ASSERT_EQ(dragon.size(), 1u);
    EXPECT_EQ(world.Get<BossComponent>(dragon[0]).bossId, kDragon);
    EXPECT_TRUE(world.Has<UnitSrcTag>(dragon[0]));
    EXPECT_FLOAT_EQ(world.Get<SpeedComponent>(dragon[0]).value, 1.3f);
    EXPECT_FALSE(controller->IsBossDead()) << "the unit boss is counted at once";
    // The template unit, which every monster of that model clones, stays as it was made.
    const DBConfig::Monster& row = *DBConfig::Monster::Get(kDragon);
    const Shared<MonsterUnit> source =
        resources->GetOrCreateUnitEntity<MonsterUnit>(row.ResId, static_cast<float>(row.ResScale) / 100, 0, true);
    ASSERT_TRUE(source);
    EXPECT_FALSE(world.Has<BossComponent>(source->entity()));
    EXPECT_FALSE(world.Has<HealthComponent>(source->entity()));

    const std::vector<Entity> troll = Spawn(kTroll);
    ASSERT_EQ(troll.size(), 1u);
    EXPECT_EQ(world.Get<BossComponent>(troll[0]).bossId, kTroll);
    EXPECT_FALSE(world.Has<UnitSrcTag>(troll[0]));
    EXPECT_FALSE(world.Has<MonsterComponent>(troll[0]));
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(troll[0]).hp, 900);
    // Each has its skills: the troll its sprite skills, linked to it.
    EXPECT_FALSE(world.Query<MonsterSkillComponent>().Entities().empty());
}

TEST_F(SampleMonsterSpawn, TheRangedMonstersShootMissilesThatFlyTheWayTheyFace)
{
    struct Case {
        int32_t monster, skill;
        size_t missiles;
        float speed;
    };
    // The imp fires one fireball at 4.5 units a second, the frost imp a fan of three icicles over 40 degrees at 4.
    for (const Case& c : {Case{kImp, 1, 1, 4.5F}, Case{kFrostImp, 2, 3, 4}}) {
        SCOPED_TRACE(c.monster);
        const std::vector<Entity> spawned = Spawn(c.monster);
        ASSERT_EQ(spawned.size(), 1u);
        const Vector2 from = world.Get<Rook::Fix2D::Position2D>(spawned[0]).Value;
        MonsterSkill::UseSkill(spawned[0], c.skill);
        RunFrames();
        std::vector<Entity> missiles;
        for (const Entity missile : world.Query<SkillComponent>().Entities()) {
            if (world.Get<SkillComponent>(missile).skillId == c.skill) {
                missiles.push_back(missile);
            }
        }
        ASSERT_EQ(missiles.size(), c.missiles);
        RunSeconds(0.5);
        for (const Entity missile : missiles) {
            // Half a second on, each has flown its way, within the fan's 20 degrees of the monster's facing (-1, 0).
            const Vector2 flown = world.Get<Rook::Fix2D::Position2D>(missile).Value - from;
            EXPECT_NEAR(Engine::Length(flown), c.speed * 0.5F, c.speed * 0.1F);
            EXPECT_GT(-flown.x, Engine::Length(flown) * 0.93F);
        }
        for (const Entity missile : missiles) {
            world.Destroy(missile);
        }
    }
}

} // namespace
} // namespace TansyGame
