-- The activities of the lobby's left bar: the first week's tasks, and the video rewards.

use "ui"

local cells = require "taskcells"

local color, gap = theme.color, theme.gap

local TEXT = {score = 3700405, free = 1000010, stars = 3700406}

-- A day's tab: locked until its day comes.
local function dayTab(number)
    return box("Day" .. number) {
        size = {124, 110},
        component "Image" {sprite = "@Common/button_purple"},
        component "Toggle" {whenOn = "On"},
        image "On" {sprite = "@Common/button_yellow"},
        -- Both labels read the same, so that the tab reads so either way.
        caption "LabelOff" {inset = {6, 6, 6, 24}, fontSize = theme.fontSize.small - 4},
        caption "LabelOn" {inset = {6, 6, 6, 24}, fontSize = theme.fontSize.small - 4},
        icon "Lock" {sprite = "@Menu/lock", size = {48, 48}, at = "bottomRight", pos = {4, -4}, active = false},
        redPoint "RedPoint" {id = 10062},
    }
end

-- A box of a bar of points, placed by hand at the points it needs: its pivot is the middle of its box.
local function onBar()
    return {at = "left", pivot = {0.9, 0.5}}
end

window "SevenDayActivityWindow" {
    m_ActivityName = "Ribbon/Title",
    m_Slider = "ScoreBar/Track/Fill",
    dialog {
        title = 3700401, tone = "purple", width = 1000,
        caption "LeftTime" {size = {900, 50}, fontSize = theme.fontSize.small, color = color.faint, outlineWidth = 0, shadowColor = "#00000000"},
        box "Score" {
            size = {920, 250},
            box "_points" {
                size = {170, 170}, at = "left", pos = {0, 0},
                image "_disc" {sprite = "@Common/disc", color = color.night},
                icon "_icon" {sprite = "@Item/item_103", size = {110, 110}, pos = {0, 20}},
                caption "TotalScore" {size = {170, 60}, at = "bottom", pos = {0, 8}},
            },
            bar "ScoreBar" {tone = "yellow", amount = 0, size = {700, 40}, at = "right", pos = {-40, -40}},
            -- Each box stands over the score that it needs, which the window works out.
            box "ScoreBoxList" {
                size = {700, 190}, at = "right", pos = {-40, 40},
                cells.scoreBox "Box1" (onBar()), cells.scoreBox "Box2" (onBar()), cells.scoreBox "Box3" (onBar()),
                cells.scoreBox "Box4" (onBar()), cells.scoreBox "Box5" (onBar()),
            },
        },
        row "DayList" {
            spacing = 8, component "ToggleGroup" {},
            dayTab(1), dayTab(2), dayTab(3), dayTab(4), dayTab(5), dayTab(6), dayTab(7),
        },
        box "Tasks" {
            size = {920, 960},
            component "Image" {sprite = "@Common/well"},
            loopList "TaskList" {inset = 0, spacing = gap / 2, padding = {0, 8, 0, 8}, cells.taskRow "Task" {badge = 10063}},
        },
    },
}

-- A star of the stage of days: lit once that day's videos were all watched.
local star = widget({size = {90, 90}}, function(_, contents)
    return {
        icon "Lit" {sprite = "@Common/star", inset = 0, active = false},
        component "Image" {sprite = "@Common/star", color = "#3A2B6380"},
        contents,
    }
end)

window "WatchTvWindow" {
    as = "WatchTVWindow",
    m_TxtTitle = "Ribbon/Title",
    m_TxtCd1 = "BtnAdvText",
    m_TxtCd2 = "Cd2",
    m_BtnFree = "BtnFree",
    dialog {
        title = 3700403, tone = "blue", width = 1000,
        tapArea "BtnAdv2" {
            size = {300, 260},
            icon "_tv" {sprite = "@Menu/video", size = {220, 220}, at = "top"},
            caption "Cd2" {size = {300, 50}, at = "bottom", fontSize = theme.fontSize.small},
        },
        box "Awards" {
            size = {900, 220},
            component "Image" {sprite = "@Common/well"},
            loopList "AwardList" {flow = "row", inset = {10, 0, 10, 0}, spacing = gap,
                cell "Award" {component "ItemData" {}}},
        },
        row "Stars" {
            size = {900, 190}, spacing = gap,
            column "_series" {
                size = {640, 190}, spacing = gap / 2,
                text "_label" {text = TEXT.stars, size = {640, 50}, fontSize = theme.fontSize.small},
                list "StarList" {size = {640, 100}, spacing = 8, star "Star" {}},
            },
            cell "FinalAward" {},
        },
        caption "TodayCount" {size = {700, 60}, color = color.text, outlineWidth = 0, shadowColor = "#00000000"},
        box "Buttons" {
            size = {460, 124},
            button "BtnAdv" {tone = "green", icon = "@Menu/video", size = {460, 124}, redPoint "RedPoint" {id = 10065}},
            button "BtnFree" {text = TEXT.free, size = {460, 124}, redPoint "RedPoint" {id = 10065}},
        },
    },
}
