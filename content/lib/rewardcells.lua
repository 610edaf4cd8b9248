-- The rows that let the player claim something: a day of an activity's sign-in, a free reward, a level of a fund and
-- a daily stage, for their windows to place:
--
--     local rewards = require "rewardcells"
--     list "Days" {flow = "grid", rewards.signDay "Day" {}}

local theme = require "theme"
local ui = require "ui"

local box, button, caption, cell, icon, image, list, text, widget = ui.box, ui.button, ui.caption, ui.cell, ui.icon,
    ui.image, ui.list, ui.text, ui.widget

local rewards = {}

-- A day of an activity's sign-in.
rewards.signDay = widget({size = {280, 380}}, function(_, contents)
    return {
        image "_bg" {sprite = "@Common/card"},
        caption "TxtDay" {size = {260, 56}, at = "top", pos = {0, -16}},
        list "AwardItemList" {size = {260, 130}, at = "top", pos = {0, -84}, spacing = 8, cell "Item" {size = {120, 120}}},
        text "TxtDesc" {size = {260, 50}, at = "bottom", pos = {0, 124}, fontSize = theme.fontSize.small - 6},
        button "BtnGet" {text = 1000033, size = {240, 96}, at = "bottom", pos = {0, 16}, ui.redPoint "RedPoint" {id = 129}},
        box "BtnReceived" {size = {240, 96}, at = "bottom", pos = {0, 16}, active = false,
            icon "_check" {sprite = "@Common/check", size = {80, 80}}},
        contents,
    }, "ActivitySignItem"
end)

-- A reward taken free, then for adverts.
rewards.freeReward = widget({size = {600, 120}}, function(_, contents)
    return {
        button "BtnFree" {text = 1000033, size = {260, 96}, at = "left"},
        button "BtnAdv" {tone = "blue", icon = "@Menu/video", text = 1910005, size = {260, 96}, at = "left", active = false},
        caption "TxtCount" {size = {300, 60}, at = "right", fontSize = theme.fontSize.small},
        contents,
    }, "FreeRewardComponent"
end)

-- A reward of a fund's level: claimable, taken, or not reached.
local function fundReward(name)
    return ui.tapArea(name) {
        size = {150, 150},
        image "qual" {sprite = "@Common/ItemQuality_10"},
        icon "Icon" {inset = 22},
        caption "Num" {at = "bottom", size = {150, 40}, fontSize = theme.fontSize.small - 6},
        image "canReceive" {sprite = "@Common/glow", inset = -10, active = false},
        icon "received" {sprite = "@Common/check", size = {64, 64}, active = false},
        icon "lock" {sprite = "@Menu/lock", size = {56, 56}, active = false},
    }
end

-- A level of a fund; `as` names its component, FundItem or ArenaFundItem.
rewards.fundLevel = widget({size = {900, 190}}, function(_, contents)
    return {
        box "_connector" {size = {16, 190}, at = "left", pos = {120, 0},
            image "SliderBar" {sprite = "@Common/bar_green", active = false}},
        -- The count stands on a disc over the track, green once reached; the kind of count, under its icon, keeps
        -- to the left of the track.
        image "_reached" {sprite = "@Common/disc", size = {96, 96}, at = "left", pos = {80, 0}, color = theme.tone.green[3]},
        image "Locked" {sprite = "@Common/disc", size = {96, 96}, at = "left", pos = {80, 0}, color = theme.color.night},
        caption "TxtCondProgress" {size = {96, 96}, at = "left", pos = {80, 0}},
        icon "FundTypeIcon" {size = {56, 56}, at = "left", pos = {10, 40}},
        caption "TxtFundType" {size = {110, 40}, at = "left", pos = {4, -60}, fontSize = theme.fontSize.small - 8},
        ui.row "_free" {size = {320, 160}, at = "center", pos = {-80, 0},
            fundReward "FreeRewardItem1", fundReward "FreeRewardItem2",
            caption "FreeNull" {active = false, text = 1000193}},
        ui.row "_pay" {size = {320, 160}, at = "right", pos = {-20, 0},
            fundReward "PayRewardItem1", fundReward "PayRewardItem2",
            caption "PayNull" {active = false, text = 1000193}},
        image "Liner" {sprite = "@Common/white", size = {860, 4}, at = "bottom", color = theme.color.night},
        contents,
    }
end)

-- A daily stage, with its challenge.
rewards.dailyStage = widget({size = {900, 340}}, function(_, contents)
    -- Dark words on the pale card: white outlined ones are lost on it.
    return {
        box "ObjInfo" {
            image "BottomIcon" {sprite = "@Common/card"},
            icon "Icon" {size = {180, 180}, at = "left", pos = {20, 0}},
            text "TxtName" {size = {400, 60}, at = "topLeft", pos = {220, -20}, alignment = "Left"},
            text "TxtDiffculty" {size = {200, 50}, at = "topRight", pos = {-20, -20}, fontSize = theme.fontSize.small},
            text "TxtDesc" {size = {400, 50}, at = "topLeft", pos = {220, -84}, alignment = "Left", fontSize = theme.fontSize.small - 6},
            -- The tier's line is read as the description is, on two lines where it needs them.
            text "TxtUpLvTips" {size = {420, 64}, at = "topLeft", pos = {220, -132}, alignment = "TopLeft", fontSize = theme.fontSize.small - 6},
            -- Below the texts and inside the card: a cell of the common size would hang over its edge.
            list "AwardList" {size = {420, 130}, at = "bottomLeft", pos = {220, 12}, alignment = "Left", cell "Item" {size = {124, 124}}},
            text "TxtCount" {size = {240, 44}, at = "right", pos = {-20, 70}, fontSize = theme.fontSize.small - 6},
            text "UnlockTips" {size = {240, 90}, at = "right", pos = {-20, -40}, fontSize = theme.fontSize.small - 6},
            button "BtnChallenge" {tone = "green", text = 3521003, size = {220, 100}, at = "right", pos = {-30, -40}, fontSize = theme.fontSize.small},
        },
        contents,
    }, "DailyChallengeItem"
end)

return rewards
