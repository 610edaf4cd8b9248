#pragma once

#include "engine/render/image/Bitmap.h"

namespace Engine {

/// Half the size, rounded down but at least one pixel. Colours count by their alpha.
Bitmap Halved(const Bitmap& image);

/// Gives each clear pixel the colour of a visible neighbour, so that filtering leaves no dark rim around shapes.
void BleedEdges(Bitmap& image);

} // namespace Engine
