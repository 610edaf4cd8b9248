-- The leaders: their page with the level that they share, their skills' windows, their evolution and their bonds,
-- and the models and pictures of the ranger and the rogue.

use "ui"

local masters = require "mastercells"
local figures = require "figures"
local paint = require "paint"

local color, gap = theme.color, theme.gap
local small = theme.fontSize.small

local TEXT = {
    title = 3620010, fight = 3620011, fighting = 3620012, follow = 3620013, levelUp = 3620014, breakUp = 3620015,
    max = 3620016, bonds = 3620017, evolve = 3620018, jump = 3620019, skills = 3620020, skill = 3620021,
    reset = 3620022, learn = 3620023, refund = 3620024, resetCost = 3620025, feed = 3620026, locked = 3620027,
    level = 3620028, next = 3620029,
}

-- A leader in the row of heads: its portrait, a lock while it is not had, and a pin while it is followed.
local function head()
    return box "Master" {
        size = {170, 170},
        component "MasterInfo" {m_role_icon = "Head", m_lockGo = "Lock", m_toggle = ".", m_follow = "Follow"},
        component "Toggle" {whenOn = "WhenOn"},
        component "Image" {sprite = "@Common/card_dark"},
        image "WhenOn" {sprite = "@Common/select", inset = -10},
        icon "Head" {inset = 14},
        icon "Lock" {sprite = "@Menu/lock", size = {60, 60}, at = "bottomRight", pos = {-4, 4}, active = false},
        icon "Follow" {sprite = "@Common/star", size = {52, 52}, at = "topLeft", pos = {4, -4}, active = false},
        redPoint "RedPoint" {id = 182},
    }
end

-- An item and how many, under a name.
local function cost(index)
    local prefix = "cost_" .. index .. "_"
    return box(prefix .. "node") {
        size = {260, 84},
        component "Image" {sprite = "@Common/well_dark"},
        icon(prefix .. "icon") {size = {72, 72}, at = "left", pos = {6, 0}},
        caption(prefix .. "value") {inset = {86, 4, 10, 4}, alignment = "Left", fontSize = small},
    }
end

