#pragma once

#include "pack/art/Shapes.h"
#include "pack/art/Surface.h"
#include "pack/script/Recipe.h"

/// Turns the pictures of content/lib/paint.lua into pixels.
namespace Pack::Painter {

constexpr int kMaxSide = 4096;

struct Size {
    int width, height;
};

Size SizeOf(const Recipe& picture);
Surface Paint(const Recipe& picture);

Ink ReadColor(const Recipe& color);

/// A colour, or a gradient that spans the box between two corners.
Gradient ReadFill(const Recipe& fill, Point low, Point high);

/// Applies {width, colour}.
void ApplyOutline(Surface& surface, const Recipe& outline);

} // namespace Pack::Painter
