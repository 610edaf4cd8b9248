#include "support/game/CrowdedStage.h"

#include "engine/render/cameras/FollowCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "fix2d/world/Broadphase.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Equip.h"
#include "game/tables/Monster.h"
#include "game/tables/system/Global.h"
#include "game/tools/joystick/JoystickTarget.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteSheetRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Testing {

using namespace TansyGame;

namespace {

/// The golden angle, in radians: each newcomer turns by it from the last.
constexpr float kGoldenAngle = 2.39996323f;

/// The way from the hero to where the ring's `index`th newcomer comes.
Engine::Vector2 WayOut(int32_t index)
{
    const float angle = static_cast<float>(index) * kGoldenAngle;
    return {std::cos(angle), std::sin(angle)};
}

/// The pairs of newcomers `first` to `first + count` on a ring of that radius whose boxes, each reaching `reach` from
/// its centre on either axis, meet: swept by their places across, each against those that follow it within the
/// width of two boxes.
size_t PairsOnTheRing(int32_t first, int32_t count, float radius, float reach)
{
    std::vector<Engine::Vector2> places;
    places.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        places.push_back(WayOut(first + i) * radius);
    }
    std::ranges::sort(places, {}, &Engine::Vector2::x);
    size_t pairs = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        for (size_t j = i + 1; j < places.size() && places[j].x - places[i].x <= 2 * reach; ++j) {
            pairs += std::abs(places[j].y - places[i].y) <= 2 * reach;
        }
    }
    return pairs;
}

} // namespace

void EnterAsTheWorldStateDoes(BattleScene& scene, const StageEntry& entry)
{
    auto args = MakeShared<BattleArgs>();
    args->type = BattleArgs::Type::Main;
    args->cfgId = entry.stage;
    args->mapId = entry.map;
    args->playerId = entry.role;
    args->mainWeaponId = entry.weapon;
    args->weaponList = {DBConfig::Equip::Get(entry.weapon)};
    scene.SetBattleArgs(args);

    const Ref<Transform> joystick = OrvenKit::UILoader::LoadPrefabFromPool("Base/Joystick", AssetLoadFlag::None, 0);
    joystick->SetParent(nullptr);
    const Ref<Transform> camera =
        OrvenKit::PrefabLoader::LoadModelFromFile("Base/VCamera", AssetLoadOption::InstantiatePrefab,
                                                  AssetLoadFlag::StrongReferences, 0)
            .transform();
    camera->SetParent(nullptr);
    const Ref<JoystickTarget> target =
        joystick->sceneObject()->GetComponentInChildren<JoystickTarget>(Engine::Inactive::Include);
    const Ref<Engine::FollowCamera> follow = camera->sceneObject()->GetComponent<Engine::FollowCamera>();
    follow->SetLookAt(target->transform());
    follow->SetFollow(target->transform());
    scene.EnterScene(follow);
}

void MonsterRing::LoadTheKinds() const
{
    // The models and each kind's shared sprite, as a time line makes its rows' templates.
    const Ref<BattleResource> resource = BattleResource::TryGet();
    for (const int32_t kind : m_kind.monsters) {
        const DBConfig::Monster& row = *DBConfig::Monster::Get(kind);
        BattleResource::TryGetAsset<Engine::SceneObject>(row.ResId);
        if (resource) {
            resource->TryCreateSpriteEntity(row.ResId, static_cast<float>(row.ResScale) / 100);
        }
    }
    // And their sheets' draw groups, as the battle's start makes those of its own kinds.
    if (SSR::SpriteSheetRenderer* sprites =
            ECS::GameWorld::sharedInstance().world().FindSystem<SSR::SpriteSheetRenderer>()) {
        sprites->PrepareSheets();
    }
}

