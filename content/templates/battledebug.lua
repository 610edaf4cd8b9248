-- The tester's tools inside a battle: ending it, the monsters, and the skills of the battle's pool.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {
    title = 3502001, normal = 3502002, monsters = 3502003, skills = 3502004, quit = 3502005, win = 3502006,
    lose = 3502007, box = 3502008, hide = 3502009, later = 3502010, earlier = 3502011, god = 3502012,
    limit = 3502013, set = 3502014, id = 3502015, hp = 3502016, count = 3502017, range = 3502018, speed = 3502019,
    point = 3502020, spawn = 3502021, group = 3502022, add = 3502023, remove = 3502024,
}

local small = theme.fontSize.small

local function tool(name, text, tone)
    return button(name) {tone = tone or "blue", text = text, size = {280, 110}, fontSize = small + 4}
end

-- A number to type, under its label; the hint says what an empty field stands for.
local function number(name, label)
    return column(name .. "Field") {
        size = {280, 160}, spacing = 4,
        text(name .. "Label") {text = label, size = {280, 50}, fontSize = small},
        input(name) {hint = label, size = {280, 100}, content = "Integer"},
    }
end

-- A skill of the pool: its icon with its name and level, the mark of one the hero holds, and the buttons that give a
-- level of it or take it away.
local skillEntry = widget({size = {420, 200}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/card"},
        image "select" {sprite = "@Common/select", inset = -6, active = false},
        icon "Icon" {
            size = {120, 120}, at = "left", pos = {16, 10},
            caption "name" {size = {260, 50}, at = "right", pos = {270, 30}, alignment = "Left", fontSize = small},
            caption "lv" {size = {100, 44}, at = "bottom", pos = {0, -46}, fontSize = small},
        },
        button "add" {tone = "green", text = "+", size = {90, 80}, at = "bottomRight", pos = {-110, 16}},
        button "sub" {tone = "red", text = "-", size = {90, 80}, at = "bottomRight", pos = {-12, 16}},
        contents,
    }
end)

window "BattleGmWindow" {
    as = "BattleGMWindow",
    m_menu_normal = "Tabs/TabNormal", m_menu_monster = "Tabs/TabMonster", m_menu_skill = "Tabs/TabSkill",
    m_normal_page = "NormalPage", m_monster_page = "MonsterPage", m_skill_page = "SkillPage",
    m_quit_tbn = "BtnQuit", m_win_btn = "BtnWin", m_lose_btn = "BtnLose",
    m_get_skill_box = "BtnSkillBox", m_hide_all_ui = "BtnHideAll", m_time_line_add = "BtnLater",
    m_time_line_del = "BtnEarlier", m_god_state = "God", m_monster_limit = "MonsterLimit",
    m_set_monster_limit = "BtnSetLimit", m_monster_id = "MonsterId", m_monster_hp = "MonsterHp",
    m_monster_count = "MonsterCount", m_monster_range = "MonsterRange", m_monster_speed = "MonsterSpeed",
    m_monster_pos_id = "MonsterPoint", m_gen_monster = "BtnSpawn", m_skill_group = "SkillGroup",
    m_add_skill = "BtnAddSkill", m_del_skill = "BtnDelSkill", m_SkillList = "SkillList",
    dialog {
        title = TEXT.title, tone = "purple", width = 980,
        tabs "Tabs" {
            tab "TabNormal" {text = TEXT.normal},
            tab "TabMonster" {text = TEXT.monsters},
            tab "TabSkill" {text = TEXT.skills},
        },
        column "NormalPage" {
            size = {900, 720}, spacing = gap,
            row "Ends" {size = {900, 110}, spacing = gap, tool("BtnQuit", TEXT.quit, "grey"), tool("BtnWin", TEXT.win, "green"), tool("BtnLose", TEXT.lose, "red")},
            row "Views" {size = {900, 110}, spacing = gap, tool("BtnSkillBox", TEXT.box, "yellow"), tool("BtnHideAll", TEXT.hide)},
            row "TimeLine" {size = {900, 110}, spacing = gap, tool("BtnEarlier", TEXT.earlier), tool("BtnLater", TEXT.later)},
            row "GodRow" {
                size = {900, 100}, spacing = gap,
                text "GodLabel" {text = TEXT.god, size = {420, 80}, alignment = "Right"},
                switch "God" {},
            },
            row "Limit" {
                size = {900, 160}, spacing = gap,
                number("MonsterLimit", TEXT.limit),
                tool("BtnSetLimit", TEXT.set),
            },
        },
        column "MonsterPage" {
            size = {900, 720}, spacing = gap, active = false,
            row "First" {size = {900, 160}, spacing = gap, number("MonsterId", TEXT.id), number("MonsterHp", TEXT.hp), number("MonsterCount", TEXT.count)},
            row "Second" {size = {900, 160}, spacing = gap, number("MonsterRange", TEXT.range), number("MonsterSpeed", TEXT.speed), number("MonsterPoint", TEXT.point)},
            tool("BtnSpawn", TEXT.spawn, "green"),
        },
        column "SkillPage" {
            size = {900, 720}, spacing = gap, active = false,
            row "Group" {size = {900, 160}, spacing = gap, number("SkillGroup", TEXT.group), tool("BtnAddSkill", TEXT.add, "green"), tool("BtnDelSkill", TEXT.remove, "red")},
            scrollList "Scroll" {size = {900, 520}, list = "SkillList", flow = "grid", columns = 2, cellSize = {420, 200}, skillEntry "Skill" {}},
        },
    },
}
