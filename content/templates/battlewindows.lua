-- The windows over a battle: the pop-ups of skills, boxes, pause, revive, results and notices.

use "ui"

local color, gap, tone = theme.color, theme.gap, theme.tone

local TEXT = {
    revive = 3500001, byVideo = 3500002, byItem = 3500003,
}

window "ReviveWindow" {
    m_ItemCost = "CostIcon",
    m_ItemCostNum = "CostNum",
    m_CountDownProgress = "Ring",
    m_CountDown = "Seconds",
    m_Arrow = "Hand",
    dialog {
        title = TEXT.revive, tone = "red", close = "BtnClose",
        box "Clock" {
            size = {340, 340},
            image "Face" {sprite = "@Common/disc", color = color.night},
            -- The ring empties clockwise from the top, and the hand's tip rides its edge: the hand starts half a turn
            -- round, so the tip sits below its pivot.
            image "Ring" {sprite = "@Common/disc", color = tone.red[2], fill = "Radial", fillReversed = true, fillAmount = 1, inset = 10},
            image "Inner" {sprite = "@Common/disc", color = color.ink, inset = 44},
            box "Hand" {size = {0, 0}, image "Tip" {sprite = "@Common/disc", color = color.gold, size = {44, 44}, pos = {0, -148}}},
            caption "Seconds" {inset = 60, fontSize = theme.fontSize.huge},
        },
        paragraph "Info" {alignment = "Center"},
        row "Buttons" {
            spacing = gap * 2,
            button "BtnAd" {tone = "green", text = TEXT.byVideo, icon = "@Menu/video", size = {360, 140}},
            button "BtnItem" {
                tone = "yellow", text = TEXT.byItem, size = {360, 140},
                box "Cost" {
                    size = {220, 60}, at = "bottom", pos = {0, -36},
                    component "Image" {sprite = "@Common/rounded", color = "#140C28C0"},
                    icon "CostIcon" {sprite = "@Item/potion", size = {56, 56}, at = "left", pos = {6, 0}},
                    caption "CostNum" {inset = {64, 0, 10, 4}, fontSize = theme.fontSize.small},
                },
            },
        },
    },
}

-- A skill's icon in its frame, as the lists of owned skills show it. `lock` adds the mark of a closed slot.
local function skillSlot(name, spec)
    local own = spec or {}
    return box(name) {
        size = own.size or {120, 120},
        image "Well" {sprite = "@Common/well_dark"},
        box "Icon" {
            inset = 0,
            component "Image" {sprite = "@Skill/fire", preserveAspect = true},
            image "border" {sprite = "@BattleWindow/battle_47", inset = -8},
        },
        own.lock == true and icon "lock" {sprite = "@Menu/lock", size = {64, 64}},
    }
end

-- Stars of a skill's level: each holds the star and the mark of the newest one, over the place of a star that is not
-- lit, so that a low level reads as part of the row.
local function stars(name, count, side)
    local list = {}
    for i = 1, count do
        list[i] = box("Star" .. i) {
            size = {side, side},
            component "Image" {sprite = "@BattleWindow/star_unlit"},
            image "Lit" {sprite = "@BattleWindow/battle_30"},
            image "Newest" {sprite = "@Common/disc", color = theme.color.gold, size = {12, 12}, at = "bottom", pos = {0, -8}},
        }
    end
    return row(name) {spacing = 4, list}
end

local SKILL = {choose = 3500010, new = 3500011, active = 3500012, passive = 3500013, advised = 3500014, reroll = 3500015,
    skip = 3500016, autoSkip = 3500017, owned = 3500018}

