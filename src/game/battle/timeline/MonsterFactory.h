#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Shared.h"
#include "engine/entities/Entity.h"
#include "game/Game.h"
#include "game/battle/session/UnitAhead.h"
#include "game/battle/timeline/MonsterEntityInfo.h"
#include "game/tables/runtime/Row.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace DBConfig {
class MapsTimeline;
class Monster;
} // namespace DBConfig

namespace Engine {
class EntityWorld;
}

namespace OrvenKit {
class VFXffect;
}

namespace TansyGame {

using Engine::Entity;

class EventUnit;
class MapTrapUnit;
class MonsterUnit;
class TimeLineController;
class Unit;

/// One row of a map time-line at run time: it picks the row's monster, works out its hit points and attack for this
/// battle, and on each tick of its time-line decides whether the row is due and spawns the row's monsters around the
/// player, at a spawn point, or, for a boss, through a short routine with a barrier and a warning.
///
/// The static operations turn monster records into monsters: sprite entities cloned from a template, or units.
///
/// A factory makes its own sprite template, and gives each unit it clones its own components, so that monsters of
/// different rows never share components even when they share a picture or a model. Its boss routine ends with
/// `UnInit`. Main thread only.
class MonsterFactory : public std::enable_shared_from_this<MonsterFactory> {
public:
    /// What a row logs when it makes its monsters' template, with the picture, the scale, the entity and the time.
    static constexpr std::string_view kTemplateMadeLine = "创建小怪模板: path = {0}  size={1} entity={2} time={3}";
    /// What a row logs, spawning nothing, when its monster is missing from the monsters' table.
    static constexpr std::string_view kMissingMonsterLine = "当前timeline配置的monster id 不存在";
    /// What a row logs, spawning nothing, when its monster's figures are missing from their table.
    static constexpr std::string_view kMissingMonsterBaseLine = "当前timeline配置的monster base id 不存在";
    /// Seconds, in the clock's units, ahead of the start at which a row's warning may show.
    static constexpr int32_t WARNING_TIME = 5;

    explicit MonsterFactory(Engine::Ref<TimeLineController> controller);
    MonsterFactory(const MonsterFactory&) = delete;
    MonsterFactory& operator=(const MonsterFactory&) = delete;
    ~MonsterFactory();

    void Init(Row<DBConfig::MapsTimeline> cfg);
    /// Picks the monster again and works its strength out anew.
    void Reload();
    void UnInit();
    /// Loads the model of the row's monster, and of its ring, into the battle's cache of assets, without a template or
    /// an entity; a boss's too.
    void PreloadModel() const;
    /// For a battle's start, after `PreloadModel`: a row of a monster drawn from the sprite sheets makes its template
    /// and the tables that its monsters come to, so that its first spawn, minutes in for some rows, does not; a boss's
    /// row makes the tables of its barrier too. A row of a monster made as a unit makes its template unit and the
    /// tables that its clones come to.
    void PrepareTemplate();

    /// One tick of the time-line at `time` ms, `dt` ms long. True while the row is in its window.
    bool Tick(int32_t time, int32_t dt);
    /// Spawns the row's monsters now. `ignorLimit` skips the monster cap and the spawn-count multiplier.
    void Spawn(bool ignorLimit);
    /// The server's stage fix changes the strength of monsters to come.
    void StageFixChanged();

    /// A record of this row's monster at `pos`, facing `dir`; camp `unkown` keeps the monster's own.
    MonsterEntityInfo NewMonsterInfo(Vector2 pos, Vector2 dir, bool lockByTimeLine, UnitCampType campType);
    void FillNewMonsterInfo(MonsterEntityInfo& info, Vector2 pos, Vector2 dir, bool lockByTimeLine,
                            UnitCampType campType);
    /// Hands the records to the spawning operations, as units or sprite entities by the monster type.
    void SpawnTargets(int32_t monsterType, std::span<const MonsterEntityInfo> datas, const std::vector<int32_t>& buffs,
                      const std::vector<int32_t>& effects, const std::vector<int32_t>& passiveList,
                      std::vector<Entity>* entities);

