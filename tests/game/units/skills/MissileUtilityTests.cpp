/*
 * Checks the arithmetic and the components by which skill missiles fly, without running the
 * simulation: components are read straight after setup and no time passes. A table row and a
 * caster become launch parameters, and these are turned into flight components on a missile
 * entity: a speed, a homing aim, a parabola or an orbit. Other cases cover the pool size for a
 * skill, the parameters and direction that a sub-missile takes from its parent, and the snapshot
 * of the caster's properties that a missile carries. Expected values are worked out by hand from
 * the inline rows, so a change to a row must be carried into the tests that name its id.
 */
#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/BattleComponents.h"
#include "game/tables/SkillMissile.h"
#include "game/units/skills/MissileUtility.h"
#include "game/units/skills/SkillHelper.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <cmath>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Entity;
using Engine::Vector2;
using Rook::Fix2D::Position2D;

// 1 flies straight at 12 a second for 8 units, ticking every 0.25 s; 2 homes between 0.1 s and 2 s, turning at most
// 15° every 0.3 s; 3 is lobbed at 60° and 4 at 45°; 5 is lobbed at the default angle.
const Testing::InlineTables kTables{
    {"SkillMissile",
     "id,missile_type,missile_type_pra,missile_speed,missile_long,missile_tick,explode_range,damage,"
     "damage_pre,missile_life\n"
     "1,0,,1200,800,250,150,15000,300,0\n2,2,100 2000 150 300,600,0,0,0,0,0,0\n3,1,60,600,0,0,0,0,0,0\n"
     "4,1,45,600,0,0,0,0,0,0\n5,1,10 20,600,0,0,0,0,0,0\n"
     // Flies 10 units at 12 a second; lasts 4 s; only a hit ends it; flies 20 units at 5 a second.
     "11,0,,1200,1000,0,0,0,0,1\n12,0,,0,4000,0,0,0,0,0\n13,0,,0,0,0,0,0,0,1\n14,0,,500,2000,0,0,0,0,1"},
};

// Each test gets its own entity world, apart from the shared game world, with one caster in it.
// Rows are looked up by id in the tables that the constructor loads.
class Missiles : public Testing::KitTest {
protected:
    Missiles() { Testing::LoadTables(kTables); }

    // The missile starts with a LifeAuth and nothing else, so whatever else a test reads from it
    // was put there by SetUpFlight. The direction handed on is the unnormalised way from start to
    // end. A failed setup is reported but does not stop the test, and the entity is still
    // returned.
    Entity Launch(int32_t missileId, Vector2 start, Vector2 end, Entity target = {})
    {
        const MissileParams p = MissileUtility::CreateMissileParams(missileId, host, host, start, end - start);
        const Entity missile = world.Create(LifeAuth{});
        EXPECT_TRUE(MissileUtility::SetUpFlight(world, missile, p, start, end, target));
        return missile;
    }

    // Must stay declared above the host, whose initialiser creates an entity in it.
    Engine::EntityWorld world;
    // The position counts: the sub-missile directions are measured from (1, 1), so moving the
    // caster changes their expected values.
    Entity host = world.Create(Position2D({1, 1}));
};

