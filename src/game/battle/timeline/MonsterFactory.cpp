#include "game/battle/timeline/MonsterFactory.h"

#include "engine/entities/EntityWorld.h"
#include "engine/render/materials/Material.h"
#include "engine/render/tiles/Grid.h"
#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/timeline/MapEvent.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/battle/world/LifeSystems.h"
#include "game/battle/world/MonsterSystem.h"
#include "game/battle/world/PhysicsPairSystems.h"
#include "game/tables/MapsEvent.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/MonsterProp.h"
#include "game/tables/system/Global.h"
#include "game/tools/GameSetting.h"
#include "game/tools/RandomHelper.h"
#include "game/units/MonsterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Unit.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace TansyGame {

using namespace ECS;

namespace {

/// The layouts of a row's `Summon`.
enum Layout : int32_t { kBoss = 0, kRing = 1, kCircle = 2, kAtPoint = 3 };

/// The time-line category whose boss does not hold the clock.
constexpr int32_t kTypeNoHold = 6;
/// The width of the ring around the player in which monsters appear.
constexpr float kRingWidth = 8;
constexpr float kQueueStep = 0.5f;
/// The warning shows this many seconds ahead of the start, for as long.
constexpr int32_t kWarningLead = 4;
constexpr float kWarningShown = 4;
constexpr std::string_view kBossWarningVfx = "boss_warn";
/// The sizes of a barrier's solid boxes and its triggers, in cells.
constexpr float kBarrierColliderScale = 1;
constexpr float kBarrierTriggerScale = 1.5f;
/// Views' worth of floor that a row drawing the camera back makes room for: its own wider view, and as much again for
/// the hero's walk before and while it comes.
constexpr int32_t kViewsOfFloorAhead = 2;

/// Whether `value` is a whole multiple of `step`. Only 0 is a multiple of 0.
bool IsMultiple(int32_t value, int32_t step)
{
    if (step == 0) {
        return value == 0;
    }
    if (step == -1) {
        return true;
    }
    return value % step == 0;
}

/// How many of a row's monsters a battle may hold at once, the dying among them: all that the row spawns in its window
/// (its count at each tick at the multiplier it has now, ticks of 100 ms), and a quarter more, up to a power of two and
/// at most the stage's crowd. A row that spawns a few now and then takes room for its few, not for the whole crowd.
int32_t RowsCrowd(const DBConfig::MapsTimeline& row, int32_t multiplier)
{
    constexpr int64_t kTick = 100;
    const int64_t window = std::max<int64_t>(int64_t{row.TimeEnd} - row.TimeStart, 0);
    const int64_t step = row.TimeCut == -1 ? kTick : row.TimeCut;
    const int64_t spawns = step <= 0 || window == 0 ? 1 : window / step + 1;
    const int64_t most = int64_t{std::max(row.MonsterNum, 0)} * std::max(multiplier, 1) * spawns;
    const auto room = static_cast<int64_t>(MonsterFactory::CrowdRoom());
    const auto withDying = std::min(most + most / 4, room);
    return static_cast<int32_t>(std::min(static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(withDying))), room));
}

/// How many monsters the row spawns in the busiest stretch of its window that is `within` ms long, at the multiplier
/// it has now (ticks of 100 ms, as `RowsCrowd` counts them).
int64_t SpawnedWithin(const DBConfig::MapsTimeline& row, int32_t multiplier, int64_t within)
{
    constexpr int64_t kTick = 100;
    const int64_t window = std::min(std::max<int64_t>(int64_t{row.TimeEnd} - row.TimeStart, 0), within);
    const int64_t step = row.TimeCut == -1 ? kTick : row.TimeCut;
    const int64_t spawns = step <= 0 || window == 0 ? 1 : window / step + 1;
    return int64_t{std::max(row.MonsterNum, 0)} * std::max(multiplier, 1) * spawns;
}

