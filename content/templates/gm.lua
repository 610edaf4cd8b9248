-- The testers' tools: a floating button, and the window of commands that it opens.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {gm = 3600050, run = 3600051, unlockAll = 3600052, pushId = 3600053, push = 3600054}

-- The window lets every tap through but those on the button, which hangs from its middle and is dragged about.
window "GmButton" {
    as = "GMButton",
    btn = "Btn",
    txtBtn = "BtnText",
    -- It starts low on the right, above the lobby's bottom bar and clear of its buttons.
    button "Btn" {tone = "purple", text = TEXT.gm, size = {190, 110}, pos = {430, -945}, fontSize = theme.fontSize.small},
}

-- A command: its name, the argument it starts with, and the button that sends it.
local order = widget({size = {860, 110}}, function(_, contents)
    return {
        component "OrderNode" {text = "OrderName", field = "Argument", sure = "BtnSend", content = "Content"},
        component "Image" {sprite = "@Common/card"},
        text "OrderName" {size = {260, 90}, at = "left", pos = {24, 0}, alignment = "Left"},
        input "Argument" {size = {340, 90}, at = "left", pos = {290, 0}},
        text "Content" {size = {0, 0}, active = false},
        button "BtnSend" {tone = "green", text = TEXT.run, size = {190, 96}, at = "right", pos = {-14, 0}, fontSize = theme.fontSize.small + 6},
        contents,
    }
end)

window "GmWindow" {
    as = "GMWindow",
    back = "BtnClose",
    m_ScrollRect = "Orders",
    m_serverTime = "ServerTime",
    m_PushId = "PushId",
    dialog {
        title = TEXT.gm, tone = "purple", width = 980,
        caption "ServerTime" {size = {860, 60}, color = color.gold},
        scrollList "Scroll" {size = {880, 400}, list = "Orders", spacing = gap / 2, order "Order" {}},
        row "Tools" {
            spacing = gap,
            button "UnlockSystem" {tone = "orange", text = TEXT.unlockAll, size = {300, 110}, fontSize = theme.fontSize.small + 6},
            input "PushId" {hint = TEXT.pushId, size = {260, 100}, content = "Integer"},
            button "AdPush" {tone = "blue", text = TEXT.push, size = {200, 110}, fontSize = theme.fontSize.small + 6},
        },
    },
}
