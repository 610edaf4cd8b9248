#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/physics/PhysicsDef.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/SkillMissile.h"
#include "game/tools/RandomHelper.h"
#include "game/units/skills/MissileUtility.h"
#include "sprites/sheets/SpriteComponents.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Entity;
using Engine::Vector2;
using Rook::Fix2D::Position2D;

// 1 has every part: a time limit of 0.8 s, bounces off barriers and enemies, ticks every 0.25 s, hits once and
// explodes, accelerates, and keeps its facing locked. 2 hits repeatedly and has no time limit. 10 splits on death into
// three of 11 at the nearest enemy, repeating it; 12 the same without the repeat; 13 emits three of 11 on a circle,
// 0.2 s apart, on each of its ticks; 14 splits into one of 11 at an enemy within 8.5 units drawn at random, those
// within 2.5 first. 15 splits into one of 11 straight ahead, 16 into three at points 1 to 3 units away, and 17 into
// none ahead, having a count of none. 18 splits into one of 19 straight ahead, which flies 7 units at 3 a second,
// hurts for 2 every 0.5 s and bursts 2.5 units wide.
const Testing::InlineTables kTables{
    {"SkillMissile",
     "id,missile_res,missile_scale,missile_speed,missile_long,missile_tick,explode_range,damage,damage_pre,missile_"
     "life,"
     "missile_rebound,damage_type,missile_face,missile_hit,missile_born,font_pos,hit_type,missile_acc,son_missile,"
     "son_type,son_num,son_delay,son_target,son_target_para,son_repeat\n"
     "1,m,150,1200,800,250,150,15000,300,0,5,5,0,3,200,1,2,100 -200 500 900,0,0,0,0,0,,0\n"
     "2,m,100,600,500,0,0,10000,0,1,0,2,1,0,0,0,0,,0,0,0,0,0,,0\n"
     "10,m,100,600,500,0,0,10000,0,1,0,0,1,0,0,0,0,,11,1,3,0,1,800 0 360 1 0,1\n"
     "12,m,100,600,500,0,0,10000,0,1,0,0,1,0,0,0,0,,11,1,3,0,1,800 0 360 1 0,0\n"
     "13,m,100,600,500,0,0,10000,0,1,0,0,1,0,0,0,0,,11,2,3,200,2,300 90 3 1 0,0\n"
     "14,m,100,600,500,0,0,10000,0,1,0,0,1,0,0,0,0,,11,1,1,0,1,800 200 360 0 0,0\n"
     "15,m,100,600,500,0,0,10000,0,1,0,0,1,0,0,0,0,,11,1,3,0,0,,0\n"
     "16,m,100,600,500,0,0,10000,0,1,0,0,1,0,0,0,0,,11,1,3,0,3,300 100,0\n"
     "17,m,100,600,500,0,0,10000,0,1,0,0,1,0,0,0,0,,11,1,0,0,0,,0\n"
     "18,m,100,600,500,0,0,10000,0,1,0,0,1,0,0,0,0,,19,1,1,0,0,,0\n"
     "19,s,100,300,700,500,250,20000,0,1,0,6,1,0,0,0,0,,0,0,0,0,0,,0\n"
     "11,s,100,900,500,0,0,5000,0,1,0,0,1,0,0,0,0,,0,0,0,0,0,,0"},
};

class MissileSpawning : public Testing::KitTest {
protected:
    MissileSpawning()
    {
        Testing::LoadTables(kTables);
        game.Init();
        MissileUtility::SetBodySource([this](const DBConfig::SkillMissile& row, Vector2 pos, Vector2) {
            const Entity body = world.Create(Position2D(pos));
            made.push_back({row.id, body, pos});
            return body;
        });
    }
    void TearDown() override
    {
        MissileUtility::SetBodySource(nullptr);
        MissileUtility::ClearMissilePool();
        game.UnInit();
        KitTest::TearDown();
    }

    struct Made {
        int32_t missileId;
        Entity entity;
        Vector2 pos;
    };

