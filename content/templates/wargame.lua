-- The war game: its waves, the day's sweep and a cleared wave's rewards.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {
    title = 3957001, start = 3957002, effects = 3957003, sweep = 3957004, ranking = 3957005, nextRewards = 3957006,
    myRank = 3957007, free = 3957008, waveRewards = 3957009, cancel = 3957010, buff = 3957011, allWon = 3957013,
}

-- A wave on the road: its picture on a medal, and its number under it.
local function wave(name, size)
    return box(name) {
        size = {size, size + 70},
        image "_glow" {sprite = "@Common/glow", size = {size + 60, size + 60}, at = "top", pos = {0, 30}, color = "#FFB45A50"},
        image "_medal" {sprite = "@Common/well_dark", size = {size, size}, at = "top"},
        icon "waveIcon" {size = {size - 40, size - 40}, at = "top", pos = {0, -20}},
        box "icon" {size = {size + 40, 64}, at = "bottom",
            image "_plate" {sprite = "@Common/rounded", color = "#2A1A4CC0"},
            caption "txtWave" {inset = {8, 2, 8, 6}, fontSize = theme.fontSize.small}},
    }
end

window "WarGameWindow" {
    m_ListWave = "Waves", m_RewardList = "Rewards", m_TxtRewardsTitle = "RewardsTitle", m_AllWon = "AllWon",
    m_TxtCount = "Challenges",
    m_TxtRank = "Rank/Place",
    m_ActiveTime = "Refresh", m_HeadIcon = "Head/HeadIcon", m_HeadFrame = "Head/HeadFrame",
    m_BtnStartBattle = "BtnStart", m_BtnEffects = "BtnEffects", m_BtnReward = "BtnSweep", m_BtnRank = "BtnRank",
    m_BtnBuff = "BtnBuff",
    page {
        title = TEXT.title, tone = "red", close = "BtnBack", spacing = gap,
        row "Top" {
            size = {1000, 170}, spacing = gap, padding = {gap, 0, gap, 0},
            component "Image" {sprite = "@Common/well_dark"},
            box "Head" {size = {140, 140},
                icon "HeadIcon" {inset = 10}, image "HeadFrame" {sprite = "@Common/select"}},
            column "Rank" {
                size = {400, 140}, spacing = 4,
                caption "_label" {text = TEXT.myRank, size = {400, 56}, alignment = "Left", fontSize = theme.fontSize.small},
                caption "Place" {size = {400, 70}, alignment = "Left", fontSize = theme.fontSize.button},
            },
            caption "Refresh" {size = {340, 140}, alignment = "Right", fontSize = theme.fontSize.small, color = theme.tone.yellow[1]},
        },
        box "Road" {
            size = {1000, 700},
            image "_path" {sprite = "@Common/rounded", size = {940, 40}, pos = {0, 20}, color = "#FFFFFF30"},
            -- The wave to fight stands in the middle, larger.
            row "Waves" {
                size = {1000, 560}, spacing = gap * 2,
                wave("Wave1", 240), wave("Wave2", 360), wave("Wave3", 240),
            },
            roundButton "BtnBuff" {tone = "purple", icon = "@Menu/modes", size = {130, 130}, at = "topLeft", pos = {10, -10}, active = false},
            roundButton "BtnRank" {icon = "@Menu/rank", size = {130, 130}, at = "topRight", pos = {-10, -10}},
        },
        column "RewardsBox" {
            size = {1000, 260}, spacing = gap / 2, padding = {0, 16, 0, 16},
            component "Image" {sprite = "@Common/card"},
            text "RewardsTitle" {text = TEXT.nextRewards, size = {900, 50}, fontSize = theme.fontSize.small},
            list "Rewards" {size = {900, 168}, spacing = gap, alignment = "Center", cell "Item" {}},
            -- Once every wave of the week is won, in the box's middle in place of its title and rewards.
            text "AllWon" {text = TEXT.allWon, size = {900, 200}, free = true, active = false, fontSize = theme.fontSize.button},
        },
        caption "Challenges" {size = {800, 90}, fontSize = theme.fontSize.button},
        row "Buttons" {
            size = {1000, 190}, spacing = gap * 2,
            button "BtnEffects" {tone = "purple", text = TEXT.effects, size = {280, 124}},
            button "BtnStart" {tone = "green", text = TEXT.start, icon = "@Menu/battle", size = {360, 150}, redPoint "RedPoint" {id = 168}},
            button "BtnSweep" {tone = "blue", text = TEXT.sweep, size = {280, 124}, redPoint "RedPoint" {id = 169}},
        },
    },
}

window "WarGameRewardWindow" {
    m_TxtWave = "Wave", m_TxtChallengeCount = "Sweeps", m_RewardList = "Rewards", m_BtnCost = "SweepPrice",
    m_TxtGetObj = "Free", m_BtnGet = "BtnSweep",
    dialog {
        title = TEXT.sweep, tone = "blue",
        caption "Wave" {size = {800, 70}, fontSize = theme.fontSize.button},
        list "Rewards" {size = {800, 180}, spacing = gap, alignment = "Center", cell "Item" {}},
        caption "Sweeps" {size = {800, 60}, fontSize = theme.fontSize.small},
        row "_pay" {
            size = {800, 90}, spacing = gap,
            caption "Free" {text = TEXT.free, size = {200, 70}, color = theme.tone.green[1]},
            costBadge("SweepPrice", {active = false}),
        },
        row "Buttons" {
            size = {800, 130}, spacing = gap * 2,
            button "BtnCancel" {tone = "blue", text = TEXT.cancel, size = {300, 124}, component "WindowCloseButton" {}},
            button "BtnSweep" {tone = "green", text = TEXT.sweep, size = {300, 124}, redPoint "RedPoint" {id = 169}},
        },
    },
}

-- Over the running battle, which goes on beneath it; it closes by itself.
window "WarGameWaveRewardWindow" {
    m_ItemList = "Items",
    image "Back" {sprite = "@Common/white", color = color.shade},
    ribbon "Ribbon" {text = TEXT.waveRewards, tone = "yellow", at = "center", pos = {0, 260}},
    list "Items" {size = {900, 200}, at = "center", pos = {0, 40}, spacing = gap, alignment = "Center", cell "Item" {}},
}
