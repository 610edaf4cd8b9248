-- The partners: the roster and the growth of one, the review of a partner's skills, the break-through, and the bonds.

use "ui"

local partners = require "partnercells"
local collections = require "collectioncells"

local color, gap = theme.color, theme.gap

local TEXT = {partners = 3625380, bonds = 3625381, challenge = 3625382, ok = 1000018}

window "PartnerWindow" {
    m_role_body = "RoleBody",
    m_role_name_text = "RoleName",
    m_role_lv_text = "RoleLevel",
    m_main_page = "MainPage",
    m_grow_page = "GrowPage",
    m_back_to_main_page_Btn = "BtnBack",
    m_role_show_root = "RoleShowRoot",
    m_fight_Btn = "BtnFight",
    m_trammal_Btn = "BtnTrammal",
    m_level_vfx_node = "LevelVfx",
    m_star_vfx_node = "StarVfx",
    image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
    ribbon "Ribbon" {text = TEXT.partners, tone = "green", at = "top", pos = {0, -60}},
    box "Show" {
        size = {1000, 560}, at = "top", pos = {0, -210},
        image "RoleBody" {sprite = "@Common/glow", color = "#FFE97A60", size = {520, 520}},
        box "RoleShowRoot" {size = {420, 420}, pos = {0, 10}},
        box "LevelVfx" {size = {1, 1}, pos = {0, -200}},
        box "StarVfx" {size = {1, 1}, pos = {0, -200}},
        caption "RoleName" {size = {500, 80}, at = "bottom", pos = {0, 10}, fontSize = theme.fontSize.title},
        box "LevelBadge" {
            size = {110, 110}, at = "bottomLeft", pos = {60, 20},
            component "Image" {sprite = "@Common/round_yellow"},
            caption "RoleLevel" {inset = {0, 0, 0, 8}},
        },
        button "BtnTrammal" {tone = "purple", text = TEXT.bonds, size = {220, 100}, at = "topRight", pos = {0, 0}},
        button "BtnFight" {tone = "red", text = TEXT.challenge, size = {220, 100}, at = "topRight", pos = {0, -120},
            redPoint "RedPoint" {id = 159}},
    },
    partners.roster "MainPage" {at = "top", pos = {0, -790}, levelBadge = 157, starBadge = 158, headBadge = 183},
    partners.growth "GrowPage" {at = "top", pos = {0, -790}, active = false, levelBadge = 157, starBadge = 158},
    roundButton "BtnClose" {tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 60}, component "WindowCloseButton" {}},
    button "BtnBack" {tone = "green", text = TEXT.partners, size = {320, 124}, at = "bottom", pos = {0, 66}, active = false},
}

-- One half of the skill review: the icon with its mark of an upgrade, the name and what it does.
local function skillHalf(name, prefix)
    return box(name) {
        size = {840, 220},
        component "Image" {sprite = "@Common/card"},
        image(prefix .. "_skill_icon") {size = {150, 150}, at = "left", pos = {24, 0}},
        icon(prefix .. "_skill_up_icon") {size = {56, 56}, at = "left", pos = {130, 50}, active = false},
        caption(prefix .. "_skill_name") {size = {600, 64}, at = "topLeft", pos = {200, -20}, alignment = "Left"},
        text(prefix .. "_skill_desc") {size = {600, 110}, at = "topLeft", pos = {200, -90}, alignment = "TopLeft", fontSize = theme.fontSize.small},
    }
end

window "PartnerSkillReviewWindow" {
    m_title = "Ribbon/Title",
    m_close_btn = "BtnClose",
    m_normal_node = "Normal",
    m_super_node = "Super",
    m_normal_skill_icon = "normal_skill_icon", m_normal_skill_up_icon = "normal_skill_up_icon",
    m_normal_skill_name = "normal_skill_name", m_normal_skill_desc = "normal_skill_desc",
    m_super_skill_icon = "super_skill_icon", m_super_skill_up_icon = "super_skill_up_icon",
    m_super_skill_name = "super_skill_name", m_super_skill_desc = "super_skill_desc",
    m_super_lock_node = "SuperLock",
    m_super_lock_info = "SuperLockInfo",
    dialog {
        tone = "purple", width = 940,
        skillHalf("Normal", "normal"),
        icon "Becomes" {sprite = "@Common/arrow_down", size = {72, 72}},
        skillHalf("Super", "super"),
        box "SuperLock" {
            size = {840, 80}, active = false,
            icon "LockIcon" {sprite = "@Menu/lock", size = {56, 56}, at = "left"},
            text "SuperLockInfo" {size = {760, 70}, at = "left", pos = {70, 0}, alignment = "Left", fontSize = theme.fontSize.small},
        },
    },
}

window "PartnerBreakSuccessWindow" {
    m_tips_1_text = "Tips",
    dialog {
        title = 3710004, tone = "red", close = false,
        paragraph "Tips" {size = {820, 160}, grow = 0},
        button "BtnOk" {tone = "green", text = TEXT.ok, component "WindowCloseButton" {}},
    },
}

window "PartnerTrammalWindow" {
    m_list = "Bonds",
    dialog {
        title = TEXT.bonds, tone = "purple", width = 1000,
        scrollList "Scroll" {
            size = {960, 1400},
            list = "Bonds", spacing = gap,
            -- Hidden until the rows are filled, once the window has opened.
            collections.group "Bond" {
                as = "TrammalGroupComponent", member = "TrammalRoleComponent", members = "roles", badge = 161, levelBadge = 184,
                active = false,
            },
        },
    },
}

-- The partners as the partner window shows them.
for id, sprite in pairs {[301] = "@Portrait/ranger", [302] = "@Portrait/rogue", [303] = "@Portrait/owl"} do
    template("UI/Model/partner_" .. id, box("partner_" .. id) {
        size = {420, 420},
        image "Body" {sprite = sprite, inset = 0, preserveAspect = true},
    })
end