local function skillCard(name)
    return tapArea(name) {
        size = {960, 330},
        component "SkillItem" {
            m_Icon = "Picture/Icon", m_SkillName = "SkillName", m_SkillDesc = "SkillDesc", m_SkillType = "SkillType",
            m_SkillBg = "SkillBg", m_SkillState = "SkillState", m_SkillNew = "SkillNew", m_StarList = "StarList",
            m_CompositeSkill = "Related/CompositeSkill", m_RoleLight = "RoleLight", m_SkillRole = "SkillRole",
            m_CommendNode = "CommendNode", m_SkillActiveTag = "SkillType/SkillActiveTag",
            m_SkillPassiveTag = "SkillType/SkillPassiveTag", m_SkillTag = "Picture/SkillTag",
        },
        image "SkillBg" {sprite = "@BattleWindow/battle_17"},
        image "RoleLight" {
            sprite = "@BattleWindow/battle_63", size = {300, 300}, at = "right", pos = {-10, 0},
            icon "SkillRole" {size = {230, 230}, pos = {0, 10}},
        },
        box "Picture" {
            size = {190, 190}, at = "left", pos = {40, 20},
            image "Well" {sprite = "@Common/well_dark"},
            image "Frame" {sprite = "@BattleWindow/battle_47", inset = -10},
            icon "Icon" {inset = 18},
            icon "SkillTag" {size = {70, 70}, at = "topRight", pos = {16, 16}, active = false},
        },
        image "SkillType" {
            sprite = "@BattleWindow/battle_20", size = {170, 60}, at = "bottomLeft", pos = {50, 22},
            caption "SkillActiveTag" {text = SKILL.active, inset = {8, 2, 8, 8}, fontSize = theme.fontSize.small},
            caption "SkillPassiveTag" {text = SKILL.passive, inset = {8, 2, 8, 8}, fontSize = theme.fontSize.small, active = false},
        },
        text "SkillName" {size = {440, 64}, at = "topLeft", pos = {260, -30}, alignment = "Left", fontSize = theme.fontSize.button},
        box "Stars" {size = {260, 50}, at = "topLeft", pos = {260, -96}, stars("StarList", 5, 46)},
        text "SkillDesc" {size = {440, 120}, at = "topLeft", pos = {260, -160}, alignment = "TopLeft",
            fontSize = theme.fontSize.small, wrap = true, overflow = "Shrink"},
        image "SkillState" {sprite = "@BattleWindow/battle_58", size = {72, 72}, at = "topLeft", pos = {14, -14}},
        box "SkillNew" {
            size = {120, 56}, at = "topLeft", pos = {10, -10},
            component "Image" {sprite = "@Common/rounded", color = tone.red[2]},
            caption "NewText" {text = SKILL.new, inset = {4, 0, 4, 4}, fontSize = theme.fontSize.small},
        },
        box "CommendNode" {
            size = {200, 56}, at = "topRight", pos = {-20, -12},
            component "Image" {sprite = "@Common/rounded", color = tone.green[2]},
            caption "AdvisedText" {text = SKILL.advised, inset = {4, 0, 4, 4}, fontSize = theme.fontSize.small - 4},
        },
        box "Related" {
            size = {300, 80}, at = "bottomRight", pos = {-20, 16},
            list "CompositeSkill" {inset = 0, spacing = 8, alignment = "Right", skillSlot("Cell", {size = {72, 72}})},
        },
    }
end

local function ownedRow(name, lock)
    return list(name) {spacing = 10, skillSlot("Slot", {size = {118, 118}, lock = lock})}
end

window "BattleSkillWindow" {
    m_Anima = "Anima",
    m_ObjGm = "Gm",
    m_GmSkipBtn = "Gm/BtnSkip",
    m_Toggle = "Gm/AutoSkip",
    m_BtnRefresh = "BtnRefresh",
    m_PassivitykillList = "PassiveSkillList",
    image "Veil" {sprite = "@Common/white", color = color.veil, raycastTarget = true},
    ribbon "Ribbon" {text = SKILL.choose, tone = "purple", at = "top", pos = {0, -330}},
    list "SkillPool" {flow = "column", size = {960, 1030}, at = "top", pos = {0, -440}, spacing = 20, skillCard "Card"},
    column "Owned" {
        size = {960, 540}, at = "bottom", pos = {0, 230}, padding = {30, 24, 30, 24}, spacing = 12,
        component "Image" {sprite = "@Common/panel_dark"},
        caption "OwnedTitle" {text = SKILL.owned, size = {900, 50}, fontSize = theme.fontSize.small},
        ownedRow("ActiveSkillList"),
        ownedRow("PassiveSkillList"),
        ownedRow("PetSkillList", true),
    },
    button "BtnRefresh" {tone = "green", text = SKILL.reroll, icon = "@Menu/video", size = {420, 124}, at = "bottom", pos = {0, 90}},
    row "Gm" {
        size = {700, 90}, at = "bottom", pos = {0, 20},
        button "BtnSkip" {tone = "grey", text = SKILL.skip, size = {220, 90}, fontSize = theme.fontSize.small},
        switch "AutoSkip" {},
        caption "AutoSkipText" {text = SKILL.autoSkip, size = {260, 60}, fontSize = theme.fontSize.small},
    },
    box "Anima" {component "Sequencer" {steps = {
        {target = "../SkillPool", property = "Transform.localScale", from = 0.9, to = 1, duration = 0.25, ease = "OutBack"},
    }}},
}

