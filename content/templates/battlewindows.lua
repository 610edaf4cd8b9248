-- The windows over a battle: the pop-ups of skills, boxes, pause, revive, results and notices.

use "ui"

local color, gap, tone = theme.color, theme.gap, theme.tone

local TEXT = {
    revive = 3500001, byVideo = 3500002, byItem = 3500003,
}

window "ReviveWindow" {
    m_ItemCost = "CostIcon",
    m_ItemCostNum = "CostNum",
    m_CountDownProgress = "Ring",
    m_CountDown = "Seconds",
    m_Arrow = "Hand",
    dialog {
        title = TEXT.revive, tone = "red", close = "BtnClose",
        box "Clock" {
            size = {340, 340},
            image "Face" {sprite = "@Common/disc", color = color.night},
            image "Ring" {sprite = "@Common/disc", color = tone.red[2], fill = "Radial", fillAmount = 1, inset = 10},
            image "Inner" {sprite = "@Common/disc", color = color.ink, inset = 44},
            box "Hand" {size = {0, 0}, image "Tip" {sprite = "@Common/disc", color = color.gold, size = {44, 44}, pos = {0, 148}}},
            caption "Seconds" {inset = 60, fontSize = theme.fontSize.huge},
        },
        paragraph "Info" {alignment = "Center"},
        row "Buttons" {
            spacing = gap * 2,
            button "BtnAd" {tone = "green", text = TEXT.byVideo, icon = "@Menu/video", size = {360, 140}},
            button "BtnItem" {
                tone = "yellow", text = TEXT.byItem, size = {360, 140},
                box "Cost" {
                    size = {220, 60}, at = "bottom", pos = {0, -56},
                    component "Image" {sprite = "@Common/rounded", color = "#140C28C0"},
                    icon "CostIcon" {sprite = "@Item/potion", size = {56, 56}, at = "left", pos = {6, 0}},
                    caption "CostNum" {inset = {64, 0, 10, 4}, fontSize = theme.fontSize.small},
                },
            },
        },
    },
}
