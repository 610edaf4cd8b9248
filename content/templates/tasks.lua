-- The daily and weekly tasks with their score boxes, and the achievements.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {daily = 3700001, weekly = 3700002, achievements = 3700003, claim = 3400007, go = 3400006}

-- A tab that shows "Select" while it is the chosen one.
local function tabButton(name, label, badgeId)
    return tapArea(name) {
        size = {290, 110},
        image "Off" {sprite = "@Common/button_purple"},
        image "Select" {sprite = "@Common/button_yellow", active = false},
        caption(name .. "Text") {text = label, inset = {16, 8, 16, 26}},
        redPoint "RedPoint" {id = badgeId},
    }
end

-- A row of a task list. The score's icon and the reward's cell share the left end; a row shows one of them.
local taskRow = widget({size = {900, 210}}, function(properties, contents)
    local own = take(properties, {"badge"})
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
        text "TextDes" {size = {440, 96}, at = "topLeft", pos = {214, -18}, alignment = "Left", fontSize = theme.fontSize.small + 2},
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
local scoreBox = widget({size = {140, 190}}, function(_, contents)
    return {
        component "SliderBox" {},
        image "Light" {sprite = "@Common/select", size = {140, 140}, at = "top", pos = {56, 10}, active = false},
        tapArea "BtnItem" {size = {120, 120}, at = "top", pos = {56, 0}, icon "BoxIcon" {sprite = "@Common/box_close", inset = 0}},
        icon "Lock" {sprite = "@Common/check", color = theme.tone.green[2], size = {56, 56}, at = "top", pos = {96, -70}, active = false},
        caption "TxtScore" {size = {120, 48}, at = "bottom", pos = {56, -75}, fontSize = theme.fontSize.small},
        caption "TmpTextScore" {size = {0, 0}, active = false},
        cell "ViewItem" {size = {0, 0}, active = false},
        redPoint "RedPoint" {at = "top", pos = {100, 0}},
        contents,
    }
end)

local function taskList(name, badge)
    return loopList(name) {inset = 0, spacing = gap / 2, padding = {0, 8, 0, 8}, taskRow "Task" {badge = badge}}
end

window "TaskWindow" {
    m_Title = "Ribbon/Title",
    m_TotalScoreSlider = "ScoreBar/Track/Fill",
    dialog {
        title = TEXT.daily, tone = "green", width = 1000,
        row "Tabs" {
            spacing = gap / 2,
            tabButton("BtnEveryday", TEXT.daily, 10032),
            tabButton("BtnWeek", TEXT.weekly, 10035),
            tabButton("BtnAchievement", TEXT.achievements, 10038),
        },
        box "ProgressReward" {
            size = {920, 340},
            text "RefreshTime" {size = {920, 50}, at = "bottom", fontSize = theme.fontSize.small, color = color.faint},
            box "Score" {
                size = {170, 170}, at = "left", pos = {0, 5},
                image "_disc" {sprite = "@Common/disc", color = color.night},
                icon "_points" {sprite = "@Item/item_103", size = {110, 110}, pos = {0, 20}},
                caption "TotalScore" {size = {170, 60}, at = "bottom", pos = {0, 8}},
            },
            bar "ScoreBar" {tone = "yellow", amount = 0, size = {700, 40}, at = "right", pos = {-40, -45}},
            -- Five boxes share the bar's length, each at the end of its fifth.
            list "ScoreBoxList" {size = {700, 190}, at = "right", pos = {-40, 55}, spacing = 0, alignment = "Left", scoreBox "Box" {}},
        },
        box "Lists" {
            size = {920, 1080},
            component "Image" {sprite = "@Common/well"},
            taskList("TaskList"),
            taskList("AchievementList", 10039),
        },
    },
}