    // Layouts: where the monsters of one spawn go. The records are the factory's, kept for the next spawn, which
    // writes over them.
    std::span<const MonsterEntityInfo> RandomWithCircle(int32_t count, Vector2 center, float radiusMin, float radiusMax,
                                                        float xScale);
    std::span<const MonsterEntityInfo> GetWithCircle(int32_t count, Vector2 center, float radius);
    std::span<const MonsterEntityInfo> GetWithQueue(int32_t count, Vector2 center, float radius);

    bool active() const { return m_active; }
    bool done() const { return m_done; }
    int32_t MonsterID() const;
    int32_t warningType() const;
    float orthographicSize() const;
    int32_t currentTime() const;
    int32_t startTime() const;
    int32_t endTime() const;
    int32_t tickInterval() const;
    int32_t timeLineType() const;
    Row<DBConfig::MapsTimeline> cfg() const { return m_mapsTimeline; }
    Row<DBConfig::Monster> monsterCfg() const { return m_monsterCfg; }
    float hp() const { return m_hp; }
    float atk() const { return m_atk; }
    /// The sprite template, once made.
    Entity srcEntity() const { return m_srsEntity; }
    /// The template unit of a monster made as a unit, once made.
    const Shared<Unit>& srcUnit() const { return m_srsUnit; }
    /// How many monsters a spawn of the row brings, within the crowd's room.
    int32_t spawnSize() const;
    /// How many of the item the row's monsters leave, on the average, in the busiest stretch of `within` ms of its
    /// window, were every monster that it spawns then to die.
    double DropsWithin(int32_t itemId, int64_t within) const;
    /// Whether the boss routine is under way.
    bool spawningBoss() const { return m_bossRoutine.isRunning(); }

    int32_t spawnPerCount = 0;
    int32_t spawnTimes = 0;
    int32_t spawnMonsterCount = 0;
    /// The spawn-count multiplier; below 2 it is 1.
    int32_t increaseNum = 0;

    // The spawning of records.