/// The chance, of one, that a monster of the row leaves the item on its death: each of its sure drops' draws, its
/// share of the weighted pick and the experience's and gold's draws (`BattleScene::DoTimeLineDrop`).
double DropChance(const DBConfig::MapsTimeline& row, int32_t itemId)
{
    constexpr double kOutOf = 10000;
    double chance = 0;
    for (const TArrayView<int32_t> drop : row.ItemDropAnd) {
        chance += drop.Length() == 2 && drop[0] == itemId ? std::clamp(drop[1] / kOutOf, 0.0, 1.0) : 0;
    }
    int64_t weights = 0;
    int64_t weight = 0;
    for (const TArrayView<int32_t> drop : row.ItemDropOr) {
        const int32_t share = drop.Length() == 2 ? std::max(drop[1], 0) : 0;
        weights += share;
        weight += drop.Length() == 2 && drop[0] == itemId ? share : 0;
    }
    chance += weights > 0 ? static_cast<double>(weight) / static_cast<double>(weights) : 0;
    chance += row.ExpDrop > 0 && row.ExpDrop == itemId ? std::clamp(row.ExpPro / kOutOf, 0.0, 1.0) : 0;
    chance += row.GoldDrop > 0 && row.GoldDrop == itemId ? std::clamp(row.GoldPro / kOutOf, 0.0, 1.0) : 0;
    return chance;
}

/// The monsters of a later row, or two spawns of it, for which its monsters' table has room from the battle's start.
constexpr int32_t kLaterRowsRoom = 64;
/// Milliseconds: a row that starts by then comes with the battle.
constexpr int32_t kOpeningRows = 1000;
/// A row whose share of the crowd is at most its room over this takes its sheet's room as the battle begins.
constexpr int32_t kSmallShare = 4;

void DebugLog(const auto&... message)
{
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log(message...);
    }
}

void MonsterFactoryLog(const auto&... message)
{
    ULogFile::sharedInstance().Log(message...);
}

void MonsterFactoryLogError(const auto&... message)
{
    ULogFile::sharedInstance().LogError(message...);
}

Vector2 Minus(Vector2 a, Vector2 b)
{
    return {a.x - b.x, a.y - b.y};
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
    Vector2 teamDir;
    bool team = false;
    bool lock = false;

    RingFacing(Vector2 playerPos, Vector2 center, int32_t monsterTeam)
        : player(playerPos), teamDir(Minus(playerPos, center)), team(monsterTeam != 0), lock(monsterTeam == 1)
    {}

    Vector2 From(Vector2 point)
    {
        if (IsZero(teamDir)) {
            teamDir = Minus(player, point);
        }
        return team ? teamDir : Minus(player, point);
    }
};

/// The spawn-point root's position, which follows the player; zero without a battle or a root.
Vector2 SpawnRootPoint()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const Vector3 root = battle ? battle->SpawnRootPoint() : Vector3{};
    return {root.x, root.y};
}

bool TryGetSpawnPoint(int32_t id, Vector2& point)
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    Vector3 found;
    const bool known = battle && battle->TryGetSpawnPoint(id, found);
    point = {found.x, found.y};
    return known;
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
    m_bossRoutine.Stop();
}

void MonsterFactory::Init(Row<DBConfig::MapsTimeline> cfg)
{
    m_mapsTimeline = cfg;
    m_tick = 0;
    Reload();
    if (!m_subscribed) {
        m_subscribed = true;
        m_stageFixChanged = BattleEvents::onStageFixChanged.Subscribe(this, &MonsterFactory::StageFixChanged);
    }
}

void MonsterFactory::PreloadModel() const
{
    // The boss's model too, the largest of a stage: a battle that reaches its boss holds it by then either way, and its
    // arrival no longer loads and decodes it in the middle of the fight.
    if (!m_monsterCfg || !m_mapsTimeline) {
        return;
    }
    // The elites' ring under them too.
    for (const std::string_view path : {m_monsterCfg->ResId, m_monsterCfg->RingRes}) {
        if (!path.empty()) {
            BattleResource::TryGetAsset<SceneObject>(path);
        }
    }
    // And the warning that marks a boss's place before it comes, and the effects of its arrival and of its death.
    if (m_mapsTimeline->Summon == kBoss) {
        if (const Ref<VFXManager> effects = VFXManager::TryGet()) {
            effects->Reserve(kBossWarningVfx, 1);
            for (const std::string_view effect : {m_monsterCfg->VfxBorn, m_monsterCfg->VfxDie}) {
                if (!effect.empty()) {
                    effects->Reserve(effect, 1);
                }
            }
        }
    }
}

