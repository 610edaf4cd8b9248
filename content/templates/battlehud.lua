-- The heads-up display over a battle, and the arena's: counters, the hero's gauges, the boss's bar, notices and the
-- battle items; the two fighters' plates and cards before an arena fight.

use "ui"

local color, gap = theme.color, theme.gap

local HUD = {score = 3500040, kills = 3500041, gold = 3500042, effects = 3500043, help = 3500044, bossDead = 3500045,
    eventDone = 3500046, eventFailed = 3500047, guide = 3500048, guideGo = 3500049, expGuide = 3500050, gm = 3500051,
    clearCd = 3500052, showUI = 3500053, monsters = 3500054, damage = 3500055}

-- A dark pill with an icon and a number, for the counters along the top.
local function pill(name, iconSprite, label, initial)
    return box(name) {
        size = {230, 70},
        image "Back" {sprite = "@Common/rounded", color = "#140C28B0"},
        icon "Icon" {sprite = iconSprite, size = {72, 72}, at = "left", pos = {-6, 0}},
        caption(label) {text = initial, inset = {70, 2, 12, 2}, alignment = "Left", fontSize = theme.fontSize.body},
    }
end

-- A notice that drops in under the top bar.
local function banner(name, spec)
    return box(name) (merge({
        size = {900, 150}, at = "top", pos = {0, -560}, active = false,
        image "Back" {sprite = "@Common/panel_dark"},
    }, spec))
end

local function battleItemSlot(name)
    return box(name) {
        size = {140, 140},
        button "bg" {tone = "blue", size = {140, 140}, component "Image" {sprite = "@BattleWindow/battle_154"}},
        icon "icon" {sprite = "@Item/bomb", size = {96, 96}},
        icon "ad" {sprite = "@Menu/video", size = {52, 52}, at = "topRight", pos = {6, 6}},
        box "mask" {inset = 0, active = false, image "Shade" {sprite = "@Common/disc", color = "#000000A0"}, caption "cd" {inset = 0}},
        caption "count" {size = {100, 44}, at = "bottomRight", pos = {10, -6}, alignment = "Right", fontSize = theme.fontSize.small},
    }
end

