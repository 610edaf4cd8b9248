-- The rows and boxes of task lists, for their windows to place:
--
--     local cells = require "taskcells"
--     loopList "TaskList" {cells.taskRow "Task" {badge = 10039}}

local theme = require "theme"
local ui = require "ui"

local box, button, caption, cell, icon, image, tapArea, text, widget, redPoint, component, take =
    ui.box, ui.button, ui.caption, ui.cell, ui.icon, ui.image, ui.tapArea, ui.text, ui.widget, ui.redPoint, ui.component, ui.take

local cells = {}
local TEXT = {claim = 3400007, go = 3400006}

-- A row of a task list. The score's icon and the reward's cell share the left end; a row shows one of them. The
-- description's box is `description` (its size) where a row has room for a longer line above its button.
cells.taskRow = widget({size = {900, 210}}, function(properties, contents)
    local own = take(properties, {"badge", "description"})
    return {
        component "TaskItem" {m_UiEffect = "Reward"},
        image "Bg" {sprite = "@Common/card"},
        box "Reward" {
            size = {168, 168}, at = "left", pos = {22, 0},
            component "UIColorEffect" {color = "#808080"},
            box "ScoreIcon" {
                inset = 0,
                image "_well" {sprite = "@Common/well_dark"},
                icon "_points" {sprite = "@Item/item_103", size = {96, 96}, pos = {0, 18}},
            },
            caption "TextScore" {size = {168, 56}, at = "bottom", pos = {0, 6}, fontSize = theme.fontSize.small + 4},
            cell "Item" {inset = 0, active = false},
        },
        text "TextDes" {size = own.description or {440, 96}, at = "topLeft", pos = {214, -18}, alignment = "Left", fontSize = theme.fontSize.small + 2},
        image "Progress" {
            sprite = "@Common/bar_track", size = {440, 48}, at = "bottomLeft", pos = {214, 32},
            image "ProgressBar" {sprite = "@Common/bar_green", fill = "Horizontal", fillAmount = 0, inset = 5},
            caption "TxtProgress" {inset = 0, fontSize = theme.fontSize.small},
        },
        button "BtnGet" {text = TEXT.claim, size = {210, 104}, at = "right", pos = {-22, 0}, redPoint "RedPoint" {id = own.badge or 0}},
        button "BtnGo" {tone = "green", text = TEXT.go, size = {210, 104}, at = "right", pos = {-22, 0}},
        icon "Got" {sprite = "@Common/check", color = theme.tone.green[2], size = {100, 100}, at = "right", pos = {-76, 0}},
        contents,
    }
end)

-- A reward box on the score's bar: it lights once the score reaches its points and opens when claimed.
cells.scoreBox = widget({size = {140, 190}}, function(_, contents)
    return {
        -- A box of these shows its points, not a featured reward.
        component "SliderBox" {m_ViewItem = false},
        image "Light" {sprite = "@Common/select", size = {140, 140}, at = "top", pos = {56, 10}, active = false},
        tapArea "BtnItem" {size = {120, 120}, at = "top", pos = {56, 0}, icon "BoxIcon" {sprite = "@Common/box_close", inset = 0}},
        icon "Lock" {sprite = "@Common/check", color = theme.tone.green[2], size = {56, 56}, at = "top", pos = {96, -70}, active = false},
        caption "TxtScore" {size = {120, 48}, at = "bottom", pos = {56, -75}, fontSize = theme.fontSize.small},
        caption "TmpTextScore" {size = {0, 0}, active = false},
        redPoint "RedPoint" {at = "top", pos = {100, 0}},
        contents,
    }
end)

return cells
