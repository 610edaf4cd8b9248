-- A tip rises clear of what stands in the middle of the screen: the title of the gift code's dialog, and the box
-- that waits while the game reconnects; and it rises on a plate that hides the labels that it passes over. Played in
-- English, then in Chinese.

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

-- Follows the newest tip from the frame that shows it until it has faded, and hands each look, a tenth of a second
-- apart, to `look` with the seconds since it showed.
local function follow_tip(what, look)
    wait_until(tip_y, "the tip: " .. what)
    local since = 0
    while tip_y() and since < 4 do
        look(since)
        since = since + 0.1
        wait(0.1)
    end
end

-- Expects the tip that `what` names to stay `margin` pixels below `above` all the way, and where `below` is given,
-- `under` pixels above it.
local function expect_tip_below(above, margin, what, below, under)
    follow_tip(what, function()
        local gap = above() - tip_y()
        expect(gap >= margin, ("the tip %s to stay %d px below, not %d"):format(what, margin, gap))
        if below then
            local clear = tip_y() - below()
            expect(clear >= under, ("the tip %s to stay %d px above, not %d"):format(what, under, clear))
        end
    end)
end

-- For three quarters of its rise a tip stands whole on its plate, which holds its words with room around them and
-- hides all but a twentieth of what lies beneath, so that a label that it passes over is not read through it; only
-- then does it fade. Units of the tip's own.
local ROOM, HIDDEN, WHOLE_FOR = 16, 0.95, 1.5

local function expect_plate(what, shot)
    follow_tip(what, function(since)
        if math.abs(since - 1) < 0.05 then
            screenshot(shot)
        end
        if since > WHOLE_FOR then
            return
        end
        local tip = "RollUpTipsWindow/#-1"
        local words = layout(tip .. "/Mid/Desc")[1]
        local plate = get(tip .. "/Mid", "RectTransform.size")
        expect(plate[1] >= words.width + 2 * ROOM and plate[2] >= words.height + 2 * ROOM,
            ("the plate of the tip %s to hold its words of %.0fx%.0f, not %.0fx%.0f"):format(what, words.width,
                words.height, plate[1], plate[2]))
        local hidden = get(tip, "CanvasGroup.alpha") * get(tip .. "/Mid", "Image.color")[4]
        expect(hidden >= HIDDEN, ("the plate of the tip %s to hide what lies beneath %.1f s after it showed, not %.0f%%")
            :format(what, since, 100 * hidden))
    end)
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
    -- Refused again: the tip rises over the buttons of the settings behind, and they do not show through it.
    tap "CodeWindow/BtnYes"
    expect_plate("of the code", "rising_" .. language)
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
