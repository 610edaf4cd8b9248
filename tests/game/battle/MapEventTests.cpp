/*
 * Drives map events from spawn to result. Spawning an event's unit through MapEventManager makes
 * an idle event, ActiveEvent starts it, and battle ticks or NotifyMonsterDead calls then move its
 * countdown or kill count until it is Finished. The result follows about a second later through
 * onMapEventFinished, which the fixture collects. Tests tick the manager by hand for battle time
 * and use RunSeconds or RunFrames for engine time, and the two do not replace each other. A second
 * fixture checks the camera shakes at a monster's birth and death.
 */
#include "game/battle/timeline/MapEvent.h"

#include "engine/core/DelegateTarget.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/text/Label.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/MonsterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/UnitSlots.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GlobalCameraShakerManager.h"
#include "support/engine/TestBundle.h"
#include "support/game/AssetTest.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <vector>

namespace TansyGame {
namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

// Event monsters 51 to 58 open: a 10 s stand; the same with 5 s to fail; three kills; a stand whose time-line is
// empty; a 5 s stand with 5 s to fail, whose two counts run out in the same second; a 3 s stand within 3 units of the
// event, whose count climbs back while the hero is away; two kills made while the hero is within 3 units; the same
// stand, whose count holds while the hero is away. Monsters 61 to 66 open errands with a reward once won: a kill whose
// win gives the hero skill group 81; one that gives the automatic skill 821; one whose monster casts skill 831; one
// whose reward is none; a 10 s stand with 5 s to fail, worth group 84; and a guard of two kills among the three
// monsters that its time-line group 7 brings, worth group 85. Monster 11 is a normal one and 12 a boss. Time-line group
// 9 lasts 20 s, and spawns nothing before the events end.
const Testing::InlineTables kTables{
    {"Monster", "id,type,event\n11,0,0\n12,2,0\n51,5,1\n52,5,2\n53,5,3\n54,5,4\n55,5,5\n56,5,6\n57,5,7\n58,5,8\n"
                "61,5,11\n62,5,12\n63,5,13\n64,5,14\n65,5,15\n66,5,16\n67,5,17"},
    {"MapsEvent", "id,type,para,fail_time,event_timeline,complete_effect,effect_value\n"
                  "1,1,0 10 0,0,9,0,\n"
                  "2,1,0 10 0,5000,9,0,\n"
                  "3,2,0 3 0,0,9,0,\n"
                  "4,1,0 10 0,0,8,0,\n"
                  "5,1,0 5 0,5000,9,0,\n"
                  "6,1,300 3 1,0,9,0,\n"
                  "7,2,300 2 0,0,9,0,\n"
                  "8,1,300 3 0,0,9,0,\n"
                  "11,2,0 1 0,0,9,2,81\n"
                  "12,2,0 1 0,0,9,4,821\n"
                  "13,2,0 1 0,0,9,3,831\n"
                  "14,2,0 1 0,0,9,2,0\n"
                  "15,1,0 10 0,5000,9,2,84\n"
                  "16,3,7 2,0,9,2,85\n"
                  "17,3,7 2,2000,9,2,86\n"},
    {"MapsTimeline", "id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end\n"
                     "901,9,11,3,1,2,4,19000,20000\n"
                     "701,7,11,3,3,2,4,0,0\n"},
    {"Skill", "id,group_id,lv\n811,81,1\n821,82,1\n831,83,1\n841,84,1\n851,85,1\n861,86,1"},
    {"MonsterProp", "id\n3"},
};

// Stores each result as it arrives. Tests that loop over cases clear the list after each one, so a
// size of 1 means one new result.
struct Finished : Engine::EventTarget {
    void On(int32_t unitId, int32_t eventId, bool success) { results.push_back({unitId, eventId, success}); }

