-- The battle's stick: a canvas with the stick that follows the finger on the lower part of the screen, the controller
-- that turns its directions into the hero's, and the target that the hero and the follow camera trail.

use "ui"

local stick = box "UI" {
    inset = 0,
    component "CanvasGroup" {},
    component "JoystickSimpleUI" {m_canvasGroup = "."},
    -- A touch anywhere here brings the stick under the finger.
    image "ActivationArea" {
        sprite = "@Common/white", color = "#FFFFFF00", raycastTarget = true, inset = {0, 1000, 0, 0},
        image "JoystickRangeBG" {
            sprite = "@Common/stick_base", size = {340, 340}, at = "bottom", pos = {0, 420},
            image "Joystick" {sprite = "@Common/round_blue", size = {150, 150}},
        },
    },
}

template("Base/Joystick", node "BattleJoystick" {
    component "JoystickCenter" {_controller = "."},
    component "JoystickController" {m_mainCamera = false, m_ui = "UI", m_target = "Target"},
    canvas "JoystickCanvas" {sortingOrder = -10, stick},
    node "Target" {component "JoystickUnitTarget" {}},
})
