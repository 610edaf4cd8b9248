#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/SkillMissile.h"
#include "game/tools/RandomHelper.h"
#include "game/units/CharacterUnit.h"
#include "game/units/EquipUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/MissileUtility.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/producers/ChargeSkill.h"
#include "game/units/skills/producers/SkillProducer.h"
#include "kit/core/presentation/VFXBase.h"
#include "kit/core/presentation/VFXManager.h"
#include "sprites/sheets/SpriteAuth.h"
#include "support/engine/TestBundle.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/FakeSkillHost.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Entity;
using Engine::Vector2;
using Rook::Fix2D::Position2D;

// Missile 1 flies straight at 10 a second for 20 units. Group 2 shoots three at each target 0.1 s apart, spread over
// 30°; 3 fans three over 90° and 4 one; 5 makes its missile at the target; 6 puts it in orbit at 90° a second; 8
// shoots from 3 units right of the target, and 7 so too, following its caster; 9 has a clip of two that refills in 1.5
// s; 10 a clip of one that refills at once; 11 dashes 5 units in 0.5 s with twice the attack, and 12 the same with
// none. 13 fans three over 90° at random, and 14 names a fan of neither kind. 15 dashes no distance in 0.5 s and 16
// 5 units in no time.
const Testing::InlineTables kTables{
    {"SkillMissile", "id,missile_speed,missile_long,missile_life,damage\n1,1000,2000,1,10000"},
    {"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,bullet_num,targer_num,damage,damage_fix\n"
              "201,2,1,2,1 3 30,2000 0 100,0,1,10000,10000\n301,3,1,3,1 3 90 0,2000 0,0,1,10000,10000\n"
              "401,4,1,3,1 1 90 0,2000 0,0,1,10000,10000\n501,5,1,4,1,1000,0,1,10000,10000\n"
              "601,6,1,5,1 1 90,1000,0,1,10000,10000\n701,7,1,8,1 1 0 300 0 1,1000 0 0,0,1,10000,10000\n"
              "801,8,1,8,1 1 0 300 0 0,1000 0 0,0,1,10000,10000\n"
              "901,9,1,2,1 1 0,100 1500 0,2,1,10000,10000\n1001,10,1,4,1,1000,1,1,10000,10000\n"
              "1101,11,1,9,500 500,1000,0,1,20000,10000\n1201,12,1,9,500 500,1000,0,1,0,10000\n"
              "1301,13,1,3,1 3 90 1,2000 0,0,1,10000,10000\n1401,14,1,3,1 3 90 2,2000 0,0,1,10000,10000\n"
              "1501,15,1,9,0 500,1000,0,1,20000,10000\n1601,16,1,9,500 0,1000,0,1,20000,10000"},
};

/// In whole degrees, counter-clockwise from +x.
int32_t WholeDegrees(Vector2 dir)
{
    return static_cast<int32_t>(std::lround(std::atan2(dir.y, dir.x) * 180 / std::numbers::pi_v<float>));
}

class Producers : public Testing::KitTest {
protected:
    Producers()
    {
        Testing::LoadTables(kTables);
        game.Init();
        host->self = world.Create(Position2D({0, 0}));
        MissileUtility::SetBodySource([this](const DBConfig::SkillMissile&, Vector2 pos, Vector2) {
            const Entity body = world.Create(Position2D(pos));
            missiles.push_back(body);
            return body;
        });
    }
    void TearDown() override
    {
        MissileUtility::SetBodySource(nullptr);
        game.UnInit();
        KitTest::TearDown();
    }

