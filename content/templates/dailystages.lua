-- The daily stages: one tier of each, with its rewards and the day's entries.

use "ui"

local rewardCells = require "rewardcells"

local gap = theme.gap

window "DailyStageWindow" {
    m_StageList = "Stages",
    page {
        title = 3959001, tone = "green", close = "BtnBack", spacing = gap,
        scroll "Scroll" {
            size = {960, 1600},
            list "Stages" {
                flow = "column", wide = 0, at = "top", pivot = {0.5, 1}, spacing = gap,
                component "ContentFitter" {fitHeight = true},
                rewardCells.dailyStage "Stage" {},
            },
        },
    },
}