    struct Result {
        int32_t unitId;
        int32_t eventId;
        bool success;
    };
    std::vector<Result> results;
};

class MapEventTest : public Testing::KitTest {
protected:
    MapEventTest()
    {
        // The tables come first, then the world, then the manager, and the listener last. TearDown
        // undoes these steps from the back.
        Testing::LoadTables(kTables);
        game.Init();
        manager = MapEventManager::sharedInstance();
        manager->Init(0);
        BattleEvents::onMapEventFinished.Add(&finished, &Finished::On);
    }
    void TearDown() override
    {
        BattleEvents::onMapEventFinished.Remove(&finished, &Finished::On);
        manager->UnInit();
        game.UnInit();
        KitTest::TearDown();
    }

    // Makes a unit the way the tests need it: entity, then spawn data, then the notice to the
    // manager that creates its event. The unit stands at (0, 0); the (2, 3) passed on is a
    // separate value. A model with slots has to be passed in, because the plain one made here has
    // none.
    Shared<EventUnit> Spawn(int32_t monsterId, Ref<Transform> model = nullptr)
    {
        auto unit = MakeShared<EventUnit>();
        unit->Init(game.world().Create(Position2D(), PhysicsVelocity()),
                   model ? model : SceneObject::Create("event")->transform(), monsterId);
        MonsterEntityInfo info;
        info.id = monsterId;
        info.hp = 100;
        info.monsterType = 5;
        unit->OnSpawn(info);
        manager->OnEventMonsterSpawn(unit, Vector2(2, 3));
        return unit;
    }
    // Finds the event by the unit's id, so a test that needs it after ClearAllEvents or UnInit
    // must fetch it beforehand.
    Ref<MapEvent> EventOf(const Shared<EventUnit>& unit) { return manager->events()[unit->id()]; }
    /// Battle ticks of 0.1 s; the number of the one after which the event had finished, or 0.
    int32_t TicksToFinish(const Ref<MapEvent>& event, int32_t most)
    {
        // Stops at the first finished tick, so the event's remaining time can be read as it was at
        // that moment.
        for (int32_t tick = 1; tick <= most; ++tick) {
            manager->Tick(100);
            if (event->state() == MapEvent::EventState::Finished) {
                return tick;
            }
        }
        return 0;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<MapEventManager> manager;
    Finished finished;
};

// A 10 s stand is 100 ticks of 0.1 s, and a failure time of 5000 ms is 50. Event 52 thus fails on
// tick 50 with 5 s of its count left.
TEST_F(MapEventTest, AStandSucceedsWhenItsCountRunsOutAndFailsWhenItsFailureCountComesFirst)
{
    struct Case {
        int32_t monsterId;
        int32_t finishedAfterTicks;
        int32_t lifeLeft;
        bool success;
    };
    // Unit 54's time-line group has no rows, so its stand is won on the first tick with all 10 s
    // left. For unit 55 both counts end on tick 50, and then success goes before failure.
    for (const Case& c :
         {Case{51, 100, 0, true}, Case{52, 50, 5, false}, Case{54, 1, 10, false}, Case{55, 50, 0, true}}) {
        SCOPED_TRACE(c.monsterId);
        const Shared<EventUnit> unit = Spawn(c.monsterId);
        const Ref<MapEvent> event = EventOf(unit);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->state(), MapEvent::EventState::Idle);
        EXPECT_EQ(TicksToFinish(event, 5), 0) << "nothing runs before the hero touches it";
        manager->ActiveEvent(unit->entity());
        EXPECT_EQ(event->state(), MapEvent::EventState::Active);
        EXPECT_EQ(TicksToFinish(event, 200), c.finishedAfterTicks);
        EXPECT_EQ(event->lifeTime(), c.lifeLeft);
        EXPECT_TRUE(finished.results.empty()) << "the result comes a second later";
        // Half a second more than the delay of the result, so that it has surely arrived.
        RunSeconds(1.5);
        ASSERT_EQ(finished.results.size(), 1U);
        EXPECT_EQ(finished.results[0].unitId, unit->id());
        EXPECT_EQ(finished.results[0].success, c.success);
        finished.results.clear();
    }
}

TEST_F(MapEventTest, OnlyKillsOfOrdinaryMonstersCountAndOneEventRunsAtATime)
{
    const Shared<EventUnit> unit = Spawn(53);
    const Shared<EventUnit> other = Spawn(51);
    const Ref<MapEvent> event = EventOf(unit);
    manager->ActiveEvent(unit->entity());
    // Ignored, since the first event is still running; it is not queued either, as the later
    // ActiveEvent call is needed to start it.
    manager->ActiveEvent(other->entity());
    EXPECT_EQ(EventOf(other)->state(), MapEvent::EventState::Idle) << "one event at a time";
    // One entity serves for all the deaths, because this event counts notices by monster id and by
    // the system-kill flag, and not by entity.
    const Entity corpse = game.world().Create(Position2D());
    BattleEvents::NotifyMonsterDead(corpse, 12, false);
    BattleEvents::NotifyMonsterDead(corpse, 51, false);
    BattleEvents::NotifyMonsterDead(corpse, 11, true);
    EXPECT_EQ(event->monsterKillCount(), 0) << "bosses, events and system kills never count";
    for (int32_t i = 0; i < 3; ++i) {
        BattleEvents::NotifyMonsterDead(corpse, 11, false);
    }
    EXPECT_EQ(event->monsterKillCount(), 3);
    EXPECT_EQ(event->state(), MapEvent::EventState::Finished);
    RunSeconds(1.5);
    ASSERT_EQ(finished.results.size(), 1U);
    EXPECT_TRUE(finished.results[0].success);
    // The first event's result has been delivered by now, which frees the way for another.
    manager->ActiveEvent(other->entity());
    EXPECT_EQ(EventOf(other)->state(), MapEvent::EventState::Active) << "the next can start once the first is done";
}

// A boss's coming clears the events: those not yet started go with their units, and the one running runs on to its end
// in its battle, but no cleared event lives into the next battle to count its kills.
TEST_F(MapEventTest, AClearedEventRunsOnInItsBattleButEndsWithIt)
{
    const Shared<EventUnit> running = Spawn(53);
    const Shared<EventUnit> waiting = Spawn(51);
    const Ref<MapEvent> event = EventOf(running);
    const Ref<MapEvent> idle = EventOf(waiting);
    manager->ActiveEvent(running->entity());
    const Entity corpse = game.world().Create(Position2D());
    // One kill before the clearing and one after make two of the three needed, so the event is
    // still unfinished when the battle ends.
    BattleEvents::NotifyMonsterDead(corpse, 11, false);
    manager->ClearAllEvents();
    // Clearing empties the manager's list at once, yet the running event still hears of deaths
    // until UnInit.
    EXPECT_EQ(manager->events().Count(), 0);
    BattleEvents::NotifyMonsterDead(corpse, 11, false);
    EXPECT_EQ(event->monsterKillCount(), 2) << "the running event counts on in its battle";

    manager->UnInit();
    manager->Init(0);
    // Three kills would finish the event even from 0, so a surviving listener would show up as a
    // result below.
    for (int32_t i = 0; i < 3; ++i) {
        BattleEvents::NotifyMonsterDead(corpse, 11, false);
    }
    RunSeconds(1.5);
    // Both were fetched before the clearing. A Ref tests false once its object has been destroyed,
    // which is what is checked here.
    EXPECT_FALSE(event) << "the battle's end ends its cleared events";
    EXPECT_FALSE(idle);
    EXPECT_TRUE(finished.results.empty()) << "the next battle's kills end nothing";
}

TEST_F(MapEventTest, AnEventWithARangeCountsOnlyWhileTheHeroStandsWithinIt)
{
    const Ref<BattleScene> scene = BattleScene::Create();
    auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D({10, 0})), SceneObject::Create("hero")->transform(), 1);
    BattleSceneTestAccess::SetHero(*scene, hero);
    // Moves the hero by writing its entity's position, then runs one frame so that the new place
    // is taken up before the next ticks or kills.
    const auto standAt = [&](float x) {
        game.world().Edit<Position2D>(hero->entity()).Value = Vector2(x, 0);
        RunFrames(1);
    };
    // Ten ticks of 100 ms make one second of battle time, the unit in which lifeTime counts.
    const auto second = [&] {
        for (int32_t tick = 0; tick < 10; ++tick) {
            manager->Tick(100);
        }
    };

    // The stands, 3 s, at the event's unit at (0, 0): one that climbs back while the hero is away, one that holds.
    for (const int32_t monster : {56, 58}) {
        SCOPED_TRACE(monster);
        const bool climbs = monster == 56;
        const Shared<EventUnit> stand = Spawn(monster);
        const Ref<MapEvent> event = EventOf(stand);
        manager->ActiveEvent(stand->entity());
        standAt(10);
        second();
        EXPECT_EQ(event->lifeTime(), 3) << "away, and already at its most";
        standAt(2);
        second();
        EXPECT_EQ(event->lifeTime(), 2);
        standAt(3);
        second();
        EXPECT_EQ(event->lifeTime(), 1) << "the edge of the range is within it";
        standAt(3.5F);
        second();
        EXPECT_EQ(event->lifeTime(), climbs ? 2 : 1);
        // Two seconds, because the climbing stand has 2 left where the other has 1.
        standAt(0);
        second();
        second();
        EXPECT_EQ(event->state(), MapEvent::EventState::Finished);
        RunSeconds(1.5);
        ASSERT_EQ(finished.results.size(), 1U);
        EXPECT_TRUE(finished.results[0].success);
        finished.results.clear();
    }

    // The kills, which count only while the hero is near.
    const Shared<EventUnit> kills = Spawn(57);
    const Ref<MapEvent> hunt = EventOf(kills);
    manager->ActiveEvent(kills->entity());
    const Entity corpse = game.world().Create(Position2D());
    standAt(4);
    BattleEvents::NotifyMonsterDead(corpse, 11, false);
    EXPECT_EQ(hunt->monsterKillCount(), 0);
    standAt(1);
    BattleEvents::NotifyMonsterDead(corpse, 11, false);
    EXPECT_EQ(hunt->monsterKillCount(), 1);
    // The hero was near a moment ago, so the unchanged count shows that its last known place is
    // not used once it is gone.
    BattleSceneTestAccess::SetHero(*scene, nullptr);
    RunFrames(1);
    BattleEvents::NotifyMonsterDead(corpse, 11, false);
    EXPECT_EQ(hunt->monsterKillCount(), 1) << "without a hero, none is near";
}

