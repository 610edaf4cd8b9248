/*
 * Keeps a table of materials with their container entities, and hands out slots in the four
 * parallel buffers of each container. GenerateBuffers adds the table entry and reserves first
 * slots through UpdateBuffers; each reservation ends in TakeSlot, and RemoveBuffer makes a slot
 * available to it again. The table holds entities of a world that it does not own, so Clear has to
 * go with the end of that world.
 */
#include "sprites/sheets/DynamicBufferManager.h"

#include "engine/core/Service.h"
#include "engine/entities/EntityWorld.h"
#include "sprites/sheets/SpriteSheetManager.h"

#include <algorithm>
#include <type_traits>

namespace SSR::DynamicBufferManager {

namespace {

struct Container {
    Ref<Material> material;
    Entity entity;
};

/// A container's id is its place here. A battle has a few dozen.
struct Containers : std::vector<Container> {};

EntityWorld& world()
{
    return SpriteSheetManager::EntityManager();
}

// Resets the slot in all four buffers, so that a reused slot carries nothing over from its last
// sprite. The slot must already exist in each of them.
void WriteSlot(Entity container, int32_t slot, int32_t frame)
{
    world().Edit<SpriteIndexBuffer>(container)[slot] = frame;
    world().Edit<MatrixBuffer>(container)[slot] = {};
    world().Edit<SpriteColorBuffer>(container)[slot] = {};
    world().Edit<SpriteScaleBuffer>(container)[slot] = {};
}

/// Takes the lowest free slot from `first` on.
int32_t TakeSlot(Entity container, int32_t first)
{
    SpriteIndexBuffer& frames = world().Edit<SpriteIndexBuffer>(container);
    // With frames 5, kFreeSlot, 7, a search from 0 gives slot 1, and one from 2 gives 3, the size,
    // which makes the lists grow. `first` may be at most the size.
    const auto slot = static_cast<int32_t>(std::find(frames.begin() + first, frames.end(), kFreeSlot) - frames.begin());
    if (slot == frames.size()) {
        // The four lists grow together, because one slot number indexes them all.
        frames.Add({});
        world().Edit<MatrixBuffer>(container).Add({});
        world().Edit<SpriteColorBuffer>(container).Add({});
        world().Edit<SpriteScaleBuffer>(container).Add({});
    }
    WriteSlot(container, slot, 0);
    return slot;
}

} // namespace

void Clear()
{
    Service<Containers>().clear();
}

bool CheckMaterial(Ref<Material> material)
{
    return std::ranges::count(Service<Containers>(), material, &Container::material) > 0;
}

int32_t GetEntityBufferID(Ref<Material> material)
{
    const Containers& containers = Service<Containers>();
    const auto found = std::ranges::find(containers, material, &Container::material);
    if (found == containers.end()) {
        throw std::out_of_range("The material has no sprite container");
    }
    return static_cast<int32_t>(found - containers.begin());
}

Entity GetEntityBuffer(Ref<Material> material)
{
    return Service<Containers>()[GetEntityBufferID(material)].entity;
}

Ref<Material> GetMaterial(int32_t containerId)
{
    const Containers& containers = Service<Containers>();
    // The cast turns a negative id into a huge number, so one comparison rejects both ends of the
    // range.
    return static_cast<size_t>(containerId) < containers.size() ? containers[containerId].material : nullptr;
}

void GenerateBuffers(Ref<Material> material, int32_t slotCount)
{
    if (!CheckMaterial(material)) {
        Containers& containers = Service<Containers>();
        // Read before the push, so the id equals the index of the new entry: 0 for the first
        // container, 1 for the second.
        const EntityIDComponent id{static_cast<int32_t>(containers.size())};
        containers.push_back(
            {material, world().Create(SpriteIndexBuffer(), MatrixBuffer(), SpriteColorBuffer(), SpriteScaleBuffer(),
                                      SpriteSheetMaterial{material}, UvBuffer(), id)});
    }
    // The numbers are dropped, but the slots stay reserved. For a material that already has its
    // container, these are further slots on top of those taken.
    List<int32_t> reserved;
    UpdateBuffers(material, reserved, slotCount);
}

void BakeUvBuffer(Ref<Material> material, std::span<const Vector4> uvs)
{
    // Adds to what is there, so a container is baked once: LiveSlots yields nothing when the
    // number of UVs differs from the sheet's sprite count.
    UvBuffer& buffer = world().Edit<UvBuffer>(GetEntityBuffer(material));
    for (const Vector4& uv : uvs) {
        buffer.Add(uv);
    }
}

void UpdateBuffers(Ref<Material> material, List<int32_t>& ids, int32_t slotCount)
{
    const Entity container = GetEntityBuffer(material);
    ids.Clear();
    // Each search resumes behind the slot just taken, so one pass serves the whole request. With
    // four slots, of which 1 and 3 are free, a request for three gives 1, 3 and the new slot 4.
    for (int32_t slot = 0; ids.Count() < slotCount; ++slot) {
        slot = TakeSlot(container, slot);
        ids.Add(slot);
    }
}

int32_t AddDynamicBuffers(Entity container)
{
    return TakeSlot(container, 0);
}

void RemoveBuffer(Ref<Material> material, int32_t slot)
{
    // The lists do not shrink, so the numbers of the other slots stay valid.
    WriteSlot(GetEntityBuffer(material), slot, kFreeSlot);
}

void ReserveSlots(Ref<Material> material, int32_t count)
{
    // GetEntityBuffer would throw for such a material.
    if (!CheckMaterial(material)) {
        return;
    }
    const Entity container = GetEntityBuffer(material);
    // Each is looked at first without opening it for writing, which would tell the draw that it changed.
    const auto reserve = [&]<class Buffer>(std::type_identity<Buffer>) {
        if (world().Read<Buffer>(container).capacity() < count) {
            world().Edit<Buffer>(container).Reserve(count);
        }
    };
    reserve(std::type_identity<SpriteIndexBuffer>());
    reserve(std::type_identity<MatrixBuffer>());
    reserve(std::type_identity<SpriteColorBuffer>());
    reserve(std::type_identity<SpriteScaleBuffer>());
}

} // namespace SSR::DynamicBufferManager