    Engine::Shared<SkillAdapter> Make(int32_t group)
    {
        auto skill = Engine::MakeShared<SkillAdapter>(group, host, true, false);
        skill->Init(1);
        return skill;
    }
    /// One aim point and the base point at the origin.
    static OrvenKit::List<TargetInfo> At(Vector2 aim, bool needFixed = false, Entity entity = {})
    {
        OrvenKit::List<TargetInfo> targets;
        targets.Add({aim, entity, needFixed});
        targets.Add({{}, Entity::Null, false});
        return targets;
    }
    /// The missiles' directions in whole degrees, counter-clockwise from +x.
    std::vector<int32_t> Degrees() const
    {
        std::vector<int32_t> degrees;
        for (const Entity missile : missiles) {
            degrees.push_back(WholeDegrees(world.Get<FaceDirComponent>(missile).value));
        }
        return degrees;
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Engine::Shared<Testing::FakeSkillHost> host = Engine::MakeShared<Testing::FakeSkillHost>();
    std::vector<Entity> missiles;
};

TEST_F(Producers, AVolleyFollowsItsShotDelayAndSpread)
{
    const auto skill = Make(2);
    const OrvenKit::List<TargetInfo> targets = At({5, 0});
    ASSERT_TRUE(skill->Use(&targets));
    EXPECT_EQ(missiles.size(), 1U) << "the others wait 0.1 s each";
    skill->Tick(0.1f);
    EXPECT_EQ(missiles.size(), 2U);
    skill->Tick(0.1f);
    ASSERT_EQ(missiles.size(), 3U);
    for (const int32_t degrees : Degrees()) {
        EXPECT_GE(degrees, -15);
        EXPECT_LE(degrees, 15);
    }
    const SkillComponent hit = world.Get<SkillComponent>(missiles[0]);
    EXPECT_EQ(hit.skillId, 201);
    EXPECT_EQ(hit.hurt, 1);
    EXPECT_EQ(hit.hurtFix, 10000);
    EXPECT_EQ(world.Get<SpeedComponent>(missiles[0]).value, 10);
    EXPECT_EQ(world.Get<BulletComponent>(missiles[0]).lifeDistance, 20);
}

TEST_F(Producers, EachPatternLeavesFromItsOwnPointInItsOwnDirection)
{
    struct Case {
        int32_t group;
        Vector2 aim;
        std::vector<int32_t> degrees;
        Vector2 start;
    };
    // Fires the case's group at its aim and reads where its missiles left from and which way they went.
    const auto fire = [&](const Case& c) {
        SCOPED_TRACE(c.group);
        missiles.clear();
        const OrvenKit::List<TargetInfo> targets = At(c.aim);
        ASSERT_TRUE(Make(c.group)->Use(&targets));
        EXPECT_EQ(Degrees(), c.degrees);
        EXPECT_EQ(world.Get<Position2D>(missiles[0]).Value, c.start);
    };
    for (const Case& c : {
             // A fan of three over 90° aimed up: the first on the far clockwise edge's side, none on the other edge.
             Case{3, {0, 5}, {105, 75, 45}, {0, 0}},
             Case{4, {0, 5}, {45}, {0, 0}},
             // Made at the target, turned away from the search's origin.
             Case{5, {3, 4}, {53}, {3, 4}},
             // From 3 units right of the target, back toward it.
             Case{8, {5, 0}, {180}, {8, 0}},
         }) {
        fire(c);
    }

    // An aim that follows its unit, from a fire point that has moved since the search.
    missiles.clear();
    const Entity enemy = world.Create(Position2D({0, 5}));
    host->position = {1, 0};
    const OrvenKit::List<TargetInfo> live = At({0, 9}, true, enemy);
    ASSERT_TRUE(Make(3)->Use(&live));
    // Not the stored (0, 9) but the enemy at (0, 5), moved with the fire point by (1, 0): straight up from it.
    EXPECT_EQ(Degrees(), (std::vector<int32_t>{105, 75, 45}));

    // Without a weapon, a missile leaves from the point that the unit's model casts from, not from its feet.
    missiles.clear();
    host->slotOffset = {0, 2};
    const OrvenKit::List<TargetInfo> ahead = At({5, 2});
    ASSERT_TRUE(Make(4)->Use(&ahead));
    EXPECT_EQ(world.Get<Position2D>(missiles[0]).Value, Vector2(1, 2));

    // From there, a missile made at its target still turns away from where the search was made, and a line that
    // follows its caster moves its aim by as much as the cast point moved since the search.
    for (const Case& c : {Case{5, {4, 3}, {37}, {4, 3}}, Case{7, {5, 0}, {180}, {9, 2}}}) {
        fire(c);
    }
}

TEST_F(Producers, ARandomFanSpreadsEachMissileWithinItsArcAndAFanOfNeitherKindFiresNone)
{
    const OrvenKit::List<TargetInfo> targets = At({0, 5});
    std::vector<int32_t> seen;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomHelper::random() = XorShiftRandom(seed);
        missiles.clear();
        ASSERT_TRUE(Make(13)->Use(&targets));
        ASSERT_EQ(missiles.size(), 3U);
        for (const int32_t degrees : Degrees()) {
            EXPECT_GE(degrees, 45);
            EXPECT_LE(degrees, 135);
            seen.push_back(degrees);
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 3) << "drawn, not laid out";

    missiles.clear();
    host->emitted.clear();
    Make(14)->Use(&targets);
    EXPECT_TRUE(missiles.empty());
    ASSERT_EQ(host->emitted.size(), 3U) << "it still turns toward its aim";
    EXPECT_EQ(WholeDegrees(host->emitted[0]), 90);
}

TEST_F(Producers, AFanTurnsItsCastersWeaponTowardItsAimAndNotTowardEachMissile)
{
    const OrvenKit::List<TargetInfo> targets = At({0, 5});
    struct Case {
        bool armed;
        std::vector<int32_t> emitted;
    };
    // Unarmed, each missile of the fan is its own emission's direction.
    for (const Case& c : {Case{false, {105, 75, 45}}, Case{true, {90, 90, 90}}}) {
        SCOPED_TRACE(c.armed);
        host->emitted.clear();
        const auto fan = Make(3);
        const auto weapon = Engine::MakeShared<EquipUnit>(Engine::Weak<CharacterUnit>());
        if (c.armed) {
            weapon->SetSkill(fan);
        }
        ASSERT_TRUE(fan->Use(&targets));
        std::vector<int32_t> degrees;
        for (const Vector2 dir : host->emitted) {
            degrees.push_back(WholeDegrees(dir));
        }
        EXPECT_EQ(degrees, c.emitted);
    }
}

TEST_F(Producers, AnOrbitCirclesTheFirePointThroughItsTarget)
{
    const OrvenKit::List<TargetInfo> targets = At({0, 2});
    ASSERT_TRUE(Make(6)->Use(&targets));
    ASSERT_EQ(missiles.size(), 1U);
    const BulletSurroundComponent orbit = world.Get<BulletSurroundComponent>(missiles[0]);
    EXPECT_EQ(orbit.redius, 2);
    EXPECT_NEAR(orbit.rad, std::numbers::pi_v<float> / 2, 1e-6);
    EXPECT_NEAR(orbit.angleSpeed, std::numbers::pi_v<float> / 2, 1e-6);
    EXPECT_EQ(orbit.surroundType, -1);
    EXPECT_EQ(world.Get<Position2D>(missiles[0]).Value, Vector2(0, 2));
}

TEST_F(Producers, AnEmptyClipRefusesCastsUntilItHasRefilled)
{
    // The hero's, so that its button counts the bullets left.
    const Ref<BattleScene> scene = BattleScene::Create();
    auto hero = Engine::MakeShared<PlayerUnit>();
    hero->Init(host->self, SceneObject::Create("hero")->transform(), 1);
    BattleSceneTestAccess::SetHero(*scene, hero);
    using Count = std::tuple<int32_t, int32_t, int32_t>;
    std::vector<Count> counted;
    const auto counting = BattleUIOpt::sharedInstance()->onMissileEmit.Subscribe(
        [&](int32_t skillId, int32_t total, int32_t left) { counted.emplace_back(skillId, total, left); });

    const OrvenKit::List<TargetInfo> targets = At({5, 0});
    const auto clip = Make(9);
    EXPECT_EQ(clip->CurrentBulletNum(), 2);
    EXPECT_TRUE(clip->Use(&targets));
    EXPECT_TRUE(clip->Use(&targets));
    EXPECT_FALSE(clip->Use(&targets));
    EXPECT_EQ(counted, (std::vector<Count>{{901, 2, 2}, {901, 2, 1}, {901, 2, 0}}))
        << "full as it comes, then one of two left, then none";
    // 1.5 s of ticks of 0.1: fourteen in float fall short, the fifteenth reaches it.
    for (int32_t tick = 0; tick < 14; ++tick) {
        clip->Tick(0.1f);
    }
    EXPECT_FALSE(clip->Use(&targets));
    clip->Tick(0.1f);
    EXPECT_EQ(clip->CurrentBulletNum(), 2);
    EXPECT_TRUE(clip->Use(&targets));
    // A clip not yet empty does not refill; emptied again, it waits the whole time anew, which six ticks of 0.25 reach.
    for (int32_t tick = 0; tick < 8; ++tick) {
        clip->Tick(0.25f);
    }
    EXPECT_EQ(clip->CurrentBulletNum(), 1);
    EXPECT_TRUE(clip->Use(&targets));
    for (int32_t tick = 0; tick < 5; ++tick) {
        clip->Tick(0.25f);
    }
    EXPECT_FALSE(clip->Use(&targets));
    clip->Tick(0.25f);
    EXPECT_TRUE(clip->Use(&targets));

    const auto spawner = Make(10);
    EXPECT_TRUE(spawner->Use(&targets));
    EXPECT_FALSE(spawner->Use(&targets));
    spawner->Tick(0.1f);
    EXPECT_TRUE(spawner->Use(&targets)) << "a refill time of 0 takes one tick";

    const auto unlimited = Make(2);
    for (int32_t cast = 0; cast < 5; ++cast) {
        EXPECT_TRUE(unlimited->Use(&targets));
    }
    EXPECT_EQ(unlimited->CurrentBulletNum(), 0);

    missiles.clear();
    OrvenKit::List<TargetInfo> baseOnly;
    baseOnly.Add({{}, Entity::Null, false});
    EXPECT_FALSE(unlimited->Use(&baseOnly)) << "no aim point";
    EXPECT_TRUE(missiles.empty());
    BattleSceneTestAccess::SetHero(*scene, nullptr);
}

TEST_F(Producers, AChargeDashesASecondAfterItsCastAndCountsFromTheNextCast)
{
    world.Add(host->self, SpeedComponent{3});
    FaceDirComponent face;
    face.value = {1, 0};
    world.Add(host->self, face);
    world.Add(host->self, SkillPropComponent{.atk = 10});
    const auto charge = Make(11);
    const OrvenKit::List<TargetInfo> none;
    EXPECT_FALSE(charge->Use(&none)) << "nothing to dash at";
    const OrvenKit::List<TargetInfo> targets = At({0, 5});
    EXPECT_FALSE(charge->Use(&targets)) << "the first dash has not run yet";
    RunSeconds(0.9);
    EXPECT_EQ(world.Get<SpeedComponent>(host->self).value, 3) << "still winding up";
    EXPECT_FALSE(charge->Use(&targets)) << "one dash at a time";
    RunSeconds(0.3);
    // 5 units in 0.5 s.
    EXPECT_EQ(world.Get<SpeedComponent>(host->self).value, 10);
    const BeforeChargeComponent saved = world.Get<BeforeChargeComponent>(host->self);
    EXPECT_EQ(saved.preSpeed, 3);
    EXPECT_EQ(saved.preDir, Vector2(1, 0));
    EXPECT_EQ(saved.preAtk, 10);
    EXPECT_EQ(world.Get<FaceDirComponent>(host->self).value, Vector2(0, 1));
    EXPECT_TRUE(world.Get<FaceDirComponent>(host->self).CheckLockState(FaceDirComponent::LockBySystem));
    EXPECT_EQ(world.Get<SkillPropComponent>(host->self).atk, 20);

    world.Edit<BeforeChargeComponent>(host->self).time = 0;
    EXPECT_TRUE(charge->Use(&targets)) << "the dash before it succeeded";

    // A skill that changes row drops the dash it was winding up.
    world.Edit<BeforeChargeComponent>(host->self).time = 0;
    world.Edit<SpeedComponent>(host->self).value = 3;
    charge->LevelUp();
    RunSeconds(1.5);
    EXPECT_EQ(world.Get<SpeedComponent>(host->self).value, 3);
}

TEST_F(Producers, ADashOfNoDistanceOrNoTimeOrWhileTheHostStillDashesIsNoCast)
{
    struct Case {
        const char* what;
        int32_t group;
        float dashing;
    };
    for (const Case& c : {Case{"no distance", 15, 0}, Case{"no time", 16, 0}, Case{"while dashing", 11, 0.3f}}) {
        SCOPED_TRACE(c.what);
        host->self = world.Create(Position2D(), SpeedComponent{3}, SkillPropComponent{.atk = 10});
        world.Add(host->self, FaceDirComponent{});
        if (c.dashing > 0) {
            world.Add(host->self, BeforeChargeComponent{3, Vector2(1, 0), 10, c.dashing});
        }
        const OrvenKit::List<TargetInfo> targets = At({0, 5});
        const auto charge = Make(c.group);
        EXPECT_FALSE(charge->Use(&targets));
        RunSeconds(1.2);
        EXPECT_EQ(world.Get<SpeedComponent>(host->self).value, 3);
        EXPECT_EQ(world.Get<SkillPropComponent>(host->self).atk, 10);
    }
}

TEST_F(Producers, ADashStrikesWithItsOwnShareOfTheAttackAndOneOfNoDamageWithNone)
{
    struct Case {
        int32_t group;
        float atk;
    };
    for (const Case c : {Case{11, 20}, Case{12, 0}}) {
        SCOPED_TRACE(c.group);
        host->self = world.Create(Position2D(), SpeedComponent{3}, SkillPropComponent{.atk = 10});
        world.Add(host->self, FaceDirComponent{});
        const OrvenKit::List<TargetInfo> targets = At({0, 5});
        const auto charge = Make(c.group);
        charge->Use(&targets);
        RunSeconds(1.2);
        ASSERT_EQ(world.Get<SpeedComponent>(host->self).value, 10) << "dashing";
        EXPECT_EQ(world.Get<SkillPropComponent>(host->self).atk, c.atk);
    }
}

TEST_F(Producers, AMissileSkillStrikesWithItsMissilesOwnFiguresAndItsChangesFromTheirBase)
{
    // Skill 1301 of level 10's hero fires missile 2, which flies at 15 a second for 30 units, hits for 50% and 1% a
    // level every 0.4 s, knocks back and bursts within 1.5 units; the skill's own row says otherwise.
    Testing::LoadTables({
        {"SkillMissile", "id,missile_speed,missile_long,missile_life,damage,damage_lv,damage_repel,damage_type,"
                         "explode_range,missile_tick\n2,1500,3000,1,5000,100,1,6,150,400"},
        {"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,targer_num,damage,damage_lv,damage_fix,damage_repel\n"
                  "1301,13,1,2,2 1 0,2000 0 0,1,20000,300,10000,0"},
    });
    host->level = 10;
    const auto skill = Make(13);
    const OrvenKit::List<TargetInfo> targets = At({5, 0});
    ASSERT_TRUE(skill->Use(&targets));
    ASSERT_EQ(missiles.size(), 1U);
    const Entity missile = missiles[0];
    const SkillComponent hit = world.Get<SkillComponent>(missile);
    EXPECT_FLOAT_EQ(hit.hurt, 0.5F + 0.01F * 10);
    EXPECT_TRUE(hit.hitBack);
    EXPECT_EQ(world.Get<DamageWhenDeadComponent>(missile).range, 1.5F);
    EXPECT_EQ(world.Get<DamageCoolDownComponent>(missile).coolInterval, 0.4F);
    EXPECT_EQ(world.Get<BulletComponent>(missile).lifeDistance, 30);

    struct Step {
        std::function<void()> change;
        float speed;
    };
    const auto speed = static_cast<int32_t>(UnitPropTypeIndex::MISSILE_SPEED);
    // A change of speed works from the missile's own, however often it comes; a fix is for its own missile alone.
    for (const Step& s :
         {Step{[] {}, 15}, Step{[&] { skill->UpdateProp(speed, 5000, 0); }, 22.5F},
          Step{[&] { skill->UpdateProp(speed, 5000, 0); }, 22.5F}, Step{[&] { skill->FixMissileSpeed(1, 2); }, 22.5F},
          Step{[&] { skill->FixMissileSpeed(2, 2); }, 45}}) {
        s.change();
        skill->RestCd();
        ASSERT_TRUE(skill->Use(&targets));
        EXPECT_FLOAT_EQ(world.Get<SpeedComponent>(missiles.back()).value, s.speed);
    }
}

TEST_F(Producers, ShotsAtLaterTargetsWaitTheirDelayFollowTheirCasterAndStopWithItsDeath)
{
    // Skill 1401 shoots one missile straight at each of its targets, 0.1 s apart; skill 1501 one within a unit of its
    // target, made there.
    Testing::LoadTables({
        {"SkillMissile", "id,missile_speed,missile_long,missile_life,damage\n1,1000,2000,1,10000"},
        {"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,targer_num,target_type,targer_delay,targer_offset,"
                  "damage,damage_fix\n1401,14,1,2,1 1 0,2000 0 0,2,1,100,0,10000,10000\n"
                  "1501,15,1,4,1,1000,1,1,0,100,10000,10000"},
    });
    // The caster has moved by (1, 0) since it found the enemy at (0, 9), which has moved to (0, 5), and another target.
    const Entity enemy = world.Create(Position2D({0, 5}));
    host->position = {1, 0};
    OrvenKit::List<TargetInfo> targets;
    targets.Add({{0, 9}, enemy, true});
    targets.Add({{5, 0}, Entity::Null, false});
    targets.Add({{}, Entity::Null, false});
    const auto skill = Make(14);
    ASSERT_TRUE(skill->Use(&targets));
    EXPECT_EQ(Degrees(), std::vector<int32_t>{90}) << "straight up from the caster, at the enemy moved with it";
    skill->Tick(0.1f);
    EXPECT_EQ(missiles.size(), 2U);

    missiles.clear();
    skill->RestCd();
    ASSERT_TRUE(skill->Use(&targets));
    host->dead = true;
    skill->Tick(0.1f);
    EXPECT_EQ(missiles.size(), 1U) << "a fallen caster shoots no more";
    host->dead = false;

    // Made within a unit of the enemy where it is now, not where it was found.
    missiles.clear();
    const OrvenKit::List<TargetInfo> found = At({0, 9}, true, enemy);
    ASSERT_TRUE(Make(15)->Use(&found));
    ASSERT_EQ(missiles.size(), 1U);
    EXPECT_NEAR(Engine::Distance(world.Get<Position2D>(missiles[0]).Value, Vector2(0, 5)), 1, 1e-4F);
}

// Skill 1201 summons monster 11 ("bat") through summon 1, at most two at a time, which die with the skill; each comes
// with the effect "summon".
class Summons : public Producers, public Engine::EventTarget {
protected:
    Summons()
    {
        Testing::LoadTables({
            {"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,targer_num\n1201,12,1,6,1,1000,1"},
            {"MonsterSummon", "id,monster,num,die,summon_delay,summon_vfx\n1,11,2,1,0,summon"},
            {"Monster", "id,type,res_id,spd_monster,camp\n11,0,bat,200,1"},
        });
        resources = BattleResource::sharedInstance();
        resources->Init();
        picture = SceneObject::CreateTemplate("bat");
        picture->AddComponent<SSR::SpriteAuth>();
        resources->TryCreateSpriteEntity("bat", 1, picture);
        BattleEvents::onBeforeMonsterDead.Add(this, &Summons::OnDead);
    }
    void TearDown() override
    {
        BattleEvents::onBeforeMonsterDead.Remove(this, &Summons::OnDead);
        resources->ClearAll();
        Producers::TearDown();
    }
    void OnDead(Entity monster) { dead.push_back(monster); }

