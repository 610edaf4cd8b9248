-- The medal's upgrade: this level and the next side by side, the next level's tasks, and its price.

use "ui"

local masters = require "mastercells"

local gap = theme.gap
local small = theme.fontSize.small

local TEXT = {title = 3650001, upgrade = 3650002, tasks = 3650003, now = 3650004, next = 3650005, claim = 3400007}

-- A task of the next level: its goal and progress, its reward, and its claim.
local taskRow = widget({size = {920, 200}}, function(_, contents)
    return {
        component "TaskItem" {m_UiEffect = false, m_ScoreIcon = false, m_TextScore = false, m_ItemList = false, m_BtnGo = false},
        image "Bg" {sprite = "@Common/card"},
        cell "Item" {size = {150, 150}, at = "left", pos = {22, 0}},
        text "TextDes" {size = {430, 90}, at = "topLeft", pos = {196, -18}, alignment = "Left", fontSize = small + 2},
        image "Progress" {
            sprite = "@Common/bar_track", size = {430, 48}, at = "bottomLeft", pos = {196, 30},
            image "ProgressBar" {sprite = "@Common/bar_green", fill = "Horizontal", fillAmount = 0, inset = 5},
            caption "TxtProgress" {inset = 0, fontSize = small},
        },
        button "BtnGet" {text = TEXT.claim, size = {210, 104}, at = "right", pos = {-22, -10}, redPoint "RedPoint" {id = 189}},
        icon "Got" {sprite = "@Common/check", color = theme.tone.green[2], size = {100, 100}, at = "right", pos = {-76, -10}, active = false},
        contents,
    }
end)

window "MedalUpGradeWindow" {
    m_MedalFrom = "MedalFrom",
    m_MedalTo = "MedalTo",
    m_LvIconList = "LvIconList",
    m_TaskList = "TaskList",
    m_CostList = "CostList",
    dialog {
        title = TEXT.title, tone = "orange", width = 1000,
        row "Levels" {
            size = {920, 540}, spacing = gap,
            masters.medal "MedalFrom" {},
            list "LvIconList" {flow = "column", size = {120, 300}, spacing = gap,
                icon "Arrow" {sprite = "@Common/arrow_right", size = {72, 72}}},
            masters.medal "MedalTo" {},
        },
        caption "_tasks" {text = TEXT.tasks, size = {920, 50}, fontSize = small},
        list "TaskList" {
            flow = "column", spacing = gap / 2,
            box "Task" {
                size = {920, 210},
                component "Image" {sprite = "@Medal/task3", color = "#FFFFFF00"},
                taskRow "Row" {},
                -- Inside the card's frame, above the claim, which sits low enough to leave it a line of its own.
                text "txtTitle" {size = {200, 36}, at = "topRight", pos = {-24, -10}, fontSize = small - 8},
            },
        },
        list "CostList" {
            spacing = gap,
            largeCostBadge("Cost"),
        },
        button "BtnUpGrade" {text = TEXT.upgrade, redPoint "RedPoint" {id = 190}},
    },
}
