// The monster factory's time-line: a row's monster and strength, its ticks, and the places its monsters come to.

#include "game/battle/timeline/MonsterFactory.h"

#include "engine/entities/EntityWorld.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MonsterFactoryShared.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/MonsterProp.h"
#include "game/tools/RandomHelper.h"
#include "game/units/MonsterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Unit.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/singletons/Root.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

using namespace ECS;
using namespace MonsterFactoryShared;

namespace {

/// The width of the ring around the player in which monsters appear.
constexpr float kRingWidth = 8;
// Distance in world units between neighbours in the line that `GetWithQueue` lays out: with a
// radius of 6, four monsters stand at 6, 6.5, 7 and 7.5 from the centre.
constexpr float kQueueStep = 0.5f;

/// Whether `value` is a whole multiple of `step`. Only 0 is a multiple of 0.
bool IsMultiple(int32_t value, int32_t step)
{
    // A remainder by 0 is undefined. With this answer a row whose `TimeCut` is 0 spawns on its
    // first tick in the window and, once `m_tick` has moved on, not again.
    if (step == 0) {
        return value == 0;
    }
    // Every integer is a multiple of -1, but the lowest `int32_t` divided by -1 overflows, so the
    // remainder is not taken.
    if (step == -1) {
        return true;
    }
    return value % step == 0;
}

bool IsZero(Vector2 v)
{
    return v.x == 0 && v.y == 0;
}

/// Which way the monsters of a ring look. A team (the row's `MonsterTeam` set) looks as one, from the centre to the
/// player, or from its first monster to him when the centre stands on him; team 1 is also held by the time-line.
/// Otherwise each monster looks at the player.
struct RingFacing {
    Vector2 player;
    // Not normalised: it carries the distance as well as the direction. Zero means that no
    // direction has been found yet.
    Vector2 teamDir;
    bool team = false;
    bool lock = false;

    RingFacing(Vector2 playerPos, Vector2 center, int32_t monsterTeam)
        : player(playerPos), teamDir(playerPos - center), team(monsterTeam != 0), lock(monsterTeam == 1)
    {}

    // Must be called in the order of the monsters, as the first call may fix the direction for the
    // rest. With centre and player both at (0, 0) and a first point of (3, 0), `teamDir` becomes
    // (-3, 0), and a team member at (0, 3) gets (-3, 0) too.
    Vector2 From(Vector2 point)
    {
        if (IsZero(teamDir)) {
            teamDir = player - point;
        }
        return team ? teamDir : player - point;
    }
};

/// The spawn-point root's position, which follows the player; zero without a battle or a root.
Vector2 SpawnRootPoint()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const Vector3 root = battle ? battle->SpawnRootPoint() : Vector3{};
    return {root.x, root.y};
}

/// A position outside the map is moved inside it, away from the hero.
Vector2 CheckAndFixPosition(Vector2 pos)
{
    if (const Ref<BattleScene> battle = BattleScene::TryGet()) {
        battle->CheckAndFixPosition(pos);
    }
    return pos;
}

} // namespace

MonsterFactory::MonsterFactory(Engine::Ref<TimeLineController> controller) : m_controller(controller) {}

MonsterFactory::~MonsterFactory()
{
    // Covers a factory destroyed without `UnInit`: the routine has only a weak pointer to it and
    // does not keep it alive.
    m_bossRoutine.Stop();
}

void MonsterFactory::Init(Row<DBConfig::MapsTimeline> cfg)
{
    m_mapsTimeline = cfg;
    m_tick = 0;
    Reload();
    // `Init` may run again with another row; the flag keeps that from subscribing twice. `UnInit`
    // clears it, so that a later `Init` subscribes anew.
    if (!m_subscribed) {
        m_subscribed = true;
        m_stageFixChanged = BattleEvents::onStageFixChanged.Subscribe(this, &MonsterFactory::StageFixChanged);
    }
}

void MonsterFactory::Reload()
{
    if (!m_mapsTimeline) {
        return;
    }
    // Lets `OnStart` run again on the next tick at or after the row's start. `m_tick` is left
    // alone, so the spawn rhythm goes on where it was.
    m_started = false;
    InitMonsterProps(DBConfig::MapsTimeline::Get(m_mapsTimeline->id));
}

