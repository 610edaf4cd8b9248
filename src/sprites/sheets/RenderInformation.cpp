/*
 * Turns a container's slots into GPU buffers for an indirect, instanced draw. LiveSlots checks
 * that the sheet can be drawn and returns views that end at its last live slot; UpdateBuffers
 * uploads those views, binds them to the material and writes the instance count. The GPU buffers
 * are kept from call to call and replaced when they become too small, until DestroyBuffers ends
 * them.
 */
#include "sprites/sheets/RenderInformation.h"

#include "engine/entities/EntityStore.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "sprites/sheets/SpriteSheetCache.h"

namespace SSR {

namespace {

constexpr int32_t kFirstCapacity = 256;

struct ShaderPropertyId {
    PropertyId uvBuffer = PropertyIdOf("uvBuffer");
    PropertyId indexBuffer = PropertyIdOf("indexBuffer");
    PropertyId matrixBuffer = PropertyIdOf("matrixBuffer");
    PropertyId scaleBuffer = PropertyIdOf("scaleBuffer");
    PropertyId colorsBuffer = PropertyIdOf("colorsBuffer");
    PropertyId partBuffer = PropertyIdOf("partBuffer");
};

constexpr Vector4 kWholeFrame(0, 0, 1, 1);

template <class T>
void SetComputeBuffer(Material& material, PropertyId id, Ref<GpuBuffer>& buffer, std::span<const T> data)
{
    const auto count = static_cast<int32_t>(data.size());
    if (!buffer || buffer->count() < count) {
        // At least doubling keeps replacements rare while a sheet grows. A buffer of 256 that must
        // take 300 becomes 512; one that must take 600 becomes 600.
        const int32_t capacity = std::max(count, buffer ? 2 * buffer->count() : kFirstCapacity);
        DestroyNow(std::exchange(buffer, Create<GpuBuffer>(capacity, sizeof(T))));
    }
    buffer->SetData(data);
    // Bound on each call, since a replaced buffer is a new object and the material would still
    // refer to the old one.
    material.SetBuffer(id, buffer);
}

} // namespace

RenderInformation::RenderInformation(Ref<Material> material, Entity bufferEntity, std::vector<Vector4> visibleParts)
    : m_material(material),
      m_bufferEntity(bufferEntity),
      m_spriteCount(SpriteSheetCache::GetLength(material)),
      m_visibleParts(std::move(visibleParts))
{
    // There must be one part for each frame. Any other number, such as the default empty list for
    // a sheet with sprites, falls back to whole frames. The max keeps a negative sprite count from
    // turning into a huge size.
    if (std::ssize(m_visibleParts) != m_spriteCount) {
        m_visibleParts.assign(static_cast<size_t>(std::max(m_spriteCount, 0)), kWholeFrame);
    }
}

std::optional<SheetSlots> RenderInformation::LiveSlots(const EntityStore& store) const
{
    const auto* uvs = store.Find<UvBuffer>(m_bufferEntity);
    // Until all its UVs are baked, a sheet counts as having nothing to draw.
    if (!m_material || !uvs || uvs->size() != m_spriteCount) {
        return std::nullopt;
    }
    // GenerateBuffers creates the slot buffers on the same entity as the UvBuffer, so finding that
    // one stands for the others.
    const SpriteIndexBuffer& indices = *store.Find<SpriteIndexBuffer>(m_bufferEntity);
    const std::span<const int32_t> frames = indices.items();
    size_t count = frames.size();
    // Only free slots at the end are cut off. Those between live ones stay, because a slot's
    // number is its place in each array: frames 4, -1, 2, -1, -1 give a count of 3.
    while (count > 0 && frames[count - 1] < 0) {
        --count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return SheetSlots{.uvs = uvs->items(),
                      .visibleParts = m_visibleParts,
                      .frames = frames.first(count),
                      .matrices = store.Find<MatrixBuffer>(m_bufferEntity)->items().first(count),
                      .scales = store.Find<SpriteScaleBuffer>(m_bufferEntity)->items().first(count),
                      .colors = store.Find<SpriteColorBuffer>(m_bufferEntity)->items().first(count),
                      .room = indices.capacity()};
}

int32_t RenderInformation::SlotRoom(const EntityStore& store) const
{
    const SpriteIndexBuffer* indices = store.Find<SpriteIndexBuffer>(m_bufferEntity);
    return indices ? indices->capacity() : 0;
}

Ref<GpuBuffer> RenderInformation::UpdateBuffers(const SheetSlots& slots)
{
    // The ids are looked up once, on the first call, and shared by all sheets.
    static const ShaderPropertyId ids;
    SetComputeBuffer(*m_material, ids.uvBuffer, m_uvBuffer, slots.uvs);
    SetComputeBuffer(*m_material, ids.indexBuffer, m_indexBuffer, slots.frames);
    SetComputeBuffer(*m_material, ids.matrixBuffer, m_matrixBuffer, slots.matrices);
    SetComputeBuffer(*m_material, ids.scaleBuffer, m_scaleBuffer, slots.scales);
    SetComputeBuffer(*m_material, ids.colorsBuffer, m_colorsBuffer, slots.colors);
    SetComputeBuffer(*m_material, ids.partBuffer, m_partBuffer, slots.visibleParts);
    // Free slots between live ones are counted as instances too; they are uploaded with their
    // negative frame index.
    return SetInstanceCount(static_cast<uint32_t>(slots.frames.size()));
}

Ref<GpuBuffer> RenderInformation::SetInstanceCount(uint32_t count)
{
    if (!m_argsBuffer) {
        m_argsBuffer = Create<GpuBuffer>(1, sizeof(IndirectArguments));
    }
    const IndirectArguments args{.indexCount = SpriteIndexCount, .instanceCount = count};
    m_argsBuffer->SetData(std::span(&args, 1));
    return m_argsBuffer;
}

void RenderInformation::DestroyBuffers()
{
    for (const auto buffer :
         {m_uvBuffer, m_indexBuffer, m_matrixBuffer, m_scaleBuffer, m_colorsBuffer, m_partBuffer, m_argsBuffer}) {
        DestroyNow(buffer);
    }
}

} // namespace SSR
