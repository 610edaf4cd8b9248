-- A tester's battle: the HUD's GM button opens the battle tools, whose Win ends the stage at once with its bosses
-- counted, and the result follows, with the stage's gold in the top bar back in the lobby; the debug window's test
-- battle won the same way, to its result and back; then, in Chinese, the tools again and a battle given up from them.

local battle = require "battle"
local modes = require "modes"

start {debug = true}
battle.log_in()
wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
quit()
server.save {GuideProgress = {steps = {{1, 1}}}, Campaign = {challengeTime = 50}, GmRecord = {level = 1}}
start {debug = true}
battle.log_in()
battle.enter_lobby()

local gold = "TopResWindow/CoinList/#3/Num"
local goldBefore = tonumber(text(gold))
battle.enter_stage()
tap "BattleWindow/GmNode"
wait_for "BattleGmWindow/BtnWin"
wait(0.5)
screenshot "tools"
-- The HUD's debug column, which the tools would half cover, is put away while they are open.
expect(not exists "BattleWindow/GmNode", "the debug column put away behind the tools")
tap "BattleGmWindow/BtnClose"
wait_gone "BattleGmWindow"
tap "BattleWindow/GmNode"
wait_for "BattleGmWindow/BtnWin"
tap "BattleGmWindow/Tabs/TabSkill"
wait_for "BattleGmWindow/SkillList/#1/add"
-- Once the stars of the taps have faded.
wait(0.5)
screenshot "skills"
tap "BattleGmWindow/Tabs/TabNormal"

-- The tester's win says how many bosses it counted, as an error that stands out in the log: one must come.
expect_error "GM 击杀boss数量"
tap "BattleGmWindow/BtnWin"
wait_until(battle.result_shown, "the result", 30)
expect(exists "BattleResultWindow/Win", "a victory")
-- What the battle's tools brought up counts as no player's tap.
expect_equal(windows_seen().BattleResultWindow, "script")
expect(not exists "GmButton", "no debug button over the result")
wait(0.5)
screenshot "won"
battle.leave_result()
battle.enter_lobby()

-- The next stage is now open, which the lobby tells once the rewards are put away.
modes.dismiss_rewards(true)
wait_for "StageUnlockWindow/BtnClose"
wait(0.5)
tap "StageUnlockWindow/BtnClose"
wait_gone "StageUnlockWindow"
expect(tonumber(text(gold)) > goldBefore, "the stage's gold in the top bar")

-- The debug window's test battle, won from the tools, shows its result too, though it tells the server nothing, not
-- even as the stage played last; its result leads back to the lobby, where the debug window opens again. The tester
-- sets out for it at once, and the rating that the first stage won asks for waits for the lobby, free again.
tap "GmButton/Btn"
tap "GmWindow/Orders/#3/BtnSend"
battle.take_the_field()
wait(3)
expect(not exists "[StoreReviewPage]", "no rating asked for over the battle set out for")
-- The battle's HUD has its own tools: neither the debug window nor its floating button lies over it.
expect(not exists "GmWindow" and not exists "GmButton", "the debug window and its button put away")
server.game_requests()
tap "BattleWindow/GmNode"
tap "BattleGmWindow/BtnWin"
wait_until(battle.result_shown, "the test battle's result", 30)
expect(exists "BattleResultWindow/Win", "a victory")
expect_text("BattleResultWindow/ChapterName", "Test: 10001")
for _, request in ipairs(server.game_requests()) do
    expect(not request:find "End", "no end of a battle sent: " .. request)
end
wait(0.5)
screenshot "test_battle_won"
battle.leave_result()
battle.enter_lobby()
wait_for("[StoreReviewPage]/NotNow", 10)
screenshot "review"
tap "[StoreReviewPage]/NotNow"
wait_gone "[StoreReviewPage]"
tap "GmButton/Btn"
wait_for "GmWindow/Orders/#3"
tap "GmWindow/BtnClose"
wait_for "GmButton/Btn"

modes.switch_to_chinese()
battle.enter_stage()
tap "BattleWindow/GmNode"
wait_for "BattleGmWindow/BtnQuit"
tap "BattleGmWindow/Tabs/TabMonster"
wait_for "BattleGmWindow/BtnSpawn"
wait(0.5)
screenshot "monsters_zh"
tap "BattleGmWindow/Tabs/TabNormal"
tap "BattleGmWindow/BtnQuit"
wait_until(function() return battle.state() == "Lobby" end, "the lobby after giving up", 60)
wait_gone "LoadingWindow"
