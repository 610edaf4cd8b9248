#pragma once

#include "engine/entities/EntitySystem.h"
#include "sprites/sheets/SpriteComponents.h"

namespace Engine {
class Mesh;
}

namespace GOUtility {
class GOU_BatchQuadRenderer;
}

namespace SSR {

/// Draws every bound sprite, with a draw call a sheet: as instances where the device allows, or else as quads that it
/// builds.
class SpriteSheetRenderer final : public EntitySystem {
public:
    /// Decided from the device at the first call of a run. On a phone it takes Vulkan.
    static bool useGPUInstancing();
    static void SetUseGPUInstancing(bool instancing);

    /// A debugging aid: the instances are uploaded but not drawn.
    static void SetDisableDrawMeshInstancedIndirect(bool disabled);

    /// Makes the draw group of every sheet recorded so far, with a mesh and its renderer, hidden, in the renderer that
    /// builds quads, so that a sheet whose first sprites come in the middle of play (a kind minutes in, a skill's
    /// missiles) finds it made. Nothing where sprites are drawn as instances.
    void PrepareSheets();

private:
    void OnUpdate() override;
    void OnDestroy() override;

    void DrawWithGPUInstances();
    void UpdateCPUMeshRenderers();
    GOUtility::GOU_BatchQuadRenderer& PrepareCPURenderer();

    Ref<Mesh> m_gpuSpriteMesh;
    Ref<GOUtility::GOU_BatchQuadRenderer> m_cpuRenderer;
    Vector2 m_cameraPos;
};

} // namespace SSR
