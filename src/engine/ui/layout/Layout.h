#pragma once

#include "engine/ui/RectTransform.h"

/// Automatic sizes and places. Changes are noted as they happen and settled before the frame is drawn: all widths
/// first, then all heights, so that a wrapped text knows how wide it is.
///
/// A node keeps the size it was given, unless a LayoutElement names another or a ContentFitter asks for that of its
/// content. A scroll's content is what it scrolls, so a scroll that fits it, up to a largest length, shows all of a
/// short content and scrolls a long one.
namespace Engine::Layout {

/// Notes that a node's size, content or presence has changed.
void MarkDirty(const Transform& node);

/// Settles a node and everything below it inside this call, even while it is inactive.
void RebuildNow(Ref<Transform> node);

/// Settles all that has been noted.
void Flush();

/// The length that a node's layout group, its scroll's content, or else its graphic, needs along an axis.
float ContentLength(const RectTransform& node, int32_t axis);

/// The length that a node asks of the layout group above it.
float WantedLength(const RectTransform& node, int32_t axis);

/// How often any layout has been settled, for tests and benchmarks.
uint64_t rebuildCount();

} // namespace Engine::Layout
