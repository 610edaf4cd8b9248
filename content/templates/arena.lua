-- The arena: its hub with the ranking, the rivals' page, the defence, the rewards, the history and the fund.

use "ui"

local ranks = require "rankcells"
local rewardCells = require "rewardcells"

local color, gap = theme.color, theme.gap

local TEXT = {
    arena = 3950001, myRank = 3950002, defence = 3950003, rewards = 3950004, records = 3950005, fund = 3950006,
    settling = 3950007, fight = 1000477, rivals = 1000815, winPreview = 3950008, lineUp = 3950009, partners = 3950010,
    pets = 3950011, locked = 3950012, power = 3950013, noRecords = 3950014, close = 3950015, history = 3950016,
    leader = 3950017, partner = 3950018, support = 3950019, elsewhere = 3950020, confirm = 3950021,
    claim = 3400007, go = 3400006, tasks = 3950022, daily = 3950023, weekly = 3950024, season = 3950025,
    rankRewards = 3950026, placeReached = 3950027, free = 3950028, paid = 3950029, goal = 3950030, fundName = 2006021,
    pick = 3950031, chooseLeader = 1000801, choosePartner = 1000802, chooseSupport = 1000804,
    leaderHere = 3950032, partnerHere = 3950033, supportHere = 3950034,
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
        text "_power" {text = TEXT.power, size = {110, 44}, at = "bottomLeft", pos = {290, 22}, alignment = "Left", fontSize = theme.fontSize.small, color = color.faint},
        text "fight_num" {size = {290, 44}, at = "bottomLeft", pos = {400, 22}, alignment = "Left", fontSize = theme.fontSize.small, color = color.faint},
        box "_medal" {
            size = {200, 110}, at = "right", pos = {-30, 0},
            icon "medal_icon" {size = {72, 72}, at = "top", active = false},
            list "medal_stars" {size = {200, 28}, at = "bottom", spacing = 0, icon "Star" {sprite = "@Common/star", size = {28, 28}, active = false}},
        },
        contents,
    }
end)

-- A button of the hub's bottom row: a picture over its name, with the badge of its `Redpoint` row `badge`, if any.
local function hubButton(name, label, sprite, badge)
    return iconButton(name) {icon = sprite, text = label, size = {170, 180},
        badge and redPoint "RedPoint" {id = badge, pos = {-10, -10}} or {}}
end

window "ArenaMainWindow" {
    m_fight_Btn = "BtnFight", m_setting_Btn = "BtnDefence", m_reward_Btn = "BtnRewards",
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
                redPoint "RedPoint" {id = 197},
                box "Pulse" {size = {0, 0}, component "Sequencer" {playOnEnable = true, loops = -1, steps = {
                    {target = "..", property = "Transform.localScale", from = 1, to = 1.06, duration = 0.5, ease = "InOutQuad"},
                    {target = "..", property = "Transform.localScale", from = 1.06, to = 1, duration = 0.5, ease = "InOutQuad"},
                }}},
            },
            hubButton("BtnRecords", TEXT.records, "@Item/scroll"),
            hubButton("BtnFund", TEXT.fund, "@Item/purse", 199),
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

-- What goes along: the partners and the pet, each behind a lock while its feature is closed. A count of what goes along
-- stands at the end of the label's line, over the lock, where the line has one.
local function lineUp(name, label, listName, lockName, cell, group, count)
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
        count and text(count) {size = {160, 50}, at = "topRight", pos = {-24, -10}, alignment = "Right", fontSize = theme.fontSize.small} or {},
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
            }, false, "PartnerCount"),
            lineUp("PetLine", TEXT.pets, "Pets", "PetLock", follower "Pet" {
                icon "quality" {size = {150, 150}, active = false},
                icon "tag" {size = {48, 48}, at = "topLeft", active = false},
            }, true),
        },
        column "FightPage" {
            size = {1040, 1630}, spacing = gap * 2, active = false,
            ranks.arenaRival "Rival" {challenge = false},
            button "BtnFight" {tone = "green", text = TEXT.fight, icon = "@Menu/battle", size = {460, 150}, redPoint "RedPoint" {id = 197}},
        },
        row "Footer" {
            size = {1000, 90}, spacing = gap * 2,
            row "Power" {
                size = {300, 80}, spacing = gap / 2,
                caption "Label" {text = TEXT.power, size = {150, 70}, alignment = "Right", fontSize = theme.fontSize.small},
                caption "Number" {size = {150, 70}, alignment = "Left", color = color.gold},
            },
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
    m_itemList = "Items",
    dialog {
        title = TEXT.winPreview, tone = "yellow",
        list "Items" {size = {800, 180}, spacing = gap, cell "Item" {}},
    },
}