window "MasterWindow" {
    m_roles = "Roles",
    m_masterBody = "Body",
    m_role_show_root = "ModelRoot",
    m_propList = "Props",
    m_skills = "Skills",
    m_lv_vfx_node = "LevelVfx",
    m_break_vfx_node = "BreakVfx",
    page {
        title = TEXT.title, tone = "blue",
        box "Stage" {
            size = {1040, 620},
            image "Body" {sprite = "UI/Texture/leader_wizard.png", size = {620, 620}, color = "#FFFFFF80"},
            box "ModelRoot" {size = {420, 560}, pos = {0, -10}},
            box "LevelVfx" {size = {1, 1}},
            box "BreakVfx" {size = {1, 1}},
            caption "master_name" {size = {420, 70}, at = "topLeft", pos = {20, -10}, alignment = "Left", fontSize = theme.fontSize.title},
            box "LevelBadge" {
                size = {200, 70}, at = "topLeft", pos = {20, -90},
                component "Image" {sprite = "@Common/rounded", color = "#140C28A0"},
                caption "_lv" {text = TEXT.level, size = {90, 60}, at = "left", pos = {10, 0}, fontSize = small},
                caption "master_lv" {size = {90, 60}, at = "right", pos = {-10, 0}, fontSize = theme.fontSize.button},
            },
            box "fight_tag_node" {
                size = {220, 64}, at = "topRight", pos = {-20, -14}, active = false,
                component "Image" {sprite = "@Common/rounded", color = theme.tone.green[2]},
                caption "_fighting" {text = TEXT.fighting, inset = 0, fontSize = small},
            },
            box "follow_toggle" {
                size = {220, 80}, at = "topRight", pos = {-20, -90},
                component "Toggle" {whenOn = "WhenOn"},
                component "Image" {sprite = "@Common/white", color = "#00000000"},
                image "Box" {sprite = "@Common/well_dark", size = {72, 72}, at = "left"},
                icon "WhenOn" {sprite = "@Common/star", size = {64, 64}, at = "left", pos = {4, 0}},
                caption "FollowText" {text = TEXT.follow, inset = {84, 0, 0, 0}, alignment = "Left", fontSize = small},
            },
            button "jump_Btn" {tone = "purple", text = TEXT.jump, size = {240, 100}, at = "bottomRight", pos = {-20, 10}, fontSize = small + 6},
            -- The player's medal, which the leaders wear.
            -- From the top: the medal, its stars, its level and the bar of its tasks, whose track is 48 high.
            tapArea "Medal" {
                size = {240, 240}, at = "bottomLeft", pos = {20, 10},
                component "MedalRoot" {m_BtnOpenMedal = "."},
                image "_back" {sprite = "@Common/rounded", color = "#140C28A0"},
                icon "MedalIcon" {size = {110, 110}, at = "top", pos = {0, -6}},
                list "StarList" {size = {200, 30}, at = "top", pos = {0, -116}, spacing = 0,
                    icon "Star" {size = {30, 30}, sprite = "@Collection/collection_star_1"}},
                caption "MedalLevel" {size = {230, 40}, at = "bottom", pos = {0, 56}, fontSize = small - 6},
                slider "TaskSlder" {tone = "green", interactable = false, size = {200, 48}, at = "bottom", pos = {0, 6}},
            },
        },
        list "Roles" {spacing = gap, component "ToggleGroup" {}, head()},
        paragraph "master_desc" {size = {980, 0}, alignment = "Center", fontSize = small, color = "#EDE6FF"},
        caption "_skills" {text = TEXT.skills, size = {980, 50}, fontSize = small},
        list "Skills" {spacing = 2 * gap, masters.skill "Skill" {redPoint "RedPoint" {id = 155}}},
        box "unlock_node" {
            size = {1040, 420},
            column "_Growth" {
                inset = 0, spacing = gap,
                list "Props" {
                    spacing = 3 * gap,
                    box "Prop" {size = {240, 70},
                        icon "icon" {size = {64, 64}, at = "left"},
                        caption "value" {inset = {76, 0, 0, 0}, alignment = "Left"}},
                },
                row "cost_node" {size = {980, 90}, spacing = gap, cost(1), cost(2)},
                box "max_lv_node" {size = {600, 90}, active = false, caption "_max" {text = TEXT.max, inset = 0, color = color.gold}},
                row "Buttons" {
                    size = {980, 130}, spacing = gap,
                    button "fight_Btn" {tone = "green", text = TEXT.fight, size = {300, 124}},
                    button "level_up_Btn" {text = TEXT.levelUp, size = {300, 124}, redPoint "RedPoint" {id = 154}},
                    button "break_up_Btn" {tone = "orange", text = TEXT.breakUp, wrap = false, size = {300, 124}, redPoint "RedPoint" {id = 154}},
                },
            },
        },
        box "lock_node" {
            size = {1040, 420}, active = false,
            column "_Locked" {
                inset = 0, spacing = gap,
                icon "_padlock" {sprite = "@Menu/lock", size = {120, 120}},
                paragraph "lock_info" {size = {900, 0}, alignment = "Center", color = "#EDE6FF"},
            },
        },
    },
    row "Side" {
        at = "bottomRight", pos = {-36, 36}, pivot = {1, 0}, spacing = gap,
        button "trammal_Btn" {tone = "green", icon = "@Item/necklace", text = TEXT.bonds, size = {280, 124}, redPoint "RedPoint" {id = 202}},
        button "evolution_Btn" {tone = "purple", icon = "@Item/meat", text = TEXT.evolve, size = {280, 124}, redPoint "RedPoint" {id = 193}},
    },
}

-- The lock text of a skill's level-up, beside the button or in its place.
local function lockLine(name, info)
    return box(name) {
        size = {780, 70}, active = false,
        icon "_padlock" {sprite = "@Menu/lock", size = {56, 56}, at = "left"},
        caption(info) {inset = {70, 0, 0, 0}, alignment = "Left", fontSize = small, color = color.gold},
    }
end

local function skillLevel(prefix)
    return column(prefix .. "_node") {
        size = {780, 0}, spacing = gap / 3,
        component "ContentFitter" {fitHeight = true},
        row "_head" {
            size = {780, 60}, spacing = gap,
            caption(prefix .. "_skill_lv") {size = {200, 60}, alignment = "Left", color = color.gold},
            caption(prefix .. "_skill_name") {size = {560, 60}, alignment = "Left"},
        },
        text(prefix .. "_skill_desc") {size = {780, 100}, alignment = "Left", fontSize = small},
    }
end