TEST_F(Missiles, ParametersTakeTheRowsValuesOnlyForNegativeArguments)
{
    // Arguments left out fall back to row 1, scaled on the way: speed, distance and range are in
    // hundredths (1200 gives 12), the tick in milliseconds (250 gives 0.25 s), and damage and
    // damage_pre in ten-thousandths (15000 gives 1.5, 300 gives 0.03).
    const MissileParams defaults = MissileUtility::CreateMissileParams(1, host, {}, {}, {1, 0});
    EXPECT_EQ(defaults.speed, 12);
    EXPECT_EQ(defaults.missileLifeDistance, 8);
    EXPECT_EQ(defaults.hurtInterval, 0.25f);
    EXPECT_EQ(defaults.explodeRange, 1.5f);
    EXPECT_EQ(defaults.damage, 1.5f);
    EXPECT_EQ(defaults.damagePre, 0.03f);
    EXPECT_EQ(defaults.damageFix, 10000);
    EXPECT_EQ(defaults.campType, UnitCampType::player);

    // Zero is a real value here, not a sign for "not given": the zero speed, interval and range
    // must win over the row's 12, 0.25 and 1.5.
    const MissileParams given = MissileUtility::CreateMissileParams(1, host, {}, {}, {}, 0, 0, 2, 0, 0);
    EXPECT_EQ(given.speed, 0);
    EXPECT_EQ(given.damage, 2);
    EXPECT_EQ(given.hurtInterval, 0);
    EXPECT_EQ(given.explodeRange, 0);
    EXPECT_EQ(given.damagePre, 0.03f) << "always the row's";

    // Id 9 has no row. The result is blank even though a caster, a skill and a speed were passed,
    // and its missile id of 0 is what marks it.
    const MissileParams none = MissileUtility::CreateMissileParams(9, host, host, {1, 1}, {1, 0}, 7, 5);
    EXPECT_EQ(none.missileId, 0);
    EXPECT_EQ(none.speed, 0);
    EXPECT_TRUE(none.host.IsNull());
}

TEST_F(Missiles, APoolHoldsWhatASkillsCastsKeepFlyingAtOnce)
{
    struct Case {
        int32_t row;
        int32_t shotsPerCast;
        float coolDown;
        int32_t units;
    };
    // The expected counts fit (flight time / cool-down, rounded up, + 1) × shots, with at least
    // one shot and at most 20 units. Row 11 flies 10 / 12 = 0.83 s: at 0.7 s that is (2 + 1) × 2 =
    // 6, and at 1 s it is (1 + 1) × 2 = 4. With no shots given, one is assumed: (2 + 1) × 1 = 3.
    const Case cases[] = {
        {11, 2, 0.7f, 6},  // 0.83 s of flight: two casts in the air, and one that comes early
        {11, 2, 1.0f, 4},  // one cast in the air
        {12, 6, 4.5f, 12}, // an orbit of 4 s, cast every 4.5 s
        {13, 3, 1.0f, 20}, // only a hit ends it: the pool's cap
        {14, 7, 1.0f, 20}, // 4 s of flight, five casts of seven: 35, past the cap
        {11, 2, 0.0f, 20}, // no cool-down
        {11, 0, 0.7f, 3},  // a skill that fires at least one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", " << c.shotsPerCast << " every " << c.coolDown);
        // The row is dereferenced unchecked, so each id in the cases must exist in the inline
        // table.
        EXPECT_EQ(MissileUtility::UnitsAtOnce(*DBConfig::SkillMissile::Get(c.row), c.shotsPerCast, c.coolDown),
                  c.units);
    }
}

TEST_F(Missiles, StraightAndHomingFlights)
{
    // The target point is 5 units off, yet the speed stays the row's 12: the length of the
    // direction must not scale it.
    const Entity straight = Launch(1, {0, 0}, {3, 4});
    EXPECT_EQ(world.Get<SpeedComponent>(straight).value, 12);
    EXPECT_FALSE(world.Get<StopMoveComponent>(straight).value);
    EXPECT_FALSE(world.Has<MoveToTargetComponent>(straight));

    const Entity target = world.Create(Position2D({5, 5}));
    // Row 2's parameters "100 2000 150 300" are read as start and end in milliseconds, the angle
    // in tenths of a degree, and the interval in milliseconds.
    const Entity homing = Launch(2, {2, 3}, {5, 5}, target);
    EXPECT_EQ(world.Get<Position2D>(homing).Value, Vector2(2, 3));
    EXPECT_EQ(world.Get<SpeedComponent>(homing).value, 6);
    const MoveToTargetComponent aim = world.Get<MoveToTargetComponent>(homing);
    EXPECT_EQ(aim.entity, target);
    EXPECT_EQ(aim.startTime, 0.1f);
    EXPECT_EQ(aim.endTime, 2);
    EXPECT_EQ(aim.offesetAngle, 15);
    EXPECT_EQ(aim.interval, 0.3f);
    EXPECT_FALSE(world.Has<MoveToTargetComponent>(Launch(2, {0, 0}, {1, 0}))) << "no target, no homing";

    // Launch expects setup to succeed, so the refusal of blank parameters is tested by calling
    // SetUpFlight directly.
    const MissileParams missing = MissileUtility::CreateMissileParams(9, host, host, {}, {});
    EXPECT_FALSE(MissileUtility::SetUpFlight(world, world.Create(LifeAuth{}), missing, {}, {1, 0}, {}));
}

