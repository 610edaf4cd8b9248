-- The timed activities' gifts, their line of gifts, and their sign-in.

use "ui"

local shop = require "shopcells"
local rewardCells = require "rewardcells"

local color, gap = theme.color, theme.gap

local TEXT = {gifts = 3952001, line = 3952002, signIn = 3952003, bigPrize = 3952004, bigPrizeFound = 3952005, chooseIt = 3952006}

-- The activity is named on the ribbon, once, above its picture.
window "ActivityGiftWindow" {
    m_Banner = "Banner/Picture", m_Bg = "Banner/Backdrop", m_TxtName = "Ribbon/Title", m_TxtDesc = "Desc",
    m_TxtCountDown = "CountDown",
    m_BtnClose = "BtnClose", m_GiftList = "Gifts",
    dialog {
        title = TEXT.gifts, tone = "red", width = 1000,
        image "Banner" {
            size = {900, 220}, sprite = "@Common/card",
            icon "Backdrop" {inset = 10, color = "#FFFFFF40"},
            icon "Picture" {size = {190, 190}, at = "left", pos = {40, 0}},
        },
        paragraph "Desc" {size = {880, 0}, fontSize = theme.fontSize.small},
        caption "CountDown" {size = {900, 56}, fontSize = theme.fontSize.small, color = color.gold},
        box "Area" {
            size = {920, 960},
            image "_well" {sprite = "@Common/panel_dark"},
            loopList "Gifts" {flow = "grid", inset = 20, columns = 2, cellSize = {420, 430}, spacing = {gap, gap},
                shop.activityGoods "Gift" {size = {420, 430}, redPoint "RedPoint" {id = 111}}},
        },
    },
}

window "ActivityLineGiftWindow" {
    m_BtnClose = "BtnClose", m_Title = "Ribbon/Title", m_EndTime = "EndTime", m_GiftList = "Line",
    m_FinalPosObj = "Ends/Last", m_FirstPosObj = "Ends/First",
    dialog {
        title = TEXT.line, tone = "yellow", width = 1040,
        caption "EndTime" {size = {900, 60}, fontSize = theme.fontSize.small, color = color.gold},
        -- Six gifts in sight, one under the other; the first cell waits out of sight above, where a claimed gift rises
        -- to, and the next gift comes up from below.
        box "Road" {
            size = {900, 1150},
            component "Mask" {},
            image "_path" {sprite = "@Common/bar_track", size = {40, 1150}},
            box "Ends" {inset = 0, box "First" {size = {0, 0}, at = "top", pos = {0, 298}}, box "Last" {size = {0, 0}, at = "bottom", pos = {0, -104}}},
            list "Line" {
                flow = "column", size = {880, 1344}, pos = {0, 97}, spacing = 14,
                shop.activityLineGoods "Gift" {redPoint "RedPoint" {id = 148}},
            },
        },
    },
}

-- The activity is named on the ribbon, once, above what it asks.
window "ActivitySignInWindow" {
    m_ActivityName = "Ribbon/Title", m_ActivityDesc = "Desc", m_TimeTxt = "Time", m_SignInList = "Days",
    dialog {
        title = TEXT.signIn, tone = "green", width = 1000,
        paragraph "Desc" {size = {880, 0}, fontSize = theme.fontSize.small},
        caption "Time" {size = {900, 56}, fontSize = theme.fontSize.small, color = color.gold},
        list "Days" {flow = "grid", size = {900, 1190}, columns = 3, cellSize = {280, 380}, spacing = {gap, gap}, rewardCells.signDay "Day" {}},
    },
}

-- The notice that a box held its level's big prize.
window "ActivityBigRewardTipsWindow" {
    dialog {
        title = TEXT.bigPrize, tone = "yellow",
        box "Prize" {
            size = {300, 300},
            image "_glow" {sprite = "@Common/glow", color = "#FFE97A90"},
            icon "_chest" {sprite = "@Menu/award", size = {220, 220}},
        },
        text "Found" {text = TEXT.bigPrizeFound, size = {840, 80}, fontSize = theme.fontSize.button, color = theme.tone.orange[3]},
        paragraph "Choose" {text = TEXT.chooseIt, size = {820, 0}},
    },
}
