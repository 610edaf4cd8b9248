-- The effects that the effect manager spawns, by their paths under "VFX/". Each is a VFXffect over particle systems,
-- which end it once they have played out. Their sprites are the white ones of art/effects.lua, tinted here. The data
-- makes the VFXffect once, on the pool's working copy; the simplifier has the copies rebuild their particle systems
-- from shared records on bare pooled ones, which they reach through the one ExternalEngineObject that the pool's copy
-- hands them.

use "objects"

-- Spawned while an effect's template is still loading, or when it cannot be had: it shows nothing and ends at once.
template("Default/PlaceHolder/VFX/PlaceHolder_VFXffect", node "PlaceHolder_VFXffect" {component "VFXffect" {}})

-- What the emitters draw with. An emitter without a material is taken for one that cannot draw, and switched off.
asset("VFX/Materials/Particles.mat", data "Material" {shaderName = "Builtin/Plain"})

local function fading(color)
    return {{0, color .. "FF"}, {0.6, color .. "C0"}, {1, color .. "00"}}
end

local function particles(spec)
    return component "ParticleSystem" (merge({
        main = merge({loop = false, startSpeed = 0, simulationSpace = "World"}, spec.main or {}),
        colorOverLifetime = spec.color and {enabled = true, color = {gradient = fading(spec.color)}} or nil,
        textureSheetAnimation = {enabled = true, sprites = {spec.sprite}},
    }, spec.modules or {}))
end

local function emitter(name, spec)
    return node(name) {particles(spec), component "ParticleSystemRenderer" {
        sortingOrder = spec.order or 0, materials = {"VFX/Materials/Particles.mat"},
    }}
end

-- An effect that the manager spawns by its path: what every such effect holds, then its emitters.
local function effect(path, name, ...)
    template(path, node(name) {
        component "BehaviourBinderRootData" {m_binders = {"."}},
        component "VFXffectData" {},
        component "VFXffectSimplifier" {},
        component "GOU_LayerKeeper" {},
        ...
    })
end

-- A blow that lands: a flash, a ring that opens, sparks that fly out, and a shock wave whose rate follows the effect's
-- clock over its first 0.4 seconds.
effect("VFX/Common/hit", "hit",
    component "GOU_MaterialPropertyRate" {vFXffect = false, targetRenderer = "wave", maxValue = 0.4},
    node "wave" {
        scale = {2.4, 2.4, 1},
        component "MeshFilter" {mesh = "Effects/Quad.mesh"},
        component "MeshRenderer" {material = "VFX/Materials/Shockwave.mat", sortingOrder = 1},
    },
    emitter("flash", {
        sprite = "@Effect/burst", color = "#FFF2B0", order = 2,
        main = {duration = 0.1, startLifetime = 0.25, startSize = {min = 1.6, max = 2.2}, startRotation = {min = 0, max = 360}},
        modules = {emission = {rateOverTime = 0, bursts = {{count = 1}}}},
    }),
    emitter("ring", {
        sprite = "@Effect/ring", color = "#FFB347", order = 1,
        main = {duration = 0.1, startLifetime = 0.4, startSize = 1},
        modules = {
            emission = {rateOverTime = 0, bursts = {{count = 1}}},
            sizeOverLifetime = {enabled = true, size = {curve = {{0, 0.5}, {1, 3}}}},
        },
    }),
    emitter("sparks", {
        sprite = "@Effect/spark", color = "#FFD866", order = 3,
        main = {duration = 0.1, startLifetime = {min = 0.3, max = 0.6}, startSpeed = {min = 4, max = 9},
                startSize = {min = 0.25, max = 0.5}},
        modules = {
            emission = {rateOverTime = 0, bursts = {{count = 18}}},
            shape = {enabled = true, shapeType = "Circle", radius = 0.2},
            limitVelocityOverLifetime = {enabled = true, drag = 4},
        },
    })
)

-- A glow that stays around its holder until it is stopped.
effect("VFX/Common/aura", "aura",
    emitter("glow", {
        sprite = "@Effect/soft", color = "#7FD4FF",
        main = {loop = true, duration = 1, startLifetime = 1.2, startSize = {min = 0.6, max = 1.2},
                startSpeed = {min = 0.3, max = 0.8}},
        modules = {
            emission = {rateOverTime = 14},
            shape = {enabled = true, shapeType = "Circle", radius = 0.8, radiusThickness = 0.2},
        },
    })
)

-- A tether from a caster to its target, which whoever plays it stretches between the two: sparks gather at the caster
-- while it reaches out (state 0), and a glow holds the target once it has caught it (state 1).
effect("VFX/Common/tether", "tether",
    component "VFXffectStretch" {
        startTrsList = {"Start"}, endTrsList = {"End"}, stateTrs_0 = {"Gathering"}, stateTrs_1 = {"Held"}, stateTrs_2 = {},
    },
    node "Start" {
        node "Gathering" {
            emitter("sparks", {
                sprite = "@Effect/spark", color = "#B48CFF", order = 2,
                main = {duration = 1.2, startLifetime = {min = 0.3, max = 0.5}, startSpeed = {min = 0.5, max = 1.5},
                        startSize = {min = 0.2, max = 0.35}},
                modules = {emission = {rateOverTime = 24}, shape = {enabled = true, shapeType = "Circle", radius = 0.4}},
            }),
        },
    },
    node "End" {
        node "Held" {
            emitter("glow", {
                sprite = "@Effect/soft", color = "#B48CFF", order = 1,
                main = {duration = 1.2, startLifetime = 0.6, startSize = {min = 0.8, max = 1.3}},
                modules = {emission = {rateOverTime = 12}, shape = {enabled = true, shapeType = "Circle", radius = 0.3}},
            }),
        },
    }
)

-- Smoke where something fell: it rises, spreads and fades.
effect("VFX/Common/dust", "dust",
    emitter("smoke", {
        sprite = "@Effect/smoke", color = "#C9C0B0",
        main = {duration = 0.2, startLifetime = {min = 0.5, max = 0.9}, startSpeed = {min = 0.4, max = 1.2},
                startSize = {min = 0.4, max = 0.8}, gravityModifier = -0.1},
        modules = {
            emission = {rateOverTime = 0, bursts = {{count = 6}}},
            shape = {enabled = true, shapeType = "Box", scale = {1.2, 0.1, 1}},
        },
    })
)

-- The hero hurt: a red splash of drops that fall as they fade.
effect("VFX/player_blood", "player_blood",
    emitter("drops", {
        sprite = "@Effect/spark", color = "#D8262E", order = 3,
        main = {duration = 0.1, startLifetime = {min = 0.25, max = 0.45}, startSpeed = {min = 2, max = 5},
                startSize = {min = 0.2, max = 0.4}, gravityModifier = 1.5},
        modules = {
            emission = {rateOverTime = 0, bursts = {{count = 10}}},
            shape = {enabled = true, shapeType = "Circle", radius = 0.15},
            limitVelocityOverLifetime = {enabled = true, drag = 3},
        },
    })
)

-- Slow motion: once spawned, the scene's clock eases down to a tenth after a second, holds, and eases back.
template("VFX/Common/slowmo", node "slowmo" {
    component "GOU_LayerKeeper" {},
    component "GOA_GlobalClockModifier" {m_clock = "Scene", m_delayTime = 1, m_targetValue = 0.1, m_inTime = 1, m_outTime = 1},
})