    MissileParams Params(int32_t missileId, Vector2 pos = {}, Vector2 dir = {1, 0})
    {
        return MissileUtility::CreateMissileParams(missileId, host, Entity::Null, pos, dir, 7);
    }
    Entity Enemy(Vector2 pos)
    {
        using namespace Rook::Fix2D;
        const ColliderRef body =
            Collider::Create(CircleGeometry{{}, 0.05F}, PhysicsDef::GetCollisionFilter(PhysicsDef::Layer::Enemy));
        return world.Create(Position2D(pos), PhysicsColliderBlob{body},
                            Unit_CampType{static_cast<int32_t>(UnitCampType::enemy)});
    }
    /// Where the sub-missiles were made.
    std::vector<Vector2> SubMissileStarts() const
    {
        std::vector<Vector2> starts;
        for (const Made& m : made) {
            if (m.missileId == 11) {
                starts.push_back(m.pos);
            }
        }
        return starts;
    }
    /// The sub-missiles made since `from`, by where they were aimed.
    std::vector<Vector2> SubMissileDirections(size_t from) const
    {
        std::vector<Vector2> directions;
        for (size_t i = from; i < made.size(); ++i) {
            if (made[i].missileId == 11) {
                directions.push_back(world.Get<FaceDirComponent>(made[i].entity).value);
            }
        }
        return directions;
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Entity host = world.Create(Position2D({0, 0}));
    std::vector<Made> made;
};

TEST_F(MissileSpawning, AMissileCarriesWhatItsRowAsksFor)
{
    const Entity full = MissileUtility::SpawnMissile(Params(1, {2, 0}, {0, 3}));
    ASSERT_TRUE(world.Exists(full));
    EXPECT_EQ(world.Get<Position2D>(full).Value, Vector2(2, 0));
    EXPECT_EQ(world.Get<MissileIdComponent>(full).value, 1);
    EXPECT_EQ(world.Get<SSR::Scale2D>(full).Value, 1.5f);
    EXPECT_EQ(world.Get<BulletComponent>(full).lifeDistance, 8);
    EXPECT_TRUE(world.Has<Layer_Tag_Projectiles>(full));
    EXPECT_EQ(world.Get<HitType>(full).type, 2) << "the row's, whatever the caller gave";
    EXPECT_TRUE(world.Has<BerrierReflectionComponent>(full));
    EXPECT_FALSE(world.Has<CameraBoundsReflectionComponent>(full));
    EXPECT_TRUE(world.Has<EnemyReflectionComponent>(full));
    EXPECT_EQ(world.Get<ReflectionTypeComponent>(full).value, -1);
    EXPECT_EQ(world.Get<BulletTickComponent>(full).tickInterval, 0.25f);
    // missile_life 0: 800 read as milliseconds, whether or not the 8 units are flown by then.
    EXPECT_EQ(world.Get<LifeAuth>(full).lifeTime, 0.8f);
    EXPECT_TRUE(world.Get<LifeAuth>(full).deadCountDown);
    EXPECT_TRUE(world.Has<DamageOnceComponent>(full));
    EXPECT_FALSE(world.Has<DamageCoolDownComponent>(full));
    const DamageWhenDeadComponent explosion = world.Get<DamageWhenDeadComponent>(full);
    EXPECT_EQ(explosion.range, 1.5f);
    EXPECT_EQ(explosion.damage, 1.5f);
    EXPECT_EQ(explosion.skillId, 7);
    const SkillComponent skill = world.Get<SkillComponent>(full);
    EXPECT_TRUE(skill.showHurtInTarget);
    EXPECT_EQ(skill.distory, 3);
    EXPECT_EQ(skill.hurtPre, 0.03f);
    EXPECT_EQ(skill.bornTime, 0.2f);
    EXPECT_EQ(skill.hostEntity, host);
    const VelocityFixComponent acc = world.Get<VelocityFixComponent>(full);
    EXPECT_EQ(acc.accVelocity, Vector2(1, -2));
    EXPECT_EQ(acc.lastsTime, 0.5f);
    EXPECT_EQ(acc.limitValue, 9);
    EXPECT_TRUE(acc.velocityLimit && acc.timeLimit);
    EXPECT_EQ(acc.currentVelocity, 0);
    EXPECT_EQ(acc.delay, 0.1f) << "it speeds up from a tenth of a second on";
    const FaceDirComponent face = world.Get<FaceDirComponent>(full);
    EXPECT_EQ(face.value, Vector2(0, 1));
    EXPECT_TRUE(face.CheckLockState(FaceDirComponent::Lock));
    EXPECT_EQ(world.Get<SkillPropComponent>(full).host, host) << "no property host: the caster's";

    const Entity plain = MissileUtility::SpawnMissile(Params(2, {}, {0, 0}));
    EXPECT_EQ(world.Get<LifeAuth>(plain).lifeTime, 0);
    EXPECT_FALSE(world.Get<LifeAuth>(plain).deadCountDown);
    EXPECT_EQ(world.Get<DamageCoolDownComponent>(plain).coolInterval, 0);
    EXPECT_FALSE(world.Has<DamageOnceComponent>(plain) || world.Has<DamageWhenDeadComponent>(plain));
    EXPECT_FALSE(world.Has<ReflectionTypeComponent>(plain) || world.Has<BulletTickComponent>(plain) ||
                 world.Has<VelocityFixComponent>(plain));
    EXPECT_EQ(world.Get<FaceDirComponent>(plain).value, Vector2(1, 0)) << "no direction";
    EXPECT_FALSE(world.Get<FaceDirComponent>(plain).IsLock());

    EXPECT_TRUE(MissileUtility::SpawnMissile(Params(9)).IsNull()) << "no row";
    world.Destroy(host);
    EXPECT_TRUE(MissileUtility::SpawnMissile(Params(1)).IsNull()) << "the caster is gone";
}

TEST_F(MissileSpawning, AMissileSplitsOnItsDeathAtEnemiesButNotAtTheOneItHit)
{
    const Entity hit = Enemy({4, 0});
    Enemy({1, 4});
    world.Simulate(0.1F);
    struct Case {
        int32_t missileId;
        std::vector<Vector2> directions;
    };
    // The parent dies at (1, 0) after hitting the enemy at (4, 0): only the one at (1, 4) is found. With the repeat it
    // takes all three sub-missiles.
    for (const Case& c : {Case{10, {{0, 1}, {0, 1}, {0, 1}}}, Case{12, {{0, 1}}}}) {
        SCOPED_TRACE(c.missileId);
        const Entity parent = MissileUtility::SpawnLinnerMissile(Params(c.missileId), {}, {1, 0}, Entity::Null);
        world.Edit<HitTargetComponent>(parent).value = hit;
        const size_t before = made.size();
        MissileUtility::OnMissileDead(c.missileId, parent, {1, 0}, {1, 0});
        EXPECT_EQ(SubMissileDirections(before), c.directions);
        MissileUtility::OnMissileTickDone(c.missileId, parent, {1, 0}, {1, 0});
        EXPECT_EQ(made.size(), before + c.directions.size()) << "they split on death, not on their ticks";
    }
}

TEST_F(MissileSpawning, ASubMissileTakesAnEnemyAtTheEdgeOfItsNearReachFirst)
{
    // Three farther off, any of which a draw among them all could take.
    Enemy({3, 0});
    Enemy({0, 3.5F});
    Enemy({-4, 0});
    Enemy({0, -2.5F});
    world.Simulate(0.1F);
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomHelper::random() = XorShiftRandom(seed);
        const Entity parent = MissileUtility::SpawnLinnerMissile(Params(14), {}, {1, 0}, Entity::Null);
        const size_t before = made.size();
        MissileUtility::OnMissileDead(14, parent, {0, 0}, {1, 0});
        EXPECT_EQ(SubMissileDirections(before), (std::vector<Vector2>{{0, -1}}));
    }
}

