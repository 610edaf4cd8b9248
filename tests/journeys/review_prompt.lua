-- The first stage won asks the player once to rate the game, in the store's own prompt, back in the lobby; the server
-- hears of the prompt and of the answer.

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

-- The prompt leaves the battle's result to be read, and the lobby's notice of the stage that the win opened, and asks
-- once the lobby is free.
wait(3)
expect(not exists "[StoreReviewPage]", "no prompt over the battle's result")
screenshot "result"
battle.leave_result()
battle.enter_lobby()
wait_for "StageUnlockWindow/BtnClose"
wait(2)
expect(not exists "[StoreReviewPage]", "no prompt over the notice of the new stage")
tap "StageUnlockWindow/BtnClose"
wait_gone "StageUnlockWindow"
wait_for("[StoreReviewPage]/Rate", 10)
expect(not exists "GuideWindow", "no prompt over a step of the guide")
screenshot "review"
tap "[StoreReviewPage]/Rate"
wait_gone "[StoreReviewPage]"
wait_until(function()
    local events = review_events()
    return events == "prompt,rated", "it heard " .. events
end, "the server to hear of the prompt and the rating")

-- Nothing else asks on the way back.
expect(not exists "[StoreReviewPage]", "one prompt only")
expect_equal(review_events(), "prompt,rated")
