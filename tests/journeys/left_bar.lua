-- The lobby's left bar, unfolded by a player with every feature open: its twelve buttons keep their names at full size
-- and scroll in the bar's room, clear of the stage's awards, card and buttons; folded again, it shows the features that
-- keep their place. In English, then in Chinese.

local battle = require "battle"
local tour = require "tour"

local FONT = 30 -- the size of a bar's names, theme.fontSize.small
local BAR = "MainWindow/LeftBar"
local CLEAR_OF = {"StageSelectWindow/Stage/Picture", "StageSelectWindow/Modes/BtnAwards",
                  "StageSelectWindow/Choices/BtnSelectStage", "StageSelectWindow/BtnStartBattle"}

-- Pixels to a unit of the canvas, which the lobby's window, spread over the whole screen, gives.
local function pixels_per_unit()
    return 2 * position "MainWindow" / get("MainWindow", "RectTransform.size")[1]
end

-- Where a node lies on the screen, in pixels: its middle, and half its width and height as drawn.
local function extent(path, scale)
    local size = get(path, "RectTransform.size")
    local x, y = position(path)
    return {x = x, y = y, halfWidth = size[1] * scale / 2, halfHeight = size[2] * scale / 2}
end

local function apart(a, b)
    return math.abs(a.x - b.x) >= a.halfWidth + b.halfWidth or math.abs(a.y - b.y) >= a.halfHeight + b.halfHeight
end

-- Each name that shows is drawn at full size, and what the bar draws in, its scroll and the fold's button, lies clear
-- of the stage's page. Gives the names seen.
local function expect_names_whole(seen)
    local scale = pixels_per_unit()
    local barScale = get(BAR, "Transform.localScale")[1]
    for _, line in ipairs(layout(BAR)) do
        if line.text and line.text ~= "" and not line.masked then
            local drawn = line.shownSize * barScale * scale
            expect(drawn >= FONT * scale - 0.5, ("%s drawn %.1f px high, %.1f at full size"):format(line.text, drawn,
                FONT * scale))
            seen[line.text] = true
        end
    end
    for _, part in ipairs {"MainWindow/LeftScroll", "MainWindow/BtnHideLeft"} do
        for _, other in ipairs(CLEAR_OF) do
            expect(apart(extent(part, scale), extent(other, scale)), part .. " clear of " .. other)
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

-- Puts away the gifts and offers that the returning player meets in the lobby.
local function put_away_pop_ups()
    for _ = 1, 4 do
        wait(1)
        if exists "PushGiftWindow/BtnClose" then
            tap "PushGiftWindow/BtnClose"
            wait_gone "PushGiftWindow"
        end
    end
end

battle.returning_player(tour.player, {later = tour.later})
put_away_pop_ups()
look_through "en"
battle.to_chinese()
put_away_pop_ups()
look_through "zh"
