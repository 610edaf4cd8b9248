-- The lobby's left bar, unfolded by a player with every feature open: its twelve buttons keep their names at full size
-- and scroll in the bar's room, clear of the stage's awards, card and buttons, and scrolled to its end it shows its last
-- name whole above the scroll's lower edge; folded again, it shows the features that keep their place. In English, then
-- in Chinese.

local battle = require "battle"
local tour = require "tour"
local bars = require "bars"

local BAR = "MainWindow/LeftBar"
local PARTS = {"MainWindow/LeftScroll", "MainWindow/BtnHideLeft"}
local CLEAR_OF = {"StageSelectWindow/Stage/Picture", "StageSelectWindow/Modes/BtnAwards",
                  "StageSelectWindow/Choices/BtnSelectStage", "StageSelectWindow/BtnStartBattle"}

-- Each name that shows is drawn at full size, and what the bar draws in, its scroll and the fold's button, lies clear
-- of the stage's page. Notes the names seen.
local function expect_names_whole(seen)
    bars.expect_names_whole(BAR, PARTS, CLEAR_OF, seen)
end

-- Scrolled to its end, the bar shows each name whose middle shows above the scroll's lower edge whole, so that the
-- edge cuts no line of the last name. Screen pixels count upwards.
local function expect_end_whole()
    local scale = bars.pixels_per_unit() * get(BAR, "Transform.localScale")[1]
    local view = bars.extent("MainWindow/LeftScroll", bars.pixels_per_unit())
    for _, line in ipairs(layout(BAR)) do
        if line.text and line.text ~= "" and not line.masked then
            local bottom = line.y - line.height * scale / 2
            expect(bottom >= view.y - view.halfHeight - 0.5, ("%s ends %.1f px below the scroll's lower edge"):format(
                line.text, view.y - view.halfHeight - bottom))
        end
    end
end

-- Unfolds the bar and scrolls it from its first button to its last, looking at the names on the way, and back.
local function look_through(language)
    tap "MainWindow/BtnHideLeft"
    wait(0.5)
    local seen, count = {}, 0
    expect_names_whole(seen)
    screenshot("unfolded_" .. language)
    for _ = 1, 4 do
        drag("MainWindow/LeftScroll", 0, 400)
        wait(0.3)
        expect_names_whole(seen)
    end
    expect_end_whole()
    screenshot("scrolled_" .. language)
    for _ in pairs(seen) do
        count = count + 1
    end
    expect_equal(count, 12)
    drag("MainWindow/LeftScroll", 0, -2000)
    tap "MainWindow/BtnHideLeft"
    wait(0.5)
    expect_names_whole({})
    screenshot("folded_" .. language)
end

battle.returning_player(tour.player, {later = tour.later})
bars.put_away_pop_ups()
look_through "en"
battle.to_chinese()
bars.put_away_pop_ups()
look_through "zh"
