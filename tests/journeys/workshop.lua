-- Works each part of the workshop by its button or key, and looks at the bridge before it collapses, while it falls and
-- once it is rebuilt.

start { scene = "Workshop", package = "showroom/brightmoor.zip" }
call "WorkshopStage.Prepare"
wait_for "BtnLift"
screenshot "before"

-- The notes tell the build's platform, upper-cased, and its region, lower-cased; the controls' hint follows the
-- platform: the journey plays the Android build, where the buttons are tapped.
expect_text("BuildState", "ANDROID")
expect_text("RegionState", "universal")
expect_text("ControlsHint", "Tap the buttons")
-- The lift's guide is the editor's alone: outside it, it has put itself away.
expect(not exists "LiftGuide", "no guide of the lift's travel outside the editor")

-- The collapsible platform's last state.
local FINISHED = 3
-- What the lift's stationary checker tells.
local STATIONARY, MOVING = 1, 2

local function length(v)
    local x, y, z = v.x or v[1] or 0, v.y or v[2] or 0, v.z or v[3] or 0
    return math.sqrt(x * x + y * y + z * z)
end

-- The floor's tiles are drawn as one batch, but for the worn one, which shares its material with none; the floor's
-- records name its group, its tile's mesh and its first tile.
for index = 1, 8 do
    local path = index == 6 and "TileWorn" or "Tile" .. index
    expect_equal(get(path, "GOU_RendererSortingOrderHelper.isPartOfStaticBatch"), index ~= 6)
end
expect_equal(get("Floor", "StaticBatchingGroup.m_groupName"), "Floor")
expect_equal(get("Floor", "MeshFilterData.m_mesh"), "Tile")
expect_equal(get("Floor", "MeshFilterData.m_sceneObject"), "Tile1")
expect_equal(get("TileWorn", "MeshFilterLinkToSMR.m_skinnedMeshRenderer"), "TileWorn")
-- The door keeps the marks of its panels from the top, and the panel opened first; the leaf names its group.
expect_equal(table.concat(get("Door", "BehaviourBlob.m_bin"), ","), "1,2,3")
expect_equal(get("Door", "BehaviourUserData.m_userData"), "Panel3")
expect_equal(get("Leaf", "DynamicGFXGroup.m_name"), "Breeze")