TEST_F(MissileSpawning, SubMissilesAimAheadOrAtPointsOfTheirRingByTheirTargetKind)
{
    // Ahead: one point, a step along the facing, whatever the count.
    const OrvenKit::List<TargetInfo>& ahead =
        MissileUtility::FindTargets(Entity::Null, 15, {2, 1}, {0, 1}, UnitCampType::player);
    ASSERT_EQ(ahead.Count(), 1);
    EXPECT_EQ(ahead[0].pos, Vector2(2, 2));
    EXPECT_EQ(ahead[0].entity, Entity::Null);
    EXPECT_FALSE(ahead[0].needFixed);
    // Dying at (0, 2), away from its caster at the origin: the one sub-missile flies on, up.
    const Entity parent = MissileUtility::SpawnLinnerMissile(Params(15), {}, {0, 1}, Entity::Null);
    MissileUtility::OnMissileDead(15, parent, {0, 2}, {0, 1});
    EXPECT_EQ(SubMissileDirections(0), (std::vector<Vector2>{{0, 1}}));
    EXPECT_EQ(SubMissileStarts(), (std::vector<Vector2>{{0, 2}}));

    // A ring: one point for each of the count, each 1 to 3 units away, the larger value the outer edge.
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        RandomHelper::random() = XorShiftRandom(seed);
        const OrvenKit::List<TargetInfo>& ring =
            MissileUtility::FindTargets(Entity::Null, 16, {2, 1}, {0, 1}, UnitCampType::player);
        ASSERT_EQ(ring.Count(), 3);
        for (const TargetInfo& aim : ring) {
            const float away = Engine::Distance(aim.pos, Vector2(2, 1));
            EXPECT_GE(away, 1 - 1e-4F);
            EXPECT_LE(away, 3 + 1e-4F);
            EXPECT_EQ(aim.entity, Entity::Null);
            EXPECT_FALSE(aim.needFixed);
        }
    }
    EXPECT_EQ(MissileUtility::FindTargets(Entity::Null, 17, {2, 1}, {0, 1}, UnitCampType::player).Count(), 0)
        << "a count of none";
}