window "MasterSkillLevelUpWindow" {
    m_close_btn = "BtnClose",
    m_vfx_node = "Vfx",
    m_old_skill_lv = "old_skill_lv", m_old_skill_name = "old_skill_name", m_old_skill_desc = "old_skill_desc",
    dialog {
        title = TEXT.skill, tone = "blue",
        skillLevel "old",
        icon "_arrow" {sprite = "@Common/arrow_down", size = {72, 72}},
        skillLevel "new",
        skillLevel "max",
        box "unlock_node" {
            size = {780, 100},
            box "_cost" {
                size = {300, 90},
                component "Image" {sprite = "@Common/well_dark"},
                icon "cost_icon" {size = {72, 72}, at = "left", pos = {8, 0}},
                caption "cost_value" {inset = {90, 4, 10, 4}, alignment = "Left", fontSize = small},
            },
        },
        lockLine("lock_node", "lock_info"),
        lockLine("lock_node_0", "lock_info_0"),
        row "Buttons" {
            size = {780, 130}, spacing = gap,
            button "reset_btn" {tone = "blue", text = TEXT.reset},
            button "level_up_btn" {text = TEXT.learn, redPoint "RedPoint" {id = 155}},
        },
        box "Vfx" {size = {1, 1}, free = true},
    },
    m_normal_node = "new_node", m_max_node = "max_node",
}

window "MasterSkillResetWindow" {
    m_itemList = "Refunds",
    dialog {
        title = TEXT.reset, tone = "blue",
        caption "_refund" {text = TEXT.refund, size = {780, 50}, fontSize = small},
        list "Refunds" {
            spacing = gap,
            box "Refund" {size = {260, 90},
                component "Image" {sprite = "@Common/well_dark"},
                icon "icon" {size = {72, 72}, at = "left", pos = {8, 0}},
                caption "value" {inset = {90, 4, 10, 4}, alignment = "Left"}},
        },
        caption "_cost" {text = TEXT.resetCost, size = {780, 50}, fontSize = small},
        box "Cost" {
            size = {300, 90},
            component "Image" {sprite = "@Common/well_dark"},
            icon "cost_icon" {size = {72, 72}, at = "left", pos = {8, 0}},
            caption "cost_value" {inset = {90, 4, 10, 4}, alignment = "Left", fontSize = small},
        },
        button "reset_btn" {tone = "orange", text = TEXT.reset},
    },
}

window "MasterSkillPreviewWindow" {
    m_close_btn = "BtnClose",
    dialog {
        title = TEXT.skill, tone = "purple",
        caption "skill_name" {size = {780, 64}},
        text "skill_desc" {size = {780, 120}, fontSize = small},
        row "lock_node" {
            size = {780, 70}, spacing = gap, active = false,
            icon "_padlock" {sprite = "@Menu/lock", size = {56, 56}},
            caption "_locked" {text = TEXT.locked, size = {600, 60}, alignment = "Left", color = color.gold, fontSize = small},
        },
    },
}

window "MasterEvolveWindow" {
    m_ListItem = "Items",
    dialog {
        title = TEXT.evolve, tone = "purple", width = 1000,
        list "Items" {flow = "column", spacing = gap, masters.evolveItem "Item" {}},
        button "BtnUse" {text = TEXT.feed, redPoint "RedPoint" {id = 193}},
    },
}

window "MasterTrammalWindow" {
    m_list = "Bonds",
    dialog {
        title = TEXT.bonds, tone = "green", width = 1000,
        list "Bonds" {flow = "column", spacing = gap, masters.bond "Bond" {badge = 202}},
    },
}

-- The ranger, the rogue and the arena robots' imp as the windows show them, holding a weapon at "slot/hand" as the hero does.
local function model(name, portrait)
    template("UI/Model/" .. name, box(name) {
        size = {420, 560},
        image "Body" {sprite = "@Portrait/" .. portrait, size = {420, 420}, pos = {0, -40}, preserveAspect = true},
        box "slot" {inset = 0, box "hand" {size = {0, 0}, pos = {150, -70}}},
    })
end

model("hero_103", "ranger")
model("hero_104", "rogue")
model("hero_102", "imp")

-- The glow behind each leader.
local function glow(tint)
    return paint.picture {size = {256, 256}, paint.circle(128, 128, 128, {fill = paint.radial(tint, "#FFFFFF00")})}
end

texture("UI/Texture/leader_wizard.png", glow("#9C7BFFFF"))
texture("UI/Texture/leader_ranger.png", glow("#6BE38CFF"))
texture("UI/Texture/leader_rogue.png", glow("#FF7B7BFF"))
