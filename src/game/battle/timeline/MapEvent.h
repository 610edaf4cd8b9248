#pragma once

#include "engine/core/DelegateTarget.h"
#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <cstdint>

namespace DBConfig {
class Maps;
class MapsEvent;
} // namespace DBConfig

namespace Engine {
class Label;
}

namespace TansyGame {

class EventUnit;
class MonsterUnit;

/// One interactive object of the battle map: an event monster that the hero starts by touching it. While it runs it
/// has a goal (stay in its range for some seconds, kill some monsters, or kill the monsters of the wave it guards), a
/// monster time-line of its own, an optional failure countdown and a small display above the unit. Its end grants a
/// reward on success and tells the battle, a second later, that the event unit goes.
///
/// Its clock moves only with the battle's tick, so it stands while the battle is paused or the hero is dead.
class MapEvent final : public TimeLineController, public Engine::EventTarget {
    ENGINE_TYPE(MapEvent, TimeLineController);

public:
    enum class EventState : int32_t { Idle = 0, Active = 1, Finished = 2 };
    enum class EventType : int32_t { Unknown = 0, Station = 1, Kill = 2, Protecte = 3 };

    static constexpr const char* SLOT_EVENT_RANGE = "slot_event_range";
    static constexpr const char* SLOT_EVENT_HUD = "slot_event_hud";
    static constexpr const char* EVENT_RANGE_PATH = "Prefab/common/event_range_node";
    static constexpr const char* EVENT_HUD_PATH = "Prefab/common/event_hud_node";

    void Init(const Shared<MonsterUnit>& monster, Vector2 pos, int32_t mapId);
    void ActiveEvent();
    void Tick(int32_t dt);
    void OnMonsterDead(Entity entity, int32_t monsterId, bool systemKill);
    void UnInit() override;

    int32_t currentTime() const override { return m_currentTime; }
    float MonsterHp() override;
    float MonsterAtk() override;

    int32_t eventId() const { return e_eventId; }
    /// The unit's entity; the null entity without a unit.
    Entity entity() const;
    Vector2 position() const { return m_position; }
    EventState state() const { return m_state; }
    EventType eventType() const { return m_eventType; }
    float eventRange() const { return m_eventRange; }
    int32_t lifeTime() const { return m_LifeTime; }
    int32_t LifeTimeMax() const { return m_LifeTimeMax; }
    int32_t failedCountDown() const { return m_failedCountDown; }
    bool inreaseLifeTime() const { return m_inreaseLifeTime; }
    bool playerEntered() const { return m_playerEntered; }
    float distanceWithPlayer() const { return m_distanceWithPlayer; }
    int32_t targetTimelineGroup() const { return m_targetTimelineGroup; }
    int32_t needKillMonsterCount() const { return m_needKillMonsterCount; }
    int32_t monsterKillCount() const { return m_monsterKillCount; }
    int32_t needShowMoveItemId() const { return m_needShowMoveItemId; }
    int32_t eventScore() const;
    const Shared<EventUnit>& monsterUnit() const { return m_unit; }
    Row<DBConfig::MapsEvent> eventCfg() const { return m_eventCfg; }

protected:
    void OnFrame() override;
    void OnTimeLineEnd() override;
    void OnTimeLineTick(int32_t time) override;

private:
    void InitSlot();
    void SetSlot();
    void UpdateLifeTime();
    void FailedCountDown();
    void ShowCoutDown();
    void ShowKillMonster();
    void CheckAndReward();
    void Reward(int32_t value);
    int32_t unitId() const;

    int32_t e_eventId = 0;
    Row<DBConfig::MapsEvent> m_eventCfg;
    Row<DBConfig::Maps> m_mapCfg;
    Shared<EventUnit> m_unit;
    Vector2 m_position;
    EventState m_state = EventState::Idle;
    EventType m_eventType = EventType::Unknown;
    float m_eventRange = 0;
    int32_t m_LifeTime = 0;
    int32_t m_LifeTimeMax = 0;
    bool m_inreaseLifeTime = false;
    bool m_playerEntered = false;
    float m_distanceWithPlayer = 0;
    int32_t m_needKillMonsterCount = 0;
    int32_t m_monsterKillCount = 0;
    int32_t m_targetTimelineGroup = 0;
    int32_t m_needShowMoveItemId = 0;
    float m_eventScore = 0;
    int32_t m_currentTime = 0;
    int32_t m_failedCountDown = 0;
    bool m_failedTick = false;
    Ref<Transform> m_eventRangeNode;
    Ref<Transform> m_hudNode;
    Ref<Transform> m_eventHudbg;
    Ref<Label> m_countDown;
    Ref<Label> m_killMonster;
    /// From its activation to its `UnInit`, not its behaviour's lifetimes: an event activated again hears once.
    Engine::Subscription m_monsterDead;
};

/// The battle's map events, by the index of their unit's entity. Exactly one runs at a time; the battle ticks it.
class MapEventManager final : public BehaviourSingleton<MapEventManager>, public Engine::EventTarget {
    ENGINE_TYPE(MapEventManager, BehaviourSingleton<MapEventManager>);

public:
    void Init(int32_t mapId);
    void UnInit();
    /// `dt` in milliseconds.
    void Tick(int32_t dt);
    /// Makes the event of a freshly spawned event monster.
    void OnEventMonsterSpawn(const Shared<MonsterUnit>& unit, Vector2 pos);
    /// For a battle whose time line brings an event's monster, minutes in for some: the object of the first event that
    /// it starts, made now and waiting disabled until the monster comes.
    void MakeEventAhead();
    void ActiveEvent(Entity entity);
    void MapEventFinished(int32_t unitId, int32_t cfgId, bool success);
    /// Before a boss comes: the events not yet started go with their units, and every event is forgotten. The one
    /// running runs on to its end, and adds nothing to the score; the battle's end ends them all.
    void ClearAllEvents();

    /// A monster row's effect and camera shake of its birth or death; the time-line's bosses and crowd play them too.
    static void PlayMonsterSpawnEffect(int32_t monsterId, Vector2 pos);
    static void PlayMonsterDeadEffect(int32_t monsterId, Vector2 pos);

    const Dictionary<int32_t, Ref<MapEvent>>& events() const { return m_eventCache; }
    int32_t eventTotalScore() const { return m_eventTotalScore; }
    Ref<MapEvent> activeEvent() const { return m_activeEvent; }

private:
    /// The events that a battle's map holds at once, at most.
    static constexpr int32_t kEventsAhead = 20;

    Dictionary<int32_t, Ref<MapEvent>> m_eventCache{kEventsAhead};
    /// The events that a clear forgot, until the battle ends: the manager outlives its battles, and an event left
    /// running would go on counting the kills of the next.
    List<Ref<MapEvent>> m_clearedEvents;
    Ref<MapEvent> m_activeEvent;
    /// The event made ahead, until an event's monster comes.
    Ref<MapEvent> m_eventAhead;
    int32_t m_eventTotalScore = 0;
    int32_t m_mapId = 0;
    bool m_subscribed = false;
    /// From `Init` to `UnInit`, a battle's span: the manager outlives its battles.
    std::vector<Engine::Subscription> m_events;
};

} // namespace TansyGame
