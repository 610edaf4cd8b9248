-- A partner's challenge: from the partner window to Fern's ladder, whose open battle the badge of its button names,
-- the first battle fought and won, its reward shown over the battle, and back in the lobby the ladder again with the
-- next battle and the manuals won at Fern's level, and no badge; then the ladder in Chinese.

local bars = require "bars"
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

-- A battle that waits for the partner's level says so on a band of its own, clear of the lock above it, the battle's
-- name and the skill that it teaches.
local function expect_lock_apart(battle_node)
    local scale = bars.pixels_per_unit()
    local words = bars.ink(battle_node .. "/lockText", scale)
    for _, other in ipairs {"lockGroup/_lock", "skill"} do
        expect(bars.apart(words, bars.extent(battle_node .. "/" .. other, scale)),
            ("%s's lock text clear of its %s"):format(battle_node, other))
    end
    expect(bars.apart(words, bars.ink(battle_node .. "/level", scale)), battle_node .. "'s lock text clear of its name")
end

open_ladder "Partners"
expect_text("PartnerFightWindow/Level1/level", "Battle 1")
expect(exists "PartnerFightWindow/Level2/lockText", "the second waits for the first")
-- The first battle is open to Fern's level, and the button that starts it says so.
wait_for "PartnerFightWindow/BtnFight/RedPoint/News"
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

-- The result listed the manuals won, so no window of the gains waits in the lobby: it comes back to the ladder, where
-- the first battle is won and the second asks for Fern's level 2.
modes.dismiss_rewards(true)
wait_for "PartnerFightWindow/Level1/finish"
expect_text("PartnerFightWindow/Level2/lockText", "Needs partner level 2")
expect_lock_apart "PartnerFightWindow/Level2"
expect(not exists "PartnerFightWindow/BtnFight", "nothing to fight yet")
wait(0.5)
screenshot "next"
tap "PartnerFightWindow/BtnBack"
wait_gone "PartnerFightWindow"
-- Nor does the partner's challenge button say that a battle waits.
wait(0.5)
expect(exists "PartnerWindow/Show/BtnFight" and not exists "PartnerWindow/Show/BtnFight/RedPoint/News",
    "no badge on the challenge once the open battle is won")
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
expect_lock_apart "PartnerFightWindow/Level2"
screenshot "ladder_zh"
