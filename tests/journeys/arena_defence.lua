-- The arena's defence: the places as the server keeps them, a support chosen among the season's, and a locked one
-- that cannot be; once the partners open, a partner who stands in the first place, kept by the server.

local battle = require "battle"

-- From the login to the defence's window, on a client just started.
local function to_the_defence()
    battle.log_in()
    battle.enter_lobby()
    battle.tap_right_bar "Arena"
    wait_for "ArenaMainWindow/BtnDefence"
    tap "ArenaMainWindow/BtnDefence"
end

battle.returning_player()
quit()
start {later = 2 * 86400}
to_the_defence()
wait_for "ArenaDefendSettingWindow/Support/Add"
expect(not exists "ArenaDefendSettingWindow/Master/Add", "the leader's place is never empty")
expect(exists "ArenaDefendSettingWindow/Partner1/Add", "no partner stands yet")
wait(0.5)
screenshot "empty"

-- The partners are not open to a new player.
tap "ArenaDefendSettingWindow/Partner2"
expect_text("RollUpTipsWindow/Desc", "Not open yet")

tap "ArenaDefendSettingWindow/Support"
wait_for "ArenaSelectDefenderWindow/Candidates/#2"
-- The tip of the partner's place, still rising, gives way to the choice that the next tap opened under it.
expect(not exists "RollUpTipsWindow/Desc", "the partner's tip to give way to the choice of a support")
expect_text("ArenaSelectDefenderWindow/Ribbon/Title", "Choose a support")
tap "ArenaSelectDefenderWindow/Candidates/#2"
expect_text("ArenaSelectDefenderWindow/Locked/Reason", "Opens after 50 arena fights")
tap "ArenaSelectDefenderWindow/Candidates/#1"
expect_text("ArenaSelectDefenderWindow/Details/Name", "Wolf Pack")
wait(0.3)
screenshot "choice"
tap "ArenaSelectDefenderWindow/BtnConfirm"
wait_gone "ArenaSelectDefenderWindow"
wait_for "ArenaDefendSettingWindow/Support/Icon"
expect(not exists "ArenaDefendSettingWindow/Support/Add", "the support stands")

-- The leader, chosen again, keeps the place.
tap "ArenaDefendSettingWindow/Master"
wait_for "ArenaSelectDefenderWindow/Details"
expect_text("ArenaSelectDefenderWindow/Ribbon/Title", "Choose a leader")
tap "ArenaSelectDefenderWindow/BtnConfirm"
wait_gone "ArenaSelectDefenderWindow"
wait(0.5)
screenshot "set"

-- The server keeps the line-up.
restart {}
to_the_defence()
wait_for "ArenaDefendSettingWindow/Support/Icon"
tap "ArenaDefendSettingWindow/BtnBack"
wait_gone "ArenaDefendSettingWindow"

-- At level 8 the partners open: Fern, who is everybody's, stands in the first place; the others are still to join.
local record = server.saved "PlayerRecord"
record.level = 8
quit()
server.save {PlayerRecord = record}
start {}
to_the_defence()
wait_for "ArenaDefendSettingWindow/Partner1/Add"
tap "ArenaDefendSettingWindow/Partner1"
wait_for "ArenaSelectDefenderWindow/Candidates/#3"
expect_text("ArenaSelectDefenderWindow/Ribbon/Title", "Choose a partner")
expect(exists "ArenaSelectDefenderWindow/Candidates/#2/lock", "Shade has yet to join")
tap "ArenaSelectDefenderWindow/Candidates/#1"
expect_text("ArenaSelectDefenderWindow/Details/Name", "Fern")
wait(0.3)
screenshot "partner_choice"
tap "ArenaSelectDefenderWindow/BtnConfirm"
wait_gone "ArenaSelectDefenderWindow"
wait_until(function() return not exists "ArenaDefendSettingWindow/Partner1/Add" end, "Fern in the first place")
expect(exists "ArenaDefendSettingWindow/Support/Icon", "the support still stands")
wait(0.5)
screenshot "partner_set"
restart {}
to_the_defence()
wait_for "ArenaDefendSettingWindow/Support/Icon"
expect(not exists "ArenaDefendSettingWindow/Partner1/Add", "the server keeps Fern in her place")
tap "ArenaDefendSettingWindow/BtnBack"
wait_gone "ArenaDefendSettingWindow"