window "BattleWindow" {
    m_counters = ".", m_heroGauges = ".", m_bossBar = ".", m_scorePopUps = ".", m_warnings = ".", m_notices = ".",
    m_arrows = ".", m_sight = ".", m_bossRush = ".", m_warGame = ".", m_itemBar = ".", m_leaderSkills = ".",
    m_weapons = ".", m_damageSummary = ".", m_guides = ".", m_debugHooks = ".", m_btnPause = "BtnPause",

    -- Its parts, each on the window's node.
    component "BattleCounters" {
        m_game_type_1 = "GameType1", m_game_type_2 = "GameType2", m_gameProgress = "GameProgress",
        m_gameTimeNode = "TimeNode", m_gameTime = "GameTime", m_killCount = "KillCount", m_goldCount = "GoldCount",
        m_gamePointRoot = "GamePointRoot", m_gamewarKIllCountNode = "WarKillNode", m_gamewarKIllCount = "WarKillCount",
        m_total_score_node = "TotalScore", m_gameScoreTxt = "GameScoreTxt", m_scoreTitle = "ScoreTitle",
    },
    component "BattleHeroGauges" {
        m_playerRoot = "PlayerRoot", m_playerHpImg = "PlayerRoot/Hp/Fill", m_bulletNum = "PlayerRoot/Bullets/Fill",
        m_skillCoolRoot = "SkillCoolRoot",
    },
    component "BattleBossBar" {m_bossNode = "BossNode", m_bossHp = "BossHp", m_bossHpBack = "BossHpBack", m_bossHpValue = "BossHpValue"},
    component "BattleScorePopUps" {m_scoreShowNode = "ScoreShowNode", m_scoreItem = "ScoreShowNode/ScoreItem"},
    component "BattleWarnings" {m_warning_1 = "Warning", m_warning_text = "WarningText"},
    component "BattleNotices" {
        m_warning_eventNode = "EventNode", m_warning_event_active_Node = "EventActive",
        m_warning_event_finished_Node = "EventFinished", m_event_name = "EventName", m_event_desc = "EventDesc",
        m_event_finished_text = "EventFinishedText", m_event_success_node = "EventSuccess",
        m_event_failed_node = "EventFailed", m_event_failed_text = "EventFailedText", m_event_time_node = "EventTime",
        m_event_time_text = "EventTimeText", m_helpNodeGo = "HelpNode", m_bossDeadTipsNodeGo = "BossDeadTips",
    },
    component "BattleArrows" {m_TipsNode = "TipsNode", m_TipsRoot = "TipsRoot", m_topTrans = "TopTrans"},
    component "BattleSight" {m_ViewMaskNode = "ViewMask"},
    component "BattleBossRush" {m_BossRushBoxNode = "BossRushBoxNode", m_BossRushBox = "BossRushBox", m_BossRushLv = "BossRushLv"},
    component "BattleWarGame" {m_timeline_start_node = "TimelineStart", m_timeline_start_txt = "TimelineStartTxt", m_btnEffects = "BtnEffects"},
    component "BattleItemBar" {m_battleItemRoot = "BattleItemRoot", m_battleItemNode = "BattleItemNode"},
    component "BattleLeaderSkills" {m_master_skill_list = "MasterSkillList"},
    component "BattleWeapons" {m_WeaponSkillList = "WeaponSkillList"},
    component "BattleDamageSummary" {m_skillSummary = "SkillSummary", m_skillSummaryNode = "SkillSummaryNode"},
    component "BattleGuides" {m_expGuid = "ExpGuid", m_controllGuid = "ControllGuid", m_controllGuidBtn = "ControllGuidBtn"},
    component "BattleDebugHooks" {
        m_monster_left_node = "MonsterLeft", m_editorNode = "EditorNode", m_clear_skill_cd_btn = "ClearSkillCdBtn",
        m_gmNode = "GmNode", m_BtnShowUI = "BtnShowUI", m_monsterCount = "MonsterCount",
    },

    -- The narrowed sight, under everything else.
    image "ViewMask" {texture = "UI/Texture/view_mask.png", material = "UI/Materials/ViewMask.mat", active = false},
    box "TipsRoot" {inset = 0},
    box "TipsNode" {
        size = {110, 110}, active = false,
        image "Arrow" {sprite = "@BattleWindow/arrow", size = {110, 110}, pos = {30, 0}},
        box "icon_node" {size = {80, 80}, icon "icon" {sprite = "@Portrait/slime", inset = 0}, caption "distance" {size = {120, 40}, pos = {0, -56}, fontSize = theme.fontSize.small}},
    },
    box "TopTrans" {size = {0, 0}, at = "top", pos = {0, -280}},

    -- The hero's gauges, which follow it on the screen.
    box "PlayerRoot" {
        size = {160, 40},
        box "Hp" {size = {150, 22}, pos = {0, -70}, image "Track" {sprite = "@Common/bar_track"}, image "Fill" {sprite = "@Common/bar_green", fill = "Horizontal", fillAmount = 1, inset = 3}},
        box "Bullets" {size = {150, 14}, pos = {0, -92}, image "Track" {sprite = "@Common/bar_track"}, image "Fill" {sprite = "@Common/bar_yellow", fill = "Horizontal", fillAmount = 1, inset = 2}},
    },
    box "SkillCoolRoot" {size = {0, 0}},

    -- Along the top.
    column "Top" {
        size = {1040, 300}, at = "top", pos = {0, -190}, spacing = 14, alignment = "Top",
        box "GameProgress" {
            size = {720, 56},
            component "Slider" {fill = "Track/Fill", interactable = false},
            image "Track" {sprite = "@Common/bar_track", image "Fill" {sprite = "@Common/bar_red", fill = "Horizontal", fillAmount = 0, inset = 5}},
            box "GamePointRoot" {size = {720, 0}, image "Point" {sprite = "@BattleWindow/battle_131", size = {64, 64}, active = false}},
        },
        box "Counters" {
            size = {1040, 80},
            row "GameType1" {
                inset = 0, spacing = gap,
                box "TimeNode" {size = {230, 70}, image "Back" {sprite = "@Common/rounded", color = "#140C28B0"}, icon "Clock" {sprite = "@Menu/clock", size = {64, 64}, at = "left", pos = {-4, 0}}, caption "GameTime" {inset = {64, 2, 8, 2}, fontSize = theme.fontSize.body}},
                pill("Kills", "@BattleWindow/killMonster", "KillCount", "0"),
                pill("Gold", "@Item/gold", "GoldCount", "0"),
            },
            row "GameType2" {
                inset = 0, spacing = gap, active = false,
                box "WarKillNode" {size = {360, 70}, image "Back" {sprite = "@Common/rounded", color = "#140C28B0"}, caption "WarKillCount" {inset = 6}},
            },
        },
        box "TotalScore" {
            size = {420, 60},
            caption "ScoreTitle" {text = HUD.score, size = {160, 60}, at = "left", alignment = "Right", fontSize = theme.fontSize.small},
            caption "GameScoreTxt" {size = {240, 60}, at = "right", alignment = "Left", color = theme.color.gold},
        },
    },
    roundButton "BtnPause" {tone = "blue", icon = "@Common/pause", size = {120, 120}, at = "topRight", pos = {-24, -180}},
    button "BtnEffects" {tone = "purple", text = HUD.effects, size = {240, 100}, at = "topLeft", pos = {24, -260}, active = false, fontSize = theme.fontSize.small},
    box "MonsterLeft" {
        size = {260, 60}, at = "topLeft", pos = {24, -380}, active = false,
        caption "MonstersTitle" {text = HUD.monsters, size = {160, 60}, at = "left", fontSize = theme.fontSize.small},
        caption "MonsterCount" {size = {100, 60}, at = "right", fontSize = theme.fontSize.small},
    },

    -- The boss.
    box "BossNode" {
        size = {900, 90}, at = "top", pos = {0, -500}, active = false,
        image "Track" {sprite = "@Common/bar_track"},
        image "BossHpBack" {sprite = "@BattleWindow/battle_boss_2", inset = 6, active = false},
        image "BossHp" {sprite = "@BattleWindow/battle_boss_1", fill = "Horizontal", fillAmount = 1, inset = 6},
        icon "Skull" {sprite = "@BattleWindow/battle_boss_tips", size = {110, 110}, at = "left", pos = {-50, 0}},
        caption "BossHpValue" {inset = 6, fontSize = theme.fontSize.small},
        box "BossRushBoxNode" {
            size = {140, 140}, at = "right", pos = {80, 0}, active = false,
            icon "BossRushBox" {sprite = "@Item/chest", inset = 0},
            caption "BossRushLv" {size = {140, 44}, at = "bottom", pos = {0, -20}, fontSize = theme.fontSize.small},
        },
    },

    -- Notices.
    banner("TimelineStart", {caption "TimelineStartTxt" {inset = 10, fontSize = theme.fontSize.title}}),
    banner("Warning", {
        size = {1080, 170}, pos = {0, -700},
        image "Back" {sprite = "@BattleWindow/warning"},
        caption "WarningText" {inset = 10, fontSize = theme.fontSize.title, color = theme.color.gold},
    }),
    banner("EventNode", {
        size = {940, 220}, pos = {0, -620},
        box "EventSuccess" {inset = 0,
            box "EventActive" {inset = 0, caption "EventName" {size = {880, 70}, at = "top", pos = {0, -24}, fontSize = theme.fontSize.button, color = theme.color.gold}, paragraph "EventDesc" {size = {860, 100}, at = "top", pos = {0, -100}, color = theme.color.white, grow = 0}},
            box "EventFinished" {inset = 0, active = false, caption "EventDoneTitle" {text = HUD.eventDone, size = {880, 70}, at = "top", pos = {0, -24}, color = theme.tone.green[1]}, caption "EventFinishedText" {size = {860, 90}, at = "top", pos = {0, -100}}},
        },
        box "EventFailed" {inset = 0, active = false, caption "EventFailedTitle" {text = HUD.eventFailed, size = {880, 70}, at = "top", pos = {0, -24}, color = theme.tone.red[1]}, caption "EventFailedText" {size = {860, 90}, at = "top", pos = {0, -100}}},
        box "EventTime" {size = {300, 60}, at = "bottom", pos = {0, -40}, active = false, image "Back" {sprite = "@Common/rounded", color = theme.tone.red[3]}, caption "EventTimeText" {inset = 4, fontSize = theme.fontSize.small}},
    }),
    banner("HelpNode", {size = {700, 110}, pos = {0, -820}, caption "HelpText" {text = HUD.help, inset = 10}}),
    banner("BossDeadTips", {size = {700, 110}, pos = {0, -820}, caption "BossDeadText" {text = HUD.bossDead, inset = 10, color = theme.color.gold}}),
    -- Under the hero, clear of the notices above it: a pop-up rises 120 from here.
    box "ScoreShowNode" {
        size = {600, 100}, pos = {0, -300},
        box "ScoreItem" {
            size = {600, 100}, active = false,
            component "CanvasGroup" {alpha = 0},
            component "BattleScoreAnimaController" {m_AnimIn = "AnimIn", m_TxtScore = "TxtScore", m_CanvasGroup = ".", m_RectTransform = "."},
            caption "TxtScore" {inset = 0, fontSize = theme.fontSize.title, color = theme.color.gold},
            box "AnimIn" {size = {0, 0}, component "Sequencer" {steps = {
                {target = "..", property = "CanvasGroup.alpha", from = 0, to = 1, duration = 0.15},
                {target = "..", property = "RectTransform.anchoredPosition", from = {0, 0}, to = {0, 120}, duration = 0.6, withPrevious = true},
            }}},
        },
    },

    -- Beside the gauges.
    column "BattleItemRoot" {size = {150, 460}, at = "left", pos = {20, 100}, spacing = 16, alignment = "Top"},
    battleItemSlot "BattleItemNode",
    list "MasterSkillList" {
        size = {600, 150}, at = "bottomRight", pos = {-30, 340}, alignment = "Right", spacing = 16,
        box "MasterSkill" {
            size = {140, 140},
            component "BattleMasterSkillComponent" {m_cdNode = "Cd", m_cdTxt = "CdText", m_icon = "Icon", m_btn = "Btn"},
            roundButton "Btn" {tone = "purple", size = {140, 140}},
            icon "Icon" {size = {96, 96}},
            box "Cd" {inset = 0, active = false, image "Shade" {sprite = "@Common/disc", color = "#000000A0"}, caption "CdText" {inset = 0}},
        },
    },
    list "WeaponSkillList" {
        size = {600, 150}, at = "bottomLeft", pos = {30, 340}, alignment = "Left", spacing = 16,
        box "Weapon" {
            size = {140, 140},
            component "BattleWeaponComponent" {m_SkillIcon = "SkillIcon", m_Mask = "Mask", m_BtnSkill = "BtnSkill", m_CD = "CD", m_Selected = "Selected", m_bg = "Bg"},
            tapArea "BtnSkill" {inset = 0, image "Bg" {sprite = "@BattleWindow/weapon_10"}, icon "SkillIcon" {sprite = "@Item/sword", inset = 20}},
            image "Selected" {sprite = "@Common/select", inset = -10, active = false},
            image "Mask" {sprite = "@Common/rounded", color = "#000000A0", inset = 6, active = false},
            caption "CD" {inset = 0, active = false},
        },
    },
    box "SkillSummaryNode" {
        size = {330, 520}, at = "right", pos = {-16, 140}, active = false,
        image "Back" {sprite = "@Common/rounded", color = "#140C2890"},
        caption "DamageTitle" {text = HUD.damage, size = {320, 50}, at = "top", pos = {0, -8}, fontSize = theme.fontSize.small},
        list "SkillSummary" {
            flow = "column", size = {310, 450}, at = "top", pos = {0, -60}, spacing = 8, alignment = "Top",
            tapArea "Row" {
                size = {310, 70},
                icon "icon" {sprite = "@Skill/fire", size = {60, 60}, at = "left"},
                slider "slider" {size = {180, 50}, at = "left", pos = {66, 0}, tone = "yellow", interactable = false},
                caption "value" {size = {90, 50}, at = "right", fontSize = theme.fontSize.small - 4},
            },
        },
    },

    -- The first battle's guides.
    box "ExpGuid" {
        size = {560, 140}, at = "top", pos = {0, -480}, active = false,
        image "Back" {sprite = "@Common/panel_dark"},
        caption "ExpGuideText" {text = HUD.expGuide, inset = 12, fontSize = theme.fontSize.small},
    },
    box "ControllGuid" {
        inset = 0, active = false,
        image "Veil" {sprite = "@Common/white", color = color.veil, raycastTarget = true},
        image "Stick" {sprite = "@Common/stick_base", size = {360, 360}, pos = {0, -420}},
        -- The tutorial's pointer, its tip on the middle of the stick.
        icon "Hand" {sprite = "@Common/pointer", size = {140, 140}, pivot = {0.1, 0.9}, pos = {0, -420}},
        paragraph "GuideText" {text = HUD.guide, size = {860, 200}, pos = {0, 260}, color = theme.color.white, grow = 0, fontSize = theme.fontSize.button},
        button "ControllGuidBtn" {tone = "green", text = HUD.guideGo, at = "bottom", pos = {0, 320}},
    },

    -- Debug hooks.
    column "EditorNode" {
        size = {260, 0}, at = "left", pos = {20, -300}, active = false, spacing = 10,
        button "Top" {tone = "grey", text = HUD.gm, size = {240, 80}, fontSize = theme.fontSize.small},
        button "ClearSkillCdBtn" {tone = "grey", text = HUD.clearCd, size = {240, 80}, active = false, fontSize = theme.fontSize.small},
        button "GmNode" {tone = "grey", text = HUD.gm, size = {240, 80}, fontSize = theme.fontSize.small},
    },
    tapArea "BtnShowUI" {size = {80, 80}, at = "bottomRight"},
}

