-- The daily challenge: from the campaign's page to today's stage with its blessing and curse, told by their buttons, a
-- battle won, the box of its boss opened back on the page with its diamonds in the top bar, and the page again in
-- Chinese.

local battle = require "battle"
local modes = require "modes"

battle.returning_player {Campaign = {finished = 1002}}

local panel = "StageSelectWindow/DailyChallengeNode/"

local function open_daily(shots)
    if shots then
        screenshot "lobby"
    end
    tap "StageSelectWindow/MainNode/Modes/BtnDailyChallenge"
    wait_for(panel .. "BtnStart")
    -- The day's buffs are told once a day.
    if shots then
        wait_for("BuffShowWindow/BtnClose", 3)
        wait(0.5)
        screenshot "buffs"
    end
    if exists "BuffShowWindow/BtnClose" then
        tap "BuffShowWindow/BtnClose"
        wait_gone "BuffShowWindow"
    end
    wait(0.5)
end

open_daily(true)
expect_text(panel .. "BtnStart/TxtStartBattle", "Challenge")
expect(exists(panel .. "BoxList/#1/des"), "the first box waits for its boss")
-- The next challenge counts down as every countdown does, and not as a clock's time.
local refresh = text(panel .. "RefreshTime")
expect(refresh:find "^New challenge in %d+h %d+m$", ("the countdown in hours and minutes, not %q"):format(refresh))
screenshot "panel"

-- A box whose boss stands shows what it holds.
tap(panel .. "BoxList/#1")
wait_for "RewardPreviewWindow"
wait(0.3)
screenshot "preview"
tap_at(position "StageSelectWindow/DailyChallengeNode/RefreshTime")
wait_gone "RewardPreviewWindow"

-- The blessing and the curse each tell what they do, in a note beside the button, which the next tap puts away.
local note = "ItemInfoWindow/TipsInfo/PopSafeBorderController/PopBg/"
for _, buff in ipairs {
    {button = "BtnPlayerBuff", name = "Battle fury", does = "Your attacks are stronger for the first 30 seconds."},
    {button = "BtnMonsterBuff", name = "Raging horde",
     does = "The monsters' attacks are stronger for the first 30 seconds."},
} do
    tap(panel .. buff.button)
    expect_text(note .. "ItemName", buff.name)
    expect_text(note .. "ItemDes", buff.does)
    wait(0.3)
    for _, line in ipairs(layout "ItemInfoWindow") do
        expect(line.onScreen == "all" and not line.coveredBy, line.path .. " to be seen whole")
    end
    screenshot(buff.button)
    tap_at(position "StageSelectWindow/DailyChallengeNode/RefreshTime")
    wait_gone "ItemInfoWindow"
end

tap(panel .. "BtnStart")
-- The battle tells its buffs before the fight.
wait_for("BuffShowWindow/BtnClose", 60)
wait(0.5)
screenshot "battle_buffs"
tap "BuffShowWindow/BtnClose"
battle.take_the_field()
battle.play_to_victory("the end of the battle", 900)
battle.leave_result()
battle.enter_lobby()
modes.dismiss_rewards(true)

-- The lobby comes back to the daily challenge, where the beaten boss's box opens.
wait_for(panel .. "BoxList/#1/des")
wait(0.5)
screenshot "after_battle"
local gems = "TopResWindow/CoinList/#2/Num"
local gemsBefore = tonumber(text(gems))
tap(panel .. "BoxList/#1")
modes.dismiss_rewards()
wait_for(panel .. "BoxList/#1/mask")
-- The box's diamonds show in the top bar.
expect_text(gems, tostring(gemsBefore + 20))
expect(exists(panel .. "BoxList/#2/des"), "the second boss still stands")
screenshot "box_opened"

tap(panel .. "BtnBackToMain")
wait_for "StageSelectWindow/MainNode/Stage"
wait_gone "StageSelectWindow/DailyChallengeNode"

modes.switch_to_chinese()
tap "StageSelectWindow/MainNode/Modes/BtnDailyChallenge"
wait_for(panel .. "BtnStart")
wait(0.5)
screenshot "panel_zh"