    Ref<BattleResource> resources;
    Ref<SceneObject> picture;
    std::vector<Entity> dead;
};

TEST_F(Summons, ASkillKeepsItsNumberOfSummonsAndTheyDieWithIt)
{
    const auto skill = Make(12);
    const OrvenKit::List<TargetInfo> targets = At({2, 0});
    std::vector<Entity> summoned;
    for (int32_t cast = 0; cast < 3; ++cast) {
        ASSERT_TRUE(skill->Use(&targets));
        RunFrames(1);
    }
    for (const Entity monster : world.Query<SummonTag>().Entities()) {
        EXPECT_EQ(world.Get<SummonTag>(monster).hostEntity, host->self);
        summoned.push_back(monster);
    }
    ASSERT_EQ(summoned.size(), 3U);
    // The third summon pushes out the first.
    EXPECT_EQ(dead, std::vector<Entity>{summoned[0]});

    dead.clear();
    skill->UnInit();
    RunFrames(1);
    EXPECT_EQ(dead, (std::vector<Entity>{summoned[2], summoned[1]})) << "the newest first";
}

TEST_F(Summons, EachSummonComesWithItsEffect)
{
    Testing::TestBundle bundle;
    bundle.Template(
        "Assets/Resources/VFX/summon.prefab",
        {"summon", {{"VFXffect"}}, {{"burst", {{"ParticleSystem", R"({"main": {"duration": 1, "loop": false}})"}}}}});
    bundle.UseAsBuiltIn();
    BattleScene::Create();
    const Ref<OrvenKit::VFXManager> effects = OrvenKit::VFXManager::sharedInstance();
    const auto skill = Make(12);
    const OrvenKit::List<TargetInfo> targets = At({2, 0});
    for (int32_t cast = 1; cast <= 2; ++cast) {
        ASSERT_TRUE(skill->Use(&targets));
        EXPECT_EQ(effects->GetVfxTagCount(static_cast<int32_t>(VfxTag::None)), cast);
    }
    skill->UnInit();
    BattleScene::Destroy();
}

TEST_F(Producers, ALastingStrikePlaysItsLoopingCastEffectOnceAndTakesItAwayWithTheSkill)
{
    // Group 17 strikes lastingly with the looping spark, group 18 strikes once at a time with the flash.
    Testing::TestBundle bundle;
    bundle.Template(
        "Assets/Resources/VFX/spark.prefab",
        {"spark", {{"VFXffect"}}, {{"burst", {{"ParticleSystem", R"({"main": {"duration": 1, "loop": true}})"}}}}});
    bundle.Template(
        "Assets/Resources/VFX/flash.prefab",
        {"flash", {{"VFXffect"}}, {{"burst", {{"ParticleSystem", R"({"main": {"duration": 1, "loop": false}})"}}}}});
    bundle.UseAsBuiltIn();
    Testing::LoadTables(
        {{"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,targer_num,skill_cast_res,cast_scale\n"
                   "1701,17,1,7,300 90,1000,1,spark,100\n1801,18,1,1,300 90,1000,1,flash,100"}});
    BattleScene::Create();
    const Ref<OrvenKit::VFXManager> effects = OrvenKit::VFXManager::sharedInstance();
    // The cast effects in sight.
    const auto playing = [&] {
        return effects
            ->FindAll([](OrvenKit::VFXBase& effect) {
                return effect.vfxTag() == static_cast<int32_t>(VfxTag::Cast) &&
                       effect.sceneObject()->activeInHierarchy();
            })
            .size();
    };
    const OrvenKit::List<TargetInfo> targets = At({2, 0});

    const auto lasting = Make(17);
    for (int32_t cast = 1; cast <= 3; ++cast) {
        ASSERT_TRUE(lasting->Use(&targets));
        EXPECT_EQ(playing(), 1U) << "strike " << cast << " while the loop lasts";
    }
    lasting->UnInit();
    EXPECT_EQ(playing(), 0U) << "the loop ends with its skill";

    const auto strike = Make(18);
    for (size_t cast = 1; cast <= 2; ++cast) {
        ASSERT_TRUE(strike->Use(&targets));
        EXPECT_EQ(playing(), cast) << "an area strike plays its effect at every strike";
    }
    strike->UnInit();
    BattleScene::Destroy();
}

class Fighter final : public CharacterUnit {};

// A follower holds a skill of each kind, and the leader it follows has 30 attack and 200 hit points while the
// follower's own body has 4 attack. Group 2 shoots missile 1, 6 puts it in orbit, 12 summons a bat with the whole of
// its summoner's attack and hit points, 11 dashes with twice the attack.
class FollowerSkills : public Summons {
protected:
    FollowerSkills()
    {
        Testing::LoadTables({
            {"SkillMissile", "id,missile_speed,missile_long,missile_life,damage\n1,1000,2000,1,10000"},
            {"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,targer_num,damage,damage_fix\n"
                      "201,2,1,2,1 1 0,2000 0 0,1,10000,10000\n601,6,1,5,1 1 90,1000,1,10000,10000\n"
                      "1201,12,1,6,1,1000,1,10000,10000\n1101,11,1,9,500 500,1000,1,20000,10000"},
            {"MonsterSummon", "id,monster,num,die,prop,summon_delay\n1,11,1,0,103 10000 0; 102 10000 0,0"},
            {"Monster", "id,type,res_id,spd_monster,camp\n11,0,bat,200,1"},
        });
        leader = Unit();
        leader->UpdateProp(UnitPropTypeIndex::ATK, 30, 0);
        leader->UpdateProp(UnitPropTypeIndex::MAX_HP, 200, 0);
        follower = Unit();
        follower->SetRootUnit(leader);
        const Entity body = follower->entity();
        world.Add(body, SpeedComponent{3});
        FaceDirComponent face;
        face.value = {1, 0};
        world.Add(body, face);
        world.Add(body, SkillPropComponent{.atk = 4});
    }