void MonsterFactory::InitMonsterProps(Row<DBConfig::MapsTimeline> row)
{
    if (!row) {
        return;
    }
    const int32_t picks = row->MonsterId.Length();
    // The index is drawn before the list is known to hold anything; for an empty list it goes
    // unused and the monster is null.
    const int32_t index = RandomHelper::random().NextInt(picks);
    const Row<DBConfig::Monster> monster = picks > 0 ? DBConfig::Monster::Get(row->MonsterId[index]) : nullptr;
    // Returns before any field is written. After a first `Init` that fails here `m_monsterCfg` is
    // still null, and `Tick` then marks the row done.
    if (!monster) {
        ULogFile::sharedInstance().LogError(kMissingMonsterLine);
        return;
    }
    m_monsterCfg = monster;
    // The tables hold hundredths: a `ResScale` of 150 becomes 1.5. The speeds below are read the
    // same way.
    m_scale = static_cast<float>(monster->ResScale) / 100;
    m_moveSpeed = static_cast<float>(monster->SpdMonster) / 100;
    m_moveSpeedMin = static_cast<float>(monster->SpdMinMonster) / 100;
    // Zeroed before the lookup, so that a missing base row does not leave the strength of an
    // earlier pick in place.
    m_hp = 0;
    m_atk = 0;
    if (!DBConfig::MonsterProp::Get(row->MonsterBase)) {
        ULogFile::sharedInstance().LogError(kMissingMonsterBaseLine);
        return;
    }
    ComputeStrength();
}

// Needs the monster row, the time-line row and its `MonsterBase` row to exist; both callers check
// this first. Each figure is the monster's share, times the level's share of the base, times the
// controller's multiplier. An `HpMonster` of 150, an `HpLevel` of 200, a `BaseHp` of 50 and a
// multiplier of 1.2 give 1.5 * (2 * 50) * 1.2 = 180.
void MonsterFactory::ComputeStrength()
{
    const Row<DBConfig::MonsterProp> base = DBConfig::MonsterProp::Get(m_mapsTimeline->MonsterBase);
    const float hpTimes = m_controller ? m_controller->MonsterHp() : 1;
    const float atkTimes = m_controller ? m_controller->MonsterAtk() : 1;
    m_hp = static_cast<float>(m_monsterCfg->HpMonster) / 100 *
           (static_cast<float>(m_mapsTimeline->HpLevel) / 100 * static_cast<float>(base->BaseHp)) * hpTimes;
    m_atk = static_cast<float>(m_monsterCfg->AtkMonster) / 100 *
            (static_cast<float>(m_mapsTimeline->AtkLevel) / 100 * static_cast<float>(base->BaseAtk)) * atkTimes;
}

void MonsterFactory::StageFixChanged()
{
    if (m_mapsTimeline && m_monsterCfg && DBConfig::MonsterProp::Get(m_mapsTimeline->MonsterBase)) {
        // Only the stored figures change; they reach a monster when its record is filled, so
        // records already spawned keep theirs.
        ComputeStrength();
    }
}

void MonsterFactory::UnInit()
{
    // The boss routine belongs to this battle: it must not reach the next one's world.
    m_bossRoutine.Stop();
    m_bossPoint.reset();
    RemoveWarningVfx();
    if (m_subscribed) {
        m_subscribed = false;
        m_stageFixChanged.Reset();
    }
    Engine::EntityWorld& entities = GameWorld::sharedInstance().world();
    if (entities.Exists(m_srsEntity)) {
        entities.Destroy(m_srsEntity);
    }
    // The handle is cleared even when the entity had already gone, so nothing later takes it for a
    // template.
    m_srsEntity = {};
    BattleResource::LetGo(m_unitAhead);
}

int32_t MonsterFactory::MonsterID() const
{
    return m_monsterCfg ? m_monsterCfg->id : 0;
}

int32_t MonsterFactory::warningType() const
{
    return m_mapsTimeline ? m_mapsTimeline->Warning : 0;
}

