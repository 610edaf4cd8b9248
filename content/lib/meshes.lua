-- Meshes made by scripts: quads about their middle, with their picture stretched once across them unless told to
-- repeat it.

local meshes = {}

-- A quad `width` by `height`, upright in the XY plane, or with `flat = true` lying in the XZ plane, a ground's, its
-- height then running along z; its picture `repeats` times across each way.
function meshes.quad(width, height, options)
    options = options or {}
    local x, y, repeats = width / 2, height / 2, options.repeats or 1
    local function at(across, up)
        return options.flat and {across, 0, up} or {across, up, 0}
    end
    return data "Mesh" {
        vertices = {
            {position = at(-x, -y), uv = {0, 0}},
            {position = at(-x, y), uv = {0, repeats}},
            {position = at(x, y), uv = {repeats, repeats}},
            {position = at(x, -y), uv = {repeats, 0}},
        },
        indices = {0, 1, 2, 2, 3, 0},
    }
end

return meshes
