-- The rules of layout that the runner holds over every frame, shown failing: a tip that stands over the middle of a
-- button of a window under it fails the journey, and one over the rest of the button does not; something that a window
-- shows past the edge of the screen fails it once the screen that a touch brought has settled, and the same thing back
-- inside does not, nor a ground as wide or as tall as the screen past it. The tips are laid by hand where the tips'
-- window would never place one, and the widgets moved so.

local bars = require "bars"
local battle = require "battle"

local expect_failure = require("checks").expect_failure

local BUTTON = "StageSelectWindow/BtnStartBattle"
local WINDOW = "UIRoot/BottomLayer/StageSelectWindow [StageSelectWindow]/"
local STAGE = WINDOW .. "MainNode/Stage/"
local WIDTH = 720

battle.returning_player()
call("Mischief.ShowTip", "A tip that rises")
wait(0.1)

local x, y = position(BUTTON)
-- Over the button's middle for one frame alone, as a tip is in the frame before the window that opened under it at the
-- end of the last is seen, it is no fault: it goes before the next frame.
call("Mischief.LayTipFor", "For a frame", x, y - 10, 0.025)
wait(0.5)
call("Mischief.LayTipAt", "Over the start", x, y - 10)
expect_failure("Layout: the tip \"Over the start\" lies over the button " .. STAGE .. "BtnStartBattle", wait, 0.5)

-- Its plate's edge just clear of the button's middle, over the rest of it.
call("Mischief.LayTipAt", "Beside the start", x, y + 2)
wait(0.1)
screenshot "beside"
wait(1.5)

-- After a touch on the stage's picture, which does nothing, a button, which takes touches, and a label, which does not,
-- each moved until its edge lies on the screen's, and then three pixels past it: seen once the screen that the touch
-- brought has settled, or as the next touch comes before that.
local scale = bars.pixels_per_unit()
local function once_settled()
    wait(0.3)
end
local function next_touch()
    tap_at(360, 600)
end
local cuts = {
    {path = BUTTON, measure = bars.extent, side = 1, seen = once_settled,
     failure = "Layout: the edge of the screen cuts the panel " .. STAGE .. "BtnStartBattle at "},
    {path = "StageSelectWindow/StageTitleText", measure = bars.ink, side = 1, seen = once_settled,
     failure = "Layout: the edge of the screen cuts " .. STAGE .. "StageTitleText at "},
    {path = "StageSelectWindow/BtnSelectStage", measure = bars.extent, side = -1, seen = next_touch,
     failure = "Layout: the edge of the screen cuts the panel " .. STAGE .. "Choices/BtnSelectStage at "},
}
for _, case in ipairs(cuts) do
    local seen = case.measure(case.path, scale)
    local to_edge = case.side > 0 and WIDTH - seen.x - seen.halfWidth or seen.halfWidth - seen.x
    tap_at(360, 600)
    call("Mischief.Shift", case.path, to_edge, 0)
    wait(1)
    screenshot "edge"

    tap_at(360, 600)
    call("Mischief.Shift", case.path, 3 * case.side, 0)
    -- Not while the screen that the touch brought may still be moving.
    wait(0.4)
    expect_failure(case.failure, case.seen)
    screenshot "cut"

    -- Back in its place, it is whole again.
    call("Mischief.Shift", case.path, -to_edge - 3 * case.side, 0)
    tap_at(360, 600)
    wait(1)
end

-- A ground as wide as the screen, or as tall, may run past its edge along its short side: the stage's backdrop, which
-- takes touches, made half as tall, or half as wide, and moved three pixels past the screen's edge so, is no fault; one
-- pixel narrower than the screen, it is a panel.
local GROUND = "StageSelectWindow/Backdrop"
local height = 2 * select(2, position "MainWindow")
local ground = bars.extent(GROUND, scale)
local grounds = {
    {size = {WIDTH - 1, height / 2}, past = "top", failure = "Layout: the edge of the screen cuts the panel " .. WINDOW .. "Backdrop at "},
    {size = {WIDTH, height / 2}, past = "bottom"},
    {size = {WIDTH / 2, height}, past = "right"},
}
for _, case in ipairs(grounds) do
    call("Mischief.Stretch", GROUND, case.size[1], case.size[2])
    tap_at(360, 600)
    local seen = bars.extent(GROUND, scale)
    local shifts = {
        top = {0, -3 - seen.y + seen.halfHeight},
        bottom = {0, height + 3 - seen.y - seen.halfHeight},
        right = {WIDTH + 3 - seen.x - seen.halfWidth, 0},
    }
    call("Mischief.Shift", GROUND, shifts[case.past][1], shifts[case.past][2])
    if case.failure then
        expect_failure(case.failure, wait, 1)
    else
        wait(1)
    end
    screenshot("ground-" .. case.past)
    call("Mischief.Stretch", GROUND, 2 * ground.halfWidth, 2 * ground.halfHeight)
    local back = bars.extent(GROUND, scale)
    call("Mischief.Shift", GROUND, ground.x - back.x, ground.y - back.y)
end
