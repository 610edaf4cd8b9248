-- Plays a blow, dust, an aura and a tether through the effect manager, and shakes the camera with an impulse from the
-- blow.

start { scene = "Effects", debug = true }
frames(2)

-- The clearing's water lies beyond the shore, whose plane the water's renderer takes each frame: the shore stands at x
-- 1.1 and faces +x.
local shore = call("ShaderInputs.Block", "Pond", "_Shore")
for axis, value in ipairs {1, 0, 0, -1.1} do
    expect_equal(shore[axis], value, 1e-5)
end
-- The reeds clear around the hero: the occluder dissolver puts the focus on the hero's point of the screen, 195 pixels
-- to the unit from the middle of a screen of 720 by 1560, as wide as the hero's radius there, fading over 40 pixels.
local focus = call("ShaderInputs.Global", "_GFXOccluder_ScreenFocusCenter")
for axis, value in ipairs {360 - 0.9 * 195, 780 - 1.4 * 195, 0.45 * 195, 1 / 40} do
    expect_equal(focus[axis], value, 0.01)
end

-- The clearing's larder has loaded the blow's template once, as it woke, which the debug mode records. Of the
-- campfire's pictures it has loaded those that the package ships, and lacks only the Thai players' variant, which the
-- package does not ship.
expect_equal(call("EffectStage.loadsOf", "Assets/Resources/VFX/Common/hit.prefab"), 1)
expect_equal(get("Larder", "GOU_GenericAssetBank.genericAssetCount"), 2)
expect(get("Larder", "GOU_GenericAssetBank.isFullLoaded"), "every picture that the package ships loaded")
expect(not get("Larder", "GOU_GenericAssetBank.isAllLoaded"), "the Thai variant missing")

-- The campfire flickers through its four flames, each held 70 to 160 ms, from the orange half of its atlas.
local flames, shown = {}, 0
for _ = 1, 60 do
    frames(1)
    local flame = get("Campfire", "GOU_TexUVAnimation.curActiveImageId")
    expect(flame:match "^fire_0[1-4]$", "a flame of the fire, not " .. flame)
    if not flames[flame] then
        flames[flame], shown = true, shown + 1
    end
end
expect(shown >= 3, "the fire to flicker through its flames, not " .. shown)
expect_equal(call("ShaderInputs.Block", "Campfire", "_MainTex_ST")[4], 0.5)
expect_equal(call "EffectStage.activeEffects", 0)
call "EffectStage.Play"
expect_equal(call "EffectStage.activeEffects", 4)
frames(6)
expect(call "EffectStage.shakeOffset" > 0.01, "the camera to shake")
-- The blow's shock wave follows the effect's clock, a tenth of a second after its six frames, up to 0.4 seconds.
expect_equal(call("ShaderInputs.Block", "wave", "_Rate"), 0.1, 0.02)
screenshot "blow"
frames(20)
expect_equal(call("ShaderInputs.Block", "wave", "_Rate"), 0.4, 1e-6)

-- The hero's tether reaches from the hero to the boar, which it holds: the glow at its end shows, the sparks that gather
-- at its start do not.
local tether
for _, path in ipairs(census "VFXffectStretch") do
    tether = path:find("(Clone)", 1, true) and path:match("[^/]+$") or tether
end
local function expect_at(path, figure)
    local at, by = get(tether .. "/" .. path, "Transform.position"), get(figure, "Transform.position")
    expect(math.abs(at[1] - by[1]) < 1e-4 and math.abs(at[2] - by[2]) < 1e-4, "the tether's " .. path .. " at the " .. figure)
end
expect_at("Start", "Hero")
expect_at("End", "Boar")
expect(exists(tether .. "/End/Held") and not exists(tether .. "/Start/Gathering"), "the tether to hold the boar")

-- The one-shot effects end by themselves and the shake fades; the aura stays with the hero.
wait(2.5)
expect_equal(call "EffectStage.activeEffects", 1)
expect_equal(call "EffectStage.shakeOffset", 0)
screenshot "after"

-- The campfire turns to magic: the same flames, from the blue half of its atlas.
invoke("Campfire", "GOU_TexUVAnimation.SetImageGroup", "blue", true)
expect_equal(call("ShaderInputs.Block", "Campfire", "_MainTex_ST")[4], 0)
frames(2)
screenshot "magic_fire"

-- Put out, the campfire takes its embers with it.
call("EffectStage.Remove", "Campfire")
wait_gone "Embers"

-- Each effect's template lends its particle records to its copies through one handle of its own: four for the four
-- effects, however often they play.
expect_equal(census().objectsByType.ExternalEngineObject, 4)
call "EffectStage.Play"
frames(6)
expect_equal(census().objectsByType.ExternalEngineObject, 4)
