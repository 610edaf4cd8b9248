-- The partners in battle: a partner's ladder of challenges and the result of one, and the choice of partners that go
-- into a boss-rush battle.

use "ui"

local partners = require "partnercells"

local color, gap = theme.color, theme.gap

local TEXT = {
    ladder = 3626001, fight = 3626002, won = 3626003, lost = 3626004, score = 3626005, time = 3626006, kills = 3626007,
    reward = 3626008, learns = 3626009, damage = 3626010, lobby = 3626011, choose = 3626012, chosen = 3626013,
    start = 3626014, oneMore = 3958011,
}

window "PartnerFightWindow" {
    m_fight_Btn = "BtnFight",
    m_node_1 = "Level1", m_node_2 = "Level2", m_node_3 = "Level3", m_node_4 = "Level4",
    image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
    ribbon "Ribbon" {text = TEXT.ladder, tone = "red", at = "top", pos = {0, -260}},
    row "Ladder" {
        size = {1000, 440}, pos = {0, 120}, spacing = gap,
        partners.fight "Level1" {}, partners.fight "Level2" {}, partners.fight "Level3" {}, partners.fight "Level4" {},
    },
    button "BtnFight" {tone = "red", text = TEXT.fight, size = {420, 136}, pos = {0, -300}, redPoint "RedPoint" {id = 159}},
    roundButton "BtnBack" {tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 60},
        component "WindowCloseButton" {}},
}

-- A figure of the battle: what it counts, and the count under it.
local function statistic(name, label, value)
    return column(name) {
        size = {240, 130}, spacing = 4,
        text(name .. "Title") {text = label, size = {240, 50}, fontSize = theme.fontSize.small},
        text(value) {size = {240, 70}},
    }
end

-- Over the paused battle, like the battle's own result.
window "PartnerFightResultWindow" {
    m_close_btn = "Veil", m_comfirm_btn = "BtnConfirm", m_rank_btn = "BtnRank", m_win = "Win", m_lose = "Lose",
    m_gameScore = "GameScore", m_gameTime = "GameTime", m_killCount = "KillCount", m_itemNode = "ItemNode",
    m_itemList = "ItemList", m_skillNode = "SkillNode", m_killIcon = "SkillIcon", m_skillName = "SkillName",
    m_skillDesc = "SkillDesc",
    tapArea "Veil" {inset = 0, image "Shade" {sprite = "@Common/white", color = color.veil}},
    image "Rays" {sprite = "@Common/rays", color = "#FFD54A60", size = {1200, 1200}, pos = {0, 560}},
    box "Win" {size = {820, 200}, pos = {0, 560}, ribbon "WinRibbon" {text = TEXT.won, tone = "yellow", inset = 0}},
    box "Lose" {size = {820, 200}, pos = {0, 560}, ribbon "LoseRibbon" {text = TEXT.lost, tone = "grey", inset = 0}},
    column "Panel" {
        size = {900, 0}, pos = {0, 405}, pivot = {0.5, 1}, padding = {48, 60, 48, 48}, spacing = gap,
        component "Image" {sprite = "@Common/panel"},
        component "ContentFitter" {fitHeight = true},
        row "Stats" {
            spacing = gap,
            statistic("Time", TEXT.time, "GameTime"),
            statistic("Kills", TEXT.kills, "KillCount"),
            statistic("Score", TEXT.score, "GameScore"),
        },
        column "ItemNode" {
            size = {800, 240}, spacing = gap / 2,
            text "RewardTitle" {text = TEXT.reward, size = {800, 50}, fontSize = theme.fontSize.small},
            list "ItemList" {size = {800, 180}, spacing = gap, alignment = "Center", cell "Award" {}},
        },
        column "SkillNode" {
            size = {800, 260}, spacing = gap / 2, active = false,
            text "LearnsTitle" {text = TEXT.learns, size = {800, 50}, fontSize = theme.fontSize.small},
            box "Skill" {
                size = {800, 200},
                component "Image" {sprite = "@Common/card"},
                icon "SkillIcon" {size = {150, 150}, at = "left", pos = {24, 0}},
                caption "SkillName" {size = {560, 64}, at = "topLeft", pos = {200, -20}, alignment = "Left"},
                text "SkillDesc" {size = {560, 100}, at = "topLeft", pos = {200, -90}, alignment = "TopLeft", fontSize = theme.fontSize.small},
            },
        },
        row "Buttons" {
            spacing = gap * 2,
            button "BtnRank" {tone = "blue", text = TEXT.damage, size = {300, 124}},
            button "BtnConfirm" {tone = "green", text = TEXT.lobby, size = {300, 124}},
        },
    },
}

-- A place for a chosen partner: an empty frame until one fills it; a tap gives the partner back.
local slot = widget({size = {170, 210}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/well", raycastTarget = true},
        icon "_plus" {sprite = "@Common/plus", size = {72, 72}, color = color.faint},
        box "Icon" {
            inset = 0, active = false,
            image "_card" {sprite = "@Common/card", inset = 0},
            image "selected" {sprite = "@Common/select", inset = -8, active = false},
            -- As on the partner's card: the level and the skill above the head.
            icon "role_icon" {size = {120, 120}, at = "top", pos = {0, -42}},
            caption "role_lv_text" {size = {80, 40}, at = "topLeft", pos = {6, -4}, fontSize = theme.fontSize.small - 4, alignment = "Left"},
            list "starList" {size = {160, 32}, at = "bottom", pos = {0, 16}, spacing = 0,
                box "Star" {size = {30, 30}, icon "icon" {inset = 0, sprite = "@Collection/collection_star_1"}}},
            box "skill_bg" {size = {48, 48}, at = "topRight", pos = {-4, -2}, icon "skill_icon" {inset = 4}, icon "skill_tag" {size = {22, 22}, at = "topRight", active = false}},
            box "lockGo" {inset = 0, active = false},
        },
        component "PartnerHeadItem" {},
        component "Button" {},
        contents,
    }
end)

window "SelectPartnerWindow" {
    m_Partners = "Partners",
    m_SelectedPartner = "Slots",
    m_BtnStartBattle = "BtnStart",
    m_Cost = "Price",
    m_TxtCount = "Count",
    dialog {
        title = TEXT.choose, tone = "red", width = 980,
        text "ChosenTitle" {text = TEXT.chosen, size = {860, 50}, fontSize = theme.fontSize.small},
        list "Slots" {size = {860, 220}, spacing = gap * 2, alignment = "Center", slot "Slot" {}},
        scrollList "Roster" {
            size = {880, 500}, well = "well", margin = 20,
            list = "Partners", flow = "grid", columns = 4, cellSize = {170, 210}, partners.portrait "Partner" {},
        },
        -- The day's free attempts, or once they are used the price of one more.
        text "Count" {size = {860, 56}},
        labelledCostBadge("Price", TEXT.oneMore, {paper = true}),
        button "BtnStart" {tone = "red", text = TEXT.start, size = {420, 124}},
    },
}
