-- Ways to top up what the player lacks: energy for diamonds or adverts.

use "ui"

local shopCells = require "shopcells"
local color, gap = theme.color, theme.gap

local TEXT = {energy = 3700501, watch = 1910005}

-- One way to energy: how much, how often today, and the button that buys it.
local function offer(name, count, times, button)
    return column(name) {
        size = {420, 560}, spacing = gap, padding = {0, 30, 0, 30},
        component "Image" {sprite = "@Common/card"},
        icon "_energy" {sprite = "@Item/energy", size = {180, 180}},
        caption(count) {size = {380, 70}, fontSize = theme.fontSize.title},
        text(times) {size = {380, 50}, fontSize = theme.fontSize.small},
        button,
    }
end

window "BuyEnergyWindow" {
    m_TxtCost = "BtnBuyText",
    dialog {
        title = TEXT.energy, tone = "green", width = 1000,
        row "Offers" {
            spacing = gap * 2,
            offer("Buy", "BuyEnergyCount", "BuyTimesTxt", button "BtnBuy" {tone = "blue", icon = "@Item/gem", size = {340, 124}}),
            offer("Adv", "AdvEnergyCount", "AdvTimesTxt", button "BtnAdv" {tone = "green", icon = "@Menu/video", text = TEXT.watch, size = {340, 124}}),
        },
    },
}

TEXT.free, TEXT.soldOut, TEXT.goldTree, TEXT.shake, TEXT.gold = 3700505, 3700506, 3700502, 3700503, 3700504

-- The tag of a pack's discount, over its top right corner.
local function discountTag(size)
    return box "DiscountObj" {
        size = size, at = "topRight", pos = {10, 10}, active = false,
        component "Image" {sprite = "@Common/rounded", color = color.bad},
        caption "txtDiscount" {inset = {6, 0, 6, 4}, fontSize = theme.fontSize.small - 8},
    }
end

-- The veil over a pack that is sold out, which says so across its middle `width` wide.
local function soldOut(name, width)
    return tapArea(name) {
        active = false,
        image "_veil" {sprite = "@Common/card", color = "#140C28A0"},
        caption "_soldOut" {text = TEXT.soldOut, size = {width, 70}},
    }
end

-- A pack of gold: how much, what it is, and a button that is free, for a video, or priced.
local goldPack = widget({size = {290, 520}}, function(_, contents)
    return {
        component "GoldShopItem" {m_BgIcon = "Bg", m_Lock = "Lock"},
        image "Bg" {sprite = "@Common/card"},
        icon "Icon" {size = {150, 150}, at = "top", pos = {0, -30}},
        caption "GoldNum" {size = {260, 70}, at = "top", pos = {0, -190}, fontSize = theme.fontSize.title},
        text "Desc" {size = {260, 90}, at = "top", pos = {0, -260}, fontSize = theme.fontSize.small - 6},
        text "TxtFirstAdd" {size = {260, 40}, at = "top", pos = {0, -350}, fontSize = theme.fontSize.small - 8, active = false},
        button "BtnBuy" {
            tone = "green", size = {250, 110}, at = "bottom", pos = {0, 20},
            icon "CostIcon" {size = {60, 60}, at = "left", pos = {20, 9}},
            caption "Price" {inset = {80, 10, 20, 28}},
            box "Free" {inset = 0, active = false,
                caption "_free" {text = TEXT.free, inset = {60, 10, 20, 28}},
                icon "AdvIcon" {sprite = "@Menu/video", size = {60, 60}, at = "left", pos = {20, 9}}},
        },
        discountTag {170, 56},
        soldOut("Lock", 260),
        redPoint "RedPoint" {id = 10071, pos = {-6, -6}},
        contents,
    }
end)

window "QuickBuyGoldWindow" {
    m_GoldShopGoodsList = "Packs",
    dialog {
        title = TEXT.gold, tone = "yellow", width = 1000,
        list "Packs" {spacing = gap, goldPack "Pack" {}},
    },
}

