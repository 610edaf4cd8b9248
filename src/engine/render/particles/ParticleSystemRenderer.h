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
};

} // namespace Engine
