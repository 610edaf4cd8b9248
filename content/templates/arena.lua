-- The arena: its hub with the ranking, the rivals' page, the defence, the rewards, the history and the fund.

use "ui"

local ranks = require "rankcells"

local color, gap = theme.color, theme.gap

local TEXT = {
    arena = 3950001, myRank = 3950002, defence = 3950003, rewards = 3950004, records = 3950005, fund = 3950006,
    settling = 3950007, fight = 1000477, rivals = 1000815, winPreview = 3950008, lineUp = 3950009, partners = 3950010,
    pets = 3950011, locked = 3950012, power = 3950013, noRecords = 3950014, close = 3950015, history = 3950016,
}

-- A row of the ranking: the place, the head, the name and the power, on the background of the player's own row or of
-- any other.
local rankRow = widget({size = {1000, 150}}, function(_, contents)
    return {
        component "ArenaRankComponent" {m_rank_top_node = false, m_rank_empty_node = false, m_bodyNode = false},
        image "bg" {sprite = "@Arena/arena_1", raycastTarget = true},
        icon "rank_bg" {size = {96, 96}, at = "left", pos = {24, 0}, active = false},
        caption "rank_num" {size = {110, 80}, at = "left", pos = {18, 0}},
        box "_face" {size = {120, 120}, at = "left", pos = {150, 0}, icon "head" {inset = 8}, image "headBox" {sprite = "@Common/select"}},
        icon "flag" {size = {40, 40}, at = "topLeft", pos = {290, -22}},
        text "name" {size = {400, 56}, at = "topLeft", pos = {340, -20}, alignment = "Left"},
        text "fight_num" {size = {400, 44}, at = "bottomLeft", pos = {290, 22}, alignment = "Left", fontSize = theme.fontSize.small, color = color.faint},
        box "_medal" {
            size = {200, 110}, at = "right", pos = {-30, 0},
            icon "medal_icon" {size = {72, 72}, at = "top", active = false},
            list "medal_stars" {size = {200, 28}, at = "bottom", spacing = 0, icon "Star" {sprite = "@Common/star", size = {28, 28}, active = false}},
        },
        contents,
    }
end)

-- A button of the hub's bottom row: a picture over its name, with its badge.
local function hubButton(name, label, sprite)
    return iconButton(name) {icon = sprite, text = label, size = {170, 180}, redPoint "RedPoint" {pos = {-10, -10}}}
end

window "ArenaMainWindow" {
    m_back_Btn = "BtnBack", m_fight_Btn = "BtnFight", m_setting_Btn = "BtnDefence", m_reward_Btn = "BtnRewards",
    m_records_Btn = "BtnRecords", m_fund_Btn = "BtnFund", m_rankList = "Ranking", m_rank1 = "Podium/First",
    m_rank2 = "Podium/Second", m_rank3 = "Podium/Third", m_owne_rank_num = "OwnRank/Number", m_time = "Season",
    m_fight_btn_name = "BtnFightText", m_fight_effect = "BtnFight/Pulse", m_empty = "Empty",
    page {
        title = TEXT.arena, tone = "red", close = "BtnBack", spacing = gap,
        caption "Season" {size = {1000, 60}, fontSize = theme.fontSize.small},
        box "Podium" {
            size = {1000, 500},
            ranks.arenaPlace "Second" {pos = {-330, -30}},
            ranks.arenaPlace "First" {pos = {0, 10}},
            ranks.arenaPlace "Third" {pos = {330, -30}},
        },
        box "Board" {
            size = {1040, 820},
            image "_well" {sprite = "@Common/panel_dark"},
            loopList "Ranking" {inset = {20, 20, 20, 20}, spacing = gap / 2, rankRow "Row" {}},
            box "Empty" {
                inset = 0, active = false,
                caption "_settling" {text = TEXT.settling, size = {900, 200}, fontSize = theme.fontSize.button},
            },
        },
        row "OwnRank" {
            size = {1000, 80}, spacing = gap,
            caption "Label" {text = TEXT.myRank, size = {300, 70}, alignment = "Right"},
            caption "Number" {size = {300, 70}, alignment = "Left", fontSize = theme.fontSize.button, color = color.gold},
        },
        row "Buttons" {
            size = {1000, 190}, spacing = gap / 2,
            hubButton("BtnDefence", TEXT.defence, "@Item/shield"),
            hubButton("BtnRewards", TEXT.rewards, "@Item/chest"),
            button "BtnFight" {
                tone = "green", text = TEXT.fight, icon = "@Menu/battle", size = {320, 150},
                redPoint "RedPoint" {},
                box "Pulse" {size = {0, 0}, component "Sequencer" {playOnEnable = true, loops = -1, steps = {
                    {target = "..", property = "Transform.localScale", from = 1, to = 1.06, duration = 0.5, ease = "InOutQuad"},
                    {target = "..", property = "Transform.localScale", from = 1.06, to = 1, duration = 0.5, ease = "InOutQuad"},
                }}},
            },
            hubButton("BtnRecords", TEXT.records, "@Item/scroll"),
            hubButton("BtnFund", TEXT.fund, "@Item/purse"),
        },
    },
}

-- A follower of the attack line-up: its head, its first skill, and a mark while it goes along.
local follower = widget({size = {150, 150}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/well", raycastTarget = true},
        icon "icon" {inset = 12},
        image "select" {sprite = "@Common/select", inset = -8, active = false},
        contents,
    }, "Toggle"
end)

