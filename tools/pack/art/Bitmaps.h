#pragma once

#include "engine/render/image/Bitmap.h"
#include "pack/art/ShelfPacking.h"
#include "pack/art/Surface.h"

#include <span>

namespace Pack {

Ink ToInk(Engine::Color color);
Surface ToSurface(const Engine::Bitmap& bitmap);

/// Puts each picture into its cell and repeats its edge across the margin, so that filtering picks up no neighbour.
Engine::Bitmap ComposeSheet(const SheetLayout& layout, std::span<const Surface> pictures, int margin);

} // namespace Pack
