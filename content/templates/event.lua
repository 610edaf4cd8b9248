-- The rotating event: its window of tabs, each tab's page, and the boxes' two small windows.

use "ui"

local shopCells = require "shopcells"

local color, gap = theme.color, theme.gap
local LOOP_RES = "UI/Window/Prefabs/Activity/"

local TEXT = {
    title = 3970001, contents = 3970051, rewards = 3970052, trade = 3970054, back = 3970058,
    claim = 3400007, go = 3400006, free = 1000033, soldOut = 3700506,
}

-- The head of every page: the tab's title on its ribbon, and the time the round has left.
local function pageHead()
    return box "Head" {
        size = {1000, 170},
        image "TitleBg" {sprite = "@Common/ribbon_red", size = {760, 120}, at = "top"},
        caption "Title" {size = {600, 80}, at = "top", pos = {0, -14}, fontSize = theme.fontSize.title},
        caption "Time" {size = {900, 46}, at = "bottom", fontSize = theme.fontSize.small, color = color.gold},
    }
end

-- A page over a window's menu covers it with a backdrop of its own.
local function eventPage(name, class, fields, contents, covers)
    return column(name)(merge({
        inset = 0, spacing = gap, active = false,
        covers and component "Image" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true} or false,
        component(class)(merge({m_BoxBg = "Head/TitleBg", m_TxtActivityName = "Head/Title", m_TxtActivityTime = "Head/Time",
            m_UIShowNode = false, m_BtnHide = false}, fields)),
        pageHead(),
    }, contents))
end

-- An item on its tile, which tells what it is when tapped.
local item = widget({size = theme.size.cell}, function(_, contents)
    return {
        image "Quality" {sprite = "@Common/ItemQuality_10", raycastTarget = true},
        icon "Icon" {inset = 20},
        caption "Num" {fontSize = theme.fontSize.small, alignment = "BottomRight", inset = {8, 8, 14, 6}},
        component "Button" {},
        component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", m_btn = "."},
        contents,
    }
end)

-- What an item costs or how much of it is held: its icon and count.
local function costLabel(name, spec)
    return box(name)(merge({
        size = {200, 60},
        component "BtnCost" {},
        icon "CostIcon" {size = {56, 56}, at = "left"},
        caption "CostCount" {inset = {60, 0, 0, 0}, alignment = "Left"},
        caption "Des" {size = {0, 0}, active = false},
    }, spec))
end

-- A lantern of the board: its lid until it is opened, and the crown of the big prize.
local lantern = widget({size = {230, 230}}, function(_, contents)
    return {
        image "Quality" {sprite = "@Common/ItemQuality_10", raycastTarget = true},
        icon "Icon" {inset = 34},
        caption "Num" {fontSize = theme.fontSize.small + 4, alignment = "BottomRight", inset = {12, 12, 18, 10}},
        component "Button" {},
        component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", m_btn = "."},
        box "BoxBg" {
            inset = 0,
            image "_card" {sprite = "@Common/card", color = "#C0392B"},
            icon "_lantern" {sprite = "@Item/lantern", inset = 30},
        },
        icon "Vip" {sprite = "@Item/crown", size = {90, 90}, at = "topRight", pos = {10, 10}, active = false},
        contents,
    }
end)

local function boxPage()
    return eventPage("ActivityBox", "LoopActivityBox", {
    m_TxtLayer = "Layer", m_CostItem = "Key/KeyIcon", m_TxtCost = "Key/KeyText", m_BigRewardRedpoint = "BtnSelectReward/Pending",
}, {
    row "Status" {
        size = {900, 90}, spacing = gap * 2,
        caption "Layer" {size = {300, 80}, fontSize = theme.fontSize.button},
        counter "Key" {icon = "@Item/lantern"},
    },
    list "BoxRewardList" {flow = "grid", size = {780, 520}, columns = 3, cellSize = {230, 230}, spacing = {40, 40}, lantern "Lantern" {}},
    row "Buttons" {
        size = {900, 130}, spacing = gap * 2,
        button "BtnBoxReview" {tone = "blue", text = TEXT.contents},
        button "BtnSelectReward" {text = TEXT.rewards, badge "Pending" {}},
    },
})
end


-- A task: its goal and progress, its rewards, and its claim, its way there or its mark.
local taskRow = widget({size = {960, 220}}, function(_, contents)
    return {
        component "LoopTaskItem" {m_TxtTaskDes = "TaskDes"},
        image "_bg" {sprite = "@Common/card"},
        text "TaskDes" {size = {640, 70}, at = "topLeft", pos = {24, -14}, alignment = "Left", fontSize = theme.fontSize.small + 2},
        list "RewardList" {size = {640, 130}, at = "bottomLeft", pos = {24, 12}, alignment = "Left", spacing = gap / 2,
            item "Reward" {size = {120, 120}}},
        button "BtnGet" {text = TEXT.claim, size = {220, 104}, at = "right", pos = {-22, 0}},
        button "BtnGo" {tone = "green", text = TEXT.go, size = {220, 104}, at = "right", pos = {-22, 0}},
        icon "Got" {sprite = "@Common/check", color = theme.tone.green[2], size = {100, 100}, at = "right", pos = {-80, 0}},
        contents,
    }
end)

