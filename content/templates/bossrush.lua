-- The boss rush: the day's bosses, the one chosen, and the rankings.

use "ui"

local ranks = require "rankcells"

local color, gap = theme.color, theme.gap

local TEXT = {
    title = 3958001, start = 3958002, ranking = 3958003, guilds = 3958004, damage = 3958005, myRank = 3958006,
    guildRank = 3958007, rewards = 3958008, noRanks = 3958009, fetching = 3958010, oneMore = 3958011,
}

-- A boss of the day: its head, when it arrives, a mark once it has gone, the chest of its day's reward, and a veil
-- while it is not here. Choosing it lights its frame.
local bossEntry = widget({size = {200, 240}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card", raycastTarget = true},
        image "WhenOn" {sprite = "@Common/select", inset = -10, active = false},
        icon "bossIcon" {size = {150, 150}, at = "top", pos = {0, -16}},
        image "mask" {sprite = "@Common/rounded", color = "#140C28A0", inset = 0, active = false},
        caption "time" {size = {190, 60}, at = "bottom", pos = {0, 12}},
        icon "kill" {sprite = "@Common/check", color = theme.tone.grey[1], size = {90, 90}, at = "center", pos = {0, 20}, active = false},
        button "box" {tone = "yellow", size = {120, 120}, at = "center", pos = {0, 20}, active = false,
            icon "_chest" {sprite = "@UIMain/CompetitionBox_1", inset = 14}, redPoint "RedPoint" {id = 174}},
        contents,
    }, "Toggle"
end)

-- A label over its value.
local function figure(name, label)
    return column(name .. "Box") {
        size = {300, 130}, spacing = 4,
        text "_label" {text = label, size = {300, 50}, fontSize = theme.fontSize.small, color = color.faint},
        caption(name) {size = {300, 70}, fontSize = theme.fontSize.button},
    }
end

window "BossRushWindow" {
    m_BossList = "Bosses", m_RewardList = "Rewards", m_BossNode = "Stage/Model", m_TxtBossName = "Stage/Name",
    m_TxtBossDes = "Description", m_TxtBossScore = "Score", m_TxtBossRushStateDesc = "Stage/State",
    m_TxtCount = "Attempts", m_TxtRank = "Rank", m_TxtGuildRank = "GuildRank", m_TxtHpProgress = "Stage/Health/HealthText",
    m_HpBar = "Stage/Health/Fill", m_Cost = "Price", m_Died = "Stage/Gone", m_BtnStartBattle = "BtnStart",
    m_BtnRank = "BtnRank", m_BtnGuildRank = "BtnGuildRank",
    page {
        title = TEXT.title, tone = "red", close = "BtnBack", spacing = gap,
        row "Bosses" {size = {1000, 240}, spacing = gap, component "ToggleGroup" {}, component "CommonList" {m_Item = "Boss"}, bossEntry "Boss" {}},
        box "Stage" {
            size = {1000, 560},
            image "_well" {sprite = "@Common/panel_dark"},
            image "_glow" {sprite = "@Common/glow", size = {480, 480}, pos = {0, 20}, color = "#FF6A4A50"},
            box "Model" {size = {420, 420}, pos = {0, 20}, scale = 0.9},
            caption "Name" {size = {800, 80}, at = "top", pos = {0, -10}, fontSize = theme.fontSize.title},
            bar "Health" {tone = "red", size = {700, 56}, at = "bottom", pos = {0, 30}},
            caption "State" {size = {800, 60}, at = "bottom", pos = {0, 96}, color = theme.tone.yellow[1]},
            icon "Gone" {sprite = "@Common/check", color = theme.tone.grey[1], size = {200, 200}, pos = {0, 40}, active = false},
        },
        caption "Description" {size = {960, 70}, fontSize = theme.fontSize.small},
        row "Figures" {
            size = {1000, 130}, spacing = gap,
            figure("Score", TEXT.damage), figure("Rank", TEXT.myRank), figure("GuildRank", TEXT.guildRank),
        },
        column "RewardsBox" {
            size = {1000, 250}, spacing = gap / 2, padding = {0, 16, 0, 16},
            component "Image" {sprite = "@Common/card"},
            text "_label" {text = TEXT.rewards, size = {900, 50}, fontSize = theme.fontSize.small},
            list "Rewards" {size = {900, 168}, spacing = gap, alignment = "Center", cell "Item" {}},
        },
        -- The day's free attempts, or once they are used the price of one more, each alone in the middle.
        row "Pay" {
            size = {1000, 80}, spacing = 0,
            caption "Attempts" {size = {500, 70}, component "ContentFitter" {fitWidth = true}},
            labelledCostBadge("Price", TEXT.oneMore, {active = false}),
        },
        row "Buttons" {
            size = {1000, 170}, spacing = gap * 2,
            button "BtnRank" {tone = "blue", text = TEXT.ranking, size = {280, 124}},
            button "BtnStart" {tone = "red", text = TEXT.start, icon = "@Menu/battle", size = {360, 150}, redPoint "RedPoint" {id = 173}},
            button "BtnGuildRank" {tone = "purple", text = TEXT.guilds, size = {280, 124}},
        },
    },
}

window "BossRushRankWindow" {
    m_RankList = "Ranks", m_BossGuildRankList = "GuildRanks", m_BossRankList = "Tabs", m_TxtName = "Ribbon/Title",
    m_TxtName1 = "Ribbon/Title", m_Desc = "Desc", m_TxtMyRank = "Mine/Rank", m_MyRankNode = "Mine", m_NullRank = "Empty", m_waiting = "Area/Waiting",
    dialog {
        title = TEXT.ranking, tone = "red", width = 1000,
        row "Tabs" {
            size = {920, 110}, spacing = gap / 3, component "ToggleGroup" {}, component "CommonList" {m_Item = "Tab"},
            tab "Tab" {size = {280, 104}, isOn = false, caption "LabelOn" {inset = {16, 8, 16, 26}, active = false}, caption "LabelOff" {inset = {16, 8, 16, 26}}},
        },
        text "Desc" {size = {900, 50}, fontSize = theme.fontSize.small, color = color.faint},
        box "Area" {
            size = {920, 1000},
            image "_well" {sprite = "@Common/panel_dark"},
            loopList "Ranks" {inset = 20, spacing = gap / 2, ranks.row "Row" {as = "BossRushRankItem"}},
            loopList "GuildRanks" {inset = 20, spacing = gap / 2, ranks.row "Row" {as = "BossRushGuildRankItem", active = true}},
            caption "Empty" {text = TEXT.noRanks, size = {800, 120}, active = false},
            caption "Waiting" {text = TEXT.fetching, size = {800, 120}, active = false},
        },
        ranks.mine(TEXT.myRank),
    },
}

-- The bosses as the boss rush shows them.
for name, portrait in pairs {boss_troll = "troll", boss_ogre = "ogre", boss_cave_troll = "troll"} do
    template("UI/Model/" .. name, box(name) {
        size = {420, 420},
        image "Body" {sprite = "@Portrait/" .. portrait, inset = 0, preserveAspect = true},
    })
end
