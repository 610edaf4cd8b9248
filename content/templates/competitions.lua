-- The competitions: the sign-up, the two windows of a race, and the common ranking that the war game opens.

use "ui"

local ranks = require "rankcells"

local color, gap = theme.color, theme.gap

-- The player's own row of a ranking stands out from the others' in the yellow of the tower's own row.
local OWN_ROW = {m_SelfColor = "#FFF1C2", m_OtherColor = color.white}

local TEXT = {
    signUp = 3627031, closesIn = 3627032, rewards = 3627033, myPlace = 3627034, endsIn = 3627035, ranking = 3627036,
    claim = 3627037, divider = 3627038, empty = 3627039,
}

-- The competition's picture, with the way to its rules in its corner. The competition is named once, on the ribbon.
local function banner()
    return box "Banner" {
        size = {900, 260},
        component "Image" {sprite = "@Common/card"},
        icon "Picture" {sprite = "@Menu/rank", size = {220, 220}},
        roundButton "BtnHelp" {tone = "blue", icon = "@Menu/help", size = {96, 96}, at = "topRight", pos = {-16, -16}},
    }
end

-- A countdown: its label, and the time left, each as wide as its text, so that the clock stays beside them in the
-- middle of the row in every language.
local function clock(name, label, tint)
    local function fit()
        return component "ContentFitter" {fitWidth = true}
    end
    return row(name) {
        size = {900, 80}, spacing = gap / 2,
        icon(name .. "Icon") {sprite = "@Menu/clock", size = {64, 64}},
        text(name .. "Label") {text = label, size = {320, 70}, alignment = "Right", color = tint, fit()},
        caption "TimeLeft" {size = {320, 70}, alignment = "Left", color = color.gold, fit()},
    }
end

-- The competition is named once, on the ribbon, and what it asks comes first under it.
window "CompetitionSignUpWindow" {
    m_CompetitionName = "Ribbon/Title", m_CompetitionName1 = "Ribbon/Title", m_Desc = "Desc", m_TimeLeft = "TimeLeft",
    m_RewardList = "Rewards", m_BtnSignUp = "BtnSignUp",
    dialog {
        tone = "purple", width = 980,
        paragraph "Desc" {size = {860, 150}, grow = 0},
        clock("Clock", TEXT.closesIn),
        text "RewardsTitle" {text = TEXT.rewards, size = {860, 50}, fontSize = theme.fontSize.small},
        list "Rewards" {size = {860, 168}, spacing = gap, alignment = "Center", cell "Reward" {}},
        button "BtnSignUp" {tone = "green", text = TEXT.signUp, size = {420, 124}},
    },
}

-- The ranking is named once, on the ribbon: its banner holds only the picture.
window "CommonRankWindow" {
    m_TxtName = "Ribbon/Title", m_TxtName1 = "Ribbon/Title", m_BannerIcon = "Banner/Picture", m_Desc = "Desc",
    m_RankList = "Ranks", m_MyRankNode = "Mine", m_TxtMyRank = "Mine/Rank", m_RankAwardNode = "Mine/Award",
    m_BoxIcon = "Mine/Award/Box", m_NullRank = "Empty",
    dialog {
        tone = "purple", width = 1000,
        box "Banner" {
            size = {900, 260},
            component "Image" {sprite = "@Common/card"},
            icon "Picture" {sprite = "@Menu/rank", size = {220, 220}},
        },
        text "Desc" {size = {900, 70}, fontSize = theme.fontSize.small},
        box "Area" {
            size = {920, 1000},
            image "_well" {sprite = "@Common/panel_dark"},
            loopList "Ranks" {inset = 20, spacing = gap / 2, ranks.row "Row" {as = "CommonRankItem"}},
            caption "Empty" {text = TEXT.empty, size = {800, 120}, active = false},
        },
        row "Mine" {
            size = {900, 100}, spacing = gap,
            text "Label" {text = TEXT.myPlace, size = {300, 70}, alignment = "Right"},
            text "Rank" {size = {200, 70}, alignment = "Left", fontSize = theme.fontSize.button},
            box "Award" {size = {100, 100}, active = false, icon "Box" {inset = 0}},
        },
    },
}

-- What both race windows show above their ranking: the banner, the goal and the countdown.
local function race(ranking, mine)
    return page {
        tone = "purple", close = "BtnClose",
        banner(),
        paragraph "TargetDesc" {size = {900, 110}, grow = 0, alignment = "Center", color = color.white},
        clock("Clock", TEXT.endsIn, color.white),
        ranking,
        mine,
    }
end

window "CompetitionWindow1" {
    m_TxtName = "Ribbon/Title", m_TxtName1 = "Ribbon/Title", m_BannerIcon = "Banner/Picture",
    m_RankList = "Ranks", m_MyRankNode = "Mine", m_TxtMyRank = "Mine/Rank", m_RankAwardNode = "Mine/Award",
    m_BoxIcon = "Mine/Award/BtnRankAward/BtnRankAwardIcon", m_BtnRankAward = "Mine/Award/BtnRankAward",
    race(
        box "Area" {
            size = {940, 960},
            image "_well" {sprite = "@Common/panel_dark"},
            loopList "Ranks" {inset = 20, spacing = gap / 2, ranks.competition "Row" (merge({empty = TEXT.divider}, OWN_ROW))},
        },
        row "Mine" {
            size = {900, 130}, spacing = gap,
            text "Label" {text = TEXT.myPlace, size = {300, 70}, alignment = "Right", color = color.white},
            caption "Rank" {size = {160, 90}, alignment = "Left", fontSize = theme.fontSize.title},
            box "Award" {
                size = {300, 130}, active = false,
                -- The chest of the player's place stands beside the label, clear of it.
                button "BtnRankAward" {tone = "yellow", text = TEXT.claim, icon = "@UIMain/CompetitionBox_1", size = {300, 124}},
            },
        }
    ),
}

-- A box of the first three places, marked with the medal of its place; it glows while it holds the player's own
-- reward, and each wears the badge of the reward that waits, which any of them claims.
local function box3(index)
    return button("BtnRankAward" .. index) {
        tone = "yellow", size = {260, 160},
        image("Redpoint" .. index) {sprite = "@Common/glow", color = theme.tone.yellow[1], inset = -20, active = false},
        icon("Box" .. index) {sprite = "@UIMain/CompetitionBox_" .. index, size = {110, 110}},
        icon("Place" .. index) {sprite = "@Competition/rank" .. index, size = {64, 64}, at = "left", pos = {8, 0}},
        redPoint "RedPoint" {id = 143},
    }
end

window "CompetitionWindow2" {
    m_TxtName = "Ribbon/Title", m_TxtName1 = "Ribbon/Title", m_BannerIcon = "Banner/Picture", m_RankList = "Ranks",
    race(
        scrollList "Area" {
            size = {940, 800}, well = "panel_dark", margin = 20,
            list = "Ranks", spacing = gap / 2,
            ranks.row "Row" (merge({as = "CompetitionRankItem1", track = true, chest = false}, OWN_ROW)),
        },
        row "Boxes" {size = {900, 170}, spacing = gap * 2, box3(1), box3(2), box3(3)}
    ),
}
