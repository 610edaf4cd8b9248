#pragma once

#include "engine/core/SceneChanges.h"
#include "engine/ui/Widget.h"
#include "engine/ui/canvas/QuadMesh.h"

namespace Engine {

class Material;

/// What a node shows, and what pointers hit: an image or a label. A node has one at most. Its mesh is built when it is
/// first drawn and again only after a change.
class Graphic : public Widget {
    ENGINE_TYPE(Graphic, Widget);

public:
    Color color() const { return m_color; }
    void SetColor(Color color) { Change(m_color, color); }
    void SetAlpha(float alpha) { SetColor(m_color.WithAlpha(alpha)); }

    /// Null for the plain one.
    Ref<Material> material() const { return m_material; }
    void SetMaterial(Ref<Material> material)
    {
        if (std::exchange(m_material, material) != material) {
            SceneChanges::Note();
        }
    }

    /// Whether its rectangle stops pointers, however transparent it is.
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool isTarget) { m_raycastTarget = isTarget; }

    /// Whether it shows only on an interface node; one that does not takes its place from a plain transform, and no
    /// pointers.
    virtual bool needsRect() const { return true; }

    /// The length that its content asks for along an axis.
    virtual float PreferredLength(int32_t axis) = 0;

    /// The mesh as it would be drawn at so many screen pixels to a canvas unit.
    const QuadMesh& UpdateMesh(float pixelsPerUnit);

    void OnFieldsLoaded() override { MarkMeshDirty(); }

protected:
    /// Fills an empty mesh. It must not change the scene.
    virtual void BuildMesh(QuadMesh& mesh, Rect rect, float pixelsPerUnit) = 0;

    void MarkMeshDirty()
    {
        m_isMeshDirty = true;
        SceneChanges::Note();
    }

    /// Stores a field that the mesh depends on. Returns whether it changed.
    template <class T>
    bool Change(T& field, const T& value)
    {
        if (field == value) {
            return false;
        }
        field = value;
        MarkMeshDirty();
        return true;
    }

private:
    friend class Canvases;

    Color m_color = Color::White();
    Ref<Material> m_material;
    bool m_raycastTarget = true;

    QuadMesh m_mesh;
    Rect m_meshBounds;
    Rect m_builtRect;
    float m_builtPixelsPerUnit = 0;
    uint64_t m_revision = 0;
    bool m_isMeshDirty = true;
};

} // namespace Engine