window "GoldTreeWindow" {
    m_BtnHelp = false,
    m_Reward = "Reward",
    dialog {
        title = TEXT.goldTree, tone = "yellow", close = false,
        roundButton "BtnClose" {tone = "red", icon = "@Common/close", free = true, at = "topRight", pos = {18, 26},
            component "CloseParentOnClick" {}},
        icon "_tree" {sprite = "@Scenery/oak", size = {360, 360}},
        box "Reward" {
            size = {300, 90},
            component "SimpleItem" {m_Icon = "RewardIcon", m_Num = "RewardNum"},
            component "Image" {sprite = "@Common/well_dark"},
            icon "RewardIcon" {size = {100, 100}, at = "left", pos = {-10, 0}},
            caption "RewardNum" {inset = {100, 4, 16, 0}},
        },
        text "CountDes" {size = {700, 60}},
        button "BtnBuy" {
            tone = "green", size = {420, 130},
            -- Once the day's shakes are used the price goes, and the word stands alone in the middle.
            row "_face" {
                size = {380, 90}, pos = {0, 10}, spacing = 0,
                caption "_shake" {text = TEXT.shake, size = {200, 60}},
                box "Cost" {
                    size = {180, 90},
                    component "BtnCost" {},
                    icon "CostIcon" {size = {56, 56}, at = "left"},
                    caption "CostCount" {inset = {60, 0, 0, 0}},
                    caption "Des" {size = {0, 0}, active = false},
                },
            },
        },
    },
}

TEXT.gifts, TEXT.day, TEXT.week, TEXT.month = 3700521, 3700522, 3700523, 3700524

-- A pack of gifts: up to three items, each named under its tile, free or for a video, covered once today's claims
-- are used.
local giftPack = widget({size = {900, 230}}, function(_, contents)
    local items = {}
    for i = 1, 3 do
        items[i] = cell("EquipItem" .. i) {size = {150, 150}, at = "left", pos = {30 + (i - 1) * 170, 18}, named = 40}
    end
    return {
        component "Image" {sprite = "@Common/card"},
        component "Button" {},
        image "Image" {inset = 0, color = "#FFFFFF40"},
        items,
        box "SceneObject" {
            size = {260, 110}, at = "right", pos = {-30, 0},
            component "Image" {sprite = "@Common/button_green"},
            icon "adv" {sprite = "@Menu/video", size = {64, 64}, at = "left", pos = {16, 9}, active = false},
            caption "Text" {inset = {70, 10, 20, 28}},
        },
        text "limmit" {size = {260, 40}, at = "topRight", pos = {-30, -10}, fontSize = theme.fontSize.small - 6},
        box "discount" {
            size = {170, 56}, at = "topLeft", pos = {-10, 10}, active = false,
            component "Image" {sprite = "@Common/rounded", color = color.bad},
            caption "Text" {inset = {6, 0, 6, 4}, fontSize = theme.fontSize.small - 8},
        },
        tapArea "Block" {
            active = false,
            image "_veil" {sprite = "@Common/card", color = "#140C28A0"},
            icon "_done" {sprite = "@Common/check", color = theme.tone.green[2], size = {110, 110}},
        },
        redPoint "RedPoint" {pos = {-6, -6}},
        contents,
    }
end)

TEXT.topUpDays, TEXT.claim = 3700547, 3700549

-- A top-up box: its reward and the days of top-ups it stands for; a button while it can be claimed, a lock while it
-- waits for more days, a tick once claimed. Five of them fit the row side by side.
local topUpBox = widget({size = {164, 250}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/card"},
        component "Button" {},
        cell "EquipItem" {size = {130, 130}, at = "top", pos = {0, -12}},
        -- Between the item and the button, the lock or the tick, each clear of the others.
        text "Days" {size = {156, 44}, at = "bottom", pos = {0, 60}, fontSize = theme.fontSize.small - 6},
        box "Claim" {
            size = {150, 50}, at = "bottom", pos = {0, 6}, active = false,
            component "Image" {sprite = "@Common/button_green"},
            caption "Text" {text = TEXT.claim, inset = {6, 2, 6, 8}, fontSize = theme.fontSize.small - 8},
        },
        image "Waiting" {
            sprite = "@Common/card", color = "#140C2890", inset = 0, active = false,
            icon "_lock" {sprite = "@Menu/lock", size = {56, 56}, at = "bottom", pos = {0, 2}},
        },
        image "Claimed" {
            sprite = "@Common/card", color = "#140C28A0", inset = 0, active = false,
            icon "_done" {sprite = "@Common/check", color = theme.tone.green[2], size = {56, 56}, at = "bottom", pos = {0, 2}},
        },
        redPoint "RedPoint" {pos = {-6, -6}},
        contents,
    }
end)

