-- Ways to top up what the player lacks: energy for diamonds or adverts.

use "ui"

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