local function taskPage(covers)
    return eventPage("ActivityTask", "LoopActivityTask", {m_TxtRefreshTime = "Refresh/RefreshTime"}, {
    box "Refresh" {size = {900, 50}, caption "RefreshTime" {inset = 0, fontSize = theme.fontSize.small}},
    scrollList "Tasks" {size = {1000, 1240}, list = "TaskList", spacing = gap / 2, padding = {0, 8, 0, 8}, taskRow "Task" {}},
}, covers)
end

-- A trade: what it gives for what, how many are left, and the veil of a trade still locked.
local tradeRow = widget({size = {960, 250}}, function(_, contents)
    return {
        component "LoopExchangeItem" {m_BtnExchangeEffect = "BtnExchange"},
        image "_bg" {sprite = "@Common/card"},
        list "CostItemList" {size = {300, 130}, at = "left", pos = {24, 10}, alignment = "Left", spacing = gap / 2, item "Cost" {size = {120, 120}}},
        icon "_arrow" {sprite = "@Common/arrow_right", size = {70, 70}, at = "left", pos = {330, 10}},
        list "GetItemList" {size = {260, 130}, at = "left", pos = {410, 10}, alignment = "Left", spacing = gap / 2, item "Get" {size = {120, 120}}},
        caption "TxtDes" {size = {260, 44}, at = "bottomLeft", pos = {24, 12}, fontSize = theme.fontSize.small - 4, alignment = "Left"},
        button "BtnExchange" {text = TEXT.trade, size = {220, 104}, at = "right", pos = {-22, 0},
            component "UIColorEffect" {color = "#808080"}, badge "RedPoint" {}},
        -- What a locked trade waits for, on a strip of its own under the goods, over the count it would have left.
        box "Unlock" {
            inset = 0, active = false,
            image "_veil" {sprite = "@Common/card", color = "#140C28C0", raycastTarget = true},
            box "_strip" {
                size = {936, 64}, at = "bottom", pos = {0, 8},
                image "_stripBg" {sprite = "@Common/rounded", color = color.night},
                icon "_lock" {sprite = "@Menu/lock", size = {52, 52}, at = "left", pos = {12, 0}},
                caption "TxtUnlockTips" {inset = {80, 4, 16, 4}, alignment = "Left", fontSize = theme.fontSize.small},
            },
        },
        contents,
    }
end)

local function exchangePage()
    return eventPage("ActivityExchange", "LoopActivityExchange", {}, {
    list "CostItemList" {size = {900, 80}, spacing = gap, costLabel("Held", {component "Image" {sprite = "@Common/well_dark"}})},
    scrollList "Trades" {size = {1000, 1200}, list = "ItemList", spacing = gap / 2, padding = {0, 8, 0, 8}, tradeRow "Trade" {}},
})
end

-- A goods of the event's shop: what it holds, its price before the discount, and the button of its tier.
local goods = widget({size = {300, 520}}, function(_, contents)
    return {
        component "LoopShopItem" {},
        image "_bg" {sprite = "@Common/card", raycastTarget = true},
        caption "TxtDes" {size = {280, 56}, at = "top", pos = {0, -16}, fontSize = theme.fontSize.small},
        list "GiftItemList" {size = {280, 150}, at = "top", pos = {0, -80}, spacing = gap / 3, item "Item" {size = {130, 130}}},
        costLabel("OriginalPrice", {at = "top", pos = {0, -250}, image "_strike" {sprite = "@Common/white", color = color.bad, size = {160, 6}}}),
        caption "TxtCount" {size = {280, 44}, at = "bottom", pos = {0, 124}, fontSize = theme.fontSize.small - 4},
        button "BtnFree" {text = TEXT.free, size = {250, 96}, at = "bottom", pos = {0, 18}},
        -- Free for a video, as the other shops' goods say it.
        button "BtnAdv" {tone = "blue", icon = "@Menu/video", text = TEXT.free, size = {250, 96}, at = "bottom", pos = {0, 18}},
        button "BtnBuy" {tone = "green", size = {250, 96}, at = "bottom", pos = {0, 18}, costLabel("BtnCost", {inset = {20, 8, 20, 24}})},
        box "BtnReceived" {size = {250, 96}, at = "bottom", pos = {0, 18}, active = false, caption "_soldOut" {text = TEXT.soldOut}},
        box "_discountTag" {
            size = {110, 50}, at = "top", pos = {90, -248}, active = false,
            image "_discountBg" {sprite = "@Common/rounded", color = color.bad},
            caption "TxtDiscount" {fontSize = theme.fontSize.small},
        },
        contents,
    }
end)