    static MonsterEntityInfo CreateMonsterBaseInfo(const DBConfig::Monster& cfg);
    static MonsterEntityInfo CreateMonsterInfo(const DBConfig::Monster& cfg, Vector2 pos, Vector2 moveDir, float atk,
                                               float hp, UnitCampType campType, MonsterProps* props, int32_t timeLineId,
                                               bool gameEndWhenDead, bool lockByTimeLine);
    /// The same, written over a record that is kept for the next spawn: its lists keep their room.
    static void FillMonsterBaseInfo(MonsterEntityInfo& info, const DBConfig::Monster& cfg);
    static void FillMonsterInfo(MonsterEntityInfo& info, const DBConfig::Monster& cfg, Vector2 pos, Vector2 moveDir,
                                float atk, float hp, UnitCampType campType, MonsterProps* props, int32_t timeLineId,
                                bool gameEndWhenDead, bool lockByTimeLine);
    /// Applies the changes to hit points, attack and speed, and lists every property for the entity's buffer.
    static void FixProps(MonsterEntityInfo& info, const MonsterProps* props);
    /// Gives an entity, a template as a rule, the components that a monster of this record needs.
    static void AddComponents(Entity entity, const MonsterEntityInfo& info);
    /// How many monsters a battle may hold at once, those still dying among them: the stage's cap on the living and a
    /// quarter more, the share that the tables of the dying take of a crowd, up to a power of two (2,048 for 1,200).
    /// What a frame fills in proportion to the crowd has room for this many from the start. A kind's sheet takes the
    /// share of its row of the time line, up to this many, with the kind's first.
    static int32_t CrowdRoom();
    /// Gives the battle's world room for the entities and the commands of a crowd of `room` (its living and its dying),
    /// so that its first seconds grow neither list by steps: each monster and as many again for what comes and goes
    /// with a crowd (its hits, texts and drops), and in a frame's commands the changes of a quarter of it at once, as
    /// the tables of its passing states hold. The battle's damage numbers take the room of what such a crowd shows at
    /// once, and the physics the room of its `living` and a quarter more, the dying that it still moves (and the
    /// workers of its steps, where they share them out), with `morePairs` beyond eight a body for a crowd that comes
    /// packed tighter. The systems that list the entities that a frame finds take the room of the world's list. The
    /// items that the battle may leave on the ground (`BattleScene::groundRoom`) take their entities and static bodies
    /// besides.
    static void ReserveEntitiesForACrowd(size_t room, int32_t living, size_t morePairs = 0);
    /// Room for such a crowd in all that a frame fills in proportion to it: the searches' lists, the queue of the
    /// events that a frame raises late (a hit's among them), the queue of the numbers over the hits, which go up at the
    /// start of the next frame (a quarter of the crowd's room, the most that it posts at once), and what
    /// `ReserveEntitiesForACrowd` gives. A stage gives its cap, `CrowdRoom()`, as it begins.
    static void ReserveForACrowd(size_t room, int32_t living, size_t morePairs = 0);
    /// Clones `srcEntity` once for each record and sets the clones up as monsters. Their table takes room for `room`
    /// of them at once, where it would reach that many by steps as a crowd fills in.
    static void SpawnMonster(Entity srcEntity, std::span<const MonsterEntityInfo> infos,
                             const std::vector<int32_t>& buffs, const std::vector<int32_t>& effects,
                             std::vector<Entity>* entities, size_t room = 0);
    /// Makes ahead, for a kind whose first would otherwise make them in the middle of play, the tables that
    /// `SpawnMonster` takes a clone of `srcEntity` for `info` through, the one it ends in with room for `room`, and
    /// those of the states that it passes through from there. The table that a spawn's clones wait in to be set up has
    /// room for `clones`. Each joins the tables that queries walk only as the first monster comes to it, so the battle
    /// goes as it did.
    static void MakeSpawnAhead(Entity srcEntity, const MonsterEntityInfo& info, size_t room, size_t clones = 1);
    /// The prototype of an elite's ring of that picture and scale, and the tables that its clone passes through as it
    /// is made and linked to its monster, each with room for one.
    static void MakeMarkAhead(std::string_view resPath, float scale);
    /// The same for a monster made as a unit: the tables that `SpawnUnitMonster` takes a clone of `source` for `info`
    /// through, each with room for one.
    static void MakeUnitSpawnAhead(const Unit& source, const MonsterEntityInfo& info);
    static void SetMonsterInfo(Entity entity, const MonsterEntityInfo& info);
    static void SetEntityBaseData(Engine::EntityWorld& manager, Entity entity, const MonsterEntityInfo& info);
    static void SetEntityProp(Engine::EntityWorld& manager, Entity entity, const MonsterEntityInfo& info);
    static void SetEntitySkill(Entity entity, const MonsterEntityInfo& info);
    /// Whether monsters of the type are made as units, from a unit template, rather than drawn from a sprite sheet.
    static bool IsUnitType(int32_t monsterType);
    /// Calls `visit` with the `std::type_identity` of the unit class that monsters of `monsterType` are made as, when
    /// they are units: events (5), traps (6 and 7) and plain monsters otherwise.
    template <class Visit>
    static decltype(auto) WithUnitClass(int32_t monsterType, Visit&& visit)
    {
        switch (monsterType) {
        case 5:
            return visit(std::type_identity<EventUnit>{});
        case 6:
        case 7:
            return visit(std::type_identity<MapTrapUnit>{});
        default:
            return visit(std::type_identity<MonsterUnit>{});
        }
    }
    /// A unit cloned from `srcUnit` for each record; T is `MonsterUnit`, `EventUnit` or `MapTrapUnit`. The first
    /// finishes the clone made ahead in `ahead`, when there is one.
    template <class T>
    static void SpawnUnitMonster(const Shared<T>& srcUnit, std::span<const MonsterEntityInfo> infos,
                                 const std::vector<int32_t>& buffs, const std::vector<int32_t>& effects,
                                 const std::vector<int32_t>& passiveList, std::vector<Entity>* entities,
                                 UnitAhead* ahead = nullptr);
    static void AddUnitMonsterPassive(MonsterUnit& unit, const std::vector<int32_t>& passives);
    /// A private template made from the battle's shared sprite of `resPath` at `scale`, with the components of `info`.
    /// The null entity when there is no such sprite. Destroy it when done.
    static Entity CreateMonsterTemplate(std::string_view resPath, float scale, const MonsterEntityInfo& info);
    static Entity CreateMonsterMark(std::string_view resPath, float scale);
    static void AddBuff(Entity entity, const std::vector<int32_t>& buffs);
    static void AddEffect(Entity entity, const std::vector<int32_t>& effects);

private:
    void InitMonsterProps(Row<DBConfig::MapsTimeline> row);
    void ComputeStrength();
    void OnStart();
    void WarningSpawn(int32_t t);
    /// `FillNewMonsterInfo` at a place already within the map.
    void FillRecord(MonsterEntityInfo& info, Vector2 place, Vector2 dir, bool lockByTimeLine, UnitCampType campType);
    /// The live monsters allow this many of `count` more; 0 when the cap is reached.
    int32_t CapToLimit(int32_t count) const;
    void EnsureSpriteTemplate();
    void ReserveSheet() const;
    void EnsureUnitTemplate();
    /// `PrepareTemplate` for a monster made as a unit.
    void PrepareUnitTemplate();
    Vector2 GetPlayerPos() const;
    /// The kept record of that place, made when there is none yet.
    MonsterEntityInfo& Record(int32_t index);
    std::span<const MonsterEntityInfo> Records(int32_t count) const;