local PAUSE = {title = 3500020, go = 3500021, giveUp = 3500022, rank = 3500023, active = 3500024, passive = 3500025,
    pets = 3500026}

-- Five stars under a skill, each with the lit star and a mark that stays hidden, over the place of an unlit star.
local function starRow(side)
    local spec = {size = {side, 30}, at = "bottom", spacing = 0}
    for i = 1, 5 do
        spec[i] = box("Star" .. i) {
            size = {side / 5, side / 5},
            component "Image" {sprite = "@BattleWindow/star_unlit"},
            image "Lit" {sprite = "@BattleWindow/battle_30"},
            image "Mark" {sprite = "@Common/glow", active = false},
        }
    end
    return spec
end

-- A skill of the hero with its stars, for the pause screen and the box's prizes.
local function pauseSkill(name, side, place)
    side = side or 130
    return box(name) (merge({
        size = {side, side + 30},
        component "BattlePauseSkillItem" {m_SkillIcon = "SkillIcon", m_SkillTag = "SkillTag", m_StarList = "StarList", m_NoneSkill = "NoneSkill"},
        image "Well" {sprite = "@Common/well_dark", size = {side, side}, at = "top"},
        icon "NoneSkill" {sprite = "@Common/plus", color = "#FFFFFF40", size = {side / 2, side / 2}, at = "top", pos = {0, -side / 4}},
        icon "SkillIcon" {size = {side - 20, side - 20}, at = "top", pos = {0, -10}},
        icon "SkillTag" {size = {side / 3, side / 3}, at = "top", pos = {side / 3, 0}, active = false},
        list "StarList" (starRow(side)),
    }, place))
end

local function skillShelf(name, title, listName)
    return column(name) {
        size = {860, 228}, spacing = 8,
        text(name .. "Title") {text = title, size = {860, 50}, alignment = "Left"},
        list(listName) {size = {860, 170}, spacing = 10, alignment = "Left", pauseSkill "Slot"},
    }
end

window "BattlePauseWindow" {
    m_Rescoin = "Rescoin",
    dialog {
        title = PAUSE.title, tone = "blue", close = false,
        box "Rescoin" {
            size = {860, 80},
            component "BattleResCoin" {m_CoinList = "CoinList"},
            list "CoinList" {inset = 0, spacing = gap,
                box "Coin" {
                    size = {250, 64},
                    image "Well" {sprite = "@Common/well_dark"},
                    icon "Icon" {size = {80, 80}, at = "left", pos = {-14, 0}},
                    caption "Num" {inset = {70, 2, 12, 0}},
                    box "Add" {size = {0, 0}, active = false},
                },
            },
        },
        skillShelf("Active", PAUSE.active, "ActiveSkillList"),
        skillShelf("Passive", PAUSE.passive, "PassiveSkillList"),
        skillShelf("Pets", PAUSE.pets, "PetSkillList"),
        row "Buttons" {
            spacing = gap,
            button "BtnMain" {tone = "red", text = PAUSE.giveUp, size = {260, 124}},
            button "BtnSkillRank" {tone = "blue", text = PAUSE.rank, size = {260, 124}},
            button "BtnGo" {tone = "green", text = PAUSE.go, size = {260, 124}},
        },
    },
}

local BOX = {title = 3500030, skip = 3500031, skipAll = 3500032, prizes = 3500033, ok = 3500034}

-- One reel: a column of skill icons that scrolls behind a window of three, and the frame that marks where it stops.
local function reel(name)
    return box(name) {
        size = {170, 450},
        component "Sequencer" {steps = {
            {target = "Holder", property = "Transform.localScale", from = 0.2, to = 1, duration = 0.3, ease = "OutBack"},
        }},
        box "Holder" {
            inset = 0,
            loopList "LoopScroll" {
                inset = 0, spacing = 0, vertical = true,
                box "Cell" {
                    size = {170, 150},
                    image "Well" {sprite = "@Common/well_dark", inset = 8},
                    icon "Icon" {sprite = "@Skill/fire", size = {120, 120}},
                    icon "skillTag" {size = {48, 48}, at = "topRight", pos = {-12, -12}, active = false},
                },
            },
            image "border" {
                sprite = "@Common/select", size = {190, 180}, at = "bottom", pos = {0, -15}, active = false,
                component "Sequencer" {steps = {
                    {property = "Transform.localScale", from = 1.4, to = 1, duration = 0.25, ease = "OutBack"},
                }},
            },
        },
    }
