/*
 * Rebuilds a graphic's mesh when a picture asks for it and it is marked dirty, its rectangle or
 * pixel scale differs from the last build, or a texture is lost.
 */
#include "engine/ui/canvas/Graphic.h"

#include "engine/core/Log.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"

namespace Engine {

ENGINE_REGISTER(Graphic)
{
    type.Field("color", &Graphic::m_color);
    type.Field("material", &Graphic::m_material).Optional();
    type.Field("raycastTarget", &Graphic::m_raycastTarget);
}

const QuadMesh& Graphic::UpdateMesh(float pixelsPerUnit)
{
    const Ref<RectTransform> node = rectTransform();
    const Rect rect = node ? node->rect() : Rect();
    if (m_isMeshDirty || rect != m_builtRect || pixelsPerUnit != m_builtPixelsPerUnit || m_mesh.HasLostTexture()) {
        // One counter serves all graphics, so no two builds share a revision.
        static uint64_t lastRevision = 0;
        m_mesh.Clear();
        Guard([&] { BuildMesh(m_mesh, rect, pixelsPerUnit); });
        m_meshBounds = m_mesh.Bounds();
        m_builtRect = rect;
        m_builtPixelsPerUnit = pixelsPerUnit;
        m_revision = ++lastRevision;
        // Cleared only after BuildMesh, so a mark made while building asks for no second build.
        m_isMeshDirty = false;
        if (m_mesh.HasLostTexture()) {
            // Built again at every picture until what it shows has its texture back, which may come without a note.
            SceneChanges::Note();
        }
    }
    return m_mesh;
}

} // namespace Engine
