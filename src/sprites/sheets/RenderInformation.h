#pragma once

#include "engine/entities/Entity.h"
#include "sprites/sheets/SpriteComponents.h"

#include <optional>

namespace Engine {
class EntityStore;
class GpuBuffer;
} // namespace Engine

namespace SSR {

/// A container's arrays, up to its last live slot. Good until the next structural change or reservation.
struct SheetSlots {
    std::span<const Vector4> uvs;
    /// For each frame, the part of its quad that shows anything, as fractions: left, bottom, width, height.
    std::span<const Vector4> visibleParts;
    std::span<const int32_t> frames;
    std::span<const Vector4> matrices;
    std::span<const Vector4> scales;
    std::span<const Vector4> colors;
    /// How many slots the sheet has room for before its lists grow.
    int32_t room = 0;
};

/// What the renderer keeps of one sheet. The GPU buffers are made when it is first drawn as instances.
class RenderInformation {
public:
    /// The indices of the strip that each instance draws.
    static constexpr uint32_t SpriteIndexCount = 24;

    RenderInformation(Ref<Material> material, Entity bufferEntity, std::vector<Vector4> visibleParts = {});

    Ref<Material> materialRef() const { return m_material; }

    /// Nothing when there is nothing to draw, or the material or the container is gone.
    std::optional<SheetSlots> LiveSlots(const EntityStore& store) const;
    /// How many slots the sheet has room for before its lists grow, whether any is live or not; 0 when the container is
    /// gone.
    int32_t SlotRoom(const EntityStore& store) const;

    /// Uploads the slots, binds them to the material, and returns the arguments of the draw.
    Ref<GpuBuffer> UpdateBuffers(const SheetSlots& slots);

    void DestroyBuffers();

private:
    Ref<GpuBuffer> SetInstanceCount(uint32_t count);

    Ref<Material> m_material;
    Entity m_bufferEntity;
    int32_t m_spriteCount;
    std::vector<Vector4> m_visibleParts;

    Ref<GpuBuffer> m_uvBuffer;
    Ref<GpuBuffer> m_indexBuffer;
    Ref<GpuBuffer> m_matrixBuffer;
    Ref<GpuBuffer> m_scaleBuffer;
    Ref<GpuBuffer> m_colorsBuffer;
    Ref<GpuBuffer> m_partBuffer;
    Ref<GpuBuffer> m_argsBuffer;
};

} // namespace SSR