// From hundredths to camera units. `OnStart` leaves the camera as it is when this is 0 or less.
float MonsterFactory::orthographicSize() const
{
    return m_mapsTimeline ? static_cast<float>(m_mapsTimeline->CamAdjust) / 100 : 0;
}

int32_t MonsterFactory::currentTime() const
{
    return m_controller ? m_controller->currentTime() : 0;
}

int32_t MonsterFactory::startTime() const
{
    return m_mapsTimeline ? m_mapsTimeline->TimeStart : 0;
}

int32_t MonsterFactory::endTime() const
{
    return m_mapsTimeline ? m_mapsTimeline->TimeEnd : 0;
}

int32_t MonsterFactory::tickInterval() const
{
    return m_mapsTimeline ? m_mapsTimeline->TimeCut : 0;
}

int32_t MonsterFactory::timeLineType() const
{
    return m_mapsTimeline ? m_mapsTimeline->Type : 0;
}

// A row whose start and end differ spawns repeatedly through its window; one whose start equals
// its end spawns once. With a start of 10000, an end of 12000, a `TimeCut` of 1000 and ticks of
// 500 ms, the first kind spawns at 10000, 11000 and 12000, as both ends count.
bool MonsterFactory::Tick(int32_t time, int32_t dt)
{
    if (!m_monsterCfg || !m_mapsTimeline) {
        m_done = true;
        return false;
    }
    const DBConfig::MapsTimeline& row = *m_mapsTimeline;
    // Strictly past the end, since a tick at `TimeEnd` itself may still spawn.
    if (row.TimeEnd < time) {
        m_done = true;
    }
    if (row.Warning >= 1) {
        const int32_t ahead = row.TimeStart - time;
        // `time` is in milliseconds and `WARNING_TIME` in seconds. For a start of 20000, each tick
        // from 15000 to 20000 inclusive calls `WarningSpawn` with what is left, 5000 down to 0.
        if (ahead >= 0 && ahead <= WARNING_TIME * 1000) {
            WarningSpawn(ahead);
        }
    }
    // A clock that steps over the exact start still triggers this; the flag keeps it to one run
    // until `Reload`.
    if (!m_started && time >= row.TimeStart) {
        m_started = true;
        OnStart();
    }
    if (row.TimeStart != row.TimeEnd) {
        if (time < row.TimeStart || time > row.TimeEnd) {
            m_active = false;
            return false;
        }
        m_active = true;
        // `m_tick` counts time spent in the window, not the clock, and must land exactly on a
        // multiple: steps of 400 with a `TimeCut` of 1000 meet at 0, 2000 and 4000.
        if (IsMultiple(m_tick, row.TimeCut)) {
            // Counts due spawns, including those for which the cap leaves no room.
            ++spawnTimes;
            Spawn(false);
        }
        m_tick += dt;
        return true;
    }
    // Only a tick at exactly this time spawns, which is also what keeps it to one spawn as the
    // clock advances.
    if (time == row.TimeStart) {
        m_active = true;
        ++spawnTimes;
        Spawn(false);
        return true;
    }
    m_active = false;
    return false;
}

void MonsterFactory::OnStart()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    if (orthographicSize() > 0 && battle) {
        battle->ChangeCameraOrthographicSize(orthographicSize(), 1, nullptr);
    }
}

