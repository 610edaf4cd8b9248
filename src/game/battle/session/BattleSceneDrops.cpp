// The battle scene's ground items: the experience, gold and items that the monsters drop, and the room made for them.

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/combat/BattlefieldItem.h"
#include "game/tools/RandomHelper.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

namespace {

/// Items lie on the ground for minutes, and those that the hero does not come near pile up: room for this many is made
/// as the battle begins (`PrepareDrops`), so that their lists do not grow while the battle goes on, and more where the
/// stage's rows may leave more (`MakeRoomForTheGround`). A battle of the last stage at 300 monsters has about 370 on
/// the ground once the first begin to go, two minutes in.
constexpr int32_t kGroundItems = 1024;

/// The most that a kind's sheet takes ahead, whatever the rows say, so that a table that drops absurdly reserves no
/// absurd room: four times what the last stage's small gems take.
constexpr int32_t kMostOfAKindAhead = 32768;

/// A quarter more than the rows' most, for luck.
double WithLuck(double most)
{
    return most + most / 4;
}

/// The components of a drop of the item whose picture is `prototype`: a clone of it, bound to a slot of its sheet and
/// given its item's part, its place and its life.
Engine::ComponentSet GroundItemComponents(EntityWorld& entities, Entity prototype)
{
    using Engine::ComponentTypes;
    const Engine::ComponentSet cloned =
        ~(ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>());
    return (entities.ComponentsOf(prototype) & cloned) |
           ComponentTypes::SetOf<SSR::BufferHook, ItemAuth, Position2D, LifeAuth>();
}

/// True for a draw below `chance` ten-thousandths.
bool DrawBelow(int32_t chance)
{
    return RandomHelper::random().NextInt(10000) < chance;
}

Vector2 PointWithin(Vector2 center, float radius)
{
    return RandomHelper::GetPointsWithCircle(center, 0, radius);
}

} // namespace

Entity BattleScene::SpawnExp(int32_t id, Vector2 pos)
{
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(id);
    if (!row) {
        return Entity{};
    }
    const Entity item = BattleResource::sharedInstance()->GetNewItemEntity(*row);
    if (item.IsNull()) {
        return item;
    }
    EntityWorld& entities = BattleWorld();
    // In one move: added one at a time, the first item of a kind passed through a new table for each.
    entities.EnsureAll(item, Engine::ComponentTypes::SetOf<ItemAuth, Position2D, LifeAuth>());
    entities.Set(item, ItemAuth{.id = id,
                                .immediately = row->Obtain == 1,
                                .move = false,
                                .reverse = false,
                                .collectLimit = row->Absorb == 0,
                                .moveSpeed = 0});
    entities.Set(item, Position2D(pos));
    entities.Set(item, LifeAuth{.lifeTime = static_cast<float>(row->Time) * 60,
                                .deadCountDown = true,
                                .systemSkill = true,
                                .dead = false});
    entities.ReserveLike(item, kGroundItems);
    const SSR::SpriteSheetMaterial* sheet = entities.Find<SSR::SpriteSheetMaterial>(item);
    if (sheet && std::ranges::find(m_dropsWithRoom, id) == m_dropsWithRoom.end()) {
        SSR::DynamicBufferManager::ReserveSlots(sheet->material, kGroundItems);
    }
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current(); display && row->UiMark > 0) {
        display->NotifyShowItemArrow(item, id, row->UiMark);
    }
    return item;
}

void BattleScene::MakeRoomForDrops(int32_t id, double most)
{
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(id);
    if (!row || !(most > 0)) {
        return;
    }
    m_groundMost.emplace_back(id, most);
    const Entity prototype = BattleResource::sharedInstance()->TryCreateItemEntity(*row);
    const SSR::SpriteSheetMaterial* sheet =
        prototype.IsNull() ? nullptr : BattleWorld().Find<SSR::SpriteSheetMaterial>(prototype);
    if (!sheet) {
        return;
    }
    // The room is address space, in the sheet's lists and its meshes alike (`RoomAllocator`), written only as the
    // items come: a pile as large as the rows' most costs nothing until a hero who stands still leaves it.
    const double withLuck = std::ceil(std::min(WithLuck(most), static_cast<double>(kMostOfAKindAhead)));
    const auto room = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(withLuck)));
    SSR::DynamicBufferManager::ReserveSlots(sheet->material, room);
    if (std::ranges::find(m_dropsWithRoom, id) == m_dropsWithRoom.end()) {
        m_dropsWithRoom.push_back(id);
    }
}

int32_t BattleScene::MakeRoomForTheGround()
{
    // Kinds whose pictures have the same parts share a table: it takes the room of them all.
    EntityWorld& entities = BattleWorld();
    std::vector<std::pair<Engine::ComponentSet, double>> tables;
    for (const auto& [id, most] : m_groundMost) {
        const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(id);
        const Entity prototype = row ? BattleResource::sharedInstance()->TryCreateItemEntity(*row) : Entity{};
        if (prototype.IsNull()) {
            continue;
        }
        const Engine::ComponentSet components = GroundItemComponents(entities, prototype);
        const auto table = std::ranges::find(tables, components, &std::pair<Engine::ComponentSet, double>::first);
        if (table == tables.end()) {
            tables.emplace_back(components, most);
        } else {
            table->second += most;
        }
    }
    m_groundRoom = 0;
    for (const auto& [components, most] : tables) {
        const auto rows = std::bit_ceil(static_cast<uint32_t>(std::ceil(WithLuck(most))));
        entities.MakeAhead(components, std::max<size_t>(rows, kGroundItems));
        m_groundRoom += static_cast<int32_t>(rows);
    }
    return m_groundRoom;
}

