-- The hero blinks now and then: the lids close over its eyes in a tenth of a second and open again.

local battle = require "battle"

local function lids()
    local color = get("eyelids", "SpriteRenderer.color")
    return color and (color.a or color[4]) or 0
end

battle.returning_player {}
battle.enter_stage()
wait_until(function() return lids() > 0.99 end, "the eyes to close", 10)
screenshot "closed"
wait_until(function() return lids() < 0.01 end, "the eyes to open", 2)
screenshot "open"
wait_until(function() return lids() > 0.99 end, "another blink", 10)