    /// The boss's first step: the clock is held, the small monsters retreat and the map events end.
    void BeginBoss();
    /// The rest, after a second: the barrier and the warning at the spawn point, then the boss.
    static Engine::Routine SpawnBoss(Weak<MonsterFactory> self, int32_t posId, int32_t type, float barrierWidth,
                                     float barrierHight);
    /// For a battle's start: the tables of the barrier's colliders with room for them all, and the map's bounds.
    void PrepareBarrier();
    void CreateRectBarrier(float width, float hight, Vector2 pos);
    void CreateCircleBarrier(float width, float height, Vector2 center);
    void PlayWarningVfx(Vector2 pos, std::string_view path, float scale);
    void RemoveWarningVfx();

    Entity m_srsEntity;
    Shared<Unit> m_srsUnit;
    /// A clone of the template unit, made as the battle begins for the row's first spawn.
    UnitAhead m_unitAhead;
    Engine::Ref<TimeLineController> m_controller;
    Row<DBConfig::MapsTimeline> m_mapsTimeline;
    Row<DBConfig::Monster> m_monsterCfg;
    int32_t m_tick = 0;
    bool m_active = false;
    bool m_started = false;
    bool m_done = false;
    float m_hp = 0;
    float m_atk = 0;
    float m_moveSpeed = 0;
    float m_moveSpeedMin = 0;
    float m_scale = 1;
    bool m_subscribed = false;
    /// The boss's spawn point while the boss routine runs.
    std::optional<Vector2> m_bossPoint;
    Engine::RoutineHandle m_bossRoutine;
    Engine::Ref<VFXffect> m_warningVfx;
    Engine::Subscription m_stageFixChanged;
    /// The records of the latest spawn, and the property changes of the latest record.
    std::vector<MonsterEntityInfo> m_records;
    /// The colliders of the boss's barrier, as they are made.
    std::vector<Entity> m_barrier;
    MonsterProps m_props{10};
};

} // namespace TansyGame