-- One fighter's plate along the top of an arena battle: the head, the name and the health.
local function fighterPlate(name, side, hpTone)
    local left = side == "left"
    return box(name) {
        size = {500, 120}, at = left and "topLeft" or "topRight", pos = {left and 20 or -20, -280},
        component "ArenaBattlePlayerComponent" {m_headIcon = "Head", m_headBox = "Frame", m_progress = "Hp/Fill", m_name = "Name", m_hpValue = "HpValue"},
        image "Back" {sprite = "@Common/rounded", color = "#140C28B0"},
        image "Frame" {sprite = "@Common/disc", color = theme.tone[hpTone][2], size = {112, 112}, at = left and "left" or "right", pos = {left and 4 or -4, 0}},
        image "Head" {sprite = "@Portrait/wizard", size = {96, 96}, at = left and "left" or "right", pos = {left and 12 or -12, 0}, preserveAspect = true},
        caption "Name" {size = {360, 50}, at = left and "topLeft" or "topRight", pos = {left and 124 or -124, -8}, alignment = left and "Left" or "Right", fontSize = theme.fontSize.small},
        box "Hp" {
            size = {360, 34}, at = left and "bottomLeft" or "bottomRight", pos = {left and 124 or -124, 14},
            image "Track" {sprite = "@Common/bar_track"},
            image "Fill" {sprite = "@Common/bar_" .. hpTone, fill = "Horizontal", fillAmount = 1, inset = 4},
            caption "HpValue" {inset = 0, fontSize = theme.fontSize.small - 6},
        },
    }
