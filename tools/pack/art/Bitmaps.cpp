/*
 * Converts between the engine's plain colours and ink, whose channels are already multiplied by
 * alpha, and joins finished surfaces into one bitmap.
 */
#include "pack/art/Bitmaps.h"

#include "engine/render/image/Filters.h"

#include <algorithm>

namespace Pack {
namespace {

Engine::Color ToColor(const Ink& ink)
{
    // Without alpha there is no colour to recover, and the division would be by zero.
    return ink.a > 0 ? Engine::Color(ink.r / ink.a, ink.g / ink.a, ink.b / ink.a, ink.a) : Engine::Color::Clear();
}

} // namespace

Ink ToInk(Engine::Color color)
{
    return Ink{color.r, color.g, color.b, 1} * color.a;
}

Surface ToSurface(const Engine::Bitmap& bitmap)
{
    Surface surface(bitmap.width(), bitmap.height());
    std::ranges::transform(bitmap.pixels(), surface.pixels().begin(), ToInk);
    return surface;
}

Engine::Bitmap ComposeSheet(const SheetLayout& layout, std::span<const Surface> pictures, int margin)
{
    Engine::Bitmap sheet(layout.width, layout.height);
    for (size_t index = 0; index < pictures.size(); ++index) {
        const SheetLayout::Cell& cell = layout.cells[index];
        for (int y = -margin; y < cell.height + margin; ++y) {
            for (int x = -margin; x < cell.width + margin; ++x) {
                // Clamping makes x = -1 read column 0. The layout must leave at least this margin
                // round each cell, or the repeated edges would overwrite a neighbour. Pictures and
                // cells match by index.
                sheet.At(cell.x + x, cell.y + y) =
                    ToColor(pictures[index].At(std::clamp(x, 0, cell.width - 1), std::clamp(y, 0, cell.height - 1)));
            }
        }
    }
    Engine::BleedEdges(sheet);
    return sheet;
}

} // namespace Pack
