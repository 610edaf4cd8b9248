#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/CharacterUnit.h"
#include "game/units/EquipUnit.h"
#include "game/units/UnitSlots.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

class Fighter final : public CharacterUnit {};

/// Two weapon models of one child name, and a shield.
struct SlotsTest : Testing::KitTest {
    SlotsTest()
    {
        Testing::TestBundle()
            .Template("Assets/Resources/Prefab/a/gun.prefab", {"gun", {}, {{"_root", {}, {{"slots", {}, {{"fire"}}}}}}})
            .Template("Assets/Resources/Prefab/b/gun.prefab", {"gun"})
            .Template("Assets/Resources/Prefab/shield.prefab", {"shield"})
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

    /// A model whose "hand" point is under both roots, and whose "back" point is fixed.
    Shared<Fighter> Make()
    {
        const Ref<SceneObject> model = SceneObject::Create("unit");
        const Ref<SceneObject> slots = SceneObject::Create(UnitSlots::SLOTS, model->transform());
        const Ref<SceneObject> fixed = SceneObject::Create(UnitSlots::FIXED_SLOTS, model->transform());
        hand = SceneObject::Create("hand", slots->transform())->transform();
        SceneObject::Create("hand", fixed->transform());
        back = SceneObject::Create("back", fixed->transform())->transform();
        auto unit = MakeShared<Fighter>();
        unit->Init(game.world().Create(Position2D(), PhysicsVelocity()), model->transform(), 1);
        return unit;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<Transform> hand;
    Ref<Transform> back;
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

    weapon.UnInit();
    EXPECT_FALSE(weapon.body()->sceneObject()->activeSelf());
}

} // namespace
} // namespace TansyGame