end

window "BattleBoxWindow" {
    m_SkillPoolList = "Reels",
    m_BoxPoint = "BoxPoint",
    m_ScrollEffect = "Glow",
    m_BoxEffectNode = "Explosion",
    m_BoxOpen = "Chest",
    image "Veil" {sprite = "@Common/white", color = color.veil, raycastTarget = true},
    image "Glow" {sprite = "@Common/rays", color = "#FFD54A80", size = {1100, 1100}, pos = {0, 80}, active = false},
    icon "Chest" {
        sprite = "@Item/chest", size = {280, 280}, pos = {0, 460},
        component "Sequencer" {playOnEnable = true, steps = {
            {property = "Transform.localScale", from = 0.4, to = 1.1, duration = 0.35, ease = "OutBack"},
            {property = "Transform.localScale", from = 1.1, to = 1, duration = 0.15},
            {message = "BattleOpenSkillBox"},
        }},
    },
    -- The box's burst, on the chest, is cut off under the battle's counters and score, which stay readable through
    -- the veil; its sparks would fly over them.
    box "Burst" {
        inset = {0, 440, 0, 0},
        component "Mask" {},
        box "Explosion" {size = {0, 0}, at = "top", pos = {0, -270}},
    },
    -- Over the burst, which would wash it out.
    ribbon "Ribbon" {text = BOX.title, tone = "yellow", at = "top", pos = {0, -430}},
    list "Reels" {size = {1000, 450}, pos = {0, 80}, spacing = 20, reel "Reel"},
    box "BoxPoint" {size = {0, 0}},
    row "Buttons" {
        size = {900, 130}, at = "bottom", pos = {0, 300}, spacing = gap * 2,
        button "BtnSkip" {tone = "blue", text = BOX.skip, size = {320, 124}},
        button "BtnSkipAll" {tone = "purple", text = BOX.skipAll, size = {320, 124}},
    },
}

-- The prize of a box: the skill beside its name and what it does.
local function prize(name)
    return box(name) {
        size = {880, 200},
        component "BoxSkillDetailItem" {m_skillInfo = "Skill", m_txtSkillName = "SkillName", m_txtSkillDesc = "SkillDesc", m_SkillBg = "SkillBg"},
        image "SkillBg" {sprite = "@BattleWindow/battle_40"},
        pauseSkill("Skill", 130, {at = "left", pos = {40, 0}}),
        text "SkillName" {size = {640, 60}, at = "topLeft", pos = {200, -24}, alignment = "Left", fontSize = theme.fontSize.button},
        text "SkillDesc" {size = {640, 90}, at = "topLeft", pos = {200, -88}, alignment = "TopLeft", fontSize = theme.fontSize.small},
    }
end

window "GetBoxSkillWindow" {
    m_SkillList = "SkillList",
    dialog {
        title = BOX.prizes, tone = "yellow", close = false,
        -- Cut at the prizes' edges: each prize's burst is wider than the panel's margin.
        list "SkillList" {flow = "column", spacing = gap / 2, prize "Prize", component "Mask" {}},
        button "BtnClose" {tone = "green", text = BOX.ok, component "WindowCloseButton" {}},
    },
}

window "BattleExpWindow" {
    m_ExpProgress = "Fill",
    m_Level = "Level",
    m_ReceiveExpAnim = "Gain",
    m_MaxAnim = "Full",
    box "Bar" {
        size = {1000, 80}, at = "top", pos = {0, -60},
        image "Track" {sprite = "@Common/bar_track"},
        image "Fill" {sprite = "@Common/bar_blue", fill = "Horizontal", fillAmount = 0, inset = 6},
        image "Gain" {sprite = "@Common/glow", color = "#86DBFF80", size = {1040, 120}, active = false},
        image "Full" {sprite = "@Common/glow", color = "#FFD54AB0", size = {1040, 120}, active = false},
        box "Badge" {
            size = {100, 100}, at = "left", pos = {-30, 0},
            image "Disc" {sprite = "@Common/round_yellow"},
            caption "Level" {inset = {0, 0, 0, 8}, fontSize = theme.fontSize.body},
        },
    },
}