local function shopPage(covers)
    return eventPage("ActivityShop", "LoopActivityShop", {}, {
        list "ShopgoodsList" {flow = "grid", size = {960, 1100}, columns = 3, cellSize = {300, 520}, spacing = {gap, gap}, goods "Goods" {}},
    }, covers)
end


-- A milestone of the draws: the draws it needs, what it gives, its light once reached and its mark once claimed.
local milestone = widget({size = {156, 230}}, function(_, contents)
    return {
        component "SliderBox" {},
        image "Light" {sprite = "@Common/select", size = {156, 156}, at = "top", active = false},
        item "ViewItem" {size = {130, 130}, at = "top", pos = {0, -20}},
        -- Over the reward's cell, so that a tap claims or previews the milestone.
        tapArea "BtnItem" {size = {150, 150}, at = "top", pos = {0, -10}, icon "BoxIcon" {sprite = "@Common/box_close", inset = 0, active = false}},
        icon "Lock" {sprite = "@Common/check", color = theme.tone.green[2], size = {64, 64}, at = "top", pos = {50, -2}, active = false},
        caption "TxtScore" {size = {160, 50}, at = "bottom", fontSize = theme.fontSize.small},
        caption "TmpTextScore" {size = {0, 0}, active = false},
        contents,
    }
end)

-- A gacha of the round: its draw panel, and the bar of its milestones.
local gachaRow = widget({size = {1000, 1240}}, function(_, contents)
    return {
        component "LoopGachaItem" {m_Details = false, m_MasterSkills = false, m_GachaItem = "Panel", m_LoopGachaTotalItem = "Totals"},
        shopCells.gacha "Panel" {free = false, size = {940, 940}, at = "top"},
        box "Totals" {
            size = {980, 280}, at = "bottom",
            component "LoopGachaTotalItem" {m_TotalSlider = "Bar/Track/Fill"},
            image "_bg" {sprite = "@Common/card"},
            box "_drawn" {
                size = {150, 150}, at = "left", pos = {14, 20},
                image "_disc" {sprite = "@Common/disc", color = color.night},
                icon "_lantern" {sprite = "@Item/lantern", size = {90, 90}, pos = {0, 16}},
                caption "TxtCount" {size = {150, 50}, at = "bottom", pos = {0, 6}},
            },
            bar "Bar" {tone = "yellow", amount = 0, size = {790, 30}, at = "bottomRight", pos = {-20, 20}},
            list "RewardList" {size = {790, 230}, at = "topRight", pos = {-20, 0}, spacing = 0, alignment = "Left", milestone "Milestone" {}},
        },
        contents,
    }
end)

-- The draws, with the festival's shop over them when a draw cannot be paid for; its back button leads to the draws.
local function gachaPage(covers)
    return eventPage("ActivityGacha", "LoopActivityGacha", {
        m_GachaList = "Gachas", m_LoopActivityShop = "EmbeddedShop/ActivityShop", m_ActivityList = false,
        m_ShopBack = "EmbeddedShop/ActivityShop/Back",
    }, {
        list "Gachas" {flow = "column", size = {1000, 1240}, gachaRow "Gacha" {}},
        box "EmbeddedShop" {
            inset = 0, free = true,
            eventPage("ActivityShop", "LoopActivityShop", {m_BtnBack = "Back/BtnBack"}, {
                list "ShopgoodsList" {flow = "grid", size = {960, 1100}, columns = 3, cellSize = {300, 520}, spacing = {gap, gap}, goods "Goods" {}},
                box "Back" {size = {400, 130}, active = false, button "BtnBack" {tone = "blue", text = TEXT.back}},
            }, true),
        },
    }, covers)
end

-- A tab of the round.
local function tab(name)
    return box(name) {
        size = {196, 104}, active = false,
        component "Image" {sprite = "@Common/button_purple"},
        component "Toggle" {whenOn = "On"},
        image "On" {sprite = "@Common/button_yellow"},
        -- Clear of the button's rounded ends.
        caption "LabelOff" {inset = {24, 8, 24, 26}, fontSize = theme.fontSize.small},
        caption "LabelOn" {inset = {24, 8, 24, 26}, fontSize = theme.fontSize.small},
        -- On the corner, clear of the name.
        redPoint "RedPoint" {pos = {8, 6}},
    }
end

