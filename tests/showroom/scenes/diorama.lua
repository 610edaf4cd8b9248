-- A small world that stands on a ground with +y up, for what the flat battle never shows: figures that cast their
-- shadows on a ground that receives them. The stage of the journey "diorama".

use "objects"
local figures = require "figures"
local meshes = require "meshes"

-- The engine's layers "Unit", whose pictures cast real-time shadows, and "Terrain", onto which the shadows fall.
local UNIT, TERRAIN = 9, 10

-- The ground: a square in the XZ plane, its texture repeating four times across.
local HALF, REPEATS = 7, 4
asset("Diorama/Ground.mesh", meshes.quad(2 * HALF, 2 * HALF, {flat = true, repeats = REPEATS}))

-- A paving slab: a square in the XZ plane, half a unit across.
asset("Diorama/Slab.mesh", meshes.quad(0.5, 0.5, {flat = true}))

-- The path of slabs that runs from between the figures towards the view, each laid once at a turn of its own about the
-- ground's up, so that no two lie square alike.
local function path()
    local function slabAt(index)
        return {0.2 * math.sin(index), 0.01, 0.1 - index * 0.6}
    end
    local function slab(index)
        return node("Slab" .. index) {
            layer = TERRAIN,
            position = slabAt(index),
            component "MeshFilter" {mesh = "Diorama/Slab.mesh"},
            component "MeshRenderer" {material = "Diorama/Slab.mat", sortingOrder = 1},
            component "GOU_RandomRotate" {lockComponents = 2, rotateChildren = false, rotateAngle = 90},
        }
    end
    -- The slabs' middles, which the scene's landmarks keep for whoever walks the path.
    local slabs = {1, 2, 3, 4, 5, 6, 7, 8, 9}
    return node "Path" (merge({node "Landmarks" {component "Landmark" {m_points = map(slabs, slabAt)}}}, map(slabs, slab)))
end

-- Trees and rocks at the ground's two sides, culled by a baked tree of boxes: the camera draws only the side that it
-- sees, as it follows the knight. The beasts that roam among them are not baked into the tree: each carries the box
-- that it keeps to, and the tree hands it to the smallest of its boxes that holds that one, which switches it on and off
-- with the rest of its side; the bird that flies over the path, between the sides, goes with the whole tree's box.
local function scenery()
    local function thing(name, picture, position)
        return node(name) {
            layer = TERRAIN, position = position, scale = {0.8, 0.8, 1},
            component "SpriteRenderer" {sprite = "@Scenery/" .. picture, material = "Diorama/Figure.mat"},
        }
    end
    -- A box is given by its middle and its size.
    local function beast(name, picture, position, size)
        return node(name) {
            layer = TERRAIN, position = position, scale = {size, size, 1},
            component "SpriteRenderer" {sprite = "@DioramaProps/" .. picture, material = "Diorama/Figure.mat"},
            component "CullingBounds" {m_bounds = {{position[1], position[2] + size / 2, position[3]}, {size, size, size}}},
        }
    end
    local function leaf(target, center)
        return {target = target, aabb = {center, {2, 2, 3}}, front = -1, back = -1, parent = 0, triangles = 0}
    end
    return node "Scenery" {
        component "GOU_ABTreeViewer" {
            m_nodes = {
                {target = false, aabb = {{0, 0.8, 1.5}, {11, 2, 3}}, front = 1, back = 2, parent = -1, triangles = 0},
                leaf("West", {-4.5, 0.8, 1.5}), leaf("East", {4.5, 0.8, 1.5}),
            },
            m_isStaticRoot = true, m_cullingDistance = 100, m_lazyCullingOffset = 5,
        },
        node "West" {thing("WestOak", "oak", {-4.8, 0, 2}), thing("WestRock", "rock", {-4, 0, 1})},
        node "East" {thing("EastPine", "pine", {4.8, 0, 2}), thing("EastRock", "rock", {4, 0, 1})},
        node "Beasts" {
            beast("Fox", "fox", {-4.4, 0, 0.4}, 0.5),
            beast("Owl", "owl", {4.3, 1.1, 2.1}, 0.4),
            beast("Bird", "bird", {0.4, 0.9, 3}, 0.35),
        },
    }
end

-- Tulips at the far side of the ground, too small to be seen from afar: they show only while the knight is near them
-- and the camera sees them.
local function tulips()
    local spots = {{-0.6, 0, 6}, {0.2, 0, 6.4}, {0.9, 0, 5.8}}
    local parts, flowers = {}, {}
    for index, spot in ipairs(spots) do
        local name = "Tulip" .. index
        flowers[index] = node(name) {
            layer = TERRAIN, position = spot, scale = {0.35, 0.35, 1},
            component "SpriteRenderer" {sprite = "@Scenery/tulip", material = "Diorama/Figure.mat"},
        }
        parts[index] = {
            bounds = {{spot[1], 0.25, spot[3]}, {0.4, 0.4, 0.4}},
            status = {renderer = name, initActiveStatus = true}, statusList = {},
        }
    end
    return node "Tulips" (merge({
        component "GOU_CullingGroup" {
            m_initOnAwake = true, m_targetCamera = "Main Camera", m_referenceMode = 2, m_distanceReferencePoint = {0, 0, 0},
            m_distanceReferenceNode = "Knight", m_distanceBias = 0, m_boundingDistances = {{4.5, 0.5}, {100, 1}},
            m_onCullingGroupEvent = {}, m_cullingObjects = parts,
        },
    }, flowers))
