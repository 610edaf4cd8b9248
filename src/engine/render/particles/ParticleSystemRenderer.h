#pragma once

#include "engine/render/renderers/Renderer.h"

namespace Engine {

class ParticleSystem;
struct Particle;

enum class ParticleRenderMode : int32_t {
    Billboard = 0, ///< A quad that faces the camera.
    Stretch = 1,   ///< The same, drawn out along the particle's way, which is the texture's +Y.
    Mesh = 4,
};
ENGINE_ENUM(ParticleRenderMode, Billboard, Stretch, Mesh);

/// Draws the particles of its object's ParticleSystem, the oldest first, scaled by the object's world scale.
class ParticleSystemRenderer final : public Renderer {
    ENGINE_TYPE(ParticleSystemRenderer, Renderer);

public:
    void Draw(DrawList& list, const DrawView& view) override;
    std::optional<SortKey> Place(const DrawView& view) override;

    /// A quad of one particle, in the world, with what it is drawn with.
    struct ParticleQuad {
        Ref<Texture> texture;
        Quad quad;
    };
    /// The particles as quads facing along `right` and `up`, the oldest first. Meshes are left out.
    void BuildQuads(std::vector<ParticleQuad>& quads, Vector3 right, Vector3 up) const;

    /// While something else, an interface canvas, draws the particles, no camera does.
    bool drawnElsewhere() const { return m_drawnElsewhere; }
    void SetDrawnElsewhere(bool elsewhere) { m_drawnElsewhere = elsewhere; }

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    /// Billboards and meshes turn with the object, not with the camera.
    bool alignToObject = false;
    /// A stretched particle's length is its size times `lengthScale` plus its speed times `velocityScale`.
    float lengthScale = 2;
    float velocityScale = 0;
    /// Shifts the picture, in sizes.
    Vector2 pivot;
    Ref<Mesh> mesh;

protected:
    std::optional<Bounds> ContentBounds() const override;

private:
    struct Stage;

    Stage MakeStage(const ParticleSystem& system, Vector3 right, Vector3 up) const;
    /// From a unit square around the origin to the particle's place in the world.
    Matrix4x4 PoseOf(const Particle& particle, const Stage& stage) const;

    bool m_drawnElsewhere = false;
};

} // namespace Engine
