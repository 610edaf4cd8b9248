#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/physics/PhysicsDef.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tools/RandomHelper.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/core/presentation/VFXBase.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundFX.h"
#include "kit/core/sound/playback/SoundFXInstance.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GlobalCameraShakerManager.h"
#include "support/engine/TestBundle.h"
#include "support/game/AssetTest.h"
#include "support/game/FakeSkillHost.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Entity;
using Engine::Vector2;
using Rook::Fix2D::Position2D;

// 1-3: circles of radius 3 over 90° in three slots, counted up, counted down and shuffled; 4 the same turned with the
// caster; 5 the two nearest enemies in 8.5 units, those within 2.5 first; 6 three at one enemy, repeating the first;
// 7 without the repeat; 8 a ring between 1 and 3 units, radii given the wrong way round; 9 one point ahead; 10 a kind
// with one value too few; 11 no targeting.
const Testing::InlineTables kTables{
    {"Skill", "id,group_id,lv,targer_num,target_type,target_para,targer_repeat\n"
              "1,1,1,3,2,300 90 3 1 0,0\n2,2,1,3,2,300 90 3 2 0,0\n3,3,1,3,2,300 90 3 0 0,0\n"
              "4,4,1,3,2,300 90 3 1 1,0\n5,5,1,2,1,800 200 360 1 0,0\n6,6,1,3,1,800 200 360 1 0,1\n"
              "7,7,1,3,1,800 200 360 1 0,0\n8,8,1,20,3,300 100,0\n9,9,1,1,0,,0\n10,10,1,3,2,300 90 3 1,0\n"
              "11,11,1,0,0,,0"},
};

class Targeting : public Testing::KitTest {
protected:
    Targeting()
    {
        Testing::LoadTables(kTables);
        game.Init();
    }
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    Entity Enemy(Vector2 pos)
    {
        using namespace Rook::Fix2D;
        const ColliderRef body =
            Collider::Create(CircleGeometry{{}, 0.05F}, PhysicsDef::GetCollisionFilter(PhysicsDef::Layer::Enemy));
        return world.Create(Position2D(pos), PhysicsColliderBlob{body},
                            Unit_CampType{static_cast<int32_t>(UnitCampType::enemy)});
    }
    void MoveTo(Entity enemy, Vector2 pos)
    {
        world.Edit<Position2D>(enemy).Value = pos;
        world.Simulate(0.1F);
    }
    /// The angles in whole degrees of the aim points around the origin, leaving out the base point.
    static std::vector<int32_t> Degrees(const SkillUtility::Targets& list)
    {
        std::vector<int32_t> degrees;
        for (int32_t i = 0; i + 1 < list.Count(); ++i) {
            degrees.push_back(static_cast<int32_t>(
                std::lround(std::atan2(list[i].pos.y, list[i].pos.x) * 180 / std::numbers::pi_v<float>)));
        }
        return degrees;
    }
    SkillUtility::Targets Search(int32_t skillId, Vector2 dir = {1, 0})
    {
        SkillUtility::Targets results;
        SkillUtility::SearchTargets(skillId, held, results, {}, dir, UnitCampType::player);
        return results;
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    SkillUtility::Held held;
};

TEST_F(Targeting, CirclePointsFollowTheirModeAndEndWithTheBasePoint)
{
    struct Case {
        int32_t skillId;
        Vector2 dir;
        std::vector<int32_t> degrees;
    };
    for (const Case& c : {
             Case{1, {1, 0}, {-15, 15, 45}},
             Case{2, {1, 0}, {15, -15, -45}},
             // Turned with the caster, who faces up.
             Case{4, {0, 1}, {75, 105, 135}},
             // Not turned: the caster's facing is left out.
             Case{1, {0, 1}, {-15, 15, 45}},
         }) {
        SCOPED_TRACE(c.skillId);
        const SkillUtility::Targets points = Search(c.skillId, c.dir);
        ASSERT_EQ(points.Count(), 4);
        EXPECT_EQ(Degrees(points), c.degrees);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(Engine::Length(points[i].pos), 3, 1e-5);
            EXPECT_TRUE(points[i].needFixed);
        }
        EXPECT_EQ(points[3].pos, Vector2());
        EXPECT_FALSE(points[3].needFixed);
    }
    // Shuffled slots fill (0°, 90°], each once.
    std::vector<int32_t> shuffled = Degrees(Search(3));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int32_t>{30, 60, 90}));
}

