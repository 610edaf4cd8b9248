-- The pets: the list with the fight places, a pet's preview and its strengthening, the factories, the line-up, and
-- the three windows of a pet's effect slots.

use "ui"

local pets = require "petcells"

local gap, small = theme.gap, theme.fontSize.small

local TEXT = {
    pets = 3635001, factory = 3635002, preview = 3635003, activeProps = 3635004, fightProps = 3635005,
    skill = 3635006, from = 3635007, level = 3635008, fix = 3635009, strength = 3635010, levelUp = 3635011,
    breakUp = 3635012, fightUp = 3635013, fightDown = 3635014, inLineUp = 3635015, lineUp = 3635016,
    full = 3635017, activate = 3635018, slotActive = 3635019, reroll = 3635020, save = 3635021, cancel = 3635022,
    discard = 3635023, keep = 3635024, current = 3635025, rolled = 3635026, unknown = 3635027, slotStrength = 3635028,
    top = 3635029, home = 3635030, next = 3635031, activateHint = 3635032, atBest = 3635033,
}

local function back(name)
    return roundButton(name or "BtnBack") {tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 60}, component "WindowCloseButton" {}}
end

-- A property row: its icon and its "+ value".
local prop = widget({size = {400, 60}}, function(_, contents)
    return {
        icon "icon" {size = {56, 56}, at = "left"},
        caption "value" {size = {320, 56}, at = "left", pos = {70, 0}, alignment = "Left"},
        contents,
    }
end)

local function propList(name, title, x, y)
    return box(name .. "Box") {
        size = {440, 300}, at = "top", pos = {x, y},
        image "_bg" {sprite = "@Common/well"},
        text "_title" {text = title, size = {420, 50}, at = "top", pos = {0, -6}, fontSize = small},
        list(name) {size = {420, 230}, at = "top", pos = {0, -60}, flow = "column", spacing = 6, prop "Prop" {}},
    }
end

local function skill(prefix)
    return box(prefix .. "Skill") {
        size = {900, 200},
        image "_bg" {sprite = "@Common/card"},
        icon "m_skill_icon" {size = {150, 150}, at = "left", pos = {20, 0}},
        caption "m_skill_name" {size = {680, 60}, at = "topLeft", pos = {190, -16}, alignment = "Left"},
        text "m_skill_desc" {size = {680, 110}, at = "topLeft", pos = {190, -80}, alignment = "TopLeft", fontSize = small},
    }
end

-- The pet's picture on its quality's colour, with its tag.
local function portrait(bg, body, spec)
    return box "Portrait" (merge({
        size = {460, 460},
        image(bg) {sprite = "@Common/glow", size = {440, 440}},
        icon(body) {size = {340, 340}},
        box "m_tag_node" {size = {260, 64}, at = "topLeft", pos = {0, 0},
            icon "m_tag_icon" {size = {60, 60}, at = "left"},
            caption "m_tag_name" {size = {190, 56}, at = "left", pos = {66, 0}, alignment = "Left", fontSize = small}},
    }, spec))
end

window "PetWindow" {
    m_factory_Btn = "BtnFactory",
    m_petList = "Pets",
    m_fight_1 = "Fight1", m_fight_2 = "Fight2", m_fight_3 = "Fight3",
    image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
    ribbon "Ribbon" {text = TEXT.pets, tone = "green", at = "top", pos = {0, -60}},
    row "Fights" {size = {960, 380}, at = "top", pos = {0, -220}, spacing = 30,
        pets.fightPlace "Fight1" {}, pets.fightPlace "Fight2" {}, pets.fightPlace "Fight3" {}},
    scrollList "ListBox" {
        size = {1000, 1380}, at = "top", pos = {0, -630},
        -- The panel's frame is some 30 units thick: the cards, and the badges on their corners, stand inside it.
        well = "panel", margin = 30,
        list = "Pets", flow = "grid", columns = 2, cellSize = {460, 430}, spacing = {16, 16}, padding = {0, 16, 0, 16},
        pets.card "Pet" {redPoint "RedPoint" {id = 185}},
    },
    back(),
    button "BtnFactory" {tone = "purple", text = TEXT.factory, size = {320, 124}, at = "bottomRight", pos = {-36, 66}},
}