// Each case wins by one kill, except unit 65, whose 10 s stand runs into its 5 s failure time. The
// reward lands either on the hero or on the event's own unit, depending on the row's
// complete_effect.
TEST_F(MapEventTest, AWonErrandGivesItsRewardAndALostOneNothing)
{
    const Ref<BattleScene> scene = BattleScene::Create();
    auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D({10, 0})), SceneObject::Create("hero")->transform(), 1);
    BattleSceneTestAccess::SetHero(*scene, hero);
    const Entity corpse = game.world().Create(Position2D());
    struct Case {
        int32_t monster;
        bool won;
        int32_t heroGroup, unitGroup;
    };
    // Group 0, which no skill has, stands for none.
    for (const Case& c : {Case{61, true, 81, 0}, Case{62, true, 82, 0}, Case{63, true, 0, 83}, Case{64, true, 0, 0},
                          Case{65, false, 0, 0}}) {
        SCOPED_TRACE(c.monster);
        const Shared<EventUnit> unit = Spawn(c.monster);
        const Ref<MapEvent> event = EventOf(unit);
        manager->ActiveEvent(unit->entity());
        if (c.monster == 65) {
            // 60 ticks are enough to pass the failure time, which comes after 50.
            TicksToFinish(event, 60);
        } else {
            BattleEvents::NotifyMonsterDead(corpse, 11, false);
        }
        ASSERT_EQ(event->state(), MapEvent::EventState::Finished);
        RunSeconds(1.5);
        ASSERT_EQ(finished.results.size(), 1U);
        EXPECT_EQ(finished.results[0].success, c.won);
        finished.results.clear();
        // Looks for all the groups on both holders, so a reward that went to the wrong one, or an
        // extra one, is noticed too.
        for (const int32_t group : {0, 81, 82, 83, 84}) {
            EXPECT_EQ(hero->GetSkillWithGroup(group) != nullptr, group != 0 && group == c.heroGroup)
                << "the hero's " << group;
            EXPECT_EQ(unit->GetSkillWithGroup(group) != nullptr, group != 0 && group == c.unitGroup)
                << "the errand's " << group;
        }
        if (c.heroGroup != 0) {
            // The hero is shared by the cases, so its reward has to go before the next one is
            // checked. The unit is new in each case and needs no such step.
            hero->DelSkill(c.heroGroup, false);
        }
    }
    BattleSceneTestAccess::SetHero(*scene, nullptr);
    BattleScene::Destroy();
}