TEST_F(Missiles, ALobLandsWhereItWasAimedAndEndsThere)
{
    struct Case {
        int32_t missileId;
        Vector2 start, end;
        // Worked out from T = d / (v cos a), accZ = -2 v sin a / T, velocity (v cos a along the ground, v sin a).
        float time, accZ;
        Engine::Vector3 velocity;
    };
    const float root3 = std::sqrt(3.0f);
    const float root2 = std::sqrt(2.0f);
    // The vertical pull is chosen so that the height is back to zero at time T: v sin a × T + accZ
    // × T² / 2 = 0. For the first case, 3√3 × 2 - 3√3 × 2 = 0.
    for (const Case& c : {
             // 6 units at 6 a second, 60°: 3 a second along the ground for 2 s, rising at 3√3.
             Case{3, {0, 0}, {6, 0}, 2, -3 * root3, {3, 0, 3 * root3}},
             // 5 units at 45°: 3√2 along (0.6, 0.8) for 5 / 3√2 s; accZ = -2 (3√2) / (5 / 3√2) = -36 / 5.
             Case{4, {1, 1}, {4, 5}, 5 / (3 * root2), -7.2f, {0.6f * 3 * root2, 0.8f * 3 * root2, 3 * root2}},
             // Two angle values are not one: the default of 60°.
             Case{5, {0, 0}, {0, 3}, 1, -6 * root3, {0, 3, 3 * root3}},
         }) {
        SCOPED_TRACE(c.missileId);
        const Entity lob = Launch(c.missileId, c.start, c.end);
        const ParabolaComponent flight = world.Get<ParabolaComponent>(lob);
        EXPECT_NEAR(flight.time, c.time, 1e-5);
        EXPECT_NEAR(flight.accZ, c.accZ, 1e-4);
        EXPECT_NEAR(flight.velocity.x, c.velocity.x, 1e-5);
        EXPECT_NEAR(flight.velocity.y, c.velocity.y, 1e-5);
        EXPECT_NEAR(flight.velocity.z, c.velocity.z, 1e-5);
        EXPECT_EQ(flight.pos.x, c.start.x);
        EXPECT_EQ(flight.pos.y, c.start.y);
        EXPECT_EQ(flight.pos.z, 0);
        EXPECT_EQ(world.Get<Position2D>(lob).Value, c.start);
        const LifeAuth life = world.Get<LifeAuth>(lob);
        // Rows 3 to 5 have no missile_long, so this time comes from the arc itself. The countdown
        // is what ends the lob as it lands.
        EXPECT_NEAR(life.lifeTime, c.time, 1e-5);
        EXPECT_TRUE(life.deadCountDown);
    }
    // No distance: no lob, and no end on landing.
    const Entity inPlace = Launch(3, {2, 2}, {2, 2});
    EXPECT_FALSE(world.Has<ParabolaComponent>(inPlace));
    EXPECT_FALSE(world.Get<LifeAuth>(inPlace).deadCountDown);
}