    Engine::Shared<Fighter> Unit()
    {
        auto unit = Engine::MakeShared<Fighter>();
        unit->Init(world.Create(Position2D({0, 0})), SceneObject::Create("fighter")->transform(), 1);
        unit->SetCamp(UnitCampType::player);
        return unit;
    }
    Entity Shot() const { return missiles.empty() ? Entity::Null : missiles.back(); }
    Entity Summoned() const
    {
        const auto found = world.Query<SummonTag>().Entities();
        return found.empty() ? Entity::Null : found.back();
    }

    Engine::Shared<Fighter> leader;
    Engine::Shared<Fighter> follower;
};

TEST_F(FollowerSkills, EachKindHitsWithTheStrengthOfTheUnitItsKindTakesItFrom)
{
    struct Case {
        int32_t group;
        /// The body that carries the strength the kind hits with, once the cast has played out.
        std::function<Entity()> striker;
        float atk;
        double seconds;
    };
    const Entity body = follower->entity();
    for (const Case& c : {
             Case{2, [this] { return Shot(); }, 30, 0.1},
             Case{6, [this] { return Shot(); }, 30, 0.1},
             Case{12, [this] { return Summoned(); }, 30, 0.1},
             // A dash hits with the dashing body itself, whose own attack it doubles, a second after the cast.
             Case{11, [body] { return body; }, 8, 1.2},
         }) {
        SCOPED_TRACE(c.group);
        missiles.clear();
        const auto skill = Engine::MakeShared<SkillAdapter>(c.group, follower, true, false);
        skill->Init(1);
        const OrvenKit::List<TargetInfo> targets = At({0, 2});
        skill->Use(&targets);
        RunSeconds(c.seconds);
        const Entity striker = c.striker();
        ASSERT_TRUE(world.Exists(striker));
        EXPECT_EQ(world.Get<SkillPropComponent>(striker).atk, c.atk);
        skill->UnInit();
    }
    EXPECT_EQ(world.Get<SummonTag>(Summoned()).hostEntity, body) << "the summon is the follower's";
    EXPECT_EQ(world.Get<HealthComponent>(Summoned()).hpMax, 200);
}

TEST_F(FollowerSkills, ASummonComesAtOnceWithItsShareOfItsSummonersStrengthScaledByItsOwnMonster)
{
    // Skill 1301 brings summon 2 at once: monster 12, which has twice a monster's attack and half its hit points, with
    // the whole of its summoner's attack and 6 more, and half its hit points; its critical chance is half its
    // summoner's and 4, and 1 more. A row without its three values and one of an unknown property give nothing.
    // Skill 1401's summon 3 would have no hit points.
    Testing::LoadTables({
        {"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,targer_num\n1301,13,1,6,2,1000,1\n"
                  "1401,14,1,6,3,1000,1"},
        {"MonsterSummon", "id,monster,num,die,prop,summon_delay\n"
                          "2,12,1,0,103 10000 6; 102 5000 0; 107 5000 4; 107 0 1; 107 10000; 999 10000 50,0\n"
                          "3,12,1,0,102 0 0,0"},
        {"Monster", "id,type,res_id,spd_monster,camp,hp_monster,atk_monster\n12,0,bat,200,1,50,200"},
    });
    leader->UpdateProp(UnitPropTypeIndex::CRIT, 20, 0);
    const OrvenKit::List<TargetInfo> targets = At({0, 2});
    const auto skill = Engine::MakeShared<SkillAdapter>(13, follower, true, false);
    skill->Init(1);
    ASSERT_TRUE(skill->Use(&targets));
    const Entity summoned = Summoned();
    ASSERT_TRUE(world.Exists(summoned)) << "without waiting for a frame";
    EXPECT_EQ(world.Get<SkillPropComponent>(summoned).atk, 2 * (30 + 6));
    EXPECT_EQ(world.Get<HealthComponent>(summoned).hpMax, 0.5F * 0.5F * 200);
    EXPECT_EQ(world.Get<SkillPropComponent>(summoned).critValue, 0.5F * 20 + 4 + 1);
    EXPECT_EQ(world.Get<FaceDirComponent>(summoned).value, Vector2(0, -1)) << "facing back toward the player's side";

    const auto lifeless = Engine::MakeShared<SkillAdapter>(14, follower, true, false);
    lifeless->Init(1);
    lifeless->Use(&targets);
    RunFrames(1);
    EXPECT_EQ(Summoned(), summoned) << "nothing comes without hit points";
    EXPECT_EQ(log.Take(fmt::format(SkillProducer::kNoHealthLine, 3)), 1);
    skill->UnInit();
    lifeless->UnInit();
}

} // namespace
} // namespace TansyGame
