/*
 * Makes an entity a sprite by joining a sheet's material, its container of slots and its render
 * record, which is kept here. Instantiate records the sheet if needed and puts the material on the
 * entity; Bind then reads that material to find the container and take a slot. Both forms of
 * DestroyEntity give the slot back first, while the entity's BufferHook can still be read.
 */
#include "sprites/sheets/SpriteSheetManager.h"

#include "engine/core/Service.h"
#include "engine/entities/EntityWorld.h"
#include "engine/entities/EntityWorlds.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "sprites/sheets/DynamicBufferManager.h"

namespace SSR::SpriteSheetManager {

namespace {

struct State {
    // Weak, so that this does not keep the world alive; once it has ended, EntityManager falls
    // back to the default world.
    Weak<EntityWorld> world;
    std::vector<RenderInformation> renderInformation;
};

template <class... T>
void EnsureAll(Entity entity)
{
    (EntityManager().Ensure<T>(entity), ...);
}

} // namespace

void SetWorld(Shared<EntityWorld> world)
{
    Service<State>().world = world;
}

EntityWorld& EntityManager()
{
    const Shared<EntityWorld> world = Service<State>().world.Lock();
    return world ? *world : *Service<EntityWorlds>().defaultWorld();
}

Entity Instantiate(Entity entity, SheetFrames sprites, const std::function<void(EntityWorld&, Entity)>& fill,
                   const std::string& name, int32_t sortingOrder, bool bind)
{
    EnsureAll<Rook::Fix2D::Position2D, Rook::Fix2D::Rotation2D, Scale2D, SpriteIndex, SpriteSheetAnimation,
              SpriteSheetMaterial, SpriteSheetColor, SpriteMatrix, SpriteSheetScale>(entity);
    // A name recorded with other frames or another order also gets here, and BakeSprites then
    // throws.
    if (!SpriteSheetCache::Holds(name, sprites, sortingOrder)) {
        RecordSpriteSheet(sprites, name, sortingOrder, 0);
    }
    EntityManager().Set(entity, SpriteSheetMaterial{SpriteSheetCache::GetMaterial(name)});
    if (bind) {
        Bind(entity);
    }
    // Runs last, so that its values stand and, with `bind`, it finds the BufferHook in place.
    if (fill) {
        fill(EntityManager(), entity);
    }
    return entity;
}

void RecordSpriteSheet(SheetFrames sprites, const std::string& name, int32_t sortingOrder, int32_t slotCount)
{
    // Comes first because it may throw: a refused sheet then leaves no container and no render
    // record behind.
    auto [material, uvs, visibleParts] = SpriteSheetCache::BakeSprites(sprites, name, sortingOrder);
    DynamicBufferManager::GenerateBuffers(material, slotCount);
    DynamicBufferManager::BakeUvBuffer(material, uvs);
    renderInformation().emplace_back(material, DynamicBufferManager::GetEntityBuffer(material),
                                     std::move(visibleParts));
}

void Bind(Entity entity)
{
    const Ref<Material> material = EntityManager().Get<SpriteSheetMaterial>(entity).material;
    const int32_t slot = DynamicBufferManager::AddDynamicBuffers(DynamicBufferManager::GetEntityBuffer(material));
    EntityManager().Add(entity, BufferHook{slot, DynamicBufferManager::GetEntityBufferID(material)});
}

void DestroyEntityBuffer(Entity entity)
{
    BufferHook& hook = EntityManager().Edit<BufferHook>(entity);
    if (hook.bufferID != BufferHook::kReleased) {
        // The hook holds the container's id, not the material, so the material is looked up from
        // it.
        DynamicBufferManager::RemoveBuffer(DynamicBufferManager::GetMaterial(hook.bufferEnityID), hook.bufferID);
        // Without this mark a second call would release the slot again, though another sprite may
        // hold it by then.
        hook.bufferID = BufferHook::kReleased;
    }
}

void DestroyEntity(Entity entity)
{
    DestroyEntityBuffer(entity);
    EntityManager().Destroy(entity);
}

void DestroyEntity(EntityCommands& commands, Entity entity)
{
    DestroyEntityBuffer(entity);
    commands.Destroy(entity);
}

std::vector<RenderInformation>& renderInformation()
{
    return Service<State>().renderInformation;
}

void CleanBuffers()
{
    // The list is swapped for an empty one first, so that renderInformation() no longer offers
    // records whose buffers are being destroyed.
    for (RenderInformation& record : std::exchange(renderInformation(), {})) {
        record.DestroyBuffers();
    }
}

} // namespace SSR::SpriteSheetManager
