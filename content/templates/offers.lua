-- The pop-up that advertises a feature or an offer after a moment of play, and the banners it shows.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {title = 3953101, go = 3953102, arenaFund = 3953103, arenaFundDes = 3953104, fund = 3953105}

window "AdPushWindow" {
    m_BtnClose = "BtnClose", m_BtnGo = "BtnGo", m_ShowNode = "Show",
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
        m_BtnClose = "BtnClose", m_BtnGo = "BtnGo", m_ShowNode = "Show",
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
