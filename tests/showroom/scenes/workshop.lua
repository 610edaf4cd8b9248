-- A workshop of the scene objects' moving parts, each worked by a button: a lift, a swinging platform, a bridge that
-- collapses, a door that changes colour, a camera shake, slow motion, the sky's day and night, and arrows that light
-- with the arrow keys or WASD. The stage of the journey "workshop".

use "ui"

local SLEEP_HEIGHT = -9
-- The controls' hints.
local KEYS, TAPS = "Arrow keys or WASD", "Tap the buttons"
-- How a string decoration cases an enumeration's name.
local LOWER, UPPER = 1, 2

-- A call that a button or an event makes: a registered method of the first component of its type on the target.
local function call(target, method, argument)
    return {target = target, method = method, argument = argument}
end

local function sprite(name, picture, position, extra)
    local spec = merge({position = position}, extra or {})
    spec[#spec + 1] = component "SpriteRenderer" {sprite = "@Workshop/" .. picture}
    return node(name)(spec)
end

-- An arrow of the keys: dim, with a lit copy over it that the input's mask switches on.
local function arrow(name, position, turn)
    return node(name) {
        position = position, rotation = {0, 0, turn}, scale = {0.5, 0.5, 1},
        component "SpriteRenderer" {sprite = "@Workshop/arrow_dim"},
        node(name .. "Lit") {active = false, component "SpriteRenderer" {sprite = "@Workshop/arrow_lit", sortingOrder = 1}},
    }
end

-- The ferry's crossing: it puts out from its near landing, lies two seconds at the far one and comes back; its
-- animation tells the landings when it has arrived and when it leaves.
local FERRY_NEAR, FERRY_FAR, FERRY_HEIGHT = -0.5, 0.9, -0.1
asset("Workshop/ferry_crossing.anim", data "AnimationClip" {
    length = 6,
    wrap = "Once",
    tracks = {{property = "Transform.localPosition", curves = {
        {{0, FERRY_NEAR, 0, 0}, {2.5, FERRY_FAR, 0, 0}, {3.5, FERRY_FAR, 0, 0}, {6, FERRY_NEAR, 0, 0}},
        {{0, FERRY_HEIGHT, 0, 0}, {6, FERRY_HEIGHT, 0, 0}},
        {{0, 0, 0, 0}, {6, 0, 0, 0}},
    }}},
    events = {
        {time = 2.5, method = "AnimEvent_Broadcast", argument = "Far"},
        {time = 3.5, method = "AnimEvent_Broadcast", argument = "Leave"},
    },
})

-- One landing's answer to what the ferry's animation tells it: its lamp, and whatever else it does then.
local function landing(name, flag, method, ...)
    return node(name) {
        component "GOU_CustomTag" {m_tag = "AnimEvent_Receiver", m_flags = {flag}},
        component "GOA_SimpleAction" {m_targetMethod = {call("DockLamp", method), ...}},
    }
end

local function key(code, letter)
    return {code = code, character = letter}
end

local function plankAt(index)
    return {(index - 3.5) * 0.54, 0, 0}
end

local function plank(index)
    return node("Plank" .. index) {
        position = plankAt(index),
        component "MeshFilter" {mesh = "Workshop/Plank.mesh"},
        component "MeshRenderer" {material = "Workshop/Plank.mat"},
        component "Rigidbody" {},
    }
end

-- A ledge of two planks that shakes and falls as the bridge does, and is put back with it.
local function ledge(name, x)
    local function board(index)
        return node(name .. "Plank" .. index) {
            position = {(index - 1.5) * 0.54, 0, 0},
            component "MeshFilter" {mesh = "Workshop/Plank.mesh"},
            component "MeshRenderer" {material = "Workshop/Plank.mat"},
            component "Rigidbody" {},
        }
    end
    return node(name) {
        position = {x, 0, 0},
        component "GOU_CollapsablePlatformController" {
            m_colliderMover = name .. "Collider", m_shaker = name .. "Shaker", m_bodySleepHeight = SLEEP_HEIGHT,
            m_shakeTimeRange = {0.8, 0.8}, m_shakeWaveTime = {0.3, 0.5}, m_shakeWaveOffset = {0.1, 0.3},
            m_collapseSpeedXZRange = {0.3, 0.8}, m_collapseSpeedYRange = {0.5, 1}, m_collapseSpeedScaleRange = {1, 3},
            m_angularVelocityScaleRange = {1, 4},
        },
        node(name .. "Collider") {
            component "BoxCollider" {size = {1.1, 0.25, 1}},
            component "GOU_SimpleMover" {m_startNode = false, m_endNode = false},
        },
        node(name .. "Shaker") {component "GOU_Shaker" {m_outputs = {name .. "Planks"}, m_shakeTime = 0.4, m_maximumShake = 0.06}},
        node(name .. "Planks") {board(1), board(2)},
    }
end

-- A tile of the floor, which its baker batches with the others of its material; the worn one has none to share with.
local function tile(index)
    local worn = index == 6
    return node(worn and "TileWorn" or "Tile" .. index) {
        position = {(index - 4.5) * 0.64, 0, 0},
        component "MeshFilter" {mesh = "Workshop/Tile.mesh"},
        component "MeshRenderer" {material = worn and "Workshop/TileWorn.mat" or "Workshop/Tile.mat"},
        component "GOU_RendererSortingOrderHelper" {},
        component "RendererSortLayerSetting" {},
        worn and component "MeshFilterLinkToSMR" {m_meshFilter = ".", m_skinnedMeshRenderer = "."} or nil,
    }
end

local function panel(index)
    return node("Panel" .. index) {
        position = {0, (2 - index) * 0.62, 0},
        component "MeshFilter" {mesh = "Workshop/Panel.mesh"},
        component "MeshRenderer" {material = ("Workshop/door_%02d.mat"):format(index)},
    }
end

local function doorGroup(name, prefix)
    local values = {}
    for index = 1, 3 do
        values[index] = {renderer = "Panel" .. index, material = ("Workshop/%s_%02d.mat"):format(prefix, index), index = 0}
    end
    return {name = name, values = values}
end

local buttons = {
    {"BtnLift", "Lift up", {call("Lift", "GOU_SimpleMovePlatform.DoCommand", "Up")}},
    {"BtnLower", "Lift down", {call("Lift", "GOU_SimpleMovePlatform.DoCommand", "Down")}},
    {"BtnShake", "Shake", {call("Shaker", "GOU_Shaker.Shake_Random")}},
    {"BtnCollapse", "Collapse", {
        call("Bridge", "GOU_CollapsablePlatformController.StartCollapse"),
        call("BridgeState", "Label.SetText", "Shaking"),
        call("BridgeTimer", "GOA_SetActive.SetInactive"),
        call("BridgeTimer", "GOA_SetActive.SetActive"),
    }},
    {"BtnReset", "Reset", {
        call("Bridge", "GOU_CollapsablePlatformController.ResetToInitialStatus"),
        call("BridgeTimer", "GOA_SetActive.SetInactive"),
        call("BridgeState", "Label.SetText", "Standing"),
        call("SignPost", "GOU_LocalPivotRotatorAxisY.ResetRoot"),
        call("Ledges", "GOU_CollapsablePlatformGroup.ResetToInitialStatus"),
        call("SwingHold", "GOA_SetEnable.SetEnable"),
    }},
    {"BtnSlow", "Slow", {call("Slowmo", "GOA_GlobalClockModifier.OnSpawned")}},
    {"BtnRed", "Red door", {
        call("Door", "GOU_MaterialSwitcher.DoMaterialSwitch", "red"), call("Knock", "GOU_MotionImpulseSource.Impulse"),
    }},
    {"BtnPlain", "Plain door", {
        call("Door", "GOU_MaterialSwitcher.DoMaterialSwitch", "plain"), call("Knock", "GOU_MotionImpulseSource.Impulse"),
    }},
    {"BtnDay", "Day", {call("Groups", "GOU_SceneObjectGroups.ShowOnly", "Day")}},
    {"BtnNight", "Night", {call("Groups", "GOU_SceneObjectGroups.ShowOnly", "Night")}},
    {"BtnViewShake", "View shake", {call("ViewShaker", "GOA_CameraShaker.Shake", 1)}},
    {"BtnTilt", "Tilt sign", {call("SignPost", "GOU_LocalPivotRotatorAxisY.SetRotateZ", -25)}},
    {"BtnFerry", "Ferry", {call("Ferry", "GOA_PlayAnimation.DoCommand", "Cross")}},
    {"BtnLedges", "Ledges", {call("Ledges", "GOU_CollapsablePlatformGroup.StartCollapse")}},
    {"BtnHold", "Hold swing", {call("SwingHold", "GOA_SetEnable.SetDisable")}},
}

scene("Workshop", {
    node "EventSystem" {component "EventSystem" {}},
    node "Clocks" {component "GlobalClockManager" {}},
    -- The shaker moves the camera about its rig, whose place it leaves alone.
    node "CameraRig" {
        position = {0, 0.2, -10},
        node "CameraShake" {
            node "Main Camera" {
                tag = "MainCamera",
                component "Camera" {orthographic = true, orthographicSize = 6.5, backgroundColor = "#2B3A4E"},
                -- Keeps to the screen's shape, and hands its picture to whoever hooks it: the view's shake does.
                component "CameraAspectAutoFixer" {},
                component "CameraRenderImageProxy" {},
            },
        },
    },
    -- Shakes the camera; slows the scene's clock for a while, once told to start.
    node "Shaker" {component "GOU_Shaker" {m_outputs = {"CameraShake"}, m_shakeTime = 0.6, m_maximumShake = 0.25}},
    -- Shakes the main camera's picture alone: the camera moves only while it draws, so nothing else sees it move.
    node "ViewShaker" {tag = "MainCamera", component "GOA_CameraShaker" {m_power = 0.3, m_time = 0.6}},
    node "Slowmo" {
        component "GOA_GlobalClockModifier" {m_clock = "Scene", m_delayTime = 1, m_targetValue = 0.1, m_inTime = 1, m_outTime = 1},
    },
    -- Space plays the scene's clock once along the slow-motion curve of the settings, over two seconds.
    node "SlowCurve" {
        active = false,
        component "GOA_GlobalClockCurveModifier" {m_clockName = "Scene", m_curveId = "Slowmo_Curve", m_totalTime = 2},
    },

    node "Keys" {
        position = {-1.9, 4.4},
        component "GOU_SimpleInput" {
            m_up = key(273, "w"), m_down = key(274, "s"), m_right = key(275, "d"), m_left = key(276, "a"),
            m_a = key(32, " "),
            m_onButtonChanged = {
                call("Keys", "GOA_SetActive.SetActive"), call("Keys", "GOU_SimpleInputListener.OnButtonChanged"),
            },
            m_onDirectionChanged = {
                call("Keys", "GOU_BehaviourGroupMask.Revert"), call("Keys", "GOU_BehaviourGroupMask.ApplyMask"),
                call("Keys", "GOU_SimpleInputListener.OnDirectionChanged"),
            },
        },
        -- Prints each key that goes down, is held or comes up, while the game's debug output is on.
        component "GOU_SimpleInputListener" {m_debugLog = true},
        component "GOA_SetActive" {m_sceneObject = "SlowCurve"},
        component "GOU_BehaviourGroupMask" {
            m_targets = {
                {sceneObject = "UpLit", mask = 1}, {sceneObject = "DownLit", mask = 2},
                {sceneObject = "LeftLit", mask = 4}, {sceneObject = "RightLit", mask = 8},
            },
        },
        arrow("Up", {0, 0.55, 0}, 0),
        arrow("Down", {0, -0.55, 0}, 180),
        arrow("Left", {-0.55, 0, 0}, 90),
        arrow("Right", {0.55, 0, 0}, -90),
    },
    -- The leaf flutters on its stem, held in place while the breeze turns it; the wind vane beside it turns with it.
    node "Stem" {
        position = {0, 4.3, 0},
        sprite("Leaf", "leaf", {0, 0, 0}, {
            scale = {0.7, 0.7, 1},
            component "DynamicGFXGroup" {m_name = "Breeze"},
            component "GOU_CustomTag" {m_tag = "Default", m_flags = {"Wind"}},
            component "Timeline" {clockKey = "Scene"},
            component "GOA_JitterMotion" {
                positionAmount = 0.3, rotationAmount = 25, positionComponents = {1, 1, 0}, rotationComponents = {0, 0, 1},
            },
            component "GOU_LocalPoseLocker" {m_lockComponents = 7, m_runInUpdate = false, m_runInLateUpdate = true},
        }),
    },
    sprite("Vane", "arrow_lit", {0.8, 4.9, 0}, {
        scale = {0.35, 0.35, 1},
        component "GOU_WorldRotationSynchronizer" {
            m_source = false, m_sourceCustomBindTagFlag = "Wind", m_resetWhenSourceLost = true,
        },
    }),
    node "Groups" {
        position = {1.9, 4.5},
        component "GOU_SceneObjectGroups" {
            groupInfos = {
                {groupName = "Day", groupObjs = {"Sun", "Cloud"}},
                {groupName = "Night", groupObjs = {"Moon", "Star", "NightLamps"}},
            },
        },
        sprite("Sun", "sun", {0, 0, 0}),
        sprite("Cloud", "cloud", {-0.45, -0.35, 0}, {scale = {0.7, 0.7, 1}}),
        sprite("Moon", "moon", {0, 0, 0}, {active = false}),
        -- Lights the lamp by the door with the night, and puts it out with the day.
        node "NightLamps" {
            active = false,
            component "SceneObjectNodeRef" {sceneObjects = {{sceneObject = "Lamp", activeSelf = false}}},
        },
        sprite("Star", "star", {0.5, -0.4, 0}, {active = false, scale = {0.5, 0.5, 1}}),
    },

    -- Accelerates up to 2 units higher and brakes onto its mark; says where it is through its string action, and tells
    -- whether it has come to rest. Its mark on the floor goes with it from side to side but keeps its height.
    sprite("Lift", "lift", {-1.9, 0.8, 0}, {
        component "GOU_CustomTag" {m_tag = "Lift"},
        -- Logs each frame in which it moves, for whoever lays out the shaft.
        component "GOU_TransformFrameDebugger" {},
        -- The figures that it was tuned with, for the designers.
        component "GOU_JsonDocument" {m_jsonSource = '{"maxSpeed": 2, "acceleration": 2, "rise": 2}'},
        component "GOU_StationaryChecker" {},
        sprite("LiftMark", "lift_mark", {0, -0.3, 0}, {component "GOU_WorldPoseLocker" {m_lockComponents = 2}}),
        component "PlatformMover" {m_controller = false},
        component "GOU_SimpleMovePlatform" {
            Mover = ".", m_maxSpeed = 2, m_acceleration = 2, m_moveForwardTagName = "Up", m_moveBackTagName = "Down",
            m_sidePosition = {-1.9, 2.8, 0},
            onStart = {call("LiftState", "Label.SetText", "Moving")},
            onStop = {call("LiftNote", "GOA_StringCompareCall.Call")},
        },
    }),
    -- The designer's guide of the lift's travel is for the editor alone: marked editor-only, it puts itself away as it
    -- wakes anywhere else.
    sprite("LiftGuide", "lift_guide", {-1.9, 1.8, 0}, {
        tag = "EditorOnly",
        component "GOD_IsDesignTime" {},
        component "GOA_ActiveCallIf" {m_testableValueSource = ".", m_then = {call("EditorCheck", "GOA_ActiveCallIf.Run")}},
        component "GOA_SetActive" {m_fallback = true},
    }),
    node "EditorCheck" {
        component "GOD_IsEditor" {},
        component "GOA_ActiveCallIf" {
            m_repeatTimes = 0, m_testableValueSource = ".", m_else = {call("LiftGuide", "GOA_SetActive.SetInactive")},
        },
    },
    -- Marks the lift's two stops for whoever lays out the scene; hidden while the game plays in the editor.
    node "LiftStops" {
        position = {-0.95, 0, 0},
        component "GOA_HideWhenEditorPlaying" {},
        sprite("LowerStop", "stop_mark", {0, 0.8, 0}),
        sprite("UpperStop", "stop_mark", {0, 2.8, 0}),
    },
    -- Keeps the lift for the workshop's tools, found by its custom tag.
    node "LiftFinder" {component "GOU_SceneObjectSearcher" {m_customTag = "Lift", m_includeInactive = false, m_useCustomTag = true}},
    -- The level's own script, which keeps the list of the custom tags that the workshop uses.
    node "Level" {
        component "GOU_CustomTag" {m_tag = ""},
        component "GOU_LevelScriptBase" {},
        component "BehaviourUserData" {m_userData = "Workshop/CustomTags.asset"},
    },
    -- A bird rides the swing as it sways and rocks.
    node "Rider" {
        position = {1.6, 2.3, 0},
        component "GOU_TransformSynchronizer" {m_source = "Swing"},
        sprite("Bird", "bird", {0, 0.35, 0}, {scale = {0.45, 0.45, 1}}),
    },
    -- A sign that tilts about the hinge at its left corner, and straightens with the reset.
    node "SignPost" {
        position = {0.2, 1.3, 0},
        component "GOU_LocalPivotRotatorAxisY" {m_root = "Sign", m_pivot = "Hinge", m_pivotNodeName = "Hinge"},
        node "Sign" {
            sprite("Board", "sign", {0, 0, 0}),
            node "Hinge" {position = {-0.6, 0.2, 0}},
        },
    },
    -- The ferry follows its animation, which its platform steps with the physics, so that what stands on it rides
    -- along; it keeps a clock of its own. It carries its bell's sound, loaded as it wakes, which it rings as it leaves
    -- the far landing.
    sprite("Ferry", "ferry", {FERRY_NEAR, FERRY_HEIGHT, 0}, {
        component "ClipPlayer" {clips = {"Workshop/ferry_crossing.anim"}, playOnEnable = false},
        component "GOA_PlayAnimation" {m_animation = ".", m_manuallyUpdate = true, m_cmdList = {{name = "Cross", animation = "ferry_crossing"}}},
        component "GOA_AnimEventSender" {},
        component "GOA_AttachLocalClock" {},
        component "PlatformMover" {m_controller = false},
        component "GOU_AnimationPlatform" {Mover = false, onUpdateAnimationMovement = {call("Ferry", "GOA_PlayAnimation.ManuallyUpdate")}},
        component "GOU_AudioClipBank" {
            m_clips = {{alias = "bell", pathRef = {path = "ferry_bell", subAssetName = "ferry_bell"}, async = false}},
            m_autoLoad = true, m_unloadWhenDisabled = false,
        },
        component "GOA_PlaySFX" {m_audioClipBank = ".", m_playAutomatically = false, m_preload = false},
    }),
    node "DockLamp" {
        position = {1.35, FERRY_HEIGHT + 0.4, 0},
        component "GOA_SetActive" {m_sceneObject = "DockLit"},
        component "SpriteRenderer" {sprite = "@Workshop/dock_dim"},
        node "DockLit" {active = false, component "SpriteRenderer" {sprite = "@Workshop/dock_lit", sortingOrder = 1}},
    },
    landing("DockArrive", "Far", "GOA_SetActive.SetActive"),
    landing("DockLeave", "Leave", "GOA_SetActive.SetInactive", call("Ferry", "GOA_PlaySFX.PlayByName", "ferry_bell")),
    -- A crossbeam before the lift's upper stop fades while the lift stands behind it, and comes back once it has gone.
    node "Scenery" {
        component "SceneObjectCache" {
            m_graphicOccluders = {{renderer = "Beam", matIndex = 0, srcMaterial = "Workshop/Beam.mat", dstMaterial = "Workshop/BeamClear.mat"}},
        },
        node "Beam" {
            position = {-1.9, 2.8, -1},
            component "MeshFilter" {mesh = "Workshop/Beam.mesh"},
            component "MeshRenderer" {material = "Workshop/Beam.mat"},
            component "BoxCollider" {size = {1.4, 1, 0.2}},
            component "GOU_ObjectsLinker" {m_id = 0, m_link = {name = "", reference = "Beam"}, m_links = {}},
            -- Marks it, for those who read the scene, as scenery that clears the view of what stands behind it.
            component "GOU_GraphicOccluderTrigger" {},
        },
    },
    node "BeamChecker" {component "GOU_GraphicOccluderChecker" {m_target = "Lift", m_checkInterval = 0.25}},
    node "LiftNote" {
        component "GOA_StringCompareCall" {
            m_value = "Up",
            m_targetMethod = {call("LiftState", "Label.SetText", "Arrived")},
            m_else = {call("LiftState", "Label.SetText", "Down")},
        },
    },
    sprite("Swing", "swing", {1.6, 2.3, 0}, {
        component "Timeline" {clockKey = "Scene"},
        component "PlatformMover" {m_controller = false},
        component "GOU_SimplePeriodicPlatform" {
            Mover = ".", m_translationAxis = {1, 0, 0}, m_translationPeriod = 0.3, m_translationSpeed = 0.4,
            m_oscillationAxis = {1, 0, 0}, m_oscillationPeriod = 3, m_oscillationSpeed = 0.8,
            m_rotationAxis = {0, 0, 1}, m_rotationSpeed = 0,
        },
    }),

    -- Two data components (GOU_Data) give the build's platform, upper-cased, and its region, lower-cased, each told by
    -- a string action to the notes. The controls' hint follows the platform, one string comparison each: keys on a
    -- desktop or in a browser, taps on a phone, and taps also in a mini-game host, which has no keys.
    node "Build" {
        node "BuildPlatform" {
            component "GOD_BuildPlatformGroup" {m_toString = true},
            component "GOD_DecorateString" {type = UPPER},
            component "GOA_ActiveCallWithString" {
                m_stringSource = ".",
                m_targetMethod = {
                    call("BuildState", "Label.SetText"),
                    call("Controls", "GOA_StringCompareCall.Call"), call("Controls", "GOA_StringCompareCall2.Call"),
                    call("Controls", "GOA_StringCompareCall3.Call"), call("Controls", "GOA_StringCompareCall4.Call"),
                },
            },
        },
        node "BuildRegion" {
            component "GOD_LocalizationRegion" {m_toString = true},
            component "GOD_DecorateString" {type = LOWER},
            component "GOA_ActiveCallWithString" {m_stringSource = ".", m_targetMethod = {call("RegionState", "Label.SetText")}},
        },
    },
    node "Controls" {
        component "GOA_StringCompareCall" {m_value = "Standalone", m_targetMethod = {call("ControlsHint", "Label.SetText", KEYS)}},
        component "GOA_StringCompareCall2" {m_value = "WebGL", m_targetMethod = {call("ControlsHint", "Label.SetText", KEYS)}},
        component "GOA_StringCompareCall3" {m_value = "Android", m_targetMethod = {call("ControlsHint", "Label.SetText", TAPS)}},
        component "GOA_StringCompareCall4" {m_value = "iOS", m_targetMethod = {call("ControlsHint", "Label.SetText", TAPS)}},
        component "GOD_IsWXMiniProgram" {},
        component "GOA_ActiveCallIf" {m_testableValueSource = ".", m_then = {call("ControlsHint", "Label.SetText", TAPS)}},
    },

    -- Each MaterialBinding of the cache ties a panel's renderer to its MaterialGroup, the slots whose authored
    -- materials the switcher's groups replace and put back.
    -- Rattles the door from side to side as its colour changes: the shake finds the door by its tag.
    node "Knock" {
        component "GOU_MotionImpulseSource" {
            m_rawSignalAsset = {}, m_signalSourceAsset = "ScriptableObjects/MotionImpulse/Presets/Noise/X Shake.asset",
            m_autoLoad = true, m_unloadWhenDisabled = false, m_targetTag = "Door", m_impulseChannel = 1,
            m_amplitudeGain = 0.6, m_frequencyGain = 1, m_repeatMode = 0, m_randomize = true,
            m_impactRadius = 100, m_directionMode = 0, m_directionDecay = false,
            m_dissipationMode = 2, m_dissipationDistance = 50, m_propagationSpeed = 343,
        },
    },
    node "Door" {
        position = {2.2, -0.5},
        component "GOU_CustomTag" {m_tag = "Door"},
        component "GOU_MotionImpulseListener" {m_channelMask = -1, m_gain = 1, m_speedScale = 1, m_use2DDistance = false},
        component "GOU_MaterialCache" {m_materialBindings = map({1, 2, 3}, function(index)
            local first = {index = 0, enabled = true, original = ("Workshop/door_%02d.mat"):format(index)}
            return {renderer = "Panel" .. index, materials = {count = 1, first = first, extras = {}}}
        end)},
        component "GOU_MaterialSwitcher" {m_materialCache = ".", m_switchGroups = {doorGroup("plain", "door"), doorGroup("red", "door-red")}},
        panel(1), panel(2), panel(3),
        -- The marks of its panels from the top, kept as bytes, and the panel that a hand opens first.
        component "BehaviourBlob" {m_bin = {1, 2, 3}},
        component "BehaviourUserData" {m_userData = "Panel3"},
    },
    sprite("Lamp", "lamp", {1.25, 0.3, 0}, {active = false, scale = {0.6, 0.6, 1}}),
    -- The floor under the bridge, drawn behind it; its tiles are batched once, at its first frame.
    node "Floor" (merge({
        position = {0, -1.85, 0.5},
        component "GOU_StaticBatchingBaker" {
            m_auto = true, m_simple = false, m_ignoreLightProbes = true, m_ignoreReflectionProbe = false,
            m_maxKVertexPerMesh = 4,
        },
        component "StaticBatchingGroup" {m_groupName = "Floor"},
        component "MeshFilterData" {m_mesh = "Workshop/Tile.mesh", m_sceneObject = "Tile1"},
    }, map({1, 2, 3, 4, 5, 6, 7, 8}, tile))),

    -- Shakes, then its planks fly and fall while its collider drops away; a reset puts it back.
    node "Bridge" {
        position = {-0.6, -1.2},
        component "GOU_CollapsablePlatformController" {
            m_colliderMover = "Collider", m_shaker = "BridgeShaker", m_bodySleepHeight = SLEEP_HEIGHT,
            m_shakeTimeRange = {1.5, 1.5}, m_shakeWaveTime = {0.3, 0.5}, m_shakeWaveOffset = {0.1, 0.3},
            m_collapseSpeedXZRange = {0.3, 0.8}, m_collapseSpeedYRange = {0.5, 1}, m_collapseSpeedScaleRange = {1, 3},
            m_angularVelocityScaleRange = {1, 4},
        },
        node "Collider" {
            component "BoxCollider" {size = {3.3, 0.25, 1}},
            component "GOU_SimpleMover" {m_startNode = false, m_endNode = false},
        },
        node "BridgeShaker" {component "GOU_Shaker" {m_outputs = {"Planks"}, m_shakeTime = 0.4, m_maximumShake = 0.06}},
        node "Planks" (merge({
            -- Where the planks stand, as the scene's tools recorded them; a reset puts them back there.
            component "DynamicInstanceInfoRootData" {
                valid = true,
                m_InstanceInfo = map({1, 2, 3, 4, 5, 6}, function(index)
                    return {
                        name = "Plank" .. index, hierarchy = "Bridge/Planks/Plank" .. index, position = plankAt(index),
                        assetPath = "Workshop/Plank.mesh",
                    }
                end),
            },
        }, map({1, 2, 3, 4, 5, 6}, plank))),
    },
    -- Holds the swing where it is, and lets it go again with the reset.
    node "SwingHold" {component "GOA_SetEnable" {m_behaviour = "Swing#PlatformMover"}},
    -- Two ledges under the swing give way one after the other, a second or two apart.
    node "Ledges" {
        position = {1.75, 1.75},
        component "GOU_CollapsablePlatformGroup" {m_platforms = {"LedgeA", "LedgeB"}, m_collapseInterval = {1, 2}},
        ledge("LedgeA", -0.55), ledge("LedgeB", 0.55),
    },
    -- Where the bridge lands once it has fallen: the thump that the camera's shaker plays, from under the bridge.
    node "BridgeThump" {
        position = {-0.6, -2.5, 0},
        component "GOU_ShakeImpulseSource" {
            m_signalSourceAsset = "ScriptableObjects/MotionImpulse/Presets/Noise/Y Shake.asset", m_amplitudeGain = 0.6,
            m_impactRadius = 20, m_dissipationDistance = 30,
        },
    },
    -- The view quakes up and down as the bridge gives way.
    node "BridgeQuake" {
        position = {-0.6, -1.2, 0},
        component "GlobalCameraImpulseEventSender" {
            m_type = 2, m_tag = 0, m_delay = 0, m_cutoutDuration = 0, m_amplitudeGain = 0.8, m_frequencyGain = 1,
            m_randomize = true, m_impactRadius = 100, m_directionMode = 0, m_directionDecay = false,
            m_dissipationMode = 2, m_dissipationDistance = 50, m_propagationSpeed = 343,
            m_playAutomatically = false, m_stopWhenDisabled = false,
        },
    },
    node "BridgeTimer" {
        component "GOA_SetActive" {m_sceneObject = "BridgeClock"},
        node "BridgeClock" {
            active = false,
            component "GOA_DelayCall" {
                m_delayInMS = 1500, onTimerUpdate = {},
                onTimerComplete = {
                    call("BridgeState", "Label.SetText", "Falling"), call("BridgeQuake", "GlobalCameraImpulseEventSender.Post"),
                },
            },
        },
    },

    canvas "Panel" {
        column "Notes" {
            size = {700, 180}, at = "top", pos = {0, -60}, spacing = 8,
            row "LiftNote" {
                size = {700, 80},
                caption "LiftTitle" {text = "Lift:", color = theme.color.gold, alignment = "Right", size = {300, 80}},
                caption "LiftState" {text = "Down", alignment = "Left", size = {380, 80}},
            },
            row "BridgeNote" {
                size = {700, 80},
                caption "BridgeTitle" {text = "Bridge:", color = theme.color.gold, alignment = "Right", size = {300, 80}},
                caption "BridgeState" {text = "Standing", alignment = "Left", size = {380, 80}},
            },
        },
        -- What the build tells of itself, below the buttons.
        column "Facts" {
            size = {700, 112}, at = "bottom", pos = {0, 0}, spacing = 0,
            row "BuildNote" {
                size = {700, 56},
                caption "BuildTitle" {text = "Build:", color = theme.color.gold, alignment = "Right", size = {300, 56}},
                caption "BuildState" {text = "", alignment = "Left", size = {190, 56}},
                caption "RegionState" {text = "", alignment = "Left", size = {190, 56}},
            },
            row "ControlsNote" {
                size = {700, 56},
                caption "ControlsTitle" {text = "Controls:", color = theme.color.gold, alignment = "Right", size = {300, 56}},
                caption "ControlsHint" {text = "", alignment = "Left", size = {380, 56}},
            },
        },
        grid "Buttons" (merge({columns = 4, cellSize = {240, 124}, size = {1000, 700}, at = "bottom", pos = {0, 40}},
            map(buttons, function(spec)
                return button(spec[1]) {text = spec[2], m_onClick = spec[3]}
            end))),
    },
})