window "ArenaRecordsWindow" {
    m_records = "Records", m_emptyNode = "Empty",
    dialog {
        title = TEXT.history, tone = "blue", width = 1000,
        box "Area" {
            size = {920, 1200},
            component "Image" {sprite = "@Common/panel_dark"},
            loopList "Records" {inset = 20, spacing = gap, ranks.arenaRecord "Record" {size = {860, 200}}},
            caption "Empty" {text = TEXT.noRecords, size = {800, 120}, active = false},
        },
    },
}

-- A place of the defence: a model stands on "Body", or a picture shows in "Icon"; "Add" marks an empty place.
local defencePlace = widget({size = {300, 340}}, function(properties, contents)
    local own = take(properties, {"label", "model"})
    return {
        component "ArenaDefendSettingComponent" {m_click = ".", m_icon = not own.model and "Icon", m_node = own.model and "Body"},
        image "_bg" {sprite = "@Common/card", raycastTarget = true},
        image "_glow" {sprite = "@Common/glow", size = {260, 260}, pos = {0, 20}, color = "#FFE97A50"},
        own.model and box "Body" {size = {0, 0}, pos = {0, -10}, scale = own.model} or icon "Icon" {size = {200, 200}, pos = {0, 20}, active = false},
        box "Add" {
            size = {140, 140}, pos = {0, 20}, active = false,
            image "_disc" {sprite = "@Common/disc", color = "#140C2850"},
            caption "_plus" {text = "+", inset = 0, fontSize = theme.fontSize.huge},
        },
        caption "Label" {text = own.label, size = {280, 56}, at = "bottom", pos = {0, 12}, fontSize = theme.fontSize.small},
        contents,
    }, "Button"
end)

window "ArenaDefendSettingWindow" {
    m_back_Btn = "BtnBack", m_master = "Master", m_partner_1 = "Partner1", m_partner_2 = "Partner2",
    m_partner_3 = "Partner3", m_pet = "Pet", m_surport = "Support",
    page {
        title = TEXT.defence, tone = "blue", close = "BtnBack", spacing = gap * 2,
        defencePlace "Master" {size = {460, 620}, label = TEXT.leader, model = 0.9},
        row "Partners" {
            size = {1000, 340}, spacing = gap,
            defencePlace "Partner1" {label = TEXT.partner, model = 0.45},
            defencePlace "Partner2" {label = TEXT.partner, model = 0.45},
            defencePlace "Partner3" {label = TEXT.partner, model = 0.45},
        },
        row "Helpers" {
            size = {1000, 340}, spacing = gap * 3,
            defencePlace "Pet" {label = TEXT.pets},
            defencePlace "Support" {label = TEXT.support},
        },
    },
}

-- A candidate of a place: its picture, and the marks of its quality, its kind, its skill, a lock and another place.
local candidate = widget({size = {180, 180}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/well", raycastTarget = true},
        icon "quality" {inset = 0, active = false},
        icon "icon" {inset = 16},
        icon "tag" {size = {52, 52}, at = "topLeft", active = false},
        box "skill_bg" {
            size = {64, 64}, at = "bottomRight", pos = {6, -6}, active = false,
            image "_disc" {sprite = "@Common/disc", color = color.night},
            icon "skill_icon" {inset = 6},
            icon "skillTag" {size = {30, 30}, at = "topRight", active = false},
        },
        box "hide" {inset = 0, active = false, image "_shade" {sprite = "@Common/rounded", color = "#140C28A0"},
            caption "_elsewhere" {text = TEXT.elsewhere, inset = 8, fontSize = theme.fontSize.small - 4}},
        icon "lock" {sprite = "@Menu/lock", size = {64, 64}, at = "topRight", pos = {-4, -4}, active = false},
        image "WhenOn" {sprite = "@Common/select", inset = -10},
        contents,
    }, "Toggle"
end)

window "ArenaSelectDefenderWindow" {
    m_back_Btn = "BtnClose", m_confirm_Btn = "BtnConfirm", m_list = "Candidates", m_title = "Title",
    m_detailsUnlock = "Details", m_selectIcon = "Details/Icon", m_selectName = "Details/Name",
    m_selectDesc = "Details/Desc", m_detailslock = "Locked", m_detailslockInfo = "Locked/Reason",
    dialog {
        title = TEXT.defence, tone = "blue", width = 1000,
        scrollList "Area" {
            size = {900, 620}, well = "panel_dark", margin = 20,
            list = "Candidates", flow = "grid", columns = 4, cellSize = {180, 180}, spacing = {gap, gap},
            component "ToggleGroup" {},
            candidate "Candidate" {whenOn = "WhenOn"},
        },
        box "Info" {
            size = {900, 260},
            image "_card" {sprite = "@Common/card"},
            -- Until a candidate is chosen; the details and the lock cover it.
            text "_hint" {text = TEXT.pick, size = {800, 120}, color = color.faint},
            box "Details" {
                inset = 0, active = false,
                image "_cover" {sprite = "@Common/card"},
                icon "Icon" {size = {180, 180}, at = "left", pos = {30, 0}},
                text "Name" {size = {620, 64}, at = "topLeft", pos = {240, -24}, alignment = "Left", fontSize = theme.fontSize.button},
                paragraph "Desc" {size = {620, 0}, at = "topLeft", pos = {240, -100}, alignment = "TopLeft", fontSize = theme.fontSize.small},
            },
            box "Locked" {
                inset = 0, active = false,
                image "_cover" {sprite = "@Common/card"},
                icon "_lock" {sprite = "@Menu/lock", size = {120, 120}, at = "left", pos = {50, 0}},
                text "Reason" {size = {620, 200}, at = "left", pos = {240, 0}, alignment = "Left"},
            },
        },
        button "BtnConfirm" {tone = "green", text = TEXT.confirm},
    },
}