double MonsterFactory::DropsWithin(int32_t itemId, int64_t within) const
{
    if (!m_mapsTimeline) {
        return 0;
    }
    const double chance = DropChance(*m_mapsTimeline, itemId);
    return chance > 0 ? chance * static_cast<double>(SpawnedWithin(*m_mapsTimeline, increaseNum, within)) : 0;
}

int32_t MonsterFactory::spawnSize() const
{
    return m_mapsTimeline ? std::clamp(m_mapsTimeline->MonsterNum * std::max(increaseNum, 1), 0, CrowdRoom()) : 0;
}

void MonsterFactory::PrepareTemplate()
{
    if (!m_monsterCfg || !m_mapsTimeline) {
        return;
    }
    if (m_mapsTimeline->Summon == kBoss) {
        PrepareBarrier();
        // The settings that its coming reads, whose rows the table reads and keeps at their first reading: the crowd's
        // retreat, the warning's length and the camera's limits as it draws back; and the player's, kept at their
        // first reading too: whether its arrival shakes the screen.
        DBConfig::Global::MonsterBackToDeadSpeed();
        DBConfig::Global::BossWarningTime();
        DBConfig::Global::GetPlayerScaleLimit();
        GameSetting::isScreenShake();
        if (const Ref<MapTimeLineController> map = m_controller ? m_controller->mapTimeLine() : nullptr) {
            map->MakeRoomForABoss();
        }
    }
    // A row that draws the camera back lays the floor of a wider view as it comes: its tiles' records and cells.
    if (orthographicSize() > 0) {
        const Ref<BattleScene> battle = BattleScene::TryGet();
        if (const Ref<TilemapCameraViewer> viewer = battle ? battle->tilemapCameraViewer() : nullptr) {
            viewer->MakeRoomForALens(orthographicSize(), kViewsOfFloorAhead);
        }
    }
    // The records that a spawn writes its monsters into, with their lists' room, for as many as a spawn of the row
    // brings: the first spawn of a row of sixty made them and their lists in its frame.
    const int32_t perSpawn = spawnSize();
    for (int32_t i = perSpawn - 1; i >= 0; --i) {
        FillRecord(Record(i), {0, 0}, {0, 0}, false, UnitCampType::unkown);
    }
    // And the borrowed lists that a spawn lists its clones and their sheet's slots in, which the first spawn of sixty
    // grew in its frame: two of each, given back with that room, are the next ones lent.
    {
        auto clones = OrvenKit::GlobalBuffer<Entity>::Get();
        auto more = OrvenKit::GlobalBuffer<Entity>::Get();
        auto slots = OrvenKit::GlobalBuffer<int32_t>::Get();
        auto moreSlots = OrvenKit::GlobalBuffer<int32_t>::Get();
        const auto room = static_cast<size_t>(perSpawn);
        clones.reserve(room);
        more.reserve(room);
        slots.reserve(room);
        moreSlots.reserve(room);
    }
    if (IsUnitType(m_monsterCfg->Type)) {
        PrepareUnitTemplate();
        return;
    }
    // The sheet's room waits for the row's first spawn where it is large: taken ahead for every row, it held some
    // 1.7 MB more from the start of a battle of 1,200 monsters, for rows that come minutes in or never. A row of a
    // small share, a quarter of the crowd's room at most (the last stage's imps, 25 s in, an elite), takes it now,
    // where its first spawn grew the sheet and its meshes in the frame.
    EnsureSpriteTemplate();
    if (RowsCrowd(*m_mapsTimeline, increaseNum) <= CrowdRoom() / kSmallShare) {
        ReserveSheet();
    }
    // The tables that the row's first spawn passes through are made, with room for a spawn's clones in the first, and
    // the few rows of each of its states (about 1,300 allocations in the frame of the boss's arrival). The table that
    // its monsters end in, which a kind shares with every other of its components, takes the row's whole room, which
    // its first spawn took in its frame (some 40 lists), for a row that comes as the battle begins; a later row's has
    // the room of its first few dozen monsters, and takes the whole once they fill that (`SpawnMonster`), so that a
    // row that comes minutes in, or never, holds little until then. A boss's has its one row.
    if (GameWorld::sharedInstance().world().Exists(m_srsEntity)) {
        MonsterEntityInfo record;
        FillRecord(record, {0, 0}, {0, 0}, false, UnitCampType::unkown);
        const int32_t whole = RowsCrowd(*m_mapsTimeline, increaseNum);
        const int32_t firstSpawns = std::min(std::max(2 * perSpawn, kLaterRowsRoom), whole);
        const int32_t room = m_mapsTimeline->Summon == kBoss             ? 1
                             : m_mapsTimeline->TimeStart <= kOpeningRows ? whole
                                                                         : firstSpawns;
        MakeSpawnAhead(m_srsEntity, record, static_cast<size_t>(room), static_cast<size_t>(std::max(perSpawn, 1)));
    }
}

