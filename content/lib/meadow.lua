-- A patch of the battle's meadow floor for scenes laid out by hand: its one-unit tiles in a grid about the origin,
-- each cell's variant picked by a hash of its place, so that the patch looks the same every time.

local objects = require "objects"

local meadow = {}

-- The battle floor's shares of the variants, in hundredths.
local SHARES = {55, 25, 14, 6}

local function variant(column, row)
    local x, y = column + 50, row + 50
    local roll = (x * x * 7919 + y * y * 104729 + x * y * 31337) % 1009 % 100
    for index, share in ipairs(SHARES) do
        if roll < share then
            return index
        end
        roll = roll - share
    end
end

function meadow.patch(halfWidth, halfHeight)
    local tiles = {}
    for column = -halfWidth, halfWidth do
        for row = -halfHeight, halfHeight do
            tiles[#tiles + 1] = objects.node "Tile" {
                position = {column, row, 1},
                objects.component "SpriteRenderer" {sprite = "@Tiles/meadow_" .. variant(column, row), sortingOrder = -10},
            }
        end
    end
    return tiles
end

return meadow
