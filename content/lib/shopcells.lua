-- The goods cells of the shops, for the shop windows to place:
--
--     local shop = require "shopcells"
--     list "Goods" {flow = "grid", shop.goods "Goods" {}}

local theme = require "theme"
local ui = require "ui"

local box, button, caption, cell, icon, image, list, text, widget = ui.box, ui.button, ui.caption, ui.cell, ui.icon,
    ui.image, ui.list, ui.text, ui.widget
local take, color = ui.take, theme.color

local shop = {}

-- The tag of a discount, along a cell's top right corner, left of the badge that stands over the corner itself. `label`
-- names its text.
local function discount(name, label)
    return box(name) {
        size = {132, 56}, at = "topRight", pos = {-48, -6}, active = false,
        image "_discountBg" {sprite = "@Common/rounded", color = color.bad},
        caption(label) {fontSize = theme.fontSize.small},
    }
end

-- The lock over an activity's goods that are not to be had yet. It stands left of the count, clear of it in either
-- language.
local function lock()
    return ui.tapArea "Lock" {active = false, image "_lockBg" {sprite = "@Common/rounded", color = "#140C28A0"},
        icon "_lockIcon" {sprite = "@Menu/lock", size = {96, 96}, at = "right", pos = {-430, 0}}}
end

-- A goods of the supermarket: `random` for the random shop, whose cell counts no takes.
shop.goods = widget({size = {300, 430}}, function(properties, contents)
    local own = take(properties, {"random"})
    return {
        image "Bg" {sprite = "@Common/card", raycastTarget = true},
        cell "Item" {at = "top", pos = {0, -24}},
        caption "ItemName" {size = {280, 56}, at = "top", pos = {0, -206}, fontSize = theme.fontSize.small},
        not own.random and caption "txtCount" {size = {280, 44}, at = "top", pos = {0, -262}, fontSize = theme.fontSize.small - 4},
        button "BtnBuy" {
            size = {250, 96}, at = "bottom", pos = {0, 18},
            box "FreeGroup" {
                inset = {20, 8, 20, 24},
                icon "AdvIcon" {sprite = "@Menu/video", size = {48, 48}, at = "left", active = false},
                caption "FreeText" {inset = {50, 0, 0, 0}},
            },
            icon "CostIcon" {size = {52, 52}, at = "left", pos = {24, 9}},
            caption "CostText" {inset = {76, 8, 20, 24}, active = false},
        },
        discount("DiscountObj", "txtDiscount"),
        box "Locked" {active = false, image "_soldOut" {sprite = "@Common/rounded", color = "#140C28A0", raycastTarget = true}},
        contents,
    }, own.random and "RandomShopGoodsItem" or "NormalShopGoodsItem"
end)

-- A goods of an activity's gift shop: free, for an advert or for a price, and sold out.
shop.activityGoods = widget({size = {300, 430}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card", raycastTarget = true},
        list "GiftItemList" {at = "top", pos = {0, -24}, size = {280, 150}, cell "Item" {named = 40}},
        text "TxtCount" {size = {280, 44}, at = "top", pos = {0, -226}, fontSize = theme.fontSize.small - 4},
        button "BtnFree" {text = 1000033, size = {250, 96}, at = "bottom", pos = {0, 18}},
        -- Free for a video, as the welfare shop's packs say it.
        button "BtnAdv" {tone = "blue", icon = "@Menu/video", text = 1000033, size = {250, 96}, at = "bottom", pos = {0, 18}},
        button "BtnCost" {tone = "green", size = {250, 96}, at = "bottom", pos = {0, 18}},
        box "BtnReceived" {
            size = {250, 96}, at = "bottom", pos = {0, 18}, active = false,
            text "_soldOut" {text = 1000034},
        },
        discount("_discountTag", "TxtDiscount"),
        lock(),
        contents,
    }, "ActivityShopItem"
end)

-- The same goods as one step of a line of gifts: its items on the left, the takes left and the way to claim it on the
-- right.
shop.activityLineGoods = widget({size = {880, 180}}, function(_, contents)
    local claim = {size = {250, 100}, at = "right", pos = {-20, 0}}
    return {
        image "_bg" {sprite = "@Common/card", raycastTarget = true},
        -- Each item named under its tile.
        list "GiftItemList" {at = "left", pos = {20, 20}, size = {460, 124}, spacing = 24, alignment = "Left", cell "Item" {size = {124, 124}, named = 38}},
        text "TxtCount" {size = {130, 60}, at = "right", pos = {-284, 0}, fontSize = theme.fontSize.small},
        button "BtnFree" (merge({text = 1000033}, claim)),
        button "BtnAdv" (merge({tone = "blue", icon = "@Menu/video", text = 1000033}, claim)),
        button "BtnCost" (merge({tone = "green"}, claim)),
        box "BtnReceived" (merge({active = false, text "_soldOut" {text = 1000034}}, claim)),
        discount("_discountTag", "TxtDiscount"),
        lock(),
        contents,
    }, "ActivityShopItem"
end)

