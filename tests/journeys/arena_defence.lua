-- The arena's defence: the places as the server keeps them, a support chosen among the season's, and a locked one
-- that cannot be.

local battle = require "battle"

battle.returning_player()
quit()
start {later = 2 * 86400}
battle.log_in()
battle.enter_lobby()

tap "MainWindow/RightBar/=Arena"
wait_for "ArenaMainWindow/BtnDefence"
tap "ArenaMainWindow/BtnDefence"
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
battle.log_in()
battle.enter_lobby()
tap "MainWindow/RightBar/=Arena"
tap "ArenaMainWindow/BtnDefence"
wait_for "ArenaDefendSettingWindow/Support/Icon"
tap "ArenaDefendSettingWindow/BtnBack"
wait_gone "ArenaDefendSettingWindow"