-- What goes along: the partners and the pet, each behind a lock while its feature is closed.
local function lineUp(name, label, listName, lockName, cell, group)
    return box(name) {
        size = {1000, 210},
        image "_bg" {sprite = "@Common/card"},
        text "Label" {text = label, size = {300, 50}, at = "topLeft", pos = {24, -10}, alignment = "Left", fontSize = theme.fontSize.small},
        list(listName) (group and {size = {940, 150}, at = "bottom", pos = {0, 10}, spacing = gap / 2, component "ToggleGroup" {allowSwitchOff = true}, cell}
            or {size = {940, 150}, at = "bottom", pos = {0, 10}, spacing = gap / 2, cell}),
        box(lockName) {
            inset = 0,
            image "_shade" {sprite = "@Common/rounded", color = "#140C2890", raycastTarget = true},
            icon "_lock" {sprite = "@Menu/lock", size = {80, 80}, pos = {-120, 0}},
            caption "_locked" {text = TEXT.locked, size = {300, 70}, pos = {80, 0}},
        },
    }
end

window "ArenaFightWindow" {
    m_back_Btn = "BtnBack", m_fight_Btn = "BtnFight", m_refresh_Btn = "BtnRefresh", m_reward_btn = "BtnWinPreview",
    m_ListPage = "ListPage", m_fightPage = "FightPage", m_fightList = "Rivals", m_partnerList = "Partners",
    m_petList = "Pets", m_partner_lock = "PartnerLock", m_pet_lock = "PetLock", m_currentFightPlayer = "FightPage/Rival",
    m_own_fight_num = "Power/Number", m_fight_count = "Counter/Count", m_fight_name = "Counter/Name",
    m_item_icon = "Counter/Ticket", m_cost_count = "Counter/Cost", m_partner_count = "PartnerCount",
    m_refresh_cd = "BtnRefreshText", m_refresh_effect = "BtnRefresh/Spin", m_title = "Title",
    page {
        title = TEXT.rivals, tone = "red", close = "BtnBack", spacing = gap,
        column "ListPage" {
            size = {1040, 1630}, spacing = gap,
            list "Rivals" {flow = "column", size = {900, 996}, spacing = gap / 2, ranks.arenaRival "Rival" {}},
            row "_tools" {
                size = {1000, 130}, spacing = gap * 2,
                button "BtnRefresh" {
                    tone = "blue", text = 1000375, icon = "@Common/arrow_down", size = {360, 124},
                    box "Spin" {size = {0, 0}, component "Sequencer" {playOnEnable = true, loops = -1, steps = {
                        {target = "../BtnRefreshIcon", property = "Transform.localEulerAngles", from = {0, 0, 0}, to = {0, 0, -360}, duration = 1, ease = "Linear"},
                    }}},
                },
                button "BtnWinPreview" {tone = "yellow", text = TEXT.winPreview, icon = "@Item/chest", size = {360, 124}},
            },
            lineUp("PartnerLine", TEXT.partners, "Partners", "PartnerLock", follower "Partner" {
                box "skill_bg" {
                    size = {60, 60}, at = "bottomRight", pos = {6, -6}, active = false,
                    image "_disc" {sprite = "@Common/disc", color = color.night},
                    icon "skill_icon" {inset = 6},
                    icon "skillTag" {size = {28, 28}, at = "topRight", active = false},
                },
            }),
            lineUp("PetLine", TEXT.pets, "Pets", "PetLock", follower "Pet" {
                icon "quality" {size = {150, 150}, active = false},
                icon "tag" {size = {48, 48}, at = "topLeft", active = false},
            }, true),
        },
        column "FightPage" {
            size = {1040, 1630}, spacing = gap * 2, active = false,
            ranks.arenaRival "Rival" {challenge = false},
            button "BtnFight" {tone = "green", text = TEXT.fight, icon = "@Menu/battle", size = {460, 150}, redPoint "RedPoint" {}},
        },
        row "Footer" {
            size = {1000, 90}, spacing = gap * 2,
            row "Power" {
                size = {300, 80}, spacing = gap / 2,
                caption "Label" {text = TEXT.power, size = {150, 70}, alignment = "Right", fontSize = theme.fontSize.small},
                caption "Number" {size = {150, 70}, alignment = "Left", color = color.gold},
            },
            caption "PartnerCount" {size = {120, 70}},
            row "Counter" {
                size = {480, 80}, spacing = gap / 2,
                caption "Name" {size = {190, 70}, alignment = "Right", fontSize = theme.fontSize.small},
                icon "Ticket" {size = {64, 64}, sprite = "@Item/ticket"},
                caption "Count" {size = {100, 70}, alignment = "Left"},
                caption "Cost" {size = {110, 70}, alignment = "Left", color = color.gold, active = false,
                    icon "_gem" {sprite = "@Item/gem", size = {48, 48}, at = "left", pos = {-50, 0}}},
            },
        },
    },
}

window "ArenaFightRewardPreviewWindow" {
    m_close_btn = "BtnClose", m_itemList = "Items",
    dialog {
        title = TEXT.winPreview, tone = "yellow",
        list "Items" {size = {800, 180}, spacing = gap, cell "Item" {}},
    },
}

window "ArenaRecordsWindow" {
    m_close = "BtnClose", m_records = "Records", m_emptyNode = "Empty",
    dialog {
        title = TEXT.history, tone = "blue", width = 1000,
        box "Area" {
            size = {920, 1200},
            image "_well" {sprite = "@Common/panel_dark"},
            scroll "Scroll" {
                inset = 20,
                list "Records" {flow = "column", wide = 0, at = "top", pivot = {0.5, 1}, spacing = gap, ranks.arenaRecord "Record" {size = {860, 200}}},
            },
            caption "Empty" {text = TEXT.noRecords, size = {800, 120}, active = false},
        },
    },
}