TEST_F(Targeting, RingAheadAndMisconfiguredKinds)
{
    const SkillUtility::Targets ring = Search(8);
    ASSERT_EQ(ring.Count(), 21);
    for (int32_t i = 0; i < 20; ++i) {
        const float distance = Engine::Length(ring[i].pos);
        EXPECT_GE(distance, 1 - 1e-5);
        EXPECT_LE(distance, 3 + 1e-5);
        EXPECT_FALSE(ring[i].needFixed);
    }
    const SkillUtility::Targets ahead = Search(9, {0, -1});
    ASSERT_EQ(ahead.Count(), 2);
    EXPECT_EQ(ahead[0].pos, Vector2(0, -1));
    // Without aim points there is no base point either, so that a producer refuses the cast.
    EXPECT_EQ(Search(10).Count(), 0);
    EXPECT_EQ(Search(11).Count(), 0);
    EXPECT_EQ(Search(99).Count(), 0);
    EXPECT_EQ(Search(5).Count(), 0) << "no enemy";
}

TEST_F(Targeting, HeldTargetsStayUntilGoneOutOfReachOrDisplacedByANearOne)
{
    const Entity a = Enemy({3, 0});
    const Entity b = Enemy({0, 5});
    const Entity c = Enemy({-7, 0});
    Enemy({10, 0});
    world.Simulate(0.1F);

    SkillUtility::Targets aims = Search(5);
    ASSERT_EQ(aims.Count(), 3);
    EXPECT_EQ(aims[0].entity, a);
    EXPECT_EQ(aims[1].entity, b);
    EXPECT_EQ(aims[0].pos, Vector2(3, 0));
    EXPECT_FALSE(aims[0].needFixed);
    EXPECT_EQ(held.Count(), 2);

    // Out of reach: 8.5 units and more. The one that stays keeps its place, the next nearest comes after it.
    MoveTo(a, {8.6F, 0});
    aims = Search(5);
    ASSERT_EQ(aims.Count(), 3);
    EXPECT_EQ(aims[0].entity, b);
    EXPECT_EQ(aims[1].entity, c);

    // A held target that comes nearer keeps being held; one that comes within 2.5 units displaces them all.
    MoveTo(c, {-4, 0});
    const Entity close = Enemy({1, 1});
    world.Simulate(0.1F);
    aims = Search(5);
    ASSERT_EQ(aims.Count(), 3);
    EXPECT_EQ(aims[0].entity, close);
    EXPECT_EQ(aims[1].entity, c);

    world.Destroy(close);
    world.Simulate(0.1F);
    aims = Search(5);
    EXPECT_EQ(aims[0].entity, c) << "a gone target is dropped";
    EXPECT_EQ(aims[1].entity, b);
}

TEST_F(Targeting, TheNearAndFarReachesEndAtExactlyTheirRadius)
{
    // Skill 5 reaches 8.5 units and puts those within 2.5 first, each its row's radius and half a unit more.
    const Entity a = Enemy({3, 0});
    const Entity b = Enemy({0, 5});
    world.Simulate(0.1F);
    ASSERT_EQ(Search(5)[0].entity, a);

    MoveTo(a, {8.5F, 0});
    SkillUtility::Targets aims = Search(5);
    ASSERT_EQ(aims.Count(), 3);
    EXPECT_EQ(aims[0].entity, b) << "a held target at 8.5 units is let go, and found again behind the one still held";
    EXPECT_EQ(aims[1].entity, a);

    const Entity close = Enemy({0, -2.5F});
    world.Simulate(0.1F);
    aims = Search(5);
    ASSERT_EQ(aims.Count(), 3);
    EXPECT_EQ(aims[0].entity, close) << "one at 2.5 units is near, and displaces those held";

    // Without a reach, only those gone are let go.
    world.Destroy(close);
    world.Simulate(0.1F);
    SkillUtility::CheckTargetsState(held, {}, 0);
    EXPECT_EQ(held.Count(), 1);
}