void MonsterRing::MakeRoomAhead(int32_t size)
{
    const auto crowd = static_cast<uint32_t>(std::max(size, 0));
    const int32_t room = std::max(MonsterFactory::CrowdRoom(), static_cast<int32_t>(std::bit_ceil(crowd + crowd / 4)));
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    // How far the widest newcomer's box reaches from its centre in its first step, unturned as it comes: its
    // collider's, the broadphase's margin and a step of its walk in.
    float reach = 0;
    for (const int32_t kind : m_kind.monsters) {
        const DBConfig::Monster& row = *DBConfig::Monster::Get(kind);
        MonsterFactory::FillMonsterInfo(m_record, row, {0, 0}, {-1, 0}, m_kind.atk, m_kind.hp, UnitCampType::unkown,
                                        nullptr, m_kind.timeLine, false, false);
        // The template that each spawn makes for its records, as `MapTimeLineController::SpawnMonster` does.
        const Entity source =
            MonsterFactory::CreateMonsterTemplate(row.ResId, static_cast<float>(row.ResScale) / 100, m_record);
        if (!world.Exists(source)) {
            continue;
        }
        if (const auto* body = world.Find<Rook::Fix2D::PhysicsColliderBlob>(source); body && body->Collider) {
            const Engine::Vector2 half = body->Collider->CalculateAabb({}).Extents() / 2;
            const float walk = static_cast<float>(std::max(row.SpdMonster, 0)) / 100 * world.fixedTimeStep();
            reach = std::max(reach, std::max(half.x, half.y) + Rook::Fix2D::Broadphase::kAabbMargin + walk);
        }
        MonsterFactory::MakeSpawnAhead(source, m_record, static_cast<size_t>(room));
        if (const auto* sheet = world.Find<SSR::SpriteSheetMaterial>(source)) {
            SSR::DynamicBufferManager::ReserveSlots(sheet->material, room);
        }
        world.Destroy(source);
    }
    // The whole crowd comes at once in the battle's first frame, packed on the ring far tighter than it ever stands
    // about the hero: the physics' pairs take room for those of the ring beyond its eight a body.
    MonsterFactory::ReserveForACrowd(static_cast<size_t>(room), std::max(size, DBConfig::Global::MaxMonsterLimit()),
                                     PairsOnTheRing(m_spawned, size, m_kind.radius, reach));
    // And the sheets' meshes, with the room of their slots.
    if (SSR::SpriteSheetRenderer* sprites = world.FindSystem<SSR::SpriteSheetRenderer>()) {
        sprites->PrepareSheets();
    }
    m_kindsWithRoom = static_cast<int32_t>(m_kind.monsters.size());
}

int32_t MonsterRing::KeepUp(int32_t size, Engine::Vector2 hero)
{
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    int32_t living = 0;
    world.Query<ECS::MonsterComponent>().Without<ECS::DeadTag>().ForEach(
        [&living](const ECS::MonsterComponent&) { ++living; });
    const int32_t missing = std::max(size - living, 0);
    const auto kinds = static_cast<int32_t>(m_kind.monsters.size());
    for (int32_t i = 0; i < missing; ++i) {
        const int32_t kind = m_kind.monsters[static_cast<size_t>(m_spawned) % m_kind.monsters.size()];
        const DBConfig::Monster& row = *DBConfig::Monster::Get(kind);
        const Engine::Vector2 direction = WayOut(m_spawned);
        MonsterFactory::FillMonsterInfo(m_record, row, hero + direction * m_kind.radius, direction * -1.0f, m_kind.atk,
                                        m_kind.hp, UnitCampType::unkown, nullptr, m_kind.timeLine, false, false);
        const bool first = m_kindsWithRoom < kinds;
        m_firsts.clear();
        MapTimeLineController::SpawnMonster(std::span(&m_record, 1), row, first ? &m_firsts : nullptr);
        ++m_spawned;
        // The ring stands for a stage's whole crowd, in any of its kinds: each kind's sheet, and its meshes, take room
        // for all of it with the kind's first, as a time line's row that spawns without end does, and so does the
        // table that the ring's monsters share.
        if (first) {
            const int32_t room = MonsterFactory::CrowdRoom();
            for (const Entity monster : m_firsts) {
                if (const auto* sheet = world.Find<SSR::SpriteSheetMaterial>(monster)) {
                    SSR::DynamicBufferManager::ReserveSlots(sheet->material, room);
                }
                world.ReserveLike(monster, static_cast<size_t>(room));
            }
            ++m_kindsWithRoom;
        }
    }
    return missing;
}

} // namespace Testing