window "PetPreviewWindow" {
    m_active_Btn = "BtnActive",
    m_icon = "m_icon", m_name = "m_name", m_lv = "m_lv", m_from = "m_from", m_bg = "PetBg",
    m_active_prop_list = "ActiveProps", m_fight_prop_list = "FightProps",
    m_tag_icon = "m_tag_icon", m_tag_name = "m_tag_name",
    dialog {
        title = TEXT.preview, tone = "purple", width = 980,
        box "Top" {
            size = {920, 460},
            portrait("PetBg", "m_icon", {at = "left"}),
            caption "m_name" {size = {440, 80}, at = "topRight", pos = {0, -30}, fontSize = theme.fontSize.title},
            caption "m_lv" {size = {440, 60}, at = "topRight", pos = {0, -120}},
            text "m_from" {size = {440, 200}, at = "topRight", pos = {0, -200}, alignment = "TopLeft", fontSize = small},
        },
        -- The properties below are the highest level's, whatever the level above.
        text "_atBest" {text = TEXT.atBest, size = {900, 50}, fontSize = small},
        box "Props" {size = {920, 310}, propList("ActiveProps", TEXT.activeProps, -230, 0), propList("FightProps", TEXT.fightProps, 230, 0)},
        skill "Preview",
        button "BtnActive" {text = TEXT.activate, active = false},
    },
}

-- A row of the strengthening's cost: the icon and "held/needed".
local function cost(index)
    return caption("m_level_up_cost_value_" .. index) {
        size = {190, 70}, alignment = "Left", fontSize = small,
        icon("m_level_up_cost_icon_" .. index) {size = {64, 64}, at = "left", pos = {-70, 0}},
    }
end

window "PetStrengthenWindow" {
    m_name = "m_name", m_lv = "m_lv", m_body = "m_body", m_fight_Tag = "FightTag", m_petBg = "m_petBg",
    m_active_prop_list = "ActiveProps", m_fight_prop_list = "FightProps",
    m_menu_level_up = "TabLevel", m_menu_fix = "TabFix", m_strength_fix = "TabStrength",
    m_level_page = "LevelPage", m_fix_page = "FixPage", m_strength_page = "StrengthPage",
    m_level_up_cost_icon_1 = "m_level_up_cost_icon_1", m_level_up_cost_value_1 = "m_level_up_cost_value_1",
    m_level_up_cost_icon_2 = "m_level_up_cost_icon_2", m_level_up_cost_value_2 = "m_level_up_cost_value_2",
    m_level_up_cost_node = "Costs", m_level_up_btn = "BtnLevelUp", m_break_up_btn = "BtnBreak",
    m_fix_slots = "FixSlots", m_strength_slots = "StrengthSlots",
    m_strength_empty = "StrengthEmpty", m_strength_cost_node = "StrengthCost", m_strength_btn = "BtnStrength",
    m_fight_up_Btn = "BtnFightUp", m_fight_down_Btn = "BtnFightDown",
    m_petShowSlots = "TitleSlots", m_lv_vfx_node = "LevelVfx", m_break_vfx_node = "BreakVfx",
    m_tag_icon = "m_tag_icon", m_tag_name = "m_tag_name",
    image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
    box "Head" {
        size = {1000, 560}, at = "top", pos = {0, -80},
        portrait("m_petBg", "m_body", {at = "left", pos = {20, 0}}),
        icon "FightTag" {sprite = "@Menu/battle", size = {90, 90}, at = "topLeft", pos = {380, -10}},
        caption "m_name" {size = {480, 80}, at = "topRight", pos = {-20, -20}, fontSize = theme.fontSize.title},
        caption "m_lv" {size = {480, 60}, at = "topRight", pos = {-20, -110}},
        list "TitleSlots" {size = {480, 70}, at = "topRight", pos = {-20, -190}, spacing = 8,
            box "Slot" {size = {64, 64}, image "icon" {sprite = "@Pet/effectmini_10"}}},
        button "BtnFightUp" {tone = "green", text = TEXT.fightUp, size = {300, 110}, at = "bottomRight", pos = {-110, 20}},
        button "BtnFightDown" {tone = "red", text = TEXT.fightDown, size = {300, 110}, at = "bottomRight", pos = {-110, 20}},
        box "LevelVfx" {size = {1, 1}, at = "left", pos = {250, 0}},
        box "BreakVfx" {size = {1, 1}, at = "left", pos = {250, 0}},
    },
    -- Wide enough for "Strengthen" at the size of the others.
    tabs "Tabs" {
        size = {840, 110}, at = "top", pos = {0, -660},
        tab "TabLevel" {text = TEXT.level, size = {270, 104}}, tab "TabFix" {text = TEXT.fix, size = {270, 104}},
        tab "TabStrength" {text = TEXT.strength, size = {270, 104}},
    },
    box "LevelPage" {
        size = {1000, 1300}, at = "top", pos = {0, -790},
        image "_bg" {sprite = "@Common/panel"},
        box "Props" {size = {920, 310}, at = "top", pos = {0, -20},
            propList("ActiveProps", TEXT.activeProps, -230, 0), propList("FightProps", TEXT.fightProps, 230, 0)},
        box "SkillBox" {size = {900, 200}, at = "top", pos = {0, -360}, skill "Pet"},
        row "Costs" {size = {560, 80}, at = "bottom", pos = {35, 220}, spacing = 90, cost(1), cost(2)},
        button "BtnLevelUp" {text = TEXT.levelUp, at = "bottom", pos = {0, 70}, redPoint "RedPoint" {id = 164}},
        button "BtnBreak" {tone = "red", text = TEXT.breakUp, wrap = false, at = "bottom", pos = {0, 70}, active = false, redPoint "RedPoint" {id = 165}},
    },
    box "FixPage" {
        size = {1000, 1300}, at = "top", pos = {0, -790}, active = false,
        image "_bg" {sprite = "@Common/panel"},
        list "FixSlots" {size = {940, 500}, at = "top", pos = {0, -40}, flow = "grid", columns = 4, cellSize = {220, 240},
            pets.slot "Slot" {redPoint "RedPoint" {id = 166}}},
    },
    box "StrengthPage" {
        size = {1000, 1300}, at = "top", pos = {0, -790}, active = false,
        image "_bg" {sprite = "@Common/panel"},
        list "StrengthSlots" {size = {940, 500}, at = "top", pos = {0, -40}, flow = "grid", columns = 4, cellSize = {220, 240},
            pets.slot "Slot" {}},
        box "StrengthEmpty" {size = {1, 1}, active = false},
        box "StrengthCost" {size = {1, 1}, active = false},
        button "BtnStrength" {size = {1, 1}, active = false},
    },
    back(),
}

