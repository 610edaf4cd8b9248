-- What fights on a battle's field: the hero, its fox, the monsters, the missiles, the pickups and the spawn points.
--
-- Sprites are entities made from templates with a `SpriteAuth`; units are scene objects with a child "body" that is
-- shown and a child "physics" that becomes the unit's entity. Layers are the battle's physics layers: 1 the player,
-- 2 ground monsters, 5 pickups, 6 projectiles, 9 the player's body that only walls stop, 10 flying
-- monsters.

use "objects"
local figures = require "figures"
local monster = require("monsters").monster

local PLAYER, ENEMY, ITEMS, PROJECTILES, PLAYER_COLLIDER = 1, 2, 5, 6, 9
local FREEZE_ROTATION = 4

-- The points at which the time-lines place bosses and events, carried along with the hero.
template("Base/Summon", node "Summon" {
    node "1" {position = {0, 6, 0}},
    node "2" {position = {5, 3, 0}},
    node "3" {position = {-5, 3, 0}},
    node "4" {position = {0, -6, 0}},
})

-- Sprites -----------------------------------------------------------------------------------------------------------

local function animation(state, sprites, samples, loop)
    return {state = state, samples = samples, loop = loop, sprites = sprites}
end

-- The monsters of the cast in art/figures.lua.
for _, name in ipairs {"slime", "mushroom", "spider", "wolf", "zombie", "ghost", "scorpion", "imp", "frost_imp", "boar"} do
    monster(name)
end
monster("bat", {flies = true, radius = 0.3})
monster("wolf_friend", {figure = "wolf"})
monster("troll", {radius = 0.8})
monster("ogre", {radius = 0.8})