void BattleScene::PrepareDrops()
{
    m_dropsWithRoom.clear();
    m_groundMost.clear();
    m_groundRoom = 0;
    // A drop is a clone of its item's picture, bound to a slot of its sheet and given its item's part, its place and
    // its life in one move: three tables, the last of which took room for the items that pile up with the first drop,
    // some 60 allocations in that frame (5 s in at 300 monsters, at the boss's death where the crowd is at the
    // stage's cap). Made ahead, they join the walked tables only as the first drop comes to each, so the battle walks
    // them as before; the items' kinds share them where their pictures' parts are the same.
    using Engine::ComponentTypes;
    EntityWorld& entities = BattleWorld();
    const Engine::ComponentSet cloned =
        ~(ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>());
    for (const Row<DBConfig::BattlefieldItem>& row : DBConfig::BattlefieldItem::GetAll()) {
        const Entity prototype = BattleResource::sharedInstance()->TryCreateItemEntity(*row);
        if (prototype.IsNull()) {
            continue;
        }
        Engine::ComponentSet item = entities.ComponentsOf(prototype) & cloned;
        entities.MakeAhead(item, 1);
        item |= ComponentTypes::SetOf<SSR::BufferHook>();
        entities.MakeAhead(item, 1);
        entities.MakeAhead(GroundItemComponents(entities, prototype), kGroundItems);
    }
}

void BattleScene::InitMapExp(int32_t count)
{
    using Type = BattleArgs::Type;
    if (m_battleArgs && (m_battleArgs->type == Type::BossRush || m_battleArgs->type == Type::WarGame ||
                         m_battleArgs->type == Type::Arena)) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        SpawnExp(101, RandomHelper::GetPointsWithCircle(Vector2(0, 0), 2, 4));
    }
}

void BattleScene::DoTimeLineDrop(int32_t timeLineId, Vector2 pos)
{
    const Row<DBConfig::MapsTimeline> row = DBConfig::MapsTimeline::Get(timeLineId);
    if (!row) {
        return;
    }
    for (const TArrayView<int32_t> drop : row->ItemDropAnd) {
        if (drop.Length() != 2 || !DrawBelow(drop[1])) {
            continue;
        }
        if (const Entity item = SpawnExp(drop[0], PointWithin(pos, 1)); !item.IsNull()) {
            AddVfxToEntity(item, drop[0], pos);
        }
    }
    if (const int32_t picked = RandomHelper::RandomFromPool(row->ItemDropOr); picked >= 0) {
        if (const Entity item = SpawnExp(picked, pos); !item.IsNull()) {
            AddVfxToEntity(item, picked, pos);
        }
    }
    if (row->ExpDrop > 0) {
        DropItem(row->ExpPro, row->ExpDrop, pos);
    }
    if (row->GoldDrop > 0) {
        DropItem(row->GoldPro, row->GoldDrop, pos);
    }
}

void BattleScene::DropItem(int32_t pro, int32_t id, Vector2 pos)
{
    if (DrawBelow(pro)) {
        SpawnExp(id, pos);
    }
}

void BattleScene::AddVfxToEntity(Entity entity, int32_t itemId, Vector2 pos)
{
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(itemId);
    if (!row || row->IdleVfx.empty()) {
        return;
    }
    const Vector2 offset = row->IdleVfxOffset.Length() == 2 ? Vector2(static_cast<float>(row->IdleVfxOffset[0]) / 100,
                                                                      static_cast<float>(row->IdleVfxOffset[1]) / 100)
                                                            : Vector2(0, 0);
    const Entity prototype = BattleResource::sharedInstance()->TryCreateSpriteEntity(
        row->IdleVfx, static_cast<float>(row->IdleVfxScale) / 100);
    const Entity effect = prototype.IsNull() ? prototype : BattleResource::CloneSpriteEntity(prototype);
    if (effect.IsNull()) {
        return;
    }
    BattleWorld().Add(effect, Position2D(pos + offset));
    GameWorld::sharedInstance().LinkToEntity(effect, entity, offset);
}

Entity BattleScene::SpawnItemAndMoveToTarget(int32_t id, Vector2 from, Vector2 end, float time, float distanceLimit)
{
    const float distance = Engine::Distance(from, end);
    const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(id);
    if (distance <= distanceLimit || !row) {
        return Entity{};
    }
    const Entity item = BattleResource::sharedInstance()->GetNewItemEntity(*row);
    if (item.IsNull()) {
        return item;
    }
    EntityWorld& entities = BattleWorld();
    entities.Add(item, Position2D(from));
    entities.Add(item, MoveToTarget{.target = end, .speed = distance / time});
    entities.Add(item, LifeAuth{.lifeTime = 0, .deadCountDown = false, .systemSkill = true});
    return item;
}

} // namespace TansyGame
