-- A draw's result: the treasure box that opens, the awards that come out of it, and the draws again; and what a
-- draw can award, pool by pool. The box itself, which the draws' rows name.

use "ui"

local color, gap = theme.color, theme.gap
local small = theme.fontSize.small

local TEXT = {
    skip = 3632301, goOn = 3632302, next = 3632303, one = 3632304, ten = 3632305, odds = 3632306, awards = 3632307,
}

-- An award: its item rising into place, the effects behind and before it, and the pulse of a prize.
local function award()
    return box "Award" {
        size = {190, 250},
        component "Sequencer" {steps = {
            {target = "EquipItem", property = "RectTransform.anchoredPosition", from = {0, -700}, to = {0, 20}, duration = 0.25, ease = "OutBack"},
        }},
        box "backEffect" {size = {0, 0}, pos = {0, 20}},
        cell "EquipItem" {
            size = {160, 160}, pos = {0, 20},
            caption "itemName" {size = {200, 50}, at = "bottom", pos = {0, -56}, fontSize = small - 4},
        },
        box "frontEffect" {size = {0, 0}, pos = {0, 20}},
        box "highEquipAnima" {
            size = {0, 0},
            component "Sequencer" {steps = {
                {target = "../EquipItem", property = "Transform.localScale", from = 1, to = 1.35, duration = 0.3, ease = "OutQuad"},
                {target = "../EquipItem", property = "Transform.localScale", from = 1.35, to = 1, duration = 0.3, ease = "OutBack"},
            }},
        },
    }
end

-- A draw again: its label over what it costs.
local function drawAgain(name, tone, label)
    return button(name) {
        tone = tone, size = {360, 150},
        caption "_label" {text = label, inset = {16, 8, 16, 70}, fontSize = theme.fontSize.button},
        box "Cost" {
            size = {240, 60}, at = "bottom", pos = {0, 22},
            component "BtnCost" {},
            icon "CostIcon" {size = {56, 56}, at = "left"},
            caption "CostCount" {inset = {60, 0, 0, 0}, fontSize = small},
            caption "Des" {size = {0, 0}, active = false},
        },
    }
end

window "GachaWindow" {
    m_ItemList = "ItemList",
    m_EffectNode = "EffectNode",
    m_BigEffectNode = "BigEffectNode",
    m_BuyBtnList = "BuyBtnList",
    m_CloseTips = "CloseTips",
    image "Veil" {sprite = "@Common/white", color = theme.color.shade, raycastTarget = true},
    image "Rays" {sprite = "@Common/rays", color = "#FFD54A50", size = {1400, 1400}, pos = {0, 380}},
    box "EffectNode" {size = {0, 0}, pos = {0, 560}},
    box "BigEffectNode" {size = {0, 0}, pos = {0, 120}},
    list "ItemList" {
        flow = "grid", size = {1040, 560}, pos = {0, 0}, columns = 5, cellSize = {190, 250}, spacing = {12, 20},
        alignment = "Center",
        award(),
    },
    caption "CloseTips" {text = TEXT.next, size = {900, 60}, pos = {0, -380}, fontSize = small, color = color.gold},
    row "BuyBtnList" {
        size = {900, 160}, at = "bottom", pos = {0, 560}, spacing = gap * 2,
        drawAgain("BtnBuy1", "blue", TEXT.one),
        drawAgain("BtnBuy10", "yellow", TEXT.ten),
    },
    button "BtnSkip" {tone = "purple", text = TEXT.skip, size = {240, 110}, at = "topRight", pos = {-40, -300}},
    button "BtnClose" {tone = "green", text = TEXT.goOn, size = {340, 124}, at = "bottom", pos = {0, 360}},
}

-- A pool: its title and odds, then a header and its items.
local function pool()
    return column "Pool" {
        size = {860, 0}, spacing = gap / 2, padding = {20, 20, 20, 20},
        component "Image" {sprite = "@Common/card"},
        component "ContentFitter" {fitHeight = true},
        box "Titletop" {
            size = {820, 70},
            caption "QualityName" {size = {400, 64}, at = "left", alignment = "Left", color = color.gold},
            text "des" {size = {400, 64}, at = "right", alignment = "Right", fontSize = small},
        },
        grid "Items" {
            size = {820, 0}, columns = 4, cellSize = {180, 180}, spacing = {gap, gap}, alignment = "TopLeft",
            component "ContentFitter" {fitHeight = true},
            component "CommonList" {m_Item = "Cell"},
            text "Header" {text = TEXT.awards, color = color.faint, fontSize = small},
            cell "Cell" {},
        },
    }
end

window "GachaProbabilityWindow" {
    m_GachaName = "Ribbon/Title",
    m_RewardTypeList = "RewardTypeList",
    dialog {
        tone = "purple", width = 960,
        caption "_odds" {text = TEXT.odds, size = {860, 60}, fontSize = small, color = color.faint},
        scrollList "Pools" {size = {880, 1200}, list = "RewardTypeList", spacing = gap, pool()},
    },
}

-- The treasure box: it swells, shakes and bursts open, and tells the window when it has opened.
asset("UI/Model/clips/gacha_box_open.anim", data "AnimationClip" {
    length = 0.9,
    wrap = "Hold",
    tracks = {
        {target = "Chest", property = "Transform.localScale", curves = {{{0, 0.5, 0, 0}, {0.35, 1.15, 0, 0}, {0.55, 0.95, 0, 0}, {0.7, 1.25, 0, 0}, {0.9, 1, 0, 0}}}},
        {target = "Glow", property = "Transform.localScale", curves = {{{0, 0, 0, 0}, {0.6, 0.2, 0, 0}, {0.75, 1.4, 0, 0}, {0.9, 1, 0, 0}}}},
    },
    events = {{time = 0.72, method = "GachaOpenBox"}},
})

template("UI/Model/gacha_box", box "gacha_box" {
    size = {420, 420},
    component "AnimationEventHelper" {},
    component "Animator" {layers = {{name = "Base", states = {{name = "open_gaoji_10lianchou", clip = "UI/Model/clips/gacha_box_open.anim"}}}}},
    image "Glow" {sprite = "@Common/rays", color = "#FFE97AC0", size = {700, 700}},
    icon "Chest" {sprite = "@Item/chest", size = {360, 360}},
})
