/*
 * Collects quads in drawing order and groups neighbours of one texture into runs, which together
 * cover the quads without gaps.
 */
#include "engine/ui/canvas/QuadMesh.h"

#include <algorithm>
#include <bit>

namespace Engine {

void QuadMesh::Clear()
{
    m_quads.clear();
    m_runs.clear();
}

void QuadMesh::Reserve(size_t quads, size_t runs)
{
    if (quads > m_quads.capacity()) {
        // Asking for 5 takes room for 8.
        m_quads.reserve(std::bit_ceil(quads));
    }
    if (runs > m_runs.capacity()) {
        m_runs.reserve(std::bit_ceil(runs));
    }
}

void QuadMesh::Add(Ref<Texture> texture, const Quad& quad)
{
    // Only the last run is compared, which keeps the drawing order: textures A, A, B, A give the
    // runs 0-2, 2-3 and 3-4.
    if (m_runs.empty() || m_runs.back().texture != texture) {
        m_runs.push_back({texture, m_quads.size()});
    }
    m_quads.push_back(quad);
    m_runs.back().end = m_quads.size();
}

void QuadMesh::Add(Ref<Texture> texture, Rect place, Rect uv, Color32 color)
{
    if (place.width > 0 && place.height > 0) {
        Add(texture, MakeQuad(place, uv, color));
    }
}

Rect QuadMesh::Bounds() const
{
    if (m_quads.empty()) {
        return {};
    }
    // Starts from a real corner, so that the origin does not widen the bounds.
    Vector2 min = m_quads.front().front().position.xy();
    Vector2 max = min;
    for (const Quad& quad : m_quads) {
        for (const Vertex& corner : quad) {
            min = Min(min, corner.position.xy());
            max = Max(max, corner.position.xy());
        }
    }
    return Rect::MinMax(min, max);
}

bool QuadMesh::HasLostTexture() const
{
    // Set but gone, unlike a texture never set, which is plain white.
    return std::ranges::any_of(m_runs, [](const Run& run) { return run.texture.isSet() && !run.texture; });
}

} // namespace Engine