window "PetFactoryWindow" {
    m_home_Btn = "BtnHome",
    m_factory_1 = "Factory1", m_factory_2 = "Factory2", m_factory_3 = "Factory3",
    image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
    ribbon "Ribbon" {text = TEXT.factory, tone = "purple", at = "top", pos = {0, -60}},
    column "Factories" {size = {960, 1300}, at = "top", pos = {0, -260}, spacing = gap,
        pets.factory "Factory1" {}, pets.factory "Factory2" {}, pets.factory "Factory3" {}},
    back(),
    button "BtnHome" {tone = "green", text = TEXT.home, size = {260, 124}, at = "bottomRight", pos = {-36, 66}},
}

window "PetSetFightWindow" {
    m_fight_up_Btn = "BtnFightUp", m_fight_down_Btn = "BtnFightDown",
    m_fight_limit = "Limit", m_active_pets = "Choices",
    dialog {
        title = TEXT.lineUp, tone = "green", width = 980,
        scrollList "Scroll" {
            size = {920, 640},
            list = "Choices", flow = "grid", columns = 3, cellSize = {260, 300}, component "ToggleGroup" {},
            pets.choice "Choice" {},
        },
        box "Actions" {
            size = {900, 130},
            button "BtnFightUp" {tone = "green", text = TEXT.fightUp},
            button "BtnFightDown" {tone = "red", text = TEXT.fightDown, active = false},
            caption "Limit" {text = TEXT.full, size = {900, 100}, fontSize = small, active = false},
        },
    },
}

window "PetSlotActiveWindow" {
    m_active_Btn = "BtnActive", m_cost_value = "CostValue", m_cost_icon = "CostIcon",
    dialog {
        -- As wide as a dialog's ribbon wants, so that the close button stands clear of its tail.
        title = TEXT.slotActive, tone = "blue",
        paragraph "Hint" {text = TEXT.activateHint, size = {840, 120}, grow = 0},
        row "Cost" {size = {400, 80}, spacing = 10, icon "CostIcon" {size = {64, 64}},
            caption "CostValue" {size = {300, 64}, alignment = "Left", fontSize = small}},
        button "BtnActive" {tone = "green", text = TEXT.activate},
    },
}

-- An effect as the slot windows show it: its quality frame and icon, its name, its level and what it does.
local function effect(index, spec)
    return box("Effect" .. index) (merge({
        size = {400, 420},
        image "_bg" {sprite = "@Common/card"},
        image("m_effect_quality_" .. index) {sprite = "@Pet/effect_10", size = {170, 170}, at = "top", pos = {0, -20}},
        icon("m_effect_icon_" .. index) {size = {120, 120}, at = "top", pos = {0, -45}},
        caption("m_effect_name_" .. index) {size = {380, 56}, at = "top", pos = {0, -200}},
        text("m_effect_desc_" .. index) {size = {370, 150}, at = "top", pos = {0, -260}, alignment = "Top", fontSize = small - 4},
    }, spec or {}))
end

