/*
 * Runs the battle map's events from an event monster's spawn to the reward. MapEventManager makes
 * a MapEvent for the spawned unit, keeps it under the unit's id, starts it on onActiveMapEvent and
 * passes the battle's tick to the active one. A running MapEvent counts seconds through its
 * time-line and kills through onMonsterDead, and the first goal or limit reached leads to
 * OnTimeLineEnd. After a short wait CheckAndReward judges the counters and sends
 * NotifyMapEventFinished, on which the manager books the score. Init has to come before
 * ActiveEvent, as it sets the goal.
 */
#include "game/battle/timeline/MapEvent.h"

#include "engine/core/Random.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/text/Label.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Maps.h"
#include "game/tables/MapsEvent.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/units/MonsterUnit.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <fmt/format.h>
#include <string>
#include <utility>

namespace TansyGame {

ENGINE_REGISTER(MapEvent) {}
ENGINE_REGISTER(MapEventManager) {}

using namespace ECS;

namespace {

// Third argument of PostSmoothAction, in the place where MapTimeLineController::PostWin hands over
// kDefaultMaxDelay; the delay itself stands before it.
constexpr float kSmoothing = 0.2f;
// Delay between an event's end and its verdict. No tick or kill changes the counters in it, as the
// state is Finished by then.
constexpr float kClosingWait = 1;

// Null when the root or the named child is absent, so the text setters test the label before they
// write.
Ref<Label> LabelAt(const Ref<Transform>& root, std::string_view name)
{
    const Ref<Transform> child = root ? root->Find(name) : nullptr;
    return child ? child->sceneObject()->GetComponent<Label>() : nullptr;
}

/// Shows or hides the node of a part of the event's display; a part that its template leaves out is passed over.
template <class T>
void Show(const Ref<T>& component, bool shown)
{
    if (component) {
        component->sceneObject()->SetActive(shown);
    }
}

/// A monster row's effect and camera shake of its birth or death.
void PlayMonsterEffect(std::string_view vfx, int32_t scale, TArrayView<int32_t> shake, CameraShakeTag tag, Vector2 pos)
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        return;
    }
    // An empty name skips the effect but not the shake below. The scale is in hundredths: 150
    // plays at 1.5.
    if (!vfx.empty()) {
        scene->PlayVfx(vfx, pos.x, pos.y, static_cast<float>(scale) / 100, 0, nullptr, nullptr, VfxTag::None);
    }
    // A shake takes exactly four values; with any other length there is none. {2, 300, 50, 100} is
    // passed on as 2, 0.3, 0.5 and 0.1.
    if (shake.Length() == 4) {
        scene->ShakeCamera(shake[0], static_cast<float>(shake[1]) / 1000, static_cast<float>(shake[2]) / 100,
                           static_cast<float>(shake[3]) / 1000, tag);
    }
}

/// The engine's random integer, stirred by one xorshift step, scaled to [0, count).
int32_t PickIndex(int32_t count)
{
    auto x = static_cast<uint32_t>(Random::Global().Range(0, 2147483647));
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The upper half of the 64-bit product scales x without a division: for a count of 4, x =
    // 0x80000000 gives 2^33 >> 32 = 2. As x is below 2^32, the result stays below the count; a
    // count of 0 gives 0.
    return static_cast<int32_t>((uint64_t{x} * static_cast<uint64_t>(count)) >> 32);
}

} // namespace

// One event.

Entity MapEvent::entity() const
{
    return m_unit ? m_unit->entity() : Entity{};
}

// The key under which the manager holds this event; 0 without a unit.
int32_t MapEvent::unitId() const
{
    return m_unit ? m_unit->id() : 0;
}

int32_t MapEvent::eventScore() const
{
    return static_cast<int32_t>(m_eventScore);
}

// The map row holds hundredths, so 150 gives 1.5; without a row the factor is 1. MonsterAtk works
// alike.
float MapEvent::MonsterHp()
{
    return m_mapCfg ? static_cast<float>(m_mapCfg->MonsterHp) / 100 : 1;
}

float MapEvent::MonsterAtk()
{
    return m_mapCfg ? static_cast<float>(m_mapCfg->MonsterAtk) / 100 : 1;
}

