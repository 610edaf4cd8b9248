#include "support/game/CrowdedStage.h"

#include "engine/render/cameras/FollowCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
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
        MonsterFactory::MakeSpawnAhead(source, m_record, static_cast<size_t>(room));
        if (const auto* sheet = world.Find<SSR::SpriteSheetMaterial>(source)) {
            SSR::DynamicBufferManager::ReserveSlots(sheet->material, room);
        }
        world.Destroy(source);
    }
    MonsterFactory::ReserveForACrowd(static_cast<size_t>(room), std::max(size, DBConfig::Global::MaxMonsterLimit()));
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
        const float angle = static_cast<float>(m_spawned) * kGoldenAngle;
        const Engine::Vector2 direction(std::cos(angle), std::sin(angle));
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
