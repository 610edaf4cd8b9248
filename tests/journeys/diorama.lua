-- The diorama: figures standing on a ground with +y up, under a light that falls from behind the camera. Each casts
-- the shadow of its quality: the knight, at Low, an oval blob under its feet; the wizard, at High, its own shape from
-- the shadow map, laid on the ground away from the light.

start { scene = "Diorama", package = "showroom/brightmoor.zip" }
wait_for "Ground"
call "DioramaStage.Open"
wait_for "Figures/Knight"
expect_equal(call("DioramaStage.ShadowOf", "Knight"), "Simple")
expect_equal(call("DioramaStage.ShadowOf", "Wizard"), "RealTime")
-- The wizard, placed above the ground, keeps to it.
wait_until(function() return math.abs(get("Figures/Wizard", "Transform.position")[2] - 0.02) < 1e-4 end,
    "the wizard on the ground")
wait_until(function() return call "DioramaStage.blobShadows" == 1 end, "the knight's blob on the ground")
wait_until(function() return call "DioramaStage.mapCasters" == 1 end, "the wizard in the shadow map")
screenshot "shadows"

-- The two swap: the map follows the knight, and the wizard gets the blob.
call("DioramaStage.SetQuality", "Knight", "High")
call("DioramaStage.SetQuality", "Wizard", "Low")
expect_equal(call("DioramaStage.ShadowOf", "Knight"), "RealTime")
expect_equal(call("DioramaStage.ShadowOf", "Wizard"), "Simple")
-- The blob and the map are made again late in each frame.
frames(2)
expect_equal(call "DioramaStage.blobShadows", 1)
expect_equal(call "DioramaStage.mapCasters", 1)
expect(get("Figures/Wizard", "Gloam_ShadowSimple.goodPlaneIntersect"), "the wizard's blob to lie on the ground")
screenshot "swapped"

frames(2)
screenshot "ground"