// Sets the goal and its counters from the monster's row and the MapsEvent row that it names, then
// builds the hidden display. It leaves the event Idle; nothing counts until ActiveEvent.
void MapEvent::Init(const Shared<MonsterUnit>& monster, Vector2 pos, int32_t mapId)
{
    m_mapCfg = DBConfig::Maps::Get(mapId);
    // Null when the monster is null or no EventUnit; the later uses of m_unit test for that.
    m_unit = std::dynamic_pointer_cast<EventUnit>(monster);
    // Undoes the disabling by MakeEventAhead; Tick does nothing on a disabled event.
    SetEnabled(true);
    const Row<DBConfig::Monster> monsterRow = monster ? DBConfig::Monster::Get(monster->monsterId()) : nullptr;
    if (!monsterRow) {
        return;
    }
    m_position = pos;
    m_state = EventState::Idle;
    if (const Row<DBConfig::MapsEvent> row = DBConfig::MapsEvent::Get(monsterRow->Event)) {
        m_eventCfg = row;
        e_eventId = row->id;
        // Milliseconds become whole seconds, the fraction dropped: 30500 gives 30. A FailTime of 0
        // leaves m_failedTick false, and the event has no time limit.
        m_failedCountDown = row->FailTime / 1000;
        m_failedTick = row->FailTime > 0;
        const TArrayView<int32_t> para = row->Para;
        // Para is read only if its length fits the type. Otherwise, as for an unlisted type,
        // m_eventType stays Unknown, which CheckAndReward counts as a failure.
        switch (row->Type) {
        case 1:
            if (para.Length() == 3) {
                m_eventType = EventType::Station;
                m_eventRange = static_cast<float>(para[0]) / 100;
                m_LifeTime = para[1];
                m_LifeTimeMax = para[1];
                // Lets the remaining seconds grow back while the hero is out of range, see
                // UpdateLifeTime.
                m_inreaseLifeTime = para[2] == 1;
            }
            break;
        case 2:
            if (para.Length() == 3) {
                m_eventType = EventType::Kill;
                m_eventRange = static_cast<float>(para[0]) / 100;
                m_needKillMonsterCount = para[1];
                m_needShowMoveItemId = para[2];
            }
            break;
        case 3:
            if (para.Length() == 2) {
                m_eventType = EventType::Protecte;
                // No range and no life time here: kills count wherever the hero stands, but only
                // those of monsters from this group.
                m_targetTimelineGroup = para[0];
                m_needKillMonsterCount = para[1];
            }
            break;
        default:
            break;
        }
        InitTimeLine(DBConfig::MapsTimeline::GetListByGroupId(row->EventTimeline), 0);
    }
    // Needs the range, life time and kill count read above, as they decide which nodes are made.
    InitSlot();
    if (m_unit) {
        EntityWorld& world = GameWorld::sharedInstance().world();
        if (world.Exists(m_unit->entity()) && world.Has<HealthComponent>(m_unit->entity())) {
            world.Edit<HealthComponent>(m_unit->entity()).ignorHurt = true;
        }
    }
}

void MapEvent::InitSlot()
{
    if (!m_unit || !m_unit->trans()) {
        return;
    }
    // The node's size is divided by the unit's own scale to cancel it: a range of 3 on a unit
    // scaled 1.5 gives 2, and 2 * 1.5 is 3 again. A scale of 0 is left out to avoid the division.
    const float scale = m_unit->trans()->localScale().x;
    if (m_eventRange > 0) {
        m_eventRangeNode = m_unit->SetChildToSlot(SLOT_EVENT_RANGE, EVENT_RANGE_PATH);
        if (m_eventRangeNode && scale != 0) {
            const float size = m_eventRange / scale;
            m_eventRangeNode->SetLocalScale(Vector3(size, size, size));
        }
        Show(m_eventRangeNode, false);
    }
    // Only an event with seconds or kills to show gets the display; SetSlot later reveals the
    // parts that apply.
    if (m_LifeTime >= 1 || m_needKillMonsterCount >= 1) {
        m_hudNode = m_unit->SetChildToSlot(SLOT_EVENT_HUD, EVENT_HUD_PATH);
        m_eventHudbg = m_hudNode ? m_hudNode->Find("bg") : nullptr;
        m_countDown = LabelAt(m_hudNode, "count_down");
        m_killMonster = LabelAt(m_hudNode, "kill_monster");
        Show(m_eventHudbg, false);
        Show(m_countDown, false);
        Show(m_killMonster, false);
    }
}

