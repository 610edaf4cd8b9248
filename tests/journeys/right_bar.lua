-- The lobby's right bar, for a player with every feature open: its twelve buttons keep their names at full size and
-- scroll in the bar's room, clear of the stage's daily challenge, card and buttons. In English, then in Chinese.

local battle = require "battle"
local tour = require "tour"
local bars = require "bars"

local BAR = "MainWindow/RightBar"
local CLEAR_OF = {"StageSelectWindow/Modes/BtnDailyChallenge", "StageSelectWindow/Stage/Picture",
                  "StageSelectWindow/Choices/BtnChallenges", "StageSelectWindow/BtnStartBattle"}

-- Scrolls the bar from its first button to its last, looking at the names on the way, and back.
local function look_through(language)
    wait(0.5)
    local seen, count = {}, 0
    bars.expect_names_whole(BAR, {"MainWindow/RightScroll"}, CLEAR_OF, seen)
    screenshot("top_" .. language)
    for _ = 1, 4 do
        drag("MainWindow/RightScroll", 0, 400)
        wait(0.3)
        bars.expect_names_whole(BAR, {"MainWindow/RightScroll"}, CLEAR_OF, seen)
    end
    screenshot("scrolled_" .. language)
    for _ in pairs(seen) do
        count = count + 1
    end
    expect_equal(count, 12)
    drag("MainWindow/RightScroll", 0, -2000)
end

battle.returning_player(tour.player, {later = tour.later})
bars.put_away_pop_ups()
look_through "en"
-- The last of them, brought into sight, opens its window.
battle.tap_right_bar "Refine"
wait_for "EquipRefineWindow"
tap "EquipRefineWindow/BtnClose"
wait_gone "EquipRefineWindow"
battle.to_chinese()
bars.put_away_pop_ups()
look_through "zh"
