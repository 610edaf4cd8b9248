-- A stage that brings a new skill presents it before the first attempt: the fifth stage shows Frost Nova and the
-- Blizzard it leads to, and the battle starts once the player has seen it. Given up from the pause, the stage waits in
-- the lobby.

local battle = require "battle"

battle.returning_player {
    PlayerRecord = {level = 8, isNew = false},
    Campaign = {finished = 1004},
}
tap "StageSelectWindow/BtnStartBattle"
wait_for("BattleSkillDetailWindow/BtnClose", 60)
expect_text("BattleSkillDetailWindow/SkillName", "Frost Nova")
wait(0.5)
screenshot "new_skill"
wait(3)
expect(not exists "BattleWindow/BtnPause", "the battle to wait until the skill has been seen")
tap "BattleSkillDetailWindow/BtnClose"
wait_gone "BattleSkillDetailWindow"
battle.take_the_field()
wait(2)
screenshot "battle"

tap "BattleWindow/BtnPause"
tap "BattlePauseWindow/BtnMain"
tap "ConfirmWindow/BtnYes"
battle.enter_lobby()
expect_equal(server.saved("Campaign").finished, 1004)
expect(exists "StageSelectWindow/BtnStartBattle", "the stage to be offered again")