// Starts the event: posts the news of it, spawns the guarded wave, reveals the display and begins
// to listen for deaths. MapEventManager::ActiveEvent calls it and refuses to while another event
// is active.
void MapEvent::ActiveEvent()
{
    m_state = EventState::Active;
    // Copies for the posted lambdas, which run later and so need nothing from this object.
    const int32_t unit = unitId();
    const int32_t eventId = e_eventId;
    const int32_t failedCountDown = m_failedCountDown;
    DeferredActionQueue::PostSmoothAction(
        [unit, eventId] {
            BattleEvents::NotifyMapEventActived(unit, eventId);
            return true;
        },
        0, kSmoothing, UpdateType::LateUpdate);
    DeferredActionQueue::PostSmoothAction(
        [eventId, failedCountDown] {
            BattleEvents::NotifyMapEventFailedCountDown(eventId, failedCountDown);
            return true;
        },
        0, kSmoothing, UpdateType::LateUpdate);
    if (m_targetTimelineGroup > 0) {
        // Each row of the group gets a factory for a single forced spawn, released at once.
        // OnMonsterDead later finds these monsters by the group of their time-line row.
        for (const Row<DBConfig::MapsTimeline>& row : DBConfig::MapsTimeline::GetListByGroupId(m_targetTimelineGroup)) {
            const Shared<MonsterFactory> factory = MakeShared<MonsterFactory>(Ref<TimeLineController>(this));
            factory->Init(row);
            factory->Spawn(true);
            factory->UnInit();
        }
    }
    SetSlot();
    if (m_unit) {
        m_unit->OnEventActived();
    }
    m_monsterDead = BattleEvents::onMonsterDead.Subscribe(this, &MapEvent::OnMonsterDead);
}

// Reveals what InitSlot made. The background serves both labels, so either goal switches it on.
void MapEvent::SetSlot()
{
    Show(m_eventRangeNode, true);
    if (!m_hudNode) {
        return;
    }
    if (m_LifeTime > 0) {
        Show(m_countDown, true);
        Show(m_eventHudbg, true);
        ShowCoutDown();
    }
    if (m_needKillMonsterCount > 0) {
        Show(m_killMonster, true);
        Show(m_eventHudbg, true);
        ShowKillMonster();
    }
}

void MapEvent::ShowCoutDown()
{
    if (m_countDown) {
        m_countDown->SetText(std::to_string(m_LifeTime));
    }
}

void MapEvent::ShowKillMonster()
{
    if (m_killMonster) {
        // Shows the kills still missing: 10 needed and 3 made reads 7.
        m_killMonster->SetText(fmt::format("{0}", m_needKillMonsterCount - m_monsterKillCount));
    }
}

// The manager keeps a finished event as its active one, so the state test is what stops the clock
// after the end.
void MapEvent::Tick(int32_t dt)
{
    if (!enabled() || m_state != EventState::Active) {
        return;
    }
    m_currentTime += dt;
    TickTimeLine(dt);
}

void MapEvent::OnTimeLineTick(int32_t time)
{
    // Both counters are in seconds, so only times on a whole second move them: 3000 does, 3500
    // does not.
    if (time % 1000 == 0) {
        UpdateLifeTime();
        FailedCountDown();
    }
}

// Takes a second off while the hero is in range, or always for an event without a range. Outside,
// the time grows back if the row allows it, up to m_LifeTimeMax: with 10 at most, 7 left becomes
// 8. At 0 it returns early, so a spent time cannot grow again.
void MapEvent::UpdateLifeTime()
{
    if (m_LifeTime <= 0) {
        return;
    }
    if (m_eventRange <= 0 || m_playerEntered) {
        // Read before the decrement, so that the end is reported once, with m_LifeTime already at
        // the 0 that CheckAndReward looks for.
        const bool last = m_LifeTime == 1;
        --m_LifeTime;
        if (last) {
            OnTimeLineEnd();
        }
    } else if (m_inreaseLifeTime && m_LifeTime < m_LifeTimeMax) {
        ++m_LifeTime;
    }
    ShowCoutDown();
}

// Ends the event when its time limit runs out, without recording a failure: the verdict comes from
// the goal counters alone. If the goal is met in the same second, the event still succeeds, and
// the second call of OnTimeLineEnd returns early.
void MapEvent::FailedCountDown()
{
    if (!m_failedTick || m_failedCountDown < 1) {
        return;
    }
    --m_failedCountDown;
    BattleEvents::NotifyMapEventFailedCountDown(e_eventId, m_failedCountDown);
    if (m_failedCountDown < 1) {
        ULogFile::sharedInstance().Log("事件失败倒计时结束:{0}", e_eventId);
        OnTimeLineEnd();
    }
}

