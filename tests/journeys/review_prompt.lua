-- The first stage won asks the player once to rate the game, in the store's own prompt; the server hears of the prompt
-- and of the answer.

local battle = require "battle"

local function review_events()
    local seen = {}
    for _, event in ipairs(server.service_events()) do
        if event.service == "review" then
            seen[#seen + 1] = event.op
        end
    end
    return table.concat(seen, ",")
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
expect_equal(review_events(), "prompt,rated")
battle.leave_result()
battle.enter_lobby()

-- Nothing else asks on the way back.
expect(not exists "[StoreReviewPage]", "one prompt only")
expect_equal(review_events(), "")