// The goal "7 2" asks for two kills from time-line group 7. Unit 66 has no time limit and is won
// by the second kill; unit 67 has 2000 ms and is left one kill short.
TEST_F(MapEventTest, AGuardCountsOnlyTheKillsOfItsTimeLinesMonstersAndFailsShortOfThemInItsTime)
{
    const Ref<BattleScene> scene = BattleScene::Create();
    auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D({10, 0})), SceneObject::Create("hero")->transform(), 1);
    BattleSceneTestAccess::SetHero(*scene, hero);
    for (const auto& [monster, reward] : {std::pair{66, 85}, std::pair{67, 86}}) {
        SCOPED_TRACE(monster);
        const bool timed = monster == 67;
        const Shared<EventUnit> unit = Spawn(monster);
        const Ref<MapEvent> event = EventOf(unit);
        manager->ActiveEvent(unit->entity());
        // A kill of a monster of no time line, or of another group's, counts for nothing.
        BattleEvents::NotifyMonsterDead(game.world().Create(Position2D()), 11, false);
        // Row 901 belongs to group 9, so this monster does come from a time line, but not from the
        // guarded one.
        BattleEvents::NotifyMonsterDead(game.world().Create(Position2D(), ECS::TimeLineCompoent{901}), 11, false);
        EXPECT_EQ(event->monsterKillCount(), 0);
        // Row 701 is in group 7. The same entity is reported dead twice in the untimed case and
        // counts twice, since the event counts notices and does not remember which entities it has
        // seen.
        const Entity guarded = game.world().Create(Position2D(), ECS::TimeLineCompoent{701});
        BattleEvents::NotifyMonsterDead(guarded, 11, false);
        EXPECT_EQ(event->monsterKillCount(), 1);
        EXPECT_EQ(event->state(), MapEvent::EventState::Active);
        if (timed) {
            // 2000 ms is 20 ticks of 100 ms. The kill made before did not restart or lengthen the
            // time.
            EXPECT_EQ(TicksToFinish(event, 30), 20) << "out of time a kill short";
        } else {
            BattleEvents::NotifyMonsterDead(guarded, 11, false);
        }
        EXPECT_EQ(event->state(), MapEvent::EventState::Finished);
        RunSeconds(1.5);
        ASSERT_EQ(finished.results.size(), 1U);
        EXPECT_EQ(finished.results[0].success, !timed);
        finished.results.clear();
        // The hero gains the group for the untimed guard and nothing for the failed one, so no
        // reward has to be taken back between the two.
        EXPECT_EQ(hero->GetSkillWithGroup(reward) != nullptr, !timed);
    }
    BattleSceneTestAccess::SetHero(*scene, nullptr);
    BattleScene::Destroy();
}

