-- The daily sign-in: seven days of rewards, and the boxes for the days signed in all. The window finds its cells by
-- name under "Mask/SceneObject".

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {title = 3700301, total = 3700302}

-- A reward that tells what it is when tapped, or claims its day while that is today's.
local function reward(name, spec)
    return box(name)(merge(spec, {
        image "Quality" {sprite = "@Common/ItemQuality_10", raycastTarget = true},
        icon "Icon" {inset = 22},
        caption "Num" {fontSize = theme.fontSize.small + 4, alignment = "BottomRight", inset = {10, 10, 16, 8}},
        component "Button" {},
        component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", m_btn = "."},
    }))
end

-- A day: its name, its rewards, a glow while it is today's to claim, and a mark once claimed.
local function day(number, rewards, pos)
    local wide = #rewards > 1
    local icons = {}
    for i, name in ipairs(rewards) do
        icons[i] = reward(name, {size = {150, 150}, at = "bottom", pos = {(i - (#rewards + 1) / 2) * 190, 40}})
    end
    return box("Day" .. number) {
        size = wide and {880, 270} or {280, 300}, at = "top", pos = pos,
        component "Image" {sprite = "@Common/card"},
        component "Button" {},
        image "light" {sprite = "@Common/select", inset = -12, active = false},
        box "Day" {
            inset = 0,
            caption "Text" {size = {260, 60}, at = "top", pos = {0, -14}},
            icons,
            icon "Geted" {sprite = "@Common/check", color = theme.tone.green[2], size = {80, 80}, at = "topRight", pos = {-6, -6}, active = false},
        },
        redPoint "RedPoint" {id = 10052, pos = {-4, -4}},
    }
end

-- A box for days signed in all, over its part of the bar.
local function total(number)
    return box("Total" .. number) {
        size = {160, 200}, at = "left", pos = {80 + 136 * number, 70},
        image "light" {sprite = "@Common/select", size = {140, 140}, at = "top", pos = {0, 10}, active = false},
        tapArea "Box" {size = {120, 120}, at = "top", icon "_box" {sprite = "@Common/box_close", inset = 0}},
        icon "Geted" {sprite = "@Common/check", color = theme.tone.green[2], size = {60, 60}, at = "top", pos = {40, -70}, active = false},
        caption "Text" {size = {140, 50}, at = "bottom", pos = {0, 10}, fontSize = theme.fontSize.small},
        redPoint "RedPoint" {id = 10053, at = "top", pos = {50, 0}},
    }
end

local function segment(number)
    return image("Fill" .. number) {sprite = "@Common/bar_green", size = {132, 28}, fill = "Horizontal", fillAmount = 0}
end

window "SignInWindow" {
    box "Mask" {
        inset = 0,
        image "Veil" {sprite = "@Common/white", color = color.veil, raycastTarget = true},
        box "SceneObject" {
            size = {1000, 1640}, pos = {0, -60},
            component "Image" {sprite = "@Common/panel"},
            ribbon "Ribbon" {text = TEXT.title, tone = "orange", at = "top", pos = {0, 56}},
            roundButton "BtnClose" {tone = "red", icon = "@Common/close", at = "topRight", pos = {18, 26}, component "WindowCloseButton" {}},
            box "DaySignIn" {
                size = {920, 1000}, at = "top", pos = {0, -110},
                day(1, {"EquipItem"}, {-300, 0}), day(2, {"EquipItem"}, {0, 0}), day(3, {"EquipItem"}, {300, 0}),
                day(4, {"EquipItem"}, {-300, -320}), day(5, {"EquipItem"}, {0, -320}), day(6, {"EquipItem"}, {300, -320}),
                day(7, {"EquipItem1", "EquipItem2", "EquipItem3", "EquipItem4"}, {0, -640}),
                box "Time" {size = {880, 60}, at = "bottom", pos = {0, 10},
                    text "Text" {inset = 0, fontSize = theme.fontSize.small, color = color.faint}},
            },
            box "TotalSignIn" {
                size = {920, 420}, at = "bottom", pos = {0, 40},
                component "Image" {sprite = "@Common/well"},
                box "Days" {
                    size = {160, 160}, at = "left", pos = {20, 0},
                    image "_disc" {sprite = "@Common/disc", color = color.night},
                    caption "Text" {size = {160, 80}, pos = {0, 14}, fontSize = theme.fontSize.title},
                    caption "Unit" {text = TEXT.total, size = {160, 44}, at = "bottom", pos = {0, 20}, fontSize = theme.fontSize.small - 6},
                },
                row "Process" {
                    size = {680, 40}, at = "left", pos = {190, -60}, spacing = 4,
                    component "Image" {sprite = "@Common/bar_track"},
                    segment(1), segment(2), segment(3), segment(4), segment(5),
                },
                total(1), total(2), total(3), total(4), total(5),
            },
        },
    },
}