local RESULT = {win = 3500060, lose = 3500061, kills = 3500062, score = 3500063, time = 3500064, lobby = 3500065, rank = 3500066, awards = 3500067}

window "BattleResultWindow" {
    m_WinNode = "Win", m_LoseNode = "Lose", m_ChapterName = "ChapterName", m_BattleBestLongTime = "BestTime",
    m_LoseBattleTime = "LoseTime", m_KillCount = "KillCount", m_WinTitle = "WinTitle", m_GameScoreTitle = "ScoreTitle",
    m_GameScore = "GameScore", m_ItemList = "ItemList", m_AwardsTitle = "AwardsTitle", m_BtnQuit = "BtnQuit",
    m_BtnQuitFullScreen = "Veil", m_SkillRank = "SkillRank",
    tapArea "Veil" {inset = 0, image "Shade" {sprite = "@Common/white", color = color.veil}},
    image "Rays" {sprite = "@Common/rays", color = "#FFD54A60", size = {1200, 1200}, pos = {0, 560}},
    -- The banner sits in the rays, clear of the battle's counters and score line above it.
    box "Win" {size = {820, 200}, pos = {0, 560}, ribbon "WinRibbon" {text = RESULT.win, tone = "yellow", inset = 0}},
    box "Lose" {size = {820, 200}, pos = {0, 560}, ribbon "LoseRibbon" {text = RESULT.lose, tone = "grey", inset = 0}},
    -- It hangs below the banner, however tall its awards make it.
    column "Panel" {
        size = {900, 0}, pos = {0, 405}, pivot = {0.5, 1}, padding = {48, 60, 48, 48}, spacing = gap,
        component "Image" {sprite = "@Common/panel"},
        component "ContentFitter" {fitHeight = true},
        text "ChapterName" {size = {800, 70}, fontSize = theme.fontSize.title},
        text "WinTitle" {size = {800, 50}, fontSize = theme.fontSize.small, color = color.faint},
        row "Stats" {
            spacing = gap,
            column "Time" {size = {240, 130}, spacing = 4, text "TimeTitle" {text = RESULT.time, size = {240, 50}, fontSize = theme.fontSize.small}, text "BestTime" {size = {240, 70}}, text "LoseTime" {size = {240, 0}, active = false}},
            column "Kills" {size = {240, 130}, spacing = 4, text "KillsTitle" {text = RESULT.kills, size = {240, 50}, fontSize = theme.fontSize.small}, text "KillCount" {size = {240, 70}}},
            column "Score" {size = {240, 130}, spacing = 4, text "ScoreTitle" {text = RESULT.score, size = {240, 50}, fontSize = theme.fontSize.small}, text "GameScore" {size = {240, 70}}},
        },
        text "AwardsTitle" {text = RESULT.awards, size = {800, 50}, fontSize = theme.fontSize.small},
        list "ItemList" {flow = "grid", size = {800, 180}, columns = 4, cell "Award" {}},
        row "Buttons" {
            spacing = gap * 2,
            button "SkillRank" {tone = "blue", text = RESULT.rank, size = {300, 124}},
            button "BtnQuit" {tone = "green", text = RESULT.lobby, size = {300, 124}},
        },
    },
}

local ARENA = {place = 3500090, unchanged = 3500091}