TEST_F(MapEventTest, AnEventsRangeAndDisplayStayHiddenUntilItStartsAndThenShowItsGoal)
{
    Testing::TestBundle()
        .Template("Assets/Resources/Prefab/common/event_range_node.prefab", {"event_range_node"})
        .Template("Assets/Resources/Prefab/common/event_hud_node.prefab",
                  {"event_hud_node", {}, {{"bg"}, {"count_down", {{"Label"}}}, {"kill_monster", {{"Label"}}}}})
        .UseAsBuiltIn();
    SceneObjectPool::sharedInstance();
    // The copy of a template that a slot holds, or the part of it of that name.
    const auto part = [](const Ref<Transform>& model, const char* slot, std::string_view name = {}) {
        const Ref<Transform> point = model->Find(std::string(UnitSlots::SLOTS) + "/" + slot);
        const Ref<Transform> copy = point && point->childCount() == 1 ? point->children()[0] : nullptr;
        return copy && !name.empty() ? copy->Find(name) : copy;
    };
    const auto shown = [](const Ref<Transform>& node) { return node && node->sceneObject()->activeSelf(); };
    const auto text = [](const Ref<Transform>& node) {
        // A missing node or label gives "(none)", which cannot be mistaken for a label whose text
        // is empty.
        const Ref<Label> label = node ? node->sceneObject()->GetComponent<Label>() : nullptr;
        return label ? label->text() : std::string("(none)");
    };
    struct Case {
        int32_t monster;
        bool ranged;
        const char* countDown; // none when the event has no countdown
        const char* killsLeft; // none when it needs no kills
    };
    // A 10 s stand; a 3 s stand within 3 units; three kills; two kills within 3 units.
    for (const Case& c : {Case{51, false, "10", nullptr}, Case{56, true, "3", nullptr}, Case{53, false, nullptr, "3"},
                          Case{57, true, nullptr, "2"}}) {
        SCOPED_TRACE(c.monster);
        const Ref<Transform> model = SceneObject::Create("event")->transform();
        // The slot points must be on the model before Spawn, for the event puts its copies into
        // them while it is being created: they are looked up right after, with no frame in
        // between.
        const Ref<Transform> points = SceneObject::Create(UnitSlots::SLOTS, model)->transform();
        SceneObject::Create(MapEvent::SLOT_EVENT_RANGE, points);
        SceneObject::Create(MapEvent::SLOT_EVENT_HUD, points);
        const Shared<EventUnit> unit = Spawn(c.monster, model);
        const Ref<Transform> range = part(model, MapEvent::SLOT_EVENT_RANGE);
        const Ref<Transform> bg = part(model, MapEvent::SLOT_EVENT_HUD, "bg");
        const Ref<Transform> countDown = part(model, MapEvent::SLOT_EVENT_HUD, "count_down");
        const Ref<Transform> kills = part(model, MapEvent::SLOT_EVENT_HUD, "kill_monster");
        ASSERT_EQ(range != nullptr, c.ranged) << "a range marker only for an event with a range";
        ASSERT_TRUE(bg && countDown && kills);
        if (range) {
            // The row's 300 stands for 3 units, the same distance that the range test walks.
            EXPECT_FLOAT_EQ(range->localScale().x, 3) << "as wide as the range";
        }
        // An event without a range has a null marker here; shown gives false for null, so one loop
        // serves all four cases.
        for (const Ref<Transform>& node : {range, bg, countDown, kills}) {
            EXPECT_FALSE(shown(node)) << "before the event starts";
        }
        manager->ActiveEvent(unit->entity());
        EXPECT_EQ(shown(range), c.ranged);
        EXPECT_TRUE(shown(bg));
        // The background is shown for all, but the countdown and the kill label appear just for
        // events that have such a goal, with the full amount on them at the start.
        EXPECT_EQ(shown(countDown), c.countDown != nullptr);
        EXPECT_EQ(shown(kills), c.killsLeft != nullptr);
        if (c.countDown) {
            EXPECT_EQ(text(countDown), c.countDown);
        }
        if (c.killsLeft) {
            EXPECT_EQ(text(kills), c.killsLeft);
        }
        // Ends the running event. Otherwise the next case's ActiveEvent would be ignored, as one
        // event runs at a time.
        manager->UnInit();
        manager->Init(0);
    }
}