TEST_F(Targeting, ASkillKeepsItsTargetsAtAnyDistanceUntilTheyAreGone)
{
    const Entity a = Enemy({3, 0});
    const Entity b = Enemy({0, 5});
    world.Simulate(0.1F);
    const auto host = Engine::MakeShared<Testing::FakeSkillHost>();
    const auto skill = Engine::MakeShared<SkillAdapter>(5, host, true, false);
    skill->Init(1);
    skill->RefreshTargets();
    ASSERT_EQ(skill->targets().Count(), 2);
    EXPECT_EQ(skill->targets()[0], a);
    EXPECT_EQ(skill->targets()[1], b);
    world.Destroy(a);
    world.Simulate(0.1F);
    ASSERT_EQ(skill->targets().Count(), 1);
    EXPECT_EQ(skill->targets()[0], b);
}

TEST_F(Targeting, ASkillTakesNoMoreHeldTargetsThanItsOwnCount)
{
    // As a level that aims at fewer follows one that aimed at more: skill 7 holds three, skill 5 takes two of them.
    Enemy({3, 0});
    Enemy({0, 5});
    Enemy({-7, 0});
    world.Simulate(0.1F);
    EXPECT_EQ(Search(7).Count(), 4);
    EXPECT_EQ(held.Count(), 3);
    EXPECT_EQ(Search(5).Count(), 3) << "two and the caster's own place";
}

TEST_F(Targeting, ARepeatFillsTheMissingAimsWithTheFirst)
{
    const Entity only = Enemy({4, 0});
    world.Simulate(0.1F);
    const SkillUtility::Targets repeated = Search(6);
    ASSERT_EQ(repeated.Count(), 4);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(repeated[i].entity, only);
    }
    EXPECT_TRUE(repeated[3].entity.IsNull());
    held.Clear();
    EXPECT_EQ(Search(7).Count(), 2);
}

TEST_F(Targeting, BuffsGoToTheTargetOrTheCasterByTheirFlagAndChance)
{
    Testing::LoadTables({{"Skill", "id,buff_timing,add_buff_and\n12,2,5 1 10000;6 0 0\n13,1,7 1 10000"},
                         {"SkillBuff", "id,refresh_type,target_type,life_time\n5,3,1,0\n6,3,1,0\n7,3,1,0"}});
    const Entity caster = world.Create(PlayerAuth{}, LifeAuth{});
    const Entity target = world.Create(PlayerAuth{}, LifeAuth{});
    SkillUtility::OnSkillHitTarget(12, Entity::Null, caster, target);
    EXPECT_TRUE(BuffUtility::CheckExistBuff(target, 5)) << "a chance of 10000 always holds";
    EXPECT_FALSE(BuffUtility::CheckExistBuff(caster, 6)) << "a chance of 0 never does";
    SkillUtility::OnSkillHitTarget(12, Entity::Null, caster, Entity::Null);
    EXPECT_FALSE(BuffUtility::CheckExistBuff(caster, 5)) << "no target: skipped, not given to the caster";
    SkillUtility::OnSkillEmit(12, Entity::Null, caster);
    EXPECT_FALSE(BuffUtility::CheckExistBuff(caster, 5)) << "not on a cast";
    SkillUtility::OnSkillEmit(13, Entity::Null, caster);
    EXPECT_TRUE(BuffUtility::CheckExistBuff(caster, 7)) << "a cast's own buffs go to the caster";
    SkillUtility::OnSkillHitTarget(13, Entity::Null, caster, target);
    EXPECT_FALSE(BuffUtility::CheckExistBuff(target, 7)) << "not on a hit";
}

TEST_F(Targeting, AnEntryHoldsOnlyWhenTheBattlesDrawFallsBelowItsChance)
{
    // The draw that the next entry meets, read from a copy of the battle's generator.
    const XorShiftRandom saved = RandomHelper::random();
    XorShiftRandom peek = saved;
    const int32_t draw = peek.NextInt(10000);
    // Skill 12 gives buff 5 at a chance of that draw, skill 13 buff 6 at one more.
    Testing::LoadTables(
        {{"Skill", fmt::format("id,buff_timing,add_buff_and\n12,2,5 1 {0}\n13,2,6 1 {1}", draw, draw + 1)},
         {"SkillBuff", "id,refresh_type,target_type,life_time\n5,3,1,0\n6,3,1,0"}});
    const Entity caster = world.Create(PlayerAuth{}, LifeAuth{});
    const Entity target = world.Create(PlayerAuth{}, LifeAuth{});
    RandomHelper::random() = saved;
    SkillUtility::OnSkillHitTarget(12, Entity::Null, caster, target);
    EXPECT_FALSE(BuffUtility::CheckExistBuff(target, 5));
    RandomHelper::random() = saved;
    SkillUtility::OnSkillHitTarget(13, Entity::Null, caster, target);
    EXPECT_TRUE(BuffUtility::CheckExistBuff(target, 6));
}

