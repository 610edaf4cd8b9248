// The monster factory's templates: what a row loads and makes ahead, and the sprite or unit its monsters are cloned
// from.

#include "game/battle/timeline/MonsterFactory.h"

#include "engine/entities/EntityWorld.h"
#include "engine/render/materials/Material.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/timeline/MapEvent.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactoryShared.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/MapsEvent.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/system/Global.h"
#include "game/tools/GameSetting.h"
#include "game/units/MonsterUnit.h"
#include "game/units/Unit.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "kit/core/presentation/VFXManager.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"

#include <algorithm>

namespace TansyGame {

using namespace ECS;
using namespace MonsterFactoryShared;

namespace {

/// Views' worth of floor that a row drawing the camera back makes room for: its own wider view, and as much again for
/// the hero's walk before and while it comes.
constexpr int32_t kViewsOfFloorAhead = 2;

/// The monsters of a later row, or two spawns of it, for which its monsters' table has room from the battle's start.
constexpr int32_t kLaterRowsRoom = 64;
/// Milliseconds: a row that starts by then comes with the battle.
constexpr int32_t kOpeningRows = 1000;
/// A row whose share of the crowd is at most its room over this takes its sheet's room as the battle begins.
constexpr int32_t kSmallShare = 4;

} // namespace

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
    ULogFile::sharedInstance().Log(kTemplateMadeLine, m_monsterCfg->ResId, m_scale, m_srsEntity.index, currentTime());
    const SSR::SpriteSheetMaterial* material = entities.Find<SSR::SpriteSheetMaterial>(m_srsEntity);
    if (material && !SSR::DynamicBufferManager::CheckMaterial(material->material)) {
        ULogFile::sharedInstance().Log("小怪材质引用错误 1: path = {0}  size={1} entity={2} time={3}",
                                       m_monsterCfg->ResId, m_scale, m_srsEntity.index, currentTime());
        ULogFile::sharedInstance().LogError("小怪材质引用错误 2: mat name = {0}",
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

} // namespace TansyGame