end

-- A fighter's side of the intro: the leader's picture over the name.
local function fighterCard(name, side, cardTone)
    local left = side == "left"
    return box(name) {
        size = {520, 820}, pos = {left and -270 or 270, 0},
        image "Back" {sprite = "@Common/panel_dark"},
        image "Glow" {sprite = "@Common/disc", color = theme.tone[cardTone][2], size = {420, 420}, pos = {0, 110}},
        image "Master" {sprite = "@Portrait/wizard", size = {380, 380}, pos = {0, 110}, preserveAspect = true},
        caption "PlayerName" {size = {480, 80}, at = "bottom", pos = {0, 90}, fontSize = theme.fontSize.button},
    }
end

window "ArenaBattleWindow" {
    m_start_node = "Start", m_show_node = "Start/Show", m_bg_mask = "Start/Mask", m_end_warning_node = "EndWarning",
    m_warning_info = "EndWarning/Seconds", m_leftPlayer = "LeftPlate", m_rightPlayer = "RightPlate",
    m_left_palyer_name = "Start/Show/Left/PlayerName", m_right_palyer_name = "Start/Show/Right/PlayerName",
    m_left_master = "Start/Show/Left/Master", m_right_master = "Start/Show/Right/Master", m_animation = "Intro",
    m_arrow_node = "Arrows", m_self_arrow_node = "Arrows/Self", m_enemy_arrow_node = "Arrows/Enemy",

    -- Markers over the two heroes, from the end of the intro.
    box "Arrows" {
        inset = 0,
        box "Self" {size = {80, 80}, active = false, image "Mark" {sprite = "@Common/disc", size = {44, 44}, pos = {0, 160}, color = theme.tone.green[2]}},
        box "Enemy" {size = {80, 80}, active = false, image "Mark" {sprite = "@Common/disc", size = {44, 44}, pos = {0, 160}, color = theme.tone.red[2]}},
    },
    fighterPlate("LeftPlate", "left", "green"),
    fighterPlate("RightPlate", "right", "red"),
    box "EndWarning" {
        size = {300, 300}, pos = {0, 560}, active = false,
        image "Ring" {sprite = "@Common/disc", color = "#140C28B0"},
        caption "Seconds" {inset = 0, fontSize = theme.fontSize.huge, color = theme.color.gold},
    },

    -- The intro: both fighters slide in and face each other.
    box "Start" {
        inset = 0,
        image "Mask" {sprite = "@Common/white", color = color.veil, raycastTarget = true},
        box "Show" {
            size = {1080, 900},
            fighterCard("Left", "left", "green"),
            fighterCard("Right", "right", "red"),
            caption "Versus" {text = "VS", size = {300, 200}, fontSize = theme.fontSize.huge + 40, color = theme.color.gold},
        },
    },
    box "Intro" {size = {0, 0}, component "Sequencer" {steps = {
        {target = "../Start/Show/Left", property = "RectTransform.anchoredPosition", from = {-1100, 0}, to = {-270, 0}, duration = 0.4, ease = "OutBack"},
        {target = "../Start/Show/Right", property = "RectTransform.anchoredPosition", from = {1100, 0}, to = {270, 0}, duration = 0.4, ease = "OutBack", withPrevious = true},
        {target = "../Start/Show/Versus", property = "Transform.localScale", from = 3, to = 1, duration = 0.3, ease = "OutBack"},
        {delay = 1.2},
    }}},
}