void MonsterFactory::PrepareUnitTemplate()
{
    // The unit's template, its clone's tables and an event's row, which its first spawn (an event's shrine, minutes
    // in) made or loaded in the middle of play: some 400 allocations in that frame.
    EnsureUnitTemplate();
    if (!m_srsUnit) {
        return;
    }
    MonsterEntityInfo record;
    FillRecord(record, {0, 0}, {0, 0}, false, UnitCampType::unkown);
    MakeUnitSpawnAhead(*m_srsUnit, record);
    if (m_monsterCfg->Event > 0) {
        DBConfig::MapsEvent::Get(m_monsterCfg->Event);
        MapEventManager::sharedInstance()->MakeEventAhead();
    }
    // And the first one's clone, its model's copy and its unit, which waits without an entity, as a missile's pooled
    // unit does, so that nothing of the battle meets it before it comes.
    if (!m_unitAhead) {
        WithUnitClass(m_monsterCfg->Type, [&]<class T>(std::type_identity<T>) {
            m_unitAhead = BattleResource::CloneUnitAhead(m_srsUnit.As<T>());
        });
        if (const Shared<MonsterUnit> monster = m_unitAhead.unit.As<MonsterUnit>()) {
            monster->KeepRoomFor(record);
        }
    }
}

void MonsterFactory::Reload()
{
    if (!m_mapsTimeline) {
        return;
    }
    m_started = false;
    InitMonsterProps(DBConfig::MapsTimeline::Get(m_mapsTimeline->id));
}

void MonsterFactory::InitMonsterProps(Row<DBConfig::MapsTimeline> row)
{
    if (!row) {
        return;
    }
    const int32_t picks = row->MonsterId.Length();
    const int32_t index = RandomHelper::random().NextInt(picks);
    const Row<DBConfig::Monster> monster = picks > 0 ? DBConfig::Monster::Get(row->MonsterId[index]) : nullptr;
    if (!monster) {
        MonsterFactoryLogError("当前timeline配置的monster id 不存在");
        return;
    }
    m_monsterCfg = monster;
    m_scale = static_cast<float>(monster->ResScale) / 100;
    m_moveSpeed = static_cast<float>(monster->SpdMonster) / 100;
    m_moveSpeedMin = static_cast<float>(monster->SpdMinMonster) / 100;
    m_hp = 0;
    m_atk = 0;
    if (!DBConfig::MonsterProp::Get(row->MonsterBase)) {
        MonsterFactoryLogError("当前timeline配置的monster base id 不存在");
        return;
    }
    ComputeStrength();
}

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

bool MonsterFactory::Tick(int32_t time, int32_t dt)
{
    if (!m_monsterCfg || !m_mapsTimeline) {
        m_done = true;
        return false;
    }
    const DBConfig::MapsTimeline& row = *m_mapsTimeline;
    if (row.TimeEnd < time) {
        m_done = true;
    }
    if (row.Warning >= 1) {
        const int32_t ahead = row.TimeStart - time;
        if (ahead >= 0 && ahead <= WARNING_TIME * 1000) {
            WarningSpawn(ahead);
        }
    }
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
        if (IsMultiple(m_tick, row.TimeCut)) {
            ++spawnTimes;
            Spawn(false);
        }
        m_tick += dt;
        return true;
    }
    if (time == row.TimeStart) {
        m_active = true;
        ++spawnTimes;
        Spawn(false);
        return true;
    }
    m_active = false;
    return false;
}

void MonsterFactory::WarningSpawn(int32_t t)
{
    // The clock counts milliseconds in steps of a tenth: the banner goes up on the one tick that crosses the lead.
    const int32_t lead = kWarningLead * 1000;
    if (t > lead || t <= lead - 100) {
        return;
    }
    DebugLog("怪物{0}出生预警启动,Time_Line_id = {1}", MonsterID(), m_mapsTimeline->id);
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->ShowWarning(warningType(), static_cast<int32_t>(kWarningShown));
    }
}

