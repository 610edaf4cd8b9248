-- A partner's challenge: from the partner window to Fern's ladder, the first battle fought and won, its reward shown
-- over the battle, and back in the lobby the ladder again with the next battle and the manuals won at Fern's level;
-- then the ladder in Chinese.

local battle = require "battle"
local modes = require "modes"

battle.returning_player {
    PlayerRecord = {level = 8, energy = 60, isNew = false},
    Campaign = {finished = 1001, challengeTime = 50},
}

local function open_ladder(partners)
    battle.tap_left_bar(partners)
    wait_for "PartnerWindow/BtnFight"
    tap "PartnerWindow/BtnFight"
    wait_for "PartnerFightWindow/Level1/level"
    wait(0.5)
end

open_ladder "Partners"
expect_text("PartnerFightWindow/Level1/level", "Battle 1")
expect(exists "PartnerFightWindow/Level2/lockText", "the second waits for the first")
screenshot "ladder"

tap "PartnerFightWindow/BtnFight"
battle.take_the_field()
battle.play_until(function() return exists "PartnerFightResultWindow/BtnConfirm" end, "the end of the challenge", 900)
expect(exists "PartnerFightResultWindow/Win", "a victory")
expect(exists "PartnerFightResultWindow/ItemList/#1", "the first battle's reward")
wait(0.5)
screenshot "won"
tap "PartnerFightResultWindow/BtnConfirm"
battle.enter_lobby()

-- Once the manuals won are put away, the lobby comes back to the ladder, where the first battle is won and the second
-- asks for Fern's level 2.
modes.dismiss_rewards()
wait_for "PartnerFightWindow/Level1/finish"
expect_text("PartnerFightWindow/Level2/lockText", "Needs partner level 2")
expect(not exists "PartnerFightWindow/BtnFight", "nothing to fight yet")
wait(0.5)
screenshot "next"
tap "PartnerFightWindow/BtnBack"
wait_gone "PartnerFightWindow"
-- The ten manuals won are there to spend on Fern's next level.
tap "PartnerWindow/levelBtn"
wait_until(function() return text("PartnerWindow/cost1/num"):match "^10/" end, "the manuals held")
tap "PartnerWindow/BtnBack"
tap "PartnerWindow/BtnClose"
wait_gone "PartnerWindow"
wait_for "StageSelectWindow/BtnStartBattle"

modes.switch_to_chinese()
open_ladder "伙伴"
expect_text("PartnerFightWindow/Level2/level", "挑战2")
screenshot "ladder_zh"