window "ArenaFightResultWindow" {
    m_close_btn = "Veil", m_comfirm_btn = "BtnConfirm", m_rank_btn = "BtnRank", m_winNode = "Win", m_loseNode = "Lose",
    m_not_rank = "NotRank", m_rank_node = "RankNode", m_rank_num = "RankNum", m_itemList = "ItemList",
    tapArea "Veil" {inset = 0, image "Shade" {sprite = "@Common/white", color = color.veil}},
    image "Rays" {sprite = "@Common/rays", color = "#FFD54A60", size = {1200, 1200}, pos = {0, 560}},
    box "Win" {size = {820, 200}, pos = {0, 700}, ribbon "WinRibbon" {text = RESULT.win, tone = "yellow", inset = 0}},
    box "Lose" {size = {820, 200}, pos = {0, 700}, ribbon "LoseRibbon" {text = RESULT.lose, tone = "grey", inset = 0}},
    column "Panel" {
        size = {900, 0}, pos = {0, 0}, padding = {48, 60, 48, 48}, spacing = gap,
        component "Image" {sprite = "@Common/panel"},
        component "ContentFitter" {fitHeight = true},
        text "NotRank" {text = ARENA.unchanged, size = {800, 70}, fontSize = theme.fontSize.small, color = color.faint},
        row "RankNode" {
            spacing = gap,
            text "RankTitle" {text = ARENA.place, size = {320, 90}, fontSize = theme.fontSize.small},
            text "RankNum" {size = {240, 90}, fontSize = theme.fontSize.title},
        },
        text "AwardsTitle" {text = RESULT.awards, size = {800, 50}, fontSize = theme.fontSize.small},
        list "ItemList" {flow = "grid", size = {800, 180}, columns = 4, cell "Award" {}},
        row "Buttons" {
            spacing = gap * 2,
            button "BtnRank" {tone = "blue", text = RESULT.rank, size = {300, 124}},
            button "BtnConfirm" {tone = "green", text = RESULT.lobby, size = {300, 124}},
        },
    },
}

local NOTICE = {buff = 3500070, player = 3500071, monsters = 3500072, ok = 3500073, effects = 3500074}

window "BuffShowWindow" {
    m_PlayerBuffName = "PlayerBuffName", m_PlayerBuffDesc = "PlayerBuffDesc",
    m_MonsterBuffName = "MonsterBuffName", m_MonsterBuffDesc = "MonsterBuffDesc",
    dialog {
        title = NOTICE.buff, tone = "purple", close = "BtnBack",
        card "Player" {size = {840, 220},
            icon "PlayerIcon" {sprite = "@Skill/strength", size = {120, 120}, at = "left", pos = {24, 0}},
            text "PlayerTitle" {text = NOTICE.player, size = {600, 50}, at = "topLeft", pos = {170, -20}, alignment = "Left", fontSize = theme.fontSize.small, color = theme.tone.green[3]},
            text "PlayerBuffName" {size = {600, 60}, at = "topLeft", pos = {170, -70}, alignment = "Left"},
            text "PlayerBuffDesc" {size = {600, 70}, at = "topLeft", pos = {170, -130}, alignment = "TopLeft", fontSize = theme.fontSize.small}},
        card "Monster" {size = {840, 220},
            icon "MonsterIcon" {sprite = "@Skill/poison", size = {120, 120}, at = "left", pos = {24, 0}},
            text "MonsterTitle" {text = NOTICE.monsters, size = {600, 50}, at = "topLeft", pos = {170, -20}, alignment = "Left", fontSize = theme.fontSize.small, color = theme.tone.red[3]},
            text "MonsterBuffName" {size = {600, 60}, at = "topLeft", pos = {170, -70}, alignment = "Left"},
            text "MonsterBuffDesc" {size = {600, 70}, at = "topLeft", pos = {170, -130}, alignment = "TopLeft", fontSize = theme.fontSize.small}},
        button "BtnClose" {tone = "green", text = NOTICE.ok, component "WindowCloseButton" {}},
    },
}

local CHOICE = {title = 3500092, redraw = 3500093, take = 3500094}

-- A war-game effect on offer: its icon in its quality's frame, its name, what it does, its level and the button that
-- takes it.
local function effectOffer(name)
    return card(name) {
        size = {840, 220},
        component "WarGameEffectItem" {m_Icon = "Icon", m_Quality = "Quality", m_EffectState = "State", m_EffectName = "Name", m_EffectDesc = "Desc",
            m_TxtLv = "Lv", m_TxtLv1 = "LevelUp/From", m_TxtLv2 = "LevelUp/To", m_BtnSelect = "BtnSelect"},
        image "Quality" {sprite = "@Common/ItemQuality_30", size = {150, 150}, at = "left", pos = {20, 0}},
        icon "Icon" {sprite = "@Skill/strength", size = {110, 110}, at = "left", pos = {40, 0}},
        image "State" {sprite = "@BattleWindow/battle_57", size = {48, 48}, at = "topLeft", pos = {130, -20}},
        text "Name" {size = {420, 56}, at = "topLeft", pos = {190, -20}, alignment = "Left"},
        text "Desc" {size = {420, 90}, at = "topLeft", pos = {190, -80}, alignment = "TopLeft", fontSize = theme.fontSize.small},
        text "Lv" {size = {160, 50}, at = "topRight", pos = {-24, -20}, fontSize = theme.fontSize.small},
        row "LevelUp" {
            size = {200, 50}, at = "topRight", pos = {-10, -20}, spacing = 8, active = false,
            text "From" {size = {80, 50}, fontSize = theme.fontSize.small},
            text "Arrow" {text = ">", size = {24, 50}, fontSize = theme.fontSize.small},
            text "To" {size = {80, 50}, fontSize = theme.fontSize.small, color = theme.tone.green[3]},
        },
        button "BtnSelect" {tone = "green", text = CHOICE.take, size = {200, 100}, at = "bottomRight", pos = {-20, 20}, fontSize = theme.fontSize.small},
    }
