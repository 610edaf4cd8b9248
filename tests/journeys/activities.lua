-- The first week's activities: gifts that reorder once one is used up, a line of gifts that slides along with each
-- claim, and a sign-in whose first day is taken and whose second counts down to midnight.

local battle = require "battle"

battle.returning_player()

-- How many times the server has given gift `gift` of activity `activity`.
local function claims_of(activity, gift)
    local saved = server.saved "ActivityGifts"
    for _, pair in ipairs(saved and saved.claims or {}) do
        if pair[1] == activity then
            for _, claim in ipairs(pair[2]) do
                if claim[1] == gift then
                    return claim[2]
                end
            end
        end
    end
    return 0
end

local function leave_rewards()
    if exists "GetItemWindow/BtnBack" then
        tap "GetItemWindow/BtnBack"
        wait_gone "GetItemWindow"
    end
end

tap "MainWindow/BtnHideLeft"
battle.tap_left_bar "Welcome gifts"
wait_for "ActivityGiftWindow/Gifts/Viewport/Content/#4"
expect_text("ActivityGiftWindow/CountDown", "Ends in 6d 11h")
expect(exists "ActivityGiftWindow/Gifts/Viewport/Content/#3/BtnFree", "the third gift is free once")
-- A gift that can be claimed says so with its badge; one claimed in full has none.
local gifts = "ActivityGiftWindow/Gifts/Viewport/Content/"
wait_for(gifts .. "#3/RedPoint/News")
wait(0.5)
screenshot "gifts"
tap "ActivityGiftWindow/Gifts/Viewport/Content/#3/BtnFree"
wait_for "ActivityGiftWindow/Gifts/Viewport/Content/#4/BtnReceived"
leave_rewards()
wait_gone(gifts .. "#4/RedPoint/News")
expect(exists "ActivityGiftWindow/Gifts/Viewport/Content/#3/BtnAdv", "the gift for a video moves up")
screenshot "gifts_reordered"
tap "ActivityGiftWindow/BtnClose"
wait_gone "ActivityGiftWindow"

battle.tap_left_bar "Gift line"
wait_for "ActivityLineGiftWindow/Line/#2/BtnFree"
wait_for "ActivityLineGiftWindow/Line/#2/RedPoint/News"
wait(0.5)
screenshot "line"
-- The gifts are claimed in their order: only the first is open, and each after it says what it waits for.
expect(not exists "ActivityLineGiftWindow/Line/#2/Lock", "the first gift open")
expect(exists "ActivityLineGiftWindow/Line/#3/Lock", "the second gift locked until the first is claimed")
tap "ActivityLineGiftWindow/Line/#3/Lock"
expect_text("RollUpTipsWindow/Desc", "Unlock the one before it first.")
-- Nor does the server give the second before the first, to a client that asks for it all the same.
call("Shortcuts.ClaimActivityGift", 1, 1102, 110202)
expect_text("RollUpTipsWindow/Desc", "That gift is not open yet")
expect(claims_of(1102, 110202) == 0, "the second gift not given")
tap "ActivityLineGiftWindow/Line/#2/BtnFree"
wait(1)
leave_rewards()
wait_until(function() return claims_of(1102, 110201) == 1 end, "the claim to be kept")
expect(exists "ActivityLineGiftWindow/Line/#2/BtnFree", "the next gift has come into its place")
-- The claimed gift has slid out of the line, and the one after it, open now, has come up in sight at its head; the
-- rest wait their turn.
local open = {}
for i = 1, count "ActivityLineGiftWindow/Line" do
    local cell = "ActivityLineGiftWindow/Line/#" .. i
    local claim = exists(cell .. "/BtnFree") and layout(cell .. "/BtnFree")[1]
    if claim and claim.onScreen == "all" and not claim.masked and not exists(cell .. "/Lock") then
        open[#open + 1] = text(cell .. "/GiftItemList/#1/Name")
    end
end
expect(table.concat(open, ", ") == "Diamonds", ("the gifts open in sight are %s, the next alone"):format(
    table.concat(open, ", ")))
-- The line shows six gifts still to claim, as before the claim, none of them out of its window.
local inSight = 0
for _, line in ipairs(layout "ActivityLineGiftWindow/Line") do
    if line.path:find "/BtnFree$" and line.onScreen == "all" and not line.masked then
        inSight = inSight + 1
    end
end
expect_equal(inSight, 6)
screenshot "line_slid"
tap "ActivityLineGiftWindow/BtnClose"
wait_gone "ActivityLineGiftWindow"

battle.tap_left_bar "Week of sign-ins"
wait_for "ActivitySignInWindow/Days/#1/BtnGet"
-- The first day is open, and its claim's badge says so.
wait_for "ActivitySignInWindow/Days/#1/BtnGet/RedPoint/News"
wait(0.5)
screenshot "sign_in_open"
tap "ActivitySignInWindow/Days/#1/BtnGet"
wait_for "ActivitySignInWindow/Days/#1/BtnReceived"
leave_rewards()
expect(not exists "ActivitySignInWindow/Days/#2/BtnGet", "day 2 waits for midnight")
expect(text("ActivitySignInWindow/Days/#2/TxtDesc"):find("Opens in") ~= nil, "day 2 counts down")
wait(0.5)
screenshot "sign_in"
tap "ActivitySignInWindow/BtnClose"
wait_gone "ActivitySignInWindow"
