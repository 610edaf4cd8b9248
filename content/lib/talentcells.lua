-- The level talents' row and card, for the talent window to place:
--
--     local talents = require "talentcells"
--     loopList "Talents" {size = {1000, 1600}, talents.row "Row" {}}, talents.card "Detail" {}

local theme = require "theme"
local ui = require "ui"

local box, button, caption, icon, image, text, widget =
    ui.box, ui.button, ui.caption, ui.icon, ui.image, ui.text, ui.widget
local component = ui.component

local talents = {}

local small = theme.fontSize.small

-- A talent to press: its icon, grey until it is unlocked, and an arrow while it can be.
local function talent(name, button, iconName, up, x)
    return box(name) {
        size = {200, 200}, at = "center", pos = {x, 0},
        ui.tapArea(button) {
            image "_disc" {sprite = "@Common/disc", color = theme.color.dusk, inset = 0, component "UIColorEffect" {color = "#808080", colorFactor = 1}},
            icon(iconName) {inset = 30, component "UIColorEffect" {color = "#808080", colorFactor = 1}},
        },
        icon(up) {sprite = "@Common/arrow_up", color = theme.tone.green[2], size = {64, 64}, at = "topRight", active = false},
    }
end

-- A rung of the ladder: the left talent, the level it comes at on the line between, and the right talent.
talents.row = widget({size = {1000, 260}}, function(_, contents)
    return {
        component "TalentItem" {
            leftTalent = "Left", middleLevel = "Middle", rightTalent = "Right", m_LevelLine = "LevelLine",
            m_LevelText = "LevelText", m_LeftTalentIcon = "LeftIcon", m_RightTalentIcon = "RightIcon",
            m_BtnLeftTalent = "BtnLeft", m_BtnRightTalent = "BtnRight", m_ProgressValue = "Progress",
            m_UnlockBg = "UnlockBg", m_UnlockLine = "UnlockLine", m_LeftUp = "LeftUp", m_RightUp = "RightUp",
        },
        image "Rail" {sprite = "@Common/white", color = theme.color.night, size = {24, 260}},
        image "Progress" {sprite = "@Common/white", color = theme.tone.yellow[2], size = {24, 260}, active = false},
        image "UnlockBg" {sprite = "@Common/rounded", color = "#FFD54A30", size = {960, 240}, active = false},
        image "UnlockLine" {sprite = "@Common/white", color = theme.tone.yellow[1], size = {960, 8}, at = "bottom", active = false},
        image "LevelLine" {sprite = "@Common/white", color = theme.tone.green[2], size = {960, 6}, at = "center", active = false},
        box "Middle" {
            size = {120, 120},
            component "Image" {sprite = "@Common/round_yellow"},
            caption "LevelText" {inset = {0, 0, 0, 8}},
        },
        talent("Left", "BtnLeft", "LeftIcon", "LeftUp", -280),
        talent("Right", "BtnRight", "RightIcon", "RightUp", 280),
        contents,
    }
end)

-- The card of a pressed talent: its name, its bonus, what it does, and the button that unlocks the next one.
talents.card = widget({size = {560, 420}, pivot = {0.5, 0}}, function(_, contents)
    return {
        component "TalentDetail" {
            m_talentName = "TalentName", m_propertyText = "PropertyText", m_descPropertyText = "DescText",
            m_btnUnlock = "BtnUnlock",
        },
        image "_bg" {sprite = "@Common/panel_dark", inset = 0, raycastTarget = true},
        caption "TalentName" {size = {500, 70}, at = "top", pos = {0, -20}},
        caption "PropertyText" {size = {500, 60}, at = "top", pos = {0, -90}, color = theme.tone.green[1], fontSize = small + 4},
        text "DescText" {size = {500, 110}, at = "top", pos = {0, -150}, color = theme.color.white, fontSize = small},
        button "BtnUnlock" {
            tone = "green", size = {300, 110}, at = "bottom", pos = {0, 20},
            component "BtnCost" {m_CostIcon = "CostIcon", m_CostCount = "CostCount", m_Des = "Des"},
            icon "CostIcon" {size = {52, 52}, at = "left", pos = {20, 8}},
            caption "CostCount" {size = {100, 56}, at = "left", pos = {76, 8}, alignment = "Left", fontSize = small},
            caption "Des" {size = {120, 56}, at = "right", pos = {-16, 8}, fontSize = small},
        },
        contents,
    }
end)

return talents
