/*
 * Lays cells out in rows inside a square, starting with a small one and doubling its side until
 * everything fits or the limit is passed.
 */
#include "pack/art/ShelfPacking.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace Pack {
namespace {

constexpr int kMinSide = 64;

SheetLayout FillShelves(std::vector<SheetLayout::Cell> cells, int margin, int shelfWidth)
{
    std::vector<size_t> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices and not cells, so the result keeps the caller's order. The first cell of a
    // shelf is its tallest, and equal heights stay in input order.
    std::ranges::stable_sort(order, std::greater{}, [&](size_t index) { return cells[index].height; });

    SheetLayout layout{.cells = std::move(cells)};
    int left = 0;
    int top = 0;
    for (const size_t index : order) {
        SheetLayout::Cell& cell = layout.cells[index];
        // A cell wider than the shelf is still placed; the layout then comes out too wide and
        // PackOnShelves rejects it.
        if (left + cell.width + 2 * margin > shelfWidth) {
            left = 0;
            top = layout.height;
        }
        cell.x = left + margin;
        cell.y = top + margin;
        left += cell.width + 2 * margin;
        layout.width = std::max(layout.width, left);
        layout.height = std::max(layout.height, top + cell.height + 2 * margin);
    }
    return layout;
}

} // namespace

std::optional<SheetLayout> PackOnShelves(std::vector<SheetLayout::Cell> cells, int margin, int maxSide)
{
    for (int side = std::min(kMinSide, maxSide); side <= maxSide; side *= 2) {
        SheetLayout layout = FillShelves(cells, margin, side);
        if (layout.width <= side && layout.height <= side) {
            return layout;
        }
    }
    return std::nullopt;
}

} // namespace Pack