void MonsterFactory::OnStart()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    if (orthographicSize() > 0 && battle) {
        battle->ChangeCameraOrthographicSize(orthographicSize(), 1, nullptr);
    }
}

int32_t MonsterFactory::CrowdRoom()
{
    const auto limit = static_cast<uint32_t>(std::max(DBConfig::Global::MaxMonsterLimit(), 0));
    return static_cast<int32_t>(std::bit_ceil(limit + limit / 4));
}

void MonsterFactory::ReserveEntitiesForACrowd(size_t room, int32_t living, size_t morePairs)
{
    Engine::EntityWorld& world = GameWorld::sharedInstance().world();
    // The items that the battle may leave on the ground are entities and static bodies too.
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const int32_t ground = battle ? battle->groundRoom() : 0;
    world.ReserveEntities(world.indexLimit() + 2 * room + static_cast<size_t>(ground));
    world.commands().Reserve(room / 4);
    if (auto* lives = world.FindSystem<ECS::LifeSystem>()) {
        lives->MakeRoom();
    }
    GameWorld::sharedInstance().MakeRoomForTheSnapshots();
    const int32_t bodies = living + living / 4;
    if (auto* physics = world.FindSystem<Rook::Fix2D::PhysicsSystemGroup>()) {
        physics->MakeRoomFor(bodies, morePairs, ground);
    }
    if (auto* monsters = world.FindSystem<ECS::MonsterSystem>()) {
        monsters->MakeRoomForEveryBody();
    }
    // The contacts in progress, one for every other body at most, as the step's triggers have room for.
    if (auto* collisions = world.FindSystem<ECS::PhysicsColliderSystem>()) {
        collisions->MakeRoomFor(bodies / 2);
    }
    if (auto* triggers = world.FindSystem<ECS::PhysicsTriggerSystem>()) {
        triggers->MakeRoomFor(bodies / 2);
    }
    if (const Ref<BattleUIOpt> ui = BattleUIOpt::TryGet()) {
        ui->MakeRoomForTheCrowdsTexts(static_cast<int32_t>(room));
    }
}

void MonsterFactory::ReserveForACrowd(size_t room, int32_t living, size_t morePairs)
{
    GameWorld::sharedInstance().ReserveSearches(room);
    SkillUtility::ReserveSearches(room);
    OrvenKit::DeferredActionQueue::Reserve(OrvenKit::UpdateType::LateUpdate, room);
    OrvenKit::DeferredActionQueue::Reserve(OrvenKit::UpdateType::PreUpdate, room / 4);
    ReserveEntitiesForACrowd(room, living, morePairs);
}

int32_t MonsterFactory::CapToLimit(int32_t count) const
{
    const int32_t limit = DBConfig::Global::MaxMonsterLimit();
    const Ref<MapTimeLineController> counter = m_controller ? m_controller->mapTimeLine() : nullptr;
    const int32_t live = counter ? counter->monsterCount() : 0;
    if (live >= limit) {
        DebugLog("怪物数量达到上线，跳过{0} ->第{1}次次刷怪", m_mapsTimeline->id, spawnTimes);
        return 0;
    }
    return std::min(count, limit - live);
}

void MonsterFactory::Spawn(bool ignorLimit)
{
    if (!m_monsterCfg || !m_mapsTimeline) {
        return;
    }
    const DBConfig::MapsTimeline& row = *m_mapsTimeline;
    int32_t count = row.MonsterNum;
    if (!ignorLimit) {
        count *= std::max(increaseNum, 1);
    }
    const int32_t layout = row.Summon;
    if (!ignorLimit && layout >= kRing && layout <= kAtPoint) {
        count = CapToLimit(count);
    }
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
        if (values.Length() == 4 && m_controller) {
            // The clock is held at once; the routine's waits come after.
            m_bossRoutine.Stop();
            BeginBoss();
            m_bossRoutine =
                Root::coro()->RunCoroutine(SpawnBoss(weak_from_this(), values[0], values[1],
                                                     static_cast<float>(values[2]), static_cast<float>(values[3])),
                                           Segment::Update);
        }
        return;
    case kRing:
        if (values.Length() == 2) {
            const float radius = static_cast<float>(values[0]);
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
            records = RandomWithCircle(count, point, 0, static_cast<float>(values[1]), 0);
        }
        break;
    default:
        break;
    }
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
    FillRecord(info, CheckAndFixPosition(pos), dir, lockByTimeLine, campType);
}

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