TEST_F(Missiles, AnOrbitStartsAtTheAngleOfItsArm)
{
    // The parameters are built without a direction, so the (0, -2) expected below can only come
    // from PrepareOrbit: the arm from the centre (1, 1) to the start (1, -1), not normalised.
    MissileParams p = MissileUtility::CreateMissileParams(1, host, host, {1, 1}, {});
    MissileUtility::PrepareOrbit(p, {1, 1}, {1, -1});
    EXPECT_EQ(p.moveDir, Vector2(0, -2));
    const Entity missile = world.Create(LifeAuth{});
    MissileUtility::SetUpOrbit(world, missile, p, {1, 1}, {1, -1}, 90, 1);
    const BulletSurroundComponent orbit = world.Get<BulletSurroundComponent>(missile);
    // The radius is the length of that arm, and the 90 passed in is degrees a second, stored as π
    // / 2 radians.
    EXPECT_EQ(orbit.redius, 2);
    // Straight down is -90°, brought to 270°.
    EXPECT_NEAR(orbit.rad, 1.5f * std::numbers::pi_v<float>, 1e-6);
    EXPECT_NEAR(orbit.angleSpeed, std::numbers::pi_v<float> / 2, 1e-6);
    EXPECT_EQ(orbit.surroundType, -1);
    EXPECT_EQ(orbit.host, host);
}

TEST_F(Missiles, SubMissilesTurnFromTheCastersSide)
{
    // Speed 20, damage 3, hit type 2 and fix 9000 all differ from what row 1 or the defaults would
    // give, so a copied value can be told from one looked up.
    const Entity missile = world.Create(SkillComponent{.hostEntity = host, .skillId = 4, .hurt = 3, .hurtFix = 9000},
                                        SpeedComponent{20}, HitType{2}, Unit_CampType{1});
    struct Case {
        int32_t type;
        Vector2 expected;
    };
    // The caster stands at (1, 1) and the missile ends at (3, 2): r = (2, 1).
    for (const Case c : {Case{0, {2, 1}}, Case{1, {1, -2}}, Case{2, {-1, 2}}, Case{3, {-2, -1}}, Case{7, {2, 1}}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MissileUtility::FixMissileMoveDir(world, missile, {3, 2}, {0, 1}, c.type), c.expected);
    }
    // The caster has no SkillComponent, so there is no side to measure from and the given
    // direction comes back unchanged.
    EXPECT_EQ(MissileUtility::FixMissileMoveDir(world, host, {3, 2}, {0, 1}, 1), Vector2(0, 1)) << "not a missile";

    // A sub-missile with its parent's own id takes the parent's current values, such as speed 20
    // in place of the row's 12. What the parent has no component for falls back to the row.
    const MissileParams copy = MissileUtility::GetParamsFromParent(world, missile, 1, 1, {3, 2}, {1, 0});
    EXPECT_EQ(copy.speed, 20);
    EXPECT_EQ(copy.damage, 3);
    EXPECT_EQ(copy.hitType, 2);
    EXPECT_EQ(copy.damageFix, 9000);
    EXPECT_EQ(copy.skillId, 4);
    EXPECT_EQ(copy.missileLifeDistance, 8) << "the parent has no bullet record";
    EXPECT_EQ(copy.campType, UnitCampType::player);
    // With another id the speed and hit type come from row 2 instead of the parent.
    const MissileParams other = MissileUtility::GetParamsFromParent(world, missile, 1, 2, {3, 2}, {1, 0});
    EXPECT_EQ(other.speed, 6);
    EXPECT_EQ(other.hitType, 0);

    // This has to come last, since the checks above need the caster. Once it is gone, the
    // parameters come back blank and the direction falls back to the one given.
    world.Destroy(host);
    EXPECT_EQ(MissileUtility::GetParamsFromParent(world, missile, 1, 1, {3, 2}, {1, 0}).missileId, 0);
    EXPECT_EQ(MissileUtility::FixMissileMoveDir(world, missile, {3, 2}, {0, 1}, 1), Vector2(0, 1));
}

