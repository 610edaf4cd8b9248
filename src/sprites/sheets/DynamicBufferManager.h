#pragma once

#include "engine/entities/Entity.h"
#include "kit/base/collections/List.h"
#include "sprites/sheets/SpriteComponents.h"

/// The container of each sheet's material, in SpriteSheetManager's world, and the slots in it. Asking about a material
/// that has no container throws.
namespace SSR::DynamicBufferManager {

/// Forgets the containers, which end with their world. Ids start at 0 again.
void Clear();

bool CheckMaterial(Ref<Material> material);
int32_t GetEntityBufferID(Ref<Material> material);
Entity GetEntityBuffer(Ref<Material> material);

/// Null for an unknown id.
Ref<Material> GetMaterial(int32_t containerId);

/// Makes the material's container unless it has one, and reserves slots in it.
void GenerateBuffers(Ref<Material> material, int32_t slotCount);
void BakeUvBuffer(Ref<Material> material, std::span<const Vector4> uvs);

/// Reserves slots, the lowest free ones first, and replaces `ids` with them. A slot shows nothing until its sprite's
/// values have been copied.
void UpdateBuffers(Ref<Material> material, List<int32_t>& ids, int32_t slotCount);

/// Reserves one.
int32_t AddDynamicBuffers(Entity container);

/// Frees a slot.
void RemoveBuffer(Ref<Material> material, int32_t slot);

/// Makes room for that many slots in all in the material's container, for sprites that pile up. Nothing for a
/// material without one.
void ReserveSlots(Ref<Material> material, int32_t count);

} // namespace SSR::DynamicBufferManager