MonsterEntityInfo& MonsterFactory::Record(int32_t index)
{
    if (std::ssize(m_records) <= index) {
        m_records.resize(static_cast<size_t>(index) + 1);
    }
    return m_records[static_cast<size_t>(index)];
}

std::span<const MonsterEntityInfo> MonsterFactory::Records(int32_t count) const
{
    return std::span(m_records).first(static_cast<size_t>(std::max(count, 0)));
}

Vector2 MonsterFactory::GetPlayerPos() const
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const PlayerUnit* hero = battle ? battle->player() : nullptr;
    return hero ? hero->positon() : Vector2{};
}

std::span<const MonsterEntityInfo> MonsterFactory::RandomWithCircle(int32_t count, Vector2 center, float radiusMin,
                                                                    float radiusMax, float xScale)
{
    RingFacing facing(GetPlayerPos(), center, m_mapsTimeline->MonsterTeam);
    for (int32_t i = 0; i < count; ++i) {
        Vector2 point = RandomHelper::GetPointsWithCircle(center, radiusMin, radiusMax);
        if (xScale > 0) {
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
        const float angle = RandomHelper::TWO_PI * static_cast<float>(i) / static_cast<float>(count);
        const Vector2 point{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
        FillNewMonsterInfo(Record(i), point, facing.From(point), facing.lock, UnitCampType::unkown);
    }
    return Records(count);
}

std::span<const MonsterEntityInfo> MonsterFactory::GetWithQueue(int32_t count, Vector2 center, float radius)
{
    const Vector2 player = GetPlayerPos();
    const float angle = RandomHelper::random().NextFloat(0, RandomHelper::TWO_PI);
    for (int32_t i = 0; i < count; ++i) {
        const float distance = radius + kQueueStep * static_cast<float>(i);
        const Vector2 point{center.x + distance * std::cos(angle), center.y + distance * std::sin(angle)};
        FillNewMonsterInfo(Record(i), point, Minus(player, point), false, UnitCampType::unkown);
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
        WithUnitClass(monsterType, [&]<class T>(std::type_identity<T>) {
            SpawnUnitMonster<T>(m_srsUnit.As<T>(), datas, buffs, effects, passiveList, entities, &m_unitAhead);
        });
    } else {
        EnsureSpriteTemplate();
        ReserveSheet();
        // The row's monsters' table has the room of its sheet.
        const int32_t room = m_mapsTimeline ? RowsCrowd(*m_mapsTimeline, increaseNum) : 0;
        SpawnMonster(m_srsEntity, datas, buffs, effects, entities, static_cast<size_t>(room));
    }
    spawnMonsterCount += static_cast<int32_t>(datas.size());
}

bool MonsterFactory::IsUnitType(int32_t monsterType)
{
    return monsterType == 3 || monsterType == 5 || monsterType == 6 || monsterType == 7;
}

void MonsterFactory::ReserveSheet() const
{
    // The kind's sheet, and its meshes, have room for as many as this row may hold from its first.
    if (const SSR::SpriteSheetMaterial* material =
            GameWorld::sharedInstance().world().Find<SSR::SpriteSheetMaterial>(m_srsEntity);
        material && m_mapsTimeline) {
        SSR::DynamicBufferManager::ReserveSlots(material->material, RowsCrowd(*m_mapsTimeline, increaseNum));
    }
}

void MonsterFactory::EnsureSpriteTemplate()
{
    Engine::EntityWorld& entities = GameWorld::sharedInstance().world();
    if (entities.Exists(m_srsEntity) || m_monsterCfg->ResId.empty()) {
        return;
    }
    const MonsterEntityInfo zero = NewMonsterInfo({0, 0}, {0, 0}, false, UnitCampType::unkown);
    m_srsEntity = CreateMonsterTemplate(m_monsterCfg->ResId, m_scale, zero);
    if (!entities.Exists(m_srsEntity)) {
        return;
    }
    MonsterFactoryLog("创建小怪模板: path = {0}  size={1} entity={2} time={3}", m_monsterCfg->ResId, m_scale,
                      m_srsEntity.index, currentTime());
    const SSR::SpriteSheetMaterial* material = entities.Find<SSR::SpriteSheetMaterial>(m_srsEntity);
    if (material && !SSR::DynamicBufferManager::CheckMaterial(material->material)) {
        MonsterFactoryLog("小怪材质引用错误 1: path = {0}  size={1} entity={2} time={3}", m_monsterCfg->ResId, m_scale,
                          m_srsEntity.index, currentTime());
        MonsterFactoryLogError("小怪材质引用错误 2: mat name = {0}",
                               material->material ? material->material->name() : "");
    }
}

void MonsterFactory::EnsureUnitTemplate()
{
    if (m_srsUnit || m_monsterCfg->ResId.empty()) {
        return;
    }
    const Ref<BattleScene> battle = BattleScene::TryGet();
    if (!battle) {
        return;
    }
    WithUnitClass(m_monsterCfg->Type, [&]<class T>(std::type_identity<T>) {
        m_srsUnit = battle->GetOrCreateUnitEntity<T>(m_monsterCfg->ResId, m_scale, 0, true);
    });
}

void MonsterFactory::BeginBoss()
{
    TimeLineController& timeLine = *m_controller;
    if (m_mapsTimeline->Type != kTypeNoHold) {
        timeLine.BeforeBossSpawn();
    }
    timeLine.AllMonsterBackToDead();
    if (MapEventManager::valid()) {
        MapEventManager::sharedInstance()->ClearAllEvents();
    }
    MonsterFactoryLog("等待小怪退场");
}

Engine::Routine MonsterFactory::SpawnBoss(Weak<MonsterFactory> self, int32_t posId, int32_t type, float barrierWidth,
                                          float barrierHight)
{
    co_await Engine::Seconds(1);
    {
        const Shared<MonsterFactory> factory = self.lock();
        if (!factory || !factory->m_controller) {
            co_return;
        }
        Vector2 point;
        if (!TryGetSpawnPoint(posId, point)) {
            factory->m_controller->OnAfterBossDead();
            co_return;
        }
        factory->m_bossPoint = point;
        if (type == 1) {
            factory->CreateCircleBarrier(barrierWidth, barrierHight, point);
        } else {
            factory->CreateRectBarrier(barrierWidth, barrierHight, point);
        }
        factory->PlayWarningVfx(point, kBossWarningVfx, 1);
    }
    co_await Engine::Seconds(DBConfig::Global::BossWarningTime());
    {
        const Shared<MonsterFactory> factory = self.lock();
        if (!factory || !factory->m_controller || !factory->m_bossPoint) {
            co_return;
        }
        factory->RemoveWarningVfx();
        const Vector2 point = *factory->m_bossPoint;
        // Written into the row's kept record, whose lists took their room as the battle began.
        MonsterEntityInfo& record = factory->Record(0);
        factory->FillNewMonsterInfo(record, point, Minus(factory->GetPlayerPos(), point), false, UnitCampType::unkown);
        TimeLineController& timeLine = *factory->m_controller;
        factory->SpawnTargets(factory->m_monsterCfg->Type, std::span(&record, 1), timeLine.buffs(), timeLine.effects(),
                              timeLine.bossPassives(), nullptr);
        factory->m_bossPoint.reset();
    }
}

namespace {

/// The tile viewer's bounds in cells of the generator's grid; none unless both sides are above 0.
std::optional<Rect> BarrierBounds(const TilemapColliderGenerator& generator)
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const Ref<TilemapCameraViewer> viewer = battle ? battle->tilemapCameraViewer() : nullptr;
    if (!viewer) {
        return std::nullopt;
    }
    const Rect bounds = viewer->tileBounds();
    if (!(bounds.width > 0 && bounds.height > 0)) {
        return std::nullopt;
    }
    const Vector2 from = viewer->m_grid ? viewer->m_grid->pitch() : Vector2{1, 1};
    const Vector2 to = generator.grid() ? generator.grid()->pitch() : Vector2{1, 1};
    if (!(to.x > 0 && to.y > 0)) {
        return std::nullopt;
    }
    const float sx = from.x / to.x;
    const float sy = from.y / to.y;
    return Rect(bounds.x * sx, bounds.y * sy, bounds.width * sx, bounds.height * sy);
}

Ref<TilemapColliderGenerator> BarrierGenerator()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    return battle ? battle->tilemapColliderGenerator() : nullptr;
}

void TagBarriers(const std::vector<Entity>& entities)
{
    for (const Entity entity : entities) {
        GameWorld::sharedInstance().AddLayerTagToEntity(entity, PhysicsDef::Layer::Barrier);
    }
}

} // namespace