end

window "BattleRandomEffectWindow" {
    m_EffectList = "EffectList", m_BtnRefresh = "BtnRefresh", m_Anima = "Anima",
    dialog {
        title = CHOICE.title, tone = "purple", close = false,
        list "EffectList" {flow = "column", size = {840, 0}, spacing = gap, component "ContentFitter" {fitHeight = true}, effectOffer "Offer"},
        button "BtnRefresh" {tone = "blue", text = CHOICE.redraw, icon = "@Menu/video", size = {360, 124}},
    },
    box "Anima" {size = {0, 0}, component "Sequencer" {steps = {
        {target = "../Panel/EffectList", property = "Transform.localScale", from = 0.9, to = 1, duration = 0.25, ease = "OutBack"},
    }}},
}

window "WarEffectWindow" {
    m_EffectList = "EffectList",
    dialog {
        title = NOTICE.effects, tone = "purple",
        -- A box of its own height, since the list fills only once the window is open.
        box "Effects" {size = {840, 220}, list "EffectList" {flow = "grid", inset = 0, columns = 4, cellSize = {180, 200},
            tapArea "Effect" {size = {180, 200},
                image "qual" {sprite = "@Common/ItemQuality_10", size = {168, 168}, at = "top"},
                icon "Icon" {size = {120, 120}, at = "top", pos = {0, -24}},
                -- How many times it was gained, in the tile's corner as an item's count is.
                caption "Lv" {size = {150, 56}, at = "top", pos = {0, -106}, alignment = "BottomRight", fontSize = theme.fontSize.small + 4}}}},
    },
}

local SUMMARY = {title = 3500080, close = 3500081, newSkill = 3500082, leadsTo = 3500083}

window "SkillSummaryWindow" {
    skillList = "SkillList",
    dialog {
        title = SUMMARY.title, tone = "blue",
        loopList "SkillList" {size = {860, 900}, spacing = 12,
            card "Row" {
                size = {860, 130},
                component "SkillHurt" {skillIcon = "Icon", skillName = "Name", skillHurt = "Hurt", slider = "Share", sliderValue = "ShareText", normalSkill = "Normal", superSkill = "Super"},
                box "IconBox" {size = {110, 110}, at = "left", pos = {12, 0}, image "Normal" {sprite = "@BattleWindow/battle_47"}, image "Super" {sprite = "@BattleWindow/battle_46", active = false}, icon "Icon" {inset = 16}},
                text "Name" {size = {420, 50}, at = "topLeft", pos = {140, -14}, alignment = "Left"},
                text "Hurt" {size = {200, 50}, at = "topRight", pos = {-20, -14}, alignment = "Right"},
                slider "Share" {size = {520, 48}, at = "bottomLeft", pos = {130, 8}, tone = "yellow", interactable = false},
                text "ShareText" {size = {170, 50}, at = "bottomRight", pos = {-20, 10}, alignment = "Right", fontSize = theme.fontSize.small},
            }},
    },
}

window "BattleSkillDetailWindow" {
    m_SkillRole = "SkillRole", m_SkillName = "SkillName", m_Skill1 = "Skill1", m_SkillSuper = "SkillSuper",
    dialog {
        title = SUMMARY.newSkill, tone = "yellow", close = false,
        icon "SkillRole" {size = {320, 320}},
        text "SkillName" {size = {800, 70}, fontSize = theme.fontSize.title},
        prize "Skill1",
        text "LeadsTo" {text = SUMMARY.leadsTo, size = {800, 50}, fontSize = theme.fontSize.small},
        prize "SkillSuper",
        button "BtnClose" {tone = "green", text = SUMMARY.close, component "WindowCloseButton" {}},
    },
}
