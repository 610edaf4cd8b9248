-- The daily and weekly tasks with their score boxes, and the achievements.

use "ui"

local cells = require "taskcells"
local taskRow, scoreBox = cells.taskRow, cells.scoreBox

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
