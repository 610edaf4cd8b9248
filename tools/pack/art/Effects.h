#pragma once

#include "pack/art/Shapes.h"
#include "pack/art/Surface.h"

/// Changes to everything that a surface holds.
namespace Pack::Effects {

/// Puts a border `width` pixels wide behind the painted parts.
void Outline(Surface& surface, float width, const Ink& ink);

/// Puts a soft, shifted silhouette behind the painted parts. Without a shift it is a glow.
void Shadow(Surface& surface, Point offset, int blur, const Ink& ink);

/// Paints over the painted parts only.
void Tint(Surface& surface, const Ink& ink);

/// Keeps the silhouette and replaces its colours.
void Refill(Surface& surface, const Gradient& fill);

/// Turns the hues by `degrees` and scales their strength; a saturation of 0 leaves grey.
void Recolour(Surface& surface, float degrees, float saturation);

void Blur(Surface& surface, int radius);

} // namespace Pack::Effects
