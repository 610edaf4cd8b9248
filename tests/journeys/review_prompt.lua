-- The first stage won asks the player once to rate the game, in the store's own prompt; the server hears of the prompt
-- and of the answer.

local battle = require "battle"

-- What the server has heard of the review so far. It hears over the network, a few frames after the client has shown
-- or closed the prompt.
local heard = {}
local function review_events()
    for _, event in ipairs(server.service_events()) do
        if event.service == "review" then
            heard[#heard + 1] = event.op
        end
    end
    return table.concat(heard, ",")
end

start {}
battle.log_in()
battle.take_the_field()
wait_for "BattleWindow/ControllGuid/ControllGuidBtn"
tap "BattleWindow/ControllGuid/ControllGuidBtn"
battle.play_until(function() return exists "BattleResultWindow/BtnQuit" end, "the end of the battle", 400)
wait_for("[StoreReviewPage]/Rate", 10)
screenshot "review"
tap "[StoreReviewPage]/Rate"
wait_gone "[StoreReviewPage]"
wait_until(function()
    local events = review_events()
    return events == "prompt,rated", "it heard " .. events
end, "the server to hear of the prompt and the rating")
battle.leave_result()
battle.enter_lobby()

-- Nothing else asks on the way back.
expect(not exists "[StoreReviewPage]", "one prompt only")
expect_equal(review_events(), "prompt,rated")
