#pragma once

#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/ui/canvas/Graphic.h"

#include <vector>

namespace Engine {

/// Draws the particle systems on and below its node on the interface's canvas, where the node stands in the hierarchy:
/// over what comes before it and under what comes after, clipped by the masks above it. Their own renderers are then
/// seen by no camera, and one that is disabled hides its system here too. Systems draw in the order of their renderers'
/// sorting orders, then of the hierarchy. Billboards and stretched particles show; meshes do not.
///
/// Its node may be a plain one, as an effect's root is. An effect made in world units needs `scale`, canvas units to a
/// world unit, about the node's origin. It takes no pointers unless told to, and only on an interface node.
class UIParticle final : public Graphic {
    ENGINE_TYPE(UIParticle, Graphic);

public:
    /// More particle systems than an interface's effect holds.
    static constexpr size_t kSystemsRoom = 8;

    UIParticle();

    float scale() const { return m_scale; }
    void SetScale(float scale) { Change(m_scale, scale); }

    /// Finds its systems and takes the room of their particles' quads in its mesh, as its first drawing would: for an
    /// effect kept in a pool for a moment when the heap would cost, once its systems have woken.
    void MakeRoom();

    bool needsRect() const override { return false; }
    float PreferredLength(int32_t) override { return 0; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;
    void OnChildrenChanged() override { m_isCollected = false; }
    void BuildMesh(QuadMesh& mesh, Rect rect, float pixelsPerUnit) override;

private:
    /// Finds the renderers below, in their drawing order, and takes them from the cameras.
    void Collect();
    /// Takes the renderers found from the cameras, or gives them back.
    void Lend(bool drawnHere);

    float m_scale = 1;
    std::vector<Ref<ParticleSystemRenderer>> m_renderers;
    /// One renderer's quads at a time, kept from one build to the next: a playing effect builds at every frame.
    std::vector<ParticleSystemRenderer::ParticleQuad> m_quads;
    bool m_isCollected = false;
    /// Whether the renderers were found while this was awake and enabled, with every system below awake and holding
    /// its renderer: an effect played again from its pool then draws the same ones without looking for them again.
    bool m_isCollectedAwake = false;
    bool m_hadParticles = false;
};

} // namespace Engine