TEST_F(Targeting, AMissilesOwnHitBuffsAndEffectsComeWithTheHitsOfItsSkill)
{
    // Skill 14's missile 5 gives buff 8 and effect 9 (which gives buff 10) on every hit, beside the skill's own buff
    // 5. Skill 15 hits by its own timing, but its missile 6 gives its buff and its effect on the cast, not on a hit.
    Testing::LoadTables({{"Skill", "id,skill_type,skill_para,buff_timing,add_buff_and\n"
                                   "14,4,5,2,5 1 10000\n15,4,6,2,"},
                         {"SkillMissile", "id,buff_timing,add_buff_and,effect_timing,add_effect_and\n"
                                          "5,2,8 1 10000,2,9 1 10000\n6,1,8 1 10000,1,9 1 10000"},
                         {"SkillEffect", "id,target_type,type,value_1\n9,1,1,10"},
                         {"SkillBuff", "id,refresh_type,target_type,life_time\n5,3,1,0\n8,3,1,0\n10,3,1,0"}});
    const Entity caster = world.Create(PlayerAuth{}, LifeAuth{});
    struct Case {
        int32_t skill;
        std::vector<int32_t> buffs;
    };
    for (const Case& c : {Case{14, {5, 8, 10}}, Case{15, {}}}) {
        SCOPED_TRACE(c.skill);
        const Entity target = world.Create(PlayerAuth{}, LifeAuth{});
        SkillUtility::OnSkillHitTarget(c.skill, Entity::Null, caster, target);
        std::vector<int32_t> held;
        for (const int32_t buff : {5, 8, 10}) {
            if (BuffUtility::CheckExistBuff(target, buff)) {
                held.push_back(buff);
            }
        }
        EXPECT_EQ(held, c.buffs);
    }
}

TEST_F(Targeting, ASkillsEffectsComeFromItsCasterToTheOneTheirFlagNames)
{
    // Skill 16 gives effect 9 (buff 10) on its cast, to its caster. Skill 17 on a hit gives buff 5 by a flag of 2 to
    // its caster, skips buff 6 of a row without its chance, and hurts by its caster's full attack; its missile 7 hurts
    // by half of it and gives buff 13, which hurts by the full attack of the caster as it comes.
    Testing::LoadTables({{"Skill", "id,skill_type,skill_para,buff_timing,add_buff_and,effect_timing,add_effect_and\n"
                                   "16,0,,0,,1,9 1 10000\n17,4,7,2,5 2 10000;6 1,2,11 1 10000"},
                         {"SkillMissile", "id,buff_timing,add_buff_and,effect_timing,add_effect_and\n"
                                          "7,2,13 1 10000,2,12 1 10000"},
                         {"SkillEffect", "id,target_type,type,value_1,value_2\n9,1,1,10,0\n11,1,210,0,10000\n"
                                         "12,1,210,0,5000"},
                         {"SkillBuff", "id,refresh_type,target_type,life_time,buff_effect\n"
                                       "5,3,1,0,\n6,3,1,0,\n10,3,1,0,\n13,3,1,0,11"}});
    const Entity caster = world.Create(PlayerAuth{}, LifeAuth{}, SkillPropComponent{.atk = 30});
    const Entity target = world.Create(PlayerAuth{}, LifeAuth{}, HealthComponent(100, 100, false, false, false),
                                       Engine::EntityBuffer<PropElementData>{});
    SkillUtility::OnSkillEmit(16, Entity::Null, caster);
    EXPECT_TRUE(BuffUtility::CheckExistBuff(caster, 10));
    SkillUtility::OnSkillHitTarget(17, Entity::Null, caster, target);
    EXPECT_TRUE(BuffUtility::CheckExistBuff(caster, 5));
    EXPECT_FALSE(BuffUtility::CheckExistBuff(target, 5));
    EXPECT_FALSE(BuffUtility::CheckExistBuff(target, 6));
    EXPECT_FALSE(BuffUtility::CheckExistBuff(caster, 6));
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 100 - 30 - 15);
    world.Simulate(0.1F);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 100 - 30 - 15 - 30) << "the buff's hurt is its caster's too";
}