-- A sprite of one picture, with a round trigger of its own when it takes part in contacts. One that flies has a body,
-- whose velocity the battle sets.
local function still(path, sprite, layer, radius, flies)
    local parts = {
        layer = layer,
        component "SpriteAuth" {m_animations = {animation("Idle", {sprite}, 10, true)}},
    }
    if radius then
        parts[#parts + 1] = component "CircleShape2D" {radius = radius, isTrigger = true}
        parts[#parts + 1] = component "FixTransformAuth" {}
    end
    if flies then
        parts[#parts + 1] = component "Body2D" {kind = "Kinematic", gravityScale = 0, constraints = FREEZE_ROTATION}
    end
    template(path, node(path:match("[^/]+$")) (parts))
end

still("Prefab/ring/elite", "@Battle/ring_elite", 0)
still("Prefab/exp/prefab_aim_at", "@Battle/aim", 0)
still("Prefab/ring/boss", "@Battle/ring_boss", 0)
-- The monsters' volleys and fans fly; their areas stay where they are made, or ride on their monster.
for name, radius in pairs {fireball = 0.25, icicle = 0.22, rock = 0.3} do
    still("Prefab/monster_missile/" .. name, "@Battle/" .. name, PROJECTILES, radius, true)
end
for name, radius in pairs {poison = 0.9, howl = 0.9} do
    still("Prefab/monster_missile/" .. name, "@Battle/" .. name, PROJECTILES, radius)
end
for _, name in ipairs {"exp_small", "exp_big", "gold", "box", "heal", "bomb", "magnet", "shield"} do
    still("Prefab/item/" .. name, "@Battle/" .. name, ITEMS, 0.3)
end

-- The plane that flies over the field when the air strike is picked up.
template("Base/AirPlane", node "AirPlane" {
    component "SpriteRenderer" {sprite = "@Battle/plane", sortingOrder = 30},
})

-- Units -------------------------------------------------------------------------------------------------------------

-- A clip that shows a figure's frames, and the state machine of "idle", "walk" and "dead" that units play by name.
local function clip(figure, motion, length, wrap)
    local path = ("Prefab/role/clips/%s_%s.anim"):format(figure, motion)
    asset(path, data "AnimationClip" {
        length = length,
        wrap = wrap,
        tracks = {{property = "SpriteRenderer.sprite", frames = figures.frames(figure, motion)}},
    })
    return path
end

-- The lids close as "blinker" goes from 0 to 1, over whatever the figure shows.
local function blink(figure)
    local path = ("Prefab/role/clips/%s_blink.anim"):format(figure)
    asset(path, data "AnimationClip" {
        length = 1,
        wrap = "Hold",
        tracks = {{target = "eyelids", property = "SpriteRenderer.color.a", curves = {{{0, 0, 1, 1}, {1, 1, 1, 1}}}}},
    })
    return path
end

-- With `blinks`, a layer "eyes" whose state "blinking" follows "blinker", which AutoBlinker moves.
local function animator(figure, blinks)
    local layers = {{name = "Base", states = {
        {name = "idle", clip = clip(figure, "idle", 0.8, "Loop")},
        {name = "walk", clip = clip(figure, "walk", 0.64, "Loop")},
        {name = "dead", clip = clip(figure, "death", 0.6, "Hold")},
    }}}
    if blinks then
        layers[2] = {name = "eyes", states = {{name = "blinking", clip = blink(figure), timeParameter = "blinker"}}}
    end
    return component "Animator" {layers = layers}
end

-- A fighter: a shown body with its slots, and its bodies in physics. The slots stand beside the picture, not in it,
-- so that they turn with the unit's moves once and not twice.
-- A figure that `blinks` has its lids in its sheet.
local function fighter(path, figure, physics, scale, blinks)
    template(path, node(path:match("[^/]+$")) {
        node "body" {
            node "root" {
                scale = scale and {scale, scale, 1} or nil,
                component "SpriteRenderer" {sprite = figures.frames(figure, "idle")[1], sortingOrder = 5},
                animator(figure, blinks),
                blinks and component "AutoBlinker" {},
                blinks and node "eyelids" {
                    component "SpriteRenderer" {sprite = ("Figures/%s.png#eyelids"):format(figure), sortingOrder = 6,
                                                color = "#FFFFFF00"},
                },
            },
            node "slots" {},
        },
        physics,
    })
end

-- The hero raises collision events, so that the battle hears of every monster that touches it. It walks on a body of
-- its own that only walls stop, and the body that meets monsters and missiles rides on it. Each leader has its own
-- figure on the same bodies: the wizard, the ranger, the rogue, and the imp that leads the arena's robots.
local function hero(path, figure, blinks)
    fighter(path, figure, {
        node "physics" {
            layer = PLAYER,
            component "PhysicsBodyAuth" {Type = "Kinematic", Shape = "Circle", CircleRadius = 0.35, GravityScale = 0,
                                         FireEvents = true, FreezeRotation = true},
            component "PlayerAuthAuthoring" {},
        },
        node "collider" {
            layer = PLAYER_COLLIDER,
            component "PhysicsBodyAuth" {Type = "Dynamic", Shape = "Circle", CircleRadius = 0.3, GravityScale = 0,
                                         FreezeRotation = true},
        },
    }, nil, blinks)
end

hero("Prefab/role/player_1/player_1_1", "wizard", true)
hero("Prefab/role/player_2/player_2_1", "imp")
hero("Prefab/role/player_3/player_3_1", "ranger")
hero("Prefab/role/player_4/player_4_1", "rogue")

fighter("Prefab/role/follower/fox", "fox", node "physics" {
    layer = PLAYER,
    component "PhysicsBodyAuth" {Type = "Kinematic", Shape = "Circle", CircleRadius = 0.3, GravityScale = 0,
                                 IsTrigger = true, FreezeRotation = true},
})

fighter("Prefab/role/boss/dragon", "dragon", node "physics" {
    layer = ENEMY,
    component "PhysicsBodyAuth" {Type = "Dynamic", Shape = "Circle", CircleRadius = 0.9, GravityScale = 0,
                                 FreezeRotation = true},
})

fighter("Prefab/role/event/shrine", "shrine", node "physics" {
    layer = ENEMY,
    component "PhysicsBodyAuth" {Type = "Static", Shape = "Circle", CircleRadius = 0.6, GravityScale = 0},
})

-- A missile: its picture, and a trigger that the battle moves.
local function missile(name, sprite, radius)
    template("Prefab/missile/" .. name, node(name) {
        node "body" {node "root" {component "SpriteRenderer" {sprite = sprite, sortingOrder = 8}}},
        node "physics" {
            layer = PROJECTILES,
            component "PhysicsBodyAuth" {Type = "Kinematic", Shape = "Circle", CircleRadius = radius, GravityScale = 0,
                                         IsTrigger = true, FreezeRotation = true},
        },
    })
end

for name, radius in pairs {bolt = 0.2, knife = 0.18, meteor = 0.35, ember = 0.15, blade = 0.4, beam = 0.2, spirit = 0.2,
                          foxfire = 0.2, storm = 0.25, dragonfire = 0.3} do
    missile(name, "@Battle/" .. name, radius)
end

-- Effects -----------------------------------------------------------------------------------------------------------

-- One burst of a sprite that grows and fades where it is played.
local function pulse(name, sprite, color, size, lifetime, loops)
    template("VFX/" .. name, node(name) {
        component "BehaviourBinderRootData" {m_binders = {"."}},
        component "VFXffectData" {},
        component "VFXffectSimplifier" {},
        component "GOU_LayerKeeper" {},
        node "pulse" {
            component "ParticleSystem" {
                main = {loop = loops, duration = lifetime, startLifetime = lifetime, startSpeed = 0, startSize = size,
                        simulationSpace = "World"},
                emission = {rateOverTime = 0, bursts = {{count = 1}}},
                colorOverLifetime = {enabled = true,
                                     color = {gradient = {{0, color .. "00"}, {0.3, color .. "FF"}, {1, color .. "00"}}}},
                sizeOverLifetime = {enabled = true, size = {curve = {{0, 0.6}, {1, 1.1}}}},
                textureSheetAnimation = {enabled = true, sprites = {sprite}},
            },
            component "ParticleSystemRenderer" {sortingOrder = 3, materials = {"VFX/Materials/Particles.mat"}},
        },
    })
end

-- Where a boss is about to come: a red sign that beats until the boss is there.
pulse("boss_warn", "@Battle/warning", "#FFFFFF", 4, 0.6, true)
-- The hero arriving on the field.
pulse("vfx_role_stage_1", "@Effect/ring", "#7FD4FF", 3, 0.8, false)
