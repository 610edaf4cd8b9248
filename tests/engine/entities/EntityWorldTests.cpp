/*
 * Checks how an EntityWorld runs its systems, plays commands, converts scene objects and is
 * disposed. Most tests attach callbacks to numbered systems, drive the world by frames or by
 * direct Simulate calls, and compare a text trace of what ran with the expected order. The fixture
 * creates one world through the EntityWorlds service, and tests that need a second one create it
 * themselves.
 */
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityConversion.h"
#include "engine/entities/EntityWorlds.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

#include <vector>

using namespace Engine;

namespace {

struct Score {
    int32_t value = 0;
};

// The number makes each instantiation a class of its own, which matters because a world finds its
// systems by class. The update callback is called without a check, so it must be set before the
// system first runs, while the one for destruction may stay empty.
template <int kNumber>
class Scripted final : public EntitySystem {
public:
    using EntitySystem::lastVersion;

    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    int32_t destroyed = 0;

private:
    void OnUpdate() override { onUpdate(); }
    void OnDestroy() override
    {
        ++destroyed;
        if (onDestroy) {
            onDestroy();
        }
    }
};

class ScoreAuthoring final : public EntityAuthoring {
    ENGINE_TYPE(ScoreAuthoring, EntityAuthoring);

public:
    void Convert(Entity entity, EntityConversion& conversion) override { conversion.world().Add(entity, Score{7}); }
};

ENGINE_REGISTER(ScoreAuthoring) {}

class EntityWorldTest : public Testing::EngineTest {
protected:
    // Lists the system in the group, then sets its callback on the instance that the fixture's
    // world holds for that class. The group must belong to that same world.
    template <int kNumber>
    Scripted<kNumber>& AddTo(SystemGroup& group, std::function<void()> onUpdate)
    {
        group.Add<Scripted<kNumber>>();
        world->System<Scripted<kNumber>>().onUpdate = std::move(onUpdate);
        return world->System<Scripted<kNumber>>();
    }