void MonsterFactory::Spawn(bool ignorLimit)
{
    if (!m_monsterCfg || !m_mapsTimeline) {
        return;
    }
    const DBConfig::MapsTimeline& row = *m_mapsTimeline;
    int32_t count = row.MonsterNum;
    if (!ignorLimit) {
        // Multiplied before the cap is applied, so the cap limits the final number. A `MonsterNum`
        // of 3 gives 12 with an `increaseNum` of 4, and stays 3 with 0.
        count *= std::max(increaseNum, 1);
    }
    const int32_t layout = row.Summon;
    if (!ignorLimit && layout >= kRing && layout <= kAtPoint) {
        count = CapToLimit(count);
    }
    // Applies to every layout: a boss row too needs a `MonsterNum` of at least 1.
    if (count < 1) {
        return;
    }
    spawnPerCount = count;
    const int32_t monsterType = m_monsterCfg->Type;
    const Vector2 centre = SpawnRootPoint();
    const TArrayView<int32_t> values = row.SummonValue;
    std::span<const MonsterEntityInfo> records;
    switch (layout) {
    case kBoss:
        // Each layout demands an exact number of `SummonValue` entries; with any other number it
        // spawns nothing. For a boss they are the spawn point's id, the type, and the barrier's
        // width and height.
        if (values.Length() == 4 && m_controller) {
            // The clock is held at once; the routine's waits come after.
            m_bossRoutine.Stop();
            BeginBoss();
            // `weak_from_this` yields a usable pointer only when a shared pointer owns the
            // factory.
            m_bossRoutine =
                Root::coro()->RunCoroutine(SpawnBoss(weak_from_this(), values[0], values[1],
                                                     static_cast<float>(values[2]), static_cast<float>(values[3])),
                                           Segment::Update);
        }
        return;
    case kRing:
        if (values.Length() == 2) {
            const float radius = static_cast<float>(values[0]);
            // The first value is the inner radius and the second a horizontal squeeze in
            // hundredths: 12 and 30 spread the monsters between 12 and 20 from the centre, then
            // pull each 0.3 of the way in along x.
            records = RandomWithCircle(count, centre, radius, radius + kRingWidth, static_cast<float>(values[1]) / 100);
        }
        break;
    case kCircle:
        if (values.Length() == 1) {
            records = GetWithCircle(count, centre, static_cast<float>(values[0]));
        }
        break;
    case kAtPoint:
        if (Vector2 point; values.Length() == 2 && TryGetSpawnPoint(values[0], point)) {
            // An inner radius of 0 makes this a filled disc around the spawn point, without a
            // squeeze.
            records = RandomWithCircle(count, point, 0, static_cast<float>(values[1]), 0);
        }
        break;
    default:
        break;
    }
    // Also catches an unknown layout, a wrong number of values and a spawn point that was not
    // found.
    if (records.empty() || !m_controller) {
        return;
    }
    SpawnTargets(monsterType, records, m_controller->buffs(), m_controller->effects(), m_controller->bossPassives(),
                 nullptr);
}

MonsterEntityInfo MonsterFactory::NewMonsterInfo(Vector2 pos, Vector2 dir, bool lockByTimeLine, UnitCampType campType)
{
    MonsterEntityInfo info;
    FillNewMonsterInfo(info, pos, dir, lockByTimeLine, campType);
    return info;
}

void MonsterFactory::FillNewMonsterInfo(MonsterEntityInfo& info, Vector2 pos, Vector2 dir, bool lockByTimeLine,
                                        UnitCampType campType)
{
    // Only the place is corrected. `dir` stays as the caller worked it out, from the place before
    // the correction.
    FillRecord(info, CheckAndFixPosition(pos), dir, lockByTimeLine, campType);
}

// Reads both rows without a check, so the monster and the time-line row must be set. `Spawn` makes
// sure of that before it calls a layout.
void MonsterFactory::FillRecord(MonsterEntityInfo& info, Vector2 place, Vector2 dir, bool lockByTimeLine,
                                UnitCampType campType)
{
    // The time-line's changes, in their order, with the monster's own added by the record.
    m_props.Clear();
    if (m_controller) {
        for (const auto& [key, change] : m_controller->propList()) {
            m_props.GetOrAdd(key) = change;
        }
    }
    FillMonsterInfo(info, *m_monsterCfg, place, dir, m_atk, m_hp, campType, &m_props, m_mapsTimeline->id,
                    m_mapsTimeline->IfEnd == 1, lockByTimeLine);
}

// The list grows but does not shrink here. A call that grows it may move the records, so a
// returned reference must not be held across another call.
MonsterEntityInfo& MonsterFactory::Record(int32_t index)
{
    if (std::ssize(m_records) <= index) {
        m_records.resize(static_cast<size_t>(index) + 1);
    }
    return m_records[static_cast<size_t>(index)];
}

std::span<const MonsterEntityInfo> MonsterFactory::Records(int32_t count) const
{
    // Earlier, larger spawns leave stale records at the end: after ten and then four, only the
    // first four belong to this spawn. `count` must not exceed the number of records kept.
    return std::span(m_records).first(static_cast<size_t>(std::max(count, 0)));
}

