/*
 * Carries what a node passes down to its branch: transform, clip, tint and pointer handling. The
 * walk in Canvases enters each child and lets its enabled modifiers change that child's copy of
 * the state. Mask::Hides answers for a single node by climbing instead, without a walk.
 */
#include "engine/ui/canvas/CanvasModifiers.h"

#include "engine/core/types/Register.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasBatches.h"

namespace Engine {

ENGINE_REGISTER(CanvasGroup)
{
    type.Field("alpha", &CanvasGroup::m_alpha);
    type.Field("interactable", &CanvasGroup::m_interactable);
    type.Field("blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
}

ENGINE_REGISTER(Mask) {}

ENGINE_REGISTER(GreyEffect) {}

ENGINE_REGISTER(GraphicRaycaster) {}

void CanvasState::Enter(const Transform& child)
{
    if (child.localRotation() == Quaternion() && child.localScale() == Vector3::One()) {
        // A pure translation leaves the first three columns as they are, so one product with a
        // vector replaces that of two matrices.
        toCanvas.columns[3] = toCanvas * Vector4(child.localPosition(), 1);
    } else {
        toCanvas = toCanvas * Matrix4x4::TRS(child.localPosition(), child.localRotation(), child.localScale());
    }
}

void CanvasGroup::Modify(CanvasState& state) const
{
    // Nested groups multiply, 0.5 within 0.5 giving 0.25, while a branch once closed to pointers
    // stays closed further down.
    state.tint.a *= m_alpha;
    state.takesPointers &= m_blocksRaycasts;
}

bool Mask::Hides(const Transform& node, Vector2 screen)
{
    for (Ref<Transform> at = node.transform(); at; at = at->parent()) {
        if (const Mask* mask = FindEnabled<Mask>(*at)) {
            // A mask without a rectangle cuts nothing.
            const Ref<RectTransform> box = mask->rectTransform();
            if (box && !box->ContainsScreenPoint(screen)) {
                return true;
            }
        }
        // Tested after the mask, so a mask on the same node as the canvas still cuts.
        if (const Canvas* canvas = FindEnabled<Canvas>(*at); canvas && canvas->overrideSorting()) {
            return false;
        }
    }
    return false;
}

void Mask::Modify(CanvasState& state) const
{
    if (const Ref<RectTransform> node = rectTransform()) {
        const Rect bounds = TransformedBounds(node->rect(), state.toCanvas);
        // Can only narrow what the masks above have left.
        state.clip = state.clip ? Intersection(*state.clip, bounds) : bounds;
    }
}

} // namespace Engine