-- The path's slabs lie each at a turn of its own about the ground's up, drawn once when it wakes, of at most 90 degrees.
local turns = {}
for index = 1, 9 do
    local q = get("Path/Slab" .. index, "Transform.localRotation")
    local x, y, z, w = q.x or q[1], q.y or q[2], q.z or q[3], q.w or q[4]
    expect(math.abs(x) < 1e-5 and math.abs(z) < 1e-5, "slab " .. index .. " to turn about the up alone")
    -- The script machine's `math.atan` takes one argument: the angle of (|w|, |y|) is `math.atan2`'s.
    local degrees = math.deg(2 * math.atan2(math.abs(y), math.abs(w)))
    expect(degrees <= 90 + 1e-3, "slab " .. index .. " to turn 90 degrees at most, not " .. degrees)
    turns[#turns + 1] = degrees
end
table.sort(turns)
expect(turns[9] - turns[1] > 1, "the slabs to lie at turns of their own")

-- The scene camera follows the knight and holds back at its boundary, a rectangle as wide as the ground across its
-- middle, when the knight walks off the ground on each side: its view never goes past the boundary.
call "DioramaCamera.Open"
frames(2)
expect_equal(call "DioramaCamera.held", 0, 0.001)
screenshot "camera"
local function walk_to(x, z)
    call("DioramaCamera.WalkTo", x, z)
    wait_until(function() return call "DioramaCamera.settled" end, "the knight to stop and the camera to settle", 20)
end
-- What stands at the ground's sides is drawn only while the camera sees that side, and the beasts that roam each side
-- come and go with it; the small tulips at its far side show only while the knight is near them.
local function shown(path)
    return get(path, "SpriteRenderer.enabled")
end
local function expect_shown(west, east, tulips)
    expect(shown "WestOak" == west and shown "WestRock" == west, "the west side " .. (west and "drawn" or "culled"))
    expect(shown "EastPine" == east and shown "EastRock" == east, "the east side " .. (east and "drawn" or "culled"))
    expect(exists "Beasts/Fox" == west, "the fox " .. (west and "out" or "away") .. " with the west side")
    expect(exists "Beasts/Owl" == east, "the owl " .. (east and "out" or "away") .. " with the east side")
    for index = 1, 3 do
        expect(shown("Tulip" .. index) == tulips, "tulip " .. index .. (tulips and " shown" or " hidden"))
    end
end
-- The beasts are not baked into the tree: it hands each to the smallest of its boxes that holds the box the beast keeps
-- to, the fox's and the owl's to their sides and the bird's, over the path between them, to the whole tree's.
expect_equal(call("DioramaStage.HeldBy", 0), "Bird")
expect_equal(call("DioramaStage.HeldBy", 1), "Fox")
expect_equal(call("DioramaStage.HeldBy", 2), "Owl")
expect_shown(false, false, false)
expect(exists "Beasts/Bird", "the bird over the path in sight")
for _, edge in ipairs {{x = 12, z = 0, shot = "right edge", east = true}, {x = -12, z = 0, west = true},
    {x = 0, z = 10, shot = "far edge", tulips = true}, {x = 0, z = -10}} do
    walk_to(edge.x, edge.z)
    expect(call "DioramaCamera.overshoot" < 0.01, "the view to keep inside its boundary")
    expect(call "DioramaCamera.held" > 1, "the boundary to hold the camera back")
    expect_shown(edge.west == true, edge.east == true, edge.tulips == true)
    if edge.shot then
        screenshot(edge.shot)
    end
end
walk_to(-0.8, 0)
expect_equal(call "DioramaCamera.held", 0, 0.001)
expect_shown(false, false, false)
expect(exists "Beasts/Bird", "the bird over the path in sight again")

-- The knight walks the path slab by slab, to the points that the scene's landmarks keep: each on the ground, under the
-- slab's middle.
expect_equal(call "DioramaCamera.landmarks", 9)
for index = 1, 9 do
    call("DioramaCamera.WalkToLandmark", index - 1)
    wait_until(function() return call "DioramaCamera.settled" end, "the knight to reach slab " .. index, 20)
    local at, slab = get("Figures/Knight", "Transform.position"), get("Path/Slab" .. index, "Transform.position")
    expect(math.abs(at[1] - slab[1]) < 1e-4 and at[2] == 0 and math.abs(at[3] - slab[3]) < 1e-4,
        "the knight on the ground under slab " .. index)
end
walk_to(-0.8, 0)

-- The sun keeps its place in the view wherever the camera has followed the knight, and the turn that it woke with.
local function expect_near(actual, expected, what)
    for axis = 1, #expected do
        expect(math.abs(actual[axis] - expected[axis]) < 1e-3, what)
    end
end
-- The wizard's pennant keeps up and to the right of its hat, a little towards the camera, as the camera sees it.
local function pennant()
    local hat, home = call("DioramaCamera.InView", "Banner"), call("DioramaCamera.InView", "Banner/Home")
    return {home[1] - hat[1], home[2] - hat[2], home[3] - hat[3]}
end
local function expect_pennant(offset, what)
    wait_until(function()
        local at = pennant()
        return math.abs(at[1] - offset[1]) < 1e-3 and math.abs(at[2] - offset[2]) < 1e-3
            and math.abs(at[3] - offset[3]) < 1e-3
    end, what, 2)
end
local BY_DAY, BY_NIGHT = {0.4, 0.25, -0.6}, {0.25, 0.15, -0.3}
expect_pennant(BY_DAY, "the pennant by the wizard's hat")
local sunTurn = get("Directional Light", "Transform.localRotation")
walk_to(5, 3)
expect_pennant(BY_DAY, "the pennant by the wizard's hat, wherever the camera goes")
local place = get("SunInView", "Transform.localPosition")
expect_near(call("DioramaCamera.InView", "Directional Light"), place, "the sun where the view puts it")
expect_near(get("Directional Light", "Transform.localRotation"), sunTurn, "the sun to keep its turn")
walk_to(-0.8, 0)
expect_near(call("DioramaCamera.InView", "Directional Light"), place, "the sun where the view puts it")

-- Day and night: the ground wakes with its day light map under a gradient sky, and the scene switches to its other
-- set of baked lighting by name, in any case.
expect_equal(get("Ground", "MeshRenderer.lightmapIndex"), 0)
screenshot "day"
expect(not exists "SceneRoot/Lantern", "no lantern by day")
expect(invoke("SceneRoot/Lighting", "GOU_LightmapSwitcher.DoSwitch", "NIGHT"), "the night's lighting")
wait_for "SceneRoot/Lantern"
-- By night the pennant draws in closer to the hat, and goes back by day.
expect_pennant(BY_NIGHT, "the pennant closer to the hat by night")
frames(2)
screenshot "night"
-- The moon being up, the sun shines with its colour and strength, and with its own again by day.
local function expect_sun(color, intensity)
    expect_near(get("Directional Light", "Light.color"), color, "the sun's colour")
    expect_equal(get("Directional Light", "Light.intensity"), intensity, 1e-4)
end
expect_sun({0x9D / 255, 0xB2 / 255, 1, 1}, 0.45)
expect(invoke("SceneRoot/Lighting", "GOU_LightmapSwitcher.DoSwitch", "day"), "the day's lighting")
wait_gone "SceneRoot/Lantern"
expect_sun({1, 0xF4 / 255, 0xE0 / 255, 1}, 1)
expect_pennant(BY_DAY, "the pennant back by day")
expect(invoke("SceneRoot/Lighting", "GOU_LightmapSwitcher.DoSwitch", "night"), "the night's lighting")
expect_sun({0x9D / 255, 0xB2 / 255, 1, 1}, 0.45)
expect(not invoke("SceneRoot/Lighting", "GOU_LightmapSwitcher.DoSwitch", "dusk"), "no lighting of an unknown name")

-- The ambient effects: their root switches off what is authored for a higher detail level than the one asked, and
-- gives the rest their authored maximum times the particle density.
local function budget(path)
    return get(path, "ParticleSystem.main").maxParticles
end
invoke("Ambient", "SceneVFXRoot.SetLOD", 1)
expect(exists "Ambient/Dust", "the dust at level 1")
expect(not exists "Ambient/Sparks" and not exists "Ambient/Detail", "no sparks and no fireflies at level 1")
expect_equal(get("Ambient", "SceneVFXRoot.curMaxParticle"), 40)
invoke("Ambient", "SceneVFXRoot.SetParticleDensity", 0.5)
expect_equal(budget "Ambient/Dust", 20)
invoke("Ambient", "SceneVFXRoot.SetLOD", 3)
wait_for "Ambient/Detail/Fireflies"
expect_equal(budget "Ambient/Sparks", 12)
expect_equal(get("Ambient", "SceneVFXRoot.curMaxParticle"), 32)
wait(1)
screenshot "ambient"
