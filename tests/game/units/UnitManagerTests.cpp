/*
 * Drives a real unit manager through adding, finding, ticking and removing units, with a unit type
 * that counts the calls it receives. The fixture initialises the shared game world, takes entities
 * from it and hands the manager a root transform under which added units are parented. A unit can
 * be listed under two keys, its own entity and a separate position entity, so several tests check
 * that both entries go together and that the unit is uninitialised once. The last test needs no
 * world and counts heap allocations in the list type itself.
 */
#include "game/units/UnitManager.h"

#include "game/battle/world/GameWorld.h"
#include "game/tools/QuickList.h"
#include "game/units/CharacterUnit.h"
#include "support/allocations/Allocations.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace TansyGame {
namespace {

class Counted final : public CharacterUnit {
public:
    int32_t ticks = 0;
    int32_t updates = 0;
    int32_t unInits = 0;
    std::function<void()> onTick;

protected:
    // The callback runs before the counter is written, so a unit that removes itself in the
    // callback must still be alive when control comes back here.
    void OnTick(float /*dt*/) override
    {
        if (onTick) {
            onTick();
        }
        ++ticks;
    }
    void OnUpdate() override { ++updates; }
    void OnUnInit() override
    {
        ++unInits;
        CharacterUnit::OnUnInit();
    }
};

struct UnitManagerTest : Testing::KitTest {
    UnitManagerTest() { game.Init(); }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    // Gives each unit a fresh entity and scene object but does not add it to the manager; the test
    // decides when that happens.
    template <class T>
    Shared<T> Make()
    {
        auto unit = MakeShared<T>();
        unit->Init(world.Create(), SceneObject::Create("unit")->transform(), 1);
        return unit;
    }

    // Members are built in declaration order, and two depend on an earlier one: world on game,
    // units on root. All of them exist before the constructor's body calls Init.
    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Ref<SceneObject> root = SceneObject::Create("units");
    UnitManager units{root->transform()};
};

TEST_F(UnitManagerTest, AUnitIsAddedOnceAndFoundByBothItsEntities)
{
    const auto unit = Make<Counted>();
    const Entity collider = world.Create();
    unit->ResetPositionEntity(collider);
    EXPECT_TRUE(units.Add(unit));
    EXPECT_FALSE(units.Add(unit));
    EXPECT_FALSE(units.Add(nullptr));
    // One unit, two entries: its own entity and the collider. The refused second Add left no
    // third.
    EXPECT_EQ(units.units().Count(), 2);
    EXPECT_EQ(units.Find(unit->entity()).get(), unit.get());
    EXPECT_EQ(units.Find(collider).get(), unit.get());
    EXPECT_EQ(unit->trans()->parent(), root->transform());

    units.Tick(0.1F);
    EXPECT_EQ(unit->ticks, 1);

    // An id that was never added is ignored: the counts below see only the removal that follows.
    units.Remove(12345);
    units.Remove(unit->id());
    EXPECT_FALSE(units.Contains(unit->id()));
    EXPECT_FALSE(units.Find(collider));
    EXPECT_EQ(unit->unInits, 1);
    units.Tick(0.1F);
    EXPECT_EQ(unit->ticks, 1);
}

TEST_F(UnitManagerTest, RemovingByThePositionEntityDropsBothEntries)
{
    const auto unit = Make<Counted>();
    const Entity collider = world.Create();
    unit->ResetPositionEntity(collider);
    units.Add(unit);
    // The key here is the position entity's index, not the unit's id; the entry under the unit's
    // own entity must go as well.
    units.Remove(collider.index);
    EXPECT_FALSE(units.Find(unit->entity()));
    EXPECT_FALSE(units.Find(collider));
    EXPECT_EQ(units.units().Count(), 0);
    EXPECT_EQ(unit->unInits, 1);
}

TEST_F(UnitManagerTest, AnInactiveUnitLeavesTheListsWithoutASecondUnInit)
{
    const auto unit = Make<Counted>();
    units.Add(unit);
    // This call brings the count to 1 while the unit is still listed, so Remove has only the
    // entries left to drop.
    unit->UnInit();
    units.Remove(unit->id());
    EXPECT_EQ(unit->unInits, 1);
    EXPECT_TRUE(units.units().Count() == 0);
}

TEST_F(UnitManagerTest, RemoveAllUnInitialisesEachUnitOnce)
{
    const auto first = Make<Counted>();
    const auto second = Make<Counted>();
    // The second unit now has two entries, so uninitialising per entry rather than per unit would
    // count 2.
    second->ResetPositionEntity(world.Create());
    units.Add(first);
    units.Add(second);
    units.RemoveAll();
    EXPECT_EQ(first->unInits, 1);
    EXPECT_EQ(second->unInits, 1);
    EXPECT_TRUE(units.units().Count() == 0);
    units.Tick(0.1F);
    units.Update();
    // Neither counter can go below zero, so a sum of 0 proves that both are 0.
    EXPECT_EQ(first->ticks + first->updates, 0);
}

TEST_F(UnitManagerTest, AModelOnlyUnitIsFoundButNeverDriven)
{
    const auto missile = Make<Unit>();
    units.Add(missile);
    EXPECT_EQ(units.Find(missile->id()).get(), missile.get());
    units.Tick(0.1F);
    units.FixedUpdate();
    units.LateUpdate();
    units.Update();
    units.Remove(missile->id());
    EXPECT_FALSE(missile->active());
}

TEST_F(UnitManagerTest, AUnitThatRemovesItselfMidTickOutlivesItsCallAndTheMovedUnitWaits)
{
    const auto first = Make<Counted>();
    auto second = Make<Counted>();
    const auto third = Make<Counted>();
    // The braced list holds copies of the three shares, but only until the loop ends, so it does
    // not keep the second unit alive later.
    for (const auto& unit : {first, second, third}) {
        units.Add(unit.As<Unit>());
    }
    // A raw pointer, because a share captured in the unit's own callback would keep the unit alive
    // for good and the weak pointer would never expire.
    Counted* self = second.get();
    second->onTick = [this, self] { units.Remove(self->id()); };
    const std::weak_ptr<Counted> watch = second;
    // With the test's share gone, the manager's hold is what keeps the unit alive until its tick.
    second = nullptr;
    units.Tick(0.1F);
    EXPECT_EQ(first->ticks, 1);
    EXPECT_TRUE(watch.expired());
    // The last unit took the freed place, which the walk had passed.
    EXPECT_EQ(third->ticks, 0);
    units.Tick(0.1F);
    EXPECT_EQ(third->ticks, 1);
}

class UnitListAllocations : public testing::Test {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

/// The battle's lists of units, each a list found by key, were given a capacity that only their keys took: their
/// values' list grew by steps, and their index made its slots, with the battle's first units.
TEST_F(UnitListAllocations, AListFoundByKeyTakesTheValuesOfItsCapacityWithoutTheHeap)
{
    QuickList<int32_t, Shared<Unit>> units(UnitManager::CAPACITY);
    // Read after the list is built, so what the constructor allocates for its capacity is not
    // counted.
    const uint64_t before = Testing::AllocationCount();
    // Fills the list exactly to its capacity, and with null values, so no unit's own allocation
    // can blur the count.
    for (int32_t id = 0; id < UnitManager::CAPACITY; ++id) {
        units.Add(id, nullptr);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(units.list().Count(), UnitManager::CAPACITY);
}

} // namespace
} // namespace TansyGame
