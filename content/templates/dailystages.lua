-- The daily stages: one tier of each, with its rewards and the day's entries.

use "ui"

local rewardCells = require "rewardcells"

local gap = theme.gap

window "DailyStageWindow" {
    m_StageList = "Stages",
    page {
        title = 3959001, tone = "green", close = "BtnBack", spacing = gap,
        scrollList "Scroll" {size = {960, 1600}, list = "Stages", spacing = gap, rewardCells.dailyStage "Stage" {}},
    },
}