window "PetSlotFixWindow" {
    m_back_Btn = "BtnClose", m_fix_Btn = "BtnFix", m_cancel_Btn = "BtnCancel", m_save_Btn = "BtnSave",
    m_tips_cancel_Btn = "BtnKeep", m_tips_sure_Btn = "BtnDiscard",
    m_cost_value = "CostValue", m_cost_icon = "CostIcon",
    m_effect_icon_1 = "m_effect_icon_1", m_effect_quality_1 = "m_effect_quality_1",
    m_effect_name_1 = "m_effect_name_1", m_effect_desc_1 = "m_effect_desc_1",
    m_effect_icon_2 = "m_effect_icon_2", m_effect_quality_2 = "m_effect_quality_2",
    m_effect_name_2 = "m_effect_name_2", m_effect_desc_2 = "m_effect_desc_2",
    m_cancel_tips_node = "DiscardTips", m_save_node = "SaveNode", m_fix_node = "FixNode",
    m_effect_2_active_node = "Effect2", m_effect_2_unkown_node = "Unknown",
    dialog {
        title = TEXT.reroll, tone = "blue", width = 980,
        row "Effects" {
            size = {900, 480}, spacing = 40,
            box "Now" {size = {400, 480}, text "_title" {text = TEXT.current, size = {400, 50}, at = "top", fontSize = small},
                effect(1, {at = "bottom"})},
            box "Then" {size = {400, 480}, text "_title" {text = TEXT.rolled, size = {400, 50}, at = "top", fontSize = small},
                effect(2, {at = "bottom", active = false}),
                box "Unknown" {size = {400, 420}, at = "bottom", image "_bg" {sprite = "@Common/well"},
                    caption "_q" {text = TEXT.unknown, inset = 20}}},
        },
        box "Actions" {
            size = {900, 200},
            box "FixNode" {inset = 0,
                row "Cost" {size = {400, 70}, at = "top", spacing = 10, icon "CostIcon" {size = {60, 60}},
                    caption "CostValue" {size = {300, 60}, alignment = "Left", fontSize = small}},
                button "BtnFix" {tone = "purple", text = TEXT.reroll, at = "bottom"}},
            row "SaveNode" {inset = 0, spacing = 60, active = false,
                button "BtnCancel" {tone = "red", text = TEXT.cancel}, button "BtnSave" {tone = "green", text = TEXT.save}},
            box "DiscardTips" {inset = 0, active = false,
                caption "_ask" {text = TEXT.discard, size = {900, 70}, at = "top", fontSize = small},
                row "_answers" {size = {900, 124}, at = "bottom", spacing = 60,
                    button "BtnKeep" {tone = "blue", text = TEXT.keep}, button "BtnDiscard" {tone = "red", text = TEXT.cancel}}},
        },
    },
}

window "PetSlotStrengthWindow" {
    m_strength_Btn = "BtnStrength",
    m_effect_icon_1 = "m_effect_icon_1", m_effect_quality_1 = "m_effect_quality_1", m_effect_name_1 = "m_effect_name_1",
    m_effect_lv_1 = "m_effect_lv_1", m_effect_desc_1 = "m_effect_desc_1",
    m_effect_icon_2 = "m_effect_icon_2", m_effect_quality_2 = "m_effect_quality_2", m_effect_name_2 = "m_effect_name_2",
    m_effect_lv_2 = "m_effect_lv_2", m_effect_desc_2 = "m_effect_desc_2",
    m_cost_node_1 = "Cost1", m_cost_value_1 = "CostValue1", m_cost_icon_1 = "CostIcon1",
    m_cost_node_2 = "Cost2", m_cost_value_2 = "CostValue2", m_cost_icon_2 = "CostIcon2",
    m_max_node = "MaxNode", m_normal_node = "NormalNode", m_vfx_node = "Vfx",
    dialog {
        title = TEXT.slotStrength, tone = "blue", width = 980,
        row "Effects" {
            size = {900, 480}, spacing = 40,
            box "Now" {size = {400, 480}, effect(1, {at = "bottom"}),
                caption "m_effect_lv_1" {size = {400, 50}, at = "top"}},
            box "NormalNode" {size = {400, 480},
                effect(2, {at = "bottom"}),
                caption "m_effect_lv_2" {size = {400, 50}, at = "top", color = "#8be36a"}},
            box "MaxNode" {size = {400, 480}, active = false, image "_bg" {sprite = "@Common/well"},
                caption "_top" {text = TEXT.top, inset = 20}},
        },
        row "Costs" {size = {600, 80}, spacing = 20,
            row "Cost1" {size = {260, 70}, spacing = 8, icon "CostIcon1" {size = {60, 60}},
                caption "CostValue1" {size = {190, 60}, alignment = "Left", fontSize = small}},
            row "Cost2" {size = {260, 70}, spacing = 8, icon "CostIcon2" {size = {60, 60}},
                caption "CostValue2" {size = {190, 60}, alignment = "Left", fontSize = small}}},
        box "Vfx" {size = {1, 1}},
        button "BtnStrength" {tone = "green", text = TEXT.strength},
    },
}