local function periodTab(name, label)
    return tab(name) {text = label, size = {290, 104}}
end

window "WelfareShop" {
    m_rootNode = "Panel",
    m_DayBg = "Top/DayBg", m_WeekBg = "Top/WeekBg", m_MonthBg = "Top/MonthBg",
    m_ShopGoodsList = "Packs",
    m_TopUpBoxes = "Boxes", m_TopUpNavigation = "BoxScroll", m_TopUpDays = "TopUp/Days",
    dialog {
        title = TEXT.gifts, tone = "purple", width = 1000,
        tabs "Periods" {periodTab("DayToggle", TEXT.day), periodTab("WeekToggle", TEXT.week), periodTab("MonthToggle", TEXT.month)},
        box "Top" {
            size = {900, 120},
            image "DayBg" {sprite = "@Common/rounded", color = theme.tone.green[3]},
            image "WeekBg" {sprite = "@Common/rounded", color = theme.tone.blue[3], active = false},
            image "MonthBg" {sprite = "@Common/rounded", color = theme.tone.purple[3], active = false},
            box "Value" {
                inset = 0,
                caption "Name" {size = {440, 80}, at = "left", pos = {30, 0}, alignment = "Left"},
                caption "Time" {size = {400, 60}, at = "right", pos = {-30, 0}, alignment = "Right", fontSize = theme.fontSize.small},
            },
        },
        box "TopUp" {
            size = {920, 340},
            component "Image" {sprite = "@Common/well"},
            caption "Days" {size = {880, 56}, at = "top", pos = {0, -8}, fontSize = theme.fontSize.small},
            scroll "BoxScroll" {
                horizontal = true, size = {890, 262}, at = "bottom", pos = {0, 8},
                component "ScrollViewNevigation" {},
                list "Boxes" {spacing = gap / 2, tall = 0, at = "left", pivot = {0, 0.5}, padding = {6, 0, 6, 0},
                    component "ContentFitter" {fitWidth = true}, topUpBox "Box" {}},
            },
        },
        scrollList "Goods" {
            size = {920, 720}, well = "well", margin = 8,
            list = "Packs", spacing = gap / 2, padding = {0, 10, 0, 10}, giftPack "Pack" {},
        },
    },
}

TEXT.shop, TEXT.offers, TEXT.chapters, TEXT.goods = 3700530, 3700541, 3700542, 3700544

-- The button of a goods: its price, or free, or for a video; covered once it is sold out.
local function goodsButton()
    return button "BtnBuy" {
        tone = "green", size = {250, 100}, at = "bottom", pos = {0, 16},
        box "_free" {
            inset = 0,
            icon "AdvIcon" {sprite = "@Menu/video", size = {56, 56}, at = "left", pos = {16, 9}, active = false},
            caption "FreeText" {inset = {60, 10, 16, 26}},
        },
        caption "CostText" {
            inset = {76, 10, 16, 26}, active = false,
            icon "CostIcon" {size = {56, 56}, at = "left", pos = {-60, 0}},
        },
    }
end

-- A goods of the normal or the random shop: its item, its name, how many are left and the way to have it, with the
-- badge of its `Redpoint` row `badge`, if any.
local function shopGoods(class, counted, badge)
    return widget({size = {300, 440}}, function(_, contents)
        return {
            component(class) {},
            image "Bg" {sprite = "@Common/card"},
            caption "ItemName" {size = {280, 60}, at = "top", pos = {0, -20}, fontSize = theme.fontSize.small},
            cell "Item" {at = "top", pos = {0, -90}},
            counted and text "txtCount" {size = {280, 44}, at = "bottom", pos = {0, 124}, fontSize = theme.fontSize.small - 8} or nil,
            goodsButton(),
            discountTag {150, 52},
            soldOut("Locked", 280),
            badge and redPoint "RedPoint" {id = badge, pos = {-6, -6}} or nil,
            contents,
        }
    end)
end

-- An offer of the day lights while it is free or its video is ready; nothing lights a goods of the normal shop.
local normalGoods, randomGoods = shopGoods("NormalShopGoodsItem", true), shopGoods("RandomShopGoodsItem", false, 104)