-- The pages of the leader's, a partner's and the support's choice that only lead back to the defence, where the
-- places are chosen.
local function backOnly(name, title, hint)
    window(name) {
        dialog {
            title = title, tone = "blue", close = "BtnBack",
            box "Hint" {
                size = {840, 300},
                image "_card" {sprite = "@Common/card"},
                icon "_shield" {sprite = "@Menu/arena", size = {160, 160}, at = "left", pos = {40, 0}},
                paragraph "Text" {text = hint, size = {580, 0}, at = "left", pos = {220, 0}, alignment = "Left"},
            },
        },
    }
end

backOnly("ArenaSelectMasterWindow", TEXT.chooseLeader, TEXT.leaderHere)
backOnly("ArenaSelectPartnerWindow", TEXT.choosePartner, TEXT.partnerHere)
backOnly("ArenaSelectSurportWindow", TEXT.chooseSupport, TEXT.supportHere)

-- A task of the season: the goal, its progress, its reward and the claim.
local taskRow = widget({size = {900, 200}}, function(_, contents)
    return {
        component "TaskItem" {m_UiEffect = false, m_ScoreIcon = false, m_TextScore = false, m_ItemList = false},
        image "Bg" {sprite = "@Common/card"},
        cell "Item" {size = {150, 150}, at = "left", pos = {22, 0}},
        text "TextDes" {size = {430, 90}, at = "topLeft", pos = {196, -18}, alignment = "Left", fontSize = theme.fontSize.small + 2},
        image "Progress" {
            sprite = "@Common/bar_track", size = {430, 48}, at = "bottomLeft", pos = {196, 30},
            image "ProgressBar" {sprite = "@Common/bar_green", fill = "Horizontal", fillAmount = 0, inset = 5},
            caption "TxtProgress" {inset = 0, fontSize = theme.fontSize.small},
        },
        button "BtnGet" {text = TEXT.claim, size = {210, 104}, at = "right", pos = {-22, 0}},
        button "BtnGo" {tone = "green", text = TEXT.go, size = {210, 104}, at = "right", pos = {-22, 0}, active = false},
        icon "Got" {sprite = "@Common/check", color = theme.tone.green[2], size = {100, 100}, at = "right", pos = {-76, 0}, active = false},
        contents,
    }
end)

window "ArenaSeasonRewardWindow" {
    m_taskMenu = "TabTasks", m_dailyMenu = "TabDaily", m_weeklyMenu = "TabWeekly",
    m_seasonMenu = "TabSeason", m_taskPage = "TaskPage", m_rankPage = "RankPage", m_taskList = "Tasks",
    m_rankList = "Ranks", m_taskPageText = "TaskPage/Caption", m_rankPageText = "RankPage/Caption",
    m_own_rank = "RankPage/OwnRank/Number",
    page {
        title = TEXT.rewards, tone = "purple", close = "BtnBack", spacing = gap,
        tabs "Tabs" {
            tab "TabTasks" {text = TEXT.tasks, size = {240, 104}, isOn = false},
            tab "TabDaily" {text = TEXT.daily, size = {240, 104}, isOn = true},
            tab "TabWeekly" {text = TEXT.weekly, size = {240, 104}, isOn = false},
            tab "TabSeason" {text = TEXT.season, size = {240, 104}, isOn = false},
        },
        box "Pages" {
            size = {1000, 1560},
            column "TaskPage" {
                inset = 0, spacing = gap, active = false,
                caption "Caption" {size = {960, 70}},
                box "_area" {size = {960, 1440}, image "_well" {sprite = "@Common/panel_dark"},
                    loopList "Tasks" {inset = 20, spacing = gap / 2, taskRow "Task" {}}},
            },
            column "RankPage" {
                inset = 0, spacing = gap,
                caption "Caption" {size = {960, 70}, fontSize = theme.fontSize.small},
                row "OwnRank" {
                    size = {960, 70}, spacing = gap,
                    caption "Label" {text = TEXT.myRank, size = {300, 64}, alignment = "Right"},
                    caption "Number" {size = {300, 64}, alignment = "Left", color = color.gold},
                },
                box "_area" {size = {960, 1340}, image "_well" {sprite = "@Common/panel_dark"},
                    loopList "Ranks" {inset = 20, spacing = gap / 2, ranks.arenaReward "Rank" {}}},
            },
        },
    },
}