-- A chapter's gift, sold once.
shop.chapter = widget({size = {900, 300}, m_BuyUIEffect = "BtnBuy"}, function(_, contents)
    return {
        image "Bg" {sprite = "@Common/card", raycastTarget = true},
        icon "Icon" {size = {180, 180}, at = "left", pos = {30, 0}},
        caption "ChapterName" {size = {420, 60}, at = "topLeft", pos = {230, -24}, alignment = "Left"},
        caption "Desc" {size = {420, 50}, at = "topLeft", pos = {230, -84}, alignment = "Left", fontSize = theme.fontSize.small},
        list "ItemList" {size = {420, 130}, at = "bottomLeft", pos = {230, 20}, cell "Item" {}},
        button "BtnBuy" {
            size = {220, 100}, at = "right", pos = {-24, -40},
            component "UIColorEffect" {color = "#808080"},
            caption "Price" {inset = {16, 8, 16, 24}},
            box "Cost" {
                inset = {16, 8, 16, 24}, component "BtnCost" {},
                icon "CostIcon" {size = {52, 52}, at = "left"}, caption "CostCount" {inset = {56, 0, 0, 0}},
                caption "Des" {size = {200, 30}, at = "bottom", pos = {0, -30}, fontSize = theme.fontSize.small - 10},
            },
        },
        caption "Discount" {size = {200, 50}, at = "topRight", pos = {-34, -24}, fontSize = theme.fontSize.small},
        contents,
    }, "ChapterItem"
end)

-- Whether the month card is in force: its buy button, or the mark that it is.
shop.monthCard = widget({size = {900, 180}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card"},
        cell "MonthCardItem" {at = "left", pos = {24, 0}},
        button "BtnBuyMonthCard" {icon = "@Item/ticket", size = {240, 100}, at = "right", pos = {-24, 0}},
        icon "BuyedTipsObj" {sprite = "@Common/check", size = {96, 96}, at = "right", pos = {-90, 0}, active = false},
        contents,
    }, "MonthcardQuickBuyItem"
end)

-- A draw button in a box of its own, with its badge and, below it, its cost: an icon and the amount. `label` names
-- the draw.
local function drawButton(name, tone, label)
    return box("_" .. name) {
        size = {290, 170},
        button(name) {
            tone = tone, size = {280, 110}, at = "top",
            caption "des" {text = label, inset = {16, 4, 16, 44}},
            box "adv" {active = false, icon "_video" {sprite = "@Menu/video", size = {64, 64}}},
        },
        caption "Cost" {size = {280, 50}, at = "bottom", inset = {56, 0, 0, 0}, icon "_costIcon" {size = {48, 48}, at = "left", pos = {-56, 0}}},
        ui.redPoint "RedPoint" {id = 133},
    }
end

-- The panel of a gacha: its picture, texts, the one and the ten draw, the free draw and its countdown, the trial
-- stage of its prize and a switch that skips the draw's animation. `free = false` leaves out the free draw's own
-- button: the first button then takes the free draw.
shop.gacha = widget({size = {940, 1000}}, function(properties, contents)
    local own = take(properties, {"free"})
    return {
        image "GachaBottomIcon" {sprite = "@Common/panel"},
        icon "GachaIcon" {size = {360, 360}, at = "top", pos = {0, -150}},
        caption "TxtGachaName" {size = {700, 70}, at = "top", pos = {0, -30}, fontSize = theme.fontSize.title},
        caption "ActivityName" {size = {700, 50}, at = "top", pos = {0, -96}, fontSize = theme.fontSize.small},
        caption "TxtRewardDesc" {size = {860, 60}, at = "top", pos = {0, -520}, fontSize = theme.fontSize.small},
        caption "TxtLimitDesc" {size = {860, 50}, at = "top", pos = {0, -580}, fontSize = theme.fontSize.small},
        text "TxtTips1" {size = {860, 44}, at = "top", pos = {0, -630}, fontSize = theme.fontSize.small - 6},
        text "TxtTips2" {size = {860, 44}, at = "top", pos = {0, -674}, fontSize = theme.fontSize.small - 6},
        ui.roundButton "BtnHelp" {icon = "@Menu/help", at = "topRight", pos = {-20, -20}},
        ui.row "Draws" {
            size = {900, 180}, at = "bottom", pos = {0, 30},
            drawButton("BtnBuyOne", "blue", 3632304),
            own.free ~= false and box "_BtnFree" {
                size = {290, 170},
                button "BtnFree" {tone = "green", icon = "@Menu/video", text = 1000033, size = {280, 110}, at = "top",
                    ui.redPoint "RedPoint" {id = 105}},
            },
            drawButton("BtnBuyTen", "yellow", 3632305),
        },
        box "FreeCountDown" {size = {400, 60}, at = "bottom", pos = {0, 210}, active = false,
            caption "FreeCountDownTxt" {fontSize = theme.fontSize.small}},
        box "TrialNode" {
            -- Beside the draw's picture, clear of its texts.
            size = {260, 300}, at = "topLeft", pos = {20, -150},
            button "BtnTrial" {tone = "blue", icon = "@Menu/battle", text = 1000553, size = {240, 100}, at = "bottom"},
            box "TrialReward" {size = {140, 140}, at = "top", component "SimpleItem" {}, icon "Icon" {}, caption "Num" {at = "bottom", size = {140, 40}}},
        },
        ui.checkbox "SkipAnimaToggle" {at = "topLeft", pos = {20, -20}},
        contents,
    }, "GachaItem"
end)

return shop