-- The level's script is named after itself and tagged so that it can be found; its list names every custom tag that the
-- workshop's objects carry. The lift's finder keeps the lift, found by its tag, and the lift's document reads.
local LEVEL = "{LevelScript-(GOU_LevelScriptBase)}"
expect_equal(get(LEVEL, "GOU_CustomTag.m_tag"), "LevelScript")
expect_equal(#call "WorkshopStage.unlistedTags", 0)
expect_equal(get("LiftFinder", "GOU_SceneObjectSearcher.target"), "Lift")
expect(invoke("Lift", "GOU_JsonDocument.Reload"), "the lift's figures to read as JSON")

-- The leaf turns on its stem without leaving it, and the wind vane turns with it; the bird rides the swing, which
-- sways and rocks.
local function quaternion(q)
    return {q.x or q[1], q.y or q[2], q.z or q[3], q.w or q[4]}
end
local function expect_same(a, b)
    for axis = 1, #a do
        expect_equal(a[axis], b[axis], 1e-4)
    end
end
local leafTurns, swingRocks, swingSways = {}, {}, {}
for _ = 1, 6 do
    frames(10)
    local leaf = quaternion(get("Leaf", "Transform.localRotation"))
    expect_same(quaternion(get("Vane", "Transform.localRotation")), leaf)
    expect_equal(length(get("Leaf", "Transform.localPosition")), 0, 1e-6)
    leafTurns[#leafTurns + 1] = leaf[3]
    local swing = quaternion(get("Swing", "Transform.localRotation"))
    expect_same(quaternion(get("Rider", "Transform.localRotation")), swing)
    expect_same(get("Rider", "Transform.position"), get("Swing", "Transform.position"))
    swingRocks[#swingRocks + 1] = swing[1]
    swingSways[#swingSways + 1] = get("Swing", "Transform.position")[1]
end
table.sort(leafTurns)
table.sort(swingRocks)
table.sort(swingSways)
expect(leafTurns[6] - leafTurns[1] > 0.01, "the leaf to turn")
expect(swingRocks[6] - swingRocks[1] > 0.005, "the swing to rock the bird")
expect(swingSways[6] - swingSways[1] > 0.1, "the swing to carry the bird from side to side")

-- The sign tilts a quarter of a right angle about the hinge at its corner, which stays where it was; the reset
-- straightens it.
local hinge = get("Hinge", "Transform.position")
tap "BtnTilt"
local tilt = quaternion(get("Sign", "Transform.localRotation"))
expect_equal(math.deg(2 * math.asin(tilt[3])), -25, 1e-3)
expect_same(get("Hinge", "Transform.position"), hinge)
screenshot "sign_tilted"

-- The view shakes in the picture alone: between frames the camera stands where it stood.
tap "BtnViewShake"
wait_until(function() return length(get("ViewShaker", "GOU_Shaker.curResult")) > 0 end, "the view to shake", 2)
expect_equal(length(get("Main Camera", "Transform.localPosition")), 0, 1e-6)
frames(2)
screenshot "view_shake"
-- The camera keeps to the screen's shape, and the shake hooks its picture through the camera's own proxy, adding none.
expect_equal(call "WorkshopStage.viewAspect", 720 / 1560, 1e-5)
expect(next(census "CameraCallbackProxy") == nil, "no proxy added to the camera")
expect_equal(#census "CameraRenderImageProxy", 1)

-- The camera shakes.
tap "BtnShake"
wait_until(function() return length(get("Shaker", "GOU_Shaker.curResult")) > 0 end, "the camera to shake", 2)
wait_until(function() return not get("Shaker", "GOU_Shaker.isPlaying") end, "the shake to end", 3)
-- A thump from under the bridge shakes it too, with the noise of its impulse, and dies away.
expect(call("WorkshopStage.Thump", "Shaker", "BridgeThump") > 0, "a wave of the impulse")
wait_until(function() return length(get("Shaker", "GOU_Shaker.curResult")) > 0.001 end, "the thump to shake the camera", 1)
wait_until(function() return not get("Shaker", "GOU_Shaker.isPlaying") end, "the thump to die away", 3)

-- The lift says when it starts and when it has arrived, through its string action.
local markHeight = get("LiftMark", "Transform.position")[2]
local still = #logged "GOU_TransformFrameDebugger"
tap "BtnLift"
expect_text("LiftState", "Moving")
wait_until(function() return get("Lift", "GOU_StationaryChecker.state") == MOVING end, "the lift to be seen moving", 3)
expect_text("LiftState", "Arrived", 10)
-- Its tracer has logged the frames in which it rose, and then no more.
local traced = #logged "GOU_TransformFrameDebugger.LateUpdate"
expect(still == 0 and traced > 30, "the lift's rise to be traced frame by frame, not " .. traced .. " times")
frames(10)
expect_equal(#logged "GOU_TransformFrameDebugger.LateUpdate", traced)
wait_until(function() return get("Lift", "GOU_StationaryChecker.state") == STATIONARY end, "the lift to be seen at rest", 2)
-- Its mark stays on the floor, under it.
local mark, lift = get("LiftMark", "Transform.position"), get("Lift", "Transform.position")
expect_equal(mark[2], markHeight, 1e-4)
expect_equal(mark[1], lift[1], 1e-4)
expect(lift[2] - mark[2] > 2, "the lift above its mark")

-- The crossbeam before the lift's upper stop gives way to the see-through picture while the lift stands behind it.
wait_until(function() return get("Beam", "MeshRenderer.material") == "BeamClear" end, "the beam to fade", 2)
wait(1)
screenshot "beam_faded"
tap "BtnLower"
expect_text("LiftState", "Down", 10)
wait_until(function() return get("Beam", "MeshRenderer.material") == "Beam" end, "the beam to come back", 4)

-- The bridge shakes, falls, and is rebuilt where it stood; the label follows it through the delay action.
local standing = get("Plank1", "Transform.localPosition")
tap "BtnCollapse"
expect_text("BridgeState", "Shaking")
expect_text("BridgeState", "Falling", 5)
-- As it gives way the view quakes up and down, in the picture alone, and settles.
local QUAKE = "[GlobalCameraShakerManager]/Default"
local highest = 0
for _ = 1, 10 do
    frames(2)
    local offset = get(QUAKE, "GOU_MotionImpulseListener.curPositionResult")
    expect(math.abs(offset[1]) < 1e-6 and math.abs(offset[3]) < 1e-6, "the view to quake up and down alone")
    highest = math.max(highest, math.abs(offset[2]))
end
expect(highest > 0.02, "the view to quake")
expect_equal(length(get("Main Camera", "Transform.localPosition")), 0, 1e-6)
frames(10)
screenshot "bridge_falling"
wait_until(function() return length(get(QUAKE, "GOU_MotionImpulseListener.curPositionResult")) == 0 end,
    "the quake to settle", 3)
wait_until(function() return get("Bridge", "GOU_CollapsablePlatformController.state") == FINISHED end,
    "every plank to fall asleep", 20)
-- A sleeping plank is hidden a hundredth of a second after it stops.
wait_gone("Plank1", 1)
screenshot "bridge_gone"
tap "BtnReset"
expect_text("BridgeState", "Standing")
wait_for "Plank1"
expect_equal(get("Sign", "Transform.localRotation")[4], 1, 1e-6)
expect_equal(length(get("Plank1", "Transform.localPosition")), length(standing), 1e-4)
-- Each plank stands where the bridge's records put it.
local records = get("Planks", "DynamicInstanceInfoRootData.m_InstanceInfo")
expect_equal(#records, 6)
for _, record in ipairs(records) do
    local at = get("Bridge/Planks/" .. record.name, "Transform.localPosition")
    for axis = 1, 3 do
        expect_equal(at[axis], record.position[axis], 1e-4)
    end
end
screenshot "bridge_rebuilt"

-- The door's panels change their pictures, and the sky its face.
local doorAt = get("Door", "Transform.position")
tap "BtnRed"
expect_equal(get("Door", "GOU_MaterialSwitcher.curGroup"), "red")
-- The knock rattles the door from side to side, and leaves it where it stood.
local widest = 0
for _ = 1, 20 do
    frames(2)
    local at = get("Door", "Transform.position")
    expect_equal(at[2], doorAt[2], 1e-5)
    widest = math.max(widest, math.abs(at[1] - doorAt[1]))
end
expect(widest > 0.01, "the door to rattle")
wait_until(function() return get("Door", "Transform.position")[1] == doorAt[1] end, "the door to come to rest", 3)
-- The night lights the lamp by the door, and the day puts it out.
expect(not exists "Lamp", "the lamp out by day")
tap "BtnNight"
wait_for "Moon"
wait_gone "Sun"
wait_for "Lamp"
screenshot "night_red_door"
tap "BtnDay"
wait_for "Sun"
wait_gone "Lamp"
tap "BtnPlain"

-- The ferry follows its animation across and back; the animation lights the far landing's lamp while the ferry lies
-- there, and puts it out as it leaves, as the ferry rings its bell from the sound that it carries.
expect_equal(get("Ferry", "GOU_AudioClipBank.audioCount"), 1)
expect(get("Ferry", "GOU_AudioClipBank.isFullLoaded"), "the ferry's bell loaded")
tap "BtnFerry"
expect(get("Ferry", "GOA_PlayAnimation.isPlaying"), "the ferry under way")
wait_for("DockLit", 4)
expect_equal(get("Ferry", "Transform.position")[1], 0.9, 0.02)
expect_equal(call("WorkshopStage.Playing", "Ferry"), "")
screenshot "ferry_landed"
wait_gone("DockLit", 2)
expect_equal(call("WorkshopStage.Playing", "Ferry"), "ferry_bell")
wait_until(function() return not get("Ferry", "GOA_PlayAnimation.isPlaying") end, "the ferry to come back", 4)
expect_equal(get("Ferry", "Transform.position")[1], -0.5, 1e-3)

-- The right arrow lights while "d" is held.
expect(not exists "RightLit", "a dark arrow")
key_down "d"
wait_for "RightLit"
key_up "d"
wait_gone "RightLit"
-- The keys' listener has printed the key going down and coming up, once each.
expect_equal(#logged "Direction key triggered: 'Right'", 1)
expect_equal(#logged "Direction key un-triggered: 'Right'", 1)

-- Slow motion: after a second the scene's clock eases down to a tenth over a second, and straight back to 1 over the
-- next. It is read at every frame: the tap's own frames leave it a few hundredths behind.
tap "BtnSlow"
local lowest, lowestAt, at = 1, 0, 0
while at < 3.2 do
    frames(1)
    at = at + 1 / 60
    local scale = call "WorkshopStage.sceneTimeScale"
    if scale < lowest then
        lowest, lowestAt = scale, at
    end
    if at > 0.9 and at < 1 then
        expect(scale > 0.95, "the clock to wait a second")
    end
    if math.abs(at - 2.05) < 0.01 then
        screenshot "slow"
    end
end
expect_equal(lowest, 0.1, 0.02)
expect(lowestAt > 1.95 and lowestAt < 2.1, "the clock to be slowest at second 2, not " .. lowestAt)
expect_equal(call "WorkshopStage.sceneTimeScale", 1, 0.01)

-- The swing holds still while it is held, and sways again once the reset lets it go.
local function swing() return get("Swing", "Transform.position")[1] end
tap "BtnHold"
local held = swing()
frames(30)
expect_equal(swing(), held)
tap "BtnReset"
frames(30)
expect(math.abs(swing() - held) > 1e-3, "the swing to sway again")

-- The ledges under the swing give way one after the other, a second or two apart, and the reset puts them back.
local GROUP_FALLING, GROUP_FINISHED, STANDING = 1, 3, 0
tap "BtnLedges"
expect_equal(get("Ledges", "GOU_CollapsablePlatformGroup.state"), GROUP_FALLING)
local function ledge(name) return get(name, "GOU_CollapsablePlatformController.state") end
wait_until(function() return ledge "LedgeA" ~= STANDING end, "the first ledge to shake", 2.5)
expect_equal(ledge "LedgeB", STANDING)
wait_until(function() return ledge "LedgeB" ~= STANDING end, "the second ledge to shake", 2.5)
wait_until(function() return get("Ledges", "GOU_CollapsablePlatformGroup.state") == GROUP_FINISHED end,
    "both ledges to fall", 20)
expect(not exists "LedgeAPlank1" and not exists "LedgeBPlank2", "the ledges' planks gone")
tap "BtnReset"
wait_for "LedgeAPlank1"
wait_for "LedgeBPlank2"

-- Space plays the scene's clock once along the slow-motion curve of two seconds: down to a tenth over its first
-- quarter, held for half of it, and back to 1 over its last quarter.
key "Space"
local function scale() return call "WorkshopStage.sceneTimeScale" end
local slowFrames = 0
wait_until(function() return scale() < 0.11 end, "the clock to slow down along the curve", 1)
while scale() < 0.11 do
    frames(1)
    slowFrames = slowFrames + 1
end
expect(slowFrames > 50 and slowFrames < 70, "the clock to stay slow for a second, not " .. slowFrames .. " frames")
wait_until(function() return scale() > 0.999 end, "the clock to come back", 1)

-- The marks of the lift's stops are there in the game, and gone while it plays in the editor, where the lift's guide
-- stays where the designer sees it.
expect(exists "LiftStops/UpperStop", "the marks of the lift's stops")
restart { scene = "Workshop", editor = true, package = "showroom/brightmoor.zip", platform = "Android" }
call "WorkshopStage.Prepare"
wait_for "LiftGuide"
frames(2)
expect(not exists "LiftStops", "no marks of the lift's stops in the editor's play")