-- A step of the podium, marked with its place's medal, faint, which the badge covers in full colour on the player's
-- place, where the leader stands.
local function podiumStep(name, place, height)
    return box(name) {
        size = {260, 420},
        image "_step" {sprite = "@Arena/arena_rank" .. place, size = {240, height}, at = "bottom"},
        icon("Mark" .. place) {sprite = "@Competition/rank" .. place, color = "#FFFFFF50", size = {110, 110}, at = "bottom", pos = {0, height / 2 - 55}},
        box("Body" .. place) {size = {0, 0}, at = "bottom", pos = {0, height + 40}, scale = 0.45},
        icon("Badge" .. place) {sprite = "@Competition/rank" .. place, size = {110, 110}, at = "bottom", pos = {0, height / 2 - 55}, active = false},
    }
end

window "ArenaRewardWindow" {
    m_rank_1 = "Badge1", m_rank_2 = "Badge2", m_rank_3 = "Badge3", m_rank_n = "Place",
    m_rank_num = "Place/Number", m_body_1 = "Body1", m_body_2 = "Body2", m_body_3 = "Body3", m_itemList = "Items",
    dialog {
        title = TEXT.rankRewards, tone = "yellow", width = 980,
        row "Podium" {size = {880, 420}, spacing = 0, podiumStep("Second", 2, 200), podiumStep("First", 1, 260), podiumStep("Third", 3, 160)},
        row "Place" {
            size = {880, 90}, spacing = gap, active = false,
            text "Label" {text = TEXT.placeReached, size = {360, 80}, alignment = "Right"},
            text "Number" {size = {300, 80}, alignment = "Left", fontSize = theme.fontSize.title},
        },
        -- Three periods paid together come to six items at most: two rows.
        list "Items" {flow = "grid", size = {860, 360}, columns = 4, cell "Item" {}},
    },
}

window "ArenaFundWindow" {
    m_FundList = "Rungs", m_TopBanner = "Banner", m_FundDesc = "Desc",
    page {
        title = TEXT.fundName, tone = "yellow", close = "BtnBack", spacing = gap,
        -- The season's banner, with the fund's stadium over it: the fund is named once, on the ribbon.
        image "Banner" {size = {1000, 200}, icon "_stadium" {sprite = "@Menu/arena", size = {160, 160}}},
        paragraph "Desc" {size = {960, 0}, fontSize = theme.fontSize.small, color = color.white},
        row "Middle" {
            size = {1000, 150}, spacing = gap * 4,
            image "Fund1" {size = {360, 140}, sprite = "@Common/card",
                icon "DiamondIcon" {size = {100, 100}, at = "left", pos = {20, 0}},
                caption "_free" {text = TEXT.free, size = {200, 70}, at = "right", pos = {-20, 0}}},
            image "Fund2" {size = {360, 140}, sprite = "@Common/card",
                icon "DiamondIcon" {size = {100, 100}, at = "left", pos = {20, 0}},
                caption "_paid" {text = TEXT.paid, size = {200, 70}, at = "right", pos = {-20, 0}}},
        },
        box "_area" {
            size = {1000, 1180},
            image "_well" {sprite = "@Common/panel_dark"},
            scroll "Scroll" {
                inset = 20,
                column "Rungs" {
                    wide = 0, at = "top", pivot = {0.5, 1}, spacing = 0,
                    component "CommonList" {m_Item = "Rung"},
                    component "ContentFitter" {fitHeight = true},
                    box "Header" {size = {900, 40},
                        image "bg1" {size = {320, 30}, at = "center", pos = {-80, 0}},
                        image "bg2" {size = {320, 30}, at = "right", pos = {-20, 0}}},
                    box "Labels" {size = {900, 60},
                        caption "_goal" {text = TEXT.goal, size = {200, 56}, at = "left", pos = {10, 0}, fontSize = theme.fontSize.small},
                        caption "_free" {text = TEXT.free, size = {320, 56}, at = "center", pos = {-80, 0}, fontSize = theme.fontSize.small},
                        caption "_paid" {text = TEXT.paid, size = {320, 56}, at = "right", pos = {-20, 0}, fontSize = theme.fontSize.small}},
                    rewardCells.fundLevel "Rung" {as = "ArenaFundItem"},
                },
            },
        },
    },
}