-- A chapter's gift: what it holds and its price, sold once.
local chapterGift = widget({size = {860, 440}}, function(_, contents)
    return {
        component "ChapterItem" {m_BuyUIEffect = "BtnBuy"},
        image "Bg" {sprite = "@Common/card"},
        icon "Icon" {size = {180, 180}, at = "left", pos = {30, 40}},
        caption "ChapterName" {size = {560, 64}, at = "topRight", pos = {-30, -24}},
        text "Desc" {size = {560, 50}, at = "topRight", pos = {-30, -90}, fontSize = theme.fontSize.small - 6},
        list "ItemList" {size = {560, 150}, at = "topRight", pos = {-30, -150}, spacing = gap / 2, cell "Item" {}},
        caption "Discount" {size = {200, 50}, at = "bottomLeft", pos = {30, 30}, fontSize = theme.fontSize.small - 8},
        button "BtnBuy" {
            tone = "green", size = {280, 100}, at = "bottomRight", pos = {-30, 24},
            component "UIColorEffect" {color = "#808080"},
            caption "Price" {inset = {16, 10, 16, 26}},
            box "Cost" {
                size = {200, 80}, pos = {0, 6},
                component "BtnCost" {},
                icon "CostIcon" {size = {56, 56}, at = "left"},
                caption "CostCount" {inset = {60, 0, 0, 0}},
                caption "Des" {size = {0, 0}, active = false},
            },
        },
        contents,
    }
end)

-- A section of the page: its heading over its contents.
local function section(name, title, height, contents)
    return column(name) {
        size = {1000, height}, spacing = gap,
        caption "_title" {text = title, size = {900, 70}, fontSize = theme.fontSize.title, color = color.gold},
        contents,
    }
end

window "SupermarketWindow" {
    m_ScrollViewNevigation = "Page", m_ListContent = "Sections",
    m_ChapterGiftNode = "Chapters", m_ChapterGiftScrollRect = "ChapterGifts", m_ChapterLoopList = "ChapterGifts",
    m_RandomShopNode = "Random", m_RandomShopGoodsList = "RandomGoods",
    m_GoldShopNode = "Gold", m_GoldShopGoodsList = "GoldGoods",
    m_NormalShopNode = "Normal", m_NormalShopGoodsList = "NormalGoods",
    m_ShopGoodsItem = "NormalGoods/Goods", m_GridLayoutGroup = "NormalGoods",
    -- The draws' title is their own: the menu row whose name it would take holds the lantern festival.
    m_NormalGacha1 = "NormalGacha1", m_NormalGacha2 = "NormalGacha2", m_TxtNormalGachaName = false,
    page {
        title = TEXT.shop, tone = "yellow", close = false, lobby = true,
        scroll "Page" {
            component "ScrollViewNevigation" {},
            column "Sections" {
                wide = 0, at = "top", pivot = {0.5, 1}, spacing = gap * 2,
                component "ContentFitter" {fitHeight = true},
                section("Random", TEXT.offers, 620, {
                    caption "TimeCountDown" {size = {900, 50}, fontSize = theme.fontSize.small},
                    list "RandomGoods" {size = {960, 440}, spacing = gap, randomGoods "Goods" {active = false}},
                }),
                section("Chapters", TEXT.chapters, 560, {
                    box "_gifts" {
                        size = {1000, 450},
                        loopList "ChapterGifts" {flow = "row", size = {860, 450}, chapterGift "Gift" {}},
                        roundButton "BtnLeft" {icon = "@Common/arrow_left", size = {90, 90}, at = "left", pos = {-10, 0}},
                        roundButton "BtnRight" {icon = "@Common/arrow_right", size = {90, 90}, at = "right", pos = {10, 0}},
                    },
                }),
                section("Gold", TEXT.gold, 620, {
                    list "GoldGoods" {size = {960, 520}, spacing = gap, goldPack "Pack" {}},
                }),
                section("Normal", TEXT.goods, 800, {
                    component "LayoutElement" {},
                    list "NormalGoods" {flow = "grid", size = {960, 0}, rise = 1, columns = 3, cellSize = {300, 440}, spacing = {gap, gap},
                        normalGoods "Goods" {}},
                }),
                -- The two standing draws.
                column "Gacha" {
                    size = {1000, 2130}, spacing = gap,
                    caption "_draws" {text = 3632001, size = {900, 70}, fontSize = theme.fontSize.title, color = color.gold},
                    shopCells.gacha "NormalGacha1" {free = false},
                    shopCells.gacha "NormalGacha2" {free = false},
                },
            },
        },
        -- Back to the campaign's page, which takes this page's place.
        roundButton "BtnClose" {tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, free = true, at = "bottomLeft", pos = {36, -164},
            component "OpenWindowOnClick" {m_targetWindow = "StageSelectWindow"}},
    },
}