// Measures each frame whether the hero stands in range; UpdateLifeTime and OnMonsterDead read the
// result. Events without a range skip this, as those two do not ask for it.
void MapEvent::OnFrame()
{
    if (m_state != EventState::Active || !(m_eventRange > 0)) {
        return;
    }
    const Ref<BattleScene> scene = BattleScene::Current();
    const PlayerUnit* hero = scene ? scene->player() : nullptr;
    if (!hero || !m_unit) {
        // Without a hero nobody is in range; an old true would keep the life time running down.
        m_playerEntered = false;
        return;
    }
    m_distanceWithPlayer = Distance(hero->positon(), m_unit->positon());
    // The edge counts as inside: at a range of 3, a distance of exactly 3 is entered.
    m_playerEntered = m_distanceWithPlayer <= m_eventRange;
    if (m_playerEntered) {
        m_unit->OnEventActived();
    } else {
        m_unit->KeepIdle();
    }
}

// Counts a kill towards the goal. The first test also stops at the needed number, so the count
// cannot pass it and CheckAndReward may compare for equality.
void MapEvent::OnMonsterDead(Entity entity, int32_t monsterId, bool systemKill)
{
    if (m_state != EventState::Active || m_needKillMonsterCount <= 0 || m_monsterKillCount >= m_needKillMonsterCount ||
        (m_eventRange > 0 && !m_playerEntered)) {
        return;
    }
    const Row<DBConfig::Monster> row = DBConfig::Monster::Get(monsterId);
    // Only monster types 0 and 1 count, and no kill made by the system.
    if (!row || row->Type > 1 || row->Type < 0 || systemKill) {
        return;
    }
    EntityWorld& world = GameWorld::sharedInstance().world();
    // For a guarded wave the dead entity must still exist, since its TimeLineCompoent leads to the
    // row that spawned it. A monster of another group, or with no such component, is passed over.
    if (m_targetTimelineGroup > 0) {
        const TimeLineCompoent* spawnedBy = world.Exists(entity) ? world.Find<TimeLineCompoent>(entity) : nullptr;
        const Row<DBConfig::MapsTimeline> line = spawnedBy ? DBConfig::MapsTimeline::Get(spawnedBy->id) : nullptr;
        if (!line || line->Group != m_targetTimelineGroup) {
            return;
        }
    }
    // The item flying to the event is display only; the kill counts below even if none is spawned.
    if (m_needShowMoveItemId > 0 && world.Exists(entity) && world.Has<Rook::Fix2D::Position2D>(entity)) {
        if (const Ref<BattleScene> scene = BattleScene::Current()) {
            scene->SpawnItemAndMoveToTarget(m_needShowMoveItemId, world.Get<Rook::Fix2D::Position2D>(entity).Value,
                                            m_position, 0.5f, 0.5f);
        }
    }
    ++m_monsterKillCount;
    ShowKillMonster();
    if (m_monsterKillCount >= m_needKillMonsterCount) {
        OnTimeLineEnd();
    }
}

// The one way out of a running event, reached from the life time, the time limit and the last
// kill. Setting Finished first makes further calls return, so only one verdict and one reward are
// posted.
void MapEvent::OnTimeLineEnd()
{
    if (m_state == EventState::Finished) {
        return;
    }
    m_state = EventState::Finished;
    ULogFile::sharedInstance().Log("事件结束:{0}", e_eventId);
    if (m_unit) {
        m_unit->OnEventFinished();
    }
    DeferredActionQueue::PostSmoothAction(
        this,
        [this] {
            // The verdict goes before the unit's death notice: the reward may use a skill of the
            // unit, and the manager reads the unit's position for the death effect.
            CheckAndReward();
            BattleEvents::NotifyBeforeMonsterDead(entity());
            return true;
        },
        kClosingWait, kSmoothing, UpdateType::LateUpdate);
}