    Shared<EntityWorld> world = Service<EntityWorlds>().Create("Test World");
    std::string trace;
};

// The first call is too short for a fixed step and leaves 0.125. The second is cut from 10 to
// 0.625, which makes 0.75 in all and so three steps of 0.25. The late system still sees the entity
// in the first call, because commands play after the systems.
TEST_F(EntityWorldTest, RunsDueFixedStepsThenSystemsThenCommands)
{
    const Entity entity = world->Create();
    world->SetFixedTimeStep(0.25f);
    world->SetMaximumDeltaTime(0.625f);
    AddTo<0>(world->lateSimulation(), [&] { trace += world->Exists(entity) ? "late " : "gone "; });
    AddTo<1>(world->simulation(), [&] {
        world->commands().Destroy(entity);
        // Names an entity that the command before it has already ended, and playback has to get
        // past that.
        world->commands().Add<Score>(entity);
        throw std::runtime_error("one system fails");
    });
    AddTo<2>(world->fixedStep(), [&] { trace += fmt::format("{}+{} ", world->time().elapsed, world->time().delta); });

    world->Simulate(0.125f);
    world->Simulate(10);
    EXPECT_EQ(trace, "late 0.25+0.25 0.5+0.25 0.75+0.25 gone ");
    // The failing system is logged once for each call, and its error stops neither the late system
    // nor the commands.
    EXPECT_EQ(log.Take("one system fails"), 2);
}

// The trace has one digit a frame. The creation counts as 1, then the system's own write counts as
// 0, as does the read-only walk. Set brings another 1, and the write that follows it is again not
// seen.
TEST_F(EntityWorldTest, SystemSeesOnlyChangesSinceItsLastUpdate)
{
    const Entity entity = world->Create(Score());
    AddTo<0>(world->simulation(), [&] {
        const EntityQuery changed =
            world->Query<Score>().ChangedSince<Score>(world->System<Scripted<0>>().lastVersion());
        trace += std::to_string(changed.Count());
        changed.ForEach([](Score& score) { ++score.value; });
    });

    RunFrames(2);
    // Taking the score by const reference is what keeps this walk from marking it as changed.
    world->Query().ForEach([](const Score&) {});
    RunFrames();
    world->Set(entity, Score{5});
    RunFrames(2);
    EXPECT_EQ(trace, "10010");
}

TEST_F(EntityWorldTest, SystemMayDisposeItsOwnWorld)
{
    // The exchange clears the fixture's pointer first, while the temporary it returns keeps the
    // world alive until Dispose has returned.
    AddTo<0>(world->simulation(), [&] { std::exchange(world, nullptr)->Dispose(); });
    AddTo<1>(world->presentation(), [&] { trace += "presented"; });
    RunFrames(2);
    EXPECT_EQ(trace, "");
    EXPECT_FALSE(Service<EntityWorlds>().defaultWorld());
}

TEST_F(EntityWorldTest, SystemMayDestroyItselfAndOthersFromItsUpdate)
{
    int32_t destroyed = 0;
    AddTo<0>(world->simulation(), [&] {
        // The callback goes on after its own system is destroyed and still uses its captures, so
        // the system must not be freed until the update returns.
        trace += "0 ";
        destroyed = world->System<Scripted<0>>().destroyed;
        EXPECT_TRUE(world->DestroySystem<Scripted<0>>());
        EXPECT_TRUE(world->DestroySystem<Scripted<1>>());
        EXPECT_FALSE(world->DestroySystem<Scripted<1>>());
        // Adds 1 if the system can no longer be found. The count read before was 0, so the total
        // is 1.
        destroyed += world->FindSystem<Scripted<0>>() == nullptr;
    });
    AddTo<1>(world->simulation(), [&] { trace += "1 "; });
    // Lists the second system in another group as well, so its destruction has to take it out of
    // both.
    world->presentation().Add<Scripted<1>>();
    RunFrames();
    EXPECT_EQ(trace, "0 ");
    EXPECT_EQ(destroyed, 1);

    // A new one of a destroyed class starts afresh and runs once it is listed again.
    Scripted<1>& again = AddTo<1>(world->lateSimulation(), [&] { trace += "again "; });
    EXPECT_EQ(again.destroyed, 0);
    // Two frames give two runs, so the earlier listing in the presentation group has not come back
    // with the new system.
    RunFrames(2);
    EXPECT_EQ(trace, "0 again again ");
}

TEST_F(EntityWorldTest, TemplateBecomesAPrototypeWhoseClonesHaveTheirOwnChildren)
{
    const Ref<SceneObject> root = SceneObject::CreateTemplate("root");
    SceneObject::Create("child", root->transform())->AddComponent<ScoreAuthoring>();
    const Entity prototype = EntityConversion::Convert(*world, root);
    EXPECT_TRUE(world->Query().IsEmpty());

    const Entity clone = world->Clone(prototype);
    EXPECT_EQ(world->Query().Singleton<Score>()->value, 7);
    // The child's link must point at the clone, not at the prototype it was copied from.
    EXPECT_EQ(world->Query().Singleton<ParentLink>()->parent, clone);
    world->SetEnabled(clone, false);
    EXPECT_TRUE(world->Query().IsEmpty());
    world->Destroy(clone);
    // The two left are the prototype and its child, as destroying the clone took its own child
    // along.
    EXPECT_EQ(world->entityCount(), 2);

    // Makes the next conversion fail, after which no half-made entities may remain and the count
    // stays at 2.
    world->conversionSteps().push_back([](EntityConversion&) { throw std::runtime_error("bad template"); });
    EXPECT_THROW(EntityConversion::Convert(*world, root), std::runtime_error);
    EXPECT_EQ(world->entityCount(), 2);
}

TEST_F(EntityWorldTest, ASystemSeesTheRowsThatADestructionMoved)
{
    const Entity first = world->Create(Score());
    world->Create(Score{3});
    AddTo<0>(world->simulation(), [&] {
        const uint64_t since = world->System<Scripted<0>>().lastVersion();
        trace += std::to_string(world->Query<Score>().ChangedSince<Score>(since).Count());
    });
    RunFrames(2);
    world->Destroy(first);
    RunFrames(2);
    EXPECT_EQ(trace, "2010") << "the second score took the first one's row";
}

TEST_F(EntityWorldTest, AFixedStepsCommandsPlayBeforeTheNextStepAndADisposedWorldEndsEachSystemOnceLastFirst)
{
    const Entity entity = world->Create();
    world->SetFixedTimeStep(0.25f);
    AddTo<0>(world->fixedStep(), [&] {
        trace += world->Exists(entity) ? "there " : "gone ";
        // Recorded in the first step and played before the second, which therefore finds the
        // entity gone.
        world->fixedStepCommands().Destroy(entity);
    });
    world->Simulate(0.25f);
    world->Simulate(0.25f);
    EXPECT_EQ(trace, "there gone ");

    trace.clear();
    AddTo<1>(world->simulation(), [] {});
    AddTo<2>(world->presentation(), [] {});
    world->System<Scripted<0>>().onDestroy = [&] { trace += "0 "; };
    world->System<Scripted<1>>().onDestroy = [&] { trace += "1 "; };
    world->System<Scripted<2>>().onDestroy = [&] { trace += "2 "; };
    world->Dispose();
    EXPECT_EQ(trace, "2 1 0 ");
    EXPECT_FALSE(world->DestroySystem<Scripted<1>>());
    // A disposed world still hands out its systems, and the refused destruction above must not
    // have ended this one twice.
    EXPECT_EQ(world->System<Scripted<1>>().destroyed, 1);
}

TEST_F(EntityWorldTest, AnObjectUnderAnInactiveOneBecomesADisabledEntityThoughItIsActiveItself)
{
    const Ref<SceneObject> root = SceneObject::CreateTemplate("root");
    const Ref<SceneObject> off = SceneObject::Create("off", root->transform());
    off->SetActive(false);
    SceneObject::Create("child", off->transform())->AddComponent<ScoreAuthoring>();
    world->Clone(EntityConversion::Convert(*world, root));
    EXPECT_TRUE(world->Query<Score>().IsEmpty());
    // The prototype stays hidden because its tag is not named, so the one match is the clone's
    // child.
    EXPECT_EQ((world->Query<Score, DisabledTag>().Count()), 1);
}

TEST_F(EntityWorldTest, ASystemThatDestroysItselfLeavesTheNextToRunAndASwitchedOffOneSkipsItsTurns)
{
    // Leaves the group while the group is being run, and the system after it must not be passed
    // over.
    AddTo<0>(world->simulation(), [&] { world->DestroySystem<Scripted<0>>(); });
    AddTo<1>(world->simulation(), [&] { trace += "1"; });
    AddTo<2>(world->simulation(), [&] { trace += "2"; });
    RunFrames();
    EXPECT_EQ(trace, "12");
    world->System<Scripted<1>>().SetEnabled(false);
    RunFrames();
    EXPECT_EQ(trace, "122");
}

TEST_F(EntityWorldTest, TheNewestLiveWorldIsTheDefaultAndTheEnginesEndDisposesEveryWorld)
{
    EntityWorlds& worlds = Service<EntityWorlds>();
    const Shared<EntityWorld> later = worlds.Create("Later");
    EXPECT_EQ(later->fixedTimeStep(), Time::fixedDelta());
    EXPECT_EQ(later->maximumDeltaTime(), Time::maxDelta());
    EXPECT_EQ(worlds.defaultWorld(), later);
    EXPECT_EQ(worlds.All(), (std::vector{world, later}));

    later->Dispose();
    EXPECT_EQ(worlds.defaultWorld(), world);
    EXPECT_EQ(worlds.All(), std::vector{world});

    // The test still holds the world here, so it is the engine's end that disposes it and not the
    // loss of its last owner.
    Stop();
    EXPECT_TRUE(world->IsDisposed());
}

TEST_F(EntityWorldTest, EveryLiveWorldIsPresentedAtEachFrame)
{
    AddTo<0>(world->presentation(), [&] { trace += "first "; });
    const Shared<EntityWorld> later = Service<EntityWorlds>().Create("Later");
    // Set up by hand, because the fixture's helper looks systems up in the first world only.
    later->presentation().Add<Scripted<1>>();
    later->System<Scripted<1>>().onUpdate = [&] { trace += "later "; };
    RunFrames(2);
    EXPECT_EQ(trace, "first later first later ");
}

TEST_F(EntityWorldTest, AWorldRunsOnTheFramesOwnTime)
{
    float worldDelta = -1;
    float frameDelta = -1;
    AddTo<0>(world->simulation(), [&] {
        worldDelta = world->time().delta;
        frameDelta = Time::delta();
    });
    RunFrames();
    // If the frame were exactly one fixed step long, a world running on the fixed step would pass
    // the next check as well.
    EXPECT_NE(frameDelta, Time::fixedDelta()) << "a frame that is not a fixed step long";
    EXPECT_EQ(worldDelta, frameDelta);
}

} // namespace
