#pragma once

#include <optional>
#include <vector>

namespace Pack {

/// Where the pictures of one sheet lie, in pixels from its top left corner.
struct SheetLayout {
    struct Cell {
        int x = 0, y = 0, width = 0, height = 0;
    };

    int width = 0;
    int height = 0;
    std::vector<Cell> cells;
};

/// Places cells of the given sizes in rows, tallest first, each with a margin of its own on all sides. The cells keep
/// their order in the result. Nothing when they do not fit into a square of `maxSide`.
std::optional<SheetLayout> PackOnShelves(std::vector<SheetLayout::Cell> cells, int margin, int maxSide);

} // namespace Pack