void MapEvent::CheckAndReward()
{
    bool success = false;
    switch (m_eventType) {
    case EventType::Station:
        success = m_LifeTime <= 0;
        break;
    case EventType::Kill:
        success = m_monsterKillCount == m_needKillMonsterCount;
        break;
    case EventType::Protecte:
        // No Protecte event sets a life time, so m_LifeTime is 0 and the kills decide.
        success = m_monsterKillCount == m_needKillMonsterCount && m_LifeTime <= 0;
        break;
    case EventType::Unknown:
        break;
    }
    if (!success) {
        ULogFile::sharedInstance().Log("事件失败:{0}", e_eventId);
        BattleEvents::NotifyMapEventFinished(unitId(), e_eventId, false);
        return;
    }
    ULogFile::sharedInstance().Log("事件完成:{0}", e_eventId);
    if (m_eventCfg) {
        const Ref<BattleScene> scene = BattleScene::Current();
        const Ref<MapTimeLineController> timeLine = scene ? scene->mapCtr() : nullptr;
        // Added before the notification at the end, because MapEventManager::MapEventFinished
        // reads eventScore() from inside it. A base of 120 with a ScoreMul of 3 adds 360; a failed
        // event adds nothing.
        m_eventScore += (timeLine ? timeLine->fixedBaseScore() : 0) * static_cast<float>(m_eventCfg->ScoreMul);
        if (const TArrayView<int32_t> values = m_eventCfg->EffectValue; values.Length() > 0) {
            // One entry is drawn at random, and one of 0 or less grants nothing: {0, 501} rewards
            // only when index 1 is drawn.
            if (const int32_t value = values[PickIndex(values.Length())]; value > 0) {
                Reward(value);
            }
        }
    }
    BattleEvents::NotifyMapEventFinished(unitId(), e_eventId, true);
}

// CompleteEffect decides what the value is: an amount of experience for 1, a skill for 2 to 4. The
// caller has checked m_eventCfg. If the scene, hero or unit needed is missing, the reward is
// dropped.
void MapEvent::Reward(int32_t value)
{
    const Ref<BattleScene> scene = BattleScene::Current();
    PlayerUnit* hero = scene ? scene->player() : nullptr;
    switch (m_eventCfg->CompleteEffect) {
    case 1:
        if (scene) {
            scene->SpawnExp(value, m_position);
        }
        break;
    case 2:
        if (hero) {
            hero->AddSkill(value, SkillUseType::Active, 1, true);
        }
        break;
    case 3:
        if (m_unit) {
            m_unit->UseSkill(value, 1);
        }
        break;
    case 4:
        if (hero) {
            hero->AddAutoTickSkill(value, 1, true);
        }
        break;
    default:
        break;
    }
}

// Finished is set first, so an OnTimeLineEnd during the teardown returns without posting a reward.
void MapEvent::UnInit()
{
    m_state = EventState::Finished;
    m_monsterDead.Reset();
    m_LifeTime = 0;
    UnInitTimeLine();
}

// The manager.

void MapEventManager::Init(int32_t mapId)
{
    m_mapId = mapId;
    // The slots of the events' entries, which the battle's first event made in its frame.
    m_eventCache.Reserve(kEventsAhead);
    // A repeated Init only changes the map id; subscribing twice would book each finished event's
    // score twice.
    if (!m_subscribed) {
        m_events.push_back(BattleEvents::onActiveMapEvent.Subscribe(this, &MapEventManager::ActiveEvent));
        m_events.push_back(BattleEvents::onMapEventFinished.Subscribe(this, &MapEventManager::MapEventFinished));
        m_subscribed = true;
    }
}

void MapEventManager::UnInit()
{
    // Dropped first, so that nothing sent during the teardown reaches the manager.
    m_events.clear();
    m_subscribed = false;
    // The events end with their objects: a list of its own, as un-initialising may reach back here.
    List<Ref<MapEvent>> events = std::exchange(m_clearedEvents, {});
    for (const Ref<MapEvent>& event : m_eventCache.Values()) {
        events.Add(event);
    }
    m_eventCache.Clear();
    for (const Ref<MapEvent>& event : events) {
        if (event) {
            event->UnInit();
            DestroyNow(event->sceneObject());
        }
    }
    m_activeEvent = nullptr;
    m_eventTotalScore = 0;
    // This one was never given a unit or a time-line, so its object is destroyed without UnInit.
    if (const Ref<MapEvent> ahead = std::exchange(m_eventAhead, nullptr)) {
        DestroyNow(ahead->sceneObject());
    }
}

void MapEventManager::Tick(int32_t dt)
{
    if (m_activeEvent) {
        m_activeEvent->Tick(dt);
    }
}