TEST_F(MissileSpawning, ASubMissileOfAnotherKindFliesHurtsAndBurstsByItsOwnRowForItsParentsSkill)
{
    const Entity parent = MissileUtility::SpawnLinnerMissile(Params(18), {}, {1, 0}, Entity::Null);
    MissileUtility::OnMissileDead(18, parent, {1, 0}, {1, 0});
    const auto sub = std::find_if(made.begin(), made.end(), [](const Made& m) { return m.missileId == 19; });
    ASSERT_NE(sub, made.end());
    EXPECT_EQ(world.Get<BulletComponent>(sub->entity).lifeDistance, 7);
    EXPECT_EQ(world.Get<DamageCoolDownComponent>(sub->entity).coolInterval, 0.5f);
    EXPECT_EQ(world.Get<DamageWhenDeadComponent>(sub->entity).range, 2.5f);
    EXPECT_EQ(world.Get<DamageWhenDeadComponent>(sub->entity).damage, 2);
    const SkillComponent skill = world.Get<SkillComponent>(sub->entity);
    EXPECT_EQ(skill.hurt, 2);
    EXPECT_EQ(skill.skillId, 7);
    EXPECT_EQ(skill.hostEntity, host);
}

TEST_F(MissileSpawning, DelayedSubMissilesFollowTheirParentAndEndWithTheBattle)
{
    const Entity parent = MissileUtility::SpawnLinnerMissile(Params(13), {}, {1, 0}, Entity::Null);
    world.Edit<SpeedComponent>(parent).value = 0;
    MissileUtility::OnMissileTickDone(13, parent, {}, {1, 0});
    EXPECT_TRUE(SubMissileStarts().empty()) << "the first comes with the next update";
    RunFrames(1);
    EXPECT_EQ(SubMissileStarts(), (std::vector<Vector2>{{0, 0}}));

    // The parent moves on: the next sub-missile leaves from where it is.
    world.Edit<Position2D>(parent).Value = {5, 5};
    RunSeconds(0.21);
    EXPECT_EQ(SubMissileStarts(), (std::vector<Vector2>{{0, 0}, {5, 5}}));
    // Each aims at its own point of the circle, in the circle's order: a quarter turn about the right, in three steps
    // of 30 degrees from -45, at -15, 15 and 45 degrees.
    const std::vector<Vector2> aims = SubMissileDirections(0);
    ASSERT_EQ(aims.size(), 2U);
    for (const auto& [aim, degrees] : {std::pair{aims[0], -15.0F}, std::pair{aims[1], 15.0F}}) {
        SCOPED_TRACE(degrees);
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        EXPECT_NEAR(aim.x, std::cos(radians), 1e-4F);
        EXPECT_NEAR(aim.y, std::sin(radians), 1e-4F);
    }

    // The battle ends before the third.
    MissileUtility::ClearMissilePool();
    RunSeconds(1);
    EXPECT_EQ(SubMissileStarts().size(), 2U);
}

} // namespace
} // namespace TansyGame
