-- The pop-up that advertises a feature or an offer after a moment of play, and the banners it shows.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {title = 3953101, go = 3953102, arenaFund = 3953103, arenaFundDes = 3953104, fund = 3953105}

window "AdPushWindow" {
    m_BtnGo = "BtnGo", m_ShowNode = "Show",
    dialog {
        title = TEXT.title, tone = "purple",
        box "Show" {size = {840, 420}},
        button "BtnGo" {tone = "green", text = TEXT.go},
    },
}

-- A banner: its picture, its name and what it offers.
local function banner(name, sprite, title, desc)
    template("UI/Window/Prefabs/Main/" .. name, box(name) {
        size = {840, 420},
        image "_bg" {sprite = "@Common/card"},
        image "_glow" {sprite = "@Common/glow", size = {380, 380}, at = "left", pos = {20, 0}, color = "#FFD54A70"},
        icon "_picture" {sprite = sprite, size = {260, 260}, at = "left", pos = {80, 0}},
        text "_title" {text = title, size = {440, 90}, at = "topRight", pos = {-30, -60}, fontSize = theme.fontSize.button},
        paragraph "_desc" {text = desc, size = {440, 0}, at = "topRight", pos = {-30, -170}, fontSize = theme.fontSize.small},
    })
end

banner("Fund_1_PushItem", "@Item/purse", TEXT.fund, TEXT.arenaFundDes)
banner("Fund_Arena_PushItem", "@Menu/arena", TEXT.arenaFund, TEXT.arenaFundDes)

-- The rotating event's pop-ups of its leader and its weapon, and their banners.
TEXT.festivalOffer, TEXT.blade, TEXT.bladeDes, TEXT.leader, TEXT.leaderDes = 3970063, 3970068, 3970069, 3970070, 3970071

for _, name in ipairs {"RolePushWindow", "WeaponPushWindow"} do
    window(name) {
        m_BtnGo = "BtnGo", m_ShowNode = "Show",
        dialog {
            title = TEXT.festivalOffer, tone = "red",
            box "Show" {size = {840, 420}},
            button "BtnGo" {tone = "green", text = TEXT.go},
        },
    }
end

banner("Role_109_PushItem", "@Portrait/wizard", TEXT.leader, TEXT.leaderDes)
banner("Weapon_1_PushItem", "@Item/sword", TEXT.blade, TEXT.bladeDes)
banner("Weapon_Festival_PushItem", "@Item/sword", TEXT.blade, TEXT.bladeDes)

-- The offers on show, each with its picture, its time left and its goods.
TEXT.offers = 3970094

local function pushGoods()
    return box "Goods1" {
        size = {380, 470},
        component "PushGoodsItem" {m_TxtName = "Name", m_ItemList = "Items", m_Cost = "BtnBuy/Cost", m_SoldOut = "SoldOut"},
        image "_bg" {sprite = "@Common/card"},
        caption "Name" {size = {360, 60}, at = "top", pos = {0, -14}, fontSize = theme.fontSize.small},
        list "Items" {size = {360, 150}, at = "top", pos = {0, -90}, spacing = gap / 3, cell "Item" {size = {150, 150}}},
        button "BtnBuy" {
            tone = "green", size = {280, 110}, at = "bottom", pos = {0, 20},
            box "Cost" {
                inset = {30, 8, 30, 26}, component "BtnCost" {},
                icon "CostIcon" {size = {56, 56}, at = "left"}, caption "CostCount" {inset = {60, 0, 0, 0}},
                caption "Des" {size = {0, 0}, active = false},
            },
        },
        caption "SoldOut" {text = 3700506, size = {280, 110}, at = "bottom", pos = {0, 20}, active = false},
    }
end

window "PushGiftWindow" {
    m_OfferList = "Offers",
    dialog {
        title = TEXT.offers, tone = "yellow",
        list "Offers" {
            flow = "column", size = {840, 0}, spacing = gap,
            component "ContentFitter" {fitHeight = true},
            box "Offer" {
                size = {840, 700},
                image "_bg" {sprite = "@Common/well"},
                icon "Icon" {size = {150, 150}, at = "topLeft", pos = {20, -20}},
                caption "Time" {size = {560, 60}, at = "topRight", pos = {-30, -60}, fontSize = theme.fontSize.small, color = color.gold},
                list "Goods" {size = {800, 480}, at = "bottom", pos = {0, 20}, spacing = gap, pushGoods()},
            },
        },
    },
}