end

-- The wizard's pennant, which keeps up and to the right of its hat as the camera sees it, a little towards the camera,
-- wherever the camera goes; by night it draws in closer to the hat.
local function banner()
    return node "Banner" {
        position = {0, 1.05, 0},
        component "GOU_LocalViewSpaceAnchor" {
            m_target = ".", m_targetOffset = {0, 0, 0}, m_anchorViewOffset = {0.4, 0.25, 0.6}, m_smoothSpeed = 6,
            m_cameraCullingMask = 0,
        },
        node "Home" {
            node "Pennant" {layer = UNIT, scale = {0.25, 0.25, 1}, component "SpriteRenderer" {sprite = "@DioramaProps/flag"}},
        },
        node "BannerByNight" {
            active = false,
            component "GOU_LocalViewSpaceAnchorModifier" {
                m_targetOffset = {0, 0, 0}, m_targetPosition = {0, 0, 0}, m_anchorViewOffset = {0.25, 0.15, 0.3},
                m_smoothSpeed = 0, m_target = false, m_priority = 0, m_deepSearch = false, m_valid = true,
            },
        },
    }
end

-- A figure stands with its feet at its node; its picture stands upright above them, facing the camera. Its shadow is
-- of the given quality: `Low` is a blob under its feet, `High` a real-time shadow. One that `keepsToTheGround` is put
-- on the ground, wherever it is placed; the knight is not, for the journey walks it.
local function figure(name, cast, position, quality, keepsToTheGround, extra)
    local body = name .. "Body"
    local spec = {
        position = position,
        component "ModelInfoData" {m_mainRenderers = {body}},
        component "ModelInfoCache" {},
        -- Disabled until the caster asks for a blob, and drawn with the blob shadows' own material.
        component "Gloam_ShadowSimple" {enabled = false, shadowMaterial = "Default/Shadow/Gloam_ShadowMaterial.mat"},
        component "ShadowCaster" {m_shadowQuality = quality},
        node(body) {
            layer = UNIT,
            -- The pictures leave 7 % of their height under the feet.
            position = {0, 0.55, 0},
            component "SpriteRenderer" {sprite = figures.frames(cast, "idle")[1], material = "Diorama/Figure.mat"},
        },
    }
    if keepsToTheGround then
        spec[#spec + 1] = component "VehicleCaster" {}
    end
    spec[#spec + 1] = extra
    return node(name)(spec)
end

-- The scene's root of authored data: its cache, the light maps and render settings that it wakes with, a light that
-- keeps the ambient and drives the sky from the sun, and the two sets of baked lighting, "day" and "night". The light
-- map covers the ground once, where its texture repeats REPEATS times.
local function daylight()
    local function settings(sky, ambient, intensity)
        return {ambientMode = "Flat", ambientLight = ambient, ambientIntensity = intensity, skybox = sky,
            sun = "Directional Light"}
    end
    local function set(name, sky, lightmap, ambient, intensity, lantern)
        return {name = name, lightmaps = {lightmap}, renderSettings = settings(sky, ambient, intensity),
            objectStatus = {{sceneObject = "Lantern", active = lantern}, {sceneObject = "Moonlight", active = lantern},
                {sceneObject = "BannerByNight", active = lantern}},
        }
    end
    return node "SceneRoot" {
        component "SceneObjectCache" {},
        node "[baked]" {
            component "LightmapSavedData" {
                valid = true,
                m_RendererInfo = {{renderer = "Ground", lightmapIndex = 0,
                    lightmapOffsetScale = {1 / REPEATS, 1 / REPEATS, 0, 0}}},
                m_Lightmaps = {"Diorama/lightmap_day.png"},
            },
            component "RenderSettingsSavedData" (merge(settings("Diorama/Sky.mat", "#D8D4CC", 1), {valid = true})),
        },
        node "Lighting" {
            component "GOU_AmbientLight" {
                ambientMode = "Flat", ambientLight = "#D8D4CC", ambientIntensity = 1,
                sun = "Directional Light", syncSunDirectionToSkybox = true, skybox = "Diorama/Sky.mat",
                skyboxTopColor = "#3C7DD9", skyboxBottomColor = "#DCEEFA", skyboxIntensity = 1,
                skyboxTopRangeExponent = 0.8,
            },
            component "GOU_LightmapSwitcher" {
                m_lightSettings = {
                    set("day", "Diorama/Sky.mat", "Diorama/lightmap_day.png", "#D8D4CC", 1, false),
                    set("night", "Diorama/NightSky.mat", "Diorama/lightmap_night.png", "#55607F", 0.45, true),
                },
            },
        },
        -- The moon's light, which the sun takes on while it is up.
        node "Moonlight" {
            active = false,
            component "Light" {type = "Directional", color = "#9DB2FF", intensity = 0.45},
            component "GOU_LightSettingsOverwriteSource" {m_priority = 10},
        },
        node "Lantern" {
            active = false,
            position = {0, 0.36, 0.45},
            scale = {0.5, 0.5, 1},
            component "SpriteRenderer" {sprite = "@DioramaProps/lantern"},
        },
    }
end

-- The stage's ambient effects, under a root that scales them by the detail level and the particle density: dust that
-- drifts up from the ground at every level, sparks about the figures from level 2, and from level 3 the fireflies of
-- a root of their own.
local function ambient()
    local function drifting(name, spec)
        return node(name) {
            position = spec.position,
            component "ParticleSystem" {
                main = {loop = true, prewarm = true, duration = 4, startLifetime = spec.lifetime, startSpeed = spec.speed,
                        startSize = spec.size, maxParticles = spec.most, simulationSpace = "World"},
                emission = {rateOverTime = spec.rate},
                shape = merge({enabled = true}, spec.shape),
                colorOverLifetime = {enabled = true,
                                     color = {gradient = {{0, spec.color .. "00"}, {0.3, spec.color .. "E0"}, {1, spec.color .. "00"}}}},
                textureSheetAnimation = {enabled = true, sprites = {spec.sprite}},
            },
            component "ParticleSystemRenderer" {sortingOrder = 1, materials = {"VFX/Materials/Particles.mat"}},
        }
    end
    return node "Ambient" {
        component "SceneVFXRoot" {
            m_particleSystems = {"Dust", "Sparks"},
            m_particleSystemsInfo = {{psIndex = 0, lod = 1, maxParticle = 40}, {psIndex = 1, lod = 2, maxParticle = 24}},
            m_lodRoot = {false, false, "Detail"},
            m_maxParticle = 64, m_materialNum = 1,
        },
        drifting("Dust", {
            position = {0, 0.05, 0}, shape = {shapeType = "Box", scale = {9, 0.1, 7}}, sprite = "@Effect/spark",
            color = "#FFF3D0", size = {min = 0.05, max = 0.1}, speed = {min = 0.15, max = 0.4},
            lifetime = {min = 3, max = 5}, rate = 10, most = 40,
        }),
        drifting("Sparks", {
            position = {0, 0.6, 0.4}, shape = {shapeType = "Sphere", radius = 1.6}, sprite = "@Effect/spark",
            color = "#FFD27A", size = {min = 0.06, max = 0.12}, speed = {min = 0.05, max = 0.2},
            lifetime = {min = 2, max = 3}, rate = 8, most = 24,
        }),
        node "Detail" {
            drifting("Fireflies", {
                position = {0, 0.8, 0.45}, shape = {shapeType = "Sphere", radius = 2.2}, sprite = "@Effect/spark",
                color = "#D8FF7A", size = {min = 0.1, max = 0.16}, speed = {min = 0.05, max = 0.15},
                lifetime = {min = 2, max = 4}, rate = 4, most = 16,
            }),
        },
    }
end

scene("Diorama", {
    node "Main Camera" {
        tag = "MainCamera",
        position = {0, 4.2, -5.5},
        rotation = {36, 0, 0},
        component "Camera" {orthographic = false, fieldOfView = 45, backgroundColor = "#9CC8E8", clearMode = "Skybox"},
    },
    -- From behind the figures and to their right, so that their shadows fall in front of them, in view. It takes the
    -- moonlight's colour and strength while the moon is up, and its place from the view.
    node "Directional Light" {
        rotation = {45, 200, 0},
        component "Light" {type = "Directional", color = "#FFF4E0"},
        component "GOU_LightSettingsOverwriteTarget" {},
        component "GOU_LightXFormOverwriteTarget" {},
    },
    -- The sun's place in the view: where the ground's middle lies under the scene's camera, turned so that it falls as
    -- above. As the camera follows the knight the sun goes along, so that the shadows are cast about what is in view.
    node "SunInView" {
        position = {0, -0.165052, 6.918292},
        rotation = {74.285444, -116.756639, 47.923337},
        component "GOU_LightXFormOverwriteSource_LocalView" {
            m_lightType = "Directional", _interpolator = "DampedSpring", m_positionSpeed = 0, m_rotationSpeed = 0,
        },
    },
    node "Ground" {
        layer = TERRAIN,
        tag = "ShadowReceiver",
        component "MeshFilter" {mesh = "Diorama/Ground.mesh"},
        component "MeshRenderer" {material = "Diorama/Ground.mat"},
        component "BoxCollider" {center = {0, -0.5, 0}, size = {HALF * 2, 1, HALF * 2}},
    },
    path(),
    scenery(),
    tulips(),
    -- What casts shadows wakes once the stage has set the game's layers and hooks up.
    node "Diorama" {
        active = false,
        node "Shadows" {component "ShadowRenderer" {m_enableMaterialInstancing = true}},
        node "Figures" {
            figure("Knight", "rogue", {-0.8, 0, 0}, "Low"),
            figure("Wizard", "wizard", {0.8, 0.5, 0.8}, "High", true, banner()),
        },
    },
    daylight(),
    ambient(),
})