void MonsterFactory::PrepareBarrier()
{
    const TArrayView<int32_t> values = m_mapsTimeline->SummonValue;
    const Ref<TilemapColliderGenerator> generator = BarrierGenerator();
    if (values.Length() != 4 || !generator) {
        return;
    }
    // As many as the barrier has when the map's border cuts none of it off.
    const auto width = static_cast<float>(values[2]);
    const auto height = static_cast<float>(values[3]);
    const size_t colliders =
        values[1] == 1 ? generator->CollidersOfEllipse(width, height) : generator->CollidersOfRect(width, height);
    generator->MakeCollidersAhead(colliders, Engine::ComponentTypes::SetOf<Layer_Tag_Barrier>(), kBarrierColliderScale,
                                  kBarrierTriggerScale);
    m_barrier.reserve(colliders);
    // The map's bounds, which the barrier is cut to, are found once.
    BarrierBounds(*generator);
}

void MonsterFactory::CreateRectBarrier(float width, float hight, Vector2 pos)
{
    MonsterFactoryLog("创建矩形围栏");
    const Ref<TilemapColliderGenerator> generator = BarrierGenerator();
    if (!generator) {
        return;
    }
    float left = pos.x - width / 2;
    float right = pos.x + width / 2;
    float bottom = pos.y - hight / 2;
    float top = pos.y + hight / 2;
    int32_t mask = 255;
    // A side beyond the map's own border lies on it instead, and needs no wall of its own.
    if (const std::optional<Rect> bounds = BarrierBounds(*generator)) {
        if (left < bounds->xMin()) {
            left = bounds->xMin();
            mask &= ~1;
        }
        if (right > bounds->xMax()) {
            right = bounds->xMax();
            mask &= ~2;
        }
        if (bottom < bounds->yMin()) {
            bottom = bounds->yMin();
            mask &= ~4;
        }
        if (top > bounds->yMax()) {
            top = bounds->yMax();
            mask &= ~8;
        }
    }
    m_barrier.clear();
    generator->CreateTiledCollidersFromRect(Rect::MinMax(left, bottom, right, top), nullptr, &m_barrier,
                                            kBarrierColliderScale, kBarrierTriggerScale, true, mask);
    TagBarriers(m_barrier);
}

