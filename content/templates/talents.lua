-- The level talents: the ladder, the highest rung first, and the card of a pressed talent over it.

use "ui"

local talents = require "talentcells"

local TEXT = {title = 3660001}

window "LevelTalentWindow" {
    m_LoopList = "ScrollList",
    m_BtnClose = "BtnClose",
    image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
    ribbon "Ribbon" {text = TEXT.title, tone = "green", at = "top", pos = {0, -470}},
    -- Behind the ladder: a tap beside it puts the card away.
    tapArea "BtnCloseTips" {inset = 0},
    loopList "ScrollList" {
        inset = {0, 620, 0, 240}, spacing = 0,
        talents.row "Row" {},
    },
    talents.card "Detail" {},
    roundButton "BtnClose" {
        tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 210},
    },
}