window "LoopActivityWindow" {
    m_ActivityNode = "Pages", m_ActivityListRoot = "Tabs/TabList", m_ScrollViewNevigation = "Tabs",
    page {
        title = TEXT.title, tone = "red",
        scroll "Tabs" {
            horizontal = true, size = {1040, 120},
            component "ScrollViewNevigation" {},
            list "TabList" {spacing = gap / 3, tall = 0, at = "left", pivot = {0, 0.5}, component "ToggleGroup" {},
                component "ContentFitter" {fitWidth = true}, tab "Tab"},
        },
        box "Pages" {size = {1040, 1560}, boxPage(), taskPage(), exchangePage(), shopPage(), gachaPage()},
    },
}

window "ActivityBoxReviewWindow" {
    dialog {
        title = TEXT.contents, tone = "blue",
        list "RewardList" {flow = "grid", size = {760, 0}, columns = 4, cellSize = {168, 168}, spacing = {gap, gap},
            component "ContentFitter" {fitHeight = true}, item "Reward" {}},
    },
}

-- A level's reward: its item, the level that opens it, and the marks of a lock and of the choice.
local choice = widget({size = {200, 240}}, function(_, contents)
    return {
        image "Quality" {sprite = "@Common/ItemQuality_10", size = {168, 168}, at = "top", raycastTarget = true},
        icon "Icon" {size = {128, 128}, at = "top", pos = {0, -20}},
        caption "Num" {size = {160, 50}, at = "top", pos = {0, -112}, fontSize = theme.fontSize.small, alignment = "Right"},
        component "Button" {},
        -- The lock and the choice are the window's marks, not the item's.
        component "EquipItem" {quality = "Quality", icon = "Icon", num = "Num", Lock = false, Select = false},
        text "layer" {size = {200, 60}, at = "bottom", fontSize = theme.fontSize.small - 6},
        -- In the frame's top left corner, clear of the count in its bottom right.
        icon "lock" {sprite = "@Menu/lock", size = {64, 64}, at = "top", pos = {-60, -4}, active = false},
        image "select" {sprite = "@Common/select", size = {200, 200}, at = "top", pos = {0, 16}, active = false},
        contents,
    }
end)

window "ActivityBoxSelectRevardWindow" {
    m_TxtTitle = "Ribbon/Title",
    dialog {
        title = TEXT.rewards, tone = "yellow",
        list "RewardList" {flow = "grid", size = {840, 0}, columns = 4, cellSize = {200, 240}, spacing = {gap, gap},
            component "ContentFitter" {fitHeight = true}, choice "Choice" {}},
        button "BtnGet" {text = TEXT.claim},
    },
}

-- A button of the weapon's or the leader's menu: its tab's label, and its badge.
local menuButton = widget({size = {560, 150}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/button_purple", raycastTarget = true},
        component "Button" {},
        caption "Label" {inset = {20, 10, 20, 34}, fontSize = theme.fontSize.button},
        redPoint "RedPoint" {pos = {-6, -6}},
        contents,
    }
end)

-- The weapon's and the leader's windows: the round's background, its name and time, the menu, and the pages it opens.
local function menuWindow(name, tone)
    window(name) {
        m_ActivityNode = "Pages", m_ActivityBgNode = "Bg", m_ActivityBtnList = "Menu", m_TxtActivityName = "Name",
        m_TxtActivityLeftTime = "LeftTime",
        page {
            title = TEXT.title, tone = tone,
            box "Stage" {
                size = {1040, 1700},
                box "Bg" {inset = 0},
                column "Front" {
                    inset = 0, spacing = gap,
                    caption "Name" {size = {900, 90}, fontSize = theme.fontSize.title},
                    caption "LeftTime" {size = {900, 50}, fontSize = theme.fontSize.small, color = color.gold},
                    list "Menu" {flow = "column", size = {600, 700}, spacing = gap, menuButton "Button" {active = false}},
                },
                box "Pages" {inset = 0, taskPage(true), shopPage(true), gachaPage(true)},
            },
        },
    }
end

menuWindow("LoopActivityWindow1", "blue")
menuWindow("LoopActivityWindow2", "purple")

-- The rounds' backgrounds behind those menus.
local function backdrop(name, sprite, glow)
    template(LOOP_RES .. name, box(name) {
        inset = 0,
        image "_glow" {sprite = "@Common/glow", size = {900, 900}, at = "bottom", pos = {0, 60}, color = glow},
        icon "_figure" {sprite = sprite, size = {420, 420}, at = "bottom", pos = {0, 200}},
    })
end

backdrop("Festival_Weapon_Bg", "@Item/sword", "#FFD54A60")
backdrop("Festival_Leader_Bg", "@Portrait/wizard", "#B98CFF60")