TEXT.buy, TEXT.max = 3700545, 3700546

-- A button of the count: how much it takes off or adds.
local function countButton(name, label)
    return button(name) {tone = "blue", text = label, size = {120, 100}}
end

window "ResBuyWindow" {
    dialog {
        title = TEXT.buy, tone = "green", width = 940,
        text "Tips" {size = {820, 60}},
        row "_goods" {
            size = {820, 180}, spacing = gap,
            cell "Item" {},
            caption "TxtBuyItemCount" {size = {160, 70}, fontSize = theme.fontSize.title},
        },
        row "_count" {
            size = {860, 110}, spacing = gap / 2,
            countButton("BtnSub10", "-10"),
            countButton("BtnSub", "-1"),
            input "InputBuyItemCount" {size = {200, 100}, content = "Integer"},
            countButton("BtnAdd", "+1"),
            countButton("BtnAdd10", "+10"),
            button "BtnMax" {tone = "yellow", text = TEXT.max, size = {130, 100}},
        },
        text "TxtRemainingCount" {size = {820, 50}, fontSize = theme.fontSize.small},
        button "BtnBuy" {
            tone = "green", size = {380, 120},
            box "Cost" {
                size = {280, 90}, pos = {0, 8},
                component "BtnCost" {},
                icon "CostIcon" {size = {60, 60}, at = "left"},
                caption "CostCount" {inset = {70, 0, 0, 0}},
                caption "Des" {size = {0, 0}, active = false},
            },
        },
    },
}

local rewardCells = require "rewardcells"

TEXT.packs, TEXT.packsSoldOut = 3700558, 3700506

-- A pack of choice: its name and how many more may be had, its fixed items and a place for each pick, which opens the
-- choices; under them the way to have it: bought once its picks are made, or, for a free pack, claimed with its strip.
local choicePack = widget({size = {900, 390}}, function(_, contents)
    return {
        component "OpentionalItemComponent" {m_BtnPrice = false},
        image "_bg" {sprite = "@Common/card"},
        caption "ShopGoodsName" {size = {560, 64}, at = "topLeft", pos = {30, -20}, alignment = "Left"},
        caption "BuyCount" {size = {260, 50}, at = "topRight", pos = {-30, -26}, alignment = "Right", fontSize = theme.fontSize.small},
        list "ItemList" {
            size = {840, 170}, at = "top", pos = {0, -90}, spacing = gap, alignment = "Left",
            cell "Item" {
                component "Button" {},
                tapArea "Add" {inset = 0, active = false,
                    image "_well" {sprite = "@Common/well_dark", inset = 0, raycastTarget = false},
                    icon "_plus" {sprite = "@Common/plus", inset = 46}},
            },
        },
        caption "BtnGot" {text = TEXT.packsSoldOut, size = {260, 60}, at = "bottomRight", pos = {-310, 34}, alignment = "Right", color = color.bad, active = false},
        button "BtnBuy" {tone = "green", text = TEXT.buy, size = {260, 96}, at = "bottomRight", pos = {-30, 16}},
        rewardCells.freeReward "Free" {size = {840, 96}, at = "bottom", pos = {0, 16}, active = false},
        contents,
    }
end)

-- The packs of choice. It asks the server how often each was had before it shows them.
window "SelectRewardShopWindow" {
    m_PackList = "Packs",
    dialog {
        title = TEXT.packs, tone = "purple", width = 1000,
        scrollList "Goods" {
            size = {920, 1000}, well = "well", margin = 8,
            list = "Packs", spacing = gap / 2, padding = {0, 10, 0, 10}, choicePack "Pack" {},
        },
    },
}