TEST_F(MapEventTest, AnEntityIndexHoldsOneEvent)
{
    const Shared<EventUnit> unit = Spawn(51);
    const Ref<MapEvent> first = EventOf(unit);
    // Announces the same unit again at another place. The first event has to be kept, since a
    // replacement would lose its progress.
    manager->OnEventMonsterSpawn(unit, Vector2(0, 0));
    EXPECT_EQ(manager->events().Count(), 1);
    EXPECT_EQ(EventOf(unit), first);
}

/// The sample game's shakes, a main camera and its shaker: monster 901 shakes the camera as it is born, 902 as it
/// dies, and 903's shakes of three numbers are none.
class MonsterShake : public Testing::AssetTest {
protected:
    MonsterShake()
    {
        Testing::LoadSampleTables({{"Monster", "id,camshake_born,camshake_die\n"
                                               "901,0 100 100 0,\n"
                                               "902,,0 100 100 0\n"
                                               "903,0 100 100,0 100 100\n"}});
        const Ref<SceneObject> camera = SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        shaker = GOUtility::GlobalCameraShakerManager::Create();
        game.Init();
    }
    void TearDown() override
    {
        game.UnInit();
        AssetTest::TearDown();
    }

    // Asks the camera's impulse listener, so a shake counts as soon as it has been started and
    // until it has died away.
    bool Shaking() const { return shaker->Get()->listener()->isPlaying(); }
    /// Lets a shake play out, for at most two seconds.
    void Settle()
    {
        // 40 steps of 0.05 s are the two seconds. The bound keeps a shake that never ends from
        // hanging the test, and the caller's assertion then reports it.
        for (int32_t steps = 0; Shaking() && steps < 40; ++steps) {
            RunSeconds(0.05);
        }
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<GOUtility::GlobalCameraShakerManager> shaker;
};

TEST_F(MonsterShake, AMonstersBirthAndDeathShakeTheCameraAsItsRowSaysAndOnlyInABattle)
{
    struct Case {
        int32_t monster;
        bool battle;
        bool shakesAtBirth, shakesAtDeath;
    };
    // The last two cases repeat rows that do shake, but with no BattleScene created, so their
    // silence comes from the missing battle and not from the table.
    for (const Case& c : {Case{901, true, true, false}, Case{902, true, false, true}, Case{903, true, false, false},
                          Case{901, false, false, false}, Case{902, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.monster << (c.battle ? " in a battle" : " outside a battle"));
        if (c.battle) {
            BattleScene::Create();
        }
        MapEventManager::PlayMonsterSpawnEffect(c.monster, {1, 2});
        EXPECT_EQ(Shaking(), c.shakesAtBirth);
        // The birth's shake must be over before the death is played, or it would be taken for the
        // death's.
        Settle();
        MapEventManager::PlayMonsterDeadEffect(c.monster, {1, 2});
        EXPECT_EQ(Shaking(), c.shakesAtDeath);
        Settle();
        ASSERT_FALSE(Shaking());
        if (c.battle) {
            // Removes the scene again, because the cases outside a battle depend on there being
            // none.
            BattleScene::Destroy();
        }
    }
}

} // namespace
} // namespace TansyGame
