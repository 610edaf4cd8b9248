#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/stages/BattleCache.h"
#include "game/units/CharacterUnit.h"
#include "game/units/EquipUnit.h"
#include "game/units/UnitSlots.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXffect.h"
#include "support/engine/TestBundle.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

class Fighter final : public CharacterUnit {};

/// Two weapon models of one child name, a shield, a sword and a bow with a point of its own; and two effects, a spark
/// that plays once and a glow that plays until it is stopped.
struct SlotsTest : Testing::KitTest {
    SlotsTest()
    {
        Testing::TestBundle bundle;
        for (const auto& [name, loop] : {std::pair{"spark", "false"}, std::pair{"glow", "true"}}) {
            bundle.Template(
                fmt::format("Assets/Resources/VFX/{}.prefab", name),
                {name,
                 {{"VFXffect"}},
                 {{"burst", {{"ParticleSystem", fmt::format(R"({{"main": {{"duration": 1, "loop": {}}}}})", loop)}}}}});
        }
        bundle
            .Template("Assets/Resources/Prefab/a/gun.prefab", {"gun", {}, {{"_root", {}, {{"slots", {}, {{"fire"}}}}}}})
            .Template("Assets/Resources/Prefab/b/gun.prefab", {"gun"})
            .Template("Assets/Resources/Prefab/shield.prefab", {"shield"})
            .Template("Assets/Resources/Prefab/sword.prefab", {"sword"})
            .Template("Assets/Resources/Prefab/bow.prefab", {"bow", {}, {{"_root", {}, {{"slots", {}, {{"string"}}}}}}})
            .UseAsBuiltIn();
        SceneObjectPool::sharedInstance();
        game.Init();
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    /// A model whose "hand" point is under both roots, and whose "back" point is fixed; `hand` and `back` are its.
    Ref<Transform> Model()
    {
        const Ref<SceneObject> model = SceneObject::Create("unit");
        const Ref<SceneObject> slots = SceneObject::Create(UnitSlots::SLOTS, model->transform());
        const Ref<SceneObject> fixed = SceneObject::Create(UnitSlots::FIXED_SLOTS, model->transform());
        hand = SceneObject::Create("hand", slots->transform())->transform();
        SceneObject::Create("hand", fixed->transform());
        back = SceneObject::Create("back", fixed->transform())->transform();
        return model->transform();
    }

    Shared<Fighter> Make()
    {
        auto unit = MakeShared<Fighter>();
        unit->Init(game.world().Create(Position2D(), PhysicsVelocity()), Model(), 1);
        return unit;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<Transform> hand;
    Ref<Transform> back;
};

/// The slots in a battle, which plays their effects.
struct SlotEffectsTest : SlotsTest {
    SlotEffectsTest()
    {
        OrvenKit::VFXManager::sharedInstance();
        BattleScene::Create();
    }
    void TearDown() override
    {
        BattleScene::Destroy();
        SlotsTest::TearDown();
    }
};

TEST_F(SlotsTest, ChildrenAreKeptOnePerNameAndHiddenRatherThanDropped)
{
    const auto unit = Make();
    EXPECT_EQ(unit->unitSlots()->FindSlotNode("hand"), hand) << "the moving root wins";
    EXPECT_EQ(unit->unitSlots()->FindSlotNode("back"), back);
    EXPECT_FALSE(unit->GetSlot("tail"));
    EXPECT_FALSE(unit->AddChildToSlot("tail", "Prefab/a/gun", false));
    EXPECT_FALSE(unit->AddChildToSlot("hand", "", false));

    const Ref<Transform> gun = unit->AddChildToSlot("hand", "Prefab/a/gun", false);
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->parent(), hand);
    EXPECT_EQ(unit->AddChildToSlot("hand", "Prefab/b/gun", false), gun) << "the same child name";
    const Ref<Transform> shield = unit->SetChildToSlot("hand", "Prefab/shield");
    ASSERT_TRUE(shield);
    EXPECT_FALSE(gun->sceneObject()->activeSelf()) << "the slot's other children are hidden";
    EXPECT_EQ(unit->SetChildToSlot("hand", "Prefab/a/gun"), gun);
    EXPECT_TRUE(gun->sceneObject()->activeSelf());
    EXPECT_FALSE(shield->sceneObject()->activeSelf());
    EXPECT_EQ(unit->GetSlot("hand")->childs().Count(), 2);

    unit->AddChildToSlot("back", "Prefab/shield", true);
    unit->LateUpdate();
    EXPECT_NEAR(back->localEulerAngles().z, 0, 1e-4F) << "(1, 0) before any move";
    EXPECT_EQ(hand->localEulerAngles(), Vector3()) << "only the slots that follow the moves turn";
    unit->TurnTo({0, 1});
    unit->LateUpdate();
    EXPECT_NEAR(back->localEulerAngles().z, 90, 1e-3F) << "turned up with the move";
    EXPECT_EQ(hand->localEulerAngles(), Vector3());
}

TEST_F(SlotsTest, AWeaponTurnsToItsAimAndStaysUprightFacingLeft)
{
    const auto unit = Make();
    EquipUnit weapon(unit);
    weapon.SetWeaponToSlot("Prefab/a/gun", "hand");
    ASSERT_TRUE(weapon.body());
    EXPECT_EQ(weapon.GetFirePos("fire", {9, 9}), Vector2()) << "the weapon's own point";
    EXPECT_EQ(weapon.GetFirePos("muzzle", {9, 9}), Vector2(9, 9));

    struct Case {
        Vector2 dir;
        float angle;
        float scaleY;
    };
    for (const Case& c : {Case{{-1, 0}, 180, -1}, Case{{0, 1}, 90, 1}, Case{{0, -1}, 270, 1}, Case{{1, 1}, 45, 1}}) {
        weapon.UpdateDir(c.dir);
        EXPECT_NEAR(hand->localEulerAngles().z, c.angle, 1e-3F) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(weapon.body()->localScale().y, c.scaleY) << c.dir.x << "," << c.dir.y;
    }
    unit->SetSlotDir("tail", 90);
    EXPECT_NEAR(hand->localEulerAngles().z, 45, 1e-3F) << "a point that the model lacks turns nothing";

    // Another model in the hand fires from its own points.
    weapon.SetWeaponToSlot("Prefab/bow", "hand");
    EXPECT_EQ(weapon.GetFirePos("string", {9, 9}), Vector2());

    weapon.UnInit();
    EXPECT_FALSE(weapon.body()->sceneObject()->activeSelf());
}

TEST_F(SlotsTest, ASkillThatBringsItsWeaponSwapsItIntoTheHandAndTheMainWeaponComesBackOnItsReset)
{
    // The sword is the default weapon, of group 7. Group 5 brings its bow into the hand at level 1, and the shield at
    // level 2; group 6 brings nothing.
    Testing::LoadTables({
        {"Skill", "id,group_id,lv,next_id,replace_weapon,replace_slot,skill_cast_slot\n"
                  "701,7,1,0,,,\n501,5,1,502,Prefab/bow,hand,string\n502,5,2,0,Prefab/shield,hand,\n601,6,1,0,,,"},
        {"Equip", "id,skill,skill_lv,equip_res,equip_slot\n10101,7,1,Prefab/sword,hand"},
        {"Global", "id,clint_value_1\nNoWeaponDefault,10101"},
    });
    const auto unit = Make();
    unit->EquipWeapon(0, 0);
    const Ref<Transform> sword = unit->mainWeapon()->body();
    ASSERT_TRUE(sword);
    const auto shows = [](const Ref<Transform>& model) { return model && model->sceneObject()->activeSelf(); };

    const Shared<SkillAdapter> skill = unit->AddActiveSkill(5, true, 1, false);
    ASSERT_TRUE(skill);
    const Shared<EquipUnit>* found = unit->equipDir().Find(5);
    ASSERT_TRUE(found);
    const Shared<EquipUnit> bow = *found;
    EXPECT_EQ(skill->weapon(), bow);
    EXPECT_EQ(bow->skill(), skill);
    EXPECT_EQ(bow->weaponSrcPath(), "Prefab/bow");
    EXPECT_TRUE(shows(bow->body()));
    EXPECT_EQ(bow->body()->parent(), hand);
    EXPECT_FALSE(shows(sword)) << "the hand holds one weapon";
    EXPECT_TRUE(bow->GetOrCreateSlot("string")) << "the skill casts from the bow's own point";
    EXPECT_EQ(unit->mainWeapon()->skillGroup(), 7) << "the main weapon keeps its skill";

    // Its next level brings its own model into the same weapon.
    EXPECT_EQ(unit->AddActiveSkill(5, true, 1, false), skill);
    EXPECT_EQ(unit->equipDir().Find(5)->get(), bow.get());
    EXPECT_EQ(bow->weaponSrcPath(), "Prefab/shield");
    EXPECT_TRUE(shows(bow->body()));
    const Ref<Transform> shield = bow->body();

    EXPECT_TRUE(unit->AddActiveSkill(6, true, 1, false));
    EXPECT_FALSE(unit->equipDir().Find(6)) << "a skill without a model of its own takes no weapon";
    EXPECT_TRUE(shows(shield));

    // Gone, the skill takes its model out of the hand; the main weapon's reset puts the sword back.
    unit->DelSkill(5, false);
    EXPECT_FALSE(shows(shield));
    unit->ResetMainWeapon();
    EXPECT_TRUE(shows(sword));

    // Put away, as a body worn without its skills puts it, and taken out again.
    unit->HideMainWeapon(true);
    EXPECT_FALSE(shows(sword));
    unit->HideMainWeapon(false);
    EXPECT_TRUE(shows(sword));
}

TEST_F(SlotEffectsTest, ANewModelTakesTheSlotsChildrenOntoItsOwnPoints)
{
    const auto unit = Make();
    const Ref<Transform> gun = unit->AddChildToSlot("hand", "Prefab/a/gun", false);
    const Ref<Transform> shield = unit->AddChildToSlot("back", "Prefab/shield", false);
    ASSERT_TRUE(gun && shield);
    gun->SetLocalPosition(Vector3(3, 4, 0));
    const Ref<Transform> oldHand = hand;

    unit->ResetModel(Model());
    ASSERT_NE(hand, oldHand);
    EXPECT_EQ(unit->GetSlot("hand")->trans(), hand);
    EXPECT_EQ(gun->parent(), hand) << "the gun goes with the unit, not with its old body";
    EXPECT_EQ(gun->localPosition(), Vector3()) << "held at the point itself";
    EXPECT_EQ(shield->parent(), back);
}

TEST_F(SlotEffectsTest, ASlotLetsItsOldestSparksGoPastTwentyButNeverALoopingGlow)
{
    const auto unit = Make();
    SlotNode* slot = unit->GetSlot("back");
    ASSERT_TRUE(slot);
    const Ref<VFXffect> glow = slot->PlayVfx("glow", 1, 0, VfxTag::Cast);
    ASSERT_TRUE(glow && glow->isLoop());
    struct Step {
        int32_t sparks;
        int32_t hanging;
    };
    // Twenty-one sparks still hang there beside the glow; the next lets the ten oldest go before it comes.
    for (const Step s : {Step{21, 22}, Step{1, 13}}) {
        for (int32_t i = 0; i < s.sparks; ++i) {
            ASSERT_TRUE(slot->PlayVfx("spark", 1, 0, VfxTag::Cast));
        }
        EXPECT_EQ(back->childCount(), s.hanging) << "after " << s.sparks;
    }
    slot->ClearVfx();
    EXPECT_EQ(back->childCount(), 1) << "the glow is its skill's to stop";
    EXPECT_EQ(glow->transform()->parent(), back);
}

TEST_F(SlotEffectsTest, TheBattlesLoopingEffectsEndWithItAndThoseThatPlayOnceAreLeftToEnd)
{
    // Two glows and a spark on the field; the battle is left before any has ended.
    const Ref<BattleScene> scene = BattleScene::Current();
    ASSERT_TRUE(scene);
    const Ref<VFXffect> glows[] = {scene->PlayVfx("glow", 1, 2), scene->PlayVfx("glow", -1, 0)};
    const Ref<VFXffect> spark = scene->PlayVfx("spark", 0, 3);
    ASSERT_TRUE(glows[0] && glows[1] && spark);
    for (const Ref<VFXffect>& glow : glows) {
        ASSERT_EQ(glow->state(), OrvenKit::VFXState::Playing);
    }
    BattleSceneTestAccess::SetStatus(*scene, BattleScene::Status::GameEnd);
    scene->UnloadScene();
    // Nobody has logged in, so there is no resume record to forget.
    EXPECT_EQ(log.Take(BattleCache::kNoUserLine), 1);
    for (const Ref<VFXffect>& glow : glows) {
        EXPECT_NE(glow->state(), OrvenKit::VFXState::Playing);
    }
    EXPECT_EQ(spark->state(), OrvenKit::VFXState::Playing);
}

TEST_F(SlotEffectsTest, ACastPlaysUnturnedAtItsWeaponsPointTurnedToItsAimElsewhereAndNotForTheFallen)
{
    // Groups 5 and 8 cast from the gun's point "fire", a spark and a glow; group 6 a spark from a point the gun lacks.
    Testing::LoadTables({{"Skill", "id,group_id,lv,skill_type,skill_para,skill_cast_slot,skill_cast_res\n"
                                   "501,5,1,1,250 90,fire,spark\n601,6,1,1,250 90,muzzle,spark\n"
                                   "801,8,1,1,250 90,fire,glow"}});
    const auto unit = Make();
    const auto gun = MakeShared<EquipUnit>(unit);
    gun->SetWeaponToSlot("Prefab/a/gun", "hand");
    const Ref<Transform> fire = gun->body() ? gun->body()->Find("_root/slots/fire") : nullptr;
    ASSERT_TRUE(fire);
    const auto skill = [&](int32_t group) {
        auto made = MakeShared<SkillAdapter>(group, unit, true, false);
        made->Init(1);
        gun->SetSkill(made);
        return made;
    };
    struct Case {
        int32_t group;
        bool atTheGun;
        float angle;
    };
    // The gun turns to the aim itself, so what plays at its point is not turned again.
    for (const Case c : {Case{5, true, 0}, Case{6, false, 90}}) {
        SCOPED_TRACE(c.group);
        const Ref<VFXffect> cast = gun->PlayCastVfxAt(*skill(c.group), {0, 1});
        ASSERT_TRUE(cast);
        EXPECT_EQ(cast->transform()->parent() == fire, c.atTheGun);
        EXPECT_NEAR(cast->transform()->localEulerAngles().z, c.angle, 1e-3F);
    }

    // An emission hands back only the effect that it must stop itself.
    EXPECT_FALSE(skill(5)->OnSkillEmit({}, {1, 0}, true)) << "a spark ends by itself";
    const Ref<VFXffect> glow = skill(8)->OnSkillEmit({}, {1, 0}, true);
    EXPECT_TRUE(glow && glow->isLoop());

    unit->MarkDead();
    EXPECT_FALSE(gun->PlayCastVfxAt(*skill(5), {0, 1})) << "the fallen cast nothing";
}

TEST_F(SlotEffectsTest, ALastingStrikePlaysItsGlowOnceWhileItLasts)
{
    // Group 9 strikes within 2.5 units, and glows as it casts until it is stopped.
    Testing::LoadTables(
        {{"Skill",
          "id,group_id,lv,skill_type,skill_para,cool_down,targer_num,skill_cast_res\n901,9,1,7,250 90,1000,1,glow"}});
    const auto unit = Make();
    const auto strike = MakeShared<SkillAdapter>(9, unit, true, false);
    strike->Init(1);
    OrvenKit::List<TargetInfo> targets;
    targets.Add({{1, 0}, Entity::Null, false});
    targets.Add({{}, Entity::Null, false});
    const Ref<OrvenKit::VFXManager> effects = OrvenKit::VFXManager::sharedInstance();
    for (int32_t strikes = 1; strikes <= 3; ++strikes) {
        strike->RestCd();
        ASSERT_TRUE(strike->Use(&targets));
        EXPECT_EQ(effects->GetVfxTagCount(static_cast<int32_t>(VfxTag::Cast)), 1) << strikes;
    }
}

} // namespace
} // namespace TansyGame
