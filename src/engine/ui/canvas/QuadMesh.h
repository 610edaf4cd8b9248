#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/render/meshes/Vertex.h"

#include <span>
#include <vector>

namespace Engine {

class Texture;

/// What a graphic draws: four-cornered faces in its own space, the later over the earlier.
class QuadMesh {
public:
    /// Neighbouring quads that share a texture. A null texture is plain white.
    struct Run {
        Ref<Texture> texture;
        size_t begin = 0;
        size_t end = 0;
    };

    /// Keeps the room of the quads and runs.
    void Clear();
    /// Takes room for at least so many quads and runs in all, by powers of two as they would grow: a mesh that
    /// outgrows its room grows once, rather than step by step as its quads come.
    void Reserve(size_t quads, size_t runs);
    void Add(Ref<Texture> texture, const Quad& quad);

    /// An empty place adds nothing.
    void Add(Ref<Texture> texture, Rect place, Rect uv, Color32 color);

    std::span<Quad> quads() { return m_quads; }
    std::span<const Quad> quads() const { return m_quads; }
    std::span<const Run> runs() const { return m_runs; }

    Rect Bounds() const;
    bool HasLostTexture() const;

private:
    std::vector<Quad> m_quads;
    std::vector<Run> m_runs;
};

} // namespace Engine