Vector2 MonsterFactory::GetPlayerPos() const
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const PlayerUnit* hero = battle ? battle->player() : nullptr;
    // Without a battle or a hero the monsters are turned towards the world's origin.
    return hero ? hero->positon() : Vector2{};
}

std::span<const MonsterEntityInfo> MonsterFactory::RandomWithCircle(int32_t count, Vector2 center, float radiusMin,
                                                                    float radiusMax, float xScale)
{
    RingFacing facing(GetPlayerPos(), center, m_mapsTimeline->MonsterTeam);
    for (int32_t i = 0; i < count; ++i) {
        Vector2 point = RandomHelper::GetPointsWithCircle(center, radiusMin, radiusMax);
        if (xScale > 0) {
            // Turns the ring into an upright ellipse: with a centre x of 10, a point x of 18 and
            // an `xScale` of 0.25, the point moves to 16. Squeezed points may thus lie nearer than
            // `radiusMin`.
            point.x -= (point.x - center.x) * xScale;
        }
        FillNewMonsterInfo(Record(i), point, facing.From(point), facing.lock, UnitCampType::unkown);
    }
    return Records(count);
}

std::span<const MonsterEntityInfo> MonsterFactory::GetWithCircle(int32_t count, Vector2 center, float radius)
{
    RingFacing facing(GetPlayerPos(), center, m_mapsTimeline->MonsterTeam);
    for (int32_t i = 0; i < count; ++i) {
        // Even steps starting on the positive x side: four monsters stand at 0, 90, 180 and 270
        // degrees. The loop does not run for a count of 0, so nothing is divided by it.
        const float angle = RandomHelper::TWO_PI * static_cast<float>(i) / static_cast<float>(count);
        const Vector2 point{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
        FillNewMonsterInfo(Record(i), point, facing.From(point), facing.lock, UnitCampType::unkown);
    }
    return Records(count);
}

std::span<const MonsterEntityInfo> MonsterFactory::GetWithQueue(int32_t count, Vector2 center, float radius)
{
    const Vector2 player = GetPlayerPos();
    // Drawn once, outside the loop, so that all the monsters share one line running outwards from
    // the centre.
    const float angle = RandomHelper::random().NextFloat(0, RandomHelper::TWO_PI);
    for (int32_t i = 0; i < count; ++i) {
        const float distance = radius + kQueueStep * static_cast<float>(i);
        const Vector2 point{center.x + distance * std::cos(angle), center.y + distance * std::sin(angle)};
        FillNewMonsterInfo(Record(i), point, player - point, false, UnitCampType::unkown);
    }
    return Records(count);
}

void MonsterFactory::SpawnTargets(int32_t monsterType, std::span<const MonsterEntityInfo> datas,
                                  const std::vector<int32_t>& buffs, const std::vector<int32_t>& effects,
                                  const std::vector<int32_t>& passiveList, std::vector<Entity>* entities)
{
    // A unit template of another class spawns nothing.
    if (IsUnitType(monsterType)) {
        EnsureUnitTemplate();
        // The type chosen at run time becomes a class at compile time here, so the template unit
        // can be cast to the class that its clones need.
        WithUnitClass(monsterType, [&]<class T>(std::type_identity<T>) {
            SpawnUnitMonster<T>(m_srsUnit.As<T>(), datas, buffs, effects, passiveList, entities, &m_unitAhead);
        });
    } else {
        // The template has to exist before `SpawnMonster` clones it. `passiveList` is not passed
        // on along this branch; only units receive it.
        EnsureSpriteTemplate();
        ReserveSheet();
        // The row's monsters' table has the room of its sheet.
        const int32_t room = m_mapsTimeline ? RowsCrowd(*m_mapsTimeline, increaseNum) : 0;
        SpawnMonster(m_srsEntity, datas, buffs, effects, entities, static_cast<size_t>(room));
    }
    // Adds the records handed over, not the entities that came of them.
    spawnMonsterCount += static_cast<int32_t>(datas.size());
}

} // namespace TansyGame
