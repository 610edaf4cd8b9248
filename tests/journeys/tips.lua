-- A tip rises clear of what stands in the middle of the screen: the title of the gift code's dialog, and the box
-- that waits while the game reconnects. Played in English, then in Chinese.

local battle = require "battle"

-- The middle of the tip's line in screen pixels, counted upwards, while one rises.
local function tip_y()
    if not exists "RollUpTipsWindow" then
        return nil
    end
    for _, line in ipairs(layout "RollUpTipsWindow") do
        if line.text and line.text ~= "" then
            return line.y
        end
    end
end

-- Follows the tip that `what` names until it has faded, and expects it to stay `margin` pixels below `above` all
-- the way, and where `below` is given, `under` pixels above it.
local function expect_tip_below(above, margin, what, below, under)
    wait_until(tip_y, "the tip: " .. what)
    local seen = 0
    while tip_y() and seen < 40 do
        local gap = above() - tip_y()
        expect(gap >= margin, ("the tip %s to stay %d px below, not %d"):format(what, margin, gap))
        if below then
            local clear = tip_y() - below()
            expect(clear >= under, ("the tip %s to stay %d px above, not %d"):format(what, under, clear))
        end
        seen = seen + 1
        wait(0.1)
    end
end

local function play(language)
    -- A refused code: its tip rises under the dialog's title, not into it.
    tap "MainWindow/SettingBar/Menu"
    wait_for "SettingWindow/BtnCode"
    tap "SettingWindow/BtnCode"
    wait_for "CodeWindow/InputField"
    fill("CodeWindow/InputField", "NOSUCHCODE")
    tap "CodeWindow/BtnYes"
    wait(0.3)
    screenshot("code_" .. language)
    -- The title's band reaches some 45 px under its text's middle, and the tip's some 35 px above its own.
    expect_tip_below(function() return layout("CodeWindow/Ribbon/Title")[1].y end, 80, "of the code")
    tap "CodeWindow/BtnNo"
    wait_gone "CodeWindow"
    tap "SettingWindow/BtnClose"
    wait_gone "SettingWindow"

    -- The game server goes away: the waiting box stands in the middle, and the tip of each new try rises under it,
    -- over the stage's picture and clear of its name below.
    server.stop_game()
    wait_for("WaitingWindow/NetConnectTips", 30)
    wait_until(tip_y, "the tip of a new try", 60)
    wait(0.3)
    screenshot("reconnecting_" .. language)
    -- Its caption lies some 50 px above the box's foot; the tip's band reaches some 35 px under its middle, and the
    -- stage name's letters some 20 px above theirs.
    expect_tip_below(function() return layout("WaitingWindow/NetConnectTips")[1].y end, 85, "of a new try",
        function() return layout("StageSelectWindow/StageTitleText")[1].y end, 60)
    server.start_game()
    wait_until(function() return call "NetReconnector.IsNetworkConnected" end, "the link back", 60)
    wait_gone("WaitingWindow", 30)
end

battle.returning_player()
play "English"
battle.returning_chinese_player()
play "Chinese"
