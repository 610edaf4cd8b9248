// The monster factory's crowd: the room a battle takes for its crowd, the limit a spawn keeps to, and what a row's
// monsters bring and drop.

#include "game/battle/timeline/MonsterFactory.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/combat/CombatLog.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactoryShared.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/battle/world/LifeSystems.h"
#include "game/battle/world/MonsterSystem.h"
#include "game/battle/world/PhysicsPairSystems.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/system/Global.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>
#include <bit>

namespace TansyGame {

using namespace ECS;
using namespace MonsterFactoryShared;

namespace {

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

} // namespace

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
        CombatLog::Debug("怪物数量达到上线，跳过{0} ->第{1}次次刷怪", m_mapsTimeline->id, spawnTimes);
        return 0;
    }
    return std::min(count, limit - live);
}

} // namespace TansyGame
