-- Every widget on one screen, in all three scripts: a gallery for designers, and the stage of the journey "widgets".

use "ui"

local color, gap = theme.color, theme.gap
local WIDTH = 1020
local INNER = WIDTH - 2 * theme.padding

local function sheet(name, contents)
    return column(name)(merge({
        size = {WIDTH, 0}, padding = {theme.padding, 40, theme.padding, 52},
        component "Image" {sprite = "@Common/panel"},
        component "ContentFitter" {fitHeight = true},
    }, contents))
end

local header = row "Header" {
    size = {WIDTH, 150},
    cell "Portrait" {quality = 41, icon = "@Item/crown", size = {140, 140}},
    column "Hero" {
        size = {350, 120}, spacing = 6, alignment = "Left",
        caption "Player" {text = "Wanderer", richText = false, alignment = "Left", size = {350, 60}},
        bar "Experience" {amount = 0.62, text = "Lv. 12", size = {350, 46}},
    },
    spacer(),
    column "Purse" {
        spacing = 14,
        counter "Gold" {icon = "@Item/gold", text = "0"},
        counter "Gems" {icon = "@Item/gem", text = "2,480"},
    },
    roundButton "BtnHelp" {icon = "@Menu/help", badge "News" {active = true}},
}

local STORIES = {
    {"English", "The moor is waking. Gather your <color=#2560B8>partners</color>, sharpen your blade and hold out against "
        .. "<size=46><color=#D8372F>1,000</color></size> monsters before <i>dawn</i>!"},
    {"中文", "荒原正在苏醒。召集你的<color=#2560B8>伙伴</color>，磨利你的刀剑，在黎明到来之前挡住"
        .. "<size=46><color=#D8372F>一千只</color></size>怪物的进攻！"},
    {"ไทย", "ทุ่งกว้างกำลังตื่นขึ้น รวบรวม<color=#2560B8>เพื่อนร่วมทาง</color>ลับดาบให้คมแล้วต้านทานมอนสเตอร์ "
        .. "<size=46><color=#D8372F>1,000</color></size> ตัวให้ได้ก่อนรุ่งสาง!"},
}

local LOOT = {"sword", "bow", "wand", "shield", "ring", "potion", "boots", "orb", "axe", "egg", "key", "scroll"}

local quest = sheet("Quest", {
    tabs "Tabs" (map(STORIES, function(story, index)
        return tab("Tab" .. index) {text = story[1], isOn = index == 1, size = {300, 104}}
    end)),
    box "Stories" (merge({size = {INNER, 170}}, map(STORIES, function(story, index)
        return text("Story" .. index) {text = story[2], fontSize = 36, active = index == 1}
    end))),
    well "Rewards" {
        size = {INNER, 208},
        scroll "Loot" {
            horizontal = true, inset = {6, 0, 6, 0},
            row "Content" (merge({tall = 0, at = "left", padding = {16, 0, 16, 0}, spacing = 16}, map(LOOT, function(item, index)
                return cell(item) {quality = (6 - (index - 1) % 6) * 10, icon = "@Item/" .. item, count = "x" .. index}
            end))),
        },
    },
    row "Actions" {
        button "BtnLocked" {text = "ล็อกอยู่", icon = "@Menu/lock", size = {330, 124}, interactable = false, component "GreyEffect" {}},
        button "BtnClaim" {text = "Claim 领取", tone = "green", icon = "@Item/gift", size = {400, 124}},
        icon "Skill" {
            sprite = "@Common/round_purple", size = {124, 124},
            icon "Flame" {sprite = "@Skill/fire", inset = {26, 20, 26, 32}},
            image "Cooldown" {sprite = "@Common/disc", color = color.veil, fill = "Radial", fillAmount = 0.35, inset = 3},
        },
    },
})

local settings = sheet("Settings", {
    row "Sound" {
        size = {INNER, 88},
        icon "Speaker" {sprite = "@Menu/sound", size = {76, 76}},
        slider "Volume" {maxValue = 100, wholeNumbers = true, value = 70, grow = 1},
        text "VolumeText" {text = "70%", size = {120, 60}},
    },
    row "Options" {
        size = {INNER, 92},
        checkbox "Vibration" {text = "震动反馈", isOn = true},
        spacer(),
        text "MusicText" {text = "เพลงประกอบ", alignment = "Right", size = {280, 70}},
        switch "Music" {isOn = true},
    },
    row "Account" {
        size = {INNER, 100},
        input "Name" {hint = "Your name", characterLimit = 12, grow = 1},
        dropdown "Region" {options = {"Europe", "亚洲一区", "ประเทศไทย"}, size = {380, 100}},
    },
})

local ranking = image "Board" {
    sprite = "@Common/panel_dark", size = {WIDTH, 0}, rise = 1,
    scroll "Ranking" {
        as = "RecyclingScrollView", inset = {36, 100, 36, 40},
        column "Content" {size = {0, 0}, wide = 0, at = "top", spacing = 12, stretch = true},
    },
    box "Spares" {
        active = false,
        image "Row" {
            sprite = "@Common/card_dark", size = {0, 108},
            image "Medal" {sprite = "@Common/round_orange", size = {84, 84}, at = "left", pos = {18, 2}},
            caption "Rank" {size = {64, 60}, at = "left", pos = {28, 6}, wrap = false},
            caption "Hero" {alignment = "Left", inset = {128, 0, 280, 6}},
            icon "Cup" {sprite = "@Menu/rank", size = {64, 64}, at = "right", pos = {-190, 2}},
            caption "Score" {color = color.gold, size = {160, 60}, at = "right", pos = {-20, 2}},
        },
    },
    ribbon "Ribbon" {text = "Ranking 排行 อันดับ", size = {760, 128}, at = "top", pos = {0, 26}},
}

local help = box "Help" {
    active = false,
    component "CanvasGroup" {},
    dialog {
        title = "Help 帮助 ช่วยเหลือ", tone = "blue",
        map(STORIES, function(story, index)
            return paragraph("Paragraph" .. index) {text = story[2]}
        end),
        grid "Drops" (merge({columns = 4}, times(8, function(index)
            return cell(LOOT[index]) {quality = (index % 6 + 1) * 10, icon = "@Item/" .. LOOT[index]}
        end))),
        button "BtnOk" {text = "OK"},
    },
}

-- Texts too big for their boxes, beyond the right edge of the screen, for the journey that checks what the census tells
-- of a label.
local misfits = box "Misfits" {
    size = {400, 200}, at = "right", pos = {600, 0},
    caption "TooWide" {text = "Far too wide for its box", wrap = false, overflow = "Visible", size = {120, 60}, at = "top"},
    caption "TooTall" {text = "Far too many words for so small a box", overflow = "Truncate", size = {200, 60}, at = "bottom"},
    -- A small caption on paper, which the window tour tells, beside the dark text that paper takes.
    well "Paper" {
        size = {300, 120}, at = "center",
        caption "WhiteOnPaper" {text = "Small and white", fontSize = 24, size = {280, 50}, at = "top"},
        text "DarkOnPaper" {text = "Small and dark", fontSize = 24, size = {280, 50}, at = "bottom"},
    },
}

scene("Widgets", {
    node "EventSystem" {component "EventSystem" {}},
    canvas "Gallery" {
        image "Backdrop" {sprite = "UI/Texture/page.png"},
        column "Body" {inset = {0, 70, 0, 40}, spacing = 1.5 * gap, header, quest, settings, ranking},
        help,
        misfits,
    },
})
