-- The tower: the floor to climb, the sweep of the highest floor cleared, and the ranking.

use "ui"

local ranks = require "rankcells"

local color, gap = theme.color, theme.gap

local TEXT = {
    tower = 3951001, climb = 3951002, sweep = 3951003, ranking = 3951004, clearRewards = 3951005,
    sweepRewards = 3951006, free = 3951007, myRank = 3951008, noRanks = 3951009, close = 3951010, fetching = 3951011,
    floors = 3951014,
}

local function rewards(name, label)
    return column(name .. "Box") {
        size = {1000, 250}, spacing = gap / 2,
        component "Image" {sprite = "@Common/card"},
        padding = {0, 16, 0, 16},
        text(name .. "Label") {text = label, size = {900, 50}, fontSize = theme.fontSize.small},
        list(name) {size = {900, 168}, spacing = gap, cell "Item" {}},
    }
end

window "TowerWindow" {
    m_TxtLayer = "Floor", m_TowerIcon = "Picture", m_ChallengeAwards = "ClearRewards", m_SweepAwards = "SweepRewards",
    m_ChallengeCount = "Climbs", m_SweepCount = "Sweeps", m_BtnChallenge = "BtnChallenge", m_BtnSweep = "BtnSweep",
    m_BtnRank = "BtnRank", m_BtnCost = "SweepPrice",
    page {
        title = TEXT.tower, tone = "blue", close = "BtnBack", spacing = gap,
        box "Sight" {
            size = {1000, 560},
            image "_glow" {sprite = "@Common/glow", size = {560, 560}, color = "#86DBFF60"},
            icon "Picture" {sprite = "@Menu/tower", size = {420, 420}, pos = {0, 20}},
            caption "Floor" {size = {600, 90}, at = "bottom", pos = {0, 0}, fontSize = theme.fontSize.title},
            roundButton "BtnRank" {icon = "@Menu/rank", size = {130, 130}, at = "topRight", pos = {-10, -10}},
        },
        rewards("ClearRewards", TEXT.clearRewards),
        rewards("SweepRewards", TEXT.sweepRewards),
        row "Counts" {
            size = {1000, 80}, spacing = gap * 4,
            caption "Climbs" {size = {400, 70}},
            caption "Sweeps" {size = {400, 70}},
        },
        row "Buttons" {
            size = {1000, 200}, spacing = gap * 2,
            -- Centred, so that a free sweep's button stands on the line of the climb's.
            column "_sweep" {
                size = {360, 200}, spacing = gap / 2, alignment = "Center",
                button "BtnSweep" {tone = "blue", text = TEXT.sweep, size = {340, 124}, redPoint "RedPoint" {id = 172}},
                costBadge("SweepPrice", {active = false}),
            },
            button "BtnChallenge" {tone = "green", text = TEXT.climb, icon = "@Menu/battle", size = {420, 150}, redPoint "RedPoint" {id = 171}},
        },
    },
}

window "TowerSweepRewardWindow" {
    m_TxtLayer = "Floor", m_TxtSweepCount = "Sweeps", m_Rewards = "Rewards", m_BtnSweep = "BtnSweep",
    m_BtnBack = "BtnClose", m_BtnCost = "SweepPrice", m_TxtGetObj = "Free",
    dialog {
        title = TEXT.sweep, tone = "blue",
        caption "Floor" {size = {800, 70}, fontSize = theme.fontSize.button},
        list "Rewards" {size = {800, 180}, spacing = gap, cell "Item" {}},
        caption "Sweeps" {size = {800, 60}, fontSize = theme.fontSize.small},
        row "_pay" {
            size = {800, 90}, spacing = gap,
            caption "Free" {text = TEXT.free, size = {200, 70}, color = theme.tone.green[1]},
            costBadge("SweepPrice", {active = false}),
        },
        button "BtnSweep" {tone = "green", text = TEXT.sweep, redPoint "RedPoint" {id = 172}},
    },
}

window "TowerRankWindow" {
    m_RankList = "Ranks", m_BtnClose = "BtnClose", m_TxtMyRank = "Mine/Rank", m_NullRank = "Empty", m_waiting = "Area/Waiting",
    dialog {
        title = TEXT.ranking, tone = "purple", width = 1000,
        box "Area" {
            size = {920, 1200},
            image "_well" {sprite = "@Common/panel_dark"},
            loopList "Ranks" {inset = 20, spacing = gap / 2, ranks.row "Row" {as = "TowerRankItem", chest = false, label = TEXT.floors, component "ItemData" {}}},
            caption "Empty" {text = TEXT.noRanks, size = {800, 120}, active = false},
            caption "Waiting" {text = TEXT.fetching, size = {800, 120}, active = false},
        },
        ranks.mine(TEXT.myRank),
    },
}