TEST(SkillUtilityShuffle, EachPositionDrawsOnceAndTheLastIsNeverDrawn)
{
    struct Case {
        std::vector<int32_t> list;
        std::vector<int32_t> shuffled;
    };
    for (const Case& c : {Case{{7}, {7}}, Case{{1, 2}, {2, 1}}}) {
        SCOPED_TRACE(c.list.size());
        XorShiftRandom expected = RandomHelper::random();
        for (size_t i = 0; i < c.list.size(); ++i) {
            expected.NextUInt();
        }
        std::vector<int32_t> list = c.list;
        SkillUtility::ListRandom(list);
        EXPECT_EQ(list, c.shuffled);
        EXPECT_EQ(RandomHelper::random().NextUInt(), expected.NextUInt()) << "one draw per position";
    }
}

TEST(SkillUtilityTags, SoundTagsKeepTheKindInTheLowByte)
{
    EXPECT_EQ(SkillUtility::CreateSoundTag(123, 4), 31492);
}

// Skill 21 hits with its own effect. Skills 22 and 23 fire missiles 5 and 6, whose presentation takes the place of
// the skill's: missile 5 has an explosion alone, missile 6 a hit alone. Effect "absent" is not in the bundle.
const Testing::InlineTables kHitTables{
    {"Skill", "id,group_id,lv,skill_type,skill_para,skill_hit_res\n"
              "21,21,1,1,,hit\n22,22,1,4,5,hit\n23,23,1,4,6,absent"},
    {"SkillMissile", "id,missile_hit_res,missile_explode_res\n5,,blast\n6,missile_hit,"},
    {"Global", "id,clint_value_2\nbattlevfx_maxnum,40 20"},
};

/// A battle with an effect of each name in the bundle.
class HitPresentation : public Testing::KitTest {
protected:
    HitPresentation()
    {
        Testing::TestBundle bundle;
        for (const char* name : {"hit", "missile_hit", "blast"}) {
            bundle.Template(fmt::format("Assets/Resources/VFX/{}.prefab", name),
                            {name,
                             {{"VFXffect"}},
                             {{"burst", {{"ParticleSystem", R"({"main": {"duration": 1, "loop": false}})"}}}}});
        }
        bundle.UseAsBuiltIn();
        Testing::LoadTables(kHitTables);
        game.Init();
        BattleScene::Create();
        effects = OrvenKit::VFXManager::sharedInstance();
    }
    // Before the run ends, which takes the instances with it.
    void TearDown() override
    {
        BattleScene::Destroy();
        game.UnInit();
        KitTest::TearDown();
    }

    int32_t Playing(VfxTag tag) const { return effects->GetVfxTagCount(static_cast<int32_t>(tag)); }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::Ref<OrvenKit::VFXManager> effects;
};

TEST_F(HitPresentation, AMissilesHitAndExplosionAreItsOwnAndASkillWithoutOneHitsWithItsOwnEffect)
{
    struct Case {
        int32_t skill;
        int32_t hits, explosions;
    };
    for (const Case& c : {Case{21, 1, 0}, Case{22, 0, 1}, Case{23, 1, 0}, Case{99, 0, 0}}) {
        SCOPED_TRACE(c.skill);
        const int32_t hits = Playing(VfxTag::Hit);
        const int32_t explosions = Playing(VfxTag::Explode);
        SkillUtility::PlayHitVfx(c.skill, {});
        SkillUtility::PlayExplodeVfx(c.skill, {});
        EXPECT_EQ(Playing(VfxTag::Hit) - hits, c.hits);
        EXPECT_EQ(Playing(VfxTag::Explode) - explosions, c.explosions);
    }
}

TEST_F(HitPresentation, AMissilesBlastShowsItsExplosionWhereItBursts)
{
    // Skill 22's missile explodes with its own effect; skill 23's has none.
    const Vector2 at(3, -1);
    for (const int32_t skill : {22, 23}) {
        BattleScene::Current()->killMonsterWithRange(ECS::DamageWhenDeadComponent{.skillId = skill, .range = 2}, at);
    }
    const auto explosions = effects->FindAll(
        [](OrvenKit::VFXBase& effect) { return effect.vfxTag() == static_cast<int32_t>(VfxTag::Explode); });
    ASSERT_EQ(explosions.size(), 1U);
    const Vector3 shown = explosions[0]->transform()->position();
    EXPECT_EQ(Vector2(shown.x, shown.y), at);
}

