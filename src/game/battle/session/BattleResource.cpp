/*
 * Turns scene templates into prototype entities and template units, and makes the battle's sprites
 * and units by cloning them. Loaded assets are cached by path, prototypes and template units by
 * path and scale. Conversion happens on the first request for a key; later requests find the
 * stored result. Some getters only clone, so the matching create call must have come before them.
 * ClearAll releases the assets and ends the template units.
 */
#include "game/battle/session/BattleResource.h"

#include "engine/animation/Animator.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityConversion.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/combat/BattlefieldItem.h"
#include "game/units/MissileUnit.h"
#include "game/units/Unit.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "sprites/sheets/SpriteAuth.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteSheetManager.h"

#include <fmt/format.h>
#include <iterator>
#include <utility>

namespace TansyGame {

ENGINE_REGISTER(BattleResource) {}

using ECS::GameWorld;
using Rook::Fix2D::Position2D;

namespace {

using ECS::BattleWorld;

/// An item's row gives its picture's size in percent.
float BattlefieldItemScale(const DBConfig::BattlefieldItem& item)
{
    // A row value of 150 gives a scale of 1.5.
    return static_cast<float>(item.Scale) / 100;
}

Ref<SceneObject> TemplateAt(std::string_view path)
{
    const HandleRef<AssetReference> reference = BattleResource::TryGetAsset<SceneObject>(path);
    return reference ? reference->As<SceneObject>() : nullptr;
}

Ref<SceneObject> Child(const Ref<SceneObject>& root, std::string_view name)
{
    const Ref<Transform> child = root->transform()->Find(name);
    return child ? child->sceneObject() : nullptr;
}

} // namespace

std::string BattleResource::GetSoureceEntityKey(std::string_view path, float scale)
{
    std::string key;
    WriteSoureceEntityKey(key, path, scale);
    return key;
}

// Writes into the caller's string, so a lookup can reuse the capacity of a kept buffer. The scale
// enters as whole hundredths, cut off: `a/b` at 1.5 gives `a/b_150`, and 1.504 gives the same key
// and so shares the prototype.
void BattleResource::WriteSoureceEntityKey(std::string& key, std::string_view path, float scale)
{
    const float hundredths = scale * 100;
    // Casting a float outside the range of int32 is undefined, so such scales become 0. NaN fails
    // both comparisons and becomes 0 as well.
    const auto truncated =
        hundredths > -2147483648.0f && hundredths < 2147483648.0f ? static_cast<int32_t>(hundredths) : 0;
    key.clear();
    fmt::format_to(std::back_inserter(key), "{}_{}", path, truncated);
}

// A function-local static, built on first use and shared by the static lookups.
Dictionary<std::string, HandleRef<AssetReference>>& BattleResource::assetCache()
{
    static Dictionary<std::string, HandleRef<AssetReference>> cache;
    return cache;
}

// The returned handle belongs to the cache, and ClearAll releases it. The key is the path alone,
// so a path has to be requested with the same type each time.
HandleRef<AssetReference> BattleResource::TryGetAsset(std::string_view path, const Type& type)
{
    if (path.empty()) {
        return nullptr;
    }
    const std::string key(path);
    if (const HandleRef<AssetReference>* cached = assetCache().Find(key); cached && *cached) {
        return *cached;
    }
    HandleRef<AssetReference> reference = AssetLoader::LoadGeneric(path, &type);
    // A handle without an object is given back and not cached, so a later request tries to load
    // again.
    if (!reference || !reference->object()) {
        AssetLoader::ReleaseAssetHandle(reference);
        return nullptr;
    }
    assetCache().Set(key, reference);
    return reference;
}

// Forgets the prototypes and template units but leaves the loaded assets in their cache.
void BattleResource::Init()
{
    m_soureceEntity.Clear();
    m_soureceUnitEntity.Clear();
}

void BattleResource::CacheAllDropItemEntity()
{
    // The returned entities are not needed here: creating them stores the prototypes that
    // GetNewItemEntity later clones, as it does not create missing ones itself.
    for (const Row<DBConfig::BattlefieldItem>& item : DBConfig::BattlefieldItem::GetAll()) {
        TryCreateItemEntity(*item);
    }
    ULogFile::sharedInstance().Log("缓存掉落资源");
}

Entity BattleResource::TryCreateSpriteEntity(std::string_view path, float scale)
{
    // Looked up before TemplateAt is called, so a hit does not touch the asset at all.
    WriteSoureceEntityKey(m_lookupKey, path, scale);
    if (const Entity* stored = m_soureceEntity.Find(m_lookupKey)) {
        return *stored;
    }
    return TryCreateSpriteEntity(path, scale, TemplateAt(path));
}

Entity BattleResource::TryCreateSpriteEntity(std::string_view path, float scale, Ref<SceneObject> sceneTemplate)
{
    WriteSoureceEntityKey(m_lookupKey, path, scale);
    if (const Entity* stored = m_soureceEntity.Find(m_lookupKey)) {
        return *stored;
    }
    // The kept buffer is overwritten by every lookup, so the key is copied before the conversion
    // runs.
    const std::string key = m_lookupKey;
    // A null entity is returned without being stored, so the same path can still succeed later.
    if (!sceneTemplate || !sceneTemplate->GetComponent<SSR::SpriteAuth>()) {
        return Entity{};
    }
    // The scale must be on the template before it is converted. The template is shared between
    // scales and keeps the last one set, so each conversion sets its own.
    sceneTemplate->transform()->SetLocalScale(Vector3(scale, scale, scale));
    EntityWorld& world = BattleWorld();
    const Entity prototype = EntityConversion::Convert(world, sceneTemplate);
    world.Add<ECS::SpriteSrcTag>(prototype);
    m_soureceEntity.Add(key, prototype);
    return prototype;
}

// Gives the caller a prototype that can be altered without affecting the shared one. It is not
// entered in the map, so the caller has to keep the entity.
Entity BattleResource::CreateOwnSpriteEntity(std::string_view path, float scale)
{
    const Entity shared = TryCreateSpriteEntity(path, scale);
    if (shared.IsNull()) {
        return shared;
    }
    EntityWorld& world = BattleWorld();
    const Entity own = world.Clone(shared);
    world.Add<PrototypeTag>(own);
    return own;
}

// Clones only what is already stored; a path and scale not created before yield a null entity.
Entity BattleResource::GetNewSpriteEntity(std::string_view path, float scale) const
{
    WriteSoureceEntityKey(m_lookupKey, path, scale);
    const Entity* prototype = m_soureceEntity.Find(m_lookupKey);
    return prototype ? CloneSpriteEntity(*prototype) : Entity{};
}

Entity BattleResource::TryCreateItemEntity(const DBConfig::BattlefieldItem& item)
{
    return TryCreateSpriteEntity(item.Model, BattlefieldItemScale(item));
}

Entity BattleResource::GetNewItemEntity(const DBConfig::BattlefieldItem& item) const
{
    return GetNewSpriteEntity(item.Model, BattlefieldItemScale(item));
}

Entity BattleResource::CloneSpriteEntity(Entity prototype)
{
    EntityWorld& world = BattleWorld();
    if (!world.Exists(prototype) || !world.Has<SSR::SpriteIndex>(prototype)) {
        ULogFile::sharedInstance().LogError(kNotASpriteLine);
        return Entity{};
    }
    const Entity clone = world.Clone(prototype);
    SSR::SpriteSheetManager::Bind(clone);
    return clone;
}

// Returns the stored template itself, not a fresh unit. It is disabled and shared by later
// callers, who get usable units from CloneUnit.
Shared<Unit> BattleResource::GetOrCreateUnit(std::string_view path, float scale, int32_t cfgId,
                                             bool updatePositionByEcs, const UnitMaker& make)
{
    // A template at hand is found through the kept key, without a copy of it.
    WriteSoureceEntityKey(m_lookupKey, path, scale);
    if (const Shared<Unit>* stored = m_soureceUnitEntity.Find(m_lookupKey)) {
        return *stored;
    }
    const std::string key = m_lookupKey;
    Shared<Unit> unit = SpawnUnit(path, scale, cfgId, updatePositionByEcs, make);
    if (!unit || !unit->go()) {
        return nullptr;
    }
    EntityWorld& world = BattleWorld();
    // Disabling the entities and the scene object keeps the template out of the running battle.
    // Without a separate collider both entity calls concern the same entity.
    world.SetEnabled(unit->entity(), false);
    world.SetEnabled(unit->positionEntity(), false);
    unit->go()->SetActive(false);
    m_soureceUnitEntity.Add(key, unit);
    return unit;
}

// Builds a unit from the template's children: the physics child becomes its entity and the body
// child its visible model, and both are required. An optional collider child becomes a separate
// entity that carries the position.
Shared<Unit> BattleResource::SpawnUnit(std::string_view path, float scale, int32_t cfgId, bool updatePositionByEcs,
                                       const UnitMaker& make)
{
    const Ref<SceneObject> unitTemplate = TemplateAt(path);
    if (!unitTemplate) {
        return nullptr;
    }
    const Ref<SceneObject> body = Child(unitTemplate, BODY);
    const Ref<SceneObject> physics = Child(unitTemplate, PHYSICS);
    const Ref<SceneObject> collider = Child(unitTemplate, COLLIDER);
    if (!body || !physics) {
        return nullptr;
    }
    // Set before the conversion and the copy below, since both start from these template objects.
    physics->transform()->SetLocalScale(Vector3(scale, scale, scale));
    body->transform()->SetLocalScale(Vector3(scale, scale, scale));

    EntityWorld& world = BattleWorld();
    const std::string key = GetSoureceEntityKey(path, scale);
    Entity prototype;
    // A prototype already stored for this path and scale is reused, so a further spawn only clones
    // it.
    if (const Entity* stored = m_soureceEntity.Find(key)) {
        prototype = *stored;
    } else {
        prototype = EntityConversion::Convert(world, physics);
        m_soureceEntity.Add(key, prototype);
    }
    const Entity entity = world.Clone(prototype);
    world.Add<ECS::UnitSrcTag>(entity);

    const Ref<SceneObject> model = Clone(body);
    // The copy is made from the body child, so it is given the name of the whole template.
    model->SetName(unitTemplate->name());
    Shared<Unit> unit = make();
    unit->Init(entity, model->transform(), cfgId);

    Entity positionEntity = entity;
    if (collider) {
        positionEntity = world.Clone(EntityConversion::Convert(world, collider));
    }
    if (updatePositionByEcs) {
        world.Add<ECS::UpdateUnitPositionComponent>(positionEntity);
        world.Add(positionEntity, ECS::FaceDirComponent{.value = Vector2(0, 0),
                                                        .offset = Vector2(0, 0),
                                                        .faceTo = 0,
                                                        .lockState = ECS::FaceDirComponent::Lock});
    }
    // Added to whichever entity carries the position, the collider's or the unit's own, starting
    // at the origin.
    world.Add(positionEntity, Position2D(Vector2(0, 0)));
    // Init was given the physics entity. With a collider the two are linked and the unit is told
    // to take its position from the collider's entity instead.
    if (positionEntity != entity) {
        GameWorld& game = GameWorld::sharedInstance();
        game.AddLayerTagToEntity(positionEntity, PhysicsDef::Layer::Player_Collider);
        game.LinkToEntity(entity, positionEntity, Vector2(0, 0));
        unit->ResetPositionEntity(positionEntity);
    }
    return unit;
}

// Does early the part of a clone that needs no entity. The result is either finished by CloneUnit
// or, if it is not wanted, handed to LetGo.
UnitAhead BattleResource::CloneAhead(const Shared<Unit>& src, const UnitMaker& make)
{
    if (!src || !src->trans()) {
        return {};
    }
    // The template's object is inactive, and so is its copy, which wakes only as its unit is set up. Its animators find
    // their clips' targets now, where their first step did in the frame in which the unit came.
    const Ref<SceneObject> model = Clone(src->go());
    // Inactive components have to be included, because the whole copy is inactive at this point.
    for (const Ref<Engine::Animator>& animator :
         model->GetComponentsInChildren<Engine::Animator>(Engine::Inactive::Include)) {
        animator->Bind();
    }
    Shared<Unit> unit = make();
    unit->PrepareFor(model->transform());
    return {.unit = std::move(unit), .model = model};
}

void BattleResource::LetGo(UnitAhead& ahead)
{
    if (ahead.model) {
        DestroyNow(ahead.model);
    }
    // Emptying the record makes a second call harmless and keeps it from being taken for a ready
    // clone.
    ahead = {};
}

// An `ahead` record must come from the same `src` and a matching `make`; neither is checked.
// Without one, the model and unit are made here.
Shared<Unit> BattleResource::CloneUnit(const Shared<Unit>& src, int32_t cfgId, const UnitMaker& make, UnitAhead* ahead)
{
    if (!src || !src->trans()) {
        return nullptr;
    }
    EntityWorld& world = BattleWorld();
    // A clone made ahead of this template is finished rather than made anew: its model's copy and its unit, some 50
    // allocations in the frame in which a shrine came.
    UnitAhead made;
    if (ahead && *ahead) {
        // Takes the record over and leaves the caller's empty, so a later LetGo cannot destroy the
        // model that is now in use.
        made = std::exchange(*ahead, {});
    }
    const Ref<SceneObject> model = made ? made.model : Clone(src->go());
    src->go()->SetActive(false);
    model->SetActive(true);

    // The template is enabled only while it is being cloned, so the instance starts enabled and
    // the template goes back to being dormant.
    const auto instantiate = [&world](Entity templateEntity) {
        world.SetEnabled(templateEntity, true);
        const Entity instance = world.Clone(templateEntity);
        world.SetEnabled(templateEntity, false);
        return instance;
    };
    Shared<Unit> unit = made ? made.unit : make();
    unit->Init(instantiate(src->entity()), model->transform(), cfgId);
    const Entity templatePosition = src->positionEntity();
    // When the template uses one entity for both roles, the clone made above already carries the
    // position, and a second one would belong to nothing.
    if (templatePosition != src->entity() && !templatePosition.IsNull()) {
        const Entity position = instantiate(templatePosition);
        unit->ResetPositionEntity(position);
        GameWorld::sharedInstance().LinkToEntity(unit->entity(), position, Vector2(0, 0));
    }
    return unit;
}

void BattleResource::ClearAll()
{
    // The handles are released one by one before the map is emptied, while they can still be
    // reached.
    for (auto& [path, reference] : assetCache()) {
        AssetLoader::ReleaseAssetHandle(reference);
    }
    assetCache().Clear();
    m_soureceEntity.Clear();
    // The loop may end units whose teardown reaches this object: it walks a list of its own.
    const List<Shared<Unit>> units = m_soureceUnitEntity.Values();
    // Emptied before the units end, so a lookup made during their teardown does not find a unit
    // that is being ended.
    m_soureceUnitEntity.Clear();
    for (const Shared<Unit>& unit : units) {
        // Missiles are ended through Dispose, other units through UnInit.
        if (const Shared<MissileUnit> missile = unit.As<MissileUnit>()) {
            missile->Dispose();
        } else {
            unit->UnInit();
        }
    }
}

} // namespace TansyGame
