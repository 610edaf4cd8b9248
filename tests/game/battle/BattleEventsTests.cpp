/*
 * Checks when the battle's static events reach a listener and with which arguments. Skill hurts
 * and the before-death notice wait for the frame's late update, while a monster's death and
 * physics pairs arrive inside the Notify call itself. The fixture is its own event target, and its
 * listeners append to one trace string, so comparing the whole string checks order and arguments
 * together.
 */
#include "game/battle/session/BattleEvents.h"

#include "support/kit/KitTest.h"

#include <string>
#include <utility>

namespace TansyGame {
namespace {

class BattleEventsTest : public Testing::KitTest, public Engine::EventTarget {
protected:
    // The events are static and outlive the fixture, and the listeners capture this, so an event
    // that a test adds to must also stand in this list.
    ~BattleEventsTest() override
    {
        for (Engine::EventBase* event : std::initializer_list<Engine::EventBase*>{
                 &BattleEvents::onSkillHurt, &BattleEvents::onMonsterDead, &BattleEvents::onBeforeMonsterDead,
                 &BattleEvents::onPhysicsEvent}) {
            event->RemoveAll(this);
        }
    }

    std::string trace;
};

TEST_F(BattleEventsTest, DeferredOnesArriveInTheLateUpdateInPostingOrderWithTheirArguments)
{
    const Entity monster{7, 3};
    BattleEvents::onSkillHurt.Add(this, [this](int32_t skill, Entity, Entity target, float hurt) {
        trace += "hurt " + std::to_string(skill) + " " + std::to_string(target.index) + " " +
                 std::to_string(static_cast<int>(hurt)) + ";";
    });
    BattleEvents::onBeforeMonsterDead.Add(this,
                                          [this](Entity e) { trace += "before " + std::to_string(e.index) + ";"; });
    BattleEvents::onMonsterDead.Add(this, [this](Entity e, int32_t id, bool systemKill) {
        trace += "dead " + std::to_string(e.index) + " " + std::to_string(id) + (systemKill ? " sys;" : ";");
    });

    BattleEvents::NotifyBeforeMonsterDead(monster);
    BattleEvents::NotifySkillHurt(101, Entity{1, 1}, monster, 42.5f);
    BattleEvents::NotifyMonsterDead(monster, 2001, true);
    // Posted last but traced first, because a death is not queued. The other two follow in posting
    // order, and 42.5 is cut to 42 by the cast.
    EXPECT_EQ(trace, "dead 7 2001 sys;");

    RunFrames();
    EXPECT_EQ(trace, "dead 7 2001 sys;before 7;hurt 101 7 42;");
    RunFrames();
    EXPECT_EQ(trace, "dead 7 2001 sys;before 7;hurt 101 7 42;");
}

TEST_F(BattleEventsTest, PairsAreCopiedAndLatecomersWaitForTheNextRaise)
{
    // The trace prints 3>2, so the first value here fills EntityB and the second EntityA.
    PhysicsEventData pair{Entity{2, 1}, Entity{3, 1}, Vector2(0, 1)};
    int latecomerCalls = 0;
    bool added = false;
    BattleEvents::onPhysicsEvent.Add(this, [&](PhysicsEventData e, PhysicsEventState state) {
        trace += std::to_string(e.EntityA.index) + ">" + std::to_string(e.EntityB.index) + ":" +
                 std::to_string(static_cast<int>(state)) + ";";
        // std::exchange returns the old flag, so the latecomer is added in the first raise alone.
        if (!std::exchange(added, true)) {
            BattleEvents::onPhysicsEvent.Add(this, [&](PhysicsEventData, PhysicsEventState) { ++latecomerCalls; });
        }
    });
    BattleEvents::NotifyPhysicsEvent(pair, PhysicsEventState::TriggerEnter);
    EXPECT_EQ(latecomerCalls, 0);
    pair.EntityA = Entity{4, 1};
    BattleEvents::NotifyPhysicsEvent(pair, PhysicsEventState::OnceTrigger);
    EXPECT_EQ(trace, "3>2:2;4>2:4;");
    EXPECT_EQ(latecomerCalls, 1);
}

} // namespace
} // namespace TansyGame
