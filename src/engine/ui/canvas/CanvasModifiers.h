#pragma once

#include "engine/core/SceneChanges.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Widget.h"

namespace Engine {

class Canvas;

/// What a node inherits from those above it while its canvas is drawn or hit.
struct CanvasState {
    Canvas* canvas = nullptr; ///< The one that sorts it.
    Matrix4x4 toCanvas;       ///< To the root canvas, in whose space the clip lies too.
    std::optional<Rect> clip;
    Color tint = Color::White();
    bool isGrey = false;
    bool takesPointers = true;

    /// Steps down into a child's space.
    void Enter(const Transform& child);
};

/// A component that, while it is enabled, changes how its node and everything below it is drawn or hit.
class CanvasModifier : public Widget {
    ENGINE_TYPE(CanvasModifier, Widget);

public:
    virtual void Modify(CanvasState& state) const = 0;
};

/// Fades a whole branch, locks its controls, or lets pointers pass through it.
class CanvasGroup final : public CanvasModifier {
    ENGINE_TYPE(CanvasGroup, CanvasModifier);

public:
    float alpha() const { return m_alpha; }
    bool interactable() const { return m_interactable; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetAlpha(float alpha) { Change(m_alpha, Math::Clamp01(alpha)); }
    void SetInteractable(bool interactable) { Change(m_interactable, interactable); }
    void SetBlocksRaycasts(bool blocks) { Change(m_blocksRaycasts, blocks); }

    void Modify(CanvasState& state) const override;

private:
    template <class T>
    void Change(T& field, T value)
    {
        if (std::exchange(field, value) != value) {
            SceneChanges::Note();
        }
    }

    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

/// Cuts a branch off at the upright box around this node, for the eye and for pointers.
class Mask final : public CanvasModifier {
    ENGINE_TYPE(Mask, CanvasModifier);

public:
    void Modify(CanvasState& state) const override;

    /// Whether a mask that cuts the node leaves that point of the screen out: one on the node or above it, up to the
    /// nearest canvas that sorts on its own, below which the cutting starts afresh.
    static bool Hides(const Transform& node, Vector2 screen);
};

/// Draws a branch without colour.
class GreyEffect final : public CanvasModifier {
    ENGINE_TYPE(GreyEffect, CanvasModifier);

public:
    void Modify(CanvasState& state) const override { state.isGrey = true; }
};

/// A switch for a branch: while it is disabled, pointers pass through. A branch without one takes pointers.
class GraphicRaycaster final : public Widget {
    ENGINE_TYPE(GraphicRaycaster, Widget);
};

} // namespace Engine