TEST_F(Missiles, ASkillEntityFreezesItsHostsProperties)
{
    Engine::EntityBuffer<PropElementData> props;
    // The buffer is indexed by property type, so it must be sized to the end of the enum before
    // any entry is written.
    props.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
    props[static_cast<int32_t>(UnitPropTypeIndex::ATK)] = {.value = 120, .valid = true};
    props[static_cast<int32_t>(UnitPropTypeIndex::CRIT)] = {.value = 0.25f, .valid = true};
    // The value is set but marked invalid, so the snapshot must show 0 and not 0.5.
    props[static_cast<int32_t>(UnitPropTypeIndex::RACE_TYPE_GHOST_HURT)] = {.value = 0.5f, .valid = false};
    world.Add(host, props);
    const Entity missile = world.Create(LifeAuth{});
    SkillHelper::SetSkillProps(world, missile, host, 0.05f);
    const SkillPropComponent snapshot = world.Get<SkillPropComponent>(missile);
    EXPECT_EQ(snapshot.atk, 120);
    EXPECT_EQ(snapshot.critValue, 0.25f);
    EXPECT_EQ(snapshot.race_ghost_hurt, 0) << "never written";
    EXPECT_EQ(snapshot.damagePre, 0.05f);
    EXPECT_EQ(snapshot.host, host);

    // A later change of the host does not reach the frozen copy.
    props[static_cast<int32_t>(UnitPropTypeIndex::ATK)].value = 500;
    world.Add(host, props);
    EXPECT_EQ(world.Get<SkillPropComponent>(missile).atk, 120);

    const Entity other = world.Create(LifeAuth{});
    // No entity with this handle was created here. The missile then gets no snapshot at all,
    // rather than one filled with zeros.
    SkillHelper::SetSkillProps(world, other, Entity{99, 1}, 0);
    EXPECT_FALSE(world.Has<SkillPropComponent>(other));
}

TEST_F(Missiles, EachPropertyOfTheHostThatADamageReadsIsFrozenInItsOwnPlace)
{
    using enum UnitPropTypeIndex;
    struct Case {
        UnitPropTypeIndex index;
        // A pointer to the member lets one table drive both the writing of the host's properties
        // and the check of the snapshot.
        float SkillPropComponent::* field;
    };
    // The order sets the expected numbers: ATK gets 100, HURT_UP 101, and so on to 113 for
    // PVP_DAMAGE. A property newly read by damage needs its own line here to be covered.
    const Case cases[] = {
        {ATK, &SkillPropComponent::atk},
        {HURT_UP, &SkillPropComponent::hurtUp},
        {CRIT, &SkillPropComponent::critValue},
        {CRIT_HURT, &SkillPropComponent::crithurt},
        {MONSTER_TYPE_NORMAL_HURT, &SkillPropComponent::monster_normal_hurt},
        {MONSTER_TYPE_ELITE_HURT, &SkillPropComponent::monster_elite_hurt},
        {MONSTER_TYPE_MASTER_HURT, &SkillPropComponent::monster_master_hurt},
        {RACE_TYPE_HUMAN_HURT, &SkillPropComponent::race_human_hurt},
        {RACE_TYPE_ANIMAL_HURT, &SkillPropComponent::race_animal_hurt},
        {RACE_TYPE_GHOST_HURT, &SkillPropComponent::race_ghost_hurt},
        {RACE_TYPE_CORPSE_HURT, &SkillPropComponent::race_corpse_hurt},
        {RACE_TYPE_MACHINERY_HURT, &SkillPropComponent::race_machinery_hurt},
        {RACE_TYPE_INSECT_HURT, &SkillPropComponent::race_insect_hurt},
        {PVP_DAMAGE, &SkillPropComponent::pvp_damage},
    };
    // A value of its own for each, so that one read into another's place shows.
    Engine::EntityBuffer<PropElementData> props;
    props.Resize(static_cast<int32_t>(PROPT_MAX));
    float value = 100;
    for (const Case& c : cases) {
        props[static_cast<int32_t>(c.index)] = {.value = value++, .valid = true};
    }
    world.Add(host, props);
    const Entity missile = world.Create(LifeAuth{});
    SkillHelper::SetSkillProps(world, missile, host, 0);
    const SkillPropComponent snapshot = world.Get<SkillPropComponent>(missile);
    // The count restarts so that the second pass, in the same order, meets the same numbers. They
    // are small whole numbers, which a float holds exactly, so comparing for equality is sound.
    value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.index));
        EXPECT_EQ(snapshot.*c.field, value++);
    }
}

} // namespace
} // namespace TansyGame