/// The sample game's shakes, a main camera and its shaker, in a battle: skill 31's missile 7 shakes nothing, and skill
/// 32's missile 8 shakes the camera on a hit where the skill itself would not.
class HitShake : public Testing::AssetTest {
protected:
    HitShake()
    {
        Testing::LoadSampleTables({{"Skill", "id,group_id,lv,skill_type,skill_para\n31,31,1,4,7\n32,32,1,4,8"},
                                   {"SkillMissile", "id,camshake_mis_hit\n7,\n8,0 100 100 0"}});
        const Engine::Ref<Engine::SceneObject> camera = Engine::SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        shaker = GOUtility::GlobalCameraShakerManager::Create();
        game.Init();
        BattleScene::Create();
    }
    void TearDown() override
    {
        BattleScene::Destroy();
        game.UnInit();
        AssetTest::TearDown();
    }

    bool Shaking() const { return shaker->Get()->listener()->isPlaying(); }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::Ref<GOUtility::GlobalCameraShakerManager> shaker;
};

TEST_F(HitShake, AMissilesHitShakesTheCameraByTheMissilesOwnShake)
{
    SkillUtility::PlayHitVfx(31, {});
    EXPECT_FALSE(Shaking());
    SkillUtility::PlayHitVfx(32, {});
    EXPECT_TRUE(Shaking());
}

TEST_F(HitShake, ACastShakesTheCameraForItsOwnTimeAndSoundsNoMoreOftenAtOnceThanItsLimit)
{
    // Skills 33 and 35 shake for 0.2 s and 0.6 s at a strength of 1 as they are cast, skill 36 for 0.2 s at 3; skill 34
    // shoots with a sound that two may play at once.
    Testing::LoadSampleTables(
        {{"Skill", "id,group_id,lv,skill_type,skill_para,camshake_cast,cast_sound,cast_sound_max\n"
                   "33,33,1,1,250 90,0 200 100 0,,0\n35,35,1,1,250 90,0 600 100 0,,0\n"
                   "36,36,1,1,250 90,0 200 300 0,,0\n34,34,1,1,250 90,,shoot,2"}});
    const auto host = Engine::MakeShared<Testing::FakeSkillHost>();
    const auto cast = [&host](int32_t group) {
        auto skill = Engine::MakeShared<SkillAdapter>(group, host, true, false);
        skill->Init(1);
        skill->OnSkillEmit({}, {1, 0}, false);
    };
    // In steps of 0.05 s.
    const auto shaken = [&](int32_t group) {
        cast(group);
        int32_t steps = 0;
        for (; Shaking() && steps < 200; ++steps) {
            RunSeconds(0.05);
        }
        return steps;
    };
    const int32_t shortShake = shaken(33);
    EXPECT_GT(shortShake, 0);
    EXPECT_NEAR(shaken(35) - shortShake, 8, 1) << "0.4 s longer";
    EXPECT_EQ(shaken(36), shortShake) << "a stronger shake of the same time";

    const Engine::Ref<OrvenKit::UniSoundSystem> sounds = OrvenKit::UniSoundSystem::sharedInstance();
    int32_t shots = 0;
    const Engine::Subscription heard = OrvenKit::UniSoundSystemCore::defaultSoundFXListener().Subscribe(
        [&](OrvenKit::SoundFXInstance& sound, OrvenKit::SFXCallbackMsgType type) {
            const auto definition = sounds->GetSFXInfo(sound.m_soundFXId);
            shots += type == OrvenKit::SFXCallbackMsgType::Start && definition && definition->sfxName == "shoot";
        });
    // Once its clip has come, each cast's sound starts in the next frame, and the third finds two still playing.
    cast(34);
    RunSeconds(1);
    ASSERT_EQ(shots, 1);
    for (int32_t i = 0; i < 3; ++i) {
        cast(34);
        RunFrames(1);
    }
    EXPECT_EQ(shots, 3);
}

} // namespace
} // namespace TansyGame
