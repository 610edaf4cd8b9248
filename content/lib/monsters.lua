-- The monsters of the battle. A row of the table Monster names its template in `res_id`:
--
--     local monster = require("monsters").monster
--     monster("bear", {look = {"🐻", hue = 20, boots = "#5A3A2E"}, radius = 0.5})
--
-- makes "Prefab/role/monster/bear". A `look`, as `figures.declare` takes it, also makes the sheet "Figures/bear.png"
-- and the portrait "@Portrait/bear"; without one, the monster wears the figure of its name, or `figure`.

local figures = require "figures"
local objects = require "objects"

local monsters = {}

-- The battle's physics layers of monsters that walk and of those that fly over barriers.
monsters.GROUND, monsters.AIR = 2, 10

local FREEZE_ROTATION = 4

local function animation(state, sprites, samples, loop)
    return {state = state, samples = samples, loop = loop, sprites = sprites}
end

-- A monster of a figure's sheet: it walks by default, flinches when hit and plays "Dead" once. `spec` may give `look`,
-- `figure`, `flies` (or `layer`) and the `radius` of its body in world units, 0.4 by default.
function monsters.monster(name, spec)
    spec = spec or {}
    local figure = spec.figure or name
    if spec.look then
        figures.declare(figure, spec.look)
        atlas("Portrait", {[figure] = figures.icon(spec.look)})
    end
    template("Prefab/role/monster/" .. name, objects.node(name) {
        layer = spec.layer or (spec.flies and monsters.AIR or monsters.GROUND),
        objects.component "SpriteAuth" {m_animations = {
            animation("Run", figures.frames(figure, "walk"), 5, true),
            animation("Idle", figures.frames(figure, "idle"), 8, true),
            animation("Hit", figures.frames(figure, "hit"), 3, false),
            animation("Dead", figures.frames(figure, "death"), 4, false),
        }},
        objects.component "Body2D" {gravityScale = 0, constraints = FREEZE_ROTATION, linearDrag = 0},
        objects.component "CircleShape2D" {radius = spec.radius or 0.4},
    })
end

return monsters