// Monsters whose row names no event are ignored, as is a unit whose id already has one. The id is
// the key; ActiveEvent looks it up by the entity's index, so the two must agree.
void MapEventManager::OnEventMonsterSpawn(const Shared<MonsterUnit>& unit, Vector2 pos)
{
    const Row<DBConfig::Monster> row = unit ? DBConfig::Monster::Get(unit->monsterId()) : nullptr;
    if (!row || row->Event <= 0) {
        return;
    }
    const int32_t key = unit->id();
    if (m_eventCache.ContainsKey(key)) {
        return;
    }
    PlayMonsterSpawnEffect(unit->monsterId(), pos);
    // The waiting object is used up by the first event; later ones make their own.
    Ref<MapEvent> event = std::exchange(m_eventAhead, nullptr);
    if (event) {
        event->sceneObject()->SetName(std::to_string(key));
    } else {
        const Ref<SceneObject> holder = SceneObject::Create(std::to_string(key), transform());
        holder->transform()->SetPosition(Vector3(0, 0, 0));
        event = holder->AddComponent<MapEvent>();
    }
    if (!event) {
        return;
    }
    event->Init(unit, pos, m_mapId);
    m_eventCache.Add(key, event);
    ULogFile::sharedInstance().Log("新增事件:{0}", event->eventId());
}

// Holds one object at most; a second call before it is used does nothing.
void MapEventManager::MakeEventAhead()
{
    if (m_eventAhead) {
        return;
    }
    const Ref<SceneObject> holder = SceneObject::Create("", transform());
    holder->transform()->SetPosition(Vector3(0, 0, 0));
    m_eventAhead = holder->AddComponent<MapEvent>();
    if (m_eventAhead) {
        m_eventAhead->SetEnabled(false);
    }
}

void MapEventManager::ActiveEvent(Entity entity)
{
    // A running event blocks all others, and the same entity cannot start its event twice in a
    // row, even once that has finished.
    if (m_activeEvent &&
        (m_activeEvent->entity() == entity || m_activeEvent->state() == MapEvent::EventState::Active)) {
        return;
    }
    const Ref<MapEvent>* found = m_eventCache.Find(entity.index);
    if (!found || !*found) {
        return;
    }
    m_activeEvent = *found;
    m_activeEvent->ActiveEvent();
    ULogFile::sharedInstance().Log("激活事件:{0}", m_activeEvent->eventId());
}

void MapEventManager::MapEventFinished(int32_t unitId, int32_t /*cfgId*/, bool /*success*/)
{
    // Events that ClearAllEvents took out of the cache are not found here, and so add no score and
    // play no death effect.
    const Ref<MapEvent>* found = m_eventCache.Find(unitId);
    if (!found || !*found) {
        return;
    }
    const Ref<MapEvent> event = *found;
    const int32_t score = event->eventScore();
    m_eventTotalScore += score;
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyGameScroeChanged(ScoreType::Event, score);
    }
    if (const Shared<EventUnit>& unit = event->monsterUnit()) {
        PlayMonsterDeadEffect(unit->monsterId(), unit->positon());
    }
}

// Only Idle events send their units away. m_activeEvent is left alone, so Tick goes on driving a
// running event, while m_clearedEvents keeps all of them for UnInit to destroy.
void MapEventManager::ClearAllEvents()
{
    for (const auto& [key, event] : m_eventCache) {
        if (event && event->state() == MapEvent::EventState::Idle) {
            BattleEvents::NotifyBeforeMonsterDead(event->entity());
        }
        m_clearedEvents.Add(event);
    }
    m_eventCache.Clear();
    ULogFile::sharedInstance().Log("删除所有事件");
}

void MapEventManager::PlayMonsterSpawnEffect(int32_t monsterId, Vector2 pos)
{
    const Row<DBConfig::Monster> row = DBConfig::Monster::Get(monsterId);
    if (!row) {
        return;
    }
    PlayMonsterEffect(row->VfxBorn, row->VfxBornScale, row->CamshakeBorn, CameraShakeTag::MonsterSpawn, pos);
}

void MapEventManager::PlayMonsterDeadEffect(int32_t monsterId, Vector2 pos)
{
    const Row<DBConfig::Monster> row = DBConfig::Monster::Get(monsterId);
    if (!row) {
        return;
    }
    PlayMonsterEffect(row->VfxDie, row->VfxDieSacal, row->CamshakeDie, CameraShakeTag::MonsterDead, pos);
}

} // namespace TansyGame