void MonsterFactory::CreateCircleBarrier(float width, float height, Vector2 center)
{
    MonsterFactoryLog("创建椭圆形围栏");
    const Ref<TilemapColliderGenerator> generator = BarrierGenerator();
    if (!generator) {
        return;
    }
    float a = width;
    float b = height;
    if (const std::optional<Rect> bounds = BarrierBounds(*generator)) {
        const float left = std::max(center.x - width, bounds->xMin());
        const float right = std::min(center.x + width - 1, bounds->xMax());
        const float bottom = std::max(center.y - height, bounds->yMin());
        const float top = std::min(center.y + height - 1, bounds->yMax());
        a = (right - left) / 2;
        b = (top - bottom) / 2;
    }
    m_barrier.clear();
    generator->CreateTiledCollidersFromEllipse(center, a, b, nullptr, &m_barrier, kBarrierColliderScale,
                                               kBarrierTriggerScale, true);
    TagBarriers(m_barrier);
}

void MonsterFactory::PlayWarningVfx(Vector2 pos, std::string_view path, float scale)
{
    DebugLog("播放警告特效");
    RemoveWarningVfx();
    if (const Ref<BattleScene> battle = BattleScene::TryGet()) {
        m_warningVfx = battle->PlayVfx(path, pos.x, pos.y, scale, 0, nullptr, nullptr, VfxTag::None);
    }
}

void MonsterFactory::RemoveWarningVfx()
{
    DebugLog("删除警告特效");
    if (!m_warningVfx.isSet()) {
        return;
    }
    if (const Ref<VFXManager> manager = VFXManager::TryGet(); manager && m_warningVfx) {
        manager->Remove(m_warningVfx);
    }
    m_warningVfx = nullptr;
}

} // namespace TansyGame
